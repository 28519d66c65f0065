/*
 * Runs the Kurs BI rate window, which has two views switched by two commands. The by-date view
 * lists the rate dates in the catalogue; selecting one fills the transaction and banknote grids
 * and keeps that day for the printed or exported document. The by-currency view hides the
 * catalogue pane and lists one currency's rates over the dates, printed as a catalogue report.
 * `m_byDateView` records the view shown: it drives the check marks, enables the document and
 * catalogue commands, and routes search, reload and print. Data comes from BiData; each search
 * dialog works on the same BiData before the list is refilled.
 */
#include "rates/frmkursbi.h"

#include "commandbars/control.h"
#include "common/state.h"
#include "common/yield.h"
#include "docview/cataloguegrid.h"
#include "docview/commandids.h"
#include "docview/commandtexts.h"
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

// These two command ids appear in the system menu, the ribbon's lead group, ownCommandState and
// ownCommand, so every copy of each command shares one check and one handler.
constexpr int kByDate = 1634;
constexpr int kByCurrency = 1635;

// The Kurs BI window's bars: "&Berkas", the tab "Dokumentasi Kurs BI" with its view, document and
// catalogue groups, the quick-access bar, the keys and the status panes.
docview::WindowConfig BiBars()
{
    using docview::CommandSpec;
    using docview::SharedCommand;
    const QString bi = QStringLiteral("Kurs BI");
    docview::WindowConfig c;
    c.tabCaption = QStringLiteral("Dokumentasi Kurs BI");
    c.systemMenu = RateSystemMenu({CommandSpec::fromUtf8(kByDate, "Pilihan Kurs Berdasarkan Tanggal"),
                                   CommandSpec::fromUtf8(kByCurrency, "Pilihan Kurs Berdasarkan Mata Uang")});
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
        RateCatalogueGroup(bi, docview::ColumnsOf(BiDateColumns()))};
    c.quickAccess = {docview::HomeCommand(bi)};
    c.keys = {{QStringLiteral("Ctrl+S"), cmd::Search},
              {QStringLiteral("Ctrl+R"), cmd::Reload},
              {QStringLiteral("Ctrl+P"), cmd::PrintDocument},
              {QStringLiteral("Ctrl+X"), cmd::Exit},
              {QStringLiteral("F1"), cmd::Help}};
    docview::StatusPaneSpec choice;
    choice.initialText = QStringLiteral("Pilihan Kurs : Berdasarkan Tanggal");
    choice.caption = QStringLiteral("Pilihan Kurs : ");
    choice.initialValue = QStringLiteral("Berdasarkan Tanggal");
    choice.prefix = QStringLiteral("Pilihan Kurs : ");
    docview::StatusPaneSpec source;
    source.initialText = source.caption = QStringLiteral("Sumber : Bank Indonesia");
    SetRateStatusPanes(c, QStringLiteral("Kurs Bank Indonesia"), choice, source);
    return c;
}

} // namespace

docview::CatalogueWindowConfig BiWindowConfig()
{
    docview::CatalogueWindowConfig c =
        RateWindowConfig(BiBars(), QStringLiteral("Kurs BI"), QStringLiteral("Katalog Kurs BI"));
    docview::PaneConfig& dates = c.panes.front();
    dates.sideWidth = 210;
    // The dates pane has a fixed width of 210 and no commands of its own; switchView shows it for
    // the by-date view and hides it otherwise.
    dates.fixed = true;
    dates.commands = false; // the view switch alone hides and shows it
    c.progressTabCaption = QStringLiteral("Harap Tunggu ....      ");
    return c;
}

FrmKursBI::FrmKursBI(shell::MainWindowHost* host) : RateWindow(BiWindowConfig(), host), m_data(md())
{
    setObjectName(QStringLiteral("frmKursBI"));
}

void FrmKursBI::loadStarting()
{
    // Each load starts in the by-date view, matching the page BiViews shows first.
    m_byDateView = true;
}

QWidget* FrmKursBI::createMainArea()
{
    m_views = new BiViews(clientArea());
    return m_views;
}

