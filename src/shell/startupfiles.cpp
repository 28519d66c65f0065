/*
 * Turns the text of the start-up defaults file and of a version file into values, splitting both
 * with SplitCrLfLines. Reading the files and reporting errors is left to the callers. IsDataDate
 * and LastUpdateText check and format the date that DataDateFromVersionFile returns unchecked.
 */
#include "shell/startupfiles.h"

#include "common/files.h"

#include <QDir>

namespace shell {

QStringList SplitCrLfLines(const QString& text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"), Qt::KeepEmptyParts);
    // Example: "a\r\nb\r\n" splits into "a", "b" and "". The empty last piece is dropped, giving
    // two lines. Empty text splits into one empty piece and so gives no lines.
    if (text.isEmpty() || text.endsWith(QStringLiteral("\r\n")))
        lines.removeLast();
    return lines;
}

QString CompanyFromLine(const QString& line)
{
    for (QChar c : line) {
        // Only the space character counts as blank; a line holding a tab is kept as it is.
        if (c != QLatin1Char(' '))
            return line;
    }
    return QStringLiteral("-");
}

QString SettingsFolderFromLine(const QString& line)
{
    // Written on one machine and read on another, a line may name its folder with the Windows
    // separator; a folder name never holds one on this platform.
    QString folder = line;
    // Example: "D:\Data\" becomes "D:/Data/" here, "D:/Data" after cleanPath, and then gets its
    // separator back.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Doubled separators (a line that already ends in one, "C://Data") count as one.
    return common::WithTrailingSeparator(QDir::cleanPath(folder));
}

common::Result<StartupDefaults> ParseDefaultsFile(const QString& text)
{
    using R = common::Result<StartupDefaults>;
    const QStringList lines = SplitCrLfLines(text);
    // This count is checked first so the at(2) below cannot run past the list.
    if (lines.size() < 3)
        return R::fail(common::makeError(
            kMissingLineError,
            QStringLiteral(
                "Berkas \"%1\" di folder program harus berisi tiga baris yang dipisahkan dengan CR LF: "
                "nama pengguna, nama perusahaan dan folder pengaturan. Berkas ini berisi %2 baris.")
                .arg(QLatin1String(kDefaultsFileName))
                .arg(lines.size())));
    // Only an exactly empty line fails; a line of blanks passes as a folder. The user name is
    // never checked.
    if (lines.at(2).isEmpty())
        return R::fail(common::makeError(
            kMissingLineError, QStringLiteral("Baris ketiga berkas \"%1\" (folder pengaturan) kosong.")
                                   .arg(QLatin1String(kDefaultsFileName))));
    StartupDefaults d;
    d.userName = lines.at(0);
    d.companyName = CompanyFromLine(lines.at(1));
    d.settingsFolder = SettingsFolderFromLine(lines.at(2));
    return R::of(d);
}

StartupDefaults BuiltInDefaults(const QString& documentsFolder)
{
    StartupDefaults d;
    d.userName = QStringLiteral("User");
    d.companyName = QStringLiteral("-");
    // An empty documents folder puts the product folder under "/".
    d.settingsFolder = common::WithTrailingSeparator(common::JoinPath(
        documentsFolder.isEmpty() ? QStringLiteral("/") : documentsFolder, QLatin1String(kProductTitle)));
    return d;
}

common::Result<QString> DataDateFromVersionFile(const QString& text, const QString& fileName)
{
    const QStringList lines = SplitCrLfLines(text);
    if (lines.size() < 2)
        return common::Result<QString>::fail(common::makeError(
            kMissingLineError,
            QStringLiteral("Berkas versi \"%1\" harus berisi sedikitnya dua baris yang dipisahkan "
                           "dengan CR LF; baris kedua adalah tanggal data (yyyymmdd).")
                .arg(fileName)));
    return common::Result<QString>::of(lines.at(1));
}

bool IsDataDate(const QString& text)
{
    if (text.size() != 8)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString LastUpdateText(const QString& d)
{
    // Example: "20150630" gives "Last Update: 30/06/2015". Pieces past the end of a short value
    // come out empty.
    return QStringLiteral("Last Update: ") + d.mid(6, 2) + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') +
           d.mid(0, 4);
}

} // namespace shell
