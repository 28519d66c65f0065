/*
 * Lays the pages of a PageSource out as a grid of equal cells, each the size of the largest page
 * at the current scale, and paints only the rows in view. relayout() derives the scale from the
 * zoom mode and viewport, then the cell, column count, content size and scroll ranges. pageRect()
 * and currentPage() read the scroll bars directly, so scrolling only needs a repaint. Page
 * pictures are cached by page and pixel size; a page its source cannot draw yet is left white and
 * a short single-shot timer repaints later. emitState() turns changes of current page, page count
 * or zoom into signals.
 */
#include "output/pagepreview.h"

#include "commandbars/theme.h"
#include "textcontrol/pagesetup.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace output {

namespace {
constexpr int kGap = 18;             // pixels between pages and around them
constexpr int kMinThumbHeight = 150; // thumbnails: at least this tall
} // namespace

// The retry timer only repaints: the next paintEvent asks the source again for any page it could
// not draw, and a theme change repaints with the new workspace colour.
PagePreview::PagePreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("vp"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // Pictures of about 64 MB; the cost unit is a kilobyte.
    m_pictures.setMaxCost(64 * 1024);
    m_retry.setSingleShot(true);
    m_retry.setInterval(120);
    connect(&m_retry, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    connect(&commandbars::ThemeManager::instance(), &commandbars::ThemeManager::themeChanged, viewport(),
            qOverload<>(&QWidget::update));
}

void PagePreview::setSource(PageSource* source)
{
    m_source = source;
    refresh();
}

void PagePreview::refresh()
{
    m_pictures.clear();
    relayout();
    viewport()->update();
}

void PagePreview::setZoomMode(ZoomMode mode)
{
    // Read before m_mode changes, while zoom() still derives the percentage from the old mode's
    // scale, so switching to a free zoom keeps the size on screen.
    if (mode == ZoomMode::Percent)
        m_percent = zoom();
    // Taken before relayout, because the new scale moves every row.
    const int page = currentPage();
    m_mode = mode;
    relayout();
    scrollToPage(page);
    viewport()->update();
}

int PagePreview::zoom() const
{
    // In a fitted mode the percentage comes from the scale: at 96 dpi one twip is 96/1440 ≈ 0.0667
    // pixel, so a scale of 0.0642 shows as 96%.
    if (m_mode == ZoomMode::Percent || m_scale <= 0)
        return m_percent;
    return std::max(1, int(std::lround(m_scale / pixelsPerTwip() * 100.0)));
}

void PagePreview::setZoom(int percent)
{
    const int page = currentPage();
    m_percent = std::clamp(percent, kMinZoom, kMaxZoom);
    m_mode = ZoomMode::Percent;
    relayout();
    scrollToPage(page);
    viewport()->update();
}

void PagePreview::zoomIn()
{
    // Snaps to the next multiple of the step: 100 gives 125, 90 gives 100.
    setZoom((zoom() / kZoomStep + 1) * kZoomStep);
}

void PagePreview::zoomOut()
{
    const int now = zoom();
    // Steps to the previous multiple of the step: 100 gives 75, 90 gives 75; at 25 or below it
    // drops to the minimum, 10.
    setZoom(now <= kZoomStep ? kMinZoom : ((now + kZoomStep - 1) / kZoomStep - 1) * kZoomStep);
}

int PagePreview::pageCount() const
{
    return m_pageCount;
}

double PagePreview::pixelsPerTwip() const
{
    return logicalDpiX() / textcontrol::kTwipsPerInch;
}

void PagePreview::relayout()
{
    // A negative count from the source is treated as no pages.
    m_pageCount = m_source ? std::max(0, m_source->pageCount()) : 0;
    m_sizes.assign(size_t(m_pageCount), QSizeF());
    double maxW = 0;
    double maxH = 0;
    for (int p = 0; p < m_pageCount; ++p) {
        QSizeF s = m_source->pageSizeTwips(p);
        // A sheet with a non-positive side takes the fallback size, which also sizes the empty
        // layout below.
        if (s.width() <= 0 || s.height() <= 0)
            s = QSizeF(11906, 16838);
        m_sizes[size_t(p)] = s;
        maxW = std::max(maxW, s.width());
        maxH = std::max(maxH, s.height());
    }
    if (m_pageCount == 0) {
        maxW = 11906;
        maxH = 16838;
    }
    // At least one pixel, so a hidden or collapsed viewport still gives finite divisions.
    const double vw = std::max(1, viewport()->width());
    const double vh = std::max(1, viewport()->height());
    m_columns = 1;
    switch (m_mode) {
    case ZoomMode::Percent:
        m_scale = m_percent / 100.0 * pixelsPerTwip();
        break;
    case ZoomMode::PageWidth:
        m_scale = (vw - 2 * kGap) / maxW;
        break;
    case ZoomMode::WholePage:
        m_scale = std::min((vw - 2 * kGap) / maxW, (vh - 2 * kGap) / maxH);
        break;
    case ZoomMode::TwoPages:
        m_columns = m_pageCount > 1 ? 2 : 1;
        // Each page gets half the width left after three gaps, and the smaller of that and the
        // height fit wins; a single page stays in one column.
        m_scale = std::min((vw - (m_columns + 1) * kGap) / (m_columns * maxW), (vh - 2 * kGap) / maxH);
        break;
    case ZoomMode::Thumbnails: {
        // Three rows fill the height, but never shorter than 150 pixels. With a 600 by 800
        // viewport: (600 - 72) / 3 = 176 pixels, a cell about 124 wide, and (800 - 18) / (124 +
        // 18) gives 5 columns.
        const double height = std::max<double>(kMinThumbHeight, (vh - 4 * kGap) / 3.0);
        m_scale = height / maxH;
        const double cellW = maxW * m_scale;
        m_columns = std::max(1, int((vw - kGap) / (cellW + kGap)));
        break;
    }
    }
    // Keeps the scale positive when the viewport is smaller than the gaps, where the fits above
    // turn negative.
    m_scale = std::max(m_scale, 0.002);
    m_cell = QSize(int(std::ceil(maxW * m_scale)), int(std::ceil(maxH * m_scale)));
    const int rows = m_pageCount == 0 ? 0 : (m_pageCount + m_columns - 1) / m_columns;
    // The content is no wider than the pages it holds, so a short document in thumbnails is
    // centred rather than pushed left.
    const int columns = std::min(m_columns, std::max(1, m_pageCount));
    m_content =
        QSize(columns * m_cell.width() + (columns + 1) * kGap, rows * (m_cell.height() + kGap) + kGap);
    updateScrollBars();
    emitState();
}

void PagePreview::updateScrollBars()
{
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, m_content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(std::max(20, view.width() / 20));
    verticalScrollBar()->setRange(0, std::max(0, m_content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(std::max(20, m_cell.height() / 12));
}

QRect PagePreview::pageRect(int page) const
{
    if (page < 0 || page >= m_pageCount)
        return {};
    const int offsetX =
        std::max(0, (viewport()->width() - m_content.width()) / 2) - horizontalScrollBar()->value();
    const int column = page % m_columns;
    const int row = page / m_columns;
    const QSizeF s = m_sizes[size_t(page)];
    const int w = std::max(1, int(std::lround(s.width() * m_scale)));
    const int h = std::max(1, int(std::lround(s.height() * m_scale)));
    const int cellX = offsetX + kGap + column * (m_cell.width() + kGap);
    const int cellY = kGap + row * (m_cell.height() + kGap) - verticalScrollBar()->value();
    // A page smaller than the largest one is centred in its cell.
    return QRect(cellX + (m_cell.width() - w) / 2, cellY + (m_cell.height() - h) / 2, w, h);
}

int PagePreview::currentPage() const
{
    if (m_pageCount == 0)
        return 0;
    const int rowHeight = m_cell.height() + kGap;
    // The probe lies a third of a row (or of the viewport, when shorter) below the top, so a row
    // counts as current once it fills the upper part of the view; the result is the first page of
    // that row, from 1.
    const int probe = verticalScrollBar()->value() + std::min(viewport()->height(), rowHeight) / 3;
    const int row = std::max(0, probe / std::max(1, rowHeight));
    return std::clamp(row * m_columns + 1, 1, m_pageCount);
}

void PagePreview::scrollToPage(int page)
{
    if (m_pageCount == 0)
        return;
    page = std::clamp(page, 1, m_pageCount);
    const int row = (page - 1) / m_columns;
    // Scrolls the row's top to the top of the view, leaving the gap above it visible; the scroll
    // bar clamps values past its range.
    verticalScrollBar()->setValue(row * (m_cell.height() + kGap));
    emitState();
}

void PagePreview::emitState()
{
    const int page = currentPage();
    // Only changes are signalled; the -1 starting values make the first call always signal.
    if (page != m_lastPage || m_pageCount != m_lastCount) {
        m_lastPage = page;
        m_lastCount = m_pageCount;
        emit currentPageChanged(page, m_pageCount);
    }
    const int z = zoom();
    if (z != m_lastZoom) {
        m_lastZoom = z;
        emit zoomChanged(z);
    }
}

QImage PagePreview::pagePicture(int page, const QSize& size, bool* drawn)
{
    *drawn = true;
    // The key holds the pixel size, so a zoom or resize finds no old picture and draws anew, and
    // pictures of other sizes age out of the cache.
    const QString key = QStringLiteral("%1:%2x%3").arg(page).arg(size.width()).arg(size.height());
    if (const QImage* cached = m_pictures.object(key))
        return *cached;
    const qreal ratio = devicePixelRatioF();
    // Drawn at device pixels so sheets stay sharp on high-density screens; the cost below grows
    // with that area.
    QImage picture(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    bool ok = false;
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        ok = m_source->drawPage(painter, page, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // A failed drawing is not cached, so the page is asked for again on the next paint.
    if (!ok) {
        *drawn = false;
        return {};
    }
    const int cost = std::max<qsizetype>(1, picture.sizeInBytes() / 1024);
    // The cache owns the copy and may delete it when over 64 MB; the caller gets its own value.
    m_pictures.insert(key, new QImage(picture), cost);
    return picture;
}

void PagePreview::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const commandbars::ThemePalette& theme = commandbars::ThemeManager::instance().palette();
    p.fillRect(viewport()->rect(), theme.pageColor);
    if (!m_source || m_pageCount == 0)
        return;
    const int rowHeight = m_cell.height() + kGap;
    const int top = verticalScrollBar()->value();
    // Only rows that can reach the viewport are visited; pages in them that still fall outside are
    // skipped below.
    const int firstRow = std::max(0, (top - kGap) / std::max(1, rowHeight));
    const int lastRow = (top + viewport()->height()) / std::max(1, rowHeight);
    bool missing = false;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const int page = row * m_columns + column;
            if (page >= m_pageCount)
                break;
            const QRect r = pageRect(page);
            if (!r.intersects(viewport()->rect()))
                continue;
            // A soft shadow and a hairline edge make the sheet stand off the workspace.
            p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 45));
            p.fillRect(r.translated(1, 1), QColor(0, 0, 0, 35));
            bool drawn = false;
            const QImage picture = pagePicture(page, r.size(), &drawn);
            if (drawn)
                p.drawImage(r.topLeft(), picture);
            else {
                p.fillRect(r, Qt::white);
                missing = true;
            }
            p.setPen(QColor(0, 0, 0, 70));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (m_mode == ZoomMode::Thumbnails) {
                // Thumbnails carry their number below the sheet.
                p.setPen(theme.text);
                QFont f = font();
                f.setPixelSize(11);
                p.setFont(f);
                p.drawText(QRect(r.left(), r.bottom() + 2, r.width(), kGap - 3), Qt::AlignCenter,
                           QString::number(page + 1));
            }
        }
    }
    // One pending retry at a time; each repaint that still finds a missing page starts it again.
    if (missing && !m_retry.isActive())
        m_retry.start();
}

void PagePreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The page is read before relayout changes the scale, then scrolled back to; without pages
    // there is nothing to restore.
    const int page = currentPage();
    relayout();
    if (page > 0)
        scrollToPage(page);
}

void PagePreview::scrollContentsBy(int, int)
{
    // The scroll deltas are ignored because every page position is computed from the scroll bars
    // at paint time.
    viewport()->update();
    emitState();
}

void PagePreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        // Paging moves a whole row of the grid, so in two-page or thumbnail views it skips by the
        // column count.
        scrollToPage(currentPage() + m_columns);
        return;
    case Qt::Key_PageUp:
        scrollToPage(currentPage() - m_columns);
        return;
    case Qt::Key_Home:
        // Home and End without Ctrl fall through to the scroll area's own handling.
        if (event->modifiers() & Qt::ControlModifier) {
            scrollToPage(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            scrollToPage(m_pageCount);
            return;
        }
        break;
    case Qt::Key_Plus:
        zoomIn();
        return;
    case Qt::Key_Minus:
        zoomOut();
        return;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PagePreview::wheelEvent(QWheelEvent* event)
{
    // Ctrl with the wheel zooms one step per event whatever the delta's size, and the event is
    // accepted so the view does not also scroll.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace output
