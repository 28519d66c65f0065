#pragma once
// Blocking HTTP GET for a single-threaded GUI: the call spins a local event loop, so windows
// keep repainting (and, when the caller allows it, a Stop button keeps working) while the
// transfer runs. Results are codes plus technical English text; callers word the messages
// that users see.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace net {

enum class ProxyMode
{
    None,   // connect directly, whatever the system says
    System, // the system's proxy configuration (environment, desktop settings, PAC through libproxy)
    Http,   // the named HTTP proxy below
};

// Where requests go. The password is held only to answer the proxy; it is never logged and
// never appears in a result text.
struct ProxySettings
{
    ProxyMode mode = ProxyMode::System;
    QString host;
    quint16 port = 0;
    QString user;
    QString password;

    // A named proxy from the texts the settings table keeps (the port is stored as text).
    // A port that is not a whole number from 1 to 65535 gives port 0, which get() reports as
    // Status::InvalidProxy rather than guessing.
    static ProxySettings named(const QString& host, const QString& portText, const QString& user,
                               const QString& password);
};

enum class InputPolicy
{
    ExcludeUserInput, // the window repaints, clicks and keys wait until the transfer ends
    AllowUserInput,   // clicks and keys are delivered too (a Stop button can call cancel())
};

struct RequestOptions
{
    int idleTimeoutMs = 30000; // no byte for this long (connecting included) ends the transfer; 0 = none
    int overallTimeoutMs = 0;  // the whole transfer must end within this; 0 = none
    int maxRedirects = 5;      // redirects followed, only to http/https and never from https to http
    qint64 maxMemoryBytes = 64LL * 1024 * 1024; // get() refuses bodies larger than this; 0 = no limit
    InputPolicy input = InputPolicy::ExcludeUserInput;
    QByteArray userAgent = "Vestara/6.0";
};

enum class Status
{
    Ok,
    InvalidUrl,             // not an http/https URL
    InvalidProxy,           // named proxy without host or with port 0
    Busy,                   // this client is already running a transfer (re-entered from its own event loop)
    HttpError,              // the server answered with a status other than 2xx; see httpStatus
    AuthenticationRequired, // HTTP 401 (also how some proxies answer a wrong proxy password)
    ProxyAuthenticationFailed, // HTTP 407: the proxy refused the user name or password
    ProxyError,                // the proxy could not be reached or closed the connection
    HostNotFound,
    ConnectionRefused,
    IdleTimeout,    // no data for RequestOptions::idleTimeoutMs
    OverallTimeout, // RequestOptions::overallTimeoutMs passed
    Cancelled,      // cancel() was called
    TooManyRedirects,
    RedirectRefused, // a redirect to another scheme, or from https to http
    TooLarge,        // body above RequestOptions::maxMemoryBytes (get()) or the size download() was given
    Truncated,       // the connection ended before the length the server announced had arrived
    SslError,
    FileError,    // the target file could not be written or put in place
    DiskFull,     // the target file could not be written for lack of room
    NetworkError, // any other transport failure
};

// Short technical name of a status ("IdleTimeout"), for logs and tests.
QString statusName(Status status);

struct Result
{
    Status status = Status::NetworkError;
    int httpStatus = 0;       // last HTTP status seen, 0 when none arrived
    QString errorText;        // technical English; empty when status is Ok
    QByteArray body;          // get() only
    qint64 bytesReceived = 0; // body bytes received (for download(): written to the file)
    QUrl finalUrl;            // after redirects

    bool ok() const { return status == Status::Ok; }
};

// One client per window that transfers. Not thread-safe; lives in the GUI thread.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    void setProxy(const ProxySettings& proxy);
    const ProxySettings& proxy() const { return m_proxy; }
    void setOptions(const RequestOptions& options) { m_options = options; }
    const RequestOptions& options() const { return m_options; }

    // GETs url into memory. Blocks (spinning a local event loop) until done, failed,
    // timed out or cancelled.
    Result get(const QUrl& url);

    // GETs url into filePath. The body is written to a new file beside it, flushed to disk and
    // renamed over filePath only when the transfer is complete and 2xx, so a failed or cancelled
    // download never leaves a partial file under the real name (an older file stays as it was).
    // The rename replaces the name itself: a link at filePath is replaced, never written through.
    // With maxBytes above 0, a reply announcing more is refused at once, and one without a length
    // ends as soon as it passes maxBytes (Status::TooLarge).
    Result download(const QUrl& url, const QString& filePath, qint64 maxBytes = 0);

    // Ends the running transfer with Status::Cancelled; does nothing when none runs.
    // Safe to call from a progress slot or from a button clicked during the transfer.
    void cancel();

    bool isBusy() const { return m_busy; }

signals:
    // Body bytes so far and the expected total (-1 when the server did not say).
    void progress(qint64 received, qint64 total);

private:
    struct Transfer;
    Result run(const QUrl& url, const QString& filePath, qint64 maxBytes);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    ProxySettings m_proxy;
    RequestOptions m_options;
    bool m_busy = false;
    Transfer* m_transfer = nullptr; // the running transfer, for cancel()
};

} // namespace net
