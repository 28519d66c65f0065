#include "common/yield.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace common {

namespace {
struct YieldClock
{
    QElapsedTimer sinceLast;
    int interval = 15;
    int running = 0; // yields whose events run now (nested when an event yields again)
    std::function<void()> hook;
};

YieldClock& clock()
{
    static YieldClock c;
    return c;
}

struct Work
{
    int depth = 0;
    bool stopAll = false; // by a close, until the outermost scope ends
    // The depth of the outermost scope that its Stop asked to stop (the scopes inside it stop with
    // it); above any depth: none.
    int stopDepth = std::numeric_limits<int>::max();
    std::vector<std::function<void()>> afterWork;
    std::vector<std::function<void()>> lastSteps; // AfterWorkLast
    int stepsRunning = 0; // steps of either kind that run now (one may run inside another)
};

Work& work()
{
    static Work w;
    return w;
}
} // namespace

bool YieldToEventLoop(bool force)
{
    YieldClock& c = clock();
    if (!QCoreApplication::instance())
        return false;
    if (!force && c.sinceLast.isValid() && c.sinceLast.elapsed() < c.interval)
        return false;
    ++c.running;
    if (c.hook)
        c.hook();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --c.running;
    c.sinceLast.start();
    return true;
}

bool InYield()
{
    return clock().running > 0;
}

bool YieldInWork(bool force)
{
    YieldToEventLoop(force);
    return !WorkStopRequested();
}

int SetYieldInterval(int milliseconds)
{
    const int previous = clock().interval;
    clock().interval = milliseconds < 0 ? 0 : milliseconds;
    return previous;
}

std::function<void()> SetYieldHook(std::function<void()> hook)
{
    return std::exchange(clock().hook, std::move(hook));
}

WorkScope::WorkScope() : m_depth(++work().depth) {}

namespace {

void runStep(Work& w, std::function<void()>& step)
{
    struct Running
    {
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
    } running(w.stepsRunning);
    step();
}

// Runs what waits for the work's end, once no work runs: the ordinary steps in the order given (a
// step may give further steps, and one may end work of its own, whose end runs the steps given
// meanwhile), then, when no step is running any more, the last steps.
void runSteps(Work& w)
{
    while (w.depth == 0) {
        if (!w.afterWork.empty()) {
            std::vector<std::function<void()>> steps = std::exchange(w.afterWork, {});
            for (std::function<void()>& step : steps)
                runStep(w, step);
            continue;
        }
        // A last step waits for the step that runs now (its work's end runs this too) and for
        // every step that one gives.
        if (w.stepsRunning > 0 || w.lastSteps.empty())
            return;
        std::vector<std::function<void()>> steps = std::exchange(w.lastSteps, {});
        for (std::function<void()>& step : steps)
            runStep(w, step);
    }
}

} // namespace

WorkScope::~WorkScope()
{
    Work& w = work();
    // A Stop of this scope ends with it, a close's with the outermost one.
    if (w.stopDepth >= w.depth)
        w.stopDepth = std::numeric_limits<int>::max();
    if (--w.depth > 0)
        return;
    w.stopAll = false;
    runSteps(w);
}

bool WorkRunning()
{
    return work().depth > 0;
}

void WorkScope::requestStop()
{
    Work& w = work();
    w.stopDepth = std::min(w.stopDepth, m_depth);
}

void RequestWorkStop()
{
    if (WorkRunning())
        work().stopAll = true;
}

bool WorkStopRequested()
{
    const Work& w = work();
    return w.stopAll || w.depth >= w.stopDepth;
}

bool WorkStopRequestedByClose()
{
    return work().stopAll;
}

bool RefuseCloseDuringWork(bool working)
{
    return working && !WorkStopRequestedByClose();
}

void AfterWork(std::function<void()> step)
{
    if (!step)
        return;
    if (!WorkRunning()) {
        step();
        return;
    }
    work().afterWork.push_back(std::move(step));
}

void AfterWorkLast(std::function<void()> step)
{
    if (!step)
        return;
    Work& w = work();
    w.lastSteps.push_back(std::move(step));
    runSteps(w);
}

} // namespace common
