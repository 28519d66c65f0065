// The tax-court library without its windows: the tables' opening and closing, the catalogue and
// its sorts, the search dialog's lists and number boxes, the filter, and the search run with its
// keyword scan over the memos as stored.
#include "common/tablecalls.h"
#include "libraries/courtcatalogue.h"
#include "libraries/courtsearch.h"
#include "libraries/libraryconfig.h"
#include "libtestenv.h"
#include "xbase/engine.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace libraries;
using namespace common;
using sampledata::CourtCategory;
using sampledata::CourtDecision;

namespace {

std::vector<CourtCategory> categories()
{
    // Category 1 has trailing blanks to check trimming; the third field sets the order of the
    // search list, so PPN comes before PPh Badan and Bea Masuk.
    return {{1, QStringLiteral("PPh Badan   "), 2},
            {2, QStringLiteral("PPN"), 1},
            {3, QStringLiteral("Bea Masuk"), 3}};
}

// Record order; the catalogue shows them by tax year, newest first: records 2, 4, 3, 1, 5.
std::vector<CourtDecision> decisions()
{
    // Category 99 on record 3 matches no category; the number 7 on record 5 sorts last as text;
    // the extra sixth text on records 1 and 5 is the subject, which a subject-only search reads
    // instead of the body.
    return {Decision(11, 2005, 1, 100, QStringLiteral("Koreksi peredaran usaha pajak"),
                     QStringLiteral("Peredaran usaha")),
            Decision(12, 2010, 2, 205, QStringLiteral("Pajak Masukan dikreditkan")),
            Decision(13, 2007, 99, 150, QStringLiteral("Nilai pabean")),
            Decision(14, 2010, 1, 300, QStringLiteral("Transfer Pricing royalti")),
            Decision(15, 2003, 3, 7, QStringLiteral("Klasifikasi pos tarif"),
                     QStringLiteral("Pokok sengketa pos tarif"))};
}

std::vector<std::int32_t> records(const CourtCatalogue& c)
{
    std::vector<std::int32_t> out;
    for (const CourtRow& r : c.rows())
        out.push_back(r.record);
    return out;
}

// Each test gets the same five decisions, with the tables open and the catalogue loaded in its
// default order before the test body runs.
class Court : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.writeCourt(categories(), decisions());
        // The tables must be open before loadAll, which reads through the session that md() points
        // to.
        ASSERT_TRUE(tables.open(md()));
        catalogue.loadAll(md());
    }

    LibTestEnv env;
    docview::TableSession tables{CourtTablesSpec()};
    CourtCatalogue catalogue;
};

} // namespace

TEST_F(Court, ListsNewestTaxYearFirstWithTheJoinedCategory)
{
    EXPECT_EQ(md().recordCount, 5);
    // With no keyword searched yet, the highlight list holds exactly one empty string, not zero
    // entries.
    EXPECT_EQ(md().highlightWords, QStringList{QString()});
    // By year, newest first: records 2 and 4 (2010) stay in record order, then 3 (2007), 1 (2005)
    // and 5 (2003).
    EXPECT_EQ(records(catalogue), (std::vector<std::int32_t>{2, 4, 3, 1, 5}));
    const CourtRow& first = *catalogue.row(0);
    EXPECT_EQ(first.id, 12);
    EXPECT_EQ(first.number, QStringLiteral("PUT-205/PP/M.I/15/2012"));
    EXPECT_EQ(first.year, 2010);
    EXPECT_EQ(first.category, QStringLiteral("PPN"));
    EXPECT_EQ(catalogue.row(3)->category, QStringLiteral("PPh Badan")) << "trailing blanks go";
    EXPECT_EQ(catalogue.row(2)->category, QString()) << "a category JENISCOURT does not hold shows empty";
    EXPECT_EQ(docview::StatusPaneText(CourtWindowConfig().statusPanes.front(), first.number),
              QStringLiteral("Putusan Pengadilan Pajak Nomor : PUT-205/PP/M.I/15/2012"));
    // The counter takes a zero-based row index and shows it one-based: index 2 of 5 reads "3 dari
    // 5".
    EXPECT_EQ(docview::CounterText(2, md().recordCount), QStringLiteral("3 dari 5"));
}

