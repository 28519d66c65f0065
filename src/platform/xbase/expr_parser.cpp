// Lexer and recursive-descent parser of the expression language.
#include "xbase/engine.h"
#include "xbase/expr_nodes_p.h"
#include "xbase/result.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace xbase::expr {

namespace {

// Nesting limit checked in parseOr, parseNot, parseUnary and at each function call, so every
// parenthesised group, function argument, NOT and unary sign adds one level; past 200 the parse
// fails with a message instead of recursing further.
constexpr int kMaxDepth = 200; // nesting beyond this is refused, not a stack overflow

// One lexed token; `position` is the byte offset of its first character after skipped whitespace,
// and an End token sits at the source length.
struct Token
{
    enum Kind
    {
        End,
        Number,
        String,
        Ident,
        Op,
        LParen,
        RParen,
        Comma,
        Arrow,
        Dot,
        DotWord,
        DateLit
    };
    Kind kind = End;
    std::string text; // operator text, identifier (upper-case), string body, dot word
    double number = 0;
    int position = 0;
};

// Keeps one lookahead token in m_tok: each parse method starts with m_tok on its first token and
// returns with m_tok on the first token it did not consume. Every failure goes through fail into
// the caller's ParseError and surfaces as a null tree.
class Parser
{
public:
    Parser(QByteArrayView src, const Engine& engine, ParseError& error)
        : m_src(src), m_engine(engine), m_error(error)
    {}

    // The first next() primes the lookahead; after the top-level parseOr, any token other than End
    // means trailing text, e.g. "1 2" stops at the second number.
    std::unique_ptr<Ast> run()
    {
        if (!next())
            return nullptr;
        if (m_tok.kind == Token::End)
            return fail(rc::ErrorExpression, QStringLiteral("empty expression"));
        auto e = parseOr();
        if (!e)
            return nullptr;
        if (m_tok.kind != Token::End)
            return fail(rc::ErrorExpression, QStringLiteral("unexpected '%1'").arg(tokenText()));
        return e;
    }

private:
    // Keeps only the first error, so an outer caller cannot overwrite the more precise inner
    // message; the position is 1-based, e.g. "1 +" ends with End at offset 3 and reports
    // "expression ends too early at position 4".
    std::nullptr_t fail(int code, const QString& msg)
    {
        if (m_error.code == 0) {
            m_error.code = code;
            m_error.message = QStringLiteral("%1 at position %2 of \"%3\"")
                                  .arg(msg)
                                  .arg(m_tok.position + 1)
                                  .arg(QString::fromLatin1(m_src.data(), m_src.size()));
        }
        return nullptr;
    }

    // Ident text is already upper-cased here, and DotWord text lacks its dots, so parsePrimary
    // wraps it as ".%1.".
    QString tokenText() const
    {
        switch (m_tok.kind) {
        case Token::End:
            return QStringLiteral("end");
        case Token::LParen:
            return QStringLiteral("(");
        case Token::RParen:
            return QStringLiteral(")");
        case Token::Comma:
            return QStringLiteral(",");
        case Token::Arrow:
            return QStringLiteral("->");
        case Token::Dot:
            return QStringLiteral(".");
        default:
            return QString::fromLatin1(m_tok.text.data(), qsizetype(m_tok.text.size()));
        }
    }

    // Returns '\0' past the end; the digit and identifier loops then stop without separate bounds
    // checks, because '\0' is neither.
    char peekChar(int ahead = 0) const
    {
        const int p = m_pos + ahead;
        return p < m_src.size() ? m_src[p] : '\0';
    }

