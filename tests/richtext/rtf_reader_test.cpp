// The RTF reader: text of small hand-made documents, then the formatting, tables, lists, links,
// pictures and sections it builds, then inputs that must not break it.
#include "richtext/rtf.h"
#include "richtext/textproperties.h"
#include "rtftestutil.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtEndian>
#include <gtest/gtest.h>

using richtext::plainText;
using richtext::plainTextFromRtf;
using richtext::readRtf;
using rtftest::documentText;
using rtftest::formatOf;

namespace {

// One row of the textCases table: an RTF input and the plain text both readers must produce from
// it.
struct TextCase
{
    // Becomes the test's name suffix, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    const char* rtf;
    // A null-terminated UTF-16 literal, so expected texts can hold characters beyond U+FFFF, such
    // as the surrogate-pair case.
    const char16_t* text;
};

// Expected texts follow the rich-edit text: CR LF between paragraphs, a TAB after each table
// cell, CR LF after each row, LF for a line break, a space for a picture.
const TextCase textCases[] = {
    {"Paragraphs", R"({\rtf1 one\par two\par})", u"one\r\ntwo"},
    {"EmptyParagraphKept", R"({\rtf1 one\par\par two})", u"one\r\n\r\ntwo"},
    {"OnlyTheLastBreakIsDropped", R"({\rtf1 one\par\par})", u"one\r\n"},
    {"TabAndLine", R"({\rtf1 a\tab b\line c})", u"a\tb\nc"},
    {"Specials", R"({\rtf1 \{x\}\\ a\~b\emdash c\endash\bullet\lquote q\rquote\ldblquote d\rdblquote\-e\_f})",
     u"{x}\\ a\u00A0b\u2014c\u2013\u2022\u2018q\u2019\u201Cd\u201D\u00ADe\u2011f"},
    {"AnsiCodePage1250", R"({\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0\fnil Arial;}}\f0 \'9a\'e8\'f8})",
     u"\u0161\u010D\u0159"},
    {"FontCharset238", R"({\rtf1\ansi{\fonttbl{\f0\fswiss\fcharset238 Arial CE;}}\f0 \'b9\'9c})",
     u"\u0105\u015B"},
    {"FontCharset204",
     R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f0 caf\'e9 \f1\'cf\'f0\'e8\'e2\'e5\'f2})",
     u"caf\u00E9 \u041F\u0440\u0438\u0432\u0435\u0442"},
    {"Charset0IsWindows1252", R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}}\f0 \'e9})",
     u"\u00E9"},
    {"NoFontFollowsAnsiCodePage", R"({\rtf1\ansi\ansicpg1251 \'e9})", u"\u0439"},
    {"DoubleByte932", R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset128 MS Mincho;}}\f0 \'82\'a0\'82\'a2})",
     u"\u3042\u3044"},
    {"DoubleByteTrailIsRtfSpecial", R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'83\'5c\'95\\})",
     u"\u30BD\u8868"},
    {"SymbolFont", R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}\f0 x {\f1 \'61\'b3} y})",
     u"x \u03B1\u2265 y"},
    {"MacRoman", R"({\rtf1\mac \'8e})", u"\u00E9"},
    {"Pc437", R"({\rtf1\pc \'82})", u"\u00E9"},
    {"Utf8CodePage", R"({\rtf1\ansi\ansicpg65001 \'c3\'a9t\'c3\'a9})", u"\u00E9t\u00E9"},
    {"UnicodeSkipsOneFallback", R"({\rtf1\uc1 a\u269?b})", u"a\u010Db"},
    {"UnicodeSkipsTwoFallbacks", R"({\rtf1\uc2\u1055\'cf\'f0 x})", u"\u041F x"},
    {"UnicodeWithoutFallback", R"({\rtf1\uc0\u1055 x})", u"\u041Fx"},
    {"FallbackCountIsGroupScoped", R"({\rtf1{\uc2\u1055 ab}\u1056 ?c})", u"\u041F\u0420c"},
    {"FallbackEndsAtGroup", R"({\rtf1\uc3\u1055{x}y})", u"\u041Fxy"},
    {"SurrogatePair", R"({\rtf1\uc1\u-10179?\u-8704?})", u"\U0001F600"},
    {"UnknownStarredDestinationSkipped", R"({\rtf1 a{\*\unknownthing b{c}d}e})", u"ae"},
    {"UnknownGroupKept", R"({\rtf1 a{\unknownword b}c})", u"abc"},
    {"BinInSkippedGroup", R"({\rtf1 a{\*\blob\bin4 }}{x}b})", u"ab"},
    {"BinInBody", R"({\rtf1 a\bin3 xyzb})", u"ab"},
    {"HeaderFooterFootnoteCommentLeftOut",
     R"({\rtf1{\header head}{\footer foot}{\headerl hl}{\footerf ff}body{\footnote note}{\*\annotation ann} text{\*\atnid x}})",
     u"body text"},
    {"ListNumbersLeftOut", R"({\rtf1{\listtext 1.\tab}item\par{\pntext \'b7\tab}bullet})", u"item\r\nbullet"},
    {"HiddenTextLeftOut", R"({\rtf1 a{\v hidden}b\v c\v0 d})", u"abd"},
    {"HyperlinkShowsItsResult",
     R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x.id/"}{\fldrslt link}} end})", u"see link end"},
    {"OtherFieldShowsItsResult", R"({\rtf1 p.{\field{\*\fldinst PAGE}{\fldrslt 3}}})", u"p.3"},
    {"SymbolFieldWithoutResult", R"({\rtf1{\field{\*\fldinst SYMBOL 183 \\f "Symbol"}{\fldrslt }}})",
     u"\u2022"},
    {"BookmarksAddNoText", R"({\rtf1 a{\*\bkmkstart Pasal1}b{\*\bkmkend Pasal1}c})", u"abc"},
    {"TableRow", R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\pard after})",
     u"a\tb\t\r\nafter"},
    {"TableAtEnd", R"({\rtf1 x\par\trowd\cellx1000\intbl a\cell\row})", u"x\r\na\t\r\n"},
    {"TableTwoRows",
     R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\trowd\cellx1000\cellx2000\intbl c\cell d\cell\row})",
     u"a\tb\t\r\nc\td\t\r\n"},
    {"CellWithParagraphs", R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\par b\cell c\cell\row})",
     u"a\r\nb\tc\t\r\n"},
    {"NestedTable",
     R"({\rtf1\trowd\cellx3000\cellx6000\intbl\itap1 outer\par\intbl\itap2 i1\nestcell i2\nestcell{\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow}{\nonesttables\par}\pard\intbl\itap1 tail\cell o2\cell\row})",
     u"outer\r\ni1\ti2\t\r\ntail\to2\t\r\n"},
    {"CellWithoutIntbl", R"({\rtf1\trowd\cellx1000 a\cell\row})", u"a\t\r\n"},
    {"RowsWithNothingBetweenAreOneTable", R"({\rtf1\intbl a\cell\pard b\cell\row})", u"a\t\r\nb\t\r\n"},
    {"PictureCountsOneCharacter", R"({\rtf1 a{\pict\pngblip\picw1\pich1 89504e47}b})", u"a b"},
    {"ShapeFallbackPictureSkipped",
     R"({\rtf1 a{\*\shppict{\pict\wmetafile8 0100}}{\nonshppict{\pict\wmetafile8 0100}}b})", u"a b"},
    {"UnicodePartOfUpr", R"({\rtf1{\upr{ansi}{\*\ud{\u1055 ?}}}})", u"\u041F"},
    {"ObjectShowsItsResult", R"({\rtf1 a{\object\objemb{\*\objdata 0102}{\result r}}b})", u"arb"},
    {"TextAfterTheDocumentIgnored", R"({\rtf1 Hello {\b world}}! ignored})", u"Hello world"},
    {"SectionBreak", R"({\rtf1 one\sect two})", u"one\r\ntwo"},
    {"PageBreak", R"({\rtf1 one\page two})", u"one\r\ntwo"},
};

