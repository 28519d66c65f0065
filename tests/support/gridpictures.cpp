/*
 * Reads a header's grab to find where a column caption is drawn and which way the sort arrow
 * points, counting any pixel with lightness below 150 as ink. DrawnCaptionPlace scrolls the owning
 * view so the section is in sight, grabs, then restores the scroll; SortArrowInSight grabs the
 * header as it stands. Both skip the top and bottom pixel rows.
 */
#include "support/gridpictures.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

namespace testsupport {

std::string DrawnCaptionPlace(QHeaderView* header, int column)
{
    // The section in sight: its left edge at the view's left when it stands outside (the view
    // scrolls back afterwards).
    auto* view = qobject_cast<QAbstractItemView*>(header->parentWidget());
    // Saved so the view returns to the test's scroll position after the grab.
    const int scrolled = view ? view->horizontalScrollBar()->value() : 0;
    if (view) {
        const int position = header->sectionViewportPosition(column);
        // Scrolling by the section's viewport position brings its left edge to the viewport's
        // left; a section already wholly in sight is not moved.
        if (position < 0 || position + header->sectionSize(column) > header->viewport()->width())
            view->horizontalScrollBar()->setValue(scrolled + position);
    }
    const QImage image = header->grab().toImage();
    // Read again after the scroll, since the position changed with it.
    const int left = header->sectionViewportPosition(column);
    if (view)
        view->horizontalScrollBar()->setValue(scrolled);
    const int right = left + header->sectionSize(column) - 1;
    // The section's own edges (its divider lines) are left out.
    int inkLeft = -1;
    int inkRight = -1;
    // Two pixels at each edge are skipped; each pixel column counts as inked at its first dark
    // pixel, then the scan moves to the next column.
    for (int x = std::max(0, left + 2); x <= std::min(image.width() - 1, right - 2); ++x)
        for (int y = 1; y < image.height() - 1; ++y)
            if (QColor(image.pixel(x, y)).lightness() < 150) {
                if (inkLeft < 0)
                    inkLeft = x;
                inkRight = x;
                break;
            }
    if (inkLeft < 0)
        return {};
    const int before = inkLeft - left;
    const int after = right - inkRight;
    // Margins within 3 pixels count as centred: a section from 0 to 99 with ink from 40 to 61
    // gives before 40 and after 38, so "centre".
    if (std::abs(before - after) <= 3)
        return "centre";
    return before < after ? "left" : "right";
}

int SortArrowInSight(QHeaderView* header)
{
    const int column = header->sortIndicatorSection();
    if (!header->isSortIndicatorShown() || column < 0)
        return 0;
    const QImage image = header->grab().toImage();
    const int left = std::max(0, header->sectionViewportPosition(column));
    // The right end is clipped to the image, the viewport and the section, then moved 2 pixels in
    // past the divider.
    const int right = std::min({image.width(), header->viewport()->width(),
                                header->sectionViewportPosition(column) + header->sectionSize(column)}) -
                      2;
    const auto inked = [&image](int x, int y) { return QColor(image.pixel(x, y)).lightness() < 150; };
    const auto columnInked = [&](int x) {
        for (int y = 1; y < image.height() - 1; ++y)
            if (inked(x, y))
                return true;
        return false;
    };
    // The arrow is the last drawing in sight at the section's right.
    int arrowRight = right;
    // Walks left to the first inked pixel column, then on to where that run of inked columns
    // starts; the run is taken as the arrow.
    while (arrowRight > left && !columnInked(arrowRight))
        --arrowRight;
    int arrowLeft = arrowRight;
    while (arrowLeft > left && columnInked(arrowLeft - 1))
        --arrowLeft;
    // Its drawn rows: narrow at the top and wide at the bottom points up.
    int first = -1;
    int last = -1;
    // Counts ink per row within the arrow's columns, keeping the widths of the first and last rows
    // that have any.
    for (int y = 1; y < image.height() - 1; ++y) {
        int ink = 0;
        for (int x = arrowLeft; x <= arrowRight; ++x)
            if (inked(x, y))
                ++ink;
        if (ink == 0)
            continue;
        if (first < 0)
            first = ink;
        last = ink;
    }
    // No ink or equal widths tell no direction; rows of 1 then 7 pixels give 1, pointing up.
    if (first <= 0 || first == last)
        return 0;
    return first < last ? 1 : -1;
}

} // namespace testsupport
