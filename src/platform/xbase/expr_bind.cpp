// Binding: fields resolved to tables, operator types checked, constants folded; and the
// operator nodes themselves.
#include "xbase/engine.h"
#include "xbase/expr_nodes_p.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <cmath>
#include <cstring>

namespace xbase::expr {

namespace {

// Assembles a little-endian 32-bit value and returns it signed, so the bytes FF FF FF FF read as
// -1.
std::int32_t le32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

// --- leaves --------------------------------------------------------------------------------

class Literal final : public Node
{
public:
    // The value is kept once; `eval` returns the same reference every time, and `isConstant` lets
    // parent nodes fold it.
    explicit Literal(const Value& v, int width) : Node(v.type, width) { m_v = v; }
    const Value& eval() override { return m_v; }
    bool isConstant() const override { return true; }
};

// Reads one field of the table's current evaluation record. The header index addresses the raw
// descriptor list (hidden fields counted); the visible index is what `memoFor` takes. Each `eval`
// reuses `m_v` and writes only the member that matches the field's type.
class FieldRef final : public Node
{
public:
    FieldRef(Table& table, int headerIndex, int visibleIndex, ValueType t, int width)
        : Node(t, width), m_table(&table), m_headerIndex(headerIndex), m_visible(visibleIndex)
    {}

