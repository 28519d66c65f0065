#pragma once
// Unpacking what the update server sent, checked before anything is installed: the package list
// "UPDHIST.zip" and each package archive. An archive that does not open cleanly, holds an entry
// that is not a plain relative name inside its folder (".." parts, an absolute path, a drive
// letter, a control character) or a link, or would unpack to more entries or bytes than its
// limits, is refused whole and nothing of it is written. Each package is unpacked into a folder of
// its own name below the run's work folder, emptied first; the work folder is always a real
// folder of the run's own, never one that a link leads to.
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

// How large the package list may be: its download, and what its archive unpacks to.
inline constexpr qint64 kListMaxBytes = 32LL << 20;
zipx::Limits ListLimits();
// What a package archive may unpack to, and so the templates archive inside a package as well.
zipx::Limits PackageLimits();

// Checks that `archive` opens, that every entry may be written below a folder, that it keeps
// within `limits`, and that every entry reads back whole (checksums verified; read a piece at a
// time, never held whole in memory). Empty when the archive is fine, else why not.
QString ArchiveProblem(const QString& archive, const zipx::Limits& limits = PackageLimits());

// Makes `workFolder` a real, existing folder: a link or a file at its name is removed (as a link:
// what it leads to is left alone) and the folder made. False when it cannot be made.
bool MakeWorkFolder(const QString& workFolder);

// Unpacks the package list `listArchive` ("UPDHIST.zip") into `workFolder` and opens its table
// UPDHIST in `engine`, checked whole (CheckPackageList) before anything is listed from it: a
// damaged list is refused as a whole and left closed.
common::Result<xbase::Table*> OpenPackageList(xbase::Engine& engine, const QString& listArchive,
                                               const QString& workFolder);

// Checks the open package list whole by the rules of the table inspector (`vestara-dbf check`,
// xbase::inspect::check): every record the header counts is in the file and no whole record
// follows them, every memo pointer is a block of the memo file, every field's type is known, every
// tag agrees with the records. Then every record reads as the list describes it: its TGL is a
// date, and every number, date and logical reads whole (StoredValueProblem). A list cut inside a
// record, holding a record past its count, with a package date that is garbled or blank, or with a
// memo pointer that is not a number, fails with a message naming the list.
common::ErrorInfo CheckPackageList(xbase::Table& list);

// Unpacks the package archive `archive` into `workFolder`/`name` (the list's NAMAFILE, which must
// be a plain file name). An earlier folder, file or link of that name is removed first (a link as
// a link). `progress` hears the bytes written so far; answering false stops the extraction, which
// then fails with err::UserInterrupt and leaves no folder. A full disk fails with err::DiskFull.
common::ErrorInfo UnpackPackage(const QString& archive, const QString& workFolder, const QString& name,
                                 const zipx::ProgressCallback& progress = {});

} // namespace update
