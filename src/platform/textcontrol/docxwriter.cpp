/*
 * Turns a PagedDocument into a DOCX package held in memory. writeDocx creates one DocxBuilder,
 * whose build walks the root frame's top-level blocks and frames and turns paragraphs, runs,
 * images, hyperlinks, lists and tables into WordprocessingML. While it goes it collects shared
 * state: relationship ids, PNG media, drawing ids and list formats. The parts that depend on that
 * state (numbering, relationships, content types) are generated only after the body exists, and
 * every part then goes into a single zip. Page size, margins and the footer come from the paged
 * document's section setups and footer.
 */
#include "textcontrol/docxwriter.h"

#include "richtext/rtf.h"
#include "textcontrol/formatutil.h"
#include "textcontrol/pageddocument.h"
#include "zip/zip.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <cmath>

namespace textcontrol {

namespace {

using detail::xmlEscape;

constexpr auto kNsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr auto kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr auto kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr double kEmuPerUnit = 9525.0; // EMU per pixel at 96 dpi

// Converts document units to twips through unitsToTwips and rounds to the nearest integer, for
// attributes that need whole numbers.
QString twips(double units)
{
    return QString::number(std::lround(unitsToTwips(units)));
}

// Builds one attribute with a leading space and an escaped value, so several can be appended into
// one element: attr("w:left", "720") gives ` w:left="720"`.
QString attr(const char* name, const QString& value)
{
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), xmlEscape(value));
}

// Holds the state of one conversion. Relationship ids, media and list numbers pile up in the
// members and are never reset, so each builder produces one package.
class DocxBuilder
{
public:
    explicit DocxBuilder(const PagedDocument& doc) : m_paged(doc), m_doc(*doc.document()) {}

    QByteArray build(QString* error);

private:
    struct Rel
    {
        QString id;
        QString type;
        QString target;
        bool external = false;
    };

    // Hands out ids rId1, rId2, ... in call order and records each relationship for
    // document.xml.rels. External ones are hyperlinks whose target is an address rather than a
    // part of the package.
    QString newRel(const QString& type, const QString& target, bool external = false)
    {
        const QString id = QStringLiteral("rId%1").arg(m_nextRel++);
        m_rels.append({id, type, target, external});
        return id;
    }

    void writeFrameContent(QTextFrame* frame, QString& out, double widthTwips);
    QString paragraph(const QTextBlock& block, const QString& sectPr);
    QString paragraphProperties(const QTextBlock& block, const QString& sectPr);
    QString runProperties(const QTextCharFormat& f) const;
    QString runs(const QTextBlock& block);
    QString textRuns(const QString& text, const QString& rPr) const;
    QString imageRun(const QTextImageFormat& f);
    QString table(QTextTable* table, double widthTwips);
    QString sectionProperties(int section) const;
    double textWidthTwips(int section) const;
    int numIdFor(QTextList* list);

    QString documentXml(const QString& body) const;
    QString stylesXml() const;
    QString numberingXml() const;
    QString footerXml() const;
    QString relsXml() const;
    QString contentTypesXml() const;

    const PagedDocument& m_paged;
    const QTextDocument& m_doc;
    // Every relationship of document.xml, in creation order. relsXml writes all of them, so it has
    // to run after the last newRel.
    QList<Rel> m_rels;
    int m_nextRel = 1;
    // Empty when the document has no footer; sectionProperties and contentTypesXml both test it.
    QString m_footerRel;
    QString m_stylesRel;
    // Set only after the body is built, once the lists met there are known.
    QString m_numberingRel;
    QHash<QString, QString> m_imageRels; // image name -> relationship id
    // Zip entry name (with the word/ prefix) and PNG bytes for each distinct picture.
    QList<QPair<QString, QByteArray>> m_media;
    // Maps each list to its numId, counted from 1: the list at index i of m_listFormats has numId
    // i + 1.
    QHash<QTextList*, int> m_numIds;
    QList<QTextListFormat> m_listFormats;
    // Next drawing id. Each picture run takes one, even for a repeated image, so ids in
    // document.xml never repeat.
    int m_drawingId = 1;
};

// ---------------------------------------------------------------------------------------------
// Body

double DocxBuilder::textWidthTwips(int section) const
{
    // The text width is the oriented paper width less both side margins. Tables with no width of
    // their own take it as their full width.
    const PageSetup p = m_paged.pageSetup(section);
    return orientedPaperTwips(p).width() - p.marginLeft - p.marginRight;
}

