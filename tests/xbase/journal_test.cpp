// Replacing a table's files, or the files of several tables, as one unit: all or nothing, and the
// settle of a replacement a crash or a failure left unfinished, judged by what its files are.
#include "testsupport.h"
#include "xbase/engine.h"
#include "xbase/filestore.h"
#include "xbase/inspect.h"
#include "xbase/journal.h"
#include "xbase/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace xbase;

namespace {

TEST(Journal, ReplacingFilesIsAllOrNothing)
{
    QTemporaryDir dir;
    const auto in = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const auto files = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    testsupport::WriteFile(in("t.dbf"), "old dbf");
    testsupport::WriteFile(in("t.fpt"), "old fpt");
    testsupport::WriteFile(in("t.cdx"), "old cdx");
    testsupport::WriteFile(in(".t.1-00000001.dbf"), "new dbf");
    // A new file that is missing: nothing changes and the other new file goes.
    QString error;
    EXPECT_FALSE(replaceFiles(in("t.dbf"), {{in(".t.1-00000001.dbf"), in("t.dbf")}, {in("gone"), in("t.fpt")}},
                              &error));
    EXPECT_EQ(testsupport::ReadFile(in("t.dbf")), QByteArray("old dbf"));
    EXPECT_EQ(files(), QStringList({"t.cdx", "t.dbf", "t.fpt"}));
    // Two new files and an index that no longer belongs: all in place, no journal left.
    testsupport::WriteFile(in(".t.1-00000001.dbf"), "new dbf");
    testsupport::WriteFile(in(".t.1-00000001.fpt"), "new fpt");
    EXPECT_TRUE(replaceFiles(in("t.dbf"),
                             {{in(".t.1-00000001.dbf"), in("t.dbf")},
                              {in(".t.1-00000001.fpt"), in("t.fpt")},
                              {QString(), in("t.cdx")}},
                             &error))
        << qPrintable(error);
    EXPECT_EQ(testsupport::ReadFile(in("t.dbf")), QByteArray("new dbf"));
    EXPECT_EQ(testsupport::ReadFile(in("t.fpt")), QByteArray("new fpt"));
    EXPECT_EQ(files(), QStringList({"t.dbf", "t.fpt"}));
}

TEST(Journal, AnOpenFinishesAnInterruptedReplacementAndTidiesUp)
{
    QTemporaryDir dir;
    const auto in = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    Engine engine;
    Table* t = engine.create(in("SAVELIST"), {{"NAME", 'C', 20}, {"BODY", 'M'}});
    ASSERT_NE(t, nullptr);
    for (const char* name : {"old", "older"}) {
        ASSERT_EQ(t->appendStart(), 0);
        t->field(0)->assign(QByteArrayView(name));
        t->field(1)->assignMemo(QByteArray(name));
        ASSERT_EQ(t->append(), 0);
    }
    ASSERT_NE(t->createTag({QStringLiteral("NAME_TG"), "NAME", {}, false, false, false}), nullptr);
    engine.close(t);
    // The state a crash leaves between the renames: the new table is the old one with its
    // first record deleted and packed; its .dbf is in place, its .fpt and .cdx not yet.
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        QFile::copy(in("SAVELIST") + QLatin1String(ext), in(".SAVELIST.1-0000000a") + QLatin1String(ext));
    t = engine.open(in(".SAVELIST.1-0000000a"));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->go(1), 0);
    ASSERT_EQ(t->deleteRecord(), 0);
    engine.close(t);
    {
        Engine other;
        Table* copy = other.open(in(".SAVELIST.1-0000000a"));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->pack(), 0);
    }
    testsupport::WriteFile(in(".SAVELIST.swap"), "vestara-swap 1\n"
                                    "R\t.SAVELIST.1-0000000a.dbf\tSAVELIST.dbf\n"
                                    "R\t.SAVELIST.1-0000000a.fpt\tSAVELIST.fpt\n"
                                    "R\t.SAVELIST.1-0000000a.cdx\tSAVELIST.cdx\n"
                                    "end\n");
    ASSERT_TRUE(QFile::remove(in("SAVELIST.dbf")));
    ASSERT_TRUE(QFile::rename(in(".SAVELIST.1-0000000a.dbf"), in("SAVELIST.dbf")));
    // Leftovers: a staging file of a process that is gone, and one of this process (in use).
    testsupport::WriteFile(in(".savelist.999999999-0000000b.cdx"), "stale");
    testsupport::WriteFile(in(".SAVELIST.") + QString::number(QCoreApplication::applicationPid()) + "-0000000c.dbf", "busy");

    t = engine.open(in("savelist"));
    ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
    ASSERT_EQ(t->recordCount(), 1u);
    ASSERT_EQ(t->go(1), 0);
    EXPECT_EQ(t->field(1)->memoText(), QStringLiteral("older"));
    t->selectTag(t->tag(QStringLiteral("NAME_TG")));
    EXPECT_EQ(t->seek(QByteArrayView("older")), 0);
    EXPECT_EQ(t->tag(QStringLiteral("NAME_TG"))->keyCount(), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".SAVELIST." + QString::number(QCoreApplication::applicationPid()) + "-0000000c.dbf",
                           "SAVELIST.cdx", "SAVELIST.dbf", "SAVELIST.fpt"}));
}

