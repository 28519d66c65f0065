// The update-availability check against a server of the test's own (port 0), directly and
// through a proxy with a password, and the pop-up it shows.
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "shell/features.h"
#include "shell/frmmain.h"
#include "shell/startup.h"
#include "shell/updatecheck.h"
#include "shell/updatepopup.h"
#include "shelltestenv.h"
#include "support/httpserver.h"
#include "testsupport.h"
#include "tinyproxy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace shell;
using nettest::freePort;
using nettest::TinyProxy;
using common::md;

namespace {

// The server's version file; counts the requests and those that came through tinyproxy
// (X-Tinyproxy header).
class VersionServer : public testsupport::HttpServer
{
public:
    VersionServer() { setVersion("Vestara 6.0\r\n20150701\r\n"); }
    void setVersion(const QByteArray& body) { writeFile(QStringLiteral("files/VRSRV1/updver.txt"), body); }
    // A status other than 200 instead of the file; 0 reads the request and never answers.
    void setStatus(int status)
    {
        setFault(QStringLiteral("updver.txt"), status == 200 ? QString()
                                                : status == 0 ? QStringLiteral("silent")
                                                              : QString::number(status));
    }
    int viaProxy() const
    {
        int n = 0;
        for (const testsupport::HttpRequest& r : requests())
            n += r.headers.contains("x-tinyproxy");
        return n;
    }
    QString base() const { return url(QStringLiteral("/files/VRSRV1/")).toString(); }
};

class UpdateCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShellTestEnv::write(common::JoinPath(env.database, QStringLiteral("Update/updver.txt")),
                            QStringLiteral("Vestara 6.0\r\n20150630\r\n"));
    }
    UpdateCheckRequest request(const QString& lastUpdate = QStringLiteral("20150630"))
    {
        UpdateCheckRequest r;
        r.databaseFolder = env.database;
        r.lastUpdateDate = lastUpdate;
        r.versionFileUrl = QUrl(server.base() + QStringLiteral("updver.txt"));
        r.proxy.mode = net::ProxyMode::None;
        r.timeoutMs = testsupport::kLocalTransferTimeoutMs;
        return r;
    }
    ShellTestEnv env;
    VersionServer server;
    net::HttpClient client;
};

} // namespace

