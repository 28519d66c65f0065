#pragma once
// One tag of a table's structural index: its expressions, options, and a cursor of its own.
#include "xbase/value.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace xbase {

class Table;
class Expression;
class CdxIndex;
struct CdxTagHeader;
struct CdxPosition;

// Definition of a new tag.
struct TagInfo
{
    QString name;      // up to 10 characters
    QByteArray key;    // key expression, e.g. "UPPER(NODEKEY)"
    QByteArray filter; // FOR expression; empty for none
    bool descending = false;
    bool unique = false;    // one entry per key value
    bool candidate = false; // refuse a second record with the same key
};

class Tag
{
public:
    Tag(Table& table, int index);
    ~Tag();

    Table& table() const { return *m_table; }
    QString name() const;
    QByteArray keyExpression() const;
    QByteArray forExpression() const;
    bool descending() const;
    bool unique() const;
    bool candidate() const;
    int keyLength() const;     // bytes of a stored key
    ValueType keyType() const; // type of the key expression's result
    // False when the key or FOR expression is beyond this engine or the collation is not
    // MACHINE: the tag can be walked but the table refuses writes that would need it.
    bool writable() const;
    QString problem() const; // why it is not writable
    // Why the key or FOR expression no longer fits the table (a field gone, renamed or of
    // another type or width); empty when they compile. An unsupported collation is no such fault.
    QString expressionProblem() const { return m_expressionProblem; }

    // --- a cursor of the tag's own (it does not move the table) ----------------------------
    // Seeks `key` (text padded/cut to the key length; a shorter key is a partial key).
    // 0: found, 2: on the next key in tag order, 3: past the end; negative on error.
    int seek(QByteArrayView key);
    int seekNumber(double n);
    int seekDate(std::int32_t julian);
    int top();
    int bottom();
    int skip(std::int64_t n = 1);       // 0, 3 (after last) or 4 (before first)
    std::uint32_t recordNumber() const; // record of the cursor's entry; 0 when none
    QByteArray currentKey() const;

    std::int64_t keyCount();
    // Record numbers in tag order (descending tags reversed), for dumps and checks.
    bool records(std::vector<std::uint32_t>& out);

    // --- engine internals ------------------------------------------------------------------
    // Key bytes of the table's current evaluation record; false when the FOR expression
    // excludes it. Requires writable().
    bool buildKey(QByteArray& key);
    // Writes the stored form of a seek argument into `out` (keyLength() bytes) and returns
    // how many leading bytes a match must share (shorter for a partial character key).
    int seekKey(QByteArrayView text, std::uint8_t* out) const;
    int numberSeekKey(double n, std::uint8_t* out) const;
    bool compile(); // (re)binds the expressions to the table
    CdxTagHeader& header() const;
    int cdxIndex() const { return m_index; }
    void setIndex(int index);
    const QByteArray& boundName() const { return m_name; } // the name when last bound
    std::uint8_t trailByte() const;
    // Sets the cursor to the entry (key, recno) or where it would be.
    int positionAt(const QByteArray& key, std::uint32_t recno);
    bool cursorOn(std::uint32_t recno) const;

private:
    // The first entry of the file (`firstInFile`) or the last one; the tag's top or bottom by its order.
    int goToEnd(bool firstInFile);
    int seekBytes(const std::uint8_t* key, int len);
    void setPosition(const CdxPosition& pos, const std::uint8_t* key, std::uint32_t recno);
    int report(int code);
    bool nullable() const;

    Table* m_table;
    int m_index;
    QByteArray m_name;
    std::unique_ptr<Expression> m_key;
    std::unique_ptr<Expression> m_for;
    QString m_problem;
    QString m_expressionProblem;
    ValueType m_keyType = ValueType::Character;
    std::unique_ptr<CdxPosition> m_pos;
    std::uint64_t m_posGeneration = 0;
    QByteArray m_posKey;
    std::uint32_t m_posRecno = 0;
    bool m_between = false; // cursor stands after a record that the tag does not hold
};

} // namespace xbase
