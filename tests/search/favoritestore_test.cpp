// The favourites table: numbering, keys and names, renames, deletes, moves among siblings and into
// other folders, with the table read again after each change to prove what was written.
#include "common/tablecalls.h"
#include "search/favoritestore.h"
#include "searchfixture.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace search;
using namespace searchtest;
using common::md;

namespace {

// A fixed timestamp, so each creation stamp written during the tests can be compared with an exact
// string instead of with the clock.
const QDateTime kNow(QDate(2015, 7, 1), QTime(8, 30, 15));

// The table as a fresh reader sees it.
FavoriteStore reread()
{
    // Each call builds a new store on md() and loads it from the table. What a test then checks
    // comes from the stored rows, not from the store that made the change.
    FavoriteStore s(md());
    // The tests expect load() to return false when the table is read without trouble.
    EXPECT_FALSE(s.load());
    return s;
}

// Every listed row's parent exists and has a smaller NODELEVEL, NODELEVEL is the depth, keys are
// unique (upper case), and each folder's POSITIONs are 1..n.
void expectSound(const FavoriteStore& s)
{
    // Used as a set keyed by the upper-cased key. Two keys that differ only in letter case count
    // as a repeat.
    QHash<QString, int> keys;
    QHash<QString, QList<int>> positions;
    for (const FavoriteItem& i : s.items()) {
        EXPECT_FALSE(keys.contains(i.key.toUpper())) << qPrintable(i.key);
        keys.insert(i.key.toUpper(), 1);
        // The root has no parent to check. Its key still enters the set above, so no other row may
        // repeat it.
        if (i.isRoot())
            continue;
        const FavoriteItem* parent = s.find(i.parentKey);
        // An ASSERT inside a void helper ends only this helper, not the calling test.
        ASSERT_TRUE(parent) << "orphan " << qPrintable(i.key);
        EXPECT_LT(parent->level, i.level) << qPrintable(i.key);
        // depth() works the level out from the parent chain. The stored NODELEVEL must agree with
        // it.
        EXPECT_EQ(i.level, s.depth(i.key)) << qPrintable(i.key);
        positions[i.parentKey] << i.position;
    }
    // Positions are sorted before they are compared. For example, {3,1,2} passes as 1,2,3, while
    // {1,1,3} fails at the second entry and {1,3} fails on the gap.
    for (auto it = positions.begin(); it != positions.end(); ++it) {
        QList<int> p = it.value();
        std::sort(p.begin(), p.end());
        for (int n = 0; n < p.size(); ++n)
            EXPECT_EQ(p[n], n + 1) << "positions under " << qPrintable(it.key());
    }
}

// Names in the order children() returns them. The move tests compare sibling order with these
// lists.
QStringList namesUnder(const FavoriteStore& s, const QString& key)
{
    QStringList names;
    for (const FavoriteItem* c : s.children(key))
        names << c->name;
    return names;
}

} // namespace

TEST(FavoriteStore, ReadsTheSampleTree)
{
    // The open family is held for the whole test. Every reread() in the test reads that family's
    // favourites table.
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    FavoriteStore s = reread();
    const auto tree = s.tree();
    ASSERT_GE(tree.size(), 5u);
    EXPECT_EQ(tree.front()->key, QStringLiteral("Main"));
    // Only the first three children are compared, so further sample folders under the root do not
    // change the result.
    EXPECT_EQ(namesUnder(s, QStringLiteral("Main")).mid(0, 3),
              (QStringList{QStringLiteral("Pajak Penghasilan"), QStringLiteral("PPN dan PPnBM"),
                           QStringLiteral("Kepabeanan")}));
    // The path starts from the root's display name, not from its key "Main". It joins names with
    // backslashes. The key is made of the level, "Child" and the name.
    EXPECT_EQ(s.path(QStringLiteral("2ChildPPh Pasal 21")),
              QStringLiteral("Favorites\\Pajak Penghasilan\\PPh Pasal 21"));
    // With true, tree() yields folders only.
    for (const FavoriteItem* f : s.tree(true))
        EXPECT_TRUE(f->folder);
    expectSound(s);
}

