// Tables: creating, appending, changing, deleting, packing, memos, file names, switches,
// errors on garbled files, and the in-memory read optimisation.
#include "testsupport.h"
#include "xbase/engine.h"
#include "xbase/filestore.h"
#include "xbase/inspect.h"
#include "xbase/memo_p.h"
#include "xbase/result.h"
#include "xbase/table.h"
#include "xbase/value.h"
#include "xbase_support.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace xbase;

namespace {

// Field list shared by most tests. With the deletion flag the record is 87 bytes: 1 + 10 + 40 + 8
// + 4 + 1 + 1 + 10 + 12, so BODY takes 10 bytes. The hand-worked byte offsets further down rely on
// this order and these widths.
const std::vector<FieldInfo> kRegulationFields = {
    {"ID", 'N', 10},      {"NOMORDOKUM", 'C', 40}, {"TGL", 'D'},  {"TAHUN", 'N', 4},
    {"DOKPAJAK", 'N', 1}, {"AKTIF", 'L'},          {"BODY", 'M'}, {"AMOUNT", 'N', 12, 2},
};

// Hashes a whole file so a test can tell whether opening it changed any byte. A file that cannot
// be opened hashes to an empty array, which still compares equal before and after.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Appends n regulations: ID i, TGL spread over 2020, memo bodies of growing size.
void fillRegulations(Table& t, int n)
{
    // Every value can be recomputed from i. Record 7 gets TGL 2020-08-08 (month 1 + 7%12, day 1 +
    // 7%28), AMOUNT 7 × 1.25 = 8.75 and AKTIF false. Its memo holds one copy of its text, since
    // 7%7 + 1 = 1.
    for (int i = 1; i <= n; ++i) {
        // An ASSERT in a helper returns only from the helper. A failed step stops the loop and is
        // recorded, but the calling test goes on.
        ASSERT_EQ(t.appendStart(), 0);
        ASSERT_EQ(t.blank(), 0);
        ASSERT_EQ(t.field(QStringLiteral("ID"))->assignLong(i), 0);
        ASSERT_EQ(t.field(QStringLiteral("NOMORDOKUM"))->assign(QStringLiteral("PER-%1/PJ/2020").arg(i)), 0);
        ASSERT_EQ(t.field(QStringLiteral("TGL"))->assignDate(julianFromYmd(2020, 1 + i % 12, 1 + i % 28)), 0);
        ASSERT_EQ(t.field(QStringLiteral("TAHUN"))->assignLong(2020), 0);
        ASSERT_EQ(t.field(QStringLiteral("DOKPAJAK"))->assignLong(i % 2), 0);
        ASSERT_EQ(t.field(QStringLiteral("AKTIF"))->assignLogical(i % 3 == 0), 0);
        // The memo holds i%7 + 1 copies of its text, so memo sizes vary from one to seven copies
        // across the records.
        ASSERT_EQ(t.field(QStringLiteral("BODY"))
                      ->assignMemo(QStringLiteral("{\\rtf1 isi %1 ").arg(i).repeated(i % 7 + 1)),
                  0);
        ASSERT_EQ(t.field(QStringLiteral("AMOUNT"))->assignDouble(i * 1.25), 0);
        ASSERT_EQ(t.append(), 0);
    }
}

} // namespace

TEST(Table, CreatesFoxProTablesThatReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dfrule"));
    {
        // The engine lives in an inner scope so it is destroyed before the files are read raw. The
        // byte checks below therefore see what it left on disk.
        Engine engine;
        Table* t = engine.create(path, kRegulationFields);
        ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
        // 0xF5 is the FoxPro version byte for a table with a memo file, which is why a .fpt
        // appears beside the .dbf.
        EXPECT_EQ(t->version(), 0xF5);
        fillRegulations(*t, 20);
        EXPECT_EQ(t->recordCount(), 20u);
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("dfrule.dbf"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("dfrule.fpt"))));
    const QByteArray bytes = testsupport::ReadFile(dir.filePath(QStringLiteral("dfrule.dbf")));
    EXPECT_EQ(std::uint8_t(bytes[0]), 0xF5);
    EXPECT_EQ(std::uint8_t(bytes.back()), 0x1A); // end-of-file mark after the last record
    EXPECT_EQ(std::uint8_t(bytes[29]), 0x03);    // Windows-1252

    Engine engine;
    Table* t = engine.open(path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->recordCount(), 20u);
    // Record 7 is checked because its values are predictable: the date 2020-08-08, the amount 8.75
    // right-aligned in 12 bytes, AKTIF false since 7 is not a multiple of 3, and a single copy of
    // its memo text.
    ASSERT_EQ(t->go(7), 0);
    // The lower-case name still finds ID, so field lookup ignores case.
    EXPECT_EQ(t->field(QStringLiteral("id"))->toLong(), 7);
    EXPECT_EQ(t->field(QStringLiteral("NOMORDOKUM"))->raw(),
              QByteArray("PER-7/PJ/2020").leftJustified(40, ' '));
    EXPECT_EQ(t->field(QStringLiteral("TGL"))->raw(), QByteArray("20200808"));
    EXPECT_EQ(t->field(QStringLiteral("AMOUNT"))->raw(), QByteArray("        8.75"));
    EXPECT_FALSE(t->field(QStringLiteral("AKTIF"))->toBool());
    EXPECT_EQ(t->field(QStringLiteral("BODY"))->memoText(), QStringLiteral("{\\rtf1 isi 7 ").repeated(1));
    // Record 6 shows the other branch: 6%7 + 1 = 7 copies of its memo text, and AKTIF true because
    // 6%3 == 0.
    ASSERT_EQ(t->go(6), 0);
    EXPECT_EQ(t->field(QStringLiteral("BODY"))->memoText(), QStringLiteral("{\\rtf1 isi 6 ").repeated(7));
    EXPECT_TRUE(t->field(QStringLiteral("AKTIF"))->toBool());
}

TEST(Table, NamesAreFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    {
        Engine engine;
        Table* t = engine.create(dir.filePath(QStringLiteral("dfrule")), kRegulationFields);
        ASSERT_NE(t, nullptr);
        fillRegulations(*t, 5);
        ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), "ID", {}, false, false, false}), nullptr);
    }
    QDir d(dir.path());
    // Each of the three files gets a different case, so the opener must match each base name and
    // extension without regard to case.
    ASSERT_TRUE(d.rename(QStringLiteral("dfrule.dbf"), QStringLiteral("DFRULE.DBF")));
    ASSERT_TRUE(d.rename(QStringLiteral("dfrule.fpt"), QStringLiteral("Dfrule.FPT")));
    ASSERT_TRUE(d.rename(QStringLiteral("dfrule.cdx"), QStringLiteral("dfRule.cdx")));
    // A bare name, a lower-case one and one with a mixed-case extension must all resolve to the
    // same three files.
    for (const char* name : {"DFRULE", "dfrule", "DfRuLe.dbf"}) {
        Engine engine;
        Table* t = engine.open(dir.filePath(QString::fromLatin1(name)));
        ASSERT_NE(t, nullptr) << name << qPrintable(engine.errorText());
        // The alias is the upper-cased base name, whatever spelling was used to open.
        EXPECT_EQ(t->alias(), QStringLiteral("DFRULE"));
        ASSERT_NE(t->tag(QStringLiteral("id_tg")), nullptr);
        t->selectTag(t->tag(QStringLiteral("ID_TG")));
        // Seeking 4 on ID_TG lands on record 4, whose memo holds 4%7 + 1 = 5 copies. This shows
        // that the renamed .cdx and .fpt were both found.
        EXPECT_EQ(t->seekNumber(4), 0);
        EXPECT_EQ(t->field(QStringLiteral("BODY"))->memoText(), QStringLiteral("{\\rtf1 isi 4 ").repeated(5));
    }
}

