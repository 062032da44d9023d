// sGraphUtils: the working bitmaps every painter composes in, colour arithmetic
// on the three bytes R, G, B of a colour value, a bevelled frame drawn on a
// device context, and the conversions between RGB and hue, saturation and
// value with the per-colour re-tint primitives built on them. No state.
#pragma once
#include <windows.h>
#include <emmintrin.h>
#include <cstdint>
#include "Graphics.h"
#include "Types.h"
#include "sConst.h"

// ---- Rounding ---------------------------------------------------------------

// Every floating-point result written as a colour byte rounds to the nearest
// integer, a value exactly halfway going to the even neighbour (0.5 -> 0,
// 127.5 -> 128). The SSE conversion rounds by the MXCSR mode, which is
// round-to-nearest-even unless someone changed it: one instruction, no call,
// usable inside pixel loops. (std::round would send halves away from zero.)
inline int RoundToEven(double Value)
{
    return _mm_cvtsd_si32(_mm_set_sd(Value));
}
inline int RoundToEven(float Value)
{
    return _mm_cvtss_si32(_mm_set_ss(Value));
}

// ---- Working bitmaps --------------------------------------------------------

// A new pf24bit device-independent bitmap of the given size; every pixel is 0
// (black). The caller owns it.
TBitmap *CreateBmp24(int Width, int Height);
// The same with pixel format pf32bit (bytes B, G, R, A).
TBitmap *CreateBmp32(int Width, int Height);
// A new pf24bit bitmap as large as Bmp, whatever Bmp's own format.
TBitmap *CreateBmpLike(TBitmap *Bmp);
void InitCI(TCacheInfo &CI, TBitmap *Bmp, int X, int Y);

// ---- Colour arithmetic --------------------------------------------------------

// The same 32 bits as a TsColor; system colours are not converted.
TsColor ColorToSColor(TColor Color);
// The TsColor's four bytes as a colour value.
TColor SColorToColor(TsColor Color);
// Color1 moved toward Color2 by the fraction p (0 gives Color1, 1 gives Color2).
TColor ChangeColor(TColor Color1, TColor Color2, double p);
// (127 * c1 + 129 * c2) div 256 per channel: the average, one step toward C2.
TsColor AverageColor(TsColor C1, TsColor C2);
TColor AverageColor(TColor C1, TColor C2);
// Color1 weighted by p against Color2 (1 gives Color1, 0 gives Color2); the
// top byte is Color1's.
TColor MixColors(TColor Color1, TColor Color2, double p);
// A bevelled frame Width pixels thick inside R: top and left in ColorTop
// (system colours converted), bottom and right in ColorBottom (an RGB value).
// On return R is the rectangle inside the frame and Width is 0.
void DrawRectangleOnDC(HDC DC, TRect &R, TColor ColorTop, TColor ColorBottom, int &Width);

// ---- Colour space and re-tint primitives --------------------------------------

struct TsHsv {
    int H = 0;      // hue in degrees
    double S = 0;   // saturation 0..1
    double V = 0;   // value 0..1
};

// Red and blue bytes exchanged (0x00BBGGRR <-> 0x00RRGGBB).
int SwapColor(int Color);
// Delta percent of the way toward white (positive) or black (negative); the top
// byte of Color is kept.
TColor ChangeBrightness(TColor Color, int Delta);
// Positive Delta moves every channel toward the grey average by Delta percent,
// negative Delta away from it.
TColor ChangeSaturation(TColor Color, int Delta);
// The hue turned by Delta degrees (either direction).
TColor ChangeHue(int Delta, TColor Color);
TsHsv Rgb2Hsv(TsColor C);
TsColor Hsv2Rgb(double H, double S, double V);
// The same conversions on doubles (R, G, B, S, V in 0..1, H in degrees).
void RGBToHSV(double R, double G, double B, double &H, double &S, double &V);
void HSVtoRGB(double H, double S, double V, double &R, double &G, double &B);

// ---- Layered windows ----------------------------------------------------------
// USER32's UpdateLayeredWindow when the system has it (looked up at run time by
// the hint unit, which is its only caller); nullptr otherwise.
namespace sGraphUtils {
using TUpdateLayeredWindowProc = BOOL(WINAPI *)(HWND Wnd, HDC DstDC, POINT *DstPoint, SIZE *Size,
                                                HDC SrcDC, POINT *SrcPoint, COLORREF Key,
                                                BLENDFUNCTION *Blend, DWORD Flags);
extern TUpdateLayeredWindowProc UpdateLayeredWindow;
} // namespace sGraphUtils

// ---- Section painting entries ---------------------------------------------------
// Painting one skin section's face into a bitmap (PaintItemFast: background,
// texture, border image) and writing text in a section's colours (WriteTextEx)
// belong to this unit's section painter. Callers reach them through these
// entries, which stay empty until the painter fills them; while
// PaintItemFastEntry is empty no hint counts as skinned and hints keep their
// own look.
//
// PaintItemFastEntry paints section SkinIndex in State into R of the pf24bit
// ItemBmp with the border image MaskIndex and the textures, over the parent
// image of CI when it is ready; ParentColor stands for the parent's colour
// under transparent parts while the face is painted (clFuchsia: none).
using TPaintItemFastEntry = void (*)(TBitmap *ItemBmp, const TRect &R, int SkinIndex, int MaskIndex,
                                     int TextureIndex, int HotTextureIndex, int State,
                                     const TCacheInfo &CI, TColor ParentColor, TObject *SkinManager);
// WriteTextExEntry writes Text into R of Canvas with the DrawText Flags in the
// font and contour colours of section SkinIndex (hot or normal state).
using TWriteTextExEntry = void (*)(TCanvas *Canvas, const String &Text, bool Enabled, TRect &R,
                                   unsigned Flags, int SkinIndex, bool Hot, TObject *SkinManager);
extern TPaintItemFastEntry PaintItemFastEntry;
extern TWriteTextExEntry WriteTextExEntry;
