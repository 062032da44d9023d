/*
 * Checks the rectangle helpers: building, comparing, intersecting, joining, moving and growing
 * them, and sharing memory with a Win32 RECT. Left and top belong to a rectangle while right and
 * bottom lie outside it, and the expected results rest on that. The last test feeds values at the
 * ends of the LONG range and expects each edge to stop at the limit instead of wrapping.
 */
#include <gtest/gtest.h>
#include <climits>
#include "Types.h"

TEST(Types, RectAndWin32Agree)
{
    TRect r = Bounds(10, 20, 30, 40);
    EXPECT_EQ(Rect(10, 20, 40, 60), r);
    EXPECT_EQ(30, r.Width());
    EXPECT_EQ(40, r.Height());
    // The same memory as a RECT: Win32 fills it by pointer.
    SetRect(r.AsRECT(), 1, 2, 3, 4);
    EXPECT_EQ(Rect(1, 2, 3, 4), r);
    RECT w = r;
    EXPECT_EQ(3, w.right);
    EXPECT_EQ(r, TRect(w));
}

TEST(Types, RectOperations)
{
    TRect out;
    EXPECT_TRUE(IntersectRect(out, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
    EXPECT_EQ(Rect(5, 5, 10, 10), out);
    // The two touch at x = 10, which is outside the first, so there is no common area.
    EXPECT_FALSE(IntersectRect(out, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
    EXPECT_TRUE(out.IsEmpty());
    TRect r = Rect(0, 0, 10, 10);
    OffsetRect(r, 2, 3);
    EXPECT_EQ(Rect(2, 3, 12, 13), r);
    InflateRect(r, -1, 1);
    EXPECT_EQ(Rect(3, 2, 11, 14), r);
    EXPECT_TRUE(PtInRect(r, Point(3, 2)));
    EXPECT_FALSE(PtInRect(r, Point(11, 5))); // right edge is outside
    EXPECT_TRUE(Rect(0, 0, 0, 5).IsEmpty());
    EXPECT_TRUE(Rect(0, 0, 10, 10).Contains(Rect(2, 2, 10, 10)));
    EXPECT_TRUE(EqualRect(r, Rect(3, 2, 11, 14)));
    EXPECT_TRUE(UnionRect(out, Rect(0, 0, 1, 1), Rect(5, 5, 6, 6)));
    EXPECT_EQ(Rect(0, 0, 6, 6), out);
}

// Rectangle arithmetic near the integer limits saturates instead of
// overflowing (a form description can hold any 32-bit bounds).
TEST(Types, ArithmeticNearTheLimitsSaturates)
{
    const LONG max = LONG_MAX, min = LONG_MIN;
    struct Case {
        const char *what;
        TRect got, expected;
    } cases[] = {
        {"Bounds at the largest left", Bounds(max, 0, 75, 25), Rect(max, 0, max, 25)},
        {"Bounds with the largest width", Bounds(8, 8, max, max), Rect(8, 8, max, max)},
        {"Bounds with the smallest height", Bounds(-8, -8, 10, min), Rect(-8, -8, 2, min)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, c.got) << c.what;
    EXPECT_EQ(max, Rect(-10, 0, max, 1).Width());
    // -2 - max is -2147483649, one below the smallest LONG, so the height stops at min.
    EXPECT_EQ(min, Rect(0, max, 1, -2).Height());
    TRect r = Rect(0, 0, max - 1, 10);
    OffsetRect(r, 5, min);
    EXPECT_EQ(Rect(5, min, max, min + 10), r);
    r = Rect(min + 1, 0, max - 1, 10);
    // Growing subtracts from left and top and adds to right and bottom. Top becomes 0 - min, one
    // more than max, and stops at max, while bottom is min + 10 and fits.
    InflateRect(r, 3, min);
    EXPECT_EQ(Rect(min, max, max, min + 10), r);
}
