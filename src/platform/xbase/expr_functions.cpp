// The functions of the expression language: their typing and their evaluation.
//
// DTOS DTOC CTOD DATE YEAR MONTH DAY DOW TTOD DTOT TTOC
// UPPER LOWER TRIM RTRIM LTRIM ALLTRIM SUBSTR LEFT RIGHT PADL PADR PADC SPACE REPLICATE
// LEN AT CHR ASC STR STRZERO VAL ABS INT ROUND MAX MIN
// IIF EMPTY ISBLANK ISNULL NVL BETWEEN INLIST DELETED RECNO ASCEND DESCEND
#include "xbase/engine.h"
#include "xbase/expr_nodes_p.h"
#include "xbase/expression.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace xbase {

// Builds the byte key that ASCEND and DESCEND return. Character text is kept as is, numbers become
// the 8 bytes numberKey writes, dates become their DTOS text and logicals become one letter, "T"
// or "F".
QByteArray ascendBytes(const Value& v)
{
    switch (v.type) {
    case ValueType::Character:
        return QByteArray(v.text.data(), qsizetype(v.text.size()));
    case ValueType::Numeric: {
        std::uint8_t k[8];
        numberKey(v.number, k);
        return QByteArray(reinterpret_cast<const char*>(k), 8);
    }
    case ValueType::Date:
        return dtosFromJulian(v.julian);
    case ValueType::DateTime: {
        std::uint8_t k[8];
        // A date-time is keyed as its day number plus the fraction of the day, so julian 2451545
        // with millis 43200000 keys as 2451545.5. Julian 0 keys as 0.0 whatever its millis.
        numberKey(v.julian == 0 ? 0.0 : double(v.julian) + v.millis / 86400000.0, k);
        return QByteArray(reinterpret_cast<const char*>(k), 8);
    }
    case ValueType::Logical:
        return v.logical ? "T" : "F";
    }
    // Reached only for a type that none of the cases above names, and gives an empty key.
    return {};
}

