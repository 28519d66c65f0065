#pragma once
// The tax-court search without its dialog: the dialog's lists (categories, years), the number
// boxes' rules, the filter built from the criteria, and the search run that queries the court
// window's relation, scans the memos for a keyword and hands the catalogue its rows.
//
// Values from the boxes enter the filter only as parsed integers, never as the text typed.
#include "common/errors.h"
#include "common/numberbox.h"
#include "common/state.h"
#include "libraries/courtcatalogue.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace libraries {

// --- the dialog's lists ---------------------------------------------------------------------------
struct CourtSearchLists
{
    QStringList categories;                // "Semua Kategori", then DESC in NOMORURUT order
    std::vector<std::int32_t> categoryIds; // IDJENISPAJAK of categories[i + 1]
    QStringList years;                     // "-", then every year from the lowest to the highest
};

// Reads the lists through temporary relations over `lookupTable` and `mainTable`. The years run
// from the lowest to the highest TAHUNPAJAK, years without a decision included; a year of 0 (an
// unknown year) or one that is not a four-digit year takes no part in the range. Empty tables
// give the first entries alone. Nothing when a relation cannot be made.
std::optional<CourtSearchLists> LoadCourtSearchLists(common::ModDefinition& state);

// --- number boxes ---------------------------------------------------------------------------------
inline constexpr std::int64_t kFirstNumberMax = 100000;
inline constexpr std::int64_t kSecondNumberMax = 1000000;

// The check when a box is left: common::CheckNumberBox (common/numberbox.h).
// The value of a box's text as the search reads it (0 for text that is not a number).
std::int64_t NumberBoxValue(const QString& text);

inline const QString kInvalidNumberText = QStringLiteral("Nomor tidak valid");
inline const QString kFirstNumberNeededText = QStringLiteral("Tentukan Nilai pada Kolom Pertama");

// --- the filter -----------------------------------------------------------------------------------
struct CourtSearchCriteria
{
    std::optional<std::int32_t> category; // IDJENISPAJAK; none: every category
    std::optional<std::int32_t> year;     // TAHUNPAJAK; none: every year
    bool range = false;                   // "s/d" ticked
    std::int64_t first = 0;               // the boxes' values
    std::int64_t second = 0;
    QString keyword;          // as typed
    bool subjectOnly = false; // " Cari hanya di pokok permasalahan": PERIHALDOKUMEN instead of BODYDOKUMEN
};

// "IDJENISPAJAK=3 .AND. TAHUNPAJAK=2005 .AND. NOMOR >=10 .AND. NOMOR <=20"; empty for no criteria.
// A number of 0 means "none": with the range ticked, one number alone is sought as that number.
QString CourtFilter(const CourtSearchCriteria& criteria);

// --- the search -----------------------------------------------------------------------------------
enum class CourtSearchOutcome
{
    NothingMatched, // the filter selects nothing: ask whether to go on (the relation keeps the query)
    Listed,         // no keyword: every decision the filter selects is listed
    Hits,           // the keyword's hits are listed and highlighted
    NoHits,         // "Data tidak ditemukan": the whole catalogue comes back
    Failed          // `error` says why; the catalogue was not touched
};

struct CourtSearchResult
{
    CourtSearchOutcome outcome = CourtSearchOutcome::Failed;
    std::int64_t hits = 0;
    common::ErrorInfo error;
};

struct CourtSearchHooks
{
    docview::ProgressFn fillProgress; // the catalogue's fill when no keyword is given
    docview::ProgressFn scanProgress; // the keyword scan
    // A keyword new to `keywordHistory` (the dialog adds it to its list).
    std::function<void(const QString&)> keywordAdded;
};

// Sets the filter as the query of `mainRelation` and counts it into `recordCount`. Without a
// keyword the catalogue takes every selected decision (`highlightWords` one empty word). With
// one, the keyword joins `keywordHistory` and the selected decisions' memos are scanned: the hits
// become the catalogue, `recordCount` their number and `highlightWords` the keyword. Without hits
// or after a failure the catalogue, `recordCount` and `highlightWords` are left for the caller,
// who lists everything again (loadAll).
CourtSearchResult RunCourtSearch(common::ModDefinition& state, CourtCatalogue& catalogue,
                                 const CourtSearchCriteria& criteria, const CourtSearchHooks& hooks = {});

inline const QString kNoHitsText = QStringLiteral("Data tidak ditemukan");

} // namespace libraries
