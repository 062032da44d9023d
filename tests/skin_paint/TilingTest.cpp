// Textures by fill mode: the layouts as pure geometry, then every fill mode
// painted from a coordinate-coded tile and read back pixel by pixel; masked
// and discrete tiling; hostile tiles.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "PaintSkin.h"
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "PngSave.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"

namespace {


const char *const ModeNames[15] = {
    "fmTiled",         "fmStretched",        "fmTiledHorz", "fmTiledVert",    "fmStretchHorz",
    "fmStretchVert",   "fmTileHorBtm",       "fmTileVertRight", "fmStretchHorBtm", "fmStretchVertRight",
    "fmDisTiled",      "fmDiscHorTop",       "fmDiscVertLeft",  "fmDiscHorBottom", "fmDiscVertRight"};

// ---- Geometry ------------------------------------------------------------------------

TEST(TileGrid, TilesFromTheOriginCutToTheArea)
{
    // 25 x 10 with a 10 x 10 tile: tiles at 0 and 10, a 5-pixel column at 20.
    EXPECT_EQ(TileGrid(TRect(0, 0, 25, 10), 10, 10, TPoint(0, 0)),
              (std::vector<TTileBlock>{{{0, 0, 10, 10}, {0, 0, 10, 10}},
                                       {{10, 0, 20, 10}, {0, 0, 10, 10}},
                                       {{20, 0, 25, 10}, {0, 0, 5, 10}}}));
    // An origin left of and above the area: the first tiles show their far parts.
    EXPECT_EQ(TileGrid(TRect(0, 0, 6, 4), 4, 4, TPoint(-1, -3)),
              (std::vector<TTileBlock>{{{0, 0, 3, 1}, {1, 3, 4, 4}},
                                       {{3, 0, 6, 1}, {0, 3, 3, 4}},
                                       {{0, 1, 3, 4}, {1, 0, 4, 3}},
                                       {{3, 1, 6, 4}, {0, 0, 3, 3}}}));
    EXPECT_EQ(TileGrid(TRect(0, 0, 10, 10), 10, 10, TPoint(0, 0)).size(), 1u); // exactly one tile
    EXPECT_TRUE(TileGrid(TRect(0, 0, 10, 10), 0, 10, TPoint(0, 0)).empty());
    EXPECT_TRUE(TileGrid(TRect(0, 0, 0, 10), 4, 4, TPoint(0, 0)).empty());
}

struct TTextureLayoutCase {
    TekFillMode Mode;
    bool Stretched;
    TRect Area;
    TPoint Origin;
    TRect StretchSrc;
    TRect Rest;
};

TEST(TextureLayout, EveryFillModeOverOneRectangle)
{
    // R is 25 x 40 at (2, 3); the tile 10 x 8.
    const TRect R(2, 3, 27, 43);
    const TTextureLayoutCase Cases[] = {
        {fmTiled, false, R, {2, 3}, {}, NoRest},
        {fmStretched, true, R, {}, {0, 0, 10, 8}, NoRest},
        {fmTiledHorz, false, {2, 3, 27, 11}, {2, 3}, {}, {2, 11, 27, 43}},
        {fmTiledVert, false, {2, 3, 12, 43}, {2, 3}, {}, {12, 3, 27, 43}},
        {fmStretchHorz, true, {2, 3, 27, 11}, {}, {0, 0, 10, 8}, {2, 11, 27, 43}},
        {fmStretchVert, true, {2, 3, 12, 43}, {}, {0, 0, 10, 8}, {12, 3, 27, 43}},
        {fmTileHorBtm, false, {2, 35, 27, 43}, {2, 35}, {}, {2, 3, 27, 35}},
        {fmTileVertRight, false, {17, 3, 27, 43}, {17, 3}, {}, {2, 3, 17, 43}},
        {fmStretchHorBtm, true, {2, 35, 27, 43}, {}, {0, 0, 10, 8}, {2, 3, 27, 35}},
        {fmStretchVertRight, true, {17, 3, 27, 43}, {}, {0, 0, 10, 8}, {2, 3, 17, 43}},
        {fmDisTiled, false, R, {2, 3}, {}, NoRest},
        {fmDiscHorTop, false, {2, 3, 27, 11}, {2, 3}, {}, {2, 11, 27, 43}},
        {fmDiscVertLeft, false, {2, 3, 12, 43}, {2, 3}, {}, {12, 3, 27, 43}},
        {fmDiscHorBottom, false, {2, 35, 27, 43}, {2, 35}, {}, {2, 3, 27, 35}},
        {fmDiscVertRight, false, {17, 3, 27, 43}, {17, 3}, {}, {2, 3, 17, 43}},
    };
    for (const auto &C : Cases) {
        const TTileLayout L = TextureLayout(R, 10, 8, C.Mode);
        const char *Name = ModeNames[C.Mode];
        EXPECT_EQ(L.Stretched, C.Stretched) << Name;
        EXPECT_EQ(L.Area, C.Area) << Name;
        EXPECT_EQ(L.Rest, C.Rest) << Name;
        if (C.Stretched) {
            EXPECT_EQ(L.StretchSrc, C.StretchSrc) << Name;
        } else {
            EXPECT_EQ(L.Origin, C.Origin) << Name;
        }
    }
}

TEST(TextureLayout, BandsWiderThanTheRectangleLeaveNothing)
{
    // A 6 x 5 rectangle under a 10 x 8 tile: every band is all of R, and the
    // bottom and right ones show the tile's far rows and columns.
    const TRect R(0, 0, 6, 5);
    TTileLayout L = TextureLayout(R, 10, 8, fmTileHorBtm);
    EXPECT_EQ(L.Area, R);
    EXPECT_EQ(L.Rest, NoRest);
    EXPECT_EQ(L.Blocks(), (std::vector<TTileBlock>{{R, {0, 3, 6, 8}}}));
    L = TextureLayout(R, 10, 8, fmStretchVertRight);
    EXPECT_EQ(L.Blocks(), (std::vector<TTileBlock>{{R, {4, 0, 10, 8}}}));
    EXPECT_EQ(L.Rest, NoRest);
    L = TextureLayout(R, 10, 8, fmTiledHorz);
    EXPECT_EQ(L.Rest, NoRest);
    // 30 x 40 with a 10 x 10 tile, one row: the colour fills the rest.
    EXPECT_EQ(TextureLayout(TRect(0, 0, 30, 40), 10, 10, fmTiledHorz).Rest, TRect(0, 10, 30, 40));
    // Discrete tiles of a plain texture cover all of R: no strip is left unpainted.
    EXPECT_EQ(TextureLayout(TRect(0, 0, 20, 20), 10, 10, fmDisTiled).Blocks().size(), 4u);
    EXPECT_EQ(TextureLayout(TRect(0, 0, 10, 10), 10, 10, fmDisTiled).Blocks().size(), 1u);
    // No tile, an empty rectangle or an unknown mode: R left for the colour.
    EXPECT_EQ(TextureLayout(R, 0, 8, fmTiled).Rest, R);
    EXPECT_TRUE(TextureLayout(R, 0, 8, fmTiled).Blocks().empty());
    EXPECT_EQ(TextureLayout(R, 10, 8, TekFillMode(15)).Rest, R);
}

TEST(DiscreteTiles, WholeTilesAndTheStripsLeft)
{
    TDiscreteTiles D = DiscreteTiles(TRect(0, 0, 25, 27), 10, 10);
    EXPECT_EQ(D.Whole, TRect(0, 0, 20, 20));
    EXPECT_EQ(D.Bottom, TRect(0, 20, 25, 27));
    EXPECT_EQ(D.Right, TRect(20, 0, 25, 27));
    // A rectangle exactly one tile in size gets its tile.
    D = DiscreteTiles(TRect(5, 5, 15, 15), 10, 10);
    EXPECT_EQ(D.Whole, TRect(5, 5, 15, 15));
    EXPECT_TRUE(D.Bottom.IsEmpty());
    EXPECT_TRUE(D.Right.IsEmpty());
    D = DiscreteTiles(TRect(0, 0, 8, 30), 10, 10);
    EXPECT_TRUE(D.Whole.IsEmpty());
    EXPECT_EQ(D.Bottom, TRect(0, 0, 8, 30));
    D = DiscreteTiles(TRect(0, 0, 8, 30), 0, 10);
    EXPECT_TRUE(D.Whole.IsEmpty());
}

// ---- Pixels ---------------------------------------------------------------------------

// A master bitmap whose 10 x 8 tile at (3, 2) codes its own pixels: red 20 +
// x, green 40 + y (tile coordinates), blue 99.
class TextureSkin : public testing::Test {
protected:
    static TColor TileCode(int x, int y) { return RGBc(20 + x, 40 + y, 99); }
    void SetUp() override
    {
        auto Master = MakeBmp(20, 24);
        FillColor(Master.get(), RGBc(1, 1, 1));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                SetPixelColor(Master.get(), 3 + x, 2 + y, TileCode(x, y));
        Skin = std::make_unique<TPaintSkin>(Master.release());
        Index = Skin->AddMask(MaskOf(TRect(3, 2, 13, 10), 1, 0));
    }
    std::unique_ptr<TPaintSkin> Skin;
    int Index = -1;
};

TEST_F(TextureSkin, EveryFillModeReadBack)
{
    const TRect R(2, 3, 27, 43);
    // Every mode's result side by side on one sheet, 31 pixels apart.
    auto Sheet = MakeBmp(15 * 31, 47);
    FillColor(Sheet.get(), RGBc(60, 60, 60));
    for (int m = 0; m < 15; ++m) {
        const TekFillMode Mode = TekFillMode(m);
        auto Bmp = MakeBmp(30, 46);
        FillColor(Bmp.get(), White);
        TRect Rest = R;
        TileBitmap(Bmp->Canvas(), Rest, nullptr, Skin->Mask(Index), Mode);
        const TTileLayout L = TextureLayout(R, 10, 8, Mode);
        EXPECT_EQ(Rest, L.Rest) << ModeNames[m];
        for (const TTileBlock &B : L.Blocks()) {
            if (L.Stretched) {
                // The tile's corners land on the block's corners.
                EXPECT_EQ(PixelColor(Bmp.get(), B.Dst.Left, B.Dst.Top), TileCode(B.Src.Left, B.Src.Top))
                    << ModeNames[m];
                EXPECT_EQ(PixelColor(Bmp.get(), B.Dst.Right - 1, B.Dst.Bottom - 1),
                          TileCode(B.Src.Right - 1, B.Src.Bottom - 1))
                    << ModeNames[m];
                continue;
            }
            for (int y = B.Dst.Top; y < B.Dst.Bottom; ++y)
                for (int x = B.Dst.Left; x < B.Dst.Right; ++x)
                    ASSERT_EQ(PixelColor(Bmp.get(), x, y), TileCode(B.Src.Left + x - B.Dst.Left, B.Src.Top + y - B.Dst.Top))
                        << ModeNames[m] << " at " << x << "," << y;
        }
        // Nothing outside the layout's area is touched.
        for (int y = 0; y < 46; ++y)
            for (int x = 0; x < 30; ++x)
                if (!L.Area.Contains(TPoint(x, y))) {
                    ASSERT_EQ(PixelColor(Bmp.get(), x, y), White) << ModeNames[m] << " at " << x << "," << y;
                }
        // The colour the section painter would put into the rest.
        if (Rest != NoRest)
            FillDC(Bmp->Canvas()->Handle(), Rest, RGBc(255, 220, 150));
        BitBlt(Sheet->Canvas()->Handle(), 31 * m, 0, 30, 46, Bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
    SaveScaledPng(Sheet.get(), "tiling_fill_modes", 3);
}

TEST_F(TextureSkin, OwnGraphicIsTiledWholeWhateverTheMode)
{
    auto Own = MakeBmp(3, 2);
    FillBytes(Own.get(), [](int x, int y, int ch) { return std::uint8_t(ch == 2 ? 100 + x : ch == 1 ? 100 + y : 0); });
    auto Bmp = MakeBmp(12, 9);
    FillColor(Bmp.get(), White);
    TRect R(1, 1, 11, 8);
    TileBitmap(Bmp->Canvas(), R, Own.get(), Skin->Mask(Index), fmStretchVert);
    EXPECT_EQ(R, NoRest);
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 11; ++x)
            ASSERT_EQ(PixelColor(Bmp.get(), x, y), RGBc(100 + (x - 1) % 3, 100 + (y - 1) % 2, 0)) << x << "," << y;
    EXPECT_EQ(PixelColor(Bmp.get(), 11, 8), White);
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), White);
}

