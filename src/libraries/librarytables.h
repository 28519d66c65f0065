#pragma once
// The tables a library window holds while it is open: its main table (`mainTable`), optionally a
// lookup table joined to it (`lookupTable`), further tables of its own (a second cursor, more
// lookups, a tree), the relation over them (`mainRelation`) and the engine's memory optimisation,
// opened and closed through the feature-table rules every feature window shares
// (docview/featuretables.h), plus the joins.
//
// The set remembers that it opened and close() undoes it, however far the opening got and
// whatever a later load step did: a failed or interrupted load never leaves a table open, a
// relation allocated or the memory limit raised, so the next window opens on a clean engine.
#include "common/errors.h"
#include "common/state.h"
#include "docview/featuretables.h"

#include <QString>

namespace libraries {

// One of the set's extra tables joined to the main table as a slave of `mainRelation`.
struct ExtraTableJoin
{
    std::size_t extra = 0;  // its index in tables.extraTables
    QString joinExpression; // the master expression sought in the slave's tag ("IDTOPIK")
    QString joinTag;        // "IDTOPIK_TG"
};

struct LibraryTablesSpec
{
    docview::FeatureTableSet tables; // the main table first, then the lookup; the optimised ones
    QString joinExpression;          // the master expression sought in the lookup's tag ("IDJENISPAJAK")
    QString joinTag;                 // "IDJNS_TG"; empty: no join
    QList<ExtraTableJoin> extraJoins; // extra tables joined after the lookup, in this order
};

class LibraryTableSet
{
public:
    explicit LibraryTableSet(LibraryTablesSpec spec) : m_spec(std::move(spec)) {}
    ~LibraryTableSet() { close(); }
    LibraryTableSet(const LibraryTableSet&) = delete;
    LibraryTableSet& operator=(const LibraryTableSet&) = delete;

    // Opens the tables from `databaseFolder` into `state`, makes the relation with its join and
    // applies the optimisation. On failure everything done so far is undone and `failure` names
    // the table that could not be opened with the engine's reason, or the join that could not be
    // made (empty when the relation itself could not be made).
    bool open(vestara::ModDefinition& state, vestara::ErrorInfo* failure = nullptr);

    // Undoes what open() did (optimisation off and the old memory limit back, relation freed,
    // every table of the engine closed, the handles cleared). Does nothing when nothing is open.
    void close();

    bool isOpen() const { return m_state != nullptr; }
    // The handle of tables.extraTables[index] while the set is open; null otherwise.
    vestara::TableHandle extraTable(std::size_t index) const
    {
        return index < m_extra.size() ? m_extra[index] : nullptr;
    }
    const LibraryTablesSpec& spec() const { return m_spec; }

private:
    bool join(vestara::TableHandle slave, const char* slaveName, const QString& expression,
              const QString& tagName, vestara::ErrorInfo* failure);

    LibraryTablesSpec m_spec;
    vestara::ModDefinition* m_state = nullptr;
    docview::ExtraTableHandles m_extra;
};

} // namespace libraries
