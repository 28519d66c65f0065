// The catalogue window frame through a small window made on it the way a feature's window is: its
// opener and tables, catalogue, sorts, navigation, panes, view and zoom kept in step with the text
// control (Ctrl+wheel, Ctrl+plus/minus), display settings, and the close path. A second window of
// rows in memory shows the command guard's two kinds and when new rows show.
#include "commandbars/statusbar.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "docview/cataloguegrid.h"
#include "docview/cataloguewindow.h"
#include "docview/commandids.h"
#include "docview/commandtexts.h"
#include "docview/textviewer.h"
#include "shell/features.h"
#include "support/smalltables.h"
#include "support/standinhost.h"
#include "testsupport.h"
#include "textcontrol/textcontrol.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using namespace common;
using namespace docview;
using testsupport::Field;

namespace {

// DFCONTOH with its category joined.
const FeatureTableSet& sampleTables()
{
    static const FeatureTableSet set{
        .tables = {{TableSlot::Main, TableFolder::Database, "DFCONTOH"},
                   {TableSlot::Lookup, TableFolder::Database, "LISTKATEGORI"}},
        .optimised = {TableSlot::Main, TableSlot::Lookup},
        .joins = {{"LISTKATEGORI", QStringLiteral("IDKATEGORI"), QStringLiteral("IDKAT_TG")}}};
    return set;
}

QByteArray rtf(const QString& text)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 " + text.toLatin1() + "\\par}";
}

// A feature window as small as the frame allows: a catalogue of DFCONTOH with its category joined,
// and the selected row's body in the text-control viewer. Its configuration, its rows, its
// document, what a row shows and its one command of its own are all it writes.
CatalogueWindowConfig ContohWindowConfig()
{
    CatalogueWindowConfig c;
    c.caption = QStringLiteral("Dokumentasi Contoh");
    c.tabCaption = QStringLiteral("Dokumentasi Contoh");
    c.groups = {{ribbon::CatalogueGroup,
                 QStringLiteral("Katalog Contoh"),
                 {CommandSpec::button(cmd::SortFirstAsc, QStringLiteral("Tanggal Ascending")),
                  CommandSpec::button(cmd::Last, QStringLiteral("Akhir")),
                  ReloadCommand(cmd::Reload, QStringLiteral("contoh"))}}};
    StatusPaneSpec caption;
    caption.id = pane::Caption;
    caption.stretch = true;
    c.statusPanes = {caption};
    c.display.key = QStringLiteral("Contoh");
    c.display.fullPage = true;
    c.catalogue = CatalogueConfig{};
    c.panes = {{pane::Catalogue, QStringLiteral("Katalog Contoh")}};
    c.tables = sampleTables();
    c.tablesOpenedBy = TablesOpenedBy::Opener; // the opener lists them (contohOpener)
    return c;
}

class FrmContoh : public CatalogueWindow
{
public:
    explicit FrmContoh(shell::MainWindowHost* host, CatalogueWindowConfig config = ContohWindowConfig())
        : CatalogueWindow(std::move(config), host)
    {}

    TextViewer* viewer() const { return m_viewer; }
    // The reload as a button of the window's own would run it, outside any command.
    void reloadOutsideCommand()
    {
        runWithReloadPanel(QStringLiteral("Reload Database  .... "), [this] { listAll(); });
    }
    using CatalogueWindow::showInfo;

protected:
    std::shared_ptr<CatalogueRows> catalogueRows() const override
    {
        using C = CatalogueColumn;
        return std::make_shared<RecordListRows>(
            md(), QList<C>{C::rowNumber(QStringLiteral("No."), 30),
                           C::field(QStringLiteral("Nama"), 150, TableSlot::Main, QStringLiteral("NAMA")),
                           C::field(QStringLiteral("Tanggal"), 75, TableSlot::Main, QStringLiteral("TGL"),
                                    CellFormat::Date)
                               .sortedBy(QStringLiteral("TGL"))
                               .inRibbon(RibbonSort::First),
                           C::field(QStringLiteral("Kategori"), 120, TableSlot::Lookup,
                                    QStringLiteral("KATEGORI"))});
    }

