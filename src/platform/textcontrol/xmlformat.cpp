/*
 * Saves a PagedDocument's text document in an XML format of its own and loads it back. XmlWriter
 * walks the root frame, groups top-level paragraphs and tables into section elements using
 * PagedDocument::sectionAt, and writes each paragraph as a p element with span, br, tab and image
 * children and each table with column and cell children; lengths are converted with unitsToTwips
 * and images are embedded as base64 PNG. XmlReader reverses this with a single QTextCursor, a flag
 * saying whether the cursor's block is still unused, and a list of Section records whose start
 * positions come from the first item read in each. readXml checks the whole byte stream in one
 * parsing pass before the reader clears and refills the document, then passes the collected
 * sections to the PagedDocument.
 */
#include "textcontrol/xmlformat.h"

#include "textcontrol/formatutil.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace textcontrol {

namespace {

// Default namespace written on the root element; readXml rejects any file whose root element is in
// a different namespace.
const QString kNamespace = QStringLiteral("urn:vestara:textcontrol");

// Rounds to two decimals and prints up to 12 significant digits, so trailing zeros disappear:
// 12.3456 becomes round(1234.56)/100 = 12.35 and is written as "12.35", while 3.0 is written as
// "3".
QString number(double v)
{
    return QString::number(std::round(v * 100) / 100, 'g', 12);
}

// Opaque colours are written as #rrggbb; any alpha below 255 switches to #aarrggbb, which the
// QColor string constructor in colourAttr also parses.
QString colourText(const QColor& c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Only the horizontal bits are considered, checked in a fixed order, so a mixed value such as
// left|center maps to "center". An empty result means none of the four bits is set, and callers
// then write no align attribute.
QString alignmentName(Qt::Alignment a)
{
    a &= Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignLeft)
        return QStringLiteral("left");
    return {};
}

// The inverse of alignmentName; an unknown or empty name returns an empty alignment.
Qt::Alignment alignmentFromName(QStringView name)
{
    if (name == u"center")
        return Qt::AlignHCenter;
    if (name == u"justify")
        return Qt::AlignJustify;
    if (name == u"right")
        return Qt::AlignRight;
    if (name == u"left")
        return Qt::AlignLeft;
    return {};
}

// One shared table used in both directions. The writer falls back to "disc" for any style not
// listed here, and the reader leaves the style unset for any name not listed here.
const QList<QPair<QTextListFormat::Style, QString>>& listStyles()
{
    static const QList<QPair<QTextListFormat::Style, QString>> styles = {
        {QTextListFormat::ListDisc, QStringLiteral("disc")},
        {QTextListFormat::ListCircle, QStringLiteral("circle")},
        {QTextListFormat::ListSquare, QStringLiteral("square")},
        {QTextListFormat::ListDecimal, QStringLiteral("decimal")},
        {QTextListFormat::ListLowerAlpha, QStringLiteral("lower-alpha")},
        {QTextListFormat::ListUpperAlpha, QStringLiteral("upper-alpha")},
        {QTextListFormat::ListLowerRoman, QStringLiteral("lower-roman")},
        {QTextListFormat::ListUpperRoman, QStringLiteral("upper-roman")},
    };
    return styles;
}

// Fixed lengths are written as bare twip numbers and percentages with a trailing '%'; variable
// lengths become "auto".
QString lengthText(const QTextLength& l)
{
    switch (l.type()) {
    case QTextLength::FixedLength:
        return number(unitsToTwips(l.rawValue()));
    case QTextLength::PercentageLength:
        return number(l.rawValue()) + QLatin1Char('%');
    case QTextLength::VariableLength:
        break;
    }
    return QStringLiteral("auto");
}

// "50%" gives a 50 percent length and "1440" gives a fixed length converted from twips. "auto", an
// empty string or any other non-number gives a variable length.
QTextLength lengthFromText(QStringView text)
{
    if (text.endsWith(u'%'))
        return QTextLength(QTextLength::PercentageLength, text.chopped(1).toDouble());
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        return QTextLength(QTextLength::FixedLength, twipsToUnits(v));
    return QTextLength(QTextLength::VariableLength, 0);
}

// ---------------------------------------------------------------------------------------------
// Writing

class XmlWriter
{
public:
    // Auto-formatting indents nested elements by one space per level on new lines; readSpan
    // depends on exactly this shape when it strips "\n" followed by spaces from text.
    XmlWriter(const PagedDocument& doc, QByteArray* out) : m_paged(doc), m_doc(*doc.document()), m_xml(out)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
    }

