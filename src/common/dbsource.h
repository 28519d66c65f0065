#pragma once
// DBSOURCE: the one-record table of program settings in the settings folder (database folder,
// the engine's memory optimisation, the proxy of the online update), and the program-wide values
// derived from it.
//
// Only the first record is read. An empty table gives the defaults (database folder = settings
// folder & "Table/", no optimisation, no proxy). The proxy password is stored protected (see
// secretbox.h); readers get the plain password, and a value without the protection mark left by
// an earlier installation reads as the plain password.
#include "common/errors.h"
#include "common/secretbox.h"
#include "common/state.h"
#include "common/tablecalls.h"

#include <QString>
#include <cstdint>

namespace common {

// The record as stored (texts right-trimmed, the password already unprotected).
struct DbSourceRecord
{
    QString path;
    bool optimizeMemory = false; // OPTIMIZEMEMORY is exactly "T"
    std::int16_t optimizeType = 0;
    std::int64_t amount = 0; // megabytes, as stored
    bool useProxy = false;   // USEPROXY is exactly "T"
    QString proxyName;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;
};

// What the program uses.
struct DbSourceValues
{
    QString databaseFolder; // always ends with "/"
    bool optimizeMemory = false;
    std::int16_t optimizeType = 0;
    std::int32_t memoryAmount = 0; // bytes: AMOUNT x 1,000,000
    bool useProxy = false;
    QString proxyName;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;
    bool tableWasEmpty = false;
};

// The largest AMOUNT whose byte value fits a signed 32-bit number.
inline constexpr std::int64_t kMaxMemoryAmountMegabytes = 2147;

// The first line of the message the main window shows when DBSOURCE cannot be opened.
inline constexpr char kOpenDatabaseSourceFailed[] = "Open Database Source Failed";

// The whole message: the first line, then the settings folder that was looked in and what was
// wrong there. A missing folder or a folder without DBSOURCE (a first start before the sample
// folders were laid down) also says which command lays them down; a table that is there but does
// not open says the engine's `reason`.
QString OpenDatabaseSourceFailedMessage(const QString& settingsFolder, const QString& reason);

// Reads `settingsFolder`/DBSOURCE. Errors: the table cannot be opened (err::TableOpen, the text
// OpenDatabaseSourceFailedMessage), a field is missing. An empty table reads with hasRecord false. A stored
// password that cannot be unprotected (its key file is gone, say after the documents folder was
// copied to another machine) is no error: it reads empty, and `passwordUnreadable` says why.
struct DbSourceRead
{
    bool hasRecord = false;
    DbSourceRecord record;
    ErrorInfo passwordUnreadable;
};

// What the program says, once at start-up, when the stored proxy password cannot be read.
QString UnreadablePasswordMessage();
Result<DbSourceRead> ReadDbSource(EngineHandle engine, const QString& settingsFolder,
                                  const SecretKeyStore& keys = SecretKeyStore());

// The program-wide values of a read: the defaults for an empty table; an AMOUNT above 2147 MB (or
// negative) is an error instead of an overflow.
Result<DbSourceValues> DeriveDbSourceValues(const DbSourceRead& read, const QString& settingsFolder);

// Reads and derives in one step (what the main window's load does).
Result<DbSourceValues> LoadDbSource(EngineHandle engine, const QString& settingsFolder,
                                    const SecretKeyStore& keys = SecretKeyStore());

// Copies the values into the program-wide state.
void ApplyDbSourceValues(const DbSourceValues& values, ModDefinition& state);

// Saves the record (ID 1) into the first record, appending it when the table is empty. Texts are
// trimmed, except the password, which is kept exactly as typed and protected. Nothing is written when a text does not fit its field (the
// protected password included) or AMOUNT is out of range: the error says which.
ErrorInfo WriteDbSource(EngineHandle engine, const QString& settingsFolder, const DbSourceRecord& record,
                        const SecretKeyStore& keys = SecretKeyStore());

// The longest proxy password (in characters of ASCII, UTF-8 bytes in general) that the installed
// table can store protected; 0 when the table cannot be opened.
int MaxProxyPasswordLength(EngineHandle engine, const QString& settingsFolder);

// The layout of a new DBSOURCE (for the sample settings and tests).
FieldList DbSourceFields();
// Creates an empty DBSOURCE in `settingsFolder`; null on failure.
TableHandle CreateDbSourceTable(EngineHandle engine, const QString& settingsFolder);

} // namespace common
