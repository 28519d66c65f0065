#pragma once
// A toolbar: a fixed, full-width bar of small buttons, labels, edit boxes and check items,
// placed by its window at an edge of a pane or dialog. Its controls share the window's
// command-id space (CommandBars).
#include "commandbars/items.h"

#include <QWidget>

class QHBoxLayout;

namespace cmdbars {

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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CommandBars* m_bars;
    QString m_title;
    QHBoxLayout* m_layout;
    QList<Control*> m_controls;
    QList<QWidget*> m_widgets;
    QList<QWidget*> m_separatorBefore;
    Qt::Edges m_borders = Qt::BottomEdge;
};

} // namespace cmdbars
