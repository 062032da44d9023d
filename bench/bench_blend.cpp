// The cross-fade that every fade frame and every semi-transparent section runs,
// timed against GDI's AlphaBlend with the same constant alpha and against a
// plain memcpy of the same bytes, on two full-HD 24-bit bitmaps.
//
// Prints
//   crossfade_vs_alphablend: R   (how many times faster than AlphaBlend)
//   crossfade_vs_memcpy: R       (the cross-fade's speed as a fraction of memcpy's)
// each the ratio of the medians of several runs.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include "BenchUtils.h"
#include "Graphics.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"

using bench::FillPattern;
using bench::Median;
using bench::Seconds;

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
// Each round times all three once, so a busy moment of the machine weighs on
// all of them alike; the medians over the rounds are compared.
constexpr int Rounds = 41;

// The pixel bytes of a bitmap as one block: from its lowest row address.
std::uint8_t *PixelBlock(TBitmap *Bmp)
{
    auto *First = static_cast<std::uint8_t *>(Bmp->ScanLine(0));
    auto *Last = static_cast<std::uint8_t *>(Bmp->ScanLine(Bmp->Height() - 1));
    return std::min(First, Last);
}

} // namespace

int main()
{
    std::unique_ptr<TBitmap> Dst(CreateBmp24(Width, Height));
    std::unique_ptr<TBitmap> Src(CreateBmp24(Width, Height));
    FillPattern(Dst.get(), 1);
    FillPattern(Src.get(), 2);

    TsColor Alpha;
    Alpha.R = Alpha.G = Alpha.B = 128;
    auto CrossFade = [&] { SumBitmaps(Dst.get(), Src.get(), Alpha); };

    HDC DstDC = Dst->Canvas()->Handle();
    HDC SrcDC = Src->Canvas()->Handle();
    const BLENDFUNCTION Blend = {AC_SRC_OVER, 0, 128, 0};
    auto Gdi = [&] {
        AlphaBlend(DstDC, 0, 0, Width, Height, SrcDC, 0, 0, Width, Height, Blend);
        GdiFlush();
    };

    const std::size_t Bytes = std::size_t(Src->RowBytes()) * Height;
    std::uint8_t *To = PixelBlock(Dst.get());
    const std::uint8_t *From = PixelBlock(Src.get());
    auto Copy = [&] {
        std::memcpy(To, From, Bytes);
        // Keep the copy from being dropped as unused.
        asm volatile("" : : "r"(To) : "memory");
    };

    CrossFade(); // warm the caches and any lazy set-up
    Gdi();
    Copy();
    std::vector<double> CrossFadeTimes, GdiTimes, CopyTimes;
    for (int i = 0; i < Rounds; ++i) {
        CrossFadeTimes.push_back(Seconds(CrossFade));
        GdiTimes.push_back(Seconds(Gdi));
        CopyTimes.push_back(Seconds(Copy));
    }
    const double CrossFadeTime = Median(CrossFadeTimes);
    const double GdiTime = Median(GdiTimes);
    const double CopyTime = Median(CopyTimes);

    std::printf("crossfade_ms: %.3f\n", CrossFadeTime * 1000);
    std::printf("alphablend_ms: %.3f\n", GdiTime * 1000);
    std::printf("memcpy_ms: %.3f\n", CopyTime * 1000);
    std::printf("crossfade_vs_alphablend: %.2f\n", GdiTime / CrossFadeTime);
    std::printf("crossfade_vs_memcpy: %.2f\n", CopyTime / CrossFadeTime);
    return 0;
}