namespace expr {

namespace {

// Caps every length a function computes, so a huge or runaway count cannot build a string larger
// than this.
constexpr int kMaxText = 65535; // longest string a function builds

// Each function the evaluator knows. Names that are aliases share one entry, so RTRIM evaluates as
// Trim and ISBLANK evaluates as Empty.
enum class Fn
{
    Dtos,
    Dtoc,
    Ctod,
    Date,
    Year,
    Month,
    Day,
    Dow,
    Ttod,
    Dtot,
    Ttoc,
    Upper,
    Lower,
    Trim,
    Ltrim,
    Alltrim,
    Substr,
    Left,
    Right,
    Padl,
    Padr,
    Padc,
    Space,
    Replicate,
    Len,
    At,
    Chr,
    Asc,
    Str,
    Strzero,
    Val,
    Abs,
    Int,
    Round,
    Max,
    Min,
    Iif,
    Empty,
    IsNull,
    Nvl,
    Between,
    Inlist,
    Deleted,
    Recno,
    Ascend,
    Descend,
};

// One row of the lookup table. The name is compared against the parsed call name, and minArgs and
// maxArgs are inclusive bounds on the argument count.
struct FnSpec
{
    const char* name;
    Fn fn;
    int minArgs;
    int maxArgs;
};

// INLIST allows up to 64 arguments: the value being tested plus at most 63 candidates.
const FnSpec kFunctions[] = {
    {"DTOS", Fn::Dtos, 1, 1},
    {"DTOC", Fn::Dtoc, 1, 2},
    {"CTOD", Fn::Ctod, 1, 1},
    {"DATE", Fn::Date, 0, 0},
    {"YEAR", Fn::Year, 1, 1},
    {"MONTH", Fn::Month, 1, 1},
    {"DAY", Fn::Day, 1, 1},
    {"DOW", Fn::Dow, 1, 1},
    {"TTOD", Fn::Ttod, 1, 1},
    {"DTOT", Fn::Dtot, 1, 1},
    {"TTOC", Fn::Ttoc, 1, 2},
    {"UPPER", Fn::Upper, 1, 1},
    {"LOWER", Fn::Lower, 1, 1},
    {"TRIM", Fn::Trim, 1, 1},
    {"RTRIM", Fn::Trim, 1, 1},
    {"LTRIM", Fn::Ltrim, 1, 1},
    {"ALLTRIM", Fn::Alltrim, 1, 1},
    {"SUBSTR", Fn::Substr, 2, 3},
    {"LEFT", Fn::Left, 2, 2},
    {"RIGHT", Fn::Right, 2, 2},
    {"PADL", Fn::Padl, 2, 3},
    {"PADR", Fn::Padr, 2, 3},
    {"PADC", Fn::Padc, 2, 3},
    {"SPACE", Fn::Space, 1, 1},
    {"REPLICATE", Fn::Replicate, 2, 2},
    {"LEN", Fn::Len, 1, 1},
    {"AT", Fn::At, 2, 2},
    {"CHR", Fn::Chr, 1, 1},
    {"ASC", Fn::Asc, 1, 1},
    {"STR", Fn::Str, 1, 3},
    {"STRZERO", Fn::Strzero, 1, 3},
    {"VAL", Fn::Val, 1, 1},
    {"ABS", Fn::Abs, 1, 1},
    {"INT", Fn::Int, 1, 1},
    {"ROUND", Fn::Round, 2, 2},
    {"MAX", Fn::Max, 2, 2},
    {"MIN", Fn::Min, 2, 2},
    {"IIF", Fn::Iif, 3, 3},
    {"EMPTY", Fn::Empty, 1, 1},
    {"ISBLANK", Fn::Empty, 1, 1},
    {"ISNULL", Fn::IsNull, 1, 1},
    {"NVL", Fn::Nvl, 2, 2},
    {"BETWEEN", Fn::Between, 3, 3},
    {"INLIST", Fn::Inlist, 2, 64},
    {"DELETED", Fn::Deleted, 0, 0},
    {"RECNO", Fn::Recno, 0, 0},
    {"ASCEND", Fn::Ascend, 1, 1},
    {"DESCEND", Fn::Descend, 1, 1},
};

// The test !(n > 0) sends zero, negatives and NaN to 0. Other values are truncated and capped, so
// 3.7 gives 3 and 70000 gives 65535.
int clampLen(double n)
{
    if (!(n > 0))
        return 0;
    return n > kMaxText ? kMaxText : int(n);
}

// Expression node for one bound function call. eval writes the result into m_v and returns a
// reference to it, so the returned value changes on the next evaluation of the same node.
class Call final : public Node
{
public:
    // m_codec comes from the primary table and is null when there is none. UPPER and LOWER then
    // fall back to ASCII case mapping.
    Call(Fn fn, ValueType t, int width, std::vector<NodePtr> args, Table* primary, Engine* engine)
        : Node(t, width), m_fn(fn), m_args(std::move(args)), m_table(primary), m_engine(engine),
          m_codec(primary ? &primary->codec() : nullptr)
    {
        // Folded to a literal by the binder when the function is pure and its arguments are
        // constants; CTOD and DTOC depend on the engine's date settings at evaluation time.
        m_constant = m_fn != Fn::Date && m_fn != Fn::Deleted && m_fn != Fn::Recno && m_fn != Fn::Ctod &&
                     m_fn != Fn::Dtoc;
        // A call counts as constant only if every argument is constant as well. A zero-argument
        // call keeps the flag from the function check above.
        for (const auto& a : m_args)
            m_constant = m_constant && a->isConstant();
    }

    bool isConstant() const override { return m_constant; }

