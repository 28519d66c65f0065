/*
 * Provides the status bar's panes and the bar that holds them. Each StatusPane is one of three
 * kinds (a text label, a row of switch buttons with one selected, or a zoom-style slider) and does
 * its own painting, hit-testing and tooltips. StatusBar creates panes inside one container widget
 * and re-emits each pane's signals with the pane's id attached. It rebuilds the horizontal layout
 * whenever panes or the divider index change. Panes after the divider index form a right part with
 * its own shade, and the context menu lets the user hide or show captioned panes.
 */
#include "commandbars/statusbar.h"

#include "commandbars/buttons.h"
#include "commandbars/commandbars.h"
#include "commandbars/theme.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace commandbars {

namespace {
// One height serves as the bar's fixed height and as every pane's size-hint height.
constexpr int kBarHeight = 24;
// Switch items sit one step of kSwitchWidth + 1 apart, which leaves a 1 px gap; sizeHint uses the
// same step.
constexpr int kSwitchWidth = 24;
constexpr int kSliderButton = 16;
} // namespace

StatusPane::StatusPane(int id, Kind kind, QWidget* parent) : QWidget(parent), m_id(id), m_kind(kind)
{
    setObjectName(QStringLiteral("cmdbarsPane%1").arg(id));
    // Switch and slider panes need move events without a pressed button so hover can repaint. Text
    // panes get tracking only through setButtonStyle.
    setMouseTracking(kind != Kind::Text);
    setAttribute(Qt::WA_Hover, true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusPane::setText(const QString& text)
{
    // Unchanged text costs neither a relayout nor a repaint.
    if (m_text == text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void StatusPane::setWidth(int width)
{
    // A negative width is clamped to 0, and 0 makes sizeHint fall back to a width chosen by the
    // pane's kind.
    m_width = std::max(0, width);
    updateGeometry();
}

void StatusPane::setStretch(bool stretch)
{
    m_stretch = stretch;
    // Only the horizontal policy changes; relayout also gives panes with stretches() a layout
    // stretch of 1.
    setSizePolicy(stretch ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void StatusPane::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void StatusPane::setMargins(int left, int right)
{
    m_marginLeft = std::max(0, left);
    m_marginRight = std::max(0, right);
    updateGeometry();
}

void StatusPane::setBorder(bool border)
{
    m_border = border;
    update();
}

void StatusPane::setButtonStyle(bool button)
{
    m_button = button;
    // Turning button style off keeps tracking on for switch and slider panes, which still need
    // hover.
    setMouseTracking(button || m_kind != Kind::Text);
    update();
}

void StatusPane::setSwitchItems(const QList<SwitchItem>& items)
{
    m_items = items;
    updateGeometry();
    update();
}

void StatusPane::setSelected(int itemId)
{
    // The id is not checked against the items; an unknown id leaves no item drawn as selected.
    m_selected = itemId;
    update();
}

QRect StatusPane::switchRect(int itemId) const
{
    // The rectangle comes from the item's index in the list: with a left margin of 4, index 2
    // starts at x = 4 + 2 * 25 = 54. An unknown id gives an empty rectangle that contains no
    // point. With duplicate ids the first one wins.
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == itemId)
            return QRect(m_marginLeft + i * (kSwitchWidth + 1), 2, kSwitchWidth, height() - 4);
    }
    return {};
}

void StatusPane::setRange(int minimum, int maximum)
{
    // Bounds given in either order are accepted, and the current position is pulled into the new
    // range.
    m_min = std::min(minimum, maximum);
    m_max = std::max(minimum, maximum);
    m_pos = std::clamp(m_pos, m_min, m_max);
    update();
}

void StatusPane::setPosition(int position)
{
    // No signal is emitted here; sliderScrolled comes only from user input.
    m_pos = std::clamp(position, m_min, m_max);
    update();
}

void StatusPane::setButtonToolTips(const QString& decrease, const QString& increase)
{
    m_decreaseTip = decrease;
    m_increaseTip = increase;
}

QRect StatusPane::decreaseRect() const
{
    return QRect(m_marginLeft, (height() - kSliderButton) / 2, kSliderButton, kSliderButton);
}

QRect StatusPane::increaseRect() const
{
    return QRect(width() - m_marginRight - kSliderButton, (height() - kSliderButton) / 2, kSliderButton,
                 kSliderButton);
}

QRect StatusPane::trackRect() const
{
    // The track keeps 6 px from each button. For a 130 px pane with margins of 4, the decrease
    // button covers 4..19 and the increase button starts at 110, so the track runs from 25 with
    // width 79. A width of at least 1 keeps thumbX and positionAt from dividing by zero.
    const int left = decreaseRect().right() + 6;
    const int right = increaseRect().left() - 6;
    return QRect(left, height() / 2 - 1, std::max(1, right - left), 3);
}

int StatusPane::thumbX() const
{
    const QRect t = trackRect();
    // An empty range puts the thumb at the track's left end instead of dividing by zero.
    if (m_max == m_min)
        return t.left();
    // This is a linear map. With range 0..100, position 50 and track width 79, the thumb sits 39
    // px right of the track's left edge.
    return t.left() + int(double(m_pos - m_min) * t.width() / double(m_max - m_min));
}

int StatusPane::positionAt(int x) const
{
    const QRect t = trackRect();
    // This is the inverse of thumbX. The fraction is clamped, so a drag past either end gives the
    // minimum or maximum, and lround picks the nearest value.
    const double frac = std::clamp(double(x - t.left()) / std::max(1, t.width()), 0.0, 1.0);
    return m_min + int(std::lround(frac * (m_max - m_min)));
}

QSize StatusPane::sizeHint() const
{
    // A width set through setWidth wins; only 0 falls back to a size computed by kind.
    int w = m_width;
    if (w == 0) {
        switch (m_kind) {
        case Kind::Text:
            // The text's advance plus both margins, with 2 px extra.
            w = fontMetrics().horizontalAdvance(m_text) + m_marginLeft + m_marginRight + 2;
            break;
        case Kind::Switch:
            w = int(m_items.size()) * (kSwitchWidth + 1) + m_marginLeft + m_marginRight;
            break;
        case Kind::Slider:
            w = 130;
            break;
        }
    }
    return {w, kBarHeight};
}

QSize StatusPane::minimumSizeHint() const
{
    // Stretching panes may shrink to 20 px; the others insist on their preferred size.
    return m_stretch ? QSize(20, kBarHeight) : sizeHint();
}

bool StatusPane::event(QEvent* event)
{
    // The tooltip under the pointer is item-specific (a switch item or a slider button), and
    // otherwise the widget's own tooltip. With neither, any tip is hidden. Returning true keeps
    // the base class from showing its own.
    if (event->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(event);
        QString tip;
        if (m_kind == Kind::Switch) {
            for (const SwitchItem& item : m_items) {
                if (switchRect(item.id).contains(he->pos()))
                    tip = item.toolTip;
            }
        } else if (m_kind == Kind::Slider) {
            if (decreaseRect().contains(he->pos()))
                tip = m_decreaseTip;
            else if (increaseRect().contains(he->pos()))
                tip = m_increaseTip;
        }
        if (tip.isEmpty())
            tip = toolTip();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void StatusPane::mousePressEvent(QMouseEvent* event)
{
    // Only left presses act; other buttons go to the base class.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    switch (m_kind) {
    case Kind::Text:
        if (m_button)
            emit clicked();
        break;
    case Kind::Switch:
        for (const SwitchItem& item : m_items) {
            if (switchRect(item.id).contains(pos)) {
                emit switchClicked(item.id);
                break;
            }
        }
        break;
    case Kind::Slider:
        // Tests run in order: the buttons first, then a press within 5 px of the thumb starts a
        // drag, then a press elsewhere on the track (widened 8 px up and down) pages toward it.
        // Button and page presses report the current position and leave m_pos as it is.
        if (decreaseRect().contains(pos)) {
            emit sliderScrolled(SliderLineLeft, m_pos);
        } else if (increaseRect().contains(pos)) {
            emit sliderScrolled(SliderLineRight, m_pos);
        } else if (std::abs(pos.x() - thumbX()) <= 5) {
            m_dragging = true;
        } else if (trackRect().adjusted(0, -8, 0, 8).contains(pos)) {
            emit sliderScrolled(pos.x() < thumbX() ? SliderPageLeft : SliderPageRight, m_pos);
        }
        break;
    }
}

void StatusPane::mouseMoveEvent(QMouseEvent* event)
{
    m_hoverPos = event->position().toPoint();
    // While dragging, the pane moves its own position and emits SliderThumbTrack only when the
    // value really changes.
    if (m_dragging) {
        const int p = positionAt(m_hoverPos.x());
        if (p != m_pos) {
            m_pos = p;
            emit sliderScrolled(SliderThumbTrack, p);
        }
    }
    // Every move repaints so hover highlights follow the pointer.
    update();
}

void StatusPane::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing a drag reports the final position twice: once as SliderThumbPosition, then as
    // SliderEndScroll.
    if (m_dragging) {
        m_dragging = false;
        const int p = positionAt(event->position().toPoint().x());
        emit sliderScrolled(SliderThumbPosition, p);
        emit sliderScrolled(SliderEndScroll, p);
    }
}

void StatusPane::leaveEvent(QEvent*)
{
    // (-1, -1) lies outside every rectangle, so nothing stays highlighted after the pointer
    // leaves.
    m_hoverPos = {-1, -1};
    update();
}

QColor StatusPane::switchBackground(int itemId) const
{
    const ThemePalette& t = ThemeManager::instance().palette();
    // Selection beats hover, and hover beats the plain bar; right-part panes use the right part's
    // shade. The icon callback set up in addSwitchPane asks this for its background.
    if (itemId == m_selected)
        return t.checked.mid();
    if (switchRect(itemId).contains(m_hoverPos))
        return t.hover.mid();
    return (m_rightPart ? t.statusBarRight : t.statusBar).mid();
}

void StatusPane::paintEvent(QPaintEvent*)
{
    const ThemePalette& t = ThemeManager::instance().palette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor text = isEnabled() ? t.statusText : t.disabledText;
    switch (m_kind) {
    case Kind::Text: {
        // Only button-style text panes light up under the pointer.
        if (m_button && rect().contains(m_hoverPos))
            paint::buttonBackground(p, QRectF(rect()).adjusted(1, 2, -1, -2), paint::Hover, t);
        p.setPen(text);
        const QRect r = rect().adjusted(m_marginLeft, 0, -m_marginRight, 0);
        // The text is elided on the right to fit between the margins.
        p.drawText(r, int(m_alignment), fontMetrics().elidedText(m_text, Qt::ElideRight, r.width()));
        break;
    }
    case Kind::Switch:
        for (const SwitchItem& item : m_items) {
            const QRect r = switchRect(item.id);
            // The flags combine, so a selected item under the pointer is drawn both checked and
            // hovered.
            int state = paint::Normal;
            if (item.id == m_selected)
                state |= paint::Checked;
            if (r.contains(m_hoverPos))
                state |= paint::Hover;
            paint::buttonBackground(p, r, state, t);
            if (!item.icon.isNull()) {
                const QPixmap pm = item.icon.pixmap(QSize(16, 16), devicePixelRatioF());
                p.drawPixmap(QRect(r.center().x() - 7, r.center().y() - 7, 16, 16), pm);
            } else {
                // A page glyph: narrow for the first item (centred page), wide for the rest.
                const bool narrow = item.id == m_items.first().id;
                const QRectF page = narrow ? QRectF(r.center().x() - 4, r.center().y() - 6, 9, 12)
                                           : QRectF(r.center().x() - 7, r.center().y() - 6, 15, 12);
                p.setPen(QPen(t.statusText, 1));
                p.setBrush(QColor(255, 255, 255, 220));
                p.drawRect(page.adjusted(0.5, 0.5, -0.5, -0.5));
                for (int i = 0; i < 3; ++i)
                    p.drawLine(QPointF(page.left() + 2.5, page.top() + 3.5 + i * 2.5),
                               QPointF(page.right() - 2.5, page.top() + 3.5 + i * 2.5));
            }
        }
        break;
    case Kind::Slider: {
        auto roundButton = [&](const QRect& r, bool plus) {
            const bool hover = r.contains(m_hoverPos);
            p.setPen(QPen(hover ? t.pressedBorder : t.statusText, 1.2));
            p.setBrush(hover ? t.hover.brush(r) : QBrush(Qt::NoBrush));
            p.drawEllipse(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5));
            const QPointF c = QRectF(r).center();
            p.drawLine(QPointF(c.x() - 3.5, c.y()), QPointF(c.x() + 3.5, c.y()));
            if (plus)
                p.drawLine(QPointF(c.x(), c.y() - 3.5), QPointF(c.x(), c.y() + 3.5));
        };
        roundButton(decreaseRect(), false);
        roundButton(increaseRect(), true);
        const QRect tr = trackRect();
        p.setPen(Qt::NoPen);
        p.setBrush(t.statusSeparator.darker(115));
        p.drawRoundedRect(QRectF(tr).adjusted(0, 0.5, 0, -0.5), 1, 1);
        // The mark of the middle of the range (100% on a zoom slider).
        const int mid = tr.left() + tr.width() / 2;
        p.setPen(QPen(t.statusText, 1));
        p.drawLine(QPointF(mid + 0.5, tr.top() - 3), QPointF(mid + 0.5, tr.bottom() + 3));
        // The thumb is 7 px wide and 12 px tall, centred on thumbX.
        const QRectF thumb(thumbX() - 3, height() / 2.0 - 6, 7, 12);
        p.setPen(QPen(t.pressedBorder, 1));
        // The thumb uses the pressed shade while it is being dragged.
        p.setBrush(m_dragging ? t.pressed.brush(thumb) : t.checked.brush(thumb));
        p.drawRoundedRect(thumb.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("cmdbarsStatusBar"));
    setSizeGripEnabled(false);
    m_container = new QWidget(this);
    m_layout = new QHBoxLayout(m_container);
    m_layout->setContentsMargins(2, 0, 2, 0);
    m_layout->setSpacing(0);
    // This initial stretch is thrown away by the first relayout, which rebuilds the whole layout.
    m_layout->addStretch(0);
    // The container is a permanent widget with stretch 1, so the panes get the bar's full width.
    addPermanentWidget(m_container, 1);
    setFixedHeight(kBarHeight);
    setContentsMargins(0, 0, 0, 0);
    // Paint code reads the palette each time, so a theme change only needs a repaint.
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this, [this] {
        update();
        m_container->update();
    });
}

StatusPane* StatusBar::add(StatusPane* pane)
{
    m_panes.append(pane);
    // Each lambda captures the pane's id at connection time, so listeners can tell panes apart.
    connect(pane, &StatusPane::clicked, this, [this, id = pane->id()] { emit paneClicked(id); });
    connect(pane, &StatusPane::switchClicked, this,
            [this, id = pane->id()](int item) { emit switchClicked(id, item); });
    connect(pane, &StatusPane::sliderScrolled, this,
            [this, id = pane->id()](int command, int pos) { emit sliderScrolled(id, command, pos); });
    relayout();
    return pane;
}

StatusPane* StatusBar::addPane(int id, const QString& text)
{
    // Panes are children of the container and die with the bar; removePane deletes one explicitly.
    auto* pane = new StatusPane(id, StatusPane::Kind::Text, m_container);
    pane->setText(text);
    return add(pane);
}

StatusPane* StatusBar::addSwitchPane(int id, const QList<SwitchItem>& items, int selectedId)
{
    auto* pane = new StatusPane(id, StatusPane::Kind::Switch, m_container);
    QList<SwitchItem> withIcons = items;
    // Switch items without an icon get one only if setCommandBars was called first. Otherwise they
    // keep a null icon and paint falls back to the drawn page glyph.
    if (m_bars) {
        for (SwitchItem& item : withIcons) {
            if (item.icon.isNull()) {
                item.icon = m_bars->iconFor(Item::button(item.id, QString()),
                                            [p = QPointer<StatusPane>(pane), itemId = item.id] {
                                                return p ? p->switchBackground(itemId) : QColor();
                                            });
            }
        }
    }
    pane->setSwitchItems(withIcons);
    pane->setSelected(selectedId);
    return add(pane);
}

StatusPane* StatusBar::addSliderPane(int id, int minimum, int maximum, int position, int width)
{
    auto* pane = new StatusPane(id, StatusPane::Kind::Slider, m_container);
    // The range is set before the position so that the position is clamped into the new range.
    pane->setRange(minimum, maximum);
    pane->setPosition(position);
    pane->setWidth(width);
    return add(pane);
}

StatusPane* StatusBar::pane(int id) const
{
    // A linear search; if ids repeat, the first pane added wins.
    for (StatusPane* p : m_panes) {
        if (p->id() == id)
            return p;
    }
    return nullptr;
}

void StatusBar::setPaneText(int id, const QString& text)
{
    if (StatusPane* p = pane(id))
        p->setText(text);
}

QString StatusBar::paneText(int id) const
{
    const StatusPane* p = pane(id);
    return p ? p->text() : QString();
}

void StatusBar::removePane(int id)
{
    if (StatusPane* p = pane(id)) {
        m_panes.removeOne(p);
        // Deleting the widget also removes it from the layout; relayout then rebuilds from the
        // remaining panes.
        delete p;
        relayout();
    }
}

void StatusBar::setDividerAfter(int index)
{
    // The default of -1, or any negative index, means there is no right part.
    m_dividerAfter = index;
    relayout();
}

void StatusBar::relayout()
{
    // The layout is emptied completely, stretches included, before being rebuilt from m_panes.
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0); // the item only; its widget stays
    bool anyStretch = false;
    for (qsizetype i = 0; i < m_panes.size(); ++i) {
        StatusPane* p = m_panes[i];
        p->setRightPart(m_dividerAfter >= 0 && i > m_dividerAfter);
        // With panes A B C D and a divider after index 1, C and D form the right part. A stretch
        // goes in before C unless A or B already stretches, in which case that pane absorbs the
        // spare width.
        if (m_dividerAfter >= 0 && i == m_dividerAfter + 1 && !anyStretch) {
            // The right part stands at the right end.
            m_layout->addStretch(1);
            anyStretch = true;
        }
        m_layout->addWidget(p, p->stretches() ? 1 : 0);
        anyStretch = anyStretch || p->stretches();
    }
    // With no stretching pane and no divider, a trailing stretch keeps the panes packed to the
    // left.
    if (!anyStretch)
        m_layout->addStretch(1);
    update();
}

QStringList StatusBar::paneListEntries() const
{
    QStringList out;
    for (const StatusPane* p : m_panes) {
        // Panes without a caption are left out, matching the context menu.
        if (p->caption().isEmpty())
            continue;
        out << (p->value().isEmpty() ? p->caption() : p->caption() + u'\t' + p->value());
    }
    return out;
}

QSize StatusBar::sizeHint() const
{
    // Only the width comes from QStatusBar; the height stays fixed.
    return {QStatusBar::sizeHint().width(), kBarHeight};
}

void StatusBar::paintEvent(QPaintEvent*)
{
    const ThemePalette& t = ThemeManager::instance().palette();
    QPainter p(this);
    p.fillRect(rect(), t.statusBar.brush(rect()));
    // The right part (view switch, zoom) on its own shade, as Office draws it.
    int rightStart = -1;
    // The right part's shade starts 4 px left of the first visible right-part pane. If none is
    // visible, the bar gets no shade and no divider line.
    for (StatusPane* pane : m_panes) {
        if (pane->isRightPart() && pane->isVisible()) {
            rightStart = pane->mapTo(this, QPoint(0, 0)).x() - 4;
            break;
        }
    }
    if (rightStart >= 0) {
        const QRect right(rightStart, 0, width() - rightStart, height());
        p.fillRect(right, t.statusBarRight.brush(right));
        p.setPen(t.statusSeparator);
        p.drawLine(rightStart, 2, rightStart, height() - 3);
    }
    p.setPen(t.statusBorder);
    p.drawLine(0, 0, width(), 0);
    // Separators after bordered panes.
    p.setPen(t.statusSeparator);
    for (qsizetype i = 0; i + 1 < m_panes.size(); ++i) {
        StatusPane* pane = m_panes[i];
        // A separator goes at the right edge of each visible bordered pane, except where the next
        // pane lies across the divider; the divider line is drawn there instead.
        if (!pane->isVisible() || !pane->hasBorder() || m_panes[i + 1]->isRightPart() != pane->isRightPart())
            continue;
        const int x = pane->mapTo(this, QPoint(pane->width(), 0)).x();
        p.drawLine(x, 5, x, height() - 5);
    }
}

void StatusBar::contextMenuEvent(QContextMenuEvent* event)
{
    // A non-customizable bar shows no menu at all.
    if (!m_customizable)
        return;
    QMenu menu(this);
    for (StatusPane* pane : m_panes) {
        if (pane->caption().isEmpty())
            continue;
        QAction* a = menu.addAction(pane->value().isEmpty() ? pane->caption()
                                                            : pane->caption() + u'\t' + pane->value());
        a->setCheckable(true);
        // Each check mark mirrors the pane's hidden state, and toggling it shows or hides the pane
        // and repaints the bar for the shading and separators.
        a->setChecked(!pane->isHidden());
        connect(a, &QAction::toggled, pane, [this, pane](bool on) {
            pane->setVisible(on);
            update();
        });
    }
    // If no pane has a caption, no empty menu pops up.
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}

} // namespace commandbars
