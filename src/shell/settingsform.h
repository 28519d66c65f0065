#pragma once
// The settings dialog's logic without its widgets: the values it shows, the checks before saving
// (in order, each with its message, title and the field that takes the focus) and the record it
// writes to DBSOURCE.
#include "common/dbsource.h"

#include <QString>
#include <optional>

namespace shell {

enum class OptimizationChoice
{
    None = 0,
    Standard = 1,
    Custom = 2
};

struct SettingsFormValues
{
    QString folder; // the database folder
    OptimizationChoice optimization = OptimizationChoice::None;
    QString amountText = QStringLiteral("0"); // megabytes, at most three digits
    bool namedProxy = false;                  // false: the default connection
    QString address;
    QString port;
    QString user;
    QString password;
};

enum class SettingsField
{
    Folder,
    Amount,
    Address,
    Port
};

struct SettingsProblem
{
    QString message;
    QString title;
    SettingsField focus = SettingsField::Folder;
};

// The first failed check: empty folder; custom optimisation with amount 0; no "DFRULE.DBF" in the
// folder (found without regard to case); named proxy without address; named proxy without port.
std::optional<SettingsProblem> ValidateSettings(const SettingsFormValues& values);

// The amount field's own check when it is left: trimmed, not empty, digits only.
bool IsValidAmountText(const QString& text);
inline constexpr char kInvalidAmountMessage[] = "Nilai tidak valid";

// What the dialog shows for a read of DBSOURCE (an empty table: the settings folder's "Table/",
// no optimisation, the default connection).
SettingsFormValues FormFromDbSource(const common::DbSourceRead& read, const QString& settingsFolder);

// The record a save writes: texts trimmed, the folder with its trailing separator, the optimisation
// flag "T" for standard and custom.
common::DbSourceRecord RecordFromForm(const SettingsFormValues& values);

} // namespace shell
