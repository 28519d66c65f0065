/*
 * A scrolling view of a PagedDocument, shown either as pages stacked with gaps between them or as
 * one column that flows to the viewport's width. In page mode it keeps one pixel rectangle per
 * page laid out so far (m_pageRects, in content coordinates) and lets the document paint each
 * visible page. In full-width mode it lays out and paints a clone of the document. Layout changes
 * from the document mark the geometry dirty, and relayoutView rebuilds it. Zero-delay timers run
 * pagination steps, relayout and state signals, so a burst of changes costs one pass each. In this
 * file the selection's anchor and position are assigned only in setSelectionInternal, which clamps
 * them to the document.
 */
#include "textcontrol/textcontrol.h"

#include "commandbars/zoomslider.h"
#include "richtext/rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace textcontrol {

namespace {

// Pixels, not layout units: the gaps between pages stay the same size at every zoom.
constexpr double kPageGap = 18;    // pixels between pages and around them
constexpr double kFlowMargin = 24; // units left and right of the full-width text
constexpr int kAutoScrollMs = 40;
// One step of the background pagination: short enough that a click, a key or a repaint waiting
// meanwhile is served within a frame or two.
constexpr int kPaginationStepMs = 8;

// Takes the palette's highlight colours from the Active or Inactive group, as `active` says.
// paintEvent always asks for the active group.
QTextCharFormat selectionFormat(const QPalette& palette, bool active)
{
    QTextCharFormat f;
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    f.setBackground(palette.brush(group, QPalette::Highlight));
    f.setForeground(palette.brush(group, QPalette::HighlightedText));
    return f;
}

} // namespace

TextControl::TextControl(QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(std::make_unique<PagedDocument>())
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // paintEvent fills the whole clip rectangle in both modes (page colour or white), so the
    // viewport is not cleared before each paint.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
    connect(m_doc.get(), &PagedDocument::layoutChanged, this, &TextControl::onLayoutChanged);
    connect(m_doc.get(), &PagedDocument::marksChanged, viewport(), qOverload<>(&QWidget::update));
    // This is connected to the QTextDocument itself rather than to layoutChanged, so each edit
    // clamps the selection and marks the full-width copy stale straight away.
    connect(m_doc->document(), &QTextDocument::contentsChange, this, &TextControl::onContentChanged);
}

TextControl::~TextControl() = default;

QTextDocument* TextControl::document() const
{
    return m_doc->document();
}

// ---------------------------------------------------------------------------------------------
// Content

IoResult TextControl::load(const QString& fileName, Format format)
{
    // Only a successful load resets the caret to the start and scrolls to the top. A failed one
    // leaves the view and selection as they were.
    const IoResult r = loadFile(*m_doc, fileName, format);
    if (r) {
        setSelectionInternal(0, 0);
        verticalScrollBar()->setValue(0);
        documentWasReplaced();
    }
    return r;
}

IoResult TextControl::loadData(const QByteArray& data, Format format)
{
    const IoResult r = textcontrol::loadData(*m_doc, data, format);
    if (r) {
        setSelectionInternal(0, 0);
        verticalScrollBar()->setValue(0);
        documentWasReplaced();
    }
    return r;
}

IoResult TextControl::save(const QString& fileName, Format format) const
{
    return saveFile(*m_doc, fileName, format);
}

void TextControl::setHtml(const QString& html)
{
    m_doc->setHtml(html);
    setSelectionInternal(0, 0);
    verticalScrollBar()->setValue(0);
    documentWasReplaced();
}

void TextControl::setPlainText(const QString& text)
{
    m_doc->setPlainText(text);
    setSelectionInternal(0, 0);
    verticalScrollBar()->setValue(0);
    documentWasReplaced();
}

void TextControl::clear()
{
    m_doc->clear();
    setSelectionInternal(0, 0);
    documentWasReplaced();
}

// Called after every whole-document replacement, so that listeners hear the document's state anew.
void TextControl::documentWasReplaced()
{
    // Another document: its page, page count, section and first page in view are reported anew,
    // even where they equal the old document's, and the count then follows its pagination.
    m_lastPage = m_lastPageCount = m_lastSection = m_lastSectionCount = m_lastVisible = -1;
    scheduleStateUpdate();
    emit documentReplaced();
}

