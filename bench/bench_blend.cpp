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
#include "Graphics.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Runs = 21;

double Now()
{
    static LARGE_INTEGER Frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(Frequency.QuadPart);
}

template <typename F> double MedianSeconds(F &&Body)
{
    Body(); // warm the caches and any lazy set-up
    std::vector<double> Times;
    for (int i = 0; i < Runs; ++i) {
        double t0 = Now();
        Body();
        Times.push_back(Now() - t0);
    }
    std::sort(Times.begin(), Times.end());
    return Times[Times.size() / 2];
}

void FillPattern(TBitmap *Bmp, unsigned Seed)
{
    for (int y = 0; y < Bmp->Height(); ++y) {
        auto *Row = static_cast<std::uint8_t *>(Bmp->ScanLine(y));
        for (int x = 0; x < Bmp->Width() * 3; ++x) {
            Seed = Seed * 1103515245u + 12345u;
            Row[x] = std::uint8_t(Seed >> 16);
        }
    }
}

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
    const double CrossFade = MedianSeconds([&] { SumBitmaps(Dst.get(), Src.get(), Alpha); });

    HDC DstDC = Dst->Canvas()->Handle();
    HDC SrcDC = Src->Canvas()->Handle();
    BLENDFUNCTION Blend = {AC_SRC_OVER, 0, 128, 0};
    const double Gdi = MedianSeconds([&] {
        AlphaBlend(DstDC, 0, 0, Width, Height, SrcDC, 0, 0, Width, Height, Blend);
        GdiFlush();
    });

    const std::size_t Bytes = std::size_t(Src->RowBytes()) * Height;
    std::uint8_t *To = PixelBlock(Dst.get());
    const std::uint8_t *From = PixelBlock(Src.get());
    const double Copy = MedianSeconds([&] {
        std::memcpy(To, From, Bytes);
        // Keep the copy from being dropped as unused.
        asm volatile("" : : "r"(To) : "memory");
    });

    std::printf("crossfade_ms: %.3f\n", CrossFade * 1000);
    std::printf("alphablend_ms: %.3f\n", Gdi * 1000);
    std::printf("memcpy_ms: %.3f\n", Copy * 1000);
    std::printf("crossfade_vs_alphablend: %.2f\n", Gdi / CrossFade);
    std::printf("crossfade_vs_memcpy: %.2f\n", Copy / CrossFade);
    return 0;
}
