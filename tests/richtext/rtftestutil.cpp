/*
 * Provides test helpers that read RTF into a QTextDocument and turn documents into text that can
 * be compared. They cover the plain text of an RTF byte array, the character format at a word, and
 * hex PNG data for building \pict groups. signature walks every block in order and writes one line
 * for its block format, table cell and list. It then writes one line per fragment, whose character
 * format is rendered by describe in a fixed order of properties. Two documents with equal
 * signatures therefore agree on text and on every property listed there.
 */
#include "rtftestutil.h"

#include "richtext/rtf.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace rtftest {

QString documentText(const QByteArray& rtf)
{
    QTextDocument document;
    // The read result is ignored, so the returned text is whatever the reader put into the
    // document, even after a failure.
    richtext::readRtf(rtf, &document);
    return richtext::plainText(document);
}

QTextCharFormat formatOf(const QTextDocument& document, const QString& word)
{
    const QTextCursor found = document.find(word);
    // A word that is not found gives a default-constructed format.
    return found.isNull() ? QTextCharFormat() : found.charFormat();
}

QByteArray pngHex(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is written into an in-memory buffer; toHex then gives two lowercase hex digits per
    // byte.
    image.save(&buffer, "PNG");
    return png.toHex();
}

namespace {

// Gives the family and point size, then one token per set property in a fixed order, so equal
// formats always give equal strings. For example, a bold red 12-point run with no family in a
// Times document reads "Times 12 bold fg#ff0000".
QString describe(const QTextCharFormat& f, const QString& defaultFamily)
{
    // A run without a family shows the document's default one; a writer names it outright.
    const QStringList families = f.fontFamilies().toStringList();
    QStringList parts;
    parts << (families.isEmpty() ? defaultFamily : families.join(u',')) << QString::number(f.fontPointSize());
    // Any weight from DemiBold up counts as bold, so weights that differ only within that range
    // describe the same.
    if (f.fontWeight() >= QFont::DemiBold)
        parts << QStringLiteral("bold");
    if (f.fontItalic())
        parts << QStringLiteral("italic");
    if (f.underlineStyle() != QTextCharFormat::NoUnderline)
        parts << QStringLiteral("ul%1").arg(int(f.underlineStyle()));
    if (f.fontStrikeOut())
        parts << QStringLiteral("strike");
    if (f.verticalAlignment() != QTextCharFormat::AlignNormal)
        parts << QStringLiteral("va%1").arg(int(f.verticalAlignment()));
    if (f.fontCapitalization() != QFont::MixedCase)
        parts << QStringLiteral("caps%1").arg(int(f.fontCapitalization()));
    // hasProperty, not the colour, decides, so an explicitly set black is told apart from no
    // colour at all.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        parts << QStringLiteral("fg") + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << QStringLiteral("bg") + f.background().color().name();
    // Both the target and the anchor names are included, so external links and bookmark anchors
    // are both compared.
    if (f.isAnchor())
        parts << QStringLiteral("href=") + f.anchorHref()
              << QStringLiteral("names=") + f.anchorNames().join(u',');
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        parts << QStringLiteral("image %1x%2").arg(image.width()).arg(image.height());
    }
    return parts.join(u' ');
}

} // namespace

QString signature(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        QTextCursor cursor(block);
        QString where;
        // For a block inside a table, the line records the cell's row, column and spans, the table
        // size and the cell background. A cell with no brush prints an empty colour.
        if (QTextTable* table = cursor.currentTable()) {
            const QTextTableCell cell = table->cellAt(cursor);
            where = QStringLiteral("cell %1,%2 span %3x%4 of %5x%6 bg %7")
                        .arg(cell.row())
                        .arg(cell.column())
                        .arg(cell.rowSpan())
                        .arg(cell.columnSpan())
                        .arg(table->rows())
                        .arg(table->columns())
                        .arg(cell.format().background().style() == Qt::NoBrush
                                 ? QString()
                                 : cell.format().background().color().name());
        }
        QString list;
        // List membership is shown by style, indent and the number prefix and suffix.
        if (QTextList* l = block.textList())
            list = QStringLiteral("list %1 %2 '%3' '%4'")
                       .arg(int(l->format().style()))
                       .arg(l->format().indent())
                       .arg(l->format().numberPrefix(), l->format().numberSuffix());
        // Tab stops are compared only by their count, not by their positions.
        lines << QStringLiteral(
                     "block align %1 margins %2/%3/%4 top %5 bottom %6 lh %7/%8 tabs %9 break %10 %11 %12")
                     .arg(int(bf.alignment()))
                     .arg(bf.leftMargin())
                     .arg(bf.rightMargin())
                     .arg(bf.textIndent())
                     .arg(bf.topMargin())
                     .arg(bf.bottomMargin())
                     .arg(bf.lineHeight())
                     .arg(bf.lineHeightType())
                     .arg(bf.tabPositions().size())
                     .arg(int(bf.pageBreakPolicy()))
                     .arg(where, list);
        // Each fragment is a run of text with a single character format, so a format change inside
        // a block adds a line.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            lines << QStringLiteral("  [%1] %2")
                         .arg(it.fragment().text(),
                              describe(it.fragment().charFormat(), document.defaultFont().family()));
    }
    return lines.join(u'\n');
}

} // namespace rtftest
