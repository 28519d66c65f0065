// An install killed at any moment leaves the database as it was before the run or as it is after
// it, never in between: a child process installs two packages and is killed at each step of
// putting the new files in place and at random moments; the program's own start-up (the one the
// executable runs) must then finish or undo what was left, say which, and show the data date of
// the data it settled on, with no file left over.
#include "commandbars/statusbar.h"
#include "common/dbsource.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/tablefiles.h"
#include "sampledb/packages.h"
#include "shell/frmmain.h"
#include "shell/startup.h"
#include "shell/startupfiles.h"
#include "shell/themes.h"
#include "testprograms.h"
#include "testsupport.h"
#include "updatefixture.h"
#include "web/prepare.h"
#include "zip/zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

// The start-up shows the main window, whose home page needs the web engine prepared before
// QApplication exists.
void vestaraTestBeforeApplication()
{
    web::prepareBeforeApplication();
}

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

// What the program's start-up did with a database folder.
struct Start
{
    bool shown = false;       // the main window came up
    QStringList messages;     // the boxes it showed, as "<title>: <text>"
    QString lastUpdate;       // the status bar's data date
    bool journalLeft = false; // the install's journal is still there
};

// Starts the program as the executable does (shell::StartApplication), on a settings folder whose
// DBSOURCE names `database`, and closes it again. `inside` runs while it is up. The settings folder
// is "Vestara 6.0" in `documents`, by default a documents folder of its own.
Start startProgram(const QString& database, const std::function<void()>& inside = {},
                   const QString& documentsFolder = {})
{
    QTemporaryDir home;
    const QString program = home.filePath(QStringLiteral("program"));
    const QString documents =
        documentsFolder.isEmpty() ? home.filePath(QStringLiteral("Documents")) : documentsFolder;
    const QString settings =
        common::WithTrailingSeparator(common::JoinPath(documents, QStringLiteral("Vestara 6.0")));
    QDir().mkpath(program);
    QDir().mkpath(settings);
    common::resetModDefinition();
    common::OverrideProgramFolder(program);
    common::SecretKeyStore keys(home.filePath(QStringLiteral("secret.key")));
    {
        common::EngineHandle engine = common::code4initVB();
        common::d4close(common::CreateDbSourceTable(engine, settings));
        common::DbSourceRecord r;
        r.path = common::WithTrailingSeparator(database);
        EXPECT_FALSE(common::WriteDbSource(engine, settings, r, keys).failed());
        EXPECT_FALSE(shell::CreateSettingTable(engine, settings).failed());
        common::code4initUndo(engine);
    }
    shell::StartupEnvironment env;
    env.documentsFolder = documents;
    env.keys = keys;
    env.showMaximized = false;
    env.updateCheckDelayMs = 600000; // never during a test
    env.homePictureFolder = QString();

    Start out;
    {
        common::MessageCapture capture;
        std::unique_ptr<shell::FrmMain> w = shell::StartApplication(env);
        out.shown = w != nullptr;
        for (const common::MessageRequest& m : capture.messages())
            out.messages << m.title + QStringLiteral(": ") + m.text;
        if (w) {
            out.lastUpdate = w->commandBars().statusBar()->paneText(1501);
            if (inside)
                inside();
            w->close();
        }
    }
    out.journalLeft = QFileInfo::exists(QDir(database).filePath(QStringLiteral(".vestara-set.swap")));
    common::resetModDefinition();
    common::OverrideProgramFolder(QString());
    shell::ApplyTheme(0);
    return out;
}

// The boxes the start-up showed, or is expected to show, one a line (as gtest prints it).
std::string said(const QStringList& messages)
{
    return messages.join(QLatin1Char('\n')).toStdString();
}

std::string said(xbase::Recovery r, const QString& why = {})
{
    return (QStringLiteral("Online Update: ") + common::InterruptedInstallText(r, why)).toStdString();
}

std::string text(const QString& s)
{
    return s.toStdString();
}

