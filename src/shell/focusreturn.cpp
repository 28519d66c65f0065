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
    return w && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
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
        if ((type != QEvent::WindowActivate && type != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow())
            return false;
        if (type == QEvent::WindowActivate)
            remember(widget);
        else if (widget->windowHandle() && QGuiApplication::focusWindow() == widget->windowHandle())
            handOn(widget);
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
        QTimer::singleShot(0, this, [this, parent, closing = QPointer<QWidget>(closing)] {
            // A window manager, or the program itself, may have given the focus on already.
            if (const QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
                return;
            // A modal dialog still up keeps the focus: the windows under it take no keys.
            QWidget* modal = QApplication::activeModalWidget();
            QWidget* to = modal && modal != closing && modal->isVisible() ? modal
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

} // namespace shell
