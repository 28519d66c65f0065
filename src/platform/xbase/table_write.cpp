// Writing records and keeping every tag current; pack, memo compression, reindex and new
// tags, which rewrite whole files and replace the old ones only when complete.
#include "xbase/cdx_p.h"
#include "xbase/expression.h"
#include "xbase/filestore.h"
#include "xbase/journal.h"
#include "xbase/memo_p.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace xbase {

namespace {

// Stores a memo block number in a record image in the field's own format. A 4-byte field gets the
// number in binary, lowest byte first. Any other width gets it as decimal text aligned right and
// padded with spaces, so block 42 in a 10-wide field becomes eight spaces then "42". Block 0
// leaves a text field all blanks, which reads as no memo.
void setMemoPointer(std::uint8_t* rec, const FieldDesc& f, std::uint32_t block)
{
    std::uint8_t* p = rec + f.offset;
    // Byte i holds bits 8i to 8i+7, so block 261 is stored as 05 01 00 00.
    if (f.width == 4) {
        for (int i = 0; i < 4; ++i)
            p[i] = std::uint8_t(block >> (8 * i));
        return;
    }
    // Blanking first gives a shorter number its leading spaces and leaves the whole field blank
    // for block 0.
    std::memset(p, ' ', std::size_t(f.width));
    if (block == 0)
        return;
    const QByteArray digits = QByteArray::number(block);
    if (digits.size() <= f.width)
        std::memcpy(p + f.width - digits.size(), digits.constData(), std::size_t(digits.size()));
}

// Orders index entries by key bytes compared unsigned. When one key is a prefix of the other, the
// shorter key sorts first; equal keys sort by record number. For example "AB"/5 < "AB"/9 <
// "ABC"/1. Because equal keys come out in ascending record order, the de-duplication after sorting
// keeps the lowest record number for each key.
bool entryLess(const CdxEntry& a, const CdxEntry& b)
{
    const int c =
        std::memcmp(a.key.constData(), b.key.constData(), std::size_t(std::min(a.key.size(), b.key.size())));
    if (c != 0)
        return c < 0;
    if (a.key.size() != b.key.size())
        return a.key.size() < b.key.size();
    return a.recno < b.recno;
}

// Builds a companion path with the table's base name and an extension in the same case style as
// the table's. "CUST.DBF" with "cdx" gives "CUST.CDX", "cust.dbf" gives "cust.cdx", and "cust"
// with no suffix gives "cust.cdx".
QString withSuffixLike(const QString& dbfPath, const QString& ext)
{
    const QFileInfo info(dbfPath);
    const QString suffix = info.suffix();
    // Upper case is used only for a non-empty suffix that is entirely upper-case, so "Dbf" yields
    // a lower-case extension.
    const bool upper = !suffix.isEmpty() && suffix == suffix.toUpper();
    const QString base = suffix.isEmpty() ? dbfPath : dbfPath.left(dbfPath.size() - suffix.size() - 1);
    return base + QLatin1Char('.') + (upper ? ext.toUpper() : ext.toLower());
}

} // namespace

// Decides whether a change may start. The checks run in a fixed order, and the first one that
// fails fills `why` and returns its code: the table read-only, the memo file missing, the memo
// file read-only, the index read-only, then any tag that cannot be kept current. Only callers that
// will insert into or remove from existing trees pass `updatesTrees`, which adds a one-time
// soundness check of every tag tree.
int Table::writable(QString* why, bool updatesTrees) const
{
    if (!m_dbf || !m_dbf->writable()) {
        *why = QStringLiteral("the table is read-only");
        return rc::ErrorWrite;
    }
    if (!m_missingMemo.isEmpty()) {
        *why = QStringLiteral("its memo file %1 is missing").arg(m_missingMemo);
        return rc::ErrorMemo;
    }
    if (m_memo && !m_memo->store().writable()) {
        *why = QStringLiteral("the memo file is read-only");
        return rc::ErrorWrite;
    }
    if (m_index && !m_index->store().writable()) {
        *why = QStringLiteral("the index file is read-only");
        return rc::ErrorWrite;
    }
    // A tag whose expression cannot be evaluated would keep stale keys after any change, so this
    // refuses every write, not only writes to the fields that tag reads.
    for (const auto& t : m_tags) {
        if (!t->writable()) {
            *why = QStringLiteral("tag %1 cannot be kept current: %2").arg(t->name(), t->problem());
            return rc::ErrorTagExpression;
        }
    }
    if (!updatesTrees)
        return 0;
    // Before the first change, the trees must be sound: an update of a garbled tree would
    // make it worse. Reindexing rebuilds them.
    if (m_index && !m_indexChecked) {
        // The verification runs once. Later calls answer from m_indexProblem, whether it holds a
        // problem or is empty, without walking the trees again.
        m_indexChecked = true;
        m_indexProblem.clear();
        // The loop stops at the first tag with a problem, so the message names only that tag.
        for (const auto& t : m_tags) {
            const QString problem = m_index->verify(t->header(), false);
            if (!problem.isEmpty()) {
                m_indexProblem = QStringLiteral("tag %1: %2 (reindex the table)").arg(t->name(), problem);
                break;
            }
        }
    }
    // This test sits outside the one-time block so a problem found earlier keeps refusing every
    // later call.
    if (!m_indexProblem.isEmpty()) {
        *why = m_indexProblem;
        return rc::ErrorIndex;
    }
    return 0;
}

// Evaluates every tag's key on a given record image by pointing m_evalRecord/m_evalRecno at it.
// keys[i] stays empty when buildKey reports no key for that record. Afterwards the expressions
// point back at the buffer and the current record number, not at `recno`. It always returns 0.
int Table::computeKeys(std::vector<std::optional<QByteArray>>& keys, const std::uint8_t* rec,
                       std::uint32_t recno)
{
    keys.assign(m_tags.size(), std::nullopt);
    m_evalRecord = rec;
    m_evalRecno = recno;
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        QByteArray key;
        if (m_tags[i]->buildKey(key))
            keys[i] = std::move(key);
    }
    m_evalRecord = m_record.data();
    m_evalRecno = m_recno;
    return 0;
}

