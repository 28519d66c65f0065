// The add-favourite dialog and the favourites manager through their widgets: names, folders,
// renames, deletes, up and down, and drag and drop with edge scrolling and its refusals.
#include "common/messages.h"
#include "search/addfavoritedialog.h"
#include "search/favoritemanagerdialog.h"
#include "search/openers.h"
#include "searchfixture.h"
#include "shell/choices.h"
#include "shell/hintpanel.h"
#include "testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cmath>
#include <gtest/gtest.h>

using namespace search;
using namespace searchtest;
using common::md;
using common::MessageAnswer;
using common::MessageCapture;
using common::MessageIcon;

namespace {

// Its ChoiceCapture answers each text prompt with the given text, so createFolder and the
// new-folder button get a name without a prompt on screen. Tests keep it in a brace scope so the
// answer holds only for the calls inside.
struct AskedName
{
    explicit AskedName(QString text)
    {
        capture.onText = [text](const shell::TextChoice&) { return std::optional<QString>(text); };
    }
    shell::ChoiceCapture capture;
};

// Walks every item, collapsed ones included, and returns the first whose key matches, or null when
// none does.
QTreeWidgetItem* itemOf(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (KeyOf(*it) == key)
            return *it;
    return nullptr;
}

// The centre of an item, in the tree widget's coordinates.
QPoint pointOf(QTreeWidget* tree, QTreeWidgetItem* item)
{
    // Scrolls and lays out first, so that visualItemRect is on screen. The EXPECT then confirms
    // the point really hits the item, so a hover or drop there targets it and not a neighbour.
    tree->scrollToItem(item);
    tree->doItemsLayout();
    const QPoint p = tree->viewport()->mapTo(tree, tree->visualItemRect(item).center());
    EXPECT_EQ(tree->itemAt(tree->viewport()->mapFrom(tree, p)), item) << qPrintable(KeyOf(item));
    return p;
}

// Reads the favourites back through a new store, so checks see what was written to the table and
// not the dialog's own state. The test expects load() to return false here.
FavoriteStore rereadFavorites()
{
    FavoriteStore s(md());
    EXPECT_FALSE(s.load());
    return s;
}

} // namespace

