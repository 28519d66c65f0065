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
    if (m_arrowApart) {
        option->sortIndicator = QStyleOptionHeader::None;
        return;
    }
    // Styles differ in which of the two indicators they draw as an upward arrow; the header asks
    // the style once and gives it the indicator that draws the arrow wanted.
    if (m_probed != style()) {
        m_probed = style();
        m_sortUpPointsUp = SortUpPointsUp(style());
    }
    const bool up = sortIndicatorOrder() == Qt::AscendingOrder;
    option->sortIndicator = up == m_sortUpPointsUp ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
}

QRect SortHeader::arrowBesideCaption(const QRect& rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    const QRect arrow = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
    option.sortIndicator = QStyleOptionHeader::None;
    // The caption's place as the style lays it out without an arrow.
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    const int textWidth = option.fontMetrics.horizontalAdvance(option.text);
    const int gap = style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);
    int textLeft = label.left();
    if (option.textAlignment & Qt::AlignHCenter)
        textLeft = label.left() + (label.width() - textWidth) / 2;
    else if (option.textAlignment & Qt::AlignRight)
        textLeft = label.right() + 1 - textWidth;
    const int left = textLeft + textWidth + gap;
    if (arrow.isEmpty() || left + arrow.width() > label.right() + 1)
        return {};
    return QRect(left, arrow.top(), arrow.width(), arrow.height());
}

void SortHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QRect arrow = isSortIndicatorShown() && logicalIndex == sortIndicatorSection()
                            ? arrowBesideCaption(rect, logicalIndex)
                            : QRect();
    if (arrow.isEmpty()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section's drawing leaves the painter clipped (to nothing, when it was not clipped before).
    painter->save();
    m_arrowApart = true;
    QHeaderView::paintSection(painter, rect, logicalIndex);
    m_arrowApart = false;
    painter->restore();
    painter->save();
    painter->setClipRect(rect);
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = arrow;
    style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, painter, this);
    painter->restore();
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
