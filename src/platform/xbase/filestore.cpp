/*
 * Gives the engine byte access to one file, or to a byte buffer with no file behind it, and picks
 * for each read between a whole-file image, a cached read window, a read-only shared mapping and
 * plain reads. The factories open or create the file and record its size, which every later read
 * is checked against. Writes go straight to the file through pwrite, then are copied into the
 * image and any overlapping window so later reads see them. The mapping is rebuilt when a read
 * passes its end and dropped whenever the file shrinks below it. The free functions cover
 * case-insensitive name lookup, fsync of files and folders, error texts and the crash and failure
 * hooks driven by environment variables.
 */
#include "xbase/filestore.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/mman.h>

#include "xbase/engine.h"
#include "xbase/journal.h"

namespace xbase {

namespace {

// Test hook "write:<file name>": every write to the file fails (FileStore::write), the name of a
// staging file being that of the file it stands for (".UPDHIST.<pid>-<tag>.cdx": "UPDHIST.cdx").
// Asked once, when the file is opened.
int writeFaultOf(const QString& path)
{
    // Skips building the staged name when the variable is unset; the result is kept in
    // m_writeFault for as long as the file stays open.
    if (!qEnvironmentVariableIsSet("VESTARA_TEST_FAIL_AT"))
        return 0;
    return faultError(QStringLiteral("write:") + stagedName(QFileInfo(path).fileName()));
}

} // namespace

std::unique_ptr<FileStore> FileStore::openFile(const QString& path, EngineStats* stats, QString* error)
{
    std::unique_ptr<FileStore> store(new FileStore);
    store->m_path = path;
    store->m_stats = stats;
    store->m_file.setFileName(path);
    // Unbuffered, so QFile holds no copy of its own for pwrite in write() to leave stale; a file
    // that refuses write access still opens read-only, and write() then reports it as read-only.
    if (store->m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        store->m_writable = true;
    } else if (store->m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        store->m_writable = false;
    } else {
        if (error)
            *error = store->m_file.errorString();
        return nullptr;
    }
    // The size is read once here; after that, write() and resize() keep m_size current themselves,
    // because writes bypass QFile.
    store->m_size = store->m_file.size();
    store->m_writeFault = writeFaultOf(path);
    return store;
}

std::unique_ptr<FileStore> FileStore::createFile(const QString& path, EngineStats* stats, QString* error)
{
    std::unique_ptr<FileStore> store(new FileStore);
    store->m_path = path;
    store->m_stats = stats;
    store->m_file.setFileName(path);
    // Truncate discards any existing contents, which is why the size starts at 0 rather than being
    // read from the file.
    if (!store->m_file.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (error)
            *error = store->m_file.errorString();
        return nullptr;
    }
    store->m_writable = true;
    store->m_size = 0;
    store->m_writeFault = writeFaultOf(path);
    return store;
}

// Has no path and no write fault. Its image is the only copy of the data, so close() and
// dropImage() keep it, and it is never counted in memoryInUse.
std::unique_ptr<FileStore> FileStore::fromBytes(const QByteArray& bytes, EngineStats* stats)
{
    std::unique_ptr<FileStore> store(new FileStore);
    store->m_stats = stats;
    store->m_memoryOnly = true;
    store->m_writable = true;
    store->m_image.assign(bytes.begin(), bytes.end());
    store->m_imageActive = true;
    store->m_size = bytes.size();
    return store;
}

FileStore::~FileStore()
{
    close();
}

// Clears m_populated too: a new mapping has not been prefaulted, so sequential reads go back to
// the read-ahead window.
void FileStore::unmap()
{
    if (m_map) {
        ::munmap(m_map, std::size_t(m_mapSize));
        m_map = nullptr;
        m_mapSize = 0;
    }
    m_populated = false;
}

// Maps the whole file. Once MADV_POPULATE_READ succeeds, m_populated lets view() serve sequential
// reads from the mapping too; with an image there is nothing to map.
void FileStore::prefault()
{
    if (m_imageActive || !ensureMap(m_size))
        return;
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_READ)
    // The mapping starts on a page boundary; its length need not be a whole page.
    if (!m_populated && madvise(m_map, std::size_t(m_mapSize), MADV_POPULATE_READ) == 0)
        m_populated = true;
#endif
}

