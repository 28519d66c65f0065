/*
 * Reads and writes the theme number in the SETTING table, applies a theme through the command
 * bars' theme manager, and creates a new SETTING with its layout and key tag. Every read or write
 * opens the table through openSetting, seeks the padded "Main" key and closes the table again
 * before returning. The result of the close goes to the program-wide lastResult.
 */
#include "shell/themes.h"

#include "commandbars/theme.h"
#include "common/files.h"
#include "xbase/table.h"
#include "xbase/tag.h"

namespace shell {

using namespace common;

namespace {

QString settingPath(const QString& settingsFolder)
{
    return JoinPath(settingsFolder, QLatin1String(kSettingTable));
}

// SETTING opened with its key tag selected; null (and the table closed) on any failure.
TableHandle openSetting(EngineHandle engine, const QString& settingsFolder)
{
    TableHandle table = OpenTable(engine, settingPath(settingsFolder));
    if (!table)
        return nullptr;
    TagHandle tag = d4tag(table, QLatin1String(kSettingTag));
    // On a missing tag the table is closed here, so callers never hold an open table without its
    // tag.
    if (!tag) {
        CodeBaseErrorPending(engine);
        d4close(table);
        return nullptr;
    }
    d4tagSelect(table, tag);
    return table;
}

FieldHandle fieldOf(EngineHandle engine, TableHandle table, const char* name)
{
    // The engine's field-name error setting is switched to 0 for this one lookup and restored
    // afterwards. Callers test the returned handle for null.
    const int previous = code4errFieldName(engine, 0);
    FieldHandle f = d4field(table, QLatin1String(name));
    code4errFieldName(engine, previous);
    return f;
}

} // namespace

QString SettingKey(const QString& feature)
{
    // Example: "Main" becomes "Main" followed by 46 blanks. A name over 50 characters is cut to
    // 50.
    return feature.leftJustified(kSettingKeyWidth, QLatin1Char(' '), true);
}

std::optional<int> ReadSavedSkin(EngineHandle engine, const QString& settingsFolder)
{
    TableHandle table = openSetting(engine, settingsFolder);
    if (!table)
        return std::nullopt;
    std::optional<int> skin;
    FieldHandle field = fieldOf(engine, table, "SKIN");
    // A seek result of 0 means the key was found. The value is narrowed to 16 bits before it is
    // returned.
    if (field && d4seek(table, SettingKey(QLatin1String(kMainSettingKey))) == 0)
        skin = std::int16_t(f4int(field));
    md().lastResult = d4close(table);
    return skin;
}

ErrorInfo SaveSkin(EngineHandle engine, const QString& settingsFolder, int themeNumber)
{
    TableHandle table = openSetting(engine, settingsFolder);
    if (!table)
        return makeError(err::TableOpen, QStringLiteral("Tabel SETTING tidak dapat dibuka."));
    FieldHandle key = fieldOf(engine, table, "FITUR");
    FieldHandle skin = fieldOf(engine, table, "SKIN");
    if (!key || !skin) {
        // The table is closed before this error return, as on every other path.
        d4close(table);
        return makeError(err::TableLayout,
                         QStringLiteral("Tabel SETTING tidak memiliki kolom FITUR atau SKIN."));
    }
    ErrorInfo error;
    if (d4seek(table, SettingKey(QLatin1String(kMainSettingKey))) == 0) {
        if (AssignFieldInteger(skin, std::int16_t(themeNumber)) < 0)
            error = makeError(err::TableWrite, QStringLiteral("Tabel SETTING: tema tidak dapat disimpan."));
    } else if (d4appendStart(table, 0) != 0 || d4blank(table) != 0) {
        error = makeError(err::TableWrite, QStringLiteral("Tabel SETTING: baris baru tidak dapat dibuat."));
    } else {
        // With no "Main" record, the blank record started above is filled here and then added by
        // d4append.
        AssignFieldText(key, QLatin1String(kMainSettingKey));
        AssignFieldInteger(skin, std::int16_t(themeNumber));
        md().lastResult = d4append(table);
        if (md().lastResult < 0)
            error = makeError(err::TableWrite,
                              QStringLiteral("Tabel SETTING: baris \"Main\" tidak dapat ditambahkan."));
    }
    // Closing writes a changed record.
    md().lastResult = d4close(table);
    // A close failure is reported only when no earlier step failed, so the first error wins.
    if (!error && md().lastResult < 0)
        error = makeError(err::TableWrite, QStringLiteral("Tabel SETTING tidak dapat ditulis."));
    CodeBaseErrorPending(engine);
    return error;
}

void ApplyTheme(int number)
{
    commandbars::ThemeManager& themes = commandbars::ThemeManager::instance();
    // The styles folder is set again before each apply, from the program folder.
    themes.setStylesFolder(JoinPath(ProgramFolder(), QStringLiteral("Styles")));
    themes.apply(number);
}

FieldList SettingTableFields()
{
    auto f = [](const char* name, char type, int width = 0) {
        xbase::FieldInfo i;
        i.name = name;
        i.type = type;
        i.width = width;
        return i;
    };
    // Field names are at most ten characters long. The memo field is given no width.
    return {f("FITUR", 'C', kSettingKeyWidth),
            f("SKIN", 'N', 2),
            f("DOCKINGPAN", 'M'),
            f("FONTNAME", 'C', 50),
            f("FONTSIZE", 'N', 4),
            f("FONTBOLD", 'L', 1),
            f("FONTITALIC", 'L', 1),
            f("FULLPAGE", 'L', 1),
            f("MINIMIZERI", 'L', 1),
            f("BELOWRIBBO", 'L', 1)};
}

ErrorInfo CreateSettingTable(EngineHandle engine, const QString& settingsFolder)
{
    TableHandle table = d4create(engine, settingPath(settingsFolder), SettingTableFields());
    if (!table) {
        CodeBaseErrorPending(engine);
        return makeError(err::TableWrite, QStringLiteral("Tabel SETTING tidak dapat dibuat."));
    }
    xbase::TagInfo tag;
    tag.name = QLatin1String(kSettingTag);
    tag.key = "FITUR";
    const bool ok = table->createTag(tag) != nullptr;
    // The table is closed whether or not the tag was made.
    d4close(table);
    CodeBaseErrorPending(engine);
    return ok ? ErrorInfo{}
              : makeError(err::TableWrite,
                          QStringLiteral("Tabel SETTING: indeks FITUR_TG tidak dapat dibuat."));
}

} // namespace shell
