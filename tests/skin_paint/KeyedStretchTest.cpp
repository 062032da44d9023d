// The keyed copies that stretch and tile skin images, against the platform's
// transparent blit: the same destination painted both ways, compared pixel
// for pixel. Sources mix the key colour with colours whose AND with their
// neighbours makes it, so a squeezed copy shows whether it combines pixels as
// the platform does.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "PngSave.h"
#include "sBlendGraph.h"

namespace {


// Pixels from a small palette (the key, white, colours one bit off the key)
// and random colours, the same for the same seed.
void FillSource(TBitmap *Bmp, unsigned Seed)
{
    // A squeezed copy that combines neighbours with AND can produce the key from pixels that are
    // not all key: white AND 0xFF00FF is 0xFF00FF. Colours one bit away catch a comparison that is
    // not exact.
    const TColor Palette[] = {Key, 0xFFFFFF, 0xFF01FF, 0xFF00FE, 0x7F00FF};
    for (int y = 0; y < Bmp->Height(); ++y)
        for (int x = 0; x < Bmp->Width(); ++x) {
            // The unsigned arithmetic wraps, so the sequence is the same on every run. The upper
            // bits are used because the low bits of such a generator repeat after short periods.
            Seed = Seed * 1103515245u + 12345u;
            const unsigned r = Seed >> 16;
            // Remainders 0 to 4 pick a palette colour and 5 to 7 a scrambled one: r = 10 gives
            // entry 2, r = 13 a scrambled colour cut to 24 bits.
            SetPixelColor(Bmp, x, y, r % 8 < 5 ? Palette[r % 8] : TColor(r * 2654435761u & 0xFFFFFF));
        }
}

void FillDestination(TBitmap *Bmp)
{
    // The cast keeps the sum modulo 256: x 30, y 10, ch 2 gives 440, stored as 184. Neighbours
    // differ by 7 across and 13 down, so a shifted or wrongly skipped pixel shows up.
    FillBytes(Bmp, [](int x, int y, int ch) { return std::uint8_t(x * 7 + y * 13 + ch * 50); });
}

// The first pixel where A and B differ, as text; "" when none does.
std::string FirstDifference(TBitmap *A, TBitmap *B)
{
    // The bounds come from A alone, so B must be at least as large.
    for (int y = 0; y < A->Height(); ++y)
        for (int x = 0; x < A->Width(); ++x)
            if (PixelColor(A, x, y) != PixelColor(B, x, y)) {
                char Text[96];
                std::snprintf(Text, sizeof(Text), "(%d, %d): %06lX, the platform %06lX", x, y,
                              static_cast<unsigned long>(PixelColor(A, x, y)),
                              static_cast<unsigned long>(PixelColor(B, x, y)));
                return Text;
            }
    return "";
}

// The key pixels of the source rectangle's edges.
void KeyEdges(TBitmap *Bmp, const TRect &R)
{
    // Right and Bottom are exclusive, hence the - 1. For a 1x1 rectangle all the writes hit the
    // same pixel, which is how the cases with a single key pixel get their source.
    for (int x = R.Left; x < R.Right; ++x) {
        SetPixelColor(Bmp, x, R.Top, Key);
        SetPixelColor(Bmp, x, R.Bottom - 1, Key);
    }
    for (int y = R.Top; y < R.Bottom; ++y) {
        SetPixelColor(Bmp, R.Left, y, Key);
        SetPixelColor(Bmp, R.Right - 1, y, Key);
    }
}

// SrcSize and DstSize are whole bitmaps; Src and Dst are the rectangles within them. Src stays
// inside its image, while Dst may reach past the bitmap to test clipping.
struct TStretchCase {
    const char *Name;
    TSize SrcSize;
    TRect Src;
    bool KeyedEdges;
    TSize DstSize;
    TRect Dst;
};

TEST(KeyedStretch, PaintsWhatThePlatformsTransparentBlitPaints)
{
    const TStretchCase Cases[] = {
        {"spread out", {3, 3}, {0, 0, 3, 3}, false, {20, 20}, {2, 3, 12, 10}},
        {"spread out, key at the edges", {5, 4}, {0, 0, 5, 4}, true, {24, 20}, {1, 1, 23, 18}},
        {"one pixel over an area", {1, 1}, {0, 0, 1, 1}, false, {12, 12}, {1, 1, 9, 8}},
        {"one key pixel over an area", {1, 1}, {0, 0, 1, 1}, true, {12, 12}, {1, 1, 9, 8}},
        {"same size", {6, 5}, {0, 0, 6, 5}, false, {10, 10}, {2, 2, 8, 7}},
        {"squeezed", {10, 10}, {0, 0, 10, 10}, false, {12, 12}, {1, 2, 4, 6}},
        {"squeezed, key at the edges", {17, 13}, {0, 0, 17, 13}, true, {12, 12}, {1, 1, 8, 6}},
        {"squeezed to one pixel", {7, 3}, {0, 0, 7, 3}, false, {4, 4}, {1, 1, 2, 2}},
        {"squeezed to one column", {9, 4}, {0, 0, 9, 4}, false, {6, 10}, {2, 0, 3, 9}},
        {"spread across, squeezed down", {4, 10}, {0, 0, 4, 10}, false, {20, 8}, {0, 0, 13, 3}},
        {"squeezed across, spread down", {20, 2}, {0, 0, 20, 2}, false, {20, 12}, {2, 0, 5, 11}},
        {"part of a larger image", {16, 12}, {3, 2, 9, 8}, true, {30, 30}, {4, 4, 25, 21}},
        {"cut at the left and top", {5, 5}, {0, 0, 5, 5}, true, {10, 10}, {-6, -3, 7, 8}},
        {"cut at the right and bottom", {6, 4}, {0, 0, 6, 4}, false, {10, 10}, {5, 6, 17, 15}},
        {"a wide edge as a form's", {8, 4}, {2, 0, 6, 4}, false, {618, 8}, {3, 2, 615, 6}},
    };
    // The seed grows with every case and row order, so each run gets its own pixels, yet the same
    // ones each time the test is started.
    unsigned Seed = 1;
    for (const TStretchCase &C : Cases)
        for (TRowOrder Order : {TRowOrder::BottomUp, TRowOrder::TopDown}) {
            SCOPED_TRACE(std::string(C.Name) + ", " + OrderName(Order));
            auto Src = MakeBmp(C.SrcSize.cx, C.SrcSize.cy, Order);
            FillSource(Src.get(), ++Seed);
            // The edges have to be set after the fill, which would otherwise overwrite them.
            if (C.KeyedEdges)
                KeyEdges(Src.get(), C.Src);
            auto Ours = MakeBmp(C.DstSize.cx, C.DstSize.cy, Order);
            auto Platform = MakeBmp(C.DstSize.cx, C.DstSize.cy, Order);
            // Both destinations start from the same pattern, so a pixel left alone as transparent
            // by both copies compares equal.
            FillDestination(Ours.get());
            FillDestination(Platform.get());

            StretchKeyed(C.Dst, C.Src, Ours.get(), Src.get(), Key);
            // A failed blit would leave only the start pattern to compare with, so the test stops
            // here. The platform call takes widths and heights, not right and bottom.
            ASSERT_TRUE(TransparentBlt(Platform->Canvas()->Handle(), C.Dst.Left, C.Dst.Top, C.Dst.Width(),
                                       C.Dst.Height(), Src->Canvas()->Handle(), C.Src.Left, C.Src.Top, C.Src.Width(),
                                       C.Src.Height(), Key));
            // The platform may hold drawing calls back in a batch; flushing finishes them before
            // the pixels are read.
            GdiFlush();
            EXPECT_EQ(FirstDifference(Ours.get(), Platform.get()), "");
            // Both row orders of a case would write the same name, so only one is saved. The index
            // in the name relies on C being a reference into Cases.
            if (Order == TRowOrder::TopDown)
                SaveBitmapPng(Ours.get(), std::string("keyed_stretch_") + std::to_string(&C - Cases));
        }
}

TEST(KeyedStretch, SourcesOutsideTheImageAndEmptyRectanglesPaintNothing)
{
    auto Src = MakeBmp(6, 6);
    FillSource(Src.get(), 7);
    auto Dst = MakeBmp(10, 10);
    auto Before = MakeBmp(10, 10);
    FillDestination(Dst.get());
    FillDestination(Before.get());
    // Two rectangles reach outside the 6x6 source, at -1 on the left and 7 on the right; the third
    // has no width and the fourth has its corners swapped.
    const TRect Sources[] = {{-1, 0, 4, 4}, {0, 0, 7, 4}, {3, 3, 3, 5}, {4, 4, 2, 2}};
    for (const TRect &S : Sources)
        StretchKeyed(TRect(0, 0, 10, 10), S, Dst.get(), Src.get(), Key);
    StretchKeyed(TRect(5, 5, 5, 9), TRect(0, 0, 6, 6), Dst.get(), Src.get(), Key);
    // This destination starts at column 10 of a bitmap 10 wide, so nothing of it is visible.
    StretchKeyed(TRect(10, 0, 20, 10), TRect(0, 0, 6, 6), Dst.get(), Src.get(), Key);
    EXPECT_EQ(FirstDifference(Dst.get(), Before.get()), "");
}

struct TTileCase {
    const char *Name;
    TSize SrcSize;
    TRect Tile;
    bool KeyedEdges;
    TRect Area;
};

// The keyed tiles: each tile from the area's top-left a transparent blit of
// its own, the last column and row cut to the area.
TEST(KeyedTiles, PaintWhatThePlatformsTransparentBlitPaintsTileByTile)
{
    const TTileCase Cases[] = {
        {"one-pixel tile", {4, 4}, {1, 2, 2, 3}, false, {2, 3, 15, 11}},
        {"one-pixel key tile", {4, 4}, {1, 2, 2, 3}, true, {2, 3, 15, 11}},
        {"tiles cut at the area's end", {8, 8}, {1, 1, 6, 4}, true, {1, 2, 19, 17}},
        {"area past the bitmap", {8, 8}, {0, 0, 3, 3}, false, {-4, -2, 25, 30}},
        {"one row of tiles", {10, 3}, {0, 0, 7, 3}, true, {0, 5, 20, 8}},
    };
    const TSize DstSize{20, 20};
    unsigned Seed = 100;
    for (const TTileCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        auto Src = MakeBmp(C.SrcSize.cx, C.SrcSize.cy);
        FillSource(Src.get(), ++Seed);
        if (C.KeyedEdges)
            KeyEdges(Src.get(), C.Tile);
        auto Ours = MakeBmp(DstSize.cx, DstSize.cy);
        auto Platform = MakeBmp(DstSize.cx, DstSize.cy);
        FillDestination(Ours.get());
        FillDestination(Platform.get());

        // TileCopy is given no key colour, so the comparison also shows that the one it uses
        // equals Key.
        TileCopy(C.Area, C.Tile, Ours.get(), Src.get(), true);
        const int W = C.Tile.Width(), H = C.Tile.Height();
        // Tiles are counted from the area's own corner even where that lies off the bitmap: from
        // -4 with width 3 they start at -4, -1, 2. Starting at 0 instead would shift the pattern.
        for (int y = C.Area.Top; y < C.Area.Bottom; y += H)
            for (int x = C.Area.Left; x < C.Area.Right; x += W) {
                // The cut size is used for source and destination alike, so a partial tile is
                // cropped and not squeezed. A 5-wide tile over columns 1 to 18 starts at 1, 6, 11
                // and 16, and the last one is 3 wide.
                const int w = std::min<int>(W, C.Area.Right - x), h = std::min<int>(H, C.Area.Bottom - y);
                TransparentBlt(Platform->Canvas()->Handle(), x, y, w, h, Src->Canvas()->Handle(), C.Tile.Left,
                               C.Tile.Top, w, h, Key);
            }
        GdiFlush();
        EXPECT_EQ(FirstDifference(Ours.get(), Platform.get()), "");
        SaveBitmapPng(Ours.get(), std::string("keyed_tiles_") + std::to_string(&C - Cases));
    }
}

} // namespace