QString DocxBuilder::sectionProperties(int section) const
{
    // Paper wider than it is tall adds the landscape flag, so the orientation follows the oriented
    // paper size. The footer reference appears only when a footer part exists, which build decides
    // before any section properties are made.
    const PageSetup p = m_paged.pageSetup(section);
    const QSizeF paper = orientedPaperTwips(p);
    QString s = QStringLiteral("<w:sectPr>");
    if (!m_footerRel.isEmpty())
        s += QStringLiteral("<w:footerReference w:type=\"default\" r:id=\"%1\"/>").arg(m_footerRel);
    s += QStringLiteral("<w:pgSz w:w=\"%1\" w:h=\"%2\"%3/>")
             .arg(qRound(paper.width()))
             .arg(qRound(paper.height()))
             .arg(paper.width() > paper.height() ? QStringLiteral(" w:orient=\"landscape\"") : QString());
    s += QStringLiteral("<w:pgMar w:top=\"%1\" w:right=\"%2\" w:bottom=\"%3\" w:left=\"%4\" w:header=\"720\" "
                        "w:footer=\"%5\" w:gutter=\"0\"/>")
             .arg(p.marginTop)
             .arg(p.marginRight)
             .arg(p.marginBottom)
             .arg(p.marginLeft)
             .arg(m_paged.footer().distanceTwips);
    s += QStringLiteral("</w:sectPr>");
    return s;
}

int DocxBuilder::numIdFor(QTextList* list)
{
    // Each distinct QTextList gets a number the first time it is met, and its format is stored at
    // the matching index. The first list gives 1 and the second 2, and later paragraphs of the
    // first list reuse 1.
    auto it = m_numIds.constFind(list);
    if (it != m_numIds.constEnd())
        return it.value();
    m_listFormats.append(list->format());
    const int id = int(m_listFormats.size());
    m_numIds.insert(list, id);
    return id;
}

QString DocxBuilder::paragraphProperties(const QTextBlock& block, const QString& sectPr)
{
    const QTextBlockFormat f = block.blockFormat();
    QString p;
    // PageBreak_AlwaysBefore becomes a paragraph property. PageBreak_AlwaysAfter is written by
    // runs as a page-break run at the end of the paragraph.
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        p += QStringLiteral("<w:pageBreakBefore/>");
    if (QTextList* list = block.textList()) {
        // Lists are written single-level, so every list paragraph uses level 0 of its list's
        // numbering.
        p += QStringLiteral("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"%1\"/></w:numPr>")
                 .arg(numIdFor(list));
    }
    if (f.background().style() != Qt::NoBrush)
        p += QStringLiteral("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%1\"/>")
                 .arg(detail::hexColour(f.background().color()));
    QString spacing;
    // Margins of zero or less add nothing, which leaves the style defaults of no space after and
    // single line spacing.
    if (f.topMargin() > 0)
        spacing += attr("w:before", twips(f.topMargin()));
    if (f.bottomMargin() > 0)
        spacing += attr("w:after", twips(f.bottomMargin()));
    // A proportional line height is a percentage and maps to 240ths of a line: 150% gives
    // w:line="360". Fixed and minimum heights are lengths and become exact or atLeast values in
    // twips.
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() > 0)
        spacing +=
            QStringLiteral(" w:line=\"%1\" w:lineRule=\"auto\"").arg(qRound(240 * f.lineHeight() / 100.0));
    else if (f.lineHeightType() == QTextBlockFormat::FixedHeight && f.lineHeight() > 0)
        spacing += QStringLiteral(" w:line=\"%1\" w:lineRule=\"exact\"").arg(twips(f.lineHeight()));
    else if (f.lineHeightType() == QTextBlockFormat::MinimumHeight && f.lineHeight() > 0)
        spacing += QStringLiteral(" w:line=\"%1\" w:lineRule=\"atLeast\"").arg(twips(f.lineHeight()));
    if (!spacing.isEmpty())
        p += QStringLiteral("<w:spacing") + spacing + QStringLiteral("/>");
    QString ind;
    // The left indent is the block margin plus its indent level times the document's indent width.
    // A list paragraph adds the list's own indent level and gets a 360-twip hanging indent for the
    // number, so the block's text indent is ignored there.
    const double left = f.leftMargin() + f.indent() * m_doc.indentWidth();
    if (block.textList()) {
        const double listIndent = block.textList()->format().indent() * m_doc.indentWidth();
        ind += attr("w:left", twips(left + listIndent)) + attr("w:hanging", QStringLiteral("360"));
    } else {
        if (left > 0)
            ind += attr("w:left", twips(left));
        if (f.textIndent() > 0)
            ind += attr("w:firstLine", twips(f.textIndent()));
        else if (f.textIndent() < 0)
            ind += attr("w:hanging", twips(-f.textIndent()));
    }
    if (f.rightMargin() > 0)
        ind += attr("w:right", twips(f.rightMargin()));
    if (!ind.isEmpty())
        p += QStringLiteral("<w:ind") + ind + QStringLiteral("/>");
    // Only the horizontal bits are tested, in this order. Left alignment writes nothing because it
    // is the default.
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        p += QStringLiteral("<w:jc w:val=\"center\"/>");
    else if (a & Qt::AlignRight)
        p += QStringLiteral("<w:jc w:val=\"right\"/>");
    else if (a & Qt::AlignJustify)
        p += QStringLiteral("<w:jc w:val=\"both\"/>");
    // The paragraph mark takes the block's character format, so an empty line keeps its height.
    const QString markProps = runProperties(block.charFormat());
    if (!markProps.isEmpty())
        p += QStringLiteral("<w:rPr>") + markProps + QStringLiteral("</w:rPr>");
    // Section properties, when given, go last, so the paragraph that ends a section carries them.
    p += sectPr;
    // A block with no properties at all gets no pPr element.
    return p.isEmpty() ? QString() : QStringLiteral("<w:pPr>") + p + QStringLiteral("</w:pPr>");
}

