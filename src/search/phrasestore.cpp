/*
 * Builds, checks and serves a word-position store, one per table and memo field, kept beside the
 * table. It holds each record's case-folded reader text and a vocabulary sorted by UTF-8 bytes
 * with delta-coded postings, so a phrase can be found without reading every memo. build writes the
 * texts, the record table, the word entries, their strings and postings, then a fixed 128-byte
 * trailer with a stamp of the table's files, the section offsets and a checksum. open maps the
 * file and refuses it unless magic, field, stamp, layout and checksum agree. A process-wide
 * registry, guarded by one mutex, builds missing stores on the thread pool, records failures by
 * stamp and lets callers wait or forget.
 */
#include "search/phrasestore.h"

#include "richtext/rtf.h"
#include "xbase/codepage.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/filestore.h"
#include "xbase/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QThreadPool>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Numbers in the store are read with qFromLittleEndian. Wide texts, however, are compared with
// memcmp against QString's UTF-16 in memory, and that comparison only holds on a little-endian
// host.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the word-position store is read in place as little-endian");

namespace search {

// --- what the source table looked like --------------------------------------------------------

struct PhraseStore::Stamp
{
    // Size, write time and an identity for both the table and its memo file, plus the header's
    // record count. Equal stamps mean the table is as it was when the store was built.
    std::int64_t dbfSize = 0, dbfTime = 0;
    std::uint64_t dbfFile = 0;
    std::int64_t memoSize = 0, memoTime = 0;
    std::uint64_t memoFile = 0;
    // Taken straight from the table header at byte offset 4, without opening the table through the
    // engine.
    std::uint32_t records = 0;
    bool operator==(const Stamp&) const = default;
};

namespace {

using Stamp = PhraseStore::Stamp;

// The first eight bytes of the trailer; open refuses any file whose trailer does not start with
// them.
constexpr char kMagic[8] = {'V', 'S', 'W', 'P', 'O', 'S', '\r', '\n'};
// Written after the magic; open refuses any other value.
constexpr std::uint32_t kVersion = 1;
// The trailer is always this size and always last, so the body ends exactly at file size minus
// kTrailer.
constexpr std::size_t kTrailer = 128;
// In the flags word, 0 means one Windows-1252 byte per character and 1 means two bytes of UTF-16
// per character.
constexpr std::size_t kDocEntry = 16;   // u64 text offset, u32 characters, u32 flags
// The string offset counts from the start of the strings section, and the postings offset from the
// start of the postings section.
constexpr std::size_t kWordEntry = 32;  // u32 string offset, u32 bytes, u32 characters, u32 places, u64 postings, u64 bytes

// Returns false when either the size or the write time cannot be read. The time is kept in the
// file clock's own ticks. The identity stays 0 off Unix or when stat fails, so in those cases it
// never tells two files apart.
bool fileFacts(const QString& path, std::int64_t& size, std::int64_t& time, std::uint64_t& identity)
{
    std::error_code ec;
    const std::filesystem::path p(path.toStdString());
    const auto s = std::filesystem::file_size(p, ec);
    if (ec)
        return false;
    const auto t = std::filesystem::last_write_time(p, ec);
    if (ec)
        return false;
    size = std::int64_t(s);
    time = std::int64_t(t.time_since_epoch().count());
    identity = 0;
#ifdef Q_OS_UNIX
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        identity = std::uint64_t(st.st_ino) ^ (std::uint64_t(st.st_dev) << 48);
#endif
    return true;
}

QString memoPathOf(const QString& dbfPath)
{
    const QFileInfo info(dbfPath);
    // The memo file is looked up by name without regard to case. When none is found, stampOf
    // leaves the memo facts at zero.
    const QString name = xbase::findFileNoCase(info.absolutePath(), info.completeBaseName() + QStringLiteral(".fpt"));
    return name.isEmpty() ? QString() : QDir(info.absolutePath()).filePath(name);
}

// A table changed within the last two seconds may change again within the same tick of the
// file system's clock, which the stamp would not see: no store is built from it yet.
bool changedJustNow(const Stamp& st)
{
    const std::int64_t now = std::int64_t(std::filesystem::file_time_type::clock::now().time_since_epoch().count());
    // The two seconds are converted to the file clock's unit so they compare with dbfTime and
    // memoTime. Example: a table written at tick T is refused until now passes T plus two seconds'
    // worth of ticks.
    const std::int64_t margin = std::int64_t(std::chrono::duration_cast<std::filesystem::file_time_type::duration>(
                                                 std::chrono::seconds(2))
                                                 .count());
    return std::max(st.dbfTime, st.memoTime) > now - margin;
}

std::optional<Stamp> stampOf(const QString& dbfPath)
{
    Stamp st;
    if (!fileFacts(dbfPath, st.dbfSize, st.dbfTime, st.dbfFile))
        return std::nullopt;
    const QString memo = memoPathOf(dbfPath);
    if (!memo.isEmpty() && !fileFacts(memo, st.memoSize, st.memoTime, st.memoFile))
        return std::nullopt;
    QFile dbf(dbfPath);
    if (!dbf.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = dbf.read(8);
    if (head.size() < 8)
        return std::nullopt;
    st.records = qFromLittleEndian<std::uint32_t>(head.constData() + 4);
    return st;
}

// A checksum of the store's contents: four 64-bit lanes over 32-byte blocks, the same whatever
// pieces the bytes arrive in.
class Checksum
{
public:
    // Tops up a partly filled block first, then hashes whole 32-byte blocks straight from the
    // input and holds the rest. Example: feeding 10 bytes and then 30 hashes one block and holds
    // 8, the same as feeding 40 at once.
    void add(const unsigned char* p, std::size_t n)
    {
        m_total += n;
        if (m_held) {
            const std::size_t take = std::min(n, std::size_t(32) - m_held);
            std::memcpy(m_buf + m_held, p, take);
            m_held += take;
            p += take;
            n -= take;
            if (m_held < 32)
                return;
            block(m_buf);
            m_held = 0;
        }
        while (n >= 32) {
            block(p);
            p += 32;
            n -= 32;
        }
        std::memcpy(m_buf, p, n);
        m_held = n;
    }
    void add(const QByteArray& b) { add(reinterpret_cast<const unsigned char*>(b.constData()), std::size_t(b.size())); }
    std::uint64_t finish() const
    {
        // The byte count seeds the hash. The four lanes are mixed in next, then any held tail
        // bytes one at a time.
        std::uint64_t h = m_total * 0x9E3779B97F4A7C15ull;
        for (std::uint64_t lane : m_lane)
            h = mix(h, lane);
        for (std::size_t i = 0; i < m_held; ++i)
            h = mix(h, m_buf[i]);
        return h ^ (h >> 29);
    }

private:
    static std::uint64_t mix(std::uint64_t h, std::uint64_t v)
    {
        h ^= v * 0x9E3779B97F4A7C15ull;
        h = (h << 31 | h >> 33) * 0xC2B2AE3D27D4EB4Full;
        return h;
    }
    void block(const unsigned char* p)
    {
        for (int i = 0; i < 4; ++i) {
            std::uint64_t v;
            std::memcpy(&v, p + 8 * i, 8);
            m_lane[i] = mix(m_lane[i], v);
        }
    }
    // Distinct seeds keep the lanes from ending with equal values when they see equal words.
    std::uint64_t m_lane[4] = {1, 2, 3, 4};
    unsigned char m_buf[32]{};
    std::size_t m_held = 0;
    std::uint64_t m_total = 0;
};

// Windows-1252: character -> byte, -1 for characters it cannot hold (and for any character two
// bytes decode to, so that the bytes stand for the characters one to one).
const std::array<std::int16_t, 65536>& narrowTable()
{
    // Built once, on first use. Each of the 256 bytes is decoded: a character reached by exactly
    // one byte maps back to it, while one reached by several is set to -1. Bytes that decode to
    // anything but one character are skipped, and characters no byte gives stay -1.
    static const std::array<std::int16_t, 65536> table = [] {
        std::array<std::int16_t, 65536> t;
        t.fill(-1);
        std::array<int, 65536> seen{};
        const auto codec = xbase::Codec::windows1252();
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString s = codec->decode(QByteArrayView(&byte, 1));
            if (s.size() != 1)
                continue;
            const char16_t c = s.at(0).unicode();
            // seen counts the bytes that decode to c; from the second one on, c has no byte.
            if (++seen[c] == 1)
                t[c] = std::int16_t(b);
            else
                t[c] = -1;
        }
        return t;
    }();
    return table;
}

// `text` as one byte per character when Windows-1252 holds every character.
bool toNarrow(const QString& text, QByteArray& out)
{
    // Fills out as it goes and stops at the first character that has no byte; out is then only
    // partly written and is not used. Surrogate halves never have a byte, so any text with a
    // character outside the BMP stays wide.
    const auto& t = narrowTable();
    out.resize(text.size());
    char* o = out.data();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::int16_t b = t[s[i]];
        if (b < 0)
            return false;
        o[i] = char(b);
    }
    return true;
}

bool isWordChar(char16_t c)
{
    // Classifies a single UTF-16 unit. A surrogate half is neither letter nor number, so a
    // character outside the BMP splits words.
    return QChar(c).isLetterOrNumber();
}

void putVarint(QByteArray& out, std::uint64_t v)
{
    // Seven bits per byte, lowest first, with the high bit set on every byte but the last.
    // Example: 300 becomes 0xAC 0x02.
    while (v >= 0x80) {
        out += char(std::uint8_t(v) | 0x80);
        v >>= 7;
    }
    out += char(v);
}

bool getVarint(const unsigned char*& p, const unsigned char* end, std::uint64_t& v)
{
    // Advances p past the value. It returns false when the bytes end before a byte without the
    // high bit, or after ten bytes, so a damaged postings list stops reading instead of running
    // past its end.
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        v |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

template <class T> void putLe(QByteArray& out, T v)
{
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, sizeof(T));
}

template <class T> T getLe(const unsigned char* p)
{
    return qFromLittleEndian<T>(p);
}

// The store being written: buffered, checksummed.
class Output
{
public:
    explicit Output(QSaveFile& file) : m_file(file) {}
    // Every byte counts in the checksum and in written(); written() is the file offset the next
    // byte will have. The buffer is flushed once it reaches one MiB.
    void write(const char* p, std::size_t n)
    {
        m_sum.add(reinterpret_cast<const unsigned char*>(p), n);
        m_buffer.append(p, qsizetype(n));
        m_written += n;
        if (m_buffer.size() >= (1 << 20))
            flush();
    }
    void write(const QByteArray& b) { write(b.constData(), std::size_t(b.size())); }
    // Neither checksummed nor counted, and flushed at once. The trailer goes through here: the
    // checksum does not cover it, and it must be the last thing written.
    void writeRaw(const QByteArray& b)
    {
        m_buffer += b;
        flush();
    }
    bool flush()
    {
        // A short write clears m_ok for good. Later writes still buffer, but ok() then reports the
        // failure before commit.
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            m_ok = false;
        m_buffer.clear();
        return m_ok;
    }
    std::uint64_t written() const { return m_written; }
    std::uint64_t checksum() const { return m_sum.finish(); }
    bool ok() const { return m_ok; }

private:
    QSaveFile& m_file;
    QByteArray m_buffer;
    Checksum m_sum;
    std::uint64_t m_written = 0;
    bool m_ok = true;
};

// The field's name as the trailer records it: its first eight letters, upper case.
QByteArray fieldKey(const QString& field)
{
    // Example: the field " isi " gives "ISI" followed by five zero bytes, eight bytes in all.
    QByteArray f = field.trimmed().toUpper().toLatin1().left(8);
    f.append(QByteArray(8 - f.size(), '\0'));
    return f;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// --- folding ---------------------------------------------------------------------------------

QString FoldCase(const QString& text)
{
    // Simple case folding, one code point to one code point, with a surrogate pair kept together
    // so the character it encodes is folded. Texts and phrases folded here therefore line up
    // position by position.
    QString out;
    out.reserve(text.size());
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, s[i + 1]));
            if (QChar::requiresSurrogates(folded)) {
                out += QChar(QChar::highSurrogate(folded));
                out += QChar(QChar::lowSurrogate(folded));
            } else {
                out += QChar(char16_t(folded));
            }
            ++i;
            continue;
        }
        out += QChar(char16_t(QChar::toCaseFolded(char32_t(c))));
    }
    return out;
}

