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
#include <string_view>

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
    Table& slave = *s.m_table;
    // While a selection is built every master record asks again for the few join values there
    // are: each value is sought once and its slave record remembered for the rest of the build.
    std::string* cacheKey = nullptr;
    if (s.m_seekCacheOn) {
        s.m_seekKey.assign(1, char(v.type));
        switch (v.type) {
        case ValueType::Character:
            s.m_seekKey.append(v.text.data(), v.text.size());
            break;
        case ValueType::Numeric:
            s.m_seekKey.append(reinterpret_cast<const char*>(&v.number), sizeof v.number);
            break;
        case ValueType::Date:
        case ValueType::DateTime:
            s.m_seekKey.append(reinterpret_cast<const char*>(&v.julian), sizeof v.julian);
            break;
        case ValueType::Logical:
            s.m_seekKey.push_back(v.logical ? 'T' : 'F');
            break;
        }
        const auto hit = s.m_seekCache.find(s.m_seekKey);
        if (hit != s.m_seekCache.end()) {
            if (hit->second) {
                if (int g = slave.go(hit->second); g < 0)
                    return g;
            } else {
                slave.goEof();
            }
            for (auto& grand : s.m_slaves)
                if (int g = s.positionSlave(*grand); g < 0)
                    return g;
            return 0;
        }
        cacheKey = &s.m_seekKey;
    }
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
    if (c == 0) {
        const std::uint32_t record = tag.recordNumber();
        c = slave.go(record);
        if (c < 0)
            return c;
        if (cacheKey)
            s.m_seekCache.emplace(*cacheKey, record);
    } else if (c > 0) {
        slave.goEof();
        if (cacheKey)
            s.m_seekCache.emplace(*cacheKey, 0u);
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

void Relation::useSeekCache(bool on)
{
    for (auto& slave : m_slaves) {
        slave->m_seekCacheOn = on;
        slave->m_seekCache.clear();
        slave->useSeekCache(on);
    }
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

// Keys wider than eight bytes, each kept once: a sort by a joined description or a status gives
// a few dozen distinct keys over tens of thousands of records, and comparing those long equal
// keys again and again is most of such a sort. Records then carry the number of their key.
class KeyDictionary
{
public:
    explicit KeyDictionary(std::size_t width) : m_width(width), m_slots(1024, 0) {}

    std::size_t size() const { return m_count; }
    const std::uint8_t* key(std::uint32_t id) const { return m_keys.data() + std::size_t(id) * m_width; }

    // The number of `key` (width bytes), given to it when it is new.
    std::uint32_t intern(const std::uint8_t* key)
    {
        const std::uint64_t h =
            std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(key), m_width));
        std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = std::size_t(h) & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = m_slots[i];
            if (slot == 0)
                break;
            if (m_hashes[slot - 1] == h && std::memcmp(this->key(slot - 1), key, m_width) == 0)
                return slot - 1;
        }
        const std::uint32_t id = std::uint32_t(m_count++);
        m_keys.insert(m_keys.end(), key, key + m_width);
        m_hashes.push_back(h);
        if (m_count * 2 > m_slots.size())
            rehash(m_slots.size() * 2);
        else
            place(id);
        return id;
    }

    // Every record's key in the order of the keys, equal keys in the order given (a counting
    // sort by rank, stable).
    void sort(std::vector<std::uint32_t>& records, const std::vector<std::uint32_t>& ids) const
    {
        std::vector<std::uint32_t> byKey(m_count);
        std::iota(byKey.begin(), byKey.end(), 0u);
        std::sort(byKey.begin(), byKey.end(), [this](std::uint32_t a, std::uint32_t b) {
            return std::memcmp(key(a), key(b), m_width) < 0;
        });
        std::vector<std::uint32_t> start(m_count + 1, 0); // first place of each rank
        std::vector<std::uint32_t> rank(m_count);
        for (std::size_t r = 0; r < byKey.size(); ++r)
            rank[byKey[r]] = std::uint32_t(r);
        for (std::uint32_t id : ids)
            ++start[rank[id] + 1];
        for (std::size_t r = 1; r <= m_count; ++r)
            start[r] += start[r - 1];
        std::vector<std::uint32_t> sorted(records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            sorted[start[rank[ids[i]]]++] = records[i];
        records = std::move(sorted);
    }

private:
    void place(std::uint32_t id)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = std::size_t(m_hashes[id]) & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = id + 1;
    }
    void rehash(std::size_t slotCount)
    {
        m_slots.assign(slotCount, 0);
        for (std::uint32_t id = 0; id < m_count; ++id)
            place(id);
    }

    std::size_t m_width;
    std::size_t m_count = 0;
    std::vector<std::uint8_t> m_keys;
    std::vector<std::uint64_t> m_hashes;
    std::vector<std::uint32_t> m_slots; // id + 1, 0 = empty
};

