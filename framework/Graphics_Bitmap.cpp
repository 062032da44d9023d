// Graphics: TBitmap, a picture kept as a DIB section, and its canvas.
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include "Graphics.h"
#include "Graphics_Dib.h"

using namespace GraphicsDetail;

// ===========================================================================
// TBitmap
// ===========================================================================

namespace {

int BitsPerPixel(TPixelFormat format)
{
    switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
    }
}

// The default colour tables of a new palette bitmap: black and white; the
// sixteen standard colours; those sixteen, a 6x6x6 colour cube and greys.
std::vector<RGBQUAD> DefaultPalette(int bpp)
{
    static const std::uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                           0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                           0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    auto quad = [](std::uint32_t rgb) {
        RGBQUAD q = {};
        q.rgbRed = BYTE(rgb >> 16);
        q.rgbGreen = BYTE(rgb >> 8);
        q.rgbBlue = BYTE(rgb);
        return q;
    };
    std::vector<RGBQUAD> pal;
    if (bpp == 1) {
        pal = {quad(0x000000), quad(0xFFFFFF)};
    } else if (bpp == 4) {
        for (std::uint32_t c : kVga)
            pal.push_back(quad(c));
    } else if (bpp == 8) {
        for (std::uint32_t c : kVga)
            pal.push_back(quad(c));
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    pal.push_back(quad(std::uint32_t(r * 51) << 16 | std::uint32_t(g * 51) << 8 | std::uint32_t(b * 51)));
        for (int i = 0; pal.size() < 256; ++i) {
            const std::uint32_t v = std::uint32_t(8 + i * 10);
            pal.push_back(quad(v << 16 | v << 8 | v));
        }
    }
    return pal;
}

// DIB sections given up, kept for the next bitmap of the same description.
// A new DIB section is fresh memory, and the first touch of each fresh page
// is dear (on a virtual machine it can cost more than the work done with the
// page): bitmaps that come and go in the same sizes, as the skin's images do
// on every skin change and a control's cache does on every resize, take the
// sections given up before. Only sections without a colour table are kept,
// so that the header alone tells what a section is; few and small enough to
// be no burden, the oldest going first. Never destroyed: bitmaps that live
// in statics give their sections back during the program's exit.
//
// A maximised skinned form makes two pictures of the screen's size, its
// frame image (24-bit) and the look it puts on at once (32-bit), and its
// restore gives them up for those of the restored size: the pool holds both
// pairs of a screen of 1920 x 1080 (some 19 MB), so that the next maximise
// takes its sections back. Made fresh, their first touch cost a maximise of
// the converter about 90 of its 235 ms on a loaded machine, more than all its
// painting; a plain window touches only its own new surface. What the pool
// holds beyond 8 MB is let go once it has lain there unasked for 30 s
// (Trim, at the application's idle moments): a program that maximised a form
// once does not keep its pictures for the rest of its life.
class TDibRecycler {
public:
    static TDibRecycler &Instance()
    {
        static TDibRecycler *recycler = new TDibRecycler;
        return *recycler;
    }

