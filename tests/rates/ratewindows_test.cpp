// The two rate windows through their widgets, opened by the openers the home page and the ribbon
// use: catalogue, rate grids, status panes, commands, searches, the legal-basis viewer, print,
// export, the view switch and the Kurs BI catalogue report.
#include "commandbars/buttons.h"
#include "commandbars/control.h"
#include "commandbars/statusbar.h"
#include "commandbars/theme.h"
#include "commandbars/toolbar.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "docview/cataloguegrid.h"
#include "docview/documentviewerwindow.h"
#include "output/frmkatalog.h"
#include "output/previewwindow.h"
#include "rates/biviews.h"
#include "rates/frmdasarhukum.h"
#include "rates/frmkursbi.h"
#include "rates/frmkurskmk.h"
#include "rates/frmsearchbi.h"
#include "rates/frmsearchbimatauang.h"
#include "rates/frmsearchkurskmk.h"
#include "rates/rategrid.h"
#include "rates/ratesearchdialog.h"
#include "rates/register.h"
#include "ratesfixture.h"
#include "regulations/regulationtextview.h"
#include "shell/choices.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "shell/themes.h"
#include "support/barpictures.h"
#include "support/gridpictures.h"
#include "support/smalltables.h"
#include "support/standinhost.h"
#include "testsupport.h"
#include "textcontrol/textcontrol.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextTable>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <set>

using namespace rates;
using namespace ratestest;
using common::md;
using common::MessageCapture;

namespace {

// The text of status-bar pane `id`; 1502 and 1503 are the panes the tests read.
QString paneText(docview::CatalogueWindow* w, int id)
{
    return w->commandBars().statusBar()->paneText(id);
}

// Reads every model column, the hidden ones included, which is why the tests slice with mid().
QStringList catalogueRow(docview::CatalogueWindow* w, int row)
{
    QStringList texts;
    const QAbstractItemModel* model = w->catalogue()->view()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->index(row, c).data().toString();
    return texts;
}

// Counts only the tables that are direct child frames of the root frame.
int tableCount(const QTextDocument& doc)
{
    int n = 0;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        n += qobject_cast<QTextTable*>(f) ? 1 : 0;
    return n;
}

// Whether catalogue row `row` stands whole inside the grid's viewport (top to bottom).
bool rowShown(docview::CatalogueWindow* w, int row)
{
    // Uses the first column that is not hidden, because a hidden column has no usable visual
    // rectangle. The row counts as shown only if its top and bottom both fall inside the viewport.
    QTableView* view = w->catalogue()->view();
    int column = 0;
    while (view->isColumnHidden(column))
        ++column;
    const QRect r = view->visualRect(view->model()->index(row, column));
    return r.isValid() && r.top() >= 0 && r.bottom() < view->viewport()->height();
}

// While alive, every pass of the event loop (a fill yields once per record) puts the main table on
// another record, as anything else reading the shared table meanwhile would. Once the catalogue
// followed shows rows, each pass also scrolls it to another row and paints it at once, and every
// third pass clicks a row, as a reader scrolling and clicking while a list fills does.
class CatalogueDisturbance
{
public:
    // The yield interval is set to 0 and the old value is restored by the destructor. A 0 ms timer
    // fires on every pass of the event loop.
    explicit CatalogueDisturbance(docview::CatalogueGrid* grid = nullptr)
        : m_grid(grid), m_interval(common::SetYieldInterval(0))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            bool acted = moveMainTable();
            QTableView* view = m_grid ? m_grid->view() : nullptr;
            const int rows = view ? view->model()->rowCount() : 0;
            if (rows > 0 && view->isVisible()) {
                // Stepping 257 rows at a time scatters the visits: with 700 rows they are rows
                // 257, 514, 71, 328 and so on.
                m_row = (m_row + 257) % rows;
                int column = 0;
                while (view->isColumnHidden(column))
                    ++column;
                const QModelIndex index = view->model()->index(m_row, column);
                view->scrollTo(index);
                view->viewport()->repaint();
                // The click lands on the centre of the row just scrolled to, once every third
                // paint.
                if (++m_paints % 3 == 0)
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                acted = true;
            }
            // Only passes that moved the table or acted on the grid count, so `ticks` measures how
            // often the fill was really disturbed.
            ticks += acted ? 1 : 0;
        });
        m_timer.start();
    }
    ~CatalogueDisturbance()
    {
        m_timer.stop();
        common::SetYieldInterval(m_interval);
    }
    int ticks = 0;

private:
    // Returns true only when the table actually moved. With fewer than two records there is
    // nowhere else to go. With 700 records the target is always record 350.
    bool moveMainTable()
    {
        const common::TableHandle table = md().mainTable;
        const std::int32_t count = table ? common::d4recCountDo(table) : 0;
        if (count < 2)
            return false;
        // Always the same record: a walk that read where the table stands would list it again and
        // again.
        const std::int32_t record = count / 2;
        return common::d4recNoLow(table) != record && common::GoToRecord(table, record) == 0;
    }

    // A QPointer reads as null if the grid is destroyed while the disturbance is still alive.
    QPointer<docview::CatalogueGrid> m_grid;
    QTimer m_timer;
    int m_interval;
    int m_row = 0;
    int m_paints = 0;
};

class RateWindowTest : public ::testing::Test
{
protected:
    // The settings folder lives inside the fixture's folder. The product title is the prefix of
    // the window titles ("Vestara 6.0 - Kurs KMK"), and the features must be registered so the
    // openers can be found by name.
    void SetUp() override
    {
        settings = fx.folder() + QStringLiteral("settings/");
        QDir().mkpath(settings);
        testsupport::WriteSettingTable(settings);
        md().settingsFolder = settings;
        md().productTitle = QStringLiteral("Vestara 6.0");
        registerFeatures();
    }
    // The events run before the members are destroyed, and `fx`, declared first, is destroyed
    // last, so the window has finished closing before the engine is undone.
    void TearDown() override
    {
        if (window)
            window->close();
        QApplication::processEvents();
    }

