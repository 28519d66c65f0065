// The page-setup dialog (frmPageDlg) and its arithmetic: units, paper matching, the OK rule, and
// the values written back into the text control.
#include "common/state.h"
#include "markup/markuplabel.h"
#include "output/frmpagedlg.h"
#include "output/output.h"
#include "output/pagesetupmodel.h"
#include "output/printerhooks.h"
#include "shell/choices.h"
#include "testsupport.h"
#include "textcontrol/pagesetup.h"
#include "textcontrol/textcontrol.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace output;

namespace {

TEST(PageSetupModelTest, UnitsAndConversions)
{
    // The C locale gives "." as the decimal point and the Indonesian locale below gives ",". Every
    // conversion here works at 567 twips to the centimetre and 1440 to the inch. So 11906 / 567 =
    // 20.998 shows as "21.00", and 16837 / 567 = 29.695 shows as "29.69", not "29.70".
    const QLocale c = QLocale::c();
    EXPECT_EQ(Twips2DlgString(11906, PageUnit::Centimetre, c), QStringLiteral("21.00"));
    EXPECT_EQ(Twips2DlgString(16837, PageUnit::Centimetre, c), QStringLiteral("29.69"));
    EXPECT_EQ(Twips2DlgString(12240, PageUnit::Inch, c), QStringLiteral("8.50"));
    EXPECT_EQ(Twips2DlgString(15840, PageUnit::Inch, c), QStringLiteral("11.00"));
    EXPECT_EQ(Twips2DlgString(20160, PageUnit::Centimetre, c), QStringLiteral("35.56"));
    EXPECT_EQ(Twips2DlgString(11906, PageUnit::Centimetre, QLocale(QLocale::Indonesian)),
              QStringLiteral("21,00"));
    EXPECT_EQ(Twips2DlgString(567000, PageUnit::Centimetre, c), QStringLiteral("1000.00")); // no grouping

    // Text goes back to twips by the same factors and is then rounded. 21.00 x 567 = 11907, one
    // more than the 11906 that gave "21.00", so a round trip can move a value by a few twips.
    // 29.69 x 567 = 16834.23 gives 16834.
    EXPECT_EQ(UnitTextToTwips(QStringLiteral("21.00"), PageUnit::Centimetre, c), 11907);
    EXPECT_EQ(UnitTextToTwips(QStringLiteral("29.69"), PageUnit::Centimetre, c), 16834);
    EXPECT_EQ(UnitTextToTwips(QStringLiteral("8.5"), PageUnit::Inch, c), 12240);
    EXPECT_EQ(UnitTextToTwips(QStringLiteral("1,5"), PageUnit::Centimetre, QLocale(QLocale::Indonesian)),
              850); // 850.5: half to even
    // Text that is no number, empty text and a value whose twips cannot be held all give no
    // result. 9999999 cm at 567 twips each is about 5.67 billion twips, past the largest 32-bit
    // int.
    EXPECT_EQ(UnitTextToTwips(QStringLiteral("abc"), PageUnit::Centimetre, c), std::nullopt);
    EXPECT_EQ(UnitTextToTwips(QString(), PageUnit::Centimetre, c), std::nullopt);
    EXPECT_EQ(UnitTextToTwips(QStringLiteral("9999999"), PageUnit::Centimetre, c), std::nullopt);

    // Any unit but inches is centimetres (the program never ends over it).
    EXPECT_EQ(PageUnitOf(1), PageUnit::Inch);
    EXPECT_EQ(PageUnitOf(2), PageUnit::Centimetre);
    EXPECT_EQ(PageUnitOf(0), PageUnit::Centimetre);
    EXPECT_EQ(PageUnitOf(7), PageUnit::Centimetre);
}

TEST(PageSetupModelTest, PaperMatching)
{
    // The order of this list matters. The dialog tests below pick entries by index, with Legal at
    // 4 and A3 at 5, and the last entry, User Defined, is what a size that matches no entry gets.
    const QStringList names{QStringLiteral("A4"),          QStringLiteral("A5"),    QStringLiteral("B5"),
                            QStringLiteral("Letter"),      QStringLiteral("Legal"), QStringLiteral("A3"),
                            QStringLiteral("User Defined")};
    QStringList listed;
    for (const PaperEntry& e : PaperSizes())
        listed << e.name;
    EXPECT_EQ(listed, names);
    // MatchPaperSize returns an index into PaperSizes(). When it is given a pointer, it also sets
    // whether the size matched an entry turned sideways.
    const auto name = [&](int w, int h, bool* landscape = nullptr) {
        return PaperSizes().at(MatchPaperSize(w, h, landscape)).name;
    };
    bool landscape = true;
    EXPECT_EQ(name(11907, 16834, &landscape), QStringLiteral("A4")); // 21.00 x 29.69 cm read back
    EXPECT_FALSE(landscape);
    // 16838 x 11906 is A4 with its sides swapped, so it still matches A4 and reports landscape.
    EXPECT_EQ(name(16838, 11906, &landscape), QStringLiteral("A4"));
    EXPECT_TRUE(landscape);
    EXPECT_EQ(name(12240, 15840), QStringLiteral("Letter"));
    EXPECT_EQ(name(16838, 23811), QStringLiteral("A3"));
    EXPECT_EQ(name(11906, 17010), QStringLiteral("User Defined")); // 30 cm high
    // Ten twips off the A4 width is already too far. The 11907 x 16834 read back above is only a
    // few twips off and still matches.
    EXPECT_EQ(name(11906 + 10, 16837), QStringLiteral("User Defined"));
    EXPECT_EQ(name(40000, 16837), QStringLiteral("User Defined"));
}

TEST(PageSetupModelTest, WhenOkMayBePressed)
{
    // Each case holds the six twip values the dialog's fields would convert to and whether OK may
    // be enabled. An empty optional stands where a field's text gave no number.
    struct Case
    {
        const char* name;
        std::optional<int> left, top, right, bottom, width, height;
        bool valid;
    };
    const std::optional<int> none;
    // These cases bound each rule. A margin of 0 fails. A right margin of 12000 on an 11906-twip
    // page fails. Margins of 5800 + 5800 on 11906 twips leave only 306 twips of text and fail. A
    // side of 28.90 cm (16386 twips) passes, 57.80 cm (32773 twips) fails, and a side under 1440
    // twips fails.
    const Case cases[] = {
        {"A4 with 2.54 cm margins", 1440, 1440, 1440, 1440, 11906, 16838, true},
        {"A4 landscape", 1440, 1440, 1440, 1440, 16838, 11906, true},
        {"A3 landscape", 1134, 1134, 1134, 1134, 23811, 16838, true},
        {"28.90 cm wide", 1440, 1440, 1440, 1440, 16386, 16838, true},
        {"a margin of 0", 0, 1440, 1440, 1440, 11906, 16838, false},
        {"an empty margin", none, 1440, 1440, 1440, 11906, 16838, false},
        {"a margin wider than the page", 1440, 1440, 12000, 1440, 11906, 16838, false},
        {"margins that leave no text", 5800, 1440, 5800, 1440, 11906, 16838, false},
        {"57.80 cm high", 1440, 1440, 1440, 1440, 11906, 32773, false},
        {"57.80 cm wide", 1440, 1440, 1440, 1440, 32773, 16838, false},
        {"a page less than an inch", 100, 100, 100, 100, 1000, 16838, false},
        {"a number too large", none, 1440, 1440, 1440, 11906, 16838, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidPageValues(c.left, c.top, c.right, c.bottom, c.width, c.height), c.valid) << c.name;
}

class PageDialogTest : public ::testing::Test
{
protected:
    // Each dialog test starts from a reset program-wide state and reset printer hooks. The C
    // locale makes the field texts use "." as the decimal point.
    void SetUp() override
    {
        common::resetModDefinition();
        resetPrinterHooks();
        QLocale::setDefault(QLocale::c());
        control.setPlainText(QStringLiteral("Dokumen untuk pengaturan halaman."));
    }
    void TearDown() override
    {
        // Restoring the system locale lets later tests format numbers by its rules again. The
        // hooks are reset both before and after each test, so none carries over into the next.
        QLocale::setDefault(QLocale::system());
        resetPrinterHooks();
    }
    void setPaper(textcontrol::PaperSize paper, bool landscape = false)
    {
        // Margins of 1440 twips are one inch, which the dialog shows as "2.54" in centimetres.
        control.setPageSetup(textcontrol::makePageSetup(paper, landscape, 1440),
                             textcontrol::TextControl::Scope::WholeDocument);
    }
    // setText alone does not emit editingFinished, so type() emits it to run what the dialog does
    // when a field is left, such as matching the paper list. The checks that only call setText
    // test what follows a plain text change, the state of the OK button.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->setText(text);
        emit field->editingFinished();
    }

    textcontrol::TextControl control;
    shell::ChoiceCapture choices;
};

TEST_F(PageDialogTest, OpensWithTheControlsValuesInItsUnit)
{
    setPaper(textcontrol::PaperSize::A4);
    // Unit 2 is centimetres. The A4 that makePageSetup gives is 16838 twips high, which reads here
    // as "29.70", while the list's own A4 reads "29.69".
    FrmPageDlg a4(&control, 2);
    a4.show();
    QCoreApplication::processEvents();
    testsupport::screenshot(&a4, QStringLiteral("page-setup"));
    EXPECT_EQ(a4.windowTitle(), QStringLiteral("Pengaturan Halaman"));
    EXPECT_EQ(a4.paperWidth()->text(), QStringLiteral("21.00"));
    EXPECT_EQ(a4.paperHeight()->text(), QStringLiteral("29.70"));
    EXPECT_EQ(a4.leftMargin()->text(), QStringLiteral("2.54"));
    EXPECT_EQ(a4.paperSize()->currentText(), QStringLiteral("A4"));
    EXPECT_TRUE(a4.portrait()->isChecked());
    EXPECT_TRUE(a4.okButton()->isEnabled());
    const auto* notice = a4.findChild<markup::MarkupLabel*>(QStringLiteral("LabelMarkup"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->markup().contains(QStringLiteral("Epson Stylus tipe apa saja")));
    EXPECT_TRUE(notice->toPlainText().contains(QStringLiteral("User' Guide >> Pendahuluan >> Konfigurasi")));

    setPaper(textcontrol::PaperSize::Letter);
    struct Case
    {
        int unit;
        const char* width;
        const char* height;
        const char* label;
    };
    // Unit 9 is not inches, so it falls back to centimetres like unit 2. Letter is 12240 x 15840
    // twips: 8.50 x 11.00 inches, or 21.59 x 27.94 cm at 567 twips to the centimetre.
    for (const Case& c :
         {Case{2, "21.59", "27.94", "cm"}, Case{1, "8.50", "11.00", "in"}, Case{9, "21.59", "27.94", "cm"}}) {
        FrmPageDlg dialog(&control, c.unit);
        EXPECT_EQ(dialog.paperWidth()->text(), QString::fromLatin1(c.width));
        EXPECT_EQ(dialog.paperHeight()->text(), QString::fromLatin1(c.height));
        EXPECT_EQ(dialog.paperSize()->currentText(), QStringLiteral("Letter"));
        const QList<QLabel*> units = dialog.findChildren<QLabel*>(QStringLiteral("lblUnit"));
        ASSERT_FALSE(units.isEmpty());
        for (QLabel* l : units)
            EXPECT_EQ(l->text(), QString::fromLatin1(c.label));
    }
}

TEST_F(PageDialogTest, PaperChoicesMatchingAndValidation)
{
    setPaper(textcontrol::PaperSize::A4);
    FrmPageDlg dialog(&control, 2);
    dialog.show();
    const int legal = 4; // "Legal"
    // setCurrentIndex does not emit activated, so the test emits it as a user's pick would.
    // Picking Legal fills in 21.59 x 35.56 cm.
    dialog.paperSize()->setCurrentIndex(legal);
    emit dialog.paperSize()->activated(legal);
    EXPECT_EQ(dialog.paperWidth()->text(), QStringLiteral("21.59"));
    EXPECT_EQ(dialog.paperHeight()->text(), QStringLiteral("35.56"));
    // "User Defined" changes nothing.
    dialog.paperSize()->setCurrentIndex(UserDefinedIndex());
    emit dialog.paperSize()->activated(UserDefinedIndex());
    EXPECT_EQ(dialog.paperHeight()->text(), QStringLiteral("35.56"));

    // 21.01 cm is 11913 twips and 29.70 cm is 16840, both close enough to A4 for the list to
    // switch to it. 30 cm (17010 twips) is too far, so the list falls to User Defined.
    type(dialog.paperWidth(), QStringLiteral("21.01"));
    type(dialog.paperHeight(), QStringLiteral("29.70"));
    EXPECT_EQ(dialog.paperSize()->currentText(), QStringLiteral("A4")); // within 9 twips
    type(dialog.paperHeight(), QStringLiteral("30"));
    EXPECT_EQ(dialog.paperSize()->currentText(), QStringLiteral("User Defined"));

    // Each of these margins disables OK: zero, empty, 25 cm (14175 twips, wider than the
    // 11913-twip page), a value too large to convert, and text that is no number.
    for (const QString& bad : {QStringLiteral("0"), QString(), QStringLiteral("25"),
                               QStringLiteral("9999999"), QStringLiteral("x")}) {
        dialog.leftMargin()->setText(bad);
        EXPECT_FALSE(dialog.okButton()->isEnabled()) << qPrintable(bad);
    }
    dialog.leftMargin()->setText(QStringLiteral("2"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // 57.80 cm is 32773 twips and is refused. 57.79 cm is 32766.93, rounded to 32767, and is
    // accepted, so the largest allowed side lies between the two.
    type(dialog.paperHeight(), QStringLiteral("57.80"));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    type(dialog.paperHeight(), QStringLiteral("57.79"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST_F(PageDialogTest, OkWritesBackCancelDoesNot)
{
    setPaper(textcontrol::PaperSize::A4);
    // Cancel must leave the control's page setup exactly as it was, even after a field has been
    // changed.
    const textcontrol::PageSetup before = control.pageSetup();
    {
        FrmPageDlg dialog(&control, 2);
        dialog.show();
        dialog.leftMargin()->setText(QStringLiteral("5"));
        dialog.cancelButton()->click();
        EXPECT_EQ(control.pageSetup(), before);
    }
    {
        // Unchanged fields write what their texts give.
        FrmPageDlg dialog(&control, 2);
        dialog.show();
        // OK writes back the twips parsed from the texts, not the values the dialog opened with.
        // "21.00" gives 11907 against 11906, "29.70" gives 16840 against 16838, and "2.54" gives
        // 1440.18, rounded to 1440.
        dialog.okButton()->click();
        const textcontrol::PageSetup after = control.pageSetup();
        EXPECT_EQ(after.paperWidth, 11907);
        EXPECT_EQ(after.paperHeight, 16840);
        EXPECT_EQ(after.marginLeft, 1440);
        EXPECT_FALSE(after.landscape);
    }
    struct Case
    {
        const char* name;
        int paper; // index in the list
        bool landscape;
        QSizeF page;
    };
    // The list's sizes pass through the fields' texts: A4 29.69 cm, A3 29.70 x 41.99 cm.
    for (const Case& c : {Case{"A4 landscape", 0, true, {16834, 11907}}, Case{"A3", 5, false, {16840, 23808}},
                          Case{"A3 landscape", 5, true, {23808, 16840}}}) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the A4 that makePageSetup gives, so no case depends on the
        // one before it.
        setPaper(textcontrol::PaperSize::A4);
        FrmPageDlg dialog(&control, 2);
        dialog.show();
        dialog.paperSize()->setCurrentIndex(c.paper);
        emit dialog.paperSize()->activated(c.paper);
        // Landscape swaps the sides, so A4 landscape comes out 16834 wide by 11907 high.
        if (c.landscape)
            dialog.landscape()->click();
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        dialog.okButton()->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(textcontrol::orientedPaperTwips(control.pageSetup()), c.page);
        EXPECT_EQ(control.pageSetup().landscape, c.landscape);
        // The control lays its pages out on the new paper.
        EXPECT_EQ(control.pagedDocument()->pageSizeTwips(0), c.page);
    }
}

TEST_F(PageDialogTest, ShowPageSetupUsesTheProgramsUnit)
{
    setPaper(textcontrol::PaperSize::Letter);
    // Page unit 1 makes ShowPageSetup open the dialog in inches, so Letter's width shows as
    // "8.50".
    common::md().pageUnit = 1;
    bool shown = false;
    // The captured modal call lets this handler act as the user. It checks that the dialog is
    // bound to this control, then picks landscape and presses OK before ShowPageSetup goes on.
    choices.onModal = [&](QDialog& d) {
        shown = true;
        auto& dialog = dynamic_cast<FrmPageDlg&>(d);
        EXPECT_EQ(dialog.pageDocument(), &control);
        EXPECT_EQ(dialog.paperWidth()->text(), QStringLiteral("8.50"));
        d.show();
        dialog.landscape()->click();
        dialog.okButton()->click();
    };
    ShowPageSetup(&control);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(control.pageSetup().landscape);
}

} // namespace
