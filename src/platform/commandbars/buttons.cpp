/*
 * Draws and drives the buttons of the command bars: shared paint helpers, BarButton (one per
 * Control), the line-edit and combo-box widgets, the "»" overflow button and the ribbon's chevron.
 * AltTracker is a single application-wide event filter whose `shown` flag every caption reads
 * through paint::accessKeysShown(); when the flag flips it repaints the bar widgets. A BarButton
 * reads its caption, enabled and visible state from its Control in sync(), which runs on each
 * Control::changed. It computes its paint state from the live pointer position and repaints only
 * when that state differs from the one last painted. Its clicks go back to the Control's action.
 */
#include "commandbars/buttons.h"

#include "commandbars/commandbars.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>

namespace commandbars {

namespace {

// Pixel sizes shared by sizeHintIn() and paintEvent(): large and small icon edges, the fixed large
// and small button heights, and the width kept for a drop-down arrow.
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kLargeHeight = 66;
constexpr int kSmallHeight = 22;
constexpr int kArrowWidth = 9;

// Shows access keys while Alt is held, as the system does for menus.
class AltTracker : public QObject
{
public:
    // Built on first call and installed as a filter on the whole application, so every key and
    // window event passes through it; the object is never deleted here and lives until the program
    // ends.
    static AltTracker& instance()
    {
        static AltTracker* tracker = [] {
            auto* t = new AltTracker;
            qApp->installEventFilter(t);
            return t;
        }();
        return *tracker;
    }
    // True while Alt is held; read through paint::accessKeysShown().
    bool shown = false;

protected:
    // Only observes: it returns the base result, so no event is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* ke = static_cast<QKeyEvent*>(event);
            const bool alt = ke->key() == Qt::Key_Alt && event->type() == QEvent::KeyPress;
            // Alt itself sets the flag (true on press, false on release); any other key clears it
            // once Alt is no longer in the modifiers. This covers an Alt release delivered
            // elsewhere. Example: Alt down sets shown, Alt+F keeps it, and a later plain key
            // clears it.
            if (ke->key() == Qt::Key_Alt || (shown && !(ke->modifiers() & Qt::AltModifier)))
                set(alt);
            break;
        }
        // The Alt release may go to another window or program, so losing activation hides the
        // access keys.
        case QEvent::ApplicationDeactivate:
        case QEvent::WindowDeactivate:
            set(false);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Acts only on a real change. It repaints the visible top-level windows and every BarButton
    // and RibbonTabs inside any top-level widget, so their captions redraw with or without
    // underlines.
    void set(bool on)
    {
        if (shown == on)
            return;
        shown = on;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                w->update();
            for (QWidget* child : w->findChildren<QWidget*>()) {
                if (child->inherits("commandbars::BarButton") || child->inherits("commandbars::RibbonTabs"))
                    child->update();
            }
        }
    }
};

// With topOnly, builds an open path with rounded top corners and square bottom corners. Each
// corner is a quadratic curve whose control point is the rectangle corner. Example: r =
// (0,0,100,24), radius 4 runs from (0,24) up to (0,4), curves to (4,0), across to (96,0), curves
// to (100,4) and down to (100,24).
QPainterPath roundedPath(const QRectF& r, qreal radius, bool topOnly = false)
{
    QPainterPath path;
    if (!topOnly) {
        path.addRoundedRect(r, radius, radius);
        return path;
    }
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    path.lineTo(r.bottomRight());
    return path;
}

} // namespace

namespace paint {

bool accessKeysShown()
{
    return AltTracker::instance().shown;
}

// Normal paints nothing; otherwise Pressed outranks Checked and Checked outranks Hover. A checked
// button under the pointer keeps the checked fill but takes the pressed border.
void buttonBackground(QPainter& p, const QRectF& rect, int state, const ThemePalette& t)
{
    if (state == Normal)
        return;
    const Fill* fill = &t.hover;
    QColor border = t.hoverBorder;
    if (state & Pressed) {
        fill = &t.pressed;
        border = t.pressedBorder;
    } else if (state & Checked) {
        fill = &t.checked;
        border = t.checkedBorder;
        if (state & Hover)
            border = t.pressedBorder;
    }
    // The half-pixel inset puts the 1 px pen on pixel centres so the border is sharp.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(border, 1));
    p.setBrush(fill->brush(r));
    p.drawRoundedRect(r, t.radius, t.radius);
    // A soft inner highlight gives the Office look of a lit, slightly raised button.
    if (!(state & Pressed)) {
        QColor inner(255, 255, 255, 90);
        p.setPen(QPen(inner, 1));
        p.setBrush(Qt::NoBrush);
        // The inner radius is clamped so a theme radius of 0 never gives a negative one.
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), std::max(0, t.radius - 1), std::max(0, t.radius - 1));
    }
    p.restore();
}

