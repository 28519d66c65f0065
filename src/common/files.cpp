/*
 * Provides path, file and launch helpers for the rest of the program. Paths that do not exist as
 * written are matched part by part without regard to case: ResolvePath walks the parts through
 * FindInFolder, and FileExists, ReadTextFile and WriteTextFile all go through it. Text files are
 * read and written in Windows-1252, and failures come back as numbered ErrorInfo values built by
 * openError. A single process-wide Seams value holds test overrides; ProgramFolder, ShellOpen,
 * startProgram and desktopOpener consult it first, and an empty member means the real behaviour.
 */
#include "common/files.h"

#include "common/messages.h"
#include "xbase/codepage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace common {

namespace {

// Test overrides shared by the whole process through seams(); every member starts empty, which
// selects the real behaviour.
struct Seams
{
    QString programFolder;
    std::function<bool(const QString&)> startProgram;
    std::function<bool(const QString&)> openFile;
    QString desktopOpener;
};

Seams& seams()
{
    static Seams s;
    return s;
}

// The most helpful number and text for a file that could not be opened.
ErrorInfo openError(const QString& path, const QFile& file, bool forWriting)
{
    // The checks run from the most specific cause to the most general; FileNotFound is given only
    // for reads, because a write creates a missing file.
    if (path.trimmed().isEmpty())
        return makeError(err::BadFileName, QStringLiteral("Bad file name: the file name is empty"));
    const QFileInfo info(path);
    if (info.isDir())
        return makeError(err::PathFileAccess,
                         QStringLiteral("Path/File access error: %1 is a folder").arg(path));
    if (!info.absoluteDir().exists())
        return makeError(err::PathNotFound, QStringLiteral("Path not found: %1").arg(info.absolutePath()));
    if (!forWriting && !info.exists())
        return makeError(err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    if (file.error() == QFileDevice::PermissionsError)
        return makeError(err::PermissionDenied, QStringLiteral("Permission denied: %1").arg(path));
    return makeError(err::PathFileAccess,
                     QStringLiteral("Path/File access error: %1 (%2)").arg(path, file.errorString()));
}

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString FindInFolder(const QString& folder, const QString& name)
{
    // An exact match returns `name` unchanged; otherwise the first case-insensitive entry in
    // listing order is returned. An empty folder means the current directory. Hidden and system
    // entries are searched too.
    if (name.isEmpty())
        return {};
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

QString ResolvePath(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (QFileInfo::exists(path))
        return path;
    // Walk the parts from the root, fixing the case of each part that does not exist as written.
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        QString next;
        // "." and ".." are kept as written, since no folder lists them as entries.
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            next = part;
        } else {
            next = FindInFolder(current, part);
            if (next.isEmpty())
                return {};
        }
        if (current.isEmpty())
            current = next;
        else if (current.endsWith(QLatin1Char('/')))
            current += next;
        else
            current += QLatin1Char('/') + next;
    }
    // The final existence check catches cases such as a ".." that leads somewhere that does not
    // exist.
    return QFileInfo::exists(current) ? current : QString();
}

bool FileExists(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QString real = ResolvePath(path);
    return !real.isEmpty() && QFileInfo(real).isFile();
}

Result<QString> ReadTextFile(const QString& path)
{
    const QString real = ResolvePath(path);
    // When resolution finds nothing, the name as written is opened, so the error describes the
    // caller's own path.
    QFile file(real.isEmpty() ? path : real);
    if (path.trimmed().isEmpty() || QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadOnly))
        return Result<QString>::fail(openError(path, file, false));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ErrorInfo e = makeError(err::DeviceIo,
                                QStringLiteral("Device I/O error: %1 (%2)").arg(path, file.errorString()));
        file.close();
        return Result<QString>::fail(e);
    }
    file.close();
    return Result<QString>::of(xbase::Codec::windows1252()->decode(bytes));
}

ErrorInfo WriteTextFile(const QString& text, const QString& path, bool append)
{
    bool lossless = true;
    // The text is encoded before the file is touched, so refused text leaves an existing file
    // unchanged.
    const QByteArray bytes = xbase::Codec::windows1252()->encode(text, &lossless);
    if (!lossless)
        return makeError(
            err::InvalidValue,
            QStringLiteral("The text holds characters that the ANSI code page cannot store: %1").arg(path));
    const QString real = ResolvePath(path);
    // An unresolved path is used as written, so a new file is created with the caller's spelling.
    QFile file(real.isEmpty() ? path : real);
    const QIODevice::OpenMode mode =
        append ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (path.trimmed().isEmpty() || QFileInfo(file.fileName()).isDir() || !file.open(mode))
        return openError(path, file, true);
    const qint64 written = file.write(bytes);
    const bool flushed = file.flush();
    // A short write or a failed flush counts as failure; a resource error is reported as DiskFull
    // and anything else as DeviceIo, with the error text read before the close.
    if (written != bytes.size() || !flushed) {
        const bool full = file.error() == QFileDevice::ResourceError;
        const QString why = file.errorString();
        file.close();
        return full ? makeError(err::DiskFull, QStringLiteral("Disk full: %1").arg(path))
                    : makeError(err::DeviceIo, QStringLiteral("Device I/O error: %1 (%2)").arg(path, why));
    }
    file.close();
    return {};
}

