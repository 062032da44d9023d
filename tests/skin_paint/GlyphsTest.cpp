// Glyphs, the repair of transparent corners and the disabled look, read back
// pixel by pixel.
#include <gtest/gtest.h>
#include "ImgList.h"
#include "PaintSkin.h"
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "PngSave.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"

namespace {


// A master bitmap 60 x 20 holding:
//  - at (0, 0): a keyed glyph of 3 states, 4 x 4 each, state k coloured with
//    red 10 + k and green = column within the state; pixel (0, 0) of each
//    state is key coloured; one pixel black;
//  - at (20, 0): a masked glyph of 1 state 4 x 4 (rows 0..3 picture black,
//    rows 4..7 opacity: column 0 = 200, column 1 = 0, columns 2, 3 = 255).
class GlyphSkin : public testing::Test {
protected:
    void SetUp() override
    {
        auto Master = MakeBmp(60, 20);
        FillColor(Master.get(), RGBc(1, 1, 1));
        for (int k = 0; k < 3; ++k)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    SetPixelColor(Master.get(), 4 * k + x, y, x == 0 && y == 0 ? Key : RGBc(10 + k, x, y));
        SetPixelColor(Master.get(), 1, 1, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                SetPixelColor(Master.get(), 20 + x, y, y < 4 ? 0 : Grey(x == 0 ? 200 : x == 1 ? 0 : 255));
        Skin = std::make_unique<TPaintSkin>(Master.release());
        Keyed = Skin->AddMask(MaskOf(TRect(0, 0, 12, 4), 3, 0));
        Masked = Skin->AddMask(MaskOf(TRect(20, 0, 24, 8), 1, 1));
        Bmp = MakeBmp(8, 8);
        FillColor(Bmp.get(), White);
    }
    std::unique_ptr<TPaintSkin> Skin;
    int Keyed = -1, Masked = -1;
    std::unique_ptr<TBitmap> Bmp;
};

TEST_F(GlyphSkin, StatePastTheLastDrawsTheLast)
{
    DrawSkinGlyph(Bmp.get(), TPoint(2, 2), 5, 1, Skin->Mask(Keyed));
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 2), RGBc(12, 1, 0));
    EXPECT_EQ(PixelColor(Bmp.get(), 2, 2), White); // key pixel left out
    EXPECT_EQ(PixelColor(Bmp.get(), 6, 2), White);
    DrawSkinGlyph(Bmp.get(), TPoint(2, 2), -3, 1, Skin->Mask(Keyed));
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 2), RGBc(10, 1, 0));
}

TEST_F(GlyphSkin, NegativePlaceCutsTheGlyph)
{
    DrawSkinGlyph(Bmp.get(), TPoint(-2, -1), 1, 1, Skin->Mask(Keyed));
    // Column 0 of Bmp shows column 2 of state 1, row 0 its row 1.
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(11, 2, 1));
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 2), RGBc(11, 3, 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 2, 0), White);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 3), White);
}

TEST_F(GlyphSkin, KeyedGlyphOpaqueOrHalfFaded)
{
    DrawSkinGlyph(Bmp.get(), TPoint(0, 0), 0, 0, Skin->Mask(Keyed));
    // Black over white, half and half: Round(127.5) is the even 128.
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 1), Grey(128));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), White);
    FillColor(Bmp.get(), White);
    DrawSkinGlyph(Bmp.get(), TPoint(0, 0), 0, 1, Skin->Mask(Keyed));
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 1), 0);
}

TEST_F(GlyphSkin, MaskedGlyphFadedRaisesTheOpacity)
{
    DrawSkinGlyph(Bmp.get(), TPoint(0, 0), 0, 1, Skin->Mask(Masked));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), Grey(255 * 200 >> 8));
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 0), 0);
    EXPECT_EQ(PixelColor(Bmp.get(), 2, 0), Grey(254));
    FillColor(Bmp.get(), White);
    // Faded: 200 acts as 255, 0 as 100.
    DrawSkinGlyph(Bmp.get(), TPoint(0, 0), 0, 0, Skin->Mask(Masked));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), Grey(254));
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 0), Grey(255 * 100 >> 8));
}

TEST_F(GlyphSkin, OwnBitmapOfAKeyedImageIsOpaqueWhateverTheMode)
{
    auto Own = MakeBmp(4, 2);
    FillColor(Own.get(), RGBc(0, 0, 200));
    SetPixelColor(Own.get(), 3, 1, Key);
    TsMaskData M = MaskOf(TRect(0, 0, 4, 2), 2, 0);
    M.Bmp = std::move(Own);
    const int Index = Skin->AddMask(std::move(M));
    DrawSkinGlyph(Bmp.get(), TPoint(1, 1), 1, 0, Skin->Mask(Index));
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 1), RGBc(0, 0, 200));
    EXPECT_EQ(PixelColor(Bmp.get(), 2, 2), White); // key
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 1), White); // one state 2 wide
}

