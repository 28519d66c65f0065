// Bank Indonesia's rates over real tables: a date's two tables (code order, zero rates dropped per
// table, unlisted codes, missing fields), the date catalogue, the by-currency list, and both
// searches with their exact filters and messages.
#include "common/tablecalls.h"
#include "rates/bidata.h"
#include "rates/ratedates.h"
#include "rates/ratesearch.h"
#include "ratesfixture.h"
#include "xbase/relation.h"

#include <gtest/gtest.h>

using namespace rates;
using namespace ratestest;

namespace {

// USD comes first in the table although it is not first in code order; EUR has banknote rates
// without a buying field; XXX is not in DFBICODE.
const QStringList kFields = {"USD_JUAL",   "USD_BELI",   "USD_TNGH",   "JPY_JUAL", "JPY_BELI", "JPY_TNGH",
                             "USD_K_JUAL", "USD_K_BELI", "USD_K_TNGH", "XXX_JUAL", "XXX_BELI", "XXX_TNGH",
                             "EUR_K_JUAL", "EUR_K_TNGH", "AUD_JUAL",   "AUD_BELI", "AUD_TNGH"};

// Each test gets fresh copies of both tables: four currency codes, and a rate table with four days
// whose values line up by position with kFields.
class BiDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // JPY has a unit of 100 and the others a unit of 1. XXX is left out so that its rows show
        // as an unlisted code.
        fx.writeCodes({{"USD", "Dolar Amerika Serikat", 1},
                       {"JPY", "Yen Jepang", 100},
                       {"EUR", "Euro", 1},
                       {"AUD", "Dolar Australia", 1}});
        // On 20100104 the USD transaction rates are 9000/8900/8950 and AUD's are all 0. On
        // 20100105 the reverse holds. The last two days quote no banknote rates at all.
        fx.writeRateDays(
            kFields,
            {
                {"20100104",
                 {9000, 8900, 8950, 9800, 9700, 9750, 9100, 8800, 8950, 5, 4, 4.5, 12000, 11950, 0, 0, 0}},
                {"20100105", {0, 0, 0, 9810, 9710, 9760, 9100, 8800, 8950, 0, 0, 0, 0, 0, 8000, 7900, 7950}},
                {"20101231", {9100, 9000, 9050, 9900, 9800, 9850, 0, 0, 0, 0, 0, 0, 0, 0, 8100, 8000, 8050}},
                {"20110103", {9200, 9100, 9150, 9950, 9850, 9900, 0, 0, 0, 0, 0, 0, 0, 0, 8200, 8100, 8150}},
            });
    }

    // Gives the codes of the rows in order, so the row order can be compared in one expression.
    static QStringList codes(const std::vector<BiRateRow>& rows)
    {
        QStringList out;
        for (const auto& r : rows)
            out << r.code;
        return out;
    }

    // Finds the catalogue's record number for a date, or 0 when the date is not listed.
    static std::int32_t recordOf(const std::vector<BiDateRow>& rows, const QDate& date)
    {
        for (const auto& r : rows)
            if (r.date == date)
                return r.record;
        return 0;
    }

    // The dates as the catalogue opens on them.
    static BiDateRows catalogue() { return BiDateRows(BiDateColumns(), docview::EqualRows::ShownOrder); }

    // The fixture owns the table files and the shared state that BiData reads.
    RatesFixture fx;
};

} // namespace

