#pragma once
// What the table inspector (vestara-dbf) prints, as functions tests can call too.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace xbase {

class Table;

namespace inspect {

// Version, code page, counts, fields, memo file and tags, one item per line.
QString info(Table& table);

// One JSON object per record and line: "_deleted" and every field by name. C and M text
// without trailing blanks, numbers as numbers, D "YYYY-MM-DD", T "YYYY-MM-DDTHH:MM:SS",
// L true/false, blank and .NULL. values as null, binary memos as base64. A memo pointer into
// the memo file's header reads as an empty memo (as other readers read it), with a line in
// `warnings`.
QByteArray dumpJson(Table& table, QStringList* warnings = nullptr);
QByteArray recordJson(Table& table); // the current record

// {"table": ..., "tags": [{name, key, for, descending, unique, candidate, keyLength,
// keyCount, records: [record numbers in tag order]}]}
QByteArray tagsJson(Table& table);

// What a table file cut short has lost, seen from the headers alone (cheap enough for every open):
// the records its header counts that the file does not hold whole, and whether its memo file ends
// before the blocks its header counts.
struct Loss
{
    std::uint32_t statedRecords = 0;
    std::uint32_t wholeRecords = 0;
    bool memoCut = false;
    std::uint32_t missingRecords() const { return statedRecords > wholeRecords ? statedRecords - wholeRecords : 0; }
    bool any() const { return missingRecords() > 0 || memoCut; }
};
Loss loss(Table& table);

// Every damage that can be seen, one line each; empty when there is none: a record count beyond
// the file or a record cut short, whole records past the count (the end marker 0x1A, and whatever
// follows it, or a tail shorter than a record are no damage), a field of a type the engine does not know, a
// structural index or a memo file that is missing, a memo file cut short, a memo file's header that counts
// fewer blocks than its memos take, memo pointers that are not block numbers, memo pointers and lengths
// outside the memo file, a tag whose expression no longer fits the table,
// and every tag checked against the records and its own tree shape. A report of more than 20 damaged memo
// pointers, or of more than 20 entries of one tag, ends with a line that counts the rest.
QStringList check(Table& table);

// The damage check() reports, by kind. Some of it is no data to any reader, and a new copy of the
// table can be made without it, every record and memo reading as before:
// - UncountedRecords: whole records after the ones the header counts (what a crash in the middle
//   of an append leaves). Every reader stops at the count; Table::dropUnreadTail() cuts them off.
// - MemoPastEnd: a memo file whose header counts blocks past its end while every memo pointer of
//   the table reads whole (the blocks it misses belong to no record); dropUnreadTail() mends it.
// - MemoHeaderLags: a memo file whose header counts fewer blocks than its memos take (another tool
//   or a crash can leave it so). Readers go by the memo pointers, but a writer that trusts the
//   header writes its next memo over one of them; dropUnreadTail() moves the header past them.
// - Tags: a tag that disagrees with the records or whose tree is garbled. Every tag is made from
//   the records, and other readers read none; Table::reindex() builds them again.
// Everything else (Other) is damage to what the records say, or to how the table is read.
enum class DamageKind
{
    UncountedRecords,
    MemoPastEnd,
    MemoHeaderLags,
    Tags,
    Other
};
struct Damage
{
    DamageKind kind;
    QString text; // as check() reports it
};
std::vector<Damage> findDamage(Table& table);

} // namespace inspect
} // namespace xbase
