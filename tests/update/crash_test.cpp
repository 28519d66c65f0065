// An install killed at any moment leaves the database as it was before the run or as it is after
// it, never in between: a child process installs two packages and is killed at each step of
// putting the new files in place and at random moments; what the next start finishes or drops
// must be one of the two states, with no file left over.
#include "sampledb/packages.h"
#include "testsupport.h"
#include "updatefixture.h"
#include "zip/zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <random>
#include <zip.h>

namespace {

using testsupport::ChildRun;

QString child()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vestara-updatechild"));
}

// Runs the child; `crashAt` names a crash point, `killAfterMs` >= 0 kills it after that long.
testsupport::ChildRun runChild(const QStringList& args, const QByteArray& crashAt = {}, int killAfterMs = -1)
{
    return testsupport::RunChild(child(), args, crashAt, killAfterMs);
}

// Two packages on `server`: regulations, articles and decree rates, then regulations, document
// types, templates and court decisions.
void writePackages(const QString& server)
{
    sampledata::PackageWriter& writer = updatetest::Packages(80);
    sampledata::PackageSpec a;
    a.date = QDate(2015, 7, 1);
    a.families = {QStringLiteral("PERATURANDATA"), QStringLiteral("ARTIKELDATA"), QStringLiteral("KMKREPLACE")};
    for (int id = 61; id <= 70; ++id)
        a.ids.push_back(id);
    sampledata::PackageSpec b = a;
    b.date = QDate(2015, 8, 1);
    b.families = {QStringLiteral("PERATURANDATA"), QStringLiteral("PERATURANJENIS"), QStringLiteral("FORMULIR"),
                  QStringLiteral("COURTDATA")};
    for (int id = 71; id <= 80; ++id)
        b.ids.push_back(id);
    ASSERT_FALSE(writer.write(server, a));
    ASSERT_FALSE(writer.write(server, b));
}

TEST(InstallCrash, AKilledInstallLeavesTheOldOrTheNewDatabase)
{
    QTemporaryDir dir;
    const QString server = dir.filePath(QStringLiteral("server"));
    writePackages(server);
    if (HasFatalFailure())
        return;

    // The two states a run may leave.
    const QString pristine = dir.filePath(QStringLiteral("pristine"));
    updatetest::CopySampleDatabase(pristine);
    const auto before = updatetest::Snapshot(pristine);
    const QString finished = dir.filePath(QStringLiteral("finished"));
    updatetest::CopyFolder(pristine, finished);
    QElapsedTimer clock;
    clock.start();
    const ChildRun whole = runChild({QStringLiteral("install"), server, finished, QStringLiteral("20150630")});
    const int duration = int(clock.elapsed());
    ASSERT_EQ(whole.exitCode, 0) << whole.err.constData();
    const auto after = updatetest::Snapshot(finished);
    ASSERT_NE(before, after);

    // Kills at each step of the final replacement, then at random moments of the whole run.
    std::vector<std::pair<QByteArray, int>> kills = {
        {"install:staged", -1}, {"install:journal", -1}, {"install:renamed-1", -1},
        {"install:renamed-2", -1}, {"install:renamed-7", -1}, {"install:renamed-20", -1}};
    std::mt19937 random(19);
    for (int i = 0; i < 8; ++i)
        kills.emplace_back(QByteArray(), int(random() % std::uint32_t(std::max(duration, 10))));
    int old = 0, fresh = 0;
    for (const auto& [point, ms] : kills) {
        SCOPED_TRACE(point.isEmpty() ? QByteArray("after " + QByteArray::number(ms) + " ms").constData() : point.constData());
        const QString db = dir.filePath(QStringLiteral("run"));
        QDir(db).removeRecursively();
        updatetest::CopyFolder(pristine, db);
        runChild({QStringLiteral("install"), server, db, QStringLiteral("20150630")}, point, ms);
        // What the program does when it starts again.
        ASSERT_EQ(runChild({QStringLiteral("recover"), db}).exitCode, 0);
        const auto state = updatetest::Snapshot(db);
        if (state == before) {
            ++old;
        } else {
            EXPECT_EQ(updatetest::Differences(state, after), QStringList());
            ++fresh;
        }
    }
    // Both outcomes were met.
    EXPECT_GT(old, 0);
    EXPECT_GT(fresh, 0);
}

