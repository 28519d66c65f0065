#pragma once
// What the table inspector (vestara-dbf) prints, as functions tests can call too.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace xbase {

class Table;

namespace inspect {

// Version, code page, counts, fields, memo file and tags, one item per line.
QString info(Table& table);

// One JSON object per record and line: "_deleted" and every field by name. C and M text
// without trailing blanks, numbers as numbers, D "YYYY-MM-DD", T "YYYY-MM-DDTHH:MM:SS",
// L true/false, blank and .NULL. values as null, binary memos as base64.
QByteArray dumpJson(Table& table);
QByteArray recordJson(Table& table); // the current record

// {"table": ..., "tags": [{name, key, for, descending, unique, candidate, keyLength,
// keyCount, records: [record numbers in tag order]}]}
QByteArray tagsJson(Table& table);

// Every tag checked against the records and its own tree shape; empty when all agree.
QStringList check(Table& table);

} // namespace inspect
} // namespace xbase
