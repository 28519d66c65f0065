#pragma once
// Where a second window goes so that it leaves a pane of its owner in view: the linked-document
// window opens beside the regulation catalogue, over the document side, never on the catalogue.
#include <QRect>
#include <QSize>

namespace regulations {

// The geometry (top-left and size, in screen coordinates) for a window of `size` beside
// `keepVisible` (a pane, in screen coordinates): on the side of the pane where most of `owner` (the
// owner's geometry) lies, starting at the pane's edge and level with it, within `screen` (its
// available area). A side narrower than `size` gets a smaller window, down to `minimum`; when no
// side holds `minimum`, the roomiest side takes it and it covers as little of the pane as the
// screen allows. A null rectangle when the pane is empty or off the screen, or leaves no room
// (the window system then places the window).
QRect PlaceBeside(const QRect& keepVisible, const QRect& owner, QSize size, const QRect& screen,
                  QSize minimum = QSize(360, 240));

} // namespace regulations
