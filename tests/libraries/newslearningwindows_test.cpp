// The news and e-learning windows through their widgets, opened the way the main window opens
// them (the registered openers over the main window's stand-in): the news catalogue with its sorts,
// reload and search dialog (date boxes, keyword, Stop, the close refused during a scan); the
// e-learning tree, start page, search pane and a failed load.
#include "commandbars/control.h"
#include "commandbars/items.h"
#include "commandbars/statusbar.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "docview/cataloguegrid.h"
#include "docview/textviewer.h"
#include "docview/windowbars.h"
#include "libraries/frmberita.h"
#include "libraries/frmtaxlearning.h"
#include "libraries/register.h"
#include "librarywindowtest.h"
#include "shell/choices.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "support/smalltables.h"
#include "support/standinhost.h"
#include "testsupport.h"
#include "textcontrol/pageddocument.h"
#include "textcontrol/textcontrol.h"
#include "xbase/engine.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace libraries;
using namespace common;
using sampledata::LearningBook;

namespace {

const auto doc = SampleLearningDocument;
const auto node = SampleTreeNode;

// Three PPh documents (two topics), one PPN, one of an unknown category; the tree's record order
// differs from its order (NODELEVEL, POSITION).
LearningBook book()
{
    LearningBook b;
    b.categories = {{1, QStringLiteral("PPh")}, {2, QStringLiteral("PPN")}, {3, QStringLiteral("Kosong")}};
    b.topics = {{1, QStringLiteral("Pasal 21"), 1}, {2, QStringLiteral("Pasal 23"), 1}, {3, QStringLiteral("Faktur"), 2}};
    b.documents = {doc(30, 2, 3, "Faktur Pajak", "faktur PAJAK elektronik"),
                   doc(12, 1, 2, "PPh 23 tarif", "tarif dua persen"),
                   doc(11, 1, 1, "PPh 21 dasar", "pajak penghasilan pegawai"),
                   doc(10, 1, 2, "PPh 23 jasa", "jasa teknik Pajak"),
                   doc(40, 9, 9, "Lain", "lain-lain")};
    b.tree = {node(1, "Main", "Panduan e-Learning", "F", 0, 1, "", 0),
              node(3, "K1", "PPh", "T", 1, 2, "Main", 0),
              node(2, "K2", "PPN", "T", 1, 1, "Main", 30),
              node(4, "D11", "PPh 21 dasar", "F", 2, 1, "K1", 11),
              node(5, "D12", "PPh 23 tarif", "F", 2, 2, "K1", 12)};
    return b;
}

class NewsLearningWindows : public LibraryWindowTest
{
protected:
    void SetUp() override
    {
        LibraryWindowTest::SetUp();
        m_interval = SetYieldInterval(0); // the scans yield at every record
    }
    void TearDown() override
    {
        LibraryWindowTest::TearDown();
        SetYieldInterval(m_interval);
    }

    FrmBerita* openNews()
    {
        env.writeNews(SmallNewsArchive());
        return open<FrmBerita>(shell::names::OpenNewsClippings);
    }
    FrmTaxLearning* openLearning(const LearningBook& b = book())
    {
        env.writeLearning(b);
        return open<FrmTaxLearning>(shell::names::OpenELearning);
    }
    QString documentText() const { return window->viewer()->textControl()->document()->toPlainText(); }
    // The marked text of the document (the searched word's first occurrence).
    QStringList marked() const
    {
        textcontrol::TextControl* text = window->viewer()->textControl();
        QStringList out;
        for (const auto& m : text->pagedDocument()->marks())
            out << text->document()->toPlainText().mid(m.start, m.length);
        return out;
    }

    int m_interval = 15;
};

// Runs the search dialog the next Ctrl+S opens with `script`, which fills it and clicks.
void scriptSearch(shell::ChoiceCapture& choices, std::function<void(FrmSearchBerita&)> script)
{
    choices.answerModal([script](QDialog& d) { script(static_cast<FrmSearchBerita&>(d)); });
}

} // namespace

