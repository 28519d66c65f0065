#pragma once
// Whether the pictures on a window's bars can be seen: each picture is measured on a grab of the
// window against the surface it is drawn on, in the theme applied now.
#include <QImage>
#include <QRect>
#include <QStringList>

class QWidget;

namespace testsupport {

// Pixels of the picture in `icon` (image coordinates) whose colour is far from the background of
// their row (a quarter of the largest distance), the background taken from the column just left of
// the picture (the same surface, with nothing drawn on it).
int StandingOutPixels(const QImage& image, const QRect& icon);

// Pixels of `area` (image coordinates) far from the area's most common colour (the surface a text
// is drawn on), by the same measure: a text a reader sees at a glance has many.
int StandingOutFromSurface(const QImage& image, const QRect& area);

// Checks every enabled command-bar button of `window` that shows a picture (ribbon groups, tab
// row, quick-access bar, toolbars) and every picture of its status bar's switches: each must
// stand out from what is behind it. Returns the ids checked.
QStringList ExpectBarPicturesStandOut(QWidget* window);

} // namespace testsupport
