// The update run against a local server (the tests' HTTP server on 127.0.0.1 serving the server
// folders the package writer makes), with a request log that proves what was fetched.
#include "sampledb/packages.h"
#include "update/updaterun.h"
#include "testsupport.h"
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
    QString database;
    RecordingRun reporter;

    RunFixture() : database(dir.filePath(QStringLiteral("db"))) { updatetest::CopySampleDatabase(database); }
    // Over a database of the caller's.
    explicit RunFixture(QString sharedDatabase) : database(std::move(sharedDatabase)) {}

    void write(const QDate& date, QStringList families = {QStringLiteral("ARTIKELDATA")})
    {
        sampledata::PackageSpec s;
        s.date = date;
        s.families = std::move(families);
        s.ids = {1, 2};
        const common::ErrorInfo e = updatetest::Packages(80).write(server.folder, s);
        ASSERT_FALSE(e) << qPrintable(e.text);
    }
    update::RunOutcome run(const QString& lastUpdateDate = QStringLiteral("20150630"))
    {
        update::RunSettings s;
        s.databaseFolder = database;
        s.serverFolder = update::ServerFolder(server.url(), 1);
        s.lastUpdateDate = lastUpdateDate;
        s.proxy.mode = net::ProxyMode::None;
        s.timeoutMs = testsupport::kLocalTransferTimeoutMs;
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
    ASSERT_TRUE(f.server.url().isValid());
    f.write(QDate(2015, 7, 1));
    const QByteArray local = f.localVersion();

    // No local version file: no request at all.
    ASSERT_TRUE(QFile::rename(f.database + QStringLiteral("/Update/updver.txt"), f.database + QStringLiteral("/v")));
    update::RunOutcome out = f.run();
    EXPECT_EQ(out.end, update::RunEnd::NoLocalVersion);
    EXPECT_TRUE(out.status.startsWith(QLatin1String("File updver.txt dalam Folder : "))) << qPrintable(out.status);
    EXPECT_EQ(f.server.log(), QStringList());
    ASSERT_TRUE(QFile::rename(f.database + QStringLiteral("/v"), f.database + QStringLiteral("/Update/updver.txt")));

    // Equal or older: up to date, only the version file fetched. A line 2 that is not a real
    // date is an error, never newer data.
    // A missing line 2 is an index out of range (9); the number and its description stand side by
    // side.
    const struct
    {
        QByteArray text;
        update::RunEnd end;
        const char* status; // the start of the last status
    } cases[] = {
        {"Vestara 6.0\r\n20150630", update::RunEnd::UpToDate, "Tidak ada data yang perlu di-update."},
        {"Vestara 6.0\r\n20150630\r\nmore\r\n", update::RunEnd::UpToDate, "Tidak ada data yang perlu di-update."},
        {"Vestara 6.0\r\n20140101", update::RunEnd::UpToDate, "Tidak ada data yang perlu di-update."},
        {"20150901", update::RunEnd::Failed, "Error #9File updver.txt"},
        {"Vestara 6.0\n20150901\n", update::RunEnd::Failed, "Error #9File updver.txt"},
        {"<html>\r\n<body>Not here</body></html>", update::RunEnd::Failed, "Error #5File updver.txt"},
        {"Vestara 6.0\r\n20151341", update::RunEnd::Failed, "Error #5File updver.txt"},
        {"Vestara 6.0\r\n2015090", update::RunEnd::Failed, "Error #5File updver.txt"},
    };
    const auto before = updatetest::Snapshot(f.database);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        f.server.setVersion(c.text);
        f.server.clearLog();
        out = f.run();
        EXPECT_EQ(out.end, c.end) << qPrintable(out.status);
        EXPECT_TRUE(out.status.startsWith(QLatin1String(c.status))) << qPrintable(out.status);
        EXPECT_EQ(f.server.log(), QStringList{kVersion});
    }
    EXPECT_EQ(updatetest::Differences(before, updatetest::Snapshot(f.database)), QStringList());
    EXPECT_EQ(f.localVersion(), local);
}

