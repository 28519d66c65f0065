/*
 * Drives the TextControl widget as a reader would. It covers zoom steps and limits, Ctrl+wheel,
 * keyboard scrolling, selection and copy, mouse selection, the caret's page and section, view
 * modes, printing, and rendering a page onto any painter. Pagination runs in background steps from
 * the event loop, so settle and paginate spin QCoreApplication::processEvents until pagesSoFar
 * reports completion. The long-document tests build a 2500-article regulation as RTF and paginate
 * it in one go in a separate PagedDocument to get reference counts. They then check that the
 * widget shows its first page early, serves other events, finds and prints past the pages laid out
 * so far, and survives being destroyed mid-pagination.
 */
#include "fixtures.h"
#include "richtext/rtf.h"
#include "testsupport.h"
#include "textcontrol/textcontrol.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace textcontrol;

namespace {

// Lets the view paginate in the background until every page is known.
void settle(TextControl& control)
{
    // pagesSoFar reports completion through its pointer. The 10000-turn cap stops a stalled
    // pagination from hanging the test. The last processEvents delivers signals queued by the
    // final step.
    bool complete = false;
    for (int i = 0; i < 10000 && !complete; ++i) {
        QCoreApplication::processEvents();
        control.pagedDocument()->pagesSoFar(&complete);
    }
    QCoreApplication::processEvents();
}

TEST(TextControlZoom, StepsAndLimits)
{
    struct Case
    {
        int from;
        bool larger;
        int to;
    };
    // Each case is a start zoom, a direction and the expected result. An off-grid 105 steps down
    // to 90 but up to 110, and 95 steps down to 80 and up to 100. Results are clamped to 10..400,
    // so 15 down gives 10 and 390 up gives 400.
    const Case cases[] = {{100, false, 90}, {100, true, 110}, {105, false, 90}, {105, true, 110},
                          {95, false, 80},  {95, true, 100},  {10, false, 10},  {400, true, 400},
                          {390, true, 400}, {15, false, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(TextControl::zoomStep(c.from, c.larger), c.to) << c.from << (c.larger ? " up" : " down");

    TextControl control;
    QSignalSpy spy(&control, &TextControl::zoomChanged);
    EXPECT_EQ(control.zoom(), 100);
    // setZoom clamps values: 5 becomes 10 and 1000 becomes 400. Setting 400 again changes nothing,
    // so the spy holds exactly two signals.
    control.setZoom(5);
    EXPECT_EQ(control.zoom(), 10);
    control.setZoom(1000);
    EXPECT_EQ(control.zoom(), 400);
    control.setZoom(400);
    EXPECT_EQ(spy.count(), 2) << "no signal when the zoom stays";
    // 237 is off the step grid but inside the range, so setZoom keeps it as given.
    control.setZoom(237);
    EXPECT_EQ(control.zoom(), 237);
}

TEST(TextControlZoom, CtrlWheelZoomsAndPlainWheelScrolls)
{
    TextControl control;
    control.resize(600, 400);
    fixtures::setLines(control.document(), 200);
    control.pagedDocument()->setSections({});
    control.show();
    QCoreApplication::processEvents();
    // An angleDelta of (0, 120) is one notch up. With Control held it zooms one step, from 100 to
    // 110, instead of scrolling.
    QWheelEvent up(QPointF(100, 100), control.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control.viewport(), &up);
    EXPECT_EQ(control.zoom(), 110);
    // The same notch downward with no modifier scrolls: the zoom stays at 110 and the scroll bar
    // leaves the top.
    QWheelEvent down(QPointF(100, 100), control.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control.viewport(), &down);
    EXPECT_EQ(control.zoom(), 110);
    EXPECT_GT(control.verticalScrollBar()->value(), 0);
}

TEST(TextControlWidget, PageAndSectionOfTheCaret)
{
    TextControl control;
    QTextCursor c(control.document());
    // Sixty "A" lines give the first section two A4 pages. Section two starts in a new block, and
    // its position, second, marks where that section begins.
    fixtures::appendLines(c, 60, QStringLiteral("A"), 20, true);
    c.insertBlock();
    const int second = c.position();
    c.insertText(QStringLiteral("B 0"));
    fixtures::appendLines(c, 10, QStringLiteral("B"));
    // Sections are given by their first character position. The second section is A5, so its paper
    // width of 8391 twips shows which section's setup pageSetup() returns for the caret.
    control.pagedDocument()->setSections(
        {Section{0, makePageSetup(PaperSize::A4)}, Section{second, makePageSetup(PaperSize::A5)}});
    QSignalSpy pages(&control, &TextControl::currentPageChanged);
    QSignalSpy sections(&control, &TextControl::currentSectionChanged);

    EXPECT_EQ(control.pageCount(), 3);
    EXPECT_EQ(control.sectionCount(), 2);
    EXPECT_EQ(control.currentPage(), 1);
    EXPECT_EQ(control.currentSection(), 1);
    control.setCursorPosition(control.document()->find(QStringLiteral("A 50")).selectionStart());
    EXPECT_EQ(control.currentPage(), 2);
    EXPECT_EQ(control.currentSection(), 1);
    // second + 1 lies inside "B 0", on the single A5 page, which is page 3 of 3.
    control.setCursorPosition(second + 1);
    EXPECT_EQ(control.currentPage(), 3);
    EXPECT_EQ(control.currentSection(), 2);
    EXPECT_EQ(control.pageSetup().paperWidth, 8391);

    // currentPageChanged carries (page, count) and currentSectionChanged carries the section. The
    // spies are read after processEvents so that any queued emission has arrived.
    QCoreApplication::processEvents();
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.last().at(0).toInt(), 3);
    EXPECT_EQ(pages.last().at(1).toInt(), 3);
    ASSERT_FALSE(sections.isEmpty());
    EXPECT_EQ(sections.last().at(0).toInt(), 2);

    // Page setup of the caret's section only, or of the whole document.
    control.setPageSetup(makePageSetup(PaperSize::A4));
    EXPECT_EQ(control.pageCount(), 3);
    EXPECT_EQ(control.pagedDocument()->pageSetup(1).paperWidth, 11906);
    // The true argument makes A4 landscape, so both sections report the A4 height of 16838 as
    // their width.
    control.setPageSetup(makePageSetup(PaperSize::A4, true), TextControl::Scope::WholeDocument);
    EXPECT_EQ(control.pagedDocument()->pageSetup(0).paperWidth, 16838);
    EXPECT_EQ(control.pagedDocument()->pageSetup(1).paperWidth, 16838);
}

TEST(TextControlWidget, ANewDocumentReportsItsPagesAnewEvenWhenTheyEqualTheOldOnes)
{
    // A listener resets what it shows when the document is replaced, so it must hear the new
    // document's page, count and first page in view, even where they equal the old one's.
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Baris %1 dari naskah yang panjang.").arg(i);
    const QString text = lines.join(QLatin1Char('\n'));
    TextControl control;
    control.resize(700, 500);
    control.show();
    // The 150 lines fill three pages. settle waits until the background pagination has counted all
    // of them.
    control.setPlainText(text);
    settle(control);
    ASSERT_EQ(control.pageCount(), 3);

    QSignalSpy pages(&control, &TextControl::currentPageChanged);
    QSignalSpy visible(&control, &TextControl::firstVisiblePageChanged);
    control.setPlainText(text);
    EXPECT_EQ(control.pageCount(), 3); // laid out at once, before the event loop runs
    QCoreApplication::processEvents();
    ASSERT_FALSE(pages.isEmpty());
    // Page 1 of 3 and first visible page 1 equal the values from before the reload, so the spies
    // see them only if the control emits them again for the new document.
    EXPECT_EQ(pages.last().at(0).toInt(), 1);
    EXPECT_EQ(pages.last().at(1).toInt(), 3);
    ASSERT_FALSE(visible.isEmpty());
    EXPECT_EQ(visible.last().at(0).toInt(), 1);
}

TEST(TextControlWidget, KeyboardScrollsSelectsAndCopies)
{
    TextControl control;
    control.resize(700, 500);
    // 300 lines make the document much taller than the 500-pixel view, so PageDown, Ctrl+End and
    // Ctrl+Home all have room to move the scroll bar.
    fixtures::setLines(control.document(), 300);
    control.pagedDocument()->setSections({});
    control.show();
    settle(control);
    QScrollBar* v = control.verticalScrollBar();
    // PageDown moves exactly one pageStep, and PageUp from there returns to 0.
    QTest::keyClick(&control, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), v->pageStep());
    QTest::keyClick(&control, Qt::Key_PageUp);
    EXPECT_EQ(v->value(), 0);
    QTest::keyClick(&control, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v->value(), v->maximum());
    EXPECT_GT(control.firstVisiblePage(), 1);
    QTest::keyClick(&control, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(control.firstVisiblePage(), 1);

    QSignalSpy copySpy(&control, &TextControl::copyAvailable);
    QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
    // characterCount includes the paragraph separator that QTextDocument always keeps at the end,
    // hence the minus one for a select-all.
    EXPECT_EQ(control.selection().length, control.document()->characterCount() - 1);
    QTest::keyClick(&control, Qt::Key_C, Qt::ControlModifier);
    // The clipboard holds both plain text, with lines joined by newlines, and HTML.
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->text().startsWith(QStringLiteral("Line 1\nLine 2\n")));
    EXPECT_TRUE(mime->hasHtml());
    QCoreApplication::processEvents();
    ASSERT_FALSE(copySpy.isEmpty());
    EXPECT_TRUE(copySpy.last().at(0).toBool());

    // copyAll copies the whole text without leaving a selection and puts the caret at 0, so the
    // clipboard ends with the last line.
    control.copyAll();
    EXPECT_FALSE(control.hasSelection());
    EXPECT_EQ(control.cursorPosition(), 0);
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(QStringLiteral("Line 300")));
}

