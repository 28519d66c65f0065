// Opening a table, its fields and tags, reading records and moving through them.
#include "xbase/table.h"

#include "xbase/cdx_p.h"
#include "xbase/expression.h"
#include "xbase/filestore.h"
#include "xbase/journal.h"
#include "xbase/memo_p.h"
#include "xbase/result.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace xbase {

namespace {

// Builds the blank record used whenever no record is current. Every byte starts as a space, so
// text, numeric and date fields read blank. Fields of the types listed below, and memo fields four
// bytes wide, are zeroed instead. For example, with a record length of 10 and an 'I' field at
// offset 1 of width 4, bytes 1 to 4 are zero and the rest are spaces.
std::vector<std::uint8_t> blankRecord(const DbfHeader& h)
{
    std::vector<std::uint8_t> rec(h.recordLength, ' ');
    for (const FieldDesc& f : h.fields) {
        switch (f.type) {
        case 'I':
        case 'B':
        case 'T':
        case 'Y':
        case '0':
            std::memset(rec.data() + f.offset, 0, std::size_t(f.width));
            break;
        default:
            if (f.isMemo() && f.width == 4)
                std::memset(rec.data() + f.offset, 0, 4);
            break;
        }
    }
    return rec;
}

// Looks for the companion file with the table's base name and extension `ext` in the table's
// directory, ignoring case; an empty result means there is none. completeBaseName keeps inner
// dots, so "orders.old.dbf" looks for "orders.old.cdx".
QString findSibling(const QString& dbfPath, const QString& ext)
{
    const QFileInfo info(dbfPath);
    return findFileNoCase(info.path(), info.completeBaseName() + QLatin1Char('.') + ext);
}

// The companion file `ext` of the table as it would be spelt beside it: upper case when the
// table's own extension is.
QString expectedSibling(const QString& dbfPath, const QString& ext)
{
    const QFileInfo info(dbfPath);
    // Counts as upper case only when the suffix has a letter and no lower-case one. "DBF" gives
    // "CDX", while "dbf" and "Dbf" give "cdx". A suffix such as "123" equals both its upper and
    // lower form, so it takes the lower-case extension.
    const bool upper = info.suffix() == info.suffix().toUpper() && info.suffix() != info.suffix().toLower();
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + (upper ? ext.toUpper() : ext));
}

} // namespace

// Holds only the engine; openStores fills in the files, header, fields and tags.
Table::Table(Engine& engine) : m_engine(&engine) {}

Table::~Table()
{
    // closeFiles writes out a change that has not been flushed before the stores are released.
    closeFiles();
}

bool Table::readOnly() const
{
    // Also true when no table file is open.
    return !m_dbf || !m_dbf->writable();
}

int Table::fail(int code, const QString& text) const
{
    // Prefixes the message with the alias and passes on the value Engine::fail returns, which
    // callers return as their code.
    return m_engine->fail(code, QStringLiteral("%1: %2").arg(m_alias, text));
}

