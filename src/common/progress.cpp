#include "common/progress.h"

#include <algorithm>
#include <cmath>

namespace common {

int WalkPercent(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return 0;
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    const double percent = std::nearbyint(double(done) * 100.0 / double(total));
    return int(std::clamp(percent, 0.0, 100.0));
}

int PercentOf(std::int64_t done, std::int64_t total)
{
    return total > 0 ? int(std::lround(double(done) * 100.0 / double(total))) : 100;
}

void PercentReporter::step(std::int64_t done)
{
    if (!m_progress)
        return;
    const int percent = m_rule(done, m_total);
    if (percent != m_last) {
        m_last = percent;
        m_progress(percent);
    }
}

} // namespace common
