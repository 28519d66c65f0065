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
#include "support/smalltables.h"
#include "support/standinhost.h"

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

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
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(target, key, modifiers);
}

class LibraryWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        libraries::registerFeatures();
        testsupport::WriteSettingTable(vestara::md().settingsFolder);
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