TEST_F(TextureSkin, HostileTilesPaintNothingOrFinishQuickly)
{
    auto Bmp = MakeBmp(40, 40);
    FillColor(Bmp.get(), White);
    // No manager, an image outside the master, an image of no extent: R stays.
    for (TRect Image : {TRect(15, 20, 40, 40), TRect(-5, 0, 3, 3), TRect(3, 3, 3, 9), TRect(9, 9, 3, 3)}) {
        const int I = Skin->AddMask(MaskOf(Image, 1, 0));
        TRect R(0, 0, 40, 40);
        TileBitmap(Bmp->Canvas(), R, nullptr, Skin->Mask(I), fmTiled);
        EXPECT_EQ(R, TRect(0, 0, 40, 40));
    }
    TsMaskData Orphan = Skin->Mask(Index);
    Orphan.Manager = nullptr;
    TRect R(0, 0, 40, 40);
    TileBitmap(Bmp->Canvas(), R, nullptr, Orphan, fmTiled);
    EXPECT_EQ(R, TRect(0, 0, 40, 40));
    EXPECT_EQ(PixelColor(Bmp.get(), 20, 20), White);

    // A one-pixel tile over a large image is copied a few dozen times, not a
    // million.
    const int Dot = Skin->AddMask(MaskOf(TRect(5, 5, 6, 6), 1, 0));
    auto Large = MakeBmp(1500, 1200);
    TRect All(0, 0, 1500, 1200);
    const DWORD Start = GetTickCount();
    TileBitmap(Large->Canvas(), All, nullptr, Skin->Mask(Dot), fmTiled);
    EXPECT_LT(GetTickCount() - Start, 2000u);
    EXPECT_EQ(PixelColor(Large.get(), 0, 0), TileCode(2, 3));
    EXPECT_EQ(PixelColor(Large.get(), 1499, 1199), TileCode(2, 3));
    EXPECT_EQ(PixelColor(Large.get(), 777, 555), TileCode(2, 3));
}