    static bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    // Reached on a digit or on a '.' followed by a digit. "12.5" takes the fraction; "12." keeps
    // the dot as part of the number unless a letter follows, so "12.AND." leaves ".AND." for the
    // next token. An exponent needs a digit after 'e' or after its sign: "1e-5" is one number,
    // while "1e" lexes as 1 then the identifier E.
    bool lexNumber()
    {
        const int start = m_pos;
        while (std::isdigit(static_cast<unsigned char>(peekChar())))
            ++m_pos;
        if (peekChar() == '.' && std::isdigit(static_cast<unsigned char>(peekChar(1)))) {
            ++m_pos;
            while (std::isdigit(static_cast<unsigned char>(peekChar())))
                ++m_pos;
        } else if (peekChar() == '.' && !std::isalpha(static_cast<unsigned char>(peekChar(1)))) {
            ++m_pos; // "12." is a number
        }
        if ((peekChar() == 'e' || peekChar() == 'E') &&
            (std::isdigit(static_cast<unsigned char>(peekChar(1))) ||
             ((peekChar(1) == '+' || peekChar(1) == '-') &&
              std::isdigit(static_cast<unsigned char>(peekChar(2)))))) {
            // Skips the 'e' and either the sign or the first exponent digit.
            m_pos += 2;
            while (std::isdigit(static_cast<unsigned char>(peekChar())))
                ++m_pos;
        }
        m_tok.kind = Token::Number;
        m_tok.number = parseNumber(m_src.sliced(start, m_pos - start));
        m_tok.text.assign(m_src.data() + start, std::size_t(m_pos - start));
        return true;
    }

    // Returns false only after fail has recorded an error; at end of input it yields an End token
    // and true.
    bool next()
    {
        while (m_pos < m_src.size() && std::isspace(static_cast<unsigned char>(m_src[m_pos])))
            ++m_pos;
        m_tok = Token{};
        m_tok.position = m_pos;
        if (m_pos >= m_src.size())
            return true;
        const char c = m_src[m_pos];
        if (std::isdigit(static_cast<unsigned char>(c)))
            return lexNumber();
        // Dot words match case-insensitively and need their closing dot, so ".t." is true but ".T"
        // alone is not a word.
        if (c == '.') {
            // .AND. .OR. .NOT. .T. .F. .Y. .N. .NULL. or a number such as .5
            static const char* words[] = {"AND", "OR", "NOT", "T", "F", "Y", "N", "NULL"};
            for (const char* w : words) {
                const int n = int(std::strlen(w));
                // Skips a word whose closing dot would lie beyond the source, keeping the index
                // m_pos + 1 + n in range.
                if (m_pos + n + 1 >= m_src.size())
                    continue;
                bool match = true;
                for (int i = 0; match && i < n; ++i)
                    match = std::toupper(static_cast<unsigned char>(m_src[m_pos + 1 + i])) == w[i];
                if (match && m_src[m_pos + 1 + n] == '.') {
                    m_tok.kind = Token::DotWord;
                    m_tok.text = w;
                    m_pos += n + 2;
                    return true;
                }
            }
            // ".5" is a number; any other lone '.' becomes a Dot token, used only as an alias
            // separator in "A.FIELD".
            if (std::isdigit(static_cast<unsigned char>(peekChar(1))))
                return lexNumber();
            m_tok.kind = Token::Dot;
            ++m_pos;
            return true;
        }
        // Identifiers are upper-cased here, which makes field names, function names and bare
        // AND/OR/NOT case-insensitive.
        if (identStart(c)) {
            const int start = m_pos;
            while (identChar(peekChar()))
                ++m_pos;
            m_tok.kind = Token::Ident;
            m_tok.text.assign(m_src.data() + start, std::size_t(m_pos - start));
            for (char& ch : m_tok.text)
                ch = char(std::toupper(static_cast<unsigned char>(ch)));
            return true;
        }
        // No escapes: the body runs to the first matching delimiter, '[' closing with ']' and
        // quotes with themselves.
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const int start = m_pos + 1;
            int end = start;
            while (end < m_src.size() && m_src[end] != close)
                ++end;
            // The comma operator discards fail's nullptr and returns false.
            if (end >= m_src.size())
                return fail(rc::ErrorExpression,
                            QStringLiteral("string without its closing %1").arg(QChar(close))),
                       false;
            m_tok.kind = Token::String;
            m_tok.text.assign(m_src.data() + start, std::size_t(end - start));
            m_pos = end + 1;
            return true;
        }
        // Only the raw text between the braces is kept; parseDateLiteral interprets it when the
        // primary is parsed.
        if (c == '{') {
            const int start = m_pos + 1;
            int end = start;
            while (end < m_src.size() && m_src[end] != '}')
                ++end;
            if (end >= m_src.size())
                return fail(rc::ErrorExpression, QStringLiteral("date without its closing }")), false;
            m_tok.kind = Token::DateLit;
            m_tok.text.assign(m_src.data() + start, std::size_t(end - start));
            m_pos = end + 1;
            return true;
        }
        // Every remaining character starts as an Op with m_pos already past it; the parenthesis
        // and comma cases then change the kind. "**" is stored as "^" and "!=" as "<>", so later
        // stages see one spelling; '#' stays as is until parseRelation.
        m_tok.kind = Token::Op;
        ++m_pos;
        switch (c) {
        case '(':
            m_tok.kind = Token::LParen;
            return true;
        case ')':
            m_tok.kind = Token::RParen;
            return true;
        case ',':
            m_tok.kind = Token::Comma;
            return true;
        case '+':
        case '/':
        case '%':
        case '^':
        case '$':
        case '#':
            m_tok.text = std::string(1, c);
            return true;
        case '*':
            if (peekChar() == '*') {
                ++m_pos;
                m_tok.text = "^";
            } else {
                m_tok.text = "*";
            }
            return true;
        case '-':
            if (peekChar() == '>') {
                ++m_pos;
                m_tok.kind = Token::Arrow;
            } else {
                m_tok.text = "-";
            }
            return true;
        case '=':
            if (peekChar() == '=') {
                ++m_pos;
                m_tok.text = "==";
            } else {
                m_tok.text = "=";
            }
            return true;
        case '!':
            if (peekChar() == '=') {
                ++m_pos;
                m_tok.text = "<>";
            } else {
                m_tok.text = "!";
            }
            return true;
        case '<':
            if (peekChar() == '=') {
                ++m_pos;
                m_tok.text = "<=";
            } else if (peekChar() == '>') {
                ++m_pos;
                m_tok.text = "<>";
            } else {
                m_tok.text = "<";
            }
            return true;
        case '>':
            if (peekChar() == '=') {
                ++m_pos;
                m_tok.text = ">=";
            } else {
                m_tok.text = ">";
            }
            return true;
        default:
            // Steps back onto the offending character; the reported position comes from
            // m_tok.position, which already points at it.
            --m_pos;
            return fail(rc::ErrorExpression,
                        QStringLiteral("unexpected character '%1'").arg(QChar::fromLatin1(c))),
                   false;
        }
    }

