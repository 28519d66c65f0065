#include "rates/frmkurskmk.h"

#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "common/messages.h"
#include "common/state.h"
#include "docview/cataloguegrid.h"
#include "docview/commandids.h"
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

#include <QHash>

namespace rates {

using cmdbars::Item;
using vestara::md;
namespace cmd = docview::cmd;
namespace pane = docview::pane;

namespace {

constexpr int kDasarHukum = 1632;
constexpr int kReload = 1633;
constexpr int kSearch = 1001;
constexpr int kExport = 1067;

const QString kHelp1632 = QStringLiteral(
    "Dasar Hukum, digunakan untuk melihat Peraturan yang menjadi dasar hukum atau sumber data dari Kurs KMK "
    "yang ditampilkan.");
const QString kHelp1060 = QStringLiteral("Pengaturan Halaman, digunakan untuk mengatur halaman dokumen.");
const QString kHelp1006 =
    QStringLiteral("Cetak Dokumen, digunakan untuk mencetak dokumen yang sedang dibuka.");
const QString kHelp1067 = QStringLiteral(
    "Ekspor Dokumen, digunakan untuk mengekspor dokumen ke dalam format Ms Word, rtf, pdf dan format lainnya "
    "yang kemudian dapat disimpan di lokasi yang diinginkan.");
const QString kHelp1001 = QStringLiteral(
    "Pencarian Data, digunakan untuk melakukan pencarian data Kurs KMK yang ada pada database Vestara 6.0. "
    "Pencarian dilakukan berdasarkan tanggal berlakunya Kurs yang bersangkutan.");
const QString kHelp1633 = QStringLiteral(
    "Reload Database, digunakan untuk memuat ulang database Kurs KMK sehingga ditampilkan sesuai dengan posisi "
    "awal.");
const QString kHelp1013 =
    QStringLiteral("Urut Berdasarkan, digunakan untuk mengurutkan Katalog Kurs KMK berdasarkan Tanggal.");
const QString kHelp1014 = QStringLiteral("Navigasi, digunakan untuk melakukan navigasi pada Katalog Kurs KMK.");
const QString kHelp1059 = QStringLiteral(
    "Halaman Utama, keluar dari halaman Kurs KMK dan kembali ke halaman utama Vestara 6.0.");
const QString kHelp1032 = QStringLiteral(
    "Pengaturan, digunakan untuk mengatur tampilan fitur Kurs KMK seperti merubah Posisi Katalog dan "
    "menampilkan atau menyembunyikan Katalog.");

const std::vector<RateColumn>& rateColumns()
{
    static const std::vector<RateColumn> columns{{QStringLiteral("No."), 40, Qt::AlignRight},
                                                 {QStringLiteral("Mata Uang"), 220, Qt::AlignLeft},
                                                 {QStringLiteral("Per (/)"), 60, Qt::AlignHCenter},
                                                 {QStringLiteral("Nilai Tukar"), 80, Qt::AlignRight},
                                                 {QStringLiteral("Keterangan"), 250, Qt::AlignLeft}};
    return columns;
}

// The sort a catalogue command or header click asks for: "ASCEND(TGLAWAL)", "DESCEND(TGLAKHIR)".
bool ParseSort(const QString& expression, KmkSortColumn& column, bool& descending)
{
    const QString e = expression.toUpper().remove(QLatin1Char(' '));
    descending = e.startsWith(QLatin1String("DESCEND("));
    if (!descending && !e.startsWith(QLatin1String("ASCEND(")))
        return false;
    if (e.contains(QLatin1String("TGLAWAL")))
        column = KmkSortColumn::Start;
    else if (e.contains(QLatin1String("TGLAKHIR")))
        column = KmkSortColumn::End;
    else
        return false;
    return true;
}

void ShowNoDocument(QWidget* parent)
{
    vestara::ShowMessage(QStringLiteral("Tidak ada dokumen yang dapat diekspor."), QStringLiteral("Info"),
                         vestara::MessageIcon::Information, vestara::MessageButtons::Ok, parent);
}

} // namespace

FrmKursKMK::FrmKursKMK(shell::MainWindowHost* host) : CatalogueWindow(host), m_data(md())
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

