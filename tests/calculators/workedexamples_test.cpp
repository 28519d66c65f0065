// The calculators' worked examples, each run twice: through the widget-free model, doing what a
// user does in a freshly opened window, and through vestara-calc. Both must show the figures of
// the example; the tool's output is also checked to be exactly the model's.
#include "calculators/pph21worksheet.h"
#include "calculators/standardcalculator.h"
#include "testprograms.h"
#include "testsupport.h"

#include <QDir>
#include <QMap>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace calculators;

namespace {

using Figures = std::vector<std::pair<int, const char*>>;

// What the window ends with: the boxes by index (standard) or row (PPh 21), the red row 24, or
// the message that ended the click ("title|text").
struct Shown
{
    // Box index for the standard calculator, or row number for PPh 21, mapped to the text the box
    // shows.
    QMap<int, QString> boxes;
    // For the tool, this is set when any output line carries "red" as its third field. For the
    // model, it comes from row24Red.
    bool red = false;
    // Stays empty when the click ends without a message. Callers use that to tell a message from
    // figures.
    QString message;
};

// Output lines are tab-separated. A "message" line carries a title and a text, joined here as
// "title|text". Every other line is "index, figure" with an optional "red". A first field that is
// not a number becomes key 0 through toInt.
Shown runTool(const QStringList& args)
{
    const testsupport::ProgramRun run =
        testsupport::RunProgram(QDir(testsupport::binDir()).filePath(QStringLiteral("vestara-calc")), args);
    // A failed run is reported without stopping the test, so the comparison of figures that
    // follows still shows what differs.
    EXPECT_TRUE(run.ok()) << run.err.constData();
    Shown shown;
    // Skipping empty parts drops the element after the final newline, so it never lands in the map
    // as box 0.
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.value(0) == QLatin1String("message")) {
            shown.message = parts.value(1) + QLatin1Char('|') + parts.value(2);
            continue;
        }
        shown.boxes.insert(parts.value(0).toInt(), parts.value(1));
        if (parts.size() > 2 && parts[2] == QLatin1String("red"))
            shown.red = true;
    }
    return shown;
}

// Carriage returns and newlines become literal "\r" and "\n". The model's message then compares
// equal to the tool's single-line message field and to the table strings, as in
// company_turnover_above_limit.
QString escapedMessage(const common::Notice& m)
{
    QString text = m.text;
    text.replace(QStringLiteral("\r"), QStringLiteral("\\r")).replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return m.title + QLatin1Char('|') + text;
}

// --- PPh 21 -------------------------------------------------------------------------------------

struct Pph21Case
{
    // Used both as the readable test name and as the suffix gtest puts in the parameterised test's
    // name.
    const char* name;
    Pph21Window window;
    // The defaults describe an NPWP holder under PTKP rule 2, with marital code 0, over January to
    // December, and with status 0.
    int npwp = 0;
    int rule = 2;
    int marital = 0;
    int first = 1;
    int last = 12;
    // The entry chosen in the status list. Which entries are allowed depends on the months of the
    // period.
    int status = 0;
    bool grossUp = false;
    // Rows typed by the user, in order, as row number and raw text.
    Figures typed;
    // Only the rows listed here are checked against the example. The model and tool maps are still
    // compared in full.
    Figures expected;
    bool red = false;
    // When this is set it holds the expected "title|text", and no figures are checked for the
    // case.
    const char* message = nullptr;
};

constexpr auto M = Pph21Window::Monthly;
constexpr auto F = Pph21Window::FinalPeriod;