    DocumentHalf* createDocument() override
    {
        TextViewerOptions options;
        options.pageCounter = PageCounter::FirstVisible;
        m_viewer = new TextViewer(&commandBars(), options, clientArea());
        m_viewer->setStatusBar(commandBars().statusBar());
        return m_viewer;
    }

    bool loadContent() override
    {
        m_body = d4field(md().mainTable, QStringLiteral("BODY"));
        if (config().tablesOpenedBy == TablesOpenedBy::Frame)
            listAll();
        return true;
    }

    void showSelectedRecord(int row) override
    {
        const std::int32_t record = catalogue()->model()->recordAt(row);
        if (record > 0 && GoToRecord(md().mainTable, record) == 0)
            m_viewer->showDocument(ReadMemoBytes(m_body));
        else
            m_viewer->showDocument({});
        showCounter(row);
    }

    bool ownCommand(int id) override
    {
        if (id != cmd::Reload)
            return false;
        runWithReloadPanel(QStringLiteral("Reload Database  .... "), [this] { listAll(); });
        return true;
    }

private:
    // Every record, newest first.
    void listAll()
    {
        {
            FillHold hold(*this);
            ListInOrder(md(), QStringLiteral("DESCEND(TGL)"), fillProgress());
        }
        rowsChanged();
    }

    TextViewer* m_viewer = nullptr;
    FieldHandle m_body = nullptr;
};

// The same window holding its tables itself: no openTables, the frame opens them in the load.
class FrmContohHoldingTables : public FrmContoh
{
public:
    explicit FrmContohHoldingTables(shell::MainWindowHost* host) : FrmContoh(host, config()) {}

private:
    static CatalogueWindowConfig config()
    {
        CatalogueWindowConfig c = ContohWindowConfig();
        c.tablesOpenedBy = TablesOpenedBy::Frame;
        return c;
    }
};

CatalogueOpener contohOpener()
{
    CatalogueOpener opener;
    opener.openTables = [](ModDefinition& s, const ProgressFn& progress, ErrorInfo& failure) {
        if (!OpenFeatureTables(s, sampleTables(), failure))
            return false;
        ListInOrder(s, QStringLiteral("DESCEND(TGL)"), progress);
        return true;
    };
    opener.tables = sampleTables();
    return opener;
}

constexpr char kOpenContoh[] = "OpenContoh";
constexpr char kOpenContohHoldingTables[] = "OpenContohHoldingTables";

// The windows' registration, as a feature's register.cpp writes it.
void registerContoh()
{
    RegisterCatalogueWindow<FrmContoh>(kOpenContoh, contohOpener());
    RegisterCatalogueWindow<FrmContohHoldingTables>(kOpenContohHoldingTables);
}

class CatalogueWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = dir.path() + QStringLiteral("/settings/");
        database = dir.path() + QStringLiteral("/database/");
        QDir().mkpath(settings);
        QDir().mkpath(database);
        testsupport::WriteTable(database + QStringLiteral("LISTKATEGORI.dbf"),
                                {Field("IDKATEGORI", 'N', 5), Field("KATEGORI", 'C', 40)},
                                {{1, QStringLiteral("Umum")}, {2, QStringLiteral("Khusus")}},
                                {testsupport::Tag(QStringLiteral("IDKAT_TG"), "IDKATEGORI")});
        std::vector<testsupport::Row> rows;
        for (int i = 1; i <= 5; ++i)
            rows.push_back({i, QStringLiteral("Dokumen %1").arg(i), QDate(2010 + i, 1, 1), i % 2 + 1,
                            rtf(QStringLiteral("Isi dokumen nomor %1 tentang pajak.").arg(i))});
        testsupport::WriteTable(database + QStringLiteral("DFCONTOH.dbf"),
                                {Field("ID", 'N', 5), Field("NAMA", 'C', 60), Field("TGL", 'D'),
                                 Field("IDKATEGORI", 'N', 5), Field("BODY", 'M')},
                                rows);
        testsupport::WriteSettingTable(settings);
        resetModDefinition();
        ModDefinition& s = md();
        s.codeEngine = code4initVB();
        s.settingsFolder = settings;
        s.databaseFolder = database;
        s.productTitle = QStringLiteral("Vestara 6.0");
        registerContoh();
    }
    void TearDown() override
    {
        if (window)
            window->close();
        QApplication::processEvents();
        code4initUndo(md().codeEngine);
        resetModDefinition();
    }
    FrmContoh* openAs(const char* name)
    {
        (*shell::FeatureRegistry::instance().opener(QLatin1String(name)))(host);
        window = dynamic_cast<FrmContoh*>(host.shown.data());
        return window;
    }
    FrmContoh* open() { return openAs(kOpenContoh); }
    FrmContoh* openHoldingTables() { return openAs(kOpenContohHoldingTables); }
    QString paneText(int id) const { return window->commandBars().statusBar()->paneText(id); }
    int sliderPosition() const
    {
        return window->commandBars().statusBar()->pane(pane::ZoomSlider)->position();
    }

    QTemporaryDir dir;
    QString settings, database;
    testsupport::StandInHost host;
    QPointer<FrmContoh> window;
};

void wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(CatalogueWindowTest, OpensListsSortsNavigatesAndClosesEverything)
{
    md().optimizeMemory = true;
    md().optimizeType = 2;
    md().memoryAmount = 64'000'000;
    const std::int64_t limit = md().codeEngine->memoryLimit();
    FrmContoh* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vestara 6.0 - Dokumentasi Contoh"));
    EXPECT_EQ(md().pageUnit, 2); // centimetres in the page setup
    EXPECT_EQ(host.maxProgress, 100);
    EXPECT_FALSE(host.panelVisible);

    // Newest first, the first row shown, striped, the joined category read through the relation.
    RecordListModel* model = w->catalogue()->model();
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("Dokumen 5"));
    EXPECT_EQ(model->data(model->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("01/01/2015"));
    EXPECT_EQ(model->data(model->index(0, 3), Qt::DisplayRole).toString(), QStringLiteral("Khusus"));
    EXPECT_EQ(model->data(model->index(1, 3), Qt::DisplayRole).toString(), QStringLiteral("Umum"));
    EXPECT_EQ(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(225, 225, 225));
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 5"));
    EXPECT_TRUE(w->viewer()->textControl()->document()->toPlainText().contains(QStringLiteral("nomor 5")));
    // The document side shows 100 ms after the load.
    EXPECT_FALSE(w->clientArea()->isVisible());
    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(w, QStringLiteral("catalogue-window"));

    // Header clicks toggle from the column's tag; a ribbon sort leaves the tag alone.
    QHeaderView* header = w->catalogue()->view()->horizontalHeader();
    emit header->sectionClicked(2);
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(w->columnTag(2), QStringLiteral("TGLDESC"));
    emit header->sectionClicked(2);
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    emit header->sectionClicked(1); // no rule: nothing happens
    EXPECT_EQ(w->columnTag(1), QString());
    w->commandBars().execute(1015);
    EXPECT_EQ(w->columnTag(2), QStringLiteral("TGLASC"));

    // The header's arrow shows the direction of the last header sort, under real clicks (the
    // header would flip an arrow of its own); a ribbon sort or a column without a rule shows none.
    auto click = [header](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 6, header->height() / 2));
    };
    auto arrow = [header]() -> std::pair<int, Qt::SortOrder> {
        if (!header->isSortIndicatorShown())
            return {-1, Qt::AscendingOrder};
        return {header->sortIndicatorSection(), header->sortIndicatorOrder()};
    };
    using Arrow = std::pair<int, Qt::SortOrder>;
    EXPECT_EQ(arrow(), Arrow(-1, Qt::AscendingOrder)); // the ribbon's sort
    click(2);
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(arrow(), Arrow(2, Qt::DescendingOrder));
    click(1);
    EXPECT_EQ(arrow(), Arrow(2, Qt::DescendingOrder));
    click(2);
    EXPECT_EQ(arrow(), Arrow(2, Qt::AscendingOrder));
    testsupport::screenshot(w, QStringLiteral("catalogue-sorted-ascending"));
    w->commandBars().execute(1015);
    EXPECT_EQ(arrow(), Arrow(-1, Qt::AscendingOrder));
    w->executeCommand(cmd::Last);
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("5 dari 5"));
    w->executeCommand(cmd::Previous);
    EXPECT_EQ(w->catalogue()->currentRow(), 3);

    // The pane commands and their check marks.
    w->executeCommand(cmd::DockCatalogueLeft + SideTop);
    EXPECT_EQ(w->paneSide(pane::Catalogue), SideTop);
    w->executeCommand(cmd::ShowCataloguePane);
    EXPECT_FALSE(w->isPaneOpen(pane::Catalogue));

    // The close path: lists gone, tables closed, the optimisation undone, the home page back.
    w->executeCommand(cmd::HomePage);
    QApplication::processEvents();
    EXPECT_EQ(host.closedCount, 1);
    EXPECT_TRUE(md().codeEngine->tables().empty());
    EXPECT_EQ(md().codeEngine->memoryLimit(), limit);
    EXPECT_TRUE(md().recordList.empty());
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_EQ(md().mainTable, nullptr);
    EXPECT_EQ(md().mainRelation, nullptr);
}

