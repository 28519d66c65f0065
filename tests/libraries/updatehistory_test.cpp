// The update history viewer through its widgets, opened by its registered opener over the main
// window's stand-in: the history newest first with its running numbers, counter and notes; the
// "What's New" document with its tick; an empty history; and a history that cannot be read whole.
#include "commandbars/control.h"
#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "docview/cataloguegrid.h"
#include "docview/textviewer.h"
#include "libraries/frmupdatehistory.h"
#include "libraries/register.h"
#include "librarywindowtest.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "support/standinhost.h"
#include "testsupport.h"
#include "textcontrol/pageddocument.h"
#include "textcontrol/textcontrol.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLocalServer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace libraries;
using namespace common;

namespace {

sampledata::UpdateHistoryEntry entry(std::int64_t id, const char* name, QDate date, const char* size,
                                     const QString& notes)
{
    sampledata::UpdateHistoryEntry e;
    e.id = id;
    e.name = QLatin1String(name);
    e.date = date;
    e.size = QLatin1String(size);
    e.realSize = QByteArray(size).split(' ').front().toLongLong() * 1024;
    e.families = {QStringLiteral("PERATURANDATA")};
    e.notes = notes.isEmpty() ? QByteArray() : OneParagraphRtf(notes);
    return e;
}

const QByteArray kWhatsNew = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Apa yang Baru di Vestara\\par}";

class UpdateHistoryWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerFeatures();
        OverrideProgramFolder(program.path());
        writeWhatsNew(kWhatsNew);
    }
    void TearDown() override
    {
        if (window)
            window->close();
        QApplication::processEvents();
        OverrideProgramFolder({});
    }

    void writeWhatsNew(const QByteArray& rtf)
    {
        QFile f(program.filePath(QStringLiteral("WhatsNew.rtf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    }
    FrmUpdateHistory* open()
    {
        const shell::Opener* opener =
            shell::FeatureRegistry::instance().opener(QLatin1String(shell::names::OpenUpdateHistory));
        if (!opener)
            return nullptr;
        host.shown = nullptr;
        (*opener)(host);
        window = qobject_cast<FrmUpdateHistory*>(host.shown.data());
        return window;
    }
    QString text() const { return window->viewer()->textControl()->document()->toPlainText(); }
    QString footer() const { return window->viewer()->textControl()->footer().text; }
    commandbars::Control* control(int id) const { return window->commandBars().findControl(id); }
    commandbars::Control* barControl(int id) const { return window->catalogue()->bars().findControl(id); }

    QTemporaryDir program;
    LibTestEnv env;
    testsupport::StandInHost host;
    QPointer<FrmUpdateHistory> window;
};

} // namespace

TEST_F(UpdateHistoryWindow, ListsNewestFirstShowsNotesAndWhatsNewOnRequest)
{
    // Record order is not the catalogue's: two packages share 01/09/2015, the larger IDHISTORY first.
    env.writeUpdateHistory({entry(1, "UPD20150701.zip", QDate(2015, 7, 1), "120 KB", QStringLiteral("Catatan Juli")),
                            entry(7, "UPD20150901.zip", QDate(2015, 9, 1), "300 KB", QStringLiteral("Catatan September")),
                            entry(3, "UPD20150801.zip", QDate(2015, 8, 1), "95 KB", QString()),
                            entry(9, "UPD20150901B.zip", QDate(2015, 9, 1), "2 KB", QStringLiteral("Perbaikan"))});
    FrmUpdateHistory* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vestara 6.0 - Riwayat Update Database"));
    EXPECT_EQ(md().recordCount, 4);
    EXPECT_EQ(host.maxProgress, 100);
    docview::CatalogueGrid* grid = w->catalogue();
    EXPECT_TRUE(grid->view()->isColumnHidden(0));
    EXPECT_EQ(GridColumn(grid, 1), (QStringList{"1.", "2.", "3.", "4."}));
    EXPECT_EQ(GridColumn(grid, 2),
              (QStringList{"UPD20150901B.zip", "UPD20150901.zip", "UPD20150801.zip", "UPD20150701.zip"}));
    EXPECT_EQ(GridColumn(grid, 3), (QStringList{"01/09/2015", "01/09/2015", "01/08/2015", "01/07/2015"}));
    EXPECT_EQ(GridColumn(grid, 4), (QStringList{"2 KB", "300 KB", "95 KB", "120 KB"}));

    // The first row is shown with the notes' page footer.
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 4"));
    EXPECT_TRUE(text().contains(QStringLiteral("Perbaikan")));
    EXPECT_TRUE(footer().startsWith(QStringLiteral("Vestara 6.0 Document - Page : "))) << qPrintable(footer());
    EXPECT_EQ(w->commandBars().statusBar()->paneText(docview::pane::Caption),
              QStringLiteral("Riwayat Update Database"));
    for (int id : {cmd::First, cmd::Previous, cmd::Next, cmd::Last})
        EXPECT_TRUE(barControl(id)->isEnabled()) << id;

    // A package without notes: an empty page with its footer; the counter follows.
    w->executeCommand(cmd::Next);
    w->executeCommand(cmd::Next);
    EXPECT_EQ(grid->counter(), QStringLiteral("3 dari 4"));
    EXPECT_TRUE(text().trimmed().isEmpty());
    EXPECT_FALSE(footer().isEmpty());

    // What's New over the selection: ticked, no footer, the catalogue untouched; the same row
    // again keeps it; another row brings the notes back and clears the tick.
    w->executeCommand(kWhatsNewCommand);
    EXPECT_TRUE(w->whatsNewShown());
    EXPECT_TRUE(control(kWhatsNewCommand)->isChecked());
    EXPECT_TRUE(text().contains(QStringLiteral("Apa yang Baru")));
    EXPECT_TRUE(footer().isEmpty());
    EXPECT_EQ(grid->counter(), QStringLiteral("3 dari 4"));
    w->executeCommand(cmd::Previous);
    EXPECT_EQ(grid->counter(), QStringLiteral("2 dari 4"));
    EXPECT_FALSE(w->whatsNewShown());
    EXPECT_FALSE(control(kWhatsNewCommand)->isChecked());
    EXPECT_TRUE(text().contains(QStringLiteral("Catatan September")));
    w->executeCommand(cmd::Last);
    EXPECT_EQ(grid->counter(), QStringLiteral("4 dari 4"));
    EXPECT_TRUE(text().contains(QStringLiteral("Catatan Juli")));

    // A header sort keeps each row's "No." and shows the new first row.
    emit grid->view()->horizontalHeader()->sectionClicked(2); // "File Name", descending first
    emit grid->view()->horizontalHeader()->sectionClicked(2); // then ascending
    EXPECT_EQ(GridColumn(grid, 2),
              (QStringList{"UPD20150701.zip", "UPD20150801.zip", "UPD20150901.zip", "UPD20150901B.zip"}));
    EXPECT_EQ(GridColumn(grid, 1), (QStringList{"4.", "3.", "2.", "1."}));
    EXPECT_EQ(grid->counter(), QStringLiteral("1 dari 4"));
    EXPECT_TRUE(text().contains(QStringLiteral("Catatan Juli")));
    emit grid->view()->horizontalHeader()->sectionClicked(4); // "Size" by its bytes, largest first
    EXPECT_EQ(GridColumn(grid, 4), (QStringList{"300 KB", "120 KB", "95 KB", "2 KB"}));

    // The window has none of the display-settings commands, and closes back to the home page.
    for (int id : {cmd::Settings, cmd::SaveDisplaySettings, cmd::ShowCataloguePane, cmd::DockCatalogueTop})
        EXPECT_EQ(control(id), nullptr) << id;
    QTRY_VERIFY(w->clientArea()->isVisible());
    // The pane shows every column whole: "Size" is not cut at its edge.
    QTableView* view = grid->view();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(view->columnViewportPosition(4) + view->columnWidth(4), view->viewport()->width());
    EXPECT_GE(view->columnWidth(4), QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("300 KB")));
    testsupport::screenshot(w, QStringLiteral("update-history"));
    w->executeCommand(cmd::HomePage);
    QApplication::processEvents();
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_EQ(env.openTables(), 0);
    EXPECT_EQ(host.closedCount, 1);
}

TEST_F(UpdateHistoryWindow, StatusPanesCarryTheirNamesAndToolTips)
{
    env.writeUpdateHistory(
        {entry(1, "UPD20150701.zip", QDate(2015, 7, 1), "120 KB", QStringLiteral("Catatan"))});
    FrmUpdateHistory* w = open();
    ASSERT_NE(w, nullptr);
    commandbars::StatusBar* sb = w->commandBars().statusBar();
    const struct
    {
        int pane;
        const char* caption; // its name in the pane list
        const char* toolTip;
    } cases[] = {
        {docview::pane::Caption, "Riwayat Update Database", "Riwayat Update Database"},
        {docview::pane::ViewSwitch, "Panel Posisi Dokumen", "Panel Posisi Dokumen"},
        {docview::pane::ZoomText, "Pembesaran", "Pembesaran"},
        {docview::pane::ZoomSlider, "Skala Pembesaran", "Panel Skala Pembesaran"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pane);
        commandbars::StatusPane* p = sb->pane(c.pane);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->caption().toStdString(), c.caption);
        EXPECT_EQ(p->toolTip().toStdString(), c.toolTip);
    }
    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(sb, QStringLiteral("update-history-status-bar"));

    // Resting on the slider's track shows its tool tip.
    commandbars::StatusPane* slider = sb->pane(docview::pane::ZoomSlider);
    const QPoint track = slider->trackRect().center();
    QHelpEvent help(QEvent::ToolTip, track, slider->mapToGlobal(track));
    QApplication::sendEvent(slider, &help);
    QWidget* tip = nullptr;
    QTRY_VERIFY((tip = [] {
                    for (QWidget* top : QApplication::topLevelWidgets())
                        if (top->inherits("QTipLabel") && top->isVisible())
                            return top;
                    return static_cast<QWidget*>(nullptr);
                }()) != nullptr);
    ASSERT_TRUE(qobject_cast<QLabel*>(tip));
    EXPECT_EQ(qobject_cast<QLabel*>(tip)->text().toStdString(), "Panel Skala Pembesaran");
    testsupport::screenshot(tip, QStringLiteral("update-history-slider-tip"));
}

