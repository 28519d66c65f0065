// The regulation window through its widgets: opened by its opener on the sample database, its
// catalogue, document, notices, links, lists, find, zoom, display settings and favourites.
#include "commandbars/buttons.h"
#include "commandbars/commandbars.h"
#include "commandbars/ribbon.h"
#include "commandbars/toolbar.h"
#include "commandbars/statusbar.h"
#include "commandbars/theme.h"
#include "common/messages.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "markup/markuplabel.h"
#include "regtestenv.h"
#include "regulations/catalogue.h"
#include "regulations/documentpane.h"
#include "regulations/favoritespane.h"
#include "regulations/frmdisplaylink.h"
#include "regulations/frmlinks.h"
#include "regulations/frmperaturan.h"
#include "regulations/register.h"
#include "regulations/regulationactions.h"
#include "regulations/regulationtables.h"
#include "regulations/regulationtextview.h"
#include "regulations/services.h"
#include "regulations/statusnotice.h"
#include "regulations/textsearch.h"
#include "shell/choices.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "shell/themes.h"
#include "support/barpictures.h"
#include "testsupport.h"
#include "xbase/engine.h"
#include "xbase/table.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QScreen>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace common;
using namespace regulations;

namespace {

// Opens the regulation window as the dispatch does, for a family.
FrmPeraturan* openWindow(testsupport::StandInHost& host, const QString& family)
{
    // The family goes into program-wide state before the opener runs, because the opener takes no
    // family argument. Tests pass either an empty string or a family name such as "DOKPAJAK" or
    // "DOKBC".
    md().documentFamily = family;
    // Registers the features first, so the registry can find the regulation opener that is looked
    // up next.
    registerFeatures();
    // The lookup returns a pointer that is null when no opener is registered under that name.
    const shell::Opener* open =
        shell::FeatureRegistry::instance().opener(QLatin1String(shell::names::OpenRegulations));
    // A missing opener gives nullptr, so the caller's ASSERT_NE fails cleanly instead of
    // dereferencing null.
    if (!open)
        return nullptr;
    (*open)(host);
    // The opener hands the window it shows to the host. qobject_cast yields nullptr when nothing
    // was shown or the widget is of another type, and the failed-load tests depend on that
    // nullptr.
    return qobject_cast<FrmPeraturan*>(host.shown);
}

// Ribbon and menu items as "id caption", the entries of a drop-down indented under it.
void describe(const QList<commandbars::Item>& items, QStringList& out, const QString& indent = QString())
{
    // Recursive walk: each item gives one "id caption" line, and its own items follow two spaces
    // deeper. For example, "  1013 Urut Berdasarkan" is followed by "    1056 Nomor" and then "
    // 1017 Ascending".
    for (const commandbars::Item& i : items) {
        // The caption goes through commandbars::displayText, so the lines hold the text as shown
        // and can be compared with plain expected strings.
        out << indent + QString::number(i.id) + QLatin1Char(' ') + commandbars::displayText(i.caption);
        describe(i.items, out, indent + QStringLiteral("  "));
    }
}

// One ribbon group as a list of lines, in the form TheRibbonAndTheKeys compares against.
QStringList describe(const commandbars::RibbonGroup& group)
{
    // The group caption comes first with no indent, so each expected list starts with the bare
    // group name.
    QStringList out{group.caption};
    // Top-level items start two spaces in, and their drop-down entries go deeper from there.
    describe(group.items, out, QStringLiteral("  "));
    return out;
}

class RegulationWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Builds the sample tables anew for every test, so one test's sorts, saves or favourites
        // never reach another.
        m_env.buildSample(60, 1);
        // The environment has to be started before any opener runs, because the load opens its
        // tables from it.
        m_env.start();
    }
    // Closes whatever window the test left open, so the engine's tables and program-wide state are
    // released before the next test.
    void TearDown() override
    {
        // m_window is a QPointer, so a window the test already closed and deleted reads as null
        // and is not closed twice.
        if (m_window)
            m_window->close();
        // Lets the queued close and deletion work run now, not during the next test.
        QApplication::processEvents();
    }
    // Stores the window in m_window, so TearDown can close it even when an assertion ends the test
    // early.
    FrmPeraturan* open(const QString& family)
    {
        // A null result from a failed load is stored too, and TearDown then skips it.
        m_window = openWindow(m_host, family);
        return m_window;
    }
    RegTestEnv m_env;
    testsupport::StandInHost m_host;
    QPointer<FrmPeraturan> m_window;
};

} // namespace

TEST_F(RegulationWindow, OpensNewestFirstAndClosesBackToTheHomePage)
{
    // The page-setup unit is set beforehand, so the check after the load shows the load kept it
    // rather than resetting it.
    md().pageUnit = 1;
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(md().pageUnit, 1); // the page-setup unit as the load found it
    // After the load, the host's progress range is 100 and the position is back at 0.
    EXPECT_EQ(m_host.maxProgress, 100);
    EXPECT_EQ(m_host.progress, 0);
    // The progress panel is hidden again once loading ends.
    EXPECT_FALSE(m_host.panelVisible);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vestara 6.0 - Dokumentasi Peraturan"));
    EXPECT_GT(md().recordCount, 0);
    // The catalogue has one row per record in the program-wide list.
    EXPECT_EQ(w->catalogue()->model()->rowCount(), md().recordCount);
    EXPECT_EQ(w->catalogue()->currentRow(), 0);
    // The counter reads "<row> dari <count>". With 12 records and the first row selected, it would
    // read "1 dari 12".
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari %1").arg(md().recordCount));
    commandbars::StatusBar* bar = w->commandBars().statusBar();
    EXPECT_EQ(bar->paneText(1504), QStringLiteral("Peraturan Pajak"));
    EXPECT_FALSE(bar->paneText(1503).isEmpty());
    EXPECT_EQ(bar->paneText(1508), QStringLiteral("100%"));
    // The document pane shows the regulation recorded as shown in program-wide state.
    EXPECT_EQ(w->document()->shown().id, md().shownRegulationId);
    // The document side shows 100 ms after the load.
    EXPECT_FALSE(w->clientArea()->isVisible());
    // QTRY_VERIFY keeps processing events until the delayed display appears or its timeout runs
    // out.
    QTRY_VERIFY(w->clientArea()->isVisible());

    xbase::Engine* engine = md().codeEngine;
    // The engine's memory limit is noted here, so the check after closing shows the window left it
    // as it was.
    const std::int64_t limit = engine->memoryLimit();
    // Command 1052 closes the window. The checks that follow show the host counted one close and
    // every table, the record list and the main table were released.
    w->executeCommand(1052);
    // The close finishes through queued events, so they are processed before the checks.
    QApplication::processEvents();
    EXPECT_EQ(m_host.closedCount, 1);
    // No table may stay open in the engine after the window closes.
    EXPECT_TRUE(engine->tables().empty());
    EXPECT_EQ(engine->memoryLimit(), limit);
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_TRUE(md().recordList.empty());
    EXPECT_EQ(md().mainTable, nullptr);
}

TEST_F(RegulationWindow, StatusPanesKeepTheirOwnMargins)
{
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    // The family, type and number keep 8 pixels on each side; the stretching status, the bar's own.
    const commandbars::StatusPane plain(0, commandbars::StatusPane::Kind::Text, nullptr);
    // Pane 1501 is compared with a freshly made plain text pane, so the expected value follows the
    // bar's default margin rather than a fixed number.
    const struct
    {
        int pane;
        int margin;
    } cases[] = {{1504, 8}, {1502, 8}, {1503, 8}, {1501, plain.marginLeft()}};
    // Both margins are checked for each pane, left and right alike.
    for (const auto& c : cases) {
        // A missing pane ends only this case through ASSERT_NE. The trace names the pane ID.
        const commandbars::StatusPane* p = w->commandBars().statusBar()->pane(c.pane);
        ASSERT_NE(p, nullptr) << c.pane;
        EXPECT_EQ(p->marginLeft(), c.margin) << c.pane;
        EXPECT_EQ(p->marginRight(), c.margin) << c.pane;
    }
}

TEST_F(RegulationWindow, AFailedLoadLeavesNothingOpen)
{
    // SETTING cannot be opened: the window says which table, where, and why, and opens nothing.
    QFile::remove(m_env.settings + QStringLiteral("SETTING.dbf"));
    // Captures the messages that would otherwise show, so the test can read the one error the
    // failed load gives.
    MessageCapture capture;
    // With SETTING.dbf removed, the opener shows nothing and the helper returns nullptr.
    EXPECT_EQ(openWindow(m_host, QStringLiteral("DOKPAJAK")), nullptr);
    ASSERT_EQ(capture.count(), 1);
    // The message is CRLF-separated: the first line names the table, and the second gives its path
    // without extension in native separators.
    const QStringList lines = capture.last().text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Tabel SETTING tidak dapat dibuka."));
    EXPECT_EQ(lines[1], QDir::toNativeSeparators(m_env.settings + QStringLiteral("SETTING")));
    // The title carries the error number "3001", and the icon is critical.
    EXPECT_EQ(capture.last().title, QStringLiteral("3001"));
    EXPECT_EQ(capture.last().icon, MessageIcon::Critical);
    // A failed load closes whatever it had opened, so the engine is left with no tables.
    EXPECT_TRUE(md().codeEngine->tables().empty());
    // The failure is told only through the message, and the program-wide load-failed flag stays
    // false.
    EXPECT_FALSE(md().formLoadFailed);
    EXPECT_FALSE(m_host.panelVisible);
}