TEST_F(CatalogueWindowTest, CtrlWheelAndKeysMoveTheSliderAndThePercentPane)
{
    FrmContoh* w = open();
    ASSERT_NE(w, nullptr);
    textcontrol::TextControl* text = w->viewer()->textControl();
    EXPECT_EQ(sliderPosition(), 100);

    wheel(text->viewport(), 120, Qt::ControlModifier);
    EXPECT_EQ(text->zoom(), 110);
    EXPECT_EQ(w->zoomPercent(), 110);
    EXPECT_EQ(sliderPosition(), 110);
    EXPECT_EQ(paneText(pane::ZoomText), QStringLiteral("110%"));
    // A wheel without Ctrl scrolls and leaves the zoom alone.
    wheel(text->viewport(), 120, Qt::NoModifier);
    EXPECT_EQ(w->zoomPercent(), 110);

    QTest::keyClick(text, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(text->zoom(), 90);
    EXPECT_EQ(sliderPosition(), 90);
    EXPECT_EQ(paneText(pane::ZoomText), QStringLiteral("90%"));

    // The slider's next step starts from the zoom the reader sees.
    emit w->commandBars().statusBar()->sliderScrolled(pane::ZoomSlider, commandbars::SliderLineRight, 0);
    EXPECT_EQ(text->zoom(), 100);
    EXPECT_EQ(paneText(pane::ZoomText), QStringLiteral("100%"));
}

TEST_F(CatalogueWindowTest, AFailedOpenOrLoadLeavesNothingOpen)
{
    const struct
    {
        const char* remove;
        const char* named;
    } cases[] = {
        // Each table that does not open is named, with where it was looked for and why.
        {"database/LISTKATEGORI.dbf", "Tabel LISTKATEGORI tidak dapat dibuka."},
        {"settings/SETTING.dbf", "Tabel SETTING tidak dapat dibuka."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remove);
        code4initUndo(md().codeEngine);
        SetUp();
        ASSERT_TRUE(QFile::remove(dir.filePath(QLatin1String(c.remove))));
        MessageCapture capture;
        EXPECT_EQ(open(), nullptr);
        ASSERT_EQ(capture.count(), 1);
        EXPECT_TRUE(capture.last().text.startsWith(QLatin1String(c.named)))
            << qPrintable(capture.last().text);
        if (QByteArrayView(c.remove).startsWith("database/")) {
            EXPECT_EQ(capture.last().parent, host.mainWindow()); // the opener's failure, before any window
        }
        EXPECT_TRUE(md().codeEngine->tables().empty());
        EXPECT_EQ(md().mainRelation, nullptr);
        EXPECT_FALSE(md().formLoadFailed);
        EXPECT_FALSE(host.panelVisible);
        EXPECT_EQ(host.closedCount, 0);
    }
}

// The frame opens the tables the window holds (TablesOpenedBy::Frame): the window lists them in
// its load with the percent on the loading panel, and the tables close on the close path; a table
// that does not open is named over the main window and leaves nothing open.
TEST_F(CatalogueWindowTest, TheFrameOpensAndClosesTheTablesAWindowHolds)
{
    FrmContoh* w = openHoldingTables();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(host.maxProgress, 100);
    EXPECT_FALSE(host.panelVisible);
    RecordListModel* model = w->catalogue()->model();
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(model->data(model->index(0, 3), Qt::DisplayRole).toString(), QStringLiteral("Khusus"));
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 5"));
    EXPECT_TRUE(w->viewer()->textControl()->document()->toPlainText().contains(QStringLiteral("nomor 5")));
    EXPECT_EQ(md().codeEngine->tables().size(), 2u);
    w->executeCommand(cmd::HomePage);
    QApplication::processEvents();
    EXPECT_EQ(host.closedCount, 1);
    EXPECT_TRUE(md().codeEngine->tables().empty());
    EXPECT_EQ(md().mainRelation, nullptr);
    EXPECT_TRUE(md().recordList.empty());

    ASSERT_TRUE(QFile::remove(database + QStringLiteral("LISTKATEGORI.dbf")));
    MessageCapture capture;
    EXPECT_EQ(openHoldingTables(), nullptr);
    ASSERT_EQ(capture.count(), 1);
    EXPECT_TRUE(capture.last().text.startsWith(QLatin1String("Tabel LISTKATEGORI tidak dapat dibuka.")))
        << qPrintable(capture.last().text);
    EXPECT_EQ(capture.last().parent, host.mainWindow());
    EXPECT_TRUE(md().codeEngine->tables().empty());
    EXPECT_EQ(md().mainRelation, nullptr);
    EXPECT_FALSE(md().formLoadFailed);
    EXPECT_FALSE(host.panelVisible);
    EXPECT_EQ(host.closedCount, 1);
}

// The close box clicked while a reload walks the tables (from inside one of its yields) is never
// refused: the window goes at once, the walk stops at that yield, and the close path closes the
// tables and empties the lists only once the walk has unwound; the rows it walked are not
// published after that. Inside a command and outside one alike.
TEST_F(CatalogueWindowTest, AClosedWindowStopsItsFillAndClosesOnceTheFillHasUnwound)
{
    const struct
    {
        const char* how;
        std::function<void(FrmContoh*)> reload;
    } cases[] = {
        {"the reload command", [](FrmContoh* w) { w->executeCommand(cmd::Reload); }},
        {"a fill outside a command", [](FrmContoh* w) { w->reloadOutsideCommand(); }},
    };
    const int interval = SetYieldInterval(0); // every yield runs the events
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        host.closedCount = 0;
        FrmContoh* w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(md().recordCount, 5);
        MessageCapture messages;
        int yields = 0;
        bool hiddenAtClose = false;
        bool tablesOpenAtClose = false;
        int closedAtClose = -1;
        const auto hook = SetYieldHook([&] {
            if (++yields != 2)
                return;
            w->close();
            hiddenAtClose = !w->isVisible();
            tablesOpenAtClose = md().mainRelation && !md().codeEngine->tables().empty();
            closedAtClose = host.closedCount;
        });
        c.reload(w);
        SetYieldHook(hook);
        EXPECT_TRUE(hiddenAtClose) << "the close is not refused";
        EXPECT_TRUE(tablesOpenAtClose) << "the walk's tables stay open while it unwinds";
        EXPECT_EQ(closedAtClose, 0) << "the close path waits for the walk";
        EXPECT_EQ(yields, 2) << "the walk stopped at the yield that closed the window";
        EXPECT_EQ(host.closedCount, 1);
        EXPECT_EQ(md().recordCount, 0);
        EXPECT_TRUE(md().recordList.empty());
        EXPECT_TRUE(md().codeEngine->tables().empty());
        EXPECT_EQ(messages.count(), 0);
        // Deleted as the event loop takes it (the test's commands run outside any event).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "deleted once closed";
    }
    SetYieldInterval(interval);
}