    // Returns null without waiting when the opener showed nothing of type W, as happens after a
    // failed load.
    template <class W> W* open(const char* name)
    {
        W* w = launch<W>(name);
        if (w)
            waitShown(w);
        return w;
    }
    // The window the opener made and showed, before any event ran after the opener.
    template <class W> W* launch(const char* name)
    {
        (*shell::FeatureRegistry::instance().opener(QLatin1String(name)))(host);
        // The host records the widget the opener showed; qobject_cast gives null for no widget or
        // a widget of another type.
        auto* w = qobject_cast<W*>(host.shown.data());
        window = w;
        return w;
    }
    void waitShown(docview::CatalogueWindow* w)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w, testsupport::kEventWaitMs));
        // The main area shows itself once the show timer has fired.
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->clientArea()->isVisible(); }, testsupport::kEventWaitMs));
    }

    // Decree 11 (rule 2) ends in trailing blanks and a CR LF; decree 10 (rule 1) has three lines,
    // the last one short; decree 12 has no dates and refers to rule 9, which does not exist;
    // decree 13 is the oldest dated decree and has no rates. By start date, newest first, that
    // gives 11, 10, 13, 12.
    void writeKmk()
    {
        fx.writeRules({{1, QStringLiteral("KMK-1/KM.10/2015"), "{\\rtf1\\ansi Keputusan nomor satu.\\par}"},
                       {2, QStringLiteral("KMK-2/KM.10/2015"), "{\\rtf1\\ansi Keputusan nomor dua.\\par}"}});
        fx.writeDecrees(
            {{10, "20150101", "20150107", 1, "US Dollar;1;9.500,00\r\nYen Jepang;100;8.000,00\r\nEURO;1"},
             {11, "20150108", "20150114", 2, "US Dollar;1;9.600,00   \r\n"},
             {12, "", "", 9, "US Dollar;1;9.000,00"},
             {13, "20141225", "20141231", 1, QString()}});
    }

    // XXX has rate fields but no DFBICODE row, and JPY is the only currency with banknote fields.
    // Over five days, 26/06 to 30/06/2015, the AUD selling rate is 0 on day 1 (27/06) and the USD
    // selling rate is 0 on day 2 (28/06).
    void writeBi(bool withUsd = true)
    {
        fx.writeCodes({{"AUD", "Dolar Australia", 1}, {"JPY", "Yen Jepang", 100}, {"USD", "Dolar Amerika Serikat", 1}});
        QStringList fields{"JPY_JUAL", "JPY_BELI", "JPY_TNGH", "JPY_K_JUAL", "JPY_K_BELI", "JPY_K_TNGH",
                           "XXX_JUAL", "XXX_BELI", "XXX_TNGH", "AUD_JUAL", "AUD_BELI", "AUD_TNGH"};
        if (withUsd)
            fields << QStringList{"USD_JUAL", "USD_BELI", "USD_TNGH"};
        std::vector<RateDay> days;
        const QDate first(2015, 6, 26);
        for (int i = 0; i < 5; ++i) {
            std::vector<double> v{11000.0 + i, 10900.0 + i, 10950.0 + i, 11100, 11000, 11050, 5, 4, 4.5,
                                  i == 1 ? 0.0 : 10200.0, 10100, 10150};
            if (withUsd)
                v.insert(v.end(), {i == 2 ? 0.0 : 13300.0 + i, 13200.0 + i, 13250.0 + i});
            days.push_back({first.addDays(i).toString(QStringLiteral("yyyyMMdd")), v});
        }
        fx.writeRateDays(fields, days);
    }

    // `count` decrees a week each from 02/01/1990, ID 1 the oldest, all under one regulation.
    void writeManyDecrees(int count)
    {
        fx.writeRules({{1, QStringLiteral("KMK-1/KM.10/1990"), "{\\rtf1\\ansi Keputusan.\\par}"}});
        std::vector<Decree> decrees;
        const QDate first(1990, 1, 2);
        for (int i = 0; i < count; ++i) {
            const QDate start = first.addDays(7 * i);
            decrees.push_back({i + 1, start.toString(QStringLiteral("yyyyMMdd")),
                               start.addDays(6).toString(QStringLiteral("yyyyMMdd")), 1,
                               QStringLiteral("US Dollar;1;%1").arg(i + 1)});
        }
        // The memo's rate is the decree's ID, so a grid showing "700" is showing decree 700.
        fx.writeDecrees(decrees);
    }

    // `count` days of US dollar rates from 01/01/2014, the selling rate 10000 plus the day's index.
    void writeManyRateDays(int count)
    {
        fx.writeCodes({{"USD", "Dolar Amerika Serikat", 1}});
        std::vector<RateDay> days;
        const QDate first(2014, 1, 1);
        for (int i = 0; i < count; ++i)
            days.push_back({first.addDays(i).toString(QStringLiteral("yyyyMMdd")), {10000.0 + i, 9900.0 + i, 9950.0 + i}});
        // Day i's selling rate is 10000 + i; for example 10/02/2015 is day 405, with rate 10405.
        fx.writeRateDays({"USD_JUAL", "USD_BELI", "USD_TNGH"}, days);
    }

    RatesFixture fx;
    QString settings;
    testsupport::StandInHost host;
    QPointer<QWidget> window;
};

} // namespace