// Resolves the table file, then peeks at its header to find the memo file it needs. It then looks
// for the structural index, opens each store and hands them to openStores. Every failure returns
// nullptr with `code` and `message` set. The paths are recorded only on a table that opened.
std::unique_ptr<Table> Table::openFiles(Engine& engine, const QString& path, MissingIndex missing,
                                        MissingMemo missingMemo, int& code, QString& message)
{
    const QFileInfo given(path);
    // A replacement of this table's files that a crash interrupted is finished first; while it can
    // be neither finished nor undone, the files are not read as a table.
    const QString blocked =
        recoverTableFiles(given.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0
                              ? path
                              : path + QStringLiteral(".dbf"));
    if (!blocked.isEmpty()) {
        code = rc::ErrorOpen;
        message = blocked;
        return nullptr;
    }
    QString dbfPath;
    // A name with a suffix is tried as given first, then with ".dbf" added. So "orders.old" tries
    // "orders.old" and then "orders.old.dbf".
    if (!given.suffix().isEmpty())
        dbfPath = findFileNoCase(given.path(), given.fileName());
    if (dbfPath.isEmpty())
        dbfPath = findFileNoCase(given.path(), given.fileName() + QStringLiteral(".dbf"));
    // A directory that happens to have the name is not a table.
    if (dbfPath.isEmpty() || QFileInfo(dbfPath).isDir()) {
        code = rc::ErrorOpen;
        message = QStringLiteral("table %1 not found").arg(path);
        return nullptr;
    }
    QString err;
    auto dbf = FileStore::openFile(dbfPath, engine.statsBlock(), &err);
    if (!dbf) {
        code = rc::ErrorOpen;
        message = QStringLiteral("cannot open %1: %2").arg(dbfPath, err);
        return nullptr;
    }
    // Peek at the header to know which companion files belong to it.
    std::uint8_t head[32];
    DbfHeader h;
    bool headerRead = false;
    std::unique_ptr<FileStore> memo;
    std::unique_ptr<FileStore> index;
    QString memoPath, indexPath, memoMissing;
    // The header length is the little-endian word at bytes 8 and 9, and the read is capped at the
    // file size. If this peek fails, headerRead stays false, so no memo file is sought and the
    // missing-index check below is skipped. openStores parses the header again and reports a bad
    // one itself.
    if (dbf->size() >= 32 && dbf->read(0, head, 32)) {
        const std::uint16_t headerLength = std::uint16_t(head[8] | (head[9] << 8));
        std::vector<std::uint8_t> bytes(std::size_t(std::min<std::int64_t>(headerLength, dbf->size())));
        if (dbf->read(0, bytes.data(), std::int64_t(bytes.size()))) {
            QString why;
            headerRead = parseDbfHeader(bytes.data(), std::int64_t(bytes.size()), dbf->size(), h, &why);
            if (headerRead && h.hasMemoFields()) {
                // The memo extension follows the memo kind in the header. A .dbc container also
                // falls back to a .dct file.
                const QString ext =
                    h.memoKind == MemoKind::Fpt ? QStringLiteral("fpt") : QStringLiteral("dbt");
                const bool container =
                    QFileInfo(dbfPath).suffix().compare(QLatin1String("dbc"), Qt::CaseInsensitive) == 0;
                memoPath = findSibling(dbfPath, ext);
                if (memoPath.isEmpty() && container)
                    memoPath = findSibling(dbfPath, QStringLiteral("dct"));
                if (!memoPath.isEmpty()) {
                    memo = FileStore::openFile(memoPath, engine.statsBlock(), &err);
                    if (!memo) {
                        code = rc::ErrorOpen;
                        message = QStringLiteral("cannot open %1: %2").arg(memoPath, err);
                        return nullptr;
                    }
                } else if (missingMemo == MissingMemo::Allow) {
                    memoMissing = expectedSibling(dbfPath, container ? QStringLiteral("dct") : ext);
                } else {
                    code = rc::ErrorMemo;
                    message = QStringLiteral("memo file of %1 not found").arg(dbfPath);
                    return nullptr;
                }
            }
        }
    }
    // The index is looked for whatever the header says, so a .cdx beside the table is opened even
    // when the header flag is clear.
    indexPath = findSibling(dbfPath, QStringLiteral("cdx"));
    if (indexPath.isEmpty() &&
        QFileInfo(dbfPath).suffix().compare(QLatin1String("dbc"), Qt::CaseInsensitive) == 0)
        indexPath = findSibling(dbfPath, QStringLiteral("dcx"));
    QString missingIndex;
    // Bit 0 of the table flags says a structural index belongs to the table. Unless the caller
    // refuses, the table opens without tags and the expected path is remembered.
    if (indexPath.isEmpty() && headerRead && (h.tableFlags & 0x01)) {
        missingIndex = expectedSibling(dbfPath, QStringLiteral("cdx"));
        if (missing == MissingIndex::Refuse) {
            // Working on without its tags would leave every seek and ordered walk of the table
            // wrong, and the tags would fall behind with every change.
            code = rc::ErrorIndexMissing;
            message = QStringLiteral("the structural index %1 of %2 is missing").arg(missingIndex, dbfPath);
            return nullptr;
        }
    }
    if (!indexPath.isEmpty()) {
        index = FileStore::openFile(indexPath, engine.statsBlock(), &err);
        if (!index) {
            code = rc::ErrorOpen;
            message = QStringLiteral("cannot open %1: %2").arg(indexPath, err);
            return nullptr;
        }
    }
    // The alias is the upper-cased base name: "orders.dbf" gives "ORDERS".
    const QString alias = QFileInfo(dbfPath).completeBaseName().toUpper();
    auto table =
        openStores(engine, alias, std::move(dbf), std::move(memo), std::move(index), code, message, memoMissing);
    if (table) {
        table->m_path = dbfPath;
        table->m_memoPath = memoPath;
        table->m_indexPath = indexPath;
        table->m_missingIndex = missingIndex;
    }
    return table;
}

