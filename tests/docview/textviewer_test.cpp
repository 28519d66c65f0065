// The document viewer: find, backward find, match case, whole words and mark-all on a table of
// cases; the zoom slider's steps; the window through its bars and panes (pages, sections, footers,
// views, copy state, menu); print, page setup and export by every file type, each file read back by
// an independent reader where one is installed.
#include "commandbars/statusbar.h"
#include "commandbars/toolbar.h"
#include "common/messages.h"
#include "common/state.h"
#include "docview/textfinder.h"
#include "docview/textviewer.h"
#include "docview/textviewerwindow.h"
#include "docview/viewerrules.h"
#include "output/fileexport.h"
#include "output/frmpagedlg.h"
#include "output/frmprinttxtext.h"
#include "output/printerhooks.h"
#include "shell/choices.h"
#include "testprograms.h"
#include "testsupport.h"
#include "textcontrol/textcontrol.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace common;
using namespace docview;

namespace {

// An RTF document of `sections` sections, each of `paragraphs` numbered paragraphs of `words`.
QByteArray sampleRtf(int sections, int paragraphs, const QString& words)
{
    // The header sets the paper and margins in twips, as RTF does, with 1440-twip margins on every
    // side; the page-setup test relies on these values, since 11906 twips is 21.00 cm and each
    // section's left margin starts at 1440.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Verdana;}}"
                     "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\\f0\\fs20 ";
    // Every section after the first opens with a section break and fresh section defaults, so n
    // sections carry n−1 breaks and a count of 0 leaves an empty body.
    for (int s = 0; s < sections; ++s) {
        if (s > 0)
            rtf += "\\sect\\sectd ";
        // Numbering is 1-based, so the first paragraph begins "Bagian 1 paragraf 1." and the last
        // of 30 is "Bagian 1 paragraf 30."; the find and export tests search for exactly these
        // strings, so the wording here and there must stay in step.
        for (int p = 0; p < paragraphs; ++p)
            rtf += "\\pard Bagian " + QByteArray::number(s + 1) + " paragraf " + QByteArray::number(p + 1) +
                   ". " + words.toLatin1() + "\\par\r\n";
    }
    // Closes the group opened by the header; without it the document is not well-formed RTF.
    rtf += "}";
    return rtf;
}

// What pdftotext reads in a PDF file; empty when it is not installed.
QString pdfText(const QString& path, bool* available)
{
    // findExecutable looks through PATH, so a reader installed elsewhere counts as absent.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    *available = !tool.isEmpty();
    // An empty result with *available false lets callers skip their content checks instead of
    // failing on a machine without the tool.
    if (tool.isEmpty())
        return {};
    // "-layout" keeps text in its page position and "-" writes to standard output, which
    // RunProgram returns in out.
    return QString::fromUtf8(testsupport::RunProgram(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")}).out);
}

// What LibreOffice reads in a file, as text; nullopt when LibreOffice is not installed.
std::optional<QString> libreOfficeText(const QString& path, const QTemporaryDir& dir)
{
    // No installed converter gives nullopt, which the export test reads as "skip", unlike a failed
    // conversion below.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return std::nullopt;
    // Each input gets its own output folder by suffix, e.g. "lo-docx" and "lo-doc". All exports
    // share the base name "ekspor", so one conversion's ekspor.txt cannot be read back as
    // another's.
    const QString out = dir.filePath(QStringLiteral("lo-") + QFileInfo(path).suffix());
    // The user installation points into the temporary folder, so the headless conversion runs on a
    // fresh profile instead of the user's own.
    testsupport::RunProgram(soffice, {QStringLiteral("-env:UserInstallation=") +
                                          QUrl::fromLocalFile(dir.filePath(QStringLiteral("lo-profile"))).toString(),
                                      QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                      QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), out, path});
    // The converter names its output after the input's base name with a .txt ending, inside the
    // folder chosen above.
    QFile f(out + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".txt"));
    // A conversion that produced nothing gives an empty string, not nullopt, so the caller's
    // contains checks fail rather than being skipped.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Each TEST_F gets a freshly loaded and shown viewer window; the choice capture holds the
// callbacks the tests set for dialogs, popups and file choosers.
class Viewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shared definition from md() is reset before and after each test, so a product title
        // or page unit set by one test cannot reach the next.
        resetModDefinition();
        // The footer and the exported and printed texts carry this title, as in "… Document - Page
        // : 2".
        md().productTitle = QStringLiteral("Vestara 6.0");
        // Printer hooks replaced by an earlier test, such as a printer-installed check returning
        // false, are restored to their defaults.
        output::resetPrinterHooks();
        // As the attachment viewer sets it up: printing through the printer dialog.
        TextViewerOptions options;
        options.printPath = PrintPath::PrinterDialog;
        window = std::make_unique<TextViewerWindow>(nullptr, options);
        // An ASSERT in SetUp ends the test before its body runs if the window fails to load.
        ASSERT_TRUE(window->load());
        window->setWindowTitle(QStringLiteral("Lampiran - Peraturan Menteri Keuangan Nomor 1/PMK.03/2014"));
        window->resize(1200, 820);
        window->showTimer()->start();
        window->show();
        // The wait lets the event loop lay out and paint the window before a test reads panes or
        // bars.
        QTest::qWait(150);
    }
    void TearDown() override
    {
        // The window is destroyed first, while hooks and the definition still hold this test's
        // values, and only then are those reset.
        window.reset();
        output::resetPrinterHooks();
        resetModDefinition();
    }
    TextViewer& viewer() { return *window->viewer(); }
    textcontrol::TextControl& text() { return *window->textControl(); }
    QString pane(int id) { return viewer().statusBar()->paneText(id); }
    // Types into the find box as a user does (the box reports its change).
    void type(const QString& word)
    {
        // 1701 is the find box, the Edit item in the bar table; the cast yields null if its editor
        // is not a QLineEdit.
        auto* edit = qobject_cast<QLineEdit*>(window->bars().findControl(1701)->editorWidget());
        edit->clear();
        // keyClicks sends one key event per character, so the box emits its edit signals as it
        // would for a user, which a direct setText would not mimic.
        QTest::keyClicks(edit, word);
    }
    std::unique_ptr<TextViewerWindow> window;
    // Tests assign onModal, onPopup and onFile here to answer the dialogs and menus the window
    // opens, instead of blocking on them.
    shell::ChoiceCapture choices;
};

} // namespace

