#pragma once
// In-text links of a regulation body (`DocumentLink`), parsed from the HYPERLINK memo: one line
// per link, "target;start;end", lines ended by CR LF. Positions are rich-edit character positions
// (richtext/richeditpositions.h); a link covers start up to, not including, end.
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace regulations {

struct DocumentLink
{
    QString targetId; // the linked regulation's ID as stored
    std::int32_t startPos = 0;
    std::int32_t endPos = 0;
    bool operator==(const DocumentLink&) const = default;
};

// One entry per memo line, in memo order (the classic list's entries 1 to n). A missing or
// non-numeric field leaves 0 (empty text for the target); the entry is kept all the same, so a
// memo that ends with a line break gives a last entry (empty, 0, 0) that is never hit.
QList<DocumentLink> ParseHyperlinkMemo(const QString& memo);

// The index of the first link (in memo order) with start < position < end, or -1. Both bounds
// are excluded: a position on a link's start or end is no hit.
int LinkAt(const QList<DocumentLink>& links, std::int32_t position);

// The link's target as a regulation ID; nothing when it is not a whole number that fits.
std::optional<std::int32_t> LinkTarget(const DocumentLink& link);

} // namespace regulations
