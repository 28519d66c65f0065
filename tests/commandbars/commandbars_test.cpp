/*
 * Drives the command-bar widgets the way a user would, through the demo main window and through
 * small bars built inside a test: clicks on painted buttons and menu entries, key bindings, and
 * resizes. MainWindowTest builds and activates a fresh demo window for each test and finds buttons
 * by command id and place. The demo's execute handler appends each id it runs to the window's
 * executed list, so tests compare that list with what they triggered. A menu runs its own event
 * loop and blocks the click that opens it, so helpers arm a single-shot timer first, and the timer
 * then acts on whatever pop-up is active. Other tests cover status panes, the icon store, toolbar
 * find boxes, folding at narrow widths, tool tips and the message bar.
 */
#include "commandbars/buttons.h"
#include "commandbars/commandbars.h"
#include "commandbars/iconstore.h"
#include "commandbars/messagebar.h"
#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "commandbars/theme.h"
#include "commandbars/toolbar.h"
#include "demo.h"
#include "markup/imagestore.h"
#include "markup/markuplabel.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

using commandbars::BarButton;
using commandbars::Control;
using commandbars::Item;
using commandbars::Place;

namespace {

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a new window, and the unique_ptr destroys it after the test, so state
        // from one test never carries into the next.
        mw = demo::makeMainWindow();
        mw->window->resize(1300, 500);
        mw->window->show();
        // Key bindings reach only the active window, and an ASSERT failing in SetUp skips the test
        // body.
        QApplication::setActiveWindow(mw->window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mw->window.get(), testsupport::kEventWaitMs));
    }

    commandbars::Ribbon* ribbon() const { return mw->bars->ribbon(); }

    // The painted button that shows the id at a place.
    BarButton* button(int id, Place place) const
    {
        // One id can stand in several places (system menu, ribbon group, quick-access bar), so
        // both id and place must match. The first match in child order wins, and nullptr means
        // none; callers assert on it.
        for (BarButton* b : mw->window->findChildren<BarButton*>()) {
            if (b->control() && b->control()->id() == id && b->control()->place() == place)
                return b;
        }
        return nullptr;
    }

    std::unique_ptr<demo::MainWindow> mw;
};

// Clicks the entry with the id in the pop-up menu that opens next (menus run their own loop).
void clickMenuEntrySoon(int id, bool* clicked = nullptr)
{
    // The 50 ms delay lets the timer fire inside the menu's own event loop, which starts with the
    // click that follows the call. The id and the pointer are captured by value; the bool pointed
    // to lives in the caller, which stays blocked in the menu loop until the timer has run.
    QTimer::singleShot(50, [id, clicked] {
        // If no menu opened, the timer does nothing and the caller's EXPECT on the flag reports
        // it.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            // Menu entries carry their command id in data(); separators are skipped because their
            // data is not a command.
            if (a->data().toInt() == id && !a->isSeparator()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                if (clicked)
                    *clicked = true;
                return;
            }
        }
        // With no matching entry the menu is closed anyway, so the blocked click returns and the
        // test cannot hang.
        menu->close();
    });
}

// Sends a click (or double click) to whatever child of `w` lies at `pos`.
void clickAt(QWidget* w, QPoint pos, bool twice = false)
{
    // childAt returns the deepest child under the point, which is what receives a real click; with
    // none there, the click goes to w itself.
    QWidget* target = w->childAt(pos);
    if (!target)
        target = w;
    // QTest clicks take coordinates local to the target, so the point is mapped from w into the
    // child.
    const QPoint local = target->mapFrom(w, pos);
    if (twice)
        QTest::mouseDClick(target, Qt::LeftButton, {}, local);
    else
        QTest::mouseClick(target, Qt::LeftButton, {}, local);
}

} // namespace

// Each route below should run its id once through the same execute handler, and the final
// comparison checks both the ids and their order.
TEST_F(MainWindowTest, EveryPlaceOfAnIdRunsTheSameHandler)
{
    // A ribbon button.
    BarButton* peraturan = button(1001, Place::Ribbon);
    ASSERT_TRUE(peraturan);
    QTest::mouseClick(peraturan, Qt::LeftButton);
    // An entry of a drop-down in a group.
    BarButton* resume = button(1006, Place::Ribbon);
    ASSERT_TRUE(resume);
    bool clicked = false;
    // The entry click is armed before the drop-down opens because mouseClick does not return until
    // the menu closes.
    clickMenuEntrySoon(1008, &clicked);
    QTest::mouseClick(resume, Qt::LeftButton);
    EXPECT_TRUE(clicked);
    // A quick-access button.
    BarButton* home = button(1044, Place::QuickAccess);
    ASSERT_TRUE(home);
    QTest::mouseClick(home, Qt::LeftButton);
    // The system menu.
    clickMenuEntrySoon(1013);
    QTest::mouseClick(ribbon()->systemButton(), Qt::LeftButton);
    // A pop-up menu at the cursor.
    clickMenuEntrySoon(1005);
    // showPopup blocks in the menu's loop and returns the chosen id, so the timer armed just
    // before picks 1005 and it comes back here.
    const int chosen =
        mw->bars->showPopup({Item::button(1001, "Peraturan Pajak"), Item::button(1005, "Dokumentasi P3B")},
                            mw->window->mapToGlobal(QPoint(300, 300)));
    EXPECT_EQ(chosen, 1005);
    // A toolbar button and a key binding.
    commandbars::Toolbar* bar =
        mw->bars->addToolbar("Dokumen", {Item::button(1016, "Kurs BI")}, mw->window.get());
    // The toolbar is placed by hand because no layout positions it inside the window.
    bar->setGeometry(0, 300, 600, 27);
    bar->show();
    auto* barButton = bar->findChild<BarButton*>();
    ASSERT_TRUE(barButton);
    QTest::mouseClick(barButton, Qt::LeftButton);
    // The offscreen platform activates each menu as it opens, and a slow run can take that
    // activation after the menu has closed, leaving a hidden menu the active window. A key
    // binding is meant for the window the user works in, so that window is made active again.
    QCoreApplication::processEvents();
    mw->window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mw->window.get(), testsupport::kEventWaitMs));
    // Ctrl+N is bound to 1034 in the demo window, which is the last id expected below.
    QTest::keyClick(mw->window.get(), Qt::Key_N, Qt::ControlModifier);

    EXPECT_EQ(mw->executed, (QList<int>{1001, 1008, 1044, 1013, 1005, 1016, 1034}));
    // The same id stands in the system menu and in the ribbon group.
    EXPECT_GE(mw->bars->findControls(1001).size(), 2);
    EXPECT_EQ(mw->bars->findControl(1001)->caption(), "Peraturan Pajak");
    EXPECT_EQ(mw->bars->findControl(424242), nullptr);
}

