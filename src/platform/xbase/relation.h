#pragma once
// A relation: a master table, slave tables joined to it through a slave tag on a master
// expression, a query that selects master records and a sort that orders them.
//
// The selected records are computed once per query/sort change (or when a table changed
// since) by one pass over the master table (or over a given list of candidate records) and one in-memory sort of fixed-width keys;
// top/bottom/skip then walk that list. Without a sort the walk is in record-number order,
// ties of a sort in record-number order. Codes: 0 while a record is current, 3 after the
// last, 4 before the first, negative on error.
#include "xbase/value.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace xbase {

class Engine;
class Table;
class Tag;
class Expression;
class SortKey;

class Relation
{
public:
    Relation(Engine& engine, Table& master, Relation* parent = nullptr);
    ~Relation();
    Relation(const Relation&) = delete;
    Relation& operator=(const Relation&) = delete;

    Table& table() const { return *m_table; }
    Relation* parent() const { return m_parent; }
    // False once a table of the relation was closed; every call then fails.
    bool valid() const;

    // Joins `slave`: for each record of this relation's table, `masterExpression` is
    // evaluated and sought in `slaveTag` (a tag of `slave`); an unmatched slave stands on a
    // blank record at its end of file. Returns the slave's relation (owned by this one),
    // nullptr on error.
    Relation* createSlave(Table& slave, QByteArrayView masterExpression, Tag* slaveTag);
    const std::vector<std::unique_ptr<Relation>>& slaves() const { return m_slaves; }

    // Query (a logical expression; empty selects every record) and sort (see SortKey;
    // empty = record order). Fields of slaves are reachable as ALIAS->FIELD. A malformed
    // expression gives a negative code, and the walk then fails until it is replaced.
    int setQuery(QByteArrayView expression);
    int setSort(QByteArrayView expression);
    const QByteArray& query() const { return m_queryText; }
    const QByteArray& sort() const { return m_sortText; }
    bool setSkipBackwards(bool on); // backward skips always work; kept for callers that ask

    int top();
    int bottom();
    int skip(std::int64_t n = 1);
    std::int64_t count(); // selected records; negative on error
    // Positions the slaves for the master table's current record (after Table::go).
    int doAll();
    // The selected record numbers in walk order (computed when needed).
    const std::vector<std::uint32_t>& records();
    // Limits the selection to `records` (the query and sort still apply): only these records are
    // read, so a list of a few hundred hits re-sorts without reading the rest of a large table.
    // Numbers outside the table and repeats are dropped. clearCandidates() selects from every
    // record again.
    void setCandidates(std::vector<std::uint32_t> records);
    void clearCandidates();

    // --- engine internals -------------------------------------------------------------------
    void tableClosed(const Table* table);
    bool uses(const Table* table) const;

private:
    Relation* root();
    void collectTables(std::vector<Table*>& out) const;
    int compile();
    int build();
    bool stale() const;
    int positionSlaves();
    int positionSlave(Relation& slave);
    int go(std::int64_t index);
    // top() (`first`) and bottom(): the selection built when stale, then its first or last record.
    int goEnd(bool first);
    // The one way a walk leaves the selection (an empty one, or past either end): the master and
    // every joined table, down to slaves of slaves, stand on their blank end-of-file records, so
    // fields read there are blank whichever call got there. Returns `code`.
    int standOutside(std::int64_t position, int code);
    void goEofWithSlaves();
    void useSeekCache(bool on);
    void invalidate();

    Engine* m_engine;
    Table* m_table;
    Relation* m_parent;
    bool m_valid = true;

    // Join from the parent (slaves only).
    QByteArray m_masterText;
    std::unique_ptr<Expression> m_masterExpr;
    Tag* m_slaveTag = nullptr;
    std::vector<std::unique_ptr<Relation>> m_slaves;
    // Join value -> slave record (0: none), kept only while a selection is built (see build()).
    bool m_seekCacheOn = false;
    std::unordered_map<std::string, std::uint32_t> m_seekCache;
    std::string m_seekKey;

    // Selection (the top relation only).
    QByteArray m_queryText;
    QByteArray m_sortText;
    std::unique_ptr<Expression> m_query;
    std::unique_ptr<SortKey> m_sort;
    bool m_compiled = false;
    int m_compileError = 0;
    bool m_built = false;
    std::vector<std::uint32_t> m_set;
    bool m_limited = false;                 // select only from m_candidates
    std::vector<std::uint32_t> m_candidates; // ascending, unique
    std::int64_t m_pos = -1; // index in m_set; size() = after the last
    std::vector<std::pair<const Table*, std::uint64_t>> m_counters;
    // The records the query kept at the last build, ascending. A new sort over unchanged tables
    // and the same query and candidates orders these again instead of running the query anew.
    std::vector<std::uint32_t> m_passing;
    bool m_passingKnown = false;
    bool m_skipBackwards = true;
};

} // namespace xbase
