#pragma once
// Plugs the regulation library into the main window's dispatch: the opener `OpenRegulations`
// (home-page elements "ppajak", "pbc", "plain", "psemua" and commands 1001-1004).
namespace regulations {

void registerFeatures();

} // namespace regulations
