#pragma once
// The local HTTP server of the tests: HTTP/1.1 on 127.0.0.1 (a free port), on a thread of its own,
// so it answers whether or not the code under test runs an event loop. It serves the files below a
// temporary folder of its own, a test's own replies first where a handler is set, and faults
// switched per file name; it keeps every request it was sent.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace testsupport {

struct HttpRequest
{
    QByteArray method;
    QByteArray target;                     // as sent on the request line
    QHash<QByteArray, QByteArray> headers; // names lower-case
    int status = 0;                        // of the reply; 0 when it is never answered
};

// One reply and how it is sent: the status line and headers at once, then the body in `pieces`
// writes, each after a pause of `pauseMs`, then the connection held open `holdMs` and closed.
struct HttpReply
{
    static constexpr qint64 BodyLength = -1; // Content-Length: the size of `body`
    static constexpr qint64 NoLength = -2;   // no Content-Length: the closing ends the body

    int status = 200;
    QList<QByteArray> headers; // further header lines, "Name: value"
    QByteArray body;           // what is sent after the headers, whatever `length` announces
    qint64 length = BodyLength;
    int pieces = 1;
    int pauseMs = 0;
    int holdMs = 0;      // -1: until the client or the server ends it
    bool silent = false; // the request is read and never answered

    // A short HTML page for an error status.
    static HttpReply error(int status);
};

class HttpServer
{
public:
    // Runs on the server's thread, once per request; no reply serves the files below root().
    using Handler = std::function<std::optional<HttpReply>(const HttpRequest&)>;

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    quint16 port() const { return m_port; } // 0 when the server did not start
    // "http://127.0.0.1:<port>" followed by `pathAndQuery`.
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;

    // The folder served: a request for "/a/b.txt" is answered with root()/a/b.txt, 404 when there
    // is no such file. The server's own temporary folder, gone with it.
    QString root() const { return m_root.path(); }
    // Writes `bytes` to `relativePath` below root(), making its folders.
    bool writeFile(const QString& relativePath, const QByteArray& bytes) const;

    void setHandler(Handler handler);

    // Serves the files named `fileName` (in any folder) with a fault; an empty fault serves them
    // plainly again.
    //   "404", "500", ...    that status instead of the file
    //   "silent"             the request is read and never answered
    //   "stall S"            headers and half the body, then S seconds of silence, then the close
    //   "slow S"             the body in 20 pieces, S seconds apart
    //   "nolength S"         as "slow", without a Content-Length (the end of the body closes)
    //   "longer", "shorter"  a Content-Length 1000 bytes above / 100 bytes below the body's
    //   "announce N"         a Content-Length of N, then the body
    // S is 0.05 where it is left out.
    void setFault(const QString& fileName, const QString& fault);

    // Every request read so far, in the order they came.
    QList<HttpRequest> requests() const;
    // "<target> <status>" for each request answered so far.
    QStringList log() const;
    void clearLog();

    // Deterministic bytes, so that a transfer can be compared exactly.
    static QByteArray pattern(int size);

private:
    class Thread;
    friend class Thread;

    HttpReply answer(HttpRequest request);
    HttpReply fileReply(const QByteArray& target) const;

    QTemporaryDir m_root;
    mutable QMutex m_mutex; // guards what follows: both threads use it
    Handler m_handler;
    QHash<QString, QString> m_faults;
    QList<HttpRequest> m_requests;

    std::unique_ptr<Thread> m_thread;
    quint16 m_port = 0;
};

} // namespace testsupport
