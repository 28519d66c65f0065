#pragma once
// `frmManageFavorite` ("Pengaturan Favorites") makes, renames, deletes, reorders and moves folders
// and documents, by buttons and by drag and drop. It writes FAVORITE through search::FavoriteStore,
// row by row as the user acts.
#include "search/favoritestore.h"
#include "search/favoritetree.h"

#include <QDialog>
#include <QHash>
#include <QTimer>
#include <QTreeWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace shell {
class HintPanel;
class HintToggleButton;
} // namespace shell

namespace search {

// --- frmManageFavorite ------------------------------------------------------------------------------

class FavoriteManagerDialog;

// The manager's tree: in the move mode a drag source and drop target that hands every drag event
// to the dialog.
class FavoriteTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit FavoriteTreeWidget(FavoriteManagerDialog* owner);

protected:
    void startDrag(Qt::DropActions supported) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    FavoriteManagerDialog* m_owner;
};

class FavoriteManagerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FavoriteManagerDialog(QWidget* owner);
    ~FavoriteManagerDialog() override;

    bool load();
    // Whether FAVORITE changed while the dialog was open (the regulation window reads it again).
    bool changed() const { return m_changed; }
    bool moveMode() const { return m_moveMode; }

    void createFolder();                                      // "Buat Folder"
    void startRename();                                       // "Ubah"
    bool renameItem(const QString& key, const QString& text); // the end of the label edit
    void deleteItem();                                        // "Hapus"
    void clearAll();                                          // "Hapus Semua"
    void toggleMoveMode();                                    // "Pindahkan ..."
    void moveUp();                                            // "Naik"
    void moveDown();                                          // "Turun"
    void select(const QString& key);
    QString selectedKey() const;
    void showDetails(QTreeWidgetItem* item);

    // Drag and drop, in the tree's coordinates (pixels from its top-left corner). `key` is the
    // dragged item's key.
    Qt::DropAction hoverAt(const QPoint& point, const QString& key);
    Qt::DropAction dropAt(const QPoint& point, const QString& key);
    void scrollTick();
    void dragFinished();
    QTreeWidgetItem* dropHighlight() const { return m_dropHighlight; }
    QTimer* scrollTimer() { return &m_timer; }
    int scrollDirection() const { return m_scrollDirection; }

    QTreeWidget* tree() const { return m_tree; }
    QLabel* nameLabel() const { return m_lblName; }
    QLabel* detailLabel() const { return m_lblDetail; }
    QLabel* timeLabel() const { return m_lblTime; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* moveButton() const { return m_move; }
    QPushButton* newFolderButton() const { return m_new; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* closeButton() const { return m_close; }
    shell::HintPanel* hintPanel() const { return m_hints; }
    const FavoriteStore& store() const { return m_store; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void moveAmongSiblings(bool up);
    void rebuild(const QString& selectKey, const QSet<QString>& expand = {});
    QSet<QString> expandedKeys() const;
    void setDropHighlight(QTreeWidgetItem* item);
    void refuseDrop(const QString& text, const QString& title, bool critical, bool scroll);
    bool reportWriteFailure(const FavoriteResult& r);

    FavoriteStore m_store;
    QHash<QString, QTreeWidgetItem*> m_items;
    shell::HintPanel* m_hints;
    FavoriteTreeWidget* m_tree;
    QLabel* m_lblName;
    QLabel* m_lblDetail;
    QLabel* m_lblModified;
    QLabel* m_lblTime;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_move;
    QPushButton* m_new;
    QPushButton* m_rename;
    QPushButton* m_delete;
    QPushButton* m_clear;
    QPushButton* m_close;
    QTimer m_timer;
    QTreeWidgetItem* m_dropHighlight = nullptr;
    QPoint m_lastDrag;
    int m_scrollDirection = 0;
    bool m_changed = false;
    bool m_moveMode = false;
    QString m_renaming; // the key of the item whose label is being edited
};

} // namespace search