TEST_F(Court, SortCommandsReorderTheSameRows)
{
    const struct
    {
        int command;
        std::vector<std::int32_t> order;
    } cases[] = {
        {cmd::SortFirstAsc, {1, 3, 2, 4, 5}}, // "PUT-100..." < "PUT-150..." < ... < "PUT-7/..." as text
        {cmd::SortFirstDesc, {5, 4, 2, 3, 1}},
        {cmd::SortSecondAsc, {5, 1, 3, 2, 4}}, // equal years keep their record order
        {cmd::SortSecondDesc, {2, 4, 3, 1, 5}},
        {cmd::SortThirdAsc, {3, 5, 1, 4, 2}}, // "" < "Bea Masuk" < "PPh Badan" < "PPN"
        {cmd::SortThirdDesc, {2, 1, 4, 5, 3}},
    };
    const QList<docview::SortCommand> commands = docview::SortCommands(docview::ColumnsOf(CourtColumns()));
    for (const auto& c : cases) {
        // Each sort command maps to a sort expression, which is parsed and then given to the
        // catalogue.
        const std::optional<QString> sort = docview::SortForCommand(commands, c.command);
        ASSERT_TRUE(sort) << c.command;
        catalogue.sortBy(docview::ParseSortExpression(*sort));
        EXPECT_EQ(records(catalogue), c.order) << c.command;
    }
    // A command that does not sort, such as First, maps to no sort expression.
    EXPECT_FALSE(docview::SortForCommand(commands, cmd::First));
}

TEST(CourtTables, EmptyTablesOpenAnEmptyCatalogueAndPlainLists)
{
    LibTestEnv env;
    env.writeCourt({}, {});
    docview::TableSession tables(CourtTablesSpec());
    ASSERT_TRUE(tables.open(md()));
    CourtCatalogue catalogue;
    catalogue.loadAll(md());
    EXPECT_EQ(catalogue.count(), 0);
    EXPECT_EQ(md().recordCount, 0);
    const std::optional<CourtSearchLists> lists = LoadCourtSearchLists(md());
    ASSERT_TRUE(lists);
    // With no rows, the lists still hold their placeholder entries, "Semua Kategori" and "-".
    EXPECT_EQ(lists->categories, QStringList{QStringLiteral("Semua Kategori")});
    EXPECT_EQ(lists->years, QStringList{QStringLiteral("-")});
    EXPECT_EQ(RunCourtSearch(md(), catalogue, {}).outcome, CourtSearchOutcome::NothingMatched);
}

TEST(CourtTables, DecisionsWithoutCategoriesListWithEmptyCategory)
{
    LibTestEnv env;
    env.writeCourt({}, decisions());
    docview::TableSession tables(CourtTablesSpec());
    ASSERT_TRUE(tables.open(md()));
    CourtCatalogue catalogue;
    catalogue.loadAll(md());
    ASSERT_EQ(catalogue.count(), 5);
    for (const CourtRow& r : catalogue.rows())
        EXPECT_TRUE(r.category.isEmpty());
}

TEST(CourtTables, AFailedOpenLeavesNothingOpenAndTheNextOpenWorks)
{
    LibTestEnv env;
    env.writeCourt(categories(), decisions());
    // Hiding the category table makes the open fail on the second table, after the first may
    // already have opened.
    QFile::rename(env.file(QStringLiteral("JENISCOURT.dbf")), env.file(QStringLiteral("JENISCOURT.off")));
    ModDefinition& s = md();
    // Memory optimisation is switched on so the test can check that a successful open applies the
    // limit and that close puts back the old one.
    s.optimizeMemory = true;
    s.optimizeType = 2;
    s.memoryAmount = 64000000;
    const std::int64_t limitBefore = s.codeEngine->memoryLimit();

    docview::TableSession tables(CourtTablesSpec());
    ErrorInfo failure;
    EXPECT_FALSE(tables.open(s, &failure));
    EXPECT_TRUE(failure.text.contains(QStringLiteral("JENISCOURT"))) << qPrintable(failure.text);
    // A failed open must close whatever it had opened and leave no main table or relation behind,
    // so a second open can start clean.
    EXPECT_EQ(env.openTables(), 0);
    EXPECT_EQ(s.mainTable, nullptr);
    EXPECT_EQ(s.mainRelation, nullptr);

    QFile::rename(env.file(QStringLiteral("JENISCOURT.off")), env.file(QStringLiteral("JENISCOURT.dbf")));
    ASSERT_TRUE(tables.open(s));
    EXPECT_EQ(s.codeEngine->memoryLimit(), 64000000);
    EXPECT_TRUE(s.codeEngine->optimizationActive());
    tables.close();
    EXPECT_EQ(env.openTables(), 0);
    EXPECT_EQ(s.codeEngine->memoryLimit(), limitBefore);
    EXPECT_FALSE(s.codeEngine->optimizationActive());
}

