#include "docview/sortheader.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace docview {

SortHeader::SortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void SortHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (option->sortIndicator == QStyleOptionHeader::None)
        return;
    // Styles differ in which of the two indicators they draw as an upward arrow; the header asks
    // the style once and gives it the indicator that draws the arrow wanted.
    if (m_probed != style()) {
        m_probed = style();
        m_sortUpPointsUp = SortUpPointsUp(style());
    }
    const bool up = sortIndicatorOrder() == Qt::AscendingOrder;
    option->sortIndicator = up == m_sortUpPointsUp ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
}

bool SortUpPointsUp(const QStyle* style)
{
    if (!style)
        return true;
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QStyleOptionHeader option;
    option.rect = image.rect();
    option.sortIndicator = QStyleOptionHeader::SortUp;
    option.state = QStyle::State_Enabled;
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        option.palette.setColor(role, Qt::black);
    {
        QPainter painter(&image);
        style->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, &painter, nullptr);
    }
    // The drawn rows' widths: an upward arrow is narrow at its top and wide at its bottom.
    int firstWidth = -1;
    int lastWidth = -1;
    for (int y = 0; y < image.height(); ++y) {
        int width = 0;
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64)
                ++width;
        if (width == 0)
            continue;
        if (firstWidth < 0)
            firstWidth = width;
        lastWidth = width;
    }
    return firstWidth < 0 || firstWidth <= lastWidth;
}

} // namespace docview
