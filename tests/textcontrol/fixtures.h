/*
 * Builds test documents from code. appendLines and setLines write numbered paragraphs of fixed
 * line height, so page counts come out exact. sampleImage paints a small picture, and
 * buildRegulation fills a document with headings, justified paragraphs with mixed character
 * formats, a bordered rate table and that picture stored as an image resource. Every builder
 * writes through a QTextCursor, so successive calls add text in the order they are made. setLines
 * and buildRegulation clear the document first.
 */
#pragma once
// Documents built by code for the text-control tests.
#include "textcontrol/pageddocument.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace fixtures {

// Paragraphs "Line 1" ... "Line n", each exactly `lineHeight` units high, so page counts do
// not depend on fonts: A4 with 1" margins holds 930.5 units of text, 46 such lines.
inline void appendLines(QTextCursor& c, int count, const QString& prefix = QStringLiteral("Line"),
                        double lineHeight = 20, bool firstUsesCurrentBlock = false)
{
    // One block format is reused for every paragraph. FixedHeight makes each line exactly
    // lineHeight units high whatever the font metrics are.
    QTextBlockFormat f;
    f.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
    for (int i = 1; i <= count; ++i) {
        // With firstUsesCurrentBlock the first line goes into the block the cursor is already in
        // instead of a new one, so no leading empty paragraph is left behind. For example, count 3
        // on an empty document gives three blocks, not four.
        if (i == 1 && firstUsesCurrentBlock)
            c.setBlockFormat(f);
        else
            c.insertBlock(f);
        c.insertText(QStringLiteral("%1 %2").arg(prefix).arg(i));
    }
}

inline void setLines(QTextDocument* doc, int count, const QString& prefix = QStringLiteral("Line"))
{
    // Clearing leaves one empty block, which appendLines reuses for the first line, so the
    // document ends with exactly count blocks.
    doc->clear();
    QTextCursor c(doc);
    appendLines(c, count, prefix, 20, true);
}

inline QImage sampleImage()
{
    // 240 by 120 pixels, the same size the image format in buildRegulation gives the picture.
    QImage image(240, 120, QImage::Format_ARGB32);
    image.fill(QColor(230, 240, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 80, 160), 3));
    p.setBrush(QColor(120, 170, 230));
    p.drawRoundedRect(QRectF(10, 10, 220, 100), 12, 12);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(10, 10, 220, 100), Qt::AlignCenter, QStringLiteral("PPh 21"));
    return image;
}

// A realistic regulation: heading, paragraphs with formats, a rate table and a picture,
// long enough for several pages.
inline void buildRegulation(QTextDocument* doc, int paragraphs = 40)
{
    doc->clear();
    // The picture is stored as a resource under "chart.png" before any text. The image format
    // inserted after paragraph 5 refers to it by that same name.
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart.png")), sampleImage());
    QTextCursor c(doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(8);
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(13);
    // The title uses the document's first block, so the document starts with the heading rather
    // than an empty paragraph.
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("PERATURAN MENTERI KEUANGAN REPUBLIK INDONESIA"), heading);
    c.insertBlock(centred);
    c.insertText(QStringLiteral("NOMOR 168/PMK.03/2023"), heading);
    QTextBlockFormat body;
    body.setAlignment(Qt::AlignJustify);
    body.setBottomMargin(6);
    QTextCharFormat normal;
    normal.setFontPointSize(10);
    // bold and shaded are copies of normal, so every run has the 10 point size and differs only in
    // weight or background.
    QTextCharFormat bold = normal;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat shaded = normal;
    shaded.setBackground(QColor(220, 235, 255));
    for (int i = 1; i <= paragraphs; ++i) {
        c.insertBlock(body);
        c.insertText(QStringLiteral("Pasal %1 ").arg(i), bold);
        c.insertText(
            QStringLiteral("Penghasilan yang dipotong Pajak Penghasilan Pasal 21 adalah penghasilan yang "
                           "diterima atau diperoleh secara teratur, termasuk "),
            normal);
        c.insertText(QStringLiteral("tunjangan dan imbalan"), shaded);
        c.insertText(
            QStringLiteral(" yang diberikan oleh pemberi kerja kepada pegawai tetap dalam tahun pajak "
                           "berjalan, dengan tarif sesuai ketentuan yang berlaku."),
            normal);
        // After the third paragraph a 4 x 3 table with one header row is inserted, 100 percent of
        // the text width, with collapsed 1-unit borders.
        if (i == 3) {
            QTextTableFormat tf;
            tf.setBorder(1);
            tf.setCellPadding(4);
            tf.setCellSpacing(0);
            tf.setBorderCollapse(true);
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            tf.setHeaderRowCount(1);
            // The cells are filled through cursors of their own, taken from each cell's first
            // position.
            QTextTable* t = c.insertTable(4, 3, tf);
            const char* cells[4][3] = {{"Lapisan penghasilan", "Tarif", "Keterangan"},
                                       {"sampai dengan Rp60.000.000", "5%", "lapisan pertama"},
                                       {"di atas Rp60.000.000 s.d. Rp250.000.000", "15%", "lapisan kedua"},
                                       {"di atas Rp250.000.000 s.d. Rp500.000.000", "25%", "lapisan ketiga"}};
            for (int r = 0; r < 4; ++r) {
                for (int col = 0; col < 3; ++col) {
                    QTextTableCell cell = t->cellAt(r, col);
                    // Only the header row gets a background and bold text; the other rows use the
                    // normal format.
                    if (r == 0) {
                        QTextCharFormat cf = cell.format();
                        cf.setBackground(QColor(210, 220, 235));
                        cell.setFormat(cf);
                    }
                    QTextCursor cc = cell.firstCursorPosition();
                    cc.insertText(QString::fromLatin1(cells[r][col]), r == 0 ? bold : normal);
                }
            }
            // Moves the main cursor past the table, so the following paragraphs are appended after
            // it and not inside its last cell.
            c.movePosition(QTextCursor::End);
        }
        // After the fifth paragraph the picture goes into a centred block of its own, sized 240 by
        // 120 to match sampleImage.
        if (i == 5) {
            c.insertBlock(centred);
            QTextImageFormat img;
            img.setName(QStringLiteral("chart.png"));
            img.setWidth(240);
            img.setHeight(120);
            c.insertImage(img);
        }
    }
}

} // namespace fixtures
