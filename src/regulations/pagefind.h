#pragma once
// Finding words on a web page as the attachment page viewer does it, apart from the page: a range
// that moves along the page's text. Each search first moves the range one character in its
// direction, then looks for the word from the range's start to the end of the text (forward) or
// from the start of the text to the range's end (backward); a hit becomes the range. A search that
// finds nothing leaves the range moved by its one character and does not wrap, so every further
// search in that direction finds nothing too.
//
// A new range (the first search on a page, and again after every navigation) starts just before the
// first character for a forward search and just after the last one for a backward search, so a
// word at either end of the page is found.
#include <QString>
#include <optional>

namespace regulations {

struct TextSpan
{
    int start = 0;
    int end = 0; // one past the last character
    bool operator==(const TextSpan&) const = default;
};

// The first hit at or after `from`, or -1. `wholeWord`: no letter, digit or underscore right before
// or after the hit. `matchCase`: exact case, else case is ignored.
int FindForward(const QString& text, const QString& needle, int from, bool wholeWord, bool matchCase);
// The last hit that ends at or before `to`, or -1.
int FindBackward(const QString& text, const QString& needle, int to, bool wholeWord, bool matchCase);

class PageFind
{
public:
    // Empties the range (`findRange`): the next search starts over at an end of the page.
    void reset() { m_range.reset(); }
    bool hasRange() const { return m_range.has_value(); }
    std::optional<TextSpan> range() const { return m_range; }

    // `FindInPage` on the page's text: the hit's start, or -1. A blank needle searches nothing and
    // leaves the range as it was.
    int find(const QString& pageText, const QString& needle, bool forward, bool wholeWord, bool matchCase);

private:
    std::optional<TextSpan> m_range;
};

} // namespace regulations