void TextControl::onContentChanged()
{
    // The full-width clone is a copy, so any edit must copy it again on its next use.
    m_flowDirty = true;
    // characterCount counts the final paragraph separator, so the last caret position is count -
    // 1. An edit that shortens the text pulls the anchor and position back to the new end.
    const int length = document()->characterCount() - 1;
    if (m_anchor > length || m_position > length)
        setSelectionInternal(std::min(m_anchor, length), std::min(m_position, length));
}

void TextControl::onLayoutChanged()
{
    // m_viewDirty makes the next paint, hit test, caret scroll or page scroll rebuild m_pageRects
    // before reading it.
    m_viewDirty = true;
    m_flowDirty = true;
    viewport()->update();
    scheduleStateUpdate();
    // The scroll ranges follow on the next turn of the event loop, once per burst of changes.
    if (!m_relayoutPending) {
        m_relayoutPending = true;
        QTimer::singleShot(0, this, [this] {
            m_relayoutPending = false;
            // A paint or hit test before the timer fires may already have rebuilt the geometry and
            // cleared the flag. In that case nothing is left to do.
            if (m_viewDirty)
                relayoutView();
        });
    }
}

// ---------------------------------------------------------------------------------------------
// View geometry

double TextControl::scale() const
{
    // Pixels per layout unit. For example, 150 % on a 144 dpi screen gives 1.5 * 144 / 96 = 2.25.
    return m_zoom / 100.0 * logicalDpiY() / kLayoutDpi;
}

void TextControl::relayoutView()
{
    m_viewDirty = false;
    m_pageRects.clear();
    const double s = scale();
    if (m_viewMode == ViewMode::Page) {
        bool complete = false;
        const int count = m_doc->pagesSoFar(&complete);
        // pagesSoFar reports only the pages already laid out. The rest arrive through
        // schedulePagination, whose steps call back here as the count grows.
        if (!complete)
            schedulePagination();
        m_pageRects.reserve(size_t(count));
        double y = kPageGap;
        double widest = 0;
        for (int i = 0; i < count; ++i) {
            const QSizeF units = m_doc->pageSizeUnits(i);
            // Page sizes are rounded to whole pixels, so pages sit on pixel edges. For example,
            // A4's 11906 twips are 793.7 units, which become 794 px at 100 % on a 96 dpi screen.
            const QSizeF px(std::round(units.width() * s), std::round(units.height() * s));
            m_pageRects.emplace_back(QPointF(0, y), px);
            widest = std::max(widest, px.width());
            y += px.height() + kPageGap;
        }
        // The content is as wide as the widest page plus a gap on each side. pageRectInView
        // centres narrower pages inside that width.
        m_contentWidth = widest + 2 * kPageGap;
        m_contentHeight = y;
    } else {
        ensureFlowLayout();
        m_contentWidth = viewport()->width();
        // The flow is wrapped to the viewport's width, so this mode has no horizontal scrolling.
        m_contentHeight = m_flow->documentLayout()->documentSize().height() * s;
    }
    updateScrollBars();
}

void TextControl::schedulePagination()
{
    // At most one pagination step is queued at a time. Calls made while one is waiting do nothing.
    if (m_paginationPending)
        return;
    m_paginationPending = true;
    // Short steps between events: the first pages show at once, the rest follow while the
    // user reads, and the view never freezes.
    QTimer::singleShot(0, this, [this] {
        m_paginationPending = false;
        const int before = int(m_pageRects.size());
        // Returns after about kPaginationStepMs, leaving the event loop free between steps.
        const bool complete = m_doc->layoutMore(kPaginationStepMs);
        // In full-width mode a step only updates the state signals. The page rectangles are
        // rebuilt when setViewMode switches back to pages.
        if (m_viewMode == ViewMode::Page && (complete || m_doc->pagesSoFar() != before)) {
            // Pages are only added below the known ones: the view is drawn again when it shows
            // the end of the known pages or the pages' width (their centring) changed.
            const double oldWidth = m_contentWidth;
            const double oldHeight = m_contentHeight;
            relayoutView();
            if (m_contentWidth != oldWidth ||
                oldHeight < verticalScrollBar()->value() + viewport()->height() + kPageGap)
                viewport()->update();
        }
        scheduleStateUpdate();
        // The step queues the next one until layoutMore reports that the whole document is
        // paginated. A later relayoutView on an incomplete document starts the chain again.
        if (!complete)
            schedulePagination();
    });
}


