#pragma once
// Zip archives: writing from memory or files, listing, and extraction that refuses entry names
// escaping the target folder and archives larger than their limits. A thin RAII layer over libzip;
// every failure comes back as a Result with a readable message, a corrupt or hostile archive never
// crashes the caller.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct zip;

namespace zipx {

// Outcome of an operation: ok, or a message a person can read ("... is not a zip archive").
struct Result
{
    bool ok = true;
    bool cancelled = false; // the progress callback asked to stop; ok is false then
    QString error;
    int systemError = 0; // the system's error number when a file or folder could not be written

    static Result success() { return {}; }
    static Result failure(const QString& message) { return {false, false, message, 0}; }
    explicit operator bool() const { return ok; }
    // A file or folder could not be written for lack of room.
    bool diskFull() const;
};

// Bounds on what an archive may unpack to; 0 leaves a bound open. They are checked against the
// sizes the entries declare before anything is written, and held while the bytes come: an entry
// that gives more bytes than it declares is refused.
struct Limits
{
    qint64 maxEntries = 0;
    qint64 maxEntryBytes = 0; // uncompressed, each
    qint64 maxTotalBytes = 0; // uncompressed, all entries together
};

struct Entry
{
    int index = -1;
    // As stored, "/" separated (folders end in "/"). A name holding a control character keeps it
    // (its bytes are taken one for one), so that isSafeEntryName() sees it rather than the glyph
    // an old code page would show in its place.
    QString name;
    qint64 size = 0; // uncompressed bytes
    qint64 compressedSize = 0;
    bool isFolder = false;
    bool isLink = false; // a symbolic link (never extracted: the whole archive is refused)
};

// Extraction progress: bytes written so far over the total of the entries being extracted.
struct Progress
{
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
    int entryIndex = 0; // 0-based among the entries being extracted
    int entryCount = 0;
    QString entryName;
};

// Called often during extraction (after every chunk); return false to cancel.
using ProgressCallback = std::function<bool(const Progress&)>;

// True when `name` may be written below a target folder: relative, no "..", no drive letter,
// no empty or "." path parts, no control characters (DEL included). Backslashes count as
// separators, so "..\\x" is refused as well.
bool isSafeEntryName(const QString& name);

// Builds a new archive. Nothing is written to disk until commit(); the file then appears
// complete or not at all (libzip writes a temporary file and renames it).
class Writer
{
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Starts an archive at `path` (replacing an existing file on commit).
    Result open(const QString& path);
    // Starts an archive built in memory; commit(&bytes) hands it over.
    Result openInMemory();
    // Adds an entry with the given bytes; `compress` false stores it uncompressed
    // (DOCX readers want some parts stored, all accept deflate).
    Result addData(const QString& name, const QByteArray& data, bool compress = true);
    // Adds an entry with the bytes of a file on disk (read at commit time).
    Result addFile(const QString& name, const QString& sourcePath);
    Result addFolder(const QString& name);
    // Entries added from now on carry this modification time instead of the current time, so
    // the same contents give the same archive bytes (an invalid time returns to the default).
    void setEntryTime(const QDateTime& time) { m_entryTime = time; }
    // Writes the archive (to memory: into `data`). The writer is closed afterwards, whatever
    // the outcome.
    Result commit(QByteArray* data = nullptr);
    // Drops the archive without writing anything.
    void discard();
    bool isOpen() const { return m_zip != nullptr; }

private:
    Result checkName(const QString& name) const;
    void stampTime(long long index);
    zip* m_zip = nullptr;
    void* m_memory = nullptr; // the in-memory source, kept alive past zip_close
    QString m_path;
    QDateTime m_entryTime;
};

// Reads an existing archive from a file or from memory.
class Archive
{
public:
    Archive();
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    Result open(const QString& path);
    Result openData(const QByteArray& data);
    void close();
    bool isOpen() const { return m_zip != nullptr; }

    QList<Entry> entries() const;

    // The bounds that verifyAll() and extractAll() hold this archive to (none at first).
    void setLimits(const Limits& limits) { m_limits = limits; }
    const Limits& limits() const { return m_limits; }
    // Whether the entries' declared sizes and their number keep within the limits.
    Result checkLimits() const;
    // Reads every entry to its end, a piece at a time (never a whole entry in memory), so a damaged
    // entry or one whose checksum or length disagrees is found; the limits hold as for extraction.
    Result verifyAll() const;
    // Index of the entry with this name (exact, or case-insensitive when no exact match), or -1.
    int indexOf(const QString& name) const;

    // The bytes of one entry; `maxBytes` guards against entries that claim absurd sizes.
    Result read(int index, QByteArray* out, qint64 maxBytes = qint64(512) << 20) const;
    Result read(const QString& name, QByteArray* out, qint64 maxBytes = qint64(512) << 20) const;

    // Whether extractAll() flushes each file to disk before the file takes its name (the default).
    // Only a caller that flushes every extracted file itself before anything counts on it (a staged
    // replacement, which flushes each new file before it journals the renames) turns it off: the
    // files then come out without a wait on the disk for each, and reach it at the caller's flush.
    void setFlushEachFile(bool on) { m_flushEachFile = on; }

    // Extracts every entry (or only `names`, when given) below `folder`, creating sub-folders.
    // Before anything is written every name is checked with isSafeEntryName() and the sizes with
    // the limits; one unsafe name, one entry that is a link, or sizes beyond the limits refuse the
    // whole archive. Each file is written to a new file beside its name, flushed to disk and
    // renamed over the name when complete (a link at the name is replaced, never written
    // through), so a cancel or an error, a full disk included, leaves no half-written or empty
    // file; files already extracted stay and are listed in `written`.
    Result extractAll(const QString& folder, const ProgressCallback& progress = {},
                      QStringList* written = nullptr, const QStringList& names = {}) const;

private:
    Result openSource(void* source, const QString& what);
    Result extractOne(const Entry& entry, const QString& target, Progress& progress,
                      const ProgressCallback& callback) const;
    Result checkLimits(const QList<Entry>& chosen) const;
    zip* m_zip = nullptr;
    Limits m_limits;
    bool m_flushEachFile = true;
    QByteArray m_data; // keeps openData()'s bytes alive while the archive is open
    QString m_what;    // file name or "data", for messages
};

} // namespace zipx
