// The regulation window's bars and commands: ribbon, quick-access bar, keys, status bar, the
// command handler and its check marks, the font, favourites backup and restore.
#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "docview/cataloguegrid.h"
#include "docview/commandids.h"
#include "output/output.h"
#include "regulations/catalogue.h"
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

using cmdbars::ButtonStyle;
using cmdbars::Item;
using cmdbars::RibbonGroup;
using cmdbars::RibbonTab;
using namespace vestara;
namespace cmd = docview::cmd;
namespace pane = docview::pane;

namespace {

// The favourites table a backup is written to (`save`, proposed as `suggested`) or a restore reads
// (starting in the folder `suggested`).
QString chooseFavoritesTable(QWidget* owner, bool save, const QString& title, const QString& suggested)
{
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

const QString kHelp1001 = QStringLiteral("Pencarian Dokumen, digunakan untuk melakukan pencarian dokumen "
                                         "peraturan yang ada pada database Vestara 6.0."
                                         " Pencarian dapat dilakukan berdasarkan Kategori, Jenis Dokumen, "
                                         "Tanggal/ Tahun, Nomor Peraturan dan Kata Kunci.");
const QString kHelp1002 = QStringLiteral(
    "Simpan Hasil Pencarian, digunakan untuk menyimpan hasil Pencarian Dokumen. Hasil Pencarian Dokumen yang"
    " telah disimpan dapat dibuka kembali melalui menu Riwayat Pencarian.");
const QString kHelp1003 =
    QStringLiteral("Pencarian Berikutnya, digunakan untuk melakukan pencarian tahap berikutnya (kedua dst)"
                   " atas dokumen peraturan yang telah ditemukan pada pencarian sebelumnya.");
const QString kHelp1004 =
    QStringLiteral("Reload Database, digunakan untuk memuat ulang database peraturan sehingga "
                   "ditampilkan sesuai dengan posisi awal.");
const QString kHelp1005 =
    QStringLiteral("Riwayat Pencarian, merupakan kumpulan data Hasil Pencarian yang pernah "
                   "disimpan melalui menu Simpan Hasil Pencarian.");
const QString kHelp1006 =
    QStringLiteral("Cetak Dokumen, digunakan untuk mencetak dokumen yang sedang dibuka.");
const QString kHelp1007 = QStringLiteral(
    "Persandingan Dokumen, digunakan untuk menyandingkan dokumen yang sedang dibuka dengan dokumen lainnya.");
const QString kHelp1008 =
    QStringLiteral("Pencarian Kata, digunakan untuk mencari kata pada dokumen yang sedang dibuka.");
const QString kHelp1009 = QStringLiteral(
    "Ekspor Dokumen, digunakan untuk mengekspor dokumen ke dalam format pdf maupun rtf yang kemudian "
    "dapat disimpan di lokasi yang diinginkan.");
const QString kHelp1010 = QStringLiteral(
    "Salin Isi Dokumen, digunakan untuk menyalin/ Copy seluruh isi dokumen yang sedang dibuka ke dalam Memory"
    " yang kemudian dapat dipindahkan/ Paste ke aplikasi pengolah kata seperti MS Word, Wordpad, Notepad "
    "dsb.");
const QString kHelp1012 = QStringLiteral("Ekspor Katalog, digunakan untuk mengekspor Katalog Peraturan yang "
                                         "sedang aktif ke dalam format pdf maupun"
                                         " rtf yang kemudian dapat disimpan dilokasi yang diinginkan.");
const QString kHelp1011 =
    QStringLiteral("Cetak Katalog, digunakan untuk mencetak Katalog Peraturan yang sedang aktif.");
const QString kHelp1013 =
    QStringLiteral("Urut Berdasarkan, digunakan untuk mengurutkan Katalog Peraturan berdasarkan "
                   "Nomor Dokumen, Tanggal atau Jenis Dokumen.");
const QString kHelp1014 =
    QStringLiteral("Navigasi, digunakan untuk melakukan navigasi pada Katalog Peraturan.");
const QString kHelp1025 = QStringLiteral(
    "Tambah Favorites, digunakan untuk menyimpan dokumen-dokumen Favorites atau pilihan. Dokumen-dokumen"
    " Favorites kemudian ditampilkan pada Panel Dokumen Favorites.");
const QString kHelp1026 =
    QStringLiteral("Pengaturan Favorites, digunakan untuk mengelola Dokumen Favorites seperti Pembuatan "
                   "Folder, Mengubah Nama Folder "
                   "atau Dokumen Favorites, Menghapus dan Memindahkan Folder atau Dokumen Favorites.");
const QString kHelp1027 = QStringLiteral(
    "Backup Favorites, digunakan untuk mencadangkan database Dokumen Favorites agar tidak hilang jika"
    " komputer mengalami masalah atau terjadi masalah pada database sehingga harus dilakukan instalasi ulang "
    "program "
    "Vestara 6.0.");
const QString kHelp1028 = QStringLiteral(
    "Restore Favorites, digunakan untuk membuka database Dokumen Favorites yang pernah dicadangkan melalui"
    " menu Backup Favorites.");
const QString kHelp1059 =
    QStringLiteral("Halaman Utama, keluar dari halaman peraturan dan kembali ke halaman utama Vestara 6.0.");
const QString kHelp1032 = QStringLiteral(
    "Pengaturan, digunakan untuk mengatur tampilan fitur Peraturan seperti merubah Posisi Katalog Peraturan/"
    " Dokumen Favorites, Menampilkan atau menyembunyikan Katalog Peraturan/ Dokumen Favorites , Mengganti "
    "huruf pada "
    "dokumen dsb.");

} // namespace

void FrmPeraturan::buildRibbon()
{
    cmdbars::CommandBars& bars = commandBars();
    bars.setExecuteHandler([this](int id) { executeCommand(id); });
    bars.setUpdateHandler([this](cmdbars::Control& c) { updateCommandStates(c); });
    cmdbars::Ribbon* ribbon = bars.ribbon();
    ribbon->setContextMenuTexts(QStringLiteral("Tampilkan Quick Access Toolbar di Bawah Ribbon"),
                                QStringLiteral("Perkecil Ribbon"), QStringLiteral("Perbesar Ribbon"));
    ribbon->setSystemButton(QStringLiteral("&Berkas"),
                            {Item::button(1001, QStringLiteral("Pencarian Dokumen")),
                             Item::button(1002, QStringLiteral("Simpan Hasil Pencarian")),
                             Item::button(1006, QStringLiteral("Cetak Dokumen")).separated(),
                             Item::button(1007, QStringLiteral("Persandingan Dokumen")),
                             Item::button(1012, QStringLiteral("Ekspor Katalog")).separated(),
                             Item::button(1025, QStringLiteral("Tambah Favorites")),
                             Item::button(1052, QStringLiteral("Keluar")).separated()});
    ribbon->addTabRowItem(Item::button(1051, QStringLiteral("User's Guide")));
    auto sortBy = [](int id, const QString& caption, int asc, int desc) {
        return Item::dropDown(id, caption,
                              {Item::button(asc, QStringLiteral("Ascending")),
                               Item::button(desc, QStringLiteral("Descending"))});
    };
    ribbon->insertTab(
        0,
        RibbonTab{
            130,
            QStringLiteral("Dokumentasi Peraturan"),
            {RibbonGroup{151,
                         QStringLiteral("Pencarian"),
                         {Item::button(1001, QStringLiteral("Pencarian Dokumen"), kHelp1001),
                          Item::button(1002, QStringLiteral("Simpan Hasil Pencarian"), kHelp1002).separated(),
                          Item::button(1003, QStringLiteral("Pencarian Berikutnya"), kHelp1003).separated(),
                          Item::button(1004, QStringLiteral("Reload Database"), kHelp1004),
                          Item::button(1005, QStringLiteral("Riwayat Pencarian"), kHelp1005)}},
             RibbonGroup{152,
                         QStringLiteral("Dokumen"),
                         {Item::button(1006, QStringLiteral("Cetak Dokumen"), kHelp1006),
                          Item::button(1007, QStringLiteral("Persandingan Dokumen"), kHelp1007).separated(),
                          Item::button(1008, QStringLiteral("Pencarian Kata"), kHelp1008).separated().small(),
                          Item::button(1009, QStringLiteral("Ekspor Dokumen"), kHelp1009).small(),
                          Item::button(1010, QStringLiteral("Salin Isi Dokumen"), kHelp1010).small()}},
             RibbonGroup{153,
                         QStringLiteral("Katalog Peraturan"),
                         {Item::button(1012, QStringLiteral("Ekspor Katalog"), kHelp1012),
                          Item::button(1011, QStringLiteral("Cetak Katalog"), kHelp1011).separated().small(),
                          Item::dropDown(1013, QStringLiteral("Urut Berdasarkan"),
                                         {sortBy(1056, QStringLiteral("Nomor"), 1017, 1018),
                                          sortBy(1055, QStringLiteral("Tanggal"), 1015, 1016),
                                          sortBy(1057, QStringLiteral("Jenis"), 1019, 1020)},
                                         kHelp1013)
                              .small(),
                          Item::dropDown(1014, QStringLiteral("Navigasi"),
                                         {Item::button(1021, QStringLiteral("Awal")),
                                          Item::button(1023, QStringLiteral("Sebelumnya")),
                                          Item::button(1022, QStringLiteral("Berikutnya")),
                                          Item::button(1024, QStringLiteral("Akhir"))},
                                         kHelp1014)
                              .small()}},
             RibbonGroup{
                 154,
                 QStringLiteral("Favorites"),
                 {Item::button(1025, QStringLiteral("Tambah Favorites"), kHelp1025),
                  Item::button(1026, QStringLiteral("Pengaturan Favorites"), kHelp1026).separated().small(),
                  Item::button(1027, QStringLiteral("Backup Favorites"), kHelp1027).small(),
                  Item::button(1028, QStringLiteral("Restore Favorites"), kHelp1028).small()}}}});
    ribbon->setCurrentTab(0);
    ribbon->setQuickAccessItems(
        {Item::button(1059, QStringLiteral("Halaman Utama"), kHelp1059),
         Item::dropDown(1032, QStringLiteral("Pengaturan"),
                        {Item::button(1033, QStringLiteral("Simpan Pengaturan")),
                         Item::button(1034, QStringLiteral("Reset Pengaturan (default)")),
                         Item::button(1031, QStringLiteral("Ganti Huruf")),
                         Item::button(1035, QStringLiteral("Pindahkan Panel Katalog ke Kiri")).separated(),
                         Item::button(1036, QStringLiteral("Pindahkan Panel Katalog ke Kanan")),
                         Item::button(1037, QStringLiteral("Pindahkan Panel Katalog ke Atas")),
                         Item::button(1038, QStringLiteral("Pindahkan Panel Katalog ke Bawah")),
                         Item::button(1039, QStringLiteral("Pindahkan Panel Favorites ke Kiri")).separated(),
                         Item::button(1040, QStringLiteral("Pindahkan Panel Favorites ke Kanan")),
                         Item::button(1041, QStringLiteral("Pindahkan Panel Favorites ke Atas")),
                         Item::button(1042, QStringLiteral("Pindahkan Panel Favorites ke Bawah")),
                         Item::button(1029, QStringLiteral("Tampilkan Panel Katalog")).separated(),
                         Item::button(1030, QStringLiteral("Tampilkan Panel Favorites"))},
                        kHelp1032)
             .separated()
             .withStyle(ButtonStyle::IconAndCaption)});
    const std::pair<const char*, int> keys[] = {{"Ctrl+S", 1001}, {"Ctrl+N", 1003}, {"Ctrl+R", 1004},
                                                {"Ctrl+P", 1006}, {"Ctrl+F", 1008}, {"Ctrl+E", 1009},
                                                {"Ctrl+K", 1011}, {"Ctrl+X", 1052}, {"F1", 1051}};
    for (const auto& [key, id] : keys)
        bars.addKeyBinding(QKeySequence(QString::fromLatin1(key)), id);
}

void FrmPeraturan::buildStatusBar()
{
    cmdbars::StatusBar* sb = commandBars().statusBar();
    auto text = [sb](int id, const QString& t, const QString& caption) {
        cmdbars::StatusPane* p = sb->addPane(id, t);
        p->setCaption(caption);
        p->setValue(t);
        p->setMargins(8, 8);
        return p;
    };
    text(pane::Family, FamilyName(md().documentFamily), QStringLiteral("Jenis Peraturan"));
    text(pane::Caption, QString(), QStringLiteral("Jenis Dokumen"));
    text(pane::Detail, QString(), QStringLiteral("Nomor Dokumen"));
    text(pane::Status, QStringLiteral("-"), QStringLiteral("Status Peraturan"))->setStretch(true);
    sb->setDividerAfter(3);
    sb->setCustomizable(true);
    docview::ViewPaneOptions view;
    view.range = kRegulationZoom;
    addViewPanes(view);
}

void FrmPeraturan::updateCommandStates(cmdbars::Control& c)
{
    if (c.id() == cmd::FindBar)
        c.setChecked(m_document && m_document->findBarVisible());
    else
        updateFrameCommandState(c);
}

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
    case 1043:
        OpenAttachment(this, m_document->shown());
        return;
    case 1044:
    case 1045:
    case 1046: {
        const LinkListKind kind = id == 1044   ? LinkListKind::Status
                                  : id == 1045 ? LinkListKind::History
                                               : LinkListKind::Related;
        ShowLinkList(this, icons(), kind, md().shownRegulationId,
                     [this](std::int32_t target) { openLinked(target); });
        return;
    }
    default:
        return;
    }
}