// The monthly_year example: 12 × (10,000,000 − 500,000) = 114,000,000 on row 16. Less the
// 36,000,000 PTKP, that leaves 78,000,000, taxed at 6,700,000, which is 558,333 a month. For
// final_pkp_floor, 114,999,999 − 36,000,000 is floored to thousands, giving 78,999,000.
const Pph21Case kPph21Cases[] = {
    // Monthly computation.
    {"monthly_year", M, 0, 2, 0, 1, 12, 0, false, {{1, "10000000"}},
     {{7, "10,000,000"}, {9, "10,000,000"}, {10, "500,000"}, {16, "114,000,000"}, {17, "36,000,000"},
      {18, "78,000,000"}, {19, "6,700,000"}, {21, "6,700,000"}, {22, "558,333"}, {23, "0"}, {24, "558,333"}}},
    {"monthly_non_npwp", M, 1, 2, 0, 1, 12, 0, false, {{1, "10000000"}},
     {{19, "8,040,000"}, {21, "8,040,000"}, {22, "670,000"}, {24, "670,000"}}},
    {"monthly_bonus", M, 0, 2, 0, 1, 12, 0, false, {{1, "10000000"}, {8, "20000000"}},
     {{9, "30,000,000"}, {10, "500,000"}, {11, "0"}, {16, "134,000,000"}, {18, "98,000,000"}, {19, "9,700,000"},
      {21, "9,700,000"}, {22, "3,558,333"}, {24, "3,558,333"}}},
    {"monthly_seven_months", M, 0, 2, 0, 1, 7, 0, false, {{1, "7000000"}},
     {{16, "46,550,000"}, {18, "10,550,000"}, {19, "527,500"}, {21, "527,500"}, {22, "75,357"}, {24, "75,357"}}},
    {"monthly_new_employee", M, 0, 2, 0, 4, 12, 1, false, {{1, "5000000"}},
     {{10, "250,000"}, {16, "42,750,000"}, {18, "6,750,000"}, {19, "337,500"}, {21, "337,500"}, {22, "37,500"},
      {24, "37,500"}}},
    {"monthly_new_employee_bonus", M, 0, 2, 0, 4, 12, 1, false, {{1, "9000000"}, {8, "3000000"}},
     {{10, "450,000"}, {11, "50,000"}, {16, "79,900,000"}, {19, "2,195,000"}, {21, "2,195,000"}, {22, "375,000"},
      {24, "375,000"}}},
    {"monthly_expatriate", M, 0, 2, 0, 4, 12, 3, false, {{1, "5000000"}},
     {{16, "57,000,000"}, {19, "1,050,000"}, {21, "1,050,000"}, {22, "87,500"}, {23, "0"}, {24, "87,500"}}},
    {"monthly_expatriate_bonus", M, 0, 2, 0, 4, 12, 3, false, {{1, "10000000"}, {8, "20000000"}},
     {{16, "134,000,000"}, {19, "9,700,000"}, {21, "9,700,000"}, {22, "3,558,333"}, {23, "0"}, {24, "3,558,333"}}},
    {"monthly_transfer", M, 0, 2, 5, 7, 12, 2, false, {{1, "8000000"}, {15, "40000000"}, {20, "1000000"}},
     {{16, "85,600,000"}, {17, "42,000,000"}, {18, "43,600,000"}, {19, "2,180,000"}, {21, "1,180,000"},
      {22, "196,667"}, {24, "196,667"}}},
    {"monthly_transfer_bonus", M, 0, 2, 0, 7, 12, 2, false,
     {{1, "10000000"}, {8, "20000000"}, {15, "30000000"}, {20, "2000000"}},
     {{16, "107,000,000"}, {18, "71,000,000"}, {19, "5,650,000"}, {21, "3,650,000"}, {22, "3,108,333"},
      {24, "3,108,333"}}},
    {"monthly_government_borne", M, 0, 2, 0, 7, 12, 2, false, {{1, "1000000"}, {15, "100000000"}},
     {{9, "1,000,000"}, {16, "105,700,000"}, {18, "69,700,000"}, {19, "5,455,000"}, {21, "5,455,000"},
      {22, "909,167"}, {23, "909,167"}, {24, "0"}}},
    {"monthly_government_borne_none", M, 0, 2, 0, 7, 12, 2, false, {{1, "1500000"}, {15, "100000000"}},
     {{22, "980,417"}, {23, "0"}, {24, "980,417"}}},
    {"monthly_prior_tax_above", M, 0, 2, 0, 7, 12, 2, false, {{1, "8000000"}, {20, "10000000"}},
     {{19, "480,000"}, {21, "0"}, {22, "0"}, {24, "0"}}},
    {"monthly_pension_above_gross", M, 0, 2, 0, 1, 12, 0, false, {{1, "1000000"}, {8, "50000000"}, {12, "2000000"}},
     {{11, "450,000"}, {16, "36,950,000"}, {19, "47,500"}, {21, "47,500"}, {22, "47,500"}, {24, "47,500"}}},
    // Final-period computation.
    {"final_year", F, 0, 2, 0, 1, 12, 0, false, {{1, "120000000"}, {23, "6000000"}},
     {{7, "120,000,000"}, {10, "6,000,000"}, {14, "114,000,000"}, {16, "114,000,000"}, {17, "36,000,000"},
      {18, "78,000,000"}, {19, "6,700,000"}, {21, "6,700,000"}, {24, "700,000"}}},
    {"final_year_overpaid", F, 0, 2, 0, 1, 12, 0, false, {{1, "120000000"}, {23, "7000000"}},
     {{21, "6,700,000"}, {24, "-300,000"}}, true},
    {"final_leaving_abroad", F, 0, 2, 0, 1, 6, 3, false, {{1, "60000000"}, {8, "10000000"}, {23, "4000000"}},
     {{10, "3,000,000"}, {11, "0"}, {14, "67,000,000"}, {16, "124,000,000"}, {18, "88,000,000"},
      {19, "8,200,000"}, {21, "4,850,000"}, {24, "850,000"}}},
    {"final_moved", F, 0, 2, 0, 1, 6, 1, false, {{1, "60000000"}, {8, "10000000"}, {23, "4000000"}},
     {{16, "124,000,000"}, {18, "88,000,000"}, {19, "8,200,000"}, {21, "4,850,000"}, {24, "850,000"}}},
    {"final_stopped", F, 0, 2, 0, 1, 6, 2, false, {{1, "60000000"}, {8, "10000000"}, {23, "4000000"}},
     {{16, "67,000,000"}, {18, "31,000,000"}, {19, "1,550,000"}, {21, "1,550,000"}, {24, "-2,450,000"}}, true},
    {"final_new_employee", F, 0, 2, 0, 1, 6, 4, false, {{1, "60000000"}, {8, "10000000"}, {23, "4000000"}},
     {{16, "67,000,000"}, {21, "1,550,000"}, {24, "-2,450,000"}}, true},
    {"final_seven_months", F, 0, 2, 0, 1, 7, 1, false, {{1, "60000000"}},
     {{10, "3,000,000"}, {16, "97,714,286"}, {18, "61,714,000"}, {19, "4,257,100"}, {21, "2,483,308"}}},
    // Row 11 as the rules give it for these inputs: 5 % of the bonus, within the seven months' cap.
    {"final_no_regular_income", F, 0, 2, 0, 1, 7, 3, false, {{8, "60000000"}},
     {{7, "0"}, {11, "3,000,000"}, {16, "57,000,000"}, {18, "21,000,000"}, {19, "1,050,000"}, {21, "1,050,000"}}},
    {"final_transfer", F, 0, 2, 5, 11, 12, 5, false, {{1, "41000000"}, {15, "30000000"}, {20, "1500000"}},
     {{14, "40,000,000"}, {16, "70,000,000"}, {17, "42,000,000"}, {18, "28,000,000"}, {19, "1,400,000"},
      {21, "0"}, {24, "0"}}},
    {"final_pkp_floor", F, 0, 2, 0, 1, 12, 0, false, {{1, "120999999"}},
     {{14, "114,999,999"}, {18, "78,999,000"}}},
    {"final_below_ptkp", F, 0, 2, 0, 1, 12, 0, false, {{1, "30000000"}}, {{18, "0"}, {19, "0"}, {24, "0"}}},
    {"final_borne_above_tax", F, 0, 2, 0, 1, 12, 0, false, {{1, "120000000"}, {22, "8000000"}, {23, "1000000"}},
     {{21, "6,700,000"}, {24, "-1,000,000"}}, true},
    {"final_pension_above_gross", F, 0, 2, 0, 1, 9, 1, false, {{1, "1000000"}, {12, "2000000"}},
     {{10, "50,000"}, {16, "0"}, {18, "0"}, {19, "0"}, {21, "0"}}},
    // Gross-up.
    {"monthly_gross_up", M, 0, 2, 0, 1, 12, 0, true, {{1, "10000000"}},
     {{2, "656,858"}, {7, "10,656,858"}, {9, "10,656,858"}, {10, "500,000"}, {16, "121,882,296"},
      {18, "85,882,000"}, {19, "7,882,300"}, {21, "7,882,300"}, {22, "656,858"}, {24, "656,858"}}},
    {"final_gross_up", F, 0, 2, 0, 1, 12, 0, true, {{1, "120000000"}},
     {{2, "7,882,300"}, {7, "127,882,300"}, {10, "6,000,000"}, {16, "121,882,300"}, {18, "85,882,000"},
      {19, "7,882,300"}, {21, "7,882,300"}, {24, "7,882,300"}}},
    {"final_gross_up_refused", F, 0, 2, 0, 1, 12, 0, true, {{1, "120000000"}, {23, "7000000"}}, {}, false,
     "PPh 21 Lebih Bayar|PPh 21 Lebih Bayar, Metode Gross up tidak dapat digunakan"},
    {"final_gross_up_borne", F, 0, 2, 0, 1, 12, 0, true, {{1, "120000000"}, {22, "10000000"}},
     {{2, "0"}, {24, "0"}}},
    {"final_gross_up_borne_paid", F, 0, 2, 0, 1, 12, 0, true, {{1, "120000000"}, {22, "10000000"}, {23, "1"}}, {},
     false, "PPh 21 Lebih Bayar|PPh 21 Lebih Bayar, Metode Gross up tidak dapat digunakan"},
    // Messages.
    {"monthly_status_missing", M, 0, 2, 0, 7, 12, 0, false, {{1, "10000000"}}, {}, false,
     "Required|Status masuk harus diisi"},
    {"final_status_missing", F, 0, 2, 0, 1, 11, 0, false, {{1, "10000000"}}, {}, false,
     "Required|Status penghasilan harus diisi"},
    {"empty_row", F, 0, 2, 0, 1, 12, 0, false, {{23, ""}}, {}, false,
     "Required|PPh Ps 21 Yang Telah disetor harus diisi"},
    {"period_reversed", M, 0, 2, 0, 5, 3, 0, false, {}, {}, false,
     "Info|Masa Perolehan Penghasilan Awal Tidak Boleh Lebih Besar dari Akhir"},
};

