#pragma once
// What the library window tests share: the grid's cell texts, a key pressed into the active
// window, and a fixture opening a window by its registered opener over the main window's
// stand-in (the SETTING table laid down first), closing it after each test.
#include "commandbars/statusbar.h"
#include "common/state.h"
#include "docview/cataloguegrid.h"
#include "libraries/librarywindow.h"
#include "libraries/register.h"
#include "libtestenv.h"
#include "shell/features.h"
#include "support/gridpictures.h"
#include "support/smalltables.h"
#include "support/standinhost.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

inline QString GridCell(docview::CatalogueGrid* grid, int row, int column)
{
    const QAbstractItemModel* m = grid->view()->model();
    return m->data(m->index(row, column), Qt::DisplayRole).toString();
}

// A column's texts, top to bottom.
inline QStringList GridColumn(docview::CatalogueGrid* grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->view()->model()->rowCount(); ++r)
        out << GridCell(grid, r, column);
    return out;
}

// The key to the focus widget of `w` (offscreen, shortcuts reach the active window only).
inline void PressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w, testsupport::kEventWaitMs));
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(target, key, modifiers);
}

// The header's sort arrow as the reader sees it: the column it stands over (-1: none) and which
// way it points as drawn (1 up, -1 down, 0 nothing drawn). The column is scrolled into sight; it
// must fit in the view for its arrow to be seen.
struct SortArrow
{
    int column = -1;
    int points = 0;
    bool operator==(const SortArrow&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const SortArrow& a)
{
    return os << "{column " << a.column << ", points " << a.points << "}";
}

inline SortArrow ShownSortArrow(QHeaderView* header)
{
    if (!header->isSortIndicatorShown() || header->sortIndicatorSection() < 0)
        return {};
    SortArrow arrow{header->sortIndicatorSection(), 0};
    // The column in sight, as the reader would scroll to it.
    if (auto* view = qobject_cast<QAbstractItemView*>(header->parentWidget())) {
        if (view->model() && view->model()->rowCount() > 0)
            view->scrollTo(view->model()->index(std::max(0, view->currentIndex().row()), arrow.column));
        // A section wider than what is left of the view: as far right as the view goes.
        if (header->sectionViewportPosition(arrow.column) + header->sectionSize(arrow.column) >
            header->viewport()->width())
            view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    }
    arrow.points = testsupport::SortArrowInSight(header);
    return arrow;
}

// A click on the header over `column`, as the reader makes it.
inline void ClickHeader(QHeaderView* header, int column)
{
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 6, header->height() / 2));
}

class LibraryWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        libraries::registerFeatures();
        testsupport::WriteSettingTable(common::md().settingsFolder);
    }
    void TearDown() override
    {
        if (window)
            window->close();
        QApplication::processEvents();
    }

    // The window the opener registered as `name` made and showed; null when it did not open.
    template <typename Window>
    Window* open(const char* name)
    {
        const shell::Opener* opener = shell::FeatureRegistry::instance().opener(QLatin1String(name));
        if (!opener)
            return nullptr;
        (*opener)(host);
        auto* w = qobject_cast<Window*>(host.shown.data());
        window = w;
        return w;
    }
    QString pane(int id) const { return window->commandBars().statusBar()->paneText(id); }

    LibTestEnv env;
    testsupport::StandInHost host;
    QPointer<libraries::LibraryWindow> window;
};
