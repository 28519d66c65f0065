/*
 * Walks a QTextDocument's frames, tables and blocks in reading order. It tells a DocumentVisitor
 * which document characters belong to the text and which separators ("\r\n", cell tabs) come
 * between them. frameItems lists a frame's items and marks placeholder blocks. walkItems recurses
 * into plain frames and hands tables to walkTable, which visits cells row by row. Callers get
 * plain text or position maps purely from the order of block() and extra() calls.
 */
#include "documentwalk.h"

#include "richtext/textproperties.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <vector>

namespace richtext::detail {

namespace {

enum class Context
{
    Root,
    Cell,
    Frame
};

int cellMarks(const QTextTableCell& cell)
{
    const QVariant marks = cell.format().property(CellMarksProperty);
    // A cell without the property counts one mark. A stored count is held within 0..1024, so it
    // always fits the shared tabs string.
    return marks.isValid() ? std::clamp(marks.toInt(), 0, 1024) : 1;
}

void walkItems(QTextFrame::iterator it, DocumentVisitor& visitor, Context context);

void walkTable(QTextTable* table, DocumentVisitor& visitor)
{
    // One shared run of tabs; each cell end passes a prefix of it as long as its mark count.
    static const QString tabs(1024, u'\t');
    const int rows = table->rows();
    const int columns = table->columns();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid())
                continue;
            // cellAt returns a spanning cell for every grid position it covers. Only its top-left
            // position walks its contents, and positions merged in from the left add nothing, so a
            // cell merged across k columns ends once, with its own mark count.
            if (cell.row() == r && cell.column() == c) {
                walkItems(cell.begin(), visitor, Context::Cell);
                visitor.extra(QStringView(tabs).first(cellMarks(cell)));
            } else if (cell.row() < r && cell.column() == c) {
                // A cell merged down from the row above still ends once in this row.
                visitor.extra(QStringView(tabs).first(cellMarks(cell)));
            }
        }
        visitor.extra(u"\r\n");
    }
}

void walkItems(QTextFrame::iterator it, DocumentVisitor& visitor, Context context)
{
    const std::vector<FrameItem> items = frameItems(it);
    for (size_t i = 0; i < items.size(); ++i) {
        const FrameItem& entry = items[i];
        if (entry.frame) {
            if (auto* table = qobject_cast<QTextTable*>(entry.frame))
                walkTable(table, visitor);
            else
                walkItems(entry.frame->begin(), visitor, Context::Frame);
            continue;
        }
        const QTextBlock& block = entry.block;
        // The last block of the root or of a cell gets no break: a cell ends in its tab, and the
        // document ends without one. Inside a plain frame every block, the last one too, ends in
        // "\r\n".
        const bool last = i + 1 == items.size();
        if (entry.placeholder) {
            visitor.block(block, 0);
            continue;
        }
        // QTextBlock::length() counts the block's own separator. That separator is left out here
        // and given as extra() instead.
        visitor.block(block, block.length() - 1);
        if (!last || context == Context::Frame)
            visitor.extra(u"\r\n");
    }
}

} // namespace

std::vector<FrameItem> frameItems(QTextFrame::iterator it)
{
    std::vector<FrameItem> items;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame())
            items.push_back(FrameItem{QTextBlock(), frame});
        else
            items.push_back(FrameItem{it.currentBlock(), nullptr});
    }
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        FrameItem& item = items[i];
        // A placeholder is an empty block (length 1, its separator only) that has the property and
        // is directly followed by a frame. The last item is never one, because the loop stops
        // before it.
        item.placeholder = !item.frame && items[i + 1].frame && item.block.length() == 1 &&
                           item.block.blockFormat().boolProperty(PlaceholderBlockProperty);
    }
    return items;
}

void walkDocument(const QTextDocument& document, DocumentVisitor& visitor)
{
    walkItems(document.rootFrame()->begin(), visitor, Context::Root);
}

} // namespace richtext::detail
