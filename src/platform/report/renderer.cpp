/*
 * Turns a report layout and a recordset into pages, then paints them to a printer, a PDF file or
 * an image, with every length kept in twips. `prepare` builds a `Prepared` cache with one part per
 * section and one item per control, each text item carrying its font, parsed template and reusable
 * `QTextLayout`. `paginateImpl` walks the recordset once and measures each detail row with only
 * its growing controls laid out. It records each page as a `PageSpan` holding a bookmark, first
 * row, row count and the cut offsets of a row split over pages. `drawPage` seeks to a span's
 * bookmark, lays the same rows out again in full and paints them between the header and footer
 * bands. Edits to the layout or recordset bump `m_generation` and clear `m_paginated`, and any
 * drawing entry point paginates again when the page geometry differs or no pagination is current.
 */
#include "report/renderer.h"

#include "report/renderer_p.h"

#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextLine>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report {

namespace {

// Twips are the unit of all geometry here: 1440 to the inch, so 20 to a point and about 56.7 to a
// millimetre.
constexpr double kTwipsPerInch = 1440.0;
// Pagination asks the cancel callback only on rows 0, 64, 128 and so on, which keeps the callback
// off the per-row path.
constexpr int kCancelCheckRows = 64;

int twips(double points)
{
    return static_cast<int>(std::lround(points * 20.0));
}

RenderResult failed(const QString& error)
{
    return {Outcome::Failed, error};
}

RenderResult cancelled()
{
    return {Outcome::Cancelled, {}};
}

// Qt's PDF writer takes two buffers of 10 MB for every page it compresses and frees them
// again. glibc then finds that much free at the top of its heap and hands it back to the
// system, so the next page faults its buffers and the compressor's state in afresh: about
// forty page faults a page, which doubled the time of a catalogue of thousands of pages.
// Keeping the heap's top padded keeps those pages for reuse. The pad is address space, not
// memory: only pages once touched stay resident, so a long report still runs in flat memory.
void keepHeapTopForReuse()
{
#if defined(__GLIBC__)
    // `M_TOP_PAD` is a process-wide glibc setting, so `call_once` sets it at the first page
    // drawing and makes every later call a no-op, however many renderers run.
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_TOP_PAD, 64 * 1024 * 1024); });
#endif
}

// Text as a text layout shows it: line breaks of any style become line separators, or
// blanks when the control keeps to one line.
QString layoutText(QString text, bool wrap)
{
    // Text with no CR or LF is returned as it came, with no replacement passes.
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // CRLF is folded first so the pair becomes one break rather than two. For example "a\r\nb"
    // becomes "a\nb", then "a" LineSeparator "b" when wrapping, or "a b" on a single line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', wrap ? QChar(QChar::LineSeparator) : QChar(u' '));
    return text;
}

} // namespace

// ---- shared helpers --------------------------------------------------------------------

QRect controlRect(const Control& c, int bodyWidth, int sectionHeight)
{
    // The horizontal pair is chosen in the order left+width, left+right, then right+width, with
    // offsets resolved against the body width. With body 10000, right 500 and width 2000, x is
    // 10000 - 500 - 2000 = 7500. A control with none of these pairs gets x 0 and width 0.
    int x = 0;
    int w = 0;
    if (c.left && c.width) {
        x = c.left->resolve(bodyWidth);
        w = c.width->resolve(bodyWidth);
    } else if (c.left && c.right) {
        x = c.left->resolve(bodyWidth);
        w = bodyWidth - c.right->resolve(bodyWidth) - x;
    } else if (c.right && c.width) {
        w = c.width->resolve(bodyWidth);
        x = bodyWidth - c.right->resolve(bodyWidth) - w;
    }
    // The vertical pair follows the same order, but offsets are resolved with 0, and
    // bottom-anchored values count from the section height passed in. That height is the grown
    // height when drawing.
    int y = 0;
    int h = 0;
    if (c.top && c.height) {
        y = c.top->resolve(0);
        h = c.height->resolve(0);
    } else if (c.top && c.bottom) {
        y = c.top->resolve(0);
        h = sectionHeight - c.bottom->resolve(0) - y;
    } else if (c.bottom && c.height) {
        h = c.height->resolve(0);
        y = sectionHeight - c.bottom->resolve(0) - h;
    }
    // Sizes that come out negative are clamped to 0. For example left 6000 and right 5000 in a
    // body of 10000 give a width of -1000, which becomes 0.
    return QRect(x, y, std::max(w, 0), std::max(h, 0));
}

bool pageMatches(PageFilter filter, int pageIndex, int pageCount)
{
    // `Last` and `NotLast` depend on `pageCount`. Callers that pass `page + 2` make every page
    // count as not last.
    switch (filter) {
    case PageFilter::All:
        return true;
    case PageFilter::First:
        return pageIndex == 0;
    case PageFilter::NotFirst:
        return pageIndex != 0;
    case PageFilter::Last:
        return pageIndex == pageCount - 1;
    case PageFilter::NotLast:
        return pageIndex != pageCount - 1;
    }
    // Reached only for a value outside the listed enumerators; such a control shows on every page.
    return true;
}