void FrmPeraturan::executeCommand(int id)
{
    // Nothing runs beside a favourites backup or restore: they hold FAVORITE open in their loop.
    if (busy())
        return;
    ModDefinition& s = md();
    if (m_document)
        m_document->textView()->setFocus();
    auto dialogService = [this](const std::function<bool(QWidget*)>& service) {
        if (!service) {
            ShowServiceNotAvailable(this);
            return;
        }
        if (service(this))
            refreshCatalogueGrid();
    };
    const QTextDocument* shownText = m_document ? m_document->textView()->document() : nullptr;
    if (s.secondaryWindowOpen && m_linked)
        shownText = m_linked->document()->textView()->document();
    switch (id) {
    case 1001:
        dialogService(services().search);
        return;
    case 1002:
        if (!s.searchResultActive) {
            ShowMessage(
                QStringLiteral("Hasil Pencarian tidak ditemukan. Anda harus melakukan pencarian terlebih "
                               "dahulu."),
                QStringLiteral("Info"), MessageIcon::Information, MessageButtons::Ok, this);
            return;
        }
        dialogService(services().saveSearch);
        return;
    case 1003:
        if (!s.searchResultActive) {
            executeCommand(1001);
            return;
        }
        dialogService(services().nextSearch);
        return;
    case 1004:
        ReloadDatabase(s);
        refreshCatalogueGrid();
        return;
    case 1005:
        dialogService(services().searchHistory);
        return;
    case cmd::PrintDocument:
        if (shownText)
            output::ShowRegulationTextPreview(this, *shownText);
        return;
    case 1007:
        s.compareBaseTitle = m_document->shown().title();
        if (services().compare)
            services().compare(this, s.compareBaseTitle, m_document->textView()->plainTextRichEdit());
        else
            ShowServiceNotAvailable(this);
        return;
    case cmd::FindBar:
        m_document->toggleFindBar();
        return;
    case cmd::ExportDocument:
        if (shownText)
            output::ShowRegulationTextExport(this, *shownText);
        return;
    case cmd::CopyAll:
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(m_document->textView()->plainTextRichEdit());
        return;
    case cmd::PrintCatalogue:
        output::ShowCataloguePreview(this, QStringLiteral("Peraturan"));
        return;
    case 1012:
        output::ShowCatalogueExport(this, QStringLiteral("Peraturan"));
        return;
    case 1025:
        if (s.secondaryWindowOpen && m_linked) {
            m_linked->close();
            return;
        }
        if (!services().addFavorite) {
            ShowServiceNotAvailable(this);
            return;
        }
        if (services().addFavorite(this, m_document->shown().number.trimmed(), s.shownRegulationId))
            rebuildFavorites();
        return;
    case 1026:
        if (s.secondaryWindowOpen && m_linked) {
            m_linked->close();
            return;
        }
        if (!services().manageFavorites) {
            ShowServiceNotAvailable(this);
            return;
        }
        if (services().manageFavorites(this))
            rebuildFavorites();
        return;
    case 1027:
        backupFavorites();
        return;
    case 1028:
        restoreFavorites();
        return;
    case 1031:
        changeDocumentFont();
        return;
    default:
        executeFrameCommand(id);
        return;
    }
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
    f.setPointSizeF(std::clamp(f.pointSizeF(), 8.0, 14.0));
    m_document->setViewFont(f);
}

