/*
 * Stops a click on a view's empty area from clearing its selection: a filter on the view's
 * viewport swallows a press or double-click that lands on no item, gives the view focus instead,
 * and then swallows that press's drag moves and its release.
 */
#include "docview/gridclicks.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace docview {

namespace {

class EmptyClickFilter : public QObject
{
public:
    explicit EmptyClickFilter(QAbstractItemView* view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // The view clears its selection for a press on no item; the press only focuses it.
            const auto* e = static_cast<QMouseEvent*>(event);
            // The flag stays set until the release that leaves no button held, so the whole
            // gesture is swallowed.
            m_swallowing = !m_view->indexAt(e->position().toPoint()).isValid();
            if (m_swallowing && m_view->focusPolicy() & Qt::ClickFocus)
                m_view->setFocus(Qt::MouseFocusReason);
            return m_swallowing;
        }
        case QEvent::MouseMove:
            // A press that went nowhere drags nothing either.
            return m_swallowing && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
        case QEvent::MouseButtonRelease: {
            const bool swallow = m_swallowing;
            // buttons() lists the buttons still down after this release, so with two buttons
            // pressed, swallowing ends only when the last one goes up.
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                m_swallowing = false;
            return swallow;
        }
        default:
            return false;
        }
    }

private:
    QAbstractItemView* m_view;
    bool m_swallowing = false;
};

} // namespace

void KeepRowOnEmptyClicks(QAbstractItemView* view)
{
    // The filter's parent is the view, so the view deletes it.
    view->viewport()->installEventFilter(new EmptyClickFilter(view));
}

} // namespace docview
