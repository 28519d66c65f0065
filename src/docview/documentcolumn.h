#pragma once
// Where the document column stands on the client area (in pixels; the window designs give twips,
// 15 to a pixel). Centred view: a column 12300 twips wide, centred, from 300 twips below the top
// to 75 above the bottom; a narrower area leaves 75 twips on each side; an area too small gives
// an empty rectangle. Full view: the whole area.
#include <QRect>
#include <QSize>

namespace docview {

QRect DocumentColumn(const QSize& clientArea, bool fullPage);

// The same rule in twips, as the designs state it (for tests).
QRect DocumentColumnTwips(const QSize& clientAreaTwips, bool fullPage);

} // namespace docview
