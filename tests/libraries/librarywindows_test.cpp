// The library windows through their widgets, opened the way the main window opens them (the
// registered openers over the main window's stand-in): the tax-court window with its catalogue,
// sorts, search, reload and close; the article window; a reference document; and the frame they
// share (ribbon, keys, find bar, display settings, the busy guard).
#include "commandbars/control.h"
#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "docview/documentbars.h"
#include "docview/textviewer.h"
#include "libraries/frmartikel.h"
#include "libraries/frmberita.h"
#include "libraries/frmdoklain.h"
#include "libraries/frmpengadilanpajak.h"
#include "libraries/register.h"
#include "librarywindowtest.h"
#include "output/frmprinttxtext.h"
#include "output/printerhooks.h"
#include "shell/choices.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "support/gridpictures.h"
#include "support/smalltables.h"
#include "support/standinhost.h"
#include "testprograms.h"
#include "testsupport.h"
#include "textcontrol/pageddocument.h"
#include "textcontrol/textcontrol.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace libraries;
using namespace common;

namespace {

std::vector<sampledata::CourtCategory> windowCategories()
{
    // Only categories 1 and 2 exist, so decision 5's category 9 resolves to nothing.
    return {{1, QStringLiteral("PPh Badan"), 2}, {2, QStringLiteral("PPN"), 1}};
}

// Years out of record order; decision 5 names a category JENISCOURT does not hold.
std::vector<sampledata::CourtDecision> windowDecisions()
{
    // The tests treat these arguments as ID, year, category, a number used in the decision's
    // "PUT-" text, and the body. The search tests rely on "ekspor" appearing in decisions 2 and 4
    // in different letter cases.
    return {Decision(1, 2005, 1, 100, QStringLiteral("Koreksi peredaran usaha")),
            Decision(2, 2010, 2, 205, QStringLiteral("Pajak Masukan dikreditkan atas ekspor")),
            Decision(3, 2008, 1, 150, QStringLiteral("Biaya promosi pajak")),
            Decision(4, 2012, 2, 300, QStringLiteral("Ekspor jasa kena pajak")),
            Decision(5, 2003, 9, 50, QStringLiteral("Sengketa bea masuk"))};
}

// Three pages in two sections: "Meterai" stands on page 1, halfway down page 2 and ten lines into
// the second section (page 3).
QByteArray threePagesTwoSections()
{
    // A one-font RTF header with A4 paper and margins. The lines below are appended to it.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Verdana;}}"
                     "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\\f0\\fs20 ";
    auto lines = [&rtf](int from, int count, const char* word) {
        for (int i = from; i < from + count; ++i)
            rtf += "\\pard Baris " + QByteArray::number(i) + (i == from + count / 2 ? word : "") +
                   " tentang bea atas dokumen.\\par\r\n";
    };
    lines(1, 10, " Meterai");
    // A page break after the first ten lines. The later section break also starts a new page,
    // which gives three pages.
    rtf += "\\page ";
    lines(11, 40, " Meterai");
    rtf += "\\sect\\sectd ";
    lines(51, 20, " Meterai");
    return rtf + "}";
}

class LibraryWindows : public LibraryWindowTest
{
protected:
    // Writes the court tables with the catalogue data, then opens the window through the
    // registered opener, as the main window would.
    FrmPengadilanPajak* openCourt()
    {
        env.writeCourt(windowCategories(), windowDecisions());
        return open<FrmPengadilanPajak>(shell::names::OpenTaxCourt);
    }
    // How many SETTING records carry `key`.
    int settingRecords(const QString& key) const
    {
        // Opens SETTING directly and counts the records whose trimmed FITUR equals key. d4top and
        // d4skip return 0 while positioned on a record, so the loop stops at the end of the table.
        // The table is closed again, so the check leaves nothing open.
        TableHandle t = d4open(md().codeEngine, md().settingsFolder + QStringLiteral("SETTING"));
        int n = 0;
        FieldHandle f = d4field(t, QStringLiteral("FITUR"));
        for (int r = d4top(t); r == 0; r = d4skip(t, 1))
            if (ReadFieldText(f).trimmed() == key)
                ++n;
        d4close(t);
        return n;
    }
};

} // namespace

