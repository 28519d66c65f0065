#pragma once
// The actions both regulation windows take the same way: open an attachment by its kind, and show a
// history, related or status list.
#include "regulations/linklists.h"
#include "regulations/regulationrecord.h"

#include <cstdint>
#include <functional>

class QWidget;

namespace commandbars {
class IconStore;
}

namespace regulations {

// `OpenAttachment` for the shown regulation: the messages of its kind, then the viewer or the PDF.
void OpenAttachment(QWidget* owner, const RegulationSnapshot& shown);

// A list operation: the list of `regulationId` in the modal list dialog, owned by `owner`; a row
// opened there is handed to `openLinked` after the dialog closed. Nothing opens (and nothing is
// said) when the memo names no ID. Returns whether the dialog was shown.
bool ShowLinkList(QWidget* owner, const commandbars::IconStore* icons, LinkListKind kind,
                  std::int32_t regulationId, const std::function<void(std::int32_t)>& openLinked);

// The message of a service (regulations::services()) that this version does not have.
void ShowServiceNotAvailable(QWidget* owner);

// The message when a regulation to be shown does not exist.
void ShowRegulationMissing(QWidget* owner, const QString& regulationId);

} // namespace regulations
