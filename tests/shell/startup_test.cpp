// The start-up from its files to the shown main window, and its failures.
#include "commandbars/statusbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "shell/frmmain.h"
#include "shell/frmsetdb.h"
#include "shell/loadingpanel.h"
#include "shell/messageboxes.h"
#include "shell/startup.h"
#include "shelltestenv.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace shell;
using common::JoinPath;
using common::md;
using common::MessageCapture;
using common::MessageIcon;

namespace {

// Reads a status bar pane's text by its id; the expected texts below show 1501 as the last update,
// 1502 as the user name and 1504 as the company.
QString pane(FrmMain& w, int id)
{
    return w.commandBars().statusBar()->paneText(id);
}

} // namespace

// Without nfoDefault.vrx or updver.txt, start-up shows user "User", company "-" and the date
// 20150630 as 30/06/2015.
TEST(StartApplication, WithoutDefaultsOrVersionFile)
{
    ShellTestEnv env;
    env.makeSettingsTables(env.defaultRecord());
    MessageCapture capture;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    // A count of zero means start-up showed no message box at all.
    EXPECT_EQ(capture.count(), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(s(w->windowTitle()), "Vestara 6.0");
    EXPECT_EQ(s(pane(*w, 1502)), "User Name: User");
    EXPECT_EQ(s(pane(*w, 1504)), "Company: -");
    EXPECT_EQ(s(pane(*w, 1501)), "Last Update: 30/06/2015");
    EXPECT_EQ(s(md().settingsFolder), s(env.settings));
    // With the default record, the database folder is the environment's settings/Table/ folder.
    EXPECT_EQ(s(md().databaseFolder), s(env.database));
    EXPECT_EQ(s(md().editionLabel), "Juli 2015");
    EXPECT_NE(md().codeEngine, nullptr);

    // The home page is hidden during the load and shown one timer interval later.
    EXPECT_FALSE(w->picContainer()->isVisible());
    EXPECT_TRUE(w->timerTampil()->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->picContainer()->isVisible(); }, testsupport::kEventWaitMs));

    // Closing ends the engine and says so.
    QSignalSpy closed(w.get(), &FrmMain::closed);
    // close emits closed exactly once and clears md().codeEngine before it returns, so both can be
    // checked on the next lines.
    w->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(md().codeEngine, nullptr);
}

TEST(StartApplication, DefaultsAndVersionFile)
{
    ShellTestEnv env;
    // A settings folder outside the documents tree, named only by the defaults file.
    const QString other = env.path(QStringLiteral("elsewhere/settings"));
    ShellTestEnv::write(JoinPath(env.program, QStringLiteral("nfoDefault.vrx")),
                        QStringLiteral("Budi Santoso\r\n  PT Maju  \r\n%1\r\nignored\r\n").arg(other));
    // The environment follows that folder before makeSettingsTables, so the tables land where
    // start-up will look.
    env.settings = common::WithTrailingSeparator(other);
    env.database = common::WithTrailingSeparator(JoinPath(other, QStringLiteral("Table")));
    env.makeSettingsTables(env.defaultRecord());
    ShellTestEnv::write(JoinPath(env.database, QStringLiteral("Update/updver.txt")),
                        QStringLiteral("Vestara 6.0\r\n20160115\r\n"));
    MessageCapture capture;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    EXPECT_EQ(s(pane(*w, 1502)), "User Name: Budi Santoso");
    EXPECT_EQ(s(pane(*w, 1504)), "Company:   PT Maju  ");
    EXPECT_EQ(s(pane(*w, 1501)), "Last Update: 15/01/2016");
    EXPECT_EQ(s(md().settingsFolder), s(env.settings));

    // After an online update the pane follows the new date; the others stay.
    md().lastUpdateDate = QStringLiteral("20160301");
    // updateStatusBarMain rereads md(), so 20160301 is shown as 01/03/2016.
    w->updateStatusBarMain();
    EXPECT_EQ(s(pane(*w, 1501)), "Last Update: 01/03/2016");
    EXPECT_EQ(s(pane(*w, 1502)), "User Name: Budi Santoso");
}

