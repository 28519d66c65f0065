#include "update/installer.h"

#include "common/files.h"
#include "common/tablefiles.h"
#include "update/keywordindex.h"
#include "update/mergetable.h"
#include "update/packages.h"
#include "update/reporter.h"
#include "update/stagedfiles.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/filestore.h"
#include "xbase/journal.h"
#include "xbase/inspect.h"
#include "xbase/table.h"
#include "xbase/tag.h"
#include "zip/zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace update {

using common::ErrorInfo;
using common::makeError;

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

// A table path as the run's maps know it.
QString tableKey(const QString& base)
{
    return QDir::cleanPath(QFileInfo(base).absoluteFilePath()).toLower();
}

QString fileName(const char* base, const char* ext)
{
    return QLatin1String(base) + QLatin1Char('.') + QLatin1String(ext);
}

// A package's table as messages name it.
QString shownIn(const char* table, const QString& package)
{
    return QStringLiteral("%1 paket %2").arg(QLatin1String(table), package);
}

// The fields of a table, names and types in order.
using Layout = std::vector<xbase::FieldInfo>;

// How the fields `given` (of the table `givenName`) differ from `wanted` (of `wantedName`); empty
// when they agree. A table brought whole must have the fields of the table it replaces, by name
// and type; a merge source (`mergeSource`) the names of its target's first fields, since its
// values go by position, each of a kind its target field takes without changing the value
// (MergeFieldMismatch: a wider text or another width of number, never a memo as text).
QString layoutDifference(const Layout& given, const QString& givenName, const Layout& wanted,
                         const QString& wantedName, bool mergeSource)
{
    if (mergeSource ? given.size() > wanted.size() : given.size() != wanted.size())
        return QStringLiteral("%1 memiliki %2 kolom, tabel %3 memiliki %4")
            .arg(givenName)
            .arg(given.size())
            .arg(wantedName)
            .arg(wanted.size());
    for (std::size_t i = 0; i < given.size(); ++i) {
        const QString a = QString::fromLatin1(given[i].name);
        const QString b = QString::fromLatin1(wanted[i].name);
        if (a.compare(b, Qt::CaseInsensitive) != 0)
            return QStringLiteral("kolom %1 bernama %2 di %3, %4 di tabel %5").arg(i + 1).arg(a, givenName, b, wantedName);
        if (!mergeSource && given[i].type != wanted[i].type)
            return QStringLiteral("kolom %1 (%2) bertipe %3 di %4, %5 di tabel %6")
                .arg(i + 1)
                .arg(a, QChar(given[i].type), givenName, QChar(wanted[i].type), wantedName);
        if (mergeSource)
            if (const QString why = MergeFieldMismatch(given[i], wanted[i]); !why.isEmpty())
                return QStringLiteral("kolom %1 (%2) bertipe %3 di %4, %5 di tabel %6: %7")
                    .arg(i + 1)
                    .arg(a, QChar(given[i].type), givenName, QChar(wanted[i].type), wantedName, why);
    }
    return {};
}

// "Tabel X rusak: ..." with the first three of `problems` and the number of the rest.
ErrorInfo damaged(const QString& shown, const QStringList& problems)
{
    QStringList shownProblems = problems.mid(0, 3);
    if (problems.size() > 3)
        shownProblems << QStringLiteral("%1 kerusakan lain").arg(problems.size() - 3);
    return makeError(common::err::TableLayout,
                     QStringLiteral("Tabel %1 rusak: %2.").arg(shown, shownProblems.join(QStringLiteral("; "))));
}

// What the run's copy of a content table leaves out (see Check::table).
struct Mend
{
    bool tail = false;    // records past the header's count; a memo header counting past the file's end, or
                          // lagging behind the memos
    bool reindex = false; // tags that disagree with the records
    QStringList problems; // as the check found them
};

struct Check
{
    xbase::Engine& engine;

