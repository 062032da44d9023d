// sBlendGraph: pixel accessors and blending primitives.
//
// The blends run over every pixel of every cached control image and every fade
// frame, so the byte loops work on whole rows: the integer blends take 16 bytes
// at a time in SSE2 registers, the cross-fade 32 at a time with AVX2 where the
// machine has it (16-bit lanes hold every intermediate sum exactly, so the
// results are those of the byte-by-byte formulas), and the
// floating-point blends that depend on one channel only are looked up in a
// table computed once per call.
#include "sBlendGraph.h"
#include <immintrin.h>
#include <vector>
#include <algorithm>
#include <memory>
#include "sBlendGraph_Rows.h"
#include "sGraphUtils.h"

namespace {
// The shared accessors live as long as the process; they hold no bitmap until
// attached.
TekFast24 Fast24SrcInstance;
TekFastSum24 FastSum24Instance;
TekFast32 Fast32SrcInstance;
} // namespace

// Addresses of static objects: set before any code runs.
TekFast24 *Fast24Src = &Fast24SrcInstance;
TekFastSum24 *FastSum24 = &FastSum24Instance;
TekFast32 *Fast32Src = &Fast32SrcInstance;

using namespace sPaintRows;

namespace {

// ---- Cross-fade of one run of bytes -------------------------------------------

// d := (d * a + s * (255 - a) + 127) shr 8. The largest sum is
// 255 * 255 + 127 = 65152, so 16-bit lanes never overflow.
void CrossFadeBytes(std::uint8_t *d, const std::uint8_t *s, std::size_t n, unsigned a)
{
    const __m128i Zero = _mm_setzero_si128();
    const __m128i Wd = _mm_set1_epi16(short(a));
    const __m128i Ws = _mm_set1_epi16(short(255 - a));
    const __m128i Half = _mm_set1_epi16(127);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, Zero), Wd),
                                                 _mm_mullo_epi16(_mm_unpacklo_epi8(sv, Zero), Ws)),
                                   Half);
        __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, Zero), Wd),
                                                 _mm_mullo_epi16(_mm_unpackhi_epi8(sv, Zero), Ws)),
                                   Half);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i),
                         _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
    }
    for (; i < n; ++i)
        d[i] = std::uint8_t((d[i] * a + s[i] * (255 - a) + 127) >> 8);
}

// The same with 32 bytes per register where the processor and the system
// support AVX2 (the fade of a full-screen image is bound by the multiplies).
// Unpacking and packing both work within 128-bit halves, so every byte comes
// back to its own place.
__attribute__((target("avx2"))) void CrossFadeBytesAvx2(std::uint8_t *d, const std::uint8_t *s,
                                                         std::size_t n, unsigned a)
{
    const __m256i Zero = _mm256_setzero_si256();
    const __m256i Wd = _mm256_set1_epi16(short(a));
    const __m256i Ws = _mm256_set1_epi16(short(255 - a));
    const __m256i Half = _mm256_set1_epi16(127);
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(d + i));
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i));
        __m256i lo = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, Zero), Wd),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, Zero), Ws)),
            Half);
        __m256i hi = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, Zero), Wd),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, Zero), Ws)),
            Half);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d + i),
                            _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8)));
    }
    CrossFadeBytes(d + i, s + i, n - i, a); // the last 0..31 bytes
}

using TCrossFadeRun = void (*)(std::uint8_t *, const std::uint8_t *, std::size_t, unsigned);

TCrossFadeRun ChooseCrossFade()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? CrossFadeBytesAvx2 : CrossFadeBytes;
}

