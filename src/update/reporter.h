#pragma once
// What the installation tells the update window while it runs, without knowing the window: the
// status line, the counter line, the progress bar and the package grid. The window implements it;
// tests record it. Every member has a do-nothing default except yield(), which lets the event loop
// run now and then (common/yield.h).
#include <QString>

namespace update {

class Reporter
{
public:
    virtual ~Reporter() = default;
    // The status line (the window's lblStatus).
    virtual void status(const QString& text);
    // The counter line (lblcount); an empty text clears it.
    virtual void counter(const QString& text);
    // The progress bar (prgProgress): its range becomes 0 to `maximum` and its value 0.
    virtual void progressRange(int maximum);
    virtual void progressValue(int value);
    // Package `index` (from 0, in the run's order) of `count` is installed: its grid row shows
    // "Installed" and the next one "Process ...".
    virtual void packageInstalled(int index, int count);
    // A merge, a word-index build or the history save has ended: the window takes the focus back.
    virtual void returnFocus();
    // Called once per package, record or word; lets the window repaint.
    virtual void yield();
};

// A reporter that says nothing (the default when none is given).
Reporter& SilentReporter();

} // namespace update
