#include "rates/frmkurskmk.h"

#include "commandbars/statusbar.h"
#include "common/state.h"
#include "docview/cataloguegrid.h"
#include "docview/commandids.h"
#include "docview/commandtexts.h"
#include "docview/windowbars.h"
#include "output/output.h"
#include "rates/frmdasarhukum.h"
#include "rates/frmsearchkurskmk.h"
#include "rates/ratedates.h"
#include "rates/ratedocumentcontrol.h"
#include "rates/rategrid.h"
#include "rates/ratelines.h"
#include "shell/choices.h"
#include "shell/host.h"
#include "textcontrol/textcontrol.h"

namespace rates {

using common::md;
namespace cmd = docview::cmd;
namespace pane = docview::pane;

namespace {

constexpr int kDasarHukum = 1632;

// The Kurs KMK window's bars: "&Berkas", the tab "Dokumentasi Kurs KMK" with its document and
// catalogue groups, the quick-access bar, the keys and the status panes.
docview::WindowConfig KmkBars()
{
    using docview::CommandSpec;
    using docview::MenuCommand;
    using docview::SharedCommand;
    const QString kmk = QStringLiteral("Kurs KMK");
    docview::WindowConfig c;
    c.tabCaption = QStringLiteral("Dokumentasi Kurs KMK");
    c.systemMenu = {CommandSpec::fromUtf8(kDasarHukum, "Dasar Hukum"),
                    MenuCommand(cmd::PageSetup).separated(),
                    MenuCommand(cmd::PrintDocument),
                    MenuCommand(cmd::Export).separated(),
                    CommandSpec::fromUtf8(cmd::Search, "Pencarian Data").separated(),
                    MenuCommand(cmd::Reload),
                    MenuCommand(cmd::Exit).separated()};
    c.helpButton = SharedCommand(cmd::Help);
    c.groups = {
        {docview::ribbon::DocumentGroup,
         QStringLiteral("Dokumen"),
         {CommandSpec::fromUtf8(kDasarHukum, "Dasar Hukum",
                                "Dasar Hukum, digunakan untuk melihat Peraturan yang menjadi dasar hukum atau sumber "
                                "data dari Kurs KMK yang ditampilkan."),
          SharedCommand(cmd::PageSetup).separated(), SharedCommand(cmd::PrintDocument).separated(),
          SharedCommand(cmd::Export).separated()}},
        {docview::ribbon::CatalogueGroup,
         QStringLiteral("Katalog Kurs KMK"),
         {docview::SearchCommand(QStringLiteral("Pencarian Data"), QStringLiteral("data Kurs KMK"),
                                 QStringLiteral("Pencarian dilakukan berdasarkan tanggal berlakunya Kurs yang "
                                                "bersangkutan.")),
          docview::ReloadCommand(cmd::Reload, kmk).separated(),
          docview::SortByCommand(kmk, QStringLiteral("Tanggal"),
                                 docview::SortMenu(docview::ColumnsOf(KmkColumns({}))))
              .separated()
              .small(),
          docview::NavigateCommand(kmk).small()}}};
    c.quickAccess = {docview::HomeCommand(kmk), docview::SettingsCommand(kmk)};
    c.keys = {{QStringLiteral("Ctrl+P"), cmd::PrintDocument},
              {QStringLiteral("Ctrl+E"), cmd::Export},
              {QStringLiteral("Ctrl+X"), cmd::Exit},
              {QStringLiteral("F1"), cmd::Help}};
    docview::StatusPaneSpec status;
    status.id = pane::Status;
    status.initialText = status.caption = kmk;
    status.margins = true;
    docview::StatusPaneSpec period;
    period.id = pane::Caption;
    period.caption = QStringLiteral("Masa Berlaku");
    period.stretch = true;
    docview::StatusPaneSpec basis;
    basis.id = pane::Detail;
    basis.caption = QStringLiteral("Dasar Hukum");
    c.statusPanes = {status, period, basis};
    c.statusDividerAfter = 1;
    return c;
}

const std::vector<RateColumn>& rateColumns()
{
    static const std::vector<RateColumn> columns{{QStringLiteral("No."), 40, Qt::AlignRight},
                                                 {QStringLiteral("Mata Uang"), 220, Qt::AlignLeft},
                                                 {QStringLiteral("Per (/)"), 60, Qt::AlignHCenter},
                                                 {QStringLiteral("Nilai Tukar"), 80, Qt::AlignRight},
                                                 {QStringLiteral("Keterangan"), 250, Qt::AlignLeft}};
    return columns;
}

} // namespace

FrmKursKMK::FrmKursKMK(shell::MainWindowHost* host)
    : CatalogueWindow(host), m_data(md()),
      m_decrees(std::make_shared<KmkDecreeRows>(KmkColumns(ShortDateFormat(UserLocale())),
                                                docview::EqualRows::ShownOrder))
{
    setObjectName(QStringLiteral("frmKursKMK"));
    docview::DisplaySettingsSpec spec;
    spec.key = QStringLiteral("KMK");
    spec.reportUnopenable = true; // a save that could not be made says so
    setDisplaySettingsSpec(spec);
}

FrmKursKMK::~FrmKursKMK()
{
    closeLegalBasis();
    m_data.close();
}

bool FrmKursKMK::load()
{
    beginLoad(QStringLiteral("Kurs KMK"));
    buildRibbon();

    // The catalogue shows the rows the fill made, sorted in memory.
    docview::CatalogueSpec catalogue;
    catalogue.title = QStringLiteral("Katalog Kurs KMK");
    catalogue.rows = m_decrees;
    catalogue.columns = m_decrees->columns();
    catalogue.headerSorts = docview::HeaderSorts(catalogue.columns);
    catalogue.sortCommands = docview::SortCommands(catalogue.columns);
    createCatalogue(catalogue);

    m_rates = new RateGrid(QStringLiteral("CJGrid2"), rateColumns(), RateShading::Rows, clientArea());
    m_half = std::make_unique<docview::WidgetHalf>(m_rates);
    setDocumentHalf(m_half.get(), docview::DocumentPlacement::Column);
    m_rtf1 = MakeRateDocumentControl(this);
    setProgressPanelOffset(100);

    buildStatusBar();
    createPanes({{pane::Catalogue, catalogue.title, this->catalogue(), 290}});
    setPaneCommands({{pane::Catalogue, cmd::ShowCataloguePane, cmd::DockCatalogueLeft}});
    if (!loadDisplaySettings())
        return false;

    common::ErrorInfo failure;
    if (!m_data.open(&failure)) {
        reportOpenFailure(failure); // the tables are closed again
        return false;
    }
    md().pageUnit = 2;
    m_initialLoad = true;
    loadDecrees();
    m_loaded = true;
    finishLoad();
    return true;
}

void FrmKursKMK::buildRibbon()
{
    commandbars::CommandBars& bars = commandBars();
    bars.setExecuteHandler([this](int id) { executeCommand(id); });
    bars.setUpdateHandler([this](commandbars::Control& c) { updateFrameCommandState(c); });
    docview::BuildRibbon(bars, KmkBars());
}

void FrmKursKMK::buildStatusBar()
{
    docview::AddStatusPanes(*commandBars().statusBar(), KmkBars());
}

void FrmKursKMK::loadDecrees()
{
    const bool initial = m_initialLoad;
    ProgressFn progress = [this, initial](int percent) {
        if (initial && host())
            host()->setLoadingProgress(percent);
        else
            progressPanel()->setPercent(percent);
    };
    // The rows are the catalogue's only after the fill: a row selected meanwhile is not shown.
    m_filling = true;
    setBusy(true); // the window does not close while the walk holds the tables
    const bool filled = m_data.fillDecrees(*m_decrees, progress);
    m_filling = false;
    setBusy(false);
    m_initialLoad = false;
    progressPanel()->setPercent(0);
    if (!filled)
        return; // no decree: the grids keep what they show
    m_decrees->publish(md());
    // The first fill is shown when the window is (prepareForShow).
    if (m_loaded)
        refreshCatalogueGrid();
}

int FrmKursKMK::selectedRow() const
{
    const int row = catalogue() ? catalogue()->currentRow() : -1;
    return row >= 0 && static_cast<std::size_t>(row) < m_decrees->rows().size() ? row : -1;
}

void FrmKursKMK::showSelectedRecord(int row)
{
    if (m_filling)
        return;
    closeLegalBasis();
    commandbars::StatusBar* sb = commandBars().statusBar();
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
    for (const RateLineRow& line : RateGridRows(*memo))
        cells.push_back({QString::number(line.number), line.currency, line.unit, line.rate, QString()});
    m_rates->setRows(std::move(cells));
    showCounter(row);
    const QString format = ShortDateFormat(UserLocale());
    const QString period = DateText(decree.start, format) + QStringLiteral(" s/d ") + DateText(decree.end, format);
    sb->setPaneText(pane::Caption, QStringLiteral("Masa Berlaku : ") + period);
    sb->pane(pane::Caption)->setToolTip(period);
    sb->setPaneText(pane::Detail, QStringLiteral("Dasar Hukum : ") + decree.number);
    sb->pane(pane::Detail)->setToolTip(decree.number);
}

bool FrmKursKMK::generateDocument()
{
    const int row = selectedRow();
    if (row < 0)
        return false;
    const KmkDecreeRow& decree = m_decrees->rows()[static_cast<std::size_t>(row)];
    const std::optional<QString> memo = m_data.rateMemo(decree.record);
    if (!memo)
        return false;
    const QString format = ShortDateFormat(UserLocale());
    PutKmkDocument(*m_rtf1, {decree.number, DateText(decree.start, format), DateText(decree.end, format), *memo},
                   md().productTitle);
    return true;
}

void FrmKursKMK::executeCommand(int id)
{
    if (m_commandBusy)
        return;
    m_commandBusy = true;
    switch (id) {
    case cmd::Search:
        search();
        break;
    case cmd::PrintDocument:
        if (generateDocument())
            output::ShowPreview(m_rtf1);
        break;
    case cmd::PageSetup:
        output::ShowPageSetup(m_rtf1);
        break;
    case cmd::Export:
        exportDocument();
        break;
    case kDasarHukum:
        if (!md().secondaryWindowOpen)
            showLegalBasis();
        break;
    case cmd::Reload:
        reload();
        break;
    default:
        executeFrameCommand(id);
        break;
    }
    m_commandBusy = false;
}

void FrmKursKMK::search()
{
    FrmSearchKursKMK dialog(this, m_data, m_decrees->rows());
    if (host())
        host()->themeChildFrame(&dialog);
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
    QString name = output::AskExportFileName(this);
    if (!name.isEmpty())
        output::ExportDocument(this, m_rtf1, name);
}

void FrmKursKMK::reload()
{
    progressPanel()->setCaption(QStringLiteral("Reload Database..."));
    progressPanel()->show();
    progressPanel()->raise();
    loadDecrees();
    progressPanel()->hide();
}

void FrmKursKMK::showLegalBasis()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const LegalBasis basis = m_data.legalBasis(m_decrees->rows()[static_cast<std::size_t>(row)].record);
    if (!basis.opened) {
        common::ShowNotice(basis.notice, this);
        return;
    }
    auto* viewer = new FrmDasarHukum(this, basis.rtf);
    if (host())
        host()->themeChildFrame(viewer);
    m_legalBasis = viewer;
    viewer->show();
}

void FrmKursKMK::closeLegalBasis()
{
    if (m_legalBasis) {
        m_legalBasis->close();
        m_legalBasis = nullptr;
    }
}

void FrmKursKMK::beforeClose()
{
    closeLegalBasis();
}

void FrmKursKMK::closeTables()
{
    m_data.close();
}

} // namespace rates