// c := (c * m + col * (256 - m)) shr 8 over a row of B, G, R pixels, col being
// the colour's byte of the same channel. The colour repeats every 3 bytes, so
// the vector loop takes 48 bytes (three registers, one colour pattern each).
void MaskColorBytes(std::uint8_t *c, const std::uint8_t *m, std::size_t n, const std::uint8_t Col[3])
{
    alignas(16) std::uint8_t Pattern[48];
    for (int k = 0; k < 48; ++k)
        Pattern[k] = Col[k % 3];
    const __m128i Zero = _mm_setzero_si128();
    const __m128i Full = _mm_set1_epi16(256);
    __m128i P[3];
    for (int k = 0; k < 3; ++k)
        P[k] = _mm_load_si128(reinterpret_cast<const __m128i *>(Pattern + 16 * k));
    std::size_t i = 0;
    for (; i + 48 <= n; i += 48) {
        for (int k = 0; k < 3; ++k) {
            std::uint8_t *cp = c + i + 16 * k;
            __m128i cv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cp));
            __m128i mv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m + i + 16 * k));
            auto Mix = [&](__m128i cw, __m128i colw, __m128i mw) {
                __m128i sum = _mm_add_epi16(_mm_mullo_epi16(cw, mw),
                                            _mm_mullo_epi16(colw, _mm_sub_epi16(Full, mw)));
                return _mm_srli_epi16(sum, 8);
            };
            __m128i lo = Mix(_mm_unpacklo_epi8(cv, Zero), _mm_unpacklo_epi8(P[k], Zero),
                             _mm_unpacklo_epi8(mv, Zero));
            __m128i hi = Mix(_mm_unpackhi_epi8(cv, Zero), _mm_unpackhi_epi8(P[k], Zero),
                             _mm_unpackhi_epi8(mv, Zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(cp), _mm_packus_epi16(lo, hi));
        }
    }
    for (; i < n; ++i)
        c[i] = std::uint8_t((c[i] * unsigned(m[i]) + Col[i % 3] * (256u - m[i])) >> 8);
}

} // namespace

// ---- Mix of two runs by a weight per byte ------------------------------------

// a := ((a - b) * m + b * 256) shr 8 = (a * m + b * (256 - m)) shr 8, which is
// at most 255 * 256 = 65280: 16-bit lanes hold it, and the clamp of the
// formula never bites.
void sPaintRows::MaskMixBytes(std::uint8_t *a, const std::uint8_t *b, const std::uint8_t *m, std::size_t n)
{
    const __m128i Zero = _mm_setzero_si128();
    const __m128i Full = _mm_set1_epi16(256);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
        __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        __m128i mv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m + i));
        auto Mix = [&](__m128i aw, __m128i bw, __m128i mw) {
            __m128i sum = _mm_add_epi16(_mm_mullo_epi16(aw, mw),
                                        _mm_mullo_epi16(bw, _mm_sub_epi16(Full, mw)));
            return _mm_srli_epi16(sum, 8);
        };
        __m128i lo = Mix(_mm_unpacklo_epi8(av, Zero), _mm_unpacklo_epi8(bv, Zero),
                         _mm_unpacklo_epi8(mv, Zero));
        __m128i hi = Mix(_mm_unpackhi_epi8(av, Zero), _mm_unpackhi_epi8(bv, Zero),
                         _mm_unpackhi_epi8(mv, Zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(a + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i)
        a[i] = std::uint8_t((a[i] * unsigned(m[i]) + b[i] * (256u - m[i])) >> 8);
}

// ---- Mix by a weight and an addend per byte ----------------------------------

// d := (d * w + a) shr 8. Callers keep d * w + a within 0..65280 (w at most
// 256), so 16-bit lanes hold it and the pack never clamps.
namespace {

__m128i WeightMix16(__m128i dv, const std::uint16_t *w, const std::uint16_t *a)
{
    const __m128i Zero = _mm_setzero_si128();
    auto Mix = [&](__m128i dw, std::size_t k) {
        const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(w + k));
        const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + k));
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dw, wv), av), 8);
    };
    return _mm_packus_epi16(Mix(_mm_unpacklo_epi8(dv, Zero), 0), Mix(_mm_unpackhi_epi8(dv, Zero), 8));
}

