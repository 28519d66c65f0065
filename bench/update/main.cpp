// vestara-bench-update: the installation of update packages and the download of the package list,
// their time and peak memory.
//
//   vestara-bench-update [--work DIR] [--measure WHAT] [--regulations N] [--package N]
//                        [--templates N,N,...] [--list-mb M] [--repeats N]
//
// WHAT is a comma-separated choice of (default "regulations"):
//
//   regulations  A package of new regulations installed into a large database: the staging table,
//                both word indexes (LISTHAL, LISTISI) extended, the regulations merged into DFRULE,
//                the history, and the journalled replacement of every changed table. Prepares (once
//                per work folder; kept for later runs) a database of N regulations (50,000) and a
//                server folder with one package holding regulations N+1 to N+package (5,000) cut
//                from a sample of N+package regulations. The copy of the database is outside the
//                timing, the unpacking of the package inside it.
//   templates    A package of tax forms whose templates archive ("Formulir.zip") holds N entries in
//                one folder (1,000, 3,000 and 9,000 by default), installed into the small sample
//                database: only the installation is timed, the unpacking of the package is not.
//   list         The download of a package list "UPDHIST.zip" of about M MB (31 by default; the run
//                takes no more than 32 MB), its unpacking and reading, by the update run against a
//                local HTTP server of this program; beside it the same run over a list of one
//                package, whose peak is what the process needs without the large list.
//
// Each repeat runs in a child process of this program, so its peak memory is its own.
#include "common/files.h"
#include "common/tablecalls.h"
#include "sampledb/packages.h"
#include "sampledb/sampledata.h"
#include "update/families.h"
#include "update/history.h"
#include "update/installer.h"
#include "update/packages.h"
#include "update/reporter.h"
#include "update/updaterun.h"
#include "xbase/engine.h"
#include "xbase/table.h"
#include "zip/zip.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

const QString kTemplatePrefix = QStringLiteral("Formulir bench ");

void fail(const QString& text)
{
    std::fprintf(stderr, "vestara-bench-update: %s\n", qPrintable(text));
    std::exit(1);
}

bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

double elapsedMs(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The peak of this process's resident memory, in KiB. The process's own: the rusage figure starts
// from the parent's size at the fork (Linux keeps it across exec), the high-water mark does not.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child's last line: "<ms> <peak KiB>".
int report(double ms)
{
    std::printf("%.1f %ld\n", ms, peakKiB());
    return 0;
}

struct Figures
{
    std::vector<double> times;
    long peak = 0;

    double median() const
    {
        std::vector<double> t = times;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    double fastest() const { return *std::min_element(times.begin(), times.end()); }
    double peakMiB() const { return double(peak) / 1024.0; }
};

// Runs this program once more with `arguments` and adds its figures. The event loop turns while it
// runs, so a server of this process answers it.
void runChild(const QStringList& arguments, Figures& figures)
{
    QProcess child;
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted(-1))
        fail(QStringLiteral("the child does not start: %1").arg(child.errorString()));
    loop.exec();
    child.waitForFinished(-1);
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> values = lines.last().trimmed().split(' ');
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || values.size() != 2)
        fail(
            QStringLiteral("the child failed: %1").arg(QString::fromLocal8Bit(child.readAllStandardError())));
    figures.times.push_back(values[0].toDouble());
    figures.peak = std::max(figures.peak, values[1].toLong());
}

// The packages the list of `server` names after the database's data date, each unpacked in the
// work folder of `database`; the list stays open in `engine`.
struct Unpacked
{
    xbase::Table* list = nullptr;
    std::vector<update::ListedPackage> packages;
};

Unpacked unpackNewerPackages(xbase::Engine& engine, const QString& server, const QString& database)
{
    const QString work = QDir(database).filePath(QStringLiteral("Update/Temp"));
    auto list = update::OpenPackageList(engine, QDir(server).filePath(QStringLiteral("UPDHIST.zip")), work);
    if (!list.ok())
        fail(list.error.text);
    auto packages = update::ListNewerPackages(engine, *list.value, QStringLiteral("20150630"));
    if (!packages.ok())
        fail(packages.error.text);
    for (const update::ListedPackage& p : packages.value)
        if (const common::ErrorInfo e = update::UnpackPackage(QDir(server).filePath(p.name), work, p.name))
            fail(e.text);
    return {list.value, packages.value};
}

