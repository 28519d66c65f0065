/*
 * Lets the user browse, open, delete, back up and restore saved search results through one
 * SearchHistory object, which `load()` creates and every button slot then uses. `load()` must
 * succeed before the dialog is shown. The record buttons call into the history and then
 * `showRecord()` re-reads its current row, so the view always follows the history's own cursor.
 * Each slot that does work wraps it in `setBusy(true/false)`, and while `m_busy` is set the tab
 * page, Open, Close and the hint toggle are disabled and both `reject()` and `closeEvent()` refuse
 * to close.
 */
#include "search/searchhistorydialog.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "search/hintpages.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "shell/hintpanel.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace search {

using namespace common;

namespace {

// Builds one of the four record-navigation buttons at a fixed 26×24 size, so the button row in
// `nav` keeps its width whatever the icon.
QToolButton* navButton(const char* name, const QString& tip, int icon, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    shell::SetButtonIcon(b, icon);
    b->setFixedSize(26, 24);
    return b;
}

// Shows a critical message titled "Error" with the heading and detail joined by CRLF. An empty
// detail shows the heading alone, which is why restore's default case can pass an empty
// `r.error.text`.
void fail(QWidget* parent, const QString& what, const QString& detail)
{
    ShowFailure(detail.isEmpty() ? what : what + QStringLiteral("\r\n") + detail, QStringLiteral("Error"),
                MessageIcon::Critical, parent);
}

} // namespace

// Builds the widgets only. The history object is made in `load()`, so nothing here reads records,
// and the buttons are first enabled or disabled by `showRecord()` in `load()`.
SearchHistoryDialog::SearchHistoryDialog(QWidget* owner) : QDialog(owner)
{
    shell::MakeFixedDialog(this, QStringLiteral("frmSearchHistory"), QStringLiteral("Riwayat Pencarian"));
    m_hints = shell::MakeHintPanel(this, 179);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    auto* page = new QWidget(m_tabs);
    m_tabs->addTab(page, QStringLiteral("Riwayat Pencarian"));

    // MakeCriteriaDetails returns the details group and sets `m_name` through the out-pointer.
    // `m_name` is used from here on for the file name display.
    m_details = MakeCriteriaDetails(page, &m_name);
    QGroupBox* details = m_details.box;

    m_first = navButton("cmdFirst", QStringLiteral("Pertama"), 1021, page);
    m_previous = navButton("cmdPrevious", QStringLiteral("Sebelumnya"), 1023, page);
    m_next = navButton("cmdNext", QStringLiteral("Berikutnya"), 1022, page);
    m_last = navButton("cmdLast", QStringLiteral("Terakhir"), 1024, page);
    m_info = new QLineEdit(page);
    m_info->setObjectName(QStringLiteral("txtInfo"));
    m_info->setReadOnly(true);
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setFixedWidth(96);
    m_info->setFocusPolicy(Qt::NoFocus);
    auto* nav = new QHBoxLayout;
    nav->setSpacing(2);
    nav->addStretch(1);
    nav->addWidget(m_first);
    nav->addWidget(m_previous);
    nav->addSpacing(4);
    nav->addWidget(m_info);
    nav->addSpacing(4);
    nav->addWidget(m_next);
    nav->addWidget(m_last);
    nav->addStretch(1);

    m_delete = new QPushButton(QStringLiteral("Hapus"), page);
    m_delete->setObjectName(QStringLiteral("cmdHapus"));
    m_clear = new QPushButton(QStringLiteral("Hapus Semua"), page);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    m_backup = new QPushButton(QStringLiteral("Backup"), page);
    m_backup->setObjectName(QStringLiteral("cmdBackup"));
    m_restore = new QPushButton(QStringLiteral("Restore"), page);
    m_restore->setObjectName(QStringLiteral("cmdRestore"));
    shell::SetButtonIcon(m_delete, 1604);
    shell::SetButtonIcon(m_clear, 1605);
    shell::SetButtonIcon(m_backup, 1603);
    shell::SetButtonIcon(m_restore, 1606);
    auto* actions = new QHBoxLayout;
    // Auto-default is switched off so that pressing Enter in the dialog cannot fall through to
    // Delete, Clear, Backup or Restore.
    for (QPushButton* b : {m_delete, m_clear, m_backup, m_restore}) {
        b->setAutoDefault(false);
        actions->addWidget(b);
    }

    m_flood = shell::MakePercentBar(page);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(10, 10, 10, 10);
    pageLayout->setSpacing(8);
    pageLayout->addWidget(details);
    pageLayout->addLayout(nav);
    pageLayout->addLayout(actions);
    pageLayout->addWidget(m_flood);
    pageLayout->addStretch(1);

    m_toggle = shell::MakeHintToggle(this);
    m_open = shell::MakeButton(this, QStringLiteral("Buka"), QStringLiteral("cmdBuka"), 1005);
    m_close = shell::MakeButton(this, QStringLiteral("Batal"), QStringLiteral("cmdTutup"), 1602);
    shell::LayOutHintedDialog(this, m_hints, m_tabs, m_toggle, {m_open, m_close});

    connect(m_first, &QToolButton::clicked, this, &SearchHistoryDialog::showFirst);
    connect(m_previous, &QToolButton::clicked, this, &SearchHistoryDialog::showPrevious);
    connect(m_next, &QToolButton::clicked, this, &SearchHistoryDialog::showNext);
    connect(m_last, &QToolButton::clicked, this, &SearchHistoryDialog::showLast);
    connect(m_open, &QPushButton::clicked, this, &SearchHistoryDialog::openSaved);
    connect(m_delete, &QPushButton::clicked, this, &SearchHistoryDialog::deleteSaved);
    connect(m_clear, &QPushButton::clicked, this, &SearchHistoryDialog::clearHistory);
    connect(m_backup, &QPushButton::clicked, this, &SearchHistoryDialog::backupHistory);
    connect(m_restore, &QPushButton::clicked, this, &SearchHistoryDialog::restoreHistory);
    // Batal goes through `reject()`, so it is refused like the window's close box while work runs.
    connect(m_close, &QPushButton::clicked, this, &SearchHistoryDialog::reject);
    connect(m_toggle, &shell::HintToggleButton::toggled, this, &SearchHistoryDialog::hintToggled);
}

