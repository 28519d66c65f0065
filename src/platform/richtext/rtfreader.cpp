// readRtf: the parsed model laid into a QTextDocument; plainText and plainTextFromRtf.
#include "documentwalk.h"
#include "richtext/rtf.h"
#include "richtext/textproperties.h"
#include "rtfparser.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <unordered_map>

namespace richtext {

namespace {

using namespace detail;

// A flow counts as blank when it has no items, or a single paragraph with no text and no table.
bool isBlank(const Flow& flow)
{
    return flow.empty() || (flow.size() == 1 && !flow.front().table && flow.front().paragraph.text.isEmpty());
}

// Lays a Model into a QTextDocument through a cursor. build() has to run first, because sections()
// reads the positions that build() recorded.
class Builder
{
public:
    explicit Builder(const Model& model) : m_model(model) {}

    void build(QTextCursor& cursor)
    {
        // True while the cursor's block is the document's still-empty first block, which takes the
        // first paragraph's format instead of a new block being inserted.
        bool unused = true;
        m_itemPositions.reserve(m_model.body.size());
        buildFlow(cursor, m_model.body, unused, true);
        // characterCount includes the final paragraph separator; this is the position just before
        // it.
        m_endPosition = cursor.document()->characterCount() - 1;
    }

    // Where each section starts: the position of its first item of the body.
    QList<Section> sections() const
    {
        QList<Section> result;
        for (size_t i = 0; i < m_model.sections.size(); ++i) {
            // A negative item is read as 0. The first section always starts at 0, and an item past
            // the recorded positions maps to the end. For example, with items {0, 3} and two body
            // items, the second section starts at m_endPosition.
            const size_t item = size_t(std::max(0, m_model.sections[i].item));
            const int position = i == 0                          ? 0
                                 : item < m_itemPositions.size() ? m_itemPositions[item]
                                                                 : m_endPosition;
            result.append(Section{position, m_model.sections[i].page});
        }
        // The result always holds at least one section, a default one when the model has none.
        if (result.isEmpty())
            result.append(Section{});
        return result;
    }

private:
    // root is true only for the body, so m_itemPositions lines up index by index with
    // m_model.body. Table cells pass false.
    void buildFlow(QTextCursor& cursor, const Flow& flow, bool& unused, bool root)
    {
        for (size_t i = 0; i < flow.size(); ++i) {
            const Item& item = flow[i];
            if (item.table) {
                // An empty block in front of the table stands for no paragraph of the model, so it
                // is tagged with PlaceholderBlockProperty.
                if (unused) {
                    QTextBlockFormat placeholder = cursor.blockFormat();
                    placeholder.setProperty(PlaceholderBlockProperty, true);
                    cursor.setBlockFormat(placeholder);
                }
                QTextTable* table = buildTable(cursor, *item.table);
                if (root)
                    m_itemPositions.push_back(table->firstPosition());
                // Moves to the block right after the table. That block is empty, so the next
                // paragraph reuses it instead of inserting a new one.
                cursor.setPosition(table->lastPosition() + 1);
                unused = true;
                continue;
            }
            const Paragraph& para = item.paragraph;
            QTextBlockFormat blockFormat = m_model.blockFormats[size_t(para.blockFormat)];
            // A break on the paragraph itself overrides whatever policy the shared block format
            // carries.
            if (para.pageBreakBefore)
                blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            // The format of the paragraph mark, used as the block's char format.
            const QTextCharFormat& mark = m_model.charFormats[size_t(para.markFormat)];
            if (unused) {
                // Merged, not set: the first block of a cell shares its mark with the cell's
                // own format (spans, background), which must stay.
                cursor.setBlockFormat(blockFormat);
                cursor.mergeBlockCharFormat(mark);
                unused = false;
            } else {
                // Every later paragraph starts a new block that carries both formats.
                cursor.insertBlock(blockFormat, mark);
            }
            if (root)
                m_itemPositions.push_back(cursor.block().position());
            for (const Span& span : para.spans) {
                const QTextCharFormat& format = m_model.charFormats[size_t(span.format)];
                // Spans whose format is an image format become images; all others insert their
                // slice of the paragraph text.
                if (format.isImageFormat())
                    cursor.insertImage(format.toImageFormat());
                else
                    cursor.insertText(para.text.mid(span.start, span.length), format);
            }
            // The first paragraph with a given list index creates the QTextList from the model's
            // list format. Later ones join it, even when other paragraphs lie between them.
            if (para.list >= 0) {
                const auto known = m_lists.find(para.list);
                if (known == m_lists.end())
                    m_lists.emplace(para.list, cursor.createList(m_model.lists[size_t(para.list)].format));
                else
                    known->second->add(cursor.block());
            }
        }
    }

