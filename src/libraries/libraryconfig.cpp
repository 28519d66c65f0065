#include "libraries/libraryconfig.h"

#include "libraries/articlecatalogue.h"
#include "libraries/courtcatalogue.h"
#include "libraries/learning.h"
#include "libraries/newscatalogue.h"
#include "libraries/updatehistory.h"

#include <set>

namespace libraries {

namespace {

using Kind = CommandSpec::Kind;

CommandSpec button(int id, const char* caption, const QString& help = {})
{
    CommandSpec c;
    c.id = id;
    c.caption = QString::fromUtf8(caption);
    c.help = help;
    return c;
}

CommandSpec separated(CommandSpec c)
{
    c.beginGroup = true;
    return c;
}

CommandSpec popup(int id, const char* caption, std::vector<CommandSpec> items, const QString& help = {})
{
    CommandSpec c = button(id, caption, help);
    c.kind = Kind::Popup;
    c.items = std::move(items);
    return c;
}

// Help texts that read the same in every library window.
const QString kPageSetupHelp =
    QStringLiteral("Pengaturan Halaman, digunakan untuk mengatur halaman dokumen.");
const QString kPrintHelp =
    QStringLiteral("Cetak Dokumen, digunakan untuk mencetak dokumen yang sedang dibuka.");
const QString kFindHelp =
    QStringLiteral("Pencarian Kata, digunakan untuk mencari kata pada dokumen yang sedang dibuka.");

QString homeHelp(const char* feature)
{
    return QStringLiteral("Halaman Utama, keluar dari halaman %1 dan kembali ke halaman utama Vestara 6.0.")
        .arg(QLatin1String(feature));
}

QString settingsHelp(const char* feature)
{
    return QStringLiteral("Pengaturan, digunakan untuk mengatur tampilan fitur %1 seperti merubah Posisi "
                          "Katalog dan menampilkan atau menyembunyikan Katalog.")
        .arg(QLatin1String(feature));
}

std::vector<CommandSpec> systemMenu(bool searchAndReload)
{
    std::vector<CommandSpec> m{button(cmd::PageSetup, "Pengaturan Dokumen"),
                               button(cmd::Print, "Cetak Dokumen"),
                               separated(button(cmd::FindBar, "Pencarian Kata"))};
    if (searchAndReload) {
        m.push_back(separated(button(cmd::Search, "Pencarian Dokumen")));
        m.push_back(button(cmd::Reload, "Reload Database"));
    }
    m.push_back(separated(button(cmd::Exit, "Keluar")));
    return m;
}

std::vector<CommandSpec> documentGroup()
{
    return {button(cmd::PageSetup, "Pengaturan Halaman", kPageSetupHelp),
            separated(button(cmd::Print, "Cetak Dokumen", kPrintHelp)),
            separated(button(cmd::FindBar, "Pencarian Kata", kFindHelp))};
}

struct SortColumn
{
    int popupId;
    const char* caption;
    int ascending;
    int descending;
};

// The catalogue group of the windows with a search: search, reload, sort and navigation.
std::vector<CommandSpec> catalogueGroup(const std::vector<SortColumn>& columns, const QString& searchHelp,
                                        const QString& reloadHelp, const QString& sortHelp,
                                        const QString& navigateHelp)
{
    std::vector<CommandSpec> sorts;
    for (const SortColumn& c : columns)
        sorts.push_back(popup(c.popupId, c.caption,
                              {button(c.ascending, "Ascending"), button(c.descending, "Descending")}));
    CommandSpec sort = separated(popup(cmd::SortPopup, "Urut Berdasarkan", std::move(sorts), sortHelp));
    CommandSpec navigate = popup(cmd::NavigatePopup, "Navigasi",
                                 {button(cmd::First, "Awal"), button(cmd::Previous, "Sebelumnya"),
                                  button(cmd::Next, "Berikutnya"), button(cmd::Last, "Akhir")},
                                 navigateHelp);
    return {button(cmd::Search, "Pencarian Dokumen", searchHelp),
            separated(button(cmd::Reload, "Reload Database", reloadHelp)), std::move(sort),
            std::move(navigate)};
}

std::vector<CommandSpec> quickAccess(const QString& home, const QString& settings)
{
    std::vector<CommandSpec> q{button(cmd::Home, "Halaman Utama", home)};
    if (!settings.isEmpty()) {
        CommandSpec p = popup(cmd::SettingsPopup, "Pengaturan",
                              {button(cmd::SaveSettings, "Simpan Pengaturan"),
                               button(cmd::ResetSettings, "Reset Pengaturan (default)"),
                               separated(button(cmd::DockLeft, "Pindahkan Panel Katalog ke Kiri")),
                               button(cmd::DockRight, "Pindahkan Panel Katalog ke Kanan"),
                               button(cmd::DockTop, "Pindahkan Panel Katalog ke Atas"),
                               button(cmd::DockBottom, "Pindahkan Panel Katalog ke Bawah"),
                               separated(button(cmd::TogglePane, "Tampilkan Panel Katalog"))},
                              settings);
        p.iconAndCaption = true;
        q.push_back(std::move(p));
    }
    return q;
}

std::vector<KeySpec> keys(bool searchAndReload)
{
    std::vector<KeySpec> k;
    if (searchAndReload)
        k = {{QStringLiteral("Ctrl+S"), cmd::Search}, {QStringLiteral("Ctrl+R"), cmd::Reload}};
    k.push_back({QStringLiteral("Ctrl+P"), cmd::Print});
    k.push_back({QStringLiteral("Ctrl+F"), cmd::FindBar});
    k.push_back({QStringLiteral("Ctrl+X"), cmd::Exit});
    k.push_back({QStringLiteral("F1"), cmd::Help});
    return k;
}

StatusPaneSpec infoPane(int id, const char* caption, const char* prefix, const char* text = "")
{
    StatusPaneSpec p;
    p.id = id;
    p.caption = QString::fromUtf8(caption);
    p.prefix = QString::fromUtf8(prefix);
    p.initialText = QString::fromUtf8(text);
    p.stretch = true;
    return p;
}

DockPaneSpec cataloguePane(const char* title, int width)
{
    DockPaneSpec p;
    p.id = kCataloguePane;
    p.title = QString::fromUtf8(title);
    p.sideWidth = width;
    return p;
}

// What every catalogue window has in common.
LibraryWindowConfig catalogueWindow(const char* feature, const char* key, const char* tab,
                                    bool searchAndReload, const char* featureInHelp)
{
    LibraryWindowConfig c;
    c.featureName = QString::fromUtf8(feature);
    c.settingsKey = QString::fromUtf8(key);
    c.tabCaption = QString::fromUtf8(tab);
    c.systemMenu = systemMenu(searchAndReload);
    c.documentGroup = documentGroup();
    c.quickAccess = quickAccess(homeHelp(featureInHelp), settingsHelp(featureInHelp));
    c.helpButton = button(cmd::Help, "User's Guide");
    c.keys = keys(searchAndReload);
    return c;
}

} // namespace

const LibraryWindowConfig& CourtWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w =
            catalogueWindow("Putusan Pengadilan Pajak", "Court", "Dokumentasi Putusan Pengadilan Pajak", true,
                            "Putusan Pengadilan Pajak");
        w.tables = CourtTablesSpec();
        w.bodyField = QStringLiteral("BODYDOKUMEN");
        w.catalogueGroupCaption = QStringLiteral("Katalog Putusan Pengadilan Pajak");
        w.catalogueGroup = catalogueGroup(
            {{cmd::SortColumnFirst, "Nomor", cmd::SortFirstAsc, cmd::SortFirstDesc},
             {cmd::SortColumnSecond, "Tahun", cmd::SortSecondAsc, cmd::SortSecondDesc},
             {cmd::SortColumnThird, "Kategori", cmd::SortThirdAsc, cmd::SortThirdDesc}},
            QStringLiteral(
                "Pencarian Dokumen, digunakan untuk melakukan pencarian dokumen Putusan Pengadilan Pajak "
                "yang ada pada database Vestara 6.0. Pencarian dilakukan berdasarkan Kategori, Tahun dan "
                "Nomor Putusan."),
            QStringLiteral("Reload Database, digunakan untuk memuat ulang database Putusan Pengadilan Pajak "
                           "sehingga ditampilkan sesuai dengan posisi awal."),
            QStringLiteral("Urut Berdasarkan, digunakan untuk mengurutkan Katalog Putusan Pengadilan Pajak "
                           "berdasarkan Nomor, Tahun atau Kategori."),
            QStringLiteral(
                "Navigasi, digunakan untuk melakukan navigasi pada Katalog Putusan Pengadilan Pajak."));
        w.catalogueBarCaption = QStringLiteral("Katalog Putusan Pengadilan Pajak");
        w.statusPanes = {infoPane(pane::Info, "Nomor :", "Putusan Pengadilan Pajak Nomor : ")};
        w.panes = {cataloguePane("Katalog Putusan Pengadilan Pajak", 325)};
        w.selectFirstRowAfterSort = true;
        w.striping = RowStriping::EvenRowsGrey;
        return w;
    }();
    return c;
}