    // The null flag is cleared first. Only the cases that copy it from an argument can return
    // null, so ABS of a null number, for example, comes back non-null. Fields of m_v that a case
    // does not write keep their values from the previous evaluation.
    const Value& eval() override
    {
        m_v.null = false;
        switch (m_fn) {
        case Fn::Dtos: {
            const Value& a = m_args[0]->eval();
            setText(dtosFromJulian(a.julian));
            m_v.null = a.null;
            break;
        }
        case Fn::Dtoc: {
            const Value& a = m_args[0]->eval();
            // A second argument equal to 1 selects the 8-digit DTOS form. Otherwise the engine's
            // date format is used, or "MM/DD/YY" when there is no engine.
            if (m_args.size() > 1 && m_args[1]->eval().number == 1)
                setText(dtosFromJulian(a.julian));
            else
                setText(formatDate(a.julian, m_engine ? QByteArrayView(m_engine->dateFormat()) : "MM/DD/YY"));
            m_v.null = a.null;
            break;
        }
        case Fn::Ctod: {
            const Value& a = m_args[0]->eval();
            // The text is parsed with the engine's date format and epoch, defaulting to "MM/DD/YY"
            // and 1930. Text that does not parse gives julian 0, the empty date.
            const auto jd = parseDate(QByteArrayView(a.text.data(), qsizetype(a.text.size())),
                                      m_engine ? QByteArrayView(m_engine->dateFormat()) : "MM/DD/YY",
                                      m_engine ? m_engine->epoch() : 1930);
            m_v.julian = jd ? *jd : 0;
            m_v.null = a.null;
            break;
        }
        case Fn::Date:
            // DATE has no arguments and reads the clock on every evaluation, which is why the
            // constructor never folds it.
            m_v.julian = julianFromQDate(QDate::currentDate());
            break;
        case Fn::Year:
        case Fn::Month:
        case Fn::Day: {
            const Value& a = m_args[0]->eval();
            int y, m, d;
            ymdFromJulian(a.julian, y, m, d);
            m_v.number = m_fn == Fn::Year ? y : (m_fn == Fn::Month ? m : d);
            m_v.null = a.null;
            break;
        }
        case Fn::Dow: {
            const Value& a = m_args[0]->eval();
            // Julian 0 is the empty date and gives 0. Otherwise, for example, julian 2451545 gives
            // (2451546 % 7) + 1 = 7.
            m_v.number = a.julian == 0 ? 0 : double((a.julian + 1) % 7 + 1); // Sunday = 1
            m_v.null = a.null;
            break;
        }
        case Fn::Ttod: {
            const Value& a = m_args[0]->eval();
            // Only the day number is copied. The millis of the time part are not written.
            m_v.julian = a.julian;
            m_v.null = a.null;
            break;
        }
        case Fn::Dtot: {
            const Value& a = m_args[0]->eval();
            m_v.julian = a.julian;
            // A date becomes a date-time at millis 0, that is, midnight.
            m_v.millis = 0;
            m_v.null = a.null;
            break;
        }
        case Fn::Ttoc: {
            const Value& a = m_args[0]->eval();
            QByteArray t = dateTimeText(a.julian, a.millis);
            // A second argument equal to 1 removes every colon from the time text.
            if (m_args.size() > 1 && m_args[1]->eval().number == 1)
                t.replace(":", "");
            setText(t);
            m_v.null = a.null;
            break;
        }
        case Fn::Upper:
        case Fn::Lower: {
            // Works byte by byte, so the output length always equals the input length. With a
            // codec each byte goes through its tables. Without one, only ASCII letters shift, by
            // 32.
            const Value& a = m_args[0]->eval();
            m_v.text.resize(a.text.size());
            for (std::size_t i = 0; i < a.text.size(); ++i) {
                const std::uint8_t c = std::uint8_t(a.text[i]);
                std::uint8_t r = c;
                if (m_codec)
                    r = m_fn == Fn::Upper ? m_codec->upper(c) : m_codec->lower(c);
                else if (m_fn == Fn::Upper && c >= 'a' && c <= 'z')
                    r = std::uint8_t(c - 32);
                else if (m_fn == Fn::Lower && c >= 'A' && c <= 'Z')
                    r = std::uint8_t(c + 32);
                m_v.text[i] = char(r);
            }
            m_v.null = a.null;
            break;
        }
        case Fn::Trim:
        case Fn::Ltrim:
        case Fn::Alltrim: {
            const Value& a = m_args[0]->eval();
            // Trailing spaces and NUL bytes are both stripped, but leading trimming strips spaces
            // only. ALLTRIM of "  ab \0" gives "ab".
            std::size_t b = 0, e = a.text.size();
            if (m_fn != Fn::Ltrim)
                while (e > b && (a.text[e - 1] == ' ' || a.text[e - 1] == '\0'))
                    --e;
            if (m_fn != Fn::Trim)
                while (b < e && a.text[b] == ' ')
                    ++b;
            m_v.text.assign(a.text, b, e - b);
            m_v.null = a.null;
            break;
        }
        case Fn::Substr: {
            const Value& a = m_args[0]->eval();
            const double start = m_args[1]->eval().number;
            // A start below 1 is treated as 1, and a fractional start is truncated.
            // SUBSTR("HELLO", 2, 3) takes from offset 1 with count 3 and gives "ELL".
            std::size_t from = start < 1 ? 0 : std::size_t(start) - 1;
            std::size_t count = a.text.size();
            if (m_args.size() > 2) {
                const double n = m_args[2]->eval().number;
                count = n <= 0 ? 0 : std::size_t(std::min<double>(n, double(kMaxText)));
            }
            // A start past the end gives an empty string instead of an out-of-range assign.
            if (from >= a.text.size())
                m_v.text.clear();
            else
                m_v.text.assign(a.text, from, std::min(count, a.text.size() - from));
            m_v.null = a.null;
            break;
        }
        case Fn::Left:
        case Fn::Right: {
            const Value& a = m_args[0]->eval();
            // n is capped at the text length, so the start offset RIGHT computes cannot underflow.
            // RIGHT("HELLO", 3) starts at offset 2 and gives "LLO".
            const std::size_t n =
                std::min<std::size_t>(std::size_t(clampLen(m_args[1]->eval().number)), a.text.size());
            if (m_fn == Fn::Left)
                m_v.text.assign(a.text, 0, n);
            else
                m_v.text.assign(a.text, a.text.size() - n, n);
            m_v.null = a.null;
            break;
        }
        case Fn::Padl:
        case Fn::Padr:
        case Fn::Padc: {
            const Value& a = m_args[0]->eval();
            const int n = clampLen(m_args[1]->eval().number);
            // The fill is the first byte of the third argument. It stays a space when that
            // argument is absent or empty.
            char fill = ' ';
            if (m_args.size() > 2) {
                const Value& f = m_args[2]->eval();
                if (!f.text.empty())
                    fill = f.text[0];
            }
            // A non-character first argument is converted with textOf, so PADL(5, 3) pads the text
            // "5".
            std::string s = a.type == ValueType::Character ? a.text : textOf(a);
            // Text already at or beyond the target width is cut on the right to exactly n bytes.
            // No fill is added.
            if (int(s.size()) >= n) {
                s.resize(std::size_t(n));
                m_v.text = s;
            } else {
                const std::size_t pad = std::size_t(n) - s.size();
                // PADC puts the odd extra byte on the right. PADC("AB", 7) has pad 5, before 2,
                // after 3, and gives "  AB   ".
                std::size_t before = m_fn == Fn::Padl ? pad : (m_fn == Fn::Padc ? pad / 2 : 0);
                m_v.text.assign(before, fill);
                m_v.text.append(s);
                m_v.text.append(pad - before, fill);
            }
            m_v.null = a.null;
            break;
        }
        case Fn::Space:
            // SPACE of zero, a negative number or NaN gives an empty string.
            m_v.text.assign(std::size_t(clampLen(m_args[0]->eval().number)), ' ');
            break;
        case Fn::Replicate: {
            const Value& a = m_args[0]->eval();
            // The count is lowered so the total stays within kMaxText. A 1000-byte text repeated
            // 100 times is cut to 65 copies, 65000 bytes. An empty text gives an empty result.
            int n = clampLen(m_args[1]->eval().number);
            if (!a.text.empty())
                n = std::min<int>(n, kMaxText / int(a.text.size()));
            m_v.text.clear();
            for (int i = 0; i < n; ++i)
                m_v.text.append(a.text);
            m_v.null = a.null;
            break;
        }
        case Fn::Len: {
            const Value& a = m_args[0]->eval();
            // Counts bytes, trailing spaces included.
            m_v.number = double(a.text.size());
            m_v.null = a.null;
            break;
        }
        case Fn::At: {
            const Value& a = m_args[0]->eval();
            const Value& b = m_args[1]->eval();
            // Gives the 1-based position of the first argument inside the second. Both an empty
            // search text and no match give 0, so AT("LL", "HELLO") gives 3.
            const std::size_t p = a.text.empty() ? std::string::npos : b.text.find(a.text);
            m_v.number = p == std::string::npos ? 0 : double(p + 1);
            m_v.null = a.null || b.null;
            break;
        }
        case Fn::Chr: {
            const double n = m_args[0]->eval().number;
            // The number is truncated and only its low 8 bits are kept, so 321 gives the byte 65.
            m_v.text.assign(1, char(std::uint8_t(int(n) & 0xFF)));
            break;
        }
        case Fn::Asc: {
            const Value& a = m_args[0]->eval();
            // Gives the first byte as an unsigned value, or 0 for empty text.
            m_v.number = a.text.empty() ? 0 : std::uint8_t(a.text[0]);
            break;
        }
        case Fn::Str:
        case Fn::Strzero: {
            const Value& a = m_args[0]->eval();
            // The length defaults to 10 and is clamped to 1..255. The decimals default to 0 and
            // are clamped to 0..15.
            const int len = m_args.size() > 1 ? std::clamp(int(m_args[1]->eval().number), 1, 255) : 10;
            const int dec = m_args.size() > 2 ? std::clamp(int(m_args[2]->eval().number), 0, 15) : 0;
            const auto s = formatNumber(a.number, len, dec);
            // When formatNumber returns no value, the result is len asterisks and the STRZERO
            // handling is skipped.
            QByteArray t = s ? *s : QByteArray(len, '*');
            if (m_fn == Fn::Strzero && s) {
                // Spaces become zeros and any minus is moved to the front. A formatted "   -42"
                // becomes "000-42", then "000042", then "-00042".
                const bool neg = t.contains('-');
                t.replace(' ', '0');
                if (neg) {
                    t.replace('-', '0');
                    t[0] = '-';
                }
            }
            setText(t);
            m_v.null = a.null;
            break;
        }
        case Fn::Val: {
            const Value& a = m_args[0]->eval();
            m_v.number = parseNumber(QByteArrayView(a.text.data(), qsizetype(a.text.size())));
            m_v.null = a.null;
            break;
        }
        case Fn::Abs:
            m_v.number = std::fabs(m_args[0]->eval().number);
            break;
        case Fn::Int:
            // Truncates toward zero, so -3.7 gives -3.
            m_v.number = std::trunc(m_args[0]->eval().number);
            break;
        case Fn::Round: {
            const double x = m_args[0]->eval().number;
            // A negative count rounds to the left of the point. ROUND(1234.5, -2) scales by 0.01
            // to 12.345, rounds to 12 and gives 1200. Halves round away from zero.
            const int d = std::clamp(int(m_args[1]->eval().number), -15, 15);
            const double s = std::pow(10.0, d);
            m_v.number = std::round(x * s) / s;
            break;
        }
        case Fn::Max:
        case Fn::Min: {
            const Value& a = m_args[0]->eval();
            const Value& b = m_args[1]->eval();
            bool takeA;
            // The comparison follows the first argument's type, which the binder requires to match
            // the second. On a tie MAX returns the first argument and MIN returns the second.
            switch (a.type) {
            case ValueType::Character:
                takeA = (compareStrings(a.text, b.text, true) >= 0) == (m_fn == Fn::Max);
                break;
            case ValueType::Numeric:
                takeA = (a.number >= b.number) == (m_fn == Fn::Max);
                break;
            case ValueType::Logical:
                takeA = (a.logical >= b.logical) == (m_fn == Fn::Max);
                break;
            default:
                takeA = (a.julian > b.julian || (a.julian == b.julian && a.millis >= b.millis)) ==
                        (m_fn == Fn::Max);
                break;
            }
            copyFrom(takeA ? a : b);
            break;
        }
        case Fn::Iif: {
            const Value& c = m_args[0]->eval();
            // Only the chosen branch is evaluated. A null condition selects the third argument.
            copyFrom(c.logical && !c.null ? m_args[1]->eval() : m_args[2]->eval());
            break;
        }
        case Fn::Empty:
            m_v.logical = isEmptyValue(m_args[0]->eval());
            break;
        case Fn::IsNull:
            m_v.logical = m_args[0]->eval().null;
            break;
        case Fn::Nvl: {
            const Value& a = m_args[0]->eval();
            // The second argument is evaluated only when the first is null. Because copyFrom also
            // copies the null flag, two nulls give null.
            copyFrom(a.null ? m_args[1]->eval() : a);
            break;
        }
        case Fn::Between: {
            const Value& x = m_args[0]->eval();
            // lo is copied, so it stays fixed while hi is evaluated.
            const Value lo = m_args[1]->eval();
            const Value& hi = m_args[2]->eval();
            // Both bounds are inclusive, and a null value is never in range.
            m_v.logical = !x.null && order(x, lo) >= 0 && order(x, hi) <= 0;
            break;
        }
        case Fn::Inlist: {
            // x is copied, so it stays fixed while the candidates are evaluated. The loop stops at
            // the first match, so later candidates are not evaluated.
            const Value x = m_args[0]->eval();
            m_v.logical = false;
            for (std::size_t i = 1; i < m_args.size() && !m_v.logical; ++i) {
                const Value& y = m_args[i]->eval();
                if (x.type == ValueType::Character)
                    m_v.logical = stringsEqual(x.text, y.text, m_engine && m_engine->exact());
                else
                    m_v.logical = order(x, y) == 0;
            }
            break;
        }
        case Fn::Deleted:
            // The record counts as deleted when its first byte is '*'. With no table or no current
            // record the result is false.
            m_v.logical = m_table && m_table->evalRecord() && m_table->evalRecord()[0] == '*';
            break;
        case Fn::Recno:
            // Gives 0 when the call was bound without a primary table.
            m_v.number = m_table ? double(m_table->evalRecno()) : 0;
            break;
        case Fn::Ascend:
        case Fn::Descend: {
            const Value& a = m_args[0]->eval();
            QByteArray b = ascendBytes(a);
            // A NUL text byte stays NUL while 'A' (65) becomes 191. The logical key "T" (84)
            // becomes 171.
            if (m_fn == Fn::Descend) {
                // Text as Clipper complements it (256 - b, so NUL stays NUL); other types
                // are fixed-width binary keys, reversed by full complement.
                for (char& c : b)
                    c = a.type == ValueType::Character ? char((256 - std::uint8_t(c)) & 0xFF)
                                                       : char(0xFF - std::uint8_t(c));
            }
            setText(b);
            m_v.null = a.null;
            break;
        }
        }
        // Returns a reference to this node's own result, valid until the node is evaluated again.
        return m_v;
    }

private:
    void setText(const QByteArray& b) { m_v.text.assign(b.constData(), std::size_t(b.size())); }