// A window writes a status pane through showInfo: the pane shows its prefix with the value, and the
// value is listed beside the pane's caption, the whole text is listed, or the value is its tool tip.
TEST_F(CatalogueWindowTest, AStatusPaneShowsItsPrefixAndTheValueWhereItsConfigurationPutsIt)
{
    const struct
    {
        int pane;
        const char* caption;
        const char* prefix;
        PaneValue value;
        const char* listed; // the pane's entry in the status bar's pane list
        const char* toolTip;
    } cases[] = {
        {pane::Caption, "Sumber", "Sumber : ", PaneValue::Listed, "Sumber\tKompas", ""},
        {pane::Status, "Status", "Status : ", PaneValue::ListedWhole, "Status\tStatus : Kompas", ""},
        {pane::Detail, "Dasar Hukum", "Dasar Hukum : ", PaneValue::ToolTip, "Dasar Hukum", "Kompas"},
    };
    CatalogueWindowConfig config = ContohWindowConfig();
    config.tablesOpenedBy = TablesOpenedBy::Frame;
    config.statusPanes.clear();
    for (const auto& c : cases) {
        StatusPaneSpec p;
        p.id = c.pane;
        p.caption = QLatin1String(c.caption);
        p.prefix = QLatin1String(c.prefix);
        p.value = c.value;
        config.statusPanes.push_back(p);
    }
    FrmContoh w(&host, config);
    ASSERT_TRUE(w.load());
    const commandbars::StatusBar* bar = w.commandBars().statusBar();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        w.showInfo(c.pane, QStringLiteral("Kompas"));
        const commandbars::StatusPane* p = bar->pane(c.pane);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->text(), QLatin1String(c.prefix) + QStringLiteral("Kompas"));
        EXPECT_EQ(p->toolTip(), QLatin1String(c.toolTip));
        EXPECT_TRUE(bar->paneListEntries().contains(QLatin1String(c.listed)))
            << qPrintable(bar->paneListEntries().join(u'|'));
    }
    w.close();
    EXPECT_TRUE(md().codeEngine->tables().empty());
}

