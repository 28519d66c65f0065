#pragma once
// What one library window shows around its document, as data: the ribbon (system menu, tab,
// groups, quick-access bar, help button), the key bindings, the catalogue toolbar, the status
// bar's information panes, the catalogue pane(s) with their sizes, the display-settings key and
// the catalogue's small behaviours. The library frame builds a window from one of these; the
// windows differ only here and in their own commands.
//
// The presets cover every window that stands on the frame: tax court, news, articles, e-learning,
// the reference documents and the update history viewer.
#include "docview/featuretables.h"

#include <QString>
#include <vector>

namespace libraries {

// Command ids of the library windows (one id space per window; these mean the same in all).
namespace cmd {
enum : int
{
    Search = 1001,        // "Pencarian Dokumen"
    Print = 1006,         // "Cetak Dokumen"
    ContextFind = 1008,   // reference window, context menu: the find bar
    ContextExport = 1009, // reference window, context menu: export
    CopyAll = 1010,       // reference window: "Salin Isi Dokumen"
    SortPopup = 1013,     // "Urut Berdasarkan"
    NavigatePopup = 1014, // "Navigasi"
    SortFirstAsc = 1015,  // 1015-1020: ascending / descending of the three sort columns
    SortFirstDesc = 1016,
    SortSecondAsc = 1017,
    SortSecondDesc = 1018,
    SortThirdAsc = 1019,
    SortThirdDesc = 1020,
    First = 1021,         // "Awal"
    Next = 1022,          // "Berikutnya"
    Previous = 1023,      // "Sebelumnya"
    Last = 1024,          // "Akhir"
    TogglePane = 1029,    // "Tampilkan Panel Katalog"
    SettingsPopup = 1032, // "Pengaturan"
    SaveSettings = 1033,  // "Simpan Pengaturan"
    ResetSettings = 1034, // "Reset Pengaturan (default)"
    DockLeft = 1035,      // 1035-1038: the catalogue pane to the left, right, top, bottom
    DockRight = 1036,
    DockTop = 1037,
    DockBottom = 1038,
    Copy = 1047,            // reference window: "Salin"
    ContextPrint = 1048,    // reference window, context menu: print
    Help = 1051,            // "User's Guide"
    Exit = 1052,            // "Keluar"
    RowCounter = 1054,      // the catalogue toolbar's "n dari N"
    SortColumnFirst = 1055, // 1055-1057: the sort columns' popups
    SortColumnSecond = 1056,
    SortColumnThird = 1057,
    SelectAll = 1058,    // reference window: "Pilih Semua"
    Home = 1059,         // "Halaman Utama"
    PageSetup = 1060,    // "Pengaturan Halaman" / "Pengaturan Dokumen"
    Export = 1067,       // reference window: "Ekspor Dokumen"
    SystemButton = 1500, // "&Berkas"
    Reload = 1633,       // "Reload Database"
    FindBar = 1636,      // "Pencarian Kata"
    WhatsNew = 1639,     // update history: "What's New On CD"
};
} // namespace cmd

// Status-bar panes.
namespace pane {
enum : int
{
    Info = 1502,       // the selected document's number, source or topic; the caption in the reference window
    ViewSwitch = 1507, // switches 1505 (page view) and 1506 (full width)
    Zoom = 1508,       // "100%"
    Slider = 1509,     // 10-400
    Page = 1510,       // reference window: "Page : 1/N"; e-learning: the category
    Section = 1511,    // reference window: "Section : 1/M"
};
} // namespace pane

// The catalogue's docking panes.
inline constexpr int kCataloguePane = 161;
inline constexpr int kTreePane = 162;
inline constexpr int kDocumentTab = 130;
inline constexpr int kDocumentGroup = 152;
inline constexpr int kCatalogueGroup = 153;

struct CommandSpec
{
    enum class Kind
    {
        Button,
        Popup, // opens `items`
        Label  // text only (the row counter)
    };

    int id = 0;
    QString caption;
    QString help; // the tooltip's description; empty for none
    bool beginGroup = false;
    Kind kind = Kind::Button;
    bool iconAndCaption = false; // a quick-access popup shown with both
    std::vector<CommandSpec> items;
};

struct KeySpec
{
    QString sequence; // "Ctrl+S", "F1"
    int command = 0;
};

// An information pane of the status bar (the view switch, zoom text and slider follow them).
struct StatusPaneSpec
{
    int id = 0;
    QString caption;     // listed in the status bar's customisation menu
    QString initialText; // "" or "Topik : -"
    QString prefix;      // put before the value when a document is shown
    bool stretch = false;
    bool margins = false; // 8 pixels left and right
};

struct DockPaneSpec
{
    int id = 0;
    QString title;
    int sideWidth = 325; // width when docked left or right; height 120 there, 200 x 210 at the top or bottom
    bool closable = true;
    bool movable = true; // may be docked on another side by the user
    bool captionBar = true;
    // At least as wide as the catalogue's visible columns at the font in use, so none is cut at
    // the pane's edge (the designs' widths were made for a smaller font).
    bool fitColumns = false;
};

enum class RowStriping
{
    None,
    EvenRowsGrey // the first, third, ... displayed rows on RGB(225, 225, 225)
};

struct LibraryWindowConfig
{
    QString featureName; // the caption is productTitle & " - " & this (reference: the document's title)
    QString settingsKey; // the SETTING record; empty: the window keeps no display settings
    QString tabCaption;  // the ribbon's only tab
    std::vector<CommandSpec> systemMenu;    // "&Berkas"
    std::vector<CommandSpec> documentGroup; // group "Dokumen"
    QString catalogueGroupCaption;          // empty: no catalogue group
    std::vector<CommandSpec> catalogueGroup;
    std::vector<CommandSpec> quickAccess;
    CommandSpec helpButton; // right-aligned in the tab row
    std::vector<KeySpec> keys;
    QString catalogueBarCaption; // empty: no catalogue toolbar
    QString rowCounterStart;     // the counter before the first selection ("" or "0 dari 0")
    std::vector<StatusPaneSpec> statusPanes;
    int statusDividerAfter = 0;      // index of the pane after which the view part starts
    std::vector<DockPaneSpec> panes; // empty: no catalogue pane (161 first, then 162 tabbed with it)
    int frontPane = kCataloguePane;  // the tab in front when the panes form one group
    bool selectFirstRowAfterSort = false;
    RowStriping striping = RowStriping::None;
    std::vector<CommandSpec> contextMenu; // the document's right-click menu; empty: none
    bool readOnlyDocument = true;
    // The window's tables: the frame opens them before the window's loadContent() (a table that
    // cannot be opened is named and the load fails) and closes them on every path after it. No
    // tables: the window opens its own (the reference window).
    docview::FeatureTableSet tables;
    // The memo of `mainTable` that showRecord() shows ("BODYDOKUMEN"); empty: none.
    QString bodyField;
};

const LibraryWindowConfig& CourtWindowConfig();
const LibraryWindowConfig& NewsWindowConfig();
const LibraryWindowConfig& ArticleWindowConfig();
const LibraryWindowConfig& LearningWindowConfig();
const LibraryWindowConfig& ReferenceWindowConfig();
const LibraryWindowConfig& UpdateHistoryWindowConfig();

// The first command with this id anywhere in the window's bars and menus; null when none.
const CommandSpec* FindCommand(const LibraryWindowConfig& config, int id);
// Every command id the window's bars, menus and keys can raise.
std::vector<int> CommandIds(const LibraryWindowConfig& config);
// The pane's text for a shown value: its prefix followed by the value.
QString StatusPaneText(const StatusPaneSpec& pane, const QString& value);

} // namespace libraries
