/*
 * Closes the application's remaining windows one at a time, each through its own close().
 * CloseMenusAndDialogs first closes the active pop-up menus and modal dialogs, topmost first.
 * CloseOtherWindows then repeatedly picks the most deeply owned visible top-level window, so owned
 * windows go before their owners. A window that refuses to close goes into a set that is skipped
 * from then on, which keeps both loops finite.
 */
#include "shell/windowclose.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace shell {

namespace {

// How many windows own `window` (0 for a window of its own).
int ownerDepth(const QWidget* window)
{
    int depth = 0;
    for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget())
        if (w->isWindow())
            ++depth;
    return depth;
}

bool closable(const QWidget* window, const QWidget* keep)
{
    // Hidden windows, the desktop widget and widgets marked WA_DontShowOnScreen are not counted,
    // so they neither get closed nor keep the loop running.
    return window != keep && window->isVisible() && window->windowType() != Qt::Desktop &&
           !window->testAttribute(Qt::WA_DontShowOnScreen);
}

} // namespace

void CloseMenusAndDialogs(QWidget* keep)
{
    QSet<QWidget*> refused;
    for (;;) {
        QWidget* top = QApplication::activePopupWidget();
        if (!top)
            top = QApplication::activeModalWidget();
        // Meeting `keep` or a widget that refused earlier ends the whole loop, because any menu or
        // dialog below it is not active and cannot be reached.
        if (!top || top == keep || refused.contains(top))
            return;
        const QPointer<QWidget> guard(top);
        // close() may delete the widget, so the QPointer is checked before isVisible is called. A
        // widget that is gone or hidden counts as closed even when close() returned false.
        if (!top->close() && guard && guard->isVisible())
            refused.insert(top);
    }
}

void CloseOtherWindows(QWidget* keep)
{
    CloseMenusAndDialogs(keep);
    QSet<QWidget*> refused;
    for (;;) {
        // One at a time: a close path may close or delete other windows.
        QWidget* next = nullptr;
        int nextDepth = -1;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!closable(window, keep) || refused.contains(window))
                continue;
            const int depth = ownerDepth(window);
            // The strict "greater than" keeps the first of several windows of equal depth, as
            // listed by topLevelWidgets.
            if (depth > nextDepth) {
                next = window;
                nextDepth = depth;
            }
        }
        if (!next)
            return;
        const QPointer<QWidget> guard(next);
        if (!next->close() && guard && guard->isVisible())
            refused.insert(next);
    }
}

} // namespace shell