    // Root attributes carry the default font and title. Then each top-level block or frame is
    // placed in the section that contains its start position, and a new section element is opened
    // whenever that section changes.
    void write()
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("document"));
        m_xml.writeDefaultNamespace(kNamespace);
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        const QFont font = m_doc.defaultFont();
        m_xml.writeAttribute(QStringLiteral("font-family"), font.family());
        if (font.pointSizeF() > 0)
            m_xml.writeAttribute(QStringLiteral("font-size"), number(font.pointSizeF()));
        const QString title = m_doc.metaInformation(QTextDocument::DocumentTitle);
        if (!title.isEmpty())
            m_xml.writeAttribute(QStringLiteral("title"), title);

        // -1 means no section element is open yet, so the first item always opens one and an empty
        // document writes no section at all.
        int section = -1;
        QTextFrame* root = m_doc.rootFrame();
        for (QTextFrame::iterator it = root->begin(); !it.atEnd(); ++it) {
            QTextFrame* frame = it.currentFrame();
            const int start = frame ? detail::frameStart(frame) : it.currentBlock().position();
            const int s = m_paged.sectionAt(start);
            // Sections are compared only at top-level item starts, so a section whose start falls
            // inside a table is not written separately; its content stays in the section where the
            // table begins.
            if (s != section) {
                if (section >= 0)
                    m_xml.writeEndElement();
                section = s;
                startSection(s);
            }
            if (frame)
                writeFrame(frame);
            else
                writeBlock(it.currentBlock());
        }
        if (section >= 0)
            m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    // Page setup values are written as plain integers with no unit conversion. readSection reads
    // them back with toInt, using the default for any value that is missing or malformed.
    void startSection(int section)
    {
        const PageSetup p = m_paged.pageSetup(section);
        m_xml.writeStartElement(QStringLiteral("section"));
        m_xml.writeAttribute(QStringLiteral("paper-width"), QString::number(p.paperWidth));
        m_xml.writeAttribute(QStringLiteral("paper-height"), QString::number(p.paperHeight));
        m_xml.writeAttribute(QStringLiteral("margin-left"), QString::number(p.marginLeft));
        m_xml.writeAttribute(QStringLiteral("margin-right"), QString::number(p.marginRight));
        m_xml.writeAttribute(QStringLiteral("margin-top"), QString::number(p.marginTop));
        m_xml.writeAttribute(QStringLiteral("margin-bottom"), QString::number(p.marginBottom));
        m_xml.writeAttribute(QStringLiteral("landscape"),
                             p.landscape ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // Tables keep their structure. Any other nested frame is flattened: its blocks and child
    // frames are written in place with no element of their own, so the frame itself is lost on
    // reload.
    void writeFrame(QTextFrame* frame)
    {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            writeTable(table);
            return;
        }
        for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame())
                writeFrame(child);
            else
                writeBlock(it.currentBlock());
        }
    }

    // Writes only the properties the format actually carries, so a reload sets the same properties
    // and leaves the rest to inherit. Font family and size come from detail helpers; a size of
    // zero or less is left out.
    void writeCharAttributes(const QTextCharFormat& f)
    {
        const QString family = detail::fontFamilyOf(f);
        if (!family.isEmpty())
            m_xml.writeAttribute(QStringLiteral("font-family"), family);
        if (const double pt = detail::fontPointSizeOf(f); pt > 0)
            m_xml.writeAttribute(QStringLiteral("font-size"), number(pt));
        if (f.hasProperty(QTextFormat::FontWeight))
            m_xml.writeAttribute(QStringLiteral("weight"), QString::number(f.fontWeight()));
        if (f.hasProperty(QTextFormat::FontItalic))
            m_xml.writeAttribute(QStringLiteral("italic"),
                                 f.fontItalic() ? QStringLiteral("true") : QStringLiteral("false"));
        // Either property counts, because the underline state can be stored as a style or as the
        // older boolean property; fontUnderline() gives the resulting on/off value.
        if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
            m_xml.writeAttribute(QStringLiteral("underline"),
                                 f.fontUnderline() ? QStringLiteral("true") : QStringLiteral("false"));
        if (f.hasProperty(QTextFormat::FontStrikeOut))
            m_xml.writeAttribute(QStringLiteral("strike"),
                                 f.fontStrikeOut() ? QStringLiteral("true") : QStringLiteral("false"));
        // A brush explicitly set to NoBrush is skipped, so "no colour" is never written as a
        // colour.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            m_xml.writeAttribute(QStringLiteral("color"), colourText(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            m_xml.writeAttribute(QStringLiteral("background"), colourText(f.background().color()));
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            m_xml.writeAttribute(QStringLiteral("vertical"), QStringLiteral("super"));
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            m_xml.writeAttribute(QStringLiteral("vertical"), QStringLiteral("sub"));
        // Only the first anchor name is kept; charFormat reads it back as a one-element list.
        if (f.isAnchor()) {
            if (!f.anchorHref().isEmpty())
                m_xml.writeAttribute(QStringLiteral("href"), f.anchorHref());
            const QStringList names = f.anchorNames();
            if (!names.isEmpty())
                m_xml.writeAttribute(QStringLiteral("anchor-name"), names.first());
        }
    }

    // Writes one p element. Paragraph attributes come first, then an optional mark element
    // carrying the block's own character format, then one span per text fragment, or one image
    // element per object character in an image fragment.
    void writeBlock(const QTextBlock& block)
    {
        const QTextBlockFormat f = block.blockFormat();
        m_xml.writeStartElement(QStringLiteral("p"));
        if (f.hasProperty(QTextFormat::BlockAlignment))
            if (const QString a = alignmentName(f.alignment()); !a.isEmpty())
                m_xml.writeAttribute(QStringLiteral("align"), a);
        // Margins and the text indent are written only when set, in twips. blockFormat reads them
        // with the same attribute names.
        auto length = [&](QTextFormat::Property p, const char* name) {
            if (f.hasProperty(p))
                m_xml.writeAttribute(QLatin1String(name), number(unitsToTwips(f.doubleProperty(p))));
        };
        length(QTextFormat::BlockLeftMargin, "margin-left");
        length(QTextFormat::BlockRightMargin, "margin-right");
        length(QTextFormat::BlockTopMargin, "margin-top");
        length(QTextFormat::BlockBottomMargin, "margin-bottom");
        length(QTextFormat::TextIndent, "text-indent");
        if (f.indent() > 0)
            m_xml.writeAttribute(QStringLiteral("indent"), QString::number(f.indent()));
        // The index follows the QTextBlockFormat::LineHeightTypes order, and the clamp keeps it
        // within the five names. A proportional height is a percentage and is written unchanged,
        // e.g. 150 stays "150"; every other type is a length and is converted to twips.
        if (f.lineHeightType() != QTextBlockFormat::SingleHeight) {
            static const char* types[] = {"single", "proportional", "fixed", "minimum", "distance"};
            const int t = std::clamp(f.lineHeightType(), 0, 4);
            m_xml.writeAttribute(QStringLiteral("line-height-type"), QLatin1String(types[t]));
            m_xml.writeAttribute(QStringLiteral("line-height"), t == QTextBlockFormat::ProportionalHeight
                                                                    ? number(f.lineHeight())
                                                                    : number(unitsToTwips(f.lineHeight())));
        }
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            m_xml.writeAttribute(QStringLiteral("page-break-before"), QStringLiteral("true"));
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            m_xml.writeAttribute(QStringLiteral("page-break-after"), QStringLiteral("true"));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            m_xml.writeAttribute(QStringLiteral("background"), colourText(f.background().color()));
        // A block in a list writes the list's style, indent and optional number prefix and suffix
        // on every block. The list-id lets the reader join these blocks back into one QTextList.
        if (QTextList* list = block.textList()) {
            const QTextListFormat lf = list->format();
            QString style = QStringLiteral("disc");
            for (const auto& [s, name] : listStyles())
                if (s == lf.style())
                    style = name;
            // Each distinct QTextList gets the next id in order of first appearance, starting at
            // 1. Because ids start at 1, the value 0 returned for an unknown list means "not yet
            // numbered".
            int id = m_listIds.value(list, 0);
            if (id == 0) {
                id = int(m_listIds.size()) + 1;
                m_listIds.insert(list, id);
            }
            m_xml.writeAttribute(QStringLiteral("list"), style);
            m_xml.writeAttribute(QStringLiteral("list-id"), QString::number(id));
            m_xml.writeAttribute(QStringLiteral("list-indent"), QString::number(lf.indent()));
            if (lf.hasProperty(QTextFormat::ListNumberPrefix))
                m_xml.writeAttribute(QStringLiteral("list-prefix"), lf.numberPrefix());
            if (lf.hasProperty(QTextFormat::ListNumberSuffix))
                m_xml.writeAttribute(QStringLiteral("list-suffix"), lf.numberSuffix());
        }
        // The block character format, which styles the paragraph mark and the empty line, is
        // written only when it carries at least one property.
        const QTextCharFormat mark = block.charFormat();
        if (!mark.properties().isEmpty()) {
            m_xml.writeStartElement(QStringLiteral("mark"));
            writeCharAttributes(mark);
            m_xml.writeEndElement();
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat cf = fragment.charFormat();
            // A single image fragment can span several object characters sharing one format, so
            // one image element is written per character.
            if (cf.isImageFormat()) {
                for (int i = 0; i < fragment.length(); ++i)
                    writeImage(cf.toImageFormat());
                continue;
            }
            m_xml.writeStartElement(QStringLiteral("span"));
            writeCharAttributes(cf);
            // Runs of ordinary characters collect here and go out as one text node. The buffer is
            // flushed before each br or tab element and at the end of the span.
            QString pending;
            auto flush = [&] {
                if (!pending.isEmpty())
                    m_xml.writeCharacters(pending);
                pending.clear();
            };
            for (const QChar c : fragment.text()) {
                if (c == QChar::LineSeparator) {
                    flush();
                    m_xml.writeEmptyElement(QStringLiteral("br"));
                } else if (c == QChar::ObjectReplacementCharacter ||
                           (c.unicode() < 0x20 && c != QLatin1Char('\t')) ||
                           (c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDEF) || c.unicode() >= 0xFFFE) {
                    // Object replacement characters, controls other than tab, the noncharacters
                    // U+FDD0..U+FDEF, and U+FFFE and U+FFFF are dropped. As a result a written
                    // paragraph never holds a line feed, which readSpan relies on.
                    continue;
                } else if (c == QLatin1Char('\t')) {
                    flush();
                    m_xml.writeEmptyElement(QStringLiteral("tab"));
                } else {
                    pending += c;
                }
            }
            flush();
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    // Name and size come first. The pixels follow as base64 PNG text only when the image can be
    // resolved and its name is not a data: URL, since such a name already carries the data.
    void writeImage(const QTextImageFormat& f)
    {
        m_xml.writeStartElement(QStringLiteral("image"));
        m_xml.writeAttribute(QStringLiteral("name"), f.name());
        if (f.width() > 0)
            m_xml.writeAttribute(QStringLiteral("width"), number(unitsToTwips(f.width())));
        if (f.height() > 0)
            m_xml.writeAttribute(QStringLiteral("height"), number(unitsToTwips(f.height())));
        const QImage image = detail::imageOf(m_doc, f);
        if (!image.isNull() && !f.name().startsWith(QLatin1String("data:"))) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            m_xml.writeCharacters(QString::fromLatin1(png.toBase64()));
        }
        m_xml.writeEndElement();
    }

    // Table-wide attributes, then column width constraints in order as column elements, then one
    // cell element per cell, each holding the cell's blocks and nested frames.
    void writeTable(QTextTable* table)
    {
        const QTextTableFormat f = table->format();
        m_xml.writeStartElement(QStringLiteral("table"));
        m_xml.writeAttribute(QStringLiteral("rows"), QString::number(table->rows()));
        m_xml.writeAttribute(QStringLiteral("columns"), QString::number(table->columns()));
        // A variable width is left out, and lengthFromText restores a missing width as variable.
        if (f.width().type() != QTextLength::VariableLength)
            m_xml.writeAttribute(QStringLiteral("width"), lengthText(f.width()));
        m_xml.writeAttribute(QStringLiteral("border"), number(unitsToTwips(f.border())));
        if (f.hasProperty(QTextFormat::FrameBorderBrush) && f.borderBrush().style() != Qt::NoBrush)
            m_xml.writeAttribute(QStringLiteral("border-color"), colourText(f.borderBrush().color()));
        m_xml.writeAttribute(QStringLiteral("cell-padding"), number(unitsToTwips(f.cellPadding())));
        m_xml.writeAttribute(QStringLiteral("cell-spacing"), number(unitsToTwips(f.cellSpacing())));
        if (f.headerRowCount() > 0)
            m_xml.writeAttribute(QStringLiteral("header-rows"), QString::number(f.headerRowCount()));
        // Alignment is written only if the table format actually has the property and it names one
        // of the four horizontal alignments.
        if (const QString a = alignmentName(f.alignment());
            !a.isEmpty() && f.hasProperty(QTextFormat::BlockAlignment))
            m_xml.writeAttribute(QStringLiteral("align"), a);
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            m_xml.writeAttribute(QStringLiteral("background"), colourText(f.background().color()));
        if (f.borderCollapse())
            m_xml.writeAttribute(QStringLiteral("border-collapse"), QStringLiteral("true"));
        for (const QTextLength& l : f.columnWidthConstraints()) {
            m_xml.writeStartElement(QStringLiteral("column"));
            m_xml.writeAttribute(QStringLiteral("width"), lengthText(l));
            m_xml.writeEndElement();
        }
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt on a position covered by a span returns the spanning cell, whose row or
                // column differ from (r, c). For example, with a 2x2 merge at (0,0), cellAt(0,1)
                // reports column 0 and is skipped, so each cell is written once, at its top-left
                // corner.
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue;
                m_xml.writeStartElement(QStringLiteral("cell"));
                m_xml.writeAttribute(QStringLiteral("row"), QString::number(r));
                m_xml.writeAttribute(QStringLiteral("column"), QString::number(c));
                if (cell.rowSpan() > 1)
                    m_xml.writeAttribute(QStringLiteral("row-span"), QString::number(cell.rowSpan()));
                if (cell.columnSpan() > 1)
                    m_xml.writeAttribute(QStringLiteral("column-span"), QString::number(cell.columnSpan()));
                // Cell background and vertical alignment live in the cell's character format;
                // readCell writes them back into the same format.
                const QTextCharFormat cf = cell.format();
                if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                    m_xml.writeAttribute(QStringLiteral("background"), colourText(cf.background().color()));
                const auto va = cf.verticalAlignment();
                if (va == QTextCharFormat::AlignMiddle)
                    m_xml.writeAttribute(QStringLiteral("vertical"), QStringLiteral("middle"));
                else if (va == QTextCharFormat::AlignBottom)
                    m_xml.writeAttribute(QStringLiteral("vertical"), QStringLiteral("bottom"));
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                    if (QTextFrame* child = it.currentFrame())
                        writeFrame(child);
                    else
                        writeBlock(it.currentBlock());
                }
                m_xml.writeEndElement();
            }
        }
        m_xml.writeEndElement();
    }

    const PagedDocument& m_paged;
    const QTextDocument& m_doc;
    QXmlStreamWriter m_xml;
    // Maps each QTextList seen so far to its written list-id; it lives for one write() so ids stay
    // consistent across the whole document.
    QHash<QTextList*, int> m_listIds;
};

