/*
 * Keeps a PPh 21 worksheet for one of two windows, monthly or final period, over a store of row
 * texts (m_rows) that is the only home of each figure. The window fixes rows 22 to 24, the status
 * list and the rules profile. The period, the status and the gross-up choice decide which rows are
 * open and which formulas run. hitung checks every row and then runs a pass: hitungSubtotal fills
 * rows 7 to 14, the window's pass fills rows 16 to 24 through taxOnYearlyNet, and gross-up repeats
 * the pass, feeding the tax back into row 2. Passes make every row plain text before arithmetic,
 * and hitung leaves them in display text.
 */
#include "calculators/pph21worksheet.h"

namespace calculators {

namespace {

// Lets each arithmetic step of the passes be handed to BoxStore::guarded as a lambda written in
// place, one call per step.
void guarded(auto&& statement)
{
    BoxStore::guarded(statement);
}

// The tag names the row in the Required and Invalid messages of hitung. maxLength is what may be
// typed into the row's box: 14 for every input row.
struct RowDef
{
    const char* caption;
    const char* tag; // nullptr: computed
    int maxLength;
};

// Rows 1 to 21, alike in both windows.
const RowDef kCommonRows[21] = {
    {" 01. Gaji", "Gaji", 14},
    {" 02. Tunjangan PPh", "Tunjangan PPh", 14},
    {" 03. Tunjangan Lainnya, Uang Lembur", "Tunjangan Lainnya, Uang Lembur", 14},
    {" 04. Honorarium dan Imbalan Lain", "Honorarium dan Imbalan Lain", 14},
    {" 05. Premi Asuransi", "Premi Asuransi", 14},
    {" 06. Natura dan Kenikmatan", "Natura dan Kenikmatan", 14},
    {" 07. Jumlah (1 s/d 6)", nullptr, 17},
    {" 08. Bonus,THR dan Ph tdk Teratur lain", "Bonus,THR dan Ph tdk Teratur lain", 14},
    {" 09. Jumlah Penghasilan Bruto (7+8)", nullptr, 17},
    {" 10. Biaya Jabatan (Angka 7)", nullptr, 14},
    {" 11. Biaya Jabatan (Angka 8)", nullptr, 14},
    {" 12. Iuran Pensiun, Iuran THT/JHT", "Iuran Pensiun, Iuran THT/JHT", 14},
    {" 13. Jumlah Pengurangan ", nullptr, 17},
    {" 14. Jumlah Penghasilan Netto (9-13)", nullptr, 17},
    {" 15. Penghasilan Netto Sebelumnya", "Penghasilan Netto Sebelumnya", 14},
    {" 16. Ph Netto Setahun/Disetahunkan", nullptr, 17},
    {" 17. PTKP", nullptr, 14},
    {" 18. PKP Setahun/Disetahunkan", nullptr, 17},
    {" 19. PPh Ps 21 atas PKP (Angka 18)", nullptr, 17},
    {" 20. PPh Ps 21 Dipotong Sebelumnya", "PPh Ps 21 Dipotong Sebelumnya", 14},
    {" 21. PPh Ps 21 Terutang                           Setahun/Disetahunkan", nullptr, 17},
};

// The last three rows differ by window. The monthly window computes all three, including the tax
// borne by the government. The final period takes that tax and the tax paid from January to
// November as input and computes only row 24.
const RowDef kMonthlyRows[3] = {
    {" 22. PPh Ps 21 Terutang Sebulan", nullptr, 17},
    {" 23. PPh Ps 21 Ditanggung Pemerintah", nullptr, 14},
    {" 24. PPh Ps 21 Harus Dipotong", nullptr, 17},
};

const RowDef kFinalRows[3] = {
    {" 22. PPh Ps 21 Ditanggung Pemerintah", "PPh Ditanggung Pemerintah", 14},
    {" 23. PPh Ps 21 Yang Telah Disetor", "PPh Ps 21 Yang Telah disetor", 14},
    {" 24. PPh Ps 21 Yang Harus Dipotong", nullptr, 17},
};

} // namespace

// The rules profile follows the window, and the row store gets kRows boxes in the given number
// style.
Pph21Worksheet::Pph21Worksheet(Pph21Window window, NumberStyle style)
    : m_window(window),
      m_rules(RuleProfile::forCalculator(window == Pph21Window::Monthly ? CalculatorKind::Monthly
                                                                        : CalculatorKind::FinalPeriod)),
      m_rows(kRows, std::move(style))
{
}

QString Pph21Worksheet::caption() const
{
    return m_window == Pph21Window::Monthly ? QStringLiteral("Kalkulator PPh Pasal 21 Masa")
                                            : QStringLiteral("Kalkulator PPh Pasal 21 Masa Pajak Terakhir");
}

Pph21Row Pph21Worksheet::row(Pph21Window window, int number)
{
    Pph21Row r;
    // A number outside 1 to kRows gives a default-constructed Pph21Row.
    if (number < 1 || number > kRows)
        return r;
    // Rows 1 to 21 come from the shared table, and rows 22 on from the window's table at number -
    // 22. A row is input exactly when it has a tag.
    const RowDef& def = number <= 21 ? kCommonRows[number - 1]
                        : window == Pph21Window::Monthly ? kMonthlyRows[number - 22]
                                                         : kFinalRows[number - 22];
    r.number = number;
    r.caption = QString::fromLatin1(def.caption);
    r.tag = def.tag ? QString::fromLatin1(def.tag) : QString();
    r.maxLength = def.maxLength;
    r.input = def.tag != nullptr;
    if (window == Pph21Window::FinalPeriod && number == 23)
        r.subLabel = QStringLiteral("(Masa Januari s/d November)");
    if (window == Pph21Window::FinalPeriod && number == 24)
        r.subLabel = QStringLiteral("/Lebih Dipotong");
    return r;
}

QString Pph21Worksheet::statusLabel() const
{
    return m_window == Pph21Window::Monthly ? QStringLiteral("Status Masuk") : QStringLiteral("Status");
}

// The monthly list has three statuses and the final-period list five. A status number is the
// item's 1-based position, and 0 means none.
QStringList Pph21Worksheet::statusItems() const
{
    if (m_window == Pph21Window::Monthly)
        return {QStringLiteral("Pegawai Baru"), QStringLiteral("Pegawai Pindahan"), QStringLiteral("Ekspatriate")};
    return {
        QStringLiteral("Dipindahkan ke Kantor Pusat atau Cabang lainnya dari Pemberi Kerja yang sama"),
        QStringLiteral("Berhenti namun tidak meninggalkan Indonesia atau berhenti karena pensiun atau pindah ke "
                       "Pemberi Kerja lainnya di Indonesia"),
        QStringLiteral("Berhenti dan meninggalkan Indonesia untuk selama-lamanya atau berhenti karena meninggal "
                       "dunia atau Expatriate yang baru berada di Indonesia dalam tahun takwim yang "
                       "bersangkutan"),
        QStringLiteral("Pegawai Baru (benar-benar baru mulai bekerja)"),
        QStringLiteral("Pindahan dari Kantor Pusat atau Cabang lainnya dari Pemberi Kerja yang sama atau pegawai "
                       "baru karena pindahan dari Pemberi Kerja lain atau baru Pensiun"),
    };
}

QString Pph21Worksheet::hintMarkup() const
{
    // Markup for the hint panel. Only the heading word and the note under it change with the
    // window.
    QString m = QStringLiteral("<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
                               "<StackPanel TextBlock.FontFamily='Tahoma'>"
                               "   <StackPanel Margin='1, 7, 1, 3' Orientation='Horizontal'>");
    if (m_window == Pph21Window::Monthly)
        m += QStringLiteral("   <Image Source='12'/><TextBlock Margin='7, 0, 0, 0' VerticalAlignment='Center' "
                            "FontWeight='Bold'>Petunjuk :</TextBlock>");
    else
        m += QStringLiteral("   <Image Source='12'/><TextBlock Margin='7, 0, 0, 0' VerticalAlignment='Center' "
                            "FontWeight='Bold'>Keterangan :</TextBlock>");
    m += QStringLiteral("   </StackPanel>"
                        "   <Border Height='1' Background='#9ebbdd' />"
                        "   <Border Height='1' Background='White' />"
                        "   <StackPanel Margin='10'>");
    if (m_window == Pph21Window::Monthly) {
        m += QStringLiteral(
            "   <TextBlock TextWrapping='Wrap'>Masa Penghasilan yang dimaksud di atas adalah masa penghasilan ybs "
            "diasumsikan bekerja dalam satu tahun. Misal :</TextBlock>"
            "   <TextBlock Margin='0, 9, 0, 0' TextWrapping='Wrap'>- <Run Foreground='Red' "
            "FontWeight='Bold'TextDecorations='Underline'>Untuk Pegawai Lama</Run> ; Masa Penghasilan adalah "
            "Januari s/d Desember</TextBlock>"
            "   <TextBlock Margin='0, 9, 0, 0' TextWrapping='Wrap'>- <Run Foreground='Red' "
            "FontWeight='Bold'TextDecorations='Underline'>Untuk Pegawai Baru</Run> ; Masa Penghasilan adalah "
            "Bulan ybs Mulai Bekerja s/d Desember</TextBlock>");
    } else {
        m += QStringLiteral("   <TextBlock TextWrapping='Wrap'>Yang dimaksud dengan Masa Pajak Terakhir adalah masa "
                            "Desember atau masa pajak tertentu dimana pegawai tetap berhenti bekerja.</TextBlock>");
    }
    m += QStringLiteral("   </StackPanel> "
                        "</StackPanel>"
                        "</Border>");
    return m;
}

RowLook Pph21Worksheet::look(int number) const
{
    // Row 2 (the tax allowance) is written by the program while gross-up is on. Rows 15 and 20,
    // the previous employer's figures, open only with the previous-employer status. Every other
    // row is open exactly when it is input.
    if (number == 2)
        return m_grossUp ? RowLook::Computed : RowLook::Open;
    if (number == 15 || number == 20)
        return m_previousOpen ? RowLook::Open : RowLook::Closed;
    return row(number).input ? RowLook::Open : RowLook::Computed;
}

// --- lists -----------------------------------------------------------------------------------------

bool Pph21Worksheet::periodNeedsStatus() const
{
    // A monthly period needs a status when it does not start in January. A final period needs one
    // whenever it is not the full year from January to December.
    if (m_window == Pph21Window::Monthly)
        return m_period.firstMonth != 1;
    return !(m_period.firstMonth == 1 && m_period.lastMonth == 12);
}

std::optional<common::Notice> Pph21Worksheet::setFirstMonth(int month)
{
    // A month outside 1 to 12 is ignored without a message and leaves the period as it was.
    if (month < 1 || month > 12)
        return std::nullopt;
    m_period.firstMonth = month;
    return applyPeriodChange();
}

std::optional<common::Notice> Pph21Worksheet::setLastMonth(int month)
{
    if (month < 1 || month > 12)
        return std::nullopt;
    m_period.lastMonth = month;
    return applyPeriodChange();
}

std::optional<common::Notice> Pph21Worksheet::applyPeriodChange()
{
    std::optional<common::Notice> message;
    if (m_period.months() < 1) {
        // A last month before the first puts the whole period back to January to December.
        m_period = IncomePeriod{};
        message = common::Notice{
            QStringLiteral("Masa Perolehan Penghasilan Awal Tidak Boleh Lebih Besar dari Akhir"),
            QStringLiteral("Info"), common::MessageIcon::Warning};
    }
    // Whether a status is needed is worked out again after every change. When it is no longer
    // needed, the chosen status is cleared, and through setStatus that closes rows 15 and 20 and
    // writes 0 into them.
    m_statusEnabled = periodNeedsStatus();
    if (!m_statusEnabled)
        setStatus(0);
    return message;
}

bool Pph21Worksheet::previousEmployerStatus() const
{
    // The previous-employer status is item 2 of the monthly list and item 5 of the final-period
    // list.
    return m_status == (m_window == Pph21Window::Monthly ? 2 : 5);
}

void Pph21Worksheet::setStatus(int statusNumber)
{
    // 0 up to the number of items is accepted. 0 passes even while the status list is off, so
    // applyPeriodChange can always clear the status.
    if (statusNumber < 0 || statusNumber > statusItems().size())
        return;
    if (statusNumber != 0 && !m_statusEnabled)
        return;
    m_status = statusNumber;
    m_previousOpen = previousEmployerStatus();
    // Closing rows 15 and 20 writes "0" into them, so a figure kept from an earlier status takes
    // no part in the passes.
    if (!m_previousOpen) {
        setText(15, QStringLiteral("0"));
        setText(20, QStringLiteral("0"));
    }
}

QString Pph21Worksheet::statusNote() const
{
    if (m_window != Pph21Window::FinalPeriod || m_status == 0)
        return {};
    // Only the final-period window has a note, and it is the chosen item's own text.
    return statusItems().value(m_status - 1);
}

void Pph21Worksheet::chooseGrossUp(bool grossUp)
{
    // Row 2 goes back to "0" on every switch, on or off, so no allowance from before carries over.
    m_grossUp = grossUp;
    setText(2, QStringLiteral("0"));
}

FocusTarget Pph21Worksheet::reset()
{
    // Every row, computed ones included, gets "0", because hitung refuses any empty row. Period,
    // status and the gross-up choice stay as they are.
    m_rows.fill(QStringLiteral("0"));
    m_row24Red = false;
    return FocusTarget::box(0);
}

// --- subtotals and checks -------------------------------------------------------------------------

void Pph21Worksheet::plainAll()
{
    for (int i = 0; i < kRows; ++i)
        m_rows.toPlain(i);
}

void Pph21Worksheet::displayAll()
{
    for (int i = 0; i < kRows; ++i)
        m_rows.toDisplay(i);
}

void Pph21Worksheet::hitungSubtotal()
{
    plainAll();
    // Rows 7 and 13 are running sums kept in their own texts: each step reads back what the
    // previous step wrote and adds one row. So they restart from "0" on every call.
    setText(7, QStringLiteral("0"));
    for (int r = 1; r <= 6; ++r)
        guarded([&] { set(7, num(r) + num(7)); });
    guarded([&] { set(9, num(8) + num(7)); });
    setText(13, QStringLiteral("0"));
    // Row 10 comes before row 11, which takes the row 10 just computed.
    guarded([&] { set(10, BiayaJabatan(m_rules, num(7), m_period)); });
    guarded([&] { set(11, BiayaJabatanTidakTeratur(m_rules, num(8), num(10), m_period)); });
    for (int r : {10, 11, 12})
        guarded([&] { set(13, num(r) + num(13)); });
    guarded([&] { set(14, num(9) - num(13)); });
    guarded([&] {
        if (num(14) < 0)
            setText(14, QStringLiteral("0"));
    });
    displayAll();
}

Outcome Pph21Worksheet::hitung()
{
    // m_passes is cleared so that it holds only this call's gross-up passes.
    m_passes.clear();
    if (periodNeedsStatus() && m_status == 0)
        return Outcome{RequiredMessage(m_window == Pph21Window::Monthly ? QStringLiteral("Status masuk harus diisi")
                                                                 : QStringLiteral("Status penghasilan harus diisi")),
                       FocusTarget::statusList()};
    // Checks run in a fixed order: the status, then every row for emptiness, then every row for a
    // number. The first failure returns, so an empty row 5 is reported before a non-number in row
    // 3.
    for (int r = 1; r <= kRows; ++r)
        if (text(r).trimmed().isEmpty())
            return Outcome{RequiredMessage(row(r).tag + QStringLiteral(" harus diisi")), FocusTarget::box(r - 1)};
    for (int r = 1; r <= kRows; ++r) {
        switch (ClassifyNumber(text(r), m_rows.style())) {
        case NumberKind::Number:
            break;
        // A figure with too many digits stays in its box for the person to shorten, while a text
        // that is not a number is cleared.
        case NumberKind::TooManyDigits:
            return Outcome{TooManyDigitsMessage(row(r).tag), FocusTarget::box(r - 1)};
        case NumberKind::NotANumber:
            setText(r, QString());
            return Outcome{RequiredMessage(row(r).tag + QStringLiteral(" harus angka")), FocusTarget::box(r - 1)};
        }
    }
    if (m_grossUp)
        return m_window == Pph21Window::Monthly ? grossUpMonthly() : grossUpFinalPeriod();
    // The monthly pass ends on plain texts, so the display form is written here. The final
    // period's closing writes it itself.
    if (m_window == Pph21Window::Monthly) {
        monthlyPass();
        displayAll();
    } else {
        finalPeriodPass();
        finalPeriodClosing();
    }
    return {};
}

// --- the monthly computation ----------------------------------------------------------------------

void Pph21Worksheet::taxOnYearlyNet()
{
    // Row 16 is floored at 0, and so is row 18 before it is rounded down to thousands: 58,812,345
    // becomes 58,812,000. Row 17 is written only when NilaiPTKP gives a value for the chosen rule
    // and marital status; otherwise it keeps its text.
    guarded([&] {
        if (num(16) < 0)
            setText(16, QStringLiteral("0"));
    });
    if (const std::optional<double> ptkp = NilaiPTKP(m_ptkpRule, m_marital))
        set(17, *ptkp);
    guarded([&] { set(18, num(16) - num(17)); });
    guarded([&] {
        if (num(18) < 0)
            setText(18, QStringLiteral("0"));
    });
    guarded([&] { set(18, FloorToThousands(num(18))); });
    guarded([&] { set(19, TarifPasal17(m_rules, num(18), m_npwp)); });
}

void Pph21Worksheet::monthlyPass()
{
    // hitungSubtotal ends on display texts, so the rows are made plain again before the monthly
    // figures.
    hitungSubtotal();
    plainAll();
    const int status = m_status;
    const double months = m_period.months();

    // Net income of the period: the month's regular net for every month, the irregular net once.
    if (status == 0 || status == 1 || status == 2) {
        // Statuses 0 to 2 count the month's regular net once for each month of the period and the
        // irregular net once. Row 7 of 10,000,000, row 10 of 500,000 and row 12 of 100,000 over 12
        // months give 112,800,000 before rows 8 and 11.
        guarded([&] { set(16, num(7) - num(10) - num(12)); });
        guarded([&] { set(16, months * num(16)); });
        guarded([&] { set(16, num(8) + num(16) - num(11)); });
        // Status 2 adds the previous employer's net from row 15.
        if (status == 2)
            guarded([&] { set(16, num(15) + num(16)); });
    } else if (status == 3) {
        // Status 3 always counts 12 months, whatever the period.
        guarded([&] { set(16, num(7) - num(10) - num(12)); });
        guarded([&] { set(16, num(16) * 12); });
        guarded([&] { set(16, num(8) + num(16) - num(11)); });
    }
    taxOnYearlyNet();
    // Row 21 is the year's tax less what was already withheld in row 20, floored at 0.
    guarded([&] { set(21, num(19) - num(20)); });
    guarded([&] {
        if (num(21) < 0)
            setText(21, QStringLiteral("0"));
    });

    // m_rows is indexed from 0, so value(7) is row 8, the irregular income. If it cannot be read,
    // neither branch runs and rows 22 and 23 keep their texts.
    const std::optional<double> irregular = m_rows.value(7);
    if (irregular && *irregular == 0) {
        if (status == 0 || status == 1 || status == 2) {
            // Without irregular income, the year's tax is spread evenly: row 22 is row 21 divided
            // by the months, to cents.
            guarded([&] { set(22, RoundToCents(num(21) / months)); });
            hitungPPhDTP();
        } else if (status == 3) {
            guarded([&] { set(22, RoundToCents(num(21) / 12)); });
            setText(23, QStringLiteral("0"));
        }
    } else if (irregular) {
        // The tax on the regular income is spread over the months; what the irregular income adds
        // falls wholly into this month.
        double regularNet = 0, regularPkp = 0, regularTax = 0, share = 0, irregularTax = 0;
        guarded([&] { regularNet = num(7) - num(10) - num(12); });
        if (regularNet < 0)
            regularNet = 0;
        if (status == 0 || status == 1) {
            regularNet = months * regularNet;
        } else if (status == 2) {
            regularNet = months * regularNet;
            guarded([&] { regularNet = num(15) + regularNet; });
        } else if (status == 3) {
            regularNet = regularNet * 12;
        }
        guarded([&] { regularPkp = regularNet - num(17); });
        if (regularPkp < 0)
            regularPkp = 0;
        regularPkp = FloorToThousands(regularPkp);
        regularTax = TarifPasal17(m_rules, regularPkp, m_npwp);
        if (status == 0 || status == 1) {
            share = RoundToCents(regularTax / months);
        } else if (status == 2) {
            // For status 2, the tax withheld by the previous employer comes off the regular tax
            // before it is spread, just as it came off row 21.
            guarded([&] { regularTax = regularTax - num(20); });
            if (regularTax < 0)
                regularTax = 0;
            share = RoundToCents(regularTax / months);
        } else if (status == 3) {
            share = RoundToCents(regularTax / 12);
        }
        // Over 12 months, a regular tax of 1,200,000 and a row 21 of 1,500,000 give a share of
        // 100,000 and an irregular tax of 300,000, so row 22 is 400,000.
        guarded([&] { irregularTax = num(21) - regularTax; });
        guarded([&] { set(22, share + irregularTax); });
        // Status 3 gets no government-borne tax, and rows 23 and 24 follow from that.
        if (status == 3)
            setText(23, QStringLiteral("0"));
        else
            hitungPPhDTP();
    }

    // Row 24 never stays below 0. When row 23 exceeds row 22, row 23 takes row 22's figure and row
    // 24 becomes 0.
    guarded([&] { set(24, num(22) - num(23)); });
    guarded([&] {
        if (num(24) < 0) {
            copy(23, 22);
            setText(24, QStringLiteral("0"));
        }
    });
}

void Pph21Worksheet::hitungPPhDTP()
{
    // One guard for the whole rule: a row that is not a number ends it, leaving row 23 as it was.
    guarded([&] {
        const double gross = num(9);
        // Three bands on the gross income in row 9. Above dtpHighLimit nothing is borne. At or
        // below dtpLowLimit, the whole month's tax in row 22 is borne. In between, the borne tax
        // is the tax on what dtpLowLimit leaves after a twelfth of row 17, row 12 and BiayaJabatan
        // on dtpLowLimit.
        if (gross - m_rules.dtpHighLimit > 0) {
            setText(23, QStringLiteral("0"));
            return;
        }
        if (gross - m_rules.dtpLowLimit <= 0) {
            copy(23, 22);
            return;
        }
        const double deduction = BiayaJabatan(m_rules, m_rules.dtpLowLimit, m_period);
        const double allowance = num(17) / 12 + (num(12) + deduction);
        const double remainder = m_rules.dtpLowLimit - allowance;
        // A remainder of 0 or less bears nothing. Otherwise the tax is taken on the remainder
        // rounded down to thousands.
        if (remainder <= 0)
            setText(23, QStringLiteral("0"));
        else
            set(23, TarifPasal17(m_rules, FloorToThousands(remainder), m_npwp));
    });
}

// --- the final-period computation -----------------------------------------------------------------

void Pph21Worksheet::finalPeriodPass()
{
    // Rows are made plain again after hitungSubtotal's display texts.
    hitungSubtotal();
    plainAll();
    const int status = m_status;
    const double months = m_period.months();

    // Statuses 0, 2 and 4 take the period's net in row 14 as the year's. Statuses 1 and 3
    // annualise the regular net by 12 / months, to cents, so 6 months doubles it, and add the
    // irregular net once. Status 5 adds the previous employer's net from row 15.
    if (status == 0 || status == 2 || status == 4) {
        copy(16, 14);
    } else if (status == 1 || status == 3) {
        // The regular income annualised, the irregular income added as it is.
        guarded([&] { set(16, num(7) - num(10) - num(12)); });
        guarded([&] { set(16, RoundToCents((12 / months) * num(16))); });
        guarded([&] { set(16, num(8) + num(16) - num(11)); });
    } else if (status == 5) {
        guarded([&] { set(16, num(14) + num(15)); });
    }
    taxOnYearlyNet();

    if (status == 0 || status == 2 || status == 4) {
        copy(21, 19);
    } else if (status == 1 || status == 3) {
        // The tax of the regular income belongs to the months of the period; what the irregular
        // income adds is owed in full.
        double regularNet = 0;
        guarded([&] { regularNet = RoundToCents((12 / months) * (num(7) - num(10) - num(12))); });
        // A regular net of 0 or less leaves the whole year's tax from row 19 in row 21.
        if (regularNet <= 0) {
            copy(21, 19);
        } else {
            double regularPkp = 0;
            guarded([&] { regularPkp = regularNet - num(17); });
            if (regularPkp < 0)
                regularPkp = 0;
            regularPkp = FloorToThousands(regularPkp);
            const double regularTax = TarifPasal17(m_rules, regularPkp, m_npwp);
            // Over 6 months, a regular tax of 2,400,000 and a row 19 of 3,000,000 give 6 ×
            // 2,400,000 / 12 + 600,000 = 1,800,000 in row 21.
            guarded([&] { set(21, RoundToCents((months * regularTax) / 12 + (num(19) - regularTax))); });
        }
    } else if (status == 5) {
        // Status 5 takes off what the previous employer withheld, floored at 0.
        guarded([&] { set(21, num(19) - num(20)); });
        guarded([&] {
            if (num(21) < 0)
                setText(21, QStringLiteral("0"));
        });
    }

    // m_netAnnualTax starts at 0, so it holds 0 unless the subtraction is made, and it is floored
    // at 0. Gross-up compares row 2 with it.
    m_netAnnualTax = 0;
    guarded([&] { m_netAnnualTax = num(21) - num(22); });
    if (m_netAnnualTax < 0)
        m_netAnnualTax = 0;
    // Unlike the monthly pass, row 24 may go negative here. That is an overpayment, which the
    // closing shows in red.
    guarded([&] { set(24, m_netAnnualTax - num(23)); });
}

void Pph21Worksheet::finalPeriodClosing()
{
    displayAll();
    // Red exactly while the figure shown is negative: a fraction that rounds to "0" is not an
    // overpayment.
    m_row24Red = text(24).startsWith(QLatin1Char('-'));
}

// --- gross-up -----------------------------------------------------------------------------------

Outcome Pph21Worksheet::grossUpMonthly()
{
    // Each pass starts from the allowance in row 2 and computes row 24. Unless row 2 already
    // equals row 24, row 24 is copied into row 2 for the next pass, at most kMaxPasses times. The
    // texts compared are plain, as monthlyPass leaves them.
    setText(2, QStringLiteral("0"));
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        monthlyPass();
        // m_rows is indexed from 0, so value(23) records row 24 of each pass.
        m_passes.push_back(m_rows.value(23).value_or(0));
        // The allowance is a whole number here, so only a whole tax can meet it.
        if (text(2) == text(24))
            break;
        copy(2, 24);
    }
    displayAll();
    return {};
}

