#pragma once
// Reading the treaties of the open relation: the handles of the fields the window and its
// catalogue show, one catalogue row, the selected treaty with its country and status, its text
// in either language, and the country's flag with its scratch file.
#include "common/errors.h"
#include "common/state.h"
#include "treaties/treatyrules.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace treaties {

// The fields read while the treaty window is open, taken once from the three open tables.
struct TreatyFields
{
    // DFTREATY
    common::FieldHandle idStatus = nullptr;
    common::FieldHandle signedOn = nullptr;  // TANGGAL
    common::FieldHandle effective = nullptr; // TGLEFEKTIF
    common::FieldHandle subject = nullptr;   // PERIHALDOKUMEN
    common::FieldHandle indver = nullptr;
    common::FieldHandle bodyEnglish = nullptr;
    common::FieldHandle bodyIndonesian = nullptr;
    // DFTREATYNEGARA
    common::FieldHandle country = nullptr; // NEGARA
    common::FieldHandle flag = nullptr;    // IMAGEFLAG
    // DFTREATYSTATUS
    common::FieldHandle statusName = nullptr; // NAMASTATUSTREATY
};

// The handles, from `mainTable`, `lookupTable` and `auxiliaryTable`; the error names the first
// field missing (a table of another layout cannot be shown).
common::Result<TreatyFields> TakeTreatyFields(const common::ModDefinition& state);

// Makes table record `record` of DFTREATY current and brings the country and status tables to
// it. Returns the engine's code (also in `lastResult`); 0 when the treaty can be read.
int GoToTreaty(common::ModDefinition& state, std::int32_t record);

// One row of the catalogue: "No." (the row number from 1), "Negara", "Status", and its
// background in the list's mode. Empty texts when the record cannot be read.
struct CatalogueRow
{
    QStringList texts;
    std::optional<QColor> background;
};
CatalogueRow ReadCatalogueRow(common::ModDefinition& state, const TreatyFields& fields, CatalogueMode mode,
                              int row, std::int32_t record);

// What the window shows of the current treaty (after GoToTreaty).
struct TreatyRecord
{
    int statusId = 0;
    QString statusName; // trailing blanks cut
    QString country;    // trailing blanks cut
    QString signedOn;   // as shown: "DD/MM/CCYY" or "-"
    QString effective;  // as shown
    int indver = 0;     // 1: the treaty has an Indonesian text
    QByteArray flag;    // the picture file's bytes, exactly as stored
    bool flagReadable = true;
};
TreatyRecord ReadTreaty(const TreatyFields& fields);

// The text of the current treaty in `language`: the RTF as stored. `readable` false when the memo
// file could not give it.
struct TreatyBody
{
    QByteArray rtf;
    bool readable = true;
};
TreatyBody ReadTreatyBody(const TreatyFields& fields, TreatyLanguage language);

// The flag's picture; a null image when the bytes hold no picture the program can read.
QImage FlagPicture(const QByteArray& bytes);

// Replaces the settings folder's "tempPic.tmp" with `bytes` (the last flag shown). The old file
// stays whole until the new one is complete.
common::ErrorInfo WriteFlagFile(const QString& settingsFolder, const QByteArray& bytes);

} // namespace treaties
