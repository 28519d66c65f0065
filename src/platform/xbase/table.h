#pragma once
// An open table: its records, fields, memo file and structural index.
//
// The table has one current record. Movement (top/bottom/skip/go/seek) follows the
// selected tag, or record numbers when no tag is selected. Field assignments change the
// record buffer; the record is written (and every tag updated) when the table moves,
// flushes, appends or closes. Every call returns 0 on success, a positive rc:: code at
// the end of a walk or on a missed seek, and a negative rc:: code on error (recorded by
// the engine too).
#include "xbase/codepage.h"
#include "xbase/dbfformat.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/tag.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace xbase {

class FileStore;
class MemoFile;
class CdxIndex;
struct CdxEntry;

class Table
{
public:
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    Engine& engine() const { return *m_engine; }
    QString alias() const { return m_alias; } // upper-case file base name
    QString path() const { return m_path; }   // the .dbf actually opened ("" in memory)
    std::uint8_t version() const { return m_header.version; }
    const Codec& codec() const { return *m_codec; }
    bool readOnly() const;

    // --- fields -------------------------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); } // visible fields only
    Field* field(int index) const;
    // Case-insensitive; nullptr when missing (an error too while field-name errors are on).
    Field* field(QStringView name) const;
    std::vector<FieldInfo> fieldInfo() const;
    int fieldIndex(QByteArrayView name) const; // visible index, -1 when missing; no error