QString MyDocumentsPath()
{
    QString p = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The size check keeps a root "/" intact while stripping any other trailing separators.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString UserFilesFolder()
{
    // Returns the first candidate that exists as a folder; an empty documents path is skipped.
    for (const QString& folder : {MyDocumentsPath(), QDir::homePath()}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return ProgramFolder();
}

QString ProgramFolder()
{
    if (!seams().programFolder.isEmpty())
        return seams().programFolder;
    QString dir;
    // Without an application object, the folder is taken from the /proc/self/exe link, which
    // exists on Linux.
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

void OverrideProgramFolder(const QString& folder)
{
    seams().programFolder = folder;
}

QString WithTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    QString f = folder;
    // Example: "a///" becomes "a/" and "/" stays "/"; only an empty text comes back without a
    // separator.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
}

QString JoinPath(const QString& first, const QString& second)
{
    if (first.isEmpty())
        return second;
    QString tail = second;
    // All leading separators are stripped from the second part: JoinPath("a", "//b") gives "a/b".
    // An empty first part returns the second unchanged, leading separators included.
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    return WithTrailingSeparator(first) + tail;
}

void OverrideLaunchers(std::function<bool(const QString&)> startProgram,
                       std::function<bool(const QString&)> openFile)
{
    seams().startProgram = std::move(startProgram);
    seams().openFile = std::move(openFile);
}

void OverrideDesktopOpener(const QString& program)
{
    seams().desktopOpener = program;
}

namespace {
// The test override wins; an empty result sends ShellOpen to QDesktopServices instead of a
// separate process.
QString desktopOpener()
{
    if (!seams().desktopOpener.isEmpty())
        return seams().desktopOpener;
#if defined(Q_OS_MACOS)
    return QStringLiteral("open");
#elif defined(Q_OS_UNIX)
    return QStringLiteral("xdg-open");
#else
    return {};
#endif
}
} // namespace

void ShellOpen(const QString& path, std::function<void()> failed)
{
    auto fail = [failed = std::move(failed)] {
        if (failed)
            failed();
    };
    // The test hook replaces the whole launch, and its return value alone decides whether `failed`
    // runs.
    if (seams().openFile) {
        if (!seams().openFile(path))
            fail();
        return;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString opener = desktopOpener();
    if (opener.isEmpty()) {
        // Where the desktop answers at once (the shell's association), its answer is the result.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)))
            fail();
        return;
    }
    // The opener's exit code says whether a program took the file; it may also keep running until
    // that program ends (a generic desktop), so it is waited for on the event loop, never here.
    // The process has no parent: a program still open when Vestara ends stays open.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({absolute});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Both handlers can fire for one process; the shared flag makes `failed` run at most once and
    // deleteLater happen once. errorOccurred reacts only to FailedToStart, and every other outcome
    // is judged by finished.
    auto done = std::make_shared<bool>(false);
    // The process itself is the connection context, so both connections end when it is deleted.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, done, fail](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart || *done)
            return;
        *done = true;
        fail();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, done, fail](int exitCode, QProcess::ExitStatus status) {
                         if (*done)
                             return;
                         *done = true;
                         // A crash or a non-zero exit code both count as "could not open".
                         if (status != QProcess::NormalExit || exitCode != 0)
                             fail();
                         process->deleteLater();
                     });
    process->start();
}

namespace {
bool startProgram(const QString& path)
{
    if (seams().startProgram)
        return seams().startProgram(path);
    // The program gets no arguments. OpenHelp ignores the returned success flag.
    return QProcess::startDetached(path, {});
}
} // namespace

void OpenHelp()
{
    const QString folder = ProgramFolder();
    const QString exeName = FindInFolder(folder, QStringLiteral("VRHelp.exe"));
    const QString nativeName = FindInFolder(folder, QStringLiteral("VRHelp"));
    const QString exe = exeName.isEmpty() ? QString() : JoinPath(folder, exeName);
    const QString native = nativeName.isEmpty() ? QString() : JoinPath(folder, nativeName);

    // An executable "VRHelp" is preferred. A "VRHelp.exe" that exists but is not executable goes
    // to the desktop opener with no failure callback. Only when neither file exists is the warning
    // shown.
    if (!native.isEmpty() && isExecutableFile(native)) {
        startProgram(native);
        return;
    }
    if (!exe.isEmpty() && QFileInfo(exe).isFile()) {
        if (isExecutableFile(exe))
            startProgram(exe);
        else
            ShellOpen(exe);
        return;
    }
    ShowMessage(QStringLiteral("Help file doesn't exist"), QStringLiteral("Missing Help File"),
                MessageIcon::Warning);
}

} // namespace common
