#pragma once
// Paper sizes and page-layout arithmetic. Lengths are twips (1440 to the inch, 567 to the cm);
// the layout works in "layout units", pixels at 96 dpi, so 15 twips make one unit.
#include "richtext/rtf.h"

#include <QSizeF>
#include <QString>

namespace textcontrol {

using PageSetup = richtext::PageSetup;
using Section = richtext::Section;

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerUnit = 15.0; // 1440 twips per inch / 96 units per inch
inline constexpr double kTwipsPerPoint = 20.0;
inline constexpr double kLayoutDpi = 96.0;

inline double twipsToUnits(double twips)
{
    return twips / kTwipsPerUnit;
}
inline double unitsToTwips(double units)
{
    return units * kTwipsPerUnit;
}

enum class PaperSize
{
    A4,
    A3,
    A5,
    B5,
    Letter,
    Legal,
    Custom
};

// Portrait width and height of a standard paper, in twips (Custom gives 0 x 0).
QSize paperSizeTwips(PaperSize paper);
QString paperSizeName(PaperSize paper);

// The standard paper whose sides are each within `toleranceTwips` of the page's (either
// orientation), else Custom.
PaperSize matchPaperSize(const PageSetup& page, int toleranceTwips = 9);

// A page setup of the given paper with the given margins; landscape swaps the sides.
PageSetup makePageSetup(PaperSize paper, bool landscape = false, int marginTwips = 1440);

// Width and height as laid out: the larger side across when the setup says landscape,
// whatever order the numbers were stored in.
QSizeF orientedPaperTwips(const PageSetup& page);

// The setup with impossible values corrected: paper at least 1 inch each way, margins not
// negative and leaving at least a quarter inch of text width and height.
PageSetup sanitized(const PageSetup& page);

} // namespace textcontrol
