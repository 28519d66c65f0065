#include "net/http.h"
#include "support/httpserver.h"
#include "testsupport.h"
#include "tinyproxy.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

using net::HttpClient;
using net::ProxyMode;
using net::ProxySettings;
using net::RequestOptions;
using net::Status;
using nettest::freePort;
using nettest::TinyProxy;
using testsupport::HttpReply;
using testsupport::HttpRequest;
using testsupport::HttpServer;

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

std::string describe(const net::Result& r)
{
    return (net::statusName(r.status) + QStringLiteral(" http=%1 ").arg(r.httpStatus) + r.errorText)
        .toStdString();
}

// The test server's routes (the query sets sizes and pacing):
//   /ok                 200 "hello world"
//   /big?size=N         200, N pattern bytes at once
//   /404                404 with an HTML error page
//   /trickle?chunks=N&bytes=B&interval=MS   200, N chunks of B bytes, one every MS
//   /stall              200 announcing 1000 bytes, sends 10, then nothing
//   /silent             reads the request and never answers
//   /short              200 announcing 100 bytes, sends 50 and closes
//   /nolength?size=N    200, N pattern bytes (5000) without Content-Length, closes after the body
//   /redirect           302 to /ok;  /redirect-ftp 302 to ftp:
//   /redirect-chain?n=N N redirects through distinct URLs, then /ok
std::optional<HttpReply> route(const HttpRequest& request)
{
    const QUrl url(QString::fromLatin1(request.target));
    const QUrlQuery query(url);
    auto num = [&](const char* key, int fallback) {
        bool ok = false;
        const int v = query.queryItemValue(QLatin1String(key)).toInt(&ok);
        return ok ? v : fallback;
    };
    auto redirect = [](const QByteArray& location) {
        HttpReply r;
        r.status = 302;
        r.headers << "Location: " + location;
        return r;
    };
    const QString path = url.path();
    HttpReply r;
    if (path == QLatin1String("/ok")) {
        r.body = "hello world";
        r.headers << "Content-Type: text/plain";
    } else if (path == QLatin1String("/big")) {
        r.body = HttpServer::pattern(num("size", 256 * 1024));
    } else if (path == QLatin1String("/404")) {
        r.status = 404;
        r.body = "<html><body>missing</body></html>";
        r.headers << "Content-Type: text/html";
    } else if (path == QLatin1String("/trickle")) {
        r.pieces = num("chunks", 10);
        r.body = HttpServer::pattern(r.pieces * num("bytes", 100));
        r.pauseMs = num("interval", 40);
    } else if (path == QLatin1String("/stall")) {
        r.body = HttpServer::pattern(10);
        r.length = 1000;
        r.holdMs = -1;
    } else if (path == QLatin1String("/silent")) {
        r.silent = true;
    } else if (path == QLatin1String("/short")) {
        r.body = HttpServer::pattern(50);
        r.length = 100;
    } else if (path == QLatin1String("/nolength")) {
        r.body = HttpServer::pattern(num("size", 5000));
        r.length = HttpReply::NoLength;
    } else if (path == QLatin1String("/redirect")) {
        r = redirect("/ok");
    } else if (path == QLatin1String("/redirect-chain")) {
        const int n = num("n", 0);
        r = redirect(n > 0 ? "/redirect-chain?n=" + QByteArray::number(n - 1) : QByteArray("/ok"));
    } else if (path == QLatin1String("/redirect-ftp")) {
        r = redirect("ftp://127.0.0.1/file");
    } else {
        r.status = 400;
    }
    return r;
}

// Files in a folder, for checking that nothing half-written is left behind.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

namespace net {
void PrintTo(Status s, std::ostream* os)
{
    *os << statusName(s).toStdString();
}
} // namespace net

class HttpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.port() != 0);
        m_server.setHandler(route);
        m_client.setProxy({ProxyMode::None});
        RequestOptions o;
        o.idleTimeoutMs = testsupport::kLocalTransferTimeoutMs;
        m_client.setOptions(o);
    }
    void setOptions(const std::function<void(RequestOptions&)>& edit)
    {
        RequestOptions o = m_client.options();
        edit(o);
        m_client.setOptions(o);
    }
    // Holds this thread up as the next transfer starts, as a busy window would, until the server has
    // answered and a while after: what the server sends meanwhile waits for the reader. Sets
    // m_heldUp once done.
    void holdUpTheNextTransfer()
    {
        m_heldUp = false;
        m_server.clearLog();
        QTimer::singleShot(0, &m_client, [this] {
            const QDeadlineTimer deadline(testsupport::kEventWaitMs);
            while (m_server.log().isEmpty() && !deadline.hasExpired())
                QThread::msleep(10);
            QThread::msleep(300); // the client's network thread meanwhile reads what came
            m_heldUp = true;
        });
    }

    HttpServer m_server;
    HttpClient m_client;
    bool m_heldUp = false;
};

TEST_F(HttpTest, GetReturnsBodyAndReportsProgress)
{
    QList<QPair<qint64, qint64>> seen;
    QObject::connect(&m_client, &HttpClient::progress, [&](qint64 got, qint64 total) {
        seen.append({got, total});
    });

    const net::Result r =
        m_client.get(m_server.url(QStringLiteral("/trickle?chunks=5&bytes=200&interval=20")));
    ASSERT_EQ(r.status, Status::Ok) << describe(r);
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(r.body, HttpServer::pattern(1000));
    EXPECT_EQ(r.bytesReceived, 1000);
    EXPECT_TRUE(r.errorText.isEmpty());
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen.last(), qMakePair(qint64(1000), qint64(1000)));
    for (int i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i].first, seen[i - 1].first);

    // The request is a plain GET with our agent text.
    ASSERT_FALSE(m_server.requests().isEmpty());
    EXPECT_EQ(m_server.requests().last().method, "GET");
    EXPECT_EQ(m_server.requests().last().headers.value("user-agent"), "Vestara/6.0");
}

TEST_F(HttpTest, OutcomesOfRequests)
{
    const quint16 closedPort = freePort();
    struct Case
    {
        QString url; // PORT is the test server's port, CLOSED a port nobody listens on
        Status status;
        int httpStatus; // -1: not checked
        QString finalPath;
    } cases[] = {
        {QStringLiteral("http://127.0.0.1:PORT/ok"), Status::Ok, 200, QStringLiteral("/ok")},
        {QStringLiteral("http://127.0.0.1:PORT/404"), Status::HttpError, 404, {}},
        {QStringLiteral("http://127.0.0.1:PORT/redirect"), Status::Ok, 200, QStringLiteral("/ok")},
        {QStringLiteral("http://127.0.0.1:PORT/redirect-chain?n=4"), Status::Ok, 200, QStringLiteral("/ok")},
        {QStringLiteral("http://127.0.0.1:PORT/redirect-chain?n=5"), Status::TooManyRedirects, -1, {}},
        {QStringLiteral("http://127.0.0.1:PORT/redirect-ftp"), Status::RedirectRefused, 302, {}},
        {QStringLiteral("http://127.0.0.1:PORT/short"), Status::Truncated, 200, {}},
        {QStringLiteral("http://127.0.0.1:PORT/nolength"), Status::Ok, 200, QStringLiteral("/nolength")},
        {QStringLiteral("http://127.0.0.1:CLOSED/ok"), Status::ConnectionRefused, 0, {}},
        {QStringLiteral("ftp://127.0.0.1:PORT/ok"), Status::InvalidUrl, 0, {}},
        {QStringLiteral("file:///etc/passwd"), Status::InvalidUrl, 0, {}},
        {QStringLiteral("http:///nohost"), Status::InvalidUrl, 0, {}},
    };
    for (const Case& c : cases) {
        QString text = c.url;
        const QUrl url(text.replace(QLatin1String("PORT"), QString::number(m_server.port()))
                           .replace(QLatin1String("CLOSED"), QString::number(closedPort)));
        SCOPED_TRACE(url.toString().toStdString());
        const net::Result r = m_client.get(url);
        EXPECT_EQ(r.status, c.status) << describe(r);
        if (c.httpStatus >= 0) {
            EXPECT_EQ(r.httpStatus, c.httpStatus);
        }
        EXPECT_EQ(r.ok(), r.errorText.isEmpty());
        if (!c.finalPath.isEmpty()) {
            EXPECT_EQ(r.finalUrl.path(), c.finalPath);
        }
        if (!r.ok()) {
            EXPECT_TRUE(r.body.isEmpty()) << "a failed get returns no partial body";
        }
    }
    EXPECT_EQ(m_client.get(m_server.url(QStringLiteral("/404"))).errorText,
              QStringLiteral("HTTP 404 Not Found"));
    EXPECT_EQ(m_client.get(m_server.url(QStringLiteral("/nolength"))).body, HttpServer::pattern(5000));
    EXPECT_EQ(m_client.get(m_server.url(QStringLiteral("/redirect-ftp"))).errorText,
              QStringLiteral("redirect to ftp://127.0.0.1/file not followed"));
    EXPECT_EQ(m_client.get(m_server.url(QStringLiteral("/short"))).errorText,
              QStringLiteral("the transfer ended early: 50 of 100 bytes received"));
}

