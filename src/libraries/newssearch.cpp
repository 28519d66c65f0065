/*
 * Runs the news search over the news window's main relation and supplies the helpers the date
 * boxes need. `LoadNewsDateRange` finds the first and last dated clipping through a temporary
 * relation. `ParseNewsDate` and `checkDate` validate a typed date against that range.
 * `RunNewsSearch` turns the dates into a filter with `NewsDateFilter`, selects the range, then
 * either collects every record or scans one field for the keyword. Hits gather in a local vector
 * and replace `recordList` only when at least one exists, and `restore` clears the relation's
 * query and sort on every path.
 */
#include "libraries/newssearch.h"

#include "common/tablecalls.h"
#include "libraries/keywordscan.h"
#include "libraries/newscatalogue.h"
#include "xbase/table.h"

#include <vector>

namespace libraries {

using namespace common;

namespace {

// Reads the field at the table's current record; a blank or malformed value gives nothing.
std::optional<QDate> dateOfRecord(FieldHandle field)
{
    const QDate d = QDate::fromString(ReadFieldText(field).trimmed(), QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace

std::optional<NewsDateRange> LoadNewsDateRange(ModDefinition& s)
{
    if (!s.mainTable)
        return std::nullopt;
    FieldHandle tgl = d4field(s.mainTable, QStringLiteral("TGL"));
    RelationHandle walk = relate4init(s.mainTable);
    // A missing TGL field still frees a relation that was made.
    if (!walk || !tgl) {
        if (walk)
            relate4freeVB(walk, 0);
        CodeBaseErrorPending(s.codeEngine);
        return std::nullopt;
    }
    NewsDateRange range;
    // Blank dates sort first; they bound nothing.
    relate4querySet(walk, QStringLiteral(".NOT. EMPTY(TGL)"));
    relate4sortSet(walk, QStringLiteral("ASCEND(TGL)"));
    // A non-zero result means no dated record exists, and the bound stays invalid.
    if (relate4top(walk) == 0)
        range.earliest = dateOfRecord(tgl).value_or(QDate());
    if (relate4bottom(walk) == 0)
        range.latest = dateOfRecord(tgl).value_or(QDate());
    relate4freeVB(walk, 0);
    CodeBaseErrorPending(s.codeEngine);
    return range;
}

std::optional<QDate> ParseNewsDate(const QString& text)
{
    const QString t = text.trimmed();
    // Four-digit years only: "1/2/10" is not taken for the year 10.
    const QStringList parts = t.split(QLatin1Char('/'));
    // Exactly three parts with a four-character last part are required, so "5/1/2010" passes this
    // check and "5/1/10" does not.
    if (parts.size() != 3 || parts[2].size() != 4)
        return std::nullopt;
    const QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    // Impossible dates such as "31/2/2010" fail here.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

namespace {

NewsDateCheck checkDate(const QString& text, const QDate& bound, bool start)
{
    NewsDateCheck c;
    const std::optional<QDate> d = ParseNewsDate(text);
    // An unreadable date puts back the bound's text, which is empty when the bound is invalid.
    if (!d) {
        c.verdict = NewsDateCheck::Verdict::Invalid;
        c.text = NewsDateText(bound);
        c.message = kInvalidDateText;
        return c;
    }
    c.text = text;
    // An invalid bound skips the range check. For example, with an earliest date of 05/01/2010, a
    // start of "1/1/2010" is OutOfRange and keeps its typed text.
    if (bound.isValid() && (start ? *d < bound : *d > bound)) {
        c.verdict = NewsDateCheck::Verdict::OutOfRange;
        c.message =
            (start
                 ? QStringLiteral("Tanggal Paling Awal yang tersedia dalam pencarian ini adalah tanggal ")
                 : QStringLiteral("Tanggal Paling Akhir yang tersedia dalam pencarian ini adalah tanggal ")) +
            NewsDateText(bound);
        return c;
    }
    c.date = *d;
    return c;
}

} // namespace

NewsDateCheck CheckNewsStartDate(const QString& text, const NewsDateRange& range)
{
    return checkDate(text, range.earliest, true);
}

NewsDateCheck CheckNewsEndDate(const QString& text, const NewsDateRange& range)
{
    return checkDate(text, range.latest, false);
}

QString NewsDateFilter(const QDate& start, const QDate& end)
{
    const std::optional<QString> from = DtosLiteral(start);
    const std::optional<QString> to = DtosLiteral(end);
    // An empty filter is what `RunNewsSearch` treats as an invalid date.
    if (!from || !to)
        return {};
    return QStringLiteral("DTOS(TGL)>=") + *from + QStringLiteral(" .AND. DTOS(TGL)<=") + *to;
}

NewsSearchResult RunNewsSearch(ModDefinition& s, const NewsSearchCriteria& criteria,
                               const NewsSearchHooks& hooks)
{
    NewsSearchResult result;
    // Whatever happens, the relation selects every record again, unsorted, for the window's sorts.
    auto restore = [&] {
        if (s.mainRelation) {
            relate4querySet(s.mainRelation, QString());
            relate4sortSet(s.mainRelation, QString());
        }
        CodeBaseErrorPending(s.codeEngine);
    };
    // An error that says nothing is replaced with the generic search failure.
    auto failed = [&](ErrorInfo e) {
        if (!e.failed())
            e = makeError(err::TableOpen, QStringLiteral("Pencarian berita tidak dapat dijalankan."));
        restore();
        result.outcome = NewsSearchOutcome::Failed;
        result.error = std::move(e);
        return result;
    };
    const QString filter = NewsDateFilter(criteria.start, criteria.end);
    // The relation check comes before the filter check, so a missing table is reported as a table
    // error, not as an invalid date.
    if (!s.mainRelation || !s.mainTable)
        return failed({});
    if (filter.isEmpty())
        return failed(makeError(err::InvalidValue, kInvalidDateText));
    const SearchSelection selection = SelectSearchRecords(s, filter, true);
    if (selection.failed)
        return failed(selection.error);
    const std::int32_t count = selection.count;
    if (selection.empty) {
        restore();
        result.outcome = NewsSearchOutcome::RangeEmpty;
        return result;
    }

    std::vector<std::int32_t> hits;
    const bool keyword = !criteria.keyword.trimmed().isEmpty();
    if (!keyword) {
        hits.reserve(std::size_t(count));
        // The walk starts from the `lastResult` the selection left and skips one record at a time.
        // A negative result is an engine failure; any other non-zero result ends the walk.
        for (; s.lastResult == 0; s.lastResult = relate4skip(s.mainRelation, 1))
            hits.push_back(d4recNoLow(s.mainTable));
        if (s.lastResult < 0)
            return failed(EngineError(s.codeEngine));
    } else {
        // The keyword joins the history only once the range holds clippings, and the hook fires
        // only when `add` reports that the keyword is new.
        if (s.keywordHistory.add(criteria.keyword) && hooks.keywordAdded)
            hooks.keywordAdded(criteria.keyword);
        FieldHandle field = d4field(s.mainTable, criteria.titleOnly ? QStringLiteral("JUDULBERITA")
                                                                    : QStringLiteral("BODYDOKUMEN"));
        CodeBaseErrorPending(s.codeEngine);
        const StoredTextMatcher matcher(criteria.keyword, s.mainTable->codec());
        KeywordScanHooks scan;
        scan.progress = hooks.progress;
        // The scan must leave `mainTable` on the matching record, because the hit is taken as its
        // current record number; the hook receives the running count 1, 2, 3 and so on.
        scan.hit = [&] {
            hits.push_back(d4recNoLow(s.mainTable));
            if (hooks.hitFound)
                hooks.hitFound(std::int64_t(hits.size()));
        };
        const KeywordScanResult r = ScanMemos(s, field, matcher, count, scan);
        if (r.error.failed())
            return failed(r.error);
        // A stopped scan keeps its hits, and `stopped` tells the dialog that the scan did not
        // finish.
        result.stopped = r.stopped;
    }
    // The relation is restored before publishing, so the grid never sees it filtered.
    restore();
    result.hits = std::int64_t(hits.size());
    // An empty result, including a scan stopped before its first hit, leaves the list untouched.
    if (hits.empty()) {
        result.outcome = NewsSearchOutcome::NoHits;
        return result;
    }
    s.recordList = std::move(hits);
    s.recordCount = std::int32_t(s.recordList.size());
    s.highlightWords = QStringList{keyword ? criteria.keyword : QString()};
    s.resultListed = true;
    result.outcome = keyword ? NewsSearchOutcome::Hits : NewsSearchOutcome::Listed;
    return result;
}

} // namespace libraries
