/*
 * Reads and edits a compact compound index: a directory tag at offset 0 maps padded tag names to
 * header offsets, and each tag is a B+ tree whose interior entries repeat their child's last (key,
 * record number) and whose leaves are chained left and right. node() decodes pages and caches them
 * by offset, emptying the cache when full, so callers copy a node before calling node() again.
 * Searches yield (leaf, index) positions that step and chain move along the leaf chain. Edits
 * descend recording (page, index) pairs, keep each separator equal to its child's last entry, and
 * end by bumping the tag's counter.
 */
#include "xbase/cdx_p.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

namespace xbase {

namespace {

constexpr int kMaxDepth = 48; // far beyond any tree this file format can hold
// Pages kept decoded; when the count reaches it the whole cache is emptied, which invalidates
// every pointer node() has returned.
constexpr std::size_t kCacheLimit = 4096;
// Asks chain for the last entry of a leaf whose count is not yet known; chain turns it into count
// - 1.
constexpr int kLastEntry = -2;
constexpr int kLocateBudget = 20000; // pages one search may visit in a garbled tree

// Entry (key, recno) against target (key, recno) over the full key length.
int compareEntry(const std::uint8_t* k, std::uint32_t r, const std::uint8_t* key, std::uint32_t recno,
                 int len)
{
    // Key bytes first, then record number: ("AB",7) < ("AB",9) < ("AC",1). Inserts place entries
    // by this pair.
    const int c = std::memcmp(k, key, std::size_t(len));
    if (c != 0)
        return c;
    return r < recno ? -1 : (r > recno ? 1 : 0);
}

QByteArray tagNameKey(const QByteArray& name)
{
    // Cut to 10 bytes, upper-cased and blank-padded to exactly the directory's key length: "cust"
    // becomes "CUST" plus six blanks.
    QByteArray k = name.left(10).toUpper();
    k.append(QByteArray(10 - k.size(), ' '));
    return k;
}

} // namespace

int compareKeys(const std::uint8_t* a, const std::uint8_t* b, int len)
{
    return std::memcmp(a, b, std::size_t(len));
}

std::unique_ptr<CdxIndex> CdxIndex::open(std::unique_ptr<FileStore> store, QString* error)
{
    std::unique_ptr<CdxIndex> index(new CdxIndex);
    index->m_store = std::move(store);
    index->m_store->setWindowSize(16 * 1024);
    // On failure the new index, and with it the store it took over, are destroyed.
    if (!index->load(error))
        return nullptr;
    return index;
}

bool CdxIndex::reload()
{
    // Decoded pages may no longer match the file; the generation count moves so the reload counts
    // as a change.
    m_cache.clear();
    ++m_generation;
    QString error;
    // Only the message is kept; the caller reads it from m_error.
    if (!load(&error)) {
        m_error = error;
        return false;
    }
    return true;
}

bool CdxIndex::readTagHeader(std::uint32_t offset, CdxTagHeader& tag, QString* error)
{
    // Every failure message names the header's offset in hex.
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("index tag header at 0x%1: %2").arg(offset, 0, 16).arg(why);
        return false;
    };
    // The header must start on a page boundary and lie wholly inside the file.
    if (offset % kPageSize != 0 || std::int64_t(offset) + CdxHeaderPage::kSize > m_store->size())
        return fail(QStringLiteral("outside the file"));
    CdxHeaderPage h;
    if (!m_store->read(offset, h.data(), CdxHeaderPage::kSize))
        return fail(m_store->lastError());
    tag.headerOffset = offset;
    tag.root = h.root();
    tag.keyLen = h.keyLength();
    tag.options = h.options();
    // Accepted key lengths are 1 through 241 bytes.
    if (tag.keyLen <= 0 || tag.keyLen > 240 + 1)
        return fail(QStringLiteral("key length %1").arg(tag.keyLen));
    if (!h.compactCompound())
        return fail(QStringLiteral("not a compact compound index (options 0x%1)").arg(tag.options, 0, 16));
    // The root must be a whole page inside the file and may not lie within the first header's
    // bytes.
    if (tag.root % kPageSize != 0 || std::int64_t(tag.root) + kPageSize > m_store->size() ||
        tag.root < std::uint32_t(CdxHeaderPage::kSize))
        return fail(QStringLiteral("root page outside the file"));
    tag.collation = h.collation();
    // A collation name with any byte outside printable ASCII, 0x20 to 0x7E, rejects the whole
    // header.
    for (char c : tag.collation)
        if (std::uint8_t(c) < 0x20 || std::uint8_t(c) > 0x7E)
            return fail(QStringLiteral("garbled collation name"));
    // MACHINE is stored as an empty collation, so both read back as the same empty value.
    if (tag.collation == "MACHINE")
        tag.collation.clear();
    // Descending order and the two expressions are taken as stored, without checks.
    tag.descending = h.descending();
    tag.keyExpression = h.keyExpression();
    tag.forExpression = h.forExpression();
    return true;
}

bool CdxIndex::load(QString* error)
{
    m_tags.clear();
    m_cache.clear();
    if (m_store->size() < 1024 + kPageSize || m_store->size() % kPageSize != 0) {
        // Files of other tools are always whole pages; anything else is truncated.
        if (m_store->size() < 1024 + kPageSize) {
            if (error)
                *error = QStringLiteral("index file shorter than its header");
            return false;
        }
    }
    // The directory is read as a tag itself: its entries are tag names whose record numbers are
    // the offsets of the tag headers.
    CdxTagHeader dir;
    // The directory header is read and checked like any tag's, including the compact compound
    // option.
    if (!readTagHeader(0, dir, error))
        return false;
    // Directory keys are names padded to 10 bytes (see tagNameKey), so any other length means this
    // is no directory.
    if (dir.keyLen != 10) {
        if (error)
            *error = QStringLiteral("tag directory key length %1").arg(dir.keyLen);
        return false;
    }
    // Pages freed before a reload are forgotten; allocPage only reuses pages freed since.
    m_freePages.clear();
    dir.name = "";
    // Directory keys are blank-padded, so their trailing byte is a blank.
    dir.trail = 0x20;
    m_directory = dir;
    std::vector<CdxEntry> list;
    // On failure entries() leaves its message in m_error, which is passed on.
    if (!entries(m_directory, list)) {
        if (error)
            *error = m_error;
        return false;
    }
    for (const CdxEntry& e : list) {
        CdxTagHeader tag;
        // A single bad tag header fails the whole load.
        if (!readTagHeader(e.recno, tag, error))
            return false;
        // Names are compared upper-case and without padding.
        tag.name = e.key.trimmed().toUpper();
        if (tag.name.isEmpty()) {
            if (error)
                *error = QStringLiteral("tag without a name");
            return false;
        }
        m_tags.push_back(std::move(tag));
    }
    // Tags end up in the order of their headers in the file, not the directory's name order;
    // addTag keeps that order by appending, as its header always goes at the file's end.
    std::sort(m_tags.begin(), m_tags.end(),
              [](const CdxTagHeader& a, const CdxTagHeader& b) { return a.headerOffset < b.headerOffset; });
    return true;
}

void CdxIndex::cacheNode(const CdxNode& node)
{
    // Emptying the whole cache is how its size is bounded; any pointer from node() is stale after
    // this.
    if (m_cache.size() >= kCacheLimit)
        m_cache.clear();
    m_cache[node.offset] = node;
}