// For candidate tags only, refuses a new key that another record already holds. The check is
// skipped when there is no new key or the key is unchanged, since the record then owns its entry
// already. It runs before anything is written, so a refusal leaves every file untouched.
int Table::checkCandidates(const std::vector<std::optional<QByteArray>>& oldKeys,
                           const std::vector<std::optional<QByteArray>>& newKeys, std::uint32_t recno)
{
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        Tag& tag = *m_tags[i];
        if (!tag.candidate() || !newKeys[i] || newKeys[i] == oldKeys[i])
            continue;
        CdxPosition pos;
        const QByteArray& key = *newKeys[i];
        if (!m_index->lowerBound(tag.header(), reinterpret_cast<const std::uint8_t*>(key.constData()),
                                 int(key.size()), pos))
            return fail(rc::ErrorIndex, m_index->lastError());
        const std::uint8_t* k;
        std::uint32_t r;
        // lowerBound gives the first entry at or after the key. The key is taken only when that
        // entry's bytes equal it and the entry belongs to a different record; the error names that
        // record.
        if (pos.valid() && m_index->entry(tag.header(), pos, k, r) &&
            std::memcmp(k, key.constData(), std::size_t(key.size())) == 0 && r != recno)
            return fail(rc::ErrorUnique,
                        QStringLiteral("tag %1 already holds that key (record %2)").arg(tag.name()).arg(r));
    }
    return 0;
}

// A unique tag holds one entry per key. After the owning record's entry is removed, records
// 1..count are read from disk in order, skipping the one that left, and the first whose key
// matches is inserted. The lowest-numbered match wins, which is the same choice buildTagEntries
// makes. The cost is a scan of the whole table.
int Table::refreshUniqueOwner(Tag& tag, const QByteArray& key, std::uint32_t excludedRecno)
{
    // The entry of a unique tag belonged to a record that left it: the first other record
    // with the same key takes its place.
    std::vector<std::uint8_t> rec;
    int result = 0;
    for (std::uint32_t r = 1; r <= m_recordCount && result == 0; ++r) {
        if (r == excludedRecno)
            continue;
        if (readRecord(r, rec) < 0)
            return rc::ErrorRead;
        m_evalRecord = rec.data();
        m_evalRecno = r;
        QByteArray k;
        if (tag.buildKey(k) && k == key) {
            if (!m_index->insert(tag.header(), reinterpret_cast<const std::uint8_t*>(k.constData()), r))
                result = fail(rc::ErrorIndex, m_index->lastError());
            break;
        }
    }
    m_evalRecord = m_record.data();
    m_evalRecno = m_recno;
    return result;
}

// Brings every tag in line with one record's key change. It removes the entry under the old key
// and inserts one under the new key. For unique tags it also hands the old key on to another
// record and leaves the new key alone when someone already stands for it. It runs after the record
// is on disk, so the per-record scans it may start read the new values.
int Table::updateTags(const std::vector<std::optional<QByteArray>>& oldKeys,
                      const std::vector<std::optional<QByteArray>>& newKeys, std::uint32_t recno)
{
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        // Two empty optionals, or equal bytes, leave the tag untouched, so editing a field that no
        // key reads costs no index work.
        if (oldKeys[i] == newKeys[i])
            continue;
        Tag& tag = *m_tags[i];
        CdxTagHeader& h = tag.header();
        if (oldKeys[i]) {
            const QByteArray& k = *oldKeys[i];
            bool removed = false;
            if (!m_index->remove(h, reinterpret_cast<const std::uint8_t*>(k.constData()), recno, &removed))
                return fail(rc::ErrorIndex, m_index->lastError());
            // `removed` says whether this record actually held the entry. In a unique tag, a
            // record whose key was represented by another record has no entry, so there is nothing
            // to hand on.
            if (removed && tag.unique())
                if (int c = refreshUniqueOwner(tag, k, recno); c < 0)
                    return c;
        }
        if (newKeys[i]) {
            const QByteArray& k = *newKeys[i];
            // In a unique tag the entry of the lowest matching record stays. A record that joins
            // an existing key gets no entry of its own.
            if (tag.unique()) {
                CdxPosition pos;
                const std::uint8_t* ek;
                std::uint32_t er;
                if (m_index->lowerBound(h, reinterpret_cast<const std::uint8_t*>(k.constData()),
                                        int(k.size()), pos) &&
                    pos.valid() && m_index->entry(h, pos, ek, er) &&
                    std::memcmp(ek, k.constData(), std::size_t(k.size())) == 0)
                    continue; // another record already stands for this key
            }
            if (!m_index->insert(h, reinterpret_cast<const std::uint8_t*>(k.constData()), recno)) {
                // The record is written; a tree at the engine's depth limit is rebuilt from the
                // records instead of refusing every further key.
                if (m_index->tooDeep())
                    return reindex();
                return fail(rc::ErrorIndex, m_index->lastError());
            }
        }
    }
    return 0;
}

// Puts the record count and today's stamp into m_header and writes only the header's first 8
// bytes; the field descriptors behind them are never rewritten here.
int Table::writeHeaderCount()
{
    m_header.headerRecordCount = m_recordCount;
    stampToday(m_header);
    std::uint8_t prefix[8];
    writeHeaderPrefix(m_header, prefix);
    if (!m_dbf->write(0, prefix, 8))
        return fail(rc::ErrorWrite, m_dbf->lastError());
    return 0;
}

