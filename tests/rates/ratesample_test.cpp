// The sample database's rate tables, read through the rate core: 600 weekly decrees with their
// legal bases, 15 years of daily Bank Indonesia rates with the quirks real data has, the same
// files from the same seed.
#include "common/files.h"
#include "common/tablecalls.h"
#include "rates/bidata.h"
#include "rates/kmkdata.h"
#include "rates/ratedates.h"
#include "rates/ratefields.h"
#include "rates/ratelines.h"
#include "sampledb/rates.h"
#include "sampledb/sampledata.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rates;

namespace {

// The temporary folder owns every file of one sample database and removes it when the Sample is
// destroyed; `database` is the "Table" folder inside it.
struct Sample
{
    QTemporaryDir dir;
    QString database;
};

// The settings folder sits beside the database in the same temporary folder. A failed build is
// only recorded with EXPECT, so the Sample is returned anyway and later reads fail on their own.
std::unique_ptr<Sample> build(int regulations, int decrees, int years, std::uint64_t seed)
{
    auto s = std::make_unique<Sample>();
    s->database = s->dir.filePath(QStringLiteral("Table"));
    sampledata::Options o;
    o.regulations = regulations;
    o.kmkDecrees = decrees;
    o.biYears = years;
    o.seed = seed;
    o.withoutLibraries(); // the document libraries are not read here
    const common::ErrorInfo e =
        sampledata::BuildSampleDatabase(s->dir.filePath(QStringLiteral("settings")), s->database, o);
    EXPECT_FALSE(e.failed()) << qPrintable(e.text);
    return s;
}

class RateSampleTest : public ::testing::Test
{
protected:
    // The database is built once for the whole suite (20 regulations, 600 decrees, 15 years, seed
    // 1); the raw pointer is deleted in TearDownTestSuite.
    static void SetUpTestSuite() { sample = build(20, 600, 15, 1).release(); }
    static void TearDownTestSuite()
    {
        delete sample;
        sample = nullptr;
    }
    // Each test gets a fresh program state and its own engine over the shared database; the folder
    // ends in "/" as the rate tables expect a folder prefix. TearDown undoes the engine before
    // resetting the state.
    void SetUp() override
    {
        common::resetModDefinition();
        common::md().codeEngine = common::code4initVB();
        common::md().databaseFolder = sample->database + QLatin1Char('/');
    }
    void TearDown() override
    {
        common::code4initUndo(common::md().codeEngine);
        common::resetModDefinition();
    }

    static Sample* sample;
};

Sample* RateSampleTest::sample = nullptr;

} // namespace