const CdxNode* CdxIndex::node(const CdxTagHeader& tag, std::uint32_t offset)
{
    auto it = m_cache.find(offset);
    // A page cached with another key length was decoded as another tag's and is read again.
    if (it != m_cache.end() && it->second.keyLen == tag.keyLen)
        return &it->second;
    // Unaligned offsets, offsets below 512 and pages running past the end are refused with a
    // message in m_error.
    if (offset % kPageSize != 0 || offset < 512 || std::int64_t(offset) + kPageSize > m_store->size()) {
        m_error = QStringLiteral("index page 0x%1 outside the file").arg(offset, 0, 16);
        return nullptr;
    }
    std::uint8_t page[kPageSize];
    if (!m_store->read(offset, page, kPageSize)) {
        m_error = m_store->lastError();
        return nullptr;
    }
    CdxNode n;
    // decodeNode reports its own errors into m_error.
    if (!decodeNode(page, offset, tag.keyLen, tag.trail, n, &m_error))
        return nullptr;
    // memcmp would sort "AB\0\0" before "AB  " and send searches down the wrong child; only tags
    // whose trailing byte is a blank get this.
    if (!n.leaf() && tag.trail == 0x20) {
        // Some writers pad interior character keys with NULs; they mean blanks.
        for (int i = 0; i < n.count(); ++i) {
            std::uint8_t* k = n.keys.data() + std::size_t(i) * std::size_t(n.keyLen);
            // Only the trailing run of NULs changes: "A\0B\0" becomes "A\0B ".
            for (int j = n.keyLen - 1; j >= 0 && k[j] == 0; --j)
                k[j] = 0x20;
        }
    }
    if (m_cache.size() >= kCacheLimit)
        m_cache.clear();
    // insert_or_assign replaces an entry cached with another key length; the returned pointer
    // lives until the cache is next cleared or this offset erased.
    auto [pos, inserted] = m_cache.insert_or_assign(offset, std::move(n));
    return &pos->second;
}

// --- reading -------------------------------------------------------------------------------

bool CdxIndex::first(const CdxTagHeader& tag, CdxPosition& pos)
{
    // pos starts invalid, so any failure leaves no stale position behind.
    pos = {};
    std::uint32_t off = tag.root;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const CdxNode* n = node(tag, off);
        if (!n)
            return false;
        if (n->leaf()) {
            // Starts at index 0 and follows right links past empty leaves, so pos ends on the
            // first entry, or stays invalid if there is none.
            return chain(tag, off, 0, +1, pos);
        }
        // An interior page with no entries is taken as an empty tree: pos stays invalid and the
        // call succeeds.
        if (n->count() == 0)
            return true;
        off = n->children[0];
    }
    // Reached only when kMaxDepth levels in a row were interior, e.g. a page that points back at
    // itself.
    m_error = QStringLiteral("index tree deeper than %1 levels").arg(kMaxDepth);
    return false;
}

bool CdxIndex::last(const CdxTagHeader& tag, CdxPosition& pos)
{
    pos = {};
    std::uint32_t off = tag.root;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const CdxNode* n = node(tag, off);
        if (!n)
            return false;
        if (n->leaf()) {
            // Walks left from this leaf's last entry, passing over empty leaves.
            return chain(tag, off, kLastEntry, -1, pos);
        }
        if (n->count() == 0)
            return true;
        off = n->children.back();
    }
    m_error = QStringLiteral("index tree deeper than %1 levels").arg(kMaxDepth);
    return false;
}

bool CdxIndex::chain(const CdxTagHeader& tag, std::uint32_t off, int idx, int direction, CdxPosition& pos)
{
    // From index `idx` of leaf `off` (possibly out of range) to the nearest entry in
    // `direction`, following the sibling links; bounded by the number of pages.
    pos = {};
    // One more step than there are pages in the file: a longer walk must revisit a page, so the
    // chain loops.
    const std::int64_t limit = m_store->size() / kPageSize + 1;
    for (std::int64_t guard = 0; guard < limit; ++guard) {
        const CdxNode* n = node(tag, off);
        if (!n)
            return false;
        if (!n->leaf()) {
            m_error = QStringLiteral("leaf chain reaches an interior page");
            return false;
        }
        // Resolved per leaf, so moving left lands on each earlier leaf's own last entry.
        if (idx == kLastEntry)
            idx = n->count() - 1;
        // An empty leaf, or an index one past either end, falls through to the sibling link.
        if (idx >= 0 && idx < n->count()) {
            pos = {off, idx};
            return true;
        }
        const std::uint32_t next = direction > 0 ? n->right : n->left;
        // Both 0 and kNoPage end a level; the call succeeds with pos left invalid.
        if (next == kNoPage || next == 0)
            return true; // ran off the end
        off = next;
        idx = direction > 0 ? 0 : kLastEntry;
    }
    m_error = QStringLiteral("leaf chain loops");
    return false;
}

bool CdxIndex::step(const CdxTagHeader& tag, CdxPosition& pos, int direction)
{
    // Stepping from an invalid position fails without touching m_error.
    if (!pos.valid())
        return false;
    // Cleared so a caller can tell the end of the chain (false, empty m_error) from a read error
    // (false, with a message).
    m_error.clear();
    CdxPosition next;
    // One past the current index: index 5 of a leaf with 6 entries becomes 6, which chain turns
    // into index 0 of the next non-empty leaf.
    const bool ok = chain(tag, pos.leaf, pos.index + direction, direction, next);
    pos = next;
    return ok && pos.valid();
}

bool CdxIndex::entry(const CdxTagHeader& tag, const CdxPosition& pos, const std::uint8_t*& key,
                     std::uint32_t& recno)
{
    if (!pos.valid())
        return false;
    // Fails when pos points past the leaf's count, e.g. after the leaf changed since pos was
    // taken.
    const CdxNode* n = node(tag, pos.leaf);
    if (!n || pos.index >= n->count())
        return false;
    // The key points into the cached page: it stays valid only until the next node() call may
    // clear the cache.
    key = n->key(pos.index);
    // recnos runs parallel to the keys, one per entry.
    recno = n->recnos[std::size_t(pos.index)];
    return true;
}

bool CdxIndex::lowerBound(const CdxTagHeader& tag, const std::uint8_t* key, int len, CdxPosition& pos)
{
    pos = {};
    m_error.clear();
    // A shorter len searches by prefix: with len 1 and key "B", the keys "AA", "AB", "BA" give
    // index 2.
    len = std::min(len, tag.keyLen);
    std::uint32_t off = tag.root;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const CdxNode* n = node(tag, off);
        if (!n)
            return false;
        int lo = 0, hi = n->count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            // Finds the first key not less than key over len bytes; interior keys are their
            // children's last keys, so that child holds the first match.
            if (std::memcmp(n->key(mid), key, std::size_t(len)) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (n->leaf())
            return chain(tag, off, lo, +1, pos);
        if (lo >= n->count())
            return true; // beyond the tree's last key
        off = n->children[std::size_t(lo)];
    }
    m_error = QStringLiteral("index tree deeper than %1 levels").arg(kMaxDepth);
    return false;
}

