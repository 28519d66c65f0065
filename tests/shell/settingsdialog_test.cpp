// The settings dialog: what it shows, its checks before saving, what it stores (the proxy
// password protected) and what it leaves alone when the table refuses; and its hint panel.
#include "commandbars/iconstore.h"
#include "common/dbsource.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/secretbox.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "markup/imagestore.h"
#include "markup/markuplabel.h"
#include "shell/choices.h"
#include "shell/frmsetdb.h"
#include "shell/hintpanel.h"
#include "shell/themedicons.h"
#include "shelltestenv.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace shell;
using common::md;
using common::MessageCapture;

namespace {

// Each test builds the settings tables in its own environment through prepare() before anything
// else, because stored() and storedPasswordField() read them back through the engine that
// prepare() starts.
class SettingsDialogTest : public ::testing::Test
{
protected:
    // With std::nullopt the tables hold no record, so the dialog shows defaults and the first save
    // has to append. The engine starts only after the tables exist, since the readers below open
    // them through md().codeEngine.
    void prepare(std::optional<common::DbSourceRecord> record)
    {
        env.makeSettingsTables(record);
        env.startEngine();
    }
    // Reads the record the way the program does, passing env.keys, so a protected password comes
    // back plain. A failed read is reported as a test failure, but its value is still returned, so
    // the caller's own checks on it fail as well.
    common::DbSourceRead stored()
    {
        const auto r = common::ReadDbSource(md().codeEngine, env.settings, env.keys);
        EXPECT_TRUE(r.ok()) << s(r.error.text);
        return r.value;
    }
    // Opens DBSOURCE directly and reads the top record's raw PASSWORD text, without ReadDbSource.
    // The test therefore sees the form actually written to disk, not the decoded one. Blanks
    // around the text are trimmed before it is checked.
    QString storedPasswordField()
    {
        common::TableHandle t =
            common::d4open(md().codeEngine, common::JoinPath(env.settings, QStringLiteral("DBSOURCE")));
        EXPECT_NE(t, nullptr);
        common::d4top(t);
        const QString raw = common::ReadFieldText(common::d4field(t, QStringLiteral("PASSWORD"))).trimmed();
        common::d4close(t);
        return raw;
    }
    ShellTestEnv env;
};

} // namespace