TEST_F(Court, SearchListsFollowTheCategoryOrderAndSpanEveryYear)
{
    const std::optional<CourtSearchLists> lists = LoadCourtSearchLists(md());
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->categories, (QStringList{QStringLiteral("Semua Kategori"), QStringLiteral("PPN"),
                                              QStringLiteral("PPh Badan"), QStringLiteral("Bea Masuk")}));
    // Category IDs line up with the named entries after "Semua Kategori": PPN is 2, PPh Badan is
    // 1, Bea Masuk is 3.
    EXPECT_EQ(lists->categoryIds, (std::vector<std::int32_t>{2, 1, 3}));
    QStringList years{QStringLiteral("-")};
    for (int y = 2003; y <= 2010; ++y)
        years << QString::number(y);
    // Years run from the earliest to the latest tax year present, 2003 to 2010, with one entry for
    // each year in between.
    EXPECT_EQ(lists->years, years) << "years without a decision are listed too";
    // The lists leave the catalogue's relation as it was.
    catalogue.loadAll(md());
    EXPECT_EQ(records(catalogue), (std::vector<std::int32_t>{2, 4, 3, 1, 5}));
}

TEST(CourtTables, AnUnknownTaxYearDoesNotStretchTheYearList)
{
    LibTestEnv env;
    std::vector<CourtDecision> d = decisions();
    d.push_back(Decision(16, 0, 1, 400, QStringLiteral("Tanpa tahun")));
    env.writeCourt(categories(), d);
    docview::TableSession tables(CourtTablesSpec());
    ASSERT_TRUE(tables.open(md()));
    const std::optional<CourtSearchLists> lists = LoadCourtSearchLists(md());
    ASSERT_TRUE(lists);
    // A tax year of 0 is left out of the range: the list is "-" plus 2003 to 2010, nine entries in
    // all.
    EXPECT_EQ(lists->years.size(), 9);
    EXPECT_EQ(lists->years.at(1), QStringLiteral("2003"));
    EXPECT_EQ(lists->years.last(), QStringLiteral("2010"));
}

TEST(CourtFilter, BuildsFromTheChosenCriteria)
{
    const struct
    {
        std::optional<int> category;
        std::optional<int> year;
        bool range;
        std::int64_t first, second;
        const char* filter;
    } cases[] = {
        {{}, {}, false, 0, 0, ""},
        {3, {}, false, 0, 0, "IDJENISPAJAK=3"},
        {{}, 2005, false, 0, 0, "TAHUNPAJAK=2005"},
        {3, 2005, true, 10, 20, "IDJENISPAJAK=3 .AND. TAHUNPAJAK=2005 .AND. NOMOR >=10 .AND. NOMOR <=20"},
        {{}, 2005, true, 10, 20, "TAHUNPAJAK=2005 .AND. NOMOR >=10 .AND. NOMOR <=20"},
        {{}, {}, true, 0, 7, "NOMOR=7"},
        {{}, {}, true, 5, 0, "NOMOR=5"},
        {{}, {}, false, 5, 99, "NOMOR=5"}, // unticked: the second box does not count
        {{}, {}, false, 0, 99, ""},
        {{}, {}, true, 0, 0, ""},
        {2, {}, false, 5, 0, "IDJENISPAJAK=2 .AND. NOMOR=5"},
        {{}, {}, true, 10, 5, "NOMOR >=10 .AND. NOMOR <=5"},
    };
    for (const auto& c : cases) {
        CourtSearchCriteria criteria;
        criteria.category = c.category;
        criteria.year = c.year;
        criteria.range = c.range;
        criteria.first = c.first;
        criteria.second = c.second;
        EXPECT_EQ(CourtFilter(criteria), QString::fromLatin1(c.filter)) << c.filter;
    }
    // What a box holds enters as its number: leading zeros and stray text say nothing.
    CourtSearchCriteria typed;
    // Only the number of a box reaches the filter: "007" becomes 7, and text that is not a number
    // counts as 0, which adds no condition at all.
    typed.first = NumberBoxValue(QStringLiteral("007"));
    EXPECT_EQ(CourtFilter(typed), QStringLiteral("NOMOR=7"));
    typed.first = NumberBoxValue(QStringLiteral("7 .OR. .T."));
    EXPECT_EQ(CourtFilter(typed), QString());
}

