#pragma once
// UPDHIST: the one table layout of the update server's package list and of the local update
// history (`SaveUpdateHistory`), and reading a package's entry from the list.
//
// The layout has 28 fields: field 2 is NAMAFILE (text of 20, the package's file name and the
// history's key, tag NAMAFILE_TG), field 27 KETERANGAN (memo: the package's notes as RTF) and
// field 28 a whole number; IDHISTORY, SIZE, TGL, REALSIZE and the sixteen family flags sit
// among fields 1 to 26, which the history takes from the list by position.
#include "common/errors.h"
#include "update/families.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace xbase {
class Engine;
class Table;
struct FieldInfo;
} // namespace xbase

namespace update {

class Reporter;

inline constexpr int kHistoryFieldCount = 28;
inline constexpr int kPackageNameWidth = 20;

// The layout the sample database and the package writer give UPDHIST (the names and places of
// the fields nothing reads are this program's own).
std::vector<xbase::FieldInfo> UpdateHistoryLayout();

// One package of the list.
struct ListedPackage
{
    std::uint32_t record = 0; // its record in the list table
    QString name;             // NAMAFILE without trailing blanks: the archive's and the folder's name
    QDate date;               // TGL
    QString size;             // SIZE as shown, trailing blanks removed
    std::int64_t realSize = 0;  // REALSIZE: the archive's length in bytes
    std::vector<const Family*> families; // the families whose flag is "T", in the order of testing

    bool brings(const char* flag) const;
};

// The package of the list's current record. Fails when a named field is missing.
common::Result<ListedPackage> ReadListedPackage(xbase::Table& list);

// The packages of the list dated after `lastUpdateDate` (eight digits CCYYMMDD), oldest first, as
// the update run lists them ("DTOS(TGL)>'<date>'" sorted by "ASCEND(TGL)"; one date in record
// order). Fails on a date that is not eight digits or a list without the fields.
common::Result<std::vector<ListedPackage>> ListNewerPackages(xbase::Engine& engine, xbase::Table& list,
                                                              const QString& lastUpdateDate);

// Records every package of `packages` (entries of the open list table `list`) in the history table
// `historyPath` (path without extension), in their order: a package whose NAMAFILE the history
// has (tag NAMAFILE_TG) overwrites that record, any other is appended. Fields 1 to 26 and 28 come
// from the list by position (numbers kept whole); field 27 takes the package's "Readme.rtf" from
// `workFolder`/<name>/ when there is one, else keeps the notes it had (none on a new record).
// Reports "Menyimpan Riwayat Online Update ke dalam database ..." and one progress step per
// package. Fails, with a message, when the history cannot be opened, lacks NAMAFILE_TG, does not
// have the list's layout, or a record cannot be written (the history may then hold part of the
// packages: callers write into a copy).
common::ErrorInfo SaveUpdateHistory(xbase::Engine& engine, xbase::Table& list,
                                     const std::vector<ListedPackage>& packages, const QString& historyPath,
                                     const QString& workFolder, Reporter& reporter);

// The file names that a package name from the server must not be: anything but a plain file name
// (no folder part, "..", drive letter, control character), or a name the run's own work files use
// in the work folder (the package list, the staging table). Empty when `name` is fine, else why not.
QString PackageNameProblem(const QString& name);

} // namespace update