TEST_F(GlyphSkin, NoStatesOrNoSourceDrawNothing)
{
    TsMaskData None = Skin->Mask(Keyed);
    None.ImageCount = 0;
    DrawSkinGlyph(Bmp.get(), TPoint(0, 0), 0, 1, None);
    TsMaskData Orphan = Skin->Mask(Keyed);
    Orphan.Manager = nullptr;
    DrawSkinGlyph(Bmp.get(), TPoint(0, 0), 0, 1, Orphan);
    TsMaskData Outside = Skin->Mask(Masked);
    Outside.R = TRect(58, 18, 66, 34);
    DrawSkinGlyph(Bmp.get(), TPoint(0, 0), 0, 1, Outside);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(PixelColor(Bmp.get(), x, y), White) << x << "," << y;
}

TEST_F(GlyphSkin, BlendGlyphByMaskClipsAllFourSides)
{
    // A destination that begins left of and above the bitmap takes the
    // glyph's lower-right part; one past the right edge only what fits.
    BlendGlyphByMask(TRect(-1, -2, 2, 1), TRect(20, 0, 23, 3), Bmp.get(), Skin->Master(), Key, 1,
                     Skin->Mask(Masked));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), 0);          // glyph column 1: opacity 0
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 0), Grey(254));  // glyph column 2: opacity 255
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 2), White);
    BlendGlyphByMask(TRect(6, 6, 9, 9), TRect(20, 0, 23, 3), Bmp.get(), Skin->Master(), Key, 1,
                     Skin->Mask(Masked));
    EXPECT_EQ(PixelColor(Bmp.get(), 7, 7), 0);
}

// ---- Corner repair ----------------------------------------------------------------------

// A 3-state keyed border image 30 x 10 with borders of 3, whose corners each
// hold key pixels at their outer and inner columns and rows, so that
// borders shrunk for a narrow control move key pixels in or out of them.
class CornerSkin : public testing::Test {
protected:
    void SetUp() override
    {
        auto Master = MakeBmp(40, 24);
        FillBytes(Master.get(), [](int x, int y, int ch) { return std::uint8_t(ch == 2 ? 4 * x : ch == 1 ? 8 * y : 9); });
        for (int k = 0; k < 3; ++k)
            for (int y : {0, 2, 7, 9})
                for (int x : {0, 2, 7, 9})
                    SetPixelColor(Master.get(), 10 * k + x, y, Key);
        Skin = std::make_unique<TPaintSkin>(Master.release());
        Index = Skin->AddMask(MaskOf(TRect(0, 0, 30, 10), 3, 0, 3, 3, 3, 3));
        OldParent = MakeBmp(60, 40);
        FillColor(OldParent.get(), RGBc(200, 0, 0));
        NewParent = MakeBmp(60, 40);
        FillBytes(NewParent.get(), [](int x, int y, int ch) { return std::uint8_t(ch == 0 ? x : ch == 1 ? y : 50); });
    }
    TCacheInfo At(TBitmap *Parent, int X, int Y)
    {
        TCacheInfo CI;
        InitCI(CI, Parent, X, Y);
        return CI;
    }
    std::unique_ptr<TPaintSkin> Skin;
    int Index = -1;
    std::unique_ptr<TBitmap> OldParent, NewParent;
};

TEST_F(CornerSkin, RepairEqualsARepaintOverTheNewParentAtEverySize)
{
    // Narrow controls shrink their borders; the repair must find the same
    // corners the painter drew.
    const TSize Sizes[] = {{40, 8}, {7, 5}, {6, 4}, {5, 3}, {4, 2}, {3, 7}, {2, 2}, {9, 12}};
    for (TSize Size : Sizes)
        for (int State = 0; State < 3; ++State) {
            const TRect R(0, 0, Size.cx, Size.cy);
            auto Cache = MakeBmp(Size.cx, Size.cy);
            DrawSkinRect(Cache.get(), R, true, At(OldParent.get(), 5, 6), Skin->Mask(Index), State, true);
            UpdateCacheCorners(Cache.get(), Skin->Mask(Index), State, AllCorners, At(NewParent.get(), 5, 6), Key);
            auto Repaint = MakeBmp(Size.cx, Size.cy);
            DrawSkinRect(Repaint.get(), R, true, At(NewParent.get(), 5, 6), Skin->Mask(Index), State, true);
            ASSERT_EQ(Snapshot(Cache.get()), Snapshot(Repaint.get()))
                << Size.cx << "x" << Size.cy << " state " << State;
        }
}

