/*
 * Tests text search and marking: PagedDocument::find against a table of offsets into a
 * two-paragraph text, TextControl::find selecting and scrolling to a hit far down, and markAll
 * counting hits, drawing them on page images and clearing them without touching the document's own
 * character formats. Offsets in the cases are read off the ruler above kText.
 */
#include "fixtures.h"
#include "textcontrol/pageddocument.h"
#include "textcontrol/textcontrol.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace textcontrol;

namespace {

// 0         1         2         3         4         5
// 012345678901234567890123456789012345678901234567890123
// "Pajak penghasilan. PAJAK daerah; perpajakan pajak."
const QString kText = QStringLiteral("Pajak penghasilan. PAJAK daerah; perpajakan pajak.\nLine two: pajak");

TEST(TextControlFind, TableOfCases)
{
    PagedDocument doc;
    doc.setPlainText(kText);
    // The first line ends at 50, so lineTwo is 51 and lineTwo + 10 (61) is where the final pajak
    // starts.
    const int lineTwo = int(kText.indexOf(QLatin1Char('\n'))) + 1;
    struct Case
    {
        const char* what;
        QString text;
        int from;
        FindFlags flags;
        int expected;
    };
    // A forward search finds a hit starting at or after from, so from 45 skips the hit at 44; a
    // backward one finds the last hit starting before from, so from 19 skips 19 and gives 0. With
    // match case and whole words, a backward search from 51 passes over PAJAK at 19 and perpajakan
    // at 36 and lands on 44.
    const Case cases[] = {
        {"hit at position 0", QStringLiteral("pajak"), 0, FindFlag::None, 0},
        {"forward skips the hit before from", QStringLiteral("pajak"), 1, FindFlag::None, 19},
        {"case-insensitive inside a word", QStringLiteral("pajak"), 20, FindFlag::None, 36},
        {"whole words skip perpajakan", QStringLiteral("pajak"), 20, FindFlag::WholeWords, 44},
        {"match case skips PAJAK", QStringLiteral("pajak"), 1, FindFlag::MatchCase, 36},
        {"match case and whole word", QStringLiteral("pajak"), 1, FindFlag::MatchCase | FindFlag::WholeWords,
         44},
        {"match case on capitals", QStringLiteral("PAJAK"), 0, FindFlag::MatchCase, 19},
        {"next paragraph", QStringLiteral("pajak"), 45, FindFlag::None, lineTwo + 10},
        {"no hit", QStringLiteral("bea meterai"), 0, FindFlag::None, -1},
        {"no hit after the last", QStringLiteral("pajak"), lineTwo + 11, FindFlag::None, -1},
        {"backward finds the one before", QStringLiteral("pajak"), 44, FindFlag::Backward, 36},
        {"backward from the hit's start skips it", QStringLiteral("pajak"), 19, FindFlag::Backward, 0},
        {"backward from 0 finds nothing", QStringLiteral("pajak"), 0, FindFlag::Backward, -1},
        {"backward from -1 searches from the end", QStringLiteral("pajak"), -1, FindFlag::Backward,
         lineTwo + 10},
        {"backward whole word match case", QStringLiteral("pajak"), lineTwo,
         FindFlag::Backward | FindFlag::MatchCase | FindFlag::WholeWords, 44},
        {"empty text", QString(), 0, FindFlag::None, -1},
        {"text with a blank", QStringLiteral("PAJAK daerah"), 0, FindFlag::None, 19},
    };
    for (const Case& c : cases) {
        // A miss gives start -1; length is checked only for a hit, and equals the searched text's
        // length even when the case differs.
        const TextRange hit = doc.find(c.text, c.from, c.flags);
        EXPECT_EQ(hit.start, c.expected) << c.what;
        if (hit.isValid()) {
            EXPECT_EQ(hit.length, c.text.size()) << c.what;
        }
    }
}

TEST(TextControlFind, ControlSelectsAndScrollsToTheHit)
{
    TextControl control;
    control.resize(600, 400);
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Baris %1 tanpa kata kunci.\n").arg(i);
    text += QStringLiteral("Di sini ada Bea Meterai.\n");
    control.setPlainText(text);
    control.show();
    // The view starts at the top, so a positive scroll value later can only come from the find
    // moving to the hit.
    ASSERT_EQ(control.verticalScrollBar()->value(), 0);
    const int hit = control.find(QStringLiteral("bea meterai"), 0);
    EXPECT_EQ(hit, text.indexOf(QStringLiteral("Bea Meterai")));
    EXPECT_EQ(control.selection(), (TextRange{hit, 11}));
    EXPECT_EQ(control.selectedText(), QStringLiteral("Bea Meterai"));
    EXPECT_TRUE(control.hasSelection());
    EXPECT_GT(control.verticalScrollBar()->value(), 0) << "the view scrolled to the hit";
    // The hit is on the last line of the text, so the page with the caret must be the last page.
    EXPECT_EQ(control.currentPage(), control.pageCount());

    // A miss leaves the selection alone.
    EXPECT_EQ(control.find(QStringLiteral("tidak ada"), 0), -1);
    EXPECT_EQ(control.selection(), (TextRange{hit, 11}));
}

TEST(TextControlMarkAll, CountsOverlappingHitsAndKeepsTheDocumentFormats)
{
    PagedDocument doc;
    QTextCursor c(doc.document());
    QTextCharFormat plain;
    QTextCharFormat green;
    green.setBackground(QColor(200, 255, 200));
    c.insertText(QStringLiteral("aaaa pajak "), plain);
    c.insertText(QStringLiteral("pajak hijau"), green);
    c.insertText(QStringLiteral(" Pajak"), plain);
    doc.setSections({});

    // In aaaa the hits start at 0, 1 and 2.
    EXPECT_EQ(doc.markAll(QStringLiteral("aa")), 3) << "each search starts one after the last hit";
    // Ignoring case gives the plain pajak at 5, the green one at 11 and Pajak at 23; with match
    // case, 23 drops out.
    EXPECT_EQ(doc.markAll(QStringLiteral("pajak")), 3);
    EXPECT_EQ(doc.markAll(QStringLiteral("pajak"), FindFlag::MatchCase), 2);
    EXPECT_EQ(doc.marks().front(), (TextRange{5, 5}));
    EXPECT_EQ(doc.markAll(QStringLiteral("nothing")), 0);
    // A search with no hit also removes the marks of the previous one.
    EXPECT_TRUE(doc.marks().empty());

    doc.markAll(QStringLiteral("pajak"));
    // The marks show on the page...
    RenderOptions withMarks;
    withMarks.marks = true;
    const QImage marked = doc.pageImage(0, 100, kLayoutDpi, withMarks);
    const QImage unmarked = doc.pageImage(0, 100);
    int yellow = 0;
    // Only the top 200 rows are counted, where the first line's hits are drawn, and only pure
    // yellow pixels count.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (marked.pixelColor(x, y) == QColor(255, 255, 0))
                ++yellow;
    EXPECT_GT(yellow, 100);
    EXPECT_NE(marked, unmarked);

    // ...and clearing them leaves the green background of the document as it was.
    doc.clearMarks();
    EXPECT_TRUE(doc.marks().empty());
    // None of the inserts holds a newline, so all the text is one block, and its single green
    // fragment must survive clearMarks unsplit.
    const QTextBlock block = doc.document()->begin();
    int greenFragments = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().background().color() == QColor(200, 255, 200))
            ++greenFragments;
    EXPECT_EQ(greenFragments, 1);
    // With the marks cleared, drawing with marks turned on matches the unmarked image pixel for
    // pixel.
    EXPECT_EQ(doc.pageImage(0, 100, kLayoutDpi, withMarks), unmarked);
}

TEST(TextControlMarkAll, ControlPutsTheCaretOnTheFirstHit)
{
    TextControl control;
    control.setPlainText(QStringLiteral("satu pajak dua pajak tiga pajak"));
    EXPECT_EQ(control.markAll(QStringLiteral("pajak")), 3);
    // Unlike find, markAll leaves no selection; the caret goes to the start of the first hit, 5.
    EXPECT_EQ(control.cursorPosition(), 5);
    EXPECT_FALSE(control.hasSelection());
    control.clearMarks();
    EXPECT_TRUE(control.pagedDocument()->marks().empty());
}

} // namespace
