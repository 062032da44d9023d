// The colours the painting tests name: the key colour of masked images, white,
// a colour from its channels and a grey of one level.
#pragma once
#include "Graphics.h"

constexpr TColor Key = 0xFF00FF;
constexpr TColor White = 0xFFFFFF;
inline TColor RGBc(int R, int G, int B) { return TColor(R | G << 8 | B << 16); }
inline TColor Grey(int v) { return RGBc(v, v, v); }
