#pragma once
// Backups and restores that write a complete new table first and only then put it where the old
// one was: the files of a table (.dbf with its memo and index) as one unit, the tables that must
// never be overwritten, and the pieces of copying one table's rows into a new one.
#include "common/errors.h"
#include "common/state.h"
#include "xbase/journal.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace common {

struct TableFiles
{
    QString dbf, memo, index; // as named on disk; missing ones empty
};

// The files of the table whose .dbf is `dbfPath` (found without regard to case).
TableFiles FilesOf(const QString& dbfPath);
void RemoveFiles(const TableFiles& files);
// `file` with ".dbf" added when it has no extension of that name.
QString WithDbf(const QString& file);
// The canonical form of a path (for comparing two names of one file).
QString CanonicalPath(const QString& path);
// True when `file` (with or without ".dbf") names the table whose .dbf is `tableDbf`.
bool NamesTable(const QString& file, const QString& tableDbf);

// True when `file` names a table that must never be overwritten: a table of the settings folder
// (DBSOURCE, SETTING, FAVORITE, SAVELIST), whether or not it exists yet, or any table open in the
// engine.
bool IsLiveTable(const ModDefinition& state, const QString& file);

// Puts the complete table `fresh` (written beside the target, see CreateTableLike) in place of
// the table `targetDbf`: its memo and index take the target's base name, and target files the
// new table lacks are removed. Each file is renamed over the old name after being flushed to
// disk, with a journal that the engine's next open of the table finishes when a crash comes
// between two renames: the target is the old table whole or the new one whole, never neither.
// On failure the fresh files are removed. Neither table may be open.
ErrorInfo PutTableInPlace(const TableFiles& fresh, const QString& targetDbf);

// --- opening a source, copying its rows into a new table -----------------------------------------

// The named field, or null when the table lacks it (without raising an engine error).
FieldHandle OptionalField(EngineHandle engine, TableHandle table, const char* name);

// The fields of these names in order; missing ones are null (and raise no engine error).
template <std::size_t N>
std::array<FieldHandle, N> OptionalFields(EngineHandle engine, TableHandle table,
                                          const std::array<const char*, N>& names)
{
    std::array<FieldHandle, N> fields{};
    for (std::size_t i = 0; i < N; ++i)
        fields[i] = OptionalField(engine, table, names[i]);
    return fields;
}

template <std::size_t N> bool AllFound(const std::array<FieldHandle, N>& fields)
{
    return std::all_of(fields.begin(), fields.end(), [](FieldHandle f) { return f != nullptr; });
}

// A new empty table with the fields of `layout` (no index), written beside `targetDbf` under a
// hidden staging name of that table (the engine's next open of the target removes it should the
// program stop before it is put in place). Null when it cannot be made: no file of it is left,
// and the engine keeps its error for the caller.
TableHandle CreateTableLike(EngineHandle engine, TableHandle layout, const QString& targetDbf);

enum class CopyEnd
{
    Complete,
    RowFailed, // a row could not be started, filled or appended (the engine keeps its error)
    Stopped    // `progress` asked to stop
};

struct RowsCopied
{
    CopyEnd end = CopyEnd::Complete;
    int rows = 0; // rows appended
};

// Appends to `to` one row for each row of `from`, top to bottom, yielding to the event loop
// before each. `fill(row)` assigns new row number `row` (from 1) from the current row of `from`
// and returns false when a value cannot be stored. `progress(percent)`, when given, hears how much
// of `from` is done after each row and returns false to stop. `lastResult` takes the walk's codes.
RowsCopied AppendRows(TableHandle from, TableHandle to, int& lastResult,
                      const std::function<bool(int row)>& fill,
                      const std::function<bool(int percent)>& progress);

// Gives `to` every tag of `from` (name, key, filter, order, uniqueness). False when one cannot be
// made (the engine keeps its error).
bool CopyTags(TableHandle from, TableHandle to);

// How the rows of a source go into a new table.
struct TableCopy
{
    // Given the new table, the function that fills its row `row` (from 1) from the source's
    // current row; it returns false when a value cannot be stored.
    std::function<std::function<bool(int row)>(TableHandle fresh)> fillInto;
    // Hears the percent of the source copied after each row; false stops (nothing is replaced).
    std::function<bool(int percent)> progress;
};

// --- copying every row of a table to a file the user chose ---------------------------------------

enum class BackupEnd
{
    Done,
    CreateFailed, // the new table could not be made
    RowFailed,    // a row could not be copied, or the new table not completed
    Stopped,      // `progress` asked to stop
    ReplaceFailed // complete, but it could not take the chosen name
};

struct BackupResult
{
    BackupEnd end = BackupEnd::Done;
    ErrorInfo error; // the engine's or the file system's reason, where there is one
    int rows = 0;
};

// Copies every row of the open table `source`, top to bottom, into a new table of its layout (no
// index) that takes the name `targetDbf` only when every row is in it (PutTableInPlace): on any
// failure a table already there stays whole and nothing of the new one is left. `lastResult`
// takes the walk's codes. The caller has refused a target that is a live table (IsLiveTable).
BackupResult BackupTableRows(EngineHandle engine, TableHandle source, const QString& targetDbf,
                             const TableCopy& how, int& lastResult);

// --- replacing every row of a live table ---------------------------------------------------------

struct TableRestore : TableCopy
{
    // Closes the live table and what stands on it (relations), just before its files are
    // replaced; then opens it again, whether or not that worked (false when it cannot).
    std::function<void()> closeLive;
    std::function<bool()> reopenLive;
};

enum class RestoreEnd
{
    Done,
    CreateFailed, // the new table could not be made
    RowFailed,    // a row could not be copied
    Stopped,      // `progress` asked to stop
    TagsFailed,   // the live table's tags could not be made on the new one
    ReplaceFailed,
    ReopenFailed // replaced (or not), but the live table cannot be opened again
};

struct RestoreResult
{
    RestoreEnd end = RestoreEnd::Done;
    ErrorInfo error; // the engine's or the file system's reason, where there is one
    int rows = 0;
    int lastResult = 0; // the code that ended the walk of the source
};

// Replaces every row of the open table `live` by the rows of the open table `source`, top to
// bottom. The rows go into a new table of live's layout and tags beside it, which takes live's
// place (PutTableInPlace) only when every row and tag is in it; any failure before that leaves
// live as it was and removes the new table. `source` stays open; live is closed and reopened
// through `how` (only when the new table is complete).
RestoreResult RestoreTableRows(EngineHandle engine, TableHandle live, TableHandle source, const TableRestore& how);

// --- an online update's installation that a crash or a failure interrupted -------------------------

// Settles, below the database folder `databaseFolder`, an installation of the online update whose
// last step (putting every new file in place, one journal for all) a crash or a failure left
// unfinished: the remaining new files are placed, or, when one of them cannot be, every old file
// goes back. Then the staging files of installations whose process is gone are removed (in the
// database folder and its "Update" and "Formulir" folders). Says which happened, or that neither
// could be finished yet, with the reason in `why` (a file that cannot be replaced or put back, a
// new file or an old file's kept copy that is gone, a journal that cannot be read): the journal
// then stays, no table whose files it may list is opened, and the next call (or open of such a
// table) tries again.
xbase::Recovery RecoverInterruptedInstall(const QString& databaseFolder, QString* why = nullptr);

// What the user is told of that, in the update's own words, with the reason of a Pending one;
// empty for Recovery::None.
QString InterruptedInstallText(xbase::Recovery settled, const QString& why = {});

} // namespace common