QString DocxBuilder::runProperties(const QTextCharFormat& f) const
{
    QString r;
    // The family comes from fontFamilyOf and fills all four script slots, so the same face is used
    // whatever the characters.
    const QString family = detail::fontFamilyOf(f);
    if (!family.isEmpty()) {
        const QString v = xmlEscape(family);
        r += QStringLiteral("<w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\" w:eastAsia=\"%1\"/>").arg(v);
    }
    // Weight and italic are written only when the format sets them, and an explicit off is written
    // too, so a run can undo bold or italic it would otherwise inherit. Weights from DemiBold up
    // count as bold.
    if (f.hasProperty(QTextFormat::FontWeight))
        r += f.fontWeight() >= QFont::DemiBold ? QStringLiteral("<w:b/>")
                                               : QStringLiteral("<w:b w:val=\"0\"/>");
    if (f.hasProperty(QTextFormat::FontItalic))
        r += f.fontItalic() ? QStringLiteral("<w:i/>") : QStringLiteral("<w:i w:val=\"0\"/>");
    if (f.fontStrikeOut())
        r += QStringLiteral("<w:strike/>");
    if (f.foreground().style() != Qt::NoBrush)
        r += QStringLiteral("<w:color w:val=\"%1\"/>").arg(detail::hexColour(f.foreground().color()));
    // Sizes are written in half-points, at least 2: 10.5 pt gives 21 and 0.4 pt gives 2.
    if (const double pt = detail::fontPointSizeOf(f); pt > 0) {
        const int half = std::max(2, int(std::lround(pt * 2)));
        r += QStringLiteral("<w:sz w:val=\"%1\"/><w:szCs w:val=\"%1\"/>").arg(half);
    }
    if (f.fontUnderline())
        r += QStringLiteral("<w:u w:val=\"single\"/>");
    if (f.background().style() != Qt::NoBrush)
        r += QStringLiteral("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%1\"/>")
                 .arg(detail::hexColour(f.background().color()));
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        r += QStringLiteral("<w:vertAlign w:val=\"superscript\"/>");
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        r += QStringLiteral("<w:vertAlign w:val=\"subscript\"/>");
    return r;
}

QString DocxBuilder::textRuns(const QString& text, const QString& rPr) const
{
    // The same rPr is repeated in every run split off around a tab or break.
    const QString props =
        rPr.isEmpty() ? QString() : QStringLiteral("<w:rPr>") + rPr + QStringLiteral("</w:rPr>");
    QString out;
    QString pending;
    // Gathers ordinary characters so that each stretch between tabs and breaks becomes one text
    // run; xml:space="preserve" keeps leading and trailing spaces.
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        out += QStringLiteral("<w:r>") + props + QStringLiteral("<w:t xml:space=\"preserve\">") +
               xmlEscape(pending) + QStringLiteral("</w:t></w:r>");
        pending.clear();
    };
    // "a\tb" gives three runs: text "a", a tab and text "b". Line separators and "\n" become line
    // breaks, and object replacement characters are skipped because imageRun writes the pictures.
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            flush();
            out += QStringLiteral("<w:r>") + props + QStringLiteral("<w:tab/></w:r>");
        } else if (c == QChar::LineSeparator || c == QLatin1Char('\n')) {
            flush();
            out += QStringLiteral("<w:r>") + props + QStringLiteral("<w:br/></w:r>");
        } else if (c == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (c == QChar::Nbsp) {
            pending += QChar(0x00A0);
        } else {
            pending += c;
        }
    }
    flush();
    return out;
}

