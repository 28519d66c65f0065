#include "docview/recordlists.h"

#include "common/progress.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "xbase/relation.h"

#include <algorithm>

namespace docview {

using namespace common;

std::int32_t ListInOrder(ModDefinition& s, const QString& sortExpression, const ProgressFn& progress)
{
    s.recordList.clear();
    s.recordCount = 0;
    if (!s.mainRelation)
        return 0;
    s.lastResult = relate4sortSet(s.mainRelation, sortExpression);
    s.lastResult = relate4top(s.mainRelation);
    // The relation computes its selection once; taking its record numbers in walk order is the
    // same list a skip-by-one walk gives, without positioning the table on every record.
    if (s.lastResult == 0) {
        const std::vector<std::uint32_t>& records = s.mainRelation->records();
        const std::size_t n = records.size();
        s.recordList.reserve(n);
        PercentReporter percent(progress, std::int64_t(n), PercentOf);
        for (std::size_t i = 0; i < n; ++i) {
            s.recordList.push_back(std::int32_t(records[i]));
            if (progress) {
                if (!YieldInWork())
                    break; // a close asked the list to stop: what was taken stays
                percent.step(std::int64_t(i + 1));
            }
        }
    }
    s.recordCount = std::int32_t(s.recordList.size());
    s.lastResult = relate4sortSet(s.mainRelation, QString());
    return s.recordCount;
}

std::int32_t ResortKeepingHits(ModDefinition& s, const QString& sortExpression, const QString& listQuery)
{
    if (!s.mainRelation)
        return s.recordCount;
    if (!s.resultListed)
        return ListInOrder(s, sortExpression);

    // Keep the hits: the list's query and the new sort applied to the hits alone, each hit once
    // (in the order the whole list would give them, ties in record order).
    std::vector<std::uint32_t> hits;
    hits.reserve(std::size_t(std::max<std::int32_t>(0, s.recordCount)));
    for (std::int32_t i = 0; i < s.recordCount && i < std::int32_t(s.recordList.size()); ++i)
        if (s.recordList[std::size_t(i)] > 0)
            hits.push_back(std::uint32_t(s.recordList[std::size_t(i)]));
    s.lastResult = relate4querySet(s.mainRelation, listQuery);
    s.lastResult = relate4sortSet(s.mainRelation, sortExpression);
    s.mainRelation->setCandidates(std::move(hits));
    s.lastResult = relate4top(s.mainRelation);
    std::vector<std::int32_t> ordered;
    if (s.lastResult == 0) {
        const std::vector<std::uint32_t>& records = s.mainRelation->records();
        ordered.assign(records.begin(), records.end());
    }
    s.mainRelation->clearCandidates();
    s.recordList = std::move(ordered);
    s.recordCount = std::int32_t(s.recordList.size());
    s.lastResult = relate4sortSet(s.mainRelation, QString());
    return s.recordCount;
}

std::int32_t ReloadList(ModDefinition& s, const QString& listQuery, const QString& sortExpression,
                        const ProgressFn& progress)
{
    if (s.mainRelation)
        s.lastResult = relate4querySet(s.mainRelation, listQuery);
    return ListInOrder(s, sortExpression, progress);
}

} // namespace docview