class RtfText : public ::testing::TestWithParam<TextCase>
{
};

// A case passes only when documentText and plainTextFromRtf both give the expected text, so the
// full reader and the fast path can't drift apart unnoticed.
TEST_P(RtfText, ReadsAsTheRichEditText)
{
    const TextCase& c = GetParam();
    const QString expected = QString::fromUtf16(c.text);
    EXPECT_EQ(documentText(c.rtf), expected);
    EXPECT_EQ(plainTextFromRtf(c.rtf), expected) << "the fast path agrees";
}

// The generator takes each case's name as the test suffix; gtest rejects duplicate or
// non-identifier names.
INSTANTIATE_TEST_SUITE_P(Reader, RtfText, ::testing::ValuesIn(textCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------------------------------------

TEST(RtfReader, CharacterFormatting)
{
    QTextDocument doc;
    // Colour-table entry 0 is empty, so \cf1 is red, \cb2 blue and \highlight3 yellow. \fs counts
    // half-points, so \fs24 is 12 pt and \fs32 is 16 pt.
    const auto result = readRtf(
        R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss Arial;}})"
        R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;\red255\green255\blue0;})"
        R"(\f0\fs24 plain {\b bold}{\i italic}{\ul under}{\uldash dashed}{\strike strike}{\super sup}{\sub sub})"
        R"({\cf1 red}{\highlight3 hi}{\cb2 back}{\f1\fs32 arial}{\caps caps}{\scaps small}\b on\b0 off})",
        &doc);
    // The input uses only keywords the reader knows, so no warning may be produced.
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.warning.isEmpty());

    const QTextCharFormat plain = formatOf(doc, QStringLiteral("plain"));
    EXPECT_EQ(plain.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    EXPECT_DOUBLE_EQ(plain.fontPointSize(), 12.0);
    EXPECT_LT(plain.fontWeight(), QFont::DemiBold);
    EXPECT_FALSE(plain.fontItalic());

    EXPECT_EQ(formatOf(doc, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("italic")).fontItalic());
    EXPECT_EQ(formatOf(doc, QStringLiteral("under")).underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(formatOf(doc, QStringLiteral("dashed")).underlineStyle(), QTextCharFormat::DashUnderline);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("strike")).fontStrikeOut());
    EXPECT_EQ(formatOf(doc, QStringLiteral("sup")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatOf(doc, QStringLiteral("sub")).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatOf(doc, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(doc, QStringLiteral("hi")).background().color(), QColor(255, 255, 0));
    EXPECT_EQ(formatOf(doc, QStringLiteral("back")).background().color(), QColor(0, 0, 255));
    const QTextCharFormat arial = formatOf(doc, QStringLiteral("arial"));
    EXPECT_EQ(arial.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_DOUBLE_EQ(arial.fontPointSize(), 16.0);
    EXPECT_EQ(formatOf(doc, QStringLiteral("caps")).fontCapitalization(), QFont::AllUppercase);
    EXPECT_EQ(formatOf(doc, QStringLiteral("small")).fontCapitalization(), QFont::SmallCaps);
    EXPECT_EQ(formatOf(doc, QStringLiteral("on")).fontWeight(), QFont::Bold);
    // \b0 must turn bold off again mid-group.
    EXPECT_LT(formatOf(doc, QStringLiteral("off")).fontWeight(), QFont::DemiBold);
    // Text that never had \cf must carry no foreground brush at all, not a default colour.
    EXPECT_FALSE(formatOf(doc, QStringLiteral("off")).hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfReader, StylesApplyTheirFormatting)
{
    QTextDocument doc;
    // \plain resets character formatting before \s1 applies the style's \qc, \b and \fs32. The
    // \additive character style \cs10 adds only its italic to the surrounding text.
    readRtf(R"({\rtf1{\stylesheet{\s0 Normal;}{\s1\qc\b\fs32 Heading;}{\*\cs10\additive\i Emphasis;}})"
            R"(\pard\plain\s1 Title\par\pard\plain normal {\cs10 stressed}})",
            &doc);
    EXPECT_EQ(doc.begin().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(formatOf(doc, QStringLiteral("Title")).fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(formatOf(doc, QStringLiteral("Title")).fontPointSize(), 16.0);
    EXPECT_LT(formatOf(doc, QStringLiteral("normal")).fontWeight(), QFont::DemiBold);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("stressed")).fontItalic());
}

TEST(RtfReader, ParagraphFormatting)
{
    QTextDocument doc;
    // Twips become pixels by dividing by 15, since 1440 twips and 96 pixels each make an inch:
    // \li720 gives 48, \ri360 gives 24, \fi-360 gives -24, \sb240 gives 16 and \sa120 gives 8.
    readRtf(R"({\rtf1\pard\qc center\par\pard\qr right\par\pard\qj\li720\ri360\fi-360\sb240\sa120 just\par)"
            R"(\pard\sl360\slmult1 spaced\par\pard\sl-300 exact\par\pard\sl300 least\par)"
            R"(\pard\tx1440\tqr\tx4320\tqdec\tx6000 tabs\par\pard\pagebb newpage\par\pard\keep kept})",
            &doc);
    // Nine paragraphs, the last without \par, give nine blocks; a miscount would shift every index
    // checked below.
    ASSERT_EQ(doc.blockCount(), 9);
    auto block = [&doc](int i) { return doc.findBlockByNumber(i).blockFormat(); };
    EXPECT_EQ(block(0).alignment(), Qt::AlignHCenter);
    EXPECT_EQ(block(1).alignment(), Qt::AlignRight);
    EXPECT_EQ(block(2).alignment(), Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(block(2).leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(block(2).rightMargin(), 24.0);
    EXPECT_DOUBLE_EQ(block(2).textIndent(), -24.0);
    EXPECT_DOUBLE_EQ(block(2).topMargin(), 16.0);
    EXPECT_DOUBLE_EQ(block(2).bottomMargin(), 8.0);
    // \sl360 with \slmult1 is a multiple of single spacing: 360 / 240 = 1.5, stored as 150
    // percent.
    EXPECT_EQ(block(3).lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_DOUBLE_EQ(block(3).lineHeight(), 150.0);
    // A negative \sl means exact spacing, so -300 twips is a fixed 20 pixels. A positive \sl
    // without \slmult, as in block 5, is a minimum.
    EXPECT_EQ(block(4).lineHeightType(), int(QTextBlockFormat::FixedHeight));
    EXPECT_DOUBLE_EQ(block(4).lineHeight(), 20.0);
    EXPECT_EQ(block(5).lineHeightType(), int(QTextBlockFormat::MinimumHeight));
    // \tx1440 and \tx4320 become 96 and 288 pixels. \tqr before the second stop makes it a right
    // tab, and \tqdec before the third makes it a delimiter tab.
    const QList<QTextOption::Tab> tabs = block(6).tabPositions();
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_DOUBLE_EQ(tabs[0].position, 96.0);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_DOUBLE_EQ(tabs[1].position, 288.0);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    EXPECT_EQ(tabs[2].type, QTextOption::DelimiterTab);
    // \pagebb maps to a page break before the block, and \keep maps to non-breakable lines.
    EXPECT_TRUE(block(7).pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_TRUE(block(8).nonBreakableLines());
}

TEST(RtfReader, TablesMergesAndShortRows)
{
    // Column edges are gathered from all rows: 2000, 4000 and 6000 twips make three columns. So
    // row 3's \cellx4000 cell spans the first two columns, and the last row's single cell leaves
    // two columns to pad.
    const QByteArray rtf =
        R"({\rtf1{\colortbl;\red200\green220\blue240;})"
        R"(\trowd\trgaph108\clcbpat1\clbrdrt\brdrs\brdrw10\cellx2000\clvertalc\cellx4000\cellx6000\intbl a\cell b\cell c\cell\row)"
        R"(\trowd\clmgf\cellx2000\clmrg\cellx4000\cellx6000\intbl merged\cell\cell z\cell\row)"
        R"(\trowd\cellx4000\cellx6000\intbl wide\cell w2\cell\row)"
        R"(\trowd\clvmgf\cellx2000\cellx4000\cellx6000\intbl v1\cell r4b\cell r4c\cell\row)"
        R"(\trowd\clvmrg\cellx2000\cellx4000\cellx6000\intbl \cell r5b\cell r5c\cell\row)"
        R"(\trowd\cellx2000\intbl short\cell\row})";
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, &doc).ok);
    // Finding any cell's text gives the table; all six rows must end up in this one table.
    QTextCursor cursor = doc.find(QStringLiteral("merged"));
    QTextTable* table = cursor.currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 6);
    EXPECT_EQ(table->columns(), 3);
    // The \brdrs border on the first cell is enough to give the table a border width.
    EXPECT_GT(table->format().border(), 0);
    EXPECT_EQ(table->cellAt(0, 0).format().background().color(), QColor(200, 220, 240));
    EXPECT_EQ(table->cellAt(0, 1).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
    // \clmgf and \clmrg merge the first two cells. CellMarksProperty records that the merged cell
    // stands for two RTF cells, which keeps two TABs in the text.
    EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(1, 0).format().property(richtext::CellMarksProperty).toInt(), 2);
    EXPECT_EQ(table->cellAt(2, 0).columnSpan(), 2) << "a cell whose \\cellx spans two columns";
    EXPECT_FALSE(table->cellAt(2, 0).format().hasProperty(richtext::CellMarksProperty));
    // \clvmgf starts a vertical merge and \clvmrg in the next row continues it, giving a row span
    // of 2.
    EXPECT_EQ(table->cellAt(3, 0).rowSpan(), 2);
    EXPECT_EQ(table->cellAt(5, 1).format().property(richtext::CellMarksProperty).toInt(), 0)
        << "a short row is padded with cells that stand for no RTF cell";
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    // Widths are kept in pixels: 2000 twips / 15 is about 133.3.
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 2000 / 15.0);

    // Each RTF cell still gives one TAB, even a merged-away or vertically merged one, while
    // padding cells give none: hence merged\t\tz and short\t.
    const QString text = QString::fromUtf16(
        u"a\tb\tc\t\r\nmerged\t\tz\t\r\nwide\tw2\t\r\nv1\tr4b\tr4c\t\r\n\tr5b\tr5c\t\r\nshort\t\r\n");
    EXPECT_EQ(plainText(doc), text);
    EXPECT_EQ(plainTextFromRtf(rtf), text);
}

TEST(RtfReader, HighlightedTextDoesNotColourItsCell)
{
    QTextDocument doc;
    // \highlight inside a cell colours only the character background; the cell itself keeps no
    // brush.
    readRtf(
        R"({\rtf1{\colortbl;\red255\green255\blue0;}\trowd\cellx1000\cellx2000\intbl\highlight1 a\cell b\cell\row})",
        &doc);
    QTextTable* table = doc.find(QStringLiteral("a")).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(formatOf(doc, QStringLiteral("a")).background().color(), QColor(255, 255, 0));
    EXPECT_EQ(table->cellAt(0, 0).format().background().style(), Qt::NoBrush);
}

TEST(RtfReader, NestedTablesBecomeTablesInCells)
{
    QTextDocument doc;
    // \nesttableprops holds the inner row's definition, and \nonesttables holds text for readers
    // without nested tables, which is left out.
    readRtf(
        R"({\rtf1\trowd\cellx3000\cellx6000\intbl outer\par\intbl\itap2 i1\nestcell i2\nestcell)"
        R"({\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow}{\nonesttables\par}\pard\intbl tail\cell o2\cell\row})",
        &doc);
    QTextTable* inner = doc.find(QStringLiteral("i2")).currentTable();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->columns(), 2);
    QTextTable* outer = doc.find(QStringLiteral("o2")).currentTable();
    ASSERT_NE(outer, nullptr);
    EXPECT_NE(inner, outer);
    // Table cells are not frames in Qt, so the inner table's parent frame is the outer table
    // itself.
    EXPECT_EQ(inner->parentFrame(), outer);
    EXPECT_EQ(outer->columns(), 2);
}

TEST(RtfReader, Lists)
{
    QTextDocument doc;
    // \ls1 and \ls2 point through the override table to list 10, where \levelnfc0 means decimal,
    // and list 20, where \levelnfc23 means bullet. \listtext holds the number as printed and is
    // left out of the text.
    readRtf(
        R"({\rtf1{\*\listtable)"
        R"({\list\listtemplateid1{\listlevel\levelnfc0\levelstartat1{\leveltext\'03(\'00);}{\levelnumbers\'02;}\fi-360\li720}\listid10})"
        R"({\list\listtemplateid2{\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}\fi-360\li720}\listid20}})"
        R"({\*\listoverridetable{\listoverride\listid10\listoverridecount0\ls1}{\listoverride\listid20\listoverridecount0\ls2}})"
        R"(\pard\ls1{\listtext (1)\tab}one\par\pard\ls1 two\par\pard\ls2 bullet\par\pard plain\par)"
        R"(\pard{\*\pn\pnlvlbody\pndec{\pntxta .}}legacy1\par{\*\pn\pnlvlbody\pndec{\pntxta .}}legacy2\par)"
        R"(\pard{\*\pn\pnlvlblt{\pntxtb\'B7}}dot})",
        &doc);
    auto listOf = [&doc](const char* word) { return doc.find(QString::fromLatin1(word)).block().textList(); };
    QTextList* numbered = listOf("one");
    ASSERT_NE(numbered, nullptr);
    // Paragraphs that each start with \pard\ls1 must join the same QTextList so that numbering
    // continues.
    EXPECT_EQ(listOf("two"), numbered);
    EXPECT_EQ(numbered->format().style(), QTextListFormat::ListDecimal);
    // The level text wraps the number in brackets, so the second item reads (2).
    EXPECT_EQ(numbered->itemText(doc.find(QStringLiteral("two")).block()), QStringLiteral("(2)"));
    ASSERT_NE(listOf("bullet"), nullptr);
    EXPECT_EQ(listOf("bullet")->format().style(), QTextListFormat::ListDisc);
    // \pard without \ls ends list membership.
    EXPECT_EQ(listOf("plain"), nullptr);
    QTextList* legacy = listOf("legacy1");
    ASSERT_NE(legacy, nullptr);
    // Legacy \pn paragraphs with matching settings share one list, and \pntxta supplies the text
    // after the number, giving 2. for the second.
    EXPECT_EQ(listOf("legacy2"), legacy);
    EXPECT_EQ(legacy->itemText(doc.find(QStringLiteral("legacy2")).block()), QStringLiteral("2."));
    // \pnlvlblt marks a bullet level, read as a disc.
    ASSERT_NE(listOf("dot"), nullptr);
    EXPECT_EQ(listOf("dot")->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(plainText(doc), QStringLiteral("one\r\ntwo\r\nbullet\r\nplain\r\nlegacy1\r\nlegacy2\r\ndot"));
}

TEST(RtfReader, HyperlinksAndBookmarks)
{
    QTextDocument doc;
    readRtf(
        R"({\rtf1 Lihat {\field{\*\fldinst HYPERLINK "http://www.pajak.go.id/" }{\fldrslt {\ul\cf1 situs}}})"
        R"( dan {\field{\*\fldinst HYPERLINK \\l "pasal2"}{\fldrslt Pasal 2}})"
        R"( serta {\field{\*\fldinst {HYPERLINK "c:\\\\temp\\\\doc1.doc"}}{\fldrslt berkas}}.)"
        R"( {\*\bkmkstart pasal2}Pasal{\*\bkmkend pasal2} 2})",
        &doc);
    const QTextCharFormat site = formatOf(doc, QStringLiteral("situs"));
    EXPECT_TRUE(site.isAnchor());
    EXPECT_EQ(site.anchorHref(), QStringLiteral("http://www.pajak.go.id/"));
    EXPECT_EQ(site.underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(formatOf(doc, QStringLiteral("Pasal 2")).anchorHref(), QStringLiteral("#pasal2"));
    EXPECT_EQ(formatOf(doc, QStringLiteral("berkas")).anchorHref(), QStringLiteral("c:\\temp\\doc1.doc"));
    EXPECT_FALSE(formatOf(doc, QStringLiteral("dan")).isAnchor());

    // Searching after berkas skips the link text Pasal 2 and finds the bookmarked words. Moving to
    // selectionStart() + 1 makes charFormat() report the first character, since a cursor reports
    // the character before it.
    QTextCursor target = doc.find(QStringLiteral("Pasal 2"), doc.find(QStringLiteral("berkas")));
    target.setPosition(target.selectionStart() + 1);
    EXPECT_EQ(target.charFormat().anchorNames(), QStringList{QStringLiteral("pasal2")});
}

// Builds a 24-bit device-independent bitmap: a 40-byte header with header size, width, height, one
// plane and 24 bits per pixel, then rows of blue, green and red bytes. A positive height means
// rows are bottom-up, which a single-colour image doesn't show.
QByteArray dib24(int width, int height, QRgb color)
{
    // Each row is padded to a multiple of four bytes: width 2 needs 6 bytes, and (6 + 3) & ~3 = 8.
    const int stride = (width * 3 + 3) & ~3;
    // The zero fill leaves compression, the other header fields and the row padding at 0.
    QByteArray dib(40 + stride * height, '\0');
    auto* d = reinterpret_cast<uchar*>(dib.data());
    qToLittleEndian<quint32>(40, d);
    qToLittleEndian<qint32>(width, d + 4);
    qToLittleEndian<qint32>(height, d + 8);
    qToLittleEndian<quint16>(1, d + 12);
    qToLittleEndian<quint16>(24, d + 14);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uchar* p = d + 40 + y * stride + x * 3;
            p[0] = uchar(qBlue(color));
            p[1] = uchar(qGreen(color));
            p[2] = uchar(qRed(color));
        }
    }
    return dib;
}

QTextImageFormat imageAt(const QTextDocument& doc, int position)
{
    // Returns the format of the character at position. QTextCursor::charFormat() reports the
    // character before the cursor, so the cursor goes one past it. The const_cast is there because
    // QTextCursor takes a non-const document.
    QTextCursor cursor(const_cast<QTextDocument*>(&doc));
    cursor.setPosition(position + 1);
    return cursor.charFormat().toImageFormat();
}

TEST(RtfReader, PicturesBecomeResources)
{
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "JPEG");
    }
    // Five pictures separated by letters, so each lands at an odd position (1, 3, 5, 7, 9): a PNG
    // inside \shppict, a DIB, a WMF, an EMF and a JPEG.
    const QByteArray rtf = "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450 " +
                           rtftest::pngHex(red) + "}}b{\\pict\\dibitmap0\\picw2\\pich2 " +
                           dib24(2, 2, qRgb(0, 0, 255)).toHex() +
                           "}c{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 0100090000}"
                           "d{\\pict\\emfblip\\picw2540\\pich2540 01000000}e{\\pict\\jpegblip " +
                           jpeg.toHex() + "}}";
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, &doc).ok);
    EXPECT_EQ(plainText(doc), QStringLiteral("a b c d e "));

    // \picwgoal600 and \pichgoal450 set the shown size, 600 / 15 = 40 by 450 / 15 = 30 pixels,
    // while the stored image keeps its 4 by 3 pixels.
    const QTextImageFormat png = imageAt(doc, 1);
    ASSERT_TRUE(png.isValid());
    EXPECT_DOUBLE_EQ(png.width(), 40.0);
    EXPECT_DOUBLE_EQ(png.height(), 30.0);
    const QImage pngImage = doc.resource(QTextDocument::ImageResource, QUrl(png.name())).value<QImage>();
    ASSERT_EQ(pngImage.size(), QSize(4, 3));
    EXPECT_EQ(pngImage.pixelColor(0, 0), QColor(Qt::red));

    const QTextImageFormat dib = imageAt(doc, 3);
    const QImage dibImage = doc.resource(QTextDocument::ImageResource, QUrl(dib.name())).value<QImage>();
    ASSERT_EQ(dibImage.size(), QSize(2, 2));
    EXPECT_EQ(dibImage.pixelColor(1, 1), QColor(0, 0, 255));

    // Metafiles cannot be drawn here: a placeholder takes their size.
    const QTextImageFormat wmf = imageAt(doc, 5);
    // \picwgoal1440 and \pichgoal720 give 96 by 48 pixels; the resource must still hold a non-null
    // image.
    EXPECT_DOUBLE_EQ(wmf.width(), 96.0);
    EXPECT_DOUBLE_EQ(wmf.height(), 48.0);
    EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(wmf.name())).value<QImage>().isNull());
    // With no goal size, \picw2540 is 25.4 mm, one inch, so 96 pixels.
    const QTextImageFormat emf = imageAt(doc, 7);
    EXPECT_DOUBLE_EQ(emf.width(), 96.0) << "a metafile's \\picw is in hundredths of a millimetre";

    const QTextImageFormat jpg = imageAt(doc, 9);
    EXPECT_EQ(doc.resource(QTextDocument::ImageResource, QUrl(jpg.name())).value<QImage>().size(),
              QSize(8, 8));

    // A second document read from the same RTF must not reuse the first document's names, so six
    // distinct names are expected.
    QStringList names{png.name(), dib.name(), wmf.name(), emf.name(), jpg.name()};
    QTextDocument other;
    readRtf(rtf, &other);
    names << imageAt(other, 1).name();
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 6) << "every picture gets its own resource name";
}