// True when bytes [0, end) are mapped. A failed mmap sets m_mapFailed, which stops retries until
// close(). For example, with a 1000-byte mapping and a file grown to 1500, a read ending at 1200
// unmaps and maps all 1500 bytes.
bool FileStore::ensureMap(std::int64_t end)
{
    if (m_memoryOnly || m_mapFailed || !m_file.isOpen())
        return false;
    if (m_map && end <= m_mapSize)
        return true;
    // The file grew past the mapping: map it again at its new size.
    unmap();
    // An empty file is not mapped at all, since mmap refuses a zero length; returning here also
    // leaves m_mapFailed unset.
    if (m_size <= 0)
        return false;
    // Mapped directly: writes go past QFile (pwrite), so its idea of the size may be stale.
    void* p = ::mmap(nullptr, std::size_t(m_size), PROT_READ, MAP_SHARED, m_file.handle(), 0);
    m_map = p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
    if (!m_map) {
        m_mapFailed = true;
        return false;
    }
    m_mapSize = m_size;
    return end <= m_mapSize;
}

// A memory-only store keeps its image. Resetting m_mapFailed lets a file opened again try mapping
// afresh.
void FileStore::close()
{
    unmap();
    m_mapFailed = false;
    if (m_file.isOpen())
        m_file.close();
    if (m_imageActive && !m_memoryOnly && m_stats)
        m_stats->memoryInUse -= std::int64_t(m_image.size());
    if (!m_memoryOnly) {
        m_image.clear();
        m_image.shrink_to_fit();
        m_imageActive = false;
    }
    m_windowOff = -1;
}

// Remembers whether an image was loaded and reloads it from the replaced file, so the image
// matches the new contents. On failure the store stays closed, with the reason in m_error.
bool FileStore::reopen()
{
    if (m_memoryOnly)
        return true;
    const bool hadImage = m_imageActive;
    close();
    m_file.setFileName(m_path);
    if (m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        m_writable = true;
    } else if (m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_writable = false;
    } else {
        m_error = m_file.errorString();
        return false;
    }
    m_size = m_file.size();
    if (hadImage)
        loadImage();
    return true;
}

// Every call counts as one file read, even one that fails; a read that returns fewer than len
// bytes is a failure.
bool FileStore::osRead(std::int64_t off, std::uint8_t* dst, std::int64_t len)
{
    if (!m_file.isOpen() || !m_file.seek(off)) {
        m_error = m_file.errorString();
        return false;
    }
    const qint64 got = m_file.read(reinterpret_cast<char*>(dst), len);
    if (m_stats) {
        m_stats->fileReads++;
        if (got > 0)
            m_stats->bytesRead += std::uint64_t(got);
    }
    if (got != len) {
        m_error = got < 0 ? m_file.errorString() : QStringLiteral("short read");
        return false;
    }
    return true;
}

// Tries, in order: the bounds check, the image, a hit in the current window, the mapping, then a
// fresh window fill, which makes earlier window pointers point to the new bytes. Sequential reads
// skip an unpopulated mapping, so a scan uses large reads instead of one page fault per page.
const std::uint8_t* FileStore::view(std::int64_t off, std::int64_t len, bool sequential)
{
    if (off < 0 || len < 0 || off > m_size || len > m_size - off)
        return nullptr;
    if (m_imageActive) {
        if (m_stats && !m_memoryOnly)
            m_stats->memoryReads++;
        return m_image.data() + off;
    }
    if (m_windowOff >= 0 && off >= m_windowOff && off + len <= m_windowOff + m_windowLen)
        return m_window.data() + (off - m_windowOff);
    if ((!sequential || m_populated) && ensureMap(off + len)) {
        if (m_stats)
            m_stats->mappedReads++;
        return m_map + off;
    }
    // Read-ahead for scans; a small aligned block for random reads without a mapping.
    std::int64_t start = off;
    std::int64_t want = std::min(std::max(len, m_windowSize), m_size - off);
    // A random read fills the 4 KiB-aligned blocks around it. With off=5000 and len=100:
    // start=4096, and want=max(8192-4096, 4096)=4096, cut to the bytes left in the file. A
    // sequential read starts at off and takes at least m_windowSize bytes.
    if (!sequential) {
        start = off / 4096 * 4096;
        want =
            std::min(std::max<std::int64_t>((off + len + 4095) / 4096 * 4096 - start, 4096), m_size - start);
    }
    if (std::int64_t(m_window.size()) < want)
        m_window.resize(std::size_t(want));
    // Marked invalid before reading, so a failed or short read never leaves a window that claims
    // stale or partial bytes.
    m_windowOff = -1;
    if (!osRead(start, m_window.data(), want))
        return nullptr;
    m_windowOff = start;
    m_windowLen = want;
    return m_window.data() + (off - start);
}