TEST_F(RateWindowTest, KmkWindowListsDecreesAndShowsTheSelectedRates)
{
    writeKmk();
    auto* w = open<FrmKursKMK>(shell::names::OpenKursKMK);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vestara 6.0 - Kurs KMK"));
    EXPECT_EQ(host.maxProgress, 100);
    EXPECT_FALSE(host.panelVisible);

    // Newest start first; the decree without dates last, with "-"; "Dasar Hukum" empty when its
    // regulation is missing.
    ASSERT_EQ(w->catalogue()->model()->rowCount(), 4);
    // Row 0 is decree 11. Row 2 is decree 13 under rule 1. Row 3 is the undated decree 12, whose
    // missing rule leaves the legal-basis column empty.
    EXPECT_EQ(catalogueRow(w, 0).mid(1), (QStringList{"11", "08/01/2015", "14/01/2015", "KMK-2/KM.10/2015"}));
    EXPECT_EQ(catalogueRow(w, 2).mid(2), (QStringList{"25/12/2014", "31/12/2014", "KMK-1/KM.10/2015"}));
    EXPECT_EQ(catalogueRow(w, 3).mid(2), (QStringList{"-", "-", ""}));
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 4"));
    EXPECT_EQ(paneText(w, 1502), QStringLiteral("Masa Berlaku : 08/01/2015 s/d 14/01/2015"));
    EXPECT_EQ(paneText(w, 1503), QStringLiteral("Dasar Hukum : KMK-2/KM.10/2015"));
    // A rate line with trailing blanks and a final CR LF: the row as stored, then a row with only
    // its number.
    const RateTableModel* rates = w->rateGrid()->rateModel();
    // Decree 11's single line plus its final CR LF gives two rows; the second carries only its
    // number.
    ASSERT_EQ(rates->rowCount(), 2);
    EXPECT_EQ(rates->rowTexts(0), (QStringList{"1", " US Dollar", "1", "9.600,00   ", ""}));
    EXPECT_EQ(rates->rowTexts(1), (QStringList{"2", "", "", "", ""}));
    // Only the row with text is shaded grey in the currency column; the number-only row has no
    // background.
    EXPECT_EQ(rates->background(0, 1), QColor(225, 225, 225));
    EXPECT_FALSE(rates->background(1, 1).isValid());

    // The next decree: three lines, the last one short.
    w->executeCommand(1022);
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("2 dari 4"));
    ASSERT_EQ(rates->rowCount(), 3);
    EXPECT_EQ(rates->rowTexts(2), (QStringList{"3", " EURO", "1", "", ""}));
    testsupport::screenshot(w, QStringLiteral("rates-kmk-window"));

    // Sorted by end date ascending: the oldest first, the undated still last.
    w->executeCommand(1017);
    EXPECT_EQ(catalogueRow(w, 0)[1], QStringLiteral("13"));
    EXPECT_EQ(catalogueRow(w, 3)[1], QStringLiteral("12"));
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 4"));
    EXPECT_EQ(paneText(w, 1502), QStringLiteral("Masa Berlaku : 25/12/2014 s/d 31/12/2014"));
    // An empty rate list: no rows, the panes still describe the decree.
    EXPECT_EQ(rates->rowCount(), 0);

    // Closing gives every table back and the home page returns.
    w->executeCommand(1052);
    QApplication::processEvents();
    EXPECT_EQ(fx.openTables(), 0);
    EXPECT_EQ(host.closedCount, 1);
}

TEST_F(RateWindowTest, KmkSearchSelectsTheFoundDecreeAndCommandsWaitWhileItIsOpen)
{
    writeKmk();
    auto* w = open<FrmKursKMK>(shell::names::OpenKursKMK);
    ASSERT_NE(w, nullptr);
    // The search must select the found decree without undoing this sort.
    w->executeCommand(1017); // a sort the search must keep
    shell::ChoiceCapture choices;
    int previews = 0;
    // Every modal dialog passes through here. Any dialog other than the search dialog would be the
    // print preview that the dropped 1006 would have shown.
    choices.onModal = [&](QDialog& d) {
        if (d.objectName() != QLatin1String("frmSearchKursKMK")) {
            ++previews;
            return;
        }
        auto& dialog = static_cast<FrmSearchKursKMK&>(d);
        d.show();
        // A command arriving while the dialog is open is dropped.
        w->executeCommand(1006);
        // 07/01/2015 lies in decree 10's period, 01/01 to 07/01/2015.
        dialog.dateBox(0)->setText(QStringLiteral("07/01/2015"));
        dialog.searchButton()->setFocus();
        QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
    };
    w->executeCommand(1001);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(catalogueRow(w, w->catalogue()->currentRow())[1], QStringLiteral("10"));
    EXPECT_EQ(catalogueRow(w, 0)[1], QStringLiteral("13")); // the order stays
    EXPECT_EQ(paneText(w, 1503), QStringLiteral("Dasar Hukum : KMK-1/KM.10/2015"));
    EXPECT_FALSE(w->commandBusy());
}

TEST_F(RateWindowTest, KmkLegalBasisOpensOnceAndClosesWithAnotherSelection)
{
    writeKmk();
    auto* w = open<FrmKursKMK>(shell::names::OpenKursKMK);
    ASSERT_NE(w, nullptr);
    w->executeCommand(1632);
    QPointer<FrmDasarHukum> viewer = w->legalBasisWindow();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Dasar Hukum"));
    EXPECT_TRUE(md().secondaryWindowOpen);
    // The selection is decree 11 under rule 2, hence "nomor dua".
    EXPECT_TRUE(viewer->text()->toPlainText().contains(QStringLiteral("nomor dua")));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.data(), testsupport::kEventWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == viewer.data(); }, testsupport::kEventWaitMs))
        << "in front";
    testsupport::screenshot(viewer, QStringLiteral("rates-dasar-hukum"));
    // Again while it is open: nothing new; the open one comes to the front again.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, testsupport::kEventWaitMs));
    w->executeCommand(1632);
    EXPECT_EQ(w->legalBasisWindow(), viewer.data());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == viewer.data(); }, testsupport::kEventWaitMs));

    // Selecting another decree closes the viewer; the QPointer turns null once the events have
    // run.
    w->executeCommand(1022);
    QApplication::processEvents();
    EXPECT_FALSE(viewer);
    EXPECT_FALSE(md().secondaryWindowOpen);
    w->executeCommand(1632);
    ASSERT_TRUE(w->legalBasisWindow());
    // Decree 10 is under rule 1, hence "nomor satu".
    EXPECT_TRUE(w->legalBasisWindow()->text()->toPlainText().contains(QStringLiteral("nomor satu")));
    // Closed by the reader: the command opens it again.
    w->legalBasisWindow()->close();
    QApplication::processEvents();
    EXPECT_FALSE(md().secondaryWindowOpen);
    w->executeCommand(1632);
    EXPECT_TRUE(w->legalBasisWindow());
}

