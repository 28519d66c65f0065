/*
 * Builds a compiled HTML Help file in memory and writes it in one step, and renders attachment
 * pages as Windows-1252 HTML bytes that can be stored as entries. WriteHelpFile puts "/" in front
 * of each path, sorts the paths and rejects any two that differ only in case. It then joins the
 * file bodies into content section 0, lists them in one PMGL listing chunk behind an ITSP
 * directory header, and writes the ITSF header and header section 0 in front, with offsets taken
 * from the sizes of those pieces. Every number goes through the little-endian helpers or
 * putEncInt.
 */
#include "regulations/helpfilewriter.h"

#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace regulations {

namespace {

// Little-endian, lowest byte first: 0x12345678 appends the bytes 78 56 34 12.
void put32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xff);
}

void put64(QByteArray& out, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        out += char((v >> (8 * i)) & 0xff);
}

// The first three parts are written little-endian; the last eight bytes are copied as given.
void putGuid(QByteArray& out, quint32 a, quint16 b, quint16 c, const char (&d)[8])
{
    put32(out, a);
    out += char(b & 0xff);
    out += char(b >> 8);
    out += char(c & 0xff);
    out += char(c >> 8);
    out.append(d, 8);
}

// The directory's variable-length numbers: seven bits a byte, most significant first, the high
// bit set on every byte but the last.
void putEncInt(QByteArray& out, quint64 v)
{
    // Ten bytes are enough for any 64-bit value at seven bits a byte. Example: 300 puts 0x2C and
    // then 0x82 into buf, and the reversed copy writes 82 2C.
    char buf[10];
    int n = 0;
    buf[n++] = char(v & 0x7f);
    while ((v >>= 7) != 0)
        buf[n++] = char(0x80 | (v & 0x7f));
    while (n > 0)
        out += buf[--n];
}

constexpr quint32 kLanguage = 0x0409;
constexpr int kItsfLength = 0x60;
constexpr int kSection0Length = 0x18;
constexpr int kItspLength = 0x54;
constexpr int kPmglHeader = 0x14;

} // namespace

bool WriteHelpFile(const QString& chmPath, const QList<HelpFileEntry>& input, QString* error)
{
    // Works on a copy, so the caller's list keeps its paths and its order.
    QList<HelpFileEntry> entries = input;
    for (HelpFileEntry& e : entries)
        if (!e.path.startsWith(QLatin1Char('/')))
            e.path.prepend(QLatin1Char('/'));
    // The listing is written in this case-insensitive path order.
    std::sort(entries.begin(), entries.end(), [](const HelpFileEntry& a, const HelpFileEntry& b) {
        return a.path.compare(b.path, Qt::CaseInsensitive) < 0;
    });
    // Paths are compared lower-cased, so "/A.htm" and "/a.htm" count as the same path. The first
    // duplicate fails the whole call before anything is written.
    QSet<QString> seen;
    for (const HelpFileEntry& e : entries) {
        const QString key = e.path.toLower();
        if (seen.contains(key)) {
            if (error)
                *error = QStringLiteral("%1 is stored twice").arg(e.path);
            return false;
        }
        seen.insert(key);
    }

    // Content section 0: the files one after another.
    QByteArray content;
    QByteArray listing;
    for (const HelpFileEntry& e : entries) {
        // Each listing entry holds the name's length, the UTF-8 name, the section, the offset in
        // the section and the length. The offset is the size of the content so far, so the entries
        // point at spans that follow one another.
        const QByteArray name = e.path.toUtf8();
        putEncInt(listing, quint64(name.size()));
        listing += name;
        putEncInt(listing, 0); // section 0: uncompressed
        putEncInt(listing, quint64(content.size()));
        putEncInt(listing, quint64(e.bytes.size()));
        content += e.bytes;
    }

    // One listing chunk holds every entry (readers without an index chunk search only the first).
    const int needed = kPmglHeader + int(listing.size()) + 2;
    const int blockLength = std::max(4096, (needed + 4095) / 4096 * 4096);
    QByteArray chunk;
    chunk += "PMGL";
    // The free space counts everything after the listing, including the two-byte count at the end.
    put32(chunk, quint32(blockLength - kPmglHeader - int(listing.size()))); // quick-reference and free space
    put32(chunk, 0);
    put32(chunk, 0xffffffff); // no previous chunk
    put32(chunk, 0xffffffff); // no next chunk
    chunk += listing;
    // Pads with zeros to the block length; the count then overwrites the last two bytes.
    chunk.append(blockLength - int(chunk.size()), '\0');
    // The count is capped at 0xffff to fit 16 bits, but the listing still holds every entry.
    const quint16 count = quint16(std::min<qsizetype>(entries.size(), 0xffff));
    chunk[blockLength - 2] = char(count & 0xff);
    chunk[blockLength - 1] = char(count >> 8);

    QByteArray itsp;
    itsp += "ITSP";
    put32(itsp, 1);
    put32(itsp, kItspLength);
    put32(itsp, 0x0a);
    // Must equal the chunk's real size, because readers find chunks by this length.
    put32(itsp, quint32(blockLength));
    put32(itsp, 2);          // quick-reference density
    put32(itsp, 1);          // depth: no index chunks
    put32(itsp, 0xffffffff); // no root index chunk
    put32(itsp, 0);          // first listing chunk
    put32(itsp, 0);          // last listing chunk
    put32(itsp, 0xffffffff);
    put32(itsp, 1); // chunks
    put32(itsp, kLanguage);
    putGuid(itsp, 0x5D02926A, 0x212E, 0x11D0,
            {char(0x9D), char(0xF9), 0x00, char(0xA0), char(0xC9), 0x22, char(0xE6), char(0xEC)});
    put32(itsp, kItspLength);
    put32(itsp, 0xffffffff);
    put32(itsp, 0xffffffff);
    put32(itsp, 0xffffffff);

    // Layout: the ITSF header, header section 0, the directory (ITSP and chunk), then the content.
    // The offsets follow from the fixed lengths, e.g. the directory starts at 0x60 + 0x18 = 0x78.
    const quint64 directoryOffset = kItsfLength + kSection0Length;
    const quint64 directoryLength = quint64(itsp.size()) + quint64(chunk.size());
    const quint64 contentOffset = directoryOffset + directoryLength;
    const quint64 fileSize = contentOffset + quint64(content.size());

    QByteArray file;
    file.reserve(qsizetype(fileSize));
    file += "ITSF";
    put32(file, 3);
    put32(file, kItsfLength);
    put32(file, 1);
    put32(file, 0); // time stamp
    put32(file, kLanguage);
    putGuid(file, 0x7C01FD10, 0x7BAA, 0x11D0,
            {char(0x9E), 0x0C, 0x00, char(0xA0), char(0xC9), 0x22, char(0xE6), char(0xEC)});
    putGuid(file, 0x7C01FD11, 0x7BAA, 0x11D0,
            {char(0x9E), 0x0C, 0x00, char(0xA0), char(0xC9), 0x22, char(0xE6), char(0xEC)});
    put64(file, kItsfLength);
    put64(file, kSection0Length);
    put64(file, directoryOffset);
    put64(file, directoryLength);
    put64(file, contentOffset);
    // Header section 0.
    put32(file, 0x01FE);
    put32(file, 0);
    // Header section 0 carries the total file size computed above.
    put64(file, fileSize);
    put32(file, 0);
    put32(file, 0);
    file += itsp;
    file += chunk;
    file += content;

    // QSaveFile writes to a temporary file and replaces chmPath only on commit. A failed open, a
    // short write or a failed commit leaves any earlier file as it was.
    QSaveFile out(chmPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit()) {
        if (error)
            *error = QStringLiteral("%1 cannot be written: %2").arg(chmPath, out.errorString());
        return false;
    }
    return true;
}

