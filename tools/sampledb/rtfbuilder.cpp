/*
 * Builds an RTF document as bytes in m_rtf while keeping the same content as plain text in m_plain
 * and advancing m_position by the rich-edit character count. The constructor writes the header.
 * paragraph, heading and listItem each close any open paragraph first, so a break is written only
 * when the next block begins. table writes whole rows at once, and finish adds a trailing
 * paragraph when one is needed and then the closing brace. Four flags decide where breaks go, the
 * empty first paragraph before a leading table and list numbering: m_inParagraph, m_anyParagraph,
 * m_tableOpen and m_listNumber.
 */
#include "sampledb/rtfbuilder.h"

#include "xbase/codepage.h"

namespace sampledata {

namespace {
// Maps an alignment to its RTF paragraph control word; the return after the switch covers values
// outside the enum.
const char* alignWord(Align a)
{
    switch (a) {
    case Align::Left:
        return "\\ql";
    case Align::Center:
        return "\\qc";
    case Align::Right:
        return "\\qr";
    case Align::Justify:
        return "\\qj";
    }
    return "\\ql";
}
} // namespace

RtfBuilder::RtfBuilder()
{
    m_rtf.reserve(8192);
    // Code page 1252 in the header is the one escape() encodes its \' bytes in, and the \f0 that
    // every paragraph writes selects Verdana from this font table.
    m_rtf += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1057"
             "{\\fonttbl{\\f0\\fswiss\\fcharset0 Verdana;}{\\f1\\froman\\fcharset0 Times New Roman;}}\r\n"
             "{\\colortbl ;\\red0\\green0\\blue0;\\red31\\green73\\blue125;}\r\n"
             "\\viewkind4\\uc1";
}

// Only an open paragraph gets a \par, so calling this twice in a row adds nothing. The break
// counts 2 positions, matching the CR LF of the plain text. A paragraph still open at finish()
// never passes through here, which is why the last paragraph has no break.
void RtfBuilder::closeParagraph()
{
    if (m_inParagraph) {
        m_rtf += "\\par\r\n";
        m_plain += QStringLiteral("\r\n");
        m_position += 2;
        m_inParagraph = false;
    }
}

// Resets m_listNumber, so a numbered item after a plain paragraph starts again at 1. Indents are
// written only when nonzero; the defaults give "\pard\qj\sa120\f0\fs20 ". m_tableOpen is cleared
// because a paragraph now follows any table.
void RtfBuilder::paragraph(Align align, int leftIndentTwips, int firstLineTwips, int spaceAfterTwips)
{
    closeParagraph();
    m_listNumber = 0;
    m_rtf += "\\pard";
    m_rtf += alignWord(align);
    if (leftIndentTwips)
        m_rtf += "\\li" + QByteArray::number(leftIndentTwips);
    if (firstLineTwips)
        m_rtf += "\\fi" + QByteArray::number(firstLineTwips);
    m_rtf += "\\sa" + QByteArray::number(spaceAfterTwips) + "\\f0\\fs20 ";
    m_inParagraph = true;
    m_anyParagraph = true;
    m_tableOpen = false;
}

void RtfBuilder::escape(const QString& text, QByteArray& out)
{
    const auto& codec = *xbase::Codec::windows1252();
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x80) {
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else {
            bool lossless = true;
            const QByteArray b = codec.encode(QStringView(&ch, 1), &lossless);
            if (lossless && b.size() == 1) {
                out +=
                    "\\'" + QByteArray::number(static_cast<unsigned char>(b[0]), 16).rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(qint16(c)) + '?';
            }
        }
    }
}

void RtfBuilder::text(const QString& t, RunStyle style)
{
    if (!m_inParagraph)
        paragraph();
    const bool grouped = style.bold || style.italic || style.underline;
    if (grouped) {
        m_rtf += '{';
        if (style.bold)
            m_rtf += "\\b";
        if (style.italic)
            m_rtf += "\\i";
        if (style.underline)
            m_rtf += "\\ul";
        m_rtf += ' ';
    }
    escape(t, m_rtf);
    if (grouped)
        m_rtf += '}';
    m_plain += t;
    m_position += int(t.size());
}

