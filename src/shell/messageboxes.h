#pragma once
// The program's message boxes: common/messages.h hands every message to a sink; this installs the
// one that shows it as a modal box over its parent window. Start-up installs it first thing.
#include "common/messages.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace shell {

void InstallMessageBoxes();

// The box the sink shows for a request, not yet shown: icon, title, text, buttons, the default
// and escape buttons, and wide enough that the title bar shows the whole title. It stands over
// BoxOwner(request.parent).
std::unique_ptr<QMessageBox> MakeMessageBox(const common::MessageRequest& request);

// Where a box for `parent` stands: `parent` while its window is shown, else the nearest window
// that owns it and is shown, else none. A window that was closed while its work ran on (a failure
// said on the way out) is going, and a box over it would stand over nothing.
QWidget* BoxOwner(QWidget* parent);

// The width a box needs for its title in the title bar: the title's text in the title font plus
// the bar's icon and buttons.
int TitleBarWidth(const QString& title);

} // namespace shell