// Installs them into `database`, whose data date advances.
void install(xbase::Engine& engine, const Unpacked& unpacked, const QString& database)
{
    update::InstallOptions options;
    options.databaseFolder = database;
    options.versionText = "Vestara 6.0\r\n20150701";
    const update::InstallOutcome out =
        update::InstallPackages(engine, *unpacked.list, unpacked.packages, options, update::SilentReporter());
    if (out.error)
        fail(out.error.text);
}

// --- a package of new regulations -----------------------------------------------------------

// The child: unpack and install.
int installRegulationsOnce(const QString& server, const QString& database)
{
    QElapsedTimer clock;
    clock.start();
    xbase::Engine engine;
    install(engine, unpackNewerPackages(engine, server, database), database);
    return report(elapsedMs(clock));
}

void measureRegulations(const QString& work, int count, int extra, int repeats)
{
    const QString server = QDir(work).filePath(QStringLiteral("server"));
    const QString tag = QStringLiteral("%1+%2").arg(count).arg(extra);
    const QString database = QDir(work).filePath(QStringLiteral("database-") + tag);
    const QString ready = QDir(work).filePath(QStringLiteral("ready-") + tag);
    if (!QFileInfo::exists(ready)) {
        // What an earlier size prepared goes (the other measurements' folders stay).
        for (const QString& old : QDir(work).entryList({QStringLiteral("server"), QStringLiteral("settings"),
                                                        QStringLiteral("run"), QStringLiteral("database-*"),
                                                        QStringLiteral("ready-*")},
                                                       QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
            const QString path = QDir(work).filePath(old);
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        QDir().mkpath(work);
        std::printf("Preparing %d regulations and a package of %d (once) ...\n", count, extra);
        std::fflush(stdout);
        QElapsedTimer clock;
        clock.start();
        sampledata::Options options;
        options.regulations = count;
        if (const common::ErrorInfo e = sampledata::BuildSampleDatabase(QDir(work).filePath(QStringLiteral("settings")),
                                                                         database, options))
            fail(e.text);
        options.regulations = count + extra;
        sampledata::PackageWriter writer(options);
        if (writer.error())
            fail(writer.error().text);
        sampledata::PackageSpec spec;
        spec.date = QDate(2015, 7, 1);
        spec.families = {QStringLiteral("PERATURANDATA")};
        for (int id = count + 1; id <= count + extra; ++id)
            spec.ids.push_back(id);
        if (const common::ErrorInfo e = writer.write(server, spec))
            fail(e.text);
        QFile(ready).open(QIODevice::WriteOnly);
        std::printf("  prepared in %.0f s\n", double(clock.elapsed()) / 1000.0);
    }

    Figures figures;
    const QString copy = QDir(work).filePath(QStringLiteral("run"));
    for (int i = 0; i < repeats; ++i) {
        QDir(copy).removeRecursively();
        if (!copyFolder(database, copy))
            fail(QStringLiteral("cannot copy the database"));
        runChild({QStringLiteral("--work"), work, QStringLiteral("--install-into"), copy}, figures);
        QDir(copy).removeRecursively();
    }
    std::printf("install %d regulations into %d: median %.0f ms (fastest %.0f), peak memory %.1f MiB\n",
                extra, count, figures.median(), figures.fastest(), figures.peakMiB());
}

// --- a templates archive --------------------------------------------------------------------

// A templates archive of `count` small files in one folder.
void writeTemplates(const QString& path, int count)
{
    QFile::remove(path);
    zipx::Writer zip;
    zipx::Result r = zip.open(path);
    for (int i = 0; r && i < count; ++i) {
        QByteArray bytes = "%PDF-1.4\n% template " + QByteArray::number(i) + "\n";
        bytes += QByteArray(2048 - bytes.size(), char('a' + i % 26));
        r = zip.addData(kTemplatePrefix + QStringLiteral("%1.pdf").arg(i, 5, 10, QLatin1Char('0')), bytes);
    }
    if (r)
        r = zip.commit();
    if (!r)
        fail(QStringLiteral("%1 cannot be written: %2").arg(path, r.error));
}

// The child: unpack the package, put a templates archive of `count` entries in it, and install it.
int installTemplatesOnce(const QString& server, const QString& database, int count)
{
    xbase::Engine engine;
    const Unpacked unpacked = unpackNewerPackages(engine, server, database);
    if (unpacked.packages.size() != 1)
        fail(QStringLiteral("the list does not give the package of templates"));
    const QString folder =
        QDir(database).filePath(QStringLiteral("Update/Temp/") + unpacked.packages.front().name);
    for (const QString& old : QDir(folder).entryList({QLatin1String(update::kFormsArchive)}, QDir::Files))
        QFile::remove(QDir(folder).filePath(old));
    writeTemplates(QDir(folder).filePath(QLatin1String(update::kFormsArchive)), count);

    QElapsedTimer clock;
    clock.start();
    install(engine, unpacked, database);
    const double ms = elapsedMs(clock);
    const QDir forms(QDir(database).filePath(QLatin1String(update::kFormsFolder)));
    const qsizetype installed = forms.entryList({kTemplatePrefix + QLatin1Char('*')}, QDir::Files).size();
    if (installed != count)
        fail(QStringLiteral("%1 templates installed, not %2").arg(installed).arg(count));
    return report(ms);
}

void measureTemplates(const QString& work, const QList<int>& counts, int repeats)
{
    const QString folder = QDir(work).filePath(QStringLiteral("templates"));
    const QString server = QDir(folder).filePath(QStringLiteral("server"));
    const QString database = QDir(folder).filePath(QStringLiteral("database"));
    const QString ready = QDir(folder).filePath(QStringLiteral("ready"));
    if (!QFileInfo::exists(ready)) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        std::printf("Preparing the small sample database and a package of tax forms (once) ...\n");
        std::fflush(stdout);
        const sampledata::Options options;
        if (const common::ErrorInfo e = sampledata::BuildSampleDatabase(
                QDir(folder).filePath(QStringLiteral("settings")), database, options))
            fail(e.text);
        sampledata::PackageWriter writer(options);
        if (writer.error())
            fail(writer.error().text);
        sampledata::PackageSpec spec;
        spec.date = QDate(2015, 7, 1);
        spec.families = {QStringLiteral("FORMULIR")};
        if (const common::ErrorInfo e = writer.write(server, spec))
            fail(e.text);
        QFile(ready).open(QIODevice::WriteOnly);
    }
    const QString copy = QDir(folder).filePath(QStringLiteral("run"));
    for (const int count : counts) {
        Figures figures;
        for (int i = 0; i < repeats; ++i) {
            QDir(copy).removeRecursively();
            if (!copyFolder(database, copy))
                fail(QStringLiteral("cannot copy the database"));
            runChild({QStringLiteral("--work"), work, QStringLiteral("--templates-into"), copy,
                      QStringLiteral("--templates"), QString::number(count)},
                     figures);
            QDir(copy).removeRecursively();
        }
        std::printf("install a templates archive of %d entries: median %.0f ms (fastest %.0f), peak memory "
                    "%.1f MiB\n",
                    count, figures.median(), figures.fastest(), figures.peakMiB());
        std::fflush(stdout);
    }
}

// --- the package list -----------------------------------------------------------------------

// The list a server sends without a length and without an end (well, after 1 GB).
const QByteArray kEndlessName = "endless/UPDHIST.zip";
constexpr qint64 kEndlessBytes = 1LL << 30;

// Serves the files below a folder over HTTP/1.1 on 127.0.0.1, a piece at a time, and the endless
// list at any path ending in kEndlessName.
class FileServer
{
public:
    explicit FileServer(QString root) : m_root(QDir::cleanPath(std::move(root)))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            fail(QStringLiteral("the local server does not listen"));
    }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path));
    }

