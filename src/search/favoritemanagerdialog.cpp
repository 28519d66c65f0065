/*
 * Runs the favourites manager, a tree of folders and documents held in the favourites store, with
 * buttons to create, rename, delete, clear and reorder entries, plus drag-and-drop moves while
 * move mode is on. Each change goes through m_store, and rebuild then refills the whole tree from
 * the store, carrying expanded state by key and selecting a given key; tree items are never
 * patched to match a change. m_items maps keys to the current items and is replaced on each
 * rebuild. FavoriteTreeWidget only starts drags and forwards drag events to the dialog's hoverAt,
 * dropAt and dragFinished. load reads the store, fills the tree and fixes the dialog size.
 */
#include "search/favoritemanagerdialog.h"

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

// --- the manager's tree ---------------------------------------------------------------------------------

FavoriteTreeWidget::FavoriteTreeWidget(FavoriteManagerDialog* owner) : QTreeWidget(owner), m_owner(owner)
{
    styleTree(this);
    // Drag and drop stay off until toggleMoveMode turns them on.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // Editing starts only through startRename's editItem call, never by clicking.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FavoriteTreeWidget::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
}

void FavoriteTreeWidget::startDrag(Qt::DropActions)
{
    // A drag starts only in move mode. Its payload is the current item's key as plain text, which
    // dragEnterEvent and dropEvent read back.
    if (!m_owner->moveMode() || !currentItem())
        return;
    auto* data = new QMimeData;
    data->setText(KeyOf(currentItem()));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(currentItem()->icon(0).pixmap(16, 16));
    // exec blocks until the drag ends; dragFinished then stops the scroll timer and clears the
    // highlight, whatever the result was.
    drag->exec(Qt::CopyAction);
    m_owner->dragFinished();
}

void FavoriteTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_owner->moveMode() && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FavoriteTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_owner->moveMode() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // The event position is in viewport coordinates; hoverAt and dropAt take tree-widget
    // coordinates and map them back themselves.
    const QPoint point = viewport()->mapTo(this, event->position().toPoint());
    const Qt::DropAction action = m_owner->hoverAt(point, event->mimeData()->text());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void FavoriteTreeWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    // Leaving the tree stops the auto-scroll and clears the hover highlight.
    m_owner->dragFinished();
    event->accept();
}

