#pragma once
// The news search without its dialog: the range of dates the table holds, the date boxes' rules,
// the date filter, and the search run over the news window's relation with its keyword scan.
//
// The search collects its hits apart from the catalogue and publishes them only when it ends, so
// the news grid keeps a whole, consistent list while a scan runs (it may repaint at every yield),
// and a scan that finds nothing, stops without hits or fails leaves the list as it was. The
// relation always ends with every record selected and no sort.
#include "common/errors.h"
#include "common/state.h"
#include "docview/featuretables.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace libraries {

// The oldest and newest TGL of DFBERITA; both invalid for a table without a dated record.
struct NewsDateRange
{
    QDate earliest;
    QDate latest;
};
// Through a temporary relation over `mainTable`; nothing when no relation can be made.
std::optional<NewsDateRange> LoadNewsDateRange(common::ModDefinition& state);

// The date boxes read and show one form only, day first: "DD/MM/CCYY" (one-digit days and months
// are read too). Nothing for anything else.
std::optional<QDate> ParseNewsDate(const QString& text);

// The check when a date box is left.
struct NewsDateCheck
{
    enum class Verdict
    {
        Valid,
        Invalid,   // "Tanggal tidak valid": the box shows its bound again and keeps the focus
        OutOfRange // before the first (start box) or after the last (end box) date: the message
                   // names the bound; the box keeps its text and the focus
    };
    Verdict verdict = Verdict::Valid;
    QString text;    // the box's text afterwards
    QString message; // for Invalid and OutOfRange
    QDate date;      // for Valid
};
NewsDateCheck CheckNewsStartDate(const QString& text, const NewsDateRange& range);
NewsDateCheck CheckNewsEndDate(const QString& text, const NewsDateRange& range);

inline const QString kInvalidDateText = QStringLiteral("Tanggal tidak valid");

// "DTOS(TGL)>='20100101' .AND. DTOS(TGL)<='20101231'"; empty when a date is invalid.
QString NewsDateFilter(const QDate& start, const QDate& end);

struct NewsSearchCriteria
{
    QDate start;
    QDate end;
    QString keyword;        // as typed
    bool titleOnly = false; // "Cari hanya di judul": JUDULBERITA instead of BODYDOKUMEN
};

enum class NewsSearchOutcome
{
    RangeEmpty, // no clipping in the range (asked before any scan): the not-found question
    NoHits,     // the keyword was found nowhere, or the scan stopped before a hit: the question too
    Listed,     // no keyword: every clipping of the range, in record order
    Hits,       // the keyword's hits, in record order, the keyword highlighted
    Failed      // `error` says why
};

struct NewsSearchResult
{
    NewsSearchOutcome outcome = NewsSearchOutcome::Failed;
    std::int64_t hits = 0;
    bool stopped = false; // the user stopped the scan; the hits until then stand
    common::ErrorInfo error;
};

struct NewsSearchHooks
{
    // The keyword scan's percent. A Stop or a close while the scan yields ends it (the hits so far
    // stand).
    docview::ProgressFn progress;
    // Each hit as the scan finds it (the dialog's stop question counts them).
    std::function<void(std::int64_t hits)> hitFound;
    // A keyword new to `keywordHistory`, which the dialog adds to its list.
    std::function<void(const QString&)> keywordAdded;
};

// Selects the range on `mainRelation` and, with a keyword (not blank), scans the title or body of
// each clipping in it. Listed and Hits replace `recordList` and `recordCount`, set `highlightWords`
// to the keyword (one empty word without one) and `resultListed`; every other outcome leaves the
// list, the count and the highlight alone. The keyword joins `keywordHistory` once the range holds
// a clipping.
NewsSearchResult RunNewsSearch(common::ModDefinition& state, const NewsSearchCriteria& criteria,
                               const NewsSearchHooks& hooks = {});

} // namespace libraries
