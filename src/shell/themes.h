#pragma once
// Themes and the settings table SETTING (settings folder): the theme is stored as SKIN of the
// record "Main" and applied again when the main window loads. SETTING also holds the per-window
// display settings; every access selects the tag "FITUR_TG" and seeks the blank-padded key.
#include "common/errors.h"
#include "common/state.h"
#include "common/tablecalls.h"

#include <QString>
#include <optional>

namespace shell {

inline constexpr char kSettingTable[] = "SETTING";
inline constexpr char kSettingTag[] = "FITUR_TG";
inline constexpr int kSettingKeyWidth = 50;
inline constexpr char kMainSettingKey[] = "Main";

// The seek key of a feature: its name followed by blanks up to 50 characters.
QString SettingKey(const QString& feature);

// SKIN of the record "Main" as a 16-bit number; nullopt when SETTING cannot be opened or has no
// record "Main".
std::optional<int> ReadSavedSkin(common::EngineHandle engine, const QString& settingsFolder);

// Stores the theme in the record "Main", appending the record when missing. The error says why
// nothing was stored (the callers stay silent about it).
common::ErrorInfo SaveSkin(common::EngineHandle engine, const QString& settingsFolder, int themeNumber);

// Applies theme n (0-7) to the whole program: the style files of the program folder's "Styles";
// 0 (or a missing file) gives the built-in look.
void ApplyTheme(int number);

// The layout of a new SETTING, and a new empty one with its tag (sample settings and tests).
common::FieldList SettingTableFields();
common::ErrorInfo CreateSettingTable(common::EngineHandle engine, const QString& settingsFolder);

} // namespace shell