TEST(FavoriteStore, AddFollowsTheNumberingAndTheNameRule)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    FavoriteStore s = reread();
    // The highest NOURUT before any add. The first new row must take the next number.
    std::int32_t top = 0;
    for (const FavoriteItem& i : s.items())
        top = std::max(top, i.nourut);
    const QString pph = QStringLiteral("1ChildPajak Penghasilan");
    // New children are appended after the existing ones, so their positions follow this count.
    const int before = int(s.children(pph).size());

    FavoriteResult r = s.addFolder(pph, QStringLiteral("Pajak"), kNow);
    ASSERT_TRUE(r.ok());
    // The new key uses the new row's level (2, one below the level-1 parent), "Child" for a
    // folder, and the name.
    EXPECT_EQ(r.key, QStringLiteral("2ChildPajak"));
    r = s.addFolder(pph, QStringLiteral("Bunga"), kNow);
    ASSERT_TRUE(r.ok());

    struct Case
    {
        QString name;
        bool folder;
        FavoriteOutcome outcome;
        NameProblem problem;
    };
    // The rows run in order and see earlier adds. "PAJAK" repeats the folder added above
    // regardless of case. The document "Pajak" is allowed because folders and documents are
    // checked apart. "pajak " then repeats that document, since case and the trailing blank are
    // ignored. 165 characters is accepted and 166 is refused.
    const Case cases[] = {
        {QStringLiteral("PAJAK"), true, FavoriteOutcome::Duplicate, NameProblem::None},
        {QStringLiteral("Pajak"), false, FavoriteOutcome::Done, NameProblem::None}, // a document may share it
        {QStringLiteral("pajak "), false, FavoriteOutcome::Duplicate, NameProblem::None},
        {QStringLiteral(" Pajak"), false, FavoriteOutcome::Done, NameProblem::None}, // a leading blank counts
        {QStringLiteral("   "), true, FavoriteOutcome::InvalidName, NameProblem::Blank},
        {QString(166, QLatin1Char('a')), true, FavoriteOutcome::InvalidName, NameProblem::TooLong},
        {QStringLiteral("a\\b"), false, FavoriteOutcome::InvalidName, NameProblem::Backslash},
        {QStringLiteral("PMK 'baru'"), false, FavoriteOutcome::InvalidName, NameProblem::Quote},
        {QString(165, QLatin1Char('a')), true, FavoriteOutcome::Done, NameProblem::None},
    };
    for (const Case& c : cases) {
        const FavoriteResult x =
            c.folder ? s.addFolder(pph, c.name, kNow) : s.addDocument(pph, c.name, 77, kNow);
        EXPECT_EQ(x.outcome, c.outcome) << qPrintable(c.name);
        EXPECT_EQ(x.nameProblem, c.problem) << qPrintable(c.name);
    }

    // Read back from the table, to prove the adds were written and not only held in memory.
    FavoriteStore again = reread();
    const FavoriteItem* pajak = again.find(QStringLiteral("2ChildPajak"));
    ASSERT_TRUE(pajak);
    // "Pajak" was the first row added, so it takes the old highest NOURUT plus one.
    EXPECT_EQ(pajak->nourut, top + 1);
    EXPECT_EQ(pajak->level, 2);
    EXPECT_EQ(pajak->position, before + 1);
    // The stamp is the eight date digits of kNow followed by its time as hh:mm:ss.
    EXPECT_EQ(pajak->made, QStringLiteral("2015070108:30:15"));
    EXPECT_EQ(again.find(QStringLiteral("2ChildBunga"))->position, before + 2);
    // A document's key has "Doc" where a folder has "Child".
    const FavoriteItem* doc = again.find(QStringLiteral("2DocPajak"));
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->folder);
    EXPECT_EQ(doc->document, 77);
    // The same regulation twice, under two names.
    EXPECT_TRUE(again.find(QStringLiteral("2Doc Pajak")));
    expectSound(again);
}