TEST(Table, SwitchesAndTheKeptError)
{
    QTemporaryDir dir;
    Engine engine;
    std::vector<int> reported;
    // Records every code passed to the handler, so the test can tell reported errors from silent
    // ones.
    engine.setErrorHandler([&](int code, const QString&) { reported.push_back(code); });
    const QString path = dir.filePath(QStringLiteral("setting"));
    Table* t = engine.create(path, {{"KEY", 'C', 50}, {"VALUE", 'M'}});
    ASSERT_NE(t, nullptr);
    engine.close(t);

    // Safety refuses to create over an existing table; switched off, it replaces it.
    EXPECT_EQ(engine.create(path, {{"OTHER", 'C', 5}}), nullptr);
    // With safety on, creating over the existing "setting" table fails with ErrorCreate. The code
    // stays set until it is reset.
    EXPECT_EQ(engine.errorCode(), rc::ErrorCreate);
    EXPECT_EQ(engine.resetErrorCode(0), rc::ErrorCreate); // returns the code it replaces
    EXPECT_EQ(engine.errorCode(), 0);
    // setSafety returns the switch's previous value, true here. The later call returns false
    // because the switch was off by then.
    EXPECT_TRUE(engine.setSafety(false));
    Table* again = engine.create(path, {{"OTHER", 'C', 5}});
    ASSERT_NE(again, nullptr);
    // The replacing table has only the one OTHER field, so the old KEY/VALUE structure is gone.
    EXPECT_EQ(again->fieldCount(), 1);
    EXPECT_FALSE(engine.setSafety(true));
    engine.close(again);

    // A failed open: reported (negative) or silent (positive), never success.
    reported.clear();
    // With reporting on, a missing table sets ErrorOpen and calls the handler once.
    EXPECT_EQ(engine.open(dir.filePath(QStringLiteral("missing"))), nullptr);
    EXPECT_EQ(engine.resetErrorCode(), rc::ErrorOpen);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_TRUE(engine.setReportOpenErrors(false));
    // With open errors not reported, the same failure leaves the positive code NoOpen and skips
    // the handler, so the count stays at 1.
    EXPECT_EQ(engine.open(dir.filePath(QStringLiteral("missing"))), nullptr);
    EXPECT_EQ(engine.resetErrorCode(), rc::NoOpen);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_FALSE(engine.setReportOpenErrors(true));

    // Missing field names: an error only while that switch is on.
    Table* s = engine.open(path);
    ASSERT_NE(s, nullptr);
    // The reopened table has only KEY and VALUE. NOPE is therefore unknown and returns null with
    // ErrorFieldName.
    EXPECT_EQ(s->field(QStringLiteral("NOPE")), nullptr);
    EXPECT_EQ(engine.resetErrorCode(), rc::ErrorFieldName);
    EXPECT_TRUE(engine.setReportFieldNameErrors(false));
    EXPECT_EQ(s->field(QStringLiteral("NOPE")), nullptr);
    // The previous resetErrorCode cleared the code, so 0 here shows that the second failed lookup
    // set nothing.
    EXPECT_EQ(engine.errorCode(), 0);

    // The error stays until it is read and reset.
    EXPECT_LT(s->go(99), 0);
    // The table has no records, so go(99) fails and top gives Eof. The stored code is still the
    // one from go, which shows that a later call neither overwrites nor clears it.
    EXPECT_EQ(s->top(), rc::Eof);
    EXPECT_EQ(engine.errorCode(), rc::ErrorRecordNumber);
    EXPECT_EQ(engine.resetErrorCode(), rc::ErrorRecordNumber);
}

TEST(Table, WalkCodes)
{
    QTemporaryDir dir;
    Engine engine;
    Table* t = engine.create(dir.filePath(QStringLiteral("walk")), {{"N", 'N', 5}});
    ASSERT_NE(t, nullptr);
    // On an empty table top gives Eof and leaves the table standing at end of file.
    EXPECT_EQ(t->top(), rc::Eof); // empty table
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->skip(1), rc::Eof);
    for (int i = 1; i <= 5; ++i) {
        t->appendStart();
        t->field(0)->assignLong(i * 10);
        ASSERT_EQ(t->append(), 0);
    }
    EXPECT_EQ(t->top(), 0);
    EXPECT_EQ(t->recordNumber(), 1u);
    // Skipping back from the first record gives Bof but does not move, and the record's value is
    // still readable.
    EXPECT_EQ(t->skip(-1), rc::Bof); // stays on the first record
    EXPECT_EQ(t->recordNumber(), 1u);
    EXPECT_EQ(t->field(0)->toLong(), 10);
    EXPECT_EQ(t->skip(3), 0);
    EXPECT_EQ(t->recordNumber(), 4u);
    // From record 4, two steps forward pass record 5 and land on the end position, which is the
    // record count plus one: 6.
    EXPECT_EQ(t->skip(2), rc::Eof);
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->recordNumber(), 6u);
    EXPECT_TRUE(t->field(0)->isBlank()); // the end of file has a blank record
    // A step back from the end position lands on the last real record, 5.
    EXPECT_EQ(t->skip(-1), 0);
    EXPECT_EQ(t->recordNumber(), 5u);
    EXPECT_EQ(t->bottom(), 0);
    EXPECT_EQ(t->field(0)->toLong(), 50);
    // go refuses both record 0 and the end position 6; only 1 to 5 are valid targets.
    EXPECT_EQ(t->go(0), rc::ErrorRecordNumber);
    EXPECT_EQ(t->go(6), rc::ErrorRecordNumber);
    EXPECT_EQ(t->go(3), 0);
    EXPECT_EQ(t->field(0)->toLong(), 30);
}

TEST(Table, FieldAssignmentHelpers)
{
    QTemporaryDir dir;
    Engine engine;
    // Visual FoxPro format is needed for the T, I, B and Y types. N is 6 wide with 2 decimals, and
    // B is declared 8 wide with 2 decimals.
    Table* t = engine.create(dir.filePath(QStringLiteral("fav")),
                             {{"NAME", 'C', 8},
                              {"N", 'N', 6, 2},
                              {"D", 'D'},
                              {"L", 'L'},
                              {"T", 'T'},
                              {"I", 'I'},
                              {"B", 'B', 8, 2},
                              {"Y", 'Y'},
                              {"M", 'M'}},
                             TableFormat::VisualFoxPro);
    ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
    // Before appendStart there is no record buffer, so even an assignment that would fit is
    // refused.
    EXPECT_EQ(t->field(0)->assign(QByteArrayView("x")), rc::ErrorNoRecord); // no record yet
    engine.resetErrorCode();
    ASSERT_EQ(t->appendStart(), 0);
    Field& name = *t->field(0);
    // The text is stored in the table's Windows-1252 code page, where é becomes the single byte
    // 0xE9. The 12-character string is then cut to the 8-byte width.
    EXPECT_EQ(name.assign(QStringLiteral("Café au lait")), 0);
    EXPECT_EQ(name.raw(), QByteArray("Caf\xe9 au "));
    EXPECT_EQ(name.string(), QStringLiteral("Café au "));
    EXPECT_EQ(name.assign(QByteArrayView("ab")), 0);
    EXPECT_EQ(name.raw(), QByteArray("ab      "));

    Field& n = *t->field(1);
    EXPECT_EQ(n.assignDouble(3.14159), 0);
    // 3.14159 in width 6 with 2 decimals rounds to 3.14 and is right-aligned behind two blanks.
    EXPECT_EQ(n.raw(), QByteArray("  3.14"));
    EXPECT_EQ(n.assignLong(-12), 0);
    // A whole number still gets the field's two decimals: -12 becomes "-12.00", exactly 6 bytes.
    EXPECT_EQ(n.raw(), QByteArray("-12.00"));
    // "123456.70" would need 9 bytes. The decimals are dropped instead, and the value rounds to
    // 123457, which fits in 6.
    EXPECT_EQ(n.assignDouble(123456.7), 0); // fewer decimals rather than asterisks
    EXPECT_EQ(n.raw(), QByteArray("123457"));
    // 12345678 needs 8 bytes even with no decimals. It cannot fit in 6, so the previous content
    // stays.
    EXPECT_EQ(n.assignDouble(12345678.0), rc::ErrorFieldWidth); // refused, value kept
    EXPECT_EQ(n.raw(), QByteArray("123457"));
    engine.resetErrorCode();

    Field& d = *t->field(2);
    // Julian day 2451545 is 1 January 2000, stored in CCYYMMDD form.
    EXPECT_EQ(d.assignDate(2451545), 0);
    EXPECT_EQ(d.raw(), QByteArray("20000101"));
    EXPECT_EQ(d.assignDateText("20240229"), 0);
    EXPECT_EQ(d.julian(), julianFromYmd(2024, 2, 29));
    // 2023 is not a leap year, so 29 February is rejected and the stored 20240229 is kept.
    EXPECT_EQ(d.assignDateText("20230229"), rc::ErrorParameter);
    EXPECT_EQ(d.raw(), QByteArray("20240229"));
    engine.resetErrorCode();

    EXPECT_EQ(t->field(3)->assignLogical(true), 0);
    EXPECT_EQ(t->field(3)->raw(), QByteArray("T"));
    Field& ts = *t->field(4);
    // Date-time text is CCYYMMDDhh:mm:ss, and julian() returns only its date part.
    EXPECT_EQ(ts.assignDateTime(QByteArrayView("2015063014:05:09")), 0);
    EXPECT_EQ(ts.dateTimeText(), QByteArray("2015063014:05:09"));
    EXPECT_EQ(ts.julian(), julianFromYmd(2015, 6, 30));
    // Hour 25 is out of range, so the text is refused.
    EXPECT_EQ(ts.assignDateTime(QByteArrayView("2015063025:00:00")), rc::ErrorParameter);
    engine.resetErrorCode();
    EXPECT_EQ(t->field(5)->assignLong(-7), 0);
    EXPECT_EQ(t->field(5)->toLong(), -7);
    EXPECT_EQ(t->field(5)->assignLong(5000000000LL), rc::ErrorFieldWidth);
    engine.resetErrorCode();
    EXPECT_EQ(t->field(6)->assignDouble(1.5e10), 0);
    EXPECT_EQ(t->field(6)->toDouble(), 1.5e10);
    EXPECT_EQ(t->field(7)->assignDouble(12.3456), 0);
    EXPECT_DOUBLE_EQ(t->field(7)->toDouble(), 12.3456);
    // The memo holds a NUL and a 0x1A byte. Reading it back whole after the record is written
    // shows the memo is stored by length and does not stop at either byte.
    const QByteArray binary("\x00\x01\xff\x1a rtf", 8);
    EXPECT_EQ(t->field(8)->assignMemo(QByteArrayView(binary)), 0);
    ASSERT_EQ(t->append(), 0);
    ASSERT_EQ(t->go(1), 0);
    EXPECT_EQ(t->field(8)->memo(), binary);
    // Read after go(1), the date-time shows it survived the write to disk unchanged.
    EXPECT_EQ(t->field(4)->dateTimeText(), QByteArray("2015063014:05:09"));
}