    // Opens a table and checks it whole, by the rules of the table inspector (xbase::inspect): the
    // records against the file, the memo file and every memo pointer, every field's type, every
    // tag against the records. With `idTag`, it must also have a numeric ID_TG. `layout` receives
    // its fields.
    //
    // With `mend`, the table is one of the database's own that the run writes into (never one a
    // package brings): damage that is no data to any reader does not refuse it, since the run's
    // new copy is made without it (Run::copyToWrite) and every reader reads that copy as it reads
    // the table. That is the whole records a crash in the middle of an append leaves after the
    // header's count, a memo file whose header counts blocks past its end while every memo pointer
    // reads whole or fewer blocks than its memos take (the run's new memos would go over them), and
    // tags that disagree with the records (they are built again from them).
    // `mend` says what the copy needs. Damage to what the records say still refuses.
    ErrorInfo table(const QString& path, const QString& shown, bool idTag, Layout* layout = nullptr,
                    Mend* mend = nullptr) const
    {
        engine.resetErrorCode();
        xbase::Table* t = engine.open(path);
        if (!t)
            return makeError(common::err::TableOpen,
                             QStringLiteral("Tabel %1 tidak dapat dibuka (%2).").arg(shown, engine.errorText()));
        ErrorInfo e;
        QStringList problems;
        for (const xbase::inspect::Damage& d : xbase::inspect::findDamage(*t)) {
            using Kind = xbase::inspect::DamageKind;
            if (mend && d.kind != Kind::Other) {
                (d.kind == Kind::Tags ? mend->reindex : mend->tail) = true;
                mend->problems << d.text;
            } else {
                problems << d.text;
            }
        }
        if (!problems.isEmpty()) {
            e = damaged(shown, problems);
        } else if (idTag) {
            xbase::Tag* tag = t->tag(QStringLiteral("ID_TG"));
            if (!tag || tag->keyType() != xbase::ValueType::Numeric)
                e = makeError(common::err::TableLayout,
                              QStringLiteral("Tabel %1 tidak memiliki tag ID_TG berkunci angka.").arg(shown));
        }
        if (layout)
            *layout = t->fieldInfo();
        engine.close(t);
        engine.resetErrorCode();
        return e;
    }

