// Pixel accessors and blends, read back byte by byte on small bitmaps of both
// storage orders, odd widths (padded rows) and 1- and 2-pixel sizes.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "sBlendGraph.h"
#include "sBlendGraph_Rows.h"

namespace {


// The step from one row to the next has the opposite sign in the two orders, so a loop that works
// in one can still fail in the other.
const TRowOrder Orders[] = {TRowOrder::BottomUp, TRowOrder::TopDown};

// The formulas byte by byte, as references for the row loops.
std::uint8_t CrossFade(int d, int s, int a) { return std::uint8_t((d * a + s * (255 - a) + 127) >> 8); }
// Weight m is the share of a: m = 0 gives b exactly, but m = 255 falls just short of a, as the
// divisor is 256. With a = 255 and b = 0 it gives 65025 >> 8 = 254.
std::uint8_t MaskMix(int a, int b, int m)
{
    int v = ((a - b) * m + b * 256) >> 8;
    return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Sets the padding bytes after each row's pixels to a marker and tells
// whether they still hold it, so a loop that writes past a row is caught.
void MarkPadding(TBitmap *Bmp)
{
    // Only the bytes past the pixels are marked. Five 24-bit pixels use 15 bytes, which leaves one
    // in a row padded to 16; a width that fills its rows has nothing to mark.
    const int Used = BytesPerPixel(Bmp) * Bmp->Width();
    for (int y = 0; y < Bmp->Height(); ++y)
        for (int i = Used; i < Bmp->RowBytes(); ++i)
            static_cast<std::uint8_t *>(Bmp->ScanLine(y))[i] = 0xAB;
}
// Goes with MarkPadding, which must run before the blend under test. Without padding bytes the
// answer is true.
bool PaddingIntact(TBitmap *Bmp)
{
    const int Used = BytesPerPixel(Bmp) * Bmp->Width();
    for (int y = 0; y < Bmp->Height(); ++y)
        for (int i = Used; i < Bmp->RowBytes(); ++i)
            if (static_cast<std::uint8_t *>(Bmp->ScanLine(y))[i] != 0xAB)
                return false;
    return true;
}

// ---- Accessors ----------------------------------------------------------------

TEST(TekFast24, AttachNeedsTwoRowsAndTwoColumns)
{
    // One accessor serves all the sizes and then the good bitmap, so a refusal must also leave it
    // fit for the next Attach.
    TekFast24 Fast;
    for (auto [W, H] : {std::pair{1, 100}, std::pair{100, 1}, std::pair{1, 1}, std::pair{0, 0}}) {
        auto Bmp = MakeBmp(W, H);
        // A stale width, so that the 0 expected below can only come from the refused Attach.
        Fast.Width = 5;
        EXPECT_FALSE(Fast.Attach(Bmp.get())) << W << "x" << H;
        EXPECT_EQ(Fast.Width, 0);
    }
    // The smallest size that is accepted.
    auto Bmp = MakeBmp(2, 2);
    EXPECT_TRUE(Fast.Attach(Bmp.get()));
    EXPECT_EQ(Fast.Width, 2);
    EXPECT_EQ(Fast.Height, 2);
}

TEST(TekFast24, AttachRefusesOtherPixelFormats)
{
    TekFast24 Fast;
    auto Bmp = MakeBmp(3, 3, TRowOrder::BottomUp, pf32bit);
    // Caught by hand rather than with EXPECT_THROW, because the message text is compared too.
    try {
        Fast.Attach(Bmp.get());
        FAIL() << "no exception";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), "Bitmap format is not supported");
    }
    // The 32-bit accessor is just as strict the other way round and refuses a 24-bit bitmap.
    TekFast32 Fast32;
    auto Bmp24 = MakeBmp(3, 3);
    EXPECT_THROW(Fast32.Attach(Bmp24.get()), Exception);
    // The size test comes first: a tiny bitmap of the wrong format is just refused.
    auto Tiny = MakeBmp(1, 5, TRowOrder::BottomUp, pf32bit);
    EXPECT_FALSE(Fast.Attach(Tiny.get()));
}

TEST(TekFast24, PixelsLieWhereTheScanLinesSay)
{
    for (TRowOrder Order : Orders) {
        SCOPED_TRACE(OrderName(Order));
        auto Bmp = MakeBmp(5, 3, Order);
        TekFast24 Fast;
        ASSERT_TRUE(Fast.Attach(Bmp.get()));
        // The last pixel of the last row, where a wrong row distance or column step shows. The 99
        // has no place in a 24-bit pixel and must come back as 0.
        Fast.SetPixel(4, 2, SColor(10, 20, 30, 99));
        const std::uint8_t *p = Px(Bmp.get(), 4, 2);
        // The bytes lie in the order blue, green, red, so the 30 given as B comes first.
        EXPECT_EQ(p[0], 30);
        EXPECT_EQ(p[1], 20);
        EXPECT_EQ(p[2], 10);
        EXPECT_EQ(Fast.GetPixel(4, 2), SColor(10, 20, 30, 0));
        // Now the other way: written by the test helper and read through the accessor at the
        // opposite corner.
        SetPixelColor(Bmp.get(), 0, 0, RGBc(1, 2, 3));
        EXPECT_EQ(Fast.GetPixel(0, 0), SColor(1, 2, 3));
    }
}

