#pragma once
// One online update run, without a window: ask the chosen server whether newer data exist, list
// the packages after the installed data date, download those not already here, unpack them, and
// install them all or nothing (installer.h), the history and the new version file included. The
// update window drives it and shows what it reports; tests drive it against a local server.
//
// The run follows the event loop while it transfers and between packages (the HTTP client spins
// a local loop), so a window stays live and its Stop button can call requestStop(). While the run
// unpacks or installs, canClose() is false.
#include "net/http.h"
#include "update/history.h"
#include "update/reporter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace update {

// Line 2 of a version file's text (lines end in CR LF; only line 2 counts): eight digits CCYYMMDD
// forming a real date. Anything else (one line, bare LF line ends, an error page) is refused,
// never taken for newer data.
common::Result<QString> DataDateOf(const QByteArray& versionText);

// The two update servers' folders below a server root ("files/VRSRV1/", "files/VRSRV2/").
QUrl ServerFolder(const QUrl& root, int server);

// What the run tells the window beyond the installation's texts.
class RunReporter : public Reporter
{
public:
    enum class Phase
    {
        Transfer, // the HTTP bar shows; Stop works
        Unzip,    // the unzip bar shows; Stop works, closing is refused
        Install   // the main bar shows; Stop is disabled, closing is refused
    };
    virtual void phase(Phase p);
    // The packages of the run, in their order: the grid's rows ("Pending ..." in both columns).
    virtual void listed(const std::vector<ListedPackage>& packages);
    // A row's "Download" cell: "Process ...", "Completed".
    virtual void downloadState(int row, const QString& text);
    // The running transfer: bytes so far and the total (-1 when the server did not say).
    virtual void transferProgress(qint64 received, qint64 total);
    // The running extraction: bytes written so far of its total; (0, 0) when it has ended.
    virtual void unzipProgress(qint64 done, qint64 total);
    // The package of grid row `row` is unpacked.
    virtual void unpacked(int row);
};

struct RunSettings
{
    QString databaseFolder;
    QUrl serverFolder;      // e.g. ServerFolder(root, 1)
    QString lastUpdateDate; // CCYYMMDD of the installed data
    net::ProxySettings proxy;
    int timeoutMs = 30000; // no byte for this long ends a transfer
};

enum class RunEnd
{
    NoLocalVersion, // the database has no Update/updver.txt
    UpToDate,
    EmptyList, // the server says newer, but lists no package after the installed date
    Cancelled,
    Failed,
    Done
};

struct RunOutcome
{
    RunEnd end = RunEnd::Failed;
    QString status;   // the status line's last text
    QString newDate;  // Done: the data date now installed
    QStringList notices; // Done: what the user should hear besides (no history table)
};

class UpdateRun
{
public:
    UpdateRun(RunSettings settings, RunReporter& reporter);

    RunOutcome run();
    // Stop: ends a running transfer or extraction at once; between them the download or unzip loop
    // ends at its next package. Does nothing once the installation has begun.
    void requestStop();
    bool canClose() const { return m_phase == RunReporter::Phase::Transfer || !m_running; }
    bool running() const { return m_running; }
    // True while a transfer is under way (a stop ends it at once).
    bool transferring() const { return m_http.isBusy(); }

private:
    RunOutcome finish(RunEnd end, const QString& status);
    RunOutcome transferFailed(const net::Result& r);
    QString status(const QString& text);

    RunSettings m_settings;
    RunReporter& m_reporter;
    net::HttpClient m_http;
    RunReporter::Phase m_phase = RunReporter::Phase::Transfer;
    bool m_running = false;
    // Stop, the run's own rather than the work scope's: it also ends the transfer under way at once
    // (the HTTP client's cancel), and it is refused once the installation has begun, which a stop
    // of the work scope could not be.
    bool m_cancel = false;
};

// The status line's text for a failed transfer: "Error: Operation Timed Out." for a time-out,
// "Error: Transfer Aborted." for a stop, "Error: <description>" for a server name that is not
// found, else "Error #<number>  <description>" (two blanks), the number being the HTTP status of a
// reply the server refused, 61 for a full disk, 75 for a file that cannot be written, else 0.
QString TransferErrorText(const net::Result& r);

// The status line's text for a failure while unpacking, installing or checking the server's files:
// "Error #" & number & description, with nothing between the two.
QString GeneralErrorText(const common::ErrorInfo& e);

// Empties the run's work folder "Update/Temp" of the database folder (the window does it when it
// closes).
void ClearWorkFolder(const QString& databaseFolder);

} // namespace update
