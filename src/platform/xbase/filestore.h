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

// Flushes a file's contents, or a folder's entries, to the disk.
bool syncPath(const QString& path);
bool syncFolder(const QString& folder);
// Flushes a file's contents to the disk: 0, or the system's error code.
int syncError(const QString& path);

// Test hook: a process whose environment variable VESTARA_TEST_CRASH_AT equals `point` kills
// itself there (SIGKILL), as a crash or a power cut would stop it.
void crashPoint(const char* point);
// Test hook: true when the comma-separated list in the environment variable VESTARA_TEST_FAIL_AT
// names `point`; the caller then fails as the system would have. The replacements ask
// "flush:<file name>" before flushing a new file for that target to the disk, "keep:<file name>"
// before keeping that target's old file under a second name, "rename:<file name>" before renaming
// a new file over that target, "restore:<file name>" before putting its old file back,
// "read:<journal's file name>" before reading a journal and "write:<journal's file name>" before
// writing one; a file opened while the list names "write:<its file name>" fails every write (a
// staging file goes by the name of the file it stands for).
bool faultPoint(const QString& point);
// The same, with the system error the caller then fails with: an entry "<point>=<name>" gives the
// error of that name (EACCES, EIO, ENOSPC, EDQUOT, EROFS; another name gives EIO), a bare
// "<point>" EACCES; 0 when the list does not name `point`.
int faultError(const QString& point);

// The text of an operating-system error that the user can act on ("the disk is full").
QString systemErrorText(int errnoValue);

} // namespace xbase