TEST(StartApplication, FailuresEndTheProgram)
{
    // Each case sets which input files exist and what stop, title and message part start-up must
    // report.
    struct Case
    {
        const char* name;
        const char* defaults; // written to the program folder when not null
        const char* version;  // written to settings/Table/Update/updver.txt when not null
        bool settingsTables;
        StartupStop stop;
        const char* title;
        const char* text; // part of the message
    } cases[] = {
        {"two-line defaults", "Budi\r\nPT Maju\r\n", nullptr, true, StartupStop::Error, "9",
         "nfoDefault.vrx"},
        {"LF defaults", "Budi\nPT Maju\n/x\n", nullptr, true, StartupStop::Error, "9", "nfoDefault.vrx"},
        {"one-line version file", nullptr, "Vestara 6.0\r\n", true, StartupStop::Error, "9", "updver.txt"},
        {"no DBSOURCE", nullptr, nullptr, false, StartupStop::MainWindow, "Error",
         "Open Database Source Failed"},
    };
    // A fresh environment per case keeps one case's files and state out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellTestEnv env;
        if (c.defaults)
            ShellTestEnv::write(JoinPath(env.program, QStringLiteral("nfoDefault.vrx")),
                                QString::fromLatin1(c.defaults));
        if (c.version)
            ShellTestEnv::write(JoinPath(env.database, QStringLiteral("Update/updver.txt")),
                                QString::fromLatin1(c.version));
        // The "no DBSOURCE" case skips this, so start-up finds no tables to open.
        if (c.settingsTables)
            env.makeSettingsTables(env.defaultRecord());
        MessageCapture capture;
        // Starting from None shows that StartApplication itself set the stop value.
        StartupStop stop = StartupStop::None;
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment(), &stop);
        EXPECT_FALSE(w);
        EXPECT_EQ(stop, c.stop);
        // Exactly one critical message per failure; a second one would mean start-up kept going
        // after the first.
        ASSERT_EQ(capture.count(), 1);
        EXPECT_EQ(s(capture.last().title), c.title);
        EXPECT_EQ(capture.last().icon, MessageIcon::Critical);
        EXPECT_TRUE(capture.last().text.contains(QLatin1String(c.text))) << s(capture.last().text);
        EXPECT_EQ(md().codeEngine, nullptr) << "the engine is ended";
    }
}

TEST(StartApplication, TheFirstStartWithoutASettingsFolderSaysWhereItLookedAndEnds)
{
    ShellTestEnv env;
    // The constructor made the settings folder; removing it gives a first start with no such
    // folder.
    ASSERT_TRUE(QDir(env.settings).removeRecursively());
    // The box as the user sees it: shown for real, read, then closed as the user would.
    QString title, text;
    int width = 0;
    // The box is modal and blocks inside StartApplication, so a repeating 20 ms timer polls for it
    // from inside that nested loop.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks do nothing until a message box is the active modal widget and visible.
        if (!box || !box->isVisible())
            return;
        // Stopped before reading, so a later tick cannot act on a box that is being closed.
        timer->stop();
        title = box->windowTitle();
        text = box->text();
        width = box->width();
        // This saves a file only when VESTARA_SCREENSHOTS names a folder.
        ShellTestEnv::screenshotWindow(box, QStringLiteral("shell-open-database-source-failed"));
        box->close();
    });
    timer->start();
    // Lists the visible top-level widgets, so the windows left after start-up can be compared with
    // those before it.
    auto shown = [] {
        QList<QWidget*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                out << top;
        return out;
    };
    const QList<QWidget*> before = shown();
    StartupStop stop = StartupStop::None;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment(), &stop);
    // Deleting the timer ends its connection to the lambda, whose captures are locals of this
    // test.
    delete timer;
    EXPECT_FALSE(w);
    EXPECT_EQ(stop, StartupStop::MainWindow);
    EXPECT_EQ(s(title), "Error");
    // The message shows the folder with the platform's native separators.
    const QString folder = QDir::toNativeSeparators(env.settings);
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Open Database Source Failed\r\n\r\nFolder pengaturan tidak ditemukan:\r\n") + folder))
        << s(text);
    EXPECT_TRUE(text.contains(QStringLiteral("./scripts/install-and-run.sh"))) << s(text);
    // The box is at least as wide as its title needs, so the title is not cut off.
    EXPECT_GE(width, TitleBarWidth(title));
    // Nothing is left on the screen and the engine is ended: the program ends.
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(md().codeEngine, nullptr);
}

