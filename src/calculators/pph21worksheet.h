#pragma once
// The two PPh 21 calculators (frmKalkulatorMasa2009, frmKalkulatorTahunan2009) without their
// widgets: the 24 worksheet rows as the texts their boxes show, the lists and what each choice
// sets, the subtotals, the checks behind "Hitung", the computations with and without gross-up,
// and Reset.
//
// Rows are numbered 1 to 24 as the worksheet prints them. Every step reads a row's text as a
// number and writes its result back as plain text, so what a box shows is what the next step
// reads; a statement whose row does not hold a number is skipped.
#include "calculators/boxstore.h"
#include "calculators/outcome.h"
#include "calculators/taxrules.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace calculators {

enum class Pph21Window
{
    Monthly,     // "Kalkulator PPh Pasal 21 Masa"
    FinalPeriod, // "Kalkulator PPh Pasal 21 Masa Pajak Terakhir"
};

// How a row's box looks and whether it takes typing.
enum class RowLook
{
    Open,     // typed into; window background colour
    Computed, // locked, pale yellow
    Closed,   // a previous-employer row while closed: locked, light blue
};

struct Pph21Row
{
    int number = 0;
    QString caption;   // the caption label's text, leading blank included
    QString subLabel;  // the second label under rows 23 and 24 of the final-period window
    QString tag;       // the name the messages quote; empty for computed rows
    int maxLength = 0; // limits typing only
    bool input = false;
};

class Pph21Worksheet
{
public:
    static constexpr int kRows = 24;
    static constexpr int kMaxPasses = 100;

    // A freshly opened window: every row "0", "NPWP", "TK/0", January to December, no status
    // (list disabled), "Mulai Januari 2015", "Non Gross Up".
    explicit Pph21Worksheet(Pph21Window window, NumberStyle style = NumberStyle::fixed());

    Pph21Window window() const { return m_window; }
    QString caption() const;
    static Pph21Row row(Pph21Window window, int number);
    Pph21Row row(int number) const { return row(m_window, number); }
    // The status list's label and items.
    QString statusLabel() const;
    QStringList statusItems() const;
    // The hint panel's markup (image 12 is the program's light-bulb picture).
    QString hintMarkup() const;

    // --- the rows --------------------------------------------------------------------------------
    const QString& text(int row) const { return m_rows.text(row - 1); }
    // What the user typed or pasted into a row's box.
    void setText(int row, const QString& text) { m_rows.setText(row - 1, text); }
    bool isLocked(int row) const { return look(row) != RowLook::Open; }
    RowLook look(int row) const;
    // The final-period window shows row 24 in red for an overpayment, that is while the figure
    // it shows is negative.
    bool row24Red() const { return m_row24Red; }

    // --- the lists -------------------------------------------------------------------------------
    int npwp() const { return m_npwp; }
    int maritalStatus() const { return m_marital; }
    int ptkpRule() const { return m_ptkpRule; }
    void setNpwp(int index) { m_npwp = index; }
    void setMaritalStatus(int index) { m_marital = index; }
    void setPtkpRule(int index) { m_ptkpRule = index; }

    const IncomePeriod& period() const { return m_period; }
    // A period list changed (months 1 to 12). A last month before the first gives the period
    // message and puts the period back to January to December.
    std::optional<common::Notice> setFirstMonth(int month);
    std::optional<common::Notice> setLastMonth(int month);
    // Whether the period asks for a status: monthly, a first month other than January; final
    // period, anything but January to December. The status list is enabled exactly then.
    bool periodNeedsStatus() const;
    bool statusEnabled() const { return m_statusEnabled; }
    // The status number: the chosen item's index + 1, 0 for none.
    int status() const { return m_status; }
    // The status list's choice (0 clears it). Opens rows 15 and 20 for the status of a previous
    // employer and closes them (to "0") for any other.
    void setStatus(int statusNumber);
    // The chosen status's text under the final-period list (Label16).
    QString statusNote() const;

    bool grossUp() const { return m_grossUp; }
    // "Gross Up" or "Non Gross Up" clicked: row 2 becomes "0", locked under the gross-up.
    void chooseGrossUp(bool grossUp);

    // --- handlers --------------------------------------------------------------------------------
    // Focus gained: the row's plain text. Focus lost: the subtotals, every row formatted.
    void focusIn(int row) { m_rows.toPlain(row - 1); }
    void focusOut(int /*row*/) { hitungSubtotal(); }
    // "Hitung": the checks (status, empty rows, numbers), then the computation.
    Outcome hitung();
    // "Reset": every row "0", row 24 black; lists, choices and locks stay. Focus to row 1.
    FocusTarget reset();

    // Rows 7, 9, 10, 11, 13 and 14 from the inputs; every row shown "#,##0".
    void hitungSubtotal();

    // The tax each gross-up pass produced (monthly: row 24; final period: the net annual tax),
    // for checking the iteration.
    const std::vector<double>& grossUpPasses() const { return m_passes; }

private:
    double num(int row) const { return m_rows.num(row - 1); }
    void set(int row, double value) { m_rows.set(row - 1, value); }
    void copy(int to, int from) { m_rows.setText(to - 1, m_rows.text(from - 1)); }
    void plainAll();
    void displayAll();
    bool previousEmployerStatus() const;
    std::optional<common::Notice> applyPeriodChange();

    // One pass of the computation without gross-up, through the writing of row 24.
    void monthlyPass();
    // Rows 16 to 19 once row 16 holds the yearly net, alike in both passes: the net not below
    // zero, the PTKP, the taxable income (not below zero, down to whole thousands), its tax.
    void taxOnYearlyNet();
    void hitungPPhDTP();
    void finalPeriodPass();
    void finalPeriodClosing();
    Outcome grossUpMonthly();
    Outcome grossUpFinalPeriod();

    Pph21Window m_window;
    RuleProfile m_rules;
    BoxStore m_rows;
    int m_npwp = 0;
    int m_marital = 0;
    int m_ptkpRule = 2;
    IncomePeriod m_period;
    int m_status = 0;
    bool m_statusEnabled = false;
    bool m_grossUp = false;
    bool m_previousOpen = false; // rows 15 and 20 open
    bool m_row24Red = false;
    double m_netAnnualTax = 0; // final period: row 21 less row 22, at least 0
    std::vector<double> m_passes;
};

} // namespace calculators
