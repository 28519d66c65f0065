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
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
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

// Starts the program as the executable does (shell::StartApplication), on a settings folder of its
// own whose DBSOURCE names `database`, and closes it again. `inside` runs while it is up.
Start startProgram(const QString& database, const std::function<void()>& inside = {})
{
    QTemporaryDir home;
    const QString program = home.filePath(QStringLiteral("program"));
    const QString documents = home.filePath(QStringLiteral("Documents"));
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

std::string said(xbase::Recovery r)
{
    return (QStringLiteral("Online Update: ") + common::InterruptedInstallText(r)).toStdString();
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
// rename: the articles' new table and memo file are in place, the rest not yet.
struct KilledInstall
{
    QTemporaryDir dir;
    const QString server = dir.filePath(QStringLiteral("server"));
    const QString db = dir.filePath(QStringLiteral("db"));
    QMap<QString, QByteArray> before; // the database before the install
    QString oldDate;                  // its data date on the status bar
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
    // Killed once the articles' new table and memo file are in place.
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
        EXPECT_EQ(said(start.messages), said(xbase::Recovery::Pending));
        EXPECT_TRUE(start.journalLeft);
        EXPECT_EQ(text(start.lastUpdate), text(k.oldDate));
    }
    // The fault lifted, the next start puts every old file back and says so.
    const Start start = startProgram(k.db);
    EXPECT_EQ(said(start.messages), said(xbase::Recovery::RolledBack));
    EXPECT_FALSE(start.journalLeft);
    EXPECT_EQ(said(updatetest::Differences(updatetest::Snapshot(k.db), k.before)), "");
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

} // namespace
