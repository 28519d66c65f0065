/*
 * Implements the find bar's search over plain text and the mapping from zoom value to view scale.
 * Both are pure functions of their arguments.
 */
#include "regulations/textsearch.h"

#include <algorithm>
#include <cmath>

namespace regulations {

namespace {
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
} // namespace

int FindInText(const QString& text, const QString& needle, int from, bool wholeWord, bool matchCase)
{
    if (needle.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = std::max(0, from);
    while (at <= text.size() - needle.size()) {
        const qsizetype hit = text.indexOf(needle, at, cs);
        if (hit < 0)
            return -1;
        const qsizetype end = hit + needle.size();
        // A boundary is only required at needle ends that are word characters. For example, a
        // needle starting with a space still matches right after a letter.
        const bool boundedBefore = hit == 0 || !isWordChar(text.at(hit - 1)) || !isWordChar(needle.front());
        const bool boundedAfter =
            end >= text.size() || !isWordChar(text.at(end)) || !isWordChar(needle.back());
        if (!wholeWord || (boundedBefore && boundedAfter))
            return int(hit);
        // A rejected hit is retried one character later, so overlapping candidates are still
        // tested.
        at = hit + 1;
    }
    return -1;
}

int NextFindStart(int findPosition)
{
    return findPosition + 1;
}

ViewZoom ZoomFor(int z)
{
    ViewZoom v;
    if (z >= 5 && z <= 99) {
        v = {true, z, 100, 11500};
    } else if (z == 100) {
        v = {true, 0, 0, 11500};
    } else if (z >= 101 && z <= 500) {
        // Example: 200 / 1.960784 rounds to 102, giving a scale of 102/51 = 2.0. 101 rounds to 52,
        // giving 52/51.
        v = {true, int(std::lround(double(z) / 1.960784)), 51, 21000};
    }
    return v;
}

} // namespace regulations