TEST_F(SettingsDialogTest, AnEmptyTableShowsTheDefaultsAndSavingAppendsTheRecord)
{
    prepare(std::nullopt);
    // Stale program-wide proxy values are set first. The checks after load() then show that an
    // empty table resets them, rather than leaving them as they were.
    md().useProxy = true;
    md().proxyName = QStringLiteral("stale");
    FrmSetDB dialog(nullptr, env.keys);
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(s(dialog.folderField()->text()), s(env.database));
    EXPECT_TRUE(dialog.optionNone()->isChecked());
    EXPECT_TRUE(dialog.optionDefault()->isChecked());
    EXPECT_EQ(s(dialog.amountField()->text()), "0");
    EXPECT_FALSE(dialog.amountField()->isEnabled());
    EXPECT_FALSE(dialog.addressField()->isEnabled());
    EXPECT_FALSE(md().useProxy);
    EXPECT_TRUE(md().proxyName.isEmpty());

    // Collects every message box the save would show; a count of zero means the save passed all
    // its checks without a word.
    MessageCapture capture;
    ASSERT_TRUE(dialog.save());
    EXPECT_EQ(capture.count(), 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The record read back after the append carries the shown folder, with both memory
    // optimisation and the proxy off.
    const common::DbSourceRead r = stored();
    ASSERT_TRUE(r.hasRecord);
    EXPECT_EQ(s(r.record.path), s(env.database));
    EXPECT_FALSE(r.record.optimizeMemory);
    EXPECT_FALSE(r.record.useProxy);
}

TEST_F(SettingsDialogTest, StoredValuesAreShown)
{
    common::DbSourceRecord record = env.defaultRecord();
    record.optimizeMemory = true;
    // Type 2 with an amount is what load() shows as the custom option, with the amount field
    // enabled.
    record.optimizeType = 2;
    record.amount = 64;
    record.useProxy = true;
    record.proxyName = QStringLiteral("proxy.kantor.local");
    record.proxyPort = QStringLiteral("8080");
    record.proxyUser = QStringLiteral("budi");
    record.proxyPassword = QStringLiteral("rahasia");
    prepare(record);
    // The pictures the program shows: image 12 of the help panel and the buttons' icons.
    const QString real = ShellTestEnv::realProgramFolder();
    // Registered as image 12 because the hint pages' markup refers to the picture by that number
    // (the Image Source='12' in the markup checked below).
    markup::ImageStore::shared().addFile(12, common::JoinPath(real, QStringLiteral("Face/light.png")));
    // Gives the dialog's buttons their icons; without the store the save button's icon would be
    // null.
    commandbars::IconStore icons;
    LoadThemedIconStore(icons, common::JoinPath(real, QStringLiteral("Icons/IM2")),
                        common::JoinPath(real, QStringLiteral("Icons/IM2-dark")), IconBackground::Panel);
    FrmSetDB dialog(nullptr, env.keys);
    dialog.setIconStore(&icons);
    ASSERT_TRUE(dialog.load());
    EXPECT_FALSE(dialog.saveButton()->icon().isNull());
    EXPECT_TRUE(dialog.optionCustom()->isChecked());
    EXPECT_EQ(s(dialog.amountField()->text()), "64");
    EXPECT_TRUE(dialog.amountField()->isEnabled());
    // load() also sets the program-wide amount, in whole millions: 64 in the field becomes 64 ×
    // 1,000,000 = 64000000.
    EXPECT_EQ(md().memoryAmount, 64000000);
    EXPECT_TRUE(dialog.optionProxy()->isChecked());
    EXPECT_TRUE(dialog.addressField()->isEnabled());
    EXPECT_EQ(s(dialog.portField()->text()), "8080");
    // The password stored protected reads back plain, shown masked.
    EXPECT_EQ(s(dialog.passwordField()->text()), "rahasia");
    EXPECT_EQ(dialog.passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.userField()->echoMode(), QLineEdit::Password);
    // Shown, so that the hint label has its real width before the heights are compared.
    dialog.show();
    // Every help page shows whole.
    markup::MarkupLabel* label = dialog.hintPanel()->label();
    // heightForWidth at the label's current width is the height the page needs. At most the
    // label's height means nothing is cut off. showNextHint then moves on, over the three pages
    // that HintPanel.PagesAndButtons also counts.
    for (int page = 0; page < 3; ++page) {
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << page;
        dialog.hintPanel()->showNextHint();
    }
    dialog.hintPanel()->setPages(SettingsHintPages());
    ShellTestEnv::screenshotWindow(&dialog, QStringLiteral("shell-settings"));
}

TEST_F(SettingsDialogTest, EachCheckHasItsMessage)
{
    prepare(env.defaultRecord());
    // A folder path inside the environment that holds no database, used by the "no database" case.
    const QString elsewhere = env.path(QStringLiteral("nodata"));
    // Each case changes one thing on a freshly loaded dialog, and names the warning's text and
    // title and the field that should then hold the focus.
    struct Case
    {
        const char* name;
        std::function<void(FrmSetDB&)> set;
        const char* message;
        const char* title;
        std::function<QWidget*(FrmSetDB&)> focus; // none: the folder field, which cannot take it
    } cases[] = {
        {"empty folder", [](FrmSetDB& d) { d.folderField()->setText(QStringLiteral("   ")); },
         "Path tidak boleh kosong.", "Path Error", nullptr},
        {"custom without amount",
         [](FrmSetDB& d) {
             d.optionCustom()->click();
             d.amountField()->setText(QString());
         },
         "Nilai tidak boleh kosong", "Invalid", [](FrmSetDB& d) { return d.amountField(); }},
        {"custom with amount 0", [](FrmSetDB& d) { d.optionCustom()->click(); }, "Nilai tidak boleh kosong",
         "Invalid", [](FrmSetDB& d) { return d.amountField(); }},
        {"no database", [&](FrmSetDB& d) { d.folderField()->setText(elsewhere); },
         "Database tidak ditemukan, tentukan alamat database yang lain", "Invalid", nullptr},
        {"proxy without address",
         [](FrmSetDB& d) {
             d.optionProxy()->click();
             d.portField()->setText(QStringLiteral("8080"));
         },
         "Server Name (Address) tidak boleh kosong.", "Named Error",
         [](FrmSetDB& d) { return d.addressField(); }},
        {"proxy without port",
         [](FrmSetDB& d) {
             d.optionProxy()->click();
             d.addressField()->setText(QStringLiteral("proxy"));
         },
         "Port tidak boleh kosong.", "Port Error", [](FrmSetDB& d) { return d.portField(); }},
    };
    // A new dialog for each case, loaded from the same stored record, so that one case's edits
    // never carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrmSetDB dialog(nullptr, env.keys);
        ASSERT_TRUE(dialog.load());
        // Shown, exposed and activated so that the check can move the focus to its field. Without
        // an active window focusWidget() stays null and the focus check is skipped.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kEventWaitMs));
        dialog.activateWindow();
        c.set(dialog);
        MessageCapture capture;
        EXPECT_FALSE(dialog.save());
        // One warning per failed save. The dialog stays open, and its result stays short of
        // Accepted.
        ASSERT_EQ(capture.count(), 1);
        EXPECT_EQ(s(capture.last().text), c.message);
        EXPECT_EQ(s(capture.last().title), c.title);
        EXPECT_EQ(capture.last().icon, common::MessageIcon::Warning);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
        if (QApplication::focusWidget()) {
            if (c.focus)
                EXPECT_EQ(QApplication::focusWidget(), c.focus(dialog));
            else
                EXPECT_NE(QApplication::focusWidget(), dialog.folderField());
        }
        // Each proxy case would write USEPROXY true if it saved, so a false flag in the table
        // shows nothing was written.
        EXPECT_FALSE(stored().record.useProxy) << "nothing was saved";
    }
    // The user name and the password may stay empty.
    FrmSetDB dialog(nullptr, env.keys);
    ASSERT_TRUE(dialog.load());
    dialog.optionProxy()->click();
    dialog.addressField()->setText(QStringLiteral("proxy"));
    dialog.portField()->setText(QStringLiteral("3128"));
    MessageCapture capture;
    EXPECT_TRUE(dialog.save());
    EXPECT_EQ(capture.count(), 0);
}

