// The PPh 21 windows' rules without widgets: the fresh window, the period and status lists, the
// subtotals and focus formatting, the checks behind "Hitung", Reset, and the gross-up iteration.
// The figures of the worked examples are in workedexamples_test.cpp.
#include "calculators/pph21worksheet.h"

#include <gtest/gtest.h>

using namespace calculators;

namespace {

constexpr auto kMonthlyWindow = Pph21Window::Monthly;
constexpr auto kFinalWindow = Pph21Window::FinalPeriod;

// Types figures into rows as a user does (focus in, text, focus out).
void type(Pph21Worksheet& w, std::initializer_list<std::pair<int, const char*>> rows)
{
    for (const auto& [row, text] : rows) {
        w.focusIn(row);
        w.setText(row, QString::fromLatin1(text));
        w.focusOut(row);
    }
}

TEST(Pph21Worksheet, FreshWindowsOpenAsTheyShouldAndComputeOnZeros)
{
    for (const Pph21Window window : {kMonthlyWindow, kFinalWindow}) {
        Pph21Worksheet w(window);
        EXPECT_EQ(w.npwp(), 0);
        EXPECT_EQ(w.maritalStatus(), 0);
        EXPECT_EQ(w.ptkpRule(), 2);
        EXPECT_EQ(w.period().firstMonth, 1);
        EXPECT_EQ(w.period().lastMonth, 12);
        EXPECT_FALSE(w.statusEnabled());
        EXPECT_EQ(w.status(), 0);
        EXPECT_FALSE(w.grossUp());
        const bool final = window == kFinalWindow;
        for (int row = 1; row <= 24; ++row) {
            EXPECT_EQ(w.text(row), QStringLiteral("0"));
            RowLook look = RowLook::Computed;
            if (row <= 6 || row == 8 || row == 12 || (final && (row == 22 || row == 23)))
                look = RowLook::Open;
            if (row == 15 || row == 20)
                look = RowLook::Closed;
            EXPECT_EQ(w.look(row), look) << row;
            // Input rows carry the name the messages quote; computed rows none.
            EXPECT_EQ(w.row(row).tag.isEmpty(), look == RowLook::Computed) << row;
        }
        EXPECT_FALSE(w.hitung().message);
        EXPECT_EQ(w.text(24), QStringLiteral("0"));
        EXPECT_EQ(w.text(17), QStringLiteral("36,000,000"));
    }
    EXPECT_EQ(Pph21Worksheet::row(kMonthlyWindow, 21).caption,
              QStringLiteral(" 21. PPh Ps 21 Terutang                           Setahun/Disetahunkan"));
    EXPECT_EQ(Pph21Worksheet::row(kFinalWindow, 23).tag, QStringLiteral("PPh Ps 21 Yang Telah disetor"));
    EXPECT_EQ(Pph21Worksheet::row(kFinalWindow, 24).subLabel, QStringLiteral("/Lebih Dipotong"));
    EXPECT_EQ(Pph21Worksheet::row(kMonthlyWindow, 7).maxLength, 17);
    EXPECT_EQ(Pph21Worksheet::row(kMonthlyWindow, 1).maxLength, 14);
}

TEST(Pph21Worksheet, PeriodListsDecideTheStatusList)
{
    Pph21Worksheet m(kMonthlyWindow);
    EXPECT_FALSE(m.setFirstMonth(7));
    EXPECT_TRUE(m.statusEnabled());
    m.setStatus(2);
    EXPECT_EQ(m.status(), 2);
    EXPECT_FALSE(m.setFirstMonth(1)); // January again: disabled and cleared
    EXPECT_FALSE(m.statusEnabled());
    EXPECT_EQ(m.status(), 0);
    EXPECT_FALSE(m.setLastMonth(6)); // the monthly window asks only about the first month
    EXPECT_FALSE(m.statusEnabled());
    m.setStatus(1);
    EXPECT_EQ(m.status(), 0); // a disabled list takes no choice

    Pph21Worksheet f(kFinalWindow);
    EXPECT_FALSE(f.setLastMonth(6));
    EXPECT_TRUE(f.statusEnabled());
    f.setStatus(3);
    EXPECT_TRUE(f.statusNote().startsWith(QStringLiteral("Berhenti dan meninggalkan Indonesia")));
    EXPECT_FALSE(f.setLastMonth(12));
    EXPECT_FALSE(f.statusEnabled());
    EXPECT_EQ(f.status(), 0);
    EXPECT_EQ(f.statusNote(), QString());

    // A last month before the first: the message, and the period back to January to December.
    f.setFirstMonth(5);
    f.setStatus(1);
    const std::optional<common::Notice> m2 = f.setLastMonth(3);
    ASSERT_TRUE(m2);
    EXPECT_EQ(m2->text, QStringLiteral("Masa Perolehan Penghasilan Awal Tidak Boleh Lebih Besar dari Akhir"));
    EXPECT_EQ(m2->title, QStringLiteral("Info"));
    EXPECT_EQ(f.period().firstMonth, 1);
    EXPECT_EQ(f.period().lastMonth, 12);
    EXPECT_EQ(f.period().months(), 12);
    EXPECT_FALSE(f.statusEnabled());
    EXPECT_EQ(f.status(), 0);
}

TEST(Pph21Worksheet, PreviousEmployerRowsOpenOnlyForTheirStatus)
{
    for (const auto& [window, opening, other] :
         {std::tuple{kMonthlyWindow, 2, 1}, std::tuple{kFinalWindow, 5, 4}}) {
        Pph21Worksheet w(window);
        w.setFirstMonth(7);
        w.setStatus(opening);
        EXPECT_EQ(w.look(15), RowLook::Open);
        EXPECT_EQ(w.look(20), RowLook::Open);
        type(w, {{15, "40000000"}, {20, "1000000"}});
        EXPECT_EQ(w.text(15), QStringLiteral("40,000,000"));
        // Reset keeps them open (and zero).
        w.reset();
        EXPECT_EQ(w.look(15), RowLook::Open);
        type(w, {{15, "40000000"}, {20, "1000000"}});
        w.setStatus(other);
        EXPECT_EQ(w.look(15), RowLook::Closed);
        EXPECT_EQ(w.text(15), QStringLiteral("0"));
        EXPECT_EQ(w.text(20), QStringLiteral("0"));
    }
}

TEST(Pph21Worksheet, SubtotalsAndFocusFormatting)
{
    Pph21Worksheet w(kMonthlyWindow);
    type(w, {{1, "3000000"}, {3, "500000"}, {8, "1000000"}, {12, "5000000"}});
    EXPECT_EQ(w.text(7), QStringLiteral("3,500,000"));
    EXPECT_EQ(w.text(9), QStringLiteral("4,500,000"));
    EXPECT_EQ(w.text(10), QStringLiteral("175,000"));
    EXPECT_EQ(w.text(11), QStringLiteral("50,000"));
    EXPECT_EQ(w.text(13), QStringLiteral("5,225,000"));
    EXPECT_EQ(w.text(14), QStringLiteral("0")); // row 12 above row 9: never negative
    EXPECT_EQ(w.text(1), QStringLiteral("3,000,000"));
    w.focusIn(1);
    EXPECT_EQ(w.text(1), QStringLiteral("3000000"));

    // A pasted text that is not a number is left as it is; the other rows still add up.
    type(w, {{4, "abc"}});
    EXPECT_EQ(w.text(4), QStringLiteral("abc"));
    EXPECT_EQ(w.text(7), QStringLiteral("3,500,000"));

    // In the final-period window the period sets the cap at the next subtotal.
    Pph21Worksheet f(kFinalWindow);
    type(f, {{1, "130000000"}});
    EXPECT_EQ(f.text(10), QStringLiteral("6,000,000"));
    f.setLastMonth(7);
    f.focusOut(1);
    EXPECT_EQ(f.text(10), QStringLiteral("3,500,000"));
}

TEST(Pph21Worksheet, ChecksRunInOrderStatusEmptyNumbers)
{
    Pph21Worksheet w(kMonthlyWindow);
    w.setFirstMonth(7);
    w.setText(3, QString());
    w.setText(1, QStringLiteral("1x"));
    Outcome o = w.hitung();
    ASSERT_TRUE(o.message);
    EXPECT_EQ(o.message->text, QStringLiteral("Status masuk harus diisi"));
    EXPECT_EQ(o.focus, FocusTarget::statusList());

    w.setStatus(1);
    o = w.hitung();
    EXPECT_EQ(o.message->text, QStringLiteral("Tunjangan Lainnya, Uang Lembur harus diisi"));
    EXPECT_EQ(o.focus, FocusTarget::box(2));
    EXPECT_EQ(w.text(1), QStringLiteral("1x"));

    w.setText(3, QStringLiteral("0"));
    o = w.hitung();
    EXPECT_EQ(o.message->text, QStringLiteral("Gaji harus angka"));
    EXPECT_EQ(o.message->title, QStringLiteral("Required"));
    EXPECT_EQ(o.message->icon, common::MessageIcon::Warning);
    EXPECT_EQ(o.focus, FocusTarget::box(0));
    EXPECT_EQ(w.text(1), QString());

    o = w.hitung();
    EXPECT_EQ(o.message->text, QStringLiteral("Gaji harus diisi"));

    w.setText(1, QStringLiteral("5,000,000"));
    w.setText(8, QStringLiteral("   "));
    EXPECT_EQ(w.hitung().message->text, QStringLiteral("Bonus,THR dan Ph tdk Teratur lain harus diisi"));
}

TEST(Pph21Worksheet, AFigureLongerThanTheRowsHoldIsSaidInRowOrder)
{
    const QString long16 = QStringLiteral("1234567890123456");
    struct Case
    {
        Pph21Window window;
        int row;
        const char* message;
    } cases[] = {
        {kMonthlyWindow, 1, "Gaji tidak boleh lebih dari 15 digit"},
        {kMonthlyWindow, 12, "Iuran Pensiun, Iuran THT/JHT tidak boleh lebih dari 15 digit"},
        {kFinalWindow, 23, "PPh Ps 21 Yang Telah disetor tidak boleh lebih dari 15 digit"},
    };
    for (const Case& c : cases) {
        Pph21Worksheet w(c.window);
        w.setText(c.row, long16);
        const Outcome o = w.hitung();
        ASSERT_TRUE(o.message) << c.message;
        EXPECT_EQ(o.message->text, QLatin1String(c.message));
        EXPECT_EQ(o.message->title, QStringLiteral("Invalid"));
        EXPECT_EQ(o.focus, FocusTarget::box(c.row - 1));
        EXPECT_EQ(w.text(c.row), long16); // kept as typed, never rounded
    }
    // The rows are checked from the first: a row above that is not a number is named first.
    Pph21Worksheet w(kMonthlyWindow);
    w.setText(1, QStringLiteral("1x"));
    w.setText(3, long16);
    EXPECT_EQ(w.hitung().message->text, QStringLiteral("Gaji harus angka"));
    w.setText(1, QStringLiteral("0"));
    EXPECT_EQ(w.hitung().message->text,
              QStringLiteral("Tunjangan Lainnya, Uang Lembur tidak boleh lebih dari 15 digit"));
}

TEST(Pph21Worksheet, GrossUpChoiceAndResetTouchOnlyWhatTheySay)
{
    Pph21Worksheet w(kFinalWindow);
    w.setLastMonth(9);
    w.setStatus(5);
    w.setNpwp(1);
    type(w, {{1, "120000000"}, {2, "5000000"}, {15, "1000"}});
    w.chooseGrossUp(true);
    EXPECT_EQ(w.text(2), QStringLiteral("0"));
    EXPECT_EQ(w.look(2), RowLook::Computed);
    w.chooseGrossUp(false);
    EXPECT_EQ(w.look(2), RowLook::Open);

    w.setText(23, QStringLiteral("900000000"));
    EXPECT_FALSE(w.hitung().message);
    EXPECT_TRUE(w.row24Red());
    EXPECT_EQ(w.reset(), FocusTarget::box(0));
    EXPECT_FALSE(w.row24Red());
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(w.text(row), QStringLiteral("0"));
    EXPECT_EQ(w.status(), 5);
    EXPECT_EQ(w.npwp(), 1);
    EXPECT_EQ(w.period().lastMonth, 9);
    EXPECT_EQ(w.look(15), RowLook::Open);
}

TEST(Pph21Worksheet, GovernmentBorneTaxFollowsTheGrossBands)
{
    // Status 2 with a large previous income, so that the month carries tax whatever its gross.
    struct Case
    {
        const char* gross;
        bool borne; // row 23 copies row 22
    } cases[] = {{"1000000", true}, {"1000001", false}, {"2000000", false}, {"2000001", false}};
    for (const Case& c : cases) {
        Pph21Worksheet w(kMonthlyWindow);
        w.setFirstMonth(7);
        w.setStatus(2);
        type(w, {{1, c.gross}, {15, "100000000"}});
        ASSERT_FALSE(w.hitung().message);
        EXPECT_NE(w.text(22), QStringLiteral("0"));
        EXPECT_EQ(w.text(23), c.borne ? w.text(22) : QStringLiteral("0")) << c.gross;
        EXPECT_EQ(w.text(24), c.borne ? QStringLiteral("0") : w.text(22)) << c.gross;
    }

    // An expatriate's row 23 is "0" whatever it showed before.
    Pph21Worksheet x(kMonthlyWindow);
    x.setFirstMonth(4);
    x.setStatus(3);
    type(x, {{1, "1000000"}});
    x.setText(23, QStringLiteral("77"));
    ASSERT_FALSE(x.hitung().message);
    EXPECT_EQ(x.text(23), QStringLiteral("0"));
}

TEST(Pph21Worksheet, MonthlyGrossUpRunsAllPassesWhenTheTaxHasCents)
{
    Pph21Worksheet w(kMonthlyWindow);
    w.chooseGrossUp(true);
    type(w, {{1, "10000000"}});
    ASSERT_FALSE(w.hitung().message);
    const std::vector<double> first = {558333.33, 642070.83, 654633.33, 656520.83,
                                       656808.33, 656845.83, 656858.33};
    ASSERT_EQ(w.grossUpPasses().size(), 100u);
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(w.grossUpPasses()[i], first[i]) << i;
    EXPECT_EQ(w.grossUpPasses().back(), 656858.33);
    EXPECT_EQ(w.text(2), QStringLiteral("656,858"));

    // A second run on the same inputs starts from no allowance and ends alike.
    const QString shown = w.text(24);
    ASSERT_FALSE(w.hitung().message);
    EXPECT_EQ(w.text(24), shown);
    EXPECT_EQ(w.grossUpPasses().size(), 100u);
}

TEST(Pph21Worksheet, MonthlyGrossUpStopsOnAWholeTax)
{
    // No tax: pass 1 gives "0", which row 2 already holds.
    Pph21Worksheet none(kMonthlyWindow);
    none.chooseGrossUp(true);
    type(none, {{1, "3000000"}});
    ASSERT_FALSE(none.hitung().message);
    EXPECT_EQ(none.grossUpPasses().size(), 1u);
    EXPECT_EQ(none.text(2), QStringLiteral("0"));

    // One month of income: the tax is whole in every pass, and the allowance reaches it.
    Pph21Worksheet w(kMonthlyWindow);
    w.setFirstMonth(12);
    w.setStatus(1);
    w.chooseGrossUp(true);
    type(w, {{1, "50000000"}});
    ASSERT_FALSE(w.hitung().message);
    EXPECT_LT(w.grossUpPasses().size(), 100u);
    EXPECT_GT(w.grossUpPasses().size(), 1u);
    EXPECT_EQ(w.text(2), w.text(24));
    EXPECT_EQ(w.text(2), w.text(22));
}

TEST(Pph21Worksheet, FinalGrossUpConvergesOrRefusesAnOverpayment)
{
    Pph21Worksheet w(kFinalWindow);
    w.chooseGrossUp(true);
    type(w, {{1, "120000000"}});
    ASSERT_FALSE(w.hitung().message);
    const std::vector<double> passes = {6700000, 7705000, 7855750, 7878250,
                                        7881700, 7882150, 7882300, 7882300};
    EXPECT_EQ(w.grossUpPasses(), passes);
    EXPECT_FALSE(w.row24Red());

    // Paid more than the tax without allowance: refused, back to "Non Gross Up".
    type(w, {{23, "7000000"}});
    const Outcome o = w.hitung();
    ASSERT_TRUE(o.message);
    EXPECT_EQ(o.message->text, QStringLiteral("PPh 21 Lebih Bayar, Metode Gross up tidak dapat digunakan"));
    EXPECT_EQ(o.message->title, QStringLiteral("PPh 21 Lebih Bayar"));
    EXPECT_EQ(o.message->icon, common::MessageIcon::Critical);
    EXPECT_FALSE(w.grossUp());
    EXPECT_EQ(w.text(2), QStringLiteral("0"));
    EXPECT_EQ(w.look(2), RowLook::Open);
    EXPECT_EQ(w.text(24), QStringLiteral("-300,000"));
    EXPECT_TRUE(w.row24Red());
    EXPECT_TRUE(w.grossUpPasses().empty());
}

TEST(Pph21Worksheet, FinalGrossUpTestsTheOverpaymentWithoutTheOldAllowance)
{
    // A first gross-up leaves 7,882,300 in row 2. With 7,000,000 paid the tax at that allowance
    // would cover it, but without any allowance it is 6,700,000: a real overpayment.
    Pph21Worksheet w(kFinalWindow);
    w.chooseGrossUp(true);
    type(w, {{1, "120000000"}});
    ASSERT_FALSE(w.hitung().message);
    ASSERT_EQ(w.text(2), QStringLiteral("7,882,300"));
    w.setText(23, QStringLiteral("7000000"));
    const Outcome o = w.hitung();
    ASSERT_TRUE(o.message);
    EXPECT_EQ(o.message->title, QStringLiteral("PPh 21 Lebih Bayar"));
    EXPECT_TRUE(w.row24Red());
}

TEST(Pph21Worksheet, FinalGrossUpWithAnnualisedCentsRunsAllPasses)
{
    Pph21Worksheet w(kFinalWindow);
    w.setLastMonth(7);
    w.setStatus(1);
    w.chooseGrossUp(true);
    type(w, {{1, "60000000"}});
    ASSERT_FALSE(w.hitung().message);
    EXPECT_EQ(w.grossUpPasses().size(), 100u);
    const double last = w.grossUpPasses().back();
    EXPECT_NE(last, std::floor(last));
    EXPECT_EQ(w.text(2), *DisplayText(last, NumberStyle::fixed()));
}

TEST(Pph21Worksheet, Row24IsRedExactlyWhenItShowsANegativeFigure)
{
    // Seven months annualised: row 21 is 2,483,395.83, so 2,483,396 paid leaves -0.17, shown "0".
    Pph21Worksheet w(kFinalWindow);
    w.setLastMonth(7);
    w.setStatus(1);
    type(w, {{1, "60000439"}, {23, "2483396"}});
    ASSERT_FALSE(w.hitung().message);
    ASSERT_EQ(w.text(21), QStringLiteral("2,483,396"));
    EXPECT_EQ(w.text(24), QStringLiteral("0"));
    EXPECT_FALSE(w.row24Red());

    // The gross-up is then no overpayment either.
    w.chooseGrossUp(true);
    type(w, {{23, "2483396"}});
    EXPECT_FALSE(w.hitung().message);
    EXPECT_FALSE(w.row24Red());

    // One rupiah more paid shows -1 in red.
    w.chooseGrossUp(false);
    type(w, {{23, "2483397"}});
    ASSERT_FALSE(w.hitung().message);
    EXPECT_EQ(w.text(24), QStringLiteral("-1"));
    EXPECT_TRUE(w.row24Red());
}

TEST(Pph21Worksheet, FiguresTooWideForTheBoxAreNeverCut)
{
    Pph21Worksheet w(kMonthlyWindow);
    for (int row = 1; row <= 6; ++row)
        type(w, {{row, "99999999999999"}});
    ASSERT_FALSE(w.hitung().message);
    EXPECT_EQ(w.text(7), QStringLiteral("599,999,999,999,994"));
    EXPECT_GT(w.text(16).size(), w.row(16).maxLength);
    EXPECT_EQ(w.text(16), QStringLiteral("7,199,999,993,999,930"));
}

} // namespace
