// The report grids (the catalogue grid and the rate grids): a click where no row is leaves the
// marked row marked, whatever the button, a double click or a drag; clicks on rows still choose.
#include "docview/cataloguegrid.h"
#include "docview/gridclicks.h"
#include "rates/rategrid.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// One grid under test: its view, and how the grid itself reports the row it stands on.
struct Grid
{
    std::unique_ptr<QWidget> owner;
    QAbstractItemView* view = nullptr;
    std::function<int()> currentRow;
};

const std::vector<std::int32_t> kRecords{11, 12, 13};

Grid catalogueGrid()
{
    auto grid = std::make_unique<docview::CatalogueGrid>(
        QStringLiteral("Katalog"), QStringList{QStringLiteral("No."), QStringLiteral("Nama")},
        QList<int>{30, 100}, nullptr, QList<commandbars::Item>{}, nullptr);
    grid->model()->setRowReader([](int row, std::int32_t record) {
        return QStringList{QString::number(row + 1), QString::number(record)};
    });
    grid->refresh(&kRecords, int(kRecords.size()));
    docview::CatalogueGrid* g = grid.get();
    Grid out{nullptr, g->view(), [g] { return g->currentRow(); }};
    out.owner = std::move(grid);
    return out;
}

Grid rateGrid()
{
    auto grid = std::make_unique<rates::RateGrid>(
        QStringLiteral("CJGrid2"),
        std::vector<rates::RateColumn>{{QStringLiteral("No."), 40, Qt::AlignRight},
                                       {QStringLiteral("Mata Uang"), 120, Qt::AlignLeft}},
        rates::RateShading::Rows, nullptr);
    grid->setRows({{QStringLiteral("1"), QStringLiteral("USD")},
                   {QStringLiteral("2"), QStringLiteral("EUR")},
                   {QStringLiteral("3"), QStringLiteral("JPY")}});
    rates::RateGrid* g = grid.get();
    g->selectRow(0);
    Grid out{nullptr, g, [g] {
                 const QModelIndex i = g->selectionModel()->currentIndex();
                 return i.isValid() ? i.row() : -1;
             }};
    out.owner = std::move(grid);
    return out;
}

struct GridKind
{
    const char* name;
    Grid (*make)();
};

void PrintTo(const GridKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class GridClicks : public ::testing::TestWithParam<GridKind>
{};

QPoint rowPoint(QAbstractItemView* view, int row)
{
    return view->visualRect(view->model()->index(row, 1)).center();
}

// Mouse events straight to the grid's area, each with the buttons held after it, as the window
// system reports them: clicks, double clicks and drags that do not depend on the test's timing.
void send(QWidget* area, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos,
          Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent e(type, QPointF(pos), area->mapToGlobal(QPointF(pos)), button, held, modifiers);
    QApplication::sendEvent(area, &e);
}
void click(QWidget* area, QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
{
    send(area, QEvent::MouseButtonPress, button, button, pos, modifiers);
    send(area, QEvent::MouseButtonRelease, button, Qt::NoButton, pos, modifiers);
}
void doubleClick(QWidget* area, QPoint pos)
{
    click(area, pos);
    send(area, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, pos);
    send(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, pos);
}
void drag(QWidget* area, QPoint from, QPoint to)
{
    send(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    send(area, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
    send(area, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    send(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

} // namespace

TEST_P(GridClicks, AClickWhereNoRowIsKeepsTheMarkedRow)
{
    Grid grid = GetParam().make();
    grid.owner->resize(320, 400);
    grid.owner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.owner.get(), testsupport::kEventWaitMs));
    QAbstractItemView* view = grid.view;
    QWidget* area = view->viewport();
    int activated = 0;
    QObject::connect(view, &QAbstractItemView::doubleClicked, [&activated] { ++activated; });
    const auto marked = [&](int row) {
        EXPECT_EQ(grid.currentRow(), row);
        EXPECT_TRUE(view->selectionModel()->isRowSelected(row, {})) << "row " << row << " marked";
        EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1);
    };

    doubleClick(area, rowPoint(view, 1));
    EXPECT_EQ(activated, 1) << "a double click on a row opens it";
    marked(1);
    const QPoint below(rowPoint(view, 2).x(), view->visualRect(view->model()->index(2, 1)).bottom() + 40);
    ASSERT_LT(below.y(), area->height());
    ASSERT_FALSE(view->indexAt(below).isValid());

    click(area, below);
    marked(1);
    click(area, below, Qt::LeftButton, Qt::ControlModifier);
    marked(1);
    click(area, below, Qt::RightButton);
    marked(1);
    doubleClick(area, below);
    marked(1);
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(view->hasFocus()) << "the grid takes the focus all the same";
    // A press below the rows dragged up over them chooses nothing either.
    drag(area, below, rowPoint(view, 0));
    marked(1);
    // A press on a row dragged below the rows keeps that row.
    drag(area, rowPoint(view, 2), below);
    marked(2);

    // Rows still answer clicks.
    click(area, rowPoint(view, 0));
    marked(0);
}

INSTANTIATE_TEST_SUITE_P(ReportGrids, GridClicks,
                         ::testing::Values(GridKind{"CatalogueGrid", catalogueGrid}, GridKind{"RateGrid", rateGrid}),
                         [](const ::testing::TestParamInfo<GridKind>& p) { return std::string(p.param.name); });
