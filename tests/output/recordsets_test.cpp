// The report recordsets: the regulation catalogue read from DFRULE in list order, the treaty
// catalogue from a relation, the rates from grid rows; their progress; the cursor contract.
#include "common/progress.h"
#include "common/yield.h"
#include "fixture.h"
#include "output/recordsets.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <gtest/gtest.h>

using namespace common;
using namespace output;
using namespace outputtest;

namespace {

// The suite uses sixty sample regulations, with more than ten in the DOKPAJAK family, built once
// for every test in it.
class RecordsetTest : public SampleFamilyTest<60, 10>
{
protected:
    // Everything a recordset serves, row by row.
    static std::vector<QStringList> readAll(report::IVSReportRecordset& rs)
    {
        // readAll walks from MoveFirst until EndOfFile and reads each field as text, so it returns
        // exactly the rows a report walk would see. An empty recordset gives no rows.
        std::vector<QStringList> rows;
        for (rs.MoveFirst(); !rs.EndOfFile(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.GetFieldCount(); ++i)
                row << rs.GetFieldValue(i).toString();
            rows.push_back(row);
        }
        return rows;
    }
};

// A progress window that records what it was told.
struct Recorder
{
    std::vector<int> percents;
    QStringList captions;
    std::vector<bool> shown;
    // The callbacks capture this, so the Recorder must outlive any call made through the returned
    // RowProgress. The recordsets below make these calls while they are being constructed.
    RowProgress sink()
    {
        RowProgress p;
        p.setPercent = [this](int v) { percents.push_back(v); };
        p.setCaption = [this](const QString& c) { captions << c; };
        p.showBar = [this](bool s) { shown.push_back(s); };
        return p;
    }
};

TEST_F(RecordsetTest, CatalogueListsEveryRowOfTheListInOrder)
{
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> records;
    };
    // Prepending every third record both thins the list and reverses it. A catalogue that followed
    // the table's own order instead of the list would fail here. With 12 family records the list
    // is family[9], [6], [3], [0].
    std::vector<std::int32_t> result; // a search result: every third row, the other way round
    for (size_t i = 0; i < family.size(); i += 3)
        result.insert(result.begin(), family[i]);
    for (const Case& c : {Case{"family", family}, Case{"search result", result}}) {
        SCOPED_TRACE(c.name);
        // PrepareState points the program-wide state at this list, and both recordsets read it
        // when built, so the expected rows come from the same records.
        PrepareState(*tables, c.records);
        const std::vector<ExpectedRow> expected = ExpectedRows(*tables, c.records);
        ClassKatalog preview;
        ClassExportCatalog exported;
        const auto previewRows = readAll(preview);
        const auto exportRows = readAll(exported);
        ASSERT_EQ(previewRows.size(), expected.size());
        ASSERT_EQ(exportRows.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // The preview keeps the stored blanks of the number; the export drops them.
            EXPECT_EQ(previewRows[i][0].size(), 60);
            EXPECT_EQ(previewRows[i][0].trimmed(), expected[i].number);
            EXPECT_EQ(exportRows[i][0], expected[i].number);
            EXPECT_EQ(previewRows[i][1], expected[i].date);
            EXPECT_EQ(exportRows[i][2], expected[i].subject);
            EXPECT_EQ(previewRows[i][2], expected[i].subject);
        }
        // Building leaves the table on the last listed record.
        EXPECT_EQ(d4recNoLow(tables->rules), c.records.back());
    }
}

TEST_F(RecordsetTest, CatalogueProgressAndCaption)
{
    Recorder preview;
    // Construction does the whole build. When the constructor returns, the recorder already holds
    // the one catalogue caption, the bar shown and then hidden, and the percents running from 0
    // back to 0.
    ClassKatalog k(preview.sink());
    EXPECT_EQ(preview.captions, QStringList{QString::fromLatin1(kCaptionCatalogue)});
    ASSERT_GE(preview.percents.size(), 3u);
    EXPECT_EQ(preview.percents.front(), 0);
    EXPECT_EQ(preview.percents.back(), 0); // back to 0 when done
    const int n = int(family.size());
    // Before each row: i / n, so the last value before the reset is (n - 1) / n.
    EXPECT_EQ(preview.percents[preview.percents.size() - 2], common::WalkPercent(n - 1, n));
    EXPECT_EQ(preview.shown, (std::vector<bool>{true, false})); // the preview hides its bar

    Recorder exported;
    // The export build reports percents but sets no caption and never hides the bar.
    ClassExportCatalog e(exported.sink());
    EXPECT_TRUE(exported.captions.isEmpty());             // the dialog's own label stays
    EXPECT_EQ(exported.shown, (std::vector<bool>{true})); // left shown at 0 %
    EXPECT_EQ(exported.percents.back(), 0);
}

