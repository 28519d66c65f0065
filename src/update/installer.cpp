#include "update/installer.h"

#include "common/files.h"
#include "update/keywordindex.h"
#include "update/mergetable.h"
#include "update/packages.h"
#include "update/reporter.h"
#include "update/stagedfiles.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/filestore.h"
#include "xbase/table.h"
#include "xbase/tag.h"
#include "zip/zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <set>

namespace update {

using vestara::ErrorInfo;
using vestara::makeError;

namespace {

const QString kNothingChanged = QStringLiteral(" Tidak ada data yang diubah.");

QString join(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// The file `name` of `folder`, found without regard to case; empty when missing.
QString fileIn(const QString& folder, const QString& name)
{
    const QString found = xbase::findFileNoCase(folder, name);
    return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

QString fileName(const char* base, const char* ext)
{
    return QLatin1String(base) + QLatin1Char('.') + QLatin1String(ext);
}

struct Check
{
    xbase::Engine& engine;

    // Opens a table to see that it is whole; with `idTag`, it must have a numeric ID_TG and a
    // numeric field 1. `fields` receives its field count.
    ErrorInfo table(const QString& path, const QString& shown, bool idTag, int* fields = nullptr) const
    {
        engine.resetErrorCode();
        xbase::Table* t = engine.open(path);
        if (!t)
            return makeError(vestara::err::TableOpen,
                             QStringLiteral("Tabel %1 tidak dapat dibuka (%2).").arg(shown, engine.errorText()));
        ErrorInfo e;
        if (idTag) {
            xbase::Tag* tag = t->tag(QStringLiteral("ID_TG"));
            if (!tag || tag->keyType() != xbase::ValueType::Numeric)
                e = makeError(vestara::err::TableLayout,
                              QStringLiteral("Tabel %1 tidak memiliki tag ID_TG berkunci angka.").arg(shown));
        }
        if (fields)
            *fields = t->fieldCount();
        engine.close(t);
        return e;
    }
};

struct Run
{
    xbase::Engine& engine;
    xbase::Table& list;
    const std::vector<ListedPackage>& packages;
    Reporter& reporter;
    QString database;
    QString work;
    std::vector<QString> folders; // each package's unpack folder
    StagedFiles staged;
    QString stagingTable; // the run's new regulations
    bool stagingMade = false;
    bool regulations = false;
    QString history; // the local history table; empty when there is none

    Run(xbase::Engine& e, xbase::Table& l, const std::vector<ListedPackage>& p, Reporter& r, const InstallOptions& o)
        : engine(e), list(l), packages(p), reporter(r), database(QFileInfo(o.databaseFolder).absoluteFilePath()),
          work(o.workFolder.isEmpty() ? join(join(database, QStringLiteral("Update")), QStringLiteral("Temp"))
                                      : QFileInfo(o.workFolder).absoluteFilePath()),
          staged(database), stagingTable(join(work, QStringLiteral("PERATURAN")))
    {
    }

    QString content(const char* table) const { return join(database, QLatin1String(table)); }

    ErrorInfo checkAll();
    ErrorInfo checkPackage(std::size_t index, std::set<QString>& replacedInRun);
    ErrorInfo install(std::size_t index);
    ErrorInfo completeRegulations();
    ErrorInfo seedStaging(const QString& folder);
};

ErrorInfo Run::checkAll()
{
    const Check check{engine};
    std::set<QString> replacedInRun;
    for (std::size_t i = 0; i < packages.size(); ++i)
        if (ErrorInfo e = checkPackage(i, replacedInRun))
            return e;
    if (regulations) {
        if (ErrorInfo e = check.table(content("DFRULE"), QStringLiteral("DFRULE"), true))
            return e;
        for (const char* index : {"LISTHAL", "LISTISI"})
            if (ErrorInfo e = check.table(content(index), QLatin1String(index), false))
                return e;
    }
    const QString updateFolder = vestara::ResolvePath(join(database, QStringLiteral("Update")));
    if (!updateFolder.isEmpty())
        history = fileIn(updateFolder, QStringLiteral("UPDHIST.dbf"));
    if (!history.isEmpty()) {
        history.chop(4);
        if (ErrorInfo e = check.table(history, QStringLiteral("UPDHIST"), false))
            return e;
    }
    return {};
}

ErrorInfo Run::checkPackage(std::size_t index, std::set<QString>& replacedInRun)
{
    const Check check{engine};
    const ListedPackage& p = packages[index];
    if (const QString problem = PackageNameProblem(p.name); !problem.isEmpty())
        return makeError(vestara::err::BadFileName, QStringLiteral("Paket ditolak: %1.").arg(problem));
    const QString folder = vestara::ResolvePath(join(work, p.name));
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || info.isSymLink())
        return makeError(vestara::err::PathNotFound,
                         QStringLiteral("Folder paket %1 tidak ditemukan di %2.").arg(p.name, work));
    folders.push_back(folder);
    const auto missing = [&](const QString& file) {
        return makeError(vestara::err::FileNotFound, QStringLiteral("Paket %1 tidak memuat file %2.").arg(p.name, file));
    };
    const auto tables = [&](const Family& f) -> ErrorInfo {
        for (const TableFiles& t : f.tables) {
            for (const char* ext : t.extensions)
                if (fileIn(folder, fileName(t.package, ext)).isEmpty())
                    return missing(fileName(t.package, ext));
            if (ErrorInfo e = check.table(join(folder, QLatin1String(t.package)),
                                          QStringLiteral("%1 paket %2").arg(QLatin1String(t.package), p.name), false))
                return e;
            replacedInRun.insert(QLatin1String(t.content));
        }
        return {};
    };
    for (const Family* f : p.families) {
        switch (f->kind) {
        case FamilyKind::Regulations: {
            for (const char* ext : {"dbf", "cdx"})
                if (fileIn(folder, fileName(f->packageTable, ext)).isEmpty())
                    return missing(fileName(f->packageTable, ext));
            if (ErrorInfo e = check.table(join(folder, QLatin1String(f->packageTable)),
                                          QStringLiteral("PERATURAN paket %1").arg(p.name), true))
                return e;
            regulations = true;
            break;
        }
        case FamilyKind::Replace:
            if (ErrorInfo e = tables(*f))
                return e;
            break;
        case FamilyKind::Merge: {
            if (fileIn(folder, fileName(f->packageTable, "dbf")).isEmpty())
                return missing(fileName(f->packageTable, "dbf"));
            int sourceFields = 0;
            if (ErrorInfo e = check.table(join(folder, QLatin1String(f->packageTable)),
                                          QStringLiteral("%1 paket %2").arg(QLatin1String(f->packageTable), p.name),
                                          false, &sourceFields))
                return e;
            // A table this run replaces first is checked when the records go in.
            if (!replacedInRun.count(QLatin1String(f->contentTable))) {
                int targetFields = 0;
                if (ErrorInfo e = check.table(content(f->contentTable), QLatin1String(f->contentTable), true,
                                              &targetFields))
                    return e;
                if (sourceFields > targetFields)
                    return makeError(vestara::err::TableLayout,
                                     QStringLiteral("Tabel %1 paket %2 memiliki %3 kolom, lebih banyak dari %4 kolom tabel %5.")
                                         .arg(QLatin1String(f->packageTable), p.name)
                                         .arg(sourceFields)
                                         .arg(targetFields)
                                         .arg(QLatin1String(f->contentTable)));
            }
            break;
        }
        case FamilyKind::Forms: {
            if (!fileIn(folder, fileName(kFormsTable, "dbf")).isEmpty())
                if (ErrorInfo e = tables(*f))
                    return e;
            const QString archive = fileIn(folder, QLatin1String(kFormsArchive));
            if (!archive.isEmpty()) {
                zipx::Archive zip;
                if (const zipx::Result r = zip.open(archive); !r)
                    return makeError(vestara::err::DeviceIo, QStringLiteral("%1 paket %2 tidak dapat dibuka: %3")
                                                                 .arg(QLatin1String(kFormsArchive), p.name, r.error));
                for (const zipx::Entry& e : zip.entries())
                    if (!zipx::isSafeEntryName(e.name) || e.isLink)
                        return makeError(vestara::err::BadFileName,
                                         QStringLiteral("%1 paket %2 memuat \"%3\", yang bukan nama file di dalam folder %4.")
                                             .arg(QLatin1String(kFormsArchive), p.name, e.name, QLatin1String(kFormsFolder)));
                // The templates unpack under the same bounds as the package that brings them.
                zip.setLimits(PackageLimits());
                if (const zipx::Result r = zip.checkLimits(); !r)
                    return makeError(vestara::err::BadFileName, QStringLiteral("%1 paket %2 terlalu besar: %3")
                                                                    .arg(QLatin1String(kFormsArchive), p.name, r.error));
            }
            break;
        }
        case FamilyKind::Learning:
            if (!fileIn(folder, QLatin1String(kLearningMainFile)).isEmpty())
                if (ErrorInfo e = tables(*f))
                    return e;
            break;
        }
    }
    return {};
}

ErrorInfo Run::seedStaging(const QString& folder)
{
    for (const char* ext : {"dbf", "fpt", "cdx"}) {
        // A staging table left by an earlier run (in any spelling) is not this run's.
        for (QString old = fileIn(work, fileName("PERATURAN", ext)); !old.isEmpty();
             old = fileIn(work, fileName("PERATURAN", ext)))
            if (!QFile::remove(old))
                return makeError(vestara::err::PermissionDenied, QStringLiteral("%1 tidak dapat dihapus.").arg(old));
        const QString target = join(work, fileName("PERATURAN", ext));
        const QString source = fileIn(folder, fileName("PERATURAN", ext));
        if (!source.isEmpty())
            if (ErrorInfo e = CopyFile(source, target))
                return e;
    }
    stagingMade = true;
    return {};
}

ErrorInfo Run::install(std::size_t index)
{
    const ListedPackage& p = packages[index];
    const QString& folder = folders[index];
    const auto replaceTables = [&](const Family& f) -> ErrorInfo {
        for (const TableFiles& t : f.tables) {
            std::vector<std::pair<QString, QString>> files;
            for (const char* ext : t.extensions)
                files.emplace_back(fileIn(folder, fileName(t.package, ext)), QLatin1String(ext));
            if (ErrorInfo e = staged.replaceTable(content(t.content), files))
                return e;
        }
        return {};
    };
    for (const Family* f : p.families) {
        reporter.yield();
        switch (f->kind) {
        case FamilyKind::Regulations:
            if (!stagingMade) {
                if (ErrorInfo e = seedStaging(folder))
                    return e;
            } else if (ErrorInfo e = MergeTableById(engine, join(folder, QLatin1String(f->packageTable)), stagingTable,
                                                    reporter, QStringLiteral("PERATURAN"))) {
                return e;
            }
            break;
        case FamilyKind::Replace:
            if (ErrorInfo e = replaceTables(*f))
                return e;
            break;
        case FamilyKind::Merge: {
            const auto copy = staged.workingCopy(content(f->contentTable));
            if (!copy.ok())
                return copy.error;
            if (ErrorInfo e = MergeTableById(engine, join(folder, QLatin1String(f->packageTable)), copy.value, reporter,
                                             QLatin1String(f->contentTable)))
                return e;
            break;
        }
        case FamilyKind::Forms: {
            if (!fileIn(folder, fileName(kFormsTable, "dbf")).isEmpty())
                if (ErrorInfo e = replaceTables(*f))
                    return e;
            const QString archive = fileIn(folder, QLatin1String(kFormsArchive));
            if (!archive.isEmpty()) {
                const QString forms = vestara::ResolvePath(join(database, QLatin1String(kFormsFolder)));
                if (ErrorInfo e = staged.stageArchive(archive, forms.isEmpty() ? join(database, QLatin1String(kFormsFolder))
                                                                               : forms))
                    return e;
            }
            break;
        }
        case FamilyKind::Learning:
            if (!fileIn(folder, QLatin1String(kLearningMainFile)).isEmpty())
                if (ErrorInfo e = replaceTables(*f))
                    return e;
            break;
        }
    }
    return {};
}

ErrorInfo Run::completeRegulations()
{
    const struct
    {
        const char* table;
        const char* source;
        const char* id;
    } indexes[] = {{"LISTHAL", "PERIHALDOKUMEN", "IDHAL"}, {"LISTISI", "BODYDOKUMEN", "IDISI"}};
    for (const auto& ix : indexes) {
        const auto copy = staged.workingCopy(content(ix.table));
        if (!copy.ok())
            return copy.error;
        if (ErrorInfo e = BuildKeywordIndex(engine, stagingTable, copy.value, QLatin1String(ix.source),
                                            QLatin1String(ix.id), reporter, QLatin1String(ix.table)))
            return e;
    }
    const auto rules = staged.workingCopy(content("DFRULE"));
    if (!rules.ok())
        return rules.error;
    return MergeTableById(engine, stagingTable, rules.value, reporter, QStringLiteral("DFRULE"));
}

} // namespace

InstallOutcome InstallPackages(xbase::Engine& engine, xbase::Table& list, const std::vector<ListedPackage>& packages,
                               const InstallOptions& options, Reporter& reporter)
{
    InstallOutcome out;
    RecoverInterruptedInstall(options.databaseFolder);
    Run run(engine, list, packages, reporter, options);
    const auto fail = [&](ErrorInfo e) {
        run.staged.discard();
        e.text += kNothingChanged;
        out.error = e;
        reporter.progressValue(0);
        reporter.counter(QString());
        return out;
    };
    if (ErrorInfo e = run.checkAll())
        return fail(e);
    out.regulationsCame = run.regulations;

    reporter.status(QStringLiteral("Install Online Update ...\r\nmohon tunggu sampai proses install online update "
                                   "selesai dilakukan ..."));
    reporter.progressRange(int(packages.size()));
    for (std::size_t i = 0; i < packages.size(); ++i) {
        reporter.yield();
        if (ErrorInfo e = run.install(i))
            return fail(e);
        reporter.packageInstalled(int(i), int(packages.size()));
        reporter.progressValue(int(i) + 1);
    }
    reporter.progressValue(0);
    reporter.returnFocus();
    if (run.regulations)
        if (ErrorInfo e = run.completeRegulations())
            return fail(e);

    if (!run.history.isEmpty()) {
        const auto copy = run.staged.workingCopy(run.history);
        if (!copy.ok())
            return fail(copy.error);
        if (ErrorInfo e = SaveUpdateHistory(engine, list, packages, copy.value, run.work, reporter))
            return fail(e);
    } else {
        out.notices << QStringLiteral("Riwayat Online Update tidak disimpan: tabel UPDHIST tidak ditemukan di folder "
                                      "Update.");
    }
    if (!options.versionText.isEmpty()) {
        const QString updateFolder = join(run.database, QStringLiteral("Update"));
        const QString existing = fileIn(updateFolder, QStringLiteral("updver.txt"));
        if (ErrorInfo e = run.staged.stageBytes(existing.isEmpty() ? join(updateFolder, QStringLiteral("updver.txt"))
                                                                   : existing,
                                                options.versionText))
            return fail(e);
    }
    out.filesReplaced = run.staged.stagedFileCount();
    if (ErrorInfo e = run.staged.commit(options.label)) {
        out.error = e;
        return out;
    }
    reporter.progressValue(0);
    return out;
}

} // namespace update