void TextControl::updateScrollBars()
{
    const QSize vp = viewport()->size();
    // Rounding the content size up keeps its last fractional pixel reachable. A viewport larger
    // than the content gives a range of 0.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_contentHeight)) - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_contentWidth)) - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
}

void TextControl::ensureFlowLayout() const
{
    const double s = scale();
    // The wrap width is in layout units. An 800 px viewport at scale 2 wraps at 400 units, and the
    // width never drops below 50 units, even for a very narrow viewport.
    const double width = std::max(50.0, viewport()->width() / s);
    if (!m_flow || m_flowDirty) {
        m_flow.reset(document()->clone());
        m_flow->setUndoRedoEnabled(false);
        // Design metrics keep line breaks free of the screen's font hinting, so zooming only
        // scales the flow.
        m_flow->setUseDesignMetrics(true);
        QTextFrameFormat f = m_flow->rootFrame()->frameFormat();
        f.setLeftMargin(kFlowMargin);
        f.setRightMargin(kFlowMargin);
        f.setTopMargin(kFlowMargin / 2);
        // These margins are in layout units: 24 left and right, 12 at the top. firstVisiblePage
        // hit-tests at x = kFlowMargin so that it lands in the text.
        f.setBottomMargin(kFlowMargin);
        m_flow->rootFrame()->setFrameFormat(f);
        m_flowDirty = false;
        // -1 forces setTextWidth below, because a fresh clone has no text width set yet.
        m_flowWidth = -1;
    }
    // Changes under half a unit do not re-wrap the text.
    if (std::abs(m_flowWidth - width) > 0.5) {
        m_flow->setTextWidth(width);
        m_flowWidth = width;
    }
}

// Gives a page's rectangle in viewport coordinates, or an empty rectangle for an unknown page.
QRectF TextControl::pageRectInView(int page) const
{
    if (page < 0 || page >= int(m_pageRects.size()))
        return {};
    QRectF r = m_pageRects[size_t(page)];
    const double vw = viewport()->width();
    double x;
    // When everything fits, the page is centred in the viewport: a 794 px page in a 1000 px
    // viewport starts at x = 103. Otherwise it is centred within the content width and moved by
    // the horizontal scroll.
    if (m_contentWidth <= vw)
        x = std::round((vw - r.width()) / 2);
    else
        x = kPageGap + std::round((m_contentWidth - 2 * kPageGap - r.width()) / 2) -
            horizontalScrollBar()->value();
    r.moveTo(x, r.top() - verticalScrollBar()->value());
    return r;
}

int TextControl::viewTopPage() const
{
    if (m_pageRects.empty())
        return 0;
    // The first page whose paper reaches below the view's top edge (a gap above a page belongs
    // to the page below it, so a page scrolled to is the first visible one).
    const double y = verticalScrollBar()->value();
    // Finds the first rectangle whose bottom lies below y. A y inside the gap under page i
    // therefore selects page i + 1, and a y past the last page selects the last page.
    auto it = std::upper_bound(m_pageRects.begin(), m_pageRects.end(), y,
                               [](double v, const QRectF& r) { return v < r.bottom(); });
    if (it == m_pageRects.end())
        return int(m_pageRects.size()) - 1;
    return int(it - m_pageRects.begin());
}

int TextControl::hitTestView(const QPoint& point) const
{
    const double s = scale();
    if (m_viewMode == ViewMode::FullWidth) {
        ensureFlowLayout();
        const QPointF p((point.x() + horizontalScrollBar()->value()) / s,
                        (point.y() + verticalScrollBar()->value()) / s);
        // A miss (-1) becomes position 0.
        return std::max(0, m_flow->documentLayout()->hitTest(p, Qt::FuzzyHit));
    }
    if (m_viewDirty)
        const_cast<TextControl*>(this)->relayoutView();
    if (m_pageRects.empty())
        return 0;
    // The page under the point, or the nearest one above or below it.
    const double y = point.y() + verticalScrollBar()->value();
    // Finds the first page whose bottom is at or below y. A point in a gap picks the page below
    // it, and a point past the last page picks the last page.
    auto it = std::lower_bound(m_pageRects.begin(), m_pageRects.end(), y,
                               [](const QRectF& r, double v) { return r.bottom() < v; });
    int page = it == m_pageRects.end() ? int(m_pageRects.size()) - 1 : int(it - m_pageRects.begin());
    const QRectF rect = pageRectInView(page);
    QPointF local((point.x() - rect.left()) / s, (point.y() - rect.top()) / s);
    const QSizeF units = m_doc->pageSizeUnits(page);
    // The point is pulled onto the paper. A point below the page goes one unit inside its bottom
    // edge, and a point above it goes to the top edge.
    local.setX(std::clamp(local.x(), 0.0, units.width()));
    if (local.y() < 0) {
        local.setY(0);
    } else if (local.y() > units.height()) {
        local.setY(units.height() - 1);
    }
    const int hit = m_doc->hitTest(page, local);
    // When the document finds no position, the caret's position is returned, so a click there
    // leaves the selection where it is.
    return hit < 0 ? m_position : hit;
}

