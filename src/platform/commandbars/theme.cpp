/*
 * Turns theme descriptions into the colours and Qt style sheet the bars paint with, and installs
 * them for the whole application. A theme number picks an entry in a fixed table. Theme 0 uses
 * ThemePalette's default values with the built-in template. The other themes read a style-sheet
 * template file and an INI-style colour file from the styles folder. load() parses that text into
 * "Section.Key" strings, maps each onto a ThemePalette member or palette role through lookup
 * tables, then fills the template's @{Name} placeholders from the result. apply() keeps the result
 * in the singleton, installs palette and sheet, and emits themeChanged, which Toolbar uses to
 * repaint and lay itself out again.
 */
#include "commandbars/theme.h"

#include <QApplication>
#include <QFile>
#include <QLinearGradient>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <variant>

namespace commandbars {

QBrush Fill::brush(const QRectF& rect) const
{
    // A missing or identical bottom colour gives a flat brush, so a flat fill never pays for a
    // gradient.
    if (!bottom.isValid() || bottom == top)
        return QBrush(top);
    // The gradient runs straight down the rect's left edge, so colour varies only with y, whatever
    // the rect's width.
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return QBrush(g);
}

// Averages each channel with integer division, so top (200,100,0) and bottom (100,50,255) give
// (150,75,127); alpha is not averaged and the result is opaque.
QColor Fill::mid() const
{
    if (!bottom.isValid())
        return top;
    return QColor((top.red() + bottom.red()) / 2, (top.green() + bottom.green()) / 2,
                  (top.blue() + bottom.blue()) / 2);
}

namespace {

QColor parseColorValue(const QString& text)
{
    // Accepts either "r,g,b" or "r,g,b,a" with integers 0-255, or anything QColor::fromString
    // understands; every failure returns an invalid QColor rather than a partial colour.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.contains(u',')) {
        const QStringList parts = t.split(u',');
        if (parts.size() < 3 || parts.size() > 4)
            return {};
        // Alpha defaults to 255, so three parts give an opaque colour and a fourth part overrides
        // it.
        int v[4] = {0, 0, 0, 255};
        for (qsizetype i = 0; i < parts.size(); ++i) {
            bool ok = false;
            v[i] = parts[i].trimmed().toInt(&ok);
            if (!ok || v[i] < 0 || v[i] > 255)
                return {};
        }
        return QColor(v[0], v[1], v[2], v[3]);
    }
    QColor c = QColor::fromString(t);
    return c.isValid() ? c : QColor();
}

} // namespace

std::optional<Fill> Fill::parse(const QString& text)
{
    // The text is "top" or "top>bottom", for example "234,243,253 > 215,232,251"; each side is
    // trimmed by parseColorValue, and a third '>' part rejects the whole value.
    const QStringList parts = text.split(u'>');
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    Fill f;
    f.top = parseColorValue(parts[0]);
    // Empty text splits into one empty part, which parses as invalid, so an empty value is
    // rejected here rather than giving an empty fill.
    if (!f.top.isValid())
        return std::nullopt;
    if (parts.size() == 2) {
        f.bottom = parseColorValue(parts[1]);
        if (!f.bottom.isValid())
            return std::nullopt;
    }
    return f;
}

