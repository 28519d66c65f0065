/*
 * Gives access to one tag of a table's compound index, found by its slot `m_index` in the index's
 * tag list, and keeps a cursor over that tag that is separate from the table's own position.
 * `compile()` binds the key and FOR expressions to the table; `buildKey()` and the seek-key
 * builders then turn values into stored key bytes, checked against the tag's width. The cursor
 * state is `m_pos`, `m_posKey`, `m_posRecno`, `m_between` and a generation stamp. The seek,
 * top/bottom, skip and `positionAt()` methods move that cursor through `CdxIndex` bound, step and
 * entry calls. Descending tags are walked by reversing direction over the stored ascending order.
 */
#include "xbase/tag.h"

#include "xbase/cdx_p.h"
#include "xbase/expression.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace xbase {

Tag::Tag(Table& table, int index) : m_table(&table), m_index(index), m_pos(std::make_unique<CdxPosition>())
{
    // Cached so `boundName()` still gives the name the tag had when bound; `setIndex()` refreshes
    // it.
    m_name = header().name;
}

void Tag::setIndex(int index)
{
    m_index = index;
    m_name = header().name;
    *m_pos = {}; // positions in the old file mean nothing now
    m_posRecno = 0;
    m_between = false;
}

Tag::~Tag() = default;

CdxTagHeader& Tag::header() const
{
    // Resolved through the table's index on every call, so it assumes the index exists and
    // `m_index` is a valid slot.
    return m_table->index()->tags()[std::size_t(m_index)];
}

QString Tag::name() const
{
    return QString::fromLatin1(header().name);
}

QByteArray Tag::keyExpression() const
{
    return header().keyExpression;
}

QByteArray Tag::forExpression() const
{
    return header().forExpression;
}

bool Tag::descending() const
{
    return header().descending;
}

bool Tag::unique() const
{
    // The options byte as tested here: 0x01 unique, 0x02 nullable, 0x04 candidate.
    return header().options & 0x01;
}

bool Tag::candidate() const
{
    return header().options & 0x04;
}

bool Tag::nullable() const
{
    return header().options & 0x02;
}

int Tag::keyLength() const
{
    return header().keyLen;
}

ValueType Tag::keyType() const
{
    return m_keyType;
}

bool Tag::writable() const
{
    // Both conditions come from `compile()`; until it succeeds the tag has no key expression and
    // is read-only.
    return m_key && m_problem.isEmpty();
}

QString Tag::problem() const
{
    return m_problem;
}

std::uint8_t Tag::trailByte() const
{
    return header().trail;
}

// Each call starts from scratch, so a failed recompile leaves no stale expressions behind.
// `m_expressionProblem` is taken before the collation check, so an unsupported collation blocks
// writes without counting as an expression fault.
bool Tag::compile()
{
    CdxTagHeader& h = header();
    m_problem.clear();
    m_key.reset();
    m_for.reset();
    int code = 0;
    QString message;
    m_expressionProblem.clear();
    m_key = Expression::compile(h.keyExpression, *m_table, {}, &code, &message);
    if (!m_key) {
        m_problem = QStringLiteral("key expression: %1").arg(message);
        m_expressionProblem = m_problem;
        // Without a type the trailing byte is a guess: binary keys are 4 or 8 bytes long.
        h.trail = (h.keyLen == 4 || h.keyLen == 8) && !h.keyExpression.isEmpty() ? h.trail : 0x20;
        return false;
    }
    m_keyType = m_key->type();
    // Character keys are padded with spaces, so their trailing byte is 0x20; every other type pads
    // with zero.
    h.trail = m_keyType == ValueType::Character ? 0x20 : 0x00;
    // A nullable tag spends its first byte on a null marker, so the key body is one byte shorter;
    // for example keyLen 9 nullable leaves base 8, which a numeric key accepts.
    const int base = h.keyLen - (nullable() ? 1 : 0);
    bool widthOk = true;
    switch (m_keyType) {
    case ValueType::Character:
        // A reported width of 0 is accepted without comparison.
        widthOk = m_key->width() == 0 || m_key->width() == base;
        break;
    case ValueType::Numeric:
        widthOk = base == 8 || base == 4;
        break;
    case ValueType::Logical:
        widthOk = base == 1;
        break;
    default:
        // Dates, date-times and any other type must occupy exactly 8 bytes.
        widthOk = base == 8;
        break;
    }
    if (!widthOk)
        m_problem =
            QStringLiteral("key expression gives %1 bytes, the tag stores %2").arg(m_key->width()).arg(base);
    if (!h.forExpression.isEmpty()) {
        m_for = Expression::compile(h.forExpression, *m_table, {}, &code, &message);
        if (!m_for)
            m_problem = QStringLiteral("FOR expression: %1").arg(message);
        else if (m_for->type() != ValueType::Logical)
            m_problem = QStringLiteral("FOR expression is not logical");
    }
    m_expressionProblem = m_problem;
    if (!h.collation.isEmpty())
        m_problem =
            QStringLiteral("collation %1 is not supported for writing").arg(QString::fromLatin1(h.collation));
    return m_problem.isEmpty();
}