SearchHistoryDialog::~SearchHistoryDialog() = default;

// On a history table that cannot be opened, it reports where the table was looked for, sets
// `formLoadFailed` and returns false, and the caller must not show the dialog. On success it sizes
// the tab so the hint pages fit. For example, pages needing 400 against a tab hint of 300 give the
// tab a minimum height of 360. It then fixes the dialog at its size hint, at least 560 wide.
bool SearchHistoryDialog::load()
{
    ModDefinition& s = md();
    m_hints->setPages(HistoryHintPages());
    m_history = std::make_unique<SearchHistory>(s);
    if (!m_history->open()) {
        // Said plainly: where the table was looked for.
        ShowFailure(SaveListUnavailableText(s), QStringLiteral("Error"), MessageIcon::Critical,
                    parentWidget());
        s.formLoadFailed = true;
        return false;
    }
    showRecord();
    const int needed = m_hints->heightForPages(m_hints->width());
    if (needed > m_tabs->sizeHint().height())
        m_tabs->setMinimumHeight(needed - 40);
    setMinimumWidth(560);
    setFixedSize(sizeHint());
    return true;
}

// With no history or no current row, every record control is disabled through `clearView()`.
// Otherwise all of them are enabled, and the counter reads position then count, e.g. "3 dari 7".
void SearchHistoryDialog::showRecord()
{
    const auto row = m_history ? m_history->current() : std::nullopt;
    if (!row) {
        clearView();
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_delete, m_clear, m_backup, m_first, m_previous,
                                                      m_next, m_last, m_open})
        w->setEnabled(true);
    m_name->setText(row->fileName);
    // Scrolls a long file name back to its start; the full name stays readable in the tooltip.
    m_name->setCursorPosition(0);
    m_name->setToolTip(row->fileName);
    m_details.show(row->summary, FormatCreated(row->created));
    m_info->setText(QString::number(m_history->position()) + QStringLiteral(" dari ") +
                    QString::number(m_history->count()));
}

// Disabling the buttons here is what keeps Open, Delete and the navigation from acting on an empty
// history.
void SearchHistoryDialog::clearView()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_delete, m_clear, m_backup, m_first, m_previous,
                                                      m_next, m_last, m_open})
        w->setEnabled(false);
    m_name->setText(QStringLiteral("-"));
    m_name->setToolTip(QString());
    m_details.clear();
    m_info->setText(QStringLiteral("0 dari 0"));
}