namespace {

using Member = std::variant<Fill ThemePalette::*, QColor ThemePalette::*>;

// Ties a "Section.Key" name to the ThemePalette member it sets; the variant records whether that
// member is a Fill or a plain QColor, which decides how a parsed value is stored and how many
// template names it yields.
struct Key
{
    const char* name;
    Member member;
};

// Every colour a theme file may set, by "Section.Key".
const QList<Key>& keys()
{
    // Built on first use and kept for the program's life. The same names are looked up in parsed
    // theme files and offered to templates, so renaming one changes both the file format and the
    // template syntax.
    static const QList<Key> k = {
        {"Theme.PageColor", &ThemePalette::pageColor},
        {"Ribbon.Frame", &ThemePalette::frame},
        {"Ribbon.Panel", &ThemePalette::panel},
        {"Ribbon.PanelBorder", &ThemePalette::panelBorder},
        {"Ribbon.TabText", &ThemePalette::tabText},
        {"Ribbon.TabTextSelected", &ThemePalette::tabTextSelected},
        {"Ribbon.TabSelected", &ThemePalette::tabSelected},
        {"Ribbon.TabBorder", &ThemePalette::tabBorder},
        {"Ribbon.TabHover", &ThemePalette::tabHover},
        {"Ribbon.GroupCaption", &ThemePalette::groupCaption},
        {"Ribbon.GroupSeparator", &ThemePalette::groupSeparator},
        {"Ribbon.GroupFrame", &ThemePalette::groupFrame},
        {"Ribbon.GroupCaptionBand", &ThemePalette::groupCaptionBand},
        {"Ribbon.Text", &ThemePalette::text},
        {"Ribbon.DisabledText", &ThemePalette::disabledText},
        {"Ribbon.Hover", &ThemePalette::hover},
        {"Ribbon.HoverBorder", &ThemePalette::hoverBorder},
        {"Ribbon.Pressed", &ThemePalette::pressed},
        {"Ribbon.PressedBorder", &ThemePalette::pressedBorder},
        {"Ribbon.Checked", &ThemePalette::checked},
        {"Ribbon.CheckedBorder", &ThemePalette::checkedBorder},
        {"Ribbon.AppButton", &ThemePalette::appButton},
        {"Ribbon.AppButtonHover", &ThemePalette::appButtonHover},
        {"Ribbon.AppButtonText", &ThemePalette::appButtonText},
        {"Ribbon.Arrow", &ThemePalette::arrow},
        {"Toolbar.Background", &ThemePalette::toolbar},
        {"Toolbar.Border", &ThemePalette::toolbarBorder},
        {"StatusBar.Background", &ThemePalette::statusBar},
        {"StatusBar.RightBackground", &ThemePalette::statusBarRight},
        {"StatusBar.Text", &ThemePalette::statusText},
        {"StatusBar.Border", &ThemePalette::statusBorder},
        {"StatusBar.Separator", &ThemePalette::statusSeparator},
        {"Menu.Background", &ThemePalette::menuBackground},
        {"Menu.Border", &ThemePalette::menuBorder},
        {"Menu.Separator", &ThemePalette::menuSeparator},
        {"Menu.Side", &ThemePalette::menuSide},
        {"MessageBar.Background", &ThemePalette::messageBar},
        {"MessageBar.Border", &ThemePalette::messageBarBorder},
    };
    return k;
}

// Maps a name used as "Palette.<name>" in theme files and templates to a QPalette role.
struct Role
{
    const char* name;
    QPalette::ColorRole role;
};

const Role kRoles[] = {
    {"Window", QPalette::Window},
    {"WindowText", QPalette::WindowText},
    {"Base", QPalette::Base},
    {"AlternateBase", QPalette::AlternateBase},
    {"Text", QPalette::Text},
    {"Button", QPalette::Button},
    {"ButtonText", QPalette::ButtonText},
    {"Highlight", QPalette::Highlight},
    {"HighlightedText", QPalette::HighlightedText},
    {"Link", QPalette::Link},
    {"LinkVisited", QPalette::LinkVisited},
    {"ToolTipBase", QPalette::ToolTipBase},
    {"ToolTipText", QPalette::ToolTipText},
    {"PlaceholderText", QPalette::PlaceholderText},
    {"Light", QPalette::Light},
    {"Midlight", QPalette::Midlight},
    {"Mid", QPalette::Mid},
    {"Dark", QPalette::Dark},
    {"Shadow", QPalette::Shadow},
};

QPalette builtinPalette()
{
    // setColor without a group sets the colour for every colour group; only the three text roles
    // then get a separate Disabled colour.
    QPalette p;
    p.setColor(QPalette::Window, QColor("#f3f6fa"));
    p.setColor(QPalette::WindowText, QColor("#1f2d3d"));
    p.setColor(QPalette::Base, QColor("#ffffff"));
    p.setColor(QPalette::AlternateBase, QColor("#f4f7fb"));
    p.setColor(QPalette::Text, QColor("#1f2d3d"));
    p.setColor(QPalette::Button, QColor("#f5f8fc"));
    p.setColor(QPalette::ButtonText, QColor("#1f2d3d"));
    p.setColor(QPalette::Highlight, QColor("#3a7bd5"));
    p.setColor(QPalette::HighlightedText, QColor("#ffffff"));
    p.setColor(QPalette::Link, QColor("#1a5fb4"));
    p.setColor(QPalette::LinkVisited, QColor("#5b3f99"));
    p.setColor(QPalette::ToolTipBase, QColor("#ffffff"));
    p.setColor(QPalette::ToolTipText, QColor("#2b3a4c"));
    p.setColor(QPalette::PlaceholderText, QColor("#8a96a6"));
    p.setColor(QPalette::Light, QColor("#ffffff"));
    p.setColor(QPalette::Midlight, QColor("#e7edf5"));
    p.setColor(QPalette::Mid, QColor("#c2cedd"));
    p.setColor(QPalette::Dark, QColor("#9aabc0"));
    p.setColor(QPalette::Shadow, QColor("#5c6b7e"));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor("#9aa5b3"));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor("#9aa5b3"));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor("#9aa5b3"));
    return p;
}

