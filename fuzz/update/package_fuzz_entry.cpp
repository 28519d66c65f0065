#include "package_fuzz_entry.h"

#include "sampledb/sampledata.h"
#include "update/families.h"
#include "update/history.h"
#include "update/installer.h"
#include "update/packages.h"
#include "update/reporter.h"
#include "update/stagedfiles.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/inspect.h"
#include "xbase/table.h"
#include "xbase/value.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace update::fuzz {

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "package fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

// Every file below `folder` but the work folder "Update/Temp": relative path -> digest.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (rel.startsWith(QLatin1String("Update/Temp/")))
            continue;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(rel, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

// Every table below `folder` (the work folder "Update/Temp" aside) opens and passes the table
// check, the rules of `vestara-dbf check`.
bool everyTableWhole(const QString& folder)
{
    QDirIterator it(folder, {QStringLiteral("*.dbf")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QDir(folder).relativeFilePath(path).startsWith(QLatin1String("Update/Temp/")))
            continue;
        xbase::Engine engine;
        xbase::Table* t = engine.open(path);
        if (!t || !xbase::inspect::check(*t).isEmpty()) {
            std::fprintf(
                stderr, "%s: %s\n", qPrintable(path),
                qPrintable(t ? xbase::inspect::check(*t).join(QStringLiteral("; ")) : engine.errorText()));
            return false;
        }
    }
    return true;
}

bool copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    bool ok = QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        // A plain copy: QFile::copy flushes every file to the disk, which a run of thousands of
        // inputs cannot wait for.
        ok = ok && (it.fileInfo().isDir() ? QDir().mkpath(target) : !CopyFile(path, target).failed());
    }
    return ok;
}

// Built once per process: a small sample database to install into.
struct Fixture
{
    QTemporaryDir dir;
    QString database = dir.filePath(QStringLiteral("db"));
    QMap<QString, QByteArray> pristine;
    bool ready = false;

    Fixture()
    {
        sampledata::Options o;
        o.regulations = 4;
        o.withoutLibraries();
        o.kmkDecrees = 2;
        o.biYears = 0;
        o.treaties = 3;
        o.updateHistory = false;
        if (sampledata::BuildSampleDatabase(dir.filePath(QStringLiteral("settings")), database, o).failed())
            return;
        pristine = snapshot(database);
        ready = true;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The families whose files the unpacked package `folder` holds: a record family when its table is
// there, a whole-table family when its first table is, the forms when their table or templates are.
std::vector<const Family*> familiesIn(const QString& folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files);
    const auto has = [&](const QString& name) { return files.contains(name, Qt::CaseInsensitive); };
    const auto dbf = [](const char* table) { return QLatin1String(table) + QStringLiteral(".dbf"); };
    std::vector<const Family*> out;
    for (const Family& f : Families()) {
        bool brought = false;
        switch (f.kind) {
        case FamilyKind::Regulations:
        case FamilyKind::Merge:
            brought = has(dbf(f.packageTable));
            break;
        case FamilyKind::Replace:
            brought = has(dbf(f.tables.front().package));
            break;
        case FamilyKind::Forms:
            brought = has(dbf(kFormsTable)) || has(QLatin1String(kFormsArchive));
            break;
        case FamilyKind::Learning:
            brought = has(QLatin1String(kLearningMainFile));
            break;
        }
        if (brought)
            out.push_back(&f);
    }
    return out;
}

// A package list of one record naming "UPD1.zip" with the flags of `families`.
xbase::Table* listOf(xbase::Engine& engine, const QString& path, const std::vector<const Family*>& families)
{
    xbase::Table* t = engine.create(path, UpdateHistoryLayout());
    if (!t || t->appendStart() != 0 || t->blank() != 0)
        return nullptr;
    t->field(u"IDHISTORY")->assignLong(1);
    t->field(u"NAMAFILE")->assign(QByteArrayView("UPD1.zip"));
    t->field(u"TGL")->assignDate(xbase::julianFromQDate(QDate(2015, 7, 1)));
    for (const Family* f : families)
        t->field(QString::fromLatin1(f->flag).left(10))->assignLogical(true);
    return t->append() == 0 && t->top() == 0 ? t : nullptr;
}

} // namespace

int packageEntry(const std::uint8_t* data, std::size_t size)
{
    Fixture& f = fixture();
    check(f.ready, "the small database and the list are made");
    QTemporaryDir run;
    const QString archive = run.filePath(QStringLiteral("UPD1.zip"));
    {
        QFile out(archive);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }

    // As the package list: a list is taken only whole, and the packages it lists go into the
    // history with the data date (their folders empty, their families dropped, so the list itself
    // is what is installed): all or nothing, and every table whole afterwards.
    {
        xbase::Engine engine;
        const QString work = run.filePath(QStringLiteral("list"));
        auto list = OpenPackageList(engine, archive, work);
        if (list.ok()) {
            check(xbase::inspect::check(*list.value).isEmpty(), "an accepted list passes the table check");
            auto packages = ListNewerPackages(engine, *list.value, QStringLiteral("19000101"));
            if (packages.ok() && !packages.value.empty()) {
                for (const ListedPackage& p : packages.value)
                    check(p.date.isValid() && p.date > QDate(1900, 1, 1), "a listed package is newer than the date");
                if (packages.value.size() > 50)
                    packages.value.resize(50);
                for (ListedPackage& p : packages.value) {
                    p.families.clear();
                    if (PackageNameProblem(p.name).isEmpty())
                        QDir().mkpath(QDir(work).filePath(p.name));
                }
                const QString database = run.filePath(QStringLiteral("listdb"));
                check(copyFolder(f.database, database), "the database is copied");
                InstallOptions options;
                options.databaseFolder = database;
                options.workFolder = work;
                options.versionText = "Vestara 6.0\r\n20150701";
                const InstallOutcome out =
                    InstallPackages(engine, *list.value, packages.value, options, SilentReporter());
                engine.closeAll();
                if (out.error)
                    check(snapshot(database) == f.pristine,
                          "a failed installation of a list leaves every file as it was");
                else
                    check(everyTableWhole(database), "an installed list leaves every table whole");
            }
        }
    }

    // As a package listed with the families whose files it holds, installed into a copy of the
    // small database: all or nothing.
    const QString work = run.filePath(QStringLiteral("work"));
    if (UnpackPackage(archive, work, QStringLiteral("UPD1.zip")).failed())
        return 0;
    const std::vector<const Family*> families = familiesIn(QDir(work).filePath(QStringLiteral("UPD1.zip")));
    if (families.empty())
        return 0;
    const QString database = run.filePath(QStringLiteral("db"));
    check(copyFolder(f.database, database), "the database is copied");
    xbase::Engine engine;
    xbase::Table* list = listOf(engine, run.filePath(QStringLiteral("UPDHIST")), families);
    check(list, "the list is made");
    const auto listed = ReadListedPackage(*list);
    check(listed.ok() && listed.value.families == families, "the list names the package's families");
    InstallOptions options;
    options.databaseFolder = database;
    options.workFolder = work;
    options.versionText = "Vestara 6.0\r\n20150701";
    const InstallOutcome out = InstallPackages(engine, *list, {listed.value}, options, SilentReporter());
    engine.closeAll();
    if (out.error)
        check(snapshot(database) == f.pristine, "a failed installation leaves every file as it was");
    else
        check(everyTableWhole(database), "a successful installation leaves every table whole");
    return 0;
}

} // namespace update::fuzz