TEST_F(BiDataTest, ADatesTablesAreInCodeOrderWithZeroRatesDroppedPerTable)
{
    BiData data(fx.state());
    ASSERT_TRUE(data.open());
    BiDateRows dates = catalogue();
    // dayRates below is looked up by the record numbers that this fill puts into the date rows.
    ASSERT_TRUE(data.fillDates(dates));

    const auto first = data.dayRates(recordOf(dates.rows(), QDate(2010, 1, 4)));
    ASSERT_TRUE(first);
    // JPY, USD, XXX is code order, although USD comes first among the table's fields. Each table
    // drops its own zero rows, so USD appears in both tables.
    EXPECT_EQ(codes(first->transaction), (QStringList{"JPY", "USD", "XXX"})); // AUD is 0 that day
    EXPECT_EQ(codes(first->banknote), (QStringList{"EUR", "USD"}));
    const BiRateRow& jpy = first->transaction[0];
    // The cells are name, code, unit, selling, buying and middle. Rates use a dot between
    // thousands and a comma before the two decimals, so 9800 shows as "9.800,00".
    EXPECT_EQ(jpy.texts(kId), (QStringList{"Yen Jepang", "JPY", "100", "9.800,00", "9.700,00", "9.750,00"}));
    // Each cell's tag is the field it was read from; cell 3 holds the selling rate.
    EXPECT_EQ(jpy.cellTag(3), QStringLiteral("JPY_JUAL"));
    // An unlisted code shows its code and rates with an empty name and unit, all shaded.
    const BiRateRow& unknown = first->transaction[2];
    EXPECT_EQ(unknown.texts(kId), (QStringList{"", "XXX", "", "5,00", "4,00", "4,50"}));
    // For an unlisted code only the name, code and unit cells (0 to 2) are shaded; its rate cells
    // are not.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(IsShadedRateCell(unknown.cellTag(c)), c < 3) << c;
    // A missing buying field leaves an empty, shaded cell.
    const BiRateRow& eur = first->banknote[0];
    EXPECT_EQ(eur.texts(kId), (QStringList{"Euro", "EUR", "1", "12.000,00", "", "11.950,00"}));
    EXPECT_TRUE(IsShadedRateCell(eur.cellTag(4)));
    EXPECT_EQ(eur.cellTag(5), QStringLiteral("EUR_K_TNGH"));

    const auto second = data.dayRates(recordOf(dates.rows(), QDate(2010, 1, 5)));
    ASSERT_TRUE(second);
    EXPECT_EQ(codes(second->transaction), (QStringList{"AUD", "JPY"})); // USD and XXX are 0
    // The USD transaction rates are all 0 that day, but the USD banknote rates are not, so USD is
    // dropped from one table only.
    EXPECT_EQ(codes(second->banknote), (QStringList{"USD"}));           // USD banknotes are still quoted

    // An unknown record number yields no day, and, as the next line checks, leaves no code-base
    // error pending.
    EXPECT_FALSE(data.dayRates(999));
    EXPECT_FALSE(common::CodeBaseErrorPending());
}

TEST_F(BiDataTest, DatesAreListedNewestFirstWithTheirRunningNumbers)
{
    BiData data(fx.state());
    ASSERT_TRUE(data.open());
    std::vector<int> progress;
    BiDateRows dates = catalogue();
    // The callback gets the percentage done after each record; with four records that is 25, 50,
    // 75 and 100.
    ASSERT_TRUE(data.fillDates(dates, [&](int p) { progress.push_back(p); }));
    EXPECT_EQ(fx.state().recordCount, 4);
    ASSERT_EQ(dates.rows().size(), 4u);
    // The newest date comes first, and running numbers count up from the oldest date, which gets
    // 1.
    EXPECT_EQ(dates.rows().front().date, QDate(2011, 1, 3));
    EXPECT_EQ(dates.rows().front().number, 4);
    EXPECT_EQ(dates.rows().back().date, QDate(2010, 1, 4));
    EXPECT_EQ(dates.rows().back().number, 1);
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100}));
    // This call puts the oldest date first.
    ASSERT_TRUE(dates.sortBy(QStringLiteral("SHOWTGL"), false));
    EXPECT_EQ(dates.rows().front().date, QDate(2010, 1, 4));
}

TEST_F(BiDataTest, AnEmptyTableFillsNothingAndKeepsTheCatalogue)
{
    BiDateRows rows = catalogue();
    {
        // The first BiData lives only in this scope, so it is gone before the table is rewritten.
        BiData full(fx.state());
        ASSERT_TRUE(full.open());
        ASSERT_TRUE(full.fillDates(rows));
    }
    fx.writeRateDays(kFields, {});
    BiData data(fx.state());
    ASSERT_TRUE(data.open());
    // Filling from an empty table reports failure, sets the shared count to 0 and leaves the rows
    // already filled untouched.
    EXPECT_FALSE(data.fillDates(rows));
    EXPECT_EQ(fx.state().recordCount, 0);
    EXPECT_EQ(rows.count(), 4); // the dates shown before stay
}