Shown runModel(const Pph21Case& c)
{
    // The model is driven in the order a user fills the window: taxpayer choices first, then the
    // period, then status, then the figures.
    Pph21Worksheet w(c.window);
    w.setNpwp(c.npwp);
    w.setMaritalStatus(c.marital);
    w.setPtkpRule(c.rule);
    Shown shown;
    // A month that makes the period invalid, such as first 5 with last 3, returns a notice
    // straight away. That notice ends the example.
    if (auto m = w.setFirstMonth(c.first)) {
        shown.message = escapedMessage(*m);
        return shown;
    }
    if (auto m = w.setLastMonth(c.last)) {
        shown.message = escapedMessage(*m);
        return shown;
    }
    w.setStatus(c.status);
    // Fails if the status list did not accept the entry for this period, instead of computing with
    // another status.
    EXPECT_EQ(w.status(), c.status);
    if (c.grossUp)
        w.chooseGrossUp(true);
    for (const auto& [row, text] : c.typed) {
        // Typed rows must be editable. Each is focused, filled and left, so the focus formatting
        // runs exactly as it does in the window.
        EXPECT_FALSE(w.isLocked(row)) << row;
        w.focusIn(row);
        w.setText(row, QString::fromLatin1(text));
        w.focusOut(row);
    }
    const Outcome outcome = w.hitung();
    if (outcome.message) {
        shown.message = escapedMessage(*outcome.message);
        return shown;
    }
    // Every row is recorded, not only the expected ones, so the comparison with the tool covers
    // the whole worksheet.
    for (int row = 1; row <= Pph21Worksheet::kRows; ++row)
        shown.boxes.insert(row, w.text(row));
    shown.red = w.row24Red();
    return shown;
}

