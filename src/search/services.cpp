/*
 * Points the regulation window's six service slots at the search module's dialog openers; calling
 * it again just rewrites the same pointers.
 */
#include "search/services.h"

#include "regulations/services.h"
#include "search/openers.h"

namespace search {

void registerSearchServices()
{
    regulations::RegulationServices& s = regulations::services();
    s.search = &OpenSearchDialog;
    s.nextSearch = &OpenFollowUpSearch;
    s.saveSearch = &OpenSaveResult;
    s.searchHistory = &OpenSearchHistory;
    s.addFavorite = &OpenAddFavorite;
    s.manageFavorites = &OpenManageFavorites;
}

} // namespace search