// Each rate catalogue declares its columns once: headings, widths, what is hidden, and the sorts
// the header clicks, the ribbon's commands and its pop-ups under "Urut Berdasarkan" take from them.
TEST(RateCatalogues, ColumnsDeclareTheirHeadingsAndSorts)
{
    // Flattens the columns, the header sorts, the sort commands and the menu entries into one
    // list, so a single comparison checks everything declared.
    const auto described = [](const QList<docview::CatalogueColumn>& columns) {
        QStringList out;
        for (const docview::CatalogueColumn& c : columns)
            out << QStringLiteral("%1 %2%3%4")
                       .arg(c.header)
                       .arg(c.width)
                       .arg(c.hidden ? QStringLiteral(" hidden") : QString())
                       .arg(c.headerAlignment == (Qt::AlignHCenter | Qt::AlignVCenter)
                                ? QStringLiteral(" centred")
                                : QString());
        for (const docview::HeaderSortRule& r : docview::HeaderSorts(columns))
            out << QStringLiteral("header %1 %2 %3 %4").arg(r.column).arg(r.expression, r.descTag, r.ascTag);
        for (const docview::SortCommand& c : docview::SortCommands(columns))
            out << QStringLiteral("command %1 %2").arg(c.id).arg(c.expression);
        for (const docview::SortColumnSpec& m : docview::SortMenu(columns))
            out << QStringLiteral("menu %1 %2 %3 %4")
                       .arg(m.popupId)
                       .arg(m.caption)
                       .arg(m.ascending)
                       .arg(m.descending);
        return out;
    };
    // Each sortable date column has an ascending and a descending command (1015 to 1018), and each
    // menu popup (1055, 1056) points at one such pair.
    EXPECT_EQ(
        described(docview::ColumnsOf(KmkColumns(QStringLiteral("dd/MM/yyyy")))),
        (QStringList{"RecNo. 40 hidden centred", "ID. 40 hidden centred", "Tgl Awal 80 centred",
                     "Tgl Akhir 80 centred", "Dasar Hukum 105 centred",
                     "header 2 TGLAWAL TGLAWALDESC TGLAWALASC", "header 3 TGLAKHIR TGLAKHIRDESC TGLAKHIRASC",
                     "command 1015 ASCEND(TGLAWAL)", "command 1016 DESCEND(TGLAWAL)",
                     "command 1017 ASCEND(TGLAKHIR)", "command 1018 DESCEND(TGLAKHIR)",
                     "menu 1055 Tanggal Awal 1015 1016", "menu 1056 Tanggal Akhir 1017 1018"}));
    // Only the date column here is sortable, so there is a single header rule, one command pair
    // and one menu.
    EXPECT_EQ(described(docview::ColumnsOf(BiDateColumns())),
              (QStringList{"RecNo. 40 hidden centred", "ID. 40 hidden centred", "ID. 50 centred",
                           "Tanggal 130 centred", "header 3 SHOWTGL SHOWTGLDESC SHOWTGLASC",
                           "command 1015 ASCEND(SHOWTGL)", "command 1016 DESCEND(SHOWTGL)",
                           "menu 1055 Tanggal 1015 1016"}));

    // The cells: the decree's dates in the form given, "-" for none.
    KmkDecreeRow decree;
    decree.record = 7;
    decree.id = 14;
    decree.start = QDate(2015, 2, 1);
    decree.number = QStringLiteral("KMK-1/KM.10/2015");
    KmkDecreeRows decrees(KmkColumns(QStringLiteral("d/M/yyyy")));
    decrees.setRows({decree});
    // The start date follows the "d/M/yyyy" form passed in, giving "1/2/2015", and the unset end
    // date shows as "-".
    EXPECT_EQ(decrees.texts(0, 7), (QStringList{"7", "14", "1/2/2015", "-", "KMK-1/KM.10/2015"}));
    BiDateRows dates(BiDateColumns());
    // A null date shows as "-"; other dates use dd/MM/yyyy.
    dates.setRows({BiDateRow{3, 30, 2, QDate(2010, 1, 5)}, BiDateRow{4, 31, 3, QDate()}});
    EXPECT_EQ(dates.texts(0, 3), (QStringList{"3", "30", "2", "05/01/2010"}));
    EXPECT_EQ(dates.texts(1, 4), (QStringList{"4", "31", "3", "-"}));
}