TEST_F(RecordsetTest, CursorContract)
{
    // Three records give bookmarks 0, 1 and 2 for the rows, and 3 for the end position.
    PrepareState(*tables, {family[0], family[1], family[2]});
    ClassKatalog rs;
    EXPECT_EQ(rs.GetFieldCount(), 3);
    EXPECT_EQ(rs.GetFieldName(0), QStringLiteral("NomorDokumen"));
    EXPECT_EQ(rs.GetFieldName(2), QStringLiteral("Perihal"));
    EXPECT_EQ(rs.GetFieldSize(3), 50);
    EXPECT_EQ(rs.GetFieldType(3), 8);
    // A new recordset reports BegOfFile, and MovePrevious there keeps the bookmark at 0 instead of
    // going below it.
    EXPECT_TRUE(rs.BegOfFile());
    rs.MovePrevious();
    EXPECT_EQ(rs.GetBookmark().toInt(), 0);
    rs.MoveLast();
    EXPECT_EQ(rs.GetBookmark().toInt(), 3); // the end position, not the last row
    EXPECT_TRUE(rs.EndOfFile());
    // Moving past the end keeps the bookmark at 3.
    rs.MoveNext();
    EXPECT_EQ(rs.GetBookmark().toInt(), 3);
    // Bookmarks from 0 up to the end position 3 are accepted. Below, 4 and -1 raise error 666 and
    // leave the cursor where SetBookmark(1) put it.
    rs.SetBookmark(3);
    rs.SetBookmark(1);
    const auto expectError = [&](auto call, const char* description) {
        try {
            call();
            ADD_FAILURE() << "no error for " << description;
        } catch (const report::RecordsetError& e) {
            EXPECT_EQ(e.number(), 666);
            EXPECT_EQ(e.description(), QString::fromLatin1(description));
        }
    };
    expectError([&] { rs.SetBookmark(4); }, "Invalid Bookmark in IVSReportRecordset_SetBookmark");
    expectError([&] { rs.SetBookmark(-1); }, "Invalid Bookmark in IVSReportRecordset_SetBookmark");
    EXPECT_EQ(rs.GetBookmark().toInt(), 1); // the cursor stays
    expectError([&] { rs.GetFieldName(3); }, "Invalid Index in IVSReportRecordset_GetFieldName");
    rs.MoveLast();
    // At the end position there is no row, so reading a value throws instead of returning the last
    // row's value.
    EXPECT_THROW(rs.GetFieldValue(0), report::RecordsetError); // nothing to read at the end

    // An empty list gives a recordset that is at its start and its end at once, so readAll would
    // give no rows.
    PrepareState(*tables, {});
    ClassKatalog empty;
    EXPECT_TRUE(empty.BegOfFile());
    EXPECT_TRUE(empty.EndOfFile());
}

