/*
 * Implements the add-to-favourites dialog. The constructor only builds widgets; load must then
 * read FAVORITE and fill the folder tree before the dialog is shown. m_items maps each folder key
 * to its tree item and is shared by showEvent, selectedFolder and createFolder. createFolder and
 * saveDocument both check the name, resolve the target folder through selectedFolder and write one
 * row at once through m_store. m_changed records any successful write so the caller knows to
 * reread the favourites.
 */
#include "search/addfavoritedialog.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "search/hintpages.h"
#include "search/recordscan.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "shell/hintpanel.h"
#include "shell/host.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace search {

using namespace common;
using namespace favoritetree;

// --- frmAddFavorite ------------------------------------------------------------------------------------

AddFavoriteDialog::AddFavoriteDialog(QWidget* owner, std::int32_t regulationId)
    : QDialog(owner), m_regulationId(regulationId), m_store(md())
{
    // Sets the object name and title and fixes the dialog's frame. The size is settled later in
    // load, once the hint pages are known.
    shell::MakeFixedDialog(this, QStringLiteral("frmAddFavorite"), QStringLiteral("Tambah Favorites"));
    m_hints = shell::MakeHintPanel(this, 179);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    auto* page = new QWidget(m_tabs);
    m_tabs->addTab(page, QStringLiteral("Tambah Favorites"));
    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_tree = new QTreeWidget(page);
    styleTree(m_tree);
    connectPictures(m_tree);
    m_new = new QPushButton(QStringLiteral("Buat Folder Baru"), page);
    m_new->setObjectName(QStringLiteral("cmdNew"));
    m_new->setAutoDefault(false);
    shell::SetButtonIcon(m_new, 1608);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(10, 10, 10, 10);
    pageLayout->setSpacing(5);
    pageLayout->addWidget(new QLabel(QStringLiteral("Nama Dokumen :"), page));
    pageLayout->addWidget(m_name);
    pageLayout->addSpacing(6);
    pageLayout->addWidget(new QLabel(QStringLiteral("Letakan di dalam Folder :"), page));
    pageLayout->addWidget(m_tree, 1);
    auto* newRow = new QHBoxLayout;
    newRow->addWidget(m_new);
    newRow->addStretch(1);
    pageLayout->addLayout(newRow);

    m_toggle = shell::MakeHintToggle(this);
    m_save = shell::MakeButton(this, QStringLiteral("Simpan"), QStringLiteral("cmdSimpan"), 1603);
    m_cancel = shell::MakeButton(this, QStringLiteral("Batal"), QStringLiteral("cmdBatal"), 1602);
    // The hint panel, the tab page, the hint toggle and the two buttons are arranged by the shared
    // hinted-dialog layout.
    shell::LayOutHintedDialog(this, m_hints, m_tabs, m_toggle, {m_save, m_cancel});

    connect(m_new, &QPushButton::clicked, this, &AddFavoriteDialog::createFolder);
    connect(m_save, &QPushButton::clicked, this, &AddFavoriteDialog::saveDocument);
    connect(m_cancel, &QPushButton::clicked, this, &AddFavoriteDialog::reject);
    // Toggling the hints resizes the dialog through hintToggled.
    connect(m_toggle, &shell::HintToggleButton::toggled, this, &AddFavoriteDialog::hintToggled);
}

AddFavoriteDialog::~AddFavoriteDialog() = default;

bool AddFavoriteDialog::load()
{
    m_hints->setPages(AddFavoriteHintPages());
    // A non-empty ErrorInfo means the read failed. The error is reported over the owner, because
    // this dialog is not shown yet.
    if (ErrorInfo e = m_store.load()) {
        ReportError(e, parentWidget());
        // The failure is recorded in the program-wide state so the caller can tell it apart from a
        // cancel.
        md().formLoadFailed = true;
        return false;
    }
    m_items = FillFavoriteTree(m_tree, m_store, true);
    // The minimum height follows the hint text. With pages needing 380 pixels it is 440; with 200
    // it stays at the 400 floor. The fixed size is then the size hint grown to at least that
    // minimum.
    const int needed = m_hints->heightForPages(m_hints->width());
    setMinimumSize(500, std::max(needed + 60, 400));
    setFixedSize(sizeHint().expandedTo(minimumSize()));
    return true;
}

void AddFavoriteDialog::setProposedName(const QString& name)
{
    m_name->setText(name);
}

void AddFavoriteDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each time the dialog is shown, the root folder, if present, is expanded and made current.
    // The proposed name is focused and selected so typing replaces it.
    if (QTreeWidgetItem* root = m_items.value(QLatin1String(kFavoriteRootKey))) {
        root->setExpanded(true);
        m_tree->setCurrentItem(root);
    }
    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
}

QString AddFavoriteDialog::selectedFolder()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    // The current item counts only while it is selected. Otherwise the root folder becomes
    // current, so the tree shows where the row will go.
    if (!item || !m_tree->selectedItems().contains(item)) {
        item = m_items.value(QLatin1String(kFavoriteRootKey));
        m_tree->setCurrentItem(item);
    }
    return KeyOf(item);
}