TEST(TextControlWidget, MouseSelectsText)
{
    TextControl control;
    control.resize(900, 700);
    control.setPlainText(QStringLiteral("Ketentuan umum dan tata cara perpajakan"));
    control.show();
    QCoreApplication::processEvents();
    // The first line of the first page starts one inch in from the paper's corner.
    const QRectF page(QPointF((900 - 794) / 2.0, 18), QSizeF(794, 1123));
    const QPoint start = (page.topLeft() + QPointF(96 + 1, 96 + 8)).toPoint();
    const QPoint end = start + QPoint(400, 0);
    QTest::mousePress(control.viewport(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(control.viewport(), end);
    // A move event with the left button held is sent as well, so the drag reaches the viewport
    // with the button state set.
    QMouseEvent move(QEvent::MouseMove, QPointF(end), control.viewport()->mapToGlobal(QPointF(end)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control.viewport(), &move);
    QTest::mouseRelease(control.viewport(), Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_TRUE(control.hasSelection());
    EXPECT_TRUE(control.selectedText().startsWith(QStringLiteral("Ketentuan")))
        << control.selectedText().toStdString();

    // A double-click 20 pixels into the first word selects exactly that word.
    QTest::mouseDClick(control.viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(20, 0));
    EXPECT_EQ(control.selectedText(), QStringLiteral("Ketentuan"));
}

TEST(TextControlWidget, ViewModesAndPrinting)
{
    TextControl control;
    control.resize(800, 600);
    fixtures::buildRegulation(control.document(), 30);
    control.pagedDocument()->setSections({});
    control.setFooter(Footer::documentFooter(QStringLiteral("Vestara 6.0")));
    control.show();
    settle(control);
    // The scroll range in page view, with its page gaps and margins, is the yardstick for the
    // shorter full-width range.
    const int pagedHeight = control.verticalScrollBar()->maximum();
    control.setViewMode(TextControl::ViewMode::FullWidth);
    EXPECT_EQ(control.viewMode(), TextControl::ViewMode::FullWidth);
    EXPECT_LT(control.verticalScrollBar()->maximum(), pagedHeight) << "no page gaps or margins in full width";
    EXPECT_EQ(control.pageCount(), control.pagedDocument()->pageCount()) << "pages stay counted for printing";
    control.setViewMode(TextControl::ViewMode::Page);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    // The range 2..2 prints only the second page to the PDF. A file over 1000 bytes is taken as a
    // printed page.
    printer.setFromTo(2, 2);
    QString error;
    ASSERT_TRUE(control.print(&printer, &error)) << error.toStdString();
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("print.pdf"))).size(), 1000);

    // Any painter takes a page, as the print preview will.
    QImage image(397, 561, QImage::Format_RGB32);
    // The image starts black, so a white pixel at (5, 5) shows that renderPage painted paper into
    // the target rectangle.
    image.fill(Qt::black);
    QPainter p(&image);
    control.renderPage(&p, 1, QRectF(0, 0, 397, 561));
    p.end();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

// A document of a couple of hundred pages, as RTF, and its page count when it is paginated in
// one go.
struct LongDocument
{
    QByteArray rtf;
    int pages = 0;
    int lastArticlePage = 0; // the page of "Pasal 2500", 1-based
    // Builds the regulation in a plain QTextDocument, writes it as RTF, and loads that RTF into a
    // separate PagedDocument paginated in one go. If the load fails, pages stays 0, which
    // ASSERT_GT(doc.pages, 100) in the first long-document test reports.
    LongDocument()
    {
        QTextDocument source;
        fixtures::buildRegulation(&source, 2500);
        rtf = richtext::writeRtf(source);
        PagedDocument oneGo;
        if (!loadData(oneGo, rtf, Format::Rtf).ok)
            return;
        pages = oneGo.pageCount();
        // find returns a range whose start is a character position. pageAt gives a 0-based page,
        // hence the + 1 for the 1-based numbers the control reports.
        lastArticlePage = oneGo.pageAt(oneGo.find(QStringLiteral("Pasal 2500 "), 0).start) + 1;
    }
};

// pagesSoFar's return value is ignored here; only its done flag is read.
bool complete(const TextControl& control)
{
    bool done = false;
    control.pagedDocument()->pagesSoFar(&done);
    return done;
}

// Runs the event loop until the pagination ends; returns the turns it took.
int paginate(TextControl& control)
{
    int turns = 0;
    // The 100000-turn cap stops a pagination that never completes from hanging the test. Callers
    // check complete() afterwards.
    while (!complete(control) && turns < 100000) {
        QCoreApplication::processEvents();
        ++turns;
    }
    return turns;
}

TEST(TextControlWidget, LongDocumentShowsItsFirstPageAndPaginatesTheRestInIdleSteps)
{
    const LongDocument doc;
    ASSERT_GT(doc.pages, 100);
    TextControl control;
    control.resize(900, 700);
    control.setFooter(Footer::documentFooter(QStringLiteral("Vestara 6.0")));
    control.show();
    QCoreApplication::processEvents();
    // Loading after show lets the widget paint its first page before the pagination finishes.
    ASSERT_TRUE(control.loadData(doc.rtf, Format::Rtf));

    // The first page is drawn (white paper with dark text on it) before the pagination is done.
    const QImage shown = control.viewport()->grab().toImage();
    // The grab follows loadData with no event loop turn in between, so the pagination must still
    // be unfinished while the first page is already drawn.
    EXPECT_FALSE(complete(control)) << "the first page must not wait for the whole pagination";
    testsupport::screenshot(&control, QStringLiteral("textcontrol-first-page-while-paginating"));
    int paper = 0;
    int ink = 0;
    // Every second pixel in each direction is sampled, about a quarter of all pixels. For a
    // viewport near 900 x 700, about 157500 samples are taken and paper must exceed 31500 of them,
    // roughly a fifth. Ink needs more than 50 samples with lightness below 90.
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2) {
            const QColor c = shown.pixelColor(x, y);
            paper += c == QColor(Qt::white);
            ink += c.lightness() < 90;
        }
    EXPECT_GT(paper, shown.width() * shown.height() / 20);
    EXPECT_GT(ink, 50);

    // Other events are served between the steps: a zero timer fires on every turn of the loop.
    int served = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++served; });
    // A 0 ms timer fires on each turn of the loop. Three or more firings show that the pagination
    // yielded between steps.
    ticker.start(0);
    const int turns = paginate(control);
    ticker.stop();
    ASSERT_TRUE(complete(control));
    EXPECT_GE(served, 3) << "the pagination ran in one go (" << turns << " turns)";
    EXPECT_EQ(control.pageCount(), doc.pages);
    QCoreApplication::processEvents();

    // Scrolling and find reach the last pages.
    control.scrollToPage(doc.pages);
    EXPECT_EQ(control.firstVisiblePage(), doc.pages);
    control.scrollToPage(doc.pages / 2);
    EXPECT_EQ(control.firstVisiblePage(), doc.pages / 2);
    // The view returns to the top before find, so find itself has to scroll to the last article.
    // One page of slack allows for a hit near the top of its page.
    control.verticalScrollBar()->setValue(0);
    ASSERT_GE(control.find(QStringLiteral("Pasal 2500 "), 0), 0);
    EXPECT_EQ(control.currentPage(), doc.lastArticlePage);
    EXPECT_GE(control.firstVisiblePage(), doc.lastArticlePage - 1);
}

