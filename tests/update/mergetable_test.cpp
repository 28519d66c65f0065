// Merging a package table into a content table by ID: records found by their ID are overwritten
// in place, the others appended, every tag follows, values keep every digit, and a table that
// does not fit the contract is refused with a message before anything is written.
#include "update/mergetable.h"
#include "update/reporter.h"
#include "updatefixture.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/inspect.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using update::MergeTableById;

// A news table: ID, title, date, memo, with ID_TG and a second tag on the title.
const std::vector<xbase::FieldInfo> kNewsLayout = {
    {"ID", 'N', 10}, {"JUDUL", 'C', 60}, {"TANGGAL", 'D'}, {"ISI", 'M'}, {"SUMBER", 'C', 20}};

// Builds a table at path with one record per ID from from to to inclusive, in that order, so ID n
// is record n. Each title and memo starts with salt, which tells target records from package
// records. It returns null at the first step that fails, and the callers assert on that. The date
// and memo are filled only when the layout has those fields. With idTag false, ID_TG is left out,
// which is the case the refusal test needs.
xbase::Table* makeNews(xbase::Engine& engine, const QString& path, int from, int to, const QByteArray& salt,
                       const std::vector<xbase::FieldInfo>& layout = kNewsLayout, bool idTag = true)
{
    xbase::Table* t = engine.create(path, layout);
    if (!t)
        return nullptr;
    for (int id = from; id <= to; ++id) {
        // Each record starts blank, so any field not assigned below, such as SUMBER, stays blank.
        if (t->appendStart() != 0 || t->blank() != 0)
            return nullptr;
        t->field(0)->assignLong(id);
        t->field(1)->assign(QByteArrayView(salt + " berita " + QByteArray::number(id)));
        if (t->fieldCount() > 2)
            t->field(2)->assignDate(2457000 + id);
        if (t->fieldCount() > 3)
            t->field(3)->assignMemo(QByteArrayView(salt + " isi " + QByteArray(id % 50, 'x')));
        if (t->append() != 0)
            return nullptr;
    }
    // ID_TG is the tag the merge finds records by. JUDUL_TG is created in every case, so the tests
    // can check that a second tag stays current too.
    if (idTag && !t->createTag({QStringLiteral("ID_TG"), "ID", {}, false, false, false}))
        return nullptr;
    if (!t->createTag({QStringLiteral("JUDUL_TG"), "UPPER(JUDUL)", {}, false, false, false}))
        return nullptr;
    return t;
}

