// The printable rate documents: their heading and tables in the document, and the same tables
// (widths, shading, borders) in the RTF, DOCX and PDF the text control writes.
#include "rates/ratedocuments.h"
#include "ratesfixture.h"
#include "testprograms.h"
#include "textcontrol/documentio.h"
#include "textcontrol/pageddocument.h"
#include "zip/zip.h"

#include <QAbstractTextDocumentLayout>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace rates;
using ratestest::kId;

namespace {

// Only the root frame's direct child frames are searched, so tables nested in cells or other
// frames would not be collected; the documents tested here place their tables at top level.
std::vector<QTextTable*> tablesOf(const QTextDocument& doc)
{
    std::vector<QTextTable*> out;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            out.push_back(t);
    return out;
}

// Selecting from the first to the last cursor position of the cell gives its whole text, not just
// its first block.
QString cellText(QTextTable* t, int r, int c)
{
    const QTextTableCell cell = t->cellAt(r, c);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// A cell without a background brush gives an invalid QColor, so an unshaded cell compares equal to
// QColor().
QColor shade(QTextTable* t, int r, int c)
{
    const QBrush b = t->cellAt(r, c).format().background();
    return b.style() == Qt::NoBrush ? QColor() : b.color();
}

Qt::Alignment alignment(QTextTable* t, int r, int c)
{
    // Only the horizontal bits are kept, so a vertical flag on the block cannot spoil a comparison
    // with AlignLeft, AlignRight or AlignHCenter.
    return t->cellAt(r, c).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

QStringList headingLines(const QTextDocument& doc, int count)
{
    QStringList lines;
    // Stops at the end of the document or once `count` blocks are read, whichever comes first.
    for (QTextBlock b = doc.begin(); b.isValid() && lines.size() < count; b = b.next())
        lines << b.text();
    return lines;
}

textcontrol::Footer footerOf(const FooterSpec& spec)
{
    // Copies the builder's footer spec field by field into the paged control's footer type, so a
    // paged document prints the footer the builder chose.
    textcontrol::Footer f;
    f.text = spec.text;
    f.fontFamily = spec.fontFamily;
    f.pointSize = spec.pointSize;
    f.bold = spec.bold;
    f.italic = spec.italic;
    return f;
}

BiRateRow rate(const char* name, const char* code, const char* unit, double sell, double buy, double mid)
{
    BiRateRow r;
    r.name = QString::fromLatin1(name);
    r.code = QString::fromLatin1(code);
    r.unit = QString::fromLatin1(unit);
    // Each price pairs a key made of the code and a suffix, such as "AUD_JUAL", with its value.
    r.selling = {QStringLiteral("%1_JUAL").arg(r.code), sell};
    r.buying = {QStringLiteral("%1_BELI").arg(r.code), buy};
    r.middle = {QStringLiteral("%1_TNGH").arg(r.code), mid};
    return r;
}

// `count` currencies as a date of the sample data lists them (25 transaction, 15 banknote rates).
std::vector<BiRateRow> sampleRates(int count, double base)
{
    std::vector<BiRateRow> rows;
    for (int i = 0; i < count; ++i) {
        const QString code = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
        BiRateRow r;
        r.name = QStringLiteral("Mata Uang %1").arg(i + 1);
        r.code = code;
        // Every seventh currency, from i = 3 (3, 10, 17, 24), is quoted per 100 units.
        r.unit = i % 7 == 3 ? QStringLiteral("100") : QStringLiteral("1");
        // With base 10000 and i = 2 the rates are 10202.5 selling, 10200 buying and 10201.25
        // middle, so every row differs and no two prices coincide.
        r.selling = {code + QStringLiteral("_JUAL"), base + 101 * i + 0.5};
        r.buying = {code + QStringLiteral("_BELI"), base + 100 * i};
        r.middle = {code + QStringLiteral("_TNGH"), base + 100.5 * i + 0.25};
        rows.push_back(r);
    }
    return rows;
}

QString kmkMemo(int lines)
{
    QStringList memo;
    for (int i = 0; i < lines; ++i)
        memo << QStringLiteral("Mata Uang %1 (C%2);%3;%4,00")
                    .arg(i + 1)
                    .arg(i)
                    .arg(i % 7 == 3 ? 100 : 1)
                    .arg(9000 + i);
    return memo.join(QStringLiteral("\r\n"));
}

// The two documents with `rows` rate rows each (the sample data's dates have 25 transaction and
// 15 banknote rates, its decrees 24 lines).
struct SampleDocument
{
    const char* name;
    // Fills the given document with that many rate rows and returns the footer the builder
    // produced.
    std::function<FooterSpec(QTextDocument&, int rows)> build;
    // The row count that matches the sample data, used where the tests want a realistic document
    // size.
    int sampleRows;
};

const SampleDocument kSampleDocuments[] = {
    {"bi",
     [](QTextDocument& doc, int rows) {
         // The banknote table gets rows * 3 / 5 rows by integer division: 25 gives 15, 2 gives 1.
         return BuildBiDocument(doc, QStringLiteral("30/06/2015"), sampleRates(rows, 10000),
                                sampleRates(rows * 3 / 5, 12000), kId, QStringLiteral("Vestara 6.0"));
     },
     25},
    {"kmk",
     [](QTextDocument& doc, int rows) {
         return BuildKmkDocument(doc,
                                 {QStringLiteral("25/KM.10/2015"), QStringLiteral("24/06/2015"),
                                  QStringLiteral("30/06/2015"), kmkMemo(rows)},
                                 QStringLiteral("Vestara 6.0"));
     },
     24},
};

} // namespace

TEST(RateDocuments, TheKmkDocumentHasItsHeadingAndAShadedRateTable)
{
    QTextDocument doc;
    const FooterSpec footer = BuildKmkDocument(
        doc,
        {QStringLiteral("KMK-1/KM.10/2015"), QStringLiteral("01/01/2015"), QStringLiteral("07/01/2015"),
         QStringLiteral("US Dollar;1;9.500,00   \r\nYen Jepang;100;8.000,00\r\nEuro;1;10.900,50")},
        QStringLiteral("Vestara 6.0"));
    // The four heading lines are followed by an empty fifth block before the table.
    EXPECT_EQ(headingLines(doc, 5),
              (QStringList{"Nilai Kurs", "Berdasarkan Keputusan Menteri Keuangan", "Nomor : KMK-1/KM.10/2015",
                           "Masa berlaku : 01/01/2015 s/d 07/01/2015", ""}));
    const QTextCharFormat heading = doc.begin().charFormat();
    EXPECT_EQ(heading.fontPointSize(), 11);
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);

    const auto tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 1u);
    QTextTable* t = tables[0];
    ASSERT_EQ(t->rows(), 4);
    ASSERT_EQ(t->columns(), 4);
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 4);
    // The width constraints are read so that rawValue times 15 gives twips, so the first 600-twip
    // column holds 40.
    const int twips[4] = {600, 4000, 1000, 1600};
    for (int c = 0; c < 4; ++c)
        EXPECT_DOUBLE_EQ(widths[c].rawValue() * 15.0, twips[c]);
    EXPECT_GT(t->format().border(), 0);
    // The header row holds the four column titles.
    EXPECT_EQ((QStringList{cellText(t, 0, 0), cellText(t, 0, 1), cellText(t, 0, 2), cellText(t, 0, 3)}),
              (QStringList{"No.", "Mata Uang", "Per (/)", "Nilai Tukar"}));
    // The rate keeps no trailing blanks, the currency no leading blank.
    EXPECT_EQ((QStringList{cellText(t, 1, 0), cellText(t, 1, 1), cellText(t, 1, 2), cellText(t, 1, 3)}),
              (QStringList{"1.", "US Dollar", "1", "9.500,00"}));
    EXPECT_EQ(cellText(t, 3, 0), QStringLiteral("3."));
    // The header is shaded at grey 192 and odd data rows at grey 224, while even data rows have no
    // background.
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(shade(t, 0, c), QColor(192, 192, 192));
        EXPECT_EQ(shade(t, 1, c), QColor(224, 224, 224)); // table rows 2 and 4
        EXPECT_EQ(shade(t, 2, c), QColor());
        EXPECT_EQ(shade(t, 3, c), QColor(224, 224, 224));
        EXPECT_EQ(alignment(t, 0, c), Qt::AlignHCenter);
    }
    // In data rows the number and rate are right aligned, the currency left aligned and the unit
    // centred.
    EXPECT_EQ(alignment(t, 1, 0), Qt::AlignRight);
    EXPECT_EQ(alignment(t, 1, 1), Qt::AlignLeft);
    EXPECT_EQ(alignment(t, 1, 2), Qt::AlignHCenter);
    EXPECT_EQ(alignment(t, 1, 3), Qt::AlignRight);
    EXPECT_EQ(t->cellAt(0, 0).firstCursorPosition().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(t->cellAt(1, 1).firstCursorPosition().block().charFormat().fontPointSize(), 10);

    // The decree footer has no {page} placeholder, unlike the Bank Indonesia footer, which is why
    // the PDF text below has no "Page".
    EXPECT_EQ(footer.text, QStringLiteral("Vestara 6.0 Document"));
    EXPECT_FALSE(footer.text.contains(QStringLiteral("{page}")));
    EXPECT_TRUE(footer.italic);
    EXPECT_EQ(footer.fontFamily, QStringLiteral("Verdana"));
    EXPECT_EQ(footer.pointSize, 8);
}