TEST(TekFast32, ReadsAndWritesTheAlphaByteToo)
{
    for (TRowOrder Order : Orders) {
        auto Bmp = MakeBmp(3, 2, Order, pf32bit);
        TekFast32 Fast;
        ASSERT_TRUE(Fast.Attach(Bmp.get()));
        Fast.SetPixel(2, 1, SColor(10, 20, 30, 40));
        // Four bytes a pixel in the order B, G, R, A, so the 40 is found at p[3].
        const std::uint8_t *p = Px(Bmp.get(), 2, 1);
        EXPECT_EQ(p[0], 30);
        EXPECT_EQ(p[3], 40);
        EXPECT_EQ(Fast.GetPixel(2, 1), SColor(10, 20, 30, 40));
    }
}

TEST(SharedAccessors, ExistFromTheStart)
{
    // Nothing is set up first: the shared accessors must already exist when a test starts.
    ASSERT_NE(Fast24Src, nullptr);
    ASSERT_NE(FastSum24, nullptr);
    ASSERT_NE(Fast32Src, nullptr);
}

// ---- Cross-fade ---------------------------------------------------------------

TEST(SumBitmaps, EdgeBytes)
{
    // Alpha is the share of the destination that is kept. The weights add up to 255 but the sum is
    // divided by 256, so even a full share can lose a step: 200 at alpha 255 gives (51000 + 127)
    // >> 8 = 199. Halfway, 100 and 200 at alpha 128 give (12800 + 25400 + 127) >> 8 = 149.
    struct Case {
        int Alpha, d, s, Expected;
    } Cases[] = {
        {255, 200, 13, 199}, {255, 255, 0, 254}, {0, 77, 255, 254}, {0, 77, 0, 0},
        {128, 100, 200, 149}, {128, 0, 0, 0}, {255, 0, 255, 0}, {1, 255, 255, 254},
    };
    for (TRowOrder Order : Orders)
        for (const Case &c : Cases) {
            auto Dst = MakeBmp(3, 2, Order), Src = MakeBmp(3, 2, Order);
            FillBytes(Dst.get(), [&](int, int, int) { return std::uint8_t(c.d); });
            FillBytes(Src.get(), [&](int, int, int) { return std::uint8_t(c.s); });
            // The share travels in R. The 7 and 9 in G and B must have no effect, since the
            // expected values do not depend on them.
            SumBitmaps(Dst.get(), Src.get(), SColor(std::uint8_t(c.Alpha), 7, 9));
            EXPECT_EQ(Px(Dst.get(), 2, 1)[1], c.Expected)
                << OrderName(Order) << " a=" << c.Alpha << " d=" << c.d << " s=" << c.s;
        }
}

// Blends noise into noise and works out each byte again with CrossFade from copies taken before
// the call. The destination's padding and the whole source are checked too, since a row loop with
// wide steps could write past its run.
TEST(SumBitmaps, EveryByteOfEveryWidthFollowsTheFormula)
{
    // Widths around the 16- and 32-byte steps of the row loop, both orders,
    // mixed orders between the two bitmaps, several alphas.
    for (int W = 2; W <= 40; ++W)
        for (TRowOrder DstOrder : Orders)
            for (TRowOrder SrcOrder : Orders)
                for (int Alpha : {0, 1, 77, 128, 254, 255}) {
                    auto Dst = MakeBmp(W, 3, DstOrder), Src = MakeBmp(W, 3, SrcOrder);
                    // The two seeds are built differently, and the destination's also changes with
                    // alpha, so the bitmaps do not just repeat one pattern.
                    FillNoise(Dst.get(), unsigned(W * 31 + Alpha));
                    FillNoise(Src.get(), unsigned(W * 17 + 5));
                    MarkPadding(Dst.get());
                    MarkPadding(Src.get());
                    // Snapshots hold the pixels without the padding, which is why the padding
                    // needs its own check below.
                    const std::string Before = Snapshot(Dst.get()), Source = Snapshot(Src.get());
                    SumBitmaps(Dst.get(), Src.get(), SColor(std::uint8_t(Alpha), 0, 0));
                    const std::string After = Snapshot(Dst.get());
                    for (std::size_t i = 0; i < After.size(); ++i)
                        ASSERT_EQ(std::uint8_t(After[i]),
                                  CrossFade(std::uint8_t(Before[i]), std::uint8_t(Source[i]), Alpha))
                            << "width " << W << " alpha " << Alpha << " byte " << i;
                    ASSERT_TRUE(PaddingIntact(Dst.get())) << W;
                    ASSERT_EQ(Snapshot(Src.get()), Source);
                }
}

TEST(SumBitmaps, UnequalOrTinyBitmapsAreLeftAlone)
{
    // The widths agree and only the height differs, so one unequal side must be enough to refuse.
    auto Dst = MakeBmp(4, 4), Src = MakeBmp(4, 5);
    FillColor(Dst.get(), RGBc(9, 9, 9));
    FillColor(Src.get(), RGBc(200, 200, 200));
    // Alpha 0 would bring in the source almost whole, turning 9 into 199, so a blend that ran by
    // mistake could not go unseen.
    SumBitmaps(Dst.get(), Src.get(), SColor(0, 0, 0));
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), RGBc(9, 9, 9));
    // One pixel high: the row distance cannot be measured, so nothing blends.
    auto Line = MakeBmp(5, 1), LineSrc = MakeBmp(5, 1);
    FillColor(LineSrc.get(), clWhite);
    SumBitmaps(Line.get(), LineSrc.get(), SColor(0, 0, 0));
    EXPECT_EQ(PixelColor(Line.get(), 2, 0), clBlack);
}

