#pragma once
// The zoom slider of a status bar: the commands it reports (the system's scroll-bar codes) and
// the one rule that turns a command into a zoom. Every document view steps its zoom by this rule:
// the slider pane, the text control's Ctrl+wheel and Ctrl+plus/minus, and the regulation text.
namespace commandbars {

// Scroll commands of the slider pane.
enum SliderCommand
{
    SliderLineLeft = 0,  // one step smaller ("Perkecil")
    SliderLineRight = 1, // one step larger ("Perbesar")
    SliderPageLeft = 2,
    SliderPageRight = 3,
    SliderThumbPosition = 4,
    SliderThumbTrack = 5, // the thumb is dragged to `position`
    SliderLeft = 6,
    SliderRight = 7,
    SliderEndScroll = 8
};

// The zooms a view can take, in percent.
struct ZoomRange
{
    int minimum = 10;
    int maximum = 400;
};
// The text control's range (the document windows' sliders).
inline constexpr ZoomRange kDocumentZoom{10, 400};

// The zoom after a slider command at zoom `zoom`: a step goes to the next multiple of ten (95
// gives 80 smaller and 100 larger), a page by twenty, the ends to the range's ends, a drag to
// `position`; 4, 8 and anything else keep `zoom`. The result stays within the range.
int ZoomAfterSliderCommand(int zoom, int command, int position, ZoomRange range = kDocumentZoom);

// One step larger or smaller (SliderLineRight / SliderLineLeft).
int ZoomStep(int zoom, bool larger, ZoomRange range = kDocumentZoom);

} // namespace commandbars
