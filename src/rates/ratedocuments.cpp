#include "rates/ratedocuments.h"

#include "common/tablecalls.h"
#include "rates/ratelines.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

namespace rates {

namespace {

constexpr double kTwipsPerUnit = 15.0; // the text control lays out at 96 units per inch

QTextCharFormat textFormat(double points, bool bold, bool italic = false)
{
    QTextCharFormat f;
    f.setFontFamilies({kDocumentFont});
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    return f;
}

void startDocument(QTextDocument& doc)
{
    doc.clear();
    QFont font(kDocumentFont);
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
}

// Everything written while it lives is one edit of the document: a document that is laid out as
// it changes is laid out once, when the document is complete, not again after every cell.
class OneEdit
{
public:
    explicit OneEdit(QTextDocument& doc) : m_cursor(&doc) { m_cursor.beginEditBlock(); }
    ~OneEdit() { m_cursor.endEditBlock(); }
    OneEdit(const OneEdit&) = delete;
    OneEdit& operator=(const OneEdit&) = delete;

private:
    QTextCursor m_cursor;
};

// Writes `text` in the cursor's block and starts the next block in `next`'s format.
void line(QTextCursor& cursor, const QString& text, const QTextCharFormat& format,
          const QTextCharFormat& next)
{
    cursor.setBlockCharFormat(format);
    cursor.insertText(text, format);
    cursor.insertBlock(QTextBlockFormat(), next);
}

struct Column
{
    int twips;
    QString header;
    Qt::Alignment align;
};

// A bordered table after the cursor's block: a shaded bold header row and one row per entry of
// `cells`; every even table row shaded. The cursor ends in the block after the table.
void table(QTextCursor& cursor, const std::vector<Column>& columns, const std::vector<QStringList>& cells)
{
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderBrush(QColor(0, 0, 0));
    tf.setBorderCollapse(true);
    tf.setCellPadding(4);
    tf.setCellSpacing(0);
    tf.setHeaderRowCount(1);
    tf.setAlignment(Qt::AlignLeft);
    // The empty lines around a table collapse in the layout; a line's height of margin keeps the
    // table apart from the text above and below it on the page, as it is in a word processor.
    tf.setTopMargin(15);
    tf.setBottomMargin(15);
    QList<QTextLength> widths;
    for (const Column& c : columns)
        widths << QTextLength(QTextLength::FixedLength, c.twips / kTwipsPerUnit);
    tf.setColumnWidthConstraints(widths);
    const int rows = int(cells.size()) + 1;
    const int count = int(columns.size());
    QTextTable* t = cursor.insertTable(rows, count, tf);
    const QTextCharFormat header = textFormat(10, true);
    const QTextCharFormat body = textFormat(10, false);
    for (int r = 0; r < rows; ++r) {
        const bool shaded = r == 0 || r % 2 == 1; // the header, and table rows 2, 4, ...
        for (int c = 0; c < count; ++c) {
            QTextTableCell cell = t->cellAt(r, c);
            QTextCursor in = cell.firstCursorPosition();
            QTextBlockFormat bf;
            bf.setAlignment(r == 0 ? Qt::AlignHCenter : columns[std::size_t(c)].align);
            in.setBlockFormat(bf);
            const QTextCharFormat& format = r == 0 ? header : body;
            in.setBlockCharFormat(format);
            const QString text = r == 0 ? columns[std::size_t(c)].header : cells[std::size_t(r - 1)].value(c);
            if (!text.isEmpty())
                in.insertText(text, format);
            // The cell's first block shares its mark with the cell's own format, so the shading
            // goes on last.
            if (shaded) {
                QTextCharFormat cf = cell.format();
                cf.setBackground(r == 0 ? kHeaderShade : kRowShade);
                cell.setFormat(cf);
            }
        }
    }
    cursor = t->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

} // namespace

FooterSpec BuildKmkDocument(QTextDocument& doc, const KmkDocumentInput& input, const QString& productTitle)
{
    startDocument(doc);
    const OneEdit edit(doc);
    QTextCursor cursor(&doc);
    const QTextCharFormat heading = textFormat(11, true);
    line(cursor, QStringLiteral("Nilai Kurs"), heading, heading);
    line(cursor, QStringLiteral("Berdasarkan Keputusan Menteri Keuangan"), heading, heading);
    line(cursor, QStringLiteral("Nomor : ") + input.number, heading, heading);
    // The empty line below the heading keeps the table off it: a table goes in after the block
    // the cursor stands in.
    line(cursor, QStringLiteral("Masa berlaku : %1 s/d %2").arg(input.start, input.end), heading, heading);

    std::vector<QStringList> cells;
    int number = 0;
    for (const QString& rateLine : SplitRateLines(input.rateMemo)) {
        const QStringList fields = SplitRateFields(rateLine);
        cells.push_back({QStringLiteral("%1.").arg(++number),
                         rateLine.isEmpty() ? QString() : fields.value(0), fields.value(1),
                         common::TrimTrailingBlanks(fields.value(2))});
    }
    table(cursor,
          {{kKmkColumns[0], QStringLiteral("No."), Qt::AlignRight},
           {kKmkColumns[1], QStringLiteral("Mata Uang"), Qt::AlignLeft},
           {kKmkColumns[2], QStringLiteral("Per (/)"), Qt::AlignHCenter},
           {kKmkColumns[3], QStringLiteral("Nilai Tukar"), Qt::AlignRight}},
          cells);
    FooterSpec footer;
    footer.text = productTitle + QStringLiteral(" Document");
    return footer;
}

FooterSpec BuildBiDocument(QTextDocument& doc, const QString& dateText,
                           const std::vector<BiRateRow>& transaction, const std::vector<BiRateRow>& banknote,
                           const QLocale& locale, const QString& productTitle)
{
    startDocument(doc);
    const OneEdit edit(doc);
    QTextCursor cursor(&doc);
    const QTextCharFormat title = textFormat(14, true);
    const QTextCharFormat heading = textFormat(11, true);
    const QTextCharFormat kind = textFormat(11, true, true);
    const std::vector<Column> columns = {
        {kBiColumns[0], QStringLiteral("No."), Qt::AlignRight},
        {kBiColumns[1], QStringLiteral("Mata Uang"), Qt::AlignLeft},
        {kBiColumns[2], QStringLiteral("Kode"), Qt::AlignHCenter},
        {kBiColumns[3], QStringLiteral("Satuan"), Qt::AlignHCenter},
        {kBiColumns[4], QStringLiteral("Nilai Jual"), Qt::AlignRight},
        {kBiColumns[5], QStringLiteral("Nilai Beli"), Qt::AlignRight},
        {kBiColumns[6], QStringLiteral("Nilai Tengah"), Qt::AlignRight},
    };
    auto cellsOf = [&](const std::vector<BiRateRow>& rows) {
        std::vector<QStringList> cells;
        int k = 0;
        for (const BiRateRow& r : rows)
            cells.push_back(QStringList{QStringLiteral("%1.").arg(++k)} + r.texts(locale));
        return cells;
    };
    line(cursor, QStringLiteral("KURS BANK INDONESIA"), title, heading);
    // Without a date (nothing selected in an empty catalogue) there is nothing to write under it.
    if (dateText.isEmpty())
        return {};
    line(cursor, QStringLiteral("Tanggal : ") + dateText, heading, heading);
    line(cursor, QString(), heading, kind);
    line(cursor, QStringLiteral("Kurs Transaksi :"), kind, heading);
    table(cursor, columns, cellsOf(transaction));
    cursor.setBlockCharFormat(heading);
    cursor.insertBlock(QTextBlockFormat(), kind);
    line(cursor, QStringLiteral("Kurs Uang Kertas Asing :"), kind, heading);
    table(cursor, columns, cellsOf(banknote));
    FooterSpec footer;
    footer.text = productTitle + QStringLiteral(" Document - Page : {page}");
    return footer;
}

} // namespace rates