TEST(Journal, ATableIsNotOpenedWhileAReplacementOfItsFilesIsPendingHoweverLongItsJournal)
{
    // A set replacement of a table and thousands of long-named files below it: the last rename
    // fails and the table's old file cannot go back yet, so the journal stays, and it runs to
    // megabytes. Until the old file is back the table is not read.
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("T"));
    {
        Engine engine;
        Table* t = engine.create(table, {{"NAME", 'C', 10}});
        ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
        ASSERT_EQ(t->appendStart(), 0);
        t->field(0)->assign(QByteArrayView("old"));
        ASSERT_EQ(t->append(), 0);
    }
    const QString fresh = temporarySibling(dir.filePath(QStringLiteral("T.dbf")));
    QByteArray bytes = testsupport::ReadFile(dir.filePath(QStringLiteral("T.dbf")));
    ASSERT_EQ(bytes.count("old "), 1);
    testsupport::WriteFile(fresh, bytes.replace("old ", "new "));
    std::vector<FileSwap> swaps{{fresh, dir.filePath(QStringLiteral("T.dbf"))}};
    // Files the replacement removes (none is there); each name is as long as names go.
    const QString longName = QString(120, QChar(0xe9));
    const QString folder = dir.filePath(longName);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int i = 0; i < 3000; ++i)
        swaps.push_back({QString(), QDir(folder).filePath(longName + QString::number(i))});
    testsupport::WriteFile(dir.filePath(QStringLiteral("last.txt")), "old");
    const QString lastFresh = temporarySibling(dir.filePath(QStringLiteral("last.txt")));
    testsupport::WriteFile(lastFresh, "new");
    swaps.push_back({lastFresh, dir.filePath(QStringLiteral("last.txt"))});

    qputenv("VESTARA_TEST_FAIL_AT", "rename:last.txt,restore:T.dbf");
    QString error;
    EXPECT_EQ(replaceFileSet(dir.path(), swaps, &error), ReplaceOutcome::OldOnNextOpen) << qPrintable(error);
    const QFileInfo journal(dir.filePath(QStringLiteral(".vestara-set.swap")));
    EXPECT_GT(journal.size(), 4 << 20);
    {
        Engine engine;
        EXPECT_EQ(engine.open(table), nullptr);
        EXPECT_TRUE(engine.errorText().contains(QLatin1String("interrupted replacement")))
            << qPrintable(engine.errorText());
    }
    EXPECT_TRUE(journal.exists());

    // The fault lifted, the open puts the old file back first and reads it.
    qunsetenv("VESTARA_TEST_FAIL_AT");
    Engine engine;
    Table* t = engine.open(table);
    ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
    ASSERT_EQ(t->go(1), 0);
    EXPECT_EQ(t->field(0)->text().trimmed(), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(journal.filePath()));
}