TEST_F(SettingsDialogTest, SavingStoresTheProxyPasswordProtected)
{
    prepare(env.defaultRecord());
    {
        FrmSetDB dialog(nullptr, env.keys);
        ASSERT_TRUE(dialog.load());
        dialog.optionProxy()->click();
        // Blanks around the address are dropped: the stored name is "proxy.kantor.local" without
        // them.
        dialog.addressField()->setText(QStringLiteral("  proxy.kantor.local "));
        dialog.portField()->setText(QStringLiteral("3128"));
        dialog.userField()->setText(QStringLiteral("budi"));
        dialog.passwordField()->setText(QStringLiteral("Kata-Sandi 123"));
        // The standard option is stored as optimizeMemory on with optimizeType 1, as checked
        // below.
        dialog.optionStandard()->click();
        MessageCapture capture;
        ASSERT_TRUE(dialog.save());
        EXPECT_EQ(capture.count(), 0);
    }
    // The program-wide values take the saved ones, the password plain.
    EXPECT_TRUE(md().useProxy);
    EXPECT_EQ(s(md().proxyName), "proxy.kantor.local");
    EXPECT_EQ(s(md().proxyPort), "3128");
    EXPECT_EQ(s(md().proxyPassword), "Kata-Sandi 123");
    EXPECT_TRUE(md().optimizeMemory);
    EXPECT_EQ(md().optimizeType, 1);
    // On disk the password is not in the clear.
    const QString raw = storedPasswordField();
    // IsProtectedValue recognises the protected form, and the plain text must not appear in it.
    // Reading back through ReadDbSource with the keys still gives the plain password.
    EXPECT_TRUE(common::IsProtectedValue(raw)) << s(raw);
    EXPECT_FALSE(raw.contains(QStringLiteral("Kata-Sandi")));
    EXPECT_EQ(s(stored().record.proxyPassword), "Kata-Sandi 123");

    // Back to the default connection: the proxy texts are kept and stored with USEPROXY "F".
    FrmSetDB dialog(nullptr, env.keys);
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(s(dialog.passwordField()->text()), "Kata-Sandi 123");
    // The default option disables the proxy fields but keeps their texts, and the save stores
    // those texts with the flag off.
    dialog.optionDefault()->click();
    EXPECT_FALSE(dialog.addressField()->isEnabled());
    EXPECT_EQ(s(dialog.addressField()->text()), "proxy.kantor.local");
    ASSERT_TRUE(dialog.save());
    const common::DbSourceRead r = stored();
    EXPECT_FALSE(r.record.useProxy);
    EXPECT_EQ(s(r.record.proxyName), "proxy.kantor.local");
    EXPECT_EQ(s(r.record.proxyPassword), "Kata-Sandi 123");
    EXPECT_FALSE(md().useProxy);
}

