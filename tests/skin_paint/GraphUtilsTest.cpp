// Working bitmaps, colour arithmetic, the bevelled frame, and the colour-space
// conversions with the re-tint primitives.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "sGraphUtils.h"

namespace {


// ---- Working bitmaps ----------------------------------------------------------

TEST(CreateBmp, NewBitmapsHaveTheirFormatSizeAndAllPixelsZero)
{
    // Odd widths leave padding at the end of each row; the pixels themselves
    // must all read 0 because painters read some of them before writing.
    struct Case {
        int W, H;
        TPixelFormat Format;
    } Cases[] = {{1, 1, pf24bit}, {2, 1, pf24bit}, {1, 2, pf24bit}, {7, 5, pf24bit},
                 {33, 3, pf24bit}, {3, 3, pf32bit}, {5, 2, pf32bit}};
    for (const Case &c : Cases) {
        // The format picks the function under test; both return a bitmap that the caller owns,
        // hence the unique_ptr.
        std::unique_ptr<TBitmap> Bmp(c.Format == pf24bit ? CreateBmp24(c.W, c.H)
                                                         : CreateBmp32(c.W, c.H));
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
        EXPECT_EQ(Bmp->Width(), c.W);
        EXPECT_EQ(Bmp->Height(), c.H);
        EXPECT_EQ(Bmp->PixelFormat(), c.Format);
        EXPECT_EQ(Bmp->HandleType(), bmDIB);
        // The expected length counts pixel bytes only, so row padding is left out: 7x5 at 24 bits
        // is 7 * 5 * 3 = 105 bytes, although each stored row is padded from 21 to 24.
        EXPECT_EQ(Snapshot(Bmp.get()), std::string(std::size_t(c.W * c.H * BytesPerPixel(Bmp.get())), '\0'));
    }
}

TEST(CreateBmp, LikeGivesA24BitBitmapOfTheSameSize)
{
    // The source is 32-bit on purpose: a copy that took over the format as well as the size would
    // fail the first check.
    std::unique_ptr<TBitmap> Wide(CreateBmp32(9, 4));
    std::unique_ptr<TBitmap> Like(CreateBmpLike(Wide.get()));
    EXPECT_EQ(Like->PixelFormat(), pf24bit);
    EXPECT_EQ(Like->Width(), 9);
    EXPECT_EQ(Like->Height(), 4);
}

TEST(CreateBmp, NegativeSizesGiveAnEmptyBitmap)
{
    std::unique_ptr<TBitmap> Bmp(CreateBmp24(-3, 5));
    EXPECT_TRUE(Bmp->Empty());
}

TEST(InitCI, FillsEveryFieldAndMarksItReady)
{
    // The unique_ptr keeps owning the bitmap; the check on CI.Bmp compares pointers, so the cache
    // entry must refer to this very object and not to a duplicate.
    std::unique_ptr<TBitmap> Bmp(CreateBmp24(2, 2));
    TCacheInfo CI;
    InitCI(CI, Bmp.get(), 4, -7);
    EXPECT_EQ(CI.Bmp, Bmp.get());
    EXPECT_EQ(CI.X, 4);
    EXPECT_EQ(CI.Y, -7);
    EXPECT_TRUE(CI.Ready);
}

// ---- Colour arithmetic --------------------------------------------------------

TEST(ColorToSColor, ReinterpretsTheSameFourBytes)
{
    // Red is the lowest byte and alpha the highest, so 0x44332211 reads as R 0x11, G 0x22, B 0x33,
    // A 0x44.
    TsColor C = ColorToSColor(TColor(0x44332211));
    EXPECT_EQ(C, SColor(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(SColorToColor(C), TColor(0x44332211));
    // A system colour is not converted.
    EXPECT_EQ(SColorToColor(ColorToSColor(clBtnFace)), clBtnFace);
}

TEST(AverageColor, LeansOneStepTowardTheSecondColour)
{
    // Halving 0 and 255 in integers gives 127 either way round. The result is 128 when going up to
    // white and 126 when going down to black, so swapping the arguments changes the colour.
    EXPECT_EQ(AverageColor(SColor(0, 0, 0), SColor(255, 255, 255)), SColor(128, 128, 128));
    EXPECT_EQ(AverageColor(SColor(255, 255, 255), SColor(0, 0, 0)), SColor(126, 126, 126));
    // Alpha is not averaged: 99 and 7 give 0, even where the other three channels are equal.
    EXPECT_EQ(AverageColor(SColor(10, 20, 30, 99), SColor(10, 20, 30, 7)).A, 0);
    EXPECT_EQ(AverageColor(clBlack, clWhite), RGBc(128, 128, 128));
    EXPECT_EQ(AverageColor(clWhite, clBlack), RGBc(126, 126, 126));
}

TEST(ChangeColor, MovesTowardTheSecondColourRoundingHalvesToEven)
{
    // The factor p is the share of the second colour: 0 returns C1 and 1 returns C2, each without
    // its top byte.
    struct Case {
        TColor C1, C2;
        double p;
        TColor Expected;
    } Cases[] = {
        {clBlack, clRed, 0.5, RGBc(128, 0, 0)},     // 127.5 -> 128
        {RGBc(1, 3, 5), clBlack, 0.5, RGBc(0, 2, 2)}, // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2
        {RGBc(10, 20, 30), RGBc(200, 100, 0), 0, RGBc(10, 20, 30)},
        {RGBc(10, 20, 30), RGBc(200, 100, 0), 1, RGBc(200, 100, 0)},
        {TColor(0x7F102030), clBlack, 0, RGBc(0x30, 0x20, 0x10)}, // top byte dropped
    };
    for (const Case &c : Cases)
        EXPECT_EQ(ChangeColor(c.C1, c.C2, c.p), c.Expected) << c.C1 << " " << c.C2 << " " << c.p;
}

TEST(MixColors, WeighsTheFirstColourAndKeepsItsTopByte)
{
    // The weight belongs to the first colour, the reverse of ChangeColor: 1 returns the first
    // colour and 0 the second. The top byte 0x05 comes from the first colour even when its weight
    // is 0.
    EXPECT_EQ(MixColors(TColor(0x05112233), TColor(0x00AABBCC), 1), TColor(0x05112233));
    EXPECT_EQ(MixColors(TColor(0x05112233), TColor(0x00AABBCC), 0), TColor(0x05AABBCC));
    // (1 - 0) * 0.5 + 0 = 0.5 -> 0; (3 - 0) * 0.5 = 1.5 -> 2; (5 - 0) * 0.5 = 2.5 -> 2.
    EXPECT_EQ(MixColors(RGBc(1, 3, 5), clBlack, 0.5), RGBc(0, 2, 2));
}

// ---- The bevelled frame -------------------------------------------------------

TEST(DrawRectangleOnDC, ZeroWidthDrawsNothingAndLeavesTheRectangle)
{
    auto Bmp = MakeBmp(10, 10);
    TRect R(0, 0, 10, 10);
    // The width is passed as a variable because the call changes it: it counts down to 0 as the
    // frames are drawn. A caller that draws again has to set it anew.
    int Width = 0;
    DrawRectangleOnDC(Bmp->Canvas()->Handle(), R, clWhite, clRed, Width);
    EXPECT_EQ(R, TRect(0, 0, 10, 10));
    EXPECT_EQ(Width, 0);
    EXPECT_EQ(Snapshot(Bmp.get()), std::string(300, '\0'));
}

TEST(DrawRectangleOnDC, DrawsNestedFramesAndReturnsTheInnerRectangle)
{
    for (TRowOrder Order : {TRowOrder::BottomUp, TRowOrder::TopDown}) {
        SCOPED_TRACE(OrderName(Order));
        auto Bmp = MakeBmp(10, 10, Order);
        TRect R(0, 0, 10, 10);
        int Width = 3;
        const TColor Top = RGBc(10, 200, 30), Bottom = RGBc(200, 40, 50);
        DrawRectangleOnDC(Bmp->Canvas()->Handle(), R, Top, Bottom, Width);
        // Each of the three frames takes one pixel off every side, so (0, 0, 10, 10) shrinks to
        // (3, 3, 7, 7), the area still free for content.
        EXPECT_EQ(R, TRect(3, 3, 7, 7));
        EXPECT_EQ(Width, 0);
        for (int k = 0; k < 3; ++k) {
            // Frame k spans the pixels k to 9 - k in both directions; for k = 1 that is 1 to 8.
            // Row or column 5 therefore lies between the corners of all three frames and is a fair
            // sample of each edge.
            const int Last = 9 - k;
            EXPECT_EQ(PixelColor(Bmp.get(), k, k), Top) << k;            // top-left corner
            EXPECT_EQ(PixelColor(Bmp.get(), 5, k), Top) << k;            // top edge
            EXPECT_EQ(PixelColor(Bmp.get(), k, 5), Top) << k;            // left edge
            // The two corners shared by a top-coloured and a bottom-coloured edge go to the bottom
            // colour. Drawing the edges in another order or one pixel longer would change these
            // two checks first.
            EXPECT_EQ(PixelColor(Bmp.get(), Last, k), Bottom) << k;      // top-right corner
            EXPECT_EQ(PixelColor(Bmp.get(), k, Last), Bottom) << k;      // bottom-left corner
            EXPECT_EQ(PixelColor(Bmp.get(), Last, 5), Bottom) << k;      // right edge
            EXPECT_EQ(PixelColor(Bmp.get(), 5, Last), Bottom) << k;      // bottom edge
        }
        // The pixels inside the returned rectangle must stay as they were, which is black in a new
        // bitmap.
        for (int y = 3; y < 7; ++y)
            for (int x = 3; x < 7; ++x)
                EXPECT_EQ(PixelColor(Bmp.get(), x, y), clBlack) << x << "," << y;
    }
}

TEST(DrawRectangleOnDC, ConvertsOnlyTheTopColourFromASystemColour)
{
    auto Bmp = MakeBmp(4, 4);
    TRect R(0, 0, 4, 4);
    int Width = 1;
    // Only the top colour may be a system colour here; the bottom one is given as plain RGB
    // because it is used as it stands. The two pixels read below lie on the top and right edges,
    // clear of the corners.
    DrawRectangleOnDC(Bmp->Canvas()->Handle(), R, clBtnFace, RGBc(1, 2, 3), Width);
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 1), RGBc(1, 2, 3));
}

// ---- Rounding -----------------------------------------------------------------

TEST(RoundToEven, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double Value;
        int Expected;
    } Cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {127.5, 128}, {128.5, 128}, {-0.5, 0},
                 {-1.5, -2}, {254.5, 254}, {3.3, 3}};
    for (const Case &c : Cases) {
        EXPECT_EQ(RoundToEven(c.Value), c.Expected) << c.Value;
        // Halves are exact in single precision too, so both overloads meet a true tie here.
        EXPECT_EQ(RoundToEven(float(c.Value)), c.Expected) << c.Value;
    }
    // These two values differ from 0.5 only in double precision; as floats both would become
    // exactly 0.5 and round to 0. The float overload is therefore checked with the next float
    // above 0.5.
    EXPECT_EQ(RoundToEven(0.49999999), 0);
    EXPECT_EQ(RoundToEven(0.50000001), 1);
    EXPECT_EQ(RoundToEven(std::nextafter(0.5f, 1.0f)), 1);
}