bool Tag::buildKey(QByteArray& key)
{
    if (!m_key)
        return false;
    // Returns false both when no key is compiled and when the FOR expression excludes the current
    // record, so callers cannot tell these apart from the result.
    if (m_for && !m_for->isTrue())
        return false;
    const CdxTagHeader& h = header();
    const Value& v = m_key->evaluate();
    const bool nul = nullable();
    const int base = h.keyLen - (nul ? 1 : 0);
    key.resize(h.keyLen);
    auto* out = reinterpret_cast<std::uint8_t*>(key.data());
    // A null value is stored as all zero bytes whether or not the tag is nullable; non-null values
    // in a nullable tag get the 0x80 marker first.
    if (nul) {
        if (v.null) {
            std::memset(out, 0, std::size_t(h.keyLen));
            return true;
        }
        *out++ = 0x80;
    } else if (v.null) {
        std::memset(out, 0, std::size_t(h.keyLen));
        return true;
    }
    switch (v.type) {
    case ValueType::Character: {
        // Text is cut to base or padded with spaces; for example "ABC" with base 10 becomes "ABC"
        // followed by 7 spaces.
        const int n = std::min<int>(int(v.text.size()), base);
        std::memcpy(out, v.text.data(), std::size_t(n));
        std::memset(out + n, ' ', std::size_t(base - n));
        break;
    }
    case ValueType::Numeric:
        if (base == 4) {
            // Four-byte numeric keys hold the rounded value clamped to the int32 range: 2.5
            // becomes 3, and 3e9 becomes INT32_MAX.
            const double r = std::round(v.number);
            integerKey(r > 2147483647.0 ? INT32_MAX : (r < -2147483648.0 ? INT32_MIN : std::int32_t(r)), out);
        } else {
            numberKey(v.number, out);
        }
        break;
    case ValueType::Date:
        numberKey(double(v.julian), out);
        break;
    case ValueType::DateTime:
        // Adds the time as a fraction of a day, so 43200000 ms adds 0.5; an empty date (julian 0)
        // stays 0.0 whatever the time.
        numberKey(v.julian == 0 ? 0.0 : double(v.julian) + v.millis / 86400000.0, out);
        break;
    case ValueType::Logical:
        *out = v.logical ? 'T' : 'F';
        break;
    }
    return true;
}

// Builds the stored form of a numeric seek value and returns the full key length, so a numeric
// seek must match whole keys. Widths other than 4 or 8 and above get zero bytes, and bytes past
// the eighth are zeroed.
int Tag::numberSeekKey(double n, std::uint8_t* out) const
{
    const CdxTagHeader& h = header();
    const bool nul = nullable();
    const int base = h.keyLen - (nul ? 1 : 0);
    std::uint8_t* k = out;
    if (nul)
        *k++ = 0x80;
    if (base == 4)
        integerKey(std::int32_t(std::llround(std::clamp(n, -2147483648.0, 2147483647.0))), k);
    else if (base >= 8)
        numberKey(n, k);
    else
        std::memset(k, 0, std::size_t(base));
    if (base > 8)
        std::memset(k + 8, 0, std::size_t(base - 8));
    return h.keyLen;
}