TEST_F(SettingsDialogTest, AFailedSaveSaysSoAndChangesNothing)
{
    prepare(env.defaultRecord());
    FrmSetDB dialog(nullptr, env.keys);
    ASSERT_TRUE(dialog.load());
    // Set beforehand, so that the last check shows the failed save left the program's database
    // folder as it was.
    md().databaseFolder = env.database;
    dialog.optionProxy()->click();
    dialog.addressField()->setText(QStringLiteral("proxy"));
    dialog.portField()->setText(QStringLiteral("3128"));
    // The table goes away while the dialog is open.
    ASSERT_TRUE(QFile::remove(common::JoinPath(env.settings, QStringLiteral("DBSOURCE.dbf"))));
    MessageCapture capture;
    // The failure is a Critical message beginning "Konfigurasi tidak dapat disimpan." The
    // program-wide proxy values keep what they had, although the dialog held new ones.
    EXPECT_FALSE(dialog.save());
    ASSERT_EQ(capture.count(), 1);
    EXPECT_EQ(capture.last().icon, common::MessageIcon::Critical);
    EXPECT_TRUE(capture.last().text.startsWith(QStringLiteral("Konfigurasi tidak dapat disimpan.")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(md().useProxy);
    EXPECT_TRUE(md().proxyName.isEmpty());
    EXPECT_EQ(s(md().databaseFolder), s(env.database));

    // Without the table the dialog does not load, silently.
    FrmSetDB again(nullptr, env.keys);
    MessageCapture none;
    EXPECT_FALSE(again.load());
    EXPECT_TRUE(md().formLoadFailed);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(SettingsDialogTest, AWriteThatFailsIsSaidAndLeavesTheTableAsItWas)
{
    // The first save appends the one record, so the table must grow: a full disk refuses it.
    prepare(std::nullopt);
    FrmSetDB dialog(nullptr, env.keys);
    ASSERT_TRUE(dialog.load());
    dialog.optionProxy()->click();
    dialog.addressField()->setText(QStringLiteral("proxy.kantor.local"));
    dialog.portField()->setText(QStringLiteral("8080"));
    const QString dbf = common::JoinPath(env.settings, QStringLiteral("DBSOURCE.dbf"));
    // The file's bytes before the save. Their size becomes the limit, so that any growth is
    // refused.
    const QByteArray before = testsupport::ReadFile(dbf);
    ASSERT_FALSE(before.isEmpty());
    MessageCapture capture;
    {
        // While `full` lives, a write that would make the file larger than its present size fails.
        // The block ends the limit before the retry below.
        testsupport::FileSizeLimit full(before.size());
        EXPECT_FALSE(dialog.save());
    }
    ASSERT_EQ(capture.count(), 1);
    EXPECT_EQ(capture.last().icon, common::MessageIcon::Critical);
    EXPECT_TRUE(capture.last().text.startsWith(QStringLiteral("Konfigurasi tidak dapat disimpan.")))
        << s(capture.last().text);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(md().useProxy);
    EXPECT_TRUE(md().proxyName.isEmpty());
    // Nothing half-written: the table still reads, without a record.
    EXPECT_FALSE(stored().hasRecord);

    // With room again the same dialog saves.
    ASSERT_TRUE(dialog.save());
    // The count is still 1: the successful retry added no message.
    EXPECT_EQ(capture.count(), 1);
    EXPECT_TRUE(md().useProxy);
    EXPECT_EQ(s(stored().record.proxyName), "proxy.kantor.local");
}

TEST_F(SettingsDialogTest, TheDatabaseFolderIsShownButNotChanged)
{
    // The folder is shown; neither its field nor "..." takes the user's hand, and saving keeps it.
    common::DbSourceRecord record = env.defaultRecord();
    record.optimizeType = 1;
    record.optimizeMemory = true;
    prepare(record);
    int folderChoices = 0;
    // Any folder chooser would be answered with another path and counted. A count of 0 afterwards
    // shows the browse button never asked.
    ChoiceCapture choices;
    choices.onFolder = [&](const FolderChoice&) {
        ++folderChoices;
        return env.path(QStringLiteral("elsewhere"));
    };
    FrmSetDB dialog(nullptr, env.keys);
    ASSERT_TRUE(dialog.load());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kEventWaitMs));
    EXPECT_EQ(s(dialog.folderField()->text()), s(env.database));
    EXPECT_FALSE(dialog.folderField()->isEnabled());
    EXPECT_FALSE(dialog.browseButton()->isEnabled());
    // Both a mouse click and a direct click() on the disabled button. Qt ignores both, so neither
    // the chooser nor the field changes.
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    dialog.browseButton()->click();
    EXPECT_EQ(folderChoices, 0);
    EXPECT_EQ(s(dialog.folderField()->text()), s(env.database));

    // The stored type 1 becomes 0 with "None", while the path is written back unchanged.
    dialog.optionNone()->click();
    MessageCapture capture;
    ASSERT_TRUE(dialog.save());
    EXPECT_EQ(capture.count(), 0);
    EXPECT_EQ(s(md().databaseFolder), s(env.database));
    EXPECT_EQ(s(stored().record.path), s(env.database));
    EXPECT_EQ(stored().record.optimizeType, 0);
}

TEST_F(SettingsDialogTest, AStoredFolderWithoutTheDatabaseCannotBeSavedHere)
{
    // The folder cannot be changed here, so a stored folder without the data keeps the dialog
    // from saving: the check says so and nothing is written.
    common::DbSourceRecord record = env.defaultRecord();
    // A folder under the environment that was never filled with data.
    record.path = env.path(QStringLiteral("moved/"));
    prepare(record);
    // The program points at the same folder, so the last check shows the refused save left it
    // there.
    md().databaseFolder = record.path;
    FrmSetDB dialog(nullptr, env.keys);
    ASSERT_TRUE(dialog.load());
    EXPECT_FALSE(dialog.browseButton()->isEnabled());
    // A change that would be written if the checks passed. The stored optimizeType staying 0 shows
    // it was not.
    dialog.optionStandard()->click();
    MessageCapture capture;
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(s(capture.last().text), "Database tidak ditemukan, tentukan alamat database yang lain");
    EXPECT_EQ(s(capture.last().title), "Invalid");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored().record.optimizeType, 0);
    EXPECT_EQ(s(md().databaseFolder), s(record.path));
}

