// Nine-slice painting: the layout as pure geometry (border shrinking, pieces,
// tiles), then border images painted at many sizes and read back pixel by
// pixel against a coordinate-coded master bitmap.
#include <gtest/gtest.h>
#include "PaintSkin.h"
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "PngSave.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"

namespace {


// The colour that codes master pixel (x, y): red x, green y, blue 77.
TColor Code(int x, int y) { return RGBc(x, y, 77); }

// ---- Geometry ----------------------------------------------------------------------

TEST(ShrinkBorders, BordersThatDoNotFitShareTheLoss)
{
    struct Case {
        int Extent, A, B, WantA, WantB;
    } Cases[] = {
        {100, 3, 3, 3, 3}, {5, 4, 4, 3, 2}, {6, 4, 4, 3, 3}, {7, 5, 5, 4, 3},
        {1, 4, 4, 1, 0},   {0, 2, 2, 0, 0}, {3, 0, 6, 0, 3}, {2, -3, 1, 0, 1},
        {4, 3, 2, 3, 1},   {6, 4, 3, 4, 2},
    };
    for (const auto &C : Cases) {
        int A = C.A, B = C.B;
        ShrinkBorders(C.Extent, A, B);
        EXPECT_EQ(A, C.WantA) << C.Extent << " " << C.A << " " << C.B;
        EXPECT_EQ(B, C.WantB) << C.Extent << " " << C.A << " " << C.B;
    }
}

// A border image three states wide, 30 x 10, borders 3 wide, at (5, 3) of a
// 64 x 32 bitmap.
TsMaskData ThreeStates()
{
    TsMaskData M = MaskOf(TRect(5, 3, 35, 13), 3, 0, 3, 2, 3, 2);
    return M;
}

TEST(NineSliceGeometry, StatesBordersAndHostileImages)
{
    const TSize Src{64, 32};
    TNineSlice S;
    ASSERT_TRUE(NineSliceGeometry(ThreeStates(), 2, 100, 10, Src, S));
    EXPECT_EQ(S, (TNineSlice{3, 2, 3, 2, 10, 10, 4, 6, 25, 3}));
    // A state past the last is the last; a negative one the first.
    ASSERT_TRUE(NineSliceGeometry(ThreeStates(), 7, 100, 10, Src, S));
    EXPECT_EQ(S.MX, 25);
    ASSERT_TRUE(NineSliceGeometry(ThreeStates(), -4, 100, 10, Src, S));
    EXPECT_EQ(S.MX, 5);
    // Shrunk to a 5 x 3 destination, the middle of the source grows.
    ASSERT_TRUE(NineSliceGeometry(ThreeStates(), 0, 5, 3, Src, S));
    EXPECT_EQ(S, (TNineSlice{3, 2, 2, 1, 10, 10, 5, 7, 5, 3}));
    // A masked image: a state is half the image's height.
    TsMaskData Masked = MaskOf(TRect(0, 0, 20, 16), 2, 1, 2, 2, 2, 2);
    ASSERT_TRUE(NineSliceGeometry(Masked, 1, 40, 40, Src, S));
    EXPECT_EQ(S, (TNineSlice{2, 2, 2, 2, 10, 8, 6, 4, 10, 0}));
    // Borders wider than a state are kept inside it.
    TsMaskData Wide = MaskOf(TRect(0, 0, 30, 10), 3, 0, 8, 9, 8, -5);
    ASSERT_TRUE(NineSliceGeometry(Wide, 0, 100, 100, Src, S));
    EXPECT_EQ(S.WL + S.WR, 10);
    EXPECT_EQ(S.WR, 2);
    EXPECT_EQ(S.WT, 9);
    EXPECT_EQ(S.WB, 0);

    struct Bad {
        const char *Name;
        TsMaskData M;
        int W, H;
    } Cases[] = {
        {"one pixel wide", ThreeStates(), 1, 50},
        {"one pixel high", ThreeStates(), 50, 1},
        {"no states", MaskOf(TRect(5, 3, 35, 13), 0, 0, 3, 2, 3, 2), 50, 50},
        {"negative states", MaskOf(TRect(5, 3, 35, 13), -2, 0), 50, 50},
        {"negative mask type", MaskOf(TRect(5, 3, 35, 13), 3, -1), 50, 50},
        {"past the bitmap", MaskOf(TRect(40, 0, 70, 10), 3, 0), 50, 50},
        {"left of the bitmap", MaskOf(TRect(-10, 0, 20, 10), 3, 0), 50, 50},
        {"inverted", MaskOf(TRect(30, 10, 0, 0), 3, 0), 50, 50},
        {"states narrower than a pixel", MaskOf(TRect(0, 0, 2, 10), 3, 0), 50, 50},
    };
    for (const auto &C : Cases)
        EXPECT_FALSE(NineSliceGeometry(C.M, 0, C.W, C.H, Src, S)) << C.Name;
}

TEST(NineSlicePieces, ThePiecesOfTheThirdState)
{
    TNineSlice S;
    ASSERT_TRUE(NineSliceGeometry(ThreeStates(), 2, 100, 10, TSize{64, 32}, S));
    const auto P = NineSlicePieces(S, TRect(0, 0, 100, 10));
    ASSERT_EQ(P.size(), 9u);
    // Corners from columns 25..27 and 32..34 of the bitmap: x = 20..22 and
    // 27..29 of the image.
    EXPECT_EQ(P[0], (TSlicePiece{npLeftTop, {25, 3, 28, 5}, {0, 0, 3, 2}}));
    EXPECT_EQ(P[1], (TSlicePiece{npLeft, {25, 5, 28, 11}, {0, 2, 3, 8}}));
    EXPECT_EQ(P[2], (TSlicePiece{npTop, {28, 3, 32, 5}, {3, 0, 97, 2}}));
    EXPECT_EQ(P[3], (TSlicePiece{npLeftBottom, {25, 11, 28, 13}, {0, 8, 3, 10}}));
    EXPECT_EQ(P[4], (TSlicePiece{npBottom, {28, 11, 32, 13}, {3, 8, 97, 10}}));
    EXPECT_EQ(P[5], (TSlicePiece{npRightBottom, {32, 11, 35, 13}, {97, 8, 100, 10}}));
    EXPECT_EQ(P[6], (TSlicePiece{npRightTop, {32, 3, 35, 5}, {97, 0, 100, 2}}));
    EXPECT_EQ(P[7], (TSlicePiece{npRight, {32, 5, 35, 11}, {97, 2, 100, 8}}));
    EXPECT_EQ(P[8], (TSlicePiece{npCentre, {28, 5, 32, 11}, {3, 2, 97, 8}}));
}

// ---- Pixels --------------------------------------------------------------------------

// A skin whose master bitmap codes every pixel's place.
class NineSliceSkin : public testing::Test {
protected:
    void SetUp() override
    {
        auto Master = MakeBmp(64, 32);
        FillBytes(Master.get(), [](int x, int y, int ch) { return std::uint8_t(ch == 2 ? x : ch == 1 ? y : 77); });
        Skin = std::make_unique<TPaintSkin>(Master.release());
    }