bool CdxIndex::upperBound(const CdxTagHeader& tag, const std::uint8_t* key, int len, CdxPosition& pos)
{
    pos = {};
    m_error.clear();
    len = std::min(len, tag.keyLen);
    // lowerBound gets the clipped len, so both searches compare the same bytes.
    if (!lowerBound(tag, key, len, pos))
        return false;
    // Skip the entries equal over `len` bytes; they are few in every real tag.
    const std::int64_t limit = (m_store->size() / kPageSize) * 512 + 1;
    // The limit, pages times 512 plus one, bounds the entries a walk can pass before it is taken
    // as a loop.
    for (std::int64_t guard = 0; pos.valid(); ++guard) {
        if (guard > limit) {
            m_error = QStringLiteral("leaf chain loops");
            return false;
        }
        const std::uint8_t* k;
        std::uint32_t r;
        if (!entry(tag, pos, k, r))
            return false;
        // Only an entry greater over the first len bytes ends the skip; equal ones are stepped
        // over.
        if (std::memcmp(k, key, std::size_t(len)) > 0)
            return true;
        // Running off the end is success with pos invalid; a read error is failure.
        if (!step(tag, pos, +1))
            return m_error.isEmpty();
    }
    return true;
}

bool CdxIndex::descendTo(const CdxTagHeader& tag, const std::uint8_t* key, std::uint32_t recno,
                         std::vector<std::pair<std::uint32_t, int>>& path, std::uint32_t& leaf)
{
    path.clear();
    std::uint32_t off = tag.root;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const CdxNode* n = node(tag, off);
        if (!n)
            return false;
        if (n->leaf()) {
            // leaf is the page the entry belongs in; its place inside it is found by the caller.
            leaf = off;
            return true;
        }
        // Inserting needs a child to go to, and an empty interior page has none.
        if (n->count() == 0) {
            m_error = QStringLiteral("empty interior index page 0x%1").arg(off, 0, 16);
            return false;
        }
        int lo = 0, hi = n->count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            // Full (key, recno) order, so an entry lands among equal keys by record number.
            if (compareEntry(n->key(mid), n->recnos[std::size_t(mid)], key, recno, tag.keyLen) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo >= n->count())
            lo = n->count() - 1; // the new entry extends the last subtree
        // path holds each interior page and the child index taken, root first; the leaf itself is
        // not in it.
        path.emplace_back(off, lo);
        off = n->children[std::size_t(lo)];
    }
    m_error = QStringLiteral("index tree deeper than %1 levels").arg(kMaxDepth);
    return false;
}