TEST_F(RateWindowTest, KmkPrintAndExportBuildTheDocumentFirst)
{
    writeKmk();
    auto* w = open<FrmKursKMK>(shell::names::OpenKursKMK);
    ASSERT_NE(w, nullptr);
    // Decree 10's period, 01/01 to 07/01/2015, is what the document's validity line shows.
    w->executeCommand(1022); // the three-line decree
    shell::ChoiceCapture choices;
    QString previewed;
    choices.onModal = [&](QDialog& d) {
        previewed = d.objectName();
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, testsupport::kEventWaitMs));
        testsupport::screenshot(&d, QStringLiteral("rates-kmk-preview"));
    };
    w->executeCommand(1006);
    EXPECT_FALSE(previewed.isEmpty());
    // Print builds the document first: a "Nilai Kurs" heading, the validity line and one table of
    // rates.
    const QTextDocument& doc = *w->rtf1()->document();
    EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("Nilai Kurs")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Masa berlaku : 01/01/2015 s/d 07/01/2015")));
    EXPECT_EQ(tableCount(doc), 1);
    EXPECT_EQ(w->rtf1()->footer().text, QStringLiteral("Vestara 6.0 Document"));

    // Export: written as the file's ending says; a cancelled choice writes nothing.
    MessageCapture messages;
    const QString rtf = fx.folder() + QStringLiteral("kurs.rtf");
    choices.answerFile(rtf);
    w->executeCommand(1067);
    ASSERT_TRUE(QFile::exists(rtf));
    QFile file(rtf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // "\cellx" is the RTF control word for a table cell's right edge, so the export holds the rate
    // table in RTF.
    EXPECT_TRUE(bytes.contains("\\cellx600"));
    EXPECT_TRUE(bytes.contains("Yen Jepang"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Ekspor Dokumen berhasil dijalankan"));
    w->executeCommand(1067); // no file chosen
    EXPECT_EQ(messages.count(), 1);
}

// With nothing listed there is no document: export says so over the window instead of asking
// for a file.
TEST_F(RateWindowTest, ExportWithNothingListedSaysThereIsNoDocument)
{
    // A generic lambda, so the same checks run on both window types. An empty `files()` shows that
    // no file dialog was asked for.
    const auto exportNothing = [this](auto* w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->catalogue()->model()->rowCount(), 0);
        MessageCapture messages;
        shell::ChoiceCapture choices;
        w->executeCommand(1067);
        EXPECT_TRUE(choices.files().empty());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Tidak ada dokumen yang dapat diekspor."));
        EXPECT_EQ(messages.last().title, QStringLiteral("Info"));
        EXPECT_EQ(messages.last().icon, common::MessageIcon::Information);
        EXPECT_EQ(messages.last().buttons, common::MessageButtons::Ok);
        EXPECT_EQ(messages.last().parent, w);
        w->close();
        QApplication::processEvents();
    };
    fx.writeRules({});
    fx.writeDecrees({});
    {
        SCOPED_TRACE("Kurs KMK");
        exportNothing(open<FrmKursKMK>(shell::names::OpenKursKMK));
    }
    // The BI tables have their codes and rate fields but no day at all.
    fx.writeCodes({{"USD", "Dolar Amerika Serikat", 1}});
    fx.writeRateDays({"USD_JUAL", "USD_BELI", "USD_TNGH"}, {});
    {
        SCOPED_TRACE("Kurs BI");
        exportNothing(open<FrmKursBI>(shell::names::OpenKursBI));
    }
}

TEST_F(RateWindowTest, KmkDisplaySettingsSaveSaysWhenItCouldNotBeMade)
{
    writeKmk();
    auto* w = open<FrmKursKMK>(shell::names::OpenKursKMK);
    ASSERT_NE(w, nullptr);
    MessageCapture messages;
    messages.answerNext(common::MessageAnswer::Yes);
    w->executeCommand(1033);
    // Two messages: the confirmation question, answered Yes, and then the result.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("Pengaturan Tampilan berhasil disimpan"));

    // SETTING gone: the save says it failed instead of ending without a word.
    QFile::rename(settings + QStringLiteral("SETTING.dbf"), settings + QStringLiteral("SETTING.bak"));
    messages.answerNext(common::MessageAnswer::Yes);
    w->executeCommand(1033);
    // The question again plus the failure, four in all.
    ASSERT_EQ(messages.count(), 4);
    EXPECT_EQ(messages.last().text, QStringLiteral("Proses menyimpan Pengaturan gagal"));
}

TEST_F(RateWindowTest, KmkFailedLoadClosesEverythingAndTheWindowOpensAgain)
{
    writeKmk();
    // With DFRULE.dbf gone, the load must fail, close every table and clear `formLoadFailed`, so
    // that the window can open again after the file returns.
    QFile::rename(fx.folder() + QStringLiteral("DFRULE.dbf"), fx.folder() + QStringLiteral("DFRULE.bak"));
    MessageCapture messages;
    EXPECT_EQ(open<FrmKursKMK>(shell::names::OpenKursKMK), nullptr);
    EXPECT_EQ(fx.openTables(), 0);
    EXPECT_FALSE(md().formLoadFailed);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("DFRULE")));

    QFile::rename(fx.folder() + QStringLiteral("DFRULE.bak"), fx.folder() + QStringLiteral("DFRULE.dbf"));
    EXPECT_NE(open<FrmKursKMK>(shell::names::OpenKursKMK), nullptr);
}