QString DocxBuilder::imageRun(const QTextImageFormat& f)
{
    // A picture whose image cannot be obtained writes nothing.
    const QImage image = detail::imageOf(m_doc, f);
    if (image.isNull())
        return {};
    // Pictures are shared by image name. The first use stores a PNG as media/imageN.png, numbered
    // from 1 by the media count, and later uses reuse its relationship. The zip entry carries the
    // word/ prefix, while the relationship target is relative to document.xml.
    QString rel = m_imageRels.value(f.name());
    if (rel.isEmpty()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QString file = QStringLiteral("media/image%1.png").arg(m_media.size() + 1);
        m_media.append({QStringLiteral("word/") + file, png});
        rel = newRel(QLatin1String(kRelBase) + QStringLiteral("image"), file);
        m_imageRels.insert(f.name(), rel);
    }
    // The shown size in document units becomes EMU at 9525 per unit, at least 1: a 200 x 100
    // picture gives cx 1905000 and cy 952500.
    const QSizeF shown = richtext::ShownImageSize(f, image);
    const double w = shown.width();
    const double h = shown.height();
    const qint64 cx = std::max<qint64>(1, std::llround(w * kEmuPerUnit));
    const qint64 cy = std::max<qint64>(1, std::llround(h * kEmuPerUnit));
    const int id = m_drawingId++;
    return QStringLiteral(
               "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
               "<wp:extent cx=\"%1\" cy=\"%2\"/><wp:docPr id=\"%3\" name=\"Picture %3\"/>"
               "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
               "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%3\" "
               "name=\"image%3.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
               "<pic:blipFill><a:blip r:embed=\"%4\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
               "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
               "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
               "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>")
        .arg(cx)
        .arg(cy)
        .arg(id)
        .arg(rel);
}

QString DocxBuilder::runs(const QTextBlock& block)
{
    QString out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat f = fragment.charFormat();
        QString piece;
        if (f.isImageFormat()) {
            // An image-format fragment may hold several object replacement characters in a row
            // with the same format, and each one gives its own picture run.
            for (int i = 0; i < fragment.text().count(QChar::ObjectReplacementCharacter); ++i)
                piece += imageRun(f.toImageFormat());
        } else {
            piece = textRuns(fragment.text(), runProperties(f));
        }
        const QString href = f.anchorHref();
        // Wrapping in a link needs a non-empty piece, so a link over a picture that cannot be read
        // is dropped along with it. An href starting with "#" points by name to a bookmark in the
        // document. Any other href gets a new external relationship, one per fragment even when
        // the address repeats.
        if (f.isAnchor() && !href.isEmpty() && !piece.isEmpty()) {
            if (href.startsWith(QLatin1Char('#'))) {
                out += QStringLiteral("<w:hyperlink w:anchor=\"%1\">").arg(xmlEscape(href.mid(1))) + piece +
                       QStringLiteral("</w:hyperlink>");
            } else {
                const QString rel = newRel(QLatin1String(kRelBase) + QStringLiteral("hyperlink"), href, true);
                out += QStringLiteral("<w:hyperlink r:id=\"%1\">").arg(rel) + piece +
                       QStringLiteral("</w:hyperlink>");
            }
        } else {
            out += piece;
        }
    }
    // A page break after the block is written as a final run inside the same paragraph.
    if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        out += QStringLiteral("<w:r><w:br w:type=\"page\"/></w:r>");
    return out;
}

QString DocxBuilder::paragraph(const QTextBlock& block, const QString& sectPr)
{
    return QStringLiteral("<w:p>") + paragraphProperties(block, sectPr) + runs(block) +
           QStringLiteral("</w:p>");
}

