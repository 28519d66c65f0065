#pragma once
// Small rules the library windows share, apart from any widget.
#include "docview/featuretables.h"

#include <QString>
#include <cstdint>

namespace libraries {

// Percent of a walk done: `done` / `total` x 100 rounded to the nearest whole number, a half to
// the even neighbour (12.5 -> 12, 13.5 -> 14); 0 when `total` is not above 0, at most 100.
int ProgressPercent(std::int64_t done, std::int64_t total);

using docview::ProgressFn;

// Keeps the last percent given to a ProgressFn, so a walk reports each value once.
class ProgressReporter
{
public:
    ProgressReporter(const ProgressFn& progress, std::int64_t total) : m_progress(progress), m_total(total) {}
    // After `done` records of the walk.
    void step(std::int64_t done);

private:
    const ProgressFn& m_progress;
    std::int64_t m_total;
    int m_last = -1;
};

// The catalogue toolbar's row counter: "3 dari 250" for row index 2 (from 0) of 250.
QString RowCounterText(int rowIndex, std::int32_t rowCount);

} // namespace libraries
