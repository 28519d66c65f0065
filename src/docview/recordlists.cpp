#include "docview/recordlists.h"

#include "common/tablecalls.h"
#include "common/yield.h"
#include "xbase/relation.h"

#include <QSet>
#include <cmath>

namespace docview {

using namespace vestara;

std::int32_t ListInOrder(ModDefinition& s, const QString& sortExpression, const ListProgress& progress)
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
        int lastPercent = -1;
        for (std::size_t i = 0; i < n; ++i) {
            s.recordList.push_back(std::int32_t(records[i]));
            if (progress) {
                YieldToEventLoop();
                const int percent = int(std::lround(double(i + 1) * 100.0 / double(n)));
                if (percent != lastPercent) {
                    progress(percent);
                    lastPercent = percent;
                }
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

    // Keep the hits: walk the whole list in the new order and take each record that is a hit, once.
    QSet<std::int32_t> hits;
    hits.reserve(s.recordCount);
    for (std::int32_t i = 0; i < s.recordCount && i < std::int32_t(s.recordList.size()); ++i)
        if (s.recordList[std::size_t(i)] > 0)
            hits.insert(s.recordList[std::size_t(i)]);
    s.lastResult = relate4querySet(s.mainRelation, listQuery);
    s.lastResult = relate4sortSet(s.mainRelation, sortExpression);
    s.lastResult = relate4top(s.mainRelation);
    std::vector<std::int32_t> ordered;
    ordered.reserve(std::size_t(hits.size()));
    if (s.lastResult == 0) {
        for (std::uint32_t record : s.mainRelation->records()) {
            if (hits.remove(std::int32_t(record)))
                ordered.push_back(std::int32_t(record));
        }
    }
    s.recordList = std::move(ordered);
    s.recordCount = std::int32_t(s.recordList.size());
    s.lastResult = relate4sortSet(s.mainRelation, QString());
    return s.recordCount;
}

std::int32_t ReloadList(ModDefinition& s, const QString& listQuery, const QString& sortExpression)
{
    if (s.mainRelation)
        s.lastResult = relate4querySet(s.mainRelation, listQuery);
    return ListInOrder(s, sortExpression);
}

} // namespace docview
