#pragma once
// The standard tax calculator (frmKalkulatorstd2009) without its widgets: the taxpayer kind, the
// facility option, the rule period and marital status, the four number boxes as the texts they
// show, and what each click and focus change does to them.
//
//   box | individual          | company                  | VAT
//   0   | "Ph Netto", input   | "Omzet", input*          | "DPP", input
//   1   | "PTKP", result      | "PKP", input             | "PPN", result
//   2   | "PKP", result       | "PPh", result            | hidden
//   3   | "PPh", result       | hidden                   | hidden
//   * read-only under the two options without the facility
#include "calculators/boxstore.h"
#include "calculators/outcome.h"
#include "calculators/taxrules.h"

#include <QString>

namespace calculators {

enum class TaxpayerKind
{
    Individual, // Option1 "PPh Orang Pribadi (Pasal 17)"
    Company,    // Option2 "PPh Badan (Pasal 17)"
    Vat,        // Option3 "Pajak Pertambahan Nilai"
};

enum class CompanyFacility
{
    Reduced2009, // opt2009: the Ps 31E reduction, rate 28 %
    Reduced2010, // opt2010dst: the reduction, rate 25 %
    None2009,    // optnone2009: 28 %, no reduction
    None2010,    // optnone2010: 25 %, no reduction
};

class StandardCalculator
{
public:
    static constexpr int kBoxes = 4;

    // Company constants beside the rule profile.
    static constexpr double kCompanyRate2009 = 0.28;
    static constexpr double kCompanyRate2010 = 0.25;
    static constexpr double kFacilityFactor = 0.5;
    static constexpr double kFacilityTurnoverLimit = 50000000000.0;
    static constexpr double kFacilityTurnoverShare = 4800000000.0;
    static constexpr double kVatRate = 0.1;

    // A freshly opened window: individual, opt2009, "Mulai Januari 2015", "TK/0", every box "0".
    explicit StandardCalculator(NumberStyle style = NumberStyle::fixed());

    TaxpayerKind kind() const { return m_kind; }
    CompanyFacility facility() const { return m_facility; }
    int ptkpRule() const { return m_ptkpRule; }
    int maritalStatus() const { return m_marital; }
    void setPtkpRule(int index) { m_ptkpRule = index; }
    void setMaritalStatus(int index) { m_marital = index; }

    const QString& text(int box) const { return m_boxes.text(box); }
    // What the user typed or pasted into a box.
    void setText(int box, const QString& text) { m_boxes.setText(box, text); }

    // What the window shows.
    bool boxVisible(int box) const;
    bool boxReadOnly(int box) const; // read-only boxes are light yellow and take the focus
    QString label(int box) const;
    bool ptkpGroupVisible() const { return m_kind == TaxpayerKind::Individual; }
    bool facilityGroupVisible() const { return m_kind == TaxpayerKind::Company; }

    // A kind button clicked: the boxes of the kind, the groups, the status and facility defaults,
    // then Reset. The focus goes to box 0.
    FocusTarget chooseKind(TaxpayerKind kind);
    // A facility button clicked: box 0 read-only under the options without the facility, then
    // Reset. The focus goes to box 0, or to box 1 when box 0 became read-only.
    FocusTarget chooseFacility(CompanyFacility facility);
    // Every box "0"; the focus goes to box 0 (also when it is read-only).
    FocusTarget reset();

    // Focus gained: the box's plain text; focus lost: its "#,##0" text. A text that is not a
    // number stays as it is.
    void focusIn(int box) { m_boxes.toPlain(box); }
    void focusOut(int box) { m_boxes.toDisplay(box); }

    // "Hitung": normalise, validate and compute the selected kind, format. A message ends the
    // click before the format step, with the focus on the box it names.
    Outcome hitung();

private:
    std::optional<Outcome> individual();
    std::optional<Outcome> company();
    std::optional<Outcome> vat();
    // The required-box checks shared by the three computations.
    std::optional<Outcome> requireNumber(int box, const QString& name);

    BoxStore m_boxes;
    RuleProfile m_rules = RuleProfile::forCalculator(CalculatorKind::Standard);
    TaxpayerKind m_kind = TaxpayerKind::Individual;
    CompanyFacility m_facility = CompanyFacility::Reduced2009;
    int m_ptkpRule = 2;
    int m_marital = 0;
    bool m_box0ReadOnly = false;
};

} // namespace calculators
