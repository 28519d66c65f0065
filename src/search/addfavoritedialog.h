#pragma once
// `frmAddFavorite` ("Tambah Favorites") saves a regulation into a folder the user picks, and may
// make folders on the way. It writes FAVORITE through search::FavoriteStore, row by row as the
// user acts.
#include "search/favoritestore.h"
#include "search/favoritetree.h"

#include <QDialog>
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

// --- frmAddFavorite -------------------------------------------------------------------------------

class AddFavoriteDialog : public QDialog
{
    Q_OBJECT
public:
    // `regulationId`: the regulation to save (the shown one, or the linked window's).
    AddFavoriteDialog(QWidget* owner, std::int32_t regulationId);
    ~AddFavoriteDialog() override;

    // Reads FAVORITE into the folder picker; false (with `formLoadFailed` set, after saying why)
    // when it cannot.
    bool load();
    // The proposed name (the regulation's number).
    void setProposedName(const QString& name);
    // Whether FAVORITE changed (a folder or the document was added).
    bool changed() const { return m_changed; }

    bool createFolder(); // "Buat Folder Baru"
    bool saveDocument(); // "Simpan"

    QLineEdit* nameField() const { return m_name; }
    QTreeWidget* folderTree() const { return m_tree; }
    QPushButton* newFolderButton() const { return m_new; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    shell::HintPanel* hintPanel() const { return m_hints; }
    shell::HintToggleButton* hintToggle() const { return m_toggle; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString selectedFolder();
    void hintToggled(bool shown);

    std::int32_t m_regulationId;
    FavoriteStore m_store;
    QHash<QString, QTreeWidgetItem*> m_items;
    shell::HintPanel* m_hints;
    shell::HintToggleButton* m_toggle;
    QTabWidget* m_tabs;
    QLineEdit* m_name;
    QTreeWidget* m_tree;
    QPushButton* m_new;
    QPushButton* m_save;
    QPushButton* m_cancel;
    bool m_changed = false;
};

} // namespace search
