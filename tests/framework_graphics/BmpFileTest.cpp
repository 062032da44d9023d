// BMP files: round trips, every pixel depth, and headers that must be refused.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>
#include "Classes.h"
#include "Graphics.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes &b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void Put32(Bytes &b, std::size_t at, std::uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A well-formed file: a 40-byte header, a full colour table for palette
// depths, rows bottom-up (top-down when height < 0), every byte of pixel
// data set to fill.
Bytes MakeBmp(int width, int height, int bpp, std::uint8_t fill = 0x5A, std::uint32_t compression = BI_RGB)
{
    const std::size_t colors = bpp <= 8 ? std::size_t(1) << bpp : 0;
    const std::size_t masks = compression == BI_BITFIELDS ? 12 : 0;
    const std::size_t stride = ((std::size_t(width) * std::size_t(bpp) + 31) / 32) * 4;
    const std::size_t rows = std::size_t(height < 0 ? -height : height);
    const std::size_t off = 14 + 40 + masks + colors * 4;
    Bytes b(off + stride * rows, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, std::uint32_t(b.size()));
    Put32(b, 10, std::uint32_t(off));
    Put32(b, 14, 40);
    Put32(b, 18, std::uint32_t(width));
    Put32(b, 22, std::uint32_t(height));
    Put16(b, 26, 1);
    Put16(b, 28, std::uint32_t(bpp));
    Put32(b, 30, compression);
    Put32(b, 34, std::uint32_t(stride * rows));
    if (masks) {
        const bool is16 = bpp == 16;
        Put32(b, 54, is16 ? 0xF800 : 0xFF0000);
        Put32(b, 58, is16 ? 0x07E0 : 0x00FF00);
        Put32(b, 62, is16 ? 0x001F : 0x0000FF);
    }
    for (std::size_t i = 0; i < colors; ++i) {
        const std::size_t at = 14 + 40 + masks + 4 * i;
        b[at] = std::uint8_t(i * 7);      // blue
        b[at + 1] = std::uint8_t(i * 3);  // green
        b[at + 2] = std::uint8_t(255 - i); // red
    }
    std::memset(b.data() + off, fill, b.size() - off);
    return b;
}

// A stream that hands its bytes over a few at a time, as a file being
// unpacked does, and tells whether a byte was ever read a second time.
class TrickleStream : public TStream {
public:
    explicit TrickleStream(const Bytes &Data) : data_(Data) {}
    std::int64_t Read(void *Buffer, std::int64_t Count) override
    {
        const std::int64_t n = std::clamp<std::int64_t>(std::min<std::int64_t>(Count, 7), 0,
                                                        std::int64_t(data_.size()) - position_);
        if (n <= 0)
            return 0;
        if (position_ < furthest_)
            reread_ = true;
        std::memcpy(Buffer, data_.data() + position_, std::size_t(n));
        position_ += n;
        furthest_ = std::max(furthest_, position_);
        return n;
    }
    std::int64_t Write(const void *, std::int64_t) override { return 0; }
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override
    {
        const std::int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? position_ : std::int64_t(data_.size());
        position_ = std::max<std::int64_t>(base + Offset, 0);
        return position_;
    }
    bool Reread() const { return reread_; }
    std::int64_t Furthest() const { return furthest_; }

private:
    const Bytes &data_;
    std::int64_t position_ = 0;
    std::int64_t furthest_ = 0;
    bool reread_ = false;
};

void ExpectSameBitmap(TBitmap &a, TBitmap &b)
{
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    ASSERT_EQ(a.PixelFormat(), b.PixelFormat());
    EXPECT_EQ(a.TopDown(), b.TopDown());
    // Rows whole, padding included: both roads write every byte of them.
    ASSERT_EQ(a.RowBytes(), b.RowBytes());
    for (int y = 0; y < a.Height(); ++y) {
        EXPECT_EQ(0, std::memcmp(a.ScanLine(y), b.ScanLine(y), std::size_t(a.RowBytes()))) << "row " << y;
        for (int x = 0; x < a.Width(); ++x)
            EXPECT_EQ(a.Canvas()->Pixels(x, y), b.Canvas()->Pixels(x, y)) << x << ", " << y;
    }
}