TEST(CrossFade, BitmapsOfOtherFormatsAreRefusedAndLeftWhole)
{
    // The cross-fade steps three bytes a pixel: an 8-, 16- or 32-bit bitmap on
    // either side is refused, the way every other blend refuses one, instead
    // of being read or written past its rows. Each bitmap is checked whole,
    // its row padding included.
    auto Bytes = [](TBitmap *Bmp) {
        // Copies whole rows with their padding, unlike Snapshot, so a write into the padding shows
        // as well.
        std::string All;
        for (int y = 0; y < Bmp->Height(); ++y)
            All.append(static_cast<const char *>(Bmp->ScanLine(y)), std::size_t(Bmp->RowBytes()));
        return All;
    };
    for (TPixelFormat Other : {pf8bit, pf16bit, pf32bit})
        for (bool OtherIsDst : {true, false}) {
            SCOPED_TRACE(std::to_string(int(Other)) + (OtherIsDst ? " as destination" : " as source"));
            TBitmap Odd(7, 5, Other);
            // Seven 24-bit pixels take 21 bytes, which is no multiple of four, so these rows do
            // have padding.
            auto Plain = MakeBmp(7, 5);
            FillNoise(Plain.get(), 3);
            for (int y = 0; y < Odd.Height(); ++y)
                std::memset(Odd.ScanLine(y), 0x5A, std::size_t(Odd.RowBytes()));
            TBitmap *Dst = OtherIsDst ? &Odd : Plain.get();
            TBitmap *Src = OtherIsDst ? Plain.get() : &Odd;
            const std::string DstBefore = Bytes(Dst), SrcBefore = Bytes(Src);

            TekFastSum24 Fader;
            // Attach takes the source first and the destination second, the reverse of SumBitmaps.
            EXPECT_FALSE(Fader.Attach(Src, Dst));
            // Alpha 0 asks for the strongest change, so unchanged bytes mean that nothing was
            // blended.
            SumBitmaps(Dst, Src, SColor(0, 0, 0));
            EXPECT_EQ(Bytes(Dst), DstBefore) << "SumBitmaps";
            SumBmpRect(Dst, Src, SColor(0, 0, 0), TRect(0, 0, 7, 5), TPoint(0, 0));
            EXPECT_EQ(Bytes(Dst), DstBefore) << "SumBmpRect";
            EXPECT_EQ(Bytes(Src), SrcBefore);
        }
    // Two 24-bit bitmaps still blend.
    TekFastSum24 Fader;
    auto A = MakeBmp(3, 3), B = MakeBmp(3, 3);
    EXPECT_TRUE(Fader.Attach(A.get(), B.get()));
}

TEST(SumBmpRect, ANegativeDestinationCutsTheSourceColumns)
{
    for (TRowOrder Order : Orders) {
        SCOPED_TRACE(OrderName(Order));
        auto Dst = MakeBmp(20, 10, Order), Src = MakeBmp(20, 10, Order);
        // Each column differs by 10 and the largest value is 190 + 9 + 2 = 201, so no byte wraps
        // and a shifted column or row gives a wrong number.
        FillBytes(Src.get(), [](int x, int y, int ch) { return std::uint8_t(x * 10 + y + ch); });
        // Placed at -5, the rectangle loses its first five columns: source column 5 lands in
        // destination column 0 and column 19 in column 14. Nothing is left for columns 15 to 19,
        // which stay 0.
        SumBmpRect(Dst.get(), Src.get(), SColor(0, 0, 0), TRect(0, 0, 20, 10), TPoint(-5, 0));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    // At alpha 0 the fade gives (s * 255 + 127) >> 8, which is s up to 127 and s -
                    // 1 above that. Source byte 50 therefore stays 50, and 200 becomes 199.
                    const std::uint8_t Expected =
                        x < 15 ? CrossFade(0, (x + 5) * 10 + y + ch, 0) : 0;
                    ASSERT_EQ(Px(Dst.get(), x, y)[ch], Expected) << x << "," << y;
                }
    }
}

TEST(SumBmpRect, TakesTheSourceRowsOfTheRectangle)
{
    for (TRowOrder Order : Orders) {
        SCOPED_TRACE(OrderName(Order));
        auto Dst = MakeBmp(10, 10, Order), Src = MakeBmp(10, 10, Order);
        // The row sits in the upper four bits and the column in the lower four, so a wrong byte
        // tells which pixel was read. The largest value is 9 + 144 = 153.
        FillBytes(Src.get(), [](int x, int y, int) { return std::uint8_t(x + 16 * y); });
        // Right and Bottom are exclusive here: source rows 4 to 7 land in destination rows 0 to 3
        // and the rest stays black.
        SumBmpRect(Dst.get(), Src.get(), SColor(0, 0, 0), TRect(0, 4, 10, 8), TPoint(0, 0));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const std::uint8_t Expected = y < 4 ? CrossFade(0, x + 16 * (y + 4), 0) : 0;
                ASSERT_EQ(Px(Dst.get(), x, y)[0], Expected) << x << "," << y;
            }
    }
}

