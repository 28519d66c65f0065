/*
 * Builds the sorted run list behind RichEditPositions by walking the document once. Each block
 * adds a segment that pairs its document start with the rich-edit position reached so far, and
 * separators only advance that position. Both lookups binary-search these segments, which rise in
 * both coordinates, and clamp positions that fall outside them.
 */
#include "richeditpositions.h"

#include "documentwalk.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace richtext {

namespace {

class SegmentBuilder : public detail::DocumentVisitor
{
public:
    struct Segment
    {
        int document;
        int richEdit;
        int length;
    };
    std::vector<Segment> segments;
    int position = 0;

    void block(const QTextBlock& block, int length) override
    {
        // Segments are appended in walk order, so both document and richEdit rise from one to the
        // next, which upper_bound in the lookups relies on. A placeholder block adds a segment of
        // length 0.
        segments.push_back(Segment{block.position(), position, length});
        position += length;
    }
    void extra(QStringView chars) override { position += int(chars.size()); }
};

} // namespace

RichEditPositions::RichEditPositions(const QTextDocument& document)
{
    SegmentBuilder builder;
    builder.segments.reserve(size_t(document.blockCount()));
    detail::walkDocument(document, builder);
    m_segments.reserve(builder.segments.size());
    for (const auto& s : builder.segments)
        m_segments.push_back(Segment{s.document, s.richEdit, s.length});
    m_length = builder.position;
    // characterCount() includes the final paragraph separator, so the last cursor position is one
    // less. An empty count is held at 0.
    m_documentEnd = std::max(0, document.characterCount() - 1);
}

int RichEditPositions::toRichEdit(int documentPosition) const
{
    if (m_segments.empty() || documentPosition <= 0)
        return 0;
    if (documentPosition >= m_documentEnd)
        return m_length;
    // The last segment that starts at or before the position.
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), documentPosition,
                               [](int p, const Segment& s) { return p < s.document; });
    if (it == m_segments.begin())
        return 0;
    --it;
    // A position past the run's text (on its block separator) is held at the run's end. For
    // example, with a run at document 10, rich-edit 4, length 3, document 14 gives 4 + min(4, 3) =
    // 7.
    return it->richEdit + std::min(documentPosition - it->document, it->length);
}

int RichEditPositions::toDocument(int richEditPosition) const
{
    if (m_segments.empty())
        return 0;
    richEditPosition = std::max(0, richEditPosition);
    if (richEditPosition >= m_length && m_length > 0)
        return m_documentEnd;
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), richEditPosition,
                               [](int p, const Segment& s) { return p < s.richEdit; });
    if (it == m_segments.begin())
        return m_segments.front().document;
    --it;
    // With the same run (rich-edit 4, length 3, document 10), rich-edit 6 gives document 12, and
    // 7, just after the run, gives 13. Position 8 falls among the separators and goes to the next
    // run.
    if (richEditPosition <= it->richEdit + it->length)
        return it->document + (richEditPosition - it->richEdit);
    // Inside the separators after this run: the start of the next run.
    ++it;
    return it == m_segments.end() ? m_documentEnd : it->document;
}

} // namespace richtext