// The triangle is 7 px wide: pointing down, its base is 1.5 px above c and its tip 2 px below;
// pointing up, its base is 2 px below and its tip 2 px above.
void arrow(QPainter& p, const QPointF& c, const QColor& color, bool up)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPolygonF tri;
    if (up)
        tri << QPointF(c.x() - 3.5, c.y() + 2) << QPointF(c.x() + 3.5, c.y() + 2)
            << QPointF(c.x(), c.y() - 2);
    else
        tri << QPointF(c.x() - 3.5, c.y() - 1.5) << QPointF(c.x() + 3.5, c.y() - 1.5)
            << QPointF(c.x(), c.y() + 2);
    p.drawPolygon(tri);
    p.restore();
}

// The same text shows its access key underlined or hidden depending on the Alt state; "&&" is
// drawn as "&" either way.
void caption(QPainter& p, const QRect& rect, int flags, const QString& captionText)
{
    p.drawText(rect, flags | (accessKeysShown() ? Qt::TextShowMnemonic : Qt::TextHideMnemonic), captionText);
}

// The pen gradient fades from transparent at both ends to full colour between 15% and 85% of the
// height. The +0.5 centres the 1 px line on a pixel column.
void vSeparator(QPainter& p, qreal x, qreal top, qreal bottom, const QColor& color)
{
    QLinearGradient g(QPointF(x, top), QPointF(x, bottom));
    QColor clear = color;
    clear.setAlpha(0);
    g.setColorAt(0, clear);
    g.setColorAt(0.15, color);
    g.setColorAt(0.85, color);
    g.setColorAt(1, clear);
    p.save();
    p.setPen(QPen(QBrush(g), 1));
    p.drawLine(QPointF(x + 0.5, top), QPointF(x + 0.5, bottom));
    p.restore();
}

} // namespace paint

// The button keeps a QPointer to its Control, so each method returns early or draws nothing once
// the Control is gone.
BarButton::BarButton(CommandBars* bars, Control* control, ButtonMode mode, QWidget* parent)
    : QToolButton(parent), m_bars(bars), m_control(control), m_mode(mode)
{
    // Makes sure the Alt filter exists before any button paints a caption.
    AltTracker::instance();
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
    setMouseTracking(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The icon source receives a callback for the colour behind the picture. The QPointer makes a
    // late call after the button is destroyed return an invalid colour.
    m_icon = bars->iconFor(control->item(), [self = QPointer<BarButton>(this)] {
        return self ? self->backdrop() : QColor();
    });
    const ItemKind kind = control->kind();
    // Drop-downs open their menu on a press anywhere (InstantPopup). Split buttons open it only
    // from the arrow part, as mousePressEvent decides.
    if (kind == ItemKind::DropDown || kind == ItemKind::SplitButton) {
        auto* menu = new QMenu(this);
        bars->fillMenu(menu, control->item().items, Place::Popup);
        // Repainted once the menu has gone and the pointer is wherever the user left it.
        connect(menu, &QMenu::aboutToHide, this, [this] { QTimer::singleShot(0, this, qOverload<>(&QWidget::update)); });
        setMenu(menu);
        setPopupMode(kind == ItemKind::DropDown ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
    }
    // Labels take no mouse input, so they never light up or click.
    if (kind == ItemKind::Label)
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Drop-downs only open their menu and labels do nothing; every other kind runs the Control's
    // action.
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_control && m_control->kind() != ItemKind::DropDown && m_control->kind() != ItemKind::Label) {
            // The action may destroy this button, for example when the bar is rebuilt, so the
            // pointer is checked before touching the widget again.
            QPointer<BarButton> self(this);
            m_control->action()->trigger();
            // The command may have run a dialog while the pointer went elsewhere.
            if (self)
                update();
        }
    });
    connect(control, &Control::changed, this, &BarButton::sync);
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this, qOverload<>(&QWidget::update));
    sync();
}

