// Nothing lost when the program stops dead: a child process packs, compresses or restores a
// table and is killed at each step of putting the new files in place; the next open then finds
// the old table or the new one, whole, with its tags, and no leftover file beside it. And a disk
// that fills up during appends leaves the table ending after its last whole record.
#include "testprograms.h"
#include "xbase/engine.h"
#include "xbase/inspect.h"
#include "xbase/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::ChildRun;

QString child()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vestara-crashchild"));
}

testsupport::ChildRun runChild(const QStringList& args, const QByteArray& crashAt = {})
{
    return testsupport::RunChild(child(), args, crashAt);
}

// FAVORITE-like: a 180-wide key with a tag on its upper-case form, a name, a memo.
void makeTable(const QString& path, int rows, const QByteArray& salt)
{
    xbase::Engine engine;
    xbase::Table* t = engine.create(path, {{"NODEKEY", 'C', 180}, {"NODENAME", 'C', 60}, {"NOTE", 'M'}});
    ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
    ASSERT_NE(t->createTag({QStringLiteral("NKEY_TG"), "UPPER(NODEKEY)", {}, false, false, false}), nullptr);
    ASSERT_NE(t->createTag({QStringLiteral("NAME_TG"), "NODENAME", {}, true, false, false}), nullptr);
    for (int i = 0; i < rows; ++i) {
        ASSERT_EQ(t->appendStart(), 0);
        t->field(0)->assign(QByteArrayView(salt + QByteArray::number(i) + "Child" + QByteArray(120, 'k')));
        t->field(1)->assign(QByteArrayView(salt + " node " + QByteArray::number(i * 7 % rows)));
        t->field(2)->assignMemo(salt + ' ' + QByteArray(40 + i % 300, char('a' + i % 26)));
        ASSERT_EQ(t->append(), 0);
        if (i % 4 == 0) { // replaced memos leave blocks for a compression to reclaim
            t->field(2)->assignMemo(salt + ' ' + QByteArray(90 + i % 200, char('A' + i % 26)));
            ASSERT_EQ(t->flush(), 0);
        }
    }
}

// The table as the engine reads it: every record with its memo, then each tag's order.
// Empty when it cannot be opened or its tags disagree with its records.
QByteArray contents(const QString& path, QString* problem)
{
    xbase::Engine engine;
    xbase::Table* t = engine.open(path);
    if (!t) {
        *problem = QStringLiteral("does not open: ") + engine.errorText();
        return {};
    }
    if (t->tagCount() != 2) {
        *problem = QStringLiteral("%1 tags").arg(t->tagCount());
        return {};
    }
    const QStringList check = xbase::inspect::check(*t);
    if (!check.isEmpty()) {
        *problem = check.join(QLatin1Char('\n'));
        return {};
    }
    // Records with their memos, and where each memo lies (a compression moves them).
    QByteArray out = xbase::inspect::dumpJson(*t);
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r)
        if (t->go(r) == 0)
            out += t->field(2)->raw().trimmed() + ' ';
    out += '\n';
    for (int i = 0; i < t->tagCount(); ++i) {
        std::vector<std::uint32_t> recs;
        t->tag(i)->records(recs);
        for (std::uint32_t r : recs)
            out += QByteArray::number(r) + ' ';
        out += '\n';
    }
    return out;
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

struct Operation
{
    const char* name; // also the label of its steps in the child's crash points
    std::function<QStringList(const QString& dir)> prepare; // makes the tables; gives the child's arguments
};

const Operation kOperations[] = {
    {"pack",
     [](const QString& dir) {
         const QString path = dir + QStringLiteral("/FAVORITE");
         makeTable(path, 300, "fav");
         xbase::Engine engine;
         xbase::Table* t = engine.open(path);
         for (std::uint32_t r = 1; t && r <= t->recordCount(); r += 3)
             if (t->go(r) != 0 || t->deleteRecord() != 0)
                 ADD_FAILURE() << "delete " << r;
         return QStringList{QStringLiteral("pack"), path};
     }},
    {"compress",
     [](const QString& dir) {
         makeTable(dir + QStringLiteral("/SAVELIST"), 300, "sav");
         return QStringList{QStringLiteral("compress"), dir + QStringLiteral("/SAVELIST")};
     }},
    {"put",
     [](const QString& dir) {
         makeTable(dir + QStringLiteral("/FAVORITE"), 200, "live");
         QDir(dir).mkdir(QStringLiteral("backup"));
         makeTable(dir + QStringLiteral("/backup/BFav-20150630140509"), 260, "backup");
         return QStringList{QStringLiteral("restore"), dir + QStringLiteral("/FAVORITE"),
                            dir + QStringLiteral("/backup/BFav-20150630140509")};
     }},
};

} // namespace