TEST(RateDocuments, ShortLinesAndATrailingLineBreakStillGiveTheWholeTable)
{
    QTextDocument doc;
    // The trailing CR LF leaves an empty fourth line, which still becomes a numbered row "4.", so
    // the table has a header plus four data rows; fields missing from a line become empty cells.
    const FooterSpec footer = BuildKmkDocument(doc,
                                               {QStringLiteral("X"), QStringLiteral("a"), QStringLiteral("b"),
                                                QStringLiteral("EURO;1\r\nA\r\nYen;100;8.000,00\r\n")},
                                               QStringLiteral("Vestara 6.0"));
    const auto tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 1u);
    QTextTable* t = tables[0];
    ASSERT_EQ(t->rows(), 5);
    EXPECT_EQ((QStringList{cellText(t, 1, 1), cellText(t, 1, 2), cellText(t, 1, 3)}),
              (QStringList{"EURO", "1", ""}));
    EXPECT_EQ((QStringList{cellText(t, 2, 1), cellText(t, 2, 2)}), (QStringList{"A", ""}));
    EXPECT_EQ(cellText(t, 3, 3), QStringLiteral("8.000,00"));
    EXPECT_EQ((QStringList{cellText(t, 4, 0), cellText(t, 4, 1)}), (QStringList{"4.", ""}));
    // The third data row is odd and therefore shaded.
    EXPECT_EQ(shade(t, 3, 0), QColor(224, 224, 224));
    EXPECT_FALSE(footer.text.isEmpty());

    // An empty rate list gives the header row alone.
    BuildKmkDocument(doc, {QStringLiteral("X"), QStringLiteral("a"), QStringLiteral("b"), QString()},
                     QStringLiteral("Vestara 6.0"));
    // Building into the same document again replaces its content, leaving one table with the
    // header row alone.
    ASSERT_EQ(tablesOf(doc).size(), 1u);
    EXPECT_EQ(tablesOf(doc)[0]->rows(), 1);
}