// Swallows the leave events of a widget and leaves it marked as under the pointer: an X server
// does not report the pointer leaving the window while a pop-up menu holds the pointer, so a
// button that opened a menu never hears of it and keeps underMouse().
class LeaveSwallower : public QObject
{
public:
    // Only leave and hover-leave events are swallowed; returning false lets every other event
    // through unchanged.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Leave && e->type() != QEvent::HoverLeave)
            return false;
        static_cast<QWidget*>(o)->setAttribute(Qt::WA_UnderMouse, true); // set back: Qt clears it first
        // Returning true stops the event, so the button never learns the pointer left.
        return true;
    }
};

// The buttons must repaint unlit even while Qt still reports underMouse() after a menu or a
// command took the pointer away.
TEST_F(MainWindowTest, ButtonsAreNotLeftLitAfterTheirMenuOrDialogCloses)
{
    QWidget* window = mw->window.get();
    // The pointer is parked near the lower right of the window, away from the bars, so the
    // reference pictures show unlit buttons.
    QCursor::setPos(window->mapToGlobal(QPoint(window->width() - 40, window->height() - 60)));
    QApplication::processEvents();
    // A drop-down in a ribbon group and one on the quick-access bar.
    const struct
    {
        int id;
        Place place;
    } dropDowns[] = {{1006, Place::Ribbon}, {1039, Place::QuickAccess}};
    for (const auto& c : dropDowns) {
        SCOPED_TRACE(c.id);
        BarButton* b = button(c.id, c.place);
        ASSERT_TRUE(b && b->menu());
        // This grab is the unlit reference; the next grab, taken with the pointer on the button,
        // must differ from it.
        const QImage unlit = b->grab().toImage();
        QTest::mouseMove(b, b->rect().center());
        ASSERT_NE(b->grab().toImage(), unlit) << "lit under the pointer";
        LeaveSwallower swallower;
        b->installEventFilter(&swallower);
        // The pointer goes into the menu and chooses its first entry there.
        bool chosen = false;
        // The timer runs inside the drop-down's event loop and picks its first entry, whatever
        // command that is.
        QTimer::singleShot(50, [&chosen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* first = menu->actions().value(0);
            const QPoint at = menu->actionGeometry(first).center();
            // The button that opened the menu is still held here, so QTest would not move the
            // pointer itself.
            QCursor::setPos(menu->mapToGlobal(at));
            QApplication::processEvents();
            QTest::mouseClick(menu, Qt::LeftButton, {}, at);
            chosen = true;
        });
        // This click blocks until the timer has chosen an entry and the menu has closed.
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QApplication::processEvents();
        // The filter is removed before the checks so later events reach the button normally.
        b->removeEventFilter(&swallower);
        EXPECT_TRUE(chosen);
        // The swallowed leave keeps underMouse() true, as on an X server; the next check makes
        // sure the pointer is really outside. So an unlit picture shows the button does not decide
        // its look from underMouse() alone.
        ASSERT_TRUE(b->underMouse()) << "as X leaves it";
        ASSERT_FALSE(b->rect().contains(b->mapFromGlobal(QCursor::pos())));
        EXPECT_EQ(b->grab().toImage(), unlit) << "still lit with the pointer on the menu's place";
    }
    // A plain button whose command runs a dialog while the pointer goes elsewhere.
    BarButton* b = button(1001, Place::Ribbon);
    ASSERT_TRUE(b);
    const QImage unlit = b->grab().toImage();
    QTest::mouseMove(b, b->rect().center());
    ASSERT_NE(b->grab().toImage(), unlit);
    LeaveSwallower swallower;
    b->installEventFilter(&swallower);
    // This replaces the demo handler that fills executed: the command moves the pointer away and
    // lets events run, which stands in for a modal dialog.
    mw->bars->setExecuteHandler([window](int) {
        QCursor::setPos(window->mapToGlobal(QPoint(window->width() - 40, window->height() - 60)));
        QApplication::processEvents();
    });
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QApplication::processEvents();
    b->removeEventFilter(&swallower);
    ASSERT_TRUE(b->underMouse());
    EXPECT_EQ(b->grab().toImage(), unlit) << "still lit after its command";
}