// Builds a Table from stores that are already open. It parses the header again, attaches the memo
// and index files, picks the codec, maps the visible fields and computes the record count. It ends
// on a blank record with the tags bound. A short or unparsable header gives ErrorData, a memo
// problem gives ErrorMemo and a garbled index gives ErrorIndex, each with nullptr.
std::unique_ptr<Table> Table::openStores(Engine& engine, const QString& alias, std::unique_ptr<FileStore> dbf,
                                         std::unique_ptr<FileStore> memo, std::unique_ptr<FileStore> index,
                                         int& code, QString& message, const QString& missingMemo)
{
    std::unique_ptr<Table> t(new Table(engine));
    t->m_alias = alias;
    dbf->setWindowSize(256 * 1024);
    std::uint8_t head[32];
    if (dbf->size() < 32 || !dbf->read(0, head, 32)) {
        code = rc::ErrorData;
        message = QStringLiteral("%1 is not a table (too short)").arg(alias);
        return nullptr;
    }
    const std::uint16_t headerLength = std::uint16_t(head[8] | (head[9] << 8));
    std::vector<std::uint8_t> bytes(
        std::size_t(std::min<std::int64_t>(std::max<int>(headerLength, 32), dbf->size())));
    QString why;
    if (!dbf->read(0, bytes.data(), std::int64_t(bytes.size())) ||
        !parseDbfHeader(bytes.data(), std::int64_t(bytes.size()), dbf->size(), t->m_header, &why)) {
        code = rc::ErrorData;
        message = QStringLiteral("%1 is not a table of a known kind: %2").arg(alias, why);
        return nullptr;
    }
    t->m_dbf = std::move(dbf);
    // The memo file was allowed to be missing, so m_memo stays null and memoFor returns empty for
    // every memo field.
    if (t->m_header.hasMemoFields() && !memo && !missingMemo.isEmpty()) {
        t->m_missingMemo = missingMemo; // every memo reads as empty; none can be written
    } else if (t->m_header.hasMemoFields()) {
        if (!memo) {
            code = rc::ErrorMemo;
            message = QStringLiteral("%1 has memo fields but no memo file").arg(alias);
            return nullptr;
        }
        t->m_memo = MemoFile::open(std::move(memo), t->m_header.memoKind, &why);
        if (!t->m_memo) {
            code = rc::ErrorMemo;
            message = QStringLiteral("memo file of %1 is garbled: %2").arg(alias, why);
            return nullptr;
        }
    }
    if (index) {
        t->m_index = CdxIndex::open(std::move(index), &why);
        if (!t->m_index) {
            code = rc::ErrorIndex;
            message = QStringLiteral("index of %1 is garbled: %2").arg(alias, why);
            return nullptr;
        }
    }
    t->m_codec = Codec::forMark(t->m_header.codePage);
    // m_visible maps a public field index to a header index, skipping hidden fields. With header
    // fields A, a hidden field, then B, m_visible is [0, 2], so field 1 is header field 2.
    for (std::size_t i = 0; i < t->m_header.fields.size(); ++i)
        if (!t->m_header.fields[i].hidden)
            t->m_visible.push_back(int(i));
    for (std::size_t i = 0; i < t->m_visible.size(); ++i)
        t->m_fields.push_back(std::make_unique<Field>(*t, int(i)));
    // One pending-memo slot per visible field, indexed like m_fields.
    t->m_pendingMemo.resize(t->m_visible.size());
    // The record count is the smaller of what the file can hold and what the header claims, and
    // never below 0. For example, with headerLength 100, recordLength 50 and a file size of 360,
    // room is 5. A header count of 7 gives 5, and a header count of 3 gives 3.
    const std::int64_t room = (t->m_dbf->size() - t->m_header.headerLength) / t->m_header.recordLength;
    t->m_recordCount = std::uint32_t(std::clamp<std::int64_t>(room, 0, t->m_header.headerRecordCount));
    // m_original starts as a copy of the blank record, and evaluation reads the current-record
    // buffer.
    t->m_record = blankRecord(t->m_header);
    t->m_original = t->m_record;
    t->m_evalRecord = t->m_record.data();
    // Tags are bound last, once the fields, codec and blank record exist.
    t->bindTags();
    code = 0;
    return t;
}

