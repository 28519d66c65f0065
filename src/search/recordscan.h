#pragma once
// Fast reads of DFRULE for the search: whether a record passes the search filter, a record's ID
// and date, and the record of an ID through the tag ID_TG, all without moving the table or its
// relation (the records are read where they lie, as the relation's own query pass reads them).
//
// The filter is compiled once with the table engine's expression compiler, so a record passes
// here exactly when it passes the same text as the relation's query.
#include "common/state.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace xbase {
class Expression;
class Table;
class Tag;
} // namespace xbase

namespace search {

// A set of regulation IDs, asked once per record of a scan: a bit per ID over their range when
// they lie close together (the usual case), a hash set otherwise.
class IdSet
{
public:
    template <class Range> explicit IdSet(const Range& ids) : m_ids(ids.begin(), ids.end()) { index(); }
    bool contains(std::int32_t id) const
    {
        if (!m_dense)
            return m_sparse.count(id) != 0;
        const std::int64_t i = std::int64_t(id) - m_min;
        return i >= 0 && i < std::int64_t(m_bits.size()) * 64 && (m_bits[std::size_t(i >> 6)] >> (i & 63)) & 1u;
    }
    std::size_t size() const { return m_ids.size(); }
    const std::vector<std::int32_t>& ids() const { return m_ids; } // ascending, each once

private:
    void index();
    std::vector<std::int32_t> m_ids;
    bool m_dense = false;
    std::int32_t m_min = 0;
    std::vector<std::uint64_t> m_bits;
    std::unordered_set<std::int32_t> m_sparse;
};

class RecordScan
{
public:
    explicit RecordScan(common::TableHandle regulations);
    ~RecordScan();
    RecordScan(const RecordScan&) = delete;
    RecordScan& operator=(const RecordScan&) = delete;

    // Compiles the filter (empty: every record). False when the text is not an expression over
    // DFRULE's own fields; the caller then walks the relation instead.
    bool setFilter(const QString& filter);
    // True when the table has the fields (ID, TGL) that every read needs.
    bool usable() const;

    std::uint32_t recordCount() const;
    // Whether the record passes the filter, and its date (a Julian day, 0 when empty). The first
    // form reads one record (moving the table there), the second reads records in ascending order
    // as a pass over the whole table does, with read-ahead.
    bool readPassing(std::uint32_t record, std::int32_t& julian);
    bool scanPassing(std::uint32_t record, const IdSet* ids, std::int32_t& julian);
    // Whether any record passes the filter (stops at the first that does).
    bool anyPasses();
    // The records holding this ID (ID_TG); nothing when the tag is missing.
    std::optional<std::vector<std::uint32_t>> recordsOfId(std::int32_t id);
    bool hasIdTag() const { return m_idTag != nullptr; }

    // Newest first: date descending, equal dates in record order.
    struct Dated
    {
        std::int32_t record;
        std::int32_t julian;
    };
    static std::vector<std::int32_t> newestFirst(std::vector<Dated>& records);

private:
    std::int32_t number(xbase::Expression& e);

    xbase::Table* m_table;
    xbase::Tag* m_idTag = nullptr;
    std::unique_ptr<xbase::Expression> m_filter;
    std::unique_ptr<xbase::Expression> m_id;
    std::unique_ptr<xbase::Expression> m_date;
};

} // namespace search
