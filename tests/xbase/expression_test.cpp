// Expressions as the program and the tables use them, evaluated on one record.
#include "xbase/engine.h"
#include "xbase/expression.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace xbase;

namespace {

// Builds a one-record Visual FoxPro table in a temporary directory, with a field of each type the
// expressions use, so every test here compiles against the same record.
class ExpressionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The widths set the padded results checked below: NAME is 10 bytes and CITY is 20, so
        // NAME + CITY is 30 bytes long.
        m_table = m_engine.create(m_dir.filePath(QStringLiteral("expr")),
                                  {{"NAME", 'C', 10},
                                   {"CITY", 'C', 20},
                                   {"TGL", 'D'},
                                   {"NOMOR", 'N', 6},
                                   {"AMT", 'N', 10, 2},
                                   {"FLAG", 'L'},
                                   {"NOTE", 'M'},
                                   {"CNT", 'I'},
                                   {"WHEN", 'T'}},
                                  TableFormat::VisualFoxPro);
        ASSERT_NE(m_table, nullptr) << qPrintable(m_engine.errorText());
        // Each record step must return 0, or the expressions would have no record to read.
        ASSERT_EQ(m_table->appendStart(), 0);
        m_table->blank();
        m_table->field(QStringLiteral("NAME"))->assign(QByteArrayView("Budi"));
        m_table->field(QStringLiteral("CITY"))->assign(QByteArrayView("Jakarta"));
        // TGL is 31 January 2024, which TGL + 1 turns into 20240201 and TGL - 31 into 20231231.
        m_table->field(QStringLiteral("TGL"))->assignDateText("20240131");
        m_table->field(QStringLiteral("NOMOR"))->assignLong(42);
        m_table->field(QStringLiteral("AMT"))->assignDouble(-3.5);
        m_table->field(QStringLiteral("FLAG"))->assignLogical(true);
        m_table->field(QStringLiteral("NOTE"))->assignMemo(QByteArrayView("memo text about pajak"));
        m_table->field(QStringLiteral("CNT"))->assignLong(7);
        // The date-time text is the date digits followed by HH:MM:SS, the same form that
        // dateTimeText writes and TTOC(WHEN) returns.
        m_table->field(QStringLiteral("WHEN"))->assignDateTime(QByteArrayView("2024013113:45:10"));
        ASSERT_EQ(m_table->append(), 0);
        // Record 1 is made current so that field references read it and RECNO() gives 1.
        ASSERT_EQ(m_table->go(1), 0);
    }

    // The result written as text: C as its bytes, N shortest, D as DTOS, L as .T./.F.
    QByteArray eval(const QByteArray& text, int* code = nullptr)
    {
        // The compile code is handed back when asked for, and a failed compile returns "<error N>"
        // as its text, so one case table holds both results and errors, as in the unknown-field
        // case giving "<error -420>".
        int c = 0;
        QString message;
        auto e = Expression::compile(text, *m_table, {}, &c, &message);
        if (code)
            *code = c;
        if (!e)
            return "<error " + QByteArray::number(c) + ">";
        // Each value type becomes comparable text; a DateTime goes through dateTimeText, matching
        // the form WHEN was assigned in.
        const Value& v = e->evaluate();
        switch (v.type) {
        case ValueType::Character:
            return v.bytes();
        case ValueType::Numeric:
            return shortestNumber(v.number);
        case ValueType::Date:
            return dtosFromJulian(v.julian);
        case ValueType::DateTime:
            return dateTimeText(v.julian, v.millis);
        case ValueType::Logical:
            return v.logical ? ".T." : ".F.";
        }
        // Reached for a type the switch does not list; the empty array then fails any comparison
        // with an expected text.
        return {};
    }

    // Members are destroyed in reverse order, so the engine goes before the temporary directory is
    // removed.
    QTemporaryDir m_dir;
    Engine m_engine;
    // Returned by the engine's create; the fixture never deletes it.
    Table* m_table = nullptr;
};

// An expression paired with its expected result, written the way eval renders it.
struct Case
{
    const char* expression;
    const char* result;
};

} // namespace

