/*
 * Computes the document column in twips; the pixel version converts the area to twips, applies the
 * same rule, and divides each edge back by 15.
 */
#include "docview/documentcolumn.h"

namespace docview {

QRect DocumentColumnTwips(const QSize& area, bool fullPage)
{
    if (fullPage)
        return QRect(QPoint(0, 0), area);
    // An area 13000 twips wide gives a margin of 700, so the column starts at 350 and is 12300
    // wide; at 12000 wide the margin rises to 150.
    int margin = area.width() - 12300;
    if (margin < 150)
        margin = 150;
    if (area.width() - margin > 0 && area.height() - 375 > 0)
        return QRect(margin / 2, 300, area.width() - margin, area.height() - 375);
    return QRect(0, 0, 0, 0);
}

QRect DocumentColumn(const QSize& clientArea, bool fullPage)
{
    const QRect t = DocumentColumnTwips(clientArea * 15, fullPage);
    return QRect(t.x() / 15, t.y() / 15, t.width() / 15, t.height() / 15);
}

} // namespace docview