TEST_F(BiDataTest, TheDefaultByCurrencyViewListsEveryDateZeroRatesIncluded)
{
    BiData data(fx.state());
    ASSERT_TRUE(data.open());
    // The default list covers USD transaction rates on every date. On 5 January the rates are 0,
    // yet that row stays and shows "0,00".
    const auto list = data.loadDefaultCurrency();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->notice.isEmpty());
    ASSERT_EQ(list->rows.size(), 4u);
    // The label runs from the oldest listed date to the newest.
    EXPECT_EQ(list->tanggalLabel, QStringLiteral("Tanggal : 04/01/2010 s/d 03/01/2011"));
    EXPECT_EQ(list->texts(0, kId), (QStringList{"4", "03/01/2011", "9.200,00", "9.100,00", "9.150,00"}));
    EXPECT_EQ(list->texts(2, kId), (QStringList{"2", "05/01/2010", "0,00", "0,00", "0,00"}));
    // Report rows drop the leading running number that the shown rows carry.
    EXPECT_EQ(list->reportRows(kId)[0], (QStringList{"03/01/2011", "9.200,00", "9.100,00", "9.150,00"}));
    EXPECT_EQ(DefaultMataUangLabel(), QStringLiteral("Mata Uang : Dolar Amerika Serikat [USD] / 1,-"));
}

TEST_F(BiDataTest, MissingUsdFieldsOrAnEmptyCurrencyListAreSaidNotFailed)
{
    // The rewritten tables hold only JPY fields and no currency codes, so the USD fields the
    // default view needs are missing.
    fx.writeRateDays({"JPY_JUAL", "JPY_BELI", "JPY_TNGH"}, {{"20100104", {1, 1, 1}}});
    fx.writeCodes({});
    BiData data(fx.state());
    ASSERT_TRUE(data.open());
    const auto list = data.loadDefaultCurrency();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->rows.empty());
    // The missing field is named in a notice instead of making the load fail.
    EXPECT_TRUE(list->notice.text.contains(QStringLiteral("USD_jual"))) << qPrintable(list->notice.text);
    EXPECT_TRUE(data.currencies().empty());
    EXPECT_FALSE(NoCurrenciesNotice().isEmpty());
    // Its day still shows, without names.
    const auto day = data.dayRates(1);
    ASSERT_TRUE(day);
    EXPECT_EQ(codes(day->transaction), QStringList{"JPY"});
}

TEST_F(BiDataTest, FiltersAreExactlyTheDocumentedText)
{
    // DTOS turns a date into a yyyyMMdd string, so the dates are compared as text in the xBase
    // filter.
    EXPECT_EQ(BiDateFilter(QDate(2010, 1, 1), QDate(2010, 12, 31)),
              QStringLiteral("DTOS(Showtgl)>='20100101' .AND. DTOS(Showtgl)<='20101231'"));
    EXPECT_EQ(
        BiCurrencyFilter(QDate(2010, 1, 1), QDate(2010, 12, 31), QStringLiteral("USD_jual")),
        QStringLiteral("DTOS(Showtgl)>='20100101' .AND. DTOS(Showtgl)<='20101231' .AND. USD_jual <> 0"));
    // A null start date gives an empty filter.
    EXPECT_EQ(BiDateFilter(QDate(), QDate(2010, 1, 1)), QString());
    // Each of these field names contains a quote or a space, or is empty, and gives an empty
    // filter instead of one with the name spliced in.
    for (const char* unsafe : {"USD_jual' .OR. .T.", "USD jual", "", "USD_jual<>0 .OR. ID"})
        EXPECT_EQ(BiCurrencyFilter(QDate(2010, 1, 1), QDate(2010, 12, 31), QString::fromLatin1(unsafe)),
                  QString())
            << unsafe;
}