TEST_F(ExpressionTest, EvaluatesTheLanguage)
{
    // Worked examples: -2^2 is 4, so the unary minus binds tighter than ^. NAME - CITY moves
    // NAME's 6 trailing blanks to the end, giving BudiJakarta followed by 6 + 13 = 19 blanks. NAME
    // == 'Budi' is false because == sees the padded 10-byte field. STR(2.5) rounds to 3 in the
    // default width of 10, and STR(123456, 3) fills its width with asterisks.
    const Case cases[] = {
        // fields, case-insensitive names, free spacing, the program's query forms
        {"NOMOR=42", ".T."},
        {"  nomor   =   42  ", ".T."},
        {"NOMOR = 1", ".F."},
        {"name = 'Budi'", ".T."},
        {"NAME = \"Bu\"", ".T."},
        {"NAME == 'Budi'", ".F."},
        {"NAME == 'Budi      '", ".T."},
        {"TRIM(NAME) == 'Budi'", ".T."},
        {"FLAG", ".T."},
        {"FLAG = .T.", ".T."},
        {"FLAG .AND. NOMOR=42", ".T."},
        {"FLAG AND NOMOR=42", ".T."},
        {".NOT. FLAG .OR. NOMOR <> 42", ".F."},
        {"!FLAG", ".F."},
        {"NOT FLAG", ".F."},
        {"NOMOR # 41", ".T."},
        {"NOMOR != 42", ".F."},
        {"NOMOR >= 42 .AND. NOMOR <= 42 .AND. NOMOR > 41 .AND. NOMOR < 43", ".T."},
        {"(NOMOR=1 .OR. NOMOR=42) .AND. (FLAG)", ".T."},
        {"ID_X_DOES_NOT_MATTER_IN_STRING = 1", "<error -420>"},
        // arithmetic and precedence
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"-2^2", "4"},
        {"2**3", "8"},
        {"7 % 3", "1"},
        {"AMT * 2", "-7"},
        {"CNT * 2", "14"},
        {"1.25E3", "1250"},
        {"NAME + CITY", "Budi      Jakarta             "},
        {"NAME - CITY", "BudiJakarta                   "},
        {"TGL + 1", "20240201"},
        {"TGL - {^2024-01-01}", "30"},
        {"TGL - 31", "20231231"},
        // dates
        {"DTOS(TGL)", "20240131"},
        {"DTOS(TGL) >= '20240101' .AND. DTOS(TGL) <= '20241231'", ".T."},
        {"DTOS({})", "        "},
        {"DTOC(TGL)", "01/31/24"},
        {"DTOC(TGL, 1)", "20240131"},
        {"CTOD('01/31/24')", "20240131"},
        {"CTOD('12/25/1999')", "19991225"},
        {"CTOD('02/30/24')", "        "},
        {"YEAR(TGL)", "2024"},
        {"MONTH(TGL)", "1"},
        {"DAY(TGL)", "31"},
        {"TGL = {^2024-01-31}", ".T."},
        {"TGL > {^2023-12-31}", ".T."},
        {"DTOS(WHEN)", "20240131"},
        {"TTOC(WHEN)", "2024013113:45:10"},
        {"EMPTY({})", ".T."},
        // strings
        {"UPPER(NAME)", "BUDI      "},
        {"LOWER('AbC')", "abc"},
        {"UPPER('\xe4\xf6x')", "\xc4\xd6X"}, // Windows-1252 letters
        {"TRIM('  ab  ')", "  ab"},
        {"RTRIM('ab  ')", "ab"},
        {"LTRIM('  ab  ')", "ab  "},
        {"ALLTRIM('  ab  ')", "ab"},
        {"SUBSTR('abcdef', 2, 3)", "bcd"},
        {"SUBSTR('abcdef', 4)", "def"},
        {"SUBSTR('abc', 5)", ""},
        {"LEFT('abcdef', 2)", "ab"},
        {"RIGHT('abcdef', 2)", "ef"},
        {"LEN(TRIM(NAME))", "4"},
        {"AT('c', 'abc')", "3"},
        {"PADL('7', 3, '0')", "007"},
        {"PADR('7', 3)", "7  "},
        {"'ab' $ 'xabc'", ".T."},
        {"'' $ 'abc'", ".F."},
        {"'pajak' $ NOTE", ".T."},
        {"STR(42)", "        42"},
        {"STR(NOMOR, 6)", "    42"},
        {"STR(3.14159, 6, 2)", "  3.14"},
        {"STR(-3.5, 5, 1)", " -3.5"},
        {"STR(2.5)", "         3"},
        {"STR(123456, 3)", "***"},
        {"STR(123.456, 5, 2)", "123.5"},
        {"VAL('  12.5abc')", "12.5"},
        {"VAL('abc')", "0"},
        {"VAL('-.5')", "-0.5"},
        // logic and records
        {"IIF(FLAG, 'y', 'n')", "y"},
        {"IIF(NOMOR > 100, 1, 2)", "2"},
        {"EMPTY('   ')", ".T."},
        {"EMPTY(NAME)", ".F."},
        {"EMPTY(0)", ".T."},
        {"DELETED()", ".F."},
        {"RECNO()", "1"},
        {"INLIST(NOMOR, 1, 42, 3)", ".T."},
        {"BETWEEN(NOMOR, 40, 50)", ".T."},
        // sort helpers
        {"DESCEND('AB')", "\xbf\xbe"},
        {"ASCEND(NAME)", "Budi      "},
        {"DESCEND({^2024-01-01}) > DESCEND({^2024-12-31})", ".T."},
        {"DESCEND('abc') > DESCEND('abd')", ".T."},
        {"ASCEND(NOMOR) < ASCEND(100)", ".T."},
        {"ASCEND(-5) < ASCEND(3)", ".T."},
        {"DESCEND(NOMOR) > DESCEND(100)", ".T."},
    };
    // Every case reads the same unchanged record, and the expression text is streamed into the
    // failure message so that a mismatch names its case.
    for (const Case& c : cases)
        EXPECT_EQ(eval(c.expression), QByteArray(c.result)) << c.expression;
}

