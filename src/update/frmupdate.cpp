/*
 * Builds the "Online Update" dialog and serves as the reporter of one UpdateRun. runUpdate locks
 * the controls, runs the update on the stack while m_run points at it, and passes the outcome to
 * finishRun. During the run, the run calls back into status, phase, listed, downloadState,
 * transferProgress, unzipProgress, unpacked and packageInstalled, which update the grid, the bars
 * and the labels. done decides on every close while m_run is set, and m_closePending carries a
 * put-off close to finishRun.
 */
#include "update/frmupdate.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "markup/markuplabel.h"
#include "shell/appsettings.h"
#include "shell/dialoghelpers.h"
#include "shell/host.h"
#include "shell/updatecheck.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace update {

namespace {

// These texts fill the grid's "Download" and "Install" cells. downloadState compares against
// kCompleted exactly, so a differently spelt "Completed" does not move the selection.
const QString kPending = QStringLiteral("Pending ...");
const QString kProcess = QStringLiteral("Process ...");
const QString kCompleted = QStringLiteral("Completed");
const QString kInstalled = QStringLiteral("Installed");

// The unpacking bar runs over this many steps.
constexpr int kUnzipSteps = 1000;

} // namespace

// Fixed markup that build hands to the notice panel, which is given a height of 150.
QString FrmUpdate::NoticeMarkup()
{
    return QStringLiteral(
        "<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
        "<StackPanel TextBlock.FontFamily='Tahoma'>"
        "   <StackPanel Margin='1, 7, 1, 3' Orientation='Horizontal'>"
        "   <Image Source='12'/><TextBlock Margin='7, 0, 0, 0' VerticalAlignment='Center' "
        "FontWeight='Bold'>PERHATIAN :</TextBlock>"
        "   </StackPanel>"
        "   <Border Height='1' Background='#9ebbdd' />"
        "   <Border Height='1' Background='White' />"
        "   <StackPanel Margin='10'>"
        "   <TextBlock TextWrapping='Wrap'>Sebelum menjalankan fasilitas Online Update pastikan komputer Anda "
        "terkoneksi dengan internet.</TextBlock>"
        "   <TextBlock Margin='0, 9, 0, 0' TextWrapping='Wrap'>Secara default, konfigurasi koneksi internet pada "
        "Online Update Vestara 6.0 mengikuti konfigurasi pada <Run Foreground='Red' "
        "FontWeight='Bold'TextDecorations='Underline'>Browser Internet Explorer</Run>. Untuk melakukan perubahan "
        "konfigurasi koneksi internet, Anda dapat menjalankan <Run Foreground='Red' "
        "FontWeight='Bold'TextDecorations='Underline'>Menu Konfigurasi</Run> pada halaman utama Vestara 6.0. "
        "</TextBlock>"
        "   </StackPanel> "
        "</StackPanel>"
        "</Border>");
}

// The options are moved in before build runs, because build reads makerWebAddress from them.
FrmUpdate::FrmUpdate(UpdateWindowOptions options, QWidget* owner) : QDialog(owner), m_options(std::move(options))
{
    shell::MakeFixedDialog(this, QStringLiteral("frmUpdate"), QStringLiteral("Online Update"));
    build();
}

FrmUpdate::~FrmUpdate() = default;

