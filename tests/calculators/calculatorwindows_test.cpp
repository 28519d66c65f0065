// The three calculator dialogs through their widgets: keys, focus formatting, the locked and
// coloured boxes, the lists, the messages with their focus, Reset, and the figures after "Hitung".
#include "calculators/calcview.h"
#include "calculators/frmkalkulatorpph21.h"
#include "calculators/frmkalkulatorstd2009.h"
#include "calculators/register.h"
#include "common/messages.h"
#include "markup/markuplabel.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace calculators;
using namespace common;

namespace {

// Shows the window and makes it the active one, so focus changes and key clicks reach its boxes. A
// window that does not become active within the shared wait fails the test here.
void activate(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, testsupport::kEventWaitMs));
}

// Lets the focus handling that follows a focus change run.
void settle()
{
    QApplication::processEvents();
}

// Gives the box the focus as a click would, types, and leaves it with Tab.
void typeInto(QLineEdit* box, const QString& keys)
{
    // The click selects the whole text, so the typed keys replace the figure already in the box. A
    // box showing "0" ends up holding only the typed digits.
    box->setFocus(Qt::MouseFocusReason);
    settle(); // the whole text is selected after the click
    QTest::keyClicks(box, keys);
    // Leaving the box is what groups its digits with the locale's marks, which the tests check
    // right after this helper returns.
    QTest::keyClick(box, Qt::Key_Tab);
    settle(); // leaving is handled once the focus has arrived
}

// A click on a button, and what follows it.
void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void choose(QComboBox* list, int index)
{
    // setCurrentIndex does not emit activated, because Qt emits that signal only for a user's
    // choice. Emitting it here runs the window's handling of a choice made from the list.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

bool yellow(const QLineEdit* box)
{
    // Yellow and blue boxes are told apart only by the colour in their style sheet, and both must
    // also be read-only.
    return box->isReadOnly() && box->styleSheet().contains(QStringLiteral("#ffffc0"), Qt::CaseInsensitive);
}
bool blue(const QLineEdit* box)
{
    return box->isReadOnly() && box->styleSheet().contains(QStringLiteral("#8080ff"), Qt::CaseInsensitive);
}
bool red(const QLineEdit* box)
{
    // Unlike yellow and blue, this looks only at the colour, not at whether the box is read-only.
    return box->styleSheet().contains(QStringLiteral("#ff0000"), Qt::CaseInsensitive);
}

// The locale a test runs under, put back when it ends.
class DefaultLocale
{
public:
    // Members are built before the constructor's body runs, so m_before is a default QLocale taken
    // before setDefault changes it. The destructor puts that locale back.
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_before); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale m_before;
};

// The windows' figures below are written with English marks, whatever the session's locale.
class EnglishMarks : public ::testing::Test
{
    // Built with each fixture object, so the English marks are in force before the test body
    // creates a window and are restored when the fixture is destroyed.
    DefaultLocale m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
};
using StandardCalculatorWindow = EnglishMarks;
using Pph21CalculatorWindow = EnglishMarks;

// --- standard calculator ----------------------------------------------------------------------------

