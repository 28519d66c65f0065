#pragma once
// The picture stores of dialogs and secondary windows: the main window's when there is one; with
// no main window (tests, tools), the program folder's "Icons/IM2", loaded on first use and again
// when the program folder changes.
//
//   button->setIcon(shell::DialogIcons().icon(1003));
//   m_bars->setIconStore(&shell::BarIcons());

namespace commandbars {
class IconStore;
}

namespace shell {

// The pictures of dialog buttons and hint panels: the main window's (light in every theme); with
// no main window, the program folder's "Icons/IM2", loaded on first use.
const commandbars::IconStore& DialogIcons();
// The pictures of the bars of secondary windows (the main window's second store, drawn for the
// theme's bars); with no main window, the program folder's "Icons/IM2".
const commandbars::IconStore& BarIcons();

} // namespace shell