TEST_F(RateSampleTest, SixHundredWeeklyDecreesWithTheirLegalBases)
{
    KmkData kmk(common::md());
    ASSERT_TRUE(kmk.open());
    KmkDecreeRows decrees(KmkColumns({}), docview::EqualRows::ShownOrder);
    ASSERT_TRUE(kmk.fillDecrees(decrees));
    const std::vector<KmkDecreeRow>* rows = &decrees.rows();
    ASSERT_EQ(rows->size(), 600u);
    // The rows come newest first, so the front is the week 24/06/2015 to 30/06/2015.
    EXPECT_EQ(rows->front().start, QDate(2015, 6, 24));
    EXPECT_EQ(rows->front().end, QDate(2015, 6, 30));
    static const QRegularExpression number(QStringLiteral("^\\d+/KM\\.10/\\d{4}$"));
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const KmkDecreeRow& r = (*rows)[i];
        // Qt numbers Monday as 1, so every period starts on a Wednesday and ends six days later,
        // on the Tuesday.
        EXPECT_EQ(r.start.dayOfWeek(), 3);
        EXPECT_EQ(r.start.daysTo(r.end), 6);
        // Being newest first, row i + 1 is the week before: its end plus one day must be row i's
        // start.
        if (i + 1 < rows->size()) {
            EXPECT_EQ((*rows)[i + 1].end.addDays(1), r.start); // no gap, no overlap
        }
        ASSERT_TRUE(number.match(r.number).hasMatch()) << qPrintable(r.number);
    }
    const KmkDecreeRow& newest = rows->front();
    const LegalBasis basis = kmk.legalBasis(newest.record);
    ASSERT_TRUE(basis.opened);
    EXPECT_TRUE(basis.rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(basis.rtf.contains(newest.number.toLatin1()));

    const auto memo = kmk.rateMemo(newest.record);
    ASSERT_TRUE(memo);
    // Without a final CR LF the memo gives no empty last row, so all 24 rows have exactly three
    // fields.
    EXPECT_FALSE(memo->endsWith(QStringLiteral("\r\n")));
    const auto lines = RateGridRows(*memo);
    EXPECT_EQ(lines.size(), 24u);
    for (const RateLineRow& l : lines)
        EXPECT_EQ(l.fieldCount, 3);
    EXPECT_EQ(lines[0].currency, QStringLiteral(" Dolar Amerika Serikat (USD)"));
    EXPECT_EQ(lines[12].currency, QStringLiteral(" Yen Jepang (JPY)"));
    EXPECT_EQ(lines[12].unit, QStringLiteral("100"));
    // A date in the middle of a period finds its decree.
    EXPECT_EQ(SearchDecreeByDate(kmk, *rows, QDate(2010, 3, 10)).notice.text, QString());
    EXPECT_FALSE(SearchDecreeByDate(kmk, *rows, QDate(2001, 3, 10)).notice.isEmpty());

    // The decree's rates are Bank Indonesia's middle rates of the working day before.
    BiData bi(common::md());
    // The decree tables are closed before the Bank Indonesia tables open, so both sets never stand
    // open in the one program state at once.
    kmk.close();
    ASSERT_TRUE(bi.open());
    BiDateRows dateRows(BiDateColumns(), docview::EqualRows::ShownOrder);
    ASSERT_TRUE(bi.fillDates(dateRows));
    const std::vector<BiDateRow>* dates = &dateRows.rows();
    // The working day before Wednesday 24/06/2015 is Tuesday 23/06/2015.
    const auto basisDay = std::find_if(dates->begin(), dates->end(),
                                       [&](const BiDateRow& d) { return d.date == QDate(2015, 6, 23); });
    ASSERT_NE(basisDay, dates->end());
    const auto day = bi.dayRates(basisDay->record);
    ASSERT_TRUE(day);
    const auto usd = std::find_if(day->transaction.begin(), day->transaction.end(),
                                  [](const BiRateRow& r) { return r.code == QLatin1String("USD"); });
    ASSERT_NE(usd, day->transaction.end());
    // The USD middle rate, formatted with Indonesian separators, must equal the rate text of the
    // decree's first line.
    EXPECT_EQ(FormatRate(usd->middle.value, QLocale(QLocale::Indonesian, QLocale::Indonesia)), lines[0].rate);
}