TEST(RtfReader, Sections)
{
    QTextDocument doc;
    // \paperw, \paperh and the \marg keywords set the document page. For the second section,
    // \lndscpsxn with \pgwsxn and \pghsxn swaps width and height, while the document margins carry
    // over.
    const auto result =
        readRtf(R"({\rtf1\paperw12240\paperh15840\margl1000\margr1100\margt1200\margb1300\sectd first)"
                R"(\sect\sectd\lndscpsxn\pgwsxn15840\pghsxn12240 second})",
                &doc);
    ASSERT_EQ(result.sections.size(), 2);
    const richtext::PageSetup first{12240, 15840, 1000, 1100, 1200, 1300, false};
    // The first section starts at position 0.
    EXPECT_EQ(result.sections[0], (richtext::Section{0, first}));
    // A later section starts where its first text begins, after the \sect break.
    EXPECT_EQ(result.sections[1].startPosition, doc.find(QStringLiteral("second")).selectionStart());
    EXPECT_EQ(result.sections[1].page, (richtext::PageSetup{15840, 12240, 1000, 1100, 1200, 1300, true}));

    // Reading again into the same doc replaces its content, and yields the single default section.
    const auto plain = readRtf("{\\rtf1 x}", &doc);
    EXPECT_EQ(plain.sections, QList<richtext::Section>{richtext::Section{}})
        << "A4 with inch margins by default";
}

