// The income-tax rules: PTKP table, Pasal 17 with and without the Non NPWP surcharge, the
// occupational cost on regular and irregular income with each window's cap.
#include "calculators/taxrules.h"

#include <gtest/gtest.h>

using namespace calculators;

namespace {

// One rule profile for each calculator kind, shared by all the tests below.
const RuleProfile kStandard = RuleProfile::forCalculator(CalculatorKind::Standard);
const RuleProfile kMonthly = RuleProfile::forCalculator(CalculatorKind::Monthly);
const RuleProfile kFinal = RuleProfile::forCalculator(CalculatorKind::FinalPeriod);

TEST(TaxRules, PtkpFollowsBaseAndStepOfEachRulePeriod)
{
    // Each PTKP rule period (0, 1, 2) has a base amount plus a step for each counted person.
    const double base[3] = {15840000, 24300000, 36000000};
    const double step[3] = {1320000, 2025000, 3000000};
    for (int rule = 0; rule < 3; ++rule) {
        for (int marital = 0; marital < 12; ++marital) {
            // The marital codes 0–11 form three groups of four. The dependants are marital % 4,
            // and codes 4–7 count one extra step. For example, (0, 7) gives 15,840,000 + (3 + 1) ×
            // 1,320,000 = 21,120,000.
            const int n = marital % 4;
            const bool married = marital >= 4 && marital <= 7;
            EXPECT_EQ(NilaiPTKP(rule, marital), base[rule] + (n + (married ? 1 : 0)) * step[rule])
                << rule << "/" << marital;
        }
    }
    EXPECT_EQ(NilaiPTKP(0, 7), 21120000);
    EXPECT_EQ(NilaiPTKP(1, 10), 28350000);
    EXPECT_EQ(NilaiPTKP(2, 0), 36000000);
    EXPECT_EQ(NilaiPTKP(2, 7), 48000000);
    // A rule or marital code outside the table gives zero.
    EXPECT_FALSE(NilaiPTKP(3, 0));
    EXPECT_FALSE(NilaiPTKP(-1, 0));
    EXPECT_FALSE(NilaiPTKP(2, 12));
}

TEST(TaxRules, Pasal17BracketsAndSurcharge)
{
    // Pasal 17 is 5 % up to 50 M, 15 % up to 250 M, 25 % up to 500 M, and 30 % above that. For
    // example, 78 M gives 2.5 M + 28 M × 15 % = 6.7 M. Without an NPWP the tax is 120 % of that
    // figure, so 6.7 M becomes 8.04 M.
    struct Case
    {
        double pkp;
        double npwp;
        double nonNpwp;
    } cases[] = {
        {0, 0, 0},
        {1000, 50, 60},
        {50000000, 2500000, 3000000},
        {50001000, 2500150, 3000180},
        {78000000, 6700000, 8040000},
        {250000000, 32500000, 39000000},
        {500000000, 95000000, 114000000},
        {600000000, 125000000, 150000000},
        {1000000000, 245000000, 294000000},
    };
    for (const Case& c : cases) {
        for (const RuleProfile* p : {&kMonthly, &kFinal}) {
            EXPECT_DOUBLE_EQ(TarifPasal17(*p, c.pkp, 0), c.npwp) << c.pkp;
            EXPECT_DOUBLE_EQ(TarifPasal17(*p, c.pkp, 1), c.nonNpwp) << c.pkp;
            // An NPWP value other than 0 or 1 gives no tax in the monthly and final windows.
            EXPECT_EQ(TarifPasal17(*p, c.pkp, 2), 0);
        }
        // The standard calculator has no NPWP choice: always the NPWP figures.
        for (int npwp : {0, 1, 7})
            EXPECT_DOUBLE_EQ(TarifPasal17(kStandard, c.pkp, npwp), c.npwp) << c.pkp;
    }
}

TEST(TaxRules, OccupationalCostCapsPerWindowAndPeriod)
{
    // An IncomePeriod holds the first and last month of the period, both included.
    const IncomePeriod year{1, 12};
    const IncomePeriod sevenMonths{1, 7};
    // The cost is 5 % of the income. In the monthly window it is capped at 500,000 whatever the
    // period, so 12 M over seven months still gives 500,000.
    EXPECT_EQ(BiayaJabatan(kMonthly, 9000000, year), 450000);
    EXPECT_EQ(BiayaJabatan(kMonthly, 10000000, year), 500000);
    EXPECT_EQ(BiayaJabatan(kMonthly, 12000000, sevenMonths), 500000);
    EXPECT_EQ(BiayaJabatan(kFinal, 100000000, year), 5000000);
    // In the final window the cap is 500,000 per month of the period. A full year caps 6.5 M at 6
    // M, and seven months cap at 3.5 M, including June to December.
    EXPECT_EQ(BiayaJabatan(kFinal, 130000000, year), 6000000);
    EXPECT_EQ(BiayaJabatan(kFinal, 130000000, sevenMonths), 3500000);
    EXPECT_EQ(BiayaJabatan(kFinal, 130000000, IncomePeriod{6, 12}), 3500000);
    // Twelve months that are not January to December would still be capped per month.
    EXPECT_EQ(BiayaJabatanCap(kFinal, IncomePeriod{1, 12}), 6000000);

    // Irregular income gets 5 % of its amount, but only up to the room the regular cost left under
    // the cap. Here 4 M would give 200,000, but only 500,000 − 450,000 = 50,000 is left.
    EXPECT_EQ(BiayaJabatanTidakTeratur(kMonthly, 4000000, 450000, year), 50000);
    EXPECT_EQ(BiayaJabatanTidakTeratur(kMonthly, 4000000, 500000, year), 0);
    EXPECT_EQ(BiayaJabatanTidakTeratur(kMonthly, 1000000, 100000, year), 50000);
    EXPECT_EQ(BiayaJabatanTidakTeratur(kMonthly, 0, 0, year), 0);
    // Final window, seven months: 5 % of 60 M is 3 M, within the 3.5 M cap. With 1 M already used,
    // only 2.5 M is left.
    EXPECT_EQ(BiayaJabatanTidakTeratur(kFinal, 60000000, 0, sevenMonths), 3000000);
    EXPECT_EQ(BiayaJabatanTidakTeratur(kFinal, 60000000, 1000000, sevenMonths), 2500000);
}

} // namespace
