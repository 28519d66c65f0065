#pragma once
// Plugs the two rate windows into the main window's dispatch: the home page's and the ribbon's
// "Kurs KMK" and "Kurs BI" open them.
namespace rates {

void registerFeatures();

} // namespace rates
