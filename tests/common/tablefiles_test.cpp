// Tables replaced whole: which tables must never be overwritten, putting a complete new table in
// place of an old one (or keeping the old one whole), and copying rows and tags into a new table.
#include "common/tablecalls.h"
#include "common/tablefiles.h"
#include "testsupport.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <vector>

using namespace common;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class TableFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = code4initVB();
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override { code4initUndo(engine); }

    // A table NUMBER N(5), NAME C(20) holding 1..rows, with a tag on NUMBER.
    TableHandle numbers(const QString& base, int rows)
    {
        TableHandle t = d4create(engine, base, {{"NUMBER", 'N', 5}, {"NAME", 'C', 20}});
        EXPECT_NE(t, nullptr);
        for (int i = 1; t && i <= rows; ++i) {
            d4appendStart(t, 0);
            AssignFieldInteger(d4field(t, QStringLiteral("NUMBER")), i);
            AssignFieldText(d4field(t, QStringLiteral("NAME")), QStringLiteral("row %1").arg(i));
            d4append(t);
        }
        xbase::TagInfo tag;
        tag.name = QStringLiteral("NUMBER_TG");
        tag.key = "NUMBER";
        tag.descending = true;
        if (t) {
            EXPECT_NE(t->createTag(tag), nullptr);
        }
        return t;
    }

    QTemporaryDir dir;
    EngineHandle engine = nullptr;
};

TEST_F(TableFilesTest, LiveTablesAreTheSettingsTablesByNameAndEveryOpenTable)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("settings/sub")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("other")));
    const QString settings = dir.filePath(QStringLiteral("settings/"));
    testsupport::WriteFile(settings + QStringLiteral("SETTING.dbf"), "x");
    ASSERT_TRUE(QFile::link(settings + QStringLiteral("SETTING.dbf"),
                            dir.filePath(QStringLiteral("other/link.dbf"))));
    TableHandle open = numbers(dir.filePath(QStringLiteral("other/OPEN")), 1);

    ModDefinition state;
    state.settingsFolder = settings;
    state.codeEngine = engine;
    const struct
    {
        QString file;
        bool live;
    } cases[] = {
        {settings + QStringLiteral("DBSOURCE"), true}, // not there yet: still the settings' name
        {settings + QStringLiteral("dbsource.DBF"), true},
        {settings + QStringLiteral("sub/../Favorite"), true},
        {settings + QStringLiteral("savelist.dbf"), true},
        {settings + QStringLiteral("setting"), true},
        {dir.filePath(QStringLiteral("other/link.dbf")), true}, // another name of SETTING
        {dir.filePath(QStringLiteral("other/open")), true},     // open in the engine
        {settings + QStringLiteral("FAVORITE.bak"), false},
        {settings + QStringLiteral("sub/FAVORITE"), false},
        {dir.filePath(QStringLiteral("other/SETTING.dbf")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLiveTable(state, c.file), c.live) << qPrintable(c.file);
    d4close(open);
    EXPECT_FALSE(IsLiveTable(state, dir.filePath(QStringLiteral("other/open"))));
    EXPECT_TRUE(NamesTable(dir.filePath(QStringLiteral("other/open")),
                           dir.filePath(QStringLiteral("other/OPEN.dbf"))));
}

TEST(PutTableInPlace, ReplacesEveryFileOfTheOldTableOrNone)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("LIST"));
    const QString fresh = dir.filePath(QStringLiteral(".LIST.1-0000abcd"));
    auto makeOld = [&] {
        testsupport::WriteFile(old + QStringLiteral(".dbf"), "old table");
        testsupport::WriteFile(old + QStringLiteral(".FPT"), "old memo");
        testsupport::WriteFile(old + QStringLiteral(".cdx"), "old index");
    };
    auto files = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    makeOld();

    // A new table without memo or index: the old memo and index go with the old table.
    testsupport::WriteFile(fresh + QStringLiteral(".dbf"), "new table");
    ASSERT_FALSE(PutTableInPlace(FilesOf(fresh + QStringLiteral(".dbf")), old + QStringLiteral(".dbf")));
    EXPECT_EQ(files(), QStringList{QStringLiteral("LIST.dbf")});
    EXPECT_EQ(readFile(old + QStringLiteral(".dbf")), "new table");

    // A new memo takes the old memo's name, letter case and all.
    makeOld();
    testsupport::WriteFile(fresh + QStringLiteral(".dbf"), "new table");
    testsupport::WriteFile(fresh + QStringLiteral(".fpt"), "new memo");
    ASSERT_FALSE(PutTableInPlace(FilesOf(fresh + QStringLiteral(".dbf")), old + QStringLiteral(".dbf")));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("LIST.FPT"), QStringLiteral("LIST.dbf")}));
    EXPECT_EQ(readFile(old + QStringLiteral(".FPT")), "new memo");

    // A replacement that cannot happen (the new memo is not there) keeps the old table whole
    // and drops the new one.
    makeOld();
    testsupport::WriteFile(fresh + QStringLiteral(".dbf"), "new table");
    const TableFiles broken{fresh + QStringLiteral(".dbf"), fresh + QStringLiteral(".fpt"), QString()};
    const ErrorInfo e = PutTableInPlace(broken, old + QStringLiteral(".dbf"));
    EXPECT_EQ(e.number, err::PermissionDenied);
    EXPECT_EQ(e.text, QStringLiteral("%1 tidak dapat diganti.").arg(old + QStringLiteral(".dbf")));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("LIST.FPT"), QStringLiteral("LIST.cdx"), QStringLiteral("LIST.dbf")}));
    EXPECT_EQ(readFile(old + QStringLiteral(".dbf")), "old table");
    EXPECT_EQ(readFile(old + QStringLiteral(".FPT")), "old memo");
    EXPECT_EQ(readFile(old + QStringLiteral(".cdx")), "old index");

    // Where no table was, the new one simply takes the name.
    testsupport::WriteFile(dir.filePath(QStringLiteral(".fresh.1-0000abcd.dbf")), "new table");
    ASSERT_FALSE(PutTableInPlace(FilesOf(dir.filePath(QStringLiteral(".fresh.1-0000abcd.dbf"))),
                                 dir.filePath(QStringLiteral("fresh.dbf"))));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("fresh.dbf"))), "new table");
}

