#pragma once
// The command, pane and status-pane ids that many document windows share. Within a window, ribbon
// items, pop-up items, bar items and key bindings share one id space, and the icon stores hold
// each command's picture under its id, so these numbers are also the icons' names.
namespace docview {

namespace cmd {
// Catalogue: search, reload, sorts.
inline constexpr int Search = 1001;        // "Pencarian Dokumen" / "Pencarian Data"
inline constexpr int SortPopup = 1013;     // "Urut Berdasarkan"
inline constexpr int NavigatePopup = 1014; // "Navigasi"
inline constexpr int SortFirstAsc = 1015;  // ascending and descending of up to three sort columns
inline constexpr int SortFirstDesc = 1016;
inline constexpr int SortSecondAsc = 1017;
inline constexpr int SortSecondDesc = 1018;
inline constexpr int SortThirdAsc = 1019;
inline constexpr int SortThirdDesc = 1020;
inline constexpr int SortColumnFirst = 1055; // the sort columns' pop-ups under "Urut Berdasarkan"
inline constexpr int SortColumnSecond = 1056;
inline constexpr int SortColumnThird = 1057;
inline constexpr int Reload = 1633; // "Reload Database" of the rate and library windows

// Catalogue navigation (the catalogue bar and the ribbon's "Navigasi").
inline constexpr int First = 1021;
inline constexpr int Next = 1022;
inline constexpr int Previous = 1023;
inline constexpr int Last = 1024;
inline constexpr int Counter = 1054; // the catalogue bar's "n dari N" label

// Document.
inline constexpr int PrintDocument = 1006;
inline constexpr int FindBar = 1008; // "Pencarian Kata" of the regulation and document viewers
inline constexpr int ExportDocument = 1009; // "Ekspor Dokumen" of the regulation and document viewers
inline constexpr int Export = 1067;         // "Ekspor Dokumen" of the treaty, rate and library windows
inline constexpr int CopyAll = 1010;
inline constexpr int PrintCatalogue = 1011;
inline constexpr int Copy = 1047;
inline constexpr int Print = 1048;
inline constexpr int SelectAll = 1058;
inline constexpr int PageSetup = 1060;
inline constexpr int ViewerPageSetup = 1032; // "Pengaturan Halaman" on the document viewer's own bar
inline constexpr int FindBarLibrary = 1636;  // "Pencarian Kata" of the library windows
inline constexpr int CloseViewer = 1602;

// Find bar.
inline constexpr int MarkAll = 1607;
inline constexpr int FindPrevious = 1610;
inline constexpr int FindNext = 1611;
inline constexpr int FindLabel = 1700;
inline constexpr int FindBox = 1701;
inline constexpr int WholeWord = 1702;
inline constexpr int MatchCase = 1703;

// Display settings and panes (the quick-access bar's "Pengaturan").
inline constexpr int Settings = 1032; // the "Pengaturan" pop-up of the quick-access bar
inline constexpr int ShowCataloguePane = 1029;
inline constexpr int ShowSecondPane = 1030;
inline constexpr int SaveDisplaySettings = 1033;
inline constexpr int ResetDisplaySettings = 1034;
inline constexpr int DockCatalogueLeft = 1035;
inline constexpr int DockCatalogueRight = 1036;
inline constexpr int DockCatalogueTop = 1037;
inline constexpr int DockCatalogueBottom = 1038;
inline constexpr int DockSecondPaneLeft = 1039; // then 1040, 1041, 1042

// Window.
inline constexpr int Help = 1051;
inline constexpr int Exit = 1052;
inline constexpr int HomePage = 1059;
inline constexpr int FileMenu = 1500; // the ribbon's "&Berkas" button and its picture
} // namespace cmd

// The ribbon's one tab and its groups.
namespace ribbon {
inline constexpr int Tab = 130;
inline constexpr int LeadGroup = 151;      // before "Dokumen": "Pencarian", "Pilihan Kurs"
inline constexpr int DocumentGroup = 152;  // "Dokumen"
inline constexpr int CatalogueGroup = 153; // "Katalog ..."
inline constexpr int TrailGroup = 154;     // after the catalogue: "Favorites", "Bahasa"
} // namespace ribbon

namespace pane {
// Docking panes.
inline constexpr int Catalogue = 161;
inline constexpr int Second = 162; // the favourites tree, the e-learning topics

// Status-bar panes.
inline constexpr int Status = 1501;
inline constexpr int Caption = 1502;
inline constexpr int Detail = 1503;
inline constexpr int Family = 1504;
inline constexpr int CentredView = 1505; // items of the view switch
inline constexpr int FullView = 1506;
inline constexpr int ViewSwitch = 1507;
inline constexpr int ZoomText = 1508;
inline constexpr int ZoomSlider = 1509;
inline constexpr int Page = 1510;
inline constexpr int Section = 1511;
} // namespace pane

} // namespace docview