QStringList toolArgs(const Pph21Case& c)
{
    // The case maps one-to-one onto the tool's flags. The window becomes "monthly" or "final", and
    // every choice is passed explicitly.
    QStringList args{QStringLiteral("pph21"),
                     QStringLiteral("--window"),
                     c.window == M ? QStringLiteral("monthly") : QStringLiteral("final"),
                     QStringLiteral("--npwp=%1").arg(c.npwp),
                     QStringLiteral("--ptkp-rule=%1").arg(c.rule),
                     QStringLiteral("--marital=%1").arg(c.marital),
                     QStringLiteral("--first=%1").arg(c.first),
                     QStringLiteral("--last=%1").arg(c.last),
                     QStringLiteral("--status=%1").arg(c.status)};
    if (c.grossUp)
        args << QStringLiteral("--gross-up");
    for (const auto& [row, text] : c.typed)
        args << QStringLiteral("--row") << QStringLiteral("%1=%2").arg(row).arg(QLatin1String(text));
    return args;
}

class Pph21Examples : public ::testing::TestWithParam<Pph21Case>
{
};

void expectShown(const Shown& shown, const Pph21Case& c, const char* via)
{
    // An expected message replaces the figures. Only the message is compared, and the function
    // returns.
    if (c.message) {
        EXPECT_EQ(shown.message, QString::fromLatin1(c.message)) << via;
        return;
    }
    // Any unexpected message fails here, with its text, before the rows are checked.
    EXPECT_TRUE(shown.message.isEmpty()) << via << ": " << qPrintable(shown.message);
    for (const auto& [row, text] : c.expected)
        EXPECT_EQ(shown.boxes.value(row), QString::fromLatin1(text)) << via << ", row " << row;
    EXPECT_EQ(shown.red, c.red) << via;
}