    // Takes a section of exactly this description; nullptr when none is kept.
    HBITMAP Take(const std::vector<std::uint8_t> &Info, std::uint8_t *&Bits)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            if (it->info != Info)
                continue;
            const HBITMAP handle = it->handle;
            Bits = it->bits;
            bytes_ -= it->bytes;
            kept_.erase(std::next(it).base());
            return handle;
        }
        return nullptr;
    }

    void Give(HBITMAP Handle, std::uint8_t *Bits, const std::vector<std::uint8_t> &Info)
    {
        const auto &h = *reinterpret_cast<const BITMAPINFOHEADER *>(Info.data());
        const std::size_t bytes = StrideFor(std::uint64_t(h.biWidth), h.biBitCount) * std::size_t(std::abs(h.biHeight));
        if (h.biBitCount <= 8 || bytes > MaxBytes) {
            DeleteObject(Handle);
            return;
        }
        std::vector<HBITMAP> dropped;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            kept_.push_back(TKept{Handle, Bits, Info, bytes, GetTickCount64()});
            bytes_ += bytes;
            while (kept_.size() > MaxCount || bytes_ > MaxBytes) {
                dropped.push_back(kept_.front().handle);
                bytes_ -= kept_.front().bytes;
                kept_.pop_front();
            }
        }
        for (HBITMAP d : dropped)
            DeleteObject(d);
    }

    // Lets go of the oldest sections while the pool holds more than it keeps
    // for good and they were given up SpareMs or more before Now.
    int Trim(std::uint64_t Now)
    {
        std::vector<HBITMAP> dropped;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            while (bytes_ > LastingBytes && !kept_.empty() && Now - kept_.front().given >= SpareMs) {
                dropped.push_back(kept_.front().handle);
                bytes_ -= kept_.front().bytes;
                kept_.pop_front();
            }
        }
        for (HBITMAP d : dropped)
            DeleteObject(d);
        return int(dropped.size());
    }

    int Clear()
    {
        std::deque<TKept> kept;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            kept.swap(kept_);
            bytes_ = 0;
        }
        for (const TKept &k : kept)
            DeleteObject(k.handle);
        return int(kept.size());
    }

private:
    static constexpr std::size_t MaxCount = 48;
    static constexpr std::size_t MaxBytes = std::size_t(32) * 1024 * 1024;
    static constexpr std::size_t LastingBytes = std::size_t(8) * 1024 * 1024;
    static constexpr std::uint64_t SpareMs = 30000;
    struct TKept {
        HBITMAP handle;
        std::uint8_t *bits;
        std::vector<std::uint8_t> info;
        std::size_t bytes;
        std::uint64_t given; // GetTickCount64 when it was given up
    };
    std::mutex mutex_;
    std::deque<TKept> kept_;
    std::size_t bytes_ = 0;
};

} // namespace

int FreeSpareDibSections() { return TDibRecycler::Instance().Clear(); }

int TrimSpareDibSections(std::uint64_t NowMs) { return TDibRecycler::Instance().Trim(NowMs); }

int TrimSpareDibSections() { return TrimSpareDibSections(GetTickCount64()); }

TGlobalHook<bool()> NoRoomForBitmaps;

