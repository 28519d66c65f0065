// The decree rates over real tables: opening (and undoing a failed open), the catalogue newest
// first with undated decrees last, the rate memo, the legal basis and the search by date.
#include "common/tablecalls.h"
#include "rates/kmkdata.h"
#include "rates/ratedates.h"
#include "rates/ratesearch.h"
#include "ratesfixture.h"
#include "xbase/engine.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace rates;
using namespace ratestest;

namespace {

class KmkDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.writeRules({{1520, QStringLiteral("KMK-1/KM.10/2015"), "{\\rtf1 Keputusan satu}"},
                       {1521, QStringLiteral("KMK-2/KM.10/2015   "), "{\\rtf1 Keputusan dua}"},
                       {1522, QStringLiteral("KMK-3/KM.10/2015"), "{\\rtf1 Keputusan tiga}"}});
        fx.writeDecrees({
            {10, QStringLiteral("20150101"), QStringLiteral("20150107"), 1520,
             QStringLiteral("USD;1;9.500,00")},
            {11, QStringLiteral("20150108"), QStringLiteral("20150114"), 1521,
             QStringLiteral("USD;1;9.600,00")},
            // A gap from 15 to 21 January.
            {12, QStringLiteral("20150122"), QStringLiteral("20150131"), 1522,
             QStringLiteral("USD;1;9.700,00")},
            // Overlaps the one above and starts later.
            {13, QStringLiteral("20150125"), QStringLiteral("20150128"), 9999, QString()},
            // No end date: never found by date.
            {14, QStringLiteral("20150201"), QString(), 1520, QString()},
            // No dates at all.
            {15, QString(), QString(), 1520, QString()},
        });
    }

    // The decrees as the catalogue opens on them.
    static KmkDecreeRows catalogue()
    {
        return KmkDecreeRows(KmkColumns(QStringLiteral("dd/MM/yyyy")), docview::EqualRows::ShownOrder);
    }

    std::vector<KmkDecreeRow> list(KmkData& data)
    {
        KmkDecreeRows rows = catalogue();
        data.fillDecrees(rows);
        return rows.rows();
    }

    static std::vector<std::int32_t> ids(const std::vector<KmkDecreeRow>& rows)
    {
        std::vector<std::int32_t> out;
        for (const auto& r : rows)
            out.push_back(r.id);
        return out;
    }

    RatesFixture fx;
};

} // namespace

TEST_F(KmkDataTest, ListsNewestFirstWithUndatedDecreesLast)
{
    KmkData data(fx.state());
    ASSERT_TRUE(data.open());
    std::vector<int> progress;
    KmkDecreeRows rows = catalogue();
    ASSERT_TRUE(data.fillDecrees(rows, [&](int p) { progress.push_back(p); }));
    EXPECT_EQ(fx.state().recordCount, 6);
    EXPECT_EQ(ids(rows.rows()), (std::vector<std::int32_t>{14, 13, 12, 11, 10, 15}));
    EXPECT_EQ(progress.back(), 100);
    const KmkDecreeRow& newest = rows.rows().front();
    EXPECT_EQ(newest.start, QDate(2015, 2, 1));
    EXPECT_FALSE(newest.end.isValid());
    EXPECT_EQ(rows.rows()[3].number, QStringLiteral("KMK-2/KM.10/2015")); // trailing blanks cut
    EXPECT_EQ(rows.rows()[1].number, QString());                          // its regulation is missing
    EXPECT_EQ(FixedDateText(rows.rows().back().start), QStringLiteral("-"));

    // Sorting by either date, either way, keeps the undated decree last.
    ASSERT_TRUE(rows.sortBy(QStringLiteral("TGLAKHIR"), false));
    EXPECT_EQ(ids(rows.rows()), (std::vector<std::int32_t>{10, 11, 13, 12, 14, 15}));
    ASSERT_TRUE(rows.sortBy(QStringLiteral("TGLAKHIR"), true));
    EXPECT_EQ(ids(rows.rows()), (std::vector<std::int32_t>{12, 13, 11, 10, 14, 15}));
    ASSERT_TRUE(rows.sortBy(QStringLiteral("TGLAWAL"), false));
    EXPECT_EQ(ids(rows.rows()), (std::vector<std::int32_t>{10, 11, 12, 13, 14, 15}));
}

TEST_F(KmkDataTest, RateMemoAndLegalBasisOfADecree)
{
    KmkData data(fx.state());
    ASSERT_TRUE(data.open());
    const auto rows = list(data);
    const KmkDecreeRow& first = rows[4]; // ID 10
    ASSERT_EQ(first.id, 10);
    EXPECT_EQ(data.rateMemo(first.record), QStringLiteral("USD;1;9.500,00"));
    const LegalBasis basis = data.legalBasis(first.record);
    EXPECT_TRUE(basis.opened);
    EXPECT_EQ(basis.rtf, QByteArray("{\\rtf1 Keputusan satu}"));
    // A decree whose regulation is missing opens with an empty text.
    const LegalBasis missing = data.legalBasis(rows[1].record);
    EXPECT_TRUE(missing.opened);
    EXPECT_TRUE(missing.rtf.isEmpty());
    EXPECT_TRUE(missing.notice.isEmpty());
    // A record that cannot be reached changes nothing and leaves no engine error behind.
    EXPECT_FALSE(data.rateMemo(99));
    EXPECT_FALSE(data.legalBasis(99).opened);
    EXPECT_FALSE(common::CodeBaseErrorPending());
}