TEST(FavoriteStore, AFailedWriteIsReportedAndAddsNothing)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // An index that refuses a second row for one regulation makes the append fail.
    xbase::TagInfo unique;
    unique.name = QStringLiteral("DOC_TG");
    unique.key = "DOCUMENT";
    unique.filter = "DOCUMENT>0";
    unique.candidate = true;
    // The tag is created on the live table before the store is read, so the append below goes
    // through it.
    ASSERT_TRUE(md().favoriteTable->createTag(unique));
    FavoriteStore s = reread();
    const FavoriteItem* existing = nullptr;
    // The last row that holds a regulation. Reusing its number breaks the unique tag.
    for (const FavoriteItem& i : s.items())
        if (i.document > 0)
            existing = &i;
    ASSERT_TRUE(existing);
    const std::size_t rows = s.items().size();
    const FavoriteResult r =
        s.addDocument(QStringLiteral("Main"), QStringLiteral("Lagi"), existing->document, kNow);
    EXPECT_EQ(r.outcome, FavoriteOutcome::WriteFailed);
    EXPECT_TRUE(r.error);
    // Neither the store in memory nor the table gains a row after the refused append.
    EXPECT_EQ(s.items().size(), rows);
    EXPECT_EQ(reread().items().size(), rows);
}

TEST(FavoriteStore, RenameRekeysTheRowAndItsChildren)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    FavoriteStore s = reread();
    const QString folder = QStringLiteral("1ChildPajak Penghasilan");
    // The child keys are taken before the rename, to compare with them afterwards.
    const QStringList childKeys = [&] {
        QStringList k;
        for (const FavoriteItem* c : s.children(folder))
            k << c->key;
        return k;
    }();
    ASSERT_FALSE(childKeys.isEmpty());
    FavoriteResult r = s.rename(folder, QStringLiteral("PPh"), kNow);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.key, QStringLiteral("1ChildPPh"));
    // A rename that only changes the letter case is not refused as a repeat of the row's own name.
    EXPECT_EQ(s.rename(QStringLiteral("1ChildPPh"), QStringLiteral("pph"), kNow).outcome,
              FavoriteOutcome::Done);
    // "Kepabeanan" is an existing first-level folder, so this rename repeats a sibling's name.
    EXPECT_EQ(s.rename(QStringLiteral("1Childpph"), QStringLiteral("Kepabeanan"), kNow).outcome,
              FavoriteOutcome::Duplicate);
    EXPECT_EQ(s.rename(QStringLiteral("Main"), QStringLiteral("Semua"), kNow).outcome,
              FavoriteOutcome::RootRefused);
    // The quote is refused. The reread below still finds the name "pph".
    EXPECT_EQ(s.rename(QStringLiteral("1Childpph"), QStringLiteral("a'b"), kNow).nameProblem,
              NameProblem::Quote);

    FavoriteStore again = reread();
    const FavoriteItem* renamed = again.find(QStringLiteral("1Childpph"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name, QStringLiteral("pph"));
    // The rename writes the passed time into the row's creation stamp.
    EXPECT_EQ(renamed->made, QStringLiteral("2015070108:30:15"));
    QStringList now;
    for (const FavoriteItem* c : again.children(QStringLiteral("1Childpph")))
        now << c->key;
    EXPECT_EQ(now, childKeys); // the children's own keys hold their parent's NOURUT, not its name
    expectSound(again);
}

TEST(FavoriteStore, UpAndDownAmongSiblings)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    FavoriteStore s = reread();
    QStringList before = namesUnder(s, QStringLiteral("Main"));
    ASSERT_GE(before.size(), 3);
    // The key of the second child under the root, which moves up and then back down.
    const QString second = s.children(QStringLiteral("Main"))[1]->key;
    // true moves the item up one place. The expected names are swapped to match.
    ASSERT_TRUE(s.moveAmongSiblings(second, true).ok());
    before.swapItemsAt(0, 1);
    EXPECT_EQ(namesUnder(reread(), QStringLiteral("Main")), before);
    // After the move it is the first child, so it cannot move up again.
    EXPECT_EQ(s.moveAmongSiblings(second, true).outcome, FavoriteOutcome::TargetRefused); // now first
    const QString last = s.children(QStringLiteral("Main")).back()->key;
    EXPECT_EQ(s.moveAmongSiblings(last, false).outcome, FavoriteOutcome::TargetRefused);
    EXPECT_EQ(s.moveAmongSiblings(QStringLiteral("Main"), false).outcome, FavoriteOutcome::RootRefused);
    // false moves it down, which restores the sample order.
    ASSERT_TRUE(s.moveAmongSiblings(second, false).ok());
    before.swapItemsAt(0, 1);
    EXPECT_EQ(namesUnder(reread(), QStringLiteral("Main")), before);
    expectSound(reread());
}

