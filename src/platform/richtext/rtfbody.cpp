// The body of the model: paragraphs, tables, rows and cells as the RTF opens and closes them.
#include "rtfparser_p.h"

#include <QAtomicInt>
#include <algorithm>

namespace richtext::detail {

namespace {

// Serial for image names, shared by every parser in the process. It is atomic, so parsers running
// at the same time never get the same "rtfimg:N".
QAtomicInt imageSerial;

void appendParagraphText(QString& out, const QString& text);
void appendFlowText(QString& out, const Flow& flow);

} // namespace

// ---------------------------------------------------------------------------------------------
// Body

int Parser::contentLevel(const ParaProps& p) const
{
    // For example, \intbl with itap 0 is level 1, and itap 3 without \intbl is level 3. Either is
    // capped at MaxTableDepth.
    int level = 0;
    if (p.intbl)
        level = std::max(1, p.itap);
    else if (p.itap > 0)
        level = p.itap;
    return std::min(level, MaxTableDepth);
}

Level& Parser::ensureLevel(int level)
{
    // Tables are closed or opened one at a time until the depth matches. Going from depth 3 to 1
    // closes two tables, and the level returned is the one that content goes into.
    while (depth() > level)
        closeTable();
    while (depth() < level)
        openTable();
    return m_levels.back();
}

void Parser::openTable()
{
    Level& parent = m_levels.back();
    // A paragraph being written in the parent is committed before the table. An untouched one is
    // reset, so its state does not carry past the table.
    if (!parent.fresh)
        commitParagraph(parent, false);
    else
        parent.para = Paragraph{};
    // m_closedTable is the table closeTable left last. It is continued only while it is still the
    // flow's last item and no page break is waiting.
    if (!parent.flow->empty() && parent.flow->back().table &&
        parent.flow->back().table.get() == m_closedTable && !m_pageBreakNext) {
        // Rows with nothing between them are one table, however the rows before were closed.
        Table* again = m_closedTable;
        m_closedTable = nullptr;
        m_levels.emplace_back();
        Level& level = m_levels.back();
        level.table = again;
        level.flow = &level.cell.flow;
        return;
    }
    auto table = std::make_unique<Table>();
    Table* raw = table.get();
    // Only a top-level table takes the pending page break; a nested table leaves it waiting.
    if (depth() == 0 && m_pageBreakNext) {
        raw->pageBreakBefore = true;
        m_pageBreakNext = false;
    }
    Item item;
    item.table = std::move(table);
    // The flow owns the table through the unique_ptr, and the level keeps a raw pointer to it.
    // Moving the item into the flow does not move the Table itself.
    parent.flow->push_back(std::move(item));
    m_levels.emplace_back();
    Level& level = m_levels.back();
    level.table = raw;
    level.flow = &level.cell.flow;
}

void Parser::closeTable()
{
    Level& level = m_levels.back();
    // A cell with pending content is finished first, then any unfinished row, using the nested row
    // definition at depths over one.
    if (!level.fresh || !level.cell.flow.empty())
        finishCell(level, false);
    if (!level.row.cells.empty())
        finishRow(level, m_rowDefs[depth() > 1 ? 1 : 0]);
    const bool empty = level.table->rows.empty();
    Table* closed = level.table;
    m_levels.pop_back();
    Level& parent = m_levels.back();
    // A table left without rows is taken out of the parent flow and is not remembered for
    // continuation.
    if (empty && !parent.flow->empty() && parent.flow->back().table) {
        parent.flow->pop_back();
        closed = nullptr;
    }
    // Remembered so that a row opening right after it can continue this table in openTable.
    m_closedTable = closed;
}

void Parser::commitParagraph(Level& level, bool keepEmpty)
{
    // A paragraph with no content is dropped unless keepEmpty, which an explicit \par or \cell
    // passes, asks to keep it.
    if (level.fresh && !keepEmpty) {
        level.para = Paragraph{};
        return;
    }
    Paragraph& para = level.para;
    const State& st = m_stack.back();
    // Formats are indexed only when the parse is not text-only; a text-only parse keeps just the
    // text and the structure.
    if (!m_textOnly) {
        para.list = listIndex(st.para);
        para.blockFormat = blockFormatIndex(st.para, para.list);
        // The mark of a cell's first paragraph shares its character with the cell's format,
        // where a background would colour the whole cell: a mark has no highlight of its own.
        CharProps mark = st.chr;
        mark.href = -1;
        mark.anchorNames = -1;
        mark.bg = -1;
        para.markFormat = charFormatIndex(mark);
        if (st.para.pagebb)
            para.pageBreakBefore = true;
    }
    // A page break committed at body level is used up here, so openTable does not also put it on a
    // following table.
    if (para.pageBreakBefore && &level == &m_levels.front())
        m_pageBreakNext = false;
    Item item;
    item.paragraph = std::move(para);
    level.flow->push_back(std::move(item));
    level.para = Paragraph{};
    // fresh means the level has had no content since its last commit; finishCell and finishRow
    // test it to skip empty cells.
    level.fresh = true;
}

// \cell ends a paragraph as \par does (keepEmpty): "a\par\cell" is a cell of two paragraphs.
// A cell closed because its table ended drops an empty paragraph still waiting.
void Parser::finishCell(Level& level, bool keepEmpty)
{
    commitParagraph(level, keepEmpty);
    level.row.cells.push_back(std::move(level.cell));
    level.cell = Cell{};
    // The level's flow pointer must move to the new cell, because the old cell now lives inside
    // the row.
    level.flow = &level.cell.flow;
    level.fresh = true;
}

void Parser::finishRow(Level& level, const RowDef& def)
{
    if (!level.fresh || !level.cell.flow.empty())
        finishCell(level, false);
    // A row with no cells, for example a second \row straight after the first, adds nothing to the
    // table.
    if (level.row.cells.empty())
        return;
    Row row = std::move(level.row);
    row.def = def;
    level.table->rows.push_back(std::move(row));
    level.row = Row{};
}

void Parser::bodyText(QStringView s)
{
    const State& st = top();
    if (st.chr.hidden)
        return;
    // Characters that QTextDocument reads as block or frame boundaries never enter the text:
    // they would split paragraphs behind the model's back.
    QString clean;
    bool needsClean = false;
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        // A first pass only checks, so text needing no cleaning is not copied.
        if ((u < 0x20 && u != '\t') || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFDEF) {
            needsClean = true;
            break;
        }
    }
    if (needsClean) {
        clean.reserve(s.size());
        for (const QChar ch : s) {
            const char16_t u = ch.unicode();
            // A paragraph separator becomes a line separator, so the break stays inside the
            // paragraph. Other control characters except tab, and the listed noncharacters, are
            // dropped.
            if (u == 0x2029)
                clean += QChar(0x2028);
            else if ((u < 0x20 && u != '\t') || u == 0xFDD0 || u == 0xFDD1 || u == 0xFDEF)
                continue;
            else
                clean += ch;
        }
        s = clean;
        if (s.isEmpty())
            return;
    }
    Paragraph& para = contentParagraph(st);
    int format = 0;
    if (!m_textOnly) {
        if (!m_pendingAnchors.isEmpty()) {
            // A bookmark names the character that follows it.
            CharProps named = st.chr;
            // The pending names are stored once, and the first character gets a one-character span
            // that carries their index. The rest of the text goes on in the plain format.
            m_anchorNames.append(m_pendingAnchors);
            m_pendingAnchors.clear();
            named.anchorNames = int(m_anchorNames.size()) - 1;
            const int namedFormat = charFormatIndex(named);
            para.spans.push_back(Span{int(para.text.size()), 1, namedFormat});
            para.text += s.first(1);
            s = s.sliced(1);
            if (s.isEmpty())
                return;
        }
        format = charFormatIndex(st.chr);
    }
    const int start = int(para.text.size());
    para.text += s;
    // Adjacent text in the same format grows the last span instead of adding one: "ab" followed by
    // "c" in one format gives one span of length 3.
    if (!para.spans.empty() && para.spans.back().format == format &&
        para.spans.back().start + para.spans.back().length == start) {
        para.spans.back().length += int(s.size());
    } else {
        para.spans.push_back(Span{start, int(s.size()), format});
    }
}