TEST(AddFavoriteDialog, SavesIntoTheChosenFolder)
{
    testsupport::StandInHost host;
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // The tenth sample regulation is the document to save, and its id is checked on the stored
    // row.
    const std::int32_t id = sample().data.regulations[9].id;
    AddFavoriteDialog d(nullptr, id);
    ASSERT_TRUE(d.load());
    // The proposed name holds an apostrophe, so the first save below is refused with a warning.
    d.setProposedName(QStringLiteral("PMK 'lama'"));
    d.show();
    // Folders only; the root is selected when the dialog shows.
    EXPECT_EQ(KeyOf(d.folderTree()->currentItem()), QStringLiteral("Main"));
    // The dialog's tree shows folders only: every item it holds is a folder in the stored
    // favourites.
    for (QTreeWidgetItemIterator it(d.folderTree()); *it; ++it)
        EXPECT_TRUE(rereadFavorites().find(KeyOf(*it))->folder);

    MessageCapture messages;
    EXPECT_FALSE(d.saveDocument());
    EXPECT_EQ(messages.last().text, QStringLiteral("Karakter ' tidak diperkenankan"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Warning);
    // 166 characters is one past the 165 the refusal's title names.
    d.nameField()->setText(QString(166, QLatin1Char('x')));
    EXPECT_FALSE(d.saveDocument());
    EXPECT_EQ(messages.last().title, QStringLiteral("Maksimal 165 Karakter"));

    // A new folder under the selected one; the parent stays selected.
    {
        // A name of blanks only counts as empty.
        AskedName name(QStringLiteral("   "));
        EXPECT_FALSE(d.createFolder());
        EXPECT_EQ(messages.last().text, QStringLiteral("Nama folder Favorites tidak boleh kosong."));
    }
    // The new folder goes under the selected folder, so the parent is selected first.
    d.folderTree()->setCurrentItem(itemOf(d.folderTree(), QStringLiteral("1ChildPajak Penghasilan")));
    {
        AskedName name(QStringLiteral("Bunga"));
        EXPECT_TRUE(d.createFolder());
        // The same name a second time under the same parent is refused.
        EXPECT_FALSE(d.createFolder());
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Nama folder yang Anda ketikan sudah ada. Ketikan nama folder yang lain."));
    }
    // Keys are a number, then "Child" for a folder or "Doc" for a document, then the name: the new
    // folder is 2ChildBunga.
    EXPECT_TRUE(itemOf(d.folderTree(), QStringLiteral("2ChildBunga")));
    EXPECT_EQ(KeyOf(d.folderTree()->currentItem()), QStringLiteral("1ChildPajak Penghasilan"));
    testsupport::screenshot(&d, QStringLiteral("search-add-favorite"));

    d.nameField()->setText(QStringLiteral("PMK Bunga"));
    // The document lands under the selected folder, which is still the parent, since creating a
    // folder left the selection where it was.
    EXPECT_TRUE(d.saveDocument());
    EXPECT_TRUE(d.changed());
    const FavoriteStore stored = rereadFavorites();
    const FavoriteItem* saved = stored.find(QStringLiteral("2DocPMK Bunga"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->document, id);
    EXPECT_EQ(saved->parentKey, QStringLiteral("1ChildPajak Penghasilan"));
}

TEST(FavoriteManagerDialog, ButtonsChangeTheTableAndTheTree)
{
    testsupport::StandInHost host;
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    FavoriteManagerDialog d(nullptr);
    ASSERT_TRUE(d.load());
    d.show();
    QTreeWidget* tree = d.tree();
    EXPECT_EQ(d.nameLabel()->text(), QStringLiteral("Folder/Dokumen Favorites"));
    EXPECT_EQ(d.detailLabel()->text(), QStringLiteral("Folder Utama ; tidak dapat dimodifikasi"));
    EXPECT_FALSE(d.upButton()->isEnabled());
    // The hint panel of the manager has four pages.
    EXPECT_EQ(d.hintPanel()->pageCount(), 4);
    MessageCapture messages;

    // The root cannot be renamed or deleted.
    d.renameButton()->click();
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Folder utama Favorites tidak dapat dirubah. Proses tidak dapat dilanjutkan."));
    d.deleteButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Folder utama Favorites tidak dapat dihapus"));
    // Refused actions leave changed() false.
    EXPECT_FALSE(d.changed());

    // A document shows its regulation; "Buat Folder" is off for it.
    const FavoriteItem* doc = nullptr;
    // Finds the last document row with a positive document id, so that selecting it shows the
    // regulation's details.
    for (const FavoriteItem& i : d.store().items())
        if (!i.folder && i.document > 0)
            doc = &i;
    ASSERT_TRUE(doc);
    d.select(doc->key);
    EXPECT_FALSE(d.newFolderButton()->isEnabled());
    EXPECT_TRUE(d.detailLabel()->text().startsWith(QStringLiteral("Dokumen Favorites\r\n")));
    EXPECT_TRUE(d.detailLabel()->text().contains(QStringLiteral(" Nomor ")));
    // The time label has the fixed length of 19 characters.
    EXPECT_EQ(d.timeLabel()->text().size(), 19);
    tree->expandAll();
    testsupport::screenshot(&d, QStringLiteral("search-favorites-manager"));

    // Two new folders in a row under the selected folder.
    d.select(QStringLiteral("1ChildKepabeanan"));
    {
        AskedName name(QStringLiteral("Impor"));
        d.newFolderButton()->click();
    }
    {
        AskedName name(QStringLiteral("Ekspor"));
        d.newFolderButton()->click();
    }
    EXPECT_EQ(d.selectedKey(), QStringLiteral("1ChildKepabeanan"));
    FavoriteStore s = rereadFavorites();
    const QString kepabeanan = QStringLiteral("1ChildKepabeanan");
    // A new folder's key number comes from its parent's nourut, so the expected keys are built
    // from that value and not written as literals.
    const int nourut = s.find(kepabeanan)->nourut;
    const QString impor = QString::number(nourut) + QStringLiteral("ChildImpor");
    const QString ekspor = QString::number(nourut) + QStringLiteral("ChildEkspor");
    ASSERT_TRUE(s.find(impor) && s.find(ekspor));
    // The second folder is placed right after the first among the parent's children.
    EXPECT_EQ(s.find(ekspor)->position, s.find(impor)->position + 1);
    EXPECT_TRUE(d.changed());

    // Rename by the label edit's end.
    EXPECT_TRUE(d.renameItem(impor, QStringLiteral("Impor Barang")));
    EXPECT_TRUE(rereadFavorites().find(QString::number(nourut) + QStringLiteral("ChildImpor Barang")));
    // Names are compared without regard to letter case, so "impor barang" clashes with "Impor
    // Barang". The refused rename leaves the tree text as it was.
    EXPECT_FALSE(d.renameItem(ekspor, QStringLiteral("impor barang")));
    EXPECT_EQ(messages.last().title, QStringLiteral("Error Penamaan Folder/Dokumen"));
    EXPECT_EQ(itemOf(tree, ekspor)->text(0), QStringLiteral("Ekspor"));
    EXPECT_FALSE(d.renameItem(ekspor, QStringLiteral("a\\b")));
    EXPECT_EQ(messages.last().text, QStringLiteral("Karakter \\ tidak diperkenankan"));

    // Up and down work in the move mode only.
    d.moveButton()->click();
    // Entering the move mode shows an information message and enables the up button.
    EXPECT_TRUE(d.moveMode());
    EXPECT_EQ(messages.last().title, QStringLiteral("Informasi"));
    EXPECT_TRUE(d.upButton()->isEnabled());
    d.select(ekspor);
    // Up moves Ekspor above Impor Barang, and the selection follows the moved item.
    d.upButton()->click();
    s = rereadFavorites();
    EXPECT_LT(s.find(ekspor)->position,
              s.find(QString::number(nourut) + QStringLiteral("ChildImpor Barang"))->position);
    EXPECT_EQ(d.selectedKey(), ekspor);
    // Ekspor is now first among its siblings, so a further up is refused with the message the test
    // expects.
    d.upButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Folder utama Favorites tidak dapat dipindahkan"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Instruksi tidak diperkenankan"));

    // Delete a folder with its contents, after a Yes.
    d.select(kepabeanan);
    // A No leaves the folder in the table. After a Yes, the folder and everything under it, Ekspor
    // included, are gone from the table and the tree.
    messages.answerNext(MessageAnswer::No);
    d.deleteButton()->click();
    EXPECT_TRUE(rereadFavorites().find(kepabeanan));
    messages.answerNext(MessageAnswer::Yes);
    d.deleteButton()->click();
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Apakah Anda ingin menghapus folder ini dan seluruh isinya?"));
    s = rereadFavorites();
    EXPECT_FALSE(s.find(kepabeanan));
    EXPECT_FALSE(s.find(ekspor));
    EXPECT_FALSE(itemOf(tree, kepabeanan));

    // Delete all leaves the root alone.
    messages.answerNext(MessageAnswer::Yes);
    // After a Yes, deleting all leaves only the root row, with no children.
    d.clearButton()->click();
    EXPECT_EQ(rereadFavorites().items().size(), 1u);
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
}