// Copies the Control's state onto the widget and asks the layout to measure again, since the
// caption may have changed size.
void BarButton::sync()
{
    if (!m_control)
        return;
    // The caption keeps its "&" so the access key works (Alt+letter clicks the button).
    if (m_control->kind() == ItemKind::Label)
        setText(displayText(m_control->caption()).replace(u'&', QLatin1String("&&")));
    else
        setText(m_control->caption());
    setToolTip(m_control->action()->toolTip());
    setEnabled(m_control->isEnabled());
    // Visibility is changed only when it differs, so a matching state causes no show or hide.
    if (m_control->isVisible() != !isHidden())
        setVisible(m_control->isVisible());
    updateGeometry();
    update();
}

// A real mode change calls updateGeometry() so the bar re-reads sizeHint().
void BarButton::setMode(ButtonMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    updateGeometry();
    update();
}

QString BarButton::shownText() const
{
    return m_control ? displayText(m_control->caption()) : QString();
}

// The stylesheet hides Qt's own menu indicator, leaving only the "»" glyph. The bar is the context
// of the connection, so the fill lambda is dropped when the bar goes. The button starts hidden;
// the caller shows it.
QToolButton* MakeMoreButton(QWidget* bar, const QString& objectName, std::function<void(QMenu*)> fill)
{
    auto* more = new QToolButton(bar);
    more->setObjectName(objectName);
    more->setText(QStringLiteral("\u00bb"));
    more->setAutoRaise(true);
    more->setFocusPolicy(Qt::NoFocus);
    more->setPopupMode(QToolButton::InstantPopup);
    more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    auto* menu = new QMenu(more);
    QObject::connect(menu, &QMenu::aboutToShow, bar, [menu, fill = std::move(fill)] {
        menu->clear();
        fill(menu);
    });
    more->setMenu(menu);
    more->hide();
    return more;
}

// Uses the middle colour of a place's fill gradient. KeyBinding, and any place not listed, yields
// an invalid QColor.
QColor BarBackground(Place place)
{
    const ThemePalette& t = ThemeManager::instance().palette();
    switch (place) {
    case Place::TabRow:
    case Place::QuickAccess:
        return t.frame.mid(); // above or below the ribbon, the quick-access row is frame
    case Place::Ribbon:
        return (t.groupFrames ? t.groupFrame : t.panel).mid();
    case Place::Toolbar:
        return t.toolbar.mid();
    case Place::Popup:
    case Place::SystemMenu:
        return t.menuBackground;
    case Place::KeyBinding:
        break;
    }
    return {};
}

// Returns an OR of paint flags. Example: a checked toggle under the pointer gives Hover|Checked =
// 5. Check boxes never report Checked, because they draw their own tick instead of a lit face.
int BarButton::paintState() const
{
    if (!m_control)
        return paint::Normal;
    const bool enabled = isEnabled();
    int state = paint::Normal;
    // Lit only while the pointer is really over it: a menu or dialog it opened takes the pointer
    // away without the button hearing of it, and the button would stay lit after they close.
    if (enabled && underMouse() && m_control->kind() != ItemKind::Label &&
        rect().contains(mapFromGlobal(QCursor::pos())))
        state |= paint::Hover;
    if (isDown() && enabled)
        state |= paint::Pressed;
    // A control that is checked but disabled still reports Checked, so it stays marked.
    if (m_control->isChecked() && m_control->kind() != ItemKind::CheckBox)
        state |= paint::Checked;
    return state;
}

// Follows the same priority as paint::buttonBackground, so the icon is chosen for the colour
// actually painted behind it.
QColor BarButton::backdrop() const
{
    if (!m_control)
        return {};
    const ThemePalette& t = ThemeManager::instance().palette();
    const int state = paintState();
    if (state & paint::Pressed)
        return t.pressed.mid();
    if (state & paint::Checked)
        return t.checked.mid();
    if (state & paint::Hover)
        return t.hover.mid();
    return BarBackground(m_control->place());
}