TEST(Journal, StagingLeftoversOfGoneProcessesAreRemovedAndNothingElse)
{
    QTemporaryDir dir;
    const QString busy = QString::number(QCoreApplication::applicationPid());
    const QStringList gone = {QStringLiteral(".T.999999999-0000000a.dbf"),
                              QStringLiteral(".Lama.999999999-0000000b.pdf"),
                              QStringLiteral("..T.999999999-0000000c.swap")};
    const QStringList kept = {QStringLiteral(".T.") + busy + QStringLiteral("-0000000d.dbf"),
                              QStringLiteral(".hidden"), QStringLiteral("T.dbf"),
                              QStringLiteral("T.999999999-0000000e.dbf")};
    for (const QString& name : gone + kept)
        testsupport::WriteFile(dir.filePath(name), "x");
    // A staging folder (an unpacked archive) and a link named like a staging file.
    testsupport::WriteFile(dir.filePath(QStringLiteral(".Formulir.999999999-0000000f/a/b.pdf")), "x");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("T.dbf")),
                            dir.filePath(QStringLiteral(".T.999999999-00000010.cdx"))));

    removeStagingLeftovers(dir.path());
    QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("T.dbf"))));
}

// Three files replaced as one set and stopped after the first rename: "a.txt" holds its new file,
// "b.txt" and "c.txt" their old ones; each new file waits beside its target as ".<x>.new", and
// each old file has its kept copy ".<x>.old" (a second name for it), as the journal records.
struct StoppedSet
{
    QTemporaryDir dir;
    QString in(const QString& name) const { return dir.filePath(name); }
    QString journal() const { return in(QStringLiteral(".vestara-set.swap")); }
    QString contents() const
    {
        QStringList out;
        for (const char* x : {"a", "b", "c"})
            out << QString::fromLatin1(testsupport::ReadFile(in(QLatin1String(x) + QStringLiteral(".txt"))));
        return out.join(QLatin1Char(' '));
    }

    // `back`: the journal says that putting the old files back has begun.
    explicit StoppedSet(bool back = false)
    {
        QByteArray text = back ? "vestara-swap-set 3 back\n" : "vestara-swap-set 3\n";
        for (const char* x : {"a", "b", "c"}) {
            const QByteArray target = QFile::encodeName(in(QLatin1String(x) + QStringLiteral(".txt")));
            const QByteArray kept = QFile::encodeName(in(QStringLiteral(".") + QLatin1String(x) + QStringLiteral(".old")));
            const QString fresh = in(QStringLiteral(".") + QLatin1String(x) + QStringLiteral(".new"));
            testsupport::WriteFile(QFile::decodeName(target), "old-" + QByteArray(x));
            EXPECT_EQ(::link(target.constData(), kept.constData()), 0);
            testsupport::WriteFile(fresh, "new-" + QByteArray(x));
            struct stat st;
            EXPECT_EQ(::lstat(QFile::encodeName(fresh).constData(), &st), 0);
            text += "R\t." + QByteArray(x) + ".new\t" + x + ".txt\t." + x + ".old\t" +
                    QByteArray::number(quint64(st.st_ino)) + '\n';
        }
        testsupport::WriteFile(journal(), text + "end\n");
        EXPECT_TRUE(QFile::remove(in(QStringLiteral("a.txt"))));
        EXPECT_TRUE(QFile::rename(in(QStringLiteral(".a.new")), in(QStringLiteral("a.txt"))));
    }
};

