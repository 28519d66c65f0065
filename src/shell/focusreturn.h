#pragma once
// Keyboard focus back to the program's window when a dialog, message box or pop-up menu closes.
//
// A window manager gives the focus to the window under a closed dialog. Without one (a bare X
// server, a kiosk session, the offscreen platform) nothing does: the focus goes to the root
// window, no window of the program is active and every key is lost until the user clicks. Start-up
// installs this once; from then on, when the window that had the focus is hidden and no other
// window of the program took it, the focus goes to a window shown or brought to the front by
// `ShowInFront` since (the window that the dialog's answer opened, or found open and reused), else
// to the hidden window's parent window, or else to the program's most recently active window that
// is still shown. A window hidden while it did not have the focus changes nothing, so the program
// never takes the focus from another program.
class QWidget;

namespace shell {

void InstallFocusReturn();
// Removes it again (tests).
void UninstallFocusReturn();

// A secondary window that a command opened, or found open and reused, comes to the front with the
// focus (shown first when it is not): the command's answer is never left behind the window it was
// given in, also where the command's dialog or menu closed just before.
void ShowInFront(QWidget* window);

} // namespace shell