TEST_F(LibraryWindows, CourtListsNewestYearFirstShowsSortsAndCloses)
{
    // Memory optimizing is on so that closing the window is also checked with the engine limit in
    // play.
    md().optimizeMemory = true;
    FrmPengadilanPajak* w = openCourt();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vestara 6.0 - Putusan Pengadilan Pajak"));
    // Opening reports progress against a maximum of 100.
    EXPECT_EQ(host.maxProgress, 100);
    docview::CatalogueGrid* grid = w->catalogue();
    ASSERT_EQ(grid->view()->model()->rowCount(), 5);
    const QStringList years{GridCell(grid, 0, 3), GridCell(grid, 1, 3), GridCell(grid, 2, 3),
                            GridCell(grid, 3, 3), GridCell(grid, 4, 3)};
    // Catalogue rows run newest year first, whatever the record order.
    EXPECT_EQ(years, (QStringList{"2012", "2010", "2008", "2005", "2003"}));
    EXPECT_EQ(GridCell(grid, 0, 4), QStringLiteral("PPN"));
    EXPECT_EQ(GridCell(grid, 4, 4), QString()); // the unknown category
    // The first two columns are hidden; they still have the width of 40 listed below.
    EXPECT_TRUE(grid->view()->isColumnHidden(0));
    EXPECT_TRUE(grid->view()->isColumnHidden(1));
    // The columns' widths at the designs' font: "Nomor Putusan" 140, "Tahun" 50, "Kategori" 110.
    QList<int> widths;
    for (const docview::CatalogueColumn& c : w->catalogueColumns())
        widths << c.width;
    EXPECT_EQ(widths, (QList<int>{40, 40, 140, 50, 110}));

    // The first row is shown: its body, counter and pane.
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 5"));
    EXPECT_EQ(pane(docview::pane::Caption),
              QStringLiteral("Putusan Pengadilan Pajak Nomor : ") + GridCell(grid, 0, 2));
    textcontrol::TextControl* text = w->viewer()->textControl();
    EXPECT_TRUE(text->document()->toPlainText().contains(QStringLiteral("Ekspor jasa")));
    // No search has run, so nothing in the text is highlighted.
    EXPECT_TRUE(text->pagedDocument()->marks().empty());

    // Next and Previous move the current row and reload the body and the counter.
    w->executeCommand(cmd::Next);
    EXPECT_EQ(grid->counter(), QStringLiteral("2 dari 5"));
    EXPECT_TRUE(text->document()->toPlainText().contains(QStringLiteral("Pajak Masukan")));
    w->executeCommand(cmd::Previous);
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 5"));

    // Ribbon sorts and header clicks re-order the rows and show the first.
    w->executeCommand(cmd::SortFirstAsc);
    EXPECT_EQ(GridCell(grid, 0, 2), QStringLiteral("PUT-100/PP/M.I/15/2007")); // as text: "PUT-50" comes last
    EXPECT_EQ(GridCell(grid, 4, 2), QStringLiteral("PUT-50/PP/M.I/15/2005"));
    EXPECT_EQ(grid->currentRow(), 0);
    // Sorting by category descending puts "PPN" first.
    w->executeCommand(cmd::SortThirdDesc);
    EXPECT_EQ(GridCell(grid, 0, 4), QStringLiteral("PPN"));
    // The first click on a header sorts descending and the second ascending. Either way the first
    // row becomes current, which shows decision 5's "bea masuk".
    emit grid->view()->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(GridCell(grid, 0, 3), QStringLiteral("2012"));
    emit grid->view()->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(GridCell(grid, 0, 3), QStringLiteral("2003"));
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 5"));
    EXPECT_TRUE(text->document()->toPlainText().contains(QStringLiteral("bea masuk")));

    // The screenshot waits until the client area is actually shown.
    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(w, QStringLiteral("court-window"));

    // "Keluar" and Ctrl+X close: lists released, tables closed, the home page back.
    w->executeCommand(cmd::Exit);
    // The close is finished by pending events. Afterwards the tables are closed, the shared record
    // count and highlights are cleared, and the host has seen one close.
    QApplication::processEvents();
    EXPECT_EQ(env.openTables(), 0);
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_TRUE(md().highlightWords.isEmpty());
    EXPECT_EQ(host.closedCount, 1);
}

