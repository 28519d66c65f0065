/*
 * Converts 512-byte pages of a compact index between their stored bytes and CdxNode's flat arrays,
 * and reads and writes fixed offsets of the 1,024-byte tag header. Every page starts with a
 * 12-byte head: attributes, entry count, and left and right sibling offsets. After the head,
 * decodeNode reads either fixed-size interior entries (key, big-endian record number, big-endian
 * child offset) or bit-packed leaf entries whose keys are shortened by leading-duplicate and
 * trailing counts and stored downward from the page end. encodeNode writes the same layout back,
 * choosing the leaf bit widths from the key length and the largest record number. CdxNode's edit
 * methods keep keys, recnos and children aligned by position, and children is used by interior
 * pages only.
 */
#include "xbase/cdxpage_p.h"

#include "xbase/byteorder_p.h"

#include <algorithm>
#include <cstring>

namespace xbase {

namespace {

// Returns the number of significant bits, which is 0 for 0. For example, 10 (binary 1010) gives 4,
// 255 gives 8 and 256 gives 9.
int bitsFor(std::uint64_t v)
{
    int bits = 0;
    while (v) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

} // namespace

// The new node is empty; offset, left and right keep their defaults (0, kNoPage, kNoPage), so the
// caller sets them before writing.
CdxNode CdxNode::page(bool leaf, bool root, int keyLen)
{
    CdxNode n;
    n.m_attributes = std::uint16_t((leaf ? kLeafBit : 0) | (root ? kRootBit : 0));
    n.keyLen = keyLen;
    return n;
}

void CdxNode::setRoot(bool on)
{
    m_attributes = std::uint16_t(on ? m_attributes | kRootBit : m_attributes & ~kRootBit);
}

void CdxNode::insert(int pos, const std::uint8_t* key, std::uint32_t recno, std::uint32_t child)
{
    // keys is one flat array, so entry pos begins at byte pos*keyLen; key must point at keyLen
    // bytes, and pos may be 0..count() inclusive (count() appends).
    keys.insert(keys.begin() + std::ptrdiff_t(pos) * keyLen, key, key + keyLen);
    recnos.insert(recnos.begin() + pos, recno);
    // Leaves never store children, so the child argument is dropped for them and children stays
    // empty.
    if (!leaf())
        children.insert(children.begin() + pos, child);
}

void CdxNode::erase(int pos)
{
    // Removes entry pos's keyLen-byte slice together with its record number and, on interior
    // pages, its child; pos must be below count().
    keys.erase(keys.begin() + std::ptrdiff_t(pos) * keyLen, keys.begin() + std::ptrdiff_t(pos + 1) * keyLen);
    recnos.erase(recnos.begin() + pos);
    if (!leaf())
        children.erase(children.begin() + pos);
}

void CdxNode::setEntry(int pos, const std::uint8_t* key, std::uint32_t recno)
{
    // Overwrites the key and record number in place, leaving any child offset and the entry count
    // unchanged; pos must already exist.
    std::memcpy(keys.data() + std::size_t(pos) * std::size_t(keyLen), key, std::size_t(keyLen));
    recnos[std::size_t(pos)] = recno;
}

// Entries before pos stay here and entries from pos on move to the returned node. For example,
// with 5 entries and pos 2, this node keeps 2 and the new one gets 3.
CdxNode CdxNode::splitOff(int pos)
{
    CdxNode right;
    // Only one page can be the root, so the new sibling copies the leaf bit but clears the root
    // bit; its offset and sibling links stay at their defaults for the caller to set.
    right.m_attributes = std::uint16_t(m_attributes & ~kRootBit);
    right.keyLen = keyLen;
    right.keys.assign(keys.begin() + std::ptrdiff_t(pos) * keyLen, keys.end());
    right.recnos.assign(recnos.begin() + pos, recnos.end());
    keys.resize(std::size_t(pos) * std::size_t(keyLen));
    recnos.resize(std::size_t(pos));
    if (!leaf()) {
        right.children.assign(children.begin() + pos, children.end());
        children.resize(std::size_t(pos));
    }
    return right;
}

bool decodeNode(const std::uint8_t* page, std::uint32_t offset, int keyLen, std::uint8_t trail, CdxNode& out,
                QString* error)
{
    // Every error names the page by its offset in hex before the reason.
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("index page 0x%1: %2").arg(offset, 0, 16).arg(why);
        return false;
    };
    // Resets out so that no keys, children or attributes from an earlier decode survive, including
    // on the early returns.
    out = CdxNode{};
    out.offset = offset;
    out.m_attributes = le16(page);
    const int count = le16(page + 2);
    out.left = le32(page + 4);
    out.right = le32(page + 8);
    out.keyLen = keyLen;
    // 492 is the largest key for which one interior entry (key plus 8 bytes) fits in the 500 bytes
    // after the 12-byte head.
    if (keyLen <= 0 || keyLen > 492)
        return fail(QStringLiteral("key length %1").arg(keyLen));
    // Any attribute bit above the low three is rejected; of the three, only the root and leaf bits
    // are kept.
    if (out.m_attributes & 0xFFF8)
        return fail(QStringLiteral("unused page in a tree"));
    // Bit 0x04 appears in pages VFP wrote; it means nothing to a reader.
    out.m_attributes &= CdxNode::kRootBit | CdxNode::kLeafBit;
    // Both arrays are sized before the branch, so each branch only fills positions that already
    // exist.
    out.keys.resize(std::size_t(count) * std::size_t(keyLen));
    out.recnos.resize(std::size_t(count));
    if (!out.leaf()) {
        // Interior entries take keyLen + 8 bytes each, starting at byte 12. For example, with
        // keyLen 10 at most 27 entries fit (27*18 = 486).
        if (count * (keyLen + 8) > 500)
            return fail(QStringLiteral("%1 interior keys do not fit").arg(count));
        out.children.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* e = page + 12 + i * (keyLen + 8);
            std::memcpy(out.keys.data() + std::size_t(i) * std::size_t(keyLen), e, std::size_t(keyLen));
            // The record number and the child offset are big-endian, unlike the little-endian head
            // fields.
            out.recnos[std::size_t(i)] = be32(e + keyLen);
            out.children[std::size_t(i)] = be32(e + keyLen + 4);
        }
        return true;
    }
    // The leaf head continues at byte 14 with the record mask, then the duplicate and trailing
    // masks, the three bit widths and, at byte 23, the entry size; the entry table starts at byte
    // 24.
    const std::uint32_t recMask = le32(page + 14);
    const std::uint8_t dupMask = page[18];
    const std::uint8_t trailMask = page[19];
    const int rBits = page[20];
    const int dBits = page[21];
    const int tBits = page[22];
    const int entryBytes = page[23];
    // An empty leaf returns before the layout checks, so its mask and width bytes are never
    // validated.
    if (count == 0)
        return true;
    // An entry of at most 8 bytes fits in the 64-bit accumulator, and the three widths together
    // must fit in the entry.
    if (entryBytes < 1 || entryBytes > 8 || rBits > 32 || dBits > 8 || tBits > 8 ||
        rBits + dBits + tBits > entryBytes * 8)
        return fail(QStringLiteral("leaf entry layout %1/%2/%3 in %4 bytes")
                        .arg(rBits)
                        .arg(dBits)
                        .arg(tBits)
                        .arg(entryBytes));
    if (24 + count * entryBytes > kPageSize)
        return fail(QStringLiteral("%1 leaf entries do not fit").arg(count));
    int keyEnd = kPageSize; // stored key bytes run downward from the page end
    const int entriesEnd = 24 + count * entryBytes;
    // prev starts as a key made entirely of trail bytes, so a duplicate count on the first entry
    // copies trail bytes.
    std::vector<std::uint8_t> prev(std::size_t(keyLen), trail);
    for (int i = 0; i < count; ++i) {
        std::uint64_t v = 0;
        const std::uint8_t* e = page + 24 + i * entryBytes;
        // Entries are little-endian: the last byte is the most significant. For example, the bytes
        // 0x34 0x12 give 0x1234.
        for (int b = entryBytes - 1; b >= 0; --b)
            v = (v << 8) | e[b];
        // From the lowest bits up, each entry holds the record number, then rBits higher the
        // duplicate count, then the trailing count.
        const std::uint32_t recno = std::uint32_t(v & recMask);
        const int dup = int((v >> rBits) & dupMask);
        const int tr = int((v >> (rBits + dBits)) & trailMask);
        if (dup + tr > keyLen)
            return fail(QStringLiteral("entry %1 compresses %2 bytes of a %3-byte key")
                            .arg(i)
                            .arg(dup + tr)
                            .arg(keyLen));
        // Each entry's fresh bytes sit directly below those of the entry before it. For example,
        // with keyLen 10, dup 3 and tr 4, the 3 fresh bytes are read from keyEnd-3.
        const int fresh = keyLen - dup - tr;
        keyEnd -= fresh;
        // If the stored keys ran down into the entry table, bytes would be read as both keys and
        // entries.
        if (keyEnd < entriesEnd)
            return fail(QStringLiteral("leaf keys overlap the entry table"));
        std::uint8_t* k = out.keys.data() + std::size_t(i) * std::size_t(keyLen);
        // The key is rebuilt from three parts: dup bytes from the previous key, the fresh bytes,
        // and tr trail bytes.
        std::memcpy(k, prev.data(), std::size_t(dup));
        std::memcpy(k + dup, page + keyEnd, std::size_t(fresh));
        std::memset(k + dup + fresh, trail, std::size_t(tr));
        // The rebuilt key, not the stored bytes, becomes the prefix source for the next entry's
        // duplicate count.
        std::memcpy(prev.data(), k, std::size_t(keyLen));
        out.recnos[std::size_t(i)] = recno;
    }
    return true;
}

