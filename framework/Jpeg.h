// Jpeg: JPEG pictures, decoded into a 24-bit bitmap and kept with the bytes
// they were read from (saving writes those bytes back unchanged).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Graphics.h"

class TJPEGImage : public TGraphic {
public:
    DECLARE_CLASSNAME(TJPEGImage)
    TJPEGImage();
    ~TJPEGImage() override;

    bool Empty() const override { return !bitmap_; }
    int Width() const override;
    int Height() const override;
    // A JPEG's size is that of its data: these do nothing.
    void SetWidth(int) override {}
    void SetHeight(int) override {}

    // Decode as shades of grey.
    bool Grayscale() const { return grayscale_; }
    void SetGrayscale(bool Value);

    // The decoded picture (pf24bit), nullptr while empty. Copies of the
    // image share it: it is for reading and drawing from, never changed.
    TBitmap *Bitmap() const { return bitmap_.get(); }

    // From another JPEG image: its bytes and its decoded picture, both shared.
    void Assign(TPersistent *Source) override;
    // Decodes at once: a damaged or oversized JPEG raises EInvalidGraphic and
    // leaves the image as it was.
    void LoadFromBytes(const std::uint8_t *Data, std::size_t Size) override;
    std::vector<std::uint8_t> SaveToBytes() override
    {
        return bytes_ ? *bytes_ : std::vector<std::uint8_t>();
    }

protected:
    void Draw(TCanvas *ACanvas, const TRect &Rect) override;
    // Into a bitmap: the decoded pixels, pf24bit.
    void AssignTo(TPersistent *Dest) override;

private:
    static std::unique_ptr<TBitmap> Decode(const std::uint8_t *data, std::size_t size, bool grayscale);
    // The bytes read (never changed once read; copies share them).
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::shared_ptr<TBitmap> bitmap_;
    bool grayscale_ = false;
};
