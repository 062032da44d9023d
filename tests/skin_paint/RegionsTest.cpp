// Regions from key-coloured pixels: runs read back as rectangles, regions
// checked point by point with PtInRegion, and shaped borders painted and cut
// in one pass.
#include <gtest/gtest.h>
#include "PaintSkin.h"
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "PngSave.h"
#include "sBorders.h"
#include "sGraphUtils.h"

namespace {


// Owns a region for one test.
struct TRegion {
    explicit TRegion(HRGN H = nullptr) : Handle(H) {}
    ~TRegion()
    {
        if (Handle)
            DeleteObject(Handle);
    }
    HRGN Handle;
    bool Has(int X, int Y) const { return PtInRegion(Handle, X, Y) != 0; }
};

TEST(AddRgnBmp, RunsOfTheColourRowByRow)
{
    auto Bmp = MakeBmp(4, 2);
    FillColor(Bmp.get(), White);
    for (int x : {0, 1, 3})
        SetPixelColor(Bmp.get(), x, 1, Key);
    std::vector<TRect> Runs{TRect(9, 9, 9, 9)};
    AddRgnBmp(Runs, Bmp.get(), SColor(255, 0, 255));
    EXPECT_EQ(Runs, (std::vector<TRect>{TRect(9, 9, 9, 9), TRect(0, 1, 2, 2), TRect(3, 1, 4, 2)}));
}

TEST(GetRgnFromBmp, RectangleLessThePixelsOfTheColour)
{
    auto Bmp = MakeBmp(6, 5);
    FillColor(Bmp.get(), White);
    TRegion Full;
    GetRgnFromBmp(Full.Handle, Bmp.get(), Key);
    TRegion Rect(CreateRectRgn(0, 0, 6, 5));
    EXPECT_TRUE(EqualRgn(Full.Handle, Rect.Handle));

    FillColor(Bmp.get(), Key);
    TRegion Empty;
    GetRgnFromBmp(Empty.Handle, Bmp.get(), Key);
    RECT Box;
    EXPECT_EQ(GetRgnBox(Empty.Handle, &Box), NULLREGION);

    FillColor(Bmp.get(), White);
    SetPixelColor(Bmp.get(), 0, 0, Key);
    SetPixelColor(Bmp.get(), 5, 4, Key);
    TRegion Two;
    GetRgnFromBmp(Two.Handle, Bmp.get(), Key);
    EXPECT_FALSE(Two.Has(0, 0));
    EXPECT_FALSE(Two.Has(5, 4));
    EXPECT_TRUE(Two.Has(1, 0));
    EXPECT_TRUE(Two.Has(4, 4));
}

// A border image of 3 states, 12 x 12 each, borders 4 wide, at (0, 0) of the
// master: every corner is rounded by key pixels (the 3 outermost pixels of
// each corner), and the top edge holds one key pixel too. State k is filled
// with blue 100 + k.
class ShapedSkin : public testing::Test {
protected:
    static bool RoundedOut(int i, int j) { return (3 - i) * (3 - i) + (3 - j) * (3 - j) > 9; }
    void SetUp() override
    {
        auto Master = MakeBmp(40, 30);
        FillColor(Master.get(), RGBc(1, 1, 1));
        for (int k = 0; k < 3; ++k)
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x) {
                    // Distance into the corner from the outer edges.
                    const int i = std::min(x, 11 - x), j = std::min(y, 11 - y);
                    const bool Out = i < 4 && j < 4 && RoundedOut(i, j);
                    SetPixelColor(Master.get(), 12 * k + x, y, Out ? Key : RGBc(0, 0, 100 + k));
                }
        for (int k = 0; k < 3; ++k)
            SetPixelColor(Master.get(), 12 * k + 6, 0, Key);
        Skin = std::make_unique<TPaintSkin>(Master.release());
        Index = Skin->AddMask(MaskOf(TRect(0, 0, 36, 12), 3, 0, 4, 4, 4, 4));
    }
    std::unique_ptr<TPaintSkin> Skin;
    int Index = -1;
};

