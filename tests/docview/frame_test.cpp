// The document-window frame: panes that close, reopen, dock on a side and come back from a saved
// layout; a layout that cannot be read gives the default panes.
#include "commandbars/ribbon.h"
#include "commandbars/toolbar.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "docview/documentviewerwindow.h"
#include "shell/themes.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace common;
using namespace docview;

namespace {

class Frame : public ::testing::Test
{
protected:
    // Each test gets a fresh state and engine, with an empty SETTING table in its own settings
    // folder, so a layout saved by one window is read only by later windows in the same test.
    void SetUp() override
    {
        resetModDefinition();
        md().codeEngine = code4initVB();
        md().settingsFolder = dir.path() + QLatin1Char('/');
        ASSERT_FALSE(shell::CreateSettingTable(md().codeEngine, md().settingsFolder).failed());
    }
    void TearDown() override
    {
        code4initUndo(md().codeEngine);
        resetModDefinition();
    }
    // Builds a window whose settings key is Court, with one ribbon tab and the two panes 161 and
    // 162, then loads the settings before showing. The first load finds no record and must still
    // succeed. processEvents lets the show and the layout take effect before the checks.
    std::unique_ptr<DocumentViewerWindow> make()
    {
        auto w = std::make_unique<DocumentViewerWindow>();
        DisplaySettingsSpec spec;
        spec.key = QStringLiteral("Court");
        w->setDisplaySettingsSpec(spec);
        w->commandBars().ribbon()->addTab({130, QStringLiteral("Tab"), {}});
        w->createPanes({{161, QStringLiteral("Katalog"), new QLabel(QStringLiteral("grid")), 325},
                        {162, QStringLiteral("Favorit"), new QLabel(QStringLiteral("tree")), 325}});
        EXPECT_TRUE(w->loadDisplaySettings());
        w->resize(1000, 700);
        w->show();
        QApplication::processEvents();
        return w;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Frame, PanesToggleDockAndTrackTheUser)
{
    auto w = make();
    EXPECT_TRUE(w->isPaneOpen(161));
    EXPECT_TRUE(w->isPaneOpen(162));
    EXPECT_EQ(w->paneSide(161), SideLeft);
    // By default 161 sits on the left with 162 tabbed beside it.
    EXPECT_EQ(w->tabifiedDockWidgets(w->pane(161)), QList<QDockWidget*>{w->pane(162)});

    // togglePane hides an open pane and shows it again on the next call.
    w->togglePane(162);
    EXPECT_FALSE(w->isPaneOpen(162));
    EXPECT_TRUE(w->pane(162)->isHidden());
    w->togglePane(162);
    EXPECT_TRUE(w->isPaneOpen(162));

    w->dockPane(161, SideBottom);
    EXPECT_EQ(w->paneSide(161), SideBottom);
    EXPECT_EQ(w->dockWidgetArea(w->pane(161)), Qt::BottomDockWidgetArea);
    // The user's own close button and move.
    w->pane(162)->close();
    // isPaneOpen and paneSide follow changes made outside the window's own calls.
    EXPECT_FALSE(w->isPaneOpen(162));
    w->addDockWidget(Qt::RightDockWidgetArea, w->pane(161));
    EXPECT_EQ(w->paneSide(161), SideRight);

    // resetPanes puts both panes back on the left and reopens 162.
    w->resetPanes();
    EXPECT_EQ(w->paneSide(161), SideLeft);
    EXPECT_EQ(w->paneSide(162), SideLeft);
    EXPECT_TRUE(w->isPaneOpen(162));
}

TEST_F(Frame, LayoutSavedAndRestoredOrDefaultWhenUnreadable)
{
    {
        // First window: 161 moves to the top and 162 is hidden, then the layout is saved with Yes
        // given to the question. Two messages show, and the last one is titled Berhasil.
        auto w = make();
        w->dockPane(161, SideTop);
        w->togglePane(162);
        MessageCapture capture;
        capture.answerNext(MessageAnswer::Yes);
        w->saveDisplaySettings();
        ASSERT_EQ(capture.count(), 2);
        EXPECT_EQ(capture.last().title, QStringLiteral("Berhasil"));
    }
    {
        // A new window reads the saved layout back.
        auto w = make();
        EXPECT_EQ(w->paneSide(161), SideTop);
        EXPECT_FALSE(w->isPaneOpen(162));
    }
    // A layout the frame cannot read: the default panes.
    DisplaySettings bad;
    // A dockingPane the frame cannot restore, written straight into the record.
    bad.dockingPane = QByteArrayLiteral("not a layout");
    DisplaySettingsSpec spec;
    spec.key = QStringLiteral("Court");
    ASSERT_EQ(WriteDisplaySettings(md().codeEngine, md().settingsFolder, spec, bad).outcome,
              SaveOutcome::Saved);
    {
        auto w = make();
        EXPECT_EQ(w->paneSide(161), SideLeft);
        EXPECT_TRUE(w->isPaneOpen(161));
        EXPECT_TRUE(w->isPaneOpen(162));
    }
    // No at the reset question: the record stays.
    {
        auto w = make();
        MessageCapture capture;
        capture.answerNext(MessageAnswer::No);
        w->resetDisplaySettings();
        EXPECT_TRUE(ReadDisplaySettings(md().codeEngine, md().settingsFolder, spec).record);
    }
}

TEST_F(Frame, ClientAreaShowsAfterTheTimerAndCataloguesNavigate)
{
    auto w = make();
    // The client area stays hidden until showTimer fires; QTRY_VERIFY keeps processing events
    // until it shows or the wait runs out.
    EXPECT_FALSE(w->clientArea()->isVisible());
    w->showTimer()->start();
    QTRY_VERIFY(w->clientArea()->isVisible());

    std::vector<std::int32_t> records{5, 6, 7, 8};
    // A grid over four record numbers. The row reader gives each row its index and record, so row
    // 1 shows 6.
    CatalogueGrid grid(QStringLiteral("Katalog"), {QStringLiteral("A"), QStringLiteral("Tanggal")}, {40, 40},
                       nullptr, {}, nullptr);
    grid.model()->setRowReader([](int row, std::int32_t record) {
        return QStringList{QString::number(row), QString::number(record)};
    });
    std::vector<int> reported;
    QObject::connect(&grid, &CatalogueGrid::currentRowChanged, [&](int row) { reported.push_back(row); });
    // refresh reports row 0 first. Then 1024 gives row 3, 1022 from there reports nothing, 1023
    // gives row 2 and 1021 gives row 0.
    grid.refresh(&records, 4);
    grid.navigate(1024);
    grid.navigate(1022); // past the last row: stays
    grid.navigate(1023);
    grid.navigate(1021);
    EXPECT_EQ(reported, (std::vector<int>{0, 3, 2, 0}));
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("6"));
    // Row 0 is shaded grey and row 1 has no background.
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(225, 225, 225));
    EXPECT_FALSE(grid.model()->data(grid.model()->index(1, 0), Qt::BackgroundRole).isValid());
    // Refreshing with no rows reports -1.
    grid.refresh(&records, 0);
    EXPECT_EQ(reported.back(), -1);
    grid.navigate(1024); // nothing on an empty grid
    EXPECT_EQ(reported.back(), -1);
}