TEST_F(MainWindowTest, DisabledControlsAndIdsDoNotRun)
{
    // Declared disabled and never enabled.
    BarButton* back = button(1042, Place::QuickAccess);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isEnabled());
    // A click on a button declared disabled must not reach the execute handler; the isEmpty check
    // further down covers it.
    QTest::mouseClick(back, Qt::LeftButton);

    bool allowed = false;
    // The update handler runs for each control on updateStates and sets the enabled state from
    // allowed; with allowed false, 1001 turns disabled in every place.
    mw->bars->setUpdateHandler([&allowed](Control& c) {
        if (c.id() == 1001)
            c.setEnabled(allowed);
    });
    mw->bars->updateStates();
    BarButton* peraturan = button(1001, Place::Ribbon);
    EXPECT_FALSE(peraturan->isEnabled());
    QTest::mouseClick(peraturan, Qt::LeftButton);
    // A key binding added for a disabled id runs nothing, and execute() returns false for it.
    mw->bars->addKeyBinding(QKeySequence("Ctrl+S"), 1001);
    QTest::keyClick(mw->window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(mw->bars->execute(1001));
    EXPECT_TRUE(mw->executed.isEmpty());

    allowed = true;
    mw->bars->updateStates();
    EXPECT_TRUE(peraturan->isEnabled());
    // After updateStates turned 1001 back on, the same Ctrl+S runs it exactly once.
    QTest::keyClick(mw->window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(mw->executed, QList<int>{1001});

    // Without an execute handler nothing happens and nothing breaks.
    mw->bars->setExecuteHandler({});
    // With an empty execute handler the click runs nothing, so executed keeps only the earlier
    // 1001.
    QTest::mouseClick(peraturan, Qt::LeftButton);
    EXPECT_EQ(mw->executed, QList<int>{1001});
}

TEST_F(MainWindowTest, UpdateHandlerDrivesStatesEverywhere)
{
    bool findBarShown = false;
    // One handler sets the state of every control with a given id, so the checked mark and the
    // hidden button follow findBarShown in every place at once.
    mw->bars->setUpdateHandler([&findBarShown](Control& c) {
        if (c.id() == 1054)
            c.setChecked(findBarShown);
        if (c.id() == 1017)
            c.setVisible(!findBarShown);
    });
    mw->bars->updateStates();
    for (Control* c : mw->bars->findControls(1054))
        EXPECT_FALSE(c->isChecked());
    findBarShown = true;
    mw->bars->updateStates();
    const QList<Control*> both = mw->bars->findControls(1054); // system menu and ribbon group
    ASSERT_GE(both.size(), 2);
    for (Control* c : both)
        EXPECT_TRUE(c->isChecked()) << int(c->place());
    EXPECT_TRUE(button(1017, Place::Ribbon)->isHidden());

    // A check item's tick belongs to the handlers: a click runs the command and leaves the
    // tick where the handler puts it.
    bool ticked = false;
    mw->bars->setUpdateHandler([&ticked](Control& c) {
        if (c.id() == 1703)
            c.setChecked(ticked);
    });
    mw->bars->setExecuteHandler([&](int id) {
        mw->executed.append(id);
        if (id == 1703)
            ticked = !ticked;
    });
    commandbars::Toolbar* find = mw->bars->addToolbar(
        "Find", {Item::checkBox(1703, "Perhatikan BESAR/kecil Huruf")}, mw->window.get());
    find->setGeometry(0, 300, 600, 27);
    find->show();
    // The bar has a single item, so its first control is the check box, whose state the handler
    // owns.
    Control* check = find->controls().first();
    auto* checkButton = find->findChild<BarButton*>();
    QTest::mouseClick(checkButton, Qt::LeftButton);
    EXPECT_EQ(mw->executed.last(), 1703);
    // The tick has not changed yet, which shows the click does not toggle it; the refresh that
    // applies the handler's new value runs later, from the event loop.
    EXPECT_FALSE(check->isChecked());  // not toggled by the click itself
    QCoreApplication::processEvents(); // the bars refresh states after a command
    EXPECT_TRUE(check->isChecked());
}

TEST_F(MainWindowTest, AccessKeysAndAmpersands)
{
    // "&&" is an escaped ampersand and shows as one "&", while a single "&" marks the access key
    // and is dropped from the shown text.
    EXPECT_EQ(commandbars::displayText("Konsolidasi UU PPN && PPnBM (Indonesia)"),
              "Konsolidasi UU PPN & PPnBM (Indonesia)");
    EXPECT_EQ(commandbars::displayText("&Arsip"), "Arsip");
    EXPECT_EQ(commandbars::accessKey("&Arsip"), QChar('A'));
    EXPECT_EQ(commandbars::accessKey("Aplikasi &Pendukung"), QChar('P'));
    // An escaped "&&" marks no letter, so accessKey returns a null QChar.
    EXPECT_TRUE(commandbars::accessKey("Daftar Alamat && Kode").isNull());
    EXPECT_EQ(ribbon()->systemButton()->shownText(), "Arsip");
    EXPECT_EQ(button(1020, Place::Ribbon)->shownText(), "Daftar Alamat & Kode Administrasi");
    // captionLines breaks a long caption into two lines and keeps the "&&" escape, while shownText
    // holds the displayed single "&".
    EXPECT_EQ(button(1020, Place::Ribbon)->captionLines().join(u'|'), "Daftar Alamat &&|Kode Administrasi");

    // Alt+P selects "Aplikasi &Pendukung"; Alt+A opens the system menu.
    QTest::keyClick(mw->window.get(), Qt::Key_P, Qt::AltModifier);
    // Alt+P selects the tab whose caption is "Aplikasi &Pendukung", which is index 1.
    EXPECT_EQ(ribbon()->currentTab(), 1);
    // The menu is looked for every few milliseconds, also from its own event loop should it run
    // one, and closed once it is up.
    bool opened = false;
    // A repeating timer is used instead of a single shot because the system menu may open with or
    // without an event loop of its own, and a 10 ms poll catches it either way; it stops once the
    // menu is seen.
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget() != ribbon()->systemMenu())
            return;
        opened = true;
        look.stop();
        QApplication::activePopupWidget()->close();
    });
    look.start();
    QTest::keyClick(mw->window.get(), Qt::Key_A, Qt::AltModifier);
    // qWaitFor keeps processing events, which lets the poll fire when Alt+A returns without
    // running a menu loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, testsupport::kEventWaitMs));
}