TEST(CrashSafety, AKillAtEveryStepLeavesTheOldTableOrTheNewOneWhole)
{
    ASSERT_TRUE(QFileInfo::exists(child()));
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        // What the table holds before and after the operation when nothing goes wrong.
        QTemporaryDir clean;
        const QStringList args = op.prepare(clean.path());
        const QString table = args[1];
        QString problem;
        const QByteArray before = contents(table, &problem);
        ASSERT_FALSE(before.isEmpty()) << qPrintable(problem);
        const QStringList files = filesIn(clean.path());
        const ChildRun done = runChild(args);
        ASSERT_FALSE(done.killed);
        ASSERT_EQ(done.exitCode, 0) << done.err.constData();
        const QByteArray after = contents(table, &problem);
        ASSERT_FALSE(after.isEmpty()) << qPrintable(problem);
        ASSERT_NE(after, before);
        EXPECT_EQ(filesIn(clean.path()), files);

        const QByteArray label = op.name;
        QList<QByteArray> points = {"restore:copied", label + ":staged", label + ":journal"};
        for (int i = 1; i <= 4; ++i)
            points << label + ":renamed-" + QByteArray::number(i);
        int kills = 0;
        for (const QByteArray& point : points) {
            SCOPED_TRACE(point.constData());
            QTemporaryDir dir;
            const QStringList a = op.prepare(dir.path());
            const ChildRun r = runChild(a, point);
            if (!r.killed) { // the operation has no such step
                EXPECT_EQ(r.exitCode, 0) << r.err.constData();
                continue;
            }
            ++kills;
            const QByteArray now = contents(a[1], &problem);
            ASSERT_FALSE(now.isEmpty()) << qPrintable(problem);
            EXPECT_TRUE(now == before || now == after);
            // Once the files are all written, the next open finishes the job.
            if (point.startsWith(label + ":journal") || point.startsWith(label + ":renamed")) {
                EXPECT_EQ(now, after);
            }
            EXPECT_EQ(filesIn(dir.path()), files) << "left beside the table";
        }
        EXPECT_GE(kills, 4); // staged, journal and at least two renames
    }
}

TEST(CrashSafety, AFullDiskLeavesNoTornRecord)
{
    ASSERT_TRUE(QFileInfo::exists(child()));
    // Which file the disk fills up on first: the table, its memo file or its index.
    const struct
    {
        int memoBytes;
        qint64 headroom;
    } cases[] = {{0, 20000}, {0, 700}, {5000, 30000}, {130, 9000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memoBytes);
        SCOPED_TRACE(c.headroom);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("FULL"));
        {
            xbase::Engine engine;
            xbase::Table* t = engine.create(path, {{"NODEKEY", 'C', 180}, {"N", 'N', 8}, {"NOTE", 'M'}});
            ASSERT_NE(t, nullptr);
            ASSERT_NE(t->createTag({QStringLiteral("NKEY_TG"), "UPPER(NODEKEY)", {}, false, false, false}), nullptr);
            ASSERT_NE(t->createTag({QStringLiteral("N_TG"), "N", {}, true, false, false}), nullptr);
        }
        qint64 largest = 0;
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            largest = std::max(largest, QFileInfo(path + QLatin1String(ext)).size());
        const ChildRun r = runChild({QStringLiteral("fill"), path, QString::number(largest + c.headroom),
                                QString::number(c.memoBytes)});
        ASSERT_FALSE(r.killed);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        const QList<QByteArray> lines = r.out.split('\n');
        ASSERT_GE(lines.size(), 2);
        const int appended = lines[0].toInt();
        EXPECT_TRUE(lines[1].contains("the disk is full")) << lines[1].constData();

        xbase::Engine engine;
        xbase::Table* t = engine.open(path);
        ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
        EXPECT_EQ(int(t->recordCount()), appended);
        EXPECT_EQ(int(t->header().headerRecordCount), appended);
        // The file ends after the last whole record and its end mark.
        QFile dbf(path + QStringLiteral(".dbf"));
        ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
        const QByteArray bytes = dbf.readAll();
        EXPECT_EQ(bytes.size(), qint64(t->header().headerLength) + qint64(appended) * t->header().recordLength + 1);
        EXPECT_EQ(bytes.back(), '\x1A');
        const QStringList problems = xbase::inspect::check(*t);
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
        if (appended > 0) {
            ASSERT_EQ(t->go(std::uint32_t(appended)), 0);
            EXPECT_EQ(t->field(1)->toLong(), appended - 1);
            EXPECT_EQ(t->field(2)->memo(), QByteArray(c.memoBytes, char('a' + (appended - 1) % 26)));
        }
        // With room again, appending goes on where it stopped.
        ASSERT_EQ(t->appendStart(), 0);
        t->field(0)->assign(QByteArrayView("after"));
        t->field(1)->assignLong(-1);
        t->field(2)->assignMemo(QByteArray("after"));
        ASSERT_EQ(t->append(), 0) << qPrintable(engine.errorText());
        EXPECT_TRUE(xbase::inspect::check(*t).isEmpty());
    }
}