// The built-in look's style-sheet template; theme libraries bring their own.
const char* const kBuiltinTemplate = R"QSS(
QMenu {
    background: @{Menu.Background};
    border: 1px solid @{Menu.Border};
    padding: 3px 2px 3px 2px;
}
QMenu::item {
    color: @{Ribbon.Text};
    padding: 5px 28px 5px 6px;
    margin: 0px 2px;
    border: 1px solid transparent;
    border-radius: @{Theme.Radius}px;
}
QMenu::item:selected {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @{Ribbon.Hover.Top}, stop:1 @{Ribbon.Hover.Bottom});
    border-color: @{Ribbon.HoverBorder};
}
QMenu::item:disabled { color: @{Ribbon.DisabledText}; }
QMenu::separator { height: 1px; background: @{Menu.Separator}; margin: 3px 4px 3px 32px; }
QMenu::icon { padding-left: 4px; }
QMenu#cmdbarsSystemMenu::item { padding: 9px 36px 9px 8px; font-weight: 600; }
QMenu#cmdbarsSystemMenu::separator { margin-left: 48px; }
QToolTip {
    background: @{Palette.ToolTipBase};
    color: @{Palette.ToolTipText};
    border: 1px solid @{Menu.Border};
    padding: 3px;
}
QDockWidget::title {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @{Toolbar.Background.Top}, stop:1 @{Toolbar.Background.Bottom});
    border: 1px solid @{Toolbar.Border};
    padding: 4px 6px;
    text-align: left;
}
QDockWidget { color: @{Ribbon.Text}; }
QMainWindow::separator { background: @{Ribbon.Frame.Bottom}; width: 4px; height: 4px; }
)QSS";

// Opaque colours become "#rrggbb"; any other alpha becomes rgba() with alpha as an integer 0-255,
// for example QColor(255,0,0,128) gives "rgba(255, 0, 0, 128)".
QString colorText(const QColor& c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb)
                            : QStringLiteral("rgba(%1, %2, %3, %4)")
                                  .arg(c.red())
                                  .arg(c.green())
                                  .arg(c.blue())
                                  .arg(c.alpha());
}

