#pragma once
// The painted buttons of the bars (ribbon groups, tab row, quick-access bar, toolbars) and
// the painting helpers they share. Each button shows one Control and follows its state.
#include "commandbars/control.h"
#include "commandbars/theme.h"

#include <QPointer>
#include <QToolButton>
#include <functional>

class QMenu;

namespace commandbars {

class CommandBars;

enum class ButtonMode
{
    Large,    // 32 px icon over a one- or two-line caption (ribbon groups)
    Small,    // 16 px icon with the caption beside it
    IconOnly, // 16 px icon (the caption when there is no icon)
    App       // the ribbon's application button
};

// The colour the bars of a place are drawn in under the current theme (tab row and
// quick-access bar: the frame; ribbon groups; toolbars; menus).
QColor BarBackground(Place place);

// The "»" button of a bar short of room, hidden until the bar leaves something out. Its menu is
// emptied and filled by `fill` each time it opens, from what is left out at that moment.
QToolButton* MakeMoreButton(QWidget* bar, const QString& objectName, std::function<void(QMenu*)> fill);

class BarButton : public QToolButton
{
    Q_OBJECT
public:
    BarButton(CommandBars* bars, Control* control, ButtonMode mode, QWidget* parent);

    Control* control() const { return m_control; }
    ButtonMode mode() const { return m_mode; }
    // A bar short of room shows a small button as its picture alone (Small <-> IconOnly).
    void setMode(ButtonMode mode);
    // The caption as the button shows it ("&&" as "&", no access-key marker).
    QString shownText() const;
    // The caption split over the lines a large button uses.
    QStringList captionLines() const;
    bool showsIcon() const;
    bool showsCaption() const { return showsCaptionIn(m_mode); }
    bool showsCaptionIn(ButtonMode mode) const;
    // What the button's picture is drawn on now: its bar, or its own lit face while hovered,
    // pressed or checked. The picture's drawing is chosen for it.
    QColor backdrop() const;

    QSize sizeHint() const override { return sizeHintIn(m_mode); }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The size the button would take in another mode (a bar choosing how to fit its items).
    QSize sizeHintIn(ButtonMode mode) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void sync();
    int paintState() const; // paint::Normal, Hover, Pressed, Checked
    bool isSplit() const;
    bool hasArrow() const;
    QRect arrowPartRect() const; // split buttons: the part that opens the menu

    CommandBars* m_bars;
    QPointer<Control> m_control;
    ButtonMode m_mode;
    QIcon m_icon;
    int m_paintedState = 0; // the state of the last paint
};

// The minimise toggle of the ribbon's tab row (a chevron).
class ChevronButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ChevronButton(QWidget* parent);
    void setPointingDown(bool down);
    bool pointingDown() const { return m_down; }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_down = false;
};

// The widget that shows a control in a bar: a BarButton for buttons, drop-downs, check
// boxes and labels; a caption plus a line edit or combo box for edit and combo items.
QWidget* createBarWidget(CommandBars* bars, Control* control, ButtonMode mode, QWidget* parent,
                         bool editorCaptions);

namespace paint {

enum State
{
    Normal = 0,
    Hover = 1,
    Pressed = 2,
    Checked = 4
};

// Rounded, gradient-filled highlight of a hovered, pressed or checked button.
void buttonBackground(QPainter& p, const QRectF& rect, int state, const ThemePalette& t);
// A small downward triangle centred on `center`.
void arrow(QPainter& p, const QPointF& center, const QColor& color, bool up = false);
// Draws a caption with its access key underlined while Alt is held.
void caption(QPainter& p, const QRect& rect, int flags, const QString& captionText);
// True while the user holds Alt in this application (access keys are shown).
bool accessKeysShown();
// A vertical separator line with faded ends.
void vSeparator(QPainter& p, qreal x, qreal top, qreal bottom, const QColor& color);

} // namespace paint

} // namespace commandbars
