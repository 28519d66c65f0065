// The engine calls as the windows use them, over a small fixture: a regulation table with a
// document-type table joined to it.
#include "common/state.h"
#include "common/tablecalls.h"
#include "testsupport.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/result.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace common;

namespace {

// Builds a field definition; the D, M and T fields below are given no width, so theirs stays 0.
xbase::FieldInfo def(const char* name, char type, int width = 0)
{
    xbase::FieldInfo f;
    f.name = name;
    f.type = type;
    f.width = width;
    return f;
}

// Each test gets a fresh folder with LISTJENIS (two types, tagged on IDJENIS) and DFRULE (five
// rules, tagged on ID and on the upper-cased number); TearDown releases the engine through
// code4initUndo.
class TableCallsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = code4initVB();
        ASSERT_NE(engine, nullptr);
        // Types: 1 Undang-Undang, 2 Peraturan Menteri Keuangan.
        kinds = d4create(engine, dir.filePath(QStringLiteral("LISTJENIS")),
                         {def("IDJENIS", 'N', 5), def("DESC", 'C', 40)});
        ASSERT_NE(kinds, nullptr);
        const char* names[] = {"Undang-Undang", "Peraturan Menteri Keuangan"};
        for (int i = 0; i < 2; ++i) {
            // Each record is started, filled and appended; a failed start or append stops SetUp.
            ASSERT_EQ(d4appendStart(kinds, 0), 0);
            AssignFieldInteger(d4field(kinds, QStringLiteral("IDJENIS")), i + 1);
            AssignFieldText(d4field(kinds, QStringLiteral("DESC")), QString::fromLatin1(names[i]));
            ASSERT_EQ(d4append(kinds), 0);
        }
        xbase::TagInfo kindTag;
        kindTag.name = QStringLiteral("IDJNS_TG");
        kindTag.key = "IDJENIS";
        // The tag on IDJENIS lets the rules table join its type by number.
        ASSERT_NE(kinds->createTag(kindTag), nullptr);

        rules =
            d4create(engine, dir.filePath(QStringLiteral("DFRULE")),
                     {def("ID", 'N', 10), def("NOMORDOKUM", 'C', 30), def("TGL", 'D'), def("IDJENIS", 'N', 5),
                      def("DOKPAJAK", 'N', 1), def("BODYDOKUME", 'M'), def("WAKTUPEMBU", 'T')});
        ASSERT_NE(rules, nullptr);
        // ID, number, date, type, tax family
        const struct
        {
            int id;
            const char* number;
            const char* date;
            int kind;
            int tax;
        } rows[] = {{12, "36 Tahun 2008", "20080923", 1, 1},
                    {15, "123/PMK.03/2012", "20120101", 2, 1},
                    {20, "7/PMK.04/2012", "20120101", 2, 0},
                    {9, "10 Tahun 1995", "19951230", 1, 0},
                    {30, "99/PMK.03/2015", "20150630", 2, 1}};
        for (const auto& r : rows) {
            ASSERT_EQ(d4appendStart(rules, 0), 0);
            // Blanking the new record leaves the memo and date-time fields, which are not assigned
            // here, empty.
            ASSERT_EQ(d4blank(rules), 0);
            AssignFieldInteger(d4field(rules, QStringLiteral("ID")), r.id);
            // Looked up by the long name; the lookup matches the stored 10-letter name NOMORDOKUM.
            AssignFieldText(d4field(rules, QStringLiteral("NOMORDOKUMEN")), QString::fromLatin1(r.number));
            AssignFieldText(d4field(rules, QStringLiteral("TGL")), QString::fromLatin1(r.date));
            AssignFieldInteger(d4field(rules, QStringLiteral("IDJENIS")), r.kind);
            AssignFieldInteger(d4field(rules, QStringLiteral("DOKPAJAK")), r.tax);
            ASSERT_EQ(d4append(rules), 0);
        }
        xbase::TagInfo idTag;
        idTag.name = QStringLiteral("ID_TG");
        idTag.key = "ID";
        ASSERT_NE(rules->createTag(idTag), nullptr);
        xbase::TagInfo numberTag;
        numberTag.name = QStringLiteral("NO_TG");
        // Keys on the upper-cased number, so seeks on NO_TG compare in upper case over the field's
        // full 30 characters.
        numberTag.key = "UPPER(NOMORDOKUM)";
        ASSERT_NE(rules->createTag(numberTag), nullptr);
        // Clears any error code left by the setup calls so each test starts with none pending.
        code4errorCode(engine, 0);
    }
    void TearDown() override { code4initUndo(engine); }

    // IDs of the relation's records in walk order.
    std::vector<int> walk(RelationHandle r)
    {
        std::vector<int> ids;
        // relate4top and relate4skip give 0 while on a record, and any other code (3 after the
        // last) ends the loop; the ID is read from the rules table, which the relation moves.
        for (int rc = relate4top(r); rc == 0; rc = relate4skip(r, 1))
            ids.push_back(f4long(d4field(rules, QStringLiteral("ID"))));
        return ids;
    }

    QTemporaryDir dir;
    // Null until SetUp; these handles point at objects the engine keeps.
    EngineHandle engine = nullptr;
    TableHandle kinds = nullptr;
    TableHandle rules = nullptr;
};

} // namespace

