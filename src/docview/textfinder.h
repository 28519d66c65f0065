#pragma once
// Find and mark-all over a paged document, as the document viewers' "Find" bar does them, apart
// from any widget: where the next search starts, which word is marked, when marks go.
//
// `lastFoundPosition` is the start of the last hit, or -1 for "none yet": a new find text, a new
// document, a mark-all and a search that found nothing all put it back to -1, so the next forward
// search starts at the first character (a hit at position 0 included) and the next backward
// search at the end. Forward searches start one after the last hit, so overlapping hits are
// visited one by one; backward searches find the last hit that starts before the last one.
#include "textcontrol/pageddocument.h"

#include <QString>

namespace docview {

class TextFinder
{
public:
    enum class Outcome
    {
        Found,
        NotFound,
        EmptyText // the text is blank: nothing was searched
    };
    struct Result
    {
        Outcome outcome = Outcome::EmptyText;
        textcontrol::TextRange hit; // valid when found
        int count = 0;              // mark-all: the number of hits marked
    };

    explicit TextFinder(textcontrol::PagedDocument& document) : m_document(document) {}

    // `FindInDocument`: the marks of another word go first; then the next hit after (forward) or
    // before (backward) the last one.
    Result find(const QString& text, bool forward, bool matchCase, bool wholeWords = false);
    // `MarkAllOccurrences`: clears the old marks, then marks every hit (always forward); `hit` is
    // the first one. The next find starts at the top again.
    Result markAll(const QString& text, bool matchCase, bool wholeWords = false);
    // `ClearMarks`: no marks, no marked word. The search position stays.
    void clearMarks();
    // `ResetFindPosition` (the find text changed, another document came): the next search starts
    // at the top.
    void resetPosition() { m_lastFound = -1; }

    int lastFoundPosition() const { return m_lastFound; }
    const QString& markedText() const { return m_marked; }

    static textcontrol::FindFlags flags(bool backward, bool matchCase, bool wholeWords);

private:
    textcontrol::PagedDocument& m_document;
    int m_lastFound = -1;
    QString m_marked;
};

} // namespace docview