const LibraryWindowConfig& NewsWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w =
            catalogueWindow("Kliping Berita Perpajakan", "Berita", "Kliping Berita Perpajakan", true,
                            "Kliping Berita Perpajakan");
        w.tables = NewsTablesSpec();
        w.catalogueGroupCaption = QStringLiteral("Katalog Berita Perpajakan");
        w.catalogueGroup = catalogueGroup(
            {{cmd::SortColumnSecond, "Tanggal", cmd::SortSecondAsc, cmd::SortSecondDesc},
             {cmd::SortColumnThird, "Sumber Berita", cmd::SortThirdAsc, cmd::SortThirdDesc}},
            QStringLiteral(
                "Pencarian Dokumen, digunakan untuk melakukan pencarian dokumen Berita Perpajakan yang "
                "ada pada database Vestara 6.0. Pencarian dilakukan berdasarkan Tanggal dan Kata Kunci."),
            QStringLiteral(
                "Reload Database, digunakan untuk memuat ulang database Berita Perpajakan sehingga "
                "ditampilkan sesuai dengan posisi awal."),
            QStringLiteral(
                "Urut Berdasarkan, digunakan untuk mengurutkan Katalog Berita Perpajakan berdasarkan "
                "Tanggal atau Sumber Berita."),
            QStringLiteral("Navigasi, digunakan untuk melakukan navigasi pada Katalog Berita Perpajakan."));
        w.catalogueBarCaption = QStringLiteral("Katalog Berita Perpajakan");
        w.statusPanes = {infoPane(pane::Info, "Sumber Berita :", "Sumber Berita : ")};
        w.panes = {cataloguePane("Katalog Berita Perpajakan", 335)};
        // The news grid is virtual and stripes its rows in its own row drawing, alike.
        w.striping = RowStriping::EvenRowsGrey;
        return w;
    }();
    return c;
}

