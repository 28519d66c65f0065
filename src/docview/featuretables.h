#pragma once
// The tables of a feature window, opened and closed the same way by every window: the set of
// tables is declared once (which table goes into which program-wide handle, from which folder,
// and which of them get the engine's read optimisation), opened with the relation over the main
// table, and closed again on every path: a failed open, a failed window load, the window's close.
//
//   const docview::FeatureTableSet kTables{
//       .tables = {{docview::TableSlot::Main, docview::TableFolder::Database, "DFTREATY"},
//                  {docview::TableSlot::Lookup, docview::TableFolder::Database, "DFTREATYNEGARA"}},
//       .optimised = {docview::TableSlot::Main, docview::TableSlot::Lookup},
//       .joins = {{"DFTREATYNEGARA", "IDNEGARA", "IDNEGARA_TG"}}};   // a slave of mainRelation
//   if (!docview::OpenFeatureTables(md(), kTables, failure)) ...   // nothing is left open
//   ...
//   docview::CloseFeatureTables(md(), kTables);                      // optimisation undone too
//
// An owner that holds the tables for a while (a library window, the rate data) keeps them in a
// TableSession, which closes them when it ends; an opener that hands them to the window's close
// path opens them in a session too and keeps them open once every step after the open succeeded:
//
//   docview::TableSession session(kTables);
//   if (!session.open(md(), &failure)) return false;   // nothing is left open
//   if (!laterStep()) return false;                    // the session closes them
//   session.keep();                                    // the window's close path closes them
//
// Widget-free: works on the program-wide state only.
#include "common/errors.h"
#include "common/state.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace docview {

// The program-wide handle a table goes into.
enum class TableSlot
{
    Main,      // `mainTable`, the master of `mainRelation`
    Lookup,    // `lookupTable`
    Auxiliary, // `auxiliaryTable`
    Favorite   // `favoriteTable`, the master of `favoriteRelation`
};

enum class TableFolder
{
    Database, // `databaseFolder`
    Settings  // `settingsFolder`
};

struct FeatureTable
{
    TableSlot slot = TableSlot::Main;
    TableFolder folder = TableFolder::Database;
    const char* name = ""; // the table's file name without extension, "DFRULE"
};

// A further table of a set, beyond the program-wide slots: a second cursor on a table already
// open, a tree table, a second lookup. Its handle goes to the caller's list (ExtraTableHandles).
struct ExtraFeatureTable
{
    TableFolder folder = TableFolder::Database;
    const char* name = "";
    bool optimised = true; // read-optimised while the window is open, after the slots' tables
};

// A table of a set joined to the main table as a slave of `mainRelation`.
struct TableJoin
{
    const char* table = "";   // the slave: a table of the set after the main one, or an extra table
    QString masterExpression; // sought in the slave's tag ("IDJENISPAJAK")
    QString tag;              // "IDJNS_TG"
};

struct FeatureTableSet
{
    QList<FeatureTable> tables;    // opened in this order; the first is the main table
    QList<TableSlot> optimised;    // read-optimised while the window is open, in this order
    bool favoriteRelation = false; // a relation over the favourites table besides `mainRelation`
    QList<ExtraFeatureTable> extraTables; // opened after `tables`, in this order
    QList<TableJoin> joins;               // made in this order once every table is open
};

// Percent of a walk done (0-100), called as the walk goes.
using ProgressFn = std::function<void(int percent)>;

// The handles of a set's extraTables while it is open, in the set's order.
using ExtraTableHandles = std::vector<common::TableHandle>;

// The handle of a slot in the state.
common::TableHandle& TableOf(common::ModDefinition& state, TableSlot slot);
common::TableHandle TableOf(const common::ModDefinition& state, TableSlot slot);

// Opens one table of `folder` by name. Null when it cannot be opened; `failure` then names the
// table, its path and the engine's reason (a damaged index or memo file must not look like a
// click that did nothing). A table that opened with an error is closed again.
common::TableHandle OpenFeatureTable(common::ModDefinition& state, const QString& folder, const char* name,
                                      common::ErrorInfo& failure);

// Opens the set's tables in order into their slots (the extra tables into `extra`), makes
// `mainRelation` (and `favoriteRelation` when asked) with the set's joins and, when
// `optimizeMemory` is set, starts the read optimisation: the memory limit of the custom type is
// set (the old one kept in `savedMemoryLimit`) and the set's tables are marked. False when a
// table, a relation or a join could not be made: everything opened is closed again and the
// handles are null; `failure` names a table that could not be opened with the engine's reason, or
// the join that could not be made (a relation that could not be made leaves it empty).
bool OpenFeatureTables(common::ModDefinition& state, const FeatureTableSet& set,
                       common::ErrorInfo& failure, ExtraTableHandles* extra = nullptr);

// Undoes what OpenFeatureTables did, on every path that follows it (a failed window load, the
// window's close): the read optimisation off for the set's tables in order, suspended, and the
// memory limit from before back; both relations freed; every table of the engine closed; the
// handles null (`extra` emptied). Each engine code goes to `lastResult`; a failing step does not
// stop the next.
void CloseFeatureTables(common::ModDefinition& state, const FeatureTableSet& set,
                        ExtraTableHandles* extra = nullptr);

// The tables of one set, open while the session says so: open() opens them (OpenFeatureTables),
// close() undoes it (CloseFeatureTables), however far a later step got; the session's end closes
// them unless keep() handed them on.
class TableSession
{
public:
    explicit TableSession(FeatureTableSet set = {}) : m_set(std::move(set)) {}
    ~TableSession() { close(); }
    TableSession(const TableSession&) = delete;
    TableSession& operator=(const TableSession&) = delete;

    // Opens the set into `state` (closing what the session held before). On failure nothing is
    // left open and `failure` (when given) says why. On success `lastResult` is 0.
    bool open(common::ModDefinition& state, common::ErrorInfo* failure = nullptr);
    // Undoes what open() did; nothing when nothing is open.
    void close();
    // The tables stay open past the session: whoever closes the set later (a window's close path)
    // undoes them. The extra tables' handles are the caller's to keep before.
    void keep();

    bool isOpen() const { return m_state != nullptr; }
    // The handle of the set's extraTables[index] while the session is open; null otherwise.
    common::TableHandle extraTable(std::size_t index) const
    {
        return index < m_extra.size() ? m_extra[index] : nullptr;
    }
    const FeatureTableSet& tables() const { return m_set; }

private:
    FeatureTableSet m_set;
    common::ModDefinition* m_state = nullptr;
    ExtraTableHandles m_extra;
};

// An open that failed: `why` goes to the caller when it asked for it (it says it once its loading
// panel is gone), otherwise it is said at once. Always false.
bool OpenFailed(const common::ErrorInfo& why, common::ErrorInfo* failure);

// The lists a feature window leaves behind when it goes: `recordList`, `keywordHistory`,
// `highlightWords`, `lastSearchCriteria` and `recordCount`.
void ClearFeatureLists(common::ModDefinition& state);

} // namespace docview
