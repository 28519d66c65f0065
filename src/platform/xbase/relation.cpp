#include "xbase/relation.h"

#include "xbase/engine.h"
#include "xbase/expression.h"
#include "xbase/filestore.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>

namespace xbase {

Relation::Relation(Engine& engine, Table& master, Relation* parent)
    : m_engine(&engine), m_table(&master), m_parent(parent)
{}

Relation::~Relation() = default;

Relation* Relation::root()
{
    Relation* r = this;
    while (r->m_parent)
        r = r->m_parent;
    return r;
}

bool Relation::valid() const
{
    const Relation* r = this;
    while (r->m_parent)
        r = r->m_parent;
    return r->m_valid;
}

void Relation::collectTables(std::vector<Table*>& out) const
{
    out.push_back(m_table);
    for (const auto& s : m_slaves)
        s->collectTables(out);
}

bool Relation::uses(const Table* table) const
{
    if (m_table == table)
        return true;
    for (const auto& s : m_slaves)
        if (s->uses(table))
            return true;
    return false;
}

void Relation::tableClosed(const Table* table)
{
    if (uses(table)) {
        m_valid = false;
        m_query.reset();
        m_sort.reset();
        m_built = false;
        m_set.clear();
        m_passingKnown = false;
        m_passing.clear();
        std::function<void(Relation&)> drop = [&](Relation& r) {
            r.m_masterExpr.reset();
            r.m_slaveTag = nullptr;
            for (auto& s : r.m_slaves)
                drop(*s);
        };
        drop(*this);
    }
}

void Relation::invalidate()
{
    Relation* r = root();
    r->m_compiled = false;
    r->m_built = false;
    r->m_passingKnown = false;
}

Relation* Relation::createSlave(Table& slave, QByteArrayView masterExpression, Tag* slaveTag)
{
    if (!valid()) {
        m_engine->fail(rc::ErrorRelation, QStringLiteral("relation of a closed table"));
        return nullptr;
    }
    if (!slaveTag || &slaveTag->table() != &slave) {
        m_engine->fail(rc::ErrorRelation, QStringLiteral("slave tag must belong to %1").arg(slave.alias()));
        return nullptr;
    }
    if (slave.header().recordLength == 0 || &slave == m_table) {
        m_engine->fail(rc::ErrorRelation, QStringLiteral("a table cannot be its own slave"));
        return nullptr;
    }
    int code = 0;
    QString message;
    auto expr = Expression::compile(masterExpression, *m_table, {}, &code, &message);
    if (!expr) {
        m_engine->fail(code, message);
        return nullptr;
    }
    auto rel = std::make_unique<Relation>(*m_engine, slave, this);
    rel->m_masterText = QByteArray(masterExpression.data(), masterExpression.size());
    rel->m_masterExpr = std::move(expr);
    rel->m_slaveTag = slaveTag;
    Relation* raw = rel.get();
    m_slaves.push_back(std::move(rel));
    invalidate(); // the query and sort may name the new alias
    return raw;
}

int Relation::setQuery(QByteArrayView expression)
{
    Relation* r = root();
    r->m_queryText = QByteArray(expression.data(), expression.size()).trimmed();
    r->m_compiled = false;
    r->m_built = false;
    r->m_passingKnown = false;
    return r->compile();
}

int Relation::setSort(QByteArrayView expression)
{
    Relation* r = root();
    r->m_sortText = QByteArray(expression.data(), expression.size()).trimmed();
    r->m_compiled = false;
    r->m_built = false;
    return r->compile();
}

void Relation::setCandidates(std::vector<std::uint32_t> records)
{
    Relation* r = root();
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    r->m_candidates = std::move(records);
    r->m_limited = true;
    r->m_built = false;
    r->m_passingKnown = false;
}

void Relation::clearCandidates()
{
    Relation* r = root();
    r->m_candidates.clear();
    r->m_candidates.shrink_to_fit();
    r->m_limited = false;
    r->m_built = false;
    r->m_passingKnown = false;
}

bool Relation::setSkipBackwards(bool on)
{
    const bool previous = m_skipBackwards;
    m_skipBackwards = on;
    return previous;
}

int Relation::compile()
{
    if (!valid())
        return m_engine->fail(rc::ErrorRelation, QStringLiteral("relation of a closed table"));
    if (m_compiled)
        return m_compileError;
    m_query.reset();
    m_sort.reset();
    m_compiled = true;
    m_compileError = 0;
    std::vector<Table*> scope;
    collectTables(scope);
    scope.erase(scope.begin()); // the master is the primary table
    int code = 0;
    QString message;
    if (!m_queryText.isEmpty()) {
        m_query = Expression::compile(m_queryText, *m_table, scope, &code, &message);
        if (!m_query) {
            m_compileError = code;
            return m_engine->fail(code, message);
        }
        if (m_query->type() != ValueType::Logical) {
            m_query.reset();
            m_compileError = rc::ErrorExpressionType;
            return m_engine->fail(m_compileError, QStringLiteral("query \"%1\" is not a logical expression")
                                                      .arg(QString::fromLatin1(m_queryText)));
        }
    }
    if (!m_sortText.isEmpty()) {
        m_sort = SortKey::compile(m_sortText, *m_table, scope, &code, &message);
        if (!m_sort) {
            m_compileError = code;
            return m_engine->fail(code, message);
        }
    }
    return 0;
}

int Relation::positionSlave(Relation& s)
{
    if (!s.m_masterExpr || !s.m_slaveTag)
        return m_engine->fail(rc::ErrorRelation, QStringLiteral("relation of a closed table"));
    const Value& v = s.m_masterExpr->evaluate();
    Tag& tag = *s.m_slaveTag;
    int c = rc::Eof;
    switch (v.type) {
    case ValueType::Character:
        c = tag.seek(QByteArrayView(v.text.data(), qsizetype(v.text.size())));
        break;
    case ValueType::Numeric:
        c = tag.seekNumber(v.number);
        break;
    case ValueType::Date:
    case ValueType::DateTime:
        c = tag.seekDate(v.julian);
        break;
    case ValueType::Logical:
        c = tag.seek(v.logical ? QByteArrayView("T") : QByteArrayView("F"));
        break;
    }
    Table& slave = *s.m_table;
    if (c == 0) {
        c = slave.go(tag.recordNumber());
        if (c < 0)
            return c;
    } else if (c > 0) {
        slave.goEof();
    } else {
        return c;
    }
    for (auto& grand : s.m_slaves)
        if (int g = s.positionSlave(*grand); g < 0)
            return g;
    return 0;
}

int Relation::positionSlaves()
{
    for (auto& s : m_slaves)
        if (int c = positionSlave(*s); c < 0)
            return c;
    return 0;
}

bool Relation::stale() const
{
    if (!m_built)
        return true;
    for (const auto& [table, counter] : m_counters)
        if (table->changeCounter() != counter)
            return true;
    return false;
}

namespace {

// The first eight bytes of a key as a number that orders as the bytes do.
std::uint64_t keyPrefix(const std::uint8_t* key, std::size_t width)
{
    std::uint64_t v = 0;
    const std::size_t n = std::min<std::size_t>(width, 8);
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | key[i];
    return v << (8 * (8 - n));
}

// Puts `records` (ascending) in the order of their keys (`keys` holds one key of `width` bytes per
// record, in the same order), equal keys in record order. The comparisons mostly read a
// contiguous array of prefixes; only keys longer than eight bytes that share their first eight
// bytes compare the rest.
void sortByKeys(std::vector<std::uint32_t>& records, const std::uint8_t* keys, std::size_t width)
{
    struct Entry
    {
        std::uint64_t prefix;
        std::uint32_t index;
    };
    std::vector<Entry> entries(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        entries[i] = {keyPrefix(keys + i * width, width), std::uint32_t(i)};
    const std::size_t rest = width > 8 ? width - 8 : 0;
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (rest) {
            const int c = std::memcmp(keys + a.index * width + 8, keys + b.index * width + 8, rest);
            if (c != 0)
                return c < 0;
        }
        return a.index < b.index; // record order, since `records` is ascending
    });
    std::vector<std::uint32_t> sorted(records.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        sorted[i] = records[entries[i].index];
    records = std::move(sorted);
}

} // namespace

int Relation::build()
{
    if (int c = compile(); c < 0)
        return c;
    Table& t = *m_table;
    if (int c = t.flush(); c < 0)
        return c;
    std::vector<Table*> scope;
    collectTables(scope);
    for (Table* s : scope)
        if (int c = s->flush(); c < 0)
            return c;
    auto usesSlaves = [&](const std::vector<Table*>& used) {
        for (Table* u : used)
            if (u != m_table)
                return true;
        return false;
    };
    const bool needSlaves = !m_slaves.empty() && ((m_query && usesSlaves(m_query->tables())) ||
                                                  (m_sort && usesSlaves(m_sort->tables())));
    const std::uint32_t n = t.recordCount();
    // Only the sort changed since the last build (same query and candidates, no table changed):
    // the records the query kept then are the ones to order now.
    bool tablesUnchanged = m_passingKnown && !m_counters.empty();
    for (const auto& [table, counter] : m_counters)
        if (table->changeCounter() != counter)
            tablesUnchanged = false;
    const bool reusePassing = tablesUnchanged && m_query;
    // The records to look at: every record, or the candidates that lie inside the table.
    const std::uint32_t* firstCandidate = nullptr;
    std::size_t candidates = n;
    std::vector<std::uint32_t> passing;
    if (reusePassing) {
        passing = std::move(m_passing);
        firstCandidate = passing.data();
        candidates = passing.size();
    } else if (m_limited) {
        const auto from = std::lower_bound(m_candidates.begin(), m_candidates.end(), 1u);
        const auto to = std::upper_bound(from, m_candidates.end(), n);
        firstCandidate = m_candidates.data() + (from - m_candidates.begin());
        candidates = std::size_t(to - from);
    }
    const bool listed = reusePassing || m_limited;
    auto candidate = [&](std::size_t i) { return listed ? firstCandidate[i] : std::uint32_t(i + 1); };
    m_passingKnown = false;
    m_set.clear();
    m_set.reserve(candidates);
    const std::size_t width = m_sort ? std::size_t(m_sort->width()) : 0;
    // One key per listed record, written in place into a buffer left uninitialised (no zero fill
    // of keys that are about to be written), grown by doubling when the query keeps many.
    std::unique_ptr<std::uint8_t[]> keys;
    std::size_t keyCapacity = 0; // in keys
    if (m_sort) {
        keyCapacity = std::max<std::size_t>(16, m_query && !listed ? n / 4 + 16 : candidates);
        keys.reset(new std::uint8_t[keyCapacity * width]);
    }
    int result = 0;
    if (!m_query && !m_sort) {
        m_set.resize(candidates);
        for (std::size_t i = 0; i < candidates; ++i)
            m_set[i] = candidate(i);
    } else {
        // The walk that follows reads these records again, in another order.
        if (t.dbfStore() && !listed)
            t.dbfStore()->prefault();
        for (std::size_t i = 0; i < candidates; ++i) {
            const std::uint32_t r = candidate(i);
            if (int c = t.scanRecord(r); c < 0) {
                result = c;
                break;
            }
            if (needSlaves)
                if (int c = positionSlaves(); c < 0) {
                    result = c;
                    break;
                }
            if (m_query && !reusePassing && !m_query->isTrue())
                continue;
            if (m_sort) {
                if (m_set.size() == keyCapacity) {
                    std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[2 * keyCapacity * width]);
                    std::memcpy(grown.get(), keys.get(), keyCapacity * width);
                    keys = std::move(grown);
                    keyCapacity *= 2;
                }
                m_sort->build(keys.get() + m_set.size() * width);
            }
            m_set.push_back(r);
        }
        t.endScan();
    }
    if (result < 0) {
        m_set.clear();
        m_built = false;
        return result;
    }
    m_passing = m_set; // ascending: the order records were looked at in
    m_passingKnown = true;
    if (m_sort && m_set.size() > 1)
        sortByKeys(m_set, keys.get(), width);
    m_counters.clear();
    for (Table* s : scope)
        m_counters.emplace_back(s, s->changeCounter());
    m_built = true;
    return 0;
}