TEST_F(UpdateHistoryWindow, AnEmptyHistoryShowsWhatsNewOrNothingAndSaysWhenTheFileIsMissing)
{
    env.writeUpdateHistory({});
    FrmUpdateHistory* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->catalogue()->view()->model()->rowCount(), 0);
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("0 dari 0"));
    for (int id : {cmd::First, cmd::Previous, cmd::Next, cmd::Last})
        EXPECT_FALSE(barControl(id)->isEnabled()) << id;
    EXPECT_TRUE(w->whatsNewShown());
    EXPECT_TRUE(control(kWhatsNewCommand)->isChecked());
    EXPECT_TRUE(text().contains(QStringLiteral("Apa yang Baru")));
    w->executeCommand(cmd::Next);
    EXPECT_TRUE(w->whatsNewShown());
    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(w, QStringLiteral("update-history-empty"));
    w->close();
    QApplication::processEvents();

    // Without the file: an empty document and no message at the load; 1639 says so and changes nothing.
    ASSERT_TRUE(QFile::remove(program.filePath(QStringLiteral("WhatsNew.rtf"))));
    MessageCapture messages;
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(w->whatsNewShown());
    EXPECT_FALSE(control(kWhatsNewCommand)->isChecked());
    EXPECT_TRUE(text().isEmpty());
    w->executeCommand(kWhatsNewCommand);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("File What's New on CD tidak ditemukan"));
    EXPECT_EQ(messages.last().title, QStringLiteral("File tidak ditemukan"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Information);
    EXPECT_FALSE(w->whatsNewShown());
    EXPECT_TRUE(text().isEmpty());
}

TEST_F(UpdateHistoryWindow, AWhatsNewThatCannotBeReadIsSkippedWithoutAMessageOrATick)
{
    // "WhatsNew.rtf" is there but cannot be opened for reading, whoever runs the test: a socket.
    ASSERT_TRUE(QFile::remove(program.filePath(QStringLiteral("WhatsNew.rtf"))));
    QLocalServer socket;
    ASSERT_TRUE(socket.listen(program.filePath(QStringLiteral("WhatsNew.rtf")))) << qPrintable(socket.errorString());
    ASSERT_TRUE(QFileInfo::exists(program.filePath(QStringLiteral("WhatsNew.rtf"))));
    MessageCapture messages;

    // An empty history: the document stays empty, nothing is said and nothing is ticked.
    env.writeUpdateHistory({});
    FrmUpdateHistory* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(text().isEmpty());
    EXPECT_FALSE(w->whatsNewShown());
    EXPECT_FALSE(control(kWhatsNewCommand)->isChecked());
    w->close();
    QApplication::processEvents();

    // Over a package's notes, 1639 skips the file it cannot read: the notes, their footer and the
    // counter stay, nothing is said and nothing is ticked.
    for (const char* ext : {"dbf", "fpt", "cdx"})
        QFile::remove(env.file(QStringLiteral("Update/UPDHIST.") + QLatin1String(ext)));
    env.writeUpdateHistory({entry(1, "UPD20150701.zip", QDate(2015, 7, 1), "120 KB", QStringLiteral("Catatan Juli"))});
    w = open();
    ASSERT_NE(w, nullptr);
    w->executeCommand(kWhatsNewCommand);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(text().contains(QStringLiteral("Catatan Juli")));
    EXPECT_FALSE(footer().isEmpty());
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 1"));
    EXPECT_FALSE(w->whatsNewShown());
    EXPECT_FALSE(control(kWhatsNewCommand)->isChecked());
}