bool AddFavoriteDialog::createFolder()
{
    const QString name = AskFolderName(this);
    // Folder names are checked with the same rules as document names before anything is written.
    if (const NameProblem p = CheckFavoriteName(name); p != NameProblem::None) {
        folderNameProblem(this, p, MessageIcon::Warning);
        return false;
    }
    // The folder is resolved only after the name passes, so a refused name leaves the tree
    // selection as it was.
    const QString parent = selectedFolder();
    const FavoriteResult r = m_store.addFolder(parent, name, QDateTime::currentDateTime());
    switch (r.outcome) {
    case FavoriteOutcome::Done:
        break;
    case FavoriteOutcome::Duplicate:
        critical(this,
                 QStringLiteral("Nama folder yang Anda ketikan sudah ada. Ketikan nama folder yang lain."),
                 QStringLiteral("Error Penamaan Folder"));
        return false;
    case FavoriteOutcome::WriteFailed:
        ShowFailure(QStringLiteral("Penambahan folder Favorites ke database gagal\r\n") + r.error.text,
                    QStringLiteral("Error Menambahkan Folder Favorites"), MessageIcon::Critical, this);
        return false;
    default:
        ShowFailure(QStringLiteral("Penambahan folder Favorites ke database gagal"),
                    QStringLiteral("Error Menambahkan Folder Favorites"), MessageIcon::Critical, this);
        return false;
    }
    // Set as soon as the row is stored, before the tree is updated, because FAVORITE has already
    // changed.
    m_changed = true;
    QTreeWidgetItem* parentItem = m_items.value(parent);
    // The new item carries the key returned by the store and document 0. It is registered in
    // m_items so later folders can nest under it.
    auto* item = new QTreeWidgetItem(parentItem);
    item->setText(0, name);
    item->setData(0, kKeyRole, r.key);
    item->setData(0, kDocumentRole, 0);
    setPicture(item, false);
    m_items.insert(r.key, item);
    parentItem->setExpanded(true);
    m_tree->scrollToItem(item);
    // Current goes back to the parent, so a second new folder or the saved document lands beside
    // this one rather than inside it.
    m_tree->setCurrentItem(parentItem); // the parent stays selected
    return true;
}

bool AddFavoriteDialog::saveDocument()
{
    const QString name = m_name->text();
    // Every refusal warns, returns focus to the name field and keeps the dialog open. Only the
    // character errors select the text.
    const auto refuse = [this](const QString& text, const QString& title, bool selectAll) {
        warn(this, text, title);
        m_name->setFocus(Qt::OtherFocusReason);
        if (selectAll)
            m_name->selectAll();
        return false;
    };
    // Every NameProblem value is handled, so only a valid name reaches the store.
    switch (CheckFavoriteName(name)) {
    case NameProblem::Blank:
        return refuse(QStringLiteral("Nama dokumen Favorites tidak boleh kosong."),
                      QStringLiteral("Error Penamaan Dokumen"), false);
    case NameProblem::TooLong:
        return refuse(
            QStringLiteral("Nama dokumen terlalu panjang. Nama dokumen hanya diperkenankan s/d 165 karakter"),
            QStringLiteral("Maksimal 165 Karakter"), false);
    case NameProblem::Backslash:
        return refuse(QStringLiteral("Karakter \\ tidak diperkenankan"), QStringLiteral("Karakter Error"),
                      true);
    case NameProblem::Quote:
        return refuse(QStringLiteral("Karakter ' tidak diperkenankan"), QStringLiteral("Karakter Error"),
                      true);
    case NameProblem::None:
        break;
    }
    const QString parent = selectedFolder();
    const FavoriteResult r = m_store.addDocument(parent, name, m_regulationId, QDateTime::currentDateTime());
    switch (r.outcome) {
    // The dialog closes only after the row is stored. Every other outcome leaves it open so the
    // user can change the name or folder.
    case FavoriteOutcome::Done:
        m_changed = true;
        accept();
        return true;
    case FavoriteOutcome::Duplicate:
        critical(this,
                 QStringLiteral(
                     "Nama dokumen Favorites yang Anda ketikan sudah ada. Ketikan nama dokumen yang lain."),
                 QStringLiteral("Error Penamaan Dokumen"));
        return false;
    case FavoriteOutcome::WriteFailed:
        // Said as a failure: nothing was stored and nothing is shown in the favourites.
        ShowFailure(QStringLiteral("Penambahan dokumen Favorites ke database gagal\r\n") + r.error.text,
                    QStringLiteral("Error Menambahkan Dokumen Favorites'"), MessageIcon::Critical, this);
        return false;
    default:
        ShowFailure(QStringLiteral("Penambahan dokumen Favorites ke database gagal"),
                    QStringLiteral("Error Menambahkan Dokumen Favorites'"), MessageIcon::Critical, this);
        return false;
    }
}

void AddFavoriteDialog::hintToggled(bool shown)
{
    // The width is 500 with the hints shown and 300 without. The current height is kept.
    shell::FitHintedDialog(this, m_hints, shown, QSize(shown ? 500 : 300, height()), m_tree);
}

} // namespace search