TEST(TextFinder, FindBackwardMatchCaseWholeWordsAndMarks)
{
    // The finder is exercised on a bare paged document, with no window or bars.
    textcontrol::PagedDocument doc;
    //                  0         1         2         3         4         5
    //                  0123456789012345678901234567890123456789012345678901234
    doc.setPlainText(QStringLiteral("pajak Pajak perpajakan PAJAK pajak. aaaa"));
    // The finder remembers its last hit between calls, so each step below depends on all the steps
    // before it.
    TextFinder finder(doc);
    enum Op
    {
        Next,
        Previous,
        Mark,
        Reset
    };
    // Each step is one operation with its text and flags, the hit position or count it must give,
    // and how many marks must stand afterwards.
    const struct Step
    {
        Op op;
        QString text;
        bool matchCase;
        bool whole;
        int expected; // hit, -1 none, -2 blank (nothing searched); for Mark: the count
        int marks;    // marks standing afterwards
    } steps[] = {
        {Next, "pajak", false, false, 0, 0}, // a hit at the very first character
        {Next, "pajak", false, false, 6, 0},
        {Next, "pajak", false, false, 15, 0}, // inside "perpajakan"
        {Next, "pajak", false, false, 23, 0},
        {Next, "pajak", false, false, 29, 0},
        {Next, "pajak", false, false, -1, 0}, // past the last one: not found ...
        {Next, "pajak", false, false, 0, 0},  // ... and the next search starts at the top
        {Previous, "pajak", false, false, -1, 0},
        {Previous, "pajak", false, false, 29, 0}, // after a miss, backward starts at the end
        {Previous, "pajak", false, false, 23, 0},
        {Reset, "", false, false, 0, 0},
        {Next, "Pajak", true, false, 6, 0}, // match case
        {Next, "Pajak", true, false, -1, 0},
        {Reset, "", false, false, 0, 0},
        {Next, "pajak", false, true, 0, 0}, // whole words: "perpajakan" is passed over
        {Next, "pajak", false, true, 6, 0},
        {Next, "pajak", false, true, 23, 0},
        {Previous, "pajak", true, true, 0, 0},
        {Mark, "pajak", false, false, 5, 5},
        {Next, "pajak", false, false, 0, 5}, // the marked word keeps its marks, from the top
        {Next, "pajak", false, false, 6, 5},
        {Next, "aa", false, false, 36, 0},  // another word: the marks go first
        {Mark, "aa", false, false, 3, 3},   // overlapping hits, one after another
        {Next, "   ", false, false, -2, 0}, // blank: nothing searched, but the marks go
        {Mark, "tidakada", false, false, 0, 0},
        {Mark, "  ", false, false, -2, 0},
    };
    // The step index goes into the trace, so a failure names the row of the table.
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++ << " '" << s.text.toStdString() << "'");
        switch (s.op) {
        // Reset clears the remembered position to -1 and skips the mark count at the end of the
        // loop, since the table's 0 there is not checked.
        case Reset:
            finder.resetPosition();
            EXPECT_EQ(finder.lastFoundPosition(), -1);
            continue;
        case Mark: {
            const TextFinder::Result r = finder.markAll(s.text, s.matchCase, s.whole);
            // −2 marks blank text: the outcome must be EmptyText and the count is not compared.
            if (s.expected == -2)
                EXPECT_EQ(r.outcome, TextFinder::Outcome::EmptyText);
            else
                EXPECT_EQ(r.count, s.expected);
            // markedText holds the word only while its marks stand, so a Mark with zero hits
            // ("tidakada") leaves it empty.
            EXPECT_EQ(finder.markedText(), s.marks > 0 ? s.text : QString());
            break;
        }
        case Next:
        case Previous: {
            // The second argument is the direction: true searches forward from the last hit, false
            // backward from it.
            const TextFinder::Result r = finder.find(s.text, s.op == Next, s.matchCase, s.whole);
            if (s.expected == -2) {
                EXPECT_EQ(r.outcome, TextFinder::Outcome::EmptyText);
            } else {
                // An invalid hit is compared as −1, and lastFoundPosition must agree, so a miss
                // also resets the remembered position. This is why a forward search starts again
                // at 0 after a miss, and why a backward search after a backward miss starts again
                // at the end, giving 29.
                EXPECT_EQ(r.hit.isValid() ? r.hit.start : -1, s.expected);
                EXPECT_EQ(finder.lastFoundPosition(), s.expected);
            }
            break;
        }
        }
        // Checked after every step except Reset. For example, searching "aa" at step 21 drops the
        // five "pajak" marks even before anything new is marked.
        EXPECT_EQ(int(doc.marks().size()), s.marks);
    }
}