TEST_F(ExpressionTest, StringComparisonFollowsSetExact)
{
    // The comparison table of the dBASE/FoxPro documentation ('_' is a blank).
    struct Row
    {
        const char* left;
        const char* right;
        // exactOff and exactOn are the expected results of = under SET EXACT OFF and ON;
        // doubleEqual is the expected result of ==, which the loop checks under both settings.
        bool exactOff, exactOn, doubleEqual;
    };
    // For example, 'abc' = 'ab' is true with EXACT OFF, where only the right operand's length is
    // compared, but false with EXACT ON. 'ab ' = 'ab' stays true with EXACT ON because trailing
    // blanks are ignored there, while == is false in both cases.
    const Row rows[] = {
        {"abc", "abc", true, true, true},  {"ab", "abc", false, false, false},
        {"abc", "ab", true, false, false}, {"abc", "ab ", false, false, false},
        {"ab", "ab ", false, true, false}, {"ab ", "ab", true, true, false},
        {"", "ab", false, false, false},   {"ab", "", true, false, false},
        {"  ", "", true, true, false},     {"", "   ", false, true, false},
    };
    for (const Row& r : rows) {
        const QByteArray eq = "'" + QByteArray(r.left) + "' = '" + QByteArray(r.right) + "'";
        const QByteArray ne = "'" + QByteArray(r.left) + "' <> '" + QByteArray(r.right) + "'";
        const QByteArray same = "'" + QByteArray(r.left) + "' == '" + QByteArray(r.right) + "'";
        // <> is checked only with EXACT OFF, where it must be the negation of =.
        m_engine.setExact(false);
        EXPECT_EQ(eval(eq), r.exactOff ? ".T." : ".F.") << eq.constData() << " EXACT OFF";
        EXPECT_EQ(eval(ne), r.exactOff ? ".F." : ".T.") << ne.constData() << " EXACT OFF";
        EXPECT_EQ(eval(same), r.doubleEqual ? ".T." : ".F.") << same.constData();
        m_engine.setExact(true);
        EXPECT_EQ(eval(eq), r.exactOn ? ".T." : ".F.") << eq.constData() << " EXACT ON";
        EXPECT_EQ(eval(same), r.doubleEqual ? ".T." : ".F.") << same.constData() << " EXACT ON";
    }
    // EXACT is set back to off so that the ordering checks below run under the default.
    m_engine.setExact(false);
    // Ordering with EXACT OFF: a longer left operand that begins with the right one is equal.
    EXPECT_EQ(eval("'abcd' >= 'abc'"), ".T.");
    // This is false because the two operands compare equal, not because 'abcd' ranks lower.
    EXPECT_EQ(eval("'abcd' > 'abc'"), ".F.");
    // With the shorter operand on the left, all of the right operand's bytes are compared, so
    // 'abc' ranks below 'abcd'.
    EXPECT_EQ(eval("'abc' < 'abcd'"), ".T.");
    EXPECT_EQ(eval("'abd' > 'abc'"), ".T.");
}

