// Graphics: TIcon, read from and written as icon files.
#include <algorithm>
#include <cstring>
#include "Graphics.h"
#include "Graphics_Dib.h"

using namespace GraphicsDetail;

// ===========================================================================
// TIcon
// ===========================================================================

namespace {
[[noreturn]] void BadIcon(const char *why)
{
    // Never returns, so the checks in LoadFromBytes can call it without a return of their own.
    throw EInvalidGraphic(String("Icon image is not valid: ") + why);
}

const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// An image's place in the file, counted from the file's first byte, with the dimensions from its
// own header. LoadFromBytes fills offset and size, ReadIconImage the rest.
struct IconImage {
    std::size_t offset = 0;
    std::size_t size = 0;
    int width = 0;
    int height = 0;
    int bpp = 0;
};

// Checks one image of an icon file and reads its size.
bool ReadIconImage(const std::uint8_t *p, std::size_t size, IconImage &out)
{
    // 33 bytes cover the signature (8), the length and type of the first chunk (8), its 13 bytes
    // of data and its checksum (4), so the fixed offsets below stay inside the data.
    if (size >= 33 && std::memcmp(p, kPngSignature, 8) == 0) {
        // PNG images (large icons): IHDR gives the size; the system decodes them.
        auto be32 = [](const std::uint8_t *q) {
            return std::uint32_t(q[0]) << 24 | std::uint32_t(q[1]) << 16 | std::uint32_t(q[2]) << 8 | q[3];
        };
        if (std::memcmp(p + 12, "IHDR", 4) != 0)
            return false;
        const std::uint32_t w = be32(p + 16), h = be32(p + 20);
        if (w == 0 || h == 0 || w > 1024 || h > 1024)
            return false;
        out.width = int(w);
        out.height = int(h);
        // Taken as 32 whatever the PNG's own depth is. The value only serves to break ties between
        // images of equal distance in LoadFromBytes.
        out.bpp = 32;
        return true;
    }
    if (size < 40 || U32(p) != 40)
        return false;
    // The stored height counts the colour rows and the mask rows together, so a 32 x 32 icon says
    // 64. It must be even and positive, which rules out top-down images.
    const std::int32_t w = S32(p + 4), h2 = S32(p + 8);
    const int planes = U16(p + 12), bpp = U16(p + 14);
    const std::uint32_t compression = U32(p + 16), colorsUsed = U32(p + 32);
    if (w <= 0 || w > 1024 || h2 <= 0 || h2 % 2 || h2 / 2 > 1024 || planes != 1 || compression != BI_RGB)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return false;
    const std::uint64_t h = std::uint64_t(h2 / 2);
    std::uint64_t colors = 0;
    if (bpp <= 8) {
        // Zero means a full table: 4 bits per pixel gives 16 colours. A larger count than the
        // depth can index is refused.
        colors = colorsUsed ? colorsUsed : (1u << bpp);
        if (colors > (1u << bpp))
            return false;
    }
    // Header, colour table, colour rows and 1-bit mask rows, both padded to 32 bits. For 32 x 32
    // at 4 bits: 40 + 64 + 16 * 32 + 4 * 32 = 744. With the sides limited to 1024 the 64-bit sum
    // cannot overflow.
    const std::uint64_t need = 40 + colors * 4 + StrideFor(std::uint64_t(w), bpp) * h + StrideFor(std::uint64_t(w), 1) * h;
    if (need > size)
        return false;
    out.width = w;
    out.height = int(h);
    out.bpp = bpp;
    return true;
}
} // namespace

TIcon::TIcon() = default;

TIcon::~TIcon()
{
    if (icon_)
        DestroyIcon(icon_);
}

// The one place where the icon is replaced. It takes ownership of the handle and destroys the old
// one only after the new values are stored. Without an icon the size is 0 x 0. Changed comes last,
// so listeners see the finished state.
void TIcon::Reset(HICON icon, int width, int height, std::vector<std::uint8_t> bytes)
{
    HICON old = icon_;
    icon_ = icon;
    width_ = icon ? width : 0;
    height_ = icon ? height : 0;
    bytes_ = std::move(bytes);
    if (old && old != icon)
        DestroyIcon(old);
    Changed();
}

// A wish for the next LoadFromBytes, which picks the image nearest to it. The icon already loaded
// keeps its size; 0 returns to the system's icon size.
void TIcon::SetWidth(int Value) { requestedWidth_ = std::max(Value, 0); }
void TIcon::SetHeight(int Value) { requestedHeight_ = std::max(Value, 0); }

