#include "commandbars/toolbar.h"

#include "commandbars/buttons.h"
#include "commandbars/commandbars.h"
#include "commandbars/control.h"
#include "commandbars/theme.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace commandbars {

namespace {
constexpr int kMargin = 4;     // left and right
constexpr int kSpacing = 1;    // between items
constexpr int kGroupGap = 9;   // before an item that starts a group (a separator line in it)
constexpr int kMoreWidth = 18; // the "»" button
constexpr int kHeight = 27;

// The width of the items `counted(i)` lets in, side by side between the bar's margins with the
// gap before each group, each `widthOf(i)` wide.
template <typename Counted, typename WidthOf>
int rowWidth(const QList<QWidget*>& widgets, const QList<QWidget*>& separatorBefore, Counted counted,
             WidthOf widthOf)
{
    int w = 2 * kMargin;
    bool first = true;
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        if (!counted(i))
            continue;
        if (!first)
            w += kSpacing + (separatorBefore.contains(widgets[i]) ? kGroupGap : 0);
        w += widthOf(i);
        first = false;
    }
    return w;
}

// An item's width, a button's in `mode`.
int itemWidth(QWidget* item, ButtonMode mode)
{
    auto* b = qobject_cast<BarButton*>(item);
    return b ? b->sizeHintIn(mode).width() : item->sizeHint().width();
}

// A button with a picture can show it alone when the bar is narrow (its caption goes to the tooltip).
bool canShowPictureAlone(const BarButton* b)
{
    return b && b->showsIcon() && !b->showsCaptionIn(ButtonMode::IconOnly);
}
} // namespace

Toolbar::Toolbar(CommandBars* bars, const QString& title, const QList<Item>& items, QWidget* parent)
    : QWidget(parent), m_bars(bars), m_title(title)
{
    setObjectName(QStringLiteral("cmdbarsToolbar"));
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Built as it opens, from the items left out at that moment (boxes and labels have no
    // menu form and stay on the bar as long as anything does).
    m_more = MakeMoreButton(this, QStringLiteral("cmdbarsToolbarMore"), [this](QMenu* menu) {
        QList<Item> entries;
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            const ItemKind kind = m_items[i].kind;
            if (m_leftOut.value(i) && kind != ItemKind::Edit && kind != ItemKind::ComboBox &&
                kind != ItemKind::Label)
                entries << m_items[i];
        }
        m_bars->fillMenu(menu, entries, Place::Popup);
    });
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this, [this] {
        update();
        scheduleRelayout();
    });
    setItems(items);
}

void Toolbar::setItems(const QList<Item>& items)
{
    for (QWidget* w : m_widgets)
        delete w;
    for (Control* c : m_controls)
        delete c;
    m_widgets.clear();
    m_controls.clear();
    m_separatorBefore.clear();
    m_items = items;
    for (const Item& item : items) {
        Control* control = m_bars->createControl(item, Place::Toolbar, this);
        QWidget* w = createBarWidget(m_bars, control, ButtonMode::Small, this, false);
        if (item.beginGroup && !m_widgets.isEmpty())
            m_separatorBefore.append(w);
        m_widgets.append(w);
        m_controls.append(control);
        // A caption, a shown or hidden command changes what fits (and what the bar asks for).
        connect(control, &Control::changed, this, [this] {
            updateGeometry();
            scheduleRelayout();
        });
    }
    m_leftOut = QList<bool>(m_items.size(), false);
    updateGeometry();
    relayout();
}

void Toolbar::setBorders(Qt::Edges edges)
{
    m_borders = edges;
    update();
}

QSize Toolbar::sizeHint() const
{
    // The full width: captions beside their pictures.
    const auto shown = [this](qsizetype i) { return m_controls[i]->isVisible(); };
    return {rowWidth(m_widgets, m_separatorBefore, shown,
                     [this](qsizetype i) { return itemWidth(m_widgets[i], ButtonMode::Small); }),
            kHeight};
}

void Toolbar::setKeepsItemsInSight(bool keep)
{
    m_keepInSight = keep;
    updateGeometry();
}