// Values a style-sheet template can name as @{Section.Key} (fills also as .Top and .Bottom).
QHash<QString, QString> templateValues(const ThemePalette& t)
{
    QHash<QString, QString> v;
    v.insert(QStringLiteral("Theme.Radius"), QString::number(t.radius));
    v.insert(QStringLiteral("Theme.Name"), t.name);
    // A Fill adds three names: "Ribbon.Hover", "Ribbon.Hover.Top" and "Ribbon.Hover.Bottom". The
    // bare name is the top colour. An invalid top becomes transparent, and a missing bottom
    // repeats the top, so a flat fill still makes a two-stop gradient in the sheet.
    for (const Key& k : keys()) {
        const QString name = QString::fromLatin1(k.name);
        if (const auto* fm = std::get_if<Fill ThemePalette::*>(&k.member)) {
            const Fill& f = t.*(*fm);
            const QColor top = f.top.isValid() ? f.top : QColor(Qt::transparent);
            const QColor bottom = f.bottom.isValid() ? f.bottom : top;
            v.insert(name, colorText(top));
            v.insert(name + QStringLiteral(".Top"), colorText(top));
            v.insert(name + QStringLiteral(".Bottom"), colorText(bottom));
        } else {
            const QColor& c = t.*(std::get<QColor ThemePalette::*>(k.member));
            v.insert(name, colorText(c));
        }
    }
    // Palette colours are taken from the Active group, which is the group load() sets along with
    // Inactive.
    for (const Role& r : kRoles)
        v.insert(QStringLiteral("Palette.") + QLatin1String(r.name),
                 colorText(t.palette.color(QPalette::Active, r.role)));
    return v;
}

QString expandTemplate(const QString& text, const QHash<QString, QString>& values)
{
    // Only letters, digits, '_' and '.' are allowed inside the braces; "@{ Name }" with spaces
    // does not match and is copied to the output as written.
    static const QRegularExpression placeholder(QStringLiteral("@\\{([A-Za-z0-9_.]+)\\}"));
    QString out;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the plain text between the previous placeholder's end and this one's start, so
        // text outside placeholders passes through unchanged.
        out += QStringView(text).sliced(last, m.capturedStart() - last);
        // An unknown name is left out rather than breaking the rest of the sheet.
        out += values.value(m.captured(1), QStringLiteral("transparent"));
        last = m.capturedEnd();
    }
    // Appends whatever follows the last placeholder, or the whole text when there were none.
    out += QStringView(text).sliced(last);
    return out;
}

bool readText(const QString& path, QString* out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // At most 1,048,576 bytes are read; anything past that is not part of the returned text.
    const QByteArray data = f.read(1 << 20); // theme files are small; refuse to slurp huge ones
    *out = QString::fromUtf8(data);
    return true;
}

} // namespace

QHash<QString, QString> ThemeManager::parseIni(const QString& text)
{
    QHash<QString, QString> out;
    QString section;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        // "#" alone or "# " starts a comment, but a line such as "#abc = 1" is still read as a
        // key.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(QLatin1String("# ")) || line == u"#")
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=' and lines starting with '=' (no key) are skipped silently.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // A trailing "  ; comment" after the value.
        const qsizetype comment = value.indexOf(QLatin1String(" ;"));
        if (comment >= 0)
            value = value.left(comment).trimmed();
        const QString key = line.left(eq).trimmed();
        // Keys before any section header are stored bare. A repeated key replaces the earlier
        // value, so the last line wins.
        out.insert(section.isEmpty() ? key : section + u'.' + key, value);
    }
    return out;
}

ThemeManager& ThemeManager::instance()
{
    // Function-local static: built on the first call and shared afterwards, so every caller sees
    // the same palette and current theme.
    static ThemeManager manager;
    return manager;
}

ThemeManager::ThemeManager()
{
    // Before any apply() the palette holds the built-in look, so painting code can read palette()
    // right away.
    m_palette.palette = builtinPalette();
    m_palette.styleSheet = expandTemplate(QString::fromLatin1(kBuiltinTemplate), templateValues(m_palette));
}