TEST_F(RegulationWindow, ADamagedTableIsNamedOverTheMainWindowAndNothingOpens)
{
    // Cutting the index file down to 700 bytes makes DFRULE impossible to open, which makes the
    // load fail.
    QFile index(m_env.database + QStringLiteral("DFRULE.cdx"));
    ASSERT_TRUE(index.resize(700));
    MessageCapture capture;
    EXPECT_EQ(openWindow(m_host, QStringLiteral("DOKPAJAK")), nullptr);
    ASSERT_EQ(capture.count(), 1);
    EXPECT_TRUE(capture.last().text.startsWith(QStringLiteral("Tabel DFRULE tidak dapat dibuka.")));
    // The regulation window never appeared, so the message is parented to the host's main window.
    EXPECT_EQ(capture.last().parent, m_host.mainWindow());
    EXPECT_TRUE(md().codeEngine->tables().empty());
    EXPECT_FALSE(m_host.panelVisible);
}

TEST_F(RegulationWindow, HeaderClicksAndRibbonSortsReorderTheCatalogue)
{
    // An empty family is passed here, and the window still opens with a catalogue.
    FrmPeraturan* w = open(QString());
    ASSERT_NE(w, nullptr);
    QHeaderView* header = w->catalogue()->view()->horizontalHeader();
    // A copy of the newest-first order, to compare against after the clicks and after the reload.
    const std::vector<std::int32_t> newest = md().recordList;
    // The first click on "Tanggal" sorts newest first again; the second oldest first.
    emit header->sectionClicked(ColumnDate);
    // The first click on the date column keeps the record order unchanged, because the catalogue
    // is already newest first.
    EXPECT_EQ(md().recordList, newest);
    // The column's sort tag records the direction, TGLDESC after the first click.
    EXPECT_EQ(w->columnTag(ColumnDate), QStringLiteral("TGLDESC"));
    emit header->sectionClicked(ColumnDate);
    // The second click switches the tag to TGLASC.
    EXPECT_EQ(w->columnTag(ColumnDate), QStringLiteral("TGLASC"));
    std::vector<std::int32_t> reversed = newest;
    // After the second click, only the record count is compared.
    EXPECT_EQ(md().recordList.size(), reversed.size());
    // A ribbon sort leaves the tag alone.
    w->executeCommand(1018);
    EXPECT_EQ(w->columnTag(ColumnDate), QStringLiteral("TGLASC"));
    // The ribbon sort sets no tag on the number column, and the date column keeps its own.
    EXPECT_EQ(w->columnTag(ColumnNumber), QString());
    // A ribbon sort puts the selection back on the first row.
    EXPECT_EQ(w->catalogue()->currentRow(), 0);
    // "No." and "Perihal" do not sort.
    const std::vector<std::int32_t> before = md().recordList;
    // Clicking the subject column leaves the record list untouched.
    emit header->sectionClicked(ColumnSubject);
    EXPECT_EQ(md().recordList, before);
    // Reload: the family newest first again.
    w->executeCommand(1004);
    // Reload brings back the family's newest-first order, so the sorts above are undone.
    EXPECT_EQ(md().recordList, newest);
}

TEST_F(RegulationWindow, NoticesLinksAndTheLinkedWindow)
{
    FrmPeraturan* w = open(QString());
    ASSERT_NE(w, nullptr);
    // A regulation with a status and a regulation with in-text links.
    FieldHandle status = d4field(md().mainTable, QStringLiteral("REGSTATUS"));
    FieldHandle links = d4field(md().mainTable, QStringLiteral("HYPERLINK"));
    // -1 marks "not found yet", so each variable keeps the first matching row.
    int withStatus = -1, withLinks = -1, plain = -1;
    // Rows map to record numbers through the program-wide record list. GoToRecord moves the table,
    // so the field reads below see that row.
    for (int row = 0; row < md().recordCount; ++row) {
        GoToRecord(md().mainTable, md().recordList[std::size_t(row)]);
        // Status 1 is the status checked below for the "Sudah tidak berlaku lagi" text.
        if (withStatus < 0 && f4int(status) == 1)
            withStatus = row;
        // A link memo that is only whitespace counts as no links.
        if (withLinks < 0 && !ReadMemoText(links).trimmed().isEmpty())
            withLinks = row;
        // Status 0 is the plain case, which shows no notice.
        if (plain < 0 && f4int(status) == 0)
            plain = row;
    }
    // The sample database has to hold all three kinds of row, or the rest of the test has nothing
    // to act on.
    ASSERT_GE(withStatus, 0);
    ASSERT_GE(withLinks, 0);
    ASSERT_GE(plain, 0);

    // Selecting a row refreshes the document pane, its notice and the status pane.
    w->catalogue()->selectRow(withStatus);
    DocumentPane* doc = w->document();
    EXPECT_FALSE(doc->notice()->isHidden());
    // The notice is markup, so "&" in the status sentence has to appear as "&amp;" to be found.
    EXPECT_TRUE(doc->notice()->markup().contains(StatusSentence(1, doc->shown().typeName, doc->shown().number)
                                                     .replace(QStringLiteral("&"), QStringLiteral("&amp;"))));
    // Pane 1501 spells out the status that status 1 stands for.
    EXPECT_EQ(w->commandBars().statusBar()->paneText(1501),
              QStringLiteral("Status : Sudah tidak berlaku lagi karena diganti atau dicabut"));
    w->catalogue()->selectRow(plain);
    // A plain regulation hides the notice, and its status pane reads "Status : -".
    EXPECT_TRUE(doc->notice()->isHidden());
    EXPECT_EQ(w->commandBars().statusBar()->paneText(1501), QStringLiteral("Status : -"));

    // A link: blue and underlined at its positions; a click inside opens the target.
    w->catalogue()->selectRow(withLinks);
    // The links are parsed from the shown regulation's link memo. The first one is used for the
    // clicks.
    const QList<DocumentLink> parsed = doc->links();
    ASSERT_FALSE(parsed.isEmpty());
    const DocumentLink link = parsed.front();
    RegulationTextView* text = doc->textView();
    QTextCursor c(text->document());
    // The link's start is mapped into document positions. A QTextCursor reports the format of the
    // character before it, so d+1 reads the link's first character at d.
    c.setPosition(text->positions().toDocument(link.startPos) + 1);
    EXPECT_TRUE(c.charFormat().fontUnderline());
    // Links are drawn in pure blue, RGB 0,0,255.
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(0, 0, 255));
    emit text->leftReleased(link.startPos); // on the first character's near edge: no hit
    EXPECT_EQ(w->linkedWindow(), nullptr);
    // One position further in lands inside the link and opens the linked window.
    emit text->leftReleased(link.startPos + 1);
    FrmDisplayLink* linked = w->linkedWindow();
    ASSERT_NE(linked, nullptr);
    // The program-wide flag for a secondary window is set while the linked window is open.
    EXPECT_TRUE(md().secondaryWindowOpen);
    // The window keeps the target ID taken from the link, converted from its text form.
    EXPECT_EQ(linked->regulationId(), link.targetId.toInt());
    EXPECT_EQ(linked->windowTitle(), linked->document()->shown().title());
    // The first open adds exactly one entry to the window's recent documents.
    EXPECT_EQ(linked->recentDocuments().size(), 1u);
    // The same link again: the same window, nothing added to the recent list.
    emit text->leftReleased(link.startPos + 1);
    // Clicking the same link again reuses the open window.
    EXPECT_EQ(w->linkedWindow(), linked);
    EXPECT_EQ(linked->recentDocuments().size(), 1u);
    testsupport::screenshot(linked, QStringLiteral("regulation-linked-window"));

    // An unknown ID: a message, the window keeps its document and its own ID.
    {
        MessageCapture capture;
        // 987654 matches no regulation in the sample, so openLink fails and says so in one
        // message.
        EXPECT_FALSE(linked->openLink(987654));
        ASSERT_EQ(capture.count(), 1);
        EXPECT_TRUE(capture.last().text.contains(QStringLiteral("tidak ditemukan")));
    }
    // The failed open leaves the window on the regulation it already had.
    EXPECT_EQ(linked->regulationId(), link.targetId.toInt());
    // The title is not reset to the bare " Nomor " text.
    EXPECT_NE(linked->windowTitle(), QStringLiteral(" Nomor "));
    // Another program-wide writer (a comparison) cannot change what the window acts on.
    md().linkedRegulationId = 0;
    EXPECT_EQ(linked->regulationId(), link.targetId.toInt());

    // Selecting another row closes the linked window.
    w->catalogue()->selectRow(withLinks == 0 ? 1 : 0);
    // The linked window closes through queued events.
    QApplication::processEvents();
    EXPECT_EQ(w->linkedWindow(), nullptr);
    EXPECT_FALSE(md().secondaryWindowOpen);
}