TEST_F(MainWindowTest, MinimiseAndQuickAccessPlaceRoundTrip)
{
    QSignalSpy minimized(ribbon(), &commandbars::Ribbon::minimizedChanged);
    QSignalSpy layout(mw->bars, &commandbars::CommandBars::layoutChanged);
    const int full = ribbon()->sizeHint().height();
    ribbon()->setMinimized(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ribbon()->isMinimized());
    // Minimized, the ribbon keeps its tab row and drops the group panel, so its height hint falls
    // by more than 60 px.
    EXPECT_LT(ribbon()->sizeHint().height(), full - 60);
    EXPECT_EQ(minimized.count(), 1);
    // Exactly one layoutChanged per minimize change, so listeners relayout once.
    EXPECT_EQ(layout.count(), 1);

    // A click on a tab pops its groups up; a command there runs and closes the pop-up.
    clickAt(ribbon(), ribbon()->tabRect(2).center());
    EXPECT_EQ(ribbon()->currentTab(), 2);
    ASSERT_TRUE(ribbon()->isPanelPoppedUp());
    BarButton* about = button(1034, Place::Ribbon);
    ASSERT_TRUE(about && about->isVisible());
    QTest::mouseClick(about, Qt::LeftButton);
    // Running a command from the popped-up panel closes it, so the ribbon is back to its minimized
    // height.
    EXPECT_EQ(mw->executed, QList<int>{1034});
    EXPECT_FALSE(ribbon()->isPanelPoppedUp());

    // A double click on a tab restores the ribbon.
    clickAt(ribbon(), ribbon()->tabRect(0).center(), true);
    EXPECT_FALSE(ribbon()->isMinimized());
    EXPECT_EQ(ribbon()->sizeHint().height(), full);
    EXPECT_EQ(minimized.count(), 2);

    // The quick-access bar moves below the ribbon and back.
    const auto qatY = [&] { return ribbon()->quickAccessBar()->geometry().top(); };
    ribbon()->setQuickAccessBelow(true);
    QCoreApplication::processEvents();
    // Below means under the tab row and above means over it; moving the quick-access bar back
    // leaves the height unchanged.
    EXPECT_GT(qatY(), ribbon()->tabRect(0).bottom());
    ribbon()->setQuickAccessBelow(false);
    QCoreApplication::processEvents();
    EXPECT_LT(qatY(), ribbon()->tabRect(0).top());
    EXPECT_EQ(ribbon()->sizeHint().height(), full);
}

// Runs the first enabled command of the menu opened next (a group's submenus included) and
// notes the captions of the menu's entries.
void RunFirstCommandOfNextMenu(QString& ran, QStringList& captions)
{
    // The lambda holds references to ran and captions; the caller's variables outlive it because
    // the click that opens the menu blocks until it has run.
    QTimer::singleShot(50, [&ran, &captions] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            captions << a->text();
            // A group's entry carries a submenu, whose entries are searched; any other entry is
            // its own single candidate.
            const QList<QAction*> entries = a->menu() ? a->menu()->actions() : QList<QAction*>{a};
            for (QAction* entry : entries) {
                // Checking ran.isEmpty() makes only the first enabled command run, even when later
                // entries or submenus also qualify.
                if (ran.isEmpty() && !entry->menu() && !entry->isSeparator() && entry->isEnabled()) {
                    ran = entry->text();
                    entry->trigger();
                }
            }
        }
        // The menu is closed after the trigger so the blocked click returns.
        menu->close();
    });
}

