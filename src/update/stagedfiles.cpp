/*
 * Collects new files for tables and loose files as hidden staged copies, then swaps them all in at
 * once through xbase::replaceFileSet. Entries are keyed by target path without regard to case.
 * workingCopy copies a live table's dbf, memo and index for a caller to write into, and
 * replaceTable stages given files as a table's whole new set. stageBytes and stageArchive stage
 * loose files, and a newer file for the same target replaces the earlier one. commit hands every
 * swap over in one set, with loose files marked Last after all others; discard, which the
 * destructor also runs unless commit ran, removes the staged files and the folders the run made.
 */
#include "update/stagedfiles.h"

#include "common/files.h"
#include "common/tablefiles.h"
#include "update/packages.h"
#include "xbase/filestore.h"
#include "xbase/journal.h"
#include "zip/zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace update {

using common::ErrorInfo;
using common::makeError;

namespace {

// Paths compare by their absolute, cleaned, lower-cased form, so "Data/Pajak" and "data/pajak"
// name one staged table or loose file.
QString key(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toLower();
}

// The file `base`.`ext` as the folder spells it, or as given when there is none.
QString spelledFile(const QString& base, const QString& ext)
{
    // Staging names and the commit's targets are both built from this spelling, so a table stored
    // as PAJAK.DBF is replaced under that name rather than gaining a second file beside it.
    const QFileInfo info(base);
    const QString wanted = info.fileName() + QLatin1Char('.') + ext;
    const QString existing = xbase::findFileNoCase(info.absolutePath(), wanted);
    return existing.isEmpty() ? QDir(info.absolutePath()).filePath(wanted) : existing;
}

ErrorInfo diskError(int e, const QString& what)
{
    // ENOSPC, EFBIG and EDQUOT map to DiskFull, so callers can tell a full disk from other I/O
    // failures; the message adds the system's text for the code.
    return makeError(e == ENOSPC || e == EFBIG || e == EDQUOT ? common::err::DiskFull : common::err::DeviceIo,
                     QStringLiteral("%1: %2.").arg(what, xbase::systemErrorText(e)));
}

bool isInside(const QString& path, const QString& folder)
{
    // The match is by whole path components: "/a/b" lies inside "/a", but "/ab" does not, because
    // the prefix must be followed by a slash.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The entries of folders by name without regard to case, each folder read once: a templates
// archive of thousands of files in one folder would otherwise read that folder again for every
// file it places there.
class FolderNames
{
public:
    // The entry of `folder` that `name` names: `name` itself when it is there as written, else the
    // first (in the folder's sorted listing) that differs from it only in case; empty when none
    // does (as common::FindInFolder).
    QString find(const QString& folder, const QString& name)
    {
        // A name that exists as written is returned without reading the folder, so the listing is
        // read only for names that differ in case or are new.
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            return name;
        // value() gives an empty string when no case-folded entry matches.
        return listing(folder).value(name.toCaseFolded());
    }
    // The entry `name` has been made in `folder`.
    void added(const QString& folder, const QString& name)
    {
        // Records a folder made during this run, so a later part that spells it in another case
        // finds it instead of making a second one.
        listing(folder).insert(name.toCaseFolded(), name);
    }

private:
    QHash<QString, QString>& listing(const QString& folder)
    {
        // Each folder is listed at most once and then cached; entries made afterwards reach the
        // cache only through added().
        auto it = m_folders.find(folder);
        if (it == m_folders.end()) {
            QHash<QString, QString> names;
            for (const QString& e : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                           QDir::NoDotAndDotDot)) {
                const QString key = e.toCaseFolded();
                // On a file system where two entries differ only in case, the one listed first
                // wins, which matches the sorted order find() promises.
                if (!names.contains(key))
                    names.insert(key, e); // the first spelling stays
            }
            it = m_folders.insert(folder, names);
        }
        return it.value();
    }

    // Maps each folder path to its entries' case-folded names, and each of those to the spelling
    // on disk.
    QHash<QString, QHash<QString, QString>> m_folders;
};

} // namespace

