#pragma once
// Dates of the rate windows. Stored dates arrive as their eight digits CCYYMMDD and become
// QDates directly, never through a formatted text, so no locale can swap day and month. Typed
// dates are read in one fixed day-first form whatever the locale, and filter keys are written
// from the parsed date.
#include "common/userlocale.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>

namespace rates {

// The date of a stored CCYYMMDD text (a date field as the engine gives it); invalid for a blank
// field or anything that is not a real date.
QDate DateFromStored(QStringView ccyymmdd);
// "CCYYMMDD" of a date (as DTOS writes it); empty for an invalid date.
QString StoredDate(const QDate& date);

// What a row shows for a record without its date.
inline constexpr char kNoDate[] = "-";

// "DD/MM/CCYY"; "-" for an invalid date.
QString FixedDateText(const QDate& date);

// The user's locale for dates and numbers, the same for every window of the program.
using common::UserLocale;
// The locale's short date format with the year always in four digits ("dd/MM/yy" becomes
// "dd/MM/yyyy", "M/d/yy" becomes "M/d/yyyy").
QString ShortDateFormat(const QLocale& locale);
// A date in `format`; "-" for an invalid date.
QString DateText(const QDate& date, const QString& format);

// The one form a typed date is read in: day, month and year, day first ("7/1/2015" and
// "07/01/2015" are the 7th of January), surrounding blanks ignored.
QDate ParseTypedDate(const QString& text);
// How the date boxes write a date: "dd/MM/yyyy".
QString TypedDateText(const QDate& date);

} // namespace rates
