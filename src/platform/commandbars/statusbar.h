#pragma once
// The status bar: panes addressed by id (from 1501): text panes, a switch pane (a row of
// toggle buttons, one selected) and a zoom slider pane. A right-click lists the panes by
// caption with their values and lets the user hide or show each one.
#include "commandbars/zoomslider.h"

#include <QIcon>
#include <QStatusBar>

class QHBoxLayout;

namespace commandbars {

class CommandBars;

struct SwitchItem
{
    int id = 0;
    QString toolTip;
    QIcon icon; // empty: the command bars' icon store supplies the id's icon
};

class StatusPane : public QWidget
{
    Q_OBJECT
public:
    enum class Kind
    {
        Text,
        Switch,
        Slider
    };

    StatusPane(int id, Kind kind, QWidget* parent);

    int id() const { return m_id; }
    Kind kind() const { return m_kind; }

    QString text() const { return m_text; }
    void setText(const QString& text);
    // The pane's name and value in the pane list.
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    QString value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }

    // Width in pixels; 0 fits the text.
    void setWidth(int width);
    void setStretch(bool stretch);
    bool stretches() const { return m_stretch; }
    void setAlignment(Qt::Alignment alignment);
    void setMargins(int left, int right);
    int marginLeft() const { return m_marginLeft; }
    int marginRight() const { return m_marginRight; }
    void setBorder(bool border);
    bool hasBorder() const { return m_border; }
    // Drawn as a button: highlighted under the pointer; a click emits clicked().
    void setButtonStyle(bool button);

    // Switch panes.
    void setSwitchItems(const QList<SwitchItem>& items);
    QList<SwitchItem> switchItems() const { return m_items; }
    void setSelected(int itemId);
    int selected() const { return m_selected; }
    QRect switchRect(int itemId) const;
    // What an item's picture is drawn on now: the bar, or the item's lit face while it is
    // selected or under the pointer. The picture's drawing is chosen for it.
    QColor switchBackground(int itemId) const;

    // Slider panes.
    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    void setPosition(int position);
    int position() const { return m_pos; }
    void setButtonToolTips(const QString& decrease, const QString& increase);
    QRect decreaseRect() const;
    QRect increaseRect() const;
    QRect trackRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void setRightPart(bool right) { m_rightPart = right; }
    bool isRightPart() const { return m_rightPart; }

signals:
    void clicked();
    void switchClicked(int itemId);
    void sliderScrolled(int command, int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int positionAt(int x) const;
    int thumbX() const;

    int m_id;
    Kind m_kind;
    QString m_text;
    QString m_caption;
    QString m_value;
    int m_width = 0;
    bool m_stretch = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_marginLeft = 4;
    int m_marginRight = 4;
    bool m_border = true;
    bool m_button = false;
    bool m_rightPart = false;
    QList<SwitchItem> m_items;
    int m_selected = 0;
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    QString m_decreaseTip;
    QString m_increaseTip;
    bool m_dragging = false;
    QPoint m_hoverPos{-1, -1};
};

class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Icons of switch items come from here when the item brings none.
    void setCommandBars(CommandBars* bars) { m_bars = bars; }

    StatusPane* addPane(int id, const QString& text = {});
    StatusPane* addSwitchPane(int id, const QList<SwitchItem>& items, int selectedId);
    StatusPane* addSliderPane(int id, int minimum, int maximum, int position, int width = 130);

    StatusPane* pane(int id) const;
    QList<StatusPane*> panes() const { return m_panes; }
    // Text of a pane by id; a missing id is ignored (setter) or gives an empty text.
    void setPaneText(int id, const QString& text);
    QString paneText(int id) const;
    void removePane(int id);

    // The panes after `index` (counted from 0) form the right part, drawn apart.
    void setDividerAfter(int index);
    // Offer the pane list on right-click.
    void setCustomizable(bool on) { m_customizable = on; }
    bool isCustomizable() const { return m_customizable; }
    // The pane list as the context menu shows it: "caption<TAB>value" per pane.
    QStringList paneListEntries() const;

    QSize sizeHint() const override;

signals:
    void paneClicked(int paneId);
    void switchClicked(int paneId, int itemId);
    void sliderScrolled(int paneId, int command, int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    StatusPane* add(StatusPane* pane);
    void relayout();

    CommandBars* m_bars = nullptr;
    QWidget* m_container;
    QHBoxLayout* m_layout;
    QList<StatusPane*> m_panes;
    int m_dividerAfter = -1;
    bool m_customizable = false;
};

} // namespace commandbars