    // Every value a merge would install (the records not marked deleted) reads whole as its
    // field's kind (StoredValueProblem): a number that is FoxPro's overflow mark "***" would go in
    // as 0 over the value the content table has. `eachId` hears the ID of every such record.
    ErrorInfo values(const QString& path, const QString& shown,
                     const std::function<void(const QByteArray& id)>& eachId = {}) const
    {
        engine.resetErrorCode();
        xbase::Table* t = engine.open(path);
        if (!t)
            return makeError(
                common::err::TableOpen,
                QStringLiteral("Tabel %1 tidak dapat dibuka (%2).").arg(shown, engine.errorText()));
        ErrorInfo e;
        int rc = t->top();
        for (; rc == 0 && !e; rc = t->skip(1)) {
            if (t->isDeleted())
                continue;
            const QByteArray id = t->fieldCount() > 0 ? t->field(0)->raw().trimmed() : QByteArray();
            for (int i = 0; i < t->fieldCount() && !e; ++i)
                if (const QString why = StoredValueProblem(*t->field(i)); !why.isEmpty())
                    e = makeError(
                        common::err::InvalidValue,
                        QStringLiteral("Tabel %1: kolom %2 (%3) rekaman %4 (ID %5) tidak terbaca utuh: %6.")
                            .arg(shown)
                            .arg(i + 1)
                            .arg(t->field(i)->name())
                            .arg(t->recordNumber())
                            .arg(QString::fromLatin1(id), why));
            if (!e && eachId)
                eachId(id);
        }
        if (!e && rc < 0)
            e = makeError(common::err::TableOpen,
                          QStringLiteral("Tabel %1 tidak dapat dibaca (%2).").arg(shown, engine.errorText()));
        engine.close(t);
        engine.resetErrorCode();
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
    std::set<QString> checkedTargets; // content tables of merges, checked whole
    std::map<QString, Mend> mends;    // what the copies of content tables leave out, by tableKey()
    std::set<QString> copied;         // content tables whose copy has been made, by tableKey()
    std::set<QString> replacedInRun;  // content tables that a family of the run brings whole
    // Of each new regulation's ID, the package whose record the staging table ends up with.
    std::map<QByteArray, QString> regulationFrom;

    Run(xbase::Engine& e, xbase::Table& l, const std::vector<ListedPackage>& p, Reporter& r, const InstallOptions& o)
        : engine(e), list(l), packages(p), reporter(r), database(QFileInfo(o.databaseFolder).absoluteFilePath()),
          work(o.workFolder.isEmpty() ? join(join(database, QStringLiteral("Update")), QStringLiteral("Temp"))
                                      : QFileInfo(o.workFolder).absoluteFilePath()),
          staged(database), stagingTable(join(work, QStringLiteral("PERATURAN")))
    {
    }

    // The fields of content tables at this point of the checks (see layoutOf).
    std::map<QString, Layout> layouts;

    QString content(const char* table) const { return join(database, QLatin1String(table)); }

    // The fields a content table has at this point of the checks: its own, or those of the table
    // that an earlier family of the run brings in its place. Null when there is no such table.
    const Layout* layoutOf(const char* table);

    // Checks a content table of the database that the run writes into (Check::table with a mend).
    ErrorInfo checkContent(const QString& base, const QString& shown, bool idTag)
    {
        Mend mend;
        if (ErrorInfo e = Check{engine}.table(base, shown, idTag, nullptr, &mend))
            return e;
        if (mend.tail || mend.reindex)
            mends[tableKey(base)] = mend;
        return {};
    }
    // The run's working copy of the content table `base` (StagedFiles::workingCopy), made without
    // what Check::table found to be no data to any reader.
    common::Result<QString> copyToWrite(const QString& base);

    ErrorInfo checkAll();
    ErrorInfo checkPackage(std::size_t index);
    ErrorInfo checkWorkingCopies();
    ErrorInfo install(std::size_t index);
    ErrorInfo completeRegulations();
    ErrorInfo seedStaging(const QString& folder);
};

const Layout* Run::layoutOf(const char* table)
{
    const QString key = QString::fromLatin1(table).toUpper();
    if (auto it = layouts.find(key); it != layouts.end())
        return &it->second;
    if (fileIn(database, fileName(table, "dbf")).isEmpty())
        return nullptr;
    Layout layout;
    engine.resetErrorCode();
    if (xbase::Table* t = engine.open(content(table))) {
        layout = t->fieldInfo();
        engine.close(t);
    }
    engine.resetErrorCode();
    return &(layouts[key] = layout);
}

ErrorInfo Run::checkAll()
{
    for (std::size_t i = 0; i < packages.size(); ++i)
        if (ErrorInfo e = checkPackage(i))
            return e;
    if (regulations) {
        if (ErrorInfo e = checkContent(content("DFRULE"), QStringLiteral("DFRULE"), true))
            return e;
        for (const char* index : {"LISTHAL", "LISTISI"})
            if (ErrorInfo e = checkContent(content(index), QLatin1String(index), false))
                return e;
    }
    const QString updateFolder = common::ResolvePath(join(database, QStringLiteral("Update")));
    if (!updateFolder.isEmpty())
        history = fileIn(updateFolder, QStringLiteral("UPDHIST.dbf"));
    if (!history.isEmpty()) {
        history.chop(4);
        if (ErrorInfo e = checkContent(history, QStringLiteral("UPDHIST"), false))
            return e;
    }
    return {};
}

ErrorInfo Run::checkPackage(std::size_t index)
{
    const Check check{engine};
    const ListedPackage& p = packages[index];
    if (const QString problem = PackageNameProblem(p.name); !problem.isEmpty())
        return makeError(common::err::BadFileName, QStringLiteral("Paket ditolak: %1.").arg(problem));
    const QString folder = common::ResolvePath(join(work, p.name));
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || info.isSymLink())
        return makeError(common::err::PathNotFound,
                         QStringLiteral("Folder paket %1 tidak ditemukan di %2.").arg(p.name, work));
    folders.push_back(folder);
    // The data date advances to the packages' dates: a package without one cannot say where.
    if (!p.date.isValid())
        return makeError(common::err::InvalidValue,
                         QStringLiteral("Paket %1 tidak memiliki tanggal (TGL) yang sah.").arg(p.name));
    const auto missing = [&](const QString& file) {
        return makeError(common::err::FileNotFound, QStringLiteral("Paket %1 tidak memuat file %2.").arg(p.name, file));
    };
    const auto shown = [&](const char* table) { return shownIn(table, p.name); };
    const auto misfit = [&](const char* table, const QString& difference) {
        return makeError(common::err::TableLayout,
                         QStringLiteral("Tabel %1 tidak sesuai dengan susunan tabelnya: %2.").arg(shown(table), difference));
    };
    // A merge source's field names against its target's, as the target stands at that point.
    const auto mergeFits = [&](const char* table, const Layout& source, const char* target) -> ErrorInfo {
        if (const Layout* wanted = layoutOf(target))
            if (const QString d = layoutDifference(source, shown(table), *wanted, QLatin1String(target), true); !d.isEmpty())
                return misfit(table, d);
        return {};
    };
    const auto tables = [&](const Family& f) -> ErrorInfo {
        for (const TableFiles& t : f.tables) {
            for (const char* ext : t.extensions)
                if (fileIn(folder, fileName(t.package, ext)).isEmpty())
                    return missing(fileName(t.package, ext));
            Layout layout;
            if (ErrorInfo e = check.table(join(folder, QLatin1String(t.package)), shown(t.package), false, &layout))
                return e;
            // A table brought whole has the fields of the table it replaces.
            if (const Layout* wanted = layoutOf(t.content))
                if (const QString d = layoutDifference(layout, shown(t.package), *wanted, QLatin1String(t.content), false);
                    !d.isEmpty())
                    return misfit(t.package, d);
            layouts[QString::fromLatin1(t.content).toUpper()] = layout;
            replacedInRun.insert(QString::fromLatin1(t.content).toUpper());
        }
        return {};
    };
    for (const Family* f : p.families) {
        switch (f->kind) {
        case FamilyKind::Regulations: {
            for (const char* ext : {"dbf", "cdx"})
                if (fileIn(folder, fileName(f->packageTable, ext)).isEmpty())
                    return missing(fileName(f->packageTable, ext));
            Layout layout;
            if (ErrorInfo e = check.table(join(folder, QLatin1String(f->packageTable)), shown(f->packageTable), true,
                                          &layout))
                return e;
            if (ErrorInfo e = mergeFits(f->packageTable, layout, f->contentTable))
                return e;
            // A later package's record of the same ID takes the earlier one's place, as in the
            // staging table.
            if (ErrorInfo e =
                    check.values(join(folder, QLatin1String(f->packageTable)), shown(f->packageTable),
                                 [&](const QByteArray& id) { regulationFrom[id] = p.name; }))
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
            Layout source;
            if (ErrorInfo e = check.table(join(folder, QLatin1String(f->packageTable)), shown(f->packageTable), false,
                                          &source))
                return e;
            // A table this run brings whole is checked when the records go in; the content table
            // itself here.
            const QString key = QString::fromLatin1(f->contentTable).toUpper();
            if (!checkedTargets.count(key) && !replacedInRun.count(key)) {
                if (ErrorInfo e = checkContent(content(f->contentTable), QLatin1String(f->contentTable), true))
                    return e;
                checkedTargets.insert(key);
            }
            if (const Layout* target = layoutOf(f->contentTable); target && source.size() > target->size())
                return makeError(common::err::TableLayout,
                                 QStringLiteral("Tabel %1 paket %2 memiliki %3 kolom, lebih banyak dari %4 kolom tabel %5.")
                                     .arg(QLatin1String(f->packageTable), p.name)
                                     .arg(source.size())
                                     .arg(target->size())
                                     .arg(QLatin1String(f->contentTable)));
            if (ErrorInfo e = mergeFits(f->packageTable, source, f->contentTable))
                return e;
            if (ErrorInfo e =
                    check.values(join(folder, QLatin1String(f->packageTable)), shown(f->packageTable)))
                return e;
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
                    return makeError(common::err::DeviceIo, QStringLiteral("%1 paket %2 tidak dapat dibuka: %3")
                                                                 .arg(QLatin1String(kFormsArchive), p.name, r.error));
                for (const zipx::Entry& e : zip.entries())
                    if (!zipx::isSafeEntryName(e.name) || e.isLink)
                        return makeError(common::err::BadFileName,
                                         QStringLiteral("%1 paket %2 memuat \"%3\", yang bukan nama file di dalam folder %4.")
                                             .arg(QLatin1String(kFormsArchive), p.name, e.name, QLatin1String(kFormsFolder)));
                // The templates unpack under the same bounds as the package that brings them.
                zip.setLimits(PackageLimits());
                if (const zipx::Result r = zip.checkLimits(); !r)
                    return makeError(common::err::BadFileName, QStringLiteral("%1 paket %2 terlalu besar: %3")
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

common::Result<QString> Run::copyToWrite(const QString& base)
{
    using R = common::Result<QString>;
    const auto copy = staged.workingCopy(base);
    if (!copy.ok() || !copied.insert(tableKey(base)).second)
        return copy;
    const auto it = mends.find(tableKey(base));
    if (it == mends.end())
        return copy;
    const Mend& mend = it->second;
    const QString shown = QFileInfo(base).fileName();
    engine.resetErrorCode();
    xbase::Table* t = engine.open(copy.value);
    const bool done = t && (!mend.tail || t->dropUnreadTail() == 0) && (!mend.reindex || t->reindex() == 0);
    // The cause, naming the table rather than its hidden working copy.
    const QString why =
        QString(engine.errorText()).replace(QFileInfo(copy.value).fileName(), shown, Qt::CaseInsensitive);
    if (t)
        engine.close(t);
    engine.resetErrorCode();
    if (!done) // the damage stands after all, and with it the refusal
        return R::fail(damaged(shown, mend.problems + QStringList{why}));
    return copy;
}

ErrorInfo Run::checkWorkingCopies()
{
    const Check check{engine};
    for (const auto& [target, copy] : staged.workingCopies())
        if (ErrorInfo e = check.table(copy, QFileInfo(target).fileName(), false))
            return e;
    return {};
}

ErrorInfo Run::seedStaging(const QString& folder)
{
    for (const char* ext : {"dbf", "fpt", "cdx"}) {
        // A staging table left by an earlier run (in any spelling) is not this run's.
        for (QString old = fileIn(work, fileName("PERATURAN", ext)); !old.isEmpty();
             old = fileIn(work, fileName("PERATURAN", ext)))
            if (!QFile::remove(old))
                return makeError(common::err::PermissionDenied, QStringLiteral("%1 tidak dapat dihapus.").arg(old));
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
            } else if (ErrorInfo e = MergeTableById(engine, join(folder, QLatin1String(f->packageTable)),
                                                    stagingTable, reporter,
                                                    {{},
                                                     shownIn(f->packageTable, p.name),
                                                     {},
                                                     QStringLiteral("regulasi baru (PERATURAN)")})) {
                return e;
            }
            break;
        case FamilyKind::Replace:
            if (ErrorInfo e = replaceTables(*f))
                return e;
            break;
        case FamilyKind::Merge: {
            const auto copy = copyToWrite(content(f->contentTable));
            if (!copy.ok())
                return copy.error;
            if (ErrorInfo e =
                    MergeTableById(engine, join(folder, QLatin1String(f->packageTable)), copy.value, reporter,
                                   {QLatin1String(f->contentTable), shownIn(f->packageTable, p.name), {}}))
                return e;
            break;
        }
        case FamilyKind::Forms: {
            if (!fileIn(folder, fileName(kFormsTable, "dbf")).isEmpty())
                if (ErrorInfo e = replaceTables(*f))
                    return e;
            const QString archive = fileIn(folder, QLatin1String(kFormsArchive));
            if (!archive.isEmpty()) {
                const QString forms = common::ResolvePath(join(database, QLatin1String(kFormsFolder)));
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
        const auto copy = copyToWrite(content(ix.table));
        if (!copy.ok())
            return copy.error;
        if (ErrorInfo e = BuildKeywordIndex(engine, stagingTable, copy.value, QLatin1String(ix.source),
                                            QLatin1String(ix.id), reporter, QLatin1String(ix.table)))
            return e;
    }
    const auto rules = copyToWrite(content("DFRULE"));
    if (!rules.ok())
        return rules.error;
    const auto from = [this](const QByteArray& id) {
        const auto it = regulationFrom.find(id);
        return it == regulationFrom.end() ? QString() : shownIn("PERATURAN", it->second);
    };
    return MergeTableById(engine, stagingTable, rules.value, reporter,
                          {QStringLiteral("DFRULE"), QStringLiteral("regulasi baru (PERATURAN)"), from});
}

} // namespace

QByteArray VersionTextUpTo(const QByteArray& versionText, const QDate& latest, QString* date)
{
    const qsizetype start = versionText.indexOf("\r\n");
    if (start < 0)
        return versionText;
    qsizetype end = versionText.indexOf("\r\n", start + 2);
    if (end < 0)
        end = versionText.size();
    const QByteArray line = versionText.mid(start + 2, end - start - 2);
    const QByteArray upTo =
        latest.isValid() ? latest.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray();
    // Eight digits compare as dates do; a line that is no date is the run's to refuse, not ours.
    const bool later = line.size() == 8 &&
                       std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!later || upTo.isEmpty() || line <= upTo) {
        if (date)
            *date = QString::fromLatin1(line);
        return versionText;
    }
    if (date)
        *date = QString::fromLatin1(upTo);
    return versionText.left(start + 2) + upTo + versionText.mid(end);
}

InstallOutcome InstallPackages(xbase::Engine& engine, xbase::Table& list, const std::vector<ListedPackage>& packages,
                               const InstallOptions& options, Reporter& reporter)
{
    InstallOutcome out;
    // An earlier installation whose last step a crash or a failure interrupted is settled first,
    // and the user hears which data the database now holds.
    QString why;
    switch (const xbase::Recovery settled = common::RecoverInterruptedInstall(options.databaseFolder, &why)) {
    case xbase::Recovery::None:
        break;
    case xbase::Recovery::Completed:
    case xbase::Recovery::RolledBack:
        out.notices << common::InterruptedInstallText(settled);
        break;
    case xbase::Recovery::Pending:
        out.error = makeError(common::err::PermissionDenied,
                              common::InterruptedInstallText(settled, why) + kNothingChanged);
        return out;
    }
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
        const auto copy = run.copyToWrite(run.history);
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
        // The date goes no further than the packages that went in.
        QDate latest;
        for (const ListedPackage& p : packages)
            latest = std::max(latest, p.date);
        const QByteArray text = VersionTextUpTo(options.versionText, latest, &out.dataDate);
        // The version file goes in after every other file: it says which data are installed.
        if (ErrorInfo e = run.staged.stageBytes(
                existing.isEmpty() ? join(updateFolder, QStringLiteral("updver.txt")) : existing, text,
                StagedFiles::Order::Last))
            return fail(e);
    }
    // Every table the run wrote into is checked whole before anything takes the old one's place.
    if (ErrorInfo e = run.checkWorkingCopies())
        return fail(e);
    out.filesReplaced = run.staged.stagedFileCount();
    QStringList names;
    for (const ListedPackage& p : packages)
        names << p.name;
    if (ErrorInfo e =
            run.staged.commit(options.label, QStringLiteral("paket ") + names.join(QStringLiteral(", ")))) {
        out.error = e;
        return out;
    }
    reporter.progressValue(0);
    return out;
}

} // namespace update