TEST_F(RecordsetTest, BuildFailuresAndStop)
{
    // Without a main table the build cannot start, and the constructor throws.
    md().mainTable = nullptr;
    EXPECT_THROW(ClassKatalog{}, BuildError);

    // Record 99999 is not in the sample table. The failure is not marked cancelled, and its
    // description names the missing record.
    PrepareState(*tables, {family[0], 99999});
    try {
        ClassExportCatalog rs;
        ADD_FAILURE() << "a record that does not exist was read";
    } catch (const BuildError& e) {
        EXPECT_FALSE(e.cancelled());
        EXPECT_TRUE(e.description().contains(QStringLiteral("99999"))) << qPrintable(e.description());
    }

    // A count larger than the list reads only the list.
    PrepareState(*tables, {family[0], family[1]});
    // A recordCount above the list's length still gives two rows, so the list, not the count,
    // bounds the build.
    md().recordCount = 5;
    EXPECT_EQ(ClassKatalog().rowCount(), 2);

    // The window's Stop, pressed a few rows in, reaches the building at its next yield.
    PrepareState(*tables, family);
    StoppableWork building;
    RowProgress stop;
    int rows = 0;
    // The progress callback runs once per row. From its fourth call on it asks the work to stop,
    // and the build notices at its next yield and throws a cancelled BuildError.
    stop.setPercent = [&](int) {
        if (++rows > 3)
            building.stop();
    };
    building.run([&] {
        try {
            ClassKatalog rs(stop);
            ADD_FAILURE() << "Stop was ignored";
        } catch (const BuildError& e) {
            EXPECT_TRUE(e.cancelled());
        }
    });
    // The same callback still calls stop() on every percent here, yet outside building.run() this
    // build completes. So a Stop reaches only the work it was pressed in.
    EXPECT_NO_THROW(ClassKatalog{stop}) << "the Stop ended with the building it stopped";
}

