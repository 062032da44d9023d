#include <gtest/gtest.h>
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
