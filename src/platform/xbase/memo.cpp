/*
 * Reads and appends memo values in block-addressed files of the Fpt, Dbt3 and Dbt4 kinds; Dbt4 is
 * only read. open and create turn the header into a block size and a next-free block. read and
 * validate follow a block number to one value, and append writes a padded value at the next-free
 * block and then rewrites the header's pointer. Two pointers are kept: m_statedNextFree is what
 * the header on disk says, and m_nextFree is what appends will use, which may be derived from the
 * file size or raised by passValues. mark and rollBack undo appends; the fitHeader methods bring
 * the stated pointer into line with the values found or with the file's length.
 */
#include "xbase/memo_p.h"

#include "xbase/byteorder_p.h"

#include <algorithm>
#include <cstring>

namespace xbase {

namespace {

// Cap on one value's length, checked by read, validate and the dBASE III end-mark scan.
constexpr std::int64_t kMaxMemo = 256LL * 1024 * 1024; // refuse absurd lengths from garbled files

} // namespace

std::unique_ptr<MemoFile> MemoFile::open(std::unique_ptr<FileStore> store, MemoKind kind, QString* error)
{
    // On a header failure the memo, and with it the store, is destroyed and null returned.
    std::unique_ptr<MemoFile> memo(new MemoFile);
    memo->m_store = std::move(store);
    memo->m_kind = kind;
    if (!memo->readHeader(error))
        return nullptr;
    return memo;
}

// Rereads the header after the file changed under this object; the error goes to m_error.
bool MemoFile::reload()
{
    QString error;
    if (!readHeader(&error)) {
        m_error = error;
        return false;
    }
    return true;
}

// At least 24 bytes are needed, since the dBASE IV block size sits at bytes 20–21. Up to 512 bytes
// are read.
bool MemoFile::readHeader(QString* error)
{
    m_valuesPassed = false;
    std::uint8_t h[512];
    const std::int64_t size = m_store->size();
    if (size < 24 || !m_store->read(0, h, std::min<std::int64_t>(512, size))) {
        if (error)
            *error = QStringLiteral("memo file shorter than its header");
        return false;
    }
    if (m_kind == MemoKind::Fpt) {
        if (size < 512) {
            if (error)
                *error = QStringLiteral("memo file shorter than its header");
            return false;
        }
        // Fpt header: next-free block at bytes 0–3 and block size at bytes 6–7, both big-endian.
        m_nextFree = be32(h);
        m_statedNextFree = m_nextFree;
        m_blockSize = int(std::uint32_t(h[6]) << 8 | h[7]);
        if (m_blockSize == 0) {
            if (error)
                *error = QStringLiteral("memo block size 0");
            return false;
        }
        // First block past the 512-byte header: block size 64 gives 8, block size 100 gives 6.
        const std::uint32_t first = std::uint32_t((512 + m_blockSize - 1) / m_blockSize);
        // A next-free pointer inside the header or far past the end cannot be trusted for
        // appending; derive it from the file size instead.
        const std::int64_t sizeBlocks = (size + m_blockSize - 1) / m_blockSize;
        // Example: size 1000 with blocks of 64 gives sizeBlocks 16. A stated pointer of 20 (past
        // 17) or of 3 (below 8) becomes 16.
        if (m_nextFree < first || std::int64_t(m_nextFree) > sizeBlocks + 1)
            m_nextFree = std::uint32_t(std::max<std::int64_t>(first, sizeBlocks));
    } else if (m_kind == MemoKind::Dbt3) {
        // Block 0 is the header, so the first value block is 1.
        m_blockSize = 512;
        m_nextFree = le32(h);
        m_statedNextFree = m_nextFree;
        const std::int64_t sizeBlocks = (size + 511) / 512;
        if (m_nextFree < 1 || std::int64_t(m_nextFree) > sizeBlocks + 1)
            m_nextFree = std::uint32_t(std::max<std::int64_t>(1, sizeBlocks));
    } else if (m_kind == MemoKind::Dbt4) {
        // Not checked against the file size: append and fitHeaderToFile refuse this kind.
        m_nextFree = le32(h);
        m_statedNextFree = m_nextFree;
        // Little-endian block size; 0 is taken as 512.
        m_blockSize = int(h[20] | (h[21] << 8));
        if (m_blockSize == 0)
            m_blockSize = 512;
    } else {
        if (error)
            *error = QStringLiteral("no memo format");
        return false;
    }
    return true;
}

// Writes a zeroed 512-byte header and opens it. An Fpt block size outside 1..65535 becomes 64, and
// its pointer starts at the first block past the header.
std::unique_ptr<MemoFile> MemoFile::create(std::unique_ptr<FileStore> store, MemoKind kind, int blockSize,
                                           QString* error)
{
    std::uint8_t h[512] = {};
    if (kind == MemoKind::Fpt) {
        if (blockSize <= 0 || blockSize > 65535)
            blockSize = 64;
        putBe32(h, std::uint32_t((512 + blockSize - 1) / blockSize));
        h[6] = std::uint8_t(blockSize >> 8);
        h[7] = std::uint8_t(blockSize);
    } else if (kind == MemoKind::Dbt3) {
        // Written in the byte order readHeader reads back with le32.
        put32(h, 1);
        h[16] = 0x03;
    } else {
        if (error)
            *error = QStringLiteral("memo files of this kind cannot be created");
        return nullptr;
    }
    if (!store->write(0, h, 512)) {
        if (error)
            *error = store->lastError();
        return nullptr;
    }
    return open(std::move(store), kind, error);
}

// Block 0 means no value: out stays empty, the result is true and *type is left alone. Failures
// set m_error and return false.
bool MemoFile::read(std::uint32_t block, QByteArray& out, std::uint32_t* type)
{
    out.clear();
    if (block == 0)
        return true;
    const std::int64_t size = m_store->size();
    const std::int64_t off = std::int64_t(block) * m_blockSize;
    auto corrupt = [&](const QString& why) {
        m_error = why;
        return false;
    };
    if (m_kind == MemoKind::Fpt) {
        // Offsets below 512 would point into the header; the 8-byte head must fit whole.
        if (off < 512 || off + 8 > size)
            return corrupt(QStringLiteral("memo pointer %1 outside the memo file").arg(block));
        std::uint8_t head[8];
        if (!m_store->read(off, head, 8))
            return corrupt(m_store->lastError());
        const std::uint32_t t = be32(head);
        const std::uint32_t len = be32(head + 4);
        if (t > 2)
            return corrupt(QStringLiteral("memo block %1 has type %2").arg(block).arg(t));
        // Compared in 64 bits. Example: size 1024 at offset 512 allows at most 504 bytes.
        if (std::int64_t(len) > size - off - 8 || len > kMaxMemo)
            return corrupt(QStringLiteral("memo block %1 claims %2 bytes past the end").arg(block).arg(len));
        if (type)
            *type = t;
        out.resize(qsizetype(len));
        if (len > 0 && !m_store->read(off + 8, out.data(), len))
            return corrupt(m_store->lastError());
        return true;
    }
    if (m_kind == MemoKind::Dbt4) {
        if (off < 512 || off + 8 > size)
            return corrupt(QStringLiteral("memo pointer %1 outside the memo file").arg(block));
        std::uint8_t head[8];
        if (!m_store->read(off, head, 8))
            return corrupt(m_store->lastError());
        // A dBASE IV head is FF FF 08 00 and then a length that counts the 8 head bytes, so a
        // length of 8 is an empty value.
        if (head[0] == 0xFF && head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00) {
            const std::uint32_t len = le32(head + 4);
            if (len < 8 || std::int64_t(len) - 8 > size - off - 8 || len > kMaxMemo)
                return corrupt(
                    QStringLiteral("memo block %1 claims %2 bytes past the end").arg(block).arg(len));
            out.resize(qsizetype(len - 8));
            if (len > 8 && !m_store->read(off + 8, out.data(), len - 8))
                return corrupt(m_store->lastError());
            if (type)
                *type = 1;
            return true;
        }
        // Not a dBASE IV block header: fall through to dBASE III text.
    }
    // dBASE III: text up to the first 0x1A.
    if (off < 512 || off >= size)
        return corrupt(QStringLiteral("memo pointer %1 outside the memo file").arg(block));
    // Scans up to 512 bytes at a time. Without an end mark the value runs to the end of the file,
    // and the cap is checked after each chunk.
    std::int64_t pos = off;
    while (pos < size) {
        const std::int64_t chunk = std::min<std::int64_t>(512, size - pos);
        const std::uint8_t* p = m_store->view(pos, chunk);
        if (!p)
            return corrupt(m_store->lastError());
        const void* end = std::memchr(p, 0x1A, std::size_t(chunk));
        if (end) {
            out.append(reinterpret_cast<const char*>(p), static_cast<const std::uint8_t*>(end) - p);
            break;
        }
        out.append(reinterpret_cast<const char*>(p), chunk);
        pos += chunk;
        if (out.size() > kMaxMemo)
            return corrupt(QStringLiteral("memo without end mark"));
    }
    if (type)
        *type = 1;
    return true;
}

// Checks that the value at block is readable and puts in *end the first block after it, capped at
// 0xFFFFFFFF. Fpt reads only the head. Example: blocks of 64 and a length of 100 give 108 bytes,
// so 2 blocks.
bool MemoFile::validate(std::uint32_t block, std::uint32_t* end)
{
    const auto ends = [&](std::int64_t bytes) {
        if (end) {
            const std::int64_t bs = std::max(1, m_blockSize);
            *end = std::uint32_t(std::min<std::int64_t>(block + (bytes + bs - 1) / bs, 0xFFFFFFFFLL));
        }
        return true;
    };
    if (block == 0)
        return ends(0);
    // Other kinds read the whole value. Example: a 600-byte dBASE III value plus its mark is 601
    // bytes, so 2 blocks.
    if (m_kind != MemoKind::Fpt) {
        QByteArray value;
        if (!read(block, value))
            return false;
        // A dBASE III value ends at its first end mark (some writers add a second, which no
        // reader reads); dBASE IV's blocks begin with an 8-byte header.
        return ends(value.size() + (m_kind == MemoKind::Dbt4 ? 8 : 1));
    }
    const std::int64_t size = m_store->size();
    const std::int64_t off = std::int64_t(block) * m_blockSize;
    if (off < 512 || off + 8 > size) {
        m_error = QStringLiteral("memo pointer %1 outside the memo file").arg(block);
        return false;
    }
    std::uint8_t head[8];
    if (!m_store->read(off, head, 8)) {
        m_error = m_store->lastError();
        return false;
    }
    const std::uint32_t t = be32(head);
    const std::uint32_t len = be32(head + 4);
    if (t > 2) {
        m_error = QStringLiteral("memo block %1 has type %2").arg(block).arg(t);
        return false;
    }
    if (std::int64_t(len) > size - off - 8 || len > kMaxMemo) {
        m_error = QStringLiteral("memo block %1 claims %2 bytes past the end").arg(block).arg(len);
        return false;
    }
    return ends(8 + std::int64_t(len));
}

bool MemoFile::valuesPassed() const
{
    // Also true when the pointer already lies at or past the file's end, so no value can start
    // there.
    return m_valuesPassed || std::int64_t(m_nextFree) * std::max(1, m_blockSize) >= m_store->size();
}

void MemoFile::passValues(std::uint32_t end)
{
    // Only raises the pointer and writes nothing; fitHeaderToValues makes it durable.
    m_nextFree = std::max(m_nextFree, end);
    m_valuesPassed = true;
}

bool MemoFile::fitHeaderToValues()
{
    // The stated pointer is never lowered here.
    if (m_statedNextFree >= m_nextFree)
        return true;
    if (m_kind == MemoKind::Dbt4) {
        m_error = QStringLiteral("dBASE IV memo files are read-only here");
        return false;
    }
    return writeNextFree(m_nextFree);
}

// Rewrites only the 4 pointer bytes. m_statedNextFree changes only when the write succeeds.
bool MemoFile::writeNextFree(std::uint32_t next)
{
    std::uint8_t h[4];
    if (m_kind == MemoKind::Fpt)
        putBe32(h, next);
    else
        put32(h, next);
    if (!m_store->write(0, h, 4)) {
        m_error = m_store->lastError();
        return false;
    }
    m_statedNextFree = next;
    return true;
}

bool MemoFile::append(QByteArrayView data, std::uint32_t type, std::uint32_t& block)
{
    // Empty data stores nothing and yields block 0, the no-value pointer.
    block = 0;
    if (data.isEmpty())
        return true;
    if (m_kind == MemoKind::Dbt4) {
        m_error = QStringLiteral("dBASE IV memo files are read-only here");
        return false;
    }
    const std::uint32_t start = m_nextFree;
    QByteArray bytes;
    std::int64_t blocks = 0;
    if (m_kind == MemoKind::Fpt) {
        bytes.resize(8);
        putBe32(reinterpret_cast<std::uint8_t*>(bytes.data()), type);
        putBe32(reinterpret_cast<std::uint8_t*>(bytes.data()) + 4, std::uint32_t(data.size()));
        bytes.append(data.data(), data.size());
        // Example: blocks of 64 and 100 bytes give a 108-byte head plus value, so 2 blocks, padded
        // to 128 bytes.
        blocks = (bytes.size() + m_blockSize - 1) / m_blockSize;
        // Pad the value to whole blocks so the next one starts on its boundary even when
        // this is the last value of the file.
        bytes.append(QByteArray(blocks * m_blockSize - bytes.size(), '\0'));
    } else {
        bytes = QByteArray(data.data(), data.size());
        // Two end marks; 511 bytes of data make 513 bytes, so 2 blocks of 512.
        bytes.append("\x1A\x1A", 2);
        blocks = (bytes.size() + 511) / 512;
        bytes.append(QByteArray(blocks * 512 - bytes.size(), '\0'));
    }
    // The value's end offset must fit in 32 bits. With blocks of 512, start plus blocks may be at
    // most 8388607.
    if (std::int64_t(start) + blocks > 0xFFFFFFFFLL / std::max(1, m_blockSize)) {
        m_error = QStringLiteral("memo file full");
        return false;
    }
    const Mark before = mark();
    if (!m_store->write(std::int64_t(start) * m_blockSize, bytes.constData(), bytes.size())) {
        m_error = m_store->lastError();
        // A short write (the disk is full) leaves no part of the value behind.
        m_store->resize(before.size);
        return false;
    }
    // The header is written after the value. If that write fails, m_nextFree stays at start, so
    // the next append overwrites these bytes.
    const std::uint32_t next = std::uint32_t(start + blocks);
    if (!writeNextFree(next))
        return false;
    m_nextFree = next;
    block = start;
    return true;
}

bool MemoFile::cutShort() const
{
    const std::int64_t bs = std::max(1, m_blockSize);
    // True when the file holds fewer blocks than the header claims. Example: 1000 bytes in blocks
    // of 64 is 16 blocks, under a stated 20.
    return (m_store->size() + bs - 1) / bs < std::int64_t(m_statedNextFree);
}

bool MemoFile::fitHeaderToFile()
{
    if (!cutShort())
        return true;
    if (m_kind == MemoKind::Dbt4) {
        m_error = QStringLiteral("dBASE IV memo files are read-only here");
        return false;
    }
    const std::int64_t bs = std::max(1, m_blockSize);
    const std::int64_t first = m_kind == MemoKind::Fpt ? (512 + bs - 1) / bs : 1;
    // Lowers the pointer to the file's block count, but not below the first value block.
    const auto next = std::uint32_t(std::max<std::int64_t>(first, (m_store->size() + bs - 1) / bs));
    if (!writeNextFree(next))
        return false;
    m_nextFree = next;
    return true;
}

MemoFile::Mark MemoFile::mark() const
{
    // Pairs the pointer with the file size for rollBack.
    return {m_nextFree, m_store->size()};
}

bool MemoFile::rollBack(const Mark& mark)
{
    // Nothing to undo.
    if (mark.nextFree == m_nextFree && mark.size == m_store->size())
        return true;
    // The header goes back first. If that write fails, nothing is truncated; if the resize then
    // fails, the header is already lowered while m_nextFree keeps its value.
    if (!writeNextFree(mark.nextFree))
        return false;
    if (!m_store->resize(mark.size)) {
        m_error = m_store->lastError();
        return false;
    }
    m_nextFree = mark.nextFree;
    return true;
}

} // namespace xbase
