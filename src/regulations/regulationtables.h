#pragma once
// The regulation library's tables: DFRULE (regulations), LISTJENIS (document types) and DFLAMP
// (stored attachments) from the database folder, and FAVORITE from the settings folder; the
// relation over DFRULE with LISTJENIS joined, and the family's record list, newest first.
//
// Opening fills the program-wide state (`mainTable`, `lookupTable`, `auxiliaryTable`,
// `favoriteTable`, `mainRelation`, `favoriteRelation`, `recordList`, `recordCount`, `newestDate`,
// `newestYear`, `savedMemoryLimit`); closing or undoing releases it again, so that afterwards no
// table is open and the engine's memory limit is the one from before.
#include "common/errors.h"
#include "common/state.h"
#include "docview/featuretables.h"
#include "docview/recordlists.h"
#include "regulations/family.h"

#include <QString>

namespace regulations {

// The regulation library's tables as the opener opens them and the close path closes them:
// DFRULE, FAVORITE (settings folder), LISTJENIS and DFLAMP in this order, with `favoriteRelation`
// besides `mainRelation`, LISTJENIS joined to DFRULE on "IDJENIS" through its tag "IDJNS_TG",
// DFRULE, LISTJENIS and FAVORITE read-optimised.
const docview::FeatureTableSet& RegulationTables();

// The opener's table work: opens the four tables, makes both relations with LISTJENIS joined,
// applies the memory optimisation, lists the family newest first (ties in record order) and notes
// the newest date and year. False when a table cannot be opened or a relation or the join cannot
// be made: every table is closed again then (DFRULE alone failing leaves nothing open to close).
// A family without any regulation opens with an empty list. A table that cannot
// be opened is named with the engine's reason: in `failure` when given (the caller says it once
// its loading panel is gone), otherwise in a message box at once.
bool OpenRegulationTables(common::ModDefinition& state, const docview::ProgressFn& progress = {},
                          common::ErrorInfo* failure = nullptr);

// After a failed window load, and the close path's engine part after a good one: optimisation
// off, the old memory limit back, both relations freed, every table closed.
void CloseRegulationTables(common::ModDefinition& state);

} // namespace regulations
