/*
 * Shows FAVORITE as a one-column tree above a toolbar of four favourites commands. fill reads the
 * rows, lets BuildFavoriteTree arrange them into nodes, and makes one item per node. Each item
 * stores its key, regulation ID and kind in item data roles, which later code reads for clicks
 * (documentOf), lookups (findNode) and the open or closed picture (setPicture). Toolbar presses
 * are only passed on as commandRequested and clicks as nodeClicked, so the pane itself runs no
 * command.
 */
#include "regulations/favoritespane.h"

#include "commandbars/toolbar.h"
#include "regulations/commandids.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace regulations {

using commandbars::ButtonStyle;
using commandbars::Item;

namespace {
// Three distinct roles above Qt::UserRole; each item keeps all three in column 0 only.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kDocumentRole = Qt::UserRole + 2;
constexpr int kKindRole = Qt::UserRole + 3;
} // namespace

FavoritesPane::FavoritesPane(const commandbars::IconStore* icons, std::function<QIcon(const QString&)> pictures,
                             QWidget* parent)
    : QWidget(parent), m_pictures(std::move(pictures))
{
    setObjectName(QStringLiteral("PicTree"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeFav"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setIconSize(QSize(16, 16));
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { emit nodeClicked(documentOf(item)); });
    // Expanding or collapsing passes the new state to FavoritePicture to choose the item's icon.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { setPicture(i, true); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) { setPicture(i, false); });

    m_bars = new commandbars::CommandBars(this);
    m_bars->setIconStore(icons);
    m_bars->setExecuteHandler([this](int id) { emit commandRequested(id); });
    auto* bar = m_bars->addToolbar(
        QStringLiteral("Dokumen Favorites"),
        {Item::button(cmd::AddFavoriteFromDocument, QStringLiteral("Tambah Favorites")),
         Item::button(cmd::ManageFavorites, QStringLiteral("Pengaturan Favorites")).separated(),
         Item::button(cmd::BackupFavorites, QStringLiteral("Backup"))
             .withStyle(ButtonStyle::IconAndCaption)
             .separated(),
         Item::button(cmd::RestoreFavorites, QStringLiteral("Restore"))
             .withStyle(ButtonStyle::IconAndCaption)
             .separated()},
        this);
    bar->setBorders(Qt::TopEdge);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tree, 1);
    layout->addWidget(bar);
}

// A null item and an item with no document data both give 0.
std::int32_t FavoritesPane::documentOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kDocumentRole).toInt() : 0;
}

QTreeWidgetItem* FavoritesPane::findNode(const QString& key) const
{
    // Visits every item, nested ones included, in tree order; when keys repeat the first match
    // wins, and null means no item has the key.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key)
            return *it;
    return nullptr;
}

void FavoritesPane::setPicture(QTreeWidgetItem* item, bool expanded)
{
    // Only key and kind are filled in, so the picture chosen here can rest on no other field of
    // the node.
    FavoriteNode node;
    node.key = item->data(0, kKeyRole).toString();
    node.kind = FavoriteKind(item->data(0, kKindRole).toInt());
    if (m_pictures)
        item->setIcon(0, m_pictures(FavoritePicture(node, expanded)));
}

void FavoritesPane::clear()
{
    m_tree->clear();
}

common::ErrorInfo FavoritesPane::fill(common::ModDefinition& state)
{
    // fill does not clear the tree, so calling it twice adds every node twice; rebuild clears
    // first.
    const FavoriteTree tree = BuildFavoriteTree(ReadFavoriteRows(state));
    std::vector<QTreeWidgetItem*> items;
    items.reserve(tree.nodes.size());
    for (const FavoriteNode& n : tree.nodes) {
        QTreeWidgetItem* item =
            n.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(items[std::size_t(n.parent)]);
        item->setText(0, n.name);
        item->setToolTip(0, n.name);
        item->setData(0, kKeyRole, n.key);
        item->setData(0, kDocumentRole, n.document);
        item->setData(0, kKindRole, int(n.kind));
        if (m_pictures)
            item->setIcon(0, m_pictures(FavoritePicture(n, false)));
        items.push_back(item);
    }
    // The first top-level item is expanded and made current; an empty tree leaves both unchanged.
    if (QTreeWidgetItem* root = m_tree->topLevelItem(0)) {
        root->setExpanded(true);
        m_tree->setCurrentItem(root);
    }
    // Returned after the root is opened, so a partial tree is still shown expanded.
    return tree.error;
}

common::ErrorInfo FavoritesPane::rebuild(common::ModDefinition& state)
{
    clear();
    return fill(state);
}

} // namespace regulations