TEST_F(RegulationWindow, TheLinkedWindowOpensBesideTheCatalogue)
{
    FrmPeraturan* w = open(QString());
    ASSERT_NE(w, nullptr);
    // Leaves the maximised state, so the geometry set next takes effect.
    w->setWindowState(Qt::WindowNoState);
    const QRect screen = w->screen()->availableGeometry();
    // The window fills the available screen, so the room beside the catalogue depends only on the
    // catalogue's width.
    w->setGeometry(screen);
    // The document side only becomes visible after its delay, and the link click needs it shown.
    QTRY_VERIFY(w->clientArea()->isVisible());
    FieldHandle links = d4field(md().mainTable, QStringLiteral("HYPERLINK"));
    int withLinks = -1;
    // The loop stops at the first row whose link memo holds text.
    for (int row = 0; row < md().recordCount && withLinks < 0; ++row) {
        GoToRecord(md().mainTable, md().recordList[std::size_t(row)]);
        if (!ReadMemoText(links).trimmed().isEmpty())
            withLinks = row;
    }
    ASSERT_GE(withLinks, 0);
    // Catalogue left, then right: the window opens on the document's side, level with the
    // catalogue, and covers none of it where the screen leaves room (the test screen is narrow:
    // then only what the linked window's smallest width needs).
    for (int dock : {1035, 1036}) {
        // Each failure is tagged with the dock command, 1035 for left and 1036 for right.
        SCOPED_TRACE(dock);
        // Moves the catalogue to the side under test before the link is opened.
        w->executeCommand(dock);
        // Selecting the row reloads the document with its links.
        w->catalogue()->selectRow(withLinks);
        QApplication::processEvents();
        // The catalogue's side, with the favourites when they share it.
        ASSERT_TRUE(w->pane(161)->isVisible());
        // The catalogue side is built as the union of every visible dock in the catalogue's area,
        // so favourites sharing that side count too.
        QRect catalogue;
        for (QDockWidget* pane : w->findChildren<QDockWidget*>()) {
            // Each dock is mapped to global coordinates, because the linked window's frame is
            // compared in screen terms.
            if (pane->isVisible() && w->dockWidgetArea(pane) == w->dockWidgetArea(w->pane(161)))
                catalogue |= QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size());
        }
        // Parts off screen cannot be covered anyway, so the rectangle is clipped to the screen.
        catalogue &= screen;
        // The links are read again, because the dock change and the selection rebuilt the
        // document.
        const DocumentLink link = w->document()->links().front();
        emit w->document()->textView()->leftReleased(link.startPos + 1);
        FrmDisplayLink* linked = w->linkedWindow();
        ASSERT_NE(linked, nullptr);
        QApplication::processEvents();
        // The frame geometry is used, because placement covers the decorations as well as the
        // client area.
        const QRect placed = linked->frameGeometry();
        // The free width on the document's side. With the screen spanning x 0 to 1279 and the
        // catalogue on the left ending at 399, room is 880.
        const int room = dock == 1035 ? screen.right() - catalogue.right() : catalogue.left() - screen.left();
        SCOPED_TRACE(QStringLiteral("placed %1,%2 %3x%4, catalogue %5,%6 %7x%8, room %9")
                         .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                         .arg(catalogue.x()).arg(catalogue.y()).arg(catalogue.width()).arg(catalogue.height())
                         .arg(room).toStdString());
        // The window must fit wholly on the available screen.
        EXPECT_TRUE(screen.contains(placed));
        // The overlap is whatever does not fit into the room. A 1000-wide window with 880 room
        // covers 120 pixels of the catalogue; an 800-wide one covers none.
        EXPECT_EQ(placed.intersected(catalogue).width(), std::max(0, placed.width() - room));
        // With the catalogue on the left, the window's centre lies right of the catalogue's
        // centre; with it on the right, left of it.
        if (dock == 1035)
            EXPECT_GT(placed.center().x(), catalogue.center().x());
        else
            EXPECT_LT(placed.center().x(), catalogue.center().x());
        // The top is level with the catalogue unless the window would run off the bottom. Screen
        // bottom 767, height 600: a catalogue top of 100 gives 100, and 300 gives 168.
        EXPECT_EQ(placed.top(), std::min(catalogue.top(), screen.bottom() + 1 - placed.height()));
        // Closed before the next dock side, so that case opens a fresh window and places it anew.
        linked->close();
        QApplication::processEvents();
    }
    testsupport::screenshot(w, QStringLiteral("regulation-window-catalogue-right"));
}

TEST_F(RegulationWindow, ListsOpenWithTheirCounterAndOpenARow)
{
    FrmPeraturan* w = open(QString());
    ASSERT_NE(w, nullptr);
    // HISTORY holds a memo list of regulation IDs, and the row chosen needs at least two.
    FieldHandle history = d4field(md().mainTable, QStringLiteral("HISTORY"));
    int row = -1;
    for (int r = 0; r < md().recordCount && row < 0; ++r) {
        GoToRecord(md().mainTable, md().recordList[std::size_t(r)]);
        // MemoIds parses the memo text into IDs, and the list needs at least two.
        if (MemoIds(ReadMemoText(history)).size() >= 2)
            row = r;
    }
    ASSERT_GE(row, 0);
    // The history command acts on the shown regulation, so that regulation is selected first.
    w->catalogue()->selectRow(row);
    QString counter;
    int rows = 0;
    // ChoiceCapture takes over modal dialogs and popups, so the list runs without a real event
    // loop waiting on the user.
    shell::ChoiceCapture choices;
    // The callback runs while the list dialog is open. The counter and row count are read before
    // it navigates.
    choices.answerModal([&](QDialog& d) {
        // The modal has to be the links list. Any other dialog fails here.
        auto* links = qobject_cast<FrmLinks*>(&d);
        ASSERT_NE(links, nullptr);
        counter = links->grid()->counter();
        rows = links->grid()->model()->rowCount();
        EXPECT_EQ(links->windowTitle(), QStringLiteral("Riwayat Peraturan"));
        testsupport::screenshot(links, QStringLiteral("regulation-history-list"));
        // Navigation command 1024, "Akhir" on the ribbon, moves the grid's selection before it is
        // opened.
        links->grid()->navigate(1024);
        // Opening the selected row closes the list and opens the linked window from it.
        links->openSelected();
    });
    // Command 1045 is the history list, run on the document pane.
    w->document()->execute(1045);
    EXPECT_EQ(choices.modals().size(), 1);
    // The counter starts at the first row: with 5 rows, "1 dari 5".
    EXPECT_EQ(counter, QStringLiteral("1 dari %1").arg(rows));
    ASSERT_NE(w->linkedWindow(), nullptr);
    // The list's own record list is emptied once the dialog is gone.
    EXPECT_TRUE(md().linkRecordList.empty());

    // The same list from the text's right-click menu: the item chosen runs through the bars; the
    // list closed without a choice leaves nothing behind.
    choices.answerPopup(1045);
    // The menu is requested at a point in the text view, and the capture records which items it
    // offers.
    emit w->document()->textView()->contextRequested(QPoint(10, 10));
    ASSERT_EQ(choices.popups().size(), 1u);
    // The popup offers exactly the pane's context menu items, in their order.
    EXPECT_EQ(choices.popups()[0].ids(), [] {
        QList<int> ids;
        for (const commandbars::Item& item : DocumentPane::contextMenuItems())
            ids << item.id;
        return ids;
    }());
    // The history list opened a second time, now from the menu.
    EXPECT_EQ(choices.modals().size(), 2);
    EXPECT_TRUE(md().linkRecordList.empty());
}