void FrmUpdate::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    auto* page = new QWidget(m_tabs);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    m_tabs->addTab(page, QStringLiteral("Online Update"));
    root->addWidget(m_tabs, 1);

    m_notice = shell::MakeNoticePanel(page, NoticeMarkup(), 150);
    column->addWidget(m_notice);

    auto* serverRow = new QHBoxLayout;
    auto* serverLabel = new QLabel(QStringLiteral("Server Location :"), page);
    serverLabel->setObjectName(QStringLiteral("Label4"));
    m_server = new QComboBox(page);
    m_server->setObjectName(QStringLiteral("CBServer"));
    m_server->addItems({QStringLiteral("Server 1"), QStringLiteral("Server 2")});
    m_server->setCurrentIndex(0);
    m_server->setMinimumWidth(120);
    serverLabel->setBuddy(m_server);
    serverRow->addWidget(serverLabel);
    serverRow->addWidget(m_server);
    serverRow->addStretch(1);
    column->addLayout(serverRow);

    // The grid is read-only with single-row selection. Its columns follow UpdateGridColumn, so the
    // header labels must keep that order.
    m_grid = new QTableWidget(0, ColumnCount, page);
    m_grid->setObjectName(QStringLiteral("CJGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("RecNo."), QStringLiteral("No."), QStringLiteral("File Name"),
                                       QStringLiteral("Date"), QStringLiteral("Size"), QStringLiteral("Download"),
                                       QStringLiteral("Install")});
    // Wide enough for a package name, a date and "Process ..." in the grid's font, without a
    // scroll bar; "Install" takes the rest.
    const QFontMetrics fm(m_grid->font());
    // Each width is the sample text's pixel width plus 14 for padding. For example, a sample 86
    // pixels wide gives a column of 100.
    const auto fit = [&fm](const char* sample) { return fm.horizontalAdvance(QLatin1String(sample)) + 14; };
    const int widths[ColumnCount] = {50, fit("99."), fit("UPD20150801.zip"), fit("01/08/2015"), fit("999 KB"),
                                     fit("Completed"), 80};
    for (int c = 0; c < ColumnCount; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The RecNo column is filled but never shown. It keeps the package's record number in the
    // server's list beside the row.
    m_grid->setColumnHidden(ColRecNo, true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    column->addWidget(m_grid, 1);

    // The status label shows plain text, wraps, and is at least three lines high, so a long
    // message does not shift the bars below it.
    m_status = new QLabel(QStringLiteral("Klik Update untuk melakukan Online Update ... "), page);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    m_status->setFont(bold);
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMinimumHeight(3 * QFontMetrics(bold).lineSpacing());
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_status);

    // The three bars lie on top of each other; one shows at a time.
    auto* bars = new QGridLayout;
    auto makeBar = [page](const QString& name) {
        auto* bar = new QProgressBar(page);
        bar->setObjectName(name);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setFixedHeight(16);
        return bar;
    };
    m_installBar = makeBar(QStringLiteral("prgProgress"));
    m_unzipBar = makeBar(QStringLiteral("ZipProgress"));
    // The unpacking bar counts in thousandths, so unzipProgress can move it smoothly even through
    // large archives.
    m_unzipBar->setRange(0, kUnzipSteps);
    m_transferBar = makeBar(QStringLiteral("httpProgress"));
    // All three bars sit in the same grid cell. showBar hides all but one, so they never stack.
    bars->addWidget(m_installBar, 0, 0);
    bars->addWidget(m_unzipBar, 0, 0);
    bars->addWidget(m_transferBar, 0, 0);
    column->addLayout(bars);
    showBar(m_installBar);

    m_count = new QLabel(page);
    m_count->setObjectName(QStringLiteral("lblcount"));
    m_count->setMinimumHeight(QFontMetrics(m_count->font()).lineSpacing());
    column->addWidget(m_count);

    auto* buttons = new QHBoxLayout;
    m_web = new QLabel(m_options.makerWebAddress, this);
    m_web->setObjectName(QStringLiteral("Labels_0"));
    m_web->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
    buttons->addWidget(m_web);
    buttons->addStretch(1);
    m_update = new QPushButton(QStringLiteral("Update"), this);
    m_update->setObjectName(QStringLiteral("cmdNext"));
    m_update->setIcon(QIcon(common::JoinPath(common::ProgramFolder(), QStringLiteral("Icons/IM1/1040.svg"))));
    m_update->setIconSize(QSize(16, 16));
    m_stop = shell::MakeButton(this, QStringLiteral("Stop"), QStringLiteral("cmdStop"), 1601);
    m_close = shell::MakeButton(this, QStringLiteral("Tutup"), QStringLiteral("cmdClose"), 1602);
    // autoDefault is off on every button and only Update is the default, so Enter triggers Update
    // and nothing else.
    for (QPushButton* b : {m_update, m_stop, m_close}) {
        b->setMinimumWidth(90);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    m_update->setDefault(true);
    // Stop stays disabled until runUpdate enables it.
    m_stop->setEnabled(false);
    root->addLayout(buttons);

    connect(m_update, &QPushButton::clicked, this, &FrmUpdate::runUpdate);
    connect(m_stop, &QPushButton::clicked, this, &FrmUpdate::stopClicked);
    // Tutup goes through reject, which lands in the overridden done like every other way of
    // closing.
    connect(m_close, &QPushButton::clicked, this, &FrmUpdate::reject);

    // 7350 x 8025 twips.
    setFixedSize(490, 535);
}

void FrmUpdate::showBar(QProgressBar* bar)
{
    for (QProgressBar* b : {m_installBar, m_unzipBar, m_transferBar})
        b->setVisible(b == bar);
}

// Rows outside the grid are ignored. For example, packageInstalled can ask for index+1 past the
// last row. Each call sets a new read-only item in place of the old one.
void FrmUpdate::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_grid->setItem(row, column, item);
}

