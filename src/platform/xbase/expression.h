#pragma once
// dBASE/FoxPro expressions: compiled once against open tables, evaluated on their
// current records without allocating.
//
// Supported: field names (case-insensitive; ALIAS->FIELD and ALIAS.FIELD for other
// tables), number, string ('..' ".." [..]), logical (.T. .F.) and date ({^2024-01-31}, {})
// literals; + - * / % ^; = == <> # != < > <= >= $ with SET EXACT OFF comparison of
// strings; .AND. .OR. .NOT. (also AND OR NOT !) and parentheses; the functions listed in
// expr_functions.cpp (DTOS, DTOC, CTOD, UPPER, LOWER, TRIM, RTRIM, LTRIM, ALLTRIM, SUBSTR,
// LEFT, RIGHT, STR, VAL, YEAR, MONTH, DAY, IIF, EMPTY, DELETED, RECNO, ASCEND, DESCEND
// and more). A malformed expression gives a negative rc:: code and a message.
#include "xbase/value.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace xbase {

class Table;
class Codec;
namespace expr {
class Node;
}

class Expression
{
public:
    // Compiles `text`. Unqualified field names belong to `table`; `others` are reachable
    // by alias. On failure returns nullptr and sets `code` (negative) and `message`.
    static std::unique_ptr<Expression> compile(QByteArrayView text, Table& table,
                                               const std::vector<Table*>& others, int* code,
                                               QString* message);
    ~Expression();

    ValueType type() const;
    // Width of a character result as a key needs it: the untrimmed width of the argument
    // for TRIM/ALLTRIM, the field width for UPPER(field) and so on.
    int width() const;
    const QByteArray& text() const { return m_text; }
    // Evaluates on the current records. The reference stays valid until the next call.
    const Value& evaluate();
    bool isTrue(); // a logical result that is .T. (NULL and other types are false)
    // The tables whose fields the expression reads (the primary one first when it does).
    const std::vector<Table*>& tables() const { return m_tables; }

private:
    Expression() = default;
    std::unique_ptr<expr::Node> m_root;
    QByteArray m_text;
    std::vector<Table*> m_tables;
    friend class SortKey;
};

// A sort expression: parts joined by "+" at the top level, each ASCEND(x), DESCEND(x) or a
// bare expression (ascending). Builds fixed-width keys whose byte order is the sort order.
class SortKey
{
public:
    static std::unique_ptr<SortKey> compile(QByteArrayView text, Table& table,
                                            const std::vector<Table*>& others, int* code, QString* message);
    ~SortKey();
    int width() const { return m_width; }
    // Writes width() bytes for the current records.
    void build(std::uint8_t* out);
    const std::vector<Table*>& tables() const { return m_tables; }

private:
    SortKey() = default;
    struct Part;
    std::vector<std::unique_ptr<Part>> m_parts;
    std::vector<Table*> m_tables;
    int m_width = 0;
};

// Order-preserving bytes of a value as ASCEND() gives them: text as is, numbers as 8
// sortable bytes, dates as CCYYMMDD, logicals as T/F.
QByteArray ascendBytes(const Value& v);

// --- literals built from outside input --------------------------------------------------
// Values typed by a person must enter an expression only through these, never pasted.
// A string literal with a delimiter that the text does not contain (' then " then [ ]);
// nullopt when the text holds all of them or a NUL/line break.
std::optional<QByteArray> quoteText(QByteArrayView bytes);
std::optional<QByteArray> quoteText(QStringView text, const Codec& codec);
QByteArray integerLiteral(std::int64_t n);
std::optional<QByteArray> numberLiteral(double n); // nullopt for NaN/infinity
// The DTOS text of a date as a string literal, to compare with DTOS(field): "'20240131'".
// nullopt when `ccyymmdd` is not a valid date.
std::optional<QByteArray> dtosLiteral(QByteArrayView ccyymmdd);
std::optional<QByteArray> dtosLiteral(std::int32_t julian);
// A field name checked against the characters of field names; nullopt otherwise.
std::optional<QByteArray> fieldNameLiteral(QByteArrayView name);

} // namespace xbase