// ---------------------------------------------------------------------------------------------
// Reading

bool boolAttr(const QXmlStreamAttributes& a, const char* name)
{
    // Only the exact text "true" counts; a missing attribute or any other text reads as false.
    return a.value(QLatin1String(name)) == u"true";
}

// Parses any string QColor accepts, including the #rrggbb and #aarrggbb forms from colourText;
// unparsable text yields an invalid colour.
QColor colourAttr(const QXmlStreamAttributes& a, const char* name)
{
    return QColor(a.value(QLatin1String(name)).toString());
}

// Rebuilds a QTextDocument from the XML with one cursor that advances as items are read. m_fresh
// tracks whether the cursor's block is still an unused empty block, and readCell moves the cursor
// into table cells temporarily.
class XmlReader
{
public:
    XmlReader(const QByteArray& data, QTextDocument* doc) : m_xml(data), m_doc(doc), m_cursor(doc) {}

    // Clears the document first, so any content from before is gone even if the XML holds no
    // document element. Top-level elements other than document are skipped. Items outside any
    // section element are still read; they just do not open a section.
    QList<Section> read()
    {
        m_doc->clear();
        m_cursor = QTextCursor(m_doc);
        m_fresh = true;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"document") {
                m_xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes a = m_xml.attributes();
            // The default font is replaced only when a family is given; a size of zero or less
            // keeps the family's default size.
            if (a.hasAttribute(QLatin1String("font-family"))) {
                QFont font(a.value(QLatin1String("font-family")).toString());
                const double size = a.value(QLatin1String("font-size")).toDouble();
                if (size > 0)
                    font.setPointSizeF(size);
                m_doc->setDefaultFont(font);
            }
            if (a.hasAttribute(QLatin1String("title")))
                m_doc->setMetaInformation(QTextDocument::DocumentTitle,
                                          a.value(QLatin1String("title")).toString());
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == u"section")
                    readSection();
                else
                    readItem();
            }
        }
        return m_sections;
    }

