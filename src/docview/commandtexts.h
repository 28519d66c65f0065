#pragma once
// The captions and help texts of the commands that many windows share (ids in commandids.h), in
// one place, so that every window shows a shared command alike. A window takes them from here
// and states only its own commands, or its own text where it reads otherwise:
//
//   SharedCommand(cmd::PrintDocument)            // "Cetak Dokumen" with its help text
//   MenuCommand(cmd::PageSetup)                  // "Pengaturan Dokumen" in the "&Berkas" menu
//   SharedCommand(cmd::PageSetup).withHelp(...)  // a window whose help text reads otherwise
//   NavigateCommand("Kurs KMK")                  // texts that name the window's catalogue
#include "docview/windowconfig.h"

#include <QString>
#include <vector>

namespace docview {

// The shared command `id` as a ribbon, quick-access or pop-up button: its caption and, where it
// has one, its help text. Any other id is a programming error: asserted, a bare button in release
// builds.
//   1006 "Cetak Dokumen", 1008 and 1636 "Pencarian Kata", 1009 and 1067 "Ekspor Dokumen",
//   1010 "Salin Isi Dokumen", 1047 "Salin", 1048 "Cetak Dokumen", 1058 "Pilih Semua",
//   1060 "Pengaturan Halaman"; without help text: 1021-1024 the navigation, 1029 "Tampilkan Panel
//   Katalog", 1033 "Simpan Pengaturan", 1034 "Reset Pengaturan (default)", 1035-1038 "Pindahkan
//   Panel Katalog ke ...", 1051 "User's Guide", 1052 "Keluar", 1633 "Reload Database".
// The document viewers' own bars: 1032 "Pengaturan Halaman" (a help text of its own; elsewhere
// 1032 is the quick-access "Pengaturan"), 1602 "Tutup"; their "Find" bar: 1607 "Tandai Semua",
// 1610 "Sebelumnya", 1611 "Berikutnya", 1700 "Cari Kata :", 1701 "Pencarian Kata" (its help is
// the hint "Ketik kata yang ingin anda cari..."), 1702 "Cari Kata yang Tepat", 1703 "Perhatikan
// BESAR/kecil Huruf".
CommandSpec SharedCommand(int id);
// The same command on a document viewer's own bar (documentbars.h): its help text there, where
// it reads otherwise (1047 "Salin, digunakan untuk ...").
CommandSpec DocumentBarCommand(int id);
// The same command as an entry of a menu: no help text, and the menu's own caption where it has
// one (1060 "Pengaturan Dokumen").
CommandSpec MenuCommand(int id);

// Shared commands whose help text names the window's page, feature or catalogue.
// 1059 "Halaman Utama": "... keluar dari halaman `page` dan kembali ke halaman utama Vestara 6.0."
CommandSpec HomeCommand(const QString& page);
// 1032 "Pengaturan" (icon and caption), the display settings of `feature`: save, reset, the
// catalogue pane's four sides, show or hide it.
CommandSpec SettingsCommand(const QString& feature);
// 1014 "Navigasi": first, previous, next and last row of "Katalog `catalogue`".
CommandSpec NavigateCommand(const QString& catalogue);
// 1011 "Cetak Katalog" of "Katalog `catalogue`".
CommandSpec PrintCatalogueCommand(const QString& catalogue);
// "Reload Database" (`id`: 1633, or the regulation window's 1004) of "database `database`".
CommandSpec ReloadCommand(int id, const QString& database);
// 1001 `caption` ("Pencarian Dokumen", "Pencarian Data"): "... pencarian `subject` yang ada pada
// database Vestara 6.0." followed by `how`, the sentence saying what it searches by.
CommandSpec SearchCommand(const QString& caption, const QString& subject, const QString& how = {});

// The "&Berkas" menu of a document window: its own `lead` entries, "Pengaturan Dokumen" (after a
// separator when there is a lead) and "Cetak Dokumen", its `tools` as they are given; with a
// `searchNoun` ("Data", "Dokumen"), 1001 "Pencarian `searchNoun`" after a separator and 1633
// "Reload Database"; last "Keluar" after a separator.
std::vector<CommandSpec> FileMenu(std::vector<CommandSpec> lead, const std::vector<CommandSpec>& tools,
                                  const QString& searchNoun = {});

// One sort column under "Urut Berdasarkan": its pop-up and its ascending and descending commands.
struct SortColumnSpec
{
    int popupId;
    QString caption;
    int ascending;
    int descending;
};
// 1013 "Urut Berdasarkan" of "Katalog `catalogue`" by `columnsSaid` ("Nomor, Tahun atau Kategori").
CommandSpec SortByCommand(const QString& catalogue, const QString& columnsSaid,
                        const std::vector<SortColumnSpec>& columns);

// The ribbon group "Katalog `catalogue`" of a catalogue that is searched and reloaded: 1001
// "Pencarian `searchNoun`" over "`searchNoun` `catalogue`", the noun in lower case (SearchCommand,
// `how`), 1633 "Reload Database", "Urut Berdasarkan" by `columnsSaid` over `columns` and
// "Navigasi".
RibbonGroupSpec SearchedCatalogueGroup(const QString& catalogue, const QString& searchNoun,
                                       const QString& columnsSaid, const std::vector<SortColumnSpec>& columns,
                                       const QString& how = {});

} // namespace docview