TEST_F(RateWindowTest, BiWindowShowsADatesTwoTables)
{
    writeBi();
    auto* w = open<FrmKursBI>(shell::names::OpenKursBI);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vestara 6.0 - Kurs BI"));
    EXPECT_TRUE(w->byDateView());
    EXPECT_EQ(paneText(w, 1502), QStringLiteral("Pilihan Kurs : Berdasarkan Tanggal"));
    // Newest first; the running numbers follow the stored order, so they count down.
    ASSERT_EQ(w->catalogue()->model()->rowCount(), 5);
    EXPECT_EQ(catalogueRow(w, 0).mid(2), (QStringList{"5", "30/06/2015"}));
    EXPECT_EQ(catalogueRow(w, 4).mid(2), (QStringList{"1", "26/06/2015"}));
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 5"));

    // Transaction rates in code order, the unknown code with empty name and unit, both shaded.
    const RateTableModel* tx = w->views()->transactionGrid()->rateModel();
    // The rows are AUD, JPY, USD and XXX in code order. XXX has an empty name in column 0, and
    // that cell is shaded yellow.
    ASSERT_EQ(tx->rowCount(), 4);
    EXPECT_EQ(tx->text(0, 1), QStringLiteral("AUD"));
    EXPECT_EQ(tx->text(1, 1), QStringLiteral("JPY"));
    EXPECT_EQ(tx->text(1, 2), QStringLiteral("100"));
    EXPECT_EQ(tx->text(3, 1), QStringLiteral("XXX"));
    EXPECT_EQ(tx->text(3, 0), QString());
    EXPECT_EQ(tx->background(3, 0), QColor(249, 249, 127));
    EXPECT_FALSE(tx->background(3, 3).isValid());
    // Each rate cell carries the name of the field it came from as its tag.
    EXPECT_EQ(tx->tag(0, 3), QStringLiteral("AUD_JUAL"));
    // Banknote rates: only the currency that has them.
    EXPECT_EQ(w->views()->banknoteGrid()->rateModel()->rowCount(), 1);
    testsupport::screenshot(w, QStringLiteral("rates-bi-by-date"));

    // The date whose AUD selling rate is 0 and whose USD rate is 0: both dropped from that table.
    w->executeCommand(1024); // 26/06, then up to 27/06 and 28/06
    w->executeCommand(1023);
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("4 dari 5"));
    // On 27/06 the AUD selling rate is 0, so AUD is dropped and 3 of the 4 rows stay. On 28/06 the
    // zero USD rate drops USD instead, again leaving 3.
    EXPECT_EQ(tx->rowCount(), 3);
    w->executeCommand(1023);
    EXPECT_EQ(tx->rowCount(), 3);

    // Sorted oldest first, then a reload: newest first again.
    w->executeCommand(1015);
    EXPECT_EQ(catalogueRow(w, 0)[3], QStringLiteral("26/06/2015"));
    w->executeCommand(1633);
    EXPECT_EQ(catalogueRow(w, 0)[3], QStringLiteral("30/06/2015"));

    // Print and export work on the selected date's document.
    shell::ChoiceCapture choices;
    QString previewed;
    choices.onModal = [&](QDialog& d) {
        previewed = d.objectName();
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, testsupport::kEventWaitMs));
        testsupport::screenshot(&d, QStringLiteral("rates-bi-preview"));
    };
    w->executeCommand(1006);
    EXPECT_FALSE(previewed.isEmpty());
    const QTextDocument& doc = *w->rtf1()->document();
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Tanggal : 30/06/2015")));
    // A BI document has two tables, transaction and banknote, and a footer with a page
    // placeholder, unlike the KMK document.
    EXPECT_EQ(tableCount(doc), 2);
    EXPECT_EQ(w->rtf1()->footer().text, QStringLiteral("Vestara 6.0 Document - Page : {page}"));
}

TEST_F(RateWindowTest, RateCataloguesCentreEveryCaption)
{
    writeKmk();
    writeBi();
    const struct
    {
        const char* window;
        QList<int> columns; // the visible ones
    } cases[] = {{shell::names::OpenKursKMK, {2, 3, 4}}, {shell::names::OpenKursBI, {2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto* w = open<docview::CatalogueWindow>(c.window);
        ASSERT_NE(w, nullptr);
        QHeaderView* header = w->catalogue()->view()->horizontalHeader();
        for (int column : c.columns)
            EXPECT_EQ(testsupport::DrawnCaptionPlace(header, column), "centre") << column;
        testsupport::screenshot(w->catalogue(),
                                QStringLiteral("catalogue-captions-%1").arg(QLatin1String(c.window)));
        w->close();
        QApplication::processEvents();
    }
}

TEST_F(RateWindowTest, BiBarKeepsItsCommandsInSightAtTheLastOfThousandsOfDates)
{
    // 3878 dates make the counter's widest text "3878 dari 3878".
    writeManyRateDays(3878);
    auto* w = open<FrmKursBI>(shell::names::OpenKursBI);
    ASSERT_NE(w, nullptr);
    commandbars::Toolbar* bar = w->catalogue()->toolbar();
    QApplication::processEvents();
    const auto button = [bar](int id) -> QWidget* {
        for (auto* b : bar->findChildren<commandbars::BarButton*>())
            if (b->control() && b->control()->id() == id)
                return b;
        return nullptr;
    };
    ASSERT_NE(button(1022), nullptr);
    const QRect nextAtFirst = button(1022)->geometry();
    w->executeCommand(1024);
    QApplication::processEvents(); // the bar lays itself out again after its counter changed
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("3878 dari 3878"));
    // Every command stays on the bar, where it stood: nothing goes under "»".
    for (int id : {1021, 1023, 1022, 1024}) {
        ASSERT_NE(button(id), nullptr) << id;
        EXPECT_TRUE(button(id)->isVisible()) << id;
        EXPECT_LE(button(id)->geometry().right(), bar->width()) << id;
    }
    auto* more = bar->findChild<QWidget*>(QStringLiteral("cmdbarsToolbarMore"));
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->isVisible());
    // The Next button stands where it stood at "1 dari 3878", so the counter's width was set for
    // the largest count from the start.
    EXPECT_EQ(button(1022)->geometry(), nextAtFirst) << "the counter kept room for the largest count";
    QWidget* counter = button(1054);
    ASSERT_NE(counter, nullptr);
    EXPECT_GE(counter->width(), counter->fontMetrics().horizontalAdvance(QStringLiteral("3878 dari 3878")));
    testsupport::screenshot(w, QStringLiteral("rates-bi-last-of-3878"));
}