TEST_F(TextureSkin, TileBitmapFromOtherRepeatsTheOwnBitmapsArea)
{
    auto Own = MakeBmp(8, 8);
    FillBytes(Own.get(), [](int x, int y, int ch) { return std::uint8_t(ch == 2 ? 10 * x : ch == 1 ? 10 * y : 0); });
    TsMaskData M = MaskOf(TRect(2, 3, 5, 5), 1, 0);
    M.Bmp = std::move(Own);
    const int I = Skin->AddMask(std::move(M));
    auto Bmp = MakeBmp(10, 10);
    FillColor(Bmp.get(), White);
    TileBitmapFromOther(Bmp->Canvas(), TRect(1, 1, 8, 6), Skin->Mask(I));
    EXPECT_EQ(PixelColor(Bmp.get(), 1, 1), RGBc(20, 30, 0));
    EXPECT_EQ(PixelColor(Bmp.get(), 4, 2), RGBc(20, 40, 0));
    EXPECT_EQ(PixelColor(Bmp.get(), 7, 5), RGBc(20, 30, 0));
    EXPECT_EQ(PixelColor(Bmp.get(), 8, 6), White);
}

// A masked texture 4 x 3 (with its opacity below: black, except a key pixel
// at (1, 1)) at (0, 12) of the master.
class MaskedTextureSkin : public TextureSkin {
protected:
    void SetUp() override
    {
        TextureSkin::SetUp();
        TBitmap *Master = Skin->Master();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4; ++x)
                SetPixelColor(Master, x, 12 + y, y < 3 ? RGBc(200 + x, 210 + y, 0) : 0);
        SetPixelColor(Master, 1, 13, Key);
        Masked = Skin->AddMask(MaskOf(TRect(0, 12, 4, 18), 1, 1));
    }
    int Masked = -1;
};