// The single path by which the buffer reaches disk. The steps run in this order: the refusal
// check, old and new keys, candidate clashes, index page reservation, the memo space pass, the
// memos, the record (plus an end marker on append), the header count, and last the tags. An append
// gets number count+1; an edit keeps the current number.
int Table::writeCurrent(bool appendNew)
{
    QString why;
    // On refusal the buffer returns to the on-disk image and the change is dropped, so the table
    // can still move.
    if (const int refused = writable(&why, true); refused < 0) {
        m_record = m_original;
        m_changed = false;
        return fail(refused, why);
    }
    const std::uint32_t recno = appendNew ? m_recordCount + 1 : m_recno;
    // The old keys start out all empty, so a new record has nothing to remove and updateTags only
    // inserts.
    std::vector<std::optional<QByteArray>> oldKeys(m_tags.size());
    std::vector<std::optional<QByteArray>> newKeys;
    if (!m_tags.empty()) {
        // Old keys come from m_original, the on-disk image kept by prepareChange, because the
        // buffer already holds the new values.
        if (!appendNew)
            computeKeys(oldKeys, m_original.data(), recno);
        computeKeys(newKeys, m_record.data(), recno);
        if (int c = checkCandidates(oldKeys, newKeys, recno); c < 0) {
            // Nothing is written; the change is dropped so the table can move on.
            m_record = m_original;
            m_changed = false;
            for (auto& pm : m_pendingMemo)
                pm.reset();
            return c;
        }
    }
    // Room for the index pages the new keys may need, before anything is written.
    if (m_index && !m_tags.empty()) {
        int pages = 0;
        for (std::size_t i = 0; i < m_tags.size(); ++i)
            if (newKeys[i] && newKeys[i] != oldKeys[i])
                pages += std::max(1, m_index->depth(m_tags[i]->header())) + 1;
        if (pages > 0 && !m_index->reserve(pages))
            return fail(rc::ErrorWrite, QStringLiteral("cannot write %1: %2")
                                            .arg(QFileInfo(m_indexPath).fileName(), m_index->lastError()));
    }
    // The pass that finds the end of the memos already in use runs only when a memo is about to be
    // appended; passMemoValues itself does the scan once per open of the memo file.
    if (m_memo && std::any_of(m_pendingMemo.begin(), m_pendingMemo.end(), [](const auto& pm) { return bool(pm); }))
        if (const int c = passMemoValues(); c < 0)
            return c;
    // The mark is taken before the first append, so a failure rolls back every memo added for this
    // record, not only the one that failed.
    const MemoFile::Mark memoMark = m_memo ? m_memo->mark() : MemoFile::Mark{};
    // Memos first: the record must never point at a block that is not on disk.
    for (std::size_t i = 0; i < m_pendingMemo.size(); ++i) {
        if (!m_pendingMemo[i])
            continue;
        const FieldDesc& f = desc(int(i));
        if (!m_memo)
            return fail(rc::ErrorMemo, QStringLiteral("no memo file"));
        std::uint32_t block = 0;
        if (!m_memo->append(*m_pendingMemo[i], f.type == 'M' ? 1 : 0, block)) {
            const QString memoError = m_memo->lastError();
            m_memo->rollBack(memoMark);
            return fail(rc::ErrorWrite,
                        QStringLiteral("cannot write %1: %2")
                            .arg(m_memoPath.isEmpty() ? m_alias : QFileInfo(m_memoPath).fileName(), memoError));
        }
        // The new block number goes into the buffer only after its memo is appended; the record
        // carrying it is written below.
        setMemoPointer(m_record.data(), f, block);
    }
    // Record offset = headerLength + (recno-1) × recordLength; for example a 296-byte header,
    // 50-byte records and recno 3 give 396.
    const std::int64_t off =
        std::int64_t(m_header.headerLength) + std::int64_t(recno - 1) * m_header.recordLength;
    const std::uint8_t eofMark = 0x1A;
    if (!m_dbf->write(off, m_record.data(), m_header.recordLength) ||
        (appendNew && !m_dbf->write(off + m_header.recordLength, &eofMark, 1))) {
        const QString dbfError = m_dbf->lastError();
        if (appendNew) {
            // A short write (the disk is full) leaves no part of the new record: the file ends
            // after the last whole record again, and its memos go too.
            m_dbf->resize(off);
            m_dbf->write(off, &eofMark, 1);
            if (m_memo)
                m_memo->rollBack(memoMark);
        }
        return fail(rc::ErrorWrite, QStringLiteral("cannot write %1: %2")
                                        .arg(m_path.isEmpty() ? m_alias : QFileInfo(m_path).fileName(), dbfError));
    }
    // Only an append changes the count, and the in-memory count is raised before the header is
    // written.
    if (appendNew) {
        m_recordCount = recno;
        if (int c = writeHeaderCount(); c < 0)
            return c;
    } else if (!m_headerDirty) {
        m_headerDirty = true;
        writeHeaderCount();
    }
    for (auto& pm : m_pendingMemo)
        pm.reset();
    // Because the buffer now matches the file, prepareChange must take a fresh copy before the
    // next change.
    m_originalValid = false; // the buffer is what the file holds now
    m_changed = false;
    m_recno = recno;
    m_eof = m_bof = false;
    m_evalRecord = m_record.data();
    m_evalRecno = recno;
    // changeCounter() rises with every record written.
    ++m_changeCounter;
    // The tags are updated after the record is written. A failure here returns negative although
    // the record itself is already on disk.
    if (!m_tags.empty())
        if (int c = updateTags(oldKeys, newKeys, recno); c < 0)
            return c;
    return 0;
}

// Does nothing when the buffer is unchanged or an append is under way, since append() writes the
// new record. A change without a valid current record is dropped and reported.
int Table::flush()
{
    if (!m_changed || m_appending)
        return 0;
    if (m_recno < 1 || m_recno > m_recordCount) {
        m_changed = false;
        m_record = m_original;
        return fail(rc::ErrorNoRecord, QStringLiteral("changes without a current record"));
    }
    return writeCurrent(false);
}

