// The shadow taken from a canvas and drawn on a device context (FadeRect),
// and the three-band gradient (GradientBmp): pixels read back for a table of
// rectangles, empty and clipped ones among them.
#include <gtest/gtest.h>
#include <memory>
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"

namespace {


// ---- FadeRect -----------------------------------------------------------------------------

TEST(FadeRect, DrawsTheShadowOfTheCanvasRectangleWhereItIsAsked)
{
    // Transparency 0 without blur fills with the colour; 100 copies the
    // picture (to within one step).
    struct TCase {
        int Transparency;
        TColor Expected;
    } cases[] = {{0, RGBc(0, 0, 100)}, {100, RGBc(199, 199, 199)}};
    for (const TCase &c : cases) {
        auto Src = MakeBmp(30, 20), Dst = MakeBmp(50, 40);
        FillColor(Src.get(), RGBc(200, 200, 200));
        FillColor(Dst.get(), clWhite);
        FadeRect(Src->Canvas(), TRect(5, 5, 25, 15), Dst->Canvas()->Handle(), TPoint(20, 10), c.Transparency,
                 RGBc(0, 0, 100), 0, ssRectangle);
        SCOPED_TRACE(c.Transparency);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x) {
                const bool inside = x >= 20 && x < 40 && y >= 10 && y < 20;
                ASSERT_EQ(PixelColor(Dst.get(), x, y), inside ? c.Expected : clWhite) << x << "," << y;
            }
    }
}

TEST(FadeRect, TakenAndDrawnOnTheSameBitmapItIsTheSoftShadowOfFadeBmp)
{
    for (int Radius : {0, 6}) {
        auto A = MakeBmp(24, 18), B = MakeBmp(24, 18);
        FillNoise(A.get(), 11);
        FillNoise(B.get(), 11);
        FadeBmp(A.get(), TRect(2, 3, 22, 16), 30, SColor(10, 20, 30), 3, Radius);
        FadeRect(B->Canvas(), TRect(2, 3, 22, 16), B->Canvas()->Handle(), TPoint(2, 3), 30, RGBc(10, 20, 30), 3,
                 ssRectangle, Radius);
        EXPECT_EQ(Snapshot(A.get()), Snapshot(B.get())) << Radius;
    }
    // The shorter form is the one with no corner rounding.
    auto C = MakeBmp(16, 16), D = MakeBmp(16, 16);
    FillNoise(C.get(), 3);
    FillNoise(D.get(), 3);
    FadeRect(C->Canvas(), TRect(0, 0, 16, 16), C->Canvas()->Handle(), TPoint(0, 0), 40, clRed, 2, ssRectangle);
    FadeRect(D->Canvas(), TRect(0, 0, 16, 16), D->Canvas()->Handle(), TPoint(0, 0), 40, clRed, 2, ssRectangle, 0);
    EXPECT_EQ(Snapshot(C.get()), Snapshot(D.get()));
}

TEST(FadeBmp, TheRimIsAsSoftAtTheRightAndBottomAsAtTheLeftAndTop)
{
    // The rings are filled without a pen, which leaves out a shape's right
    // column and bottom row unless they are asked one pixel further.
    for (int Radius : {0, 4}) {
        auto Bmp = MakeBmp(30, 20);
        FillColor(Bmp.get(), RGBc(200, 200, 200));
        FadeBmp(Bmp.get(), TRect(0, 0, 30, 20), 20, SColor(0, 0, 0), 4, Radius);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(PixelColor(Bmp.get(), i, 10), PixelColor(Bmp.get(), 29 - i, 10)) << Radius << " column " << i;
            EXPECT_EQ(PixelColor(Bmp.get(), 15, i), PixelColor(Bmp.get(), 15, 19 - i)) << Radius << " row " << i;
        }
        EXPECT_EQ(PixelColor(Bmp.get(), 29, 10), RGBc(199, 199, 199)) << Radius;
    }
}

