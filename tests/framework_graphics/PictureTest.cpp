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

// A JPEG, 24 x 16 unless told otherwise: left half red, right half blue.
Bytes MakeJpeg(int w = 24, int h = 16)
{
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

// Copies share the decoded picture; whatever one of them reads afterwards
// leaves the others' pictures as they were.
TEST(Jpeg, CopiesKeepTheirPictureWhenTheOriginalChanges)
{
    const Bytes data = MakeJpeg();
    TJPEGImage a;
    a.LoadFromBytes(data.data(), data.size());
    TJPEGImage b, c, d;
    b.Assign(&a);
    c.Assign(&a);
    d.Assign(&a);
    ASSERT_EQ(a.Bitmap(), b.Bitmap());
    b.SetGrayscale(true);
    const TColor grey = b.Bitmap()->Canvas()->Pixels(2, 8);
    EXPECT_EQ(GetRValue(grey), GetBValue(grey));
    c.Assign(nullptr);
    EXPECT_TRUE(c.Empty());
    const Bytes other = MakeJpeg(40, 30);
    a.LoadFromBytes(other.data(), other.size());
    EXPECT_EQ(40, a.Width());
    // d still shows the first picture, in colour.
    ASSERT_EQ(24, d.Width());
    EXPECT_TRUE(Near(d.Bitmap()->Canvas()->Pixels(2, 8), 230, 20, 10)) << std::hex << d.Bitmap()->Canvas()->Pixels(2, 8);
    EXPECT_TRUE(Near(d.Bitmap()->Canvas()->Pixels(21, 8), 10, 20, 230));
    TBitmap bmp;
    bmp.Assign(&d);
    EXPECT_TRUE(Near(bmp.Canvas()->Pixels(2, 8), 230, 20, 10));
}

// The decoder keeps its working memory from one picture to the next: large
// and small pictures in turn each come out whole.
TEST(Jpeg, PicturesOfManySizesDecodeInTurn)
{
    const int sizes[][2] = {{24, 16}, {400, 300}, {8, 8}, {320, 320}, {24, 16}, {640, 200}, {400, 300}};
    for (const auto &s : sizes) {
        const Bytes data = MakeJpeg(s[0], s[1]);
        TJPEGImage jpeg;
        jpeg.LoadFromBytes(data.data(), data.size());
        ASSERT_EQ(s[0], jpeg.Width());
        ASSERT_EQ(s[1], jpeg.Height());
        TCanvas *canvas = jpeg.Bitmap()->Canvas();
        for (int y : {0, s[1] / 2, s[1] - 1}) {
            EXPECT_TRUE(Near(canvas->Pixels(s[0] / 4, y), 230, 20, 10)) << s[0] << "x" << s[1] << " row " << y;
            EXPECT_TRUE(Near(canvas->Pixels(s[0] * 3 / 4, y), 10, 20, 230)) << s[0] << "x" << s[1] << " row " << y;
        }
    }
}

// A picture read again from the same bytes takes the pixels decoded before:
// the same pixels in a bitmap of its own, other bytes of the same size and
// the same bytes in shades of grey decoded as theirs, and every read counted
// against the decode budget as a decode is.
TEST(Jpeg, TheSameBytesReadAgainGiveTheSamePictureAndCountAgainstTheBudget)
{
    const Bytes data = MakeJpeg(40, 30);
    Bytes flipped;
    {
        std::vector<std::uint8_t> rgb(40 * 30 * 3, 0);
        for (int i = 0; i < 40 * 30; ++i)
            rgb[std::size_t(i) * 3 + 1] = 200;
        ASSERT_TRUE(stbi_write_jpg_to_func(Collect, &flipped, 40, 30, 3, rgb.data(), 95));
    }
    auto rows = [](TJPEGImage &J) {
        Bytes all;
        for (int y = 0; y < J.Height(); ++y) {
            const auto *row = static_cast<const std::uint8_t *>(J.Bitmap()->ScanLine(y));
            all.insert(all.end(), row, row + J.Width() * 3);
        }
        return all;
    };
    TJPEGImage first, other, again, greyAgain;
    first.LoadFromBytes(data.data(), data.size());
    other.LoadFromBytes(flipped.data(), flipped.size());
    again.LoadFromBytes(data.data(), data.size());
    greyAgain.SetGrayscale(true);
    greyAgain.LoadFromBytes(data.data(), data.size());
    EXPECT_NE(first.Bitmap(), again.Bitmap());
    EXPECT_EQ(rows(first), rows(again));
    EXPECT_NE(rows(first), rows(other));
    EXPECT_TRUE(Near(other.Bitmap()->Canvas()->Pixels(5, 5), 0, 200, 0)) << std::hex << other.Bitmap()->Canvas()->Pixels(5, 5);
    const TColor g = greyAgain.Bitmap()->Canvas()->Pixels(5, 5);
    EXPECT_EQ(GetRValue(g), GetBValue(g));
    std::uint64_t one = 0;
    {
        TDecodeBudget probe(std::uint64_t(1) << 40);
        TJPEGImage j;
        j.LoadFromBytes(data.data(), data.size());
        one = probe.Used();
    }
    ASSERT_GT(one, 0u);
    TDecodeBudget budget(one + one / 2);
    TJPEGImage j;
    j.LoadFromBytes(data.data(), data.size());
    EXPECT_THROW(j.LoadFromBytes(data.data(), data.size()), EInvalidGraphic);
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
// A 16 x 8 progressive greyscale JPEG (dark left half, light right half), as an
// image program writes it: its scans define their Huffman tables one by one and
// include a DC refinement scan that needs none.
const char ProgressiveJpeg[] =
    "\xFF\xD8\xFF\xDB\x00\x43\x00\x03\x02\x02\x03\x02\x02\x03\x03\x03\x03\x04\x03\x03\x04\x05\x08\x05\x05\x04\x04\x05\x0A\x07\x07\x06"
    "\x08\x0C\x0A\x0C\x0C\x0B\x0A\x0B\x0B\x0D\x0E\x12\x10\x0D\x0E\x11\x0E\x0B\x0B\x10\x16\x10\x11\x13\x14\x15\x15\x15\x0C\x0F\x17\x18"
    "\x16\x14\x18\x12\x14\x15\x14\xFF\xC2\x00\x0B\x08\x00\x08\x00\x10\x01\x01\x11\x00\xFF\xC4\x00\x15\x00\x01\x01\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x07\x08\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x01\x09\xBC\x3F\xFF\xC4\x00\x14\x10\x01\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\xFF\xDA\x00\x08\x01\x01\x00\x01\x05\x02\x3F\xFF\xC4\x00\x14\x10\x01\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\xFF\xDA\x00\x08\x01\x01\x00\x06\x3F\x02\x3F\xFF\xC4\x00\x14\x10\x01"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x21\x3F\xFF\xDA\x00\x08\x01"
    "\x01\x00\x00\x00\x10\xFF\x00\xFF\xC4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\xFF\xDA\x00"
    "\x08\x01\x01\x00\x01\x3F\x10\x3F\xFF\xD9";

Bytes Concat(std::initializer_list<Bytes> Parts)
{
    Bytes out;
    for (const Bytes &p : Parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A Huffman table segment: class and number, then the sixteen code counts and
// as many symbol bytes as they add up to.
Bytes Dht(std::uint8_t ClassAndNumber, const std::vector<int> &Counts)
{
    Bytes body = {ClassAndNumber};
    std::size_t symbols = 0;
    for (int i = 0; i < 16; ++i) {
        const int c = i < int(Counts.size()) ? Counts[std::size_t(i)] : 0;
        body.push_back(std::uint8_t(c));
        symbols += std::size_t(c);
    }
    body.resize(body.size() + symbols, 0);
    const std::size_t len = body.size() + 2;
    return Concat({{0xFF, 0xC4, std::uint8_t(len >> 8), std::uint8_t(len)}, body});
}

// Where the first marker Code stands in Data.
std::size_t FindMarker(const Bytes &Data, std::uint8_t Code)
{
    for (std::size_t i = 0; i + 1 < Data.size(); ++i)
        if (Data[i] == 0xFF && Data[i + 1] == Code)
            return i;
    return Data.size();
}
} // namespace

TEST(Jpeg, ProgressiveScansDecode)
{
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(reinterpret_cast<const std::uint8_t *>(ProgressiveJpeg), sizeof(ProgressiveJpeg) - 1);
    TBitmap bmp;
    bmp.Assign(&jpeg);
    ASSERT_EQ(16, bmp.Width());
    ASSERT_EQ(8, bmp.Height());
    EXPECT_TRUE(Near(bmp.Canvas()->Pixels(2, 4), 40, 40, 40, 12)) << std::hex << bmp.Canvas()->Pixels(2, 4);
    EXPECT_TRUE(Near(bmp.Canvas()->Pixels(13, 4), 220, 220, 220, 12)) << std::hex << bmp.Canvas()->Pixels(13, 4);
}

// The decoder trusts the counts of a Huffman table to fit its 256-entry
// tables and every scan to name a table that was defined, and decodes a whole
// frame however little data there is: such data is refused before it reaches
// the decoder.
TEST(Jpeg, HostileTablesAndScansAreRefused)
{
    const Bytes good = MakeJpeg();
    const Bytes soi = {0xFF, 0xD8};
    const Bytes rest(good.begin() + 2, good.end());
    // 255 codes of 9 bits and 2 of 10 fit the code space but make 257 symbols.
    const std::vector<int> counts257 = {0, 0, 0, 0, 0, 0, 0, 0, 255, 2};
    const std::vector<int> counts256 = {0, 0, 0, 0, 0, 0, 0, 128, 128};
    Bytes undefinedTable = good;
    undefinedTable[FindMarker(good, 0xDA) + 6] = 0x33; // first scan component: tables 3
    Bytes cutTable = Concat({soi, Dht(0x13, counts256)});
    cutTable.resize(cutTable.size() - 10);
    Bytes hugeFrame = good;
    const std::size_t frame = FindMarker(good, 0xC0);
    for (std::size_t at : {frame + 5, frame + 7}) { // height, width
        hugeFrame[at] = 11585 >> 8;
        hugeFrame[at + 1] = 11585 & 0xFF;
    }
    Bytes sixteenCounts = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
    sixteenCounts.resize(23, 0xFF);
    // Each scan decodes every block of its components: a scan may not code
    // again what an earlier one coded.
    const std::size_t scan = FindMarker(good, 0xDA), end = FindMarker(good, 0xD9);
    const Bytes scanAgain = Concat({Bytes(good.begin(), good.begin() + std::ptrdiff_t(end)),
                                    Bytes(good.begin() + std::ptrdiff_t(scan), good.end())});
    const Bytes progressive(ProgressiveJpeg, ProgressiveJpeg + sizeof(ProgressiveJpeg) - 1);
    const std::size_t firstScan = FindMarker(progressive, 0xDA);
    const std::size_t secondScan = firstScan + 2 + FindMarker(Bytes(progressive.begin() + std::ptrdiff_t(firstScan) + 2,
                                                                    progressive.end()), 0xDA);
    const Bytes progressiveAgain =
        Concat({Bytes(progressive.begin(), progressive.begin() + std::ptrdiff_t(secondScan)),
                Bytes(progressive.begin() + std::ptrdiff_t(firstScan), progressive.end())});
    // The last scan refines bit 0 of the AC band: asking for bit 1 again
    // skips no bit but codes one twice.
    Bytes refineTwice = progressive;
    refineTwice[refineTwice.size() - 4] = 0x21;
    struct Case {
        const char *what;
        Bytes data;
        const char *reason; // nullptr: decodes
    } cases[] = {
        {"sixteen counts of 255 (23 bytes)", sixteenCounts, "bad Huffman code lengths"},
        {"counts adding up to 257", Concat({soi, Dht(0x13, counts257), rest}), "more than 256 symbols"},
        {"counts adding up to 256", Concat({soi, Dht(0x13, counts256), rest}), nullptr},
        {"more codes of one length than there is room for", Concat({soi, Dht(0x00, {3}), rest}),
         "bad Huffman code lengths"},
        {"table class 2", Concat({soi, Dht(0x20, {1}), rest}), "bad Huffman table class"},
        {"table cut short", cutTable, "cut short"},
        {"scan with an undefined table", undefinedTable, "undefined Huffman table"},
        {"marker missing after the start", Concat({soi, {0x00}, rest}), "marker expected"},
        {"lossless frame", Concat({soi, {0xFF, 0xC3, 0x00, 0x0B, 8, 0, 1, 0, 1, 1, 1, 0x11, 0}}),
         "not supported"},
        {"frame of 11585 x 11585 with the data of 24 x 16", hugeFrame, "too short for the frame"},
        {"a sequential frame's scan twice", scanAgain, "two scans"},
        {"a progressive frame's first scan twice", progressiveAgain, "coded before"},
        {"a refinement of bits refined before", refineTwice, "coded before"},
    };
    for (const Case &c : cases) {
        TJPEGImage jpeg;
        try {
            jpeg.LoadFromBytes(c.data.data(), c.data.size());
            EXPECT_EQ(c.reason, nullptr) << c.what << ": decoded";
            EXPECT_EQ(24, jpeg.Width()) << c.what;
        } catch (const EInvalidGraphic &e) {
            ASSERT_NE(c.reason, nullptr) << c.what << ": " << e.Message();
            EXPECT_NE(e.Message().find(c.reason), String::npos) << c.what << ": " << e.Message();
        }
    }
}

namespace {
// The JPEG of MakeJpeg claiming a frame of W x H: the entropy-coded data is
// padded so that the frame's blocks could be coded in it.
Bytes ClaimingFrame(int W, int H)
{
    Bytes data = MakeJpeg();
    const std::size_t frame = FindMarker(data, 0xC0);
    data[frame + 5] = std::uint8_t(H >> 8);
    data[frame + 6] = std::uint8_t(H);
    data[frame + 7] = std::uint8_t(W >> 8);
    data[frame + 8] = std::uint8_t(W);
    const std::size_t blocks = std::size_t((W + 7) / 8) * std::size_t((H + 7) / 8);
    data.insert(data.begin() + std::ptrdiff_t(FindMarker(data, 0xD9)), blocks / 8 + 1, 0);
    return data;
}
} // namespace

// The decoder's own planes come on top of the picture: a frame whose planes,
// the pixels handed out and the bitmap would take more than a bitmap's
// largest block is refused before anything is decoded (8000 x 8000 in three
// components peaked at 2 GB).
TEST(Jpeg, AFrameWhoseDecodingTakesTooMuchIsRefused)
{
    const Bytes large = ClaimingFrame(8000, 8000);
    TJPEGImage jpeg;
    try {
        jpeg.LoadFromBytes(large.data(), large.size());
        ADD_FAILURE() << "decoded";
    } catch (const EInvalidGraphic &e) {
        EXPECT_NE(e.Message().find("too large"), String::npos) << e.Message();
    }
    EXPECT_TRUE(jpeg.Empty());
}

// While a budget is in force, the pictures decoded count against it: BMP
// pictures by their pixels, a JPEG also by its decoder's planes; the picture
// that would pass it is refused, and the ones before it stay decoded.
TEST(DecodeBudget, PicturesDecodedCountAgainstIt)
{
    TBitmap source(50, 40, pf24bit);
    const std::vector<std::uint8_t> bmp = source.SaveToBytes();
    {
        TDecodeBudget budget(4000);
        TBitmap a, b;
        a.LoadFromBytes(bmp.data(), bmp.size());
        a.LoadFromBytes(bmp.data(), bmp.size());
        EXPECT_EQ(budget.Used(), 4000u);
        EXPECT_THROW(b.LoadFromBytes(bmp.data(), bmp.size()), EInvalidGraphic);
        EXPECT_TRUE(b.Empty());
        EXPECT_EQ(a.Width(), 50);
        {
            // Budgets nest: the inner one has room, the outer one not.
            TDecodeBudget inner(1000000);
            EXPECT_THROW(b.LoadFromBytes(bmp.data(), bmp.size()), EInvalidGraphic);
            EXPECT_EQ(inner.Used(), 0u);
        }
    }
    // Without a budget only the limits of one picture hold.
    TBitmap free;
    free.LoadFromBytes(bmp.data(), bmp.size());
    EXPECT_EQ(free.Width(), 50);

    // The 24 x 16 JPEG in three full planes counts four times its pixels.
    const Bytes jpeg = MakeJpeg();
    for (const std::uint64_t limit : {std::uint64_t(24 * 16 * 2), std::uint64_t(24 * 16 * 4)}) {
        TDecodeBudget budget(limit);
        TJPEGImage image;
        if (limit < 24 * 16 * 4) {
            EXPECT_THROW(image.LoadFromBytes(jpeg.data(), jpeg.size()), EInvalidGraphic);
        } else {
            image.LoadFromBytes(jpeg.data(), jpeg.size());
            EXPECT_EQ(image.Width(), 24);
        }
    }
}

// Entropy data can drive the decoder's arithmetic past the int range: each
// block's DC value is the last one plus a step of up to 32767, and 65,792
// blocks of the largest step add up past 2^31. Such a picture decodes (to
// whatever pixels it makes) without undefined behaviour.
TEST(Jpeg, ArithmeticOverflowOfDamagedDataIsHarmless)
{
    const int w = 2048, h = 2056; // 256 x 257 blocks of 8 x 8
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    jpeg.resize(jpeg.size() + 64, 1);
    const Bytes headers = {
        0xFF, 0xC0, 0x00, 0x0B, 0x08, h >> 8, h & 0xFF, w >> 8, w & 0xFF, 0x01, 0x01, 0x11, 0x00, // grey
        0xFF, 0xC4, 0x00, 0x14, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F, // DC: "0" = 15 bits
        0xFF, 0xC4, 0x00, 0x14, 0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, // AC: "0" = end of block
        0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
    jpeg.insert(jpeg.end(), headers.begin(), headers.end());
    unsigned byte = 0;
    int bits = 0;
    auto put = [&](int bit) {
        byte = byte << 1 | unsigned(bit);
        if (++bits == 8) {
            jpeg.push_back(std::uint8_t(byte));
            if (byte == 0xFF)
                jpeg.push_back(0); // stuffed
            byte = 0;
            bits = 0;
        }
    };
    for (int block = 0; block < (w / 8) * (h / 8); ++block) {
        put(0); // DC category 15
        for (int i = 0; i < 15; ++i)
            put(1); // +32767
        put(0); // end of block
    }
    while (bits)
        put(1);
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    TJPEGImage image;
    image.LoadFromBytes(jpeg.data(), jpeg.size());
    EXPECT_EQ(w, image.Width());
    EXPECT_EQ(h, image.Height());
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