// Out-of-range rows are ignored, so row 0 of an empty grid does nothing.
void FrmUpdate::selectRow(int row)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    m_grid->selectRow(row);
    m_grid->scrollToItem(m_grid->item(row, ColNo));
}

// --- the run --------------------------------------------------------------------------------------

void FrmUpdate::runUpdate()
{
    // One run per opening of the window.
    if (m_running || m_run || !m_update->isEnabled())
        return;
    // The settings are taken from the program-wide state and the chosen server when the click
    // happens, so a later change to the server choice does not affect a run already under way.
    common::ModDefinition& state = common::md();
    RunSettings settings;
    settings.databaseFolder = state.databaseFolder;
    settings.serverFolder = QUrl(m_options.serverFolders.value(m_server->currentIndex()));
    settings.lastUpdateDate = state.lastUpdateDate;
    settings.proxy = shell::ProxyFromState(state);
    settings.timeoutMs = m_options.timeoutMs;

    // Every control but Stop is locked before the run starts, because the run spins the event loop
    // and clicks still arrive during it.
    m_running = true;
    m_closePending = false;
    m_update->setEnabled(false);
    m_server->setEnabled(false);
    m_stop->setEnabled(true);
    m_close->setEnabled(false);

    // run() returns only when the update has ended. m_run is valid just for that span and is
    // cleared before finishRun, so done, called from finishRun, no longer sees a run.
    UpdateRun run(settings, *this);
    m_run = &run;
    const RunOutcome outcome = run.run();
    m_run = nullptr;
    finishRun(outcome);
}

void FrmUpdate::finishRun(const RunOutcome& outcome)
{
    m_running = false;
    m_lastEnd = outcome.end;
    // Any ending other than Done leaves only Tutup usable. Update stays disabled, which allows one
    // run per opening.
    if (outcome.end != RunEnd::Done) {
        resetUpdateUi();
    } else {
        common::ModDefinition& state = common::md();
        // On success the new date is written to the shared state, and the main window's status bar
        // is refreshed from it.
        state.lastUpdateDate = outcome.newDate;
        if (shell::MainWindowHost* host = shell::mainWindowHost())
            host->updateStatusBarMain();
        m_stop->setEnabled(false);
        m_close->setEnabled(true);
        showBar(m_installBar);
        m_installBar->setValue(0);
        // The run's notices are appended to the status line, each on its own line after CRLF.
        QString text = outcome.status;
        for (const QString& notice : outcome.notices)
            text += QStringLiteral("\r\n") + notice;
        status(text);
    }
    // Only a successful run gets the completion message box. Other endings show only the status
    // line.
    if (outcome.end == RunEnd::Done)
        common::ShowMessage(outcome.status, QStringLiteral("Online Update Selesai"), common::MessageIcon::Information,
                             common::MessageButtons::Ok, this);
    if (m_closePending) {
        // A close that came while the run could not stop: the window goes now that it has ended,
        // and its status line with it. What went wrong, or what a finished run still had to tell
        // (a history it could not keep), is said first.
        QString lost;
        // A failed run passes on its status and a finished run passes on its notices. Any other
        // ending passes on nothing, so no warning is shown.
        if (outcome.end == RunEnd::Failed)
            lost = outcome.status;
        else if (outcome.end == RunEnd::Done)
            lost = outcome.notices.join(QStringLiteral("\r\n"));
        if (!lost.isEmpty())
            common::ShowFailure(lost, QStringLiteral("Online Update"), common::MessageIcon::Warning, this);
        m_closePending = false;
        // m_run is already null here, so done goes straight to emptying the work folder and
        // closing.
        done(QDialog::Rejected);
    }
}

