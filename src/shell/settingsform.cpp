/*
 * Moves settings between the settings form and the stored database-source record, and checks the
 * form before it is saved. FormFromDbSource fills the form from a read record, or from a default
 * folder when no record exists. ValidateSettings checks the fields in a fixed order and returns
 * the first problem together with the field it concerns. RecordFromForm converts accepted values
 * back into a record, trimming every text field except the password.
 */
#include "shell/settingsform.h"

#include "common/files.h"

namespace shell {

// Accepts only ASCII digits after trimming. For example, " 42 " passes, while "-5", "4.2" and a
// blank string fail; the size of the number is not checked.
bool IsValidAmountText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<SettingsProblem> ValidateSettings(const SettingsFormValues& v)
{
    const QString folder = v.folder.trimmed();
    if (folder.isEmpty())
        return SettingsProblem{QStringLiteral("Path tidak boleh kosong."), QStringLiteral("Path Error"),
                               SettingsField::Folder};
    // A blank, zero or non-numeric amount all read as 0 through toInt, so each gives the same
    // message. This check runs only when Custom is chosen.
    if (v.optimization == OptimizationChoice::Custom && v.amountText.trimmed().toInt() == 0)
        return SettingsProblem{QStringLiteral("Nilai tidak boleh kosong"), QStringLiteral("Invalid"),
                               SettingsField::Amount};
    // This check follows the amount check, so a custom-amount error is reported before a missing
    // database file.
    if (!common::FileExists(common::JoinPath(folder, QStringLiteral("DFRULE.DBF"))))
        return SettingsProblem{QStringLiteral("Database tidak ditemukan, tentukan alamat database yang lain"),
                               QStringLiteral("Invalid"), SettingsField::Folder};
    if (v.namedProxy && v.address.trimmed().isEmpty())
        return SettingsProblem{QStringLiteral("Server Name (Address) tidak boleh kosong."),
                               QStringLiteral("Named Error"), SettingsField::Address};
    if (v.namedProxy && v.port.trimmed().isEmpty())
        return SettingsProblem{QStringLiteral("Port tidak boleh kosong."), QStringLiteral("Port Error"),
                               SettingsField::Port};
    return std::nullopt;
}

SettingsFormValues FormFromDbSource(const common::DbSourceRead& read, const QString& settingsFolder)
{
    SettingsFormValues v;
    if (!read.hasRecord) {
        // With no stored record, the folder defaults to a Table subfolder of the settings folder,
        // ending in a separator; every other field keeps its default.
        v.folder = common::WithTrailingSeparator(common::JoinPath(settingsFolder, QStringLiteral("Table")));
        return v;
    }
    const common::DbSourceRecord& r = read.record;
    v.folder = r.path;
    // A stored type other than 0, 1 or 2 chooses none of them, which leaves "None".
    if (r.optimizeType == 1)
        v.optimization = OptimizationChoice::Standard;
    else if (r.optimizeType == 2)
        v.optimization = OptimizationChoice::Custom;
    v.amountText = QString::number(r.amount);
    v.namedProxy = r.useProxy;
    v.address = r.proxyName;
    v.port = r.proxyPort;
    v.user = r.proxyUser;
    v.password = r.proxyPassword;
    return v;
}

common::DbSourceRecord RecordFromForm(const SettingsFormValues& v)
{
    common::DbSourceRecord r;
    r.path = common::WithTrailingSeparator(v.folder.trimmed());
    r.optimizeMemory = v.optimization != OptimizationChoice::None;
    // The enum value is stored as-is, so Standard and Custom must keep the values 1 and 2 that
    // FormFromDbSource maps back.
    r.optimizeType = std::int16_t(v.optimization);
    r.amount = v.amountText.trimmed().toLongLong();
    r.useProxy = v.namedProxy;
    r.proxyName = v.address.trimmed();
    r.proxyPort = v.port.trimmed();
    r.proxyUser = v.user.trimmed();
    r.proxyPassword = v.password; // exactly as typed
    return r;
}

} // namespace shell
