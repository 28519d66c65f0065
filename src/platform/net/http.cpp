#include "net/http.h"

#include "fileio/atomicfile.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace net {

namespace {

// Follows the desktop's configuration per request (environment variables, and through libproxy
// the desktop settings and PAC files), as the "Default Connection" of the settings means.
class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

// The most a transfer holds in memory before the bytes are taken (written to the file, or added
// to the body).
constexpr qint64 kReadBufferBytes = 256 * 1024;

bool isWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString describeUrl(const QUrl& url)
{
    // User information in a URL may carry a password: keep it out of every text.
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

} // namespace

QString statusName(Status status)
{
    switch (status) {
    case Status::Ok:
        return QStringLiteral("Ok");
    case Status::InvalidUrl:
        return QStringLiteral("InvalidUrl");
    case Status::InvalidProxy:
        return QStringLiteral("InvalidProxy");
    case Status::Busy:
        return QStringLiteral("Busy");
    case Status::HttpError:
        return QStringLiteral("HttpError");
    case Status::AuthenticationRequired:
        return QStringLiteral("AuthenticationRequired");
    case Status::ProxyAuthenticationFailed:
        return QStringLiteral("ProxyAuthenticationFailed");
    case Status::ProxyError:
        return QStringLiteral("ProxyError");
    case Status::HostNotFound:
        return QStringLiteral("HostNotFound");
    case Status::ConnectionRefused:
        return QStringLiteral("ConnectionRefused");
    case Status::IdleTimeout:
        return QStringLiteral("IdleTimeout");
    case Status::OverallTimeout:
        return QStringLiteral("OverallTimeout");
    case Status::Cancelled:
        return QStringLiteral("Cancelled");
    case Status::TooManyRedirects:
        return QStringLiteral("TooManyRedirects");
    case Status::RedirectRefused:
        return QStringLiteral("RedirectRefused");
    case Status::TooLarge:
        return QStringLiteral("TooLarge");
    case Status::Truncated:
        return QStringLiteral("Truncated");
    case Status::SslError:
        return QStringLiteral("SslError");
    case Status::FileError:
        return QStringLiteral("FileError");
    case Status::DiskFull:
        return QStringLiteral("DiskFull");
    case Status::NetworkError:
        return QStringLiteral("NetworkError");
    }
    return QStringLiteral("Unknown");
}

ProxySettings ProxySettings::named(const QString& host, const QString& portText, const QString& user,
                                   const QString& password)
{
    ProxySettings p;
    p.mode = ProxyMode::Http;
    p.host = host.trimmed();
    bool ok = false;
    const uint port = portText.trimmed().toUInt(&ok);
    p.port = ok && port >= 1 && port <= 65535 ? static_cast<quint16>(port) : 0;
    p.user = user;
    p.password = password;
    return p;
}

// State of the one running transfer; lives on run()'s stack.
struct HttpClient::Transfer
{
    QEventLoop* loop = nullptr;
    Status forced = Status::Ok; // why we ended the transfer ourselves, if we did
    QString forcedText;
    int proxyAnswers = 0;

    // Ends the transfer for `status`. The reply is not aborted here, inside its own signals: Qt's
    // network thread may already have queued the connection's own news for it (an early close, the
    // end of the body), which Qt would then hand to a reply already ended ("QNetworkReplyImplPrivate::
    // error: Internal problem, this method must only be called once"). The loop ends instead, and
    // run() deletes the reply, which stops the request and drops whatever was still on its way.
    void abortWith(Status status, const QString& text)
    {
        if (forced != Status::Ok)
            return;
        forced = status;
        forcedText = text;
        if (loop)
            loop->quit();
    }
};

HttpClient::HttpClient(QObject* parent) : QObject(parent)
{
    setProxy(m_proxy);
}

HttpClient::~HttpClient() = default;

void HttpClient::setProxy(const ProxySettings& proxy)
{
    m_proxy = proxy;
    // A fresh manager drops credentials cached for an earlier proxy or password.
    m_manager = std::make_unique<QNetworkAccessManager>();
    switch (m_proxy.mode) {
    case ProxyMode::None:
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        break;
    case ProxyMode::System:
        m_manager->setProxyFactory(new SystemProxyFactory); // the manager takes ownership
        break;
    case ProxyMode::Http:
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, m_proxy.host, m_proxy.port, m_proxy.user,
                                          m_proxy.password));
        break;
    }
    // Qt tries the credentials of the proxy object by itself first; a further challenge means
    // they were refused. Answer once more per transfer (covers a system proxy with our
    // credentials), then let the transfer fail with 407 instead of asking forever.
    connect(m_manager.get(), &QNetworkAccessManager::proxyAuthenticationRequired, this,
            [this](const QNetworkProxy&, QAuthenticator* auth) {
                if (!m_transfer || m_proxy.user.isEmpty() || m_transfer->proxyAnswers++ > 0)
                    return;
                auth->setUser(m_proxy.user);
                auth->setPassword(m_proxy.password);
            });
}