namespace GraphicsDetail {

void ReleaseDibSection(HBITMAP handle, std::uint8_t *bits, const std::vector<std::uint8_t> &info)
{
    TDibRecycler::Instance().Give(handle, bits, info);
}

std::unique_ptr<Image> MakeImage(int width, int height, TPixelFormat format, bool topDown, const RGBQUAD *palette,
                                 int paletteCount, TNewPixels pixels)
{
    auto image = std::make_unique<Image>();
    image->bpp = BitsPerPixel(format);
    const std::uint64_t stride = StrideFor(std::uint64_t(width), image->bpp);
    if (width <= 0 || height <= 0 || width > MaxBitmapDimension || height > MaxBitmapDimension ||
        stride * std::uint64_t(height) > MaxBitmapBytes)
        throw EInvalidGraphic("Bitmap too large or of invalid size");
    image->stride = int(stride);
    const int colors = image->ColorCount();
    const std::size_t extra = format == pf16bit ? 3 * sizeof(DWORD) : std::size_t(colors) * sizeof(RGBQUAD);
    image->info.assign(sizeof(BITMAPINFOHEADER) + extra, 0);
    auto *h = reinterpret_cast<BITMAPINFOHEADER *>(image->info.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    h->biHeight = topDown ? -height : height;
    h->biPlanes = 1;
    h->biBitCount = WORD(image->bpp);
    h->biCompression = format == pf16bit ? BI_BITFIELDS : BI_RGB;
    h->biSizeImage = DWORD(stride * std::uint64_t(height));
    if (format == pf16bit) {
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(image->info.data() + sizeof(BITMAPINFOHEADER), masks, sizeof masks);
    } else if (colors) {
        std::vector<RGBQUAD> table;
        if (palette && paletteCount > 0)
            table.assign(palette, palette + std::min(paletteCount, colors));
        else
            table = DefaultPalette(image->bpp);
        table.resize(std::size_t(colors), RGBQUAD{});
        std::memcpy(image->info.data() + sizeof(BITMAPINFOHEADER), table.data(), table.size() * sizeof(RGBQUAD));
        h->biClrUsed = DWORD(colors);
    }
    if ((image->handle = TDibRecycler::Instance().Take(image->info, image->bits))) {
        // Drawing still queued for the section lands before it is cleared
        // or written; a recycled section holds the pixels of its last bitmap.
        GdiFlush();
        if (pixels == TNewPixels::Zeroed)
            std::memset(image->bits, 0, image->Bytes());
    } else {
        // A new section's memory comes zeroed from the system.
        void *bits = nullptr;
        if (!(NoRoomForBitmaps && NoRoomForBitmaps()))
            image->handle = CreateDIBSection(nullptr, image->Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!image->handle || !bits)
            throw EOutOfResources("Out of system resources (bitmap " + std::to_string(width) + " x " +
                                  std::to_string(height) + ")");
        image->bits = static_cast<std::uint8_t *>(bits);
    }
    return image;
}

std::uint8_t *RowOf(const Image &image, int row)
{
    const int rows = image.Rows();
    const bool topDown = image.Header().biHeight < 0;
    return image.bits + std::size_t(topDown ? row : rows - 1 - row) * std::size_t(image.stride);
}

} // namespace GraphicsDetail

namespace {

bool SameLayout(const Image &a, const Image &b)
{
    return a.bpp == b.bpp && a.Header().biCompression == b.Header().biCompression &&
           (a.Header().biCompression != BI_BITFIELDS ||
            std::memcmp(a.info.data() + sizeof(BITMAPINFOHEADER), b.info.data() + sizeof(BITMAPINFOHEADER),
                        3 * sizeof(DWORD)) == 0);
}

// Copies the top-left width x height pixels of source into dest (both at
// least that large), converting the pixel format through GDI when needed.
void CopyPixels(const Image &source, Image &dest, int width, int height)
{
    GdiFlush();
    if (SameLayout(source, dest)) {
        const std::size_t fullBytes = std::size_t(width) * std::size_t(source.bpp) / 8;
        const int restBits = int((std::size_t(width) * std::size_t(source.bpp)) % 8);
        const std::uint8_t restMask = std::uint8_t(0xFF00u >> restBits);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t *s = RowOf(source, y);
            std::uint8_t *d = RowOf(dest, y);
            std::memcpy(d, s, fullBytes);
            if (restBits)
                d[fullBytes] = std::uint8_t(s[fullBytes] & restMask);
        }
        return;
    }
    // Through GDI: a DC with the destination selected receives the source rows.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        throw EOutOfResources("Out of system resources (device context)");
    HGDIOBJ old = SelectObject(dc, dest.handle);
    const int rows = source.Rows();
    const bool topDown = source.Header().biHeight < 0;
    // SetDIBitsToDevice counts source lines from the bottom of the picture.
    SetDIBitsToDevice(dc, 0, 0, DWORD(width), DWORD(height), 0, topDown ? 0 : rows - height, 0, UINT(rows),
                      source.bits, source.Info(), DIB_RGB_COLORS);
    GdiFlush();
    SelectObject(dc, old);
    DeleteDC(dc);
}

std::unique_ptr<Image> CloneImage(const Image &source, TPixelFormat format)
{
    const auto &h = source.Header();
    auto copy = MakeImage(int(h.biWidth), source.Rows(), format, h.biHeight < 0,
                          source.ColorCount() ? source.Colors() : nullptr, source.ColorCount());
    CopyPixels(source, *copy, int(h.biWidth), source.Rows());
    return copy;
}
} // namespace

// The canvas of a bitmap: a memory DC made on first use with the bitmap's DIB
// section selected.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap *bitmap) : bitmap_(bitmap) {}
    ~TBitmapCanvas() override { FreeHandle(); }

    // The bitmap got a new DIB section (or none): select it in place of the old.
    void Reselect()
    {
        if (!memDC_)
            return;
        if (bitmap_->image_)
            bitmap_->image_->gdiMayDraw = true;
        SelectObject(memDC_, bitmap_->image_ ? HGDIOBJ(bitmap_->image_->handle) : oldBitmap_);
    }

    void FreeHandle() override
    {
        if (!memDC_)
            return;
        HDC dc = memDC_;
        SetHandle(nullptr);
        SelectObject(dc, oldBitmap_);
        DeleteDC(dc);
        memDC_ = nullptr;
        oldBitmap_ = nullptr;
    }