TEST(ViewerRules, ZoomStepsAndPaneTexts)
{
    // Each row gives a zoom, a slider command, a thumb position and the zoom expected. The rows
    // bear out four rules. Commands 0 and 1 round down to a multiple of ten and then step ten (95
    // gives 80 down and 100 up; 105 gives 90 and 110). Results stay within 10 to 400, as 15 and
    // 390 show. Command 5 takes the position, clamped, so 4000 gives 400. Commands 4, 8 and 99
    // leave the zoom unchanged.
    const struct
    {
        int zoom, command, position, expected;
    } cases[] = {
        {95, 0, 0, 80},   {95, 1, 0, 100},    {105, 0, 0, 90},     {105, 1, 0, 110},
        {10, 0, 0, 10},   {400, 1, 0, 400},   {50, 2, 0, 30},      {15, 2, 0, 10},
        {390, 3, 0, 400}, {100, 5, 237, 237}, {100, 5, 4000, 400}, {100, 6, 0, 10},
        {100, 7, 0, 400}, {100, 4, 50, 100},  {100, 8, 50, 100},   {100, 99, 50, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandbars::ZoomAfterSliderCommand(c.zoom, c.command, c.position), c.expected)
            << c.zoom << " " << c.command;
    // With the full-width flag set, the page pane shows a dash whatever the page numbers passed.
    EXPECT_EQ(PagePaneText(false, 3, 12), QStringLiteral("Page : 3/12"));
    EXPECT_EQ(PagePaneText(true, 3, 12), QStringLiteral("Page : -"));
    EXPECT_EQ(SectionPaneText(1, 2), QStringLiteral("Section : 1/2"));
    EXPECT_EQ(ZoomPaneText(120), QStringLiteral("120%"));
    // Theme strings map to page colours; "8" and a non-number give no colour, so callers must
    // handle the empty optional.
    EXPECT_EQ(ThemePageColour(QStringLiteral("5")), QColor(186, 206, 230));
    EXPECT_EQ(ThemePageColour(QStringLiteral("6")), QColor(89, 89, 89));
    EXPECT_EQ(ThemePageColour(QStringLiteral("3")), QColor(175, 182, 200));
    EXPECT_FALSE(ThemePageColour(QStringLiteral("8")).has_value());
    EXPECT_FALSE(ThemePageColour(QStringLiteral("x")).has_value());
}

TEST_F(Viewer, LoadsWithPanesFootersAndThePageColourOfTheTheme)
{
    // The bars as the window's design has them, the find bar hidden.
    QStringList ids;
    // Ids are gathered in bar order, so a reordered bar fails the joined comparison even when the
    // same controls are present.
    for (commandbars::Control* c : window->documentBar()->controls())
        ids << QString::number(c->id());
    EXPECT_EQ(ids.join(','), QStringLiteral("1032,1048,1008,1009,1010,1047,1602"));
    EXPECT_TRUE(viewer().findBar()->isHidden());
    EXPECT_EQ(md().pageUnit, 2);
    // The loaded page colour is the one the rules test gives for theme "5".
    EXPECT_EQ(text().pageColor(), QColor(186, 206, 230));
    // A freshly loaded viewer shows 100% and puts the zoom slider at 100.
    EXPECT_EQ(pane(1508), QStringLiteral("100%"));
    EXPECT_EQ(viewer().statusBar()->pane(1509)->position(), 100);

    // Two sections of 60 paragraphs, enough for at least three pages.
    window->reload(sampleRtf(2, 60, QStringLiteral("Wajib pajak menyampaikan surat pemberitahuan.")));
    // The count follows the pagination, which goes on while the first page is read.
    EXPECT_TRUE(pane(1510).startsWith(QStringLiteral("Page : 1/")));
    // pagesSoFar reports through its out-parameter whether pagination has finished; the wait is
    // bounded by kEventWaitMs.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        bool complete = false;
        text().pagedDocument()->pagesSoFar(&complete);
        return complete;
    }, testsupport::kEventWaitMs));
    const int pages = text().pageCount();
    // At least three pages ensures the first and last pages differ, so the later "1/n" and "n/n"
    // checks mean something.
    ASSERT_GE(pages, 3);
    // The pane is updated from the event loop after pagination ends, so it is polled rather than
    // read straight away.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane(1510) == QStringLiteral("Page : 1/%1").arg(pages); },
                                testsupport::kEventWaitMs))
        << qPrintable(pane(1510));
    EXPECT_EQ(pane(1511), QStringLiteral("Section : 1/2"));
    // Pane 1502 mirrors the window title set in SetUp.
    EXPECT_EQ(pane(1502), window->windowTitle());
    // The footer on every page of both sections.
    const textcontrol::Footer footer = text().footer();
    // The product title from SetUp leads the footer text.
    EXPECT_EQ(footer.textFor(pages, pages, 2, 2),
              QStringLiteral("Vestara 6.0 Document - Page : %1").arg(pages));
    EXPECT_TRUE(footer.bold);
    EXPECT_EQ(footer.fontFamily.toLower(), QStringLiteral("verdana"));
    EXPECT_EQ(footer.pointSize, 8);
    EXPECT_EQ(footer.distanceTwips, 250);
    // A short wait lets the last repaint land before the screenshot.
    QTest::qWait(30);
    testsupport::screenshot(window.get(), QStringLiteral("textviewer-page-view"));

    // The caret's page and section as the caret moves.
    text().setCursorPosition(text().document()->characterCount() - 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane(1511) == QStringLiteral("Section : 2/2"); },
                                testsupport::kEventWaitMs))
        << qPrintable(pane(1511));
    // The same caret move also brings the page pane to the last page.
    EXPECT_EQ(pane(1510), QStringLiteral("Page : %1/%1").arg(pages));
}

