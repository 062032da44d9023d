// Graphics: BMP files and bitmap resources read into a TBitmap (every field
// of the untrusted data checked before use), and a TBitmap written as a BMP file.
#include <cstring>
#include "Graphics.h"
#include "Graphics_Dib.h"

using namespace GraphicsDetail;

// ---- BMP files -------------------------------------------------------------

namespace {
[[noreturn]] void BadBitmap(const char *why)
{
    throw EInvalidGraphic(String("Bitmap image is not valid: ") + why);
}

// A bit field mask: one run of set bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

Channel ChannelOf(std::uint32_t mask)
{
    Channel c;
    c.mask = mask;
    if (!mask)
        return c;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++c.shift;
    }
    while (mask & 1u) {
        mask >>= 1;
        ++c.bits;
    }
    if (mask)
        BadBitmap("bit field mask is not contiguous");
    return c;
}

std::uint8_t Extract(const Channel &c, std::uint32_t pixel)
{
    if (!c.mask)
        return 0;
    const std::uint32_t v = (pixel & c.mask) >> c.shift;
    if (c.bits >= 8)
        return std::uint8_t(v >> (c.bits - 8));
    const std::uint32_t max = (1u << c.bits) - 1;
    return std::uint8_t((v * 255 + max / 2) / max);
}

// The fields of a BMP's headers, checked against the data they describe.
struct DibLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bpp = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t masks[4] = {}; // red, green, blue, alpha (bit fields)
    std::vector<RGBQUAD> palette;
    std::size_t pixelOffset = 0; // from the start of dib
    std::size_t stride = 0;
};

// Reads a DIB (headers, colour table, pixels) from dib[0, size). pixelOffset
// is where the file header says the pixels start (relative to dib); a packed
// DIB (a resource) has none and its pixels follow the colour table. The
// pixels are checked against total, the length of the whole DIB, when only
// the bytes before them are at hand (size; a file read as it comes).
DibLayout ParseDib(const std::uint8_t *dib, std::size_t size, const std::uint64_t *pixelOffset,
                   std::uint64_t total)
{
    DibLayout d;
    if (size < 4)
        BadBitmap("truncated header");
    const std::uint32_t headerSize = U32(dib);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        BadBitmap("unknown header size");
    if (size < headerSize)
        BadBitmap("truncated header");
    std::int64_t width, height;
    std::uint32_t planes, colorsUsed = 0;
    std::size_t entrySize = 4;
    std::uint64_t maskBytes = 0;
    if (headerSize == 12) {
        width = U16(dib + 4);
        height = U16(dib + 6);
        planes = U16(dib + 8);
        d.bpp = U16(dib + 10);
        entrySize = 3;
        if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 24)
            BadBitmap("unsupported bit count");
    } else {
        width = S32(dib + 4);
        height = S32(dib + 8);
        planes = U16(dib + 12);
        d.bpp = U16(dib + 14);
        d.compression = U32(dib + 16);
        colorsUsed = U32(dib + 32);
        if (headerSize >= 52) {
            d.masks[0] = U32(dib + 40);
            d.masks[1] = U32(dib + 44);
            d.masks[2] = U32(dib + 48);
        }
        if (headerSize >= 56)
            d.masks[3] = U32(dib + 52);
    }
    if (planes != 1)
        BadBitmap("plane count is not 1");
    if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 16 && d.bpp != 24 && d.bpp != 32)
        BadBitmap("unsupported bit count");
    if (d.compression == BI_BITFIELDS) {
        if (d.bpp != 16 && d.bpp != 32)
            BadBitmap("bit fields need 16 or 32 bits per pixel");
        if (headerSize == 40) {
            maskBytes = 12;
            if (size < 40 + maskBytes)
                BadBitmap("truncated bit field masks");
            d.masks[0] = U32(dib + 40);
            d.masks[1] = U32(dib + 44);
            d.masks[2] = U32(dib + 48);
        }
    } else if (d.compression != BI_RGB) {
        BadBitmap("compression not supported");
    }
    if (width <= 0)
        BadBitmap("width is not positive");
    if (height == 0)
        BadBitmap("height is zero");
    d.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (width > MaxBitmapDimension || height > MaxBitmapDimension)
        BadBitmap("dimensions too large");
    d.width = int(width);
    d.height = int(height);
    const std::uint64_t stride = StrideFor(std::uint64_t(width), d.bpp);
    const std::uint64_t imageBytes = stride * std::uint64_t(height);
    // The pixels may be widened to 32 bits when their masks are unusual.
    if (imageBytes > MaxBitmapBytes || StrideFor(std::uint64_t(width), 32) * std::uint64_t(height) > MaxBitmapBytes)
        BadBitmap("image too large");
    d.stride = std::size_t(stride);

    if (d.compression == BI_BITFIELDS) {
        const std::uint32_t limit = d.bpp == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        std::uint32_t seen = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t m = d.masks[i];
            if (i < 3 && !m)
                BadBitmap("empty bit field mask");
            if ((m & ~limit) || (m & seen))
                BadBitmap("overlapping or oversized bit field masks");
            ChannelOf(m);
            seen |= m;
        }
    } else {
        std::memset(d.masks, 0, sizeof d.masks);
    }

    std::uint64_t colors = 0;
    if (d.bpp <= 8) {
        colors = colorsUsed ? colorsUsed : (1u << d.bpp);
        if (colors > (1u << d.bpp))
            BadBitmap("colour table too large");
    } else {
        colors = colorsUsed; // an optional table, skipped
        if (colors > 256)
            BadBitmap("colour table too large");
    }
    const std::uint64_t paletteStart = headerSize + maskBytes;
    const std::uint64_t paletteEnd = paletteStart + colors * entrySize;
    if (paletteEnd > size)
        BadBitmap("truncated colour table");
    if (d.bpp <= 8) {
        d.palette.resize(std::size_t(colors));
        for (std::size_t i = 0; i < d.palette.size(); ++i) {
            const std::uint8_t *p = dib + paletteStart + i * entrySize;
            d.palette[i].rgbBlue = p[0];
            d.palette[i].rgbGreen = p[1];
            d.palette[i].rgbRed = p[2];
        }
    }
    const std::uint64_t offset = pixelOffset ? *pixelOffset : paletteEnd;
    if (offset < paletteEnd)
        BadBitmap("pixel data overlaps the headers");
    if (offset > total || imageBytes > total - offset)
        BadBitmap("truncated pixel data");
    d.pixelOffset = std::size_t(offset);
    return d;
}

