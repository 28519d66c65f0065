#pragma once
// Long loops (opening a catalogue, searches, backups, the update) call YieldToEventLoop once per
// record or step. It lets the event loop run only when about 15 ms have passed since the last time
// it did, so bars repaint and Stop buttons work without an event-loop pass per record.
//
// Whatever the events run may close the window the loop works for, or the main window, which ends
// the table engine. Such a close is never refused, yet it must not pull the tables from under the
// loop. So long work (an action of the main window, an opener loading a feature window, a
// catalogue window's command or fill, a dialog's search) runs inside a WorkScope; a close that
// comes meanwhile asks the work to stop (RequestWorkStop), the loops end at their next yield
// (YieldInWork, YieldInWalk), and what the close still has to do with the tables waits in
// AfterWork until the outermost scope has unwound; the engine's end waits in AfterWorkLast, after
// every window's close path. A dialog's Stop button asks its own work to stop the same way
// (WorkScope::requestStop); a dialog that refuses the user's close while its work runs does so
// through RefuseCloseDuringWork, which gives way to the program's end:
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
#include <utility>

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
//
// A Stop button stops the work it belongs to, not the work around it (the command that opened its
// dialog): the work keeps its scope where the button reaches it and asks it through requestStop().
// Its loops end at their next yield as for a close; the request ends with the scope.
class WorkScope
{
public:
    WorkScope();
    ~WorkScope();
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;

    // Asks this work, and work it runs, to stop (WorkStopRequested() is true inside it).
    void requestStop();

private:
    int m_depth;
};

// The work a dialog runs under its Stop button (a search, a rendering): run() runs it as work of
// its own, and stop(), the button, asks that work to stop and leaves the work around it (the
// window's command that opened the dialog) alone. Its loops see it as WorkStopRequested().
class StoppableWork
{
public:
    template <class Work> decltype(auto) run(Work&& work)
    {
        WorkScope scope;
        // Forgotten before the scope ends: the steps a close left for later find no work here.
        struct Running
        {
            StoppableWork& self;
            WorkScope* outer;
            ~Running() { self.m_scope = outer; }
        } running{*this, std::exchange(m_scope, &scope)};
        return std::forward<Work>(work)();
    }
    bool running() const { return m_scope != nullptr; }
    // Nothing when no work runs.
    void stop()
    {
        if (m_scope)
            m_scope->requestStop();
    }

private:
    WorkScope* m_scope = nullptr;
};

// Whether long work runs (a WorkScope is open).
bool WorkRunning();
// Whether the events a yield lets run are running now: a close now comes from outside the work,
// while it waits in that yield.
bool InYield();
// Asks all running work to stop (a close): its loops end at their next yield. Nothing when no work
// runs.
void RequestWorkStop();
// The innermost running work was asked to stop: by a close, or by a Stop of its own or of work
// around it.
bool WorkStopRequested();
// All running work was asked to stop by a close, not only a part of it by its Stop.
bool WorkStopRequestedByClose();
// The one close policy of a dialog whose work the user may not leave half done (a search, a backup,
// an export): whether it refuses a close now. While `working` it does, unless a close stops all
// work (the program's end, which waits for the work to unwind before it ends the engine).
bool RefuseCloseDuringWork(bool working);
// `step` once no work runs: at once when none does, otherwise when the outermost scope has ended.
void AfterWork(std::function<void()> step);
// `step` once no work runs and every AfterWork step has run, also those given after it or by other
// steps, and no such step is running: the end of what the steps close (the table engine, after
// every window's close path, whichever close came first). At once when nothing waits or runs.
void AfterWorkLast(std::function<void()> step);

// Test seam: called on each yield that runs events, just before they run (null: none). Returns the
// previous hook.
std::function<void()> SetYieldHook(std::function<void()> hook);

} // namespace common