TEST(CourtNumberBoxes, ValidateAndClampWhenLeft)
{
    using V = NumberBoxCheck::Verdict;
    const struct
    {
        const char* text;
        std::int64_t upper;
        V verdict;
        const char* after;
    } cases[] = {
        {"", kFirstNumberMax, V::Invalid, "0"},
        {"   ", kFirstNumberMax, V::Invalid, "0"},
        {"12a", kFirstNumberMax, V::Invalid, "0"},
        {" 5", kFirstNumberMax, V::Invalid, "0"},
        {"-5", kFirstNumberMax, V::Invalid, "0"},
        {"5", kFirstNumberMax, V::Valid, "5"},
        {"007", kFirstNumberMax, V::Valid, "007"},
        {"0", kFirstNumberMax, V::Valid, "0"},
        {"100000", kFirstNumberMax, V::Valid, "100000"},
        {"100001", kFirstNumberMax, V::Clamped, "100000"},
        {"1000001", kSecondNumberMax, V::Clamped, "1000000"},
        {"99999999999999999999999", kFirstNumberMax, V::Clamped, "100000"},
    };
    for (const auto& c : cases) {
        // Every box has a lower bound of 0 here; only the upper bound changes between the first
        // and the second box.
        const NumberBoxCheck check = CheckNumberBox(QString::fromLatin1(c.text), 0, c.upper);
        EXPECT_EQ(check.verdict, c.verdict) << c.text;
        EXPECT_EQ(check.text, QString::fromLatin1(c.after)) << c.text;
    }
}

TEST_F(Court, SearchWithoutKeywordListsWhatTheFilterSelects)
{
    CourtSearchCriteria c;
    c.category = 1;
    const CourtSearchResult r = RunCourtSearch(md(), catalogue, c);
    EXPECT_EQ(r.outcome, CourtSearchOutcome::Listed);
    // Records 1 and 4 have category 1; they appear in catalogue order, 4 before 1.
    EXPECT_EQ(records(catalogue), (std::vector<std::int32_t>{4, 1}));
    EXPECT_EQ(md().recordCount, 2);
    // A search by filter alone lists the rows but keeps the empty highlight list.
    EXPECT_EQ(md().highlightWords, QStringList{QString()});
}

TEST_F(Court, AFilterThatSelectsNothingKeepsTheCatalogueAndTheHistory)
{
    // Year 2003 has only number 7, so a search for 100 in it finds nothing; the reversed range 10
    // to 5 also finds nothing.
    for (const auto& [year, first, second] : {std::tuple{2003, 100, 0}, std::tuple{0, 10, 5}}) {
        CourtSearchCriteria c;
        if (year)
            c.year = year;
        c.range = second != 0;
        c.first = first;
        c.second = second;
        c.keyword = QStringLiteral("pajak");
        EXPECT_EQ(RunCourtSearch(md(), catalogue, c).outcome, CourtSearchOutcome::NothingMatched);
        // The record count drops to 0 while the catalogue keeps its five rows, and the keyword is
        // not saved to the history because no body was scanned.
        EXPECT_EQ(md().recordCount, 0);
        EXPECT_EQ(catalogue.count(), 5);
        EXPECT_EQ(md().keywordHistory.count(), 0);
    }
    // Reloading the catalogue brings the record count back to 5.
    catalogue.loadAll(md());
    EXPECT_EQ(md().recordCount, 5);
}