TEST(FadeRect, EllipseRingsLeaveTheCornersToTheColour)
{
    auto Src = MakeBmp(40, 40), Dst = MakeBmp(40, 40);
    FillColor(Src.get(), clWhite);
    FadeRect(Src->Canvas(), TRect(0, 0, 40, 40), Dst->Canvas()->Handle(), TPoint(0, 0), 100, RGBc(0, 0, 100), 2,
             ssEllipse);
    // Outside the ellipse no ring covers the mask: the colour itself.
    EXPECT_EQ(PixelColor(Dst.get(), 0, 0), RGBc(0, 0, 100));
    EXPECT_EQ(PixelColor(Dst.get(), 39, 39), RGBc(0, 0, 100));
    // Inside, Transparency 100 keeps the picture.
    EXPECT_EQ(PixelColor(Dst.get(), 20, 20), RGBc(254, 254, 254));
    EXPECT_EQ(PixelColor(Dst.get(), 20, 1), RGBc(254, 254, 254));
}

TEST(FadeRect, EmptyAndClippedRectangles)
{
    struct TCase {
        const char *Name;
        TRect R;
        // The part of the destination painted (the rest stays white).
        TRect Painted;
    } cases[] = {
        {"empty", TRect(5, 5, 5, 12), TRect()},
        {"reversed", TRect(9, 9, 3, 3), TRect()},
        {"outside the canvas", TRect(40, 40, 60, 60), TRect()},
        {"left and top outside", TRect(-6, -4, 10, 8), TRect(6, 4, 16, 12)},
        {"right and bottom outside", TRect(24, 14, 40, 30), TRect(0, 0, 6, 6)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto Src = MakeBmp(30, 20), Dst = MakeBmp(40, 30);
        FillColor(Src.get(), RGBc(50, 60, 70));
        FillColor(Dst.get(), clWhite);
        // Drawn at (0, 0) for R's top-left corner: only what the canvas holds.
        FadeRect(Src->Canvas(), c.R, Dst->Canvas()->Handle(), TPoint(0, 0), 0, RGBc(1, 2, 3), 0, ssRectangle);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(PixelColor(Dst.get(), x, y), c.Painted.Contains(TPoint(x, y)) ? RGBc(1, 2, 3) : clWhite)
                    << x << "," << y;
    }
    // A negative blur or no canvas draws nothing.
    auto Src = MakeBmp(10, 10), Dst = MakeBmp(10, 10);
    FillColor(Dst.get(), clWhite);
    FadeRect(Src->Canvas(), TRect(0, 0, 10, 10), Dst->Canvas()->Handle(), TPoint(0, 0), 0, clRed, -1, ssEllipse);
    FadeRect(nullptr, TRect(0, 0, 10, 10), Dst->Canvas()->Handle(), TPoint(0, 0), 0, clRed, 0, ssEllipse);
    EXPECT_EQ(PixelColor(Dst.get(), 5, 5), clWhite);
}

// ---- GradientBmp --------------------------------------------------------------------------

TEST(GradientBmp, ThreeBandsDownTheRowsAcrossTheColumnsOrFromTheEdges)
{
    const TsColor Black = SColor(0, 0, 0), White = SColor(255, 255, 255);
    // AverageColor(black, white) leans one step toward white: 128.
    const TColor Mid = RGBc(128, 128, 128);
    {
        auto Bmp = MakeBmp(4, 20);
        GradientBmp(Bmp.get(), TRect(0, 0, 4, 20), Black, White, gtTopBottom, 20, 30, 20);
        // Bands of 4 and 6 rows: black toward the mean, the mean, the mean
        // toward white.
        EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(0, 0, 0));
        EXPECT_EQ(PixelColor(Bmp.get(), 3, 2), RGBc(64, 64, 64));
        for (int y = 4; y < 14; ++y)
            EXPECT_EQ(PixelColor(Bmp.get(), 1, y), Mid) << y;
        EXPECT_EQ(PixelColor(Bmp.get(), 2, 19), RGBc(255, 255, 255));
        int previous = 0;
        for (int y = 0; y < 20; ++y) {
            const int v = Px(Bmp.get(), 0, y)[0];
            EXPECT_GE(v, previous) << y;
            previous = v;
        }
    }
    {
        auto Bmp = MakeBmp(10, 3);
        GradientBmp(Bmp.get(), TRect(0, 0, 10, 3), Black, White, gtLeftRight, 50, 50, 10);
        EXPECT_EQ(PixelColor(Bmp.get(), 0, 1), RGBc(0, 0, 0));
        EXPECT_EQ(PixelColor(Bmp.get(), 9, 1), RGBc(255, 255, 255));
        EXPECT_EQ(PixelColor(Bmp.get(), 9, 0), PixelColor(Bmp.get(), 9, 2));
    }
    {
        auto Bmp = MakeBmp(11, 11);
        GradientBmp(Bmp.get(), TRect(0, 0, 11, 11), Black, White, gtAsBorder, 20, 10, 10);
        // Every edge starts black; the middle ends white; rings are equal.
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(PixelColor(Bmp.get(), i, 0), RGBc(0, 0, 0)) << i;
            EXPECT_EQ(PixelColor(Bmp.get(), 10, i), RGBc(0, 0, 0)) << i;
        }
        EXPECT_EQ(PixelColor(Bmp.get(), 5, 5), RGBc(255, 255, 255));
        EXPECT_EQ(PixelColor(Bmp.get(), 2, 5), PixelColor(Bmp.get(), 5, 8));
    }
}

