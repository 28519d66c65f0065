// The opener's table work and the catalogue's list builders, on the sample database and on tiny
// libraries made for the case.
#include "common/messages.h"
#include "common/tablecalls.h"
#include "docview/cataloguerows.h"
#include "regtestenv.h"
#include "regulations/catalogue.h"
#include "regulations/family.h"
#include "regulations/regulationrecord.h"
#include "regulations/regulationtables.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/relation.h"
#include "xbase/table.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace common;
using namespace regulations;

namespace {

// One DFRULE row as read independently: record number, ID, raw date text, and the three family
// flags, each true only when the field reads 1.
struct Row
{
    std::int32_t record;
    std::int32_t id;
    QString date;
    bool pajak, bc, tambah;
};

// Every DFRULE row as a plain reader sees it.
std::vector<Row> readAll(const QString& database)
{
    // Uses an engine of its own, apart from md(), so the expected lists do not come from the code
    // under test. TGL is read raw; as the newest-date check below shows, that is yyyyMMdd text. If
    // the table does not open, the result is empty.
    xbase::Engine engine;
    xbase::Table* t = engine.open(database + QStringLiteral("DFRULE"));
    std::vector<Row> rows;
    if (!t)
        return rows;
    // top and skip return 0 while a record is current, so the loop stops at the first nonzero
    // code.
    for (int rc = t->top(); rc == 0; rc = t->skip(1))
        rows.push_back({std::int32_t(t->recordNumber()), std::int32_t(t->field(u"ID")->toLong()),
                        QString::fromLatin1(t->field(u"TGL")->raw()), t->field(u"DOKPAJAK")->toLong() == 1,
                        t->field(u"DOKBC")->toLong() == 1, t->field(u"DOKTAMBAH")->toLong() == 1});
    engine.close(t);
    return rows;
}

// The expected list: newest first, ties in record order.
std::vector<std::int32_t> expectedList(const std::vector<Row>& rows,
                                       const std::function<bool(const Row&)>& in)
{
    std::vector<Row> chosen;
    for (const Row& r : rows)
        if (in(r))
            chosen.push_back(r);
    // yyyyMMdd text compares in date order, so ">" puts the newest first. stable_sort keeps rows
    // with equal dates in record order, which is the order the opener is expected to give.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Row& a, const Row& b) { return a.date > b.date; });
    std::vector<std::int32_t> out;
    for (const Row& r : chosen)
        out.push_back(r.record);
    return out;
}

class SampleTables : public ::testing::Test
{
protected:
    // The sample of 120 regulations with seed 7 is built and read once for the whole suite. Its
    // tests share the folders, so each one must leave its tables closed.
    static void SetUpTestSuite()
    {
        s_env = new RegTestEnv;
        s_env->buildSample(120, 7);
        s_rows = readAll(s_env->database);
    }
    static void TearDownTestSuite()
    {
        delete s_env;
        s_env = nullptr;
    }
    // Tables are closed only when an engine exists, because the first test clears the handle after
    // each family.
    void TearDown() override
    {
        if (md().codeEngine)
            CloseRegulationTables(md());
    }
    static RegTestEnv* s_env;
    static std::vector<Row> s_rows;
};
RegTestEnv* SampleTables::s_env = nullptr;
std::vector<Row> SampleTables::s_rows;

TEST_F(SampleTables, EachFamilyNewestFirstAndAllForTheEmptyFamily)
{
    const struct
    {
        const char* family;
        std::function<bool(const Row&)> in;
    } families[] = {{"DOKPAJAK", [](const Row& r) { return r.pajak; }},
                    {"DOKBC", [](const Row& r) { return r.bc; }},
                    {"DOKTAMBAH", [](const Row& r) { return r.tambah; }},
                    {"", [](const Row&) { return true; }}};
    std::vector<std::vector<std::int32_t>> lists;
    // Each start creates a new engine, so each pass closes its tables, undoes the engine and
    // clears the handle before the next family starts.
    for (const auto& f : families) {
        s_env->start(QString::fromLatin1(f.family));
        std::vector<int> percents;
        ASSERT_TRUE(OpenRegulationTables(md(), [&](int p) { percents.push_back(p); }));
        const auto expected = expectedList(s_rows, f.in);
        EXPECT_EQ(md().recordList, expected) << f.family;
        EXPECT_EQ(md().recordCount, std::int32_t(expected.size()));
        // The progress callback must fire, never go down, and end at exactly 100.
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        // The newest regulation's date and year.
        const auto newest = std::find_if(s_rows.begin(), s_rows.end(),
                                         [&](const Row& r) { return r.record == expected.front(); });
        EXPECT_EQ(md().newestDate.toString(QStringLiteral("yyyyMMdd")), newest->date);
        EXPECT_EQ(md().newestYear, newest->date.left(4).toInt());
        lists.push_back(md().recordList);
        CloseRegulationTables(md());
        EXPECT_TRUE(md().codeEngine->tables().empty());
        code4initUndo(md().codeEngine);
        md().codeEngine = nullptr;
    }
    // A regulation of two families is listed in both.
    const auto twice =
        std::find_if(s_rows.begin(), s_rows.end(), [](const Row& r) { return r.pajak && r.bc; });
    ASSERT_NE(twice, s_rows.end()) << "the sample has a regulation of two families";
    auto listed = [&](int family) {
        return std::find(lists[std::size_t(family)].begin(), lists[std::size_t(family)].end(),
                         twice->record) != lists[std::size_t(family)].end();
    };
    EXPECT_TRUE(listed(0));
    EXPECT_TRUE(listed(1));
    EXPECT_TRUE(listed(3));
}

// Sorts run inside the family filter. With a search result listed, the sort keeps only the hits:
// duplicates collapse and a hit outside the family drops out.
TEST_F(SampleTables, SortsKeepTheHitsAndReloadRestoresTheFamily)
{
    s_env->start(QStringLiteral("DOKPAJAK"));
    ASSERT_TRUE(OpenRegulationTables(md()));
    const std::vector<std::int32_t> family = md().recordList;
    ASSERT_GT(family.size(), 10u);
    // The window's row source, re-sorting within its list query (the family filter).
    docview::RecordListRows rows(md(), CatalogueColumns());
    const auto sort = [&](const char* expression) {
        ASSERT_TRUE(rows.sort(md(), QLatin1String(expression), FamilyFilter(md().documentFamily)));
    };

    // Whole family: oldest first is the reverse order by date.
    sort("ASCEND(TGL)");
    EXPECT_EQ(md().recordCount, std::int32_t(family.size()));
    FieldHandle tgl = d4field(md().mainTable, QStringLiteral("TGL"));
    QString previous;
    for (std::int32_t rec : md().recordList) {
        GoToRecord(md().mainTable, rec);
        const QString d = ReadFieldText(tgl);
        EXPECT_LE(previous, d);
        previous = d;
    }

    // A listed result: only the hits, in the new order, each once; a hit outside the family drops.
    std::vector<std::int32_t> hits = {family[3], family[1], family[7], family[1]};
    const auto outside = std::find_if(s_rows.begin(), s_rows.end(), [](const Row& r) { return !r.pajak; });
    ASSERT_NE(outside, s_rows.end());
    hits.push_back(outside->record);
    md().recordList = hits;
    md().recordCount = std::int32_t(hits.size());
    md().resultListed = true;
    md().searchResultActive = true;
    md().highlightWords = {QStringLiteral("pajak")};
    sort("DESCEND(TGL)");
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{family[1], family[3], family[7]}));
    EXPECT_EQ(md().recordCount, 3);
    // The relation keeps the family filter as its query and no sort of its own after the list is
    // re-sorted.
    EXPECT_EQ(md().mainRelation->query(), QByteArray("DOKPAJAK=1"));
    EXPECT_TRUE(md().mainRelation->sort().isEmpty());

    // Reloading restores the whole family and clears the search state. The highlight words become
    // a list holding one empty string, not an empty list.
    ReloadDatabase(md());
    EXPECT_EQ(md().recordList, family);
    EXPECT_FALSE(md().resultListed);
    EXPECT_FALSE(md().searchResultActive);
    EXPECT_EQ(md().highlightWords, QStringList{QString()});
}

