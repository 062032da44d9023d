// Small drawing routines: fills, border strips, grey-scaling, button glyphs
// and the check mark, read back from the bitmaps they paint.
#include <gtest/gtest.h>
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "PngSave.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"

namespace {


// Checks small drawing helpers by running them on tiny bitmaps or plain numbers and comparing the
// results with exact expected values. Painting tests give the target a known background first, so
// both a missed pixel and a stray one show up in the read-back. The button glyph tests build on
// each other: one pins the choice of image from count, enabled flag and state, and later ones draw
// with that choice and check transparency, greying and blending. Each test makes its own bitmaps,
// so they can run in any order.
TEST(FillDC, SystemColoursAndTheDCStateRestored)
{
    auto Bmp = MakeBmp(6, 6);
    HDC DC = Bmp->Canvas()->Handle();
    HGDIOBJ Brush = GetCurrentObject(DC, OBJ_BRUSH);
    FillDC(DC, TRect(1, 1, 5, 5), clBtnFace);
    // The system colour has to be resolved before comparing, because a pixel holds plain RGB.
    // Right and bottom are exclusive: (4, 4) is the last pixel filled and (5, 5) keeps its initial
    // 0.
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 1), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelColor(Bmp.get(), 4, 4), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelColor(Bmp.get(), 5, 5), 0);
    EXPECT_EQ(GetCurrentObject(DC, OBJ_BRUSH), Brush);
}

TEST(BorderStrips, FourStripsInsideTheRectangle)
{
    // The arguments are left, top, width, height and thickness. The side strips take the full
    // height 3..11, while top and bottom span only 4..10 between them, so no corner is covered
    // twice.
    const auto S = BorderStrips(2, 3, 10, 8, 2);
    ASSERT_EQ(S.size(), 4u);
    EXPECT_EQ(S[0], TRect(2, 3, 4, 11));
    EXPECT_EQ(S[1], TRect(4, 3, 10, 5));
    EXPECT_EQ(S[2], TRect(10, 3, 12, 11));
    EXPECT_EQ(S[3], TRect(4, 9, 10, 11));
    for (const TRect &R : S)
        EXPECT_TRUE(TRect(2, 3, 12, 11).Contains(R));
    EXPECT_TRUE(BorderStrips(0, 0, 10, 8, 0).empty());
    EXPECT_TRUE(BorderStrips(0, 0, 10, 8, -3).empty());
    EXPECT_TRUE(BorderStrips(0, 0, 0, 8, 2).empty());
    // A border wider than half the rectangle: two strips cover it all.
    const auto Wide = BorderStrips(0, 0, 4, 4, 9);
    // The left strip is cut from 9 to the width of 4 and already fills the rectangle. Only the
    // count of the second strip is pinned here, not its place.
    ASSERT_EQ(Wide.size(), 2u);
    EXPECT_EQ(Wide[0], TRect(0, 0, 4, 4));
}

TEST(BitBltBorder, CopiesTheFrameAndNothingPastIt)
{
    auto Src = MakeBmp(20, 20);
    // Red encodes the column and green the row, so a copy from the wrong offset changes the
    // colour. The largest value, 10 * 19 = 190, still fits a byte.
    FillBytes(Src.get(), [](int x, int y, int ch) { return std::uint8_t(ch == 2 ? 10 * x : ch == 1 ? 10 * y : 5); });
    auto Dst = MakeBmp(16, 14);
    FillColor(Dst.get(), White);
    BitBltBorder(Dst->Canvas()->Handle(), 0, 0, 10, 8, Src->Canvas()->Handle(), 3, 2, 2);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool Inside = x < 10 && y < 8;
            const bool Frame = Inside && (x < 2 || y < 2 || x >= 8 || y >= 6);
            // Destination (x, y) must come from source (x + 3, y + 2): pixel (0, 0) becomes (30,
            // 20, 5). The interior and everything beyond 10 x 8 must stay white, which the source
            // never contains because its blue is 5.
            ASSERT_EQ(PixelColor(Dst.get(), x, y), Frame ? RGBc(10 * (x + 3), 10 * (y + 2), 5) : White)
                << x << "," << y;
        }
}

