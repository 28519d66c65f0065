#pragma once
// Backup and restore of the favourites table. A backup is a table of FAVORITE's own layout (no
// index) at a file the user chose; a restore reads any table that has the nine favourites fields.
//
// Both write a new file first and put it in place only when it is complete: a backup never leaves
// a half-written file under the chosen name, and a restore copies into a new table that replaces
// FAVORITE (its table, index and memo files) only after every row and tag is in it, so a failure
// keeps the old favourites whole. A backup may not overwrite a table of the settings folder or any
// table the program has open (IsLiveTable of common/tablefiles.h), and a restore may not read
// FAVORITE itself.
#include "common/errors.h"
#include "common/state.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace regulations {

// "BFav-" followed by the time as "yyyyMMddhhmmss" (the dialog adds ".dbf").
QString DefaultBackupName(const QDateTime& now);

enum class CopyOutcome
{
    Done,
    Cancelled,      // nothing happened (the caller's own cancel)
    Refused,        // backup over a live table, or a restore from FAVORITE itself
    CreateFailed,   // backup: the new table could not be made
    OpenFailed,     // restore: the chosen file is no table the engine opens (silent)
    FormatMismatch, // restore: a field name is missing ("Format database tidak sama")
    SourceEmpty,    // restore: "Tidak ada data pada database yang dipilih"
    TargetEmpty,    // restore: "Tidak ada data pada database Target"
    NoRoot,         // restore: the chosen table has no root row (NOURUT 1) for the tree to stand on
    AppendFailed,   // a row could not be appended
    Failed          // anything else: `error` says what
};

struct CopyResult
{
    CopyOutcome outcome = CopyOutcome::Done;
    common::ErrorInfo error;
    int copied = 0;
};

// Percent copied so far, after each record (the copy yields to the event loop before each one).
using CopyProgress = std::function<void(int percent)>;

CopyResult BackupFavorites(common::ModDefinition& state, const QString& targetFile,
                           const CopyProgress& progress);
CopyResult RestoreFavorites(common::ModDefinition& state, const QString& sourceFile,
                            const CopyProgress& progress);

} // namespace regulations