// A dictionary is kept while its keys repeat: past this many distinct keys, if more than one
// record in four brings a new one, the keys are written out in full instead.
constexpr std::size_t kDictionaryLimit = 1024;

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
    // of keys that are about to be written), grown by doubling when the query keeps many. Wide
    // keys go to a dictionary first and are written out only when they turn out to be many.
    std::unique_ptr<std::uint8_t[]> keys;
    std::size_t keyCapacity = 0; // in keys
    std::unique_ptr<KeyDictionary> dictionary;
    std::vector<std::uint32_t> keyIds; // per selected record, while the dictionary is kept
    std::unique_ptr<std::uint8_t[]> scratch;
    auto reserveKeys = [&](std::size_t capacity) {
        keyCapacity = std::max<std::size_t>(16, capacity);
        keys.reset(new std::uint8_t[keyCapacity * width]);
    };
    if (m_sort && width > 8) {
        dictionary = std::make_unique<KeyDictionary>(width);
        scratch.reset(new std::uint8_t[width]);
        keyIds.reserve(candidates);
    } else if (m_sort) {
        reserveKeys(m_query && !listed ? n / 4 + 16 : candidates);
    }
    auto leaveDictionary = [&] {
        reserveKeys(std::max<std::size_t>(2 * keyIds.size(), m_query && !listed ? n / 4 + 16 : candidates));
        for (std::size_t i = 0; i < keyIds.size(); ++i)
            std::memcpy(keys.get() + i * width, dictionary->key(keyIds[i]), width);
        dictionary.reset();
        keyIds = {};
    };
    if (needSlaves)
        useSeekCache(true);
    int result = 0;
    if (!m_query && !m_sort) {
        m_set.resize(candidates);
        for (std::size_t i = 0; i < candidates; ++i)
            m_set[i] = candidate(i);
    } else {
        // The walk that follows reads these records again, in another order.
        if (t.dbfStore() && !listed)
            t.dbfStore()->prefault();
        // A list of a few records far apart (a search's hits) reads just those; a list that holds
        // most of the table reads on ahead as a whole scan does.
        const bool sequential = !listed || candidates * 8 >= n;
        for (std::size_t i = 0; i < candidates; ++i) {
            const std::uint32_t r = candidate(i);
            if (int c = t.scanRecord(r, sequential); c < 0) {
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
            if (dictionary) {
                m_sort->build(scratch.get());
                keyIds.push_back(dictionary->intern(scratch.get()));
                if (dictionary->size() > kDictionaryLimit && dictionary->size() * 4 > keyIds.size())
                    leaveDictionary();
            } else if (m_sort) {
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
    if (needSlaves)
        useSeekCache(false);
    if (result < 0) {
        m_set.clear();
        m_built = false;
        return result;
    }
    m_passing = m_set; // ascending: the order records were looked at in
    m_passingKnown = true;
    if (dictionary && m_set.size() > 1)
        dictionary->sort(m_set, keyIds);
    else if (m_sort && m_set.size() > 1)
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