    // The catalogue reads its texts from the rows the fill made (by the row's record number).
    const auto cell = [this](const QString& record, auto text) {
        const auto at = m_byRecord.constFind(record.toInt());
        return at == m_byRecord.cend() ? QString() : text(m_rows[*at]);
    };
    const QString dateFormat = ShortDateFormat(UserLocale());
    using docview::CatalogueColumn;
    const auto recordColumn = &CatalogueColumn::recordNumber;
    docview::CatalogueSpec catalogue;
    catalogue.title = QStringLiteral("Katalog Kurs KMK");
    catalogue.columns = {
        recordColumn(QStringLiteral("RecNo."), 40).aligned(Qt::AlignRight | Qt::AlignVCenter).hiddenColumn(),
        recordColumn(QStringLiteral("ID."), 40)
            .aligned(Qt::AlignCenter)
            .hiddenColumn()
            .formattedBy([cell](const QString& r) {
                return cell(r, [](const KmkDecreeRow& row) { return QString::number(row.id); });
            }),
        recordColumn(QStringLiteral("Tgl Awal"), 80)
            .aligned(Qt::AlignCenter)
            .formattedBy([cell, dateFormat](const QString& r) {
                return cell(r, [&](const KmkDecreeRow& row) { return DateText(row.start, dateFormat); });
            }),
        recordColumn(QStringLiteral("Tgl Akhir"), 80)
            .aligned(Qt::AlignCenter)
            .formattedBy([cell, dateFormat](const QString& r) {
                return cell(r, [&](const KmkDecreeRow& row) { return DateText(row.end, dateFormat); });
            }),
        recordColumn(QStringLiteral("Dasar Hukum"), 105).formattedBy([cell](const QString& r) {
            return cell(r, [](const KmkDecreeRow& row) { return row.number; });
        })};
    catalogue.headerSorts = {{2, QStringLiteral("TGLAWAL"), QStringLiteral("TGLAWALDESC"), QStringLiteral("TGLAWALASC")},
                             {3, QStringLiteral("TGLAKHIR"), QStringLiteral("TGLAKHIRDESC"),
                              QStringLiteral("TGLAKHIRASC")}};
    catalogue.sortCommands = {{1015, QStringLiteral("ASCEND(TGLAWAL)")},
                              {1016, QStringLiteral("DESCEND(TGLAWAL)")},
                              {1017, QStringLiteral("ASCEND(TGLAKHIR)")},
                              {1018, QStringLiteral("DESCEND(TGLAKHIR)")}};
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

    vestara::ErrorInfo failure;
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
    cmdbars::CommandBars& bars = commandBars();
    bars.setExecuteHandler([this](int id) { executeCommand(id); });
    bars.setUpdateHandler([this](cmdbars::Control& c) { updateFrameCommandState(c); });
    cmdbars::Ribbon* ribbon = bars.ribbon();
    ribbon->setContextMenuTexts(QStringLiteral("Tampilkan Quick Access Toolbar di Bawah Ribbon"),
                                QStringLiteral("Perkecil Ribbon"), QStringLiteral("Perbesar Ribbon"));
    ribbon->setSystemButton(QStringLiteral("&Berkas"),
                            {Item::button(kDasarHukum, QStringLiteral("Dasar Hukum")),
                             Item::button(cmd::PageSetup, QStringLiteral("Pengaturan Dokumen")).separated(),
                             Item::button(cmd::PrintDocument, QStringLiteral("Cetak Dokumen")),
                             Item::button(kExport, QStringLiteral("Ekspor Dokumen")).separated(),
                             Item::button(kSearch, QStringLiteral("Pencarian Data")).separated(),
                             Item::button(kReload, QStringLiteral("Reload Database")),
                             Item::button(cmd::Exit, QStringLiteral("Keluar")).separated()});
    ribbon->addTabRowItem(Item::button(cmd::Help, QStringLiteral("User's Guide")));
    auto sortBy = [](int id, const QString& caption, int asc, int desc) {
        return Item::dropDown(id, caption,
                              {Item::button(asc, QStringLiteral("Ascending")),
                               Item::button(desc, QStringLiteral("Descending"))});
    };
    using cmdbars::RibbonGroup;
    using cmdbars::RibbonTab;
    ribbon->insertTab(
        0, RibbonTab{130,
                     QStringLiteral("Dokumentasi Kurs KMK"),
                     {RibbonGroup{152,
                                  QStringLiteral("Dokumen"),
                                  {Item::button(kDasarHukum, QStringLiteral("Dasar Hukum"), kHelp1632),
                                   Item::button(cmd::PageSetup, QStringLiteral("Pengaturan Halaman"), kHelp1060)
                                       .separated(),
                                   Item::button(cmd::PrintDocument, QStringLiteral("Cetak Dokumen"), kHelp1006)
                                       .separated(),
                                   Item::button(kExport, QStringLiteral("Ekspor Dokumen"), kHelp1067).separated()}},
                      RibbonGroup{153,
                                  QStringLiteral("Katalog Kurs KMK"),
                                  {Item::button(kSearch, QStringLiteral("Pencarian Data"), kHelp1001),
                                   Item::button(kReload, QStringLiteral("Reload Database"), kHelp1633).separated(),
                                   Item::dropDown(1013, QStringLiteral("Urut Berdasarkan"),
                                                  {sortBy(1055, QStringLiteral("Tanggal Awal"), 1015, 1016),
                                                   sortBy(1056, QStringLiteral("Tanggal Akhir"), 1017, 1018)},
                                                  kHelp1013)
                                       .separated()
                                       .small(),
                                   Item::dropDown(1014, QStringLiteral("Navigasi"),
                                                  {Item::button(cmd::First, QStringLiteral("Awal")),
                                                   Item::button(cmd::Previous, QStringLiteral("Sebelumnya")),
                                                   Item::button(cmd::Next, QStringLiteral("Berikutnya")),
                                                   Item::button(cmd::Last, QStringLiteral("Akhir"))},
                                                  kHelp1014)
                                       .small()}}}});
    ribbon->setCurrentTab(0);
    ribbon->setQuickAccessItems(
        {Item::button(cmd::HomePage, QStringLiteral("Halaman Utama"), kHelp1059),
         Item::dropDown(cmd::Settings, QStringLiteral("Pengaturan"),
                        {Item::button(cmd::SaveDisplaySettings, QStringLiteral("Simpan Pengaturan")),
                         Item::button(cmd::ResetDisplaySettings, QStringLiteral("Reset Pengaturan (default)")),
                         Item::button(1035, QStringLiteral("Pindahkan Panel Katalog ke Kiri")).separated(),
                         Item::button(1036, QStringLiteral("Pindahkan Panel Katalog ke Kanan")),
                         Item::button(1037, QStringLiteral("Pindahkan Panel Katalog ke Atas")),
                         Item::button(1038, QStringLiteral("Pindahkan Panel Katalog ke Bawah")),
                         Item::button(cmd::ShowCataloguePane, QStringLiteral("Tampilkan Panel Katalog")).separated()},
                        kHelp1032)
             .separated()
             .withStyle(cmdbars::ButtonStyle::IconAndCaption)});
    const std::pair<const char*, int> keys[] = {
        {"Ctrl+P", cmd::PrintDocument}, {"Ctrl+E", kExport}, {"Ctrl+X", cmd::Exit}, {"F1", cmd::Help}};
    for (const auto& [key, id] : keys)
        bars.addKeyBinding(QKeySequence(QString::fromLatin1(key)), id);
}