bool encodeNode(const CdxNode& node, std::uint8_t trail, std::uint8_t* page)
{
    // Zeroing the page leaves the gap between the entry table and the keys, and any unused
    // interior space, as zero bytes.
    std::memset(page, 0, kPageSize);
    const int count = node.count();
    const int keyLen = node.keyLen;
    put16(page, node.attributes());
    put16(page + 2, std::uint32_t(count));
    put32(page + 4, node.left);
    put32(page + 8, node.right);
    if (!node.leaf()) {
        // This is the same 500-byte bound that decodeNode enforces; on failure the page is left
        // partly written.
        if (count * (keyLen + 8) > 500)
            return false;
        for (int i = 0; i < count; ++i) {
            std::uint8_t* e = page + 12 + i * (keyLen + 8);
            std::memcpy(e, node.key(i), std::size_t(keyLen));
            putBe32(e + keyLen, node.recnos[std::size_t(i)]);
            putBe32(e + keyLen + 4, node.children[std::size_t(i)]);
        }
        return true;
    }
    // Bit widths as FoxPro chooses them: duplicate and trailing counts wide enough for the
    // key length, record numbers wide enough for this page and rounding the entry to bytes.
    const int countBits = bitsFor(std::uint64_t(keyLen));
    std::uint32_t maxRec = 0;
    for (std::uint32_t r : node.recnos)
        maxRec = std::max(maxRec, r);
    // The record field gets at least 1 bit, even when every record number is 0.
    int rBits = std::max(bitsFor(maxRec), 1);
    // rBits is widened until the whole entry is a whole number of bytes. For example, keyLen 10
    // (4+4 bits) with a largest record of 1000 (10 bits) gives 18, which is padded to rBits 16 and
    // 3-byte entries.
    while ((rBits + 2 * countBits) % 8 != 0)
        ++rBits;
    const int entryBytes = (rBits + 2 * countBits) / 8;
    // A wider entry would not fit in the 64-bit value it is packed into.
    if (entryBytes > 8)
        return false;
    // Record numbers are 32-bit, so the mask is capped at 32 bits even when padding makes rBits
    // wider.
    const std::uint64_t recMask = rBits >= 32 ? 0xFFFFFFFFu : ((std::uint64_t(1) << rBits) - 1);
    const std::uint32_t countMask = (1u << countBits) - 1;

    int keyEnd = kPageSize;
    const int entriesEnd = 24 + count * entryBytes;
    if (entriesEnd > kPageSize)
        return false;
    // With no previous key the first entry gets dup 0, which matches decodeNode's trail-filled
    // starting prefix.
    const std::uint8_t* prev = nullptr;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* k = node.key(i);
        int tr = 0;
        // Counts the trail bytes at the key's end; a key made only of trail bytes gets tr = keyLen
        // and stores no fresh bytes.
        while (tr < keyLen && k[keyLen - 1 - tr] == trail)
            ++tr;
        int dup = 0;
        if (prev) {
            // dup is capped at keyLen - tr, so dup + tr never exceeds keyLen, which decodeNode
            // checks.
            while (dup < keyLen - tr && k[dup] == prev[dup])
                ++dup;
        }
        const int fresh = keyLen - dup - tr;
        keyEnd -= fresh;
        // Fails when the compressed keys would run into the entry table.
        if (keyEnd < entriesEnd)
            return false;
        std::memcpy(page + keyEnd, k + dup, std::size_t(fresh));
        // The fields are packed in the order decodeNode unpacks them; no record number exceeds
        // recMask, because rBits comes from the largest one.
        const std::uint64_t v = (std::uint64_t(node.recnos[std::size_t(i)]) & recMask) |
                                (std::uint64_t(dup) << rBits) | (std::uint64_t(tr) << (rBits + countBits));
        std::uint8_t* e = page + 24 + i * entryBytes;
        // Written little-endian, mirroring decodeNode's read from the last byte down.
        for (int b = 0; b < entryBytes; ++b)
            e[b] = std::uint8_t(v >> (8 * b));
        prev = k;
    }
    // Bytes 12-13 hold the free space between the entry table and the lowest stored key.
    put16(page + 12, std::uint32_t(keyEnd - entriesEnd));
    put32(page + 14, std::uint32_t(recMask));
    // The duplicate and trailing counts share one width and one mask.
    page[18] = std::uint8_t(countMask);
    page[19] = std::uint8_t(countMask);
    page[20] = std::uint8_t(rBits);
    page[21] = std::uint8_t(countBits);
    page[22] = std::uint8_t(countBits);
    page[23] = std::uint8_t(entryBytes);
    return true;
}

