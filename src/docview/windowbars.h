#pragma once
// A window's bars built from its WindowConfig (windowconfig.h): the ribbon with its "&Berkas"
// menu, tab, groups, help button and quick-access bar, the key bindings, and the status bar's
// information panes.
#include "commandbars/items.h"
#include "docview/windowconfig.h"

#include <QList>

namespace commandbars {
class CommandBars;
class StatusBar;
} // namespace commandbars

namespace docview {

// The items the configuration's commands become (for the ribbon, menus and the tests).
QList<commandbars::Item> Items(const std::vector<CommandSpec>& commands);

// The ribbon in the window's language, its system menu, the one tab (130) with the configured
// groups shown first, the help button, the quick-access bar, and the key bindings.
void BuildRibbon(commandbars::CommandBars& bars, const WindowConfig& config);

// The configured information panes, the divider before the view part, and the pane list on
// right-click. The window adds its view panes after them.
void AddStatusPanes(commandbars::StatusBar& statusBar, const WindowConfig& config);

} // namespace docview