TEST_P(Pph21Examples, ModelAndToolShowTheExample)
{
    const Pph21Case& c = GetParam();
    const Shown model = runModel(c);
    expectShown(model, c, "model");
    const Shown tool = runTool(toolArgs(c));
    expectShown(tool, c, "vestara-calc");
    // Beyond matching the example, the tool's full row map and message must be identical to the
    // model's.
    EXPECT_EQ(tool.boxes, model.boxes);
    EXPECT_EQ(tool.message, model.message);
}

// Each example becomes its own test, named after the case. The names therefore have to stay unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Calculators, Pph21Examples, ::testing::ValuesIn(kPph21Cases),
                         [](const auto& p) { return std::string(p.param.name); });

// --- standard calculator ----------------------------------------------------------------------------

struct StandardCase
{
    const char* name;
    TaxpayerKind kind;
    CompanyFacility option = CompanyFacility::Reduced2009;
    int rule = 2;
    int marital = 0;
    // Box 0 is always passed to the tool, even when it is read-only. Without a figure it is "0".
    const char* box0 = "0";
    // Null means box 1 is not typed and no --box1 flag is given. This is used for individual and
    // VAT, whose box 1 is computed.
    const char* box1 = nullptr;
    Figures expected;
    const char* message = nullptr;
};

