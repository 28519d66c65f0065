#pragma once
// The per-window display-settings record (`DisplaySettingsRecord`) in SETTING of the settings
// folder: the pane layout, the ribbon's two states and, for some windows, the document font and
// the view mode. One record per window key, found through the tag "FITUR_TG" with the key padded
// to 50 characters. SETTING is opened and closed inside each call. Which fields a window keeps is
// its DisplaySettingsSpec (windowconfig.h).
#include "common/errors.h"
#include "common/state.h"
#include "docview/windowconfig.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace docview {

struct DisplaySettings
{
    QByteArray dockingPane; // the layout text as stored
    QString fontName;       // right-trimmed
    int fontSize = 0;       // whole points
    bool fontBold = false;
    bool fontItalic = false;
    bool fullPage = false;
    bool minimizeRibbon = false;
    bool belowRibbon = false;
};

// "T" for true, "F" for false; reading takes only "T" as true (a blank or anything else is false).
QString FlagText(bool value);
bool FlagValue(const QString& stored);

// Font size in whole points, a half going to the even neighbour (8.25 -> 8, 9.75 -> 10, 8.5 -> 8).
int RoundFontSize(double points);

struct DisplaySettingsRead
{
    bool opened = false;                   // false: SETTING could not be opened
    std::optional<DisplaySettings> record; // empty when the window has no record
    common::ErrorInfo failure;            // why not: the table, where it was looked for, the reason
};
DisplaySettingsRead ReadDisplaySettings(common::EngineHandle engine, const QString& settingsFolder,
                                        const DisplaySettingsSpec& spec);

enum class SaveOutcome
{
    Saved,
    Unopenable,   // SETTING could not be opened: nothing happened
    AppendFailed, // no record and a new one could not be started: SETTING closed, nothing written
    Failed        // another error: `error` says which
};
struct SaveResult
{
    SaveOutcome outcome = SaveOutcome::Saved;
    common::ErrorInfo error;
};
// Writes the fields `spec` names into the window's record, appending it (with FITUR and, when
// `spec` asks for it, SKIN 0) when missing. An existing record keeps its FITUR and SKIN.
SaveResult WriteDisplaySettings(common::EngineHandle engine, const QString& settingsFolder,
                                const DisplaySettingsSpec& spec, const DisplaySettings& settings);

// Deletes the window's record (and packs SETTING). False when SETTING could not be opened.
bool DeleteDisplaySettings(common::EngineHandle engine, const QString& settingsFolder,
                           const DisplaySettingsSpec& spec);

} // namespace docview
