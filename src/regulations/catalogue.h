#pragma once
// The regulation catalogue: its columns and sorts (declared for the catalogue window base), the
// re-sort that keeps a search result's hits within the family, and the reload of the whole
// family. Widget-free: everything works on the program-wide state.
#include "common/state.h"
#include "docview/cataloguecolumns.h"

#include <QList>
#include <QString>

namespace regulations {

// Catalogue columns.
enum CatalogueColumnIndex
{
    ColumnNo = 0,
    ColumnNumber = 1, // "Nomor Dokumen": shows NOMORDOKUMEN, sorts by NOMOR
    ColumnDate = 2,
    ColumnType = 3,
    ColumnSubject = 4
};
// "No." (the row), NOMORDOKUMEN, TGL as "DD/MM/CCYY", LISTJENIS DESC and PERIHALSHOW, the texts
// right-trimmed.
QList<docview::CatalogueColumn> CatalogueColumns();
// Header clicks sort "Nomor Dokumen" by NOMOR, "Tanggal" by TGL and "Jenis" by LISTJENIS->DESC
// (first descending, then ascending, and so on); "No." and "Perihal" do not sort.
QList<docview::HeaderSortRule> CatalogueHeaderSorts();
// The ribbon's sorts 1015-1020: "ASCEND(TGL)" ... "DESCEND(LISTJENIS->DESC)".
QList<docview::SortCommand> CatalogueSortCommands();

// Sets the sort on `mainRelation` and rebuilds `recordList` in that order: the whole family when
// no result is listed, otherwise exactly the current hits (each once, those outside the family
// dropped), with the family filter as the relation's query afterwards. The relation's sort is
// cleared again. Returns the new `recordCount`.
std::int32_t ApplySort(common::ModDefinition& state, const QString& sortExpression);

// Lists the whole family again newest first and forgets the search state (`highlightWords`,
// `lastSearchCriteria`, `searchResultActive`, `resultListed`); `keywordHistory` stays.
std::int32_t ReloadDatabase(common::ModDefinition& state);

} // namespace regulations