void FrmPeraturan::backupFavorites()
{
    ModDefinition& s = md();
    const QString suggested =
        JoinPath(UserFilesFolder(), DefaultBackupName(QDateTime::currentDateTime()) + QStringLiteral(".dbf"));
    const QString file = chooseFavoritesTable(this, true, QStringLiteral("Backup Favorites"), suggested);
    if (file.isEmpty())
        return;
    docview::ProgressPanel* panel = progressPanel();
    panel->setCaption(QStringLiteral("Mecadangkan Database Favorites .... 0%"));
    panel->setPercent(0);
    panel->show();
    panel->raise();
    YieldToEventLoop(true);
    setBusy(true);
    const CopyResult r = BackupFavorites(s, file, [panel](int percent) {
        panel->setPercent(percent);
        panel->setCaption(QStringLiteral("Mecadangkan Database Favorites .... %1%").arg(percent));
    });
    setBusy(false);
    panel->setPercent(0);
    panel->hide();
    switch (r.outcome) {
    case CopyOutcome::Done:
        return;
    case CopyOutcome::Refused:
        ShowMessage(QStringLiteral("File cadangan tidak boleh menimpa tabel yang sedang digunakan program. "
                                   "Pilih nama file yang lain."),
                    QStringLiteral("Error menambahkan database"), MessageIcon::Warning, MessageButtons::Ok,
                    this);
        return;
    case CopyOutcome::CreateFailed:
    case CopyOutcome::AppendFailed:
        ShowMessage(QStringLiteral("Proses mencadangkan Database Favorites Gagal"),
                    QStringLiteral("Error menambahkan database"), MessageIcon::Warning, MessageButtons::Ok,
                    this);
        return;
    default:
        ShowMessage(r.error.text, DefaultMessageTitle(), MessageIcon::None, MessageButtons::Ok, this);
        return;
    }
}