TEST_F(SettingsDialogTest, TheAmountTakesDigitsOnly)
{
    prepare(env.defaultRecord());
    FrmSetDB dialog(nullptr, env.keys);
    ASSERT_TRUE(dialog.load());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kEventWaitMs));
    dialog.optionCustom()->click();
    QLineEdit* amount = dialog.amountField();
    EXPECT_TRUE(amount->isEnabled());
    EXPECT_EQ(s(amount->text()), "0");
    // selectAll() so that the typed keys replace the "0". Of "1x2" the letter is refused, leaving
    // "12". Of "34" only the "3" fits before three digits are reached.
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("1x2"));
    EXPECT_EQ(s(amount->text()), "12");
    QTest::keyClicks(amount, QStringLiteral("34"));
    EXPECT_EQ(s(amount->text()), "123") << "three digits at most";
    // Choosing "None" puts 0 back and disables the field.
    dialog.optionNone()->click();
    EXPECT_EQ(s(amount->text()), "0");
    EXPECT_FALSE(amount->isEnabled());

    // Blanks around the digits are accepted. Empty, blank, letters, a sign and a decimal point are
    // all refused.
    EXPECT_TRUE(IsValidAmountText(QStringLiteral(" 12 ")));
    for (const char* bad : {"", "  ", "1a", "-1", "1.5"})
        EXPECT_FALSE(IsValidAmountText(QLatin1String(bad))) << bad;
}