QByteArray AttachmentPage(const QString& title, const QStringList& lines,
                          const QList<QPair<QString, QString>>& rows)
{
    // The title is escaped in both places it appears, the title element and the heading.
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\">\n<title>") +
        title.toHtmlEscaped() +
        QStringLiteral("</title>\n<style>\nbody{font-family:Verdana,Tahoma,sans-serif;font-size:10pt;"
                       "color:#1f2d3d;margin:24px 32px;background:#fff}\n"
                       "h1{font-size:13pt;text-align:center;color:#27405f;margin:0 0 6px}\n"
                       "p{text-align:justify;line-height:1.45}\n"
                       "table{border-collapse:collapse;width:100%;margin-top:12px}\n"
                       "th,td{border:1px solid #b8c6d8;padding:4px 8px;text-align:left}\n"
                       "th{background:#e6edf7}\n</style></head><body>\n<h1>") +
        title.toHtmlEscaped() + QStringLiteral("</h1>\n");
    for (const QString& line : lines)
        html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>\n");
    if (!rows.isEmpty()) {
        // The row numbers in the first column count from 1.
        html += QStringLiteral("<table><tr><th>No.</th><th>Uraian</th><th>Keterangan</th></tr>\n");
        int n = 0;
        for (const auto& r : rows)
            html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                        .arg(++n)
                        .arg(r.first.toHtmlEscaped(), r.second.toHtmlEscaped());
        html += QStringLiteral("</table>\n");
    }
    html += QStringLiteral("</body></html>\n");
    // Windows-1252: the help files' code page; characters outside it become references.
    QByteArray bytes;
    // ASCII and 0xA0–0xFF are written as their own byte, where Latin-1 and Windows-1252 agree.
    // Everything else, including 0x80–0x9F, becomes a numeric reference: U+20AC becomes "&#8364;".
    for (QChar c : html) {
        if (c.unicode() < 0x80 || (c.unicode() >= 0xa0 && c.unicode() <= 0xff))
            bytes += char(c.unicode());
        else
            bytes += "&#" + QByteArray::number(c.unicode()) + ';';
    }
    return bytes;
}

} // namespace regulations