void FavoriteTreeWidget::dropEvent(QDropEvent* event)
{
    if (!m_owner->moveMode() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const QPoint point = viewport()->mapTo(this, event->position().toPoint());
    m_owner->dropAt(point, event->mimeData()->text());
    // The move is made; the source does nothing more.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

// --- frmManageFavorite ------------------------------------------------------------------------------------

FavoriteManagerDialog::FavoriteManagerDialog(QWidget* owner) : QDialog(owner), m_store(md())
{
    shell::MakeFixedDialog(this, QStringLiteral("frmManageFavorite"), QStringLiteral("Pengaturan Favorites"));
    m_hints = shell::MakeHintPanel(this, 211);

    auto* details = new QGroupBox(QStringLiteral("Informasi"), this);
    details->setObjectName(QStringLiteral("GBDetails"));
    m_lblName = new QLabel(QStringLiteral("Folder/Dokumen Favorites"), details);
    m_lblName->setObjectName(QStringLiteral("lblName"));
    m_lblDetail = new QLabel(QStringLiteral("Folder Utama ; tidak dapat dimodifikasi"), details);
    m_lblDetail->setObjectName(QStringLiteral("lbldetail"));
    m_lblModified = new QLabel(QStringLiteral("Modifikasi Status"), details);
    m_lblModified->setObjectName(QStringLiteral("lblmodified"));
    m_lblTime = new QLabel(QStringLiteral("-"), details);
    m_lblTime->setObjectName(QStringLiteral("lbltime"));
    QFont bold = m_lblName->font();
    bold.setBold(true);
    m_lblName->setFont(bold);
    m_lblModified->setFont(bold);
    m_lblDetail->setWordWrap(true);
    // Leaves room for four lines of wrapped text plus 2 pixels, so details of any length keep the
    // box height the same.
    m_lblDetail->setFixedHeight(m_lblDetail->fontMetrics().lineSpacing() * 4 + 2);
    m_lblDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* detailLayout = new QVBoxLayout(details);
    detailLayout->setSpacing(3);
    detailLayout->addWidget(m_lblName);
    detailLayout->addWidget(m_lblDetail);
    detailLayout->addSpacing(4);
    detailLayout->addWidget(m_lblModified);
    detailLayout->addWidget(m_lblTime);
    detailLayout->addStretch(1);
    details->setFixedWidth(211);
    // A fixed width of 187 pixels (211 less 12 on each side) keeps a long name from widening the
    // box.
    m_lblName->setFixedWidth(211 - 2 * 12);

    m_tree = new FavoriteTreeWidget(this);
    m_tree->setMinimumSize(273, 380);
    connectPictures(m_tree);

    m_up = new QPushButton(QStringLiteral("Naik"), this);
    m_up->setObjectName(QStringLiteral("cmdUp"));
    m_down = new QPushButton(QStringLiteral("Turun"), this);
    m_down->setObjectName(QStringLiteral("cmdDown"));
    m_move = new QPushButton(QStringLiteral("Pindahkan ..."), this);
    m_move->setObjectName(QStringLiteral("cmdMove"));
    m_move->setCheckable(true);
    m_new = new QPushButton(QStringLiteral("Buat Folder"), this);
    m_new->setObjectName(QStringLiteral("cmdNew"));
    m_rename = new QPushButton(QStringLiteral("Ubah"), this);
    m_rename->setObjectName(QStringLiteral("cmdUbah"));
    m_delete = new QPushButton(QStringLiteral("Hapus"), this);
    m_delete->setObjectName(QStringLiteral("cmdHapus"));
    m_clear = new QPushButton(QStringLiteral("Hapus Semua"), this);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    m_close = new QPushButton(QStringLiteral("Tutup"), this);
    m_close->setObjectName(QStringLiteral("cmdTutup"));
    const std::pair<QPushButton*, int> iconIds[] = {{m_new, 1608},   {m_rename, 1607}, {m_delete, 1604},
                                                    {m_clear, 1605}, {m_move, 1609},   {m_close, 1602},
                                                    {m_up, 1610},    {m_down, 1611}};
    // Each button takes its icon from the shell and loses autoDefault, so Enter does not press
    // whichever button last had focus.
    for (const auto& [button, id] : iconIds) {
        shell::SetButtonIcon(button, id);
        button->setAutoDefault(false);
    }
    // Naik and Turun work only in move mode; toggleMoveMode enables them.
    m_up->setEnabled(false);
    m_down->setEnabled(false);

    auto* treeButtons = new QHBoxLayout;
    treeButtons->addWidget(m_up);
    treeButtons->addWidget(m_down);
    treeButtons->addStretch(1);
    treeButtons->addWidget(m_move);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(m_tree, 1);
    rightColumn->addLayout(treeButtons);
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(m_hints, 1);
    leftColumn->addWidget(details);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addLayout(leftColumn);
    top->addLayout(rightColumn, 1);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {m_new, m_rename, m_delete, m_clear})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(10, 10, 10, 10);
    frame->setSpacing(8);
    frame->addLayout(top, 1);
    frame->addLayout(bottom);

    // The timer drives auto-scroll during a drag: hoverAt starts and stops it, and each 200 ms
    // tick runs scrollTick.
    m_timer.setInterval(200);
    m_timer.stop();
    connect(&m_timer, &QTimer::timeout, this, &FavoriteManagerDialog::scrollTick);
    connect(m_new, &QPushButton::clicked, this, &FavoriteManagerDialog::createFolder);
    connect(m_rename, &QPushButton::clicked, this, &FavoriteManagerDialog::startRename);
    connect(m_delete, &QPushButton::clicked, this, &FavoriteManagerDialog::deleteItem);
    connect(m_clear, &QPushButton::clicked, this, &FavoriteManagerDialog::clearAll);
    connect(m_move, &QPushButton::clicked, this, &FavoriteManagerDialog::toggleMoveMode);
    connect(m_up, &QPushButton::clicked, this, &FavoriteManagerDialog::moveUp);
    connect(m_down, &QPushButton::clicked, this, &FavoriteManagerDialog::moveDown);
    connect(m_close, &QPushButton::clicked, this, &FavoriteManagerDialog::accept);
    // A click and keyboard navigation both refresh the Informasi box.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { showDetails(item); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            showDetails(item);
    });
    // An itemChanged on the item being renamed commits the in-place edit. The key check ignores
    // changes to other items, and rebuild blocks signals so a refill never lands here.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_renaming.isEmpty() && KeyOf(item) == m_renaming)
            renameItem(m_renaming, item->text(0));
    });
}