TEST_F(Viewer, FindBarCommandsMessagesAndMarks)
{
    // Forty paragraphs, each holding "pajak" once in lower case and "Pajak" once capitalised.
    window->reload(sampleRtf(1, 40, QStringLiteral("Objek pajak dan subjek Pajak.")));
    // 1008 opens the find bar, and the bar's button shows as checked while the bar is open.
    window->executeCommand(1008);
    EXPECT_TRUE(viewer().findBarVisible());
    EXPECT_FALSE(viewer().findBar()->isHidden());
    // Control states are refreshed only on updateStates, so the checked flag is read after calling
    // it.
    window->bars().updateStates();
    EXPECT_TRUE(window->bars().findControl(1008)->isChecked());

    MessageCapture capture;
    // A blank find text: nothing, and no message.
    type(QStringLiteral("  "));
    window->executeCommand(1611);
    EXPECT_EQ(capture.count(), 0);

    // The trailing period keeps "paragraf 10." and the like from matching, so this text occurs
    // exactly once.
    type(QStringLiteral("Bagian 1 paragraf 1."));
    window->executeCommand(1611);
    EXPECT_EQ(text().selection().start, 0) << "a hit at the first character is found";
    EXPECT_EQ(text().selectedText(), QStringLiteral("Bagian 1 paragraf 1."));
    // A second "next" has nothing after the only hit, so the not-found message appears once.
    window->executeCommand(1611);
    EXPECT_EQ(capture.count(), 1);
    EXPECT_EQ(capture.last().text, QStringLiteral("Kata yang Anda cari tidak ditemukan."));
    EXPECT_EQ(capture.last().title, QStringLiteral("Info"));
    EXPECT_EQ(capture.last().icon, MessageIcon::Information);
    // After a miss the finder has reset its position, so the next "next" lands on offset 0 again.
    window->executeCommand(1611);
    EXPECT_EQ(text().selection().start, 0) << "after the message the search starts over";

    // Match case through the check item: "Pajak" stands once per paragraph.
    type(QStringLiteral("Pajak"));
    // 1703 toggles match case, which starts unchecked in the bar table, so one execution turns it
    // on.
    window->executeCommand(1703);
    EXPECT_TRUE(viewer().matchCase());
    window->executeCommand(1611);
    EXPECT_EQ(text().selectedText(), QStringLiteral("Pajak"));
    const int first = text().selection().start;
    // Next, then previous, returns to the first hit, and the previous command leaves the viewer
    // searching backward.
    window->executeCommand(1611);
    window->executeCommand(1610);
    EXPECT_EQ(text().selection().start, first);
    EXPECT_FALSE(viewer().searchForward());

    // Mark all: 40 hits, the caret on the first; the same word keeps its marks, another clears them.
    capture.clear();
    // Mark all is silent on success. With match case on, only "Pajak" counts: one per paragraph,
    // 40 in all.
    window->executeCommand(1607);
    EXPECT_EQ(capture.count(), 0);
    EXPECT_EQ(text().pagedDocument()->marks().size(), 40u);
    EXPECT_EQ(text().cursorPosition(), first);
    EXPECT_EQ(viewer().markedText(), QStringLiteral("Pajak"));
    // Searching again for the marked word keeps its marks, as in the finder's table.
    window->executeCommand(1611);
    EXPECT_EQ(text().pagedDocument()->marks().size(), 40u);
    // A different word drops the marks before it searches.
    type(QStringLiteral("Objek"));
    window->executeCommand(1611);
    EXPECT_TRUE(text().pagedDocument()->marks().empty());
    type(QStringLiteral("tidakada"));
    window->executeCommand(1607);
    EXPECT_EQ(capture.last().text, QStringLiteral("Kata yang ingin ditandai tidak ditemukan"));
    // Unlike find, mark all with empty text shows a prompt message.
    type(QString());
    window->executeCommand(1607);
    EXPECT_EQ(capture.last().text, QStringLiteral("Isi terlebih dahulu kata yang ingin ditandai"));
    // As the user sees it: the word marked throughout, the caret on its first hit.
    type(QStringLiteral("pajak"));
    // The second toggle turns match case off, so both spellings are marked in the screenshot.
    window->executeCommand(1703);
    window->executeCommand(1607);
    QTest::qWait(30);
    testsupport::screenshot(window.get(), QStringLiteral("textviewer-find"));
}

