/*
 * Shows a non-empty Notice as an Ok box; empty notices show nothing.
 */
#include "common/notice.h"

namespace common {

void ShowNotice(const Notice& notice, QWidget* parent)
{
    if (!notice.isEmpty())
        ShowMessage(notice.text, notice.title, notice.icon, MessageButtons::Ok, parent);
}

} // namespace common