QSize Toolbar::minimumSizeHint() const
{
    // Any width: what does not fit goes under "»".
    if (!m_keepInSight)
        return {2 * kMargin + kMoreWidth, kHeight};
    // Every item in sight, the buttons that have a picture showing it alone.
    const auto shown = [this](qsizetype i) { return m_controls[i]->isVisible(); };
    return {rowWidth(m_widgets, m_separatorBefore, shown,
                     [this](qsizetype i) {
                         const bool alone = canShowPictureAlone(qobject_cast<BarButton*>(m_widgets[i]));
                         return itemWidth(m_widgets[i], alone ? ButtonMode::IconOnly : ButtonMode::Small);
                     }),
            kHeight};
}

void Toolbar::resizeEvent(QResizeEvent*)
{
    relayout();
}

void Toolbar::showEvent(QShowEvent*)
{
    relayout();
}

bool Toolbar::event(QEvent* e)
{
    // An item that changed its size (a box's hint, a theme's font) asks again.
    if (e->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(e);
}

void Toolbar::scheduleRelayout()
{
    if (m_relayoutQueued)
        return;
    m_relayoutQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_relayoutQueued = false;
        relayout();
    });
}

void Toolbar::relayout()
{
    if (m_inLayout)
        return;
    m_inLayout = true;
    const qsizetype n = m_widgets.size();
    QList<bool> wanted(n);
    QList<bool> leftOut(n, false);
    QList<BarButton*> buttons(n, nullptr);
    QList<ButtonMode> modes(n, ButtonMode::Small);
    for (qsizetype i = 0; i < n; ++i) {
        wanted[i] = m_controls[i]->isVisible();
        buttons[i] = qobject_cast<BarButton*>(m_widgets[i]);
    }
    const auto inRow = [&](qsizetype i) { return wanted[i] && !leftOut[i]; };
    const auto widthOf = [&](qsizetype i) {
        return buttons[i] ? buttons[i]->sizeHintIn(modes[i]).width() : m_widgets[i]->sizeHint().width();
    };
    auto needed = [&] {
        const int w = rowWidth(m_widgets, m_separatorBefore, inRow, widthOf);
        for (qsizetype i = 0; i < n; ++i)
            if (wanted[i] && leftOut[i])
                return w + kMoreWidth + kSpacing; // and the "»" button
        return w;
    };
    // Before the bar has a width of its own everything shows as declared.
    if (isVisible()) {
        const int room = width();
        // Pictures alone from the right, then whole items left out from the right.
        for (qsizetype i = n - 1; i >= 0 && needed() > room; --i) {
            if (wanted[i] && canShowPictureAlone(buttons[i]))
                modes[i] = ButtonMode::IconOnly;
        }
        for (qsizetype i = n - 1; i >= 0 && needed() > room; --i) {
            if (wanted[i])
                leftOut[i] = true;
        }
    }
    int x = kMargin;
    bool first = true;
    bool anyOut = false;
    for (qsizetype i = 0; i < n; ++i) {
        QWidget* w = m_widgets[i];
        if (buttons[i])
            buttons[i]->setMode(modes[i]);
        if (!wanted[i] || leftOut[i]) {
            w->hide();
            anyOut = anyOut || (wanted[i] && leftOut[i]);
            continue;
        }
        if (!first)
            x += kSpacing + (m_separatorBefore.contains(w) ? kGroupGap : 0);
        const QSize hint = w->sizeHint();
        w->setGeometry(x, std::max(0, (kHeight - hint.height()) / 2), hint.width(), hint.height());
        w->show();
        x += hint.width();
        first = false;
    }
    m_leftOut = leftOut;
    m_more->setVisible(anyOut);
    if (anyOut)
        m_more->setGeometry(width() - kMargin - kMoreWidth, 2, kMoreWidth, height() - 4);
    update();
    m_inLayout = false;
}

void Toolbar::paintEvent(QPaintEvent*)
{
    const ThemePalette& t = ThemeManager::instance().palette();
    QPainter p(this);
    p.fillRect(rect(), t.toolbar.brush(rect()));
    p.setPen(t.toolbarBorder);
    if (m_borders & Qt::BottomEdge)
        p.drawLine(0, height() - 1, width(), height() - 1);
    if (m_borders & Qt::TopEdge)
        p.drawLine(0, 0, width(), 0);
    if (m_borders & Qt::LeftEdge)
        p.drawLine(0, 0, 0, height());
    if (m_borders & Qt::RightEdge)
        p.drawLine(width() - 1, 0, width() - 1, height());
    for (QWidget* w : m_separatorBefore) {
        if (w->isVisible())
            paint::vSeparator(p, w->x() - 5, 3, height() - 3, t.groupSeparator);
    }
}

} // namespace commandbars
