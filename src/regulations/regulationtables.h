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

#include <QString>
#include <functional>

namespace regulations {

// The family flags that a family may name; anything else lists every regulation.
inline constexpr char kFamilyTax[] = "DOKPAJAK";
inline constexpr char kFamilyCustoms[] = "DOKBC";
inline constexpr char kFamilyOther[] = "DOKTAMBAH";

// The family filter: "DOKPAJAK=1" for the tax family, the empty query for all regulations.
QString FamilyFilter(const QString& documentFamily);
// The family's name in the status bar: "Peraturan Pajak", "Peraturan Bea Cukai",
// "Peraturan Lainnya" or "Semua Peraturan".
QString FamilyName(const QString& documentFamily);

// Percent of the record list built so far (0-100); called after every record.
using ProgressFn = std::function<void(int percent)>;

// The opener's table work: opens the four tables, makes both relations, applies the memory
// optimisation, lists the family newest first (ties in record order), notes the newest date
// and year, and joins LISTJENIS through "IDJNS_TG". False when a table cannot be opened or a
// relation cannot be made: every table is closed again then (DFRULE alone failing leaves nothing
// open to close). A family without any regulation opens with an empty list. A table that cannot
// be opened is named with the engine's reason: in `failure` when given (the caller says it once
// its loading panel is gone), otherwise in a message box at once.
bool OpenRegulationTables(vestara::ModDefinition& state, const ProgressFn& progress = {},
                          vestara::ErrorInfo* failure = nullptr);

// After a failed window load: optimisation off, the old memory limit back, both relations freed,
// every table closed.
void UndoRegulationTables(vestara::ModDefinition& state);

// The close path's engine part (the same steps): used when the window closes after a good load.
void CloseRegulationTables(vestara::ModDefinition& state);

// Builds `recordList` from the relation's current query in the order of `sortExpression` (the
// relation's sort is cleared again afterwards; the order lives only in the list), yielding to the
// event loop and reporting progress per record when `progress` is given. Returns the count.
std::int32_t ListInOrder(vestara::ModDefinition& state, const QString& sortExpression,
                         const ProgressFn& progress = {});

} // namespace regulations