// The grid and counter are emptied and every bar is reset to zero, leaving only Tutup usable.
void FrmUpdate::resetUpdateUi()
{
    m_count->clear();
    for (QProgressBar* b : {m_installBar, m_unzipBar, m_transferBar})
        b->setValue(0);
    m_grid->setRowCount(0);
    m_update->setEnabled(false);
    m_server->setEnabled(false);
    m_stop->setEnabled(false);
    m_close->setEnabled(true);
}

// Only a Yes answer counts as confirmation. No and a dismissed box both return false.
bool FrmUpdate::confirmStop()
{
    return common::ShowMessage(QStringLiteral("Proses Online Update belum selesai \r\nApakah Anda yakin ingin "
                                               "membatalkan proses ini?"),
                                QStringLiteral("Konfirmasi"), common::MessageIcon::Question,
                                common::MessageButtons::YesNo, this) == common::MessageAnswer::Yes;
}

// Without a run, Stop does nothing, and with one it asks first.
void FrmUpdate::stopClicked()
{
    if (!m_run)
        return;
    if (!confirmStop())
        return;
    // The run may have ended while the question was open.
    if (m_run)
        m_run->requestStop();
}

// Close requests are handled in order. During unpacking or installing the close waits for the run.
// A program exit skips the question. A close during a transfer stops only the transfer and keeps
// the window open. Between steps the run is stopped and the close is put off.
void FrmUpdate::done(int result)
{
    if (m_run) {
        if (!m_run->canClose()) {
            // Packages are being unpacked or installed: the run goes on, and the window closes
            // when it has ended.
            m_closePending = true;
            return;
        }
        // The program's end asks nothing: the run stops where it may, and the window goes with
        // it once it has ended.
        const bool programEnds = common::WorkStopRequestedByClose();
        if (!programEnds && !confirmStop())
            return;
        // The modal question spins the event loop, so the run can end while it is open.
        if (!m_run)
            return; // ended meanwhile; the window stays for its outcome
        if (m_run->transferring() && !programEnds) {
            // The transfer ends at once with its error, which the window keeps showing.
            m_run->requestStop();
            return;
        }
        // Between two steps: the run stops at its next test, then the window closes.
        m_run->requestStop();
        m_closePending = true;
        return;
    }
    // The work folder is emptied only when a database folder is set.
    if (const QString database = common::md().databaseFolder; !database.isEmpty())
        ClearWorkFolder(database);
    QDialog::done(result);
}

// --- what the run reports ----------------------------------------------------------------------

void FrmUpdate::status(const QString& text)
{
    m_status->setText(text);
}

void FrmUpdate::counter(const QString& text)
{
    m_count->setText(text);
}

void FrmUpdate::progressRange(int maximum)
{
    // A negative maximum becomes 0, so the bar's range never inverts.
    m_installBar->setRange(0, std::max(0, maximum));
    m_installBar->setValue(0);
}

void FrmUpdate::progressValue(int value)
{
    // The value is clamped into the bar's current range, so an overshoot shows as a full bar.
    m_installBar->setValue(std::clamp(value, m_installBar->minimum(), m_installBar->maximum()));
}

// For example, with index 1 and count 3, row 1 becomes Installed, row 2 becomes Process and row 2
// is selected. With index 2 and count 3, row 2 becomes Installed and stays selected.
void FrmUpdate::packageInstalled(int index, int count)
{
    setCell(index, ColInstall, kInstalled);
    if (index + 1 < count)
        setCell(index + 1, ColInstall, kProcess);
    selectRow(index + 1 < count ? index + 1 : index);
}

