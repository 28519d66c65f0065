#include "common/yield.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace common {

namespace {
struct YieldClock
{
    QElapsedTimer sinceLast;
    int interval = 15;
};

YieldClock& clock()
{
    static YieldClock c;
    return c;
}
} // namespace

bool YieldToEventLoop(bool force)
{
    YieldClock& c = clock();
    if (!QCoreApplication::instance())
        return false;
    if (!force && c.sinceLast.isValid() && c.sinceLast.elapsed() < c.interval)
        return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    c.sinceLast.start();
    return true;
}

int SetYieldInterval(int milliseconds)
{
    const int previous = clock().interval;
    clock().interval = milliseconds < 0 ? 0 : milliseconds;
    return previous;
}

} // namespace common