// ---- Colour space and re-tint -------------------------------------------------

TEST(SwapColor, ExchangesRedAndBlue)
{
    EXPECT_EQ(SwapColor(RGBc(1, 2, 3)), RGBc(3, 2, 1));
    EXPECT_EQ(SwapColor(SwapColor(0x123456)), 0x123456);
}

TEST(ChangeBrightness, MovesTowardWhiteOrBlackByAPercentage)
{
    // A positive delta covers that share of the distance to 255: 100 + (255 - 100) * 0.5 = 177.5.
    // A negative one scales the channel toward 0: 100 * 0.5 = 50.
    EXPECT_EQ(ChangeBrightness(RGBc(100, 100, 100), 50), RGBc(178, 178, 178)); // 177.5 -> 178
    EXPECT_EQ(ChangeBrightness(RGBc(100, 100, 100), -50), RGBc(50, 50, 50));
    EXPECT_EQ(ChangeBrightness(RGBc(0, 255, 10), 100), RGBc(255, 255, 255));
    EXPECT_EQ(ChangeBrightness(RGBc(0, 255, 10), -100), RGBc(0, 0, 0));
    // Delta 0 returns the colour itself, system colours included; otherwise the
    // top byte stays.
    EXPECT_EQ(ChangeBrightness(clBtnFace, 0), clBtnFace);
    // The top byte 0x02 has to survive while the three channels below it are halved.
    EXPECT_EQ(ChangeBrightness(TColor(0x02000000) | RGBc(100, 100, 100), -50),
              TColor(0x02000000) | RGBc(50, 50, 50));
}