TEST_F(Viewer, ZoomViewsCopyStateAndMenu)
{
    // Eighty paragraphs give more than one page, which the full-width checks below rely on.
    window->reload(sampleRtf(1, 80, QStringLiteral("Penghasilan kena pajak.")));
    const int pages = text().pageCount();
    commandbars::StatusBar* sb = viewer().statusBar();

    // The slider: a drag to 95, then the two step buttons.
    viewer().sliderPaneClick(commandbars::SliderThumbTrack, 95);
    EXPECT_EQ(text().zoom(), 95);
    // Down from 95 gives 80, as in the rules table: rounded to 90, then ten less.
    viewer().sliderPaneClick(commandbars::SliderLineLeft, 0);
    EXPECT_EQ(viewer().zoomPercent(), 80);
    EXPECT_EQ(text().zoom(), 80);
    EXPECT_EQ(pane(1508), QStringLiteral("80%"));
    EXPECT_EQ(sb->pane(1509)->position(), 80);
    viewer().sliderPaneClick(commandbars::SliderThumbTrack, 95);
    viewer().sliderPaneClick(commandbars::SliderLineRight, 0);
    EXPECT_EQ(text().zoom(), 100);
    // Jumping to the minimum and stepping down again stays at 10.
    viewer().sliderPaneClick(commandbars::SliderLeft, 0);
    viewer().sliderPaneClick(commandbars::SliderLineLeft, 0);
    EXPECT_EQ(text().zoom(), 10);
    viewer().sliderPaneClick(commandbars::SliderRight, 0);
    EXPECT_EQ(pane(1508), QStringLiteral("400%"));
    // The zoom returns to 100 before the views are switched.
    viewer().sliderPaneClick(commandbars::SliderThumbTrack, 100);

    // Full width: no page counter, whatever the page; page view again shows it.
    emit sb->switchClicked(1507, 1506);
    EXPECT_TRUE(viewer().fullWidthView());
    EXPECT_EQ(text().viewMode(), textcontrol::TextControl::ViewMode::FullWidth);
    EXPECT_EQ(pane(1510), QStringLiteral("Page : -"));
    ASSERT_GT(pages, 1);
    QSignalSpy pageChanged(&text(), &textcontrol::TextControl::currentPageChanged);
    text().setCursorPosition(text().document()->characterCount() - 2);
    // The caret's new page reaches the viewer (connected before this spy) from the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pageChanged.isEmpty(); }, testsupport::kEventWaitMs));
    // Even after the caret's page change has been delivered, full width keeps the dash.
    EXPECT_EQ(pane(1510), QStringLiteral("Page : -"));
    emit sb->switchClicked(1507, 1505);
    EXPECT_EQ(text().viewMode(), textcontrol::TextControl::ViewMode::Page);
    // Back in page view the counter reappears, showing the caret's page, which is now the last.
    EXPECT_EQ(pane(1510), QStringLiteral("Page : %1/%1").arg(pages));
    EXPECT_EQ(sb->pane(1507)->selected(), 1505);

    // "Salin" follows the selection, on the bar and in the menu.
    text().setCursorPosition(0);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        window->bars().updateStates();
        return !window->bars().findControl(1047)->isEnabled();
    }, testsupport::kEventWaitMs));
    QStringList menu;
    bool copyEnabledInMenu = true;
    // The popup handler records the menu's ids and tries copy on the popup's own bars, so
    // copyEnabledInMenu reports whether the menu would run it.
    choices.onPopup = [&](const shell::PopupChoice& popup) {
        for (const commandbars::Item& i : popup.items)
            menu << QString::number(i.id);
        popup.bars->updateStates();
        copyEnabledInMenu = popup.bars->execute(1047);
        return 0;
    };
    // A mouse context-menu event sent to the viewport opens the same menu a right click would.
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(50, 50), text().mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(text().viewport(), &right);
    // Same order and ids as the static menu checked in the ViewerMenu test.
    EXPECT_EQ(menu.join(','), QStringLiteral("1047,1058,1048,1008,1009,1010"));
    EXPECT_FALSE(copyEnabledInMenu);

    // Select all gives a selection, so copy becomes enabled after a refresh.
    window->executeCommand(1058);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        window->bars().updateStates();
        return window->bars().findControl(1047)->isEnabled();
    }, testsupport::kEventWaitMs));
    // The clipboard is cleared first, so earlier content cannot satisfy the check.
    QApplication::clipboard()->clear();
    window->executeCommand(1047);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Bagian 1 paragraf 1.")));

    // "Salin Isi Dokumen": the whole text, the caret back at the start, nothing left selected.
    text().setCursorPosition(200);
    QApplication::clipboard()->clear();
    window->executeCommand(1010);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("paragraf 80.")));
    EXPECT_FALSE(text().hasSelection());
    EXPECT_EQ(text().cursorPosition(), 0);

    // The keys of the window's bars.
    QStringList keys;
    // Key bindings come back in the bars' order, and the joined string checks that order too.
    for (const auto& [sequence, id] : window->bars().keyBindings())
        keys << sequence.toString() + QLatin1Char('=') + QString::number(id);
    EXPECT_EQ(keys.join(' '), QStringLiteral("Ctrl+P=1048 Ctrl+F=1008 Ctrl+A=1058 Ctrl+C=1047"));
}

