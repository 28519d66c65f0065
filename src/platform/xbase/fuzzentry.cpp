/*
 * Fuzzing entry points: dbf, fpt and cdx each take arbitrary bytes as one of a table's three files
 * and pair them with the other two files of a fixed sample table. Each opens the set in memory in
 * a fresh Engine and runs reads, inspection, tag walks, relations and writes over it. The sample
 * is built once per process by filling an in-memory FoxPro 2 table with memos and tags and copying
 * out its three stores. Every walk is capped by kMaxRecords or a step limit so one input finishes
 * in bounded time, and all results are discarded.
 */
#include "xbase/fuzzentry.h"

#include "xbase/cdx_p.h"
#include "xbase/dbfformat.h"
#include "xbase/engine.h"
#include "xbase/expression.h"
#include "xbase/filestore.h"
#include "xbase/inspect.h"
#include "xbase/memo_p.h"
#include "xbase/relation.h"
#include "xbase/table.h"

#include <algorithm>

namespace xbase::fuzz {

namespace {

constexpr std::uint32_t kMaxRecords = 300; // records a run visits, so a run stays short

// A null store gives empty bytes, so a table with no memo or index yields an empty file. The
// read's result is ignored, so a failed read leaves zeros.
QByteArray storeBytes(FileStore* store)
{
    if (!store)
        return {};
    QByteArray out(store->size(), '\0');
    store->read(0, out.data(), out.size());
    return out;
}

struct Sample
{
    QByteArray dbf, memo, index;
};

const Sample& sample()
{
    // A static local, so the sample is built on the first call only; the Engine holding it is
    // destroyed once the bytes have been copied.
    static const Sample s = [] {
        Sample out;
        Engine engine;
        DbfHeader h;
        const std::vector<FieldInfo> fields = {
            {"NAME", 'C', 12}, {"AMOUNT", 'N', 10, 2}, {"WHEN", 'D'},
            {"FLAG", 'L'},     {"NOTES", 'M'},         {"ID", 'N', 6},
        };
        layoutNewTable(fields, TableFormat::FoxPro2, h, nullptr);
        QByteArray dbf = buildDbfHeader(h);
        dbf.append(char(0x1A));
        // 8 blocks of 64 bytes equal the 512-byte header, so the first memo lands right after it.
        QByteArray memo(512, '\0');
        memo[3] = 8;  // next free block 8
        memo[7] = 64; // block size 64
        Table* t = engine.openMemory(QStringLiteral("SAMPLE"), dbf, memo);
        // Mixed case, duplicate names and an empty name give the UPPER(NAME) tag equal and blank
        // keys to sort.
        static const char* names[] = {"delta", "Alpha", "charlie", "bravo", "", "echo", "alpha", "Zulu"};
        // Of the 24 records, those with i%5==0 get an empty date and those with i%4==1 get no
        // memo. AMOUNT for i=1 is 37%19-9.5=8.5.
        for (int i = 0; i < 24; ++i) {
            t->appendStart();
            t->blank();
            t->field(0)->assign(QByteArrayView(names[i % 8]));
            t->field(1)->assignDouble((i * 37 % 19) - 9.5);
            t->field(2)->assignDate(i % 5 == 0 ? 0 : julianFromYmd(2000 + i % 7, 1 + i % 12, 1 + i % 28));
            t->field(3)->assignLogical(i % 3 == 0);
            if (i % 4 != 1)
                t->field(4)->assignMemo(
                    QByteArray("memo ").append(QByteArray::number(i)).repeated(1 + i % 5));
            t->field(5)->assignLong(1000 - i * 7);
            t->append();
        }
        // The tags cover character, numeric, date and compound keys, plus filter expressions, so
        // fuzzed index bytes meet each kind of key.
        t->createTag({QStringLiteral("NAME"), "UPPER(NAME)", {}, false, false, false});
        t->createTag({QStringLiteral("AMOUNT"), "AMOUNT", {}, false, false, false});
        t->createTag({QStringLiteral("WHEN"), "WHEN", "FLAG", true, false, false});
        t->createTag({QStringLiteral("ID"), "ID", {}, false, false, true});
        t->createTag({QStringLiteral("MIX"), "DTOS(WHEN)+STR(ID,6)", ".NOT.DELETED()", false, false, false});
        // Copied after every tag is created, so the index bytes hold all five tags.
        out.dbf = storeBytes(t->dbfStore());
        out.memo = storeBytes(t->memoFile() ? &t->memoFile()->store() : nullptr);
        out.index = storeBytes(t->index() ? &t->index()->store() : nullptr);
        return out;
    }();
    return s;
}

void readAll(Table& t)
{
    const std::uint32_t n = std::min(t.recordCount(), kMaxRecords);
    for (std::uint32_t r = 1; r <= n; ++r) {
        // A record that cannot be reached ends the walk. Each accessor runs only for its parsing
        // of the record's bytes.
        if (t.go(r) < 0)
            break;
        (void)t.isDeleted();
        for (int i = 0; i < t.fieldCount(); ++i) {
            Field& f = *t.field(i);
            (void)f.name();
            (void)f.raw();
            (void)f.string();
            (void)f.value();
            (void)f.toDouble();
            (void)f.dateTimeText();
            (void)f.isBlank();
            (void)f.isNull();
        }
    }
    (void)inspect::recordJson(t);
}

// What the table tool reports: its info, its damage and its dump with the dump's warnings.
void inspectAll(Table& t)
{
    (void)inspect::info(t);
    (void)inspect::check(t);
    // The dump runs only for small tables, so its cost stays within kMaxRecords.
    if (t.recordCount() <= kMaxRecords) {
        QStringList warnings;
        (void)inspect::dumpJson(t, &warnings);
    }
}

void walkTags(Table& t)
{
    // Sixteen steps beyond the record count end the walk even if a damaged tag chain would cycle
    // forever.
    const std::int64_t limit = std::int64_t(std::min(t.recordCount(), kMaxRecords)) + 16;
    for (int i = 0; i < t.tagCount(); ++i) {
        Tag* tag = t.tag(i);
        t.selectTag(tag);
        int c = t.top();
        for (std::int64_t n = 0; c == 0 && n < limit; ++n)
            c = t.skip(1);
        c = t.bottom();
        for (std::int64_t n = 0; c == 0 && n < limit; ++n)
            c = t.skip(-1);
        // The seeks use keys of several kinds, including the empty key, against every tag whatever
        // its type.
        for (const char* key : {"", "A", "alpha", "ZZZ", "20010203", "12.5", "-3"})
            t.seek(QByteArrayView(key));
        t.seekNumber(12.5);
        t.seekDate(julianFromYmd(2003, 4, 5));
        (void)tag->keyCount();
        std::vector<std::uint32_t> recs;
        tag->records(recs);
    }
    // Returns to record order before the check.
    t.selectTag(nullptr);
    (void)inspect::check(t);
}

void writeSome(Table& t)
{
    // Writes "7" into every field of record 1 whatever its type, so each type's parser in
    // Field::assign runs.
    if (t.recordCount() > 0 && t.go(1) == 0) {
        for (int i = 0; i < t.fieldCount(); ++i)
            t.field(i)->assign(QByteArrayView("7"));
        t.flush();
    }
    t.appendStart();
    t.blank();
    for (int i = 0; i < t.fieldCount(); ++i)
        t.field(i)->assign(QByteArrayView("20200101"));
    t.append();
    if (t.recordCount() > 1 && t.go(2) == 0)
        t.deleteRecord();
    // Deleting record 2 gives pack() something to remove; it runs only for small tables.
    if (t.recordCount() <= kMaxRecords)
        t.pack();
}

void relate(Engine& e, Table& t)
{
    Relation* r = e.createRelation(t);
    if (!r)
        return;
    if (t.fieldCount() > 0) {
        const QByteArray first = t.field(0)->nameBytes();
        // Filters and sorts on the first field, then walks the result, capped at kMaxRecords
        // steps.
        r->setQuery(".NOT.DELETED() .AND. RECNO() > 1");
        r->setSort("DESCEND(" + first + ")");
        (void)r->count();
        int c = r->top();
        for (std::uint32_t n = 0; c == 0 && n < kMaxRecords; ++n)
            c = r->skip(1);
    }
    e.freeRelation(r);
}

} // namespace

QByteArray sampleTable()
{
    return sample().dbf;
}

QByteArray sampleMemo()
{
    return sample().memo;
}

QByteArray sampleIndex()
{
    return sample().index;
}

int dbf(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Engine e;
    e.setReportOpenErrors(false);
    // Open errors are not reported, and an input the engine rejects ends the run with 0. The
    // fuzzed bytes are paired with the sample memo.
    Table* t = e.openMemory(QStringLiteral("FUZZ"), bytes, sampleMemo());
    if (!t)
        return 0;
    readAll(*t);
    inspectAll(*t);
    relate(e, *t);
    // Writes only when the table is small, since pack() and the walks scale with its size.
    if (t->recordCount() <= kMaxRecords)
        writeSome(*t);
    return 0;
}

int fpt(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Engine e;
    e.setReportOpenErrors(false);
    // The fuzzed memo file goes with the sample table, where field 4 is the NOTES memo field.
    Table* t = e.openMemory(QStringLiteral("FUZZ"), sampleTable(), bytes);
    if (!t)
        return 0;
    readAll(*t);
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r)
        if (t->go(r) == 0)
            (void)t->field(4)->memoText();
    if (t->go(1) == 0) {
        // A memo longer than the sample's forces new blocks, so the fuzzed file's free-block data
        // is used.
        t->field(4)->assignMemo(QByteArrayView("a new memo that grows the file"));
        t->flush();
    }
    inspectAll(*t);
    // compressMemo() rewrites the memo file, and the second readAll reads the rewritten blocks.
    t->compressMemo();
    readAll(*t);
    return 0;
}

int cdx(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Engine e;
    e.setReportOpenErrors(false);
    // Only the index is fuzzed; the table and memo come from the sample.
    Table* t = e.openMemory(QStringLiteral("FUZZ"), sampleTable(), sampleMemo(), bytes);
    if (!t)
        return 0;
    // Tags are walked before and after writeSome() so key updates run on the fuzzed index, and
    // reindex() then rebuilds it from the records.
    walkTags(*t);
    writeSome(*t);
    walkTags(*t);
    t->reindex();
    return 0;
}

} // namespace xbase::fuzz