DibLayout ParseDib(const std::uint8_t *dib, std::size_t size, const std::uint64_t *pixelOffset)
{
    return ParseDib(dib, size, pixelOffset, size);
}

// The storage format for a layout, and whether its pixels must be widened.
TPixelFormat FormatFor(const DibLayout &d, bool &widen)
{
    widen = false;
    switch (d.bpp) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    case 16:
        if (d.compression == BI_RGB || (d.masks[0] == 0x7C00 && d.masks[1] == 0x3E0 && d.masks[2] == 0x1F && !d.masks[3]))
            return pf15bit;
        if (d.masks[0] == 0xF800 && d.masks[1] == 0x7E0 && d.masks[2] == 0x1F && !d.masks[3])
            return pf16bit;
        widen = true;
        return pf32bit;
    default:
        if (d.compression == BI_RGB ||
            (d.masks[0] == 0xFF0000 && d.masks[1] == 0xFF00 && d.masks[2] == 0xFF &&
             (d.masks[3] == 0 || d.masks[3] == 0xFF000000u)))
            return pf32bit;
        widen = true;
        return pf32bit;
    }
}

std::unique_ptr<Image> DecodeDib(const std::uint8_t *dib, const DibLayout &d, TPixelFormat &format)
{
    bool widen = false;
    format = FormatFor(d, widen);
    // Both roads below write every byte of the pixels: rows of one stride are
    // copied whole, and widened rows have no padding.
    auto image = MakeImage(d.width, d.height, format, d.topDown, d.palette.empty() ? nullptr : d.palette.data(),
                           int(d.palette.size()), TNewPixels::Overwritten);
    const std::uint8_t *pixels = dib + d.pixelOffset;
    if (!widen) {
        // Same layout and row order: the rows are copied as they are.
        std::memcpy(image->bits, pixels, d.stride * std::size_t(d.height));
        return image;
    }
    const Channel r = ChannelOf(d.masks[0]), g = ChannelOf(d.masks[1]), b = ChannelOf(d.masks[2]),
                  a = ChannelOf(d.masks[3]);
    for (int y = 0; y < d.height; ++y) {
        const std::uint8_t *s = pixels + std::size_t(y) * d.stride;
        std::uint8_t *o = image->bits + std::size_t(y) * std::size_t(image->stride);
        for (int x = 0; x < d.width; ++x) {
            const std::uint32_t px = d.bpp == 16 ? U16(s + 2 * x) : U32(s + 4 * x);
            o[4 * x] = Extract(b, px);
            o[4 * x + 1] = Extract(g, px);
            o[4 * x + 2] = Extract(r, px);
            o[4 * x + 3] = Extract(a, px);
        }
    }
    return image;
}