TEST_F(RateWindowTest, BiByCurrencyViewItsReportAndTheSwitchBack)
{
    writeBi();
    auto* w = open<FrmKursBI>(shell::names::OpenKursBI);
    ASSERT_NE(w, nullptr);
    // 1635 switches to the by-currency view, which starts on USD transaction rates and hides pane
    // 161.
    w->executeCommand(1635);
    EXPECT_FALSE(w->byDateView());
    EXPECT_FALSE(w->pane(161)->isVisible());
    EXPECT_EQ(paneText(w, 1502), QStringLiteral("Pilihan Kurs : Berdasarkan Mata Uang"));
    EXPECT_EQ(w->views()->kursLabel()->text(), QStringLiteral("Kurs Transaksi"));
    EXPECT_EQ(w->views()->mataUangLabel()->text(), QStringLiteral("Mata Uang : Dolar Amerika Serikat [USD] / 1,-"));
    EXPECT_EQ(w->views()->tanggalLabel()->text(), QStringLiteral("Tanggal : 26/06/2015 s/d 30/06/2015"));
    // Every date, the zero rate included, newest first.
    const RateTableModel* grid = w->views()->currencyGrid()->rateModel();
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->text(0, 1), QStringLiteral("30/06/2015"));
    EXPECT_EQ(grid->text(0, 0), QStringLiteral("5"));
    // Unlike the by-date tables, this view keeps the zero rate: 28/06 is row 2, with USD selling 0
    // shown as "0,00".
    EXPECT_EQ(grid->text(2, 2), QStringLiteral("0,00"));
    // Page setup and export belong to the by-date view.
    shell::ChoiceCapture choices;
    // 1067 (export) and 1060 (page setup) must neither ask for a file nor open a dialog in this
    // view.
    w->executeCommand(1067);
    w->executeCommand(1060);
    EXPECT_TRUE(choices.files().empty());
    EXPECT_TRUE(choices.modals().empty());
    QApplication::processEvents();
    testsupport::screenshot(w, QStringLiteral("rates-bi-by-currency"));

    // Print: the catalogue report of the list, with its labels.
    choices.onModal = [&](QDialog& d) {
        auto* preview = qobject_cast<output::FrmKatalog*>(&d);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->catalogueKind(), QStringLiteral("KURSBI"));
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, testsupport::kEventWaitMs));
        QApplication::processEvents();
        testsupport::screenshot(&d, QStringLiteral("rates-bi-report"));
    };
    w->executeCommand(1006);
    ASSERT_EQ(choices.modals().size(), 1u);

    // The currency search: banknote rates of JPY.
    choices.onModal = [&](QDialog& d) {
        auto& dialog = static_cast<FrmSearchBIMataUang&>(d);
        d.show();
        // Index 1 of the code-ordered list AUD, JPY, USD is JPY; kind index 1 selects banknote
        // rates, whose JPY selling rate 11100 shows as "11.100,00".
        dialog.currencyList()->setCurrentIndex(1); // JPY
        dialog.kindList()->setCurrentIndex(1);
        QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
    };
    w->executeCommand(1001);
    EXPECT_EQ(w->views()->kursLabel()->text(), QStringLiteral("Kurs Uang Kertas Asing"));
    EXPECT_EQ(w->views()->mataUangLabel()->text(), QStringLiteral("Mata Uang : Yen Jepang [JPY] / 100,-"));
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->text(0, 2), QStringLiteral("11.100,00"));

    // "Berdasarkan Mata Uang" again does nothing; back by date lists every date.
    w->executeCommand(1635);
    EXPECT_EQ(w->views()->kursLabel()->text(), QStringLiteral("Kurs Uang Kertas Asing"));
    w->executeCommand(1634);
    EXPECT_TRUE(w->byDateView());
    EXPECT_TRUE(w->pane(161)->isVisible());
    EXPECT_EQ(w->catalogue()->model()->rowCount(), 5);
}

TEST_F(RateWindowTest, BiDateSearchNarrowsTheCatalogueUntilTheNextReload)
{
    writeBi();
    auto* w = open<FrmKursBI>(shell::names::OpenKursBI);
    ASSERT_NE(w, nullptr);
    shell::ChoiceCapture choices;
    choices.onModal = [&](QDialog& d) {
        auto& dialog = static_cast<FrmSearchBI&>(d);
        d.show();
        dialog.dateBox(0)->setText(QStringLiteral("27/06/2015"));
        dialog.dateBox(1)->setText(QStringLiteral("28/06/2015"));
        QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
    };
    // Only 27/06 and 28/06 remain, newest first, until the 1633 reload lists all five again.
    w->executeCommand(1001);
    ASSERT_EQ(w->catalogue()->model()->rowCount(), 2);
    EXPECT_EQ(catalogueRow(w, 0)[3], QStringLiteral("28/06/2015"));
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 2"));
    w->executeCommand(1633);
    EXPECT_EQ(w->catalogue()->model()->rowCount(), 5);
}

TEST_F(RateWindowTest, BiWithoutUsdFieldsSaysSoInsteadOfFailing)
{
    writeBi(/*withUsd=*/false);
    auto* w = open<FrmKursBI>(shell::names::OpenKursBI);
    ASSERT_NE(w, nullptr);
    MessageCapture messages;
    // Without USD fields the default currency cannot load: one message names the field
    // RateFieldNamesFor builds ("USD_jual"), the grid stays empty and the command does not stay
    // busy.
    w->executeCommand(1635);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("USD_jual")));
    EXPECT_EQ(w->views()->currencyGrid()->rateModel()->rowCount(), 0);
    EXPECT_FALSE(w->commandBusy());
}

TEST_F(RateWindowTest, KmkCatalogueShowsTheRowACommandOrTheSearchSelects)
{
    // 600 rows are more than the viewport holds, so the last row starts out of sight.
    writeManyDecrees(600);
    auto* w = open<FrmKursKMK>(shell::names::OpenKursKMK);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->catalogue()->model()->rowCount(), 600);
    EXPECT_TRUE(rowShown(w, 0));
    EXPECT_FALSE(rowShown(w, 599));
    w->executeCommand(1024); // "Akhir"
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("600 dari 600"));
    EXPECT_TRUE(rowShown(w, 599));
    w->executeCommand(1021); // "Awal"
    EXPECT_TRUE(rowShown(w, 0));

    // The date search finds decree 77 (valid 17/06/1991 to 23/06/1991), row 524 of 600.
    shell::ChoiceCapture choices;
    choices.onModal = [](QDialog& d) {
        auto& dialog = static_cast<FrmSearchKursKMK&>(d);
        d.show();
        dialog.dateBox(0)->setText(QStringLiteral("20/06/1991"));
        dialog.searchButton()->setFocus();
        QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
    };
    w->executeCommand(1001);
    // Rows run newest first, so decree 77 is row 600 − 77 + 1 = 524 (index 523), and the search
    // scrolls it into view.
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("524 dari 600"));
    EXPECT_EQ(catalogueRow(w, 523)[1], QStringLiteral("77"));
    EXPECT_TRUE(rowShown(w, 523));
    QApplication::processEvents(); // the bar fits its counter's new width
    testsupport::screenshot(w, QStringLiteral("rates-kmk-found-row"));
}