TEST_F(TableFilesTest, ANewTableTidiesWhatAStoppedOneLeftInItsFolder)
{
    TableHandle source = numbers(dir.filePath(QStringLiteral("SOURCE")), 2);
    ASSERT_NE(source, nullptr);
    // A backup stopped half-way by a process that is gone, one of a process still running (this
    // one), and one whose table's replacement is pending (its journal finishes it on the next open).
    const QStringList stale = {QStringLiteral(".BFav-20150630140509.999999999-0000abcd.dbf"),
                               QStringLiteral(".BFav-20150630140509.999999999-0000abcd.fpt")};
    const QString busy = QStringLiteral(".BFav-1.%1-0000abcd.dbf").arg(QCoreApplication::applicationPid());
    const QStringList kept = {busy, QStringLiteral(".LIST.999999999-0000abcd.dbf"), QStringLiteral(".LIST.swap")};
    for (const QString& name : stale + kept)
        testsupport::WriteFile(dir.filePath(name), "x");
    TableHandle copy = CreateTableLike(engine, source, dir.filePath(QStringLiteral("BFav-20150701090000.dbf")));
    ASSERT_NE(copy, nullptr);
    for (const QString& name : stale)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << qPrintable(name);
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << qPrintable(name);
    d4close(copy);
    d4close(source);
}

TEST_F(TableFilesTest, RowsAndTagsGoIntoANewTableOfTheSameLayout)
{
    TableHandle source = numbers(dir.filePath(QStringLiteral("SOURCE")), 3);
    ASSERT_NE(source, nullptr);
    const std::array<const char*, 3> names = {"NUMBER", "NAME", "MISSING"};
    const auto fields = OptionalFields(engine, source, names);
    EXPECT_TRUE(fields[0] && fields[1] && !fields[2]);
    EXPECT_FALSE(AllFound(fields));
    EXPECT_FALSE(CodeBaseErrorPending(engine)); // a missing field is no engine error

    const struct
    {
        int failRow; // fill refuses this row (0: none)
        int stopAt;  // progress stops after this percent (0: never)
        CopyEnd end;
        int rows;
        std::vector<int> percents;
    } cases[] = {{0, 0, CopyEnd::Complete, 3, {33, 67, 100}},
                 {2, 0, CopyEnd::RowFailed, 1, {33}},
                 {0, 67, CopyEnd::Stopped, 2, {33, 67}}};
    for (const auto& c : cases) {
        TableHandle copy = CreateTableLike(engine, source, dir.filePath(QStringLiteral("COPY.dbf")));
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(QFileInfo(copy->path()).fileName().startsWith(QStringLiteral(".COPY.")));
        FieldHandle to = d4field(copy, QStringLiteral("NUMBER"));
        std::vector<int> percents;
        int lastResult = 0;
        const RowsCopied r = AppendRows(
            source, copy, lastResult,
            [&](int row) { return row != c.failRow && f4assignLong(to, f4long(fields[0]) * 10) == 0; },
            [&](int percent) {
                percents.push_back(percent);
                return percent != c.stopAt;
            });
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(d4recCountDo(copy), c.rows);
        EXPECT_EQ(percents, c.percents);
        if (c.end == CopyEnd::Complete) {
            EXPECT_NE(lastResult, 0);
            ASSERT_TRUE(CopyTags(source, copy));
            ASSERT_EQ(copy->tagCount(), 1);
            EXPECT_EQ(copy->tag(0)->name(), QStringLiteral("NUMBER_TG"));
            EXPECT_TRUE(copy->tag(0)->descending());
            ASSERT_EQ(GoToRecord(copy, 1), 0);
            EXPECT_EQ(f4long(to), 10);
        }
        const TableFiles files = FilesOf(copy->path());
        d4close(copy);
        RemoveFiles(files);
        CodeBaseErrorPending(engine);
    }

    // A table that cannot be made leaves nothing behind.
    EXPECT_EQ(CreateTableLike(engine, source, dir.filePath(QStringLiteral("no/such/folder/X.dbf"))), nullptr);
    EXPECT_TRUE(CodeBaseErrorPending(engine));
    d4close(source);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("SOURCE.cdx"), QStringLiteral("SOURCE.dbf")}));
}

} // namespace
