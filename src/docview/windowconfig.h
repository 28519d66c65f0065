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
#include <QString>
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

// An information pane of the status bar (the view switch, zoom text and slider follow them).
struct StatusPaneSpec
{
    int id = 0;
    QString caption;      // listed in the status bar's customisation menu
    QString initialText;  // shown before the window writes the pane
    QString initialValue; // the value the customisation menu lists beside the caption
    QString prefix;       // put before the value when a document is shown
    QString toolTip;      // shown over the pane; empty: none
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

// The first command with this id anywhere in the window's bars and menus; null when none.
const CommandSpec* FindCommand(const WindowConfig& config, int id);
// The pane's text for a shown value: its prefix followed by the value.
QString StatusPaneText(const StatusPaneSpec& pane, const QString& value);

} // namespace docview
