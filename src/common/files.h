#pragma once
// Small file and folder helpers shared by every subsystem.
//
// Paths are joined with "/" (the platform separator). The data names its tables and files
// without regard to case (it is written on systems that ignore case), so lookups that name a
// file inside a folder go through ResolvePath, which matches each missing part without regard to
// case.
#include "common/errors.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace common {

// True when `path` names an existing regular file (after case-insensitive resolution). False for
// folders, empty text, missing folders and invalid names; never shows anything.
bool FileExists(const QString& path);

// The whole file decoded with the ANSI code page (Windows-1252, one character per byte). The
// error (file not found, path not found, permission denied, ...) is handed back with its number.
Result<QString> ReadTextFile(const QString& path);

// Writes `text` in the ANSI code page: appended (created when missing) when `append`, otherwise
// the file is created or emptied first. Text the code page cannot hold is refused, not mangled.
ErrorInfo WriteTextFile(const QString& text, const QString& path, bool append);

// The user's documents folder without a trailing separator; empty when the platform cannot tell.
// The folder is not created.
QString MyDocumentsPath();

// Where a file chooser for the user's own files (exports, backups) starts: the documents folder,
// else the home folder, else the program folder (read-only once installed, so the last resort).
QString UserFilesFolder();

// The folder of the executable ("the program folder"), without a trailing separator.
QString ProgramFolder();
// Tests point the program folder elsewhere; an empty text restores the real one.
void OverrideProgramFolder(const QString& folder);

// `folder` with exactly one trailing "/" (empty stays empty).
QString WithTrailingSeparator(const QString& folder);
// Joins parts with single "/" separators: JoinPath("a/", "b") == "a/b".
QString JoinPath(const QString& first, const QString& second);

// The existing path that `path` names when its parts are compared without regard to case (exact
// matches preferred); empty when nothing matches. Absolute or relative paths alike.
QString ResolvePath(const QString& path);
// The name of the entry of `folder` that equals `name` without regard to case; empty if none.
QString FindInFolder(const QString& folder, const QString& name);

// Starts the help program of the program folder: "VRHelp.exe" found case-insensitively (on
// Linux also an executable "VRHelp"). An executable file is started with no arguments; a
// non-executable "VRHelp.exe" is handed to the desktop's opener (which may know how to run it).
// Without either: the warning "Help file doesn't exist", title "Missing Help File". A help
// program that exists but fails to start is not reported: the user can do nothing about it here.
void OpenHelp();

// Opens a file with the program the desktop associates with it (PDF attachments, tax forms,
// folders). Only for files the feature means to open. The desktop's opener runs apart and answers
// later: `failed` runs once, from the event loop, when there is no opener or it reports that it
// could not open the file (no program for the file's type); it never runs when the file opened.
// A `failed` that outlives its window guards itself (QPointer).
void ShellOpen(const QString& path, std::function<void()> failed = {});

// Tests point the desktop's opener at a program of their own ("xdg-open" on Linux, "open" on
// macOS); empty restores it. The program gets the file's path and answers by its exit code.
void OverrideDesktopOpener(const QString& program);

// Tests replace how programs are started and files opened; an empty function restores the real
// behaviour. `startProgram` gets the executable's path; `openFile` the file's path.
void OverrideLaunchers(std::function<bool(const QString&)> startProgram,
                       std::function<bool(const QString&)> openFile);

} // namespace common
