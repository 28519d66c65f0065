#pragma once
// Engine-internal: memo files. FoxPro .fpt (any block size, read and write) and dBASE .dbt
// (dBASE III read and append, dBASE IV read).
#include "xbase/dbfformat.h"
#include "xbase/filestore.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>

namespace xbase {

class MemoFile
{
public:
    // Checks the header; nullptr with a reason when the file is not a memo file we read.
    static std::unique_ptr<MemoFile> open(std::unique_ptr<FileStore> store, MemoKind kind, QString* error);
    // Writes an empty memo file into `store` (FPT block size 64 unless given).
    static std::unique_ptr<MemoFile> create(std::unique_ptr<FileStore> store, MemoKind kind, int blockSize,
                                            QString* error);

    // Reads the value at `block`; false (with a reason) when the pointer or the block header
    // is garbled. `type` receives the FPT block type (1 text, 0 binary).
    bool read(std::uint32_t block, QByteArray& out, std::uint32_t* type = nullptr);
    // Checks the value at `block` as read() would, without reading its bytes where the block's
    // header says where it ends (FPT, dBASE IV); false (with a reason) when read() would fail.
    // `end` receives the first block past the value.
    bool validate(std::uint32_t block, std::uint32_t* end = nullptr);
    // Appends a value in new blocks (the old ones are left for pack/compress) and returns its
    // block number; an empty value needs no block (0). Data goes to disk before the header, whose
    // next free block is then the file's true end. Before the first append after the file is
    // opened, the table must have said where its values end (passValues) if valuesPassed() is false.
    bool append(QByteArrayView data, std::uint32_t type, std::uint32_t& block);
    // Whether an append is known to land on no value a record points at: the header's next free
    // block lies at or past the file's end, or passValues() was told where the values end. A header
    // that lags behind the file (another tool or a crash can leave it so) may point into them.
    bool valuesPassed() const;
    // Appends go no lower than block `end`, the first block past every value the table's records
    // point at, until the file is opened or reloaded again.
    void passValues(std::uint32_t end);
    // Makes the header state the next free block appends use (after passValues), where it states
    // less; false with a reason when it cannot be written.
    bool fitHeaderToValues();
    // Where the next value would go, and the file's length: with rollBack(), what an append
    // that must be undone (its record could not be written) leaves behind is cut off again.
    struct Mark
    {
        std::uint32_t nextFree = 0;
        std::int64_t size = 0;
    };
    Mark mark() const;
    bool rollBack(const Mark& mark);

    // A pointer into the memo file's own header: other readers read such a value as empty.
    bool inHeader(std::uint32_t block) const
    {
        return block != 0 && std::int64_t(block) * std::max(1, m_blockSize) < 512;
    }
    // The next free block the header states, before any repair from the file's length; the file
    // is cut short when it ends before that block begins.
    std::uint32_t statedNextFree() const { return m_statedNextFree; }
    bool cutShort() const;
    // Makes the header count the blocks the file holds, no more (a file cut short after the
    // values its table points at); false with a reason when it cannot be written.
    bool fitHeaderToFile();

    MemoKind kind() const { return m_kind; }
    int blockSize() const { return m_blockSize; }
    std::uint32_t nextFree() const { return m_nextFree; }
    FileStore& store() { return *m_store; }
    const QString& lastError() const { return m_error; }
    // Re-reads the header after the file was replaced.
    bool reload();

private:
    MemoFile() = default;
    bool readHeader(QString* error);
    bool writeNextFree(std::uint32_t next);

    std::unique_ptr<FileStore> m_store;
    MemoKind m_kind = MemoKind::Fpt;
    int m_blockSize = 64;
    std::uint32_t m_nextFree = 0;
    std::uint32_t m_statedNextFree = 0;
    bool m_valuesPassed = false;
    QString m_error;
};

} // namespace xbase