TEST(SumBmpRect, ClipsToBothBitmaps)
{
    // In turn: a rectangle that sticks out of the source on all sides, one that runs over the
    // destination's lower right corner, one placed wholly to the right, one with its corners
    // swapped, and one wholly above and to the left.
    struct Case {
        TRect SrcRect;
        TPoint DstPoint;
    } Cases[] = {
        {TRect(-3, -2, 30, 30), TPoint(2, 1)}, {TRect(0, 0, 9, 9), TPoint(5, 6)},
        {TRect(0, 0, 9, 9), TPoint(50, 0)},    {TRect(8, 8, 4, 4), TPoint(0, 0)},
        {TRect(0, 0, 9, 9), TPoint(-20, -20)},
    };
    for (const Case &c : Cases) {
        auto Dst = MakeBmp(7, 5), Src = MakeBmp(9, 9);
        FillColor(Src.get(), RGBc(100, 100, 100));
        MarkPadding(Dst.get());
        SumBmpRect(Dst.get(), Src.get(), SColor(0, 0, 0), c.SrcRect, c.DstPoint);
        EXPECT_TRUE(PaddingIntact(Dst.get()));
        // Every pixel is either untouched (0) or the blended source.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                // The source's 100 passes the fade unchanged, as (25500 + 127) >> 8 = 100, so two
                // colours are enough for the check.
                TColor P = PixelColor(Dst.get(), x, y);
                EXPECT_TRUE(P == 0 || P == RGBc(100, 100, 100)) << x << "," << y;
            }
    }
    // The first case: source (0, 0) lands at destination (5, 3) and the rest
    // follows to the edges of the destination.
    auto Dst = MakeBmp(7, 5), Src = MakeBmp(9, 9);
    FillColor(Src.get(), RGBc(100, 100, 100));
    // Cutting the rectangle's start from (-3, -2) to (0, 0) must move the destination by the same
    // amount: 2 + 3 = 5 and 1 + 2 = 3.
    SumBmpRect(Dst.get(), Src.get(), SColor(0, 0, 0), TRect(-3, -2, 30, 30), TPoint(2, 1));
    EXPECT_EQ(PixelColor(Dst.get(), 4, 2), clBlack);
    EXPECT_EQ(PixelColor(Dst.get(), 5, 3), RGBc(100, 100, 100));
    EXPECT_EQ(PixelColor(Dst.get(), 6, 4), RGBc(100, 100, 100));
}

// ---- Pull toward a colour -------------------------------------------------------

TEST(BlendColorRect, TheRectangleIsInclusiveAndClipped)
{
    auto Bmp = MakeBmp(10, 10);
    // Right and Bottom belong to the rectangle here, unlike in SumBmpRect, so 10 reaches one past
    // the last column and row and has to be clipped. With 0 percent kept the colour comes out
    // exactly.
    BlendColorRect(Bmp.get(), TRect(0, 0, 10, 10), 0, RGBc(1, 2, 3));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(PixelColor(Bmp.get(), x, y), RGBc(1, 2, 3)) << x << "," << y;
    auto Part = MakeBmp(5, 5);
    BlendColorRect(Part.get(), TRect(1, 1, 2, 3), 0, clWhite);
    int Changed = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            Changed += PixelColor(Part.get(), x, y) == clWhite;
    EXPECT_EQ(Changed, 6); // columns 1..2, rows 1..3
}

TEST(BlendColorRect, BlendIsThePercentageKept)
{
    for (TRowOrder Order : Orders) {
        SCOPED_TRACE(OrderName(Order));
        auto Bmp = MakeBmp(3, 1, Order);
        SetPixelColor(Bmp.get(), 0, 0, RGBc(1, 3, 5));
        SetPixelColor(Bmp.get(), 1, 0, RGBc(200, 100, 50));
        SetPixelColor(Bmp.get(), 2, 0, RGBc(255, 255, 255));
        const std::string Before = Snapshot(Bmp.get());
        // At 100 percent the image is kept to the byte. Red as the colour would show up at once if
        // any of it came through.
        BlendColorRect(Bmp.get(), TRect(0, 0, 2, 0), 100, clRed);
        EXPECT_EQ(Snapshot(Bmp.get()), Before);
        // Halves are rounded to the even neighbour: 1.5 and 2.5 both become 2, and 127.5 becomes
        // 128. A plain shift or rounding up would fail here.
        BlendColorRect(Bmp.get(), TRect(0, 0, 2, 0), 50, clBlack);
        EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(0, 2, 2)); // 0.5, 1.5, 2.5 -> even
        EXPECT_EQ(PixelColor(Bmp.get(), 1, 0), RGBc(100, 50, 25));
        EXPECT_EQ(PixelColor(Bmp.get(), 2, 0), RGBc(128, 128, 128)); // 127.5
    }
    auto Bmp = MakeBmp(1, 1);
    // A system colour is an index and not an RGB value, so it has to be resolved before its
    // channels are used. The single pixel also shows that this blend has no lower limit of two
    // rows and columns.
    BlendColorRect(Bmp.get(), TRect(0, 0, 0, 0), 0, clBtnFace);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), ColorToRGB(clBtnFace));
}

// ---- Keyed mix of a rectangle ---------------------------------------------------

TEST(BlendTransRectangle, BlendsTheInclusiveRectangle)
{
    auto Dst = MakeBmp(12, 12), Src = MakeBmp(10, 10);
    FillColor(Src.get(), RGBc(100, 100, 100));
    // The inclusive 0 to 9 makes ten columns and rows, placed at 1 to 10 in the 12 by 12
    // destination, so a frame one pixel wide stays black. Half of the black is kept: 100 - (100 -
    // 0) * 0.5 = 50.
    BlendTransRectangle(Dst.get(), 1, 1, Src.get(), TRect(0, 0, 9, 9), 0.5, SColor(255, 0, 255));
    int Changed = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            TColor P = PixelColor(Dst.get(), x, y);
            bool Inside = x >= 1 && x <= 10 && y >= 1 && y <= 10;
            EXPECT_EQ(P, Inside ? RGBc(50, 50, 50) : clBlack) << x << "," << y;
            Changed += Inside;
        }
    EXPECT_EQ(Changed, 100);
}