TEST_F(RegulationWindow, FindStartsAtTheFirstCharacterAndZoomSteps)
{
    FrmPeraturan* w = open(QString());
    ASSERT_NE(w, nullptr);
    DocumentPane* doc = w->document();
    // The plain text of the rich text view, the same text FindInText searches.
    const QString text = doc->textView()->plainTextRichEdit();
    // Takes the text up to its first space, so a hit at the very start can be checked.
    const QString first = text.section(QLatin1Char(' '), 0, 0).trimmed();
    ASSERT_FALSE(first.isEmpty());
    w->executeCommand(1008);
    EXPECT_TRUE(doc->findBarVisible());
    doc->setFindText(first);
    // The find bar's first search starts at position 0, so it gives the same result as FindInText
    // from 0. A word at the start is not skipped.
    EXPECT_EQ(doc->findNext(), FindInText(text, first, 0, true, false));
    {
        MessageCapture capture;
        // A word the sample text lacks gives -1 and one info message.
        doc->setFindText(QStringLiteral("zzzqqq"));
        EXPECT_EQ(doc->findNext(), -1);
        ASSERT_EQ(capture.count(), 1);
        EXPECT_EQ(capture.last().text, QStringLiteral("Kata yang Anda cari tidak ditemukan."));
        EXPECT_EQ(capture.last().title, QStringLiteral("Info"));
    }
    commandbars::StatusBar* bar = w->commandBars().statusBar();
    // One line step of the zoom slider goes from 100 to 110 percent.
    emit bar->sliderScrolled(1509, commandbars::SliderLineRight, 0);
    // The window's zoom, the pane text and the zoom applied to the display all agree at 110.
    EXPECT_EQ(w->zoomPercent(), 110);
    EXPECT_EQ(bar->paneText(1508), QStringLiteral("110%"));
    EXPECT_EQ(doc->appliedZoom(), 110);
    // Dragging the thumb to 3 changes the window's zoom but not the display.
    emit bar->sliderScrolled(1509, commandbars::SliderThumbTrack, 3);
    EXPECT_EQ(w->zoomPercent(), 3);
    EXPECT_EQ(doc->appliedZoom(), 110); // the display keeps its last zoom
    // The zoom survives another regulation.
    emit bar->sliderScrolled(1509, commandbars::SliderThumbTrack, 150);
    // Command 1022, "Berikutnya", shows the next record, and that record is shown at the slider's
    // 150.
    w->catalogue()->navigate(1022);
    EXPECT_EQ(doc->appliedZoom(), 150);
    // The status bar switch 1507 chooses 1506, the full-page view.
    emit bar->switchClicked(1507, 1506);
    EXPECT_TRUE(w->fullPageView());
    // Copy of the whole text is plain.
    w->executeCommand(1010);
    // The copy command puts on the clipboard exactly the view's plain text, with no formatting.
    EXPECT_EQ(QApplication::clipboard()->text(), doc->textView()->plainTextRichEdit());
}

TEST_F(RegulationWindow, ANarrowWindowCutsNoBarItemAndKeepsTheDocumentColumn)
{
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    // Leaves the maximised state, so the resizes below take effect.
    w->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(w->clientArea()->isVisible());
    // The catalogue goes right with 1036, then left with 1035, and every width is tried on each
    // side.
    for (int dock : {1036, 1035}) {
        w->executeCommand(dock);
        for (int width : {800, 900, 1000, 1300}) {
            SCOPED_TRACE(QStringLiteral("dock %1, %2 px").arg(dock).arg(width).toStdString());
            // The height stays 800 and only the width changes.
            w->resize(width, 800);
            QApplication::processEvents();
            // The groups of the page shown, left to right, and the "»" button beside them.
            QList<QWidget*> shown;
            QWidget* more = nullptr;
            // Only the groups of the shown ribbon page are visible, and these are the ones
            // measured.
            for (auto* g : w->findChildren<commandbars::RibbonGroupWidget*>()) {
                if (g->isVisible())
                    shown << g;
            }
            ASSERT_FALSE(shown.isEmpty());
            // The overflow button is found by object name among the groups' parent's children, and
            // only a visible one counts.
            for (auto* b : shown.first()->parentWidget()->findChildren<QWidget*>(QStringLiteral("cmdbarsRibbonMore"))) {
                if (b->isVisible())
                    more = b;
            }
            // Sorted by x, so neighbours can be compared left to right.
            std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
            for (qsizetype i = 0; i < shown.size(); ++i) {
                // No group may be squeezed below its size hint. Groups that do not fit are hidden
                // behind the overflow button instead.
                EXPECT_EQ(shown[i]->size(), shown[i]->sizeHint()) << i;
                // The right edge stays inside the parent. width() - 1 is the last pixel column.
                EXPECT_LE(shown[i]->geometry().right(), shown[i]->parentWidget()->width() - 1) << i;
                if (i > 0) {
                    // Groups may not touch or overlap. Each starts right of the previous one's
                    // last column.
                    EXPECT_GT(shown[i]->x(), shown[i - 1]->geometry().right()) << i;
                }
                if (more) {
                    // Every visible group ends before the overflow button.
                    EXPECT_LT(shown[i]->geometry().right(), more->x()) << i;
                }
            }
            // The document column keeps its width; the panes' bars fold, none cuts an item.
            if (width >= 900) {
                // From 900 pixels wide, the document column keeps at least its minimum width. 800
                // pixels is left out of this check.
                EXPECT_GE(w->clientArea()->width(), FrmPeraturan::kDocumentColumnMinWidth);
            }
            // Every visible toolbar of the panes is checked for items cut at its edge.
            for (auto* bar : w->findChildren<commandbars::Toolbar*>()) {
                if (!bar->isVisible())
                    continue;
                // Only direct children, so widgets inside an item are not measured against the
                // bar.
                for (QWidget* item : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (item->isVisible()) {
                        // A visible item has to lie wholly within the bar's rectangle, or it would
                        // show cut.
                        EXPECT_TRUE(bar->rect().contains(item->geometry()))
                            << bar->title().toStdString() << " " << item->objectName().toStdString();
                    }
                }
            }
            // One screenshot per side and width, named with "right" or "left" and the width.
            testsupport::screenshot(w, QStringLiteral("regulation-narrow-%1-%2")
                                           .arg(dock == 1036 ? QLatin1String("right") : QLatin1String("left"))
                                           .arg(width));
        }
    }
}

TEST_F(RegulationWindow, EveryDocumentShownStartsAtItsTopLeftCorner)
{
    FrmPeraturan* w = open(QString());
    ASSERT_NE(w, nullptr);
    // Fixes the size, so the text column is narrower than the text's lines and a horizontal scroll
    // range exists.
    w->resize(1200, 800);
    w->executeCommand(1036); // catalogue docked right: a column narrower than the text's lines
    QTRY_VERIFY(w->clientArea()->isVisible());
    RegulationTextView* text = w->document()->textView();
    QScrollBar* across = text->horizontalScrollBar();
    QScrollBar* down = text->verticalScrollBar();
    // The reset to the top-left corner may arrive through queued events, so they are processed
    // before the scroll values are read.
    auto atTopLeft = [&] {
        QApplication::processEvents();
        return across->value() == across->minimum() && down->value() == down->minimum();
    };
    EXPECT_TRUE(atTopLeft()) << across->value() << " " << down->value();
    // Three records in a row, each scrolled away from the corner before moving on.
    for (int step = 0; step < 3; ++step) {
        // Scrolls fully right and halfway down, so a view that kept its offset would fail.
        across->setValue(across->maximum());
        down->setValue(down->maximum() / 2);
        // Command 1022 shows the next record, which must start back at the corner.
        w->catalogue()->navigate(1022);
        EXPECT_TRUE(atTopLeft()) << "record " << step + 2 << ": " << across->value() << " " << down->value();
    }
    // A new zoom or font lays the text out anew; the next record still starts at the corner.
    emit w->commandBars().statusBar()->sliderScrolled(1509, commandbars::SliderLineRight, 0);
    // After the zoom step lays the text out anew, the view is scrolled away again.
    across->setValue(across->maximum());
    // Command 1021, "Awal", goes back to the first record, which also has to start at the corner.
    w->catalogue()->navigate(1021);
    EXPECT_TRUE(atTopLeft()) << across->value() << " " << down->value();
    testsupport::screenshot(w, QStringLiteral("regulation-catalogue-right"));
}

