// The report as an RTF document: what a word processor needs to reflow the same rows.
// The report header and footer become paragraphs, the detail rows one table whose
// header row (the column titles of the page header) repeats on every page, and the page
// footer the document's footer, with page numbers as fields.
#include "report/renderer.h"
#include "report/renderer_p.h"

#include <QBuffer>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <map>

namespace report {

namespace {

using Item = Renderer::Prepared::Item;
using Part = Renderer::Prepared::Part;

QByteArray escape(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    // The index is advanced inside the CR branch, so a CR LF pair yields a single line break
    // rather than two.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch == u'\\' || ch == u'{' || ch == u'}') {
            out += '\\';
            out += char(ch);
        } else if (ch == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += "\\line ";
        } else if (ch == u'\n' || ch == QChar::LineSeparator) {
            out += "\\line ";
        } else if (ch == u'\t') {
            out += "\\tab ";
        } else if (ch < 0x20) {
            continue;
        } else if (ch < 0x80) {
            out += char(ch);
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(ch)) + '?';
        }
    }
    return out;
}

// Builds an RTF field whose cached result is "1". A reader shows that text until it recomputes the
// field, for example PAGE or NUMPAGES.
QByteArray field(const char* instruction)
{
    return QByteArray("{\\field{\\*\\fldinst ") + instruction + "}{\\fldrslt 1}}";
}

// Collects the fonts and colours as runs are written and hands out their table indexes. Both
// tables must be complete before fontTable() and colorTable() are written into the document
// header.
class Tables
{
public:
    // Font indexes are 0-based in first-use order, so the first font registered becomes \f0, which
    // \deff0 makes the document default. Fonts are told apart by family name only.
    int font(const QFont& f)
    {
        const QString family = f.families().isEmpty() ? f.family() : f.families().constFirst();
        const qsizetype i = m_fonts.indexOf(family);
        if (i >= 0)
            return static_cast<int>(i);
        m_fonts << family;
        return static_cast<int>(m_fonts.size() - 1);
    }
    // Index 0 is the reader's automatic colour: the leading ';' in colorTable() is that empty
    // entry. So invalid colours map to 0 and real colours are numbered from 1. Alpha is masked
    // off, so colours differing only in transparency share an entry.
    int color(const QColor& c)
    {
        if (!c.isValid())
            return 0;
        const QRgb rgb = c.rgb() & 0xffffff;
        const auto it = std::find(m_colors.begin(), m_colors.end(), rgb);
        if (it != m_colors.end())
            return static_cast<int>(it - m_colors.begin()) + 1;
        m_colors.push_back(rgb);
        return static_cast<int>(m_colors.size());
    }
    QByteArray fontTable() const
    {
        QByteArray out = "{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fswiss\\fcharset0 " + escape(m_fonts[i]) + ";}";
        return out + "}";
    }
    QByteArray colorTable() const
    {
        QByteArray out = "{\\colortbl;";
        for (QRgb rgb : m_colors)
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) +
                   "\\blue" + QByteArray::number(qBlue(rgb)) + ";";
        return out + "}";
    }

private:
    QStringList m_fonts;
    std::vector<QRgb> m_colors;
};

// A text control's run: character formatting and its text (page numbers as fields).
QByteArray run(Tables& tables, const Renderer::Prepared& prepared, const Item& item, const TextContext& ctx,
               const Resolver& resolve)
{
    const Control& c = *item.control;
    // The item's font is at twips scale (one pixel is one twip), and \fs counts half-points, so
    // twips / 10 gives it. For example, 200 twips (10 pt) gives \fs20. The value is kept at least
    // 2.
    QByteArray out =
        "{\\f" + QByteArray::number(tables.font(item.font)) + "\\fs" +
        QByteArray::number(std::max(2, static_cast<int>(std::lround(item.font.pixelSize() / 10.0))));
    if (item.font.bold())
        out += "\\b";
    if (item.font.italic())
        out += "\\i";
    if (item.font.underline())
        out += "\\ul";
    if (c.color.isValid())
        out += "\\cf" + QByteArray::number(tables.color(c.color));
    out += ' ';
    QString value;
    TextContext local = ctx;
    // Field and date texts are resolved whole through controlText. Other texts are walked part by
    // part so that page and page-count placeholders become live fields, since the word processor
    // repaginates the document itself.
    if (c.kind == ControlKind::Field || c.kind == ControlKind::Date) {
        value = controlText(prepared, item, ctx, resolve); // no page numbers in these
        return out + escape(value) + "}";
    }
    for (const TemplatePart& part : item.text) {
        if (!part.placeholder)
            out += escape(part.text);
        else if (part.text == QLatin1String("page"))
            out += field("PAGE");
        else if (part.text == QLatin1String("pages"))
            out += field("NUMPAGES");
        else
            out += escape(resolve(part.text, part.argument, local));
    }
    return out + "}";
}

