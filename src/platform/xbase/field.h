#pragma once
// One field of an open table, read from and written to the table's current record.
//
// Reads never fail: a field of the wrong type reads as its blank value. Assignments
// return 0 or a negative rc:: code (also recorded by the engine) and change only the
// record buffer; the record reaches the file when the table moves, flushes or appends.
#include "xbase/value.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace xbase {

class Table;
struct FieldDesc;

class Field
{
public:
    Field(Table& table, int index);

    Table& table() const { return *m_table; }
    int index() const { return m_index; }
    QString name() const;
    const QByteArray& nameBytes() const;
    char type() const;
    int width() const;
    int decimals() const;
    bool nullable() const;
    bool isMemo() const;

    // --- reading the current record ---------------------------------------------------
    // The stored bytes at full width: C blank-padded, N right-justified text, D "CCYYMMDD",
    // L one letter. Binary types (I B Y T) give their raw bytes. Memo fields give the pointer.
    QByteArray raw() const;
    // Text as a person reads it: C/N/D/L as raw(); I B Y as numbers; T "CCYYMMDDhh:mm:ss";
    // memo fields the memo's bytes.
    QByteArray text() const;
    // text() decoded with the table's code page (binary fields and memos as Latin-1 bytes).
    QString string() const;
    std::int64_t toLong() const; // numbers truncated toward zero; dates as CCYYMMDD
    int toInt() const;
    double toDouble() const;
    std::int32_t julian() const;     // D and T fields; 0 = empty
    bool toBool() const;             // L: T t Y y are true
    QByteArray dateTimeText() const; // T (and D) as "CCYYMMDDhh:mm:ss"
    bool isNull() const;             // VFP .NULL.
    bool isBlank() const;            // all blanks / zero pointer / empty date
    QByteArray memo() const;         // memo bytes (empty when none or garbled; see Engine errors)
    QByteArray memo(bool* ok) const; // the same; *ok false when the memo file could not be read
    QString memoText() const;        // memo decoded with the table's code page
    Value value() const;             // as an expression sees it

    // --- writing the current record ---------------------------------------------------
    // Character bytes in the table's code page, blank-padded or cut to the width. On
    // N/F/D/L/I/B/Y/T fields the text is parsed as a number / CCYYMMDD date / logical.
    int assign(QByteArrayView bytes);
    int assign(QStringView text); // encoded with the table's code page
    // The bytes exactly as raw() gives them from a field of the same type, width and decimals
    // (a copy that keeps every digit); refused for memos, varying-length fields and other widths.
    int assignStored(QByteArrayView stored);
    int assignLong(std::int64_t value);
    int assignDouble(double value);
    int assignDate(std::int32_t julian); // 0 = empty date
    int assignDateText(QByteArrayView ccyymmdd);
    int assignLogical(bool value);
    int assignDateTime(std::int32_t julian, std::int32_t millis);
    int assignDateTime(QByteArrayView text); // "yyyymmddhh:mm:ss"
    int assignMemo(QByteArrayView bytes);
    int assignMemo(QStringView text);
    int assignNull(); // nullable fields only
    int assignBlank();

private:
    const FieldDesc& desc() const;
    int fail(int code, const QString& text) const;
    std::uint8_t* buffer() const;

    Table* m_table;
    int m_index;
};

} // namespace xbase
