#pragma once
// `StartApplication`, the first routine of the program: the notice panels' image 12, the product
// title, the table engine, the user, company and settings folder from "nfoDefault.vrx", the data
// edition and the date of the installed data; then the main window is loaded and shown. On any
// failure the reason is shown and no window is: the program ends.
#include "common/errors.h"
#include "common/secretbox.h"

#include <QString>
#include <memory>
#include <optional>

namespace shell {

class FrmMain;

struct StartupEnvironment
{
    // The user's documents folder; unset: the platform's.
    std::optional<QString> documentsFolder;
    // Where the proxy password's key lives; default: the user's configuration folder.
    common::SecretKeyStore keys = common::SecretKeyStore();
    bool showMaximized = true;
    // Overrides the settings file's delay of the update check (tests); negative keeps it.
    int updateCheckDelayMs = -1;
    // Where the home page's picture is kept between runs; unset: the platform's cache folder;
    // empty: no picture.
    std::optional<QString> homePictureFolder;
};

enum class StartupStop
{
    None,
    EngineStart, // "code4init() failed" was shown
    Error,       // an error of the defaults or version file was reported
    MainWindow   // the main window closed itself while loading (DBSOURCE)
};

// Steps 1 to 5: fills the program-wide state. The engine failure is returned as StartupStop
// EngineStart (nothing shown); other errors are returned in `error` (nothing shown). The engine
// stays started after an error; the caller ends it.
struct StartupState
{
    StartupStop stop = StartupStop::None;
    common::ErrorInfo error;
};
StartupState PrepareStartupState(const StartupEnvironment& env);

// The platform's cache folder for the home page's picture.
QString DefaultHomePictureFolder();

// The whole start-up, with its messages. Returns the shown main window, or null when the program
// must end (the engine has been ended then).
std::unique_ptr<FrmMain> StartApplication(const StartupEnvironment& env = StartupEnvironment(),
                                          StartupStop* stop = nullptr);

// The program's run once StartApplication has shown the main window: the event loop until the
// main window has closed. The program ends with the main window, not with the last visible window
// (a feature window hides the main window while it is open). The application's quit that ends the
// loop closes every window still open; the main window's close path leaves none. Returns the
// loop's exit code.
int RunUntilMainWindowCloses(FrmMain& window);

} // namespace shell
