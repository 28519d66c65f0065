/*
 * Maps the standard papers to their portrait sizes in twips and to their names, and recognises a
 * stored page size as one of them in either orientation. makePageSetup and sanitized build on
 * those sizes. sanitized checks the margins against orientedPaperTwips, so a landscape setup is
 * measured along its wide side.
 */
#include "textcontrol/pagesetup.h"

#include <QSize>
#include <algorithm>
#include <cstdlib>

namespace textcontrol {

QSize paperSizeTwips(PaperSize paper)
{
    switch (paper) {
    case PaperSize::A4:
        return {11906, 16838};
    case PaperSize::A3:
        return {16838, 23811};
    case PaperSize::A5:
        return {8391, 11906};
    case PaperSize::B5:
        return {9978, 14173};
    case PaperSize::Letter:
        return {12240, 15840};
    case PaperSize::Legal:
        return {12240, 20160};
    case PaperSize::Custom:
        break;
    }
    // Custom, and any value outside the listed cases, give 0 x 0. makePageSetup treats that size
    // as empty.
    return {0, 0};
}

QString paperSizeName(PaperSize paper)
{
    switch (paper) {
    case PaperSize::A4:
        return QStringLiteral("A4");
    case PaperSize::A3:
        return QStringLiteral("A3");
    case PaperSize::A5:
        return QStringLiteral("A5");
    case PaperSize::B5:
        return QStringLiteral("B5");
    case PaperSize::Letter:
        return QStringLiteral("Letter");
    case PaperSize::Legal:
        return QStringLiteral("Legal");
    case PaperSize::Custom:
        break;
    }
    return QStringLiteral("Custom");
}

PaperSize matchPaperSize(const PageSetup& page, int toleranceTwips)
{
    // Comparing the shorter side with the shorter side lets either orientation match: 16838 x
    // 11906 gives w 11906 and h 16838, which is A4.
    const int w = std::min(page.paperWidth, page.paperHeight);
    const int h = std::max(page.paperWidth, page.paperHeight);
    for (PaperSize p :
         {PaperSize::A4, PaperSize::A3, PaperSize::A5, PaperSize::B5, PaperSize::Letter, PaperSize::Legal}) {
        const QSize s = paperSizeTwips(p);
        if (std::abs(s.width() - w) <= toleranceTwips && std::abs(s.height() - h) <= toleranceTwips)
            return p;
    }
    return PaperSize::Custom;
}

PageSetup makePageSetup(PaperSize paper, bool landscape, int marginTwips)
{
    PageSetup page;
    QSize s = paperSizeTwips(paper);
    // Custom's 0 x 0 is empty, so such a setup gets A4 paper with the requested margins.
    if (s.isEmpty())
        s = paperSizeTwips(PaperSize::A4);
    if (landscape)
        s.transpose();
    page.paperWidth = s.width();
    page.paperHeight = s.height();
    page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = marginTwips;
    page.landscape = landscape;
    return page;
}

QSizeF orientedPaperTwips(const PageSetup& page)
{
    double w = page.paperWidth;
    double h = page.paperHeight;
    // The sides are swapped only when they are stored portrait. A landscape setup already stored
    // wide, or a portrait one stored wide, keeps its order.
    if (page.landscape && w < h)
        std::swap(w, h);
    return {w, h};
}

PageSetup sanitized(const PageSetup& page)
{
    PageSetup p = page;
    // The paper is kept between 1 and 100 inches each way before the margins are measured against
    // it.
    p.paperWidth = std::clamp(p.paperWidth, 1440, 1440 * 100);
    p.paperHeight = std::clamp(p.paperHeight, 1440, 1440 * 100);
    const QSizeF size = orientedPaperTwips(p);
    const int minText = 360;
    p.marginLeft = std::max(0, p.marginLeft);
    p.marginRight = std::max(0, p.marginRight);
    p.marginTop = std::max(0, p.marginTop);
    p.marginBottom = std::max(0, p.marginBottom);
    const int maxHorizontal = int(size.width()) - minText;
    // Both margins shrink by one factor, so they keep their proportion. With A4 width 11906 and
    // 6000 twips each, the limit is 11546, f is about 0.962, and each margin drops to about 5773.
    // Truncating can only shrink them further, so the sum stays within the limit.
    if (p.marginLeft + p.marginRight > maxHorizontal) {
        const double f = double(maxHorizontal) / (p.marginLeft + p.marginRight);
        p.marginLeft = int(p.marginLeft * f);
        p.marginRight = int(p.marginRight * f);
    }
    const int maxVertical = int(size.height()) - minText;
    if (p.marginTop + p.marginBottom > maxVertical) {
        const double f = double(maxVertical) / (p.marginTop + p.marginBottom);
        p.marginTop = int(p.marginTop * f);
        p.marginBottom = int(p.marginBottom * f);
    }
    return p;
}

} // namespace textcontrol