private:
    // Sizes missing from the XML keep the PageSetup defaults. The section's start is unknown until
    // its first paragraph or table arrives, and a section that never gets one keeps -1, which
    // readXml then drops.
    void readSection()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        Section s;
        // Falls back when the attribute is absent or not an integer, e.g. "210.5" fails toInt and
        // keeps the default.
        auto num = [&](const char* name, int fallback) {
            bool ok = false;
            const int v = a.value(QLatin1String(name)).toInt(&ok);
            return ok ? v : fallback;
        };
        s.page.paperWidth = num("paper-width", s.page.paperWidth);
        s.page.paperHeight = num("paper-height", s.page.paperHeight);
        s.page.marginLeft = num("margin-left", s.page.marginLeft);
        s.page.marginRight = num("margin-right", s.page.marginRight);
        s.page.marginTop = num("margin-top", s.page.marginTop);
        s.page.marginBottom = num("margin-bottom", s.page.marginBottom);
        s.page.landscape = boolAttr(a, "landscape");
        s.startPosition = -1; // set by the first item
        m_sections.append(s);
        m_sectionOpen = true;
        while (m_xml.readNextStartElement())
            readItem();
    }

    // Records where the open section begins, once per section, at its first item. The first
    // section is pinned to 0 so the document's start is always covered, whatever its first item's
    // position.
    void noteSectionStart(int position)
    {
        if (m_sectionOpen && !m_sections.isEmpty()) {
            m_sections.last().startPosition = m_sections.size() == 1 ? 0 : position;
            m_sectionOpen = false;
        }
    }

    // Only paragraphs and tables are content; any other element is skipped together with its
    // children.
    void readItem()
    {
        if (m_xml.name() == u"p")
            readParagraph();
        else if (m_xml.name() == u"table")
            readTable();
        else
            m_xml.skipCurrentElement();
    }

    // The counterpart of writeCharAttributes: each attribute present sets its property, and an
    // absent attribute leaves the property unset so it inherits.
    QTextCharFormat charFormat(const QXmlStreamAttributes& a) const
    {
        QTextCharFormat f;
        if (a.hasAttribute(QLatin1String("font-family")))
            f.setFontFamilies({a.value(QLatin1String("font-family")).toString()});
        if (const double size = a.value(QLatin1String("font-size")).toDouble(); size > 0)
            f.setFontPointSize(size);
        if (a.hasAttribute(QLatin1String("weight")))
            f.setFontWeight(a.value(QLatin1String("weight")).toInt());
        if (a.hasAttribute(QLatin1String("italic")))
            f.setFontItalic(boolAttr(a, "italic"));
        if (a.hasAttribute(QLatin1String("underline")))
            f.setFontUnderline(boolAttr(a, "underline"));
        if (a.hasAttribute(QLatin1String("strike")))
            f.setFontStrikeOut(boolAttr(a, "strike"));
        if (a.hasAttribute(QLatin1String("color")))
            f.setForeground(colourAttr(a, "color"));
        if (a.hasAttribute(QLatin1String("background")))
            f.setBackground(colourAttr(a, "background"));
        const auto v = a.value(QLatin1String("vertical"));
        if (v == u"super")
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (v == u"sub")
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (a.hasAttribute(QLatin1String("href")) || a.hasAttribute(QLatin1String("anchor-name"))) {
            f.setAnchor(true);
            if (a.hasAttribute(QLatin1String("href")))
                f.setAnchorHref(a.value(QLatin1String("href")).toString());
            if (a.hasAttribute(QLatin1String("anchor-name")))
                f.setAnchorNames({a.value(QLatin1String("anchor-name")).toString()});
        }
        return f;
    }

    // The counterpart of writeBlock's attributes. A missing or unknown line-height-type leaves
    // single line height, and the page break policy is set only if at least one break flag is
    // true.
    QTextBlockFormat blockFormat(const QXmlStreamAttributes& a) const
    {
        QTextBlockFormat f;
        if (a.hasAttribute(QLatin1String("align")))
            f.setAlignment(alignmentFromName(a.value(QLatin1String("align"))));
        auto length = [&](const char* name, QTextFormat::Property p) {
            if (a.hasAttribute(QLatin1String(name)))
                f.setProperty(p, twipsToUnits(a.value(QLatin1String(name)).toDouble()));
        };
        length("margin-left", QTextFormat::BlockLeftMargin);
        length("margin-right", QTextFormat::BlockRightMargin);
        length("margin-top", QTextFormat::BlockTopMargin);
        length("margin-bottom", QTextFormat::BlockBottomMargin);
        length("text-indent", QTextFormat::TextIndent);
        if (a.hasAttribute(QLatin1String("indent")))
            f.setIndent(a.value(QLatin1String("indent")).toInt());
        const auto type = a.value(QLatin1String("line-height-type"));
        const double lh = a.value(QLatin1String("line-height")).toDouble();
        if (type == u"proportional")
            f.setLineHeight(lh, QTextBlockFormat::ProportionalHeight);
        else if (type == u"fixed")
            f.setLineHeight(twipsToUnits(lh), QTextBlockFormat::FixedHeight);
        else if (type == u"minimum")
            f.setLineHeight(twipsToUnits(lh), QTextBlockFormat::MinimumHeight);
        else if (type == u"distance")
            f.setLineHeight(twipsToUnits(lh), QTextBlockFormat::LineDistanceHeight);
        QTextFormat::PageBreakFlags breaks;
        if (boolAttr(a, "page-break-before"))
            breaks |= QTextFormat::PageBreak_AlwaysBefore;
        if (boolAttr(a, "page-break-after"))
            breaks |= QTextFormat::PageBreak_AlwaysAfter;
        if (breaks)
            f.setPageBreakPolicy(breaks);
        if (a.hasAttribute(QLatin1String("background")))
            f.setBackground(colourAttr(a, "background"));
        return f;
    }

    // A new paragraph at the cursor: the empty block the cursor stands in when it is unused,
    // else a new one.
    void startBlock(const QTextBlockFormat& format)
    {
        if (m_fresh) {
            // Only the paragraph format: a table cell's first block carries the cell's own
            // character format, which must stay.
            m_cursor.setBlockFormat(format);
            m_fresh = false;
        } else {
            // An empty character format is passed so the new block does not take over the previous
            // block's character format.
            m_cursor.insertBlock(format, QTextCharFormat());
        }
    }

    // Starts the block before calling noteSectionStart so the recorded section start is this
    // paragraph's own position. Then child elements are read until the paragraph's end tag.
    void readParagraph()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        startBlock(blockFormat(a));
        noteSectionStart(m_cursor.block().position());
        if (a.hasAttribute(QLatin1String("list"))) {
            QTextListFormat lf;
            for (const auto& [style, name] : listStyles())
                if (a.value(QLatin1String("list")) == name)
                    lf.setStyle(style);
            lf.setIndent(std::max(1, a.value(QLatin1String("list-indent")).toInt()));
            if (a.hasAttribute(QLatin1String("list-prefix")))
                lf.setNumberPrefix(a.value(QLatin1String("list-prefix")).toString());
            if (a.hasAttribute(QLatin1String("list-suffix")))
                lf.setNumberSuffix(a.value(QLatin1String("list-suffix")).toString());
            // Blocks with the same list-id and style join the existing list. A new id, or a style
            // change under a reused id, creates a fresh list that replaces the map entry. A
            // missing list-id reads as 0 and groups such paragraphs together.
            const int id = a.value(QLatin1String("list-id")).toInt();
            QTextList* list = m_lists.value(id);
            if (list && list->format().style() == lf.style()) {
                list->add(m_cursor.block());
            } else {
                list = m_cursor.createList(lf);
                m_lists.insert(id, list);
            }
        }
        // Child elements are consumed completely by readSpan, readImage or skipCurrentElement, so
        // the first EndElement seen here is the paragraph's own closing tag.
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::EndElement)
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (m_xml.name() == u"mark") {
                // Merges rather than sets, so a table cell's first block keeps the cell's own
                // character properties that the mark does not override.
                m_cursor.mergeBlockCharFormat(charFormat(m_xml.attributes()));
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == u"span") {
                readSpan();
            } else if (m_xml.name() == u"image") {
                readImage();
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    // Inserts the span's text with its format until the span's closing tag, turning br elements
    // into line separators and tab elements into tab characters.
    void readSpan()
    {
        const QTextCharFormat f = charFormat(m_xml.attributes());
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::EndElement)
                break;
            if (token == QXmlStreamReader::Characters) {
                // Paragraph text holds no line feeds (line breaks are <br/>), so a line feed and
                // the blanks after it are the writer's indentation.
                QString text = m_xml.text().toString();
                // For example, "\n   " between two child elements becomes empty and inserts
                // nothing, while "Hello\n  world" becomes "Helloworld".
                static const QRegularExpression indentation(QStringLiteral("\n *"));
                text.remove(indentation);
                if (!text.isEmpty())
                    m_cursor.insertText(text, f);
            } else if (token == QXmlStreamReader::StartElement) {
                if (m_xml.name() == u"br")
                    m_cursor.insertText(QString(QChar::LineSeparator), f);
                else if (m_xml.name() == u"tab")
                    m_cursor.insertText(QStringLiteral("\t"), f);
                // Reads past the br or tab end tag, and past any unknown child with its contents,
                // so the loop's next EndElement is the span's own.
                m_xml.skipCurrentElement();
            }
        }
    }

    // Reads the image's name, size and optional base64 data. Data that decodes to an image is
    // registered as a document resource under the name. An image with a name but no data is still
    // inserted and refers to that name.
    void readImage()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        QTextImageFormat f;
        QString name = a.value(QLatin1String("name")).toString();
        if (const double w = a.value(QLatin1String("width")).toDouble(); w > 0)
            f.setWidth(twipsToUnits(w));
        if (const double h = a.value(QLatin1String("height")).toDouble(); h > 0)
            f.setHeight(twipsToUnits(h));
        // SkipChildElements returns only the text content and leaves the reader at the image's end
        // tag.
        const QString data = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        if (!data.isEmpty()) {
            QImage image;
            if (image.loadFromData(QByteArray::fromBase64(data.toLatin1()))) {
                // An unnamed image with data gets a generated name from a counter that increases
                // for each such image, so two of them never share a resource.
                if (name.isEmpty())
                    name = QStringLiteral("image%1").arg(++m_imageCount);
                m_doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
            }
        }
        // With no name and no decodable data, nothing can be shown, so nothing is inserted.
        if (name.isEmpty())
            return;
        f.setName(name);
        m_cursor.insertImage(f);
    }

    // Creates the whole grid at once from the declared size, then fills the cells as cell elements
    // arrive and applies the column widths last.
    void readTable()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        // A missing or zero size reads as 0 and becomes 1; the upper bounds limit how large a grid
        // a file can request.
        const int rows = std::clamp(a.value(QLatin1String("rows")).toInt(), 1, 100000);
        const int columns = std::clamp(a.value(QLatin1String("columns")).toInt(), 1, 1000);
        QTextTableFormat f;
        if (a.hasAttribute(QLatin1String("width")))
            f.setWidth(lengthFromText(a.value(QLatin1String("width"))));
        f.setBorder(twipsToUnits(a.value(QLatin1String("border")).toDouble()));
        if (a.hasAttribute(QLatin1String("border-color")))
            f.setBorderBrush(colourAttr(a, "border-color"));
        f.setCellPadding(twipsToUnits(a.value(QLatin1String("cell-padding")).toDouble()));
        f.setCellSpacing(twipsToUnits(a.value(QLatin1String("cell-spacing")).toDouble()));
        f.setHeaderRowCount(a.value(QLatin1String("header-rows")).toInt());
        if (a.hasAttribute(QLatin1String("align")))
            f.setAlignment(alignmentFromName(a.value(QLatin1String("align"))));
        if (a.hasAttribute(QLatin1String("background")))
            f.setBackground(colourAttr(a, "background"));
        if (boolAttr(a, "border-collapse"))
            f.setBorderCollapse(true);

        // As in any QTextDocument, the table's start mark closes the paragraph it follows.
        m_fresh = false;
        QTextTable* table = m_cursor.insertTable(rows, columns, f);
        // The table frame's start is the section start when the table is the section's first item.
        noteSectionStart(detail::frameStart(table));
        QList<QTextLength> widths;
        const QTextCursor after = [&] {
            QTextCursor c = table->lastCursorPosition();
            c.movePosition(QTextCursor::NextBlock);
            return c;
        }();
        const int afterPosition = after.position();
        // Cells may come in any order and may refer to any valid position; column and cell are the
        // only children read.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"column") {
                widths.append(lengthFromText(m_xml.attributes().value(QLatin1String("width"))));
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == u"cell") {
                readCell(table);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // Column constraints are applied only when the file lists some, so otherwise the table
        // keeps QTextTableFormat's default.
        if (!widths.isEmpty()) {
            QTextTableFormat tf = table->format();
            tf.setColumnWidthConstraints(widths);
            table->setFormat(tf);
        }
        // The last cursor position inside the table plus NextBlock lands in the block after the
        // table. That block counts as fresh only when it is empty, i.e. its length of 1 is just
        // the block separator.
        m_cursor = table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        // The block after a table is there already; the next paragraph uses it when it is new.
        m_fresh = m_cursor.block().length() <= 1 && afterPosition >= 0;
    }

    // Reads one cell: merges its span, sets its format, then reads its paragraphs and nested
    // tables into the cell with the cursor temporarily moved there.
    void readCell(QTextTable* table)
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        const int r = a.value(QLatin1String("row")).toInt();
        const int c = a.value(QLatin1String("column")).toInt();
        // A cell outside the grid is skipped together with its whole content.
        if (r < 0 || c < 0 || r >= table->rows() || c >= table->columns()) {
            m_xml.skipCurrentElement();
            return;
        }
        // A missing span reads as 0 and becomes 1, and a span is cut off at the table edge: in a
        // 3-row table, a cell at row 2 with row-span 5 is clamped to 1.
        const int rowSpan = std::clamp(a.value(QLatin1String("row-span")).toInt(), 1, table->rows() - r);
        const int colSpan =
            std::clamp(a.value(QLatin1String("column-span")).toInt(), 1, table->columns() - c);
        if (rowSpan > 1 || colSpan > 1)
            table->mergeCells(r, c, rowSpan, colSpan);
        QTextTableCell cell = table->cellAt(r, c);
        QTextCharFormat cf = cell.format();
        if (a.hasAttribute(QLatin1String("background")))
            cf.setBackground(colourAttr(a, "background"));
        const auto v = a.value(QLatin1String("vertical"));
        if (v == u"middle")
            cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        else if (v == u"bottom")
            cf.setVerticalAlignment(QTextCharFormat::AlignBottom);
        cell.setFormat(cf);

        // The outer cursor, fresh flag and section state are saved so that, after the cell,
        // reading continues where the table's caller left off.
        const QTextCursor saved = m_cursor;
        const bool savedFresh = m_fresh;
        const bool savedOpen = m_sectionOpen;
        // The enclosing table has already marked the section start, so paragraphs inside the cell
        // must not mark it again.
        m_sectionOpen = false;
        m_cursor = cell.firstCursorPosition();
        // The new cell already holds one empty block, and the cell's first paragraph should fill
        // it instead of adding a second one.
        m_fresh = true;
        while (m_xml.readNextStartElement())
            readItem();
        m_cursor = saved;
        m_fresh = savedFresh;
        m_sectionOpen = savedOpen;
    }

    QXmlStreamReader m_xml;
    QTextDocument* m_doc;
    QTextCursor m_cursor;
    // True while the cursor's block is empty and not yet claimed by any paragraph; startBlock then
    // reuses it instead of inserting a new block.
    bool m_fresh = true;
    // True from a section element until its first item, so only that item's position is taken as
    // the section start.
    bool m_sectionOpen = false;
    QList<Section> m_sections;
    // Maps each list-id in the file to the QTextList most recently created for it.
    QHash<int, QTextList*> m_lists;
    int m_imageCount = 0;
};

} // namespace

