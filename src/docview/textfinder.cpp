/*
 * Searches a document for a word one hit at a time, or marks every occurrence at once. m_lastFound
 * holds the start of the last hit and sets where the next find begins. m_marked remembers the
 * marked word, so later finds for that word keep its marks.
 */
#include "docview/textfinder.h"

namespace docview {

using textcontrol::FindFlag;
using textcontrol::FindFlags;

FindFlags TextFinder::flags(bool backward, bool matchCase, bool wholeWords)
{
    FindFlags f = FindFlag::None;
    if (backward)
        f |= FindFlag::Backward;
    if (matchCase)
        f |= FindFlag::MatchCase;
    if (wholeWords)
        f |= FindFlag::WholeWords;
    return f;
}

TextFinder::Result TextFinder::find(const QString& text, bool forward, bool matchCase, bool wholeWords)
{
    // Marks made for another word disappear; the marked word itself keeps its marks.
    if (text != m_marked)
        clearMarks();
    Result r;
    // Blank or whitespace-only text searches nothing; marks for another word are already gone by
    // this point.
    if (text.trimmed().isEmpty())
        return r;
    int from;
    // Forward after a hit at 10 starts at 11, and after a miss (-1) at 0. Backward starts from the
    // last hit, or from the end after a miss.
    if (forward)
        from = m_lastFound + 1;
    else
        from = m_lastFound < 0 ? -1 : m_lastFound; // -1: from the end
    r.hit = m_document.find(text, from, flags(!forward, matchCase, wholeWords));
    r.outcome = r.hit.isValid() ? Outcome::Found : Outcome::NotFound;
    // A miss resets to -1, so the next find starts over from the start or the end.
    m_lastFound = r.hit.isValid() ? r.hit.start : -1;
    return r;
}

TextFinder::Result TextFinder::markAll(const QString& text, bool matchCase, bool wholeWords)
{
    clearMarks();
    Result r;
    if (text.trimmed().isEmpty())
        return r;
    r.count = m_document.markAll(text, flags(false, matchCase, wholeWords));
    if (r.count == 0) {
        r.outcome = Outcome::NotFound;
        return r;
    }
    r.outcome = Outcome::Found;
    r.hit = m_document.marks().front();
    // The next find then starts from the beginning (forward) or the end (backward), not from the
    // first mark.
    m_lastFound = -1;
    m_marked = text;
    return r;
}

void TextFinder::clearMarks()
{
    m_document.clearMarks();
    m_marked.clear();
}

} // namespace docview
