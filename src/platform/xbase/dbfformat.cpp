/*
 * Reads a table file's header into a DbfHeader with FieldDesc entries and builds new headers the
 * other way. Parsing checks the version byte and lengths, walks the 32-byte field descriptors from
 * byte 32, widens long character fields when that matches the record length, and assigns record
 * offsets, fixed-width checks and _NullFlags bit positions. It then picks the memo file kind from
 * the version byte. layoutNewTable validates caller FieldInfo lists for a TableFormat and lays out
 * fields, versions and lengths; buildDbfHeader serializes the result, sharing its first eight
 * bytes with writeHeaderPrefix.
 */
#include "xbase/dbfformat.h"

#include "xbase/byteorder_p.h"

#include <QDate>
#include <algorithm>
#include <cstring>
#include <set>

namespace xbase {

namespace {

// Only these version bytes are accepted; any other byte makes parseDbfHeader fail.
bool knownVersion(std::uint8_t v)
{
    switch (v) {
    case 0x02:
    case 0x03:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0x8E:
    case 0xCB:
    case 0xF5:
    case 0xFB:
        return true;
    default:
        return false;
    }
}

} // namespace

bool FieldDesc::isMemo() const
{
    switch (type) {
    case 'M':
    case 'G':
    case 'P':
    case 'W':
        return true;
    default:
        return false;
    }
}

bool DbfHeader::hasMemoFields() const
{
    for (const FieldDesc& f : fields)
        if (f.isMemo())
            return true;
    return false;
}

// data must hold `available` bytes from the file start, and fileSize bounds the stated header
// length.
bool parseDbfHeader(const std::uint8_t* data, std::int64_t available, std::int64_t fileSize, DbfHeader& out,
                    QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (available < 32 || fileSize < 32)
        return fail(QStringLiteral("file shorter than a table header"));
    DbfHeader h;
    h.version = data[0];
    if (!knownVersion(h.version))
        return fail(
            QStringLiteral("unknown table version byte 0x%1").arg(h.version, 2, 16, QLatin1Char('0')));
    h.year = data[1];
    h.month = data[2];
    h.day = data[3];
    // The record count, header length and record length are little-endian, at bytes 4, 8 and 10.
    h.headerRecordCount = le32(data + 4);
    h.headerLength = le16(data + 8);
    h.recordLength = le16(data + 10);
    h.tableFlags = data[28];
    h.codePage = data[29];
    // 33 bytes is the smallest header: the 32-byte table head plus the terminator.
    if (h.headerLength < 33 || h.headerLength > fileSize)
        return fail(QStringLiteral("header length %1 does not fit the file").arg(h.headerLength));
    if (h.recordLength < 1)
        return fail(QStringLiteral("record length 0"));
    if (available < h.headerLength)
        return fail(QStringLiteral("header not fully read"));

    // Descriptors run until a terminator (0x0D; 0x0A and 0x00 seen too) or the header end.
    std::vector<FieldDesc> fields;
    // The loop stops at a terminator or at the first 32-byte descriptor that would run past the
    // header length.
    for (int pos = 32; pos + 32 <= h.headerLength; pos += 32) {
        const std::uint8_t first = data[pos];
        if (first == 0x0D || first == 0x0A || first == 0x00)
            break;
        FieldDesc f;
        int nameLen = 0;
        // A name takes up to 11 bytes and stops at a NUL; it is then trimmed and uppercased.
        while (nameLen < 11 && data[pos + nameLen] != 0)
            ++nameLen;
        f.name = QByteArray(reinterpret_cast<const char*>(data + pos), nameLen).trimmed().toUpper();
        f.type = char(std::toupper(data[pos + 11]));
        f.width = data[pos + 16];
        f.decimals = data[pos + 17];
        f.flags = h.isVfp() ? data[pos + 18] : 0;
        f.autoNext = le32(data + pos + 19);
        f.autoStep = data[pos + 23];
        // Fields of type '0' and fields with flag bit 0x01 are marked hidden.
        if (f.type == '0' || (f.flags & 0x01))
            f.hidden = true;
        fields.push_back(std::move(f));
        if (fields.size() > 2048)
            return fail(QStringLiteral("too many fields"));
    }
    if (fields.empty())
        return fail(QStringLiteral("table without fields"));

    // Clipper/Harbour store long character widths with the decimal byte as high byte; take
    // that reading only when it is the one that matches the record length.
    auto total = [&](bool longChars) {
        // The sum starts at 1 for the deletion-flag byte at the start of each record.
        long sum = 1;
        for (const FieldDesc& f : fields)
            sum += f.width + ((longChars && f.type == 'C' && !h.isVfp()) ? f.decimals * 256 : 0);
        return sum;
    };
    // For example, a single C field with width byte 44 and decimals 1 sums to 45 read plainly and
    // to 301 read as long. A record length of 301 therefore selects the long reading.
    const bool longChars = total(false) != h.recordLength && total(true) == h.recordLength;
    int offset = 1;
    for (FieldDesc& f : fields) {
        if (longChars && f.type == 'C') {
            f.width += f.decimals * 256;
            f.decimals = 0;
        }
        if (f.width <= 0)
            return fail(QStringLiteral("field %1 has width 0").arg(QString::fromLatin1(f.name)));
        f.offset = offset;
        offset += f.width;
    }
    // offset is now 1 plus all widths; it may be less than the record length, but never more.
    if (offset > h.recordLength)
        return fail(
            QStringLiteral("fields (%1 bytes) exceed the record length %2").arg(offset).arg(h.recordLength));

    // Fixed-width types must have their fixed width, or reading them would run past the field.
    for (const FieldDesc& f : fields) {
        bool ok = true;
        switch (f.type) {
        case 'D':
            ok = f.width == 8;
            break;
        case 'I':
            ok = f.width == 4;
            break;
        case 'T':
        case 'Y':
            ok = f.width == 8;
            break;
        case 'B':
            // B has width 8 in tables where isVfp() is true; otherwise it must have one of the
            // memo-pointer widths.
            ok = h.isVfp() ? f.width == 8 : (f.width == 10 || f.width == 4);
            break;
        case 'M':
        case 'G':
        case 'P':
        case 'W':
            ok = f.width == 10 || f.width == 4;
            break;
        default:
            break;
        }
        if (!ok)
            return fail(QStringLiteral("field %1 of type %2 has width %3")
                            .arg(QString::fromLatin1(f.name))
                            .arg(QChar(f.type))
                            .arg(f.width));
    }
    // dBASE uses B as a 10-byte memo pointer.
    if (!h.isVfp())
        for (FieldDesc& f : fields)
            if (f.type == 'B' && f.width == 10)
                f.type = 'G';

    // _NullFlags bits, allocated in descriptor order (varlength bit first, then null bit).
    int bit = 0;
    // Only the first '0' field is taken as _NullFlags. Bits are handed out in descriptor order, so
    // a nullable V field followed by a nullable N field gives the V field varBit 0 and nullBit 1,
    // and the N field nullBit 2.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        FieldDesc& f = fields[i];
        if (f.type == '0') {
            if (h.nullFlagsField < 0)
                h.nullFlagsField = int(i);
            continue;
        }
        if (!h.isVfp())
            continue;
        if (f.type == 'V' || f.type == 'Q')
            f.varBit = bit++;
        if (f.flags & 0x02)
            f.nullBit = bit++;
    }
    // Bits beyond the _NullFlags width become -1; with a 1-byte field, bits 0-7 are kept and bit 8
    // is dropped.
    if (h.nullFlagsField >= 0) {
        const int bytes = fields[std::size_t(h.nullFlagsField)].width;
        for (FieldDesc& f : fields) {
            if (f.nullBit >= bytes * 8)
                f.nullBit = -1;
            if (f.varBit >= bytes * 8)
                f.varBit = -1;
        }
    } else {
        // Without a _NullFlags field, no field has a null bit or a varlength bit.
        for (FieldDesc& f : fields)
            f.nullBit = f.varBit = -1;
    }