// The status bar's data date for the version file of `database`.
QString paneOf(const QString& database)
{
    const QByteArray text =
        testsupport::ReadFile(QDir(database).filePath(QStringLiteral("Update/updver.txt")));
    return shell::LastUpdateText(QString::fromLatin1(text.split('\n').value(1).trimmed()));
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

// The sample database with an install of the two packages killed between its second and third
// rename: two new files are in place, the rest not yet.
struct KilledInstall
{
    QTemporaryDir dir;
    const QString server = dir.filePath(QStringLiteral("server"));
    QString db = dir.filePath(QStringLiteral("db")); // may be set before the kill
    QMap<QString, QByteArray> before; // the database before the install
    QString oldDate;                  // its data date on the status bar
    QMap<QString, QByteArray> after;  // the database after a whole install (finishInstallElsewhere)
    QString newDate;
};

void killInstallMidway(KilledInstall& k)
{
    writePackages(k.server);
    if (testing::Test::HasFatalFailure())
        return;
    updatetest::CopySampleDatabase(k.db);
    k.before = updatetest::Snapshot(k.db);
    k.oldDate = paneOf(k.db);
    const ChildRun killed = runChild({QStringLiteral("install"), k.server, k.db, QStringLiteral("20150630")},
                                     "install:renamed-2");
    ASSERT_TRUE(killed.killed);
    ASSERT_NE(updatetest::Snapshot(k.db), k.before);
}

// The same install run whole on another copy of the database: what finishing it must leave.
void finishInstallElsewhere(KilledInstall& k)
{
    const QString finished = k.dir.filePath(QStringLiteral("finished"));
    updatetest::CopySampleDatabase(finished);
    const ChildRun whole = runChild({QStringLiteral("install"), k.server, finished, QStringLiteral("20150630")});
    ASSERT_EQ(whole.exitCode, 0) << whole.err.constData();
    k.after = updatetest::Snapshot(finished);
    k.newDate = paneOf(finished);
    ASSERT_NE(k.newDate, k.oldDate);
}

// One step of the install's journal in `database`: the new file, its target and the old file's
// kept copy, as paths (the copy empty where there was no old file).
struct JournalStep
{
    QString fresh;
    QString target;
    QString kept;
};

std::vector<JournalStep> journalSteps(const QString& database)
{
    std::vector<JournalStep> steps;
    const QByteArray text = testsupport::ReadFile(QDir(database).filePath(QStringLiteral(".vestara-set.swap")));
    const auto path = [&](const QByteArray& name) {
        return name.isEmpty() ? QString()
                              : QDir(database).filePath(QFile::decodeName(QByteArray::fromPercentEncoding(name)));
    };
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() >= 4 && parts[0] == "R")
            steps.push_back({path(parts[1]), path(parts[2]), path(parts[3])});
    }
    return steps;
}

// The next start puts every old file of the killed install back, says so and leaves no journal:
// the database and its date are as before the install.
void expectUndoneAtTheNextStart(const KilledInstall& k)
{
    const Start start = startProgram(k.db);
    ASSERT_TRUE(start.shown);
    EXPECT_EQ(said(start.messages), said(xbase::Recovery::RolledBack));
    EXPECT_FALSE(start.journalLeft);
    EXPECT_EQ(said(updatetest::Differences(updatetest::Snapshot(k.db), k.before)), "");
    EXPECT_EQ(text(start.lastUpdate), text(k.oldDate));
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
    const QString oldDate = paneOf(pristine);
    const QString newDate = paneOf(finished);
    ASSERT_NE(oldDate, newDate);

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
        const bool journal = QFileInfo::exists(QDir(db).filePath(QStringLiteral(".vestara-set.swap")));
        // What the program does when it starts again.
        const Start start = startProgram(db);
        ASSERT_TRUE(start.shown);
        EXPECT_FALSE(start.journalLeft);
        const auto state = updatetest::Snapshot(db);
        if (state == before) {
            ++old;
            EXPECT_EQ(said(start.messages), journal ? said(xbase::Recovery::RolledBack) : std::string());
            EXPECT_EQ(text(start.lastUpdate), text(oldDate));
        } else {
            EXPECT_EQ(said(updatetest::Differences(state, after)), "");
            ++fresh;
            // Only a journal finishes an install; a run killed after it had ended says nothing.
            EXPECT_EQ(said(start.messages), journal ? said(xbase::Recovery::Completed) : std::string());
            EXPECT_EQ(text(start.lastUpdate), text(newDate));
        }
    }
    // Both outcomes were met.
    EXPECT_GT(old, 0);
    EXPECT_GT(fresh, 0);
}

