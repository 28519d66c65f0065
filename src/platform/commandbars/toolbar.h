#pragma once
// A toolbar: a fixed, full-width bar of small buttons, labels, edit boxes and check items,
// placed by its window at an edge of a pane or dialog. Its controls share the window's
// command-id space (CommandBars).
//
// A bar narrower than its items first shows buttons from the right as their picture alone
// (the caption stays in the tooltip), then leaves the last items out and offers their commands
// under a "»" button at its right end; it never cuts an item.
#include "commandbars/items.h"

#include <QWidget>

class QToolButton;

namespace commandbars {

class BarButton;
class CommandBars;
class Control;

class Toolbar : public QWidget
{
    Q_OBJECT
public:
    Toolbar(CommandBars* bars, const QString& title, const QList<Item>& items, QWidget* parent);

    QString title() const { return m_title; }
    void setItems(const QList<Item>& items);
    QList<Control*> controls() const { return m_controls; }
    // Which edges get a border line (default: bottom).
    void setBorders(Qt::Edges edges);
    // The bar asks for room to show every item (buttons as their picture alone at the narrowest)
    // instead of offering what does not fit under "»".
    void setKeepsItemsInSight(bool keep);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void relayout();
    void scheduleRelayout();

    CommandBars* m_bars;
    QString m_title;
    QList<Item> m_items;
    QList<Control*> m_controls;
    QList<QWidget*> m_widgets;
    QList<QWidget*> m_separatorBefore;
    QList<bool> m_leftOut; // per item: offered under "»" at the present width
    QToolButton* m_more = nullptr;
    Qt::Edges m_borders = Qt::BottomEdge;
    bool m_keepInSight = false;
    bool m_inLayout = false;
    bool m_relayoutQueued = false;
};

} // namespace commandbars