// The target holds IDs 1..100 marked "lama", and the package holds 5 of those IDs plus 1001..1900,
// all marked "baru". The expected result is 5 overwritten, 900 appended and 100 + 900 = 1000
// records.
TEST(MergeTableById, OverwritesKnownIdsInPlaceAndAppendsTheRestWithEveryTagCurrent)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("DFBERITA"));
    const QString source = dir.filePath(QStringLiteral("BERITA"));
    {
        // The tables are built with this Engine, and the merge below runs with a separate Engine
        // created after this scope ends.
        xbase::Engine engine;
        ASSERT_NE(makeNews(engine, target, 1, 100, "lama"), nullptr);
        // 5 known IDs spread through the table, then 900 new ones.
        xbase::Table* s = engine.create(source, kNewsLayout);
        ASSERT_NE(s, nullptr);
        std::vector<int> ids = {3, 40, 41, 77, 100};
        for (int id = 1001; id <= 1900; ++id)
            ids.push_back(id);
        for (int id : ids) {
            ASSERT_EQ(s->appendStart(), 0);
            ASSERT_EQ(s->blank(), 0);
            s->field(0)->assignLong(id);
            s->field(1)->assign(QByteArrayView("baru berita " + QByteArray::number(id)));
            // TANGGAL is never assigned, so every package date is blank, and the check on ID 40
            // below depends on that.
            s->field(3)->assignMemo(QByteArrayView("baru isi " + QByteArray::number(id)));
            ASSERT_EQ(s->append(), 0);
        }
    }
    xbase::Engine engine;
    update::MergeCounts counts;
    // The empty braces and &counts are the last two arguments; counts receives the overwritten and
    // appended totals.
    const auto e = MergeTableById(engine, source, target, update::SilentReporter(), {}, &counts);
    ASSERT_FALSE(e) << qPrintable(e.text);
    EXPECT_EQ(counts.overwritten, 5);
    EXPECT_EQ(counts.appended, 900);

    xbase::Table* t = engine.open(target);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->recordCount(), 1000u);
    // An empty list from inspect::check is the pass condition. Its messages are joined into the
    // failure output so a broken tag shows up in the test log.
    EXPECT_TRUE(xbase::inspect::check(*t).isEmpty()) << qPrintable(xbase::inspect::check(*t).join('\n'));
    t->selectTag(t->tag(QStringLiteral("ID_TG")));
    // A return of 0 from seekNumber means found. IDs 3..100 are overwritten old records and
    // 1001..1900 are appended ones, so both paths are checked for title and memo.
    for (int id : {3, 40, 77, 100, 1001, 1500, 1900}) {
        ASSERT_EQ(t->seekNumber(id), 0) << id;
        EXPECT_EQ(t->field(1)->string().trimmed(), QStringLiteral("baru berita %1").arg(id));
        EXPECT_EQ(t->field(3)->memo(), "baru isi " + QByteArray::number(id));
    }
    // Overwritten in place: ID 40 is still record 40; fields the package left blank are blank now.
    ASSERT_EQ(t->seekNumber(40), 0);
    // ID 40 was appended fortieth by makeNews, so it is still record 40 only if the merge
    // overwrote it where it stood.
    EXPECT_EQ(t->recordNumber(), 40u);
    // The package's blank date replaced the old one, because every field of the package record is
    // written, blank or not.
    EXPECT_TRUE(t->field(2)->isBlank());
    // An untouched record keeps its values.
    ASSERT_EQ(t->seekNumber(39), 0);
    EXPECT_EQ(t->field(1)->string().trimmed(), QStringLiteral("lama berita 39"));
    // The title tag follows: the old title of 40 is gone, the new one found.
    t->selectTag(t->tag(QStringLiteral("JUDUL_TG")));
    // JUDUL_TG indexes UPPER(JUDUL), so the keys are uppercase. A nonzero result means the old
    // title's key is gone from the tag.
    EXPECT_NE(t->seek(QByteArrayView("LAMA BERITA 40")), 0);
    EXPECT_EQ(t->seek(QByteArrayView("BARU BERITA 40")), 0);
}

