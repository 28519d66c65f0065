/*
 * Turns a slider command into a new zoom percent, clamped to a ZoomRange. ZoomStep reuses the
 * line-step rule, so keyboard and wheel steps land on the same multiples of ten as the slider's
 * arrows.
 */
#include "commandbars/zoomslider.h"

#include <algorithm>

namespace commandbars {

int ZoomAfterSliderCommand(int z, int command, int position, ZoomRange range)
{
    switch (command) {
    case SliderLineLeft:
        // Integer division drops the ones digit first: 95 gives (9 - 1) * 10 = 80, and 100 gives
        // 90.
        return std::max((z / 10 - 1) * 10, range.minimum);
    case SliderLineRight:
        return std::min((z / 10 + 1) * 10, range.maximum);
    case SliderPageLeft:
        return std::max(z - 20, range.minimum);
    case SliderPageRight:
        return std::min(z + 20, range.maximum);
    case SliderThumbTrack:
        // The slider only gives positions within its range; a stray one must not leave it.
        return std::clamp(position, range.minimum, range.maximum);
    case SliderLeft:
        return range.minimum;
    case SliderRight:
        return range.maximum;
    default:
        return z;
    }
}

int ZoomStep(int zoom, bool larger, ZoomRange range)
{
    // The position argument is unused for line steps, so 0 is passed.
    return ZoomAfterSliderCommand(zoom, larger ? SliderLineRight : SliderLineLeft, 0, range);
}

} // namespace commandbars