TEST(RateDocuments, TheBiDocumentHasBothTablesInTheGridsOrder)
{
    QTextDocument doc;
    // The third row has an empty name and unit yet still gets its own table row.
    const std::vector<BiRateRow> transaction = {rate("Dolar Australia", "AUD", "1", 10280.5, 10180, 10230.25),
                                                rate("Yen Jepang", "JPY", "100", 10850, 10740, 10795),
                                                rate("", "XXX", "", 5, 4, 4.5)};
    const std::vector<BiRateRow> banknote = {rate("Dolar Amerika Serikat", "USD", "1", 13500, 13100, 13300)};
    const FooterSpec footer = BuildBiDocument(doc, QStringLiteral("30/06/2015"), transaction, banknote, kId,
                                              QStringLiteral("Vestara 6.0"));
    EXPECT_EQ(doc.begin().text(), QStringLiteral("KURS BANK INDONESIA"));
    EXPECT_EQ(doc.begin().charFormat().fontPointSize(), 14);
    EXPECT_EQ(doc.begin().next().text(), QStringLiteral("Tanggal : 30/06/2015"));
    const QString plain = doc.toPlainText();
    // The transaction table comes before the banknote table in the text.
    EXPECT_LT(plain.indexOf(QStringLiteral("Kurs Transaksi :")),
              plain.indexOf(QStringLiteral("Kurs Uang Kertas Asing :")));
    const auto tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->rows(), 4);
    EXPECT_EQ(tables[1]->rows(), 2);
    for (QTextTable* t : tables) {
        ASSERT_EQ(t->columns(), 7);
        // Both tables share the same seven column widths in twips.
        const int twips[7] = {600, 2800, 1000, 1000, 1500, 1500, 1500};
        for (int c = 0; c < 7; ++c)
            EXPECT_DOUBLE_EQ(t->format().columnWidthConstraints()[c].rawValue() * 15.0, twips[c]);
        EXPECT_EQ(cellText(t, 0, 6), QStringLiteral("Nilai Tengah"));
        EXPECT_EQ(cellText(t, 1, 0), QStringLiteral("1."));
        EXPECT_EQ(shade(t, 1, 3), QColor(224, 224, 224));
    }
    // 10850 is shown as "10.850,00": a dot between thousands, a comma before two decimals.
    EXPECT_EQ((QStringList{cellText(tables[0], 2, 1), cellText(tables[0], 2, 2), cellText(tables[0], 2, 3),
                           cellText(tables[0], 2, 4)}),
              (QStringList{"Yen Jepang", "JPY", "100", "10.850,00"}));
    // The second data row is even and so carries no shading.
    EXPECT_EQ(shade(tables[0], 2, 0), QColor());
    EXPECT_EQ(cellText(tables[1], 1, 1), QStringLiteral("Dolar Amerika Serikat"));
    // The kind headings are bold italic.
    const QTextBlock kind = doc.findBlock(plain.indexOf(QStringLiteral("Kurs Transaksi :")));
    EXPECT_TRUE(kind.charFormat().fontItalic());
    // The Bank Indonesia footer keeps a {page} placeholder, unlike the decree's.
    EXPECT_EQ(footer.text, QStringLiteral("Vestara 6.0 Document - Page : {page}"));

    // Empty tables keep their header rows.
    BuildBiDocument(doc, QStringLiteral("01/07/2015"), {}, {}, kId, QStringLiteral("Vestara 6.0"));
    ASSERT_EQ(tablesOf(doc).size(), 2u);
    EXPECT_EQ(tablesOf(doc)[0]->rows(), 1);
    EXPECT_EQ(tablesOf(doc)[1]->rows(), 1);

    // No date selected (an empty catalogue): the document stops after its title line, without
    // tables or footer.
    const FooterSpec none =
        BuildBiDocument(doc, QString(), transaction, banknote, kId, QStringLiteral("Vestara 6.0"));
    // An empty date leaves only the title block, still at its 14-point size.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("KURS BANK INDONESIA\n"));
    EXPECT_EQ(doc.begin().charFormat().fontPointSize(), 14);
    EXPECT_TRUE(tablesOf(doc).empty());
    EXPECT_EQ(none.text, QString());
}

