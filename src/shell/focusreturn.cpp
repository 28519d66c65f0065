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

    // `window` was shown, or brought to the front by a command (new or found open): where the
    // focus goes after a dialog that closed before it. A window that cannot take the focus (a
    // tooltip, a pop-up menu) is no answer and is not counted.
    void noteOpened(QWidget* window)
    {
        if (!canTakeFocus(window))
            return;
        m_lastOpened = window;
        ++m_opened;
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
            noteOpened(widget);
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
        const quint64 opened = m_opened;
        QTimer::singleShot(0, this, [this, parent, opened, closing = QPointer<QWidget>(closing)] {
            // A window manager, or the program itself, may have given the focus on already.
            if (const QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
                return;
            // A modal dialog still up keeps the focus: the windows under it take no keys. A window
            // shown or brought to the front since the dialog closed (the window its command opened,
            // or found open and loaded the answer into) is where the user looks: the window under
            // the dialog must not come up over it.
            QWidget* modal = QApplication::activeModalWidget();
            QWidget* answer = m_opened != opened && m_lastOpened != closing.data() && canTakeFocus(m_lastOpened)
                                  ? m_lastOpened.data()
                                  : nullptr;
            QWidget* to = modal && modal != closing && modal->isVisible() ? modal
                          : answer                                         ? answer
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
    // The window shown or brought to the front last, and how many were so far.
    QPointer<QWidget> m_lastOpened;
    quint64 m_opened = 0;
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
    // A window found open is not shown again: tell the focus return, so that a dialog or menu
    // that closed just before (the one whose answer this is) does not hand the focus back to the
    // window under it once this call has returned.
    if (FocusReturn* focusReturn = instance())
        focusReturn->noteOpened(top);
}

} // namespace shell
