#pragma once
// Process set-up that Qt WebEngine needs before QApplication exists, and the set-up of a window
// that takes a web view after it is on screen.

class QWidget;

namespace web {

// The URL scheme under which the attachment viewer serves pages of a compiled help file.
inline constexpr char kChmScheme[] = "chm";

// Call in main() before constructing QApplication (the test main does it through
// vestaraTestBeforeApplication()). Turns Chromium's sandbox off when running as root (it
// refuses to start otherwise) unless QTWEBENGINE_DISABLE_SANDBOX is already set, asks for
// shared OpenGL contexts, and registers the program's own URL schemes. Safe to call twice.
void prepareBeforeApplication();

// A web view draws its page through a texture-based child widget, which needs a native window
// made for composing textures. When such a child first joins a window that is already on screen,
// the toolkit destroys that window's native window and makes it again: the window flickers, its
// placement (maximised, position) is left to the window manager anew, and the clicks queued for
// the old window are lost. A window that makes its web view only after it is shown calls this
// before it is first shown: the native window is then made for the web view from the start.
// `window`'s top-level window keeps a hidden child for this as long as it lives.
void prepareWindowForWebView(QWidget* window);

} // namespace web