QFont twipsFont(const FontSpec& base, const FontSpec& own)
{
    // Each attribute falls back separately from the control's own font to the layout's base font
    // to a default. The size goes own, then base, then 9 pt. Pixel size is set in twips because
    // painters are scaled to twips, so 9 pt becomes a 180-pixel font, never less than 1.
    QFont font;
    font.setFamilies(own.families.isEmpty() ? base.families : own.families);
    const double points = own.pointSize > 0 ? own.pointSize : (base.pointSize > 0 ? base.pointSize : 9);
    font.setPixelSize(std::max(1, twips(points)));
    font.setBold(own.bold.value_or(base.bold.value_or(false)));
    font.setItalic(own.italic.value_or(base.italic.value_or(false)));
    font.setUnderline(own.underline.value_or(base.underline.value_or(false)));
    // Metrics must not depend on the device: the same rows fill the same pages on screen,
    // paper and PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString fieldValue(const Control& control, const QString& raw)
{
    // The steps run in order: trim, change case, then substitute `emptyText`. The emptiness test
    // trims on its own, so a value of blanks counts as empty even when `trim` is off.
    QString v = control.trim ? raw.trimmed() : raw;
    if (control.textCase == TextCase::Upper)
        v = v.toUpper();
    else if (control.textCase == TextCase::Lower)
        v = v.toLower();
    if (v.trimmed().isEmpty() && !control.emptyText.isEmpty())
        v = control.emptyText;
    return v;
}

PageGeometry PageGeometry::fromPageLayout(const QPageLayout& layout)
{
    // Millimetres, not points: Qt rounds page sizes in points to whole points.
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    // Converts millimetres to twips at 25.4 mm per inch, rounded. An A4 width of 210 mm gives 210
    // × 1440 / 25.4 = 11905.5, which rounds to 11906.
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    const auto tw = [](double mm) { return static_cast<int>(std::lround(mm * kTwipsPerInch / 25.4)); };
    PageGeometry g;
    g.pageWidth = tw(full.width());
    g.pageHeight = tw(full.height());
    g.marginLeft = tw(paint.left());
    g.marginTop = tw(paint.top());
    // Body width and height are taken from the rounded edges rather than by rounding the paint
    // rectangle's size. This keeps margin plus body equal to the rounded right and bottom edges.
    g.bodyWidth = tw(paint.right()) - g.marginLeft;
    g.bodyHeight = tw(paint.bottom()) - g.marginTop;
    return g;
}

// ---- the section painter -----------------------------------------------------------------

namespace {

using Item = Renderer::Prepared::Item;
using Part = Renderer::Prepared::Part;

// Lays out one text control's text at its width; returns the text height in twips.
int layoutItem(Item& item, const QString& text, int width)
{
    // The cached layout is reused only when both the available width and the source text match the
    // last layout. Layouts are otherwise rebuilt for every row.
    const Control& c = *item.control;
    QTextLayout& layout = *item.layout;
    // The available width is the rectangle minus padding on both sides, never below 1. A width of
    // 2000 with padding 60 leaves 1880.
    const int available = std::max(1, width - 2 * c.padding);
    if (item.layoutWidth == available && item.layoutSource == text) {
        item.laidOut = true;
        return item.textHeight;
    }
    // Clears the cache key while the layout is being replaced, so a half-built layout is never
    // taken for a cached one.
    item.layoutWidth = -1;
    QString shown = layoutText(text, c.wrap);
    // The first pass lays out the whole text. The second runs only when a one-line control
    // overflows, and it lays out the elided text without checking its width again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        layout.setText(shown);
        layout.beginLayout();
        double y = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(available);
            line.setPosition(QPointF(0, y));
            // Lines are stacked by their own heights, so after the loop `y` is the total text
            // height.
            y += line.height();
        }
        layout.endLayout();
        // A one-line control that is too narrow shows the start of its text and an ellipsis.
        if (!c.wrap && attempt == 0 && layout.lineCount() == 1 &&
            layout.lineAt(0).naturalTextWidth() > available) {
            shown = QFontMetricsF(item.font).elidedText(shown, Qt::ElideRight, available);
            continue;
        }
        item.shown = shown;
        // The height is rounded up to whole twips: two lines of 210.4 give 420.8, stored as 421.
        item.textHeight = static_cast<int>(std::ceil(y));
        item.laidOut = true;
        // The cache key is the unelided source text, so a repeat of the same text at the same
        // width reuses the elided `shown` string.
        item.layoutSource = text;
        item.layoutWidth = available;
        return item.textHeight;
    }
    return item.textHeight;
}

} // namespace

// The text a control shows in the given context.
QString controlText(const Renderer::Prepared& prepared, const Renderer::Prepared::Item& item,
                    const TextContext& context, const Resolver& resolve)
{
    // A field's value comes from the row values read for its index, shaped by `fieldValue`. With
    // no recordset the index is -1 and the value is empty. A date control gets its value from the
    // resolver's "datetime" entry in its own pattern.
    const Control& c = *item.control;
    QString value;
    // The context is copied so that setting `value` never touches the caller's context. The
    // pointer targets the local `value`, so it is valid only during this call, which covers the
    // template expansion below.
    TextContext ctx = context;
    if (c.kind == ControlKind::Field) {
        value = item.fieldIndex >= 0 ? fieldValue(c, prepared.values[static_cast<size_t>(item.fieldIndex)])
                                     : QString();
        ctx.value = &value;
    } else if (c.kind == ControlKind::Date) {
        value = resolve(QStringLiteral("datetime"), c.datePattern, ctx);
        ctx.value = &value;
    }
    return expandTemplate(item.text,
                          [&](const QString& name, const QString& arg) { return resolve(name, arg, ctx); });
}