TEST(HintPanel, PagesAndButtons)
{
    HintPanel panel;
    panel.resize(199, 330);
    panel.setPages(SettingsHintPages());
    // Three settings pages. The panel starts on the first, with "previous" disabled and "next"
    // enabled.
    ASSERT_EQ(panel.pageCount(), 3);
    EXPECT_EQ(panel.pageIndex(), 0);
    EXPECT_FALSE(panel.previousButton()->isEnabled());
    EXPECT_TRUE(panel.nextButton()->isEnabled());
    EXPECT_TRUE(
        panel.label()->toPlainText().contains(QStringLiteral("Untuk menjalankan fasilitas Online Update")));
    EXPECT_TRUE(panel.label()->toPlainText().contains(QStringLiteral("Petunjuk :")));
    EXPECT_TRUE(panel.label()->toPlainText().contains(QStringLiteral("Konfigurasi")));
    // Two clicks reach index 2, the last page. There "next" is disabled, so a third click leaves
    // the index at 2.
    panel.nextButton()->click();
    panel.nextButton()->click();
    EXPECT_EQ(panel.pageIndex(), 2);
    EXPECT_FALSE(panel.nextButton()->isEnabled());
    EXPECT_TRUE(panel.label()->toPlainText().contains(QStringLiteral("Multi-user atau Client-Server")));
    panel.nextButton()->click(); // disabled: stays
    EXPECT_EQ(panel.pageIndex(), 2);
    // One step back to the middle page enables both buttons again.
    panel.previousButton()->click();
    EXPECT_EQ(panel.pageIndex(), 1);
    EXPECT_TRUE(panel.nextButton()->isEnabled());
    EXPECT_TRUE(panel.previousButton()->isEnabled());

    // The page texts as the markup writes them, pieces in order.
    const QString page =
        hint::HelpPage(QStringLiteral("T"), QStringLiteral("D"),
                       {hint::Tip(QStringLiteral("a"), false), hint::Tip(QStringLiteral("b"), true)});
    // The pieces in order: the bold title, the wrapped description, two one-pixel separators, the
    // "Petunjuk :" heading with image 12, then the tips. Tip("a", false) is written without a top
    // margin, while Tip("b", true) gets Margin '0, 9, 0, 0'.
    EXPECT_EQ(s(page),
              "<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
              "<StackPanel TextBlock.FontFamily='Tahoma'>"
              "   <TextBlock Padding='1, 3, 1, 3' FontWeight='Bold'>T</TextBlock>"
              "   <TextBlock Padding='9, 6, 1, 7' TextWrapping='Wrap'>D</TextBlock>"
              "   <Border Height='1' Background='#9ebbdd' />   <Border Height='1' Background='White' />"
              "   <StackPanel Margin='1, 7, 1, 3' Orientation='Horizontal'>   <Image Source='12'/><TextBlock "
              "Margin='7, 0, 0, 0' VerticalAlignment='Center' FontWeight='Bold'>Petunjuk :</TextBlock>   "
              "</StackPanel>"
              "   <StackPanel Margin='10'>   <TextBlock TextWrapping='Wrap'>a</TextBlock>   <TextBlock "
              "Margin='0, 9, 0, "
              "0' TextWrapping='Wrap'>b</TextBlock>   </StackPanel> </StackPanel></Border>");
    // A notice: its heading stands above the rules.
    const QString notice =
        hint::NoticePage(QStringLiteral("Perhatian :"), {hint::Tip(QStringLiteral("x"), false)});
    // The heading's text comes before the first separator colour in the notice's markup.
    EXPECT_LT(notice.indexOf(QStringLiteral("Perhatian :")), notice.indexOf(QStringLiteral("#9ebbdd")));

    // One page: no paging buttons. The toggle flips between "Show" and "Hide".
    panel.setPages({notice});
    // isVisibleTo(&panel) is checked against the panel because the panel itself is never shown.
    EXPECT_FALSE(panel.previousButton()->isVisibleTo(&panel));
    // The left-side toggle starts in the "Show" state. Its first click emits false and its second
    // emits true.
    HintToggleButton toggle(HintToggleButton::Side::Left);
    EXPECT_EQ(s(toggle.state()), "Show");
    QList<bool> states;
    QObject::connect(&toggle, &HintToggleButton::toggled, [&](bool shown) { states << shown; });
    toggle.click();
    toggle.click();
    EXPECT_EQ(states, (QList<bool>{false, true}));
}
