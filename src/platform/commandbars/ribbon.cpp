/*
 * Builds a ribbon: a row of tab captions over a panel whose stacked pages hold each tab's command
 * groups, plus a quick access bar above or below and an optional message bar at the bottom. Tab
 * data lives in Ribbon, and the tab strip reads it through its ribbon pointer, so changes to tabs
 * or the current tab are followed by updateGap and repaints. Each group lays its controls out in
 * columns, and each page folds or leaves out groups from the right when room runs short. When the
 * ribbon is minimised, the panel leaves the layout and moves into a pop-up on a tab click;
 * rebuildLayout takes it back on expanding.
 */
#include "commandbars/ribbon.h"

#include "commandbars/buttons.h"
#include "commandbars/commandbars.h"
#include "commandbars/control.h"
#include "commandbars/theme.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace commandbars {

namespace {

// These are fixed pixel sizes. A group is 3 + 66 + 2 + 17 = 88 px high, and the panel height in
// the Ribbon constructor is built from the same constants.
constexpr int kTabRowHeight = 27;
constexpr int kTabHeight = 24;
constexpr int kQuickAccessHeight = 26;
constexpr int kContentTop = 3;
constexpr int kContentHeight = 66;
constexpr int kCaptionHeight = 17;
constexpr int kSmallRow = 22;

// Gives the system menu its 32 px icons.
class LargeIconMenuStyle : public QProxyStyle
{
public:
    // Menus draw item icons at the small icon size, so raising it to 32 gives large pictures only
    // to the menu that gets this style, which is the system menu.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize)
            return 32;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

// The tab captions of the tab row.
class RibbonTabs : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonTabs(Ribbon* ribbon) : QWidget(ribbon), m_ribbon(ribbon)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover, true);
        setFixedHeight(kTabRowHeight);
    }

    // Tabs run from x = 2, each as wide as its shown caption plus 26 and 2 px apart, and sit at
    // the bottom of the 27 px row, so 3 px remain above each 24 px tab. Example: captions 30 and
    // 40 px wide give tab 0 at x 2 with width 56, and tab 1 at x 60 with width 66. An index out of
    // range gives a null rect, which callers test for.
    QRect tabRect(int index) const
    {
        const QFontMetrics fm(font());
        int x = 2;
        for (int i = 0; i < m_ribbon->m_tabData.size(); ++i) {
            const int w = fm.horizontalAdvance(displayText(m_ribbon->m_tabData[i].caption)) + 26;
            if (i == index)
                return QRect(x, kTabRowHeight - kTabHeight, w, kTabHeight);
            x += w + 2;
        }
        return {};
    }

    QSize sizeHint() const override
    {
        // The width ends 4 px past the last tab's right edge; with no tabs it is just 4.
        const int n = int(m_ribbon->m_tabData.size());
        const QRect last = n ? tabRect(n - 1) : QRect();
        return {n ? last.right() + 4 : 4, kTabRowHeight};
    }

    int tabAt(const QPoint& pos) const
    {
        for (int i = 0; i < m_ribbon->m_tabData.size(); ++i) {
            if (tabRect(i).contains(pos))
                return i;
        }
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemePalette& t = ThemeManager::instance().palette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        // A minimised ribbon shows no selected tab unless its panel is popped up.
        const bool showSelected = !m_ribbon->m_minimized || m_ribbon->isPanelPoppedUp();
        for (int i = 0; i < m_ribbon->m_tabData.size(); ++i) {
            const QRectF r = QRectF(tabRect(i)).adjusted(0.5, 0.5, -0.5, 0);
            const bool selected = showSelected && i == m_ribbon->m_current;
            const bool hover = i == m_hover;
            // The outline runs up the left side, around both top corners and down the right side.
            // It is left open at the bottom so a selected tab flows into the gap in the panel's
            // top border.
            QPainterPath path;
            const qreal rad = t.radius + 1;
            path.moveTo(r.left(), r.bottom() + 1);
            path.lineTo(r.left(), r.top() + rad);
            path.quadTo(r.topLeft(), QPointF(r.left() + rad, r.top()));
            path.lineTo(r.right() - rad, r.top());
            path.quadTo(r.topRight(), QPointF(r.right(), r.top() + rad));
            path.lineTo(r.right(), r.bottom() + 1);
            if (selected) {
                QRectF fillRect = r;
                fillRect.setBottom(r.bottom() + 1);
                p.setPen(QPen(t.tabBorder, 1));
                p.setBrush(t.tabSelected.brush(fillRect));
                p.drawPath(path);
            } else if (hover) {
                QColor border = t.tabBorder;
                // A hovered tab gets a fainter border than a selected one.
                border.setAlpha(150);
                p.setPen(QPen(border, 1));
                p.setBrush(t.tabHover.brush(r));
                p.drawPath(path);
            }
            p.setPen(selected ? t.tabTextSelected : t.tabText);
            paint::caption(p, tabRect(i).adjusted(0, 1, 0, 0), Qt::AlignCenter,
                           m_ribbon->m_tabData[i].caption);
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The strip repaints only when the hovered index changes, not on every mouse move.
        const int h = tabAt(event->position().toPoint());
        if (h != m_hover) {
            m_hover = h;
            update();
        }
    }

    void leaveEvent(QEvent*) override
    {
        // The hover is cleared on leaving, or the last hovered tab would stay lit.
        m_hover = -1;
        update();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const int i = tabAt(event->position().toPoint());
        // Clicks between or beside tabs give -1 and are ignored.
        if (i >= 0)
            m_ribbon->tabClicked(i);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const int i = tabAt(event->position().toPoint());
        if (i >= 0)
            m_ribbon->tabDoubleClicked(i);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        // The mouse wheel over the tabs steps through them, as in the Office ribbon.
        if (m_ribbon->m_minimized || m_ribbon->m_tabData.isEmpty())
            return;
        // Wheel up moves one tab left and wheel down one tab right. The index is clamped at both
        // ends, so stepping never wraps around.
        const int step = event->angleDelta().y() > 0 ? -1 : 1;
        const int n = int(m_ribbon->m_tabData.size());
        m_ribbon->setCurrentTab(std::clamp(m_ribbon->m_current + step, 0, n - 1));
    }

private:
    Ribbon* m_ribbon;
    int m_hover = -1;
};