TEST(Table, AppendStartKeepsTheCurrentValuesUntilBlank)
{
    QTemporaryDir dir;
    Engine engine;
    Table* t = engine.create(dir.filePath(QStringLiteral("copy")), {{"A", 'C', 4}, {"M", 'M'}});
    ASSERT_NE(t, nullptr);
    t->appendStart();
    t->field(0)->assign(QByteArrayView("one"));
    t->field(1)->assignMemo(QByteArrayView("memo one"));
    ASSERT_EQ(t->append(), 0);
    t->appendStart(); // as xBase engines do: the buffer starts as a copy, memos excepted
    EXPECT_EQ(t->field(0)->raw(), QByteArray("one "));
    // The new buffer's memo is empty although the last record had "memo one", so only the non-memo
    // fields are copied.
    EXPECT_TRUE(t->field(1)->memo().isEmpty());
    t->blank();
    // blank clears the copied "one" so the second record is stored empty.
    EXPECT_TRUE(t->field(0)->isBlank());
    ASSERT_EQ(t->append(), 0);
    EXPECT_EQ(t->recordCount(), 2u);
    // The previous append consumed the buffer, so another append without a new appendStart fails.
    EXPECT_EQ(t->append(), rc::ErrorAppend); // append needs appendStart
}

TEST(Table, DeletePackAndMemoCompression)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("savelist"));
    Engine engine;
    Table* t = engine.create(path, kRegulationFields);
    ASSERT_NE(t, nullptr);
    fillRegulations(*t, 30);
    // Grown memos go to new blocks; the old ones stay until compression.
    for (int r = 1; r <= 30; ++r) {
        // Each memo is replaced by 40 copies of a longer text. The replaced shorter memos remain
        // as dead space in the memo file.
        ASSERT_EQ(t->go(r), 0);
        ASSERT_EQ(
            t->field(QStringLiteral("BODY"))->assignMemo(QStringLiteral("panjang %1 ").arg(r).repeated(40)),
            0);
    }
    ASSERT_EQ(t->flush(), 0);
    // This deletes records 2, 5, 8 … 29, ten in all. Recalling record 2 leaves nine deleted, so
    // pack keeps 30 − 9 = 21.
    for (int r = 2; r <= 30; r += 3) {
        ASSERT_EQ(t->go(r), 0);
        ASSERT_EQ(t->deleteRecord(), 0);
        EXPECT_TRUE(t->isDeleted());
    }
    ASSERT_EQ(t->go(2), 0);
    ASSERT_EQ(t->recall(), 0);
    // The size is measured after the replacements and before compression, while the file still
    // holds both the old and the new memo blocks.
    const qint64 memoBefore = QFileInfo(dir.filePath(QStringLiteral("savelist.fpt"))).size();
    ASSERT_EQ(t->pack(), 0);
    EXPECT_EQ(t->recordCount(), 30u - 9u);
    std::vector<long> ids;
    // After pack, each surviving record must still find its own memo text. This shows the memo
    // pointers moved with the records.
    for (int rc = t->top(); rc == 0; rc = t->skip(1)) {
        ids.push_back(long(t->field(QStringLiteral("ID"))->toLong()));
        EXPECT_EQ(t->field(QStringLiteral("BODY"))->memoText(),
                  QStringLiteral("panjang %1 ").arg(ids.back()).repeated(40));
    }
    EXPECT_EQ(ids.size(), 21u);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 2); // recalled
    EXPECT_EQ(ids[2], 3);
    // Compression rewrites the memo file with only the memos that live records point to. The walk
    // below checks that every pointer was rewritten to match.
    ASSERT_EQ(t->compressMemo(), 0);
    const qint64 memoAfter = QFileInfo(dir.filePath(QStringLiteral("savelist.fpt"))).size();
    EXPECT_LT(memoAfter, memoBefore * 2 / 3); // the 21 live values only, no replaced ones
    for (int rc = t->top(); rc == 0; rc = t->skip(1))
        EXPECT_EQ(t->field(QStringLiteral("BODY"))->memoText(),
                  QStringLiteral("panjang %1 ").arg(t->field(QStringLiteral("ID"))->toLong()).repeated(40));
    // No temporary files are left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(Table, MemoBlockSizesAndDbaseMemos)
{
    QTemporaryDir dir;
    Engine engine;
    // FoxPro with a 512-byte block size, as Perl XBase and FoxPro 2.x write it.
    {
        Table* t = engine.create(dir.filePath(QStringLiteral("m512")), {{"M", 'M'}});
        ASSERT_NE(t, nullptr);
        engine.close(t);
        QByteArray fpt = testsupport::ReadFile(dir.filePath(QStringLiteral("m512.fpt")));
        // The FPT header holds the next free block big-endian in bytes 0–3 and the block size
        // big-endian in bytes 6–7. Byte 3 = 1 makes block 1, the first after a 512-byte header,
        // the next free one.
        fpt[3] = 1; // next free block 1
        // Bytes 6 and 7 become 0x02 0x00, which is 512 big-endian.
        fpt[6] = 2; // block size 512
        fpt[7] = 0;
        testsupport::WriteFile(dir.filePath(QStringLiteral("m512.fpt")), fpt);
        t = engine.open(dir.filePath(QStringLiteral("m512")));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->memoFile()->blockSize(), 512);
        for (int i = 0; i < 3; ++i) {
            t->appendStart();
            // The memos are 1, 701 and 1401 bytes long; the last two each need more than one
            // 512-byte block.
            t->field(0)->assignMemo(QByteArray(700 * i + 1, char('a' + i)));
            ASSERT_EQ(t->append(), 0);
        }
        // The file grows by whole blocks, so its size stays a multiple of 512.
        EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("m512.fpt"))).size() % 512, 0);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(t->go(std::uint32_t(i + 1)), 0);
            EXPECT_EQ(t->field(0)->memo(), QByteArray(700 * i + 1, char('a' + i)));
        }
    }
    // dBASE III: .dbt with 0x1A-terminated text.
    Table* d = engine.create(dir.filePath(QStringLiteral("old")), {{"NAME", 'C', 5}, {"NOTES", 'M'}},
                             TableFormat::DBase3);
    ASSERT_NE(d, nullptr);
    // 0x83 is the dBASE III version byte for a table with memos, which go to a .dbt file rather
    // than a .fpt.
    EXPECT_EQ(d->version(), 0x83);
    d->appendStart();
    d->field(1)->assignMemo(QByteArrayView("dBASE III memo"));
    ASSERT_EQ(d->append(), 0);
    ASSERT_EQ(d->go(1), 0);
    EXPECT_EQ(d->field(1)->memo(), QByteArray("dBASE III memo"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("old.dbt"))));
    // Its header's next free block set back to the first memo's: the next memo goes past both.
    d->appendStart();
    // 600 bytes plus the terminator need two 512-byte blocks. With the first memo in block 1, this
    // one takes blocks 2 and 3, leaving block 4 as the next free one.
    d->field(1)->assignMemo(QByteArray(600, 'x'));
    ASSERT_EQ(d->append(), 0);
    EXPECT_EQ(inspect::check(*d), QStringList());
    engine.close(d);
    QByteArray dbt = testsupport::ReadFile(dir.filePath(QStringLiteral("old.dbt")));
    // The first four bytes of the .dbt hold the next free block, little-endian here. Writing 1
    // points it back at the first memo's block.
    dbt.replace(0, 4, QByteArray("\x01\0\0\0", 4));
    testsupport::WriteFile(dir.filePath(QStringLiteral("old.dbt")), dbt);
    d = engine.open(dir.filePath(QStringLiteral("old")));
    ASSERT_NE(d, nullptr);
    const QStringList lagging = inspect::check(*d);
    ASSERT_EQ(lagging.size(), 1);
    // The check weighs the header's 1 against the 4 blocks in use: block 0 is the header, block 1
    // the first memo, blocks 2–3 the long memo.
    EXPECT_TRUE(lagging[0].startsWith(QLatin1String("the memo file's header counts 1 blocks of 512 bytes, but its "
                                                    "memos take 4")))
        << qPrintable(lagging[0]);
    // The next memo is written past the blocks in use, not at block 1 as the header says. The
    // clean check and the read-back of all three memos below confirm that nothing was overwritten.
    d->appendStart();
    d->field(1)->assignMemo(QByteArrayView("third"));
    ASSERT_EQ(d->append(), 0);
    EXPECT_EQ(inspect::check(*d), QStringList());
    const QByteArray memos[] = {"dBASE III memo", QByteArray(600, 'x'), "third"};
    for (std::uint32_t r = 1; r <= 3; ++r) {
        ASSERT_EQ(d->go(r), 0);
        EXPECT_EQ(d->field(1)->memo(), memos[r - 1]) << r;
    }
}

TEST(Table, RecordCountIsClampedToTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut"));
    {
        Engine engine;
        Table* t = engine.create(path, {{"N", 'N', 8}});
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < 10; ++i) {
            t->appendStart();
            t->field(0)->assignLong(i);
            // The append result is not checked here. The truncation below assumes ten 9-byte
            // records were written.
            t->append();
        }
    }
    QByteArray bytes = testsupport::ReadFile(path + QStringLiteral(".dbf"));
    // Each record is 9 bytes: the deletion flag plus the 8-digit N. Chopping 1 + 9 + 4 leaves 8
    // whole records and 5 bytes of record 9, while the header still says 10.
    bytes.chop(1 + 9 + 4); // the end mark, record 10 and part of record 9
    testsupport::WriteFile(path + QStringLiteral(".dbf"), bytes);
    Engine engine;
    Table* t = engine.open(path);
    ASSERT_NE(t, nullptr);
    // The count is the smaller of the header's 10 and the 8 whole records the file holds.
    EXPECT_EQ(t->recordCount(), 8u);
    EXPECT_EQ(t->header().headerRecordCount, 10u);
    t->appendStart();
    t->field(0)->assignLong(99);
    // The new record becomes record 9, written over the partial one. The header is rewritten to 9,
    // as the second engine sees.
    ASSERT_EQ(t->append(), 0);
    EXPECT_EQ(t->recordCount(), 9u);
    EXPECT_EQ(t->field(0)->toLong(), 99);
    Engine other;
    Table* u = other.open(path);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->header().headerRecordCount, 9u);
}

TEST(Table, GarbledFilesAreErrorsAndStayUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("good"));
    {
        Engine engine;
        Table* t = engine.create(path, kRegulationFields);
        ASSERT_NE(t, nullptr);
        fillRegulations(*t, 3);
        // Creating a tag gives the table a .cdx, so all three files exist to be garbled.
        ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), "ID", {}, false, false, false}), nullptr);
    }
    const QByteArray dbf = testsupport::ReadFile(path + QStringLiteral(".dbf"));
    const QByteArray fpt = testsupport::ReadFile(path + QStringLiteral(".fpt"));
    const QByteArray cdx = testsupport::ReadFile(path + QStringLiteral(".cdx"));
    struct Garble
    {
        const char* what;
        QByteArray dbf, fpt, cdx;
        int code;
    };
    // Takes the bytes by value, so each case changes its own copy and the original bytes stay
    // intact for the next case.
    auto with = [](QByteArray b, int at, char v) {
        b[at] = v;
        return b;
    };
    // Each case garbles one file and keeps the other two good, and the code names the file
    // rejected: ErrorData for .dbf, ErrorMemo for .fpt, ErrorIndex for .cdx. Bytes 8–9 = 0xFF 0x7F
    // claim a 32767-byte header. Byte 48 is the first field's width, and byte 112 is the third
    // field's (TGL) width.
    const Garble cases[] = {
        {"empty table", QByteArray(), fpt, cdx, rc::ErrorData},
        {"header only half there", dbf.left(20), fpt, cdx, rc::ErrorData},
        {"unknown version", with(dbf, 0, 0x7F), fpt, cdx, rc::ErrorData},
        {"header longer than the file", with(with(dbf, 8, char(0xFF)), 9, char(0x7F)), fpt, cdx,
         rc::ErrorData},
        {"fields wider than a record", with(dbf, 32 + 16, char(200)), fpt, cdx, rc::ErrorData},
        {"date field 3 wide", with(dbf, 32 + 2 * 32 + 16, 3), fpt, cdx, rc::ErrorData},
        {"memo file truncated", dbf, fpt.left(100), cdx, rc::ErrorMemo},
        {"memo block size 0", dbf, with(with(fpt, 6, 0), 7, 0), cdx, rc::ErrorMemo},
        {"index truncated", dbf, fpt, cdx.left(700), rc::ErrorIndex},
        {"index root outside", dbf, fpt, with(with(cdx, 2, 0x7F), 3, 0x7F), rc::ErrorIndex},
        {"index not compact", dbf, fpt, with(cdx, 14, 0), rc::ErrorIndex},
    };
    for (const Garble& g : cases) {
        SCOPED_TRACE(g.what);
        QTemporaryDir d;
        const QString p = d.filePath(QStringLiteral("bad"));
        testsupport::WriteFile(p + QStringLiteral(".dbf"), g.dbf);
        testsupport::WriteFile(p + QStringLiteral(".fpt"), g.fpt);
        testsupport::WriteFile(p + QStringLiteral(".cdx"), g.cdx);
        // Hashes taken before and after the failed open show that the opener wrote nothing to any
        // of the three files, whichever one was bad.
        const QByteArray before = fileHash(p + QStringLiteral(".dbf")) +
                                  fileHash(p + QStringLiteral(".fpt")) + fileHash(p + QStringLiteral(".cdx"));
        Engine engine;
        EXPECT_EQ(engine.open(p), nullptr);
        EXPECT_EQ(engine.errorCode(), g.code) << qPrintable(engine.errorText());
        const QByteArray after = fileHash(p + QStringLiteral(".dbf")) + fileHash(p + QStringLiteral(".fpt")) +
                                 fileHash(p + QStringLiteral(".cdx"));
        EXPECT_EQ(before, after);
    }
    // A memo pointer into nowhere reads as empty and reports a memo error.
    QTemporaryDir d;
    const QString p = d.filePath(QStringLiteral("ptr"));
    QByteArray broken = dbf;
    // The header is 32 + 8 × 32 + 1 = 289 bytes. After it come the deletion flag and then ID,
    // NOMORDOKUM, TGL, TAHUN, DOKPAJAK and AKTIF, 65 bytes in all, so record 1's BODY starts at
    // 289 + 65 = 354.
    const int memoOffset = 32 * 8 + 33 + 1 + 10 + 40 + 8 + 4 + 1 + 1; // record 1's BODY
    // Block 999999 lies far past the end of this small memo file.
    broken.replace(memoOffset, 10, "    999999");
    testsupport::WriteFile(p + QStringLiteral(".dbf"), broken);
    testsupport::WriteFile(p + QStringLiteral(".fpt"), fpt);
    testsupport::WriteFile(p + QStringLiteral(".cdx"), cdx);
    Engine engine;
    Table* t = engine.open(p);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->go(1), 0);
    // The open itself succeeds, and the bad pointer is noticed only when the memo is read.
    EXPECT_TRUE(t->field(QStringLiteral("BODY"))->memo().isEmpty());
    EXPECT_EQ(engine.errorCode(), rc::ErrorMemo);
}

