// JPEG images, icons and pictures.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "Classes.h"
#include "Graphics.h"
#include "Jpeg.h"
#include "PngSave.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {
using Bytes = std::vector<std::uint8_t>;

void Collect(void *context, void *data, int size)
{
    auto *out = static_cast<Bytes *>(context);
    out->insert(out->end(), static_cast<std::uint8_t *>(data), static_cast<std::uint8_t *>(data) + size);
}

// A 24 x 16 JPEG: left half red, right half blue.
Bytes MakeJpeg()
{
    const int w = 24, h = 16;
    std::vector<std::uint8_t> rgb(w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t *p = &rgb[(y * w + x) * 3];
            p[0] = x < w / 2 ? 230 : 10;
            p[1] = 20;
            p[2] = x < w / 2 ? 10 : 230;
        }
    Bytes out;
    EXPECT_TRUE(stbi_write_jpg_to_func(Collect, &out, w, h, 3, rgb.data(), 95));
    return out;
}

bool Near(TColor c, int r, int g, int b, int tolerance = 40)
{
    return std::abs(GetRValue(c) - r) <= tolerance && std::abs(GetGValue(c) - g) <= tolerance &&
           std::abs(GetBValue(c) - b) <= tolerance;
}
} // namespace

TEST(Jpeg, DecodesAndAssignsToABitmap)
{
    const Bytes data = MakeJpeg();
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(data.data(), data.size());
    EXPECT_EQ(24, jpeg.Width());
    EXPECT_EQ(16, jpeg.Height());
    EXPECT_FALSE(jpeg.Empty());

    TBitmap bmp;
    bmp.Assign(&jpeg);
    EXPECT_EQ(pf24bit, bmp.PixelFormat());
    EXPECT_EQ(24, bmp.Width());
    EXPECT_EQ(16, bmp.Height());
    SaveBitmapPng(&bmp, "jpeg_decoded");
    EXPECT_TRUE(Near(bmp.Canvas()->Pixels(2, 8), 230, 20, 10)) << std::hex << bmp.Canvas()->Pixels(2, 8);
    EXPECT_TRUE(Near(bmp.Canvas()->Pixels(21, 8), 10, 20, 230)) << std::hex << bmp.Canvas()->Pixels(21, 8);

    // Drawn on a canvas, it shows the same picture.
    TBitmap canvasTarget(30, 20, pf24bit);
    canvasTarget.Canvas()->Draw(3, 2, &jpeg);
    EXPECT_TRUE(Near(canvasTarget.Canvas()->Pixels(5, 10), 230, 20, 10));
    EXPECT_TRUE(Near(canvasTarget.Canvas()->Pixels(24, 10), 10, 20, 230));
    EXPECT_EQ(clBlack, canvasTarget.Canvas()->Pixels(1, 1));

    // Saving writes the bytes it was read from.
    TMemoryStream ms;
    jpeg.SaveToStream(&ms);
    ASSERT_EQ(std::int64_t(data.size()), ms.Size());
    EXPECT_EQ(0, std::memcmp(ms.Memory(), data.data(), data.size()));
}

TEST(Jpeg, GrayscaleDecodesShadesOfGrey)
{
    const Bytes data = MakeJpeg();
    TJPEGImage jpeg;
    jpeg.SetGrayscale(true);
    jpeg.LoadFromBytes(data.data(), data.size());
    TBitmap bmp;
    bmp.Assign(&jpeg);
    const TColor c = bmp.Canvas()->Pixels(2, 8);
    EXPECT_EQ(GetRValue(c), GetGValue(c));
    EXPECT_EQ(GetGValue(c), GetBValue(c));
    jpeg.SetGrayscale(false);
    bmp.Assign(&jpeg);
    EXPECT_TRUE(Near(bmp.Canvas()->Pixels(2, 8), 230, 20, 10));
}

TEST(Jpeg, DamagedDataIsRefused)
{
    Bytes data = MakeJpeg();
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(data.data(), data.size());
    for (std::size_t keep : {std::size_t(0), std::size_t(2), std::size_t(20), std::size_t(200)}) {
        Bytes cut(data.begin(), data.begin() + std::ptrdiff_t(std::min(keep, data.size())));
        EXPECT_THROW(jpeg.LoadFromBytes(cut.data(), cut.size()), EInvalidGraphic) << keep;
    }
    Bytes notJpeg = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_THROW(jpeg.LoadFromBytes(notJpeg.data(), notJpeg.size()), EInvalidGraphic);
    // The image read before is still there.
    EXPECT_EQ(24, jpeg.Width());
}