// The package names its fields NOMOR, RATE, JUMLAH and MATAUANG, yet they land in ID, KURS, NILAI
// and KODE, so matching goes by position. The widths also differ (8/10, 12/14, 15/18).
TEST(MergeTableById, FieldsGoByPositionAndNumbersKeepEveryDigit)
{
    // The package's fields have other names; the numbers have other widths than the target's, so
    // they go as values, not as bytes: decimals and values beyond 32 bits must survive.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("DFBIDATA"));
    const QString source = dir.filePath(QStringLiteral("BI"));
    xbase::Engine engine;
    {
        // The target has a fifth field, EXTRA, that the package lacks. Record 7 holds "keep" there
        // so the test can show the field is left alone.
        xbase::Table* t = engine.create(target, {{"ID", 'N', 10}, {"KURS", 'N', 14, 4}, {"NILAI", 'N', 18},
                                                 {"KODE", 'C', 5}, {"EXTRA", 'C', 8}});
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->appendStart(), 0);
        ASSERT_EQ(t->blank(), 0);
        t->field(0)->assignLong(7);
        t->field(4)->assign(QByteArrayView("keep"));
        ASSERT_EQ(t->append(), 0);
        ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), "ID", {}, false, false, false}), nullptr);
        xbase::Table* s = engine.create(source, {{"NOMOR", 'N', 8}, {"RATE", 'N', 12, 4}, {"JUMLAH", 'N', 15},
                                                 {"MATAUANG", 'C', 5}});
        ASSERT_NE(s, nullptr);
        const struct
        {
            int id;
            const char* rate;
            const char* value;
            const char* code;
        } rows[] = {{7, "14657.2512", "123456789012", "USD"}, {8, "0.0089", "-4294967297", "JPY"}, {9, "", "", ""}};
        for (const auto& r : rows) {
            ASSERT_EQ(s->appendStart(), 0);
            ASSERT_EQ(s->blank(), 0);
            s->field(0)->assignLong(r.id);
            // The first character is checked, so an empty string skips the assignment and leaves
            // the field blank.
            if (*r.rate)
                s->field(1)->assign(QByteArrayView(r.rate));
            if (*r.value)
                s->field(2)->assign(QByteArrayView(r.value));
            s->field(3)->assign(QByteArrayView(r.code));
            ASSERT_EQ(s->append(), 0);
        }
        // The same Engine runs the merge below, so the tables it created are closed first.
        engine.closeAll();
    }
    const auto e = MergeTableById(engine, source, target, update::SilentReporter());
    ASSERT_FALSE(e) << qPrintable(e.text);
    xbase::Table* t = engine.open(target);
    ASSERT_NE(t, nullptr);
    t->selectTag(t->tag(QStringLiteral("ID_TG")));
    const struct
    {
        int id;
        const char* rate;
        const char* value;
        const char* code;
        const char* extra;
    } expected[] = {{7, "14657.2512", "123456789012", "USD", "keep"},
                    {8, "0.0089", "-4294967297", "JPY", ""},
                    {9, "", "", "", ""}};
    for (const auto& x : expected) {
        ASSERT_EQ(t->seekNumber(x.id), 0) << x.id;
        // Raw bytes are compared, so "14657.2512" must keep all four decimals in the 14,4 field,
        // and "0.0089" must not lose its leading zeros after the point.
        EXPECT_EQ(t->field(1)->raw().trimmed(), QByteArray(x.rate)) << x.id;
        EXPECT_EQ(t->field(2)->raw().trimmed(), QByteArray(x.value)) << x.id;
        EXPECT_EQ(t->field(3)->raw().trimmed(), QByteArray(x.code)) << x.id;
        // Record 7 keeps "keep" because the package has no fifth field. The appended records 8 and
        // 9 start with EXTRA blank.
        EXPECT_EQ(t->field(4)->raw().trimmed(), QByteArray(x.extra)) << x.id;
    }
}

// Each case builds a fresh directory and snapshots its files. It then expects the merge to fail
// with a message containing the case's text, leave its Engine with no tables, and change no file.
TEST(MergeTableById, ATableOutsideTheContractIsRefusedAndTheTargetIsUnchanged)
{
    const struct
    {
        const char* name;
        std::vector<xbase::FieldInfo> sourceLayout;
        bool targetHasIdTag;
        bool sourceExists;
        // The message is matched as a substring of the error text, not as the whole text.
        const char* message; // part of the error text
    } cases[] = {
        {"more fields than the target",
         {{"ID", 'N', 10}, {"JUDUL", 'C', 60}, {"TANGGAL", 'D'}, {"ISI", 'M'}, {"SUMBER", 'C', 20}, {"X", 'C', 1}},
         true, true, "lebih banyak"},
        {"target without ID_TG", kNewsLayout, false, true, "ID_TG"},
        {"field 1 not a number", {{"KODE", 'C', 10}, {"JUDUL", 'C', 60}}, true, true, "Kolom pertama"},
        {"no package table", kNewsLayout, true, false, "BERITA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("DFBERITA"));
        const QString source = dir.filePath(QStringLiteral("BERITA"));
        {
            xbase::Engine engine;
            // With targetHasIdTag false, makeNews skips ID_TG but still creates JUDUL_TG.
            ASSERT_NE(makeNews(engine, target, 1, 20, "lama", kNewsLayout, c.targetHasIdTag), nullptr);
            if (c.sourceExists) {
                xbase::Table* s = engine.create(source, c.sourceLayout);
                ASSERT_NE(s, nullptr);
                // One blank record is enough, because each refusal here is decided by layout, tags
                // or the table's existence, never by values.
                ASSERT_EQ(s->appendStart(), 0);
                ASSERT_EQ(s->blank(), 0);
                ASSERT_EQ(s->append(), 0);
            }
        }
        // The snapshot is taken after the setup Engine's scope has ended, so it reflects the files
        // as the merge will find them.
        const auto before = updatetest::Snapshot(dir.path());
        xbase::Engine engine;
        const auto e =
            MergeTableById(engine, source, target, update::SilentReporter(), {QStringLiteral("DFBERITA")});
        ASSERT_TRUE(e);
        EXPECT_TRUE(e.text.contains(QLatin1String(c.message))) << qPrintable(e.text);
        // A refusal must leave the merge's Engine holding no tables.
        EXPECT_TRUE(engine.tables().empty());
        EXPECT_EQ(updatetest::Differences(before, updatetest::Snapshot(dir.path())), QStringList());
    }
}

} // namespace