void FrmKursKMK::buildStatusBar()
{
    cmdbars::StatusBar* sb = commandBars().statusBar();
    cmdbars::StatusPane* status = sb->addPane(pane::Status, QStringLiteral("Kurs KMK"));
    status->setCaption(QStringLiteral("Kurs KMK"));
    status->setMargins(8, 8);
    cmdbars::StatusPane* period = sb->addPane(pane::Caption, QString());
    period->setCaption(QStringLiteral("Masa Berlaku"));
    period->setStretch(true);
    cmdbars::StatusPane* basis = sb->addPane(pane::Detail, QString());
    basis->setCaption(QStringLiteral("Dasar Hukum"));
    sb->setDividerAfter(1);
    sb->setCustomizable(true);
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
    std::optional<std::vector<KmkDecreeRow>> rows = m_data.listDecrees(progress);
    m_filling = false;
    setBusy(false);
    m_initialLoad = false;
    progressPanel()->setPercent(0);
    if (!rows)
        return; // no decree: the grids keep what they show
    m_rows = std::move(*rows);
    showRows();
}

void FrmKursKMK::showRows()
{
    vestara::ModDefinition& s = md();
    s.recordList.clear();
    s.recordList.reserve(m_rows.size());
    for (const KmkDecreeRow& row : m_rows)
        s.recordList.push_back(row.record);
    s.recordCount = static_cast<std::int32_t>(m_rows.size());
    m_byRecord.clear();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_byRecord.insert(m_rows[i].record, i);
    // The first fill is shown when the window is (prepareForShow).
    if (m_loaded)
        refreshCatalogueGrid();
}

void FrmKursKMK::applySort(const QString& expression)
{
    KmkSortColumn column = KmkSortColumn::Start;
    bool descending = true;
    if (!ParseSort(expression, column, descending))
        return;
    SortDecrees(m_rows, column, descending);
    showRows();
}

int FrmKursKMK::selectedRow() const
{
    const int row = catalogue() ? catalogue()->currentRow() : -1;
    return row >= 0 && static_cast<std::size_t>(row) < m_rows.size() ? row : -1;
}

void FrmKursKMK::showSelectedRecord(int row)
{
    if (m_filling)
        return;
    closeLegalBasis();
    cmdbars::StatusBar* sb = commandBars().statusBar();
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) {
        m_rates->setRows({});
        showCounter(-1);
        return;
    }
    const KmkDecreeRow& decree = m_rows[static_cast<std::size_t>(row)];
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
    const KmkDecreeRow& decree = m_rows[static_cast<std::size_t>(row)];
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
    case kSearch:
        search();
        break;
    case cmd::PrintDocument:
        if (generateDocument())
            output::ShowPreview(m_rtf1);
        break;
    case cmd::PageSetup:
        output::ShowPageSetup(m_rtf1);
        break;
    case kExport:
        exportDocument();
        break;
    case kDasarHukum:
        if (!md().secondaryWindowOpen)
            showLegalBasis();
        break;
    case kReload:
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
    FrmSearchKursKMK dialog(this, m_data, m_rows);
    if (host())
        host()->themeChildFrame(&dialog);
    if (shell::RunModal(dialog) == QDialog::Accepted && dialog.foundRow() >= 0)
        catalogue()->selectRow(dialog.foundRow());
}

void FrmKursKMK::exportDocument()
{
    // Without a decree there is no document: nothing is written, and the reader is told so.
    if (!generateDocument()) {
        ShowNoDocument(this);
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
    const LegalBasis basis = m_data.legalBasis(m_rows[static_cast<std::size_t>(row)].record);
    if (!basis.opened) {
        vestara::ShowNotice(basis.notice, this);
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
