/*
 * Gives every Reporter hook an empty body, so a subclass overrides only what it shows; yield()
 * alone acts, and SilentReporter returns one shared instance.
 */
#include "update/reporter.h"

#include "common/yield.h"

namespace update {

void Reporter::status(const QString&) {}
void Reporter::counter(const QString&) {}
void Reporter::progressRange(int) {}
void Reporter::progressValue(int) {}
void Reporter::packageInstalled(int, int) {}
void Reporter::returnFocus() {}

void Reporter::yield()
{
    common::YieldToEventLoop();
}

Reporter& SilentReporter()
{
    static Reporter silent;
    return silent;
}

} // namespace update
