#pragma once
// The tables a library window holds while it is open: its main table (`mainTable`), optionally a
// lookup table joined to it (`lookupTable`), the relation over them (`mainRelation`) and the
// engine's memory optimisation.
//
// The set remembers exactly what it opened, applied and made, and close() undoes exactly that,
// however far the opening got and whatever a later load step did: a failed or interrupted load
// never leaves a table open, a relation allocated or the memory limit raised, so the next window
// opens on a clean engine.
#include "common/errors.h"
#include "common/state.h"

#include <QString>

namespace libraries {

struct LibraryTablesSpec
{
    QString mainTable;      // "DFDATACOURT"
    QString lookupTable;    // "JENISCOURT"; empty: none
    QString joinExpression; // the master expression sought in the lookup's tag ("IDJENISPAJAK")
    QString joinTag;        // "IDJNS_TG"
    bool relation = true;   // make `mainRelation`
    bool optimise = true;   // apply the memory optimisation of the settings while open
};

class LibraryTableSet
{
public:
    explicit LibraryTableSet(LibraryTablesSpec spec) : m_spec(std::move(spec)) {}
    ~LibraryTableSet() { close(); }
    LibraryTableSet(const LibraryTableSet&) = delete;
    LibraryTableSet& operator=(const LibraryTableSet&) = delete;

    // Opens the tables from `databaseFolder` into `state`, makes the relation and applies the
    // optimisation. On failure everything done so far is undone and `failure` names the table
    // that could not be opened with the engine's reason (empty when the relation could not be
    // made). A lookup table without the join tag is a failure too.
    bool open(vestara::ModDefinition& state, vestara::ErrorInfo* failure = nullptr);

    // Undoes what open() did (optimisation off and the old memory limit back, relation freed,
    // every table of the engine closed, the handles cleared). Does nothing when nothing is open.
    void close();

    bool isOpen() const { return m_state != nullptr; }
    const LibraryTablesSpec& spec() const { return m_spec; }

private:
    void undo();

    LibraryTablesSpec m_spec;
    vestara::ModDefinition* m_state = nullptr;
    bool m_optimised = false;
};

// The table `name` of `folder`, opened; null when it cannot be, with `failure` (when given)
// naming the table, its path and the engine's reason.
vestara::TableHandle OpenNamedTable(vestara::ModDefinition& state, const QString& folder, const QString& name,
                                    vestara::ErrorInfo* failure);

} // namespace libraries