TEST_F(CatalogueWindowTest, TheViewModeIsSavedAppliedAndReset)
{
    FrmContoh* w = open();
    ASSERT_NE(w, nullptr);
    emit w->commandBars().statusBar()->switchClicked(pane::ViewSwitch, pane::FullView);
    EXPECT_TRUE(w->fullPageView());
    EXPECT_TRUE(w->viewer()->fullWidthView());
    {
        MessageCapture capture;
        capture.answerNext(MessageAnswer::Yes);
        w->executeCommand(cmd::SaveDisplaySettings);
        EXPECT_EQ(capture.last().title, QStringLiteral("Berhasil"));
    }
    w->close();
    QApplication::processEvents();

    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->fullPageView());
    EXPECT_TRUE(w->viewer()->fullWidthView());
    EXPECT_EQ(w->commandBars().statusBar()->pane(pane::ViewSwitch)->selected(), pane::FullView);
    {
        MessageCapture capture;
        capture.answerNext(MessageAnswer::Yes);
        w->executeCommand(cmd::ResetDisplaySettings);
    }
    EXPECT_FALSE(w->fullPageView());
    EXPECT_FALSE(w->viewer()->fullWidthView());
    EXPECT_EQ(w->commandBars().statusBar()->pane(pane::ViewSwitch)->selected(), pane::CentredView);
}

// The window's own command runs through the frame: the reload lists every record anew under the
// window's progress panel and shows the first row, whatever order the catalogue was in.
TEST_F(CatalogueWindowTest, TheWindowsOwnReloadListsAnewUnderThePanel)
{
    FrmContoh* w = open();
    ASSERT_NE(w, nullptr);
    w->executeCommand(cmd::SortFirstAsc);
    w->executeCommand(cmd::Last);
    ASSERT_EQ(md().recordList, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));

    w->commandBars().execute(cmd::Reload);
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 5"));
    EXPECT_TRUE(w->viewer()->textControl()->document()->toPlainText().contains(QStringLiteral("nomor 5")));
    EXPECT_EQ(w->progressPanel()->caption(), QStringLiteral("Reload Database  .... "));
    EXPECT_FALSE(w->progressPanel()->isVisible());
    EXPECT_FALSE(w->commandBusy());
    EXPECT_FALSE(w->busy());
}