// Level 1 or lower is centred at \fs28, larger levels are left at \fs22 (RTF sizes are
// half-points), and \keepn keeps the heading with the next paragraph. The paragraph is closed at
// once, so the heading counts its text plus 2 and the next text() opens a new paragraph.
void RtfBuilder::heading(const QString& t, int level)
{
    closeParagraph();
    m_listNumber = 0;
    m_rtf += level <= 1 ? "\\pard\\qc\\sb240\\sa120\\keepn\\f0\\fs28\\b " : "\\pard\\ql\\sb200\\sa80\\keepn\\f0\\fs22\\b ";
    escape(t, m_rtf);
    m_rtf += "\\b0";
    m_plain += t;
    m_position += int(t.size());
    m_inParagraph = true;
    m_anyParagraph = true;
    m_tableOpen = false;
    closeParagraph();
}

// The number is one more than the last numbered item. paragraph, heading and table reset
// m_listNumber to 0 and a bulleted item stores 0, so three numbered items count 1, 2, 3 and a
// bullet between them restarts the next at 1. The marker in \pntext is written straight to m_rtf,
// not through text(), so it adds nothing to m_position or m_plain.
void RtfBuilder::listItem(const QString& t, ListKind kind)
{
    const int number = kind == ListKind::Numbered ? m_listNumber + 1 : 0;
    closeParagraph();
    m_rtf += "\\pard\\ql\\li720\\fi-360\\sa60";
    if (kind == ListKind::Numbered) {
        m_rtf += "{\\pntext\\f0 " + QByteArray::number(number) + ".\\tab}";
        m_rtf += "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}";
    } else {
        m_rtf += "{\\pntext\\f0 \\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb \\'95}}";
    }
    m_rtf += "\\f0\\fs20 ";
    m_inParagraph = true;
    m_anyParagraph = true;
    m_tableOpen = false;
    text(t);
    m_listNumber = number;
}

// A cell's \cellx is the cumulative right edge: widths {2000, 3000} give \cellx2000 and
// \cellx5000. Short rows are padded with empty cells and cells beyond the widths are dropped. Each
// cell counts its length plus 1 for its tab, and each row counts 2. m_inParagraph stays false, so
// the next text() starts a paragraph.
void RtfBuilder::table(const std::vector<int>& widths, const std::vector<QStringList>& rows, bool headerBold)
{
    closeParagraph();
    m_listNumber = 0;
    if (!m_anyParagraph) {
        // A document must not start with a table: give it an empty first paragraph.
        paragraph();
        closeParagraph();
    }
    // One row definition, built once and repeated before every row, gives all rows the same
    // borders and widths.
    QByteArray rowDef = "\\trowd\\trgaph108\\trleft0";
    int right = 0;
    for (int w : widths) {
        right += w;
        rowDef += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                  "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                  QByteArray::number(right);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        m_rtf += rowDef + "\r\n";
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QString cell = c < std::size_t(rows[r].size()) ? rows[r][qsizetype(c)] : QString();
            m_rtf += "\\pard\\intbl\\ql\\f0\\fs18 ";
            const bool b = headerBold && r == 0;
            if (b)
                m_rtf += "{\\b ";
            escape(cell, m_rtf);
            if (b)
                m_rtf += '}';
            m_rtf += "\\cell ";
            m_plain += cell + QLatin1Char('\t');
            m_position += int(cell.size()) + 1;
        }
        m_rtf += "\\row\r\n";
        m_plain += QStringLiteral("\r\n");
        m_position += 2;
    }
    m_tableOpen = true;
}

// After a table, or when nothing was written, this opens an empty paragraph without changing the
// position. m_inParagraph is then cleared without a \par, so the last paragraph has no break, and
// the brace closes the group the constructor opened.
QByteArray RtfBuilder::finish()
{
    if (m_tableOpen || !m_anyParagraph)
        paragraph(); // the document ends with a paragraph, never inside a table
    m_inParagraph = false;
    m_rtf += "}\r\n";
    return m_rtf;
}

} // namespace sampledata