// The groups' area: paints the panel and its border, leaving a gap under the selected tab.
class RibbonPanelFrame : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonPanelFrame(QWidget* parent) : QWidget(parent) {}
    // from and to are x positions in the frame's own coordinates; when to is not greater than
    // from, there is no gap.
    void setGap(int from, int to)
    {
        m_gapFrom = from;
        m_gapTo = to;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemePalette& t = ThemeManager::instance().palette();
        QPainter p(this);
        const QRectF r = QRectF(rect()).adjusted(0, 0, -0.5, -0.5);
        p.fillRect(rect(), t.panel.brush(r));
        p.setPen(QPen(t.panelBorder, 1));
        // Bottom line and the top line broken under the selected tab.
        p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
        if (m_gapTo > m_gapFrom) {
            p.drawLine(QPointF(0, 0.5), QPointF(m_gapFrom + 0.5, 0.5));
            p.drawLine(QPointF(m_gapTo - 0.5, 0.5), QPointF(width(), 0.5));
        } else {
            p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
        }
        if (window() != this && isWindow()) {
            p.drawLine(QPointF(0.5, 0), QPointF(0.5, height()));
            p.drawLine(QPointF(width() - 0.5, 0), QPointF(width() - 0.5, height()));
        }
        // A soft sheen along the top of the panel.
        QLinearGradient sheen(0, 1, 0, 8);
        sheen.setColorAt(0, QColor(255, 255, 255, 70));
        sheen.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(1, 1, width() - 2, 7), sheen);
    }

private:
    int m_gapFrom = 0;
    int m_gapTo = 0;
};

// ---------------------------------------------------------------------------------------

RibbonGroupWidget::RibbonGroupWidget(CommandBars* bars, const RibbonGroup& group, QWidget* parent)
    : QWidget(parent), m_bars(bars), m_group(group)
{
    // Every item becomes a control and a bar widget owned by this group. m_entries keeps both
    // together with the size choice and group-start flag that relayout needs, and m_controls lists
    // the controls for groupControls.
    setObjectName(QStringLiteral("cmdbarsGroup%1").arg(group.id));
    for (const Item& item : group.items) {
        Control* control = bars->createControl(item, Place::Ribbon, this);
        const bool buttonLike = item.kind == ItemKind::Button || item.kind == ItemKind::DropDown ||
                                item.kind == ItemKind::SplitButton;
        // Automatic size means large for button, drop-down and split-button items and small for
        // every other kind.
        const bool large = item.size == ItemSize::Large || (item.size == ItemSize::Automatic && buttonLike);
        QWidget* w =
            createBarWidget(bars, control, large ? ButtonMode::Large : ButtonMode::Small, this, true);
        m_entries.append({control, w, large, item.beginGroup});
        m_controls.append(control);
        // A changed control, for example one that becomes hidden, can alter the columns and the
        // width, so the group lays itself out again.
        connect(control, &Control::changed, this, [this] {
            updateGeometry();
            relayout();
        });
    }
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this, [this] {
        updateGeometry();
        relayout();
    });
    relayout();
}

