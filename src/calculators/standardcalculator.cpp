/*
 * Keeps the standard calculator's choices and its four boxes as texts in a BoxStore, and derives
 * labels, visibility and read-only state from the taxpayer kind. Choosing a kind or a facility
 * resets every box to "0". hitung first turns every box plain, then runs the kind's
 * check-and-compute routine, which either returns a message with a focus or writes its results.
 * Only when no message stops it does it format every box again, so a stopped click leaves the
 * boxes plain.
 */
#include "calculators/standardcalculator.h"

namespace calculators {

StandardCalculator::StandardCalculator(NumberStyle style) : m_boxes(kBoxes, std::move(style)) {}

bool StandardCalculator::boxVisible(int box) const
{
    switch (m_kind) {
    case TaxpayerKind::Individual:
        return box >= 0 && box <= 3;
    case TaxpayerKind::Company:
        return box >= 0 && box <= 2;
    case TaxpayerKind::Vat:
        return box >= 0 && box <= 1;
    }
    return false;
}

bool StandardCalculator::boxReadOnly(int box) const
{
    if (box == 0)
        return m_box0ReadOnly;
    // Box 1 takes typing only for a company, where it is the PKP input; for the other kinds it is
    // a result or hidden.
    if (box == 1)
        return m_kind != TaxpayerKind::Company;
    return true;
}

QString StandardCalculator::label(int box) const
{
    // The rows follow TaxpayerKind's declared order, so int(m_kind) indexes them; an empty label
    // belongs to a hidden box.
    static const char* const kLabels[3][4] = {
        {"Ph Netto", "PTKP", "PKP", "PPh"},
        {"Omzet", "PKP", "PPh", ""},
        {"DPP", "PPN", "", ""},
    };
    if (box < 0 || box >= kBoxes)
        return {};
    return QString::fromLatin1(kLabels[int(m_kind)][box]);
}

FocusTarget StandardCalculator::chooseKind(TaxpayerKind kind)
{
    m_kind = kind;
    // Marital status goes back to TK/0 for every kind but VAT, and a company also gets the 2009
    // reduction option back.
    if (kind != TaxpayerKind::Vat)
        m_marital = 0;
    if (kind == TaxpayerKind::Company)
        m_facility = CompanyFacility::Reduced2009;
    // Box 0 becomes writable again, since only chooseFacility locks it.
    m_box0ReadOnly = false;
    return reset();
}

FocusTarget StandardCalculator::chooseFacility(CompanyFacility facility)
{
    m_facility = facility;
    m_box0ReadOnly = facility == CompanyFacility::None2009 || facility == CompanyFacility::None2010;
    reset();
    // Reset's own focus is dropped: with box 0 read-only, the focus moves to the PKP box.
    return FocusTarget::box(m_box0ReadOnly ? 1 : 0);
}

FocusTarget StandardCalculator::reset()
{
    m_boxes.fill(QStringLiteral("0"));
    return FocusTarget::box(0);
}

std::optional<Outcome> StandardCalculator::requireNumber(int box, const QString& name)
{
    // Blank or whitespace-only text gives the "harus diisi" message and is left as it is.
    if (text(box).trimmed().isEmpty())
        return Outcome{RequiredMessage(name + QStringLiteral(" harus diisi")), FocusTarget::box(box)};
    switch (ClassifyNumber(text(box), m_boxes.style())) {
    case NumberKind::Number:
        break;
    case NumberKind::TooManyDigits:
        // The figure stays as typed, for the user to shorten.
        return Outcome{TooManyDigitsMessage(name), FocusTarget::box(box)};
    case NumberKind::NotANumber:
        // A text that is not a number is cleared before its message, unlike a figure with too many
        // digits.
        setText(box, QString());
        return Outcome{RequiredMessage(name + QStringLiteral(" harus angka")), FocusTarget::box(box)};
    }
    return std::nullopt;
}

Outcome StandardCalculator::hitung()
{
    for (int i = 0; i < kBoxes; ++i)
        m_boxes.toPlain(i);
    std::optional<Outcome> stop;
    switch (m_kind) {
    case TaxpayerKind::Individual:
        stop = individual();
        break;
    case TaxpayerKind::Company:
        stop = company();
        break;
    case TaxpayerKind::Vat:
        stop = vat();
        break;
    }
    if (stop)
        return *stop;
    for (int i = 0; i < kBoxes; ++i)
        m_boxes.toDisplay(i);
    return {};
}

std::optional<Outcome> StandardCalculator::individual()
{
    if (auto stop = requireNumber(0, QStringLiteral("Penghasilan Netto")))
        return stop;
    BoxStore& b = m_boxes;
    // An index outside the PTKP table leaves box 1 unchanged, so the subtraction uses whatever box
    // 1 already holds.
    if (const std::optional<double> ptkp = NilaiPTKP(m_ptkpRule, m_marital))
        b.set(1, *ptkp);
    // Each step reads the text the step before wrote. Example: net 60,000,000 with TK/0 under
    // "Mulai Januari 2015" gives PTKP 36,000,000, PKP 24,000,000, and tax 5 % = 1,200,000 (the
    // standard profile ignores the NPWP index).
    BoxStore::guarded([&] { b.set(2, b.num(0) - b.num(1)); });
    BoxStore::guarded([&] {
        if (b.num(2) < 0)
            b.set(2, 0);
    });
    BoxStore::guarded([&] { b.set(2, FloorToThousands(b.num(2))); });
    BoxStore::guarded([&] { b.set(3, TarifPasal17(m_rules, b.num(2), 0)); });
    return std::nullopt;
}

std::optional<Outcome> StandardCalculator::company()
{
    if (auto stop = requireNumber(0, QStringLiteral("Omzet/Peredaran Bruto")))
        return stop;
    if (auto stop = requireNumber(1, QStringLiteral("Penghasilan Kena Pajak (PKP)")))
        return stop;
    BoxStore& b = m_boxes;
    // Only a turnover strictly above 50 billion stops here; exactly 50 billion passes.
    if (b.num(0) > kFacilityTurnoverLimit) {
        return Outcome{
            common::Notice{
                QStringLiteral("Omzet/Peredaran Bruto melebihi Rp 50 M, Fasilitas Pengurangan Tarif Ps 31E "
                               "UU PPh tidak dapat diterapkan.\r\n"
                               "Gunakan Opsi -Tanpa Fasilitas Pengurangan Tarif-"),
                QStringLiteral("Fasilitas Pengurangan Tarif Ps 31E UU PPh tidak dapat diterapkan"),
                common::MessageIcon::Information},
            FocusTarget::box(0)};
    }
    BoxStore::guarded([&] { b.set(1, FloorToThousands(b.num(1))); });
    const bool reduced =
        m_facility == CompanyFacility::Reduced2009 || m_facility == CompanyFacility::Reduced2010;
    // The 2009 options use 28 % and the 2010 options 25 %, with or without the reduction.
    const double rate = (m_facility == CompanyFacility::Reduced2009 || m_facility == CompanyFacility::None2009)
                            ? kCompanyRate2009
                            : kCompanyRate2010;
    if (!reduced) {
        BoxStore::guarded([&] { b.set(2, b.num(1) * rate); });
        return std::nullopt;
    }
    // The check that PKP does not exceed turnover applies only under the reduction options.
    if (b.num(1) > b.num(0))
        return Outcome{common::Notice{QStringLiteral("Nilai PKP tidak boleh lebih besar dari Nilai Omzet"),
                                       QStringLiteral("Invalid"), common::MessageIcon::Warning},
                       FocusTarget::box(1)};
    BoxStore::guarded([&] {
        const double pkp = b.num(1);
        const double turnover = b.num(0);
        // Up to 4.8 billion, the whole PKP is taxed at half the rate; above that, only the share
        // of the PKP equal to 4.8 billion divided by the turnover is. Example: turnover 9.6
        // billion, PKP 1 billion, rate 25 % gives 0.125 × 500 M + 0.25 × 500 M = 187,500,000.
        if (turnover <= kFacilityTurnoverShare) {
            b.set(2, pkp * (rate * kFacilityFactor));
        } else {
            const double share = pkp * (kFacilityTurnoverShare / turnover);
            const double rest = pkp - share;
            b.set(2, rate * kFacilityFactor * share + rest * rate);
        }
    });
    return std::nullopt;
}

std::optional<Outcome> StandardCalculator::vat()
{
    if (auto stop = requireNumber(0, QStringLiteral("DPP")))
        return stop;
    // Example: a DPP of 1,000,000 gives PPN 100,000.
    BoxStore::guarded([&] { m_boxes.set(1, m_boxes.num(0) * kVatRate); });
    return std::nullopt;
}

} // namespace calculators
