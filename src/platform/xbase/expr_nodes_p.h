#pragma once
// Engine-internal: the parsed form of an expression (Ast) and the typed, evaluable tree
// (Node) that binding makes of it. Each node owns its result Value and reuses its buffer,
// so evaluation allocates nothing once string capacities have grown.
#include "xbase/value.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace xbase {

class Engine;
class Table;

namespace expr {

// --- parsed form ---------------------------------------------------------------------------

struct Ast
{
    enum Kind
    {
        Number,
        String,
        Logical,
        Date,
        DateTime,
        Null,
        Field,
        Call,
        Unary,
        Binary,
        And,
        Or,
        Not
    };
    Kind kind = Number;
    std::string op; // Unary: "-" "+"; Binary: + - * / % ^ = == <> < > <= >= $
    double number = 0;
    std::string text;
    bool logical = false;
    std::int32_t julian = 0;
    std::int32_t millis = 0;
    QByteArray alias; // Field: the table alias, empty for the primary table
    QByteArray name;  // Field and Call names, upper-case
    std::vector<std::unique_ptr<Ast>> args;
    int position = 0; // offset in the source, for messages
};

struct ParseError
{
    int code = 0;
    QString message;
};

// Parses a whole expression; nullptr with `error` set when malformed.
std::unique_ptr<Ast> parse(QByteArrayView text, const Engine& engine, ParseError& error);

// --- evaluable form ------------------------------------------------------------------------

class Node
{
public:
    virtual ~Node() = default;
    virtual const Value& eval() = 0;
    ValueType type() const { return m_v.type; }
    int width() const { return m_width; }
    // Constant subtrees (literals and pure functions of literals) are folded by the binder.
    virtual bool isConstant() const { return false; }

protected:
    explicit Node(ValueType t, int width = 0) : m_width(width) { m_v.type = t; }
    Value m_v;
    int m_width = 0;
};

using NodePtr = std::unique_ptr<Node>;

struct BindContext
{
    Table* primary = nullptr;
    std::vector<Table*> others;
    Engine* engine = nullptr;
    std::vector<Table*> used; // filled by the binder
    ParseError error;
};

// Binds a parsed expression to tables and checks its types; nullptr with ctx.error set.
NodePtr bind(const Ast& ast, BindContext& ctx);

// Function calls: typing at bind time, evaluation below.
NodePtr bindCall(const Ast& ast, std::vector<NodePtr> args, BindContext& ctx);

// Helpers shared by nodes.
// A value type as error messages name it: "character", "numeric", "date", "logical", "datetime".
const char* typeName(ValueType t);
bool stringsEqual(const std::string& a, const std::string& b, bool exact);
int compareStrings(const std::string& a, const std::string& b, bool exact);
bool isEmptyValue(const Value& v);

} // namespace expr
} // namespace xbase