// A read larger than the window, with no image and no mapping, goes straight into dst so the
// window never grows to memo size; the bounds are checked here because that path bypasses view().
bool FileStore::read(std::int64_t off, void* dst, std::int64_t len, bool sequential)
{
    if (len == 0)
        return true;
    if (off < 0 || len < 0 || off > m_size || len > m_size - off)
        return false;
    if (len > m_windowSize && !m_imageActive && !ensureMap(off + len))
        return osRead(off, static_cast<std::uint8_t*>(dst), len); // large memo bodies
    const std::uint8_t* p = view(off, len, sequential);
    if (!p)
        return false;
    std::memcpy(dst, p, std::size_t(len));
    return true;
}

bool FileStore::write(std::int64_t off, const void* src, std::int64_t len)
{
    if (len == 0)
        return true;
    // Reset on every call, so diskFull() describes only the latest write.
    m_diskFull = false;
    if (off < 0 || len < 0 || !m_writable) {
        m_error = QStringLiteral("file is read-only");
        return false;
    }
    if (!m_memoryOnly) {
        // An injected fault writes nothing and fails with the chosen error, as a real failing disk
        // would.
        if (m_writeFault) {
            m_diskFull = m_writeFault == ENOSPC || m_writeFault == EDQUOT;
            m_error = systemErrorText(m_writeFault);
            return false;
        }
        const int fd = m_file.handle();
        const char* p = static_cast<const char*>(src);
        std::int64_t done = 0;
        // Loops past partial writes and retries after EINTR, so success means all len bytes
        // reached the file.
        while (done < len) {
            const ssize_t n = ::pwrite(fd, p + done, std::size_t(len - done), off_t(off + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // pwrite returning 0 gives no errno, so it is treated as ENOSPC.
                const int e = n < 0 ? errno : ENOSPC; // nothing written and no reason: no room
                m_diskFull = e == ENOSPC || e == EFBIG || e == EDQUOT;
                m_error = systemErrorText(e);
                // A short write may have made the file longer: the caller cuts it back.
                struct stat st
                {
                };
                // fstat finds how far a partial write stretched the file; m_size only grows here.
                // The window is dropped because its bytes may no longer match the file, and the
                // image is left untouched.
                if (::fstat(fd, &st) == 0)
                    m_size = std::max<std::int64_t>(m_size, st.st_size);
                m_windowOff = -1;
                return false;
            }
            done += n;
        }
        if (m_stats)
            m_stats->fileWrites++;
    }
    const std::int64_t end = off + len;
    // Mirrors the write into the image. Bytes past the old end fill with zeros, as a sparse gap
    // reads in the file.
    if (m_imageActive) {
        const std::int64_t old = std::int64_t(m_image.size());
        if (end > old) {
            if (m_stats && !m_memoryOnly)
                m_stats->memoryInUse += end - old;
            m_image.resize(std::size_t(end));
            if (off > old) // a gap reads as zeros, as it does in the file
                std::memset(m_image.data() + old, 0, std::size_t(off - old));
        }
        std::memcpy(m_image.data() + off, src, std::size_t(len));
    }
    // Patches just the overlap with the window. With the window at [4096, 8192) and a write at
    // off=8000, len=500: a=8000 and b=8192, so 192 bytes are copied from src+0. The shared mapping
    // needs no update.
    if (m_windowOff >= 0) {
        const std::int64_t a = std::max(off, m_windowOff);
        const std::int64_t b = std::min(end, m_windowOff + m_windowLen);
        if (a < b)
            std::memcpy(m_window.data() + (a - m_windowOff),
                        static_cast<const std::uint8_t*>(src) + (a - off), std::size_t(b - a));
    }
    // A write never shrinks m_size; only resize() does.
    m_size = std::max(m_size, end);
    return true;
}

bool FileStore::resize(std::int64_t newSize)
{
    if (!m_writable)
        return false;
    // The mapping is dropped only when the file shrinks below it; growing keeps it, and
    // ensureMap() extends it later.
    if (newSize < m_mapSize)
        unmap(); // never leave mapped pages past the end of the file
    if (!m_memoryOnly && ::ftruncate(m_file.handle(), off_t(newSize)) != 0) {
        m_error = systemErrorText(errno);
        return false;
    }
    // memoryInUse changes by the difference in size, up or down; new bytes are zeroed because the
    // allocator leaves them uninitialised.
    if (m_imageActive) {
        if (m_stats && !m_memoryOnly)
            m_stats->memoryInUse += newSize - std::int64_t(m_image.size());
        const std::int64_t old = std::int64_t(m_image.size());
        m_image.resize(std::size_t(newSize));
        if (newSize > old)
            std::memset(m_image.data() + old, 0, std::size_t(newSize - old));
    }
    m_windowOff = -1;
    m_size = newSize;
    return true;
}

// Always succeeds for memory-only or closed stores, since there is nothing to flush.
bool FileStore::sync()
{
    if (m_memoryOnly || !m_file.isOpen())
        return true;
    if (::fsync(m_file.handle()) != 0) {
        m_error = systemErrorText(errno);
        return false;
    }
    return true;
}

// On a read failure the new buffer is discarded and the store is unchanged. On success the mapping
// and the window are released, because the image now serves every read.
bool FileStore::loadImage()
{
    if (m_imageActive)
        return true;
    ByteImage image(static_cast<std::size_t>(m_size));
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    // Fault the new memory in one go rather than page by page while it is filled.
    if (m_size > 1024 * 1024) {
        // madvise needs a page-aligned start, so the address is rounded down to the page that
        // holds the buffer's first byte.
        const std::uintptr_t page = 4096;
        const auto begin = reinterpret_cast<std::uintptr_t>(image.data()) / page * page;
        const auto end = reinterpret_cast<std::uintptr_t>(image.data() + image.size());
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    }
#endif
    if (m_size > 0 && !osRead(0, image.data(), m_size))
        return false;
    m_image = std::move(image);
    m_imageActive = true;
    unmap();
    m_windowOff = -1;
    m_window.clear();
    m_window.shrink_to_fit();
    if (m_stats)
        m_stats->memoryInUse += m_size;
    return true;
}

// Memory-only stores keep their image, since it is their only data; afterwards reads go back to
// the mapping or the window.
void FileStore::dropImage()
{
    if (!m_imageActive || m_memoryOnly)
        return;
    if (m_stats)
        m_stats->memoryInUse -= std::int64_t(m_image.size());
    m_image.clear();
    m_image.shrink_to_fit();
    m_imageActive = false;
}

// An empty dir means the current directory. When several entries differ only in case, the first
// one in entryList order wins.
QString findFileNoCase(const QString& dir, const QString& name)
{
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    if (QFileInfo::exists(d.filePath(name)))
        return d.filePath(name);
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    }
    return {};
}

