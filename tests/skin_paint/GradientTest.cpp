// Gradient descriptions parsed into segments, and gradients painted into
// bitmaps of both storage orders.
#include <gtest/gtest.h>
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "sGradient.h"

namespace {


TEST(PrepareGradArray, EveryFiveWordsMakeOneSegment)
{
    struct Case {
        const char *Data;
        std::size_t Segments;
    } Cases[] = {
        {"", 0},
        {"1;2;3;0", 0},
        {"1;2;3;0;0", 1},
        {"1;2;3;0;0;4;5", 1},          // seven words
        {"1;2;3;0;0;4;5;6;7", 1},      // nine words
        {"1;2;3;0;0;4;5;6;0;0", 2},    // ten words
        {";;1;;2;3;;;0;0;;", 1},       // runs of separators count once
        {"1;2;3;0;0;junk", 1},         // words after the last full group are not read
    };
    for (const Case &c : Cases) {
        TsGradArray G;
        G.resize(5); // replaced, not appended to
        PrepareGradArray(c.Data, G);
        EXPECT_EQ(G.size(), c.Segments) << c.Data;
    }
}

TEST(PrepareGradArray, ReadsTheFieldsOfEachSegment)
{
    TsGradArray G;
    PrepareGradArray("16777215;8421504;50;0;0;8421504;$FF;0;1;0", G);
    ASSERT_EQ(G.size(), 2u);
    EXPECT_EQ(G[0].Color1, 16777215);
    EXPECT_EQ(G[0].Color2, 8421504);
    EXPECT_EQ(G[0].Percent, 50);
    EXPECT_EQ(G[0].Mode, 0);
    EXPECT_EQ(G[1].Color1, 8421504);
    EXPECT_EQ(G[1].Color2, 255);
    EXPECT_EQ(G[1].Percent, 0);
    EXPECT_EQ(G[1].Mode, 1);
    EXPECT_EQ(G[1].Reserved, 0);
}

TEST(PrepareGradArray, SharesAreKeptWithin0To100)
{
    TsGradArray G;
    PrepareGradArray("1;2;150;0;0;1;2;-5;0;0", G);
    ASSERT_EQ(G.size(), 2u);
    EXPECT_EQ(G[0].Percent, 100);
    EXPECT_EQ(G[1].Percent, 0);
}

TEST(PrepareGradArray, AWordThatIsNoIntegerRaises)
{
    TsGradArray G;
    PrepareGradArray("1;2;3;0;0", G);
    EXPECT_THROW(PrepareGradArray("1;2;red;0;0", G), EConvertError);
    EXPECT_TRUE(G.empty());
}

class PaintGradTest : public testing::TestWithParam<TRowOrder> {};

TEST_P(PaintGradTest, OneRedSegmentFillsTheRectangleOnly)
{
    auto Bmp = MakeBmp(7, 5, GetParam()); // odd width: padded rows
    PaintGrad(Bmp.get(), TRect(1, 1, 6, 4), "255;255;100;0;0");
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            bool Inside = x >= 1 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(PixelColor(Bmp.get(), x, y), Inside ? clRed : clBlack) << x << "," << y;
        }
}

TEST_P(PaintGradTest, RectangleIsClippedToTheBitmap)
{
    auto Bmp = MakeBmp(3, 3, GetParam());
    PaintGrad(Bmp.get(), TRect(-4, -4, 40, 40), "255;255;100;0;0");
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelColor(Bmp.get(), x, y), clRed) << x << "," << y;
    auto Wide = MakeBmp(3, 3, GetParam());
    PaintGrad(Wide.get(), TRect(-4, -4, 40, 40), "255;255;100;1;0");
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelColor(Wide.get(), x, y), clRed) << x << "," << y;
}

TEST_P(PaintGradTest, VerticalSegmentsMeetOnTheBoundaryRow)
{
    // Shares 50 and 0 over 100 rows: rows 0..50 and 50..99; row 50 takes the
    // second segment's first colour.
    auto Bmp = MakeBmp(3, 100, GetParam());
    const TColor White = RGBc(255, 255, 255), Grey = RGBc(100, 100, 100), Red = RGBc(200, 0, 0);
    TsGradArray G;
    PrepareGradArray("16777215;6579300;50;0;0;6579300;200;0;0;0", G);
    ASSERT_EQ(G[0].Color2, Grey);
    PaintGrad(Bmp.get(), TRect(0, 0, 3, 100), G, 0, 0);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), White);
    EXPECT_EQ(PixelColor(Bmp.get(), 2, 49), RGBc(103, 103, 103)); // 255 - 49 * 155 / 50 = 103.1
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 50), Grey);
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 99), Red);
    // The step is added row by row in single precision and rounded with halves
    // to the even neighbour.
    for (int y = 50; y < 100; ++y) {
        float R = 100, G2 = 100, B = 100;
        for (int k = 50; k < y; ++k) {
            R += float(200 - 100) / 49.0f;
            G2 += float(0 - 100) / 49.0f;
            B += float(0 - 100) / 49.0f;
        }
        EXPECT_EQ(PixelColor(Bmp.get(), 0, y),
                  RGBc(RoundToEven(R), RoundToEven(G2), RoundToEven(B))) << y;
    }
}

