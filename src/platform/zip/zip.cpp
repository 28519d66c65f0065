/*
 * Wraps libzip to build and read zip archives. Writer opens a new archive on disk or in memory and
 * queues entries from byte arrays, files and folder names that pass isSafeEntryName. It writes
 * everything at commit, when libzip reads the queued sources; discard or the destructor drops an
 * unfinished archive. Archive opens a file or byte array read-only, lists entries with names,
 * sizes and link flags, and reads single entries under a byte cap. It extracts into a folder only
 * after every chosen name, link flag and size limit has passed. Both report through Result, which
 * can also carry a system error for disk failures and a cancelled flag when a progress callback
 * stops extraction.
 */
#include "zip/zip.h"

#include "fileio/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <zip.h>

namespace zipx {

namespace {

// Turns libzip's error text into a QString, decoded from the local 8-bit encoding.
QString libzipMessage(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString archiveMessage(zip_t* archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

QString fileMessage(zip_file_t* file)
{
    return QString::fromLocal8Bit(zip_file_strerror(file));
}

// Deleter that lets ZipFilePtr close an opened entry on every return path; a null pointer is left
// alone.
struct ZipFileCloser
{
    void operator()(zip_file_t* f) const
    {
        if (f)
            zip_fclose(f);
    }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileCloser>;

// Zip names use forward slashes, so backslashes are turned into them before checking and storing;
// "a\b.txt" becomes "a/b.txt".
QString normalised(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n;
}

// Control characters here are the C0 range and DEL; isSafeEntryName refuses names that contain
// them.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Builds a failure whose text ends with the system's text for the error, and keeps the code so
// diskFull can test it.
Result systemFailure(int error, const QString& message)
{
    Result r = Result::failure(QStringLiteral("%1: %2").arg(message, fileio::systemErrorText(error)));
    r.systemError = error;
    return r;
}

// Marks the result so callers can tell a cancel from a failure.
Result cancelledResult()
{
    Result r = Result::failure(QStringLiteral("Extraction cancelled"));
    r.cancelled = true;
    return r;
}

} // namespace

bool Result::diskFull() const
{
    return fileio::isDiskFull(systemError);
}

// Accepts only relative names that stay inside the target folder: "docs/a.txt" and "docs/" pass,
// while "", "/etc", "C:x", "a:b", "a//b", "./a" and "../a" are refused. A single trailing slash is
// allowed for folder entries.
bool isSafeEntryName(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QString n = normalised(name);
    if (n.startsWith(QLatin1Char('/')))
        return false;
    // "C:foo" and "C:/foo" are absolute or drive-relative on Windows.
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':'))
        return false;
    for (const QChar c : n) {
        if (isControl(c) || c == QLatin1Char(':'))
            return false;
    }
    QStringList parts = n.split(QLatin1Char('/'));
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast(); // a folder entry ends in "/"
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        // Windows strips trailing dots and blanks, so "..." or ".. " would climb as well.
        QString stripped = part;
        // "..." and ".. " strip to nothing and are refused, while "a." strips to "a" and passes.
        while (!stripped.isEmpty() &&
               (stripped.endsWith(QLatin1Char('.')) || stripped.endsWith(QLatin1Char(' '))))
            stripped.chop(1);
        if (stripped.isEmpty())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Writer

Writer::Writer() = default;

Writer::~Writer()
{
    // Destroying a Writer without calling commit drops every queued entry and any in-memory
    // buffer.
    discard();
}

Result Writer::open(const QString& path)
{
    // Reopening first discards an archive that is still open, so its pending entries are never
    // written.
    discard();
    int code = 0;
    const QByteArray encoded = QFile::encodeName(path);
    // ZIP_CREATE | ZIP_TRUNCATE creates the file or starts it over empty; nothing is written until
    // commit.
    m_zip = zip_open(encoded.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip) {
        // zip_open reports failure only as an int code, so the code is wrapped in a zip_error_t to
        // get its text.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString message = libzipMessage(&error);
        zip_error_fini(&error);
        return Result::failure(QStringLiteral("Cannot create the archive %1: %2").arg(path, message));
    }
    m_path = path;
    return Result::success();
}

Result Writer::openInMemory()
{
    discard();
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source, into which libzip writes the finished archive at zip_close.
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!source) {
        const QString message = libzipMessage(&error);
        zip_error_fini(&error);
        return Result::failure(QStringLiteral("Cannot create an archive in memory: %1").arg(message));
    }
    m_zip = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    if (!m_zip) {
        const QString message = libzipMessage(&error);
        zip_error_fini(&error);
        // When opening fails, the source still belongs to this code and is freed here.
        zip_source_free(source);
        return Result::failure(QStringLiteral("Cannot create an archive in memory: %1").arg(message));
    }
    zip_error_fini(&error);
    // The extra reference keeps zip_close from freeing the buffer; commit reads it and then frees
    // it, and discard frees it if the archive is abandoned.
    zip_source_keep(source); // read back after zip_close
    m_memory = source;
    m_path.clear();
    return Result::success();
}

// Every add method calls this first, so adding with no open archive, or with a refused name, fails
// before libzip is touched.
Result Writer::checkName(const QString& name) const
{
    if (!m_zip)
        return Result::failure(QStringLiteral("No archive is open for writing"));
    if (!isSafeEntryName(name))
        return Result::failure(QStringLiteral("Refused entry name \"%1\"").arg(name));
    return Result::success();
}

Result Writer::addData(const QString& name, const QByteArray& data, bool compress)
{
    if (Result r = checkName(name); !r)
        return r;
    // libzip reads the buffer at commit time, so it gets its own copy that it frees itself.
    // An empty entry gets no buffer at all: libzip keeps no fragment of length zero, so it
    // would never free one.
    void* copy = nullptr;
    if (!data.isEmpty()) {
        copy = std::malloc(size_t(data.size()));
        if (!copy)
            return Result::failure(QStringLiteral("Out of memory adding \"%1\"").arg(name));
        std::memcpy(copy, data.constData(), size_t(data.size()));
    }
    // The last argument tells libzip to free the copy itself; a null copy with length zero makes
    // an empty entry.
    zip_source_t* source = zip_source_buffer(m_zip, copy, zip_uint64_t(data.size()), copy ? 1 : 0);
    if (!source) {
        std::free(copy);
        return Result::failure(QStringLiteral("Cannot add \"%1\": %2").arg(name, archiveMessage(m_zip)));
    }
    const QByteArray utf8 = normalised(name).toUtf8();
    // ZIP_FL_OVERWRITE replaces an entry of the same name instead of failing, so adding "a.txt"
    // twice keeps the later data.
    const zip_int64_t index =
        zip_file_add(m_zip, utf8.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // When zip_file_add fails, the source, and with it the copy, is still owned here and is
        // freed.
        zip_source_free(source);
        return Result::failure(QStringLiteral("Cannot add \"%1\": %2").arg(name, archiveMessage(m_zip)));
    }
    zip_set_file_compression(m_zip, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    stampTime(index);
    return Result::success();
}

// Applies m_entryTime to the entry only when it is valid; otherwise libzip's own time stays.
void Writer::stampTime(long long index)
{
    if (m_zip && index >= 0 && m_entryTime.isValid())
        zip_file_set_mtime(m_zip, zip_uint64_t(index), time_t(m_entryTime.toSecsSinceEpoch()), 0);
}

Result Writer::addFile(const QString& name, const QString& sourcePath)
{
    if (Result r = checkName(name); !r)
        return r;
    const QFileInfo info(sourcePath);
    // The source file is checked before it is queued, so a missing or unreadable file fails at
    // once.
    if (!info.isFile() || !info.isReadable())
        return Result::failure(QStringLiteral("Cannot read %1").arg(sourcePath));
    const QByteArray encoded = QFile::encodeName(sourcePath);
    // Start 0 and length -1 take the whole file.
    zip_source_t* source = zip_source_file(m_zip, encoded.constData(), 0, -1);
    if (!source)
        return Result::failure(QStringLiteral("Cannot add %1: %2").arg(sourcePath, archiveMessage(m_zip)));
    const QByteArray utf8 = normalised(name).toUtf8();
    const zip_int64_t index = zip_file_add(m_zip, utf8.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return Result::failure(QStringLiteral("Cannot add %1: %2").arg(sourcePath, archiveMessage(m_zip)));
    }
    // No compression method is set here, so libzip's default applies.
    stampTime(index);
    return Result::success();
}

Result Writer::addFolder(const QString& name)
{
    if (Result r = checkName(name); !r)
        return r;
    QString n = normalised(name);
    // "docs" and "docs/" name the same folder, because the slash is dropped before the name
    // reaches zip_dir_add.
    if (n.endsWith(QLatin1Char('/')))
        n.chop(1);
    const QByteArray utf8 = n.toUtf8();
    const zip_int64_t index = zip_dir_add(m_zip, utf8.constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0)
        return Result::failure(
            QStringLiteral("Cannot add folder \"%1\": %2").arg(name, archiveMessage(m_zip)));
    stampTime(index);
    return Result::success();
}

Result Writer::commit(QByteArray* data)
{
    if (!m_zip)
        return Result::failure(QStringLiteral("No archive is open for writing"));
    // zip_close writes every queued entry, reading the files and buffers at this point, so write
    // errors surface only here.
    if (zip_close(m_zip) != 0) {
        // The message is read before zip_discard, which frees the archive together with its error.
        const QString message = archiveMessage(m_zip);
        zip_discard(m_zip);
        m_zip = nullptr;
        // m_zip is cleared first so discard does not discard the archive twice; discard then frees
        // a kept memory buffer.
        discard();
        return Result::failure(QStringLiteral("Cannot write the archive %1: %2").arg(m_path, message));
    }
    m_zip = nullptr;
    if (m_memory) {
        auto* source = static_cast<zip_source_t*>(m_memory);
        m_memory = nullptr;
        QByteArray bytes;
        // The kept buffer is reopened, measured by seeking to its end, and read whole into bytes.
        bool ok = zip_source_open(source) == 0;
        if (ok) {
            zip_source_seek(source, 0, SEEK_END);
            const zip_int64_t size = zip_source_tell(source);
            zip_source_seek(source, 0, SEEK_SET);
            ok = size >= 0;
            if (ok) {
                bytes.resize(qsizetype(size));
                ok = size == 0 || zip_source_read(source, bytes.data(), zip_uint64_t(size)) == size;
            }
            zip_source_close(source);
        }
        zip_source_free(source);
        if (!ok)
            return Result::failure(QStringLiteral("Cannot read back the archive built in memory"));
        // With no entries the buffer comes back empty, so the 22-byte empty-archive record is
        // supplied; these are the same bytes the file branch writes.
        if (bytes.isEmpty())
            bytes = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
        if (data)
            *data = bytes;
        return Result::success();
    }
    // libzip writes nothing for an archive without entries; an empty archive is still a file.
    if (!QFileInfo::exists(m_path)) {
        // QSaveFile writes to a temporary file and renames it only on commit, so a failed write
        // leaves no partial archive.
        QSaveFile file(m_path);
        static const char emptyArchive[22] = {'P', 'K', 5, 6};
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(emptyArchive, sizeof emptyArchive) != sizeof emptyArchive || !file.commit())
            return Result::failure(QStringLiteral("Cannot write the archive %1").arg(m_path));
    }
    return Result::success();
}

void Writer::discard()
{
    // Drops pending changes without writing them; each handle is cleared after release, so
    // repeated calls do nothing more.
    if (m_zip) {
        zip_discard(m_zip);
        m_zip = nullptr;
    }
    if (m_memory) {
        zip_source_free(static_cast<zip_source_t*>(m_memory));
        m_memory = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Archive

Archive::Archive() = default;

Archive::~Archive()
{
    close();
}

void Archive::close()
{
    if (m_zip) {
        zip_discard(m_zip); // read-only: nothing to write
        m_zip = nullptr;
    }
    // m_data is cleared only after the archive is discarded, because an archive opened by openData
    // reads straight from m_data.
    m_data.clear();
}

Result Archive::open(const QString& path)
{
    // Any open archive is closed first, so an Archive holds one source at a time.
    close();
    QFile file(path);
    if (!file.exists())
        return Result::failure(QStringLiteral("The file %1 does not exist").arg(path));
    // libzip takes an empty file for an empty archive; a download cut to nothing is not one.
    if (file.size() == 0)
        return Result::failure(QStringLiteral("%1 is empty, not a zip archive").arg(path));
    zip_error_t error;
    zip_error_init(&error);
    const QByteArray encoded = QFile::encodeName(path);
    // Start 0 and length -1 cover the whole file.
    zip_source_t* source = zip_source_file_create(encoded.constData(), 0, -1, &error);
    if (!source) {
        const QString message = libzipMessage(&error);
        zip_error_fini(&error);
        return Result::failure(QStringLiteral("Cannot open %1: %2").arg(path, message));
    }
    zip_error_fini(&error);
    return openSource(source, path);
}

Result Archive::openData(const QByteArray& data)
{
    close();
    // Empty data is refused for the same reason open refuses an empty file.
    if (data.isEmpty())
        return Result::failure(QStringLiteral("The archive data is empty"));
    // The bytes are kept in m_data because the buffer source, created with freep 0, reads them in
    // place, so they must live as long as m_zip.
    m_data = data;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(m_data.constData(), zip_uint64_t(m_data.size()), 0, &error);
    if (!source) {
        const QString message = libzipMessage(&error);
        zip_error_fini(&error);
        m_data.clear();
        return Result::failure(QStringLiteral("Cannot read the archive data: %1").arg(message));
    }
    zip_error_fini(&error);
    return openSource(source, QStringLiteral("the archive data"));
}

// Shared by open and openData: it opens the source read-only and records what for later messages.
// On failure it frees the source and any kept data; on success m_zip owns the source.
Result Archive::openSource(void* sourcePtr, const QString& what)
{
    auto* source = static_cast<zip_source_t*>(sourcePtr);
    zip_error_t error;
    zip_error_init(&error);
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_zip) {
        const int code = zip_error_code_zip(&error);
        const QString message = libzipMessage(&error);
        zip_error_fini(&error);
        zip_source_free(source);
        m_data.clear();
        // A missing or broken central directory gets a message that calls the archive damaged,
        // rather than the bare libzip text.
        if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS)
            return Result::failure(
                QStringLiteral("%1 is not a zip archive or is damaged (%2)").arg(what, message));
        return Result::failure(QStringLiteral("Cannot open %1: %2").arg(what, message));
    }
    zip_error_fini(&error);
    m_what = what;
    return Result::success();
}

// Lists entries in index order; an entry whose stat fails is left out, so the list may be shorter
// than the count and indexes may skip.
QList<Entry> Archive::entries() const
{
    QList<Entry> list;
    if (!m_zip)
        return list;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0)
            continue;
        Entry e;
        e.index = int(i);
        // An entry without a name gets an empty string, which isSafeEntryName later refuses.
        e.name = (st.valid & ZIP_STAT_NAME) && st.name ? QString::fromUtf8(st.name) : QString();
        // An old code page turns control bytes into glyphs ("\x01" into a smiling face): the name
        // is judged by its stored bytes.
        if (const char* raw = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_RAW)) {
            const QByteArray bytes(raw);
            // Latin-1 keeps each raw byte as the same code point, so the control character stays
            // in the name and isSafeEntryName refuses the entry.
            if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return isControl(QChar(uchar(c))); }))
                e.name = QString::fromLatin1(bytes);
        }
        // A size that libzip cannot report counts as 0.
        e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        e.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        // Folders are recognised only by a trailing slash.
        e.isFolder = e.name.endsWith(QLatin1Char('/'));
        // A link made by a Unix zip tool: its mode sits in the high half of the attributes.
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(m_zip, zip_uint64_t(i), 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX)
            e.isLink = ((attributes >> 16) & 0170000) == 0120000;
        list.append(e);
    }
    return list;
}