    h.fields = std::move(fields);
    switch (h.version) {
    case 0x83:
        h.memoKind = MemoKind::Dbt3;
        break;
    case 0x8B:
    case 0x8E:
    case 0xCB:
        h.memoKind = MemoKind::Dbt4;
        break;
    case 0x30:
    case 0x31:
    case 0x32:
    case 0xF5:
    case 0xFB:
        h.memoKind = MemoKind::Fpt;
        break;
    default:
        h.memoKind = MemoKind::None;
        break;
    }
    if (h.memoKind == MemoKind::None && h.hasMemoFields()) {
        // A memo field in a table marked "no memo": FoxPro-style pointers say .fpt.
        h.memoKind = MemoKind::Fpt;
    }
    out = std::move(h);
    return true;
}

void stampToday(DbfHeader& header)
{
    const QDate today = QDate::currentDate();
    const bool dbase = !header.isVfp() && header.version != 0xF5 && header.version != 0xFB;
    // Years are stored as years since 1900 for dbase-style versions, so years after 1999 exceed
    // 99; other versions store two digits.
    header.year = std::uint8_t(dbase ? today.year() - 1900 : today.year() % 100);
    header.month = std::uint8_t(today.month());
    header.day = std::uint8_t(today.day());
}

// Writes bytes 0-7: version, date, and the little-endian record count.
void writeHeaderPrefix(const DbfHeader& header, std::uint8_t out[8])
{
    out[0] = header.version;
    out[1] = header.year;
    out[2] = header.month;
    out[3] = header.day;
    put32(out + 4, header.headerRecordCount);
}