TEST(StartApplication, DatabaseSourceValues)
{
    // amount is in megabytes; bytes is what md().memoryAmount must become, at 1,000,000 bytes per
    // megabyte.
    struct Case
    {
        const char* name;
        bool empty;
        const char* path; // relative to the temporary folder; stored as given
        qint64 amount;
        bool ends;          // the program ends with a message
        const char* folder; // expected databaseFolder, relative to the temporary folder
        qint64 bytes;
    } cases[] = {
        {"empty table", true, "", 0, false, "home/Documents/Vestara 6.0/Table/", 0},
        // A folder without its separator gets one, so table names are not glued to it.
        {"no separator", false, "db2", 512, false, "db2/", 512000000},
        {"largest amount", false, "db2/", 2147, false, "db2/", 2147000000},
        // An amount whose bytes do not fit: its message, and no half-loaded window.
        {"amount too large", false, "db2/", 2148, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellTestEnv env;
        common::DbSourceRecord r;
        // An empty case path is stored as an empty string, not as the temporary folder itself.
        r.path = c.path[0] ? env.path(QLatin1String(c.path)) : QString();
        // The separator is added again, so "db2" and "db2/" reach DBSOURCE in different forms.
        if (QString(QLatin1String(c.path)).endsWith(u'/'))
            r.path = common::WithTrailingSeparator(r.path);
        // Memory optimisation is on, with type 2, for any positive amount, and off, with type 0,
        // otherwise.
        r.optimizeMemory = c.amount > 0;
        r.optimizeType = c.amount > 0 ? 2 : 0;
        r.amount = c.amount;
        // No record leaves DBSOURCE empty, and the expected folder is then the default
        // settings/Table/.
        if (c.empty) {
            env.makeSettingsTables(std::nullopt);
        } else if (c.amount > common::kMaxMemoryAmountMegabytes) {
            // The settings dialog never stores it; an old table may hold it.
            r.amount = 1;
            // A valid amount of 1 is written first; the raw 2148 then replaces it through a
            // separate engine, bypassing WriteDbSource.
            env.makeSettingsTables(r);
            common::EngineHandle e = common::code4initVB();
            common::TableHandle t = common::d4open(e, JoinPath(env.settings, QStringLiteral("DBSOURCE")));
            ASSERT_NE(t, nullptr);
            common::d4top(t);
            // 2148 megabytes gives 2,148,000,000 bytes, above the signed 32-bit maximum of
            // 2,147,483,647. 2147 gives 2,147,000,000, which still fits.
            common::AssignFieldInteger(common::d4field(t, QStringLiteral("AMOUNT")),
                                        std::int32_t(c.amount));
            common::d4close(t);
            // The separate engine is ended before start-up opens the table.
            common::code4initUndo(e);
        } else {
            env.makeSettingsTables(r);
        }
        MessageCapture capture;
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        if (c.ends) {
            EXPECT_FALSE(w);
            ASSERT_EQ(capture.count(), 1);
            EXPECT_EQ(s(capture.last().title), "Error No.6");
            // No window exists for this case, so the checks on the loaded values are skipped.
            continue;
        }
        ASSERT_TRUE(w);
        EXPECT_EQ(capture.count(), 0);
        EXPECT_EQ(s(md().databaseFolder), s(env.path(QLatin1String(c.folder))));
        // For example, 512 megabytes becomes 512000000 bytes, and an empty table gives 0.
        EXPECT_EQ(md().memoryAmount, c.bytes);
        // None of these records asks for a proxy.
        EXPECT_FALSE(md().useProxy);
    }
}

TEST(StartApplication, AnUnreadableProxyPasswordIsSaidOnceAndEnteredAgain)
{
    ShellTestEnv env;
    common::DbSourceRecord r = env.defaultRecord();
    r.useProxy = true;
    r.proxyName = QStringLiteral("proxy.kantor.local");
    r.proxyPort = QStringLiteral("3128");
    r.proxyPassword = QStringLiteral("rahasia");
    // WriteDbSource is given env.keys, and the stored password depends on that store.
    env.makeSettingsTables(r);
    // The documents folder came from another machine: the key of the stored password is not here.
    ASSERT_TRUE(QFile::remove(env.keys.keyFilePath()));
    {
        MessageCapture capture;
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(w);
        // A single warning rather than an error: start-up still returns a window.
        ASSERT_EQ(capture.count(), 1);
        EXPECT_EQ(s(capture.last().title), "Perhatian");
        EXPECT_EQ(capture.last().icon, MessageIcon::Warning);
        EXPECT_EQ(
            s(capture.last().text),
            "Password proxy yang tersimpan tidak dapat dibaca, misalnya karena folder dokumen disalin dari "
            "komputer lain. Program tetap berjalan tanpa password proxy. Silahkan masukkan kembali password "
            "proxy pada menu Konfigurasi.");
        EXPECT_TRUE(md().useProxy);
        EXPECT_EQ(s(md().proxyName), "proxy.kantor.local");
        // The proxy settings are kept; only the unreadable password is dropped.
        EXPECT_TRUE(md().proxyPassword.isEmpty());

        // The settings dialog opens, and the password is entered again exactly as typed.
        FrmSetDB dialog(nullptr, env.keys);
        ASSERT_TRUE(dialog.load());
        // The unreadable password is not shown in the dialog.
        EXPECT_TRUE(dialog.passwordField()->text().isEmpty());
        // Leading and trailing spaces are part of the password and must survive the save.
        dialog.passwordField()->setText(QStringLiteral(" baru 2015 "));
        ASSERT_TRUE(dialog.save());
        // Saving shows no new message.
        EXPECT_EQ(capture.count(), 1);
        EXPECT_EQ(s(md().proxyPassword), " baru 2015 ");
        // Closed inside the scope, so the second start below runs with no main window left over.
        w->close();
    }
    MessageCapture capture;
    // The second start reads the password saved with the new key, so no warning appears.
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    EXPECT_EQ(capture.count(), 0);
    EXPECT_EQ(s(md().proxyPassword), " baru 2015 ");
}

TEST(StartApplication, TheInstalledDataDateFollowsTheDatabaseFolder)
{
    // The database folder lies elsewhere; its "Update" version file is the one the online update
    // wrote, so it wins over the settings folder's copy read at start-up.
    struct Case
    {
        const char* settingsCopy; // settings/Table/Update/updver.txt
        const char* databaseCopy; // database/Update/updver.txt
        const char* pane;
    } cases[] = {
        {"V\r\n20150630\r\n", "V\r\n20160301\r\n", "Last Update: 01/03/2016"},
        {nullptr, "V\r\n20160301\r\n", "Last Update: 01/03/2016"},
        // A line 2 that is not a date leaves the start-up date.
        {"V\r\n20150801\r\n", "V\r\n2016\r\n", "Last Update: 01/08/2015"},
        {"V\r\n20150801\r\n", "V\r\n", "Last Update: 01/08/2015"},
        {"V\r\n20150801\r\n", nullptr, "Last Update: 01/08/2015"},
    };
    for (const Case& c : cases) {
        // The expected pane text labels the case in failure output.
        SCOPED_TRACE(c.pane);
        ShellTestEnv env;
        common::DbSourceRecord r = env.defaultRecord();
        // A database folder outside the settings folder, so the two updver.txt copies sit in
        // different places.
        r.path = common::WithTrailingSeparator(env.path(QStringLiteral("data")));
        env.makeSettingsTables(r);
        if (c.settingsCopy)
            ShellTestEnv::write(JoinPath(env.settings, QStringLiteral("Table/Update/updver.txt")),
                                QString::fromLatin1(c.settingsCopy));
        if (c.databaseCopy)
            ShellTestEnv::write(env.path(QStringLiteral("data/Update/updver.txt")),
                                QString::fromLatin1(c.databaseCopy));
        MessageCapture capture;
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(w);
        EXPECT_EQ(s(pane(*w, 1501)), c.pane);
    }
}

TEST(MainWindow, LoadingPanelActivationAndFeatureWindows)
{
    ShellTestEnv env;
    env.makeSettingsTables(env.defaultRecord());
    MessageCapture capture;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    // A fixed size gives the centring arithmetic below known numbers.
    w->resize(1200, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->picContainer()->isVisible(); }, testsupport::kEventWaitMs));

    // The panel stands 100 twips left of the centre and 2200 twips above it.
    w->showLoadingPanel();
    LoadingPanel* panel = w->loadingPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(s(panel->text()), "Load Database...");
    const QSize area = w->picContainer()->size();
    // 7 and 147 pixels match 100 and 2200 twips at 15 twips per pixel, rounded.
    EXPECT_EQ(panel->pos(),
              QPoint((area.width() - panel->width()) / 2 - 7, (area.height() - panel->height()) / 2 - 147));
    // placeIn does not clamp: in a 100×100 area, a larger panel gets a negative x.
    EXPECT_EQ(LoadingPanel::placeIn(QSize(100, 100), panel->size()).x() < 0, true);
    w->setLoadingProgress(140);
    // A progress of 140 is clamped to 100.
    EXPECT_EQ(w->loadingProgress(), 100);
    testsupport::screenshot(w.get(), QStringLiteral("shell-main-loading"));

    // A feature window replaces the main window; its close brings the home page back 100 ms later.
    auto* feature = new QWidget;
    feature->setAttribute(Qt::WA_DeleteOnClose);
    // Showing a feature window hides the main window, the home page and the loading panel, and
    // resets progress to 0.
    w->showFeatureWindow(feature);
    EXPECT_TRUE(feature->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->picContainer()->isVisible());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(w->loadingProgress(), 0);
    // featureWindowClosed is called before close here; WA_DeleteOnClose then deletes the feature
    // window when it closes.
    w->featureWindowClosed();
    feature->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->timerTampil()->isActive());
    // The home page stays hidden until timerTampil fires.
    EXPECT_FALSE(w->picContainer()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->picContainer()->isVisible(); }, testsupport::kEventWaitMs));

    // Only the first activation starts the update check's timer (showing may have activated it).
    w->handleActivation();
    EXPECT_TRUE(w->activatedOnce());
    EXPECT_TRUE(w->timerUpdate()->isActive());
    // Stopped by hand, so the next checks show whether anything restarts it.
    w->timerUpdate()->stop();
    w->handleActivation();
    w->featureWindowClosed();
    // Neither a second activation nor featureWindowClosed restarts the update timer.
    EXPECT_FALSE(w->timerUpdate()->isActive());
    EXPECT_EQ(capture.count(), 0);
}