    // The master pixel that a tiled nine-slice puts at (x, y) of R: the
    // piece's block repeated from the piece's top-left.
    static bool TiledSource(const TNineSlice &S, const TRect &R, int x, int y, TPoint &From)
    {
        for (const TSlicePiece &P : NineSlicePieces(S, R))
            if (P.Dst.Contains(TPoint(x, y)) && !P.Src.IsEmpty()) {
                From = TPoint(P.Src.Left + (x - P.Dst.Left) % P.Src.Width(),
                              P.Src.Top + (y - P.Dst.Top) % P.Src.Height());
                return true;
            }
        return false;
    }

    std::unique_ptr<TPaintSkin> Skin;
};

TEST_F(NineSliceSkin, CornersKeptAndEdgesTiledAtEverySize)
{
    const int Index = Skin->AddMask(ThreeStates());
    const TsMaskData &M = Skin->Mask(Index);
    const TSize Sizes[] = {{100, 10}, {2, 2}, {5, 3}, {6, 4}, {7, 9}, {31, 17}, {64, 40}, {10, 10}};
    for (int State = 0; State < 3; ++State)
        for (TSize Size : Sizes) {
            // Painted at (2, 1) of a larger bitmap: what lies outside R stays.
            auto Bmp = MakeBmp(Size.cx + 4, Size.cy + 3);
            FillColor(Bmp.get(), White);
            const TRect R(2, 1, 2 + Size.cx, 1 + Size.cy);
            DrawSkinRect(Bmp.get(), R, true, EmptyCI, M, State, false);
            TNineSlice S;
            ASSERT_TRUE(NineSliceGeometry(M, State, Size.cx, Size.cy, TSize{64, 32}, S));
            for (int y = 0; y < Bmp->Height(); ++y)
                for (int x = 0; x < Bmp->Width(); ++x) {
                    TPoint From;
                    const TColor Want = R.Contains(TPoint(x, y)) && TiledSource(S, R, x, y, From)
                                            ? Code(From.X, From.Y)
                                            : White;
                    ASSERT_EQ(PixelColor(Bmp.get(), x, y), Want)
                        << "state " << State << " size " << Size.cx << "x" << Size.cy << " at " << x << "," << y;
                }
            if (State == 2 && Size.cx == 100)
                SaveScaledPng(Bmp.get(), "nineslice_coded_100x10", 6);
        }
}

TEST_F(NineSliceSkin, TheThirdStateAcrossAHundredPixels)
{
    const int Index = Skin->AddMask(ThreeStates());
    auto Bmp = MakeBmp(100, 10);
    DrawSkinRect(Bmp.get(), TRect(0, 0, 100, 10), true, EmptyCI, Skin->Mask(Index), 2, false);
    // Corners from image columns 20..22 and 27..29 (bitmap 25..27, 32..34).
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), Code(25, 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 2, 1), Code(27, 4));
    EXPECT_EQ(PixelColor(Bmp.get(), 97, 0), Code(32, 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 99, 9), Code(34, 12));
    // Top edge tiles of width 4 at 3, 7, ..., 95, the last cut to 2.
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 0), Code(28, 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 94, 0), Code(31, 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 95, 0), Code(28, 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 96, 1), Code(29, 4));
}