namespace {
// A 16 x 16 icon: a green square with a transparent border of 4 pixels.
HICON MakeIcon()
{
    TBitmap color(16, 16, pf32bit);
    color.Canvas()->Brush()->SetColor(clLime);
    color.Canvas()->FillRect(Rect(4, 4, 12, 12));
    TBitmap mask(16, 16, pf1bit);
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect(Rect(0, 0, 16, 16));
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(Rect(4, 4, 12, 12));
    mask.FreeCanvas();
    color.FreeCanvas();
    ICONINFO ii = {};
    ii.fIcon = TRUE;
    ii.hbmColor = color.Handle();
    ii.hbmMask = mask.Handle();
    return CreateIconIndirect(&ii);
}
} // namespace

TEST(Icon, SavesLoadsAndDrawsWithItsMask)
{
    TIcon icon;
    icon.SetHandle(MakeIcon());
    ASSERT_FALSE(icon.Empty());
    EXPECT_EQ(16, icon.Width());
    EXPECT_EQ(16, icon.Height());

    const Bytes file = icon.SaveToBytes();
    TIcon loaded;
    loaded.LoadFromBytes(file.data(), file.size());
    EXPECT_EQ(16, loaded.Width());
    EXPECT_EQ(16, loaded.Height());

    TBitmap target(20, 20, pf24bit);
    target.Canvas()->Brush()->SetColor(clRed);
    target.Canvas()->FillRect(Rect(0, 0, 20, 20));
    target.Canvas()->Draw(2, 2, &loaded);
    SaveBitmapPng(&target, "icon_drawn");
    EXPECT_EQ(clRed, target.Canvas()->Pixels(3, 3));   // transparent border
    EXPECT_EQ(clLime, target.Canvas()->Pixels(10, 10)); // the square

    TIcon copy;
    copy.Assign(&loaded);
    EXPECT_NE(loaded.Handle(), copy.Handle());
    EXPECT_EQ(16, copy.Width());
}

TEST(Icon, MalformedFilesAreRefused)
{
    TIcon good;
    good.SetHandle(MakeIcon());
    const Bytes file = good.SaveToBytes();
    auto refused = [](Bytes b) {
        TIcon i;
        EXPECT_THROW(i.LoadFromBytes(b.data(), b.size()), EInvalidGraphic);
    };
    refused({});
    refused(Bytes(file.begin(), file.begin() + 10));         // cut in the directory
    refused(Bytes(file.begin(), file.end() - 1));            // cut in the image
    Bytes b = file;
    b[2] = 2; // a cursor file
    refused(b);
    b = file;
    b[4] = 0; // no images
    refused(b);
    b = file;
    b[4] = 200; // more entries than the file holds
    refused(b);
    b = file;
    b[18] = 0xFF; // image offset far beyond the file
    b[19] = 0xFF;
    b[20] = 0xFF;
    refused(b);
    b = file;
    b[6 + 16 + 4] = 0x40; // image width 64 in its header: the pixels do not fit
    refused(b);
    b = file;
    b[6 + 16 + 14] = 7; // bit count 7
    refused(b);
}

TEST(Picture, LoadsByExtensionAndConverts)
{
    TBitmap a(3, 3, pf24bit);
    a.Canvas()->SetPixel(1, 1, clYellow);
    a.SaveToFile("picture_test.bmp");
    const Bytes jpeg = MakeJpeg();
    {
        TFileStream f("picture_test.JPG", fmCreate);
        f.WriteBuffer(jpeg.data(), std::int64_t(jpeg.size()));
    }

    TPicture p;
    int changes = 0;
    struct Counter : TObject {
        int *n;
        void Changed(TObject *) { ++*n; }
    } counter;
    counter.n = &changes;
    p.OnChange = TNotifyEvent(&counter, &Counter::Changed);

    p.LoadFromFile("picture_test.bmp");
    EXPECT_NE(nullptr, dynamic_cast<TBitmap *>(p.Graphic()));
    EXPECT_EQ(clYellow, p.Bitmap()->Canvas()->Pixels(1, 1));
    EXPECT_GT(changes, 0);

    p.LoadFromFile("picture_test.JPG");
    EXPECT_NE(nullptr, dynamic_cast<TJPEGImage *>(p.Graphic()));
    EXPECT_EQ(24, p.Width());

    TBitmap converted;
    converted.Assign(p.Graphic());
    EXPECT_EQ(24, converted.Width());

    EXPECT_THROW(p.LoadFromFile("picture_test.xyz"), EInvalidGraphic);
    EXPECT_NE(nullptr, dynamic_cast<TJPEGImage *>(p.Graphic())); // unchanged

    TPicture q;
    q.Assign(&p);
    EXPECT_NE(p.Graphic(), q.Graphic());
    EXPECT_EQ(24, q.Width());

    DeleteFileA("picture_test.bmp");
    DeleteFileA("picture_test.JPG");
}