// Right wins over centre and centre over justify when several flags are set; anything else is
// left-aligned.
QByteArray alignment(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return "\\qr";
    if (a & Qt::AlignHCenter)
        return "\\qc";
    if (a & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

// The texts of a band laid out as paragraphs: controls at about the same height share a
// paragraph, placed by tab stops at the left, centre and right of the text width; a wide
// rule below them becomes the paragraph's bottom border.
QByteArray paragraphs(Tables& tables, const Renderer::Prepared& prepared, const Part& part,
                      const TextContext& ctx, const Resolver& resolve, int bodyWidth, bool inHeaderFooter,
                      const std::vector<const Item*>& only)
{
    // A text control with its rectangle and the third of the text width its anchor falls in.
    struct Placed
    {
        const Item* item;
        QRect rect;
        int zone; // 0 left, 1 centre, 2 right
    };
    // Controls sharing one output paragraph. top is the first member's top and bottom the lowest
    // bottom so far; rule is the horizontal line drawn as the paragraph's bottom border.
    struct Group
    {
        int top = 0;
        int bottom = 0;
        std::vector<Placed> items;
        const Control* rule = nullptr;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<int, const Control*>> rules;
    for (const Item& item : part.items) {
        const Control& c = *item.control;
        const QRect r = controlRect(c, bodyWidth, part.baseHeight);
        // Horizontal lines wider than half the text width are taken as rules. This test comes
        // before the filters below, so rules are kept even when `only` restricts the texts.
        if (c.kind == ControlKind::Line && r.height() == 0 && r.width() > bodyWidth / 2) {
            rules.emplace_back(r.top(), &c);
            continue;
        }
        // The document has one header and footer for every page, first included, so texts meant
        // for all pages but the first are left out.
        if (!c.isTextual() || c.pages == PageFilter::NotFirst)
            continue;
        if (!only.empty() && std::find(only.begin(), only.end(), &item) == only.end())
            continue;
        const int anchor = (c.align & Qt::AlignRight)     ? r.right()
                           : (c.align & Qt::AlignHCenter) ? r.center().x()
                                                          : r.left();
        // The anchor follows the alignment: right edge, centre or left edge. With bodyWidth 9000,
        // an anchor below 3000 is zone 0 (left), above 6000 is zone 2 (right), and anything from
        // 3000 to 6000 is zone 1 (centre).
        const int zone = anchor < bodyWidth / 3 ? 0 : anchor > bodyWidth * 2 / 3 ? 2 : 1;
        placed.push_back({&item, r, zone});
    }
    // Sorting by top and then left makes each group start with its topmost text, and puts texts
    // within a zone in left-to-right order.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    std::vector<Group> groups;
    for (const Placed& p : placed) {
        if (!groups.empty()) {
            Group& g = groups.back();
            // Same line when the tops differ by less than half a line of the smaller text.
            const int tolerance =
                std::min({p.rect.height(), g.bottom - g.top, p.item->font.pixelSize() * 6 / 5,
                          g.items.front().item->font.pixelSize() * 6 / 5}) /
                2;
            // The comparison is against the group's first top, not the previous item's, so a
            // slowly descending run of texts does not chain into one paragraph.
            if (std::abs(p.rect.top() - g.top) <= tolerance) {
                g.items.push_back(p);
                g.bottom = std::max(g.bottom, p.rect.bottom());
                continue;
            }
        }
        groups.push_back({p.rect.top(), p.rect.bottom(), {p}, nullptr});
    }
    // Groups are in ascending top order, so the last group starting above the rule is the nearest
    // one. A later rule replaces an earlier one on the same group, and a rule above every text is
    // dropped.
    for (const auto& [y, rule] : rules) {
        Group* above = nullptr;
        for (Group& g : groups)
            if (g.top < y)
                above = &g;
        if (above)
            above->rule = rule;
    }
    QByteArray out;
    int previousBottom = 0;
    for (const Group& g : groups) {
        out += "\\pard\\plain";
        // The vertical gap to the previous paragraph becomes space before, capped at 720 twips.
        // previousBottom starts at 0, so the first paragraph keeps its distance from the band's
        // top. Header and footer paragraphs get no spacing.
        if (!inHeaderFooter && g.top > previousBottom)
            out += "\\sb" + QByteArray::number(std::min(g.top - previousBottom, 720));
        // The rule's width is clamped to 1..75 twips. A rule without a valid colour is drawn
        // black, which buildRtf registers in the colour table beforehand.
        if (g.rule)
            out +=
                "\\brdrb\\brdrs\\brdrw" + QByteArray::number(std::clamp(g.rule->lineWidth, 1, 75)) +
                "\\brsp40\\brdrcf" +
                QByteArray::number(tables.color(g.rule->color.isValid() ? g.rule->color : QColor(Qt::black)));
        previousBottom = g.bottom;
        if (g.items.size() == 1) {
            const Placed& p = g.items.front();
            out += p.zone == 0 ? "\\ql " : p.zone == 1 ? "\\qc " : "\\qr ";
            out += run(tables, prepared, *p.item, ctx, resolve);
        } else {
            // One tab stop per zone in use after the left one, so each text takes one tab.
            std::vector<int> zones;
            for (const Placed& p : g.items)
                if (std::find(zones.begin(), zones.end(), p.zone) == zones.end())
                    zones.push_back(p.zone);
            std::sort(zones.begin(), zones.end());
            // Zone 0 needs no stop because text starts at the left margin. The centre stop sits at
            // half the text width and the right stop at its right edge.
            out += "\\ql";
            for (int zone : zones)
                if (zone == 1)
                    out += "\\tqc\\tx" + QByteArray::number(bodyWidth / 2);
                else if (zone == 2)
                    out += "\\tqr\\tx" + QByteArray::number(bodyWidth);
            out += ' ';
            for (int zone : zones) {
                // Each zone after the left one is reached by one tab. When only centre and right
                // zones are used, the line therefore begins with a tab.
                if (zone > 0)
                    out += "\\tab ";
                bool first = true;
                for (const Placed& p : g.items) {
                    if (p.zone != zone)
                        continue;
                    // Several texts in one zone are joined with two spaces instead of being placed
                    // separately.
                    if (!first)
                        out += "  ";
                    first = false;
                    out += run(tables, prepared, *p.item, ctx, resolve);
                }
            }
        }
        out += "\\par\n";
    }
    return out;
}

} // namespace

RenderResult Renderer::buildRtf(QIODevice& device)
{
    // The RTF page is always the layout's own page. A pagination made for another geometry is
    // marked stale here, because prepare() lays out for this geometry.
    const PageGeometry g = PageGeometry::fromPageLayout(m_layout.page.pageLayout());
    if (m_paginated && !(m_geometry == g))
        m_paginated = false;
    // Without a fixed time, each export prints the time it was built.
    if (!m_printedAtFixed)
        m_printedAt = QDateTime::currentDateTime();
    if (RenderResult r = prepare(g); !r.ok())
        return r;
    Prepared& P = *m_prepared;
    const Resolver resolver = [this](const QString& n, const QString& a, const TextContext& c) {
        return resolve(n, a, &c);
    };
    // Every font and colour is known from the layout, so the tables can be written before
    // the rows stream out.
    Tables tables;
    // The layout's base font is registered first so it becomes \f0, the document default.
    tables.font(twipsFont(m_layout.font, {}));
    for (const Part& part : P.parts) {
        tables.color(part.section->background);
        tables.color(part.section->alternateBackground);
        for (const Item& item : part.items) {
            if (item.control->isTextual())
                tables.font(item.font);
            tables.color(item.control->color);
            tables.color(item.control->background);
        }
    }
    // Black is the fallback colour for rules without a colour of their own. It is registered here
    // because the colour table is written before any row.
    tables.color(QColor(Qt::black));
    const int bodyWidth = g.bodyWidth;
    Part& detail = P.part(SectionKind::Detail);
    Part& pageHeader = P.part(SectionKind::PageHeader);

    // Columns: the detail section's texts from left to right; texts starting at the same
    // place share a cell.
    struct Column
    {
        int left = 0;
        int right = 0;
        std::vector<const Item*> items;
        std::vector<const Item*> titles;
    };
    std::vector<Column> columns;
    {
        std::vector<std::pair<QRect, const Item*>> texts;
        for (const Item& item : detail.items)
            if (item.control->isTextual())
                texts.emplace_back(controlRect(*item.control, bodyWidth, detail.baseHeight), &item);
        std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
            return a.first.left() != b.first.left() ? a.first.left() < b.first.left()
                                                    : a.first.top() < b.first.top();
        });
        for (const auto& [rect, item] : texts) {
            // A text joins the column when its left edge is within 30 twips of the column's first
            // left edge. Otherwise it opens a new column to the right.
            if (!columns.empty() && std::abs(columns.back().left - rect.left()) < 30) {
                columns.back().items.push_back(item);
                columns.back().right = std::max(columns.back().right, rect.left() + rect.width());
                continue;
            }
            columns.push_back({rect.left(), rect.left() + rect.width(), {item}, {}});
        }
        // Each column's right edge is cut back to where the next column begins, so the \cellx
        // boundaries never overlap.
        for (size_t i = 0; i + 1 < columns.size(); ++i)
            if (columns[i + 1].left > columns[i].left)
                columns[i].right = columns[i + 1].left;
    }
    // Cells use the largest padding of any detail text, or 60 twips when none sets one.
    int cellPadding = 0;
    for (const Column& col : columns)
        for (const Item* item : col.items)
            cellPadding = std::max(cellPadding, item->control->padding);
    if (cellPadding == 0)
        cellPadding = 60;

    // Column titles: page-header texts that stand over one column; the rest of the page
    // header goes to the document's header.
    std::vector<const Item*> headerRest;
    bool titleRule = false;
    QColor titleRuleColor;
    int titleRuleWidth = 10;
    QColor titleBackground = pageHeader.section->background;
    if (pageHeader.shown) {
        for (const Item& item : pageHeader.items) {
            const Control& c = *item.control;
            const QRect r = controlRect(c, bodyWidth, pageHeader.baseHeight);
            if (c.kind == ControlKind::Line && r.height() == 0 && r.width() > bodyWidth / 2) {
                titleRule = true;
                titleRuleColor = c.color;
                titleRuleWidth = std::clamp(c.lineWidth, 1, 75);
                continue;
            }
            // A filled box, or a title with its own background, sets the shading of the title row.
            // A later one replaces an earlier one.
            if (c.kind == ControlKind::Box && c.background.isValid())
                titleBackground = c.background;
            if (!c.isTextual())
                continue;
            // A page-header text becomes a column's title when its centre lies inside the column
            // and it is at most one and a half times the column's width. If several columns
            // qualify, the last one wins. Texts matching no column go to the document header
            // instead.
            Column* owner = nullptr;
            for (Column& col : columns)
                if (r.center().x() >= col.left && r.center().x() < col.right &&
                    r.width() <= (col.right - col.left) * 3 / 2)
                    owner = &col;
            if (owner)
                owner->titles.push_back(&item);
            else
                headerRest.push_back(&item);
            if (owner && c.background.isValid())
                titleBackground = c.background;
        }
    }
    // A wide horizontal line in the detail section becomes the bottom border of every data row. A
    // later line replaces an earlier one's colour and width.
    bool rowRule = false;
    QColor rowRuleColor;
    int rowRuleWidth = 5;
    for (const Item& item : detail.items) {
        const Control& c = *item.control;
        const QRect r = controlRect(c, bodyWidth, detail.baseHeight);
        if (c.kind == ControlKind::Line && r.height() == 0 && r.width() > bodyWidth / 2) {
            rowRule = true;
            rowRuleColor = c.color;
            rowRuleWidth = std::clamp(c.lineWidth, 1, 75);
        }
    }

    // Builds one RTF row definition. The row's left edge is moved left by the padding so that cell
    // text starts at the first column's left. The fl3 units state the paddings in twips, and
    // \trhdr makes a reader repeat the row at the top of every page.
    const auto rowDefinition = [&](bool header, const QColor& shade, bool rule, const QColor& ruleColor,
                                   int ruleWidth) {
        const QByteArray pad = QByteArray::number(cellPadding);
        QByteArray def = "\\trowd\\trgaph" + pad + "\\trleft" +
                         QByteArray::number((columns.empty() ? 0 : columns.front().left) - cellPadding) +
                         "\\trpaddl" + pad + "\\trpaddr" + pad + "\\trpaddt" + pad + "\\trpaddb" + pad +
                         "\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3";
        if (header)
            def += "\\trhdr";
        for (const Column& col : columns) {
            if (shade.isValid())
                def += "\\clcbpat" + QByteArray::number(tables.color(shade));
            if (rule)
                def += "\\clbrdrb\\brdrs\\brdrw" + QByteArray::number(ruleWidth) + "\\brdrcf" +
                       QByteArray::number(tables.color(ruleColor.isValid() ? ruleColor : QColor(Qt::black)));
            // \cellx takes each cell's right edge measured from the left margin, which is the
            // column's right.
            def += "\\cellx" + QByteArray::number(col.right);
        }
        return def + "\n";
    };

    QByteArray table;
    TextContext ctx;
    if (!columns.empty()) {
        bool anyTitle = false;
        for (const Column& col : columns)
            anyTitle = anyTitle || !col.titles.empty();
        if (anyTitle) {
            // The title row is written only when at least one column has a title. Its texts are
            // resolved with no row, since ctx.row is still -1.
            table += rowDefinition(true, titleBackground, titleRule, titleRuleColor, titleRuleWidth);
            for (const Column& col : columns) {
                table += "\\pard\\plain\\intbl" +
                         alignment(col.titles.empty() ? Qt::AlignLeft : col.titles.front()->control->align) +
                         " ";
                for (size_t i = 0; i < col.titles.size(); ++i) {
                    if (i > 0)
                        table += "\\line ";
                    table += run(tables, P, *col.titles[i], ctx, resolver);
                }
                table += "\\cell\n";
            }
            table += "\\row\n";
        }
    }

    ctx.row = -1;

    // The row count first: the report header may print it.
    int total = -1;
    m_rowCount = 0;
    try {
        // The last row's bookmark is taken as the row count when it reads as an integer. Otherwise
        // the rows are walked once and counted, with cancellation checked every 1024 rows.
        if (m_recordset) {
            m_recordset->MoveLast();
            bool ok = false;
            total = m_recordset->GetBookmark().toInt(&ok);
            if (!ok) {
                total = 0;
                for (m_recordset->MoveFirst(); !m_recordset->EndOfFile(); m_recordset->MoveNext())
                    if (++total % 1024 == 0 && cancelRequested())
                        return {Outcome::Cancelled, {}};
            }
            m_recordset->MoveFirst();
        }
    } catch (const RecordsetError& e) {
        return {Outcome::Failed,
                QStringLiteral("Recordset error %1: %2").arg(e.number()).arg(e.description())};
    }
    // m_rowCount is set before the header and footer texts are resolved below. A failed count
    // leaves it at 0.
    m_rowCount = std::max(total, 0);

    QByteArray header;
    QByteArray footer;
    QByteArray lead;
    QByteArray tail;
    // An empty filter list makes paragraphs() take every text of the band.
    const std::vector<const Item*> all;
    if (pageHeader.shown && !headerRest.empty())
        header = paragraphs(tables, P, pageHeader, ctx, resolver, bodyWidth, true, headerRest);
    if (Part& part = P.part(SectionKind::PageFooter); part.shown)
        footer = paragraphs(tables, P, part, ctx, resolver, bodyWidth, true, all);
    if (Part& part = P.part(SectionKind::ReportHeader); part.shown)
        lead = paragraphs(tables, P, part, ctx, resolver, bodyWidth, false, all);
    if (Part& part = P.part(SectionKind::ReportFooter); part.shown)
        tail = paragraphs(tables, P, part, ctx, resolver, bodyWidth, false, all);

    const bool landscape = g.pageWidth > g.pageHeight;
    // The right and bottom margins are derived from the body size. For example, a page 11906 wide
    // with left margin 1134 and body 9638 gives a right margin of 1134.
    const QByteArray page = "\\paperw" + QByteArray::number(g.pageWidth) + "\\paperh" +
                            QByteArray::number(g.pageHeight) + "\\margl" + QByteArray::number(g.marginLeft) +
                            "\\margr" + QByteArray::number(g.pageWidth - g.marginLeft - g.bodyWidth) +
                            "\\margt" + QByteArray::number(g.marginTop) + "\\margb" +
                            QByteArray::number(g.pageHeight - g.marginTop - g.bodyHeight);
    // The header and footer are placed halfway into the top and bottom margins, but never closer
    // than 200 twips to the paper's edge.
    const int footerY = std::max(200, (g.pageHeight - g.marginTop - g.bodyHeight) / 2);
    const int headerY = std::max(200, g.marginTop / 2);

    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += tables.fontTable() + "\n";
    out += tables.colorTable() + "\n";
    out += "{\\info{\\title " + escape(m_layout.title) + "}}\n";
    out += page + (landscape ? "\\landscape" : "") + "\\viewkind1\n";
    out += "\\sectd" + QByteArray(landscape ? "\\lndscpsxn" : "") + "\\pgwsxn" +
           QByteArray::number(g.pageWidth) + "\\pghsxn" + QByteArray::number(g.pageHeight) + "\\headery" +
           QByteArray::number(headerY) + "\\footery" + QByteArray::number(footerY) + "\n";
    if (!header.isEmpty())
        out += "{\\header " + header + "}\n";
    if (!footer.isEmpty())
        out += "{\\footer " + footer + "}\n";
    out += lead;
    out += table;
    // Everything before the rows is flushed now, so the rows can stream out without holding the
    // whole document in memory.
    device.write(out);
    out.clear();

    int written = 0;
    try {
        const QColor base = detail.section->background;
        const QColor alternate = detail.section->alternateBackground;
        // Each pass reads only the fields the layout uses into P.values, by recordset index,
        // before the runs are resolved.
        while (m_recordset && !m_recordset->EndOfFile()) {
            if (written % 64 == 0 && cancelRequested())
                return {Outcome::Cancelled, {}};
            // A layout or recordset change made during the yield ends the export here, because the
            // prepared items would no longer match.
            if (!yieldSafely())
                return changedWhileRendering();
            for (int index : P.readFields)
                P.values[static_cast<size_t>(index)] = m_recordset->GetFieldValue(index).toString();
            ctx.row = written;
            // Without detail texts no table is written, but the rows are still walked, so the
            // yields and progress still run.
            if (!columns.empty()) {
                // Odd rows take the alternate background when the detail section has one. Other
                // rows take the section's own background, which may be invalid and then leaves the
                // cell unshaded.
                const QColor shade = (written % 2 == 1 && alternate.isValid()) ? alternate : base;
                out += rowDefinition(false, shade, rowRule, rowRuleColor, rowRuleWidth);
                for (const Column& col : columns) {
                    out += "\\pard\\plain\\intbl" + alignment(col.items.front()->control->align) + " ";
                    for (size_t i = 0; i < col.items.size(); ++i) {
                        if (i > 0)
                            out += "\\line ";
                        out += run(tables, P, *col.items[i], ctx, resolver);
                    }
                    out += "\\cell\n";
                }
                out += "\\row\n";
            }
            ++written;
            m_recordset->MoveNext();
            // The buffer is written out whenever it grows past 64 KiB.
            if (out.size() > 65536) {
                device.write(out);
                out.clear();
            }
            // Progress stops at 99 here. The callers report 100 only once the output is complete,
            // and an unknown count reports none.
            if (total > 0)
                reportProgress(static_cast<int>(99LL * written / total));
        }
    } catch (const RecordsetError& e) {
        return {Outcome::Failed,
                QStringLiteral("Recordset error %1: %2").arg(e.number()).arg(e.description())};
    }
    // The empty paragraph ends the table, so the report footer does not become part of the last
    // row.
    out += "\\pard\\plain\\par\n";
    out += tail;
    out += "}\n";
    device.write(out);
    return {};
}

// Builds into a memory buffer under the busy guard. Partial output from a failed or cancelled
// build is discarded, so the caller gets either the whole document or an empty array.
QByteArray Renderer::rtf(RenderResult* result)
{
    BusyGuard guard(*this);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    RenderResult r = guard ? buildRtf(buffer) : BusyGuard::refused();
    const QByteArray out = buffer.data();
    if (r.ok())
        reportProgress(100);
    if (result)
        *result = r;
    return r.ok() ? out : QByteArray();
}

// A refused, failed or cancelled build leaves any existing file at `path` untouched.
RenderResult Renderer::writeRtf(const QString& path)
{
    BusyGuard guard(*this);
    if (!guard)
        return BusyGuard::refused();
    // An existing file is replaced only when the whole document is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {Outcome::Failed,
                QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString())};
    if (RenderResult r = buildRtf(file); !r.ok()) {
        // Drops the temporary file, so a partial document never replaces the target.
        file.cancelWriting();
        return r;
    }
    // The target file is replaced only here, and a failing commit is reported like a failed open.
    if (!file.commit())
        return {Outcome::Failed,
                QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString())};
    reportProgress(100);
    return {};
}

} // namespace report
