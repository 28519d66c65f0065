// The seam through which the user's choices are asked, and the edit-field behaviour every dialog
// shares.
#include "commandbars/commandbars.h"
#include "common/messages.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "shell/fontdialog.h"
#include "shell/messageboxes.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace shell;

namespace {

QString s(const std::optional<QString>& text)
{
    return text ? *text : QStringLiteral("<cancelled>");
}

} // namespace

TEST(Choices, ScriptFirstThenTheResponderThenCancelled)
{
    ChoiceCapture choices;
    choices.answerFile(QStringLiteral("/tmp/a.rtf"));
    choices.answerText(QStringLiteral("Arsip"));
    choices.answerText(std::nullopt);
    choices.answerDate(QDate(2001, 2, 3));
    choices.answerFont(QFont(QStringLiteral("Serif"), 14));
    choices.answerFolder(QStringLiteral("/data"));

    FileChoice save;
    save.title = QStringLiteral("Ekspor Dokumen");
    save.save = true;
    EXPECT_EQ(ChooseFile(save), QStringLiteral("/tmp/a.rtf"));
    EXPECT_EQ(ChooseFile(save), QString()); // script used up, no responder: cancelled
    choices.onFile = [](const FileChoice& c) { return c.title + QStringLiteral(".txt"); };
    EXPECT_EQ(ChooseFile(save), QStringLiteral("Ekspor Dokumen.txt"));
    ASSERT_EQ(choices.files().size(), 3u);
    EXPECT_TRUE(choices.files().front().save);

    EXPECT_EQ(s(AskText({nullptr, QStringLiteral("Buat Folder Baru"), QString(), QString()})), "Arsip");
    EXPECT_EQ(s(AskText({})), "<cancelled>"); // the scripted cancel
    EXPECT_EQ(s(AskText({})), "<cancelled>"); // nothing left
    EXPECT_EQ(choices.texts().front().title, QStringLiteral("Buat Folder Baru"));

    EXPECT_EQ(ChooseDate({nullptr, QDate(2010, 1, 1), QDate(1983, 1, 1), QDate(2015, 6, 30)}),
              QDate(2001, 2, 3));
    EXPECT_FALSE(ChooseDate({}).isValid());
    EXPECT_EQ(choices.dates().front().first, QDate(1983, 1, 1));

    const auto font = ChooseFont({nullptr, QStringLiteral("Ubah Huruf"), QFont()});
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 14);
    EXPECT_FALSE(ChooseFont({}));

    EXPECT_EQ(ChooseFolder({nullptr, QString(), QStringLiteral("/old")}), QStringLiteral("/data"));
    EXPECT_EQ(choices.folders().front().folder, QStringLiteral("/old"));
}

TEST(Choices, InstancesNestAndTheInnermostAnswers)
{
    ChoiceCapture outer;
    outer.answerFile(QStringLiteral("outer"));
    {
        ChoiceCapture inner;
        inner.answerFile(QStringLiteral("inner"));
        EXPECT_EQ(ChooseFile({}), QStringLiteral("inner"));
        EXPECT_EQ(outer.files().size(), 0u);
    }
    EXPECT_EQ(ChooseFile({}), QStringLiteral("outer"));
}

TEST(Choices, ModalRunsAreActedOnNotShown)
{
    ChoiceCapture choices;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmUji"));
    EXPECT_EQ(RunModal(dialog), int(QDialog::Rejected)); // nobody acted: rejected, never shown
    EXPECT_FALSE(dialog.isVisible());

    choices.answerModal([](QDialog& d) { d.accept(); });
    EXPECT_EQ(RunModal(dialog), int(QDialog::Accepted));
    // An act that leaves the dialog alone: rejected, whatever the dialog's last result was.
    choices.onModal = [](QDialog&) {};
    EXPECT_EQ(RunModal(dialog), int(QDialog::Rejected));
    EXPECT_EQ(choices.modals(),
              QStringList({QStringLiteral("frmUji"), QStringLiteral("frmUji"), QStringLiteral("frmUji")}));
}