TEST_F(MainWindowTest, ANarrowWindowFoldsGroupsAndLeavesOutWhatStillDoesNotFit)
{
    // The current tab's page, its groups in order and its "»" button.
    QWidget* page = nullptr;
    // The page is the parent of a visible group; groups of other tabs are hidden, so only the
    // current tab's page is found.
    for (auto* g : ribbon()->findChildren<commandbars::RibbonGroupWidget*>()) {
        if (g->isVisible())
            page = g->parentWidget();
    }
    ASSERT_TRUE(page);
    QList<commandbars::RibbonGroupWidget*> groups;
    for (auto* g : page->findChildren<commandbars::RibbonGroupWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!g->objectName().startsWith(QLatin1String("cmdbarsGroupFolded")))
            groups << g;
    }
    ASSERT_GE(groups.size(), 3);
    auto foldedOf = [&](commandbars::RibbonGroupWidget* g) {
        return page->findChild<commandbars::RibbonGroupWidget*>(QStringLiteral("cmdbarsGroupFolded%1").arg(g->group().id));
    };
    auto* more = page->findChild<QToolButton*>(QStringLiteral("cmdbarsRibbonMore"));
    ASSERT_TRUE(more);
    // 0 full, 1 folded, 2 left out, per group.
    auto states = [&] {
        QList<int> out;
        for (auto* g : groups) {
            auto* f = foldedOf(g);
            out << (g->isVisible() ? 0 : f && f->isVisible() ? 1 : 2);
        }
        return out;
    };
    bool sawFolded = false;
    bool sawLeftOut = false;
    // The window stops at about 600 px; narrower pages are a page resized by hand.
    for (int width : {1600, 1300, 1000, 800, 600, 250}) {
        SCOPED_TRACE(width);
        if (width >= 600) {
            mw->window->resize(width, 500);
            QCoreApplication::processEvents();
        } else {
            // Below the window's own minimum, only the page is resized, which still makes the
            // ribbon lay the groups out again.
            page->resize(width, page->height());
        }
        const QList<int> st = states();
        // Full ones first, folded ones next, left-out ones last; "»" exactly when some are out.
        EXPECT_TRUE(std::is_sorted(st.begin(), st.end())) << st.size();
        EXPECT_EQ(more->isVisible(), st.contains(2));
        sawFolded = sawFolded || st.contains(1);
        sawLeftOut = sawLeftOut || st.contains(2);
        if (width == 1600) {
            EXPECT_EQ(st, QList<int>(groups.size(), 0)) << "everything fits";
        }
        // What shows stands whole, side by side, none over another or over "»".
        QList<QWidget*> shown;
        for (auto* w : page->findChildren<commandbars::RibbonGroupWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible())
                shown << w;
        }
        std::sort(shown.begin(), shown.end(), [](QWidget* l, QWidget* r) { return l->x() < r->x(); });
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // Each widget shown has exactly its size hint, so a group is folded or left out rather
            // than squeezed.
            EXPECT_EQ(shown[i]->size(), shown[i]->sizeHint()) << i;
            EXPECT_LE(shown[i]->geometry().right(), page->width() - 1) << i;
            if (more->isVisible()) {
                EXPECT_LT(shown[i]->geometry().right(), more->x()) << i;
            }
            if (i > 0) {
                // Each widget starts right of the previous one's right edge, so nothing overlaps.
                EXPECT_GT(shown[i]->x(), shown[i - 1]->geometry().right()) << i;
            }
        }
    }
    EXPECT_TRUE(sawFolded);
    EXPECT_TRUE(sawLeftOut);

    // At 1000 px a folded group's button runs its group's commands from its menu.
    mw->window->resize(1000, 500);
    QCoreApplication::processEvents();
    const QList<int> st = states();
    const qsizetype firstFolded = st.indexOf(1);
    ASSERT_GE(firstFolded, 0);
    auto* foldedButton = foldedOf(groups[firstFolded])->findChild<BarButton*>();
    ASSERT_TRUE(foldedButton);
    EXPECT_EQ(foldedButton->shownText(), commandbars::displayText(groups[firstFolded]->group().caption));
    // Captions are compared after displayText, so access-key ampersands on either side do not stop
    // a match; more than one item may share a caption, hence a list of ids.
    auto idsOf = [](const QList<commandbars::Item>& items, const QString& caption) {
        QList<int> ids;
        for (const commandbars::Item& item : items) {
            if (commandbars::displayText(item.caption) == commandbars::displayText(caption))
                ids << item.id;
        }
        return ids;
    };
    QString ran;
    QStringList captions;
    RunFirstCommandOfNextMenu(ran, captions);
    QTest::mouseClick(foldedButton, Qt::LeftButton);
    ASSERT_FALSE(ran.isEmpty());
    ASSERT_EQ(mw->executed.size(), 1);
    // The command that ran must be one of the folded group's own items with the caption that was
    // clicked.
    EXPECT_TRUE(idsOf(groups[firstFolded]->group().items, ran).contains(mw->executed.first())) << ran.toStdString();

    // At the narrowest, "»" lists the groups left out, by caption, and their commands run there.
    page->resize(250, page->height());
    ASSERT_TRUE(more->isVisible());
    QStringList leftOut;
    QList<commandbars::Item> leftOutItems;
    // At 250 px the groups coded 2 are the ones "»" must offer, by shown caption and in group
    // order.
    const QList<int> narrow = states();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (narrow[i] == 2) {
            leftOut << commandbars::displayText(groups[i]->group().caption);
            leftOutItems += groups[i]->group().items;
        }
    }
    ran.clear();
    mw->executed.clear();
    captions.clear();
    RunFirstCommandOfNextMenu(ran, captions);
    QTest::mouseClick(more, Qt::LeftButton);
    // The top-level entries of the "»" menu are the left-out groups themselves, so their texts
    // must equal those captions in the same order.
    EXPECT_EQ(captions, leftOut);
    ASSERT_FALSE(ran.isEmpty());
    ASSERT_EQ(mw->executed.size(), 1);
    EXPECT_TRUE(idsOf(leftOutItems, ran).contains(mw->executed.first())) << ran.toStdString();
}

