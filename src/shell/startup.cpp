#include "shell/startup.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "markup/imagestore.h"
#include "shell/appsettings.h"
#include "shell/focusreturn.h"
#include "shell/frmmain.h"
#include "shell/messageboxes.h"
#include "shell/startupfiles.h"
#include "shell/startuptrace.h"
#include "shell/themes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

namespace shell {

using namespace common;

StartupState PrepareStartupState(const StartupEnvironment& env)
{
    StartupState out;
    ModDefinition& state = md();
    const QString program = ProgramFolder();

    // 1. The picture the notice panels show as image 12; a missing one is ignored.
    markup::ImageStore::shared().addFile(12, JoinPath(program, QStringLiteral("Face/light.png")));
    // 2.
    state.productTitle = QLatin1String(kProductTitle);
    // 3.
    state.codeEngine = code4initVB();
    if (!state.codeEngine) {
        out.stop = StartupStop::EngineStart;
        return out;
    }
    // 4. The defaults.
    const QString defaultsFile = JoinPath(program, QLatin1String(kDefaultsFileName));
    StartupDefaults defaults;
    if (FileExists(defaultsFile)) {
        const auto text = ReadTextFile(defaultsFile);
        const auto parsed =
            text.ok() ? ParseDefaultsFile(text.value) : Result<StartupDefaults>::fail(text.error);
        if (!parsed.ok()) {
            out.stop = StartupStop::Error;
            out.error = parsed.error;
            return out;
        }
        defaults = parsed.value;
    } else {
        defaults = BuiltInDefaults(env.documentsFolder ? *env.documentsFolder : MyDocumentsPath());
    }
    state.userName = defaults.userName;
    state.companyName = defaults.companyName;
    state.settingsFolder = defaults.settingsFolder;
    // 5. The edition and the date of the installed data.
    state.editionLabel = QLatin1String(kEditionLabel);
    state.lastUpdateDate = QLatin1String(kShippedDataDate);
    const QString versionFile = JoinPath(state.settingsFolder, QStringLiteral("Table/Update/updver.txt"));
    if (FileExists(versionFile)) {
        const auto text = ReadTextFile(versionFile);
        const auto date =
            text.ok() ? DataDateFromVersionFile(text.value, versionFile) : Result<QString>::fail(text.error);
        if (!date.ok()) {
            out.stop = StartupStop::Error;
            out.error = date.error;
            return out;
        }
        state.lastUpdateDate = date.value;
    }
    return out;
}

QString DefaultHomePictureFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() ? QString() : JoinPath(cache, QStringLiteral("home"));
}

std::unique_ptr<FrmMain> StartApplication(const StartupEnvironment& env, StartupStop* stop)
{
    auto stopWith = [stop](StartupStop s) {
        if (stop)
            *stop = s;
        EndEngine(md());
        return std::unique_ptr<FrmMain>();
    };
    if (stop)
        *stop = StartupStop::None;
    // Feature windows hide the main window while they are open; the program ends with the main
    // window, not with the last visible one (nor with a message box closed before it shows).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    StartupTrace::instance().start();
    InstallMessageBoxes();
    InstallFocusReturn();

    const StartupState prepared = PrepareStartupState(env);
    MarkStartupStep(QStringLiteral("engine and defaults"));
    if (prepared.stop == StartupStop::EngineStart) {
        ShowMessage(QStringLiteral("code4init() failed"), QStringLiteral("Error"), MessageIcon::Critical);
        return stopWith(StartupStop::EngineStart);
    }
    if (prepared.stop == StartupStop::Error) {
        ReportError(prepared.error);
        return stopWith(StartupStop::Error);
    }

    // The built-in look, until the saved theme replaces it.
    ApplyTheme(0);
    md().themeNumber = QStringLiteral("0");
    MarkStartupStep(QStringLiteral("built-in theme"));

    AppSettings settings = AppSettings::load(ProgramFolder());
    if (env.updateCheckDelayMs >= 0)
        settings.updateCheckDelayMs = env.updateCheckDelayMs;
    MarkStartupStep(QStringLiteral("program settings"));
    auto window = std::make_unique<FrmMain>(settings, env.keys);
    window->setHomePictureFolder(env.homePictureFolder ? *env.homePictureFolder : DefaultHomePictureFolder());
    MarkStartupStep(QStringLiteral("main window made"));
    if (window->load() == FrmMain::LoadResult::Closed)
        return stopWith(StartupStop::MainWindow);
    if (env.showMaximized) {
        // The size a window manager restores to, and the whole size where none maximises.
        if (const QScreen* screen = window->screen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
    } else
        window->show();
    MarkStartupStep(QStringLiteral("main window shown"));
    return window;
}

int RunUntilMainWindowCloses(FrmMain& window)
{
    // Queued: the quit comes once the close has returned, and lands in the loop below even when
    // the window closed before it ran.
    QObject::connect(&window, &FrmMain::closed, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (window.hasClosed())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    return QCoreApplication::exec();
}

} // namespace shell
