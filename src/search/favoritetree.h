#pragma once
// What the two favourites dialogs share: the favourites tree shown in a tree widget (its pictures,
// its filling from the store, the key of an item) and the names, messages and texts both use.
#include "common/messages.h"
#include "search/favoritestore.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <cstdint>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace search {

// The picture of a favourites node ("Main", "MainClose", "Open", "Close", "Document") from the
// main window's image list, or the program folder's tree pictures when there is no main window.
QIcon FavoriteTreeImage(const QString& key);
// Fills a tree from the store (folders only when asked); the items carry their key in
// Qt::UserRole and the regulation ID in Qt::UserRole + 1. Returns the items by key.
QHash<QString, QTreeWidgetItem*> FillFavoriteTree(QTreeWidget* tree, const FavoriteStore& store,
                                                  bool foldersOnly);
QString KeyOf(const QTreeWidgetItem* item);

namespace favoritetree {

// The item roles: the node's key and the regulation ID of a document (0 for folders).
inline constexpr int kKeyRole = Qt::UserRole;
inline constexpr int kDocumentRole = Qt::UserRole + 1;

// The name of a new folder; empty when the user cancelled.
QString AskFolderName(QWidget* parent);
bool isRootKey(const QString& key);
void warn(QWidget* parent, const QString& text, const QString& title);
void critical(QWidget* parent, const QString& text, const QString& title);
// Yes/No with Yes as the default; true for Yes.
bool confirm(QWidget* parent, const QString& text);
// The name-rule messages of a new folder (the add dialog warns for every check; the manager marks
// a name that is too long as an error).
void folderNameProblem(QWidget* parent, NameProblem p, common::MessageIcon tooLongIcon);
// The made time of an item as the details show it, "-" when it has none.
QString timeOf(const FavoriteItem& i);
// "Peraturan Menteri Keuangan Nomor 123/PMK.03/2014" for a regulation ID; empty when none.
QString regulationTitle(std::int32_t id);
QString wrappable(const QString& text);
void setElided(QLabel* label, const QString& text);
// The picture of an item: document, root or folder, open or closed.
void setPicture(QTreeWidgetItem* item, bool expanded);
void connectPictures(QTreeWidget* tree);
void styleTree(QTreeWidget* tree);

} // namespace favoritetree

} // namespace search
