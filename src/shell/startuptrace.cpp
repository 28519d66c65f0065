/*
 * Holds the single process-wide trace, whose steps store the milliseconds since the last start.
 */
#include "shell/startuptrace.h"

namespace shell {

StartupTrace& StartupTrace::instance()
{
    static StartupTrace trace;
    return trace;
}

void StartupTrace::start()
{
    m_steps.clear();
    m_clock.start();
}

void StartupTrace::mark(const QString& name)
{
    // A mark made before start begins the timing here.
    if (!m_clock.isValid())
        m_clock.start();
    m_steps.push_back({name, m_clock.elapsed()});
}

} // namespace shell
