#pragma once
// Number fields take digits only: every other typed character is refused with a beep, while
// editing, navigation and clipboard keys pass.
class QKeyEvent;

namespace shell {

// True (after a beep) when `key`, pressed in a number field, would type something other than a
// digit; the caller then swallows the event.
bool RefuseNonDigitKey(const QKeyEvent* key);

} // namespace shell
