#pragma once
// The keyword scan of the library searches: each candidate record's memo is read whole, as it is
// stored (an RTF body with its markup), and the keyword is looked for exactly as typed, blanks
// kept, as one string, letter case ignored. No word index is used.
//
// The scan walks `mainRelation` from its current record to its end, lets the event loop run only
// when its time slice has passed (not once per record), and reports the percent done. It changes
// nothing but the relation's position: the hits come back to the caller, so a scan that fails
// half-way leaves the catalogue and the lists as they were.
#include "common/errors.h"
#include "common/state.h"
#include "docview/featuretables.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace xbase {
class Codec;
}

namespace libraries {

// Finds a keyword in stored memo bytes, letter case ignored in the table's code page.
class StoredTextMatcher
{
public:
    StoredTextMatcher(const QString& keyword, const xbase::Codec& codec);

    bool matches(QByteArrayView stored) const;

private:
    std::array<unsigned char, 256> m_fold{}; // each byte's lower-case byte
    QByteArray m_needle;                     // the keyword, folded
    std::array<std::size_t, 256> m_shift{};  // Horspool skips by folded byte
    // False when the keyword holds a character the code page cannot store: no memo can hold it.
    bool m_possible = true;
};

struct KeywordScanResult
{
    std::int64_t scanned = 0; // records read
    std::int64_t hits = 0;
    bool stopped = false;     // the work was asked to stop (common/yield.h); the hits so far stand
    common::ErrorInfo error; // the walk or a memo failed; the scan ended there
};

struct KeywordScanHooks
{
    // Percent of `total` records read, when it changes. The scan yields before each record
    // (YieldInWork): a Stop or a close meanwhile ends it with the hits found until then.
    docview::ProgressFn progress;
    // Called for each hit while the relation stands on it (the slaves too), to take its row.
    std::function<void()> hit;
};

// The records a search walks, selected on `mainRelation`: `filter` set as its query (with
// `unsorted`, its sort removed too), the records counted, and the relation on the first of them
// (`lastResult` 0), or past the end when none matched (`empty`). On a failed step `failed` is set,
// `error` holds the engine's reason (it may be empty), and `count` is -1 when the counting failed.
struct SearchSelection
{
    std::int32_t count = -1;
    bool empty = false;
    bool failed = false;
    common::ErrorInfo error;
};
SearchSelection SelectSearchRecords(common::ModDefinition& state, const QString& filter, bool unsorted);

// Scans `memo` (a memo or character field of `mainTable`) of every record from the relation's
// current one, which the caller has reached with relate4top (`lastResult` 0), to the end. `total`
// is the number of records the walk will meet (the percent's denominator).
KeywordScanResult ScanMemos(common::ModDefinition& state, common::FieldHandle memo,
                            const StoredTextMatcher& matcher, std::int64_t total,
                            const KeywordScanHooks& hooks);

} // namespace libraries
