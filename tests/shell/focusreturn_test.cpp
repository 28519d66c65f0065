// Without a window manager nothing gives the keyboard focus back when a dialog, message box or
// pop-up menu closes: the program does, to the window under it, with the focus in the field that
// had it.
#include "common/messages.h"
#include "shell/choices.h"
#include "shell/focusreturn.h"
#include "shell/messageboxes.h"
#include "testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace shell;

namespace {

// A window with two edit fields, the second one holding the focus.
struct Window
{
    explicit Window(const QString& name)
    {
        widget = new QWidget;
        widget->setObjectName(name);
        auto* layout = new QVBoxLayout(widget);
        layout->addWidget(new QLineEdit(widget));
        field = new QLineEdit(widget);
        field->setObjectName(name + QStringLiteral("-field"));
        layout->addWidget(field);
        widget->resize(300, 120);
        widget->show();
        widget->activateWindow();
        field->setFocus();
    }
    ~Window() { delete widget.data(); }
    QPointer<QWidget> widget;
    QLineEdit* field = nullptr;
};

// Once the next modal dialog or pop-up menu is up and has the focus, `act` runs on it (it closes it, as the user
// would); polls, since the dialog runs its own loop.
void whenShown(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        QWidget* up = QApplication::activePopupWidget();
        if (!up)
            up = QApplication::activeModalWidget();
        // Up, and holding the focus, as when the user acts on it.
        if (!up || !up->isVisible() || QGuiApplication::focusWindow() != up->windowHandle())
            return;
        timer->stop();
        timer->deleteLater();
        act(up);
    });
    timer->start();
}

void closeWhenShown()
{
    whenShown([](QWidget* w) { w->close(); });
}

QString focused()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

bool focusReturnsTo(const QLineEdit* field)
{
    return QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }, testsupport::kEventWaitMs);
}

class FocusReturnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallMessageBoxes();
        InstallFocusReturn();
    }
    void TearDown() override { UninstallFocusReturn(); }
};

} // namespace