TEST(Table, ReadOptimisationServesReadsFromMemory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opt"));
    {
        Engine engine;
        Table* t = engine.create(path, kRegulationFields);
        ASSERT_NE(t, nullptr);
        // 400 records make a full walk take more than 400 reads, which the read counters below are
        // compared against.
        fillRegulations(*t, 400);
    }
    Engine engine;
    Table* t = engine.open(path);
    ASSERT_NE(t, nullptr);
    // Sums every ID and every memo length, so equal sums show that a walk saw the same data
    // whichever way it was read.
    auto walk = [&]() {
        long sum = 0;
        for (int rc = t->top(); rc == 0; rc = t->skip(1))
            sum += long(t->field(QStringLiteral("ID"))->toLong()) +
                   t->field(QStringLiteral("BODY"))->memo().size();
        return sum;
    };
    const long expected = walk();

    // Marked and started: the files are loaded once, then no read reaches the disk.
    EXPECT_FALSE(t->setReadOptimized(true));
    EXPECT_FALSE(t->heldInMemory()); // marked, but optimisation is not running
    ASSERT_EQ(engine.startOptimization(), 0);
    EXPECT_TRUE(t->heldInMemory());
    // Memory in use equals the table's file bytes, so the table and its memo are held whole.
    EXPECT_EQ(engine.stats().memoryInUse, t->fileBytes());
    engine.resetStats();
    EXPECT_EQ(walk(), expected);
    // While the table is held in memory, a walk makes neither plain file reads nor mapped reads.
    EXPECT_EQ(engine.stats().fileReads, 0u);
    EXPECT_EQ(engine.stats().mappedReads, 0u);
    EXPECT_GT(engine.stats().memoryReads, 400u);

    // Writes go to the file and to the memory copy alike.
    ASSERT_EQ(t->go(5), 0);
    ASSERT_EQ(t->field(QStringLiteral("NOMORDOKUM"))->assign(QByteArrayView("CHANGED")), 0);
    ASSERT_EQ(t->field(QStringLiteral("BODY"))->assignMemo(QByteArrayView("new body")), 0);
    // After the flush, the change is read back through this engine's memory copy and through a
    // second engine that reads the files. This shows that the disk and the copy agree.
    ASSERT_EQ(t->flush(), 0);
    ASSERT_EQ(t->go(5), 0);
    EXPECT_EQ(t->field(QStringLiteral("NOMORDOKUM"))->raw().trimmed(), QByteArray("CHANGED"));
    EXPECT_EQ(t->field(QStringLiteral("BODY"))->memo(), QByteArray("new body"));
    {
        Engine other;
        Table* u = other.open(path);
        ASSERT_NE(u, nullptr);
        ASSERT_EQ(u->go(5), 0);
        EXPECT_EQ(u->field(QStringLiteral("NOMORDOKUM"))->raw().trimmed(), QByteArray("CHANGED"));
        EXPECT_EQ(u->field(QStringLiteral("BODY"))->memo(), QByteArray("new body"));
    }

    // Suspended: back to the file.
    ASSERT_EQ(engine.suspendOptimization(), 0);
    EXPECT_FALSE(t->heldInMemory());
    EXPECT_EQ(engine.stats().memoryInUse, 0);
    engine.resetStats();
    walk();
    EXPECT_GT(engine.stats().fileReads + engine.stats().mappedReads, 400u);
    EXPECT_EQ(engine.stats().memoryReads, 0u);

    // A limit smaller than the table keeps it on disk.
    const std::int64_t previous = engine.setMemoryLimit(1000);
    EXPECT_EQ(previous, 128LL * 1024 * 1024);
    engine.startOptimization();
    // The table's files exceed 1000 bytes, so starting optimisation leaves the table on disk.
    EXPECT_FALSE(t->heldInMemory());
    // Raising the limit back while optimisation is running loads the table at once, as the next
    // check shows.
    EXPECT_EQ(engine.setMemoryLimit(previous), 1000);
    EXPECT_TRUE(t->heldInMemory());
    // Unmarking returns the previous mark, true, and releases the memory copy.
    EXPECT_TRUE(t->setReadOptimized(false));
    EXPECT_FALSE(t->heldInMemory());
}

TEST(Table, VisualFoxProNullsAndCodePages)
{
    QTemporaryDir dir;
    Engine engine;
    // The fifth initializer makes NAME and N nullable, while the memo field M is not.
    Table* t = engine.create(dir.filePath(QStringLiteral("vfp")),
                             {{"NAME", 'C', 10, 0, true}, {"N", 'N', 5, 0, true}, {"M", 'M'}},
                             TableFormat::VisualFoxPro);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->version(), 0x30);
    // That is 32 + 128 + 1 + 263 = 424 bytes. The hidden _NullFlags field counts in the header but
    // not in fieldCount, which stays 3.
    EXPECT_EQ(t->header().headerLength, 32 + 4 * 32 + 1 + 263); // three fields, _NullFlags, backlink
    EXPECT_EQ(t->fieldCount(), 3);
    t->appendStart();
    ASSERT_EQ(t->field(0)->assignNull(), 0);
    ASSERT_EQ(t->field(1)->assignLong(5), 0);
    ASSERT_EQ(t->append(), 0);
    ASSERT_EQ(t->go(1), 0);
    EXPECT_TRUE(t->field(0)->isNull());
    EXPECT_FALSE(t->field(1)->isNull());
    // Assigning a value clears the field's null flag.
    ASSERT_EQ(t->field(0)->assign(QByteArrayView("x")), 0);
    EXPECT_FALSE(t->field(0)->isNull());
    // M was not declared nullable, so assignNull is refused with ErrorFieldType.
    EXPECT_EQ(t->field(2)->assignNull(), rc::ErrorFieldType);
}

