// The news library without its windows: the list of record numbers and its sorts, the rows read
// through the grid's own cursor, the date boxes, and the search with its keyword scan.
#include "common/tablecalls.h"
#include "libraries/libraryconfig.h"
#include "libraries/newscatalogue.h"
#include "libraries/newssearch.h"
#include "libtestenv.h"
#include "search/searchquestions.h"
#include "xbase/engine.h"
#include "xbase/relation.h"

#include <gtest/gtest.h>

using namespace libraries;
using namespace common;

namespace {

using Records = std::vector<std::int32_t>;

// The oldest and newest clipping dates of SmallNewsArchive (record 6, and records 2 and 4), so a
// search between them covers every clipping.
const QDate kFirst(2008, 2, 29);
const QDate kLast(2012, 1, 10);

class News : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data is written before the tables are opened, and the list is built only once they
        // are open.
        env.writeNews(SmallNewsArchive());
        ASSERT_TRUE(tables.open(md()));
        ASSERT_TRUE(BuildNewsList(md()));
    }

    // Defaults to the whole archive's dates; `hooks` reach into the scan.
    NewsSearchResult search(const QString& keyword, QDate from = kFirst, QDate to = kLast,
                            const NewsSearchHooks& hooks = {})
    {
        // The fourth field is the title-only flag; it is false here, so the body is searched too.
        return RunNewsSearch(md(), {from, to, keyword, false}, hooks);
    }

    LibTestEnv env;
    // Declared after env, so the tables close before env frees the relation and undoes the engine.
    docview::TableSession tables{NewsTablesSpec()};
};

} // namespace

