// vestara-bench-startup: runs the program's start-up against a settings folder and reports the
// milliseconds until the home page is on screen (its picture from the last run, or the live page
// drawn), until the live page has loaded, and the time of each start-up step. Target: the home
// page on screen in under one second.
//
//   vestara-bench-startup                       # a small settings folder made for the run
//   vestara-bench-startup --settings DIR        # a settings folder written by vestara-sampledb
//   vestara-bench-startup --runs 5              # the first run is the cold one
//   vestara-bench-startup --no-picture          # as the very first start: no picture of the page
//
// The picture is kept in the benchmark's own cache folder between runs and invocations, as the
// program keeps it between its runs: the second invocation's cold run is a usual start-up.
//
// Offscreen unless QT_QPA_PLATFORM says otherwise.
#include "common/dbsource.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "shell/frmmain.h"
#include "shell/startup.h"
#include "shell/startuptrace.h"
#include "shell/themes.h"
#include "web/homepageview.h"
#include "web/prepare.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

bool makeSettings(const QString& settings)
{
    QDir().mkpath(common::JoinPath(settings, QStringLiteral("Table")));
    common::EngineHandle engine = common::code4initVB();
    common::TableHandle t = common::CreateDbSourceTable(engine, settings);
    bool ok = t != nullptr;
    if (t)
        common::d4close(t);
    common::DbSourceRecord record;
    record.path = common::WithTrailingSeparator(common::JoinPath(settings, QStringLiteral("Table")));
    ok = ok && !common::WriteDbSource(engine, settings, record).failed();
    ok = ok && !shell::CreateSettingTable(engine, settings).failed();
    common::code4initUndo(engine);
    return ok;
}

struct Times
{
    qint64 onScreen = -1;
    qint64 loaded = -1;
    bool picture = false; // the picture stood in
    bool saved = false;   // a new picture was taken
};

Times runOnce(const QString& documents, const common::SecretKeyStore& keys, const QString& pictures)
{
    Times times;
    QElapsedTimer clock;
    clock.start();
    shell::StartupEnvironment env;
    env.documentsFolder = documents;
    env.keys = keys;
    env.updateCheckDelayMs = 600000;
    env.homePictureFolder = pictures;
    std::unique_ptr<shell::FrmMain> window = shell::StartApplication(env);
    if (!window)
        return times;
    // With a picture to show, the web view is made only after the picture's paint.
    times.picture = !window->homePageMade();
    // Without a picture to show, the run also waits for the new one to be saved for the next.
    const bool waitForSave = !times.picture && !pictures.isEmpty();
    QEventLoop loop;
    auto done = [&] {
        if (times.loaded >= 0 && times.onScreen >= 0 && (!waitForSave || times.saved))
            loop.quit();
    };
    QObject::connect(window.get(), &shell::FrmMain::homePageLoaded, &loop, [&] {
        if (times.loaded < 0) {
            times.loaded = clock.elapsed();
            shell::MarkStartupStep(QStringLiteral("live page loaded"));
        }
        done();
    });
    QObject::connect(window.get(), &shell::FrmMain::homePageOnScreen, &loop, [&] {
        times.onScreen = clock.elapsed();
        done();
    });
    QObject::connect(window.get(), &shell::FrmMain::homePictureSaved, &loop, [&] {
        times.saved = true;
        done();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    window->close();
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer process;
    process.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.webenginecontext=false");
    web::prepareBeforeApplication();
    QApplication app(argc, argv);
    const qint64 applicationMs = process.elapsed();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the start-up up to the home page."));
    parser.addHelpOption();
    const QCommandLineOption settingsOpt(
        QStringLiteral("settings"), QStringLiteral("A settings folder to start on."), QStringLiteral("DIR"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"),
                                     QStringLiteral("Number of start-ups (default 3)."), QStringLiteral("N"),
                                     QStringLiteral("3"));
    const QCommandLineOption noPictureOpt(QStringLiteral("no-picture"),
                                          QStringLiteral("Start as the very first time: no picture of the home page."));
    parser.addOptions({settingsOpt, runsOpt, noPictureOpt});
    parser.process(app);

    QTemporaryDir temp;
    const QString documents = temp.filePath(QStringLiteral("Documents"));
    const QString settings = common::JoinPath(documents, QStringLiteral("Vestara 6.0"));
    QDir().mkpath(documents);
    if (parser.isSet(settingsOpt)) {
        // The start-up finds its settings in the documents folder; point that at the given one.
        if (!QFile::link(QDir(parser.value(settingsOpt)).absolutePath(), settings)) {
            std::fprintf(stderr, "cannot use %s\n", qPrintable(parser.value(settingsOpt)));
            return 2;
        }
    } else if (!makeSettings(settings)) {
        std::fprintf(stderr, "cannot make a settings folder in %s\n", qPrintable(settings));
        return 2;
    }
    const common::SecretKeyStore keys(temp.filePath(QStringLiteral("secret.key")));
    common::MessageCapture capture; // a failing start-up is reported below, not in a box

    std::printf("QApplication ready: %lld ms after main()\n", static_cast<long long>(applicationMs));
    const QString pictures = parser.isSet(noPictureOpt) ? QString() : shell::DefaultHomePictureFolder();
    const int runs = qMax(1, parser.value(runsOpt).toInt());
    for (int i = 0; i < runs; ++i) {
        common::resetModDefinition();
        const Times t = runOnce(documents, keys, pictures);
        if (t.loaded < 0 || t.onScreen < 0) {
            std::printf("run %d: the start-up did not reach the home page (%s)\n", i + 1,
                        capture.count() ? qPrintable(capture.last().text) : "no message");
            return 1;
        }
        std::printf("run %d%s: home page on screen %lld ms (%s), live page loaded %lld ms after StartApplication\n",
                    i + 1, i == 0 ? " (cold)" : "", static_cast<long long>(t.onScreen),
                    t.picture ? "its picture" : "the live page", static_cast<long long>(t.loaded));
        qint64 previous = 0;
        for (const shell::StartupStep& step : shell::StartupTrace::instance().steps()) {
            std::printf("    %-24s %5lld ms (+%lld)\n", qPrintable(step.name), static_cast<long long>(step.atMs),
                        static_cast<long long>(step.atMs - previous));
            previous = step.atMs;
        }
    }
    std::printf("process: %lld ms in all\n", static_cast<long long>(process.elapsed()));
    return 0;
}