TEST(BlendTransRectangle, KeyPixelsAreSkippedComparingRGBOnly)
{
    for (TRowOrder Order : Orders) {
        SCOPED_TRACE(OrderName(Order));
        auto Dst = MakeBmp(3, 2, Order), Src = MakeBmp(3, 2, Order);
        FillColor(Dst.get(), RGBc(10, 20, 30));
        FillColor(Src.get(), clFuchsia);
        // The only pixel that is not the key colour, and so the only one the keyed calls may
        // write.
        SetPixelColor(Src.get(), 1, 1, RGBc(50, 60, 70));
        // A = 0 and A = 7 both mean "keyed": only R, G and B are compared.
        for (std::uint8_t A : {0, 7}) {
            // Blend 0 keeps nothing of the destination, so a pixel that is not keyed arrives with
            // exactly the source colour.
            BlendTransRectangle(Dst.get(), 0, 0, Src.get(), TRect(0, 0, 2, 1), 0, SColor(255, 0, 255, A));
            EXPECT_EQ(PixelColor(Dst.get(), 0, 0), RGBc(10, 20, 30));
            EXPECT_EQ(PixelColor(Dst.get(), 1, 1), RGBc(50, 60, 70));
        }
        // A = 255: no key, magenta is blended like any colour.
        BlendTransRectangle(Dst.get(), 0, 0, Src.get(), TRect(0, 0, 2, 1), 0, SColor(255, 0, 255, 255));
        EXPECT_EQ(PixelColor(Dst.get(), 0, 0), clFuchsia);
    }
}

TEST(BlendTransRectangle, BlendIsTheShareOfTheDestinationKept)
{
    auto Dst = MakeBmp(2, 2), Src = MakeBmp(2, 2);
    FillColor(Src.get(), RGBc(1, 3, 5));
    // s - (s - 0) * 0.5: 0.5, 1.5, 2.5 round to the even neighbour.
    BlendTransRectangle(Dst.get(), 0, 0, Src.get(), TRect(0, 0, 1, 1), 0.5, SColor(255, 0, 255, 255));
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), RGBc(0, 2, 2));
    FillColor(Dst.get(), RGBc(40, 40, 40));
    // At 1 the whole destination is kept, so the source colour must not show at all. A = 255 in
    // the last argument switches the key off.
    BlendTransRectangle(Dst.get(), 0, 0, Src.get(), TRect(0, 0, 1, 1), 1, SColor(255, 0, 255, 255));
    EXPECT_EQ(PixelColor(Dst.get(), 0, 0), RGBc(40, 40, 40));
}

TEST(BlendTransRectangle, StaysInsideBothBitmaps)
{
    // In turn: moved off the top left corner, running over the lower right one, a rectangle larger
    // than the source, a target wholly outside, and a rectangle of which only the source's last
    // pixel is left.
    struct Case {
        int X, Y;
        TRect R;
    } Cases[] = {{-3, -3, TRect(0, 0, 9, 9)}, {4, 4, TRect(0, 0, 9, 9)},
                 {0, 0, TRect(-2, -2, 20, 20)}, {20, 20, TRect(0, 0, 3, 3)},
                 {0, 0, TRect(8, 8, 30, 30)}};
    for (const Case &c : Cases) {
        auto Dst = MakeBmp(5, 5), Src = MakeBmp(9, 9);
        FillColor(Src.get(), RGBc(100, 100, 100));
        MarkPadding(Dst.get());
        // Only the padding is checked in these cases; the pixel positions are checked below on a
        // source with numbered pixels.
        BlendTransRectangle(Dst.get(), c.X, c.Y, Src.get(), c.R, 0, SColor(255, 0, 255));
        EXPECT_TRUE(PaddingIntact(Dst.get()));
    }
    // Moved up and left by 3: destination (0, 0) takes source (3, 3).
    auto Dst = MakeBmp(5, 5), Src = MakeBmp(9, 9);
    // The byte spells out its own place, the row in the tens and the column in the units.
    FillBytes(Src.get(), [](int x, int y, int) { return std::uint8_t(x + 10 * y); });
    BlendTransRectangle(Dst.get(), -3, -3, Src.get(), TRect(0, 0, 8, 8), 0, SColor(255, 0, 255));
    EXPECT_EQ(Px(Dst.get(), 0, 0)[0], 33);
    // The shift of 3 holds to the far corner: destination (4, 4) takes source (7, 7), which is 77.
    EXPECT_EQ(Px(Dst.get(), 4, 4)[0], 77);
}

TEST(BlendTransBitmap, MovesAllButTheKeyPixelsTowardAColour)
{
    auto Bmp = MakeBmp(3, 1);
    SetPixelColor(Bmp.get(), 0, 0, clFuchsia);
    SetPixelColor(Bmp.get(), 1, 0, RGBc(1, 3, 5));
    SetPixelColor(Bmp.get(), 2, 0, RGBc(255, 255, 255));
    // Half of each pixel is kept on the way to black, with the same rounding to even as above. The
    // key's A of 9 does not stop the magenta pixel from matching.
    BlendTransBitmap(Bmp.get(), 0.5, SColor(0, 0, 0), SColor(255, 0, 255, 9));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), clFuchsia);
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 0), RGBc(0, 2, 2));
    EXPECT_EQ(PixelColor(Bmp.get(), 2, 0), RGBc(128, 128, 128));
}