constexpr auto I = TaxpayerKind::Individual;
constexpr auto C = TaxpayerKind::Company;
constexpr auto V = TaxpayerKind::Vat;

// individual: 100,000,000 − 36,000,000 PTKP = 64,000,000, taxed at 2,500,000 + 14,000,000 × 15 % =
// 4,600,000. individual_floor: 999,999 is floored to 999,000, and 5 % of that is 49,950.
// company_2010_rounded_pkp shows the PKP 1,234,567 cut to 1,234,000.
const StandardCase kStandardCases[] = {
    {"individual", I, CompanyFacility::Reduced2009, 2, 0, "100000000", nullptr,
     {{0, "100,000,000"}, {1, "36,000,000"}, {2, "64,000,000"}, {3, "4,600,000"}}},
    {"individual_floor", I, CompanyFacility::Reduced2009, 2, 0, "36999999", nullptr, {{2, "999,000"}, {3, "49,950"}}},
    {"individual_below_ptkp", I, CompanyFacility::Reduced2009, 2, 0, "30000000", nullptr, {{2, "0"}, {3, "0"}}},
    {"individual_on_limit", I, CompanyFacility::Reduced2009, 2, 0, "86000000", nullptr,
     {{2, "50,000,000"}, {3, "2,500,000"}}},
    {"individual_above_limit", I, CompanyFacility::Reduced2009, 2, 0, "86001000", nullptr, {{3, "2,500,150"}}},
    {"individual_third_limit", I, CompanyFacility::Reduced2009, 2, 0, "536000000", nullptr, {{3, "95,000,000"}}},
    {"individual_top_bracket", I, CompanyFacility::Reduced2009, 2, 0, "1036000000", nullptr, {{3, "245,000,000"}}},
    {"individual_2011_k3", I, CompanyFacility::Reduced2009, 0, 7, "100000000", nullptr,
     {{1, "21,120,000"}, {2, "78,880,000"}, {3, "6,832,000"}}},
    {"company_2009_share", C, CompanyFacility::Reduced2009, 2, 0, "4800000000", "500000000", {{2, "70,000,000"}}},
    {"company_2010_split", C, CompanyFacility::Reduced2010, 2, 0, "10000000000", "1000000000", {{2, "190,000,000"}}},
    {"company_2010_rounded_pkp", C, CompanyFacility::Reduced2010, 2, 0, "9000000000", "1234567",
     {{1, "1,234,000"}, {2, "226,233"}}},
    {"company_turnover_limit", C, CompanyFacility::Reduced2010, 2, 0, "50000000000", "1000000000",
     {{2, "238,000,000"}}},
    {"company_turnover_above_limit", C, CompanyFacility::Reduced2010, 2, 0, "50000000001", "1000000000", {},
     "Fasilitas Pengurangan Tarif Ps 31E UU PPh tidak dapat diterapkan|Omzet/Peredaran Bruto melebihi Rp 50 M, "
     "Fasilitas Pengurangan Tarif Ps 31E UU PPh tidak dapat diterapkan.\\r\\nGunakan Opsi -Tanpa Fasilitas "
     "Pengurangan Tarif-"},
    {"company_pkp_rounded_below_turnover", C, CompanyFacility::Reduced2009, 2, 0, "1000500", "1000900",
     {{1, "1,000,000"}, {2, "140,000"}}},
    {"company_pkp_above_turnover", C, CompanyFacility::Reduced2009, 2, 0, "1000000", "2000000", {},
     "Invalid|Nilai PKP tidak boleh lebih besar dari Nilai Omzet"},
    // Box 0 is read-only without the facility: what is "typed" there stays out.
    {"company_no_facility", C, CompanyFacility::None2010, 2, 0, "10000000000", "1000000000",
     {{0, "0"}, {1, "1,000,000,000"}, {2, "250,000,000"}}},
    {"company_no_facility_2009", C, CompanyFacility::None2009, 2, 0, "0", "1000000000", {{2, "280,000,000"}}},
    {"company_pkp_empty", C, CompanyFacility::Reduced2009, 2, 0, "5", "", {},
     "Required|Penghasilan Kena Pajak (PKP) harus diisi"},
    {"vat", V, CompanyFacility::Reduced2009, 2, 0, "1000000", nullptr, {{0, "1,000,000"}, {1, "100,000"}}},
    {"vat_half", V, CompanyFacility::Reduced2009, 2, 0, "15", nullptr, {{1, "2"}}},
    {"vat_empty", V, CompanyFacility::Reduced2009, 2, 0, "", nullptr, {}, "Required|DPP harus diisi"},
    {"individual_empty", I, CompanyFacility::Reduced2009, 2, 0, "", nullptr, {},
     "Required|Penghasilan Netto harus diisi"},
};