void RibbonGroupWidget::relayout()
{
    // A column holds either up to three small widgets stacked in 22 px rows or one large widget at
    // the full 66 px content height.
    struct Column
    {
        QList<const Entry*> entries;
        bool large = false;
        bool separator = false;
    };
    QList<Column> columns;
    for (const Entry& e : m_entries) {
        // Hidden controls take no space: their widgets are hidden, they open no column, and their
        // group-start flag has no effect.
        if (!e.control->isVisible()) {
            e.widget->hide();
            continue;
        }
        // Example: four small items give columns of three and one. A small item after a large one,
        // or one flagged as a group start, always opens a new column.
        const bool newColumn = e.large || columns.isEmpty() || columns.back().large ||
                               columns.back().entries.size() >= 3 || e.beginGroup;
        if (newColumn)
            columns.append({{}, e.large, e.beginGroup && !columns.isEmpty()});
        columns.back().entries.append(&e);
    }
    m_separatorX.clear();
    int x = 4;
    for (const Column& c : columns) {
        if (c.separator) {
            // A separator takes 7 px, with its line drawn 3 px into that space.
            x += 3;
            m_separatorX.append(x);
            x += 4;
        }
        int w = 0;
        for (const Entry* e : c.entries)
            w = std::max(w, e->widget->sizeHint().width());
        int y = kContentTop;
        for (const Entry* e : c.entries) {
            // Large widgets take the column's widest hint, while small ones keep their own width,
            // so the column advances by its widest entry plus 1.
            if (c.large) {
                e->widget->setGeometry(x, kContentTop, w, kContentHeight);
            } else {
                e->widget->setGeometry(x, y, e->widget->sizeHint().width(), kSmallRow);
                y += kSmallRow;
            }
            e->widget->show();
        }
        x += w + 1;
    }
    const QFontMetrics fm(font());
    // Content ends 3 px after the last column, and the caption needs its text width plus 16. The
    // wider of the two sets the group width, and the height is always 88.
    const int captionWidth = fm.horizontalAdvance(displayText(m_group.caption)) + 16;
    const int contentWidth = x + 3;
    m_contentSize =
        QSize(std::max(contentWidth, captionWidth), kContentTop + kContentHeight + 2 + kCaptionHeight);
    // Centre narrow content under a wide caption.
    if (captionWidth > contentWidth) {
        // Example: a 120 px caption over 80 px of content moves every widget and separator right
        // by 20, which centres them.
        const int shift = (captionWidth - contentWidth) / 2;
        for (const Entry& e : m_entries)
            e.widget->move(e.widget->x() + shift, e.widget->y());
        for (int& sx : m_separatorX)
            sx += shift;
    }
    updateGeometry();
    update();
}

QSize RibbonGroupWidget::sizeHint() const
{
    return m_contentSize + QSize(1, 0);
}

void RibbonGroupWidget::paintEvent(QPaintEvent*)
{
    const ThemePalette& t = ThemeManager::instance().palette();
    QPainter p(this);
    // The caption occupies the bottom 17 px, one pixel above the widget's lower edge.
    const QRect captionRect(0, height() - kCaptionHeight - 1, width() - 1, kCaptionHeight);
    if (t.groupFrames) {
        p.setRenderHint(QPainter::Antialiasing, true);
        const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(t.groupSeparator, 1));
        p.setBrush(t.groupFrame.brush(frame));
        p.drawRoundedRect(frame, t.radius + 1, t.radius + 1);
        // The caption band is clipped to the rounded frame so its lower corners follow the frame's
        // curve.
        if (t.groupCaptionBand.isValid()) {
            QPainterPath clip;
            clip.addRoundedRect(frame, t.radius + 1, t.radius + 1);
            p.save();
            p.setClipPath(clip);
            const QRectF band(frame.left(), captionRect.top() + 1, frame.width(),
                              frame.bottom() - captionRect.top());
            p.fillRect(band, t.groupCaptionBand.brush(band));
            p.restore();
        }
    } else {
        // Without frames, a line at the right edge is the only thing that sets groups apart.
        paint::vSeparator(p, width() - 1, 4, height() - 4, t.groupSeparator);
    }
    for (int sx : m_separatorX)
        paint::vSeparator(p, sx, kContentTop + 2, kContentTop + kContentHeight - 2, t.groupSeparator);
    p.setPen(t.groupCaption);
    p.drawText(captionRect, Qt::AlignCenter, displayText(m_group.caption));
}

// ---------------------------------------------------------------------------------------