// Tries the exact name first and then ignores case, so an exact match wins when two entries differ
// only in case; the result is -1 when nothing matches or no archive is open.
int Archive::indexOf(const QString& name) const
{
    if (!m_zip)
        return -1;
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t exact = zip_name_locate(m_zip, utf8.constData(), ZIP_FL_ENC_GUESS);
    if (exact >= 0)
        return int(exact);
    const zip_int64_t folded = zip_name_locate(m_zip, utf8.constData(), ZIP_FL_ENC_GUESS | ZIP_FL_NOCASE);
    return folded >= 0 ? int(folded) : -1;
}

Result Archive::read(const QString& name, QByteArray* out, qint64 maxBytes) const
{
    const int index = indexOf(name);
    if (index < 0)
        return Result::failure(QStringLiteral("%1 has no entry \"%2\"").arg(m_what, name));
    return read(index, out, maxBytes);
}

Result Archive::read(int index, QByteArray* out, qint64 maxBytes) const
{
    // out is cleared first and again on every failure, so a caller never sees partial data.
    out->clear();
    if (!m_zip)
        return Result::failure(QStringLiteral("No archive is open"));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0)
        return Result::failure(QStringLiteral("%1 has no entry number %2").arg(m_what).arg(index));
    const QString name = QString::fromUtf8(st.name);
    // The declared size is tested before decompressing, and the running total is tested again
    // while reading, because a declared size can be missing or smaller than the real data.
    if ((st.valid & ZIP_STAT_SIZE) && qint64(st.size) > maxBytes)
        return Result::failure(
            QStringLiteral("The entry \"%1\" is too large (%2 bytes)").arg(name).arg(st.size));
    ZipFilePtr file(zip_fopen_index(m_zip, zip_uint64_t(index), 0));
    if (!file)
        return Result::failure(QStringLiteral("Cannot read \"%1\": %2").arg(name, archiveMessage(m_zip)));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        // Reads in 64 KiB chunks; 0 marks the end of the entry, and a negative count is a read or
        // decompression error.
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            const QString message = fileMessage(file.get());
            out->clear();
            return Result::failure(QStringLiteral("The entry \"%1\" is damaged: %2").arg(name, message));
        }
        if (n == 0)
            break;
        // With maxBytes 100, a first chunk of 64 bytes passes and a second of 64 makes 128, which
        // fails.
        if (out->size() + n > maxBytes) {
            out->clear();
            return Result::failure(QStringLiteral("The entry \"%1\" is too large").arg(name));
        }
        out->append(buffer.constData(), qsizetype(n));
    }
    return Result::success();
}