constexpr std::size_t kFileHeaderSize = 14;

// The most a file's headers and colour table may take for its pixels to be
// read as they come (the largest header, bit field masks and a full colour
// table take 1,174 bytes); a file whose pixels start further on is read whole.
constexpr std::uint32_t kMostHeaderBytes = 4096;

// Reads up to Count bytes from Stream into Buffer, as many as it has.
std::size_t ReadSome(TStream *Stream, std::uint8_t *Buffer, std::size_t Count)
{
    std::size_t done = 0;
    while (done < Count) {
        const std::int64_t n = Stream->Read(Buffer + done, std::int64_t(Count - done));
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    return done;
}
} // namespace

void TBitmap::LoadFromBytes(const std::uint8_t *Data, std::size_t Size) { LoadBmp(Data, Size); }

// The headers are read first; when they describe pixels that are stored as
// the bitmap keeps them, the rows are read from the stream straight into the
// new DIB section, with no copy of the file in between (a skin's master
// bitmap is hundreds of kilobytes, unpacked as it is read). Anything else
// (pixels to be widened, a file the headers of which do not hold together)
// is read whole and decoded as LoadFromBytes decodes it, so both give the
// same bitmap or the same refusal.
void TBitmap::LoadFromStream(TStream *Stream)
{
    if (!Stream)
        throw EInvalidGraphic("No stream to read a picture from");
    const std::int64_t start = Stream->Position();
    const std::int64_t rest = Stream->Size() - start;
    if (rest > 0 && std::uint64_t(rest) > MaxPictureBytes)
        throw EInvalidGraphic("Picture data too large");
    std::vector<std::uint8_t> head(kFileHeaderSize);
    head.resize(ReadSome(Stream, head.data(), head.size()));
    auto readWhole = [&] {
        std::vector<std::uint8_t> data = std::move(head);
        const std::vector<std::uint8_t> more = ReadRest(Stream);
        data.insert(data.end(), more.begin(), more.end());
        const std::size_t used = LoadBmp(data.data(), data.size());
        Stream->SetPosition(start + std::int64_t(used));
    };
    if (head.size() < kFileHeaderSize || head[0] != 'B' || head[1] != 'M')
        return readWhole();
    const std::uint32_t offBits = U32(head.data() + 10);
    if (offBits < kFileHeaderSize + 12 || offBits > kMostHeaderBytes || std::int64_t(offBits) > rest)
        return readWhole();
    head.resize(offBits);
    const std::size_t got = ReadSome(Stream, head.data() + kFileHeaderSize, offBits - kFileHeaderSize);
    head.resize(kFileHeaderSize + got);
    if (head.size() < offBits)
        return readWhole();
    const std::uint64_t offset = offBits - kFileHeaderSize;
    DibLayout d;
    try {
        d = ParseDib(head.data() + kFileHeaderSize, head.size() - kFileHeaderSize, &offset,
                     std::uint64_t(rest) - kFileHeaderSize);
    } catch (const EInvalidGraphic &) {
        // Said as reading the whole file says it.
        return readWhole();
    }
    bool widen = false;
    const TPixelFormat format = FormatFor(d, widen);
    if (widen)
        return readWhole();
    TDecodeBudget::Charge(std::uint64_t(d.width) * std::uint64_t(d.height), "BMP image");
    // Every byte of the rows is read into the section: nothing to clear first.
    auto image = MakeImage(d.width, d.height, format, d.topDown, d.palette.empty() ? nullptr : d.palette.data(),
                           int(d.palette.size()), TNewPixels::Overwritten);
    const std::size_t bytes = d.stride * std::size_t(d.height);
    if (ReadSome(Stream, image->bits, bytes) < bytes)
        BadBitmap("truncated pixel data"); // a stream shorter than its size said
    Replace(std::move(image), d.width, d.height, format, d.topDown);
}