TEST_F(MaskedTextureSkin, TiledCoversTheWholeRectangle)
{
    auto Bmp = MakeBmp(12, 10);
    FillColor(Bmp.get(), White);
    TRect R(1, 1, 11, 9);
    TileMasked(Bmp.get(), R, EmptyCI, Skin->Mask(Masked), fmTiled);
    EXPECT_EQ(R, NoRest);
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 11; ++x) {
            const int tx = (x - 1) % 4, ty = (y - 1) % 3;
            const TColor Want = tx == 1 && ty == 1 ? White : RGBc(200 + tx, 210 + ty, 0);
            ASSERT_EQ(PixelColor(Bmp.get(), x, y), Want) << x << "," << y; // the last row too
        }
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), White);
    EXPECT_EQ(PixelColor(Bmp.get(), 11, 9), White);
}

TEST_F(MaskedTextureSkin, DiscreteTilesAndTheStripsUnderThem)
{
    auto Parent = MakeBmp(30, 30);
    FillBytes(Parent.get(), [](int x, int y, int ch) { return std::uint8_t(ch == 0 ? 50 + x : ch == 1 ? 50 + y : 7); });
    TCacheInfo CI;
    InitCI(CI, Parent.get(), 3, 4);
    auto Bmp = MakeBmp(12, 10);
    FillColor(Bmp.get(), White);
    TRect R(1, 1, 11, 9); // two whole columns of 4, two rows of 3
    TileMasked(Bmp.get(), R, CI, Skin->Mask(Masked), fmDisTiled);
    EXPECT_EQ(R, NoRest);
    EXPECT_EQ(PixelColor(Bmp.get(), 8, 6), RGBc(203, 212, 0));
    // The key pixel of a tile and the strips show the parent under them.
    EXPECT_EQ(PixelColor(Bmp.get(), 2, 2), RGBc(7, 50 + 2 + 4, 50 + 2 + 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 9, 2), RGBc(7, 50 + 2 + 4, 50 + 9 + 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 8), RGBc(7, 50 + 8 + 4, 50 + 3 + 3));
    EXPECT_EQ(PixelColor(Bmp.get(), 0, 0), White);

    // Without a parent image the strips take the parent's colour, and are
    // left alone when there is none (never the key colour).
    FillColor(Bmp.get(), White);
    R = TRect(1, 1, 11, 9);
    CtrlParentColor = RGBc(9, 9, 9);
    TileMasked(Bmp.get(), R, EmptyCI, Skin->Mask(Masked), fmDisTiled);
    CtrlParentColor = Key;
    EXPECT_EQ(PixelColor(Bmp.get(), 10, 8), RGBc(9, 9, 9));
    FillColor(Bmp.get(), White);
    R = TRect(1, 1, 11, 9);
    TileMasked(Bmp.get(), R, EmptyCI, Skin->Mask(Masked), fmDisTiled);
    EXPECT_EQ(PixelColor(Bmp.get(), 10, 8), White);
    EXPECT_EQ(PixelColor(Bmp.get(), 2, 2), White);

    // A rectangle exactly one tile in size gets its tile.
    FillColor(Bmp.get(), White);
    R = TRect(0, 0, 4, 3);
    TileMasked(Bmp.get(), R, EmptyCI, Skin->Mask(Masked), fmDisTiled);
    EXPECT_EQ(PixelColor(Bmp.get(), 3, 2), RGBc(203, 212, 0));
}