QString DocxBuilder::table(QTextTable* t, double widthTwips)
{
    const QTextTableFormat f = t->format();
    const int columns = t->columns();
    // A table without rows or columns writes nothing at all.
    if (columns <= 0 || t->rows() <= 0)
        return {};
    // The table width is the available width unless the table fixes its own, in units or as a
    // percentage of that width.
    double tableWidth = widthTwips;
    if (f.width().type() == QTextLength::FixedLength)
        tableWidth = unitsToTwips(f.width().rawValue());
    else if (f.width().type() == QTextLength::PercentageLength)
        tableWidth = widthTwips * f.width().rawValue() / 100.0;

    // Column widths: fixed and percentage constraints first, the rest shares what is left.
    QList<double> widths(columns, -1);
    const QList<QTextLength> constraints = f.columnWidthConstraints();
    double used = 0;
    int open = 0;
    // Fixed columns become twips and percentage columns take their share of the table width.
    // Columns with no constraint, or a variable one, stay at -1 and split what is left equally, at
    // least 360 twips each. With a 9000-twip table, one fixed 2000-twip column and two open ones,
    // each open column gets 3500.
    for (int c = 0; c < columns; ++c) {
        const QTextLength l = c < constraints.size() ? constraints.at(c) : QTextLength();
        if (l.type() == QTextLength::FixedLength)
            widths[c] = unitsToTwips(l.rawValue());
        else if (l.type() == QTextLength::PercentageLength)
            widths[c] = tableWidth * l.rawValue() / 100.0;
        if (widths[c] >= 0)
            used += widths[c];
        else
            ++open;
    }
    for (int c = 0; c < columns; ++c)
        if (widths[c] < 0)
            widths[c] = std::max(360.0, (tableWidth - used) / std::max(1, open));
    // The written table width is the sum of the columns. It can differ from tableWidth when the
    // constraints exceed it or the 360 minimum applies.
    double total = 0;
    for (double w : widths)
        total += w;

    QString out = QStringLiteral("<w:tbl><w:tblPr>");
    out += QStringLiteral("<w:tblW w:w=\"%1\" w:type=\"dxa\"/>").arg(std::lround(total));
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        out += QStringLiteral("<w:jc w:val=\"center\"/>");
    else if (align & Qt::AlignRight)
        out += QStringLiteral("<w:jc w:val=\"right\"/>");
    // Borders are written only when the frame has both a width and a style. The width is
    // multiplied by 6, rounded and held within 2..96: a border of 1 gives 6, 0.2 gives 2 and 20
    // gives 96. Every edge, inside lines included, uses the same line and colour, black when no
    // border brush is set.
    if (f.border() > 0 && f.borderStyle() != QTextFrameFormat::BorderStyle_None) {
        const int eighths = std::clamp(int(std::lround(f.border() * 6)), 2, 96);
        const QString colour = f.borderBrush().style() != Qt::NoBrush
                                   ? detail::hexColour(f.borderBrush().color())
                                   : QStringLiteral("000000");
        const QString edge = QStringLiteral("w:val=\"single\" w:sz=\"%1\" w:space=\"0\" w:color=\"%2\"")
                                 .arg(eighths)
                                 .arg(colour);
        out += QStringLiteral("<w:tblBorders><w:top %1/><w:left %1/><w:bottom %1/><w:right %1/>"
                              "<w:insideH %1/><w:insideV %1/></w:tblBorders>")
                   .arg(edge);
    }
    if (f.background().style() != Qt::NoBrush)
        out += QStringLiteral("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%1\"/>")
                   .arg(detail::hexColour(f.background().color()));
    out += QStringLiteral("<w:tblLayout w:type=\"fixed\"/>");
    // One padding value, the table's cell padding, serves all four sides of every cell; negative
    // padding counts as 0.
    const QString pad = twips(std::max(0.0, f.cellPadding()));
    out += QStringLiteral(
               "<w:tblCellMar><w:top w:w=\"%1\" w:type=\"dxa\"/><w:left w:w=\"%1\" w:type=\"dxa\"/>"
               "<w:bottom w:w=\"%1\" w:type=\"dxa\"/><w:right w:w=\"%1\" w:type=\"dxa\"/></w:tblCellMar>")
               .arg(pad);
    out += QStringLiteral("</w:tblPr><w:tblGrid>");
    for (double w : widths)
        out += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(std::lround(w));
    out += QStringLiteral("</w:tblGrid>");

    for (int r = 0; r < t->rows(); ++r) {
        out += QStringLiteral("<w:tr>");
        // The first headerRowCount rows are marked as header rows.
        if (r < f.headerRowCount())
            out += QStringLiteral("<w:trPr><w:tblHeader/></w:trPr>");
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // At covered positions cellAt returns the spanning cell, so a horizontally merged cell
            // is written once, at its first column. Invalid cells are skipped.
            if (!cell.isValid() || cell.column() != c)
                continue; // inside a horizontal merge
            // The cell width sums the grid columns it spans and stops at the last column.
            const int span = std::max(1, cell.columnSpan());
            double width = 0;
            for (int k = c; k < std::min(columns, c + span); ++k)
                width += widths[k];
            out += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/>").arg(std::lround(width));
            if (span > 1)
                out += QStringLiteral("<w:gridSpan w:val=\"%1\"/>").arg(span);
            // A vertically merged cell is written in every row it covers. In its first row it is
            // marked "restart" and holds its content; in later rows it is a continuation with an
            // empty paragraph, so every row's grid stays complete.
            const bool continuation = cell.row() != r;
            if (continuation)
                out += QStringLiteral("<w:vMerge/>");
            else if (cell.rowSpan() > 1)
                out += QStringLiteral("<w:vMerge w:val=\"restart\"/>");
            const QTextCharFormat cf = cell.format();
            if (cf.background().style() != Qt::NoBrush)
                out += QStringLiteral("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%1\"/>")
                           .arg(detail::hexColour(cf.background().color()));
            const QTextTableCellFormat cellFormat = cf.toTableCellFormat();
            // Top alignment is the default and writes nothing.
            if (cellFormat.verticalAlignment() == QTextCharFormat::AlignMiddle)
                out += QStringLiteral("<w:vAlign w:val=\"center\"/>");
            else if (cellFormat.verticalAlignment() == QTextCharFormat::AlignBottom)
                out += QStringLiteral("<w:vAlign w:val=\"bottom\"/>");
            out += QStringLiteral("</w:tcPr>");
            if (continuation) {
                out += QStringLiteral("<w:p/>");
            } else {
                QString content;
                bool endsWithParagraph = false;
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                    if (QTextFrame* frame = it.currentFrame()) {
                        // A nested table gets the cell width less the outer table's padding on
                        // both sides, at least 720 twips.
                        if (auto* nested = qobject_cast<QTextTable*>(frame))
                            content +=
                                table(nested, std::max(720.0, width - 2 * unitsToTwips(f.cellPadding())));
                        else
                            writeFrameContent(frame, content, width);
                        endsWithParagraph = false;
                    } else {
                        content += paragraph(it.currentBlock(), {});
                        endsWithParagraph = true;
                    }
                }
                if (!endsWithParagraph)
                    content += QStringLiteral("<w:p/>"); // a cell must end with a paragraph
                out += content;
            }
            out += QStringLiteral("</w:tc>");
        }
        out += QStringLiteral("</w:tr>");
    }
    out += QStringLiteral("</w:tbl>");
    return out;
}

