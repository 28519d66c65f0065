/*
 * Compiles dBASE/FoxPro expression text in two stages: expr::parse builds a syntax tree, then
 * expr::bind resolves it against the primary table, the alias tables and the engine into an
 * evaluable node tree. Expression wraps one bound tree together with its source text and the
 * tables it reads. SortKey splits a top-level "+" chain into separately bound parts and writes
 * them side by side as fixed-width byte keys. The free functions turn outside values into literal
 * text that can be placed in an expression. Every compile reports failure through optional code
 * and message pointers and returns nullptr.
 */
#include "xbase/expression.h"

#include "xbase/codepage.h"
#include "xbase/engine.h"
#include "xbase/expr_nodes_p.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <cmath>
#include <cstring>

namespace xbase {

Expression::~Expression() = default;

// Either out-pointer may be null. A parse failure passes the parser's code and message through
// unchanged. A bind failure falls back to rc::ErrorExpression when the binder left its code at 0,
// and it appends the source text to the message. On success the code is set to 0.
std::unique_ptr<Expression> Expression::compile(QByteArrayView text, Table& table,
                                                const std::vector<Table*>& others, int* code,
                                                QString* message)
{
    expr::ParseError perr;
    auto ast = expr::parse(text, table.engine(), perr);
    if (!ast) {
        if (code)
            *code = perr.code;
        if (message)
            *message = perr.message;
        return nullptr;
    }
    expr::BindContext ctx;
    ctx.primary = &table;
    ctx.others = others;
    ctx.engine = &table.engine();
    auto root = expr::bind(*ast, ctx);
    if (!root) {
        if (code)
            *code = ctx.error.code ? ctx.error.code : rc::ErrorExpression;
        if (message)
            *message = ctx.error.message +
                       QStringLiteral(" in \"%1\"").arg(QString::fromLatin1(text.data(), text.size()));
        return nullptr;
    }
    std::unique_ptr<Expression> e(new Expression);
    e->m_root = std::move(root);
    e->m_text = QByteArray(text.data(), text.size());
    // The binder collects the tables the tree actually reads in ctx.used, which is what tables()
    // later reports.
    e->m_tables = std::move(ctx.used);
    if (code)
        *code = 0;
    return e;
}

ValueType Expression::type() const
{
    return m_root->type();
}

int Expression::width() const
{
    return m_root->width();
}

const Value& Expression::evaluate()
{
    return m_root->eval();
}

bool Expression::isTrue()
{
    const Value& v = m_root->eval();
    // Only a Logical result that is set and not null counts as true, so a null .T. or a numeric 1
    // gives false.
    return v.type == ValueType::Logical && v.logical && !v.null;
}

// --- sort keys -------------------------------------------------------------------------------

struct SortKey::Part
{
    expr::NodePtr node;
    int width = 0;
    char pad = ' ';
};

SortKey::~SortKey() = default;

namespace {

// Only the left operand is recursed into, so a left-nested chain ((A+B)+C) comes out as [A, B, C]
// in source order. The "+" nodes themselves are dropped, and a non-"+" root becomes the single
// part.
void flattenPlus(std::unique_ptr<expr::Ast> ast, std::vector<std::unique_ptr<expr::Ast>>& out)
{
    if (ast->kind == expr::Ast::Binary && ast->op == "+") {
        auto right = std::move(ast->args[1]);
        flattenPlus(std::move(ast->args[0]), out);
        out.push_back(std::move(right));
        return;
    }
    out.push_back(std::move(ast));
}

} // namespace

std::unique_ptr<SortKey> SortKey::compile(QByteArrayView text, Table& table,
                                          const std::vector<Table*>& others, int* code, QString* message)
{
    expr::ParseError perr;
    auto ast = expr::parse(text, table.engine(), perr);
    if (!ast) {
        if (code)
            *code = perr.code;
        if (message)
            *message = perr.message;
        return nullptr;
    }
    // Parts joined by "+" sort one after the other, whatever their types ("NODELEVEL+POSITION"
    // sorts by level, then position; it is not a sum).
    std::vector<std::unique_ptr<expr::Ast>> parts;
    flattenPlus(std::move(ast), parts);
    std::unique_ptr<SortKey> key(new SortKey);
    expr::BindContext ctx;
    ctx.primary = &table;
    ctx.others = others;
    ctx.engine = &table.engine();
    for (auto& partAst : parts) {
        // This is read from the syntax tree before binding, because only the call's name decides
        // the pad byte used below.
        const bool descendText = partAst->kind == expr::Ast::Call && partAst->name == "DESCEND";
        auto node = expr::bind(*partAst, ctx);
        if (!node) {
            if (code)
                *code = ctx.error.code ? ctx.error.code : rc::ErrorExpression;
            if (message)
                *message = ctx.error.message +
                           QStringLiteral(" in \"%1\"").arg(QString::fromLatin1(text.data(), text.size()));
            return nullptr;
        }
        auto part = std::make_unique<Part>();
        switch (node->type()) {
        case ValueType::Character:
            // A character part takes its node's width, capped at 1024, or 254 when the width is
            // not known (0 or less). For example, a C(10) field gives 10 bytes.
            part->width = node->width() > 0 ? std::min(node->width(), 1024) : 254;
            // DESCEND text is padded with byte 0xE0 and other text with spaces, so a shorter
            // string sorts as though it were filled out with that byte.
            part->pad = descendText ? char(0xE0) : ' ';
            break;
        case ValueType::Logical:
            part->width = 1;
            break;
        // Numeric, date and date-time parts each take 8 bytes. For example, "NAME+AGE" with NAME
        // C(20) and AGE numeric has a width of 20 + 8 = 28.
        default:
            part->width = 8;
            break;
        }
        part->node = std::move(node);
        key->m_width += part->width;
        key->m_parts.push_back(std::move(part));
    }
    // One context is shared across all parts, so this holds the union of the tables every part
    // reads.
    key->m_tables = std::move(ctx.used);
    if (code)
        *code = 0;
    return key;
}

// The caller's buffer must hold width() bytes, and parts are written back to back in compile
// order. Text is cut to the part's width or padded with its pad byte; other types use ascendBytes,
// cut or padded with zero bytes. For example, "AB" in a 4-byte ascending part becomes "AB  ".
void SortKey::build(std::uint8_t* out)
{
    for (const auto& part : m_parts) {
        const Value& v = part->node->eval();
        if (v.type == ValueType::Character) {
            const std::size_t n = std::min<std::size_t>(v.text.size(), std::size_t(part->width));
            std::memcpy(out, v.text.data(), n);
            std::memset(out + n, part->pad, std::size_t(part->width) - n);
        } else {
            const QByteArray b = ascendBytes(v);
            const std::size_t n = std::min<std::size_t>(std::size_t(b.size()), std::size_t(part->width));
            std::memcpy(out, b.constData(), n);
            std::memset(out + n, 0, std::size_t(part->width) - n);
        }
        out += part->width;
    }
}

// --- literals --------------------------------------------------------------------------------

std::optional<QByteArray> quoteText(QByteArrayView bytes)
{
    // Text holding NUL, CR or LF cannot be quoted at all. Delimiters are tried in the order ', ",
    // [ ]: It's becomes "It's", and text with both quote kinds goes in brackets. Empty input gives
    // ''.
    for (char c : bytes)
        if (c == '\0' || c == '\r' || c == '\n')
            return std::nullopt;
    const QByteArray body(bytes.data(), bytes.size());
    if (!body.contains('\''))
        return '\'' + body + '\'';
    if (!body.contains('"'))
        return '"' + body + '"';
    if (!body.contains(']'))
        return '[' + body + ']';
    return std::nullopt;
}

// Text the codec cannot encode without loss gives nullopt, so substituted characters never reach
// the expression.
std::optional<QByteArray> quoteText(QStringView text, const Codec& codec)
{
    bool lossless = true;
    const QByteArray bytes = codec.encode(text, &lossless);
    if (!lossless)
        return std::nullopt;
    return quoteText(bytes);
}

QByteArray integerLiteral(std::int64_t n)
{
    return QByteArray::number(qlonglong(n));
}

// NaN and infinities have no literal form; finite values use the shortest text that shortestNumber
// gives.
std::optional<QByteArray> numberLiteral(double n)
{
    if (!std::isfinite(n))
        return std::nullopt;
    return shortestNumber(n);
}

// The input is validated by converting it to a Julian day and back, so the literal is always in
// dtosFromJulian's form.
std::optional<QByteArray> dtosLiteral(QByteArrayView ccyymmdd)
{
    const auto jd = julianFromDtos(ccyymmdd);
    if (!jd)
        return std::nullopt;
    return dtosLiteral(*jd);
}

std::optional<QByteArray> dtosLiteral(std::int32_t julian)
{
    if (julian < 0)
        return std::nullopt;
    return '\'' + dtosFromJulian(julian) + '\'';
}

// The limit is 1 to 10 characters, with a letter or underscore first and letters, digits or
// underscores after it. Lowercase ASCII is raised by 32 to uppercase, so "cust_id2" gives
// "CUST_ID2" and "2abc" gives nullopt.
std::optional<QByteArray> fieldNameLiteral(QByteArrayView name)
{
    if (name.isEmpty() || name.size() > 10)
        return std::nullopt;
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return std::nullopt;
        out.append(char(c >= 'a' && c <= 'z' ? c - 32 : c));
    }
    return out;
}

} // namespace xbase
