/*
 * Builds the proxy from the shared settings and runs one blocking fetch of the server's version
 * file. The second line of that file is compared with the installed data date. Each early exit
 * records its outcome in the result.
 */
#include "shell/updatecheck.h"

#include "common/files.h"
#include "common/state.h"
#include "shell/startupfiles.h"

namespace shell {

net::ProxySettings ProxyFromState(const common::ModDefinition& state)
{
    if (!state.useProxy) {
        net::ProxySettings p;
        p.mode = net::ProxyMode::System;
        return p;
    }
    // Name and port are trimmed; user and password pass as stored.
    return net::ProxySettings::named(state.proxyName.trimmed(), state.proxyPort.trimmed(), state.proxyUser,
                                     state.proxyPassword);
}

bool IsNewerDataDate(const QString& serverDate, const QString& lastUpdateDate)
{
    // Example: "20150701" beats "20150630" at the sixth character. An empty lastUpdateDate makes
    // any eight-digit date newer.
    return IsDataDate(serverDate) && QString::compare(serverDate, lastUpdateDate, Qt::CaseSensitive) > 0;
}

UpdateCheckResult RunUpdateCheck(net::HttpClient& client, const UpdateCheckRequest& request)
{
    UpdateCheckResult result;
    const QString local = common::JoinPath(
        common::JoinPath(request.databaseFolder, QStringLiteral("Update")), QStringLiteral("updver.txt"));
    if (!common::FileExists(local)) {
        result.outcome = UpdateCheckOutcome::NoLocalVersionFile;
        return result;
    }

    net::RequestOptions options;
    options.idleTimeoutMs = request.timeoutMs;
    options.overallTimeoutMs = request.timeoutMs;
    // A version file is a few lines; anything large is not one.
    options.maxMemoryBytes = 64 * 1024;
    // The window stays usable while the server is slow.
    options.input = net::InputPolicy::AllowUserInput;
    // The options and the proxy stay set on the caller's client after the check.
    client.setOptions(options);
    client.setProxy(request.proxy);

    const net::Result reply = client.get(request.versionFileUrl);
    result.transferStatus = reply.status;
    if (!reply.ok()) {
        result.outcome = UpdateCheckOutcome::TransferFailed;
        return result;
    }
    // ANSI text, as every version file.
    QString text;
    text.reserve(reply.body.size());
    // Each byte becomes the character with the same code, 0 to 255, whatever the system's code
    // page.
    for (char c : reply.body)
        text.append(QChar(uchar(c)));
    const QStringList lines = SplitCrLfLines(text);
    if (lines.size() < 2) {
        result.outcome = UpdateCheckOutcome::NoSecondLine;
        return result;
    }
    // The server date is kept even when it is not newer.
    result.serverDate = lines.at(1);
    result.outcome = IsNewerDataDate(result.serverDate, request.lastUpdateDate)
                         ? UpdateCheckOutcome::NewerDataAvailable
                         : UpdateCheckOutcome::NotNewer;
    return result;
}

} // namespace shell