// 16 bytes a step. A run of 16 bytes or more ends with the 16 bytes that end
// it, worked out from the bytes as they were before the run was mixed: bytes
// that step already mixed come out the same again.
void WeightMixBytesSse2(std::uint8_t *d, const std::uint16_t *w, const std::uint16_t *a, std::size_t n)
{
    if (n < 16) {
        for (std::size_t i = 0; i < n; ++i)
            d[i] = std::uint8_t((d[i] * unsigned(w[i]) + a[i]) >> 8);
        return;
    }
    const std::size_t Last = n - 16;
    const __m128i LastBytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + Last));
    for (std::size_t i = 0; i < Last; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i),
                         WeightMix16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i)), w + i, a + i));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d + Last), WeightMix16(LastBytes, w + Last, a + Last));
}

// 32 bytes a step, the run's end as above: the bytes are widened in place (no
// unpacking across the register's halves), and the pack's order of halves is
// put back by a permutation.
__attribute__((target("avx2"))) inline __m256i WeightMix32(__m128i Lo, __m128i Hi, const std::uint16_t *w,
                                                            const std::uint16_t *a)
{
    const __m256i lo = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(Lo),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(w))),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i *>(a))),
        8);
    const __m256i hi = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(Hi),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(w + 16))),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i *>(a + 16))),
        8);
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8);
}

__attribute__((target("avx2"))) void WeightMixBytesAvx2(std::uint8_t *d, const std::uint16_t *w,
                                                         const std::uint16_t *a, std::size_t n)
{
    if (n < 32) {
        WeightMixBytesSse2(d, w, a, n);
        return;
    }
    const std::size_t Last = n - 32;
    const __m128i LastLo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + Last));
    const __m128i LastHi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + Last + 16));
    for (std::size_t i = 0; i < Last; i += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d + i),
                            WeightMix32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i + 16)), w + i,
                                        a + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(d + Last), WeightMix32(LastLo, LastHi, w + Last, a + Last));
}

// 64 bytes a step where the processor has AVX-512BW (and the system keeps
// its registers), the run's end as above: the widening and the lanes' mix are
// those of the 32-byte step, and the pack's order of quarters is put back by
// one permutation. On processors that split 512-bit work in two halves this
// still saves a fifth of the time, in instructions decoded and retired.
__attribute__((target("avx512f,avx512bw"))) inline __m512i WeightMix64(__m256i Lo, __m256i Hi,
                                                                      const std::uint16_t *w, const std::uint16_t *a)
{
    const __m512i lo = _mm512_srli_epi16(
        _mm512_add_epi16(_mm512_mullo_epi16(_mm512_cvtepu8_epi16(Lo), _mm512_loadu_si512(w)), _mm512_loadu_si512(a)),
        8);
    const __m512i hi = _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_cvtepu8_epi16(Hi),
                                                                                 _mm512_loadu_si512(w + 32)),
                                                              _mm512_loadu_si512(a + 32)),
                                         8);
    // packus leaves, per 128-bit quarter q, lo's eight bytes then hi's: the
    // quadwords come out lo0 hi0 lo1 hi1 lo2 hi2 lo3 hi3.
    return _mm512_permutexvar_epi64(_mm512_set_epi64(7, 5, 3, 1, 6, 4, 2, 0), _mm512_packus_epi16(lo, hi));
}

__attribute__((target("avx512f,avx512bw"))) void WeightMixBytesAvx512(std::uint8_t *d, const std::uint16_t *w,
                                                                     const std::uint16_t *a, std::size_t n)
{
    if (n < 64) {
        WeightMixBytesAvx2(d, w, a, n);
        return;
    }
    const std::size_t Last = n - 64;
    const __m256i LastLo = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(d + Last));
    const __m256i LastHi = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(d + Last + 32));
    for (std::size_t i = 0; i < Last; i += 64)
        _mm512_storeu_si512(d + i, WeightMix64(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(d + i)),
                                               _mm256_loadu_si256(reinterpret_cast<const __m256i *>(d + i + 32)),
                                               w + i, a + i));
    _mm512_storeu_si512(d + Last, WeightMix64(LastLo, LastHi, w + Last, a + Last));
}