QString FoldedReaderText(const QByteArray& stored)
{
    // The same reading as the phrase test: RTF as plain text, otherwise Windows-1252, with a
    // no-break space read as a blank. The result is then folded, so the store holds what a reader
    // sees.
    QString text = stored.startsWith("{\\rtf") ? richtext::plainTextFromRtf(stored)
                                               : xbase::Codec::windows1252()->decode(stored);
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return FoldCase(text);
}

// --- building --------------------------------------------------------------------------------

QString PhraseStore::pathFor(const QString& dbfPath, const QString& field)
{
    const QFileInfo info(dbfPath);
    // Example: /data/T.dbf with the field isi gives /data/T.ISI.wpos.
    return QDir(info.absolutePath())
        .filePath(info.completeBaseName() + QLatin1Char('.') + field.toUpper() + QStringLiteral(".wpos"));
}

bool PhraseStore::build(const QString& dbfPath, const QString& field, QString* error,
                        const std::atomic<bool>* cancel)
{
    // This stamp is compared with one taken after the read and is written into the trailer.
    const std::optional<Stamp> before = stampOf(dbfPath);
    if (!before)
        return fail(error, QStringLiteral("%1 cannot be read.").arg(dbfPath));
    if (changedJustNow(*before))
        return fail(error, QStringLiteral("%1 was changed just now.").arg(dbfPath));

    xbase::Engine engine;
    // Open errors come back through the null return and are not reported by the engine. A missing
    // index is allowed because records are reached only by number, through go.
    engine.setReportOpenErrors(false);
    xbase::Table* table = engine.open(dbfPath, xbase::MissingIndex::Allow);
    if (!table)
        return fail(error, QStringLiteral("%1 cannot be opened.").arg(dbfPath));
    // Stored field names are at most ten characters long; a longer name is read by its first ten.
    const QByteArray name = field.trimmed().toLatin1();
    // If the exact name is not found and it is longer than ten characters, the lookup is retried
    // with its first ten.
    int index = table->fieldIndex(name);
    if (index < 0 && name.size() > 10)
        index = table->fieldIndex(name.left(10));
    xbase::Field* memo = index >= 0 ? table->field(index) : nullptr;
    if (!memo || !memo->isMemo())
        return fail(error, QStringLiteral("%1 has no memo field %2.").arg(dbfPath, field));
    const std::uint32_t records = table->recordCount();
    // The engine's count must equal the header count in the stamp; otherwise the table changed
    // between stampOf and the open.
    if (records != before->records)
        return fail(error, QStringLiteral("%1 changed while it was read.").arg(dbfPath));

    // QSaveFile writes to a temporary file and replaces the store only on commit, so a cancelled
    // or failed build leaves any earlier store in place.
    QSaveFile file(pathFor(dbfPath, field));
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    Output out(file);

    // The texts, record by record; the places of each word gathered per record.
    struct Word
    {
        // Per word: for each record that holds it, the gap from the previous such record, the
        // number of places, and then each place as the gap from the one before.
        QByteArray postings;
        std::uint32_t lastRecord = 0;
        std::uint32_t places = 0;
    };
    // Maps a word's text to its index in words, in order of first appearance.
    QHash<QString, std::uint32_t> ids;
    std::vector<Word> words;
    QByteArray docTable;
    docTable.reserve(qsizetype(records) * qsizetype(kDocEntry));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places; // word, position
    QByteArray narrow;
    // Records are numbered from 1. Every record gets a record-table entry, even one that cannot be
    // read, so entry r-1 always belongs to record r.
    for (std::uint32_t record = 1; record <= records; ++record) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            file.cancelWriting();
            return fail(error, QStringLiteral("cancelled"));
        }
        QString text;
        // A record that go cannot reach is stored as empty text, and the engine's error code is
        // cleared.
        if (table->go(record) == 0)
            text = FoldedReaderText(memo->memo());
        else
            engine.resetErrorCode(0);
        const bool isNarrow = toNarrow(text, narrow);
        // Texts come first in the file, so a text's offset is the number of bytes written so far.
        putLe<std::uint64_t>(docTable, out.written());
        putLe<std::uint32_t>(docTable, std::uint32_t(text.size()));
        putLe<std::uint32_t>(docTable, isNarrow ? 0u : 1u);
        if (isNarrow)
            out.write(narrow);
        else
            out.write(reinterpret_cast<const char*>(text.utf16()), std::size_t(text.size()) * 2);

        places.clear();
        const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype n = text.size();
        // Places are UTF-16 indexes into the folded text, the same unit sameAt uses.
        for (qsizetype i = 0; i < n;) {
            if (!isWordChar(s[i])) {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j]))
                ++j;
            const QString w = text.mid(i, j - i);
            auto it = ids.find(w);
            if (it == ids.end()) {
                it = ids.insert(w, std::uint32_t(words.size()));
                words.emplace_back();
            }
            places.emplace_back(*it, std::uint32_t(i));
            i = j;
        }
        // A stable sort groups each word's places and keeps them ascending, so every gap written
        // below is non-negative.
        std::stable_sort(places.begin(), places.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t a = 0; a < places.size();) {
            std::size_t b = a;
            while (b < places.size() && places[b].first == places[a].first)
                ++b;
            Word& w = words[places[a].first];
            // Example: a word with lastRecord 1 that sits at places 0 and 9 of record 3 appends 2,
            // 2, 0, 9. On the word's first record lastRecord is 0, so the gap is the record number
            // itself.
            putVarint(w.postings, record - w.lastRecord);
            putVarint(w.postings, b - a);
            std::uint32_t last = 0;
            for (std::size_t k = a; k < b; ++k) {
                putVarint(w.postings, places[k].second - last);
                last = places[k].second;
            }
            w.lastRecord = record;
            w.places += std::uint32_t(b - a);
            a = b;
        }
    }

    // The words in the order of their UTF-8 bytes, so that a prefix is one range.
    struct Sorted
    {
        // QByteArray's less-than compares bytes, the same order prefixRange uses in
        // recordsWithPhrase, so all words sharing a prefix sit next to each other.
        QByteArray utf8;
        std::uint32_t id;
        // Length in UTF-16 units, written as the entry's character count.
        std::uint32_t chars;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(words.size());
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        sorted.push_back({it.key().toUtf8(), it.value(), std::uint32_t(it.key().size())});
    std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) { return a.utf8 < b.utf8; });

    // After the texts come the record table, the word entries, the word strings and the postings.
    // Sizes are summed first, so each section's start is known before any entry is written.
    const std::uint64_t docStart = out.written();
    out.write(docTable);
    const std::uint64_t vocabStart = out.written();
    const std::uint64_t stringsStart = vocabStart + std::uint64_t(sorted.size()) * kWordEntry;
    std::uint64_t stringsSize = 0;
    for (const Sorted& w : sorted)
        stringsSize += std::uint64_t(w.utf8.size());
    const std::uint64_t postingsStart = stringsStart + stringsSize;
    {
        QByteArray vocab;
        vocab.reserve(qsizetype(sorted.size() * kWordEntry));
        std::uint64_t str = 0, post = 0;
        for (const Sorted& w : sorted) {
            // The string and postings offsets written here count from their own sections, which is
            // how open checks them.
            putLe<std::uint32_t>(vocab, std::uint32_t(str));
            putLe<std::uint32_t>(vocab, std::uint32_t(w.utf8.size()));
            putLe<std::uint32_t>(vocab, w.chars);
            putLe<std::uint32_t>(vocab, words[w.id].places);
            putLe<std::uint64_t>(vocab, post);
            putLe<std::uint64_t>(vocab, std::uint64_t(words[w.id].postings.size()));
            str += std::uint64_t(w.utf8.size());
            post += std::uint64_t(words[w.id].postings.size());
        }
        out.write(vocab);
    }
    for (const Sorted& w : sorted)
        out.write(w.utf8);
    for (const Sorted& w : sorted) {
        out.write(words[w.id].postings);
        // Each postings list is released once written, which lowers peak memory.
        words[w.id].postings = QByteArray();
    }
    const std::uint64_t bodySize = out.written();

    const std::optional<Stamp> after = stampOf(dbfPath);
    // Any change to a size, time, identity or the record count during the read discards the whole
    // build.
    if (!after || !(*after == *before)) {
        file.cancelWriting();
        return fail(error, QStringLiteral("%1 changed while it was read.").arg(dbfPath));
    }

    QByteArray trailer;
    trailer.append(kMagic, 8);
    putLe<std::uint32_t>(trailer, kVersion);
    putLe<std::uint32_t>(trailer, std::uint32_t(kTrailer));
    putLe<std::int64_t>(trailer, before->dbfSize);
    putLe<std::int64_t>(trailer, before->dbfTime);
    putLe<std::uint64_t>(trailer, before->dbfFile);
    putLe<std::int64_t>(trailer, before->memoSize);
    putLe<std::int64_t>(trailer, before->memoTime);
    putLe<std::uint64_t>(trailer, before->memoFile);
    putLe<std::uint32_t>(trailer, records);
    putLe<std::uint32_t>(trailer, std::uint32_t(sorted.size()));
    putLe<std::uint64_t>(trailer, docStart);
    putLe<std::uint64_t>(trailer, vocabStart);
    putLe<std::uint64_t>(trailer, stringsStart);
    putLe<std::uint64_t>(trailer, postingsStart);
    putLe<std::uint64_t>(trailer, bodySize);
    putLe<std::uint64_t>(trailer, out.checksum());
    trailer += fieldKey(field).left(8);
    Q_ASSERT(trailer.size() <= qsizetype(kTrailer));
    trailer.append(QByteArray(qsizetype(kTrailer) - trailer.size(), '\0'));
    // Trailer byte offsets: magic 0, version 8, trailer size 12, stamp 16 to 67, word count 68,
    // section starts 72 to 103, body size 104, checksum 112, field key 120.
    out.writeRaw(trailer);
    // commit fails after any failed write, leaving the earlier file, if any, as it was.
    if (!out.ok() || !file.commit())
        return fail(error, file.errorString());
    return true;
}

