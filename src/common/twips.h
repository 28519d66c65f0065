#pragma once

namespace common {

// The windows' designs are measured in twips; on screen they are pixels at 96 dots per inch
// (15 twips a pixel), rounded to the nearest.
constexpr int TwipsToPixels(int twips)
{
    return (twips + 7) / 15;
}

} // namespace common