// The steps this processor can take, widest first.
std::vector<sPaintRows::TWeightMixKernel> AvailableWeightMixes()
{
    __builtin_cpu_init();
    std::vector<sPaintRows::TWeightMixKernel> k;
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f"))
        k.push_back({"AVX-512BW", WeightMixBytesAvx512});
    if (__builtin_cpu_supports("avx2"))
        k.push_back({"AVX2", WeightMixBytesAvx2});
    k.push_back({"SSE2", WeightMixBytesSse2});
    return k;
}

} // namespace

const std::vector<sPaintRows::TWeightMixKernel> &sPaintRows::WeightMixKernels()
{
    static const std::vector<TWeightMixKernel> Kernels = AvailableWeightMixes();
    return Kernels;
}

void sPaintRows::WeightMixBytes(std::uint8_t *d, const std::uint16_t *w, const std::uint16_t *a, std::size_t n)
{
    static const TWeightMixRun Run = WeightMixKernels().front().Run;
    Run(d, w, a, n);
}

void sPaintRows::OpacityWeights(const std::uint8_t *s, const std::uint8_t *m, std::size_t n, std::uint16_t *w,
                                std::uint16_t *a)
{
    const __m128i Zero = _mm_setzero_si128();
    const __m128i Full = _mm_set1_epi16(256);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i mv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m + i));
        auto Put = [&](__m128i sw, __m128i mw, std::size_t k) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(w + k), mw);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(a + k), _mm_mullo_epi16(sw, _mm_sub_epi16(Full, mw)));
        };
        Put(_mm_unpacklo_epi8(sv, Zero), _mm_unpacklo_epi8(mv, Zero), i);
        Put(_mm_unpackhi_epi8(sv, Zero), _mm_unpackhi_epi8(mv, Zero), i + 8);
    }
    for (; i < n; ++i) {
        w[i] = m[i];
        a[i] = std::uint16_t(s[i] * (256u - m[i]));
    }
}

// ---- Accessors ----------------------------------------------------------------

bool TekFastSum24::Attach(TBitmap *ASrc, TBitmap *ADst)
{
    // The blend steps three bytes a pixel: a bitmap of any other format is
    // refused, as every blend refuses one, rather than read or written past
    // its rows.
    if (!Is24(ASrc) || !Is24(ADst) || ASrc->Width() < 2 || ASrc->Height() < 2 || ADst->Width() < 2 ||
        ADst->Height() < 2)
        return false;
    Src = ASrc;
    Dst = ADst;
    Width = std::min(ASrc->Width(), ADst->Width());
    Height = std::min(ASrc->Height(), ADst->Height());
    SrcRow0 = static_cast<std::uint8_t *>(ASrc->ScanLine(0));
    SrcGap = static_cast<std::uint8_t *>(ASrc->ScanLine(1)) - SrcRow0;
    DstRow0 = static_cast<std::uint8_t *>(ADst->ScanLine(0));
    DstGap = static_cast<std::uint8_t *>(ADst->ScanLine(1)) - DstRow0;
    return true;
}

