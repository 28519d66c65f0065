#pragma once
// Plugs the tax-form browser and the calculators into the main window's dispatch (the home
// page's "formpajak", "kalkstandar" and "kalkpph21" and the ribbon's commands 1027 to 1030).
namespace calculators {

void registerFeatures();

} // namespace calculators