// Matches each tag in the index to an old Tag object by bound name, renumbers it and compiles it.
// The selection survives only if the selected tag's object was reused. For example, with tags A
// and B and B selected, an index that now lists B and C reuses B at index 0 and creates C. A is
// destroyed and B stays selected.
void Table::bindTags()
{
    // Tag handles stay valid across pack, reindex and new tags: an existing Tag object is
    // kept for the tag of the same name and only rebound to its (new) place in the index.
    std::vector<std::unique_ptr<Tag>> old = std::move(m_tags);
    m_tags.clear();
    m_indexChecked = false;
    if (!m_index) {
        m_selected = nullptr;
        return;
    }
    Tag* selected = nullptr;
    for (std::size_t i = 0; i < m_index->tags().size(); ++i) {
        const QByteArray& name = m_index->tags()[i].name;
        std::unique_ptr<Tag> tag;
        for (auto& o : old) {
            // Taken entries are left null, so two tags of the same name cannot claim the same
            // object.
            if (o && o->boundName() == name) {
                tag = std::move(o);
                break;
            }
        }
        if (!tag)
            tag = std::make_unique<Tag>(*this, int(i));
        tag->setIndex(int(i));
        tag->compile();
        // If the selected tag's name is gone, its object is destroyed with `old`, and the
        // selection ends up null.
        if (m_selected == tag.get())
            selected = tag.get();
        m_tags.push_back(std::move(tag));
    }
    m_selected = selected;
}

// Writes out a pending change unless an append is in progress, then drops the tags and releases
// the index reserve before the stores are freed. It returns the flush code, or 0.
int Table::closeFiles()
{
    int code = 0;
    if (m_dbf && m_changed && !m_appending)
        code = flush();
    m_tags.clear();
    m_selected = nullptr;
    if (m_index)
        m_index->releaseReserve();
    m_index.reset();
    m_memo.reset();
    m_dbf.reset();
    return code;
}

// --- fields ----------------------------------------------------------------------------------

Field* Table::field(int index) const
{
    // The index counts visible fields only.
    if (index < 0 || index >= int(m_fields.size()))
        return nullptr;
    return m_fields[std::size_t(index)].get();
}

int Table::fieldIndex(QByteArrayView name) const
{
    // The name is trimmed and upper-cased before comparing, so " cust_id " finds "CUST_ID". The
    // result is a visible index, or -1.
    const QByteArray upper = QByteArray(name.data(), name.size()).trimmed().toUpper();
    for (std::size_t i = 0; i < m_visible.size(); ++i)
        if (m_header.fields[std::size_t(m_visible[i])].name == upper)
            return int(i);
    return -1;
}

Field* Table::field(QStringView name) const
{
    // The name is encoded with the table's codec so it compares byte for byte with header names.
    const int i = fieldIndex(m_codec->encode(name));
    if (i < 0) {
        // The error is reported only when the engine asks for it; the result is nullptr either
        // way.
        if (m_engine->reportFieldNameErrors())
            fail(rc::ErrorFieldName, QStringLiteral("no field %1").arg(name));
        return nullptr;
    }
    return m_fields[std::size_t(i)].get();
}

std::vector<FieldInfo> Table::fieldInfo() const
{
    std::vector<FieldInfo> out;
    // Hidden fields are left out. A field is nullable when it has a null bit, and binary when flag
    // bit 0x04 is set.
    for (int vi : m_visible) {
        const FieldDesc& f = m_header.fields[std::size_t(vi)];
        FieldInfo info;
        info.name = f.name;
        info.type = f.type;
        info.width = f.width;
        info.decimals = f.decimals;
        info.nullable = f.nullBit >= 0;
        info.binary = (f.flags & 0x04) != 0;
        out.push_back(info);
    }
    return out;
}

bool Table::fieldNull(const FieldDesc& f, const std::uint8_t* rec) const
{
    // The bit lives in the null-flags field at byte nullBit/8, bit nullBit%8. So nullBit 10 is bit
    // 2 of byte 1. It reads false when the field has no null bit or the table has no null-flags
    // field.
    if (f.nullBit < 0 || m_header.nullFlagsField < 0)
        return false;
    const FieldDesc& nf = m_header.fields[std::size_t(m_header.nullFlagsField)];
    return (rec[nf.offset + f.nullBit / 8] >> (f.nullBit % 8)) & 1;
}