TEST(ChangeSaturation, MovesTowardOrAwayFromTheGreyAverage)
{
    // Positive values move toward grey and negative ones away from it. The average of pure red is
    // 255 / 3 = 85, so 100 puts all channels on 85, while -100 doubles the distances: 85 + 2 * 170
    // = 425 and 85 - 2 * 85 = -85.
    EXPECT_EQ(ChangeSaturation(clRed, 100), RGBc(85, 85, 85));
    EXPECT_EQ(ChangeSaturation(clRed, -100), clRed); // 425 and -85 clamp
    EXPECT_EQ(ChangeSaturation(RGBc(1, 2, 3), 0), RGBc(1, 2, 3));
    // A grey equals its own average, so there is no distance to scale.
    EXPECT_EQ(ChangeSaturation(RGBc(100, 100, 100), 50), RGBc(100, 100, 100));
}

TEST(ChangeHue, TurnsTheHue)
{
    EXPECT_EQ(ChangeHue(120, clRed), clLime);
    EXPECT_EQ(ChangeHue(240, clRed), clBlue);
    EXPECT_EQ(ChangeHue(360, clRed), clRed);
    EXPECT_EQ(ChangeHue(0, clRed), clRed);
    // Greys have no hue and stay as they are.
    EXPECT_EQ(ChangeHue(100, RGBc(128, 128, 128)), RGBc(128, 128, 128));
    // A system colour is converted first.
    const TColor Face = ColorToRGB(clBtnFace);
    // The mask keeps the top byte out of the comparison; only the three colour channels have to
    // agree.
    EXPECT_EQ(ChangeHue(360, clBtnFace) & 0xFFFFFF, ChangeHue(360, Face));
}

