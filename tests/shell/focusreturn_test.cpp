// Without a window manager nothing gives the keyboard focus back when a dialog, message box or
// pop-up menu closes: the program does, to the window under it, with the focus in the field that
// had it.
#include "common/messages.h"
#include "shell/choices.h"
#include "shell/focusreturn.h"
#include "shell/messageboxes.h"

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
    return QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }, 2000);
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.widget));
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.widget));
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(first.widget));
    Window second(QStringLiteral("second"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(second.widget));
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

TEST_F(FocusReturnTest, AWindowTheDialogsAnswerOpenedKeepsTheFocus)
{
    // A dialog's command opens a secondary window as the dialog closes (the comparison's
    // "Pisahkan Dokumen"): the focus stays with that window, and the window under the dialog does
    // not come up over it.
    Window main(QStringLiteral("main"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.widget));
    for (const bool toFront : {false, true}) {
        SCOPED_TRACE(toFront ? "brought to the front" : "only shown");
        closeWhenShown();
        QDialog dialog(main.widget);
        dialog.setLayout(new QVBoxLayout);
        dialog.layout()->addWidget(new QLineEdit(&dialog));
        RunModal(dialog);
        auto* opened = new QWidget(main.widget, Qt::Window);
        opened->setObjectName(QStringLiteral("opened"));
        opened->resize(200, 100);
        if (toFront)
            ShowInFront(opened);
        else
            opened->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == opened; }, 2000));
        // Nothing takes it away afterwards.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), opened);
        delete opened;
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.widget; }, 2000));
    }
}