const LibraryWindowConfig& ArticleWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w = catalogueWindow(
            "Artikel Perpajakan", "Artikel", "Dokumentasi Artikel Perpajakan", false, "Artikel Perpajakan");
        w.tables = ArticleTablesSpec();
        w.bodyField = QStringLiteral("BODYDOKUMEN");
        w.catalogueBarCaption = QStringLiteral("Katalog Artikel Perpajakan");
        w.statusPanes = {infoPane(pane::Info, "Sumber :", "Sumber : ")};
        w.panes = {cataloguePane("Katalog Artikel Perpajakan", 325)};
        w.selectFirstRowAfterSort = true;
        w.striping = RowStriping::EvenRowsGrey;
        return w;
    }();
    return c;
}

const LibraryWindowConfig& LearningWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w = catalogueWindow("e-Learning Perpajakan", "Learning", "e-Learning Perpajakan",
                                                false, "e-Learning Perpajakan");
        w.tables = LearningTablesSpec();
        StatusPaneSpec category = infoPane(pane::Page, "Kategori :", "Kategori : ", "Kategori : -");
        category.stretch = false;
        category.margins = true;
        w.statusPanes = {category, infoPane(pane::Info, "Topik :", "Topik : ", "Topik : -")};
        w.statusDividerAfter = 1;
        // The search pane and the topic tree are tabs of one group, the tree in front; neither
        // floats, auto-hides or shows a caption bar.
        DockPaneSpec search = cataloguePane("Pencarian Dokumen", 340);
        search.captionBar = false;
        DockPaneSpec tree = search;
        tree.id = kTreePane;
        tree.title = QStringLiteral("Katalog e-Learning");
        w.panes = {search, tree};
        w.frontPane = kTreePane;
        return w;
    }();
    return c;
}