namespace {

// Lays out the texts of a section for one row or page. `all` false lays out only the
// controls that can make the section taller (enough to measure it). Returns its height.
int layoutPart(const Renderer::Prepared& prepared, Part& part, const TextContext& ctx, bool all,
               int bodyWidth, const Resolver& resolve)
{
    // Growth comes only from growing controls placed by top and height. It is the text height plus
    // padding minus the designed rectangle height. For example, a base height of 300, a rectangle
    // 250 tall, text of 420 and padding 20 give 460 - 250 = 210, so the section is 510 tall.
    // Growth never goes below 0.
    int growth = 0;
    for (Item& item : part.items) {
        // `laidOut` is cleared for every item, so `drawPart` and `lineSpans` see only the texts
        // laid out in this pass.
        item.laidOut = false;
        const Control& c = *item.control;
        if (!c.isTextual() || (!all && !c.canGrow))
            continue;
        // Widths are measured against the base height. The grown height only changes vertical
        // placement when drawing.
        const QRect r = controlRect(c, bodyWidth, part.baseHeight);
        layoutItem(item, controlText(prepared, item, ctx, resolve), r.width());
        if (c.canGrow && c.top && c.height)
            growth = std::max(growth, item.textHeight + 2 * c.padding - r.height());
    }
    return part.baseHeight + growth;
}

// Draws a laid-out section with its top at `y` and the given (grown) height. A row cut
// over pages is drawn once per page with the slice [sliceTop, sliceBottom) of it: text
// lines belong to the slice that holds their middle, so each line is written (and found
// by a PDF reader's search) exactly once; the painter's clip trims the rest.
void drawPart(QPainter& p, Part& part, int y, int height, int bodyWidth, int pageIndex, int pageCount,
              bool alternate, int sliceTop = std::numeric_limits<int>::min(),
              int sliceBottom = std::numeric_limits<int>::max())
{
    const Section& s = *part.section;
    // The alternate colour is used only for alternate rows that define one; otherwise the
    // section's own background, if valid, is used.
    const QColor fill = (alternate && s.alternateBackground.isValid()) ? s.alternateBackground : s.background;
    if (fill.isValid())
        p.fillRect(QRect(0, y, bodyWidth, height), fill);
    // Rectangles below are computed against the grown height. Controls anchored by top and bottom
    // stretch with it, and those anchored by bottom and height move down with it.
    const int growth = height - part.baseHeight;
    for (Item& item : part.items) {
        const Control& c = *item.control;
        if (!pageMatches(c.pages, pageIndex, pageCount))
            continue;
        QRect r = controlRect(c, bodyWidth, height);
        // A growing text control takes the height of its text plus padding, never less than its
        // designed height.
        if (c.canGrow && c.top && c.height && growth > 0)
            r.setHeight(std::max(r.height(), item.textHeight + 2 * c.padding));
        r.translate(0, y);
        switch (c.kind) {
        case ControlKind::Line: {
            // A line runs from the rectangle's top-left to its bottom-right corner, so a zero
            // height draws a horizontal line.
            if (c.lineStyle == Qt::NoPen || c.lineWidth <= 0)
                break;
            QPen pen(c.color.isValid() ? c.color : QColor(Qt::black), c.lineWidth, c.lineStyle, Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left() + r.width(), r.top() + r.height()));
            break;
        }
        case ControlKind::Box: {
            if (c.background.isValid())
                p.fillRect(r, c.background);
            if (c.lineStyle != Qt::NoPen && c.lineWidth > 0) {
                p.setPen(QPen(c.color.isValid() ? c.color : QColor(Qt::black), c.lineWidth, c.lineStyle,
                              Qt::SquareCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                // The rectangle is inset by half the pen width so the stroke stays inside the
                // control. A width of 30 insets each side by 15.
                const double half = c.lineWidth / 2.0;
                p.drawRect(QRectF(r).adjusted(half, half, -half, -half));
            }
            break;
        }
        case ControlKind::Image: {
            if (c.image.isNull() || r.isEmpty())
                break;
            // The image is scaled to fit while keeping its aspect ratio, then aligned. For example
            // 400×200 in a 1000×1000 rectangle becomes 1000×500, and `AlignVCenter` moves it down
            // 250.
            const QSize size = c.image.size().scaled(r.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), size);
            const int dx = (c.align & Qt::AlignRight)     ? r.width() - size.width()
                           : (c.align & Qt::AlignHCenter) ? (r.width() - size.width()) / 2
                                                          : 0;
            const int dy = (c.align & Qt::AlignBottom)    ? r.height() - size.height()
                           : (c.align & Qt::AlignVCenter) ? (r.height() - size.height()) / 2
                                                          : 0;
            target.moveTopLeft(r.topLeft() + QPoint(dx, dy));
            p.drawImage(target, c.image);
            break;
        }
        default: { // texts
            if (c.background.isValid())
                p.fillRect(r, c.background);
            if (c.border > 0) {
                p.setPen(QPen(c.borderColor.isValid() ? c.borderColor : QColor(Qt::black), c.border));
                p.setBrush(Qt::NoBrush);
                const double half = c.border / 2.0;
                p.drawRect(QRectF(r).adjusted(half, half, -half, -half));
            }
            // Texts not laid out in this pass, or with nothing to show, get only their background
            // and border.
            if (!item.laidOut || item.shown.isEmpty())
                break;
            const QRect content = r.adjusted(c.padding, c.padding, -c.padding, -c.padding);
            QTextLayout& layout = *item.layout;
            // Lines that do not fit a fixed-height control are left out (its first line always shows).
            int lines = layout.lineCount();
            // Trailing lines are dropped while their bottom passes the content height by more than
            // half a twip. The loop stops at one line, so the first line is always kept.
            if (!c.canGrow)
                while (lines > 1 &&
                       layout.lineAt(lines - 1).position().y() + layout.lineAt(lines - 1).height() >
                           content.height() + 0.5)
                    --lines;
            const double used =
                lines > 0 ? layout.lineAt(lines - 1).position().y() + layout.lineAt(lines - 1).height() : 0;
            // The vertical offset comes from the height of the lines kept. When the text is taller
            // than the content, a negative offset is clamped to 0 so the text starts at the top.
            double dy = 0;
            if (c.align & Qt::AlignBottom)
                dy = content.height() - used;
            else if (c.align & Qt::AlignVCenter)
                dy = (content.height() - used) / 2.0;
            p.setPen(c.color.isValid() ? c.color : QColor(Qt::black));
            const QPointF origin(content.left(), content.top() + std::max(0.0, dy));
            for (int i = 0; i < lines; ++i) {
                const QTextLine line = layout.lineAt(i);
                // A line's middle is measured from the section top, in the same coordinates as the
                // slice bounds. With a cut at 1000, a line centred at 995 is drawn on the first
                // page and one centred at 1005 on the next.
                const double middle = origin.y() - y + line.position().y() + line.height() / 2;
                if (middle >= sliceTop && middle < sliceBottom)
                    line.draw(&p, origin);
            }
            break;
        }
        }
    }
}

// Text line spans of a laid-out section (in its own coordinates), for cutting a row that
// is taller than a page between lines rather than through them.
std::vector<std::pair<int, int>> lineSpans(const Part& part, int bodyWidth, int height)
{
    // Only text laid out in the last pass contributes. Tops are floored and bottoms ceiled, so
    // each span covers its whole line.
    std::vector<std::pair<int, int>> spans;
    for (const Item& item : part.items) {
        if (!item.laidOut)
            continue;
        const Control& c = *item.control;
        const QRect r = controlRect(c, bodyWidth, height);
        for (int i = 0; i < item.layout->lineCount(); ++i) {
            const QTextLine line = item.layout->lineAt(i);
            const int top = r.top() + c.padding + static_cast<int>(std::floor(line.position().y()));
            spans.emplace_back(top, top + static_cast<int>(std::ceil(line.height())));
        }
    }
    return spans;
}

int bestCut(int start, int end, const std::vector<std::pair<int, int>>& spans)
{
    // Candidates are the slice end plus every line edge in (start, end]. They are tried from the
    // highest down, and the first one not strictly inside a line wins.
    std::vector<int> candidates{end};
    for (const auto& [top, bottom] : spans) {
        if (top > start && top <= end)
            candidates.push_back(top);
        if (bottom > start && bottom <= end)
            candidates.push_back(bottom);
    }
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    // A cut may not fall in the first quarter of the slice. For 0..1000 the floor is 250, and
    // below it the cut falls back to `end`, through a line if need be. With one line spanning
    // 900..1100, 1000 lies inside it and 900 is chosen.
    const int least = start + (end - start) / 4;
    for (int c : candidates) {
        if (c <= least)
            break;
        const bool inside = std::any_of(spans.begin(), spans.end(),
                                        [c](const auto& s) { return s.first < c && c < s.second; });
        if (!inside)
            return c;
    }
    return end;
}

} // namespace

