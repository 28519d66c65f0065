/*
 * Reads what a Bank Indonesia rate field holds from its name, builds the three field names back
 * from a code and kind, and writes a rate as text.
 */
#include "rates/ratefields.h"

namespace rates {

RateFieldRule ClassifyRateField(const QString& fieldName)
{
    RateFieldRule rule;
    rule.kind = fieldName.size() == 8 ? RateKind::Transaction : RateKind::Banknote;
    rule.code = fieldName.left(3);
    // "USD_jual" has 8 characters, so it is a transaction rate searched from index 4, where "jual"
    // sets Selling; "USD_k_beli" has 10, so it is a banknote rate searched from index 6, where
    // "beli" sets Buying.
    const int from = rule.kind == RateKind::Transaction ? 4 : 6;
    // A name too short for a tail keeps its code and kind, with no roles.
    if (fieldName.size() <= from)
        return rule;
    const QStringView tail = QStringView(fieldName).mid(from);
    if (tail.contains(QLatin1String("jual"), Qt::CaseInsensitive))
        rule.roles |= Selling;
    if (tail.contains(QLatin1String("beli"), Qt::CaseInsensitive))
        rule.roles |= Buying;
    if (tail.contains(QLatin1String("tngh"), Qt::CaseInsensitive))
        rule.roles |= Middle;
    return rule;
}

RateFieldNames RateFieldNamesFor(const QString& code, RateKind kind)
{
    const QString stem = code + (kind == RateKind::Transaction ? QStringLiteral("_") : QStringLiteral("_k_"));
    return {stem + QStringLiteral("jual"), stem + QStringLiteral("beli"), stem + QStringLiteral("tngh")};
}

QString RateKindName(RateKind kind)
{
    return kind == RateKind::Transaction ? QStringLiteral("Kurs Transaksi")
                                         : QStringLiteral("Kurs Uang Kertas Asing");
}

QString FormatRate(double value, const QLocale& locale)
{
    QLocale l = locale;
    // Clearing `OmitGroupSeparator` turns grouping on even for a locale that omits it: 15234.5 in
    // the C locale gives "15,234.50".
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', 2);
}

} // namespace rates