std::size_t TBitmap::LoadBmp(const std::uint8_t *Data, std::size_t Size)
{
    if (!Data || Size < kFileHeaderSize + 12)
        BadBitmap("truncated file");
    if (Data[0] != 'B' || Data[1] != 'M')
        BadBitmap("not a BMP file");
    const std::uint32_t offBits = U32(Data + 10);
    if (offBits < kFileHeaderSize)
        BadBitmap("pixel data overlaps the headers");
    const std::uint64_t offset = offBits - kFileHeaderSize;
    const DibLayout d = ParseDib(Data + kFileHeaderSize, Size - kFileHeaderSize, &offset);
    TDecodeBudget::Charge(std::uint64_t(d.width) * std::uint64_t(d.height), "BMP image");
    TPixelFormat format;
    auto image = DecodeDib(Data + kFileHeaderSize, d, format);
    Replace(std::move(image), d.width, d.height, format, d.topDown);
    return kFileHeaderSize + d.pixelOffset + d.stride * std::size_t(d.height);
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String &ResName)
{
    HRSRC res = FindResourceA(Instance, ResName.c_str(), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (!res)
        throw EInvalidGraphic("Bitmap resource \"" + ResName + "\" not found");
    HGLOBAL mem = LoadResource(Instance, res);
    const auto *data = mem ? static_cast<const std::uint8_t *>(LockResource(mem)) : nullptr;
    const DWORD size = SizeofResource(Instance, res);
    if (!data)
        throw EInvalidGraphic("Bitmap resource \"" + ResName + "\" cannot be read");
    const DibLayout d = ParseDib(data, size, nullptr);
    TPixelFormat format;
    auto image = DecodeDib(data, d, format);
    Replace(std::move(image), d.width, d.height, format, d.topDown);
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, int ResID)
{
    HRSRC res = FindResourceA(Instance, MAKEINTRESOURCEA(ResID), MAKEINTRESOURCEA(2));
    if (!res)
        throw EInvalidGraphic("Bitmap resource " + std::to_string(ResID) + " not found");
    HGLOBAL mem = LoadResource(Instance, res);
    const auto *data = mem ? static_cast<const std::uint8_t *>(LockResource(mem)) : nullptr;
    if (!data)
        throw EInvalidGraphic("Bitmap resource " + std::to_string(ResID) + " cannot be read");
    const DibLayout d = ParseDib(data, SizeofResource(Instance, res), nullptr);
    TPixelFormat format;
    auto image = DecodeDib(data, d, format);
    Replace(std::move(image), d.width, d.height, format, d.topDown);
}

std::vector<std::uint8_t> TBitmap::SaveToBytes()
{
    std::vector<std::uint8_t> out;
    if (!image_)
        return out; // a BMP cannot describe zero pixels: an empty bitmap writes nothing
    GdiFlush();
    const Image &im = *image_;
    const std::size_t tableBytes = im.info.size() - sizeof(BITMAPINFOHEADER);
    const std::size_t offBits = kFileHeaderSize + sizeof(BITMAPINFOHEADER) + tableBytes;
    const std::size_t total = offBits + im.Bytes();
    out.reserve(total);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, std::uint32_t(total));
    PutU32(out, 0);
    PutU32(out, std::uint32_t(offBits));
    const BITMAPINFOHEADER &h = im.Header();
    PutU32(out, sizeof(BITMAPINFOHEADER));
    PutU32(out, std::uint32_t(h.biWidth));
    PutU32(out, std::uint32_t(h.biHeight));
    PutU16(out, 1);
    PutU16(out, h.biBitCount);
    PutU32(out, h.biCompression);
    PutU32(out, std::uint32_t(im.Bytes()));
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, h.biClrUsed);
    PutU32(out, 0);
    out.insert(out.end(), im.info.begin() + sizeof(BITMAPINFOHEADER), im.info.end());
    out.insert(out.end(), im.bits, im.bits + im.Bytes());
    return out;
}
