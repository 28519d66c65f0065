#pragma once
// Values that expressions produce, and the conversions every part of the engine shares:
// Julian day numbers, dBASE number text, order-preserving key bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <cstdint>
#include <optional>
#include <string>

namespace xbase {

enum class ValueType : std::uint8_t
{
    Character,
    Numeric,
    Date,
    Logical,
    DateTime
};

// One expression result. Character values hold code-page bytes (not UTF-16); dates are
// Julian day numbers (0 = the empty date); date-times add milliseconds since midnight.
// `null` marks a VFP .NULL. value; its other members then hold the type's blank value.
struct Value
{
    ValueType type = ValueType::Logical;
    bool null = false;
    bool logical = false;
    double number = 0;
    std::int32_t julian = 0;
    std::int32_t millis = 0;
    std::string text;

    static Value ofText(std::string_view bytes);
    static Value ofNumber(double n);
    static Value ofDate(std::int32_t jd);
    static Value ofLogical(bool b);
    static Value ofDateTime(std::int32_t jd, std::int32_t ms);

    QByteArray bytes() const { return QByteArray(text.data(), qsizetype(text.size())); }
};

// --- dates -------------------------------------------------------------------------
// Julian day numbers as dBASE uses them: JD 2451545 is 2000-01-01, 0 is the empty date.
std::int32_t julianFromYmd(int year, int month, int day); // 0 when the date does not exist
void ymdFromJulian(std::int32_t jd, int& year, int& month, int& day);
std::int32_t julianFromQDate(const QDate& date); // 0 for an invalid date
QDate qdateFromJulian(std::int32_t jd);          // invalid for 0
// "CCYYMMDD" (blanks or zeros = empty date); nullopt when the text is not a date.
std::optional<std::int32_t> julianFromDtos(QByteArrayView text);
QByteArray dtosFromJulian(std::int32_t jd); // 8 blanks for the empty date

// A date written through a picture of C Y M D letters and literal characters, such as
// "DD/MM/CCYY" or "MM/DD/YY": every letter takes the next digit of its part.
QByteArray formatDate(std::int32_t jd, QByteArrayView picture);
// The same for date text "CCYYMMDD" as a date field holds it (blank for a blank or invalid date).
QByteArray formatDate(QByteArrayView ccyymmdd, QByteArrayView picture);
// Parses text written with such a picture. Two-digit years fall in the 100 years that
// start at `epoch`. nullopt when the text is not a valid date; the empty date for blank text.
std::optional<std::int32_t> parseDate(QByteArrayView text, QByteArrayView picture, int epoch);

// "yyyymmddhh:mm:ss" (seconds optional) into day and milliseconds; nullopt if malformed.
std::optional<std::pair<std::int32_t, std::int32_t>> parseDateTimeText(QByteArrayView text);
QByteArray dateTimeText(std::int32_t jd, std::int32_t ms); // "yyyymmddhh:mm:ss", blank if empty

// --- numbers -----------------------------------------------------------------------
// Reads dBASE number text: leading blanks, sign, digits, '.', exponent; stops at the first
// other character. Blank text gives 0 with `blank` set.
double parseNumber(QByteArrayView text, bool* blank = nullptr);
// Right-justified text of `width` with `decimals` digits, rounded half away from zero.
// When the integer part does not fit, fewer decimals are used; when even that fails, the
// result is nullopt (the caller writes asterisks or refuses).
std::optional<QByteArray> formatNumber(double n, int width, int decimals);
// Shortest text that reads back as the same double ("12.5", "-3", "1e+20").
QByteArray shortestNumber(double n);

// --- order-preserving key bytes ---------------------------------------------------
// 8 bytes whose unsigned byte order equals numeric order (IEEE-754 BE, sign-flipped).
void numberKey(double n, std::uint8_t out[8]);
double numberFromKey(const std::uint8_t in[8]);
// 4 bytes for an integer key: big-endian value with the sign bit flipped.
void integerKey(std::int32_t n, std::uint8_t out[4]);
std::int32_t integerFromKey(const std::uint8_t in[4]);

} // namespace xbase
