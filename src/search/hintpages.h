#pragma once
// The help pages of the search and collection dialogs (label markup for shell::HintPanel).
#include <QStringList>

namespace search {

QStringList SearchHintPages();          // "Pencarian Dokumen", six pages
QStringList FollowUpHintPages();        // "Pencarian Berikutnya", six pages
QStringList SaveResultHintPages();      // "Simpan Hasil Pencarian", one page
QStringList HistoryHintPages();         // "Riwayat Pencarian", two pages
QStringList AddFavoriteHintPages();     // "Tambah Favorites", two pages
QStringList FavoriteManagerHintPages(); // "Pengaturan Favorites", four pages

} // namespace search
