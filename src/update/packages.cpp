#include "update/packages.h"

#include "xbase/engine.h"
#include "zip/zip.h"

#include <QDir>
#include <QFileInfo>

namespace update {

using vestara::ErrorInfo;
using vestara::makeError;

QString ArchiveProblem(const QString& archive)
{
    const QString shown = QFileInfo(archive).fileName();
    zipx::Archive zip;
    if (const zipx::Result r = zip.open(archive); !r)
        return QStringLiteral("%1 tidak dapat dibuka: %2").arg(shown, r.error);
    for (const zipx::Entry& e : zip.entries()) {
        if (!zipx::isSafeEntryName(e.name))
            return QStringLiteral("%1 memuat \"%2\", yang bukan nama file di dalam foldernya.").arg(shown, e.name);
        if (e.isLink)
            return QStringLiteral("%1 memuat tautan \"%2\".").arg(shown, e.name);
    }
    // Every entry must read back whole (its checksum is verified as it is read).
    for (const zipx::Entry& e : zip.entries()) {
        if (e.isFolder)
            continue;
        QByteArray bytes;
        if (const zipx::Result r = zip.read(e.index, &bytes); !r)
            return QStringLiteral("%1 rusak: %2").arg(shown, r.error);
    }
    return {};
}

namespace {

ErrorInfo extractChecked(const QString& archive, const QString& folder, const zipx::ProgressCallback& progress = {})
{
    if (const QString problem = ArchiveProblem(archive); !problem.isEmpty())
        return makeError(vestara::err::BadFileName, problem);
    if (!QDir().mkpath(folder))
        return makeError(vestara::err::PathNotFound, QStringLiteral("Folder %1 tidak dapat dibuat.").arg(folder));
    zipx::Archive zip;
    zipx::Result r = zip.open(archive);
    if (r)
        r = zip.extractAll(folder, progress);
    if (!r)
        return makeError(vestara::err::DeviceIo, QStringLiteral("%1 tidak dapat dibongkar: %2")
                                                     .arg(QFileInfo(archive).fileName(), r.error));
    return {};
}

} // namespace

vestara::Result<xbase::Table*> OpenPackageList(xbase::Engine& engine, const QString& listArchive,
                                               const QString& workFolder)
{
    using R = vestara::Result<xbase::Table*>;
    if (ErrorInfo e = extractChecked(listArchive, workFolder))
        return R::fail(e);
    engine.resetErrorCode();
    xbase::Table* list = engine.open(QDir(workFolder).filePath(QStringLiteral("UPDHIST")));
    if (!list)
        return R::fail(makeError(vestara::err::TableOpen, QStringLiteral("Daftar paket UPDHIST tidak dapat dibuka (%1).")
                                                              .arg(engine.errorText())));
    return R::of(list);
}

ErrorInfo UnpackPackage(const QString& archive, const QString& workFolder, const QString& name,
                        const zipx::ProgressCallback& progress)
{
    if (const QString problem = PackageNameProblem(name); !problem.isEmpty())
        return makeError(vestara::err::BadFileName, QStringLiteral("Paket ditolak: %1.").arg(problem));
    const QString folder = QDir(workFolder).filePath(name);
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return makeError(vestara::err::BadFileName, QStringLiteral("%1 bukan folder paket.").arg(folder));
    if (info.exists() && !QDir(folder).removeRecursively())
        return makeError(vestara::err::PermissionDenied, QStringLiteral("Folder %1 tidak dapat dikosongkan.").arg(folder));
    if (ErrorInfo e = extractChecked(archive, folder, progress)) {
        QDir(folder).removeRecursively();
        return e;
    }
    return {};
}

} // namespace update