TEST_F(TableCallsTest, AFailedOpenIsPendingOnceAndSilentWhenSwitchedOff)
{
    // Opening a missing table gives null and leaves a negative error code on the engine.
    EXPECT_EQ(d4open(engine, dir.filePath(QStringLiteral("NOSUCH"))), nullptr);
    const ErrorInfo report = EngineError(engine);
    EXPECT_LT(report.number, 0);
    EXPECT_FALSE(report.text.isEmpty());
    // CodeBaseErrorPending reports and clears the code, so the second call sees none and
    // EngineError then shows no failure.
    EXPECT_TRUE(CodeBaseErrorPending(engine));
    EXPECT_FALSE(CodeBaseErrorPending(engine)); // the first call reset the code
    EXPECT_FALSE(EngineError(engine).failed());

    // code4errOpen returns the previous setting; while it is 0 a failed open still gives null but
    // sets no error.
    EXPECT_EQ(code4errOpen(engine, 0), 1);
    EXPECT_EQ(d4open(engine, dir.filePath(QStringLiteral("NOSUCH"))), nullptr);
    EXPECT_FALSE(CodeBaseErrorPending(engine)); // reported as "not opened", not as an error
    EXPECT_EQ(code4errOpen(engine, 1), 0);

    // The program's own engine answers through codeEngine.
    md().codeEngine = engine;
    d4open(engine, dir.filePath(QStringLiteral("NOSUCH")));
    EXPECT_TRUE(CodeBaseErrorPending());
    EXPECT_FALSE(CodeBaseErrorPending());
    // Cleared so the program-wide state does not keep pointing at this fixture's engine after
    // TearDown.
    md().codeEngine = nullptr;
}

TEST_F(TableCallsTest, WalkingGivesThreeAfterTheLastAndFourBeforeTheFirst)
{
    EXPECT_EQ(d4recCountDo(rules), 5);
    std::vector<int> numbers;
    int rc = d4top(rules);
    // With no tag selected the walk is in record order, 1 to 5, and skipping past the last gives
    // 3.
    for (; rc == 0; rc = d4skip(rules, 1))
        numbers.push_back(d4recNoLow(rules));
    EXPECT_EQ(rc, 3);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(d4top(rules), 0);
    EXPECT_EQ(d4skip(rules, -1), 4);
    // Record 3 holds ID 20, the third row appended.
    EXPECT_EQ(GoToRecord(rules, 3), 0);
    EXPECT_EQ(f4long(d4field(rules, QStringLiteral("ID"))), 20);
    // Record numbers start at 1 and end at the count, so 0 and 6 fail with a negative code, whose
    // pending error is then cleared.
    EXPECT_LT(GoToRecord(rules, 0), 0);
    EXPECT_LT(GoToRecord(rules, 6), 0);
    code4errorCode(engine, 0);
}

