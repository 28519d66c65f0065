// The regulation window's configuration (ribbon, quick-access bar, keys, status bar, panes) and
// commands: its own commands and their check marks, the font, favourites backup and restore.
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "docview/commandtexts.h"
#include "output/output.h"
#include "regulations/catalogue.h"
#include "regulations/commandids.h"
#include "regulations/documentpane.h"
#include "regulations/favoritesbackup.h"
#include "regulations/favoritespane.h"
#include "regulations/frmdisplaylink.h"
#include "regulations/frmperaturan.h"
#include "regulations/linklists.h"
#include "regulations/regulationactions.h"
#include "regulations/regulationtables.h"
#include "regulations/services.h"
#include "regulations/textsearch.h"
#include "shell/choices.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>

namespace regulations {

using namespace common;
namespace pane = docview::pane;

namespace {

// The favourites table a backup is written to (`save`, proposed as `suggested`) or a restore reads
// (starting in the folder `suggested`).
QString chooseFavoritesTable(QWidget* owner, bool save, const QString& title, const QString& suggested)
{
    // With save set, suggested is a full path split into a folder and a proposed name; otherwise
    // it is the starting folder. Only .dbf tables are offered, and callers treat an empty result
    // as a cancelled choice.
    shell::FileChoice choice;
    choice.parent = owner;
    choice.title = title;
    choice.save = save;
    if (save) {
        const QFileInfo proposed(suggested);
        choice.folder = proposed.path();
        choice.name = proposed.fileName();
    } else {
        choice.folder = suggested;
    }
    choice.filters = {QStringLiteral("Favorites Table (*.dbf)")};
    choice.suffixes = {QStringLiteral("dbf")};
    choice.defaultSuffix = QStringLiteral("dbf");
    return shell::ChooseFile(choice);
}

} // namespace

// Builds the whole description that the frame turns into the window. Nothing here reads md(); it
// uses only familyName and fixed tables of commands.
docview::CatalogueWindowConfig RegulationWindowConfig(const QString& familyName)
{
    using docview::CommandSpec;
    using docview::MenuCommand;
    using docview::PaneConfig;
    using docview::SharedCommand;
    docview::CatalogueWindowConfig c;
    c.tabCaption = QStringLiteral("Dokumentasi Peraturan");
    c.systemMenu = {CommandSpec::fromUtf8(cmd::Search, "Pencarian Dokumen"),
                    CommandSpec::fromUtf8(cmd::SaveSearch, "Simpan Hasil Pencarian"),
                    MenuCommand(cmd::PrintDocument).separated(),
                    CommandSpec::fromUtf8(cmd::Compare, "Persandingan Dokumen"),
                    CommandSpec::fromUtf8(cmd::ExportCatalogue, "Ekspor Katalog").separated(),
                    CommandSpec::fromUtf8(cmd::AddFavorite, "Tambah Favorites"),
                    MenuCommand(cmd::Exit).separated()};
    c.helpButton = SharedCommand(cmd::Help);
    c.groups = {
        {docview::ribbon::LeadGroup,
         QStringLiteral("Pencarian"),
         {docview::SearchCommand(QStringLiteral("Pencarian Dokumen"), QStringLiteral("dokumen peraturan"),
                                 QStringLiteral("Pencarian dapat dilakukan berdasarkan Kategori, Jenis Dokumen, "
                                                "Tanggal/ Tahun, Nomor Peraturan dan Kata Kunci.")),
          CommandSpec::fromUtf8(cmd::SaveSearch, "Simpan Hasil Pencarian",
              "Simpan Hasil Pencarian, digunakan untuk menyimpan hasil Pencarian Dokumen. Hasil Pencarian Dokumen "
              "yang telah disimpan dapat dibuka kembali melalui menu Riwayat Pencarian.")
              .separated(),
          CommandSpec::fromUtf8(cmd::NextSearch, "Pencarian Berikutnya",
              "Pencarian Berikutnya, digunakan untuk melakukan pencarian tahap berikutnya (kedua dst) atas dokumen "
              "peraturan yang telah ditemukan pada pencarian sebelumnya.")
              .separated(),
          docview::ReloadCommand(cmd::ReloadFamily, QStringLiteral("peraturan")),
          CommandSpec::fromUtf8(cmd::SearchHistory, "Riwayat Pencarian",
              "Riwayat Pencarian, merupakan kumpulan data Hasil Pencarian yang pernah disimpan melalui menu Simpan "
              "Hasil Pencarian.")}},
        {docview::ribbon::DocumentGroup,
         QStringLiteral("Dokumen"),
         {SharedCommand(cmd::PrintDocument),
          CommandSpec::fromUtf8(cmd::Compare, "Persandingan Dokumen",
              "Persandingan Dokumen, digunakan untuk menyandingkan dokumen yang sedang dibuka dengan dokumen "
              "lainnya.")
              .separated(),
          SharedCommand(cmd::FindBar).separated().small(), SharedCommand(cmd::ExportDocument).small(),
          SharedCommand(cmd::CopyAll).small()}},
        {docview::ribbon::CatalogueGroup,
         QStringLiteral("Katalog Peraturan"),
         {CommandSpec::fromUtf8(cmd::ExportCatalogue, "Ekspor Katalog",
              "Ekspor Katalog, digunakan untuk mengekspor Katalog Peraturan yang sedang aktif ke dalam format pdf "
              "maupun rtf yang kemudian dapat disimpan dilokasi yang diinginkan."),
          docview::PrintCatalogueCommand(QStringLiteral("Peraturan")).separated().small(),
          docview::SortByCommand(QStringLiteral("Peraturan"),
                                 QStringLiteral("Nomor Dokumen, Tanggal atau Jenis Dokumen"),
                                 docview::SortMenu(CatalogueColumns()))
              .small(),
          docview::NavigateCommand(QStringLiteral("Peraturan")).small()}},
        {docview::ribbon::TrailGroup,
         QStringLiteral("Favorites"),
         {CommandSpec::fromUtf8(cmd::AddFavorite, "Tambah Favorites",
              "Tambah Favorites, digunakan untuk menyimpan dokumen-dokumen Favorites atau pilihan. Dokumen-dokumen "
              "Favorites kemudian ditampilkan pada Panel Dokumen Favorites."),
          CommandSpec::fromUtf8(cmd::ManageFavorites, "Pengaturan Favorites",
              "Pengaturan Favorites, digunakan untuk mengelola Dokumen Favorites seperti Pembuatan Folder, Mengubah "
              "Nama Folder atau Dokumen Favorites, Menghapus dan Memindahkan Folder atau Dokumen Favorites.")
              .separated()
              .small(),
          CommandSpec::fromUtf8(cmd::BackupFavorites, "Backup Favorites",
              "Backup Favorites, digunakan untuk mencadangkan database Dokumen Favorites agar tidak hilang jika "
              "komputer mengalami masalah atau terjadi masalah pada database sehingga harus dilakukan instalasi "
              "ulang program Vestara 6.0.")
              .small(),
          CommandSpec::fromUtf8(cmd::RestoreFavorites, "Restore Favorites",
              "Restore Favorites, digunakan untuk membuka database Dokumen Favorites yang pernah dicadangkan "
              "melalui menu Backup Favorites.")
              .small()}}};
    // The display settings also move and show the favourites pane and change the document's font.
    CommandSpec settings = docview::SettingsCommand(QStringLiteral("Peraturan")).separated().withHelp(QStringLiteral(
        "Pengaturan, digunakan untuk mengatur tampilan fitur Peraturan seperti merubah Posisi Katalog Peraturan/ "
        "Dokumen Favorites, Menampilkan atau menyembunyikan Katalog Peraturan/ Dokumen Favorites , Mengganti huruf "
        "pada dokumen dsb."));
    // Ganti Huruf goes in at index 2 of the base settings menu, which needs at least two items.
    // The four dock commands go in before its last item, with consecutive ids from
    // DockSecondPaneLeft in the order left, right, top, bottom.
    settings.items.insert(settings.items.begin() + 2, CommandSpec::fromUtf8(cmd::ChangeFont, "Ganti Huruf"));
    settings.items.insert(settings.items.end() - 1,
                          {CommandSpec::fromUtf8(cmd::DockSecondPaneLeft, "Pindahkan Panel Favorites ke Kiri").separated(),
                           CommandSpec::fromUtf8(cmd::DockSecondPaneLeft + 1, "Pindahkan Panel Favorites ke Kanan"),
                           CommandSpec::fromUtf8(cmd::DockSecondPaneLeft + 2, "Pindahkan Panel Favorites ke Atas"),
                           CommandSpec::fromUtf8(cmd::DockSecondPaneLeft + 3, "Pindahkan Panel Favorites ke Bawah")});
    // It is appended after the base menu's last item, so it follows the dock commands and that
    // item.
    settings.items.push_back(CommandSpec::fromUtf8(cmd::ShowSecondPane, "Tampilkan Panel Favorites"));
    c.quickAccess = {docview::HomeCommand(QStringLiteral("peraturan")), settings};
    // Each key maps straight to a command id; Ctrl+X runs Exit, not a cut.
    c.keys = {{QStringLiteral("Ctrl+S"), cmd::Search},         {QStringLiteral("Ctrl+N"), cmd::NextSearch},
              {QStringLiteral("Ctrl+R"), cmd::ReloadFamily},   {QStringLiteral("Ctrl+P"), cmd::PrintDocument},
              {QStringLiteral("Ctrl+F"), cmd::FindBar},        {QStringLiteral("Ctrl+E"), cmd::ExportDocument},
              {QStringLiteral("Ctrl+K"), cmd::PrintCatalogue}, {QStringLiteral("Ctrl+X"), cmd::Exit},
              {QStringLiteral("F1"), cmd::Help}};
    // Every pane built here starts with the same text and value and keeps its margins unless
    // changed below.
    const auto text = [](int id, const QString& initial, const char* caption) {
        docview::StatusPaneSpec p;
        p.id = id;
        p.initialText = initial;
        p.initialValue = initial;
        p.caption = QString::fromUtf8(caption);
        p.margins = true;
        return p;
    };
    // There are four panes. The family pane starts with familyName, the two document panes start
    // empty and the status pane starts with "-", which matches what showSelectedRecord writes for
    // an empty row.
    c.statusPanes = {text(pane::Family, familyName, "Jenis Peraturan"), text(pane::Caption, {}, "Jenis Dokumen"),
                     text(pane::Detail, {}, "Nomor Dokumen"), text(pane::Status, QStringLiteral("-"), "Status Peraturan")};
    // The status stretches over the free width, without the others' margins; its pane list shows
    // its whole text.
    c.statusPanes.back().prefix = QStringLiteral("Status : ");
    c.statusPanes.back().value = docview::PaneValue::ListedWhole;
    c.statusPanes.back().stretch = true;
    c.statusPanes.back().margins = false;
    c.statusDividerAfter = 3;

    c.caption = QStringLiteral("Dokumentasi Peraturan");
    c.display.key = QStringLiteral("Peraturan");
    c.display.font = true;
    c.display.fullPage = true;
    c.display.skinOnAppend = true;
    c.display.successTitle = QStringLiteral("Info");
    // A search result or a reload keeps the header's arrow.
    c.catalogue = docview::CatalogueConfig{};
    c.catalogue->newRowsClearArrow = false;
    // The panes' 290 units were sized for an 8-point font; the catalogue keeps its number, date
    // and type in view at the program's font.
    PaneConfig catalogue;
    catalogue.id = pane::Catalogue;
    catalogue.title = QStringLiteral("Katalog Peraturan");
    catalogue.fitCharacters = 62;
    // The favourites pane copies the catalogue's settings, fitCharacters included; only its id and
    // title differ.
    PaneConfig favorites = catalogue;
    favorites.id = pane::Second;
    favorites.title = QStringLiteral("Dokumen Favorites");
    c.panes = {catalogue, favorites};
    c.placement = docview::DocumentPlacement::Column;
    // documentFirst makes the document pane before the catalogue. tablesOpenedBy Opener leaves the
    // regulation tables to the code that opens the window.
    c.documentFirst = true;
    c.zoom = kRegulationZoom;
    c.tables = RegulationTables();
    c.tablesOpenedBy = docview::TablesOpenedBy::Opener;
    // "Pencarian Berikutnya" without a result runs the search from inside its own command.
    c.guard = docview::CommandGuard::WhileBusy;
    // Unlike the other document windows, its load leaves the page-setup unit as it finds it.
    c.pageUnit.reset();
    return c;
}

// Every command starts with the document's text view focused, as the favourites pane's handler
// also does.
void FrmPeraturan::commandStarting(int /*id*/)
{
    m_document->textView()->setFocus();
}

void FrmPeraturan::ownCommandState(commandbars::Control& c)
{
    // The find bar's check mark follows the pane; with no document pane yet it stays unchecked.
    if (c.id() == cmd::FindBar)
        c.setChecked(m_document && m_document->findBarVisible());
}

// Handles commands raised by the document pane and its status link; all of them are ignored while
// the window is busy. Print maps to PrintDocument, so both routes end in ownCommand, while
// Attachment and the three lists are handled here.
void FrmPeraturan::documentCommand(int id)
{
    if (busy())
        return;
    switch (id) {
    case cmd::ExportDocument:
        executeCommand(cmd::ExportDocument);
        return;
    case cmd::Print:
        executeCommand(cmd::PrintDocument);
        return;
    case cmd::Attachment:
        OpenAttachment(this, m_document->shown());
        return;
    case cmd::StatusList:
    case cmd::HistoryList:
    case cmd::RelatedList: {
        // Any id that is neither StatusList nor HistoryList (here only RelatedList) picks Related.
        // A target chosen in the list opens through openLinked.
        const LinkListKind kind = id == cmd::StatusList    ? LinkListKind::Status
                                  : id == cmd::HistoryList ? LinkListKind::History
                                                           : LinkListKind::Related;
        ShowLinkList(this, icons(), kind, md().shownRegulationId,
                     [this](std::int32_t target) { openLinked(target); });
        return;
    }
    default:
        return;
    }
}

// Returns true for every id handled in the switch and false for the rest.
bool FrmPeraturan::ownCommand(int id)
{
    ModDefinition& s = md();
    // A service slot left empty shows the not-available message; a service that returns true
    // refreshes the catalogue through rowsChanged.
    auto dialogService = [this](const std::function<bool(QWidget*)>& service) {
        if (!service) {
            ShowServiceNotAvailable(this);
            return;
        }
        if (service(this))
            rowsChanged();
    };
    // A favourites dialog (`available` when the program has it): while the linked window shows, the
    // command closes it instead; the tree is built anew after the dialog changed the favourites.
    auto favoritesDialog = [this, &s](bool available, const std::function<bool()>& changed) {
        if (s.secondaryWindowOpen && m_linked) {
            m_linked->close();
            return;
        }
        if (!available) {
            ShowServiceNotAvailable(this);
            return;
        }
        if (changed())
            rebuildFavorites();
    };
    // Print and export act on the linked window's text while it is open and on the main document
    // otherwise; with no document pane, there is nothing to print or export.
    const QTextDocument* shownText = m_document ? m_document->textView()->document() : nullptr;
    if (s.secondaryWindowOpen && m_linked)
        shownText = m_linked->document()->textView()->document();
    switch (id) {
    case cmd::Search:
        dialogService(services().search);
        break;
    case cmd::SaveSearch:
        if (!s.searchResultActive)
            ShowMessage(
                QStringLiteral("Hasil Pencarian tidak ditemukan. Anda harus melakukan pencarian terlebih "
                               "dahulu."),
                QStringLiteral("Info"), MessageIcon::Information, MessageButtons::Ok, this);
        else
            dialogService(services().saveSearch);
        break;
    case cmd::NextSearch:
        // Without an active result, NextSearch runs Search from inside its own command.
        if (!s.searchResultActive)
            executeCommand(cmd::Search);
        else
            dialogService(services().nextSearch);
        break;
    case cmd::ReloadFamily:
        // The catalogue is refreshed after every reload, whatever ReloadDatabase did.
        ReloadDatabase(s);
        rowsChanged();
        break;
    case cmd::SearchHistory:
        dialogService(services().searchHistory);
        break;
    case cmd::PrintDocument:
        if (shownText)
            output::ShowRegulationTextPreview(this, *shownText);
        break;
    case cmd::Compare:
        // Unlike print and export, comparison always starts from the main document's text, never
        // the linked window's. The title is stored in md() before the service is called.
        s.compareBaseTitle = m_document->shown().title();
        if (services().compare)
            services().compare(this, s.compareBaseTitle, m_document->textView()->plainTextRichEdit());
        else
            ShowServiceNotAvailable(this);
        break;
    case cmd::FindBar:
        m_document->toggleFindBar();
        break;
    case cmd::ExportDocument:
        if (shownText)
            output::ShowRegulationTextExport(this, *shownText);
        break;
    case cmd::CopyAll:
        // Copy All also takes the main document's plain text, and the clipboard is cleared first.
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(m_document->textView()->plainTextRichEdit());
        break;
    case cmd::PrintCatalogue:
        output::ShowCataloguePreview(this, QLatin1String(output::kKindRegulations));
        break;
    case cmd::ExportCatalogue:
        output::ShowCatalogueExport(this, QLatin1String(output::kKindRegulations));
        break;
    case cmd::AddFavorite:
        // The favourite is added under the shown number, trimmed, and under shownRegulationId. The
        // tree is rebuilt only when the dialog reports a change.
        favoritesDialog(bool(services().addFavorite), [this, &s] {
            return services().addFavorite(this, m_document->shown().number.trimmed(), s.shownRegulationId);
        });
        break;
    case cmd::ManageFavorites:
        favoritesDialog(bool(services().manageFavorites),
                        [this] { return services().manageFavorites(this); });
        break;
    case cmd::BackupFavorites:
        backupFavorites();
        break;
    case cmd::RestoreFavorites:
        restoreFavorites();
        break;
    case cmd::ChangeFont:
        changeDocumentFont();
        break;
    default:
        return false;
    }
    return true;
}

void FrmPeraturan::changeDocumentFont()
{
    const QFont current = m_document->viewFont().value_or(designFont());
    // Only the sizes the view takes are offered, so what the user picks is what shows.
    const std::optional<QFont> chosen =
        shell::ChooseFont({this, QStringLiteral("Ubah Huruf"), current, {8, 9, 10, 11, 12, 13, 14}});
    if (!chosen)
        return;
    QFont f = *chosen;
    // The clamp also bounds a size outside the offered list: 16 becomes 14 and 7.5 becomes 8. A
    // cancelled dialog leaves the font unchanged.
    f.setPointSizeF(std::clamp(f.pointSizeF(), 8.0, 14.0));
    m_document->setViewFont(f);
}

// The caption carries the percent; at 45 it reads the given caption plus " .... 45%". The same
// callback goes to the copy as its progress report.
CopyResult FrmPeraturan::copyUnderPanel(const QString& caption,
                                        const std::function<CopyResult(const CopyProgress&)>& copy)
{
    docview::ProgressPanel* panel = progressPanel();
    const auto show = [panel, &caption](int percent) {
        panel->setPercent(percent);
        panel->setCaption(caption + QStringLiteral(" .... %1%").arg(percent));
    };
    // show(0) sets both the bar and the caption before the panel appears, so the panel never shows
    // an earlier percent.
    show(0);
    panel->show();
    panel->raise();
    // The event loop runs once after the panel is raised, so the panel appears before the copy
    // starts. Busy is set only afterwards; while it holds, the document and favourites commands
    // are ignored.
    YieldToEventLoop(true);
    setBusy(true);
    const CopyResult r = copy(show);
    setBusy(false);
    // After the copy, the panel is reset and hidden whatever the outcome.
    panel->setPercent(0);
    panel->hide();
    return r;
}

void FrmPeraturan::backupFavorites()
{
    ModDefinition& s = md();
    // Proposes a table in the user files folder, named by DefaultBackupName from the current time
    // plus ".dbf"; an empty choice means the user cancelled.
    const QString suggested =
        JoinPath(UserFilesFolder(), DefaultBackupName(QDateTime::currentDateTime()) + QStringLiteral(".dbf"));
    const QString file = chooseFavoritesTable(this, true, QStringLiteral("Backup Favorites"), suggested);
    if (file.isEmpty())
        return;
    const CopyResult r = copyUnderPanel(
        QStringLiteral("Mecadangkan Database Favorites"),
        [&s, &file](const CopyProgress& progress) { return BackupFavorites(s, file, progress); });
    // A completed backup shows no message. A refused target, a create or append failure, and any
    // other outcome each get their own message, the last with the error's own text.
    switch (r.outcome) {
    case CopyOutcome::Done:
        return;
    // Said also when the window was closed while the copy ran to its end: no backup was made.
    case CopyOutcome::Refused:
        ShowFailure(QStringLiteral("File cadangan tidak boleh menimpa tabel yang sedang digunakan program. "
                                   "Pilih nama file yang lain."),
                    QStringLiteral("Error menambahkan database"), MessageIcon::Warning, this);
        return;
    case CopyOutcome::CreateFailed:
    case CopyOutcome::AppendFailed:
        ShowFailure(QStringLiteral("Proses mencadangkan Database Favorites Gagal"),
                    QStringLiteral("Error menambahkan database"), MessageIcon::Warning, this);
        return;
    default:
        ShowFailure(r.error.text, DefaultMessageTitle(), MessageIcon::None, this);
        return;
    }
}

void FrmPeraturan::restoreFavorites()
{
    ModDefinition& s = md();
    // Only an explicit Yes continues; Yes is also the default button.
    if (ShowMessage(QStringLiteral(
                        "Membuka cadangan database akan menghapus seluruh data pada Dokumen Favorites yang "
                        "sedang aktif.") +
                        QStringLiteral("\r\nApakah Anda yakin?"),
                    QStringLiteral("Konfirmasi"), MessageIcon::Question, MessageButtons::YesNo,
                    MessageAnswer::Yes, this) != MessageAnswer::Yes)
        return;
    const QString file = chooseFavoritesTable(this, false, QStringLiteral("Restore Favorites"), UserFilesFolder());
    if (file.isEmpty())
        return;
    const CopyResult r = copyUnderPanel(
        QStringLiteral("Membuka Cadangan Database Favorites"),
        [&s, &file](const CopyProgress& progress) { return RestoreFavorites(s, file, progress); });
    const QString title = QStringLiteral("Error membuka cadangan database");
    // Every refusal and failure leaves the favourites as they were: said also when the window was
    // closed while the copy ran.
    auto warn = [this](const QString& text, const QString& caption) {
        ShowFailure(text, caption, MessageIcon::Warning, this);
    };
    switch (r.outcome) {
    case CopyOutcome::Done:
        // A fill that fails here reports itself; the window stays usable and closes cleanly.
        rebuildFavorites();
        // formLoadFailed is cleared after the rebuild, whether or not the rebuild succeeded.
        s.formLoadFailed = false;
        return;
    // A table that could not be opened or a cancelled copy ends without a message.
    case CopyOutcome::OpenFailed:
    case CopyOutcome::Cancelled:
        return;
    // The format, empty-source, empty-target, no-root and refused outcomes each get their own
    // warning under the restore title.
    case CopyOutcome::FormatMismatch:
        warn(QStringLiteral("Format database tidak sama"), title);
        return;
    case CopyOutcome::SourceEmpty:
        warn(QStringLiteral("Tidak ada data pada database yang dipilih"), title);
        return;
    case CopyOutcome::TargetEmpty:
        warn(QStringLiteral("Tidak ada data pada database Target"), title);
        return;
    case CopyOutcome::NoRoot:
        warn(QStringLiteral("Database yang dipilih tidak memiliki folder utama Favorites."), title);
        return;
    case CopyOutcome::Refused:
        warn(QStringLiteral("Database Favorites yang sedang aktif tidak dapat dibuka sebagai cadangan."),
             title);
        return;
    // Create and append failures use the backup's caption, not the restore title.
    case CopyOutcome::AppendFailed:
    case CopyOutcome::CreateFailed:
        warn(QStringLiteral("Proses membuka cadangan Database Favorites Gagal"),
             QStringLiteral("Error menambahkan database"));
        return;
    case CopyOutcome::Failed:
        ShowFailure(r.error.text, DefaultMessageTitle(), MessageIcon::None, this);
        // When md() holds no favourites table after the failure, the pane is emptied.
        if (!s.favoriteTable)
            m_favorites->clear();
        return;
    }
}

} // namespace regulations
