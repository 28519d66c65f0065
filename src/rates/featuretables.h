#pragma once
// The tables, relation and memory optimisation a rate window opens at its load, kept together so
// that a failure at any step, and the window's close, undo exactly what was done: every table
// closed, the relation freed, the optimisation switched off and the engine's memory limit back.
// Afterwards the window can be opened again.
#include "common/errors.h"
#include "common/state.h"

#include <QString>
#include <vector>

namespace rates {

class FeatureTables
{
public:
    explicit FeatureTables(vestara::ModDefinition& state) : m_state(state) {}
    ~FeatureTables() { close(); }
    FeatureTables(const FeatureTables&) = delete;
    FeatureTables& operator=(const FeatureTables&) = delete;

    // Opens `name` from the database folder. Null when it cannot be opened; `failure` then names
    // the table, its path and the engine's reason (when the engine reports failed opens).
    vestara::TableHandle open(const char* name, vestara::ErrorInfo& failure);
    // A relation over `master`; it becomes `mainRelation`. Null when none can be made.
    vestara::RelationHandle makeMainRelation(vestara::TableHandle master);
    // The memory optimisation of DBSOURCE, when it is on, for these tables.
    void optimise(const std::vector<vestara::TableHandle>& tables);

    bool isOpen() const { return !m_tables.empty(); }

    // Undoes everything above; clears `mainTable`, `lookupTable`, `mainRelation` and
    // `recordCount`. Safe to call twice.
    void close();

private:
    vestara::ModDefinition& m_state;
    std::vector<vestara::TableHandle> m_tables;
    vestara::RelationHandle m_relation = nullptr;
    std::vector<vestara::TableHandle> m_optimised;
    bool m_optimisationStarted = false;
    bool m_limitRaised = false;
};

} // namespace rates