// ---- Mask blends ------------------------------------------------------------------

TEST(BlendBmpByMask, BlackGivesTheColourWhiteKeepsTheImage)
{
    for (TRowOrder Order : Orders) {
        SCOPED_TRACE(OrderName(Order));
        auto Bmp = MakeBmp(3, 2, Order), Mask = MakeBmp(3, 2, Order);
        FillNoise(Bmp.get(), 3);
        // The new mask is still black. Weight 0 leaves only the colour, b * 256 >> 8, so the noise
        // must vanish without a rounding error.
        BlendBmpByMask(Bmp.get(), Mask.get(), SColor(10, 20, 30));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(PixelColor(Bmp.get(), x, y), RGBc(10, 20, 30));
        FillColor(Mask.get(), clWhite);
        SetPixelColor(Bmp.get(), 0, 0, clWhite);
        SetPixelColor(Bmp.get(), 1, 0, clBlack);
        // A white mask weighs 255 and not 256, so white over a black colour drops one step to 254
        // while black stays 0.
        BlendBmpByMask(Bmp.get(), Mask.get(), SColor(0, 0, 0));
        EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(254, 254, 254));
        EXPECT_EQ(PixelColor(Bmp.get(), 1, 0), clBlack);
    }
}

TEST(BlendBmpByMask, EveryByteOfEveryWidthFollowsTheFormula)
{
    // Starts at one pixel, as this blend also works on a single column, where the cross-fade test
    // above starts at two. Forty pixels are 120 bytes, enough for wide steps with all sorts of
    // rests.
    for (int W = 1; W <= 40; ++W)
        for (TRowOrder Order : Orders) {
            auto Bmp = MakeBmp(W, 2, Order), Mask = MakeBmp(W, 2, Order);
            FillNoise(Bmp.get(), unsigned(W));
            FillNoise(Mask.get(), unsigned(W + 100));
            MarkPadding(Bmp.get());
            const std::string Before = Snapshot(Bmp.get()), M = Snapshot(Mask.get());
            const TsColor Color = SColor(200, 7, 90);
            // The colour in the order its bytes lie in memory. A snapshot has no padding, so i % 3
            // gives the channel in every row.
            const int Col[3] = {Color.B, Color.G, Color.R};
            BlendBmpByMask(Bmp.get(), Mask.get(), Color);
            const std::string After = Snapshot(Bmp.get());
            for (std::size_t i = 0; i < After.size(); ++i)
                ASSERT_EQ(std::uint8_t(After[i]),
                          MaskMix(std::uint8_t(Before[i]), Col[i % 3], std::uint8_t(M[i])))
                    << "width " << W << " byte " << i;
            ASSERT_TRUE(PaddingIntact(Bmp.get()));
        }
}

TEST(BlendBmpByMask, UnequalSizesAreLeftAlone)
{
    auto Bmp = MakeBmp(3, 3), Mask = MakeBmp(3, 4);
    // The mask is black and would turn everything white, so a pixel that is still black shows that
    // the call was refused.
    BlendBmpByMask(Bmp.get(), Mask.get(), SColor(255, 255, 255));
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 1), clBlack);
}

TEST(SumByMask, MixesInsideTheRectangleByteByByte)
{
    for (int W = 1; W <= 37; W += 3)
        for (TRowOrder Order : Orders) {
            auto A = MakeBmp(W, 3, Order), B = MakeBmp(W, 3, Order), M = MakeBmp(W, 3, Order);
            FillNoise(A.get(), 1);
            FillNoise(B.get(), 2);
            FillNoise(M.get(), 3);
            MarkPadding(A.get());
            const std::string Before = Snapshot(A.get()), Bs = Snapshot(B.get()), Ms = Snapshot(M.get());
            // Right and Bottom are exclusive. The top row and the first third of the columns lie
            // outside, so runs also start in the middle of a row: at width 37 they go from column
            // 12 to 36.
            const TRect R(W / 3, 1, W, 3);
            SumByMask(A.get(), B.get(), M.get(), R);
            const std::string After = Snapshot(A.get());
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < W; ++x)
                    for (int ch = 0; ch < 3; ++ch) {
                        // The place of a channel in a snapshot, whose rows follow each other
                        // without padding. At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 3
                        // = 27.
                        const std::size_t i = std::size_t((y * W + x) * 3 + ch);
                        const bool Inside = x >= R.Left && x < R.Right && y >= R.Top && y < R.Bottom;
                        const std::uint8_t Expected =
                            Inside ? MaskMix(std::uint8_t(Before[i]), std::uint8_t(Bs[i]), std::uint8_t(Ms[i]))
                                   : std::uint8_t(Before[i]);
                        ASSERT_EQ(std::uint8_t(After[i]), Expected) << W << ": " << x << "," << y;
                    }
            ASSERT_TRUE(PaddingIntact(A.get()));
        }
}