TEST(FavoriteManagerDialog, DragAndDrop)
{
    testsupport::StandInHost host;
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    FavoriteManagerDialog d(nullptr);
    ASSERT_TRUE(d.load());
    d.resize(d.size());
    d.show();
    QTreeWidget* tree = d.tree();
    tree->expandAll();
    MessageCapture messages;
    const QString pph = QStringLiteral("1ChildPajak Penghasilan");
    const QString pph21 = QStringLiteral("2ChildPPh Pasal 21");
    const QString ppn = QStringLiteral("1ChildPPN dan PPnBM");

    // Without the move mode nothing happens.
    EXPECT_EQ(d.hoverAt(pointOf(tree, itemOf(tree, ppn)), pph21), Qt::IgnoreAction);
    // Moves are accepted only in the move mode. The message the mode shows is cleared so the
    // refusals below can count theirs.
    d.moveButton()->click();
    messages.clear();

    // Hovering: the root gives no drop; over an item the item is highlighted.
    EXPECT_EQ(d.hoverAt(pointOf(tree, itemOf(tree, ppn)), QStringLiteral("Main")), Qt::IgnoreAction);
    // CopyAction is what an accepted hover returns, and the hovered item becomes the drop
    // highlight.
    EXPECT_EQ(d.hoverAt(pointOf(tree, itemOf(tree, ppn)), pph21), Qt::CopyAction);
    EXPECT_EQ(KeyOf(d.dropHighlight()), ppn);

    // The refusals, each with its message; nothing changes.
    struct Refusal
    {
        QString dragged;
        QString target; // empty: below the last item
        QString text;
        QString title;
        MessageIcon icon;
    };
    // A document directly under the root, used below as a drop target that is refused.
    QString documentKey;
    for (const FavoriteItem& i : d.store().items())
        if (!i.folder && i.parentKey == QLatin1String("Main"))
            documentKey = i.key;
    ASSERT_FALSE(documentKey.isEmpty());
    const QString notAllowed = QStringLiteral("Instruksi tidak diperkenankan");
    // The refusals, in order: dragging the root; dropping on empty space; dropping on a document;
    // dropping on the folder that already holds the item; dropping a folder on its own child, the
    // one case with the Critical icon.
    const Refusal refusals[] = {
        {QStringLiteral("Main"), ppn, QStringLiteral("Folder utama Favorites tidak dapat dipindahkan"),
         notAllowed, MessageIcon::Warning},
        {pph21, QString(), QStringLiteral("Tentukan lokasi pemindahan"),
         QStringLiteral("Error Pemindahan Folder/Dokumen"), MessageIcon::Warning},
        {pph21, documentKey, QStringLiteral("Pemindahan folder/dokumen tidak diperkenankan"), notAllowed,
         MessageIcon::Warning},
        {pph21, pph, QStringLiteral("Pemindahan folder/dokumen tidak diperkenankan"), notAllowed,
         MessageIcon::Warning},
        {pph, pph21, QStringLiteral("Pemindahan folder/dokumen tidak diperkenankan"), notAllowed,
         MessageIcon::Critical},
    };
    // The row count before the refusals, to show afterwards that none of them added or lost rows.
    const std::size_t rows = rereadFavorites().items().size();
    for (const Refusal& r : refusals) {
        messages.clear();
        const QPoint at =
            r.target.isEmpty() ? QPoint(20, tree->height() - 20) : pointOf(tree, itemOf(tree, r.target));
        EXPECT_EQ(d.dropAt(at, r.dragged), Qt::IgnoreAction);
        // Each refusal shows exactly one message.
        ASSERT_EQ(messages.count(), 1)
            << qPrintable(r.text) << " " << qPrintable(r.dragged) << " -> " << qPrintable(r.target);
        EXPECT_EQ(messages.last().text, r.text);
        EXPECT_EQ(messages.last().title, r.title) << qPrintable(r.text);
        EXPECT_EQ(messages.last().icon, r.icon) << qPrintable(r.text);
        // A refused drop clears the highlight.
        EXPECT_FALSE(d.dropHighlight());
    }
    EXPECT_EQ(rereadFavorites().items().size(), rows);
    EXPECT_TRUE(rereadFavorites().find(pph21));

    // A move: PPh Pasal 21 becomes the first item of PPN dan PPnBM, its document with it.
    messages.clear();
    // A drop on a folder makes the dragged folder its first child, at position 1 and level 2, and
    // the move shows no message.
    d.dropAt(pointOf(tree, itemOf(tree, ppn)), pph21);
    EXPECT_EQ(messages.count(), 0);
    FavoriteStore s = rereadFavorites();
    // keyFor gives the key the store uses for a folder of that name under ppn, and this key
    // replaces the old one.
    const QString moved = s.keyFor(ppn, true, QStringLiteral("PPh Pasal 21"));
    ASSERT_TRUE(s.find(moved));
    EXPECT_EQ(s.find(moved)->position, 1);
    EXPECT_EQ(s.find(moved)->level, 2);
    EXPECT_EQ(d.selectedKey(), moved);
    EXPECT_EQ(s.children(ppn).front()->key, moved);
    EXPECT_TRUE(d.changed());
    // A folder of that name (other letter case) in PPh now refuses the way back.
    d.select(pph);
    {
        // A lower-case folder of the same name now sits in PPh. The case-insensitive check then
        // refuses the way back with the Critical icon.
        AskedName name(QStringLiteral("pph pasal 21"));
        d.newFolderButton()->click();
    }
    messages.clear();
    d.dropAt(pointOf(tree, itemOf(tree, pph)), moved);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Nama folder/dokumen di lokasi ini sudah ada. Pilih lokasi lain."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Error Memindahkan Folder/Dokumen"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);

    // Edge scrolling: hovering near the top or the bottom edge runs the 200 ms timer.
    for (int i = 0; i < 30; ++i) {
        // Thirty folders under the root make the tree scroll. The names are zero-padded so each is
        // distinct.
        AskedName name(QStringLiteral("Folder %1").arg(i, 2, 10, QLatin1Char('0')));
        d.select(QStringLiteral("Main"));
        d.newFolderButton()->click();
    }
    tree->expandAll();
    ASSERT_GT(tree->verticalScrollBar()->maximum(), 0);
    // The zones are set in twips, 1440 to an inch. At 96 DPI a twip is 0.0667 px, so 50 twips
    // round to 3 px and 100 twips round up to 7 px, the first pixel outside the top zone. At the
    // bottom, 150 twips are 10 px and 200 twips are 14 px up from the edge.
    const double pixelsPerTwip = tree->logicalDpiY() / 1440.0;
    const int h = tree->height();
    // Pixels nearest the zones' bounds (100 twips below the top, 200 above the bottom, bounds
    // excluded): 50 and 150 twips scroll, the first pixels at or past the bounds do not.
    struct Zone
    {
        int y;
        int direction; // 0: no scrolling
    };
    const Zone zones[] = {
        {int(std::lround(50 * pixelsPerTwip)), -1},
        {int(std::ceil(100 * pixelsPerTwip)), 0},
        {h - int(std::lround(150 * pixelsPerTwip)), 1},
        {h - int(std::ceil(200 * pixelsPerTwip)), 0},
        {h / 2, 0},
    };
    // Each hover starts or stops the timer by where it is. Only in an edge zone does it run, at
    // 200 ms, with -1 for the top and 1 for the bottom.
    for (const Zone& z : zones) {
        d.hoverAt(QPoint(30, z.y), moved);
        EXPECT_EQ(d.scrollTimer()->isActive(), z.direction != 0) << z.y;
        if (z.direction != 0) {
            EXPECT_EQ(d.scrollDirection(), z.direction);
            EXPECT_EQ(d.scrollTimer()->interval(), 200);
        }
    }
    // Starting mid-way lets both directions move the scroll bar.
    tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum() / 2);
    const int before = tree->verticalScrollBar()->value();
    d.hoverAt(QPoint(30, int(50 * pixelsPerTwip)), moved);
    // Each tick moves the scroll bar one step in the current direction. One tick near the top
    // gives before - 1, and two ticks near the bottom then reach before + 1.
    d.scrollTick();
    EXPECT_EQ(tree->verticalScrollBar()->value(), before - 1);
    d.hoverAt(QPoint(30, h - int(150 * pixelsPerTwip)), moved);
    d.scrollTick();
    d.scrollTick();
    EXPECT_EQ(tree->verticalScrollBar()->value(), before + 1);
    // Ending the drag stops the timer and clears the highlight.
    d.dragFinished();
    EXPECT_FALSE(d.scrollTimer()->isActive());
    EXPECT_FALSE(d.dropHighlight());
}

TEST(FavoriteManagerDialog, AMissingTableIsSaidClearly)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // With no favourites table, both openers refuse, and each shows a message naming the FAVORITE
    // table. That makes two messages in all.
    md().favoriteTable = nullptr;
    MessageCapture messages;
    EXPECT_FALSE(OpenManageFavorites(nullptr));
    EXPECT_FALSE(OpenAddFavorite(nullptr, QStringLiteral("x"), 1));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("FAVORITE")));
}