// Marks the record by setting its first byte to '*' and writes it at once through flush(). Any
// other change pending in the buffer is written along with it, and every tag is updated.
int Table::deleteRecord()
{
    if (m_appending || m_recno < 1 || m_recno > m_recordCount)
        return fail(rc::ErrorNoRecord, QStringLiteral("delete without a current record"));
    // prepareChange must come before the buffer changes, so the old keys can still be taken from
    // the disk image.
    prepareChange();
    m_record[0] = '*';
    m_changed = true;
    return flush();
}

int Table::recall()
{
    if (m_appending || m_recno < 1 || m_recno > m_recordCount)
        return fail(rc::ErrorNoRecord, QStringLiteral("recall without a current record"));
    prepareChange();
    // Recall clears the mark by writing a space in the record's first byte, and it is also written
    // at once.
    m_record[0] = ' ';
    m_changed = true;
    return flush();
}

// Writes any pending change first, then checks writability before touching the buffer, so a
// refused append leaves the current record as it was. The field values stay, but the deletion flag
// is cleared, memo pointers are zeroed and pending memos are dropped. m_recno is left alone until
// append() writes the record.
int Table::appendStart()
{
    if (int c = flush(); c < 0)
        return c;
    QString why;
    if (const int refused = writable(&why, true); refused < 0)
        return fail(refused, why);
    prepareChange();
    m_appending = true;
    m_record[0] = ' ';
    for (std::size_t i = 0; i < m_visible.size(); ++i) {
        const FieldDesc& f = desc(int(i));
        if (f.isMemo())
            setMemoPointer(m_record.data(), f, 0);
        m_pendingMemo[i].reset();
    }
    // Expressions read the buffer that is being built, not a stored record.
    m_evalRecord = m_record.data();
    return 0;
}

// goNowhere() blanks the buffer but also moves the position. The appending flag, record number,
// eof and the disk image are therefore saved around it and put back, so only the buffer changes.
// m_original is copied after prepareChange, so old keys still come from the stored record.
int Table::blank()
{
    prepareChange();
    const bool appending = m_appending;
    const auto recno = m_recno;
    const auto original = m_original;
    const bool eof = m_eof;
    goNowhere();
    m_appending = appending;
    m_recno = recno;
    m_eof = eof;
    m_original = original;
    m_evalRecno = recno;
    // Only an existing record gets its blanked values written later; during an append, append()
    // writes them, and at eof or on no record there is nothing to write.
    if (!appending && recno >= 1 && recno <= m_recordCount)
        m_changed = true;
    return 0;
}

// The appending flag is cleared whether the write succeeds or not. On success, writeCurrent has
// already made the new record current and cleared eof and bof.
int Table::append()
{
    if (!m_appending)
        return fail(rc::ErrorAppend, QStringLiteral("append without appendStart"));
    const int c = writeCurrent(true);
    m_appending = false;
    if (c < 0) {
        // The new record was not added; stand nowhere rather than on a half-made record.
        goNowhere();
        return c;
    }
    return 0;
}

// --- whole-file rewrites ---------------------------------------------------------------------

int Table::ensureIndex()
{
    // Creates the structural index when none is open. An in-memory table gets an in-memory store;
    // a file table gets a file beside it named by withSuffixLike. With the engine's safety setting
    // on, an existing file of that name is refused rather than overwritten. It then sets flag bit
    // 0x01 and writes that single header byte at offset 28, where tableFlags is stored.
    if (m_index)
        return 0;
    QString why;
    std::unique_ptr<FileStore> store;
    if (m_dbf->memoryOnly()) {
        store = FileStore::fromBytes({}, m_engine->statsBlock());
    } else {
        m_indexPath = withSuffixLike(m_path, QStringLiteral("cdx"));
        if (QFileInfo::exists(m_indexPath) && m_engine->safety())
            return fail(rc::ErrorCreate, QStringLiteral("%1 exists already").arg(m_indexPath));
        store = FileStore::createFile(m_indexPath, m_engine->statsBlock(), &why);
        if (!store)
            return fail(rc::ErrorCreate, why);
    }
    m_index = CdxIndex::create(std::move(store), &why);
    if (!m_index)
        return fail(rc::ErrorCreate, why);
    m_header.tableFlags |= 0x01;
    if (!m_dbf->write(28, &m_header.tableFlags, 1))
        return fail(rc::ErrorWrite, m_dbf->lastError());
    return 0;
}

// Does nothing when an index is open or the flag is already clear. No tree exists, so writability
// is checked without the tree verification. Clearing m_missingIndex makes missingIndex() report
// nothing.
int Table::dropIndexFlag()
{
    if (m_index || !(m_header.tableFlags & 0x01))
        return 0;
    QString why;
    if (const int refused = writable(&why, false); refused < 0)
        return fail(refused, why);
    m_header.tableFlags &= std::uint8_t(~0x01);
    if (!m_dbf->write(28, &m_header.tableFlags, 1))
        return fail(rc::ErrorWrite, m_dbf->lastError());
    m_missingIndex.clear();
    return 0;
}

