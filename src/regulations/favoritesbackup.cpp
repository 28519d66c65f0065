/*
 * Copies the favourites table to a backup file and back again. Each direction gives a generic
 * table copier (BackupTableRows or RestoreTableRows) a TableCopy or TableRestore. Its fillInto
 * looks up the nine favourites fields once on each table and returns a per-row callback that runs
 * copyRow on the current record. Progress is reported but never used to stop a copy. A backup
 * refuses a live target. A restore first checks the chosen table for every field, rows in both
 * tables and a live root row, and supplies closeLive and reopenLive so FAVORITE and its relation
 * can be swapped out. Each copier's end code is then mapped onto a CopyOutcome.
 */
#include "regulations/favoritesbackup.h"

#include "common/files.h"
#include "common/tablecalls.h"
#include "common/tablefiles.h"
#include "regulations/catalogue.h"
#include "regulations/favorites.h"
#include "xbase/table.h"

#include <QFileInfo>
#include <array>

namespace regulations {

using namespace common;

// Fourteen digits follow the prefix, with hours on the 24-hour clock (HH), so names of this format
// sort in the order they were made.
QString DefaultBackupName(const QDateTime& now)
{
    return QStringLiteral("BFav-") + now.toString(QStringLiteral("yyyyMMddHHmmss"));
}

namespace {

using Nine = std::array<FieldHandle, kFavoriteFields.size()>;

// Positions within kFavoriteFields: every Nine array is filled in that order, so these names must
// follow kFavoriteFields one for one.
enum
{
    FNourut,
    FKey,
    FName,
    FFolder,
    FLevel,
    FPosition,
    FParent,
    FDocument,
    FMade
};

// Copies the current record behind `from` into the current record behind `to`. The four number
// fields go across as longs, the key, name and parent lose trailing blanks, and the folder is
// trimmed at both ends. worst keeps the lowest return code, so one negative code makes the result
// negative while the remaining fields are still written; callers count a negative result as a
// failed row.
int copyRow(const Nine& from, const Nine& to)
{
    int worst = 0;
    auto keep = [&worst](int rc) { worst = std::min(worst, rc); };
    for (int i : {FNourut, FLevel, FPosition, FDocument})
        keep(f4assignLong(to[std::size_t(i)], f4long(from[std::size_t(i)])));
    for (int i : {FKey, FName, FParent})
        keep(AssignFieldText(to[std::size_t(i)], TrimRight(ReadFieldText(from[std::size_t(i)]))));
    keep(AssignFieldText(to[FFolder], ReadFieldText(from[FFolder]).trimmed()));
    // A blank date is not assigned, so the target's field keeps whatever value the new record
    // already held.
    const QString made = ReadFieldDateTime(from[FMade]);
    if (!made.trimmed().isEmpty())
        keep(f4assignDateTime(to[FMade], made));
    return worst;
}

// Used by both directions when s.favoriteTable is null; nothing is read or written then.
CopyResult favoriteNotOpen()
{
    CopyResult result;
    result.outcome = CopyOutcome::Failed;
    result.error = makeError(err::TableOpen, QStringLiteral("Tabel FAVORITE belum dibuka."));
    return result;
}

// The copy's progress: told to `progress`, which cannot stop it.
std::function<bool(int)> unstoppable(const CopyProgress& progress)
{
    // Captures its own copy of progress, skips an empty one, and answers true for every percent.
    return [progress](int percent) {
        if (progress)
            progress(percent);
        return true;
    };
}

} // namespace

CopyResult BackupFavorites(ModDefinition& s, const QString& targetFile, const CopyProgress& progress)
{
    if (!s.favoriteTable)
        return favoriteNotOpen();
    CopyResult result;
    const QString target = WithDbf(targetFile);
    // The check uses the name after WithDbf, so a name typed without the extension still matches
    // the live table it would overwrite; Refused carries no error.
    if (IsLiveTable(s, target)) {
        result.outcome = CopyOutcome::Refused;
        return result;
    }
    TableCopy how;
    // Given the backup table, this looks up field handles once on each table and returns a
    // callback that copies the favourites table's current record for each row, failing the row
    // when copyRow is negative.
    how.fillInto = [&](TableHandle backup) -> std::function<bool(int)> {
        const Nine source = OptionalFields(s.codeEngine, s.favoriteTable, kFavoriteFields);
        const Nine to = OptionalFields(s.codeEngine, backup, kFavoriteFields);
        return [source, to](int) { return copyRow(source, to) >= 0; };
    };
    how.progress = unstoppable(progress);
    const BackupResult backed = BackupTableRows(s.codeEngine, s.favoriteTable, target, how, s.lastResult);
    // The count of rows copied is returned for every end, failures included.
    result.copied = backed.rows;
    switch (backed.end) {
    case BackupEnd::Done:
        break;
    case BackupEnd::CreateFailed:
        result.outcome = CopyOutcome::CreateFailed;
        break;
    case BackupEnd::RowFailed:
    case BackupEnd::Stopped:
        result.outcome = CopyOutcome::AppendFailed;
        break;
    // Only this end passes the copier's error on; CreateFailed, RowFailed and Stopped leave error
    // empty.
    case BackupEnd::ReplaceFailed:
        result.outcome = CopyOutcome::Failed;
        result.error = backed.error;
        break;
    }
    return result;
}

CopyResult RestoreFavorites(ModDefinition& s, const QString& sourceFile, const CopyProgress& progress)
{
    if (!s.favoriteTable)
        return favoriteNotOpen();
    CopyResult result;
    // Refused when sourceFile names FAVORITE's own file, which would otherwise be read while being
    // replaced.
    if (NamesTable(sourceFile, s.favoriteTable->path())) {
        result.outcome = CopyOutcome::Refused;
        return result;
    }
    CodeBaseErrorPending(s.codeEngine);
    TableHandle source = OpenTable(s.codeEngine, sourceFile);
    if (!source) {
        result.outcome = CopyOutcome::OpenFailed;
        return result;
    }
    // Every exit after the open goes through finish, which closes the source before returning the
    // result with the given outcome.
    auto finish = [&](CopyOutcome outcome) {
        d4close(source);
        CodeBaseErrorPending(s.codeEngine);
        result.outcome = outcome;
        return result;
    };
    const Nine sourceFields = OptionalFields(s.codeEngine, source, kFavoriteFields);
    // The order of the checks decides which outcome is reported when several apply: missing fields
    // first, then an empty source, then an empty FAVORITE, then no root.
    if (!AllFound(sourceFields))
        return finish(CopyOutcome::FormatMismatch);
    if (d4recCountDo(source) <= 0)
        return finish(CopyOutcome::SourceEmpty);
    if (d4recCountDo(s.favoriteTable) <= 0)
        return finish(CopyOutcome::TargetEmpty);
    // The favourites tree stands on its root row: a table without one would replace good
    // favourites by a tree that cannot be shown.
    bool root = false;
    // Walks from the top until a live row with number field 1 turns up or d4skip stops returning
    // 0; deleted rows are passed over.
    for (int rc = d4top(source); rc == 0 && !root; rc = d4skip(source, 1))
        root = !source->isDeleted() && f4long(sourceFields[FNourut]) == 1;
    if (!root)
        return finish(CopyOutcome::NoRoot);

    // The new favourites go into a table of FAVORITE's layout and tags beside it, which replaces
    // FAVORITE only when complete.
    TableRestore how;
    // The source handles found above are reused; only the fresh table's fields are looked up here.
    how.fillInto = [&](TableHandle fresh) -> std::function<bool(int)> {
        const Nine target = OptionalFields(s.codeEngine, fresh, kFavoriteFields);
        return [sourceFields, target](int) { return copyRow(sourceFields, target) >= 0; };
    };
    how.progress = unstoppable(progress);
    // The relation is freed before its table closes, and both members are nulled so nothing
    // reaches the closed objects.
    how.closeLive = [&] {
        if (s.favoriteRelation)
            relate4freeVB(s.favoriteRelation, 0);
        s.favoriteRelation = nullptr;
        d4close(s.favoriteTable);
        s.favoriteTable = nullptr;
    };
    // When the open fails, favoriteTable stays null and false is returned, so later backups and
    // restores report the table as not open.
    how.reopenLive = [&] {
        s.favoriteTable = OpenTable(s.codeEngine, JoinPath(s.settingsFolder, QStringLiteral("FAVORITE")));
        if (!s.favoriteTable)
            return false;
        s.favoriteRelation = relate4init(s.favoriteTable);
        if (s.optimizeMemory)
            d4optimizeVB(s.favoriteTable, 1);
        return true;
    };
    const RestoreResult restored = RestoreTableRows(s.codeEngine, s.favoriteTable, source, how);
    // lastResult is taken from the restore whatever its end.
    s.lastResult = restored.lastResult;
    result.copied = restored.rows;
    result.error = restored.error;
    d4close(source);
    CodeBaseErrorPending(s.codeEngine);
    switch (restored.end) {
    case RestoreEnd::Done:
        break;
    case RestoreEnd::RowFailed:
    case RestoreEnd::Stopped:
        result.outcome = CopyOutcome::AppendFailed;
        break;
    case RestoreEnd::ReopenFailed:
        result.outcome = CopyOutcome::Failed;
        result.error = makeError(err::TableOpen, QStringLiteral("Tabel FAVORITE tidak dapat dibuka kembali."));
        break;
    // These ends keep the copier's own error when it gave one, and otherwise get a general write
    // error.
    case RestoreEnd::CreateFailed:
    case RestoreEnd::TagsFailed:
    case RestoreEnd::ReplaceFailed:
        result.outcome = CopyOutcome::Failed;
        if (!result.error)
            result.error = makeError(err::TableWrite, QStringLiteral("Data Favorites tidak dapat disalin."));
        break;
    }
    return result;
}

} // namespace regulations