TEST(Choices, APopupItemChosenRunsThroughTheBars)
{
    QMainWindow window;
    commandbars::CommandBars bars(&window);
    QList<int> executed;
    bars.setExecuteHandler([&](int id) { executed << id; });
    const QList<commandbars::Item> items{commandbars::Item::button(1047, QStringLiteral("Salin")),
                                     commandbars::Item::button(1058, QStringLiteral("Pilih Semua"))};
    ChoiceCapture choices;
    choices.answerPopup(1058);
    EXPECT_EQ(ChoosePopupItem({&bars, &window, items, QPoint(10, 10), nullptr}), 1058);
    EXPECT_EQ(executed, QList<int>{1058});
    // Dismissed: nothing runs.
    EXPECT_EQ(ChoosePopupItem({&bars, &window, items, QPoint(10, 10), nullptr}), 0);
    EXPECT_EQ(executed, QList<int>{1058});
    // Without bars the caller acts on the id.
    choices.answerPopup(1047);
    EXPECT_EQ(ChoosePopupItem({nullptr, &window, items, QPoint(), nullptr}), 1047);
    EXPECT_EQ(executed, QList<int>{1058});
    ASSERT_EQ(choices.popups().size(), 3u);
    EXPECT_EQ(choices.popups().front().ids(), QList<int>({1047, 1058}));
}

// A dialog of two fields and a button, shown and active.
struct FieldDialog
{
    FieldDialog()
    {
        auto* layout = new QVBoxLayout(&dialog);
        first = new QLineEdit(QStringLiteral("123"), &dialog);
        second = new QLineEdit(QStringLiteral("abc"), &dialog);
        button = new QPushButton(QStringLiteral("OK"), &dialog);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(button);
        fields = new FieldBehaviour(&dialog);
        dialog.show();
        dialog.activateWindow();
        QApplication::setActiveWindow(&dialog);
        // The button starts with the focus, so that each field's focus is a change.
        button->setFocus(Qt::OtherFocusReason);
        QTest::qWait(20);
    }
    void focus(QWidget* w, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        w->setFocus(reason);
        QTest::qWait(10);
    }
    QDialog dialog;
    QLineEdit* first;
    QLineEdit* second;
    QPushButton* button;
    FieldBehaviour* fields;
};

TEST(FieldBehaviour, SelectsOnFocusAndChecksOnceTheFocusHasMoved)
{
    FieldDialog d;
    QStringList checked;
    QWidget* focusAtCheck = nullptr;
    d.fields->watch(d.first, [&](QLineEdit* e) {
        checked << e->text();
        focusAtCheck = QApplication::focusWidget();
    });
    d.fields->watch(d.second);

    d.focus(d.first);
    EXPECT_EQ(d.first->selectedText(), QStringLiteral("123"));
    d.focus(d.second);
    EXPECT_EQ(d.second->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(checked, QStringList{QStringLiteral("123")});
    EXPECT_EQ(focusAtCheck, d.second); // the check sees where the focus went

    // Leaving because the window lost activation or a pop-up opened checks nothing.
    d.focus(d.first);
    checked.clear();
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(d.first, &away);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(d.first, &popup);
    QTest::qWait(10);
    EXPECT_TRUE(checked.isEmpty());
}

TEST(FieldBehaviour, NoCheckWhileTheGateIsShutOrAnotherCheckRuns)
{
    FieldDialog d;
    bool open = false;
    d.fields->setGate([&] { return open; });
    int checks = 0;
    // A check that says so in a message box and keeps the focus: its own leaving checks nothing.
    d.fields->watch(d.first, [&](QLineEdit* e) {
        ++checks;
        EXPECT_TRUE(d.fields->checking());
        d.second->setFocus(Qt::TabFocusReason);
        e->setFocus(Qt::OtherFocusReason);
    });
    d.focus(d.first);
    d.focus(d.button);
    EXPECT_EQ(checks, 0); // the gate is shut
    open = true;
    d.focus(d.first);
    d.focus(d.button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return checks > 0; }, testsupport::kEventWaitMs));
    QTest::qWait(20); // a second check, were there one, would come meanwhile
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(d.fields->checking());
    // A disabled field is not checked.
    d.focus(d.first);
    d.first->setEnabled(false);
    QTest::qWait(20);
    EXPECT_EQ(checks, 1);
}

TEST(FieldBehaviour, DigitsOnlyFieldsRefuseOtherCharacters)
{
    FieldDialog d;
    d.fields->watch(d.first, {}, FieldBehaviour::DigitsOnly);
    d.fields->watch(d.second);
    d.first->clear();
    d.focus(d.first);
    QTest::keyClicks(d.first, QStringLiteral("1a2-3"));
    EXPECT_EQ(d.first->text(), QStringLiteral("123"));
    QTest::keyClick(d.first, Qt::Key_Backspace);
    EXPECT_EQ(d.first->text(), QStringLiteral("12"));
    d.second->clear();
    d.focus(d.second);
    QTest::keyClicks(d.second, QStringLiteral("1a"));
    EXPECT_EQ(d.second->text(), QStringLiteral("1a"));
}

