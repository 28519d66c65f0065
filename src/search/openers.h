#pragma once
// How the regulation window opens the search and collection dialogs. Each function loads its
// dialog owned by `owner`, discards it when the load failed (clearing `formLoadFailed`), gives it the
// main window's look and shows it modal; the results come back through the program-wide state.
//
//   1001 search            if (search::OpenSearchDialog(this)) RefreshCatalogueGrid();
//   1003 follow-up search  if (search::OpenFollowUpSearch(this)) RefreshCatalogueGrid();
//   1002 save result       search::OpenSaveResult(this);
//   1005 search history    if (search::OpenSearchHistory(this)) RefreshCatalogueGrid();
//   1025 / 1050 favourite  if (search::OpenAddFavorite(this, number, id)) RebuildDocumentFavoritesTree();
//   1026 manager           if (search::OpenManageFavorites(this)) RebuildDocumentFavoritesTree();
//
// registerSearchServices() (search/services.h) plugs them into regulations::services().
#include <QString>
#include <cstdint>

class QWidget;

namespace search {

// True when `recordList`, `recordCount` and `highlightWords` changed: the catalogue must take them
// (row count, rebuild, first row).
bool OpenSearchDialog(QWidget* owner);
// The follow-up search while `searchResultActive`; otherwise the search dialog.
bool OpenFollowUpSearch(QWidget* owner);
// Saves the listed result; without a search result it says so and opens nothing. Changes no list.
bool OpenSaveResult(QWidget* owner);
bool OpenSearchHistory(QWidget* owner);

// Saves `regulationId` as a favourite; `proposedName` is the regulation's number. True when
// FAVORITE changed (folders made on the way count), so the favourites tree must be read again.
bool OpenAddFavorite(QWidget* owner, const QString& proposedName, std::int32_t regulationId);
// True when FAVORITE changed while the manager was open.
bool OpenManageFavorites(QWidget* owner);

} // namespace search