namespace {

// A window of rows in memory and no tables: its commands log the frame's calls, and its fills go
// through the frame's row steps.
struct Baris
{
    std::int32_t record = 0;
    QString name;
    int year = 0;
};

std::vector<Baris> barisRows(int count)
{
    std::vector<Baris> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({i, QStringLiteral("Baris %1").arg(i), 2000 + i % 3});
    return rows;
}

class FrmBaris : public CatalogueWindow
{
public:
    FrmBaris(shell::MainWindowHost* host, CommandGuard guard, bool newRowsClearArrow)
        : CatalogueWindow(config(guard, newRowsClearArrow), host)
    {}

    // A later fill: the walk under the hold, then the rows.
    void fill(int count)
    {
        {
            FillHold hold(*this);
            EXPECT_TRUE(busy());
            catalogue()->selectRow(1); // a click while the walk runs
        }
        m_rows->setRows(barisRows(count), {QStringLiteral("TAHUN"), true});
        rowsChanged();
    }
    void reload()
    {
        runWithReloadPanel(QStringLiteral("Reload Database  .... "), [this] {
            panelDuring = progressPanel()->isVisible();
            if (const ProgressFn progress = fillProgress())
                progress(40);
            percentDuring = progressPanel()->percent();
        });
    }
    bool reportsProgress() const { return bool(fillProgress()); }

    QStringList log;
    std::vector<int> shownRows;
    int rowsAtLoad = -1;
    std::vector<std::int32_t> listAtLoad;
    bool panelDuring = false;
    int percentDuring = -1;

protected:
    std::shared_ptr<CatalogueRows> catalogueRows() const override { return m_rows; }
    DocumentHalf* createDocument() override
    {
        m_half = std::make_unique<WidgetHalf>(new QLabel(clientArea()));
        return m_half.get();
    }
    bool loadContent() override
    {
        const ProgressFn progress = fillProgress();
        progress(50);
        progress(100);
        m_rows->setRows(barisRows(3), {QStringLiteral("TAHUN"), true});
        rowsChanged();
        rowsAtLoad = catalogue()->model()->rowCount();
        listAtLoad = md().recordList;
        return true;
    }
    void showSelectedRecord(int row) override { shownRows.push_back(row); }
    void commandStarting(int id) override { log << QStringLiteral("start %1").arg(id); }
    bool ownCommand(int id) override
    {
        switch (id) {
        case 1001:
            log << QStringLiteral("own 1001");
            return true;
        case 1002: // a command that runs another
            log << QStringLiteral("own 1002");
            executeCommand(1001);
            return true;
        case 1004: { // a walk that holds the tables
            log << QStringLiteral("own 1004");
            FillHold hold(*this);
            executeCommand(1001);
            return true;
        }
        default:
            return false;
        }
    }
    void commandFinished(int id) override { log << QStringLiteral("finish %1").arg(id); }

private:
    static CatalogueWindowConfig config(CommandGuard guard, bool newRowsClearArrow)
    {
        CatalogueWindowConfig c;
        c.caption = QStringLiteral("Baris");
        c.tabCaption = QStringLiteral("Baris");
        CatalogueConfig catalogue;
        catalogue.newRowsClearArrow = newRowsClearArrow;
        c.catalogue = catalogue;
        c.panes = {{pane::Catalogue, QStringLiteral("Katalog Baris")}};
        c.zoom = std::nullopt;
        c.guard = guard;
        return c;
    }