int Tag::seekKey(QByteArrayView text, std::uint8_t* out) const
{
    const CdxTagHeader& h = header();
    const bool nul = nullable();
    const int base = h.keyLen - (nul ? 1 : 0);
    std::uint8_t* k = out;
    if (nul)
        *k++ = 0x80;
    switch (m_keyType) {
    case ValueType::Character: {
        const int n = int(std::min<qsizetype>(text.size(), base));
        std::memcpy(k, text.data(), std::size_t(n));
        std::memset(k + n, ' ', std::size_t(base - n));
        // Only the significant bytes count: "AB" into a nullable tag with base 10 returns 3
        // (marker plus two bytes), so `seekBytes()` compares just that prefix.
        return n + (nul ? 1 : 0); // a shorter key is a partial key
    }
    case ValueType::Numeric:
        return numberSeekKey(parseNumber(text), out);
    case ValueType::Date:
    case ValueType::DateTime: {
        const QByteArrayView t = text.trimmed();
        // Accepts trimmed 8-character DTOS text, otherwise the first 8 raw bytes; text that does
        // not parse seeks 0.0, the empty-date key.
        const auto jd = julianFromDtos(t.size() == 8 ? t : text.first(std::min<qsizetype>(8, text.size())));
        return numberSeekKey(jd ? double(*jd) : 0.0, out);
    }
    case ValueType::Logical: {
        const QByteArrayView t = text.trimmed();
        std::memset(k, 0, std::size_t(base));
        if (base > 0)
            *k = !t.isEmpty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y') ? 'T' : 'F';
        return h.keyLen;
    }
    }
    return h.keyLen;
}

void Tag::setPosition(const CdxPosition& pos, const std::uint8_t* key, std::uint32_t recno)
{
    *m_pos = pos;
    const int len = header().keyLen;
    if (m_posKey.size() != len)
        m_posKey.resize(len);
    // The cursor keeps its own copy of the keyLen key bytes beside the position and record number.
    std::memcpy(m_posKey.data(), key, std::size_t(len));
    m_posRecno = recno;
}

int Tag::report(int code)
{
    CdxIndex* idx = m_table->index();
    // Prefixes the index's last error with the tag name and hands both to the table's failure
    // handling.
    return m_table->fail(code, QStringLiteral("tag %1: %2").arg(name(), idx ? idx->lastError() : QString()));
}

// Clears the cursor before searching, so a failed or unmatched seek leaves no earlier position
// behind. Ascending tags use lowerBound, the first stored key not less than `k`. Descending tags
// take upperBound and step back, giving the last stored key not greater than `k`. For example,
// with stored keys A, B, B, C, seeking B in a descending tag lands on the second B.
int Tag::seekBytes(const std::uint8_t* k, int len)
{
    CdxIndex& idx = *m_table->index();
    const CdxTagHeader& h = header();
    CdxPosition pos;
    *m_pos = {};
    m_between = false;
    m_posRecno = 0;
    m_posGeneration = idx.generation();
    if (!descending()) {
        if (!idx.lowerBound(h, k, len, pos))
            return report(rc::ErrorIndex);
    } else {
        // Tag order runs backwards: the first match in that order is the last one stored.
        if (!idx.upperBound(h, k, len, pos))
            return report(rc::ErrorIndex);
        if (pos.valid()) {
            if (!idx.step(h, pos, -1) && !idx.lastError().isEmpty())
                return report(rc::ErrorIndex);
        } else if (!idx.last(h, pos)) {
            return report(rc::ErrorIndex);
        }
    }
    if (!pos.valid())
        return rc::Eof;
    const std::uint8_t* ek;
    std::uint32_t er;
    if (!idx.entry(h, pos, ek, er))
        return report(rc::ErrorIndex);
    setPosition(pos, ek, er);
    // Comparing only `len` bytes makes a partial key match; otherwise the cursor rests on the next
    // key in tag order.
    return std::memcmp(ek, k, std::size_t(len)) == 0 ? rc::Success : rc::After;
}

int Tag::seek(QByteArrayView key)
{
    if (!m_table->index())
        return rc::ErrorIndex;
    // The tag's key length must fit this buffer, because `seekKey()` writes that many bytes.
    std::uint8_t buf[512];
    const int len = seekKey(key, buf);
    return seekBytes(buf, len);
}