TEST_F(LibraryWindows, HeaderArrowsFollowTheClicksPointUpForAscendingAndGoWithANewList)
{
    std::vector<sampledata::LibraryArticle> articles;
    for (int i = 1; i <= 3; ++i)
        articles.push_back({i, QStringLiteral("Artikel %1").arg(i), QStringLiteral("Penulis %1").arg(i),
                            QStringLiteral("Majalah"), OneParagraphRtf(QStringLiteral("isi %1").arg(i))});
    struct Case
    {
        const char* window;
        // The ribbon sort and the search in each case show that any ordering not made by a header
        // click removes the arrow.
        int column;          // a column a click sorts, descending first
        int ribbonSort;      // a ribbon sort; 0: none
        const char* keyword; // a search with hits; null: no search
    } cases[] = {
        {shell::names::OpenTaxCourt, 3, cmd::SortFirstAsc, "EKSPOR"},      // "Tahun"
        {shell::names::OpenNewsClippings, 1, cmd::SortSecondAsc, "PAJAK"}, // "Tanggal"
        {shell::names::OpenArticles, 4, 0, nullptr},                       // "Penulis"
    };
    // All three data sets are written once, and each window in turn opens over them.
    env.writeCourt(windowCategories(), windowDecisions());
    env.writeNews(SmallNewsArchive());
    env.writeArticles(articles);
    // A default SortArrow stands for "no arrow shown".
    const SortArrow none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        LibraryWindow* w = open<LibraryWindow>(c.window);
        ASSERT_NE(w, nullptr);
        QTRY_VERIFY(w->clientArea()->isVisible());
        QHeaderView* header = w->catalogue()->view()->horizontalHeader();
        EXPECT_EQ(ShownSortArrow(header), none) << "no arrow before the first click";
        ClickHeader(header, c.column);
        // The column value is -1 for descending, which the first click produces, and 1 for
        // ascending.
        EXPECT_EQ(ShownSortArrow(header), (SortArrow{c.column, -1}));
        ClickHeader(header, c.column);
        EXPECT_EQ(ShownSortArrow(header), (SortArrow{c.column, 1})) << "ascending points up";
        if (QLatin1String(c.window) == QLatin1String(shell::names::OpenTaxCourt))
            testsupport::screenshot(w, QStringLiteral("court-window-sorted-ascending"));
        if (c.ribbonSort != 0) {
            w->executeCommand(c.ribbonSort);
            EXPECT_EQ(ShownSortArrow(header), none) << "a ribbon sort is no column's";
            // After a ribbon sort the next header click starts again at descending.
            ClickHeader(header, c.column);
            EXPECT_EQ(ShownSortArrow(header), (SortArrow{c.column, -1}));
        }
        if (c.keyword) {
            shell::ChoiceCapture choices;
            // The dialog closed without a search keeps the list and its arrow.
            choices.answerModal([](QDialog& d) { d.reject(); });
            // A rejected dialog changes neither the rows nor the arrow.
            w->executeCommand(cmd::Search);
            EXPECT_EQ(ShownSortArrow(header), (SortArrow{c.column, -1}));
            // A search's hits come in the search's order: no arrow.
            choices.answerModal([&c](QDialog& d) {
                auto& dialog = static_cast<LibrarySearchDialog&>(d);
                dialog.keywordBox()->setCurrentText(QLatin1String(c.keyword));
                dialog.searchButton()->click();
            });
            w->executeCommand(cmd::Search);
            // The search must have hits. Otherwise the missing arrow below would prove nothing.
            EXPECT_GT(w->catalogue()->view()->model()->rowCount(), 0);
            EXPECT_EQ(ShownSortArrow(header), none) << "after a search";
            ClickHeader(header, c.column);
            EXPECT_EQ(ShownSortArrow(header).column, c.column);
            // Reload lists everything in the window's own order, so it clears the arrow too.
            w->executeCommand(cmd::Reload);
            EXPECT_EQ(ShownSortArrow(header), none) << "after a reload";
        }
        // Each window is closed and its events processed before the next one opens.
        w->close();
        QApplication::processEvents();
    }
}