    std::shared_ptr<RowVector<Baris>> m_rows = std::make_shared<RowVector<Baris>>(QList<RowColumn<Baris>>{
        RowColumn<Baris>::number(QStringLiteral("RecNo."), 40, &Baris::record).hiddenColumn(),
        RowColumn<Baris>::text(QStringLiteral("Nama"), 100, &Baris::name).sortedBy(QStringLiteral("NAMA")),
        RowColumn<Baris>::number(QStringLiteral("Tahun"), 50, &Baris::year)
            .sortedBy(QStringLiteral("TAHUN"))
            .inRibbon(RibbonSort::First)});
    std::unique_ptr<WidgetHalf> m_half;
};

FrmBaris* openBaris(testsupport::StandInHost& host, CommandGuard guard, bool newRowsClearArrow)
{
    CatalogueOpener opener;
    opener.makeWindow = [guard,
                         newRowsClearArrow](shell::MainWindowHost& h) -> std::unique_ptr<CatalogueWindow> {
        return std::make_unique<FrmBaris>(&h, guard, newRowsClearArrow);
    };
    MakeCatalogueOpener(std::move(opener))(host);
    return dynamic_cast<FrmBaris*>(host.shown.data());
}

} // namespace

// WhileBusy lets a command run a command of the window; WhileRunning drops it. A walk holding the
// tables drops both, and every command that runs is framed by commandStarting and
// commandFinished, the frame's own included.
TEST_F(CatalogueWindowTest, TheCommandGuardsDropWhatTheirKindDrops)
{
    const struct
    {
        CommandGuard guard;
        int command;
        const char* log;
    } cases[] = {
        {CommandGuard::WhileBusy, 1002, "start 1002,own 1002,start 1001,own 1001,finish 1001,finish 1002"},
        {CommandGuard::WhileRunning, 1002, "start 1002,own 1002,finish 1002"},
        {CommandGuard::WhileBusy, 1004, "start 1004,own 1004,finish 1004"},
        {CommandGuard::WhileRunning, 1004, "start 1004,own 1004,finish 1004"},
        {CommandGuard::WhileRunning, cmd::Last, "start 1024,finish 1024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        FrmBaris* w = openBaris(host, c.guard, true);
        ASSERT_NE(w, nullptr);
        w->executeCommand(c.command);
        EXPECT_EQ(w->log.join(','), QString::fromLatin1(c.log));
        EXPECT_FALSE(w->commandBusy());
        EXPECT_FALSE(w->busy());
        w->close();
        QApplication::processEvents();
    }
}

// New rows are in `recordList` at once; the grid shows them once the window was shown, the first
// row selected (not a row clicked during the walk), with or without the header's arrow as the
// configuration says. The first fill reports to the loading panel, a reload to the window's panel.
TEST_F(CatalogueWindowTest, NewRowsShowOnceTheWindowWasShown)
{
    const struct
    {
        bool clearArrow;
        int arrowAfter;
    } cases[] = {{true, -1}, {false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clearArrow);
        host.progressSeen.clear();
        FrmBaris* w = openBaris(host, CommandGuard::WhileRunning, c.clearArrow);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->rowsAtLoad, 0) << "not shown before the window";
        EXPECT_EQ(w->listAtLoad, (std::vector<std::int32_t>{2, 1, 3})) << "2002 first, equal years as filled";
        EXPECT_EQ(host.progressSeen, (std::vector<int>{50, 100}));
        RecordListModel* model = w->catalogue()->model();
        EXPECT_EQ(model->rowCount(), 3);
        EXPECT_EQ(w->shownRows, (std::vector<int>{0}));

        emit w->catalogue()->view()->horizontalHeader()->sectionClicked(1);
        EXPECT_EQ(w->catalogue()->sortColumn(), 1);
        w->shownRows.clear();
        w->fill(5);
        EXPECT_EQ(model->rowCount(), 5);
        EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{2, 5, 1, 4, 3}));
        EXPECT_EQ(w->shownRows, (std::vector<int>{0}));
        EXPECT_EQ(w->catalogue()->sortColumn(), c.arrowAfter);
        EXPECT_FALSE(w->busy());

        EXPECT_FALSE(w->reportsProgress()) << "no panel shows";
        w->reload();
        EXPECT_TRUE(w->panelDuring);
        EXPECT_EQ(w->percentDuring, 40);
        EXPECT_FALSE(w->progressPanel()->isVisible());
        EXPECT_EQ(w->progressPanel()->percent(), 0);
        EXPECT_EQ(w->progressPanel()->caption(), QStringLiteral("Reload Database  .... "));
        w->close();
        QApplication::processEvents();
    }
}
