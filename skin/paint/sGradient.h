// sGradient: the multi-segment gradients of skin sections. A section's
// description ("16777215;8421504;50;0;0;8421504;0;0;0;0") is parsed once per
// skin load into an array of segments and painted from the array.
#pragma once
#include <cstdint>
#include <vector>
#include "Graphics.h"
#include "Types.h"

// One segment: from Color1 to Color2 over Percent of the gradient's extent.
// Mode (read from the first segment only): 0 colours change from top to
// bottom, 1 from left to right.
struct TsGradPie {
    TColor Color1 = 0;
    TColor Color2 = 0;
    std::uint8_t Percent = 0;
    std::int32_t Mode = 0;
    std::int32_t Reserved = 0; // the fifth word of a segment; always 0, never read
};

// The segments in description order; empty means no gradient.
using TsGradArray = std::vector<TsGradPie>;

// Gradient := the segments of Data: every five ";"-separated words make one
// segment (Color1, Color2, Percent, Mode, unused); words after the last full
// group are ignored. A word that is not an integer raises EConvertError.
void PrepareGradArray(const String &Data, TsGradArray &Gradient);

// Paints the gradient into R (clipped to the bitmap) of a pf24bit bitmap.
void PaintGrad(TBitmap *Bmp, const TRect &R, const TsGradArray &Gradient, int OffsetX,
               int OffsetY);
// Parses Data and paints it with both offsets 0.
void PaintGrad(TBitmap *Bmp, const TRect &R, const String &Data);
