#include "Jpeg.h"
#include <climits>
#include <cstring>

// stb_image decodes the JPEG data; only its JPEG reader is compiled, and it
// reads from memory only.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 32768
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wshift-negative-value"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {
struct StbPixels {
    unsigned char *data;
    ~StbPixels() { stbi_image_free(data); }
};
} // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const { return bitmap_ ? bitmap_->Width() : 0; }
int TJPEGImage::Height() const { return bitmap_ ? bitmap_->Height() : 0; }

std::unique_ptr<TBitmap> TJPEGImage::Decode(const std::uint8_t *data, std::size_t size, bool grayscale)
{
    if (!data || size == 0 || size > std::size_t(INT_MAX))
        throw EInvalidGraphic("JPEG image is not valid: no data");
    const int len = int(size);
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &comp))
        throw EInvalidGraphic(String("JPEG image is not valid: ") + stbi_failure_reason());
    if (w <= 0 || h <= 0 || w > MaxBitmapDimension || h > MaxBitmapDimension ||
        std::uint64_t(w) * std::uint64_t(h) * 4 > MaxBitmapBytes)
        throw EInvalidGraphic("JPEG image is too large");
    const int channels = grayscale ? 1 : 3;
    StbPixels pixels{stbi_load_from_memory(data, len, &w, &h, &comp, channels)};
    if (!pixels.data)
        throw EInvalidGraphic(String("JPEG image is not valid: ") + stbi_failure_reason());
    auto bitmap = std::make_unique<TBitmap>(w, h, pf24bit);
    for (int y = 0; y < h; ++y) {
        const unsigned char *s = pixels.data + std::size_t(y) * std::size_t(w) * std::size_t(channels);
        auto *d = static_cast<std::uint8_t *>(bitmap->ScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (channels == 1) {
                d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = s[x];
            } else {
                d[3 * x] = s[3 * x + 2];
                d[3 * x + 1] = s[3 * x + 1];
                d[3 * x + 2] = s[3 * x];
            }
        }
    }
    return bitmap;
}

void TJPEGImage::LoadFromBytes(const std::uint8_t *Data, std::size_t Size)
{
    std::unique_ptr<TBitmap> bitmap = Decode(Data, Size, grayscale_);
    bytes_.assign(Data, Data + Size);
    bitmap_ = std::move(bitmap);
    Changed();
}

void TJPEGImage::SetGrayscale(bool Value)
{
    if (Value == grayscale_)
        return;
    if (!bytes_.empty())
        bitmap_ = Decode(bytes_.data(), bytes_.size(), Value);
    grayscale_ = Value;
    Changed();
}

void TJPEGImage::Assign(TPersistent *Source)
{
    if (Source == this)
        return;
    if (!Source) {
        bytes_.clear();
        bitmap_.reset();
        Changed();
        return;
    }
    if (auto *j = dynamic_cast<TJPEGImage *>(Source)) {
        std::unique_ptr<TBitmap> copy;
        if (j->bitmap_) {
            copy = std::make_unique<TBitmap>();
            copy->Assign(j->bitmap_.get());
        }
        bytes_ = j->bytes_;
        grayscale_ = j->grayscale_;
        bitmap_ = std::move(copy);
        SetTransparent(j->Transparent());
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::Draw(TCanvas *ACanvas, const TRect &Rect)
{
    if (bitmap_ && ACanvas)
        ACanvas->StretchDraw(Rect, bitmap_.get());
}

void TJPEGImage::AssignTo(TPersistent *Dest)
{
    if (auto *b = dynamic_cast<TBitmap *>(Dest)) {
        if (bitmap_)
            b->Assign(bitmap_.get());
        else
            b->Assign(nullptr);
        return;
    }
    TGraphic::AssignTo(Dest);
}