TEST(RtfReader, ReplacesTheDocumentAndLeavesNoUndo)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old text"));
    readRtf("{\\rtf1 new}", &doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("new"));
    // After loading, the document must have no undo history and must not count as modified, so the
    // load is not an edit that can be undone.
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_FALSE(doc.isModified());
}

// ---------------------------------------------------------------------------------------------

TEST(RtfReader, RefusesWhatIsNotRtf)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old"));
    // Empty input, text without a brace, a cut-off header and HTML are all refused by both
    // readers. Even a refused read leaves the document empty, dropping the old text.
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("hello"), QByteArray("{\\rt"), QByteArray("<html>")}) {
        const auto result = readRtf(bytes, &doc);
        EXPECT_FALSE(result.ok) << bytes.constData();
        EXPECT_TRUE(doc.isEmpty());
        EXPECT_TRUE(plainTextFromRtf(bytes).isEmpty());
    }
    // Bytes before the opening brace that are only a byte-order mark and whitespace are accepted.
    EXPECT_TRUE(readRtf("\xEF\xBB\xBF \r\n{\\rtf1 ok}", &doc).ok) << "a byte-order mark and blanks are fine";
    // A null document is refused.
    EXPECT_FALSE(readRtf("{\\rtf1 x}", nullptr).ok);
}