TEST_F(TableCallsTest, FieldsReadAndWriteTheirStoredForms)
{
    ASSERT_EQ(d4top(rules), 0);
    FieldHandle number = d4field(rules, QStringLiteral("NOMORDOKUMEN")); // long name: its first 10 letters
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(ReadFieldName(number), QStringLiteral("NOMORDOKUM"));
    // A character field reads back padded with blanks to its width, 30 here.
    EXPECT_EQ(ReadFieldText(number), QStringLiteral("36 Tahun 2008").leftJustified(30, QLatin1Char(' ')));
    // Field names match regardless of case.
    EXPECT_EQ(ReadFieldText(d4field(rules, QStringLiteral("tgl"))), QStringLiteral("20080923"));
    // FormatDate turns the stored YYYYMMDD into DD/MM/YYYY, e.g. 20080923 into 23/09/2008; a blank
    // date or an impossible one such as 31 February gives the blank mask.
    EXPECT_EQ(FormatDate(ReadFieldText(d4field(rules, QStringLiteral("TGL")))), QStringLiteral("23/09/2008"));
    EXPECT_EQ(FormatDate(QStringLiteral("        ")), QStringLiteral("  /  /    "));
    EXPECT_EQ(FormatDate(QStringLiteral("20150231")), QStringLiteral("  /  /    "));

    // Text longer than the field is cut to its width.
    EXPECT_EQ(AssignFieldText(number, QString(40, QLatin1Char('x'))), 0);
    EXPECT_EQ(ReadFieldText(number), QString(30, QLatin1Char('x')));

    FieldHandle body = d4field(rules, QStringLiteral("BODYDOKUMEN"));
    // The memo is stored in the code page, é as 0xE9 and € as 0x80 as ReadMemoBytes shows, while
    // ReadMemoText converts it back.
    EXPECT_EQ(f4memoAssign(body, QStringLiteral("{\\rtf1 Caf\u00e9 \u20ac}")), 0);
    EXPECT_EQ(ReadMemoText(body), QStringLiteral("{\\rtf1 Caf\u00e9 \u20ac}"));
    EXPECT_EQ(ReadMemoBytes(body), QByteArray("{\\rtf1 Caf\xe9 \x80}"));

    FieldHandle made = d4field(rules, QStringLiteral("WAKTUPEMBUATAN"));
    // Date-times are taken in the 16-character form YYYYMMDDhh:mm:ss; the display form is refused
    // with a negative code, and that error is then cleared.
    EXPECT_EQ(f4assignDateTime(made, QStringLiteral("2015063014:05:09")), 0);
    EXPECT_EQ(ReadFieldDateTime(made), QStringLiteral("2015063014:05:09"));
    EXPECT_LT(f4assignDateTime(made, QStringLiteral("30/06/2015")), 0);
    code4errorCode(engine, 0);

    // Written when the table moves on, and still there after closing and opening again.
    ASSERT_EQ(d4skip(rules, 1), 0);
    ASSERT_EQ(d4close(rules), 0);
    rules = d4open(engine, dir.filePath(QStringLiteral("dfrule")));
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(d4top(rules), 0);
    EXPECT_EQ(ReadFieldDateTime(d4field(rules, QStringLiteral("WAKTUPEMBUATAN"))),
              QStringLiteral("2015063014:05:09"));
    EXPECT_EQ(ReadMemoText(d4field(rules, QStringLiteral("BODYDOKUMEN"))),
              QStringLiteral("{\\rtf1 Caf\u00e9 \u20ac}"));
}

TEST_F(TableCallsTest, MissingFieldsAndTagsAreErrorsOnlyWhileTheSwitchSaysSo)
{
    // A missing field gives null and, while the field-name switch is on, leaves an error pending.
    EXPECT_EQ(d4field(rules, QStringLiteral("NOSUCHFIELD")), nullptr);
    EXPECT_TRUE(CodeBaseErrorPending(engine));
    // Switching it off returns the previous setting 1; the lookup still gives null but sets no
    // error.
    EXPECT_EQ(code4errFieldName(engine, 0), 1);
    EXPECT_EQ(d4field(rules, QStringLiteral("NOSUCHFIELD")), nullptr);
    EXPECT_FALSE(CodeBaseErrorPending(engine));
    // Back on; a missing tag is still reported as an error.
    code4errFieldName(engine, 1);
    EXPECT_EQ(d4tag(rules, QStringLiteral("NOSUCH_TG")), nullptr);
    EXPECT_TRUE(CodeBaseErrorPending(engine));
    // Null handles do nothing.
    EXPECT_LT(d4top(nullptr), 0);
    EXPECT_EQ(ReadFieldText(nullptr), QString());
    EXPECT_EQ(d4field(nullptr, QStringLiteral("ID")), nullptr);
}