// flush() comes first so a pending change is on disk before the tail is judged. The table is
// trimmed only when the header's count equals the loaded count and the file runs past end =
// headerLength + count × recordLength. With a 296-byte header and 10 records of 50 bytes, end is
// 796. A 797-byte file ending in the marker is left alone; a larger file, or one with another byte
// there, is cut to 796 and given a new marker.
int Table::dropUnreadTail()
{
    if (int c = flush(); c < 0)
        return c;
    QString why;
    if (const int refused = writable(&why, false); refused < 0)
        return fail(refused, why);
    const std::int64_t end =
        std::int64_t(m_header.headerLength) + std::int64_t(m_header.headerRecordCount) * m_header.recordLength;
    const std::int64_t size = m_dbf->size();
    if (m_header.recordLength > 0 && m_header.headerRecordCount == m_recordCount && size > end) {
        std::uint8_t last = 0;
        // A read failure counts as "not a marker", so the tail is rewritten.
        if (size > end + 1 || !m_dbf->read(end, &last, 1) || last != 0x1A) {
            const std::uint8_t eofMark = 0x1A;
            if (!m_dbf->resize(end) || !m_dbf->write(end, &eofMark, 1))
                return fail(rc::ErrorWrite, m_dbf->lastError());
        }
    }
    // A memo header that counts blocks past the file's end is first lowered to the file. The scan
    // below then finds where the memos that records point at end, and the header is raised past
    // them.
    if (m_memo && m_memo->cutShort() && !m_memo->fitHeaderToFile())
        return fail(rc::ErrorWrite, m_memo->lastError());
    if (m_memo) {
        if (const int c = passMemoValues(); c < 0)
            return c;
        if (!m_memo->fitHeaderToValues())
            return fail(rc::ErrorWrite, m_memo->lastError());
    }
    return 0;
}

// Scans every record, deleted ones included, and every memo field, taking the furthest end of any
// pointed-at memo that validates whole. Pointers into the memo header or to unreadable values are
// ignored. The memo file is told the result even when it is 0, and valuesPassed() makes later
// calls return at once.
int Table::passMemoValues()
{
    if (m_memo->valuesPassed())
        return 0;
    std::vector<int> memoFields;
    for (int i = 0; i < fieldCount(); ++i)
        if (desc(i).isMemo())
            memoFields.push_back(i);
    // Deleted records too: a recall brings their memos back.
    std::uint32_t end = 0;
    std::vector<std::uint8_t> rec;
    for (std::uint32_t r = 1; r <= m_recordCount && !memoFields.empty(); ++r) {
        if (const int c = readRecord(r, rec); c < 0)
            return c;
        for (int i : memoFields) {
            const std::uint32_t block = memoPointer(i, rec.data());
            std::uint32_t valueEnd = 0;
            // A value that does not read whole is no value to keep clear of.
            if (block != 0 && !m_memo->inHeader(block) && m_memo->validate(block, &valueEnd))
                end = std::max(end, valueEnd);
        }
    }
    m_memo->passValues(end);
    return 0;
}

// Builds a tag's entries from every stored record that yields a key, then sorts them with
// entryLess. A unique tag keeps the lowest record number for each key; a candidate tag fails at
// the first duplicate. For example, keys "A"/2 and "A"/7 leave 2 in a unique tag, but a candidate
// tag fails with "records 2 and 7".
int Table::buildTagEntries(Tag& tag, std::vector<CdxEntry>& out)
{
    out.clear();
    std::vector<std::uint8_t> rec;
    for (std::uint32_t r = 1; r <= m_recordCount; ++r) {
        if (readRecord(r, rec) < 0) {
            m_evalRecord = m_record.data();
            return rc::ErrorRead;
        }
        m_evalRecord = rec.data();
        m_evalRecno = r;
        QByteArray key;
        if (tag.buildKey(key))
            out.push_back({std::move(key), r});
    }
    m_evalRecord = m_record.data();
    m_evalRecno = m_recno;
    std::sort(out.begin(), out.end(), entryLess);
    if (tag.unique() || tag.candidate()) {
        std::vector<CdxEntry> kept;
        for (CdxEntry& e : out) {
            if (!kept.empty() && kept.back().key == e.key) {
                if (tag.candidate())
                    return fail(rc::ErrorUnique,
                                QStringLiteral("records %1 and %2 share a key of candidate tag %3")
                                    .arg(kept.back().recno)
                                    .arg(e.recno)
                                    .arg(tag.name()));
                continue;
            }
            kept.push_back(std::move(e));
        }
        out = std::move(kept);
    }
    return 0;
}

