#pragma once
// One window's command bars: its ribbon, pop-up menus, toolbars, key bindings, status bar
// and message bar share one command-id space. Every control, menu entry and key with the
// same id runs the window's one execute handler; the window's one update handler decides
// each control's enabled/checked/visible state.
//
//   commandbars::CommandBars bars(this);                  // `this`: the window
//   bars.setIconStore(&mainWindow->iconStore2());
//   bars.setExecuteHandler([this](int id) { onCommand(id); });
//   bars.setUpdateHandler([this](commandbars::Control& c) {
//       if (c.id() == 1044) c.setEnabled(m_statusNoticeShown);
//   });
//   bars.ribbon()->setSystemButton("&Berkas", {Item::button(1001, "Pencarian Dokumen"), ...});
//   bars.ribbon()->addTab({130, "Dokumentasi Peraturan", {{151, "Pencarian", {...}}}});
//   bars.addKeyBinding(QKeySequence("Ctrl+S"), 1001);
//   bars.statusBar()->addPane(1504, "Peraturan Pajak");
#include "commandbars/control.h"
#include "commandbars/iconstore.h"
#include "commandbars/items.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QMenu;
class QTimer;
class QWidget;

namespace commandbars {

class IconStore;
class Ribbon;
class StatusBar;
class Toolbar;
class MessageBar;

// Notification codes of controls (CommandBars::notified).
inline constexpr int kNotifyTextChanged = 768; // an edit or combo box's text changed

class CommandBars : public QObject
{
    Q_OBJECT
public:
    using ExecuteHandler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(Control& control)>;

    // `window` owns the bars; key bindings act while it is the active window.
    explicit CommandBars(QWidget* window);
    ~CommandBars() override;

    QWidget* window() const { return m_window; }

    // Icons are looked up by command id in this store (not owned; may be shared).
    void setIconStore(const IconStore* store);
    const IconStore* iconStore() const { return m_icons; }
    // The icon a control with this id shows: the item's own, else the store's, else null.
    QIcon iconFor(const Item& item) const;
    // The same, drawn for `background`: a picture with a drawing for dark backgrounds shows it
    // while the background is dark.
    QIcon iconFor(const Item& item, const BackgroundSource& background) const;

    void setExecuteHandler(ExecuteHandler handler) { m_execute = std::move(handler); }
    void setUpdateHandler(UpdateHandler handler) { m_update = std::move(handler); }

    // Runs the execute handler for the id, as a click on an enabled control would. An id
    // with no handler does nothing. Returns false when a disabled control refused it.
    bool execute(int id);
    // Runs the update handler over every live control now. The bars also do it on their
    // own: before a menu opens, after every command, and every quarter second while the
    // window is visible.
    void updateStates();

    // The ribbon, created on first use. In a QMainWindow it becomes the menu widget;
    // otherwise the caller places it in its layout.
    Ribbon* ribbon();
    bool hasRibbon() const;
    // A full-width bar for a pane or dialog (the caller places it, usually at an edge).
    Toolbar* addToolbar(const QString& title, const QList<Item>& items, QWidget* parent);
    // The status bar, created on first use; in a QMainWindow it becomes the window's.
    StatusBar* statusBar();
    // The message bar under the ribbon, created on first use (hidden until shown).
    MessageBar* messageBar();

    // Shows a pop-up menu of the items at a global position and runs the chosen command.
    // Returns the executed id, or 0 when the menu was dismissed.
    int showPopup(const QList<Item>& items, const QPoint& globalPos);
    // Fills a menu with live controls for the items (used by the bars; also usable for a
    // window's own menus). The controls live as long as the menu.
    void fillMenu(QMenu* menu, const QList<Item>& items, Place place);

    // A key that executes the id while the window is active. A key whose id is disabled
    // by the update handler does nothing.
    void addKeyBinding(const QKeySequence& keys, int id);
    QList<std::pair<QKeySequence, int>> keyBindings() const { return m_keys; }

    // Live controls with the id (ribbon, quick-access, menus that are open, toolbars).
    Control* findControl(int id) const;
    QList<Control*> findControls(int id) const;
    QList<Control*> controls() const;

    // Makes a control for an item; used by the bar widgets. The control's parent is `owner`.
    Control* createControl(const Item& item, Place place, QObject* owner);

signals:
    // After the execute handler ran for an id.
    void executed(int id);
    // A control reports a change that is not a command (kNotifyTextChanged...).
    void notified(int id, int code);
    // The space the bars leave to the window changed (ribbon minimised, quick-access moved).
    void layoutChanged();

private:
    void onTriggered(Control* control, bool checkedAfter);
    bool idEnabled(int id);

    QWidget* m_window;
    const IconStore* m_icons = nullptr;
    ExecuteHandler m_execute;
    UpdateHandler m_update;
    QList<QPointer<Control>> m_controls;
    QList<std::pair<QKeySequence, int>> m_keys;
    QPointer<Ribbon> m_ribbon;
    QPointer<StatusBar> m_statusBar;
    QPointer<MessageBar> m_messageBar;
    QTimer* m_updateTimer;
};

} // namespace commandbars