TEST_F(LibraryWindows, PrintedDocumentsCarryThePageFooterOnEveryPage)
{
    // The printed pages are read back with pdftotext, so without it the test cannot check them.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // A body of several pages in each window.
    QString text;
    // Four hundred sentences make a body of several pages in every window.
    for (int i = 1; i <= 400; ++i)
        text += QStringLiteral("Kalimat nomor %1 dari dokumen yang panjang ini. ").arg(i);
    const QByteArray body = OneParagraphRtf(text);
    env.writeCourt(windowCategories(), {Decision(1, 2010, 1, 10, text)});
    env.writeArticles({{1, QStringLiteral("Panjang"), QStringLiteral("P"), QStringLiteral("S"), body}});
    env.writeNews({{1, QDate(2012, 1, 10), QStringLiteral("Panjang"), QStringLiteral("Kompas"), body}});

    const QString pdf = env.file(QStringLiteral("printed.pdf"));
    // The hooks pretend a printer exists and turn the print dialog into PDF output to a known
    // file.
    output::printerHooks().printerInstalled = [] { return true; };
    output::printerHooks().printDialog = [&pdf](QPrinter& printer, int, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    shell::ChoiceCapture choices;
    // The preview is a modal dialog. Its print button is clicked, which runs the print, and then
    // the dialog is rejected to return to the window.
    choices.onModal = [](QDialog& preview) {
        preview.show();
        static_cast<output::FrmPrintTXText&>(preview).printButton()->click();
        preview.reject();
    };
    for (const char* name :
         {shell::names::OpenTaxCourt, shell::names::OpenArticles, shell::names::OpenNewsClippings}) {
        SCOPED_TRACE(name);
        QFile::remove(pdf);
        LibraryWindow* w = open<LibraryWindow>(name);
        ASSERT_NE(w, nullptr);
        const int pages = w->viewer()->textControl()->pageCount();
        // At least two pages, so the footer is checked past the first page.
        ASSERT_GE(pages, 2);
        PressKey(w, Qt::Key_P, Qt::ControlModifier); // "Cetak Dokumen": the preview, then print
        ASSERT_TRUE(QFile::exists(pdf));
        const testsupport::ChildRun run =
            testsupport::RunChild(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // pdftotext separates pages with form feeds. SkipEmptyParts drops the empty part after the
        // last one, so the count equals the pages printed.
        const QStringList printed = QString::fromUtf8(run.out).split(QChar(0x0C), Qt::SkipEmptyParts);
        ASSERT_EQ(printed.size(), pages);
        for (int page = 1; page <= pages; ++page)
            EXPECT_TRUE(
                printed[page - 1].contains(QStringLiteral("Vestara 6.0 Document - Page : %1").arg(page)))
                << "page " << page;
        w->close();
        QApplication::processEvents();
    }
    // Puts the printer hooks back for later tests.
    output::resetPrinterHooks();
}

TEST_F(LibraryWindows, CourtSearchHighlightsTheHitsAndReloadListsEverythingAgain)
{
    FrmPengadilanPajak* w = openCourt();
    ASSERT_NE(w, nullptr);
    MessageCapture messages;
    shell::ChoiceCapture choices;
    // A command arriving while the search dialog is open is ignored.
    choices.answerModal([w](QDialog& d) {
        auto& dialog = static_cast<FrmSearchPengadilan&>(d);
        w->executeCommand(cmd::Exit);
        EXPECT_TRUE(w->isVisible());
        dialog.keywordBox()->setCurrentText(QStringLiteral("EKSPOR"));
        dialog.show();
        testsupport::screenshot(&dialog, QStringLiteral("court-search-dialog"));
        dialog.searchButton()->click();
    });
    PressKey(w, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S opened exactly one dialog, and the search raised no message.
    EXPECT_EQ(choices.modals().size(), 1);
    EXPECT_EQ(messages.count(), 0);

    docview::CatalogueGrid* grid = w->catalogue();
    // Decisions 2 and 4 both contain "ekspor", in different letter cases.
    ASSERT_EQ(grid->view()->model()->rowCount(), 2);
    EXPECT_EQ(md().recordCount, 2);
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 2"));
    EXPECT_EQ(md().highlightWords, QStringList{QStringLiteral("EKSPOR")});
    // Only the first occurrence is painted, whatever the letter case.
    textcontrol::TextControl* text = w->viewer()->textControl();
    const auto& marks = text->pagedDocument()->marks();
    ASSERT_EQ(marks.size(), 1u);
    // The single mark covers the text as written in the document, not the keyword as typed.
    EXPECT_EQ(text->document()->toPlainText().mid(marks[0].start, marks[0].length), QStringLiteral("Ekspor"));
    EXPECT_TRUE(md().keywordHistory.contains(QStringLiteral("EKSPOR")));
    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(w, QStringLiteral("court-window-search-result"));

    // Ctrl+R: every decision again, nothing painted; the keyword history stays.
    PressKey(w, Qt::Key_R, Qt::ControlModifier);
    // Reload lists all five decisions again. It clears the marks and hides the progress panel when
    // done.
    EXPECT_EQ(grid->view()->model()->rowCount(), 5);
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 5"));
    EXPECT_TRUE(text->pagedDocument()->marks().empty());
    EXPECT_FALSE(w->progressPanel()->isVisible());
    EXPECT_TRUE(md().keywordHistory.contains(QStringLiteral("EKSPOR")));
}

TEST_F(LibraryWindows, EmptyCourtTablesOpenAnEmptyWindowAndAFailedOpenLeavesNothingBehind)
{
    // An empty decision table still opens the window, with no rows and an empty counter.
    env.writeCourt(windowCategories(), {});
    FrmPengadilanPajak* w = open<FrmPengadilanPajak>(shell::names::OpenTaxCourt);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->catalogue()->view()->model()->rowCount(), 0);
    EXPECT_EQ(w->catalogue()->counter(), QString());
    EXPECT_TRUE(w->viewer()->textControl()->document()->toPlainText().isEmpty());
    // Reload and Next on an empty list do nothing and fail on nothing.
    w->executeCommand(cmd::Reload);
    w->executeCommand(cmd::Next);
    EXPECT_EQ(w->catalogue()->view()->model()->rowCount(), 0);
    w->close();
    QApplication::processEvents();

    // Without JENISCOURT the window does not open; the table is named; nothing stays open and
    // the memory limit is back.
    md().optimizeMemory = true;
    // The optimizing settings are on, so a failed open has an engine limit to restore.
    md().optimizeType = 2;
    md().memoryAmount = 64'000'000;
    const std::int64_t limit = md().codeEngine->memoryLimit();
    // Both the table and its index file are removed, so JENISCOURT cannot be opened at all.
    QFile::remove(env.file(QStringLiteral("JENISCOURT.dbf")));
    QFile::remove(env.file(QStringLiteral("JENISCOURT.cdx")));
    MessageCapture messages;
    // host.shown is cleared so that a nullptr below really means nothing was shown.
    host.shown = nullptr;
    EXPECT_EQ(open<FrmPengadilanPajak>(shell::names::OpenTaxCourt), nullptr);
    // Exactly one message, and it names the table.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("JENISCOURT")));
    EXPECT_EQ(env.openTables(), 0);
    // No relation, failure flag or progress panel is left over from the failed attempt.
    EXPECT_EQ(md().mainRelation, nullptr);
    EXPECT_EQ(md().codeEngine->memoryLimit(), limit);
    EXPECT_FALSE(md().formLoadFailed);
    EXPECT_FALSE(host.panelVisible);

    // And the next opening works.
    for (const char* name : {"DFDATACOURT.dbf", "DFDATACOURT.fpt", "DFDATACOURT.cdx"})
        QFile::remove(env.file(QLatin1String(name)));
    // With the old data files removed, the court tables are written again, complete.
    env.writeCourt(windowCategories(), windowDecisions());
    EXPECT_NE(open<FrmPengadilanPajak>(shell::names::OpenTaxCourt), nullptr);
}

TEST_F(LibraryWindows, ArticlesHighestIdFirstStripedAndNumberedInRecordOrder)
{
    std::vector<sampledata::LibraryArticle> articles;
    // IDs 10 to 40, titles "Artikel B" to "Artikel E" with trailing blanks, authors "Penulis 4"
    // down to "Penulis 1", and sources with trailing blanks.
    for (int i = 1; i <= 4; ++i)
        articles.push_back({i * 10, QStringLiteral("Artikel %1   ").arg(QChar('A' + i)),
                            QStringLiteral("Penulis %1").arg(5 - i), QStringLiteral("Majalah %1  ").arg(i),
                            OneParagraphRtf(QStringLiteral("Isi artikel %1").arg(i))});
    env.writeArticles(articles);
    auto* w = open<FrmArtikel>(shell::names::OpenArticles);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vestara 6.0 - Artikel Perpajakan"));
    docview::CatalogueGrid* grid = w->catalogue();
    ASSERT_EQ(grid->view()->model()->rowCount(), 4);
    // The highest ID (40, record 4) comes first. The No. column shows the record number 4, and the
    // title and source lose their trailing blanks.
    EXPECT_EQ(GridCell(grid, 0, 1), QStringLiteral("40"));
    EXPECT_EQ(GridCell(grid, 0, 2), QStringLiteral("4"));
    EXPECT_EQ(GridCell(grid, 0, 3), QStringLiteral(" Artikel E"));
    EXPECT_EQ(GridCell(grid, 0, 5), QStringLiteral("Majalah 4"));
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 4"));
    EXPECT_EQ(pane(docview::pane::Caption), QStringLiteral("Sumber : Majalah 4"));
    const QAbstractItemModel* m = grid->view()->model();
    // Only the first row gets the grey background. The second has no background set.
    EXPECT_EQ(m->data(m->index(0, 3), Qt::BackgroundRole).value<QColor>(), QColor(225, 225, 225));
    EXPECT_FALSE(m->data(m->index(1, 3), Qt::BackgroundRole).isValid());

    // A header sort keeps each row's "No." and shows the first row.
    w->executeCommand(cmd::Last);
    // Author descending puts "Penulis 4" first, which is record 1. Its No. stays "1", and its body
    // becomes the one shown.
    emit grid->view()->horizontalHeader()->sectionClicked(4); // "Penulis", descending first
    EXPECT_EQ(GridCell(grid, 0, 4), QStringLiteral("Penulis 4"));
    EXPECT_EQ(GridCell(grid, 0, 2), QStringLiteral("1"));
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 4"));
    EXPECT_TRUE(w->viewer()->textControl()->document()->toPlainText().contains(QStringLiteral("artikel 1")));

    // No search, reload or sort of its own: Ctrl+S and Ctrl+R do nothing.
    shell::ChoiceCapture choices;
    // These shortcuts neither open a dialog nor change the order.
    PressKey(w, Qt::Key_S, Qt::ControlModifier);
    PressKey(w, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(choices.modals().isEmpty());
    EXPECT_EQ(GridCell(grid, 0, 4), QStringLiteral("Penulis 4"));
    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(w, QStringLiteral("articles-window"));
}

TEST_F(LibraryWindows, CatalogueCaptionsStandWhereEachWindowPutsThem)
{
    env.writeCourt(windowCategories(), windowDecisions());
    env.writeNews(SmallNewsArchive());
    env.writeArticles({{1, QStringLiteral("Satu"), QStringLiteral("P"), QStringLiteral("S"),
                        OneParagraphRtf(QStringLiteral("isi"))}});
    struct Case
    {
        const char* window;
        // Each pair is a visible column and the expected caption placement, as measured by
        // DrawnCaptionPlace.
        std::vector<std::pair<int, std::string>> places; // visible column, where its caption stands
    } cases[] = {
        {shell::names::OpenTaxCourt, {{2, "centre"}, {3, "centre"}, {4, "centre"}}},
        // Every caption centred but "Judul", which keeps the grid's own place.
        {shell::names::OpenNewsClippings, {{0, "centre"}, {1, "centre"}, {2, "centre"}, {3, "left"}}},
        {shell::names::OpenArticles, {{2, "centre"}, {3, "centre"}, {4, "centre"}, {5, "centre"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        LibraryWindow* w = open<LibraryWindow>(c.window);
        ASSERT_NE(w, nullptr);
        QTRY_VERIFY(w->clientArea()->isVisible());
        QHeaderView* header = w->catalogue()->view()->horizontalHeader();
        // The placement is read from what the header draws, not from its settings.
        for (const auto& [column, place] : c.places)
            EXPECT_EQ(testsupport::DrawnCaptionPlace(header, column), place) << "column " << column;
        testsupport::screenshot(w->catalogue(),
                                QStringLiteral("catalogue-captions-%1").arg(QLatin1String(c.window)));
        w->close();
        QApplication::processEvents();
    }
}

TEST_F(LibraryWindows, ArticlesSortArrowShowsOnTheOpenedPane)
{
    std::vector<sampledata::LibraryArticle> articles;
    for (int i = 1; i <= 3; ++i)
        articles.push_back({i, QStringLiteral("Artikel %1").arg(i), QStringLiteral("Penulis %1").arg(i),
                            QStringLiteral("Majalah"), OneParagraphRtf(QStringLiteral("isi %1").arg(i))});
    env.writeArticles(articles);
    auto* w = open<FrmArtikel>(shell::names::OpenArticles);
    ASSERT_NE(w, nullptr);
    QTRY_VERIFY(w->clientArea()->isVisible());
    QHeaderView* header = w->catalogue()->view()->horizontalHeader();
    // "Judul" is wider than what the pane shows of it: its arrow is still seen where it stands.
    ASSERT_GT(header->sectionViewportPosition(3) + header->sectionSize(3), header->viewport()->width());
    ClickHeader(header, 3);
    // SortArrowInSight reports the arrow drawn inside the visible part: -1 for down and 1 for up.
    EXPECT_EQ(testsupport::SortArrowInSight(header), -1) << "descending points down";
    ClickHeader(header, 3);
    EXPECT_EQ(testsupport::SortArrowInSight(header), 1) << "ascending points up";
    testsupport::screenshot(w->catalogue(), QStringLiteral("articles-judul-sorted"));
}

TEST_F(LibraryWindows, CtrlFPutsTheCaretInTheFindBox)
{
    env.writeCourt(windowCategories(), windowDecisions());
    env.writeNews(SmallNewsArchive());
    env.writeArticles({{1, QStringLiteral("Satu"), QStringLiteral("P"), QStringLiteral("S"),
                        OneParagraphRtf(QStringLiteral("isi"))}});
    for (const char* name :
         {shell::names::OpenTaxCourt, shell::names::OpenNewsClippings, shell::names::OpenArticles}) {
        SCOPED_TRACE(name);
        LibraryWindow* w = open<LibraryWindow>(name);
        ASSERT_NE(w, nullptr);
        QTRY_VERIFY(w->clientArea()->isVisible());
        PressKey(w, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(w->viewer()->findBarVisible());
        // What the reader types next goes into the find box.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("pajak"));
        // The box content is read through the command bars, not through the focus widget.
        EXPECT_EQ(docview::FindBoxText(w->commandBars()).toStdString(), "pajak");
        w->close();
        QApplication::processEvents();
    }
}

TEST_F(LibraryWindows, ReferenceDocumentOpensByRecordAndAMissingRecordOpensNothingSilently)
{
    std::vector<sampledata::ReferenceDocument> docs;
    // Thirty-two documents. Only the last is titled "Disclaimer", with trailing blanks that the
    // title drops.
    for (int i = 1; i <= 32; ++i)
        docs.push_back({i, i == 32 ? QStringLiteral("Disclaimer   ") : QStringLiteral("Dokumen %1").arg(i),
                        OneParagraphRtf(QStringLiteral("Isi dokumen %1 tentang pajak").arg(i))});
    env.writeReferences(docs);
    // The record number picks which reference document opens.
    md().otherDocumentRecord = 32;
    auto* w = open<FrmDokLain>(shell::names::OpenOtherDocuments);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vestara 6.0 - Disclaimer"));
    EXPECT_EQ(pane(docview::pane::Caption), QStringLiteral("Vestara 6.0 - Disclaimer"));
    EXPECT_TRUE(pane(docview::pane::Page).startsWith(QStringLiteral("Page : 1/")));
    EXPECT_TRUE(pane(docview::pane::Section).startsWith(QStringLiteral("Section : 1/")));
    // A reference window has no catalogue, only the document.
    EXPECT_EQ(w->catalogue(), nullptr);

    // Ctrl+A then Ctrl+C: rich and plain text on the clipboard; the document stays as it was.
    textcontrol::TextControl* text = w->viewer()->textControl();
    // The clipboard is emptied first, so what is found after Ctrl+C comes from this copy.
    QApplication::clipboard()->clear();
    PressKey(w, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(text->hasSelection());
    // "Salin" becomes available only once the selection exists. QTRY waits for that.
    QTRY_VERIFY(w->viewer()->canCopy()); // "Salin" follows the selection
    PressKey(w, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->text().contains(QStringLiteral("Isi dokumen 32")));
    EXPECT_TRUE(clip->hasFormat(QStringLiteral("text/rtf")));
    // The document is read-only: typing over the full selection leaves it unchanged.
    QTest::keyClick(text, Qt::Key_X);
    EXPECT_TRUE(text->document()->toPlainText().startsWith(QStringLiteral("Isi dokumen 32")));

    // Export: the file chosen gets the document.
    MessageCapture messages;
    shell::ChoiceCapture choices;
    const QString exported = env.file(QStringLiteral("disclaimer.rtf"));
    // The save dialog is answered with this file name, and Export writes the document there.
    choices.answerFile(exported);
    w->executeCommand(cmd::Export);
    EXPECT_TRUE(QFile::exists(exported));
    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(w, QStringLiteral("reference-window"));
    // Going to the home page closes the window's tables.
    w->executeCommand(cmd::HomePage);
    QApplication::processEvents();
    EXPECT_EQ(env.openTables(), 0);

    // A table of 20 documents: the disclaimer opens nothing and says nothing; another still opens.
    docs.resize(20);
    for (const char* name : {"DFDOKLAIN.dbf", "DFDOKLAIN.fpt", "DFDOKLAIN.cdx"})
        QFile::remove(env.file(QLatin1String(name)));
    // With only 20 records, record 32 does not exist. The opener returns nothing and shows no
    // message.
    env.writeReferences(docs);
    messages.clear();
    host.shown = nullptr;
    EXPECT_EQ(open<FrmDokLain>(shell::names::OpenOtherDocuments), nullptr);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(env.openTables(), 0);
    // Record 2 still opens, titled after its document.
    md().otherDocumentRecord = 2;
    ASSERT_NE(open<FrmDokLain>(shell::names::OpenOtherDocuments), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vestara 6.0 - Dokumen 2"));
}

TEST_F(LibraryWindows, ReferencePanesFollowThePagesKeepTheFirstSectionAndEnterWalksTheHits)
{
    env.writeReferences({{1, QStringLiteral("Konsolidasi UU Bea Meterai"), threePagesTwoSections()}});
    md().otherDocumentRecord = 1;
    auto* w = open<FrmDokLain>(shell::names::OpenOtherDocuments);
    ASSERT_NE(w, nullptr);
    // A fixed size makes the pagination, and so the page count, repeatable.
    w->resize(1100, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->clientArea()->isVisible(); }, testsupport::kEventWaitMs));
    // Pagination continues after the window is shown, so the page pane is polled until it reads
    // the expected text.
    auto pageReads = [&](const QString& expected) {
        return QTest::qWaitFor([&] { return pane(docview::pane::Page) == expected; }, testsupport::kEventWaitMs);
    };
    // The count follows the pagination, which goes on after the document is shown.
    EXPECT_TRUE(pageReads(QStringLiteral("Page : 1/3"))) << qPrintable(pane(docview::pane::Page));
    EXPECT_EQ(pane(docview::pane::Section), QStringLiteral("Section : 1/2"));

    // Enter in the find box goes from hit to hit, the caret back in the box each time; the page
    // pane follows the page brought into view, and the section pane keeps its first text.
    PressKey(w, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(w->viewer()->findBarVisible());
    QWidget* box = docview::FocusFindBox(w->commandBars());
    ASSERT_NE(box, nullptr);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("Meterai"));
    textcontrol::TextControl* text = w->viewer()->textControl();
    const QString plain = text->document()->toPlainText();
    int expected = -1;
    // Each Enter selects the next "Meterai" after the previous hit. The hits are the 7 characters
    // at each position found by indexOf, on pages 1, 2 and 3 in turn. Focus returns to the box
    // each time.
    for (const char* page : {"Page : 1/3", "Page : 2/3", "Page : 3/3"}) {
        SCOPED_TRACE(page);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        expected = plain.indexOf(QStringLiteral("Meterai"), expected + 1);
        EXPECT_EQ(text->selection(), (textcontrol::TextRange{expected, 7}));
        EXPECT_TRUE(box->hasFocus());
        EXPECT_TRUE(pageReads(QLatin1String(page))) << qPrintable(pane(docview::pane::Page));
    }
    // The caret is now in the second section, yet the section pane keeps showing "Section : 1/2".
    EXPECT_EQ(text->currentSection(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane(docview::pane::Section) == QStringLiteral("Section : 1/2"); },
                                testsupport::kEventWaitMs))
        << qPrintable(pane(docview::pane::Section));
    testsupport::screenshot(w, QStringLiteral("reference-window-third-page"));
}

TEST_F(LibraryWindows, AnEmptyReferenceDocumentIsNotExported)
{
    // The body holds only paragraph marks and blanks, so there is nothing to export.
    env.writeReferences({{1, QStringLiteral("Kosong"), QByteArray("{\\rtf1\\ansi \\par  \\par}")}});
    md().otherDocumentRecord = 1;
    auto* w = open<FrmDokLain>(shell::names::OpenOtherDocuments);
    ASSERT_NE(w, nullptr);
    // "Ekspor Dokumen" of the ribbon and of the document's menu: no Save dialog, no file; said.
    for (int command : {int(cmd::Export), int(cmd::ExportDocument)}) {
        SCOPED_TRACE(command);
        MessageCapture messages;
        shell::ChoiceCapture choices;
        choices.answerFile(env.file(QStringLiteral("kosong.rtf")));
        w->executeCommand(command);
        // No file was asked for, and no file was written. One information message says why.
        EXPECT_TRUE(choices.files().empty());
        EXPECT_FALSE(QFile::exists(env.file(QStringLiteral("kosong.rtf"))));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Tidak ada dokumen yang dapat diekspor."));
        EXPECT_EQ(messages.last().title, QStringLiteral("Info"));
        EXPECT_EQ(messages.last().icon, MessageIcon::Information);
    }
}

TEST_F(LibraryWindows, FrameRibbonFindBarPanesAndDisplaySettings)
{
    FrmPengadilanPajak* w = openCourt();
    ASSERT_NE(w, nullptr);
    commandbars::Ribbon* ribbon = w->commandBars().ribbon();
    // The court window's ribbon has one tab with two groups.
    ASSERT_EQ(ribbon->tabCount(), 1);
    EXPECT_EQ(ribbon->tab(0).caption, QStringLiteral("Dokumentasi Putusan Pengadilan Pajak"));
    ASSERT_EQ(ribbon->tab(0).groups.size(), 2);
    EXPECT_EQ(ribbon->tab(0).groups[1].caption, QStringLiteral("Katalog Putusan Pengadilan Pajak"));
    EXPECT_EQ(pane(docview::pane::ZoomText), QStringLiteral("100%"));
    {
        // There is no help file in the program folder, so F1 raises one message.
        MessageCapture help; // no help file in the program folder: F1 says so
        PressKey(w, Qt::Key_F1);
        ASSERT_EQ(help.count(), 1);
        EXPECT_EQ(help.last().text, QStringLiteral("Help file doesn't exist"));
    }

    // Ctrl+F shows the find bar and ticks "Pencarian Kata"; again hides it.
    PressKey(w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(w->viewer()->findBarVisible());
    PressKey(w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(w->viewer()->findBarVisible());

    // The pane to the top, then saved (after the question) twice: one record of "Court"; other
    // keys survive a reset, which packs the record away and docks the pane left again.
    w->executeCommand(cmd::DockCatalogueTop);
    // The catalogue pane is moved to the top before saving, so the saved setting differs from the
    // default left side.
    EXPECT_EQ(w->paneSide(docview::pane::Catalogue), docview::SideTop);
    MessageCapture messages;
    // Four answers are queued: Yes to the question and Ok to the confirmation, for each of the two
    // saves.
    messages.answerNext(MessageAnswer::Yes);
    messages.answerNext(MessageAnswer::Ok);
    messages.answerNext(MessageAnswer::Yes);
    messages.answerNext(MessageAnswer::Ok);
    w->executeCommand(cmd::SaveDisplaySettings);
    w->executeCommand(cmd::SaveDisplaySettings);
    ASSERT_GE(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Simpan Pengaturan Tampilan ?"));
    EXPECT_EQ(messages.messages()[1].text, QStringLiteral("Pengaturan Tampilan berhasil disimpan"));
    // Saving twice still leaves one "Court" record.
    EXPECT_EQ(settingRecords(QStringLiteral("Court")), 1);
    w->close();
    QApplication::processEvents();

    // Another window's record, then the court window opens docked at the top and resets.
    auto* a = [&] {
        // The articles window saves its own record, which the reset below must not touch.
        env.writeArticles({{1, QStringLiteral("Satu"), QStringLiteral("P"), QStringLiteral("S"),
                            OneParagraphRtf(QStringLiteral("isi"))}});
        return open<FrmArtikel>(shell::names::OpenArticles);
    }();
    ASSERT_NE(a, nullptr);
    messages.answerNext(MessageAnswer::Yes);
    messages.answerNext(MessageAnswer::Ok);
    a->executeCommand(cmd::SaveDisplaySettings);
    a->close();
    QApplication::processEvents();
    // Reopened, the court window reads its saved setting and docks the catalogue at the top.
    w = open<FrmPengadilanPajak>(shell::names::OpenTaxCourt);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->paneSide(docview::pane::Catalogue), docview::SideTop);
    // Yes answers the reset question. The pane goes back to the left and stays open.
    messages.answerNext(MessageAnswer::Yes);
    w->executeCommand(cmd::ResetDisplaySettings);
    EXPECT_EQ(w->paneSide(docview::pane::Catalogue), docview::SideLeft);
    EXPECT_TRUE(w->isPaneOpen(docview::pane::Catalogue));
    // The reset removes the "Court" record and keeps the "Artikel" one.
    EXPECT_EQ(settingRecords(QStringLiteral("Court")), 0);
    EXPECT_EQ(settingRecords(QStringLiteral("Artikel")), 1);
}

TEST_F(LibraryWindows, CourtReloadPanelStands100TwipsUpAndLeftOfTheCentre)
{
    FrmPengadilanPajak* w = openCourt();
    ASSERT_NE(w, nullptr);
    // The window leaves any maximized state, so that resize() sets the size the panel is centred
    // in.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1001, 701);
    QApplication::processEvents();
    // With odd sizes the halves round down. For example, a panel 300 wide in 1001 stands at (1001
    // - 300) / 2 - 7 = 343.
    const docview::ProgressPanel* panel = w->progressPanel();
    // 100 twips are 7 pixels.
    EXPECT_EQ(panel->pos(), QPoint((1001 - panel->width()) / 2 - 7, (701 - panel->height()) / 2 - 7));
}