TEST(Inspector, ToolReportsAndChecks)
{
    // The tool is looked for beside the test executable. Without it the test is skipped rather
    // than failed.
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vestara-dbf"));
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "vestara-dbf is not built";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rules"));
    {
        Engine engine;
        Table* t = engine.create(path, kRegulationFields);
        ASSERT_NE(t, nullptr);
        fillRegulations(*t, 12);
        ASSERT_EQ(t->go(3), 0);
        // Record 3 is deleted before the tags are made, so the filtered tag ID_TG leaves it out.
        ASSERT_EQ(t->deleteRecord(), 0);
        ASSERT_NE(t->createTag({QStringLiteral("TGL_TG"), "DESCEND(DTOS(TGL))", {}, false, false, false}),
                  nullptr);
        ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), "ID", ".NOT.DELETED()", false, false, false}),
                  nullptr);
    }
    auto info = xbase::testing::run(tool, {QStringLiteral("info"), path});
    ASSERT_TRUE(info && info->exitCode == 0);
    EXPECT_TRUE(info->out.contains("version: 0xf5")) << info->out.constData();
    EXPECT_TRUE(info->out.contains("ID_TG key ID for .NOT.DELETED()"));

    auto dump = xbase::testing::run(tool, {QStringLiteral("dump"), path, QStringLiteral("--json")});
    ASSERT_TRUE(dump && dump->exitCode == 0);
    const QList<QByteArray> lines = dump->out.trimmed().split('\n');
    // The dump writes one JSON line per record, deleted ones included. That gives 12 lines, and
    // the third is the deleted record.
    ASSERT_EQ(lines.size(), 12);
    const QJsonObject third = QJsonDocument::fromJson(lines[2]).object();
    EXPECT_TRUE(third.value(QStringLiteral("_deleted")).toBool());
    EXPECT_EQ(third.value(QStringLiteral("ID")).toInt(), 3);
    EXPECT_EQ(third.value(QStringLiteral("NOMORDOKUM")).toString(), QStringLiteral("PER-3/PJ/2020"));
    // Record 3's values follow fillRegulations: month 1 + 3%12 = 4, day 1 + 3%28 = 4, amount 3 ×
    // 1.25 = 3.75, and AKTIF true because 3 is a multiple of 3.
    EXPECT_EQ(third.value(QStringLiteral("TGL")).toString(), QStringLiteral("2020-04-04"));
    EXPECT_EQ(third.value(QStringLiteral("AMOUNT")).toDouble(), 3.75);
    EXPECT_TRUE(third.value(QStringLiteral("AKTIF")).toBool());

    auto tags = xbase::testing::run(tool, {QStringLiteral("tags"), path, QStringLiteral("--json")});
    ASSERT_TRUE(tags && tags->exitCode == 0);
    const QJsonArray list =
        QJsonDocument::fromJson(tags->out).object().value(QStringLiteral("tags")).toArray();
    // The two tags are listed in creation order, so index 1 is ID_TG.
    ASSERT_EQ(list.size(), 2);
    const QJsonObject id = list[1].toObject();
    EXPECT_EQ(id.value(QStringLiteral("for")).toString(), QStringLiteral(".NOT.DELETED()"));
    // 12 records minus the deleted one give 11 keys, and the first in ID order is record 1.
    EXPECT_EQ(id.value(QStringLiteral("keyCount")).toInt(), 11);
    EXPECT_EQ(id.value(QStringLiteral("records")).toArray().first().toInt(), 1);

    auto ok = xbase::testing::run(tool, {QStringLiteral("check"), path});
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->exitCode, 0) << ok->err.constData();

    // A value changed behind the engine's back: its key is stale, check fails, reindex repairs.
    QByteArray dbf = testsupport::ReadFile(path + QStringLiteral(".dbf"));
    // Header length and record length are read little-endian from bytes 8–9 and 10–11.
    const int headerLength = std::uint8_t(dbf[8]) | (std::uint8_t(dbf[9]) << 8);
    const int recordLength = std::uint8_t(dbf[10]) | (std::uint8_t(dbf[11]) << 8);
    // Record 5 starts after the header and four records, and one more byte skips its deletion
    // flag. This puts the 10 bytes on its ID, so ID 5 becomes 55 while ID_TG still holds key 5.
    dbf.replace(headerLength + 4 * recordLength + 1, 10, "        55"); // record 5's ID
    testsupport::WriteFile(path + QStringLiteral(".dbf"), dbf);
    auto bad = xbase::testing::run(tool, {QStringLiteral("check"), path});
    ASSERT_TRUE(bad);
    EXPECT_NE(bad->exitCode, 0);
    EXPECT_FALSE(bad->err.isEmpty());
    auto fix = xbase::testing::run(tool, {QStringLiteral("reindex"), path});
    ASSERT_TRUE(fix && fix->exitCode == 0) << (fix ? fix->err.constData() : "");
    auto again = xbase::testing::run(tool, {QStringLiteral("check"), path});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->exitCode, 0) << again->err.constData();

    auto missing =
        xbase::testing::run(tool, {QStringLiteral("info"), dir.filePath(QStringLiteral("nothing"))});
    ASSERT_TRUE(missing);
    // A table that does not exist makes the tool exit with 2, distinct from the 1 used below when
    // checks or reindex fail.
    EXPECT_EQ(missing->exitCode, 2);

    // Without its memo file, every memo reads as empty: the tags are not rebuilt from that (a key
    // may read a memo), and the index stays as it was.
    ASSERT_TRUE(QFile::rename(path + QStringLiteral(".fpt"), path + QStringLiteral(".keep")));
    // The index bytes are kept so the test can show that the refused reindex left the file byte
    // for byte the same.
    const QByteArray index = testsupport::ReadFile(path + QStringLiteral(".cdx"));
    auto blind = xbase::testing::run(tool, {QStringLiteral("reindex"), path});
    ASSERT_TRUE(blind);
    EXPECT_EQ(blind->exitCode, 1);
    EXPECT_TRUE(blind->err.contains("the tags cannot be rebuilt: the memo file rules.fpt is missing"))
        << blind->err.constData();
    EXPECT_EQ(testsupport::ReadFile(path + QStringLiteral(".cdx")), index);
}