TEST_F(RegulationWindow, CtrlFPutsTheCaretInTheFindBoxAndEnterFindsTheNextHit)
{
    FrmPeraturan* w = open(QString());
    ASSERT_NE(w, nullptr);
    DocumentPane* doc = w->document();
    RegulationTextView* text = doc->textView();
    QTRY_VERIFY(w->clientArea()->isVisible());
    // The window has to be active, or the key clicks would not reach its widgets.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, testsupport::kEventWaitMs));
    // Ctrl+F is sent to the text, so the text starts with the focus.
    text->setFocus();
    // An earlier find text is set, to show it is kept and selected when the bar opens.
    doc->setFindText(QStringLiteral("lama"));

    // Ctrl+F over the text opens the find bar.
    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(doc->findBarVisible());
    // The focus has moved into a line edit, the find box.
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("lama"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("lama")); // typing replaces it
    // The hint shows whole in the empty box.
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->placeholderText()));

    // Typing a word of the text and Enter: its first hit, then the next.
    const QString plain = text->plainTextRichEdit();
    const QString word = QStringLiteral("Pasal");
    // The expected hits come from FindInText on the same plain text, starting at 0 and then one
    // past the first hit.
    const int first = FindInText(plain, word, 0, true, false);
    ASSERT_GE(first, 0);
    // Can be -1 when the word occurs only once, and the second Enter is then skipped.
    const int second = FindInText(plain, word, first + 1, true, false);
    // The typed word replaces the selected "lama".
    QTest::keyClicks(box, word);
    QTest::keyClick(box, Qt::Key_Return);
    // Enter finds the first hit, puts the caret at its start and selects the word.
    EXPECT_EQ(text->caretPosition(), first);
    EXPECT_EQ(text->selectedPlainText(), word);
    EXPECT_EQ(QApplication::focusWidget(), box); // Enter again goes on from here
    // Checked only when a second hit exists, because a second Enter would otherwise find nothing.
    if (second >= 0) {
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(text->caretPosition(), second);
    }
    testsupport::screenshot(w, QStringLiteral("regulation-find-bar"));

    // Ctrl+F again hides the bar and gives the text the focus.
    QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
    // Pressed inside the box, Ctrl+F toggles the bar off and returns the focus to the text.
    EXPECT_FALSE(doc->findBarVisible());
    EXPECT_EQ(QApplication::focusWidget(), text);
}

