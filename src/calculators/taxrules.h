#pragma once
// The income-tax rules the three calculators apply: the annual non-taxable allowance (PTKP), the
// Pasal 17 schedule with its surcharge for an employee without a tax number, the occupational
// cost (biaya jabatan) on regular and on irregular income. Each calculator window works with its
// own profile of constants; the rules hold no state of their own and round nothing.
#include <QStringList>
#include <optional>

namespace calculators {

enum class CalculatorKind
{
    Standard,    // frmKalkulatorstd2009: no surcharge, no occupational cost
    Monthly,     // frmKalkulatorMasa2009: cap per month, government-borne tax
    FinalPeriod, // frmKalkulatorTahunan2009: cap per period
};

// The rule constants of one calculator window.
struct RuleProfile
{
    CalculatorKind kind = CalculatorKind::Standard;
    double tarifBiayaJabatan = 0.05;
    double maxBiayaJabatanSebulan = 500000;
    double maxBiayaJabatanSetahun = 6000000;
    double dtpLowLimit = 1000000;
    double dtpHighLimit = 2000000;
    double bracketLimit1 = 50000000;
    double bracketLimit2 = 250000000;
    double bracketLimit3 = 500000000;
    double bracketRate1 = 0.05;
    double bracketRate2 = 0.15;
    double bracketRate3 = 0.25;
    double bracketRate4 = 0.30;
    double nonNpwpFactor = 1.2;

    static RuleProfile forCalculator(CalculatorKind kind);
};

// The income period of the PPh 21 windows: first and last month, 1 = January to 12 = December.
struct IncomePeriod
{
    int firstMonth = 1;
    int lastMonth = 12;
    int months() const { return lastMonth - firstMonth + 1; }
};

// List items as the windows show them, in index order.
QStringList MaritalStatusItems(); // "TK/0" ... "HB/3"
QStringList PtkpRuleItems();      // the three rule periods
QStringList NpwpItems();          // "NPWP", "Non NPWP"
QStringList MonthItems();         // "Januari" ... "Desember"

// The annual PTKP for a rule index (0 to 2) and a marital-status index (0 to 11); nothing for
// an index outside those ranges. Never prorated.
std::optional<double> NilaiPTKP(int ruleIndex, int maritalIndex);

// The Pasal 17 tax on a PKP. In the PPh 21 profiles `npwpIndex` 1 ("Non NPWP") multiplies every
// bracket by the surcharge factor and an index other than 0 or 1 gives 0; the standard profile
// ignores it. A PKP exactly on a limit is taxed wholly in the lower brackets.
double TarifPasal17(const RuleProfile& profile, double pkp, int npwpIndex);

// The cap of the occupational cost: per month in the monthly window; in the final-period window
// the yearly cap for January to December, otherwise months x (yearly cap / 12).
double BiayaJabatanCap(const RuleProfile& profile, const IncomePeriod& period);
// 5 % of the amount, at most the cap.
double BiayaJabatan(const RuleProfile& profile, double amount, const IncomePeriod& period);
// The occupational cost on irregular income, after `regular` was granted on the regular income:
// together the two never exceed the cap, the regular income taking its share first.
double BiayaJabatanTidakTeratur(const RuleProfile& profile, double irregular, double regular,
                                const IncomePeriod& period);

} // namespace calculators