TEST_F(HttpTest, ADownloadTakesNoMoreThanItsSize)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("PKG01.zip"));
    const struct
    {
        const char* path;
        qint64 maxBytes;
        Status status;
        const char* text;
    } cases[] = {
        {"/big?size=1000", 1000, Status::Ok, ""},
        {"/big?size=5000", 1000, Status::TooLarge, "the reply announces 5000 bytes, more than the 1000 expected"},
        {"/nolength", 1000, Status::TooLarge, "the reply passed the 1000 bytes expected"},
        // Refused on its announcement, not after waiting for a body that never comes.
        {"/stall", 500, Status::TooLarge, "the reply announces 1000 bytes, more than the 500 expected"},
        {"/short", 1000, Status::Truncated, "the transfer ended early: 50 of 100 bytes received"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        QFile::remove(target);
        const net::Result r = m_client.download(m_server.url(QString::fromLatin1(c.path)), target, c.maxBytes);
        EXPECT_EQ(r.status, c.status) << describe(r);
        EXPECT_EQ(r.errorText, QLatin1String(c.text));
        EXPECT_EQ(filesIn(dir.path()), r.ok() ? QStringList{QStringLiteral("PKG01.zip")} : QStringList());
    }
}

TEST_F(HttpTest, AReaderHeldUpWhileTheBytesComeGetsThemAllAndItsCapHolds)
{
    // The reader is held up once, as a busy window would be, while the server sends on: the bytes
    // wait for it, none is lost, and a reply past the size asked for is still refused.
    constexpr int kSize = 3'000'000;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("UPDHIST.zip"));
    const struct
    {
        const char* path;
        qint64 maxBytes;
        Status status;
    } cases[] = {
        {"/big?size=3000000", kSize, Status::Ok},
        {"/nolength?size=3000000", kSize, Status::Ok},
        {"/nolength?size=3000001", kSize, Status::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        QFile::remove(target);
        holdUpTheNextTransfer();
        const net::Result r =
            m_client.download(m_server.url(QString::fromLatin1(c.path)), target, c.maxBytes);
        EXPECT_TRUE(m_heldUp);
        EXPECT_EQ(r.status, c.status) << describe(r);
        if (r.ok()) {
            EXPECT_TRUE(testsupport::ReadFile(target) == HttpServer::pattern(kSize));
        } else {
            EXPECT_EQ(r.errorText, QStringLiteral("the reply passed the %1 bytes expected").arg(kSize));
            EXPECT_EQ(filesIn(dir.path()), QStringList());
        }
    }
    // Into memory alike.
    setOptions([](RequestOptions& o) { o.maxMemoryBytes = kSize; });
    holdUpTheNextTransfer();
    const net::Result r = m_client.get(m_server.url(QStringLiteral("/nolength?size=3000000")));
    EXPECT_TRUE(m_heldUp);
    EXPECT_EQ(r.status, Status::Ok) << describe(r);
    EXPECT_TRUE(r.body == HttpServer::pattern(kSize));
}