// With custom optimisation (type 2) and an amount set, opening raises the engine's memory limit to
// that amount. Closing puts back the limit read before opening and turns optimisation off.
TEST_F(SampleTables, CustomOptimisationRaisesTheLimitUntilClosed)
{
    s_env->start(QStringLiteral("DOKPAJAK"));
    ModDefinition& s = md();
    const std::int64_t before = s.codeEngine->memoryLimit();
    s.optimizeMemory = true;
    s.optimizeType = 2;
    s.memoryAmount = 64'000'000;
    ASSERT_TRUE(OpenRegulationTables(s));
    EXPECT_EQ(s.codeEngine->memoryLimit(), 64'000'000);
    EXPECT_TRUE(s.codeEngine->optimizationActive());
    CloseRegulationTables(s);
    EXPECT_EQ(s.codeEngine->memoryLimit(), before);
    EXPECT_FALSE(s.codeEngine->optimizationActive());
    EXPECT_TRUE(s.codeEngine->tables().empty());
    EXPECT_EQ(s.mainRelation, nullptr);
}

TEST(RegulationTables, MissingOrDamagedTablesAreNamedAndLeaveNothingOpen)
{
    struct Case
    {
        const char* table;
        const char* damage; // "missing": the .dbf is gone; "index": the .cdx is cut short
    };
    const Case cases[] = {{"DFRULE", "missing"},
                          {"LISTJENIS", "missing"},
                          {"DFLAMP", "missing"},
                          {"FAVORITE", "missing"},
                          {"DFRULE", "index"}};
    // Each case uses a fresh environment. FAVORITE lives in the settings folder and the other
    // tables in the database folder.
    for (const Case& c : cases) {
        const QString what = QStringLiteral("%1 %2").arg(QLatin1String(c.table), QLatin1String(c.damage));
        RegTestEnv env;
        env.buildTiny({{1, QStringLiteral("1 Tahun 2000"), QDate(2000, 1, 1), 1}});
        const QString folder =
            QString::fromLatin1(c.table) == QLatin1String("FAVORITE") ? env.settings : env.database;
        const QString base = folder + QString::fromLatin1(c.table);
        if (QLatin1String(c.damage) == QLatin1String("missing")) {
            ASSERT_TRUE(QFile::remove(base + QStringLiteral(".dbf"))) << qPrintable(what);
        } else {
            QFile index(base + QStringLiteral(".cdx"));
            // Cutting the index to 700 bytes damages it while the table itself stays in place.
            ASSERT_TRUE(index.resize(700)) << qPrintable(what);
        }
        env.start(QStringLiteral("DOKPAJAK"));
        MessageCapture capture;
        // Opening must fail with exactly one critical message naming the table. It must leave no
        // table, main table or relation open, and no engine error pending.
        EXPECT_FALSE(OpenRegulationTables(md())) << qPrintable(what);
        EXPECT_TRUE(md().codeEngine->tables().empty()) << qPrintable(what);
        EXPECT_EQ(md().mainTable, nullptr);
        EXPECT_EQ(md().mainRelation, nullptr);
        ASSERT_EQ(capture.count(), 1) << qPrintable(what);
        EXPECT_TRUE(capture.last().text.startsWith(
            QStringLiteral("Tabel %1 tidak dapat dibuka.").arg(QLatin1String(c.table))))
            << qPrintable(capture.last().text);
        EXPECT_EQ(capture.last().icon, MessageIcon::Critical);
        EXPECT_FALSE(CodeBaseErrorPending(md().codeEngine)) << qPrintable(what);
    }
}