Result Archive::checkLimits() const
{
    if (!m_zip)
        return Result::failure(QStringLiteral("No archive is open"));
    return checkLimits(entries());
}

Result Archive::checkLimits(const QList<Entry>& chosen) const
{
    // A limit of 0 or less means no limit. Entries are tested in order, so the message names the
    // first entry over maxEntryBytes or the point where the running total passes maxTotalBytes.
    if (m_limits.maxEntries > 0 && chosen.size() > m_limits.maxEntries)
        return Result::failure(QStringLiteral("%1 holds %2 entries, more than the %3 allowed")
                                   .arg(m_what)
                                   .arg(chosen.size())
                                   .arg(m_limits.maxEntries));
    qint64 total = 0;
    for (const Entry& e : chosen) {
        if (m_limits.maxEntryBytes > 0 && e.size > m_limits.maxEntryBytes)
            return Result::failure(QStringLiteral("The entry \"%1\" of %2 is %3 bytes, more than the %4 allowed")
                                       .arg(e.name, m_what)
                                       .arg(e.size)
                                       .arg(m_limits.maxEntryBytes));
        total += e.size;
        if (m_limits.maxTotalBytes > 0 && total > m_limits.maxTotalBytes)
            return Result::failure(QStringLiteral("%1 unpacks to more than the %2 bytes allowed")
                                       .arg(m_what)
                                       .arg(m_limits.maxTotalBytes));
    }
    return Result::success();
}