TEST_F(TableCallsTest, SeeksTakeBlankPaddedKeys)
{
    // In ID_TG order the numeric key can be sought as text or as a double.
    ASSERT_EQ(d4tagSelect(rules, d4tag(rules, QStringLiteral("ID_TG"))), 0);
    EXPECT_EQ(d4seek(rules, QStringLiteral("15")), 0);
    EXPECT_EQ(d4recNoLow(rules), 2);
    EXPECT_EQ(d4seekDouble(rules, 30), 0);
    EXPECT_EQ(d4recNoLow(rules), 5);
    // With no exact key, d4seek gives 2 and stays on the next higher key (16 lands on ID 20); past
    // the last key, as with 31, it gives 3.
    EXPECT_EQ(d4seek(rules, QStringLiteral("16")), 2); // positioned on the next key
    EXPECT_EQ(d4seek(rules, QStringLiteral("31")), 3);

    TagHandle byNumber = d4tag(rules, QStringLiteral("NO_TG"));
    ASSERT_EQ(d4tagSelect(rules, byNumber), 0);
    // A character key must be padded to the field's 30 characters to match exactly.
    EXPECT_EQ(d4seek(rules, QStringLiteral("123/PMK.03/2012").leftJustified(30, QLatin1Char(' '))), 0);
    EXPECT_EQ(d4recNoLow(rules), 2);
    // t4seekN: the key cut or padded to the given length, sought on the tag's own cursor.
    EXPECT_EQ(t4seekN(byNumber, QStringLiteral("7/PMK.04/2012"), 30), 0);
    EXPECT_EQ(d4recNoLow(rules), 2); // the table stayed where it was
    // With the trailing 1 the table follows to the found record, record 3.
    EXPECT_EQ(t4seekN(byNumber, QStringLiteral("7/PMK.04/2012"), 30, 1), 0);
    EXPECT_EQ(d4recNoLow(rules), 3);
    EXPECT_NE(t4seekN(byNumber, QStringLiteral("7/PMK.04"), 30), 0); // padded: no partial match
    // A length of 8 compares only the key's first 8 characters, so the shorter key matches.
    EXPECT_EQ(t4seekN(byNumber, QStringLiteral("7/PMK.04"), 8), 0);  // an 8-character key is partial
    // Deselecting the tag puts the table back in record order.
    ASSERT_EQ(d4tagSelect(rules, nullptr), 0);
    EXPECT_EQ(d4top(rules), 0);
    EXPECT_EQ(d4recNoLow(rules), 1); // record order again
}

TEST_F(TableCallsTest, RelationsQuerySortCountAndJoin)
{
    RelationHandle r = relate4init(rules);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(walk(r), (std::vector<int>{12, 15, 20, 9, 30})); // no query, no sort: record order

    // DOKPAJAK=1 holds for IDs 12, 15 and 30, so the count is 3.
    EXPECT_EQ(relate4querySet(r, QStringLiteral("DOKPAJAK=1")), 0);
    EXPECT_EQ(relate4count(r), 3);
    // By date descending: ID 30 (2015), 15 (2012), 12 (2008).
    EXPECT_EQ(relate4sortSet(r, QStringLiteral("DESCEND(TGL)")), 0);
    EXPECT_EQ(walk(r), (std::vector<int>{30, 15, 12}));
    // relate4bottom lands on the last in sort order, ID 12; skipping forward from there gives 3.
    EXPECT_EQ(relate4bottom(r), 0);
    EXPECT_EQ(f4long(d4field(rules, QStringLiteral("ID"))), 12);
    EXPECT_EQ(relate4skip(r, 1), 3);
    EXPECT_EQ(relate4top(r), 0);
    // Once backward skipping is enabled, skipping back from the top gives 4, the same code d4skip
    // gives before the first record.
    EXPECT_EQ(relate4skipEnableVB(r, 1), 0);
    EXPECT_EQ(relate4skip(r, -1), 4);

    // Join the types and sort by them; an ID list query.
    ASSERT_NE(
        relate4createSlave(r, kinds, QStringLiteral("IDJENIS"), d4tag(kinds, QStringLiteral("IDJNS_TG"))),
        nullptr);
    EXPECT_EQ(
        relate4querySet(r, IdListQuery(QStringLiteral("ID"),
                                       {QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("20")})),
        0);
    // Type description ascending, then ID descending: the two Peraturan Menteri Keuangan rules
    // (20, 15) come before the Undang-Undang rule (12).
    EXPECT_EQ(relate4sortSet(r, QStringLiteral("ASCEND(LISTJENIS->DESC)+DESCEND(ID)")), 0);
    EXPECT_EQ(walk(r), (std::vector<int>{20, 15, 12}));
    // Empty sort and query texts clear both, so all 5 records count again.
    EXPECT_EQ(relate4sortSet(r, QString()), 0);
    EXPECT_EQ(relate4querySet(r, QString()), 0);
    EXPECT_EQ(relate4count(r), 5);

    // Going to a record by number and positioning the slave for it.
    ASSERT_EQ(GoToRecord(rules, 4), 0);
    EXPECT_EQ(relate4doAll(r), 0);
    EXPECT_EQ(ReadFieldText(d4field(kinds, QStringLiteral("DESC"))).trimmed(),
              QStringLiteral("Undang-Undang"));

    // A malformed query is refused with a negative code, whose pending error is then cleared.
    EXPECT_LT(relate4querySet(r, QStringLiteral("ID = = 1")), 0); // malformed: refused
    code4errorCode(engine, 0);

    // Freeing the relation with 0 leaves both of its tables open, as the counts show.
    EXPECT_EQ(relate4freeVB(r, 0), 0);
    EXPECT_EQ(d4recCountDo(rules), 5); // the tables stay open
    EXPECT_EQ(d4recCountDo(kinds), 2);
}

