#pragma once
// The two small text files start-up reads, as plain functions over their text: the start-up
// defaults file "nfoDefault.vrx" of the program folder (user, company, settings folder) and a
// version file "updver.txt" (line 2 is the date of the installed data, yyyymmdd).
//
// Both are ANSI text with lines separated by CR LF. A line end after the last line does not
// start another line, so "a\r\nb\r\n" holds two lines.
#include "common/errors.h"

#include <QString>
#include <QStringList>

namespace shell {

inline constexpr char kProductTitle[] = "Vestara 6.0";
inline constexpr char kEditionLabel[] = "Juli 2015";
// The date of the data shipped with this edition.
inline constexpr char kShippedDataDate[] = "20150630";
inline constexpr char kDefaultsFileName[] = "nfoDefault.vrx";

// Error number of a file that holds fewer lines than it must (the classic "subscript out of range").
inline constexpr int kMissingLineError = 9;

struct StartupDefaults
{
    QString userName;
    QString companyName;
    QString settingsFolder; // ends with "/"
};

// The lines of a CR LF text: split at every CR LF (a lone LF or CR stays inside its line); a final
// CR LF ends the last line instead of starting an empty one.
QStringList SplitCrLfLines(const QString& text);

// Line 2 as `companyName`: a line that is empty or holds only blanks becomes "-"; any other text
// is kept as it is, blanks included.
QString CompanyFromLine(const QString& line);

// Line 3 as `settingsFolder`: the line with a separator appended. "\" counts as "/" and doubled
// separators count as one, so a root ("/", or "D:\" written with its separator) stays itself and
// "D:\Data\" gives "D:/Data/". Empty stays empty.
QString SettingsFolderFromLine(const QString& line);

// The defaults of a whole defaults file. Errors (number kMissingLineError): fewer than three lines,
// or an empty third line (no settings folder). Lines after the third are ignored.
common::Result<StartupDefaults> ParseDefaultsFile(const QString& text);

// The defaults without a defaults file: "User", "-", and the folder "Vestara 6.0" inside the
// documents folder (at the root when the documents folder is unknown, i.e. empty).
StartupDefaults BuiltInDefaults(const QString& documentsFolder);

// Line 2 of a version file, unchanged. Error (number kMissingLineError) when there is no line 2.
common::Result<QString> DataDateFromVersionFile(const QString& text, const QString& fileName);

// True when the text is exactly eight digits (a yyyymmdd data date).
bool IsDataDate(const QString& text);

// "Last Update: DD/MM/CCYY" from yyyymmdd; a shorter value gives shorter pieces, the separators stay.
QString LastUpdateText(const QString& lastUpdateDate);

} // namespace shell