TEST_F(BiDataTest, SearchByDateNarrowsTheCatalogueOrSaysNothingWasFound)
{
    common::ModDefinition& s = fx.state();
    BiData data(s);
    ASSERT_TRUE(data.open());
    BiDateRows rows = catalogue();
    ASSERT_TRUE(data.fillDates(rows));

    // Three dates fall in 2010. The search sets the shared count and the main relation's query to
    // the date filter.
    BiSearchOutcome found = SearchRatesByDate(data, QDate(2010, 1, 1), QDate(2010, 12, 31));
    EXPECT_TRUE(found.found);
    EXPECT_EQ(s.recordCount, 3);
    EXPECT_EQ(s.mainRelation->query(),
              QByteArray("DTOS(Showtgl)>='20100101' .AND. DTOS(Showtgl)<='20101231'"));
    // The catalogue is narrowed to the dates found, newest first.
    data.fillFoundDates(rows);
    ASSERT_EQ(rows.rows().size(), 3u);
    EXPECT_EQ(rows.rows().front().date, QDate(2010, 12, 31));

    // Nothing in the range, or a start after the end: the message, and the catalogue stays.
    for (const auto& [from, to] : {std::pair{QDate(2012, 1, 1), QDate(2013, 1, 1)},
                                   std::pair{QDate(2010, 12, 31), QDate(2010, 1, 1)}}) {
        // A failed search leaves the count and the query from the previous successful search as
        // they were.
        const BiSearchOutcome none = SearchRatesByDate(data, from, to);
        EXPECT_FALSE(none.found);
        EXPECT_EQ(none.notice, DatesNotFoundNotice());
        EXPECT_EQ(s.recordCount, 3);
        EXPECT_EQ(s.mainRelation->query(),
                  QByteArray("DTOS(Showtgl)>='20100101' .AND. DTOS(Showtgl)<='20101231'"));
    }
    EXPECT_EQ(DatesNotFoundNotice().text,
              QStringLiteral("Tanggal tidak ditemukan, silahkan tentukan tanggal yg lain"));
}

