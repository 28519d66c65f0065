#pragma once
// A record of how long each step of the start-up took: the start-up marks the end of each step
// with its name, and the start-up benchmark prints the list. Marking costs a clock read and a
// push; nothing is printed by the program itself.
#include <QElapsedTimer>
#include <QString>
#include <vector>

namespace shell {

struct StartupStep
{
    QString name;
    qint64 atMs = 0; // since the trace was started
};

class StartupTrace
{
public:
    static StartupTrace& instance();
    // Starts a new trace (the steps recorded so far are dropped).
    void start();
    // The step that ends now.
    void mark(const QString& name);
    const std::vector<StartupStep>& steps() const { return m_steps; }

private:
    QElapsedTimer m_clock;
    std::vector<StartupStep> m_steps;
};

inline void MarkStartupStep(const QString& name)
{
    StartupTrace::instance().mark(name);
}

} // namespace shell
