/*
 * Fills the main window's command bars from fixed tables. BuildMainRibbon sets the system menu and
 * the tab-row items, inserts three tabs at positions 0, 1 and 2, and sets the quick-access items.
 * BuildMainStatusBar shows the status bar and adds its three panes. Every command is an Item built
 * from an id and a caption, with optional help text and chained modifiers such as separated(),
 * disabled() and withStyle(); drop-downs hold nested items. One id can appear in several places
 * (1001, 1005, 1013, 1016, 1054 and 1033 each appear twice), so the same command is reachable from
 * each of them. Only the settings supply web addresses and the publisher name.
 */
#include "shell/mainribbon.h"

#include "commandbars/commandbars.h"
#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "commandbars/theme.h"
#include "shell/appsettings.h"
#include "shell/startupfiles.h"

namespace shell {

using commandbars::ButtonStyle;
using commandbars::Item;
using commandbars::RibbonGroup;
using commandbars::RibbonTab;

namespace {

// Shorthand for a plain button. The caption is decoded as UTF-8, and the help defaults to empty,
// which the system menu and tab-row items rely on to carry no help.
Item b(int id, const char* caption, const QString& help = {})
{
    return Item::button(id, QString::fromUtf8(caption), help);
}

// Decodes help text as UTF-8. The long literals below are split into adjacent pieces, which the
// compiler joins into one literal before this function ever sees them.
QString help(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

void BuildMainRibbon(commandbars::CommandBars& bars, const AppSettings& settings)
{
    // The ribbon is owned by the bars; this function only fills it through the returned pointer.
    commandbars::Ribbon* ribbon = bars.ribbon();

    // Items of the system menu and of the tab row carry no help text.
    ribbon->setSystemButton(QStringLiteral("&Arsip"),
                            {b(1001, "Peraturan Pajak"), b(1005, "Dokumentasi P3B").separated(),
                             b(1013, "Kurs KMK").separated(), b(1016, "Kurs BI"),
                             b(1054, "e-Learning Perpajakan").separated(), b(1053, "Keluar").separated()});
    // The theme drop-down has id 0 and takes its entries from the theme manager, so the list of
    // looks is defined there rather than in this table.
    ribbon->addTabRowItem(
        Item::dropDown(0, QStringLiteral("Pilihan Tampilan"), commandbars::ThemeManager::menuItems()));
    // Id 1033 is used again by the first button of the product tab, so both entries lead to one
    // command.
    ribbon->addTabRowItem(b(1033, "User's Guide"));

    // Built once with a leading space and parentheses, so a publisher name X becomes " (X)". It is
    // appended to the help of two items, 1055 and 1054, and the web address follows in the first
    // of them.
    const QString publisher = QStringLiteral(" (%1)").arg(settings.publisherFullName);
    // The tab has id 130 and its groups have ids 151 to 154. The drop-downs 1006, 1019, 1020 and
    // 1021 carry ids of their own, separate from the buttons listed inside them. Some captions
    // begin with a space (" Kurs KMK", " Kurs BI") and one ends with a space ("Resume P3B ");
    // these are kept exactly as written.
    const RibbonTab direktori{
        130,
        QStringLiteral("&Direktori"),
        {RibbonGroup{
             151,
             QStringLiteral("Dokumentasi Peraturan"),
             {b(1001, "Peraturan Pajak",
                help("Dokumentasi Peraturan Pajak, terdiri dari 6 Kategori (KUP, PPh, PPN, PBB, BPHTB, Bea "
                     "Meterai, "
                     "Lainnya) dan 24 Jenis Dokumen (Mulai dari UU s/d Surat DJP dan Pengumuman).")),
              b(1002, "Peraturan Bea Cukai",
                help("Dokumentasi Peraturan Bea dan Cukai, terdiri dari 22 Jenis Dokumen (Mulai dari UU s/d "
                     "Surat "
                     "DJBC dan Pengumuman)."))
                  .separated(),
              b(1003, "Peraturan Lainnya",
                help("Dokumentasi Peraturan Lainnya, memuat dokumentasi peraturan di bidang Keuangan lainnya "
                     "di luar "
                     "Peraturan Pajak dan Bea Cukai yang terdiri dari 31 Jenis Dokumen (Mulai dari UU s/d "
                     "Pengumuman).")),
              b(1004, "Semua Peraturan",
                help("Semua Peraturan, memuat dokumentasi seluruh peraturan yang ada pada database Vestara "
                     "6.0 "
                     "(Peraturan Pajak, Bea Cukai dan Lainnya) yang terdiri dari 43 Jenis Dokumen (Mulai "
                     "dari UU "
                     "s/d Pengumuman)."))}},
         RibbonGroup{
             152,
             QStringLiteral("Tax Treaty - P3B"),
             {b(1005, "Dokumentasi P3B",
                help(
                    "Dokumentasi P3B (Perjanjian Penghindaran Pajak Berganda) atau Tax Treaty dengan "
                    "Official "
                    "Translation (Indonesia-English) yang dilengkapi dengan Status dari masing-masing P3B.")),
              Item::dropDown(
                  1006, QStringLiteral("Resume P3B "),
                  {b(1007, "Time Test P3B yang Berlaku Efektif"), b(1008, "Tarif P3B yang Berlaku Efektif"),
                   b(1009, "Dependent Personal Services (DPS)"),
                   b(1010, "Independent Personal Services (IPS)"),
                   b(1011, "Hak Pemajakan atas Penghasilan Tertentu"), b(1012, "Daftar Competent Authority")},
                  help("Resume P3B, merupakan resume dari Dokumentasi P3B yang terdiri dari resume Time "
                       "Test, Tarif, DPS, IPS, Hak Pemajakan dan Daftar Competent Authority. Klik tanda "
                       "panah di bawah untuk memilih salah satu resume."))
                  .separated()}},
         RibbonGroup{
             153,
             QStringLiteral("Nilai Kurs"),
             {b(1013, " Kurs KMK",
                help("Kurs KMK, merupakan database Kurs KMK dari tahun 1990, ditampilkan dalam bentuk Tabel, "
                     "dilengkapi dengan fasilitas pencarian dan dasar hukumnya.")),
              b(1016, " Kurs BI",
                help(
                    "Kurs Bank Indonesia (BI), merupakan database Kurs BI dari tahun 2001 yang dapat "
                    "ditampilkan berdasarkan Tanggal maupun berdasarkan Mata Uang. Kurs BI terdiri dari Kurs "
                    "Uang Kertas Asing dan Kurs Transaksi.Keduanya dilengkapi dengan Kurs Tengah dan "
                    "fasilitas pencarian."))
                  .separated()}},
         RibbonGroup{
             154,
             QStringLiteral("Direktori Lainnya"),
             {b(1018, "Putusan Pengadilan Pajak",
                help("Putusan Pengadilan Pajak, merupakan resume dari Putusan Pengadilan Pajak. Disusun "
                     "secara "
                     "sistematis sesuai dengan jenis pajaknya dan dilengkapi dengan sistem pencarian.")),
              b(1017, "Kliping Berita Perpajakan",
                help("Kliping Berita Perpajakan, merupakan kumpulan berita-berita yang berhubungan dengan "
                     "perpajakan "
                     "yang dikutip dari berbagai media baik cetak maupun elektronik.")),
              b(1055, "Artikel Perpajakan",
                help("Artikel Perpajakan, merupakan kumpulan artikel-artikel yang berhubungan dengan "
                     "perpajakan yang "
                     "dikutip dari Media Komunitas Perpajakan - Quillon") +
                    publisher + QStringLiteral(" yang beralamat di ") + settings.publisherWebAddress +
                    QStringLiteral(".")),
              b(1054, "e-Learning Perpajakan",
                help("e-Learning Perpajakan, merupakan buku elektronik perpajakan yang disusun oleh tim "
                     "redaksi "
                     "Quillon") +
                    publisher + QStringLiteral("."))
                  .separated(),
              Item::dropDown(
                  1019, QStringLiteral("Konsolidasi Undang-Undang Perpajakan"),
                  {b(1056, "Konsolidasi UU KUP (Indonesia)"), b(1057, "Konsolidasi UU KUP (English)"),
                   b(1058, "Konsolidasi UU PPh (Indonesia)").separated(),
                   b(1059, "Konsolidasi UU PPh (English)"),
                   b(1060, "Konsolidasi UU PPN && PPnBM (Indonesia)").separated(),
                   b(1061, "Konsolidasi UU PPN && PPnBM (English)"),
                   b(1062, "Konsolidasi UU PBB (Indonesia)").separated(),
                   b(1063, "Konsolidasi UU PBB (English)"), b(1064, "Konsolidasi UU BPHTB").separated(),
                   b(1074, "Konsolidasi UU Bea Meterai").separated(),
                   b(1065, "Konsolidasi UU PPSP").separated(),
                   b(1075, "Konsolidasi UU Pengadilan Pajak").separated(),
                   b(1076, "Konsolidasi UU Pajak Daerah dan Retribusi Daerah").separated()},
                  help("Konsolidasi Undang-Undang Perpajakan, merupakan himpunan UU Perpajakan yang disusun "
                       "dalam satu naskah. Klik tanda panah di bawah untuk memilih salah satunya."))
                  .separated(),
              Item::dropDown(
                  1020, QStringLiteral("Daftar Alamat && Kode Administrasi"),
                  {b(1066, "Daftar Alamat && Nomor Telepon Kantor Pajak"),
                   b(1067, "Daftar KPP PMA Berdasarkan KLU WP"),
                   b(1068, "Nama, Lokasi && Wilayah Kerja Kanwil DJP"),
                   b(1069, "Perubahan Kode Akun Pajak pada SSP"), b(1070, "KLU Wajib Pajak"),
                   b(1071, "Kode Pemeriksaan Pajak")},
                  help("Daftar Alamat dan Kode Administrasi, merupakan Direktori Alamat dan Nomor Telepon "
                       "Kantor Pajak serta Kode-Kode Administrasi Perpajakan. Klik tanda panah di bawah "
                       "untuk memilih salah satunya.")),
              Item::dropDown(
                  1021, QStringLiteral("Resume"),
                  {b(1022, "Daftar Objek dan Tarif PPh"), b(1023, "Norma Penghitungan Penghasilan Netto"),
                   b(1024, "Rangkuman PTKP"), b(1025, "Batas Waktu Penyetoran/ Pelaporan SPT"),
                   b(1026, "Standar Gaji Karyawan Asing")},
                  help("Resume, merupakan ringkasan beberapa Ketentuan Perpajakan seperti Daftar Objek dan "
                       "Tarif PPh, Norma Penghitungan Penghasilan Netto, Rangkuman PTKP, Batas Waktu "
                       "Penyetoran/ Pelaporan SPT dan Standar Gaji Karyawan Asing. Klik tanda panah di "
                       "bawah untuk memilih salah satunya."))}}}};
    // Inserted at index 0 so that it comes first. The next two tabs go to indexes 1 and 2, so this
    // call must run before them for those indexes to place them after it.
    ribbon->insertTab(0, direktori);

    // The calculators follow in this order, not in the order of their ids.
    ribbon->insertTab(
        1,
        RibbonTab{
            131,
            QStringLiteral("Aplikasi &Pendukung"),
            {RibbonGroup{
                155,
                QStringLiteral("Aplikasi Pendukung"),
                {b(1027, "Formulir Pajak",
                   help("Formulir Pajak dalam format MS Excel yang disusun berdasarkan Jenis Pajak. Formulir "
                        "ini hanya merupakan Template, setelah dibuka disarankan untuk melakukan Save As dan "
                        "meletakannya dilokasi yang Anda inginkan.")),
                 b(1029, "Kalkulator PPh 21 Masa",
                   help("Kalkulator PPh 21 Masa, digunakan untuk melakukan Penghitungan PPh 21 Pegawai Tetap "
                        "setiap Masa kecuali Masa Pajak Terakhir, yaitu Masa Desember atau Masa dimana "
                        "Pegawai Tetap berhenti bekerja."))
                     .separated(),
                 b(1030, "Kalkulator PPh 21 Masa Pajak Terakhir",
                   help("Kalkulator PPh 21 Masa Pajak Terakhir, digunakan untuk melakukan Penghitungan PPh "
                        "21 Pegawai Tetap untuk Masa Pajak Terakhir, yaitu Masa Desember atau Masa dimana "
                        "Pegawai Tetap berhenti bekerja."))
                     .separated(),
                 b(1028, "Kalkulator Pajak Standar",
                   help("Kalkulator Pajak Standar, digunakan untuk melakukan Penghitungan PPh Pasal 17 (baik "
                        "untuk Orang Pribadi maupun Badan) dan PPN."))}}}});

    // Index 2 puts this tab after the two tabs inserted above. The buttons of its second group use
    // the configured web addresses themselves as captions and carry no help text.
    ribbon->insertTab(
        2, RibbonTab{132,
                     QStringLiteral("&Informasi Produk"),
                     {RibbonGroup{156,
                                  QStringLiteral("Produk"),
                                  {b(1033, "User's Guide"), b(1034, "About"), b(1035, "Disclaimer")}},
                      RibbonGroup{157,
                                  QStringLiteral("Web Terkait"),
                                  {Item::button(1037, settings.makerWebAddress),
                                   Item::button(1038, settings.publisherWebAddress)}}}});

    // "Sebelumnya" and "Berikutnya" stay disabled: no page history exists.
    ribbon->setQuickAccessItems(
        {b(1042, "Sebelumnya", help("Kembali ke halaman sebelumnya")).disabled(),
         b(1043, "Berikutnya", help("Maju ke halaman berikutnya")).disabled(),
         b(1044, "Halaman Utama", help("Kembali ke Halaman Utama")),
         b(1073, "Konfigurasi",
           help(
               "Konfigurasi, digunakan untuk mengatur konfigurasi internet untuk keperluan Online Update dan "
               "mengatur optimalisasi penggunaan memory."))
             .separated()
             .withStyle(ButtonStyle::IconAndCaption),
         Item::dropDown(
             1039, QStringLiteral("Update Database"),
             {b(1040, "Online Update"), b(1072, "Riwayat Update Database (What's New)").separated()},
             help("Update Database, digunakan untuk melakukan update database melalui internet dan "
                  "menampilkan riwayat update database."))
             .separated()
             .withStyle(ButtonStyle::IconAndCaption)});
}

// Each pane's text is its label joined to the value, so a user name X shows as "User Name: X". The
// caption set afterwards is a separate short name for the pane.
void BuildMainStatusBar(commandbars::CommandBars& bars, const QString& userName, const QString& companyName,
                        const QString& lastUpdateDate)
{
    commandbars::StatusBar* sb = bars.statusBar();
    // The status bar is made visible before any pane is added.
    sb->show();
    // Panes are added in the order user, company, last update. The divider after index 1 therefore
    // falls after the company pane, which leaves the date alone at the right end.
    commandbars::StatusPane* user = sb->addPane(kPaneUserName, QStringLiteral("User Name: ") + userName);
    // The user and company panes drop their border. The last-update pane never calls setBorder, so
    // it keeps whatever border the pane has by default.
    user->setBorder(false);
    // All three panes get the same 8-pixel margins on each side.
    user->setMargins(8, 8);
    user->setCaption(QStringLiteral("User Name"));
    commandbars::StatusPane* company = sb->addPane(kPaneCompany, QStringLiteral("Company: ") + companyName);
    company->setBorder(false);
    company->setMargins(8, 8);
    company->setCaption(QStringLiteral("Company"));
    // Unlike the other two panes, this text is not built here from a label and the value;
    // LastUpdateText makes it from the date string.
    commandbars::StatusPane* last = sb->addPane(kPaneLastUpdate, LastUpdateText(lastUpdateDate));
    last->setMargins(8, 8);
    last->setCaption(QStringLiteral("Last Update"));
    // The date stands at the right end.
    sb->setDividerAfter(1);
}

} // namespace shell
