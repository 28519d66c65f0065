#include "rates/frmkursbi.h"

#include "commandbars/control.h"
#include "commandbars/statusbar.h"
#include "common/state.h"
#include "common/yield.h"
#include "docview/cataloguegrid.h"
#include "docview/commandids.h"
#include "docview/commandtexts.h"
#include "docview/windowbars.h"
#include "output/output.h"
#include "rates/biviews.h"
#include "rates/frmsearchbi.h"
#include "rates/frmsearchbimatauang.h"
#include "rates/ratedates.h"
#include "rates/ratedocumentcontrol.h"
#include "rates/rategrid.h"
#include "shell/choices.h"
#include "shell/host.h"
#include "textcontrol/textcontrol.h"

#include <QLabel>

namespace rates {

using common::md;
namespace cmd = docview::cmd;
namespace pane = docview::pane;

namespace {

constexpr int kByDate = 1634;
constexpr int kByCurrency = 1635;

// The Kurs BI window's bars: "&Berkas", the tab "Dokumentasi Kurs BI" with its view, document and
// catalogue groups, the quick-access bar, the keys and the status panes.
docview::WindowConfig BiBars()
{
    using docview::CommandSpec;
    using docview::MenuCommand;
    using docview::SharedCommand;
    const QString bi = QStringLiteral("Kurs BI");
    docview::WindowConfig c;
    c.tabCaption = QStringLiteral("Dokumentasi Kurs BI");
    c.systemMenu = {CommandSpec::fromUtf8(kByDate, "Pilihan Kurs Berdasarkan Tanggal"),
                    CommandSpec::fromUtf8(kByCurrency, "Pilihan Kurs Berdasarkan Mata Uang"),
                    MenuCommand(cmd::PageSetup).separated(),
                    MenuCommand(cmd::PrintDocument),
                    MenuCommand(cmd::Export).separated(),
                    CommandSpec::fromUtf8(cmd::Search, "Pencarian Data").separated(),
                    MenuCommand(cmd::Reload),
                    MenuCommand(cmd::Exit).separated()};
    c.helpButton = SharedCommand(cmd::Help);
    c.groups = {
        {docview::ribbon::LeadGroup,
         QStringLiteral("Pilihan Kurs"),
         {CommandSpec::fromUtf8(kByDate, "Berdasarkan Tanggal",
                                "Berdasarkan Tanggal, digunakan untuk menampilkan data kurs BI berdasarkan Tanggal."),
          CommandSpec::fromUtf8(kByCurrency, "Berdasarkan Mata Uang",
                                "Berdasarkan Mata Uang, digunakan untuk menampilkan data kurs BI berdasarkan Mata "
                                "Uang.")
              .separated()}},
        {docview::ribbon::DocumentGroup,
         QStringLiteral("Dokumen"),
         // This window's page setup names the document in its help text.
         {SharedCommand(cmd::PageSetup)
              .withHelp(QStringLiteral("Pengaturan Dokumen, digunakan untuk mengatur halaman dokumen.")),
          SharedCommand(cmd::PrintDocument).separated(), SharedCommand(cmd::Export).separated()}},
        {docview::ribbon::CatalogueGroup,
         QStringLiteral("Katalog Kurs BI"),
         {docview::SearchCommand(QStringLiteral("Pencarian Data"), QStringLiteral("data Kurs BI")),
          docview::ReloadCommand(cmd::Reload, bi).separated(),
          docview::SortByCommand(bi, QStringLiteral("Tanggal"),
                                 docview::SortMenu(docview::ColumnsOf(BiDateColumns())))
              .separated()
              .small(),
          docview::NavigateCommand(bi).small()}}};
    c.quickAccess = {docview::HomeCommand(bi)};
    c.keys = {{QStringLiteral("Ctrl+S"), cmd::Search},
              {QStringLiteral("Ctrl+R"), cmd::Reload},
              {QStringLiteral("Ctrl+P"), cmd::PrintDocument},
              {QStringLiteral("Ctrl+X"), cmd::Exit},
              {QStringLiteral("F1"), cmd::Help}};
    docview::StatusPaneSpec status;
    status.id = pane::Status;
    status.initialText = status.caption = QStringLiteral("Kurs Bank Indonesia");
    status.margins = true;
    docview::StatusPaneSpec choice;
    choice.id = pane::Caption;
    choice.initialText = QStringLiteral("Pilihan Kurs : Berdasarkan Tanggal");
    choice.caption = QStringLiteral("Pilihan Kurs : ");
    choice.initialValue = QStringLiteral("Berdasarkan Tanggal");
    choice.stretch = true;
    docview::StatusPaneSpec source;
    source.id = pane::Detail;
    source.initialText = source.caption = QStringLiteral("Sumber : Bank Indonesia");
    c.statusPanes = {status, choice, source};
    c.statusDividerAfter = 1;
    return c;
}

} // namespace

FrmKursBI::FrmKursBI(shell::MainWindowHost* host) : CatalogueWindow(host), m_data(md())
{
    setObjectName(QStringLiteral("frmKursBI"));
}

FrmKursBI::~FrmKursBI()
{
    m_data.close();
}

bool FrmKursBI::load()
{
    beginLoad(QStringLiteral("Kurs BI"));
    buildRibbon();
    buildStatusBar();
    m_initialLoad = true;
    m_byDateView = true;
    m_commandBusy = false;

    // The catalogue shows the rows the fill made, sorted in memory.
    docview::CatalogueSpec catalogue;
    catalogue.title = QStringLiteral("Katalog Kurs BI");
    catalogue.sideWidth = 210;
    catalogue.rows = m_dates;
    catalogue.columns = m_dates->columns();
    catalogue.headerSorts = docview::HeaderSorts(catalogue.columns);
    catalogue.sortCommands = docview::SortCommands(catalogue.columns);
    createCatalogue(catalogue);

    m_views = new BiViews(clientArea());
    m_half = std::make_unique<docview::WidgetHalf>(m_views);
    setDocumentHalf(m_half.get(), docview::DocumentPlacement::Column);
    m_rtf1 = MakeRateDocumentControl(this);
    setProgressPanelOffset(100);
    progressPanel()->setTabCaption(QStringLiteral("Harap Tunggu ....      "));

    DocumentViewerWindow::PaneSpec paneSpec{pane::Catalogue, catalogue.title, this->catalogue(), 210};
    paneSpec.fixed = true;
    createPanes({paneSpec});

    common::ErrorInfo failure;
    if (!m_data.open(&failure)) {
        reportOpenFailure(failure); // the tables are closed again
        return false;
    }
    md().pageUnit = 2;
    loadDates();
    m_loaded = true;
    finishLoad();
    return true;
}

void FrmKursBI::buildRibbon()
{
    commandbars::CommandBars& bars = commandBars();
    bars.setExecuteHandler([this](int id) { executeCommand(id); });
    bars.setUpdateHandler([this](commandbars::Control& c) { updateCommandStates(c); });
    docview::BuildRibbon(bars, BiBars());
}

void FrmKursBI::buildStatusBar()
{
    docview::AddStatusPanes(*commandBars().statusBar(), BiBars());
}

void FrmKursBI::updateCommandStates(commandbars::Control& control)
{
    switch (control.id()) {
    case cmd::SortPopup:
    case cmd::NavigatePopup:
    case cmd::PageSetup:
    case cmd::Export:
        control.setEnabled(m_byDateView);
        break;
    case kByDate:
        control.setChecked(m_byDateView);
        break;
    case kByCurrency:
        control.setChecked(!m_byDateView);
        break;
    default:
        break;
    }
}

ProgressFn FrmKursBI::progress()
{
    const bool initial = m_initialLoad;
    return [this, initial](int percent) {
        if (initial && host())
            host()->setLoadingProgress(percent);
        else
            progressPanel()->setPercent(percent);
    };
}

void FrmKursBI::beginFill()
{
    progressPanel()->setCaption(QStringLiteral("Reload Database  .... "));
    progressPanel()->setPercent(0);
    progressPanel()->show();
    progressPanel()->raise();
}

void FrmKursBI::endFill()
{
    progressPanel()->setPercent(0);
    progressPanel()->hide();
}

void FrmKursBI::loadDates()
{
    m_filling = true;
    setBusy(true); // the window does not close while the walk holds the tables
    const bool filled = m_data.fillDates(*m_dates, progress());
    m_filling = false;
    setBusy(false);
    m_initialLoad = false;
    if (filled)
        showDates();
}

void FrmKursBI::generateResultBI()
{
    m_filling = true;
    setBusy(true); // the window does not close while the walk holds the tables
    m_data.fillFoundDates(*m_dates, progress());
    m_filling = false;
    setBusy(false);
    m_initialLoad = false;
    showDates();
}

void FrmKursBI::showDates()
{
    // The counter counts the rows listed (the found dates after a search).
    m_dates->publish(md());
    // The first fill is shown when the window is (prepareForShow).
    if (m_loaded)
        refreshCatalogueGrid();
}

void FrmKursBI::showSelectedRecord(int row)
{
    if (m_filling)
        return;
    if (row < 0 || static_cast<std::size_t>(row) >= m_dates->rows().size()) {
        showCounter(-1);
        return;
    }
    const std::optional<BiDayRates> day = m_data.dayRates(m_dates->rows()[static_cast<std::size_t>(row)].record);
    if (!day)
        return; // the record cannot be reached: both tables and the counter stay
    m_day = *day;
    const QLocale locale = UserLocale();
    auto fill = [&locale](RateGrid* grid, const std::vector<BiRateRow>& rates) {
        std::vector<QStringList> texts;
        std::vector<QStringList> tags;
        texts.reserve(rates.size());
        tags.reserve(rates.size());
        for (const BiRateRow& rate : rates) {
            texts.push_back(rate.texts(locale));
            QStringList rowTags;
            for (int c = 0; c < 6; ++c)
                rowTags << rate.cellTag(c);
            tags.push_back(rowTags);
        }
        grid->setRows(std::move(texts), std::move(tags));
    };
    fill(m_views->transactionGrid(), m_day.transaction);
    fill(m_views->banknoteGrid(), m_day.banknote);
    showCounter(row);
}

void FrmKursBI::loadDefaultCurrency()
{
    m_filling = true;
    setBusy(true); // the window does not close while the walk holds the tables
    std::optional<ByCurrencyList> list = m_data.loadDefaultCurrency(progress());
    m_filling = false;
    setBusy(false);
    if (!list)
        return; // no date at all: the grid and the labels keep what they show
    m_views->kursLabel()->setText(RateKindName(RateKind::Transaction));
    m_views->mataUangLabel()->setText(DefaultMataUangLabel());
    showCurrency(*list);
}

void FrmKursBI::generateResultBIMataUang(const RateFieldNames& fields)
{
    m_filling = true;
    setBusy(true); // the window does not close while the walk holds the tables
    const ByCurrencyList list = m_data.listCurrency(fields, progress());
    m_filling = false;
    setBusy(false);
    showCurrency(list);
}

void FrmKursBI::showCurrency(const ByCurrencyList& list)
{
    if (!list.notice.isEmpty()) {
        // The rates cannot be listed (a rate field the table lacks): said, and the list emptied.
        m_views->currencyGrid()->setRows({});
        common::ShowNotice(list.notice, this);
        return;
    }
    const QLocale locale = UserLocale();
    std::vector<QStringList> texts;
    texts.reserve(list.rows.size());
    for (std::size_t i = 0; i < list.rows.size(); ++i)
        texts.push_back(list.texts(i, locale));
    m_views->currencyGrid()->setRows(std::move(texts));
    if (!list.rows.empty()) {
        m_views->currencyGrid()->selectRow(0);
        m_views->currencyGrid()->scrollToTop();
        m_views->tanggalLabel()->setText(list.tanggalLabel);
    }
}

void FrmKursBI::generateDocument()
{
    const int row = catalogue() ? catalogue()->currentRow() : -1;
    const QString dateText = row >= 0 && static_cast<std::size_t>(row) < m_dates->rows().size()
                                 ? FixedDateText(m_dates->rows()[static_cast<std::size_t>(row)].date)
                                 : QString();
    // Without a selected date the document is its title line alone.
    PutBiDocument(*m_rtf1, dateText, m_day.transaction, m_day.banknote, UserLocale(), md().productTitle);
}

void FrmKursBI::executeCommand(int id)
{
    if (m_commandBusy)
        return;
    m_commandBusy = true;
    switch (id) {
    case cmd::Search:
        search();
        break;
    case cmd::PrintDocument:
        print();
        break;
    case cmd::PageSetup:
        if (m_byDateView)
            output::ShowPageSetup(m_rtf1);
        break;
    case cmd::Export:
        if (m_byDateView)
            exportDocument();
        break;
    case cmd::Reload:
        reload();
        break;
    case kByDate:
        if (!m_byDateView)
            switchView(true);
        break;
    case kByCurrency:
        if (m_byDateView)
            switchView(false);
        break;
    case cmd::SortPopup:
    case cmd::NavigatePopup:
    case cmd::SortColumnFirst:
        break;
    default:
        executeFrameCommand(id);
        break;
    }
    m_commandBusy = false;
    commandBars().updateStates();
}

void FrmKursBI::switchView(bool byDate)
{
    beginFill();
    if (byDate)
        loadDates();
    else
        loadDefaultCurrency();
    endFill();
    m_views->showByDate(byDate);
    m_byDateView = byDate;
    if (docview::PaneDock* dock = pane(pane::Catalogue))
        dock->setVisible(byDate);
    commandbars::StatusBar* sb = commandBars().statusBar();
    const QString choice = byDate ? QStringLiteral("Berdasarkan Tanggal") : QStringLiteral("Berdasarkan Mata Uang");
    sb->setPaneText(pane::Caption, QStringLiteral("Pilihan Kurs : ") + choice);
    if (commandbars::StatusPane* p = sb->pane(pane::Caption))
        p->setValue(choice);
}

void FrmKursBI::reload()
{
    beginFill();
    if (m_byDateView)
        loadDates();
    else
        loadDefaultCurrency();
    endFill();
}

void FrmKursBI::search()
{
    if (m_byDateView) {
        FrmSearchBI dialog(this, m_data);
        if (host())
            host()->themeChildFrame(&dialog);
        if (shell::RunModal(dialog) != QDialog::Accepted)
            return;
        common::YieldToEventLoop();
        beginFill();
        generateResultBI();
        endFill();
        return;
    }
    FrmSearchBIMataUang dialog(this, m_data);
    if (host())
        host()->themeChildFrame(&dialog);
    if (shell::RunModal(dialog) != QDialog::Accepted)
        return;
    const BiSearchOutcome& outcome = dialog.outcome();
    m_views->kursLabel()->setText(outcome.kursLabel);
    m_views->mataUangLabel()->setText(outcome.mataUangLabel);
    common::YieldToEventLoop();
    beginFill();
    generateResultBIMataUang(outcome.fields);
    endFill();
}

void FrmKursBI::print()
{
    if (m_byDateView) {
        generateDocument();
        output::ShowPreview(m_rtf1);
        return;
    }
    // The report lists what the by-currency grid shows, in its order: "Tanggal" and the rates.
    output::KursBIReport report;
    report.kursLabel = m_views->kursLabel()->text();
    report.mataUangLabel = m_views->mataUangLabel()->text();
    report.tanggalLabel = m_views->tanggalLabel()->text();
    const RateTableModel* model = m_views->currencyGrid()->rateModel();
    report.rows.reserve(static_cast<std::size_t>(model->rowCount()));
    for (int r = 0; r < model->rowCount(); ++r)
        report.rows.push_back(model->rowTexts(r).mid(1, 4));
    output::ShowKursBICataloguePreview(this, report);
}

void FrmKursBI::exportDocument()
{
    generateDocument();
    // Without a date the document is its title alone: nothing is written, and the reader is told.
    if (catalogue()->currentRow() < 0) {
        output::SayNoDocumentToExport(this);
        return;
    }
    QString name = output::AskExportFileName(this);
    if (!name.isEmpty())
        output::ExportDocument(this, m_rtf1, name);
}

void FrmKursBI::closeTables()
{
    m_data.close();
}

} // namespace rates
