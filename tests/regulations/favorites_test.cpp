// The favourites tree from FAVORITE, and its backup and restore.
#include "common/files.h"
#include "common/tablecalls.h"
#include "common/tablefiles.h"
#include "regtestenv.h"
#include "regulations/favorites.h"
#include "regulations/favoritesbackup.h"
#include "regulations/regulationtables.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace common;
using namespace regulations;

namespace {

// The root row: number 1, key Main, level 0 and no parent key. The tests hang every other row
// under it, and removing it is what makes a restore report NoRoot.
TinyFavorite root()
{
    return {1, QStringLiteral("Main"), QStringLiteral("Favorites"), QStringLiteral("T"), 0, 0, QString(), 0};
}

// A root, `folders` folders under it and documents spread over them: `count` rows in all.
std::vector<TinyFavorite> manyFavorites(int count, int folders = 20)
{
    // Example for count 25 with 20 folders: the root plus folders 1Child1..1Child20 make 21 rows,
    // then documents d=1..4 fill the rest. When count is at most folders+1, no document rows are
    // made at all.
    std::vector<TinyFavorite> rows{root()};
    // Folders are numbered from 1 and all hang under Main. The size check stops early when count
    // is smaller than the folder total.
    for (int f = 1; f <= folders && int(rows.size()) < count; ++f)
        rows.push_back({int(rows.size()) + 1, QStringLiteral("1Child%1").arg(f),
                        QStringLiteral("Folder %1").arg(f), QStringLiteral("T"), 1, f, QStringLiteral("Main"),
                        0});
    // Each new row's number is the current size plus 1, so the numbers run 1..count with no gaps.
    for (int d = 1; int(rows.size()) < count; ++d) {
        // Documents go round-robin over the folders, starting at folder 2. For example, d=1 gives
        // folder 2 and key "2Doc1"; d=20 gives folder 1.
        const int folder = 1 + d % folders;
        // The last value, 1 + d % 3, cycles 2, 3, 1. It stays within the regulations 1 to 3 that
        // Library builds.
        rows.push_back({int(rows.size()) + 1, QStringLiteral("%1Doc%2").arg(folder).arg(d),
                        QStringLiteral("Dokumen %1").arg(d), QStringLiteral("F"), 2, d,
                        QStringLiteral("1Child%1").arg(folder), 1 + d % 3});
    }
    return rows;
}

// The nine fields of every row of a table, in record order.
QStringList dump(const QString& path)
{
    // Each dump opens its own engine and table, so it reads the file as it is on disk, separate
    // from md()'s open tables.
    xbase::Engine engine;
    xbase::Table* t = engine.open(path);
    QStringList out;
    // On failure the result is a one-line message instead of an empty list. Comparisons against a
    // real dump then fail and show the path.
    if (!t)
        return {QStringLiteral("cannot open %1").arg(path)};
    // top() and skip(1) return 0 while positioned on a record. The first non-zero result ends the
    // walk, so an empty table gives an empty list.
    for (int rc = t->top(); rc == 0; rc = t->skip(1)) {
        QStringList fields;
        for (const char* name : kFavoriteFields)
            fields << d4field(t, QString::fromLatin1(name))->string().trimmed();
        out << fields.join(QLatin1Char('|'));
    }
    engine.close(t);
    return out;
}

// Builds a small database with three regulations and the given favourites, starts it and opens the
// regulation tables. The destructor closes them again, so each test leaves md() closed.
struct Library
{
    RegTestEnv env;
    // When candidate is true, buildTiny is asked for FAVORITE with a candidate key, so rows that
    // share a key are rejected.
    explicit Library(const std::vector<TinyFavorite>& favorites, bool candidate = false)
    {
        env.buildTiny({{1, QStringLiteral("1"), QDate(2010, 1, 1), 1},
                       {2, QStringLiteral("2"), QDate(2011, 1, 1), 2},
                       {3, QStringLiteral("3"), QDate(2012, 1, 1), 3}},
                      {}, favorites, candidate);
        env.start(QStringLiteral("DOKPAJAK"));
        EXPECT_TRUE(OpenRegulationTables(md()));
    }
    ~Library() { CloseRegulationTables(md()); }
    // The live FAVORITE table in the settings folder that restores replace and backups read.
    QString favorite() const { return env.settings + QStringLiteral("FAVORITE.dbf"); }
};

} // namespace

