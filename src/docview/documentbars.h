#pragma once
// The controls that the document windows' bars have in common, made in one place so that every
// window shows a command with the same caption and help text. A window lists the ids it carries
// and marks its own groups:
//
//   return {docview::DocumentBarItem(1032), docview::DocumentBarItem(1048).separated(), ...};
//
// and reaches its find box (control 1701 of its bars) through the find-box functions below.
#include "commandbars/items.h"

#include <QString>

class QWidget;
namespace commandbars {
class CommandBars;
}

namespace docview {

// The shared control for `id`.
//   "Dokumen" bar, icon and caption with help text: 1008 "Pencarian Kata", 1009 "Ekspor Dokumen",
//   1010 "Salin Isi Dokumen", 1032 "Pengaturan Halaman", 1047 "Salin", 1048 "Cetak Dokumen";
//   1602 "Tutup" (no help text).
//   "Find" bar: 1700 the label "Cari Kata :", 1701 the find box (200 px wide), 1611 "Berikutnya"
//   and 1610 "Sebelumnya" (icon and caption), 1702 "Cari Kata yang Tepat" (ticked), 1703
//   "Perhatikan BESAR/kecil Huruf", 1607 "Tandai Semua" (icon and caption).
// Any other id is a programming error: asserted, and a bare button in release builds.
commandbars::Item DocumentBarItem(int id);

// The find box's text; "" when the bars carry no find box.
QString FindBoxText(const commandbars::CommandBars& bars);
// Puts `text` in the find box; nothing when the bars carry none.
void SetFindBoxText(commandbars::CommandBars& bars, const QString& text);
// Gives the find box the keyboard. Its editor, or null when the bars carry no find box.
QWidget* FocusFindBox(const commandbars::CommandBars& bars);

} // namespace docview
