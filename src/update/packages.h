#pragma once
// Unpacking what the update server sent, checked before anything is installed: the package list
// "UPDHIST.zip" and each package archive. An archive that does not open cleanly, or holds an
// entry that is not a plain relative name inside its folder (".." parts, an absolute path, a drive
// letter) or a link, is refused whole and nothing of it is written. Each package is unpacked into
// a folder of its own name below the run's work folder, emptied first.
#include "common/errors.h"
#include "update/history.h"
#include "zip/zip.h"

#include <QString>
#include <vector>

namespace xbase {
class Engine;
class Table;
} // namespace xbase

namespace update {

// Checks that `archive` opens, that every entry reads back whole (checksums verified) and that
// every entry may be written below a folder. Empty when the archive is fine, else why not.
QString ArchiveProblem(const QString& archive);

// Unpacks the package list `listArchive` ("UPDHIST.zip") into `workFolder` and opens its table
// UPDHIST in `engine`.
vestara::Result<xbase::Table*> OpenPackageList(xbase::Engine& engine, const QString& listArchive,
                                               const QString& workFolder);

// Unpacks the package archive `archive` into `workFolder`/`name` (the list's NAMAFILE, which must
// be a plain file name). An earlier folder of that name is removed first. `progress` hears the
// bytes written so far; answering false stops the extraction, which then fails and leaves no folder.
vestara::ErrorInfo UnpackPackage(const QString& archive, const QString& workFolder, const QString& name,
                                 const zipx::ProgressCallback& progress = {});

} // namespace update