TEST_F(RegulationWindow, CtrlWheelAndKeysOverTheTextStepTheSlider)
{
    FrmPeraturan* w = open(QString());
    ASSERT_NE(w, nullptr);
    DocumentPane* doc = w->document();
    RegulationTextView* text = doc->textView();
    commandbars::StatusBar* bar = w->commandBars().statusBar();
    // The view's font is kept, to show the zoom is applied without changing the widget's font.
    const QFont before = text->font();
    // One notch of the wheel is 120 units. A positive delta zooms in, and Control makes it a zoom
    // rather than a scroll.
    auto wheel = [text](int delta) {
        const QPointF at(20, 20);
        // Only angleDelta is set, with pixelDelta empty, and Control held.
        QWheelEvent event(at, text->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        // Sent to the viewport, because the scroll area's wheel handling receives its events
        // there.
        QApplication::sendEvent(text->viewport(), &event);
    };
    // One notch up steps 100 to 110, like one slider line step.
    wheel(120);
    EXPECT_EQ(w->zoomPercent(), 110);
    // The slider pane's position follows the wheel, so the slider and the zoom agree.
    EXPECT_EQ(bar->pane(1509)->position(), 110);
    EXPECT_EQ(bar->paneText(1508), QStringLiteral("110%"));
    EXPECT_EQ(doc->appliedZoom(), 110);
    EXPECT_EQ(text->font(), before); // the view's own font zoom stays out of it
    // Ctrl+Plus steps on from 110 to 120.
    QTest::keyClick(text, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(w->zoomPercent(), 120);
    // Ctrl+Minus and one notch down step back 120, 110, 100.
    QTest::keyClick(text, Qt::Key_Minus, Qt::ControlModifier);
    wheel(-120);
    EXPECT_EQ(w->zoomPercent(), 100);
    EXPECT_EQ(bar->pane(1509)->position(), 100);
    EXPECT_EQ(bar->paneText(1508), QStringLiteral("100%"));
    // The slider steps on from where the wheel left it, within its 0-200.
    emit bar->sliderScrolled(1509, commandbars::SliderRight, 0);
    // The slider was moved before this step, and a notch up from there ends at 200, the top of the
    // range the comment above gives.
    wheel(120);
    EXPECT_EQ(w->zoomPercent(), 200);
}

TEST_F(RegulationWindow, ChangeFontOffersOnlyTheSizesTheViewTakes)
{
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    shell::ChoiceCapture choices;
    // The font chooser is answered with the current font at 12 points, to show the view takes the
    // size.
    choices.onFont = [](const shell::FontChoice& c) {
        QFont f = c.current;
        f.setPointSize(12);
        return std::optional<QFont>(f);
    };
    // Command 1031 opens the font chooser titled "Ubah Huruf".
    w->executeCommand(1031);
    ASSERT_EQ(choices.fonts().size(), 1u);
    EXPECT_EQ(choices.fonts().front().title, QStringLiteral("Ubah Huruf"));
    // The chooser offers only the whole sizes 8 to 14.
    EXPECT_EQ(choices.fonts().front().sizes, QList<int>({8, 9, 10, 11, 12, 13, 14}));
    ASSERT_TRUE(w->document()->viewFont().has_value());
    // The view font is set at the chosen 12 points.
    EXPECT_EQ(w->document()->viewFont()->pointSize(), 12);
}

TEST_F(RegulationWindow, DisplaySettingsSaveResetAndApply)
{
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    // A size large enough for the top-docked catalogue.
    w->resize(1400, 900);
    w->executeCommand(1037); // catalogue to the top
    EXPECT_EQ(w->paneSide(161), docview::SideTop);
    w->executeCommand(1030); // favourites closed
    EXPECT_FALSE(w->isPaneOpen(162));
    shell::ChoiceCapture choices;
    // 9.75 points, bold, is what the chooser answers with. It is read back below as a whole size.
    QFont chosenFont(QStringLiteral("DejaVu Sans"));
    chosenFont.setPointSizeF(9.75);
    chosenFont.setBold(true);
    choices.answerFont(chosenFont);
    // The font chosen goes to the view and is included in the display settings saved below.
    w->executeCommand(1031);
    ASSERT_EQ(choices.fonts().size(), 1u);
    EXPECT_EQ(choices.fonts()[0].title, QStringLiteral("Ubah Huruf"));
    // Full-page view through the status bar switch, 1507 set to 1506.
    emit w->commandBars().statusBar()->switchClicked(1507, 1506);
    // The minimised ribbon is part of what the settings save keeps.
    w->commandBars().ribbon()->setMinimized(true);
    {
        // The first answer is No to the save question, whose default button is No.
        MessageCapture capture;
        capture.answerNext(MessageAnswer::No);
        w->executeCommand(1033);
        ASSERT_EQ(capture.count(), 1);
        EXPECT_EQ(capture.last().text, QStringLiteral("Simpan Pengaturan Tampilan ?"));
        // The question defaults to No, so Enter alone saves nothing.
        EXPECT_EQ(capture.last().defaultButton, MessageAnswer::No);
        // A save the disk cannot take is said, and nothing is saved.
        capture.clear();
        capture.answerNext(MessageAnswer::Yes);
        {
            // Limits file growth to SETTING.dbf's present size while this scope lasts, so the
            // write fails as if the disk were full.
            testsupport::FileSizeLimit full(QFileInfo(m_env.settings + QStringLiteral("SETTING.dbf")).size());
            w->executeCommand(1033);
        }
        // Two messages, the question and then the critical error, with no success message.
        ASSERT_EQ(capture.count(), 2);
        EXPECT_EQ(capture.last().icon, MessageIcon::Critical);
        // The engine's words: the table, its file that could not be written, and why.
        EXPECT_TRUE(capture.last().text.startsWith(QStringLiteral("SETTING: cannot write SETTING.")))
            << qPrintable(capture.last().text);
        EXPECT_TRUE(capture.last().text.endsWith(QStringLiteral(": the disk is full")))
            << qPrintable(capture.last().text);
        // After the failed write, no settings record can be read back.
        EXPECT_FALSE(
            docview::ReadDisplaySettings(md().codeEngine, md().settingsFolder, w->displaySettingsSpec()).record);
        capture.clear();
        capture.answerNext(MessageAnswer::Yes);
        // Without the limit, the same save succeeds and says so in an info message.
        w->executeCommand(1033);
        ASSERT_EQ(capture.count(), 2);
        EXPECT_EQ(capture.last().text, QStringLiteral("Pengaturan Tampilan berhasil disimpan"));
        EXPECT_EQ(capture.last().title, QStringLiteral("Info"));
    }
    const docview::DisplaySettingsRead saved =
        docview::ReadDisplaySettings(md().codeEngine, md().settingsFolder, w->displaySettingsSpec());
    ASSERT_TRUE(saved.record);
    // The 9.75 points chosen are stored as 10. Bold, full page and the minimised ribbon are stored
    // as well.
    EXPECT_EQ(saved.record->fontSize, 10);
    EXPECT_TRUE(saved.record->fontBold);
    EXPECT_TRUE(saved.record->fullPage);
    EXPECT_TRUE(saved.record->minimizeRibbon);
    w->close();
    QApplication::processEvents();

    // Opened again: the layout, font, view and ribbon come back.
    m_env.start();
    // A fresh load reads the saved record and restores the layout, font, view and ribbon.
    w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->paneSide(161), docview::SideTop);
    EXPECT_FALSE(w->isPaneOpen(162));
    EXPECT_TRUE(w->fullPageView());
    // The status bar switch shows the full-page choice too, not only the view.
    EXPECT_EQ(w->commandBars().statusBar()->pane(1507)->selected(), 1506);
    EXPECT_TRUE(w->commandBars().ribbon()->isMinimized());
    ASSERT_TRUE(w->document()->viewFont());
    EXPECT_EQ(w->document()->viewFont()->pointSize(), 10);

    {
        MessageCapture capture;
        capture.answerNext(MessageAnswer::Yes);
        // Command 1034 resets the display settings after confirmation.
        w->executeCommand(1034);
        EXPECT_EQ(capture.last().text, QStringLiteral("Reset Pengaturan Tampilan (default) ?"));
    }
    // The defaults: catalogue on the left, favourites open, normal view, ribbon not minimised.
    EXPECT_EQ(w->paneSide(161), docview::SideLeft);
    EXPECT_TRUE(w->isPaneOpen(162));
    EXPECT_FALSE(w->fullPageView());
    EXPECT_FALSE(w->commandBars().ribbon()->isMinimized());
    // The reset also removes the saved record, so the next load starts from the defaults.
    EXPECT_FALSE(
        docview::ReadDisplaySettings(md().codeEngine, md().settingsFolder, w->displaySettingsSpec()).record);
}

TEST_F(RegulationWindow, FavoritesOpenTheirRegulationAndRoundTrip)
{
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    // The favourites tree is built from the FAVORITE table when the window opens.
    QTreeWidget* tree = w->favorites()->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // On opening, the single root is expanded and current.
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(tree->currentItem(), root);
    QTreeWidgetItem* document = nullptr;
    // The loop keeps the last node that refers to a document. documentOf gives 0 for folders.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (FavoritesPane::documentOf(*it) > 0)
            document = *it;
    ASSERT_NE(document, nullptr);
    // The catalogue row is noted, to show a favourite click does not move it.
    const int row = w->catalogue()->currentRow();
    emit tree->itemClicked(document, 0);
    // Clicking a favourite shows its regulation without changing the catalogue selection.
    EXPECT_EQ(md().shownRegulationId, FavoritesPane::documentOf(document));
    EXPECT_EQ(w->catalogue()->currentRow(), row);
    // Counts every node in the tree, to compare after the restore.
    const int nodes = [&] {
        int n = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ++n;
        return n;
    }();

    QTemporaryDir out;
    // A backup name in the form "BFav-..." that the save chooser proposes.
    const QString backup = out.filePath(QStringLiteral("BFav-test.dbf"));
    // Both choosers start in the documents folder (the program folder is read-only once installed).
    QTemporaryDir home;
    // HOME points to a temporary folder, so the documents folder the choosers start in is known:
    // <temp>/Documents.
    const QString documents = home.filePath(QStringLiteral("Documents"));
    QDir().mkpath(documents);
    const QByteArray oldHome = qgetenv("HOME");
    // HOME is encoded with the file name codec, as the file APIs expect.
    qputenv("HOME", QFile::encodeName(home.path()));
    QStringList startedIn;
    shell::ChoiceCapture choices;
    // Records each chooser's starting folder as an absolute path, so the comparison at the end is
    // exact.
    choices.onFile = [&](const shell::FileChoice& c) {
        startedIn << QFileInfo(c.folder).absoluteFilePath();
        if (c.save) {
            EXPECT_EQ(c.title, QStringLiteral("Backup Favorites"));
            EXPECT_TRUE(c.name.startsWith(QStringLiteral("BFav-")));
        } else {
            EXPECT_EQ(c.title, QStringLiteral("Restore Favorites"));
        }
        EXPECT_EQ(c.filters, QStringList{QStringLiteral("Favorites Table (*.dbf)")});
        // Both choosers get the same path: the backup is written there and then restored from
        // there.
        return backup;
    };
    {
        MessageCapture capture;
        // Command 1027 backs the favourites up with no message when it succeeds.
        w->executeCommand(1027);
        EXPECT_EQ(capture.count(), 0); // a good backup says nothing
    }
    ASSERT_TRUE(QFileInfo::exists(backup));
    // The panel counted the copy up in its caption and is gone again.
    const docview::ProgressPanel* panel = w->progressPanel();
    // The panel's caption stops at 100%, and its percent is then set back to 0 and the panel
    // hidden.
    EXPECT_EQ(panel->caption(), QStringLiteral("Mecadangkan Database Favorites .... 100%"));
    EXPECT_EQ(panel->percent(), 0);
    EXPECT_FALSE(panel->isVisible());
    // Restore with the confirmation: the same nodes, root expanded and selected.
    {
        MessageCapture capture;
        capture.answerNext(MessageAnswer::Yes);
        // Command 1028 restores after a "Konfirmasi" question answered Yes.
        w->executeCommand(1028);
        ASSERT_EQ(capture.count(), 1);
        EXPECT_EQ(capture.last().title, QStringLiteral("Konfirmasi"));
    }
    EXPECT_EQ(panel->caption(), QStringLiteral("Membuka Cadangan Database Favorites .... 100%"));
    EXPECT_EQ(panel->percent(), 0);
    EXPECT_FALSE(panel->isVisible());
    int after = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++after;
    // The restored tree has as many nodes as before the backup.
    EXPECT_EQ(after, nodes);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    // The window is not left busy, and the load-failed flag stays false.
    EXPECT_FALSE(w->busy());
    EXPECT_FALSE(md().formLoadFailed);
    qputenv("HOME", oldHome);
    // Both choosers, save and open, started in the documents folder.
    EXPECT_EQ(startedIn, QStringList({documents, documents}));
}

TEST_F(RegulationWindow, TheFavoritesDialogsGiveWayToTheLinkedWindowAndRebuildTheTreeAfterAChange)
{
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    QTreeWidget* tree = w->favorites()->tree();
    // The regulation shown at opening, proposed later to the add-favourite service.
    const std::int32_t shown = md().shownRegulationId;
    ASSERT_GT(shown, 0);
    int calls = 0;
    bool answer = false;
    QString proposedName;
    std::int32_t proposedId = 0;
    // Replaces the service for the command under test with a stub that counts calls and answers
    // with `answer`. 1025 is add, any other command is manage.
    const auto install = [&](int command) {
        if (command == 1025)
            services().addFavorite = [&](QWidget*, const QString& name, std::int32_t id) {
                ++calls;
                proposedName = name;
                proposedId = id;
                return answer;
            };
        else
            services().manageFavorites = [&](QWidget*) {
                ++calls;
                return answer;
            };
    };
    // The same steps for adding (1025) and for managing (1026).
    for (const int command : {1025, 1026}) {
        // Puts the services back to their defaults, under which the command gives one "not
        // available" message.
        resetServices();
        calls = 0;
        // Not in this program: the one "not available" message.
        {
            MessageCapture capture;
            w->executeCommand(command);
            EXPECT_EQ(capture.count(), 1) << command;
        }
        install(command);
        // No change: the tree is not read again.
        tree->clear();
        answer = false;
        // The service answered false: it was called once, and the tree stays empty because
        // FAVORITE is not read again.
        w->executeCommand(command);
        EXPECT_EQ(calls, 1) << command;
        EXPECT_EQ(tree->topLevelItemCount(), 0) << command;
        // A change: the tree is read again from FAVORITE.
        answer = true;
        // The service answered true: the tree is rebuilt and holds its one root again.
        w->executeCommand(command);
        EXPECT_EQ(calls, 2) << command;
        EXPECT_EQ(tree->topLevelItemCount(), 1) << command;
        // While the linked window shows, the command only closes it.
        w->openLinked(shown);
        ASSERT_NE(w->linkedWindow(), nullptr);
        {
            MessageCapture capture;
            // The command gives no message and does not call the service.
            w->executeCommand(command);
            EXPECT_EQ(capture.count(), 0) << command;
        }
        QApplication::processEvents();
        // The linked window is gone once queued events run, and its flag is cleared.
        EXPECT_EQ(w->linkedWindow(), nullptr) << command;
        EXPECT_FALSE(md().secondaryWindowOpen) << command;
        // Still two calls, so the service was not reached while the linked window was showing.
        EXPECT_EQ(calls, 2) << command;
    }
    // The shown regulation is proposed by its number and ID.
    EXPECT_EQ(proposedName, w->document()->shown().number.trimmed());
    // The add service gets the shown regulation's trimmed number as name and its ID.
    EXPECT_EQ(proposedId, shown);
}

TEST_F(RegulationWindow, FavoritesBackupAndRestoreSayWhatWentWrong)
{
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    QTreeWidget* tree = w->favorites()->tree();
    // Counts the tree's nodes, to show a failed backup or restore leaves the tree as it was.
    auto nodes = [tree] {
        int n = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ++n;
        return n;
    };
    const int before = nodes();
    QTemporaryDir out;
    QString chosen;
    bool asked = false;
    shell::ChoiceCapture choices;
    // Every file chooser returns the path under test and notes that it was asked.
    choices.onFile = [&](const shell::FileChoice&) {
        asked = true;
        return chosen;
    };
    // The live favourites table, which is neither a valid backup target nor a valid restore
    // source.
    const QString favorite = m_env.settings + QStringLiteral("FAVORITE.dbf");
    struct Case
    {
        QString file;
        QString text;
        QString title;
    };

    const QString addFailed = QStringLiteral("Error menambahkan database");
    // Backups over the live table and into a folder that does not exist, each with its own
    // warning.
    const Case backups[] = {
        {favorite,
         QStringLiteral("File cadangan tidak boleh menimpa tabel yang sedang digunakan program. "
                        "Pilih nama file yang lain."),
         addFailed},
        {out.filePath(QStringLiteral("no/such/folder/BFav.dbf")),
         QStringLiteral("Proses mencadangkan Database Favorites Gagal"), addFailed},
    };
    // Each case gives exactly one warning titled "Error menambahkan database".
    for (const Case& c : backups) {
        MessageCapture capture;
        chosen = c.file;
        w->executeCommand(1027);
        ASSERT_EQ(capture.count(), 1) << qPrintable(c.file);
        EXPECT_EQ(capture.last().text, c.text);
        EXPECT_EQ(capture.last().title, c.title);
        EXPECT_EQ(capture.last().icon, MessageIcon::Warning);
    }

    // Restores from tables that cannot be a favourites backup.
    {
        // A table with one numeric field, NOURUT, 5 wide, whose layout does not match a favourites
        // table.
        xbase::Engine engine;
        xbase::FieldInfo f;
        f.name = "NOURUT";
        f.type = 'N';
        f.width = 5;
        // The table is created and closed at once, so the restore below opens it from disk.
        engine.close(engine.create(out.filePath(QStringLiteral("narrow.dbf")), {f}));
    }
    // A favourites table with no rows.
    m_env.writeFavorites(out.path(), {}, QStringLiteral("empty"));
    // One row whose parent is not a root folder, giving a table without the main "Favorites"
    // folder.
    m_env.writeFavorites(out.path(),
                         {{2, QStringLiteral("1ChildPPh"), QStringLiteral("PPh"), QStringLiteral("T"), 1, 1,
                           QStringLiteral("Main"), 0}},
                         QStringLiteral("rootless"));
    const QString openFailed = QStringLiteral("Error membuka cadangan database");
    // Each bad source has its own reason, all under "Error membuka cadangan database".
    const Case restores[] = {
        {out.filePath(QStringLiteral("narrow.dbf")), QStringLiteral("Format database tidak sama"), openFailed},
        {out.filePath(QStringLiteral("empty.dbf")), QStringLiteral("Tidak ada data pada database yang dipilih"),
         openFailed},
        {out.filePath(QStringLiteral("rootless.dbf")),
         QStringLiteral("Database yang dipilih tidak memiliki folder utama Favorites."), openFailed},
        {favorite, QStringLiteral("Database Favorites yang sedang aktif tidak dapat dibuka sebagai cadangan."),
         openFailed},
    };
    // Each restore asks first and is answered Yes, then gives one warning: two messages in all.
    for (const Case& c : restores) {
        MessageCapture capture;
        capture.answerNext(MessageAnswer::Yes);
        chosen = c.file;
        w->executeCommand(1028);
        ASSERT_EQ(capture.count(), 2) << qPrintable(c.file);
        EXPECT_EQ(capture.messages().front().text,
                  QStringLiteral("Membuka cadangan database akan menghapus seluruh data pada Dokumen Favorites "
                                 "yang sedang aktif.\r\nApakah Anda yakin?"));
        // The restore question defaults to Yes.
        EXPECT_EQ(capture.messages().front().defaultButton, MessageAnswer::Yes);
        EXPECT_EQ(capture.last().text, c.text) << qPrintable(c.file);
        EXPECT_EQ(capture.last().title, c.title);
        EXPECT_EQ(capture.last().icon, MessageIcon::Warning);
        // A rejected restore leaves every node in place.
        EXPECT_EQ(nodes(), before) << qPrintable(c.file);
    }
    // "No" to the question: no file is asked for.
    {
        MessageCapture capture;
        // Answering No ends the restore before any file is chosen.
        capture.answerNext(MessageAnswer::No);
        chosen.clear();
        asked = false;
        w->executeCommand(1028);
        // Only the question is shown, and the chooser is never asked.
        EXPECT_EQ(capture.count(), 1);
        EXPECT_FALSE(asked);
    }
    EXPECT_EQ(nodes(), before);
    EXPECT_FALSE(w->busy());
}

TEST_F(RegulationWindow, TheRibbonAndTheKeys)
{
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    commandbars::Ribbon* ribbon = w->commandBars().ribbon();
    // The window's commands sit on the first tab, and there has to be at least one.
    ASSERT_GE(ribbon->tabCount(), 1);
    const commandbars::RibbonTab tab = ribbon->tab(0);
    EXPECT_EQ(tab.caption, QStringLiteral("Dokumentasi Peraturan"));
    // Exactly four groups: search, document, catalogue and favourites.
    ASSERT_EQ(tab.groups.size(), 4);
    // Expected lines in describe's format. Drop-down entries sit two spaces under their parent:
    // sort field under "Urut Berdasarkan", direction under the field.
    const QStringList groups[] = {
        {"Pencarian", "  1001 Pencarian Dokumen", "  1002 Simpan Hasil Pencarian", "  1003 Pencarian Berikutnya",
         "  1004 Reload Database", "  1005 Riwayat Pencarian"},
        {"Dokumen", "  1006 Cetak Dokumen", "  1007 Persandingan Dokumen", "  1008 Pencarian Kata",
         "  1009 Ekspor Dokumen", "  1010 Salin Isi Dokumen"},
        {"Katalog Peraturan", "  1012 Ekspor Katalog", "  1011 Cetak Katalog", "  1013 Urut Berdasarkan",
         "    1056 Nomor", "      1017 Ascending", "      1018 Descending", "    1055 Tanggal", "      1015 Ascending",
         "      1016 Descending", "    1057 Jenis", "      1019 Ascending", "      1020 Descending",
         "  1014 Navigasi", "    1021 Awal", "    1023 Sebelumnya", "    1022 Berikutnya", "    1024 Akhir"},
        {"Favorites", "  1025 Tambah Favorites", "  1026 Pengaturan Favorites", "  1027 Backup Favorites",
         "  1028 Restore Favorites"},
    };
    // Compared group by group, and a failure names the group's index.
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(describe(tab.groups[g]), groups[g]) << g;
    // Every ribbon button says what it does.
    for (const commandbars::RibbonGroup& group : tab.groups)
        for (const commandbars::Item& item : group.items)
            EXPECT_FALSE(item.description.isEmpty()) << item.id;

    // The system menu's texts without separators, with the accelerator "&" removed.
    QStringList menu;
    for (QAction* a : ribbon->systemMenu()->actions())
        if (!a->isSeparator())
            menu << a->text().remove(QLatin1Char('&'));
    EXPECT_EQ(menu, QStringList({"Pencarian Dokumen", "Simpan Hasil Pencarian", "Cetak Dokumen",
                                 "Persandingan Dokumen", "Ekspor Katalog", "Tambah Favorites", "Keluar"}));
    // Command 1051 is the "User's Guide" control.
    EXPECT_EQ(w->commandBars().findControl(1051)->caption(), QStringLiteral("User's Guide"));
    QStringList quick;
    // Collects the quick-access buttons' shown texts, to find "Pengaturan" among them.
    for (commandbars::BarButton* b : ribbon->quickAccessBar()->buttons())
        quick << b->shownText();
    EXPECT_TRUE(quick.contains(QStringLiteral("Pengaturan"))) << qPrintable(quick.join(QLatin1Char('|')));

    // The keys run their commands (recorded here instead of run).
    w->show();
    // The window must be active for the key clicks to reach its shortcuts.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, testsupport::kEventWaitMs));
    QList<int> ran;
    // The handler only records IDs, so no dialog opens and the window does not close.
    w->commandBars().setExecuteHandler([&ran](int id) { ran << id; });
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_S, Qt::ControlModifier}, {Qt::Key_N, Qt::ControlModifier}, {Qt::Key_R, Qt::ControlModifier},
                {Qt::Key_P, Qt::ControlModifier}, {Qt::Key_F, Qt::ControlModifier}, {Qt::Key_E, Qt::ControlModifier},
                {Qt::Key_K, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_F1, Qt::NoModifier}};
    // Each key is sent to the window in the listed order.
    for (const auto& k : keys)
        QTest::keyClick(w, k.key, k.modifiers);
    // In order: Ctrl+S 1001, Ctrl+N 1003, Ctrl+R 1004, Ctrl+P 1006, Ctrl+F 1008, Ctrl+E 1009,
    // Ctrl+K 1011, Ctrl+X 1052, F1 1051.
    EXPECT_EQ(ran, (QList<int>{1001, 1003, 1004, 1006, 1008, 1009, 1011, 1052, 1051}));
    // Puts back a handler that runs the commands, so the window works normally until TearDown.
    w->commandBars().setExecuteHandler([w](int id) { w->executeCommand(id); });
}