const QList<ThemeInfo>& ThemeManager::themes()
{
    // Each entry's number equals its index. themeForCommand's result indexes this list directly,
    // and load() uses the number as an index.
    static const QList<ThemeInfo> list = {
        {0, 2890, QStringLiteral("Office 2007 Blue"), QString(), QString()},
        {1, 2892, QStringLiteral("Office 2007 Black"), QStringLiteral("Office2007.dll"),
         QStringLiteral("Office2007Black.ini")},
        {2, 2891, QStringLiteral("Office 2007 Silver"), QStringLiteral("Office2007.dll"),
         QStringLiteral("Office2007Silver.ini")},
        {3, 2893, QStringLiteral("Office 2007 Aqua"), QStringLiteral("Office2007.dll"),
         QStringLiteral("Office2007Aqua.ini")},
        {4, 2894, QStringLiteral("Windows 7 Scenic"), QStringLiteral("Windows7.dll"),
         QStringLiteral("Windows7Blue.ini")},
        {5, 2896, QStringLiteral("Office 2010 Blue"), QStringLiteral("Office2010.dll"),
         QStringLiteral("Office2010Blue.ini")},
        {6, 2898, QStringLiteral("Office 2010 Black"), QStringLiteral("Office2010.dll"),
         QStringLiteral("Office2010Black.ini")},
        {7, 2897, QStringLiteral("Office 2010 Silver"), QStringLiteral("Office2010.dll"),
         QStringLiteral("Office2010Silver.ini")},
    };
    return list;
}

int ThemeManager::themeForCommand(int commandId)
{
    for (const ThemeInfo& t : themes()) {
        if (t.commandId == commandId)
            return t.number;
    }
    return -1;
}

int ThemeManager::commandForTheme(int number)
{
    for (const ThemeInfo& t : themes()) {
        if (t.number == number)
            return t.commandId;
    }
    return 0;
}

QList<Item> ThemeManager::menuItems()
{
    QList<Item> items;
    // Walks command ids in ascending order rather than list order, so theme 2 (command 2891) comes
    // before theme 1 (command 2892). The id 2895 maps to no theme and is skipped.
    for (int id = 2890; id <= 2898; ++id) {
        const int n = themeForCommand(id);
        if (n >= 0)
            items.append(Item::button(id, themes().at(n).caption));
    }
    return items;
}

void ThemeManager::setStylesFolder(const QString& folder)
{
    m_stylesFolder = folder;
}

QString ThemeManager::stylesFolder() const
{
    // An empty folder string means "not set" and falls back to "Styles" beside the executable.
    if (!m_stylesFolder.isEmpty())
        return m_stylesFolder;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Styles");
}