FavoriteManagerDialog::~FavoriteManagerDialog()
{
    // Outside the favourites dialogs FAVORITE is walked in record order.
    if (md().favoriteTable)
        d4tagSelect(md().favoriteTable, nullptr);
}

bool FavoriteManagerDialog::load()
{
    m_hints->setPages(FavoriteManagerHintPages());
    // On failure the error is shown over the parent and formLoadFailed is set; the tree is not
    // built.
    if (ErrorInfo e = m_store.load()) {
        ReportError(e, parentWidget());
        md().formLoadFailed = true;
        return false;
    }
    rebuild(QLatin1String(kFavoriteRootKey), {QLatin1String(kFavoriteRootKey)});
    // The hint panel's minimum height is set to fit all its pages at its width before the dialog
    // size is fixed.
    const int needed = m_hints->heightForPages(m_hints->width());
    m_hints->setMinimumHeight(needed);
    setFixedSize(sizeHint());
    return true;
}

void FavoriteManagerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The root is selected and expanded each time the dialog is shown.
    select(QLatin1String(kFavoriteRootKey));
    if (QTreeWidgetItem* root = m_items.value(QLatin1String(kFavoriteRootKey)))
        root->setExpanded(true);
}

QSet<QString> FavoriteManagerDialog::expandedKeys() const
{
    QSet<QString> keys;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.value()->isExpanded())
            keys.insert(it.key());
    return keys;
}

void FavoriteManagerDialog::rebuild(const QString& selectKey, const QSet<QString>& expand)
{
    // The keys open now plus the ones asked for; the items are recreated, so expansion has to be
    // carried by key.
    const QSet<QString> open = expandedKeys() + expand;
    // Cleared before the refill, so setDropHighlight never compares against or repaints an item
    // from before it.
    m_dropHighlight = nullptr;
    {
        // Signals are blocked so that filling and expanding do not fire itemChanged or
        // currentItemChanged into the rename or details handlers.
        const QSignalBlocker block(m_tree);
        m_items = FillFavoriteTree(m_tree, m_store, false);
        for (const QString& key : open)
            if (QTreeWidgetItem* i = m_items.value(key); i && i->childCount() > 0) {
                i->setExpanded(true);
                setPicture(i, true);
            }
    }
    select(selectKey);
}

void FavoriteManagerDialog::select(const QString& key)
{
    QTreeWidgetItem* item = m_items.value(key);
    // An unknown or empty key falls back to the root; with no root, nothing is selected.
    if (!item)
        item = m_items.value(QLatin1String(kFavoriteRootKey));
    if (!item)
        return;
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
    showDetails(item);
}

QString FavoriteManagerDialog::selectedKey() const
{
    QTreeWidgetItem* item = m_tree->currentItem();
    // Empty when there is no current item or it is not selected, and callers treat that as no
    // choice.
    return item && item->isSelected() ? KeyOf(item) : QString();
}

