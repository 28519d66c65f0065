#pragma once
// The percent a long walk reports (opening a catalogue, a search, a report's rows): one rounding
// rule for every walk, and a reporter that hands each value on once.
//
//   common::PercentReporter percent(progress, total);
//   for (...) { ...; percent.step(done); }          // 0..100, each value once
#include <cstdint>
#include <functional>

namespace common {

// `done` of `total` as a whole percent: the nearest whole number, a half going to the even
// neighbour (12.5 -> 12, 37.5 -> 38), never below 0 nor above 100; 0 when `total` is not above 0.
int WalkPercent(std::int64_t done, std::int64_t total);

// Hands the walk's percent to `progress` (none: nothing), each value once as the walk goes.
class PercentReporter
{
public:
    PercentReporter(std::function<void(int percent)> progress, std::int64_t total)
        : m_progress(std::move(progress)), m_total(total)
    {}
    // After `done` records of the walk.
    void step(std::int64_t done);

private:
    std::function<void(int percent)> m_progress;
    std::int64_t m_total;
    int m_last = -1;
};

} // namespace common
