/*
 * Builds and runs the Kurs KMK window: its bars and catalogue setup, the rate grid of the selected
 * decree, and the commands for search, print, page setup, export and the legal-basis viewer. The
 * decree rows live in `m_decrees`, filled by `KmkData::fillDecrees`. Selecting a row reads that
 * decree's rate memo through `KmkData::rateMemo`, splits it into grid lines and updates the
 * counter and the two status panes. Print and export rebuild the rate document in `rtf1` from the
 * current selection through `generateDocument`. The legal-basis viewer is held in a QPointer and
 * is closed when the selection changes, before the window closes and in the destructor.
 */
#include "rates/frmkurskmk.h"

#include "common/state.h"
#include "docview/cataloguegrid.h"
#include "docview/commandids.h"
#include "docview/commandtexts.h"
#include "output/output.h"
#include "rates/frmdasarhukum.h"
#include "rates/frmsearchkurskmk.h"
#include "rates/ratedates.h"
#include "rates/ratedocumentcontrol.h"
#include "rates/rategrid.h"
#include "rates/ratelines.h"
#include "shell/choices.h"
#include "shell/focusreturn.h"
#include "shell/host.h"
#include "textcontrol/textcontrol.h"

namespace rates {

using common::md;
namespace cmd = docview::cmd;
namespace pane = docview::pane;

namespace {

// Own command id of "Dasar Hukum", used by the system menu, the document group and the switch in
// `ownCommand`.
constexpr int kDasarHukum = 1632;

const std::vector<RateColumn>& rateColumns()
{
    // The rate grid's five columns as heading, width and alignment. They are built once as a
    // function-local static and shared by every window. `showSelectedRecord` always leaves the
    // "Keterangan" cell empty.
    static const std::vector<RateColumn> columns{{QStringLiteral("No."), 40, Qt::AlignRight},
                                                 {QStringLiteral("Mata Uang"), 220, Qt::AlignLeft},
                                                 {QStringLiteral("Per (/)"), 60, Qt::AlignHCenter},
                                                 {QStringLiteral("Nilai Tukar"), 80, Qt::AlignRight},
                                                 {QStringLiteral("Keterangan"), 250, Qt::AlignLeft}};
    return columns;
}

// The Kurs KMK window's bars: "&Berkas", the tab "Dokumentasi Kurs KMK" with its document and
// catalogue groups, the quick-access bar, the keys and the status panes.
docview::WindowConfig KmkBars()
{
    using docview::CommandSpec;
    using docview::SharedCommand;
    const QString kmk = QStringLiteral("Kurs KMK");
    docview::WindowConfig c;
    c.tabCaption = QStringLiteral("Dokumentasi Kurs KMK");
    c.systemMenu = RateSystemMenu({CommandSpec::fromUtf8(kDasarHukum, "Dasar Hukum")});
    c.helpButton = SharedCommand(cmd::Help);
    // The catalogue group takes its columns from `KmkColumns` with an empty date format, while the
    // window's own rows use the user's short date format (see the constructor).
    c.groups = {
        {docview::ribbon::DocumentGroup,
         QStringLiteral("Dokumen"),
         {CommandSpec::fromUtf8(kDasarHukum, "Dasar Hukum",
                                "Dasar Hukum, digunakan untuk melihat Peraturan yang menjadi dasar hukum atau sumber "
                                "data dari Kurs KMK yang ditampilkan."),
          SharedCommand(cmd::PageSetup).separated(), SharedCommand(cmd::PrintDocument).separated(),
          SharedCommand(cmd::Export).separated()}},
        RateCatalogueGroup(
            kmk, docview::ColumnsOf(KmkColumns({})),
            QStringLiteral("Pencarian dilakukan berdasarkan tanggal berlakunya Kurs yang bersangkutan."))};
    c.quickAccess = {docview::HomeCommand(kmk), docview::SettingsCommand(kmk)};
    // Ctrl+X is bound to Exit here, not to a cut command.
    c.keys = {{QStringLiteral("Ctrl+P"), cmd::PrintDocument},
              {QStringLiteral("Ctrl+E"), cmd::Export},
              {QStringLiteral("Ctrl+X"), cmd::Exit},
              {QStringLiteral("F1"), cmd::Help}};
    // The selected decree's period and legal basis, each also the pane's tool tip.
    docview::StatusPaneSpec period;
    period.caption = QStringLiteral("Masa Berlaku");
    period.prefix = QStringLiteral("Masa Berlaku : ");
    period.value = docview::PaneValue::ToolTip;
    docview::StatusPaneSpec basis;
    basis.caption = QStringLiteral("Dasar Hukum");
    basis.prefix = QStringLiteral("Dasar Hukum : ");
    basis.value = docview::PaneValue::ToolTip;
    // The texts in these panes come from `showSelectedRecord`: the decree's period and its decree
    // number.
    SetRateStatusPanes(c, kmk, period, basis);
    return c;
}

} // namespace

docview::CatalogueWindowConfig KmkWindowConfig()
{
    docview::CatalogueWindowConfig c =
        RateWindowConfig(KmkBars(), QStringLiteral("Kurs KMK"), QStringLiteral("Katalog Kurs KMK"));
    c.display.key = QStringLiteral("KMK");
    c.display.reportUnopenable = true; // a save that could not be made says so
    return c;
}

// The rows use the user's short date format, the same format `showSelectedRecord` and
// `generateDocument` use for their date texts. `m_data` works on the state returned by md().
FrmKursKMK::FrmKursKMK(shell::MainWindowHost* host)
    : RateWindow(KmkWindowConfig(), host), m_data(md()),
      m_decrees(std::make_shared<KmkDecreeRows>(KmkColumns(ShortDateFormat(UserLocale())),
                                                docview::EqualRows::ShownOrder))
{
    setObjectName(QStringLiteral("frmKursKMK"));
}

FrmKursKMK::~FrmKursKMK()
{
    // Closes any viewer opened by `showLegalBasis`, so it does not stay open after this window.
    closeLegalBasis();
}

QWidget* FrmKursKMK::createMainArea()
{
    // The grid is a child of `clientArea()` with row shading, and it uses the fixed
    // `rateColumns()`.
    m_rates = new RateGrid(QStringLiteral("CJGrid2"), rateColumns(), RateShading::Rows, clientArea());
    return m_rates;
}

void FrmKursKMK::loadRows()
{
    // `fillRows` passes its progress callback to `fillDecrees`. When that returns false (the
    // tables are not open, or DFKMK is empty), `m_decrees` keeps its rows.
    fillRows([this](const ProgressFn& progress) { return m_data.fillDecrees(*m_decrees, progress); });
}

int FrmKursKMK::selectedRow() const
{
    // Clamps the catalogue's current row to the bounds of `m_decrees`. With no catalogue, no
    // current row, or a row past the end, the result is -1. For example, 3 rows and current row 3
    // give -1.
    const int row = catalogue() ? catalogue()->currentRow() : -1;
    return row >= 0 && static_cast<std::size_t>(row) < m_decrees->rows().size() ? row : -1;
}

void FrmKursKMK::showSelectedRecord(int row)
{
    // An open viewer belongs to the previously selected decree, so it is closed first.
    closeLegalBasis();
    // An out-of-range row, such as -1 for no selection, empties the grid and clears the counter.
    if (row < 0 || static_cast<std::size_t>(row) >= m_decrees->rows().size()) {
        m_rates->setRows({});
        showCounter(-1);
        return;
    }
    const KmkDecreeRow& decree = m_decrees->rows()[static_cast<std::size_t>(row)];
    const std::optional<QString> memo = m_data.rateMemo(decree.record);
    if (!memo)
        return; // the record cannot be reached: the rates, counter and panes stay
    std::vector<QStringList> cells;
    // Each memo line becomes one grid row: number, currency, unit and rate, with the fifth cell
    // left blank.
    for (const RateLineRow& line : RateGridRows(*memo))
        cells.push_back({QString::number(line.number), line.currency, line.unit, line.rate, QString()});
    m_rates->setRows(std::move(cells));
    showCounter(row);
    const QString format = ShortDateFormat(UserLocale());
    // The pane text is "<start> s/d <end>" in the short date format, with "-" standing in for a
    // missing date.
    const QString period = DateText(decree.start, format) + QStringLiteral(" s/d ") + DateText(decree.end, format);
    showInfo(pane::Caption, period);
    showInfo(pane::Detail, decree.number);
}

bool FrmKursKMK::generateDocument()
{
    // Uses the catalogue's current selection rather than a passed row, so print and export follow
    // whatever is selected at that moment.
    const int row = selectedRow();
    if (row < 0)
        return false;
    const KmkDecreeRow& decree = m_decrees->rows()[static_cast<std::size_t>(row)];
    const std::optional<QString> memo = m_data.rateMemo(decree.record);
    if (!memo)
        return false;
    const QString format = ShortDateFormat(UserLocale());
    PutKmkDocument(*rtf1(),
                   {decree.number, DateText(decree.start, format), DateText(decree.end, format), *memo},
                   md().productTitle);
    return true;
}

bool FrmKursKMK::ownCommand(int id)
{
    // Returns true for the commands handled here and false for the rest.
    switch (id) {
    case cmd::Search:
        search();
        return true;
    case cmd::PrintDocument:
        // The preview opens only when a document was built. With no decree, or with a record that
        // cannot be reached, the command still counts as handled but shows nothing.
        if (generateDocument())
            output::ShowPreview(rtf1());
        return true;
    case cmd::PageSetup:
        // Page setup works on `rtf1` as it stands, without rebuilding the document.
        output::ShowPageSetup(rtf1());
        return true;
    case cmd::Export:
        exportDocument();
        return true;
    case kDasarHukum:
        // When `md().secondaryWindowOpen` is false, a new viewer is opened. When it is true, the
        // existing viewer is raised if this window still holds it; otherwise nothing happens.
        if (!md().secondaryWindowOpen)
            showLegalBasis();
        else if (m_legalBasis)
            shell::ShowInFront(m_legalBasis); // open already, perhaps behind this window
        return true;
    case cmd::Reload:
        // Reload reruns `loadRows` under a panel captioned "Reload Database...".
        runWithReloadPanel(QStringLiteral("Reload Database..."), [this] { loadRows(); });
        return true;
    default:
        return false;
    }
}

void FrmKursKMK::search()
{
    // The dialog holds the catalogue's rows by reference, so they must stay unchanged while it
    // runs modally.
    FrmSearchKursKMK dialog(this, m_data, m_decrees->rows());
    if (host())
        host()->themeChildFrame(&dialog);
    // `foundRow` indexes those same shown rows, so it can be selected in the catalogue directly.
    if (shell::RunModal(dialog) == QDialog::Accepted && dialog.foundRow() >= 0)
        catalogue()->selectRow(dialog.foundRow());
}

void FrmKursKMK::exportDocument()
{
    // Without a decree there is no document: nothing is written, and the reader is told so.
    if (!generateDocument()) {
        output::SayNoDocumentToExport(this);
        return;
    }
    // An empty name writes nothing.
    QString name = output::AskExportFileName(this);
    if (!name.isEmpty())
        output::ExportDocument(this, rtf1(), name);
}

void FrmKursKMK::showLegalBasis()
{
    const int row = selectedRow();
    // Without a selected decree, no viewer opens.
    if (row < 0)
        return;
    const LegalBasis basis = m_data.legalBasis(m_decrees->rows()[static_cast<std::size_t>(row)].record);
    // Only a failed relation gives opened=false and a notice. A decree with no matching regulation
    // still opens the viewer, with empty text.
    if (!basis.opened) {
        common::ShowNotice(basis.notice, this);
        return;
    }
    // The viewer is a child of this window. `m_legalBasis` is a QPointer, so it becomes null if
    // the viewer is destroyed elsewhere.
    auto* viewer = new FrmDasarHukum(this, basis.rtf);
    if (host())
        host()->themeChildFrame(viewer);
    m_legalBasis = viewer;
    shell::ShowInFront(viewer);
}

void FrmKursKMK::closeLegalBasis()
{
    // The pointer is cleared after closing, so a second call does nothing.
    if (m_legalBasis) {
        m_legalBasis->close();
        m_legalBasis = nullptr;
    }
}

void FrmKursKMK::beforeClose()
{
    // Closes the viewer before the window itself closes.
    closeLegalBasis();
}

} // namespace rates