TEST(FavoriteStore, MoveIntoAnotherFolderKeepsLevelsAndLeavesNoOrphans)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    FavoriteStore s = reread();
    // Main > A > B > C, and a folder X with a child x1 at the first level.
    ASSERT_TRUE(s.addFolder(QStringLiteral("Main"), QStringLiteral("A"), kNow).ok());
    const QString a = s.keyFor(QStringLiteral("Main"), true, QStringLiteral("A"));
    ASSERT_TRUE(s.addFolder(a, QStringLiteral("B"), kNow).ok());
    const QString b = s.keyFor(a, true, QStringLiteral("B"));
    ASSERT_TRUE(s.addFolder(b, QStringLiteral("C"), kNow).ok());
    const QString c = s.keyFor(b, true, QStringLiteral("C"));
    ASSERT_TRUE(s.addFolder(QStringLiteral("Main"), QStringLiteral("X"), kNow).ok());
    const QString x = s.keyFor(QStringLiteral("Main"), true, QStringLiteral("X"));
    ASSERT_TRUE(s.addDocument(x, QStringLiteral("x1"), 5, kNow).ok());
    ASSERT_TRUE(s.addFolder(c, QStringLiteral("old"), kNow).ok());

    // Refusals leave everything as it is.
    EXPECT_EQ(s.moveInto(QStringLiteral("Main"), a).outcome, FavoriteOutcome::RootRefused);
    // An empty target key reports NoTarget, not TargetRefused.
    EXPECT_EQ(s.moveInto(x, QString()).outcome, FavoriteOutcome::NoTarget);
    EXPECT_EQ(s.moveInto(x, QStringLiteral("Main")).outcome,
              FavoriteOutcome::TargetRefused);                           // its own folder
    // C lies below A, so this move would put A inside its own subtree.
    EXPECT_EQ(s.moveInto(a, c).outcome, FavoriteOutcome::TargetRefused); // below itself
    EXPECT_EQ(s.moveInto(a, a).outcome, FavoriteOutcome::TargetRefused);
    // The target is a document, which cannot hold items.
    EXPECT_EQ(s.moveInto(x, s.keyFor(x, false, QStringLiteral("x1"))).outcome,
              FavoriteOutcome::TargetRefused);

    // X goes three levels down, as the first item of C.
    const FavoriteResult r = s.moveInto(x, c);
    ASSERT_TRUE(r.ok());
    FavoriteStore moved = reread();
    const FavoriteItem* xm = moved.find(r.key);
    ASSERT_TRUE(xm);
    // The new key is computed under C, so it carries X's new level.
    EXPECT_EQ(r.key, s.keyFor(c, true, QStringLiteral("X")));
    // X goes from level 1 to level 4, one below C at level 3.
    EXPECT_EQ(xm->level, 4);
    EXPECT_EQ(xm->position, 1);
    // The moved folder is placed first. The folder already under C moves from position 1 to 2.
    EXPECT_EQ(moved.find(moved.keyFor(c, true, QStringLiteral("old")))->position, 2);
    // X's document is moved down with it, from level 2 to level 5.
    EXPECT_EQ(moved.children(r.key).front()->level, 5);
    expectSound(moved);

    // A folder of the same name (other letter case) in the target refuses; a document does not.
    ASSERT_TRUE(s.addFolder(QStringLiteral("Main"), QStringLiteral("old"), kNow).ok());
    // C already holds a folder named "old", so the move is refused.
    EXPECT_EQ(s.moveInto(s.keyFor(QStringLiteral("Main"), true, QStringLiteral("old")), c).outcome,
              FavoriteOutcome::Duplicate);

    // Deleting A takes everything below it, the moved folder with its document too.
    ASSERT_TRUE(s.remove(a).ok());
    FavoriteStore after = reread();
    for (const QString& gone : {a, b, c, r.key})
        EXPECT_FALSE(after.find(gone)) << qPrintable(gone);
    for (const FavoriteItem& i : after.items())
        EXPECT_NE(i.document, 5);
    expectSound(after);
}