protected:
    void CreateHandle() override
    {
        if (memDC_)
            return;
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc)
            throw EOutOfResources("Out of system resources (device context)");
        oldBitmap_ = GetCurrentObject(dc, OBJ_BITMAP);
        if (bitmap_->image_) {
            bitmap_->image_->gdiMayDraw = true;
            SelectObject(dc, bitmap_->image_->handle);
        }
        memDC_ = dc;
        SetHandle(dc);
    }

    void Changed() override
    {
        TCanvas::Changed();
        bitmap_->Changed();
    }

private:
    TBitmap *bitmap_;
    HDC memDC_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight, TPixelFormat Format)
{
    pixelFormat_ = Format == pfCustom ? pf24bit : Format;
    SetSize(AWidth, AHeight);
}

TBitmap::~TBitmap()
{
    canvas_.reset(); // lets go of the DIB section before it is deleted
}

void TBitmap::Replace(std::unique_ptr<Image> image, int width, int height, TPixelFormat format, bool topDown)
{
    std::unique_ptr<Image> old = std::move(image_);
    image_ = std::move(image);
    width_ = width;
    height_ = height;
    pixelFormat_ = format;
    topDown_ = topDown;
    stride_ = image_ ? image_->stride : 0;
    if (canvas_)
        static_cast<TBitmapCanvas *>(canvas_.get())->Reselect();
    old.reset();
    Changed();
}

void TBitmap::SetSize(int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == width_ && AHeight == height_)
        return;
    if (AWidth == 0 || AHeight == 0) {
        // Width and height are kept apart: a bitmap sized as "width, then
        // height" is empty in between.
        Replace(nullptr, AWidth, AHeight, pixelFormat_, topDown_);
        return;
    }
    const RGBQUAD *palette = image_ && image_->ColorCount() ? image_->Colors() : nullptr;
    auto image = MakeImage(AWidth, AHeight, pixelFormat_, topDown_, palette, palette ? image_->ColorCount() : 0);
    if (image_)
        CopyPixels(*image_, *image, std::min(width_, AWidth), std::min(height_, AHeight));
    Replace(std::move(image), AWidth, AHeight, pixelFormat_, topDown_);
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (Value == pfCustom)
        throw EInvalidGraphic("Custom pixel formats cannot be chosen");
    if (Value == pixelFormat_)
        return;
    if (!image_) {
        pixelFormat_ = Value;
        Changed();
        return;
    }
    auto image = MakeImage(width_, height_, Value, topDown_);
    CopyPixels(*image_, *image, width_, height_);
    Replace(std::move(image), width_, height_, Value, topDown_);
}

void TBitmap::SetHandleType(TBitmapHandleType Value)
{
    if (Value == HandleType())
        return;
    if (Value == bmDDB) {
        SetPixelFormat(pfDevice);
    } else {
        // Same storage, only the description changes.
        pixelFormat_ = pf32bit;
        Changed();
    }
}

void TBitmap::SetTopDown(bool Value)
{
    if (Value == topDown_)
        return;
    if (!image_) {
        topDown_ = Value;
        return;
    }
    auto image = MakeImage(width_, height_, pixelFormat_, Value,
                           image_->ColorCount() ? image_->Colors() : nullptr, image_->ColorCount());
    CopyPixels(*image_, *image, width_, height_);
    Replace(std::move(image), width_, height_, pixelFormat_, Value);
}

void *TBitmap::ScanLine(int Row)
{
    if (!image_ || Row < 0 || Row >= height_)
        throw EInvalidGraphic("Scan line index out of range");
    // A flush per row is a call into the system each time: only a section
    // GDI may have drawn on needs one.
    if (image_->gdiMayDraw)
        GdiFlush();
    return RowOf(*image_, Row);
}

TCanvas *TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<TBitmapCanvas>(this);
    return canvas_.get();
}