// --- opening ---------------------------------------------------------------------------------

PhraseStore::~PhraseStore()
{
    // Unmaps while m_file still exists; the members are destroyed only after this body.
    if (m_file && m_data)
        m_file->unmap(const_cast<unsigned char*>(m_data));
}

// Every check runs before the store is handed out: magic and version, field, stamp against the
// table now, section layout, body checksum, and the bounds of each record and word entry. After
// that, reads through the mapping need no further checks.
std::unique_ptr<PhraseStore> PhraseStore::open(const QString& dbfPath, const QString& field, QString* why)
{
    auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return std::unique_ptr<PhraseStore>();
    };
    const std::optional<Stamp> now = stampOf(dbfPath);
    if (!now)
        return refuse(QStringLiteral("the table cannot be read"));
    auto file = std::make_unique<QFile>(pathFor(dbfPath, field));
    if (!file->open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("no store"));
    const std::uint64_t size = std::uint64_t(file->size());
    if (size < kTrailer)
        return refuse(QStringLiteral("damaged: too short"));
    unsigned char* data = file->map(0, qint64(size));
    if (!data)
        return refuse(QStringLiteral("cannot be mapped"));
    // From here the store owns the file and the mapping, so each refusal below unmaps through the
    // destructor.
    std::unique_ptr<PhraseStore> s(new PhraseStore);
    s->m_dbfPath = dbfPath;
    s->m_file = std::move(file);
    s->m_data = data;
    s->m_size = size;

    const unsigned char* t = data + size - kTrailer;
    if (std::memcmp(t, kMagic, 8) != 0 || getLe<std::uint32_t>(t + 8) != kVersion ||
        getLe<std::uint32_t>(t + 12) != kTrailer)
        return refuse(QStringLiteral("damaged: not a store of this version"));
    Stamp st;
    st.dbfSize = getLe<std::int64_t>(t + 16);
    st.dbfTime = getLe<std::int64_t>(t + 24);
    st.dbfFile = getLe<std::uint64_t>(t + 32);
    st.memoSize = getLe<std::int64_t>(t + 40);
    st.memoTime = getLe<std::int64_t>(t + 48);
    st.memoFile = getLe<std::uint64_t>(t + 56);
    st.records = getLe<std::uint32_t>(t + 64);
    s->m_records = st.records;
    s->m_words = getLe<std::uint32_t>(t + 68);
    s->m_docTable = getLe<std::uint64_t>(t + 72);
    s->m_vocab = getLe<std::uint64_t>(t + 80);
    s->m_strings = getLe<std::uint64_t>(t + 88);
    s->m_postings = getLe<std::uint64_t>(t + 96);
    const std::uint64_t body = getLe<std::uint64_t>(t + 104);
    const std::uint64_t sum = getLe<std::uint64_t>(t + 112);
    if (QByteArray(reinterpret_cast<const char*>(t + 120), 8) != fieldKey(field))
        return refuse(QStringLiteral("damaged: another field"));
    if (!(st == *now))
        return refuse(QStringLiteral("stale: the table changed"));
    // The record table and the word entries must sit back to back at their exact sizes, with the
    // postings after the strings and everything inside the body.
    if (body != size - kTrailer || s->m_docTable > body ||
        s->m_vocab != s->m_docTable + std::uint64_t(s->m_records) * kDocEntry ||
        s->m_strings != s->m_vocab + std::uint64_t(s->m_words) * kWordEntry || s->m_strings > body ||
        s->m_postings < s->m_strings || s->m_postings > body)
        return refuse(QStringLiteral("damaged: sections"));
    // Covers the body only; the trailer was written outside the checksum.
    Checksum check;
    check.add(data, std::size_t(body));
    if (check.finish() != sum)
        return refuse(QStringLiteral("damaged: checksum"));
    for (std::uint32_t r = 0; r < s->m_records; ++r) {
        const unsigned char* e = data + s->m_docTable + std::uint64_t(r) * kDocEntry;
        const std::uint64_t off = getLe<std::uint64_t>(e);
        const std::uint64_t bytes = std::uint64_t(getLe<std::uint32_t>(e + 8)) * (getLe<std::uint32_t>(e + 12) ? 2 : 1);
        // Each text must end at or before the record table, since all texts were written ahead of
        // it.
        if (off > s->m_docTable || bytes > s->m_docTable - off)
            return refuse(QStringLiteral("damaged: a text"));
    }
    const std::uint64_t stringsSize = s->m_postings - s->m_strings;
    const std::uint64_t postingsSize = body - s->m_postings;
    for (std::uint32_t w = 0; w < s->m_words; ++w) {
        const unsigned char* e = data + s->m_vocab + std::uint64_t(w) * kWordEntry;
        // Each string must fit within the strings section, and each postings list within the
        // postings section. The length is compared against the remaining room so the sum cannot
        // overflow.
        if (std::uint64_t(getLe<std::uint32_t>(e)) + getLe<std::uint32_t>(e + 4) > stringsSize ||
            getLe<std::uint64_t>(e + 16) > postingsSize ||
            getLe<std::uint64_t>(e + 24) > postingsSize - getLe<std::uint64_t>(e + 16))
            return refuse(QStringLiteral("damaged: a word"));
    }
    // The trailer's stamp, already found equal to the table's current one.
    s->m_stamp = std::make_shared<Stamp>(st);
    return s;
}