Paragraph& Parser::contentParagraph(const State& st)
{
    // Text reached inside a field's group marks that field as having a result.
    if (st.field >= 0)
        m_fields[size_t(st.field)].hasResult = true;
    ++m_bodyContent;
    // The paragraph's \intbl and \itap decide the table depth, opening or closing tables as needed
    // before the content goes in.
    Level& level = ensureLevel(contentLevel(st.para));
    level.fresh = false;
    return level.para;
}

void Parser::bodyImage(const QImage& image, QSizeF size, bool placeholder)
{
    const State& st = top();
    if (st.chr.hidden)
        return;
    Paragraph& para = contentParagraph(st);
    int format = 0;
    if (!m_textOnly) {
        const QString name = QStringLiteral("rtfimg:%1").arg(imageSerial.fetchAndAddRelaxed(1) + 1);
        m_model.images.push_back(Image{name, image});
        QTextImageFormat imageFormat;
        // The run's character format is merged in first, so the picture keeps it. The width and
        // height set after it are the size the picture is shown at.
        imageFormat.merge(m_model.charFormats[size_t(charFormatIndex(st.chr))]);
        imageFormat.setName(name);
        imageFormat.setWidth(size.width());
        imageFormat.setHeight(size.height());
        if (placeholder)
            imageFormat.setToolTip(QStringLiteral("Picture in a format that cannot be shown"));
        format = int(m_model.charFormats.size());
        m_model.charFormats.push_back(imageFormat);
    }
    // A picture is one object replacement character with a span of its own format. In a text-only
    // parse that span uses format 0.
    para.spans.push_back(Span{int(para.text.size()), 1, format});
    para.text += QChar::ObjectReplacementCharacter;
}