TEST_F(TableCallsTest, CreatePackAndClose)
{
    FieldList fields = d4fieldInfo(rules);
    ASSERT_EQ(fields.size(), 7u);
    // Safety is switched off for this create and back on right after; code4safety returns the
    // previous setting, 1.
    EXPECT_EQ(code4safety(engine, 0), 1);
    TableHandle copy = d4create(engine, dir.filePath(QStringLiteral("BFav-20150630140509")), fields);
    code4safety(engine, 1);
    // u4freeDefault empties the definition list.
    u4freeDefault(fields);
    EXPECT_TRUE(fields.empty());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->version(), 0x30); // a date-time field needs the Visual FoxPro format
    // The copy takes the fields only, not the tags.
    EXPECT_EQ(copy->tagCount(), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(d4appendStart(copy, 0), 0);
        AssignFieldInteger(d4field(copy, QStringLiteral("ID")), i + 1);
        ASSERT_EQ(d4append(copy), 0);
    }
    // Deleting record 2 (ID 2) and packing leaves IDs 1 and 3, so the record after the top is ID
    // 3.
    ASSERT_EQ(GoToRecord(copy, 2), 0);
    EXPECT_EQ(d4delete(copy), 0);
    EXPECT_EQ(d4pack(copy), 0);
    EXPECT_EQ(d4recCountDo(copy), 2);
    EXPECT_EQ(d4memoCompress(copy), 0);
    EXPECT_EQ(d4top(copy), 0);
    EXPECT_EQ(d4skip(copy, 1), 0);
    EXPECT_EQ(f4long(d4field(copy, QStringLiteral("ID"))), 3);

    // code4close closes every table the engine holds.
    EXPECT_EQ(code4close(engine), 0);
    EXPECT_TRUE(engine->tables().empty());
}