Outcome Pph21Worksheet::grossUpFinalPeriod()
{
    // The overpayment test looks at the tax without any allowance: an allowance left from an
    // earlier gross-up would hide an overpayment on changed figures.
    setText(2, QStringLiteral("0"));
    finalPeriodPass();
    finalPeriodClosing();
    // Row 24 is read after the closing wrote its display text, so only an overpayment that still
    // shows as negative stops gross-up. chooseGrossUp(false) then turns gross-up off and zeroes
    // row 2, and the focus stays where it is.
    if (const std::optional<double> due = m_rows.value(23); due && *due < 0) {
        chooseGrossUp(false);
        return Outcome{
            common::Notice{QStringLiteral("PPh 21 Lebih Bayar, Metode Gross up tidak dapat digunakan"),
                            QStringLiteral("PPh 21 Lebih Bayar"), common::MessageIcon::Critical},
            FocusTarget{}};
    }
    setText(2, QStringLiteral("0"));
    // The loop feeds the net annual tax, row 21 less row 22, back into row 2, with row 24 floored
    // at 0 on each pass. It ends when row 2 already equals that tax, when row 2 cannot be read, or
    // after kMaxPasses passes.
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        finalPeriodPass();
        guarded([&] {
            if (num(24) < 0)
                setText(24, QStringLiteral("0"));
        });
        m_passes.push_back(m_netAnnualTax);
        const std::optional<double> allowance = m_rows.value(1);
        if (!allowance || *allowance == m_netAnnualTax)
            break;
        guarded([&] { set(2, m_netAnnualTax); });
    }
    displayAll();
    m_row24Red = text(24).startsWith(QLatin1Char('-'));
    return {};
}

} // namespace calculators