// Decompresses every file entry to its end and discards the bytes, so damage libzip finds while
// reading shows up before anything is extracted. Limits are checked first, so an oversized archive
// is not read at all.
Result Archive::verifyAll() const
{
    if (!m_zip)
        return Result::failure(QStringLiteral("No archive is open"));
    const QList<Entry> all = entries();
    if (Result r = checkLimits(all); !r)
        return r;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (const Entry& e : all) {
        if (e.isFolder)
            continue;
        ZipFilePtr file(zip_fopen_index(m_zip, zip_uint64_t(e.index), 0));
        if (!file)
            return Result::failure(QStringLiteral("Cannot read \"%1\": %2").arg(e.name, archiveMessage(m_zip)));
        qint64 done = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0)
                return Result::failure(
                    QStringLiteral("The entry \"%1\" is damaged: %2").arg(e.name, fileMessage(file.get())));
            if (n == 0)
                break;
            done += n;
            // Yielding more bytes than the declared size fails, which keeps reading within the
            // sizes checkLimits allowed.
            if (done > e.size)
                return Result::failure(QStringLiteral("The entry \"%1\" is longer than it declares").arg(e.name));
        }
    }
    return Result::success();
}

// extractAll calls this after checking m_zip and the entry. It streams one entry into target, adds
// each chunk to progress.bytesDone and calls callback after every chunk; a false return stops with
// a cancelled result.
Result Archive::extractOne(const Entry& entry, const QString& target, Progress& progress,
                           const ProgressCallback& callback) const
{
    ZipFilePtr file(zip_fopen_index(m_zip, zip_uint64_t(entry.index), 0));
    if (!file)
        return Result::failure(
            QStringLiteral("Cannot read \"%1\": %2").arg(progress.entryName, archiveMessage(m_zip)));
    // Written beside the target and renamed over its name when whole: no half-written file, and a
    // link at the name is replaced rather than written through.
    fileio::AtomicFile out(target);
    if (!out.open())
        return systemFailure(out.error(), QStringLiteral("Cannot write %1").arg(target));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            return Result::failure(QStringLiteral("The entry \"%1\" is damaged: %2")
                                       .arg(progress.entryName, fileMessage(file.get())));
        if (n == 0)
            break;
        done += n;
        // Checking against the declared size keeps an entry from writing more than checkLimits
        // allowed for it.
        if (done > entry.size)
            return Result::failure(QStringLiteral("The entry \"%1\" is longer than it declares").arg(entry.name));
        if (!out.write(buffer.constData(), n))
            return systemFailure(out.error(), QStringLiteral("Cannot write %1").arg(target));
        // bytesDone runs across all entries, up to bytesTotal for the whole extraction.
        progress.bytesDone += n;
        if (callback && !callback(progress))
            return cancelledResult();
    }
    // The bytes reach the disk before the name: a full disk is found here, not after the rename
    // (unless the caller flushes the files itself).
    if (!out.commit(m_flushEachFile))
        return systemFailure(out.error(), QStringLiteral("Cannot write %1").arg(target));
    return Result::success();
}