TEST_F(HttpTest, ADownloadReplacesALinkAtItsNameAndSaysWhenTheDiskIsFull)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.bin"));
    const QString target = dir.filePath(QStringLiteral("PKG01.zip"));
    testsupport::WriteFile(other, "the file the link leads to");
    ASSERT_TRUE(QFile::link(other, target));
    net::Result r = m_client.download(m_server.url(QStringLiteral("/big?size=3000")), target);
    ASSERT_EQ(r.status, Status::Ok) << describe(r);
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(testsupport::ReadFile(target), HttpServer::pattern(3000));
    EXPECT_EQ(testsupport::ReadFile(other), QByteArray("the file the link leads to"));

    // A body that fits in a write buffer fails as surely as a large one; the older file stays.
    for (const char* path : {"/ok", "/big?size=300000"}) {
        SCOPED_TRACE(path);
        {
            testsupport::FileSizeLimit full(5);
            r = m_client.download(m_server.url(QString::fromLatin1(path)), target);
        }
        EXPECT_EQ(r.status, Status::DiskFull) << describe(r);
        EXPECT_EQ(r.errorText, QStringLiteral("cannot write %1: the disk is full").arg(target));
        EXPECT_EQ(testsupport::ReadFile(target), HttpServer::pattern(3000));
        EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("other.bin"), QStringLiteral("PKG01.zip")}));
    }
}

