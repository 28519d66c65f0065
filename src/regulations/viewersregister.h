#pragma once
// Plugs the regulation library's secondary windows into its services: the two attachment viewers
// (`frmLampTXText`, `frmWebLink`) and the side-by-side comparison (`frmCompare` with its chooser).
namespace regulations {

void registerViewers();

} // namespace regulations