QByteArray buildDbfHeader(const DbfHeader& h)
{
    // headerLength must be at least 32 + 32 per field + 1, or the descriptors and the terminator
    // would not fit.
    QByteArray bytes(h.headerLength, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
    writeHeaderPrefix(h, p);
    put16(p + 8, h.headerLength);
    put16(p + 10, h.recordLength);
    p[28] = h.tableFlags;
    p[29] = h.codePage;
    int pos = 32;
    // The field's record offset is written at descriptor byte 12 only for these versions; for
    // others those bytes stay zero.
    const bool fox = h.isVfp() || h.version == 0xF5 || h.version == 0xFB || h.version == 0x03;
    for (const FieldDesc& f : h.fields) {
        // Names are cut to 10 bytes, so the zeroed 11th byte always ends the name.
        std::memcpy(p + pos, f.name.constData(), std::size_t(std::min<qsizetype>(f.name.size(), 10)));
        p[pos + 11] = std::uint8_t(f.type);
        if (fox)
            put32(p + pos + 12, std::uint32_t(f.offset));
        p[pos + 16] = std::uint8_t(f.width & 0xFF);
        // Outside isVfp(), a character width above 255 puts its high byte in the decimals byte,
        // which parseDbfHeader's long-character reading undoes.
        p[pos + 17] = std::uint8_t(f.type == 'C' ? (h.isVfp() ? 0 : f.width >> 8) : f.decimals);
        p[pos + 18] = f.flags;
        // Flag 0x08 is the only case in which the next value and step bytes are written.
        if (f.flags & 0x08) {
            put32(p + pos + 19, f.autoNext);
            p[pos + 23] = f.autoStep;
        }
        pos += 32;
    }
    // The terminator follows the last descriptor.
    p[pos] = 0x0D;
    return bytes;
}

bool layoutNewTable(const std::vector<FieldInfo>& infos, TableFormat format, DbfHeader& out, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (infos.empty())
        return fail(QStringLiteral("a table needs at least one field"));
    DbfHeader h;
    const bool vfp = format == TableFormat::VisualFoxPro;
    const bool dbase = format == TableFormat::DBase3;
    // Names are checked after trimming and uppercasing, so "a" and "A " count as the same name.
    std::set<QByteArray> names;
    int offset = 1;
    bool memo = false;
    int nullable = 0;
    for (const FieldInfo& info : infos) {
        FieldDesc f;
        f.name = info.name.trimmed().toUpper();
        if (f.name.isEmpty() || f.name.size() > 10)
            return fail(QStringLiteral("field name '%1' must have 1 to 10 characters")
                            .arg(QString::fromLatin1(info.name)));
        if (!((f.name[0] >= 'A' && f.name[0] <= 'Z') || f.name[0] == '_'))
            return fail(
                QStringLiteral("field name '%1' must start with a letter").arg(QString::fromLatin1(f.name)));
        for (char c : f.name)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                return fail(QStringLiteral("field name '%1' has a character other than letters, digits and _")
                                .arg(QString::fromLatin1(f.name)));
        if (!names.insert(f.name).second)
            return fail(QStringLiteral("field name '%1' appears twice").arg(QString::fromLatin1(f.name)));
        f.type = char(std::toupper(static_cast<unsigned char>(info.type)));
        f.width = info.width;
        f.decimals = 0;
        switch (f.type) {
        case 'C':
            if (f.width < 1 || f.width > 254)
                return fail(QStringLiteral("character field %1 must be 1 to 254 wide")
                                .arg(QString::fromLatin1(f.name)));
            break;
        case 'N':
        case 'F':
            f.decimals = info.decimals;
            // Decimals need two more width positions. For example, width 5 allows decimals up to
            // 3, and width 1 allows none.
            if (f.width < 1 || f.width > 20 || f.decimals < 0 || f.decimals > 15 ||
                (f.decimals > 0 && f.decimals + 2 > f.width))
                return fail(QStringLiteral("numeric field %1 has an impossible width %2,%3")
                                .arg(QString::fromLatin1(f.name))
                                .arg(f.width)
                                .arg(f.decimals));
            break;
        case 'D':
            f.width = 8;
            break;
        case 'L':
            f.width = 1;
            break;
        case 'M':
        case 'G':
        case 'P':
        case 'W':
            // Memo pointers are 4 bytes for TableFormat::VisualFoxPro and 10 bytes otherwise.
            f.width = vfp ? 4 : 10;
            memo = true;
            break;
        case 'I':
            f.width = 4;
            break;
        case 'B':
            f.width = 8;
            f.decimals = std::clamp(info.decimals, 0, 18);
            break;
        case 'T':
            f.width = 8;
            break;
        case 'Y':
            f.width = 8;
            f.decimals = 4;
            break;
        default:
            return fail(QStringLiteral("field %1: type %2 cannot be created")
                            .arg(QString::fromLatin1(f.name))
                            .arg(QChar(info.type)));
        }
        // The DBase3 format accepts only the types C, N, F, D, L and M.
        if (dbase && !QByteArray("CNFDLM").contains(f.type))
            return fail(QStringLiteral("dBASE III tables have no fields of type %1").arg(QChar(f.type)));
        if (!vfp && (f.type == 'W'))
            return fail(QStringLiteral("blob fields need a Visual FoxPro table"));
        if (vfp) {
            if (info.nullable) {
                f.flags |= 0x02;
                // Null bits are numbered in field order. No V or Q field can be created here, so
                // parseDbfHeader assigns the same bits when reading the header back.
                f.nullBit = nullable++;
            }
            // Flag 0x04 is set only for binary C and M fields.
            if (info.binary && (f.type == 'C' || f.type == 'M'))
                f.flags |= 0x04;
        }
        f.offset = offset;
        offset += f.width;
        h.fields.push_back(std::move(f));
    }
    // _NullFlags comes after the last field, with its width rounded up to whole bytes; 9 nullable
    // fields need 2 bytes.
    if (nullable > 0) {
        FieldDesc nf;
        nf.name = "_NullFlags";
        nf.type = '0';
        nf.width = (nullable + 7) / 8;
        // 0x05 includes bit 0x01, which parseDbfHeader reads as hidden.
        nf.flags = 0x05;
        nf.hidden = true;
        nf.offset = offset;
        offset += nf.width;
        h.nullFlagsField = int(h.fields.size());
        h.fields.push_back(std::move(nf));
    }
    if (offset > 65500)
        return fail(QStringLiteral("record length %1 exceeds 65500 bytes").arg(offset));
    h.recordLength = std::uint16_t(offset);
    // The version byte and memo kind follow from the format and from whether any memo-type field
    // was created; these pairs are ones parseDbfHeader maps to the same memo kind.
    if (vfp) {
        h.version = 0x30;
        h.memoKind = MemoKind::Fpt;
        h.tableFlags = memo ? 0x02 : 0x00;
    } else if (dbase) {
        h.version = memo ? 0x83 : 0x03;
        h.memoKind = memo ? MemoKind::Dbt3 : MemoKind::None;
    } else {
        h.version = memo ? 0xF5 : 0x03;
        h.memoKind = memo ? MemoKind::Fpt : MemoKind::None;
    }
    // 0x03 is the mark that kMarks names windows-1252.
    h.codePage = 0x03;
    // The header is a 32-byte head, 32 bytes per field (counting _NullFlags), one terminator byte,
    // and 263 more bytes for TableFormat::VisualFoxPro. For example, three fields in another
    // format give 129.
    h.headerLength = std::uint16_t(32 + 32 * h.fields.size() + 1 + (vfp ? 263 : 0));
    stampToday(h);
    out = std::move(h);
    return true;
}

} // namespace xbase