    // RTF rows are independent: each says where its cells end (\cellx). The table's columns are
    // all those edges together; a cell covers the columns between its edges.
    QTextTable* buildTable(QTextCursor& cursor, const Table& table)
    {
        struct GridCell
        {
            int row = 0, col = 0, rowSpan = 1, colSpan = 1, marks = 1;
            std::vector<const Flow*> flows;
            CellDef def;
            bool vertical = false;
        };
        const int rowCount = int(table.rows.size());
        std::vector<std::vector<std::pair<int, int>>> extents(table.rows.size());
        std::vector<int> edges;
        for (size_t r = 0; r < table.rows.size(); ++r) {
            const Row& row = table.rows[r];
            // Every row starts at its own left edge. A cell with no \cellx repeats the last width,
            // which starts at 1440 twips. For example, with left 0 and \cellx2000, an undefined
            // second cell ends at 4000.
            int previous = row.def.left;
            int lastWidth = 1440;
            edges.push_back(previous);
            for (size_t i = 0; i < row.cells.size(); ++i) {
                int right = previous + lastWidth;
                const bool defined = i < row.def.cells.size() && row.def.cells[i].hasRight;
                if (defined)
                    right = row.def.cells[i].right;
                // A merged-in cell may have no width of its own; any other cell has some.
                const bool mergedIn = defined && row.def.cells[i].mergeNext;
                // Each cell is kept between 30 twips (0 if merged in) and 100000 twips wide, so
                // edges only ever grow along the row.
                right = std::clamp(right, previous + (mergedIn ? 0 : 30), previous + 100000);
                lastWidth = std::max(30, right - previous);
                extents[r].emplace_back(previous, right);
                edges.push_back(right);
                previous = right;
            }
        }
        std::sort(edges.begin(), edges.end());
        std::vector<int> bounds;
        // Edges within 20 twips of the last kept bound fold into it. For example, sorted edges 0,
        // 2000, 2010, 4000 give bounds 0, 2000, 4000: two columns.
        for (int e : edges) {
            if (bounds.empty() || e - bounds.back() > 20)
                bounds.push_back(e);
        }
        // Fewer than two bounds (rows with no cells) give one column 1440 twips wide.
        if (bounds.size() < 2)
            bounds = {0, 1440};
        if (bounds.size() > size_t(MaxTableColumns + 1))
            bounds.resize(size_t(MaxTableColumns + 1));
        const int columns = int(bounds.size()) - 1;
        // The index of the bound nearest x; a tie goes to the lower bound. With bounds {0, 2000,
        // 4000}, x = 2900 gives 1 and x = 3100 gives 2.
        auto nearest = [&bounds](int x) {
            const auto it = std::lower_bound(bounds.begin(), bounds.end(), x);
            if (it == bounds.end())
                return int(bounds.size()) - 1;
            if (it == bounds.begin())
                return 0;
            return (*it - x) < (x - *(it - 1)) ? int(it - bounds.begin()) : int(it - bounds.begin()) - 1;
        };

        std::vector<GridCell> cells;
        // A rowCount × columns grid. Each slot holds the index in `cells` of the cell that covers
        // it, or -1.
        std::vector<int> occupancy(size_t(rowCount) * size_t(columns), -1);
        auto slot = [&](int r, int c) -> int& { return occupancy[size_t(r) * size_t(columns) + size_t(c)]; };
        for (int r = 0; r < rowCount; ++r) {
            const Row& row = table.rows[size_t(r)];
            // nextColumn keeps a row's cells left to right without overlap. last is the cell
            // placed most recently in this row, or -1 after a vertical continuation.
            int nextColumn = 0;
            int last = -1;
            for (size_t i = 0; i < row.cells.size(); ++i) {
                const CellDef def = i < row.def.cells.size() ? row.def.cells[i] : CellDef{};
                const Flow* flow = &row.cells[i].flow;
                if (def.mergeNext && last >= 0 && cells[size_t(last)].row == r) {
                    // \clmrg: part of the cell before it, which reaches as far as this part.
                    GridCell& merged = cells[size_t(last)];
                    // The merged cell extends to the column nearest this part's right edge, but
                    // never backwards and never past the grid.
                    const int end = std::clamp(nearest(extents[size_t(r)][i].second), nextColumn, columns);
                    for (int c = nextColumn; c < end; ++c)
                        slot(r, c) = last;
                    merged.colSpan = std::max(merged.colSpan, end - merged.col);
                    // marks counts how many RTF cell marks the grid cell stands for.
                    merged.marks += 1;
                    merged.flows.push_back(flow);
                    nextColumn = end;
                    continue;
                }
                // A cell never starts before the previous cell of its row ended.
                int c0 = std::max(nearest(extents[size_t(r)][i].first), nextColumn);
                int c1 = nearest(extents[size_t(r)][i].second);
                if (c0 >= columns) {
                    // No column left for it: it shares the row's last cell.
                    const int owner = last >= 0 ? last : slot(r, columns - 1);
                    if (owner >= 0) {
                        cells[size_t(owner)].flows.push_back(flow);
                        if (cells[size_t(owner)].row == r)
                            cells[size_t(owner)].marks += 1;
                    }
                    continue;
                }
                // A cell always covers at least one column.
                c1 = std::clamp(c1, c0 + 1, columns);
                if (def.vmergeNext && r > 0) {
                    const int above = slot(r - 1, c0);
                    if (above >= 0) {
                        GridCell& chain = cells[size_t(above)];
                        // Joins the cell above only if that cell is a vertical chain starting in
                        // the same column and ending right at this row, and its whole width is
                        // still free here. Otherwise the part becomes a cell of its own.
                        if (chain.vertical && chain.col == c0 && chain.row + chain.rowSpan == r) {
                            bool free = true;
                            for (int c = chain.col; c < chain.col + chain.colSpan; ++c)
                                free = free && slot(r, c) < 0;
                            if (free) {
                                chain.rowSpan += 1;
                                chain.flows.push_back(flow);
                                for (int c = chain.col; c < chain.col + chain.colSpan; ++c)
                                    slot(r, c) = above;
                                nextColumn = chain.col + chain.colSpan;
                                // Cleared so that a following \clmrg part does not widen the
                                // vertical chain.
                                last = -1;
                                continue;
                            }
                        }
                    }
                }
                GridCell cell;
                cell.row = r;
                cell.col = c0;
                cell.colSpan = c1 - c0;
                cell.flows.push_back(flow);
                cell.def = def;
                // Both the first part and an unjoined continuation can start a chain for the rows
                // below.
                cell.vertical = def.vmergeFirst || def.vmergeNext;
                last = int(cells.size());
                for (int c = c0; c < c1; ++c)
                    slot(r, c) = last;
                cells.push_back(std::move(cell));
                nextColumn = c1;
            }
        }

        bool borders = false;
        int headerRows = 0;
        bool countingHeader = true;
        for (const Row& row : table.rows) {
            // A border on any row or cell turns borders on for the whole table. Header rows count
            // only while they run unbroken from the top.
            borders = borders || row.def.borders;
            for (const CellDef& def : row.def.cells)
                borders = borders || def.borders;
            if (countingHeader && row.def.header)
                ++headerRows;
            else
                countingHeader = false;
        }
        const RowDef& first = table.rows.front().def;
        QTextTableFormat format;
        format.setCellSpacing(0);
        // Divides twips by 15 to get pixels at 96 dpi. For example, a gap of 108 twips gives 7.2
        // px of padding, and at least 1 px is always kept.
        format.setCellPadding(std::max(1.0, first.gap / 15.0));
        if (borders) {
            format.setBorder(1);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderBrush(QColor(Qt::black));
            format.setBorderCollapse(true);
        } else {
            format.setBorder(0);
        }
        if (first.align == 1)
            format.setAlignment(Qt::AlignHCenter);
        else if (first.align == 2)
            format.setAlignment(Qt::AlignRight);
        if (bounds.front() > 0)
            format.setLeftMargin(bounds.front() / 15.0);
        QList<QTextLength> widths;
        for (int c = 0; c < columns; ++c)
            widths.append(
                QTextLength(QTextLength::FixedLength, (bounds[size_t(c) + 1] - bounds[size_t(c)]) / 15.0));
        format.setColumnWidthConstraints(widths);
        // A header count covering every row is left unset.
        if (headerRows > 0 && headerRows < rowCount)
            format.setHeaderRowCount(headerRows);
        if (table.pageBreakBefore)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);