// A memo file whose header counts fewer blocks than its memos take, as another tool or a crash can
// leave it: a save of the program writes its new memo past every memo a record points at (a deleted
// record's too, which a recall brings back), never over one, and the header then counts the file's
// true end, as other tools expect.
TEST_F(TableCallsTest, ASavedMemoNeverLandsOnAnotherRecordsMemoWhateverTheMemoHeaderSays)
{
    const QString base = dir.filePath(QStringLiteral("DFRULE"));
    const QString body = QStringLiteral("BODYDOKUMEN");
    // Record r gets "isi r " repeated 12·r times, so the memos grow and record 5's is the largest.
    for (int r = 1; r <= 5; ++r) {
        ASSERT_EQ(GoToRecord(rules, r), 0);
        ASSERT_EQ(f4memoAssign(d4field(rules, body), QStringLiteral("isi %1 ").arg(r).repeated(r * 12)), 0);
    }
    // The last memo is a deleted record's.
    ASSERT_EQ(GoToRecord(rules, 5), 0);
    ASSERT_EQ(d4delete(rules), 0);
    ASSERT_EQ(d4close(rules), 0);
    rules = nullptr;
    // Snapshots of the three files after closing; each case writes them back before opening.
    const QByteArray dbf = testsupport::ReadFile(base + QStringLiteral(".dbf"));
    const QByteArray cdx = testsupport::ReadFile(base + QStringLiteral(".cdx"));
    const QByteArray sound = testsupport::ReadFile(base + QStringLiteral(".fpt"));
    // The block size is read big-endian from bytes 6 and 7 of the memo header.
    const int blockSize = std::uint8_t(sound[6]) << 8 | std::uint8_t(sound[7]);
    ASSERT_GT(blockSize, 0);
    // The next free block is read big-endian from bytes 0 to 3.
    const auto nextFree = [](const QByteArray& fpt) {
        return std::uint32_t(std::uint8_t(fpt[0])) << 24 | std::uint32_t(std::uint8_t(fpt[1])) << 16 |
               std::uint32_t(std::uint8_t(fpt[2])) << 8 | std::uint8_t(fpt[3]);
    };
    // A copy of the memo file with only the next-free field replaced, giving a header that counts
    // fewer blocks than the memos take.
    const auto lagging = [&](std::uint32_t next) {
        QByteArray fpt = sound;
        for (int i = 0; i < 4; ++i)
            fpt[i] = char(next >> (8 * (3 - i)));
        return fpt;
    };
    // The first block after a 512-byte header, rounded up: with 64-byte blocks, (512 + 63) / 64 =
    // 8.
    const std::uint32_t first = std::uint32_t((512 + blockSize - 1) / blockSize);
    const struct
    {
        const char* name;
        std::uint32_t header; // the next free block the header states
        std::function<void(TableHandle)> save;
        int record; // the record saved
    } cases[] = {
        {"a memo replaced, the header at the first block", first,
         [&](TableHandle t) {
             ASSERT_EQ(GoToRecord(t, 2), 0);
             ASSERT_EQ(f4memoAssign(d4field(t, body), QStringLiteral("isi baru")), 0);
             // Moving to another record writes the new memo.
             ASSERT_EQ(GoToRecord(t, 1), 0);
         },
         2},
        {"a record appended, the header at the first block", first,
         [&](TableHandle t) {
             ASSERT_EQ(d4appendStart(t, 0), 0);
             ASSERT_EQ(d4blank(t), 0);
             AssignFieldInteger(d4field(t, QStringLiteral("ID")), 40);
             ASSERT_EQ(f4memoAssign(d4field(t, body), QStringLiteral("isi baru")), 0);
             ASSERT_EQ(d4append(t), 0);
         },
         6},
        {"a memo replaced, the header inside the deleted record's memo", nextFree(sound) - 2,
         [&](TableHandle t) {
             ASSERT_EQ(GoToRecord(t, 1), 0);
             ASSERT_EQ(f4memoAssign(d4field(t, body), QStringLiteral("isi baru")), 0);
             ASSERT_EQ(d4close(t), 0);
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFile(base + QStringLiteral(".dbf"), dbf);
        testsupport::WriteFile(base + QStringLiteral(".cdx"), cdx);
        testsupport::WriteFile(base + QStringLiteral(".fpt"), lagging(c.header));
        TableHandle t = d4open(engine, base);
        ASSERT_NE(t, nullptr) << qPrintable(code4errorText(engine));
        c.save(t);
        // An ASSERT inside a save lambda returns only from the lambda, so a fatal failure is
        // checked here to stop the test.
        if (HasFatalFailure())
            return;
        code4close(engine);
        // code4errorCode(engine, 0) returns the current code and clears it; it must be 0 after the
        // save and close.
        EXPECT_EQ(code4errorCode(engine, 0), 0) << qPrintable(code4errorText(engine));
        t = d4open(engine, base);
        ASSERT_NE(t, nullptr) << qPrintable(code4errorText(engine));
        // Every record's memo, the deleted record 5's included, must read as before except the one
        // record that was saved.
        for (int r = 1; r <= d4recCountDo(t); ++r) {
            SCOPED_TRACE(r);
            ASSERT_EQ(GoToRecord(t, r), 0);
            EXPECT_EQ(ReadMemoText(d4field(t, body)).toStdString(),
                      (r == c.record ? QStringLiteral("isi baru") : QStringLiteral("isi %1 ").arg(r).repeated(r * 12))
                          .toStdString());
        }
        code4close(engine);
        const QByteArray fpt = testsupport::ReadFile(base + QStringLiteral(".fpt"));
        // After the save the header must count the file's true end: next free block × block size
        // equals the file's size.
        EXPECT_EQ(std::int64_t(nextFree(fpt)) * blockSize, fpt.size());
    }
}

TEST_F(TableCallsTest, MemoryOptimisationSwitchesReturnThePreviousState)
{
    // code4memStartMax returns the previous setting, so restoring the old value returns the
    // 64000000 just set.
    const std::int64_t before = code4memStartMax(engine, 64000000);
    EXPECT_EQ(code4memStartMax(engine, before), 64000000);
    EXPECT_EQ(code4optStart(engine), 0);
    EXPECT_EQ(d4optimizeVB(rules, 1), 0);
    EXPECT_EQ(d4top(rules), 0);
    EXPECT_EQ(d4optimizeVB(rules, 0), 0);
    EXPECT_EQ(code4optSuspend(engine), 0);
}

TEST(TableCallLiterals, UserTextEntersExpressionsOnlyQuoted)
{
    // Text without quotes gets single quotes; text with a single quote gets double quotes; text
    // holding both kinds and brackets, a line break or a character outside the code page gets no
    // literal.
    EXPECT_EQ(*TextLiteral(QStringLiteral("Pajak")), QStringLiteral("'Pajak'"));
    EXPECT_EQ(*TextLiteral(QStringLiteral("O'Brien")), QStringLiteral("\"O'Brien\""));
    EXPECT_FALSE(TextLiteral(QStringLiteral("a'b\"c[d]")).has_value());
    EXPECT_FALSE(TextLiteral(QStringLiteral("line\nbreak")).has_value());
    EXPECT_FALSE(TextLiteral(QStringLiteral("\u4e2d")).has_value());
    EXPECT_EQ(IntegerLiteral(-42), QStringLiteral("-42"));
    // DtosLiteral quotes a date as YYYYMMDD; an invalid date gives none.
    EXPECT_EQ(*DtosLiteral(QDate(2015, 6, 30)), QStringLiteral("'20150630'"));
    EXPECT_FALSE(DtosLiteral(QDate()).has_value());
    // Only integer entries are kept, after trimming (" 15" stays), while "x", the empty entry and
    // the one with extra operators are dropped.
    EXPECT_EQ(
        IdListQuery(QStringLiteral("ID"), {QStringLiteral("12"), QStringLiteral("x"), QStringLiteral(" 15"),
                                           QString(), QStringLiteral("1) .OR. (.T.")}),
        QStringLiteral("ID=12 .OR. ID=15"));
    // A field name that is not a plain name gives an empty query.
    EXPECT_TRUE(IdListQuery(QStringLiteral("ID;DROP"), {QStringLiteral("1")}).isEmpty());
}

TEST(TableCallStrings, CopyCStringStopsAtNulOr256)
{
    // The literal holds an embedded NUL, and the copy stops at it.
    EXPECT_EQ(CopyCString("Vestara\0tail"), QStringLiteral("Vestara"));
    const QByteArray longText(300, 'a');
    // The copy is cut at 256 characters; a null pointer gives an empty string.
    EXPECT_EQ(CopyCString(longText.constData()).size(), 256);
    EXPECT_EQ(CopyCString(nullptr), QString());
}

// The three right trims differ in what they cut, and callers rely on the difference (a NUL kept
// in a favourites key, a tab kept in a padded field).
TEST(TableCallStrings, EachRightTrimCutsOnlyItsOwnCharacters)
{
    // A one-character string holding NUL, for the trims' cases.
    const QString nul(QChar(0));
    const struct
    {
        QString text;
        QString blanks; // TrimTrailingBlanks
        QString space;  // TrimTrailingSpace
        QString shown;  // TrimRight
    } cases[] = {
        {QStringLiteral("  PPh 21   "), QStringLiteral("  PPh 21"), QStringLiteral("  PPh 21"),
         QStringLiteral("  PPh 21")},
        {QStringLiteral("kunci") + nul + QStringLiteral("  "), QStringLiteral("kunci") + nul,
         QStringLiteral("kunci") + nul, QStringLiteral("kunci")},
        {QStringLiteral("Jepang\t\r\n "), QStringLiteral("Jepang\t\r\n"), QStringLiteral("Jepang"),
         QStringLiteral("Jepang\t\r\n")},
        {QStringLiteral("   "), QString(), QString(), QString()},
        {QString(), QString(), QString(), QString()},
    };
    // TrimTrailingBlanks cuts only spaces; TrimTrailingSpace also cuts tab, CR and LF but keeps
    // NUL; TrimRight cuts spaces and NUL but keeps tab, CR and LF.
    for (const auto& c : cases) {
        EXPECT_EQ(TrimTrailingBlanks(c.text), c.blanks) << qPrintable(c.text);
        EXPECT_EQ(TrimTrailingSpace(c.text), c.space) << qPrintable(c.text);
        EXPECT_EQ(TrimRight(c.text), c.shown) << qPrintable(c.text);
    }
}

// A table whose structural index is gone opens with a clear error; the program's own settings
// tables get their tags back instead.
TEST(TableCallsIndex, SettingsTablesGetTheirTagsBackWhenTheirIndexIsGone)
{
    QTemporaryDir dir;
    // The settings folder's name contains a space and a dot and ends with '/'.
    const QString settings = dir.filePath(QStringLiteral("Vestara 6.0/"));
    ASSERT_TRUE(QDir().mkpath(settings));
    EngineHandle engine = code4initVB();
    ASSERT_NE(engine, nullptr);
    const struct
    {
        QString path;
        const char* field;
        const char* tag; // null: no tag (the header still claims an index)
        const char* key;
        bool settings;
    } tables[] = {
        {settings + QStringLiteral("SETTING"), "FITUR", "FITUR_TG", "FITUR", true},
        {settings + QStringLiteral("favorite"), "NODEKEY", "NKEY_TG", "UPPER(NODEKEY)", true},
        {settings + QStringLiteral("SAVELIST"), "FILENAME", "FNAME_TG", "UPPER(FILENAME)", true},
        {settings + QStringLiteral("DBSOURCE"), "PATH", nullptr, nullptr, true},
        {dir.filePath(QStringLiteral("FAVORITE")), "NODEKEY", "NKEY_TG", "UPPER(NODEKEY)", false},
        {settings + QStringLiteral("DFRULE"), "NOMORDOKUM", "NOMOR_TG", "NOMORDOKUM", false},
    };
    // Each table gets one 180-character field, one record and one tag (DUMMY on the field when no
    // tag is named); then its .cdx is deleted while the header still claims an index.
    for (const auto& t : tables) {
        TableHandle table = d4create(engine, t.path, {def(t.field, 'C', 180)});
        ASSERT_NE(table, nullptr);
        d4appendStart(table, 0);
        AssignFieldText(d4field(table, QString::fromLatin1(t.field)), QStringLiteral("1ChildPajak"));
        ASSERT_EQ(d4append(table), 0);
        xbase::TagInfo tag;
        tag.name = QStringLiteral("DUMMY");
        tag.key = t.field;
        if (t.tag) {
            tag.name = QLatin1String(t.tag);
            tag.key = t.key;
        }
        ASSERT_NE(table->createTag(tag), nullptr);
        d4close(table);
        ASSERT_TRUE(QFile::remove(t.path + QStringLiteral(".cdx")));
    }
    // OpenTable repairs only tables inside md().settingsFolder, so the folder is set here and
    // restored afterwards.
    const QString previous = md().settingsFolder;
    md().settingsFolder = settings;
    for (const auto& t : tables) {
        SCOPED_TRACE(qPrintable(t.path));
        TableHandle table = OpenTable(engine, t.path);
        // A table outside the settings folder, or one there that is not a settings table (DFRULE),
        // opens as null, and d4open reports ErrorIndexMissing.
        if (!t.settings) {
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(d4open(engine, t.path), nullptr);
            EXPECT_EQ(code4errorCode(engine, 0), xbase::rc::ErrorIndexMissing);
            continue;
        }
        ASSERT_NE(table, nullptr);
        if (t.tag) {
            TagHandle tag = d4tag(table, QLatin1String(t.tag));
            ASSERT_NE(tag, nullptr);
            EXPECT_EQ(tag->keyExpression(), QByteArray(t.key));
            d4tagSelect(table, tag);
            // Under an UPPER tag the stored key is upper-cased, so the sought key is too; both are
            // padded to 180.
            const QString key = QByteArray(t.key).startsWith("UPPER") ? QStringLiteral("1CHILDPAJAK")
                                                                       : QStringLiteral("1ChildPajak");
            EXPECT_EQ(d4seek(table, key.leftJustified(180)), 0);
        }
        d4close(table);
        // Whole again: the next open needs no repair.
        xbase::Engine plain;
        xbase::Table* again = plain.open(t.path);
        ASSERT_NE(again, nullptr) << qPrintable(plain.errorText());
        EXPECT_EQ(again->tagCount(), t.tag ? 1 : 0);
    }
    md().settingsFolder = previous;
    code4initUndo(engine);
}
