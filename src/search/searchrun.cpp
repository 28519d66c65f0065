/*
 * Runs the regulation search in stages. It first checks that some record passes the filter. It
 * then looks the keyword's words up in the word index and combines them into a set of regulation
 * IDs. Those IDs become record numbers either by reading DFRULE directly through RecordScan or by
 * walking mainRelation with the filter as its query. A multi-word phrase is confirmed from a
 * phrase store's hit bitmap or by reading each candidate's text. Every path that sorts the
 * relation clears the sort before returning. ReloadFullList and PublishSearchResult write the
 * list, count, highlight words and criteria into the shared ModDefinition.
 */
#include "search/searchrun.h"

#include "common/progress.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "regulations/family.h"
#include "search/phrase.h"
#include "search/phrasestore.h"
#include "search/recordscan.h"
#include "xbase/table.h"

#include <algorithm>
#include <optional>

namespace search {

using namespace common;

namespace {

// Both walks that list newest first use this sort expression; passing an empty QString to
// relate4sortSet afterwards removes it again.
const QString kNewestFirst = QStringLiteral("DESCEND(TGL)");

// Prefers the regulation ID field already held in the state; otherwise the field is looked up by
// name on mainTable at each call.
FieldHandle idField(ModDefinition& s)
{
    if (s.regulationIdField)
        return s.regulationIdField;
    return d4field(s.mainTable, QStringLiteral("ID"));
}

SearchResult notFound()
{
    SearchResult r;
    r.outcome = SearchOutcome::NotFound;
    return r;
}

SearchResult failed(ModDefinition& s, const QString& what)
{
    SearchResult r;
    r.outcome = SearchOutcome::Failed;
    // The engine's own pending error wins over the generic TableOpen error built from `what`;
    // CodeBaseErrorPending is called in either case.
    r.error = EngineError(s.codeEngine);
    if (!r.error)
        r.error = makeError(err::TableOpen, what);
    CodeBaseErrorPending(s.codeEngine);
    return r;
}

// The phrase scan over the candidates (records that pass the filter and hold every word), in
// their order: each text is read and searched for the phrase.
SearchResult phraseScan(ModDefinition& s, const SearchRequest& req, std::vector<std::int32_t> candidates,
                        const SearchCallbacks& cb)
{
    SearchResult r;
    FieldHandle text = d4field(s.mainTable, req.titleOnly ? QStringLiteral("PERIHALDOKUMEN")
                                                          : QStringLiteral("BODYDOKUMEN"));
    // Without the chosen text field no candidate can be read, so the search fails before any
    // progress is reported.
    if (!text)
        return failed(s, QStringLiteral("DFRULE has no text field."));
    const PhraseMatcher matcher(req.keyword.trimmed());
    if (cb.progress)
        cb.progress(0);
    const std::int64_t total = std::int64_t(candidates.size());
    std::int64_t walked = 0;
    int lastPercent = 0;
    for (std::int32_t record : candidates) {
        // When YieldInWork returns false the loop ends with `stopped` set; the hits collected up
        // to that point stay in the result and are returned, not discarded.
        if (!YieldInWork()) {
            r.stopped = true;
            break;
        }
        s.lastResult = GoToRecord(s.mainTable, record);
        // A record that GoToRecord cannot reach (a non-zero code) is skipped rather than ending
        // the scan.
        if (s.lastResult == 0 && matcher.matches(ReadMemoBytes(text))) {
            r.records.push_back(record);
            if (cb.hitsChanged)
                cb.hitsChanged(int(r.records.size()));
        }
        // The callback fires only when the whole percent changes. With 2,000 candidates it fires
        // about 100 times, not 2,000.
        const int p = PercentOf(++walked, total);
        if (cb.progress && p != lastPercent) {
            lastPercent = p;
            cb.progress(p);
        }
    }
    CodeBaseErrorPending(s.codeEngine);
    return r;
}

// Whether the record is one of `hits` (every record when null).
bool inHits(const std::vector<char>* hits, std::int32_t record)
{
    // `hits` is indexed by record number, so slot 0 is never used, and a record at or beyond its
    // size is not a hit. For example, a size of 11 admits records 1 to 10.
    return !hits || (record > 0 && std::size_t(record) < hits->size() && (*hits)[std::size_t(record)]);
}

// The direct reads: the records that pass with an ID of `ids` (every ID when null), in `within`
// when given and among `hits` when given; newest first. Few IDs are found through ID_TG, many by
// reading every record.
std::vector<std::int32_t> CollectDirect(RecordScan& scan, const IdSet* ids,
                                        const std::unordered_set<std::int32_t>* within,
                                        const std::vector<char>* phraseHits = nullptr)
{
    std::vector<RecordScan::Dated> hits;
    const std::uint32_t n = scan.recordCount();
    std::int32_t julian = 0;
    // The ID_TG route is taken only when there are fewer than one eighth as many IDs as records.
    // With 10,000 records, 1,249 IDs go through the tag, while 1,250 read every record.
    if (ids && scan.hasIdTag() && ids->size() * 8 < n) {
        std::vector<std::uint32_t> records;
        for (std::int32_t id : ids->ids())
            for (std::uint32_t record : scan.recordsOfId(id).value_or(std::vector<std::uint32_t>{}))
                if ((!within || within->count(std::int32_t(record))) && inHits(phraseHits, std::int32_t(record)))
                    records.push_back(record);
        // One record can come back for several IDs, so the numbers are sorted and made unique
        // before reading. readPassing then decides whether each record passes the filter and fills
        // `julian` for the ordering.
        std::sort(records.begin(), records.end());
        records.erase(std::unique(records.begin(), records.end()), records.end());
        for (std::uint32_t record : records)
            if (scan.readPassing(record, julian))
                hits.push_back({std::int32_t(record), julian});
    } else {
        // Record numbers run from 1 to the record count. The cheap membership checks come first,
        // so records outside `within` or the phrase hits are never read.
        for (std::uint32_t record = 1; record <= n; ++record) {
            if (!inHits(phraseHits, std::int32_t(record)) || (within && !within->count(std::int32_t(record))))
                continue;
            if (scan.scanPassing(record, ids, julian))
                hits.push_back({std::int32_t(record), julian});
        }
    }
    return RecordScan::newestFirst(hits);
}

} // namespace

void ResetBaseQuery(ModDefinition& s)
{
    // `lastResult` keeps the engine's code from resetting the query to the family filter.
    s.resultListed = true;
    s.lastResult = relate4querySet(s.mainRelation, regulations::FamilyFilter(s.documentFamily));
    relate4sortSet(s.mainRelation, QString());
}

std::int32_t ReloadFullList(ModDefinition& s)
{
    // Walks the relation under whatever query is set (the family, after ResetBaseQuery). The count
    // only sizes the reservation, and a negative count reserves nothing.
    relate4sortSet(s.mainRelation, kNewestFirst);
    std::vector<std::int32_t> list;
    const std::int32_t count = relate4count(s.mainRelation);
    list.reserve(std::size_t(std::max(0, count)));
    for (s.lastResult = relate4top(s.mainRelation); s.lastResult == 0;
         s.lastResult = relate4skip(s.mainRelation, 1))
        list.push_back(d4recNoLow(s.mainTable));
    relate4sortSet(s.mainRelation, QString());
    CodeBaseErrorPending(s.codeEngine);
    s.recordList = std::move(list);
    s.recordCount = std::int32_t(s.recordList.size());
    // Both are reset to one empty element, matching SearchResult's default `highlightWords`,
    // rather than to empty lists.
    s.highlightWords = QStringList{QString()};
    s.lastSearchCriteria = {std::make_shared<SearchCriteria>()};
    s.searchResultActive = false;
    s.resultListed = false;
    return s.recordCount;
}

void PublishSearchResult(ModDefinition& s, SearchResult result, const SearchCriteria& criteria)
{
    s.recordList = std::move(result.records);
    s.recordCount = std::int32_t(s.recordList.size());
    // An empty highlight list is replaced by one empty string, so `highlightWords` is never left
    // with zero elements here.
    s.highlightWords = result.highlightWords.isEmpty() ? QStringList{QString()} : result.highlightWords;
    s.searchResultActive = true;
    // The criteria are copied into a new shared object, so later changes to the caller's criteria
    // do not reach the state.
    s.lastSearchCriteria = {std::make_shared<SearchCriteria>(criteria)};
    // ResetBaseQuery runs last, so the relation's query is back on the family while `recordList`
    // holds the search result.
    ResetBaseQuery(s);
}

namespace {

// The relation's walk when the filter cannot be read directly: the records of its query.
std::vector<std::int32_t> CollectRecords(ModDefinition& s, const IdSet* ids,
                                         const std::unordered_set<std::int32_t>* within,
                                         const std::vector<char>* phraseHits = nullptr)
{
    std::vector<std::int32_t> out;
    FieldHandle id = idField(s);
    relate4sortSet(s.mainRelation, kNewestFirst);
    for (s.lastResult = relate4top(s.mainRelation); s.lastResult == 0;
         s.lastResult = relate4skip(s.mainRelation, 1)) {
        const std::int32_t recno = d4recNoLow(s.mainTable);
        // The short-circuit reads the ID field only after the record-number checks pass; a null
        // `ids` accepts every ID.
        if ((!within || within->count(recno)) && inHits(phraseHits, recno) && (!ids || ids->contains(f4long(id))))
            out.push_back(recno);
    }
    relate4sortSet(s.mainRelation, QString());
    CodeBaseErrorPending(s.codeEngine);
    return out;
}

} // namespace

void PreparePhraseStores(ModDefinition& s)
{
    // Without an open table or a known path there is no file to key a store on, so nothing is
    // requested.
    if (!s.mainTable || s.mainTable->path().isEmpty())
        return;
    RequestPhraseStore(s.mainTable->path(), QStringLiteral("BODYDOKUMEN"));
    RequestPhraseStore(s.mainTable->path(), QStringLiteral("PERIHALDOKUMEN"));
}

std::vector<std::int32_t> RecordsPassing(ModDefinition& s, const QString& filter,
                                         const std::unordered_set<std::int32_t>* ids)
{
    // The set is wrapped into an IdSet only when given, so null still means every ID.
    std::optional<IdSet> idSet;
    if (ids)
        idSet.emplace(*ids);
    const IdSet* wanted = idSet ? &*idSet : nullptr;
    RecordScan scan(s.mainTable);
    if (scan.usable() && scan.setFilter(filter))
        return CollectDirect(scan, wanted, nullptr);
    // This fallback leaves the relation's query on `filter`; the caller puts the family back.
    s.lastResult = relate4querySet(s.mainRelation, filter);
    return CollectRecords(s, wanted, nullptr);
}

SearchResult RunRegulationSearch(ModDefinition& s, const SearchRequest& req, const SearchCallbacks& cb)
{
    if (!s.mainRelation || !s.mainTable)
        return failed(s, QStringLiteral("The regulation tables are not open."));
    // The records are read where they lie when the filter compiles over DFRULE's own fields (it
    // always does for the dialogs' filters); otherwise the relation is walked with the filter as
    // its query. Both give the same records.
    RecordScan scan(s.mainTable);
    // `direct` is decided once, and the `collect` lambda below sends every collection through the
    // same route.
    const bool direct = scan.usable() && scan.setFilter(req.filter);

    // B. Nothing passing the filter ends before any keyword work.
    if (direct) {
        if (!scan.anyPasses())
            return notFound();
    } else {
        // A negative code means the filter was refused. The count is also written into the shared
        // state's `recordCount` here.
        s.lastResult = relate4querySet(s.mainRelation, req.filter);
        if (s.lastResult < 0)
            return failed(s, QStringLiteral("The search filter was refused."));
        s.recordCount = relate4count(s.mainRelation);
        if (s.recordCount < 0)
            return failed(s, QStringLiteral("The regulations could not be counted."));
        if (s.recordCount == 0)
            return notFound();
    }

    auto collect = [&](const IdSet* ids, const std::vector<char>* phraseHits = nullptr) {
        return direct ? CollectDirect(scan, ids, req.within, phraseHits)
                      : CollectRecords(s, ids, req.within, phraseHits);
    };

    // C. No keyword: every record that passes (and, in a follow-up, was listed before).
    if (req.keyword.trimmed().isEmpty()) {
        SearchResult r;
        r.records = collect(nullptr);
        r.hitCount = int(r.records.size());
        r.outcome = r.records.empty() ? SearchOutcome::NotFound : SearchOutcome::Found;
        return r;
    }

    // D. Keyword: words, history, index lookups, combination.
    const QStringList words = KeywordWords(req.keyword);
    // KeywordWords can reduce a non-blank keyword to no words. That case counts as not found and
    // happens before the keyword reaches the history.
    if (words.isEmpty())
        return notFound();
    // The callback runs only when `keywordHistory.add` returns true.
    if (s.keywordHistory.add(req.keyword) && cb.keywordRemembered)
        cb.keywordRemembered(req.keyword);

    std::vector<std::int32_t> ids;
    {
        // The WordIndex is destroyed at the end of this block, before any record is read.
        WordIndex index(s, req.titleOnly ? IndexTable::Titles : IndexTable::Bodies);
        if (!index.isOpen()) {
            SearchResult r;
            r.outcome = SearchOutcome::IndexUnavailable;
            return r;
        }
        std::vector<std::vector<std::int32_t>> lists;
        // Any-word handling applies only to two or more words. Under Any, a word missing from the
        // index is skipped; under All or Phrase, one missing word ends the search as not found.
        const bool any = words.size() > 1 && req.method == KeywordMethod::Any;
        for (const QString& word : words) {
            auto found = index.lookup(word);
            if (!found) {
                if (any)
                    continue;
                return notFound();
            }
            lists.push_back(std::move(*found));
        }
        // This is reached under Any when none of the words were in the index.
        if (lists.empty())
            return notFound();
        if (words.size() == 1)
            ids = std::move(lists.front());
        else if (any)
            ids = IdsInAnyWord(lists);
        else
            ids = IdsInAllWords(lists);
    }
    if (ids.empty())
        return notFound();
    const IdSet idSet(ids);

    SearchResult r;
    // Only a phrase of two or more words needs checking; a one-word phrase is fully answered by
    // the index lookup.
    if (words.size() > 1 && req.method == KeywordMethod::Phrase) {
        // The word-position store answers the phrase at once when it matches the table; without
        // one the bodies are read, and a store is opened or built in the background for the next
        // search.
        const QString field = req.titleOnly ? QStringLiteral("PERIHALDOKUMEN") : QStringLiteral("BODYDOKUMEN");
        const QString dbf = s.mainTable->path();
        std::shared_ptr<const PhraseStore> store;
        if (!dbf.isEmpty()) {
            store = UsablePhraseStore(dbf, field);
            // A store whose record count differs from DFRULE's is dropped, because its bitmap is
            // indexed by record number and would not match the current table.
            if (store && store->recordCount() != s.mainTable->recordCount())
                store.reset();
        }
        if (store) {
            if (cb.progress)
                cb.progress(0);
            const std::vector<char> hits = store->recordsWithPhrase(req.keyword.trimmed());
            // The bitmap narrows the same ID-based collection, so the result still passes the
            // filter and `within` and is ordered newest first.
            r.records = collect(&idSet, &hits);
            if (cb.hitsChanged && !r.records.empty())
                cb.hitsChanged(int(r.records.size()));
            if (cb.progress)
                cb.progress(100);
        } else {
            r.records = collect(&idSet);
            // phraseScan replaces `r` wholesale, including its `stopped` flag; an empty candidate
            // list skips the scan.
            if (!r.records.empty())
                r = phraseScan(s, req, std::move(r.records), cb);
        }
    } else {
        r.records = collect(&idSet);
    }
    r.hitCount = int(r.records.size());
    // A stopped phrase scan that kept some hits still ends as Found.
    r.outcome = r.records.empty() ? SearchOutcome::NotFound : SearchOutcome::Found;
    if (r.outcome != SearchOutcome::Found)
        return r;
    // H. The words to mark: the phrase as typed, or each word once.
    if (req.method == KeywordMethod::Phrase)
        r.highlightWords = QStringList{req.keyword.trimmed()};
    else
        r.highlightWords = UniqueIds(words);
    return r;
}

} // namespace search
