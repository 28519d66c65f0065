/*
 * Plain-text searching for the page viewer. FindForward and FindBackward locate a needle, with
 * optional whole-word and case rules. PageFind keeps the last hit as a range and moves it one
 * character before each search, so repeated calls in one direction walk through successive hits.
 */
#include "regulations/pagefind.h"

#include <algorithm>

namespace regulations {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// A whole word: no word character joins the hit on either side (a needle that begins or ends with
// punctuation needs no boundary on that side).
bool bounded(const QString& text, const QString& needle, qsizetype hit)
{
    const qsizetype end = hit + needle.size();
    // Example: the needle "pajak" in "pajak2" fails on the after side because '2' is a word
    // character. A needle such as "(a)" needs no boundary on either side.
    const bool before = hit == 0 || !isWordChar(text.at(hit - 1)) || !isWordChar(needle.front());
    const bool after = end >= text.size() || !isWordChar(text.at(end)) || !isWordChar(needle.back());
    return before && after;
}

} // namespace

int FindForward(const QString& text, const QString& needle, int from, bool wholeWord, bool matchCase)
{
    if (needle.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A negative `from` is clamped to 0. The loop stops once the needle no longer fits after `at`.
    qsizetype at = std::max(0, from);
    while (at + needle.size() <= text.size()) {
        const qsizetype hit = text.indexOf(needle, at, cs);
        if (hit < 0)
            return -1;
        if (!wholeWord || bounded(text, needle, hit))
            return int(hit);
        // A rejected hit restarts the search one character later, so overlapping candidates are
        // still tried.
        at = hit + 1;
    }
    return -1;
}

int FindBackward(const QString& text, const QString& needle, int to, bool wholeWord, bool matchCase)
{
    if (needle.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The latest start whose hit still ends by `to`: with text length 10, `to` 10 and a
    // 3-character needle, this is 7.
    qsizetype last = std::min<qsizetype>(to, text.size()) - needle.size();
    while (last >= 0) {
        const qsizetype hit = text.lastIndexOf(needle, last, cs);
        if (hit < 0)
            return -1;
        if (!wholeWord || bounded(text, needle, hit))
            return int(hit);
        // The next try may start only before the rejected hit.
        last = hit - 1;
    }
    return -1;
}

int PageFind::find(const QString& pageText, const QString& needle, bool forward, bool wholeWord,
                   bool matchCase)
{
    // The blank test uses the trimmed needle, so "  " searches nothing and the range is untouched.
    if (needle.trimmed().isEmpty())
        return -1;
    const int length = int(pageText.size());
    // On a new range, forward: {-1,-1} becomes {0,0} after the step, so the search starts at 0.
    // Backward on 10 characters: {11,11} becomes {10,10}, so a hit ending at 10 counts. After a
    // 3-character hit at 4, the range is {4,7}, and the next forward search starts at 5.
    if (!m_range)
        m_range = forward ? TextSpan{-1, -1} : TextSpan{length + 1, length + 1};
    const int step = forward ? 1 : -1;
    m_range->start += step;
    m_range->end += step;
    const int hit = forward ? FindForward(pageText, needle, m_range->start, wholeWord, matchCase)
                            : FindBackward(pageText, needle, m_range->end, wholeWord, matchCase);
    if (hit >= 0)
        m_range = TextSpan{hit, hit + int(needle.size())};
    return hit;
}

} // namespace regulations
