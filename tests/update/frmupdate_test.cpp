// The online update window through its widgets, against the local test server: the grid and its
// cells, the bars, Stop, the close box during each phase, the status bar's date, and a window that
// stays live while the server stalls or streams slowly.
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "markup/markuplabel.h"
#include "sampledb/packages.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "shell/startupfiles.h"
#include "support/standinhost.h"
#include "testsupport.h"
#include "update/frmupdate.h"
#include "update/updatewindowregister.h"
#include "updatefixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using update::FrmUpdate;
using common::MessageAnswer;

namespace {

// The main window as the update sees it: the status bar's "Last Update" text.
struct StatusBarHost : testsupport::StandInHost
{
    // Each call to updateStatusBarMain appends one entry, so the tests check both the text and how
    // many times the window refreshed the status bar: after one successful run the list holds
    // exactly one entry.
    QStringList statusBar;
    // The shared state is read at call time, so the text follows the date the run has just stored.
    // For example, "20150801" becomes "Last Update: 01/08/2015".
    void updateStatusBarMain() override { statusBar << shell::LastUpdateText(common::md().lastUpdateDate); }
};

// Calls `step` every few milliseconds while the window's run spins the event loop, until it
// answers true.
class Watcher
{
public:
    // The timer starts at once, but its timeouts only arrive while an event loop runs. In these
    // tests that is inside the blocking click on Update, so the step sees the window in the middle
    // of its run.
    explicit Watcher(std::function<bool()> step) : m_step(std::move(step))
    {
        m_timer.setInterval(10);
        // The lambda captures this. Because the timer is a member, it is destroyed with the
        // Watcher and no timeout can outlive the object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Every timeout counts, including the one whose step answers true.
            ++ticks;
            // A step that always answers false keeps polling until the Watcher leaves scope. The
            // stall tests rely on this to count ticks for the whole run.
            if (m_step())
                m_timer.stop();
        });
        m_timer.start();
    }
    int ticks = 0;

private:
    std::function<bool()> m_step;
    // The timer is declared after m_step, so it is destroyed first and stops before the function
    // it calls is gone.
    QTimer m_timer;
};

