// The treaty window's bars and commands: the ribbon with its "&Berkas" menu, quick-access bar and
// keys, the status bar, the command handler and its check marks.
#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "common/state.h"
#include "docview/cataloguegrid.h"
#include "docview/commandids.h"
#include "docview/textviewer.h"
#include "output/output.h"
#include "textcontrol/textcontrol.h"
#include "treaties/frmtreaty.h"
#include "treaties/treatyfindbar.h"

namespace treaties {

using cmdbars::ButtonStyle;
using cmdbars::Item;
using cmdbars::RibbonGroup;
using cmdbars::RibbonTab;
using namespace vestara;
namespace cmd = docview::cmd;
namespace pane = docview::pane;

namespace {

// Commands of the treaty window besides the shared ones.
constexpr int kNavigation = 1014;
constexpr int kEffective = 1061;
constexpr int kArchive = 1062;
constexpr int kIndonesian = 1063;
constexpr int kEnglish = 1064;
constexpr int kExportCatalogue = 1065;
constexpr int kExportDocument = 1067;

const QString kHelp1060 = QStringLiteral("Pengaturan Halaman, digunakan untuk mengatur halaman dokumen.");
const QString kHelp1006 =
    QStringLiteral("Cetak Dokumen, digunakan untuk mencetak dokumen yang sedang dibuka.");
const QString kHelp1067 = QStringLiteral("Ekspor Dokumen, digunakan untuk mengekspor dokumen ke dalam format "
                                         "Ms Word, rtf, pdf dan format lainnya yang "
                                         "kemudian dapat disimpan di lokasi yang diinginkan.");
const QString kHelp1008 =
    QStringLiteral("Pencarian Kata, digunakan untuk mencari kata pada dokumen yang sedang dibuka.");
const QString kHelp1010 = QStringLiteral(
    "Salin Isi Dokumen, digunakan untuk menyalin/ Copy seluruh isi dokumen yang sedang dibuka ke dalam Memory"
    " yang kemudian dapat dipindahkan/ Paste ke aplikasi pengolah kata seperti MS Word, Wordpad, Notepad "
    "dsb.");
const QString kHelp1047 =
    QStringLiteral("Salin Teks Terpilih, digunakan untuk menyalin/ Copy isi teks yang dipilih ke dalam memory"
                   " yang kemudian dapat dipindahkan/ Paste ke aplikasi pengolah kata seperti MS Word, "
                   "Wordpad, Notepad dsb.");
const QString kHelp1061 =
    QStringLiteral("P3B Efektif, digunakan untuk menampilkan daftar P3B yang berlaku efektif.");
const QString kHelp1062 = QStringLiteral(
    "Arsip P3B, digunakan untuk menampilkan daftar P3B termasuk P3B yang sudah dihapus maupun yang dirubah.");
const QString kHelp1011 =
    QStringLiteral("Cetak Katalog, digunakan untuk mencetak Katalog P3B yang sedang aktif.");
// Names what the command does: the catalogue, not the document.
const QString kHelp1065 = QStringLiteral(
    "Ekspor Katalog, digunakan untuk mengekspor Katalog P3B yang sedang aktif ke dalam format pdf maupun rtf "
    "yang kemudian dapat disimpan di lokasi yang diinginkan.");
const QString kHelp1014 = QStringLiteral("Navigasi, digunakan untuk melakukan navigasi pada Katalog P3B.");
const QString kHelp1064 =
    QStringLiteral("English, digunakan untuk menampilkan dokumen P3B dalam bahasa Inggris.");
const QString kHelp1063 =
    QStringLiteral("Indonesia, digunakan untuk menampilkan dokumen P3B dalam bahasa Indonesia.");
const QString kHelp1059 = QStringLiteral(
    "Halaman Utama, keluar dari halaman Dokumentasi P3B dan kembali ke halaman utama Vestara 6.0.");
const QString kHelp1032 =
    QStringLiteral("Pengaturan, digunakan untuk mengatur tampilan fitur P3B seperti merubah Posisi Katalog"
                   " dan menampilkan atau menyembunyikan Katalog.");

} // namespace

void FrmTreaty::buildRibbon()
{
    cmdbars::CommandBars& bars = commandBars();
    bars.setExecuteHandler([this](int id) { executeCommand(id); });
    bars.setUpdateHandler([this](cmdbars::Control& c) { updateCommandStates(c); });
    cmdbars::Ribbon* ribbon = bars.ribbon();
    ribbon->setContextMenuTexts(QStringLiteral("Tampilkan Quick Access Toolbar di Bawah Ribbon"),
                                QStringLiteral("Perkecil Ribbon"), QStringLiteral("Perbesar Ribbon"));
    ribbon->setSystemButton(QStringLiteral("&Berkas"),
                            {Item::button(cmd::PageSetup, QStringLiteral("Pengaturan Dokumen")),
                             Item::button(cmd::PrintDocument, QStringLiteral("Cetak Dokumen")),
                             Item::button(kExportDocument, QStringLiteral("Ekspor Dokumen")).separated(),
                             Item::button(kEffective, QStringLiteral("P3B Efektif")).separated(),
                             Item::button(kArchive, QStringLiteral("Arsip P3B")),
                             Item::button(cmd::Exit, QStringLiteral("Keluar")).separated()});
    ribbon->addTabRowItem(Item::button(cmd::Help, QStringLiteral("User's Guide")));
    ribbon->insertTab(
        0,
        RibbonTab{
            130,
            QStringLiteral("Dokumentasi P3B"),
            {RibbonGroup{
                 152,
                 QStringLiteral("Dokumen"),
                 {Item::button(cmd::PageSetup, QStringLiteral("Pengaturan Halaman"), kHelp1060),
                  Item::button(cmd::PrintDocument, QStringLiteral("Cetak Dokumen"), kHelp1006).separated(),
                  Item::button(kExportDocument, QStringLiteral("Ekspor Dokumen"), kHelp1067).separated(),
                  Item::button(cmd::FindBar, QStringLiteral("Pencarian Kata"), kHelp1008).separated().small(),
                  Item::button(cmd::CopyAll, QStringLiteral("Salin Isi Dokumen"), kHelp1010).small(),
                  Item::button(cmd::Copy, QStringLiteral("Salin"), kHelp1047).small()}},
             RibbonGroup{153,
                         QStringLiteral("Katalog P3B"),
                         {Item::button(kEffective, QStringLiteral("P3B Efektif"), kHelp1061),
                          Item::button(kArchive, QStringLiteral("Arsip P3B"), kHelp1062).separated(),
                          Item::button(cmd::PrintCatalogue, QStringLiteral("Cetak Katalog"), kHelp1011)
                              .separated()
                              .small(),
                          Item::button(kExportCatalogue, QStringLiteral("Ekspor Katalog"), kHelp1065).small(),
                          Item::dropDown(kNavigation, QStringLiteral("Navigasi"),
                                         {Item::button(cmd::First, QStringLiteral("Awal")),
                                          Item::button(cmd::Previous, QStringLiteral("Sebelumnya")),
                                          Item::button(cmd::Next, QStringLiteral("Berikutnya")),
                                          Item::button(cmd::Last, QStringLiteral("Akhir"))},
                                         kHelp1014)
                              .small()}},
             RibbonGroup{154,
                         QStringLiteral("Bahasa"),
                         {Item::button(kEnglish, QStringLiteral("English"), kHelp1064),
                          Item::button(kIndonesian, QStringLiteral("Indonesia"), kHelp1063).separated()}}}});
    ribbon->setCurrentTab(0);
    ribbon->setQuickAccessItems(
        {Item::button(cmd::HomePage, QStringLiteral("Halaman Utama"), kHelp1059),
         Item::dropDown(
             cmd::Settings, QStringLiteral("Pengaturan"),
             {Item::button(cmd::SaveDisplaySettings, QStringLiteral("Simpan Pengaturan")),
              Item::button(cmd::ResetDisplaySettings, QStringLiteral("Reset Pengaturan (default)")),
              Item::button(1035, QStringLiteral("Pindahkan Panel Katalog ke Kiri")).separated(),
              Item::button(1036, QStringLiteral("Pindahkan Panel Katalog ke Kanan")),
              Item::button(1037, QStringLiteral("Pindahkan Panel Katalog ke Atas")),
              Item::button(1038, QStringLiteral("Pindahkan Panel Katalog ke Bawah")),
              Item::button(cmd::ShowCataloguePane, QStringLiteral("Tampilkan Panel Katalog")).separated()},
             kHelp1032)
             .separated()
             .withStyle(ButtonStyle::IconAndCaption)});
    const std::pair<const char*, int> keys[] = {
        {"Ctrl+P", cmd::PrintDocument},  {"Ctrl+F", cmd::FindBar}, {"Ctrl+E", kExportDocument},
        {"Ctrl+K", cmd::PrintCatalogue}, {"Ctrl+X", cmd::Exit},    {"F1", cmd::Help},
        {"Ctrl+A", cmd::SelectAll},      {"Ctrl+C", cmd::Copy}};
    for (const auto& [key, id] : keys)
        bars.addKeyBinding(QKeySequence(QString::fromLatin1(key)), id);
}

void FrmTreaty::buildStatusBar()
{
    cmdbars::StatusBar* sb = commandBars().statusBar();
    auto text = [sb](int id, const QString& t, const QString& caption, const QString& value) {
        cmdbars::StatusPane* p = sb->addPane(id, t);
        p->setCaption(caption);
        p->setValue(value);
        return p;
    };
    text(pane::Page, QString(), QStringLiteral("Page"), QString())->setMargins(8, 8);
    text(pane::Status, QStringLiteral("Dokumen P3B"), QStringLiteral("Dokumen P3B"), QString())
        ->setMargins(8, 8);
    text(pane::Caption, QStringLiteral("Indonesia"), QStringLiteral("Negara :"), QString())->setMargins(8, 8);
    text(pane::Detail, QStringLiteral("-"), QStringLiteral("Status P3B"), QStringLiteral("-"))
        ->setStretch(true);
    m_viewer->setStatusBar(sb);
    addViewPanes();
    sb->setDividerAfter(3);
    sb->setCustomizable(true);
}

void FrmTreaty::executeCommand(int id)
{
    if (!m_viewer)
        return;
    // Every command first gives the document the focus.
    m_viewer->textControl()->setFocus();
    update();
    switch (id) {
    case cmd::PrintDocument:
        m_viewer->printDocument();
        return;
    case cmd::FindBar:
        setFindBarShown(!m_findBarShown);
        return;
    case cmd::PrintCatalogue:
        output::ShowCataloguePreview(this, QStringLiteral("Treaty"));
        return;
    case kExportCatalogue:
        output::ShowCatalogueExport(this, QStringLiteral("Treaty"));
        return;
    case kExportDocument:
        m_viewer->exportDocument();
        return;
    case kEffective:
        showCatalogue(CatalogueMode::Effective);
        return;
    case kArchive:
        showCatalogue(CatalogueMode::Archive);
        return;
    case kIndonesian:
        showLanguage(TreatyLanguage::Indonesian);
        return;
    case kEnglish:
        showLanguage(TreatyLanguage::English);
        return;
    default:
        break;
    }
    // Copy, copy all, select all, print from the context menu, page setup: the viewer's.
    if (m_viewer->execute(id))
        return;
    executeFrameCommand(id);
}

void FrmTreaty::updateCommandStates(cmdbars::Control& c)
{
    switch (c.id()) {
    case cmd::FindBar:
        c.setChecked(m_findBarShown);
        return;
    case kEffective:
        c.setChecked(m_catalogue.mode() == CatalogueMode::Effective);
        return;
    case kArchive:
        c.setChecked(m_catalogue.mode() == CatalogueMode::Archive);
        return;
    case kIndonesian:
        c.setChecked(!m_language.englishShown());
        c.setEnabled(m_language.indonesianAvailable());
        return;
    case kEnglish:
        c.setChecked(m_language.englishShown());
        return;
    default:
        break;
    }
    if (!updateFrameCommandState(c) && m_viewer)
        m_viewer->updateControl(c);
}

} // namespace treaties
