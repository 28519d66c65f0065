/*
 * Turns an open table into what an inspector prints: a text summary, one JSON line per record, a
 * JSON list of tags with their record order, and a list of damage. The damage check runs a fixed
 * chain of passes: records against the file size, field types, missing companions, memo pointers,
 * then tags against the records. Each pass appends `Damage` entries to one shared vector, so the
 * report lists damage in that order; check() keeps only the text. dumpJson walks records with no
 * tag selected and restores the caller's tag afterwards. loss() looks only at headers and file
 * sizes.
 */
#include "xbase/inspect.h"

#include "xbase/cdx_p.h"
#include "xbase/filestore.h"
#include "xbase/memo_p.h"
#include "xbase/table.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace xbase::inspect {

namespace {

// Writes `s` as a quoted JSON string from its UTF-8 bytes. Bytes of 0x80 and above pass through
// unchanged, since they are already valid UTF-8; the cast to uint8_t keeps a signed char from
// counting them as control bytes.
void appendJsonString(QByteArray& out, const QString& s)
{
    out.append('"');
    const QByteArray utf8 = s.toUtf8();
    for (char c : utf8) {
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (std::uint8_t(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(std::uint8_t(c)));
                out.append(buf);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

// JSON has no NaN or infinity, so those become null.
QByteArray jsonNumber(double v)
{
    if (!std::isfinite(v))
        return "null";
    // Integral values below 2^53 are exact in a double and print as integers: 12.0 becomes "12",
    // not "12.0". Every other value goes through shortestNumber.
    if (std::fabs(v) < 9007199254740992.0 && v == std::floor(v))
        return QByteArray::number(qlonglong(v));
    return shortestNumber(v);
}

// Drops trailing spaces and NUL characters, which pad fixed-width fields: "AB  " becomes "AB".
// Characters inside the text stay.
QString rtrimmed(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && (s[end - 1] == QLatin1Char(' ') || s[end - 1] == QChar(0)))
        --end;
    return s.left(end);
}

// Writes one field's value as JSON, chosen by the field's type letter. A field flagged as null is
// null whatever its type; after that, each type has its own empty case that also becomes null.
void appendValue(QByteArray& out, Field& f)
{
    if (f.isNull()) {
        out.append("null");
        return;
    }
    const Value v = f.value();
    switch (f.type()) {
    case 'C':
    // Text that is all padding counts as blank, not as an empty string.
    case 'V': {
        const QString s = rtrimmed(f.string());
        if (s.isEmpty())
            out.append("null");
        else
            appendJsonString(out, s);
        return;
    }
    case 'Q':
        // Q fields are binary, so their raw bytes go out as hex.
        out.append('"').append(QByteArray::fromStdString(v.text).toHex()).append('"');
        return;
    case 'N':
    case 'F':
        // A blank N or F field, meaning one that holds no digits, is null rather than 0.
        if (f.isBlank()) {
            out.append("null");
            return;
        }
        out.append(jsonNumber(v.number));
        return;
    case 'I':
    case 'B':
    case 'Y':
        out.append(jsonNumber(v.number));
        return;
    case 'D': {
        // Julian day 0 is an empty date.
        if (v.julian == 0) {
            out.append("null");
            return;
        }
        // dtosFromJulian yields eight digits, YYYYMMDD, which are split here into YYYY-MM-DD.
        const QByteArray d = dtosFromJulian(v.julian);
        out.append('"')
            .append(d.left(4))
            .append('-')
            .append(d.mid(4, 2))
            .append('-')
            .append(d.mid(6, 2))
            .append('"');
        return;
    }
    case 'T': {
        if (v.julian == 0) {
            out.append("null");
            return;
        }
        // dateTimeText starts with the same eight date digits; everything from position 8 on is
        // the time and goes after the 'T'.
        const QByteArray t = dateTimeText(v.julian, v.millis);
        out.append('"')
            .append(t.left(4))
            .append('-')
            .append(t.mid(4, 2))
            .append('-')
            .append(t.mid(6, 2))
            .append('T')
            .append(t.mid(8))
            .append('"');
        return;
    }
    case 'L': {
        const QByteArray r = f.raw();
        // An empty raw value reads as a space. Only T/t/Y/y and F/f/N/n have a meaning; any other
        // byte, such as '?', is null.
        const char c = r.isEmpty() ? ' ' : r[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
            out.append("true");
        else if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
            out.append("false");
        else
            out.append("null");
        return;
    }
    case 'M': {
        const QString s = rtrimmed(f.memoText());
        if (s.isEmpty())
            out.append("null");
        else
            appendJsonString(out, s);
        return;
    }
    // Every remaining type letter (G, P, W and any unknown one) is read as memo bytes and written
    // as base64.
    default: {
        const QByteArray bytes = f.memo();
        if (bytes.isEmpty())
            out.append("null");
        else
            out.append('"').append(bytes.toBase64()).append('"');
        return;
    }
    }
}

// What the table has of a memo: the memo file its memo fields use (its kind, name and block
// size), or the one they need that is missing; a memo file beside a table without memo fields; or
// nothing. The header's version byte alone says nothing: many tables of memo-capable versions
// have no memo at all.
QString memoLine(Table& table)
{
    const auto kindName = [](MemoKind kind) {
        switch (kind) {
        case MemoKind::Fpt:
            return QStringLiteral("fpt");
        case MemoKind::Dbt3:
            return QStringLiteral("dbt (dBASE III)");
        case MemoKind::Dbt4:
            return QStringLiteral("dbt (dBASE IV)");
        case MemoKind::None:
            break;
        }
        return QStringLiteral("none");
    };
    // A memo file is open. Its name is shown only when the table has a memo path, so a table
    // opened from memory shows the kind and block size alone.
    if (const MemoFile* memo = table.memoFile()) {
        QString line = QStringLiteral("memo: %1").arg(kindName(memo->kind()));
        if (!table.memoPath().isEmpty())
            line += QStringLiteral(", file %1").arg(QFileInfo(table.memoPath()).fileName());
        return line + QStringLiteral(", blocks of %1 %2")
                          .arg(memo->blockSize())
                          .arg(memo->blockSize() == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"));
    }
    // The table needs a memo file but none was found, so the kind comes from the header.
    if (!table.missingMemo().isEmpty())
        return QStringLiteral("memo: %1, but its file %2 is missing")
            .arg(kindName(table.header().memoKind), QFileInfo(table.missingMemo()).fileName());
    // Only a table read from a file can have a stray memo file beside it.
    if (!table.path().isEmpty()) {
        // No memo field: a memo file of the table's name lying beside it is used by nothing.
        const QFileInfo info(table.path());
        // A .dct file counts only beside a .dbc container; for every other table it is skipped.
        const bool container = info.suffix().compare(QLatin1String("dbc"), Qt::CaseInsensitive) == 0;
        for (const char* ext : {"fpt", "dbt", "dct"}) {
            if (QByteArrayView(ext) == "dct" && !container)
                continue;
            // The file name is matched without regard to case.
            const QString found = findFileNoCase(info.path(), info.completeBaseName() + QLatin1Char('.') + QLatin1String(ext));
            if (!found.isEmpty())
                return QStringLiteral("memo: %1, file %2, but no field uses it")
                    .arg(QByteArrayView(ext) == "dbt" ? QStringLiteral("dbt") : QStringLiteral("fpt"),
                         QFileInfo(found).fileName());
        }
    }
    return QStringLiteral("memo: none");
}

} // namespace

// Describes the current record: "_deleted" first, then every field in the table's field order.
QByteArray recordJson(Table& table)
{
    QByteArray out = "{\"_deleted\": ";
    out.append(table.isDeleted() ? "true" : "false");
    for (int i = 0; i < table.fieldCount(); ++i) {
        Field& f = *table.field(i);
        out.append(", ");
        appendJsonString(out, f.name());
        out.append(": ");
        appendValue(out, f);
    }
    out.append('}');
    return out;
}

QByteArray dumpJson(Table& table, QStringList* warnings)
{
    QByteArray out;
    // selectTag(nullptr) returns the tag that was selected. With no tag, go(r) visits records in
    // physical order, 1 to recordCount.
    Tag* previous = table.selectTag(nullptr);
    MemoFile* memo = table.memoFile();
    for (std::uint32_t r = 1; r <= table.recordCount(); ++r) {
        // A record that cannot be reached ends the dump early; the previous tag is still restored
        // below.
        if (table.go(r) < 0)
            break;
        // A pointer into the memo header reads as an empty memo. It is only a warning here, and
        // only when the caller wants warnings and a memo file is open.
        if (warnings && memo) {
            for (int i = 0; i < table.fieldCount(); ++i) {
                const std::uint32_t block = table.memoPointer(i, table.recordBuffer());
                if (memo->inHeader(block))
                    *warnings << QStringLiteral("record %1, field %2: memo block %3 lies in the memo file's "
                                                "header; read as an empty memo")
                                     .arg(r)
                                     .arg(table.field(i)->name())
                                     .arg(block);
            }
        }
        out.append(recordJson(table)).append('\n');
    }
    table.selectTag(previous);
    return out;
}

// Builds the multi-line summary. It reads header fields and tag properties and does not move
// through the records.
QString info(Table& table)
{
    const DbfHeader& h = table.header();
    QStringList lines;
    lines << QStringLiteral("table: %1").arg(table.path().isEmpty() ? table.alias() : table.path());
    // Shown as two lowercase hex digits: version 3 prints as 0x03.
    lines << QStringLiteral("version: 0x%1").arg(h.version, 2, 16, QLatin1Char('0'));
    lines << QStringLiteral("code page: 0x%1 (%2)")
                 .arg(h.codePage, 2, 16, QLatin1Char('0'))
                 .arg(QString::fromLatin1(table.codec().name()));
    lines << QStringLiteral("records: %1 (header says %2)").arg(table.recordCount()).arg(h.headerRecordCount);
    lines << QStringLiteral("header length: %1, record length: %2").arg(h.headerLength).arg(h.recordLength);
    lines << QStringLiteral("last update: %1-%2-%3").arg(h.year).arg(h.month).arg(h.day);
    lines << QStringLiteral("fields: %1").arg(table.fieldCount());
    for (int i = 0; i < table.fieldCount(); ++i) {
        Field& f = *table.field(i);
        // The name is left-aligned and padded to 10 characters, then type, width and decimals: "
        // NAME       C 20,0". " null" is appended for nullable fields.
        lines << QStringLiteral("  %1 %2 %3,%4%5")
                     .arg(f.name(), -10)
                     .arg(QChar(f.type()))
                     .arg(f.width())
                     .arg(f.decimals())
                     .arg(f.nullable() ? QStringLiteral(" null") : QString());
    }
    lines << memoLine(table);
    if (!table.missingIndex().isEmpty())
        lines << QStringLiteral("index: %1 is missing").arg(table.missingIndex());
    lines << QStringLiteral("tags: %1").arg(table.tagCount());
    for (int i = 0; i < table.tagCount(); ++i) {
        Tag& t = *table.tag(i);
        QString line = QStringLiteral("  %1 key %2").arg(t.name(), QString::fromLatin1(t.keyExpression()));
        if (!t.forExpression().isEmpty())
            line += QStringLiteral(" for %1").arg(QString::fromLatin1(t.forExpression()));
        if (t.descending())
            line += QStringLiteral(" descending");
        if (t.unique())
            line += QStringLiteral(" unique");
        if (t.candidate())
            line += QStringLiteral(" candidate");
        line += QStringLiteral(" (%1 keys of %2 bytes)").arg(t.keyCount()).arg(t.keyLength());
        // A tag that cannot be written says why, so the reader knows why it is kept as it is.
        if (!t.writable())
            line += QStringLiteral(" [read-only: %1]").arg(t.problem());
        lines << line;
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Lists every tag with its flags, its key and FOR texts (an empty FOR gives ""), and its record
// numbers in tag order as t.records() gives them.
QByteArray tagsJson(Table& table)
{
    QByteArray out = "{\"table\": ";
    appendJsonString(out, table.alias());
    out.append(", \"tags\": [");
    for (int i = 0; i < table.tagCount(); ++i) {
        Tag& t = *table.tag(i);
        if (i)
            out.append(", ");
        out.append("{\"name\": ");
        appendJsonString(out, t.name());
        out.append(", \"key\": ");
        appendJsonString(out, QString::fromLatin1(t.keyExpression()));
        out.append(", \"for\": ");
        appendJsonString(out, QString::fromLatin1(t.forExpression()));
        out.append(", \"descending\": ").append(t.descending() ? "true" : "false");
        out.append(", \"unique\": ").append(t.unique() ? "true" : "false");
        out.append(", \"candidate\": ").append(t.candidate() ? "true" : "false");
        out.append(", \"keyLength\": ").append(QByteArray::number(t.keyLength()));
        out.append(", \"keyCount\": ").append(QByteArray::number(qlonglong(t.keyCount())));
        out.append(", \"records\": [");
        std::vector<std::uint32_t> recs;
        t.records(recs);
        for (std::size_t k = 0; k < recs.size(); ++k) {
            if (k)
                out.append(", ");
            out.append(QByteArray::number(recs[k]));
        }
        out.append("]}");
    }
    out.append("]}\n");
    return out;
}

namespace {

// Whole records after the ones the header counts: every reader that trusts the header (this engine
// too) misses them. The end marker stops the count, and so does a chunk that cannot be a record
// (its first byte is no deletion flag), so the junk some writers leave after the marker, or a
// tail shorter than a record, is no record.
std::int64_t uncountedRecords(Table& table)
{
    // Counts whole, uncounted records after the ones the header counts.
    const DbfHeader& h = table.header();
    FileStore& store = *table.dbfStore();
    // Without this guard, a record length of 0 would never advance the loop below.
    if (h.recordLength <= 0)
        return 0;
    // Starts right after the records the header counts.
    std::int64_t off = std::int64_t(h.headerLength) + std::int64_t(h.headerRecordCount) * h.recordLength;
    std::int64_t n = 0;
    // Example: header length 100, record length 50, 2 records counted, file of 260 bytes. The
    // check starts at offset 200, and only the chunk 200..250 fits whole. An end marker 0x1A is
    // neither ' ' nor '*', so it stops the count.
    for (; off + h.recordLength <= store.size(); off += h.recordLength, ++n) {
        char flag = 0;
        if (!store.read(off, &flag, 1) || (flag != ' ' && flag != '*'))
            break;
    }
    return n;
}

// The table file against its header: the records it counts are all there, whole, and no whole
// record follows them.
void checkRecords(Table& table, std::vector<Damage>& problems)
{
    const DbfHeader& h = table.header();
    // Clamped at 0, so a file shorter than its header holds no records instead of a negative
    // count.
    const std::int64_t room = std::max<std::int64_t>(0, table.dbfStore()->size() - h.headerLength);
    const std::int64_t whole = h.recordLength > 0 ? room / h.recordLength : 0;
    // The counted records are all there, so the only possible damage is whole records after them.
    if (std::int64_t(h.headerRecordCount) <= whole) {
        if (const std::int64_t more = uncountedRecords(table); more > 0)
            problems.push_back({DamageKind::UncountedRecords,
                                QStringLiteral("the header counts %1 records but the file holds %2 more whole %3 after them")
                                    .arg(h.headerRecordCount)
                                    .arg(more)
                                    .arg(more == 1 ? QStringLiteral("one") : QStringLiteral("ones"))});
        return;
    }
    problems.push_back({DamageKind::Other, QStringLiteral("the header counts %1 records but the file holds %2 whole ones")
                                               .arg(h.headerRecordCount)
                                               .arg(whole)});
    // Bytes after the last whole record are a cut-off record. Example: room 130, record length 50,
    // count 4: whole = 2, rest = 30, reported as "record 3 is cut short: 30 of its 50 bytes".
    const std::int64_t rest = room - whole * h.recordLength;
    if (rest > 0)
        problems.push_back({DamageKind::Other, QStringLiteral("record %1 is cut short: %2 of its %3 bytes are there")
                                                   .arg(whole + 1)
                                                   .arg(rest)
                                                   .arg(h.recordLength)});
}

// Fields whose type letter this engine does not know: they would read as nothing at all.
void checkFieldTypes(Table& table, std::vector<Damage>& problems)
{
    // The type letters that appendValue and the engine handle.
    static const QByteArray known = "CNFDLMGPWIBYTVQ";
    for (int i = 0; i < table.fieldCount(); ++i) {
        const char type = table.desc(i).type;
        if (!known.contains(type))
            problems.push_back(
                {DamageKind::Other,
                 QStringLiteral("field %1 has the unknown type %2")
                     .arg(table.field(i)->name(),
                          type >= 0x21 && type < 0x7f
                              ? QStringLiteral("'%1'").arg(QChar(type))
                              : QStringLiteral("0x%1").arg(int(std::uint8_t(type)), 2, 16, QLatin1Char('0')))});
    }
}

// The memo file against its header, and every memo pointer of every record against the file. A
// header that counts blocks past the file's end loses nothing while every pointer reads whole; one
// that counts fewer blocks than the memos take loses nothing either, but a writer that trusts it
// writes its next memo over theirs.
void checkMemos(Table& table, std::vector<Damage>& problems)
{
    MemoFile* memo = table.memoFile();
    if (!memo)
        return;
    // Remembers where a MemoPastEnd entry would go, so it can be downgraded later.
    const std::size_t cutAt = problems.size();
    if (memo->cutShort())
        problems.push_back({DamageKind::MemoPastEnd,
                            QStringLiteral("the memo file is cut short: its header counts %1 blocks of %2 bytes, "
                                           "it has %3 bytes")
                                .arg(memo->statedNextFree())
                                .arg(memo->blockSize())
                                .arg(memo->store().size())});
    std::vector<int> memoFields;
    for (int i = 0; i < table.fieldCount(); ++i)
        if (table.field(i)->isMemo())
            memoFields.push_back(i);
    int reported = 0;
    std::uint32_t valuesEnd = 0; // the first block past every memo, and a memo that ends there
    std::uint32_t lastRecord = 0;
    int lastField = 0;
    std::vector<std::uint8_t> rec;
    // The loop does not run at all when the table has no memo fields.
    for (std::uint32_t r = 1; r <= table.recordCount() && !memoFields.empty(); ++r) {
        // One unreadable record ends the pass, because later records cannot be checked in order.
        if (table.readRecord(r, rec) < 0) {
            problems.push_back({DamageKind::Other, QStringLiteral("record %1 cannot be read").arg(r)});
            ++reported;
            break;
        }
        for (int i : memoFields) {
            // Checks run in order: a pointer that is not a number, then a pointer into the header,
            // then a pointer the memo file cannot read whole. Block 0 means no memo and is passed
            // over.
            const std::uint32_t block = table.memoPointer(i, rec.data());
            QString problem;
            if (table.memoPointerGarbled(i, rec.data()))
                problem = QStringLiteral("memo pointer \"%1\" is not a block number")
                              .arg(QString::fromLatin1(
                                  QByteArray(reinterpret_cast<const char*>(rec.data()) + table.desc(i).offset,
                                             table.desc(i).width)));
            else if (memo->inHeader(block))
                problem = QStringLiteral("memo block %1 lies in the memo file's header").arg(block);
            else if (std::uint32_t end = 0; block != 0 && !memo->validate(block, &end))
                problem = memo->lastError();
            else if (end > valuesEnd) {
                // Tracks the furthest end of any valid memo, and where it lies, for the header
                // check below.
                valuesEnd = end;
                lastRecord = r;
                lastField = i;
            }
            if (problem.isEmpty())
                continue;
            // Only the first 20 problems are listed, but `reported` keeps counting all of them.
            if (reported++ < 20)
                problems.push_back({DamageKind::Other, QStringLiteral("record %1, field %2: %3")
                                                           .arg(r)
                                                           .arg(table.field(i)->name(), problem)});
        }
    }
    if (reported > 20)
        problems.push_back({DamageKind::Other, QStringLiteral("%1 more memo pointers are damaged").arg(reported - 20)});
    // MemoPastEnd holds only while every pointer reads whole. Once any pointer is damaged, the
    // missing blocks may be a record's, so the entry becomes Other.
    if (reported > 0 && cutAt < problems.size() && problems[cutAt].kind == DamageKind::MemoPastEnd)
        problems[cutAt].kind = DamageKind::Other;
    // The header's next free block lies before the end of some memo, so a writer that trusts it
    // would write over that memo.
    if (memo->statedNextFree() < valuesEnd)
        problems.push_back({DamageKind::MemoHeaderLags,
                            QStringLiteral("the memo file's header counts %1 blocks of %2 bytes, but its memos take "
                                           "%3 (the last, of record %4, field %5): a new memo would be written "
                                           "over them")
                                .arg(memo->statedNextFree())
                                .arg(memo->blockSize())
                                .arg(valuesEnd)
                                .arg(lastRecord)
                                .arg(table.field(lastField)->name())});
}

// Every tag against the records and its own tree.
void checkTags(Table& table, std::vector<Damage>& problems)
{
    CdxIndex* index = table.index();
    for (int i = 0; i < table.tagCount(); ++i) {
        Tag& tag = *table.tag(i);
        const QString name = tag.name();
        // An expression problem is reported, but the tag's tree and entries are still checked.
        if (!tag.expressionProblem().isEmpty())
            problems.push_back({DamageKind::Other,
                                QStringLiteral("tag %1 no longer fits the table: %2").arg(name, tag.expressionProblem())});
        const auto tagDamage = [&](const QString& s) {
            problems.push_back({DamageKind::Tags, QStringLiteral("tag %1: %2").arg(name, s)});
        };
        // A tree of a bad shape is not read further.
        const QString shape = index->verify(tag.header());
        if (!shape.isEmpty()) {
            tagDamage(shape);
            continue;
        }
        std::vector<CdxEntry> actual;
        if (!index->entries(tag.header(), actual)) {
            tagDamage(index->lastError());
            continue;
        }
        // Keys must not decrease in stored order. The comparison covers the later key's length.
        for (std::size_t k = 1; k < actual.size(); ++k) {
            if (std::memcmp(actual[k - 1].key.constData(), actual[k].key.constData(),
                            std::size_t(actual[k].key.size())) > 0) {
                tagDamage(QStringLiteral("keys out of order at entry %1").arg(k));
                break;
            }
        }
        // A tag that is not writable is not rebuilt from the records, so only its record numbers
        // are checked.
        if (!tag.writable()) {
            for (const CdxEntry& e : actual)
                if (e.recno < 1 || e.recno > table.recordCount()) {
                    tagDamage(QStringLiteral("entry for record %1, which does not exist").arg(e.recno));
                    break;
                }
            continue;
        }
        // What the records say the tag must hold, by record number (a record outside the tag,
        // its FOR condition false, has no key).
        const std::uint32_t records = table.recordCount();
        // Indexed by record number; slot 0 stays unused.
        std::vector<QByteArray> expected(std::size_t(records) + 1);
        std::vector<char> keyed(std::size_t(records) + 1, 0);
        std::map<QByteArray, std::vector<std::uint32_t>> byKey; // unique tags only
        bool unreadable = false;
        for (std::uint32_t r = 1; r <= records; ++r) {
            if (table.scanRecord(r) < 0) {
                problems.push_back({DamageKind::Other, QStringLiteral("record %1 cannot be read").arg(r)});
                unreadable = true;
                break;
            }
            // buildKey returns false for a record whose FOR condition is false, so that record
            // must not appear in the tag.
            if (tag.buildKey(expected[r])) {
                keyed[r] = 1;
                if (tag.unique())
                    byKey[expected[r]].push_back(r);
            }
        }
        // Ends the scan even when the loop stopped at an unreadable record.
        table.endScan();
        // Without every record's key there is nothing to compare the tag with.
        if (unreadable)
            continue;
        int reported = 0;
        auto report = [&](const QString& s) {
            if (reported++ < 20)
                tagDamage(s);
        };
        std::vector<char> seen(std::size_t(records) + 1, 0);
        for (const CdxEntry& e : actual) {
            // Entries for record numbers out of range, or for records the FOR condition excludes.
            if (e.recno < 1 || e.recno > records || !keyed[e.recno]) {
                report(QStringLiteral("entry for record %1, which the tag must not hold").arg(e.recno));
                continue;
            }
            if (seen[e.recno]) {
                report(QStringLiteral("record %1 appears twice").arg(e.recno));
                continue;
            }
            seen[e.recno] = 1;
            // The key bytes are shown in hex, so binary keys stay readable.
            if (expected[e.recno] != e.key)
                report(QStringLiteral("record %1 is stored under key %2 but its key is %3")
                           .arg(e.recno)
                           .arg(QString::fromLatin1(e.key.toHex()), QString::fromLatin1(expected[e.recno].toHex())));
        }
        // In a unique tag, records that share a key must have exactly one entry among them. A
        // missing record is therefore judged per key, not per record: two records with one key and
        // one entry between them is correct.
        if (tag.unique()) {
            for (const auto& [key, recs] : byKey) {
                int present = 0;
                for (std::uint32_t r : recs)
                    present += seen[r];
                if (present != 1)
                    report(QStringLiteral("key %1 has %2 entries in a unique tag")
                               .arg(QString::fromLatin1(key.toHex()))
                               .arg(present));
            }
        } else {
            // In any other tag, every record that has a key must appear.
            for (std::uint32_t r = 1; r <= records; ++r)
                if (keyed[r] && !seen[r])
                    report(QStringLiteral("record %1 is missing").arg(r));
        }
        // Reports how many problems went unlisted past the first 20 of this tag.
        if (reported > 20)
            tagDamage(QStringLiteral("%1 more %2 like these").arg(reported - 20).arg(reported - 20 == 1
                                                                                           ? QStringLiteral("problem")
                                                                                           : QStringLiteral("problems")));
    }
}

} // namespace

// Uses the same room and whole-record arithmetic as checkRecords, but opens no records and no
// memos.
Loss loss(Table& table)
{
    Loss out;
    const DbfHeader& h = table.header();
    const std::int64_t room = std::max<std::int64_t>(0, table.dbfStore()->size() - h.headerLength);
    const std::int64_t whole = h.recordLength > 0 ? room / h.recordLength : 0;
    out.statedRecords = h.headerRecordCount;
    // Capped at the stated count, so whole records past the count never hide missing ones.
    // Example: 10 stated, 7 whole gives missingRecords() = 3.
    out.wholeRecords = std::uint32_t(std::min<std::int64_t>(whole, h.headerRecordCount));
    out.memoCut = table.memoFile() && table.memoFile()->cutShort();
    return out;
}

std::vector<Damage> findDamage(Table& table)
{
    std::vector<Damage> problems;
    // Writes any pending change to the current record first, so the checks read what is on disk.
    if (table.flush() < 0)
        problems.push_back({DamageKind::Other, QStringLiteral("the current record could not be written")});
    // The passes run in this order, and the report keeps it.
    checkRecords(table, problems);
    checkFieldTypes(table, problems);
    if (!table.missingIndex().isEmpty())
        problems.push_back({DamageKind::Other, QStringLiteral("the structural index %1 is missing").arg(table.missingIndex())});
    if (!table.missingMemo().isEmpty())
        problems.push_back({DamageKind::Other, QStringLiteral("the memo file %1 is missing").arg(table.missingMemo())});
    checkMemos(table, problems);
    checkTags(table, problems);
    return problems;
}

// The same damage as findDamage, as text only; an empty list means no damage was found.
QStringList check(Table& table)
{
    QStringList out;
    for (const Damage& d : findDamage(table))
        out << d.text;
    return out;
}

} // namespace xbase::inspect