QuickAccessBar::QuickAccessBar(CommandBars* bars, QWidget* parent) : QWidget(parent), m_bars(bars)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(6, 2, 6, 2);
    m_layout->setSpacing(1);
    m_layout->addStretch(1);
    setFixedHeight(kQuickAccessHeight);
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this, qOverload<>(&QWidget::update));
}

void QuickAccessBar::setItems(const QList<Item>& items)
{
    // Each old button is deleted together with the control made for it, because this bar created
    // both.
    for (BarButton* b : m_buttons) {
        m_layout->removeWidget(b);
        delete b->control();
        delete b;
    }
    m_buttons.clear();
    // Removing every remaining layout item also drops spacings and stretches, including the
    // stretch added in the constructor. After setItems the buttons therefore start at the left,
    // with a single stretch after them.
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    for (const Item& item : items) {
        // A group start before the first button adds nothing. Later group starts add a 9 px gap
        // and mark the button so paintEvent draws a line there.
        if (item.beginGroup && !m_buttons.isEmpty())
            m_layout->addSpacing(9);
        Control* control = m_bars->createControl(item, Place::QuickAccess, this);
        auto* button = new BarButton(m_bars, control, ButtonMode::IconOnly, this);
        button->setProperty("cmdbarsSeparatorBefore", item.beginGroup && !m_buttons.isEmpty());
        m_buttons.append(button);
        m_layout->addWidget(button);
    }
    m_layout->addStretch(1);
    updateGeometry();
}

QSize QuickAccessBar::sizeHint() const
{
    return {QWidget::sizeHint().width(), kQuickAccessHeight};
}

void QuickAccessBar::paintEvent(QPaintEvent*)
{
    const ThemePalette& t = ThemeManager::instance().palette();
    QPainter p(this);
    for (BarButton* b : m_buttons) {
        if (b->isVisible() && b->property("cmdbarsSeparatorBefore").toBool())
            paint::vSeparator(p, b->x() - 5, 4, height() - 4, t.groupSeparator);
    }
}

// ---------------------------------------------------------------------------------------

Ribbon::Ribbon(CommandBars* bars, QWidget* parent) : QWidget(parent), m_bars(bars)
{
    setObjectName(QStringLiteral("cmdbarsRibbon"));
    setAttribute(Qt::WA_StyledBackground, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_tabRow = new QWidget(this);
    m_tabRowLayout = new QHBoxLayout(m_tabRow);
    m_tabRowLayout->setContentsMargins(4, 0, 4, 0);
    m_tabRowLayout->setSpacing(2);
    // The tab strip is created with the ribbon as parent to hold its ribbon pointer, then moved
    // into the tab row.
    m_tabs = new RibbonTabs(this);
    m_tabs->setParent(m_tabRow);
    m_tabRowLayout->addWidget(m_tabs, 0, Qt::AlignBottom);
    m_tabRowLayout->addStretch(1);
    // Items from addTabRowItem go into this nested layout, between the stretch and the chevron, so
    // they sit at the right end of the tab row.
    m_rightItems = new QHBoxLayout;
    m_rightItems->setSpacing(1);
    m_tabRowLayout->addLayout(m_rightItems);
    m_chevron = new ChevronButton(m_tabRow);
    m_chevron->setToolTip(m_textMinimize);
    m_tabRowLayout->addWidget(m_chevron, 0, Qt::AlignVCenter);
    connect(m_chevron, &QToolButton::clicked, this, [this] { setMinimized(!m_minimized); });
    m_tabRow->setFixedHeight(kTabRowHeight);

    m_panel = new RibbonPanelFrame(this);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(3, 1, 3, 1);
    m_pages = new QStackedWidget(m_panel);
    panelLayout->addWidget(m_pages);
    // The panel is fixed at 94 px: the 88 px group height plus 6.
    m_panel->setFixedHeight(kContentTop + kContentHeight + 2 + kCaptionHeight + 2 + 4);

    m_quickAccess = new QuickAccessBar(bars, this);
    // rebuildLayout uses the quick access bar, the tab row and the panel, so all three must exist
    // first.
    rebuildLayout();

    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this, [this] {
        update();
        m_tabs->update();
        m_panel->update();
    });
    // A command run from the pop-up of a minimised ribbon closes the pop-up.
    connect(bars, &CommandBars::executed, this, [this] { closePanelPopup(); });
}

Ribbon::~Ribbon()
{
    if (m_popup)
        delete m_popup.data();
}