TEST(Journal, AnInterruptedReplacementIsSettledByWhatItsFilesAre)
{
    // Something removed some of the set's files after the crash. Finished or undone is said only
    // when every target is its new file, or every one its old file; else the journal stays.
    struct Case
    {
        const char* name;
        bool back;                    // the journal says that undoing had begun
        std::vector<const char*> gone;
        const char* fault;            // VESTARA_TEST_FAIL_AT while settling
        Recovery outcome;
        const char* contents;         // of a.txt, b.txt and c.txt afterwards
        const char* why;              // in the reason of a pending one
        Recovery later;               // at the next attempt, without the fault
    };
    const Case cases[] = {
        {"nothing gone", false, {}, "", Recovery::Completed, "new-a new-b new-c", "", Recovery::None},
        {"a new file gone", false, {".b.new"}, "", Recovery::RolledBack, "old-a old-b old-c", "", Recovery::None},
        {"a replaced file's kept copy gone", false, {".a.old"}, "", Recovery::Completed, "new-a new-b new-c", "",
         Recovery::None},
        {"that, and a rename fails", false, {".a.old"}, "rename:c.txt", Recovery::Pending, "new-a new-b old-c",
         "c.txt cannot be replaced: Permission denied; the old a.txt cannot be put back: its kept copy is gone",
         Recovery::Completed},
        {"a new file and its old file's kept copy gone", false, {".b.new", ".b.old"}, "", Recovery::Pending,
         "new-a old-b old-c", "it cannot be told whether b.txt holds its new or its old file", Recovery::Pending},
        {"a new file gone, and a replaced file's kept copy", false, {".b.new", ".a.old"}, "", Recovery::Pending,
         "new-a old-b old-c", "the new b.txt is missing; the old a.txt cannot be put back", Recovery::Pending},
        {"undoing begun", true, {}, "", Recovery::RolledBack, "old-a old-b old-c", "", Recovery::None},
        {"undoing begun, a replaced file's kept copy gone", true, {".a.old"}, "", Recovery::Pending,
         "new-a old-b old-c", "the old a.txt cannot be put back: its kept copy is gone", Recovery::Pending},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoppedSet set(c.back);
        for (const char* name : c.gone)
            ASSERT_TRUE(QFile::remove(set.in(QString::fromLatin1(name))));
        QString why;
        qputenv("VESTARA_TEST_FAIL_AT", c.fault);
        EXPECT_EQ(recoverFileSet(set.dir.path(), &why), c.outcome) << qPrintable(why);
        qunsetenv("VESTARA_TEST_FAIL_AT");
        EXPECT_EQ(set.contents(), QString::fromLatin1(c.contents));
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << qPrintable(why);
        EXPECT_EQ(QFileInfo::exists(set.journal()), c.outcome == Recovery::Pending);
        EXPECT_EQ(recoverFileSet(set.dir.path()), c.later);
        if (c.later == Recovery::Completed) {
            EXPECT_EQ(set.contents(), QStringLiteral("new-a new-b new-c"));
        }
    }
}

// The inode number, length and modification time of a file, as a journal of the fourth form
// records a new file: "<number>:<length>:<seconds>:<nanoseconds>".
QByteArray identityOf(const QString& path)
{
    struct stat st;
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    return QByteArray::number(quint64(st.st_ino)) + ':' + QByteArray::number(quint64(st.st_size)) + ':' +
           QByteArray::number(quint64(st.st_mtim.tv_sec)) + ':' +
           QByteArray::number(quint64(st.st_mtim.tv_nsec));
}

ino_t inodeOf(const QString& path)
{
    struct stat st;
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_ino;
}

// The journal's identity of `target`'s step replaced by `identity`.
void setIdentity(const QString& journal, const QByteArray& target, const QByteArray& identity)
{
    QList<QByteArray> lines = testsupport::ReadFile(journal).split('\n');
    for (QByteArray& line : lines) {
        QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 5 && parts[2] == target) {
            parts[4] = identity;
            line = parts.join('\t');
        }
    }
    testsupport::WriteFile(journal, lines.join('\n'));
}