bool PhraseStore::stillCurrent() const
{
    // Stats the table again on every call; a table that cannot be read gives false.
    const std::optional<Stamp> now = stampOf(m_dbfPath);
    return now && m_stamp && *now == *m_stamp;
}

// --- the phrase --------------------------------------------------------------------------------

PhraseStore::Doc PhraseStore::doc(std::uint32_t record) const
{
    // record counts from 1, and callers pass 1 to m_records.
    const unsigned char* e = m_data + m_docTable + std::uint64_t(record - 1) * kDocEntry;
    return {m_data + getLe<std::uint64_t>(e), getLe<std::uint32_t>(e + 8), getLe<std::uint32_t>(e + 12) != 0};
}

bool PhraseStore::sameAt(const Doc& d, qsizetype start, const QString& folded, const QByteArray& narrow,
                         bool narrowOk) const
{
    // An out-of-range start simply gives false, which lets the anchor step try starts that would
    // fall before or past the text.
    if (start < 0 || start + folded.size() > qsizetype(d.length))
        return false;
    if (d.wide)
        return std::memcmp(d.text + 2 * start, folded.utf16(), std::size_t(folded.size()) * 2) == 0;
    // A narrow text holds only characters that have a byte. A phrase that has a character without
    // a byte therefore cannot occur in it.
    return narrowOk && std::memcmp(d.text + start, narrow.constData(), std::size_t(narrow.size())) == 0;
}