// ---------------------------------------------------------------------------------------------
// View settings

void TextControl::setViewMode(ViewMode mode)
{
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    m_viewDirty = true;
    // The rectangles and content size differ completely between the modes, so they are rebuilt at
    // once and the caret is brought back into view.
    relayoutView();
    ensurePositionVisible(m_position);
    viewport()->update();
    emit viewModeChanged(mode);
    scheduleStateUpdate();
}

int TextControl::zoomStep(int percent, bool larger)
{
    return commandbars::ZoomStep(percent, larger, {kMinZoom, kMaxZoom});
}

void TextControl::setZoom(int percent)
{
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    if (percent == m_zoom)
        return;
    // Keep the text at the top of the view in place.
    int anchorPage = -1;
    double fraction = 0;
    // Records the page at the top of the view and how far down it the view starts, as a fraction.
    // This is done only when the rectangles are current, since stale ones would name the wrong
    // page. Otherwise the fraction is taken over the whole content height.
    if (m_viewMode == ViewMode::Page && !m_viewDirty && !m_pageRects.empty()) {
        anchorPage = viewTopPage();
        const QRectF r = m_pageRects[size_t(anchorPage)];
        // max guards against dividing by a zero page height.
        fraction = (verticalScrollBar()->value() - r.top()) / std::max(1.0, r.height());
    } else if (m_contentHeight > 0) {
        fraction = verticalScrollBar()->value() / m_contentHeight;
    }
    m_zoom = percent;
    relayoutView();
    if (anchorPage >= 0 && anchorPage < int(m_pageRects.size())) {
        const QRectF r = m_pageRects[size_t(anchorPage)];
        // The view returns to the same fraction of the same page at the new size. For example, a
        // quarter of the way down page 3 stays a quarter of the way down page 3.
        verticalScrollBar()->setValue(int(std::round(r.top() + fraction * r.height())));
    } else {
        verticalScrollBar()->setValue(int(std::round(fraction * m_contentHeight)));
    }
    viewport()->update();
    emit zoomChanged(m_zoom);
    scheduleStateUpdate();
}

void TextControl::setPageColor(const QColor& color)
{
    m_pageColor = color;
    viewport()->update();
}

Footer TextControl::footer() const
{
    return m_doc->footer();
}

void TextControl::setFooter(const Footer& footer)
{
    m_doc->setFooter(footer);
}

// ---------------------------------------------------------------------------------------------
// Pages and sections

int TextControl::pageCount() const
{
    return m_doc->pageCount();
}

int TextControl::currentPage() const
{
    // pageAt is 0-based, and the view reports pages from 1.
    return m_doc->pageAt(m_position) + 1;
}

int TextControl::firstVisiblePage() const
{
    if (m_viewMode == ViewMode::FullWidth) {
        ensureFlowLayout();
        const double s = scale();
        // Finds the text one unit below the top edge of the flow, then maps that position to its
        // page in the paginated layout.
        const int pos = m_flow->documentLayout()->hitTest(
            QPointF(kFlowMargin, verticalScrollBar()->value() / s + 1), Qt::FuzzyHit);
        return m_doc->pageAt(std::max(0, pos)) + 1;
    }
    if (m_viewDirty)
        const_cast<TextControl*>(this)->relayoutView();
    return viewTopPage() + 1;
}

int TextControl::sectionCount() const
{
    return m_doc->sectionCount();
}

int TextControl::currentSection() const
{
    return m_doc->sectionAt(m_position) + 1;
}