    // Matches only Op tokens, so an identifier or string whose text equals an operator never
    // counts.
    bool isOp(const char* op) const { return m_tok.kind == Token::Op && m_tok.text == op; }
    // Because a bare identifier also matches, an operand starting with the identifier NOT is read
    // as the operator.
    bool isWord(const char* w) const
    {
        if (m_tok.kind == Token::DotWord && m_tok.text == w)
            return true;
        // VFP also writes AND, OR, NOT without dots.
        return m_tok.kind == Token::Ident && m_tok.text == w;
    }

    // Creates an empty node with its kind and the source offset that messages use.
    std::unique_ptr<Ast> node(Ast::Kind k, int position)
    {
        auto a = std::make_unique<Ast>();
        a->kind = k;
        a->position = position;
        return a;
    }

    // Decrements on every return path, failures included, so the depth always reflects the current
    // recursion.
    struct DepthGuard
    {
        int& d;
        explicit DepthGuard(int& depth) : d(depth) { ++d; }
        ~DepthGuard() { --d; }
    };

    // One level of left-associative binary operators: `operand` parses each side; `takeOperator`
    // says whether the current token is an operator of the level and names it in the node's `op`
    // (left empty where the node's kind says it all).
    template <class Operand, class Operator>
    std::unique_ptr<Ast> parseLeftAssociative(Ast::Kind kind, Operand operand, Operator takeOperator)
    {
        auto left = operand();
        std::string op;
        // takeOperator runs only while the left side parsed; each loop turn wraps the tree built
        // so far, so "1-2-3" gives ((1-2)-3). The node's position is that of the operator.
        while (left && takeOperator(op)) {
            const int p = m_tok.position;
            if (!next())
                return nullptr;
            auto right = operand();
            if (!right)
                return nullptr;
            auto n = node(kind, p);
            n->op = op;
            n->args.push_back(std::move(left));
            n->args.push_back(std::move(right));
            left = std::move(n);
        }
        return left;
    }