// In each case the target has record ID 1 and the package has record ID 2. A successful merge
// therefore appends ID 2, which is then looked up to read the stored value.
TEST(MergeTableById, AValueGoesOnlyWhereItKeepsItsKindAndItsValue)
{
    // The package's field X and the content table's field X at the same place: a value goes in
    // only as it was, or the merge fails naming the field.
    const struct
    {
        const char* name;
        xbase::FieldInfo source;
        xbase::FieldInfo target;
        QByteArray value;    // the source's value, as text (a memo's text for M)
        // A null stored marks a case that must be refused, and message is then the expected part
        // of the error.
        const char* stored;  // the target's value after the merge (as text; a memo's text); null: refused
        const char* message; // part of the error when refused
    } cases[] = {
        {"a wider text that fits", {"X", 'C', 40}, {"X", 'C', 10}, "pendek", "pendek", nullptr},
        {"a wider text that does not fit",
         {"X", 'C', 40},
         {"X", 'C', 10},
         "jauh lebih panjang",
         nullptr,
         "\"jauh lebih panjang\" (18 characters) does not fit the field of width 10"},
        {"a narrower text", {"X", 'C', 5}, {"X", 'C', 10}, "abc", "abc", nullptr},
        {"fewer decimals, nothing rounded", {"X", 'N', 12, 4}, {"X", 'N', 12, 2}, "1.5", "1.50", nullptr},
        {"fewer decimals that would round",
         {"X", 'N', 12, 4},
         {"X", 'N', 12, 2},
         "1.2345",
         nullptr,
         "1.2345 cannot be held exactly (2 decimals)"},
        {"a whole number into an integer", {"X", 'N', 10, 2}, {"X", 'I'}, "5.00", "5", nullptr},
        {"a fraction into an integer",
         {"X", 'N', 10, 2},
         {"X", 'I'},
         "5.50",
         nullptr,
         "5.50 cannot be held exactly"},
        {"a memo into a memo", {"X", 'M'}, {"X", 'M'}, "isi yang panjang", "isi yang panjang", nullptr},
        {"a logical into a logical", {"X", 'L'}, {"X", 'L'}, "T", "T", nullptr},
        {"a memo declared as text",
         {"X", 'C', 10},
         {"X", 'M'},
         "        39",
         nullptr,
         "Kolom 2 (X) tabel paket BERITA bertipe C, kolom 2 tabel DFBERITA bertipe M: teks tidak dapat "
         "dipasang ke "
         "memo tanpa mengubah isinya."},
        {"a memo into text", {"X", 'M'}, {"X", 'C', 60}, "isi", nullptr, "memo tidak dapat dipasang ke teks"},
        {"a number into text",
         {"X", 'N', 10},
         {"X", 'C', 10},
         "42",
         nullptr,
         "angka tidak dapat dipasang ke teks"},
        {"a date into text",
         {"X", 'D'},
         {"X", 'C', 8},
         "20150701",
         nullptr,
         "tanggal tidak dapat dipasang ke teks"},
        {"text into a date",
         {"X", 'C', 8},
         {"X", 'D'},
         "20150701",
         nullptr,
         "teks tidak dapat dipasang ke tanggal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("DFBERITA"));
        const QString source = dir.filePath(QStringLiteral("BERITA"));
        {
            xbase::Engine engine;
            xbase::Table* t = engine.create(target, {{"ID", 'N', 10}, c.target});
            ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
            ASSERT_EQ(t->appendStart(), 0);
            ASSERT_EQ(t->blank(), 0);
            t->field(0)->assignLong(1);
            ASSERT_EQ(t->append(), 0);
            ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), "ID", {}, false, false, false}), nullptr);
            xbase::Table* s = engine.create(source, {{"ID", 'N', 10}, c.source});
            ASSERT_NE(s, nullptr) << qPrintable(engine.errorText());
            ASSERT_EQ(s->appendStart(), 0);
            ASSERT_EQ(s->blank(), 0);
            s->field(0)->assignLong(2);
            // A memo source is filled through assignMemo and every other kind through assign, and
            // both return 0 on success.
            ASSERT_EQ(c.source.type == 'M' ? s->field(1)->assignMemo(QByteArrayView(c.value))
                                           : s->field(1)->assign(QByteArrayView(c.value)),
                      0);
            ASSERT_EQ(s->append(), 0);
        }
        const auto before = updatetest::Snapshot(dir.path());
        xbase::Engine engine;
        const auto e =
            MergeTableById(engine, source, target, update::SilentReporter(), {QStringLiteral("DFBERITA")});
        if (!c.stored) {
            ASSERT_TRUE(e);
            EXPECT_TRUE(e.text.contains(QLatin1String(c.message))) << qPrintable(e.text);
            // A field of another kind is found before anything is written.
            if (c.source.type != c.target.type && !(c.source.type == 'N' && c.target.type == 'I')) {
                EXPECT_EQ(updatetest::Differences(before, updatetest::Snapshot(dir.path())), QStringList());
            }
            continue;
        }
        ASSERT_FALSE(e) << qPrintable(e.text);
        xbase::Table* t = engine.open(target);
        ASSERT_NE(t, nullptr);
        t->selectTag(t->tag(QStringLiteral("ID_TG")));
        ASSERT_EQ(t->seekNumber(2), 0);
        const xbase::Field& x = *t->field(1);
        // A memo target is compared by its memo text and any other field by its trimmed text. For
        // example, "1.5" into N 12,2 reads back as "1.50".
        EXPECT_EQ(x.isMemo() ? x.memo() : x.text().trimmed(), QByteArray(c.stored));
    }
}

