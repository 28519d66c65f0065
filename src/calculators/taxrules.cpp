/*
 * Supplies the list items the calculator windows show and the pure rule functions. PTKP is looked
 * up from a fixed table, the Pasal 17 tax is summed bracket by bracket from the profile's limits
 * and rates, and the occupational cost is capped by window and period. The deduction on irregular
 * income uses the same cap as the regular one, so that together they stay within it.
 */
#include "calculators/taxrules.h"

namespace calculators {

namespace {

// Annual PTKP by rule period (columns) and marital status (rows), as the regulations list them.
constexpr double kPtkp[12][3] = {
    {15840000, 24300000, 36000000}, // TK/0
    {17160000, 26325000, 39000000}, // TK/1
    {18480000, 28350000, 42000000}, // TK/2
    {19800000, 30375000, 45000000}, // TK/3
    {17160000, 26325000, 39000000}, // K/0
    {18480000, 28350000, 42000000}, // K/1
    {19800000, 30375000, 45000000}, // K/2
    {21120000, 32400000, 48000000}, // K/3
    {15840000, 24300000, 36000000}, // HB/0
    {17160000, 26325000, 39000000}, // HB/1
    {18480000, 28350000, 42000000}, // HB/2
    {19800000, 30375000, 45000000}, // HB/3
};

} // namespace

RuleProfile RuleProfile::forCalculator(CalculatorKind kind)
{
    // Only the kind is set; every rate and limit keeps the struct's default.
    RuleProfile p;
    p.kind = kind;
    return p;
}

QStringList MaritalStatusItems()
{
    return {QStringLiteral("TK/0"), QStringLiteral("TK/1"), QStringLiteral("TK/2"), QStringLiteral("TK/3"),
            QStringLiteral("K/0"),  QStringLiteral("K/1"),  QStringLiteral("K/2"),  QStringLiteral("K/3"),
            QStringLiteral("HB/0"), QStringLiteral("HB/1"), QStringLiteral("HB/2"), QStringLiteral("HB/3")};
}

QStringList PtkpRuleItems()
{
    return {QStringLiteral("Januari 2011-Desember 2012"), QStringLiteral("Januari 2013-Desember 2014"),
            QStringLiteral("Mulai Januari 2015")};
}

QStringList NpwpItems()
{
    return {QStringLiteral("NPWP"), QStringLiteral("Non NPWP")};
}

QStringList MonthItems()
{
    return {QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maret"),
            QStringLiteral("April"),   QStringLiteral("Mei"),      QStringLiteral("Juni"),
            QStringLiteral("Juli"),    QStringLiteral("Agustus"),  QStringLiteral("September"),
            QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Desember")};
}

std::optional<double> NilaiPTKP(int ruleIndex, int maritalIndex)
{
    // The indices are list positions: 0 to 2 for the rule periods and 0 to 11 for the statuses.
    if (ruleIndex < 0 || ruleIndex > 2 || maritalIndex < 0 || maritalIndex > 11)
        return std::nullopt;
    return kPtkp[maritalIndex][ruleIndex];
}

double TarifPasal17(const RuleProfile& p, double pkp, int npwpIndex)
{
    double f = 1;
    if (p.kind != CalculatorKind::Standard) {
        if (npwpIndex == 1)
            f = p.nonNpwpFactor;
        else if (npwpIndex != 0)
            return 0;
    }
    // The brackets are summed from the lowest upward, each product formed left to right.
    if (pkp <= p.bracketLimit1)
        return pkp * p.bracketRate1 * f;
    if (pkp <= p.bracketLimit2)
        return (pkp - p.bracketLimit1) * p.bracketRate2 * f + p.bracketLimit1 * p.bracketRate1 * f;
    // Example: a PKP of 300,000,000 gives 2,500,000 + 30,000,000 + 12,500,000 = 45,000,000, and
    // under "Non NPWP" each part is multiplied by 1.2, giving 54,000,000.
    double a = p.bracketLimit1 * p.bracketRate1 * f;
    a = (p.bracketLimit2 - p.bracketLimit1) * p.bracketRate2 * f + a;
    if (pkp <= p.bracketLimit3)
        return (pkp - p.bracketLimit2) * p.bracketRate3 * f + a;
    a = (p.bracketLimit3 - p.bracketLimit2) * p.bracketRate3 * f + a;
    return (pkp - p.bracketLimit3) * p.bracketRate4 * f + a;
}

double BiayaJabatanCap(const RuleProfile& p, const IncomePeriod& period)
{
    if (p.kind != CalculatorKind::FinalPeriod)
        return p.maxBiayaJabatanSebulan;
    // Example: March to June in the final-period window gives 4 × (6,000,000 / 12) = 2,000,000.
    if (period.firstMonth == 1 && period.lastMonth == 12)
        return p.maxBiayaJabatanSetahun;
    return period.months() * (p.maxBiayaJabatanSetahun / 12);
}

double BiayaJabatan(const RuleProfile& p, double amount, const IncomePeriod& period)
{
    const double cap = BiayaJabatanCap(p, period);
    const double deduction = p.tarifBiayaJabatan * amount;
    // Example in the monthly window: 5 % of 12,000,000 is 600,000, which is cut to the 500,000
    // cap.
    return deduction >= cap ? cap : deduction;
}

double BiayaJabatanTidakTeratur(const RuleProfile& p, double irregular, double regular,
                                const IncomePeriod& period)
{
    const double cap = BiayaJabatanCap(p, period);
    // Irregular income of zero gives nothing, before the regular amount is even looked at.
    if (irregular == 0)
        return 0;
    // Once the regular deduction has used the whole cap, nothing is left for the irregular income.
    if (regular >= cap)
        return 0;
    double deduction = p.tarifBiayaJabatan * irregular;
    // Example with the monthly cap: regular 400,000 and irregular 4,000,000 would give 200,000,
    // but only 100,000 is left under the cap.
    if (regular + deduction > cap)
        deduction = cap - regular;
    return deduction;
}

} // namespace calculators