Result HttpClient::get(const QUrl& url)
{
    return run(url, QString(), m_options.maxMemoryBytes);
}

Result HttpClient::download(const QUrl& url, const QString& filePath, qint64 maxBytes)
{
    if (filePath.isEmpty()) {
        Result r;
        r.status = Status::FileError;
        r.errorText = QStringLiteral("no target file given");
        return r;
    }
    return run(url, filePath, maxBytes);
}

void HttpClient::cancel()
{
    if (m_transfer)
        m_transfer->abortWith(Status::Cancelled, QStringLiteral("transfer cancelled"));
}

Result HttpClient::run(const QUrl& url, const QString& filePath, qint64 maxBytes)
{
    Result result;
    result.finalUrl = url;
    if (m_busy) {
        result.status = Status::Busy;
        result.errorText = QStringLiteral("another transfer of this client is running");
        return result;
    }
    if (!url.isValid() || !isWebScheme(url.scheme()) || url.host().isEmpty()) {
        result.status = Status::InvalidUrl;
        result.errorText = QStringLiteral("not an http or https URL: %1").arg(describeUrl(url));
        return result;
    }
    if (m_proxy.mode == ProxyMode::Http && (m_proxy.host.isEmpty() || m_proxy.port == 0)) {
        result.status = Status::InvalidProxy;
        result.errorText = QStringLiteral("proxy host or port missing or invalid");
        return result;
    }

    // A file written whole or not at all, never through a link at its name.
    std::unique_ptr<fileio::AtomicFile> file;
    const auto fileFailure = [&file] { return file->diskFull() ? Status::DiskFull : Status::FileError; };
    if (!filePath.isEmpty()) {
        file = std::make_unique<fileio::AtomicFile>(filePath);
        if (!file->open()) {
            result.status = fileFailure();
            result.errorText = file->errorText();
            return result;
        }
    }

    QNetworkRequest request(url);
    // NoLessSafe refuses https -> http by itself; the redirected handler below refuses other
    // schemes. (UserVerifiedRedirectPolicy would be the natural choice, but Qt 6.4 ends a
    // chain of more than two redirects under it with a bogus "100" reply.)
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Redirects are counted here (Qt's own limit sits one above, as a backstop): Qt's report of
    // a loop is not the same from one run to the next.
    request.setMaximumRedirectsAllowed(qMax(0, m_options.maxRedirects) + 1);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (!m_options.userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, m_options.userAgent);

    Transfer transfer;
    m_transfer = &transfer;
    m_busy = true;
    const QPointer<HttpClient> self(this);
    const RequestOptions options = m_options;

    QEventLoop loop;
    QTimer idleTimer;
    idleTimer.setSingleShot(true);
    idleTimer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5% early
    QTimer overallTimer;
    overallTimer.setSingleShot(true);
    overallTimer.setTimerType(Qt::PreciseTimer);

    QNetworkReply* reply = m_manager->get(request);
    transfer.loop = &loop;
    // Qt's network thread reads ahead of us without bound: while this thread is held up (a repaint,
    // a window being moved) a fast server's bytes would pile up in memory, past any cap. A bounded
    // buffer makes it stop reading the socket until the bytes are taken here.
    reply->setReadBufferSize(kReadBufferBytes);

    auto touch = [&] {
        if (options.idleTimeoutMs > 0)
            idleTimer.start(options.idleTimeoutMs);
    };
    auto isSuccess = [reply] {
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return code >= 200 && code < 300;
    };

    connect(&idleTimer, &QTimer::timeout, &loop, [&] {
        transfer.abortWith(Status::IdleTimeout,
                           QStringLiteral("no data received for %1 ms").arg(options.idleTimeoutMs));
    });
    connect(&overallTimer, &QTimer::timeout, &loop, [&] {
        transfer.abortWith(
            Status::OverallTimeout,
            QStringLiteral("transfer not finished within %1 ms").arg(options.overallTimeoutMs));
    });
    int redirects = 0;
    connect(reply, &QNetworkReply::redirected, &loop, [&, reply](const QUrl& target) {
        const QUrl resolved = reply->url().resolved(target);
        if (++redirects > options.maxRedirects) {
            transfer.abortWith(Status::TooManyRedirects,
                               QStringLiteral("more than %1 redirects").arg(options.maxRedirects));
            return;
        }
        const bool downgrade =
            reply->url().scheme() == QLatin1String("https") && resolved.scheme() == QLatin1String("http");
        if (!isWebScheme(resolved.scheme()) || downgrade) {
            transfer.abortWith(Status::RedirectRefused,
                               QStringLiteral("redirect to %1 refused").arg(describeUrl(resolved)));
            return;
        }
        touch();
    });
    // A reply that announces more than may arrive is refused before its body.
    connect(reply, &QNetworkReply::metaDataChanged, &loop, [&, reply] {
        touch();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (maxBytes > 0 && isSuccess() && length.isValid() && length.toLongLong() > maxBytes)
            transfer.abortWith(Status::TooLarge, QStringLiteral("the reply announces %1 bytes, more than the %2 expected")
                                                     .arg(length.toLongLong())
                                                     .arg(maxBytes));
    });
    connect(reply, &QNetworkReply::readyRead, &loop, [&, reply] {
        touch();
        const QByteArray chunk = reply->readAll();
        if (!isSuccess() || chunk.isEmpty() || transfer.forced != Status::Ok)
            return; // error pages and redirect bodies are not the content asked for
        if (maxBytes > 0 && result.bytesReceived + chunk.size() > maxBytes) {
            transfer.abortWith(Status::TooLarge,
                               QStringLiteral("the reply passed the %1 bytes expected").arg(maxBytes));
            return;
        }
        if (file) {
            if (!file->write(chunk)) {
                transfer.abortWith(fileFailure(), file->errorText());
                return;
            }
        } else {
            result.body.append(chunk);
        }
        result.bytesReceived += chunk.size();
    });
    connect(reply, &QNetworkReply::downloadProgress, &loop, [&, reply](qint64 received, qint64 total) {
        touch();
        if (isSuccess() && self)
            emit self->progress(received, total);
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If this client is destroyed from inside the loop, its manager takes the reply along.
    connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);

    touch();
    if (options.overallTimeoutMs > 0)
        overallTimer.start(options.overallTimeoutMs);
    if (!reply->isFinished() && transfer.forced == Status::Ok)
        loop.exec(options.input == InputPolicy::AllowUserInput ? QEventLoop::AllEvents
                                                               : QEventLoop::ExcludeUserInputEvents);
    idleTimer.stop();
    overallTimer.stop();

    if (!self) {
        result.status = Status::Cancelled;
        result.errorText = QStringLiteral("client destroyed during the transfer");
        result.body.clear();
        return result; // the new file (if any) is dropped by its destructor
    }
    m_transfer = nullptr;
    m_busy = false;

    result.finalUrl = reply->url();
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QString errorString = reply->errorString();
    const QString redirectTarget =
        describeUrl(reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location"))));
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // Deleted now rather than later: none of its signals is running, and a reply that lived on
    // would still be handed what the network thread had queued for it (see Transfer::abortWith).
    delete reply;

    auto fail = [&](Status status, const QString& text) {
        result.status = status;
        result.errorText = text;
    };
    const QString httpText = QStringLiteral("HTTP %1 %2").arg(result.httpStatus).arg(reason).trimmed();

    const bool redirectStatus = result.httpStatus >= 300 && result.httpStatus < 400;
    if (transfer.forced != Status::Ok) {
        fail(transfer.forced, transfer.forcedText);
    } else if (error == QNetworkReply::TooManyRedirectsError) {
        fail(Status::TooManyRedirects, errorString);
    } else if (error == QNetworkReply::InsecureRedirectError || redirectStatus) {
        // A redirect that was not followed (Qt does not offer some targets, e.g. ftp:, at all).
        fail(Status::RedirectRefused, QStringLiteral("redirect to %1 not followed").arg(redirectTarget));
    } else if (result.httpStatus == 401) {
        fail(Status::AuthenticationRequired, httpText);
    } else if (result.httpStatus == 407 || error == QNetworkReply::ProxyAuthenticationRequiredError) {
        fail(Status::ProxyAuthenticationFailed, QStringLiteral("proxy refused the credentials (HTTP 407)"));
    } else if (result.httpStatus != 0 && (result.httpStatus < 200 || result.httpStatus >= 300)) {
        fail(Status::HttpError, httpText);
    } else if (result.httpStatus != 0 && announced.isValid() && result.bytesReceived < announced.toLongLong()) {
        // The server said how long the body is and closed before all of it came.
        fail(Status::Truncated, QStringLiteral("the transfer ended early: %1 of %2 bytes received")
                                    .arg(result.bytesReceived)
                                    .arg(announced.toLongLong()));
    } else if (error != QNetworkReply::NoError) {
        const bool viaNamedProxy = m_proxy.mode == ProxyMode::Http;
        switch (error) {
        // Through a proxy, the only connection this client opens is to the proxy: the
        // origin's failures come back as HTTP statuses.
        case QNetworkReply::ConnectionRefusedError:
            fail(viaNamedProxy ? Status::ProxyError : Status::ConnectionRefused, errorString);
            break;
        case QNetworkReply::HostNotFoundError:
            fail(viaNamedProxy ? Status::ProxyError : Status::HostNotFound, errorString);
            break;
        case QNetworkReply::SslHandshakeFailedError:
            fail(Status::SslError, errorString);
            break;
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::UnknownProxyError:
            fail(Status::ProxyError, errorString);
            break;
        default:
            fail(Status::NetworkError, errorString);
            break;
        }
    } else if (result.httpStatus == 0) {
        fail(Status::NetworkError, QStringLiteral("no HTTP response"));
    } else {
        result.status = Status::Ok;
    }

    if (file) {
        if (result.ok() && !file->commit())
            fail(fileFailure(), file->errorText());
        else if (!result.ok())
            file->cancel();
    }
    if (!result.ok())
        result.body.clear();
    return result;
}

} // namespace net