    // Lowest precedence; the levels below are AND, NOT, relations, + -, * / %, ^, unary signs and
    // primaries. Each parenthesised group and each function argument re-enters here, which is
    // where their depth is counted.
    std::unique_ptr<Ast> parseOr()
    {
        DepthGuard g(m_depth);
        if (m_depth > kMaxDepth)
            return fail(rc::ErrorExpression, QStringLiteral("expression nested too deeply"));
        return parseLeftAssociative(
            Ast::Or, [this] { return parseAnd(); }, [this](std::string&) { return isWord("OR"); });
    }

    std::unique_ptr<Ast> parseAnd()
    {
        return parseLeftAssociative(
            Ast::And, [this] { return parseNot(); }, [this](std::string&) { return isWord("AND"); });
    }

    // Recurses for stacked negations such as "NOT NOT x"; the operand is a whole relation, so "NOT
    // a = b" negates (a = b).
    std::unique_ptr<Ast> parseNot()
    {
        if (isWord("NOT") || isOp("!")) {
            DepthGuard g(m_depth);
            if (m_depth > kMaxDepth)
                return fail(rc::ErrorExpression, QStringLiteral("expression nested too deeply"));
            const int p = m_tok.position;
            if (!next())
                return nullptr;
            auto operand = parseNot();
            if (!operand)
                return nullptr;
            auto n = node(Ast::Not, p);
            n->args.push_back(std::move(operand));
            return n;
        }
        return parseRelation();
    }

    // Relations chain left to right, so "a < b < c" becomes ((a < b) < c) and the binder judges
    // the types; '#' is stored as "<>".
    std::unique_ptr<Ast> parseRelation()
    {
        return parseLeftAssociative(Ast::Binary, [this] { return parseAdditive(); }, [this](std::string& op) {
            if (m_tok.kind != Token::Op ||
                !(isOp("=") || isOp("==") || isOp("<>") || isOp("#") || isOp("<") || isOp(">") || isOp("<=") ||
                  isOp(">=") || isOp("$")))
                return false;
            op = m_tok.text == "#" ? "<>" : m_tok.text;
            return true;
        });
    }

    std::unique_ptr<Ast> parseAdditive()
    {
        // `op` is written before the test, which is harmless because it is read only when the
        // lambda returns true.
        return parseLeftAssociative(Ast::Binary, [this] { return parseMultiplicative(); }, [this](std::string& op) {
            op = m_tok.text;
            return isOp("+") || isOp("-");
        });
    }

    std::unique_ptr<Ast> parseMultiplicative()
    {
        return parseLeftAssociative(Ast::Binary, [this] { return parsePower(); }, [this](std::string& op) {
            op = m_tok.text;
            return isOp("*") || isOp("/") || isOp("%");
        });
    }

    // Also left-associative, "2^3^2" is (2^3)^2. Signs bind tighter than '^' here: "-2^2" folds -2
    // into a literal first and gives (-2)^2.
    std::unique_ptr<Ast> parsePower()
    {
        return parseLeftAssociative(Ast::Binary, [this] { return parseUnary(); }, [this](std::string& op) {
            op = "^";
            return isOp("^");
        });
    }