// The target is created with mode 0644 and truncated; on any failure it is removed, so no partial
// copy is left. Every error names `from`.
ErrorInfo CopyFile(const QString& from, const QString& to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return diskError(errno, QStringLiteral("%1 tidak dapat dibaca").arg(from));
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        // Named by what is copied: `to` is a hidden staging file more often than not.
        return diskError(e, QStringLiteral("%1 tidak dapat disalin").arg(from));
    }
    // The kernel copies (without passing the bytes through here) where it can.
    bool kernelCopy = true;
    QByteArray buffer;
    int failure = 0;
    for (;;) {
        ssize_t n = -1;
        if (kernelCopy) {
            // With null offsets both file positions advance; each call moves up to 1 GiB and
            // returns 0 at end of file.
            n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
            // These errors mean the kernel cannot copy between these two files, not that data was
            // lost, so the loop switches to read and write from where the files stand.
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopy = false;
                continue;
            }
        } else {
            // The 1 MiB buffer is allocated only once the fallback is needed.
            if (buffer.isEmpty())
                buffer.resize(1 << 20);
            n = ::read(in, buffer.data(), std::size_t(buffer.size()));
            // A short write continues from `done` until all n bytes read are out; EINTR retries
            // the same piece.
            for (ssize_t done = 0; n > 0 && done < n;) {
                const ssize_t w = ::write(out, buffer.constData() + done, std::size_t(n - done));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    // Setting n to -1 hands the write's errno to the shared error check below.
                    n = -1;
                    break;
                }
                done += w;
            }
        }
        // Zero means end of file, from either copy_file_range or read.
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failure = errno;
            break;
        }
    }
    ::close(in);
    // Closing the written file can report a write error held back until then, so it counts as a
    // failure unless one is already recorded.
    if (::close(out) != 0 && !failure)
        failure = errno;
    if (failure) {
        QFile::remove(to);
        return diskError(failure, QStringLiteral("%1 tidak dapat disalin").arg(from));
    }
    return {};
}

// The root is made absolute once; commit passes it to replaceFileSet.
StagedFiles::StagedFiles(QString root) : m_root(QFileInfo(root).absoluteFilePath()) {}

StagedFiles::~StagedFiles()
{
    // A StagedFiles dropped without a commit removes everything it staged.
    if (!m_done)
        discard();
}

StagedFiles::StagedTable* StagedFiles::findTable(const QString& targetBase)
{
    // Matching goes through key(), so a path spelled in another case finds the same entry.
    const QString k = key(targetBase);
    for (StagedTable& t : m_tables)
        if (key(t.targetBase) == k)
            return &t;
    return nullptr;
}

void StagedFiles::dropTable(StagedTable& t)
{
    // Clearing the extensions means a second drop, or a later commit, finds no files for this
    // entry.
    for (const QString& ext : t.extensions)
        QFile::remove(t.stagedBase + QLatin1Char('.') + ext);
    t.extensions.clear();
}

common::Result<QString> StagedFiles::workingCopy(const QString& targetBase)
{
    using R = common::Result<QString>;
    // A second request returns the same copy, with whatever was already written into it, instead
    // of copying the live files again.
    if (StagedTable* t = findTable(targetBase)) {
        t->handedOut = true;
        return R::of(t->stagedBase);
    }
    const QString name = QFileInfo(targetBase).fileName();
    // The dbf is required; the memo and index are copied only when FilesOf finds them.
    const common::TableFiles live = common::FilesOf(targetBase + QStringLiteral(".dbf"));
    if (live.dbf.isEmpty())
        return R::fail(makeError(common::err::FileNotFound, QStringLiteral("Tabel %1 tidak ditemukan.").arg(name)));
    StagedTable t;
    t.targetBase = targetBase;
    t.stagedBase = xbase::stagingBase(spelledFile(targetBase, QStringLiteral("dbf")));
    for (const QString& file : {live.dbf, live.memo, live.index}) {
        if (file.isEmpty())
            continue;
        const QString ext = QFileInfo(file).suffix().toLower();
        // A failed copy removes the files this call already copied, so a table is staged whole or
        // not at all.
        if (ErrorInfo e = CopyFile(file, t.stagedBase + QLatin1Char('.') + ext)) {
            dropTable(t);
            return R::fail(e);
        }
        // An extension is recorded only after its copy succeeded, so dropTable removes exactly the
        // files that exist.
        t.extensions << ext;
    }
    // Only handed-out tables are listed by workingCopies.
    t.handedOut = true;
    m_tables.push_back(t);
    return R::of(t.stagedBase);
}

ErrorInfo StagedFiles::replaceTable(const QString& targetBase, const std::vector<std::pair<QString, QString>>& files)
{
    // Each given source is copied under its extension, lower-cased; a failed copy removes what
    // this call copied and returns the error.
    StagedTable fresh;
    fresh.targetBase = targetBase;
    fresh.stagedBase = xbase::stagingBase(spelledFile(targetBase, QStringLiteral("dbf")));
    for (const auto& [source, extension] : files) {
        const QString ext = extension.toLower();
        if (ErrorInfo e = CopyFile(source, fresh.stagedBase + QLatin1Char('.') + ext)) {
            dropTable(fresh);
            return e;
        }
        fresh.extensions << ext;
    }
    // A table keeps one entry: a table that is already staged has its entry replaced by the new
    // one instead of gaining a second.
    if (StagedTable* old = findTable(targetBase)) {
        dropTable(*old);
        *old = fresh;
    } else {
        m_tables.push_back(fresh);
    }
    return {};
}