Shown runModel(const StandardCase& c)
{
    StandardCalculator s;
    s.chooseKind(c.kind);
    // The facility is only chosen when its group is visible, which happens for the company kind.
    if (s.facilityGroupVisible())
        s.chooseFacility(c.option);
    s.setPtkpRule(c.rule);
    s.setMaritalStatus(c.marital);
    const char* typed[2] = {c.box0, c.box1};
    for (int box : {0, 1}) {
        // Read-only boxes are skipped the way a user could not type in them. That is why
        // company_no_facility expects box 0 to stay "0", even though the tool receives the figure.
        if (!typed[box] || s.boxReadOnly(box))
            continue;
        s.focusIn(box);
        s.setText(box, QString::fromLatin1(typed[box]));
        s.focusOut(box);
    }
    Shown shown;
    const Outcome outcome = s.hitung();
    if (outcome.message) {
        shown.message = escapedMessage(*outcome.message);
        return shown;
    }
    // Only visible boxes are recorded: four for an individual, three for a company, two for VAT.
    for (int box = 0; box < StandardCalculator::kBoxes; ++box)
        if (s.boxVisible(box))
            shown.boxes.insert(box, s.text(box));
    return shown;
}

QStringList toolArgs(const StandardCase& c)
{
    // Indexed by the enums' integer values, so these arrays must follow the order of the
    // enumerators in TaxpayerKind and CompanyFacility.
    static const char* const kinds[] = {"individual", "company", "vat"};
    static const char* const options[] = {"2009", "2010", "none2009", "none2010"};
    QStringList args{QStringLiteral("standard"),
                     QStringLiteral("--kind=%1").arg(QLatin1String(kinds[int(c.kind)])),
                     QStringLiteral("--option=%1").arg(QLatin1String(options[int(c.option)])),
                     QStringLiteral("--ptkp-rule=%1").arg(c.rule),
                     QStringLiteral("--marital=%1").arg(c.marital),
                     QStringLiteral("--box0=%1").arg(QLatin1String(c.box0))};
    if (c.box1)
        args << QStringLiteral("--box1=%1").arg(QLatin1String(c.box1));
    return args;
}

class StandardExamples : public ::testing::TestWithParam<StandardCase>
{
};

TEST_P(StandardExamples, ModelAndToolShowTheExample)
{
    const StandardCase& c = GetParam();
    // The model and the tool are checked against the example in the same way, each labelled in the
    // failure output.
    for (const auto& [shown, via] : {std::pair{runModel(c), "model"}, std::pair{runTool(toolArgs(c)), "vestara-calc"}}) {
        if (c.message) {
            EXPECT_EQ(shown.message, QString::fromLatin1(c.message)) << via;
            continue;
        }
        EXPECT_TRUE(shown.message.isEmpty()) << via << ": " << qPrintable(shown.message);
        for (const auto& [box, text] : c.expected)
            EXPECT_EQ(shown.boxes.value(box), QString::fromLatin1(text)) << via << ", box " << box;
    }
    // The full box maps are compared, including boxes the example does not list. This runs the
    // tool and the model a second time.
    EXPECT_EQ(runTool(toolArgs(c)).boxes, runModel(c).boxes);
}

