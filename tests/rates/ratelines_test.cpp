// The rate lines of a decree: cut at CR LF only, fields at ";", and the grid rows a memo gives
// whatever its shape (trailing CR LF, short lines, lone line feeds, extra fields).
#include "rates/ratelines.h"

#include <gtest/gtest.h>

using namespace rates;

namespace {

// One grid case: the label printed when it fails, the memo as stored, and the rows RateGridRows
// must give for it, in order.
struct Case
{
    const char* name;
    QString memo;
    // Each expected row as "number|currency|unit|rate".
    QStringList rows;
};

// Renders a row as "number|currency|unit|rate"; the three strings go through one multi-argument
// arg() call, so a "%1" inside a field is not substituted again. A row that has only its number,
// such as row 3, reads "3|||".
QString show(const RateLineRow& r)
{
    return QStringLiteral("%1|%2|%3|%4").arg(r.number).arg(r.currency, r.unit, r.rate);
}

} // namespace

TEST(RateLines, GridRowsFollowTheMemoLineByLine)
{
    // Each non-empty currency is expected with one blank in front ("A" shows as " A", " A " as "
    // A "), while an empty line keeps an empty currency, so "2|||" carries no blank.
    const Case cases[] = {
        {"two lines",
         QStringLiteral("US Dollar;1;9.500,00\r\nYen Jepang;100;8.000,00"),
         {QStringLiteral("1| US Dollar|1|9.500,00"), QStringLiteral("2| Yen Jepang|100|8.000,00")}},
        {"a final CR LF adds a row with its number only",
         QStringLiteral("US Dollar;1;9.500,00\r\nYen Jepang;100;8.000,00\r\n"),
         {QStringLiteral("1| US Dollar|1|9.500,00"), QStringLiteral("2| Yen Jepang|100|8.000,00"),
          QStringLiteral("3|||")}},
        {"a short line shows what it has",
         QStringLiteral("EURO;1\r\nA"),
         {QStringLiteral("1| EURO|1|"), QStringLiteral("2| A||")}},
        {"fields after the third are ignored", QStringLiteral("A;1;2;3"), {QStringLiteral("1| A|1|2")}},
        {"empty fields count", QStringLiteral("A;;B"), {QStringLiteral("1| A||B")}},
        {"a lone LF or CR stays inside its line",
         QStringLiteral("Dolar\nAS;1;2\rX\r\nB;1;3"),
         {QStringLiteral("1| Dolar\nAS|1|2\rX"), QStringLiteral("2| B|1|3")}},
        {"an empty line between two separators",
         QStringLiteral("A;1;2\r\n\r\nB;1;3"),
         {QStringLiteral("1| A|1|2"), QStringLiteral("2|||"), QStringLiteral("3| B|1|3")}},
        {"nothing is trimmed",
         QStringLiteral(" A ; 1 ;9.500,00  "),
         {QStringLiteral("1|  A | 1 |9.500,00  ")}},
        {"an empty memo has no line", QString(), {}},
        {"a memo of one CR LF has two empty lines",
         QStringLiteral("\r\n"),
         {QStringLiteral("1|||"), QStringLiteral("2|||")}},
    };
    // The whole lists are compared, so a missing or surplus row fails the case as surely as a
    // wrong field does.
    for (const Case& c : cases) {
        QStringList got;
        for (const RateLineRow& r : RateGridRows(c.memo))
            got << show(r);
        EXPECT_EQ(got, c.rows) << c.name;
    }
}

TEST(RateLines, FieldCountsAndSplitting)
{
    EXPECT_EQ(SplitRateFields(QStringLiteral("A;;B")), (QStringList{"A", "", "B"}));
    // Like QString::split with empty parts kept, a trailing CR LF gives a last empty line.
    EXPECT_EQ(SplitRateLines(QStringLiteral("a\r\nb\r\n")), (QStringList{"a", "b", ""}));
    // Field counts include the fields past the third and an empty line's single empty field:
    // "EURO;1" counts 2, "" counts 1, "A;1;2;3" counts 4.
    const auto rows = RateGridRows(QStringLiteral("EURO;1\r\n\r\nA;1;2;3"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fieldCount, 2);
    EXPECT_EQ(rows[1].fieldCount, 1);
    EXPECT_EQ(rows[2].fieldCount, 4);
}