TEST(GradientBmp, SystemColoursAreResolvedAndTheBitmapIsMade24Bit)
{
    auto Bmp = MakeBmp(6, 6, TRowOrder::BottomUp, pf32bit);
    // The same 32 bits as the system colour's value.
    const TsColor System = ColorToSColor(clBtnFace);
    const TColor face = ColorToRGB(clBtnFace);
    GradientBmp(Bmp.get(), TRect(0, 0, 6, 6), System, System, gtTopBottom, 10, 10, 6);
    EXPECT_EQ(Bmp->PixelFormat(), pf24bit);
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 5), face);
}

TEST(GradientBmp, EmptyAndClippedRectangles)
{
    const TsColor Red = SColor(255, 0, 0), Blue = SColor(0, 0, 255);
    struct TCase {
        const char *Name;
        TRect R;
        TRect Painted; // within the 12 x 8 bitmap
    } cases[] = {
        {"empty", TRect(3, 3, 3, 7), TRect()},
        {"reversed", TRect(8, 6, 2, 1), TRect()},
        {"outside", TRect(20, 0, 30, 8), TRect()},
        {"whole", TRect(0, 0, 12, 8), TRect(0, 0, 12, 8)},
        {"overhanging", TRect(-5, -5, 6, 20), TRect(0, 0, 6, 8)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto Bmp = MakeBmp(12, 8);
        FillColor(Bmp.get(), clWhite);
        GradientBmp(Bmp.get(), c.R, Red, Blue, gtTopBottom, 50, 50, c.R.Height());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                if (!c.Painted.Contains(TPoint(x, y))) {
                    ASSERT_EQ(PixelColor(Bmp.get(), x, y), clWhite) << x << "," << y;
                }
            }
        if (!c.Painted.IsEmpty()) {
            // The bands lie on the whole rectangle, also where it is clipped:
            // row y has the colour of its distance from R's top.
            auto Whole = MakeBmp(12, c.R.Height());
            GradientBmp(Whole.get(), TRect(0, 0, 12, c.R.Height()), Red, Blue, gtTopBottom, 50, 50, c.R.Height());
            for (int y = c.Painted.Top; y < c.Painted.Bottom; ++y)
                EXPECT_EQ(PixelColor(Bmp.get(), c.Painted.Left, y), PixelColor(Whole.get(), 0, y - c.R.Top)) << y;
        }
    }
    // A negative size still makes bands of one pixel; a missing bitmap is ignored.
    auto Bmp = MakeBmp(2, 5);
    GradientBmp(Bmp.get(), TRect(0, 0, 2, 5), Red, Blue, gtTopBottom, 50, 50, -10);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(255, 0, 0));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 4), RGBc(0, 0, 255));
    GradientBmp(nullptr, TRect(0, 0, 2, 5), Red, Blue, gtTopBottom, 50, 50, 10);
}

} // namespace