void TIcon::SetHandle(HICON Value)
{
    if (Value == icon_)
        return;
    int w = 0, h = 0;
    if (Value) {
        // GetIconInfo creates bitmaps that the caller must delete, so both are freed once they are
        // measured. If it fails, the old icon is still in place.
        ICONINFO ii = {};
        if (!GetIconInfo(Value, &ii))
            throw EInvalidGraphic("Invalid icon handle");
        BITMAP bm = {};
        GetObjectA(ii.hbmMask, sizeof bm, &bm);
        w = bm.bmWidth;
        // An icon without a colour bitmap keeps two masks stacked in one bitmap: 32 x 64 there
        // means an icon 32 high.
        h = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        if (ii.hbmColor)
            DeleteObject(ii.hbmColor);
        if (ii.hbmMask)
            DeleteObject(ii.hbmMask);
    }
    // No file bytes belong to a bare handle; the empty vector makes SaveToBytes build them from
    // the icon.
    Reset(Value, w, h, {});
}

HICON TIcon::ReleaseHandle()
{
    HICON h = icon_;
    // Cleared before Reset, which would otherwise destroy the handle that the caller is about to
    // own.
    icon_ = nullptr;
    Reset(nullptr, 0, 0, {});
    return h;
}

void TIcon::Assign(TPersistent *Source)
{
    if (Source == this)
        return;
    if (!Source) {
        Reset(nullptr, 0, 0, {});
        return;
    }
    if (auto *i = dynamic_cast<TIcon *>(Source)) {
        // Copied before Reset, so a failure leaves this icon unchanged. Each TIcon needs its own
        // handle because each destroys the one it holds. The file bytes go along, so the copy
        // saves the same file.
        HICON copy = i->icon_ ? CopyIcon(i->icon_) : nullptr;
        if (i->icon_ && !copy)
            throw EOutOfResources("Out of system resources (icon)");
        Reset(copy, i->width_, i->height_, i->bytes_);
        return;
    }
    TGraphic::Assign(Source);
}

void TIcon::LoadFromBytes(const std::uint8_t *Data, std::size_t Size)
{
    // The file header is 6 bytes: a zero, type 1 for icons, and the number of images.
    if (!Data || Size < 6 || U16(Data) != 0 || U16(Data + 2) != 1)
        BadIcon("not an icon file");
    const std::size_t count = U16(Data + 4);
    // Each directory entry takes 16 bytes, so three images need 6 + 48 = 54 bytes before the first
    // image may start.
    if (count == 0 || 6 + 16 * count > Size)
        BadIcon("truncated directory");
    const int wantW = requestedWidth_ ? requestedWidth_ : GetSystemMetrics(SM_CXICON);
    const int wantH = requestedHeight_ ? requestedHeight_ : GetSystemMetrics(SM_CYICON);
    IconImage best;
    bool found = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t *e = Data + 6 + 16 * i;
        IconImage im;
        im.size = U32(e + 8);
        im.offset = U32(e + 12);
        // The offset is tested against Size before the subtraction, which would wrap around
        // otherwise.
        if (im.offset < 6 + 16 * count || im.offset > Size || im.size > Size - im.offset)
            BadIcon("image outside the file");
        // Every image is checked, also those not chosen, so a single malformed one rejects the
        // file. The size comes from the image itself, not from the directory entry.
        if (!ReadIconImage(Data + im.offset, im.size, im))
            BadIcon("malformed image");
        // For a wanted 32 x 32, images of 16 x 16 and 48 x 48 are both at distance 32. The deeper
        // one then wins, and with equal depth the one listed first.
        auto distance = [&](const IconImage &x) { return std::abs(x.width - wantW) + std::abs(x.height - wantH); };
        if (!found || distance(im) < distance(best) || (distance(im) == distance(best) && im.bpp > best.bpp)) {
            best = im;
            found = true;
        }
    }
    // The system reads the chosen image from a private, writable copy.
    std::vector<std::uint8_t> image(Data + best.offset, Data + best.offset + best.size);
    HICON icon = CreateIconFromResourceEx(image.data(), DWORD(image.size()), TRUE, 0x00030000, best.width,
                                          best.height, LR_DEFAULTCOLOR);
    if (!icon)
        BadIcon("the system cannot read it");
    // The whole file is kept, not just the chosen image, so that saving writes all its images
    // back.
    Reset(icon, best.width, best.height, std::vector<std::uint8_t>(Data, Data + Size));
}