TEST_F(RateSampleTest, FifteenYearsOfDailyRatesWithRealQuirks)
{
    BiData bi(common::md());
    ASSERT_TRUE(bi.open());
    BiDateRows dateRows(BiDateColumns(), docview::EqualRows::ShownOrder);
    ASSERT_TRUE(bi.fillDates(dateRows));
    const std::vector<BiDateRow>* dates = &dateRows.rows();
    // 15 years of weekdays come to about 15 × 261 = 3,915 dates, which the bounds enclose.
    EXPECT_GT(dates->size(), 3800u);
    EXPECT_LT(dates->size(), 3950u);
    EXPECT_EQ(dates->front().date, QDate(2015, 6, 30));
    EXPECT_EQ(dates->back().date, QDate(2000, 7, 3));
    for (const BiDateRow& d : *dates)
        ASSERT_LE(d.date.dayOfWeek(), 5);

    // DFBICODE has 24 currencies, listed by code in ascending order; JPY is quoted per 100 units.
    const auto currencies = bi.currencies();
    EXPECT_EQ(currencies.size(), 24u);
    QStringList codes;
    for (const auto& c : currencies)
        codes << c.code;
    EXPECT_FALSE(codes.contains(QStringLiteral("VND")));
    EXPECT_EQ(currencies[std::size_t(codes.indexOf(QStringLiteral("JPY")))].unit, 100);
    QStringList sorted = codes;
    sorted.sort();
    EXPECT_EQ(codes, sorted);

    // A missing date fails the test and yields empty rates, so the checks that follow fail instead
    // of reading an absent record.
    auto onDay = [&](const QDate& date) {
        for (const BiDateRow& d : *dates)
            if (d.date == date)
                return *bi.dayRates(d.record);
        ADD_FAILURE() << qPrintable(date.toString());
        return BiDayRates{};
    };
    auto has = [](const std::vector<BiRateRow>& rows, const char* code) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const BiRateRow& r) { return r.code == QLatin1String(code); });
    };
    const BiDayRates newest = onDay(QDate(2015, 6, 30));
    // 25 transaction rows against 24 codes: VND has rate fields but no DFBICODE row, hence its
    // empty name.
    EXPECT_EQ(newest.transaction.size(), 25u);
    EXPECT_GE(newest.banknote.size(), 12u);
    const auto vnd = std::find_if(newest.transaction.begin(), newest.transaction.end(),
                                  [](const BiRateRow& r) { return r.code == QLatin1String("VND"); });
    ASSERT_NE(vnd, newest.transaction.end());
    EXPECT_TRUE(vnd->name.isEmpty()); // quoted, but not in DFBICODE
    const BiDayRates early = onDay(QDate(2005, 3, 1));
    EXPECT_FALSE(has(early.transaction, "CNY")); // not quoted yet: zero rates
    EXPECT_FALSE(has(early.transaction, "LAK"));
    EXPECT_TRUE(has(early.transaction, "USD"));
    // On every row the selling rate is at least the middle rate, and the middle rate at least the
    // buying rate.
    for (const BiRateRow& r : newest.transaction) {
        EXPECT_GE(r.selling.value, r.middle.value) << qPrintable(r.code);
        EXPECT_GE(r.middle.value, r.buying.value) << qPrintable(r.code);
    }

    // Some banknote rates are missing on some days.
    int gaps = 0;
    // Every seventh date is sampled; at least one of them has no THB banknote rate.
    for (std::size_t i = 0; i < dates->size(); i += 7)
        gaps += has(bi.dayRates((*dates)[i].record)->banknote, "THB") ? 0 : 1;
    EXPECT_GT(gaps, 0);

    const auto usd = bi.loadDefaultCurrency();
    ASSERT_TRUE(usd);
    EXPECT_EQ(usd->rows.size(), dates->size());
    EXPECT_EQ(usd->tanggalLabel, QStringLiteral("Tanggal : 03/07/2000 s/d 30/06/2015"));
}

TEST(RateSample, TheSameSeedGivesTheSameRateTables)
{
    const auto a = build(5, 30, 1, 3);
    const auto b = build(5, 30, 1, 3);
    const auto c = build(5, 30, 1, 4);
    for (const char* name : {"DFKMK.dbf", "DFKMK.fpt", "DFBIDATA.dbf", "DFBICODE.dbf", "DFRULE.fpt"}) {
        auto bytes = [&](const Sample& s) {
            QFile f(s.database + QLatin1Char('/') + QLatin1String(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
            QByteArray data = f.readAll();
            // Bytes 1 to 3 of a .dbf header hold the date of the last change, which differs
            // between builds, so they are zeroed before comparing.
            if (data.size() > 4 && QByteArray(name).endsWith(".dbf"))
                data[1] = data[2] = data[3] = 0; // the header's date of the last change
            return data;
        };
        EXPECT_EQ(bytes(*a), bytes(*b)) << name;
        // Only DFBIDATA must change with the seed (3 against 4).
        if (QByteArray(name) == "DFBIDATA.dbf") {
            EXPECT_NE(bytes(*a), bytes(*c));
        }
    }
}
