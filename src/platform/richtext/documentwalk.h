#pragma once
// Reading a QTextDocument in the order and with the separators of the classic rich-edit
// control's text. Shared by plainText(), the position map and the writer. Internal to the library.
#include <QStringView>
#include <QTextBlock>
#include <QTextFrame>
#include <vector>

class QTextDocument;

namespace richtext::detail {

// One item of a frame: a block, or a frame (a table or a frame of its own).
struct FrameItem
{
    QTextBlock block;
    QTextFrame* frame = nullptr;
    // An empty block that exists only because QTextDocument needs one before the frame after it
    // (PlaceholderBlockProperty): it holds no character of the text and is no paragraph.
    bool placeholder = false;
};

// The items from `it` to the end of its frame, in order.
std::vector<FrameItem> frameItems(QTextFrame::iterator it);

class DocumentVisitor
{
public:
    virtual ~DocumentVisitor() = default;
    // `length` characters of `block` from its start are characters of the text (0 for a
    // placeholder block, which holds none).
    virtual void block(const QTextBlock& block, int length) = 0;
    // Characters of the text that have no document character: "\r\n" for a paragraph or row
    // end, "\t" for a cell end.
    virtual void extra(QStringView chars) = 0;
};

void walkDocument(const QTextDocument& document, DocumentVisitor& visitor);

} // namespace richtext::detail