private:
    void serve(QTcpSocket* socket)
    {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            const bool answered = request->contains("\r\n\r\n");
            request->append(socket->readAll());
            if (answered || !request->contains("\r\n\r\n"))
                return;
            const QByteArray target = request->left(request->indexOf('\r')).split(' ').value(1);
            if (target.endsWith(kEndlessName)) {
                sendEndless(socket);
                return;
            }
            const QString path = QDir::cleanPath(m_root + QUrl::fromPercentEncoding(target));
            auto file = std::make_shared<QFile>(path);
            if (!path.startsWith(m_root + QLatin1Char('/')) || !file->open(QIODevice::ReadOnly)) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n"
                          "Content-Length: " +
                          QByteArray::number(file->size()) + "\r\n\r\n");
            const auto more = [socket, file] {
                while (socket->bytesToWrite() < (1 << 20) && !file->atEnd())
                    socket->write(file->read(256 << 10));
                if (file->atEnd() && socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        });
    }

    // A body without a length that goes on for kEndlessBytes, far past any cap.
    static void sendEndless(QTcpSocket* socket)
    {
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
        auto sent = std::make_shared<qint64>(0);
        const QByteArray piece(256 << 10, 'x');
        const auto more = [socket, sent, piece] {
            while (socket->bytesToWrite() < (1 << 20) && *sent < kEndlessBytes) {
                socket->write(piece);
                *sent += piece.size();
            }
            if (*sent >= kEndlessBytes && socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    QString m_root;
    QTcpServer m_server;
};

// A package list of about `bytes` bytes in `server`: packages dated before the run's data date,
// each with notes that do not compress (so the archive is as long as what it holds), and the
// server's version file saying newer data exist.
void writeList(const QString& server, qint64 bytes)
{
    QTemporaryDir scratch;
    xbase::Engine engine;
    xbase::Table* list =
        engine.create(scratch.filePath(QStringLiteral("UPDHIST")), update::UpdateHistoryLayout());
    if (!list)
        fail(QStringLiteral("UPDHIST cannot be created: %1").arg(engine.errorText()));
    const auto field = [&](const char* name) { return common::d4field(list, QLatin1String(name)); };
    constexpr int kNotes = 64 << 10;
    const qint64 records = std::max<qint64>(1, bytes / kNotes);
    quint64 seed = 88172645463325252ULL;
    QByteArray notes(kNotes, Qt::Uninitialized);
    for (qint64 i = 0; i < records; ++i) {
        for (char& c : notes) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            c = char(seed >> 56);
        }
        const QString name = QStringLiteral("UPD2015%1.zip").arg(i, 5, 10, QLatin1Char('0'));
        int rc = list->appendStart();
        if (rc == 0)
            rc = list->blank();
        if (rc == 0) {
            field("IDHISTORY")->assignLong(i + 1);
            field("NAMAFILE")->assign(QStringView(name));
            field("TGL")->assignDate(xbase::julianFromQDate(QDate(2015, 1, 1)));
            field("REALSIZE")->assignLong(1000);
            field("KETERANGAN")->assignMemo(QByteArrayView(notes));
            rc = list->append();
        }
        if (rc != 0)
            fail(QStringLiteral("UPDHIST cannot be written: %1").arg(engine.errorText()));
    }
    engine.close(list);
    QDir().mkpath(server);
    zipx::Writer zip;
    zipx::Result r = zip.open(QDir(server).filePath(QStringLiteral("UPDHIST.zip")));
    for (const char* ext : {"dbf", "fpt"})
        if (r)
            r = zip.addFile(QStringLiteral("UPDHIST.") + QLatin1String(ext),
                            scratch.filePath(QStringLiteral("UPDHIST.") + QLatin1String(ext)));
    if (r)
        r = zip.commit();
    if (!r)
        fail(QStringLiteral("UPDHIST.zip cannot be written: %1").arg(r.error));
    if (const common::ErrorInfo e =
            common::WriteTextFile(QStringLiteral("Vestara 6.0\r\n20150701"),
                                  QDir(server).filePath(QStringLiteral("updver.txt")), false))
        fail(e.text);
}

// The child: an update run over the list at `serverFolder`; it reads the whole list and finds no
// package after the data date, or, with `refused`, stops the list's transfer at the cap. The window
// is held up for `holdMs` once, at the first report of the transfer's progress, as a repaint or a
// move of the window can hold it up while the bytes keep coming.
int listOnce(const QUrl& serverFolder, const QString& database, bool refused, int holdMs)
{
    QElapsedTimer clock;
    clock.start();
    update::RunSettings settings;
    settings.databaseFolder = database;
    settings.serverFolder = serverFolder;
    settings.lastUpdateDate = QStringLiteral("20150630");
    settings.proxy.mode = net::ProxyMode::None;
    struct HeldUpWindow : update::RunReporter
    {
        int holdMs = 0;
        void transferProgress(qint64 received, qint64) override
        {
            if (received > 0 && holdMs > 0) {
                QThread::msleep(holdMs);
                holdMs = 0;
            }
        }
    } window;
    window.holdMs = holdMs;
    update::UpdateRun run(settings, window);
    const update::RunOutcome out = run.run();
    if (refused ? out.end != update::RunEnd::Failed ||
                      !out.status.contains(QString::number(update::kListMaxBytes))
                : out.end != update::RunEnd::EmptyList)
        fail(QStringLiteral("the run ended otherwise than expected: %1").arg(out.status));
    return report(elapsedMs(clock));
}

void measureList(const QString& work, double megabytes, int holdMs, int repeats)
{
    const QString folder = QDir(work).filePath(QStringLiteral("list"));
    const QString tag = QString::number(megabytes);
    const QString ready = QDir(folder).filePath(QStringLiteral("ready-") + tag);
    const QString large = QStringLiteral("large/files/VRSRV1");
    const QString small = QStringLiteral("small/files/VRSRV1");
    if (!QFileInfo::exists(ready)) {
        QDir(folder).removeRecursively();
        std::printf("Preparing a package list of %s MB (once) ...\n", qPrintable(tag));
        std::fflush(stdout);
        writeList(QDir(folder).filePath(large), qint64(megabytes * 1024 * 1024));
        writeList(QDir(folder).filePath(small), 1);
        QFile(ready).open(QIODevice::WriteOnly);
    }
    // The endless list's server folder: the large list's version file, and no list of its own.
    const QString endless = QStringLiteral("endless");
    QDir().mkpath(QDir(folder).filePath(endless));
    QFile::remove(QDir(folder).filePath(endless + QStringLiteral("/updver.txt")));
    QFile::copy(QDir(folder).filePath(large + QStringLiteral("/updver.txt")),
                QDir(folder).filePath(endless + QStringLiteral("/updver.txt")));
    const qint64 size = QFileInfo(QDir(folder).filePath(large + QStringLiteral("/UPDHIST.zip"))).size();
    if (size > update::kListMaxBytes)
        fail(QStringLiteral("the list of %1 bytes is longer than the run takes").arg(size));
    const QString database = QDir(folder).filePath(QStringLiteral("database"));
    FileServer server(folder);
    const QString cases[] = {large, small, endless};
    Figures figures[3];
    for (int i = 0; i < repeats; ++i)
        for (int which = 0; which < 3; ++which) {
            QDir(database).removeRecursively();
            if (!QDir().mkpath(QDir(database).filePath(QStringLiteral("Update"))) ||
                common::WriteTextFile(QStringLiteral("Vestara 6.0\r\n20150630"),
                                      QDir(database).filePath(QStringLiteral("Update/updver.txt")), false))
                fail(QStringLiteral("the database folder cannot be made"));
            QStringList arguments{QStringLiteral("--work"),      work,
                                  QStringLiteral("--list-from"), server.url(cases[which]).toString(),
                                  QStringLiteral("--list-into"), database,
                                  QStringLiteral("--hold-ms"),   QString::number(holdMs)};
            if (cases[which] == endless)
                arguments << QStringLiteral("--list-refused");
            runChild(arguments, figures[which]);
        }
    QDir(database).removeRecursively();
    std::printf(
        "download and read a package list of %.1f MB: median %.0f ms (fastest %.0f), peak memory %.1f MiB "
        "(%.1f MiB over a list of one package)\n",
        double(size) / (1024.0 * 1024.0), figures[0].median(), figures[0].fastest(), figures[0].peakMiB(),
        figures[1].peakMiB());
    std::printf(
        "refuse a list sent without a length past the %lld MB cap: median %.0f ms, peak memory %.1f MiB\n",
        update::kListMaxBytes >> 20, figures[2].median(), figures[2].peakMiB());
    std::printf("  (the window held up %d ms once while each list came)\n", holdMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption workOpt(
        QStringLiteral("work"), QStringLiteral("Folder for the databases and the servers."),
        QStringLiteral("DIR"), QDir::temp().filePath(QStringLiteral("vestara-bench-update")));
    const QCommandLineOption measureOpt(
        QStringLiteral("measure"),
        QStringLiteral("What to measure: regulations, templates, list (comma-separated)."),
        QStringLiteral("WHAT"), QStringLiteral("regulations"));
    const QCommandLineOption countOpt(QStringLiteral("regulations"),
                                      QStringLiteral("Regulations of the database."), QStringLiteral("N"),
                                      QStringLiteral("50000"));
    const QCommandLineOption packageOpt(QStringLiteral("package"),
                                        QStringLiteral("New regulations of the package."),
                                        QStringLiteral("N"), QStringLiteral("5000"));
    const QCommandLineOption templatesOpt(
        QStringLiteral("templates"), QStringLiteral("Entries of the templates archives (comma-separated)."),
        QStringLiteral("N,..."), QStringLiteral("1000,3000,9000"));
    const QCommandLineOption listOpt(QStringLiteral("list-mb"),
                                     QStringLiteral("Megabytes of the package list."), QStringLiteral("M"),
                                     QStringLiteral("31"));
    const QCommandLineOption holdOpt(
        QStringLiteral("hold-ms"), QStringLiteral("How long the window is held up once while a list comes."),
        QStringLiteral("MS"), QStringLiteral("500"));
    const QCommandLineOption repeatsOpt(QStringLiteral("repeats"), QStringLiteral("Runs to time, each."),
                                        QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption childOpt(QStringLiteral("install-into"),
                                      QStringLiteral("(internal) install once."), QStringLiteral("DB"));
    const QCommandLineOption templatesChildOpt(QStringLiteral("templates-into"),
                                               QStringLiteral("(internal) install templates once."),
                                               QStringLiteral("DB"));
    const QCommandLineOption listFromOpt(
        QStringLiteral("list-from"), QStringLiteral("(internal) the list's server."), QStringLiteral("URL"));
    const QCommandLineOption listChildOpt(
        QStringLiteral("list-into"), QStringLiteral("(internal) read the list once."), QStringLiteral("DB"));
    const QCommandLineOption refusedOpt(QStringLiteral("list-refused"),
                                        QStringLiteral("(internal) the list is refused."));
    parser.addOptions({workOpt, measureOpt, countOpt, packageOpt, templatesOpt, listOpt, holdOpt, repeatsOpt,
                       childOpt, templatesChildOpt, listFromOpt, listChildOpt, refusedOpt});
    parser.process(app);
    // Every path below, the copies' and the child's, is taken from the folder as an absolute path:
    // a relative one would be read against the wrong base when the copy names its files.
    const QString work = QDir::cleanPath(QDir(parser.value(workOpt)).absolutePath());
    if (parser.isSet(childOpt))
        return installRegulationsOnce(QDir(work).filePath(QStringLiteral("server")), parser.value(childOpt));
    if (parser.isSet(templatesChildOpt))
        return installTemplatesOnce(QDir(work).filePath(QStringLiteral("templates/server")),
                                    parser.value(templatesChildOpt), parser.value(templatesOpt).toInt());
    if (parser.isSet(listChildOpt))
        return listOnce(QUrl(parser.value(listFromOpt)), parser.value(listChildOpt), parser.isSet(refusedOpt),
                        parser.value(holdOpt).toInt());

    const int repeats = std::max(1, parser.value(repeatsOpt).toInt());
    const QStringList measures = parser.value(measureOpt).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& what : measures)
        if (what != QLatin1String("regulations") && what != QLatin1String("templates") &&
            what != QLatin1String("list"))
            fail(QStringLiteral("--measure takes regulations, templates and list"));
    if (measures.contains(QLatin1String("regulations"))) {
        const int count = parser.value(countOpt).toInt();
        const int extra = parser.value(packageOpt).toInt();
        if (count < 1 || extra < 1)
            fail(QStringLiteral("--regulations and --package take positive numbers"));
        measureRegulations(work, count, extra, repeats);
    }
    if (measures.contains(QLatin1String("templates"))) {
        QList<int> counts;
        for (const QString& part : parser.value(templatesOpt).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            counts << part.trimmed().toInt(&ok);
            if (!ok || counts.last() < 1 || counts.last() > update::PackageLimits().maxEntries)
                fail(QStringLiteral("--templates takes entry counts from 1 to %1")
                         .arg(update::PackageLimits().maxEntries));
        }
        measureTemplates(work, counts, repeats);
    }
    if (measures.contains(QLatin1String("list"))) {
        const double megabytes = parser.value(listOpt).toDouble();
        if (megabytes <= 0 || megabytes * 1024 * 1024 > double(update::kListMaxBytes))
            fail(QStringLiteral("--list-mb takes a size above 0 and up to 32"));
        measureList(work, megabytes, std::max(0, parser.value(holdOpt).toInt()), repeats);
    }
    return 0;
}