TEST(FavoriteTree, BuildsParentsFirstAndStopsAtAMissingParent)
{
    Library lib({root(),
                 {2, QStringLiteral("1ChildA"), QStringLiteral("Pajak"), QStringLiteral("T"), 1, 1,
                  QStringLiteral("Main"), 0},
                 {3, QStringLiteral("2DocX"), QStringLiteral("UU KUP"), QStringLiteral("F"), 2, 1,
                  QStringLiteral("1ChildA"), 3},
                 {4, QStringLiteral("1ChildB"), QStringLiteral("Bea"), QStringLiteral("?"), 1, 2,
                  QStringLiteral("Main"), 0},
                 {5, QStringLiteral("4DocY"), QStringLiteral("Lost"), QStringLiteral("F"), 2, 2,
                  QStringLiteral("1ChildB"), 2}});
    // Only the root, folder Pajak and document UU KUP become nodes. Folder Bea, with ASFOLDER "?",
    // and Lost under it are left out.
    const FavoriteTree tree = BuildFavoriteTree(ReadFavoriteRows(md()));
    ASSERT_EQ(tree.nodes.size(), 3u);
    EXPECT_EQ(tree.nodes[0].kind, FavoriteKind::Root);
    EXPECT_EQ(tree.nodes[1].kind, FavoriteKind::Folder);
    // The parent is an index into nodes, and 0 is the root.
    EXPECT_EQ(tree.nodes[1].parent, 0);
    EXPECT_EQ(tree.nodes[2].kind, FavoriteKind::Document);
    EXPECT_EQ(tree.nodes[2].document, 3);
    // The row with ASFOLDER "?" made no node, so the document under it names a missing parent.
    EXPECT_TRUE(tree.error.failed());
    // The picture depends on the kind and on whether the node is open. The root shows "MainClose"
    // when closed and "Main" when open.
    EXPECT_EQ(FavoritePicture(tree.nodes[0], false), QStringLiteral("MainClose"));
    EXPECT_EQ(FavoritePicture(tree.nodes[0], true), QStringLiteral("Main"));
    EXPECT_EQ(FavoritePicture(tree.nodes[1], true), QStringLiteral("Open"));
    EXPECT_EQ(FavoritePicture(tree.nodes[2], false), QStringLiteral("Document"));
}

TEST(FavoriteBackup, RoundTripsAThousandFavorites)
{
    const std::vector<TinyFavorite> original = manyFavorites(1000);
    Library lib(original);
    const QStringList before = dump(lib.favorite());
    ASSERT_EQ(before.size(), 1000);

    QTemporaryDir out;
    // The default name encodes the time as yyyyMMddhhmmss after "BFav-". out.filePath places it in
    // the temporary folder without an extension.
    const QString backup = out.filePath(DefaultBackupName(QDateTime(QDate(2015, 6, 30), QTime(14, 5, 9))));
    EXPECT_TRUE(backup.endsWith(QStringLiteral("BFav-20150630140509")));
    std::vector<int> percents;
    // Progress percentages are collected so the last one can be checked against 100.
    CopyResult r = BackupFavorites(md(), backup, [&](int p) { percents.push_back(p); });
    ASSERT_EQ(r.outcome, CopyOutcome::Done) << qPrintable(r.error.text);
    EXPECT_EQ(r.copied, 1000);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(dump(backup + QStringLiteral(".dbf")), before);
    // Every file the backup wrote, the table and any companions, shares the backup's base name.
    for (const QString& f : QDir(out.path()).entryList(QDir::Files))
        EXPECT_TRUE(f.startsWith(QStringLiteral("BFav-20150630140509."))) << qPrintable(f);

    // The favourites change, then the backup brings them back exactly, index included.
    lib.env.writeFavorites(out.path(), {root()}, QStringLiteral("small"));
    // First restoring a one-row table proves the later restore really replaces FAVORITE rather
    // than leaving it as it was.
    ASSERT_EQ(RestoreFavorites(md(), out.filePath(QStringLiteral("small.dbf")), {}).outcome,
              CopyOutcome::Done);
    EXPECT_EQ(dump(lib.favorite()).size(), 1);
    r = RestoreFavorites(md(), backup + QStringLiteral(".dbf"), {});
    ASSERT_EQ(r.outcome, CopyOutcome::Done) << qPrintable(r.error.text);
    EXPECT_EQ(dump(lib.favorite()), before);
    // After a restore, FAVORITE is open again in md() and its NKEY_TG tag is present.
    ASSERT_NE(md().favoriteTable, nullptr);
    EXPECT_NE(md().favoriteTable->tag(u"NKEY_TG"), nullptr);
    // Each of the 1000 generated rows has a reachable parent, so every row becomes a tree node.
    EXPECT_EQ(BuildFavoriteTree(ReadFavoriteRows(md())).nodes.size(), 1000u);
    // No leftovers beside FAVORITE.
    for (const QString& f : QDir(lib.env.settings).entryList(QDir::Files))
        EXPECT_FALSE(f.startsWith(QLatin1Char('~')) || f.contains(QStringLiteral(".old"))) << qPrintable(f);
}