TEST_F(BiDataTest, SearchByCurrencyLeavesOutZeroSellingRatesAndLabelsTheView)
{
    common::ModDefinition& s = fx.state();
    BiData data(s);
    ASSERT_TRUE(data.open());
    const auto currencies = data.currencies();
    QStringList entries;
    for (const auto& c : currencies)
        entries << c.entry();
    // The entries come in code order (AUD, EUR, JPY, USD), and the indices used below depend on
    // it.
    EXPECT_EQ(entries, (QStringList{"Dolar Australia [AUD]", "Euro [EUR]", "Yen Jepang [JPY]",
                                    "Dolar Amerika Serikat [USD]"}));
    const CurrencyEntry usd = currencies[3];
    const CurrencyEntry jpy = currencies[2];

    BiSearchOutcome found =
        SearchRatesByCurrency(data, usd, RateKind::Transaction, QDate(2010, 1, 1), QDate(2010, 12, 31));
    ASSERT_TRUE(found.found);
    // Of the three 2010 dates, only 4 January and 31 December have a non-zero USD selling rate.
    EXPECT_EQ(s.recordCount, 2); // the 5th of January has no USD rate
    EXPECT_EQ(found.kursLabel, QStringLiteral("Kurs Transaksi"));
    EXPECT_EQ(found.mataUangLabel, QStringLiteral("Mata Uang : Dolar Amerika Serikat [USD] / 1,-"));
    const ByCurrencyList list = data.listCurrency(found.fields);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.tanggalLabel, QStringLiteral("Tanggal : 04/01/2010 s/d 31/12/2010"));

    // Only 4 and 5 January have non-zero USD banknote selling rates, so two records match even
    // over this wide range.
    found = SearchRatesByCurrency(data, usd, RateKind::Banknote, QDate(2001, 1, 1), QDate(2030, 1, 1));
    ASSERT_TRUE(found.found);
    EXPECT_EQ(found.kursLabel, QStringLiteral("Kurs Uang Kertas Asing"));
    EXPECT_EQ(found.fields.selling, QStringLiteral("USD_k_jual"));
    EXPECT_EQ(found.fields.middle, QStringLiteral("USD_k_tngh"));
    EXPECT_EQ(s.recordCount, 2);

    // A code whose fields DFBIDATA lacks, a code that is no field name, a reversed range.
    const struct
    {
        CurrencyEntry currency;
        RateKind kind;
        QDate from, to;
    } misses[] = {
        {jpy, RateKind::Banknote, QDate(2001, 1, 1), QDate(2030, 1, 1)},
        {{"U'S", "Kutip", 1}, RateKind::Transaction, QDate(2001, 1, 1), QDate(2030, 1, 1)},
        {usd, RateKind::Transaction, QDate(2011, 1, 1), QDate(2010, 1, 1)},
        {usd, RateKind::Transaction, QDate(2012, 1, 1), QDate(2013, 1, 1)},
    };
    // JPY has no banknote fields, a code with a quote is not a field name, one range is reversed
    // and another holds no data. Each must report not found with the same notice, and the count of
    // 2 from the last search stays.
    for (const auto& m : misses) {
        const BiSearchOutcome none = SearchRatesByCurrency(data, m.currency, m.kind, m.from, m.to);
        EXPECT_FALSE(none.found) << qPrintable(m.currency.code);
        EXPECT_EQ(none.notice, RatesNotFoundNotice());
        EXPECT_EQ(s.recordCount, 2);
    }
    // The unit of 100 shows in the label as "/ 100,-".
    EXPECT_EQ(MataUangLabel(jpy), QStringLiteral("Mata Uang : Yen Jepang [JPY] / 100,-"));
}

TEST(BiSearchDates, TypedDatesAreCheckedWhenTheyLeaveTheBox)
{
    const struct
    {
        const char* typed;
        bool accepted;
        const char* text;   // the box afterwards
        const char* notice; // start of the message; empty when none
    } cases[] = {
        {"05/03/2010", true, "05/03/2010", ""},
        {"5/3/2010", true, "05/03/2010", ""},
        {"01/01/2001", true, "01/01/2001", ""},
        {"31/12/2030", true, "31/12/2030", ""}, // no upper bound
        {"31/12/2000", false, "31/12/2000",
         "Tanggal Paling Awal yang tersedia dalam pencarian ini adalah tanggal 01/01/2001"},
        {"abc", false, "01/01/2001", "Tanggal tidak valid"},
        {"31/02/2010", false, "01/01/2001", "Tanggal tidak valid"},
        {"", false, "01/01/2001", "Tanggal tidak valid"},
    };
    for (const auto& c : cases) {
        // Accepted dates are rewritten as dd/MM/yyyy, for example "5/3/2010" becomes "05/03/2010".
        // A date before the earliest allowed one keeps its text but is refused with a notice. Text
        // that is not a valid date is replaced by the earliest date.
        const DateCheck check = CheckTypedDate(QString::fromLatin1(c.typed), BiEarliestDate());
        EXPECT_EQ(check.accepted, c.accepted) << c.typed;
        EXPECT_EQ(check.text, QString::fromLatin1(c.text)) << c.typed;
        EXPECT_EQ(check.notice.text, QString::fromLatin1(c.notice)) << c.typed;
        if (!c.accepted) {
            EXPECT_EQ(check.notice.title, QStringLiteral("Info"));
            EXPECT_EQ(check.notice.icon, common::MessageIcon::Warning);
        }
    }
    // The KMK search has its own earliest date, 01/01/1983.
    EXPECT_EQ(
        CheckTypedDate(QStringLiteral("31/12/1982"), KmkEarliestDate()).notice.text,
        QStringLiteral("Tanggal Paling Awal yang tersedia dalam pencarian ini adalah tanggal 01/01/1983"));
}