QString cell(const FrmUpdate& w, int row, int column)
{
    const QTableWidgetItem* item = w.grid()->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

// Each instance has its own server, temporary folder, database copy and window. It also rewrites
// the global md() state, so every test starts from the same date and folder.
struct WindowFixture
{
    updatetest::LocalServer server;
    QTemporaryDir dir;
    // This initializer uses dir, so dir must stay declared before database: members are
    // initialized in declaration order.
    QString database = dir.filePath(QStringLiteral("db"));
    StatusBarHost host;
    // This captures every message box. answerNext queues the reply to the next box, and the count
    // and contents are read afterwards.
    common::MessageCapture messages;
    // Declared last so it is destroyed first, while the host, the message capture and the server
    // it uses still exist.
    std::unique_ptr<FrmUpdate> window;

    // Most tests keep the default transfer timeout. The stall test passes 3000 ms so that a
    // one-minute stall ends in a timeout.
    explicit WindowFixture(int timeoutMs = testsupport::kLocalTransferTimeoutMs)
    {
        updatetest::CopySampleDatabase(database);
        common::ModDefinition& state = common::md();
        // The folder is stored with a trailing slash.
        state.databaseFolder = database + QLatin1Char('/');
        // 20150630 is older than both packages written below, so both are listed.
        // expectEndedOtherwise checks that a failed or cancelled run leaves this value untouched.
        state.lastUpdateDate = QStringLiteral("20150630");
        state.useProxy = false;
        // The package dates give the names UPD20150701.zip and UPD20150801.zip used throughout,
        // and the grid lists them in this order.
        write(QDate(2015, 7, 1), {QStringLiteral("ARTIKELDATA")});
        write(QDate(2015, 8, 1), {QStringLiteral("PERATURANDATA")});
        update::UpdateWindowOptions o;
        // Two server folders (1 and 2) on the same local server. The server log later shows
        // requests under /files/VRSRV1/ for the first.
        o.serverFolders = {update::ServerFolder(server.url(), 1).toString(), update::ServerFolder(server.url(), 2).toString()};
        o.makerWebAddress = QStringLiteral("http://www.vestara.example");
        o.timeoutMs = timeoutMs;
        window = std::make_unique<FrmUpdate>(o, host.mainWindow());
        // The window is shown so that the visibility checks (isVisible, closing) mean something.
        window->show();
    }
    void write(const QDate& date, const QStringList& families)
    {
        sampledata::PackageSpec s;
        s.date = date;
        s.families = families;
        s.ids = {1, 2};
        // Each package carries records with IDs 1 and 2 of the given families and is written into
        // the server's folder.
        const common::ErrorInfo e = updatetest::Packages(80).write(server.folder, s);
        ASSERT_FALSE(e) << qPrintable(e.text);
    }
    // The Update folder of the database copy, where downloaded packages and the version file are
    // kept.
    QString local(const QString& name) const { return database + QStringLiteral("/Update/") + name; }
    QStringList workFolder() const
    {
        // Hidden entries are included and "." and ".." excluded, so an empty list means closing
        // really cleared the work folder.
        return QDir(local(QStringLiteral("Temp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // Only "Tutup" works after a run that did not succeed.
    void expectEndedOtherwise() const
    {
        // After a failure or a cancel the window also clears the grid, counter and transfer bar,
        // and keeps Update disabled, just as after a successful run.
        EXPECT_FALSE(window->updateRunning());
        EXPECT_EQ(window->grid()->rowCount(), 0);
        EXPECT_FALSE(window->updateButton()->isEnabled());
        EXPECT_FALSE(window->serverList()->isEnabled());
        EXPECT_FALSE(window->stopButton()->isEnabled());
        EXPECT_TRUE(window->closeButton()->isEnabled());
        EXPECT_EQ(window->counterLabel()->text(), QString());
        EXPECT_EQ(window->transferBar()->value(), 0);
        EXPECT_EQ(common::md().lastUpdateDate, QStringLiteral("20150630"));
    }
};

// The text contains "\r\n" and is compared exactly, both with the status label and with the box's
// text.
const QString kFinished = QStringLiteral("Online Update selesai dijalankan, Klik Menu Riwayat Update Database\r\nuntuk "
                                         "melihat informasi data yang diperbaharui.");

TEST(OnlineUpdateWindow, ARunListsDownloadsInstallsAndShowsTheNewDate)
{
    WindowFixture f;
    // An invalid URL means the local server did not start, and nothing below could run.
    ASSERT_TRUE(f.server.url().isValid());
    FrmUpdate& w = *f.window;
    // July's package is already here with its length; August's comes slowly.
    ASSERT_TRUE(QFile::copy(f.server.folder + QStringLiteral("/UPD20150701.zip"), f.local(QStringLiteral("UPD20150701.zip"))));
    // The slow reply stretches August's download so that the watcher can catch it halfway.
    f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("slow 0.05"));

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Online Update"));
    EXPECT_TRUE(w.notice()->markup().contains(QStringLiteral("PERHATIAN :")));
    EXPECT_EQ(w.statusLabel()->text(), QStringLiteral("Klik Update untuk melakukan Online Update ... "));
    EXPECT_EQ(w.serverList()->count(), 2);
    EXPECT_EQ(w.serverList()->currentText(), QStringLiteral("Server 1"));
    EXPECT_TRUE(w.updateButton()->isEnabled());
    EXPECT_FALSE(w.stopButton()->isEnabled());
    EXPECT_TRUE(w.closeButton()->isEnabled());
    EXPECT_TRUE(w.installBar()->isVisible());
    EXPECT_FALSE(w.unzipBar()->isVisible());
    EXPECT_FALSE(w.transferBar()->isVisible());
    // The record-number column exists in the model but is never shown.
    EXPECT_TRUE(w.grid()->isColumnHidden(update::ColRecNo));

    // Halfway through August's package.
    struct
    {
        // The defaults below are the opposite of what the checks expect, so a snapshot that never
        // ran cannot pass them. seen is also asserted directly.
        bool seen = false;
        QString firstDownload, secondDownload, firstInstall;
        bool updateEnabled = true, serverEnabled = true, stopEnabled = false, closeEnabled = true;
        bool transferBarShown = false;
        int bar = 0;
        QString counter;
    } mid;
    Watcher watch([&] {
        // The snapshot waits for both rows, the second one downloading and at least 20% of it
        // received, so July's row has already settled.
        if (w.grid()->rowCount() != 2 || cell(w, 1, update::ColDownload) != QStringLiteral("Process ...") ||
            w.transferBar()->value() < 20)
            return false;
        mid.seen = true;
        mid.firstDownload = cell(w, 0, update::ColDownload);
        mid.secondDownload = cell(w, 1, update::ColDownload);
        mid.firstInstall = cell(w, 0, update::ColInstall);
        mid.updateEnabled = w.updateButton()->isEnabled();
        mid.serverEnabled = w.serverList()->isEnabled();
        mid.stopEnabled = w.stopButton()->isEnabled();
        mid.closeEnabled = w.closeButton()->isEnabled();
        mid.transferBarShown = w.transferBar()->isVisible() && !w.installBar()->isVisible();
        mid.bar = w.transferBar()->value();
        mid.counter = w.counterLabel()->text();
        testsupport::screenshot(&w, QStringLiteral("frmupdate-running"));
        // Answering true stops the timer, so only one snapshot is taken.
        return true;
    });
    // The selection walks the packages while they download, and again while they unpack.
    QList<int> selected;
    // This records each change of the current row. The expected 0,1,0,1 below is the download pass
    // over both rows followed by the unpack pass.
    QObject::connect(w.grid()->selectionModel(), &QItemSelectionModel::currentRowChanged,
                     [&](const QModelIndex& current) { selected << current.row(); });
    // The click blocks until the run ends; the watcher and the selection slot fire inside it.
    w.updateButton()->click();

    EXPECT_EQ(selected, (QList<int>{0, 1, 0, 1}));
    ASSERT_TRUE(mid.seen);
    EXPECT_EQ(mid.firstDownload, QStringLiteral("Completed"));
    EXPECT_EQ(mid.secondDownload, QStringLiteral("Process ..."));
    EXPECT_EQ(mid.firstInstall, QStringLiteral("Pending ..."));
    EXPECT_FALSE(mid.updateEnabled);
    EXPECT_FALSE(mid.serverEnabled);
    EXPECT_TRUE(mid.stopEnabled);
    EXPECT_FALSE(mid.closeEnabled);
    EXPECT_TRUE(mid.transferBarShown);
    EXPECT_GT(mid.bar, 0);
    EXPECT_LT(mid.bar, 100);
    // The "N of M bytes" format requires the slow reply to carry a length. The no-length test
    // steps the bar instead.
    EXPECT_TRUE(mid.counter.contains(QRegularExpression(QStringLiteral("^\\d+ of \\d+ bytes$")))) << qPrintable(mid.counter);

    // Finished: the grid keeps the packages, the date advances, the box says so.
    EXPECT_EQ(w.lastEnd(), update::RunEnd::Done) << qPrintable(w.statusLabel()->text());
    ASSERT_EQ(w.grid()->rowCount(), 2);
    const QStringList expected[] = {
        {QStringLiteral("1."), QStringLiteral("UPD20150701.zip"), QStringLiteral("01/07/2015")},
        {QStringLiteral("2."), QStringLiteral("UPD20150801.zip"), QStringLiteral("01/08/2015")},
    };
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(cell(w, row, update::ColNo), expected[row][0]);
        EXPECT_EQ(cell(w, row, update::ColFileName), expected[row][1]);
        EXPECT_EQ(cell(w, row, update::ColDate), expected[row][2]);
        EXPECT_EQ(cell(w, row, update::ColDownload), QStringLiteral("Completed"));
        EXPECT_EQ(cell(w, row, update::ColInstall), QStringLiteral("Installed"));
    }
    EXPECT_EQ(w.statusLabel()->text(), kFinished);
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_EQ(f.messages.last().title, QStringLiteral("Online Update Selesai"));
    EXPECT_EQ(f.messages.last().text, kFinished);
    EXPECT_EQ(f.messages.last().icon, common::MessageIcon::Information);
    EXPECT_EQ(common::md().lastUpdateDate, QStringLiteral("20150801"));
    // One refresh after success, with the date of the newest package installed.
    EXPECT_EQ(f.host.statusBar, QStringList{QStringLiteral("Last Update: 01/08/2015")});
    EXPECT_FALSE(w.updateButton()->isEnabled());
    EXPECT_FALSE(w.stopButton()->isEnabled());
    EXPECT_TRUE(w.closeButton()->isEnabled());
    EXPECT_TRUE(w.installBar()->isVisible());
    EXPECT_EQ(w.installBar()->value(), 0);
    // July's package was already present locally with its length, so it was never fetched with a
    // 200 reply.
    EXPECT_FALSE(f.server.log().contains(QStringLiteral("/files/VRSRV1/UPD20150701.zip 200")));
    testsupport::screenshot(&w, QStringLiteral("frmupdate-finished"));

    // One run per opening: the button does nothing now.
    f.server.clearLog();
    // Calling runUpdate directly bypasses the disabled button. An empty server log shows the
    // window itself refuses a second run.
    w.runUpdate();
    EXPECT_EQ(f.server.log(), QStringList());

    // Closing empties the work folder; the downloaded packages stay.
    EXPECT_FALSE(f.workFolder().isEmpty());
    w.closeButton()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(f.workFolder(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(f.local(QStringLiteral("UPD20150801.zip"))));
}

TEST(OnlineUpdateWindow, AStalledServerTimesOutWhileTheWindowStaysLive)
{
    // A 3 s timeout against a one-minute stall ends the run long before the server would answer.
    WindowFixture f(3000); // the stall lasts a minute
    ASSERT_TRUE(f.server.url().isValid());
    FrmUpdate& w = *f.window;
    f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("stall 60"));
    // The file state before the run, compared afterwards to show that nothing but downloaded
    // packages changed.
    const auto before = updatetest::Snapshot(f.database);

    // While the server says nothing the window keeps answering: its timer runs, the counter shows
    // what came, and Stop answered "No" leaves the run going.
    int liveTicks = 0;
    bool askedStop = false;
    QString counter;
    // Every tick during the stalled second download counts as proof the window stays responsive.
    // The step always answers false, so it keeps ticking until the timeout ends the run.
    Watcher watch([&] {
        if (w.grid()->rowCount() != 2 || cell(w, 1, update::ColDownload) != QStringLiteral("Process ...") ||
            w.counterLabel()->text().isEmpty())
            return false;
        ++liveTicks;
        counter = w.counterLabel()->text();
        // Stop is pressed only once; the queued "No" keeps the run going.
        if (!askedStop) {
            askedStop = true;
            f.messages.answerNext(MessageAnswer::No);
            w.stopButton()->click();
        }
        return false;
    });
    w.updateButton()->click();

    // Failed rather than Cancelled: the refused Stop left the run to end by timeout.
    EXPECT_EQ(w.lastEnd(), update::RunEnd::Failed);
    EXPECT_EQ(w.statusLabel()->text(), QStringLiteral("Error: Operation Timed Out."));
    // More than ten timer ticks were handled while the server said nothing.
    EXPECT_GT(liveTicks, 10);
    EXPECT_TRUE(counter.endsWith(QLatin1String(" bytes"))) << qPrintable(counter);
    // The confirmation is the only box; the timeout is reported in the status line alone.
    ASSERT_EQ(f.messages.count(), 1);
    EXPECT_EQ(f.messages.last().title, QStringLiteral("Konfirmasi"));
    EXPECT_EQ(f.messages.last().text,
              QStringLiteral("Proses Online Update belum selesai \r\nApakah Anda yakin ingin membatalkan proses ini?"));
    f.expectEndedOtherwise();
    QStringList changed = updatetest::Differences(before, updatetest::Snapshot(f.database));
    // Package files under Update may change (July's package was downloaded); every other file must
    // match the snapshot.
    changed.removeIf([](const QString& n) { return n.startsWith(QLatin1String("Update/UPD2015")); });
    EXPECT_EQ(changed, QStringList());
    EXPECT_FALSE(QFileInfo::exists(f.local(QStringLiteral("UPD20150801.zip"))));
}

TEST(OnlineUpdateWindow, StopEndsASlowDownloadAtOnce)
{
    WindowFixture f;
    ASSERT_TRUE(f.server.url().isValid());
    FrmUpdate& w = *f.window;
    // Twenty pieces a quarter of a second apart: five seconds unless Stop ends it.
    f.server.setFault(QStringLiteral("UPD20150701.zip"), QStringLiteral("slow 0.25"));

    QList<int> bars;
    // While the first row downloads, this records each new bar value. Once the bar reaches 20 it
    // stops the transfer with Yes queued for the confirmation.
    Watcher watch([&] {
        if (cell(w, 0, update::ColDownload) != QStringLiteral("Process ..."))
            return false;
        const int value = w.transferBar()->value();
        // Only changes are kept, so repeated equal readings add nothing.
        if (bars.isEmpty() || bars.last() != value)
            bars << value;
        if (value < 20)
            return false;
        f.messages.answerNext(MessageAnswer::Yes);
        w.stopButton()->click();
        return true;
    });
    w.updateButton()->click();

    EXPECT_EQ(w.lastEnd(), update::RunEnd::Cancelled);
    EXPECT_EQ(w.statusLabel()->text(), QStringLiteral("Error: Transfer Aborted."));
    // The bar moved with the bytes, and the package never arrived.
    EXPECT_GE(bars.size(), 2) << bars.size();
    // Equal neighbours were already dropped, so sorted here means each recorded value is higher
    // than the one before, e.g. 5, 10, 20.
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    EXPECT_FALSE(QFileInfo::exists(f.local(QStringLiteral("UPD20150701.zip"))));
    f.expectEndedOtherwise();
    // Stop ends the run but not the window.
    EXPECT_TRUE(w.isVisible());
}

TEST(OnlineUpdateWindow, AReplyWithoutLengthStepsTheBarByTenUpTo99)
{
    WindowFixture f;
    ASSERT_TRUE(f.server.url().isValid());
    FrmUpdate& w = *f.window;
    // The August reply comes without a length and slowly, so the bar cannot show a real
    // percentage.
    f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("nolength 0.1"));
    QList<int> values;
    bool inPackage = false;
    // Values are collected only from the moment the second row shows "Process ...". The latch
    // keeps collecting after the row changes, so the final reset to 0 is recorded.
    QObject::connect(w.transferBar(), &QProgressBar::valueChanged, [&](int v) {
        if (cell(w, 1, update::ColDownload) == QStringLiteral("Process ..."))
            inPackage = true;
        if (inPackage)
            values << v;
    });
    w.updateButton()->click();

    EXPECT_EQ(w.lastEnd(), update::RunEnd::Done) << qPrintable(w.statusLabel()->text());
    // Ten by ten, held at 99, back to 0 when the transfer has ended.
    const QList<int> steps{10, 20, 30, 40, 50, 60, 70, 80, 90, 99};
    QStringList seen;
    for (int v : values)
        seen << QString::number(v);
    // At least the ten steps plus the closing 0, i.e. 11 values. The seen text shows the actual
    // sequence on failure.
    ASSERT_GE(values.size(), steps.size() + 1) << qPrintable(seen.join(QLatin1Char(' ')));
    EXPECT_EQ(values.mid(0, steps.size()), steps);
    EXPECT_EQ(values.last(), 0);
    // The bar never reaches 100 while the length is unknown.
    EXPECT_EQ(*std::max_element(values.begin(), values.end()), 99);
}

TEST(OnlineUpdateWindow, TheCloseBoxDuringARun)
{
    // During a transfer: "No" keeps the run going; "Yes" ends the transfer, and the window stays to
    // show why.
    {
        WindowFixture f;
        ASSERT_TRUE(f.server.url().isValid());
        FrmUpdate& w = *f.window;
        // The stall keeps the second download open long enough for two close attempts.
        f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("stall 60"));
        int step = 0;
        bool openAfterNo = false, openAfterYes = false;
        Watcher watch([&] {
            if (cell(w, 1, update::ColDownload) != QStringLiteral("Process ...") || w.counterLabel()->text().isEmpty())
                return false;
            // The first tick closes with "No" queued; the next tick closes with "Yes" and stops
            // the watcher.
            if (step++ == 0) {
                f.messages.answerNext(MessageAnswer::No);
                w.close();
                // After "No" the window must still be visible with the run still going.
                openAfterNo = w.isVisible() && w.updateRunning();
                return false;
            }
            f.messages.answerNext(MessageAnswer::Yes);
            w.close();
            openAfterYes = w.isVisible();
            return true;
        });
        w.updateButton()->click();
        EXPECT_TRUE(openAfterNo);
        EXPECT_TRUE(openAfterYes);
        // One confirmation for each close attempt.
        EXPECT_EQ(f.messages.count(), 2);
        EXPECT_EQ(w.lastEnd(), update::RunEnd::Cancelled);
        EXPECT_EQ(w.statusLabel()->text(), QStringLiteral("Error: Transfer Aborted."));
        EXPECT_TRUE(w.isVisible());
        f.expectEndedOtherwise();
        // With the run over, close asks nothing: it hides the window and clears the work folder.
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(f.workFolder(), QStringList());
    }
    // While unpacking or installing: nothing is asked and the run goes on; the window closes once it
    // has ended.
    {
        WindowFixture f;
        ASSERT_TRUE(f.server.url().isValid());
        FrmUpdate& w = *f.window;
        bool stillOpen = false, pending = false;
        // Every yield of the unpacking and the installation lets the watcher in.
        const int interval = common::SetYieldInterval(0);
        Watcher watch([&] {
            // A running update with the transfer bar hidden means the run has moved on to
            // unpacking or installing.
            if (!w.updateRunning() || w.transferBar()->isVisible())
                return false;
            w.close();
            stillOpen = w.isVisible();
            // The close was recorded to take effect when the run ends, not carried out
            // immediately.
            pending = w.closePending();
            return true;
        });
        w.updateButton()->click();
        common::SetYieldInterval(interval);
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(pending);
        EXPECT_EQ(w.lastEnd(), update::RunEnd::Done) << qPrintable(w.statusLabel()->text());
        // The only box is the finished notice; a close during these phases asks no question.
        ASSERT_EQ(f.messages.count(), 1);
        EXPECT_EQ(f.messages.last().title, QStringLiteral("Online Update Selesai"));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(common::md().lastUpdateDate, QStringLiteral("20150801"));
        EXPECT_EQ(f.workFolder(), QStringList());
    }
}

TEST(OnlineUpdateWindow, AFailureOfARunWhoseCloseWasPutOffIsSaidBeforeTheWindowGoes)
{
    // The close box while packages unpack or install goes through once the run has ended, and the
    // status line goes with the window: what it would say of a failure, or of what a finished run
    // could not keep, is said in a box first. Also at the program's end (a close that stops all
    // work), where every other message of the run is left unsaid.
    const struct
    {
        const char* name;
        const char* fault;   // VESTARA_TEST_FAIL_AT during the run
        bool withoutHistory; // the database has no UPDHIST table
        bool programEnds;    // the close comes as the program's end
        update::RunEnd end;
        const char* said; // the failure box's text starts so
    } cases[] = {
        {"an installation that fails", "rename:updver.txt", false, false, update::RunEnd::Failed, "Error #"},
        {"... at the program's end", "rename:updver.txt", false, true, update::RunEnd::Failed, "Error #"},
        {"a finished run that kept no history", "", true, false, update::RunEnd::Done,
         "Riwayat Online Update tidak disimpan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        ASSERT_TRUE(f.server.url().isValid());
        FrmUpdate& w = *f.window;
        if (c.withoutHistory) {
            // Without UPDHIST.dbf the run finishes but cannot keep its history, which gives the
            // third case's failure text.
            ASSERT_TRUE(QFile::remove(f.local(QStringLiteral("UPDHIST.dbf"))));
        }
        std::optional<updatetest::FailAt> fault;
        // A fault is installed only for cases with fault text, and it lasts until the end of this
        // iteration.
        if (*c.fault)
            fault.emplace(c.fault);
        bool pending = false;
        // The -1 sentinel lets the ASSERT below prove that the watcher acted during the run.
        int saidBeforeClose = -1;
        const int interval = common::SetYieldInterval(0);
        Watcher watch([&] {
            if (!w.updateRunning() || w.transferBar()->isVisible())
                return false;
            // Boxes counted now were shown before the close; everything after this index was said
            // after it.
            saidBeforeClose = f.messages.count();
            // Requesting the work stop before close makes this close behave like the program's
            // end.
            if (c.programEnds)
                common::RequestWorkStop();
            w.close();
            pending = w.closePending();
            return true;
        });
        {
            // The run inside the work of the main window's action that opened the window.
            const common::WorkScope work;
            w.updateButton()->click();
        }
        common::SetYieldInterval(interval);
        EXPECT_TRUE(pending);
        EXPECT_EQ(w.lastEnd(), c.end) << qPrintable(w.statusLabel()->text());
        EXPECT_FALSE(w.isVisible());
        ASSERT_GE(saidBeforeClose, 0);
        std::vector<common::MessageRequest> said(f.messages.messages().begin() + saidBeforeClose,
                                                 f.messages.messages().end());
        ASSERT_FALSE(said.empty()) << "the failure went unsaid";
        EXPECT_TRUE(said.back().text.startsWith(QLatin1String(c.said))) << qPrintable(said.back().text);
        EXPECT_EQ(said.back().kind, common::MessageKind::Failure);
        // At the program's end only the failure is said; otherwise a finished run says so first.
        EXPECT_EQ(said.size(), c.end == update::RunEnd::Done && !c.programEnds ? 2u : 1u);
    }
}

TEST(OnlineUpdateWindow, TheProgramsEndDuringATransferStopsItAndTheWindowGoesWithoutAQuestion)
{
    // The user's close during a transfer asks whether to stop (TheCloseBoxDuringARun); the
    // program's end asks nothing: the transfer ends, the window goes once the run has, and the
    // database stays as it was.
    WindowFixture f;
    ASSERT_TRUE(f.server.url().isValid());
    FrmUpdate& w = *f.window;
    f.server.setFault(QStringLiteral("UPD20150801.zip"), QStringLiteral("stall 60"));
    bool closeSent = false;
    Watcher watch([&] {
        if (cell(w, 1, update::ColDownload) != QStringLiteral("Process ...") ||
            w.counterLabel()->text().isEmpty())
            return false;
        closeSent = true;
        // The work stop comes before close, so the close asks no confirmation.
        common::RequestWorkStop();
        w.close();
        return true;
    });
    {
        // The run inside the work of the main window's action that opened the window.
        const common::WorkScope work;
        w.updateButton()->click();
    }
    EXPECT_TRUE(closeSent);
    EXPECT_EQ(w.lastEnd(), update::RunEnd::Cancelled);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.updateRunning());
    // Neither a confirmation nor a failure box: the transfer's end goes unsaid.
    EXPECT_EQ(f.messages.count(), 0) << "asked or said something on the way out";
    EXPECT_EQ(common::md().lastUpdateDate, QStringLiteral("20150630"));
    // The window went once the run ended, and took the work folder's contents with it.
    EXPECT_EQ(f.workFolder(), QStringList());
}

TEST(OnlineUpdateWindow, StopOrCloseBetweenStepsEndsTheRunAtItsNextTest)
{
    enum class Act
    {
        Stop,
        Close
    };
    enum class When
    {
        AfterFirstDownload,
        WhileUnpacking, // the running extraction is aborted and fails with its own error
        AfterFirstUnpack
    };
    const struct
    {
        const char* name;
        Act act;
        When when;
        const char* status;
        bool staysOpen;
    } cases[] = {
        {"Stop between two downloads", Act::Stop, When::AfterFirstDownload, "Proses Online Update dibatalkan ...", true},
        {"the close box between two downloads", Act::Close, When::AfterFirstDownload, "Proses Online Update dibatalkan ...",
         false},
        {"Stop while a package unpacks", Act::Stop, When::WhileUnpacking, "Error #18Extraction Aborted.", true},
        {"Stop between two unpackings", Act::Stop, When::AfterFirstUnpack, "Proses Online Update dibatalkan", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        ASSERT_TRUE(f.server.url().isValid());
        FrmUpdate& w = *f.window;
        const auto before = updatetest::Snapshot(f.database);
        bool acted = false;
        const auto act = [&] {
            // The signals below fire repeatedly; the guard makes the Stop or close happen exactly
            // once.
            if (acted)
                return;
            acted = true;
            // Yes is queued in case the action asks for confirmation.
            f.messages.answerNext(MessageAnswer::Yes);
            if (c.act == Act::Stop)
                w.stopButton()->click();
            else
                w.close();
        };
        switch (c.when) {
        case When::WhileUnpacking:
            // The first positive value shows an extraction in progress.
            QObject::connect(w.unzipBar(), &QProgressBar::valueChanged, [&](int v) {
                if (v > 0)
                    act();
            });
            break;
        case When::AfterFirstDownload:
            // dataChanged fires for any cell. This acts as soon as row 0 shows Completed, before
            // the second download begins.
            QObject::connect(w.grid()->model(), &QAbstractItemModel::dataChanged, [&] {
                if (cell(w, 0, update::ColDownload) == QStringLiteral("Completed"))
                    act();
            });
            break;
        case When::AfterFirstUnpack:
            // The selection moves to the second package once the first is unpacked.
            QObject::connect(w.grid()->selectionModel(), &QItemSelectionModel::currentRowChanged,
                             [&](const QModelIndex& current) {
                                 // The selection also moves to row 1 during the download pass. The
                                 // visible unzip bar restricts this to the unpack pass.
                                 if (w.unzipBar()->isVisible() && current.row() == 1)
                                     act();
                             });
            break;
        }
        w.updateButton()->click();

        EXPECT_TRUE(acted);
        EXPECT_EQ(w.lastEnd(), update::RunEnd::Cancelled);
        // Compared exactly: between steps the run reports a cancel, while an aborted extraction
        // reports its own error.
        EXPECT_EQ(w.statusLabel()->text(), QLatin1String(c.status));
        // Stop leaves the window open; a close between downloads hides it once the run ends.
        EXPECT_EQ(w.isVisible(), c.staysOpen);
        if (c.when == When::WhileUnpacking)
            testsupport::screenshot(&w, QStringLiteral("frmupdate-unzip-stopped"));
        EXPECT_EQ(common::md().lastUpdateDate, QStringLiteral("20150630"));
        QStringList changed = updatetest::Differences(before, updatetest::Snapshot(f.database));
        changed.removeIf([](const QString& n) { return n.startsWith(QLatin1String("Update/UPD2015")); });
        EXPECT_EQ(changed, QStringList());
        if (c.when == When::AfterFirstDownload) {
            // The run ended before August's package was fetched.
            EXPECT_FALSE(f.server.log().contains(QStringLiteral("/files/VRSRV1/UPD20150801.zip 200")));
        }
        if (c.staysOpen) {
            f.expectEndedOtherwise();
        } else {
            // A window that went also emptied the work folder.
            EXPECT_EQ(f.workFolder(), QStringList());
        }
    }
}

TEST(OnlineUpdateWindow, TheOpenerTakesTheServersFromTheSettingsFile)
{
    WindowFixture f;
    ASSERT_TRUE(f.server.url().isValid());
    // A program folder whose settings file names the local server.
    QTemporaryDir program;
    QFile ini(program.filePath(QStringLiteral("vestara.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The settings file names the two server folders of the local server under the [Update] group.
    ini.write(QStringLiteral("[Update]\nServer1=%1\nServer2=%2\n")
                  .arg(update::ServerFolder(f.server.url(), 1).toString(), update::ServerFolder(f.server.url(), 2).toString())
                  .toUtf8());
    ini.close();
    const QString serverText = QStringLiteral("Vestara 6.0\r\n20150630");
    // The server's version text gives 20150630, the same last-update date the fixture set, so the
    // expected status reports nothing to update.
    f.server.setVersion(serverText.toLatin1());
    // A copy in server 2's folder lets the third case be answered from there.
    ASSERT_TRUE(QFile::copy(f.server.folder + QStringLiteral("/updver.txt"),
                            f.server.root() + QStringLiteral("/files/VRSRV2/updver.txt")));
    common::OverrideProgramFolder(program.path());
    // The registry resolves the dialog through the same name the shell uses. Registration reads
    // the overridden program folder set above.
    update::registerUpdateWindow();
    const shell::DialogLoader* loader = shell::FeatureRegistry::instance().dialog(QLatin1String(shell::names::OnlineUpdate));
    ASSERT_NE(loader, nullptr);

    // Each case gives the server index to select, whether the local updver.txt exists, the start
    // of the expected status, and the exact requests the server should log.
    const struct
    {
        int server;
        bool localVersion;
        const char* status; // its start
        QStringList requests;
    } cases[] = {
        {0, false, "File updver.txt dalam Folder : ", {}},
        {0, true, "Tidak ada data yang perlu di-update.", {QStringLiteral("/files/VRSRV1/updver.txt 200")}},
        {1, true, "Tidak ada data yang perlu di-update.", {QStringLiteral("/files/VRSRV2/updver.txt 200")}},
    };
    const QString version = f.local(QStringLiteral("updver.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        if (!c.localVersion) {
            // Without the local version file, the run stops before asking any server, so the
            // expected request list is empty.
            ASSERT_TRUE(QFile::rename(version, version + QStringLiteral(".away")));
        }
        f.server.clearLog();
        // The loader builds the window as the shell would, parented to the main window; the
        // unique_ptr owns it.
        std::unique_ptr<QDialog> dialog = (*loader)(f.host.mainWindow());
        auto* w = qobject_cast<FrmUpdate*>(dialog.get());
        ASSERT_NE(w, nullptr);
        w->show();
        // The index selects which server folder's updver.txt is requested: VRSRV1 for 0, VRSRV2
        // for 1.
        w->serverList()->setCurrentIndex(c.server);
        w->updateButton()->click();
        EXPECT_TRUE(w->statusLabel()->text().startsWith(QLatin1String(c.status))) << qPrintable(w->statusLabel()->text());
        EXPECT_EQ(f.server.log(), c.requests);
        EXPECT_FALSE(w->updateButton()->isEnabled());
        EXPECT_TRUE(w->closeButton()->isEnabled());
        w->close();
        if (!c.localVersion) {
            // Restored so that the next case finds the local version file again.
            ASSERT_TRUE(QFile::rename(version + QStringLiteral(".away"), version));
        }
    }
    // Clearing the override and the registration keeps later tests from seeing this program folder
    // or dialog.
    common::OverrideProgramFolder(QString());
    shell::FeatureRegistry::instance().unregister(QLatin1String(shell::names::OnlineUpdate));
}

} // namespace