// A four-byte pointer is little-endian binary: bytes 0C 00 00 00 give block 12. Any other width
// holds decimal text, so "        12" also gives 12. Blank, non-positive or out-of-range text
// gives 0, which means no memo.
std::uint32_t Table::memoPointer(int fieldIndex, const std::uint8_t* rec) const
{
    const FieldDesc& f = desc(fieldIndex);
    if (!f.isMemo())
        return 0;
    const std::uint8_t* p = rec + f.offset;
    if (f.width == 4)
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
               (std::uint32_t(p[3]) << 24);
    bool blank = false;
    const double n = parseNumber(QByteArrayView(reinterpret_cast<const char*>(p), f.width), &blank);
    if (blank || n <= 0 || n > 4294967295.0)
        return 0;
    return std::uint32_t(n);
}

// Applies only to text pointers. It trims spaces and NULs at both ends, then flags any non-digit
// or any value above the 32-bit maximum. "  12a" and "-5" are garbled, although memoPointer reads
// "-5" as 0. A blank field is not garbled.
bool Table::memoPointerGarbled(int fieldIndex, const std::uint8_t* rec) const
{
    const FieldDesc& f = desc(fieldIndex);
    if (!f.isMemo() || f.width == 4)
        return false;
    const char* p = reinterpret_cast<const char*>(rec + f.offset);
    int begin = 0;
    int end = f.width;
    while (begin < end && (p[begin] == ' ' || p[begin] == '\0'))
        ++begin;
    while (end > begin && (p[end - 1] == ' ' || p[end - 1] == '\0'))
        --end;
    std::uint64_t n = 0;
    for (int i = begin; i < end; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return true;
        n = n * 10 + std::uint64_t(p[i] - '0');
        if (n > 4294967295u)
            return true;
    }
    return false;
}

QByteArray Table::memoFor(int fieldIndex, const std::uint8_t* rec, bool* ok) const
{
    if (ok)
        *ok = true;
    // A pending memo applies only when `rec` is the current-record buffer, not a record view set
    // by scanRecord.
    if (rec == m_record.data() && m_pendingMemo[std::size_t(fieldIndex)])
        return *m_pendingMemo[std::size_t(fieldIndex)];
    // Covers a table opened with its memo file missing.
    if (!m_memo)
        return {};
    const std::uint32_t block = memoPointer(fieldIndex, rec);
    // Block 0, or a block inside the memo file's header, means no memo.
    if (block == 0 || m_memo->inHeader(block))
        return {};
    QByteArray out;
    // On a failed read, *ok is cleared and the error is reported, so an empty result can be told
    // apart from an empty memo.
    if (!m_memo->read(block, out)) {
        if (ok)
            *ok = false;
        fail(rc::ErrorMemo, m_memo->lastError());
        return {};
    }
    return out;
}

void Table::markChanged()
{
    prepareChange();
    m_changed = true;
}

// load clears m_originalValid, so the first change after each load snapshots the record as read.
// Later changes keep that snapshot.
void Table::prepareChange()
{
    if (!m_originalValid) {
        std::memcpy(m_original.data(), m_record.data(), m_record.size());
        m_originalValid = true;
    }
}

// The bytes stay pending until the record is flushed; this always returns 0.
int Table::setPendingMemo(int fieldIndex, QByteArray bytes)
{
    prepareChange();
    m_pendingMemo[std::size_t(fieldIndex)] = std::move(bytes);
    m_changed = true;
    return 0;
}

bool Table::isDeleted() const
{
    // The deletion mark is a '*' in byte 0.
    return !m_record.empty() && m_record[0] == '*';
}

// --- reading records -----------------------------------------------------------------------

int Table::readRecord(std::uint32_t recno, std::vector<std::uint8_t>& out) const
{
    // Reads into the caller's buffer without touching the current record. The offset is
    // headerLength + (recno-1)*recordLength: with a header of 100 and records of 50, record 3
    // starts at 200. The offset is used only after recno has passed the range check.
    out.resize(m_header.recordLength);
    const std::int64_t off =
        std::int64_t(m_header.headerLength) + std::int64_t(recno - 1) * m_header.recordLength;
    if (recno < 1 || recno > m_recordCount || !m_dbf->read(off, out.data(), m_header.recordLength, true))
        return fail(rc::ErrorRead,
                    QStringLiteral("cannot read record %1: %2").arg(recno).arg(m_dbf->lastError()));
    return 0;
}