// ENOSPC, EFBIG and EDQUOT all give the same fixed text; other codes give the C library's message
// in the local encoding.
QString systemErrorText(int e)
{
    if (e == ENOSPC || e == EFBIG || e == EDQUOT)
        return QStringLiteral("the disk is full");
    return QString::fromLocal8Bit(std::strerror(e));
}

void crashPoint(const char* point)
{
    // Read only once per process. SIGKILL cannot be caught, so no destructor or flush runs after
    // it.
    static const QByteArray wanted = qgetenv("VESTARA_TEST_CRASH_AT");
    if (!wanted.isEmpty() && wanted == point)
        ::raise(SIGKILL);
}

// Re-reads the variable on every call, unlike crashPoint. The first matching entry wins: with
// "write:A.dbf=ENOSPC,rename:B.cdx", the point "write:A.dbf" gives ENOSPC and "rename:B.cdx" gives
// EACCES.
int faultError(const QString& point)
{
    const QByteArray wanted = qgetenv("VESTARA_TEST_FAIL_AT");
    if (wanted.isEmpty())
        return 0;
    const QByteArray name = point.toUtf8();
    for (const QByteArray& p : wanted.split(',')) {
        const qsizetype at = p.indexOf('=');
        if ((at < 0 ? p : p.left(at)) != name)
            continue;
        if (at < 0)
            return EACCES;
        static const struct
        {
            const char* name;
            int value;
        } errors[] = {
            {"EACCES", EACCES}, {"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EROFS", EROFS}};
        const QByteArray error = p.mid(at + 1);
        for (const auto& e : errors)
            if (error == e.name)
                return e.value;
        return EIO;
    }
    return 0;
}

bool faultPoint(const QString& point)
{
    return faultError(point) != 0;
}

// Opens a separate read-only descriptor just for the fsync; if the open fails, its errno is
// returned instead.
int syncError(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return e;
}

bool syncPath(const QString& path)
{
    return syncError(path) == 0;
}

// An empty folder means the current directory; both an open failure and an fsync failure give
// false, with no error code.
bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace xbase