    // --- records ------------------------------------------------------------------------
    std::uint32_t recordCount() const { return m_recordCount; }
    // Current record number; recordCount()+1 at the end of file, 0 before any positioning.
    std::uint32_t recordNumber() const { return m_recno; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isDeleted() const;
    int top();
    int bottom();
    int skip(std::int64_t n = 1);
    int go(std::uint32_t recno); // negative (ErrorRecordNumber) when there is no such record
    int flush();                 // writes the current record if it changed
    bool changed() const { return m_changed; }

    // --- changes ------------------------------------------------------------------------
    int deleteRecord(); // marks the current record (written at once)
    int recall();
    // Starts a new record: the buffer keeps the current record's values except memos
    // (as xBase engines do); call blank() for an empty record.
    int appendStart();
    int blank();
    int append(); // writes the new record and its keys; it becomes the current record
    bool appending() const { return m_appending; }
    // Removes deleted records; the table, memo pointers and index are rewritten into new
    // files that replace the old ones only when complete.
    int pack();
    // Rewrites the memo file without unused blocks (same all-or-nothing replacement).
    int compressMemo();
    // Cuts off what no reader reads as data: whatever follows the records the header counts
    // (whole records that a crash in the middle of an append left uncounted, bytes after the end
    // marker), behind a new end marker, and the blocks a memo file's header counts past the file's
    // end; a memo file's header that lags behind the memos its records point at is moved past
    // them. Every record, memo and key reads as before. A table whose header counts more records
    // than the file holds is left as it is. Written in place: for a copy of a table (the update
    // writes into working copies) or a tool.
    int dropUnreadTail();

    // --- tags ---------------------------------------------------------------------------
    int tagCount() const { return int(m_tags.size()); }
    Tag* tag(int index) const;
    Tag* tag(QStringView name) const; // case-insensitive; nullptr when missing
    Tag* selectedTag() const { return m_selected; }
    Tag* selectTag(Tag* tag); // nullptr = record order; returns the previous selection
    // Seek on the selected tag: 0 found, 2 positioned after, 3 eof, negative on error.
    int seek(QByteArrayView key);
    int seek(QStringView key);
    int seekNumber(double n);
    int seekDate(std::int32_t julian);
    // Adds a tag to the structural index (created with the header flag when missing).
    Tag* createTag(const TagInfo& info);
    // Rebuilds every tag from the records (a new index file replaces the old one); refused, as
    // every write is, while the memo file the table needs is missing.
    int reindex();
    // The structural index the header names but that was not there when the table opened
    // (MissingIndex::Allow); empty when there is none missing. Making a tag creates it.
    QString missingIndex() const { return m_index ? QString() : m_missingIndex; }
    // The memo file the memo fields need but that was not there (MissingMemo::Allow); empty when
    // it is there or none is needed.
    QString missingMemo() const { return m_missingMemo; }
    QString memoPath() const { return m_memoPath; } // the memo file opened ("" when none)
    // Takes back the header's claim of a structural index that is missing (a table that has no
    // tags of its own); 0 or a negative code.
    int dropIndexFlag();

    // --- read optimisation ---------------------------------------------------------------
    bool setReadOptimized(bool on); // returns the previous mark
    bool readOptimized() const { return m_optimized; }
    bool heldInMemory() const;
    std::int64_t fileBytes() const; // sizes of the table's files together

    // --- engine internals -----------------------------------------------------------------
    static std::unique_ptr<Table> openFiles(Engine& engine, const QString& path, MissingIndex missing,
                                            MissingMemo missingMemo, int& code, QString& message);
    // `missingMemo`: the memo file the table's memo fields need but that is not there (opened
    // with MissingMemo::Allow); without it, such a table is refused.
    static std::unique_ptr<Table> openStores(Engine& engine, const QString& alias,
                                             std::unique_ptr<FileStore> dbf, std::unique_ptr<FileStore> memo,
                                             std::unique_ptr<FileStore> index, int& code, QString& message,
                                             const QString& missingMemo = {});
    const DbfHeader& header() const { return m_header; }
    const FieldDesc& desc(int fieldIndex) const
    {
        return m_header.fields[std::size_t(m_visible[std::size_t(fieldIndex)])];
    }
    int headerFieldIndex(int visible) const { return m_visible[std::size_t(visible)]; }
    std::uint8_t* recordBuffer() { return m_record.data(); }
    // The record that expressions read (the buffer, or the on-disk image while old keys are
    // computed) and its number.
    const std::uint8_t* evalRecord() const { return m_evalRecord; }
    std::uint32_t evalRecno() const { return m_evalRecno; }
    bool fieldNull(const FieldDesc& f, const std::uint8_t* rec) const;
    // The memo of a field in a record image; `ok` turns false when the memo is garbled. A
    // pointer into the memo file's header reads as an empty memo, as other readers read it.
    QByteArray memoFor(int fieldIndex, const std::uint8_t* rec, bool* ok = nullptr) const;
    // The memo block a memo field of a record image points at (0 for none).
    std::uint32_t memoPointer(int fieldIndex, const std::uint8_t* rec) const;
    // A memo pointer stored as text that is neither blank nor a block number (1 to 4294967295):
    // "**********", "-000000005", a number past 32 bits. It reads as no memo, but it is damage.
    bool memoPointerGarbled(int fieldIndex, const std::uint8_t* rec) const;
    void markChanged();
    // Called before the record buffer is modified: keeps the on-disk image of the record,
    // which the tags need to find its old keys (taken lazily, so reading costs no copy).
    void prepareChange();
    int setPendingMemo(int fieldIndex, QByteArray bytes);
    CdxIndex* index() const { return m_index.get(); }
    FileStore* dbfStore() const { return m_dbf.get(); }
    MemoFile* memoFile() const { return m_memo.get(); }
    std::uint64_t changeCounter() const { return m_changeCounter; }
    int closeFiles(); // flush and release the files (Engine::close)
    void applyOptimization(bool inMemory);
    // Positions on "no record" with a blank buffer (relations use it for unmatched slaves).
    void goNowhere();
    void goEof(); // after the last record, with a blank buffer
    // Points expressions at record `recno` as stored, without loading it (relation scans);
    // endScan() points them back at the current record. `sequential`: the scan goes on to the
    // records that follow (read ahead); otherwise the records are far apart (read only this).
    int scanRecord(std::uint32_t recno, bool sequential = true);
    void endScan();
    int readRecord(std::uint32_t recno, std::vector<std::uint8_t>& out) const;
    int fail(int code, const QString& text) const;

private:
    Table(Engine& engine);
    int load(std::uint32_t recno);
    int writeCurrent(bool appendNew);
    int computeKeys(std::vector<std::optional<QByteArray>>& keys, const std::uint8_t* rec,
                    std::uint32_t recno);
    int updateTags(const std::vector<std::optional<QByteArray>>& oldKeys,
                   const std::vector<std::optional<QByteArray>>& newKeys, std::uint32_t recno);
    int checkCandidates(const std::vector<std::optional<QByteArray>>& oldKeys,
                        const std::vector<std::optional<QByteArray>>& newKeys, std::uint32_t recno);
    int refreshUniqueOwner(Tag& tag, const QByteArray& key, std::uint32_t excludedRecno);
    int writeHeaderCount();
    // Keeps the memo file's appends clear of every memo a record points at, deleted records
    // included, where its header may lag behind them: found once per open of the memo file.
    int passMemoValues();
    int ensureIndex();
    int buildTagEntries(Tag& tag, std::vector<CdxEntry>& out);
    int rebuildAll(bool dropDeleted, bool compactMemo);
    // 0 when the table may be changed; else the code and, in `why`, the reason.
    int writable(QString* why, bool updatesTrees) const;
    void bindTags();
    int locateTagCursor();
    int tagSkip(std::int64_t n); // skip() in the selected tag's order
    int seekWith(const std::function<int(Tag&)>& how);

    Engine* m_engine;
    QString m_alias;
    QString m_path;
    QString m_memoPath;
    QString m_indexPath;
    QString m_missingIndex;
    QString m_missingMemo;
    DbfHeader m_header;
    std::shared_ptr<const Codec> m_codec;
    std::unique_ptr<FileStore> m_dbf;
    std::unique_ptr<MemoFile> m_memo;
    std::unique_ptr<CdxIndex> m_index;
    std::vector<int> m_visible; // header field index of each visible field
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::unique_ptr<Tag>> m_tags;
    Tag* m_selected = nullptr;

    std::uint32_t m_recordCount = 0;
    std::uint32_t m_recno = 0;
    bool m_eof = false;
    bool m_bof = false;
    std::vector<std::uint8_t> m_record;
    std::vector<std::uint8_t> m_original;
    bool m_originalValid = true;
    const std::uint8_t* m_evalRecord = nullptr;
    std::uint32_t m_evalRecno = 0;
    bool m_changed = false;
    bool m_appending = false;
    std::vector<std::optional<QByteArray>> m_pendingMemo; // by visible field index
    std::uint64_t m_changeCounter = 0;
    bool m_optimized = false;
    bool m_headerDirty = false;
    mutable bool m_indexChecked = false; // the trees were found sound enough to write to
    mutable QString m_indexProblem;
};

} // namespace xbase
