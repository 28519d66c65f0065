/*
 * Helpers shared by both favourites dialogs: message wrappers, name-rule warnings, the date and
 * title text the details show, and the tree widget's pictures and filling. FillFavoriteTree walks
 * the store's tree() in parents-before-children order. It hangs each node under the widget item
 * already made for its parent key and returns every item in a key-to-item hash that callers use to
 * reach nodes. Each item carries its key and document ID in kKeyRole and kDocumentRole, which
 * KeyOf and setPicture read back. connectPictures then swaps open and closed pictures as items
 * expand and collapse.
 */
#include "search/favoritetree.h"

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
#include <QTreeWidget>
#include <QVBoxLayout>

namespace search {

using namespace common;

namespace favoritetree {

// The name of a new folder; empty when the user cancelled.
QString AskFolderName(QWidget* parent)
{
    // AskText yields an optional; value_or turns the no-value case of a cancelled prompt into an
    // empty string, so callers test isEmpty() rather than the optional.
    return shell::AskText({parent, QStringLiteral("Buat Folder Baru"),
                           QStringLiteral("Ketik nama folder pada kolom yang tersedia :"), QString()})
        .value_or(QString());
}

bool isRootKey(const QString& key)
{
    // An exact, case-sensitive comparison with "Main", while the store's taken() ignores letter
    // case; a key stored as "MAIN" would not count as the root here.
    return key == QLatin1String(kFavoriteRootKey);
}

void warn(QWidget* parent, const QString& text, const QString& title)
{
    ShowMessage(text, title, MessageIcon::Warning, MessageButtons::Ok, parent);
}

void critical(QWidget* parent, const QString& text, const QString& title)
{
    ShowMessage(text, title, MessageIcon::Critical, MessageButtons::Ok, parent);
}

bool confirm(QWidget* parent, const QString& text)
{
    // Yes is passed as the default answer; any answer ShowMessage returns other than Yes counts as
    // No.
    return ShowMessage(text, QStringLiteral("Konfirmasi"), MessageIcon::Question, MessageButtons::YesNo,
                       MessageAnswer::Yes, parent) == MessageAnswer::Yes;
}

// The name-rule messages of a new folder (the add dialog warns for every check; the manager marks
// a name that is too long as an error).
void folderNameProblem(QWidget* parent, NameProblem p, MessageIcon tooLongIcon)
{
    // Only TooLong uses the caller's icon; every other problem is a plain warning. None shows
    // nothing, so a caller may pass CheckFavoriteName's result without testing it first.
    switch (p) {
    case NameProblem::Blank:
        warn(parent, QStringLiteral("Nama folder Favorites tidak boleh kosong."),
             QStringLiteral("Error Penamaan Folder"));
        break;
    case NameProblem::TooLong:
        ShowMessage(QStringLiteral("Nama folder terlalu panjang, hanya diperkenankan s/d 165 karakter"),
                    QStringLiteral("Maksimal 165 Karakter"), tooLongIcon, MessageButtons::Ok, parent);
        break;
    case NameProblem::Backslash:
        warn(parent, QStringLiteral("Karakter \\ tidak diperkenankan"), QStringLiteral("Karakter Error"));
        break;
    case NameProblem::Quote:
        warn(parent, QStringLiteral("Karakter ' tidak diperkenankan"), QStringLiteral("Karakter Error"));
        break;
    case NameProblem::None:
        break;
    }
}

QString timeOf(const FavoriteItem& i)
{
    // A made field of only blanks shows "-" instead of a malformed date.
    if (i.made.trimmed().isEmpty())
        return QStringLiteral("-");
    // The first eight characters are the date and the last eight the time: "2014031510:20:30"
    // becomes FormatDate("20140315") + " 10:20:30".
    return FormatDate(i.made.left(8)) + QLatin1Char(' ') + i.made.right(8);
}

// "Peraturan Menteri Keuangan Nomor 123/PMK.03/2014" for a regulation ID; empty when none.
QString regulationTitle(std::int32_t id)
{
    ModDefinition& s = md();
    // All three handles are needed: the main table for the row, the lookup table for DESC, and the
    // relation that positions the lookup row.
    if (!s.mainTable || !s.lookupTable || !s.mainRelation)
        return {};
    RecordScan scan(s.mainTable);
    std::int32_t record = 0;
    // An empty optional means the scan could not answer, so the relation query below is tried. An
    // empty list means no row has this ID. With several rows, only the first is used.
    if (auto records = scan.recordsOfId(id)) {
        if (records->empty())
            return {};
        record = std::int32_t(records->front());
    } else {
        // The fallback queries "ID=<id>"; relate4top returning 0 means a row was found, and its
        // record number is taken. The relation is freed whether or not a row was found.
        RelationHandle r = relate4init(s.mainTable);
        if (!r)
            return {};
        relate4querySet(r, QStringLiteral("ID=") + IntegerLiteral(id));
        if (relate4top(r) == 0)
            record = d4recNoLow(s.mainTable);
        relate4freeVB(r, 0);
    }
    // A record of 0 means nothing was found; a failed GoToRecord also gives an empty title.
    if (record == 0 || GoToRecord(s.mainTable, record) != 0)
        return {};
    // Moves the lookup table onto the row related to the current main row, so DESC belongs to this
    // regulation.
    relate4doAll(s.mainRelation);
    const QString desc = TrimTrailingBlanks(ReadFieldText(d4field(s.lookupTable, QStringLiteral("DESC"))));
    const QString number = ReadFieldText(d4field(s.mainTable, QStringLiteral("NOMORDOKUMEN"))).trimmed();
    CodeBaseErrorPending(s.codeEngine);
    // Desc loses only trailing blanks and the number is trimmed on both sides: "Peraturan Menteri
    // Keuangan" and "123/PMK.03/2014" give the example above.
    return desc + QStringLiteral(" Nomor ") + number;
}

// A label line that may hold long regulation numbers: it may wrap after "/" too.
QString wrappable(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return out;
}

void setElided(QLabel* label, const QString& text)
{
    // The full text stays in the tooltip. Elision uses the label's width at call time; a later
    // resize does not redo it.
    label->setToolTip(text);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
}

void setPicture(QTreeWidgetItem* item, bool expanded)
{
    const bool root = isRootKey(KeyOf(item));
    // A nonzero document ID is tested first, so the document picture wins over the root and folder
    // pictures.
    const bool document = item->data(0, kDocumentRole).toInt() != 0;
    QString picture;
    if (document)
        picture = QStringLiteral("Document");
    else if (root)
        picture = expanded ? QStringLiteral("Main") : QStringLiteral("MainClose");
    else
        picture = expanded ? QStringLiteral("Open") : QStringLiteral("Close");
    item->setIcon(0, FavoriteTreeImage(picture));
}

void connectPictures(QTreeWidget* tree)
{
    // FillFavoriteTree sets every item's picture to closed; these connections keep the picture in
    // step with expansion afterwards.
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [](QTreeWidgetItem* i) { setPicture(i, true); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree,
                     [](QTreeWidgetItem* i) { setPicture(i, false); });
}

void styleTree(QTreeWidget* tree)
{
    tree->setObjectName(QStringLiteral("TreeFav"));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setIconSize(QSize(16, 16));
    tree->setUniformRowHeights(true);
    tree->setAnimated(false);
    tree->setExpandsOnDoubleClick(true);
}

} // namespace favoritetree

using namespace favoritetree;

QIcon FavoriteTreeImage(const QString& key)
{
    // The host's picture is returned without caching, so a change in the host's image list is seen
    // on the next call.
    if (shell::MainWindowHost* host = shell::mainWindowHost()) {
        const QIcon icon = host->treeImage(key);
        if (!icon.isNull())
            return icon;
    }
    static QHash<QString, QIcon> cache;
    if (auto it = cache.constFind(key); it != cache.cend())
        return *it;
    QIcon icon;
    // Looks for "Icons/Tree/<key>.svg" under the program folder; an empty resolved path skips
    // loading.
    const QString file =
        ResolvePath(JoinPath(ProgramFolder(), QStringLiteral("Icons/Tree/") + key + QStringLiteral(".svg")));
    if (!file.isEmpty())
        icon = QIcon(file);
    if (icon.isNull()) {
        // The style fallback gives a file icon for "Document", an open folder for "Open" and
        // "Main", and a closed folder for any other key.
        QStyle* style = QApplication::style();
        icon = style->standardIcon(key == QLatin1String("Document") ? QStyle::SP_FileIcon
                                   : key == QLatin1String("Open") || key == QLatin1String("Main")
                                       ? QStyle::SP_DirOpenIcon
                                       : QStyle::SP_DirClosedIcon);
    }
    // Fallback icons are cached too, so a missing SVG file is not looked up again for that key.
    cache.insert(key, icon);
    return icon;
}

QString KeyOf(const QTreeWidgetItem* item)
{
    // A null item gives an empty key, so callers can pass currentItem() without checking it.
    return item ? item->data(0, kKeyRole).toString() : QString();
}

QHash<QString, QTreeWidgetItem*> FillFavoriteTree(QTreeWidget* tree, const FavoriteStore& store,
                                                  bool foldersOnly)
{
    QHash<QString, QTreeWidgetItem*> items;
    // Clearing deletes the old items, so earlier hashes from this function hold dangling pointers.
    tree->clear();
    for (const FavoriteItem* i : store.tree(foldersOnly)) {
        QTreeWidgetItem* item = nullptr;
        if (i->isRoot()) {
            item = new QTreeWidgetItem(tree);
        } else {
            // A node whose parent has no widget item, such as one under a document when only
            // folders are shown, is skipped. Its descendants are then skipped in turn, because
            // they find no parent either.
            QTreeWidgetItem* parent = items.value(i->parentKey);
            if (!parent)
                continue;
            item = new QTreeWidgetItem(parent);
        }
        item->setText(0, i->name);
        item->setToolTip(0, i->name);
        item->setData(0, kKeyRole, i->key);
        // Folders always store 0 here, whatever their DOCUMENT field holds, so setPicture sees a
        // nonzero role only for documents.
        item->setData(0, kDocumentRole, i->folder ? 0 : i->document);
        // Made editable so that a rename can be typed in place.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        setPicture(item, false);
        items.insert(i->key, item);
    }
    return items;
}

} // namespace search
