#pragma once
// frmUpdate, "Online Update": the choice of update server, the "Update" button that runs one
// update (UpdateRun), and what the run reports: the status line, the byte counter, the three bars
// (transfer, unpacking, installation; one shows at a time) and the package grid with its
// "Download" and "Install" cells. One run per opening: after any ending only "Tutup" works.
//
// The run spins the event loop while it transfers, unpacks and installs, so the window repaints and
// Stop and the close box answer during it. The window is never closed under a running step: a
// confirmed close during a transfer stops the transfer and keeps the window open on its error; a
// confirmed close between transfers stops the run and closes the window once the run has ended;
// a close while packages unpack or install changes nothing in the run and closes the window when
// the run has ended. Closing empties the work folder "Update/Temp".
#include "update/updaterun.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace markup {
class MarkupLabel;
}

namespace update {

struct UpdateWindowOptions
{
    // The update folders of "Server 1" and "Server 2" (each ends in "/" and holds "updver.txt",
    // "UPDHIST.zip" and the packages).
    QStringList serverFolders;
    QString makerWebAddress; // shown at the foot of the window
    int timeoutMs = 30000;   // no byte for this long ends a transfer
};

// The grid's columns.
enum UpdateGridColumn
{
    ColRecNo, // hidden: the package's record in the server's list
    ColNo,
    ColFileName,
    ColDate,
    ColSize,
    ColDownload,
    ColInstall,
    ColumnCount
};

class FrmUpdate : public QDialog, private RunReporter
{
    Q_OBJECT
public:
    explicit FrmUpdate(UpdateWindowOptions options, QWidget* owner = nullptr);
    ~FrmUpdate() override;

    // The notice panel's markup.
    static QString NoticeMarkup();

    QPushButton* updateButton() const { return m_update; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* closeButton() const { return m_close; }
    QComboBox* serverList() const { return m_server; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* counterLabel() const { return m_count; }
    QProgressBar* installBar() const { return m_installBar; }
    QProgressBar* unzipBar() const { return m_unzipBar; }
    QProgressBar* transferBar() const { return m_transferBar; }
    QTableWidget* grid() const { return m_grid; }
    markup::MarkupLabel* notice() const { return m_notice; }

    // True while a run is under way.
    bool updateRunning() const { return m_running; }
    // True while a close that arrived during the run waits for the run to end.
    bool closePending() const { return m_closePending; }
    // How the last run ended (RunEnd::Failed before any run).
    RunEnd lastEnd() const { return m_lastEnd; }

    // The "Update" button's click: one whole run.
    void runUpdate();
    // The "Stop" button's click: asks, then stops the running transfer or extraction.
    void stopClicked();

    // Every way of closing the window (Tutup, the close box, Escape) arrives here.
    void done(int result) override;

private:
    // What the run reports.
    void status(const QString& text) override;
    void counter(const QString& text) override;
    void progressRange(int maximum) override;
    void progressValue(int value) override;
    void packageInstalled(int index, int count) override;
    void returnFocus() override;
    void yield() override;
    void phase(Phase p) override;
    void listed(const std::vector<ListedPackage>& packages) override;
    void downloadState(int row, const QString& text) override;
    void transferProgress(qint64 received, qint64 total) override;
    void unzipProgress(qint64 done, qint64 total) override;
    void unpacked(int row) override;

    void build();
    void showBar(QProgressBar* bar);
    void setCell(int row, int column, const QString& text);
    void selectRow(int row);
    bool confirmStop();
    // After every ending of a run but the successful one: only "Tutup" stays usable.
    void resetUpdateUi();
    void finishRun(const RunOutcome& outcome);

    UpdateWindowOptions m_options;
    QTabWidget* m_tabs = nullptr;
    markup::MarkupLabel* m_notice = nullptr;
    QComboBox* m_server = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_installBar = nullptr;
    QProgressBar* m_unzipBar = nullptr;
    QProgressBar* m_transferBar = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_web = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_close = nullptr;

    UpdateRun* m_run = nullptr; // the running update, while runUpdate() is on the stack
    Phase m_phase = Phase::Transfer;
    bool m_running = false;
    // A close came that the run cannot take now (unpacking, installing, or stopping between two
    // steps): the window goes once the run has ended. Its own rather than RefuseCloseDuringWork's:
    // such a close is put off, not refused, also at the program's end, since the run reports into
    // the window until it ends and its installation cannot be stopped.
    bool m_closePending = false;
    RunEnd m_lastEnd = RunEnd::Failed;
};

// The window as the main window opens it: the server addresses and the maker's address from the
// program folder's settings file, the database and the proxy from the program-wide state.
std::unique_ptr<QDialog> LoadFrmUpdate(QWidget* owner);

} // namespace update
