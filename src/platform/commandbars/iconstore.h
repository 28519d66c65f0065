#pragma once
// An icon store: icons kept under command ids, shared by every window that shows bars
// (the main window's IM1 and IM2). Bars take the icon of each control's id from their store
// unless the item brings its own.
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QString>
#include <functional>
#include <utility>

namespace commandbars {

// The colour a picture is drawn on, asked each time the picture is drawn.
using BackgroundSource = std::function<QColor()>;

// True for a colour on which dark strokes do not show (lightness below the middle).
bool IsDarkBackground(const QColor& color);

// An icon that draws `onDark` while `background` answers a dark colour, else `onLight`.
QIcon BackgroundFollowingIcon(const QIcon& onLight, const QIcon& onDark, BackgroundSource background);

class IconStore
{
public:
    IconStore() = default;

    // Adds an icon under the id; an icon already there gains the new icon's sizes.
    void addIcon(int id, const QIcon& icon);
    void addPixmap(int id, const QPixmap& pixmap);
    // Loads one picture file (PNG, SVG, ICO, BMP...). Returns false, and changes nothing,
    // when the file is missing or unreadable.
    bool addFile(int id, const QString& path);
    // Loads every picture in a folder whose name starts with its id: "1001.svg",
    // "1001.png", or sized variants "1001-16.png" and "1001-32.png" (the "-N" part names the
    // size in pixels). Returns the number of files loaded.
    int addFolder(const QString& folder);

    // Two drawings of one picture, for light and for dark backgrounds. icon(id) follows
    // `storeBackground` (what most users of the store draw on); a bar that knows its own
    // background asks icon(id, background) instead.
    void addVariants(int id, const QIcon& onLight, const QIcon& onDark, const BackgroundSource& storeBackground);

    bool contains(int id) const { return m_icons.contains(id); }
    // The icon under the id, or a null icon.
    QIcon icon(int id) const { return m_icons.value(id); }
    // The icon under the id as drawn on `background`: an id with two drawings shows the one
    // made for that background, whatever the store's own background is.
    QIcon icon(int id, const BackgroundSource& background) const;
    bool hasVariants(int id) const { return m_variants.contains(id); }
    QList<int> ids() const { return m_icons.keys(); }
    void clear()
    {
        m_icons.clear();
        m_variants.clear();
    }

private:
    QHash<int, QIcon> m_icons;
    QHash<int, std::pair<QIcon, QIcon>> m_variants; // id -> (on light, on dark)
};

} // namespace commandbars