TEST(ChangeHue, ANegativeTurnIsTheSameAsThePositiveOne)
{
    // Adding 720, two whole turns, makes every delta in the list positive without changing the
    // angle: -400 becomes 320. Deltas beyond one full turn are included because a single added 360
    // would leave -400 negative.
    const TColor Colors[] = {clRed, clLime, clBlue, RGBc(200, 120, 40), RGBc(30, 60, 90)};
    for (TColor C : Colors)
        for (int Delta : {-30, -60, -120, -200, -359, -400})
            EXPECT_EQ(ChangeHue(Delta, C), ChangeHue(Delta + 720, C)) << C << " " << Delta;
    EXPECT_EQ(ChangeHue(-120, clRed), clBlue);
}

TEST(ChangeHue, ARetintedColourNeverBecomesTheKeyColour)
{
    // Blue turned by 60 degrees lands exactly on 0xFF00FF, which every
    // painter would treat as transparent: it takes red 254 instead.
    EXPECT_EQ(ChangeHue(60, clBlue), RGBc(254, 0, 255));
    // Red has hue 0, so -60 wraps to 300 and reaches the key colour from the other side.
    EXPECT_EQ(ChangeHue(-60, clRed), RGBc(254, 0, 255));
    // Sweep saturated colours and every turn.
    const TColor Colors[] = {clRed, clBlue, clLime, RGBc(255, 0, 128), RGBc(128, 0, 255),
                             RGBc(255, 0, 1)};
    // The key colour is missing from this list because a full turn gives it back unchanged, which
    // the check after the loop covers.
    for (TColor C : Colors)
        for (int Delta = -360; Delta <= 360; ++Delta)
            ASSERT_NE(ChangeHue(Delta, C) & 0xFFFFFF, 0xFF00FF) << C << " " << Delta;
    // The key colour itself turned all the way round stays what it was.
    EXPECT_EQ(ChangeHue(360, clFuchsia), clFuchsia);
}

TEST(ChangeSaturation, ARetintedColourNeverBecomesTheKeyColour)
{
    // (255, 10, 255) moved away from its grey average clamps to (255, 0, 255).
    EXPECT_EQ(ChangeSaturation(RGBc(255, 10, 255), -100), RGBc(254, 0, 255));
    // With an average of 170 the channels clamp back to 255, 0, 255. The input already was the key
    // colour, so the result is not moved off it.
    EXPECT_EQ(ChangeSaturation(clFuchsia, -100), clFuchsia);
}

TEST(Rgb2Hsv, GivesHueSaturationAndValue)
{
    // Hue is a whole number of degrees from 0, saturation and value run from 0 to 1. Black and
    // greys have no hue and report 0; black also has saturation 0, although its largest channel is
    // 0 and cannot serve as a divisor.
    struct Case {
        TsColor C;
        int H;
        double S, V;
    } Cases[] = {
        {SColor(0, 0, 0), 0, 0, 0},
        {SColor(0, 0, 255), 240, 1, 1},
        {SColor(255, 0, 0), 0, 1, 1},
        {SColor(0, 255, 0), 120, 1, 1},
        {SColor(255, 0, 255), 300, 1, 1},
        {SColor(128, 128, 128), 0, 0, 128 / 255.0},
        {SColor(255, 128, 0), 30, 1, 1}, // 60 * 128 / 255 = 30.1
    };
    for (const Case &c : Cases) {
        TsHsv Hsv = Rgb2Hsv(c.C);
        // The casts make a failing case print its channels as numbers; byte-sized values would be
        // streamed as characters.
        EXPECT_EQ(Hsv.H, c.H) << int(c.C.R) << "," << int(c.C.G) << "," << int(c.C.B);
        EXPECT_DOUBLE_EQ(Hsv.S, c.S);
        EXPECT_DOUBLE_EQ(Hsv.V, c.V);
    }
}