void FrmUpdate::returnFocus()
{
    // Gives focus back only while the window is shown and another window holds focus.
    if (isVisible() && !isActiveWindow())
        activateWindow();
}

void FrmUpdate::yield()
{
    common::YieldToEventLoop();
}

void FrmUpdate::phase(Phase p)
{
    m_phase = p;
    switch (p) {
    case Phase::Transfer:
        showBar(m_transferBar);
        m_transferBar->setValue(0);
        break;
    case Phase::Unzip:
        showBar(m_unzipBar);
        m_unzipBar->setValue(0);
        selectRow(0); // the unpacking walks the packages again
        break;
    case Phase::Install:
        m_count->clear();
        // Stop is disabled once installation starts, because installation cannot be stopped.
        m_stop->setEnabled(false);
        showBar(m_installBar);
        m_installBar->setValue(0);
        break;
    }
}

void FrmUpdate::listed(const std::vector<ListedPackage>& packages)
{
    // Setting the row count to 0 first throws away every old item before the new rows are laid
    // out.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(packages.size()));
    for (int i = 0; i < int(packages.size()); ++i) {
        const ListedPackage& p = packages[std::size_t(i)];
        setCell(i, ColRecNo, QString::number(p.record));
        // The visible number counts from 1, while ColRecNo keeps the server's record number.
        setCell(i, ColNo, QStringLiteral("%1.").arg(i + 1));
        setCell(i, ColFileName, p.name);
        setCell(i, ColDate, p.date.toString(QStringLiteral("dd/MM/yyyy")));
        setCell(i, ColSize, p.size);
        setCell(i, ColDownload, kPending);
        setCell(i, ColInstall, kPending);
    }
    selectRow(0);
}

void FrmUpdate::downloadState(int row, const QString& text)
{
    setCell(row, ColDownload, text);
    // Only a completed download moves the selection to the next row, and the last row stays
    // selected.
    if (text == kCompleted)
        selectRow(row + 1 < m_grid->rowCount() ? row + 1 : row);
}

void FrmUpdate::transferProgress(qint64 received, qint64 total)
{
    // A report of (0, 0) marks the end of one transfer. Only the bar is reset, and the counter
    // keeps its last text.
    if (received == 0 && total == 0) {
        // The transfer has ended: the bar starts again for the next one.
        m_transferBar->setValue(0);
        return;
    }
    // With a known length, the bar shows the percentage. For example, 512 of 2048 bytes gives 25.
    if (total > 0 && received < total)
        m_transferBar->setValue(int(received * 100 / total));
    else // no length given, or the last bytes: the bar steps on, short of full
        m_transferBar->setValue(std::min(99, m_transferBar->value() + 10));
    // A negative total counts as unknown, so only the bytes received are shown.
    m_count->setText(total >= 0 ? QStringLiteral("%1 of %2 bytes").arg(received).arg(total)
                                : QStringLiteral("%1 bytes").arg(received));
}

void FrmUpdate::unzipProgress(qint64 done, qint64 total)
{
    // No total means nothing can be measured, so the bar is reset.
    if (total <= 0) {
        m_unzipBar->setValue(0);
        return;
    }
    if (done > total)
        return;
    // For example, 3 of 4 gives 3 * 1000 / 4 = 750 on the 0..1000 bar. The product is 64-bit, so
    // large archives do not overflow before the division.
    m_unzipBar->setValue(int(done * kUnzipSteps / total));
}

// Unpacking walks the rows again, starting from row 0 set in phase(Unzip).
void FrmUpdate::unpacked(int row)
{
    selectRow(row + 1 < m_grid->rowCount() ? row + 1 : row);
}

std::unique_ptr<QDialog> LoadFrmUpdate(QWidget* owner)
{
    // The settings file is read again each time the window is loaded. timeoutMs keeps its default
    // of 30000.
    const shell::AppSettings settings = shell::AppSettings::load(common::ProgramFolder());
    UpdateWindowOptions options;
    options.serverFolders = settings.updateServers;
    options.makerWebAddress = settings.makerWebAddress;
    return std::make_unique<FrmUpdate>(std::move(options), owner);
}

} // namespace update
