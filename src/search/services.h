#pragma once
// Plugs the search and collection dialogs into the regulation window's service slots
// (regulations::services(): search, nextSearch, saveSearch, searchHistory, addFavorite,
// manageFavorites). Called once before start-up, with the other subsystems' registrations.
namespace search {

void registerSearchServices();

} // namespace search