void TextControl::scrollToPage(int page)
{
    if (m_viewMode == ViewMode::FullWidth) {
        // Full-width mode has no page rectangles, so the view scrolls to the first position drawn
        // on that page instead.
        ensurePositionVisible(m_doc->pagePositionRange(page - 1).first);
        return;
    }
    if (m_viewDirty)
        relayoutView();
    if (m_pageRects.empty())
        return;
    // Pages beyond those laid out so far land on the last known page.
    page = std::clamp(page, 1, int(m_pageRects.size()));
    // Stops half a gap above the page, so its top edge shows with a little space above it.
    verticalScrollBar()->setValue(int(m_pageRects[size_t(page - 1)].top() - kPageGap / 2));
}

// ---------------------------------------------------------------------------------------------
// Caret and selection

void TextControl::setSelectionInternal(int anchor, int position)
{
    const int length = document()->characterCount() - 1;
    // Positions are clamped to 0 through the document's last position. max(0, ...) keeps the range
    // valid when the document is empty: a request for -5 or 10000 lands on 0 or on the end.
    anchor = std::clamp(anchor, 0, std::max(0, length));
    position = std::clamp(position, 0, std::max(0, length));
    const bool changed = anchor != m_anchor || position != m_position;
    const bool moved = position != m_position;
    m_anchor = anchor;
    m_position = position;
    // selectionChanged fires when either end moves. cursorPositionChanged fires only when the
    // position end moves.
    if (changed) {
        viewport()->update();
        emit selectionChanged();
    }
    if (moved)
        emit cursorPositionChanged(m_position);
    scheduleStateUpdate();
}

void TextControl::setCursorPosition(int position)
{
    setSelectionInternal(position, position);
}

void TextControl::select(int start, int length)
{
    // A negative length is treated as 0, which gives a caret at `start`.
    setSelectionInternal(start, start + std::max(0, length));
}

TextRange TextControl::selection() const
{
    // The range is normalised, so its start is the smaller end whichever way the selection was
    // dragged.
    const int a = std::min(m_anchor, m_position);
    return {a, std::abs(m_position - m_anchor)};
}

QString TextControl::selectedText() const
{
    QTextCursor c(document());
    c.setPosition(m_anchor);
    c.setPosition(m_position, QTextCursor::KeepAnchor);
    QString text = c.selection().toPlainText();
    // Non-breaking spaces are copied out as ordinary spaces.
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

void TextControl::selectAll()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setSelectionInternal(0, document()->characterCount() - 1);
    QGuiApplication::restoreOverrideCursor();
}

