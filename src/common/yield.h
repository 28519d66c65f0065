#pragma once
// Long loops (opening a catalogue, searches, backups, the update) call YieldToEventLoop once per
// record or step. It lets the event loop run only when about 15 ms have passed since the last time
// it did, so bars repaint and Stop buttons work without an event-loop pass per record.
//
// Whatever the events run may close the window the loop works for, or the main window, which ends
// the table engine. Such a close is never refused, yet it must not pull the tables from under the
// loop. So long work (an opener loading a feature window, a catalogue window's command or fill)
// runs inside a WorkScope; a close that comes meanwhile asks the work to stop (RequestWorkStop),
// the loops end at their next yield (YieldInWork, YieldInWalk), and what the close still has to
// do with the tables or the engine waits in AfterWork until the outermost scope has unwound:
//
//   void FrmX::closeEvent(QCloseEvent* e)
//   {
//       if (common::WorkRunning() && common::InYield()) {
//           common::RequestWorkStop();
//           common::AfterWork([w = QPointer<FrmX>(this)] { if (w) w->closeTables(); });
//       } else {
//           closeTables();
//       }
//   }
#include <functional>

namespace common {

// Runs pending events when the interval has passed (or when `force` is true); returns whether it
// ran them. Call on the user-interface thread only. Without an application object it does nothing.
bool YieldToEventLoop(bool force = false);

// The yield of a loop that works inside a WorkScope: YieldToEventLoop, then false when the work
// was asked to stop (before or while the events ran), and the loop ends.
bool YieldInWork(bool force = false);

// The interval in milliseconds (15 by default); tests and benchmarks may change it. Returns the
// previous value.
int SetYieldInterval(int milliseconds);

// Long work that yields, from its start to its end. Scopes nest; the outermost one's end ends the
// stop request and then runs the AfterWork steps, in the order they were given.
class WorkScope
{
public:
    WorkScope();
    ~WorkScope();
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;
};

// Whether long work runs (a WorkScope is open).
bool WorkRunning();
// Whether the events a yield lets run are running now: a close now comes from outside the work,
// while it waits in that yield.
bool InYield();
// Asks the running work to stop: its loops end at their next yield. Nothing when no work runs.
void RequestWorkStop();
// The running work was asked to stop.
bool WorkStopRequested();
// `step` once no work runs: at once when none does, otherwise when the outermost scope has ended.
void AfterWork(std::function<void()> step);

// Test seam: called on each yield that runs events, just before they run (null: none). Returns the
// previous hook.
std::function<void()> SetYieldHook(std::function<void()> hook);

} // namespace common