TEST_F(StandardCalculatorWindow, KeysFocusAndTheIndividualTax)
{
    FrmKalkulatorStd2009 w;
    activate(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kalkulator Pajak Standar"));
    EXPECT_EQ(w.label(0)->text(), QStringLiteral("Ph Netto"));
    EXPECT_EQ(w.label(3)->text(), QStringLiteral("PPh"));
    // Only the first box takes input; boxes 1 to 3 are read-only results.
    EXPECT_FALSE(w.box(0)->isReadOnly());
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(yellow(w.box(i))) << i;
    EXPECT_TRUE(w.ptkpGroup()->isVisible());
    EXPECT_FALSE(w.facilityGroup()->isVisible());
    EXPECT_EQ(w.ptkpRuleList()->currentText(), QStringLiteral("Mulai Januari 2015"));

    // Letters and signs are refused; Enter moves on without typing anything.
    w.box(0)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(w.box(0), QStringLiteral("12a-3"));
    // The letter and the minus sign are dropped as they are typed, leaving only the digits "123".
    EXPECT_EQ(w.box(0)->text(), QStringLiteral("123"));
    // Return acts as a move to the next box: the focus leaves, the window stays open and nothing
    // is added to the text.
    QTest::keyClick(w.box(0), Qt::Key_Return);
    EXPECT_FALSE(w.box(0)->hasFocus());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.box(0)->text(), QStringLiteral("123"));

    typeInto(w.box(0), QStringLiteral("2500000"));
    // Leaving the box groups 2500000 with the English marks set by the fixture.
    EXPECT_EQ(w.box(0)->text(), QStringLiteral("2,500,000"));
    // Coming back by Tab shows the plain figure again with all of it selected, ready to be typed
    // over.
    w.box(0)->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(w.box(0)->text(), QStringLiteral("2500000"));
    EXPECT_EQ(w.box(0)->selectedText(), QStringLiteral("2500000"));

    typeInto(w.box(0), QStringLiteral("100000000"));
    click(w.hitungButton());
    EXPECT_EQ(w.box(0)->text(), QStringLiteral("100,000,000"));
    EXPECT_EQ(w.box(1)->text(), QStringLiteral("36,000,000"));
    // Box 2 is box 0 less box 1: 100,000,000 − 36,000,000 = 64,000,000. Box 3 then holds the tax
    // worked out from it.
    EXPECT_EQ(w.box(2)->text(), QStringLiteral("64,000,000"));
    EXPECT_EQ(w.box(3)->text(), QStringLiteral("4,600,000"));
    testsupport::screenshot(&w, QStringLiteral("frmKalkulatorstd2009"));
}

TEST_F(StandardCalculatorWindow, AFigureOfMoreDigitsThanItHoldsIsSaidNotRounded)
{
    FrmKalkulatorStd2009 w;
    activate(w);
    MessageCapture messages;
    // Twenty-three nines, more than the fifteen digits the calculation accepts. The box itself
    // keeps them all, as the next check shows.
    const QString nines23(23, QLatin1Char('9'));
    typeInto(w.box(0), nines23);
    EXPECT_EQ(w.box(0)->text(), nines23);
    click(w.hitungButton());
    // Hitung refuses the figure with one "Invalid" message. It leaves the text as typed, puts the
    // focus on the box and leaves the tax box at "0".
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Penghasilan Netto tidak boleh lebih dari 15 digit"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid"));
    EXPECT_TRUE(w.box(0)->hasFocus());
    EXPECT_EQ(w.box(0)->text(), nines23);
    EXPECT_EQ(w.box(3)->text(), QStringLiteral("0"));

    // Shortened to fifteen digits it is computed.
    typeInto(w.box(0), QStringLiteral("999999999999999"));
    click(w.hitungButton());
    // The count stays at one, so the fifteen-digit figure raises no message.
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(w.box(0)->text(), QStringLiteral("999,999,999,999,999"));
    // Box 2 is 36,000,000 below box 0 and ends in three zeros: 999,999,999,999,999 − 36,000,000 =
    // 999,999,963,999,999, shown as 999,999,963,999,000.
    EXPECT_EQ(w.box(2)->text(), QStringLiteral("999,999,963,999,000"));
}

