#pragma once
// Engine-internal: byte access to one table file (.dbf, .fpt, .cdx).
//
// Reads come from a read-only mapping of the file (or, where mapping fails, a read-ahead
// window), so walking a table costs no system call per record; with an in-memory image
// every read is a copy from the process's own memory. Writes go to the file and to the
// image alike, so both stay consistent.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace xbase {

struct EngineStats;

// Leaves new bytes uninitialised: an image is filled from the file right away, and
// zeroing tens of megabytes first would double the cost of loading it.
template <class T> struct UninitializedAllocator : std::allocator<T>
{
    template <class U> struct rebind
    {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using ByteImage = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

class FileStore
{
public:
    // Opens an existing file, read-write when possible, else read-only.
    static std::unique_ptr<FileStore> openFile(const QString& path, EngineStats* stats, QString* error);
    // Creates (truncates) a file for read-write.
    static std::unique_ptr<FileStore> createFile(const QString& path, EngineStats* stats, QString* error);
    // A store with no file behind it (tests, fuzzing, in-memory tables).
    static std::unique_ptr<FileStore> fromBytes(const QByteArray& bytes, EngineStats* stats);

    ~FileStore();

    const QString& path() const { return m_path; }
    bool memoryOnly() const { return m_memoryOnly; }
    bool writable() const { return m_writable; }
    std::int64_t size() const { return m_size; }

    // Copies `len` bytes at `off`; false when the range passes the end or the read fails.
    bool read(std::int64_t off, void* dst, std::int64_t len, bool sequential = false);
    // Pointer to `len` bytes at `off`, valid until the next call on this store. A
    // `sequential` reader (a scan of every record) is served by large read-ahead reads,
    // others by the mapping, which costs nothing for the parts of the file never touched.
    const std::uint8_t* view(std::int64_t off, std::int64_t len, bool sequential = false);
    bool write(std::int64_t off, const void* src, std::int64_t len);
    bool resize(std::int64_t newSize);
    // Flushes the file to the disk (fsync).
    bool sync();
    // The last write failed because the disk (or the process's file size limit) is full.
    bool diskFull() const { return m_diskFull; }

    // Prepares the mapping for a pass over the whole file: page tables are filled at once
    // rather than by one fault per page (Linux); scans then read the mapping too.
    void prefault();

    // Reads the whole file into memory (once); later reads are served from it.
    bool loadImage();
    void dropImage();
    bool hasImage() const { return m_imageActive; }

    void setWindowSize(std::int64_t bytes) { m_windowSize = bytes; }
    const QString& lastError() const { return m_error; }
    // Re-reads the size after the file was replaced underneath (pack, reindex).
    bool reopen();
    void close();

private:
    FileStore() = default;
    bool osRead(std::int64_t off, std::uint8_t* dst, std::int64_t len);
    bool ensureMap(std::int64_t end);
    void unmap();

    QString m_path;
    QFile m_file;
    EngineStats* m_stats = nullptr;
    bool m_memoryOnly = false;
    bool m_writable = false;
    std::int64_t m_size = 0;
    ByteImage m_image;
    bool m_imageActive = false;
    // The file mapped read-only: reads are plain memory accesses into the page cache.
    // Writes still go through the file, and the mapping sees them at once.
    std::uint8_t* m_map = nullptr;
    std::int64_t m_mapSize = 0;
    bool m_mapFailed = false;
    bool m_populated = false;
    std::vector<std::uint8_t> m_window;
    std::int64_t m_windowOff = -1;
    std::int64_t m_windowLen = 0;
    std::int64_t m_windowSize = 64 * 1024;
    QString m_error;
    bool m_diskFull = false;
    int m_writeFault = 0; // the test hook's error for every write ("write:<file name>"), or 0
};

// The file in `dir` whose name equals `name` without regard to case ("" when none).
// An exact match wins over a case-insensitive one.
QString findFileNoCase(const QString& dir, const QString& name);

// --- replacing files without losing them ---------------------------------------------------
// A table's file is rewritten under a staging name beside it and then renamed over the old
// name in one step: a crash at any moment leaves the old file or the new one, never neither.

// A hidden name beside `target` for its new version while that is being written:
// ".<table base name>.<process id>-<random>.<extension of target>". The next open of the table
// removes such files once the process that made them is gone.
QString temporarySibling(const QString& target);
// The same for a whole table to be written beside `targetDbf`: a base name (no extension) to
// which ".dbf", ".fpt" and ".cdx" are added. Staging files of that folder whose process is gone
// (and whose table has no replacement pending) are removed first, whatever their table.
QString stagingBase(const QString& targetDbf);

// One step of a replacement: `fresh` takes the name `target`; an empty `fresh` removes `target`.
struct FileSwap
{
    QString fresh;
    QString target;
};

// Puts new files in place of the files of the table `tableDbf` as one unit. The new files are
// flushed to disk first; each is then renamed over its target and the folder flushed. When more
// than one file changes, every target is first checked to be replaceable, each old file is kept
// under a second name, and a journal beside the table (".<base>.swap") is made durable, so that a
// crash between two renames is finished by the table's next open, and a rename that fails is
// undone: the old files go back and nothing changes. All files must lie in the table's folder.
// On failure the fresh files are removed and nothing changed, unless even putting the old files
// back failed (the error then says so; the table is not opened until an open finishes the job).
// `label` names the operation in the test hook's points ("<label>:staged", "<label>:journal",
// "<label>:renamed-<n>").
bool replaceFiles(const QString& tableDbf, const std::vector<FileSwap>& swaps, QString* error,
                  const char* label = "replace");

// Called before a table is opened or created: settles a replacement of the table `dbfPath` (or of
// a set of tables in its folder or the one above) that a crash or a failure left unfinished, and
// removes staging files of that table whose process is gone. Returns why the table must not be
// opened: a replacement that touches its files could be neither finished nor undone yet, so its
// files may be part old, part new, or a replacement's journal there cannot be read. Empty when it
// may be opened; the next call tries again.
QString recoverTableFiles(const QString& dbfPath);

// --- replacing the files of several tables as one unit ----------------------------------------

enum class ReplaceOutcome
{
    Replaced,      // every new file is in place
    Unchanged,     // nothing changed: every target is as it was and the new files are gone
    OldOnNextOpen, // a rename failed and not every old file could go back yet: each open of a
                   // table the set touches tries again (recoverFileSet), and is refused until
                   // they are all back
    NewOnNextOpen  // a rename failed and the journal could not turn to putting the old files
                   // back (or an old file's kept copy is gone): each open of a table the set
                   // touches tries to place the new files (or, failing that, the old ones), and
                   // is refused until one of them is done
};

// Like replaceFiles, for files anywhere in and below the folder `root`: the tables of the folder
// and of its sub-folders and plain files. Every fresh file must lie in the folder of its target.
// All fresh files are flushed first and every target is checked to be replaceable (not a folder,
// its folder writable, not locked); each old file is kept under a second name beside it; then one
// journal, "<root>/.vestara-set.swap", listing every step with its old file's second name, is made
// durable before the first rename. A rename that fails undoes the ones before it. A crash after
// the journal is settled by recoverFileSet(root), which the program's start-up runs, and so does
// the next open of a table (in `root` or in a folder just below it) whose files the journal lists:
// it places the remaining new files, or, when one cannot be placed, puts every old file back.
// While neither can be finished, the open of a table whose files the journal lists is refused
// (recoverTableFiles); the open of another table neither settles it nor is refused. A journal that
// cannot be read or parsed is kept, and every table of `root` and of the folders just below it is
// refused until it is settled. A crash before the journal leaves every target as it was (the
// staging files are removed later, by the opens of their tables or by removeStagingLeftovers).
// Crash points: "<label>:staged", "<label>:journal", "<label>:renamed-<n>".
ReplaceOutcome replaceFileSet(const QString& root, const std::vector<FileSwap>& swaps, QString* error,
                              const char* label = "set");

enum class Recovery
{
    None,       // nothing was pending
    Completed,  // the new files are all in place
    RolledBack, // the old files are all back
    Pending     // neither could be finished yet; the journal stays for the next attempt
};
// Settles a replacement below `root` that a crash or a failure left unfinished. Each step is judged
// by its files (a new file or an old file's kept copy that something removed counts as gone)
// before either end is claimed: Completed and RolledBack are said only when every target is its
// new file, or its old one. A target is taken for its new file only when the evidence agrees: the
// inode number, length and modification time the journal recorded, or bytes other than its old
// file's kept copy (a file system gives a removed file's number to the next file made, so a copy
// made in its place may carry it). A step whose target is not known to be either counts as not
// done. The tables the replacement touches must also pass the table check (inspect::check) once
// the new files are in place, else the old ones go back where they can (Pending where they
// cannot); old files put back on the journal's word alone are checked too. A journal is removed
// only then; one that cannot be read or parsed stays (Pending: the journal only ever takes its
// name whole, so it may record renames begun). With Pending, `why` says what stands in the way.
Recovery recoverFileSet(const QString& root, QString* why = nullptr);
// Removes, in `folder`, the staging files and folders (names made by temporarySibling or
// stagingBase, or a folder named like them) whose process is gone; nothing while a replacement of
// several tables journalled in `folder` or the folder above is pending.
void removeStagingLeftovers(const QString& folder);

// Flushes a file's contents, or a folder's entries, to the disk.
bool syncPath(const QString& path);
bool syncFolder(const QString& folder);

// Test hook: a process whose environment variable VESTARA_TEST_CRASH_AT equals `point` kills
// itself there (SIGKILL), as a crash or a power cut would stop it.
void crashPoint(const char* point);
// Test hook: true when the comma-separated list in the environment variable VESTARA_TEST_FAIL_AT
// names `point`; the caller then fails as the system would have. The replacements ask
// "flush:<file name>" before flushing a new file for that target to the disk, "rename:<file name>"
// before renaming a new file over that target, "restore:<file name>" before putting its old file
// back, and "read:<journal's file name>" before reading a journal; a file opened while the list
// names "write:<its file name>" fails every write (a staging file goes by the name of the file it
// stands for).
bool faultPoint(const QString& point);
// The same, with the system error the caller then fails with: an entry "<point>=<name>" gives the
// error of that name (EACCES, EIO, ENOSPC, EDQUOT, EROFS; another name gives EIO), a bare
// "<point>" EACCES; 0 when the list does not name `point`.
int faultError(const QString& point);

// The text of an operating-system error that the user can act on ("the disk is full").
QString systemErrorText(int errnoValue);

} // namespace xbase
