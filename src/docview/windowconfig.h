#pragma once
// What a document window shows around its document, as data: the ribbon (the "&Berkas" menu, the
// one tab with its groups, the help button at the end of the tab row, the quick-access bar), the
// key bindings, the status bar's information panes and the document's right-click menu. The
// window's frame builds the bars from it (windowbars.h); a window states only its own commands
// and takes the shared ones, with their captions and help texts, from commandtexts.h.
//
//   docview::WindowConfig c;
//   c.tabCaption = "Dokumentasi P3B";
//   c.systemMenu = {MenuCommand(cmd::PageSetup), MenuCommand(cmd::PrintDocument), ...};
//   c.groups = {{ribbon::DocumentGroup, "Dokumen", {SharedCommand(cmd::PageSetup), ...}}, ...};
//   c.quickAccess = {HomeCommand("Dokumentasi P3B"), SettingsCommand("P3B")};
//   c.keys = {{"Ctrl+P", cmd::PrintDocument}, {"F1", cmd::Help}};
//
// A catalogue window (cataloguewindow.h) is a CatalogueWindowConfig: these bars and what the
// frame builds around them (caption, catalogue, panes, document placement, zoom, display
// settings, tables, the command guard), described at the end of this file.
#include "commandbars/zoomslider.h"
#include "docview/commandids.h"
#include "docview/featuretables.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace docview {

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
    bool smallSize = false;      // a small button in a ribbon group, three to a column
    std::vector<CommandSpec> items;

    static CommandSpec button(int id, const QString& caption, const QString& help = {});
    // The same from UTF-8 texts (help null: none).
    static CommandSpec fromUtf8(int id, const char* caption, const char* help = nullptr);
    static CommandSpec popup(int id, const QString& caption, std::vector<CommandSpec> items,
                             const QString& help = {});

    // Modifiers for declaring a command in one expression.
    [[nodiscard]] CommandSpec separated() const;
    [[nodiscard]] CommandSpec small() const;
    [[nodiscard]] CommandSpec withHelp(const QString& text) const;
    [[nodiscard]] CommandSpec withIconAndCaption() const;
};

struct RibbonGroupSpec
{
    int id = 0;
    QString caption;
    std::vector<CommandSpec> items;
};

struct KeySpec
{
    QString sequence; // "Ctrl+S", "F1"
    int command = 0;
};

// Where a value the window writes into a pane (CatalogueWindow::showInfo) goes besides its text.
enum class PaneValue
{
    Listed,      // the customisation menu lists the value beside the caption
    ListedWhole, // it lists the pane's whole text, the prefix with the value
    ToolTip      // the value is the pane's tool tip; the menu lists the caption alone
};

// An information pane of the status bar (the view switch, zoom text and slider follow them).
struct StatusPaneSpec
{
    int id = 0;
    QString caption;                     // listed in the status bar's customisation menu
    QString initialText;                 // shown before the window writes the pane
    QString initialValue;                // the value the customisation menu lists beside the caption
    QString prefix;                      // put before the value when a document is shown
    PaneValue value = PaneValue::Listed; // what the written value is besides the text
    QString toolTip;                     // shown over the pane; empty: none
    bool stretch = false;
    bool margins = false; // 8 pixels left and right
};

// The names (in the status bar's pane list) and tool tips of the view panes that follow the
// information panes: the view switch 1507, the zoom text 1508 and the zoom slider 1509.
struct ViewPaneTexts
{
    QString switchToolTip; // empty: none
    QString zoomToolTip;   // empty: none
    QString sliderCaption = QStringLiteral("Panel Skala Pembesaran");
    QString sliderToolTip = QStringLiteral("Skala Pembesaran");
};
// The texts of the windows whose view panes carry their names as tool tips: "Panel Posisi
// Dokumen", "Pembesaran", and the slider named "Skala Pembesaran" with the tool tip "Panel Skala
// Pembesaran".
ViewPaneTexts NamedViewPaneTexts();

struct WindowConfig
{
    QString tabCaption;                     // the ribbon's only tab
    std::vector<CommandSpec> systemMenu;    // "&Berkas"
    std::vector<RibbonGroupSpec> groups;    // the tab's groups, in order
    std::vector<CommandSpec> quickAccess;
    CommandSpec helpButton;                 // right-aligned in the tab row; id 0: none
    std::vector<KeySpec> keys;
    std::vector<StatusPaneSpec> statusPanes;
    int statusDividerAfter = 0;           // index of the pane after which the view part starts
    ViewPaneTexts viewPaneTexts;          // the view part's names and tool tips
    std::vector<CommandSpec> contextMenu; // the document's right-click menu; empty: the viewer's own
};