TEST_P(PaintGradTest, HalfwayValuesRoundToEven)
{
    // Red from 0 to 1 over rows 0..2 gives 0, 0.5, 1: the middle row is 0.
    // From 0 to 3 it gives 0, 1.5, 3: the middle row is 2.
    auto Bmp = MakeBmp(1, 3, GetParam());
    PaintGrad(Bmp.get(), TRect(0, 0, 1, 3), "0;1;100;0;0");
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(0, 0, 0));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 1), RGBc(0, 0, 0));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 2), RGBc(1, 0, 0));
    PaintGrad(Bmp.get(), TRect(0, 0, 1, 3), "0;3;100;0;0");
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 1), RGBc(2, 0, 0));
}

TEST_P(PaintGradTest, HorizontalSegmentEndsAtTheRoundedShare)
{
    // 33 % of 10 columns is 3.3: the first segment ends on column 3, which the
    // second segment then starts with its own first colour.
    auto Bmp = MakeBmp(10, 2, GetParam());
    PaintGrad(Bmp.get(), TRect(0, 0, 10, 2), "0;196608;33;1;0;16711680;255;0;0;0");
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(PixelColor(Bmp.get(), 0, y), RGBc(0, 0, 0));
        EXPECT_EQ(PixelColor(Bmp.get(), 1, y), RGBc(0, 0, 1));
        EXPECT_EQ(PixelColor(Bmp.get(), 2, y), RGBc(0, 0, 2));
        EXPECT_EQ(PixelColor(Bmp.get(), 3, y), RGBc(0, 0, 255));
        EXPECT_EQ(PixelColor(Bmp.get(), 9, y), RGBc(255, 0, 0));
    }
}

TEST_P(PaintGradTest, OnlyTheFirstSegmentsModeCounts)
{
    auto Bmp = MakeBmp(4, 4, GetParam());
    PaintGrad(Bmp.get(), TRect(0, 0, 4, 4), "255;255;50;2;0;255;255;0;0;0");
    EXPECT_EQ(Snapshot(Bmp.get()), std::string(48, '\0'));
    PaintGrad(Bmp.get(), TRect(0, 0, 4, 4), "255;255;50;0;0;255;255;0;7;0");
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 3), clRed);
}

TEST_P(PaintGradTest, EmptyRectanglesPaintNothing)
{
    auto Bmp = MakeBmp(5, 5, GetParam());
    PaintGrad(Bmp.get(), TRect(3, 3, 3, 5), "255;255;100;0;0");
    PaintGrad(Bmp.get(), TRect(1, 2, 4, 2), "255;255;100;1;0");
    PaintGrad(Bmp.get(), TRect(9, 9, 12, 12), "255;255;100;0;0");
    PaintGrad(Bmp.get(), TRect(0, 0, 5, 5), "");
    EXPECT_EQ(Snapshot(Bmp.get()), std::string(75, '\0'));
}

TEST_P(PaintGradTest, OnePixelAcrossTheGradientTakesTheStartColour)
{
    // A gradient of rows over one row, or of columns over one column, has no
    // run: the work bitmap's old pixels must not show through, so the line
    // takes the first segment's start colour; the rest of the bitmap stays.
    const TColor Old = RGBc(1, 2, 3), Start = RGBc(200, 10, 20);
    struct Case {
        TRect R;
        const char *Data;
    } Cases[] = {
        {TRect(1, 2, 4, 3), "1313480;16711680;50;0;0;255;65280;0;0;0"},   // one row
        {TRect(2, 0, 3, 5), "1313480;16711680;50;1;0;255;65280;0;1;0"},   // one column
        {TRect(-2, 4, 9, 5), "1313480;16711680;100;0;0"},                  // one row, wider than the bitmap
        {TRect(4, 1, 4 + 1, 2), "1313480;16711680;100;1;0"},               // one pixel
    };
    for (const Case &c : Cases) {
        auto Bmp = MakeBmp(5, 5, GetParam());
        FillColor(Bmp.get(), Old);
        PaintGrad(Bmp.get(), c.R, c.Data);
        const TRect In(std::max<LONG>(c.R.Left, 0), std::max<LONG>(c.R.Top, 0), std::min<LONG>(c.R.Right, 5),
                       std::min<LONG>(c.R.Bottom, 5));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(PixelColor(Bmp.get(), x, y), In.Contains(TPoint(x, y)) ? Start : Old)
                    << c.Data << " at " << x << "," << y;
    }
}

TEST_P(PaintGradTest, TwoPixelBitmapsTakeBothEnds)
{
    auto Tall = MakeBmp(1, 2, GetParam());
    PaintGrad(Tall.get(), TRect(0, 0, 1, 2), "255;16711680;100;0;0");
    EXPECT_EQ(PixelColor(Tall.get(), 0, 0), clRed);
    EXPECT_EQ(PixelColor(Tall.get(), 0, 1), clBlue);
    auto Wide = MakeBmp(2, 1, GetParam());
    PaintGrad(Wide.get(), TRect(0, 0, 2, 1), "255;16711680;100;1;0");
    EXPECT_EQ(PixelColor(Wide.get(), 0, 0), clRed);
    EXPECT_EQ(PixelColor(Wide.get(), 1, 0), clBlue);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, PaintGradTest,
                         testing::Values(TRowOrder::BottomUp, TRowOrder::TopDown),
                         [](const auto &Info) {
                             return Info.param == TRowOrder::BottomUp ? std::string("BottomUp")
                                                                      : std::string("TopDown");
                         });

} // namespace