    // Copies every payload field and the null flag but not the type. The binder gives the node a
    // type that matches the value being copied, except that NVL also accepts a constant null first
    // argument of another type.
    void copyFrom(const Value& v)
    {
        m_v.null = v.null;
        m_v.logical = v.logical;
        m_v.number = v.number;
        m_v.julian = v.julian;
        m_v.millis = v.millis;
        m_v.text.assign(v.text);
    }

    // Converts a non-character value to text for padding. Numbers use their shortest form, dates
    // their DTOS text and logicals ".T." or ".F.".
    static std::string textOf(const Value& v)
    {
        switch (v.type) {
        case ValueType::Numeric:
            return shortestNumber(v.number).toStdString();
        case ValueType::Date:
            return dtosFromJulian(v.julian).toStdString();
        case ValueType::DateTime:
            return dateTimeText(v.julian, v.millis).toStdString();
        case ValueType::Logical:
            return v.logical ? ".T." : ".F.";
        default:
            return v.text;
        }
    }

    // Three-way comparison by the first argument's type. For logicals false sorts before true, and
    // date-times compare by day and then by millis.
    static int order(const Value& a, const Value& b)
    {
        switch (a.type) {
        case ValueType::Character:
            return compareStrings(a.text, b.text, false);
        case ValueType::Numeric:
            return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        case ValueType::Logical:
            return int(a.logical) - int(b.logical);
        default:
            if (a.julian != b.julian)
                return a.julian < b.julian ? -1 : 1;
            return a.millis < b.millis ? -1 : (a.millis > b.millis ? 1 : 0);
        }
    }