TEST_F(MainWindowTest, StatusPanesById)
{
    commandbars::StatusBar* sb = mw->bars->statusBar();
    EXPECT_EQ(sb->paneText(1501), "Last Update: 30/06/2015");
    EXPECT_EQ(sb->paneText(1502), "User Name: Budi Santoso");
    // lastUpdateText turns the digits into "Last Update: dd/mm/yyyy", so "20160115" becomes "Last
    // Update: 15/01/2016".
    sb->setPaneText(1501, demo::lastUpdateText("20160115"));
    EXPECT_EQ(sb->paneText(1501), "Last Update: 15/01/2016");
    EXPECT_EQ(sb->paneText(1504), "Company: PT Contoh Konsultan Pajak");
    // Setting text on an unknown pane id is ignored: no pane is created and its text reads as an
    // empty string.
    sb->setPaneText(9999, "ignored");
    EXPECT_EQ(sb->pane(9999), nullptr);
    EXPECT_EQ(sb->paneText(9999), QString());
    // The bars install their status bar as the window's own, so statusBar() returns the same
    // object.
    EXPECT_EQ(mw->window->statusBar(), sb);
}

TEST(StatusBar, SwitchSliderAndPaneList)
{
    auto reg = demo::makeRegulationWindow();
    reg->window->resize(1200, 500);
    reg->window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reg->window.get(), testsupport::kEventWaitMs));
    commandbars::StatusBar* sb = reg->bars->statusBar();
    QSignalSpy switches(sb, &commandbars::StatusBar::switchClicked);
    QSignalSpy slider(sb, &commandbars::StatusBar::sliderScrolled);
    commandbars::StatusPane* view = sb->pane(1507);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->selected(), 1505);
    // A click on a switch's rectangle emits switchClicked with the pane id and the switch id; the
    // test does not check whether the selection changes.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->switchRect(1506).center());
    ASSERT_EQ(switches.count(), 1);
    EXPECT_EQ(switches[0], (QList<QVariant>{1507, 1506}));

    commandbars::StatusPane* zoom = sb->pane(1509);
    EXPECT_EQ(zoom->position(), 100);
    QTest::mouseClick(zoom, Qt::LeftButton, {}, zoom->decreaseRect().center());
    QTest::mouseClick(zoom, Qt::LeftButton, {}, zoom->increaseRect().center());
    QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(zoom->trackRect().left() + 2, zoom->height() / 2));
    ASSERT_EQ(slider.count(), 3);
    // Each slider click reports the pane id, the action and the position. The position stays 100
    // after the line steps, so the pane only reports the step and does not move itself.
    EXPECT_EQ(slider[0], (QList<QVariant>{1509, commandbars::SliderLineLeft, 100}));
    EXPECT_EQ(slider[1], (QList<QVariant>{1509, commandbars::SliderLineRight, 100}));
    // A click at the left end of the track counts as a page step to the left.
    EXPECT_EQ(slider[2][1].toInt(), commandbars::SliderPageLeft);
    zoom->setPosition(500);
    // setPosition clamps to the slider's range, so 500 becomes the top value 200.
    EXPECT_EQ(zoom->position(), 200); // clamped to the range

    EXPECT_TRUE(sb->paneListEntries().contains("Jenis Peraturan\tPeraturan Pajak"));
    EXPECT_TRUE(sb->paneListEntries().contains("Panel Posisi Dokumen"));
    // The stretching status pane takes the free width.
    EXPECT_GT(sb->pane(1501)->width(), sb->pane(1502)->width());
}

TEST(IconStore, LoadsFilesFoldersAndServesControls)
{
    QTemporaryDir dir;
    auto png = [&](const QString& name, int size, QColor c) {
        QImage img(size, size, QImage::Format_ARGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(dir.filePath(name)));
    };
    png("1001.png", 16, Qt::red);
    png("1002-16.png", 16, Qt::green);
    png("1002-32.png", 32, Qt::green);
    png("readme.png", 16, Qt::blue);
    QFile svg(dir.filePath("1003.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><rect width="32" height="32" fill="#2f6fc4"/></svg>)");
    svg.close();
    QFile broken(dir.filePath("1004.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    commandbars::IconStore store;
    // addFolder loads files named by a numeric id, with an optional size suffix, and returns how
    // many loaded: 1001.png, 1002-16.png, 1002-32.png and 1003.svg make 4. readme.png is not an
    // id, and 1004.png is not a picture, so 1004 gets no icon.
    EXPECT_EQ(store.addFolder(dir.path()), 4);
    EXPECT_TRUE(store.contains(1001));
    EXPECT_FALSE(store.contains(1004));
    // The two 1002 files become two sizes of one icon.
    const QList<QSize> sizes = store.icon(1002).availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)));
    // The SVG is rendered at 32×32 and sampled at its centre, which must show the fill colour.
    EXPECT_EQ(store.icon(1003).pixmap(32, 32).toImage().pixelColor(16, 16), QColor("#2f6fc4"));
    // addFile fails on a missing file, and an unknown id gives a null icon instead of an error.
    EXPECT_FALSE(store.addFile(1005, dir.filePath("missing.png")));
    EXPECT_TRUE(store.icon(9999).isNull());

    // Controls without their own icon take the store's; an own icon wins.
    QWidget window;
    commandbars::CommandBars bars(&window);
    bars.setIconStore(&store);
    QPixmap own(16, 16);
    own.fill(Qt::yellow);
    commandbars::Toolbar* bar =
        bars.addToolbar("T",
                        {Item::button(1001, "Merah"), Item::button(1002, "Hijau").withIcon(QIcon(own)),
                         Item::button(1777, "Tanpa ikon")},
                        &window);
    const QList<BarButton*> buttons = bar->findChildren<BarButton*>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons[0]->showsIcon());
    // iconFor falls back to the store's icon for the control's id when the item has none, and the
    // item's own icon wins when it has one, as the yellow 1002 shows.
    EXPECT_EQ(bars.iconFor(buttons[0]->control()->item()).pixmap(16, 16).toImage().pixelColor(8, 8),
              QColor(Qt::red));
    EXPECT_EQ(bars.iconFor(buttons[1]->control()->item()).pixmap(16, 16).toImage().pixelColor(8, 8),
              QColor(Qt::yellow));
    // With no icon from either source, the button shows its caption only.
    EXPECT_FALSE(buttons[2]->showsIcon());
    EXPECT_TRUE(buttons[2]->showsCaption());
}

