#pragma once
// The one walk that fills a catalogue of rows in memory (RowVector, cataloguerows.h) from
// `mainRelation`: it yields between records (YieldInWalk: a repaint or a click meanwhile does not
// move the record read next, and the walk ends when the window closed its tables meanwhile),
// reads each record through the caller's reader, reports the percent of the walk (each value
// once, halves to even) and resets the engine's pending error when it ends.
//
//   std::optional<std::vector<DecreeRow>> rows = docview::WalkAll(md(), {}, progress,
//       [&](int index) { return reader.read(index); });
//   if (rows) catalogue->setRows(std::move(*rows), {"TGL", true});   // the opening order
//
// Widget-free; the reader is called with the row's index in the walk (from 0).
#include "common/errors.h"
#include "common/progress.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/featuretables.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace docview {

// The row type a reader gives.
template <class Read> using WalkRow = std::remove_cvref_t<std::invoke_result_t<Read&, int>>;

// From the record `mainRelation` stands on (`lastResult` 0, as relate4top or a search's selection
// left it) to the relation's end, one row per record; `total` is the walk's length for the
// percent (`recordCount`, the relation's count). `lastResult` is the engine's code of the last
// step.
template <class Read>
std::vector<WalkRow<Read>> WalkRelation(common::ModDefinition& s, std::int32_t total,
                                        const ProgressFn& progress, Read&& read)
{
    std::vector<WalkRow<Read>> rows;
    const common::RelationHandle relation = s.mainRelation;
    if (!relation)
        return rows;
    rows.reserve(std::size_t(std::max<std::int32_t>(0, total)));
    common::PercentReporter percent(progress, total);
    while (s.lastResult == 0) {
        if (!common::YieldInWalk(s, relation))
            break; // the window closed its tables while the events ran
        rows.push_back(read(int(rows.size())));
        percent.step(std::int64_t(rows.size()));
        s.lastResult = common::relate4skip(relation, 1);
    }
    common::CodeBaseErrorPending(s.codeEngine);
    return rows;
}

// Where a whole walk starts: the relation's query (empty: every record) and the engine's sort
// (empty: record order), which stays set after the walk.
struct WalkStart
{
    QString query;
    QString engineSort;
};

// The whole relation under `start`: the query (and the sort) set, `recordCount` the relation's
// count, the walk from its top. Nothing when it holds no record (`lastResult` 0, the engine's
// pending error reset) or when the engine refuses the query or the sort (`lastResult` its code,
// `failure`, when given, the engine's reason; the relation left without a sort).
template <class Read>
std::optional<std::vector<WalkRow<Read>>> WalkAll(common::ModDefinition& s, const WalkStart& start,
                                                  const ProgressFn& progress, Read&& read,
                                                  common::ErrorInfo* failure = nullptr)
{
    const common::RelationHandle relation = s.mainRelation;
    if (!relation)
        return std::nullopt;
    s.lastResult = common::relate4querySet(relation, start.query);
    if (s.lastResult == 0)
        s.lastResult = common::relate4sortSet(relation, start.engineSort);
    if (s.lastResult != 0) {
        if (failure)
            *failure = common::EngineError(s.codeEngine);
        // A refused sort would refuse the relation's next query too.
        common::relate4sortSet(relation, QString());
        common::CodeBaseErrorPending(s.codeEngine);
        return std::nullopt;
    }
    s.recordCount = std::max<std::int32_t>(0, common::relate4count(relation));
    if (s.recordCount == 0) {
        common::CodeBaseErrorPending(s.codeEngine);
        return std::nullopt;
    }
    s.lastResult = common::relate4top(relation);
    return WalkRelation(s, s.recordCount, progress, read);
}

} // namespace docview