// Writes a frame's children in order and descends into frames that are not tables. Every block
// becomes a paragraph without section properties.
void DocxBuilder::writeFrameContent(QTextFrame* frame, QString& out, double widthTwips)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(child))
                out += table(t, widthTwips);
            else
                writeFrameContent(child, out, widthTwips);
        } else {
            out += paragraph(it.currentBlock(), {});
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Parts

QString DocxBuilder::documentXml(const QString& body) const
{
    // Besides the main and relationship namespaces, declares the drawing and picture namespaces
    // that imageRun's markup uses.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<w:document xmlns:w=\"%1\" xmlns:r=\"%2\" "
               "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
               "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
               "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<w:body>")
               .arg(QLatin1String(kNsW), QLatin1String(kNsR)) +
           body + QStringLiteral("</w:body></w:document>");
}

QString DocxBuilder::stylesXml() const
{
    // Run defaults for the whole document come from its default font. A font with no point size
    // falls back to 10 pt, written as 20 half-points.
    const QFont font = m_doc.defaultFont();
    const QString family = xmlEscape(font.family());
    const int half = std::max(2, int(std::lround((font.pointSizeF() > 0 ? font.pointSizeF() : 10) * 2)));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<w:styles xmlns:w=\"%1\"><w:docDefaults><w:rPrDefault><w:rPr>"
               "<w:rFonts w:ascii=\"%2\" w:hAnsi=\"%2\" w:cs=\"%2\" w:eastAsia=\"%2\"/>"
               "<w:sz w:val=\"%3\"/><w:szCs w:val=\"%3\"/><w:lang w:val=\"id-ID\"/></w:rPr></w:rPrDefault>"
               "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr>"
               "</w:pPrDefault></w:docDefaults>"
               "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
               "</w:style>"
               "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal "
               "Table\"/>"
               "<w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/>"
               "<w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/>"
               "<w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
               "</w:styles>")
        .arg(QLatin1String(kNsW), family)
        .arg(half);
}

QString DocxBuilder::numberingXml() const
{
    QString abstracts;
    QString nums;
    // Each stored list format becomes one single-level abstract numbering with id i and one num
    // with numId i + 1, which matches the ids numIdFor handed out. Numbering always starts at 1.
    for (int i = 0; i < m_listFormats.size(); ++i) {
        const QTextListFormat& lf = m_listFormats.at(i);
        QString numFmt;
        QString text;
        const QString prefix = xmlEscape(lf.numberPrefix());
        // Without an explicit suffix, "." is used.
        const QString suffix = lf.hasProperty(QTextFormat::ListNumberSuffix) ? xmlEscape(lf.numberSuffix())
                                                                             : QStringLiteral(".");
        switch (lf.style()) {
        case QTextListFormat::ListDecimal:
            numFmt = QStringLiteral("decimal");
            break;
        case QTextListFormat::ListLowerAlpha:
            numFmt = QStringLiteral("lowerLetter");
            break;
        case QTextListFormat::ListUpperAlpha:
            numFmt = QStringLiteral("upperLetter");
            break;
        case QTextListFormat::ListLowerRoman:
            numFmt = QStringLiteral("lowerRoman");
            break;
        case QTextListFormat::ListUpperRoman:
            numFmt = QStringLiteral("upperRoman");
            break;
        case QTextListFormat::ListCircle:
            numFmt = QStringLiteral("bullet");
            text = QString(QChar(0x25E6));
            break;
        case QTextListFormat::ListSquare:
            numFmt = QStringLiteral("bullet");
            text = QString(QChar(0x25AA));
            break;
        default:
            numFmt = QStringLiteral("bullet");
            text = QString(QChar(0x2022));
            break;
        }
        // Numbered styles build their level text from the prefix, the level-0 placeholder "%1" and
        // the suffix: a decimal list with prefix "(" and suffix ")" gives "(%1)". Bullet styles
        // keep their fixed glyph.
        if (numFmt != QLatin1String("bullet"))
            text = prefix + QStringLiteral("%1") + suffix;
        // An indent level below 1 counts as 1, so even a list with no indent gets one indent
        // width, with the number hanging 360 twips.
        const int left = int(std::lround(unitsToTwips(std::max(1, lf.indent()) * m_doc.indentWidth())));
        abstracts +=
            QStringLiteral("<w:abstractNum w:abstractNumId=\"%1\"><w:multiLevelType w:val=\"singleLevel\"/>"
                           "<w:lvl w:ilvl=\"0\"><w:start w:val=\"%2\"/><w:numFmt w:val=\"%3\"/>"
                           "<w:lvlText w:val=\"%4\"/><w:lvlJc w:val=\"left\"/>"
                           "<w:pPr><w:ind w:left=\"%5\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>")
                .arg(i)
                .arg(1)
                .arg(numFmt, text)
                .arg(left);
        nums +=
            QStringLiteral("<w:num w:numId=\"%1\"><w:abstractNumId w:val=\"%2\"/></w:num>").arg(i + 1).arg(i);
    }
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:numbering xmlns:w=\"%1\">")
               .arg(QLatin1String(kNsW)) +
           abstracts + nums + QStringLiteral("</w:numbering>");
}