TEST(Toolbar, FindBoxNotifiesAndExecutes)
{
    QWidget window;
    window.resize(700, 60);
    commandbars::CommandBars bars(&window);
    QList<int> executed;
    bars.setExecuteHandler([&](int id) { executed.append(id); });
    QSignalSpy notes(&bars, &commandbars::CommandBars::notified);
    commandbars::Toolbar* find =
        bars.addToolbar("Find",
                        {Item::label(1700, "Cari Kata :"),
                         Item::edit(1701, "Pencarian Kata", 200, "Ketik kata yang ingin anda cari..."),
                         Item::button(1611, "Berikutnya").withStyle(commandbars::ButtonStyle::IconAndCaption)},
                        &window);
    find->setGeometry(0, 0, 700, 27);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kEventWaitMs));
    auto* edit = find->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->placeholderText(), "Ketik kata yang ingin anda cari...");
    // The declared width, or more where the hint would not show whole in it.
    EXPECT_EQ(edit->width(), std::max(200, edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 16));
    QTest::keyClicks(edit, "pajak");
    // One notification per character typed, so the five letters of "pajak" give five, the last one
    // a text change for 1701.
    EXPECT_EQ(notes.count(), 5);
    EXPECT_EQ(notes.last(), (QList<QVariant>{1701, commandbars::kNotifyTextChanged}));
    EXPECT_EQ(bars.findControl(1701)->text(), "pajak");
    // Return in the edit runs the edit's own id.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(executed, QList<int>{1701});
    bars.findControl(1700)->setText("1 dari 20");
    EXPECT_EQ(bars.findControl(1700)->text(), "1 dari 20");
    // A label runs nothing.
    QTest::mouseClick(find->findChildren<BarButton*>().first(), Qt::LeftButton);
    EXPECT_EQ(executed, QList<int>{1701});
}

