/*
 * Reads, writes and deletes one window's record in SETTING, opening the table in each call and
 * closing it on every path that opened it. Every call opens through openSetting, finds the record
 * with seekKey, and fetches columns through fieldOf with the missing-field error muted. Close
 * results go to md().lastResult, and pending engine errors are cleared before returning.
 */
#include "docview/displaysettings.h"

#include "common/files.h"
#include "common/tablecalls.h"
#include "shell/themes.h"

#include <QDir>
#include <cmath>

namespace docview {

using namespace common;

namespace {

// Returns the table with its key tag selected, or nullptr when the open failed or left an error
// pending. A table that opened with an error pending is closed first. `failure` is filled only
// when given.
TableHandle openSetting(EngineHandle engine, const QString& settingsFolder, ErrorInfo* failure = nullptr)
{
    CodeBaseErrorPending(engine); // an earlier, handled failure is not this open's
    const QString path = JoinPath(settingsFolder, QLatin1String(shell::kSettingTable));
    TableHandle table = d4open(engine, path);
    const ErrorInfo reason = EngineError(engine);
    if (CodeBaseErrorPending(engine) || !table) {
        if (table)
            d4close(table);
        // Named like every other table that does not open: which one, where, and why.
        if (failure) {
            QString text = QStringLiteral("Tabel %1 tidak dapat dibuka.").arg(QLatin1String(shell::kSettingTable));
            text += QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
            if (!reason.text.isEmpty())
                text += QStringLiteral("\r\n") + reason.text;
            *failure = makeError(err::TableOpen, text);
        }
        return nullptr;
    }
    d4tagSelect(table, d4tag(table, QLatin1String(shell::kSettingTag)));
    // Its result is ignored, so an error left by selecting the tag does not fail the open.
    CodeBaseErrorPending(engine);
    return table;
}

// The record of the key, or false when it is missing (the table then stands elsewhere).
bool seekKey(TableHandle table, const QString& key)
{
    return d4seek(table, shell::SettingKey(key)) == 0;
}

// Field handles without raising the engine's missing-field error: an older SETTING may lack a
// field, which then simply reads blank and is not written.
FieldHandle fieldOf(EngineHandle engine, TableHandle table, const char* name)
{
    // The previous setting is returned and put back after the lookup, so only this lookup runs
    // muted; the writers skip a null handle.
    const int old = code4errFieldName(engine, 0);
    FieldHandle f = d4field(table, QLatin1String(name));
    code4errFieldName(engine, old);
    return f;
}

// Strips trailing whitespace only: "Arial   " becomes "Arial", leading spaces stay, and an
// all-blank field becomes empty.
QString trimmedRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

} // namespace

QString FlagText(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

bool FlagValue(const QString& stored)
{
    // Trimmed and case-sensitive: " T" is true, "t" is false.
    return stored.trimmed() == QLatin1String("T");
}

int RoundFontSize(double points)
{
    return int(std::nearbyint(points)); // the default rounding mode sends halves to even
}

DisplaySettingsRead ReadDisplaySettings(EngineHandle engine, const QString& settingsFolder,
                                        const DisplaySettingsSpec& spec)
{
    // `opened` is set even when the key is missing, so a missing table (opened false, failure set)
    // stays distinct from a missing record (opened true, record empty).
    DisplaySettingsRead out;
    TableHandle table = openSetting(engine, settingsFolder, &out.failure);
    if (!table)
        return out;
    out.opened = true;
    if (seekKey(table, spec.key)) {
        DisplaySettings s;
        s.dockingPane = ReadMemoBytes(fieldOf(engine, table, "DOCKINGPANE"));
        // Fields the spec leaves out keep their defaults: empty name, size 0, flags false.
        if (spec.font) {
            s.fontName = trimmedRight(ReadFieldText(fieldOf(engine, table, "FONTNAME")));
            s.fontSize = f4int(fieldOf(engine, table, "FONTSIZE"));
            s.fontBold = FlagValue(ReadFieldText(fieldOf(engine, table, "FONTBOLD")));
            s.fontItalic = FlagValue(ReadFieldText(fieldOf(engine, table, "FONTITALIC")));
        }
        if (spec.fullPage)
            s.fullPage = FlagValue(ReadFieldText(fieldOf(engine, table, "FULLPAGE")));
        s.minimizeRibbon = FlagValue(ReadFieldText(fieldOf(engine, table, "MINIMIZERIBBON")));
        s.belowRibbon = FlagValue(ReadFieldText(fieldOf(engine, table, "BELOWRIBBON")));
        out.record = s;
    }
    md().lastResult = d4close(table);
    CodeBaseErrorPending(engine);
    return out;
}

SaveResult WriteDisplaySettings(EngineHandle engine, const QString& settingsFolder,
                                const DisplaySettingsSpec& spec, const DisplaySettings& settings)
{
    // No failure text is requested, so Unopenable carries an empty error.
    TableHandle table = openSetting(engine, settingsFolder);
    if (!table)
        return {SaveOutcome::Unopenable, {}};

    // Returns the most negative code among the assignments made, or 0 when all succeeded or none
    // was made.
    auto writeFields = [&]() -> int {
        int worst = 0;
        auto keep = [&worst](int rc) { worst = std::min(worst, rc); };
        if (FieldHandle f = fieldOf(engine, table, "DOCKINGPANE"))
            keep(f4memoAssign(f, QString::fromLatin1(settings.dockingPane)));
        if (spec.font) {
            if (FieldHandle f = fieldOf(engine, table, "FONTNAME"))
                keep(AssignFieldText(f, settings.fontName));
            if (FieldHandle f = fieldOf(engine, table, "FONTSIZE"))
                keep(AssignFieldInteger(f, settings.fontSize));
            if (FieldHandle f = fieldOf(engine, table, "FONTBOLD"))
                keep(AssignFieldText(f, FlagText(settings.fontBold)));
            if (FieldHandle f = fieldOf(engine, table, "FONTITALIC"))
                keep(AssignFieldText(f, FlagText(settings.fontItalic)));
        }
        if (spec.fullPage)
            if (FieldHandle f = fieldOf(engine, table, "FULLPAGE"))
                keep(AssignFieldText(f, FlagText(settings.fullPage)));
        if (FieldHandle f = fieldOf(engine, table, "MINIMIZERIBBON"))
            keep(AssignFieldText(f, FlagText(settings.minimizeRibbon)));
        if (FieldHandle f = fieldOf(engine, table, "BELOWRIBBON"))
            keep(AssignFieldText(f, FlagText(settings.belowRibbon)));
        return worst;
    };

    SaveResult result;
    // A found record has only the spec's fields overwritten. Otherwise a blank record is started,
    // keyed by FITUR, filled and appended; a failed start or blank gives AppendFailed with no
    // engine error.
    if (seekKey(table, spec.key)) {
        if (writeFields() < 0)
            result = {SaveOutcome::Failed, EngineError(engine)};
    } else if (d4appendStart(table, 0) != 0 || d4blank(table) != 0) {
        result.outcome = SaveOutcome::AppendFailed;
    } else {
        AssignFieldText(fieldOf(engine, table, "FITUR"), spec.key);
        if (spec.skinOnAppend)
            AssignFieldInteger(fieldOf(engine, table, "SKIN"), 0);
        const int written = writeFields();
        // A failed field write skips d4append and keeps its own code.
        md().lastResult = written < 0 ? written : d4append(table);
        if (md().lastResult < 0)
            result = {SaveOutcome::Failed, EngineError(engine)};
    }
    // Closing writes a changed record; SETTING is closed on every path that opened it.
    md().lastResult = d4close(table);
    // The close result can only turn a result that is still Saved into Failed, so an earlier
    // failure keeps its own error.
    if (result.outcome == SaveOutcome::Saved && md().lastResult < 0)
        result = {SaveOutcome::Failed, EngineError(engine)};
    if (result.outcome == SaveOutcome::Failed && !result.error)
        result.error = makeError(err::TableWrite, QStringLiteral("Tabel SETTING tidak dapat ditulis."));
    CodeBaseErrorPending(engine);
    return result;
}

bool DeleteDisplaySettings(EngineHandle engine, const QString& settingsFolder,
                           const DisplaySettingsSpec& spec)
{
    // Returns true whenever the table opened, whether or not a record existed or the pack and
    // close succeeded.
    TableHandle table = openSetting(engine, settingsFolder);
    if (!table)
        return false;
    if (seekKey(table, spec.key)) {
        d4delete(table);
        md().lastResult = d4pack(table);
    }
    md().lastResult = d4close(table);
    CodeBaseErrorPending(engine);
    return true;
}

} // namespace docview
