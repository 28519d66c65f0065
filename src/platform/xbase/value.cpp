/*
 * Converts between the engine's value forms: it builds tagged Value records, maps calendar dates
 * to and from Julian day numbers and their CCYYMMDD, picture and date-time texts, reads and writes
 * dBASE number text, and encodes numbers and integers as key bytes whose unsigned byte order
 * follows numeric order. Every date routine treats day 0 as the empty date and passes it through
 * as blanks rather than as an error, so blank fields round-trip. Number parsing tries an exact
 * fast path first and hands longer text, or text with an exponent, to std::from_chars.
 */
#include "xbase/value.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstring>

namespace xbase {

// Each factory starts from a default Value, so the fields of other types stay zero and null stays
// false; only the type tag and the matching field are set.
Value Value::ofText(std::string_view bytes)
{
    Value v;
    v.type = ValueType::Character;
    v.text.assign(bytes.data(), bytes.size());
    return v;
}

Value Value::ofNumber(double n)
{
    Value v;
    v.type = ValueType::Numeric;
    v.number = n;
    return v;
}

Value Value::ofDate(std::int32_t jd)
{
    Value v;
    v.type = ValueType::Date;
    v.julian = jd;
    return v;
}

Value Value::ofLogical(bool b)
{
    Value v;
    v.type = ValueType::Logical;
    v.logical = b;
    return v;
}

Value Value::ofDateTime(std::int32_t jd, std::int32_t ms)
{
    Value v;
    v.type = ValueType::DateTime;
    v.julian = jd;
    v.millis = ms;
    return v;
}

// --- dates -----------------------------------------------------------------------------

std::int32_t julianFromYmd(int year, int month, int day)
{
    // Years outside 1..9999 and impossible months or days return 0, which is also the empty date,
    // so callers test for 0 rather than for an error.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return 0;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2000 is a leap year and 1900 is not, so 1900-02-29 returns 0.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int maxDay = days[month - 1] + ((month == 2 && leap) ? 1 : 0);
    if (day > maxDay)
        return 0;
    // Proleptic Gregorian calendar (Fliegel & Van Flandern).
    const long a = (14 - month) / 12;
    // Worked example for 2000-01-01: a = 1, y = 6799, m = 10, giving 1 + 306 + 2481635 + 1699 - 67
    // + 16 - 32045 = 2451545.
    const long y = year + 4800 - a;
    const long m = month + 12 * a - 3;
    return std::int32_t(day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

void ymdFromJulian(std::int32_t jd, int& year, int& month, int& day)
{
    // Day numbers of 0 or below yield 0/0/0 instead of running the formula on them.
    if (jd <= 0) {
        year = month = day = 0;
        return;
    }
    // Inverse of julianFromYmd using only integer division; feeding it 2451545 gives 2000, 1, 1.
    const long a = long(jd) + 32044;
    const long b = (4 * a + 3) / 146097;
    const long c = a - 146097 * b / 4;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    day = int(e - (153 * m + 2) / 5 + 1);
    month = int(m + 3 - 12 * (m / 10));
    year = int(100 * b + d - 4800 + m / 10);
}

std::int32_t julianFromQDate(const QDate& date)
{
    // An invalid QDate maps to the empty date 0, and qdateFromJulian maps 0 back to an invalid
    // QDate, so blanks round-trip.
    if (!date.isValid())
        return 0;
    return julianFromYmd(date.year(), date.month(), date.day());
}

QDate qdateFromJulian(std::int32_t jd)
{
    if (jd <= 0)
        return {};
    int y, m, d;
    ymdFromJulian(jd, y, m, d);
    return QDate(y, m, d);
}

// True when every byte is a or b; the default nul for b lets padded field bytes count as blank. An
// empty view returns true.
static bool allOf(QByteArrayView text, char a, char b = '\0')
{
    for (char c : text) {
        if (c != a && c != b)
            return false;
    }
    return true;
}

std::optional<std::int32_t> julianFromDtos(QByteArrayView text)
{
    // Only exactly eight bytes are accepted, which also keeps the digit loop below inside the
    // text.
    if (text.size() != 8)
        return std::nullopt;
    // An all-blank, all-nul or all-zero field is the empty date and yields 0, not nullopt.
    if (allOf(text, ' ', '\0') || allOf(text, '0'))
        return 0;
    int parts[3] = {0, 0, 0};
    static const int lens[3] = {4, 2, 2};
    int pos = 0;
    // Reads four year digits, then two month digits and two day digits, so "20240305" gives 2024,
    // 3, 5; any non-digit fails the whole text.
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < lens[p]; ++i) {
            const char c = text[pos++];
            if (c < '0' || c > '9')
                return std::nullopt;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    const std::int32_t jd = julianFromYmd(parts[0], parts[1], parts[2]);
    // A well-formed but impossible date such as "20240230" is rejected here because julianFromYmd
    // returns 0.
    if (jd == 0)
        return std::nullopt;
    return jd;
}

QByteArray dtosFromJulian(std::int32_t jd)
{
    // The empty date is written as eight blanks, which julianFromDtos reads back as 0.
    if (jd <= 0)
        return QByteArray(8, ' ');
    int y, m, d;
    ymdFromJulian(jd, y, m, d);
    char buf[8];
    const int parts[3] = {y, m, d};
    const int widths[3] = {4, 2, 2};
    int pos = 0;
    for (int p = 0; p < 3; ++p) {
        int v = parts[p];
        // Digits fill each fixed-width slot from the right, so month 3 becomes "03".
        for (int i = widths[p] - 1; i >= 0; --i) {
            buf[pos + i] = char('0' + v % 10);
            v /= 10;
        }
        pos += widths[p];
    }
    return QByteArray(buf, 8);
}

QByteArray formatDate(std::int32_t jd, QByteArrayView picture)
{
    // Starts from a copy of the picture so literal characters stay in place and only letters are
    // overwritten.
    QByteArray out(picture.data(), picture.size());
    int y = 0, m = 0, d = 0;
    if (jd > 0)
        ymdFromJulian(jd, y, m, d);
    // Each letter takes the next low digit of its part, filled from the right.
    auto fill = [&](char letterA, char letterB, int value) {
        // Scanning right to left hands the units digit to the rightmost letter. For 2024-03-05 and
        // "DD/MM/CCYY", the Y letters get 4 and 2 and the C letters 0 and 2, giving "05/03/2024";
        // with "MM/DD/YY" the year shows as 24. For the empty date every letter becomes a blank.
        for (qsizetype i = out.size() - 1; i >= 0; --i) {
            if (out[i] == letterA || out[i] == letterB) {
                out[i] = jd > 0 ? char('0' + value % 10) : ' ';
                value /= 10;
            }
        }
    };
    // Year letters C and Y form one number (CCYY or YY); M and D are separate.
    fill('C', 'Y', y);
    fill('M', 'M', m);
    fill('D', 'D', d);
    return out;
}

QByteArray formatDate(QByteArrayView ccyymmdd, QByteArrayView picture)
{
    // Text that is not a valid date becomes day 0, so the picture comes back with its letters
    // blanked.
    const auto jd = julianFromDtos(ccyymmdd);
    return formatDate(jd ? *jd : 0, picture);
}

std::optional<std::int32_t> parseDate(QByteArrayView text, QByteArrayView picture, int epoch)
{
    // Order of the parts as the picture gives them.
    char order[3];
    int n = 0;
    char last = 0;
    // Collapses runs of the same kind of letter and keeps each kind once, in order of first
    // appearance; C and Y count as one kind. "DD/MM/YY" gives D, M, Y, and a picture lacking one
    // of the three kinds fails.
    for (char c : picture) {
        char k = (c == 'C' || c == 'Y') ? 'Y' : (c == 'M' || c == 'D') ? c : 0;
        if (k && k != last) {
            bool seen = false;
            for (int i = 0; i < n; ++i)
                seen |= order[i] == k;
            if (!seen && n < 3)
                order[n++] = k;
        }
        last = k;
    }
    if (n != 3)
        return std::nullopt;
    bool blank = true;
    // Text of only blanks, separators and nuls is the empty date and returns 0.
    for (char c : text)
        if (c != ' ' && c != '/' && c != '.' && c != '-' && c != '\0')
            blank = false;
    if (blank)
        return 0;
    int values[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // Each run of digits fills the next part, separators between runs are skipped, and any other
    // character rejects the text. Scanning stops after the third run, so anything after it is not
    // read.
    for (; i < text.size() && part < 3;) {
        if (text[i] >= '0' && text[i] <= '9') {
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Only the first six digits of a run enter its value, which keeps the int in
                // range, while digits still counts every digit.
                if (digits[part] < 6)
                    values[part] = values[part] * 10 + (text[i] - '0');
                ++digits[part];
                ++i;
            }
            ++part;
        } else if (text[i] == '/' || text[i] == '.' || text[i] == '-' || text[i] == ' ') {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (part != 3)
        return std::nullopt;
    int y = 0, m = 0, d = 0, yDigits = 0;
    for (int k = 0; k < 3; ++k) {
        if (order[k] == 'Y') {
            y = values[k];
            yDigits = digits[k];
        } else if (order[k] == 'M') {
            m = values[k];
        } else {
            d = values[k];
        }
    }
    // A year written with one or two digits lands in the hundred years starting at epoch. With
    // epoch 1950, "24" gives 1924, which is below 1950, so it becomes 2024; "75" stays 1975. Three
    // or more digits are taken as written.
    if (yDigits <= 2) {
        const int century = epoch / 100 * 100;
        y += century;
        if (y < epoch)
            y += 100;
    }
    const std::int32_t jd = julianFromYmd(y, m, d);
    if (jd == 0)
        return std::nullopt;
    return jd;
}

std::optional<std::pair<std::int32_t, std::int32_t>> parseDateTimeText(QByteArrayView text)
{
    // The first eight bytes must be a CCYYMMDD date or a blank one, and blanks after the time are
    // ignored.
    if (text.size() < 8)
        return std::nullopt;
    const auto jd = julianFromDtos(text.first(8));
    if (!jd)
        return std::nullopt;
    QByteArrayView rest = text.sliced(8);
    while (!rest.isEmpty() && rest.back() == ' ')
        rest.chop(1);
    if (*jd == 0) // an empty date carries no time
        return std::make_pair(0, 0);
    if (rest.isEmpty())
        return std::make_pair(*jd, 0);
    int parts[3] = {0, 0, 0};
    int part = 0;
    int digits = 0;
    // Each part takes at most two digits, and a colon must follow at least one digit, so "13::"
    // fails.
    for (char c : rest) {
        if (c >= '0' && c <= '9') {
            if (++digits > 2)
                return std::nullopt;
            parts[part] = parts[part] * 10 + (c - '0');
        } else if (c == ':' && digits > 0 && part < 2) {
            ++part;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    // Hours and minutes are required and seconds are optional; a trailing colon fails. "13:35:39"
    // gives (815 * 60 + 39) * 1000 = 48939000 milliseconds.
    if (part < 1 || digits == 0 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return std::make_pair(*jd, ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000);
}

QByteArray dateTimeText(std::int32_t jd, std::int32_t ms)
{
    if (jd <= 0)
        return QByteArray(16, ' ');
    const int secs = (ms + 500) / 1000; // VFP stores 13:35:38.999 for 13:35:39
    const int h = (secs / 3600) % 24, mi = (secs / 60) % 60, s = secs % 60;
    const char buf[8] = {char('0' + h / 10),  char('0' + h % 10),  ':',
                         char('0' + mi / 10), char('0' + mi % 10), ':',
                         char('0' + s / 10),  char('0' + s % 10)};
    // Rounding can reach 86400 seconds; the hour then wraps to 00 and the date moves on, so
    // 86399600 ms prints the next day at "00:00:00".
    return dtosFromJulian(secs >= 86400 ? jd + 1 : jd) + QByteArray(buf, 8);
}

// --- numbers ---------------------------------------------------------------------------

double parseNumber(QByteArrayView text, bool* blank)
{
    const char* p = text.data();
    const char* end = p + text.size();
    // Leading blanks and nul bytes are skipped; if nothing else remains, the text is blank and
    // reads as 0.
    while (p < end && (*p == ' ' || *p == '\0'))
        ++p;
    if (blank)
        *blank = p == end;
    if (p == end)
        return 0;
    // Fast path for what number fields hold: sign, up to 15 digits, an optional point.
    // m / 10^k of two exact doubles is correctly rounded, so it equals a full parse.
    {
        static const double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const char* q = p;
        const bool negative = *q == '-';
        if (*q == '-' || *q == '+')
            ++q;
        std::int64_t mantissa = 0;
        int digits = 0, scale = 0;
        bool point = false, ok = true;
        for (; q < end; ++q) {
            const char c = *q;
            if (c >= '0' && c <= '9') {
                if (++digits > 15) {
                    ok = false; // too long to be exact here: the full parser decides
                    break;
                }
                mantissa = mantissa * 10 + (c - '0');
                if (point)
                    ++scale;
            } else if (c == '.' && !point) {
                point = true;
            } else {
                // Any other character ends the number, so "1.2.3" reads as 1.2 and "12abc" reads
                // as 12; only an e or E hands the text to the full parser.
                ok = c != 'e' && c != 'E'; // an exponent needs the full parser
                break;
            }
        }
        if (ok && digits > 0) {
            // "-12.50" gives mantissa 1250 and scale 2, so 1250 / 100 = 12.5, negated to -12.5. At
            // most 15 digits keep the mantissa below 2^53, so it is an exact double.
            const double v = scale == 0 ? double(mantissa) : double(mantissa) / kPow10[scale];
            return negative ? -v : v;
        }
        // A sign or point with no digits, such as "-" or ".", reads as 0.
        if (ok && digits == 0)
            return 0;
    }
    // Only sign, digits, one point and an exponent belong to the number.
    const char* start = p;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    bool digits = false;
    while (p < end && *p >= '0' && *p <= '9') {
        ++p;
        digits = true;
    }
    if (p < end && *p == '.') {
        ++p;
        while (p < end && *p >= '0' && *p <= '9') {
            ++p;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // An exponent counts only when digits follow it, so "1e" and "1e+" stop before the e and read
    // as 1.
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        if (q < end && *q >= '0' && *q <= '9') {
            while (q < end && *q >= '0' && *q <= '9')
                ++q;
            p = q;
        }
    }
    const char* s = start;
    // A leading plus is dropped because std::from_chars does not accept one.
    if (*s == '+')
        ++s;
    double value = 0;
    // from_chars rejects a leading '.' after '-'? No: it accepts "-.5" but not "+.5".
    auto res = std::from_chars(s, p, value);
    if (res.ec != std::errc()) {
        // "-.5" style: from_chars needs a digit before '.' in some libraries; retry manually.
        std::string tmp(s, p);
        if (!tmp.empty() && (tmp[0] == '.' || (tmp[0] == '-' && tmp.size() > 1 && tmp[1] == '.')))
            tmp.insert(tmp[0] == '-' ? 1 : 0, "0");
        // Text that from_chars still rejects, including results out of range, reads as 0.
        if (std::from_chars(tmp.data(), tmp.data() + tmp.size(), value).ec != std::errc())
            return 0;
    }
    return value;
}

std::optional<QByteArray> formatNumber(double n, int width, int decimals)
{
    // Zero or negative width, NaN and infinity produce no text.
    if (width <= 0)
        return std::nullopt;
    if (!std::isfinite(n))
        return std::nullopt;
    // Tries the requested number of decimals first and drops one at a time until the text fits.
    // For 1234.5 at width 6 with 2 decimals, "1234.50" is 7 wide, then "1234.5" fits exactly.
    for (int dec = std::max(0, decimals); dec >= 0; --dec) {
        // A decimal part needs at least one digit and the point, so decimal counts where dec + 2
        // exceeds the width are skipped.
        if (dec > 0 && dec + 2 > width)
            continue;
        // Round half away from zero at `dec` decimals. The few-ulp nudge makes values such as
        // 2.675 (stored as 2.67499...) round up as typed, without moving large whole numbers.
        const double scale = std::pow(10.0, dec);
        const double scaled = std::fabs(n) * scale;
        // 2.675 at 2 decimals scales to 267.4999...; the nudge of about four ulps lifts it past
        // 267.5, so std::round gives 268 and the text is "2.68".
        double r = std::round(scaled + scaled * 4 * std::numeric_limits<double>::epsilon()) / scale;
        if (n < 0)
            r = -r;
        char buf[400];
        const int len = std::snprintf(buf, sizeof buf, "%.*f", dec, r);
        if (len <= 0 || len >= int(sizeof buf))
            return std::nullopt;
        QByteArray s(buf, len);
        // A small negative that rounds to zero prints as "-0" or "-0.00", and the sign is removed,
        // so -0.001 at 2 decimals gives "0.00". The count test holds only when every other
        // character is a zero.
        if (s == "-0" || (s.startsWith("-0.") && s.count('0') + 2 == s.size()))
            s.remove(0, 1);
        if (s.size() <= width)
            return QByteArray(width - s.size(), ' ') + s;
        // With no decimals left, the integer part itself is too wide, so the caller gets nullopt.
        if (dec == 0)
            return std::nullopt;
    }
    return std::nullopt;
}

QByteArray shortestNumber(double n)
{
    // Both zeros print as "0", so -0 never shows a sign.
    if (n == 0)
        return "0";
    char buf[64];
    // std::to_chars without a format gives the shortest text that reads back to the same double.
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    return QByteArray(buf, res.ptr - buf);
}

// --- keys ------------------------------------------------------------------------------

void numberKey(double n, std::uint8_t out[8])
{
    if (n == 0)
        n = 0; // -0 sorts as +0
    std::uint64_t bits = std::bit_cast<std::uint64_t>(n);
    // Positive values get the sign bit set, so they sort above every negative value; negative
    // values have every bit inverted, so a larger magnitude gives smaller bytes. 1.0 (3FF0...)
    // becomes BFF0..., and -1.0 (BFF0...) becomes 400F..., so -1 sorts first.
    if (bits & 0x8000000000000000ULL)
        bits = ~bits;
    else
        bits |= 0x8000000000000000ULL;
    // The bytes are written most significant first, so a byte-wise comparison follows the number
    // order.
    for (int i = 7; i >= 0; --i) {
        out[i] = std::uint8_t(bits & 0xFF);
        bits >>= 8;
    }
}

double numberFromKey(const std::uint8_t in[8])
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | in[i];
    // Undoes numberKey: a set top bit marks a positive source, and that bit is cleared; otherwise
    // every bit is inverted back. A key made from -0 decodes as +0.
    if (bits & 0x8000000000000000ULL)
        bits &= ~0x8000000000000000ULL;
    else
        bits = ~bits;
    return std::bit_cast<double>(bits);
}

void integerKey(std::int32_t n, std::uint8_t out[4])
{
    // Flipping the sign bit maps INT32_MIN to 0, -1 to 0x7FFFFFFF and 0 to 0x80000000, so the
    // big-endian bytes compare in numeric order.
    const std::uint32_t u = std::uint32_t(n) ^ 0x80000000u;
    out[0] = std::uint8_t(u >> 24);
    out[1] = std::uint8_t(u >> 16);
    out[2] = std::uint8_t(u >> 8);
    out[3] = std::uint8_t(u);
}

std::int32_t integerFromKey(const std::uint8_t in[4])
{
    const std::uint32_t u = (std::uint32_t(in[0]) << 24) | (std::uint32_t(in[1]) << 16) |
                            (std::uint32_t(in[2]) << 8) | std::uint32_t(in[3]);
    // The same XOR restores the original value.
    return std::int32_t(u ^ 0x80000000u);
}

} // namespace xbase