TEST_F(ShapedSkin, AddRgnTopAndBottomCornerRuns)
{
    std::vector<TRect> Top, Bottom;
    AddRgn(Top, 50, Skin->Mask(Index), 0, false);
    // Row 0: 3 key pixels at each side ((3-i)^2 + 9 > 9 for i < 3), row 1:
    // one, row 2: one (i = 0: 9 + 1 > 9), row 3: none.
    EXPECT_EQ(Top, (std::vector<TRect>{TRect(0, 0, 3, 1), TRect(47, 0, 50, 1), TRect(0, 1, 1, 2), TRect(49, 1, 50, 2),
                                       TRect(0, 2, 1, 3), TRect(49, 2, 50, 3)}));
    AddRgn(Bottom, 50, Skin->Mask(Index), 20, true);
    // The bottom rows of state 0 (8..11) placed from row 20: the widest run last.
    ASSERT_EQ(Bottom.size(), 6u);
    EXPECT_EQ(Bottom[0], TRect(0, 21, 1, 22));
    EXPECT_EQ(Bottom[5], TRect(47, 23, 50, 24));
}

TEST_F(ShapedSkin, RegionForMaskRoundsTheFourCorners)
{
    TRegion Rgn(GetRgnForMask(Index, 40, 30, Skin->Manager.get()));
    ASSERT_NE(Rgn.Handle, nullptr);
    for (TPoint P : {TPoint(0, 0), TPoint(2, 0), TPoint(0, 2), TPoint(39, 0), TPoint(0, 29), TPoint(39, 29),
                     TPoint(37, 29), TPoint(39, 27)})
        EXPECT_FALSE(Rgn.Has(P.X, P.Y)) << P.X << "," << P.Y;
    for (TPoint P : {TPoint(3, 0), TPoint(1, 1), TPoint(20, 0), TPoint(0, 15), TPoint(38, 28), TPoint(36, 29)})
        EXPECT_TRUE(Rgn.Has(P.X, P.Y)) << P.X << "," << P.Y;
    EXPECT_EQ(GetRgnForMask(99, 40, 30, Skin->Manager.get()), nullptr);
    // An image without a key pixel in its corners cuts nothing.
    const int Plain = Skin->AddMask(MaskOf(TRect(0, 14, 12, 26), 1, 0, 4, 4, 4, 4));
    EXPECT_EQ(GetRgnForMask(Plain, 40, 30, Skin->Manager.get()), nullptr);
}

TEST_F(ShapedSkin, PaintRgnBorderPaintsAndCutsOnlyTheCorners)
{
    auto Bmp = MakeBmp(40, 24);
    FillColor(Bmp.get(), White);
    TRegion Rgn(CreateRectRgn(0, 0, 40, 24));
    PaintRgnBorder(Bmp.get(), Rgn.Handle, true, Skin->Mask(Index), 1);
    // Corners: key pixels out of the region and left as they were in Bmp.
    for (TPoint P : {TPoint(0, 0), TPoint(39, 0), TPoint(0, 23), TPoint(39, 23), TPoint(1, 0)}) {
        EXPECT_FALSE(Rgn.Has(P.X, P.Y)) << P.X << "," << P.Y;
        EXPECT_EQ(PixelColor(Bmp.get(), P.X, P.Y), White) << P.X << "," << P.Y;
    }
    // The state's colour everywhere else; the top edge's key pixel keeps what
    // the bitmap held (never the key colour) and stays in the region.
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 0), RGBc(0, 0, 101));
    EXPECT_EQ(PixelColor(Bmp.get(), 20, 12), RGBc(0, 0, 101));
    EXPECT_EQ(PixelColor(Bmp.get(), 6, 0), White);
    EXPECT_TRUE(Rgn.Has(6, 0));
    EXPECT_TRUE(Rgn.Has(3, 0));

    // The button as it would show on screen: grey outside its region.
    auto Shown = MakeBmp(40, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            SetPixelColor(Shown.get(), x, y, Rgn.Has(x, y) ? PixelColor(Bmp.get(), x, y) : RGBc(128, 128, 128));
    SaveScaledPng(Shown.get(), "shaped_button_region", 8);
}