void TekFastSum24::BlendBitmapsRect()
{
    if (!Src || !Dst)
        return;
    // The rectangles are the same size and lie inside their bitmaps when the
    // callers set them; anything else is cut down here rather than read or
    // written out of bounds.
    int sx = SrcX1, sy = SrcY1, dx = DstX1, dy = DstY1;
    int w = std::min(DstX2 - DstX1, SrcX2 - SrcX1);
    int h = std::min(DstY2 - DstY1, SrcY2 - SrcY1);
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    w = std::min({w, Src->Width() - sx, Dst->Width() - dx});
    h = std::min({h, Src->Height() - sy, Dst->Height() - dy});
    if (w <= 0 || h <= 0)
        return;

    const unsigned a = Alpha;
    const std::size_t Bytes = std::size_t(w) * 3;
    if (Src == Dst) {
        // Source and destination may overlap: keep the classic order (rows
        // from the bottom up, bytes from right to left), so each byte reads
        // the source as that order leaves it.
        for (int y = h - 1; y >= 0; --y) {
            std::uint8_t *d = DstRow0 + (dy + y) * DstGap + std::ptrdiff_t(dx) * 3;
            const std::uint8_t *s = SrcRow0 + (sy + y) * SrcGap + std::ptrdiff_t(sx) * 3;
            for (std::size_t i = Bytes; i-- > 0;)
                d[i] = std::uint8_t((d[i] * a + s[i] * (255 - a) + 127) >> 8);
        }
        return;
    }
    static const TCrossFadeRun Run = ChooseCrossFade();
    for (int y = 0; y < h; ++y)
        Run(DstRow0 + (dy + y) * DstGap + std::ptrdiff_t(dx) * 3,
                       SrcRow0 + (sy + y) * SrcGap + std::ptrdiff_t(sx) * 3, Bytes, a);
}

void TekFastSum24::BlendBitmaps()
{
    DstX1 = SrcX1 = 0;
    DstY1 = SrcY1 = 0;
    DstX2 = SrcX2 = Width;
    DstY2 = SrcY2 = Height;
    BlendBitmapsRect();
}

// ---- Blends ---------------------------------------------------------------------

void SumBitmaps(TBitmap *Dst, TBitmap *Src, TsColor Alpha)
{
    if (!Dst || !Src || Dst->Width() != Src->Width() || Dst->Height() != Src->Height())
        return;
    if (!FastSum24->Attach(Src, Dst))
        return;
    FastSum24->Alpha = Alpha.R;
    FastSum24->BlendBitmaps(); // equal sizes: the common area is all of both
}

void SumBmpRect(TBitmap *Dst, TBitmap *Src, TsColor Alpha, TRect SrcRect, TPoint DstPoint)
{
    if (!Dst || !Src)
        return;
    if (DstPoint.X < 0) {
        SrcRect.Left += -DstPoint.X;
        DstPoint.X = 0;
    }
    if (DstPoint.Y < 0) {
        SrcRect.Top += -DstPoint.Y;
        DstPoint.Y = 0;
    }
    if (SrcRect.Left < 0) {
        DstPoint.X += -SrcRect.Left;
        SrcRect.Left = 0;
    }
    if (SrcRect.Top < 0) {
        DstPoint.Y += -SrcRect.Top;
        SrcRect.Top = 0;
    }
    SrcRect.Right = std::min<LONG>(SrcRect.Right, Src->Width());
    SrcRect.Bottom = std::min<LONG>(SrcRect.Bottom, Src->Height());
    if (Dst->Width() < SrcRect.Width() + DstPoint.X)
        SrcRect.Right = Dst->Width() - DstPoint.X + SrcRect.Left;
    if (Dst->Height() < SrcRect.Height() + DstPoint.Y)
        SrcRect.Bottom = Dst->Height() - DstPoint.Y + SrcRect.Top;
    if (!FastSum24->Attach(Src, Dst))
        return;
    FastSum24->Alpha = Alpha.R;
    FastSum24->DstX1 = DstPoint.X;
    FastSum24->DstY1 = DstPoint.Y;
    FastSum24->DstX2 = DstPoint.X + SrcRect.Width();
    FastSum24->DstY2 = DstPoint.Y + SrcRect.Height();
    FastSum24->SrcX1 = SrcRect.Left;
    FastSum24->SrcY1 = SrcRect.Top;
    FastSum24->SrcX2 = SrcRect.Right;
    FastSum24->SrcY2 = SrcRect.Bottom;
    FastSum24->BlendBitmapsRect();
}