TEST_F(RateWindowTest, BiCatalogueShowsTheLastRowAfterAkhir)
{
    writeManyRateDays(600);
    auto* w = open<FrmKursBI>(shell::names::OpenKursBI);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->catalogue()->model()->rowCount(), 600);
    w->executeCommand(1024);
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("600 dari 600"));
    EXPECT_TRUE(rowShown(w, 599));
    // The last row is the oldest day, 01/01/2014.
    EXPECT_EQ(catalogueRow(w, 599)[3], QStringLiteral("01/01/2014"));
}

TEST_F(RateWindowTest, KmkFillsDisturbedByPaintingAndClicksListEveryDecreeOnce)
{
    writeManyDecrees(700);
    // The opening fill (the catalogue not shown yet), then the reload.
    FrmKursKMK* w = nullptr;
    // Command 0 means opening the window. At the opening `w` is still null, so the disturbance
    // only moves the main table; on the reload it also scrolls, paints and clicks the grid.
    for (const int command : {0, 1633}) {
        SCOPED_TRACE(command == 0 ? "opening" : "reload");
        int ticks = 0;
        {
            CatalogueDisturbance disturbance(w ? w->catalogue() : nullptr);
            if (w)
                w->executeCommand(command);
            else
                w = launch<FrmKursKMK>(shell::names::OpenKursKMK);
            ticks = disturbance.ticks;
        }
        ASSERT_NE(w, nullptr);
        waitShown(w);
        // More than 100 passes that did something show that the fill yielded often while it ran.
        EXPECT_GT(ticks, 100) << "the fill ran with the table moved, the grid painting and clicked";
        std::vector<std::int32_t> ids;
        for (const KmkDecreeRow& row : w->rows())
            ids.push_back(row.id);
        std::sort(ids.begin(), ids.end());
        std::vector<std::int32_t> expected(700);
        std::iota(expected.begin(), expected.end(), 1);
        // The sorted IDs equal 1..700, so every decree is listed exactly once, with none missing
        // or repeated.
        EXPECT_EQ(ids, expected);
        // Each row carries its own decree's dates and number, and the newest comes first.
        EXPECT_EQ(catalogueRow(w, 0).mid(1).join(u'|'),
                  QStringLiteral("700|27/05/2003|02/06/2003|KMK-1/KM.10/1990"));
        EXPECT_EQ(catalogueRow(w, 699).mid(1).join(u'|'),
                  QStringLiteral("1|02/01/1990|08/01/1990|KMK-1/KM.10/1990"));
        EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 700"));
        // Row 0 is decree 700, and its memo's rate is "700".
        EXPECT_EQ(w->rateGrid()->rateModel()->rowTexts(0)[3], QStringLiteral("700"));
    }
}

TEST_F(RateWindowTest, BiFillsDisturbedByPaintingAndClicksListEveryDateOnce)
{
    writeManyRateDays(700);
    const QDate firstDay(2014, 1, 1);
    // The days as text, so that a failure names them.
    const auto day = [](const QDate& date) { return date.toString(Qt::ISODate).toStdString(); };
    // Both ends are included: firstDay to lastDay (firstDay + 699) gives 700 dates.
    const auto days = [&](const QDate& from, const QDate& to) {
        std::vector<std::string> out;
        for (QDate d = from; d <= to; d = d.addDays(1))
            out.push_back(day(d));
        return out;
    };
    const QDate lastDay = firstDay.addDays(699);
    // In order on one window: the opening fill (the catalogue not shown yet), the reload, a date
    // search, the switch to the by-currency view (the catalogue is still shown while its list
    // fills) and a currency search there.
    const struct
    {
        const char* name;
        int command;    // 0: the window's opening
        QDate from, to; // what the fill lists
    } fills[] = {
        {"opening", 0, firstDay, lastDay},
        {"reload", 1633, firstDay, lastDay},
        {"date search", 1001, QDate(2014, 3, 1), QDate(2014, 11, 30)},
        {"by currency", 1635, firstDay, lastDay},
        {"currency search", 1001, QDate(2015, 2, 10), QDate(2015, 10, 31)},
    };
    shell::ChoiceCapture choices;
    FrmKursBI* w = nullptr;
    for (const auto& fill : fills) {
        SCOPED_TRACE(fill.name);
        // Set again on each pass so the search dialog types this fill's range; commands without a
        // dialog never call it.
        choices.onModal = [&fill](QDialog& d) {
            auto& dialog = static_cast<RateSearchDialog&>(d);
            d.show();
            dialog.dateBox(0)->setText(fill.from.toString(QStringLiteral("dd/MM/yyyy")));
            dialog.dateBox(1)->setText(fill.to.toString(QStringLiteral("dd/MM/yyyy")));
            QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
        };
        int ticks = 0;
        {
            CatalogueDisturbance disturbance(w ? w->catalogue() : nullptr);
            if (w)
                w->executeCommand(fill.command);
            else
                w = launch<FrmKursBI>(shell::names::OpenKursBI);
            ticks = disturbance.ticks;
        }
        ASSERT_NE(w, nullptr);
        waitShown(w);
        EXPECT_GT(ticks, 100);
        std::vector<std::string> dates;
        if (w->byDateView()) {
            std::set<std::int32_t> ids;
            for (const BiDateRow& row : w->rows()) {
                dates.push_back(day(row.date));
                ids.insert(row.id);
            }
            // A set as large as the row list means no date record was listed twice.
            EXPECT_EQ(ids.size(), w->rows().size());
        } else {
            // Each date with its own rate: the selling rate is 10000 plus the day's index.
            const RateTableModel* grid = w->views()->currencyGrid()->rateModel();
            for (int r = 0; r < grid->rowCount(); ++r) {
                const QDate date = QDate::fromString(grid->text(r, 1), QStringLiteral("dd/MM/yyyy"));
                dates.push_back(day(date));
                // The rate's digits, whatever the locale's separators: 10123,00 reads 1012300.
                const qint64 cents = grid->text(r, 2).remove(QRegularExpression(QStringLiteral("[^0-9]"))).toLongLong();
                // For example 10/02/2015 is day 405, so its text "10.405,00" reads 1040500 and
                // must equal (10000 + 405) × 100.
                EXPECT_EQ(cents, (10000 + firstDay.daysTo(date)) * 100) << grid->text(r, 1).toStdString();
            }
        }
        std::sort(dates.begin(), dates.end());
        EXPECT_EQ(dates, days(fill.from, fill.to));
    }
    // Only the two searches opened a dialog, in this order.
    EXPECT_EQ(choices.modals(),
              (QStringList{QStringLiteral("frmSearchBI"), QStringLiteral("frmSearchBIMataUang")}));
}

