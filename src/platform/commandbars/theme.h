#pragma once
// Themes: the program-wide look. Theme 0 is built in; themes 1-7 are read from the program
// folder's "Styles/" files (a style library holding a style-sheet template, and a section
// file holding the colours; resources/Styles/README.md gives the format). Applying a theme
// sets the application's palette and style sheet and repaints every bar.
#include "commandbars/items.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QString>
#include <optional>

namespace commandbars {

// A fill: one colour, or a vertical gradient from top to bottom.
struct Fill
{
    QColor top;
    QColor bottom; // invalid: a flat fill of `top`

    bool isValid() const { return top.isValid(); }
    QBrush brush(const QRectF& rect) const;
    QColor mid() const;
    static std::optional<Fill> parse(const QString& text);
};

// Everything the bars paint with. Default values are the built-in look (theme 0).
struct ThemePalette
{
    QString name = QStringLiteral("Office 2007 Blue");
    QColor pageColor{186, 206, 230};
    int radius = 3;
    bool groupFrames = false; // rounded frames round ribbon groups instead of separator lines

    // Ribbon.
    Fill frame{QColor("#eef3fa"), QColor("#e6edf7")}; // tab row and quick-access row
    Fill panel{QColor("#ffffff"), QColor("#f4f7fb")}; // the groups' area
    QColor panelBorder{"#c3d1e3"};
    QColor tabText{"#27405f"};
    QColor tabTextSelected{"#1d4f91"};
    Fill tabSelected{QColor("#ffffff")};
    QColor tabBorder{"#c3d1e3"};
    Fill tabHover{QColor("#f8fbff"), QColor("#e9f1fb")};
    QColor groupCaption{"#5a6f8a"};
    QColor groupSeparator{"#d5dfeb"};
    Fill groupFrame{QColor("#ffffff"), QColor("#eef3f9")}; // with groupFrames
    Fill groupCaptionBand{};                               // with groupFrames; invalid: none
    QColor text{"#1f2d3d"};
    QColor disabledText{"#9aa5b3"};
    Fill hover{QColor("#eaf3fd"), QColor("#d7e8fb")};
    QColor hoverBorder{"#a5c6ee"};
    Fill pressed{QColor("#c3dbf6"), QColor("#b3d1f3")};
    QColor pressedBorder{"#6f9fd8"};
    Fill checked{QColor("#d6e7fb"), QColor("#c6ddf8")};
    QColor checkedBorder{"#7ea9dc"};
    Fill appButton{QColor("#2f74cf"), QColor("#1e5aae")};
    Fill appButtonHover{QColor("#3d84df"), QColor("#2667be")};
    QColor appButtonText{"#ffffff"};
    QColor arrow{"#4a5b70"};

    // Toolbars inside panes and dialogs.
    Fill toolbar{QColor("#f7f9fc"), QColor("#e9eef5")};
    QColor toolbarBorder{"#c3d1e3"};

    // Status bar.
    Fill statusBar{QColor("#f1f4f9"), QColor("#e4eaf2")};
    Fill statusBarRight{QColor("#e6ecf4"), QColor("#d8e1ec")};
    QColor statusText{"#2d405a"};
    QColor statusBorder{"#c3d1e3"};
    QColor statusSeparator{"#c9d5e4"};

    // Menus.
    QColor menuBackground{"#ffffff"};
    QColor menuBorder{"#a9bad0"};
    QColor menuSeparator{"#dde4ee"};
    Fill menuSide{QColor("#f3f6fb")}; // the icon column

    // Message bar.
    Fill messageBar{QColor("#fff8dc"), QColor("#fdf0c4")};
    QColor messageBarBorder{"#e3c77b"};

    // The application's palette and the style sheet built from the library's template.
    QPalette palette;
    QString styleSheet;
};

struct ThemeInfo
{
    int number = 0;
    int commandId = 0;
    QString caption;     // the theme menu's caption
    QString libraryFile; // in the Styles folder; empty for the built-in look
    QString sectionFile;
};

class ThemeManager : public QObject
{
    Q_OBJECT
public:
    static ThemeManager& instance();

    // The eight themes by number (0-7).
    static const QList<ThemeInfo>& themes();
    // Theme number of a theme command (2890-2894, 2896-2898), or -1.
    static int themeForCommand(int commandId);
    // Command id of a theme number, or 0.
    static int commandForTheme(int number);
    // The theme menu's items in menu order (2890, 2891, ... 2898; no 2895).
    static QList<Item> menuItems();

    // Folder of the style files; defaults to the program folder's "Styles".
    void setStylesFolder(const QString& folder);
    QString stylesFolder() const;

    // Loads theme n without applying it. A number outside 0-7, or a missing or unreadable
    // file, gives the built-in look (with `error` set when it is not null).
    ThemePalette load(int number, QString* error = nullptr) const;

    // Applies theme n to the whole application and to every bar; returns false (after
    // applying the built-in look) when n is outside 0-7 or its files could not be read.
    bool apply(int number);
    int current() const { return m_current; }
    const ThemePalette& palette() const { return m_palette; }

    // The colour behind document pages for theme n; none outside 0-7.
    std::optional<QColor> pageColor(int number) const;

    // Reads "key = value" lines grouped under "[Section]" headers; keys come back as
    // "Section.Key". Lines starting with ';' or '#' followed by a blank are comments.
    static QHash<QString, QString> parseIni(const QString& text);

signals:
    void themeChanged(int number);

private:
    ThemeManager();
    QString m_stylesFolder;
    int m_current = 0;
    ThemePalette m_palette;
    bool m_applied = false;
};

} // namespace commandbars