// Loads data into b from its bytes, and from a stream that hands them over a
// few at a time: both roads give the same bitmap, reading no byte twice, or
// both refuse the data with EInvalidGraphic and leave b as it was.
void Load(TBitmap &b, const Bytes &data)
{
    TrickleStream trickle(data);
    TBitmap viaStream;
    bool streamRefused = false;
    try {
        viaStream.LoadFromStream(&trickle);
    } catch (const EInvalidGraphic &) {
        streamRefused = true;
    }
    EXPECT_FALSE(trickle.Reread());
    bool bytesRefused = false;
    try {
        b.LoadFromBytes(data.data(), data.size());
    } catch (const EInvalidGraphic &) {
        bytesRefused = true;
    }
    ASSERT_EQ(bytesRefused, streamRefused);
    if (bytesRefused) {
        TrickleStream again(data);
        EXPECT_THROW(b.LoadFromStream(&again), EInvalidGraphic);
        throw EInvalidGraphic("refused by both roads");
    }
    ExpectSameBitmap(b, viaStream);
}
} // namespace

struct BrokenHeader {
    const char *name;
    std::function<void(Bytes &)> spoil;
};

class BrokenBmp : public testing::TestWithParam<BrokenHeader> {};

// Every malformed header raises EInvalidGraphic and leaves the bitmap as it was.
TEST_P(BrokenBmp, IsRefused)
{
    Bytes data = MakeBmp(4, 3, 8);
    GetParam().spoil(data);
    TBitmap b(2, 2, pf24bit);
    b.Canvas()->SetPixel(1, 1, clRed);
    EXPECT_THROW(Load(b, data), EInvalidGraphic);
    EXPECT_EQ(2, b.Width());
    EXPECT_EQ(pf24bit, b.PixelFormat());
    EXPECT_EQ(clRed, b.Canvas()->Pixels(1, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, BrokenBmp,
    testing::Values(
        BrokenHeader{"empty", [](Bytes &b) { b.clear(); }},
        BrokenHeader{"only_file_header", [](Bytes &b) { b.resize(14); }},
        BrokenHeader{"truncated_info_header", [](Bytes &b) { b.resize(30); }},
        BrokenHeader{"truncated_palette", [](Bytes &b) { b.resize(14 + 40 + 100); }},
        BrokenHeader{"truncated_pixels", [](Bytes &b) { b.pop_back(); }},
        BrokenHeader{"bad_magic", [](Bytes &b) { b[1] = 'A'; }},
        BrokenHeader{"offset_beyond_file", [](Bytes &b) { Put32(b, 10, std::uint32_t(b.size() + 1)); }},
        BrokenHeader{"offset_huge", [](Bytes &b) { Put32(b, 10, 0xFFFFFFF0u); }},
        BrokenHeader{"offset_inside_headers", [](Bytes &b) { Put32(b, 10, 20); }},
        BrokenHeader{"offset_before_pixels_end", [](Bytes &b) { Put32(b, 10, std::uint32_t(b.size() - 4)); }},
        BrokenHeader{"header_size_unknown", [](Bytes &b) { Put32(b, 14, 41); }},
        BrokenHeader{"header_size_huge", [](Bytes &b) { Put32(b, 14, 0xFFFFFFFFu); }},
        BrokenHeader{"width_zero", [](Bytes &b) { Put32(b, 18, 0); }},
        BrokenHeader{"width_negative", [](Bytes &b) { Put32(b, 18, std::uint32_t(-4)); }},
        BrokenHeader{"width_huge", [](Bytes &b) { Put32(b, 18, 0x7FFFFFFF); }},
        BrokenHeader{"height_zero", [](Bytes &b) { Put32(b, 22, 0); }},
        BrokenHeader{"height_most_negative", [](Bytes &b) { Put32(b, 22, 0x80000000u); }},
        BrokenHeader{"height_huge", [](Bytes &b) { Put32(b, 22, 0x7FFFFFFF); }},
        BrokenHeader{"height_huge_top_down", [](Bytes &b) { Put32(b, 22, std::uint32_t(-0x7FFFFFFF)); }},
        // 65536 x 65536 x 32 bits wraps to 0 in 32-bit arithmetic.
        BrokenHeader{"size_overflow",
                     [](Bytes &b) {
                         Put32(b, 18, 65536);
                         Put32(b, 22, 65536);
                         Put16(b, 28, 32);
                     }},
        BrokenHeader{"dimensions_within_limit_but_data_missing",
                     [](Bytes &b) {
                         Put32(b, 18, 20000);
                         Put32(b, 22, 20000);
                     }},
        BrokenHeader{"palette_count_too_large", [](Bytes &b) { Put32(b, 46, 257); }},
        BrokenHeader{"palette_count_huge", [](Bytes &b) { Put32(b, 46, 0x40000000); }},
        BrokenHeader{"planes_not_one", [](Bytes &b) { Put16(b, 26, 2); }},
        BrokenHeader{"bit_count_0", [](Bytes &b) { Put16(b, 28, 0); }},
        BrokenHeader{"bit_count_7", [](Bytes &b) { Put16(b, 28, 7); }},
        BrokenHeader{"bit_count_64", [](Bytes &b) { Put16(b, 28, 64); }},
        BrokenHeader{"compression_rle8", [](Bytes &b) { Put32(b, 30, BI_RLE8); }},
        BrokenHeader{"compression_rle4", [](Bytes &b) { Put32(b, 30, BI_RLE4); }},
        BrokenHeader{"compression_jpeg", [](Bytes &b) { Put32(b, 30, BI_JPEG); }},
        BrokenHeader{"compression_png", [](Bytes &b) { Put32(b, 30, BI_PNG); }},
        BrokenHeader{"compression_unknown", [](Bytes &b) { Put32(b, 30, 0x1234); }},
        BrokenHeader{"bitfields_on_8_bits", [](Bytes &b) { Put32(b, 30, BI_BITFIELDS); }}),
    [](const testing::TestParamInfo<BrokenHeader> &info) { return std::string(info.param.name); });

TEST(BmpFile, BrokenBitFieldMasksAreRefused)
{
    struct Case {
        std::uint32_t r, g, b;
    };
    for (Case c : {Case{0, 0xFF00, 0xFF}, Case{0xF0F000, 0xFF00, 0xFF}, Case{0xFF0000, 0xFF0000, 0xFF},
                   Case{0xFF0000, 0xFF00, 0}}) {
        Bytes data = MakeBmp(3, 2, 32, 0, BI_BITFIELDS);
        Put32(data, 54, c.r);
        Put32(data, 58, c.g);
        Put32(data, 62, c.b);
        TBitmap b;
        EXPECT_THROW(Load(b, data), EInvalidGraphic) << std::hex << c.r << " " << c.g << " " << c.b;
    }
    Bytes wide = MakeBmp(3, 2, 16, 0, BI_BITFIELDS);
    Put32(wide, 54, 0x1F0000); // beyond 16 bits
    TBitmap b;
    EXPECT_THROW(Load(b, wide), EInvalidGraphic);
}

struct RoundTrip {
    TPixelFormat format;
    bool topDown;
};

class BmpRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(BmpRoundTrip, KeepsPixelsFormatAndOrder)
{
    const RoundTrip c = GetParam();
    TBitmap a;
    a.SetPixelFormat(c.format);
    a.SetTopDown(c.topDown);
    a.SetSize(5, 3); // odd width: rows carry padding
    for (int y = 0; y < 3; ++y) {
        auto *row = static_cast<std::uint8_t *>(a.ScanLine(y));
        for (int i = 0; i < (c.format == pf24bit ? 15 : 20); ++i)
            row[i] = std::uint8_t(y * 40 + i * 3 + 1);
    }
    const Bytes saved = a.SaveToBytes();
    ASSERT_GT(saved.size(), 54u);
    EXPECT_EQ('B', saved[0]);

    TBitmap b;
    Load(b, saved);
    EXPECT_EQ(c.format, b.PixelFormat());
    EXPECT_EQ(c.topDown, b.TopDown());
    ASSERT_EQ(5, b.Width());
    ASSERT_EQ(3, b.Height());
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(0, std::memcmp(a.ScanLine(y), b.ScanLine(y), c.format == pf24bit ? 15 : 20)) << "row " << y;
    EXPECT_EQ(a.Canvas()->Pixels(4, 2), b.Canvas()->Pixels(4, 2));

    // Through streams and files as well.
    TMemoryStream ms;
    a.SaveToStream(&ms);
    EXPECT_EQ(std::int64_t(saved.size()), ms.Size());
    ms.SetPosition(0);
    TBitmap d;
    d.LoadFromStream(&ms);
    EXPECT_EQ(0, std::memcmp(a.ScanLine(0), d.ScanLine(0), 15));
}

INSTANTIATE_TEST_SUITE_P(Formats, BmpRoundTrip,
                         testing::Values(RoundTrip{pf24bit, false}, RoundTrip{pf24bit, true},
                                         RoundTrip{pf32bit, false}, RoundTrip{pf32bit, true}));

TEST(BmpFile, TopDownFileGivesTopDownBitmap)
{
    Bytes data = MakeBmp(2, -2, 24, 0);
    // First stored row is the top row of a top-down file.
    data[54 + 2] = 0xFF; // red of pixel (0, 0)
    TBitmap b;
    Load(b, data);
    EXPECT_TRUE(b.TopDown());
    EXPECT_EQ(clRed, b.Canvas()->Pixels(0, 0));
    EXPECT_EQ(clBlack, b.Canvas()->Pixels(0, 1));

    Bytes up = MakeBmp(2, 2, 24, 0);
    up[54 + 2] = 0xFF; // first stored row is the bottom row
    Load(b, up);
    EXPECT_FALSE(b.TopDown());
    EXPECT_EQ(clRed, b.Canvas()->Pixels(0, 1));
    EXPECT_EQ(clBlack, b.Canvas()->Pixels(0, 0));
}

TEST(BmpFile, EveryDepthLoadsWithItsColours)
{
    struct Case {
        int bpp;
        std::uint32_t compression;
        TPixelFormat format;
    };
    for (Case c : {Case{1, BI_RGB, pf1bit}, Case{4, BI_RGB, pf4bit}, Case{8, BI_RGB, pf8bit},
                   Case{16, BI_RGB, pf15bit}, Case{16, BI_BITFIELDS, pf16bit}, Case{24, BI_RGB, pf24bit},
                   Case{32, BI_RGB, pf32bit}, Case{32, BI_BITFIELDS, pf32bit}}) {
        Bytes data = MakeBmp(9, 2, c.bpp, 0, c.compression);
        TBitmap b;
        Load(b, data);
        EXPECT_EQ(c.format, b.PixelFormat()) << c.bpp;
        EXPECT_EQ(9, b.Width());
        // Index 0 of the colour table is (255, 0, 0); all other depths give black.
        const TColor expected = c.bpp <= 8 ? clRed : clBlack;
        EXPECT_EQ(expected, b.Canvas()->Pixels(8, 1)) << c.bpp;
        // Saved and loaded again, the picture is the same.
        const Bytes again = b.SaveToBytes();
        TBitmap d;
        Load(d, again);
        EXPECT_EQ(c.format, d.PixelFormat());
        EXPECT_EQ(expected, d.Canvas()->Pixels(8, 1)) << c.bpp;
    }
}

TEST(BmpFile, PixelIndexBeyondAShortPaletteIsBlack)
{
    Bytes data = MakeBmp(2, 1, 8, 0);
    Put32(data, 46, 2); // two colours only...
    Bytes shortTable(data.begin(), data.begin() + 14 + 40 + 8);
    const std::size_t offset = shortTable.size();
    shortTable.push_back(200); // ...but the pixel asks for colour 200
    shortTable.push_back(1);
    shortTable.push_back(0);
    shortTable.push_back(0);
    Put32(shortTable, 10, std::uint32_t(offset));
    TBitmap b;
    Load(b, shortTable);
    EXPECT_EQ(clBlack, b.Canvas()->Pixels(0, 0));
    EXPECT_EQ(TColor(RGB(254, 3, 7)), b.Canvas()->Pixels(1, 0));
}

TEST(BmpFile, UnusualMasksAreWidenedTo32Bits)
{
    Bytes data = MakeBmp(1, 1, 16, 0, BI_BITFIELDS);
    Put32(data, 54, 0x000F); // red in the low four bits
    Put32(data, 58, 0x00F0);
    Put32(data, 62, 0x0F00);
    Put16(data, data.size() - 4, 0x0F0F); // red full, green 0, blue full
    TBitmap b;
    Load(b, data);
    EXPECT_EQ(pf32bit, b.PixelFormat());
    EXPECT_EQ(clFuchsia, b.Canvas()->Pixels(0, 0));
}

TEST(BmpFile, OldCoreHeaderLoads)
{
    // 12-byte header, 3-byte colour entries, 1 bit per pixel.
    Bytes b(14 + 12 + 6 + 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, 14 + 12 + 6);
    Put32(b, 14, 12);
    Put16(b, 18, 3);
    Put16(b, 20, 1);
    Put16(b, 22, 1);
    Put16(b, 24, 1);
    b[26 + 3 + 1] = 0xFF; // colour 1: green
    b[32] = 0x40;         // pixel 1 uses colour 1
    TBitmap bmp;
    Load(bmp, b);
    EXPECT_EQ(pf1bit, bmp.PixelFormat());
    EXPECT_EQ(clBlack, bmp.Canvas()->Pixels(0, 0));
    EXPECT_EQ(clLime, bmp.Canvas()->Pixels(1, 0));
}

// A bitmap inside a longer stream: the position ends right after it.
TEST(BmpFile, StreamPositionEndsAfterTheBitmap)
{
    const Bytes data = MakeBmp(3, 3, 24);
    TMemoryStream ms;
    ms.WriteBuffer("abc", 3);
    ms.WriteBuffer(data.data(), std::int64_t(data.size()));
    ms.WriteBuffer("tail", 4);
    ms.SetPosition(3);
    TBitmap b;
    b.LoadFromStream(&ms);
    EXPECT_EQ(std::int64_t(3 + data.size()), ms.Position());
    EXPECT_EQ(3, b.Width());
}

// Pixels stored far after the headers (a gap the reader does not hold in
// memory while it reads the headers) load as those stored right after them.
TEST(BmpFile, PixelsFarAfterTheHeadersLoad)
{
    Bytes adjacent = MakeBmp(5, 3, 24, 0x21);
    adjacent[54] = 0x80;
    Bytes spread(adjacent.begin(), adjacent.begin() + 54);
    spread.resize(54 + 6000, 0xEE);
    spread.insert(spread.end(), adjacent.begin() + 54, adjacent.end());
    Put32(spread, 10, 54 + 6000);
    TBitmap a, b;
    Load(a, adjacent);
    Load(b, spread);
    ExpectSameBitmap(a, b);
}

// A file whose pixels are stored as the bitmap keeps them is read from a
// stream up to its last pixel and no further: its rows go into the bitmap as
// they come, not through a copy of the rest of the stream.
TEST(BmpFile, AStreamIsReadNoFurtherThanTheLastPixel)
{
    for (int bpp : {8, 24, 32}) {
        Bytes data = MakeBmp(7, 3, bpp);
        const std::size_t size = data.size();
        data.resize(size + 5000, 0x33);
        TrickleStream trickle(data);
        TBitmap b;
        b.LoadFromStream(&trickle);
        EXPECT_EQ(trickle.Furthest(), std::int64_t(size)) << bpp;
        EXPECT_EQ(trickle.Position(), std::int64_t(size)) << bpp;
    }
}

TEST(BmpFile, FilesAndMissingFiles)
{
    TBitmap a(3, 2, pf24bit);
    a.Canvas()->SetPixel(2, 1, clAqua);
    const String path = "graphics_test_roundtrip.bmp";
    a.SaveToFile(path);
    TBitmap b;
    b.LoadFromFile(path);
    EXPECT_EQ(clAqua, b.Canvas()->Pixels(2, 1));
    DeleteFileA(path.c_str());
    EXPECT_THROW(b.LoadFromFile("no such file.bmp"), EFOpenError);
}