TEST_F(UpdateHistoryWindow, AHistoryThatCannotBeReadWholeIsSaidAndNothingBreaks)
{
    // A record without a date is listed last with an empty date cell.
    env.writeUpdateHistory({entry(1, "UPD20150701.zip", QDate(2015, 7, 1), "1 KB", QStringLiteral("Juli")),
                            entry(2, "UPDTANPATGL.zip", QDate(), "1 KB", QStringLiteral("Tanpa tanggal")),
                            entry(3, "UPD20150801.zip", QDate(2015, 8, 1), "1 KB", QStringLiteral("Agustus"))});
    {
        FrmUpdateHistory* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(GridColumn(w->catalogue(), 3), (QStringList{"01/08/2015", "01/07/2015", ""}));
        w->executeCommand(cmd::Last);
        EXPECT_TRUE(text().contains(QStringLiteral("Tanpa tanggal")));
        w->close();
        QApplication::processEvents();
    }

    // The memo file cut short: the catalogue still opens; a package whose notes are gone says so
    // in the document, and the next one still shows.
    const QString memo = env.file(QStringLiteral("Update/UPDHIST.fpt"));
    QFile fpt(memo);
    ASSERT_TRUE(fpt.open(QIODevice::ReadWrite));
    const qint64 whole = fpt.size();
    ASSERT_TRUE(fpt.resize(whole - 64)); // the last notes lose their end
    fpt.close();
    {
        MessageCapture messages;
        FrmUpdateHistory* w = open();
        ASSERT_NE(w, nullptr);
        w->executeCommand(cmd::Last);
        w->executeCommand(cmd::First);
        EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 3"));
        const QString shown = text();
        EXPECT_TRUE(shown.contains(QStringLiteral("Catatan paket UPD20150801.zip tidak dapat dibaca"))) << qPrintable(shown);
        w->executeCommand(cmd::Next);
        EXPECT_TRUE(text().contains(QStringLiteral("Juli")));
        EXPECT_EQ(messages.count(), 0);
        w->close();
        QApplication::processEvents();
    }

    // No history table: the window does not open, the message names the table, nothing stays
    // open, and the home page is back.
    for (const char* ext : {"dbf", "fpt", "cdx"})
        QFile::remove(env.file(QStringLiteral("Update/UPDHIST.") + QLatin1String(ext)));
    MessageCapture messages;
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("UPDHIST"))) << qPrintable(messages.last().text);
    EXPECT_EQ(env.openTables(), 0);
    EXPECT_EQ(md().mainRelation, nullptr);
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_FALSE(md().formLoadFailed);
    EXPECT_FALSE(host.panelVisible);

    // A history table of another layout is named by the field it lacks.
    env.writeArticles({});
    for (const char* ext : {"dbf", "fpt", "cdx"})
        QFile::rename(env.file(QStringLiteral("DFARTIKEL.") + QLatin1String(ext)),
                      env.file(QStringLiteral("Update/UPDHIST.") + QLatin1String(ext)));
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("IDHISTORY"))) << qPrintable(messages.last().text);
    EXPECT_EQ(env.openTables(), 0);
}

TEST_F(UpdateHistoryWindow, TheSampleHistoryAndTheShippedWhatsNewRead)
{
    // The program folder's own "What's New" document is real RTF (not shown as its source text).
    QFile shipped(testsupport::binDir() + QStringLiteral("/WhatsNew.rtf"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    writeWhatsNew(shipped.readAll());
    env.writeUpdateHistory(sampledata::SampleUpdateHistory());
    FrmUpdateHistory* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GridColumn(w->catalogue(), 2),
              (QStringList{"UPD20150601P.zip", "UPD20150601.zip", "UPD20150504.zip", "UPD20150401.zip",
                           "UPD20150302.zip"}));
    EXPECT_TRUE(text().startsWith(QStringLiteral("Perbaikan Update Juni 2015"))) << qPrintable(text());
    w->executeCommand(cmd::Next);
    QTRY_VERIFY(w->clientArea()->isVisible());
    testsupport::screenshot(w, QStringLiteral("update-history-sample"));
    w->executeCommand(kWhatsNewCommand);
    EXPECT_TRUE(text().startsWith(QStringLiteral("Apa yang Baru di Vestara 6.0"))) << qPrintable(text());
    EXPECT_FALSE(text().contains(QLatin1Char('\\')));
    testsupport::screenshot(w, QStringLiteral("update-history-whatsnew"));
}
