#include "calculators/formfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>

namespace calculators {

namespace {

// The entry of `folder` named `name`: the exact name when it exists, otherwise the first entry
// equal to it without regard to case; empty when there is none.
QString findEntry(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

bool inside(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// Kinds of file the desktop runs, installs or follows rather than shows; a kind derived from one
// of them (a shell script is an executable, a C shell script a shell script) is one as well.
bool isRunnableType(const QMimeType& type)
{
    static const char* const kRunnable[] = {
        "application/x-executable",
        "application/x-sharedlib",
        "application/x-pie-executable",
        "application/x-shellscript",
        "application/x-desktop",
        "application/x-ms-dos-executable",
        "application/x-ms-ne-executable",
        "application/x-msdownload",
        "application/vnd.microsoft.portable-executable",
        "application/x-msi",
        "application/x-ms-shortcut",
        "application/x-mswinurl",
        "application/x-java-archive",
        "application/x-java",
        "application/x-java-jnlp-file",
        "application/vnd.appimage",
        "application/x-bat",
        "text/vbscript",
        "text/x-ms-regedit",
        "application/vnd.debian.binary-package",
        "application/x-rpm",
        "application/vnd.flatpak",
        "application/vnd.flatpak.ref",
        "application/vnd.snap",
    };
    if (!type.isValid())
        return false;
    for (const char* name : kRunnable)
        if (type.inherits(QLatin1String(name)))
            return true;
    return false;
}

// Names that Windows runs or follows whatever they hold, some of which this desktop's type
// database does not know.
bool hasWindowsRunnableName(const QFileInfo& info)
{
    static const QSet<QString> kSuffixes = {
        QStringLiteral("exe"), QStringLiteral("com"),         QStringLiteral("bat"),
        QStringLiteral("cmd"), QStringLiteral("scr"),         QStringLiteral("pif"),
        QStringLiteral("cpl"), QStringLiteral("dll"),         QStringLiteral("msi"),
        QStringLiteral("msp"), QStringLiteral("msc"),         QStringLiteral("hta"),
        QStringLiteral("js"),  QStringLiteral("jse"),         QStringLiteral("vbs"),
        QStringLiteral("vbe"), QStringLiteral("wsf"),         QStringLiteral("wsh"),
        QStringLiteral("ps1"), QStringLiteral("lnk"),         QStringLiteral("url"),
        QStringLiteral("scf"), QStringLiteral("application"), QStringLiteral("appref-ms"),
        QStringLiteral("reg"), QStringLiteral("jar"),
    };
    return kSuffixes.contains(info.suffix().toLower());
}

// Contents that are a program whatever the file is called: a script with its interpreter line,
// a Linux, Windows or Mac program, a Java class, a desktop entry, a Windows shortcut.
bool hasProgramContents(const QByteArray& head)
{
    static const char* const kMagic[] = {"#!",
                                         "\177ELF",
                                         "MZ",
                                         "\xca\xfe\xba\xbe",
                                         "\xfe\xed\xfa\xce",
                                         "\xfe\xed\xfa\xcf",
                                         "\xce\xfa\xed\xfe",
                                         "\xcf\xfa\xed\xfe"};
    for (const char* magic : kMagic)
        if (head.startsWith(magic))
            return true;
    if (head.startsWith(QByteArray("L\0\0\0\x01\x14\x02\0", 8)))
        return true;
    // A desktop entry may open with blank and comment lines.
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.isEmpty() || t.startsWith('#'))
            continue;
        return t.startsWith("[Desktop Entry]");
    }
    return false;
}

// The contents are a document format of its own (a PDF, an office file, a picture), not text and
// not unknown bytes: nothing a shell or a loader could run even with the executable bit set.
bool isBinaryDocument(const QMimeType& contents)
{
    return contents.isValid() && !contents.isDefault() && !contents.inherits(QStringLiteral("text/plain")) &&
           !isRunnableType(contents);
}

} // namespace

QString FormFolder(const QString& databaseFolder)
{
    if (databaseFolder.isEmpty())
        return {};
    const QString folder = findEntry(databaseFolder, QStringLiteral("Formulir"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return folder;
}

QString ResolveFormDocument(const QString& databaseFolder, const QString& address)
{
    const QString folder = FormFolder(databaseFolder);
    if (folder.isEmpty())
        return {};
    QString relative = address.trimmed();
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')))
        return {};
    static const QRegularExpression kDrive(QStringLiteral("^[A-Za-z]:"));
    if (kDrive.match(relative).hasMatch())
        return {};
    for (const QChar c : relative)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};

    QString current = folder;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return {};
        current = findEntry(current, part);
        if (current.isEmpty())
            return {};
    }
    // Links are followed to where they really lead, which must still be inside the folder.
    const QFileInfo target(current);
    const QString real = target.canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isFile() || !inside(real, QFileInfo(folder).canonicalFilePath()))
        return {};
    return IsOpenableDocument(real) ? real : QString();
}

bool IsOpenableDocument(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || hasWindowsRunnableName(info))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4096);
    if (hasProgramContents(head))
        return false;
    const QMimeDatabase types;
    for (const QMimeType& byName : types.mimeTypesForFileName(info.fileName()))
        if (isRunnableType(byName))
            return false;
    const QMimeType byContents = types.mimeTypeForData(head);
    if (isRunnableType(byContents))
        return false;
    // An executable bit: a file manager may run it, so only a document format of its own passes
    // (templates on a Windows disk or share often carry the bit on every file).
    const QFileDevice::Permissions runnable =
        QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if ((info.permissions() & runnable) && !isBinaryDocument(byContents))
        return false;
    return true;
}

} // namespace calculators
