/*
 * Reads and writes the boxes' figures through an exact decimal form of each double rather than
 * through binary arithmetic. A value is first printed to 15 significant digits (toDecimal), and
 * all rounding then works on that digit string: whole units for display, cents with halves to
 * even. So RoundToCents(2.675) rounds the 2.675 a person sees and gives 2.68, although the double
 * lies just below it. Reading walks the text by hand. It collects the sign, the digits and at most
 * one decimal mark into a string std::from_chars can parse. It counts the significant digits
 * first, so an over-long figure is reported instead of rounded.
 */
#include "calculators/numbertext.h"

#include <charconv>
#include <cmath>
#include <string>

namespace calculators {

namespace {

// A finite value as a decimal: sign, significant digits (no trailing zeros; "0" for zero) and the
// number of digits before the decimal point (negative or beyond the digits where zeros fill in).
struct Decimal
{
    // The value is 0.digits × 10^point. Digits "125" with point 1 is 1.25. Digits "5" with point 3
    // is 500, and with point -1 it is 0.05.
    bool negative = false;
    std::string digits = "0";
    int point = 1;

    bool isZero() const { return digits == "0"; }
};

// Trailing zeros go without moving the point. Leading zeros go while the point moves left by as
// many: "0012" with point 3 becomes "12" with point 1, which is 1.2 both times. All zeros become
// the zero value, which is never negative.
void trimDigits(Decimal& d)
{
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits = "0";
        d.point = 1;
        d.negative = false;
        return;
    }
    if (first > 0) {
        d.digits.erase(0, first);
        d.point -= int(first);
    }
}

// The value rounded to 15 significant digits, the precision a box keeps.
Decimal toDecimal(double value)
{
    Decimal d;
    if (value == 0.0)
        return d;
    char buffer[64];
    // d.dddddddddddddde+XX: 15 significant digits, written without regard to the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    d.negative = value < 0;
    // 1234.5 prints as 1.23450000000000e+03. That gives digits 123450000000000 and point 3 + 1 =
    // 4, trimmed to 12345 with point 4.
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.point = std::stoi(text.substr(e + 1)) + 1;
    trimDigits(d);
    return d;
}

enum class Halves
{
    AwayFromZero,
    ToEven
};

// Rounds to `decimals` places.
Decimal roundDecimal(Decimal d, int decimals, Halves halves)
{
    if (d.isZero())
        return d;
    // 2.675 (digits 2675, point 1) to 2 places keeps 3 digits and drops "5". When every digit
    // fits, there is nothing to round.
    const int keep = d.point + decimals; // digits that stay
    if (keep >= int(d.digits.size()))
        return d;
    // A negative keep means the first digit lies at least two places below the last kept one, so
    // the value is under half a unit and is 0 under either halves rule. For example, 0.04 to 0
    // places has point -1.
    if (keep < 0) {
        d.digits = "0";
        d.point = 1;
        d.negative = false;
        return d;
    }
    const std::string kept = d.digits.substr(0, std::size_t(keep));
    const std::string dropped = d.digits.substr(std::size_t(keep));
    bool up = false;
    if (dropped[0] > '5') {
        up = true;
    } else if (dropped[0] == '5') {
        // Only a first dropped 5 followed by nothing but zeros is an exact half, and only then
        // does the halves rule decide. To even, it rounds up when the last kept digit is odd:
        // 2.675 keeps 267, 7 is odd, so the result is 2.68.
        const bool exactHalf = dropped.find_first_not_of('0', 1) == std::string::npos;
        if (halves == Halves::AwayFromZero || !exactHalf)
            up = true;
        else
            up = !kept.empty() && (kept.back() - '0') % 2 == 1;
    }
    std::string result = kept.empty() ? std::string("0") : kept;
    int point = d.point;
    if (kept.empty()) {
        // Nothing is kept: the result is 0 or one unit of the last kept place.
        result = up ? "1" : "0";
        // 0.5 to 0 places (digits 5, point 0) rounds away from zero to digits 1 with point 1,
        // which is 1. To even, it stays 0.
        point = up ? d.point + 1 : 1;
    } else if (up) {
        // The carry runs left through nines. 9.995 to 2 places turns the kept 999 into 000, a 1
        // goes in front and the point moves to 2, giving 10.
        int i = int(result.size()) - 1;
        while (i >= 0 && result[std::size_t(i)] == '9') {
            result[std::size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            result.insert(result.begin(), '1');
            ++point;
        } else {
            ++result[std::size_t(i)];
        }
    }
    Decimal r;
    r.negative = d.negative;
    r.digits = result;
    r.point = point;
    trimDigits(r);
    return r;
}

// Zeros fill in when the point lies beyond the digits, so digits 5 with point 3 gives 500. A value
// under 1 gives 0.
std::string wholePart(const Decimal& d)
{
    if (d.point <= 0)
        return "0";
    std::string whole = d.digits.substr(0, std::min<std::size_t>(std::size_t(d.point), d.digits.size()));
    if (int(whole.size()) < d.point)
        whole.append(std::size_t(d.point) - whole.size(), '0');
    return whole;
}

// Zeros go in front when the point is negative, so digits 5 with point -1 gives 05.
std::string fractionPart(const Decimal& d)
{
    if (d.point >= int(d.digits.size()))
        return {};
    if (d.point >= 0)
        return d.digits.substr(std::size_t(d.point));
    return std::string(std::size_t(-d.point), '0') + d.digits;
}

QString plainOf(const Decimal& d, const QString& decimalMark)
{
    QString text;
    if (d.negative && !d.isZero())
        text += QLatin1Char('-');
    text += QString::fromLatin1(wholePart(d));
    const std::string fraction = fractionPart(d);
    if (!fraction.empty())
        text += decimalMark + QString::fromLatin1(fraction);
    return text;
}

double toDouble(const Decimal& d)
{
    // The trailing 0 keeps a digit after the point when there is no fraction, without changing the
    // value. The text is fixed-point and does not depend on the locale.
    const std::string text = (d.negative ? "-" : "") + wholePart(d) + "." + fractionPart(d) + "0";
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Only 0 to 9 count, so digits of other scripts make a text not a number.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

NumberStyle NumberStyle::fromLocale(const QLocale& locale)
{
    NumberStyle style;
    style.group = locale.groupSeparator();
    style.decimal = locale.decimalPoint();
    // An empty decimal mark falls back to ".". A grouping mark equal to the decimal mark is
    // dropped, so no mark can be read both ways.
    if (style.decimal.isEmpty())
        style.decimal = QStringLiteral(".");
    if (style.group == style.decimal)
        style.group.clear();
    return style;
}

namespace {

struct Reading
{
    NumberKind kind = NumberKind::NotANumber;
    double value = 0;
};

Reading readText(QStringView text, const NumberStyle& style)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    std::string digits;
    // The sign is taken only once, before any digit. from_chars takes no "+", so only "-" goes
    // into the text it parses.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        if (t[i] == QLatin1Char('-'))
            digits += '-';
        ++i;
    }
    bool anyDigit = false;
    std::string significant; // every digit, whole part and fraction, in order
    // The whole part: digits, with grouping marks only between two digits.
    while (i < t.size()) {
        if (isAsciiDigit(t[i])) {
            digits += char(t[i].unicode());
            significant += char(t[i].unicode());
            anyDigit = true;
            ++i;
        } else if (!style.group.isEmpty() && t.sliced(i).startsWith(style.group) && i > 0 &&
                   isAsciiDigit(t[i - 1]) && i + style.group.size() < t.size() &&
                   isAsciiDigit(t[i + style.group.size()])) {
            // A grouping mark is skipped only with a digit on both sides, and its spacing is not
            // checked. With "," as the mark, "1,234" and "12,34" both read as 1234. "1,,234" and
            // ",5" stop the loop and fail below.
            i += style.group.size();
        } else {
            break;
        }
    }
    if (i < t.size() && t.sliced(i).startsWith(style.decimal)) {
        i += style.decimal.size();
        digits += '.';
        while (i < t.size() && isAsciiDigit(t[i])) {
            digits += char(t[i].unicode());
            significant += char(t[i].unicode());
            anyDigit = true;
            ++i;
        }
    }
    // Fails when there is no digit at all ("", "-", ".") or when anything is left over, such as a
    // second decimal mark or a letter.
    if (!anyDigit || i != t.size())
        return {};
    // Zeros before the first and after the last other digit are not counted: "0.000123" counts 3
    // and "1,000,000" counts 1. Sixteen counted digits give TooManyDigits before any parsing.
    const std::size_t first = significant.find_first_not_of('0');
    if (first != std::string::npos &&
        significant.find_last_not_of('0') - first + 1 > std::size_t(kMaxFigureDigits))
        return {NumberKind::TooManyDigits};
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A figure a double cannot hold, however few its digits, also counts as too many digits, so it
    // is never read as a changed value.
    if (result.ec == std::errc::result_out_of_range || (result.ec == std::errc() && !std::isfinite(value)))
        return {NumberKind::TooManyDigits};
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return {};
    return {NumberKind::Number, value};
}

} // namespace

NumberKind ClassifyNumber(QStringView text, const NumberStyle& style)
{
    return readText(text, style).kind;
}

std::optional<double> ReadNumber(QStringView text, const NumberStyle& style)
{
    const Reading r = readText(text, style);
    if (r.kind != NumberKind::Number)
        return std::nullopt;
    return r.value;
}

std::optional<QString> PlainText(double value, const NumberStyle& style)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return plainOf(toDecimal(value), style.decimal);
}

std::optional<QString> DisplayText(double value, const NumberStyle& style)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The value is rounded to whole units first. So -0.4 becomes the zero value and shows "0"
    // without a sign, while 2.5 shows "3".
    const Decimal d = roundDecimal(toDecimal(value), 0, Halves::AwayFromZero);
    const std::string whole = wholePart(d);
    QString text;
    if (d.negative && !d.isZero())
        text += QLatin1Char('-');
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A grouping mark goes before each digit that starts a group of three counted from the
        // right: 1234567 gives 1,234,567.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += style.group;
        text += QLatin1Char(whole[i]);
    }
    return text;
}

double RoundToCents(double value)
{
    if (!std::isfinite(value))
        return value;
    // 0.125 becomes digits 125 with point 0. Keeping 2 places drops an exact 5 after the even 2,
    // giving 0.12.
    return toDouble(roundDecimal(toDecimal(value), 2, Halves::ToEven));
}

double FloorToThousands(double value)
{
    // floor goes towards minus infinity, so -1,500 gives -2,000.
    return std::floor(value / 1000.0) * 1000.0;
}

} // namespace calculators
