#pragma once
// Engine-internal: a compound index file (.cdx) as a set of B+ trees over 512-byte pages.
//
// Keys are plain bytes here (the Tag class builds them from expressions); every tree keeps
// entries ordered by (key bytes, record number) and interior entries equal to the last
// entry of their child. Decoded pages are cached, so repeated seeks cost no decoding.
#include "xbase/cdxpage_p.h"
#include "xbase/filestore.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace xbase {

struct CdxTagHeader
{
    QByteArray name; // upper-case, no padding
    std::uint32_t headerOffset = 0;
    std::uint32_t root = 0;
    int keyLen = 0; // stored key length (NULL-indicator byte included)
    std::uint8_t options = 0x60;
    bool descending = false;
    QByteArray collation; // empty = MACHINE
    QByteArray keyExpression;
    QByteArray forExpression;
    std::uint8_t trail = 0x20; // what trailing-count compression stands for
};

// A place in a tag: an entry of a leaf page.
struct CdxPosition
{
    std::uint32_t leaf = kNoPage;
    int index = -1;
    bool valid() const { return leaf != kNoPage && index >= 0; }
};

struct CdxEntry
{
    QByteArray key;
    std::uint32_t recno = 0;
};

class CdxIndex
{
public:
    static std::unique_ptr<CdxIndex> open(std::unique_ptr<FileStore> store, QString* error);
    // Writes an empty index (header and an empty tag directory) into `store`.
    static std::unique_ptr<CdxIndex> create(std::unique_ptr<FileStore> store, QString* error);

    // Tags in creation order (ascending header offset).
    std::vector<CdxTagHeader>& tags() { return m_tags; }
    FileStore& store() { return *m_store; }
    const QString& lastError() const { return m_error; }
    // Bumped by every change to any tree; positions taken before a change are stale.
    std::uint64_t generation() const { return m_generation; }
    bool reload(); // after the file was replaced underneath

    // --- reading --------------------------------------------------------------------------
    // Decoded page, cached; nullptr (lastError) when garbled. Valid until the next call.
    const CdxNode* node(const CdxTagHeader& tag, std::uint32_t offset);
    // First entry whose first `len` key bytes are >= key (recno ignored); !valid() at the end.
    bool lowerBound(const CdxTagHeader& tag, const std::uint8_t* key, int len, CdxPosition& pos);
    // First entry whose first `len` key bytes are > key.
    bool upperBound(const CdxTagHeader& tag, const std::uint8_t* key, int len, CdxPosition& pos);
    // The entry (key, recno) exactly; false when absent (pos then invalid).
    bool find(const CdxTagHeader& tag, const std::uint8_t* key, std::uint32_t recno, CdxPosition& pos);
    bool first(const CdxTagHeader& tag, CdxPosition& pos);
    bool last(const CdxTagHeader& tag, CdxPosition& pos);
    // Moves one entry on (+1) or back (-1); the position becomes invalid past either end.
    bool step(const CdxTagHeader& tag, CdxPosition& pos, int direction);
    // Key and record number at a valid position.
    bool entry(const CdxTagHeader& tag, const CdxPosition& pos, const std::uint8_t*& key,
               std::uint32_t& recno);
    // Every entry in ascending order (tag walk, checks, dumps).
    bool entries(const CdxTagHeader& tag, std::vector<CdxEntry>& out);
    std::int64_t count(const CdxTagHeader& tag);
    // Levels from the root to the leaves (1 for a tree of one page); -1 when garbled.
    int depth(const CdxTagHeader& tag);