// The document's right-click menu reads as the shared commands' menu entries: captions only, in
// three groups.
TEST(ViewerMenu, EntriesAreTheSharedCommandsCaptions)
{
    // Each expected entry is an id, the shared caption and whether a separator comes before it;
    // the three true flags split the menu into its groups.
    const struct
    {
        int id;
        const char* caption;
        bool separated;
    } entries[] = {{1047, "Salin", false},         {1058, "Pilih Semua", false},
                   {1048, "Cetak Dokumen", true},  {1008, "Pencarian Kata", true},
                   {1009, "Ekspor Dokumen", true}, {1010, "Salin Isi Dokumen", false}};
    // The menu items come from a static function, so no window is needed here.
    const QList<commandbars::Item> menu = TextViewer::contextMenuItems();
    ASSERT_EQ(menu.size(), qsizetype(std::size(entries)));
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const commandbars::Item& item = menu[qsizetype(i)];
        SCOPED_TRACE(entries[i].id);
        EXPECT_EQ(item.id, entries[i].id);
        EXPECT_EQ(item.kind, commandbars::ItemKind::Button);
        EXPECT_EQ(item.caption, QString::fromLatin1(entries[i].caption));
        EXPECT_TRUE(item.description.isEmpty());
        EXPECT_EQ(item.beginGroup, entries[i].separated);
        EXPECT_EQ(item.style, commandbars::ButtonStyle::Automatic);
    }
}

