#pragma once
// A throw-away program folder, documents folder, settings folder and database folder for the
// shell's tests, with the settings tables made by code. Resets the program-wide state, the
// theme, the feature registry's test entries and the main window's seams when it goes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>

class QWidget;
namespace shell {
class FrmMain;
struct StartupEnvironment;
}

#include "common/dbsource.h"
#include "common/secretbox.h"

class ShellTestEnv
{
public:
    enum class ProgramFolder
    {
        Temporary, // an empty folder of the test's own (start-up files are written into it)
        Real       // the build's program folder, with the home page and the icons
    };

    explicit ShellTestEnv(ProgramFolder program = ProgramFolder::Temporary);
    ~ShellTestEnv();
    ShellTestEnv(const ShellTestEnv&) = delete;
    ShellTestEnv& operator=(const ShellTestEnv&) = delete;

    QString program;   // the program folder in use
    QString documents; // the documents folder handed to start-up
    QString settings;  // documents/"Vestara 6.0"/ (with its separator)
    QString database;  // settings/"Table"/ (with its separator)
    QString pictures;  // where the home page's picture is kept
    common::SecretKeyStore keys;

    QString path(const QString& relative) const; // inside the temporary folder
    // The build's program folder (VESTARA_BIN under ctest, else the test executable's folder).
    static QString realProgramFolder();
    // Writes bytes (made from text one byte per character, the ANSI way) into a file, creating folders.
    static void write(const QString& file, const QString& text);

    // Saves a window's picture under $VESTARA_SCREENSHOTS: on a real X server (QT_QPA_PLATFORM=xcb
    // under Xvfb) as the screen shows it, web page included; offscreen as the widget paints itself,
    // checking in every run that it drew (testsupport::screenshot).
    static void screenshotWindow(QWidget* window, const QString& name);
    // Every top-level window still shown, by object name (class name where it has none).
    static QStringList shownWindows();
    // The program's run as `main` runs it (shell::RunUntilMainWindowCloses), `act` once the loop
    // runs; its exit code, with the windows deleted that the run left for deletion. A close that is
    // lost leaves the program running: after twice the shared wait `lost` says so and the run ends
    // with 1, rather than the test waiting for ever.
    static int runProgram(shell::FrmMain& main, const std::function<void()>& act, bool& lost);

    // DBSOURCE (with this record, or empty when none), SETTING (empty, with its tag) and a
    // DFRULE.DBF in the database folder.
    void makeSettingsTables(std::optional<common::DbSourceRecord> record);
    // The record DBSOURCE gets by default: the database folder, nothing else.
    common::DbSourceRecord defaultRecord() const;

    // Starts md().codeEngine and sets md().settingsFolder and md().productTitle.
    void startEngine();

    // What start-up is handed here: these documents folder and keys, a window that is not
    // maximised, and no update check during a test.
    shell::StartupEnvironment startupEnvironment() const;

private:
    QTemporaryDir m_dir;
};

// A text as gtest prints it in the shell tests' messages.
inline std::string s(const QString& t)
{
    return t.toStdString();
}