    // --- writing ----------------------------------------------------------------------------
    bool insert(CdxTagHeader& tag, const std::uint8_t* key, std::uint32_t recno);
    // Makes sure `pages` new pages are at hand before a change, so that splits cannot run out
    // of room half-way (the disk is full): a failure here comes before anything is changed.
    bool reserve(int pages);
    // Gives pages at hand at the end of the file back (the file gets shorter); before closing.
    void releaseReserve();
    // The last insert was refused because the tree is as deep as this engine lets it grow
    // (a rebuild of the tag, reindex, makes it shallow again).
    bool tooDeep() const { return m_tooDeep; }
    // Removes (key, recno); `removed` tells whether it was there.
    bool remove(CdxTagHeader& tag, const std::uint8_t* key, std::uint32_t recno, bool* removed = nullptr);
    // Adds a tag built from entries sorted by (key, recno); the tag directory gains its name.
    bool addTag(CdxTagHeader tag, const std::vector<CdxEntry>& sorted);
    // Checks the tree shape of a tag (order, links, interior keys); "" when sound. Not
    // strict, an interior key greater than its child's last key is accepted (searches work).
    QString verify(const CdxTagHeader& tag, bool strict = true);

    // Writes a complete index with these tags into an empty store (rebuilds, reindex).
    static bool writeFresh(FileStore& store, std::vector<CdxTagHeader>& tags,
                           const std::vector<std::vector<CdxEntry>>& sortedEntries, QString* error);

private:
    CdxIndex() = default;
    bool load(QString* error);
    bool readTagHeader(std::uint32_t offset, CdxTagHeader& tag, QString* error);
    bool writeTagHeader(const CdxTagHeader& tag);
    bool writeNode(const CdxTagHeader& tag, const CdxNode& node);
    std::uint32_t allocPage();
    bool freePage(std::uint32_t offset);
    bool fits(const CdxTagHeader& tag, const CdxNode& node) const;
    bool chain(const CdxTagHeader& tag, std::uint32_t off, int idx, int direction, CdxPosition& pos);
    bool descendTo(const CdxTagHeader& tag, const std::uint8_t* key, std::uint32_t recno,
                   std::vector<std::pair<std::uint32_t, int>>& path, std::uint32_t& leaf);
    bool locate(const CdxTagHeader& tag, std::uint32_t offset, const std::uint8_t* key, std::uint32_t recno,
                std::vector<std::pair<std::uint32_t, int>>& path, CdxPosition& pos, int depth);
    bool fixSeparators(CdxTagHeader& tag, std::vector<std::pair<std::uint32_t, int>> path,
                       const CdxNode& child);
    bool insertIntoParent(CdxTagHeader& tag, std::vector<std::pair<std::uint32_t, int>> path, CdxNode& left,
                          CdxNode& right);
    bool pathTo(const CdxTagHeader& tag, std::uint32_t target, std::vector<std::pair<std::uint32_t, int>>& path);
    // The path to `neighbour`, the page on `side` (-1 left, +1 right) of the page that `path` leads
    // to: its parent's next entry when the two are brothers, else found from the root.
    bool neighbourPath(const CdxTagHeader& tag, const std::vector<std::pair<std::uint32_t, int>>& path, int side,
                       std::uint32_t neighbour, std::vector<std::pair<std::uint32_t, int>>& npath);
    // Moves the entries of `page` from `at` on into `sibling`, a new page linked in as its right
    // neighbour, and writes both (the new page first). False when no page can be had or written.
    bool splitToRight(const CdxTagHeader& tag, CdxNode& page, int at, CdxNode& sibling);
    bool placeOverfull(CdxTagHeader& tag, std::vector<std::pair<std::uint32_t, int>> path, CdxNode& page,
                       int inserted);
    bool removeFromParent(CdxTagHeader& tag, std::vector<std::pair<std::uint32_t, int>> path,
                          const CdxNode& gone);
    bool bumpCounter(const CdxTagHeader& tag);
    bool buildTree(CdxTagHeader& tag, const std::vector<CdxEntry>& sorted);
    void cacheNode(const CdxNode& node);

    std::unique_ptr<FileStore> m_store;
    CdxTagHeader m_directory;
    std::vector<CdxTagHeader> m_tags;
    std::unordered_map<std::uint32_t, CdxNode> m_cache;
    std::vector<std::uint32_t> m_freePages; // freed in this session, safe to reuse
    int m_budget = 0;
    std::uint64_t m_generation = 0;
    bool m_tooDeep = false;
    QString m_error;
};

// Compares the first `len` bytes of two keys (memcmp order).
int compareKeys(const std::uint8_t* a, const std::uint8_t* b, int len);

} // namespace xbase
