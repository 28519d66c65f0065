/*
 * Tests how a paged document splits its text into pages and sections. It covers page counts for
 * given paper and line counts, page breaks, sections with their own paper, a table at a section
 * start, layout deferred while editing, and section starts moving with edits. It also checks
 * footers drawn on each page, page image sizes, paper-size matching and sanitising of page setups.
 * Most documents are built from fixture lines of a fixed 20 units, so each expected page count
 * follows from the paper's text height.
 */
#include "fixtures.h"
#include "textcontrol/documentio.h"
#include "textcontrol/pageddocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace textcontrol;

namespace {

PageSetup a5Landscape()
{
    // A5 across with 720-twip (half-inch) margins: 23 lines of 20 per page.
    return makePageSetup(PaperSize::A5, true, 720);
}

// A bordered table of `rows` x 3 written at the end cell by cell, every cell's text and shading an
// edit of its own, as a document is written piece by piece into a control.
void appendTable(QTextDocument* doc, int rows)
{
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    QTextTableFormat format;
    format.setBorder(1);
    format.setHeaderRowCount(1);
    // One header row and a border; each insertText and setFormat below is a separate edit of the
    // document.
    QTextTable* t = c.insertTable(rows, 3, format);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < 3; ++col) {
            QTextTableCell cell = t->cellAt(r, col);
            cell.firstCursorPosition().insertText(QStringLiteral("Row %1 cell %2").arg(r).arg(col));
            // Every odd row gets a grey background.
            if (r % 2 == 1) {
                QTextCharFormat shaded = cell.format();
                shaded.setBackground(QColor(224, 224, 224));
                cell.setFormat(shaded);
            }
        }
}

TEST(TextControlPagination, PageCountFollowsContentAndPaper)
{
    struct Case
    {
        int lines;
        PageSetup page;
        int pages;
    };
    // A4 with 1" margins: 930.5 units of text, 46 lines of 20. Letter: 15840 twips of
    // height less 2880 = 864 units, 43 lines. A5 landscape, 0.5" margins: 8391 - 1440 twips
    // = 463.4 units, 23 lines.
    const Case cases[] = {
        {1, makePageSetup(PaperSize::A4), 1},
        {46, makePageSetup(PaperSize::A4), 1},
        {47, makePageSetup(PaperSize::A4), 2},
        {100, makePageSetup(PaperSize::A4), 3},
        {43, makePageSetup(PaperSize::Letter), 1},
        {44, makePageSetup(PaperSize::Letter), 2},
        {46, a5Landscape(), 2},
        {47, a5Landscape(), 3},
    };
    // Each case builds a fresh document, so no layout carries over from an earlier case. For
    // example, 100 lines on A4 fill 46 + 46 + 8 lines, three pages, and 46 lines on A5 landscape
    // fill exactly two pages of 23.
    for (const Case& c : cases) {
        PagedDocument doc;
        fixtures::setLines(doc.document(), c.lines);
        doc.setSections({Section{0, c.page}});
        EXPECT_EQ(doc.pageCount(), c.pages)
            << c.lines << " lines on " << c.page.paperWidth << "x" << c.page.paperHeight;
    }
}

TEST(TextControlPagination, EmptyDocumentHasOnePage)
{
    // Even with no text there is one section and one page, and position 0 lies on page 0.
    PagedDocument doc;
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.sectionCount(), 1);
    EXPECT_EQ(doc.pageAt(0), 0);
}

TEST(TextControlPagination, PageBreakStartsANewPage)
{
    PagedDocument doc;
    QTextCursor c(doc.document());
    // Three lines are followed by a block whose format always starts a new page.
    fixtures::appendLines(c, 3, QStringLiteral("Line"), 20, true);
    QTextBlockFormat brk;
    brk.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(brk);
    c.insertText(QStringLiteral("After the break"));
    fixtures::appendLines(c, 2, QStringLiteral("Tail"));
    doc.setSections({});
    EXPECT_EQ(doc.pageCount(), 2);
    // The break block's first character is on page 1, and the position just before it is on page
    // 0.
    const int breakPos = doc.document()->find(QStringLiteral("After the break")).selectionStart();
    EXPECT_EQ(doc.pageAt(breakPos), 1);
    EXPECT_EQ(doc.pageAt(breakPos - 1), 0);
}