TEST_F(HttpTest, TimeoutsFireWithinTheirBound)
{
    // What ends each transfer is never a matter of the machine's speed: the silent servers stay
    // silent until the client gives up, the trickle that meets the overall bound would go on for a
    // minute, and the one that completes pauses a fifth of its idle time-out between pieces.
    // Neither bound fires early; a busy machine may only make it fire late, which the upper limit
    // allows for.
    constexpr int kLate = 30000;
    struct Case
    {
        const char* path;
        int idleMs;
        int overallMs;
        Status status;
        int atLeastMs;
    } cases[] = {
        // headers and 10 bytes, then silence: the idle time-out ends it
        {"/stall", 300, 0, Status::IdleTimeout, 270},
        // connection accepted, nothing ever sent
        {"/silent", 300, 0, Status::IdleTimeout, 270},
        // a steady trickle never trips the idle time-out, but the overall bound ends it
        {"/trickle?chunks=1200&bytes=10&interval=50", testsupport::kLocalTransferTimeoutMs, 600,
         Status::OverallTimeout, 560},
        // a trickle that outlasts the idle time-out completes, each piece restarting it
        {"/trickle?chunks=8&bytes=10&interval=400", 2000, 0, Status::Ok, 2800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        setOptions([&](RequestOptions& o) {
            o.idleTimeoutMs = c.idleMs;
            o.overallTimeoutMs = c.overallMs;
        });
        QElapsedTimer clock;
        clock.start();
        const net::Result r = m_client.get(m_server.url(QString::fromLatin1(c.path)));
        const qint64 elapsed = clock.elapsed();
        EXPECT_EQ(r.status, c.status) << describe(r);
        EXPECT_GE(elapsed, c.atLeastMs);
        EXPECT_LE(elapsed, c.atLeastMs + kLate);
    }
}

TEST_F(HttpTest, CancelFromProgressAndFromAStopButton)
{
    // From a progress slot.
    QObject::connect(&m_client, &HttpClient::progress, &m_client, [&](qint64 got, qint64) {
        if (got >= 30)
            m_client.cancel();
    });
    net::Result r = m_client.get(m_server.url(QStringLiteral("/trickle?chunks=50&bytes=10&interval=30")));
    EXPECT_EQ(r.status, Status::Cancelled) << describe(r);
    EXPECT_TRUE(r.body.isEmpty());
    QObject::disconnect(&m_client, &HttpClient::progress, &m_client, nullptr);

    // From an event that arrives during the transfer (a Stop button's click, here a timer),
    // while the caller lets user input through.
    // The server stays silent after its first bytes: only the Stop ends the transfer.
    setOptions([](RequestOptions& o) { o.input = net::InputPolicy::AllowUserInput; });
    QTimer::singleShot(150, &m_client, [&] { m_client.cancel(); });
    r = m_client.get(m_server.url(QStringLiteral("/stall")));
    EXPECT_EQ(r.status, Status::Cancelled) << describe(r);

    // The client is usable again afterwards, and cancel() with nothing running is harmless.
    m_client.cancel();
    EXPECT_EQ(m_client.get(m_server.url(QStringLiteral("/ok"))).status, Status::Ok);
}

TEST_F(HttpTest, ATransferEndedHereHearsNoMoreOfItsConnection)
{
    // The reader is held up until the server has sent all it will and closed early: the connection's
    // own end is already on its way when the transfer is ended here, on the reply's announcement or
    // from a progress slot. The reply must not be told of that end after it was ended (Qt warns
    // "this method must only be called once" when it is). When the machine is too slow for the end
    // to be on its way in time, the case shows nothing, and passes.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("PKG01.zip"));
    const struct
    {
        const char* name;
        qint64 maxBytes;
        bool stopOnProgress;
        Status status;
    } cases[] = {
        {"refused on its announcement", 60, false, Status::TooLarge},
        {"stopped from a progress slot", 0, true, Status::Cancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stop =
            QObject::connect(&m_client, &HttpClient::progress, &m_client, [&](qint64 got, qint64) {
                if (c.stopOnProgress && got > 0)
                    m_client.cancel();
            });
        holdUpTheNextTransfer();
        testsupport::QtMessages messages;
        const net::Result r = m_client.download(m_server.url(QStringLiteral("/short")), target, c.maxBytes);
        QCoreApplication::processEvents(); // whatever was still on its way
        EXPECT_TRUE(m_heldUp);
        EXPECT_EQ(r.status, c.status) << describe(r);
        EXPECT_EQ(messages.texts(), QStringList());
        EXPECT_EQ(filesIn(dir.path()), QStringList());
        QObject::disconnect(stop);
    }
    // The client goes on as before.
    EXPECT_EQ(m_client.get(m_server.url(QStringLiteral("/ok"))).body, "hello world");
}

TEST_F(HttpTest, ReentrantGetIsRefusedAndLimitsHold)
{
    net::Result inner;
    bool asked = false;
    QObject::connect(&m_client, &HttpClient::progress, &m_client, [&](qint64, qint64) {
        if (!asked) {
            asked = true;
            inner = m_client.get(m_server.url(QStringLiteral("/ok")));
        }
    });
    const net::Result outer = m_client.get(m_server.url(QStringLiteral("/trickle")));
    EXPECT_TRUE(asked);
    EXPECT_EQ(inner.status, Status::Busy);
    EXPECT_EQ(outer.status, Status::Ok) << describe(outer);
    QObject::disconnect(&m_client, &HttpClient::progress, &m_client, nullptr);

    setOptions([](RequestOptions& o) { o.maxMemoryBytes = 1000; });
    const net::Result big = m_client.get(m_server.url(QStringLiteral("/big?size=5000")));
    EXPECT_EQ(big.status, Status::TooLarge) << describe(big);
    EXPECT_TRUE(big.body.isEmpty());
}

TEST_F(HttpTest, ClientDestroyedDuringItsTransfer)
{
    // A window closing while its download runs deletes the client from inside the transfer's
    // own event loop: the call must come back cleanly, leaving no file behind.
    QTemporaryDir dir;
    auto* client = new HttpClient;
    client->setProxy({ProxyMode::None});
    QObject::connect(client, &HttpClient::progress, client,
                     [client](qint64, qint64) { client->deleteLater(); });
    QPointer<HttpClient> alive(client);
    const QString target = dir.filePath(QStringLiteral("pkg.zip"));
    const net::Result r =
        client->download(m_server.url(QStringLiteral("/trickle?chunks=20&interval=30")), target);
    EXPECT_FALSE(alive);
    EXPECT_EQ(r.status, Status::Cancelled) << describe(r);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST_F(HttpTest, DownloadReplacesTheFileOnlyWhenComplete)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("PKG01.zip"));
    auto writeOld = [&] {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    };
    auto contents = [&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };

    // Success streams into the file and replaces an older one.
    writeOld();
    net::Result r = m_client.download(m_server.url(QStringLiteral("/big?size=300000")), target);
    ASSERT_EQ(r.status, Status::Ok) << describe(r);
    EXPECT_EQ(contents(), HttpServer::pattern(300000));
    EXPECT_EQ(r.bytesReceived, 300000);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("PKG01.zip")});

    // Failures of every kind leave the older file whole and no temporary file behind.
    writeOld();
    setOptions([](RequestOptions& o) { o.idleTimeoutMs = 300; });
    QObject::connect(&m_client, &HttpClient::progress, &m_client, [&](qint64 got, qint64) {
        if (got >= 100)
            m_client.cancel();
    });
    for (const char* path : {"/404", "/stall", "/short", "/trickle?chunks=30&bytes=10&interval=20"}) {
        SCOPED_TRACE(path);
        r = m_client.download(m_server.url(QString::fromLatin1(path)), target);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(contents(), QByteArray("old contents"));
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("PKG01.zip")});
    }

    // A new file that fails is not created at all.
    const QString fresh = dir.filePath(QStringLiteral("new.zip"));
    EXPECT_EQ(m_client.download(m_server.url(QStringLiteral("/404")), fresh).status, Status::HttpError);
    EXPECT_FALSE(QFile::exists(fresh));

    // A folder that cannot be written.
    r = m_client.download(m_server.url(QStringLiteral("/ok")),
                          dir.filePath(QStringLiteral("no/such/dir/x.bin")));
    EXPECT_EQ(r.status, Status::FileError) << describe(r);
}