TEST_F(NewsLearningWindows, NewsOpensNewestFirstSortsByHeaderAndRibbonAndReloads)
{
    FrmBerita* w = openNews();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vestara 6.0 - Kliping Berita Perpajakan"));
    docview::CatalogueGrid* grid = w->catalogue();
    EXPECT_EQ(GridColumn(grid, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(GridColumn(grid, 1), (QStringList{"10/01/2012", "10/01/2012", "20/05/2011", "05/03/2010",
                                            "01/07/2009", "29/02/2008"}));
    EXPECT_EQ(GridCell(grid, 0, 2), QStringLiteral("Bisnis Indonesia"));
    EXPECT_EQ(GridCell(grid, 0, 3), QStringLiteral("PPN naik"));
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 6"));
    EXPECT_EQ(pane(docview::pane::Caption), QStringLiteral("Sumber Berita : Bisnis Indonesia"));
    EXPECT_TRUE(documentText().contains(QStringLiteral("Pertambahan Nilai")));

    // The first "Tanggal" click keeps the order (newest first) and goes back to the first row; the
    // second sorts oldest first. "Sumber" starts descending. "No." and "Judul" do not sort.
    w->executeCommand(cmd::Next);
    QHeaderView* header = grid->view()->horizontalHeader();
    emit header->sectionClicked(1);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(GridCell(grid, 0, 1), QStringLiteral("10/01/2012"));
    EXPECT_EQ(GridCell(grid, 5, 1), QStringLiteral("29/02/2008"));
    emit header->sectionClicked(1);
    EXPECT_EQ(GridCell(grid, 0, 1), QStringLiteral("29/02/2008"));
    emit header->sectionClicked(2);
    EXPECT_EQ(GridCell(grid, 0, 2), QStringLiteral("Zaman"));
    emit header->sectionClicked(2);
    EXPECT_EQ(GridCell(grid, 0, 2), QStringLiteral("Antara"));
    emit header->sectionClicked(3);
    emit header->sectionClicked(0);
    EXPECT_EQ(GridCell(grid, 0, 2), QStringLiteral("Antara"));
    EXPECT_EQ(GridColumn(grid, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));

    // A ribbon sort leaves the header's memory: after "Tanggal" > "Ascending" from the ribbon the
    // next "Tanggal" click sorts newest first (its tag says it last sorted oldest first).
    w->executeCommand(cmd::SortSecondAsc);
    EXPECT_EQ(GridCell(grid, 0, 1), QStringLiteral("29/02/2008"));
    emit header->sectionClicked(1);
    EXPECT_EQ(GridCell(grid, 0, 1), QStringLiteral("10/01/2012"));
    w->executeCommand(cmd::SortThirdAsc);
    EXPECT_EQ(GridCell(grid, 0, 2), QStringLiteral("Antara"));

    // Ctrl+R: everything newest first again.
    PressKey(w, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(GridCell(grid, 0, 3), QStringLiteral("PPN naik"));
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 6"));

    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(w, QStringLiteral("news-window"));

    PressKey(w, Qt::Key_X, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(env.openTables(), 0);
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_EQ(host.closedCount, 1);
}

TEST_F(NewsLearningWindows, NewsOpeningPercentRoundsHalvesToTheEvenNeighbour)
{
    // Eight clippings: 12.5 % after the first and 62.5 % after the fifth.
    std::vector<sampledata::NewsClipping> clippings = SmallNewsArchive();
    clippings.push_back({107, QDate(2013, 4, 1), QStringLiteral("Kompas"), QStringLiteral("Tujuh"),
                         OneParagraphRtf(QStringLiteral("tujuh"))});
    clippings.push_back({108, QDate(2014, 4, 1), QStringLiteral("Kontan"), QStringLiteral("Delapan"),
                         OneParagraphRtf(QStringLiteral("delapan"))});
    env.writeNews(clippings);
    ASSERT_NE(open<FrmBerita>(shell::names::OpenNewsClippings), nullptr);
    std::vector<int> percents;
    for (int p : host.progressSeen)
        if (p > 0)
            percents.push_back(p);
    EXPECT_EQ(percents, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
}

TEST_F(NewsLearningWindows, NewsNumbersOfFiveDigitsShowWhole)
{
    std::vector<sampledata::NewsClipping> clippings;
    const QByteArray body = OneParagraphRtf(QStringLiteral("isi"));
    for (int i = 1; i <= 10000; ++i)
        clippings.push_back({i, QDate(2000, 1, 1).addDays(i % 5000), QStringLiteral("Berita %1").arg(i),
                             QStringLiteral("Kompas"), body});
    env.writeNews(clippings);
    FrmBerita* w = open<FrmBerita>(shell::names::OpenNewsClippings);
    ASSERT_NE(w, nullptr);
    QTRY_VERIFY(w->clientArea()->isVisible());
    w->executeCommand(cmd::Last);
    QTableView* view = w->catalogue()->view();
    ASSERT_EQ(GridCell(w->catalogue(), 9999, 0), QStringLiteral("10000"));
    // The cell of "10000" needs no more than the "No." column gives it.
    EXPECT_LE(view->sizeHintForIndex(view->model()->index(9999, 0)).width(), view->columnWidth(0));
    testsupport::screenshot(w->catalogue(), QStringLiteral("news-five-digit-numbers"));
}

TEST_F(NewsLearningWindows, NewsSearchListsARangeOrTheKeywordsHitsKeptThroughSortsAndRepaints)
{
    FrmBerita* w = openNews();
    ASSERT_NE(w, nullptr);
    docview::CatalogueGrid* grid = w->catalogue();
    MessageCapture messages;
    shell::ChoiceCapture choices;

    // The boxes start at the first and last dates; a date-only search lists the range in record
    // order.
    scriptSearch(choices, [](FrmSearchBerita& d) {
        EXPECT_EQ(d.startBox()->text(), QStringLiteral("29/02/2008"));
        EXPECT_EQ(d.endBox()->text(), QStringLiteral("10/01/2012"));
        EXPECT_EQ(d.picker()->minimumDate(), QDate(2008, 2, 29));
        EXPECT_EQ(d.picker()->maximumDate(), QDate(2012, 1, 10));
        EXPECT_FALSE(d.stopButton()->isEnabled());
        d.startBox()->setText(QStringLiteral("1/1/2010"));
        d.endBox()->setText(QStringLiteral("31/12/2011"));
        d.searchButton()->click();
    });
    PressKey(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(GridColumn(grid, 1), (QStringList{"05/03/2010", "20/05/2011"}));
    EXPECT_EQ(md().highlightWords, QStringList{QString()});

    // A keyword search: the hits in record order, the first occurrence painted, whatever the case;
    // grid repaints and selections at every yield do not change the hits.
    scriptSearch(choices, [grid](FrmSearchBerita& d) {
        d.keywordBox()->setCurrentText(QStringLiteral("PAJAK"));
        QObject::connect(d.percentBar(), &QProgressBar::valueChanged, &d, [grid] {
            grid->view()->viewport()->repaint();
            grid->view()->selectRow(1);
        });
        d.show();
        d.searchButton()->click();
    });
    PressKey(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(GridColumn(grid, 3), (QStringList{"Tarif PPh turun", "PPN naik", "Restitusi", "e-Faktur"}));
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 4"));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("pajak")});
    // Sorts keep exactly the hits.
    w->executeCommand(cmd::SortSecondDesc);
    EXPECT_EQ(GridColumn(grid, 3), (QStringList{"PPN naik", "e-Faktur", "Tarif PPh turun", "Restitusi"}));
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 4"));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Pajak")});
    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(w, QStringLiteral("news-window-search-result"));

    // Invalid and out-of-range dates are refused where they are typed.
    scriptSearch(choices, [](FrmSearchBerita& d) {
        d.startBox()->setText(QStringLiteral("2008-02-29"));
        EXPECT_FALSE(d.leaveDate(d.startBox()));
        EXPECT_EQ(d.startBox()->text(), QStringLiteral("29/02/2008"));
        d.endBox()->setText(QStringLiteral("11/01/2012"));
        d.searchButton()->click(); // refused: nothing runs
        EXPECT_TRUE(d.isVisible() || !d.result());
        d.reject();
    });
    messages.clear();
    PressKey(w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Tanggal tidak valid"));
    EXPECT_EQ(messages.messages()[1].text,
              QStringLiteral("Tanggal Paling Akhir yang tersedia dalam pencarian ini adalah tanggal 10/01/2012"));
    EXPECT_EQ(grid->view()->model()->rowCount(), 4) << "closed without a search: the list stays";

    // Not found, go on, then "Batal": the whole list comes back.
    messages.clear();
    messages.answerNext(MessageAnswer::Yes);
    scriptSearch(choices, [](FrmSearchBerita& d) {
        d.keywordBox()->setCurrentText(QStringLiteral("cukai"));
        d.searchButton()->click();
        EXPECT_FALSE(d.stopButton()->isEnabled());
        EXPECT_TRUE(d.searchButton()->isEnabled());
        d.closeButton()->click();
    });
    PressKey(w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Hasil Pencarian"));
    EXPECT_EQ(grid->view()->model()->rowCount(), 6);
    EXPECT_EQ(md().highlightWords, QStringList{QString()});
    EXPECT_EQ(md().keywordHistory.keys(), (QStringList{"PAJAK", "cukai"}));
}

TEST_F(NewsLearningWindows, NewsStopListsExactlyTheHitsCountedAndTheCloseBoxWaitsForTheScan)
{
    FrmBerita* w = openNews();
    ASSERT_NE(w, nullptr);
    MessageCapture messages;
    messages.answerNext(MessageAnswer::Yes); // "Hentikan pencarian?"
    shell::ChoiceCapture choices;
    bool closeRefused = false;
    scriptSearch(choices, [&closeRefused](FrmSearchBerita& d) {
        d.keywordBox()->setCurrentText(QStringLiteral("pajak"));
        QObject::connect(d.percentBar(), &QProgressBar::valueChanged, &d, [&d, &closeRefused](int percent) {
            if (percent < 50 || !d.searching())
                return;
            d.close();
            closeRefused = d.isVisible();
            d.stopButton()->click();
        });
        d.show();
        d.searchButton()->click();
    });
    PressKey(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(closeRefused);
    ASSERT_GE(messages.count(), 1);
    const MessageRequest& question = messages.messages()[0];
    EXPECT_EQ(question.title, QStringLiteral("Konfirmasi"));
    // Three clippings were read when the bar reached 50%; their hits are listed, no more.
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("Ada 3 dokumen"))) << question.text.toStdString();
    EXPECT_EQ(md().recordCount, 3);
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 3"));
}

TEST_F(NewsLearningWindows, AnEmptyNewsTableOpensAnEmptyWindow)
{
    env.writeNews({});
    FrmBerita* w = open<FrmBerita>(shell::names::OpenNewsClippings);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->catalogue()->view()->model()->rowCount(), 0);
    EXPECT_TRUE(documentText().isEmpty());
    w->executeCommand(cmd::Reload);
    w->executeCommand(cmd::SortSecondAsc);
    EXPECT_EQ(w->catalogue()->view()->model()->rowCount(), 0);
}

TEST_F(NewsLearningWindows, LearningOpensOnTheStartPageWithTheTreeAndShowsNodes)
{
    FrmTaxLearning* w = openLearning();
    ASSERT_NE(w, nullptr);
    // The e-learning opener shows no loading panel.
    EXPECT_FALSE(host.log.contains(QStringLiteral("panel"))) << qPrintable(host.log.join(QLatin1Char(',')));
    EXPECT_TRUE(host.progressSeen.empty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vestara 6.0 - e-Learning Perpajakan"));
    EXPECT_TRUE(documentText().contains(QStringLiteral("Selamat datang")));
    EXPECT_EQ(pane(docview::pane::Page), QStringLiteral("Kategori : -"));
    EXPECT_EQ(pane(docview::pane::Caption), QStringLiteral("Topik : -"));

    // "Main" first, then PPN before PPh (POSITION), the PPh documents under PPh.
    QTreeWidget* tree = w->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("PPN"));
    QTreeWidgetItem* pph = root->child(1);
    ASSERT_EQ(pph->childCount(), 2);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(root->child(0)->isExpanded()) << "the second node added is open";
    EXPECT_FALSE(pph->isExpanded());
    EXPECT_EQ(tree->currentItem(), root);
    EXPECT_TRUE(w->pane(docview::pane::Second)->isVisible());

    // A document node: its body and names. A folder without a document changes nothing; "Main"
    // brings the start page back.
    w->showTreeNode(pph->child(0));
    EXPECT_TRUE(documentText().contains(QStringLiteral("penghasilan pegawai")));
    EXPECT_EQ(pane(docview::pane::Page), QStringLiteral("Kategori : PPh"));
    EXPECT_EQ(pane(docview::pane::Caption), QStringLiteral("Topik : Pasal 21"));
    w->showTreeNode(pph);
    EXPECT_TRUE(documentText().contains(QStringLiteral("penghasilan pegawai")));
    w->showTreeNode(root->child(0)); // a folder with a document
    EXPECT_TRUE(documentText().contains(QStringLiteral("elektronik")));
    EXPECT_EQ(pane(docview::pane::Page), QStringLiteral("Kategori : PPN"));
    w->showTreeNode(root);
    EXPECT_TRUE(documentText().contains(QStringLiteral("Selamat datang")));

    pph->setExpanded(true);
    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(w, QStringLiteral("learning-window-tree"));

    w->executeCommand(cmd::Exit);
    QApplication::processEvents();
    EXPECT_EQ(env.openTables(), 0);
    EXPECT_EQ(host.closedCount, 1);
}

TEST_F(NewsLearningWindows, LearningSearchListsByCategoryTopicAndIdWithProgressAndMarksTheKeyword)
{
    FrmTaxLearning* w = openLearning();
    ASSERT_NE(w, nullptr);
    MessageCapture messages;
    QTableWidget* results = w->results();
    auto titles = [results] {
        QStringList out;
        for (int r = 0; r < results->rowCount(); ++r)
            out << results->item(r, 4)->text();
        return out;
    };

    // "Semua Kategori", no keyword: everything by category, topic and ID.
    EXPECT_EQ(w->categoryBox()->currentText(), QStringLiteral("Semua Kategori"));
    w->runSearch();
    EXPECT_EQ(titles(), (QStringList{"PPh 21 dasar", "PPh 23 jasa", "PPh 23 tarif", "Faktur Pajak", "Lain"}));
    EXPECT_EQ(md().recordCount, 5);
    EXPECT_TRUE(results->isColumnHidden(0));
    EXPECT_TRUE(results->isColumnHidden(1));
    // "Kategori" 60 wide and "Topik" 175, their headers centred; "Judul" 200, its header not.
    EXPECT_EQ(results->columnWidth(2), 60);
    EXPECT_EQ(results->columnWidth(3), 175);
    EXPECT_EQ(results->columnWidth(4), 200);
    for (int column : {2, 3})
        EXPECT_EQ(results->horizontalHeaderItem(column)->textAlignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter)
            << column;
    EXPECT_EQ(results->horizontalHeaderItem(4)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // Header clicks sort the results, descending first, with the arrow over the column (up for
    // ascending); the shown result keeps its place in the counter, and a new search has no arrow.
    QTRY_VERIFY(w->clientArea()->isVisible());
    // The pane wide enough to show every result column whole, arrows included.
    w->resizeDocks({w->pane(docview::pane::Catalogue)}, {560}, Qt::Horizontal);
    QApplication::processEvents();
    QHeaderView* header = results->horizontalHeader();
    EXPECT_EQ(ShownSortArrow(header), SortArrow{});
    results->selectRow(2); // "PPh 23 tarif"
    EXPECT_EQ(w->percentBar()->format(), QStringLiteral("3 dari 5"));
    ClickHeader(header, 4);
    EXPECT_EQ(titles(), (QStringList{"PPh 23 tarif", "PPh 23 jasa", "PPh 21 dasar", "Lain", "Faktur Pajak"}));
    EXPECT_EQ(ShownSortArrow(header), (SortArrow{4, -1}));
    EXPECT_EQ(w->percentBar()->format(), QStringLiteral("1 dari 5"));
    EXPECT_EQ(results->currentRow(), 0);
    ClickHeader(header, 4);
    EXPECT_EQ(titles(), (QStringList{"Faktur Pajak", "Lain", "PPh 21 dasar", "PPh 23 jasa", "PPh 23 tarif"}));
    EXPECT_EQ(ShownSortArrow(header), (SortArrow{4, 1}));
    EXPECT_EQ(w->percentBar()->format(), QStringLiteral("5 dari 5"));
    ClickHeader(header, 2); // "Kategori": equal categories keep their order
    EXPECT_EQ(titles(), (QStringList{"Faktur Pajak", "PPh 21 dasar", "PPh 23 jasa", "PPh 23 tarif", "Lain"}));
    EXPECT_EQ(ShownSortArrow(header), (SortArrow{2, -1}));
    EXPECT_EQ(w->percentBar()->format(), QStringLiteral("4 dari 5"));
    EXPECT_TRUE(documentText().contains(QStringLiteral("tarif dua persen")));
    w->runSearch();
    EXPECT_EQ(ShownSortArrow(header), SortArrow{});
    EXPECT_TRUE(marked().isEmpty());

    // PPh holds three documents: the bar shows 33, 67, 100, then 0; "Cari" is off meanwhile.
    w->categoryBox()->setCurrentIndex(1);
    QList<int> percents;
    bool searchOff = true;
    QObject::connect(w->percentBar(), &QProgressBar::valueChanged, w, [&](int p) {
        percents << p;
        if (w->searching()) {
            searchOff = searchOff && !w->searchButton()->isEnabled();
            ClickHeader(header, 4); // a header click meanwhile sorts nothing
        }
    });
    w->runSearch();
    EXPECT_EQ(percents, (QList<int>{33, 67, 100, 0}));
    EXPECT_TRUE(searchOff);
    EXPECT_TRUE(w->searchButton()->isEnabled());
    EXPECT_EQ(titles(), (QStringList{"PPh 21 dasar", "PPh 23 jasa", "PPh 23 tarif"}));
    EXPECT_EQ(ShownSortArrow(header), SortArrow{});

    // A keyword in any case: the hits, the first one shown with its first occurrence yellow.
    w->categoryBox()->setCurrentIndex(0);
    w->keywordBox()->setCurrentText(QStringLiteral("PAJAK"));
    w->runSearch();
    EXPECT_EQ(titles(), (QStringList{"PPh 21 dasar", "PPh 23 jasa", "Faktur Pajak"}));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("pajak")});
    results->selectRow(2);
    EXPECT_EQ(w->percentBar()->format(), QStringLiteral("3 dari 3"));
    EXPECT_EQ(pane(docview::pane::Page), QStringLiteral("Kategori : PPN"));
    EXPECT_EQ(pane(docview::pane::Caption), QStringLiteral("Topik : Faktur"));
    EXPECT_EQ(messages.count(), 0);
    w->pane(docview::pane::Catalogue)->raise();
    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(w, QStringLiteral("learning-window-search"));

    // A category without documents: the message, and the list empties with its counter.
    w->categoryBox()->setCurrentIndex(3);
    w->keywordBox()->setCurrentText(QString());
    w->runSearch();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Data tidak ditemukan"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Info"));
    EXPECT_EQ(results->rowCount(), 0);
    EXPECT_EQ(w->percentBar()->format(), QString());
    EXPECT_EQ(w->keywordBox()->count(), 1) << "the keyword list keeps PAJAK";
}

namespace {

// The "Pengaturan" pop-up's ticks as the pop-up shows them: 1029, then the sides 1035-1038.
struct PaneTicks
{
    bool shown;
    int side; // the one side ticked, -1 for none or several
    bool operator==(const PaneTicks&) const = default;
};
std::ostream& operator<<(std::ostream& os, const PaneTicks& t)
{
    return os << "{shown " << t.shown << ", side " << t.side << "}";
}

PaneTicks settingsTicks(LibraryWindow* w)
{
    const docview::CommandSpec* popup = FindCommand(w->config(), cmd::Settings);
    EXPECT_NE(popup, nullptr);
    QMenu menu;
    w->commandBars().fillMenu(&menu, docview::Items(popup ? popup->items : std::vector<docview::CommandSpec>{}),
                              commandbars::Place::Popup);
    w->commandBars().updateStates();
    PaneTicks t{w->commandBars().findControl(cmd::ShowCataloguePane)->isChecked(), -1};
    int ticked = 0;
    for (int side = 0; side < 4; ++side)
        if (w->commandBars().findControl(cmd::DockCatalogueLeft + side)->isChecked()) {
            t.side = side;
            ++ticked;
        }
    if (ticked != 1)
        t.side = -1;
    return t;
}

// The tab in front of the panes' group: its caption, or "" while the group is not shown.
QString frontTab(QMainWindow* w)
{
    for (QTabBar* bar : w->findChildren<QTabBar*>())
        if (bar->isVisible() && bar->count() == 2)
            return bar->tabText(bar->currentIndex());
    return {};
}

} // namespace

TEST_F(NewsLearningWindows, LearningPanesHaveNoCaptionBarAndHideShowAndDockTogether)
{
    FrmTaxLearning* w = openLearning();
    ASSERT_NE(w, nullptr);
    QTRY_VERIFY(w->clientArea()->isVisible());
    // Neither pane has a caption bar with a close button, nor a close of its own anywhere.
    for (int id : {docview::pane::Catalogue, docview::pane::Second}) {
        QDockWidget* dock = w->pane(id);
        EXPECT_FALSE(dock->features() & QDockWidget::DockWidgetClosable) << id;
        EXPECT_FALSE(dock->features() & QDockWidget::DockWidgetFloatable) << id;
        EXPECT_FALSE(dock->toggleViewAction()->isEnabled()) << id;
        const QWidget* bar = dock->titleBarWidget();
        EXPECT_TRUE(bar && bar->geometry().isEmpty()) << "a caption bar on " << id;
    }

    const QString tree = QStringLiteral("Katalog e-Learning");
    struct Step
    {
        int command;
        bool open;     // both panes
        int side;      // both panes
        QString front; // the tab in front while open
    } steps[] = {
        {cmd::ShowCataloguePane, false, docview::SideLeft, {}},
        {cmd::ShowCataloguePane, true, docview::SideLeft, tree},
        {cmd::DockCatalogueTop, true, docview::SideTop, tree},
        {cmd::ShowCataloguePane, false, docview::SideTop, {}},
        {cmd::DockCatalogueBottom, false, docview::SideBottom, {}},
        {cmd::ShowCataloguePane, true, docview::SideBottom, tree},
        {cmd::DockCatalogueRight, true, docview::SideRight, tree},
        {cmd::DockCatalogueLeft, true, docview::SideLeft, tree},
    };
    EXPECT_EQ(settingsTicks(w), (PaneTicks{true, docview::SideLeft}));
    EXPECT_EQ(frontTab(w), tree);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        w->pane(docview::pane::Catalogue)->raise(); // the search pane in front: a show brings the tree back
        w->executeCommand(step.command);
        QApplication::processEvents();
        for (int id : {docview::pane::Catalogue, docview::pane::Second}) {
            EXPECT_EQ(w->isPaneOpen(id), step.open) << id;
            EXPECT_EQ(w->pane(id)->isVisible(), step.open) << id;
            EXPECT_EQ(w->paneSide(id), step.side) << id;
        }
        EXPECT_EQ(settingsTicks(w), (PaneTicks{step.open, step.side}));
        if (step.open) {
            EXPECT_TRUE(w->tabifiedDockWidgets(w->pane(docview::pane::Catalogue))
                            .contains(w->pane(docview::pane::Second)));
        }
        EXPECT_EQ(frontTab(w), step.front);
        if (&step == &steps[0])
            testsupport::screenshot(w, QStringLiteral("learning-window-panes-closed"));
    }

    // A layout with the tree closed alone (as one saved by an earlier version can bring back):
    // the command closes what is open, then shows both, the tree in front.
    w->togglePane(docview::pane::Second);
    ASSERT_FALSE(w->isPaneOpen(docview::pane::Second));
    w->executeCommand(cmd::ShowCataloguePane);
    EXPECT_FALSE(w->isPaneOpen(docview::pane::Catalogue));
    EXPECT_FALSE(w->isPaneOpen(docview::pane::Second));
    EXPECT_EQ(settingsTicks(w).shown, false);
    w->executeCommand(cmd::ShowCataloguePane);
    QApplication::processEvents();
    EXPECT_TRUE(w->isPaneOpen(docview::pane::Catalogue));
    EXPECT_TRUE(w->isPaneOpen(docview::pane::Second));
    EXPECT_EQ(frontTab(w), tree);
    EXPECT_EQ(settingsTicks(w).shown, true);
    testsupport::screenshot(w, QStringLiteral("learning-window-panes-shown-again"));
}