const LibraryWindowConfig& ReferenceWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w;
        w.tabCaption = QStringLiteral("Dokumentasi Lainnya");
        w.systemMenu = {button(cmd::PageSetup, "Pengaturan Dokumen"), button(cmd::Print, "Cetak Dokumen"),
                        separated(button(cmd::FindBar, "Pencarian Kata")),
                        separated(button(cmd::Export, "Ekspor Dokumen")),
                        separated(button(cmd::Exit, "Keluar"))};
        const QString paste =
            QStringLiteral(" yang kemudian dapat dipindahkan/ Paste ke aplikasi pengolah kata "
                           "seperti MS Word, Wordpad, Notepad dsb.");
        w.documentGroup = documentGroup();
        w.documentGroup.push_back(separated(
            button(cmd::Export, "Ekspor Dokumen",
                   QStringLiteral(
                       "Ekspor Dokumen, digunakan untuk mengekspor dokumen ke dalam format Ms Word, rtf, pdf "
                       "dan format lainnya yang kemudian dapat disimpan di lokasi yang diinginkan."))));
        w.documentGroup.push_back(separated(
            button(cmd::CopyAll, "Salin Isi Dokumen",
                   QStringLiteral(
                       "Salin Isi Dokumen, digunakan untuk menyalin/ Copy seluruh isi dokumen yang sedang "
                       "dibuka ke dalam Memory") +
                       paste)));
        w.documentGroup.push_back(button(
            cmd::Copy, "Salin",
            QStringLiteral(
                "Salin Teks Terpilih, digunakan untuk menyalin/ Copy isi teks yang dipilih ke dalam memory") +
                paste));
        w.quickAccess = {
            button(cmd::Home, "Halaman Utama",
                   QStringLiteral("Halaman Utama, keluar dari halaman ini dan kembali ke halaman utama "
                                  "Vestara 6.0."))};
        w.helpButton = button(cmd::Help, "User's Guide");
        w.keys = {{QStringLiteral("Ctrl+P"), cmd::Print},     {QStringLiteral("Ctrl+F"), cmd::FindBar},
                  {QStringLiteral("Ctrl+A"), cmd::SelectAll}, {QStringLiteral("Ctrl+C"), cmd::Copy},
                  {QStringLiteral("Ctrl+X"), cmd::Exit},      {QStringLiteral("F1"), cmd::Help}};
        StatusPaneSpec page;
        page.id = pane::Page;
        page.margins = true;
        StatusPaneSpec section = page;
        section.id = pane::Section;
        StatusPaneSpec caption;
        caption.id = pane::Info;
        caption.stretch = true;
        w.statusPanes = {page, section, caption};
        w.statusDividerAfter = 2;
        w.contextMenu = {button(cmd::Copy, "Salin"),
                         button(cmd::SelectAll, "Pilih Semua"),
                         separated(button(cmd::ContextPrint, "Cetak Dokumen")),
                         separated(button(cmd::ContextFind, "Pencarian Kata")),
                         separated(button(cmd::ContextExport, "Ekspor Dokumen")),
                         button(cmd::CopyAll, "Salin Isi Dokumen")};
        return w;
    }();
    return c;
}

