// The catalogue windows of the libraries side by side, opened by their openers over one sample
// database: their quick-access bars, and a row the catalogue bar selects is scrolled into view, the
// current cell standing in a shown column (a catalogue's record-number column is often hidden, and
// the view cannot scroll to a cell it does not show).
#include "commandbars/buttons.h"
#include "commandbars/control.h"
#include "commandbars/ribbon.h"
#include "common/files.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "docview/cataloguewindow.h"
#include "docview/commandids.h"
#include "libraries/register.h"
#include "rates/register.h"
#include "regulations/register.h"
#include "sampledb/sampledata.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "support/standinhost.h"
#include "testsupport.h"
#include "treaties/register.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace common;
namespace cmd = docview::cmd;

namespace {

// The first column the grid shows.
int firstShownColumn(QTableView* view)
{
    int column = 0;
    while (column < view->model()->columnCount() && view->isColumnHidden(column))
        ++column;
    return column;
}

// Whether catalogue row `row` stands whole inside the grid's viewport (top to bottom).
bool rowShown(QTableView* view, int row)
{
    const QRect r = view->visualRect(view->model()->index(row, firstShownColumn(view)));
    return r.isValid() && r.top() >= 0 && r.bottom() < view->viewport()->height();
}

class CatalogueSelection : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        s_settings = WithTrailingSeparator(s_dir->filePath(QStringLiteral("Vestara 6.0")));
        s_database = WithTrailingSeparator(s_settings + QStringLiteral("Table"));
        QDir().mkpath(s_database);
        // Every catalogue longer than its grid is high.
        sampledata::Options o;
        o.regulations = 150;
        o.withoutLibraries();
        o.courtDecisions = 150;
        o.kmkDecrees = 150;
        o.biYears = 1;
        const ErrorInfo e = sampledata::BuildSampleDatabase(s_settings, s_database, o);
        ASSERT_FALSE(e.failed()) << qPrintable(e.text);
        rates::registerFeatures();
        regulations::registerFeatures();
        treaties::registerFeatures();
        libraries::registerFeatures();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override { start(); }
    void TearDown() override
    {
        closeWindow();
        if (md().codeEngine)
            code4initUndo(md().codeEngine);
        resetModDefinition();
    }

    void start(const QString& family = QString())
    {
        if (md().codeEngine)
            code4initUndo(md().codeEngine);
        resetModDefinition();
        ModDefinition& s = md();
        s.codeEngine = code4initVB();
        s.settingsFolder = s_settings;
        s.databaseFolder = s_database;
        s.productTitle = QStringLiteral("Vestara 6.0");
        s.userName = QStringLiteral("User");
        s.documentFamily = family;
    }
    void closeWindow()
    {
        if (window)
            window->close();
        QApplication::processEvents();
    }

    static QTemporaryDir* s_dir;
    static QString s_settings;
    static QString s_database;
    testsupport::StandInHost host;
    QPointer<docview::CatalogueWindow> window;
};
QTemporaryDir* CatalogueSelection::s_dir = nullptr;
QString CatalogueSelection::s_settings;
QString CatalogueSelection::s_database;

} // namespace

// The quick-access bar holds the home page and the display settings; only the regulation window
// draws a line between them.
TEST_F(CatalogueSelection, TheQuickAccessBarSeparatesTheSettingsOnlyWhereTheWindowSaysSo)
{
    const struct
    {
        const char* opener;
        const char* family; // the regulation window's document family
        const char* buttons;
    } windows[] = {
        {shell::names::OpenRegulations, "DOKPAJAK", "1059:none 1032:line"},
        {shell::names::OpenTreaties, "", "1059:none 1032:none"},
        {shell::names::OpenKursKMK, "", "1059:none 1032:none"},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.opener);
        closeWindow();
        start(QString::fromLatin1(c.family));
        (*shell::FeatureRegistry::instance().opener(QLatin1String(c.opener)))(host);
        window = qobject_cast<docview::CatalogueWindow*>(host.shown.data());
        ASSERT_NE(window, nullptr);
        QStringList separated;
        for (commandbars::BarButton* b : window->commandBars().ribbon()->quickAccessBar()->buttons())
            separated << QStringLiteral("%1:%2")
                             .arg(b->control()->id())
                             .arg(b->property("cmdbarsSeparatorBefore").toBool() ? "line" : "none");
        EXPECT_EQ(separated.join(QLatin1Char(' ')).toStdString(), c.buttons);
    }
}

TEST_F(CatalogueSelection, TheSelectedRowIsScrolledIntoViewWithItsCurrentCellInAShownColumn)
{
    const struct
    {
        const char* opener;
        const char* family; // the regulation window's document family
    } catalogues[] = {
        {shell::names::OpenKursKMK, ""},
        {shell::names::OpenKursBI, ""},
        {shell::names::OpenRegulations, "DOKPAJAK"},
        {shell::names::OpenTreaties, ""},
        {shell::names::OpenTaxCourt, ""},
    };
    for (const auto& c : catalogues) {
        SCOPED_TRACE(c.opener);
        closeWindow();
        start(QString::fromLatin1(c.family));
        (*shell::FeatureRegistry::instance().opener(QLatin1String(c.opener)))(host);
        window = qobject_cast<docview::CatalogueWindow*>(host.shown.data());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, testsupport::kEventWaitMs));
        QTRY_VERIFY(window->catalogue()->isVisible());
        docview::CatalogueGrid* grid = window->catalogue();
        QTableView* view = grid->view();
        const int rows = view->model()->rowCount();
        const QString count = QString::number(rows);
        // More rows than the grid shows at once.
        ASSERT_TRUE(rowShown(view, 0));
        ASSERT_FALSE(rowShown(view, rows - 1)) << rows << " rows";

        const auto expectSelected = [&](int row) {
            EXPECT_EQ(grid->currentRow(), row);
            EXPECT_EQ(grid->counter(), QString::number(row + 1) + QStringLiteral(" dari ") + count);
            EXPECT_EQ(view->currentIndex().column(), firstShownColumn(view));
            EXPECT_TRUE(rowShown(view, row)) << "row " << row << " of " << rows;
        };
        expectSelected(0);
        grid->bars().execute(cmd::Last);
        expectSelected(rows - 1);
        EXPECT_FALSE(rowShown(view, 0));
        grid->bars().execute(cmd::First);
        expectSelected(0);
        // "Berikutnya" past the last row shown brings the next one up.
        int row = 0;
        while (rowShown(view, row + 1)) {
            grid->bars().execute(cmd::Next);
            ++row;
        }
        grid->bars().execute(cmd::Next);
        expectSelected(row + 1);
    }
}