// --- a catalogue window ------------------------------------------------------------------------

// Which fields of the window's display-settings record (DisplaySettingsRecord in SETTING, see
// displaysettings.h) a window reads and writes; the layout and the ribbon states always.
struct DisplaySettingsSpec
{
    QString key;                                       // "Peraturan", "Treaty", "KMK", ...
    bool font = false;                                 // FONTNAME, FONTSIZE, FONTBOLD, FONTITALIC
    bool fullPage = false;                             // FULLPAGE
    bool skinOnAppend = false;                         // SKIN := 0 when the record is appended
    QString successTitle = QStringLiteral("Berhasil"); // title of the saved message
    // A SETTING that cannot be opened on a save is said like a refused append (otherwise the save
    // ends without a word).
    bool reportUnopenable = false;
};

// Where the document half stands in the client area.
enum class DocumentPlacement
{
    Column, // the centred column of the designs (DocumentColumn); full width in the full view
    Fill    // the whole client area
};

// Where the catalogue's bar ("Awal", "Sebelumnya", the counter, ...) stands: under the grid (the
// regulation, treaty and rate windows) or above it (the library windows).
enum class CatalogueBar
{
    Bottom,
    Top
};

// When the frame drops a command: only while a long loop holds a table (the window is busy), or
// also while another command of the window runs (a modal search or preview included).
enum class CommandGuard
{
    WhileBusy,   // a command may run a command of the window (the regulation window's 1003)
    WhileRunning // one command at a time
};

// Who opens the window's tables: the opener before the load (with the list, its percent on the
// loading panel), the frame in the load (closed on every path after it), or the window itself
// (its own data class; it closes them in its closeTables()).
enum class TablesOpenedBy
{
    Opener,
    Frame,
    Window
};

// A docking pane, docked left; the later ones are tabbed with the first.
struct PaneConfig
{
    int id = pane::Catalogue; // 161 or 162
    QString title;
    int sideWidth = 290; // width docked left or right (pixels)
    // At least this many average characters of the catalogue's font wide (0: none): the designs'
    // widths were made for an 8-point font.
    int fitCharacters = 0;
    // At least as wide as the catalogue's shown columns with the grid's frame and a scroll bar.
    bool fitColumns = false;
    bool fixed = false;     // it can be neither closed nor moved
    bool captionBar = true; // false: no caption bar; the pane comes and goes with the window's commands
    bool commands = true;   // its show/hide and dock commands: 161 1029 and 1035-1038, 162 1030 and 1039-1042
};

// The catalogue grid of the pane pane::Catalogue.
struct CatalogueConfig
{
    QString barTitle; // empty: the catalogue pane's title
    CatalogueBar bar = CatalogueBar::Bottom;
    QString emptyCounter;             // the counter before a row is shown ("" or "0 dari 0")
    bool navigationNeedsRows = false; // 1021-1024 disabled on an empty catalogue
    bool newRowsClearArrow = true;    // rowsChanged() takes the header's sort arrow away
};

// A catalogue window, as data: its bars (WindowConfig) and what the frame builds around them.
struct CatalogueWindowConfig : WindowConfig
{
    QString caption;                          // the window's caption: productTitle & " - " & caption
    DisplaySettingsSpec display;              // key empty: the window keeps no display settings
    std::optional<CatalogueConfig> catalogue; // none: no catalogue grid
    std::vector<PaneConfig> panes;            // none: no docking pane
    int frontPane = pane::Catalogue;          // the tab in front when the panes form one group
    DocumentPlacement placement = DocumentPlacement::Fill;
    // The document half made before the catalogue grid (its controls come first in the window's
    // Tab order); otherwise after it.
    bool documentFirst = false;
    // The zoom panes' range after the status panes (with the view switch); none: no view panes.
    std::optional<commandbars::ZoomRange> zoom = commandbars::kDocumentZoom;
    FeatureTableSet tables;
    TablesOpenedBy tablesOpenedBy = TablesOpenedBy::Window;
    CommandGuard guard = CommandGuard::WhileRunning;
    int progressPanelOffset = 0; // the window's progress panel, twips up and left of the centre
    QString progressTabCaption;  // the progress panel's tab ("Harap Tunggu ....      "); empty: none
    // The page-setup unit the load sets `pageUnit` to (2: centimetres); none: left as it is.
    std::optional<std::int16_t> pageUnit = 2;
};

// The first command with this id anywhere in the window's bars and menus; null when none.
const CommandSpec* FindCommand(const WindowConfig& config, int id);
// The pane's text for a shown value: its prefix followed by the value.
QString StatusPaneText(const StatusPaneSpec& pane, const QString& value);

} // namespace docview