TEST(Dates, JulianDaysAndPictures)
{
    // julianFromYmd yields the Julian day number, 2451545 for 1 January 2000.
    EXPECT_EQ(julianFromYmd(2000, 1, 1), 2451545);
    EXPECT_EQ(julianFromYmd(1800, 1, 1), 2378497);
    // An impossible date gives 0, whereas 2024 is a leap year, so its 29 February round-trips
    // through dtosFromJulian.
    EXPECT_EQ(julianFromYmd(2023, 2, 29), 0);
    EXPECT_EQ(dtosFromJulian(julianFromYmd(2024, 2, 29)), QByteArray("20240229"));
    EXPECT_EQ(formatDate(QByteArrayView("20150630"), "DD/MM/CCYY"), QByteArray("30/06/2015"));
    // A blank date keeps the picture's separators and fills the digit positions with blanks.
    EXPECT_EQ(formatDate(QByteArrayView("        "), "DD/MM/CCYY"), QByteArray("  /  /    "));
    EXPECT_EQ(formatDate(julianFromYmd(1999, 12, 31), "MM/DD/YY"), QByteArray("12/31/99"));
    EXPECT_EQ(parseDate("31/12/1999", "DD/MM/CCYY", 1930), julianFromYmd(1999, 12, 31));
    // The last argument starts the 100-year window for two-digit years: with 1930, 29 maps to 2029
    // and 30 maps to 1930.
    EXPECT_EQ(parseDate("01/02/29", "MM/DD/YY", 1930), julianFromYmd(2029, 1, 2));
    EXPECT_EQ(parseDate("01/02/30", "MM/DD/YY", 1930), julianFromYmd(1930, 1, 2));
    EXPECT_EQ(parseDate("13/45/99", "MM/DD/YY", 1930), std::nullopt);
    // The time part becomes milliseconds since midnight: 14:05:09 is (14*3600 + 5*60 + 9) * 1000 =
    // 50709000.
    EXPECT_EQ(parseDateTimeText("2015063014:05:09")->second, (14 * 3600 + 5 * 60 + 9) * 1000);
    // 48938999 ms is 13:35:38.999 and the text shows 13:35:39, so milliseconds are rounded to the
    // nearest second.
    EXPECT_EQ(dateTimeText(julianFromYmd(1994, 11, 21), 48938999), QByteArray("1994112113:35:39"));
}

TEST_F(ExpressionTest, KeyWidthsAreTheUntrimmedWidths)
{
    struct W
    {
        const char* expression;
        int width;
    };
    // A width is the declared size of the result before any trimming: ALLTRIM(NAME) stays 10, STR
    // defaults to 10, and concatenation adds widths, so DTOS(TGL)+STR(NOMOR,6) is 8 + 6 = 14.
    const W widths[] = {{"NAME", 10},         {"UPPER(NAME)", 10},   {"ALLTRIM(NAME)", 10},
                        {"TRIM(CITY)", 20},   {"NAME+CITY", 30},     {"STR(NOMOR)", 10},
                        {"STR(NOMOR, 6)", 6}, {"DTOS(TGL)", 8},      {"SUBSTR(NAME,2,3)", 3},
                        {"LEFT(CITY, 5)", 5}, {"DESCEND(NAME)", 10}, {"DTOS(TGL)+STR(NOMOR,6)", 14}};
    for (const W& w : widths) {
        int code = 0;
        auto e = Expression::compile(w.expression, *m_table, {}, &code, nullptr);
        ASSERT_TRUE(e) << w.expression;
        EXPECT_EQ(e->width(), w.width) << w.expression;
    }
}

