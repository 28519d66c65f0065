#pragma once
// How the program's end closes the windows that are still open: each through its own close path
// (a feature window closes its tables there), so that none is left to read the table engine after
// it has ended and the application's quit finds nothing to close.
class QWidget;

namespace shell {

// The open pop-up menus and the modal dialogs (the topmost first), but not `keep`: a menu or a
// dialog that runs its own event loop returns from it, so that the work under it can unwind.
// A dialog that refuses its close stays (a search that has not ended yet).
void CloseMenusAndDialogs(QWidget* keep);

// Every window that is shown, but not `keep` (null: every one): the menus and dialogs as above,
// then the others, a window's own windows before it. A window that refuses its close stays.
void CloseOtherWindows(QWidget* keep);

} // namespace shell
