#pragma once
// The record lists of the catalogues: `recordList` holds the record numbers of the rows in display
// order and `recordCount` their number; the relation's sort is set only while a list is built,
// so the order lives in the list alone. Widget-free: works on the program-wide state.
#include "common/state.h"
#include "docview/featuretables.h"

#include <QString>

namespace docview {

// Builds `recordList` from `mainRelation`'s current query in the order of `sortExpression` (ties
// in record order) and clears the relation's sort again; yields to the event loop and reports
// progress per record when `progress` is given. Returns the new `recordCount`. Without a
// relation, or when the walk cannot start, the list is empty.
std::int32_t ListInOrder(common::ModDefinition& state, const QString& sortExpression,
                         const ProgressFn& progress = {});

// The re-sort of a catalogue. With the whole list shown (`resultListed` false) the list is built
// again in the new order under the relation's current query. With search hits shown it keeps
// exactly the hits: the relation's query becomes `listQuery` (the query of the whole list, which
// stays in force afterwards), the whole list is walked in the new order and each record that is a
// hit is taken once; hits outside `listQuery` are dropped. Returns the new `recordCount`.
std::int32_t ResortKeepingHits(common::ModDefinition& state, const QString& sortExpression,
                               const QString& listQuery);

// The whole list again: `listQuery` as the relation's query, then ListInOrder.
std::int32_t ReloadList(common::ModDefinition& state, const QString& listQuery,
                        const QString& sortExpression, const ProgressFn& progress = {});

} // namespace docview