TEST_F(News, OpensOnEveryClippingNewestFirstAndReadsRowsWithoutMovingTheMainTable)
{
    const ModDefinition& s = md();
    // Newest first: records 2 and 4 share the latest date and keep record order, then come 5, 1, 3
    // and 6.
    EXPECT_EQ(s.recordList, (Records{2, 4, 5, 1, 3, 6}));
    EXPECT_EQ(s.recordCount, 6);
    // With no keyword the highlight list holds one empty string, not nothing.
    EXPECT_EQ(s.highlightWords, QStringList{QString()});
    EXPECT_FALSE(s.resultListed);
    EXPECT_TRUE(s.mainRelation->sort().isEmpty()) << "the list is built, the sort removed";

    const NewsRowReader reader(tables.extraTable(kNewsCursor));
    GoToRecord(s.mainTable, 3);
    // List index 0 is record 2, the newest clipping.
    const std::optional<NewsRow> row = reader.row(*NewsRecordAt(s, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(NewsDateText(row->date), QStringLiteral("10/01/2012"));
    EXPECT_EQ(row->source, QStringLiteral("Bisnis Indonesia"));
    EXPECT_EQ(reader.row(1)->title, QStringLiteral("Tarif PPh turun")) << "trailing blanks go";
    EXPECT_TRUE(reader.body(4).contains("tax amnesty"));
    EXPECT_EQ(d4recNoLow(s.mainTable), 3) << "painting reads through its own cursor";
    EXPECT_EQ(docview::StatusPaneText(NewsWindowConfig().statusPanes.front(), row->source),
              QStringLiteral("Sumber Berita : Bisnis Indonesia"));
    // Rows are addressed by record number: 0 and 7 lie outside a table of six.
    EXPECT_FALSE(reader.row(0));
    EXPECT_FALSE(reader.row(7));
}

TEST_F(News, RowsPastTheListOrWithoutARecordShowNothing)
{
    ModDefinition& s = md();
    // Index 5 is the last of six entries.
    EXPECT_EQ(NewsRecordAt(s, 5), 6);
    EXPECT_FALSE(NewsRecordAt(s, 6));
    EXPECT_FALSE(NewsRecordAt(s, -1));
    // NewsRecordAt checks against the list's size, not recordCount.
    s.recordList.resize(3); // a list cut while the grid still has six rows
    EXPECT_FALSE(NewsRecordAt(s, 4));
    // A zero entry counts as no record.
    s.recordList[1] = 0;
    EXPECT_FALSE(NewsRecordAt(s, 1));
}

TEST(NewsSort, HeaderClicksAlternateFromTheirRememberedTagAndRibbonCommandsMapToTheirSorts)
{
    struct Case
    {
        int column; // "No.", "Tanggal", "Sumber", "Judul"
        // The tag remembered from the previous click; empty when there was none.
        const char* tag;
        const char* sort; // nullptr: no sort
        const char* newTag;
    };
    const Case cases[] = {
        {1, "", "DESCEND(TGL)", "TGLDESC"}, // the first click keeps the order already shown
        {1, "TGLDESC", "ASCEND(TGL)", "TGLASC"},
        {1, "TGLASC", "DESCEND(TGL)", "TGLDESC"},
        {2, "", "DESCEND(SUMBERBERITA)", "SUMBERDESC"},
        {2, "SUMBERDESC", "ASCEND(SUMBERBERITA)", "SUMBERASC"},
        {0, "", nullptr, nullptr},
        {3, "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto sort = docview::ToggleHeaderSort(docview::HeaderSorts(NewsColumns()), c.column,
                                                    QString::fromLatin1(c.tag));
        if (!c.sort) {
            EXPECT_FALSE(sort) << c.column;
            continue;
        }
        ASSERT_TRUE(sort) << c.column;
        EXPECT_EQ(sort->expression, QString::fromLatin1(c.sort)) << c.column << " " << c.tag;
        EXPECT_EQ(sort->newTag, QString::fromLatin1(c.newTag)) << c.column << " " << c.tag;
    }
    const QList<docview::SortCommand> commands = docview::SortCommands(NewsColumns());
    EXPECT_EQ(docview::SortForCommand(commands, 1017), QStringLiteral("ASCEND(TGL)"));
    EXPECT_EQ(docview::SortForCommand(commands, 1018), QStringLiteral("DESCEND(TGL)"));
    EXPECT_EQ(docview::SortForCommand(commands, 1019), QStringLiteral("ASCEND(SUMBERBERITA)"));
    EXPECT_EQ(docview::SortForCommand(commands, 1020), QStringLiteral("DESCEND(SUMBERBERITA)"));
    // 1016 maps to no sort among the news columns' commands.
    EXPECT_FALSE(docview::SortForCommand(commands, 1016));
}

TEST_F(News, SortsReorderTheWholeListOrKeepExactlyTheHitsAndReloadBringsEverythingBack)
{
    ModDefinition& s = md();
    // Ascending by date gives 6, 3, 1, 5, 2, 4; records 2 and 4 share a date and keep record
    // order.
    ASSERT_TRUE(ResortNewsList(s, QStringLiteral("ASCEND(TGL)")));
    EXPECT_EQ(s.recordList, (Records{6, 3, 1, 5, 2, 4}));

    // A search replaces the list with its hits in record order; the sorts below reorder only those
    // four.
    ASSERT_EQ(search(QStringLiteral("pajak")).outcome, NewsSearchOutcome::Hits);
    EXPECT_EQ(s.recordList, (Records{1, 2, 3, 5})) << "hits come in record order";
    ASSERT_TRUE(ResortNewsList(s, QStringLiteral("DESCEND(TGL)")));
    EXPECT_EQ(s.recordList, (Records{2, 5, 1, 3}));
    ASSERT_TRUE(ResortNewsList(s, QStringLiteral("ASCEND(SUMBERBERITA)")));
    EXPECT_EQ(s.recordList, (Records{2, 1, 5, 3}));
    EXPECT_EQ(s.recordCount, 4);
    EXPECT_EQ(s.highlightWords, QStringList{QStringLiteral("pajak")});
    EXPECT_TRUE(s.resultListed);
    EXPECT_TRUE(s.mainRelation->sort().isEmpty());

    ErrorInfo error;
    // A bad sort expression reports through `error` and leaves the list as it was.
    EXPECT_FALSE(ResortNewsList(s, QStringLiteral("ASCEND(NOSUCHFIELD)"), &error));
    EXPECT_TRUE(error.failed());
    EXPECT_EQ(s.recordList, (Records{2, 1, 5, 3})) << "a failed sort leaves the list";
    // Sorting through the grid's row source fails the same way without touching the list.
    NewsListRows rows(s, NewsColumns());
    EXPECT_FALSE(rows.sort(s, QStringLiteral("ASCEND(NOSUCHFIELD)"), QString()));
    EXPECT_EQ(s.recordList, (Records{2, 1, 5, 3})) << "so does the news grid's";

    // A reload restores the full newest-first list and clears the highlight and the listed flag,
    // but keeps the keyword history.
    ASSERT_TRUE(ReloadNewsList(s));
    EXPECT_EQ(s.recordList, (Records{2, 4, 5, 1, 3, 6}));
    EXPECT_EQ(s.highlightWords, QStringList{QString()});
    EXPECT_FALSE(s.resultListed);
    EXPECT_EQ(s.keywordHistory.keys(), QStringList{QStringLiteral("pajak")}) << "typed keywords stay offered";
}

TEST_F(News, SearchFindsTheKeywordAsTypedInTheStoredTextLetterCaseIgnored)
{
    ModDefinition& s = md();
    struct Case
    {
        const char* keyword;
        bool titleOnly;
        Records hits; // empty: none
    };
    const Case cases[] = {
        {"PAJAK", false, {1, 2, 3, 5}},
        {"pajak ", false, {1, 2, 3}},          // a trailing blank must be followed by one
        {"fswiss", false, {1, 2, 3, 4, 5, 6}}, // RTF markup is part of the stored body
        {"ppn", true, {2}},
        {"ppn", false, {}},
        {"Pajak Nilai", false, {}}, // one phrase, not two words
    };
    for (const Case& c : cases) {
        // Each case starts from the full newest-first list.
        ASSERT_TRUE(ReloadNewsList(s));
        const NewsSearchResult r =
            RunNewsSearch(s, {kFirst, kLast, QString::fromLatin1(c.keyword), c.titleOnly});
        if (c.hits.empty()) {
            EXPECT_EQ(r.outcome, NewsSearchOutcome::NoHits) << c.keyword;
            EXPECT_EQ(s.recordList, (Records{2, 4, 5, 1, 3, 6})) << "nothing found leaves the list";
            EXPECT_FALSE(s.resultListed);
        } else {
            EXPECT_EQ(r.outcome, NewsSearchOutcome::Hits) << c.keyword;
            EXPECT_EQ(s.recordList, c.hits) << c.keyword;
            EXPECT_EQ(s.recordCount, std::int32_t(c.hits.size()));
            EXPECT_EQ(s.highlightWords, QStringList{QString::fromLatin1(c.keyword)});
        }
        // After each search, hits or none, the relation's query is empty again.
        EXPECT_TRUE(s.mainRelation->query().isEmpty()) << "every record is selected again";
    }
    // The history keeps keywords in the order they were first typed, once each ("ppn" was searched
    // twice), including those that found nothing and one differing only by a trailing blank.
    EXPECT_EQ(s.keywordHistory.keys(),
              (QStringList{QStringLiteral("PAJAK"), QStringLiteral("pajak "), QStringLiteral("fswiss"),
                           QStringLiteral("ppn"), QStringLiteral("Pajak Nilai")}));
}

TEST_F(News, ADateOnlySearchListsTheRangeInRecordOrderAndAnEmptyRangeAsksBeforeAnyScan)
{
    ModDefinition& s = md();
    QStringList added;
    NewsSearchHooks hooks;
    hooks.keywordAdded = [&](const QString& k) { added << k; };

    // A keyword of blanks makes a date-only search; only records 1 and 5 fall in the range, listed
    // in record order.
    NewsSearchResult r = search(QStringLiteral("   "), QDate(2010, 1, 1), QDate(2011, 12, 31), hooks);
    EXPECT_EQ(r.outcome, NewsSearchOutcome::Listed);
    EXPECT_EQ(s.recordList, (Records{1, 5}));
    EXPECT_EQ(s.highlightWords, QStringList{QString()});
    EXPECT_TRUE(s.resultListed);
    EXPECT_TRUE(added.isEmpty()) << "blanks are no keyword";

    // The full range lists all six in record order, not newest first.
    search(QString());
    EXPECT_EQ(s.recordList, (Records{1, 2, 3, 4, 5, 6})) << "the oldest to the newest date lists everything";

    // A range holding no clipping returns RangeEmpty before any scan, and the keyword is not
    // remembered.
    r = search(QStringLiteral("pajak"), QDate(2013, 1, 1), QDate(2014, 1, 1), hooks);
    EXPECT_EQ(r.outcome, NewsSearchOutcome::RangeEmpty);
    r = search(QStringLiteral("pajak"), QDate(2012, 1, 1), QDate(2010, 1, 1), hooks);
    EXPECT_EQ(r.outcome, NewsSearchOutcome::RangeEmpty) << "a start after the end finds nothing";
    EXPECT_TRUE(added.isEmpty()) << "no keyword is remembered for a range without clippings";
    EXPECT_EQ(s.recordList, (Records{1, 2, 3, 4, 5, 6}));

    // The range holds records 2 and 4, but "bea" is only in record 6.
    EXPECT_EQ(search(QStringLiteral("bea"), QDate(2012, 1, 1), QDate(2012, 12, 31), hooks).outcome,
              NewsSearchOutcome::NoHits);
    EXPECT_EQ(added, QStringList{QStringLiteral("bea")}) << "a keyword that finds nothing is remembered";
    // An invalid start date makes the search fail outright.
    EXPECT_EQ(search(QString(), QDate(), kLast).outcome, NewsSearchOutcome::Failed);
}

TEST_F(News, AStoppedScanListsExactlyTheHitsFoundBeforeTheStop)
{
    ModDefinition& s = md();
    // The search's Stop, confirmed once two clippings were found, reaches the scan at its next
    // yield.
    StoppableWork scan;
    NewsSearchHooks hooks;
    // `n` is the running count of hits, so the stop is asked for at the second hit.
    hooks.hitFound = [&scan](std::int64_t n) {
        if (n == 2)
            scan.stop();
    };
    // The stop takes effect at the scan's next yield; hits found until then, records 1 and 2, are
    // listed.
    NewsSearchResult r = scan.run([&] { return search(QStringLiteral("pajak"), kFirst, kLast, hooks); });
    EXPECT_EQ(r.outcome, NewsSearchOutcome::Hits);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(s.recordList, (Records{1, 2}));
    EXPECT_EQ(search::StopSearchQuestion(2),
              QStringLiteral("Ada 2 dokumen yang ditemukan dalam pencarian ini. \r\n"
                             "Apakah Anda ingin menghentikan pencarian ini ?"));

    ASSERT_TRUE(ReloadNewsList(s));
    // Stopped before the scan starts: no hit is found and the six-record list stays.
    r = scan.run([&] {
        scan.stop();
        return search(QStringLiteral("pajak"), kFirst, kLast);
    });
    EXPECT_EQ(r.outcome, NewsSearchOutcome::NoHits) << "stopped before the first hit";
    EXPECT_EQ(s.recordList.size(), 6u);

    // Outside scan.run the same search is not stopped and finds all four hits.
    r = search(QStringLiteral("pajak"), kFirst, kLast);
    EXPECT_FALSE(r.stopped) << "the Stop ended with its search";
    EXPECT_EQ(s.recordList, (Records{1, 2, 3, 5}));
}

TEST_F(News, WhateverMovesTheMainTableWhileTheScanYieldsLeavesItsHitsAlone)
{
    ModDefinition& s = md();
    // A repaint or a selection that positions the table between two records of the scan.
    const AtEveryYield repaints([&s] { GoToRecord(s.mainTable, 6); });
    EXPECT_EQ(search(QStringLiteral("pajak"), kFirst, kLast).outcome, NewsSearchOutcome::Hits);
    EXPECT_EQ(s.recordList, (Records{1, 2, 3, 5}));
}

TEST_F(News, DateBoxesTakeOneDayFirstFormAndTheTablesFirstAndLastDates)
{
    // The earliest and latest dates are read from the table.
    const std::optional<NewsDateRange> range = LoadNewsDateRange(md());
    ASSERT_TRUE(range);
    EXPECT_EQ(range->earliest, kFirst);
    EXPECT_EQ(range->latest, kLast);

    using V = NewsDateCheck::Verdict;
    struct Case
    {
        bool start;
        const char* text;
        V verdict;
        const char* boxAfter;
    };
    const Case cases[] = {
        {true, "29/02/2008", V::Valid, "29/02/2008"},
        {true, " 1/3/2008", V::Valid, " 1/3/2008"},
        {true, "28/02/2008", V::OutOfRange, "28/02/2008"},
        {true, "31/02/2010", V::Invalid, "29/02/2008"},
        {true, "2010-01-01", V::Invalid, "29/02/2008"},
        {true, "1/1/10", V::Invalid, "29/02/2008"},
        {true, "", V::Invalid, "29/02/2008"},
        {false, "10/01/2012", V::Valid, "10/01/2012"},
        {false, "11/01/2012", V::OutOfRange, "11/01/2012"},
        {false, "12/31/2011", V::Invalid, "10/01/2012"}, // month first is not read
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const NewsDateCheck check =
            c.start ? CheckNewsStartDate(text, *range) : CheckNewsEndDate(text, *range);
        EXPECT_EQ(check.verdict, c.verdict) << c.text;
        EXPECT_EQ(check.text, QString::fromLatin1(c.boxAfter)) << c.text;
    }
    EXPECT_EQ(CheckNewsStartDate(QStringLiteral("x"), *range).message, QStringLiteral("Tanggal tidak valid"));
    EXPECT_EQ(
        CheckNewsStartDate(QStringLiteral("1/1/2008"), *range).message,
        QStringLiteral("Tanggal Paling Awal yang tersedia dalam pencarian ini adalah tanggal 29/02/2008"));
    EXPECT_EQ(
        CheckNewsEndDate(QStringLiteral("1/1/2013"), *range).message,
        QStringLiteral("Tanggal Paling Akhir yang tersedia dalam pencarian ini adalah tanggal 10/01/2012"));
    // Both ends are inclusive, compared as year-month-day strings.
    EXPECT_EQ(NewsDateFilter(QDate(2010, 1, 1), QDate(2011, 12, 31)),
              QStringLiteral("DTOS(TGL)>='20100101' .AND. DTOS(TGL)<='20111231'"));
}

TEST(NewsEmpty, AnEmptyTableOpensAnEmptyListAndEverySearchFindsNothing)
{
    LibTestEnv env;
    env.writeNews({});
    docview::TableSession tables(NewsTablesSpec());
    ASSERT_TRUE(tables.open(md()));
    ASSERT_TRUE(BuildNewsList(md()));
    // An empty table gives an empty list.
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_FALSE(NewsRecordAt(md(), 0));
    const std::optional<NewsDateRange> range = LoadNewsDateRange(md());
    ASSERT_TRUE(range);
    // With no dates in the table the range is invalid, so any start date passes the check.
    EXPECT_FALSE(range->earliest.isValid());
    EXPECT_EQ(CheckNewsStartDate(QStringLiteral("1/1/1990"), *range).verdict, NewsDateCheck::Verdict::Valid);
    // A search with no clipping in its range returns RangeEmpty.
    EXPECT_EQ(RunNewsSearch(md(), {QDate(2000, 1, 1), QDate(2020, 1, 1), QStringLiteral("x"), false}).outcome,
              NewsSearchOutcome::RangeEmpty);
    tables.close();
    // Closing the set closes the extra cursor table too, leaving the engine with none open.
    EXPECT_EQ(env.openTables(), 0) << "the cursor handle closes with the set";
}