QString DocxBuilder::footerXml() const
{
    // The footer is one paragraph in the footer's font, style and size; placeholder tokens in its
    // text become fields.
    const Footer footer = m_paged.footer();
    QString rPr = QStringLiteral("<w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\"/>")
                      .arg(xmlEscape(footer.fontFamily));
    if (footer.bold)
        rPr += QStringLiteral("<w:b/>");
    if (footer.italic)
        rPr += QStringLiteral("<w:i/>");
    rPr += QStringLiteral("<w:sz w:val=\"%1\"/>").arg(std::max(2, int(std::lround(footer.pointSize * 2))));
    auto run = [&](const QString& text) {
        return QStringLiteral("<w:r><w:rPr>") + rPr + QStringLiteral("</w:rPr><w:t xml:space=\"preserve\">") +
               xmlEscape(text) + QStringLiteral("</w:t></w:r>");
    };
    // Each field shows "1" as its text until it is updated.
    auto field = [&](const char* instruction) {
        return QStringLiteral("<w:fldSimple w:instr=\" %1 \">").arg(QLatin1String(instruction)) +
               run(QStringLiteral("1")) + QStringLiteral("</w:fldSimple>");
    };
    QString content;
    QString rest = footer.text;
    static const QList<QPair<QString, const char*>> fields = {{QStringLiteral("{pages}"), "NUMPAGES"},
                                                              {QStringLiteral("{page}"), "PAGE"},
                                                              {QStringLiteral("{sections}"), "SECTIONPAGES"},
                                                              {QStringLiteral("{section}"), "SECTION"}};
    // Finds the earliest of the four tokens, writes the text before it as a plain run and the
    // token as a field, then repeats: "Page {page} of {pages}" gives "Page ", PAGE, " of ",
    // NUMPAGES. Text after the last token becomes a final run, and braces that match no token stay
    // as text.
    while (!rest.isEmpty()) {
        int best = -1;
        int which = -1;
        for (int i = 0; i < fields.size(); ++i) {
            const int at = rest.indexOf(fields[i].first);
            if (at >= 0 && (best < 0 || at < best)) {
                best = at;
                which = i;
            }
        }
        if (best < 0) {
            content += run(rest);
            break;
        }
        if (best > 0)
            content += run(rest.left(best));
        content += field(fields[which].second);
        rest = rest.mid(best + fields[which].first.size());
    }
    // Center is the default. Left is tested before right, so an alignment with both bits set is
    // written as left.
    QString jc = QStringLiteral("center");
    if (footer.alignment & Qt::AlignLeft)
        jc = QStringLiteral("left");
    else if (footer.alignment & Qt::AlignRight)
        jc = QStringLiteral("right");
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:ftr xmlns:w=\"%1\" xmlns:r=\"%2\"><w:p><w:pPr><w:jc w:val=\"%3\"/></w:pPr>")
               .arg(QLatin1String(kNsW), QLatin1String(kNsR), jc) +
           content + QStringLiteral("</w:p></w:ftr>");
}

QString DocxBuilder::relsXml() const
{
    QString out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    // Targets are escaped because hyperlink addresses can hold characters that XML must escape;
    // ids and types are written as they are.
    for (const Rel& r : m_rels) {
        out += QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"%4/>")
                   .arg(r.id, r.type, xmlEscape(r.target),
                        r.external ? QStringLiteral(" TargetMode=\"External\"") : QString());
    }
    out += QStringLiteral("</Relationships>");
    return out;
}

QString DocxBuilder::contentTypesXml() const
{
    QString out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>");
    // The numbering and footer parts are declared only when build created their relationships,
    // which happens before this is called.
    if (!m_numberingRel.isEmpty())
        out += QStringLiteral(
            "<Override PartName=\"/word/numbering.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>");
    if (!m_footerRel.isEmpty())
        out += QStringLiteral(
            "<Override PartName=\"/word/footer1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>");
    out += QStringLiteral("</Types>");
    return out;
}