void FrmPeraturan::restoreFavorites()
{
    ModDefinition& s = md();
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
    docview::ProgressPanel* panel = progressPanel();
    panel->setCaption(QStringLiteral("Membuka Cadangan Database Favorites .... 0%"));
    panel->setPercent(0);
    panel->show();
    panel->raise();
    YieldToEventLoop(true);
    setBusy(true);
    const CopyResult r = RestoreFavorites(s, file, [panel](int percent) {
        panel->setPercent(percent);
        panel->setCaption(QStringLiteral("Membuka Cadangan Database Favorites .... %1%").arg(percent));
    });
    setBusy(false);
    panel->setPercent(0);
    panel->hide();
    const QString title = QStringLiteral("Error membuka cadangan database");
    auto warn = [this](const QString& text, const QString& caption) {
        ShowMessage(text, caption, MessageIcon::Warning, MessageButtons::Ok, this);
    };
    switch (r.outcome) {
    case CopyOutcome::Done:
        // A fill that fails here reports itself; the window stays usable and closes cleanly.
        rebuildFavorites();
        s.formLoadFailed = false;
        return;
    case CopyOutcome::OpenFailed:
    case CopyOutcome::Cancelled:
        return;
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
    case CopyOutcome::AppendFailed:
    case CopyOutcome::CreateFailed:
        warn(QStringLiteral("Proses membuka cadangan Database Favorites Gagal"),
             QStringLiteral("Error menambahkan database"));
        return;
    case CopyOutcome::Failed:
        ShowMessage(r.error.text, DefaultMessageTitle(), MessageIcon::None, MessageButtons::Ok, this);
        if (!s.favoriteTable)
            m_favorites->clear();
        return;
    }
}

} // namespace regulations
