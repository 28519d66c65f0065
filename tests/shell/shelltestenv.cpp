/*
 * Builds a throw-away folder tree inside a QTemporaryDir for the shell tests and points the
 * program-wide state at it. The constructor resets that state, overrides the program folder and
 * lays out the documents, settings and database folders. The destructor ends any engine left in
 * md() and undoes the overrides. Between the two, tests call makeSettingsTables to write the
 * tables start-up reads and startupEnvironment to hand these folders to StartApplication. They
 * then drive and inspect the result with runProgram, shownWindows or screenshotWindow.
 */
#include "shelltestenv.h"

#include "common/files.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "shell/frmmain.h"
#include "shell/frmsetdb.h"
#include "shell/startup.h"
#include "shell/themes.h"
#include "testsupport.h"
#include "web/prepare.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

ShellTestEnv::ShellTestEnv(ProgramFolder programFolder)
{
    // Cleared first so that state left by an earlier test in the same process does not leak into
    // this one.
    common::resetModDefinition();
    // Temporary gives a "program" folder inside the temporary tree; Real uses the build's own
    // folder.
    program = programFolder == ProgramFolder::Real ? realProgramFolder() : path(QStringLiteral("program"));
    QDir().mkpath(program);
    common::OverrideProgramFolder(program);
    documents = path(QStringLiteral("home/Documents"));
    settings = common::WithTrailingSeparator(common::JoinPath(documents, QStringLiteral("Vestara 6.0")));
    database = common::WithTrailingSeparator(common::JoinPath(settings, QStringLiteral("Table")));
    // Making the database folder also makes the settings and documents folders above it.
    QDir().mkpath(database);
    pictures = path(QStringLiteral("home/cache/home"));
    // The key file lies under config/, apart from documents, so a test can delete it alone.
    keys = common::SecretKeyStore(path(QStringLiteral("config/secret.key")));
    shell::ApplyTheme(0);
}

ShellTestEnv::~ShellTestEnv()
{
    // Ends an engine that startEngine or start-up left running, and clears the pointer before
    // resetModDefinition runs.
    common::ModDefinition& state = common::md();
    if (state.codeEngine)
        common::code4initUndo(state.codeEngine);
    state.codeEngine = nullptr;
    common::resetModDefinition();
    // An empty folder lifts the override made in the constructor.
    common::OverrideProgramFolder(QString());
    shell::ApplyTheme(0);
}

QString ShellTestEnv::realProgramFolder()
{
    const QString bin = testsupport::binDir();
    // Falls back to the executable's folder when binDir is empty.
    return bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin;
}

QString ShellTestEnv::path(const QString& relative) const
{
    return m_dir.filePath(relative);
}

void ShellTestEnv::write(const QString& file, const QString& text)
{
    // Parent folders are made first, since QFile does not create them.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    // ASSERT_TRUE in a void function returns from write only, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    // toLatin1 gives one byte per character; characters outside Latin-1 become '?'.
    f.write(text.toLatin1());
}

common::DbSourceRecord ShellTestEnv::defaultRecord() const
{
    common::DbSourceRecord r;
    r.path = database;
    return r;
}

void ShellTestEnv::startEngine()
{
    common::ModDefinition& state = common::md();
    // An engine already present is kept, so calling this twice does not start a second one.
    if (!state.codeEngine)
        state.codeEngine = common::code4initVB();
    state.settingsFolder = settings;
    state.productTitle = QStringLiteral("Vestara 6.0");
    state.editionLabel = QStringLiteral("Juli 2015");
    state.lastUpdateDate = QStringLiteral("20150630");
    state.userName = QStringLiteral("User");
    state.companyName = QStringLiteral("-");
}

shell::StartupEnvironment ShellTestEnv::startupEnvironment() const
{
    shell::StartupEnvironment e;
    e.documentsFolder = documents;
    e.keys = keys;
    e.showMaximized = false;
    // 600000 ms is ten minutes, far longer than any test runs.
    e.updateCheckDelayMs = 600000; // never during a test
    e.homePictureFolder = pictures;
    return e;
}

void ShellTestEnv::makeSettingsTables(std::optional<common::DbSourceRecord> record)
{
    // An engine of its own, so the tables are closed and written before the program opens them.
    struct Engine
    {
        common::EngineHandle handle = common::code4initVB();
        ~Engine() { common::code4initUndo(handle); }
    } own;
    common::EngineHandle engine = own.handle;
    ASSERT_NE(engine, nullptr);
    // Made again because a test may point database somewhere new after the constructor, as
    // DefaultsAndVersionFile does.
    QDir().mkpath(database);
    common::TableHandle t = common::CreateDbSourceTable(engine, settings);
    ASSERT_NE(t, nullptr);
    // Closed at once, so WriteDbSource and CreateSettingTable below open it afresh.
    common::d4close(t);
    // Without a record DBSOURCE stays empty; the tests then expect the default settings/Table/
    // folder.
    if (record) {
        ASSERT_FALSE(common::WriteDbSource(engine, settings, *record, keys).failed());
    }
    ASSERT_FALSE(shell::CreateSettingTable(engine, settings).failed());
    write(common::JoinPath(database, QStringLiteral("DFRULE.DBF")), QString());
}

// Every test of this executable may create the main window, whose home page needs the web
// engine prepared before QApplication exists.
void vestaraTestBeforeApplication()
{
    web::prepareBeforeApplication();
}

int ShellTestEnv::runProgram(shell::FrmMain& main, const std::function<void()>& act, bool& lost)
{
    lost = false;
    // A zero-delay single shot runs act only once RunUntilMainWindowCloses has started the event
    // loop.
    QTimer::singleShot(0, &main, act);
    QTimer lostClose;
    lostClose.setSingleShot(true);
    // If the main window never closes, this watchdog marks the run lost and exits the loop with 1,
    // so the test fails instead of hanging.
    QObject::connect(&lostClose, &QTimer::timeout, [&lost] {
        lost = true;
        QCoreApplication::exit(1);
    });
    // lostClose is local and stops when runProgram returns, so it cannot fire into a later test.
    lostClose.start(2 * testsupport::kEventWaitMs);
    const int code = shell::RunUntilMainWindowCloses(main);
    // Delivers pending deleteLater requests, so windows the run scheduled for deletion are gone
    // before the caller checks shownWindows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}

QStringList ShellTestEnv::shownWindows()
{
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return shown;
}

void ShellTestEnv::screenshotWindow(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("VESTARA_SCREENSHOTS");
    // Falls back to testsupport::screenshot when no folder is asked for, the window is null, or
    // the platform is not xcb (offscreen, for example).
    if (dir.isEmpty() || !window || QGuiApplication::platformName() != QLatin1String("xcb")) {
        testsupport::screenshot(window, name); // checked in every run, saved when asked for
        return;
    }
    // Let the web view's compositor catch up before the screen is read.
    QTest::qWait(700);
    QDir().mkpath(dir);
    // Grabbing by window id through its screen captures what is shown, including the web view's
    // composited content.
    window->screen()->grabWindow(window->winId()).save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