// A masked tile of any width mixes every pixel it covers by its own opacity,
// from the area's top-left, cut to the bitmap: narrow tiles (laid out along
// the row first) as wide ones.
TEST(MaskedTiles, EveryPixelIsMixedByItsOpacityWhateverTheTileWidth)
{
    struct TCase {
        int W, H;
        TRect Area;
    };
    const TCase cases[] = {
        {1, 1, TRect(0, 0, 40, 9)},     {2, 14, TRect(3, 1, 37, 16)}, {3, 5, TRect(-7, -2, 33, 11)},
        {15, 4, TRect(5, 0, 41, 8)},    {16, 3, TRect(0, 0, 40, 7)},  {5, 2, TRect(10, 3, 12, 6)},
        {4, 3, TRect(-1, 0, 3, 2)},     {7, 6, TRect(-30, -9, 50, 20)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " over " << c.Area.Left << "," << c.Area.Top);
        // The picture above, the opacity (every value from clear to opaque) below.
        auto Src = MakeBmp(c.W, 2 * c.H);
        FillBytes(Src.get(), [&](int x, int y, int ch) {
            return std::uint8_t(y < c.H ? 40 + 13 * x + 29 * y + 61 * ch : (37 * x + 71 * (y - c.H) + 97 * ch) % 256);
        });
        auto Dst = MakeBmp(40, 16);
        FillBytes(Dst.get(), [](int x, int y, int ch) { return std::uint8_t(7 * x + 17 * y + 101 * ch); });
        auto Want = MakeBmp(40, 16);
        BitBlt(Want->Canvas()->Handle(), 0, 0, 40, 16, Dst->Canvas()->Handle(), 0, 0, SRCCOPY);
        for (int y = std::max<int>(0, c.Area.Top); y < std::min<int>(16, c.Area.Bottom); ++y)
            for (int x = std::max<int>(0, c.Area.Left); x < std::min<int>(40, c.Area.Right); ++x) {
                const int tx = (x - c.Area.Left) % c.W, ty = (y - c.Area.Top) % c.H;
                auto *d = static_cast<std::uint8_t *>(Want->ScanLine(y)) + 3 * x;
                const auto *s = static_cast<std::uint8_t *>(Src->ScanLine(ty)) + 3 * tx;
                const auto *m = static_cast<std::uint8_t *>(Src->ScanLine(ty + c.H)) + 3 * tx;
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = std::uint8_t((d[ch] * unsigned(m[ch]) + s[ch] * (256u - m[ch])) >> 8);
            }
        TileByMask(c.Area, TRect(0, 0, c.W, c.H), Dst.get(), Src.get(), c.H);
        for (int y = 0; y < 16; ++y)
            ASSERT_EQ(std::memcmp(Dst->ScanLine(y), Want->ScanLine(y), 40 * 3), 0) << "row " << y;
    }
}

TEST_F(MaskedTextureSkin, OtherModesPaintNothing)
{
    auto Bmp = MakeBmp(12, 10);
    FillColor(Bmp.get(), White);
    for (TekFillMode Mode : {fmStretched, fmTiledHorz, fmDiscVertRight}) {
        TRect R(1, 1, 11, 9);
        TileMasked(Bmp.get(), R, EmptyCI, Skin->Mask(Masked), Mode);
        EXPECT_EQ(R, TRect(1, 1, 11, 9));
    }
    EXPECT_EQ(PixelColor(Bmp.get(), 5, 5), White);
}

} // namespace