        QTextTable* result = cursor.insertTable(rowCount, columns, format);
        // Merges are applied before any content, so cellAt at each cell's origin addresses the
        // whole merged cell.
        for (const GridCell& cell : cells) {
            if (cell.rowSpan > 1 || cell.colSpan > 1)
                result->mergeCells(cell.row, cell.col, cell.rowSpan, cell.colSpan);
        }
        // Content first, then the cells' own properties on top of what the content left there.
        for (const GridCell& cell : cells) {
            QTextCursor cellCursor = result->cellAt(cell.row, cell.col).firstCursorPosition();
            bool unused = true;
            // unused is shared across the flows, so the first paragraph of the first flow fills
            // the cell's initial block.
            for (size_t f = 0; f < cell.flows.size(); ++f) {
                // The cells merged into this one are mostly empty: they add no empty paragraph.
                if (f > 0 && isBlank(*cell.flows[f]))
                    continue;
                buildFlow(cellCursor, *cell.flows[f], unused, false);
            }
        }
        for (const GridCell& cell : cells) {
            // Cells with nothing of their own to set are left alone.
            if (!cell.def.background.isValid() && cell.def.verticalAlign == 0 && cell.marks == 1)
                continue;
            QTextTableCell target = result->cellAt(cell.row, cell.col);
            QTextTableCellFormat cellFormat = target.format().toTableCellFormat();
            if (cell.def.background.isValid())
                cellFormat.setBackground(cell.def.background);
            if (cell.def.verticalAlign != 0)
                cellFormat.setVerticalAlignment(cell.def.verticalAlign == 1 ? QTextCharFormat::AlignMiddle
                                                                            : QTextCharFormat::AlignBottom);
            // Records a cell mark count other than one, so the cell can stand for several RTF cell
            // marks.
            if (cell.marks != 1)
                cellFormat.setProperty(CellMarksProperty, cell.marks);
            target.setFormat(cellFormat);
        }
        // Slots no cell reaches (a row shorter than the others) hold no cell mark.
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (slot(r, c) >= 0)
                    continue;
                QTextTableCell filler = result->cellAt(r, c);
                QTextTableCellFormat fillerFormat = filler.format().toTableCellFormat();
                fillerFormat.setProperty(CellMarksProperty, 0);
                filler.setFormat(fillerFormat);
            }
        }
        return result;
    }

    const Model& m_model;
    // Maps a model list index to the QTextList made for it, so later paragraphs join the same
    // list.
    std::unordered_map<int, QTextList*> m_lists;
    std::vector<int> m_itemPositions; // document position of each item of the body
    int m_endPosition = 0;
};

