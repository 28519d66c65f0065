/*
 * Describes the regulation library's table set once and opens and closes it through the shared
 * feature-table helpers. Opening also runs the family filter over the main relation, lists the
 * records newest date first and reads the first listed record's date and year.
 */
#include "regulations/regulationtables.h"

#include "common/tablecalls.h"

namespace regulations {

using namespace common;

const docview::FeatureTableSet& RegulationTables()
{
    using docview::TableFolder;
    using docview::TableSlot;
    // Built on the first call and kept for the program's life, so the opener and the closer both
    // get this same set by reference.
    static const docview::FeatureTableSet set{
        .tables = {{TableSlot::Main, TableFolder::Database, "DFRULE"},
                   {TableSlot::Favorite, TableFolder::Settings, "FAVORITE"},
                   {TableSlot::Lookup, TableFolder::Database, "LISTJENIS"},
                   {TableSlot::Auxiliary, TableFolder::Database, "DFLAMP"}},
        .optimised = {TableSlot::Main, TableSlot::Lookup, TableSlot::Favorite},
        .favoriteRelation = true,
        // Every regulation carries its document type ("LISTJENIS->DESC").
        .joins = {{"LISTJENIS", QStringLiteral("IDJENIS"), QStringLiteral("IDJNS_TG")}}};
    return set;
}

bool OpenRegulationTables(ModDefinition& s, const docview::ProgressFn& progress, ErrorInfo* failure)
{
    ErrorInfo openFailure;
    if (!docview::OpenFeatureTables(s, RegulationTables(), openFailure))
        return docview::OpenFailed(openFailure, failure);
    FieldHandle tgl = d4field(s.mainTable, QStringLiteral("TGL"));
    FieldHandle tahun = d4field(s.mainTable, QStringLiteral("TAHUN"));
    // The filter's result is kept in lastResult only until the list is made; it is reset to 0
    // before returning.
    s.lastResult = relate4querySet(s.mainRelation, FamilyFilter(s.documentFamily));

    if (progress)
        progress(0);
    docview::ListInOrder(s, QStringLiteral("DESCEND(TGL)"), progress);
    s.newestDate = QDate();
    s.newestYear = 0;
    // The newest date and year stay empty and 0 when nothing is listed or the first record cannot
    // be reached. A TGL text not in yyyyMMdd form gives an invalid date.
    if (s.recordCount > 0 && GoToRecord(s.mainTable, s.recordList.front()) == 0) {
        s.newestDate = QDate::fromString(ReadFieldText(tgl), QStringLiteral("yyyyMMdd"));
        s.newestYear = f4long(tahun);
    }
    // An empty list still ends the progress at 100.
    if (progress && s.recordCount == 0)
        progress(100);

    s.lastResult = 0;
    CodeBaseErrorPending(s.codeEngine);
    return true;
}

void CloseRegulationTables(ModDefinition& s)
{
    docview::CloseFeatureTables(s, RegulationTables());
}

} // namespace regulations