// Creates a tag in several steps: it validates the name, refuses a duplicate, writes pending
// changes, compiles the key and an optional logical FOR expression, derives the tag header, checks
// writability, makes sure an index exists, builds the entries and adds the tag. Every failure
// records its error through fail() and returns nullptr.
Tag* Table::createTag(const TagInfo& info)
{
    // The name is trimmed and upper-cased as Latin-1, so " cust_id " becomes "CUST_ID"; it must
    // then be 1 to 10 characters and pass fieldNameLiteral.
    const QByteArray name = info.name.toLatin1().trimmed().toUpper();
    if (name.isEmpty() || name.size() > 10 || !fieldNameLiteral(name)) {
        fail(rc::ErrorTagName, QStringLiteral("invalid tag name '%1'").arg(info.name));
        return nullptr;
    }
    if (tag(QString::fromLatin1(name))) {
        fail(rc::ErrorTagName, QStringLiteral("tag %1 exists already").arg(QString::fromLatin1(name)));
        return nullptr;
    }
    if (flush() < 0)
        return nullptr;
    int code = 0;
    QString message;
    auto key = Expression::compile(info.key, *this, {}, &code, &message);
    if (!key) {
        fail(code, message);
        return nullptr;
    }
    if (!info.filter.trimmed().isEmpty()) {
        auto filter = Expression::compile(info.filter, *this, {}, &code, &message);
        if (!filter) {
            fail(code, message);
            return nullptr;
        }
        if (filter->type() != ValueType::Logical) {
            fail(rc::ErrorExpressionType,
                 QStringLiteral("FOR expression of tag %1 is not logical").arg(info.name));
            return nullptr;
        }
    }
    CdxTagHeader h;
    h.name = name;
    h.keyExpression = info.key.trimmed();
    h.forExpression = info.filter.trimmed();
    h.descending = info.descending;
    // Bit 0x01 marks unique, 0x04 candidate and 0x08 a FOR expression; 0x60 is always set. A
    // unique tag with a filter gets 0x69.
    h.options = std::uint8_t(0x60 | (info.unique ? 0x01 : 0) | (info.candidate ? 0x04 : 0) |
                             (h.forExpression.isEmpty() ? 0 : 0x08));
    // The key width follows the key's type. Character keys use the expression's width, limited to
    // 1..240, and are padded with 0x20. Logical keys take 1 byte, numeric keys 8, and every other
    // type 8.
    switch (key->type()) {
    case ValueType::Character:
        h.keyLen = key->width();
        h.trail = 0x20;
        if (h.keyLen <= 0 || h.keyLen > 240) {
            fail(rc::ErrorTagExpression,
                 QStringLiteral("key of tag %1 is %2 characters wide (1 to 240 allowed)")
                     .arg(info.name)
                     .arg(h.keyLen));
            return nullptr;
        }
        break;
    case ValueType::Logical:
        h.keyLen = 1;
        h.trail = 0x00;
        break;
    case ValueType::Numeric: {
        // A bare integer field keeps FoxPro's 4-byte integer key.
        const int fi = fieldIndex(h.keyExpression);
        h.keyLen = fi >= 0 && desc(fi).type == 'I' ? 4 : 8;
        h.trail = 0x00;
        break;
    }
    default:
        h.keyLen = 8;
        h.trail = 0x00;
        break;
    }
    QString why;
    // No existing tree is changed by adding a tag, so the tree check is not needed. Checking
    // before ensureIndex keeps a refused table from getting a new index file.
    if (const int refused = writable(&why, false); refused < 0) {
        fail(refused, why);
        return nullptr;
    }
    if (ensureIndex() < 0)
        return nullptr;
    // Build the entries with a provisional tag bound to the new header.
    m_index->tags().push_back(h);
    const int idx = int(m_index->tags().size()) - 1;
    auto provisional = std::make_unique<Tag>(*this, idx);
    provisional->compile();
    std::vector<CdxEntry> entries;
    const int built =
        provisional->writable() ? buildTagEntries(*provisional, entries) : rc::ErrorTagExpression;
    m_index->tags().pop_back();
    if (built < 0) {
        // Only the writability failure is recorded here; buildTagEntries records its own candidate
        // clash.
        if (built == rc::ErrorTagExpression)
            fail(built, provisional->problem());
        return nullptr;
    }
    // When adding fails, the index is reloaded from its file and the tags bound again, so the
    // in-memory list matches what is on disk.
    if (!m_index->addTag(h, entries)) {
        fail(rc::ErrorWrite, m_index->lastError());
        m_index->reload();
        bindTags();
        return nullptr;
    }
    // The tags are bound again so the lookup by name below can find the new tag.
    bindTags();
    ++m_changeCounter;
    return tag(QString::fromLatin1(name));
}

