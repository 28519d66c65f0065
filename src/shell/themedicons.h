#pragma once
// Icon stores whose pictures follow the theme: a command with a variant drawn for dark
// backgrounds ("IM1-dark/<id>.svg" beside "IM1/<id>.svg") shows it while the background behind
// it is dark. The bars ask for the variant of the background they draw each button on; other
// users of a store get the store's own background (below). The choice is made each time the
// icon is drawn, so bars built once keep matching the theme without being rebuilt.
#include <QColor>
#include <QString>
#include <functional>

namespace commandbars {
class IconStore;
}

namespace shell {

// Which bars an icon store serves, and so which background decides for users that do not say
// their own.
enum class IconBackground
{
    Frame, // the main ribbon's quick-access row and tab row (IM1)
    Panel, // ribbon groups and toolbars of the other windows (IM2)
    Dialog // dialog buttons and hint panels (IM2's pictures on the dialogs' own face)
};

// That background's colour in the current theme, and whether it is dark.
QColor ThemeBackground(IconBackground background);
bool ThemeBackgroundIsDark(IconBackground background);

// Fills `store` from `folder` (files named by command id); an id that `darkFolder` also holds
// gets the theme-following icon. Returns the number of ids loaded.
int LoadThemedIconStore(commandbars::IconStore& store, const QString& folder, const QString& darkFolder,
                        IconBackground background);

} // namespace shell
