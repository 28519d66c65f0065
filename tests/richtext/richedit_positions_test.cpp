// The rich-edit position map: hand-counted positions on paragraphs, tables and pictures, and
// agreement with plainText() on every document of the corpus.
#include "richtext/richeditpositions.h"
#include "richtext/rtf.h"
#include "rtftestutil.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using richtext::RichEditPositions;

namespace {

struct Pair
{
    int document;
    int richEdit;
};

void expectBothWays(const QByteArray& rtf, const QString& text, const std::vector<Pair>& exact,
                    const std::vector<Pair>& toDocumentOnly = {})
{
    QTextDocument doc;
    ASSERT_TRUE(richtext::readRtf(rtf, &doc).ok);
    ASSERT_EQ(richtext::plainText(doc), text);
    const RichEditPositions positions(doc);
    EXPECT_EQ(positions.length(), text.size());
    for (const Pair& p : exact) {
        EXPECT_EQ(positions.toRichEdit(p.document), p.richEdit) << "document position " << p.document;
        EXPECT_EQ(positions.toDocument(p.richEdit), p.document) << "rich-edit position " << p.richEdit;
    }
    for (const Pair& p : toDocumentOnly)
        EXPECT_EQ(positions.toDocument(p.richEdit), p.document) << "rich-edit position " << p.richEdit;
}

TEST(RichEditPositions, ParagraphBreaksCountTwo)
{
    // "ab" CR LF "cd" CR LF CR LF "ef": the document has one separator per paragraph.
    expectBothWays("{\\rtf1 ab\\par cd\\par\\par ef}", QStringLiteral("ab\r\ncd\r\n\r\nef"),
                   {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 8}, {7, 10}, {8, 11}, {9, 12}},
                   // Between CR and LF: the start of what follows.
                   {{3, 3}, {6, 7}, {7, 9}, {9, 13}, {9, 1000}, {0, -4}});
}

TEST(RichEditPositions, TableCellsEndInOneMarkAndRowsInABreak)
{
    // x CR LF | a TAB | b c TAB | CR LF | y
    // Document: x(0) frame(1) a(2) cell(3) b(4) c(5) frame-end(6) y(7)
    expectBothWays("{\\rtf1 x\\par\\trowd\\cellx1000\\cellx2000\\intbl a\\cell bc\\cell\\row\\pard y}",
                   QStringLiteral("x\r\na\tbc\t\r\ny"),
                   {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 10}, {8, 11}},
                   {{2, 2}, {7, 8}, {7, 9}});
}

TEST(RichEditPositions, TableAtTheStartAndNestedInACell)
{
    // p CR LF | q TAB CR LF | r TAB CR LF: the block QTextDocument keeps before a table holds
    // nothing of the text.
    expectBothWays(
        "{\\rtf1\\trowd\\cellx1000\\intbl p\\par\\intbl\\itap2 q\\nestcell{\\*\\nesttableprops\\trowd"
        "\\cellx500\\nestrow}{\\nonesttables\\par}\\pard\\intbl r\\cell\\row}",
        QStringLiteral("p\r\nq\t\r\nr\t\r\n"), {{1, 0}, {2, 1}, {3, 3}, {4, 4}, {5, 7}, {6, 8}, {7, 11}},
        {{3, 2}, {5, 5}});
    QTextDocument doc;
    richtext::readRtf("{\\rtf1\\trowd\\cellx1000\\intbl p\\cell\\row}", &doc);
    EXPECT_EQ(RichEditPositions(doc).toRichEdit(0), 0);
}

TEST(RichEditPositions, PictureCountsOne)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    // a picture b CR LF c
    expectBothWays("{\\rtf1 a{\\pict\\pngblip " + rtftest::pngHex(image) + "}b\\line c\\par d}",
                   QStringLiteral("a b\nc\r\nd"), {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 7}});
}

TEST(RichEditPositions, MergedAndPaddedCells)
{
    expectBothWays(
        "{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\intbl m\\cell\\cell z\\cell\\row"
        "\\trowd\\cellx1000\\intbl s\\cell\\row}",
        QStringLiteral("m\t\tz\t\r\ns\t\r\n"), {{1, 0}, {2, 1}, {3, 3}, {4, 4}});
}

TEST(RichEditPositions, StoredLinkLandsOnItsText)
{
    // A HYPERLINK memo stores start and end in rich-edit positions; the view selects them.
    const QByteArray rtf =
        "{\\rtf1 Pasal 1\\par\\trowd\\cellx2000\\cellx4000\\intbl Tarif\\cell 15%\\cell\\row"
        " Lihat Peraturan Pemerintah Nomor 94 Tahun 2010.}";
    QTextDocument doc;
    richtext::readRtf(rtf, &doc);
    const QString text = richtext::plainText(doc);
    const int start = int(text.indexOf(QStringLiteral("Peraturan Pemerintah")));
    const int end = start + 20;
    const RichEditPositions positions(doc);
    QTextCursor cursor(&doc);
    cursor.setPosition(positions.toDocument(start));
    cursor.setPosition(positions.toDocument(end), QTextCursor::KeepAnchor);
    EXPECT_EQ(cursor.selectedText(), QStringLiteral("Peraturan Pemerintah"));
    EXPECT_EQ(positions.toRichEdit(cursor.selectionStart()), start);
}

TEST(RichEditPositions, EmptyDocument)
{
    QTextDocument doc;
    const RichEditPositions positions(doc);
    EXPECT_EQ(positions.length(), 0);
    EXPECT_EQ(positions.toRichEdit(5), 0);
    EXPECT_EQ(positions.toDocument(5), 0);
    const RichEditPositions none;
    EXPECT_EQ(none.toDocument(3), 0);
}

// Every character of every corpus document sits at the rich-edit position where plainText()
// has it.
TEST(RichEditPositions, AgreesWithPlainTextOnTheCorpus)
{
    QDirIterator it(testsupport::interopDir() + QStringLiteral("/rtf"), {QStringLiteral("*.rtf")},
                    QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument doc;
        richtext::readRtf(file.readAll(), &doc);
        const QString text = richtext::plainText(doc);
        const RichEditPositions positions(doc);
        ASSERT_EQ(positions.length(), text.size()) << path.toStdString();
        int mismatches = 0;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const QString blockText = block.text();
            for (int i = 0; i < blockText.size(); ++i) {
                QChar expected = blockText.at(i);
                if (expected.unicode() == 0x2028)
                    expected = u'\n';
                else if (expected.unicode() == 0xFFFC)
                    expected = u' ';
                const int r = positions.toRichEdit(block.position() + i);
                if (r >= text.size() || text.at(r) != expected ||
                    positions.toDocument(r) != block.position() + i)
                    ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << path.toStdString();
        ++files;
    }
    EXPECT_GT(files, 40);
}

} // namespace
