/*
 * Checks a number box's text against bounds: blank or non-digit text is Invalid and becomes "0",
 * digits outside the bounds are Clamped to the nearer bound, and anything else is Valid with its
 * text unchanged.
 */
#include "common/numberbox.h"

#include <algorithm>
#include <limits>

namespace common {

namespace {

bool allDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

NumberBoxCheck CheckNumberBox(const QString& text, std::int64_t lower, std::int64_t upper)
{
    NumberBoxCheck c;
    // Only ASCII digits pass, so "-5" or " 5" is Invalid.
    if (text.trimmed().isEmpty() || !allDigits(text)) {
        c.verdict = NumberBoxCheck::Verdict::Invalid;
        c.text = QStringLiteral("0");
        return c;
    }
    // Leading zeros say nothing; more than 18 digits is above any bound.
    QStringView digits(text);
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits = digits.mid(1);
    // "000123" is reduced to "123"; 19 or more digits become the largest int64, so with upper 500
    // they clamp to 500.
    const std::int64_t value =
        digits.size() > 18 ? std::numeric_limits<std::int64_t>::max() : digits.toLongLong();
    if (value < lower || value > upper) {
        c.verdict = NumberBoxCheck::Verdict::Clamped;
        c.value = value < lower ? lower : upper;
        c.text = QString::number(c.value);
        return c;
    }
    // The original text stays, leading zeros included: "007" keeps its text with value 7.
    c.text = text;
    c.value = value;
    return c;
}

} // namespace common
