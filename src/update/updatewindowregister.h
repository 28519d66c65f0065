#pragma once
// Plugs the online update window into the main window's dispatch (command 1040 and the home
// page's "online").
namespace update {

void registerUpdateWindow();

} // namespace update
