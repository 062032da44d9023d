// sGraphUtils: the working bitmaps every painter composes in and a bevelled
// frame drawn on a device context. No state.
//
// The colour arithmetic painters use (colour bytes, mixes, the conversions
// between RGB and hue, saturation and value, the per-colour re-tints) and
// rounding to the even neighbour come with this header from ekUtils, where
// the skin loader, which re-tints skins, finds them too.
#pragma once
#include <windows.h>
#include <cstdint>
#include "Graphics.h"
#include "Types.h"
#include "ekUtils.h"
#include "sConst.h"

// ---- Working bitmaps --------------------------------------------------------

// A new pf24bit device-independent bitmap of the given size; every pixel is 0
// (black). The caller owns it.
TBitmap *CreateBmp24(int Width, int Height);
// The same with pixel format pf32bit (bytes B, G, R, A).
TBitmap *CreateBmp32(int Width, int Height);
// A new pf24bit bitmap as large as Bmp, whatever Bmp's own format.
TBitmap *CreateBmpLike(TBitmap *Bmp);
void InitCI(TCacheInfo &CI, TBitmap *Bmp, int X, int Y);

// ---- The bevelled frame ------------------------------------------------------

// A bevelled frame Width pixels thick inside R: top and left in ColorTop
// (system colours converted), bottom and right in ColorBottom (an RGB value).
// On return R is the rectangle inside the frame and Width is 0.
void DrawRectangleOnDC(HDC DC, TRect &R, TColor ColorTop, TColor ColorBottom, int &Width);