void Relation::goEofWithSlaves()
{
    m_table->goEof();
    for (auto& s : m_slaves)
        s->goEofWithSlaves();
}

int Relation::standOutside(std::int64_t position, int code)
{
    m_pos = position;
    goEofWithSlaves();
    return code;
}

int Relation::go(std::int64_t index)
{
    m_pos = index;
    Table& t = *m_table;
    if (int c = t.go(m_set[std::size_t(index)]); c < 0)
        return c;
    return positionSlaves();
}

int Relation::goEnd(bool first)
{
    Relation* r = root();
    if (r != this)
        return r->goEnd(first);
    if (!valid())
        return m_engine->fail(rc::ErrorRelation, QStringLiteral("relation of a closed table"));
    if (stale())
        if (int c = build(); c < 0)
            return c;
    if (m_set.empty())
        return standOutside(0, rc::Eof);
    return go(first ? 0 : std::int64_t(m_set.size()) - 1);
}

int Relation::top()
{
    return goEnd(true);
}

int Relation::bottom()
{
    return goEnd(false);
}

int Relation::skip(std::int64_t n)
{
    Relation* r = root();
    if (r != this)
        return r->skip(n);
    if (!valid())
        return m_engine->fail(rc::ErrorRelation, QStringLiteral("relation of a closed table"));
    if (!m_built) {
        // A walk that starts without top(): from before the first record.
        if (int c = build(); c < 0)
            return c;
        m_pos = -1;
    }
    const std::int64_t size = std::int64_t(m_set.size());
    const std::int64_t target = m_pos + n;
    if (target >= size)
        return standOutside(size, rc::Eof);
    if (target < 0) {
        if (size == 0)
            return standOutside(0, rc::Bof);
        if (int c = go(0); c < 0)
            return c;
        return rc::Bof;
    }
    return go(target);
}

std::int64_t Relation::count()
{
    Relation* r = root();
    if (r != this)
        return r->count();
    if (!valid())
        return m_engine->fail(rc::ErrorRelation, QStringLiteral("relation of a closed table"));
    if (stale()) {
        const bool hadPosition = m_built && m_pos >= 0 && m_pos < std::int64_t(m_set.size());
        const std::uint32_t current = hadPosition ? m_set[std::size_t(m_pos)] : 0;
        if (int c = build(); c < 0)
            return c;
        m_pos = -1;
        if (current) {
            auto it = std::find(m_set.begin(), m_set.end(), current);
            if (it != m_set.end())
                m_pos = it - m_set.begin();
        }
    }
    return std::int64_t(m_set.size());
}

int Relation::doAll()
{
    if (!valid())
        return m_engine->fail(rc::ErrorRelation, QStringLiteral("relation of a closed table"));
    return positionSlaves();
}

const std::vector<std::uint32_t>& Relation::records()
{
    Relation* r = root();
    if (r->valid() && r->stale())
        r->build();
    return r->m_set;
}

} // namespace xbase