TEST_F(NineSliceSkin, StretchedEdgesSpanTheirWholePiece)
{
    TsMaskData M = ThreeStates();
    M.StretchMode = 1;
    const int Index = Skin->AddMask(std::move(M));
    auto Bmp = MakeBmp(100, 10);
    DrawSkinRect(Bmp.get(), TRect(0, 0, 100, 10), true, EmptyCI, Skin->Mask(Index), 0, false);
    // The top edge (94 pixels) shows the 4 source columns 8..11 in order.
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 0), Code(8, 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 96, 0), Code(11, 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), Code(5, 3)); // corners never stretch
}

TEST_F(NineSliceSkin, KeyColouredCornersShowTheParentOnlyWithUpdateTrans)
{
    // Left-top corner pixel (0, 0) of state 0 is key coloured, and so is one
    // pixel of the top edge.
    SetPixelColor(Skin->Master(), 5, 3, Key);
    SetPixelColor(Skin->Master(), 9, 3, Key);
    const int Index = Skin->AddMask(ThreeStates());
    auto Parent = MakeBmp(50, 50);
    FillColor(Parent.get(), RGBc(1, 2, 3));
    TCacheInfo CI;
    InitCI(CI, Parent.get(), 10, 10);

    auto Bmp = MakeBmp(20, 10);
    FillColor(Bmp.get(), White);
    DrawSkinRect(Bmp.get(), TRect(0, 0, 20, 10), true, CI, Skin->Mask(Index), 0, true);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(1, 2, 3));
    // A key pixel of an edge shows what the bitmap held, never the key colour.
    EXPECT_EQ(PixelColor(Bmp.get(), 4, 0), White);
    EXPECT_EQ(PixelColor(Bmp.get(), 5, 0), Code(10, 3));

    FillColor(Bmp.get(), White);
    DrawSkinRect(Bmp.get(), TRect(0, 0, 20, 10), true, CI, Skin->Mask(Index), 0, false);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), White);
}

TEST_F(NineSliceSkin, CentreOnlyWhenFillingAndWithoutBorderWidth)
{
    TsMaskData Framed = ThreeStates();
    Framed.BorderWidth = 2;
    const int Plain = Skin->AddMask(ThreeStates());
    const int WithWidth = Skin->AddMask(std::move(Framed));
    auto Bmp = MakeBmp(20, 20);
    const TPoint Centre(10, 10);

    FillColor(Bmp.get(), White);
    DrawSkinRect(Bmp.get(), TRect(0, 0, 20, 20), false, EmptyCI, Skin->Mask(Plain), 0, false);
    EXPECT_EQ(PixelColor(Bmp.get(), Centre.X, Centre.Y), White);
    EXPECT_NE(PixelColor(Bmp.get(), 10, 0), White);

    DrawSkinRect(Bmp.get(), TRect(0, 0, 20, 20), true, EmptyCI, Skin->Mask(WithWidth), 0, false);
    EXPECT_EQ(PixelColor(Bmp.get(), Centre.X, Centre.Y), White);

    DrawSkinRect(Bmp.get(), TRect(0, 0, 20, 20), true, EmptyCI, Skin->Mask(Plain), 0, false);
    EXPECT_NE(PixelColor(Bmp.get(), Centre.X, Centre.Y), White);
}