TEST(InstallCrash, AKilledInstallWhoseNewFilesCannotAllGoInIsUndoneAtTheNextStart)
{
    // Killed between two renames; at the next start the version file cannot be replaced.
    KilledInstall k;
    killInstallMidway(k);
    if (HasFatalFailure())
        return;
    {
        updatetest::FailAt fault("rename:updver.txt");
        const Start start = startProgram(k.db);
        ASSERT_TRUE(start.shown);
        EXPECT_EQ(said(start.messages), said(xbase::Recovery::RolledBack));
        EXPECT_EQ(text(start.lastUpdate), text(k.oldDate));
    }
    EXPECT_EQ(said(updatetest::Differences(updatetest::Snapshot(k.db), k.before)), "");
    const Start again = startProgram(k.db);
    EXPECT_EQ(said(again.messages), "");
    EXPECT_EQ(text(again.lastUpdate), text(k.oldDate));
}

TEST(InstallCrash, WhileAnUndoCannotBeFinishedNoTouchedTableIsReadAndTheStartSaysSo)
{
    // Killed once two new files are in place.
    KilledInstall k;
    killInstallMidway(k);
    if (HasFatalFailure())
        return;
    {
        // At the next start the rest cannot go in, and the articles' old table cannot go back:
        // their new table stands beside their old memo file.
        updatetest::FailAt fault("rename:updver.txt,restore:DFARTIKEL.dbf");
        const Start start = startProgram(k.db, [&] {
            const common::EngineHandle engine = common::md().codeEngine;
            // The articles are not read half old, half new; a table the install did not touch is.
            EXPECT_EQ(common::d4open(engine, QDir(k.db).filePath(QStringLiteral("DFARTIKEL"))), nullptr);
            EXPECT_TRUE(common::code4errorText(engine).contains(QLatin1String("interrupted replacement")))
                << qPrintable(common::code4errorText(engine));
            common::CodeBaseErrorPending(engine);
            common::TableHandle other =
                common::OpenTable(engine, QDir(k.db).filePath(QStringLiteral("DFBERITA")));
            EXPECT_NE(other, nullptr);
            common::d4close(other);
        });
        ASSERT_TRUE(start.shown);
        EXPECT_EQ(said(start.messages),
                  said(xbase::Recovery::Pending,
                       QStringLiteral("Update/updver.txt cannot be replaced: Permission denied; the old "
                                      "DFARTIKEL.dbf cannot be put back: Permission denied")));
        EXPECT_TRUE(start.journalLeft);
        EXPECT_EQ(text(start.lastUpdate), text(k.oldDate));
    }
    // The fault lifted, the next start puts every old file back and says so.
    const Start start = startProgram(k.db);
    EXPECT_EQ(said(start.messages), said(xbase::Recovery::RolledBack));
    EXPECT_FALSE(start.journalLeft);
    EXPECT_EQ(said(updatetest::Differences(updatetest::Snapshot(k.db), k.before)), "");
}