int Tag::seekNumber(double n)
{
    if (!m_table->index())
        return rc::ErrorIndex;
    // Character tags hold numbers as text, so the number is sought by its shortest text form as a
    // possibly partial key.
    if (m_keyType == ValueType::Character)
        return seek(QByteArrayView(shortestNumber(n)));
    std::uint8_t buf[512];
    const int len = numberSeekKey(n, buf);
    return seekBytes(buf, len);
}

int Tag::seekDate(std::int32_t julian)
{
    if (!m_table->index())
        return rc::ErrorIndex;
    if (m_keyType == ValueType::Character)
        return seek(QByteArrayView(dtosFromJulian(julian)));
    std::uint8_t buf[512];
    const int len = numberSeekKey(double(julian), buf);
    return seekBytes(buf, len);
}

int Tag::top()
{
    // The top of a descending tag is the last stored entry.
    return goToEnd(!descending());
}

int Tag::bottom()
{
    return goToEnd(descending());
}

int Tag::goToEnd(bool firstInFile)
{
    CdxIndex& idx = *m_table->index();
    const CdxTagHeader& h = header();
    CdxPosition pos;
    m_between = false;
    m_posRecno = 0;
    m_posGeneration = idx.generation();
    if (!(firstInFile ? idx.first(h, pos) : idx.last(h, pos)))
        return report(rc::ErrorIndex);
    *m_pos = pos;
    if (!pos.valid())
        return rc::Eof;
    const std::uint8_t* ek;
    std::uint32_t er;
    if (!idx.entry(h, pos, ek, er))
        return report(rc::ErrorIndex);
    setPosition(pos, ek, er);
    return 0;
}

// Looks for the exact (key, recno) entry. When it is missing, the cursor stands between entries on
// the first later one, marked by `m_between`. Within the run of equal keys the first entry with a
// higher record number is chosen, or else the first greater key; for a run 5, 9, 7 sought for 8,
// the cursor lands on 9.
int Tag::positionAt(const QByteArray& key, std::uint32_t recno)
{
    CdxIndex& idx = *m_table->index();
    const CdxTagHeader& h = header();
    const auto* k = reinterpret_cast<const std::uint8_t*>(key.constData());
    CdxPosition pos;
    m_posGeneration = idx.generation();
    if (!idx.lowerBound(h, k, h.keyLen, pos))
        return report(rc::ErrorIndex);
    // Within a run of equal keys look for the record itself; other writers do not always
    // keep such runs in record order.
    CdxPosition firstGreater;
    bool haveGreater = false;
    CdxPosition p = pos;
    // Caps the walk so a cyclic leaf chain cannot loop forever; 100 records allow 1224 steps.
    const std::int64_t limit = std::int64_t(m_table->recordCount()) * 2 + 1024;
    for (std::int64_t guard = 0; p.valid(); ++guard) {
        if (guard > limit) {
            m_table->fail(rc::ErrorIndex, QStringLiteral("tag %1: leaf chain loops").arg(name()));
            return rc::ErrorIndex;
        }
        const std::uint8_t* ek;
        std::uint32_t er;
        if (!idx.entry(h, p, ek, er))
            return report(rc::ErrorIndex);
        if (std::memcmp(ek, k, std::size_t(h.keyLen)) != 0) {
            if (!haveGreater) {
                firstGreater = p;
                haveGreater = true;
            }
            break;
        }
        if (er == recno) {
            *m_pos = p;
            m_posKey = key;
            m_posRecno = recno;
            m_between = false;
            return 0;
        }
        if (er > recno && !haveGreater) {
            firstGreater = p;
            haveGreater = true;
        }
        if (!idx.step(h, p, +1)) {
            if (!idx.lastError().isEmpty())
                return report(rc::ErrorIndex);
            break;
        }
    }
    *m_pos = haveGreater ? firstGreater : CdxPosition{};
    // With no later entry the position is invalid, which reads as past the end.
    m_between = true;
    m_posRecno = 0;
    if (m_pos->valid()) {
        const std::uint8_t* ek;
        if (!idx.entry(h, *m_pos, ek, m_posRecno))
            return report(rc::ErrorIndex);
        m_posKey = QByteArray(reinterpret_cast<const char*>(ek), h.keyLen);
    }
    return 0;
}