TEST(Hsv2Rgb, GreysRoundHalvesToEven)
{
    EXPECT_EQ(Hsv2Rgb(0, 0, 0.5), SColor(128, 128, 128)); // 127.5 -> 128
    // Without saturation the hue has no effect, so 200 degrees still gives pure white.
    EXPECT_EQ(Hsv2Rgb(200, 0, 1), SColor(255, 255, 255));
    EXPECT_EQ(Hsv2Rgb(0, 1, 1), SColor(255, 0, 0));
    EXPECT_EQ(Hsv2Rgb(360, 1, 1), SColor(255, 0, 0)); // 360 counts as 0
    EXPECT_EQ(Hsv2Rgb(240, 1, 1), SColor(0, 0, 255));
    EXPECT_EQ(Hsv2Rgb(60, 1, 0.5), SColor(128, 128, 0));
}

TEST(Hsv2Rgb, RoundTripsThroughRgb2Hsv)
{
    // The hue comes back in whole degrees, so a saturated channel may move by
    // up to two steps; greys and the primaries come back exactly.
    for (int R = 0; R < 256; R += 15)
        for (int G = 0; G < 256; G += 15)
            for (int B = 0; B < 256; B += 15) {
                // Steps of 15 include both ends of the range, since 17 * 15 = 255, so fully dark
                // and fully saturated channels are part of the sweep.
                TsColor C = SColor(R, G, B);
                TsHsv Hsv = Rgb2Hsv(C);
                TsColor Back = Hsv2Rgb(Hsv.H, Hsv.S, Hsv.V);
                ASSERT_LE(std::abs(Back.R - R), 2) << R << "," << G << "," << B;
                ASSERT_LE(std::abs(Back.G - G), 2) << R << "," << G << "," << B;
                ASSERT_LE(std::abs(Back.B - B), 2) << R << "," << G << "," << B;
                if (R == G && G == B) {
                    ASSERT_EQ(Back, C);
                }
            }
    for (TsColor C : {SColor(255, 0, 0), SColor(0, 255, 0), SColor(0, 0, 255), SColor(255, 255, 0),
                      SColor(0, 255, 255), SColor(255, 0, 255)}) {
        // These six hues are multiples of 60 degrees, so cutting the hue to whole degrees loses
        // nothing and the colours must match exactly.
        TsHsv Hsv = Rgb2Hsv(C);
        EXPECT_EQ(Hsv2Rgb(Hsv.H, Hsv.S, Hsv.V), C);
    }
}

TEST(RGBToHSV, RoundTripsOnDoubles)
{
    for (double R : {0.0, 0.2, 0.5, 1.0})
        for (double G : {0.0, 0.3, 1.0})
            for (double B : {0.0, 0.7, 0.9}) {
                // The -1 marks a hue that was never written. In this sweep only (0, 0, 0) is grey
                // and leaves it so; 0 is then passed on instead.
                double H = -1, S, V;
                RGBToHSV(R, G, B, H, S, V);
                double R2, G2, B2;
                HSVtoRGB(H < 0 ? 0 : H, S, V, R2, G2, B2);
                // The hue stays a double here, so the tolerance covers only floating-point error,
                // unlike the two steps allowed for the byte version.
                EXPECT_NEAR(R2, R, 1e-9);
                EXPECT_NEAR(G2, G, 1e-9);
                EXPECT_NEAR(B2, B, 1e-9);
            }
    // 77 is an arbitrary value that shows whether the function writes to H. Callers that may pass
    // a grey have to give H a value first.
    double H = 77, S, V;
    RGBToHSV(0.4, 0.4, 0.4, H, S, V);
    EXPECT_EQ(H, 77); // grey: the hue is left alone
    EXPECT_EQ(S, 0);
    double R, G, B;
    // A NaN hue would spread through any arithmetic done with it, so exact results show that zero
    // saturation returns the value before the hue is used.
    HSVtoRGB(NAN, 0, 0.25, R, G, B);
    EXPECT_EQ(R, 0.25);
    EXPECT_EQ(G, 0.25);
    EXPECT_EQ(B, 0.25);
}

} // namespace
