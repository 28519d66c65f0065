#pragma once
// Plugs printing and export into the rest of the program: the regulation windows' print and
// export commands (text and catalogue), and the main window's icon store and theming for the
// dialogs of this library.
namespace output {

void registerFeatures();

} // namespace output
