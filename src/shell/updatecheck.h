#pragma once
// The update-availability check: once per run the first update server's version file is fetched
// and its data date (line 2) compared with `lastUpdateDate`. It only informs: nothing is
// downloaded or changed, and every failure ends it silently.
#include "net/http.h"

#include <QString>
#include <QUrl>

namespace common {
struct ModDefinition;
}

namespace shell {

struct UpdateCheckRequest
{
    QString databaseFolder; // the check runs only when databaseFolder/Update/updver.txt exists
    QString lastUpdateDate; // yyyymmdd
    QUrl versionFileUrl;    // the server's "updver.txt"
    net::ProxySettings proxy;
    int timeoutMs = 15000; // the whole request; also the longest silence
};

enum class UpdateCheckOutcome
{
    NoLocalVersionFile, // no request made
    TransferFailed,     // unreachable, refused, timed out, not 2xx, proxy refused...
    NoSecondLine,
    NotNewer, // the server's date is not a later eight-digit date
    NewerDataAvailable
};

struct UpdateCheckResult
{
    UpdateCheckOutcome outcome = UpdateCheckOutcome::TransferFailed;
    QString serverDate; // line 2 of the server's file, when one arrived
    net::Status transferStatus = net::Status::Ok;
};

// The proxy of the program-wide settings: the named proxy when `useProxy`, otherwise the default
// connection (the system's proxy configuration).
net::ProxySettings ProxyFromState(const common::ModDefinition& state);

// True when the server's date is eight digits and later than `lastUpdateDate` (text comparison by
// character codes; a prefix ranks first). A line that is not eight digits is never newer data.
bool IsNewerDataDate(const QString& serverDate, const QString& lastUpdateDate);

// Runs the check with `client` (its proxy and options are set here). Blocks while the request runs,
// with the event loop spinning so windows repaint and take input.
UpdateCheckResult RunUpdateCheck(net::HttpClient& client, const UpdateCheckRequest& request);

} // namespace shell
