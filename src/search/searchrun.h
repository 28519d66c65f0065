#pragma once
// The regulation search without its dialog: the filter as the query of `mainRelation`, the
// keyword through the word indexes, the phrase scan, and the result in the program-wide state.
//
//   auto result = search::RunRegulationSearch(md(), request, callbacks);
//   if (result.outcome == search::SearchOutcome::Found)
//       search::PublishSearchResult(md(), std::move(result), criteria);
//
// Results are listed newest first (TGL descending, equal dates in record order), as the regulation
// window lists a family when it opens. The relation carries no sort when a call returns.
#include "common/errors.h"
#include "common/state.h"
#include "search/criteria.h"
#include "search/keywords.h"
#include "search/phrase.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

namespace search {

struct SearchRequest
{
    QString filter;  // from BuildSearchFilter
    QString keyword; // as typed; blank means no keyword
    KeywordMethod method = KeywordMethod::Phrase;
    bool titleOnly = false; // LISTHAL and PERIHALDOKUMEN instead of LISTISI and BODYDOKUMEN
    // A follow-up search: only these record numbers (the previous result) may be hits.
    const std::unordered_set<std::int32_t>* within = nullptr;
};

struct SearchCallbacks
{
    // The phrase scan's progress, 0-100 (records walked of those that pass the filter). The scan
    // yields before each candidate (YieldInWork): a confirmed Stop or a close meanwhile ends it,
    // and the hits found so far are the result.
    std::function<void(int percent)> progress;
    // The number of documents found so far (the Stop confirmation shows it).
    std::function<void(int hits)> hitsChanged;
    // A keyword became part of `keywordHistory` (the dialog adds it to its drop-down list).
    std::function<void(const QString& keyword)> keywordRemembered;
};

enum class SearchOutcome
{
    Found,
    NotFound,         // nothing passes: the not-found question follows
    IndexUnavailable, // LISTISI or LISTHAL cannot be opened: the whole list comes back, silently
    Failed            // `error` says what
};

struct SearchResult
{
    SearchOutcome outcome = SearchOutcome::NotFound;
    std::vector<std::int32_t> records; // record numbers, newest first
    QStringList highlightWords{QString()};
    int hitCount = 0;
    bool stopped = false; // the phrase scan was asked to stop (a confirmed Stop, a close)
    common::ErrorInfo error;
};

// Runs the search on `mainRelation` (which must be the open family's relation over DFRULE). The
// relation's query is left on the filter; ResetBaseQuery puts the family back.
SearchResult RunRegulationSearch(common::ModDefinition& state, const SearchRequest& request,
                                 const SearchCallbacks& callbacks = {});

// `resultListed` := true; the relation's query goes back to the family and its sort is cleared.
void ResetBaseQuery(common::ModDefinition& state);

// Lists the whole family newest first and forgets the search (`highlightWords` one empty element,
// `lastSearchCriteria` one empty record, `searchResultActive` and `resultListed` false). Called
// after ResetBaseQuery. Returns the new `recordCount`.
std::int32_t ReloadFullList(common::ModDefinition& state);

// Publishes a found result: `recordList`, `recordCount`, `highlightWords`, `searchResultActive`,
// `lastSearchCriteria` := criteria, then ResetBaseQuery.
void PublishSearchResult(common::ModDefinition& state, SearchResult result, const SearchCriteria& criteria);

// Opens (or builds) in the background the word-position stores of DFRULE's body and title, so
// that the phrase searches to come need not read the texts (phrasestore.h). The search dialog
// calls it when it opens.
void PreparePhraseStores(common::ModDefinition& state);

// The records that pass `filter` (a query over DFRULE) whose regulation ID is in `ids` (every
// one when `ids` is null), newest first. Reopening a saved result lists its IDs this way.
std::vector<std::int32_t> RecordsPassing(common::ModDefinition& state, const QString& filter,
                                         const std::unordered_set<std::int32_t>* ids);

} // namespace search