Result Archive::extractAll(const QString& folder, const ProgressCallback& callback, QStringList* written,
                           const QStringList& names) const
{
    // written lists only targets finished in this call, and it is cleared even when the call fails
    // early.
    if (written)
        written->clear();
    if (!m_zip)
        return Result::failure(QStringLiteral("No archive is open"));

    QList<Entry> chosen;
    const QList<Entry> all = entries();
    // No names means every entry. Each name is resolved through indexOf, so its case may differ; a
    // missing name fails the whole call before anything is written, and a name given twice is
    // extracted twice.
    if (names.isEmpty()) {
        chosen = all;
    } else {
        for (const QString& name : names) {
            const int index = indexOf(name);
            if (index < 0)
                return Result::failure(QStringLiteral("%1 has no entry \"%2\"").arg(m_what, name));
            for (const Entry& e : all)
                if (e.index == index)
                    chosen.append(e);
        }
    }

    // Every name and size is checked before anything is written: a hostile archive writes nothing.
    qint64 total = 0;
    for (const Entry& e : chosen) {
        if (!isSafeEntryName(e.name))
            return Result::failure(
                QStringLiteral("%1 holds an entry that would be written outside the target folder: \"%2\"")
                    .arg(m_what, e.name));
        if (e.isLink)
            return Result::failure(QStringLiteral("%1 holds a link: \"%2\"").arg(m_what, e.name));
        // The total becomes progress.bytesTotal.
        total += e.size;
    }
    if (Result r = checkLimits(chosen); !r)
        return r;

    QDir root(folder);
    // A missing target folder is created together with its parents.
    if (!root.exists() && !QDir().mkpath(folder))
        return systemFailure(errno, QStringLiteral("Cannot create the folder %1").arg(folder));
    // The canonical path resolves links in the target itself, so the containment tests below
    // compare like with like.
    const QString rootPath = QFileInfo(folder).canonicalFilePath();

    Progress progress;
    progress.bytesTotal = total;
    progress.entryCount = int(chosen.size());
    for (int i = 0; i < chosen.size(); ++i) {
        const Entry& e = chosen.at(i);
        progress.entryIndex = i;
        progress.entryName = e.name;
        const QString relative = normalised(e.name);
        // target is built from rootPath and the name, not from parent; the loop below only proves
        // that each folder on the way stays inside.
        const QString target = QDir(rootPath).filePath(relative);
        // The entry's folder, checked part by part before any part of it is made: a folder inside
        // the target that is a link elsewhere must carry out neither files nor new folders.
        QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // For a file, the last part is its own name rather than a folder, so it is left out.
        if (!e.isFolder && !parts.isEmpty())
            parts.removeLast();
        QString parent = rootPath;
        for (const QString& part : parts) {
            const QString next = parent + QLatin1Char('/') + part;
            const QFileInfo info(next);
            // An existing part, or a link even when its target is missing, must resolve to a
            // folder inside rootPath; a dangling link gives an empty canonical path and fails.
            // Later parts continue from the resolved path.
            if (info.exists() || info.isSymLink()) {
                const QString canonical = info.canonicalFilePath();
                if (canonical.isEmpty() || !QFileInfo(canonical).isDir() ||
                    (canonical != rootPath && !canonical.startsWith(rootPath + QLatin1Char('/'))))
                    return Result::failure(
                        QStringLiteral("The entry \"%1\" would be written outside the target folder").arg(e.name));
                parent = canonical;
            } else {
                // New folders use mode 0777, narrowed by the process umask.
                if (::mkdir(QFile::encodeName(next).constData(), 0777) != 0)
                    return systemFailure(errno, QStringLiteral("Cannot create the folder %1").arg(next));
                parent = next;
            }
        }
        if (e.isFolder) {
            // A folder entry has no bytes, so the callback is called once for it here.
            if (callback && !callback(progress))
                return cancelledResult();
            continue;
        }
        Result r = extractOne(e, target, progress, callback);
        if (!r)
            return r;
        if (written)
            written->append(target);
        // extractOne calls the callback only after a chunk of data, so an empty file gets its call
        // here.
        if (e.size == 0 && callback && !callback(progress))
            return cancelledResult();
    }
    return Result::success();
}

} // namespace zipx