// The only regulation is flagged for tax, so the customs family opens with no rows. newestDate
// stays invalid, while progress still ends at 100.
TEST(RegulationTables, EmptyFamilyOpensWithAnEmptyList)
{
    RegTestEnv env;
    TinyRegulation r{1, QStringLiteral("1 Tahun 2000"), QDate(2000, 1, 1), 1};
    r.pajak = true;
    env.buildTiny({r});
    env.start(QStringLiteral("DOKBC"));
    std::vector<int> percents;
    ASSERT_TRUE(OpenRegulationTables(md(), [&](int p) { percents.push_back(p); }));
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_TRUE(md().recordList.empty());
    EXPECT_FALSE(md().newestDate.isValid());
    EXPECT_EQ(percents.back(), 100);
    // Sorting and reloading an empty family stay empty.
    docview::RecordListRows rows(md(), CatalogueColumns());
    EXPECT_TRUE(rows.sort(md(), QStringLiteral("ASCEND(TGL)"), FamilyFilter(md().documentFamily)));
    EXPECT_EQ(md().recordCount, 0);
    // Sorting an empty family succeeds, and reloading it returns a count of 0.
    EXPECT_EQ(ReloadDatabase(md()), 0);
    CloseRegulationTables(md());
}

TEST(RegulationTables, SameDateKeepsRecordOrderAndReadsRows)
{
    RegTestEnv env;
    std::vector<TinyRegulation> rows;
    // ID 2 is dated 2011 and the other IDs share a 2010 date, so newest first gives 2, then 1, 3,
    // 4, 5 in record order.
    for (int i = 1; i <= 5; ++i) {
        TinyRegulation r{
            i, QStringLiteral("%1/PMK.03/2010").arg(i), i == 2 ? QDate(2011, 1, 1) : QDate(2010, 5, 5), i,
            2, QStringLiteral("Perihal %1  ").arg(i)};
        rows.push_back(r);
    }
    env.buildTiny(rows);
    env.start(QStringLiteral("DOKPAJAK"));
    ASSERT_TRUE(OpenRegulationTables(md()));
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{2, 1, 3, 4, 5}));
    const docview::CatalogueColumnReader reader(md(), CatalogueColumns());
    // The row shows the date as dd/MM/yyyy and the type's description from LISTJENIS, with the
    // subject's trailing spaces trimmed. An argument of 99 gives an empty row.
    EXPECT_EQ(reader.row(0, 2),
              (QStringList{QStringLiteral("1"), QStringLiteral("2/PMK.03/2010"), QStringLiteral("01/01/2011"),
                           QStringLiteral("Peraturan Menteri Keuangan"), QStringLiteral("Perihal 2")}));
    EXPECT_TRUE(reader.row(0, 99).isEmpty());
    // A regulation by ID, and none for an unknown ID.
    RegulationFields fields(md().mainTable, md().lookupTable);
    // ReadRegulation looks a regulation up by ID: ID 4 gives its number, and an unknown ID 77
    // reports not found.
    EXPECT_EQ(ReadRegulation(md(), fields, 4).number, QStringLiteral("4/PMK.03/2010"));
    EXPECT_FALSE(ReadRegulation(md(), fields, 77).found);
    CloseRegulationTables(md());
}

} // namespace