void TextControl::copy() const
{
    if (!hasSelection())
        return;
    QTextCursor c(document());
    c.setPosition(m_anchor);
    c.setPosition(m_position, QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment = c.selection();
    // The clipboard gets three forms: plain text, HTML, and RTF written from a scratch document
    // that holds only the fragment. The RTF is offered under both common MIME names, and the
    // clipboard takes ownership of the data on release.
    auto mime = std::make_unique<QMimeData>();
    QString text = fragment.toPlainText();
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    mime->setText(text);
    mime->setHtml(fragment.toHtml());
    QTextDocument piece;
    QTextCursor(&piece).insertFragment(fragment);
    const QByteArray rtf = richtext::writeRtf(piece);
    mime->setData(QStringLiteral("text/rtf"), rtf);
    mime->setData(QStringLiteral("application/rtf"), rtf);
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

void TextControl::copyAll()
{
    // With updates off, the whole-document selection is never painted. Afterwards the caret goes
    // to 0, not back to the earlier selection.
    setUpdatesEnabled(false);
    selectAll();
    copy();
    setSelectionInternal(0, 0);
    setUpdatesEnabled(true);
}

void TextControl::ensurePositionVisible(int position)
{
    const double s = scale();
    const int vh = viewport()->height();
    double top = 0;
    double height = 0;
    double left = 0;
    if (m_viewMode == ViewMode::Page) {
        if (m_viewDirty)
            relayoutView();
        int page = 0;
        const QRectF caret = m_doc->caretRect(position, &page);
        // The caret lies past the pages laid out so far. pageCount paginates the whole document,
        // and relayoutView then picks up the new pages.
        if (page >= int(m_pageRects.size())) {
            m_doc->pageCount(); // a place past the pages laid out so far: finish them now
            relayoutView();
        }
        if (page < 0 || page >= int(m_pageRects.size()))
            return;
        const QRectF r = m_pageRects[size_t(page)];
        top = r.top() + caret.top() * s;
        height = std::max(1.0, caret.height() * s);
        // In page mode the horizontal target is the caret's x on the page plus the kPageGap offset
        // that applies when pages are wider than the viewport. In full-width mode `left` stays 0.
        left = caret.left() * s + (m_contentWidth > viewport()->width() ? kPageGap : 0);
    } else {
        ensureFlowLayout();
        const QTextBlock block = m_flow->findBlock(position);
        if (!block.isValid() || !block.layout())
            return;
        const QRectF br = m_flow->documentLayout()->blockBoundingRect(block);
        const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
        // This is the caret's line inside the clone's block, in layout units scaled to pixels.
        // Without a valid line, the whole block is used.
        top = (br.top() + (line.isValid() ? line.y() : 0)) * s;
        height = (line.isValid() ? line.height() : br.height()) * s;
    }
    const int value = verticalScrollBar()->value();
    if (top < value || top + height > value + vh)
        verticalScrollBar()->setValue(int(top - vh / 3.0));
    const int hv = horizontalScrollBar()->value();
    const int vw = viewport()->width();
    // Horizontal scrolling happens only when there is a horizontal range. It keeps a 20 px margin
    // at the right edge.
    if (horizontalScrollBar()->maximum() > 0 && (left < hv || left > hv + vw - 20))
        horizontalScrollBar()->setValue(int(left - vw / 3.0));
}

// ---------------------------------------------------------------------------------------------
// Find and mark

int TextControl::find(const QString& text, int from, FindFlags flags)
{
    // The hit becomes the selection and is scrolled into view. The caller gets its start, or -1
    // with the selection unchanged.
    const TextRange hit = m_doc->find(text, from, flags);
    if (!hit.isValid())
        return -1;
    setSelectionInternal(hit.start, hit.end());
    ensurePositionVisible(hit.start);
    return hit.start;
}

int TextControl::markAll(const QString& text, FindFlags flags)
{
    const int count = m_doc->markAll(text, flags);
    // The first mark in the list gets a collapsed caret, which replaces any selection.
    if (count > 0)
        setSelectionInternal(m_doc->marks().front().start, m_doc->marks().front().start);
    viewport()->update();
    return count;
}

void TextControl::clearMarks()
{
    m_doc->clearMarks();
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Page setup and printing

PageSetup TextControl::pageSetup() const
{
    // Page setup follows the section that holds the caret.
    return m_doc->pageSetup(m_doc->sectionAt(m_position));
}

void TextControl::setPageSetup(const PageSetup& page, Scope scope)
{
    if (scope == Scope::WholeDocument)
        m_doc->setPageSetupAll(page);
    else
        m_doc->setPageSetup(m_doc->sectionAt(m_position), page);
}

void TextControl::renderPage(QPainter* painter, int page, const QRectF& target) const
{
    // The view's page numbers start at 1, and the document's start at 0.
    m_doc->renderPage(painter, page - 1, target);
}

bool TextControl::print(QPrinter* printer, QString* error) const
{
    return m_doc->print(printer, error);
}

// ---------------------------------------------------------------------------------------------
// State signals

void TextControl::scheduleStateUpdate()
{
    if (m_stateUpdatePending)
        return;
    // Any number of calls before the next event loop turn produce a single updateStates.
    m_stateUpdatePending = true;
    QTimer::singleShot(0, this, &TextControl::updateStates);
}

void TextControl::updateStates()
{
    m_stateUpdatePending = false;
    // The count is pagesSoFar, so while pagination runs currentPageChanged repeats with a growing
    // count.
    const int count = m_doc->pagesSoFar();
    const int page = currentPage();
    // Each signal fires only when its values differ from the last ones reported.
    // documentWasReplaced resets those values to -1 to force every signal once.
    if (page != m_lastPage || count != m_lastPageCount) {
        m_lastPage = page;
        m_lastPageCount = count;
        emit currentPageChanged(page, count);
    }
    const int sections = sectionCount();
    const int section = currentSection();
    if (section != m_lastSection || sections != m_lastSectionCount) {
        m_lastSection = section;
        m_lastSectionCount = sections;
        emit currentSectionChanged(section, sections);
    }
    const int visible = firstVisiblePage();
    if (visible != m_lastVisible) {
        m_lastVisible = visible;
        emit firstVisiblePageChanged(visible);
    }
    if (hasSelection() != m_lastCopy) {
        m_lastCopy = hasSelection();
        emit copyAvailable(m_lastCopy);
    }
}

// ---------------------------------------------------------------------------------------------
// Events

void TextControl::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect clip = event->rect();
    const double s = scale();
    const bool focused = true; // a read-only view keeps its selection plainly visible
    const TextRange sel = selection();

    if (m_viewMode == ViewMode::FullWidth) {
        p.fillRect(clip, Qt::white);
        ensureFlowLayout();
        p.save();
        p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        p.scale(s, s);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.cursorPosition = -1;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        ctx.clip =
            QRectF((clip.left() + horizontalScrollBar()->value()) / s,
                   (clip.top() + verticalScrollBar()->value()) / s, clip.width() / s, clip.height() / s);
        // Marks and the selection only where the view shows them.
        const int from = m_flow->documentLayout()->hitTest(ctx.clip.topLeft(), Qt::FuzzyHit);
        const int to = m_flow->documentLayout()->hitTest(ctx.clip.bottomRight(), Qt::FuzzyHit);
        const int lo = std::max(0, from - 1);
        const int hi = to < 0 ? document()->characterCount() : to + 1;
        QTextCharFormat markFormat;
        markFormat.setBackground(PagedDocument::markColor());
        const auto& marks = m_doc->marks();
        // The search skips marks that end before `lo`, which relies on marks() being ordered by
        // position.
        auto it = std::lower_bound(marks.begin(), marks.end(), lo,
                                   [](const TextRange& m, int v) { return m.end() < v; });
        for (; it != marks.end() && it->start <= hi; ++it) {
            QAbstractTextDocumentLayout::Selection sx;
            sx.cursor = QTextCursor(m_flow.get());
            sx.cursor.setPosition(it->start);
            sx.cursor.setPosition(it->end(), QTextCursor::KeepAnchor);
            sx.format = markFormat;
            ctx.selections.append(sx);
        }
        // The selection is appended after the marks, so it paints over them.
        if (sel.length > 0) {
            QAbstractTextDocumentLayout::Selection sx;
            sx.cursor = QTextCursor(m_flow.get());
            sx.cursor.setPosition(sel.start);
            sx.cursor.setPosition(sel.end(), QTextCursor::KeepAnchor);
            sx.format = selectionFormat(palette(), focused);
            ctx.selections.append(sx);
        }
        m_flow->documentLayout()->draw(&p, ctx);
        p.restore();
        return;
    }

    if (m_viewDirty)
        relayoutView();
    // The whole clip is filled with the page colour first. Paper, shadows and edges are drawn over
    // it.
    p.fillRect(clip, m_pageColor);
    if (m_pageRects.empty())
        return;
    RenderOptions options;
    options.marks = true;
    options.selection = sel;
    const QTextCharFormat sf = selectionFormat(palette(), focused);
    options.selectionColor = sf.background().color();
    options.selectionTextColor = sf.foreground().color();

    const double top = verticalScrollBar()->value() + clip.top();
    const double bottom = verticalScrollBar()->value() + clip.bottom();
    // Drawn pages are those whose rectangles come within 8 px above or below the clip, which also
    // covers their shadows.
    auto it = std::lower_bound(m_pageRects.begin(), m_pageRects.end(), top - 8,
                               [](const QRectF& r, double v) { return r.bottom() < v; });
    for (; it != m_pageRects.end() && it->top() <= bottom + 8; ++it) {
        const int page = int(it - m_pageRects.begin());
        const QRectF r = pageRectInView(page);
        // A soft shadow below and right of the paper, then a hairline edge.
        p.setPen(Qt::NoPen);
        // Four rectangles are offset 0.75 to 3 px right and 1 to 4 px down, with alpha from 14 at
        // the farthest to 56 at the nearest. Where they overlap, the shadow darkens close to the
        // paper.
        for (int i = 4; i >= 1; --i) {
            p.setBrush(QColor(0, 0, 0, 14 * (5 - i)));
            p.drawRect(r.translated(i * 0.75, i).adjusted(-0.5, -0.5, 0.5, 0.5));
        }
        m_doc->renderPage(&p, page, r, options);
        // The edge is drawn after the page so that it lies over the paper's border.
        p.setPen(QPen(QColor(0, 0, 0, 50), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}

void TextControl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only the flowing text depends on the viewport width. In page mode a resize changes only the
    // scroll ranges and the centring.
    if (m_viewMode == ViewMode::FullWidth)
        relayoutView();
    else
        updateScrollBars();
    scheduleStateUpdate();
}

void TextControl::scrollContentsBy(int, int)
{
    // The whole viewport is repainted rather than shifted, because paintEvent places every page
    // from the scroll values.
    viewport()->update();
    scheduleStateUpdate();
}

void TextControl::wheelEvent(QWheelEvent* event)
{
    // Ctrl with the wheel zooms one step in the wheel's direction and does not scroll.
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        if (delta != 0)
            setZoom(zoomStep(m_zoom, delta > 0));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TextControl::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    if (event == QKeySequence::ZoomIn) {
        setZoom(zoomStep(m_zoom, true));
        return;
    }
    if (event == QKeySequence::ZoomOut) {
        setZoom(zoomStep(m_zoom, false));
        return;
    }
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // These keys only scroll. Ctrl+Home and Ctrl+End also move the caret to the start or end, but
    // no key moves it line by line.
    switch (event->key()) {
    case Qt::Key_PageDown:
        v->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    case Qt::Key_PageUp:
        v->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_Down:
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_Up:
        v->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Right:
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_Left:
        h->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Home:
        if (ctrl)
            setCursorPosition(0);
        v->setValue(0);
        return;
    case Qt::Key_End:
        if (ctrl)
            setCursorPosition(document()->characterCount() - 1);
        v->setValue(v->maximum());
        return;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TextControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int pos = hitTestView(event->position().toPoint());
    // Shift extends the selection from the existing anchor.
    if (event->modifiers() & Qt::ShiftModifier)
        setSelectionInternal(m_anchor, pos);
    else
        setSelectionInternal(pos, pos);
    m_selecting = true;
    m_lastMouse = event->position().toPoint();
}

void TextControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    m_lastMouse = event->position().toPoint();
    setSelectionInternal(m_anchor, hitTestView(m_lastMouse));
    // While a drag is outside the viewport, the timer keeps scrolling and extending the selection.
    if (!viewport()->rect().contains(m_lastMouse)) {
        if (!m_autoScroll.isActive())
            m_autoScroll.start(kAutoScrollMs, this);
    } else {
        m_autoScroll.stop();
    }
}

void TextControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_selecting = false;
        m_autoScroll.stop();
        // On platforms with a selection clipboard, the finished selection is placed there as plain
        // text.
        if (hasSelection() && QGuiApplication::clipboard()->supportsSelection()) {
            QTextCursor c(document());
            c.setPosition(m_anchor);
            c.setPosition(m_position, QTextCursor::KeepAnchor);
            QGuiApplication::clipboard()->setText(c.selection().toPlainText(), QClipboard::Selection);
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TextControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QTextCursor c(document());
    c.setPosition(hitTestView(event->position().toPoint()));
    // A double click selects the word under the clicked position.
    c.select(QTextCursor::WordUnderCursor);
    setSelectionInternal(c.anchor(), c.position());
}

void TextControl::contextMenuEvent(QContextMenuEvent* event)
{
    emit contextMenuRequested(event->globalPos());
    event->accept();
}

void TextControl::timerEvent(QTimerEvent* event)
{
    // The base class handles every timer except the auto-scroll one.
    if (event->timerId() != m_autoScroll.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    const QRect vp = viewport()->rect();
    int dy = 0;
    // The scroll step is the pointer's distance outside the viewport, so a farther drag scrolls
    // faster: 30 px above the top scrolls up 30 px every kAutoScrollMs.
    if (m_lastMouse.y() < vp.top())
        dy = m_lastMouse.y() - vp.top();
    else if (m_lastMouse.y() > vp.bottom())
        dy = m_lastMouse.y() - vp.bottom();
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
    setSelectionInternal(m_anchor, hitTestView(m_lastMouse));
}

void TextControl::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Selection colours come from the palette, so a change of activation or palette repaints the
    // viewport.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange)
        viewport()->update();
}

} // namespace textcontrol
