/*
 * Decides, record by record, whether a regulation passes a compiled filter, and reads its ID and
 * date. It also finds the records of one ID through an index tag. The constructor compiles the ID
 * and date expressions and keeps the tag only when it indexes plain ID with no condition. Check
 * usable() and call setFilter() before any read. scanPassing and anyPasses read records in place
 * and end the scan through a guard on every return, while readPassing moves the table. IdSet makes
 * ID membership cheap per record, and newestFirst orders dated records for output.
 */
#include "search/recordscan.h"

#include "xbase/expression.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <algorithm>

namespace search {

namespace {

std::unique_ptr<xbase::Expression> compile(xbase::Table& table, QByteArrayView text)
{
    int code = 0;
    QString message;
    auto e = xbase::Expression::compile(text, table, {}, &code, &message);
    // A failed compile records an engine error; the caller falls back and the error is not the
    // user's business.
    if (!e)
        table.engine().resetErrorCode(0);
    return e;
}

// Ends a read of records where they lie, whatever way the function leaves.
struct ScanGuard
{
    xbase::Table* table;
    // A null table skips endScan, so a guard over no table does nothing.
    ~ScanGuard()
    {
        if (table)
            table->endScan();
    }
};

} // namespace

// Sorting and removing duplicates is what makes ids() ascending with each ID once. The dense form
// is chosen when the span of IDs is at most 64 per ID plus 4096: IDs {10, 20, 5000} span 4991
// against 3*64+4096 = 4288, so they go to the hash set, while 1..100 span 100 and fit in two
// words.
void IdSet::index()
{
    std::sort(m_ids.begin(), m_ids.end());
    m_ids.erase(std::unique(m_ids.begin(), m_ids.end()), m_ids.end());
    if (m_ids.empty())
        return;
    m_min = m_ids.front();
    // Computed in 64 bits so that IDs near both ends of the int32 range cannot overflow the span.
    const std::int64_t range = std::int64_t(m_ids.back()) - m_min + 1;
    m_dense = range <= std::int64_t(m_ids.size()) * 64 + 4096;
    if (m_dense) {
        // One word per 64 IDs, rounded up: a span of 100 needs (100+63)/64 = 2 words.
        m_bits.assign(std::size_t((range + 63) / 64), 0);
        for (std::int32_t id : m_ids) {
            const std::int64_t i = std::int64_t(id) - m_min;
            m_bits[std::size_t(i >> 6)] |= std::uint64_t(1) << (i & 63);
        }
    } else {
        m_sparse.insert(m_ids.begin(), m_ids.end());
    }
}

RecordScan::RecordScan(common::TableHandle regulations) : m_table(regulations)
{
    if (!m_table)
        return;
    m_id = compile(*m_table, "ID");
    m_date = compile(*m_table, "TGL");
    // The tag is accepted only when its key is exactly ID (any case, trimmed) and it has no FOR
    // condition, so a seek on a number reaches every record of that ID.
    if (xbase::Tag* tag = m_table->tag(u"ID_TG");
        tag && tag->keyExpression().trimmed().toUpper() == "ID" && tag->forExpression().trimmed().isEmpty())
        m_idTag = tag;
}

RecordScan::~RecordScan() = default;

bool RecordScan::usable() const
{
    // Reads need ID to evaluate as a number and TGL as a date; anything else makes the scan
    // unusable.
    return m_table && m_id && m_date && m_id->type() == xbase::ValueType::Numeric &&
           m_date->type() == xbase::ValueType::Date;
}

bool RecordScan::setFilter(const QString& filter)
{
    // Cleared first, so blank text leaves no filter and every record passes.
    m_filter.reset();
    if (!m_table)
        return false;
    if (filter.trimmed().isEmpty())
        return true;
    m_filter = compile(*m_table, filter.toLatin1());
    // Text that compiles but is not a true/false expression is also refused.
    return m_filter && m_filter->type() == xbase::ValueType::Logical;
}

std::uint32_t RecordScan::recordCount() const
{
    return m_table ? m_table->recordCount() : 0;
}

std::int32_t RecordScan::number(xbase::Expression& e)
{
    const double n = e.evaluate().number;
    // Values outside int32 become 0, and in-range values truncate toward zero, so 12.9 gives 12.
    return (n > -2147483649.0 && n < 2147483648.0) ? std::int32_t(n) : 0;
}

bool RecordScan::readPassing(std::uint32_t record, std::int32_t& julian)
{
    // Loading the record makes it the one expressions read.
    if (m_table->go(record) != 0)
        return false;
    if (m_filter && !m_filter->isTrue())
        return false;
    julian = m_date->evaluate().julian;
    return true;
}

bool RecordScan::scanPassing(std::uint32_t record, const IdSet* ids, std::int32_t& julian)
{
    ScanGuard guard{m_table};
    if (m_table->scanRecord(record) != 0)
        return false;
    // The ID test runs before the filter, so records outside the set never evaluate the filter.
    if (ids && !ids->contains(number(*m_id)))
        return false;
    if (m_filter && !m_filter->isTrue())
        return false;
    julian = m_date->evaluate().julian;
    return true;
}

bool RecordScan::anyPasses()
{
    ScanGuard guard{m_table};
    const std::uint32_t n = recordCount();
    for (std::uint32_t r = 1; r <= n; ++r) {
        // A failed read ends the pass with false, even if later records might pass.
        if (m_table->scanRecord(r) != 0)
            return false;
        if (!m_filter || m_filter->isTrue())
            return true;
    }
    return false;
}

std::optional<std::vector<std::uint32_t>> RecordScan::recordsOfId(std::int32_t id)
{
    if (!m_idTag)
        return std::nullopt;
    std::vector<std::uint32_t> out;
    // A present tag with no matching key gives an empty list, which is distinct from nullopt for a
    // missing tag.
    if (m_idTag->seekNumber(double(id)) != 0)
        return out;
    const QByteArray key = m_idTag->currentKey();
    // Records are collected while the tag's key stays equal to the first match's key.
    do {
        out.push_back(m_idTag->recordNumber());
    } while (m_idTag->skip(1) == 0 && m_idTag->currentKey() == key);
    return out;
}

std::vector<std::int32_t> RecordScan::newestFirst(std::vector<Dated>& records)
{
    // For (record 5, day 100), (2, 100), (9, 200) the result is 9, 2, 5.
    std::sort(records.begin(), records.end(), [](const Dated& a, const Dated& b) {
        return a.julian != b.julian ? a.julian > b.julian : a.record < b.record;
    });
    std::vector<std::int32_t> out;
    out.reserve(records.size());
    for (const Dated& d : records)
        out.push_back(d.record);
    return out;
}

} // namespace search