ErrorInfo StagedFiles::stageLooseFile(const QString& target, const QString& fresh)
{
    const QString k = key(target);
    // Staging the same target again removes the earlier fresh file and keeps the newer one, so
    // commit installs only the latest.
    auto it = m_files.find(k);
    if (it != m_files.end()) {
        QFile::remove(it->second.second);
        it->second = {target, fresh};
    } else {
        m_files.emplace(k, std::make_pair(target, fresh));
    }
    return {};
}

ErrorInfo StagedFiles::stageBytes(const QString& target, const QByteArray& bytes, Order order)
{
    // The bytes go to a temporary sibling; the live target is not touched until commit.
    const QString fresh = xbase::temporarySibling(target);
    QFile f(fresh);
    // A failed open, a short write or a failed flush removes the partial file; the error names the
    // target.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
        const QString why = f.errorString();
        f.close();
        QFile::remove(fresh);
        return makeError(common::err::DeviceIo, QStringLiteral("%1 tidak dapat ditulis: %2").arg(target, why));
    }
    f.close();
    // commit reads m_last to put this target's swap after all the others.
    if (order == Order::Last)
        m_last.insert(key(target));
    return stageLooseFile(target, fresh);
}

ErrorInfo StagedFiles::stageArchive(const QString& archive, const QString& targetFolder)
{
    const QString shown = QFileInfo(archive).fileName();
    zipx::Archive zip;
    if (const zipx::Result r = zip.open(archive); !r)
        return makeError(common::err::DeviceIo, QStringLiteral("%1 tidak dapat dibuka: %2").arg(shown, r.error));
    // Every entry name is checked before anything is written, so a refused archive leaves no files
    // behind.
    for (const zipx::Entry& e : zip.entries())
        if (!zipx::isSafeEntryName(e.name) || e.isLink)
            return makeError(common::err::BadFileName,
                             QStringLiteral("%1 memuat \"%2\", yang bukan nama file di dalam folder tujuan.").arg(shown, e.name));

    const QString folder = QFileInfo(targetFolder).absoluteFilePath();
    if (!QFileInfo(folder).isDir()) {
        // A non-folder or link at the name is refused rather than removed; a folder made here is
        // recorded so discard can remove it again.
        if (QFileInfo(folder).exists() || QFileInfo(folder).isSymLink() || !QDir().mkpath(folder))
            return makeError(common::err::PathNotFound, QStringLiteral("Folder %1 tidak dapat dibuat.").arg(folder));
        m_madeFolders << folder;
    }
    // Links resolved, this is the path each file's parent is compared with below.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString unpacked = xbase::stagingBase(QDir(folder).filePath(QStringLiteral("Formulir.dbf")));
    struct Remover
    {
        QString path;
        // Removes the unpack folder on every return; by then each file placed has been renamed out
        // of it, and anything left goes with the folder.
        ~Remover() { QDir(path).removeRecursively(); }
    } remover{unpacked};
    QStringList written;
    zip.setLimits(PackageLimits()); // the bounds of the package that brings the archive
    // Every staged file is flushed by the commit before the journal and the first rename; a flush
    // of each file as it comes out would wait on the disk thousands of times over.
    zip.setFlushEachFile(false);
    // `written` receives the path of every extracted file, which the loop below places one by one.
    if (const zipx::Result r = zip.extractAll(unpacked, {}, &written); !r)
        return makeError(r.diskFull() ? common::err::DiskFull : common::err::DeviceIo,
                         QStringLiteral("%1 tidak dapat dibongkar: %2").arg(shown, r.error));

    const QString unpackedRoot = QFileInfo(unpacked).canonicalFilePath();
    FolderNames names;
    for (const QString& file : written) {
        // For example, "forms/SPT/a.xml" splits into three parts: two folders and the file name.
        const QStringList parts = QDir(unpackedRoot).relativeFilePath(file).split(QLatin1Char('/'));
        // Each part names the existing entry of that name without regard to case, or a new one.
        QString at = folder;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // An existing entry of any case is reused: the part "spt" under a folder holding "SPT"
            // continues into "SPT".
            const QString existing = names.find(at, parts[i]);
            const QString parent = at;
            at = QDir(at).filePath(existing.isEmpty() ? parts[i] : existing);
            // Only the parts before the last become folders; each new folder is recorded for
            // discard and added to the cache.
            if (i + 1 < parts.size() && !QFileInfo(at).exists()) {
                if (!QDir().mkdir(at))
                    return makeError(common::err::PathNotFound, QStringLiteral("Folder %1 tidak dapat dibuat.").arg(at));
                m_madeFolders << at;
                names.added(parent, parts[i]);
            }
        }
        // Never through a link inside the folder: the file's folder must really lie inside it.
        const QString parent = QFileInfo(QFileInfo(at).absolutePath()).canonicalFilePath();
        // Refused: a parent that cannot be resolved, a parent that resolves outside the target
        // folder through a link, or a target that is an existing folder.
        if (parent.isEmpty() || !isInside(parent, root) || QFileInfo(at).isDir())
            return makeError(common::err::BadFileName,
                             QStringLiteral("%1: \"%2\" tidak dapat dipasang di dalam folder %3.")
                                 .arg(shown, QDir(unpackedRoot).relativeFilePath(file), folder));
        const QString fresh = xbase::temporarySibling(at);
        // The extracted file is renamed to a temporary sibling of its place; the live file there
        // stays until commit.
        if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(fresh).constData()) != 0)
            return diskError(errno, QStringLiteral("%1 tidak dapat dipindahkan").arg(at));
        stageLooseFile(at, fresh);
    }
    return {};
}