TEST_F(ShapedSkin, ShrunkBordersOfANarrowButton)
{
    // 6 pixels wide: borders 3 and 3, so each corner shows its 3 outer columns.
    auto Bmp = MakeBmp(6, 24);
    TRegion Rgn(CreateRectRgn(0, 0, 6, 24));
    PaintRgnBorder(Bmp.get(), Rgn.Handle, false, Skin->Mask(Index), 0);
    EXPECT_FALSE(Rgn.Has(0, 0));
    EXPECT_FALSE(Rgn.Has(2, 0));
    EXPECT_FALSE(Rgn.Has(5, 0));
    EXPECT_FALSE(Rgn.Has(3, 0));
    EXPECT_TRUE(Rgn.Has(1, 1));
}

TEST_F(ShapedSkin, MasksWithoutMiddleRowsAndHostileImages)
{
    // A masked image whose state is all border (no middle rows): paints
    // without looping.
    TBitmap *Master = Skin->Master();
    for (int y = 14; y < 30; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixelColor(Master, x, y, y < 22 ? RGBc(0, 200, 0) : 0);
    const int NoMiddle = Skin->AddMask(MaskOf(TRect(0, 14, 8, 30), 1, 1, 4, 4, 4, 4));
    auto Bmp = MakeBmp(30, 40);
    FillColor(Bmp.get(), White);
    TRegion Rgn(CreateRectRgn(0, 0, 30, 40));
    PaintRgnBorder(Bmp.get(), Rgn.Handle, true, Skin->Mask(NoMiddle), 0);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(0, 200, 0));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 20), White);
    EXPECT_EQ(PixelColor(Bmp.get(), 29, 39), RGBc(0, 200, 0));

    FillColor(Bmp.get(), White);
    // Outside the master; a negative mask type; no states.
    const struct {
        TRect Image;
        int ImageCount, MaskType;
    } Bad[] = {{TRect(30, 20, 60, 40), 3, 0}, {TRect(0, 0, 36, 12), 3, -1}, {TRect(0, 0, 36, 12), 0, 0}};
    for (const auto &B : Bad) {
        const int I = Skin->AddMask(MaskOf(B.Image, B.ImageCount, B.MaskType, 4, 4, 4, 4));
        PaintRgnBorder(Bmp.get(), Rgn.Handle, true, Skin->Mask(I), 0);
    }
    EXPECT_EQ(PixelColor(Bmp.get(), 15, 15), White);
}

TEST_F(ShapedSkin, CopyMaskRemovesRunsWithoutAddingAnyBack)
{
    // The region already lacks (0, 0)..(2, 0); cutting the same run again
    // must leave it out, not bring it back.
    TRegion Rgn(CreateRectRgn(0, 0, 20, 20));
    TRegion Hole(CreateRectRgn(0, 0, 3, 1));
    CombineRgn(Rgn.Handle, Rgn.Handle, Hole.Handle, RGN_DIFF);
    auto Bmp = MakeBmp(20, 20);
    FillColor(Bmp.get(), White);
    CopyMask(0, 0, 3, 3, 0, 0, 3, 3, Bmp.get(), Rgn.Handle, Skin->Mask(Index), true);
    EXPECT_FALSE(Rgn.Has(0, 0));
    EXPECT_FALSE(Rgn.Has(2, 0));
    EXPECT_FALSE(Rgn.Has(0, 1));
    EXPECT_TRUE(Rgn.Has(1, 1));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), White);
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 3), RGBc(0, 0, 100));
    // Without UpdateRgn the key pixels are copied too and the region stays.
    CopyMask(10, 10, 13, 13, 0, 0, 3, 3, Bmp.get(), Rgn.Handle, Skin->Mask(Index), false);
    EXPECT_EQ(PixelColor(Bmp.get(), 10, 10), Key);
    EXPECT_TRUE(Rgn.Has(10, 10));
    // A negative destination copies nothing.
    CopyMask(-1, 0, 3, 3, 0, 0, 4, 3, Bmp.get(), Rgn.Handle, Skin->Mask(Index), false);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), White);
}

} // namespace