INSTANTIATE_TEST_SUITE_P(Calculators, StandardExamples, ::testing::ValuesIn(kStandardCases),
                         [](const auto& p) { return std::string(p.param.name); });

// --- the tool's own contract ------------------------------------------------------------------------

TEST(VestaraCalc, RefusesCallsAUserCouldNotMake)
{
    const QString tool = QDir(testsupport::binDir()).filePath(QStringLiteral("vestara-calc"));
    // A valid monthly call except for --status, which each refused entry adds or leaves out.
    const QStringList base{QStringLiteral("pph21"),      QStringLiteral("--window=monthly"), QStringLiteral("--npwp=0"),
                           QStringLiteral("--ptkp-rule=2"), QStringLiteral("--marital=0"),    QStringLiteral("--first=1"),
                           QStringLiteral("--last=12")};
    // Each call here must be refused. They include: no arguments, an unknown command, a status
    // outside what the list allows, a grouped figure in a row, row 25, a long figure in row 1, a
    // second --npwp flag, and the standard calculator's PTKP rule 3.
    const QList<QStringList> refused = {
        {},
        {QStringLiteral("loan")},
        base,                                                                        // no --status
        base + QStringList{QStringLiteral("--status=1")},                            // list disabled in January
        base + QStringList{QStringLiteral("--status=0"), QStringLiteral("--row"), QStringLiteral("1=1,000")},
        base + QStringList{QStringLiteral("--status=0"), QStringLiteral("--row"), QStringLiteral("25=1")},
        base + QStringList{QStringLiteral("--status=0"), QStringLiteral("--row"), QStringLiteral("1=123456789012345")},
        base + QStringList{QStringLiteral("--status=0"), QStringLiteral("--npwp=1")},
        {QStringLiteral("standard"), QStringLiteral("--kind=individual"), QStringLiteral("--option=2009"),
         QStringLiteral("--ptkp-rule=3"), QStringLiteral("--marital=0"), QStringLiteral("--box0=1")},
    };
    for (const QStringList& args : refused) {
        const testsupport::ProgramRun run = testsupport::RunProgram(tool, args);
        // Only a process that ended has an exit code worth checking.
        ASSERT_TRUE(run.ended);
        // Exit code 2 marks a refused call, and nothing may be written to stdout.
        EXPECT_EQ(run.exitCode, 2) << qPrintable(args.join(QLatin1Char(' ')));
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(VestaraCalc, FiguresUseCommaAndPointWhateverTheLocale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Forcing an Indonesian locale, whose own number grouping differs from the comma, shows that
    // the tool does not take its separators from the environment.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("id_ID.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("id_ID.UTF-8"));
    testsupport::ProgramSetup setup;
    setup.environment = env;
    const testsupport::ProgramRun run = testsupport::RunProgram(
        QDir(testsupport::binDir()).filePath(QStringLiteral("vestara-calc")),
        {QStringLiteral("standard"), QStringLiteral("--kind=individual"), QStringLiteral("--option=2009"),
         QStringLiteral("--ptkp-rule=2"), QStringLiteral("--marital=0"), QStringLiteral("--box0=100000000")},
        setup);
    ASSERT_TRUE(run.ended);
    // Exact stdout: one tab-separated "box, figure" line for each visible box, comma grouping, no
    // message line, and a trailing newline.
    EXPECT_EQ(QString::fromUtf8(run.out),
              QStringLiteral("0\t100,000,000\n1\t36,000,000\n2\t64,000,000\n3\t4,600,000\n"));
}

} // namespace