ThemePalette ThemeManager::load(int number, QString* error) const
{
    // Starts from ThemePalette's defaults, so keys a theme file leaves out keep their built-in
    // values.
    ThemePalette t;
    t.palette = builtinPalette();
    QString sheetTemplate = QString::fromLatin1(kBuiltinTemplate);
    // Any failure discards the partly filled result and returns a fresh built-in palette, with the
    // reason written to error when it is not null.
    auto fail = [&](const QString& why) {
        ThemePalette builtin;
        builtin.palette = builtinPalette();
        builtin.styleSheet = expandTemplate(QString::fromLatin1(kBuiltinTemplate), templateValues(builtin));
        if (error)
            *error = why;
        return builtin;
    };
    if (number < 0 || number >= themes().size())
        return fail(QStringLiteral("no theme %1").arg(number));
    const ThemeInfo& info = themes().at(number);
    t.name = info.caption;
    // Theme 0 has no library file; it skips all file reading and uses the built-in template with
    // the default colours, named by its caption.
    if (!info.libraryFile.isEmpty()) {
        const QString folder = stylesFolder();
        QString libraryText;
        QString sectionText;
        if (!readText(folder + u'/' + info.libraryFile, &libraryText))
            return fail(QStringLiteral("cannot read %1").arg(info.libraryFile));
        if (!readText(folder + u'/' + info.sectionFile, &sectionText))
            return fail(QStringLiteral("cannot read %1").arg(info.sectionFile));
        sheetTemplate = libraryText;
        const QHash<QString, QString> values = parseIni(sectionText);
        QStringList bad;
        if (values.contains(QStringLiteral("Theme.Name")))
            t.name = values.value(QStringLiteral("Theme.Name"));
        if (values.contains(QStringLiteral("Theme.Radius")))
            t.radius = std::clamp(values.value(QStringLiteral("Theme.Radius")).toInt(), 0, 8);
        if (values.contains(QStringLiteral("Theme.GroupFrames")))
            t.groupFrames =
                values.value(QStringLiteral("Theme.GroupFrames")).compare(u"true", Qt::CaseInsensitive) == 0;
        for (const Key& k : keys()) {
            const auto it = values.constFind(QString::fromLatin1(k.name));
            if (it == values.constEnd())
                continue;
            const auto fill = Fill::parse(*it);
            if (!fill) {
                bad << QString::fromLatin1(k.name);
                continue;
            }
            // Every value is parsed as a Fill; a plain colour member keeps only its top, so "a>b"
            // given for a colour key keeps a.
            if (const auto* fm = std::get_if<Fill ThemePalette::*>(&k.member))
                t.*(*fm) = *fill;
            else
                t.*(std::get<QColor ThemePalette::*>(k.member)) = fill->top;
        }
        for (const Role& r : kRoles) {
            const auto it = values.constFind(QStringLiteral("Palette.") + QLatin1String(r.name));
            if (it == values.constEnd())
                continue;
            const QColor c = parseColorValue(*it);
            if (!c.isValid()) {
                bad << QStringLiteral("Palette.") + QLatin1String(r.name);
                continue;
            }
            // Active and Inactive share the colour. Disabled follows too, except for the three
            // text roles, which keep the built-in disabled grey so disabled text stays distinct.
            t.palette.setColor(QPalette::Active, r.role, c);
            t.palette.setColor(QPalette::Inactive, r.role, c);
            if (r.role != QPalette::WindowText && r.role != QPalette::Text && r.role != QPalette::ButtonText)
                t.palette.setColor(QPalette::Disabled, r.role, c);
        }
        // Unreadable values do not stop loading. They are reported together while the rest of the
        // theme still applies, and apply() treats this message as success.
        if (!bad.isEmpty() && error)
            *error = QStringLiteral("%1: unreadable values %2")
                         .arg(info.sectionFile, bad.join(QStringLiteral(", ")));
    }
    t.styleSheet = expandTemplate(sheetTemplate, templateValues(t));
    return t;
}

bool ThemeManager::apply(int number)
{
    QString error;
    // load() always returns a complete palette, the built-in one on failure, so m_palette is never
    // left half set.
    m_palette = load(number, &error);
    const bool ok = error.isEmpty() || error.contains(QLatin1String("unreadable values"));
    // An out-of-range number records theme 0, matching the built-in look that load() returned.
    m_current = (number >= 0 && number < themes().size()) ? number : 0;
    if (!ok)
        m_palette.pageColor = QColor(); // the built-in look stands in; its page colour does not
    // Without a QApplication, for example under a QCoreApplication, nothing is installed but the
    // theme is still recorded and the signal still fires.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // One base style for every theme, so a theme changes colours and nothing else.
        if (!m_applied &&
            QString::fromLatin1(app->style()->metaObject()->className()) != QLatin1String("QFusionStyle"))
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // Fusion is set at most once, on the first apply, so later theme changes only swap palette
        // and sheet.
        m_applied = true;
        QApplication::setPalette(m_palette.palette);
        app->setStyleSheet(m_palette.styleSheet);
    }
    emit themeChanged(m_current);
    return ok;
}

std::optional<QColor> ThemeManager::pageColor(int number) const
{
    // The colours behind pages are fixed per theme; the theme files repeat them so that a
    // theme is described in one place, and a missing file still gives the right colour.
    static const QColor fixed[] = {QColor(186, 206, 230), QColor(89, 89, 89),    QColor(226, 232, 232),
                                   QColor(175, 182, 200), QColor(197, 207, 223), QColor(186, 206, 230),
                                   QColor(89, 89, 89),    QColor(226, 232, 232)};
    // Indexes 0-7 of the fixed table; any other number has no page colour.
    if (number < 0 || number > 7)
        return std::nullopt;
    // A page colour read from the current theme's file takes precedence; other themes, or a
    // current theme whose colour was cleared, use the fixed table.
    if (number == m_current && m_palette.pageColor.isValid())
        return m_palette.pageColor;
    return fixed[number];
}

} // namespace commandbars