TEST(SumByMask, ARectangleLargerThanTheBitmapsDoesNothingOutside)
{
    // B is white and the mask black, which means taking B whole, so the touched area can be read
    // off by colour.
    auto A = MakeBmp(4, 4), B = MakeBmp(4, 4), M = MakeBmp(3, 3);
    FillColor(B.get(), clWhite);
    MarkPadding(A.get());
    SumByMask(A.get(), B.get(), M.get(), TRect(0, 0, 4, 4)); // mask too small: cut to 3 x 3
    EXPECT_EQ(PixelColor(A.get(), 2, 2), clWhite);
    EXPECT_EQ(PixelColor(A.get(), 3, 3), clBlack);
    EXPECT_TRUE(PaddingIntact(A.get()));
    SumByMask(A.get(), B.get(), M.get(), TRect(-2, -2, 9, 9)); // wider than A: nothing
    EXPECT_EQ(PixelColor(A.get(), 3, 3), clBlack);
}

TEST(SumBitmapsByMask, WritesTheMixIntoA32BitBitmapKeepingAlpha)
{
    for (TRowOrder Order : Orders) {
        SCOPED_TRACE(OrderName(Order));
        auto Out = MakeBmp(3, 2, Order, pf32bit);
        auto S1 = MakeBmp(3, 2, Order), S2 = MakeBmp(3, 2, Order);
        FillColor(S1.get(), RGBc(255, 100, 0));
        FillColor(S2.get(), RGBc(0, 50, 255));
        // Marks alpha with 77 and the colours with 1, so it shows that the colours are replaced
        // and the alpha is not.
        FillBytes(Out.get(), [](int, int, int ch) { return std::uint8_t(ch == 3 ? 77 : 1); });
        // Without a mask the last argument is the weight of the first source for all channels.
        // Blue goes from 0 against 255 to (-255 * 255 + 255 * 256) >> 8 = 0.
        SumBitmapsByMask(Out.get(), S1.get(), S2.get(), nullptr, 255);
        const std::uint8_t *p = Px(Out.get(), 2, 1);
        EXPECT_EQ(p[2], 254); // (255 * 255 + 0) shr 8
        EXPECT_EQ(p[1], 99);  // (50 * 256 + 50 * 255) shr 8
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[3], 77);
        // Weight 0 gives the second source exactly, with no lost step.
        SumBitmapsByMask(Out.get(), S1.get(), S2.get(), nullptr, 0);
        EXPECT_EQ(PixelColor(Out.get(), 0, 0), RGBc(0, 50, 255));
        // With a mask: per channel weight.
        auto M = MakeBmp(3, 2, Order);
        FillColor(M.get(), RGBc(0, 128, 255));
        // With a mask its channels are the weights. The 0 passed here would give green 50, so 75
        // shows that the mask decides. Red has weight 0 and takes the second source's 0; blue has
        // weight 255 and ends at 255 >> 8 = 0.
        SumBitmapsByMask(Out.get(), S1.get(), S2.get(), M.get(), 0);
        EXPECT_EQ(PixelColor(Out.get(), 1, 1), RGBc(0, 75, 0)); // G (50 * 128 + 50 * 256) shr 8
    }
}

// ---- Soft shadow ------------------------------------------------------------------

TEST(FadeBmp, TheCoreTakesTheColourAndTheEdgeKeepsTheBackground)
{
    auto Bmp = MakeBmp(40, 30);
    FillColor(Bmp.get(), RGBc(200, 200, 200));
    // The shadow goes through a mask as in BlendBmpByMask: 0 gives the colour exactly, white
    // nearly the image. On the edge, red becomes 200 * 255 >> 8 = 199, and blue ends at 199 too,
    // as (100 * 255 + 100 * 256) >> 8.
    FadeBmp(Bmp.get(), TRect(0, 0, 40, 30), 0, SColor(0, 0, 100), 5, 0);
    EXPECT_EQ(PixelColor(Bmp.get(), 20, 15), RGBc(0, 0, 100)); // mask 0 in the core
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 15), RGBc(199, 199, 199)); // white ring: kept within a step
    // In between the shadow grows darker toward the core.
    int Previous = 256;
    for (int x = 0; x <= 6; ++x) {
        // Red is the channel to watch: it falls from the background's 200 to the colour's 0. Equal
        // neighbours are allowed, a brighter one is not.
        int Red = Px(Bmp.get(), x, 15)[2];
        EXPECT_LE(Red, Previous) << x;
        Previous = Red;
    }
}

TEST(FadeBmp, MaskPixelsNoRingCoversAreZeroAndGiveTheColour)
{
    // The mask is a new bitmap: outside the rounded rings its pixels stay 0,
    // which gives exactly Color there. With Transparency 100 every ring is
    // white, so inside them the image is kept (to within one step).
    for (TRowOrder Order : Orders) {
        SCOPED_TRACE(OrderName(Order));
        auto Bmp = MakeBmp(20, 20, Order);
        FillColor(Bmp.get(), clWhite);
        FadeBmp(Bmp.get(), TRect(0, 0, 20, 20), 100, SColor(10, 20, 30), 2, 10);
        EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(10, 20, 30));
        // White under a white ring loses one step in each channel: red gives (245 * 255 + 10 *
        // 256) >> 8 = 254.
        EXPECT_EQ(PixelColor(Bmp.get(), 10, 10), RGBc(254, 254, 254));
        EXPECT_EQ(PixelColor(Bmp.get(), 10, 1), RGBc(254, 254, 254));
    }
}