TEST_F(Court, KeywordsAreFoundAsTypedWithoutRegardToCase)
{
    QStringList added;
    CourtSearchHooks hooks;
    // Collects each keyword the search hands to the history, so the test can compare it with the
    // stored history.
    hooks.keywordAdded = [&](const QString& k) { added << k; };
    auto search = [&](const QString& keyword, bool subjectOnly = false) {
        CourtSearchCriteria c;
        c.keyword = keyword;
        c.subjectOnly = subjectOnly;
        const CourtSearchResult r = RunCourtSearch(md(), catalogue, c, hooks);
        // Only a Hits outcome counts as a result here; any other outcome gives an empty list.
        return r.outcome == CourtSearchOutcome::Hits ? records(catalogue) : std::vector<std::int32_t>{};
    };
    EXPECT_EQ(search(QStringLiteral("PAJAK")), (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(md().highlightWords, QStringList{QStringLiteral("PAJAK")});
    EXPECT_EQ(md().recordCount, 2);
    EXPECT_EQ(search(QStringLiteral(" royalti")), (std::vector<std::int32_t>{4}))
        << "the leading blank is kept";
    EXPECT_TRUE(search(QStringLiteral("royalti ")).empty()) << "so is a trailing one";
    // Every body matches "verdana", which shows that the search reads the body text as stored.
    EXPECT_EQ(search(QStringLiteral("verdana")).size(), 5u)
        << "the body is scanned as stored, markup and all";
    EXPECT_EQ(search(QStringLiteral("sengketa pos"), true), (std::vector<std::int32_t>{5}));
    EXPECT_TRUE(search(QStringLiteral("sengketa pos")).empty()) << "the subject is not the body";
    EXPECT_EQ(search(QStringLiteral("pajak")), (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(search(QStringLiteral("PAJAK")), (std::vector<std::int32_t>{2, 1}));
    // Each search adds its keyword as typed: "pajak" differs from "PAJAK" by case and is added,
    // while the second "PAJAK" is already there and is not added again.
    EXPECT_EQ(added, (QStringList{QStringLiteral("PAJAK"), QStringLiteral(" royalti"),
                                  QStringLiteral("royalti "), QStringLiteral("verdana"),
                                  QStringLiteral("sengketa pos"), QStringLiteral("pajak")}));
    EXPECT_EQ(md().keywordHistory.keys(), added);
}

TEST_F(Court, AKeywordFoundNowhereLeavesTheCatalogueToTheCaller)
{
    // Sorting by number first shows that NoHits keeps the caller's order as well as the rows.
    catalogue.sortBy(QStringLiteral("NOMORPUTUSAN"), false);
    CourtSearchCriteria c;
    c.keyword = QStringLiteral("tidak ada di mana pun");
    const CourtSearchResult r = RunCourtSearch(md(), catalogue, c);
    EXPECT_EQ(r.outcome, CourtSearchOutcome::NoHits);
    EXPECT_EQ(catalogue.count(), 5);
    EXPECT_EQ(records(catalogue), (std::vector<std::int32_t>{1, 3, 2, 4, 5}));
    // The highlight list goes back to its single empty string, so no earlier keyword stays
    // highlighted.
    EXPECT_EQ(md().highlightWords, QStringList{QString()});
}

TEST(CourtScan, AnUnreadableBodyEndsTheScanAndLeavesEverythingUsable)
{
    LibTestEnv env;
    env.writeCourt(categories(), decisions());
    // The memo file loses its end: the last decision's body is cut short.
    QFile fpt(env.file(QStringLiteral("DFDATACOURT.fpt")));
    ASSERT_TRUE(fpt.open(QIODevice::ReadWrite));
    // Cutting 40 bytes off the memo file damages the body of the last decision, record 5.
    ASSERT_TRUE(fpt.resize(fpt.size() - 40));
    fpt.close();

    docview::TableSession tables(CourtTablesSpec());
    ASSERT_TRUE(tables.open(md()));
    CourtCatalogue catalogue;
    catalogue.loadAll(md());
    ASSERT_EQ(catalogue.count(), 5);
    CourtSearchCriteria c;
    c.keyword = QStringLiteral("pajak");
    int lastPercent = -1;
    CourtSearchHooks hooks;
    hooks.scanProgress = [&](int p) { lastPercent = p; };
    const CourtSearchResult r = RunCourtSearch(md(), catalogue, c, hooks);
    EXPECT_EQ(r.outcome, CourtSearchOutcome::Failed);
    EXPECT_TRUE(r.error.failed());
    // The catalogue order puts record 5 last, so four bodies are read before the scan stops.
    EXPECT_EQ(lastPercent, 80) << "four of five bodies were read";
    EXPECT_EQ(catalogue.count(), 5) << "the catalogue was not touched";

    catalogue.loadAll(md());
    EXPECT_EQ(md().recordCount, 5);
    EXPECT_EQ(records(catalogue), (std::vector<std::int32_t>{2, 4, 3, 1, 5}));
    c.keyword = QStringLiteral("royalti");
    // An unfiltered search reaches record 5 again, so it fails whatever the keyword.
    EXPECT_EQ(RunCourtSearch(md(), catalogue, c).outcome, CourtSearchOutcome::Failed)
        << "the damaged body is met again";
    c.category = 1;
    // Category 1 selects records 4 and 1 only, so the damaged body is never read.
    EXPECT_EQ(RunCourtSearch(md(), catalogue, c).outcome, CourtSearchOutcome::Hits)
        << "a search around it works";
}
