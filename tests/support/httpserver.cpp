/*
 * Runs the tests' local HTTP server: a QThread owns a QTcpServer on its own event loop, reads one
 * request head per connection and asks the owning HttpServer for a reply. It writes that reply,
 * possibly in timed pieces and with a delayed close. HttpServer::answer tries the test's handler
 * first and falls back to fileReply, which maps the target onto files under the temporary root and
 * applies any fault set for the file name. The handler, the faults and the request log are shared
 * by the test thread and the server thread under one mutex.
 */
#include "httpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <future>

namespace testsupport {

namespace {

// Any status not listed gets the word "Status" on its status line.
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// The request line and headers; nothing when they are not all there yet.
std::optional<HttpRequest> parseHead(const QByteArray& buffer)
{
    // The head ends at the first blank line; without one nothing is parsed, and the caller waits
    // for more bytes.
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    // Splitting on '\n' leaves a '\r' on each line, which the trimming below removes.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    HttpRequest request;
    // "GET /a HTTP/1.1" gives method GET and target /a; missing words become empty.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        // Lines without a colon or starting with one are dropped; a repeated header name keeps its
        // last value.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    return request;
}

// The path of a request's target as folder names below the root: the scheme and host of a
// proxy's absolute form, the query and the fragment dropped, percent escapes decoded, and "."
// and ".." resolved without ever climbing above the root.
QStringList pathParts(QByteArray target)
{
    if (target.startsWith("http://") || target.startsWith("https://")) {
        const int slash = target.indexOf('/', target.indexOf("//") + 2);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    for (const char cut : {'?', '#'}) {
        const int at = target.indexOf(cut);
        if (at >= 0)
            target.truncate(at);
    }
    QStringList parts;
    // Decoding comes after the cut, so an escaped "?" or "#" stays in the path, while "%2e%2e"
    // decodes to ".." and is resolved like one.
    for (const QString& part : QUrl::fromPercentEncoding(target).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A ".." at the root is dropped, so "/../x" yields just "x".
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != QLatin1String("."))
            parts << part;
    }
    return parts;
}

void closeAfter(QTcpSocket* socket, int holdMs)
{
    // Zero closes now, a positive hold closes after that many milliseconds, and a negative one
    // leaves the socket open.
    if (holdMs == 0)
        socket->disconnectFromHost();
    else if (holdMs > 0)
        QTimer::singleShot(holdMs, socket, [socket] { socket->disconnectFromHost(); });
}

void sendReply(QTcpSocket* socket, const HttpReply& reply)
{
    // A silent reply writes nothing and leaves the connection open.
    if (reply.silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) +
                      "\r\nConnection: close\r\n";
    // BodyLength announces the real body size; any other value except NoLength is announced as
    // given, whether or not it matches the body.
    if (reply.length != HttpReply::NoLength) {
        const qint64 length = reply.length == HttpReply::BodyLength ? reply.body.size() : reply.length;
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    for (const QByteArray& line : reply.headers)
        head += line + "\r\n";
    socket->write(head + "\r\n");

    // Ceiling division spreads the body over at most `pieces` writes: 100 bytes in 20 pieces gives
    // steps of 5, while a 7-byte body gives 1-byte steps and only 7 writes.
    const qsizetype step = std::max<qsizetype>(1, (reply.body.size() + reply.pieces - 1) / std::max(1, reply.pieces));
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < reply.body.size(); at += step)
        pieces << reply.body.mid(at, step);
    if (reply.pauseMs <= 0) {
        for (const QByteArray& piece : pieces)
            socket->write(piece);
        closeAfter(socket, reply.holdMs);
        return;
    }
    // The timer is a child of the socket and the slot uses the socket as context, so both go with
    // it; the shared counter persists across calls of the copied lambda.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    // Each tick writes one piece, the first one pause after the head; an empty body stops the
    // timer and closes on the first tick.
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, pieces, hold = reply.holdMs] {
        if (*sent < pieces.size())
            socket->write(pieces.at((*sent)++));
        if (*sent == pieces.size()) {
            timer->stop();
            closeAfter(socket, hold);
        }
    });
    timer->start(reply.pauseMs);
}

} // namespace

HttpReply HttpReply::error(int status)
{
    HttpReply reply;
    reply.status = status;
    reply.headers << "Content-Type: text/html";
    // For 404 the body is "<html><body>404 Not Found</body></html>".
    reply.body = "<html><body>" + QByteArray::number(status) + ' ' + reason(status) + "</body></html>";
    return reply;
}

// Listens and answers on its own event loop; everything it makes lives and dies on it.
class HttpServer::Thread : public QThread
{
public:
    explicit Thread(HttpServer& owner) : m_owner(owner) {}

    // Starts the thread; the port it listens on, 0 when it could not listen.
    quint16 listen()
    {
        // run() sets the promise on the new thread once it has tried to listen, so this blocks
        // only until the port is known.
        std::future<quint16> port = m_port.get_future();
        start();
        return port.get();
    }

protected:
    void run() override
    {
        QTcpServer server;
        // Port 0 lets the system pick a free port on the loopback address.
        const bool listening = server.listen(QHostAddress::LocalHost, 0);
        // The server outlives the event loop because exec() runs within this scope.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                serve(socket);
        });
        // The port is handed back before exec(), so listen() returns as soon as the socket is
        // bound; if listening failed, run() returns without an event loop.
        m_port.set_value(listening ? server.serverPort() : 0);
        if (listening)
            exec();
    }