TEST_F(UpdateCheckTest, OnlyALaterEightDigitDateIsNewer)
{
    struct Case
    {
        const char* body;
        int status;
        UpdateCheckOutcome outcome;
    } cases[] = {
        {"Vestara 6.0\r\n20150701\r\n", 200, UpdateCheckOutcome::NewerDataAvailable},
        {"Vestara 6.0\r\n20160115", 200, UpdateCheckOutcome::NewerDataAvailable},
        {"Vestara 6.0\r\n20150630\r\n", 200, UpdateCheckOutcome::NotNewer},
        {"Vestara 6.0\r\n20150629\r\n", 200, UpdateCheckOutcome::NotNewer},
        // Seven digits rank below; and a line that is no date at all is no newer data.
        {"Vestara 6.0\r\n2015063\r\n", 200, UpdateCheckOutcome::NotNewer},
        {"Vestara 6.0\r\nzzzzzzzz\r\n", 200, UpdateCheckOutcome::NotNewer},
        {"Vestara 6.0\r\n201507010\r\n", 200, UpdateCheckOutcome::NotNewer},
        {"Vestara 6.0\r\n", 200, UpdateCheckOutcome::NoSecondLine},
        {"Vestara 6.0\n20150701\n", 200, UpdateCheckOutcome::NoSecondLine},
        {"", 500, UpdateCheckOutcome::TransferFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server.setVersion(c.body);
        server.setStatus(c.status);
        const UpdateCheckResult r = RunUpdateCheck(client, request());
        EXPECT_EQ(r.outcome, c.outcome) << net::statusName(r.transferStatus).toStdString();
    }
    EXPECT_FALSE(IsNewerDataDate(QStringLiteral("20150701"), QStringLiteral("20150701")));
    EXPECT_TRUE(IsNewerDataDate(QStringLiteral("20150701"), QStringLiteral("2015")));
}

TEST_F(UpdateCheckTest, NoLocalVersionFileMakesNoRequest)
{
    QFile::remove(common::JoinPath(env.database, QStringLiteral("Update/updver.txt")));
    EXPECT_EQ(RunUpdateCheck(client, request()).outcome, UpdateCheckOutcome::NoLocalVersionFile);
    EXPECT_EQ(server.requests().size(), 0);
}

TEST_F(UpdateCheckTest, ASilentServerIsGivenUpWithinTheTimeOut)
{
    // The server never answers: only the time-out ends the check, a little after its second
    // however busy the machine.
    server.setStatus(0);
    UpdateCheckRequest r = request();
    r.timeoutMs = 1000;
    QElapsedTimer clock;
    clock.start();
    const UpdateCheckResult result = RunUpdateCheck(client, r);
    EXPECT_EQ(result.outcome, UpdateCheckOutcome::TransferFailed);
    EXPECT_TRUE(result.transferStatus == net::Status::IdleTimeout ||
                result.transferStatus == net::Status::OverallTimeout)
        << net::statusName(result.transferStatus).toStdString();
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 31000);
    // The request went once (a busy server thread may read it only after the client gave up).
    const QDeadlineTimer deadline(testsupport::kEventWaitMs);
    while (server.requests().isEmpty() && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_EQ(server.requests().size(), 1);
    // A server that is not there at all.
    r.versionFileUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/files/VRSRV1/updver.txt").arg(freePort()));
    EXPECT_EQ(RunUpdateCheck(client, r).outcome, UpdateCheckOutcome::TransferFailed);
}

TEST_F(UpdateCheckTest, ThroughAProxyWithAPassword)
{
    TinyProxy proxy;
    const QString password = QStringLiteral("s3cret-Proxy");
    if (!proxy.start(QStringLiteral("budi"), password))
        GTEST_SKIP() << "tinyproxy not available";

    // The settings as the program keeps them: the proxy's password stored protected in DBSOURCE.
    common::DbSourceRecord record = env.defaultRecord();
    record.useProxy = true;
    record.proxyName = QStringLiteral("127.0.0.1");
    record.proxyPort = QString::number(proxy.port());
    record.proxyUser = QStringLiteral("budi");
    record.proxyPassword = password;
    env.makeSettingsTables(record);
    env.startEngine();
    const auto loaded = common::LoadDbSource(md().codeEngine, env.settings, env.keys);
    ASSERT_TRUE(loaded.ok()) << loaded.error.text.toStdString();
    common::ApplyDbSourceValues(loaded.value, md());

    UpdateCheckRequest r = request();
    r.proxy = ProxyFromState(md());
    EXPECT_EQ(r.proxy.mode, net::ProxyMode::Http);
    EXPECT_EQ(RunUpdateCheck(client, r).outcome, UpdateCheckOutcome::NewerDataAvailable);
    EXPECT_EQ(server.viaProxy(), 1);

    // A wrong password is refused, silently.
    md().proxyPassword = QStringLiteral("wrong");
    r.proxy = ProxyFromState(md());
    EXPECT_EQ(RunUpdateCheck(client, r).outcome, UpdateCheckOutcome::TransferFailed);

    // Without useProxy a stored proxy is not used.
    md().proxyPassword = password;
    md().useProxy = false;
    r.proxy = ProxyFromState(md());
    r.proxy.mode = net::ProxyMode::None; // the test machine's own proxy settings play no part
    EXPECT_EQ(RunUpdateCheck(client, r).outcome, UpdateCheckOutcome::NewerDataAvailable);
    EXPECT_EQ(server.viaProxy(), 1);
    EXPECT_EQ(ProxyFromState(md()).mode, net::ProxyMode::System);
}

TEST_F(UpdateCheckTest, TheMainWindowShowsThePopUpOnceAndOnlyForNewerData)
{
    // The program folder's settings name the test server.
    ShellTestEnv::write(common::JoinPath(env.program, QStringLiteral("vestara.ini")),
                        QStringLiteral("[Update]\nServer1=%1\nCheckTimeout=%2\n")
                            .arg(server.base())
                            .arg(testsupport::kLocalTransferTimeoutMs));
    env.makeSettingsTables(env.defaultRecord());
    for (const char* picture : {"Face/icon3.ico", "Face/CloseMSN.bmp"}) {
        QDir().mkpath(common::JoinPath(env.program, QStringLiteral("Face")));
        QFile::copy(common::JoinPath(ShellTestEnv::realProgramFolder(), QLatin1String(picture)),
                    common::JoinPath(env.program, QLatin1String(picture)));
    }
    common::MessageCapture capture;
    qputenv("no_proxy", "*");
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);

    // A tick that comes while an opener yields waits for it instead of holding it up.
    FeatureRegistry::instance().registerOpener(QLatin1String(names::OpenTreaties),
                                               [&w](MainWindowHost&) { w->runUpdateCheck(); });
    w->commandBars().execute(1005);
    FeatureRegistry::instance().unregister(QLatin1String(names::OpenTreaties));
    EXPECT_EQ(server.requests().size(), 0);
    EXPECT_TRUE(w->timerUpdate()->isActive());

    server.setVersion("Vestara 6.0\r\n20150630\r\n");
    w->runUpdateCheck();
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(w->updatePopup());
    // Once per run: a later tick asks nothing.
    server.setVersion("Vestara 6.0\r\n20150701\r\n");
    w->runUpdateCheck();
    EXPECT_EQ(server.requests().size(), 1);
    w.reset();

    w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    w->runUpdateCheck();
    EXPECT_EQ(server.requests().size(), 2);
    UpdatePopup* popup = w->updatePopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->size(), QSize(240, 140));
    const QList<PopupItem>& items = popup->items();
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items.at(0).background, QColor(255, 50, 50));
    EXPECT_EQ(items.at(2).text, w->settings().makerHost());
    EXPECT_TRUE(items.at(2).underline);
    EXPECT_EQ(items.at(3).text, w->settings().makerSlogan);
    EXPECT_EQ(items.at(4).text.toStdString(), "Update database Vestara 6.0 telah tersedia. Untuk melakukan "
                                              "Online Update, klik menu Update Database "
                                              ">> Online Update pada halaman utama Vestara 6.0");
    EXPECT_GT(items.at(4).rect.height(), 10) << "the message's height follows its wrapped text";
    EXPECT_EQ(items.at(6).text.toStdString(), "Vestara 6.0 - Update Info");
    EXPECT_TRUE(items.at(6).bold);
    EXPECT_EQ(items.at(7).id, kPopupCloseItemId);
    EXPECT_FALSE(items.at(5).image.isNull()) << "Face/icon3.ico";
    EXPECT_EQ(items.at(5).image.size(), QSize(32, 32));
    EXPECT_FALSE(items.at(7).image.isNull()) << "Face/CloseMSN.bmp";
    testsupport::screenshot(popup, QStringLiteral("shell-update-popup"));

    // The title and the message are not links; the close button closes.
    QTest::mouseClick(popup, Qt::LeftButton, {}, items.at(6).rect.center());
    QTest::mouseClick(popup, Qt::LeftButton, {}, items.at(4).rect.center());
    EXPECT_TRUE(popup->isVisible());
    QTest::mouseClick(popup, Qt::LeftButton, {}, items.at(7).rect.center());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(capture.count(), 0);
}