void BlendColorRect(TBitmap *Bmp, TRect R, std::uint8_t Blend, TColor Color)
{
    if (!Is24(Bmp))
        return;
    // R is inclusive: its Right and Bottom are the last column and row.
    R.Left = std::max<LONG>(R.Left, 0);
    R.Top = std::max<LONG>(R.Top, 0);
    R.Right = std::min<LONG>(R.Right, Bmp->Width() - 1);
    R.Bottom = std::min<LONG>(R.Bottom, Bmp->Height() - 1);
    if (R.Right < R.Left || R.Bottom < R.Top)
        return;

    // c := Round(c * p + col * (1 - p)) depends on c alone for each channel.
    const double p = Blend / 100.0;
    const TColor Col = ColorToRGB(Color);
    const int ColBytes[3] = {Col >> 16 & 0xFF, Col >> 8 & 0xFF, Col & 0xFF};
    std::uint8_t Table[3][256];
    for (int ch = 0; ch < 3; ++ch)
        for (int c = 0; c < 256; ++c)
            Table[ch][c] = ClampToByte(RoundToEven(c * p + ColBytes[ch] * (1 - p)));

    TRows Rows(Bmp);
    for (int y = R.Top; y <= R.Bottom; ++y) {
        std::uint8_t *px = Rows[y] + std::ptrdiff_t(R.Left) * 3;
        for (int x = R.Left; x <= R.Right; ++x, px += 3) {
            px[0] = Table[0][px[0]];
            px[1] = Table[1][px[1]];
            px[2] = Table[2][px[2]];
        }
    }
}

void BlendTransRectangle(TBitmap *Dst, int X, int Y, TBitmap *Src, TRect R, double Blend,
                         TsColor TransColor)
{
    if (!Is24(Dst) || !Is24(Src))
        return;
    const int SrcW = Src->Width(), SrcH = Src->Height();
    const int DstW = Dst->Width(), DstH = Dst->Height();
    int dx = 0, dy = 0;
    if (R.Top < 0) {
        dy = R.Top;
        R.Top = 0;
    }
    if (R.Left < 0) {
        dx = R.Left;
        R.Left = 0;
    }
    R.Bottom = std::min<LONG>(R.Bottom, SrcH - 1);
    R.Right = std::min<LONG>(R.Right, SrcW - 1);

    const bool Keyed = TransColor.A != 255;
    TRows SrcRows(Src), DstRows(Dst);
    for (int j = 0; j <= R.Bottom - R.Top; ++j) {
        const int DstY = Y + j - dy;
        if (Y + j < 0 || DstY < 0)
            continue;
        if (DstY > DstH - 1)
            break;
        const std::uint8_t *SrcRow = SrcRows[R.Top + j];
        std::uint8_t *DstRow = DstRows[DstY];
        for (int i = 0; i <= R.Right - R.Left; ++i) {
            const int DstX = X + i - dx, SrcX = R.Left + i;
            if (DstX < 0 || SrcX > SrcW - 1)
                continue;
            if (DstX > DstW - 1)
                break;
            const std::uint8_t *s = SrcRow + std::ptrdiff_t(SrcX) * 3;
            if (Keyed && s[0] == TransColor.B && s[1] == TransColor.G && s[2] == TransColor.R)
                continue;
            std::uint8_t *d = DstRow + std::ptrdiff_t(DstX) * 3;
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = ClampToByte(RoundToEven(s[ch] - (s[ch] - d[ch]) * Blend));
        }
    }
}

void BlendTransBitmap(TBitmap *Bmp, double Blend, TsColor Color, TsColor TransColor)
{
    if (!Is24(Bmp))
        return;
    const int ColBytes[3] = {Color.B, Color.G, Color.R};
    std::uint8_t Table[3][256];
    for (int ch = 0; ch < 3; ++ch)
        for (int c = 0; c < 256; ++c)
            Table[ch][c] = ClampToByte(RoundToEven((c - ColBytes[ch]) * Blend + ColBytes[ch]));
    TRows Rows(Bmp);
    for (int y = 0; y < Bmp->Height(); ++y) {
        std::uint8_t *px = Rows[y];
        for (int x = 0; x < Bmp->Width(); ++x, px += 3) {
            if (px[0] == TransColor.B && px[1] == TransColor.G && px[2] == TransColor.R)
                continue;
            px[0] = Table[0][px[0]];
            px[1] = Table[1][px[1]];
            px[2] = Table[2][px[2]];
        }
    }
}