TEST(Toolbar, ANarrowBarShowsPicturesAloneThenOffersTheRestUnderMore)
{
    QWidget window;
    window.resize(700, 60);
    commandbars::CommandBars bars(&window);
    QList<int> executed;
    bars.setExecuteHandler([&](int id) { executed.append(id); });
    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    const QIcon icon(picture);
    commandbars::Toolbar* bar = bars.addToolbar(
        "Dokumen",
        {Item::edit(1701, "Pencarian Kata", 120), Item::button(2001, "Lampiran").withIcon(icon),
         Item::button(2002, "Status Peraturan").withIcon(icon).separated(),
         Item::button(2003, "Riwayat Peraturan").withIcon(icon), Item::button(2004, "Daftar Peraturan Terkait")},
        &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kEventWaitMs));
    auto buttonOf = [&](int id) {
        for (BarButton* b : bar->findChildren<BarButton*>()) {
            if (b->control()->id() == id)
                return b;
        }
        return static_cast<BarButton*>(nullptr);
    };
    auto* more = bar->findChild<QToolButton*>(QStringLiteral("cmdbarsToolbarMore"));
    ASSERT_TRUE(more);
    // The width needed to show every item as declared; the sweep starts 20 px above it.
    const int full = bar->sizeHint().width();
    // The minimum width hint stays tiny because anything that does not fit goes under "»", so the
    // bar accepts any width.
    EXPECT_LE(bar->minimumSizeHint().width(), 40) << "any width: the rest goes under »";
    // Narrower and narrower: what shows stands whole inside the bar and left of "»", side by side.
    QList<int> pictureAlone;
    QList<int> leftOut;
    // The sweep goes from full + 20 down to 60 px in 10 px steps and records, for each width, how
    // many buttons show as a picture alone and how many are left out.
    for (int width = full + 20; width >= 60; width -= 10) {
        SCOPED_TRACE(width);
        bar->setGeometry(0, 0, width, 27);
        QList<QWidget*> shown;
        for (QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible() && w != more)
                shown << w;
        }
        std::sort(shown.begin(), shown.end(), [](QWidget* l, QWidget* r) { return l->x() < r->x(); });
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // Shown widgets keep their hinted width, so a caption is dropped whole or kept whole,
            // never cut.
            EXPECT_EQ(shown[i]->width(), shown[i]->sizeHint().width()) << i;
            EXPECT_GE(shown[i]->x(), 0);
            EXPECT_LE(shown[i]->geometry().right(), (more->isVisible() ? more->x() : width) - 1) << i;
            if (i > 0) {
                EXPECT_GT(shown[i]->x(), shown[i - 1]->geometry().right()) << i;
            }
        }
        int alone = 0;
        int out = 0;
        for (int id : {2001, 2002, 2003, 2004}) {
            BarButton* b = buttonOf(id);
            // 2004 has no icon, so it can only be shown in full or left out; the other three may
            // also lose their caption.
            alone += b->isVisible() && !b->showsCaption();
            out += !b->isVisible();
        }
        EXPECT_EQ(more->isVisible(), out > 0);
        if (width > full) {
            EXPECT_EQ(alone + out, 0) << "everything fits as declared";
        }
        pictureAlone << alone;
        leftOut << out;
    }
    // Pictures alone first (from the right), only then items left out; never a caption cut.
    EXPECT_TRUE(std::is_sorted(leftOut.begin(), leftOut.end()));
    EXPECT_GT(*std::max_element(pictureAlone.begin(), pictureAlone.end()), 0);
    // firstOut is the index of the first width with something left out. The full + 20 step leaves
    // nothing out, so firstOut is at least 1 and the step before it exists; that step must already
    // show pictures alone.
    const qsizetype firstOut = std::find_if(leftOut.begin(), leftOut.end(), [](int n) { return n > 0; }) - leftOut.begin();
    ASSERT_LT(firstOut, leftOut.size());
    EXPECT_GT(pictureAlone.mid(0, firstOut).last(), 0) << "pictures alone came first";
    // A button shown as its picture keeps its caption in the tooltip.
    bar->setGeometry(0, 0, 300, 27);
    EXPECT_FALSE(buttonOf(2003)->showsCaption());
    // At 300 px, 2003 shows as a picture alone, and its tooltip still names the command.
    EXPECT_TRUE(buttonOf(2003)->toolTip().contains("Riwayat Peraturan"));
    // "»" offers the commands left out, and they run from there.
    ASSERT_TRUE(more->isVisible());
    ASSERT_FALSE(buttonOf(2004)->isVisible());
    QStringList offered;
    // The timer records every entry "»" offers and triggers the last, which must be 2004, the last
    // declared item.
    QTimer::singleShot(50, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            offered << a->text();
        if (!menu->actions().isEmpty())
            menu->actions().last()->trigger();
        menu->close();
    });
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.last(), "Daftar Peraturan Terkait");
    // The command triggered from "»" runs through the same execute handler as a click on its
    // button.
    EXPECT_EQ(executed, QList<int>{2004});
    // Wide again: everything back as declared.
    bar->setGeometry(0, 0, full + 20, 27);
    EXPECT_FALSE(more->isVisible());
    for (int id : {2001, 2002, 2003, 2004}) {
        EXPECT_TRUE(buttonOf(id)->isVisible() && buttonOf(id)->showsCaption()) << id;
    }
}

TEST_F(MainWindowTest, ToolTipsShowCaptionAndHelpText)
{
    BarButton* peraturan = button(1001, Place::Ribbon);
    const QString tip = peraturan->toolTip();
    EXPECT_TRUE(tip.contains("<b>Peraturan Pajak</b>")) << tip.toStdString();
    // The help text is wrapped by inserting "<br/>", as shown by the break before "Kategori".
    EXPECT_TRUE(tip.contains("Dokumentasi Peraturan Pajak, terdiri dari 6<br/>Kategori"))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains("<br/>")); // wrapped to a readable width
    // richToolTip unescapes "&&" to "&" and then HTML-escapes it to "&amp;"; with an empty help
    // text only the bold caption remains.
    EXPECT_EQ(commandbars::richToolTip("Daftar Alamat && Kode", QString()), "<b>Daftar Alamat &amp; Kode</b>");
}

TEST_F(MainWindowTest, MessageBarShowsMarkupAndCloses)
{
    QImage bell(16, 16, QImage::Format_ARGB32);
    bell.fill(QColor("#f0b400"));
    // The markup's Image Source='32988' is looked up in the shared image store, so the picture is
    // registered under that id first.
    markup::ImageStore::shared().add(32988, bell);
    commandbars::MessageBar* bar = mw->bars->messageBar();
    bar->setMessage(
        "<StackPanel Orientation='Horizontal'><Image Source='32988'/>"
        "<TextBlock Padding='3, 0, 0, 0' VerticalAlignment='Center'><Bold>Catatan :</Bold></TextBlock>"
        "<TextBlock Padding='10, 0, 0, 0' VerticalAlignment='Center'>Formulir ini hanya template</TextBlock>"
        "</StackPanel>");
    bar->setCloseButton("Close Message Bar");
    QSignalSpy closed(bar, &commandbars::MessageBar::closed);
    const int before = ribbon()->sizeHint().height();
    bar->show();
    QCoreApplication::processEvents();
    // The message bar shows in the ribbon area, so showing it raises the ribbon's height hint, and
    // closing it brings the hint back.
    EXPECT_GT(ribbon()->sizeHint().height(), before);
    // The picture appears in the plain text as U+FFFC, the object replacement character, which is
    // removed; simplified() then collapses the padding whitespace into single spaces.
    EXPECT_EQ(bar->label()->toPlainText().remove(QChar(0xFFFC)).simplified(),
              "Catatan : Formulir ini hanya template");
    EXPECT_EQ(bar->closeButton()->toolTip(), "Close Message Bar");
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(ribbon()->sizeHint().height(), before);
    // The shared store outlives this test, so the registered image is removed to keep later tests
    // unaffected.
    markup::ImageStore::shared().remove(32988);
}