void Ribbon::rebuildLayout()
{
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0); // the item only; its widget stays
    // From top to bottom the order is: quick access bar (unless below), tab row, panel, quick
    // access bar (if below), message bar.
    if (!m_quickAccessBelow)
        m_layout->addWidget(m_quickAccess);
    m_layout->addWidget(m_tabRow);
    // When docked, the panel is taken back from the pop-up if it sits there. setParent hides a
    // widget, which is why show() follows.
    if (!m_minimized) {
        if (m_panel->parentWidget() != this) {
            m_panel->setParent(this);
        }
        // The flags are reset so the panel is a plain child widget, not a window of its own.
        m_panel->setWindowFlags(Qt::Widget);
        m_layout->addWidget(m_panel);
        m_panel->show();
    } else if (m_panel->parentWidget() == this) {
        m_panel->hide();
    }
    if (m_quickAccessBelow)
        m_layout->addWidget(m_quickAccess);
    if (m_messageBar)
        m_layout->addWidget(m_messageBar);
    m_quickAccess->show();
    m_tabRow->show();
    updateGeometry();
    updateGap();
    update();
}

void Ribbon::setSystemButton(const QString& caption, const QList<Item>& menuItems, int id)
{
    // A second call replaces the button. Its control is deleted, and the old menu goes with the
    // button because the button is the menu's parent.
    if (m_systemButton) {
        m_tabRowLayout->removeWidget(m_systemButton);
        delete m_systemButton->control();
        delete m_systemButton;
    }
    Item item = Item::dropDown(id, caption, {});
    Control* control = m_bars->createControl(item, Place::TabRow, this);
    m_systemButton = new BarButton(m_bars, control, ButtonMode::App, m_tabRow);
    m_systemButton->setObjectName(QStringLiteral("cmdbarsSystemButton"));
    m_systemMenu = new QMenu(m_systemButton);
    m_systemMenu->setObjectName(QStringLiteral("cmdbarsSystemMenu"));
    // The style is parented to the menu so the two are freed together.
    auto* style = new LargeIconMenuStyle;
    style->setParent(m_systemMenu);
    m_systemMenu->setStyle(style);
    m_bars->fillMenu(m_systemMenu, menuItems, Place::SystemMenu);
    m_systemButton->setMenu(m_systemMenu);
    m_systemButton->setPopupMode(QToolButton::InstantPopup);
    // The button goes first in the tab row, before the tabs, with 4 px of space after it.
    m_tabRowLayout->insertWidget(0, m_systemButton, 0, Qt::AlignBottom);
    m_tabRowLayout->insertSpacing(1, 4);
}

void Ribbon::addTab(const RibbonTab& tab)
{
    insertTab(int(m_tabData.size()), tab);
}

void Ribbon::insertTab(int index, const RibbonTab& tab)
{
    // An out-of-range index is clamped, so a negative index inserts first and a large one appends.
    index = std::clamp(index, 0, int(m_tabData.size()));
    m_tabData.insert(index, tab);
    m_pages->insertWidget(index, buildPage(tab));
    // A caption with an access key gets a window-wide Alt+key shortcut. When fired, it finds the
    // tab by caption rather than by index, so it still works after tabs are inserted before it;
    // every tab with that caption is clicked.
    if (const QChar key = accessKey(tab.caption); !key.isNull()) {
        auto* sc = new QShortcut(QKeySequence(QStringLiteral("Alt+") + key), this);
        sc->setContext(Qt::WindowShortcut);
        sc->setObjectName(QStringLiteral("cmdbarsTabKey") + tab.caption);
        connect(sc, &QShortcut::activated, this, [this, caption = tab.caption] {
            for (int i = 0; i < m_tabData.size(); ++i) {
                if (m_tabData[i].caption == caption)
                    tabClicked(i);
            }
        });
    }
    // The current tab stays the same tab: inserting at or before it raises the index by one, so
    // current 2 with an insert at 1 becomes 3. When no tab is current (negative), the first tab
    // becomes current.
    if (m_current < 0 || index <= m_current)
        m_current = m_current < 0 ? 0 : m_current + 1;
    if (m_current >= m_tabData.size())
        m_current = int(m_tabData.size()) - 1;
    m_pages->setCurrentIndex(m_current);
    m_tabs->updateGeometry();
    // The strip gets a fixed width equal to its hint, and the tab row's stretch takes the space
    // left over.
    m_tabs->setFixedWidth(m_tabs->sizeHint().width());
    updateGap();
    update();
}