TEST(TextControlPagination, SectionsKeepTheirOwnPaperAndStartOnANewPage)
{
    PagedDocument doc;
    QTextCursor c(doc.document());
    fixtures::appendLines(c, 50, QStringLiteral("First"), 20, true); // A4: 2 pages
    c.insertBlock();
    const int second = c.position();
    c.insertText(QStringLiteral("Second 0"));
    fixtures::appendLines(c, 29, QStringLiteral("Second")); // 30 lines, A5 landscape (23): 2 pages
    c.insertBlock();
    const int third = c.position();
    c.insertText(QStringLiteral("Third 0"));

    // Each section starts on a new page. 50 lines take A4 pages 0 and 1, 30 lines at 23 per A5
    // landscape page take pages 2 and 3, and the single Letter line takes page 4, five in all.
    doc.setSections({Section{0, makePageSetup(PaperSize::A4)}, Section{second, a5Landscape()},
                     Section{third, makePageSetup(PaperSize::Letter)}});
    ASSERT_EQ(doc.sectionCount(), 3);
    EXPECT_EQ(doc.pageCount(), 5);
    EXPECT_EQ(doc.firstPageOfSection(1), 2);
    EXPECT_EQ(doc.firstPageOfSection(2), 4);
    EXPECT_EQ(doc.sectionOfPage(3), 1);
    // Sizes are in twips and follow each page's section; A5 landscape is 11906 wide and 8391 high.
    EXPECT_EQ(doc.pageSizeTwips(0), QSizeF(11906, 16838));
    EXPECT_EQ(doc.pageSizeTwips(2), QSizeF(11906, 8391));
    EXPECT_EQ(doc.pageSizeTwips(4), QSizeF(12240, 15840));

    // Positions map to their pages across the sections.
    EXPECT_EQ(doc.pageAt(0), 0);
    EXPECT_EQ(doc.pageAt(second - 1), 1);
    EXPECT_EQ(doc.pageAt(second), 2);
    // Lines Second 0 to Second 22 fill page 2, so Second 25 falls on page 3.
    EXPECT_EQ(doc.pageAt(doc.document()->find(QStringLiteral("Second 25")).selectionStart()), 3);
    EXPECT_EQ(doc.pageAt(third), 4);
    EXPECT_EQ(doc.sectionAt(second), 1);
    EXPECT_EQ(doc.sectionAt(second - 1), 0);

    // Each page draws exactly its own lines.
    const QPair<int, int> page2 = doc.pagePositionRange(2);
    EXPECT_EQ(page2.first, second);
    EXPECT_EQ(doc.document()->toPlainText().mid(page2.first, 8), QStringLiteral("Second 0"));
    const QPair<int, int> page3 = doc.pagePositionRange(3);
    EXPECT_EQ(doc.document()->toPlainText().mid(page3.first, 9), QStringLiteral("Second 23"));

    // A hit test on a page finds that page's text.
    const int hit = doc.hitTest(2, QPointF(twipsToUnits(720) + 5, twipsToUnits(720) + 5));
    EXPECT_GE(hit, second);
    EXPECT_LT(hit, second + 8);

    // Changing one section's paper relayouts only the counts that depend on it.
    doc.setPageSetup(1, makePageSetup(PaperSize::A4));
    EXPECT_EQ(doc.pageCount(), 4);
}