TEST(RateDocuments, RtfDocxAndPdfCarryTheTables)
{
    textcontrol::PagedDocument paged;
    const FooterSpec footer = BuildKmkDocument(
        *paged.document(),
        {QStringLiteral("KMK-1/KM.10/2015"), QStringLiteral("01/01/2015"), QStringLiteral("07/01/2015"),
         QStringLiteral("US Dollar;1;9.500,00\r\nYen Jepang;100;8.000,00\r\nEuro;1;10.900,50")},
        QStringLiteral("Vestara 6.0"));
    paged.setFooter(footerOf(footer));

    QByteArray rtf;
    ASSERT_TRUE(textcontrol::saveData(paged, textcontrol::Format::Rtf, &rtf));
    // The RTF cellx values are cumulative right edges: 600, 600 + 4000 = 4600, + 1000 = 5600, +
    // 1600 = 7200.
    for (const char* cellx : {"\\cellx600", "\\cellx4600", "\\cellx5600", "\\cellx7200"})
        EXPECT_TRUE(rtf.contains(cellx)) << cellx;
    EXPECT_TRUE(rtf.contains("\\clcbpat"));
    EXPECT_TRUE(rtf.contains("\\clbrdrt"));
    // Both greys must appear in the RTF colour table for the header and row shading to survive.
    EXPECT_TRUE(rtf.contains("\\red192\\green192\\blue192"));
    EXPECT_TRUE(rtf.contains("\\red224\\green224\\blue224"));
    EXPECT_TRUE(rtf.contains("Nilai Tukar"));
    // Read back, the table is still a table.
    textcontrol::PagedDocument back;
    // Reading the RTF back must give one four-row table with the data-row shading intact.
    ASSERT_TRUE(textcontrol::loadData(back, rtf, textcontrol::Format::Rtf));
    ASSERT_EQ(tablesOf(*back.document()).size(), 1u);
    EXPECT_EQ(tablesOf(*back.document())[0]->rows(), 4);
    EXPECT_EQ(shade(tablesOf(*back.document())[0], 1, 2), QColor(224, 224, 224));

    QByteArray docx;
    ASSERT_TRUE(textcontrol::saveData(paged, textcontrol::Format::Docx, &docx));
    zipx::Archive archive;
    ASSERT_TRUE(archive.openData(docx).ok);
    QByteArray xml;
    ASSERT_TRUE(archive.read(QStringLiteral("word/document.xml"), &xml).ok);
    // DOCX grid columns carry the widths in twips directly, and fills are hex colours (C0C0C0 is
    // grey 192, E0E0E0 grey 224); either letter case is accepted.
    EXPECT_TRUE(xml.contains("<w:gridCol w:w=\"600\"/><w:gridCol w:w=\"4000\"/>"));
    EXPECT_TRUE(xml.contains("w:fill=\"C0C0C0\"") || xml.contains("w:fill=\"c0c0c0\""));
    EXPECT_TRUE(xml.contains("w:fill=\"E0E0E0\"") || xml.contains("w:fill=\"e0e0e0\""));
    EXPECT_TRUE(xml.contains("w:tblBorders"));

    // A copy to look at, beside the window screenshots.
    if (const QString shots = qEnvironmentVariable("VESTARA_SCREENSHOTS"); !shots.isEmpty()) {
        // These PDFs are written only when the variable is set and are not checked by the test.
        paged.writePdf(shots + QStringLiteral("/kmk-document.pdf"));
        textcontrol::PagedDocument bi;
        const std::vector<BiRateRow> rows = {rate("Dolar Australia", "AUD", "1", 10280.5, 10180, 10230.25),
                                             rate("Yen Jepang", "JPY", "100", 10850, 10740, 10795),
                                             rate("", "XXX", "", 5, 4, 4.5)};
        bi.setFooter(footerOf(BuildBiDocument(*bi.document(), QStringLiteral("30/06/2015"), rows, rows, kId,
                                              QStringLiteral("Vestara 6.0"))));
        bi.writePdf(shots + QStringLiteral("/bi-document.pdf"));
    }

    // Without pdftotext the test is skipped, but only after the RTF and DOCX checks have already
    // run.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kmk.pdf"));
    ASSERT_TRUE(paged.writePdf(pdf));
    // "-layout" keeps the columns on their lines and "-" sends the text to standard output, which
    // is read from `read.out`.
    const testsupport::ProgramRun read = testsupport::RunProgram(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(read.ended);
    const QString text = QString::fromUtf8(read.out);
    EXPECT_TRUE(text.contains(QStringLiteral("Nilai Tukar"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("10.900,50")));
    EXPECT_TRUE(text.contains(QStringLiteral("Vestara 6.0 Document")));
    // No "Page" in the text confirms the decree footer was printed without a page number.
    EXPECT_FALSE(text.contains(QStringLiteral("Page")));
}

TEST(RateDocuments, ADocumentIsLaidOutOnceNotAfterEveryCell)
{
    for (const SampleDocument& sample : kSampleDocuments) {
        // A document that is laid out as it changes, written anew: the layout passes are as many
        // for a long table as for a short one.
        QTextDocument doc;
        doc.setPageSize(QSizeF(794, 1123));
        int passes = 0;
        // Every layout update signal is counted as one pass.
        QObject::connect(doc.documentLayout(), &QAbstractTextDocumentLayout::update, [&] { ++passes; });
        sample.build(doc, 2);
        // The pass count of the two-row build is kept and the counter reset before the full-size
        // build.
        const int few = std::exchange(passes, 0);
        sample.build(doc, sample.sampleRows);
        // Equal counts show the number of layout passes does not grow with the number of cells.
        EXPECT_EQ(passes, few) << sample.name;
        EXPECT_GT(doc.pageCount(), 0);
    }
}

TEST(RateDocuments, ADocumentRebuiltInAControlThatPrintedOneIsTheSameAsAFreshOne)
{
    for (const SampleDocument& sample : kSampleDocuments) {
        // The window's control has laid out and printed the last document; the next is written
        // over it.
        textcontrol::PagedDocument used;
        // A different document is built first and laid out (pageCount forces the layout), so the
        // next build writes over a used control.
        BuildBiDocument(*used.document(), QStringLiteral("29/06/2015"), sampleRates(20, 9000),
                        sampleRates(3, 9500), kId, QStringLiteral("Vestara 6.0"));
        ASSERT_GT(used.pageCount(), 0);
        used.setFooter(footerOf(sample.build(*used.document(), sample.sampleRows)));
        textcontrol::PagedDocument fresh;
        fresh.setFooter(footerOf(sample.build(*fresh.document(), sample.sampleRows)));

        ASSERT_EQ(used.pageCount(), fresh.pageCount()) << sample.name;
        // Each page is rendered with the same setting in both controls and must give identical
        // images.
        for (int page = 0; page < fresh.pageCount(); ++page)
            EXPECT_EQ(used.pageImage(page, 50), fresh.pageImage(page, 50)) << sample.name << " page " << page;
        QByteArray a;
        QByteArray b;
        // The XML serialisations must match byte for byte, so nothing from the earlier document
        // may survive the rebuild.
        ASSERT_TRUE(textcontrol::saveData(used, textcontrol::Format::Xml, &a));
        ASSERT_TRUE(textcontrol::saveData(fresh, textcontrol::Format::Xml, &b));
        EXPECT_EQ(a, b) << sample.name;
    }
    // The Bank Indonesia document of the sample data's size takes two pages, the decree's one.
    textcontrol::PagedDocument bi;
    kSampleDocuments[0].build(*bi.document(), 25);
    EXPECT_EQ(bi.pageCount(), 2);
    const auto tables = tablesOf(*bi.document());
    ASSERT_EQ(tables.size(), 2u);
    // 26 rows are the header plus 25 rates; 16 are the header plus 25 * 3 / 5 = 15.
    EXPECT_EQ(tables[0]->rows(), 26);
    EXPECT_EQ(tables[1]->rows(), 16);
    EXPECT_EQ(cellText(tables[1], 15, 0), QStringLiteral("15."));
    // Row 15 is i = 14 with base 12000, so its selling rate is 12000 + 101 * 14 + 0.5 = 13414.5.
    EXPECT_EQ(cellText(tables[1], 15, 4), QStringLiteral("13.414,50"));
    textcontrol::PagedDocument kmk;
    kSampleDocuments[1].build(*kmk.document(), 24);
    EXPECT_EQ(kmk.pageCount(), 1);
}
