#pragma once
// Long loops (opening a catalogue, searches, backups, the update) call YieldToEventLoop once per
// record or step. It lets the event loop run only when about 15 ms have passed since the last time
// it did, so bars repaint and Stop buttons work without an event-loop pass per record.
namespace common {

// Runs pending events when the interval has passed (or when `force` is true); returns whether it
// ran them. Call on the user-interface thread only. Without an application object it does nothing.
bool YieldToEventLoop(bool force = false);

// The interval in milliseconds (15 by default); tests and benchmarks may change it. Returns the
// previous value.
int SetYieldInterval(int milliseconds);

} // namespace common