TEST(HttpProxySettings, NamedProxyFromSettingsTexts)
{
    EXPECT_EQ(ProxySettings::named(QStringLiteral(" proxy.local "), QStringLiteral("8080"), {}, {}).port,
              8080);
    EXPECT_EQ(ProxySettings::named(QStringLiteral("proxy.local"), QStringLiteral("8080"), {}, {}).host,
              QStringLiteral("proxy.local"));
    for (const char* bad : {"", "0", "65536", "80a", "-1"})
        EXPECT_EQ(ProxySettings::named(QStringLiteral("p"), QString::fromLatin1(bad), {}, {}).port, 0) << bad;

    HttpClient client;
    client.setProxy(ProxySettings::named(QStringLiteral("127.0.0.1"), QStringLiteral("x"), {}, {}));
    EXPECT_EQ(client.get(QUrl(QStringLiteral("http://127.0.0.1:1/"))).status, Status::InvalidProxy);
}

TEST_F(HttpTest, NamedProxyWithBasicAuthentication)
{
    const QString password = QStringLiteral("s3cret-pw");
    TinyProxy proxy;
    if (!proxy.start(QStringLiteral("tester"), password))
        GTEST_SKIP() << "tinyproxy not available";
    const QString port = QString::number(proxy.port());
    auto viaProxy = [&] {
        int n = 0;
        for (const HttpRequest& r : m_server.requests())
            n += r.headers.contains("x-tinyproxy");
        return n;
    };

    // Right credentials: the request goes through the proxy.
    m_client.setProxy(
        ProxySettings::named(QStringLiteral("127.0.0.1"), port, QStringLiteral("tester"), password));
    net::Result r = m_client.get(m_server.url(QStringLiteral("/ok")));
    ASSERT_EQ(r.status, Status::Ok) << describe(r);
    EXPECT_EQ(r.body, "hello world");
    EXPECT_EQ(viaProxy(), 1);

    // No credentials: 407.
    m_client.setProxy(ProxySettings::named(QStringLiteral("127.0.0.1"), port, {}, {}));
    r = m_client.get(m_server.url(QStringLiteral("/ok")));
    EXPECT_EQ(r.status, Status::ProxyAuthenticationFailed) << describe(r);

    // A wrong password: tinyproxy answers 401 rather than 407, so either refusal is accepted;
    // what matters is that it fails, promptly, and that no text carries the password.
    const QString wrong = QStringLiteral("wrong-pw-123");
    m_client.setProxy(
        ProxySettings::named(QStringLiteral("127.0.0.1"), port, QStringLiteral("tester"), wrong));
    r = m_client.get(m_server.url(QStringLiteral("/ok")));
    EXPECT_TRUE(r.status == Status::AuthenticationRequired || r.status == Status::ProxyAuthenticationFailed)
        << describe(r);
    EXPECT_FALSE(r.errorText.contains(wrong));
    EXPECT_EQ(viaProxy(), 1);

    // Proxy mode None ignores a proxy that exists.
    m_client.setProxy(
        {ProxyMode::None, QStringLiteral("127.0.0.1"), proxy.port(), QStringLiteral("tester"), password});
    EXPECT_EQ(m_client.get(m_server.url(QStringLiteral("/ok"))).status, Status::Ok);
    EXPECT_EQ(viaProxy(), 1);

    // A file download through the proxy.
    QTemporaryDir dir;
    m_client.setProxy(
        ProxySettings::named(QStringLiteral("127.0.0.1"), port, QStringLiteral("tester"), password));
    r = m_client.download(m_server.url(QStringLiteral("/big?size=70000")),
                          dir.filePath(QStringLiteral("f.bin")));
    EXPECT_EQ(r.status, Status::Ok) << describe(r);
    EXPECT_EQ(viaProxy(), 2);
}