TEST(InstallCrash, AJournalThatCannotBeReadOrParsedIsKeptItsTablesStayShutAndTheStartSaysWhy)
{
    // The journal the killed install left cannot be read (another user's file, say), or stands
    // damaged. Whatever it records may have begun: it is not taken for an install never committed.
    struct Case
    {
        const char* name;
        QByteArray fault;                            // for the start that meets it
        std::function<void(const QString&)> spoil;   // the journal's path
        const char* reason;
    };
    const Case cases[] = {
        {"a journal the program may not read", "read:.vestara-set.swap", {}, "cannot be read: Permission denied"},
        {"a folder in the journal's place", {},
         [](const QString& journal) {
             ASSERT_TRUE(QFile::remove(journal));
             ASSERT_TRUE(QDir().mkdir(journal));
         },
         "cannot be read"},
        {"a journal cut short", {},
         [](const QString& journal) {
             const QByteArray text = testsupport::ReadFile(journal);
             testsupport::WriteFile(journal, text.left(text.size() / 2));
         },
         "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KilledInstall k;
        killInstallMidway(k);
        finishInstallElsewhere(k);
        if (HasFatalFailure())
            return;
        const QString journal = QDir(k.db).filePath(QStringLiteral(".vestara-set.swap"));
        const QByteArray written = testsupport::ReadFile(journal);
        if (c.spoil)
            c.spoil(journal);
        const auto killed = updatetest::Snapshot(k.db);
        {
            updatetest::FailAt fault(c.fault);
            const Start start = startProgram(k.db, [&] {
                // Any table may be one it lists: neither the articles it touches nor a table it
                // does not are read.
                const common::EngineHandle engine = common::md().codeEngine;
                for (const char* table : {"DFARTIKEL", "DFBERITA"}) {
                    EXPECT_EQ(common::d4open(engine, QDir(k.db).filePath(QLatin1String(table))), nullptr) << table;
                    EXPECT_TRUE(common::code4errorText(engine).contains(QLatin1String("interrupted replacement")))
                        << qPrintable(common::code4errorText(engine));
                    common::CodeBaseErrorPending(engine);
                }
            });
            ASSERT_TRUE(start.shown);
            // The install is said to be pending, and why.
            ASSERT_EQ(start.messages.size(), 1);
            EXPECT_TRUE(start.messages[0].startsWith(
                QStringLiteral("Online Update: Pemasangan Online Update sebelumnya yang terhenti belum dapat "
                               "diselesaikan maupun dibatalkan: the journal %1 %2")
                    .arg(journal, QLatin1String(c.reason))))
                << said(start.messages);
            // Nothing was settled nor swept: the new files and the old files' kept copies stay.
            EXPECT_EQ(said(updatetest::Differences(updatetest::Snapshot(k.db), killed)), "");
            EXPECT_EQ(text(start.lastUpdate), text(k.oldDate));
        }
        EXPECT_TRUE(QFileInfo::exists(journal));
        // The journal mended, the next start finishes the install from it and says so.
        if (QFileInfo(journal).isDir()) {
            ASSERT_TRUE(QDir().rmdir(journal));
        }
        testsupport::WriteFile(journal, written);
        const Start start = startProgram(k.db);
        EXPECT_EQ(said(start.messages), said(xbase::Recovery::Completed));
        EXPECT_FALSE(start.journalLeft);
        EXPECT_EQ(said(updatetest::Differences(updatetest::Snapshot(k.db), k.after)), "");
        EXPECT_EQ(text(start.lastUpdate), text(k.newDate));
    }
}

TEST(InstallCrash, AKilledInstallWhoseNextNewFileIsGoneIsUndoneAndSaysSo)
{
    KilledInstall k;
    killInstallMidway(k);
    if (HasFatalFailure())
        return;
    // The first step not yet done loses its new file: that install can only be undone.
    const std::vector<JournalStep> steps = journalSteps(k.db);
    const auto next = std::find_if(steps.begin(), steps.end(),
                                   [](const JournalStep& s) { return QFileInfo::exists(s.fresh); });
    ASSERT_NE(next, steps.end());
    ASSERT_TRUE(QFile::remove(next->fresh));
    expectUndoneAtTheNextStart(k);
}

TEST(InstallCrash, AKilledInstallWhoseDoneStepLostItsOldFileIsNotCalledUndone)
{
    KilledInstall k;
    killInstallMidway(k);
    finishInstallElsewhere(k);
    if (HasFatalFailure())
        return;
    // A file already replaced (the first) loses the kept copy of its old version.
    const std::vector<JournalStep> steps = journalSteps(k.db);
    ASSERT_FALSE(steps.empty());
    const JournalStep& done = steps.front();
    ASSERT_FALSE(QFileInfo::exists(done.fresh));
    ASSERT_TRUE(QFile::remove(done.kept));
    {
        // At the next start the version file cannot be replaced either: neither end is whole.
        updatetest::FailAt fault("rename:updver.txt");
        const Start start = startProgram(k.db, [&] {
            const common::EngineHandle engine = common::md().codeEngine;
            EXPECT_EQ(common::d4open(engine, QFileInfo(done.target).path() + QLatin1Char('/') +
                                                 QFileInfo(done.target).completeBaseName()),
                      nullptr);
            common::CodeBaseErrorPending(engine);
        });
        ASSERT_TRUE(start.shown);
        EXPECT_EQ(said(start.messages),
                  said(xbase::Recovery::Pending,
                       QStringLiteral("Update/updver.txt cannot be replaced: Permission denied; the old %1 "
                                      "cannot be put back: its kept copy is gone")
                           .arg(QDir(k.db).relativeFilePath(done.target))));
        EXPECT_TRUE(start.journalLeft);
        EXPECT_EQ(text(start.lastUpdate), text(k.oldDate));
    }
    // The fault lifted, the install is finished: the journal knows the replaced file for its new one.
    const Start start = startProgram(k.db);
    EXPECT_EQ(said(start.messages), said(xbase::Recovery::Completed));
    EXPECT_FALSE(start.journalLeft);
    EXPECT_EQ(said(updatetest::Differences(updatetest::Snapshot(k.db), k.after)), "");
    EXPECT_EQ(text(start.lastUpdate), text(k.newDate));
}

TEST(InstallCrash, AKilledInstallInTheSettingsFolderOrAboveItIsSettledAndReportedAtStartUp)
{
    // The database folder is the settings folder, or the folder the settings folder is in: the
    // settings tables are read (by the same start-up) before the database folder is known.
    for (const bool above : {false, true}) {
        SCOPED_TRACE(above ? "the settings folder's parent" : "the settings folder");
        KilledInstall k;
        const QString documents = k.dir.filePath(QStringLiteral("Documents"));
        k.db = above ? documents : QDir(documents).filePath(QStringLiteral("Vestara 6.0"));
        killInstallMidway(k);
        finishInstallElsewhere(k);
        if (HasFatalFailure())
            return;
        const Start start = startProgram(k.db, {}, documents);
        ASSERT_TRUE(start.shown);
        EXPECT_EQ(said(start.messages), said(xbase::Recovery::Completed));
        EXPECT_FALSE(start.journalLeft);
        EXPECT_EQ(text(start.lastUpdate), text(k.newDate));
        // The database's own files are those of the finished install; the settings' are not its.
        auto state = updatetest::Snapshot(k.db);
        state.removeIf([](const auto& file) {
            const QString& name = file.key();
            return name.startsWith(QLatin1String("Vestara 6.0/")) || name.startsWith(QLatin1String("DBSOURCE.")) ||
                   name.startsWith(QLatin1String("SETTING."));
        });
        EXPECT_EQ(said(updatetest::Differences(state, k.after)), "");
    }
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

    const Start start = startProgram(db);
    ASSERT_TRUE(start.shown);
    EXPECT_EQ(said(start.messages), said(xbase::Recovery::Completed));
    EXPECT_FALSE(start.journalLeft);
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

// A small ext4 file system of its own, mounted through a loop device while the object lives: ext4
// gives a removed file's inode number to the next file made in its folder. `path` stays empty
// (and `why` says why) where this process cannot mount one: not the administrator, no loop
// device, no mkfs.ext4.
struct Ext4Mount
{
    QTemporaryDir dir;
    QString path;
    QString why;

    explicit Ext4Mount(qint64 bytes)
    {
        const QString mkfs = QStandardPaths::findExecutable(
            QStringLiteral("mkfs.ext4"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        const QString image = dir.filePath(QStringLiteral("fs.img"));
        const QString mountPoint = dir.filePath(QStringLiteral("mnt"));
        const auto run = [](const QString& program, const QStringList& args) {
            testsupport::ProgramSetup setup;
            setup.mergeOutput = true;
            const testsupport::ProgramRun r = testsupport::RunProgram(program, args, setup);
            if (!r.ended || r.crashed)
                return QStringLiteral("%1 did not finish").arg(program);
            return r.exitCode == 0 ? QString() : QString::fromLocal8Bit(r.out).trimmed();
        };
        if (::geteuid() != 0)
            why = QStringLiteral("mounting a file system needs the administrator");
        else if (mkfs.isEmpty())
            why = QStringLiteral("no mkfs.ext4");
        else if (QFile f(image); !f.open(QIODevice::WriteOnly) || !f.resize(bytes))
            why = QStringLiteral("no room for the image");
        else if (!QDir().mkpath(mountPoint))
            why = QStringLiteral("no mount point");
        else if (const QString made = run(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), image});
                 !made.isEmpty())
            why = made;
        else if (const QString mounted =
                     run(QStringLiteral("mount"),
                         {QStringLiteral("-o"), QStringLiteral("loop"), image, mountPoint});
                 !mounted.isEmpty())
            why = mounted;
        else
            path = mountPoint;
    }
    ~Ext4Mount()
    {
        if (path.isEmpty())
            return;
        if (QProcess::execute(QStringLiteral("umount"), {path}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path});
    }
};

ino_t inodeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

TEST(InstallCrash, AFileCopiedInARemovedNewFilesPlaceIsNotTakenForTheNewFile)
{
    // On ext4, after a kill once the articles' new table file is in place, someone removes that
    // file and copies its old one back from the kept copy: the copy gets the removed file's inode
    // number, and its length (the install changed records, it added none), and may be given its
    // modification time as well (touch -r). The start must not take it for the new file, call the
    // install finished and remove the kept copies, leaving an old DFARTIKEL.dbf beside a new .fpt
    // and .cdx.
    Ext4Mount ext4(qint64(512) << 20);
    if (ext4.path.isEmpty())
        GTEST_SKIP() << "no ext4 file system to be had here: " << ext4.why.toStdString();
    for (const bool touched : {false, true}) {
        SCOPED_TRACE(touched ? "the copy given the new file's modification time" : "a plain copy");
        KilledInstall k;
        k.db = QDir(ext4.path).filePath(touched ? QStringLiteral("touched") : QStringLiteral("db"));
        writePackages(k.server);
        if (HasFatalFailure())
            return;
        updatetest::CopySampleDatabase(k.db);
        k.before = updatetest::Snapshot(k.db);
        k.oldDate = paneOf(k.db);
        // Killed once the decree rates' three files and the articles' .dbf and .fpt are in place.
        ASSERT_TRUE(runChild({QStringLiteral("install"), k.server, k.db, QStringLiteral("20150630")},
                             "install:renamed-5")
                        .killed);
        const std::vector<JournalStep> steps = journalSteps(k.db);
        const auto articles = std::find_if(steps.begin(), steps.end(), [](const JournalStep& s) {
            return QFileInfo(s.target).fileName() == QLatin1String("DFARTIKEL.dbf");
        });
        ASSERT_NE(articles, steps.end());
        ASSERT_FALSE(QFileInfo::exists(articles->fresh)) << "the articles' new table file is not in place yet";
        struct stat fresh;
        ASSERT_EQ(::lstat(QFile::encodeName(articles->target).constData(), &fresh), 0);
        ASSERT_TRUE(QFile::remove(articles->target));
        // The copy is made as a person makes one, in a new file; until it gets the removed file's
        // number, the files made take the numbers before it and are removed afterwards.
        const QByteArray old = testsupport::ReadFile(articles->kept);
        ASSERT_EQ(old.size(), fresh.st_size);
        QStringList fillers;
        for (int i = 0; i < 4096 && inodeOf(articles->target) != fresh.st_ino; ++i) {
            if (QFileInfo::exists(articles->target)) {
                fillers << QDir(k.db).filePath(QStringLiteral("filler-%1").arg(i));
                ASSERT_TRUE(QFile::rename(articles->target, fillers.back()));
            }
            const int fd =
                ::open(QFile::encodeName(articles->target).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, old.constData(), std::size_t(old.size())), ssize_t(old.size()));
            ::close(fd);
        }
        for (const QString& filler : fillers)
            ASSERT_TRUE(QFile::remove(filler));
        ASSERT_EQ(inodeOf(articles->target), fresh.st_ino) << "the file system gave the copy another number";
        if (touched) {
            const struct timespec times[2] = {fresh.st_atim, fresh.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(articles->target).constData(), times,
                                  AT_SYMLINK_NOFOLLOW),
                      0);
        }

        expectUndoneAtTheNextStart(k);
    }
}

} // namespace