TEST(Journal, AFileMadeInTheNewFilesPlaceIsNotTakenForTheNewFile)
{
    // After the crash someone removed a.txt's new file and copied its old one back from the kept
    // copy. A file system such as ext4 gives the new copy the removed file's inode number (the
    // journal's identity is set to it here), so the number alone would call it the new file; the
    // copy has the new file's length too (both are five bytes), and may be given its modification
    // time (touch -r): then its whole identity is the new file's, and its bytes alone tell it.
    struct Case
    {
        const char* name;
        int form;      // of the journal: 3 records the number alone, 4 length and time with it
        bool copied;   // the copy described above; else a.txt keeps its new file
        bool touched;  // the copy is given the new file's modification time
        bool keptGone; // a.txt's kept copy is removed as well
        Recovery outcome;
        const char* contents;
        const char* why;
    };
    const Case cases[] = {
        {"a journal of numbers alone", 3, true, false, false, Recovery::RolledBack, "old-a old-b old-c", ""},
        {"a journal of whole identities", 4, true, false, false, Recovery::RolledBack, "old-a old-b old-c", ""},
        {"that, the copy given the new file's time", 4, true, true, false, Recovery::RolledBack,
         "old-a old-b old-c", ""},
        {"that, and the kept copy gone", 4, true, false, true, Recovery::Pending, "old-a old-b old-c",
         "it cannot be told whether a.txt holds its new or its old file"},
        {"the new file left alone, its kept copy gone", 4, false, false, true, Recovery::Completed,
         "new-a new-b new-c", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoppedSet set;
        const QString a = set.in(QStringLiteral("a.txt"));
        QByteArray identity = identityOf(a);
        if (c.copied) {
            struct stat fresh;
            ASSERT_EQ(::lstat(QFile::encodeName(a).constData(), &fresh), 0);
            ASSERT_TRUE(QFile::remove(a));
            testsupport::WriteFile(a, testsupport::ReadFile(set.in(QStringLiteral(".a.old"))));
            if (c.touched) {
                const struct timespec times[2] = {fresh.st_atim, fresh.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(a).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
            }
            // The journal's length and time stay those of the removed new file.
            const QByteArray number = QByteArray::number(quint64(inodeOf(a)));
            identity = c.form == 3 ? number : number + identity.mid(identity.indexOf(':'));
            if (c.touched) {
                ASSERT_EQ(identityOf(a), identity);
            }
        } else if (c.form == 3) {
            identity = identity.left(identity.indexOf(':'));
        }
        if (c.form == 4) {
            QByteArray text = testsupport::ReadFile(set.journal());
            text.replace("vestara-swap-set 3\n", "vestara-swap-set 4\n");
            testsupport::WriteFile(set.journal(), text);
            for (const char* x : {"b", "c"})
                setIdentity(
                    set.journal(), QByteArray(x) + ".txt",
                    identityOf(set.in(QStringLiteral(".") + QLatin1String(x) + QStringLiteral(".new"))));
        }
        setIdentity(set.journal(), "a.txt", identity);
        if (c.keptGone) {
            ASSERT_TRUE(QFile::remove(set.in(QStringLiteral(".a.old"))));
        }
        QString why;
        EXPECT_EQ(recoverFileSet(set.dir.path(), &why), c.outcome) << qPrintable(why);
        EXPECT_EQ(set.contents().toStdString(), c.contents);
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << qPrintable(why);
        EXPECT_EQ(QFileInfo::exists(set.journal()), c.outcome == Recovery::Pending);
    }
}

TEST(Journal, AnInterruptedReplacementIsCalledFinishedOrUndoneOnlyOfTablesThatHoldTogether)
{
    // A table's three files all replaced by a replacement of several tables, whose journal (of the
    // third form, which records the new files' inode numbers alone) stays after a crash. Then
    // someone put an older T.dbf in the new one's place: the new .fpt and .cdx stand beside an old
    // .dbf, and the table check finds the index listing records the table does not hold.
    struct Case
    {
        const char* name;
        bool ownCopy;  // T.dbf is the user's own older copy (two records); else a copy of the kept one
        bool keptGone; // T.dbf's kept copy is removed
        Recovery outcome;
        const char* why;
    };
    const Case cases[] = {
        {"an older copy of the table's own, the kept copy there", true, false, Recovery::RolledBack, ""},
        {"a copy of the kept one, which is gone, in the number of the new", false, true, Recovery::Pending,
         "the files of T do not hold together as one table: tag ID_TG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const auto in = [&](const QString& name) { return dir.filePath(name); };
        QByteArray older; // T.dbf with two records
        {
            Engine engine;
            Table* t = engine.create(in(QStringLiteral("T")), {{"ID", 'N', 10}, {"BODY", 'M'}});
            ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
            ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), "ID", {}, false, false, false}), nullptr);
            for (int id = 1; id <= 5; ++id) {
                if (id == 3)
                    older = testsupport::ReadFile(in(QStringLiteral("T.dbf")));
                if (id == 4) {
                    // The old table has three records; its new version, made beside it, five.
                    engine.close(t);
                    for (const char* ext : {".dbf", ".fpt", ".cdx"})
                        ASSERT_TRUE(QFile::copy(in(QStringLiteral("T")) + QLatin1String(ext),
                                                in(QStringLiteral(".T.new")) + QLatin1String(ext)));
                    t = engine.open(in(QStringLiteral(".T.new")));
                    ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
                }
                ASSERT_EQ(t->appendStart(), 0);
                t->field(0)->assignLong(id);
                t->field(1)->assignMemo(QByteArray("body ").repeated(id * 20));
                ASSERT_EQ(t->append(), 0);
            }
        }
        const QMap<QString, QByteArray> before = {
            {"dbf", testsupport::ReadFile(in(QStringLiteral("T.dbf")))},
            {"fpt", testsupport::ReadFile(in(QStringLiteral("T.fpt")))},
            {"cdx", testsupport::ReadFile(in(QStringLiteral("T.cdx")))}};
        QByteArray journal = "vestara-swap-set 3\n";
        for (const char* ext : {"dbf", "fpt", "cdx"}) {
            const QString target = in(QStringLiteral("T.") + QLatin1String(ext));
            const QString fresh = in(QStringLiteral(".T.new.") + QLatin1String(ext));
            ASSERT_EQ(
                ::link(QFile::encodeName(target).constData(),
                       QFile::encodeName(in(QStringLiteral(".T.old.") + QLatin1String(ext))).constData()),
                0);
            journal += QByteArray("R\t.T.new.") + ext + "\tT." + ext + "\t.T.old." + ext + '\t' +
                       QByteArray::number(quint64(inodeOf(fresh))) + '\n';
            ASSERT_TRUE(QFile::remove(target));
            ASSERT_TRUE(QFile::rename(fresh, target));
        }
        testsupport::WriteFile(in(QStringLiteral(".vestara-set.swap")), journal + "end\n");
        // The new T.dbf goes; the copy made in its place takes its inode number.
        ASSERT_TRUE(QFile::remove(in(QStringLiteral("T.dbf"))));
        testsupport::WriteFile(in(QStringLiteral("T.dbf")), c.ownCopy ? older : before["dbf"]);
        setIdentity(in(QStringLiteral(".vestara-set.swap")), "T.dbf",
                    QByteArray::number(quint64(inodeOf(in(QStringLiteral("T.dbf"))))));
        if (c.keptGone) {
            ASSERT_TRUE(QFile::remove(in(QStringLiteral(".T.old.dbf"))));
        }

        QString why;
        EXPECT_EQ(recoverFileSet(dir.path(), &why), c.outcome) << qPrintable(why);
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << qPrintable(why);
        Engine engine;
        Table* t = engine.open(in(QStringLiteral("T")));
        if (c.outcome == Recovery::Pending) {
            // The journal stays, and the table is not read half old, half new.
            EXPECT_TRUE(QFileInfo::exists(in(QStringLiteral(".vestara-set.swap"))));
            EXPECT_EQ(t, nullptr);
            EXPECT_TRUE(engine.errorText().contains(QLatin1String("do not hold together")))
                << qPrintable(engine.errorText());
            continue;
        }
        ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
        EXPECT_EQ(inspect::check(*t), QStringList());
        EXPECT_EQ(t->recordCount(), 3u);
        engine.close(t);
        for (const char* ext : {"dbf", "fpt", "cdx"})
            EXPECT_EQ(testsupport::ReadFile(in(QStringLiteral("T.") + QLatin1String(ext))),
                      before[QLatin1String(ext)])
                << ext;
    }
}