// A value that does not read whole as its field's kind is refused, naming the record and the
// field, and the content table keeps the value it had; anything a reader takes whole goes in.
TEST(MergeTableById, AValueThatDoesNotReadWholeAsItsKindIsRefusedNeverStoredAsAnother)
{
    // The target record ID 2 holds a valid value, and the package record with the same ID is
    // overwritten. The package's bytes are then patched in the file, so values the field API would
    // not write can reach the merge.
    const struct
    {
        const char* name;
        xbase::FieldInfo source;
        xbase::FieldInfo target;
        QByteArray stored;  // the source's bytes, right-justified
        const char* result; // the target's value after the merge, trimmed; null: refused
        const char* why;    // the reason given when refused
    } cases[] = {
        {"the overflow mark in a number of another width",
         {"X", 'N', 5},
         {"X", 'N', 10},
         "***",
         nullptr,
         "\"***\" bukan angka"},
        {"the overflow mark in a number of the same width",
         {"X", 'N', 10},
         {"X", 'N', 10},
         "**********",
         nullptr,
         "\"**********\" bukan angka"},
        {"digits followed by text",
         {"X", 'N', 10},
         {"X", 'N', 10},
         "12abc",
         nullptr,
         "\"12abc\" bukan angka"},
        {"a sign alone", {"X", 'N', 10}, {"X", 'N', 12}, "-", nullptr, "\"-\" bukan angka"},
        {"a date that is not a date",
         {"X", 'D'},
         {"X", 'D'},
         "2015XX01",
         nullptr,
         "\"2015XX01\" bukan tanggal"},
        {"a date that does not exist",
         {"X", 'D'},
         {"X", 'D'},
         "20150230",
         nullptr,
         "\"20150230\" bukan tanggal"},
        {"a logical that is none", {"X", 'L'}, {"X", 'L'}, "x", nullptr, "\"x\" bukan nilai logika"},
        {"a negative fraction", {"X", 'N', 10, 2}, {"X", 'N', 12, 2}, "-1.50", "-1.50", nullptr},
        {"a number with an exponent", {"X", 'N', 10}, {"X", 'N', 12}, "1.5E+03", "1500", nullptr},
        {"a blank number", {"X", 'N', 5}, {"X", 'N', 10}, "", "", nullptr},
        {"a blank date", {"X", 'D'}, {"X", 'D'}, "", "", nullptr},
        {"an unknown logical", {"X", 'L'}, {"X", 'L'}, "?", "?", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("DFBERITA"));
        const QString source = dir.filePath(QStringLiteral("BERITA"));
        QByteArray before;
        {
            xbase::Engine engine;
            xbase::Table* t = engine.create(target, {{"ID", 'N', 10}, c.target});
            ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
            ASSERT_EQ(t->appendStart(), 0);
            ASSERT_EQ(t->blank(), 0);
            t->field(0)->assignLong(2);
            // Each target kind gets a valid value that differs from every package value, so a
            // refused merge is seen to keep it.
            ASSERT_EQ(t->field(1)->assign(QByteArrayView(c.target.type == 'D'   ? "20150701"
                                                         : c.target.type == 'L' ? "T"
                                                                                : "7")),
                      0);
            ASSERT_EQ(t->append(), 0);
            // The target field's raw bytes are kept, so a refusal can be checked to leave them
            // exactly as they were.
            before = t->field(1)->raw();
            ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), "ID", {}, false, false, false}), nullptr);
            xbase::Table* s = engine.create(source, {{"ID", 'N', 10}, c.source});
            ASSERT_NE(s, nullptr) << qPrintable(engine.errorText());
            ASSERT_EQ(s->appendStart(), 0);
            ASSERT_EQ(s->blank(), 0);
            s->field(0)->assignLong(2);
            ASSERT_EQ(s->append(), 0);
        }
        // The callback gets the whole file's bytes, the header length, an unused value, and the
        // field's offset and width. It overwrites width bytes at headerLength + offset with the
        // case's bytes padded on the left; for example, "-" in width 10 becomes nine spaces and
        // then "-".
        updatetest::EditTable(
            source, "X", [&](QByteArray& dbf, int headerLength, int, int offset, int width) {
                dbf.replace(headerLength + offset, width, c.stored.rightJustified(width, ' '));
            });
        xbase::Engine engine;
        const auto e =
            MergeTableById(engine, source, target, update::SilentReporter(), {QStringLiteral("DFBERITA")});
        xbase::Table* t = engine.open(target);
        ASSERT_NE(t, nullptr);
        t->selectTag(t->tag(QStringLiteral("ID_TG")));
        ASSERT_EQ(t->seekNumber(2), 0);
        // The whole error text is checked. It names field 2, record 1 and its ID 2, and ends with
        // the reason for that case.
        if (!c.result) {
            ASSERT_TRUE(e);
            EXPECT_EQ(e.text, QStringLiteral(
                                  "Kolom 2 (X) rekaman 1 (ID 2) tabel BERITA tidak dapat dipasang ke kolom X "
                                  "tabel DFBERITA: %1.")
                                  .arg(QLatin1String(c.why)));
            // The refused value must not replace the target's original bytes.
            EXPECT_EQ(t->field(1)->raw(), before);
            continue;
        }
        ASSERT_FALSE(e) << qPrintable(e.text);
        // A value the reader takes whole is stored as a value: "1.5E+03" lands as "1500" in the N
        // 12 field, and a blank or "?" is kept as given.
        EXPECT_EQ(t->field(1)->raw().trimmed(), QByteArray(c.result));
    }
}
