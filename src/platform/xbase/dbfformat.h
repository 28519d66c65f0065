#pragma once
// Engine-internal: the .dbf header and field descriptors, parsed leniently and written
// the way FoxPro 2.x, Visual FoxPro and dBASE III write them.
#include "xbase/engine.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace xbase {

enum class MemoKind
{
    None,
    Fpt,
    Dbt3,
    Dbt4
};

struct FieldDesc
{
    QByteArray name; // upper-case as stored
    char type = 'C';
    int offset = 0; // inside the record; the deletion flag is byte 0
    int width = 0;
    int decimals = 0;
    std::uint8_t flags = 0; // VFP: 0x01 system, 0x02 nullable, 0x04 binary, 0x08 autoincrement
    int nullBit = -1;       // bit of _NullFlags that marks NULL, -1 when not nullable
    int varBit = -1;        // V/Q: bit that says "length in the last byte"
    std::uint32_t autoNext = 0;
    std::uint8_t autoStep = 0;
    bool hidden = false; // _NullFlags and other system columns

    bool isMemo() const; // a block pointer into the memo file
    bool binaryMemoPointer() const { return isMemo() && width == 4; }
};

struct DbfHeader
{
    std::uint8_t version = 0x03;
    std::uint8_t year = 0, month = 0, day = 0;
    std::uint32_t headerRecordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 1;
    std::uint8_t tableFlags = 0; // 0x01 structural index, 0x02 memo, 0x04 database container
    std::uint8_t codePage = 0;
    std::vector<FieldDesc> fields; // every descriptor, hidden ones included
    int nullFlagsField = -1;       // index in `fields`, -1 when none
    MemoKind memoKind = MemoKind::None;

    bool isVfp() const { return version == 0x30 || version == 0x31 || version == 0x32; }
    bool hasMemoFields() const;
};

// Parses the header from the first bytes of the file. `available` is how many bytes
// `data` holds (at least min(fileSize, 65536)). Returns false with a reason when the
// header is not that of a table this engine reads.
bool parseDbfHeader(const std::uint8_t* data, std::int64_t available, std::int64_t fileSize, DbfHeader& out,
                    QString* error);

// The header bytes (first 32 bytes, descriptors, terminator, VFP backlink).
QByteArray buildDbfHeader(const DbfHeader& header);
// The first 8 bytes (version, date, record count), rewritten on every append.
void writeHeaderPrefix(const DbfHeader& header, std::uint8_t out[8]);
void stampToday(DbfHeader& header);

// Lays out a new table; false with a reason when a field definition is invalid.
bool layoutNewTable(const std::vector<FieldInfo>& fields, TableFormat format, DbfHeader& out, QString* error);

} // namespace xbase