TEST_F(CornerSkin, OnlyTheChosenCornersAndOnlyKeyPixels)
{
    auto Paint = [this] {
        auto Bmp = MakeBmp(20, 10);
        DrawSkinRect(Bmp.get(), TRect(0, 0, 20, 10), true, At(OldParent.get(), 0, 0), Skin->Mask(Index), 0, true);
        return Bmp;
    };
    auto Cache = Paint(), Before = Paint();
    UpdateCacheCorners(Cache.get(), Skin->Mask(Index), 0, {scRightTop}, EmptyCI, RGBc(0, 0, 99));
    // The right-top corner's four key pixels take the colour; nothing else moves.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool Repaired = (y == 0 || y == 2) && (x == 17 || x == 19);
            ASSERT_EQ(PixelColor(Cache.get(), x, y), Repaired ? RGBc(0, 0, 99) : PixelColor(Before.get(), x, y))
                << x << "," << y;
        }
}

TEST_F(CornerSkin, NothingForTinyCachesOrWithoutParent)
{
    auto Thin = MakeBmp(1, 10);
    FillColor(Thin.get(), White);
    UpdateCacheCorners(Thin.get(), Skin->Mask(Index), 0, AllCorners, EmptyCI, 0);
    EXPECT_EQ(PixelColor(Thin.get(), 0, 0), White);
    auto Cache = MakeBmp(20, 10);
    FillColor(Cache.get(), White);
    UpdateCacheCorners(Cache.get(), Skin->Mask(Index), 0, AllCorners, EmptyCI, Key);
    EXPECT_EQ(PixelColor(Cache.get(), 0, 0), White);
}

// ---- Disabled look --------------------------------------------------------------------------

TEST(BmpDisabledKind, BlendedOverTheParentColourOrImage)
{
    auto Bmp = MakeBmp(4, 4);
    FillColor(Bmp.get(), 0);
    TControl Parent(nullptr);
    Parent.SetColor(clWhite);
    BmpDisabledKind(Bmp.get(), {dkBlended}, &Parent, EmptyCI, TPoint(0, 0));
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 3), Grey(128));

    // ParentCenterColor stands in for the parent's colour.
    FillColor(Bmp.get(), 0);
    ParentCenterColor = RGBc(0, 0, 100);
    BmpDisabledKind(Bmp.get(), {dkBlended}, &Parent, EmptyCI, TPoint(0, 0));
    ParentCenterColor = Key;
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(0, 0, 50));

    // The parent's image under the control: 40 % of the image kept.
    auto ParentImage = MakeBmp(20, 20);
    FillBytes(ParentImage.get(), [](int x, int y, int ch) { return std::uint8_t(ch == 2 ? 10 * x : ch == 1 ? 10 * y : 0); });
    FillColor(Bmp.get(), RGBc(100, 100, 100));
    TCacheInfo CI;
    InitCI(CI, ParentImage.get(), 2, 3);
    BmpDisabledKind(Bmp.get(), {dkBlended}, &Parent, CI, TPoint(4, 1));
    // Pixel (0, 0) lies over parent (6, 4): Round(s - (s - d) * 0.4).
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(76, 64, 40));
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 3), RGBc(94, 82, 40));
}

TEST(BmpDisabledKind, GreyedFirstThenBlended)
{
    auto Bmp = MakeBmp(2, 2);
    FillColor(Bmp.get(), RGBc(255, 0, 0));
    BmpDisabledKind(Bmp.get(), {dkGrayed}, nullptr, EmptyCI, TPoint(0, 0));
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 1), Grey(85));
    FillColor(Bmp.get(), RGBc(255, 0, 0));
    ParentCenterColor = RGBc(255, 255, 255);
    BmpDisabledKind(Bmp.get(), {dkGrayed, dkBlended}, nullptr, EmptyCI, TPoint(0, 0));
    ParentCenterColor = Key;
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), Grey(170));
}

TEST(CopyImage, ImageListImageOverTheKeyColour)
{
    TImageList List(nullptr, 6, 5);
    auto Image = MakeBmp(6, 5);
    FillColor(Image.get(), RGBc(0, 128, 0));
    SetPixelColor(Image.get(), 0, 0, RGBc(1, 2, 3));
    List.AddMasked(Image.get(), RGBc(1, 2, 3));
    List.SetBkColor(clNone);
    TBitmap Bmp;
    Bmp.SetPixelFormat(pf24bit);
    CopyImage(&Bmp, &List, 0);
    EXPECT_EQ(Bmp.Width(), 6);
    EXPECT_EQ(Bmp.Height(), 5);
    EXPECT_EQ(PixelColor(&Bmp, 0, 0), Key);
    EXPECT_EQ(PixelColor(&Bmp, 3, 3), RGBc(0, 128, 0));
    List.SetBkColor(RGBc(7, 7, 7));
    CopyImage(&Bmp, &List, 0);
    EXPECT_EQ(PixelColor(&Bmp, 0, 0), RGBc(7, 7, 7));
}

} // namespace
