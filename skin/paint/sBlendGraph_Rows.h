// sBlendGraph_Rows: what the pixel loops of the painting units share inside
// the library: row addressing of a bitmap, the key-colour test, and reading a
// parent image of 24 or 32 bits with its bounds checked. Not for callers of the
// painters.
#pragma once
#include <vector>
#include <cstddef>
#include <cstdint>
#include "Graphics.h"

namespace sPaintRows {

// Row addressing of a bitmap whose size may be 1: row y at Row0 + y * Gap
// (Gap negative for a bottom-up bitmap).
struct TRows {
    std::uint8_t *Row0 = nullptr;
    std::ptrdiff_t Gap = 0;

    TRows() = default;
    explicit TRows(TBitmap *Bmp)
    {
        if (!Bmp || Bmp->Empty())
            return;
        Row0 = static_cast<std::uint8_t *>(Bmp->ScanLine(0));
        if (Bmp->Height() > 1)
            Gap = static_cast<std::uint8_t *>(Bmp->ScanLine(1)) - Row0;
    }
    std::uint8_t *operator[](int y) const { return Row0 + y * Gap; }
    // Pixel x of row y of a 24-bit bitmap.
    std::uint8_t *Px(int x, int y) const { return Row0 + y * Gap + std::ptrdiff_t(x) * 3; }
};

inline bool Is24(TBitmap *Bmp) { return Bmp && !Bmp->Empty() && Bmp->PixelFormat() == pf24bit; }

inline std::uint8_t ClampToByte(int Value)
{
    return std::uint8_t(Value < 0 ? 0 : Value > 255 ? 255 : Value);
}

// Bytes B, G, R of a pixel equal those of a colour value 0x00BBGGRR.
inline bool SameBGR(const std::uint8_t *p, std::uint32_t Color)
{
    return p[2] == (Color & 0xFF) && p[1] == ((Color >> 8) & 0xFF) && p[0] == ((Color >> 16) & 0xFF);
}

// The key colour 0xFF00FF: transparent in every skin image.
// The key colour (magenta) of the skin's pictures as a colour value.
constexpr std::uint32_t KeyColor = 0xFF00FF;

// A bitmap's size.
inline TSize SizeOf(TBitmap *Bmp) { return TSize{Bmp->Width(), Bmp->Height()}; }

// The same rectangle with its Right and Bottom the last column and row, as
// the keyed copies and BlendColorRect take it.
inline TRect Inclusive(const TRect &R) { return TRect(R.Left, R.Top, R.Right - 1, R.Bottom - 1); }

inline bool IsKey(const std::uint8_t *p) { return p[0] == 255 && p[1] == 0 && p[2] == 255; }

inline void PutBGR(std::uint8_t *d, std::uint32_t Color)
{
    d[0] = std::uint8_t(Color >> 16);
    d[1] = std::uint8_t(Color >> 8);
    d[2] = std::uint8_t(Color);
}

// The opacity rule of masked images, per byte: m = 0 shows the picture byte
// s, m = 255 keeps the destination byte d. (d * m + s * (256 - m)) stays
// within 0..65280, so the shift never needs a clamp.
inline std::uint8_t OpacityMix(unsigned d, unsigned s, unsigned m)
{
    return std::uint8_t((d * m + s * (256 - m)) >> 8);
}

// a := (a * m + b * (256 - m)) shr 8 for n bytes: the opacity rule over a
// run of bytes, 16 at a time.
void MaskMixBytes(std::uint8_t *a, const std::uint8_t *b, const std::uint8_t *m, std::size_t n);

// The opacity rule as a weight and an addend per byte, for a picture that is
// mixed into many destinations: w := m, a := s * (256 - m), so that
// (d * w + a) shr 8 is OpacityMix(d, s, m). w = 256, a = 0 keeps d; w = 0,
// a = c * 256 puts c.
void OpacityWeights(const std::uint8_t *s, const std::uint8_t *m, std::size_t n, std::uint16_t *w,
                    std::uint16_t *a);

// d := (d * w + a) shr 8 for n bytes, 16, 32 or 64 at a time (the widest
// step the processor has); every d * w + a must lie within 0..65280.
void WeightMixBytes(std::uint8_t *d, const std::uint16_t *w, const std::uint16_t *a, std::size_t n);

// The steps of WeightMixBytes this processor can take, widest first (the one
// it uses); each must give the same bytes.
using TWeightMixRun = void (*)(std::uint8_t *, const std::uint16_t *, const std::uint16_t *, std::size_t);
struct TWeightMixKernel {
    const char *Name;
    TWeightMixRun Run;
};
const std::vector<TWeightMixKernel> &WeightMixKernels();

// Reads pixels of a parent's cached image, 24 or 32 bits a pixel (B, G, R
// first either way). Any other format, or no image, is not readable.
class TParentPixels {
public:
    explicit TParentPixels(TBitmap *Bmp)
    {
        if (!Bmp || Bmp->Empty())
            return;
        if (Bmp->PixelFormat() == pf24bit)
            bytes_ = 3;
        else if (Bmp->PixelFormat() == pf32bit)
            bytes_ = 4;
        else
            return;
        rows_ = TRows(Bmp);
        width_ = Bmp->Width();
        height_ = Bmp->Height();
    }
    bool Readable() const { return bytes_ != 0; }
    // The pixel (x, y), or nullptr when it lies outside the image.
    const std::uint8_t *At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return nullptr;
        return rows_[y] + std::ptrdiff_t(x) * bytes_;
    }

private:
    TRows rows_;
    int bytes_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace sPaintRows
