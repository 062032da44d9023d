// Small bitmaps for pixel tests: made in either storage order, filled and read
// back byte by byte through their scan lines.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include "Graphics.h"
#include "sConst.h"
#include "PngSave.h"
#include "sGraphUtils.h"

enum class TRowOrder { BottomUp, TopDown };

inline const char *OrderName(TRowOrder Order)
{
    return Order == TRowOrder::BottomUp ? "bottom-up" : "top-down";
}

inline std::unique_ptr<TBitmap> MakeBmp(int W, int H, TRowOrder Order = TRowOrder::BottomUp,
                                        TPixelFormat Format = pf24bit)
{
    std::unique_ptr<TBitmap> Bmp(Format == pf24bit ? CreateBmp24(W, H) : CreateBmp32(W, H));
    if (Order == TRowOrder::TopDown)
        Bmp->SetTopDown(true);
    return Bmp;
}

inline int BytesPerPixel(TBitmap *Bmp) { return Bmp->PixelFormat() == pf32bit ? 4 : 3; }

inline std::uint8_t *Px(TBitmap *Bmp, int X, int Y)
{
    return static_cast<std::uint8_t *>(Bmp->ScanLine(Y)) + BytesPerPixel(Bmp) * X;
}

// (R, G, B) of a pixel as one colour value 0x00BBGGRR.
inline TColor PixelColor(TBitmap *Bmp, int X, int Y)
{
    const std::uint8_t *p = Px(Bmp, X, Y);
    return TColor(p[2] | p[1] << 8 | p[0] << 16);
}

// The colour most pixels of Bmp inside R (clipped to the bitmap) have;
// clNone for an empty R.
inline TColor MainColor(TBitmap *Bmp, const TRect &R)
{
    std::map<TColor, int> counts;
    for (int y = std::max<int>(R.Top, 0); y < std::min<int>(R.Bottom, Bmp->Height()); ++y)
        for (int x = std::max<int>(R.Left, 0); x < std::min<int>(R.Right, Bmp->Width()); ++x)
            ++counts[PixelColor(Bmp, x, y)];
    TColor best = clNone;
    int most = 0;
    for (const auto &[c, n] : counts)
        if (n > most) {
            most = n;
            best = c;
        }
    return best;
}

inline void SetPixelColor(TBitmap *Bmp, int X, int Y, TColor C)
{
    std::uint8_t *p = Px(Bmp, X, Y);
    p[0] = std::uint8_t(C >> 16);
    p[1] = std::uint8_t(C >> 8);
    p[2] = std::uint8_t(C);
}

// Every pixel byte (not the row padding) from a generator of (x, y, channel).
inline void FillBytes(TBitmap *Bmp, const std::function<std::uint8_t(int, int, int)> &Byte)
{
    const int n = BytesPerPixel(Bmp);
    for (int y = 0; y < Bmp->Height(); ++y)
        for (int x = 0; x < Bmp->Width(); ++x)
            for (int ch = 0; ch < n; ++ch)
                Px(Bmp, x, y)[ch] = Byte(x, y, ch);
}

// Pseudo-random bytes, the same for the same seed.
inline void FillNoise(TBitmap *Bmp, unsigned Seed)
{
    FillBytes(Bmp, [&Seed](int, int, int) {
        Seed = Seed * 1103515245u + 12345u;
        return std::uint8_t(Seed >> 16);
    });
}

inline void FillColor(TBitmap *Bmp, TColor C)
{
    for (int y = 0; y < Bmp->Height(); ++y)
        for (int x = 0; x < Bmp->Width(); ++x)
            SetPixelColor(Bmp, x, y, C);
}

inline TsColor SColor(std::uint8_t R, std::uint8_t G, std::uint8_t B, std::uint8_t A = 0)
{
    TsColor C;
    C.R = R;
    C.G = G;
    C.B = B;
    C.A = A;
    return C;
}

// A copy of the pixel bytes, row by row, to compare a bitmap before and after.
inline std::string Snapshot(TBitmap *Bmp)
{
    std::string Bytes;
    const int RowLen = BytesPerPixel(Bmp) * Bmp->Width();
    for (int y = 0; y < Bmp->Height(); ++y)
        Bytes.append(static_cast<const char *>(Bmp->ScanLine(y)), std::size_t(RowLen));
    return Bytes;
}

// Saves the bitmap enlarged Scale times, pixel for pixel, so that a person
// can see single pixels of a small painting.
inline std::string SaveScaledPng(TBitmap *Bmp, const std::string &Name, int Scale)
{
    auto Big = MakeBmp(Bmp->Width() * Scale, Bmp->Height() * Scale);
    for (int y = 0; y < Big->Height(); ++y)
        for (int x = 0; x < Big->Width(); ++x)
            SetPixelColor(Big.get(), x, y, PixelColor(Bmp, x / Scale, y / Scale));
    return SaveBitmapPng(Big.get(), Name);
}