TEST(TextControlWidget, FindPrintAndReplaceDuringThePagination)
{
    const LongDocument doc;
    TextControl control;
    control.resize(900, 700);
    control.show();
    ASSERT_TRUE(control.loadData(doc.rtf, Format::Rtf));
    QCoreApplication::processEvents();
    // One loop turn after the load the pagination is still running, so the hit at article 2400
    // lies past the pages laid out so far.
    ASSERT_FALSE(complete(control));

    // A hit past the pages laid out so far is found on its right page and scrolled to.
    const int hit = control.find(QStringLiteral("Pasal 2400 "), 0);
    ASSERT_GE(hit, 0);
    // A second, one-go pagination of the same RTF is the reference for the page the hit belongs
    // on.
    PagedDocument oneGo;
    ASSERT_TRUE(loadData(oneGo, doc.rtf, Format::Rtf).ok);
    EXPECT_EQ(control.currentPage(), oneGo.pageAt(hit) + 1);
    EXPECT_LE(control.firstVisiblePage(), control.currentPage());
    EXPECT_GE(control.firstVisiblePage(), control.currentPage() - 1);

    // Replaced half-way: the new document is paginated from its start.
    ASSERT_TRUE(control.loadData(doc.rtf, Format::Rtf));
    QCoreApplication::processEvents();
    control.setPlainText(QStringLiteral("Satu halaman saja."));
    paginate(control);
    EXPECT_EQ(control.pageCount(), 1);
    EXPECT_EQ(control.pagedDocument()->pagesSoFar(), 1);

    // Printing half-way prints every page.
    ASSERT_TRUE(control.loadData(doc.rtf, Format::Rtf));
    QCoreApplication::processEvents();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("all.pdf")));
    QString error;
    // print is called while the pagination is unfinished. The page count afterwards must equal the
    // one-go count.
    ASSERT_TRUE(control.print(&printer, &error)) << error.toStdString();
    EXPECT_EQ(control.pageCount(), doc.pages);
}