std::vector<char> PhraseStore::recordsWithPhrase(const QString& phrase) const
{
    // Indexed by record number, slot 0 unused; a 1 marks a record that holds the phrase.
    std::vector<char> hits(std::size_t(m_records) + 1, 0);
    const QString folded = FoldCase(phrase);
    if (folded.isEmpty())
        return hits;
    QByteArray narrow;
    const bool narrowOk = toNarrow(folded, narrow);

    // The words of the phrase. A word with a separator of the phrase before it starts a word of
    // the text; with one after it, it ends one. The first and last words may be parts of words.
    struct Run
    {
        qsizetype start, end;
        bool closedLeft, closedRight;
    };
    std::vector<Run> runs;
    const char16_t* p = reinterpret_cast<const char16_t*>(folded.utf16());
    for (qsizetype i = 0; i < folded.size();) {
        if (!isWordChar(p[i])) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < folded.size() && isWordChar(p[j]))
            ++j;
        // Example: the folded phrase "di bawah " gives [0,2), closed right only, and [3,8), closed
        // on both sides.
        runs.push_back({i, j, i > 0, j < folded.size()});
        i = j;
    }

    auto verifyAll = [&] {
        for (std::uint32_t r = 1; r <= m_records; ++r) {
            const Doc d = doc(r);
            for (qsizetype start = 0; start + folded.size() <= qsizetype(d.length) && !hits[r]; ++start)
                if (sameAt(d, start, folded, narrow, narrowOk))
                    hits[r] = 1;
        }
    };
    // A phrase made only of separators has no word to look up, so every record is compared at
    // every start.
    if (runs.empty()) {
        verifyAll();
        return hits;
    }

    auto entry = [&](std::uint32_t w) { return m_data + m_vocab + std::uint64_t(w) * kWordEntry; };
    auto wordBytes = [&](std::uint32_t w) {
        const unsigned char* e = entry(w);
        return QByteArrayView(reinterpret_cast<const char*>(m_data + m_strings + getLe<std::uint32_t>(e)),
                              qsizetype(getLe<std::uint32_t>(e + 4)));
    };
    // The words of the text a run of the phrase can stand for, by the place in the word where the
    // run starts: every word starting with it (closed left), or a scan of all words (open left).
    struct Candidate
    {
        std::uint32_t word;
        qsizetype inWord; // where the run starts inside the text's word
    };
    auto prefixRange = [&](const QByteArray& key) {
        // A binary search finds the first word not below the key, then a walk continues while
        // entries still start with it.
        std::uint32_t lo = 0, hi = m_words;
        while (lo < hi) {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            if (wordBytes(mid) < QByteArrayView(key))
                lo = mid + 1;
            else
                hi = mid;
        }
        std::uint32_t end = lo;
        while (end < m_words && wordBytes(end).startsWith(key))
            ++end;
        return std::pair{lo, end};
    };

    std::vector<Candidate> anchor;
    qsizetype anchorOffset = 0;
    std::uint64_t anchorCost = ~std::uint64_t(0);
    // Only runs closed on the left can use a prefix range. A run's cost is the total number of
    // places of its candidate words, and the cheapest run becomes the anchor. A run closed on both
    // sides must match a whole word, so only words of exactly the key's byte length count.
    for (const Run& run : runs) {
        if (!run.closedLeft)
            continue;
        const QByteArray key = folded.mid(run.start, run.end - run.start).toUtf8();
        const auto [lo, end] = prefixRange(key);
        std::vector<Candidate> c;
        std::uint64_t cost = 0;
        for (std::uint32_t w = lo; w < end; ++w) {
            if (run.closedRight && wordBytes(w).size() != key.size())
                continue;
            c.push_back({w, 0});
            cost += getLe<std::uint32_t>(entry(w) + 12);
        }
        // A run whose prefix matches no word costs 0 and wins. That leaves no candidates and so no
        // hits, which is correct because no text holds that word.
        if (cost < anchorCost) {
            anchorCost = cost;
            anchor = std::move(c);
            anchorOffset = run.start;
        }
    }
    // This can only happen with a single run that starts at 0, since every later run starts after
    // a separator and is closed on the left.
    if (anchorCost == ~std::uint64_t(0)) {
        // One run, open on the left (the phrase starts with a word): every word of the text that
        // ends with it (closed right) or holds it (open right), at each place it holds it.
        const Run& run = runs.front();
        const QString key = folded.mid(run.start, run.end - run.start);
        for (std::uint32_t w = 0; w < m_words; ++w) {
            const QString word = QString::fromUtf8(wordBytes(w));
            if (run.closedRight) {
                // Example: the key "wah", closed right, with the word "bawah" gives inWord 2.
                if (word.endsWith(key))
                    anchor.push_back({w, word.size() - key.size()});
            } else {
                for (qsizetype at = word.indexOf(key); at >= 0; at = word.indexOf(key, at + 1))
                    anchor.push_back({w, at});
            }
        }
        anchorOffset = run.start;
    }

    // At each place of an anchor word, the phrase would start at place + inWord - anchorOffset.
    // Example: run offset 3, word "bawah" at place 40 with inWord 0 gives start 37, where sameAt
    // compares the whole folded phrase.
    for (const Candidate& c : anchor) {
        const unsigned char* e = entry(c.word);
        const unsigned char* q = m_data + m_postings + getLe<std::uint64_t>(e + 16);
        const unsigned char* end = q + getLe<std::uint64_t>(e + 24);
        std::uint64_t record = 0;
        while (q < end) {
            std::uint64_t delta = 0, count = 0;
            if (!getVarint(q, end, delta) || !getVarint(q, end, count))
                break;
            record += delta;
            // A gap that leads to record 0 or past the last record ends this word's list.
            if (record == 0 || record > m_records)
                break;
            const Doc d = doc(std::uint32_t(record));
            std::uint64_t place = 0;
            for (std::uint64_t k = 0; k < count; ++k) {
                std::uint64_t step = 0;
                if (!getVarint(q, end, step))
                    break;
                place += step;
                // A record already marked is not compared again; its places are still read so the
                // list stays in step.
                if (!hits[record] && sameAt(d, qsizetype(place) + c.inWord - anchorOffset, folded, narrow, narrowOk))
                    hits[record] = 1;
            }
        }
    }
    return hits;
}

