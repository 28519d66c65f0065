// The rate-field rule of DFBIDATA (kind by name length, code, roles), the names the searches
// build and the rate format.
#include "rates/ratefields.h"

#include <gtest/gtest.h>

using namespace rates;

TEST(RateFields, NameLengthGivesTheKindAndRolesAreFoundFromTheirPosition)
{
    const struct
    {
        const char* name;
        const char* code;
        RateKind kind;
        unsigned roles;
    } cases[] = {
        {"USD_jual", "USD", RateKind::Transaction, Selling},
        {"USD_JUAL", "USD", RateKind::Transaction, Selling},
        {"usd_Beli", "usd", RateKind::Transaction, Buying},
        {"JPY_tngh", "JPY", RateKind::Transaction, Middle},
        {"USD_k_jual", "USD", RateKind::Banknote, Selling},
        {"USD_K_BELI", "USD", RateKind::Banknote, Buying},
        {"EUR_K_TNGH", "EUR", RateKind::Banknote, Middle},
        // 8 characters: looked for from the 5th on, so "jual" inside the code part does not count.
        {"JUALxxxx", "JUA", RateKind::Transaction, 0},
        {"ABC_xjua", "ABC", RateKind::Transaction, 0},
        // Any other length is a banknote rate, looked for from the 7th character.
        {"USD_jual2", "USD", RateKind::Banknote, 0},
        {"USD_kxjual", "USD", RateKind::Banknote, Selling},
        {"USDjual", "USD", RateKind::Banknote, 0},
        {"US", "US", RateKind::Banknote, 0},
        // The three tests are independent.
        {"ABC_k_jualbeli", "ABC", RateKind::Banknote, Selling | Buying},
    };
    for (const auto& c : cases) {
        const RateFieldRule r = ClassifyRateField(QString::fromLatin1(c.name));
        EXPECT_EQ(r.code, QString::fromLatin1(c.code)) << c.name;
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.roles, c.roles) << c.name;
    }
}

TEST(RateFields, SearchNamesFollowTheRule)
{
    const RateFieldNames t = RateFieldNamesFor(QStringLiteral("USD"), RateKind::Transaction);
    EXPECT_EQ(t.selling, QStringLiteral("USD_jual"));
    EXPECT_EQ(t.buying, QStringLiteral("USD_beli"));
    EXPECT_EQ(t.middle, QStringLiteral("USD_tngh"));
    const RateFieldNames b = RateFieldNamesFor(QStringLiteral("JPY"), RateKind::Banknote);
    EXPECT_EQ(b.selling, QStringLiteral("JPY_k_jual"));
    EXPECT_EQ(b.buying, QStringLiteral("JPY_k_beli"));
    EXPECT_EQ(b.middle, QStringLiteral("JPY_k_tngh"));
    for (const QString& name : {t.selling, t.buying, t.middle})
        EXPECT_EQ(ClassifyRateField(name).kind, RateKind::Transaction);
    for (const QString& name : {b.selling, b.buying, b.middle})
        EXPECT_EQ(ClassifyRateField(name).kind, RateKind::Banknote);
}

TEST(RateFields, RatesAreGroupedWithTheLocaleSeparators)
{
    const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(FormatRate(13338.5, id), QStringLiteral("13.338,50"));
    EXPECT_EQ(FormatRate(13338.5, us), QStringLiteral("13,338.50"));
    EXPECT_EQ(FormatRate(0, id), QStringLiteral("0,00"));
    EXPECT_EQ(FormatRate(0.61, us), QStringLiteral("0.61"));
    EXPECT_EQ(FormatRate(1234567.126, us), QStringLiteral("1,234,567.13"));
    // Grouping stays on even where the locale leaves it off by default.
    EXPECT_EQ(FormatRate(9500, QLocale::c()), QStringLiteral("9,500.00"));
}