std::vector<std::uint8_t> TIcon::SaveToBytes()
{
    // Loaded icons return their file unchanged; without an icon this is an empty vector.
    if (!bytes_.empty() || !icon_)
        return bytes_;
    // Made from a handle: written as one 32-bit image with its AND mask.
    ICONINFO ii = {};
    if (!GetIconInfo(icon_, &ii))
        throw EInvalidGraphic("Invalid icon handle");
    // Frees the two bitmaps on each way out, including the throw for an unsuitable size.
    struct Bitmaps {
        ICONINFO &ii;
        ~Bitmaps()
        {
            if (ii.hbmColor)
                DeleteObject(ii.hbmColor);
            if (ii.hbmMask)
                DeleteObject(ii.hbmMask);
        }
    } owned{ii};
    const int w = width_, h = height_;
    // The directory has one byte for each side and writes 256 as 0, so 256 is the largest size it
    // can express.
    if (w <= 0 || h <= 0 || w > 256 || h > 256)
        throw EInvalidGraphic("Icon size cannot be saved");
    const std::size_t colorStride = std::size_t(w) * 4;
    // Mask rows are padded to 32 bits: 32 pixels take 4 bytes, 48 pixels take 8.
    const std::size_t maskStride = std::size_t(StrideFor(std::uint64_t(w), 1));
    std::vector<std::uint8_t> color(colorStride * std::size_t(h)), mask(maskStride * std::size_t(h));

    // GetDIBits writes a two-entry colour table behind the header when it is asked for 1-bit rows,
    // so there must be room for it.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[2];
    } bi = {};
    HDC dc = GetDC(nullptr);
    bi.h.biSize = sizeof(BITMAPINFOHEADER);
    bi.h.biWidth = w;
    bi.h.biHeight = h;
    bi.h.biPlanes = 1;
    bi.h.biBitCount = 32;
    if (ii.hbmColor)
        GetDIBits(dc, ii.hbmColor, 0, UINT(h), color.data(), reinterpret_cast<BITMAPINFO *>(&bi), DIB_RGB_COLORS);
    else
        GetDIBits(dc, ii.hbmMask, UINT(h), UINT(h), color.data(), reinterpret_cast<BITMAPINFO *>(&bi), DIB_RGB_COLORS);
    bi = {};
    bi.h.biSize = sizeof(BITMAPINFOHEADER);
    bi.h.biWidth = w;
    bi.h.biHeight = ii.hbmColor ? h : 2 * h;
    bi.h.biPlanes = 1;
    bi.h.biBitCount = 1;
    GetDIBits(dc, ii.hbmMask, ii.hbmColor ? 0 : UINT(h), UINT(h), mask.data(), reinterpret_cast<BITMAPINFO *>(&bi),
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);

    // For 32 x 32: 40 + 4096 + 128 = 4264 bytes.
    const std::size_t imageSize = 40 + color.size() + mask.size();
    std::vector<std::uint8_t> out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    out.push_back(std::uint8_t(w == 256 ? 0 : w));
    out.push_back(std::uint8_t(h == 256 ? 0 : h));
    out.push_back(0);
    out.push_back(0);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, std::uint32_t(imageSize));
    // The image starts right after the header and its single directory entry, at byte 22.
    PutU32(out, 6 + 16);
    PutU32(out, 40);
    PutU32(out, std::uint32_t(w));
    // Doubled to count the mask rows too, as ReadIconImage expects.
    PutU32(out, std::uint32_t(2 * h));
    PutU16(out, 1);
    PutU16(out, 32);
    // The last 24 bytes of the 40-byte header, from the compression (0 is BI_RGB) to the colour
    // counts, are all zero.
    for (int i = 0; i < 6; ++i)
        PutU32(out, 0);
    out.insert(out.end(), color.begin(), color.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

void TIcon::Draw(TCanvas *ACanvas, const TRect &Rect)
{
    if (!icon_ || !ACanvas)
        return;
    // Stretches the icon to Rect. There is no Changing or Changed here, because TCanvas::Draw and
    // StretchDraw call them around this.
    HDC dc = ACanvas->Handle();
    if (dc)
        DrawIconEx(dc, Rect.Left, Rect.Top, icon_, Rect.Width(), Rect.Height(), 0, nullptr, DI_NORMAL);
}

