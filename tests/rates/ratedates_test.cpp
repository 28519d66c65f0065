// Dates of the rate windows: stored CCYYMMDD to QDate, the fixed and the user's formats, and the
// one day-first form typed dates are read in.
#include "rates/ratedates.h"

#include <gtest/gtest.h>

using namespace rates;

// The stored form is exactly eight digits, year then month then day; blanks, an empty text, seven
// or nine digits, dashes, a thirteenth month or 30 February each give an invalid QDate, never a
// nearby date.
TEST(RateDates, StoredDatesBecomeDatesOrNothing)
{
    EXPECT_EQ(DateFromStored(u"20150107"), QDate(2015, 1, 7));
    EXPECT_EQ(DateFromStored(u"19830101"), QDate(1983, 1, 1));
    for (const char16_t* bad :
         {u"        ", u"", u"2015010", u"20151301", u"20150230", u"2015-1-7", u"201501071"})
        EXPECT_FALSE(DateFromStored(bad).isValid()) << QString::fromUtf16(bad).toStdString();
    // StoredDate is the reverse of DateFromStored, and an invalid date stores as an empty text and
    // shows through FixedDateText as "-".
    EXPECT_EQ(StoredDate(QDate(2015, 1, 7)), QStringLiteral("20150107"));
    EXPECT_EQ(StoredDate(QDate()), QString());
    EXPECT_EQ(FixedDateText(QDate(2001, 1, 2)), QStringLiteral("02/01/2001"));
    EXPECT_EQ(FixedDateText(QDate()), QStringLiteral("-"));
}

// Typed text is read day first, slash separated, with a four-digit year; one-digit parts and
// surrounding blanks pass, while "12/13/2015" fails because 13 is no month.
TEST(RateDates, TypedDatesAreDayFirstInOneForm)
{
    const struct
    {
        const char* text;
        QDate date;
    } cases[] = {
        {"07/01/2015", QDate(2015, 1, 7)},
        {"7/1/2015", QDate(2015, 1, 7)},
        {" 31/12/2000 ", QDate(2000, 12, 31)},
        {"01/02/2010", QDate(2010, 2, 1)},
        {"13/12/2015", QDate(2015, 12, 13)},
        {"12/13/2015", QDate()},
        {"31/02/2015", QDate()},
        {"07/01/15", QDate()},
        {"2015-01-07", QDate()},
        {"07.01.2015", QDate()},
        {"abc", QDate()},
        {"", QDate()},
        {"07/01/2015x", QDate()},
        {"007/01/2015", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseTypedDate(QString::fromLatin1(c.text)), c.date) << c.text;
    // Two-digit day and month are always written, so the output is a form ParseTypedDate accepts.
    EXPECT_EQ(TypedDateText(QDate(2015, 1, 7)), QStringLiteral("07/01/2015"));
}

TEST(RateDates, TheUsersShortFormatKeepsFourDigitYears)
{
    // Each locale's short format is returned with a four-digit year.
    EXPECT_EQ(ShortDateFormat(QLocale(QLocale::Indonesian, QLocale::Indonesia)),
              QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(ShortDateFormat(QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(ShortDateFormat(QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("dd.MM.yyyy"));
    const QDate d(2015, 1, 7);
    EXPECT_EQ(DateText(d, ShortDateFormat(QLocale(QLocale::English, QLocale::UnitedStates))),
              QStringLiteral("1/7/2015"));
    EXPECT_EQ(DateText(QDate(), QStringLiteral("dd/MM/yyyy")), QStringLiteral("-"));
}

TEST(RateDates, ACLocaleSessionReadsAsIndonesian)
{
    // The default locale is restored at the end so the change does not leak into later tests in
    // the same process.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    // A C-locale session is read as Indonesian, while a real locale such as US English is kept as
    // it is.
    EXPECT_EQ(UserLocale().language(), QLocale::Indonesian);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(UserLocale().language(), QLocale::English);
    QLocale::setDefault(before);
}
