/*
 * A loopback HTTP/1.1 test server that answers one request per connection from a fixed table of
 * paths, with query items setting sizes and pacing. The constructor listens on a local port chosen
 * by the system and routes each new connection to accept(). accept() buffers the socket's bytes
 * until the blank line that ends the headers, parses the request into a SeenRequest, appends it to
 * m_requests, then passes the socket to respond(). respond() either writes the whole reply and
 * closes, streams chunks from a timer owned by the socket, or leaves the connection open so the
 * client's time-outs can be tested. Each socket deletes itself once it disconnects.
 */
#include "testserver.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

// Routes (the query sets sizes and pacing):
//   /ok                 200 "hello world"
//   /big?size=N         200, N pattern bytes at once
//   /404                404 with an HTML error page
//   /trickle?chunks=N&bytes=B&interval=MS   200, N chunks of B bytes, one every MS
//   /stall              200 announcing 1000 bytes, sends 10, then nothing
//   /silent             reads the request and never answers
//   /short              200 announcing 100 bytes, sends 50 and closes
//   /nolength           200 without Content-Length, closes after the body
//   /redirect           302 to /ok;  /redirect-ftp 302 to ftp:
//   /redirect-chain?n=N N redirects through distinct URLs, then /ok
namespace {

QByteArray head(int code, const QByteArray& reason, const QList<QByteArray>& extra)
{
    // Every reply tells the client to close the connection, which matches accept() serving only
    // one request per socket.
    QByteArray h = "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason + "\r\nConnection: close\r\n";
    for (const QByteArray& line : extra)
        h += line + "\r\n";
    // The empty line ends the header block; callers append any body after it.
    return h + "\r\n";
}

QByteArray lengthHeader(qint64 n)
{
    return "Content-Length: " + QByteArray::number(n);
}

void respond(QTcpSocket* socket, const SeenRequest& req)
{
    const QUrl url(QString::fromLatin1(req.target));
    const QUrlQuery query(url);
    auto num = [&](const char* key, int fallback) {
        bool ok = false;
        const int v = query.queryItemValue(QLatin1String(key)).toInt(&ok);
        return ok ? v : fallback;
    };
    const QString path = url.path();
    // The data is queued before disconnectFromHost(), which closes only once pending writes are
    // flushed, so the whole reply reaches the client.
    auto sendAndClose = [socket](const QByteArray& data) {
        socket->write(data);
        socket->disconnectFromHost();
    };

    if (path == QLatin1String("/ok")) {
        const QByteArray body = "hello world";
        sendAndClose(head(200, "OK", {lengthHeader(body.size()), "Content-Type: text/plain"}) + body);
    } else if (path == QLatin1String("/big")) {
        const QByteArray body = TestServer::pattern(num("size", 256 * 1024));
        sendAndClose(head(200, "OK", {lengthHeader(body.size())}) + body);
    } else if (path == QLatin1String("/404")) {
        const QByteArray body = "<html><body>missing</body></html>";
        sendAndClose(head(404, "Not Found", {lengthHeader(body.size()), "Content-Type: text/html"}) + body);
    } else if (path == QLatin1String("/trickle")) {
        const int chunks = num("chunks", 10), bytes = num("bytes", 100), interval = num("interval", 40);
        const QByteArray body = TestServer::pattern(chunks * bytes);
        socket->write(head(200, "OK", {lengthHeader(body.size())}));
        // The timer is a child of the socket and dies with it. The shared counter keeps its value
        // across ticks because the lambda copies the pointer. For example, chunks=5 and bytes=200
        // send bytes 0–199, then 200–399, and so on, closing after the fifth tick.
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [=] {
            socket->write(body.mid(*sent * bytes, bytes));
            if (++*sent == chunks) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(interval);
    } else if (path == QLatin1String("/stall")) {
        // The header promises 1000 bytes, but only 10 follow and the socket stays open, so the
        // body stalls.
        socket->write(head(200, "OK", {lengthHeader(1000)}) + TestServer::pattern(10));
    } else if (path == QLatin1String("/silent")) {
        // say nothing
    } else if (path == QLatin1String("/short")) {
        // The connection closes after 50 of the 100 announced bytes, which truncates the body.
        sendAndClose(head(200, "OK", {lengthHeader(100)}) + TestServer::pattern(50));
    } else if (path == QLatin1String("/nolength")) {
        // With no Content-Length, only the close marks where the body ends.
        sendAndClose(head(200, "OK", {}) + TestServer::pattern(5000));
    } else if (path == QLatin1String("/redirect")) {
        sendAndClose(head(302, "Found", {"Location: /ok", lengthHeader(0)}));
    } else if (path == QLatin1String("/redirect-chain")) {
        const int n = num("n", 0);
        const QByteArray next = n > 0 ? "/redirect-chain?n=" + QByteArray::number(n - 1) : QByteArray("/ok");
        sendAndClose(head(302, "Found", {"Location: " + next, lengthHeader(0)}));
    } else if (path == QLatin1String("/redirect-ftp")) {
        sendAndClose(head(302, "Found", {"Location: ftp://127.0.0.1/file", lengthHeader(0)}));
    } else {
        sendAndClose(head(400, "Bad Request", {lengthHeader(0)}));
    }
}

} // namespace

TestServer::TestServer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
}

TestServer::~TestServer() = default;

QUrl TestServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

QByteArray TestServer::pattern(int size)
{
    QByteArray out(size, '\0');
    // Byte i is (i*131 + i/251) mod 256. The i/251 term shifts the sequence, so it does not repeat
    // every 256 bytes: byte 251 is 114, not 251*131 mod 256.
    for (int i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    return out;
}

void TestServer::accept()
{
    // The loop drains every pending connection, since one newConnection signal can stand for
    // several.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            // Once the header end has arrived, later reads are ignored, so a request is parsed and
            // answered only once.
            if (buffer->contains("\r\n\r\n"))
                return; // one request per connection; ignore anything after it
            buffer->append(socket->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // Lines are split on '\n' alone; trimmed() strips the '\r' each keeps. Header names
            // are lower-cased, and lines without a colon after the first character are skipped.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            SeenRequest req;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            req.method = first.value(0);
            req.target = first.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    req.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
            }
            m_requests.append(req);
            respond(socket, req);
        });
    }
}