TEST(GrayScale, AverageOfTheChannelsKeyKeptByTheTransForm)
{
    auto Bmp = MakeBmp(3, 1);
    SetPixelColor(Bmp.get(), 0, 0, RGBc(255, 0, 0));
    SetPixelColor(Bmp.get(), 1, 0, Key);
    SetPixelColor(Bmp.get(), 2, 0, RGBc(10, 20, 31));
    auto Copy = MakeBmp(3, 1);
    SetPixelColor(Copy.get(), 0, 0, RGBc(255, 0, 0));
    SetPixelColor(Copy.get(), 1, 0, Key);
    GrayScale(Bmp.get());
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), Grey(85));
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 0), Grey(170));
    // The sum 61 divided by 3 is 20.33, which gives 20.
    EXPECT_EQ(PixelColor(Bmp.get(), 2, 0), Grey(20));
    GrayScaleTrans(Copy.get(), SColor(255, 0, 255));
    EXPECT_EQ(PixelColor(Copy.get(), 0, 0), Grey(85));
    EXPECT_EQ(PixelColor(Copy.get(), 1, 0), Key);
}

// With four images, states 0 and 1 show image 0, states 2 and 3 show image 3, and a disabled
// button shows image 1 whatever its state. Smaller sets fall back to their last image: state 2 of
// two images gives 1, and a single disabled image gives 0. A negative state counts as image 0.
TEST(GlyphImageIndex, WhichImageAButtonShows)
{
    struct Case {
        int Num;
        bool Enabled;
        int State, Want;
    } Cases[] = {
        {4, true, 0, 0}, {4, true, 1, 0}, {4, true, 2, 3}, {4, true, 3, 3}, {4, false, 0, 1}, {4, false, 2, 1},
        {2, true, 2, 1}, {2, false, 0, 1}, {3, true, 2, 2}, {1, false, 0, 0}, {4, true, -5, 0},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(GlyphImageIndex(C.Num, C.Enabled, C.State), C.Want) << C.Num << " " << C.Enabled << " " << C.State;
}

// Four images 3 x 3 side by side, image k filled with red 50 * (k + 1);
// bottom-left pixel of each the key colour of that image.
std::unique_ptr<TBitmap> FourImages()
{
    // The red levels are 50, 100, 150 and 200, so one pixel read back tells which image was drawn.
    auto Glyph = MakeBmp(12, 3);
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                SetPixelColor(Glyph.get(), 3 * k + x, y, y == 2 && x == 0 ? RGBc(0, k, 0) : RGBc(50 * (k + 1), 0, 0));
    // A pixel of image 1 in image 0's key colour: transparent only under key 0.
    SetPixelColor(Glyph.get(), 4, 1, RGBc(0, 0, 0));
    return Glyph;
}

TEST(DrawGlyphEx, SeveralImagesByStateAndEnabled)
{
    auto Glyph = FourImages();
    auto Dst = MakeBmp(5, 5);
    struct Case {
        bool Enabled;
        int State;
        TColor Want;
    } Cases[] = {{true, 0, RGBc(50, 0, 0)}, {true, 1, RGBc(50, 0, 0)}, {true, 2, RGBc(200, 0, 0)},
                 {false, 1, RGBc(100, 0, 0)}};
    for (const auto &C : Cases) {
        FillColor(Dst.get(), White);
        DrawGlyphEx(Glyph.get(), Dst.get(), TRect(1, 1, 4, 4), 4, C.Enabled, false, {}, C.State, 0);
        EXPECT_EQ(PixelColor(Dst.get(), 2, 1), C.Want) << C.Enabled << " " << C.State;
        // Skipped for the disabled case, where image 1's own key pixel is not transparent and gets
        // painted; the check after the loop pins that.
        if (C.Enabled) {
            EXPECT_EQ(PixelColor(Dst.get(), 1, 3), White) << "the image's key pixel";
        }
        EXPECT_EQ(PixelColor(Dst.get(), 4, 1), White);
    }
    // Disabled: the key is the bitmap's bottom-left pixel (image 0's), so the
    // black pixel of image 1 is transparent.
    FillColor(Dst.get(), White);
    DrawGlyphEx(Glyph.get(), Dst.get(), TRect(1, 1, 4, 4), 4, false, false, {}, 1, 0);
    // Glyph pixel (4, 1) is (1, 1) within image 1 and lands here after the offset of (1, 1).
    EXPECT_EQ(PixelColor(Dst.get(), 2, 2), White);
    EXPECT_EQ(PixelColor(Dst.get(), 1, 3), RGBc(0, 1, 0));
    // Disabled in state 0 with a blend: half the destination kept.
    FillColor(Dst.get(), White);
    DrawGlyphEx(Glyph.get(), Dst.get(), TRect(1, 1, 4, 4), 4, false, false, {}, 0, 50);
    EXPECT_EQ(PixelColor(Dst.get(), 3, 2), RGBc(178, 128, 128)); // Round(100 + 155 * 0.5) = 178 (177.5 even)
}

TEST(DrawGlyphEx, OneImageBlendedGreyedOrCopied)
{
    auto Glyph = MakeBmp(3, 3);
    FillColor(Glyph.get(), RGBc(0, 0, 255));
    // The bottom-left pixel supplies the transparent colour, so the equal pixel at (2, 2) must
    // vanish as well.
    SetPixelColor(Glyph.get(), 0, 2, Key);
    SetPixelColor(Glyph.get(), 2, 2, Key);
    auto Dst = MakeBmp(4, 4);

    FillColor(Dst.get(), White);
    DrawGlyphEx(Glyph.get(), Dst.get(), TRect(0, 0, 3, 3), 1, true, false, {}, 0, 50);
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), RGBc(128, 128, 255)); // half strength
    EXPECT_EQ(PixelColor(Dst.get(), 2, 2), White);

    FillColor(Dst.get(), White);
    DrawGlyphEx(Glyph.get(), Dst.get(), TRect(0, 0, 3, 3), 1, true, true, {}, 0, 0);
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), Grey(85));
    // Averaging would turn the key into grey 170, so it has to be kept out of the greying or it
    // would no longer match and would be painted.
    EXPECT_EQ(PixelColor(Dst.get(), 0, 2), White); // greying keeps the key transparent
    FillColor(Dst.get(), White);
    DrawGlyphEx(Glyph.get(), Dst.get(), TRect(0, 0, 3, 3), 1, true, true, {}, 1, 50);
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), RGBc(0, 0, 255)); // hot: neither grey nor blended

    FillColor(Dst.get(), White);
    DrawGlyphEx(Glyph.get(), Dst.get(), TRect(0, 0, 3, 3), 1, false, false, {dgGrayed, dgBlended}, 0, 0);
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), Grey(170)); // Round(85 + 170 * 0.5) = 170
    EXPECT_EQ(PixelColor(Dst.get(), 0, 2), White);
    EXPECT_EQ(PixelColor(Glyph.get(), 1, 1), RGBc(0, 0, 255)); // the glyph itself unchanged

    FillColor(Dst.get(), White);
    // A count of zero or below, or a null glyph, must leave the target untouched.
    DrawGlyphEx(Glyph.get(), Dst.get(), TRect(0, 0, 3, 3), 0, true, false, {}, 0, 0);
    DrawGlyphEx(Glyph.get(), Dst.get(), TRect(0, 0, 3, 3), -2, true, false, {}, 0, 0);
    DrawGlyphEx(nullptr, Dst.get(), TRect(0, 0, 3, 3), 1, true, false, {}, 0, 0);
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), White);
}

TEST(PaintCheck, InsideTheRectangleInTheColour)
{
    auto Bmp = MakeBmp(24, 24);
    FillColor(Bmp.get(), White);
    PaintCheck(Bmp->Canvas(), TRect(4, 4, 20, 20), true, RGBc(0, 0, 200));
    // An empty rectangle must paint nothing. Its colour is black, so any pixel it left would fail
    // the colour check below.
    PaintCheck(Bmp->Canvas(), TRect(0, 0, 0, 0), true, 0);
    int Painted = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (PixelColor(Bmp.get(), x, y) != White) {
                ++Painted;
                // The bound is 21 rather than 20, which allows the mark one pixel past the
                // exclusive right and bottom edges.
                EXPECT_TRUE(TRect(4, 4, 21, 21).Contains(TPoint(x, y))) << x << "," << y;
                EXPECT_EQ(PixelColor(Bmp.get(), x, y), RGBc(0, 0, 200));
            }
    // Without a minimum count, a mark that painted nothing would pass the loop.
    EXPECT_GT(Painted, 20);
    SaveBitmapPng(Bmp.get(), "paint_check");
}

} // namespace
