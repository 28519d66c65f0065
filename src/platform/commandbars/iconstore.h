#pragma once
// An icon store: icons kept under command ids, shared by every window that shows bars
// (the main window's IM1 and IM2). Bars take the icon of each control's id from their store
// unless the item brings its own.
#include <QHash>
#include <QIcon>
#include <QString>

namespace cmdbars {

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

    bool contains(int id) const { return m_icons.contains(id); }
    // The icon under the id, or a null icon.
    QIcon icon(int id) const { return m_icons.value(id); }
    QList<int> ids() const { return m_icons.keys(); }
    void clear() { m_icons.clear(); }

private:
    QHash<int, QIcon> m_icons;
};

} // namespace cmdbars