// Has no range check of its own; go, top, bottom and skip pass only numbers within the table. A
// failed view first leaves the table nowhere, then reports the read error.
int Table::load(std::uint32_t recno)
{
    const std::int64_t off =
        std::int64_t(m_header.headerLength) + std::int64_t(recno - 1) * m_header.recordLength;
    const std::uint8_t* p = m_dbf->view(off, m_header.recordLength);
    if (!p) {
        goNowhere();
        return fail(rc::ErrorRead,
                    QStringLiteral("cannot read record %1: %2").arg(recno).arg(m_dbf->lastError()));
    }
    std::memcpy(m_record.data(), p, m_header.recordLength);
    // A fresh record clears the snapshot, the change flag and the pending memos, and evaluation
    // reads the loaded copy.
    m_originalValid = false;
    m_recno = recno;
    m_eof = m_bof = false;
    m_changed = false;
    for (auto& pm : m_pendingMemo)
        pm.reset();
    m_evalRecord = m_record.data();
    m_evalRecno = recno;
    return 0;
}

void Table::goNowhere()
{
    // A blank record with recno 0. m_originalValid is set because the blank copy already serves as
    // the snapshot, and any append in progress ends.
    m_record = blankRecord(m_header);
    m_original = m_record;
    m_originalValid = true;
    m_recno = 0;
    m_eof = false;
    m_bof = false;
    m_changed = false;
    m_appending = false;
    for (auto& pm : m_pendingMemo)
        pm.reset();
    m_evalRecord = m_record.data();
    m_evalRecno = 0;
}

void Table::goEof()
{
    goNowhere();
    // End of file stands on the blank record numbered one past the last.
    m_recno = m_recordCount + 1;
    m_eof = true;
    m_evalRecno = m_recno;
}

// Points evaluation at the file's bytes for `recno` without loading it, so m_record, m_recno and
// pending changes stay as they were. `sequential` is passed to the view as a hint. endScan must
// follow to point evaluation back at the current record.
int Table::scanRecord(std::uint32_t recno, bool sequential)
{
    const std::int64_t off =
        std::int64_t(m_header.headerLength) + std::int64_t(recno - 1) * m_header.recordLength;
    const std::uint8_t* p =
        recno >= 1 && recno <= m_recordCount ? m_dbf->view(off, m_header.recordLength, sequential) : nullptr;
    // On failure, evaluation falls back to the current-record buffer, but m_evalRecno is left as
    // it was.
    if (!p) {
        m_evalRecord = m_record.data();
        return fail(rc::ErrorRead,
                    QStringLiteral("cannot read record %1: %2").arg(recno).arg(m_dbf->lastError()));
    }
    m_evalRecord = p;
    m_evalRecno = recno;
    return 0;
}

void Table::endScan()
{
    m_evalRecord = m_record.data();
    m_evalRecno = m_recno;
}

// --- moving ----------------------------------------------------------------------------------

int Table::top()
{
    // Any pending change is written first, and a failed flush stops the move.
    if (int c = flush(); c < 0)
        return c;
    m_appending = false;
    if (m_selected) {
        const int c = m_selected->top();
        if (c < 0)
            return c;
        if (c == 0)
            return load(m_selected->recordNumber());
    } else if (m_recordCount > 0) {
        return load(1);
    }
    // An empty tag or table ends both at end and beginning of file, on the blank record one past
    // the last, and returns Eof.
    goNowhere();
    m_recno = m_recordCount + 1;
    m_eof = m_bof = true;
    m_evalRecno = m_recno;
    return rc::Eof;
}

int Table::bottom()
{
    if (int c = flush(); c < 0)
        return c;
    m_appending = false;
    if (m_selected) {
        const int c = m_selected->bottom();
        if (c < 0)
            return c;
        if (c == 0)
            return load(m_selected->recordNumber());
    } else if (m_recordCount > 0) {
        return load(m_recordCount);
    }
    goNowhere();
    m_recno = m_recordCount + 1;
    m_eof = m_bof = true;
    m_evalRecno = m_recno;
    return rc::Eof;
}