// A window that takes only some sizes offers only those: the size nearest the current one is
// selected (a size beyond the range goes to its end), and what is picked is what comes back.
TEST(FontDialog, OffersOnlyTheSizesGivenAndReturnsThePick)
{
    const QList<int> sizes{8, 9, 10, 11, 12, 13, 14};
    const struct
    {
        double current;
        QString selected;
    } cases[] = {{16, QStringLiteral("14")}, {6, QStringLiteral("8")}, {9.75, QStringLiteral("10")},
                 {12, QStringLiteral("12")}};
    for (const auto& c : cases) {
        QFont current(QStringLiteral("DejaVu Sans"));
        current.setPointSizeF(c.current);
        FontDialog dialog(current, sizes, QStringLiteral("Ubah Huruf"), nullptr);
        QStringList offered;
        for (int i = 0; i < dialog.sizeList()->count(); ++i)
            offered << dialog.sizeList()->item(i)->text();
        EXPECT_EQ(offered, QStringList({"8", "9", "10", "11", "12", "13", "14"}));
        ASSERT_NE(dialog.sizeList()->currentItem(), nullptr);
        EXPECT_EQ(dialog.sizeList()->currentItem()->text(), c.selected) << c.current;
    }
    QFont current(QStringLiteral("DejaVu Sans"));
    current.setPointSize(10);
    current.setItalic(true);
    FontDialog dialog(current, sizes, QStringLiteral("Ubah Huruf"), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ubah Huruf"));
    EXPECT_TRUE(dialog.italicBox()->isChecked());
    dialog.sizeList()->setCurrentRow(5);
    QTest::mouseClick(dialog.boldBox(), Qt::LeftButton);
    const QFont picked = dialog.chosenFont();
    EXPECT_EQ(picked.pointSize(), 13);
    EXPECT_TRUE(picked.bold());
    EXPECT_TRUE(picked.italic());
    EXPECT_EQ(picked.family(), dialog.familyBox()->currentFont().family());
    dialog.show();
    testsupport::screenshot(&dialog, QStringLiteral("font-dialog"));
}

// A short text under a long title: the box is as wide as the title needs, so the title bar does
// not cut it ("Error memb…n database"); a long text keeps its own width.
TEST(MessageBoxes, AreAtLeastAsWideAsTheirTitle)
{
    const struct
    {
        QString title;
        QString text;
    } cases[] = {
        {QStringLiteral("Error membuka cadangan database"), QStringLiteral("Format database tidak sama")},
        {QStringLiteral("Error menambahkan database"), QStringLiteral("Proses mencadangkan Database Favorites Gagal")},
        {QStringLiteral("Info"), QStringLiteral("Kata yang Anda cari tidak ditemukan.")},
    };
    for (const auto& c : cases) {
        common::MessageRequest request;
        request.title = c.title;
        request.text = c.text;
        request.icon = common::MessageIcon::Warning;
        request.buttons = common::MessageButtons::Ok;
        const std::unique_ptr<QMessageBox> box = MakeMessageBox(request);
        box->show();
        QApplication::processEvents();
        EXPECT_GE(box->width(), TitleBarWidth(c.title)) << c.title.toStdString();
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(c.text)) << c.title.toStdString();
        if (&c == &cases[0])
            testsupport::screenshot(box.get(), QStringLiteral("message-box-long-title"));
        box->close();
    }
}

// A box stands over its parent while the parent's window shows; over the nearest window that owns
// it and still shows once that window has gone (a failure said after its window was closed); on
// its own when none does.
TEST(MessageBoxes, StandOverTheNearestWindowStillShown)
{
    QWidget main;
    auto* feature = new QWidget(&main, Qt::Window);
    auto* dialog = new QDialog(feature);
    auto* field = new QLineEdit(dialog);
    main.show();
    feature->show();
    dialog->show();
    EXPECT_EQ(BoxOwner(field), field);
    dialog->hide();
    EXPECT_EQ(BoxOwner(field), feature);
    feature->hide();
    EXPECT_EQ(BoxOwner(field), &main);
    main.hide();
    EXPECT_EQ(BoxOwner(field), nullptr);
    EXPECT_EQ(BoxOwner(nullptr), nullptr);

    common::MessageRequest request;
    request.text = QStringLiteral("Proses mencadangkan Database Favorites Gagal");
    request.parent = field;
    EXPECT_EQ(MakeMessageBox(request)->parentWidget(), nullptr);
    feature->show();
    EXPECT_EQ(MakeMessageBox(request)->parentWidget(), feature);
}