QByteArray DocxBuilder::build(QString* error)
{
    // The styles and footer relationships are made first, so styles is always rId1 and the footer,
    // when there is one, rId2. The footer id has to exist before the body is built because
    // sectionProperties writes it into every section.
    m_stylesRel = newRel(QLatin1String(kRelBase) + QStringLiteral("styles"), QStringLiteral("styles.xml"));
    if (!m_paged.footer().isEmpty())
        m_footerRel =
            newRel(QLatin1String(kRelBase) + QStringLiteral("footer"), QStringLiteral("footer1.xml"));

    // Top-level items with their sections; a section's properties ride on its last paragraph.
    struct Item
    {
        int section = 0;
        QTextBlock block;
        QTextFrame* frame = nullptr;
    };
    QList<Item> items;
    QTextFrame* root = m_doc.rootFrame();
    // Only the root frame's direct children are gathered, and each gets the section in which it
    // starts.
    for (QTextFrame::iterator it = root->begin(); !it.atEnd(); ++it) {
        Item item;
        if (QTextFrame* f = it.currentFrame()) {
            item.frame = f;
            item.section = m_paged.sectionAt(detail::frameStart(f));
        } else {
            item.block = it.currentBlock();
            item.section = m_paged.sectionAt(item.block.position());
        }
        items.append(item);
    }
    const int lastSection = m_paged.sectionCount() - 1;
    QString body;
    for (int i = 0; i < items.size(); ++i) {
        const Item& item = items.at(i);
        // An item is the last of its section when the next item lies in another section or no item
        // follows. Every section except the final one puts its properties on its last item; the
        // final section's properties close the body instead.
        const bool lastOfSection = i + 1 == items.size() || items.at(i + 1).section != item.section;
        const QString sectPr =
            lastOfSection && item.section < lastSection ? sectionProperties(item.section) : QString();
        if (item.frame) {
            if (auto* t = qobject_cast<QTextTable*>(item.frame))
                body += table(t, textWidthTwips(item.section));
            else
                writeFrameContent(item.frame, body, textWidthTwips(item.section));
            // A frame cannot carry section properties, so an empty paragraph written after it
            // carries them.
            if (!sectPr.isEmpty())
                body += QStringLiteral("<w:p><w:pPr>") + sectPr + QStringLiteral("</w:pPr></w:p>");
        } else {
            body += paragraph(item.block, sectPr);
        }
    }
    body += sectionProperties(lastSection);
    // The numbering relationship can only be made now, once the body has met every list; it takes
    // the next id after those of images and hyperlinks.
    if (!m_listFormats.isEmpty())
        m_numberingRel =
            newRel(QLatin1String(kRelBase) + QStringLiteral("numbering"), QStringLiteral("numbering.xml"));

    const QString title = xmlEscape(m_doc.metaInformation(QTextDocument::DocumentTitle));
    // Created and modified get the same current UTC time.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const QString core =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<cp:coreProperties "
            "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
            "<dc:title>%1</dc:title><dc:creator>Vestara</dc:creator>"
            "<dcterms:created xsi:type=\"dcterms:W3CDTF\">%2</dcterms:created>"
            "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">%2</dcterms:modified>"
            "</cp:coreProperties>")
            .arg(title, now);
    // These package relationships are kept apart from document.xml's, so their rId1 and rId2 do
    // not clash with the ids from newRel.
    const QString packageRels = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
        "Target=\"docProps/core.xml\"/>"
        "</Relationships>");

    zipx::Writer zip;
    zipx::Result r = zip.openInMemory();
    // After the first failure r keeps that error and later adds are skipped, so one check after
    // commit covers every step.
    auto add = [&](const QString& name, const QByteArray& data) {
        if (r)
            r = zip.addData(name, data);
    };
    // [Content_Types].xml first, as Word's own files have it.
    add(QStringLiteral("[Content_Types].xml"), contentTypesXml().toUtf8());
    add(QStringLiteral("_rels/.rels"), packageRels.toUtf8());
    add(QStringLiteral("docProps/core.xml"), core.toUtf8());
    add(QStringLiteral("word/document.xml"), documentXml(body).toUtf8());
    add(QStringLiteral("word/styles.xml"), stylesXml().toUtf8());
    if (!m_numberingRel.isEmpty())
        add(QStringLiteral("word/numbering.xml"), numberingXml().toUtf8());
    if (!m_footerRel.isEmpty())
        add(QStringLiteral("word/footer1.xml"), footerXml().toUtf8());
    for (const auto& [name, data] : m_media)
        add(name, data);
    // The relationships part is generated last, after every call to newRel. commit is attempted
    // only when every add succeeded.
    add(QStringLiteral("word/_rels/document.xml.rels"), relsXml().toUtf8());
    QByteArray bytes;
    if (r)
        r = zip.commit(&bytes);
    // On failure the error goes to the caller when one was asked for, and no bytes are returned,
    // which saveData treats as a failed save.
    if (!r) {
        if (error)
            *error = r.error;
        return {};
    }
    return bytes;
}

} // namespace

QByteArray writeDocx(const PagedDocument& doc, QString* error)
{
    // A new builder for each call, so no state carries over from one save to the next.
    DocxBuilder builder(doc);
    return builder.build(error);
}

} // namespace textcontrol
