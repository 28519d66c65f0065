/*
 * Reads, checks and writes the one-record DBSOURCE settings table in the settings folder.
 * ReadDbSource opens the table, looks up its fields through takeHandles and copies the first
 * record into a DbSourceRecord. DeriveDbSourceValues turns that record into program values, or
 * into defaults when the table is empty. ApplyDbSourceValues copies those values into the program
 * state, and LoadDbSource chains the read and the derivation. WriteDbSource checks every value
 * first and writes only after all checks pass. Every path that opens the table closes it before
 * returning, including the error paths.
 */
#include "common/dbsource.h"

#include "common/files.h"
#include "common/tablecalls.h"
#include "xbase/field.h"
#include "xbase/filestore.h"
#include "xbase/table.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cmath>

namespace common {

namespace {

// Lookup names in the same order as the ten pointers in takeHandles; index 0 (ID) is the only
// field that a read may lack.
const char* const kFieldNames[] = {"ID",       "PATH",      "OPTIMIZEMEMORY", "OPTIMIZETYPE", "AMOUNT",
                                   "USEPROXY", "PROXYNAME", "PORT",           "USERNAME",     "PASSWORD"};

QString tablePath(const QString& settingsFolder)
{
    return JoinPath(settingsFolder, QStringLiteral("DBSOURCE"));
}

// Engine field handles for one open table. A handle stays null when its field is missing, so
// callers must check takeHandles before using any handle.
struct Handles
{
    FieldHandle id = nullptr, path = nullptr, optimizeMemory = nullptr, optimizeType = nullptr,
                amount = nullptr, useProxy = nullptr, proxyName = nullptr, port = nullptr, userName = nullptr,
                password = nullptr;
};

// The fields by name; an error naming the first one that is missing.
ErrorInfo takeHandles(EngineHandle engine, TableHandle table, Handles& h, bool needId)
{
    // The engine's field-name error setting is switched to 0 for the lookups and then restored to
    // its earlier value, so a missing field is reported here as a TableLayout error.
    const int previous = code4errFieldName(engine, 0);
    FieldHandle* targets[] = {&h.id,       &h.path,      &h.optimizeMemory, &h.optimizeType, &h.amount,
                              &h.useProxy, &h.proxyName, &h.port,           &h.userName,     &h.password};
    ErrorInfo error;
    // Every field is looked up even after one is missing, but `error` keeps only the first miss.
    // Example: if PATH and PORT are both absent, the message names PATH.
    for (int i = 0; i < 10; ++i) {
        *targets[i] = d4field(table, QString::fromLatin1(kFieldNames[i]));
        if (!*targets[i] && (i > 0 || needId) && !error)
            error = makeError(err::TableLayout,
                              QStringLiteral("DBSOURCE has no field %1.").arg(QLatin1String(kFieldNames[i])));
    }
    code4errFieldName(engine, previous);
    return error;
}

// Turns an engine failure into a TableOpen error whose text explains which of the folder, the
// table file or the open went wrong.
ErrorInfo openFailed(const QString& settingsFolder, const QString& reason)
{
    return makeError(err::TableOpen, OpenDatabaseSourceFailedMessage(settingsFolder, reason));
}

} // namespace

Result<DbSourceRead> ReadDbSource(EngineHandle engine, const QString& settingsFolder,
                                  const SecretKeyStore& keys)
{
    using R = Result<DbSourceRead>;
    if (!engine)
        return R::fail(openFailed(settingsFolder, QString()));
    CodeBaseErrorPending(engine); // an earlier, handled failure is not this open's
    TableHandle table = d4open(engine, tablePath(settingsFolder));
    // The engine's error text is captured before the pending check clears it, so the message can
    // still quote it.
    const ErrorInfo reason = EngineError(engine);
    if (CodeBaseErrorPending(engine) || !table) {
        if (table)
            d4close(table);
        return R::fail(openFailed(settingsFolder, reason.text));
    }
    Handles h;
    if (ErrorInfo e = takeHandles(engine, table, h, false)) {
        d4close(table);
        return R::fail(e);
    }
    DbSourceRead read;
    // The record is read only when there is at least one record and the move to the top succeeds;
    // otherwise hasRecord stays false and callers take the defaults.
    if (d4recCountDo(table) > 0 && d4top(table) == 0) {
        read.hasRecord = true;
        DbSourceRecord& r = read.record;
        r.path = TrimTrailingBlanks(ReadFieldText(h.path));
        // Only an exact "T" counts as true; "F", blank or any other text gives false.
        r.optimizeMemory = ReadFieldText(h.optimizeMemory) == QLatin1String("T");
        r.optimizeType = std::int16_t(f4int(h.optimizeType));
        // Decimals are dropped toward zero before rounding to an integer: a stored 512.9 gives 512
        // and -3.7 gives -3. DeriveDbSourceValues rejects the negative value later.
        r.amount = std::llround(std::trunc(h.amount->toDouble()));
        r.useProxy = ReadFieldText(h.useProxy) == QLatin1String("T");
        r.proxyName = TrimTrailingBlanks(ReadFieldText(h.proxyName));
        r.proxyPort = TrimTrailingBlanks(ReadFieldText(h.port));
        r.proxyUser = TrimTrailingBlanks(ReadFieldText(h.userName));
        const auto password = UnprotectSecret(TrimTrailingBlanks(ReadFieldText(h.password)), keys);
        if (password.ok())
            r.proxyPassword = password.value;
        else
            read.passwordUnreadable = password.error; // the program works on without it
    }
    d4close(table);
    return R::of(read);
}

// Chooses one of three texts by checking in order: a missing settings folder, a folder without
// DBSOURCE.dbf (found case-insensitively), or a table that is present but would not open. Only the
// first two cases append the sample-folder hint, and only the third appends `reason`, and only
// when it is non-empty.
QString OpenDatabaseSourceFailedMessage(const QString& settingsFolder, const QString& reason)
{
    const QString folder = QDir::toNativeSeparators(settingsFolder);
    const QString samples = QStringLiteral("\r\n\r\nFolder contoh (pengaturan dan database) dibuat oleh perintah "
                                           "pertama di README: ./scripts/install-and-run.sh");
    QString text = QString::fromLatin1(kOpenDatabaseSourceFailed) + QStringLiteral("\r\n\r\n");
    if (!QFileInfo(settingsFolder).isDir())
        return text + QStringLiteral("Folder pengaturan tidak ditemukan:\r\n") + folder + samples;
    if (xbase::findFileNoCase(settingsFolder, QStringLiteral("DBSOURCE.dbf")).isEmpty())
        return text + QStringLiteral("Tabel DBSOURCE tidak ada di folder pengaturan:\r\n") + folder + samples;
    text += QStringLiteral("Tabel DBSOURCE di folder pengaturan tidak dapat dibuka:\r\n") + folder;
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    return text;
}

QString UnreadablePasswordMessage()
{
    return QStringLiteral("Password proxy yang tersimpan tidak dapat dibaca, misalnya karena folder dokumen "
                          "disalin dari komputer lain. Program tetap berjalan tanpa password proxy. Silahkan "
                          "masukkan kembali password proxy pada menu Konfigurasi.");
}

// Derivation never touches the engine, so it can run on a read taken elsewhere.
Result<DbSourceValues> DeriveDbSourceValues(const DbSourceRead& read, const QString& settingsFolder)
{
    DbSourceValues v;
    if (!read.hasRecord) {
        // The default folder is built from the settings folder: "/data/settings" gives
        // "/data/settings/Table/".
        v.databaseFolder = WithTrailingSeparator(JoinPath(settingsFolder, QStringLiteral("Table")));
        v.tableWasEmpty = true;
        return Result<DbSourceValues>::of(v);
    }
    const DbSourceRecord& r = read.record;
    // The range keeps the byte value within int32: 2147 MB times 1,000,000 is 2,147,000,000, below
    // 2,147,483,647, while 2148 would give 2,148,000,000, which does not fit.
    if (r.amount < 0 || r.amount > kMaxMemoryAmountMegabytes)
        return Result<DbSourceValues>::fail(makeError(
            err::Overflow,
            QStringLiteral("The memory amount stored in DBSOURCE (%1 MB) is outside the usable range "
                           "of 0 to %2 MB. Choose another amount in the settings.")
                .arg(r.amount)
                .arg(kMaxMemoryAmountMegabytes)));
    // A folder stored without its separator would glue table names to its last part.
    v.databaseFolder = WithTrailingSeparator(r.path.trimmed());
    v.optimizeMemory = r.optimizeMemory;
    v.optimizeType = r.optimizeType;
    v.memoryAmount = std::int32_t(r.amount * 1000000);
    v.useProxy = r.useProxy;
    v.proxyName = r.proxyName;
    v.proxyPort = r.proxyPort;
    v.proxyUser = r.proxyUser;
    v.proxyPassword = r.proxyPassword;
    return Result<DbSourceValues>::of(v);
}

Result<DbSourceValues> LoadDbSource(EngineHandle engine, const QString& settingsFolder,
                                    const SecretKeyStore& keys)
{
    const auto read = ReadDbSource(engine, settingsFolder, keys);
    if (!read.ok())
        return Result<DbSourceValues>::fail(read.error);
    return DeriveDbSourceValues(read.value, settingsFolder);
}

// Database folder, memory settings and useProxy are always overwritten, so an empty table resets
// them to the defaults.
void ApplyDbSourceValues(const DbSourceValues& v, ModDefinition& state)
{
    state.databaseFolder = v.databaseFolder;
    state.optimizeMemory = v.optimizeMemory;
    state.optimizeType = v.optimizeType;
    state.memoryAmount = v.memoryAmount;
    state.useProxy = v.useProxy;
    if (!v.tableWasEmpty) {
        // An empty table leaves the proxy texts as they were.
        state.proxyName = v.proxyName;
        state.proxyPort = v.proxyPort;
        state.proxyUser = v.proxyUser;
        state.proxyPassword = v.proxyPassword;
    }
}

// The checks run in a fixed order: the amount range, the open, the fields (ID required here), the
// password width, the text widths and the protection. The table is changed only after all of them
// pass.
ErrorInfo WriteDbSource(EngineHandle engine, const QString& settingsFolder, const DbSourceRecord& record,
                        const SecretKeyStore& keys)
{
    if (record.amount < 0 || record.amount > kMaxMemoryAmountMegabytes)
        return makeError(
            err::Overflow,
            QStringLiteral("Jumlah memori harus antara 0 dan %1 MB.").arg(kMaxMemoryAmountMegabytes));
    TableHandle table = OpenTable(engine, tablePath(settingsFolder));
    if (!table)
        return openFailed(settingsFolder, QString());
    // Each early exit goes through finish, so the table is closed before the error is returned.
    auto finish = [&](ErrorInfo e) {
        d4close(table);
        return e;
    };
    Handles h;
    if (ErrorInfo e = takeHandles(engine, table, h, true))
        return finish(e);

    const QString password = record.proxyPassword; // as typed: blanks may belong to it
    // The plain password is checked against the field width before protection, because the
    // protected form is what must fit the field.
    if (!SecretFits(password, h.password->width()))
        return finish(
            makeError(err::ValueTooLong,
                      QStringLiteral("The proxy password is too long to be stored: at most %1 characters.")
                          .arg(MaxSecretBytes(h.password->width()))));
    const struct
    {
        FieldHandle field;
        QString text;
        const char* caption;
    } texts[] = {{h.path, record.path.trimmed(), "Folder database"},
                 {h.proxyName, record.proxyName.trimmed(), "Alamat proxy"},
                 {h.port, record.proxyPort.trimmed(), "Port proxy"},
                 {h.userName, record.proxyUser.trimmed(), "Nama pengguna proxy"}};
    // Widths are compared in encoded bytes in the table's code page, not in characters. For
    // example, a 255-byte PATH is refused by its 254-wide field.
    for (const auto& t : texts)
        if (t.field->table().codec().encode(t.text).size() > t.field->width())
            return finish(
                makeError(err::ValueTooLong, QStringLiteral("%1 terlalu panjang: paling banyak %2 karakter.")
                                                 .arg(QLatin1String(t.caption))
                                                 .arg(t.field->width())));
    const auto protectedPassword = ProtectSecret(password, keys);
    if (!protectedPassword.ok())
        return finish(protectedPassword.error);

    // An empty table gets a new blank record that d4append commits later; otherwise the first
    // record is overwritten in place.
    bool appending = false;
    if (d4recCountDo(table) == 0) {
        if (d4appendStart(table, 0) != 0 || d4blank(table) != 0)
            return finish(
                makeError(err::TableWrite, QStringLiteral("Tabel DBSOURCE: baris baru tidak dapat dibuat.")));
        appending = true;
    } else if (d4top(table) != 0) {
        return finish(makeError(err::TableWrite,
                                QStringLiteral("Tabel DBSOURCE: data pengaturan tidak dapat dibaca.")));
    }

    int rc = 0;
    // Keeps the first negative return code; later failures and non-negative codes do not replace
    // it, so the error text describes the first field that failed.
    auto keep = [&](int c) {
        if (c < 0 && rc == 0)
            rc = c;
    };
    keep(AssignFieldInteger(h.id, 1));
    keep(AssignFieldText(h.path, record.path.trimmed()));
    keep(
        AssignFieldText(h.optimizeMemory, record.optimizeMemory ? QStringLiteral("T") : QStringLiteral("F")));
    keep(AssignFieldInteger(h.optimizeType, record.optimizeType));
    keep(AssignFieldInteger(h.amount, std::int32_t(record.amount)));
    keep(AssignFieldText(h.useProxy, record.useProxy ? QStringLiteral("T") : QStringLiteral("F")));
    keep(AssignFieldText(h.proxyName, record.proxyName.trimmed()));
    keep(AssignFieldText(h.port, record.proxyPort.trimmed()));
    keep(AssignFieldText(h.userName, record.proxyUser.trimmed()));
    keep(AssignFieldText(h.password, protectedPassword.value));
    // A new record is appended only when every assignment succeeded, so a half-filled row is never
    // added.
    if (rc == 0 && appending)
        keep(d4append(table));
    // The table is closed in every case; a failed close becomes the error only when nothing failed
    // before it.
    const int closed = d4close(table);
    if (rc == 0 && closed < 0)
        rc = closed;
    if (rc < 0)
        return makeError(err::TableWrite,
                         QStringLiteral("DBSOURCE could not be saved: %1").arg(code4errorText(engine)));
    return {};
}

// Performs the same field-name setting swap as takeHandles. The result is 0 when the table or the
// PASSWORD field is missing, and otherwise is derived from the field width by MaxSecretBytes.
int MaxProxyPasswordLength(EngineHandle engine, const QString& settingsFolder)
{
    TableHandle table = OpenTable(engine, tablePath(settingsFolder));
    if (!table)
        return 0;
    const int previous = code4errFieldName(engine, 0);
    FieldHandle f = d4field(table, QStringLiteral("PASSWORD"));
    code4errFieldName(engine, previous);
    const int n = f ? MaxSecretBytes(f->width()) : 0;
    d4close(table);
    return n;
}

// PASSWORD is 254 wide here, which sets the password limit reported by MaxProxyPasswordLength.
// AMOUNT is numeric, 10 wide with no decimals.
FieldList DbSourceFields()
{
    auto f = [](const char* name, char type, int width, int decimals = 0) {
        xbase::FieldInfo i;
        i.name = name;
        i.type = type;
        i.width = width;
        i.decimals = decimals;
        return i;
    };
    return {f("ID", 'N', 5),          f("PATH", 'C', 254),  f("OPTIMIZEME", 'L', 1),
            f("OPTIMIZETY", 'N', 2),  f("AMOUNT", 'N', 10), f("USEPROXY", 'L', 1),
            f("PROXYNAME", 'C', 225), f("PORT", 'C', 10),   f("USERNAME", 'C', 225),
            f("PASSWORD", 'C', 254)};
}

// Creates the table with the DbSourceFields layout, at the same path that the readers and the
// writer open.
TableHandle CreateDbSourceTable(EngineHandle engine, const QString& settingsFolder)
{
    return d4create(engine, tablePath(settingsFolder), DbSourceFields());
}

} // namespace common