TEST(FavoriteStore, DeleteAndClear)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    FavoriteStore s = reread();
    const QString pph = QStringLiteral("1ChildPajak Penghasilan");
    // The root is refused for removal like rename and move are.
    EXPECT_EQ(s.remove(QStringLiteral("Main")).outcome, FavoriteOutcome::RootRefused);
    const auto first = s.children(QStringLiteral("Main")).front()->key;
    // This confirms the sample's first child is the folder removed next.
    ASSERT_EQ(first, pph);
    ASSERT_TRUE(s.remove(pph).ok());
    FavoriteStore after = reread();
    EXPECT_FALSE(after.find(pph));
    // The removed folder's child goes with it.
    EXPECT_FALSE(after.find(QStringLiteral("2ChildPPh Pasal 21")));
    expectSound(after); // the remaining first-level items are numbered 1..n again

    // A row whose parent is missing goes with the next delete.
    ASSERT_TRUE(s.addFolder(QStringLiteral("Main"), QStringLiteral("Z"), kNow).ok());
    ASSERT_TRUE(s.clear().ok());
    FavoriteStore empty = reread();
    // clear() leaves only the root row.
    ASSERT_EQ(empty.items().size(), 1u);
    EXPECT_TRUE(empty.items().front().isRoot());
    ASSERT_TRUE(empty.addFolder(QStringLiteral("Main"), QStringLiteral("Baru"), kNow).ok());
    // NOURUT numbering does not carry on from the cleared rows: the next new row gets 2.
    EXPECT_EQ(reread().find(QStringLiteral("1ChildBaru"))->nourut, 2);
}

TEST(FavoriteStore, StoredNamesAreCheckedLikeTypedOnes)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // A restored backup may bring a name no person could type here.
    common::TableHandle t = md().favoriteTable;
    // Raw table calls write the row directly. The name checks that the store makes on add and
    // rename are not applied.
    ASSERT_EQ(common::d4appendStart(t, 0), 0);
    // Blanks the record buffer, so every field not assigned below is empty.
    common::d4blank(t);
    common::f4assignLong(common::d4field(t, QStringLiteral("NOURUT")), 500);
    common::AssignFieldText(common::d4field(t, QStringLiteral("NODEKEY")), QStringLiteral("1ChildO'Brien"));
    common::AssignFieldText(common::d4field(t, QStringLiteral("NODENAME")), QStringLiteral("O'Brien"));
    common::AssignFieldText(common::d4field(t, QStringLiteral("ASFOLDER")), QStringLiteral("T"));
    common::f4assignLong(common::d4field(t, QStringLiteral("NODELEVEL")), 1);
    // The row is written outside the store's numbering, so expectSound is run only after the row
    // is gone.
    common::f4assignLong(common::d4field(t, QStringLiteral("POSITION")), 9);
    common::AssignFieldText(common::d4field(t, QStringLiteral("PARENTKEY")), QStringLiteral("Main"));
    ASSERT_EQ(common::d4append(t), 0);

    FavoriteStore s = reread();
    const FavoriteItem* odd = s.find(QStringLiteral("1ChildO'Brien"));
    ASSERT_TRUE(odd);
    // The stored name is checked again on a move and refused like a typed one.
    const FavoriteResult r = s.moveInto(odd->key, QStringLiteral("1ChildKepabeanan"));
    EXPECT_EQ(r.outcome, FavoriteOutcome::InvalidName);
    EXPECT_EQ(r.nameProblem, NameProblem::Quote);
    // It can still be renamed to a proper name, and deleted.
    ASSERT_TRUE(s.rename(QStringLiteral("1ChildO'Brien"), QStringLiteral("OBrien"), kNow).ok());
    ASSERT_TRUE(s.remove(QStringLiteral("1ChildOBrien")).ok());
    expectSound(reread());
}
