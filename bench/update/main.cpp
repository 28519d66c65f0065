// vestara-bench-update: the installation of an update package of new regulations into a large
// database: the staging table, both word indexes (LISTHAL, LISTISI) extended, the regulations
// merged into DFRULE, the history, and the journalled replacement of every changed table.
//
//   vestara-bench-update [--work DIR] [--regulations N] [--package N] [--repeats N]
//
// Prepares (once per work folder; kept for later runs) a database of N regulations (50,000) and a
// server folder with one package holding regulations N+1 to N+package (5,000) cut from a sample
// of N+package regulations. Each repeat copies the database and installs the package in a child
// process of this program, so its peak memory is the installation's own; the copy is outside the
// timing, the unpacking of the package inside it.
#include "common/files.h"
#include "sampledb/packages.h"
#include "sampledb/sampledata.h"
#include "update/installer.h"
#include "update/packages.h"
#include "update/reporter.h"
#include "xbase/engine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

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

// The child: unpack and install, then print "<ms> <peak KiB>".
int installOnce(const QString& server, const QString& database)
{
    QElapsedTimer clock;
    clock.start();
    const QString work = QDir(database).filePath(QStringLiteral("Update/Temp"));
    xbase::Engine engine;
    auto list = update::OpenPackageList(engine, QDir(server).filePath(QStringLiteral("UPDHIST.zip")), work);
    if (!list.ok())
        fail(list.error.text);
    auto packages = update::ListNewerPackages(engine, *list.value, QStringLiteral("20150630"));
    if (!packages.ok())
        fail(packages.error.text);
    for (const update::ListedPackage& p : packages.value)
        if (const common::ErrorInfo e = update::UnpackPackage(QDir(server).filePath(p.name), work, p.name))
            fail(e.text);
    update::InstallOptions options;
    options.databaseFolder = database;
    options.versionText = "Vestara 6.0\r\n20150701";
    const update::InstallOutcome out =
        update::InstallPackages(engine, *list.value, packages.value, options, update::SilentReporter());
    if (out.error)
        fail(out.error.text);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %ld\n", ms, usage.ru_maxrss);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption workOpt(QStringLiteral("work"), QStringLiteral("Folder for the database and the server."),
                                     QStringLiteral("DIR"), QDir::temp().filePath(QStringLiteral("vestara-bench-update")));
    const QCommandLineOption countOpt(QStringLiteral("regulations"), QStringLiteral("Regulations of the database."),
                                      QStringLiteral("N"), QStringLiteral("50000"));
    const QCommandLineOption packageOpt(QStringLiteral("package"), QStringLiteral("New regulations of the package."),
                                        QStringLiteral("N"), QStringLiteral("5000"));
    const QCommandLineOption repeatsOpt(QStringLiteral("repeats"), QStringLiteral("Installs to time."),
                                        QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption childOpt(QStringLiteral("install-into"), QStringLiteral("(internal) install once."),
                                      QStringLiteral("DB"));
    parser.addOptions({workOpt, countOpt, packageOpt, repeatsOpt, childOpt});
    parser.process(app);
    // Every path below, the copies' and the child's, is taken from the folder as an absolute path:
    // a relative one would be read against the wrong base when the copy names its files.
    const QString work = QDir::cleanPath(QDir(parser.value(workOpt)).absolutePath());
    const QString server = QDir(work).filePath(QStringLiteral("server"));
    if (parser.isSet(childOpt))
        return installOnce(server, parser.value(childOpt));

    const int count = parser.value(countOpt).toInt();
    const int extra = parser.value(packageOpt).toInt();
    const int repeats = std::max(1, parser.value(repeatsOpt).toInt());
    if (count < 1 || extra < 1)
        fail(QStringLiteral("--regulations and --package take positive numbers"));
    const QString tag = QStringLiteral("%1+%2").arg(count).arg(extra);
    const QString database = QDir(work).filePath(QStringLiteral("database-") + tag);
    const QString ready = QDir(work).filePath(QStringLiteral("ready-") + tag);
    if (!QFileInfo::exists(ready)) {
        QDir(work).removeRecursively();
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

    std::vector<double> times;
    long peak = 0;
    for (int i = 0; i < repeats; ++i) {
        const QString copy = QDir(work).filePath(QStringLiteral("run"));
        QDir(copy).removeRecursively();
        if (!copyFolder(database, copy))
            fail(QStringLiteral("cannot copy the database"));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--work"), work, QStringLiteral("--install-into"), copy});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || figures.size() != 2)
            fail(QStringLiteral("the install failed: %1").arg(QString::fromLocal8Bit(child.readAllStandardError())));
        times.push_back(figures[0].toDouble());
        peak = std::max(peak, figures[1].toLong());
        QDir(copy).removeRecursively();
    }
    std::sort(times.begin(), times.end());
    std::printf("install %d regulations into %d: median %.0f ms (fastest %.0f), peak memory %.1f MiB\n", extra, count,
                times[times.size() / 2], times.front(), double(peak) / 1024.0);
    return 0;
}