std::uint32_t CdxHeaderPage::root() const
{
    return le32(m_bytes + kRootAt);
}

void CdxHeaderPage::setRoot(std::uint32_t offset)
{
    put32(m_bytes + kRootAt, offset);
}

int CdxHeaderPage::keyLength() const
{
    // The key length is a little-endian word at byte 12.
    return le16(m_bytes + 12);
}

void CdxHeaderPage::setKeyLength(int length)
{
    put16(m_bytes + 12, std::uint32_t(length));
}

void CdxHeaderPage::setOptions(std::uint8_t options)
{
    m_bytes[14] = options;
    // Byte 14 holds the options and byte 15 is always set to 1.
    m_bytes[15] = 1; // the signature byte other writers put beside the options
}

QByteArray CdxHeaderPage::collation() const
{
    int length = 0;
    // Reads up to 8 bytes from byte 494, stopping at the first NUL, so an 8-byte name needs no
    // terminator.
    while (length < 8 && m_bytes[494 + length] != 0)
        ++length;
    return QByteArray(reinterpret_cast<const char*>(m_bytes + 494), length);
}

void CdxHeaderPage::setCollation(const QByteArray& name)
{
    // Names longer than 8 bytes are cut to 8.
    std::memcpy(m_bytes + 494, name.constData(), std::size_t(std::min<qsizetype>(name.size(), 8)));
}