// --- the stores in use -------------------------------------------------------------------------

namespace {

// Shared by all threads. It holds the open stores by store path, the paths now being built, and
// for each failed build the stamp it failed at, so an unchanged table is not rebuilt. idle is
// signalled whenever a build ends.
struct Stores
{
    std::mutex mutex;
    std::condition_variable idle;
    std::map<QString, std::shared_ptr<const PhraseStore>> open;
    std::set<QString> building;
    std::map<QString, Stamp> failed;
    // Set at application teardown. Running builds stop at their next record, and
    // RequestPhraseStore starts no new ones.
    std::atomic<bool> cancel{false};
    bool hooked = false;
};

Stores& stores()
{
    static Stores s;
    return s;
}

// Runs as a Qt post routine: it stops running builds and waits until every one has left the
// registry.
void cancelBuilds()
{
    stores().cancel = true;
    WaitForPhraseStores();
}

} // namespace

// Returns a store only when one is open and still matches the table; a stale one is dropped.
// Otherwise it asks for a background build and returns nullptr, so the caller reads the texts
// itself and a later call may find the store.
std::shared_ptr<const PhraseStore> UsablePhraseStore(const QString& dbfPath, const QString& field)
{
    Stores& s = stores();
    const QString key = PhraseStore::pathFor(dbfPath, field);
    {
        std::lock_guard lock(s.mutex);
        auto it = s.open.find(key);
        if (it != s.open.end()) {
            if (it->second->stillCurrent())
                return it->second;
            s.open.erase(it);
        }
    }
    RequestPhraseStore(dbfPath, field);
    return nullptr;
}