// Shared by pack (drop deleted records) and compressMemo (copy memos into a new memo file). A new
// table is written with the same header bytes. When packing with an index, keys are built under
// the new record numbers and a fresh index is written. Every new file is synced before
// replaceFiles swaps it in, and a failure before the swap removes the temporary files and leaves
// the old ones as they were.
int Table::rebuildAll(bool dropDeleted, bool compactMemo)
{
    if (int c = flush(); c < 0)
        return c;
    // An append that was started is abandoned, because flush() skipped it.
    m_appending = false;
    QString why;
    if (const int refused = writable(&why, false); refused < 0)
        return fail(refused, why);
    const bool memoryOnly = m_dbf->memoryOnly();
    // The index is rebuilt only when records are dropped and the numbers shift. Compressing the
    // memo file keeps the numbers, so the old index still fits.
    const bool rebuildIndex = m_index && dropDeleted;
    const bool newMemo = compactMemo && m_memo;

    struct Temp
    {
        QString path; // "" for memory stores
        std::unique_ptr<FileStore> store;
    };
    std::vector<QString> tempPaths;
    // Only temporary files created so far are removed. tempPaths is cleared after replaceFiles, so
    // later failures do not delete files that are now in place.
    auto cleanup = [&]() {
        for (const QString& p : tempPaths)
            QFile::remove(p);
    };
    auto makeTemp = [&](const QString& target) -> Temp {
        Temp t;
        if (memoryOnly) {
            t.store = FileStore::fromBytes({}, m_engine->statsBlock());
            return t;
        }
        // Each temporary file is placed beside the file it will replace.
        t.path = temporarySibling(target);
        QString err;
        t.store = FileStore::createFile(t.path, m_engine->statsBlock(), &err);
        if (t.store)
            tempPaths.push_back(t.path);
        else
            why = err;
        return t;
    };

    Temp dbf = makeTemp(m_path);
    if (!dbf.store) {
        cleanup();
        return fail(rc::ErrorCreate, why);
    }
    dbf.store->setWindowSize(256 * 1024);
    Temp memo;
    std::unique_ptr<MemoFile> memoFile;
    if (newMemo) {
        memo = makeTemp(m_memoPath);
        if (!memo.store) {
            cleanup();
            return fail(rc::ErrorCreate, why);
        }
        // The new memo file gets the same kind and block size as the old one.
        memoFile = MemoFile::create(std::move(memo.store), m_memo->kind(), m_memo->blockSize(), &why);
        if (!memoFile) {
            cleanup();
            return fail(rc::ErrorWrite, why);
        }
    }

    // Header bytes as they are (backlink and all), with the new count.
    QByteArray header(m_header.headerLength, '\0');
    // The header is copied verbatim, field descriptors and any bytes after them included; only its
    // first 8 bytes are replaced at the end.
    if (!m_dbf->read(0, header.data(), header.size())) {
        cleanup();
        return fail(rc::ErrorRead, m_dbf->lastError());
    }
    if (!dbf.store->write(0, header.constData(), header.size())) {
        cleanup();
        return fail(rc::ErrorWrite, dbf.store->lastError());
    }
    std::vector<std::vector<CdxEntry>> entries(rebuildIndex ? m_tags.size() : 0);
    std::vector<std::uint8_t> rec;
    std::uint32_t kept = 0;
    for (std::uint32_t r = 1; r <= m_recordCount; ++r) {
        if (readRecord(r, rec) < 0) {
            cleanup();
            m_evalRecord = m_record.data();
            return rc::ErrorRead;
        }
        // When packing, records whose first byte is '*' are skipped, and `kept` counts the
        // survivors, which become their new numbers.
        if (dropDeleted && rec[0] == '*')
            continue;
        ++kept;
        if (rebuildIndex) {
            // Keys come from the old record (its memo pointers still mean something) under
            // the record's new number.
            m_evalRecord = rec.data();
            // Expressions see the record under its new number, so keys match the numbers the
            // packed table will use.
            m_evalRecno = kept;
            for (std::size_t i = 0; i < m_tags.size(); ++i) {
                QByteArray key;
                if (m_tags[i]->buildKey(key))
                    entries[i].push_back({std::move(key), kept});
            }
            m_evalRecord = m_record.data();
        }
        if (newMemo) {
            for (std::size_t i = 0; i < m_visible.size(); ++i) {
                const FieldDesc& f = desc(int(i));
                if (!f.isMemo())
                    continue;
                bool ok = true;
                // The value is read through the old pointer. The pointer in `rec` is then replaced
                // by the new block, so the copy written below points into the new memo file.
                const QByteArray value = memoFor(int(i), rec.data(), &ok);
                if (!ok) {
                    // A garbled memo cannot be carried over: stop rather than lose it silently.
                    cleanup();
                    return rc::ErrorMemo;
                }
                std::uint32_t block = 0;
                std::uint32_t type = f.type == 'M' ? 1 : 0;
                if (!memoFile->append(value, type, block)) {
                    cleanup();
                    return fail(rc::ErrorWrite, memoFile->lastError());
                }
                setMemoPointer(rec.data(), f, block);
            }
        }
        // The record offset uses the new number: headerLength + (kept-1) × recordLength.
        const std::int64_t off =
            std::int64_t(m_header.headerLength) + std::int64_t(kept - 1) * m_header.recordLength;
        if (!dbf.store->write(off, rec.data(), m_header.recordLength)) {
            cleanup();
            return fail(rc::ErrorWrite, dbf.store->lastError());
        }
    }
    // m_evalRecord was restored inside the loop; the record number is restored here.
    m_evalRecno = m_recno;
    const std::uint8_t eofMark = 0x1A;
    DbfHeader h = m_header;
    h.headerRecordCount = kept;
    stampToday(h);
    std::uint8_t prefix[8];
    writeHeaderPrefix(h, prefix);
    // The end marker goes after the kept records, then the 8-byte prefix with the new count and
    // date. For example, a 296-byte header with 7 kept records of 50 bytes puts the marker at 646.
    // The sync makes the new file complete on disk before any swap.
    if (!dbf.store->write(std::int64_t(m_header.headerLength) + std::int64_t(kept) * m_header.recordLength,
                          &eofMark, 1) ||
        !dbf.store->write(0, prefix, 8) || !dbf.store->sync()) {
        cleanup();
        return fail(rc::ErrorWrite, dbf.store->lastError());
    }

    Temp index;
    if (rebuildIndex) {
        index = makeTemp(m_indexPath);
        if (!index.store) {
            cleanup();
            return fail(rc::ErrorCreate, why);
        }
        std::vector<CdxTagHeader> headers;
        for (std::size_t i = 0; i < m_tags.size(); ++i) {
            headers.push_back(m_tags[i]->header());
            // Entries are sorted and de-duplicated as in buildTagEntries, except that std::unique
            // silently keeps the first, lowest-numbered, entry of each run even for candidate
            // tags.
            std::sort(entries[i].begin(), entries[i].end(), entryLess);
            if (m_tags[i]->unique() || m_tags[i]->candidate()) {
                auto& list = entries[i];
                list.erase(std::unique(list.begin(), list.end(),
                                       [](const CdxEntry& a, const CdxEntry& b) { return a.key == b.key; }),
                           list.end());
            }
        }
        if (!CdxIndex::writeFresh(*index.store, headers, entries, &why) || !index.store->sync()) {
            cleanup();
            return fail(rc::ErrorWrite, why);
        }
    }
    if (memoFile && !memoFile->store().sync()) {
        cleanup();
        return fail(rc::ErrorWrite, memoFile->store().lastError());
    }

    // Swap in the new files.
    if (memoryOnly) {
        m_dbf = std::move(dbf.store);
        if (memoFile)
            m_memo = std::move(memoFile);
        if (rebuildIndex) {
            m_index = CdxIndex::open(std::move(index.store), &why);
            if (!m_index)
                return fail(rc::ErrorIndex, why);
        }
    } else {
        // The temporary stores are closed, and each is listed with the path it replaces.
        std::vector<FileSwap> swaps;
        dbf.store->close();
        swaps.push_back({dbf.path, m_path});
        if (memoFile) {
            memoFile->store().close();
            swaps.push_back({memo.path, m_memoPath});
        }
        if (rebuildIndex) {
            index.store->close();
            swaps.push_back({index.path, m_indexPath});
        }
        // Our own handles go first: some systems refuse to rename files that are open.
        m_dbf->close();
        if (memoFile)
            m_memo->store().close();
        if (rebuildIndex)
            m_index->store().close();
        const bool replaced = replaceFiles(m_path, swaps, &why, dropDeleted ? "pack" : "compress");
        tempPaths.clear();
        // The table's own handles are reopened on its paths even when the replacement failed, so
        // it keeps working on whatever files those paths now hold. On failure the tags are bound
        // again and the position is cleared.
        if (!m_dbf->reopen())
            return fail(rc::ErrorOpen, m_dbf->lastError());
        // The memo store is reopened and reloaded only when a new memo file was swapped in.
        if (memoFile && (!m_memo->store().reopen() || !m_memo->reload()))
            return fail(rc::ErrorOpen, m_memo->lastError());
        if (rebuildIndex && (!m_index->store().reopen() || !m_index->reload()))
            return fail(rc::ErrorOpen, m_index->lastError());
        if (!replaced) {
            bindTags();
            goNowhere();
            return fail(rc::ErrorRename, why);
        }
    }
    // The in-memory header takes the new count and date from the copied header. Positioning
    // nowhere afterwards is needed because record numbers may have changed.
    m_header.headerRecordCount = kept;
    m_header.year = h.year;
    m_header.month = h.month;
    m_header.day = h.day;
    m_recordCount = kept;
    bindTags();
    ++m_changeCounter;
    goNowhere();
    m_engine->updateOptimization();
    return 0;
}