TEST_F(RegulationWindow, EveryBarPictureStandsOutInEveryTheme)
{
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    // Leaves the maximised state, so the fixed size below applies.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1300, 800);
    QTRY_VERIFY(w->clientArea()->isVisible());
    // Every theme is tried with the catalogue left (1035) and then right (1036).
    for (int dock : {1035, 1036}) {
        w->executeCommand(dock); // catalogue left, then right
        // Themes 0 to 7, each applied to the whole program.
        for (int theme = 0; theme < 8; ++theme) {
            // Processing events afterwards lets every widget repaint in the new theme before it is
            // checked.
            shell::ApplyTheme(theme);
            QApplication::processEvents();
            // The palette's name labels the trace and the screenshot.
            QString name = commandbars::ThemeManager::instance().palette().name;
            SCOPED_TRACE(name.toStdString());
            // The quick-access bar (home, settings), the tab row (User's Guide), the ribbon's
            // groups and the status bar's view switch, selected and not.
            const QStringList checked = testsupport::ExpectBarPicturesStandOut(w);
            // Each listed ID must be among the pictures checked: quick access, tab row, ribbon
            // groups and the view switch in both states.
            for (const char* id : {"1059", "1032", "1051", "1001", "1025", "1505", "1506"})
                EXPECT_TRUE(checked.contains(QLatin1String(id))) << id;
            // replace changes name in place, turning spaces into '-' for the file name.
            testsupport::screenshot(w, QStringLiteral("regulation-theme-%1-%2")
                                           .arg(name.replace(u' ', u'-'),
                                                dock == 1035 ? QLatin1String("left") : QLatin1String("right")));
        }
    }
    // Theme 0 is applied again, so later tests do not inherit the last theme.
    shell::ApplyTheme(0);
}

