// sGradient: the multi-segment gradients of skin sections. A section's
// description ("16777215;8421504;50;0;0;8421504;0;0;0;0") is parsed once per
// skin load into an array of segments and painted from the array.
//
// The segments' type and the parser (TsGradPie, TsGradArray, PrepareGradArray)
// come with this header from ekUtils: the skin loader parses with them.
#pragma once
#include "Graphics.h"
#include "Types.h"
#include "ekUtils.h"

// Paints the gradient into R of a pf24bit bitmap: laid out over all of R,
// painted where R lies inside the bitmap. A rectangle one pixel high (a
// gradient of rows) or one pixel wide (a gradient of columns) takes the first
// segment's start colour.
void PaintGrad(TBitmap *Bmp, const TRect &R, const TsGradArray &Gradient, int OffsetX,
               int OffsetY);
// Parses Data and paints it with both offsets 0.
void PaintGrad(TBitmap *Bmp, const TRect &R, const String &Data);