TEST_F(Viewer, PrintsThroughThePrinterDialogAndShowsThePreview)
{
    // Seventy paragraphs give enough pages to print page 2 alone.
    window->reload(sampleRtf(1, 70, QStringLiteral("Dokumen cetak.")));
    const int pages = text().pageCount();
    QTemporaryDir dir;
    MessageCapture capture;

    // No printer: said, nothing printed.
    output::printerHooks().printerInstalled = [] { return false; };
    window->executeCommand(1048);
    ASSERT_EQ(capture.count(), 1);
    EXPECT_EQ(capture.last().title, QStringLiteral("Perhatian"));

    // The printer dialog offers pages 1 to n; a cancel prints nothing; OK prints the range chosen.
    output::printerHooks().printerInstalled = [] { return true; };
    int offered = 0;
    bool print = false;
    QString job;
    // The hook receives the printer and the page count offered. It sends output to a PDF in the
    // temporary folder, picks page 2 alone, and returns print, which stands for OK or cancel.
    output::printerHooks().printDialog = [&](QPrinter& printer, int pageCount, QWidget*) {
        offered = pageCount;
        job = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return print;
    };
    // print is false here, so the dialog is cancelled and no file may appear.
    window->executeCommand(1048);
    EXPECT_EQ(offered, pages);
    // The viewer names the print job before opening the dialog.
    EXPECT_EQ(job, QStringLiteral("VR DOC"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("printed.pdf"))));
    print = true;
    window->executeCommand(1048);
    // A successful print adds no message; the count stays at the one warning.
    EXPECT_EQ(capture.count(), 1);
    bool available = false;
    const QString printed = pdfText(dir.filePath(QStringLiteral("printed.pdf")), &available);
    // Only page 2 was printed, so its footer must be present and page 1's absent; without
    // pdftotext only the file is written.
    if (available) {
        EXPECT_TRUE(printed.contains(QStringLiteral("Vestara 6.0 Document - Page : 2")));
        EXPECT_FALSE(printed.contains(QStringLiteral("Vestara 6.0 Document - Page : 1")));
    }

    // The document windows' print path: the text-control preview on the same control.
    TextViewerOptions options;
    options.printPath = PrintPath::Preview;
    TextViewerWindow other(nullptr, options);
    ASSERT_TRUE(other.load());
    other.reload(sampleRtf(1, 70, QStringLiteral("Dokumen cetak.")));
    bool previewed = false;
    // An ASSERT inside the lambda returns from the lambda only, so the previewed flag checked
    // afterwards is what fails the test if the dialog is of another type.
    choices.onModal = [&](QDialog& dialog) {
        auto* preview = qobject_cast<output::FrmPrintTXText*>(&dialog);
        ASSERT_NE(preview, nullptr);
        previewed = true;
        EXPECT_EQ(preview->document(), other.textControl());
        // The preview works on the window's own text control and starts on page 1.
        EXPECT_EQ(preview->pageText(), QStringLiteral("Halaman 1 dari %1").arg(pages));
        preview->resize(1200, 820);
        preview->show();
        QTest::qWait(100);
        preview->nextPage();
        testsupport::screenshot(preview, QStringLiteral("textviewer-preview"));
    };
    other.executeCommand(1048);
    EXPECT_TRUE(previewed);
}