TEST(CatalogueGridBar, StandsWhereTheWindowSaysAndNavigatesOnlyWithRows)
{
    CatalogueGrid grid(QStringLiteral("Katalog"), {QStringLiteral("No."), QStringLiteral("Nama")}, {30, 100},
                       nullptr, {}, nullptr);
    grid.resize(300, 400);
    // The bar's place is checked by comparing its top with the view's top after each setting.
    grid.setBarPlace(CatalogueGrid::BarPlace::Top);
    grid.show();
    QApplication::processEvents();
    EXPECT_LT(grid.toolbar()->geometry().top(), grid.view()->geometry().top());
    grid.setBarPlace(CatalogueGrid::BarPlace::Bottom);
    QApplication::processEvents();
    EXPECT_GT(grid.toolbar()->geometry().top(), grid.view()->geometry().top());

    // With navigation tied to rows, 1021 and 1024 are disabled on an empty grid and enabled once
    // two rows are in; 1024 then lands on row 1, the last.
    grid.setNavigationNeedsRows(true);
    const std::vector<std::int32_t> none, two{1, 2};
    grid.refresh(&none, 0);
    EXPECT_FALSE(grid.bars().findControl(1021)->isEnabled());
    EXPECT_FALSE(grid.bars().findControl(1024)->isEnabled());
    grid.refresh(&two, 2);
    EXPECT_TRUE(grid.bars().findControl(1021)->isEnabled());
    grid.navigate(1024);
    EXPECT_EQ(grid.currentRow(), 1);
}