    std::unique_ptr<Ast> parseUnary()
    {
        if (isOp("-") || isOp("+")) {
            DepthGuard g(m_depth);
            if (m_depth > kMaxDepth)
                return fail(rc::ErrorExpression, QStringLiteral("expression nested too deeply"));
            const std::string op = m_tok.text;
            const int p = m_tok.position;
            if (!next())
                return nullptr;
            auto operand = parseUnary();
            if (!operand)
                return nullptr;
            // Folding keeps the digit's position, and nested signs fold step by step: "--3"
            // becomes -3, then 3; "+5" returns the literal unchanged.
            if (operand->kind == Ast::Number) { // fold "-1" into a literal
                if (op == "-")
                    operand->number = -operand->number;
                return operand;
            }
            auto n = node(Ast::Unary, p);
            n->op = op;
            n->args.push_back(std::move(operand));
            return n;
        }
        return parsePrimary();
    }

    // Fills a Date (or DateTime) node from a {...} body. Empty forms {}, {/  /} and {^} give
    // julian 0. The ^ form is read as CCYY-MM-DD regardless of engine settings, and any other form
    // uses the engine's date format and epoch. Returns false when the text does not parse.
    bool parseDateLiteral(const std::string& body, Ast& out)
    {
        QByteArray text = QByteArray::fromStdString(body).trimmed();
        out.kind = Ast::Date;
        if (text.isEmpty() || text == "/  /" || text == "^") {
            out.julian = 0;
            return true;
        }
        if (text.startsWith('^')) {
            // {^yyyy-mm-dd [hh:mm[:ss]]}
            text = text.mid(1).trimmed();
            QByteArray datePart = text;
            QByteArray timePart;
            // The text was trimmed, so a space can only separate the date from a time part.
            const int space = text.indexOf(' ');
            if (space > 0) {
                datePart = text.left(space);
                timePart = text.mid(space + 1).trimmed();
            }
            const auto jd = parseDate(datePart, "CCYY-MM-DD", 1930);
            // A strict date that yields julian 0 is refused, so only the empty forms above produce
            // the empty date.
            if (!jd || *jd == 0)
                return false;
            out.julian = *jd;
            if (!timePart.isEmpty()) {
                // The time text is appended to the date's dtosFromJulian form and parsed as one
                // date-time; its `second` member becomes the node's millis and the kind changes to
                // DateTime.
                const auto dt = parseDateTimeText(dtosFromJulian(*jd) + timePart);
                if (!dt)
                    return false;
                out.kind = Ast::DateTime;
                out.millis = dt->second;
            }
            return true;
        }
        const auto jd = parseDate(text, m_engine.dateFormat(), m_engine.epoch());
        if (!jd)
            return false;
        out.julian = *jd;
        return true;
    }