const LibraryWindowConfig& UpdateHistoryWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w;
        w.featureName = QStringLiteral("Riwayat Update Database");
        w.tabCaption = QStringLiteral("Riwayat Update Database");
        w.tables = UpdateHistoryTablesSpec();
        const CommandSpec whatsNew = separated(button(
            cmd::WhatsNew, "What's New On CD",
            QStringLiteral(
                "What's New On CD, digunakan untuk melihat daftar pembaruan system/data di Vestara 6.0 "
                "edisi terakhir yang terpasang di komputer pengguna.")));
        w.systemMenu = {button(cmd::PageSetup, "Pengaturan Dokumen"), button(cmd::Print, "Cetak Dokumen"),
                        separated(button(cmd::FindBar, "Pencarian Kata")),
                        separated(button(cmd::WhatsNew, "What's New On CD")),
                        separated(button(cmd::Exit, "Keluar"))};
        w.documentGroup = documentGroup();
        w.documentGroup.push_back(whatsNew);
        w.quickAccess = quickAccess(homeHelp("Riwayat Update Database"), {});
        w.helpButton = button(cmd::Help, "User's Guide");
        w.keys = keys(false);
        w.catalogueBarCaption = QStringLiteral("Katalog Riwayat Update Database");
        w.rowCounterStart = QStringLiteral("0 dari 0");
        StatusPaneSpec info = infoPane(pane::Info, "Riwayat Update Database", "", "Riwayat Update Database");
        w.statusPanes = {info};
        DockPaneSpec p = cataloguePane("Katalog Riwayat Online Update", 280);
        p.closable = false;
        p.movable = false;
        p.fitColumns = true;
        w.panes = {p};
        w.selectFirstRowAfterSort = true;
        w.striping = RowStriping::EvenRowsGrey;
        return w;
    }();
    return c;
}

namespace {

const CommandSpec* findIn(const std::vector<CommandSpec>& list, int id)
{
    for (const CommandSpec& c : list) {
        if (c.id == id)
            return &c;
        if (const CommandSpec* inner = findIn(c.items, id))
            return inner;
    }
    return nullptr;
}

void collect(const std::vector<CommandSpec>& list, std::set<int>& out)
{
    for (const CommandSpec& c : list) {
        if (c.kind != Kind::Popup && c.kind != Kind::Label)
            out.insert(c.id);
        collect(c.items, out);
    }
}

} // namespace

const CommandSpec* FindCommand(const LibraryWindowConfig& c, int id)
{
    for (const std::vector<CommandSpec>* list :
         {&c.systemMenu, &c.documentGroup, &c.catalogueGroup, &c.quickAccess, &c.contextMenu})
        if (const CommandSpec* found = findIn(*list, id))
            return found;
    if (c.helpButton.id == id)
        return &c.helpButton;
    return nullptr;
}

std::vector<int> CommandIds(const LibraryWindowConfig& c)
{
    std::set<int> ids;
    for (const std::vector<CommandSpec>* list :
         {&c.systemMenu, &c.documentGroup, &c.catalogueGroup, &c.quickAccess, &c.contextMenu})
        collect(*list, ids);
    if (c.helpButton.id)
        ids.insert(c.helpButton.id);
    for (const KeySpec& k : c.keys)
        ids.insert(k.command);
    return {ids.begin(), ids.end()};
}

QString StatusPaneText(const StatusPaneSpec& pane, const QString& value)
{
    return pane.prefix + value;
}

} // namespace libraries