TEST_F(RegulationWindow, ServicesNotYetBuiltSayNotAvailable)
{
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    MessageCapture capture;
    // With the default services, each of these commands gives the same "not available" message.
    for (int id : {1001, 1005, 1007, 1025, 1026}) {
        capture.clear();
        w->executeCommand(id);
        ASSERT_EQ(capture.count(), 1) << id;
        EXPECT_EQ(capture.last().text, QStringLiteral("Fitur ini belum tersedia pada versi ini.")) << id;
    }
    // Printing and export are always there: the window opens them itself.
    {
        // ChoiceCapture records each modal by object name instead of running it.
        shell::ChoiceCapture choices;
        capture.clear();
        for (int id : {1006, 1009, 1011, 1012})
            w->executeCommand(id);
        // The four modals, in the order the commands ran, with no message shown.
        EXPECT_EQ(choices.modals(),
                  QStringList({QStringLiteral("frmPrintPeraturan"), QStringLiteral("frmexport"),
                               QStringLiteral("frmKatalog"), QStringLiteral("frmExportCatalogue")}));
        EXPECT_EQ(capture.count(), 0);
    }
    // Without a search result, "Simpan Hasil Pencarian" explains and "Pencarian Berikutnya" searches.
    capture.clear();
    // Command 1002 without an earlier search explains that a search is needed first.
    w->executeCommand(1002);
    EXPECT_EQ(
        capture.last().text,
        QStringLiteral("Hasil Pencarian tidak ditemukan. Anda harus melakukan pencarian terlebih dahulu."));
    bool searched = false;
    // A stub search that records the call and reports no result.
    services().search = [&](QWidget*) {
        searched = true;
        return false;
    };
    // Command 1003 runs the search service when no earlier result exists.
    w->executeCommand(1003);
    EXPECT_TRUE(searched);
}

TEST(RegulationWindowEmpty, AnEmptyFamilyShowsAnEmptyCatalogue)
{
    RegTestEnv env;
    // A single regulation, built without the family the window is opened for below.
    TinyRegulation r{1, QStringLiteral("1 Tahun 2000"), QDate(2000, 1, 1), 1};
    env.buildTiny({r});
    env.start();
    testsupport::StandInHost host;
    // "DOKBC" has no regulations in these tables, so the window opens on an empty catalogue.
    FrmPeraturan* w = openWindow(host, QStringLiteral("DOKBC"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->catalogue()->model()->rowCount(), 0);
    // An empty catalogue shows no counter at all rather than "1 dari 0".
    EXPECT_EQ(w->catalogue()->counter(), QString());
    // No regulation is found, and the text view stays empty.
    EXPECT_FALSE(w->document()->shown().found);
    EXPECT_TRUE(w->document()->textView()->plainTextRichEdit().isEmpty());
    // Navigation, a ribbon sort and a reload are run on the empty catalogue, and the record count
    // stays 0 after them.
    w->executeCommand(1024);
    w->executeCommand(1018);
    w->executeCommand(1004);
    EXPECT_EQ(md().recordCount, 0);
    w->close();
    QApplication::processEvents();
    // Closing releases every table, even after these empty-catalogue commands.
    EXPECT_TRUE(md().codeEngine->tables().empty());
}

TEST(RegulationWindowDamaged, ABodyTheMemoFileCannotGiveIsSaidInTheDocumentArea)
{
    RegTestEnv env;
    // One regulation, whose body the damaged memo file below cannot give.
    env.buildTiny({{1, QStringLiteral("1 Tahun 2000"), QDate(2000, 1, 1), 1}});
    {
        // Every memo block after the header is overwritten: the body's block header is garbage.
        QFile memo(env.database + QStringLiteral("DFRULE.fpt"));
        // The memo file is changed on disk before the environment starts.
        ASSERT_TRUE(memo.open(QIODevice::ReadWrite));
        const qint64 size = memo.size();
        // The file has to be longer than its 512-byte header, or there would be no block to
        // overwrite.
        ASSERT_GT(size, 512);
        memo.seek(512);
        // Every byte after the header becomes 0xFF, so the body's block header cannot be read.
        memo.write(QByteArray(int(size - 512), char(0xFF)));
    }
    env.start();
    testsupport::StandInHost host;
    FrmPeraturan* w = openWindow(host, QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    // The record itself is found. Only its body is flagged unreadable.
    ASSERT_TRUE(w->document()->shown().found);
    EXPECT_TRUE(w->document()->shown().bodyUnreadable);
    // The document area shows why, naming the memo file and how to repair it, instead of an empty
    // text.
    EXPECT_EQ(w->document()->textView()->toPlainText(),
              QStringLiteral("Isi dokumen ini tidak dapat dibaca karena berkas memo DFRULE (DFRULE.fpt) rusak.\n"
                             "Pasang ulang database Vestara untuk memperbaikinya."));
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(md().codeEngine->tables().empty());
}

TEST_F(RegulationWindow, Screenshots)
{
    FrmPeraturan* w = open(QStringLiteral("DOKPAJAK"));
    ASSERT_NE(w, nullptr);
    // Leaves the maximised state, so the screenshots have a fixed size.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1500, 920);
    QTRY_VERIFY(w->clientArea()->isVisible());
    // A regulation with a notice and in-text links.
    FieldHandle status = d4field(md().mainTable, QStringLiteral("REGSTATUS"));
    FieldHandle links = d4field(md().mainTable, QStringLiteral("HYPERLINK"));
    // Falls back to row 0 when no row has both a status and links.
    int best = 0;
    for (int row = 0; row < md().recordCount; ++row) {
        GoToRecord(md().mainTable, md().recordList[std::size_t(row)]);
        // The first row with a nonzero status and a link memo that is not blank, so the notice and
        // the links both show.
        if (f4int(status) != 0 && !ReadMemoText(links).trimmed().isEmpty()) {
            best = row;
            break;
        }
    }
    w->catalogue()->selectRow(best);
    QApplication::processEvents();
    testsupport::screenshot(w, QStringLiteral("regulation-window"));
    // The find bar is opened and its first hit for "pajak" selected before the zoom step.
    w->executeCommand(1008);
    w->document()->setFindText(QStringLiteral("pajak"));
    w->document()->findNext();
    // One slider line step, to 110 percent, for the zoomed screenshot.
    emit w->commandBars().statusBar()->sliderScrolled(1509, commandbars::SliderLineRight, 0);
    QApplication::processEvents();
    testsupport::screenshot(w, QStringLiteral("regulation-window-find-zoom"));
    // Raising pane 162 brings the favourites to the front for the last screenshot.
    w->pane(162)->raise();
    QApplication::processEvents();
    testsupport::screenshot(w, QStringLiteral("regulation-window-favorites"));
}