class TextCollector : public DocumentVisitor
{
public:
    QString text;
    // Only the first `length` characters of the block are taken. In them, U+2028 line separators
    // become newlines and U+FFFC object marks become spaces.
    void block(const QTextBlock& block, int length) override
    {
        if (length <= 0)
            return;
        const qsizetype start = text.size();
        text += block.text().left(length);
        QChar* d = text.data() + start;
        for (qsizetype i = 0, n = text.size() - start; i < n; ++i) {
            if (d[i].unicode() == 0x2028)
                d[i] = u'\n';
            else if (d[i].unicode() == 0xFFFC)
                d[i] = u' ';
        }
    }
    // The visitor's extra characters are appended unchanged.
    void extra(QStringView chars) override { text += chars; }
};

} // namespace

ReadResult readRtf(const QByteArray& rtf, QTextDocument* into)
{
    ReadResult result;
    // A null document gives the default result without parsing.
    if (!into)
        return result;
    Model model;
    const ParseOutcome outcome = parseRtf(rtf, model, false);
    const bool undo = into->isUndoRedoEnabled();
    // Undo stays off while the document is cleared and rebuilt and is restored on both return
    // paths, so loading adds nothing to the undo stack. Input that is not RTF still leaves the
    // document cleared.
    into->setUndoRedoEnabled(false);
    into->clear();
    if (!outcome.isRtf) {
        into->setUndoRedoEnabled(undo);
        return result;
    }
    result.ok = true;
    result.warning = outcome.warning;
    QTextOption option = into->defaultTextOption();
    // The default tab width, converted from twips to pixels at 15 twips per pixel.
    option.setTabStopDistance(model.defaultTab / 15.0);
    into->setDefaultTextOption(option);
    // Each image is registered under its name before building, so image formats in the content can
    // refer to it.
    for (const Image& image : model.images)
        into->addResource(QTextDocument::ImageResource, QUrl(image.name), image.image);
    QTextCursor cursor(into);
    cursor.beginEditBlock();
    Builder builder(model);
    builder.build(cursor);
    cursor.endEditBlock();
    result.sections = builder.sections();
    into->setUndoRedoEnabled(undo);
    // Freshly loaded content is marked unmodified.
    into->setModified(false);
    return result;
}

QString plainText(const QTextDocument& doc)
{
    TextCollector collector;
    walkDocument(doc, collector);
    return collector.text;
}

QString plainTextFromRtf(const QByteArray& rtf)
{
    Model model;
    // Parses in text-only mode, skipping formats, lists and pictures, and gives an empty string
    // for input that is not RTF.
    if (!parseRtf(rtf, model, true).isRtf)
        return QString();
    return modelPlainText(model);
}

} // namespace richtext