void BlendBmpByMask(TBitmap *Bmp, TBitmap *Mask, TsColor Color)
{
    if (!Is24(Bmp) || !Is24(Mask) || Bmp->Width() != Mask->Width() ||
        Bmp->Height() != Mask->Height())
        return;
    const std::uint8_t Col[3] = {Color.B, Color.G, Color.R};
    TRows Rows(Bmp), MaskRows(Mask);
    const std::size_t Bytes = std::size_t(Bmp->Width()) * 3;
    for (int y = 0; y < Bmp->Height(); ++y)
        MaskColorBytes(Rows[y], MaskRows[y], Bytes, Col);
}

void SumBitmapsByMask(TBitmap *Out, TBitmap *Src1, TBitmap *Src2, TBitmap *Mask,
                      std::uint16_t Weight)
{
    if (!Is24(Src1) || !Is24(Src2) || Src1->Width() != Src2->Width() ||
        Src1->Height() != Src2->Height())
        return;
    const int W = Src1->Width(), H = Src1->Height();
    if (!Out || Out->PixelFormat() != pf32bit || Out->Width() < W || Out->Height() < H)
        return;
    if (Mask && (!Is24(Mask) || Mask->Width() != W || Mask->Height() != H))
        return;
    TRows OutRows(Out), Rows1(Src1), Rows2(Src2);
    TRows MaskRows(Mask ? Mask : Src1);
    const int w = Weight;
    for (int y = 0; y < H; ++y) {
        std::uint8_t *o = OutRows[y];
        const std::uint8_t *s1 = Rows1[y], *s2 = Rows2[y];
        const std::uint8_t *m = Mask ? MaskRows[y] : nullptr;
        for (int x = 0; x < W; ++x, o += 4, s1 += 3, s2 += 3) {
            for (int ch = 0; ch < 3; ++ch) {
                const int k = m ? m[3 * x + ch] : w;
                const int Sum = (s1[ch] - s2[ch]) * k + s2[ch] * 256;
                o[ch] = Sum < 0 ? 0 : ClampToByte(Sum >> 8);
            }
        }
    }
}

void SumByMask(TBitmap *Src1, TBitmap *Src2, TBitmap *Mask, const TRect &R)
{
    if (!Is24(Src1) || !Is24(Src2) || !Is24(Mask))
        return;
    if (Src1->Width() < R.Width() || Src1->Height() < R.Height())
        return;
    // R must lie inside all three bitmaps; what lies outside is left alone.
    const int Left = std::max<LONG>(R.Left, 0), Top = std::max<LONG>(R.Top, 0);
    const int Right = std::min({int(R.Right), Src1->Width(), Src2->Width(), Mask->Width()});
    const int Bottom = std::min({int(R.Bottom), Src1->Height(), Src2->Height(), Mask->Height()});
    if (Right <= Left || Bottom <= Top)
        return;
    TRows Rows1(Src1), Rows2(Src2), MaskRows(Mask);
    const std::ptrdiff_t Offset = std::ptrdiff_t(Left) * 3;
    const std::size_t Bytes = std::size_t(Right - Left) * 3;
    for (int y = Top; y < Bottom; ++y)
        MaskMixBytes(Rows1[y] + Offset, Rows2[y] + Offset, MaskRows[y] + Offset, Bytes);
}