TEST(InstallCrash, AKilledInstallWhoseNewFilesCannotAllGoInIsUndoneAtTheNextStart)
{
    QTemporaryDir dir;
    const QString server = dir.filePath(QStringLiteral("server"));
    writePackages(server);
    if (HasFatalFailure())
        return;
    const QString db = dir.filePath(QStringLiteral("db"));
    updatetest::CopySampleDatabase(db);
    const auto before = updatetest::Snapshot(db);
    // Killed between two renames; at the next start the version file cannot be replaced.
    const ChildRun killed = runChild({QStringLiteral("install"), server, db, QStringLiteral("20150630")},
                                     "install:renamed-2");
    ASSERT_TRUE(killed.killed);
    ASSERT_NE(updatetest::Snapshot(db), before);
    {
        updatetest::FailAt fault("rename:updver.txt");
        const ChildRun start = runChild({QStringLiteral("recover"), db});
        ASSERT_EQ(start.exitCode, 0);
        EXPECT_EQ(start.out.trimmed(), QByteArray("rolled back"));
    }
    EXPECT_EQ(updatetest::Differences(updatetest::Snapshot(db), before), QStringList());
    EXPECT_EQ(runChild({QStringLiteral("recover"), db}).out.trimmed(), QByteArray("none"));
}

// A templates archive of `count` entries whose names are as long as names go: three levels of
// folders and a file, each part over 200 characters, a blank after each letter.
void writeLongNamedTemplates(const QString& path, int count)
{
    const auto part = [](const QString& stem) {
        QString p = stem;
        while (p.size() < 200)
            p += QStringLiteral(" x");
        return p;
    };
    const QString folder = part(QStringLiteral("Formulir")) + QLatin1Char('/') +
                           part(QStringLiteral("Lampiran")) + QLatin1Char('/') +
                           part(QStringLiteral("Bagian"));
    zipx::Writer w;
    ASSERT_TRUE(w.open(path));
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(
            w.addData(folder + QLatin1Char('/') + part(QString::number(i)) + QStringLiteral(".pdf"), "t"));
    ASSERT_TRUE(w.commit());
}

TEST(InstallCrash, AnInstallOfThousandsOfLongNamedTemplatesKilledMidwayIsFinishedAtTheNextStart)
{
    // The journal of such an install runs to megabytes; the next start must read all of it.
    QTemporaryDir dir;
    const QString server = dir.filePath(QStringLiteral("server"));
    sampledata::PackageSpec spec;
    spec.date = QDate(2015, 7, 1);
    spec.families = {QStringLiteral("FORMULIR")};
    ASSERT_FALSE(updatetest::Packages(80).write(server, spec));
    // The package's templates archive becomes the long-named one.
    const QString templates = dir.filePath(QStringLiteral("Formulir.zip"));
    constexpr int kTemplates = 1500;
    writeLongNamedTemplates(templates, kTemplates);
    if (HasFatalFailure())
        return;
    int error = 0;
    zip_t* package =
        zip_open(QFile::encodeName(server + QStringLiteral("/UPD20150701.zip")).constData(), 0, &error);
    ASSERT_NE(package, nullptr);
    zip_source_t* source = zip_source_file(package, QFile::encodeName(templates).constData(), 0, -1);
    ASSERT_NE(source, nullptr);
    ASSERT_GE(zip_file_add(package, "Formulir.zip", source, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(package), 0);

    const QString db = dir.filePath(QStringLiteral("db"));
    updatetest::CopySampleDatabase(db);
    const ChildRun killed =
        runChild({QStringLiteral("install"), server, db, QStringLiteral("20150630")}, "install:renamed-1");
    ASSERT_TRUE(killed.killed) << killed.err.constData();
    const QFileInfo journal(db + QStringLiteral("/.vestara-set.swap"));
    ASSERT_TRUE(journal.isFile());
    EXPECT_GT(journal.size(), 4 << 20);

    const ChildRun start = runChild({QStringLiteral("recover"), db});
    ASSERT_EQ(start.exitCode, 0);
    EXPECT_EQ(start.out.trimmed(), QByteArray("completed"));
    int placed = 0;
    for (QDirIterator it(db + QStringLiteral("/Formulir"), QDir::Files | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        EXPECT_FALSE(QFileInfo(file).fileName().startsWith(QLatin1Char('.'))) << qPrintable(file);
        placed += file.endsWith(QLatin1String(" x.pdf"));
    }
    EXPECT_EQ(placed, kTemplates);
    EXPECT_EQ(testsupport::ReadFile(db + QStringLiteral("/Update/updver.txt")),
              testsupport::ReadFile(server + QStringLiteral("/updver.txt")));
    EXPECT_FALSE(QFileInfo::exists(journal.filePath()));
}

} // namespace
