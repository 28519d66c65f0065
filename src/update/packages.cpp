#include "update/packages.h"

#include "common/tablecalls.h"
#include "update/mergetable.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/inspect.h"
#include "xbase/table.h"
#include "zip/zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace update {

using common::ErrorInfo;
using common::makeError;

zipx::Limits ListLimits()
{
    // The list's table files: a few thousand packages with their notes.
    zipx::Limits l;
    l.maxEntries = 16;
    l.maxEntryBytes = 256LL << 20;
    l.maxTotalBytes = 256LL << 20;
    return l;
}

zipx::Limits PackageLimits()
{
    // The largest tables a package brings whole (a FoxPro file stops at 2 GB), the templates of
    // the tax forms, and room for every family at once.
    zipx::Limits l;
    l.maxEntries = 10000;
    l.maxEntryBytes = 2LL << 30;
    l.maxTotalBytes = 4LL << 30;
    return l;
}

QString ArchiveProblem(const QString& archive, const zipx::Limits& limits)
{
    const QString shown = QFileInfo(archive).fileName();
    zipx::Archive zip;
    if (const zipx::Result r = zip.open(archive); !r)
        return QStringLiteral("%1 tidak dapat dibuka: %2").arg(shown, r.error);
    zip.setLimits(limits);
    for (const zipx::Entry& e : zip.entries()) {
        if (!zipx::isSafeEntryName(e.name))
            return QStringLiteral("%1 memuat \"%2\", yang bukan nama file di dalam foldernya.").arg(shown, e.name);
        if (e.isLink)
            return QStringLiteral("%1 memuat tautan \"%2\".").arg(shown, e.name);
    }
    if (const zipx::Result r = zip.checkLimits(); !r)
        return QStringLiteral("%1 terlalu besar: %2").arg(shown, r.error);
    // Every entry must read back whole (its checksum is verified as it is read).
    if (const zipx::Result r = zip.verifyAll(); !r)
        return QStringLiteral("%1 rusak: %2").arg(shown, r.error);
    return {};
}

bool MakeWorkFolder(const QString& workFolder)
{
    const QFileInfo info(workFolder);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        QFile::remove(workFolder); // the link itself, not what it leads to
    return QDir().mkpath(workFolder) && !QFileInfo(workFolder).isSymLink();
}

namespace {

ErrorInfo extractChecked(const QString& archive, const QString& folder, const zipx::Limits& limits,
                         const zipx::ProgressCallback& progress = {})
{
    const QString shown = QFileInfo(archive).fileName();
    if (const QString problem = ArchiveProblem(archive, limits); !problem.isEmpty())
        return makeError(common::err::BadFileName, problem);
    if (!MakeWorkFolder(folder))
        return makeError(common::err::PathNotFound, QStringLiteral("Folder %1 tidak dapat dibuat.").arg(folder));
    zipx::Archive zip;
    zipx::Result r = zip.open(archive);
    zip.setLimits(limits);
    if (r)
        r = zip.extractAll(folder, progress);
    if (r.cancelled)
        return makeError(common::err::UserInterrupt, QStringLiteral("Extraction Aborted."));
    if (!r)
        return makeError(r.diskFull() ? common::err::DiskFull : common::err::DeviceIo,
                         QStringLiteral("%1 tidak dapat dibongkar: %2").arg(shown, r.error));
    return {};
}

} // namespace

common::Result<xbase::Table*> OpenPackageList(xbase::Engine& engine, const QString& listArchive,
                                               const QString& workFolder)
{
    using R = common::Result<xbase::Table*>;
    if (ErrorInfo e = extractChecked(listArchive, workFolder, ListLimits()))
        return R::fail(e);
    engine.resetErrorCode();
    xbase::Table* list = engine.open(QDir(workFolder).filePath(QStringLiteral("UPDHIST")));
    if (!list)
        return R::fail(makeError(common::err::TableOpen, QStringLiteral("Daftar paket UPDHIST tidak dapat dibuka (%1).")
                                                              .arg(engine.errorText())));
    // Nothing is listed from a list that is not whole: a record cut short would drop the packages
    // after it without a word, and the run would still claim the server's data date.
    if (ErrorInfo e = CheckPackageList(*list)) {
        engine.close(list);
        engine.resetErrorCode();
        return R::fail(e);
    }
    return R::of(list);
}

ErrorInfo CheckPackageList(xbase::Table& list)
{
    QStringList problems = xbase::inspect::check(list);
    // Every record reads as the list describes it, deleted ones too (the listing takes them): a
    // package whose date is not a date drops out of the listing without a word, while the run
    // would go on as if the list had been read whole.
    if (problems.isEmpty()) {
        const bool old = list.engine().setReportFieldNameErrors(false);
        xbase::Field* date = common::d4field(&list, QStringLiteral("TGL"));
        list.engine().setReportFieldNameErrors(old);
        for (std::uint32_t r = 1; r <= list.recordCount() && problems.size() < 4; ++r) {
            if (list.go(r) != 0) {
                problems << QStringLiteral("rekaman %1 tidak dapat dibaca").arg(r);
                break;
            }
            // A date field that holds no date (blanks, zeros) reads whole, but dates no package.
            if (date && date->type() == 'D' && date->julian() == 0 && StoredValueProblem(*date).isEmpty()) {
                const QString text = QString::fromLatin1(date->raw().trimmed());
                problems << (text.isEmpty()
                                 ? QStringLiteral("rekaman %1: TGL kosong, bukan tanggal").arg(r)
                                 : QStringLiteral("rekaman %1: TGL \"%2\" bukan tanggal").arg(r).arg(text));
            }
            for (int i = 0; i < list.fieldCount(); ++i)
                if (const QString why = StoredValueProblem(*list.field(i)); !why.isEmpty())
                    problems
                        << QStringLiteral("rekaman %1, kolom %2: %3").arg(r).arg(list.field(i)->name(), why);
        }
        list.top();
        list.engine().resetErrorCode();
    }
    if (problems.isEmpty())
        return {};
    QStringList shown = problems.mid(0, 3);
    if (problems.size() > 3)
        shown << QStringLiteral("%1 kerusakan lain").arg(problems.size() - 3);
    return makeError(common::err::TableLayout,
                     QStringLiteral("Daftar paket UPDHIST rusak: %1.").arg(shown.join(QStringLiteral("; "))));
}

ErrorInfo UnpackPackage(const QString& archive, const QString& workFolder, const QString& name,
                        const zipx::ProgressCallback& progress)
{
    if (const QString problem = PackageNameProblem(name); !problem.isEmpty())
        return makeError(common::err::BadFileName, QStringLiteral("Paket ditolak: %1.").arg(problem));
    const QString folder = QDir(workFolder).filePath(name);
    // Whatever stands at the folder's name in the work folder is the run's own: a link or a file
    // goes as itself, a folder with its contents (links inside it go as links).
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        if (!QFile::remove(folder))
            return makeError(common::err::PermissionDenied, QStringLiteral("%1 tidak dapat dihapus.").arg(folder));
    } else if (info.exists() && !QDir(folder).removeRecursively()) {
        return makeError(common::err::PermissionDenied, QStringLiteral("Folder %1 tidak dapat dikosongkan.").arg(folder));
    }
    if (ErrorInfo e = extractChecked(archive, folder, PackageLimits(), progress)) {
        if (!QFileInfo(folder).isSymLink())
            QDir(folder).removeRecursively();
        return e;
    }
    return {};
}

} // namespace update