namespace {

// The soft shadow of Color over rectangle R of Src, its rings laid out on the
// whole of R, made for the part of R inside Limit only and copied to Dst with
// R's top-left corner at At. The rings are rounded rectangles (corner size
// Radius) or ellipses, from white at the rim (the picture kept) a step darker
// each to the grey level Transparency * 255 div 100 at the core; the mask's
// pixels no ring covers stay black (Color).
void PaintShadow(HDC Src, const TRect &R, const TRect &Limit, HDC Dst, TPoint At, int Transparency, TsColor Color,
                 int Blur, int Radius, TsShadowingShape Shape)
{
    const int RW = R.Width(), RH = R.Height();
    // The ring step divides by Blur + 1: a negative blur from a skin paints no
    // shadow rather than dividing by zero.
    if (RW <= 0 || RH <= 0 || Blur < 0)
        return;
    TRect Part;
    if (!IntersectRect(Part.AsRECT(), R.AsRECT(), Limit.AsRECT()))
        return;
    const int W = Part.Width(), H = Part.Height();
    const int OX = Part.Left - R.Left, OY = Part.Top - R.Top;
    std::unique_ptr<TBitmap> Image(CreateBmp24(W, H));
    std::unique_ptr<TBitmap> Mask(CreateBmp24(W, H));
    BitBlt(Image->Canvas()->Handle(), 0, 0, W, H, Src, Part.Left, Part.Top, SRCCOPY);

    Blur = std::min(std::min(RW / 2, RH / 2), Blur);
    Radius = std::min(std::min(RW / 2, RH / 2), Radius);
    const int a = std::clamp(Transparency, 0, 100) * 255 / 100;
    const double Step = (255 - a) / double(Blur + 1);

    // Each ring is outlined in its own grey as well as filled: a shape filled
    // without a pen leaves out its right column and bottom row (on some
    // systems, for some shapes), which put a hard line of Color at the
    // shadow's right and bottom edges. Outlined, a ring covers its whole
    // half-open rectangle and the rim is as soft on every side.
    TCanvas *C = Mask->Canvas();
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Brush()->SetStyle(bsSolid);
    auto Ring = [&](int Inset, int Corner, TColor Gray) {
        C->Pen()->SetColor(Gray);
        C->Brush()->SetColor(Gray);
        const int L = Inset - OX, T = Inset - OY, Rt = RW - Inset - OX, B = RH - Inset - OY;
        if (Shape == ssEllipse)
            C->Ellipse(L, T, Rt, B);
        else
            C->RoundRect(L, T, Rt, B, Corner, Corner);
    };
    TColor Gray = clWhite;
    for (int i = 0; i <= Blur; ++i) {
        Ring(i, Radius, Gray);
        const int g = (a + RoundToEven((Blur - i) * Step)) % 256;
        Gray = TColor(g | g << 8 | g << 16);
    }
    Ring(Blur, Blur, Gray);

    BlendBmpByMask(Image.get(), Mask.get(), Color);
    BitBlt(Dst, At.X + OX, At.Y + OY, W, H, Image->Canvas()->Handle(), 0, 0, SRCCOPY);
}

} // namespace

void FadeBmp(TBitmap *Bmp, const TRect &R, int Transparency, TsColor Color, int Blur, int Radius)
{
    if (!Bmp || Bmp->Empty())
        return;
    HDC DC = Bmp->Canvas()->Handle();
    PaintShadow(DC, R, TRect(0, 0, Bmp->Width(), Bmp->Height()), DC, R.TopLeft(), Transparency, Color, Blur, Radius,
                ssRectangle);
}

void FadeRect(TCanvas *Canvas, const TRect &R, HDC DC, const TPoint &P, int Transparency, TColor Color, int Blur,
              TsShadowingShape Shape, int Radius)
{
    if (!Canvas || !DC)
        return;
    HDC Src = Canvas->Handle();
    // What the canvas's surface holds: its clip box (a bitmap's extent).
    RECT Box{};
    if (GetClipBox(Src, &Box) == ERROR)
        return;
    PaintShadow(Src, R, TRect(Box), DC, P, Transparency, ColorToSColor(ColorToRGB(Color)), Blur, Radius, Shape);
}

void FadeRect(TCanvas *Canvas, const TRect &R, HDC DC, const TPoint &P, int Transparency, TColor Color, int Blur,
              TsShadowingShape Shape)
{
    FadeRect(Canvas, R, DC, P, Transparency, Color, Blur, Shape, 0);
}