bool CdxIndex::locate(const CdxTagHeader& tag, std::uint32_t offset, const std::uint8_t* key,
                      std::uint32_t recno, std::vector<std::pair<std::uint32_t, int>>& path, CdxPosition& pos,
                      int depth)
{
    // depth bounds one branch; the budget, set by find and remove, bounds the pages the whole
    // search visits.
    if (depth > kMaxDepth || --m_budget < 0) {
        m_error = QStringLiteral("index tree loops");
        return false;
    }
    const CdxNode* n = node(tag, offset);
    if (!n)
        return false;
    if (n->leaf()) {
        // Linear scan, since equal keys may carry record numbers in any order; it stops at the
        // first greater key.
        for (int i = 0; i < n->count(); ++i) {
            // Key bytes are compared over the whole key length, not a prefix.
            const int c = std::memcmp(n->key(i), key, std::size_t(tag.keyLen));
            if (c == 0 && n->recnos[std::size_t(i)] == recno) {
                pos = {offset, i};
                return true;
            }
            if (c > 0)
                break;
        }
        return false;
    }
    // Every subtree whose last key is >= key may hold it, up to the first one whose last key
    // is greater (equal keys may be ordered any way by other writers).
    const CdxNode copy = *n;
    int i = 0;
    {
        int lo = 0, hi = copy.count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (std::memcmp(copy.key(mid), key, std::size_t(tag.keyLen)) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        i = lo;
    }
    for (; i < copy.count(); ++i) {
        // path gains each step down and loses it on backtracking, so on success it leads from the
        // root to the leaf's parent.
        path.emplace_back(offset, i);
        if (locate(tag, copy.children[std::size_t(i)], key, recno, path, pos, depth + 1))
            return true;
        path.pop_back();
        // A separator greater than key means later children hold only greater keys, so the search
        // ends.
        if (std::memcmp(copy.key(i), key, std::size_t(tag.keyLen)) > 0)
            break;
    }
    return false;
}

bool CdxIndex::find(const CdxTagHeader& tag, const std::uint8_t* key, std::uint32_t recno, CdxPosition& pos)
{
    pos = {};
    m_error.clear();
    std::vector<std::pair<std::uint32_t, int>> path;
    // Each search gets the full page budget afresh.
    m_budget = kLocateBudget;
    return locate(tag, tag.root, key, recno, path, pos, 0);
}

bool CdxIndex::entries(const CdxTagHeader& tag, std::vector<CdxEntry>& out)
{
    out.clear();
    CdxPosition pos;
    if (!first(tag, pos))
        return false;
    const std::int64_t limit = (m_store->size() / kPageSize) * 512 + 1;
    while (pos.valid()) {
        const std::uint8_t* k;
        std::uint32_t r;
        if (!entry(tag, pos, k, r))
            return false;
        // Keys are copied out, as the pointer from entry() lasts only until the next node() call.
        out.push_back({QByteArray(reinterpret_cast<const char*>(k), tag.keyLen), r});
        // The same bound as in upperBound, on the entries collected.
        if (std::int64_t(out.size()) > limit) {
            m_error = QStringLiteral("leaf chain loops");
            return false;
        }
        // false means the end or an error; the return below tells them apart by m_error.
        if (!step(tag, pos, +1))
            break;
    }
    return m_error.isEmpty();
}

std::int64_t CdxIndex::count(const CdxTagHeader& tag)
{
    CdxPosition pos;
    if (!first(tag, pos))
        return -1;
    std::int64_t n = 0;
    const std::int64_t limit = (m_store->size() / kPageSize) * 512 + 1;
    while (pos.valid()) {
        // Count whole leaves at a time.
        const CdxNode* leaf = node(tag, pos.leaf);
        if (!leaf)
            return -1;
        n += leaf->count() - pos.index;
        pos.index = leaf->count() - 1;
        if (n > limit)
            return -1;
        if (!step(tag, pos, +1))
            break;
    }
    // -1 means an unreadable or looping chain, or one past the limit; 0 is an empty tag.
    return m_error.isEmpty() ? n : -1;
}

int CdxIndex::depth(const CdxTagHeader& tag)
{
    std::uint32_t off = tag.root;
    // Counts levels down the first children: a root that is a leaf gives 1, an interior root over
    // interior pages over leaves gives 3; -1 on a read error or past kMaxDepth.
    for (int depth = 1; depth <= kMaxDepth; ++depth) {
        const CdxNode* n = node(tag, off);
        if (!n)
            return -1;
        if (n->leaf() || n->count() == 0)
            return depth;
        off = n->children[0];
    }
    return -1;
}

// --- writing -------------------------------------------------------------------------------

bool CdxIndex::fits(const CdxTagHeader& tag, const CdxNode& n) const
{
    std::uint8_t page[kPageSize];
    // Whether the entries encode into one page; the encoding is thrown away.
    return encodeNode(n, tag.trail, page);
}

bool CdxIndex::writeNode(const CdxTagHeader& tag, const CdxNode& n)
{
    std::uint8_t page[kPageSize];
    // An overflowing page is refused before anything is written.
    if (!encodeNode(n, tag.trail, page)) {
        m_error = QStringLiteral("index page overflow");
        return false;
    }
    if (!m_store->write(n.offset, page, kPageSize)) {
        m_error = m_store->lastError();
        // The cached copy is dropped, as the page on disk may now be neither the old nor the new
        // content.
        m_cache.erase(n.offset);
        return false;
    }
    // Only a written page enters the cache, so cached pages match what was written.
    cacheNode(n);
    return true;
}

std::uint32_t CdxIndex::allocPage()
{
    // Only pages freed in this session are reused: a free list found in a file cannot be
    // trusted not to point into live trees.
    if (!m_freePages.empty()) {
        const std::uint32_t page = m_freePages.back();
        m_freePages.pop_back();
        // Any decoded copy of the page's old content is dropped.
        m_cache.erase(page);
        return page;
    }
    std::int64_t end = m_store->size();
    // Rounds the end up to a page boundary: a file three and a half pages long gets its new page
    // at the start of the fifth.
    end = (end + kPageSize - 1) / kPageSize * kPageSize;
    if (end > 0xFFFFF000LL) {
        m_error = QStringLiteral("index file full");
        return kNoPage;
    }
    // Writing zeros claims the page at once, so the next call sees the file grown and takes the
    // page after.
    std::uint8_t zero[kPageSize] = {};
    if (!m_store->write(end, zero, kPageSize)) {
        m_error = m_store->lastError();
        return kNoPage;
    }
    return std::uint32_t(end);
}

bool CdxIndex::reserve(int pages)
{
    // Free pages already listed count towards the reservation.
    if (int(m_freePages.size()) >= pages)
        return true;
    const std::int64_t end = (m_store->size() + kPageSize - 1) / kPageSize * kPageSize;
    // Only the shortfall is added: with two free pages and a request for five, three new pages are
    // written.
    const int more = pages - int(m_freePages.size());
    if (end + std::int64_t(more) * kPageSize > 0xFFFFF000LL) {
        m_error = QStringLiteral("index file full");
        return false;
    }
    // All new pages go out in one write; on failure the file is cut back to its old end.
    const std::vector<std::uint8_t> zero(std::size_t(more) * kPageSize, 0);
    if (!m_store->write(end, zero.data(), std::int64_t(zero.size()))) {
        m_error = m_store->lastError();
        m_store->resize(end);
        return false;
    }
    // Taken from the back: the lowest page first.
    for (int i = more - 1; i >= 0; --i)
        m_freePages.push_back(std::uint32_t(end + std::int64_t(i) * kPageSize));
    // For three pages at E the list gets E+2P, E+P, E, so allocPage, taking from the back, hands
    // out E, E+P, E+2P in turn and writes nothing.
    return true;
}

void CdxIndex::releaseReserve()
{
    // A read-only store cannot be shortened, so the list is kept.
    if (m_freePages.empty() || !m_store->writable())
        return;
    // Sorted so the highest free page is at the back.
    std::sort(m_freePages.begin(), m_freePages.end());
    std::int64_t end = m_store->size() / kPageSize * kPageSize;
    // A file that does not end on a page boundary is left as it is.
    if (end != m_store->size())
        return;
    // Drops free pages only while they form the file's tail: with free pages at 5P and 7P in a
    // file of 8P, 7P goes, then the walk stops as 6P is not free.
    while (!m_freePages.empty() && std::int64_t(m_freePages.back()) + kPageSize == end) {
        end -= kPageSize;
        m_cache.erase(m_freePages.back());
        m_freePages.pop_back();
    }
    if (end < m_store->size())
        m_store->resize(end);
}

bool CdxIndex::freePage(std::uint32_t offset)
{
    std::uint8_t page[kPageSize] = {};
    // The cache entry goes first, so it is gone even when the write fails.
    m_cache.erase(offset);
    if (!m_store->write(offset, page, kPageSize)) {
        m_error = m_store->lastError();
        return false;
    }
    // Only a page that was cleared joins the free list.
    m_freePages.push_back(offset);
    return true;
}

bool CdxIndex::bumpCounter(const CdxTagHeader& tag)
{
    // m_generation counts changes in this object; it moves even when the counter on disk cannot be
    // updated.
    ++m_generation;
    std::uint8_t c[4];
    // The counter is read and written in place, 4 bytes at kCounterAt of the tag header.
    if (!m_store->read(tag.headerOffset + CdxHeaderPage::kCounterAt, c, 4)) {
        m_error = m_store->lastError().isEmpty() ? QStringLiteral("the tag header cannot be read")
                                                 : m_store->lastError();
        return false;
    }
    // The counter changes on every insert and remove that succeeds, even one that changes no
    // entry.
    CdxHeaderPage::bumpCounter(c);
    if (!m_store->write(tag.headerOffset + CdxHeaderPage::kCounterAt, c, 4)) {
        m_error = m_store->lastError();
        return false;
    }
    return true;
}

bool CdxIndex::writeTagHeader(const CdxTagHeader& tag)
{
    // A header built from the tag's fields alone; all kSize bytes are rewritten.
    CdxHeaderPage h;
    h.setRoot(tag.root);
    h.setKeyLength(tag.keyLen);
    h.setOptions(tag.options);
    h.setCollation(tag.collation);
    h.setDescending(tag.descending);
    h.setExpressions(tag.keyExpression, tag.forExpression);
    if (!m_store->write(tag.headerOffset, h.data(), CdxHeaderPage::kSize)) {
        m_error = m_store->lastError();
        return false;
    }
    return true;
}

bool CdxIndex::fixSeparators(CdxTagHeader& tag, std::vector<std::pair<std::uint32_t, int>> path,
                             const CdxNode& child)
{
    // The parent entry of a child is the child's last entry; walk up while it changes.
    if (child.count() == 0)
        return true;
    QByteArray lastKey(reinterpret_cast<const char*>(child.key(child.count() - 1)), child.keyLen);
    std::uint32_t lastRec = child.recnos.back();
    // A leaf whose last entry became ("KZ",4) gets its parent entry set to ("KZ",4); if that was
    // the parent's last entry, the grandparent's entry follows.
    while (!path.empty()) {
        auto [off, idx] = path.back();
        path.pop_back();
        const CdxNode* pn = node(tag, off);
        if (!pn)
            return false;
        CdxNode parent = *pn;
        // A path index past the parent's count has nothing to update.
        if (idx >= parent.count())
            return true;
        // An entry already equal ends the walk, as the rule then holds above it.
        if (std::memcmp(parent.key(idx), lastKey.constData(), std::size_t(tag.keyLen)) == 0 &&
            parent.recnos[std::size_t(idx)] == lastRec)
            return true;
        parent.setEntry(idx, reinterpret_cast<const std::uint8_t*>(lastKey.constData()), lastRec);
        if (!writeNode(tag, parent))
            return false;
        // Only a parent's last entry is copied into its own parent, so a change elsewhere stops
        // here.
        if (idx != parent.count() - 1)
            return true;
    }
    return true;
}

bool CdxIndex::insertIntoParent(CdxTagHeader& tag, std::vector<std::pair<std::uint32_t, int>> path,
                                CdxNode& left, CdxNode& right)
{
    // `left` kept its page; `right` is new. Both are written already.
    const auto lastOf = [](const CdxNode& n) { return n.key(n.count() - 1); };
    // No parent on the path means left was the root.
    if (path.empty()) {
        // The root split: a new root above the two halves.
        const std::uint32_t rootOff = allocPage();
        if (rootOff == kNoPage)
            return false;
        CdxNode root = CdxNode::page(/*leaf=*/false, /*root=*/true, tag.keyLen);
        root.offset = rootOff;
        // Each root entry is the last (key, recno) of its child, as everywhere above the leaves.
        root.insert(0, lastOf(left), left.recnos.back(), left.offset);
        root.insert(1, lastOf(right), right.recnos.back(), right.offset);
        if (!writeNode(tag, root))
            return false;
        // tag is updated too, so the caller's copy knows the new root.
        tag.root = rootOff;
        // Only the 4 root bytes are written, taken from a scratch header at the same place, so the
        // rest of the header on disk is untouched.
        CdxHeaderPage h;
        h.setRoot(rootOff);
        if (!m_store->write(tag.headerOffset + CdxHeaderPage::kRootAt, h.data() + CdxHeaderPage::kRootAt, 4)) {
            m_error = m_store->lastError();
            return false;
        }
        return true;
    }
    auto [off, idx] = path.back();
    path.pop_back();
    const CdxNode* pn = node(tag, off);
    if (!pn)
        return false;
    CdxNode parent = *pn;
    // Taken before the insert, which moves the parent's last entry to idx + 1.
    const bool wasLast = idx == parent.count() - 1;
    // left's entry now ends at its new last entry, and right's follows it.
    parent.setEntry(idx, lastOf(left), left.recnos.back());
    parent.insert(idx + 1, lastOf(right), right.recnos.back(), right.offset);
    // Interior pages overflow by entry count (interiorCapacity), not by encoded size as leaves do.
    if (parent.count() <= interiorCapacity(tag.keyLen)) {
        if (!writeNode(tag, parent))
            return false;
        // When idx was last, right's last entry is now the parent's last; it is new when the
        // insert went past the old end, so the ancestors are brought up to it.
        return wasLast ? fixSeparators(tag, path, parent) : true;
    }
    // The new entry sits at idx + 1, which placeOverfull uses to choose its split point.
    return placeOverfull(tag, path, parent, idx + 1);
}

bool CdxIndex::pathTo(const CdxTagHeader& tag, std::uint32_t target,
                      std::vector<std::pair<std::uint32_t, int>>& path)
{
    // Down from the root towards the last entry of page `target`, until that page is reached.
    const CdxNode* t = node(tag, target);
    // An unreadable or empty target has no last entry to search by.
    if (!t || t->count() == 0)
        return false;
    const QByteArray key(reinterpret_cast<const char*>(t->key(t->count() - 1)), t->keyLen);
    const std::uint32_t recno = t->recnos.back();
    path.clear();
    std::uint32_t off = tag.root;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const CdxNode* n = node(tag, off);
        // Reaching a leaf, an empty page or an unreadable one before the target means the target
        // is not found this way.
        if (!n || n->leaf() || n->count() == 0)
            return false;
        int lo = 0, hi = n->count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (compareEntry(n->key(mid), n->recnos[std::size_t(mid)],
                             reinterpret_cast<const std::uint8_t*>(key.constData()), recno, tag.keyLen) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        // The target's last entry lies beyond every separator here, so no path leads to it.
        if (lo >= n->count())
            return false;
        path.emplace_back(off, lo);
        off = n->children[std::size_t(lo)];
        // path ends with the target's parent and the index that points at it.
        if (off == target)
            return true;
    }
    return false;
}

bool CdxIndex::placeOverfull(CdxTagHeader& tag, std::vector<std::pair<std::uint32_t, int>> path, CdxNode& page,
                             int inserted)
{
    // An interior page holds one entry too many. Wide keys leave room for only two entries in
    // an interior page, so a plain split would leave pages with a single child, and every such
    // page costs a level that does not branch. So, in this order:
    // 1. hand one entry to the page beside it on its level (under the same parent or not) when
    //    that one has room;
    // 2. else split, keeping two things true for two-entry pages: a page with a single child
    //    has a brother with two (step 1 fills single pages first), and above the lowest
    //    interior level a single child has two children of its own. A tree that keeps both
    //    grows no deeper than about 1.44 log2 of its leaves. Where the rules leave a choice,
    //    the half the new entry did not go to stays full, so runs of ascending or descending
    //    keys fill pages completely.
    const int cap = interiorCapacity(tag.keyLen);
    // Left first, then right; the first neighbour with room takes one entry and ends the call.
    for (const int side : {-1, +1}) {
        const std::uint32_t neighbour = side < 0 ? page.left : page.right;
        if (neighbour == kNoPage || neighbour == 0)
            continue;
        const CdxNode* nn = node(tag, neighbour);
        if (!nn)
            return false;
        // A leaf, a full page or an empty one cannot take the entry.
        if (nn->leaf() || nn->count() >= cap || nn->count() == 0)
            continue;
        // Its place in the tree: under the same parent, or found from the root.
        std::vector<std::pair<std::uint32_t, int>> npath;
        // A neighbour not reachable from the root is left alone.
        if (!neighbourPath(tag, path, side, neighbour, npath))
            continue;
        // Fetched again: neighbourPath's node() calls may have emptied the cache nn pointed into.
        CdxNode other = *node(tag, neighbour);
        if (side < 0) {
            // The left neighbour takes page's first entry at its end; the right one takes page's
            // last at its start, so key order holds across the level.
            other.insert(other.count(), page.key(0), page.recnos.front(), page.children.front());
            page.erase(0);
        } else {
            const int last = page.count() - 1;
            other.insert(0, page.key(last), page.recnos.back(), page.children.back());
            page.erase(last);
        }
        if (!writeNode(tag, other) || !writeNode(tag, page))
            return false;
        // Both pages' last entries may have changed: the left neighbour's grew, and page lost its
        // last when the right neighbour took it.
        return fixSeparators(tag, npath, other) && fixSeparators(tag, path, page);
    }

    const int n = page.count();
    // The entries from at on go to the new page on the right: five entries give at 3, three
    // staying and two moving.
    int at = (n + 1) / 2;
    // A new last entry makes at n - 1, so it goes alone to the right page and the left stays full;
    // a new first entry makes at 1, leaving it alone on the left.
    if (inserted == n - 1)
        at = n - 1;
    else if (inserted == 0)
        at = 1;
    // Three entries split into one and two; the one left alone must not itself be an interior page
    // with a single child.
    if (n == 3) {
        const auto single = [&](int i) -> int {
            const CdxNode* c = node(tag, page.children[std::size_t(i)]);
            // 1 for an interior child with a single entry, 0 otherwise, -1 when the child cannot
            // be read.
            return !c ? -1 : (!c->leaf() && c->count() == 1 ? 1 : 0);
        };
        const int first = single(0);
        const int third = single(2);
        if (first < 0 || third < 0)
            return false;
        // at 1 would leave child 0 alone; if child 0 has one child and child 2 has two, at 2
        // leaves child 2 alone instead.
        if (at == 1 && first == 1 && third == 0)
            at = 2;
        else if (at == 2 && third == 1 && first == 0)
            at = 1;
    }
    CdxNode sibling;
    if (!splitToRight(tag, page, at, sibling))
        return false;
    // The parent gains an entry for the sibling, which may overflow it in turn and repeat this one
    // level up.
    return insertIntoParent(tag, path, page, sibling);
}

bool CdxIndex::neighbourPath(const CdxTagHeader& tag, const std::vector<std::pair<std::uint32_t, int>>& path,
                             int side, std::uint32_t neighbour, std::vector<std::pair<std::uint32_t, int>>& npath)
{
    npath = path;
    // A brother is the parent's child right beside page's index; the path then differs only in its
    // last index.
    const bool brother = !path.empty() && [&] {
        const CdxNode* pn = node(tag, path.back().first);
        const int b = path.back().second + side;
        return pn && b >= 0 && b < pn->count() && pn->children[std::size_t(b)] == neighbour;
    }();
    if (brother) {
        npath.back().second += side;
        return true;
    }
    // Otherwise the neighbour has another parent and its path is searched from the root.
    return pathTo(tag, neighbour, npath);
}

bool CdxIndex::splitToRight(const CdxTagHeader& tag, CdxNode& page, int at, CdxNode& sibling)
{
    // page keeps the entries before at; sibling gets the rest and has no page yet.
    sibling = page.splitOff(at);
    const std::uint32_t sibOff = allocPage();
    if (sibOff == kNoPage)
        return false;
    // A root that splits stops being the root; insertIntoParent makes a new one above both halves.
    page.setRoot(false);
    sibling.offset = sibOff;
    // The new page is linked between page and its old right neighbour, whose left link is
    // rewritten.
    sibling.right = page.right;
    sibling.left = page.offset;
    if (page.right != kNoPage && page.right != 0) {
        const CdxNode* rn = node(tag, page.right);
        if (!rn)
            return false;
        CdxNode r = *rn;
        r.left = sibOff;
        if (!writeNode(tag, r))
            return false;
    }
    page.right = sibOff;
    // The new page first, then the pages that point at it.
    return writeNode(tag, sibling) && writeNode(tag, page);
}

bool CdxIndex::insert(CdxTagHeader& tag, const std::uint8_t* key, std::uint32_t recno)
{
    m_error.clear();
    // m_tooDeep is set only by the depth check below.
    m_tooDeep = false;
    std::vector<std::pair<std::uint32_t, int>> path;
    std::uint32_t leafOff = 0;
    if (!descendTo(tag, key, recno, path, leafOff))
        return false;
    if (int(path.size()) + 2 > kMaxDepth) {
        // Splits keep trees far lower than this; only changes that emptied pages here and
        // there could leave one so deep. It gets no deeper: the caller rebuilds it.
        m_tooDeep = true;
        m_error = QStringLiteral("index tree too deep: the tag is to be rebuilt");
        return false;
    }
    const CdxNode* ln = node(tag, leafOff);
    if (!ln)
        return false;
    // A copy: the cache pointer would not survive the writes and searches below.
    CdxNode leaf = *ln;
    int lo = 0, hi = leaf.count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compareEntry(leaf.key(mid), leaf.recnos[std::size_t(mid)], key, recno, tag.keyLen) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // An identical (key, recno) is not added twice; only the counter moves.
    if (lo < leaf.count() &&
        compareEntry(leaf.key(lo), leaf.recnos[std::size_t(lo)], key, recno, tag.keyLen) == 0)
        return bumpCounter(tag); // already there
    leaf.insert(lo, key, recno);
    // A new last entry raises the leaf's separator in every parent whose last entry it is.
    const bool newLast = lo == leaf.count() - 1;
    // Leaf room is tested by encoding the page, not by counting entries.
    if (fits(tag, leaf)) {
        if (!writeNode(tag, leaf))
            return false;
        if (newLast && !fixSeparators(tag, path, leaf))
            return false;
        return bumpCounter(tag);
    }
    // A full leaf first hands an entry to the leaf beside it when that one has room, which keeps
    // leaves fuller (fewer leaves, a lower tree) when keys arrive in no order.
    for (const int side : {-1, +1}) {
        const std::uint32_t neighbour = side < 0 ? leaf.left : leaf.right;
        if (neighbour == kNoPage || neighbour == 0)
            continue;
        const CdxNode* nn = node(tag, neighbour);
        if (!nn)
            return false;
        if (!nn->leaf())
            continue;
        CdxNode other = *nn;
        // Copies, so a side that does not work out leaves leaf as it was for the next try.
        CdxNode rest = leaf;
        if (side < 0) {
            other.insert(other.count(), rest.key(0), rest.recnos.front());
            rest.erase(0);
        } else {
            const int last = rest.count() - 1;
            other.insert(0, rest.key(last), rest.recnos.back());
            rest.erase(last);
        }
        // Both pages must encode after the move, or this side is skipped.
        if (!fits(tag, other) || !fits(tag, rest))
            continue;
        std::vector<std::pair<std::uint32_t, int>> npath;
        if (!neighbourPath(tag, path, side, neighbour, npath))
            continue;
        // The pages are written before the separators; a neighbour under another parent gets its
        // own path fixed.
        if (!writeNode(tag, other) || !writeNode(tag, rest))
            return false;
        if (!fixSeparators(tag, npath, other) || !fixSeparators(tag, path, rest))
            return false;
        return bumpCounter(tag);
    }
    // Split. A key added at the end of the page (keys arriving in ascending order, or equal
    // keys by record number) leaves the old entries full on the left; one added at the start
    // (descending order) leaves them full on the right. Any other lands near the middle, at a
    // point where both halves encode.
    const int n = leaf.count();
    int split = -1;
    // An entry at either end first tries the cut that keeps the old entries together: cand n - 1
    // puts a new last entry alone on the right, cand 1 a new first entry alone on the left.
    if (lo == n - 1 || lo == 0) {
        const int cand = lo == 0 ? 1 : n - 1;
        CdxNode a = leaf;
        CdxNode b = a.splitOff(cand);
        if (fits(tag, a) && fits(tag, b))
            split = cand;
    }
    for (int d = 0; d < n && split < 0; ++d) {
        // Then outward from the middle: with n 8 the candidates run 4 (twice), 3, 5, 2, 6, 1, 7.
        for (int cand : {n / 2 - d, n / 2 + d}) {
            if (cand <= 0 || cand >= n)
                continue;
            CdxNode a = leaf;
            CdxNode b = a.splitOff(cand);
                if (fits(tag, a) && fits(tag, b)) {
                split = cand;
                break;
            }
        }
    }
    if (split < 0) {
        m_error = QStringLiteral("index page cannot be split");
        return false;
    }
    CdxNode right;
    // leaf keeps its page with the entries before split; the right half goes to a new page.
    if (!splitToRight(tag, leaf, split, right))
        return false;
    if (!insertIntoParent(tag, path, leaf, right))
        return false;
    return bumpCounter(tag);
}

bool CdxIndex::removeFromParent(CdxTagHeader& tag, std::vector<std::pair<std::uint32_t, int>> path,
                                const CdxNode& gone)
{
    // Unlink the emptied page from its level and release it.
    if (gone.left != kNoPage && gone.left != 0) {
        const CdxNode* ln = node(tag, gone.left);
        if (!ln)
            return false;
        CdxNode l = *ln;
        l.right = gone.right;
        if (!writeNode(tag, l))
            return false;
    }
    if (gone.right != kNoPage && gone.right != 0) {
        const CdxNode* rn = node(tag, gone.right);
        if (!rn)
            return false;
        CdxNode r = *rn;
        r.left = gone.left;
        if (!writeNode(tag, r))
            return false;
    }
    // path ends with the parent of the emptied page and its index there.
    auto [off, idx] = path.back();
    path.pop_back();
    const CdxNode* pn = node(tag, off);
    if (!pn)
        return false;
    CdxNode parent = *pn;
    // An index past the parent's count removes nothing from the parent.
    if (idx < parent.count())
        parent.erase(idx);
    // The page is zeroed and listed for reuse by allocPage.
    if (!freePage(gone.offset))
        return false;
    // A parent left empty is removed from its own parent in turn, up to the root.
    if (parent.count() == 0) {
        if (parent.root()) {
            // The whole tree is empty: the root becomes an empty leaf.
            const std::uint32_t at = parent.offset;
            // An emptied root becomes an empty leaf: the tree shrinks to one level, which first
            // and verify accept.
            parent = CdxNode::page(/*leaf=*/true, /*root=*/true, parent.keyLen);
            parent.offset = at;
            parent.left = parent.right = kNoPage;
            return writeNode(tag, parent);
        }
        // The recursion works on the path above, already shortened by one.
        return removeFromParent(tag, path, parent);
    }
    if (!writeNode(tag, parent))
        return false;
    // The removed child was the last, so the parent's last entry is now the one before it and
    // ancestors follow.
    if (idx == parent.count()) // the last child went: the parent's last key changed
        return fixSeparators(tag, path, parent);
    return true;
}

bool CdxIndex::remove(CdxTagHeader& tag, const std::uint8_t* key, std::uint32_t recno, bool* removed)
{
    m_error.clear();
    if (removed)
        *removed = false;
    std::vector<std::pair<std::uint32_t, int>> path;
    CdxPosition pos;
    m_budget = kLocateBudget;
    // locate also yields the path needed to fix separators and unlink pages.
    if (!locate(tag, tag.root, key, recno, path, pos, 0))
        return m_error.isEmpty() ? bumpCounter(tag) : false; // not there: nothing to do
    const CdxNode* ln = node(tag, pos.leaf);
    if (!ln)
        return false;
    CdxNode leaf = *ln;
    leaf.erase(pos.index);
    if (removed)
        *removed = true;
    // A non-root leaf left empty leaves the tree; a root leaf may stay empty.
    if (leaf.count() == 0 && !leaf.root()) {
        if (!removeFromParent(tag, path, leaf))
            return false;
        return bumpCounter(tag);
    }
    if (!writeNode(tag, leaf))
        return false;
    // Removing the last entry makes the one before it the new last, which the parents take over.
    if (pos.index == leaf.count() && leaf.count() > 0 && !fixSeparators(tag, path, leaf))
        return false;
    return bumpCounter(tag);
}

bool CdxIndex::buildTree(CdxTagHeader& tag, const std::vector<CdxEntry>& sorted)
{
    // Leaves filled greedily in key order, then interior levels above them.
    std::vector<CdxNode> level;
    CdxNode cur = CdxNode::page(/*leaf=*/true, /*root=*/false, tag.keyLen);
    // Each entry is added and taken back out when the page no longer encodes; it then starts the
    // next leaf.
    for (const CdxEntry& e : sorted) {
        cur.insert(cur.count(), reinterpret_cast<const std::uint8_t*>(e.key.constData()), e.recno);
        if (!fits(tag, cur)) {
            cur.erase(cur.count() - 1);
            level.push_back(std::move(cur));
            cur = CdxNode::page(/*leaf=*/true, /*root=*/false, tag.keyLen);
            cur.insert(0, reinterpret_cast<const std::uint8_t*>(e.key.constData()), e.recno);
        }
    }
    // The last leaf is kept even when empty, so no entries give one empty leaf as the root.
    level.push_back(std::move(cur));
    for (;;) {
        // A whole level gets its pages before any is written, so every page can be written with
        // both sibling links in place.
        for (CdxNode& n : level) {
            n.offset = allocPage();
            if (n.offset == kNoPage)
                return false;
        }
        for (std::size_t i = 0; i < level.size(); ++i) {
            // The first and last page of a level get kNoPage as their outward links.
            level[i].left = i > 0 ? level[i - 1].offset : kNoPage;
            level[i].right = i + 1 < level.size() ? level[i + 1].offset : kNoPage;
        }
        // A level of one page is the root, and the loop ends there.
        if (level.size() == 1) {
            level[0].setRoot(true);
            if (!writeNode(tag, level[0]))
                return false;
            // The caller's tag gets the new root offset; this method does not write the header.
            tag.root = level[0].offset;
            return true;
        }
        // Lower levels are written as soon as their links are known; their parents get theirs on
        // the next round.
        for (const CdxNode& n : level)
            if (!writeNode(tag, n))
                return false;
        std::vector<CdxNode> up;
        // Parents take children in runs of interiorCapacity: with capacity 2, five leaves give
        // parents of 2, 2 and 1 child, then 2 and 1, then the root.
        const int cap = interiorCapacity(tag.keyLen);
        CdxNode parent = CdxNode::page(/*leaf=*/false, /*root=*/false, tag.keyLen);
        for (const CdxNode& n : level) {
            if (parent.count() == cap) {
                up.push_back(std::move(parent));
                parent = CdxNode::page(/*leaf=*/false, /*root=*/false, tag.keyLen);
            }
            // Each parent entry is the child's last (key, recno) with its page offset.
            parent.insert(parent.count(), n.key(n.count() - 1), n.recnos.back(), n.offset);
        }
        up.push_back(std::move(parent));
        level = std::move(up);
    }
}

bool CdxIndex::addTag(CdxTagHeader tag, const std::vector<CdxEntry>& sorted)
{
    m_error.clear();
    // The header needs two adjacent pages: take them at the end of the file.
    std::int64_t end = (m_store->size() + kPageSize - 1) / kPageSize * kPageSize;
    // 1024 zero bytes at the page-rounded end reserve the header, so the tree's pages come after
    // it.
    std::uint8_t zero[1024] = {};
    if (!m_store->write(end, zero, 1024)) {
        m_error = m_store->lastError();
        return false;
    }
    // The first of the two header pages is the tag's offset in the directory.
    tag.headerOffset = std::uint32_t(end);
    // The header is written after the tree, as it holds the root offset buildTree sets.
    if (!buildTree(tag, sorted) || !writeTagHeader(tag))
        return false;
    const QByteArray nameKey = tagNameKey(tag.name);
    // The directory entry is the blank-padded name with the header offset as record number.
    if (!insert(m_directory, reinterpret_cast<const std::uint8_t*>(nameKey.constData()), tag.headerOffset))
        return false;
    m_tags.push_back(tag);
    // The tag joins m_tags only after the directory holds it.
    ++m_generation;
    return true;
}

std::unique_ptr<CdxIndex> CdxIndex::create(std::unique_ptr<FileStore> store, QString* error)
{
    std::unique_ptr<CdxIndex> index(new CdxIndex);
    index->m_store = std::move(store);
    index->m_store->setWindowSize(16 * 1024);
    std::vector<CdxTagHeader> none;
    // An empty tag list gives a file with just the directory header and its empty root leaf.
    if (!writeFresh(*index->m_store, none, {}, error))
        return nullptr;
    // The fresh file is read back through the normal load path.
    if (!index->load(error))
        return nullptr;
    return index;
}

bool CdxIndex::writeFresh(FileStore& store, std::vector<CdxTagHeader>& tags,
                          const std::vector<std::vector<CdxEntry>>& sortedEntries, QString* error)
{
    // Layout: directory header at 0, its root leaf at 0x400, then each tag's header and tree.
    CdxIndex tmp;
    // tmp borrows the caller's store; Release takes the pointer back out on every return, so the
    // store is not deleted.
    tmp.m_store.reset(&store);
    struct Release
    {
        CdxIndex& idx;
        ~Release() { (void)idx.m_store.release(); }
    } release{tmp};
    // Anything in the store is dropped first.
    if (store.size() != 0 && !store.resize(0)) {
        if (error)
            *error = store.lastError();
        return false;
    }
    CdxTagHeader dir;
    dir.headerOffset = 0;
    dir.keyLen = 10;
    dir.options = CdxHeaderPage::kDirectoryOptions;
    dir.trail = 0x20;
    dir.root = 1024;
    std::uint8_t zero[1024] = {};
    if (!store.write(0, zero, 1024)) {
        if (error)
            *error = store.lastError();
        return false;
    }
    std::vector<CdxEntry> dirEntries;
    // Tag headers and trees first, so the directory can point at them.
    if (!store.write(1024, zero, kPageSize)) {
        if (error)
            *error = store.lastError();
        return false;
    }
    for (std::size_t i = 0; i < tags.size(); ++i) {
        CdxTagHeader& tag = tags[i];
        // Each tag's header starts at the page-rounded end of what is written so far.
        const std::int64_t end = (store.size() + kPageSize - 1) / kPageSize * kPageSize;
        if (!store.write(end, zero, 1024)) {
            if (error)
                *error = store.lastError();
            return false;
        }
        tag.headerOffset = std::uint32_t(end);
        const std::vector<CdxEntry> empty;
        // Tags beyond the entry lists given get an empty tree.
        if (!tmp.buildTree(tag, i < sortedEntries.size() ? sortedEntries[i] : empty) ||
            !tmp.writeTagHeader(tag)) {
            if (error)
                *error = tmp.m_error;
            return false;
        }
        dirEntries.push_back({tagNameKey(tag.name), tag.headerOffset});
    }
    // Sorted by name, then by header offset, the order the directory leaf must hold.
    std::sort(dirEntries.begin(), dirEntries.end(), [](const CdxEntry& a, const CdxEntry& b) {
        return a.key == b.key ? a.recno < b.recno : a.key < b.key;
    });
    // The directory tree: one root leaf at 0x400 when it fits (it does for up to ~40 tags).
    CdxNode root = CdxNode::page(/*leaf=*/true, /*root=*/true, 10);
    // The single-leaf directory uses the page already written at 1024.
    root.offset = 1024;
    for (const CdxEntry& e : dirEntries)
        root.insert(root.count(), reinterpret_cast<const std::uint8_t*>(e.key.constData()), e.recno);
    // Too many names for one page build a multi-level tree instead; the page at 1024 then stays
    // blank and dir.root moves.
    if (tmp.fits(dir, root)) {
        if (!tmp.writeNode(dir, root)) {
            if (error)
                *error = tmp.m_error;
            return false;
        }
    } else {
        if (!tmp.buildTree(dir, dirEntries)) {
            if (error)
                *error = tmp.m_error;
            return false;
        }
    }
    // Written last, as its root is known only now.
    if (!tmp.writeTagHeader(dir)) {
        if (error)
            *error = tmp.m_error;
        return false;
    }
    return true;
}

QString CdxIndex::verify(const CdxTagHeader& tag, bool strict)
{
    // Walk the tree recursively: keys ordered, interior entry == last entry of child (or, not
    // strict, at least as great: searches still find every key), leaves at one depth, and the
    // leaf chain equal to the tree order.
    std::vector<std::uint32_t> leavesByTree;
    // visited catches a page reached twice, which also ends cycles.
    std::set<std::uint32_t> visited;
    QString problem;
    int leafDepth = -1;
    std::function<bool(std::uint32_t, int, QByteArray*, std::uint32_t*)> walk =
        [&](std::uint32_t off, int depth, QByteArray* lastKey, std::uint32_t* lastRec) -> bool {
        if (depth > kMaxDepth) {
            problem = QStringLiteral("tree too deep");
            return false;
        }
        if (!visited.insert(off).second) {
            problem = QStringLiteral("page 0x%1 is reached twice").arg(off, 0, 16);
            return false;
        }
        const CdxNode* p = node(tag, off);
        if (!p) {
            problem = m_error;
            return false;
        }
        // Copied because the recursive walk calls node(), which may empty the cache.
        const CdxNode n = *p;
        if (n.leaf()) {
            // The first leaf found sets the depth every other leaf must have.
            if (leafDepth < 0)
                leafDepth = depth;
            else if (leafDepth != depth) {
                problem = QStringLiteral("leaves at different depths");
                return false;
            }
            leavesByTree.push_back(off);
            // Within a leaf only the keys are checked for order; equal keys may hold record
            // numbers in any order.
            for (int i = 1; i < n.count(); ++i) {
                if (std::memcmp(n.key(i - 1), n.key(i), std::size_t(tag.keyLen)) > 0) {
                    problem = QStringLiteral("keys out of order in page 0x%1").arg(off, 0, 16);
                    return false;
                }
            }
            // lastKey and lastRec hand the child's last entry up; an empty leaf is allowed only as
            // the root.
            if (n.count() > 0) {
                *lastKey = QByteArray(reinterpret_cast<const char*>(n.key(n.count() - 1)), tag.keyLen);
                *lastRec = n.recnos.back();
            } else if (!n.root()) {
                problem = QStringLiteral("empty leaf page 0x%1").arg(off, 0, 16);
                return false;
            }
            return true;
        }
        if (n.count() == 0) {
            problem = QStringLiteral("empty interior page 0x%1").arg(off, 0, 16);
            return false;
        }
        // Children are walked first, so each entry is compared with its child's real last entry.
        for (int i = 0; i < n.count(); ++i) {
            QByteArray childLast;
            std::uint32_t childRec = 0;
            if (!walk(n.children[std::size_t(i)], depth + 1, &childLast, &childRec))
                return false;
            const int order = compareEntry(n.key(i), n.recnos[std::size_t(i)],
                                           reinterpret_cast<const std::uint8_t*>(childLast.constData()),
                                           childRec, tag.keyLen);
            // Strict wants the entry equal to the child's last; otherwise one at least as great
            // passes, e.g. ("M",0) over a child ending ("K",5).
            if (strict ? order != 0 : order < 0) {
                problem = QStringLiteral("interior entry %1 of page 0x%2 differs from its child's last entry")
                              .arg(i)
                              .arg(off, 0, 16);
                return false;
            }
            // Separators must not decrease from one entry to the next.
            if (i > 0 && std::memcmp(n.key(i - 1), n.key(i), std::size_t(tag.keyLen)) > 0) {
                problem = QStringLiteral("interior keys out of order in page 0x%1").arg(off, 0, 16);
                return false;
            }
        }
        *lastKey = QByteArray(reinterpret_cast<const char*>(n.key(n.count() - 1)), tag.keyLen);
        *lastRec = n.recnos.back();
        return true;
    };
    QByteArray k;
    std::uint32_t r = 0;
    if (!walk(tag.root, 0, &k, &r))
        return problem;
    // The leaves met in tree order must be chained to each other in that order, with no links past
    // the first and last.
    for (std::size_t i = 0; i < leavesByTree.size(); ++i) {
        const CdxNode* p = node(tag, leavesByTree[i]);
        if (!p)
            return m_error;
        const std::uint32_t expectLeft = i > 0 ? leavesByTree[i - 1] : kNoPage;
        const std::uint32_t expectRight = i + 1 < leavesByTree.size() ? leavesByTree[i + 1] : kNoPage;
        // A link of 0 counts as kNoPage, as in chain.
        auto norm = [](std::uint32_t v) { return v == 0 ? kNoPage : v; };
        if (norm(p->left) != expectLeft || norm(p->right) != expectRight)
            return QStringLiteral("leaf chain differs from the tree at page 0x%1")
                .arg(leavesByTree[i], 0, 16);
    }
    // An empty string means the tag passed every check.
    return {};
}

} // namespace xbase