// Damaged tables made by hand: the inspector names each damage and fails; a memo pointer into
// the memo file's header is read as an empty memo by a dump, with a warning.
TEST(Inspector, CheckNamesEveryDamage)
{
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vestara-dbf"));
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "vestara-dbf is not built";
    struct Layout
    {
        // Byte positions taken from the freshly made table, so each damage is written at an exact
        // offset.
        int headerLength = 0, recordLength = 0, idName = 0, body = 0;
    };
    // Writes a memo pointer, right-aligned, into the 10-byte BODY field of the given 1-based
    // record.
    const auto setBody = [](QByteArray& dbf, const Layout& l, int record, const QByteArray& pointer) {
        dbf.replace(l.headerLength + (record - 1) * l.recordLength + l.body, 10, pointer.rightJustified(10, ' '));
    };
    const struct
    {
        const char* damage;
        std::function<void(const QString& path, const Layout&)> apply;
        std::vector<const char*> expected; // lines (or parts of lines) of the report
    } cases[] = {
        {"a record count beyond the file",
         [](const QString& path, const Layout&) {
             QByteArray dbf = testsupport::ReadFile(path + ".dbf");
             // Byte 4 is the low byte of the header's record count; 17 exceeds the 12 records
             // written.
             dbf[4] = 17;
             testsupport::WriteFile(path + ".dbf", dbf);
         },
         {"the header counts 17 records but the file holds 12 whole ones"}},
        {"a record cut short",
         [](const QString& path, const Layout& l) {
             QByteArray dbf = testsupport::ReadFile(path + ".dbf");
             // Keeps 11 whole records and the first 30 bytes of record 12.
             dbf.truncate(l.headerLength + 11 * l.recordLength + 30);
             testsupport::WriteFile(path + ".dbf", dbf);
         },
         {"the header counts 12 records but the file holds 11 whole ones",
          "record 12 is cut short: 30 of its 87 bytes are there"}},
        {"a record past the header's count",
         [](const QString& path, const Layout&) {
             QByteArray dbf = testsupport::ReadFile(path + ".dbf");
             // With the count at 11, the twelfth whole record lies past it and is reported as one
             // more.
             dbf[4] = 11;
             testsupport::WriteFile(path + ".dbf", dbf);
         },
         {"the header counts 11 records but the file holds 1 more whole one after them"}},
        {"records past the header's count, a deleted one among them",
         [](const QString& path, const Layout& l) {
             QByteArray dbf = testsupport::ReadFile(path + ".dbf");
             dbf[4] = 9;
             // Record 11 (index 10) is marked deleted. It still counts among the three whole
             // records past the count of 9.
             dbf[l.headerLength + 10 * l.recordLength] = '*';
             testsupport::WriteFile(path + ".dbf", dbf);
         },
         {"the header counts 9 records but the file holds 3 more whole ones after them"}},
        {"a memo pointer outside the memo file",
         [&](const QString& path, const Layout& l) {
             QByteArray dbf = testsupport::ReadFile(path + ".dbf");
             setBody(dbf, l, 2, "999999");
             testsupport::WriteFile(path + ".dbf", dbf);
         },
         {"record 2, field BODY: memo pointer 999999 outside the memo file"}},
        {"a memo length past the end",
         [](const QString& path, const Layout&) {
             QByteArray fpt = testsupport::ReadFile(path + ".fpt");
             // Block 8 is the first after the 512-byte header when blocks are 64 bytes. Offset 4
             // starts its big-endian length, and 0x7F in the top byte claims a length far past the
             // file.
             fpt[8 * 64 + 4] = '\x7f'; // the first memo's length
             testsupport::WriteFile(path + ".fpt", fpt);
         },
         {"record 1, field BODY: memo block 8 claims"}},
        {"a memo file cut short",
         [](const QString& path, const Layout&) {
             QByteArray fpt = testsupport::ReadFile(path + ".fpt");
             // Halving the file cuts off the later memos, so record 12's pointer at least points
             // past the end.
             fpt.truncate(fpt.size() / 2);
             testsupport::WriteFile(path + ".fpt", fpt);
         },
         {"the memo file is cut short", "record 12, field BODY: memo pointer"}},
        {"a memo header counting fewer blocks than the memos take",
         [](const QString& path, const Layout&) {
             QByteArray fpt = testsupport::ReadFile(path + ".fpt");
             // This sets the next free block to 10 big-endian, well below the 25 blocks the twelve
             // memos use.
             fpt.replace(0, 4, QByteArray("\0\0\0\x0a", 4)); // next free block 10, inside the first memos
             testsupport::WriteFile(path + ".fpt", fpt);
         },
         {"the memo file's header counts 10 blocks of 64 bytes, but its memos take 25 (the last, of record 12, "
          "field BODY): a new memo would be written over them"}},
        {"a memo pointer into the memo file's header",
         [&](const QString& path, const Layout& l) {
             QByteArray dbf = testsupport::ReadFile(path + ".dbf");
             // With 64-byte blocks, blocks 0–7 make up the 512-byte header, so block 2 falls
             // inside it.
             setBody(dbf, l, 3, "2");
             testsupport::WriteFile(path + ".dbf", dbf);
         },
         {"record 3, field BODY: memo block 2 lies in the memo file's header"}},
        {"memo pointers that are no block numbers",
         [&](const QString& path, const Layout& l) {
             QByteArray dbf = testsupport::ReadFile(path + ".dbf");
             // Asterisks, a negative number and 2^32 + 1, too big for an unsigned 32-bit block
             // number, are each rejected as block numbers.
             setBody(dbf, l, 4, "**********");
             setBody(dbf, l, 5, "-000000005");
             setBody(dbf, l, 6, "4294967297");
             testsupport::WriteFile(path + ".dbf", dbf);
         },
         {"record 4, field BODY: memo pointer \"**********\" is not a block number",
          "record 5, field BODY: memo pointer \"-000000005\" is not a block number",
          "record 6, field BODY: memo pointer \"4294967297\" is not a block number"}},
        {"a field of a type the engine does not know",
         [](const QString& path, const Layout&) {
             QByteArray dbf = testsupport::ReadFile(path + ".dbf");
             // The second field descriptor starts at byte 64, and offset 11 within it is the type
             // letter.
             dbf[64 + 11] = 'Z'; // the second field's type letter
             testsupport::WriteFile(path + ".dbf", dbf);
         },
         {"field NOMORDOKUM has the unknown type 'Z'"}},
        {"a tag whose expression no longer compiles",
         [](const QString& path, const Layout& l) {
             QByteArray dbf = testsupport::ReadFile(path + ".dbf");
             // The first descriptor starts at byte 32 with the name ID. Overwriting three bytes
             // renames the field to IDX, so the tag's key ID no longer names a field.
             dbf.replace(l.idName, 3, QByteArray("IDX", 3)); // the field ID_TG's key names is renamed
             testsupport::WriteFile(path + ".dbf", dbf);
         },
         {"tag ID_TG no longer fits the table: key expression"}},
        {"a structural index that is missing",
         [](const QString& path, const Layout&) { QFile::remove(path + ".cdx"); },
         {"the structural index ", " is missing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rules"));
        Layout layout;
        {
            Engine engine;
            Table* t = engine.create(path, kRegulationFields);
            ASSERT_NE(t, nullptr);
            fillRegulations(*t, 12);
            ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), "ID", {}, false, false, false}), nullptr);
            layout.headerLength = t->header().headerLength;
            layout.recordLength = t->header().recordLength;
            layout.idName = 32; // the first field descriptor
            layout.body = t->desc(t->fieldIndex("BODY")).offset;
            // The damages use offsets worked out for an 87-byte record, so the case stops here if
            // the layout differs.
            ASSERT_EQ(layout.recordLength, 87);
        }
        // The engine's scope has closed, so the files are complete on disk before they are
        // damaged.
        c.apply(path, layout);
        const auto r = xbase::testing::run(tool, {QStringLiteral("check"), path});
        ASSERT_TRUE(r);
        // Exit code 1 means the check found damage, and each expected text must appear in the
        // error output.
        EXPECT_EQ(r->exitCode, 1);
        for (const char* line : c.expected)
            EXPECT_TRUE(r->err.contains(line)) << "missing '" << line << "' in:\n" << r->err.constData();
    }

    // A dump reads a pointer into the memo file's header as an empty memo and says so.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rules"));
    int body = 0, headerLength = 0, recordLength = 0;
    {
        Engine engine;
        Table* t = engine.create(path, kRegulationFields);
        ASSERT_NE(t, nullptr);
        fillRegulations(*t, 4);
        body = t->desc(t->fieldIndex("BODY")).offset;
        headerLength = t->header().headerLength;
        recordLength = t->header().recordLength;
    }
    QByteArray dbf = testsupport::ReadFile(path + QStringLiteral(".dbf"));
    // Record 3 starts after the header and two records, and pointer 1 lies inside the memo header.
    dbf.replace(headerLength + 2 * recordLength + body, 10, "         1");
    testsupport::WriteFile(path + QStringLiteral(".dbf"), dbf);
    const auto dump = xbase::testing::run(tool, {QStringLiteral("dump"), path, QStringLiteral("--json")});
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->exitCode, 0) << dump->err.constData();
    const QList<QByteArray> lines = dump->out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4);
    // Record 3's BODY is JSON null, record 2's valid one is not, and the dump still exits 0.
    EXPECT_TRUE(QJsonDocument::fromJson(lines[2]).object().value(QStringLiteral("BODY")).isNull());
    EXPECT_FALSE(QJsonDocument::fromJson(lines[1]).object().value(QStringLiteral("BODY")).isNull());
    EXPECT_TRUE(dump->err.contains("warning: record 3, field BODY: memo block 1 lies in the memo file's header"))
        << dump->err.constData();
}

// What follows the counted records may be the end marker and junk after it, or a tail shorter than
// a record: neither is a record, and the table passes the check.
TEST(Inspector, TheEndMarkerAndAShortTailAreNoUncountedRecords)
{
    // Each tail replaces the end marker after twelve 87-byte records. Only a whole 87-byte record
    // followed by the marker counts as damage: 86 blanks are one byte short, and 200 NUL bytes,
    // though long enough, are not read as a record.
    const struct
    {
        const char* name;
        QByteArray tail; // after the twelfth record, in place of the end marker
        bool whole;
    } cases[] = {
        {"the end marker", "\x1a", true},
        {"no end marker", "", true},
        {"the end marker, then a record's worth of blanks", QByteArray("\x1a") + QByteArray(200, ' '), true},
        {"a tail of blanks shorter than a record", QByteArray(86, ' '), true},
        {"a tail that cannot be a record", QByteArray(200, '\0'), true},
        {"a whole uncounted record", QByteArray(87, ' ') + "\x1a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rules"));
        int end = 0;
        {
            Engine engine;
            Table* t = engine.create(path, kRegulationFields);
            ASSERT_NE(t, nullptr);
            fillRegulations(*t, 12);
            end = t->header().headerLength + 12 * t->header().recordLength;
        }
        QByteArray dbf = testsupport::ReadFile(path + QStringLiteral(".dbf"));
        // The fresh file is the header, the 12 records and the single end-marker byte.
        ASSERT_EQ(dbf.size(), end + 1);
        dbf.truncate(end);
        testsupport::WriteFile(path + QStringLiteral(".dbf"), dbf + c.tail);
        Engine engine;
        Table* t = engine.open(path);
        ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
        // Whatever the tail, the record count stays at the header's 12.
        EXPECT_EQ(t->recordCount(), 12u);
        const QStringList problems = inspect::check(*t);
        EXPECT_EQ(problems.isEmpty(), c.whole) << qPrintable(problems.join(QLatin1Char('\n')));
    }
}

// A tag's report, like the memo pointers', shows 20 lines and counts the rest.
TEST(Inspector, ATagReportCountsWhatItDoesNotShow)
{
    const struct
    {
        int missing; // records the tag lacks
        const char* last; // the report's last line
    } cases[] = {
        {91, "tag ID_TG: 71 more problems like these"},
        {21, "tag ID_TG: 1 more problem like these"},
        {20, "tag ID_TG: record 24 is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rules"));
        {
            Engine engine;
            Table* t = engine.create(path, kRegulationFields);
            ASSERT_NE(t, nullptr);
            fillRegulations(*t, 4);
            ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), "ID", {}, false, false, false}), nullptr);
        }
        // The index as it was before the last records came: it lacks every one of them.
        const QByteArray index = testsupport::ReadFile(path + QStringLiteral(".cdx"));
        {
            Engine engine;
            Table* t = engine.open(path);
            ASSERT_NE(t, nullptr);
            // These records go into the .dbf and its index, but the saved index written back below
            // makes the tag lack records 5 through 4 + missing.
            fillRegulations(*t, c.missing);
        }
        testsupport::WriteFile(path + QStringLiteral(".cdx"), index);
        Engine engine;
        Table* t = engine.open(path);
        ASSERT_NE(t, nullptr);
        const QStringList problems = inspect::check(*t);
        // At most 20 problem lines are shown, plus a summary line when there are more. For
        // example, 91 missing gives 20 lines and "71 more problems"; 20 missing gives no summary
        // and ends with record 24 (4 + 20).
        ASSERT_EQ(problems.size(), std::min(c.missing, 20) + (c.missing > 20 ? 1 : 0)) << qPrintable(problems.join('\n'));
        EXPECT_EQ(problems.front().toStdString(), "tag ID_TG: record 5 is missing");
        EXPECT_EQ(problems.back().toStdString(), c.last);
    }
}