private:
    // One request per connection; anything sent after it is ignored.
    void serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        // Each socket is deleted on this thread once it disconnects, whether the peer or
        // closeAfter ends it.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            // Checked before appending, so the read that completes the head is the one that
            // answers; bytes read later are buffered and ignored.
            const bool answered = buffer->contains("\r\n\r\n");
            buffer->append(socket->readAll());
            if (answered)
                return;
            if (const std::optional<HttpRequest> request = parseHead(*buffer))
                sendReply(socket, m_owner.answer(*request));
        });
    }

    HttpServer& m_owner;
    std::promise<quint16> m_port;
};

HttpServer::HttpServer() : m_thread(std::make_unique<Thread>(*this))
{
    // Blocks until the thread has tried to listen; on failure m_port stays 0, and url() then
    // returns an empty URL.
    m_port = m_thread->listen();
}

HttpServer::~HttpServer()
{
    // quit() ends the thread's event loop and wait() joins it, so everything run() made is gone
    // before the members are destroyed.
    m_thread->quit();
    m_thread->wait();
}

QUrl HttpServer::url(const QString& pathAndQuery) const
{
    if (!m_port)
        return {};
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery));
}

bool HttpServer::writeFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = QDir(root()).filePath(relativePath);
    // Parent folders are made first; if that fails, the open below fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void HttpServer::setHandler(Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_handler = std::move(handler);
}

void HttpServer::setFault(const QString& fileName, const QString& fault)
{
    QMutexLocker lock(&m_mutex);
    if (fault.isEmpty())
        m_faults.remove(fileName);
    else
        m_faults.insert(fileName, fault);
}

QList<HttpRequest> HttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QStringList HttpServer::log() const
{
    QMutexLocker lock(&m_mutex);
    QStringList lines;
    for (const HttpRequest& r : m_requests)
        if (r.status)
            lines << QString::fromLatin1(r.target) + QLatin1Char(' ') + QString::number(r.status);
    return lines;
}

void HttpServer::clearLog()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

QByteArray HttpServer::pattern(int size)
{
    QByteArray out(size, '\0');
    // Byte i is (i*131 + i/251) & 0xff, so i = 2 gives 262 & 0xff = 6; a given size always yields
    // the same bytes.
    for (int i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    return out;
}

HttpReply HttpServer::answer(HttpRequest request)
{
    // The handler is copied under the lock and called outside it, so it can call the server's
    // locking methods without deadlock.
    Handler handler;
    {
        QMutexLocker lock(&m_mutex);
        handler = m_handler;
    }
    std::optional<HttpReply> reply = handler ? handler(request) : std::nullopt;
    if (!reply)
        reply = fileReply(request.target);
    // A silent reply is logged with status 0, as never answered.
    request.status = reply->silent ? 0 : reply->status;
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
    return *reply;
}

HttpReply HttpServer::fileReply(const QByteArray& target) const
{
    const QStringList parts = pathParts(target);
    QString fault;
    if (!parts.isEmpty()) {
        QMutexLocker lock(&m_mutex);
        // Faults are looked up by the last path part only, so "/x/a.dbf" and "/a.dbf" share the
        // fault set for "a.dbf".
        fault = m_faults.value(parts.last());
    }
    const QStringList words = fault.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString kind = words.value(0);
    bool isStatus = false;
    // A numeric first word such as "500" replaces the file with that error page, before any file
    // is looked for.
    const int status = kind.toInt(&isStatus);
    if (isStatus)
        return HttpReply::error(status);
    HttpReply reply;
    if (kind == QLatin1String("silent")) {
        reply.silent = true;
        return reply;
    }
    QFile file(QDir(root()).filePath(parts.join(QLatin1Char('/'))));
    // An empty path and a folder get 404, as a missing file does.
    if (parts.isEmpty() || !QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return HttpReply::error(404);
    reply.body = file.readAll();
    reply.headers << "Content-Type: application/octet-stream";

    // The seconds of "stall", "slow" and "nolength" (the second word of "announce" is a length).
    const auto ms = [&] { return qRound((words.size() > 1 ? words.at(1).toDouble() : 0.05) * 1000); };
    if (kind == QLatin1String("stall")) {
        reply.length = reply.body.size();
        // Content-Length announces the whole file but only the first half is sent; the connection
        // is then held before closing.
        reply.body.truncate(reply.body.size() / 2);
        reply.holdMs = ms();
    } else if (kind == QLatin1String("slow") || kind == QLatin1String("nolength")) {
        reply.pieces = 20;
        reply.pauseMs = ms();
        if (kind == QLatin1String("nolength"))
            reply.length = HttpReply::NoLength;
    } else if (kind == QLatin1String("longer")) {
        reply.length = reply.body.size() + 1000;
    } else if (kind == QLatin1String("shorter")) {
        reply.length = reply.body.size() - 100;
    } else if (kind == QLatin1String("announce")) {
        // A missing or non-numeric count gives 0.
        reply.length = words.value(1).toLongLong();
    }
    return reply;
}

} // namespace testsupport