TEST(TextControlWidget, ClosingTheViewOrLeavingTheDocumentAloneMidPaginationIsSafe)
{
    const LongDocument doc;
    auto control = std::make_unique<TextControl>();
    control->resize(900, 700);
    control->show();
    ASSERT_TRUE(control->loadData(doc.rtf, Format::Rtf));
    QCoreApplication::processEvents();
    ASSERT_FALSE(complete(*control));
    // The control is destroyed mid-pagination. qWait then keeps the event loop running for 60 ms
    // so that any step already queued fires after the control is gone.
    control.reset();
    QTest::qWait(60); // the steps that were due find nothing left to lay out

    // A document that no view drives is still laid out to its end in the background, in the
    // place of Qt's own (much longer) steps.
    PagedDocument alone;
    ASSERT_TRUE(loadData(alone, doc.rtf, Format::Rtf).ok);
    bool done = false;
    alone.pagesSoFar(&done);
    // Right after loadData this viewless document is not yet done, so its pagination must carry on
    // in the background.
    ASSERT_FALSE(done);
    // Bounded by time, not by steps: a sanitizer build on a loaded machine lays out far slower.
    QElapsedTimer waited;
    waited.start();
    // 180'000 ms caps the wait at three minutes. qWait(10) runs the event loop, in which the
    // background steps run.
    while (!done && waited.elapsed() < 180'000) {
        QTest::qWait(10);
        alone.pagesSoFar(&done);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(alone.pageCount(), doc.pages);
}

// Pictures for a person to look at (saved when VESTARA_SCREENSHOTS is set).
TEST(TextControlWidget, Screenshots)
{
    TextControl control;
    control.resize(1100, 800);
    fixtures::buildRegulation(control.document(), 60);
    control.pagedDocument()->setSections({});
    control.setFooter(Footer::documentFooter(QStringLiteral("Vestara 6.0")));
    control.show();
    settle(control);
    // markAll highlights every occurrence before the pictures are taken. settle runs again after
    // each scroll, zoom or mode change so that each image shows finished pages.
    control.markAll(QStringLiteral("Pajak Penghasilan"));
    control.scrollToPage(1);
    settle(control);
    testsupport::screenshot(&control, QStringLiteral("textcontrol-page-100"));
    control.setZoom(50);
    control.scrollToPage(1);
    settle(control);
    testsupport::screenshot(&control, QStringLiteral("textcontrol-page-50"));
    control.setZoom(100);
    control.setViewMode(TextControl::ViewMode::FullWidth);
    control.verticalScrollBar()->setValue(0);
    settle(control);
    testsupport::screenshot(&control, QStringLiteral("textcontrol-full-width"));
    // Sixty articles must fill at least three pages, so the pictures show more than the first
    // page.
    EXPECT_GE(control.pageCount(), 3);
}

} // namespace
