#pragma once
// The percent a long walk reports (opening a catalogue, a search, a report's rows): the two
// rounding rules, each in one place, and a reporter that hands each value on once.
//
//   common::PercentReporter percent(progress, total);
//   for (...) { ...; percent.step(done); }          // 0..100, each value once
#include <cstdint>
#include <functional>

namespace common {

// `done` of `total` as a whole percent: the nearest whole number, a half going to the even
// neighbour (12.5 -> 12, 37.5 -> 38), never below 0 nor above 100; 0 when `total` is not above 0.
// The walks that fill a catalogue or build a report's rows report by it.
int WalkPercent(std::int64_t done, std::int64_t total);

// `done` of `total` as a whole percent: the nearest whole number, a half going away from zero
// (12.5 -> 13); 100 when `total` is not above 0 (nothing to do is all done). A table's copy, the
// saved results' reading, a search's phrase scan and a relation listed in order report by it.
int PercentOf(std::int64_t done, std::int64_t total);

// One of the two rules above.
using PercentRule = int (*)(std::int64_t done, std::int64_t total);

// Hands the walk's percent to `progress` (none: nothing), each value once as the walk goes,
// rounded by `rule`.
class PercentReporter
{
public:
    PercentReporter(std::function<void(int percent)> progress, std::int64_t total,
                    PercentRule rule = WalkPercent)
        : m_progress(std::move(progress)), m_total(total), m_rule(rule)
    {}
    // After `done` records of the walk.
    void step(std::int64_t done);

private:
    std::function<void(int percent)> m_progress;
    std::int64_t m_total;
    PercentRule m_rule;
    int m_last = -1;
};

} // namespace common
