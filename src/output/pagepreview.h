#pragma once
// The page preview of the print-preview windows: the pages of a document on the theme's
// workspace colour, in one of four view modes (thumbnails, two pages, whole page, page width)
// or at a zoom percentage. Pages are drawn on demand by a PageSource and only the visible ones
// are kept as pictures, so a catalogue of thousands of pages costs no more than a short one.
#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <QSizeF>
#include <QTimer>
#include <vector>

namespace output {

// What the preview shows. Pages are counted from 0.
class PageSource
{
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    // The sheet's size in twips (1440 to the inch).
    virtual QSizeF pageSizeTwips(int page) const = 0;
    // Draws the whole sheet of `page` into `target` (the painter's white paper is already there).
    // False when it cannot be drawn now (the document is busy): the preview tries again later.
    virtual bool drawPage(QPainter& painter, int page, const QRectF& target) = 0;
};

class PagePreview : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // The view modes, numbered as the preview commands know them; Percent is a free zoom.
    enum class ZoomMode
    {
        Percent = 0,
        Thumbnails = 1,
        TwoPages = 2,
        WholePage = 3,
        PageWidth = 4,
    };
    static constexpr int kZoomStep = 25;
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;

    explicit PagePreview(QWidget* parent = nullptr);

    // The document (not owned; null shows an empty workspace). Call refresh() when its pages change.
    void setSource(PageSource* source);
    PageSource* source() const { return m_source; }
    // Pages were added, removed or redrawn: drops the pictures and lays the view out again.
    void refresh();

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    // The size at which pages are shown, in percent of their real size.
    int zoom() const;
    // A free zoom (Percent mode), clamped to 10..400.
    void setZoom(int percent);
    // The zoom plus or minus the zoom step (from any mode).
    void zoomIn();
    void zoomOut();

    int pageCount() const;
    // The page (from 1) at the top of the view; 0 without pages.
    int currentPage() const;
    void scrollToPage(int page);
    // Where page `page` (from 0) stands in the viewport (for tests).
    QRect pageRect(int page) const;

signals:
    void currentPageChanged(int page, int pageCount);
    void zoomChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void relayout();
    void updateScrollBars();
    void emitState();
    double pixelsPerTwip() const;
    QImage pagePicture(int page, const QSize& size, bool* drawn);

    PageSource* m_source = nullptr;
    ZoomMode m_mode = ZoomMode::WholePage;
    int m_percent = 100;
    // Layout: a grid of cells, each as large as the largest page at the current scale.
    double m_scale = 0; // pixels per twip
    int m_columns = 1;
    QSize m_cell;
    QSize m_content;
    int m_pageCount = 0;
    std::vector<QSizeF> m_sizes;
    QCache<QString, QImage> m_pictures;
    QTimer m_retry;
    int m_lastPage = -1;
    int m_lastCount = -1;
    int m_lastZoom = -1;
};

} // namespace output