// Writes the whole document, including every section and embedded image, into one byte array.
QByteArray writeXml(const PagedDocument& doc)
{
    QByteArray out;
    XmlWriter writer(doc, &out);
    writer.write();
    return out;
}

// Returns a failure and leaves the document untouched when the root element has the wrong name or
// namespace, or when the XML does not parse in full. Otherwise it replaces the content and the
// section list.
IoResult readXml(const QByteArray& data, PagedDocument& doc)
{
    // Checked in full before the document is touched.
    {
        // readNextStartElement skips the prolog, so the first element it finds must be the root.
        QXmlStreamReader check(data);
        if (!check.readNextStartElement() || check.name() != u"document" ||
            check.namespaceUri() != kNamespace)
            return IoResult::failure(QStringLiteral("The file is not a Vestara XML document."));
        // Reads to the end so that a parse error anywhere, not only in the root tag, is caught
        // before anything changes.
        while (!check.atEnd())
            check.readNext();
        if (check.hasError())
            return IoResult::failure(QStringLiteral("The XML document is damaged (line %1: %2).")
                                         .arg(check.lineNumber())
                                         .arg(check.errorString()));
    }
    // Called before the reader clears and refills the underlying QTextDocument.
    doc.suspendLayout();
    XmlReader reader(data, doc.document());
    QList<Section> sections = reader.read();
    // Drops sections that never received an item, since their start position is still -1.
    sections.removeIf([](const Section& s) { return s.startPosition < 0; });
    doc.setSections(sections);
    return IoResult::success();
}

} // namespace textcontrol