void FrmKursBI::ownCommandState(commandbars::Control& control)
{
    switch (control.id()) {
    case cmd::SortPopup:
    case cmd::NavigatePopup:
    case cmd::PageSetup:
    case cmd::Export:
        // These commands are disabled in the by-currency view. ownCommand still checks the view
        // for page setup and export before acting.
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

void FrmKursBI::withReloadPanel(const std::function<void()>& work)
{
    runWithReloadPanel(QStringLiteral("Reload Database  .... "), work);
}

void FrmKursBI::loadRows()
{
    // fillDates returns false when DFBIDATA has no date; that result goes to fillRows.
    fillRows([this](const ProgressFn& progress) { return m_data.fillDates(*m_dates, progress); });
}

void FrmKursBI::generateResultBI()
{
    // The found dates, even none: the counter counts the rows listed.
    fillRows([this](const ProgressFn& progress) {
        m_data.fillFoundDates(*m_dates, progress);
        return true;
    });
}

void FrmKursBI::showSelectedRecord(int row)
{
    // A row outside the list, such as -1 when nothing is selected, only clears the counter.
    if (row < 0 || static_cast<std::size_t>(row) >= m_dates->rows().size()) {
        showCounter(-1);
        return;
    }
    const std::optional<BiDayRates> day = m_data.dayRates(m_dates->rows()[static_cast<std::size_t>(row)].record);
    if (!day)
        return; // the record cannot be reached: both tables and the counter stay
    // The day is kept so that generateDocument can build the document from the last date shown.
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
            // Each row gets one tag per column. Name, code and unit return empty tags, and so does
            // a missing rate, so those cells are shaded under RateShading::UntaggedCells.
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
    std::optional<ByCurrencyList> list;
    {
        // The hold lasts only for this block and ends before the labels and grid are changed.
        FillHold hold(*this);
        list = m_data.loadDefaultCurrency(fillProgress());
    }
    if (!list)
        return; // no date at all: the grid and the labels keep what they show
    // The default list holds the US dollar's transaction rates, so both labels are reset to name
    // those.
    m_views->kursLabel()->setText(RateKindName(RateKind::Transaction));
    m_views->mataUangLabel()->setText(DefaultMataUangLabel());
    showCurrency(*list);
}

void FrmKursBI::generateResultBIMataUang(const RateFieldNames& fields)
{
    ByCurrencyList list;
    {
        FillHold hold(*this);
        list = m_data.listCurrency(fields, fillProgress());
    }
    showCurrency(list);
}

void FrmKursBI::showCurrency(const ByCurrencyList& list)
{
    // A list carrying a notice has no rows.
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
    // An empty list leaves the date label as it was; for example, the range from an earlier search
    // stays shown.
    if (!list.rows.empty()) {
        m_views->currencyGrid()->selectRow(0);
        m_views->currencyGrid()->scrollToTop();
        m_views->tanggalLabel()->setText(list.tanggalLabel);
    }
}

void FrmKursBI::generateDocument()
{
    // With no catalogue, or no row selected, the date text is empty.
    const int row = catalogue() ? catalogue()->currentRow() : -1;
    const QString dateText = row >= 0 && static_cast<std::size_t>(row) < m_dates->rows().size()
                                 ? FixedDateText(m_dates->rows()[static_cast<std::size_t>(row)].date)
                                 : QString();
    // Without a selected date the document is its title line alone.
    PutBiDocument(*rtf1(), dateText, m_day.transaction, m_day.banknote, UserLocale(), md().productTitle);
}

bool FrmKursBI::ownCommand(int id)
{
    switch (id) {
    case cmd::Search:
        search();
        return true;
    case cmd::PrintDocument:
        print();
        return true;
    case cmd::PageSetup:
        // Page setup and export are consumed even in the by-currency view, where they do nothing,
        // so they are not passed on.
        if (m_byDateView)
            output::ShowPageSetup(rtf1());
        return true;
    case cmd::Export:
        if (m_byDateView)
            exportDocument();
        return true;
    case cmd::Reload:
        reload();
        return true;
    case kByDate:
        if (!m_byDateView)
            switchView(true);
        return true;
    case kByCurrency:
        if (m_byDateView)
            switchView(false);
        return true;
    // These are consumed here without any action of their own.
    case cmd::SortPopup:
    case cmd::NavigatePopup:
    case cmd::SortColumnFirst:
        return true;
    default:
        return false;
    }
}

void FrmKursBI::commandFinished(int /*id*/)
{
    // After every command the states are refreshed, so the enabled and checked states follow a
    // changed `m_byDateView`.
    commandBars().updateStates();
}

void FrmKursBI::switchView(bool byDate)
{
    // The new view's data is loaded before the page switches, then the flag, the catalogue pane
    // and the caption pane follow.
    withReloadPanel([this, byDate] {
        if (byDate)
            loadRows();
        else
            loadDefaultCurrency();
    });
    m_views->showByDate(byDate);
    m_byDateView = byDate;
    if (docview::PaneDock* dock = pane(pane::Catalogue))
        dock->setVisible(byDate);
    showInfo(pane::Caption, byDate ? QStringLiteral("Berdasarkan Tanggal") : QStringLiteral("Berdasarkan Mata Uang"));
}

void FrmKursBI::reload()
{
    withReloadPanel([this] {
        if (m_byDateView)
            loadRows();
        else
            loadDefaultCurrency();
    });
}

void FrmKursBI::search()
{
    if (m_byDateView) {
        FrmSearchBI dialog(this, m_data);
        if (host())
            host()->themeChildFrame(&dialog);
        if (shell::RunModal(dialog) != QDialog::Accepted)
            return;
        // Pending events are processed before the long refill begins.
        common::YieldToEventLoop();
        withReloadPanel([this] { generateResultBI(); });
        return;
    }
    FrmSearchBIMataUang dialog(this, m_data);
    if (host())
        host()->themeChildFrame(&dialog);
    if (shell::RunModal(dialog) != QDialog::Accepted)
        return;
    // The outcome is read from the dialog, which lives until this function returns.
    const BiSearchOutcome& outcome = dialog.outcome();
    // The labels take the search's kind and currency before the rates are listed.
    m_views->kursLabel()->setText(outcome.kursLabel);
    m_views->mataUangLabel()->setText(outcome.mataUangLabel);
    common::YieldToEventLoop();
    withReloadPanel([this, &outcome] { generateResultBIMataUang(outcome.fields); });
}

void FrmKursBI::print()
{
    if (m_byDateView) {
        generateDocument();
        output::ShowPreview(rtf1());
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
    // An empty name writes nothing.
    if (!name.isEmpty())
        output::ExportDocument(this, rtf1(), name);
}

} // namespace rates