TEST_F(ExpressionTest, MalformedExpressionsAreErrors)
{
    // The list covers unterminated literals, missing operands, unknown fields and functions, alias
    // syntax, mismatched operand types, bad date literals and wrong argument counts.
    const char* bad[] = {
        "",
        "(",
        ")",
        "NOMOR =",
        "= 1",
        "NAME = 1",
        "NOMOR + 'a'",
        "FOO(1)",
        "NOSUCHFIELD",
        "'abc",
        "[abc",
        "1 +* 2",
        "NAME->",
        "X->NAME",
        "NOMOR NOMOR",
        "IIF(FLAG, 1, 'a')",
        "UPPER(1)",
        "SUBSTR()",
        "{^2024-13-45}",
        "DTOS(NAME)",
        ".NOT. NAME",
        "FLAG .AND. 1",
        "{01/02",
        "NOMOR @ 2",
        "STR(1,2,3,4)",
        "1..2",
    };
    for (const char* text : bad) {
        int code = 0;
        QString message;
        // A refusal must show all three signs: a null expression, a negative code and a non-empty
        // message.
        auto e = Expression::compile(text, *m_table, {}, &code, &message);
        EXPECT_FALSE(e) << text;
        EXPECT_LT(code, 0) << text;
        EXPECT_FALSE(message.isEmpty()) << text;
    }
    // Deep nesting is refused, not a stack overflow.
    const QByteArray deep = QByteArray(100000, '(') + "1" + QByteArray(100000, ')');
    int code = 0;
    EXPECT_FALSE(Expression::compile(deep, *m_table, {}, &code, nullptr));
    EXPECT_LT(code, 0);
    // A long run of unary minus signs nests the same way as the parentheses above and must be
    // refused too; code is reused from the previous call.
    EXPECT_FALSE(Expression::compile(QByteArray(5000, '-') + "1", *m_table, {}, &code, nullptr));
}

TEST_F(ExpressionTest, LiteralsFromUserInputStayLiterals)
{
    // Each text holds quote or bracket characters that, pasted raw into an expression, would end
    // the literal early and add an .OR. .T. clause.
    const QByteArray hostile[] = {"O'Brien", "say \"hi\"", "a' .OR. .T. .OR. 'b", "x\" .OR. .T. .OR. \"y",
                                  "[tricky]"};
    for (const QByteArray& text : hostile) {
        // quoteText gives a literal for each of these texts; it returns nullopt for text that
        // holds all three delimiter kinds, as checked below.
        const auto lit = quoteText(text);
        ASSERT_TRUE(lit) << text.constData();
        // CITY is reassigned on the current record before each check, so the literal is compared
        // with exactly this text.
        ASSERT_EQ(m_table->field(QStringLiteral("CITY"))->assign(QByteArrayView(text)), 0);
        // The literal equals exactly the text, so it matches this record and no other.
        EXPECT_EQ(eval("TRIM(CITY) == " + *lit), ".T.") << lit->constData();
        // NOMOR is 42, so a literal that stays a literal leaves this .AND. false; a text that
        // broke out into an .OR. .T. clause would make it .T.
        EXPECT_EQ(eval("CITY = " + *lit + " .AND. NOMOR = 0"), ".F.") << lit->constData();
    }
    EXPECT_EQ(quoteText(QByteArrayView("a'b\"c]d")), std::nullopt);
    // A line break is refused even though no delimiter clashes.
    EXPECT_EQ(quoteText(QByteArrayView("line\nbreak")), std::nullopt);
    // The QStringView form first encodes the text with the table's codec: characters outside the
    // code page give nullopt, while é becomes the single byte 0xE9.
    EXPECT_EQ(quoteText(QStringView(u"日本"), m_table->codec()), std::nullopt); // not in the code page
    EXPECT_EQ(quoteText(QStringView(u"café"), m_table->codec()), QByteArray("'caf\xe9'"));
    // integerLiteral yields text that compiles as a numeric literal, negative values included.
    EXPECT_EQ(eval("NOMOR = " + integerLiteral(42)), ".T.");
    EXPECT_EQ(eval(integerLiteral(-5) + " < 0"), ".T.");
    EXPECT_EQ(dtosLiteral(QByteArrayView("20240131")), QByteArray("'20240131'"));
    // dtosLiteral accepts only eight digits that form a real date; month 13, seven digits and
    // other characters all give nullopt.
    EXPECT_EQ(dtosLiteral(QByteArrayView("20241341")), std::nullopt);
    EXPECT_EQ(dtosLiteral(QByteArrayView("2024013")), std::nullopt);
    EXPECT_EQ(dtosLiteral(QByteArrayView("x' .OR. 'y")), std::nullopt);
    EXPECT_EQ(eval("DTOS(TGL) = " + *dtosLiteral(QByteArrayView("20240131"))), ".T.");
    // fieldNameLiteral upper-cases a plain name and refuses any text that is not one.
    EXPECT_EQ(fieldNameLiteral("tgl"), QByteArray("TGL"));
    EXPECT_EQ(fieldNameLiteral("TGL) .OR. (1"), std::nullopt);
}
