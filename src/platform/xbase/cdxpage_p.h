#pragma once
// Engine-internal: one 512-byte page of a compact index (.cdx), decoded into plain arrays
// and encoded back with the leaf key compression FoxPro uses.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace xbase {

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
constexpr int kPageSize = 512;

struct CdxNode
{
    std::uint32_t offset = 0;
    std::uint32_t left = kNoPage;
    std::uint32_t right = kNoPage;
    int keyLen = 0;
    std::vector<std::uint8_t> keys; // count() keys of keyLen bytes, back to back
    std::vector<std::uint32_t> recnos;
    std::vector<std::uint32_t> children; // interior pages only

    // A page of a tree's level: a leaf or an interior page, the root or not.
    static CdxNode page(bool leaf, bool root, int keyLen);
    bool leaf() const { return m_attributes & kLeafBit; }
    bool root() const { return m_attributes & kRootBit; }
    void setRoot(bool on);
    // The attribute word as stored (root and leaf bits).
    std::uint16_t attributes() const { return m_attributes; }
    int count() const { return int(recnos.size()); }
    const std::uint8_t* key(int i) const { return keys.data() + std::size_t(i) * std::size_t(keyLen); }
    void insert(int pos, const std::uint8_t* key, std::uint32_t recno, std::uint32_t child = 0);
    void erase(int pos);
    void setEntry(int pos, const std::uint8_t* key, std::uint32_t recno);
    // Moves the entries from `pos` on into a new node (same level, same attributes minus root).
    CdxNode splitOff(int pos);

private:
    friend bool decodeNode(const std::uint8_t*, std::uint32_t, int, std::uint8_t, CdxNode&, QString*);
    static constexpr std::uint16_t kRootBit = 0x01;
    static constexpr std::uint16_t kLeafBit = 0x02;
    std::uint16_t m_attributes = 0;
};

// The header of a tag, or of the tag directory, as stored: 1,024 bytes at the tag's header offset
// (its root page, change counter, key length, options, collation, order and the key and FOR
// expressions).
class CdxHeaderPage
{
public:
    static constexpr int kSize = 1024;
    // Where the root page's offset and the change counter stand, for writes of those alone.
    static constexpr std::uint32_t kRootAt = 0;
    static constexpr std::uint32_t kCounterAt = 8;
    // Options: every compact compound index has both bits; the tag directory adds 0x80.
    static constexpr std::uint8_t kCompactCompound = 0x60;
    static constexpr std::uint8_t kDirectoryOptions = 0xE0;

    std::uint8_t* data() { return m_bytes; }
    const std::uint8_t* data() const { return m_bytes; }

    std::uint32_t root() const;
    void setRoot(std::uint32_t offset);
    int keyLength() const;
    void setKeyLength(int length);
    std::uint8_t options() const { return m_bytes[14]; }
    void setOptions(std::uint8_t options);
    bool compactCompound() const { return (options() & kCompactCompound) == kCompactCompound; }
    bool hasForClause() const { return options() & 0x08; }
    // The collation name's bytes (up to eight, to the first NUL).
    QByteArray collation() const;
    void setCollation(const QByteArray& name);
    bool descending() const;
    void setDescending(bool on);
    // The key expression and the FOR expression, each from its stored position and length
    // (trimmed, to the first NUL); the FOR expression is empty when the options name none and
    // its length says none.
    QByteArray keyExpression() const;
    QByteArray forExpression() const;
    // Stores both expressions (at most 220 bytes each), the key expression first.
    void setExpressions(const QByteArray& key, const QByteArray& forExpression);

    // A change counter bumped: the counter's four bytes as stored, one up.
    static void bumpCounter(std::uint8_t* counter);

private:
    QByteArray expression(int pos, int len) const;
    std::uint8_t m_bytes[kSize] = {};
};

// Decodes a page; false with a reason when it is garbled. `trail` is the byte that
// trailing-count compression stands for (0x20 for character keys, 0x00 otherwise).
bool decodeNode(const std::uint8_t* page, std::uint32_t offset, int keyLen, std::uint8_t trail, CdxNode& out,
                QString* error);

// Encodes a node; false when its entries do not fit into one page.
bool encodeNode(const CdxNode& node, std::uint8_t trail, std::uint8_t* page);

// Maximum entries of an interior page for a key length.
inline int interiorCapacity(int keyLen)
{
    return 500 / (keyLen + 8);
}

} // namespace xbase