TEST_F(StandardCalculatorWindow, KindsFacilitiesMessagesAndReset)
{
    FrmKalkulatorStd2009 w;
    activate(w);
    MessageCapture messages;
    typeInto(w.box(0), QStringLiteral("5"));
    // A marital choice made before the switch lets the next checks show that changing the kind
    // puts the list back at index 0 and box 0 back to "0".
    choose(w.maritalList(), 7);
    click(w.kindButton(TaxpayerKind::Company));
    EXPECT_EQ(w.box(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(w.maritalList()->currentIndex(), 0);
    EXPECT_TRUE(w.facilityGroup()->isVisible());
    EXPECT_FALSE(w.ptkpGroup()->isVisible());
    EXPECT_TRUE(w.facilityButton(CompanyFacility::Reduced2009)->isChecked());
    EXPECT_FALSE(w.box(1)->isReadOnly());
    EXPECT_FALSE(w.box(3)->isVisible());
    EXPECT_EQ(w.label(0)->text(), QStringLiteral("Omzet"));
    EXPECT_TRUE(w.box(0)->hasFocus());

    // The PKP left empty: the message, the focus on it, the turnover shown without grouping.
    typeInto(w.box(0), QStringLiteral("4800000000"));
    w.box(1)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // The mouse focus selected the whole text, so one Backspace empties box 1.
    QTest::keyClick(w.box(1), Qt::Key_Backspace);
    click(w.hitungButton());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Penghasilan Kena Pajak (PKP) harus diisi"));
    EXPECT_EQ(messages.last().icon, common::MessageIcon::Warning);
    EXPECT_TRUE(w.box(1)->hasFocus());
    EXPECT_EQ(w.box(0)->text(), QStringLiteral("4800000000"));

    typeInto(w.box(1), QStringLiteral("500000000"));
    click(w.hitungButton());
    // With a turnover of 4,800,000,000 and a PKP of 500,000,000, the result shown in box 2 is
    // 70,000,000.
    EXPECT_EQ(w.box(2)->text(), QStringLiteral("70,000,000"));

    // Without the facility the turnover box is read-only; Reset still focuses it.
    click(w.facilityButton(CompanyFacility::None2010));
    EXPECT_TRUE(yellow(w.box(0)));
    EXPECT_TRUE(w.box(1)->hasFocus());
    // The keys reach the read-only box but change nothing.
    QTest::keyClicks(w.box(0), QStringLiteral("9"));
    EXPECT_EQ(w.box(0)->text(), QStringLiteral("0"));
    click(w.resetButton());
    EXPECT_TRUE(w.box(0)->hasFocus());

    click(w.kindButton(TaxpayerKind::Vat));
    EXPECT_EQ(w.label(0)->text(), QStringLiteral("DPP"));
    EXPECT_EQ(w.label(1)->text(), QStringLiteral("PPN"));
    EXPECT_FALSE(w.box(2)->isVisible());
    EXPECT_FALSE(w.facilityGroup()->isVisible());
    EXPECT_FALSE(w.ptkpGroup()->isVisible());
    typeInto(w.box(0), QStringLiteral("15"));
    click(w.hitungButton());
    // A base of 15 gives a PPN shown as the whole figure "2".
    EXPECT_EQ(w.box(1)->text(), QStringLiteral("2"));
    click(w.closeButton());
    // Close hides the dialog.
    EXPECT_FALSE(w.isVisible());
}

// This is a plain test, not the English fixture, because each case sets its own locale through
// DefaultLocale for one pass of the loop.
TEST(CalculatorNumbers, FiguresCarryTheMarksOfTheRateWindows)
{
    // A session that names no language groups as an Indonesian one, as the rate windows do.
    struct Case
    {
        QLocale locale;
        const char* pastedFraction;
        const char* grouped;
        const char* roundedFraction;
        const char* salary;
    } cases[] = {
        {QLocale::c(), "1234,5", "114.000.500", "1.235", "10.000.000"},
        {QLocale(QLocale::Indonesian, QLocale::Indonesia), "1234,5", "114.000.500", "1.235", "10.000.000"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1234.5", "114,000,500", "1,235", "10,000,000"},
    };
    for (const Case& c : cases) {
        // Restored when the pass ends, before the next case builds its windows.
        const DefaultLocale locale(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString());
        FrmKalkulatorStd2009 standard;
        activate(standard);
        typeInto(standard.box(0), QStringLiteral("114000500"));
        EXPECT_EQ(standard.box(0)->text(), QLatin1String(c.grouped));
        standard.box(0)->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_EQ(standard.box(0)->text(), QStringLiteral("114000500"));
        // A pasted fraction is read with the same decimal mark.
        standard.box(0)->setText(QLatin1String(c.pastedFraction));
        // setText does not emit textEdited, which Qt emits only for edits made by the user.
        // Emitting it by hand makes the window read the text as if it had been pasted.
        emit standard.box(0)->textEdited(standard.box(0)->text());
        QTest::keyClick(standard.box(0), Qt::Key_Tab);
        settle();
        // The fraction is read with the locale's decimal mark and rounded to a whole figure. For
        // example, "1234,5" is 1234.5, which shows as "1.235" under Indonesian marks.
        EXPECT_EQ(standard.box(0)->text(), QLatin1String(c.roundedFraction));

        FrmKalkulatorPph21 monthly(Pph21Window::Monthly);
        activate(monthly);
        typeInto(monthly.rowBox(1), QStringLiteral("10000000"));
        EXPECT_EQ(monthly.rowBox(1)->text(), QLatin1String(c.salary));
        // Row 7 follows row 1 as soon as the box is left, without Hitung. Since only row 1 holds a
        // figure, both rows read the same.
        EXPECT_EQ(monthly.rowBox(7)->text(), QLatin1String(c.salary));
        testsupport::screenshot(&monthly, QStringLiteral("frmKalkulatorMasa2009-") + c.locale.name());
    }
}

// --- PPh 21 -------------------------------------------------------------------------------------------

TEST_F(Pph21CalculatorWindow, OpensLockedAndColouredAsItShould)
{
    // Both PPh 21 windows are checked the same way: 24 row boxes, each showing "0" on opening.
    for (const Pph21Window window : {Pph21Window::Monthly, Pph21Window::FinalPeriod}) {
        FrmKalkulatorPph21 w(window);
        activate(w);
        const bool final = window == Pph21Window::FinalPeriod;
        for (int row = 1; row <= 24; ++row) {
            EXPECT_EQ(w.rowBox(row)->text(), QStringLiteral("0"));
            // Rows 1 to 6, 8 and 12 take input, as do rows 22 and 23 in the final-period window.
            // Rows 15 and 20 are blue, and all the others are yellow.
            const bool input = row <= 6 || row == 8 || row == 12 || (final && (row == 22 || row == 23));
            if (row == 15 || row == 20)
                EXPECT_TRUE(blue(w.rowBox(row))) << row;
            else if (input)
                EXPECT_FALSE(w.rowBox(row)->isReadOnly()) << row;
            else
                EXPECT_TRUE(yellow(w.rowBox(row))) << row;
            // Every row, read-only ones included, stays reachable by Tab.
            EXPECT_EQ(w.rowBox(row)->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        }
        EXPECT_TRUE(w.rowCaption(1)->text().contains(QStringLiteral("01. Gaji")));
        EXPECT_FALSE(w.statusList()->isEnabled());
        EXPECT_EQ(w.statusList()->currentIndex(), -1);
        EXPECT_TRUE(w.nonGrossUpButton()->isChecked());
        EXPECT_EQ(w.firstMonthList()->currentText(), QStringLiteral("Januari"));
        EXPECT_EQ(w.lastMonthList()->currentText(), QStringLiteral("Desember"));
        EXPECT_EQ(w.ptkpRuleList()->currentIndex(), 2);
        EXPECT_TRUE(w.hintPanel()->toPlainText().contains(final ? QStringLiteral("Keterangan :")
                                                                : QStringLiteral("Petunjuk :")));
    }
}

TEST_F(Pph21CalculatorWindow, TypingFormattingAndFiguresTooWideForTheBox)
{
    FrmKalkulatorPph21 w(Pph21Window::Monthly);
    activate(w);
    w.rowBox(1)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(w.rowBox(1), QStringLiteral("12a5"));
    EXPECT_EQ(w.rowBox(1)->text(), QStringLiteral("125"));
    // The keypad Enter moves the focus on, as Return does.
    QTest::keyClick(w.rowBox(1), Qt::Key_Enter);
    EXPECT_FALSE(w.rowBox(1)->hasFocus());

    typeInto(w.rowBox(1), QStringLiteral("3000000"));
    typeInto(w.rowBox(3), QStringLiteral("500000"));
    EXPECT_EQ(w.rowBox(1)->text(), QStringLiteral("3,000,000"));
    EXPECT_EQ(w.rowBox(7)->text(), QStringLiteral("3,500,000"));
    // Row 7 sums the typed rows, 3,000,000 + 500,000 = 3,500,000, and row 14 is 175,000 below it.
    // All of this happens without Hitung.
    EXPECT_EQ(w.rowBox(14)->text(), QStringLiteral("3,325,000"));
    w.rowBox(1)->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(w.rowBox(1)->text(), QStringLiteral("3000000"));
    EXPECT_EQ(w.rowBox(1)->selectedText(), QStringLiteral("3000000"));
    // Straight from one box to another: the rows are formatted, the new box shows its plain figure.
    QTest::keyClicks(w.rowBox(1), QStringLiteral("4000000"));
    w.rowBox(3)->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(w.rowBox(1)->text(), QStringLiteral("4,000,000"));
    EXPECT_EQ(w.rowBox(7)->text(), QStringLiteral("4,500,000"));
    // The box that now has the focus shows its figure ungrouped and fully selected.
    EXPECT_EQ(w.rowBox(3)->text(), QStringLiteral("500000"));
    EXPECT_EQ(w.rowBox(3)->selectedText(), QStringLiteral("500000"));

    // The box takes fourteen digits; what the program writes is never cut.
    for (int row = 1; row <= 6; ++row)
        typeInto(w.rowBox(row), QStringLiteral("999999999999999"));
    // Of the fifteen nines typed, fourteen are kept, so each of rows 1 to 6 holds
    // 99,999,999,999,999.
    EXPECT_EQ(w.rowBox(1)->text(), QStringLiteral("99,999,999,999,999"));
    click(w.hitungButton());
    // Row 7 is the six rows together, 6 × 99,999,999,999,999 = 599,999,999,999,994. Row 16 is
    // wider than the typing limit and is still shown whole.
    EXPECT_EQ(w.rowBox(7)->text(), QStringLiteral("599,999,999,999,994"));
    EXPECT_EQ(w.rowBox(16)->text(), QStringLiteral("7,199,999,993,999,930"));
}

TEST_F(Pph21CalculatorWindow, PeriodAndStatusListsWithTheirMessages)
{
    FrmKalkulatorPph21 w(Pph21Window::Monthly);
    activate(w);
    MessageCapture messages;
    // A first month after January enables the status list. Hitung then stops to ask for a status,
    // with the focus on the list.
    choose(w.firstMonthList(), 6);
    EXPECT_TRUE(w.statusList()->isEnabled());
    click(w.hitungButton());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Status masuk harus diisi"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Required"));
    EXPECT_TRUE(w.statusList()->hasFocus());

    choose(w.statusList(), 1); // "Pegawai Pindahan"
    // Status 1 unlocks rows 15 and 20.
    EXPECT_FALSE(w.rowBox(15)->isReadOnly());
    EXPECT_FALSE(w.rowBox(20)->isReadOnly());
    typeInto(w.rowBox(15), QStringLiteral("40000000"));
    choose(w.statusList(), 0); // "Pegawai Baru"
    // Going back to status 0 locks row 15 again as a blue box and clears what was typed into it.
    EXPECT_TRUE(blue(w.rowBox(15)));
    EXPECT_EQ(w.rowBox(15)->text(), QStringLiteral("0"));

    // The last month before the first: the message, and January to December again.
    choose(w.firstMonthList(), 4);
    choose(w.lastMonthList(), 2);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("Masa Perolehan Penghasilan Awal Tidak Boleh Lebih Besar dari Akhir"));
    // After the refused period the lists return to January and December, and the status list is
    // disabled and cleared, as on opening.
    EXPECT_EQ(w.firstMonthList()->currentIndex(), 0);
    EXPECT_EQ(w.lastMonthList()->currentIndex(), 11);
    EXPECT_FALSE(w.statusList()->isEnabled());
    EXPECT_EQ(w.statusList()->currentIndex(), -1);

    // A pasted text that is not a number: the message names the row, empties and focuses it.
    w.rowBox(1)->setText(QStringLiteral("abc"));
    emit w.rowBox(1)->textEdited(QStringLiteral("abc"));
    click(w.hitungButton());
    EXPECT_EQ(messages.last().text, QStringLiteral("Gaji harus angka"));
    EXPECT_TRUE(w.rowBox(1)->hasFocus());
    EXPECT_EQ(w.rowBox(1)->text(), QString());
}

TEST_F(Pph21CalculatorWindow, GrossUpConvergesAndResetClears)
{
    FrmKalkulatorPph21 w(Pph21Window::Monthly);
    activate(w);
    click(w.grossUpButton());
    // Gross-up makes row 2 a yellow read-only box, since the window works it out.
    EXPECT_TRUE(yellow(w.rowBox(2)));
    typeInto(w.rowBox(1), QStringLiteral("10000000"));
    click(w.hitungButton());
    EXPECT_EQ(w.rowBox(2)->text(), QStringLiteral("656,858"));
    EXPECT_EQ(w.rowBox(7)->text(), QStringLiteral("10,656,858"));
    EXPECT_EQ(w.rowBox(19)->text(), QStringLiteral("7,882,300"));
    // After Hitung, row 2 holds 656,858 and row 7 becomes 10,000,000 + 656,858 = 10,656,858. Row
    // 24 equals row 2.
    EXPECT_EQ(w.rowBox(24)->text(), QStringLiteral("656,858"));
    testsupport::screenshot(&w, QStringLiteral("frmKalkulatorMasa2009"));

    // Reset puts every row back to "0" but keeps the gross-up choice, and puts the focus on row 1.
    click(w.resetButton());
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(w.rowBox(row)->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.grossUpButton()->isChecked());
    EXPECT_TRUE(w.rowBox(1)->hasFocus());
    click(w.nonGrossUpButton());
    // Switching back to non-gross-up makes row 2 editable again.
    EXPECT_FALSE(w.rowBox(2)->isReadOnly());
}

TEST_F(Pph21CalculatorWindow, FinalPeriodOverpaymentIsRedAndRefusesTheGrossUp)
{
    FrmKalkulatorPph21 w(Pph21Window::FinalPeriod);
    activate(w);
    MessageCapture messages;
    // Index 5 of the last-month list ends the period in June.
    choose(w.lastMonthList(), 5); // January to June
    choose(w.statusList(), 2);
    EXPECT_TRUE(w.statusNote()->text().startsWith(QStringLiteral("Berhenti dan meninggalkan Indonesia")));
    typeInto(w.rowBox(1), QStringLiteral("60000000"));
    typeInto(w.rowBox(8), QStringLiteral("10000000"));
    typeInto(w.rowBox(23), QStringLiteral("4000000"));
    click(w.hitungButton());
    // Row 24 is row 21 less row 23: 4,850,000 − 4,000,000 = 850,000. It is positive, so it is not
    // red.
    EXPECT_EQ(w.rowBox(21)->text(), QStringLiteral("4,850,000"));
    EXPECT_EQ(w.rowBox(24)->text(), QStringLiteral("850,000"));
    EXPECT_FALSE(red(w.rowBox(24)));
    testsupport::screenshot(&w, QStringLiteral("frmKalkulatorTahunan2009"));

    // Paying 5,000,000 turns row 24 into 4,850,000 − 5,000,000 = −150,000.
    typeInto(w.rowBox(23), QStringLiteral("5000000"));
    click(w.grossUpButton());
    click(w.hitungButton());
    // With gross-up chosen, the overpayment brings one critical message. The window switches back
    // to non-gross-up, unlocks row 2 and shows the negative row in red.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("PPh 21 Lebih Bayar"));
    EXPECT_EQ(messages.last().icon, common::MessageIcon::Critical);
    EXPECT_TRUE(w.nonGrossUpButton()->isChecked());
    EXPECT_FALSE(w.rowBox(2)->isReadOnly());
    EXPECT_EQ(w.rowBox(24)->text(), QStringLiteral("-150,000"));
    EXPECT_TRUE(red(w.rowBox(24)));
    testsupport::screenshot(&w, QStringLiteral("frmKalkulatorTahunan2009-overpaid"));

    click(w.resetButton());
    // Reset takes the red away from row 24.
    EXPECT_FALSE(red(w.rowBox(24)));
}

TEST(CalculatorDispatch, TheHomePageAndRibbonOpenTheCalculators)
{
    // Fills the FeatureRegistry; without this call the dialog lookups below find no loader.
    registerFeatures();
    struct Case
    {
        int command;
        const char* title;
    } cases[] = {{1028, "Kalkulator Pajak Standar"},
                 {1029, "Kalkulator PPh Pasal 21 Masa"},
                 {1030, "Kalkulator PPh Pasal 21 Masa Pajak Terakhir"}};
    for (const Case& c : cases) {
        const shell::Action* action = shell::DispatchTable::forCommand(c.command);
        ASSERT_TRUE(action);
        const shell::DialogLoader* loader = shell::FeatureRegistry::instance().dialog(action->target);
        ASSERT_TRUE(loader) << c.command;
        // The loader is called with no owner, and the returned unique_ptr deletes each dialog at
        // the end of its pass.
        std::unique_ptr<QDialog> dialog = (*loader)(nullptr);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QLatin1String(c.title));
    }
    // The home page's "kalkstandar" element leads to the same target as command 1028.
    EXPECT_EQ(shell::DispatchTable::forElement(QStringLiteral("kalkstandar"))->target,
              shell::DispatchTable::forCommand(1028)->target);
    // The calculator popup lists only the two PPh 21 windows, in command order.
    const QList<commandbars::Item> popup = shell::DispatchTable::popupItems(shell::HomePopup::Calculator);
    ASSERT_EQ(popup.size(), 2);
    EXPECT_EQ(popup[0].id, 1029);
    EXPECT_EQ(popup[1].id, 1030);
}

} // namespace
