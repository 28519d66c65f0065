// Number texts of the calculators' boxes: what reads as a number, the plain text kept between
// steps, the "#,##0" display, cents rounded half to even, thousands floored.
#include "calculators/numbertext.h"

#include <gtest/gtest.h>
#include <string>

using namespace calculators;

namespace {

// kIndonesian is read through "." as grouping and "," as the decimal mark, as its cases
// "2.500.000" and "558333,33" show. kEnglish uses the opposite marks.
const NumberStyle kEnglish = NumberStyle::fixed();
const NumberStyle kIndonesian{QStringLiteral("."), QStringLiteral(",")};

// Spaces at either end, grouping separators, a sign, and a decimal point at either end are
// accepted. A separator at the start, the end or doubled, a second point, the other style's marks,
// an exponent, currency text and non-ASCII digits all give nullopt.
TEST(NumberText, ReadsWhatTheBoxesWriteAndWhatAPasteMayCarry)
{
    struct Case
    {
        const char* text;
        const NumberStyle* style;
        std::optional<double> value;
    } cases[] = {
        {"0", &kEnglish, 0},
        {"2500000", &kEnglish, 2500000},
        {"2,500,000", &kEnglish, 2500000},
        {"  1,234.5 ", &kEnglish, 1234.5},
        {"-300000", &kEnglish, -300000},
        {"+12", &kEnglish, 12},
        {".5", &kEnglish, 0.5},
        {"5.", &kEnglish, 5},
        {"558333.333333333", &kEnglish, 558333.333333333},
        {"2.500.000", &kIndonesian, 2500000},
        {"558333,33", &kIndonesian, 558333.33},
        // Not numbers.
        {"", &kEnglish, std::nullopt},
        {"   ", &kEnglish, std::nullopt},
        {"abc", &kEnglish, std::nullopt},
        {"12a5", &kEnglish, std::nullopt},
        {"-", &kEnglish, std::nullopt},
        {".", &kEnglish, std::nullopt},
        {",100", &kEnglish, std::nullopt},
        {"100,", &kEnglish, std::nullopt},
        {"1,,000", &kEnglish, std::nullopt},
        {"1.5.2", &kEnglish, std::nullopt},
        {"1.000,5", &kEnglish, std::nullopt},
        {"1e5", &kEnglish, std::nullopt},
        {"2,500,000", &kIndonesian, std::nullopt},
        {"Rp 5", &kEnglish, std::nullopt},
        {"\xd9\xa3", &kEnglish, std::nullopt}, // an Arabic-Indic digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadNumber(QString::fromUtf8(c.text), *c.style), c.value) << c.text;
}

// Fifteen significant digits is the limit: "9999999999999999" has sixteen and gives TooManyDigits,
// with nullopt from ReadNumber even where a double could hold it. Leading zeros and trailing zeros
// do not count, so "100000000000000000000000" reads as 1e23.
TEST(NumberText, AFigureOfMoreThanFifteenDigitsIsToldApartAndNeverRead)
{
    const std::string nines400(400, '9');
    const std::string huge = "1" + std::string(400, '0');
    struct Case
    {
        std::string text;
        const NumberStyle* style;
        NumberKind kind;
        std::optional<double> value;
    } cases[] = {
        {"999999999999999", &kEnglish, NumberKind::Number, 999999999999999.0},
        {"999,999,999,999,999", &kEnglish, NumberKind::Number, 999999999999999.0},
        {"9999999999999999", &kEnglish, NumberKind::TooManyDigits, std::nullopt},
        {"99999999999999999999999", &kEnglish, NumberKind::TooManyDigits, std::nullopt},
        {"-9.999.999.999.999.999", &kIndonesian, NumberKind::TooManyDigits, std::nullopt},
        {nines400, &kEnglish, NumberKind::TooManyDigits, std::nullopt},
        {huge, &kEnglish, NumberKind::TooManyDigits, std::nullopt}, // beyond any double
        {"0.1234567890123456", &kEnglish, NumberKind::TooManyDigits, std::nullopt},
        // Zeros around the digits are not digits a box has to keep.
        {"100000000000000000000000", &kEnglish, NumberKind::Number, 1e23},
        {"7,199,999,993,999,930", &kEnglish, NumberKind::Number, 7199999993999930.0},
        {"000000000000000000012", &kEnglish, NumberKind::Number, 12},
        {"1234567890.12345000", &kEnglish, NumberKind::Number, 1234567890.12345},
        // Not written as a number at all: not a number, however long.
        {"9999999999999999x", &kEnglish, NumberKind::NotANumber, std::nullopt},
        {"", &kEnglish, NumberKind::NotANumber, std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromStdString(c.text);
        // Only the first 30 characters are printed, so the 400-digit cases stay readable.
        EXPECT_EQ(ClassifyNumber(text, *c.style), c.kind) << c.text.substr(0, 30);
        EXPECT_EQ(ReadNumber(text, *c.style), c.value) << c.text.substr(0, 30);
    }
}

// PlainText writes up to fifteen significant digits, with no grouping and no exponent, using the
// style's decimal mark. For example, 6700000/12 gives "558333.333333333", and 12345678901234567
// gives "12345678901234600". -0.0 writes "0".
TEST(NumberText, PlainTextKeepsFifteenDigitsWithoutGroupingOrExponent)
{
    struct Case
    {
        double value;
        const NumberStyle* style;
        const char* text;
    } cases[] = {
        {0, &kEnglish, "0"},
        {-0.0, &kEnglish, "0"},
        {2500000, &kEnglish, "2500000"},
        {558333.33, &kEnglish, "558333.33"},
        {6700000.0 / 12, &kEnglish, "558333.333333333"},
        {1.0 / 3, &kEnglish, "0.333333333333333"},
        {-1234.5, &kIndonesian, "-1234,5"},
        {4200000.000000001, &kEnglish, "4200000"},
        {7.2e15, &kEnglish, "7200000000000000"},
        {12345678901234567.0, &kEnglish, "12345678901234600"},
        {0.000012, &kEnglish, "0.000012"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainText(c.value, *c.style), QString::fromLatin1(c.text)) << c.text;
        // What is written reads back as the same figure.
        EXPECT_EQ(PlainText(*ReadNumber(*PlainText(c.value, *c.style), *c.style), *c.style),
                  QString::fromLatin1(c.text));
    }
    // Infinity and NaN have no plain text: the result tests false.
    EXPECT_FALSE(PlainText(1.0 / 0.0, kEnglish));
    EXPECT_FALSE(PlainText(std::nan(""), kEnglish));
}

// Display rounds to whole numbers with halves away from zero (2.5 to "3", -2.5 to "-3") and groups
// thousands with the style's separator. Anything that rounds to zero, such as -0.4 or -0.0, shows
// "0".
TEST(NumberText, DisplayRoundsHalvesAwayFromZeroAndNeverShowsMinusZero)
{
    struct Case
    {
        double value;
        const NumberStyle* style;
        const char* text;
    } cases[] = {
        {0, &kEnglish, "0"},
        {2500000, &kEnglish, "2,500,000"},
        {1234.5, &kEnglish, "1,235"},
        {0.5, &kEnglish, "1"},
        {1.5, &kEnglish, "2"},
        {2.5, &kEnglish, "3"},
        {1.4999, &kEnglish, "1"},
        {558333.33, &kEnglish, "558,333"},
        {-300000, &kEnglish, "-300,000"},
        {-2.5, &kEnglish, "-3"},
        {-0.4, &kEnglish, "0"},
        {-0.0, &kEnglish, "0"},
        {999.5, &kEnglish, "1,000"},
        {999999.5, &kIndonesian, "1.000.000"},
        {100, &kEnglish, "100"},
        {7.2e15, &kEnglish, "7,200,000,000,000,000"},
        {15 * 0.1, &kEnglish, "2"}, // 1.5000000000000002: the figure a person sees is 1.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayText(c.value, *c.style), QString::fromLatin1(c.text)) << c.value;
}

// Cents round half to even on the decimal figure: 0.125 gives 0.12, 0.375 gives 0.38, 0.005 gives
// 0, 0.015 gives 0.02 and 99.995 gives 100.
TEST(NumberText, CentsRoundHalvesToEvenAndThousandsFloor)
{
    struct Case
    {
        double value;
        double cents;
    } cases[] = {
        {0.125, 0.12},
        {0.375, 0.38},
        {125.125, 125.12},
        {6700000.0 / 12, 558333.33},
        {1180000.0 / 6, 196666.67},
        {12.0 / 7 * 57000000, 97714285.71},
        {-0.125, -0.12},
        {2.675, 2.68}, // the decimal figure 2.675, not its binary neighbour below
        {0.004, 0},
        {0.005, 0},
        {0.015, 0.02},
        {99.995, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToCents(c.value), c.cents) << c.value;

    // FloorToThousands drops the remainder below a thousand: 78,999,999 becomes 78,999,000, and
    // 999 becomes 0. An exact multiple such as 64,000,000 stays as it is.
    EXPECT_EQ(FloorToThousands(78999999), 78999000);
    EXPECT_EQ(FloorToThousands(64000000), 64000000);
    EXPECT_EQ(FloorToThousands(61714285.71), 61714000);
    EXPECT_EQ(FloorToThousands(999), 0);
}

} // namespace
