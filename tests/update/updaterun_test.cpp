// The update run against a local server (Python's http.server on 127.0.0.1 serving the server
// folders the package writer makes), with a request log that proves what was fetched.
#include "sampledb/packages.h"
#include "update/updaterun.h"
#include "updatefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using updatetest::LocalServer;

struct RecordingRun : update::RunReporter
{
    QStringList statuses;
    QStringList rows;
    QStringList downloads;
    std::function<void(qint64, qint64)> onProgress;
    std::function<void()> stop;
    void status(const QString& text) override { statuses << text; }
    void listed(const std::vector<update::ListedPackage>& packages) override
    {
        for (const auto& p : packages)
            rows << p.name;
    }
    void downloadState(int row, const QString& text) override { downloads << QStringLiteral("%1 %2").arg(row).arg(text); }
    void transferProgress(qint64 received, qint64 total) override
    {
        if (onProgress)
            onProgress(received, total);
    }
    void yield() override {}
};

struct RunFixture
{
    LocalServer server;
    QTemporaryDir dir;
    QString database = dir.filePath(QStringLiteral("db"));
    RecordingRun reporter;

    RunFixture() { updatetest::CopySampleDatabase(database); }

    void write(const QDate& date, QStringList families = {QStringLiteral("ARTIKELDATA")})
    {
        sampledata::PackageSpec s;
        s.date = date;
        s.families = std::move(families);
        s.ids = {1, 2};
        const vestara::ErrorInfo e = updatetest::Packages(80).write(server.folder, s);
        ASSERT_FALSE(e) << qPrintable(e.text);
    }
    update::RunOutcome run(const QString& lastUpdateDate = QStringLiteral("20150630"))
    {
        update::RunSettings s;
        s.databaseFolder = database;
        s.serverFolder = update::ServerFolder(server.url, 1);
        s.lastUpdateDate = lastUpdateDate;
        s.proxy.mode = net::ProxyMode::None;
        s.timeoutMs = 10000;
        update::UpdateRun r(s, reporter);
        return r.run();
    }
    QByteArray localVersion() const
    {
        QFile f(database + QStringLiteral("/Update/updver.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    }
};

// Gives an archive's entry another name of the same length, in its local header and in the
// central directory, so the archive keeps its length and checksums.
void RenameEntry(const QString& archive, const QByteArray& from, const QByteArray& to)
{
    ASSERT_EQ(from.size(), to.size());
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.count(from), 2) << from.constData();
    bytes.replace(from, to);
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

const QString kVersion = QStringLiteral("/files/VRSRV1/updver.txt 200");
const QString kList = QStringLiteral("/files/VRSRV1/UPDHIST.zip 200");

TEST(UpdateRun, TheVersionFileDecidesWhetherAnythingIsFetched)
{
    RunFixture f;
    ASSERT_TRUE(f.server.url.isValid());
    f.write(QDate(2015, 7, 1));
    const QByteArray local = f.localVersion();

    // No local version file: no request at all.
    ASSERT_TRUE(QFile::rename(f.database + QStringLiteral("/Update/updver.txt"), f.database + QStringLiteral("/v")));
    update::RunOutcome out = f.run();
    EXPECT_EQ(out.end, update::RunEnd::NoLocalVersion);
    EXPECT_TRUE(out.status.startsWith(QLatin1String("File updver.txt dalam Folder : "))) << qPrintable(out.status);
    EXPECT_EQ(f.server.requests(), QStringList());
    ASSERT_TRUE(QFile::rename(f.database + QStringLiteral("/v"), f.database + QStringLiteral("/Update/updver.txt")));

    // Equal or older: up to date, only the version file fetched. A line 2 that is not a real
    // date is an error, never newer data.
    const struct
    {
        QByteArray text;
        update::RunEnd end;
    } cases[] = {
        {"Vestara 6.0\r\n20150630", update::RunEnd::UpToDate},
        {"Vestara 6.0\r\n20150630\r\nmore\r\n", update::RunEnd::UpToDate},
        {"Vestara 6.0\r\n20140101", update::RunEnd::UpToDate},
        {"20150901", update::RunEnd::Failed},
        {"Vestara 6.0\n20150901\n", update::RunEnd::Failed},
        {"<html>\r\n<body>Not here</body></html>", update::RunEnd::Failed},
        {"Vestara 6.0\r\n20151341", update::RunEnd::Failed},
        {"Vestara 6.0\r\n2015090", update::RunEnd::Failed},
    };
    const auto before = updatetest::Snapshot(f.database);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        f.server.setVersion(c.text);
        f.server.clearLog();
        out = f.run();
        EXPECT_EQ(out.end, c.end) << qPrintable(out.status);
        if (c.end == update::RunEnd::UpToDate) {
            EXPECT_TRUE(out.status.startsWith(QLatin1String("Tidak ada data yang perlu di-update."))) << qPrintable(out.status);
        }
        EXPECT_EQ(f.server.requests(), QStringList{kVersion});
    }
    EXPECT_EQ(updatetest::Differences(before, updatetest::Snapshot(f.database)), QStringList());
    EXPECT_EQ(f.localVersion(), local);
}

TEST(UpdateRun, NewerPackagesAreFetchedOnceInstalledAndTheDateAdvances)
{
    RunFixture f;
    ASSERT_TRUE(f.server.url.isValid());
    f.write(QDate(2015, 6, 1)); // already installed: not listed
    f.write(QDate(2015, 8, 1));
    f.write(QDate(2015, 7, 1), {QStringLiteral("PERATURANDATA")});
    // July's package is already here with its length: it is not fetched again.
    ASSERT_TRUE(QFile::copy(f.server.folder + QStringLiteral("/UPD20150701.zip"),
                            f.database + QStringLiteral("/Update/UPD20150701.zip")));
    QFile version(f.server.folder + QStringLiteral("/updver.txt"));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    const QByteArray serverText = version.readAll();

    const update::RunOutcome out = f.run();
    ASSERT_EQ(out.end, update::RunEnd::Done) << qPrintable(out.status);
    EXPECT_EQ(out.newDate, QStringLiteral("20150801"));
    EXPECT_EQ(f.reporter.rows, (QStringList{QStringLiteral("UPD20150701.zip"), QStringLiteral("UPD20150801.zip")}));
    EXPECT_EQ(f.server.requests(), (QStringList{kVersion, kList, QStringLiteral("/files/VRSRV1/UPD20150801.zip 200")}));
    EXPECT_EQ(f.reporter.downloads, (QStringList{QStringLiteral("0 Process ..."), QStringLiteral("0 Completed"),
                                                 QStringLiteral("1 Process ..."), QStringLiteral("1 Completed")}));
    EXPECT_EQ(f.localVersion(), serverText + "\r\n");
    EXPECT_TRUE(out.status.startsWith(QLatin1String("Online Update selesai dijalankan"))) << qPrintable(out.status);
    // Both packages stay for later runs; the work folder is emptied when the window closes.
    EXPECT_TRUE(QFileInfo::exists(f.database + QStringLiteral("/Update/UPD20150801.zip")));
    update::ClearWorkFolder(f.database);
    EXPECT_EQ(QDir(f.database + QStringLiteral("/Update/Temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

TEST(UpdateRun, AFailedOrStoppedTransferLeavesTheDataAlone)
{
    const struct
    {
        const char* name;
        std::function<void(RunFixture&)> spoil;
        update::RunEnd end;
        const char* status; // part of the last status
        bool fetchesCachedAgain;
    } cases[] = {
        {"a package the server does not have",
         [](RunFixture& f) { ASSERT_TRUE(QFile::remove(f.server.folder + QStringLiteral("/UPD20150801.zip"))); },
         update::RunEnd::Failed, "404", false},
        {"a package of another length than listed",
         [](RunFixture& f) {
             QFile p(f.server.folder + QStringLiteral("/UPD20150801.zip"));
             ASSERT_TRUE(p.open(QIODevice::Append));
             p.write("trailing");
         },
         update::RunEnd::Failed, "bukan", false},
        {"a cached package of the right length that does not open",
         [](RunFixture& f) {
             // Its end record is gone: the archive does not open.
             QFile p(f.database + QStringLiteral("/Update/UPD20150701.zip"));
             ASSERT_TRUE(p.open(QIODevice::ReadWrite));
             ASSERT_TRUE(p.seek(p.size() - 22));
             p.write(QByteArray(22, '\0'));
             QFile::remove(f.server.folder + QStringLiteral("/UPD20150801.zip"));
         },
         update::RunEnd::Failed, "404", true},
        {"the server fails the package with 500",
         [](RunFixture& f) { f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("500")); },
         update::RunEnd::Failed, "Error #500  HTTP 500", false},
        {"the server fails the version file with 500",
         [](RunFixture& f) { f.server.setFault(QStringLiteral("updver.txt"), QStringLiteral("500")); },
         update::RunEnd::Failed, "Error #500  HTTP 500", false},
        {"the server has no package list",
         [](RunFixture& f) { ASSERT_TRUE(QFile::remove(f.server.folder + QStringLiteral("/UPDHIST.zip"))); },
         update::RunEnd::Failed, "Error #404  HTTP 404", false},
        {"the server stalls past the time-out",
         [](RunFixture& f) { f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("stall 60")); },
         update::RunEnd::Failed, "Error: Operation Timed Out.", false},
        {"the server closes before the length it announced",
         [](RunFixture& f) { f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("longer")); },
         update::RunEnd::Failed, "Error #", false},
        {"the server announces a shorter length than the package's",
         [](RunFixture& f) { f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("shorter")); },
         update::RunEnd::Failed, "bukan", false},
        {"a package with an entry that climbs out of its folder",
         [](RunFixture& f) { RenameEntry(f.server.folder + QStringLiteral("/UPD20150801.zip"), "Readme.rtf", "../../../e"); },
         update::RunEnd::Failed, "paket ditolak", false},
        {"a package list with an entry that climbs out of its folder",
         [](RunFixture& f) { RenameEntry(f.server.folder + QStringLiteral("/UPDHIST.zip"), "UPDHIST.dbf", "../../e.dbf"); },
         update::RunEnd::Failed, "bukan nama file", false},
        {"a stop during a download",
         [](RunFixture& f) {
             f.reporter.onProgress = [&f](qint64 received, qint64) {
                 if (received > 0 && f.reporter.stop)
                     f.reporter.stop();
             };
         },
         update::RunEnd::Cancelled, "Error: Transfer Aborted.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        ASSERT_TRUE(f.server.url.isValid());
        f.write(QDate(2015, 7, 1));
        f.write(QDate(2015, 8, 1));
        ASSERT_TRUE(QFile::copy(f.server.folder + QStringLiteral("/UPD20150701.zip"),
                                f.database + QStringLiteral("/Update/UPD20150701.zip")));
        c.spoil(f);
        if (testing::Test::HasFatalFailure())
            return;
        const QByteArray local = f.localVersion();
        auto before = updatetest::Snapshot(f.database);
        update::RunSettings s;
        s.databaseFolder = f.database;
        s.serverFolder = update::ServerFolder(f.server.url, 1);
        s.lastUpdateDate = QStringLiteral("20150630");
        s.proxy.mode = net::ProxyMode::None;
        s.timeoutMs = 3000; // a local transfer is never silent this long; a stall is
        update::UpdateRun run(s, f.reporter);
        f.reporter.stop = [&run] { run.requestStop(); };
        const update::RunOutcome out = run.run();
        EXPECT_EQ(out.end, c.end) << qPrintable(out.status);
        EXPECT_TRUE(out.status.contains(QLatin1String(c.status))) << qPrintable(out.status);
        EXPECT_EQ(f.localVersion(), local);
        // Nothing but the downloads folder changed.
        QStringList changed = updatetest::Differences(before, updatetest::Snapshot(f.database));
        changed.removeIf([](const QString& n) { return n.startsWith(QLatin1String("Update/UPD2015")); });
        EXPECT_EQ(changed, QStringList());
        EXPECT_EQ(f.server.requests().contains(QStringLiteral("/files/VRSRV1/UPD20150701.zip 200")), c.fetchesCachedAgain)
            << qPrintable(f.server.requests().join(QLatin1Char(' ')));
        // Nothing was written outside the work folder by an archive entry.
        for (const char* outside : {"/e", "/e.dbf", "/Update/e", "/Update/e.dbf", "/Update/Temp/e"})
            EXPECT_FALSE(QFileInfo::exists(f.database + QLatin1String(outside))) << outside;
        // A package that was not accepted is not kept under its name.
        if (c.end == update::RunEnd::Failed && !c.fetchesCachedAgain) {
            EXPECT_FALSE(QFileInfo::exists(f.database + QStringLiteral("/Update/UPD20150801.zip")));
        }
    }
}

} // namespace