void TBitmap::FreeCanvas()
{
    if (canvas_)
        canvas_->FreeHandle();
}

HBITMAP TBitmap::Handle()
{
    if (!image_)
        return nullptr;
    image_->gdiMayDraw = true;
    return image_->handle;
}

void TBitmap::SetHandle(HBITMAP Value)
{
    if (!Value) {
        Clear();
        return;
    }
    if (image_ && Value == image_->handle)
        return;
    // Whatever happens, the handle is ours now.
    GdiObjectGuard owned{Value};
    DIBSECTION ds = {};
    const int got = GetObjectA(Value, sizeof ds, &ds);
    if (got < int(sizeof(BITMAP)))
        throw EInvalidGraphic("Invalid bitmap handle");
    const int width = ds.dsBm.bmWidth;
    const int height = ds.dsBm.bmHeight;
    const bool isDib = got == int(sizeof(DIBSECTION)) && ds.dsBm.bmBits;
    TPixelFormat format = pfDevice;
    bool topDown = false;
    if (isDib) {
        topDown = ds.dsBmih.biHeight < 0;
        format = ds.dsBmih.biBitCount == 24 ? pf24bit : ds.dsBmih.biBitCount == 32 ? pf32bit : pf24bit;
    }
    auto image = MakeImage(width, height, format, topDown);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, Value, 0, UINT(height), image->bits, reinterpret_cast<BITMAPINFO *>(image->info.data()),
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    Replace(std::move(image), width, height, format, topDown);
}

HBITMAP TBitmap::ReleaseHandle()
{
    if (!image_)
        return nullptr;
    FreeCanvas();
    HBITMAP h = image_->handle;
    image_->handle = nullptr;
    Replace(nullptr, 0, 0, pixelFormat_, topDown_);
    return h;
}

void TBitmap::Clear()
{
    if (image_ || width_ || height_)
        Replace(nullptr, 0, 0, pixelFormat_, topDown_);
}

TColor TBitmap::TransparentColor() const
{
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault)
        return transparentColor_;
    if (Empty())
        return clDefault;
    if (Monochrome())
        return clWhite;
    // The key colour of a picture is its bottom-left pixel.
    return const_cast<TBitmap *>(this)->Canvas()->Pixels(0, height_ - 1) & 0xFFFFFF;
}

void TBitmap::SetTransparentColor(TColor Value)
{
    if (Value == transparentColor_ && (Value == clDefault) == (transparentMode_ == tmAuto))
        return;
    transparentColor_ = Value;
    transparentMode_ = Value == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value)
{
    if (Value == transparentMode_)
        return;
    if (Value == tmAuto) {
        transparentColor_ = clDefault;
        transparentMode_ = tmAuto;
    } else {
        const TColor c = TransparentColor();
        transparentMode_ = tmFixed;
        transparentColor_ = c;
    }
    Changed();
}

void TBitmap::Assign(TPersistent *Source)
{
    if (Source == this)
        return;
    if (!Source) {
        Clear();
        return;
    }
    if (auto *b = dynamic_cast<TBitmap *>(Source)) {
        std::unique_ptr<Image> image = b->image_ ? CloneImage(*b->image_, b->pixelFormat_) : nullptr;
        transparentColor_ = b->transparentColor_;
        transparentMode_ = b->transparentMode_;
        SetTransparent(b->Transparent());
        Replace(std::move(image), b->width_, b->height_, b->pixelFormat_, b->topDown_);
        return;
    }
    TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas *ACanvas, const TRect &Rect)
{
    if (Empty() || !ACanvas)
        return;
    HDC dst = ACanvas->Handle();
    HDC src = Canvas()->Handle();
    if (!dst || !src)
        return;
    const int oldMode = SetStretchBltMode(dst, Monochrome() ? BLACKONWHITE : STRETCH_DELETESCANS);
    if (Transparent()) {
        const TColor key = ColorToRGB(TransparentColor()) & 0xFFFFFF;
        TransparentBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, width_, height_, UINT(key));
    } else {
        StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, width_, height_,
                   ACanvas->CopyMode());
    }
    SetStretchBltMode(dst, oldMode);
}
