/*
 * Reads and writes one field of a table's current record buffer. Field keeps only the table and
 * the field index and looks up the descriptor on every call. Reads decode the raw bytes by the
 * descriptor's type code into a Value, and the text, numeric, date and logical getters are derived
 * from that. Most writes first pass canWrite, which needs a current or appending record and calls
 * prepareChange. They then write bytes in place, clear the null bit and call markChanged. Memo
 * writes are handed to the table as pending memos instead. Errors go through the table's fail with
 * the field name prefixed.
 */
#include "xbase/field.h"

#include "xbase/byteorder_p.h"
#include "xbase/engine.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <cmath>
#include <cstring>

namespace xbase {

// No descriptor is cached; every accessor goes through desc(), so each call sees the table's
// descriptor at that moment.
Field::Field(Table& table, int index) : m_table(&table), m_index(index) {}

const FieldDesc& Field::desc() const
{
    return m_table->desc(m_index);
}

QString Field::name() const
{
    // Names are bytes in the table's code page, like its values.
    return m_table->codec().decode(desc().name);
}

const QByteArray& Field::nameBytes() const
{
    return desc().name;
}

char Field::type() const
{
    return desc().type;
}

int Field::width() const
{
    return desc().width;
}

int Field::decimals() const
{
    return desc().decimals;
}

bool Field::nullable() const
{
    return desc().nullBit >= 0;
}

bool Field::isMemo() const
{
    return desc().isMemo();
}

std::uint8_t* Field::buffer() const
{
    // This points into the table's record buffer at the field's offset; reads and writes act on
    // whatever record is loaded.
    return m_table->recordBuffer() + desc().offset;
}

// This returns whatever code the table's fail gives back, with the message prefixed by "field
// NAME:".
int Field::fail(int code, const QString& text) const
{
    return m_table->fail(code, QStringLiteral("field %1: %2").arg(name(), text));
}

// --- reading ---------------------------------------------------------------------------------

QByteArray Field::raw() const
{
    const FieldDesc& d = desc();
    // Exactly width bytes are returned, with no trimming or decoding.
    return QByteArray(reinterpret_cast<const char*>(buffer()), d.width);
}

QByteArray Field::text() const
{
    const FieldDesc& d = desc();
    const std::uint8_t* p = buffer();
    switch (d.type) {
    case 'I':
        return QByteArray::number(sle32(p));
    case 'B':
    case 'Y':
        return shortestNumber(toDouble());
    case 'T':
        return dateTimeText();
    case 'V':
    case 'Q':
        return QByteArray::fromStdString(value().text);
    default:
        if (d.isMemo())
            return memo();
        return raw();
    }
}

QString Field::string() const
{
    const FieldDesc& d = desc();
    const QByteArray t = text();
    // Fields with flag bit 0x04, and the G, P, W and Q types, are widened as Latin-1 so each byte
    // maps to one character. All others are decoded with the table's code page.
    if ((d.flags & 0x04) || d.type == 'G' || d.type == 'P' || d.type == 'W' || d.type == 'Q')
        return QString::fromLatin1(t);
    return m_table->codec().decode(t);
}

Value Field::value() const
{
    const FieldDesc& d = desc();
    const std::uint8_t* p = buffer();
    const std::uint8_t* rec = m_table->recordBuffer();
    Value v;
    // The null state is read from the table's null flags regardless of type, and the stored bytes
    // are still decoded below it.
    v.null = m_table->fieldNull(d, rec);
    switch (d.type) {
    case 'N':
    case 'F':
        v.type = ValueType::Numeric;
        v.number = parseNumber(QByteArrayView(reinterpret_cast<const char*>(p), d.width));
        break;
    case 'I':
        v.type = ValueType::Numeric;
        v.number = sle32(p);
        break;
    case 'B': {
        v.type = ValueType::Numeric;
        double x;
        std::memcpy(&x, p, 8);
        // A stored NaN or infinity reads as 0.
        v.number = std::isfinite(x) ? x : 0;
        break;
    }
    case 'Y': {
        v.type = ValueType::Numeric;
        std::int64_t x;
        std::memcpy(&x, p, 8);
        // Currency is an integer scaled by 10000: a stored 125000 reads as 12.5.
        v.number = double(x) / 10000.0;
        break;
    }
    case 'D': {
        v.type = ValueType::Date;
        const auto jd = julianFromDtos(QByteArrayView(reinterpret_cast<const char*>(p), 8));
        // Blank or invalid date text reads as Julian day 0.
        v.julian = jd ? *jd : 0;
        break;
    }
    case 'T': {
        v.type = ValueType::DateTime;
        const std::int32_t jd = sle32(p);
        const std::int32_t ms = sle32(p + 4);
        // A Julian day outside 1..5373483 becomes 0. Milliseconds outside a day, or paired with
        // day 0, become 0.
        v.julian = jd > 0 && jd < 5373484 ? jd : 0;
        v.millis = v.julian && ms >= 0 && ms < 86400000 ? ms : 0;
        break;
    }
    case 'L':
        v.type = ValueType::Logical;
        // Only T, t, Y and y are true; a space or any other byte reads as false.
        v.logical = *p == 'T' || *p == 't' || *p == 'Y' || *p == 'y';
        break;
    case 'V':
    case 'Q': {
        v.type = ValueType::Character;
        int len = d.width;
        const DbfHeader& h = m_table->header();
        // When the field's var bit is set in the null flags field, the last byte of the field
        // holds the length, capped at width-1. For example, width 10 with a last byte of 3 gives 3
        // bytes. Otherwise the whole width is used.
        if (d.varBit >= 0 && h.nullFlagsField >= 0) {
            const FieldDesc& nf = h.fields[std::size_t(h.nullFlagsField)];
            if (rec[nf.offset + d.varBit / 8] & (1 << (d.varBit % 8)))
                len = std::min<int>(p[d.width - 1], d.width - 1);
        }
        v.text.assign(reinterpret_cast<const char*>(p), std::size_t(len));
        break;
    }
    default:
        v.type = ValueType::Character;
        if (d.isMemo())
            v.text = memo().toStdString();
        else
            v.text.assign(reinterpret_cast<const char*>(p), std::size_t(d.width));
        break;
    }
    return v;
}

std::int64_t Field::toLong() const
{
    const double d = toDouble();
    // The negated test also sends NaN to 0, together with anything beyond about ±9.2e18.
    if (!(d > -9.2e18 && d < 9.2e18))
        return 0;
    return std::int64_t(d);
}

int Field::toInt() const
{
    const std::int64_t v = toLong();
    // Values that do not fit 32 bits give 0 rather than being truncated.
    if (v > INT32_MAX || v < INT32_MIN)
        return 0;
    return int(v);
}

double Field::toDouble() const
{
    const FieldDesc& d = desc();
    const Value v = value();
    switch (v.type) {
    case ValueType::Numeric:
        return v.number;
    case ValueType::Date: {
        if (v.julian == 0)
            return 0;
        int y, m, dd;
        ymdFromJulian(v.julian, y, m, dd);
        // A date becomes its CCYYMMDD number, so 2024-01-31 gives 20240131; Julian day 0 gives 0.
        return double(y) * 10000 + m * 100 + dd;
    }
    case ValueType::Logical:
        return v.logical ? 1 : 0;
    case ValueType::DateTime:
        // Only the day is returned; the milliseconds are dropped.
        return v.julian;
    case ValueType::Character:
        if (d.isMemo())
            return 0;
        return parseNumber(QByteArrayView(v.text.data(), qsizetype(v.text.size())));
    }
    return 0;
}

std::int32_t Field::julian() const
{
    const Value v = value();
    return v.type == ValueType::Date || v.type == ValueType::DateTime ? v.julian : 0;
}

bool Field::toBool() const
{
    const Value v = value();
    return v.type == ValueType::Logical && v.logical;
}

QByteArray Field::dateTimeText() const
{
    const Value v = value();
    if (v.type == ValueType::DateTime)
        return xbase::dateTimeText(v.julian, v.millis);
    if (v.type == ValueType::Date)
        return xbase::dateTimeText(v.julian, 0);
    // Non-date fields give 16 spaces.
    return QByteArray(16, ' ');
}

bool Field::isNull() const
{
    return m_table->fieldNull(desc(), m_table->recordBuffer());
}

bool Field::isBlank() const
{
    const FieldDesc& d = desc();
    const std::uint8_t* p = buffer();
    switch (d.type) {
    case 'I':
    case 'B':
    case 'T':
    case 'Y':
        // Binary types count as blank only when every byte is zero, which is what assignBlank
        // writes for them.
        for (int i = 0; i < d.width; ++i)
            if (p[i] != 0)
                return false;
        return true;
    default:
        // A 4-byte memo field is blank when its stored integer is 0 and the memo read back is
        // empty.
        if (d.isMemo() && d.width == 4)
            return sle32(p) == 0 && !memo().size();
        if (d.isMemo())
            return memo().isEmpty();
        // Text-like fields are blank when every byte is a space or NUL.
        for (int i = 0; i < d.width; ++i)
            if (p[i] != ' ' && p[i] != 0)
                return false;
        return true;
    }
}

QByteArray Field::memo() const
{
    return memo(nullptr);
}

QByteArray Field::memo(bool* ok) const
{
    // ok starts as true, so a non-memo field returns an empty array with ok true. Only memoFor can
    // report a failure.
    if (ok)
        *ok = true;
    if (!desc().isMemo())
        return {};
    return m_table->memoFor(m_index, m_table->recordBuffer(), ok);
}

QString Field::memoText() const
{
    const FieldDesc& d = desc();
    const QByteArray bytes = memo();
    if ((d.flags & 0x04) || d.type != 'M')
        return QString::fromLatin1(bytes);
    return m_table->codec().decode(bytes);
}

// --- writing ---------------------------------------------------------------------------------

namespace {

bool canWrite(Table& t)
{
    // Outside appending, a write needs a record number within 1..recordCount() and no EOF.
    // prepareChange then runs before any byte is touched.
    if (!t.appending() && (t.recordNumber() < 1 || t.recordNumber() > t.recordCount() || t.eof()))
        return false;
    t.prepareChange();
    return true;
}

void setNullBit(Table& t, const FieldDesc& d, bool on)
{
    const DbfHeader& h = t.header();
    // This does nothing for non-nullable fields or tables without a null flags field. Bit n sits
    // in byte n/8, bit n%8, so nullBit 10 is byte 1, bit 2.
    if (d.nullBit < 0 || h.nullFlagsField < 0)
        return;
    const FieldDesc& nf = h.fields[std::size_t(h.nullFlagsField)];
    std::uint8_t& b = t.recordBuffer()[nf.offset + d.nullBit / 8];
    if (on)
        b = std::uint8_t(b | (1 << (d.nullBit % 8)));
    else
        b = std::uint8_t(b & ~(1 << (d.nullBit % 8)));
}

} // namespace

int Field::assign(QByteArrayView bytes)
{
    const FieldDesc& d = desc();
    switch (d.type) {
    case 'C':
    case 'V':
    case 'Q': {
        if (!canWrite(*m_table))
            return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
        std::uint8_t* p = buffer();
        // Text is cut to the width or padded with spaces: width 5 turns "abcdefg" into "abcde" and
        // "ab" into "ab   ".
        const int n = std::min<int>(int(bytes.size()), d.width);
        std::memcpy(p, bytes.data(), std::size_t(n));
        std::memset(p + n, ' ', std::size_t(d.width - n));
        // Clearing the var bit makes value() read the full width again instead of a stored length.
        if (d.varBit >= 0) {
            const FieldDesc& nf = m_table->header().fields[std::size_t(m_table->header().nullFlagsField)];
            m_table->recordBuffer()[nf.offset + d.varBit / 8] &= std::uint8_t(~(1 << (d.varBit % 8)));
        }
        setNullBit(*m_table, d, false);
        m_table->markChanged();
        return 0;
    }
    case 'N':
    case 'F':
    case 'I':
    case 'B':
    case 'Y': {
        bool blank = false;
        // Blank text is stored as the type's blank form; anything else goes through assignDouble,
        // which dispatches by type.
        const double v = parseNumber(bytes, &blank);
        if (blank)
            return assignBlank();
        return assignDouble(v);
    }
    case 'D':
        return assignDateText(bytes);
    case 'T':
        return assignDateTime(bytes);
    case 'L': {
        // Only the first character of the trimmed text decides T/t/Y/y against F/f/N/n; a leading
        // "." is checked afterwards.
        QByteArrayView t = bytes.trimmed();
        if (t.isEmpty())
            return assignBlank();
        const char c = t[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
            return assignLogical(true);
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
            return assignLogical(false);
        if (t == ".T." || t == ".t.")
            return assignLogical(true);
        return fail(rc::ErrorParameter,
                    QStringLiteral("'%1' is not a logical value").arg(QString::fromLatin1(t)));
    }
    default:
        if (d.isMemo())
            return assignMemo(bytes);
        return fail(rc::ErrorFieldType, QStringLiteral("cannot assign text to type %1").arg(QChar(d.type)));
    }
}

// This copies exactly width bytes unchanged. It is refused for memo and variable-length fields or
// a size mismatch, and those checks run before canWrite.
int Field::assignStored(QByteArrayView stored)
{
    const FieldDesc& d = desc();
    if (d.isMemo() || d.varBit >= 0 || stored.size() != d.width)
        return fail(rc::ErrorFieldType, QStringLiteral("stored bytes do not fit field %1").arg(name()));
    if (!canWrite(*m_table))
        return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
    std::memcpy(buffer(), stored.data(), std::size_t(d.width));
    setNullBit(*m_table, d, false);
    m_table->markChanged();
    return 0;
}

int Field::assign(QStringView text)
{
    const FieldDesc& d = desc();
    if (d.isMemo())
        return assignMemo(text);
    // Memo text is routed before encoding; other text is encoded with Latin-1 for flag 0x04 or the
    // code page otherwise, then assigned as bytes.
    const QByteArray bytes = (d.flags & 0x04) ? text.toLatin1() : m_table->codec().encode(text);
    return assign(QByteArrayView(bytes));
}

int Field::assignLong(std::int64_t value)
{
    const FieldDesc& d = desc();
    if (d.type == 'I') {
        // The range is checked before canWrite, so a value that does not fit never reaches
        // prepareChange.
        if (value > INT32_MAX || value < INT32_MIN)
            return fail(rc::ErrorFieldWidth, QStringLiteral("%1 does not fit an integer field").arg(value));
        if (!canWrite(*m_table))
            return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
        put32(buffer(), std::uint32_t(std::int32_t(value)));
        setNullBit(*m_table, d, false);
        m_table->markChanged();
        return 0;
    }
    if (d.type == 'Y') {
        if (!canWrite(*m_table))
            return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
        // 922337203685477 × 10000 is still below the largest int64, so the scaling below cannot
        // overflow.
        if (value > 922337203685477LL || value < -922337203685477LL)
            return fail(rc::ErrorFieldWidth, QStringLiteral("%1 does not fit a currency field").arg(value));
        const std::int64_t scaled = value * 10000;
        std::memcpy(buffer(), &scaled, 8);
        setNullBit(*m_table, d, false);
        m_table->markChanged();
        return 0;
    }
    if (d.type == 'D')
        return assignDate(std::int32_t(value));
    return assignDouble(double(value));
}

int Field::assignDouble(double value)
{
    const FieldDesc& d = desc();
    if (!std::isfinite(value))
        return fail(rc::ErrorParameter, QStringLiteral("not a finite number"));
    switch (d.type) {
    case 'N':
    case 'F':
    case 'C': {
        // C fields get no decimals. formatNumber gives nullopt when the value does not fit the
        // width, and that is checked before canWrite.
        const auto text = formatNumber(value, d.width, d.type == 'C' ? 0 : d.decimals);
        if (!text)
            return fail(rc::ErrorFieldWidth, QStringLiteral("%1 does not fit width %2")
                                                 .arg(QString::fromLatin1(shortestNumber(value)))
                                                 .arg(d.width));
        if (!canWrite(*m_table))
            return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
        std::memcpy(buffer(), text->constData(), std::size_t(d.width));
        setNullBit(*m_table, d, false);
        m_table->markChanged();
        return 0;
    }
    case 'I':
        // The value is rounded with llround, half away from zero, so 2.5 stores 3; assignLong then
        // range-checks it.
        return assignLong(std::llround(value));
    case 'B': {
        if (!canWrite(*m_table))
            return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
        std::memcpy(buffer(), &value, 8);
        setNullBit(*m_table, d, false);
        m_table->markChanged();
        return 0;
    }
    case 'Y': {
        if (!(value > -922337203685477.0 && value < 922337203685477.0))
            return fail(rc::ErrorFieldWidth, QStringLiteral("value does not fit a currency field"));
        if (!canWrite(*m_table))
            return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
        // This rounds to 1/10000: 12.34567 gives 123456.7, which rounds to 123457.
        const std::int64_t scaled = std::llround(value * 10000.0);
        std::memcpy(buffer(), &scaled, 8);
        setNullBit(*m_table, d, false);
        m_table->markChanged();
        return 0;
    }
    case 'L':
        // Any nonzero value stores .T.
        return assignLogical(value != 0);
    default:
        return fail(rc::ErrorFieldType,
                    QStringLiteral("cannot assign a number to type %1").arg(QChar(d.type)));
    }
}

int Field::assignDate(std::int32_t julian)
{
    const FieldDesc& d = desc();
    if (julian < 0)
        return fail(rc::ErrorParameter, QStringLiteral("invalid date"));
    // Date-time fields take the day with time 0, and C fields receive the DTOS text through
    // assign.
    if (d.type == 'T')
        return assignDateTime(julian, 0);
    if (d.type != 'D' && d.type != 'C')
        return fail(rc::ErrorFieldType, QStringLiteral("cannot assign a date to type %1").arg(QChar(d.type)));
    if (!canWrite(*m_table))
        return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
    const QByteArray text = dtosFromJulian(julian);
    if (d.type == 'C')
        return assign(QByteArrayView(text));
    std::memcpy(buffer(), text.constData(), 8);
    setNullBit(*m_table, d, false);
    m_table->markChanged();
    return 0;
}

int Field::assignDateText(QByteArrayView ccyymmdd)
{
    // Input that is empty or only whitespace is replaced by eight spaces before parsing.
    const auto jd = julianFromDtos(ccyymmdd.trimmed().size() == 0 ? QByteArrayView("        ") : ccyymmdd);
    if (!jd)
        return fail(rc::ErrorParameter,
                    QStringLiteral("'%1' is not a CCYYMMDD date").arg(QString::fromLatin1(ccyymmdd)));
    return assignDate(*jd);
}

int Field::assignLogical(bool value)
{
    const FieldDesc& d = desc();
    if (d.type != 'L')
        return fail(rc::ErrorFieldType,
                    QStringLiteral("cannot assign a logical to type %1").arg(QChar(d.type)));
    if (!canWrite(*m_table))
        return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
    *buffer() = value ? 'T' : 'F';
    setNullBit(*m_table, d, false);
    m_table->markChanged();
    return 0;
}

int Field::assignDateTime(std::int32_t julian, std::int32_t millis)
{
    const FieldDesc& d = desc();
    // Milliseconds must lie in [0, 86400000), the number in one day.
    if (julian < 0 || millis < 0 || millis >= 86400000)
        return fail(rc::ErrorParameter, QStringLiteral("invalid date-time"));
    // A date field keeps only the day, and a C field gets the date-time text.
    if (d.type == 'D')
        return assignDate(julian);
    if (d.type == 'C')
        return assign(QByteArrayView(xbase::dateTimeText(julian, millis)));
    if (d.type != 'T')
        return fail(rc::ErrorFieldType,
                    QStringLiteral("cannot assign a date-time to type %1").arg(QChar(d.type)));
    if (!canWrite(*m_table))
        return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
    std::uint8_t* p = buffer();
    put32(p, std::uint32_t(julian));
    // Day 0 always stores 0 milliseconds, matching value(), which zeroes them for day 0.
    put32(p + 4, std::uint32_t(julian == 0 ? 0 : millis));
    setNullBit(*m_table, d, false);
    m_table->markChanged();
    return 0;
}

int Field::assignDateTime(QByteArrayView text)
{
    const auto dt = parseDateTimeText(text);
    if (!dt)
        return fail(
            rc::ErrorParameter,
            QStringLiteral("'%1' is not a yyyymmddhh:mm:ss date-time").arg(QString::fromLatin1(text)));
    return assignDateTime(dt->first, dt->second);
}

int Field::assignMemo(QByteArrayView bytes)
{
    const FieldDesc& d = desc();
    // A non-memo field falls back to the byte assignment for its type.
    if (!d.isMemo())
        return assign(bytes);
    if (!canWrite(*m_table))
        return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
    setNullBit(*m_table, d, false);
    // The bytes are not written into the record; the table keeps them as a pending memo, and its
    // return code is passed back.
    return m_table->setPendingMemo(m_index, QByteArray(bytes.data(), bytes.size()));
}

int Field::assignMemo(QStringView text)
{
    const FieldDesc& d = desc();
    // M fields use the code page unless flag 0x04 is set; other memo types use Latin-1.
    const QByteArray bytes =
        ((d.flags & 0x04) || d.type != 'M') ? text.toLatin1() : m_table->codec().encode(text);
    return assignMemo(QByteArrayView(bytes));
}

int Field::assignNull()
{
    const FieldDesc& d = desc();
    if (d.nullBit < 0)
        return fail(rc::ErrorFieldType, QStringLiteral("field cannot hold .NULL."));
    if (!canWrite(*m_table))
        return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
    // assignBlank clears the null bit, so the bit must be set after it.
    const int c = assignBlank();
    if (c < 0)
        return c;
    setNullBit(*m_table, d, true);
    return 0;
}

int Field::assignBlank()
{
    const FieldDesc& d = desc();
    if (!canWrite(*m_table))
        return fail(rc::ErrorNoRecord, QStringLiteral("no current record"));
    // A memo blank is a pending empty memo, and setPendingMemo's result is not checked here.
    if (d.isMemo()) {
        m_table->setPendingMemo(m_index, QByteArray());
        setNullBit(*m_table, d, false);
        return 0;
    }
    std::uint8_t* p = buffer();
    switch (d.type) {
    case 'I':
    case 'B':
    case 'T':
    case 'Y':
        // Binary types are zeroed and the others filled with spaces, the forms isBlank treats as
        // blank.
        std::memset(p, 0, std::size_t(d.width));
        break;
    default:
        std::memset(p, ' ', std::size_t(d.width));
        break;
    }
    setNullBit(*m_table, d, false);
    m_table->markChanged();
    return 0;
}

} // namespace xbase