TEST_F(NineSliceSkin, MaskedBorderBlendsByItsOpacityPicture)
{
    // A 2-state masked image 20 x 12 at (0, 14): pictures on rows 14..19,
    // opacity on rows 20..25; no middle rows (WT + WB = 6).
    TBitmap *Master = Skin->Master();
    for (int y = 14; y < 26; ++y)
        for (int x = 0; x < 20; ++x)
            SetPixelColor(Master, x, y, y < 20 ? Code(x, y) : (x == 1 ? White : 0));
    SetPixelColor(Master, 0, 14, Key);
    const int Index = Skin->AddMask(MaskOf(TRect(0, 14, 20, 26), 2, 1, 2, 3, 2, 3));
    auto Parent = MakeBmp(40, 40);
    FillColor(Parent.get(), RGBc(9, 8, 7));
    TCacheInfo CI;
    InitCI(CI, Parent.get(), 0, 0);

    auto Bmp = MakeBmp(30, 40);
    FillColor(Bmp.get(), White);
    DrawSkinRect(Bmp.get(), TRect(0, 0, 30, 40), true, CI, Skin->Mask(Index), 0, false);
    SaveScaledPng(Bmp.get(), "nineslice_masked_no_middle", 6);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), RGBc(9, 8, 7));   // key corner pixel: the parent
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 0), RGBc(254, 254, 254)); // opacity white: Bmp kept
    EXPECT_EQ(PixelColor(Bmp.get(), 2, 1), Code(2, 15));     // opacity black: the picture
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 20), White);          // no middle rows: no side edges
    EXPECT_EQ(PixelColor(Bmp.get(), 10, 39), Code(4, 19));   // bottom edge, tiled from x = 2
}

TEST_F(NineSliceSkin, HostileImagesPaintNothing)
{
    TsMaskData Cases[] = {
        MaskOf(TRect(5, 3, 35, 13), 0, 0, 3, 2, 3, 2),
        MaskOf(TRect(5, 3, 35, 13), 3, -1, 3, 2, 3, 2),
        MaskOf(TRect(40, 20, 100, 60), 3, 0, 3, 2, 3, 2),
        MaskOf(TRect(-30, -3, 10, 13), 3, 1, 3, 2, 3, 2),
        MaskOf(TRect(5, 3, 35, 13), 3, 0, -7, -7, -7, -7),
    };
    auto Bmp = MakeBmp(40, 30);
    FillColor(Bmp.get(), White);
    for (std::size_t i = 0; i < 4; ++i) {
        const int Index = Skin->AddMask(std::move(Cases[i]));
        DrawSkinRect(Bmp.get(), TRect(0, 0, 40, 30), true, EmptyCI, Skin->Mask(Index), 1, true);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(PixelColor(Bmp.get(), x, y), White) << i;
    }
    // Negative border widths count as none: the whole state is middle.
    const int Index = Skin->AddMask(std::move(Cases[4]));
    DrawSkinRect(Bmp.get(), TRect(0, 0, 40, 30), true, EmptyCI, Skin->Mask(Index), 0, true);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), Code(5, 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 12, 11), Code(7, 4));
    // No manager, a rectangle of one pixel.
    TsMaskData Orphan = ThreeStates();
    FillColor(Bmp.get(), White);
    DrawSkinRect(Bmp.get(), TRect(0, 0, 40, 30), true, EmptyCI, Orphan, 0, true);
    const int Good = Skin->AddMask(ThreeStates());
    DrawSkinRect(Bmp.get(), TRect(0, 0, 1, 30), true, EmptyCI, Skin->Mask(Good), 0, true);
    DrawSkinRect(Bmp.get(), TRect(0, 0, 30, 1), true, EmptyCI, Skin->Mask(Good), 0, true);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), White);
    // A rectangle reaching past the bitmap is cut to it: (0, 0) lies in the
    // centre, 7 and 8 pixels from its top-left, tiled by 4 x 6.
    DrawSkinRect(Bmp.get(), TRect(-10, -10, 60, 50), true, EmptyCI, Skin->Mask(Good), 0, true);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), Code(11, 7));
}

TEST_F(NineSliceSkin, SmallFormTakesAThirdOfTheStateAsBorder)
{
    // 3 states of 9 x 9: borders of 3 each way.
    const int Index = Skin->AddMask(MaskOf(TRect(0, 0, 27, 9), 3, 0));
    auto Bmp = MakeBmp(20, 20);
    DrawSmallSkinRect(Bmp.get(), TRect(0, 0, 20, 20), true, EmptyCI, Skin->Mask(Index), 1);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), Code(9, 0));
    EXPECT_EQ(PixelColor(Bmp.get(), 19, 19), Code(17, 8));
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 3), Code(12, 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 6, 6), Code(12, 3)); // centre tiled by 3
}

} // namespace