void Parser::bodyParagraph()
{
    Level& level = ensureLevel(contentLevel(top().para));
    commitParagraph(level, true);
}

void Parser::bodyCell(bool nested)
{
    const int target = nested ? std::max(2, contentLevel(top().para)) : 1;
    // A \cell reached below its target depth while text is pending: that text moves into the
    // target cell instead of being committed outside the table.
    if (depth() < target && !m_levels.back().fresh) {
        // A cell whose paragraph never said \intbl: the paragraph belongs in the cell.
        Level& current = m_levels.back();
        Paragraph carried = std::move(current.para);
        current.para = Paragraph{};
        current.fresh = true;
        Level& level = ensureLevel(target);
        level.para = std::move(carried);
        level.fresh = false;
    }
    // keepEmpty is true, so an empty cell still gets its paragraph.
    finishCell(ensureLevel(target), true);
}

void Parser::bodyRow(bool nested)
{
    // A nested cell or row goes at least to depth 2, and an outer one to depth 1, closing any
    // deeper tables first.
    const int target = nested ? std::max(2, contentLevel(top().para)) : 1;
    Level& level = ensureLevel(target);
    finishRow(level, m_rowDefs[nested ? 1 : 0]);
}

void Parser::bodySection()
{
    Level& body = ensureLevel(0);
    // An untouched paragraph right after a table, or at the very start, is not committed, so no
    // blank paragraph appears before the break.
    const bool afterTableOrAtStart = body.flow->empty() || body.flow->back().table;
    m_closedTable = nullptr; // a table after the break is a table of its own
    if (!(body.fresh && afterTableOrAtStart))
        commitParagraph(body, true);
    // The ending section takes the page built from the document settings and its own overrides.
    // The new section starts at the next body item.
    m_model.sections.back().page = currentSectionPage();
    m_model.sections.push_back(SectionStart{int(m_model.body.size()), PageSetup{}});
}

void Parser::bodyPage()
{
    const int level = contentLevel(top().para);
    bodyParagraph();
    // Inside a table a page break only ends the paragraph. At body level, the next paragraph, or a
    // table that opens first, starts on a new page.
    if (level == 0) {
        m_levels[0].para.pageBreakBefore = true;
        m_pageBreakNext = true;
    }
}

void Parser::finishBody()
{
    // All tables are closed so their content reaches the body, then the last paragraph is
    // committed; it is dropped if it is empty.
    ensureLevel(0);
    commitParagraph(m_levels[0], false);
}

void Parser::finishDocument()
{
    m_model.sections.back().page = currentSectionPage();
    // A section break at the very end starts no section.
    while (m_model.sections.size() > 1 && m_model.sections.back().item >= int(m_model.body.size()))
        m_model.sections.pop_back();
}

PageSetup Parser::currentSectionPage() const
{
    // Starts from the document-wide settings; each override this section set replaces its value.
    PageSetup page = m_docPage;
    const SectionOverrides& o = m_sectOverrides;
    if (o.w)
        page.paperWidth = *o.w;
    if (o.h)
        page.paperHeight = *o.h;
    if (o.l)
        page.marginLeft = *o.l;
    if (o.r)
        page.marginRight = *o.r;
    if (o.t)
        page.marginTop = *o.t;
    if (o.b)
        page.marginBottom = *o.b;
    if (o.landscape)
        page.landscape = *o.landscape;
    return page;
}

namespace {

void appendParagraphText(QString& out, const QString& text)
{
    const qsizetype start = out.size();
    out += text;
    QChar* d = out.data() + start;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        // Line separators read as "\n" and pictures as a space, matching plainText().
        if (d[i].unicode() == 0x2028)
            d[i] = u'\n';
        else if (d[i].unicode() == 0xFFFC)
            d[i] = u' ';
    }
}

void appendFlowText(QString& out, const Flow& flow)
{
    for (size_t i = 0; i < flow.size(); ++i) {
        const Item& item = flow[i];
        if (!item.table) {
            appendParagraphText(out, item.paragraph.text);
            // Breaks go only between paragraphs, so the flow's last paragraph gets none.
            if (i + 1 < flow.size())
                out += QLatin1String("\r\n");
            continue;
        }
        for (const Row& row : item.table->rows) {
            for (const Cell& cell : row.cells) {
                appendFlowText(out, cell.flow);
                // Every cell ends in a tab, the last one too, and every row ends in "\r\n": cells
                // "a" and "b" give "a\tb\t\r\n".
                out += u'\t';
            }
            out += QLatin1String("\r\n");
        }
    }
}

} // namespace

QString modelPlainText(const Model& model)
{
    QString out;
    appendFlowText(out, model.body);
    return out;
}

} // namespace richtext::detail