// Disabling `m_tabs` covers the navigation and action buttons. Open is handled separately because
// it sits outside the tab, and it is enabled only when records exist. Callers follow
// `setBusy(false)` with `showRecord()` to restore the per-record state.
void SearchHistoryDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_tabs->setEnabled(!busy);
    m_open->setEnabled(!busy && m_history && m_history->count() > 0);
    m_close->setEnabled(!busy);
    m_toggle->setEnabled(!busy);
    if (!busy)
        m_flood->setValue(0);
}

// Progress callback for backup and restore: moves the bar and hands back true for every value.
bool SearchHistoryDialog::progress(int percent)
{
    m_flood->setValue(percent);
    return true;
}

void SearchHistoryDialog::showFirst()
{
    m_history->first();
    showRecord();
}

void SearchHistoryDialog::showPrevious()
{
    m_history->previous();
    showRecord();
}

void SearchHistoryDialog::showNext()
{
    m_history->next();
    showRecord();
}

void SearchHistoryDialog::showLast()
{
    m_history->last();
    showRecord();
}

// The BusyPointer lives in an inner scope so the cursor is restored before the buttons come back.
// A failed reopen returns without a message here. On success the result is published,
// `m_listChanged` is set, and the dialog is accepted.
void SearchHistoryDialog::openSaved()
{
    if (m_busy || !m_history->current())
        return;
    setBusy(true);
    std::optional<SearchHistory::Reopened> reopened;
    {
        const shell::BusyPointer pointer;
        reopened = m_history->reopen([this](int p) { m_flood->setValue(p); });
    }
    setBusy(false);
    if (!reopened)
        return;
    PublishSavedResult(md(), std::move(*reopened));
    m_listChanged = true;
    accept();
    YieldToEventLoop(true);
}

// Asks for confirmation naming the file, with Yes as the default answer. After the delete,
// `showRecord()` shows whichever row the history has made current. Any error is reported only
// after the view has been refreshed.
void SearchHistoryDialog::deleteSaved()
{
    const auto row = m_history->current();
    if (m_busy || !row)
        return;
    if (ShowMessage(QStringLiteral("Hapus Berkas ") + row->fileName +
                        QStringLiteral(" dari Tabel Riwayat Pencarian?"),
                    QStringLiteral("Konfirmasi"), MessageIcon::Question, MessageButtons::YesNo,
                    MessageAnswer::Yes, this) != MessageAnswer::Yes)
        return;
    setBusy(true);
    ErrorInfo e;
    {
        const shell::BusyPointer pointer;
        e = m_history->deleteCurrent();
    }
    setBusy(false);
    showRecord();
    if (e)
        ReportError(e, this);
}

// Does nothing when the history is empty. Otherwise it asks once and then clears through
// `clearListed()`.
void SearchHistoryDialog::clearHistory()
{
    if (m_busy || m_history->count() == 0)
        return;
    if (ShowMessage(QStringLiteral("Hapus seluruh data Riwayat Pencarian?"), QStringLiteral("Konfirmasi"),
                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes,
                    this) != MessageAnswer::Yes)
        return;
    setBusy(true);
    ErrorInfo e;
    {
        const shell::BusyPointer pointer;
        e = m_history->clearListed();
    }
    setBusy(false);
    showRecord();
    if (e)
        ReportError(e, this);
}

// Opens a save or open file chooser in the user files folder, limited to .dbf tables. An empty
// return means the user cancelled, and both callers check for that.
QString SearchHistoryDialog::chooseTable(const QString& title, const QString& name, bool save)
{
    shell::FileChoice choice;
    choice.parent = this;
    choice.title = title;
    choice.folder = UserFilesFolder();
    choice.name = name;
    choice.filters = {QStringLiteral("Search History Table (*.dbf)")};
    choice.suffixes = {QStringLiteral("dbf")};
    choice.save = save;
    return shell::ChooseFile(choice);
}

