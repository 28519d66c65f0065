#include "output/txpreviewlayout.h"

#include <algorithm>
#include <cmath>

namespace output {

QSizeF TxPageBoxSize(const QSizeF& page, int level)
{
    const double factor = level == 1 ? 0.75 : 1.0;
    return {page.width() * factor, page.height() * factor};
}

int TxFitZoom(const QSizeF& box, const QSizeF& page)
{
    if (page.width() <= 0 || page.height() <= 0)
        return 0;
    const double zh = std::nearbyint(box.height() * 100.0 / page.height());
    const double zw = std::nearbyint(box.width() * 100.0 / page.width());
    return int(std::min(zh, zw));
}

namespace {

// One direction of the zoomed layout: how far the box overflows the area (with 100 twips of
// workspace on each side) is the bar's range.
void setUpBar(double area, double box, TxScrollBar& bar)
{
    const double overflow = box + 200 - area;
    if (overflow > 0) {
        bar.range = overflow;
        bar.largeChange = area / (box + 200) * overflow;
        bar.smallChange = overflow * 0.2;
    }
}

} // namespace

TxPreviewGeometry LayoutTxPreview(const TxPreviewInput& in)
{
    TxPreviewGeometry g;
    const double w = std::max(0.0, in.window.width());
    const double r = std::max(0.0, std::nearbyint(in.window.height() - in.stripHeight));
    double areaW = w;
    double areaH = r;
    const bool zoomed = in.level == 1 || in.level == 2;
    g.vertical.visible = g.horizontal.visible = zoomed;
    g.vertical.place = QRectF(w - in.verticalBarWidth, in.stripHeight, in.verticalBarWidth,
                              std::max(0.0, r - in.horizontalBarHeight));
    g.horizontal.place = QRectF(0, in.stripHeight + r - in.horizontalBarHeight,
                                std::max(0.0, w - in.verticalBarWidth), in.horizontalBarHeight);

    const double pw = in.page.width();
    const double ph = in.page.height();
    if (!zoomed) {
        QSizeF box = in.lastBox;
        double left = 0;
        double top = 0;
        double bh = areaH - 300;
        double bw = ph > 0 ? std::nearbyint(bh * pw / ph) : 0;
        if (areaW - 300 >= bw) {
            top = 100;
            left = (areaW - bw) / 2;
        } else {
            bw = areaW - 300;
            bh = pw > 0 ? std::nearbyint(bw * ph / pw) : 0;
            left = 100;
            top = (areaH - bh) / 2;
        }
        // A window too small for any box keeps the last one rather than a box of no size.
        if (bw > 0 && bh > 0)
            box = QSizeF(bw, bh);
        g.previewArea = QRectF(0, in.stripHeight, areaW, areaH);
        g.pageBox = QRectF(QPointF(left, top), box);
        return g;
    }

    const QSizeF box = TxPageBoxSize(in.page, in.level);
    // The bars are shown at both zoomed levels, so the area they leave is what the box scrolls in.
    if (areaW > in.verticalBarWidth)
        areaW -= in.verticalBarWidth;
    if (areaH > in.horizontalBarHeight)
        areaH -= in.horizontalBarHeight;
    setUpBar(areaH, box.height(), g.vertical);
    setUpBar(areaW, box.width(), g.horizontal);
    const double left = std::nearbyint((areaW - box.width()) / 2);
    const double top = std::nearbyint((areaH - box.height()) / 2);
    double x = left;
    double y = top;
    // With more than 99 twips to spare the box is centred and the bar has nothing to do.
    g.horizontal.enabled = !(left > 99);
    if (g.horizontal.enabled)
        x = 100 - std::clamp(in.horizontalPosition, 0.0, g.horizontal.range);
    g.vertical.enabled = !(top > 99);
    if (g.vertical.enabled)
        y = 100 - std::clamp(in.verticalPosition, 0.0, g.vertical.range);
    g.previewArea = QRectF(0, in.stripHeight, areaW, areaH);
    g.pageBox = QRectF(QPointF(x, y), box);
    return g;
}

} // namespace output