int Table::skip(std::int64_t n)
{
    if (int c = flush(); c < 0)
        return c;
    m_appending = false;
    if (m_selected)
        return tagSkip(n);
    std::int64_t target;
    // Moving back from end of file counts from one past the last. With 10 records, n = -1 reaches
    // 10 and n = -3 reaches 8.
    if (m_eof && n < 0)
        target = std::int64_t(m_recordCount) + 1 + n;
    else
        target = std::int64_t(m_recno) + n;
    if (target > std::int64_t(m_recordCount)) {
        goNowhere();
        m_recno = m_recordCount + 1;
        m_eof = true;
        m_evalRecno = m_recno;
        return rc::Eof;
    }
    // Running off the front loads record 1 and reports Bof. From record 2, n = -5 gives target -3,
    // so record 1 is loaded. An empty table has no record 1 and stands blank with both flags set.
    if (target < 1) {
        if (m_recordCount == 0) {
            goNowhere();
            m_recno = 1;
            m_eof = m_bof = true;
            return rc::Bof;
        }
        const int c = load(1);
        if (c < 0)
            return c;
        m_bof = true;
        return rc::Bof;
    }
    return load(std::uint32_t(target));
}

int Table::tagSkip(std::int64_t n)
{
    Tag& tag = *m_selected;
    // From end of file, backward means the tag's bottom and then n+1 further steps. n = -1 stops
    // at the bottom, and n = -3 takes two more steps back.
    if (m_eof && n < 0) {
        int c = tag.bottom();
        if (c < 0)
            return c;
        // A tag with no records reports Bof without loading anything.
        if (c != 0) {
            m_bof = true;
            return rc::Bof;
        }
        if (n + 1 != 0) {
            c = tag.skip(n + 1);
            if (c < 0)
                return c;
            if (c == rc::Bof) {
                if (int l = load(tag.recordNumber()); l < 0)
                    return l;
                m_bof = true;
                return rc::Bof;
            }
        }
        return load(tag.recordNumber());
    }
    // From nowhere (recno 0), a forward skip starts at the tag's top and moves n-1 more steps, so
    // n = 3 is top plus two. Every other move from here, including any move from end of file that
    // is not backward, ends at end of file.
    if (m_recno == 0 || m_eof) {
        if (n > 0 && m_recno == 0) {
            int c = tag.top();
            if (c < 0)
                return c;
            if (c == 0 && n > 1)
                c = tag.skip(n - 1);
            if (c == 0)
                return load(tag.recordNumber());
            if (c < 0)
                return c;
        }
        goNowhere();
        m_recno = m_recordCount + 1;
        m_eof = true;
        m_evalRecno = m_recno;
        return rc::Eof;
    }
    // The tag cursor is brought to the current record first, so the skip counts from it.
    if (int c = locateTagCursor(); c < 0)
        return c;
    const int c = tag.skip(n);
    if (c < 0)
        return c;
    if (c == rc::Eof) {
        goNowhere();
        m_recno = m_recordCount + 1;
        m_eof = true;
        m_evalRecno = m_recno;
        return rc::Eof;
    }
    if (c == rc::Bof) {
        // A Bof with no record under the cursor means the tag holds nothing to stand on.
        if (tag.recordNumber() == 0) {
            goNowhere();
            m_recno = m_recordCount + 1;
            m_eof = m_bof = true;
            return rc::Bof;
        }
        if (int l = load(tag.recordNumber()); l < 0)
            return l;
        m_bof = true;
        return rc::Bof;
    }
    return load(tag.recordNumber());
}

// Returns at once if the tag cursor already stands on the current record. Otherwise it points
// evaluation at the current record so the key is built from it, then positions the tag on that key
// and record number.
int Table::locateTagCursor()
{
    Tag& tag = *m_selected;
    if (tag.cursorOn(m_recno))
        return 0;
    QByteArray key;
    m_evalRecord = m_record.data();
    m_evalRecno = m_recno;
    if (!tag.writable()) {
        // No key can be built: find the record by walking the tag.
        int c = tag.top();
        // The walk is bounded: with 100 records it stops after 1224 steps. Negative codes from the
        // walk are passed on.
        const std::int64_t limit = std::int64_t(m_recordCount) * 2 + 1024;
        for (std::int64_t guard = 0; c == 0 && tag.recordNumber() != m_recno && guard < limit; ++guard)
            c = tag.skip(1);
        return c < 0 ? c : 0;
    }
    tag.buildKey(key); // a record the FOR expression excludes is placed where its key would be
    return tag.positionAt(key, m_recno);
}