TEST(UpdateRun, NewerPackagesAreFetchedOnceInstalledAndTheDateAdvances)
{
    RunFixture f;
    ASSERT_TRUE(f.server.url().isValid());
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
    EXPECT_EQ(f.server.log(), (QStringList{kVersion, kList, QStringLiteral("/files/VRSRV1/UPD20150801.zip 200")}));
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
        // Part of the last status; "%P" stands for the listed length of the package, "%L" for the
        // length of the list and "%E" for the 1000 bytes more that "longer" announces for it.
        const char* status;
        bool fetchesCachedAgain;
        // Only the stalled server is given a short time-out: every other case ends the same way
        // however slowly a busy machine moves the bytes.
        int timeoutMs = testsupport::kLocalTransferTimeoutMs;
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
         update::RunEnd::Failed, "Error #0  The reply announces", false},
        {"a package longer than listed, sent without a length",
         [](RunFixture& f) {
             QFile p(f.server.folder + QStringLiteral("/UPD20150801.zip"));
             ASSERT_TRUE(p.open(QIODevice::Append));
             p.write(QByteArray(5000, 'x'));
             p.close();
             f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("nolength 0.01"));
         },
         update::RunEnd::Failed, "Error #0  The reply passed the %P bytes expected", false},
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
         update::RunEnd::Failed, "Error: Operation Timed Out.", false, 3000},
        {"the server announces a package longer than listed",
         [](RunFixture& f) { f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("longer")); },
         update::RunEnd::Failed, "bytes, more than the %P expected", false},
        {"the server closes the list before the length it announced",
         [](RunFixture& f) { f.server.setFault(QStringLiteral("UPDHIST.zip"), QStringLiteral("longer")); },
         update::RunEnd::Failed, "Error #0  The transfer ended early: %L of %E bytes received", false},
        {"a list larger than any list, sent without a length",
         [](RunFixture& f) {
             QFile p(f.server.folder + QStringLiteral("/UPDHIST.zip"));
             ASSERT_TRUE(p.open(QIODevice::Append));
             p.write(QByteArray(update::kListMaxBytes, 'x'));
             p.close();
             f.server.setFault(QStringLiteral("UPDHIST.zip"), QStringLiteral("nolength 0.01"));
         },
         update::RunEnd::Failed, "Error #0  The reply passed the 33554432 bytes expected", false},
        {"the server announces a list larger than any list",
         [](RunFixture& f) { f.server.setFault(QStringLiteral("UPDHIST.zip"), QStringLiteral("announce 40000000")); },
         update::RunEnd::Failed, "Error #0  The reply announces 40000000 bytes, more than the 33554432 expected", false},
        {"the server announces a version file larger than any version file",
         [](RunFixture& f) { f.server.setFault(QStringLiteral("updver.txt"), QStringLiteral("announce 2000000")); },
         update::RunEnd::Failed, "Error #0  The reply announces 2000000 bytes, more than the 1048576 expected", false},
        {"the server announces a shorter length than the package's",
         [](RunFixture& f) { f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("shorter")); },
         update::RunEnd::Failed, "bukan", false},
        {"a package with an entry that climbs out of its folder",
         [](RunFixture& f) { RenameEntry(f.server.folder + QStringLiteral("/UPD20150801.zip"), "Readme.rtf", "../../../e"); },
         update::RunEnd::Failed, "paket ditolak", false},
        {"a package list with an entry that climbs out of its folder",
         [](RunFixture& f) { RenameEntry(f.server.folder + QStringLiteral("/UPDHIST.zip"), "UPDHIST.dbf", "../../e.dbf"); },
         update::RunEnd::Failed, "Error #52UPDHIST.zip memuat \"../../e.dbf\", yang bukan nama file", false},
        {"a stop during a download",
         [](RunFixture& f) {
             f.reporter.onProgress = [&f](qint64 received, qint64) {
                 if (received > 0 && f.reporter.stop)
                     f.reporter.stop();
             };
         },
         update::RunEnd::Cancelled, "Error: Transfer Aborted.", false},
    };
    // The cases share one database (a copy of 70 MB, read whole for each picture of it): each checks
    // that its run left the database as it was, so the next starts from the same files once the
    // downloads and the work folder are as they were.
    QTemporaryDir shared;
    const QString database = shared.filePath(QStringLiteral("db"));
    updatetest::CopySampleDatabase(database);
    if (testing::Test::HasFatalFailure())
        return;
    const auto before = updatetest::Snapshot(database);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir downloads(database + QStringLiteral("/Update"));
        for (const QString& name : downloads.entryList({QStringLiteral("UPD2015*")}, QDir::Files))
            ASSERT_TRUE(downloads.remove(name)) << qPrintable(name);
        update::ClearWorkFolder(database);
        RunFixture f(database);
        ASSERT_TRUE(f.server.url().isValid());
        f.write(QDate(2015, 7, 1));
        f.write(QDate(2015, 8, 1));
        ASSERT_TRUE(QFile::copy(f.server.folder + QStringLiteral("/UPD20150701.zip"),
                                f.database + QStringLiteral("/Update/UPD20150701.zip")));
        const qint64 listed = QFileInfo(f.server.folder + QStringLiteral("/UPD20150801.zip")).size();
        const qint64 list = QFileInfo(f.server.folder + QStringLiteral("/UPDHIST.zip")).size();
        const QString status = QString::fromUtf8(c.status)
                                   .replace(QLatin1String("%P"), QString::number(listed))
                                   .replace(QLatin1String("%L"), QString::number(list))
                                   .replace(QLatin1String("%E"), QString::number(list + 1000));
        c.spoil(f);
        if (testing::Test::HasFatalFailure())
            return;
        const QByteArray local = f.localVersion();
        update::RunSettings s;
        s.databaseFolder = f.database;
        s.serverFolder = update::ServerFolder(f.server.url(), 1);
        s.lastUpdateDate = QStringLiteral("20150630");
        s.proxy.mode = net::ProxyMode::None;
        s.timeoutMs = c.timeoutMs;
        update::UpdateRun run(s, f.reporter);
        f.reporter.stop = [&run] { run.requestStop(); };
        const update::RunOutcome out = run.run();
        EXPECT_EQ(out.end, c.end) << qPrintable(out.status);
        EXPECT_TRUE(out.status.contains(status)) << qPrintable(out.status);
        EXPECT_EQ(f.localVersion(), local);
        // Nothing but the downloads folder changed.
        QStringList changed = updatetest::Differences(before, updatetest::Snapshot(f.database));
        changed.removeIf([](const QString& n) { return n.startsWith(QLatin1String("Update/UPD2015")); });
        EXPECT_EQ(changed, QStringList());
        EXPECT_EQ(f.server.log().contains(QStringLiteral("/files/VRSRV1/UPD20150701.zip 200")), c.fetchesCachedAgain)
            << qPrintable(f.server.log().join(QLatin1Char(' ')));
        // Nothing was written outside the work folder by an archive entry.
        for (const char* outside : {"/e", "/e.dbf", "/Update/e", "/Update/e.dbf", "/Update/Temp/e"})
            EXPECT_FALSE(QFileInfo::exists(f.database + QLatin1String(outside))) << outside;
        // A package that was not accepted is not kept under its name.
        if (c.end == update::RunEnd::Failed && !c.fetchesCachedAgain) {
            EXPECT_FALSE(QFileInfo::exists(f.database + QStringLiteral("/Update/UPD20150801.zip")));
        }
    }
}

