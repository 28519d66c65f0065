#pragma once
// The command ids of the regulation windows, beside the shared ones of docview/commandids.h (which
// `regulations::cmd` takes in whole, so `cmd::Search` and `cmd::SaveSearch` read alike). The
// regulation window, its document and favourites panes, the linked-document window and the list
// dialog share one id space; the attachment page viewer and the comparison each have their own,
// nested below, where a number can mean another command.
#include "docview/commandids.h"

namespace regulations::cmd {

using namespace docview::cmd;

// The regulation window's ribbon, "&Berkas" menu and keys.
inline constexpr int SaveSearch = 1002;    // "Simpan Hasil Pencarian"
inline constexpr int NextSearch = 1003;    // "Pencarian Berikutnya" (its picture: the chooser's "Cari")
inline constexpr int ReloadFamily = 1004;  // "Reload Database" of the family's list
inline constexpr int SearchHistory = 1005; // "Riwayat Pencarian"
inline constexpr int Compare = 1007;       // "Persandingan Dokumen"
inline constexpr int ExportCatalogue = 1012;
inline constexpr int AddFavorite = 1025;
inline constexpr int ManageFavorites = 1026; // "Pengaturan Favorites"
inline constexpr int BackupFavorites = 1027;
inline constexpr int RestoreFavorites = 1028;
inline constexpr int ChangeFont = 1031; // "Ganti Huruf" under "Pengaturan"

// The document pane's bars (both regulation windows) and the favourites pane's bar.
inline constexpr int Attachment = 1043;              // "Lampiran"
inline constexpr int StatusList = 1044;              // "Status Peraturan"
inline constexpr int HistoryList = 1045;             // "Riwayat Peraturan"
inline constexpr int RelatedList = 1046;             // "Daftar Peraturan Terkait"
inline constexpr int AddFavoriteFromDocument = 1050; // "Tambah Favorites" of the panes
inline constexpr int RecentDocuments = 1624;         // the linked window's "Dokumen Sebelumnya"

// "Buka Dokumen": the list dialog's, the comparison's ("Buka Dokumen Persandingan"), and the
// chooser's button picture.
inline constexpr int OpenDocument = 1606;

// The attachment page viewer.
namespace weblink {
inline constexpr int PagePrevious = 1625; // "Sebelumnya"
inline constexpr int PageNext = 1626;     // "Berikutnya"
inline constexpr int Refresh = 1609;
inline constexpr int SaveDocument = 1027; // "Simpan Dokumen"
} // namespace weblink

// The comparison.
namespace compare {
inline constexpr int SplitOff = 1628;    // "Pisahkan Dokumen"
inline constexpr int Horizontal = 1629;  // "Horisontal"
inline constexpr int Vertical = 1630;    // "Vertikal"
inline constexpr int Arrangement = 1631; // "Model Persandingan"
} // namespace compare

} // namespace regulations::cmd