    // Fixed at bind time. It selects the branch that eval runs.
    Fn m_fn;
    // Read through isConstant, which callers use to decide whether the node can be folded.
    bool m_constant = false;
    std::vector<NodePtr> m_args;
    // The primary table that DELETED and RECNO read and that supplies the codec. It may be null.
    Table* m_table;
    // Supplies the date format, epoch and exact setting. It may be null, and each use then falls
    // back to a default.
    Engine* m_engine;
    const Codec* m_codec;
};

// Only the first error is recorded, so a later failure does not overwrite the earlier message. The
// position is reported 1-based. Returning nullptr lets callers write "return failCall(...)".
NodePtr failCall(BindContext& ctx, int code, const QString& msg, int position)
{
    if (ctx.error.code == 0) {
        ctx.error.code = code;
        ctx.error.message = QStringLiteral("%1 (position %2)").arg(msg).arg(position + 1);
    }
    return nullptr;
}

// Used to size results at bind time. A constant numeric argument is evaluated and clamped like a
// length, so 3.9 gives 3. Anything else gives the fallback.
int constInt(const NodePtr& n, int fallback)
{
    if (!n->isConstant() || n->type() != ValueType::Numeric)
        return fallback;
    return clampLen(n->eval().number);
}

} // namespace

// Finds the function by name, checks the argument count, checks the argument types, then works out
// the result type and a width estimate before building a Call. Any failure records an error in ctx
// and returns nullptr.
NodePtr bindCall(const Ast& ast, std::vector<NodePtr> args, BindContext& ctx)
{
    const FnSpec* spec = nullptr;
    for (const FnSpec& s : kFunctions)
        if (ast.name == s.name)
            spec = &s;
    const QString name = QString::fromLatin1(ast.name);
    if (!spec)
        return failCall(ctx, rc::ErrorFunction, QStringLiteral("unknown function %1()").arg(name),
                        ast.position);
    const int n = int(args.size());
    // Both bounds are inclusive, so SUBSTR accepts 2 or 3 arguments.
    if (n < spec->minArgs || n > spec->maxArgs)
        return failCall(ctx, rc::ErrorExpression,
                        QStringLiteral("%1() takes %2 to %3 arguments, not %4")
                            .arg(name)
                            .arg(spec->minArgs)
                            .arg(spec->maxArgs)
                            .arg(n),
                        ast.position);
    // t(i) and w(i) read the type and width of argument i. need(i, ...) tests that type against a
    // list, and wrong(i) reports argument i as the culprit.
    auto t = [&](int i) { return args[std::size_t(i)]->type(); };
    auto w = [&](int i) { return args[std::size_t(i)]->width(); };
    auto need = [&](int i, std::initializer_list<ValueType> types) {
        for (ValueType ok : types)
            if (t(i) == ok)
                return true;
        return false;
    };
    auto wrong = [&](int i) {
        return failCall(
            ctx, rc::ErrorExpressionType,
            QStringLiteral("argument %1 of %2() cannot be %3").arg(i + 1).arg(name).arg(typeName(t(i))),
            ast.position);
    };
    const auto C = ValueType::Character, N = ValueType::Numeric, D = ValueType::Date, L = ValueType::Logical,
               T = ValueType::DateTime;
    // Every function defaults to a Character result of width 0. Cases that return another type
    // override this, and width 0 is left where no size can be known.
    ValueType result = C;
    int width = 0;
    switch (spec->fn) {
    case Fn::Dtos:
        if (!need(0, {D, T}))
            return wrong(0);
        width = 8;
        break;
    case Fn::Dtoc:
        if (!need(0, {D, T}))
            return wrong(0);
        if (n > 1 && !need(1, {N}))
            return wrong(1);
        // The width is 8 for the DTOS form, otherwise the length of the engine's date format
        // string.
        width = n > 1 ? 8 : int(ctx.engine ? ctx.engine->dateFormat().size() : 8);
        break;
    case Fn::Ctod:
        if (!need(0, {C}))
            return wrong(0);
        result = D;
        break;
    case Fn::Date:
        result = D;
        break;
    case Fn::Year:
    case Fn::Month:
    case Fn::Day:
    case Fn::Dow:
        if (!need(0, {D, T}))
            return wrong(0);
        result = N;
        break;
    case Fn::Ttod:
        if (!need(0, {T, D}))
            return wrong(0);
        result = D;
        break;
    case Fn::Dtot:
        if (!need(0, {D, T}))
            return wrong(0);
        result = T;
        break;
    case Fn::Ttoc:
        if (!need(0, {T, D}))
            return wrong(0);
        if (n > 1 && !need(1, {N}))
            return wrong(1);
        width = 16;
        break;
    case Fn::Upper:
    case Fn::Lower:
    case Fn::Trim:
    case Fn::Ltrim:
    case Fn::Alltrim:
        if (!need(0, {C}))
            return wrong(0);
        width = w(0);
        break;
    case Fn::Substr:
        if (!need(0, {C}))
            return wrong(0);
        if (!need(1, {N}))
            return wrong(1);
        if (n > 2 && !need(2, {N}))
            return wrong(2);
        // A constant count is used as the width. Without a count, a field of width 10 with
        // SUBSTR(f, 4) gives 10 - 4 + 1 = 7. A non-constant start counts as 1 and a non-constant
        // count as the full width.
        width = n > 2 ? constInt(args[2], w(0)) : std::max(0, w(0) - constInt(args[1], 1) + 1);
        // When the source width is known, the result is never wider than it.
        if (w(0) > 0)
            width = std::min(width, w(0));
        break;
    case Fn::Left:
    case Fn::Right:
        if (!need(0, {C}))
            return wrong(0);
        if (!need(1, {N}))
            return wrong(1);
        width = constInt(args[1], w(0));
        if (w(0) > 0)
            width = std::min(width, w(0));
        break;
    case Fn::Padl:
    case Fn::Padr:
    case Fn::Padc:
        // The first argument is not type-checked because eval converts it with textOf. A
        // non-constant width argument gives width 0.
        if (!need(1, {N}))
            return wrong(1);
        if (n > 2 && !need(2, {C}))
            return wrong(2);
        width = constInt(args[1], 0);
        break;
    case Fn::Space:
        if (!need(0, {N}))
            return wrong(0);
        width = constInt(args[0], 0);
        break;
    case Fn::Replicate:
        if (!need(0, {C}))
            return wrong(0);
        if (!need(1, {N}))
            return wrong(1);
        // A non-constant count gives width 0. Otherwise the width is the source width times the
        // count, capped at kMaxText.
        width = std::min(kMaxText, w(0) * constInt(args[1], 0));
        break;
    case Fn::Len:
    case Fn::Asc:
    case Fn::Val:
        if (!need(0, {C}))
            return wrong(0);
        result = N;
        break;
    case Fn::At:
        if (!need(0, {C}))
            return wrong(0);
        if (!need(1, {C}))
            return wrong(1);
        result = N;
        break;
    case Fn::Chr:
        if (!need(0, {N}))
            return wrong(0);
        width = 1;
        break;
    case Fn::Str:
    case Fn::Strzero:
        // Every argument, length and decimals included, must be numeric.
        for (int i = 0; i < n; ++i)
            if (!need(i, {N}))
                return wrong(i);
        width = n > 1 ? std::clamp(constInt(args[1], 10), 1, 255) : 10;
        break;
    case Fn::Abs:
    case Fn::Int:
        if (!need(0, {N}))
            return wrong(0);
        result = N;
        break;
    case Fn::Round:
        if (!need(0, {N}))
            return wrong(0);
        if (!need(1, {N}))
            return wrong(1);
        result = N;
        break;
    case Fn::Max:
    case Fn::Min:
        // Both arguments must share a type. A mismatch is blamed on the second one.
        if (t(0) != t(1))
            return wrong(1);
        result = t(0);
        width = std::max(w(0), w(1));
        break;
    case Fn::Iif:
        if (!need(0, {L}))
            return wrong(0);
        if (t(1) != t(2))
            return wrong(2);
        result = t(1);
        width = std::max(w(1), w(2));
        break;
    case Fn::Empty:
    case Fn::IsNull:
    case Fn::Deleted:
        result = L;
        break;
    case Fn::Nvl:
        // A constant null first argument may differ in type because eval never returns it. It is
        // evaluated here, at bind time, to check that.
        if (t(0) != t(1) && !(args[0]->isConstant() && args[0]->eval().null))
            return wrong(1);
        result = t(1);
        width = std::max(w(0), w(1));
        break;
    case Fn::Between:
        if (t(0) != t(1))
            return wrong(1);
        if (t(0) != t(2))
            return wrong(2);
        result = L;
        break;
    case Fn::Inlist:
        // Every candidate must match the type of the tested value. The first one that does not is
        // reported.
        for (int i = 1; i < n; ++i)
            if (t(i) != t(0))
                return wrong(i);
        result = L;
        break;
    case Fn::Recno:
        result = N;
        break;
    case Fn::Ascend:
    case Fn::Descend:
        // Text keeps its width and logicals give 1. Every other type gives 8, matching the 8-byte
        // numeric keys and the 8-character DTOS text of a date.
        switch (t(0)) {
        case ValueType::Character:
            width = w(0);
            break;
        case ValueType::Logical:
            width = 1;
            break;
        default:
            width = 8;
            break;
        }
        break;
    }
    // The call is bound to ctx.primary and ctx.engine. Either may be null, in which case eval
    // falls back as described on the Call fields.
    return std::make_unique<Call>(spec->fn, result, width, std::move(args), ctx.primary, ctx.engine);
}

} // namespace expr
} // namespace xbase
