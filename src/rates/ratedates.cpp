#include "rates/ratedates.h"

#include <QRegularExpression>

namespace rates {

QDate DateFromStored(QStringView ccyymmdd)
{
    if (ccyymmdd.size() != 8)
        return {};
    for (QChar c : ccyymmdd)
        if (!c.isDigit())
            return {};
    const int year = ccyymmdd.left(4).toInt();
    const int month = ccyymmdd.mid(4, 2).toInt();
    const int day = ccyymmdd.mid(6, 2).toInt();
    return QDate(year, month, day); // invalid when the day does not exist
}

QString StoredDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString FixedDateText(const QDate& date)
{
    return DateText(date, QStringLiteral("dd/MM/yyyy"));
}

QString ShortDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A lone "yy" (not part of "yyyy") becomes "yyyy".
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

QString DateText(const QDate& date, const QString& format)
{
    // Formatted with the C locale: the format carries the user's order, the digits stay Western.
    return date.isValid() ? QLocale::c().toString(date, format) : QString::fromLatin1(kNoDate);
}

QDate ParseTypedDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QString TypedDateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace rates
