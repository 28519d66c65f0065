#pragma once
// The treaty library's tables: DFTREATY (treaties), DFTREATYNEGARA (partner countries with their
// flags) and DFTREATYSTATUS (statuses) from the database folder, joined in one relation whose
// query and sort give the catalogue, and the record list in catalogue order.
//
// Opening fills the program-wide state (`mainTable`, `lookupTable`, `auxiliaryTable`,
// `mainRelation`, `recordList`, `recordCount`, `savedMemoryLimit`); closing releases it again, so
// that afterwards no table is open and the engine's memory limit is the one from before. The
// relation keeps the query and sort of the list shown: the catalogue reports walk it.
#include "common/errors.h"
#include "common/state.h"
#include "docview/cataloguecolumns.h"
#include "docview/featuretables.h"
#include "treaties/treatyrules.h"

namespace treaties {

inline constexpr char kTreatyTable[] = "DFTREATY";
inline constexpr char kCountryTable[] = "DFTREATYNEGARA";
inline constexpr char kStatusTable[] = "DFTREATYSTATUS";
inline constexpr char kCountryTag[] = "IDNEGARA_TG";
inline constexpr char kStatusTag[] = "IDSTATUS_TG";

// The three tables in the program-wide handles: DFTREATY the main table, DFTREATYNEGARA the
// lookup joined on "IDNEGARA" through IDNEGARA_TG, DFTREATYSTATUS the auxiliary one joined on
// "IDSTATUS" through IDSTATUS_TG, all read-optimised while the window is open.
const docview::FeatureTableSet& TreatyTableSet();

using docview::ProgressFn;

// The catalogue's columns, read through the relation: the row's number "No.", the country
// "Negara" (DFTREATYNEGARA) and the status "Status" (DFTREATYSTATUS). No column sorts.
QList<docview::CatalogueColumn> TreatyColumns();

// The opener's table work: opens the three tables, joins the countries (on "IDNEGARA" through
// IDNEGARA_TG) and the statuses (on "IDSTATUS" through IDSTATUS_TG), applies the memory
// optimisation and lists the effective treaties by country. With `progress`, yields to the event
// loop while listing and reports the percent. False when a table cannot be opened or the tables
// cannot be joined and listed; every table is closed again then, and `failure` (when given) names
// the table and the reason, for the caller to say once its loading panel is gone. A database
// without any effective treaty opens with an empty list.
bool OpenTreatyTables(common::ModDefinition& state, const ProgressFn& progress = {},
                      common::ErrorInfo* failure = nullptr);

// The close path's engine part, also used after a failed window load: optimisation off, the old
// memory limit back, the relation freed, every table closed, the list emptied.
void CloseTreatyTables(common::ModDefinition& state);

// Queries the relation for `mode` and rebuilds `recordList`/`recordCount` in catalogue order (by
// country, then status; ties in record order). When the relation cannot give the list, the
// previous query and list stay and `failure` says why: false.
bool ListTreaties(common::ModDefinition& state, CatalogueMode mode, const ProgressFn& progress = {},
                  common::ErrorInfo* failure = nullptr);

// The catalogue's mode kept in step with the list: a switch either lists the new mode and takes
// it, or leaves both the mode and the list as they were.
class TreatyCatalogue
{
public:
    enum class Switch
    {
        Unchanged, // the mode asked for is the one shown: nothing was listed again
        Switched,  // the new mode is listed (possibly with no row)
        Failed     // the list could not be made; mode and list are as before
    };

    CatalogueMode mode() const { return m_mode; }
    // After the opener listed the effective treaties.
    void reset() { m_mode = CatalogueMode::Effective; }
    Switch switchTo(common::ModDefinition& state, CatalogueMode mode, common::ErrorInfo* failure = nullptr);

private:
    CatalogueMode m_mode = CatalogueMode::Effective;
};

} // namespace treaties