bool Tag::cursorOn(std::uint32_t recno) const
{
    // True only when the cursor sits exactly on `recno` and the index has not changed since it was
    // placed.
    return m_pos->valid() && !m_between && m_posRecno == recno && m_table->index() &&
           m_posGeneration == m_table->index()->generation();
}

int Tag::skip(std::int64_t n)
{
    CdxIndex& idx = *m_table->index();
    const CdxTagHeader& h = header();
    // A between-position is kept as it is, because it has no exact entry to re-find.
    if (m_pos->valid() && m_posGeneration != idx.generation() && !m_between) {
        // The tree changed under the cursor: find its entry again.
        if (int c = positionAt(m_posKey, m_posRecno); c < 0)
            return c;
    }
    // A descending tag walks the stored order backwards: skip(1) becomes one step back.
    std::int64_t d = descending() ? -n : n; // steps in stored (ascending) order
    const bool forward = n > 0;
    if (!m_pos->valid()) {
        if (n > 0)
            return rc::Eof;
        if (n == 0)
            return rc::Eof;
        // From the end: the last entry in tag order counts as the first step back.
        if (int c = bottom(); c != 0)
            return c == rc::Eof ? rc::Bof : c;
        // Landing on bottom() counts as one step, so skip(-1) from past the end of an ascending
        // tag ends on its last entry.
        d += descending() ? -1 : 1;
        m_between = false;
    } else if (m_between) {
        // The cursor stands on the first stored entry after a record that is not in the tag.
        if (d > 0)
            d -= 1;
        m_between = false;
    }
    CdxPosition pos = *m_pos;
    const int dir = d >= 0 ? 1 : -1;
    for (std::int64_t i = 0; i < (d >= 0 ? d : -d); ++i) {
        CdxPosition next = pos;
        if (!idx.step(h, next, dir)) {
            if (!idx.lastError().isEmpty())
                return report(rc::ErrorIndex);
            // Direction is judged by `n`, the tag order. Running off the end empties the cursor,
            // while running off the start leaves it on the first entry in tag order.
            if (forward) {
                *m_pos = {};
                m_posRecno = 0;
                return rc::Eof;
            }
            *m_pos = pos; // stays on the first record in tag order
            const std::uint8_t* ek;
            if (!idx.entry(h, pos, ek, m_posRecno))
                return report(rc::ErrorIndex);
            m_posKey = QByteArray(reinterpret_cast<const char*>(ek), h.keyLen);
            return rc::Bof;
        }
        pos = next;
    }
    const std::uint8_t* ek;
    std::uint32_t er;
    if (!idx.entry(h, pos, ek, er))
        return report(rc::ErrorIndex);
    setPosition(pos, ek, er);
    // Restamped so the next skip or `cursorOn()` sees the cursor as current.
    m_posGeneration = idx.generation();
    return 0;
}

std::uint32_t Tag::recordNumber() const
{
    return m_pos->valid() ? m_posRecno : 0;
}

QByteArray Tag::currentKey() const
{
    return m_pos->valid() ? m_posKey : QByteArray();
}

std::int64_t Tag::keyCount()
{
    if (!m_table->index())
        return -1;
    // A negative count from the index is reported and passed through; a missing index gives -1
    // without a report.
    const std::int64_t n = m_table->index()->count(header());
    if (n < 0)
        report(rc::ErrorIndex);
    return n;
}

bool Tag::records(std::vector<std::uint32_t>& out)
{
    out.clear();
    std::vector<CdxEntry> entries;
    if (!m_table->index() || !m_table->index()->entries(header(), entries)) {
        report(rc::ErrorIndex);
        return false;
    }
    out.reserve(entries.size());
    for (const CdxEntry& e : entries)
        out.push_back(e.recno);
    // Entries come in stored order, so descending tags are reversed to give tag order.
    if (descending())
        std::reverse(out.begin(), out.end());
    return true;
}

} // namespace xbase
