#pragma once
// Finding words in a document's plain text (rich-edit positions: index i of the text is position
// i), and the zoom of the regulation text view.
#include "commandbars/zoomslider.h"

#include <QString>

namespace regulations {

// The first occurrence of `needle` at or after `from` (clamped to 0), or -1. `wholeWord`: the hit
// must not have a letter, digit or underscore right before or after it. `matchCase`: exact case;
// otherwise case is ignored. An empty needle finds nothing.
int FindInText(const QString& text, const QString& needle, int from, bool wholeWord, bool matchCase);

// Where the find bar's next search starts: after the last hit (`findPosition` + 1); a failed
// search left -1, so the next one starts at 0.
int NextFindStart(int findPosition);

// The regulation window's zoom slider runs from 0 to 200 (its steps: commandbars/zoomslider.h).
inline constexpr commandbars::ZoomRange kRegulationZoom{0, 200};

// The zoom the text view shows for a zoom value: 5-500 scale the view (above 100 in steps of
// 1/51, as the classic control rounds them), 100 shows it unscaled; other values leave the view at
// its last zoom (`applies` false). The line width is 11500 twips up to 100 % and 21000 above.
struct ViewZoom
{
    bool applies = false;
    int numerator = 0; // 0 and 0: unscaled
    int denominator = 0;
    int lineWidthTwips = 11500;
    double scale() const { return denominator > 0 ? double(numerator) / double(denominator) : 1.0; }
};
ViewZoom ZoomFor(int percent);

} // namespace regulations
