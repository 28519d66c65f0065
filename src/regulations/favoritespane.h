#pragma once
// The favourites pane's content (`PicTree`): the tree of folders and regulations from FAVORITE
// (`TreeFav`) over its bar ("Tambah Favorites", "Pengaturan Favorites", "Backup", "Restore").
#include "commandbars/commandbars.h"
#include "regulations/favorites.h"

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace commandbars {
class IconStore;
}

namespace regulations {

class FavoritesPane : public QWidget
{
    Q_OBJECT
public:
    // `pictures` gives the tree pictures by key ("Main", "MainClose", "Open", "Close", "Document").
    FavoritesPane(const commandbars::IconStore* icons, std::function<QIcon(const QString&)> pictures,
                  QWidget* parent);

    QTreeWidget* tree() const { return m_tree; }
    commandbars::CommandBars& bars() const { return *m_bars; }

    // `FillFavoritesTree` without clearing: adds the nodes of FAVORITE, then expands and selects the
    // root. The error of a fault (the nodes made before it stay).
    common::ErrorInfo fill(common::ModDefinition& state);
    // Removes every node and fills again.
    common::ErrorInfo rebuild(common::ModDefinition& state);
    void clear();

    // The regulation ID of a node (0 for the root and folders).
    static std::int32_t documentOf(const QTreeWidgetItem* item);
    QTreeWidgetItem* findNode(const QString& key) const;

signals:
    // A node was clicked: its regulation ID (0 for the root and folders).
    void nodeClicked(std::int32_t regulationId);
    void commandRequested(int id);

private:
    void setPicture(QTreeWidgetItem* item, bool expanded);

    QTreeWidget* m_tree;
    commandbars::CommandBars* m_bars;
    std::function<QIcon(const QString&)> m_pictures;
};

} // namespace regulations