// ---- Renderer ----------------------------------------------------------------------------

Renderer::Renderer(ReportLayout layout) : m_layout(std::move(layout)) {}

Renderer::~Renderer() = default;

bool Renderer::yieldSafely()
{
    // With no yield callback there is nothing that could re-enter, so rendering simply continues.
    if (!m_callbacks.yield)
        return true;
    // The yield callback may call back into the renderer. A generation changed by `editLayout`,
    // `setLayout` or `setRecordset` during the callback makes rendering stop.
    const quint64 generation = m_generation;
    m_callbacks.yield();
    return generation == m_generation;
}

RenderResult Renderer::changedWhileRendering()
{
    // Clears pagination so that the next call paginates the changed data again.
    m_paginated = false;
    return failed(QStringLiteral("The report's layout or recordset changed while it was being rendered."));
}

ReportLayout& Renderer::editLayout()
{
    // The generation is bumped when the reference is handed out, not when edits are later made
    // through it.
    ++m_generation;
    m_paginated = false;
    return m_layout;
}

void Renderer::setLayout(ReportLayout layout)
{
    ++m_generation;
    m_layout = std::move(layout);
    m_paginated = false;
}

QString Renderer::setRecordset(IVSReportRecordset* recordset)
{
    // The recordset is detached before checking, so any failure leaves no recordset at all. A null
    // recordset detaches it and reports no error.
    ++m_generation;
    m_paginated = false;
    m_recordset = nullptr;
    if (!recordset)
        return {};
    QStringList offered;
    try {
        const qint32 count = recordset->GetFieldCount();
        for (qint32 i = 0; i < count; ++i)
            offered << recordset->GetFieldName(i);
    } catch (const RecordsetError& e) {
        return QStringLiteral("The recordset failed to describe its fields (error %1: %2).")
            .arg(e.number())
            .arg(e.description());
    }
    // Every field the layout binds must be among the recordset's names, compared without regard to
    // case. Otherwise the message lists each missing name quoted, using "fields" when there are
    // two or more.
    QStringList missing;
    for (const QString& name : m_layout.boundFields())
        if (!offered.contains(name, Qt::CaseInsensitive))
            missing << QStringLiteral("\"%1\"").arg(name);
    if (!missing.isEmpty())
        return QStringLiteral("The report \"%1\" shows the field%2 %3, which the recordset does not offer "
                              "(it offers: %4).")
            .arg(m_layout.name, missing.size() > 1 ? QStringLiteral("s") : QString(),
                 missing.join(QStringLiteral(", ")),
                 offered.isEmpty() ? QStringLiteral("no field") : offered.join(QStringLiteral(", ")));
    // An empty string means success; only now is the recordset attached.
    m_recordset = recordset;
    return {};
}

void Renderer::setParameters(const QHash<QString, QString>& parameters)
{
    m_parameters.clear();
    // Keys are stored in lower case. Keys that differ only in case collapse to one entry, holding
    // whichever value was inserted last.
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        m_parameters.insert(it.key().toLower(), it.value());
}

void Renderer::setPrintedAt(const QDateTime& when)
{
    m_printedAt = when;
    // An invalid time releases the fixed time, so each pagination stamps the current time again.
    m_printedAtFixed = when.isValid();
}

void Renderer::setCallbacks(Callbacks callbacks)
{
    m_callbacks = std::move(callbacks);
}

int Renderer::pageCount() const
{
    // Reports 0 until pagination has succeeded, even if pages were collected.
    return m_paginated ? static_cast<int>(m_pages.size()) : 0;
}

Renderer::PageSpan Renderer::pageSpan(int page) const
{
    if (!m_paginated || page < 0 || page >= pageCount())
        return {};
    return m_pages[static_cast<size_t>(page)];
}