TEST_F(FocusReturnTest, EachKindOfPopUpGivesTheFocusBackToItsWindow)
{
    Window main(QStringLiteral("main"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.widget, testsupport::kEventWaitMs));
    const struct
    {
        const char* name;
        std::function<void()> open; // returns once the pop-up has closed
    } cases[] = {
        {"modal dialog",
         [&] {
             QDialog dialog(main.widget);
             dialog.setLayout(new QVBoxLayout);
             dialog.layout()->addWidget(new QLineEdit(&dialog));
             closeWhenShown();
             RunModal(dialog);
         }},
        {"message box",
         [&] {
             closeWhenShown();
             common::ShowMessage(QStringLiteral("Tersimpan."), QStringLiteral("Vestara 6.0"),
                                  common::MessageIcon::Information, common::MessageButtons::Ok, main.widget);
         }},
        {"pop-up menu",
         [&] {
             QMenu menu(main.widget);
             menu.addAction(QStringLiteral("Salin"));
             closeWhenShown();
             menu.exec(main.widget->mapToGlobal(QPoint(20, 20)));
         }},
        {"font dialog",
         [&] {
             closeWhenShown();
             ChooseFont({main.widget, QStringLiteral("Ubah Huruf"), QFont(), {8, 10, 12}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EXPECT_TRUE(focusReturnsTo(main.field)) << qPrintable(focused());
        EXPECT_EQ(QApplication::activeWindow(), main.widget.data());
    }
}

TEST_F(FocusReturnTest, ADialogOverADialogGivesItBackStepByStep)
{
    Window main(QStringLiteral("main"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.widget, testsupport::kEventWaitMs));
    bool innerReturned = false;
    // The outer dialog opens the inner one, sees the focus come back, then closes.
    whenShown([&](QWidget* outer) {
        auto* outerField = outer->findChild<QLineEdit*>(QStringLiteral("outer-field"));
        QDialog inner(outer);
        closeWhenShown();
        RunModal(inner);
        innerReturned = focusReturnsTo(outerField);
        outer->close();
    });
    QDialog outer(main.widget);
    outer.setObjectName(QStringLiteral("outer"));
    auto* field = new QLineEdit(&outer);
    field->setObjectName(QStringLiteral("outer-field"));
    field->setFocus();
    RunModal(outer);
    EXPECT_TRUE(innerReturned);
    EXPECT_TRUE(focusReturnsTo(main.field)) << qPrintable(focused());
}

TEST_F(FocusReturnTest, WhenTheOwnerIsGoneTheLastActiveWindowTakesTheFocus)
{
    Window first(QStringLiteral("first"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(first.widget, testsupport::kEventWaitMs));
    Window second(QStringLiteral("second"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(second.widget, testsupport::kEventWaitMs));
    // The dialog's owner closes while the dialog is up (a feature window closing under its
    // message): the focus goes to the window that was active before, not nowhere.
    whenShown([&](QWidget* dialog) {
        second.widget->hide();
        dialog->close();
    });
    QDialog dialog(second.widget);
    RunModal(dialog);
    EXPECT_TRUE(focusReturnsTo(first.field)) << qPrintable(focused());
}

TEST_F(FocusReturnTest, AWindowTheAnswerOpenedOrReusedKeepsTheFocus)
{
    // A dialog's, message's or menu's answer opens a secondary window as it closes, or finds it
    // open and loads the answer into it (the comparison's "Pisahkan Dokumen", "Buka Dokumen" in a
    // link list, "Lampiran" from a menu): the focus stays with that window, and the window under
    // the dialog does not come up over it. An open window may stand behind the one the dialog was
    // opened from, or be minimised.
    Window main(QStringLiteral("main"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.widget, testsupport::kEventWaitMs));
    enum class Answer { NewShown, NewInFront, OpenBehind, OpenMinimised };
    const struct
    {
        const char* name;
        Answer answer;
    } answers[] = {
        {"new window, only shown", Answer::NewShown},
        {"new window brought to the front", Answer::NewInFront},
        {"open window behind, brought to the front", Answer::OpenBehind},
        {"open window minimised, brought to the front", Answer::OpenMinimised},
    };
    const struct
    {
        const char* name;
        std::function<void()> run; // returns once the pop-up has closed
    } closers[] = {
        {"modal dialog",
         [&] {
             closeWhenShown();
             QDialog dialog(main.widget);
             dialog.setLayout(new QVBoxLayout);
             dialog.layout()->addWidget(new QLineEdit(&dialog));
             RunModal(dialog);
         }},
        {"message box",
         [&] {
             closeWhenShown();
             common::ShowMessage(QStringLiteral("Dokumen tidak ditemukan."), QStringLiteral("Info"),
                                  common::MessageIcon::Information, common::MessageButtons::Ok, main.widget);
         }},
        {"pop-up menu",
         [&] {
             QMenu menu(main.widget);
             menu.addAction(QStringLiteral("Lampiran"));
             closeWhenShown();
             menu.exec(main.widget->mapToGlobal(QPoint(20, 20)));
         }},
    };
    for (const auto& closer : closers) {
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(closer.name) + ", " + a.name);
            QPointer<QWidget> opened = new QWidget(main.widget, Qt::Window);
            opened->setObjectName(QStringLiteral("opened"));
            opened->resize(200, 100);
            if (a.answer == Answer::OpenBehind || a.answer == Answer::OpenMinimised) {
                opened->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(opened, testsupport::kEventWaitMs));
                if (a.answer == Answer::OpenMinimised)
                    opened->showMinimized();
                main.widget->activateWindow();
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.widget; },
                                            testsupport::kEventWaitMs));
            }
            closer.run();
            if (a.answer == Answer::NewShown)
                opened->show();
            else
                ShowInFront(opened);
            // As under a window manager, where an activation comes back only after a round trip:
            // the program's own queued work after the close runs first.
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() != nullptr; },
                                        testsupport::kEventWaitMs));
            for (int turn = 0; turn < 5; ++turn)
                QApplication::processEvents();
            EXPECT_EQ(QApplication::activeWindow(), opened.data()) << qPrintable(focused());
            EXPECT_FALSE(opened->isMinimized());
            delete opened.data();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.widget; },
                                        testsupport::kEventWaitMs));
        }
    }
}
