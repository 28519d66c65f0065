#pragma once
// The table-engine calls as the windows use them: the classic xBase call names and return
// conventions, as a thin layer over platform/xbase.
//
// Conventions every call keeps:
// - Positioning and walking calls return 0 on success, a positive code at the end of a walk or
//   when a seek misses (2 positioned after, 3 past the last, 4 before the first), a negative
//   code on error. Callers store it in `lastResult` and loop while it is 0.
// - Errors are also kept by the engine until asked for with code4errorCode / CodeBaseErrorPending.
// - A null handle is "none": calls given one do nothing and return rc::ErrorParameter (-930) or
//   an empty value.
// - Text crosses as QString, converted with the table's code page (Windows-1252 for our tables).
// - Field names longer than 10 characters are matched on their first 10, as the classic engine
//   does (a dBASE field name holds at most 10), so "NOMORDOKUMEN" finds the field NOMORDOKUM.
#include "common/errors.h"
#include "common/state.h"
#include "xbase/engine.h"
#include "xbase/result.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace xbase {
class Tag;
}

namespace common {

using TagHandle = xbase::Tag*;
using FieldList = std::vector<xbase::FieldInfo>;

// --- engine ------------------------------------------------------------------------------------
// Starts an engine; null on failure. The engine lives until code4initUndo.
EngineHandle code4initVB();
// Ends the engine: closes every table, frees every relation; the handle is then invalid.
int code4initUndo(EngineHandle engine);
// Closes every open table of the engine.
int code4close(EngineHandle engine);
// Returns the engine's error code and replaces it with `newCode` (usually 0).
int code4errorCode(EngineHandle engine, int newCode);
// The engine's text for its last error (empty when none was recorded).
QString code4errorText(EngineHandle engine);
// The engine's last error as an error of the program (its code and text), for the places where the
// engine's own report is the only message the user gets; number 0 when there is none.
ErrorInfo EngineError(EngineHandle engine);
// Switches (flag 0 off, non-zero on); each returns the previous flag as 0 or 1.
int code4errOpen(EngineHandle engine, int flag);      // report a failed open as an error
int code4safety(EngineHandle engine, int flag);       // refuse to create over an existing file
int code4errFieldName(EngineHandle engine, int flag); // a missing field name is an error

// --- memory optimisation ---------------------------------------------------------------------------
// Sets the read-optimisation memory limit in bytes; returns the previous limit.
std::int64_t code4memStartMax(EngineHandle engine, std::int64_t bytes);
int code4optStart(EngineHandle engine);
int code4optSuspend(EngineHandle engine);
// Marks (1) or unmarks (0) a table for read optimisation; returns 0.
int d4optimizeVB(TableHandle table, int on);

// --- tables -------------------------------------------------------------------------------------
// Opens a table by path without extension (".dbf" optional); its memo and structural index open
// with it. Null on failure: ask CodeBaseErrorPending. A table whose structural index is missing
// does not open, except the program's own settings tables (DBSOURCE, SETTING, FAVORITE, SAVELIST
// in the settings folder), whose tags are made again from their known expressions.
TableHandle d4open(EngineHandle engine, const QString& path);
// The table at `path`, opened; null when it cannot be (the engine's error is read and cleared, and
// a table that opened with an error is closed again).
TableHandle OpenTable(EngineHandle engine, const QString& path);
int d4close(TableHandle table);
// The field definitions of an open table (names, types, widths, decimals, in order).
FieldList d4fieldInfo(TableHandle table);
// Creates and opens a table with these fields and no index. Visual FoxPro format when a field
// needs it (date-time, integer, currency, double, nullable), FoxPro 2 otherwise. Null on failure.
TableHandle d4create(EngineHandle engine, const QString& path, const FieldList& fields);
// Releases a field list made by d4fieldInfo.
void u4freeDefault(FieldList& fields);
std::int32_t d4recCountDo(TableHandle table);
int d4top(TableHandle table);
int d4skip(TableHandle table, int count);
// The current record number (0 before positioning, count + 1 at the end of file).
std::int32_t d4recNoLow(TableHandle table);
int GoToRecord(TableHandle table, std::int32_t recordNumber);
// Starts a new record; `useMemoEntries` 0 leaves its memos empty. Returns 0 when it may be filled.
int d4appendStart(TableHandle table, int useMemoEntries);
int d4blank(TableHandle table);
int d4append(TableHandle table);
int d4delete(TableHandle table);
int d4pack(TableHandle table);
int d4memoCompress(TableHandle table);

// --- fields -------------------------------------------------------------------------------------
// The named field (case-insensitive); null when missing (an error while field-name errors are on).
FieldHandle d4field(TableHandle table, const QString& name);
int f4int(FieldHandle field);           // number truncated toward zero
std::int32_t f4long(FieldHandle field); // number truncated toward zero, clamped to 32 bits
int f4assignLong(FieldHandle field, std::int32_t value);
// Date-time (or date) from text "yyyymmddhh:mm:ss"; a malformed text is refused.
int f4assignDateTime(FieldHandle field, const QString& text);
int f4memoAssign(FieldHandle field, const QString& text);

// The whole field as stored, blank-padded to its width (dates "CCYYMMDD", logicals one letter).
QString ReadFieldText(FieldHandle field);
QString ReadMemoText(FieldHandle field);     // decoded with the table's code page
QByteArray ReadMemoBytes(FieldHandle field); // the stored bytes
// The stored bytes; `readable` false when the memo file could not give them (a damaged .fpt).
QByteArray ReadMemoBytes(FieldHandle field, bool& readable);
QString ReadFieldDateTime(FieldHandle field); // "CCYYMMDDhh:mm:ss"; blank when empty
QString ReadFieldName(FieldHandle field);
// Character fields: cut to the width or blank-padded; other kinds parse the text.
int AssignFieldText(FieldHandle field, const QString& text);
int AssignFieldInteger(FieldHandle field, std::int32_t value);
// "CCYYMMDD" written through a date picture, "DD/MM/CCYY" by default; blanks for an empty or
// invalid date.
QString FormatDate(const QString& ccyymmdd, const QString& picture = QStringLiteral("DD/MM/CCYY"));
// The text without its trailing blanks and NULs, the way the tables' texts are shown.
QString TrimRight(const QString& text);
// The text without its trailing blanks (spaces only; NULs and other white space stay).
QString TrimTrailingBlanks(const QString& text);
// The text without its trailing white space (blanks, tabs, line breaks).
QString TrimTrailingSpace(const QString& text);
// A NUL-terminated engine string as text, at most 256 characters (Windows-1252).
QString CopyCString(const char* text);

// --- tags and seeks ------------------------------------------------------------------------------
// The named tag (case-insensitive; a name longer than 10 characters is matched on its first 10, the
// most a compound index holds); null (and an error) when missing.
TagHandle d4tag(TableHandle table, const QString& name);
// Selects the tag for positioning; null selects record order. Returns 0.
int d4tagSelect(TableHandle table, TagHandle tag);
// Seeks on the selected tag: 0 found, 2 positioned after, 3 past the end, negative on error.
// The key of a character tag is the text followed by blanks to the key width (a shorter key is a
// partial key); numeric tags take the number's text.
int d4seek(TableHandle table, const QString& key);
int d4seekDouble(TableHandle table, double key);
// Seeks the first `length` characters of `key` (blank-padded when shorter) on the tag's own
// cursor: 0 when found. The table moves only when `doPosition` is non-zero and the tag is the
// table's selected tag.
int t4seekN(TagHandle tag, const QString& key, int length, int doPosition = 0);

// --- relations -----------------------------------------------------------------------------------
RelationHandle relate4init(TableHandle master); // null when none can be made
// Joins `slave` through `slaveTag` on the master expression; returns the slave's relation.
RelationHandle relate4createSlave(RelationHandle master, TableHandle slave, const QString& masterExpression,
                                  TagHandle slaveTag);
int relate4querySet(RelationHandle relation, const QString& expression); // empty = every record
int relate4sortSet(RelationHandle relation, const QString& expression);  // empty = record order
int relate4skipEnableVB(RelationHandle relation, int on);
int relate4top(RelationHandle relation);
int relate4bottom(RelationHandle relation);
int relate4skip(RelationHandle relation, int count);
std::int32_t relate4count(RelationHandle relation); // negative on error
int relate4doAll(RelationHandle relation);
// Frees the whole relation (given its top or any slave). `closeTables` non-zero also closes its
// tables; the program always passes 0.
int relate4freeVB(RelationHandle relation, int closeTables);

// --- walks that yield ----------------------------------------------------------------------------
// The yield of a walk over `mainRelation` that reads the record it stands on: whatever runs while
// the events do (a grid painting rows it reads by going to them, a click showing another record)
// may move `mainTable` and the tables joined to it, so the walk's record and its joined records are
// taken back before the walk reads on. False when the work was asked to stop (a close meanwhile,
// yield.h) or when `relation` is no longer `mainRelation` after the events: the walk must end
// without touching its tables.
bool YieldInWalk(ModDefinition& state, RelationHandle relation);

// --- the program's engine --------------------------------------------------------------------------
// Ends the program's engine (code4initUndo, its code in `lastResult`): every table it holds closes,
// and the handles the state keeps of it (the engine, the tables, the relations, the regulation ID
// field) are forgotten, so that nothing reaches the ended engine through them. Nothing without an
// engine.
void EndEngine(ModDefinition& state);
// True when the engine's error code is below 0; reads and resets it, so it answers once per
// failure. Without an argument it asks `codeEngine`.
bool CodeBaseErrorPending();
bool CodeBaseErrorPending(EngineHandle engine);

// --- expression literals from outside input ----------------------------------------------------
// Values typed by a person enter a query only through these, never pasted as raw text.
// A quoted string literal; nullopt when the text cannot be quoted safely (it holds every quote
// character, a line break or a NUL, or characters the code page cannot hold).
std::optional<QString> TextLiteral(const QString& text);
QString IntegerLiteral(std::int64_t value);
// 'yyyymmdd' to compare with DTOS(field); nullopt for an invalid date.
std::optional<QString> DtosLiteral(const QDate& date);
// "ID=12 .OR. ID=15" from ID texts; items that are not whole numbers are left out. Empty when
// none is left. `field` must be a plain field name.
QString IdListQuery(const QString& field, const QStringList& ids);

} // namespace common