// No icon for labels, check boxes, the CaptionOnly style, the App mode or an empty icon.
bool BarButton::showsIcon() const
{
    if (m_icon.isNull() || !m_control)
        return false;
    if (m_control->kind() == ItemKind::Label || m_control->kind() == ItemKind::CheckBox)
        return false;
    return m_control->item().style != ButtonStyle::CaptionOnly && m_mode != ButtonMode::App;
}

// In IconOnly mode the caption stays only when there is no icon or the style asks for a caption.
// In other modes it is dropped only for an IconOnly-style item that has an icon. Example: a
// Small-mode IconOnly-style item with an icon shows no caption.
bool BarButton::showsCaptionIn(ButtonMode mode) const
{
    if (!m_control)
        return false;
    if (mode == ButtonMode::IconOnly)
        return !showsIcon() || m_control->item().style == ButtonStyle::IconAndCaption ||
               m_control->item().style == ButtonStyle::CaptionOnly;
    return m_control->item().style != ButtonStyle::IconOnly || !showsIcon();
}

bool BarButton::isSplit() const
{
    return m_control && m_control->kind() == ItemKind::SplitButton;
}

bool BarButton::hasArrow() const
{
    return m_control &&
           (m_control->kind() == ItemKind::DropDown || m_control->kind() == ItemKind::SplitButton);
}

// simplified() collapses runs of spaces. Anything other than a Large button with at least two
// words gives one line, which may be empty.
QStringList BarButton::captionLines() const
{
    if (!m_control)
        return {};
    const QString raw = m_control->caption().simplified();
    const QStringList words = raw.split(u' ', Qt::SkipEmptyParts);
    if (m_mode != ButtonMode::Large || words.size() < 2)
        return {raw};
    // Two lines of the most even width, as the ribbon shows large captions.
    const QFontMetrics fm(font());
    int best = -1;
    int bestWidth = INT_MAX;
    // Tries every split point and keeps the one whose wider half is narrowest, measuring the shown
    // text so access-key markers don't count. The strict "<" keeps the earliest split on a tie.
    // Example: "Insert Table Row" compares "Insert"|"Table Row" with "Insert Table"|"Row".
    for (int i = 1; i < words.size(); ++i) {
        const int w = std::max(fm.horizontalAdvance(displayText(words.mid(0, i).join(u' '))),
                               fm.horizontalAdvance(displayText(words.mid(i).join(u' '))));
        if (w < bestWidth) {
            bestWidth = w;
            best = i;
        }
    }
    return {words.mid(0, best).join(u' '), words.mid(best).join(u' ')};
}

// Every case here mirrors the layout paintEvent() uses, so a change to one needs the same change
// in the other.
QSize BarButton::sizeHintIn(ButtonMode mode) const
{
    const QFontMetrics fm(font());
    if (!m_control)
        return {0, 0};
    switch (mode) {
    case ButtonMode::Large: {
        int w = showsIcon() ? kLargeIcon : 0;
        const QStringList lines = captionLines();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            int lw = fm.horizontalAdvance(displayText(lines[i]));
            // The arrow sits after the second line of a two-line caption, so only that line gets
            // wider.
            if (i == lines.size() - 1 && hasArrow() && lines.size() == 2)
                lw += kArrowWidth + 2;
            w = std::max(w, lw);
        }
        // Padding is 10 px and the width is at least 42; the height is always 66.
        return {std::max(w + 10, 42), kLargeHeight};
    }
    case ButtonMode::App: {
        QFont f = font();
        f.setWeight(QFont::DemiBold);
        return {QFontMetrics(f).horizontalAdvance(shownText()) + 30, 24};
    }
    case ButtonMode::Small:
    case ButtonMode::IconOnly: {
        // The 6 px is 3 px of margin on each side. Example: a Small button with an icon, a 40 px
        // caption and no arrow is 6+16+4+40+4 = 70 wide, 22 high.
        int w = 6;
        if (m_control->kind() == ItemKind::CheckBox)
            w += 13 + 5;
        if (showsIcon())
            w += kSmallIcon;
        if (showsCaptionIn(mode)) {
            if (showsIcon())
                w += 4;
            int text = fm.horizontalAdvance(shownText().trimmed());
            // A label reserves room for its widest expected text, so its width doesn't change as
            // the text does.
            if (m_control->kind() == ItemKind::Label)
                text = std::max(text, fm.horizontalAdvance(m_control->item().widestText));
            w += text + (mode == ButtonMode::Small ? 4 : 2);
        }
        if (hasArrow())
            w += kArrowWidth + (isSplit() ? 4 : 1);
        // Never narrower than it is tall (22 px).
        return {std::max(w, kSmallHeight), kSmallHeight};
    }
    }
    return {};
}

