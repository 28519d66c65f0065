// The standard calculator's window rules: what each kind shows, the facility options, Reset, the
// focus formatting, and the order of the checks behind "Hitung".
#include "calculators/standardcalculator.h"

#include <gtest/gtest.h>

using namespace calculators;

namespace {

TEST(StandardCalculator, OpensOnTheIndividualWithOnlyTheFirstBoxEditable)
{
    // A freshly opened calculator starts on the Individual kind with these choices selected.
    StandardCalculator s;
    EXPECT_EQ(s.kind(), TaxpayerKind::Individual);
    EXPECT_EQ(s.facility(), CompanyFacility::Reduced2009);
    EXPECT_EQ(s.ptkpRule(), 2);
    EXPECT_EQ(s.maritalStatus(), 0);
    EXPECT_TRUE(s.ptkpGroupVisible());
    EXPECT_FALSE(s.facilityGroupVisible());
    const char* labels[] = {"Ph Netto", "PTKP", "PKP", "PPh"};
    for (int box = 0; box < 4; ++box) {
        EXPECT_EQ(s.label(box), QLatin1String(labels[box]));
        EXPECT_TRUE(s.boxVisible(box));
        // Only box 0, the net income, accepts typing. Every other box is computed.
        EXPECT_EQ(s.boxReadOnly(box), box != 0);
        EXPECT_EQ(s.text(box), QStringLiteral("0"));
    }
}

TEST(StandardCalculator, KindAndFacilitySwitchesResetTheBoxes)
{
    StandardCalculator s;
    // Non-default choices and typed figures are set first, so the assertions below show which of
    // them survive choosing a kind again.
    s.setMaritalStatus(7);
    s.setPtkpRule(0);
    s.setText(0, QStringLiteral("123"));
    s.chooseKind(TaxpayerKind::Company);
    s.chooseFacility(CompanyFacility::None2010);
    s.setText(1, QStringLiteral("5"));
    // Company again: every box "0", status back to TK/0, the 2009 facility whatever was chosen.
    EXPECT_EQ(s.chooseKind(TaxpayerKind::Company), FocusTarget::box(0));
    EXPECT_EQ(s.facility(), CompanyFacility::Reduced2009);
    EXPECT_EQ(s.maritalStatus(), 0);
    EXPECT_EQ(s.ptkpRule(), 0); // the rule period keeps its choice
    EXPECT_EQ(s.text(1), QStringLiteral("0"));
    EXPECT_FALSE(s.boxReadOnly(0));
    EXPECT_FALSE(s.boxReadOnly(1));
    // A company shows only three boxes. Box 3 is hidden.
    EXPECT_FALSE(s.boxVisible(3));
    EXPECT_EQ(s.label(0), QStringLiteral("Omzet"));
    EXPECT_TRUE(s.facilityGroupVisible());
    EXPECT_FALSE(s.ptkpGroupVisible());

    // Without the facility the turnover box is read-only; Reset still focuses it.
    EXPECT_EQ(s.chooseFacility(CompanyFacility::None2009), FocusTarget::box(1));
    // Box 0 stays read-only under None2009, even though Reset focuses it.
    EXPECT_TRUE(s.boxReadOnly(0));
    EXPECT_EQ(s.reset(), FocusTarget::box(0));
    EXPECT_EQ(s.chooseFacility(CompanyFacility::Reduced2010), FocusTarget::box(0));
    EXPECT_FALSE(s.boxReadOnly(0));

    // VAT has two visible boxes. Only the DPP is typed, and the PPN is computed.
    s.chooseKind(TaxpayerKind::Vat);
    EXPECT_EQ(s.label(0), QStringLiteral("DPP"));
    EXPECT_EQ(s.label(1), QStringLiteral("PPN"));
    EXPECT_TRUE(s.boxVisible(1));
    EXPECT_FALSE(s.boxVisible(2));
    EXPECT_TRUE(s.boxReadOnly(1));
    EXPECT_FALSE(s.ptkpGroupVisible());
    EXPECT_FALSE(s.facilityGroupVisible());
}

TEST(StandardCalculator, FocusShowsThePlainFigureAndLeavingFormatsIt)
{
    StandardCalculator s;
    // Focus removes the grouping so the raw figure can be edited. Leaving the box groups it again.
    s.setText(0, QStringLiteral("2,500,000"));
    s.focusIn(0);
    EXPECT_EQ(s.text(0), QStringLiteral("2500000"));
    s.focusOut(0);
    EXPECT_EQ(s.text(0), QStringLiteral("2,500,000"));
    // Leaving a box rounds half up to a whole figure, so 1234.5 shows as 1,235 and 0.5 shows as 1.
    // Text that is not a number, and empty text, are left exactly as they are.
    for (const auto& [pasted, shown] : {std::pair{"1234.5", "1,235"}, {"0.5", "1"}, {"abc", "abc"}, {"", ""}}) {
        s.setText(0, QString::fromLatin1(pasted));
        s.focusOut(0);
        EXPECT_EQ(s.text(0), QLatin1String(shown));
    }
}

TEST(StandardCalculator, ChecksStopTheClickWithTheirMessageAndFocus)
{
    StandardCalculator s;
    s.setText(0, QStringLiteral("12x"));
    Outcome o = s.hitung();
    ASSERT_TRUE(o.message);
    EXPECT_EQ(o.message->text, QStringLiteral("Penghasilan Netto harus angka"));
    EXPECT_EQ(o.message->title, QStringLiteral("Required"));
    EXPECT_EQ(o.message->icon, common::MessageIcon::Warning);
    EXPECT_EQ(o.focus, FocusTarget::box(0));
    // A failed number check empties the offending box as well as reporting it.
    EXPECT_EQ(s.text(0), QString()); // emptied

    // The turnover is checked before the PKP, and the boxes already passed stay unformatted.
    s.chooseKind(TaxpayerKind::Company);
    s.setText(0, QStringLiteral("1,000,000"));
    // Text made only of spaces counts as empty, so the message is "harus diisi" and not the number
    // message.
    s.setText(1, QStringLiteral("  "));
    o = s.hitung();
    ASSERT_TRUE(o.message);
    EXPECT_EQ(o.message->text, QStringLiteral("Penghasilan Kena Pajak (PKP) harus diisi"));
    EXPECT_EQ(o.focus, FocusTarget::box(1));
    // Box 0 passed its check and was left as the plain figure. The message stopped the click
    // before any formatting.
    EXPECT_EQ(s.text(0), QStringLiteral("1000000"));
    EXPECT_EQ(s.text(1), QStringLiteral("  "));

    // With a bad turnover and an empty PKP, the turnover message wins, which confirms that the
    // turnover is checked first.
    s.setText(0, QStringLiteral("x"));
    s.setText(1, QString());
    o = s.hitung();
    EXPECT_EQ(o.message->text, QStringLiteral("Omzet/Peredaran Bruto harus angka"));

    // "Invalid" comes after the PKP was rounded to thousands, and leaves it rounded.
    s.setText(0, QStringLiteral("1000000"));
    // 1,001,500 is rounded down to 1,001,000. That still exceeds the 1,000,000 turnover, so the
    // click ends with "Invalid".
    s.setText(1, QStringLiteral("1001500"));
    o = s.hitung();
    ASSERT_TRUE(o.message);
    EXPECT_EQ(o.message->title, QStringLiteral("Invalid"));
    EXPECT_EQ(o.focus, FocusTarget::box(1));
    EXPECT_EQ(s.text(1), QStringLiteral("1001000"));

    // Pressing again without changes gives the same figures.
    s.setText(1, QStringLiteral("500000"));
    EXPECT_FALSE(s.hitung().message);
    const QString first = s.text(2);
    EXPECT_FALSE(s.hitung().message);
    EXPECT_EQ(s.text(2), first);
    EXPECT_EQ(first, QStringLiteral("70,000"));
}

TEST(StandardCalculator, AFigureLongerThanTheBoxesHoldIsSaidAndKeptAsTyped)
{
    // Twenty-three nines, and four hundred digits, are both far past the 15-digit limit. The
    // second also goes beyond what a double holds exactly.
    const QString nines23(23, QLatin1Char('9'));
    const QString digits400(400, QLatin1Char('7'));
    struct Case
    {
        TaxpayerKind kind;
        int box;
        QString typed;
        const char* message;
    } cases[] = {
        {TaxpayerKind::Individual, 0, nines23, "Penghasilan Netto tidak boleh lebih dari 15 digit"},
        {TaxpayerKind::Individual, 0, digits400, "Penghasilan Netto tidak boleh lebih dari 15 digit"},
        {TaxpayerKind::Company, 0, QStringLiteral("1234567890123456"),
         "Omzet/Peredaran Bruto tidak boleh lebih dari 15 digit"},
        {TaxpayerKind::Company, 1, QStringLiteral("1234567890123456"),
         "Penghasilan Kena Pajak (PKP) tidak boleh lebih dari 15 digit"},
        {TaxpayerKind::Vat, 0, nines23, "DPP tidak boleh lebih dari 15 digit"},
    };
    for (const Case& c : cases) {
        StandardCalculator s;
        s.chooseKind(c.kind);
        if (c.kind == TaxpayerKind::Company)
            s.setText(0, QStringLiteral("9000000000"));
        s.setText(c.box, c.typed);
        // Leaving the box neither rounds nor groups it.
        s.focusOut(c.box);
        EXPECT_EQ(s.text(c.box), c.typed);
        const Outcome o = s.hitung();
        ASSERT_TRUE(o.message) << c.message;
        EXPECT_EQ(o.message->text, QLatin1String(c.message));
        EXPECT_EQ(o.message->title, QStringLiteral("Invalid"));
        EXPECT_EQ(o.message->icon, common::MessageIcon::Warning);
        EXPECT_EQ(o.focus, FocusTarget::box(c.box));
        EXPECT_EQ(s.text(c.box), c.typed);
        s.focusIn(c.box);
        EXPECT_EQ(s.text(c.box), c.typed);
    }

    // Fifteen digits are computed exactly.
    StandardCalculator s;
    s.chooseKind(TaxpayerKind::Vat);
    // Fifteen digits are at the limit and are accepted. The PPN is 10 % of 999,999,999,999,990,
    // which is 99,999,999,999,999, with nothing lost.
    s.setText(0, QStringLiteral("999999999999990"));
    EXPECT_FALSE(s.hitung().message);
    EXPECT_EQ(s.text(0), QStringLiteral("999,999,999,999,990"));
    EXPECT_EQ(s.text(1), QStringLiteral("99,999,999,999,999"));
}

} // namespace