// Busy is set before the file chooser opens, so no other action can start while it is up. The
// suggested name is built from the current date and time with ".dbf" added. A Refused outcome
// means the chosen file is a table in use and must not be overwritten.
void SearchHistoryDialog::backupHistory()
{
    if (m_busy)
        return;
    setBusy(true);
    // Backups go to the documents folder by default, never into the program's own folders.
    const QString file =
        chooseTable(QStringLiteral("Backup Database Riwayat Pencarian"),
                    DefaultSavedBackupName(QDateTime::currentDateTime()) + QStringLiteral(".dbf"), true);
    if (file.isEmpty()) {
        setBusy(false);
        return;
    }
    // Runs pending events before the copy starts.
    YieldToEventLoop(true);
    CopyResult r;
    {
        const shell::BusyPointer pointer;
        r = m_history->backup(file, [this](int p) { return progress(p); });
    }
    setBusy(false);
    // The record view is refreshed after the copy, whatever its outcome.
    showRecord();
    const QString failed = QStringLiteral("Proses Backup Gagal");
    switch (r.outcome) {
    case CopyOutcome::Done:
        ShowMessage(QStringLiteral("Backup Database Riwayat Pencarian berhasil dijalankan."),
                    QStringLiteral("Info"), MessageIcon::Information, MessageButtons::Ok, this);
        break;
    case CopyOutcome::Refused:
        fail(this, failed,
             QStringLiteral(
                 "File %1 adalah tabel yang sedang digunakan Vestara dan tidak boleh ditimpa. Pilih "
                 "nama file yang lain.")
                 .arg(QFileInfo(file).fileName()));
        break;
    case CopyOutcome::CreateFailed:
        fail(this, failed, QStringLiteral("File backup tidak dapat dibuat:\r\n") + file);
        break;
    default:
        fail(this, failed, r.error.text);
        break;
    }
}

// The chosen path is stored in `m_lastRestore` before the restore runs, so the next chooser starts
// from it even if this restore fails. FormatMismatch, SourceEmpty, OpenFailed and Refused each get
// their own message. Any other failure says the history is unchanged and appends the error text
// when there is one.
void SearchHistoryDialog::restoreHistory()
{
    if (m_busy)
        return;
    setBusy(true);
    const QString file =
        chooseTable(QStringLiteral("Restore Database Riwayat Pencarian"), m_lastRestore, false);
    if (file.isEmpty()) {
        setBusy(false);
        return;
    }
    m_lastRestore = file;
    YieldToEventLoop(true);
    CopyResult r;
    {
        const shell::BusyPointer pointer;
        r = m_history->restore(file, [this](int p) { return progress(p); });
    }
    setBusy(false);
    showRecord();
    const QString failed = QStringLiteral("Proses Restore Gagal");
    switch (r.outcome) {
    case CopyOutcome::Done:
        ShowMessage(QStringLiteral("Restore Database Riwayat Pencarian berhasil dijalankan."),
                    QStringLiteral("Info"), MessageIcon::Information, MessageButtons::Ok, this);
        break;
    // A file refused: the history stays as it was.
    case CopyOutcome::FormatMismatch:
        ShowFailure(QStringLiteral("Format Database tidak sama."), QStringLiteral("Invalid Format"),
                    MessageIcon::Warning, this);
        break;
    case CopyOutcome::SourceEmpty:
        ShowFailure(QStringLiteral("Tidak ada data pada database sumber."),
                    QStringLiteral("Nothing to Restore"), MessageIcon::Warning, this);
        break;
    case CopyOutcome::OpenFailed:
        fail(this, failed, QStringLiteral("File yang dipilih bukan tabel yang dapat dibuka:\r\n") + file);
        break;
    case CopyOutcome::Refused:
        fail(this, failed, QStringLiteral("Riwayat Pencarian tidak dapat dipulihkan dari tabelnya sendiri."));
        break;
    default:
        fail(this, failed,
             QStringLiteral("Riwayat Pencarian tidak berubah.") +
                 (r.error.text.isEmpty() ? QString() : QStringLiteral("\r\n") + r.error.text));
        break;
    }
}

void SearchHistoryDialog::hintToggled(bool shown)
{
    // When hints are shown, the dialog is fitted to a width of 560; when hidden, the width passed
    // is 0.
    shell::FitHintedDialog(this, m_hints, shown, QSize(shown ? 560 : 0, 0), m_name);
}

// Unless work is running, it closes with Accepted when `m_listChanged` is set, so the caller's
// result reports whether a saved result was published.
void SearchHistoryDialog::reject()
{
    if (!RefuseCloseDuringWork(m_busy))
        QDialog::done(m_listChanged ? QDialog::Accepted : QDialog::Rejected);
}

void SearchHistoryDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the dialog open while busy, matching the refusal in `reject()`.
    if (RefuseCloseDuringWork(m_busy)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace search