bool Renderer::cancelRequested()
{
    // Once the callback has said yes, the request sticks and the callback is not asked again.
    if (!m_cancelRequested && m_callbacks.shouldCancel && m_callbacks.shouldCancel())
        m_cancelRequested = true;
    return m_cancelRequested;
}

void Renderer::reportProgress(int percent)
{
    // Progress only moves forward. After 40, a report of 35 is dropped, and values are clamped to
    // 0..100 first.
    percent = std::clamp(percent, 0, 100);
    if (percent <= m_lastProgress)
        return;
    m_lastProgress = percent;
    if (m_callbacks.progress)
        m_callbacks.progress(percent);
}

QString Renderer::resolve(const QString& name, const QString& argument, const void* context) const
{
    // The context is a `TextContext` passed as a void pointer. Dates use the prepared locale, or
    // the C locale before any preparation.
    const TextContext& ctx = *static_cast<const TextContext*>(context);
    const QLocale& locale = m_prepared ? m_prepared->locale : QLocale::c();
    // Page and page count are empty while 0, as they are during pagination. The row is shown
    // 1-based and is empty for -1 outside detail rows.
    if (name == QLatin1String("page"))
        return ctx.page > 0 ? QString::number(ctx.page) : QString();
    if (name == QLatin1String("pages"))
        return ctx.pages > 0 ? QString::number(ctx.pages) : QString();
    if (name == QLatin1String("row"))
        return ctx.row >= 0 ? QString::number(ctx.row + 1) : QString();
    // During pagination this is the number of rows seen so far; after it, the total.
    if (name == QLatin1String("rows"))
        return QString::number(m_rowCount);
    if (name == QLatin1String("value"))
        return ctx.value ? *ctx.value : QString();
    if (name == QLatin1String("title"))
        return m_layout.title;
    if (name == QLatin1String("date"))
        return locale.toString(m_printedAt.date(),
                               argument.isEmpty() ? QStringLiteral("dd/MM/yyyy") : argument);
    if (name == QLatin1String("time"))
        return locale.toString(m_printedAt.time(), argument.isEmpty() ? QStringLiteral("HH:mm") : argument);
    if (name == QLatin1String("datetime"))
        return locale.toString(m_printedAt,
                               argument.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm") : argument);
    // Any other name is looked up among the parameters, and a name with no parameter gives an
    // empty string.
    return m_parameters.value(name);
}

RenderResult Renderer::prepare(const PageGeometry& geometry)
{
    // A fresh cache is built and replaces `m_prepared` only on success, so a failure leaves the
    // previous cache in place.
    auto prepared = std::make_unique<Prepared>();
    prepared->geometry = geometry;
    prepared->locale = QLocale(m_layout.locale);
    if (m_recordset) {
        try {
            const qint32 count = m_recordset->GetFieldCount();
            for (qint32 i = 0; i < count; ++i)
                prepared->fieldIndexByName.insert(m_recordset->GetFieldName(i).toLower(), i);
            // Holds one string per recordset field. Only the indexes in `readFields` are filled
            // for each row.
            prepared->values.resize(static_cast<size_t>(std::max(count, 0)));
        } catch (const RecordsetError& e) {
            return failed(QStringLiteral("Recordset error %1: %2").arg(e.number()).arg(e.description()));
        }
    }
    for (int k = 0; k < kSectionCount; ++k) {
        const Section& section = m_layout.sections[static_cast<size_t>(k)];
        Part& part = prepared->parts[static_cast<size_t>(k)];
        part.section = &section;
        part.shown = section.visible;
        part.baseHeight = section.height;
        for (const Control& c : section.controls) {
            Item item;
            item.control = &c;
            // The base height grows to hold every control placed by top and height. A section 300
            // tall with a control at top 200 and height 250 becomes 450.
            if (c.top && c.height)
                part.baseHeight = std::max(part.baseHeight, c.top->resolve(0) + c.height->resolve(0));
            if (c.isTextual()) {
                item.font = twipsFont(m_layout.font, c.font);
                item.text = parseTemplate(c.text);
                item.layout = std::make_unique<QTextLayout>();
                item.layout->setFont(item.font);
                // Only horizontal alignment goes to the text layout; vertical alignment is applied
                // in `drawPart`.
                QTextOption option(c.align & Qt::AlignHorizontal_Mask);
                option.setWrapMode(c.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
                item.layout->setTextOption(option);
                item.layout->setCacheEnabled(true);
                part.grows = part.grows || c.canGrow;
            }
            if (c.kind == ControlKind::Field) {
                // Without a recordset a field control shows empty text rather than failing.
                if (!m_recordset)
                    item.fieldIndex = -1;
                else {
                    const auto it = prepared->fieldIndexByName.constFind(c.field.toLower());
                    // This check repeats `setRecordset`'s, because the layout may have been edited
                    // since the recordset was attached.
                    if (it == prepared->fieldIndexByName.constEnd())
                        return failed(
                            QStringLiteral("The report \"%1\" shows the field \"%2\", which the recordset "
                                           "does not offer.")
                                .arg(m_layout.name, c.field));
                    item.fieldIndex = *it;
                    // Each field index is listed once, however many controls show it. Only these
                    // fields are fetched per row.
                    if (std::find(prepared->readFields.begin(), prepared->readFields.end(), *it) ==
                        prepared->readFields.end())
                        prepared->readFields.push_back(*it);
                }
            }
            part.items.push_back(std::move(item));
        }
    }
    m_prepared = std::move(prepared);
    return {};
}

RenderResult Renderer::paginate()
{
    BusyGuard guard(*this);
    // A guard that evaluates false refuses the call with `BusyGuard::refused()` instead of
    // rendering.
    if (!guard)
        return BusyGuard::refused();
    // Always paginates again with the layout's own page, reporting progress from 0 to 100.
    const RenderResult r = paginateImpl(PageGeometry::fromPageLayout(m_layout.page.pageLayout()), 0, 100);
    if (r.ok())
        reportProgress(100);
    return r;
}

RenderResult Renderer::ensurePaginated(const PageGeometry& geometry, int progressTo)
{
    // Skips the work only when a pagination is current for the same geometry. Changes to data or
    // layout clear `m_paginated`, so those force a new one.
    if (m_paginated && m_geometry == geometry)
        return {};
    return paginateImpl(geometry, 0, progressTo);
}

RenderResult Renderer::paginateImpl(const PageGeometry& g, int progressFrom, int progressTo)
{
    // State is cleared first, so any early return leaves the renderer unpaginated with no pages.
    m_paginated = false;
    m_pages.clear();
    m_pages.shrink_to_fit();
    m_rowCount = 0;
    m_geometry = g;
    // Without a fixed print time, each pagination stamps the current time used by date fields.
    if (!m_printedAtFixed)
        m_printedAt = QDateTime::currentDateTime();
    if (RenderResult r = prepare(g); !r.ok())
        return r;
    Prepared& P = *m_prepared;
    const Resolver resolver = [this](const QString& n, const QString& a, const TextContext& c) {
        return resolve(n, a, &c);
    };

    Part& header = P.part(SectionKind::ReportHeader);
    Part& pageHeader = P.part(SectionKind::PageHeader);
    Part& detail = P.part(SectionKind::Detail);
    Part& footer = P.part(SectionKind::ReportFooter);
    Part& pageFooter = P.part(SectionKind::PageFooter);
    // The report header and footer are counted at their base heights.
    const int headerHeight = header.shown ? header.baseHeight : 0;
    const int footerHeight = footer.shown ? footer.baseHeight : 0;
    // Passing `page + 2` as the count means no page is taken as the last one, because the page
    // count is not known yet. This matches the check made in `drawPage`.
    const auto pageHeaderHeight = [&](int page) {
        return pageHeader.shown && pageMatches(pageHeader.section->pages, page, page + 2)
                   ? pageHeader.baseHeight
                   : 0;
    };
    const auto pageFooterHeight = [&](int page) {
        return pageFooter.shown && pageMatches(pageFooter.section->pages, page, page + 2)
                   ? pageFooter.baseHeight
                   : 0;
    };
    // The room left for rows on the first page and on later pages must each be at least 20 twips.
    // For example a body of 15000 with a header of 3000, a page header of 1000 and a page footer
    // of 800 leaves 10200 on the first page.
    const int firstRoom = g.bodyHeight - headerHeight - pageHeaderHeight(0) - pageFooterHeight(0);
    const int laterRoom = g.bodyHeight - pageHeaderHeight(1) - pageFooterHeight(1);
    if (std::min(firstRoom, laterRoom) < 20)
        return failed(
            QStringLiteral("The headers and footers of the report \"%1\" leave no room for rows on the page.")
                .arg(m_layout.name));

    PageSpan span;
    int y = 0;
    int limit = 0;
    // Rows start below the report header (page 0 only) and the page header, and must end above
    // that page's footer.
    const auto startPage = [&] {
        const int page = static_cast<int>(m_pages.size());
        span = PageSpan{};
        // A new span records the current row, so a page that ends up holding no rows still knows
        // where it would start.
        span.firstRow = m_rowCount;
        y = (page == 0 ? headerHeight : 0) + pageHeaderHeight(page);
        limit = g.bodyHeight - pageFooterHeight(page);
    };
    const auto endPage = [&] {
        m_pages.push_back(span);
        startPage();
    };
    startPage();

    try {
        // A total of -1 means the count is unknown, and no progress is reported per row.
        int total = -1;
        if (m_recordset) {
            // Snapshot recordsets hand out row indexes as bookmarks, so the end position
            // tells the row count, and with it the progress.
            m_recordset->MoveLast();
            bool ok = false;
            total = m_recordset->GetBookmark().toInt(&ok);
            if (!ok)
                total = -1;
            m_recordset->MoveFirst();
        }
        TextContext ctx;
        while (m_recordset && !m_recordset->EndOfFile()) {
            if (m_rowCount % kCancelCheckRows == 0 && cancelRequested())
                return cancelled();
            // The yield runs on every row, so a layout or recordset change during it stops
            // pagination.
            if (!yieldSafely())
                return changedWhileRendering();
            for (int index : P.readFields)
                P.values[static_cast<size_t>(index)] = m_recordset->GetFieldValue(index).toString();
            ctx.row = m_rowCount;
            // Only growing controls are laid out, which is enough to measure the row's height.
            const int h = layoutPart(P, detail, ctx, false, g.bodyWidth, resolver);
            const QVariant bookmark = m_recordset->GetBookmark();
            // Only the first row added to a span records the bookmark, row number and offset.
            // Later rows only raise the count.
            const auto addRow = [&](int offset) {
                if (span.rowCount == 0) {
                    span.bookmark = bookmark;
                    span.firstRow = m_rowCount;
                    span.firstRowOffset = offset;
                }
                ++span.rowCount;
            };
            // A row that does not fit starts a new page if this page already has rows. It also
            // does so if it is on the first page and would fit whole on a later page. For example,
            // with 2000 left on page one and a row 5000 tall, the row moves to page two instead of
            // being cut.
            if (y + h > limit && (span.rowCount > 0 || (m_pages.empty() && h <= laterRoom)))
                endPage();
            // Still too tall: the row is taller than all the room left, so it is cut.
            if (y + h > limit) {
                // Taller than a whole page: cut between text lines over as many pages as it takes.
                layoutPart(P, detail, ctx, true, g.bodyWidth, resolver);
                const auto spans = lineSpans(detail, g.bodyWidth, h);
                int offset = 0;
                // Each pass fills the rest of the page with the slice from `offset` to a cut no
                // lower than the room allows. The next page then starts at that cut. With a row
                // 25000 tall and 12000 of room per page, the slices are about 0..12000,
                // 12000..24000, and the rest on a third page.
                while (h - offset > limit - y) {
                    const int cut = bestCut(offset, offset + (limit - y), spans);
                    addRow(offset);
                    span.lastRowEnd = cut;
                    endPage();
                    offset = cut;
                }
                addRow(offset);
                // The final slice takes only the height left after the last cut.
                y += h - offset;
            } else {
                addRow(0);
                y += h;
            }
            ++m_rowCount;
            m_recordset->MoveNext();
            // Progress is scaled into [progressFrom, progressTo], with the product taken in 64
            // bits. For example, from 0 to 50 after 300 of 1200 rows gives 12.
            if (total > 0)
                reportProgress(progressFrom +
                               static_cast<int>(qint64(progressTo - progressFrom) * m_rowCount / total));
        }
    } catch (const RecordsetError& e) {
        // Pages are dropped and `m_paginated` stays false, so no half pagination is ever used.
        m_pages.clear();
        return failed(QStringLiteral("Recordset error %1: %2").arg(e.number()).arg(e.description()));
    }
    // The report footer goes on the last page. It breaks to a new page only when it does not fit
    // and the page holds rows; on a page without rows it stays.
    if (footer.shown) {
        if (y + footerHeight > limit && span.rowCount > 0)
            endPage();
        span.reportFooter = true;
    }
    // The last span is always pushed, so a report with no recordset or no rows still has one page.
    m_pages.push_back(span);
    m_pages.shrink_to_fit();
    m_paginated = true;
    reportProgress(progressTo);
    return {};
}

RenderResult Renderer::drawPage(QPainter& painter, int page)
{
    // Drawing works only from a current pagination and the cache it built.
    if (!m_paginated || !m_prepared)
        return failed(QStringLiteral("The report has not been paginated."));
    if (page < 0 || page >= pageCount())
        return failed(QStringLiteral("The report has no page %1.").arg(page + 1));
    Prepared& P = *m_prepared;
    const PageGeometry& g = P.geometry;
    // Every row is read again and fully laid out here, with page numbers now known, so `{page}`
    // and `{pages}` resolve in detail text too.
    const PageSpan& span = m_pages[static_cast<size_t>(page)];
    const int pages = pageCount();
    const Resolver resolver = [this](const QString& n, const QString& a, const TextContext& c) {
        return resolve(n, a, &c);
    };
    TextContext ctx;
    ctx.page = page + 1;
    ctx.pages = pages;

    // Lays out every control of a band, draws it at `top` and returns its height, grown if it
    // grew.
    const auto drawFixed = [&](Part& part, int top) {
        const int h = layoutPart(P, part, ctx, true, g.bodyWidth, resolver);
        drawPart(painter, part, top, h, g.bodyWidth, page, pages, false);
        return h;
    };
    int y = 0;
    Part& header = P.part(SectionKind::ReportHeader);
    Part& pageHeader = P.part(SectionKind::PageHeader);
    Part& detail = P.part(SectionKind::Detail);
    Part& footer = P.part(SectionKind::ReportFooter);
    Part& pageFooter = P.part(SectionKind::PageFooter);
    if (page == 0 && header.shown)
        y += drawFixed(header, y);
    // Pagination decided the header bands by the page's position alone.
    if (pageHeader.shown && pageMatches(pageHeader.section->pages, page, page + 2))
        y += drawFixed(pageHeader, y);
    try {
        if (span.rowCount > 0 && m_recordset) {
            // The recordset is moved to the span's first row through the bookmark saved during
            // pagination; the loop also stops at the end of the data.
            m_recordset->SetBookmark(span.bookmark);
            for (int k = 0; k < span.rowCount && !m_recordset->EndOfFile(); ++k) {
                for (int index : P.readFields)
                    P.values[static_cast<size_t>(index)] = m_recordset->GetFieldValue(index).toString();
                ctx.row = span.firstRow + k;
                const int h = layoutPart(P, detail, ctx, true, g.bodyWidth, resolver);
                // Shading follows the global row number, so odd rows (the second, fourth and so
                // on) alternate across page breaks too.
                const bool alternate = ctx.row % 2 == 1;
                // Only a span's first row can be a slice. It either continues from the previous
                // page (offset above 0) or goes on to the next (a non-negative `lastRowEnd`).
                const bool cut = k == 0 && (span.firstRowOffset > 0 || span.lastRowEnd >= 0);
                if (cut) {
                    const int end = span.lastRowEnd >= 0 ? span.lastRowEnd : h;
                    const int shown = end - span.firstRowOffset;
                    painter.save();
                    // The clip spans the whole paper width from the page's left edge, since the
                    // origin is the body's corner, and is as tall as the slice.
                    painter.setClipRect(QRect(-g.marginLeft, y, g.pageWidth, shown));
                    // The section is drawn shifted up by the offset, so slice [offset, end) lands
                    // at `y`. The same bounds decide which text lines are written.
                    drawPart(painter, detail, y - span.firstRowOffset, h, g.bodyWidth, page, pages, alternate,
                             span.firstRowOffset, end);
                    painter.restore();
                    y += shown;
                } else {
                    drawPart(painter, detail, y, h, g.bodyWidth, page, pages, alternate);
                    y += h;
                }
                m_recordset->MoveNext();
            }
        }
    } catch (const RecordsetError& e) {
        return failed(QStringLiteral("Recordset error %1: %2").arg(e.number()).arg(e.description()));
    }
    // Footers are not rows, so `{row}` resolves to nothing in them.
    ctx.row = -1;
    if (span.reportFooter && footer.shown)
        drawFixed(footer, y);
    if (pageFooter.shown && pageMatches(pageFooter.section->pages, page, page + 2))
        drawFixed(pageFooter, g.bodyHeight - pageFooter.baseHeight);
    return {};
}

RenderResult Renderer::drawPages(QPagedPaintDevice* device, QPainter& painter, const std::vector<int>& pages,
                                 int progressFrom, QPrinter* printer)
{
    keepHeapTopForReuse();
    // Scales twips to device units: a device at 1440 dpi gives 1, and one at 600 dpi gives 600 /
    // 1440 ≈ 0.417.
    const double sx = device->logicalDpiX() / kTwipsPerInch;
    const double sy = device->logicalDpiY() / kTwipsPerInch;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (cancelRequested())
            return cancelled();
        // `QPainter::begin` already opened the first page, so a new page is started only before
        // each later one.
        if (i > 0 && !device->newPage())
            return failed(QStringLiteral("A new page could not be started."));
        painter.save();
        // A full-page printer paints from the paper's corner, so the origin is moved to the
        // printable area's corner first. This puts the body where `drawPage` expects it.
        if (printer && printer->fullPage()) {
            const QRectF paint = printer->pageLayout().paintRect(QPageLayout::Inch);
            painter.translate(paint.left() * device->logicalDpiX(), paint.top() * device->logicalDpiY());
        }
        painter.scale(sx, sy);
        const RenderResult r = drawPage(painter, pages[i]);
        painter.restore();
        if (!r.ok())
            return r;
        if (!yieldSafely())
            return changedWhileRendering();
        // Progress runs from `progressFrom` to 100 by pages drawn: from 50, two of four pages
        // gives 75.
        reportProgress(progressFrom +
                       static_cast<int>((100 - progressFrom) * qint64(i + 1) / qint64(pages.size())));
    }
    return {};
}

QImage Renderer::pageImage(int page, double dpi)
{
    BusyGuard guard(*this);
    // Returns a null image when busy, for a resolution outside (0, 2400], or on any later failure.
    if (!guard || dpi <= 0 || dpi > 2400)
        return {};
    if (!ensurePaginated(PageGeometry::fromPageLayout(m_layout.page.pageLayout()), 100).ok())
        return {};
    if (page < 0 || page >= pageCount())
        return {};
    const PageGeometry& g = m_geometry;
    // Image size is the page in pixels at the requested resolution. An A4 width of 11906 twips at
    // 96 dpi gives 793.7, rounded up to 794. The dots per metre are 96 / 0.0254 ≈ 3780.
    const double scale = dpi / kTwipsPerInch;
    QImage image(std::max(1, int(std::ceil(g.pageWidth * scale))),
                 std::max(1, int(std::ceil(g.pageHeight * scale))), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    // `drawPage` paints in body coordinates, so the origin moves in by the margins after scaling.
    painter.translate(g.marginLeft, g.marginTop);
    if (!drawPage(painter, page).ok())
        return {};
    painter.end();
    return image;
}

RenderResult Renderer::print(QPrinter* printer)
{
    BusyGuard guard(*this);
    if (!guard)
        return BusyGuard::refused();
    if (!printer)
        return failed(QStringLiteral("No printer was given."));
    // The report's page layout is applied first, and the geometry is read back from the printer,
    // whose own layout may differ from the one requested.
    printer->setPageLayout(m_layout.page.pageLayout());
    if (printer->docName().isEmpty())
        printer->setDocName(m_layout.title);
    const PageGeometry g = PageGeometry::fromPageLayout(printer->pageLayout());
    // Worked out before `ensurePaginated` changes the state. Drawing progress starts at 50 only
    // when pagination used the first half.
    const bool paginate = !(m_paginated && m_geometry == g);
    if (RenderResult r = ensurePaginated(g, 50); !r.ok())
        return r;
    std::vector<int> pages;
    // Print ranges count pages from 1, and an empty range set means every page.
    const QPageRanges ranges = printer->pageRanges();
    for (int p = 0; p < pageCount(); ++p)
        if (ranges.isEmpty() || ranges.contains(p + 1))
            pages.push_back(p);
    if (printer->pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    if (pages.empty())
        return failed(
            QStringLiteral("The chosen page range holds none of the report's %1 pages.").arg(pageCount()));
    QPainter painter;
    if (!painter.begin(printer))
        return failed(QStringLiteral("The printer could not start printing."));
    RenderResult r = drawPages(printer, painter, pages, paginate ? 50 : 0, printer);
    // On failure or cancel the print job is aborted rather than finished.
    if (!r.ok())
        printer->abort();
    painter.end();
    if (r.ok())
        reportProgress(100);
    return r;
}

RenderResult Renderer::writePdf(const QString& path)
{
    BusyGuard guard(*this);
    if (!guard)
        return BusyGuard::refused();
    // `QSaveFile` writes to a temporary file, so the target appears only on `commit` and a failed
    // render leaves any existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
    RenderResult r;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(m_layout.page.pageLayout());
        // A resolution of 1440 dpi makes one writer unit one twip, so `drawPages` scales by 1.
        writer.setResolution(static_cast<int>(kTwipsPerInch));
        writer.setTitle(m_layout.title);
        // The creator comes from the "producttitle" parameter, with a fixed default when it is
        // absent.
        writer.setCreator(m_parameters.value(QStringLiteral("producttitle"), QStringLiteral("Vestara")));
        const PageGeometry g = PageGeometry::fromPageLayout(writer.pageLayout());
        const bool paginate = !(m_paginated && m_geometry == g);
        r = ensurePaginated(g, 50);
        if (r.ok()) {
            QPainter painter;
            if (!painter.begin(&writer)) {
                r = failed(QStringLiteral("The PDF writer could not start."));
            } else {
                std::vector<int> pages(static_cast<size_t>(pageCount()));
                for (int p = 0; p < pageCount(); ++p)
                    pages[static_cast<size_t>(p)] = p;
                r = drawPages(&writer, painter, pages, paginate ? 50 : 0, nullptr);
                painter.end();
            }
        }
    }
    // The writer's block has ended here, so the PDF has been handed to the file before it is
    // cancelled or committed.
    if (!r.ok()) {
        file.cancelWriting();
        return r;
    }
    if (!file.commit())
        return failed(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
    reportProgress(100);
    return r;
}

} // namespace report