int Table::go(std::uint32_t recno)
{
    // Flushes before the range check, so a change is written even when the number is rejected.
    if (int c = flush(); c < 0)
        return c;
    m_appending = false;
    if (recno < 1 || recno > m_recordCount)
        return fail(rc::ErrorRecordNumber,
                    QStringLiteral("no record %1 (the table has %2)").arg(recno).arg(m_recordCount));
    return load(recno);
}

// --- tags ------------------------------------------------------------------------------------

Tag* Table::tag(int index) const
{
    if (index < 0 || index >= int(m_tags.size()))
        return nullptr;
    return m_tags[std::size_t(index)].get();
}

Tag* Table::tag(QStringView name) const
{
    // The name is converted to Latin-1, trimmed and upper-cased before comparing with each tag's
    // header name.
    const QByteArray upper = name.toLatin1().trimmed().toUpper();
    for (const auto& t : m_tags)
        if (t->header().name == upper)
            return t.get();
    return nullptr;
}

Tag* Table::selectTag(Tag* tag)
{
    Tag* previous = m_selected;
    // A tag of another table leaves the selection unchanged, and nullptr selects record order.
    // Both return the previous selection.
    if (tag && &tag->table() != this)
        return previous;
    m_selected = tag;
    return previous;
}

// Needs a selected tag and writes any pending change first. A seek past every key stands at end of
// file. Otherwise the record under the tag is loaded and the seek's own code is returned: 0 when
// the key was found, or rc::After with the next key's record current.
int Table::seekWith(const std::function<int(Tag&)>& how)
{
    if (!m_selected)
        return fail(rc::ErrorTagName, QStringLiteral("seek without a selected tag"));
    if (int c = flush(); c < 0)
        return c;
    m_appending = false;
    const int c = how(*m_selected);
    if (c < 0)
        return c;
    if (c == rc::Eof) {
        goNowhere();
        m_recno = m_recordCount + 1;
        m_eof = true;
        m_evalRecno = m_recno;
        return rc::Eof;
    }
    if (int l = load(m_selected->recordNumber()); l < 0)
        return l;
    return c;
}

int Table::seek(QByteArrayView key)
{
    return seekWith([&](Tag& t) { return t.seek(key); });
}

int Table::seek(QStringView key)
{
    // The key is encoded with the table's codec, the same one its fields use.
    const QByteArray bytes = m_codec->encode(key);
    return seek(QByteArrayView(bytes));
}

int Table::seekNumber(double n)
{
    return seekWith([&](Tag& t) { return t.seekNumber(n); });
}

int Table::seekDate(std::int32_t julian)
{
    return seekWith([&](Tag& t) { return t.seekDate(julian); });
}

// --- optimisation ----------------------------------------------------------------------------

bool Table::setReadOptimized(bool on)
{
    // Records the wish and lets the engine decide which tables to hold in memory; returns the
    // previous setting.
    const bool previous = m_optimized;
    m_optimized = on;
    m_engine->updateOptimization();
    return previous;
}

bool Table::heldInMemory() const
{
    // A memory-only store does not count as a table file held in memory.
    return m_dbf && m_dbf->hasImage() && !m_dbf->memoryOnly();
}

std::int64_t Table::fileBytes() const
{
    // Sums the table, memo and index file sizes for the stores that are open.
    std::int64_t n = m_dbf ? m_dbf->size() : 0;
    if (m_memo)
        n += m_memo->store().size();
    if (m_index)
        n += m_index->store().size();
    return n;
}

void Table::applyOptimization(bool inMemory)
{
    // Memory-only stores are left alone; the others load or drop their in-memory image.
    auto apply = [&](FileStore* s) {
        if (!s || s->memoryOnly())
            return;
        if (inMemory)
            s->loadImage();
        else
            s->dropImage();
    };
    apply(m_dbf.get());
    apply(m_index ? &m_index->store() : nullptr);
    apply(m_memo ? &m_memo->store() : nullptr);
}

} // namespace xbase