// What no reader reads as data is cut off a table: the records past the header's count (a crash in
// the middle of an append), bytes after the end marker, memo blocks its header counts past the
// memo file's end. The records, memos and tags read as before, the check finds nothing, and the
// table takes new records as any other.
TEST(Table, DropUnreadTailLeavesEveryRecordMemoAndKeyAsItWas)
{
    // Simulates an append cut off after its record and memo were written but before the header
    // count and the index were updated.
    const auto crashedAppend = [](const QString& path) {
        // The count and the index as they were before one more record and its memo were written.
        QByteArray dbf = testsupport::ReadFile(path + QStringLiteral(".dbf"));
        // Bytes 4–7 are the header's record count.
        const QByteArray count = dbf.mid(4, 4);
        const QByteArray index = testsupport::ReadFile(path + QStringLiteral(".cdx"));
        {
            Engine engine;
            Table* t = engine.open(path);
            ASSERT_NE(t, nullptr);
            // Writes one record with its memo through a normal engine. The saved count and index
            // are put back afterwards, so the new record lies past the count.
            fillRegulations(*t, 1);
        }
        dbf = testsupport::ReadFile(path + QStringLiteral(".dbf"));
        dbf.replace(4, 4, count);
        testsupport::WriteFile(path + QStringLiteral(".dbf"), dbf);
        testsupport::WriteFile(path + QStringLiteral(".cdx"), index);
    };
    const struct
    {
        const char* name;
        std::function<void(const QString& path)> damage;
        bool checkedClean; // before
    } cases[] = {
        {"a record past the count", crashedAppend, false},
        {"records past the count and junk after them",
         [&](const QString& path) {
             crashedAppend(path);
             crashedAppend(path);
             QFile f(path + QStringLiteral(".dbf"));
             ASSERT_TRUE(f.open(QIODevice::Append));
             // Appends an end marker and a few junk bytes after whatever the file ends with.
             f.write("\x1a junk");
         },
         false},
        {"junk after the end marker",
         [](const QString& path) {
             QFile f(path + QStringLiteral(".dbf"));
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(300, 'x'));
         },
         true},
        {"a memo header counting blocks past the end",
         [](const QString& path) {
             QByteArray fpt = testsupport::ReadFile(path + QStringLiteral(".fpt"));
             // Byte 3 is the low byte of the big-endian next free block. Adding 3 makes the header
             // count three blocks past the memo file's end.
             fpt[3] = char(fpt[3] + 3); // next free block (big-endian), three blocks further
             testsupport::WriteFile(path + QStringLiteral(".fpt"), fpt);
         },
         false},
        {"a memo header counting fewer blocks than the memos take",
         [](const QString& path) {
             QByteArray fpt = testsupport::ReadFile(path + QStringLiteral(".fpt"));
             fpt[3] = 8; // next free block: the first after the header
             testsupport::WriteFile(path + QStringLiteral(".fpt"), fpt);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rules"));
        std::int64_t end = 0;
        {
            Engine engine;
            Table* t = engine.create(path, kRegulationFields);
            ASSERT_NE(t, nullptr);
            fillRegulations(*t, 11);
            ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), "ID", {}, false, false, false}), nullptr);
            end = t->header().headerLength + 11 * t->header().recordLength;
        }
        c.damage(path);
        // An ASSERT inside the damage lambda returns only from the lambda, so the test checks for
        // a fatal failure here before going on.
        if (HasFatalFailure())
            return;
        QByteArray records, tags;
        {
            Engine engine;
            Table* t = engine.open(path);
            ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
            // Only the junk-after-the-marker case passes the check before repair, as in the
            // end-marker test; every other damage is reported.
            EXPECT_EQ(inspect::check(*t).isEmpty(), c.checkedClean);
            records = inspect::dumpJson(*t);
            tags = inspect::tagsJson(*t);
            // The dump is compared before and after dropping the tail, so nothing that was read as
            // data is lost.
            ASSERT_EQ(t->dropUnreadTail(), 0) << qPrintable(engine.errorText());
            EXPECT_EQ(inspect::dumpJson(*t), records);
        }
        // After the drop, the .dbf holds exactly the header, the 11 records and one end marker.
        EXPECT_EQ(QFileInfo(path + QStringLiteral(".dbf")).size(), end + 1);
        Engine engine;
        Table* t = engine.open(path);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(inspect::check(*t), QStringList());
        EXPECT_EQ(inspect::dumpJson(*t), records);
        EXPECT_EQ(inspect::tagsJson(*t), tags);
        // Two appends after the repair give 13 records and a clean check, so the header, memo file
        // and index agree again.
        fillRegulations(*t, 2);
        EXPECT_EQ(t->recordCount(), 13u);
        EXPECT_EQ(inspect::check(*t), QStringList());
    }

    // A table whose header counts records the file does not hold is left as it is.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rules"));
    {
        Engine engine;
        Table* t = engine.create(path, kRegulationFields);
        ASSERT_NE(t, nullptr);
        fillRegulations(*t, 5);
    }
    QByteArray dbf = testsupport::ReadFile(path + QStringLiteral(".dbf"));
    // The header now counts 7 records while the file holds 5, and dropUnreadTail leaves such a
    // file byte for byte as it was.
    dbf[4] = 7;
    testsupport::WriteFile(path + QStringLiteral(".dbf"), dbf);
    Engine engine;
    Table* t = engine.open(path);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->dropUnreadTail(), 0);
    EXPECT_EQ(testsupport::ReadFile(path + QStringLiteral(".dbf")), dbf);
}

TEST(Table, FieldNamesReadInTheTablesCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gbk"));
    {
        Engine engine;
        Table* t = engine.create(path, {{"NAME", 'C', 10}, {"N", 'N', 4}});
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->appendStart(), 0);
        t->field(1)->assignLong(7);
        ASSERT_EQ(t->append(), 0);
    }
    // A GBK table (mark 0x7A) whose first field is named 名称 in GBK bytes.
    QByteArray dbf = testsupport::ReadFile(path + QStringLiteral(".dbf"));
    // Byte 29 is the code page mark.
    dbf[29] = char(0x7A);
    // NAME is four characters long, so replacing its four bytes in the first descriptor keeps the
    // name's zero padding intact.
    dbf.replace(32, 4, QByteArray("\xC3\xFB\xB3\xC6", 4));
    testsupport::WriteFile(path + QStringLiteral(".dbf"), dbf);

    Engine engine;
    Table* t = engine.open(path);
    ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
    EXPECT_EQ(t->field(0)->name(), QStringLiteral("名称"));
    // Lookup by the decoded name finds the same field as index 0.
    EXPECT_EQ(t->field(QStringLiteral("名称")), t->field(0));
    ASSERT_EQ(t->go(1), 0);
    // The JSON record uses the decoded name as its key.
    const QJsonObject row = QJsonDocument::fromJson(inspect::recordJson(*t)).object();
    EXPECT_TRUE(row.contains(QStringLiteral("名称")));
    EXPECT_EQ(row.value(QStringLiteral("N")).toInt(), 7);
}

TEST(NumberFormat, RoundsHalfUpWithoutDisturbingLargeWholeNumbers)
{
    struct Case
    {
        double value;
        int width;
        int decimals;
        const char* expected;
    } const cases[] = {
        {1e9, 12, 0, "  1000000000"},
        {9999999999.0, 10, 0, "9999999999"},
        {2.675, 6, 2, "  2.68"},
        {-2.5, 4, 0, "  -3"},
        {0.0, 3, 0, "  0"},
        {123.456, 5, 2, "123.5"}, // decimals give way before the number is refused
    };
    // The cases show halves rounded away from zero: 2.675 to 2.68 and -2.5 to -3. 1e9 and
    // 9999999999 come out as plain digits. 123.456 has no room in width 5 for "123.46", so one
    // decimal is kept.
    for (const Case& c : cases) {
        const auto text = xbase::formatNumber(c.value, c.width, c.decimals);
        ASSERT_TRUE(text.has_value()) << c.value;
        EXPECT_EQ(*text, QByteArray(c.expected)) << c.value;
    }
    // 123456 needs six digits even with no decimals, so width 5 yields no value at all.
    EXPECT_FALSE(xbase::formatNumber(123456.0, 5, 0).has_value());
}