TEST_F(RecordsetTest, RatesKeepTheGridOrderAndWholeValues)
{
    Recorder one;
    ClassBI single({{QStringLiteral("02/01/2015"), QStringLiteral("12.500,00"), QStringLiteral("12.400,00"),
                     QStringLiteral("12.450,00")}},
                   one.sink());
    // One grid row gives the single percent 0 and the rates caption. Two rows below give 0, 50 and
    // 0.
    EXPECT_EQ(one.percents, (std::vector<int>{0}));
    EXPECT_EQ(one.captions, QStringList{QString::fromLatin1(kCaptionRates)});

    Recorder two;
    ClassBI pair({{QStringLiteral("a|b"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                  {QStringLiteral("c"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}},
                 two.sink());
    EXPECT_EQ(two.percents, (std::vector<int>{0, 50, 0}));
    // A "|" inside a value does not cut it, nor shift the later fields.
    const auto rows = readAll(pair);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("a|b"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3")}));
    // Index 3 holds the fourth grid column, named Tengah.
    EXPECT_EQ(pair.GetFieldName(3), QStringLiteral("Tengah"));
}

// A small treaty database: DFTREATY joined to its country and status tables.
TEST_F(RecordsetTest, TreatyCatalogueWalksTheRelation)
{
    // The treaty tables live in their own temporary folder and engine, apart from the suite's
    // sample database. Both are released at the end of the test.
    QTemporaryDir dir;
    EngineHandle engine = code4initVB();
    const auto field = [](const char* name, char type, int width = 0) {
        xbase::FieldInfo f;
        f.name = name;
        f.type = type;
        f.width = width;
        return f;
    };
    TableHandle treaties =
        d4create(engine, dir.filePath(QStringLiteral("DFTREATY")),
                 {field("IDNEGARA", 'N', 5), field("IDSTATUS", 'N', 3), field("TANGGAL", 'D'),
                  field("TGLEFEKTIF", 'D'), field("PERIHALDOK", 'M')});
    TableHandle countries = d4create(engine, dir.filePath(QStringLiteral("DFTREATYNEGARA")),
                                     {field("IDNEGARA", 'N', 5), field("NEGARA", 'C', 40)});
    TableHandle statuses = d4create(engine, dir.filePath(QStringLiteral("DFTREATYSTATUS")),
                                    {field("IDSTATUS", 'N', 3), field("NAMASTATUS", 'C', 40)});
    ASSERT_TRUE(treaties && countries && statuses);
    // Each row starts as a blank appended record. Fields whose names begin with PERIHAL are memos
    // and are set with f4memoAssign; every other value goes in as text.
    const auto add = [](TableHandle t, const std::vector<std::pair<const char*, QString>>& values) {
        ASSERT_EQ(d4appendStart(t, 0), 0);
        d4blank(t);
        for (const auto& [name, value] : values) {
            FieldHandle f = d4field(t, QString::fromLatin1(name));
            if (f && ReadFieldName(f).startsWith(QStringLiteral("PERIHAL")))
                f4memoAssign(f, value);
            else
                AssignFieldText(f, value);
        }
        ASSERT_EQ(d4append(t), 0);
    };
    add(countries, {{"IDNEGARA", QStringLiteral("1")}, {"NEGARA", QStringLiteral("Belanda")}});
    add(countries, {{"IDNEGARA", QStringLiteral("2")}, {"NEGARA", QStringLiteral("Jepang")}});
    add(statuses, {{"IDSTATUS", QStringLiteral("1")}, {"NAMASTATUS", QStringLiteral("In Force")}});
    // Dates go in as CCYYMMDD text. The treaty with IDNEGARA 2 is appended first, so it comes
    // first in table order.
    add(treaties, {{"IDNEGARA", QStringLiteral("2")},
                   {"IDSTATUS", QStringLiteral("1")},
                   {"TANGGAL", QStringLiteral("19450101")},
                   {"TGLEFEKTIF", QStringLiteral("19450102")},
                   {"PERIHALDOK", QStringLiteral("Persetujuan penghindaran pajak berganda")}});
    add(treaties, {{"IDNEGARA", QStringLiteral("1")},
                   {"IDSTATUS", QStringLiteral("1")},
                   {"TANGGAL", QStringLiteral("20020329")},
                   {"TGLEFEKTIF", QStringLiteral("20040101")},
                   {"PERIHALDOK", QStringLiteral("Protokol")}});
    xbase::TagInfo byCountry;
    byCountry.name = QStringLiteral("IDNEG_TG");
    byCountry.key = "IDNEGARA";
    xbase::TagInfo byStatus;
    byStatus.name = QStringLiteral("IDSTA_TG");
    byStatus.key = "IDSTATUS";
    ASSERT_NE(countries->createTag(byCountry), nullptr);
    ASSERT_NE(statuses->createTag(byStatus), nullptr);
    // The relation makes each treaty row bring along its country by IDNEGARA and its status by
    // IDSTATUS, found through the tags made above. This is how the catalogue gets Jepang and In
    // Force.
    RelationHandle relation = relate4init(treaties);
    ASSERT_NE(relate4createSlave(relation, countries, QStringLiteral("IDNEGARA"),
                                 d4tag(countries, QStringLiteral("IDNEG_TG"))),
              nullptr);
    ASSERT_NE(relate4createSlave(relation, statuses, QStringLiteral("IDSTATUS"),
                                 d4tag(statuses, QStringLiteral("IDSTA_TG"))),
              nullptr);

    // This clears what the fixture's SetUp put in the program-wide state, before pointing that
    // state at the treaty tables.
    resetModDefinition();
    md().mainTable = treaties;
    md().lookupTable = countries;
    md().auxiliaryTable = statuses;
    md().mainRelation = relation;
    md().recordCount = 2;
    Recorder progress;
    ClassTreaty preview(progress.sink());
    ClassExportTreaty exported;
    const auto rows = readAll(preview);
    ASSERT_EQ(rows.size(), 2u);
    // The columns are country, status, signing date, effective date and subject. 19450102 shows as
    // "02/01/1945". The signing date 19450101 shows as "-", while the second treaty's 20020329
    // shows as "29/03/2002".
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("Jepang"), QStringLiteral("In Force"), QStringLiteral("-"),
                                    QStringLiteral("02/01/1945"),
                                    QStringLiteral("Persetujuan penghindaran pajak berganda")}));
    EXPECT_EQ(rows[1][0], QStringLiteral("Belanda"));
    EXPECT_EQ(rows[1][2], QStringLiteral("29/03/2002"));
    // The export serves the same rows as the preview.
    EXPECT_EQ(readAll(exported), rows);
    // After each row: (i + 1) / n.
    EXPECT_EQ(progress.percents, (std::vector<int>{0, 50, 100, 0}));
    EXPECT_EQ(progress.captions, QStringList{QString::fromLatin1(kCaptionTreaty)});
    // The relation is freed before the engine is undone.
    relate4freeVB(relation, 0);
    code4initUndo(engine);
}

} // namespace