void FavoriteManagerDialog::showDetails(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const std::int32_t document = item->data(0, kDocumentRole).toInt();
    // A document item has a non-zero document id and cannot hold folders, so Buat Folder is
    // disabled on it.
    m_new->setEnabled(document == 0);
    const FavoriteItem* row = m_store.find(KeyOf(item));
    // The root, or a key missing from the store, shows the fixed root texts.
    if (!row || row->isRoot()) {
        setElided(m_lblName, QStringLiteral("Folder/Dokumen Favorites"));
        m_lblDetail->setText(QStringLiteral("Folder Utama ; tidak dapat dimodifikasi"));
        m_lblTime->setText(QStringLiteral("-"));
        return;
    }
    setElided(m_lblName, item->text(0));
    m_lblTime->setText(timeOf(*row));
    if (row->folder) {
        m_lblDetail->setText(QStringLiteral("Folder Favorites"));
        return;
    }
    const QString title = regulationTitle(row->document);
    // A document with a title shows "Dokumen Favorites", a line break, then the title; without a
    // title, only the first line is shown.
    const QString detail = title.isEmpty() ? QStringLiteral("Dokumen Favorites")
                                           : QStringLiteral("Dokumen Favorites\r\n") + title;
    m_lblDetail->setText(wrappable(detail));
    m_lblDetail->setToolTip(detail);
}

bool FavoriteManagerDialog::reportWriteFailure(const FavoriteResult& r)
{
    // Handles only write failures and refused appends, and returns false for any other outcome, so
    // callers go on to check r.ok().
    if (r.outcome != FavoriteOutcome::WriteFailed && r.outcome != FavoriteOutcome::AppendRefused)
        return false;
    // A result that carries no error of its own gets a generic table-write error.
    ReportError(r.error ? r.error
                        : makeError(err::TableWrite, QStringLiteral("FAVORITE tidak dapat ditulis.")),
                this);
    // What was written stays; the tree shows the table as it is now.
    m_store.load();
    rebuild(selectedKey());
    return true;
}

void FavoriteManagerDialog::createFolder()
{
    const QString name = AskFolderName(this);
    if (const NameProblem p = CheckFavoriteName(name); p != NameProblem::None) {
        folderNameProblem(this, p, MessageIcon::Critical);
        return;
    }
    // The dialog is marked changed before the store call, so a refused attempt also counts as a
    // change.
    m_changed = true;
    // With no item selected, the new folder goes under the root.
    QString parent = selectedKey();
    if (parent.isEmpty())
        parent = QLatin1String(kFavoriteRootKey);
    const FavoriteResult r = m_store.addFolder(parent, name, QDateTime::currentDateTime());
    if (r.outcome == FavoriteOutcome::Duplicate) {
        critical(this,
                 QStringLiteral("Nama folder yang Anda ketikan sudah ada. Ketikan nama folder yang lain."),
                 QStringLiteral("Error Penamaan Folder"));
        return;
    }
    if (r.outcome == FavoriteOutcome::AppendRefused || r.outcome == FavoriteOutcome::WriteFailed) {
        ShowFailure(QStringLiteral("Penambahan folder Favorites ke database gagal") +
                        (r.error ? QStringLiteral("\r\n") + r.error.text : QString()),
                    QStringLiteral("Error Menambahkan Folder Favorites"), MessageIcon::Critical, this);
        return;
    }
    // Any other outcome that is not ok ends without a message.
    if (!r.ok())
        return;
    // The parent stays selected, so several folders can be made under it in a row.
    rebuild(parent, {parent});
    // The new folder is scrolled into view while its parent keeps the selection.
    if (QTreeWidgetItem* made = m_items.value(r.key))
        m_tree->scrollToItem(made);
}

void FavoriteManagerDialog::startRename()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    m_tree->setFocus(Qt::OtherFocusReason);
    if (!item)
        return;
    // The root cannot be renamed.
    if (isRootKey(KeyOf(item))) {
        critical(
            this,
            QStringLiteral("Folder utama Favorites tidak dapat dirubah. Proses tidak dapat dilanjutkan."),
            QStringLiteral("Error Ubah Nama Folder"));
        return;
    }
    // m_renaming tells the itemChanged handler which item's edit to commit.
    m_renaming = KeyOf(item);
    m_tree->editItem(item, 0);
}