void RequestPhraseStore(const QString& dbfPath, const QString& field)
{
    Stores& s = stores();
    const QString key = PhraseStore::pathFor(dbfPath, field);
    const std::optional<Stamp> now = stampOf(dbfPath);
    if (!now || s.cancel)
        return;
    {
        std::lock_guard lock(s.mutex);
        // Nothing to do when a build for this path is running, a current store is open, or the
        // last failure was at the same stamp as now.
        if (s.building.count(key))
            return;
        if (auto it = s.open.find(key); it != s.open.end() && it->second->stillCurrent())
            return;
        auto f = s.failed.find(key);
        if (f != s.failed.end() && f->second == *now)
            return;
        s.building.insert(key);
        // Hooked only once, and only when an application exists for qAddPostRoutine to run at.
        if (!s.hooked && QCoreApplication::instance()) {
            s.hooked = true;
            qAddPostRoutine(cancelBuilds);
        }
    }
    // Opening checks the whole file, building reads the whole table: both away from the caller.
    QThreadPool::globalInstance()->start([dbfPath, field, key, stamp = *now] {
        Stores& st = stores();
        // A store already on disk is used as it is when open accepts it; only a missing, stale or
        // damaged one is rebuilt.
        std::shared_ptr<const PhraseStore> store = PhraseStore::open(dbfPath, field);
        if (!store && PhraseStore::build(dbfPath, field, nullptr, &st.cancel))
            store = PhraseStore::open(dbfPath, field);
        std::lock_guard lock(st.mutex);
        st.building.erase(key);
        if (store)
            st.open[key] = store;
        else if (!changedJustNow(stamp))
            st.failed[key] = stamp;
        st.idle.notify_all();
    });
}

void WaitForPhraseStores()
{
    Stores& s = stores();
    std::unique_lock lock(s.mutex);
    // Returns once no build is running; builds requested after that are not waited for.
    s.idle.wait(lock, [&] { return s.building.empty(); });
}

void ForgetPhraseStores()
{
    // Drops the registry's stores and failure records. Running builds continue and may add a store
    // afterwards, and stores that callers still hold stay mapped until they are released.
    Stores& s = stores();
    std::lock_guard lock(s.mutex);
    s.open.clear();
    s.failed.clear();
}

} // namespace search
