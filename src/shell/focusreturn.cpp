#include "shell/focusreturn.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace shell {

namespace {

bool canTakeFocus(const QWidget* w)
{
    return w && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
           !w->testAttribute(Qt::WA_ShowWithoutActivating) && !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

class FocusReturn : public QObject
{
public:
    // Lives as long as the application.
    FocusReturn()
        : QObject(qApp)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::WindowActivate && type != QEvent::Hide && type != QEvent::Show) ||
            !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow())
            return false;
        if (type == QEvent::WindowActivate) {
            remember(widget);
        } else if (type == QEvent::Show) {
            m_lastShown = widget;
            ++m_shows;
        } else if (widget->windowHandle() && QGuiApplication::focusWindow() == widget->windowHandle()) {
            handOn(widget);
        }
        return false;
    }

private:
    void remember(QWidget* window)
    {
        std::erase_if(m_history, [window](const QPointer<QWidget>& w) { return !w || w == window; });
        m_history.emplace_back(window);
    }

    // `closing` had the focus and is being hidden. The parent is taken now: by the time the queue
    // runs, a dialog that lived on the stack is gone.
    void handOn(QWidget* closing)
    {
        QPointer<QWidget> parent = closing->parentWidget() ? closing->parentWidget()->window() : nullptr;
        const quint64 shows = m_shows;
        QTimer::singleShot(0, this, [this, parent, shows, closing = QPointer<QWidget>(closing)] {
            // A window manager, or the program itself, may have given the focus on already.
            if (const QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
                return;
            // A modal dialog still up keeps the focus: the windows under it take no keys. A window
            // shown since the dialog closed (the window its command opened) is where the user
            // looks: the window under the dialog must not come up over it.
            QWidget* modal = QApplication::activeModalWidget();
            QWidget* opened = m_shows != shows && m_lastShown != closing.data() && canTakeFocus(m_lastShown)
                                  ? m_lastShown.data()
                                  : nullptr;
            QWidget* to = modal && modal != closing && modal->isVisible() ? modal
                          : opened                                         ? opened
                          : parent && parent != closing && canTakeFocus(parent) ? parent.data()
                                                                                 : lastActive(closing);
            if (to)
                to->activateWindow();
        });
    }

    QWidget* lastActive(const QWidget* closing) const
    {
        for (auto it = m_history.rbegin(); it != m_history.rend(); ++it)
            if (it->data() != closing && canTakeFocus(it->data()))
                return it->data();
        return nullptr;
    }

    // The program's windows in the order they were activated, the most recent last.
    std::vector<QPointer<QWidget>> m_history;
    // The window shown last, and how many were shown so far.
    QPointer<QWidget> m_lastShown;
    quint64 m_shows = 0;
};

QPointer<FocusReturn>& instance()
{
    static QPointer<FocusReturn> current;
    return current;
}

} // namespace

void InstallFocusReturn()
{
    if (!instance())
        instance() = new FocusReturn;
}

void UninstallFocusReturn()
{
    delete instance().data();
}

void ShowInFront(QWidget* window)
{
    QWidget* top = window->window();
    if (top->isMinimized())
        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    if (!top->isVisible())
        top->show();
    top->raise();
    top->activateWindow();
}

} // namespace shell