TEST(FavoriteBackup, RestoresThatFailKeepTheOldFavoritesWhole)
{
    const std::vector<TinyFavorite> original = manyFavorites(40);
    // The candidate key makes FAVORITE itself reject duplicate keys, which the twins case relies
    // on.
    Library lib(original, /*candidate key*/ true);
    const QStringList before = dump(lib.favorite());
    QTemporaryDir out;

    // A backup with two rows of one key: FAVORITE's candidate tag refuses it at the end of the copy.
    std::vector<TinyFavorite> twins = manyFavorites(30);
    // The copy keeps the last document's key but takes the new number 31, so only the key
    // collides.
    twins.push_back(twins.back());
    twins.back().nourut = 31;
    lib.env.writeFavorites(out.path(), twins, QStringLiteral("twins"));
    CopyResult r = RestoreFavorites(md(), out.filePath(QStringLiteral("twins.dbf")), {});
    EXPECT_NE(r.outcome, CopyOutcome::Done);
    // A failed restore leaves FAVORITE's rows unchanged and the table still open.
    EXPECT_EQ(dump(lib.favorite()), before);
    ASSERT_NE(md().favoriteTable, nullptr);

    // A table without all nine fields, an empty one, a file that is no table, FAVORITE itself.
    {
        xbase::Engine engine;
        xbase::FieldInfo f;
        // A one-field numeric table: it opens fine but lacks the other eight fields.
        f.name = "NOURUT";
        f.type = 'N';
        f.width = 5;
        engine.close(engine.create(out.filePath(QStringLiteral("narrow.dbf")), {f}));
    }
    lib.env.writeFavorites(out.path(), {}, QStringLiteral("empty"));
    // Rows, but no root row to hang them on.
    std::vector<TinyFavorite> rootless = manyFavorites(5);
    rootless.erase(
        std::remove_if(rootless.begin(), rootless.end(), [](const TinyFavorite& f) { return f.nourut == 1; }),
        rootless.end());
    // Confirms that exactly one of the five rows was the root, so the file holds only rows without
    // it.
    ASSERT_EQ(rootless.size(), manyFavorites(5).size() - 1);
    lib.env.writeFavorites(out.path(), rootless, QStringLiteral("rootless"));
    QFile junk(out.filePath(QStringLiteral("junk.dbf")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a table");
    junk.close();
    const struct
    {
        QString file;
        CopyOutcome outcome;
    } cases[] = {{out.filePath(QStringLiteral("narrow.dbf")), CopyOutcome::FormatMismatch},
                 {out.filePath(QStringLiteral("empty.dbf")), CopyOutcome::SourceEmpty},
                 {out.filePath(QStringLiteral("rootless.dbf")), CopyOutcome::NoRoot},
                 {out.filePath(QStringLiteral("junk.dbf")), CopyOutcome::OpenFailed},
                 {lib.favorite(), CopyOutcome::Refused},
                 {lib.env.settings + QStringLiteral("favorite"), CopyOutcome::Refused}};
    // Every failing case is checked for its own outcome and for leaving FAVORITE's contents
    // intact.
    for (const auto& c : cases) {
        EXPECT_EQ(RestoreFavorites(md(), c.file, {}).outcome, c.outcome) << qPrintable(c.file);
        EXPECT_EQ(dump(lib.favorite()), before) << qPrintable(c.file);
    }
}

TEST(FavoriteBackup, NeverOverwritesLiveTablesAndSaysWhenItFails)
{
    Library lib(manyFavorites(10));
    const QStringList setting = dump(lib.env.settings + QStringLiteral("SETTING.dbf"));
    // Targets that resolve to live tables are refused, including SETTING, the extensionless
    // lower-case favorite, and DFRULE in the database folder.
    for (const QString& target :
         {lib.env.settings + QStringLiteral("SETTING.dbf"), lib.env.settings + QStringLiteral("favorite"),
          lib.env.database + QStringLiteral("DFRULE.DBF")}) {
        EXPECT_EQ(BackupFavorites(md(), target, {}).outcome, CopyOutcome::Refused) << qPrintable(target);
    }
    // IsLiveTable also matches a name given without its extension.
    EXPECT_TRUE(IsLiveTable(md(), lib.env.settings + QStringLiteral("DBSOURCE")));
    // A folder that does not exist fails at creation rather than being refused.
    EXPECT_EQ(BackupFavorites(md(), QStringLiteral("/nonexistent/folder/b.dbf"), {}).outcome,
              CopyOutcome::CreateFailed);

    // An existing backup file of the same name is replaced whole.
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("b.dbf"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old bytes");
    old.close();
    // The target already holds bytes that are no table. The backup still succeeds, and the file
    // then holds the 10 rows.
    ASSERT_EQ(BackupFavorites(md(), target, {}).outcome, CopyOutcome::Done);
    EXPECT_EQ(dump(target).size(), 10);
}