// On a large button the menu part is everything below the icon band (3+32+3 = 38 px from the top).
// Otherwise it is the rightmost 14 px.
QRect BarButton::arrowPartRect() const
{
    if (m_mode == ButtonMode::Large)
        return QRect(0, 3 + kLargeIcon + 3, width(), height() - (3 + kLargeIcon + 3));
    return QRect(width() - kArrowWidth - 5, 0, kArrowWidth + 5, height());
}

// For split buttons, a press inside arrowPartRect opens the menu. Elsewhere QToolButton's press
// handling is skipped, so only arrowPartRect decides where the menu opens.
void BarButton::mousePressEvent(QMouseEvent* event)
{
    if (isSplit() && event->button() == Qt::LeftButton) {
        if (arrowPartRect().contains(event->position().toPoint())) {
            showMenu();
            return;
        }
        // The main part acts as a plain button.
        QAbstractButton::mousePressEvent(event);
        return;
    }
    QToolButton::mousePressEvent(event);
}

// An access key on a drop-down opens its menu and is consumed even when the button is disabled.
bool BarButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut && menu() && m_control && m_control->kind() == ItemKind::DropDown) {
        // An access key on a drop-down opens its list.
        if (isEnabled())
            showMenu();
        return true;
    }
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // Pointer and activation events repaint only when the computed state differs from the one
        // last painted.
        if (paintState() != m_paintedState)
            update();
        break;
    default:
        break;
    }
    return QToolButton::event(event);
}

