#pragma once
// How a grid's header draws its captions, measured on a grab of the header as the reader sees it.
#include <string>

class QHeaderView;

namespace testsupport {

// Where the caption of `column` stands in its section as drawn: "left", "centre" or "right" (the
// caption's ink against the section's edges), "" when nothing is drawn. The section is scrolled
// into sight first; it must fit in the view.
std::string DrawnCaptionPlace(QHeaderView* header, int column);

// The sort arrow of the sorted column as the reader sees the header now, without scrolling it: 1
// when it points up, -1 down, 0 when no arrow is seen in the part of the section in sight.
int SortArrowInSight(QHeaderView* header);

} // namespace testsupport