    const Value& eval() override
    {
        const FieldDesc& d = m_table->header().fields[std::size_t(m_headerIndex)];
        const std::uint8_t* rec = m_table->evalRecord();
        const std::uint8_t* p = rec + d.offset;
        // NULL is read only when the field has a null bit. The value bytes are decoded either way,
        // so a NULL field still carries whatever is stored.
        m_v.null = d.nullBit >= 0 && m_table->fieldNull(d, rec);
        switch (d.type) {
        case 'C':
            m_v.text.assign(reinterpret_cast<const char*>(p), std::size_t(d.width));
            break;
        case 'V':
        case 'Q': {
            // For V and Q fields, a set length bit in _NullFlags means the field's last byte holds
            // the used length, capped at width - 1. With width 10, a last byte of 4 gives 4 bytes
            // and 200 gives 9; without the bit, the full width is used.
            int len = d.width;
            if (d.varBit >= 0) {
                const FieldDesc& nf = m_table->header().fields[std::size_t(m_table->header().nullFlagsField)];
                if (rec[nf.offset + d.varBit / 8] & (1 << (d.varBit % 8)))
                    len = std::min<int>(p[d.width - 1], d.width - 1);
            }
            m_v.text.assign(reinterpret_cast<const char*>(p), std::size_t(len));
            break;
        }
        case 'N':
        case 'F':
            m_v.number = parseNumber(QByteArrayView(reinterpret_cast<const char*>(p), d.width));
            break;
        case 'I':
            m_v.number = le32(p);
            break;
        case 'B': {
            double v;
            std::memcpy(&v, p, 8);
            // Stored NaN or infinity reads as 0.
            m_v.number = std::isfinite(v) ? v : 0;
            break;
        }
        case 'Y': {
            std::int64_t v;
            std::memcpy(&v, p, 8);
            // Currency is a 64-bit integer scaled by 10000, so a stored 125000 reads as 12.5.
            m_v.number = double(v) / 10000.0;
            break;
        }
        case 'D': {
            const auto jd = julianFromDtos(QByteArrayView(reinterpret_cast<const char*>(p), 8));
            // A date that does not parse reads as 0, the empty date.
            m_v.julian = jd ? *jd : 0;
            break;
        }
        case 'T': {
            const std::int32_t jd = le32(p);
            const std::int32_t ms = le32(p + 4);
            // A day number outside the accepted range reads as the empty datetime. Milliseconds
            // outside one day, or on an empty day, read as 0.
            m_v.julian = jd > 0 && jd < 5373484 ? jd : 0;
            m_v.millis = m_v.julian && ms >= 0 && ms < 86400000 ? ms : 0;
            break;
        }
        case 'L':
            // Only T, t, Y and y are true; any other byte reads as false.
            m_v.logical = *p == 'T' || *p == 't' || *p == 'Y' || *p == 'y';
            break;
        default: { // memo types
            // Every type not listed above is read as memo text through the table.
            const QByteArray bytes = m_table->memoFor(m_visible, rec);
            m_v.text.assign(bytes.constData(), std::size_t(bytes.size()));
            break;
        }
        }
        return m_v;
    }

private:
    Table* m_table;
    int m_headerIndex;
    int m_visible;
};

// --- operators -----------------------------------------------------------------------------

class Negate final : public Node
{
public:
    explicit Negate(NodePtr a) : Node(ValueType::Numeric), m_a(std::move(a)) {}
    const Value& eval() override
    {
        const Value& a = m_a->eval();
        // The null flag is carried through, and the number is negated even when the operand is
        // NULL.
        m_v.null = a.null;
        m_v.number = -a.number;
        return m_v;
    }

private:
    NodePtr m_a;
};

class Not final : public Node
{
public:
    explicit Not(NodePtr a) : Node(ValueType::Logical), m_a(std::move(a)) {}
    const Value& eval() override
    {
        const Value& a = m_a->eval();
        m_v.null = a.null;
        // A NULL operand gives a NULL result whose logical value is false.
        m_v.logical = !a.null && !a.logical;
        return m_v;
    }

private:
    NodePtr m_a;
};

class AndOr final : public Node
{
public:
    AndOr(bool isAnd, NodePtr a, NodePtr b)
        : Node(ValueType::Logical), m_and(isAnd), m_a(std::move(a)), m_b(std::move(b))
    {}
    const Value& eval() override
    {
        // Short-circuits: the right operand is evaluated only when the left does not decide. NULL
        // counts as false on both sides, so .NULL. .OR. .T. gives .T., and .F. .AND. x never
        // evaluates x.
        const Value& a = m_a->eval();
        const bool av = a.logical && !a.null;
        if (m_and && !av) {
            m_v.logical = false;
            return m_v;
        }
        if (!m_and && av) {
            m_v.logical = true;
            return m_v;
        }
        const Value& b = m_b->eval();
        m_v.logical = b.logical && !b.null;
        return m_v;
    }

private:
    bool m_and;
    NodePtr m_a, m_b;
};

class Arith final : public Node
{
public:
    Arith(char op, NodePtr a, NodePtr b, ValueType result, int width = 0)
        : Node(result, width), m_op(op), m_a(std::move(a)), m_b(std::move(b))
    {}
    const Value& eval() override
    {
        const Value& a = m_a->eval();
        const Value& b = m_b->eval();
        // The branch is chosen from the operands' runtime types; `bind` admits only these pairs,
        // and any other pair falls through to concatenation.
        m_v.null = a.null || b.null;
        const ValueType ta = a.type, tb = b.type;
        if (ta == ValueType::Numeric && tb == ValueType::Numeric) {
            const double x = a.number, y = b.number;
            switch (m_op) {
            case '+':
                m_v.number = x + y;
                break;
            case '-':
                m_v.number = x - y;
                break;
            case '*':
                m_v.number = x * y;
                break;
            case '/':
                m_v.number = y == 0 ? 0 : x / y;
                break;
            case '%':
                // Division or modulo by zero gives 0. Modulo uses floor, so the result takes the
                // divisor's sign: -7 % 3 = -7 - 3 * floor(-2.33) = 2.
                m_v.number = y == 0 ? 0 : x - y * std::floor(x / y);
                break;
            case '^':
                m_v.number = std::pow(x, y);
                break;
            }
            // Overflow or a NaN from any numeric operator becomes 0.
            if (!std::isfinite(m_v.number))
                m_v.number = 0;
            return m_v;
        }
        if (ta == ValueType::Date && tb == ValueType::Numeric) {
            // The number is rounded to whole days. An empty date stays empty, and a result below 0
            // becomes 0: day 10 - 20 gives 0.
            const long d = long(std::lround(b.number));
            m_v.julian = a.julian == 0 ? 0 : std::int32_t(m_op == '+' ? a.julian + d : a.julian - d);
            if (m_v.julian < 0)
                m_v.julian = 0;
            return m_v;
        }
        if (ta == ValueType::Numeric && tb == ValueType::Date) {
            // Only '+' reaches this pair, because `bind` refuses number minus date.
            m_v.julian = b.julian == 0 ? 0 : std::int32_t(b.julian + std::lround(a.number));
            return m_v;
        }
        if (ta == ValueType::Date && tb == ValueType::Date) {
            // Date minus date gives a count of days.
            m_v.number = double(a.julian) - double(b.julian);
            return m_v;
        }
        if (ta == ValueType::DateTime && tb == ValueType::Numeric) {
            // The datetime is turned into total seconds, shifted, and split back into day and
            // milliseconds. Day J at 23:59:59 (86399000 ms) plus 2 seconds gives day J+1 at 1000
            // ms.
            const double secs = (m_op == '+' ? 1 : -1) * b.number;
            const double total = double(a.julian) * 86400.0 + a.millis / 1000.0 + secs;
            m_v.julian = a.julian == 0 ? 0 : std::int32_t(std::floor(total / 86400.0));
            m_v.millis =
                a.julian == 0 ? 0 : std::int32_t(std::lround((total - m_v.julian * 86400.0) * 1000.0));
            return m_v;
        }
        if (ta == ValueType::DateTime && tb == ValueType::DateTime) {
            // The difference is in seconds, with the milliseconds as a fraction.
            m_v.number = (double(a.julian) - b.julian) * 86400.0 + (a.millis - b.millis) / 1000.0;
            return m_v;
        }
        // Character concatenation; '-' moves the left operand's trailing blanks to the end.
        if (m_op == '+') {
            m_v.text.assign(a.text);
            m_v.text.append(b.text);
        } else {
            // "ab  " - "cd" gives "abcd  ": the blanks are trimmed, the right text is appended,
            // and the same number of blanks is added back.
            std::size_t end = a.text.size();
            while (end > 0 && a.text[end - 1] == ' ')
                --end;
            m_v.text.assign(a.text, 0, end);
            m_v.text.append(b.text);
            m_v.text.append(a.text.size() - end, ' ');
        }
        return m_v;
    }

private:
    char m_op;
    NodePtr m_a, m_b;
};

class Compare final : public Node
{
public:
    Compare(std::string op, NodePtr a, NodePtr b, Engine* engine)
        : Node(ValueType::Logical), m_op(std::move(op)), m_a(std::move(a)), m_b(std::move(b)),
          m_engine(engine)
    {}
    const Value& eval() override
    {
        const Value& a = m_a->eval();
        const Value& b = m_b->eval();
        // Any NULL operand makes every operator false, "<>" included.
        if (a.null || b.null) {
            m_v.logical = false;
            return m_v;
        }
        int c = 0;
        switch (a.type) {
        case ValueType::Character:
            if (m_op == "$") {
                // "$" is true when the left text occurs in the right; an empty left text is always
                // false.
                m_v.logical = !a.text.empty() && b.text.find(a.text) != std::string::npos;
                return m_v;
            }
            if (m_op == "==") {
                // "==" compares bytes exactly, whatever SET EXACT says.
                m_v.logical = a.text == b.text;
                return m_v;
            }
            if (m_op == "=" || m_op == "<>") {
                // SET EXACT is read from the engine at each evaluation, so the same node follows
                // later changes of the switch.
                const bool eq = stringsEqual(a.text, b.text, m_engine && m_engine->exact());
                m_v.logical = m_op == "=" ? eq : !eq;
                return m_v;
            }
            c = compareStrings(a.text, b.text, m_engine && m_engine->exact());
            break;
        case ValueType::Numeric:
            c = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
            break;
        case ValueType::Date:
            c = a.julian < b.julian ? -1 : (a.julian > b.julian ? 1 : 0);
            break;
        case ValueType::DateTime:
            c = a.julian != b.julian ? (a.julian < b.julian ? -1 : 1)
                                     : (a.millis < b.millis ? -1 : (a.millis > b.millis ? 1 : 0));
            break;
        case ValueType::Logical:
            // Logical values order .F. before .T.
            c = int(a.logical) - int(b.logical);
            break;
        }
        // Any operator not tested before the final branch is treated as ">=".
        if (m_op == "=" || m_op == "==")
            m_v.logical = c == 0;
        else if (m_op == "<>")
            m_v.logical = c != 0;
        else if (m_op == "<")
            m_v.logical = c < 0;
        else if (m_op == ">")
            m_v.logical = c > 0;
        else if (m_op == "<=")
            m_v.logical = c <= 0;
        else
            m_v.logical = c >= 0;
        return m_v;
    }

private:
    std::string m_op;
    NodePtr m_a, m_b;
    Engine* m_engine;
};

NodePtr failBind(BindContext& ctx, int code, const QString& msg, int position)
{
    // Only the first error is kept, so the innermost failure survives as the calls return.
    // Positions are reported from 1: position 0 reads "position 1".
    if (ctx.error.code == 0) {
        ctx.error.code = code;
        ctx.error.message = QStringLiteral("%1 (position %2)").arg(msg).arg(position + 1);
    }
    return nullptr;
}

NodePtr fold(NodePtr n)
{
    // The subtree is evaluated once, its value copied into a Literal of the same width, and the
    // original node is destroyed.
    const Value v = n->eval();
    return std::make_unique<Literal>(v, n->width());
}

NodePtr bindField(const Ast& ast, BindContext& ctx)
{
    // With an alias, the primary table is tried first, then the others in order. Without an alias,
    // the primary table is used; with neither, binding fails.
    Table* table = ctx.primary;
    if (!ast.alias.isEmpty()) {
        table = nullptr;
        const QString alias = QString::fromLatin1(ast.alias);
        if (ctx.primary && ctx.primary->alias().compare(alias, Qt::CaseInsensitive) == 0)
            table = ctx.primary;
        for (Table* t : ctx.others)
            if (!table && t && t->alias().compare(alias, Qt::CaseInsensitive) == 0)
                table = t;
        if (!table)
            return failBind(ctx, rc::ErrorExpressionField, QStringLiteral("unknown alias %1").arg(alias),
                            ast.position);
    }
    if (!table)
        return failBind(ctx, rc::ErrorExpressionField,
                        QStringLiteral("no table for field %1").arg(QString::fromLatin1(ast.name)),
                        ast.position);
    int visible = table->fieldIndex(ast.name);
    // Long names from a database container are cut to ten characters in the table.
    if (visible < 0 && ast.name.size() > 10)
        visible = table->fieldIndex(ast.name.left(10));
    if (visible < 0)
        return failBind(
            ctx, rc::ErrorExpressionField,
            QStringLiteral("unknown field %1 in %2").arg(QString::fromLatin1(ast.name), table->alias()),
            ast.position);
    const FieldDesc& d = table->desc(visible);
    ValueType t = ValueType::Character;
    // Numeric, date, datetime and logical fields report width 0, and so do memos. C, V and Q keep
    // the field width, which character concatenation sums.
    int width = d.width;
    switch (d.type) {
    case 'N':
    case 'F':
    case 'I':
    case 'B':
    case 'Y':
        t = ValueType::Numeric;
        width = 0;
        break;
    case 'D':
        t = ValueType::Date;
        width = 0;
        break;
    case 'T':
        t = ValueType::DateTime;
        width = 0;
        break;
    case 'L':
        t = ValueType::Logical;
        width = 0;
        break;
    case 'C':
    case 'V':
    case 'Q':
        break;
    default:
        if (d.isMemo())
            width = 0; // variable
        break;
    }
    bool seen = false;
    // Each distinct table is added to `used` only once.
    for (Table* u : ctx.used)
        seen |= u == table;
    if (!seen)
        ctx.used.push_back(table);
    return std::make_unique<FieldRef>(*table, table->headerFieldIndex(visible), visible, t, width);
}

} // namespace

const char* typeName(ValueType t)
{
    switch (t) {
    case ValueType::Character:
        return "character";
    case ValueType::Numeric:
        return "numeric";
    case ValueType::Date:
        return "date";
    case ValueType::Logical:
        return "logical";
    case ValueType::DateTime:
        return "datetime";
    }
    // Reached only for a value outside the enum.
    return "?";
}

bool stringsEqual(const std::string& a, const std::string& b, bool exact)
{
    // With SET EXACT on, "ab " equals "ab".
    if (exact) {
        // Blanks pad the shorter one; trailing blanks do not count.
        std::size_t ea = a.size(), eb = b.size();
        while (ea > 0 && a[ea - 1] == ' ')
            --ea;
        while (eb > 0 && b[eb - 1] == ' ')
            --eb;
        return ea == eb && std::memcmp(a.data(), b.data(), ea) == 0;
    }
    // SET EXACT OFF: equal when the left begins with the whole right operand.
    return a.size() >= b.size() && std::memcmp(a.data(), b.data(), b.size()) == 0;
}

int compareStrings(const std::string& a, const std::string& b, bool exact)
{
    const std::size_t common = std::min(a.size(), b.size());
    // Bytes compare unsigned over the common length; a difference there decides.
    const int c = std::memcmp(a.data(), b.data(), common);
    if (c != 0)
        return c < 0 ? -1 : 1;
    if (a.size() == b.size())
        return 0;
    if (exact) {
        // The longer one is compared against blanks.
        const std::string& longer = a.size() > b.size() ? a : b;
        // The first non-blank byte past the common length decides. For "ab" against "ab\t", the
        // tab is below a blank, so "ab" compares greater.
        for (std::size_t i = common; i < longer.size(); ++i) {
            if (std::uint8_t(longer[i]) != ' ') {
                const int d = std::uint8_t(longer[i]) < ' ' ? -1 : 1;
                return a.size() > b.size() ? d : -d;
            }
        }
        return 0;
    }
    // EXACT OFF: a left operand that begins with the right one is equal to it.
    return a.size() > b.size() ? 0 : -1;
}

bool isEmptyValue(const Value& v)
{
    switch (v.type) {
    case ValueType::Character:
        // Text counts as empty when it holds only blanks, NULs, tabs, CRs and LFs; "" is empty. No
        // type looks at the null flag.
        for (char c : v.text)
            if (c != ' ' && c != '\0' && c != '\t' && c != '\r' && c != '\n')
                return false;
        return true;
    case ValueType::Numeric:
        return v.number == 0;
    case ValueType::Date:
        return v.julian == 0;
    case ValueType::DateTime:
        return v.julian == 0;
    case ValueType::Logical:
        return !v.logical;
    }
    return true;
}

NodePtr bind(const Ast& ast, BindContext& ctx)
{
    // Binds recursively. A failure records its error in `ctx` once and returns nullptr, which
    // every caller passes up.
    switch (ast.kind) {
    case Ast::Number:
        return std::make_unique<Literal>(Value::ofNumber(ast.number), 0);
    case Ast::String:
        return std::make_unique<Literal>(Value::ofText(ast.text), int(ast.text.size()));
    case Ast::Logical:
        return std::make_unique<Literal>(Value::ofLogical(ast.logical), 0);
    case Ast::Date:
        return std::make_unique<Literal>(Value::ofDate(ast.julian), 0);
    case Ast::DateTime:
        return std::make_unique<Literal>(Value::ofDateTime(ast.julian, ast.millis), 0);
    case Ast::Null: {
        // .NULL. is typed logical with the null flag set, which is why comparisons make an
        // exception for it below.
        Value v = Value::ofLogical(false);
        v.null = true;
        return std::make_unique<Literal>(v, 0);
    }
    case Ast::Field:
        return bindField(ast, ctx);
    case Ast::Call: {
        std::vector<NodePtr> args;
        for (const auto& a : ast.args) {
            NodePtr n = bind(*a, ctx);
            if (!n)
                return nullptr;
            args.push_back(std::move(n));
        }
        bool constant = true;
        for (const auto& a : args)
            constant &= a->isConstant();
        NodePtr call = bindCall(ast, std::move(args), ctx);
        // A call is folded only when all of its arguments are constant and the bound call also
        // reports itself constant.
        if (call && constant && call->isConstant())
            return fold(std::move(call));
        return call;
    }
    case Ast::Not: {
        NodePtr a = bind(*ast.args[0], ctx);
        if (!a)
            return nullptr;
        if (a->type() != ValueType::Logical)
            return failBind(ctx, rc::ErrorExpressionType,
                            QStringLiteral(".NOT. needs a logical operand, not %1").arg(typeName(a->type())),
                            ast.position);
        const bool constant = a->isConstant();
        NodePtr n = std::make_unique<Not>(std::move(a));
        return constant ? fold(std::move(n)) : std::move(n);
    }
    case Ast::And:
    case Ast::Or: {
        NodePtr a = bind(*ast.args[0], ctx);
        if (!a)
            return nullptr;
        NodePtr b = bind(*ast.args[1], ctx);
        if (!b)
            return nullptr;
        if (a->type() != ValueType::Logical || b->type() != ValueType::Logical)
            return failBind(
                ctx, rc::ErrorExpressionType,
                QStringLiteral("%1 needs logical operands").arg(ast.kind == Ast::And ? ".AND." : ".OR."),
                ast.position);
        // .AND. and .OR. are never folded, even over constants.
        return std::make_unique<AndOr>(ast.kind == Ast::And, std::move(a), std::move(b));
    }
    case Ast::Unary: {
        NodePtr a = bind(*ast.args[0], ctx);
        if (!a)
            return nullptr;
        if (a->type() != ValueType::Numeric)
            return failBind(ctx, rc::ErrorExpressionType,
                            QStringLiteral("unary %1 needs a number").arg(QString::fromStdString(ast.op)),
                            ast.position);
        // Unary plus returns the operand node itself.
        if (ast.op == "+")
            return a;
        const bool constant = a->isConstant();
        NodePtr n = std::make_unique<Negate>(std::move(a));
        return constant ? fold(std::move(n)) : std::move(n);
    }
    case Ast::Binary: {
        NodePtr a = bind(*ast.args[0], ctx);
        if (!a)
            return nullptr;
        NodePtr b = bind(*ast.args[1], ctx);
        if (!b)
            return nullptr;
        const ValueType ta = a->type(), tb = b->type();
        const std::string& op = ast.op;
        const bool constant = a->isConstant() && b->isConstant();
        auto mismatch = [&]() {
            return failBind(ctx, rc::ErrorExpressionType,
                            QStringLiteral("operator %1 does not take %2 and %3")
                                .arg(QString::fromStdString(op), typeName(ta), typeName(tb)),
                            ast.position);
        };
        NodePtr n;
        if (op == "+" || op == "-") {
            ValueType result;
            int width = 0;
            if (ta == ValueType::Numeric && tb == ValueType::Numeric)
                result = ValueType::Numeric;
            else if (ta == ValueType::Character && tb == ValueType::Character) {
                result = ValueType::Character;
                // A 10-character field plus "xy" has width 12.
                width = a->width() + b->width();
            } else if (ta == ValueType::Date && tb == ValueType::Numeric)
                result = ValueType::Date;
            else if (op == "+" && ta == ValueType::Numeric && tb == ValueType::Date)
                result = ValueType::Date;
            else if (op == "-" && ta == ValueType::Date && tb == ValueType::Date)
                result = ValueType::Numeric;
            else if (ta == ValueType::DateTime && tb == ValueType::Numeric)
                result = ValueType::DateTime;
            else if (op == "-" && ta == ValueType::DateTime && tb == ValueType::DateTime)
                result = ValueType::Numeric;
            else
                return mismatch();
            n = std::make_unique<Arith>(op[0], std::move(a), std::move(b), result, width);
        } else if (op == "*" || op == "/" || op == "%" || op == "^") {
            if (ta != ValueType::Numeric || tb != ValueType::Numeric)
                return mismatch();
            n = std::make_unique<Arith>(op[0], std::move(a), std::move(b), ValueType::Numeric);
        } else if (op == "$") {
            if (ta != ValueType::Character || tb != ValueType::Character)
                return mismatch();
            n = std::make_unique<Compare>(op, std::move(a), std::move(b), ctx.engine);
        } else {
            // A .NULL. literal compares with anything (and is never equal).
            const bool nullLiteral =
                (a->isConstant() && a->eval().null) || (b->isConstant() && b->eval().null);
            if (ta != tb && !nullLiteral)
                return mismatch();
            if (ta == ValueType::Logical && op != "=" && op != "==" && op != "<>" && !nullLiteral)
                return mismatch();
            n = std::make_unique<Compare>(op, std::move(a), std::move(b), ctx.engine);
        }
        // Comparisons of constants depend on SET EXACT at evaluation time: keep them live.
        const bool pure = !(op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=");
        if (constant && pure)
            return fold(std::move(n));
        return n;
    }
    }
    // Reached only for an AST kind that no case handles.
    return failBind(ctx, rc::ErrorExpression, QStringLiteral("malformed expression"), ast.position);
}

} // namespace xbase::expr
