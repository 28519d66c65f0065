#pragma once
// The program's message boxes: common/messages.h hands every message to a sink; this installs the
// one that shows it as a modal box over its parent window. Start-up installs it first thing.
namespace shell {

void InstallMessageBoxes();

} // namespace shell