TEST_F(NewsLearningWindows, ClosingTheLearningWindowDuringAScanStopsTheScanFirst)
{
    FrmTaxLearning* w = openLearning();
    ASSERT_NE(w, nullptr);
    QObject::connect(w->percentBar(), &QProgressBar::valueChanged, w, [w](int p) {
        if (p > 0 && p < 100 && w->searching())
            w->close();
    });
    const QPointer<FrmTaxLearning> window(w); // a closed window is deleted later: ask the guard
    w->runSearch();
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(env.openTables(), 0);
    EXPECT_EQ(host.closedCount, 1);
}

TEST_F(NewsLearningWindows, AFailedLearningLoadNamesTheReasonClosesItsTablesAndOpensOnceMended)
{
    md().optimizeMemory = true;
    md().optimizeType = 2;
    md().memoryAmount = 64'000'000;
    const std::int64_t limit = md().codeEngine->memoryLimit();
    LearningBook broken = book();
    broken.tree.push_back(node(6, "D99", "Yatim", "F", 3, 1, "NOPARENT", 10));
    MessageCapture messages;
    EXPECT_EQ(openLearning(broken), nullptr);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("NOPARENT"))) << messages.last().text.toStdString();
    EXPECT_EQ(env.openTables(), 0);
    EXPECT_EQ(md().mainRelation, nullptr);
    EXPECT_EQ(md().codeEngine->memoryLimit(), limit);
    EXPECT_FALSE(md().formLoadFailed);

    for (const QString& name : QDir(env.folder()).entryList({QStringLiteral("DFLEARN*")}, QDir::Files))
        QFile::remove(env.file(name));
    EXPECT_NE(openLearning(), nullptr);
}
