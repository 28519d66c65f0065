#pragma once
// The geometry of the text-control print preview (`frmPrintTXText`), widget-free and in twips:
// where the preview area, the page box and the two scroll bars go for a window size, a page size,
// a zoom level (0 fit, 1 75 %, 2 100 %) and the scroll positions; and the zoom at which the
// control draws a page into its box.
#include <QRectF>
#include <QSizeF>

namespace output {

struct TxPreviewInput
{
    QSizeF window;                 // the window's inner size
    double stripHeight = 420;      // the button strip along the top
    double verticalBarWidth = 255; // the scroll bars' thickness
    double horizontalBarHeight = 255;
    QSizeF page;                   // the page in twips
    int level = 0;                 // 0 fit, 1 75 %, 2 100 %
    double horizontalPosition = 0; // the scroll bars' positions
    double verticalPosition = 0;
    QSizeF lastBox; // the page box's size before this layout (kept when a fit fails)
};

struct TxScrollBar
{
    bool visible = false;
    bool enabled = false;
    double range = 0; // positions 0..range
    double largeChange = 0;
    double smallChange = 0;
    QRectF place; // in window coordinates
};

struct TxPreviewGeometry
{
    QRectF previewArea; // `picMain`, in window coordinates
    QRectF pageBox;     // `picPage1`, in preview-area coordinates
    TxScrollBar vertical;
    TxScrollBar horizontal;
};

// The box size of a zoom level: the page times 0.75 (level 1) or 1 (level 2); level 0 has none.
QSizeF TxPageBoxSize(const QSizeF& page, int level);
TxPreviewGeometry LayoutTxPreview(const TxPreviewInput& input);
// The zoom (percent) that makes the page fit the box: the smaller of the two rounded ratios.
int TxFitZoom(const QSizeF& box, const QSizeF& page);
// Below this zoom the box stays white.
inline constexpr int kTxMinDrawZoom = 10;

} // namespace output