TEST_F(Viewer, PageSetupOfOneSectionAndOfSeveral)
{
    // One section first, so the dialog title has no section suffix.
    window->reload(sampleRtf(1, 10, QStringLiteral("Satu bagian.")));
    int shown = 0;
    QString title;
    // The dialog shows centimetres. 11906 twips ÷ 1440 × 2.54 = 21.00 cm. The handler sets a 3.00
    // cm left margin and accepts.
    choices.onModal = [&](QDialog& dialog) {
        auto* page = qobject_cast<output::FrmPageDlg*>(&dialog);
        ASSERT_NE(page, nullptr);
        ++shown;
        title = page->windowTitle();
        EXPECT_EQ(page->unit(), output::PageUnit::Centimetre);
        EXPECT_EQ(page->paperWidth()->text(), QStringLiteral("21.00"));
        page->leftMargin()->setText(QStringLiteral("3.00"));
        page->accept();
    };
    window->executeCommand(1032);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(title, QStringLiteral("Pengaturan Halaman"));
    // 3 cm × 1440 ÷ 2.54 = 1700.8 twips, stored as 1701.
    EXPECT_EQ(text().pageSetup().marginLeft, 1701);

    // Two sections: the dialog edits the caret's section only.
    window->reload(sampleRtf(2, 10, QStringLiteral("Dua bagian.")));
    // The caret is moved into the second section, because the dialog edits the caret's section.
    text().setCursorPosition(text().document()->characterCount() - 2);
    ASSERT_EQ(text().currentSection(), 2);
    window->executeCommand(1032);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(title, QStringLiteral("Pengaturan Halaman - Section 2/2"));
    // pageSetup takes a zero-based index: index 1, the second section, gets the new margin, while
    // index 0 keeps the 1440 twips from the RTF.
    EXPECT_EQ(text().pagedDocument()->pageSetup(1).marginLeft, 1701);
    EXPECT_EQ(text().pagedDocument()->pageSetup(0).marginLeft, 1440);
}

TEST_F(Viewer, ExportsByEveryFileTypeForIndependentReaders)
{
    const QString words = QStringLiteral("Pajak Pertambahan Nilai atas penyerahan jasa.");
    window->reload(sampleRtf(1, 30, words));
    QTemporaryDir dir;
    // The flags stay true unless a reader is found missing; they decide the skip at the end.
    bool pdftotext = true;
    bool libreOffice = true;
    const QStringList endings{QStringLiteral("pdf"), QStringLiteral("docx"), QStringLiteral("rtf"),
                              QStringLiteral("doc"), QStringLiteral("htm"),  QStringLiteral("html"),
                              QStringLiteral("txt"), QStringLiteral("xml")};
    for (const QString& ending : endings) {
        SCOPED_TRACE(ending.toStdString());
        const QString path = dir.filePath(QStringLiteral("ekspor.") + ending);
        // The handler is replaced on each pass; it captures this pass's path by reference and is
        // only called during this pass's export.
        choices.onFile = [&](const shell::FileChoice& request) {
            EXPECT_EQ(request.title, QStringLiteral("Ekspor Dokumen"));
            EXPECT_EQ(request.selectedFilter, 2);
            return path;
        };
        // A fresh capture each pass, so a count of one means exactly this export's success
        // message.
        MessageCapture capture;
        window->executeCommand(1009);
        ASSERT_EQ(capture.count(), 1);
        EXPECT_EQ(capture.last().text, QStringLiteral("Ekspor Dokumen berhasil dijalankan"));
        EXPECT_EQ(capture.last().title, QStringLiteral("Info"));
        ASSERT_TRUE(QFileInfo(path).size() > 0);

        QString read;
        // PDFs are read with pdftotext; the first page's footer must be in the text.
        if (ending == QLatin1String("pdf")) {
            bool available = false;
            read = pdfText(path, &available);
            pdftotext = available;
            // Without the reader, the content checks for this type are skipped; the file was still
            // checked to be non-empty.
            if (!available)
                continue;
            EXPECT_TRUE(read.contains(QStringLiteral("Vestara 6.0 Document - Page : 1")));
        } else if (ending == QLatin1String("docx") || ending == QLatin1String("rtf") ||
                   ending == QLatin1String("doc")) {
            const std::optional<QString> lo = libreOfficeText(path, dir);
            libreOffice = lo.has_value();
            if (!lo)
                continue;
            read = *lo;
        } else {
            // HTML, text and XML are read as raw UTF-8, so the words must appear literally in the
            // markup.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            read = QString::fromUtf8(f.readAll());
        }
        // The last paragraph shows the whole document was exported, not just its first page.
        EXPECT_TRUE(read.contains(QStringLiteral("Bagian 1 paragraf 30.")));
        EXPECT_TRUE(read.contains(words));
    }
    // A cancelled Save dialog: no file, no message.
    choices.onFile = [](const shell::FileChoice&) { return QString(); };
    MessageCapture capture;
    window->executeCommand(1009);
    EXPECT_EQ(capture.count(), 0);
    // The skip comes last, so every file is still written and size-checked before the test reports
    // the missing readers.
    if (!pdftotext || !libreOffice)
        GTEST_SKIP() << "pdftotext or LibreOffice is not installed: those files were only written";
}