TEST(Journal, AnOpenOfATableTheJournalDoesNotListLeavesTheReplacementToTheStartUp)
{
    // The start-up settles it once, where it tells the user how it ended.
    StoppedSet set;
    {
        Engine engine;
        Table* other = engine.create(set.in(QStringLiteral("OTHER")), {{"NAME", 'C', 10}});
        ASSERT_NE(other, nullptr) << qPrintable(engine.errorText());
        engine.close(other);
        other = engine.open(set.in(QStringLiteral("OTHER")));
        ASSERT_NE(other, nullptr) << qPrintable(engine.errorText());
    }
    EXPECT_TRUE(QFileInfo::exists(set.journal()));
    EXPECT_EQ(set.contents(), QStringLiteral("new-a old-b old-c"));
    EXPECT_EQ(recoverFileSet(set.dir.path()), Recovery::Completed);
}

TEST(Journal, AJournalThatCannotBeReadOrParsedIsKeptAndNoTableBesideItIsRead)
{
    // It was put under its name whole, so what it records may have begun: it is no journal of a
    // replacement never committed. Which tables it lists cannot be known.
    struct Case
    {
        const char* name;
        const char* fault;
        std::function<void(const QString& journal)> spoil;
        const char* why;
    };
    const Case cases[] = {
        {"one the program may not read", "read:.vestara-set.swap", {}, "cannot be read: Permission denied"},
        {"a folder in its place", "",
         [](const QString& journal) {
             ASSERT_TRUE(QFile::remove(journal));
             ASSERT_TRUE(QDir().mkdir(journal));
         },
         "cannot be read"},
        {"one cut short", "",
         [](const QString& journal) {
             const QByteArray text = testsupport::ReadFile(journal);
             testsupport::WriteFile(journal, text.left(text.indexOf("\nR\t") + 3));
         },
         "is damaged"},
        {"one of a form this program does not know", "",
         [](const QString& journal) {
             testsupport::WriteFile(journal, testsupport::ReadFile(journal).replace("set 3", "set 9"));
         },
         "is damaged"},
    };
    const QString gone = QStringLiteral(".T.999999999-0000000a.dbf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoppedSet set;
        for (const QString& table : {QStringLiteral("T"), QStringLiteral("sub/U")}) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(set.in(table)).path()));
            Engine engine;
            ASSERT_NE(engine.create(set.in(table), {{"NAME", 'C', 10}}), nullptr) << qPrintable(engine.errorText());
        }
        testsupport::WriteFile(set.in(gone), "a staging file of a process that is gone");
        if (c.spoil)
            c.spoil(set.journal());
        qputenv("VESTARA_TEST_FAIL_AT", c.fault);
        QString why;
        EXPECT_EQ(recoverFileSet(set.dir.path(), &why), Recovery::Pending);
        EXPECT_TRUE(why.contains(set.journal() + QLatin1Char(' ') + QLatin1String(c.why))) << qPrintable(why);
        for (const QString& table : {QStringLiteral("T"), QStringLiteral("sub/U")}) {
            Engine engine;
            EXPECT_EQ(engine.open(set.in(table)), nullptr) << qPrintable(table);
            EXPECT_TRUE(engine.errorText().contains(QLatin1String("interrupted replacement")))
                << qPrintable(engine.errorText());
        }
        removeStagingLeftovers(set.dir.path());
        qunsetenv("VESTARA_TEST_FAIL_AT");
        EXPECT_TRUE(QFileInfo::exists(set.journal()));
        EXPECT_TRUE(QFileInfo::exists(set.in(gone)));
        EXPECT_EQ(set.contents(), QStringLiteral("new-a old-b old-c"));
    }

    // A table's own journal likewise.
    QTemporaryDir dir;
    {
        Engine engine;
        ASSERT_NE(engine.create(dir.filePath(QStringLiteral("T")), {{"NAME", 'C', 10}}), nullptr);
    }
    testsupport::WriteFile(dir.filePath(QStringLiteral(".T.swap")), "vestara-swap 3\nR\t.T.1-0000000a.dbf");
    Engine engine;
    EXPECT_EQ(engine.open(dir.filePath(QStringLiteral("T"))), nullptr);
    EXPECT_TRUE(engine.errorText().contains(QLatin1String("is damaged"))) << qPrintable(engine.errorText());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral(".T.swap"))));
}

} // namespace