TEST_F(KmkDataTest, SearchFindsTheDecreeWhosePeriodHoldsTheDate)
{
    KmkData data(fx.state());
    ASSERT_TRUE(data.open());
    KmkDecreeRows shown = catalogue();
    ASSERT_TRUE(data.fillDecrees(shown));
    ASSERT_TRUE(shown.sortBy(QStringLiteral("TGLAKHIR"), true)); // the shown order does not matter
    const std::vector<KmkDecreeRow>& rows = shown.rows();
    const struct
    {
        QDate date;
        std::int32_t id; // 0: not found
    } cases[] = {
        {QDate(2015, 1, 1), 10},  {QDate(2015, 1, 7), 10},  {QDate(2015, 1, 8), 11},
        {QDate(2015, 1, 14), 11}, {QDate(2015, 1, 15), 0},  {QDate(2015, 1, 21), 0},
        {QDate(2015, 1, 26), 13}, // two periods hold it: the later start wins
        {QDate(2015, 1, 30), 12}, {QDate(2014, 12, 31), 0}, {QDate(2015, 2, 5), 0}, // no end date
    };
    for (const auto& c : cases) {
        const KmkSearchOutcome found = SearchDecreeByDate(data, rows, c.date);
        if (c.id == 0) {
            EXPECT_EQ(found.row, -1) << qPrintable(c.date.toString());
            EXPECT_EQ(found.notice, KmkNotFoundNotice());
            EXPECT_EQ(found.notice.text, QStringLiteral("Kurs KMK tidak ditemukan"));
        } else {
            ASSERT_GE(found.row, 0) << qPrintable(c.date.toString());
            EXPECT_EQ(rows[std::size_t(found.row)].id, c.id) << qPrintable(c.date.toString());
            EXPECT_TRUE(found.notice.isEmpty());
        }
    }
    // A decree that is valid but not among the shown rows is not found either.
    std::vector<KmkDecreeRow> without;
    for (const auto& r : rows)
        if (r.id != 11)
            without.push_back(r);
    EXPECT_EQ(SearchDecreeByDate(data, without, QDate(2015, 1, 10)).row, -1);
}

TEST_F(KmkDataTest, TypedDatesAreNotSwappedUnderAMonthFirstLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    KmkData data(fx.state());
    ASSERT_TRUE(data.open());
    const auto rows = list(data);
    // Stored dates become dates without a text in between: 20150107 is the 7th of January.
    EXPECT_EQ(rows[4].end, QDate(2015, 1, 7));
    EXPECT_EQ(DateText(rows[4].end, ShortDateFormat(UserLocale())), QStringLiteral("1/7/2015"));
    // "08/01/2015" typed is the 8th of January (decree 11), not the 1st of August (no decree).
    const DateCheck typed = CheckTypedDate(QStringLiteral("08/01/2015"), KmkEarliestDate());
    ASSERT_TRUE(typed.accepted);
    EXPECT_EQ(typed.date, QDate(2015, 1, 8));
    const KmkSearchOutcome found = SearchDecreeByDate(data, rows, typed.date);
    ASSERT_GE(found.row, 0);
    EXPECT_EQ(rows[std::size_t(found.row)].id, 11);
    // The month-first reading of a day above 12 is no date at all.
    EXPECT_FALSE(CheckTypedDate(QStringLiteral("1/13/2015"), KmkEarliestDate()).accepted);
    QLocale::setDefault(before);
}

TEST_F(KmkDataTest, AFailedOpenUndoesEverythingAndAllowsAnotherOpen)
{
    common::ModDefinition& s = fx.state();
    s.optimizeMemory = true;
    s.optimizeType = 2;
    s.memoryAmount = 64'000'000;
    const std::int64_t limit = common::code4memStartMax(s.codeEngine, 5'000'000);
    ASSERT_GE(limit, 0);
    // DFRULE is missing: DFKMK was opened and must be closed again.
    ASSERT_TRUE(QFile::rename(fx.folder() + "DFRULE.dbf", fx.folder() + "DFRULE.bak"));
    common::code4errOpen(s.codeEngine, 1);
    {
        KmkData data(s);
        common::ErrorInfo failure;
        EXPECT_FALSE(data.open(&failure));
        EXPECT_TRUE(failure.text.contains(QStringLiteral("DFRULE"))) << qPrintable(failure.text);
        EXPECT_EQ(fx.openTables(), 0);
        EXPECT_EQ(s.mainTable, nullptr);
        EXPECT_EQ(s.mainRelation, nullptr);
    }
    ASSERT_TRUE(QFile::rename(fx.folder() + "DFRULE.bak", fx.folder() + "DFRULE.dbf"));
    {
        KmkData data(s);
        ASSERT_TRUE(data.open());
        EXPECT_EQ(common::code4memStartMax(s.codeEngine, 64'000'000), 64'000'000); // raised while open
        EXPECT_EQ(list(data).size(), 6u);
        data.close();
        EXPECT_EQ(fx.openTables(), 0);
        EXPECT_EQ(s.mainRelation, nullptr);
    }
    // Back to the limit from before the window.
    EXPECT_EQ(common::code4memStartMax(s.codeEngine, 5'000'000), 5'000'000);
}

TEST_F(KmkDataTest, AnEmptyTableListsNothingAndKeepsTheCatalogue)
{
    KmkDecreeRows rows = catalogue();
    {
        KmkData full(fx.state());
        ASSERT_TRUE(full.open());
        ASSERT_TRUE(full.fillDecrees(rows));
    }
    fx.writeDecrees({});
    KmkData data(fx.state());
    ASSERT_TRUE(data.open());
    EXPECT_FALSE(data.fillDecrees(rows));
    EXPECT_EQ(fx.state().recordCount, 0);
    EXPECT_EQ(rows.count(), 6); // the rows shown before stay
    EXPECT_EQ(SearchDecreeByDate(data, {}, QDate(2015, 1, 1)).row, -1);
}