// One malformed input. The reader must still succeed and show what it could read, and it must give
// a warning exactly when warns is set.
struct BadCase
{
    const char* name;
    // A QByteArray rather than a char pointer, so cases can embed NUL bytes and be built by
    // concatenation.
    QByteArray rtf;
    const char16_t* text; // what can still be read
    bool warns;
};

class RtfBadInput : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(RtfBadInput, ShowsWhatCouldBeRead)
{
    const BadCase& c = GetParam();
    QElapsedTimer timer;
    timer.start();
    QTextDocument doc;
    const auto result = readRtf(c.rtf, &doc);
    EXPECT_TRUE(result.ok);
    // Compares whether a warning exists with warns, and prints the warning text on failure.
    EXPECT_EQ(!result.warning.isEmpty(), c.warns) << result.warning.toStdString();
    EXPECT_EQ(plainText(doc), QString::fromUtf16(c.text));
    EXPECT_EQ(plainTextFromRtf(c.rtf), QString::fromUtf16(c.text));
}

const BadCase badCases[] = {
    {"Truncated", "{\\rtf1 {\\b bold", u"bold", true},
    {"TruncatedInPicture", "{\\rtf1 a{\\pict\\pngblip 8950", u"a ", true},
    {"TruncatedInTable", "{\\rtf1\\trowd\\cellx100\\intbl a\\cell b", u"a\tb\t\r\n", true},
    {"TruncatedEscape", "{\\rtf1 a\\'", u"a", true},
    {"DeepNesting", "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}", u"x", false},
    {"DeepNestingNeverClosed", "{\\rtf1 " + QByteArray(100000, '{') + "x", u"x", true},
    {"HugeBin", "{\\rtf1 a\\bin2147483647 xyz}", u"a", true},
    {"GiantNumbers",
     "{\\rtf1\\fs99999999999999999999 a\\u99999999999 ?b\\li-99999999999999 c{\\uc999999999\\u65 xyz}"
     "\\trowd\\cellx99999999999\\cellx-99999999\\intbl d\\cell\\row}",
     u"abcA\r\nd\t\r\n", false},
    {"UnbalancedClosing", "{\\rtf1 a}}}}b", u"a", false},
    {"LongKeyword", "{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}", u"ab", false},
    {"NestedThreeDeep", "{\\rtf1\\intbl\\itap3 x\\nestcell\\nestrow}", u"x\t\r\n\t\r\n\t\r\n", false},
    {"ManyColumns", "{\\rtf1\\trowd" + QByteArray("\\cellx100").repeated(500) + "\\intbl a\\cell\\row}",
     u"a\t\r\n", false},
    {"ControlBytes", QByteArray("{\\rtf1 a\0b\x01\x7f c}", 15), u"ab\x7f c", false},
    {"StarWithoutDestination", "{\\rtf1 a\\*b}", u"ab", false},
    {"FontTableWithoutEntries", "{\\rtf1{\\fonttbl;;;}\\f5 x}", u"x", false},
};

TEST(RtfReader, TableNestingIsBounded)
{
    QTextDocument doc;
    // \itap100 asks for 100 nested tables. Counting frames from x up to the root frame shows the
    // depth is capped at 15.
    readRtf("{\\rtf1\\intbl\\itap100 x\\nestcell\\nestrow}", &doc);
    QTextFrame* frame = doc.find(QStringLiteral("x")).currentFrame();
    int depth = 0;
    for (; frame && frame != doc.rootFrame(); frame = frame->parentFrame())
        ++depth;
    EXPECT_EQ(depth, 15);
}

// Uses the same case-name scheme as RtfText.
INSTANTIATE_TEST_SUITE_P(Reader, RtfBadInput, ::testing::ValuesIn(badCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