bool FavoriteManagerDialog::renameItem(const QString& key, const QString& text)
{
    // Cleared first, so a later itemChanged on this item is not taken as another rename.
    m_renaming.clear();
    const FavoriteItem* row = m_store.find(key);
    QTreeWidgetItem* item = m_items.value(key);
    // cancel puts back the stored name with signals blocked, so the reset is not read as a new
    // edit, and returns false.
    auto cancel = [&] {
        if (item && row) {
            const QSignalBlocker block(m_tree);
            item->setText(0, row->name);
        }
        m_tree->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (!row || row->isRoot())
        return cancel();
    switch (CheckFavoriteName(text)) {
    case NameProblem::Blank:
        return cancel(); // an empty edit (or Esc) changes nothing, without a message
    case NameProblem::TooLong:
        warn(this,
             QStringLiteral(
                 "Nama folder/dokumen terlalu panjang. Nama folder/dokumen hanya diperkenankan s/d 165 "
                 "karakter"),
             QStringLiteral("Maksimal 165 Karakter"));
        return cancel();
    case NameProblem::Backslash:
        warn(this, QStringLiteral("Karakter \\ tidak diperkenankan"), QStringLiteral("Karakter Error"));
        return cancel();
    case NameProblem::Quote:
        warn(this, QStringLiteral("Karakter ' tidak diperkenankan"), QStringLiteral("Karakter Error"));
        return cancel();
    case NameProblem::None:
        break;
    }
    m_changed = true;
    const FavoriteResult r = m_store.rename(key, text, QDateTime::currentDateTime());
    if (r.outcome == FavoriteOutcome::Duplicate) {
        critical(this,
                 QStringLiteral("Nama folder/dokumen Favorites yang Anda ketikan sudah ada. Ketikan nama "
                                "folder/dokumen yang lain."),
                 QStringLiteral("Error Penamaan Folder/Dokumen"));
        return cancel();
    }
    if (reportWriteFailure(r) || !r.ok())
        return false;
    // A rename can give the item a new key; if the item was expanded, the expansion moves to
    // r.key.
    QSet<QString> open = expandedKeys();
    if (open.remove(key))
        open.insert(r.key);
    rebuild(r.key, open);
    return true;
}

void FavoriteManagerDialog::deleteItem()
{
    const QString key = selectedKey();
    const FavoriteItem* row = m_store.find(key);
    if (!row)
        return;
    if (row->isRoot()) {
        warn(this, QStringLiteral("Folder utama Favorites tidak dapat dihapus"),
             QStringLiteral("Instruksi tidak diperkenankan"));
        return;
    }
    const bool document = !row->folder;
    // The prompt warns that deleting a folder removes everything under it.
    if (!confirm(this, document
                           ? QStringLiteral("Apakah Anda ingin menghapus dokumen Favorites ini?")
                           : QStringLiteral("Apakah Anda ingin menghapus folder ini dan seluruh isinya?")))
        return;
    m_changed = true;
    const QString parent = row->parentKey;
    QSet<QString> open = expandedKeys();
    const FavoriteResult r = m_store.remove(key);
    if (reportWriteFailure(r) || !r.ok())
        return;
    // A parent left with no children is dropped from the expanded set, and after the rebuild it is
    // collapsed as well.
    if (m_store.children(parent).empty())
        open.remove(parent);
    rebuild(parent, open);
    if (QTreeWidgetItem* p = m_items.value(parent); p && p->childCount() == 0)
        p->setExpanded(false);
}

void FavoriteManagerDialog::clearAll()
{
    if (!confirm(this, QStringLiteral("Apakah Anda ingin menghapus seluruh data Favorites?")))
        return;
    m_changed = true;
    const FavoriteResult r = m_store.clear();
    // After a clear, only a reported write failure stops the rebuild onto the root.
    if (reportWriteFailure(r))
        return;
    rebuild(QLatin1String(kFavoriteRootKey));
    m_tree->setFocus(Qt::OtherFocusReason);
}

void FavoriteManagerDialog::toggleMoveMode()
{
    m_moveMode = !m_moveMode;
    m_move->setChecked(m_moveMode);
    m_up->setEnabled(m_moveMode);
    m_down->setEnabled(m_moveMode);
    m_tree->setDragEnabled(m_moveMode);
    m_tree->setAcceptDrops(m_moveMode);
    m_tree->viewport()->setAcceptDrops(m_moveMode);
    m_tree->setDragDropMode(m_moveMode ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    // The drop indicator stays off; setDropHighlight's background marks the target instead.
    m_tree->setDropIndicatorShown(false);
    if (m_moveMode)
        ShowMessage(QStringLiteral(
                        "Fitur Pemindahan Folder/Dokumen Favorites diaktifkan.\r\nPilih folder/dokumen dan "
                        "gunakan tombol Naik/Turun untuk memindahkan posisi folder/dokumen.\r\nPemindahan "
                        "folder/dokumen juga dapat dilakukan dengan melakukan Drag and Drop."),
                    QStringLiteral("Informasi"), MessageIcon::Information, MessageButtons::Ok, this);
}

void FavoriteManagerDialog::moveUp()
{
    moveAmongSiblings(true);
}

void FavoriteManagerDialog::moveDown()
{
    moveAmongSiblings(false);
}

void FavoriteManagerDialog::moveAmongSiblings(bool up)
{
    const QString key = selectedKey();
    if (key.isEmpty()) {
        warn(this, QStringLiteral("Untuk memindahkan posisi, pilih folder/dokumen terlebih dahulu."),
             QStringLiteral("Tentukan Folder/Dokumen"));
        return;
    }
    const FavoriteResult r = m_store.moveAmongSiblings(key, up);
    // Both refusals show the same root message and change nothing.
    if (r.outcome == FavoriteOutcome::TargetRefused || r.outcome == FavoriteOutcome::RootRefused) {
        warn(this, QStringLiteral("Folder utama Favorites tidak dapat dipindahkan"),
             QStringLiteral("Instruksi tidak diperkenankan"));
        m_tree->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_changed = true;
    if (reportWriteFailure(r) || !r.ok())
        return;
    rebuild(key);
    m_tree->setFocus(Qt::OtherFocusReason);
}

// --- drag and drop ----------------------------------------------------------------------------------------

void FavoriteManagerDialog::setDropHighlight(QTreeWidgetItem* item)
{
    if (m_dropHighlight == item)
        return;
    // The old item gets its plain background back only if it is still in m_items, that is, still
    // part of the current tree.
    if (m_dropHighlight && m_items.values().contains(m_dropHighlight))
        m_dropHighlight->setBackground(0, QBrush());
    m_dropHighlight = item;
    if (item)
        item->setBackground(0, m_tree->palette().brush(QPalette::Highlight).color().lighter(160));
}

Qt::DropAction FavoriteManagerDialog::hoverAt(const QPoint& point, const QString& key)
{
    if (!m_moveMode)
        return Qt::IgnoreAction;
    // The root cannot be dragged, so there is no highlight and the drop is refused.
    if (isRootKey(key)) {
        setDropHighlight(nullptr);
        return Qt::IgnoreAction;
    }
    setDropHighlight(m_tree->itemAt(m_tree->viewport()->mapFrom(m_tree, point)));
    // Kept so scrollTick can find the item under the pointer again after scrolling.
    m_lastDrag = point;
    // The edge zones, measured in twips from the tree's top and bottom edges (bounds excluded).
    const double twipsPerPixel = 1440.0 / std::max(1, m_tree->logicalDpiY());
    const double y = point.y() * twipsPerPixel;
    const double h = m_tree->height() * twipsPerPixel;
    if (y > 0 && y < 100) {
        m_scrollDirection = -1;
        m_timer.start();
    } else if (y > h - 200 && y < h) {
        m_scrollDirection = 1;
        m_timer.start();
    } else {
        m_timer.stop();
    }
    // Copy is reported so the drag source removes nothing; the real move happens in dropAt.
    return Qt::CopyAction;
}

void FavoriteManagerDialog::scrollTick()
{
    setDropHighlight(m_tree->itemAt(m_tree->viewport()->mapFrom(m_tree, m_lastDrag)));
    // Scrolls one single step per tick, in the direction hoverAt stored.
    m_tree->verticalScrollBar()->triggerAction(m_scrollDirection < 0 ? QAbstractSlider::SliderSingleStepSub
                                                                     : QAbstractSlider::SliderSingleStepAdd);
}

void FavoriteManagerDialog::dragFinished()
{
    m_timer.stop();
    setDropHighlight(nullptr);
}

void FavoriteManagerDialog::refuseDrop(const QString& text, const QString& title, bool isCritical,
                                       bool scroll)
{
    setDropHighlight(nullptr);
    // Painting is turned back on before the message, since dropAt may have turned it off.
    m_tree->setUpdatesEnabled(true);
    ShowMessage(text, title, isCritical ? MessageIcon::Critical : MessageIcon::Warning, MessageButtons::Ok,
                this);
    m_tree->setFocus(Qt::OtherFocusReason);
    if (scroll && m_tree->currentItem())
        m_tree->scrollToItem(m_tree->currentItem());
}

Qt::DropAction FavoriteManagerDialog::dropAt(const QPoint& point, const QString& key)
{
    m_timer.stop();
    if (!m_moveMode)
        return Qt::IgnoreAction;
    QTreeWidgetItem* target = m_tree->itemAt(m_tree->viewport()->mapFrom(m_tree, point));
    const QString notAllowed = QStringLiteral("Instruksi tidak diperkenankan");
    const QString refused = QStringLiteral("Pemindahan folder/dokumen tidak diperkenankan");
    if (isRootKey(key)) {
        refuseDrop(QStringLiteral("Folder utama Favorites tidak dapat dipindahkan"), notAllowed, false,
                   false);
        return Qt::IgnoreAction;
    }
    if (!target) {
        refuseDrop(QStringLiteral("Tentukan lokasi pemindahan"),
                   QStringLiteral("Error Pemindahan Folder/Dokumen"), false, true);
        return Qt::IgnoreAction;
    }
    const FavoriteItem* moving = m_store.find(key);
    const QString targetKey = KeyOf(target);
    // Refused when dropped onto a document (non-zero document id) or onto the folder the item
    // already sits in.
    if (target->data(0, kDocumentRole).toInt() != 0 || (moving && moving->parentKey == targetKey)) {
        refuseDrop(refused, notAllowed, false, true);
        return Qt::IgnoreAction;
    }
    m_changed = true;
    // Painted once, when the move is complete.
    m_tree->setUpdatesEnabled(false);
    const QString oldParent = moving ? moving->parentKey : QString();
    QSet<QString> open = expandedKeys();
    // Whether the moved item was expanded; its key may change, so the flag is applied again to
    // r.key.
    const bool wasOpen = open.remove(key);
    const FavoriteResult r = m_store.moveInto(key, targetKey);
    switch (r.outcome) {
    case FavoriteOutcome::Done:
        break;
    case FavoriteOutcome::Duplicate:
        refuseDrop(QStringLiteral("Nama folder/dokumen di lokasi ini sudah ada. Pilih lokasi lain."),
                   QStringLiteral("Error Memindahkan Folder/Dokumen"), true, true);
        return Qt::IgnoreAction;
    case FavoriteOutcome::TargetRefused:
        refuseDrop(refused, notAllowed, true, true);
        return Qt::IgnoreAction;
    case FavoriteOutcome::InvalidName:
        // A stored name that a person could not type (from a restored backup) is refused as typed.
        m_tree->setUpdatesEnabled(true);
        folderNameProblem(this, r.nameProblem, MessageIcon::Warning);
        setDropHighlight(nullptr);
        return Qt::IgnoreAction;
    // Any other outcome goes to reportWriteFailure, which shows it and reloads when it is a write
    // failure.
    default:
        m_tree->setUpdatesEnabled(true);
        setDropHighlight(nullptr);
        reportWriteFailure(r);
        return Qt::IgnoreAction;
    }
    // The target folder opens to show the moved item, and the old parent closes if the move
    // emptied it.
    open.insert(targetKey);
    if (wasOpen)
        open.insert(r.key);
    if (m_store.children(oldParent).empty())
        open.remove(oldParent);
    rebuild(r.key, open);
    m_tree->setUpdatesEnabled(true);
    m_tree->setFocus(Qt::OtherFocusReason);
    // Always IgnoreAction, so the drag source has nothing more to do.
    return Qt::IgnoreAction;
}

} // namespace search
