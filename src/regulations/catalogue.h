#pragma once
// The regulation catalogue: its columns and sorts (declared for the catalogue window base; the
// window re-sorts through its row source within the family) and the reload of the whole family.
// Widget-free: everything works on the program-wide state.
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
// right-trimmed. "Nomor Dokumen" sorts by NOMOR (tag "NO", the ribbon's second pop-up "Nomor"),
// "Tanggal" by TGL (the first) and "Jenis" by LISTJENIS->DESC (tag "JENIS", the third); "No." and
// "Perihal" do not sort. The header clicks (docview::HeaderSorts), the ribbon's sorts 1015-1020
// (docview::SortCommands) and their pop-ups (docview::SortMenu) all come from these columns.
QList<docview::CatalogueColumn> CatalogueColumns();

// Lists the whole family again newest first and forgets the search state (`highlightWords`,
// `lastSearchCriteria`, `searchResultActive`, `resultListed`); `keywordHistory` stays.
std::int32_t ReloadDatabase(common::ModDefinition& state);

} // namespace regulations