TEST(UpdateRun, ADamagedPackageListIsRefusedWhole)
{
    // The list is checked whole before a package is listed from it: nothing is fetched or
    // installed, and the data date stays.
    const struct
    {
        const char* name;
        std::function<void(const QString& list)> spoil;
        const char* problem;
    } cases[] = {
        {"a list cut inside its last record",
         [](const QString& list) {
             updatetest::EditTable(list, nullptr, [](QByteArray& dbf, int, int, int, int) {
                 if (dbf.endsWith('\x1a'))
                     dbf.chop(1);
                 dbf.chop(5);
             });
         },
         "the header counts 2 records but the file holds 1"},
        {"a list memo pointer that is not a number",
         [](const QString& list) { updatetest::SetMemoPointer(list, "KETERANGAN", 1, "**********"); },
         "memo pointer \"**********\""},
        // Records a reader of the list would not see whole: the later package would be skipped
        // while the date claimed it.
        {"a list whose header counts one record fewer than it holds",
         [](const QString& list) {
             updatetest::EditTable(list, nullptr,
                                   [](QByteArray& dbf, int, int, int, int) { dbf[4] = char(dbf[4] - 1); });
         },
         "the header counts 1 records but the file holds 1 more whole one after them"},
        {"a later package's date garbled",
         [](const QString& list) {
             updatetest::EditTable(list, "TGL",
                                   [](QByteArray& dbf, int headerLength, int recordLength, int offset, int) {
                                       dbf.replace(headerLength + recordLength + offset, 8, "2015XX01");
                                   });
         },
         "rekaman 2, kolom TGL: \"2015XX01\" bukan tanggal"},
        {"a later package's date blank",
         [](const QString& list) {
             updatetest::EditTable(list, "TGL",
                                   [](QByteArray& dbf, int headerLength, int recordLength, int offset, int) {
                                       dbf.replace(headerLength + recordLength + offset, 8, "        ");
                                   });
         },
         "rekaman 2: TGL kosong, bukan tanggal"},
        {"a package's length that is not a number",
         [](const QString& list) {
             updatetest::EditTable(
                 list, "REALSIZE",
                 [](QByteArray& dbf, int headerLength, int recordLength, int offset, int width) {
                     dbf.replace(headerLength + recordLength + offset, width, QByteArray(width, '*'));
                 });
         },
         "rekaman 2, kolom REALSIZE: \"************\" bukan angka"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        ASSERT_TRUE(f.server.url().isValid());
        f.write(QDate(2015, 7, 1));
        f.write(QDate(2015, 8, 1));
        updatetest::EditServerList(f.server.folder, c.spoil);
        if (testing::Test::HasFatalFailure())
            return;
        const QByteArray local = f.localVersion();
        const auto before = updatetest::Snapshot(f.database);
        const update::RunOutcome out = f.run();
        EXPECT_EQ(out.end, update::RunEnd::Failed) << qPrintable(out.status);
        EXPECT_TRUE(out.status.startsWith(QLatin1String("Error #"))) << qPrintable(out.status);
        EXPECT_TRUE(out.status.contains(QLatin1String("Daftar paket UPDHIST rusak: ")))
            << qPrintable(out.status);
        EXPECT_TRUE(out.status.contains(QLatin1String(c.problem))) << qPrintable(out.status);
        EXPECT_EQ(f.reporter.rows, QStringList());
        EXPECT_EQ(f.server.log(), (QStringList{kVersion, kList}));
        EXPECT_EQ(updatetest::Differences(before, updatetest::Snapshot(f.database)), QStringList());
        EXPECT_EQ(f.localVersion(), local);
    }
}

TEST(UpdateRun, TheDataDateGoesNoFurtherThanThePackagesThatWentIn)
{
    // The server's version file claims a later date than its newest package: the date advances to
    // that package, so a package the server lists later under an earlier date is still offered.
    RunFixture f;
    ASSERT_TRUE(f.server.url().isValid());
    f.write(QDate(2015, 7, 1));
    f.write(QDate(2015, 8, 1));
    f.server.setVersion("Vestara 6.0\r\n20150901");
    const update::RunOutcome out = f.run();
    ASSERT_EQ(out.end, update::RunEnd::Done) << qPrintable(out.status);
    EXPECT_EQ(out.newDate, QStringLiteral("20150801"));
    EXPECT_EQ(f.localVersion(), QByteArray("Vestara 6.0\r\n20150801\r\n"));

    f.write(QDate(2015, 8, 15));
    f.server.setVersion("Vestara 6.0\r\n20150901");
    f.server.clearLog();
    const update::RunOutcome next = f.run(out.newDate);
    ASSERT_EQ(next.end, update::RunEnd::Done) << qPrintable(next.status);
    EXPECT_EQ(f.reporter.rows.last(), QStringLiteral("UPD20150815.zip"));
    EXPECT_EQ(next.newDate, QStringLiteral("20150815"));
}

TEST(UpdateRun, ATransferFailureIsSaidForWhatItIs)
{
    const struct
    {
        net::Status status;
        int httpStatus;
        const char* errorText;
        const char* shown;
    } cases[] = {
        {net::Status::IdleTimeout, 200, "no data received for 30000 ms", "Error: Operation Timed Out."},
        {net::Status::Cancelled, 200, "transfer cancelled", "Error: Transfer Aborted."},
        {net::Status::HttpError, 404, "HTTP 404 Not Found", "Error #404  HTTP 404 Not Found"},
        {net::Status::Truncated, 200, "the transfer ended early: 50 of 100 bytes received",
         "Error #0  The transfer ended early: 50 of 100 bytes received"},
        {net::Status::DiskFull, 200, "cannot write /db/Update/UPD1.zip: the disk is full",
         "Error #61  Cannot write /db/Update/UPD1.zip: the disk is full"},
        {net::Status::FileError, 200, "cannot write /db/Update/UPD1.zip: Permission denied",
         "Error #75  Cannot write /db/Update/UPD1.zip: Permission denied"},
        {net::Status::ConnectionRefused, 0, "Connection refused", "Error #0  Connection refused"},
    };
    for (const auto& c : cases) {
        net::Result r;
        r.status = c.status;
        r.httpStatus = c.httpStatus;
        r.errorText = QString::fromLatin1(c.errorText);
        EXPECT_EQ(update::TransferErrorText(r).toStdString(), c.shown);
    }
}

TEST(UpdateRun, APackageIsAskedForByItsNameWhateverItHolds)
{
    RunFixture f;
    ASSERT_TRUE(f.server.url().isValid());
    sampledata::PackageSpec s;
    s.name = QStringLiteral("UPD 2015?08#1%.zip");
    s.date = QDate(2015, 8, 1);
    s.families = {QStringLiteral("ARTIKELDATA")};
    s.ids = {1, 2};
    ASSERT_FALSE(updatetest::Packages(80).write(f.server.folder, s));

    const update::RunOutcome out = f.run();
    EXPECT_EQ(out.end, update::RunEnd::Done) << qPrintable(out.status);
    EXPECT_EQ(f.server.log(),
              (QStringList{kVersion, kList, QStringLiteral("/files/VRSRV1/UPD%202015%3F08%231%25.zip 200")}));
    EXPECT_TRUE(QFileInfo(f.database + QStringLiteral("/Update/UPD 2015?08#1%.zip")).isFile());
}

TEST(UpdateRun, LinksPlantedInTheUpdateFoldersAreNeverFollowed)
{
    enum class Kind
    {
        File,  // the link leads to a file of the outside folder
        Folder // the link leads to the outside folder itself
    };
    const struct
    {
        const char* at; // below the database folder
        Kind kind;
        QStringList families;
    } cases[] = {
        {"Update/UPD20150801.zip", Kind::File, {QStringLiteral("ARTIKELDATA")}},
        {"Update/Temp/UPDHIST.zip", Kind::File, {QStringLiteral("ARTIKELDATA")}},
        {"Update/Temp", Kind::Folder, {QStringLiteral("ARTIKELDATA")}},
        {"Update/Temp/UPDHIST.dbf", Kind::File, {QStringLiteral("ARTIKELDATA")}},
        {"Update/Temp/UPD20150801.zip", Kind::Folder, {QStringLiteral("ARTIKELDATA")}},
        {"Update/Temp/PERATURAN.dbf", Kind::File, {QStringLiteral("PERATURANDATA")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        RunFixture f;
        ASSERT_TRUE(f.server.url().isValid());
        f.write(QDate(2015, 8, 1), c.families);
        // The outside folder lies in the test's own temporary folder, beside the database.
        const QString outside = f.dir.filePath(QStringLiteral("outside"));
        testsupport::WriteFile(outside + QStringLiteral("/target.bin"), "outside file\r\n");
        testsupport::WriteFile(outside + QStringLiteral("/UPDHIST.dbf"), "not the list\r\n");
        testsupport::WriteFile(outside + QStringLiteral("/notes/keep.txt"), "keep me\r\n");
        const auto outsideBefore = updatetest::Snapshot(outside);
        ASSERT_EQ(outsideBefore.size(), 3);

        const QString link = f.database + QLatin1Char('/') + QLatin1String(c.at);
        QDir().mkpath(QFileInfo(link).absolutePath());
        QDir(link).removeRecursively();
        const QString target = c.kind == Kind::File ? outside + QStringLiteral("/target.bin") : outside;
        ASSERT_TRUE(QFile::link(target, link));

        const update::RunOutcome out = f.run();
        EXPECT_EQ(out.end, update::RunEnd::Done) << qPrintable(out.status);
        EXPECT_EQ(updatetest::Differences(outsideBefore, updatetest::Snapshot(outside)).join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_TRUE(QFileInfo(f.database + QStringLiteral("/Update/UPD20150801.zip")).isFile());
        EXPECT_FALSE(QFileInfo(f.database + QStringLiteral("/Update/UPD20150801.zip")).isSymLink());

        // Closing the window empties the work folder, and only it.
        update::ClearWorkFolder(f.database);
        EXPECT_EQ(updatetest::Differences(outsideBefore, updatetest::Snapshot(outside)).join(QLatin1Char(' ')).toStdString(), "");
        const QFileInfo work(f.database + QStringLiteral("/Update/Temp"));
        EXPECT_TRUE(work.isDir() && !work.isSymLink());
        EXPECT_EQ(QDir(work.filePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

} // namespace