TEST(FadeBmp, BlurIsLimitedToHalfTheSmallerSide)
{
    auto A = MakeBmp(12, 8), B = MakeBmp(12, 8);
    // Both bitmaps get the same seed and so start out equal; only the blur passed below differs.
    FillNoise(A.get(), 4);
    FillNoise(B.get(), 4);
    // Half of the smaller side is 8 / 2 = 4, so a blur of 50 must give the same bytes as the 4
    // asked for in the next call.
    FadeBmp(A.get(), TRect(0, 0, 12, 8), 30, SColor(10, 20, 30), 50, 3);
    FadeBmp(B.get(), TRect(0, 0, 12, 8), 30, SColor(10, 20, 30), 4, 3);
    EXPECT_EQ(Snapshot(A.get()), Snapshot(B.get()));
}

TEST(FadeBmp, ANegativeBlurOrAnEmptyRectanglePaintsNothing)
{
    auto Bmp = MakeBmp(10, 10);
    FillNoise(Bmp.get(), 8);
    const std::string Before = Snapshot(Bmp.get());
    // Four calls that must each do nothing: two negative blurs, a rectangle without width and one
    // with its corners swapped. They share one comparison at the end.
    FadeBmp(Bmp.get(), TRect(0, 0, 10, 10), 50, SColor(1, 2, 3), -1, 0);
    FadeBmp(Bmp.get(), TRect(0, 0, 10, 10), 50, SColor(1, 2, 3), -7, 0);
    FadeBmp(Bmp.get(), TRect(4, 4, 4, 9), 50, SColor(1, 2, 3), 2, 0);
    FadeBmp(Bmp.get(), TRect(5, 5, 1, 1), 50, SColor(1, 2, 3), 2, 0);
    EXPECT_EQ(Snapshot(Bmp.get()), Before);
}

TEST(FadeBmp, OnlyTheRectangleChanges)
{
    auto Bmp = MakeBmp(11, 9);
    FillColor(Bmp.get(), clWhite);
    // The rectangle covers columns 2 to 8 and rows 2 to 6, with Right and Bottom exclusive. Its
    // middle, (5, 4), must reach full black, which shows that the shadow was painted at all.
    FadeBmp(Bmp.get(), TRect(2, 2, 9, 7), 0, SColor(0, 0, 0), 1, 2);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x)
            if (x < 2 || x >= 9 || y < 2 || y >= 7) {
                ASSERT_EQ(PixelColor(Bmp.get(), x, y), clWhite) << x << "," << y;
            }
    EXPECT_EQ(PixelColor(Bmp.get(), 5, 4), clBlack);
}

} // namespace

// The weighted mix of masked tiles, by every step this processor can take:
// each gives the rule's bytes for runs that end inside, on and just past each
// step's width, from unaligned starts, and writes nothing past the run. The
// numbers span the rule's whole range: every opacity, the kept key pixel
// (256, 0) and the flat colour (0, c * 256).
TEST(WeightMix, EveryStepGivesTheRulesBytes)
{
    // The list holds the steps to compare; an empty one would let the loops below pass without
    // testing anything, hence the assertion.
    const auto &kernels = sPaintRows::WeightMixKernels();
    ASSERT_FALSE(kernels.empty());
    EXPECT_STREQ(kernels.back().Name, "SSE2");
    // Lengths just below, on and above 16, 32, 64 and 128 bytes reach both the wide loops and
    // their rests. A run of 0 must write nothing, and 577 is nine times 64 and one byte over.
    const std::size_t Lengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 95, 127, 128, 129, 191, 192, 577};
    // Starting 3 bytes in makes the destination unaligned. The 80 bytes after the longest run
    // catch a write even by a whole 64-byte step too many.
    const std::size_t Max = 577, Offset = 3, Guard = 80;
    std::uint32_t seed = 12345;
    // A fixed seed makes a failure repeatable. The low eight bits are dropped because they repeat
    // after short periods in a generator of this kind; the multiplication wraps as unsigned
    // arithmetic may.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<std::uint8_t> d0(Max + Offset + Guard);
    std::vector<std::uint16_t> w(Max), a(Max);
    for (std::size_t i = 0; i < Max; ++i) {
        d0[i + Offset] = std::uint8_t(next());
        const unsigned kind = next() % 8;
        const unsigned s = next() % 256;
        // About one in eight is a kept key pixel, where (d * 256 + 0) >> 8 gives back d, and one
        // in eight a flat colour, where s * 256 >> 8 gives s. The others take a weight from 0 to
        // 256.
        w[i] = kind == 0 ? 256 : kind == 1 ? 0 : std::uint16_t(next() % 257);
        // The source's part is multiplied beforehand. With s = 200 and w = 64 it is 200 * 192 =
        // 38400, and over d = 100 the result is (6400 + 38400) >> 8 = 175. Since the weights add
        // up to 256, the whole sum stays within 255 * 256 = 65280 and fits 16 bits.
        a[i] = kind == 0 ? 0 : std::uint16_t(s * (256u - w[i]));
    }
    for (const auto &k : kernels)
        for (const std::size_t n : Lengths) {
            // A new copy for each run, because the mix overwrites its destination and the expected
            // bytes come from d0.
            std::vector<std::uint8_t> d = d0;
            k.Run(d.data() + Offset, w.data(), a.data(), n);
            // Goes over the whole buffer, so the bytes before the start and after the end of the
            // run are compared as well.
            for (std::size_t i = 0; i < d.size(); ++i) {
                const bool inside = i >= Offset && i < Offset + n;
                const std::uint8_t want =
                    inside ? std::uint8_t((d0[i] * unsigned(w[i - Offset]) + a[i - Offset]) >> 8) : d0[i];
                ASSERT_EQ(d[i], want) << k.Name << ", run of " << n << " bytes, byte " << i;
            }
        }
}
