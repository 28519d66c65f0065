#pragma once
// Merging a package table into a content table by record ID (`MergeTableById`), and the copy of
// one value between two tables of the same layout that the merge and the history save share.
//
// The contract: the package table (the source) has the content table's fields in the same order,
// perhaps fewer of them; its field 1 is the numeric record ID, and the content table (the target)
// has the tag ID_TG on that ID. Fields are matched by position, never by name, and each keeps its
// kind (MergeFieldMismatch).
#include "common/errors.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace xbase {
class Engine;
class Field;
struct FieldInfo;
} // namespace xbase

namespace update {

class Reporter;

// Why the source field `source` cannot be merged into the target field `target` of the same
// position; empty when it can. A value goes only into a field of its own kind, where it arrives
// as it was:
//  - the same type: always;
//  - text (C, V) into text of another width: a wider source is accepted (a package may declare
//    its text wider than the installed table), and a value longer than the target's width is
//    refused when it is copied (CopyFieldValue), never cut;
//  - a number (N F B I Y) into a number of another type, width or decimals: accepted, and a value
//    the target cannot hold exactly (too many digits, decimals it would round away) is refused
//    when it is copied;
//  - anything else only into its own type. A memo never goes into a field that is not a memo of
//    its type, nor the reverse: a memo field declared as text would carry its memo pointers
//    ("        39") over the articles' text. Text never goes into a number, date or logical, nor
//    the reverse.
// The reason is in the update's words ("teks tidak dapat dipasang ke memo ...").
QString MergeFieldMismatch(const xbase::FieldInfo& source, const xbase::FieldInfo& target);

// Why the value of `field` in its table's current record does not read whole as the field's
// kind; empty when it does. A number field holds a number or blanks, never FoxPro's overflow mark
// "***" or other text (which every reader takes for 0); a date field a real date CCYYMMDD or
// blanks; a logical field one of T F Y N ? or a blank. Text, memos, nulls and the binary kinds
// always read. The reason is in the update's words ("\"***\" bukan angka").
QString StoredValueProblem(const xbase::Field& field);

// Copies the value of `from` (the current record of its table) into `to` (the current record of
// its table), by the kind of `from`; a value of `from` that does not read whole as its kind
// (StoredValueProblem) is refused, never stored as another value:
//  - a field of the same type, width and decimals (and code page, for text) gets the stored bytes,
//    so numbers keep every digit and decimal;
//  - numbers (N F B I Y) otherwise go as numbers, kept whole with their decimals; a blank stays
//    blank; a number the target cannot hold exactly is refused;
//  - memos as their whole bytes (text memos re-encoded when the code pages differ);
//  - everything else (text, dates, logicals, date-times) as its text without trailing blanks; a
//    text the target would cut or could not spell in its code page is refused.
// Returns 0 or the engine's negative code (a value the target cannot hold: too wide, wrong kind);
// `why` then gets the reason without the table's name in front; a file name inside it (a memo
// that cannot be written) is the target's own, which callers writing into a hidden working copy
// spell as the user knows the table.
int CopyFieldValue(const xbase::Field& from, xbase::Field& to, QString* why = nullptr);

struct MergeCounts
{
    int overwritten = 0; // records of the target replaced in place
    int appended = 0;    // new records
};

// How a merge's messages name its tables, for the user to act on: never a hidden working copy.
struct MergeNames
{
    // The content table, when the target path is a working copy of it; empty: the target's name.
    QString target;
    // The source as the user knows it ("LAMPIRAN paket UPD20150801.zip"); empty: its table name.
    QString source;
    // When set, names the source of one record by its ID instead (the staging table of new
    // regulations: the package that brought that regulation).
    std::function<QString(const QByteArray& id)> sourceOf;
    // How the messages name the target table when not by its files' name ("regulasi baru
    // (PERATURAN)"); the engine's texts quoted in them still name its files as they are called.
    QString targetLabel;
};

// Merges every record of the table `sourcePath` into the table `targetPath` (paths without
// extension): each source record in record order, looked up by its ID on the target's ID_TG,
// overwrites the record found (a record marked deleted is recalled) or is appended. Records marked
// deleted in the source are not installed. Every tag of the target follows each write. Both tables
// are opened here and closed again.
//
// Fails, with a message naming the table, when either table cannot be opened, the target has no
// numeric ID_TG, the source has more fields than the target, a field 1 that is not a number or a
// field of another kind than the target's at its place (MergeFieldMismatch; nothing is written
// then), or a value cannot be written: a value refused while it is copied is named by the
// source, its record and ID, its field and the target's field. The target may then hold part of
// the records, so callers merge into a copy that replaces the content table only when the whole
// run succeeded.
common::ErrorInfo MergeTableById(xbase::Engine& engine, const QString& sourcePath, const QString& targetPath,
                                 Reporter& reporter, const MergeNames& names = {},
                                 MergeCounts* counts = nullptr);

} // namespace update