TEST(TextControlPagination, SectionStartingWithATableKeepsTheTable)
{
    PagedDocument doc;
    QTextCursor c(doc.document());
    fixtures::appendLines(c, 5, QStringLiteral("Intro"), 20, true);
    c.insertBlock();
    const int second = c.position();
    // The table is the first thing in the second section, so the section boundary lies at the
    // table itself.
    QTextTable* t = c.insertTable(2, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Cell A"));
    t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("Cell D"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("Closing"));

    doc.setSections(
        {Section{0, makePageSetup(PaperSize::A4)}, Section{second, makePageSetup(PaperSize::Letter)}});
    // Five intro lines fill one A4 page; the table and the closing line fill one Letter page.
    EXPECT_EQ(doc.pageCount(), 2);
    const int cellA = doc.document()->find(QStringLiteral("Cell A")).selectionStart();
    const int cellD = doc.document()->find(QStringLiteral("Cell D")).selectionStart();
    EXPECT_EQ(doc.pageAt(cellA), 1);
    EXPECT_EQ(doc.pageAt(cellD), 1);
    EXPECT_EQ(doc.sectionAt(cellA), 1);
    const QPair<int, int> range = doc.pagePositionRange(1);
    EXPECT_LE(range.first, cellA);
    EXPECT_GE(range.second, cellD);
    // The first section's pages end before the table.
    EXPECT_LT(doc.pagePositionRange(0).second, cellA);
}

TEST(TextControlPagination, AnEditedDocumentIsLaidOutAgainWhenUsedNotAtEveryEdit)
{
    PagedDocument doc;
    fixtures::setLines(doc.document(), 60);
    ASSERT_EQ(doc.pageCount(), 2); // laid out, as in a control that has shown or printed it
    int passes = 0;
    // Counts layout update signals from here on; none may come while the document is rewritten.
    QObject::connect(doc.document()->documentLayout(), &QAbstractTextDocumentLayout::update,
                     [&] { ++passes; });

    // Written anew piece by piece: no layout pass while it is written (each would lay the table
    // out again with every cell before it) ...
    doc.document()->clear();
    appendTable(doc.document(), 80);
    EXPECT_EQ(passes, 0);

    // ... and on the next use it is paginated and drawn as the same document written in one go.
    PagedDocument fresh;
    appendTable(fresh.document(), 80);
    ASSERT_GT(fresh.pageCount(), 1);
    // An equal page count and identical page images at 50 percent zoom show that the deferred
    // layout matches one done in a single pass.
    ASSERT_EQ(doc.pageCount(), fresh.pageCount());
    for (int page = 0; page < fresh.pageCount(); ++page)
        EXPECT_EQ(doc.pageImage(page, 50), fresh.pageImage(page, 50)) << "page " << page;
}

TEST(TextControlPagination, EditsMoveSectionsAndDropMarks)
{
    PagedDocument doc;
    QTextCursor c(doc.document());
    fixtures::appendLines(c, 3, QStringLiteral("A"), 20, true);
    c.insertBlock();
    const int second = c.position();
    c.insertText(QStringLiteral("B 1"));
    doc.setSections(
        {Section{0, makePageSetup(PaperSize::A4)}, Section{second, makePageSetup(PaperSize::A5)}});
    // Each of the three A lines holds one match.
    EXPECT_EQ(doc.markAll(QStringLiteral("A")), 3);

    QTextCursor edit(doc.document());
    // Nine characters inserted at position 0 move the second section's start by 9 and drop all
    // marks. Two pages remain.
    edit.insertText(QStringLiteral("Inserted "));
    EXPECT_EQ(doc.sections().at(1).startPosition, second + 9);
    EXPECT_TRUE(doc.marks().empty());
    EXPECT_EQ(doc.pageCount(), 2);
}

TEST(TextControlFooter, TextPerPage)
{
    const Footer f = Footer::documentFooter(QStringLiteral("Vestara 6.0"));
    // textFor takes page, page count, section and section count; the document footer uses only the
    // page number.
    EXPECT_EQ(f.textFor(3, 12, 1, 1), QStringLiteral("Vestara 6.0 Document - Page : 3"));
    EXPECT_EQ(f.fontFamily, QStringLiteral("Verdana"));
    EXPECT_DOUBLE_EQ(f.pointSize, 8);
    EXPECT_TRUE(f.bold);
    EXPECT_FALSE(f.italic);
    EXPECT_EQ(f.distanceTwips, 250);
    // The second argument of documentFooter makes the footer italic.
    EXPECT_TRUE(Footer::documentFooter(QStringLiteral("X"), true).italic);

    Footer custom;
    // {page}, {pages}, {section} and {sections} are replaced by the matching textFor arguments.
    custom.text = QStringLiteral("Halaman {page} dari {pages}, bagian {section}/{sections}");
    EXPECT_EQ(custom.textFor(2, 9, 1, 3), QStringLiteral("Halaman 2 dari 9, bagian 1/3"));
}

TEST(TextControlFooter, IsDrawnAtTheBottomOfEveryPage)
{
    PagedDocument doc;
    fixtures::setLines(doc.document(), 60);
    doc.setSections({});
    doc.setFooter(Footer::documentFooter(QStringLiteral("Vestara 6.0")));
    ASSERT_EQ(doc.pageCount(), 2);
    // The same page rendered without its footer is the reference; the pixels that differ belong to
    // the footer.
    RenderOptions noFooter;
    noFooter.footer = false;
    for (int page = 0; page < 2; ++page) {
        const QImage with = doc.pageImage(page, 100);
        const QImage without = doc.pageImage(page, 100, kLayoutDpi, noFooter);
        ASSERT_EQ(with.size(), without.size());
        // The footer band: above 250 twips from the bottom, within the last inch.
        int differing = 0;
        int lowest = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    ++differing;
                    lowest = std::max(lowest, y);
                    // At 100 percent and 96 dpi an inch is 96 pixels, so every footer pixel must
                    // lie in the last 96 rows.
                    EXPECT_GT(y, with.height() - 96) << "footer pixel too high on page " << page;
                }
        EXPECT_GT(differing, 100) << "no footer on page " << page;
        // 250 twips at 15 twips per pixel is 16 rows. No footer pixel may be lower than that above
        // the bottom, allowing one row of slack.
        EXPECT_LE(lowest, with.height() - 250 / 15 + 1);
    }
}