// Writes pending changes, then reads records until the first deleted one. When none is deleted, no
// file is rewritten and only the position is cleared.
int Table::pack()
{
    if (int c = flush(); c < 0)
        return c;
    std::vector<std::uint8_t> rec;
    bool any = false;
    for (std::uint32_t r = 1; r <= m_recordCount && !any; ++r) {
        if (readRecord(r, rec) < 0)
            return rc::ErrorRead;
        any = rec[0] == '*';
    }
    if (!any) {
        goNowhere();
        return 0;
    }
    return rebuildAll(true, false);
}

int Table::compressMemo()
{
    // A table without a memo file has nothing to compress and returns 0.
    if (!m_memo)
        return 0;
    return rebuildAll(false, true);
}

// Rebuilds every tag from the stored records into a fresh index that replaces the old one. A table
// without an index returns 0. It runs its own writability checks instead of writable(), since the
// tree verification there would refuse the very trees being rebuilt.
int Table::reindex()
{
    if (int c = flush(); c < 0)
        return c;
    if (!m_index)
        return 0;
    if (!m_dbf->writable() || !m_index->store().writable())
        return fail(rc::ErrorWrite, QStringLiteral("the table or its index is read-only"));
    // A key that reads a memo would be built from an empty one.
    if (!m_missingMemo.isEmpty())
        return fail(rc::ErrorMemo, QStringLiteral("the tags cannot be rebuilt: the memo file %1 is missing")
                                       .arg(QFileInfo(m_missingMemo).fileName()));
    // Tags under a national collation are rebuilt in machine order, which this engine keeps.
    for (auto& t : m_tags) {
        // The collation is cleared and the tag recompiled before entries are built, so keys come
        // out in machine order and the written header records no collation.
        if (!t->header().collation.isEmpty()) {
            t->header().collation.clear();
            t->compile();
        }
        if (!t->writable())
            return fail(rc::ErrorTagExpression, QStringLiteral("tag %1: %2").arg(t->name(), t->problem()));
    }
    std::vector<CdxTagHeader> headers;
    std::vector<std::vector<CdxEntry>> entries;
    for (auto& t : m_tags) {
        std::vector<CdxEntry> list;
        // On a candidate clash the engine's error code is reset and the tag is built again as
        // unique, keeping the lowest record per key. The candidate bit is put back before the
        // header is copied, so an options byte of 0x64 becomes 0x61 for the build and 0x64 again
        // afterwards.
        if (int c = buildTagEntries(*t, list); c < 0) {
            // A candidate tag with duplicates still gets rebuilt, one entry per key.
            if (c != rc::ErrorUnique)
                return c;
            m_engine->resetErrorCode(0);
            const bool wasCandidate = t->candidate();
            t->header().options = std::uint8_t((t->header().options & ~0x04) | 0x01);
            c = buildTagEntries(*t, list);
            if (wasCandidate)
                t->header().options = std::uint8_t((t->header().options & ~0x01) | 0x04);
            if (c < 0)
                return c;
        }
        // The headers are copied after the collation and option changes, so the new index stores
        // them.
        headers.push_back(t->header());
        entries.push_back(std::move(list));
    }
    QString why;
    // An in-memory index is written to a new memory store and opened in place. A file index is
    // written to a temporary sibling, swapped in, and the table's own store is then reopened and
    // reloaded either way.
    const bool memoryOnly = m_index->store().memoryOnly();
    std::unique_ptr<FileStore> store;
    QString tmp;
    if (memoryOnly) {
        store = FileStore::fromBytes({}, m_engine->statsBlock());
    } else {
        tmp = temporarySibling(m_indexPath);
        store = FileStore::createFile(tmp, m_engine->statsBlock(), &why);
        if (!store)
            return fail(rc::ErrorCreate, why);
    }
    // On failure the temporary file is removed and the old index stays as it was.
    if (!CdxIndex::writeFresh(*store, headers, entries, &why) || !store->sync()) {
        store.reset();
        if (!tmp.isEmpty())
            QFile::remove(tmp);
        return fail(rc::ErrorWrite, why);
    }
    if (memoryOnly) {
        m_index = CdxIndex::open(std::move(store), &why);
        if (!m_index)
            return fail(rc::ErrorIndex, why);
    } else {
        store->close();
        m_index->store().close();
        const bool replaced = replaceFiles(m_path, {{tmp, m_indexPath}}, &why, "reindex");
        if (!m_index->store().reopen() || !m_index->reload())
            return fail(rc::ErrorOpen, m_index->lastError());
        if (!replaced) {
            bindTags();
            return fail(rc::ErrorRename, why);
        }
    }
    // The tags are bound again so they refer to the new index's headers.
    bindTags();
    ++m_changeCounter;
    m_engine->updateOptimization();
    return 0;
}

} // namespace xbase