void BarButton::paintEvent(QPaintEvent*)
{
    if (!m_control)
        return;
    const ThemePalette& t = ThemeManager::instance().palette();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool enabled = isEnabled();
    const int state = paintState();
    // Stored for event(), which compares against it to skip needless repaints.
    m_paintedState = state;
    const bool hovered = state & paint::Hover;
    // Buttons on the window frame (tab row, quick-access bar) use the frame's text colour
    // unless lit, since a dark frame needs light text.
    const bool onFrame = m_control->place() == Place::TabRow || m_control->place() == Place::QuickAccess;
    const QColor normalText = (onFrame && state == paint::Normal) ? t.tabText : t.text;
    const QColor textColor = enabled ? normalText : t.disabledText;
    const QColor arrowColor =
        enabled ? ((onFrame && state == paint::Normal) ? t.tabText : t.arrow) : t.disabledText;
    const QIcon::Mode iconMode = enabled ? QIcon::Normal : QIcon::Disabled;

    if (m_mode == ButtonMode::App) {
        const QRectF r = QRectF(rect()).adjusted(0, 1, 0, 0);
        p.setRenderHint(QPainter::Antialiasing, true);
        const Fill& fill = (hovered || isDown()) ? t.appButtonHover : t.appButton;
        p.setPen(Qt::NoPen);
        p.setBrush(fill.brush(r));
        p.drawPath(roundedPath(r, t.radius + 1, true));
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.drawLine(QPointF(r.left() + 3, r.top() + 1.5), QPointF(r.right() - 3, r.top() + 1.5));
        QFont f = font();
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(t.appButtonText);
        paint::caption(p, rect().adjusted(0, 1, 0, 0), Qt::AlignCenter, m_control->caption());
        return;
    }

    paint::buttonBackground(p, QRectF(rect()), state, t);
    // The line between the two parts of a split button appears only while hovered and not pressed.
    if (isSplit() && (state & paint::Hover) && !(state & paint::Pressed)) {
        // A split button shows where its two parts meet.
        const QRect arrowPart = arrowPartRect();
        p.setPen(QPen(t.hoverBorder, 1));
        if (m_mode == ButtonMode::Large)
            p.drawLine(QPointF(2, arrowPart.top() + 0.5), QPointF(width() - 2, arrowPart.top() + 0.5));
        else
            p.drawLine(QPointF(arrowPart.left() + 0.5, 2), QPointF(arrowPart.left() + 0.5, height() - 2));
    }

    p.setPen(textColor);
    if (m_mode == ButtonMode::Large) {
        const QStringList lines = captionLines();
        const QFontMetrics fm(font());
        int y = 3;
        if (showsIcon()) {
            const QPixmap pm = m_icon.pixmap(QSize(kLargeIcon, kLargeIcon), devicePixelRatioF(), iconMode);
            p.drawPixmap(QRect((width() - kLargeIcon) / 2, y, kLargeIcon, kLargeIcon), pm);
            y += kLargeIcon + 2;
        } else {
            // Without an icon, space for two caption lines is centred vertically.
            y = (height() - fm.height() * 2) / 2;
        }
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString shown = displayText(lines[i]);
            int lw = fm.horizontalAdvance(shown);
            const bool arrowHere = hasArrow() && i == lines.size() - 1 && lines.size() == 2;
            const int total = lw + (arrowHere ? kArrowWidth + 2 : 0);
            const QRect lineRect((width() - total) / 2, y, lw + 2, fm.height());
            paint::caption(p, lineRect, Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
            if (arrowHere)
                paint::arrow(p,
                             QPointF(lineRect.left() + lw + 2 + kArrowWidth / 2.0, y + fm.height() / 2.0 + 1),
                             arrowColor);
            y += fm.height();
        }
        // A one-line caption puts its arrow below the text, centred.
        if (hasArrow() && lines.size() < 2)
            paint::arrow(p, QPointF(width() / 2.0, y + fm.height() / 2.0), arrowColor);
        return;
    }

    // Small and icon-only buttons, check boxes and labels.
    int x = 3;
    if (m_control->kind() == ItemKind::CheckBox) {
        // The 12 px box is centred vertically; the tick is a three-point polyline inside it.
        const QRectF box(x + 0.5, (height() - 13) / 2 + 0.5, 12, 12);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(enabled ? t.pressedBorder : t.disabledText, 1));
        p.setBrush(hovered ? t.hover.brush(box) : QBrush(t.menuBackground));
        p.drawRoundedRect(box, 2, 2);
        if (m_control->isChecked()) {
            QPen tick(enabled ? t.text : t.disabledText, 1.8);
            tick.setCapStyle(Qt::RoundCap);
            tick.setJoinStyle(Qt::RoundJoin);
            p.setPen(tick);
            p.setBrush(Qt::NoBrush);
            const QPointF o = box.topLeft();
            p.drawPolyline(QPolygonF{o + QPointF(2.8, 6.4), o + QPointF(5.2, 8.8), o + QPointF(9.4, 3.4)});
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        x += 13 + 5;
    }
    if (showsIcon()) {
        const QPixmap pm = m_icon.pixmap(QSize(kSmallIcon, kSmallIcon), devicePixelRatioF(), iconMode);
        // A lone icon, with no caption and no arrow, is centred; otherwise it follows the check
        // box or the margin.
        const int iconX = (m_mode == ButtonMode::IconOnly && !showsCaption() && !hasArrow())
                              ? (width() - kSmallIcon) / 2
                              : x;
        p.drawPixmap(QRect(iconX, (height() - kSmallIcon) / 2, kSmallIcon, kSmallIcon), pm);
        // The 4 px gap before the caption matches the one counted in sizeHintIn().
        x = iconX + kSmallIcon + 4;
    }
    if (showsCaption()) {
        p.setPen(textColor);
        // The right edge leaves the same arrow room as sizeHintIn().
        const int right = width() - (hasArrow() ? kArrowWidth + (isSplit() ? 4 : 1) : 0);
        // A label with room kept for a wider text stands in the middle of that room.
        const bool roomy = m_control->kind() == ItemKind::Label && !m_control->item().widestText.isEmpty();
        paint::caption(p, QRect(x, 0, right - x, height()),
                       (roomy ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, text().trimmed());
    }
    if (hasArrow())
        paint::arrow(p, QPointF(width() - 3 - kArrowWidth / 2.0, height() / 2.0), arrowColor);
}

// Edit and combo items become a row widget, with an optional caption label before the editor.
// Every other kind becomes a BarButton. With editorCaptions the caption shows unless the style is
// IconOnly; without it, only the CaptionOnly and IconAndCaption styles show it.
QWidget* createBarWidget(CommandBars* bars, Control* control, ButtonMode mode, QWidget* parent,
                         bool editorCaptions)
{
    const ItemKind kind = control->kind();
    if (kind != ItemKind::Edit && kind != ItemKind::ComboBox)
        return new BarButton(bars, control, mode, parent);
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(3, 0, 2, 0);
    row->setSpacing(5);
    const Item& item = control->item();
    const bool caption = editorCaptions ? item.style != ButtonStyle::IconOnly
                                        : (item.style == ButtonStyle::CaptionOnly ||
                                           item.style == ButtonStyle::IconAndCaption);
    if (caption && !item.caption.isEmpty()) {
        auto* label = new QLabel(item.caption, box);
        label->setObjectName(QStringLiteral("cmdbarsEditorCaption"));
        row->addWidget(label);
    }
    // A width of zero or less falls back to 140 px.
    const int width = item.width > 0 ? item.width : 140;
    if (kind == ItemKind::Edit) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("cmdbarsEdit%1").arg(item.id));
        edit->setPlaceholderText(item.placeholder);
        edit->setText(item.text);
        // The hint shows whole while the box is empty.
        const int hintWidth = item.placeholder.isEmpty()
                                  ? 0
                                  : edit->fontMetrics().horizontalAdvance(item.placeholder) +
                                        edit->textMargins().left() + edit->textMargins().right() + 16;
        edit->setFixedWidth(std::max(width, hintWidth));
        edit->setFixedHeight(20);
        edit->setToolTip(control->action()->toolTip());
        control->attachEditor(edit);
        // Each change of text is reported to the bars under the item's id. Return (edit) or
        // picking an entry (combo) runs the action.
        QObject::connect(edit, &QLineEdit::textChanged, bars,
                         [bars, id = item.id] { emit bars->notified(id, kNotifyTextChanged); });
        QObject::connect(edit, &QLineEdit::returnPressed, control,
                         [control] { control->action()->trigger(); });
        row->addWidget(edit);
    } else {
        auto* combo = new QComboBox(box);
        combo->setObjectName(QStringLiteral("cmdbarsCombo%1").arg(item.id));
        combo->setEditable(true);
        combo->addItems(item.choices);
        combo->setEditText(item.text);
        combo->setFixedWidth(width);
        combo->setFixedHeight(20);
        combo->setToolTip(control->action()->toolTip());
        control->attachCombo(combo);
        QObject::connect(combo, &QComboBox::editTextChanged, bars,
                         [bars, id = item.id] { emit bars->notified(id, kNotifyTextChanged); });
        QObject::connect(combo, &QComboBox::activated, control, [control] { control->action()->trigger(); });
        row->addWidget(combo);
    }
    box->setEnabled(control->isEnabled());
    box->setVisible(control->isVisible());
    // Keeps the box's enabled state and visibility in step with the Control; visibility is changed
    // only when it differs.
    QObject::connect(control, &Control::changed, box, [box, control] {
        box->setEnabled(control->isEnabled());
        if (box->isHidden() == control->isVisible())
            box->setVisible(control->isVisible());
    });
    box->setFixedHeight(kSmallHeight);
    return box;
}

ChevronButton::ChevronButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
}

// Only stores the direction and repaints; the caller keeps it in step with the ribbon's state.
void ChevronButton::setPointingDown(bool down)
{
    m_down = down;
    update();
}

void ChevronButton::paintEvent(QPaintEvent*)
{
    const ThemePalette& t = ThemeManager::instance().palette();
    QPainter p(this);
    int state = paint::Normal;
    if (underMouse())
        state |= paint::Hover;
    if (isDown())
        state |= paint::Pressed;
    // The lit face is inset 1 px inside the button.
    paint::buttonBackground(p, QRectF(rect()).adjusted(1, 1, -1, -1), state, t);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(t.tabText, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    const QPointF c = QRectF(rect()).center();
    // The chevron is 8 px wide and 4 px tall around the centre, drawn in the tab-row text colour:
    // a V when pointing down, an inverted V otherwise.
    if (m_down)
        p.drawPolyline(QPolygonF{c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)});
    else
        p.drawPolyline(QPolygonF{c + QPointF(-4, 2), c + QPointF(0, -2), c + QPointF(4, 2)});
}

} // namespace commandbars