    // Literals become leaf nodes and advance past their token; parenthesised groups return their
    // inner tree without a wrapping node.
    std::unique_ptr<Ast> parsePrimary()
    {
        const int p = m_tok.position;
        switch (m_tok.kind) {
        case Token::Number: {
            auto n = node(Ast::Number, p);
            n->number = m_tok.number;
            if (!next())
                return nullptr;
            return n;
        }
        case Token::String: {
            auto n = node(Ast::String, p);
            n->text = m_tok.text;
            if (!next())
                return nullptr;
            return n;
        }
        case Token::DateLit: {
            auto n = node(Ast::Date, p);
            if (!parseDateLiteral(m_tok.text, *n))
                return fail(rc::ErrorExpression,
                            QStringLiteral("invalid date {%1}")
                                .arg(QString::fromLatin1(m_tok.text.data(), qsizetype(m_tok.text.size()))));
            if (!next())
                return nullptr;
            return n;
        }
        case Token::DotWord: {
            // .T. and .Y. give true; .F. and .N. give false.
            if (m_tok.text == "T" || m_tok.text == "Y" || m_tok.text == "F" || m_tok.text == "N") {
                auto n = node(Ast::Logical, p);
                n->logical = m_tok.text == "T" || m_tok.text == "Y";
                if (!next())
                    return nullptr;
                return n;
            }
            if (m_tok.text == "NULL") {
                auto n = node(Ast::Null, p);
                if (!next())
                    return nullptr;
                return n;
            }
            // Reached for .AND., .OR. or .NOT. where an operand is expected, e.g. ".AND. x".
            return fail(rc::ErrorExpression, QStringLiteral("unexpected .%1.").arg(tokenText()));
        }
        // Any expression can sit inside the parentheses; a missing ')' is reported at whatever
        // token stands there instead.
        case Token::LParen: {
            if (!next())
                return nullptr;
            auto e = parseOr();
            if (!e)
                return nullptr;
            if (m_tok.kind != Token::RParen)
                return fail(rc::ErrorExpression, QStringLiteral("missing )"));
            if (!next())
                return nullptr;
            return e;
        }
        // An identifier directly followed by '(' is a call, otherwise a field, optionally
        // qualified by an alias through "->" or '.'.
        case Token::Ident: {
            const std::string name = m_tok.text;
            if (!next())
                return nullptr;
            if (m_tok.kind == Token::LParen) {
                DepthGuard g(m_depth);
                if (m_depth > kMaxDepth)
                    return fail(rc::ErrorExpression, QStringLiteral("expression nested too deeply"));
                auto call = node(Ast::Call, p);
                call->name = QByteArray::fromStdString(name);
                if (!next())
                    return nullptr;
                // An immediate ')' gives a call with no arguments; a trailing comma, as in
                // "F(1,)", fails in the next parseOr with "unexpected ')'".
                if (m_tok.kind != Token::RParen) {
                    for (;;) {
                        auto arg = parseOr();
                        if (!arg)
                            return nullptr;
                        call->args.push_back(std::move(arg));
                        if (m_tok.kind == Token::Comma) {
                            if (!next())
                                return nullptr;
                            continue;
                        }
                        break;
                    }
                }
                if (m_tok.kind != Token::RParen)
                    return fail(rc::ErrorExpression, QStringLiteral("missing ) after the arguments of %1")
                                                         .arg(QString::fromStdString(name)));
                if (!next())
                    return nullptr;
                return call;
            }
            auto field = node(Ast::Field, p);
            // Both "A->NAME" and "A.NAME" qualify; the error message names "->" either way.
            if (m_tok.kind == Token::Arrow || m_tok.kind == Token::Dot) {
                if (!next())
                    return nullptr;
                if (m_tok.kind != Token::Ident)
                    return fail(
                        rc::ErrorExpression,
                        QStringLiteral("field name expected after %1->").arg(QString::fromStdString(name)));
                field->alias = QByteArray::fromStdString(name);
                field->name = QByteArray::fromStdString(m_tok.text);
                if (!next())
                    return nullptr;
                return field;
            }
            field->name = QByteArray::fromStdString(name);
            return field;
        }
        // Input ran out where an operand was expected, e.g. "1 +" or "(".
        case Token::End:
            return fail(rc::ErrorExpression, QStringLiteral("expression ends too early"));
        default:
            return fail(rc::ErrorExpression, QStringLiteral("unexpected '%1'").arg(tokenText()));
        }
    }

    // The parser holds the caller's bytes only as a view, so the text must stay alive while parse
    // runs; m_pos is the next unread byte.
    QByteArrayView m_src;
    const Engine& m_engine;
    ParseError& m_error;
    int m_pos = 0;
    int m_depth = 0;
    Token m_tok;
};

} // namespace

// Clears the error, refuses sources longer than 65536 bytes before lexing, and guarantees that a
// null result always comes with a nonzero code and a message.
std::unique_ptr<Ast> parse(QByteArrayView text, const Engine& engine, ParseError& error)
{
    error = {};
    if (text.size() > 65536) {
        error.code = rc::ErrorExpression;
        error.message = QStringLiteral("expression longer than 65536 characters");
        return nullptr;
    }
    Parser p(text, engine, error);
    auto ast = p.run();
    if (!ast && error.code == 0) {
        error.code = rc::ErrorExpression;
        error.message = QStringLiteral("malformed expression");
    }
    return ast;
}

} // namespace xbase::expr