bool CdxHeaderPage::descending() const
{
    // The word at byte 502 marks descending order; any nonzero value reads as descending.
    return le16(m_bytes + 502) != 0;
}

void CdxHeaderPage::setDescending(bool on)
{
    put16(m_bytes + 502, on ? 1 : 0);
}

// The expression pool: the 512 bytes after the first 512, addressed from their start.
QByteArray CdxHeaderPage::expression(int pos, int len) const
{
    // A negative position, a position past the pool or a nonpositive length gives an empty result.
    if (pos < 0 || len <= 0 || pos >= 512)
        return {};
    // The length is clamped to the pool's end. For example, pos 500 with len 100 reads at most 12
    // bytes.
    const int maxLen = std::min(len, 512 - pos);
    int n = 0;
    while (n < maxLen && m_bytes[512 + pos + n] != 0)
        ++n;
    return QByteArray(reinterpret_cast<const char*>(m_bytes + 512 + pos), n).trimmed();
}

QByteArray CdxHeaderPage::keyExpression() const
{
    // The key expression's position is at byte 508 and its length at 510; a stored length of 0
    // reads to the first NUL in the rest of the pool.
    const int length = le16(m_bytes + 510);
    return expression(le16(m_bytes + 508), length > 0 ? length : 512);
}

QByteArray CdxHeaderPage::forExpression() const
{
    const int length = le16(m_bytes + 506);
    // The FOR position is at byte 504 and its length at 506. A stored length of 1 is just the NUL
    // that setExpressions writes for an empty FOR, so it reads as none unless option bit 0x08 is
    // set.
    return hasForClause() || length > 1 ? expression(le16(m_bytes + 504), length) : QByteArray();
}

void CdxHeaderPage::setExpressions(const QByteArray& key, const QByteArray& forExpression)
{
    // Keeping each expression to 220 bytes keeps both, with their NULs, inside the 512-byte pool.
    const QByteArray k = key.left(220);
    const QByteArray f = forExpression.left(220);
    std::memcpy(m_bytes + 512, k.constData(), std::size_t(k.size()));
    // The FOR expression starts one byte after the key expression, leaving room for the key's NUL.
    // For example, key "NAME" occupies pool bytes 0-3 and the FOR expression starts at 5.
    std::memcpy(m_bytes + 512 + k.size() + 1, f.constData(), std::size_t(f.size()));
    // Byte 504 gets the FOR expression's pool position and byte 506 its length including the NUL;
    // byte 508 gets the key's position (0) and byte 510 its length including the NUL.
    put16(m_bytes + 504, std::uint32_t(k.size() + 1));
    put16(m_bytes + 506, std::uint32_t(f.size() + 1));
    put16(m_bytes + 508, 0);
    put16(m_bytes + 510, std::uint32_t(k.size() + 1));
}

void CdxHeaderPage::bumpCounter(std::uint8_t* counter)
{
    // Adds one to the 32-bit big-endian value in place, for example at data() + kCounterAt.
    putBe32(counter, be32(counter) + 1);
}

} // namespace xbase