// A tab's groups side by side, never squeezed over each other. Where the window is too narrow
// for all of them at full width, groups fold from the right into one drop-down button under
// their caption (its menu holds the group's commands); where even the folded ones do not fit,
// the last ones are left out and a "»" button at the right end offers them as menus.
class RibbonPage : public QWidget
{
public:
    RibbonPage(CommandBars* bars, const RibbonTab& tab) : QWidget(nullptr), m_bars(bars)
    {
        setObjectName(QStringLiteral("cmdbarsTab%1").arg(tab.id));
        for (const RibbonGroup& g : tab.groups)
            m_groups.append({new RibbonGroupWidget(bars, g, this)});
        // Built as it opens, from the groups left out at that moment.
        m_more = MakeMoreButton(this, QStringLiteral("cmdbarsRibbonMore"), [this, bars](QMenu* menu) {
            // Submenus from the previous opening are deleted first, so the menu lists only the
            // groups left out now.
            qDeleteAll(menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
            for (const Group& g : m_groups) {
                if (g.shown != Shown::LeftOut)
                    continue;
                auto* sub = new QMenu(displayText(g.full->group().caption), menu);
                bars->fillMenu(sub, g.full->group().items, Place::Popup);
                menu->addMenu(sub);
            }
        });
    }

    QSize sizeHint() const override
    {
        // The preferred width has every group at full size with 2 px spacing. The minimum width of
        // 0 lets the page be squeezed below that, and relayout then folds groups instead of
        // overlapping them.
        int w = 2;
        int h = 0;
        for (const Group& g : m_groups) {
            w += g.full->sizeHint().width() + kSpacing;
            h = std::max(h, g.full->sizeHint().height());
        }
        return {w, h};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent*) override { relayout(); }
    void showEvent(QShowEvent*) override { relayout(); }
    bool event(QEvent* e) override
    {
        // A group that changed its width (a command shown or hidden, a theme) asks again.
        if (e->type() == QEvent::LayoutRequest)
            relayout();
        return QWidget::event(e);
    }

private:
    static constexpr int kSpacing = 2;
    static constexpr int kMoreWidth = 22;
    enum class Shown { Full, Folded, LeftOut };
    struct Group
    {
        RibbonGroupWidget* full = nullptr;
        RibbonGroupWidget* folded = nullptr; // made the first time the group folds
        Shown shown = Shown::Full;
    };

    // The group as one large drop-down under its caption, with the picture of its first command.
    RibbonGroupWidget* folded(Group& g)
    {
        // The folded widget is made once and kept hidden. It is a large drop-down with id 0 whose
        // menu holds all of the group's items, and it takes the icon of the first item for which
        // iconFor returns one.
        if (!g.folded) {
            const RibbonGroup& group = g.full->group();
            Item button = Item::dropDown(0, group.caption, group.items).large();
            for (const Item& item : group.items) {
                const QIcon icon = m_bars->iconFor(item, [] { return BarBackground(Place::Ribbon); });
                if (!icon.isNull()) {
                    button = button.withIcon(icon);
                    break;
                }
            }
            // The folded form is itself a group holding just that button, so it follows the same
            // caption and width rules.
            g.folded = new RibbonGroupWidget(m_bars, RibbonGroup{group.id, group.caption, {button}}, this);
            g.folded->setObjectName(QStringLiteral("cmdbarsGroupFolded%1").arg(group.id));
            g.folded->hide();
        }
        return g.folded;
    }

    // Any state other than Full measures the folded widget, creating it on first use.
    int widthOf(Group& g) { return g.shown == Shown::Full ? g.full->sizeHint().width() : folded(g)->sizeHint().width(); }

    void relayout()
    {
        // A call that arrives while a pass is running returns at once, so only one pass at a time
        // sets the shown states.
        if (m_inLayout)
            return;
        m_inLayout = true;
        // Every pass starts with all groups at full width, so a page that grows unfolds groups
        // again.
        const int room = width() - 2;
        for (Group& g : m_groups)
            g.shown = Shown::Full;
        // This sums the widths of shown groups plus 2 px each, and adds 24 for the » button once
        // any group is left out.
        auto needed = [this] {
            int w = 0;
            bool leftOut = false;
            for (Group& g : m_groups) {
                if (g.shown == Shown::LeftOut)
                    leftOut = true;
                else
                    w += widthOf(g) + kSpacing;
            }
            return w + (leftOut ? kMoreWidth + kSpacing : 0);
        };
        // Fold from the right, then leave out from the right, until the rest fits.
        for (qsizetype i = m_groups.size() - 1; i >= 0 && needed() > room; --i)
            m_groups[i].shown = Shown::Folded;
        for (qsizetype i = m_groups.size() - 1; i >= 0 && needed() > room; --i)
            m_groups[i].shown = Shown::LeftOut;
        int x = 1;
        bool leftOut = false;
        for (Group& g : m_groups) {
            // Whichever of a group's two widgets is not in use is hidden, including a folded
            // widget made earlier.
            RibbonGroupWidget* shownWidget = g.shown == Shown::Full ? g.full : g.shown == Shown::Folded ? folded(g) : nullptr;
            for (RibbonGroupWidget* w : {g.full, g.folded}) {
                if (w && w != shownWidget)
                    w->hide();
            }
            if (!shownWidget) {
                leftOut = true;
                continue;
            }
            const QSize hint = shownWidget->sizeHint();
            // Shown groups are packed from x = 1 at their hinted size, 2 px apart, aligned to the
            // top.
            shownWidget->setGeometry(x, 0, hint.width(), hint.height());
            shownWidget->show();
            x += hint.width() + kSpacing;
        }
        m_more->setVisible(leftOut);
        // The » button sits at the right edge, inset 2 px from the top and bottom.
        if (leftOut)
            m_more->setGeometry(width() - kMoreWidth - 1, 2, kMoreWidth, height() - 4);
        m_inLayout = false;
    }

    CommandBars* m_bars;
    QList<Group> m_groups;
    QToolButton* m_more = nullptr;
    bool m_inLayout = false;
};

QWidget* Ribbon::buildPage(const RibbonTab& tab)
{
    return new RibbonPage(m_bars, tab);
}

int Ribbon::tabCount() const
{
    return int(m_tabData.size());
}

RibbonTab Ribbon::tab(int index) const
{
    // QList::value returns a default RibbonTab for an index out of range.
    return m_tabData.value(index);
}

void Ribbon::setCurrentTab(int index)
{
    // Out-of-range or already-current indexes do nothing, so currentTabChanged fires only on a
    // real change.
    if (index < 0 || index >= m_tabData.size() || index == m_current)
        return;
    m_current = index;
    m_pages->setCurrentIndex(index);
    m_tabs->update();
    updateGap();
    emit currentTabChanged(index);
}

QRect Ribbon::tabRect(int index) const
{
    const QRect r = m_tabs->tabRect(index);
    // A null rect from an invalid index is returned unchanged; any other rect is mapped from the
    // tab strip into ribbon coordinates.
    if (r.isNull())
        return r;
    return QRect(m_tabs->mapTo(this, r.topLeft()), r.size());
}

void Ribbon::tabClicked(int index)
{
    setCurrentTab(index);
    // On a minimised ribbon, a click also opens the panel as a pop-up under the tabs.
    if (m_minimized)
        showPanelPopup();
}

void Ribbon::tabDoubleClicked(int index)
{
    // The pop-up is closed before the toggle, so a minimised ribbon that expands takes its panel
    // back from a closed pop-up.
    closePanelPopup();
    setCurrentTab(index);
    setMinimized(!m_minimized);
}

void Ribbon::addTabRowItem(const Item& item)
{
    Control* control = m_bars->createControl(item, Place::TabRow, this);
    QWidget* w = createBarWidget(m_bars, control, ButtonMode::Small, m_tabRow, false);
    m_rightItems->addWidget(w, 0, Qt::AlignVCenter);
}

void Ribbon::setQuickAccessItems(const QList<Item>& items)
{
    m_quickAccess->setItems(items);
}

void Ribbon::setMinimized(bool minimized)
{
    if (m_minimized == minimized)
        return;
    // Closing the pop-up and then calling rebuildLayout moves the panel back into the ribbon or
    // takes it out of the layout.
    closePanelPopup();
    m_minimized = minimized;
    m_chevron->setPointingDown(minimized);
    m_chevron->setToolTip(minimized ? m_textExpand : m_textMinimize);
    rebuildLayout();
    m_tabs->update();
    emit minimizedChanged(minimized);
    // Listeners on the CommandBars are told, since rebuildLayout changes what the ribbon holds.
    emit m_bars->layoutChanged();
}

void Ribbon::setQuickAccessBelow(bool below)
{
    if (m_quickAccessBelow == below)
        return;
    m_quickAccessBelow = below;
    rebuildLayout();
    emit quickAccessBelowChanged(below);
    emit m_bars->layoutChanged();
}

bool Ribbon::isPanelPoppedUp() const
{
    return m_popup && m_popup->isVisible();
}

void Ribbon::showPanelPopup()
{
    // The pop-up is made once as a frameless popup window owned by the ribbon. The ribbon filters
    // its events to see it hide, which a popup also does on an outside click.
    if (!m_popup) {
        auto* popup = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
        popup->setObjectName(QStringLiteral("cmdbarsRibbonPopup"));
        auto* l = new QVBoxLayout(popup);
        l->setContentsMargins(0, 0, 0, 0);
        popup->installEventFilter(this);
        m_popup = popup;
    }
    // setParent hides the panel, which is why show() follows.
    if (m_panel->parentWidget() != m_popup) {
        m_panel->setParent(m_popup);
        m_popup->layout()->addWidget(m_panel);
    }
    m_panel->show();
    // The pop-up opens one pixel above the tab row's bottom and is as wide as the ribbon, so the
    // panel lines up with the tabs as it does when docked.
    const QPoint topLeft = m_tabRow->mapToGlobal(QPoint(0, m_tabRow->height() - 1));
    m_popup->setGeometry(QRect(topLeft, QSize(width(), m_panel->height())));
    updateGap();
    m_popup->show();
    m_tabs->update();
}

void Ribbon::closePanelPopup()
{
    if (m_popup && m_popup->isVisible())
        m_popup->hide();
}

bool Ribbon::eventFilter(QObject* watched, QEvent* event)
{
    // When the pop-up hides, the tabs repaint so a minimised ribbon stops showing a selected tab.
    if (watched == m_popup && event->type() == QEvent::Hide)
        m_tabs->update();
    // The ribbon's height includes the message bar, so the bar's showing or hiding changes the
    // size hint.
    if (watched == m_messageBar && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void Ribbon::setMessageBar(QWidget* bar)
{
    m_messageBar = bar;
    bar->setParent(this);
    rebuildLayout();
    bar->installEventFilter(this);
}

void Ribbon::setContextMenuTexts(const QString& quickAccessBelow, const QString& minimize,
                                 const QString& expand)
{
    m_textBelow = quickAccessBelow;
    m_textMinimize = minimize;
    m_textExpand = expand;
    // Only the tooltip needs refreshing here, because the context menu reads the texts each time
    // it opens.
    m_chevron->setToolTip(m_minimized ? m_textExpand : m_textMinimize);
}

QList<Control*> Ribbon::groupControls() const
{
    QList<Control*> out;
    // The pop-up is itself a child of the ribbon, so its groups may already be in the first list;
    // they are added with a duplicate check so each control appears once. Folded groups' drop-down
    // controls are included too.
    for (RibbonGroupWidget* g : findChildren<RibbonGroupWidget*>())
        out += g->controls();
    if (m_popup) {
        for (RibbonGroupWidget* g : m_popup->findChildren<RibbonGroupWidget*>()) {
            for (Control* c : g->controls()) {
                if (!out.contains(c))
                    out.append(c);
            }
        }
    }
    return out;
}

void Ribbon::updateGap()
{
    // The gap is in ribbon coordinates. The panel spans the ribbon's width at the same x both
    // docked and in the pop-up, so the same values serve both. With no current tab, the top border
    // is unbroken.
    const QRect tr = m_tabs->tabRect(m_current);
    if (tr.isNull()) {
        m_panel->setGap(0, 0);
        return;
    }
    const QPoint left = m_tabs->mapTo(this, tr.topLeft());
    m_panel->setGap(left.x(), left.x() + tr.width());
}

void Ribbon::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The tab strip moves with the tab row's layout, so the gap is recomputed on each resize.
    updateGap();
}

QSize Ribbon::sizeHint() const
{
    // The height comes from the layout, which changes with minimising, the quick access position
    // and the message bar.
    return {QWidget::sizeHint().width(), m_layout->sizeHint().height()};
}

QSize Ribbon::minimumSizeHint() const
{
    return {200, m_layout->sizeHint().height()};
}

void Ribbon::paintEvent(QPaintEvent*)
{
    const ThemePalette& t = ThemeManager::instance().palette();
    QPainter p(this);
    // The frame colour covers everything from the top down to the tab row's bottom, which includes
    // the quick access bar when it sits above.
    const QRect band(0, 0, width(), m_tabRow->geometry().bottom() + 1);
    p.fillRect(band, t.frame.brush(band));
    if (m_quickAccessBelow) {
        const QRect q = m_quickAccess->geometry();
        p.fillRect(q, t.frame.brush(q));
        p.setPen(t.panelBorder);
        p.drawLine(q.left(), q.bottom(), q.right(), q.bottom());
    }
    // When minimised, no panel draws a border, so a line closes off the bottom of the tab row.
    if (m_minimized) {
        p.setPen(t.panelBorder);
        const int y = m_tabRow->geometry().bottom();
        p.drawLine(0, y, width(), y);
    }
}

void Ribbon::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* below = menu.addAction(m_textBelow);
    below->setCheckable(true);
    below->setChecked(m_quickAccessBelow);
    QAction* minimize = menu.addAction(m_textMinimize);
    minimize->setCheckable(true);
    minimize->setChecked(m_minimized);
    // exec blocks until the menu closes; if no entry was chosen, the result is null and nothing
    // changes.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == below)
        setQuickAccessBelow(!m_quickAccessBelow);
    else if (chosen == minimize)
        setMinimized(!m_minimized);
}

} // namespace commandbars

#include "ribbon.moc"