TEST_F(RateWindowTest, TheRateWindowsTextsStandOutInEveryTheme)
{
    writeKmk();
    writeBi();
    // Every heading and label of the main area, and every column caption, against what it is
    // drawn on: the page colour around the grids, the header band.
    const auto expectTextsStandOut = [](QMainWindow* w, const QString& view) {
        QApplication::processEvents();
        const QImage shot = w->grab().toImage();
        const QString theme = commandbars::ThemeManager::instance().palette().name;
        int checked = 0;
        for (QLabel* label : w->centralWidget()->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QRect area(label->mapTo(w, label->contentsRect().topLeft()), label->contentsRect().size());
            EXPECT_GE(testsupport::StandingOutFromSurface(shot, area), 40)
                << theme.toStdString() << ", " << view.toStdString() << ": " << label->text().toStdString();
            ++checked;
        }
        for (QHeaderView* header : w->findChildren<QHeaderView*>()) {
            if (!header->isVisible() || header->orientation() != Qt::Horizontal)
                continue;
            const QRect area(header->mapTo(w, QPoint(0, 0)), header->size());
            EXPECT_GE(testsupport::StandingOutFromSurface(shot, area), 40)
                << theme.toStdString() << ", " << view.toStdString() << ": " << header->parentWidget()->objectName().toStdString();
            ++checked;
        }
        return checked;
    };
    // Eight themes are applied one after another, and theme 0 is set again at the end so later
    // tests start from it.
    for (int theme = 0; theme < 8; ++theme) {
        shell::ApplyTheme(theme);
        QString name = commandbars::ThemeManager::instance().palette().name;
        SCOPED_TRACE(name.toStdString());
        name.replace(u' ', u'-');
        auto* bi = open<FrmKursBI>(shell::names::OpenKursBI);
        ASSERT_NE(bi, nullptr);
        // By date: two headings and three column bands; by currency: three labels and one band;
        // the KMK window: at least two.
        EXPECT_GE(expectTextsStandOut(bi, QStringLiteral("by date")), 5); // two headings, three column bands
        testsupport::screenshot(bi, QStringLiteral("rates-bi-theme-") + name);
        bi->executeCommand(1635);
        EXPECT_GE(expectTextsStandOut(bi, QStringLiteral("by currency")), 4); // three labels, one column band
        testsupport::screenshot(bi, QStringLiteral("rates-bi-currency-theme-") + name);
        bi->close();
        QApplication::processEvents();
        auto* kmk = open<FrmKursKMK>(shell::names::OpenKursKMK);
        ASSERT_NE(kmk, nullptr);
        EXPECT_GE(expectTextsStandOut(kmk, QStringLiteral("KMK")), 2);
        testsupport::screenshot(kmk, QStringLiteral("rates-kmk-theme-") + name);
        kmk->close();
        QApplication::processEvents();
    }
    shell::ApplyTheme(0);
}

TEST_F(RateWindowTest, ReloadPanelsStand100TwipsUpAndLeftOfTheCentre)
{
    writeKmk();
    writeBi();
    const struct
    {
        const char* opener;
        const char* tabCaption; // "" for none
    } cases[] = {{shell::names::OpenKursKMK, ""}, {shell::names::OpenKursBI, "Harap Tunggu ....      "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        auto* w = open<docview::CatalogueWindow>(c.opener);
        ASSERT_NE(w, nullptr);
        w->setWindowState(Qt::WindowNoState);
        // An odd size (1201 × 801) checks that halving the spare room rounds the same way as on an
        // even size.
        for (const QSize size : {QSize(900, 700), QSize(1201, 801)}) {
            w->resize(size);
            QApplication::processEvents();
            const docview::ProgressPanel* panel = w->progressPanel();
            // 100 twips are 7 pixels.
            EXPECT_EQ(panel->pos(), QPoint((w->width() - panel->width()) / 2 - 7, (w->height() - panel->height()) / 2 - 7))
                << size.width();
        }
        EXPECT_EQ(w->progressPanel()->tabCaption(), QString::fromLatin1(c.tabCaption));
        // Only the BI panel has a tab caption; the KMK case's empty caption skips the screenshot.
        if (*c.tabCaption) {
            w->progressPanel()->show();
            w->progressPanel()->raise();
            QApplication::processEvents();
            testsupport::screenshot(w->progressPanel(), QStringLiteral("rates-bi-reload-panel"));
            w->progressPanel()->hide();
        }
        w->close();
        QApplication::processEvents();
    }
}

TEST_F(RateWindowTest, TheLegalBasisTextWrapsInsideItsWindow)
{
    // Sixty repeats of one sentence make a paragraph far wider than the window unless it wraps.
    QByteArray body = "{\\rtf1\\ansi ";
    for (int i = 0; i < 60; ++i)
        body += "Menteri Keuangan menetapkan nilai kurs sebagai dasar pelunasan pajak. ";
    body += "\\par}";
    fx.writeRules({{1, QStringLiteral("KMK-1/KM.10/2015"), body}});
    fx.writeDecrees({{10, "20150101", "20150107", 1, "US Dollar;1;9.500,00"}});
    auto* w = open<FrmKursKMK>(shell::names::OpenKursKMK);
    ASSERT_NE(w, nullptr);
    w->executeCommand(1632);
    FrmDasarHukum* viewer = w->legalBasisWindow();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer, testsupport::kEventWaitMs));
    QApplication::processEvents();
    // The lines break at the window's edge: nothing to scroll sideways, at its first size or a
    // narrower one.
    for (const int width : {viewer->width(), 500}) {
        viewer->resize(width, viewer->height());
        QApplication::processEvents();
        EXPECT_EQ(viewer->text()->horizontalScrollBar()->maximum(), 0) << width;
        EXPECT_LE(viewer->text()->document()->size().width(), viewer->text()->viewport()->width()) << width;
    }
    testsupport::screenshot(viewer, QStringLiteral("rates-dasar-hukum-wrapped"));
}
