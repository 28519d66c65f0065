#pragma once
// Process set-up that Qt WebEngine needs before QApplication exists.

namespace web {

// The URL scheme under which the attachment viewer serves pages of a compiled help file.
inline constexpr char kChmScheme[] = "chm";

// Call in main() before constructing QApplication (the test main does it through
// vestaraTestBeforeApplication()). Turns Chromium's sandbox off when running as root (it
// refuses to start otherwise) unless QTWEBENGINE_DISABLE_SANDBOX is already set, asks for
// shared OpenGL contexts, and registers the program's own URL schemes. Safe to call twice.
void prepareBeforeApplication();

} // namespace web
