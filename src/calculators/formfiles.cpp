#include "calculators/formfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>

namespace calc {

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

// Document kinds the templates come in: office documents (macro-enabled ones included, whose
// macros the office suite guards), PDF, RTF, plain tables and text, pictures.
const QSet<QString>& documentExtensions()
{
    static const QSet<QString> kinds = {
        QStringLiteral("pdf"),  QStringLiteral("xps"),  QStringLiteral("rtf"),  QStringLiteral("txt"),
        QStringLiteral("csv"),  QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("docm"),
        QStringLiteral("dot"),  QStringLiteral("dotx"), QStringLiteral("dotm"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("xlsm"), QStringLiteral("xlsb"), QStringLiteral("xlt"),
        QStringLiteral("xltx"), QStringLiteral("xltm"), QStringLiteral("ppt"),  QStringLiteral("pptx"),
        QStringLiteral("pps"),  QStringLiteral("ppsx"), QStringLiteral("odt"),  QStringLiteral("ott"),
        QStringLiteral("ods"),  QStringLiteral("ots"),  QStringLiteral("odp"),  QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("png"),  QStringLiteral("gif"),  QStringLiteral("bmp"),
        QStringLiteral("tif"),  QStringLiteral("tiff"),
    };
    return kinds;
}

// Contents the desktop would run rather than show, whatever the file is called.
bool looksRunnable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = file.read(512);
    if (head.startsWith("#!") || head.startsWith("\x7f" "ELF") || head.startsWith("MZ"))
        return true;
    if (head.trimmed().startsWith("[Desktop Entry]"))
        return true;
    static const char* const kRunnable[] = {
        "application/x-executable",   "application/x-sharedlib",       "application/x-pie-executable",
        "application/x-shellscript",  "application/x-desktop",         "application/x-ms-dos-executable",
        "application/x-msdownload",   "application/x-ms-shortcut",     "application/x-msi",
    };
    const QMimeType type = QMimeDatabase().mimeTypeForData(head);
    for (const char* name : kRunnable)
        if (type.inherits(QLatin1String(name)))
            return true;
    return false;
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
    if (!info.isFile())
        return false;
    if (!documentExtensions().contains(info.suffix().toLower()))
        return false;
    return !looksRunnable(path);
}

} // namespace calc