TEST(TextControlPagination, PageImageScalesWithZoomAndDpi)
{
    PagedDocument doc;
    fixtures::setLines(doc.document(), 5);
    doc.setSections({});
    // A4 is 11906 by 16838 twips. At 15 twips per pixel that rounds to 794 by 1123, to 397 by 561
    // at 50 percent, and to 1587 by 2245 at 192 dpi.
    EXPECT_EQ(doc.pageImage(0, 100).size(), QSize(794, 1123)); // A4 at 96 dpi
    EXPECT_EQ(doc.pageImage(0, 50).size(), QSize(397, 561));
    EXPECT_EQ(doc.pageImage(0, 100, 192).size(), QSize(1587, 2245));
}

} // namespace

namespace {

TEST(TextControlPageSetup, PaperSizesAndSanitising)
{
    struct Case
    {
        int width;
        int height;
        PaperSize paper;
    };
    const Case cases[] = {
        {11906, 16838, PaperSize::A4},     {11907, 16834, PaperSize::A4},     {16838, 11906, PaperSize::A4},
        {12240, 15840, PaperSize::Letter}, {12240, 20160, PaperSize::Legal},  {16838, 23811, PaperSize::A3},
        {11920, 16838, PaperSize::Custom}, {17007, 17007, PaperSize::Custom},
    };
    // Sizes a few twips off a standard paper still match it, in either orientation. 11920 wide is
    // too far from A4 and gives Custom.
    for (const Case& c : cases) {
        PageSetup p;
        p.paperWidth = c.width;
        p.paperHeight = c.height;
        EXPECT_EQ(matchPaperSize(p), c.paper) << c.width << "x" << c.height;
    }
    const PageSetup landscape = makePageSetup(PaperSize::Letter, true, 720);
    EXPECT_EQ(landscape.paperWidth, 15840);
    EXPECT_EQ(landscape.paperHeight, 12240);
    EXPECT_EQ(landscape.marginTop, 720);
    EXPECT_TRUE(landscape.landscape);
    // A landscape flag with portrait numbers is laid out across.
    PageSetup stored = makePageSetup(PaperSize::A4);
    stored.landscape = true;
    // The stored portrait numbers are swapped here because the landscape flag is set.
    EXPECT_EQ(orientedPaperTwips(stored), QSizeF(16838, 11906));

    // Margins that leave no room for text are scaled back; a tiny paper grows to 1".
    PageSetup bad = makePageSetup(PaperSize::A5);
    bad.marginLeft = 8000;
    bad.marginRight = 8000;
    bad.marginTop = -50;
    bad.paperHeight = 10;
    // Margins of 8000 left and right exceed A5's width, so they are reduced until at least 360
    // twips of text width remain. The negative top margin becomes 0, and the 10-twip height
    // becomes 1440.
    const PageSetup fixed = sanitized(bad);
    EXPECT_LE(fixed.marginLeft + fixed.marginRight, fixed.paperWidth - 360);
    EXPECT_EQ(fixed.marginTop, 0);
    EXPECT_EQ(fixed.paperHeight, 1440);
    PagedDocument doc;
    doc.setPlainText(QStringLiteral("x"));
    // Applying the unsanitised setup to every section still gives a one-page layout for one
    // character.
    doc.setPageSetupAll(bad);
    EXPECT_EQ(doc.pageCount(), 1);
}

} // namespace
