// Graphics (inside the unit): the DIB section behind a TBitmap and the small
// helpers that the bitmap, BMP file and icon code share. Not for users of the
// unit: they see TBitmap only.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>
#include "Graphics.h"

namespace GraphicsDetail {
// Gives a DIB section that its image no longer uses back (see MakeImage).
void ReleaseDibSection(HBITMAP handle, std::uint8_t *bits, const std::vector<std::uint8_t> &info);
} // namespace GraphicsDetail

// The DIB section with the BITMAPINFO it was made from (header, bit masks or
// colour table).
struct TBitmap::Image {
    HBITMAP handle = nullptr;
    std::uint8_t *bits = nullptr;
    std::vector<std::uint8_t> info;
    int bpp = 0;
    int stride = 0;
    // The section was handed to GDI (its handle given out, or selected into
    // the canvas's DC): drawing on it may still be queued, and the pixels are
    // read only after a flush. A section only this program's code wrote
    // needs none.
    bool gdiMayDraw = false;

    Image() = default;
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;
    ~Image()
    {
        if (handle)
            GraphicsDetail::ReleaseDibSection(handle, bits, info);
    }
    const BITMAPINFO *Info() const { return reinterpret_cast<const BITMAPINFO *>(info.data()); }
    const BITMAPINFOHEADER &Header() const { return *reinterpret_cast<const BITMAPINFOHEADER *>(info.data()); }
    int Rows() const { return std::abs(int(Header().biHeight)); }
    std::size_t Bytes() const { return std::size_t(stride) * std::size_t(Rows()); }
    // Colour table entries (for 1, 4 and 8 bits per pixel).
    int ColorCount() const { return bpp <= 8 ? 1 << bpp : 0; }
    const RGBQUAD *Colors() const
    {
        return reinterpret_cast<const RGBQUAD *>(info.data() + sizeof(BITMAPINFOHEADER));
    }
};

namespace GraphicsDetail {

using Image = TBitmap::Image;

// Deletes a GDI object at the end of a scope, also when an exception passes.
struct GdiObjectGuard {
    HGDIOBJ object;
    ~GdiObjectGuard()
    {
        if (object)
            DeleteObject(object);
    }
};

// Bytes per row of a DIB: rows are padded to 32 bits.
inline std::uint64_t StrideFor(std::uint64_t width, int bpp) { return ((width * std::uint64_t(bpp) + 31) / 32) * 4; }

// Little-endian fields of BMP and icon files.
inline std::uint16_t U16(const std::uint8_t *p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t U32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline std::int32_t S32(const std::uint8_t *p) { return std::int32_t(U32(p)); }
inline void PutU16(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
inline void PutU32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// The most bytes a picture's file may hold: its biggest bitmap and room for
// headers and colour tables. Longer data is refused before it is read.
constexpr std::uint64_t MaxPictureBytes = MaxBitmapBytes + (std::uint64_t(64) << 20);

// The rest of a stream, from its position to its end (bounded: no picture
// this framework reads is larger than its biggest bitmap).
std::vector<std::uint8_t> ReadRest(TStream *stream);

// What the pixels of a new image hold: zeros, or whatever a recycled section
// held, for a caller that writes every byte of them before they are read (a
// decoder copying whole rows), so that clearing them first is work thrown away.
enum class TNewPixels { Zeroed, Overwritten };

// A zeroed DIB section. Palette may be shorter than the format's table; the
// rest is black, so every index a pixel can hold has a colour. Raises
// EInvalidGraphic for a size out of bounds. A section given up a moment ago
// with the same description (size, row order, format) is taken again rather
// than a new one made.
std::unique_ptr<Image> MakeImage(int width, int height, TPixelFormat format, bool topDown,
                                 const RGBQUAD *palette = nullptr, int paletteCount = 0,
                                 TNewPixels pixels = TNewPixels::Zeroed);

// The address of a picture row (0 = top) in an image.
std::uint8_t *RowOf(const Image &image, int row);

} // namespace GraphicsDetail
