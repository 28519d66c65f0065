#pragma once
// Engine-internal: one 512-byte page of a compact index (.cdx), decoded into plain arrays
// and encoded back with the leaf key compression FoxPro uses.
#include <QString>
#include <cstdint>
#include <vector>

namespace xbase {

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
constexpr int kPageSize = 512;

struct CdxNode
{
    std::uint32_t offset = 0;
    std::uint16_t attributes = 0; // 0x01 root, 0x02 leaf
    std::uint32_t left = kNoPage;
    std::uint32_t right = kNoPage;
    int keyLen = 0;
    std::vector<std::uint8_t> keys; // count() keys of keyLen bytes, back to back
    std::vector<std::uint32_t> recnos;
    std::vector<std::uint32_t> children; // interior pages only

    bool leaf() const { return attributes & 0x02; }
    bool root() const { return attributes & 0x01; }
    int count() const { return int(recnos.size()); }
    const std::uint8_t* key(int i) const { return keys.data() + std::size_t(i) * std::size_t(keyLen); }
    void insert(int pos, const std::uint8_t* key, std::uint32_t recno, std::uint32_t child = 0);
    void erase(int pos);
    void setEntry(int pos, const std::uint8_t* key, std::uint32_t recno);
    // Moves the entries from `pos` on into a new node (same level, same attributes minus root).
    CdxNode splitOff(int pos);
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
