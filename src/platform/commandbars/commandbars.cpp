/*
 * Routes every command of one window through a single execute handler and a single update handler.
 * createControl and fillMenu build Control objects for Items, keep them as guarded pointers and
 * wire their actions to onTriggered, while key bindings go through execute. Both paths run the
 * execute handler, emit executed and queue updateStates, which drops destroyed controls and passes
 * each live one to the update handler. States are also refreshed by a repeating timer and before
 * any filled menu opens. The ribbon, status bar and message bar are created on first request, and
 * the ribbon and message bar are linked whichever comes first.
 */
#include "commandbars/commandbars.h"

#include "commandbars/iconstore.h"
#include "commandbars/messagebar.h"
#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "commandbars/theme.h"
#include "commandbars/toolbar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

namespace commandbars {

CommandBars::CommandBars(QWidget* window) : QObject(window), m_window(window), m_updateTimer(new QTimer(this))
{
    // The toolkit refreshes control states while the program is idle; a quarter second
    // keeps buttons current without measurable cost.
    m_updateTimer->setInterval(250);
    // The timer runs all the time; the visibility test skips the update handler while the window
    // is hidden.
    connect(m_updateTimer, &QTimer::timeout, this, [this] {
        if (m_window && m_window->isVisible())
            updateStates();
    });
    m_updateTimer->start();
}

CommandBars::~CommandBars() = default;

void CommandBars::setIconStore(const IconStore* store)
{
    m_icons = store;
}

QIcon CommandBars::iconFor(const Item& item) const
{
    if (!item.icon.isNull())
        return item.icon;
    if (m_icons)
        return m_icons->icon(item.id);
    return {};
}

// Same precedence as the one-argument overload; only the store lookup differs, letting an id with
// two drawings pick the one for this background.
QIcon CommandBars::iconFor(const Item& item, const BackgroundSource& background) const
{
    if (!item.icon.isNull())
        return item.icon;
    if (m_icons)
        return m_icons->icon(item.id, background);
    return {};
}

Control* CommandBars::createControl(const Item& item, Place place, QObject* owner)
{
    auto* control = new Control(this, item, place, owner);
    // An icon the Control already took from the Item is kept, so only items without their own icon
    // consult the store.
    if (control->action()->icon().isNull()) {
        // Menus show the action's icon on the menu's own face; buttons draw their own.
        const bool inMenu = place == Place::Popup || place == Place::SystemMenu;
        // The lambda reads the theme palette each time the icon is drawn, so a later theme change
        // is picked up without rebuilding the menu.
        const QIcon icon =
            inMenu ? iconFor(item, [] { return ThemeManager::instance().palette().menuBackground; }) : iconFor(item);
        if (!icon.isNull())
            control->action()->setIcon(icon);
    }
    // Drop-downs and labels run no command, so their clicks never reach onTriggered or the execute
    // handler.
    if (item.kind != ItemKind::DropDown && item.kind != ItemKind::Label) {
        connect(control->action(), &QAction::triggered, this,
                [this, control](bool checked) { onTriggered(control, checked); });
    }
    // Held as a QPointer because `owner` deletes the control; when a menu or bar goes away the
    // entry turns null and updateStates drops it.
    m_controls.append(control);
    return control;
}

// QAction flips a checkable action before emitting triggered, so setting the opposite of
// checkedAfter restores the prior tick: an unticked box arrives with true and is set back to
// false, leaving the tick to the update handler.
void CommandBars::onTriggered(Control* control, bool checkedAfter)
{
    // Ticks belong to the window's handlers: undo the automatic toggle of a checkable action.
    if (control->action()->isCheckable())
        control->action()->setChecked(!checkedAfter);
    // The tick is restored before this test, so even a disabled checkable control keeps its state.
    if (!control->isEnabled())
        return;
    const int id = control->id();
    if (m_execute)
        m_execute(id);
    emit executed(id);
    // A zero-delay single shot runs the refresh after control returns to the event loop, so it
    // sees every change the handler and the executed slots made.
    QTimer::singleShot(0, this, &CommandBars::updateStates);
}

// With no update handler every id counts as enabled. Otherwise a throwaway Control for the id,
// freed on return, starts from the first live control's enabled state, so a handler that leaves
// the id alone gives the answer that control shows.
bool CommandBars::idEnabled(int id)
{
    // What the update handler says about the id, asked on a control that nobody shows,
    // as the toolkit asks before it runs a key.
    if (!m_update)
        return true;
    Control probe(this, Item::button(id, QString()), Place::KeyBinding, nullptr);
    if (Control* existing = findControl(id))
        probe.setEnabled(existing->isEnabled());
    m_update(probe);
    return probe.isEnabled();
}

// Unlike a click, the test goes through idEnabled, so a key works when no control with the id
// exists; returns true whenever the test passed, even with no execute handler set.
bool CommandBars::execute(int id)
{
    if (!idEnabled(id))
        return false;
    if (m_execute)
        m_execute(id);
    emit executed(id);
    QTimer::singleShot(0, this, &CommandBars::updateStates);
    return true;
}

void CommandBars::updateStates()
{
    // Pruning first keeps m_controls from growing with every menu that is filled and later
    // destroyed.
    m_controls.removeIf([](const QPointer<Control>& c) { return c.isNull(); });
    if (!m_update)
        return;
    // The handler may create or destroy controls; looping over a copy keeps the iteration valid,
    // and the null test skips controls destroyed meanwhile.
    const QList<QPointer<Control>> snapshot = m_controls;
    for (const QPointer<Control>& c : snapshot) {
        if (c)
            m_update(*c);
    }
}

Ribbon* CommandBars::ribbon()
{
    // A message bar made earlier is handed over here and messageBar() does the reverse, so either
    // order of first calls links the two.
    if (!m_ribbon) {
        m_ribbon = new Ribbon(this, m_window);
        if (auto* mw = qobject_cast<QMainWindow*>(m_window))
            mw->setMenuWidget(m_ribbon);
        if (m_messageBar)
            m_ribbon->setMessageBar(m_messageBar);
    }
    return m_ribbon;
}

bool CommandBars::hasRibbon() const
{
    return !m_ribbon.isNull();
}

Toolbar* CommandBars::addToolbar(const QString& title, const QList<Item>& items, QWidget* parent)
{
    // Each call makes a new toolbar that these bars do not keep; a null parent falls back to the
    // window.
    return new Toolbar(this, title, items, parent ? parent : m_window);
}

StatusBar* CommandBars::statusBar()
{
    if (!m_statusBar) {
        m_statusBar = new StatusBar(m_window);
        m_statusBar->setCommandBars(this);
        if (auto* mw = qobject_cast<QMainWindow*>(m_window))
            mw->setStatusBar(m_statusBar);
    }
    return m_statusBar;
}

MessageBar* CommandBars::messageBar()
{
    if (!m_messageBar) {
        m_messageBar = new MessageBar(m_window);
        // Starts hidden; its visibility changes are forwarded as layoutChanged so the window can
        // recompute the room the bars leave it.
        m_messageBar->hide();
        connect(m_messageBar, &MessageBar::visibilityChanged, this, &CommandBars::layoutChanged);
        if (m_ribbon)
            m_ribbon->setMessageBar(m_messageBar);
    }
    return m_messageBar;
}

void CommandBars::fillMenu(QMenu* menu, const QList<Item>& items, Place place)
{
    // first suppresses a separator before the first entry, so a list whose first item has
    // beginGroup starts without a leading line.
    bool first = true;
    for (const Item& item : items) {
        if (item.beginGroup && !first)
            menu->addSeparator();
        first = false;
        Control* control = createControl(item, place, menu);
        QAction* action = control->action();
        // Entries with children, and every drop-down even with none, get a submenu filled
        // recursively with the same place.
        if (!item.items.isEmpty() || item.kind == ItemKind::DropDown) {
            auto* sub = new QMenu(menu);
            sub->setTitle(item.caption);
            fillMenu(sub, item.items, place);
            action->setMenu(sub);
        }
        // Labels are disabled so they show as plain text and cannot be chosen.
        if (item.kind == ItemKind::Label)
            action->setEnabled(false);
        menu->addAction(action);
    }
    menu->setToolTipsVisible(false);
    // Refreshing on aboutToShow makes entry states current as the menu opens; UniqueConnection
    // keeps a menu filled twice from refreshing twice.
    connect(menu, &QMenu::aboutToShow, this, &CommandBars::updateStates, Qt::UniqueConnection);
}

int CommandBars::showPopup(const QList<Item>& items, const QPoint& globalPos)
{
    QMenu menu(m_window);
    menu.setObjectName(QStringLiteral("cmdbarsPopup"));
    fillMenu(&menu, items, Place::Popup);
    // Stays 0 when the menu closes without a choice or the chosen entry is disabled, a drop-down
    // or a label.
    int executedId = 0;
    // Any execution during exec is captured and the last one wins; the connection is removed
    // before the menu leaves scope.
    const auto conn =
        connect(this, &CommandBars::executed, &menu, [&executedId](int id) { executedId = id; });
    menu.exec(globalPos);
    disconnect(conn);
    return executedId;
}

void CommandBars::addKeyBinding(const QKeySequence& keys, int id)
{
    auto* sc = new QShortcut(keys, m_window);
    sc->setContext(Qt::WindowShortcut);
    sc->setObjectName(QStringLiteral("cmdbarsKey%1").arg(id));
    connect(sc, &QShortcut::activated, this, [this, id] { execute(id); });
    // Only a record for keyBindings(); the QShortcut itself lives until the window deletes it.
    m_keys.append({keys, id});
}

// Returns the first live control with the id in creation order, or null.
Control* CommandBars::findControl(int id) const
{
    for (const QPointer<Control>& c : m_controls) {
        if (c && c->id() == id)
            return c;
    }
    return nullptr;
}

QList<Control*> CommandBars::findControls(int id) const
{
    QList<Control*> out;
    for (const QPointer<Control>& c : m_controls) {
        if (c && c->id() == id)
            out.append(c);
    }
    return out;
}

QList<Control*> CommandBars::controls() const
{
    QList<Control*> out;
    for (const QPointer<Control>& c : m_controls) {
        if (c)
            out.append(c);
    }
    return out;
}

} // namespace commandbars