TEST_F(HttpTest, ProxyThatIsNotThere)
{
    m_client.setProxy(ProxySettings::named(QStringLiteral("127.0.0.1"), QString::number(freePort()), {}, {}));
    const net::Result r = m_client.get(m_server.url(QStringLiteral("/ok")));
    EXPECT_EQ(r.status, Status::ProxyError) << describe(r);
}

TEST_F(HttpTest, SystemProxyFollowsTheEnvironment)
{
    const QString password = QStringLiteral("s3cret-pw");
    TinyProxy proxy;
    if (!proxy.start(QStringLiteral("tester"), password))
        GTEST_SKIP() << "tinyproxy not available";
    // Each test runs in its own process under ctest, so changing the environment here is local.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()).toUtf8());
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");

    // "Default Connection" with the stored user and password answers the proxy's challenge.
    m_client.setProxy({ProxyMode::System, {}, 0, QStringLiteral("tester"), password});
    const net::Result r = m_client.get(m_server.url(QStringLiteral("/ok")));
    qunsetenv("http_proxy");
    ASSERT_EQ(r.status, Status::Ok) << describe(r);
    ASSERT_EQ(m_server.requests().size(), 1);
    EXPECT_TRUE(m_server.requests().last().headers.contains("x-tinyproxy"));
}