std::vector<std::pair<QString, QString>> StagedFiles::workingCopies() const
{
    std::vector<std::pair<QString, QString>> out;
    // Pairs of target base and staged base, for tables handed out by workingCopy only.
    for (const StagedTable& t : m_tables)
        if (t.handedOut)
            out.emplace_back(t.targetBase, t.stagedBase);
    return out;
}

int StagedFiles::stagedFileCount() const
{
    // Counts each table's staged files plus each loose file: a table with a dbf and a memo, plus
    // three loose files, makes five.
    int n = int(m_files.size());
    for (const StagedTable& t : m_tables)
        n += int(t.extensions.size());
    return n;
}

void StagedFiles::discard()
{
    for (StagedTable& t : m_tables)
        dropTable(t);
    m_tables.clear();
    for (const auto& [k, file] : m_files)
        QFile::remove(file.second);
    m_files.clear();
    m_last.clear();
    // Made folders are removed newest first, so children go before their parents.
    for (auto it = m_madeFolders.crbegin(); it != m_madeFolders.crend(); ++it)
        QDir().rmdir(*it); // only when empty
    m_madeFolders.clear();
}

ErrorInfo StagedFiles::commit(const char* label, const QString& source)
{
    // "File baru paket X tidak dapat dipasang": the new files named by what brought them.
    const QString files =
        source.isEmpty() ? QStringLiteral("File baru") : QStringLiteral("File baru ") + source;
    // Each table's staged files are paired with the live file of the same extension, spelled as
    // the folder has it.
    std::vector<xbase::FileSwap> swaps;
    for (const StagedTable& t : m_tables)
        for (const QString& ext : t.extensions)
            swaps.push_back({t.stagedBase + QLatin1Char('.') + ext, spelledFile(t.targetBase, ext)});
    // Files staged to go last (the version file, which says which data are installed) follow
    // every other file.
    for (const bool last : {false, true})
        for (const auto& [k, file] : m_files)
            if (m_last.contains(k) == last)
                swaps.push_back({file.second, file.first});
    // The lists are cleared before the swap, so a later discard removes only the made folders,
    // never files now handed to replaceFileSet.
    m_tables.clear();
    m_files.clear();
    m_last.clear();
    // With nothing staged, the commit succeeds without touching any file.
    if (swaps.empty()) {
        m_done = true;
        return {};
    }
    QString why;
    const xbase::ReplaceOutcome outcome = xbase::replaceFileSet(m_root, swaps, &why, label);
    // Set for every outcome, so the destructor runs no discard after a commit.
    m_done = true;
    switch (outcome) {
    case xbase::ReplaceOutcome::Replaced:
        return {};
    case xbase::ReplaceOutcome::Unchanged:
        discard(); // the folders made for the new files
        return makeError(
            common::err::DeviceIo,
            QStringLiteral("%1 tidak dapat dipasang: %2. Tidak ada data yang diubah.").arg(files, why));
    case xbase::ReplaceOutcome::OldOnNextOpen:
        // The files stand part old, part new until the rest of the old ones are back: say so, and
        // what the program does meanwhile.
        return makeError(
            common::err::DeviceIo,
            QStringLiteral("%1 tidak dapat dipasang: %2. Sebagian file lama belum dapat "
                           "dikembalikan. Tabel yang terkena tidak dibuka sampai semua file lamanya "
                           "kembali; pengembalian itu dicoba lagi setiap kali tabel itu dibuka dan setiap "
                           "kali program dimulai.")
                .arg(files, why));
    case xbase::ReplaceOutcome::NewOnNextOpen:
        // A swap completed only at a later open falls through to the message below.
        break;
    }
    return makeError(
        common::err::DeviceIo,
        QStringLiteral("%1 tidak dapat dipasang seluruhnya: %2. Tabel yang terkena tidak dibuka "
                       "sampai pemasangan itu diselesaikan atau dibatalkan; hal itu dicoba lagi setiap kali "
                       "tabel itu dibuka dan setiap kali program dimulai.")
            .arg(files, why));
}

} // namespace update
