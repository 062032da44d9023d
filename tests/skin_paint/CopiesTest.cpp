// Keyed and masked copies: their extents as pure geometry, then the pixels of
// each copy read back, with the parent image, the parent colour and hostile
// rectangles that reach outside the bitmaps.
#include <gtest/gtest.h>
#include <cstdlib>
#include "Forms.h"
#include "PaintSkin.h"
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "PngSave.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"

namespace {


// Sets the parent colour for one test and clears it again.
struct TParentColourScope {
    explicit TParentColourScope(TColor C) { CtrlParentColor = C; }
    ~TParentColourScope() { CtrlParentColor = Key; }
};

TCacheInfo ReadyCI(TBitmap *Bmp, int X, int Y)
{
    TCacheInfo CI;
    InitCI(CI, Bmp, X, Y);
    return CI;
}

// A masked image W x H: the picture on top, its opacity picture below.
std::unique_ptr<TBitmap> MaskedImage(int W, int H, TColor Picture, TColor Opacity)
{
    auto Bmp = MakeBmp(W, 2 * H);
    for (int y = 0; y < 2 * H; ++y)
        for (int x = 0; x < W; ++x)
            SetPixelColor(Bmp.get(), x, y, y < H ? Picture : Opacity);
    return Bmp;
}

// ---- Geometry ----------------------------------------------------------------------

struct TMaskedCase {
    const char *Name;
    TRect Dst, Src;
    TSize DstSize, SrcSize;
    int Offset;
    bool Copies;
    TCopyExtent Expected;
};

TEST(MaskedCopyExtent, ClipsBothRectanglesAndTheOpacityRows)
{
    const TMaskedCase Cases[] = {
        {"inside", {2, 3, 6, 5}, {0, 0, 4, 2}, {10, 10}, {10, 10}, 5, true, {2, 3, 0, 0, 4, 2}},
        {"smaller of the two", {0, 0, 8, 8}, {1, 1, 4, 3}, {10, 10}, {10, 10}, 5, true, {0, 0, 1, 1, 3, 2}},
        {"destination left of 0", {-3, 0, 10, 5}, {0, 0, 13, 5}, {10, 10}, {13, 10}, 5, true, {0, 0, 3, 0, 10, 5}},
        {"source left of 0", {0, 0, 5, 5}, {-2, 0, 3, 5}, {10, 10}, {10, 10}, 5, true, {2, 0, 0, 0, 3, 5}},
        {"both left of 0", {-3, -1, 4, 4}, {-5, 0, 2, 5}, {10, 10}, {10, 10}, 5, true, {2, 0, 0, 1, 2, 4}},
        {"right edge of destination", {8, 0, 14, 2}, {0, 0, 6, 2}, {10, 10}, {10, 10}, 5, true, {8, 0, 0, 0, 2, 2}},
        {"bottom of source", {0, 0, 4, 8}, {0, 7, 4, 15}, {10, 10}, {10, 10}, 0, true, {0, 0, 0, 7, 4, 3}},
        {"opacity rows past the source", {0, 0, 4, 4}, {0, 0, 4, 4}, {10, 10}, {10, 6}, 4, true, {0, 0, 0, 0, 4, 2}},
        {"source entirely outside", {0, 0, 4, 4}, {50, 50, 54, 54}, {10, 10}, {10, 10}, 5, false, {}},
        {"empty destination", {4, 4, 4, 8}, {0, 0, 4, 4}, {10, 10}, {10, 10}, 5, false, {}},
        {"inverted source", {0, 0, 4, 4}, {4, 4, 0, 0}, {10, 10}, {10, 10}, 5, false, {}},
        {"negative opacity offset", {0, 0, 4, 4}, {0, 0, 4, 4}, {10, 10}, {10, 10}, -2, false, {}},
        {"huge numbers", {0, 0, 4, 4}, {-2147483647, 0, 2147483647, 4}, {10, 10}, {10, 10}, 5, false, {}},
    };
    for (const auto &C : Cases) {
        TCopyExtent E;
        EXPECT_EQ(MaskedCopyExtent(C.Dst, C.Src, C.DstSize, C.SrcSize, C.Offset, E), C.Copies) << C.Name;
        if (C.Copies) {
            EXPECT_EQ(E, C.Expected) << C.Name;
        }
    }
}

struct TKeyedCase {
    const char *Name;
    int X, Y;
    TRect R; // inclusive
    TSize DstSize, SrcSize;
    bool Copies;
    TCopyExtent Expected;
};

TEST(KeyedCopyExtent, InclusiveRectangleCutToBothBitmaps)
{
    const TKeyedCase Cases[] = {
        {"R (0, 0, 3, 3) is 4 x 4", 1, 1, {0, 0, 3, 3}, {10, 10}, {10, 10}, true, {1, 1, 0, 0, 4, 4}},
        {"source edge raised to 0 moves the destination", 2, 2, {-2, -1, 3, 3}, {10, 10}, {10, 10}, true,
         {4, 3, 0, 0, 4, 4}},
        {"right and bottom lowered to the source", 0, 0, {5, 5, 20, 20}, {10, 10}, {8, 8}, true, {0, 0, 5, 5, 3, 3}},
        {"destination left of 0", -2, 0, {0, 0, 4, 0}, {10, 10}, {10, 10}, true, {0, 0, 2, 0, 3, 1}},
        {"destination past the right edge", 8, 9, {0, 0, 4, 4}, {10, 10}, {10, 10}, true, {8, 9, 0, 0, 2, 1}},
        {"outside the destination", 10, 0, {0, 0, 4, 4}, {10, 10}, {10, 10}, false, {}},
        {"outside the source", 0, 0, {10, 0, 12, 4}, {10, 10}, {10, 10}, false, {}},
    };
    for (const auto &C : Cases) {
        TCopyExtent E;
        EXPECT_EQ(KeyedCopyExtent(C.X, C.Y, C.R, C.DstSize, C.SrcSize, E), C.Copies) << C.Name;
        if (C.Copies) {
            EXPECT_EQ(E, C.Expected) << C.Name;
        }
    }
}

// ---- Masked copies -------------------------------------------------------------------

TEST(CopyByMask, OpacityRuleReadBack)
{
    // Black opacity shows the picture exactly; white keeps the destination,
    // which the shift leaves one step lower (255 over black gives 254).
    auto Dst = MakeBmp(4, 4);
    FillColor(Dst.get(), White);
    auto Shown = MaskedImage(4, 4, RGBc(10, 200, 30), 0);
    CopyByMask(TRect(0, 0, 4, 4), TRect(0, 0, 4, 4), Dst.get(), Shown.get(), EmptyCI, false);
    EXPECT_EQ(PixelColor(Dst.get(), 3, 3), RGBc(10, 200, 30));

    FillColor(Dst.get(), White);
    auto Kept = MaskedImage(4, 4, 0, White);
    CopyByMask(TRect(0, 0, 4, 4), TRect(0, 0, 4, 4), Dst.get(), Kept.get(), EmptyCI, false);
    EXPECT_EQ(PixelColor(Dst.get(), 0, 0), RGBc(254, 254, 254));

    // Half opacity per channel: (d * m + s * (256 - m)) shr 8.
    FillColor(Dst.get(), RGBc(200, 100, 0));
    auto Half = MaskedImage(4, 4, RGBc(0, 50, 255), RGBc(128, 64, 192));
    CopyByMask(TRect(0, 0, 4, 4), TRect(0, 0, 4, 4), Dst.get(), Half.get(), EmptyCI, false);
    EXPECT_EQ(PixelColor(Dst.get(), 1, 2),
              RGBc((200 * 128 + 0 * 128) >> 8, (100 * 64 + 50 * 192) >> 8, (0 * 192 + 255 * 64) >> 8));
}

TEST(CopyByMask, ShiftedDestinationTakesTheMatchingColumns)
{
    // Source column x holds red x; DstRect (-3, 0, 10, 5) from SrcRect
    // (0, 0, 13, 5) into a 10-wide bitmap: source columns 3..12 land on 0..9.
    auto Src = MakeBmp(13, 10);
    FillBytes(Src.get(), [](int x, int y, int ch) { return std::uint8_t(y < 5 && ch == 2 ? x : 0); });
    auto Dst = MakeBmp(10, 6);
    FillColor(Dst.get(), White);
    CopyByMask(TRect(-3, 0, 10, 5), TRect(0, 0, 13, 5), Dst.get(), Src.get(), EmptyCI, false);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(PixelColor(Dst.get(), x, y), RGBc(x + 3, 0, 0)) << x << "," << y;
    EXPECT_EQ(PixelColor(Dst.get(), 0, 5), White);
}

class CopyByMaskCore : public testing::Test {
protected:
    // A 4 x 2 image of master-bitmap kind: left half key-coloured, right half
    // green; opacity 0 everywhere.
    void SetUp() override
    {
        Image = MaskedImage(4, 2, 0x00FF00, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                SetPixelColor(Image.get(), x, y, Key);
        Mask = MaskOf(TRect(0, 0, 4, 4), 1, 1);
        Dst = MakeBmp(4, 2);
        FillColor(Dst.get(), RGBc(1, 2, 3));
    }
    void Copy(const TCacheInfo &CI, bool UpdateTrans)
    {
        CopyByMask(TRect(0, 0, 4, 2), TRect(0, 0, 4, 2), Dst.get(), Image.get(), CI, UpdateTrans, Mask);
    }
    std::unique_ptr<TBitmap> Image, Dst;
    TsMaskData Mask;
};

TEST_F(CopyByMaskCore, WithoutUpdateTransKeyPixelsAreBlendedLikeAnyOther)
{
    Copy(EmptyCI, false);
    EXPECT_EQ(PixelColor(Dst.get(), 0, 0), Key);
    EXPECT_EQ(PixelColor(Dst.get(), 3, 1), 0x00FF00);
}

TEST_F(CopyByMaskCore, ParentColourFillsKeyPixels)
{
    TParentColourScope Scope(RGBc(32, 64, 128));
    Copy(EmptyCI, true);
    // Bytes B, G, R in the destination.
    const std::uint8_t *p = Px(Dst.get(), 1, 1);
    EXPECT_EQ(p[0], 128);
    EXPECT_EQ(p[1], 64);
    EXPECT_EQ(p[2], 32);
    EXPECT_EQ(PixelColor(Dst.get(), 2, 0), 0x00FF00);
}

TEST_F(CopyByMaskCore, NoParentColourKeepsTheDestinationNeverTheKey)
{
    Copy(EmptyCI, true);
    EXPECT_EQ(PixelColor(Dst.get(), 0, 0), RGBc(1, 2, 3));
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), RGBc(1, 2, 3));
}

TEST_F(CopyByMaskCore, ParentImageAtTheControlsPlace)
{
    for (TPixelFormat Format : {pf24bit, pf32bit}) {
        // Parent pixel (x, y) holds red x, green y; the control lies at (5, 7).
        auto Parent = MakeBmp(20, 20, TRowOrder::BottomUp, Format);
        FillBytes(Parent.get(), [](int x, int y, int ch) { return std::uint8_t(ch == 2 ? x : ch == 1 ? y : 0); });
        SetUp();
        Copy(ReadyCI(Parent.get(), 5, 7), true);
        EXPECT_EQ(PixelColor(Dst.get(), 0, 0), RGBc(5, 7, 0));
        EXPECT_EQ(PixelColor(Dst.get(), 1, 1), RGBc(6, 8, 0));
        EXPECT_EQ(PixelColor(Dst.get(), 3, 1), 0x00FF00);
    }
}

TEST_F(CopyByMaskCore, ParentPixelsOutsideTheParentKeepTheDestination)
{
    auto Parent = MakeBmp(3, 3);
    FillColor(Parent.get(), White);
    Copy(ReadyCI(Parent.get(), -1, 2), true);
    EXPECT_EQ(PixelColor(Dst.get(), 0, 0), RGBc(1, 2, 3)); // parent column -1
    EXPECT_EQ(PixelColor(Dst.get(), 1, 0), White);         // parent (0, 2)
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), RGBc(1, 2, 3)); // parent row 3
}

TEST_F(CopyByMaskCore, UnreadableParentCopiesNothing)
{
    TBitmap Parent;
    Parent.SetPixelFormat(pf8bit);
    Parent.SetSize(8, 8);
    const std::string Before = Snapshot(Dst.get());
    Copy(ReadyCI(&Parent, 0, 0), true);
    EXPECT_EQ(Snapshot(Dst.get()), Before);
}

TEST(CopyByMaskShort, KeyPixelsTakeTheParentOnlyWhenAsked)
{
    auto Image = MaskedImage(2, 2, Key, 0);
    SetPixelColor(Image.get(), 1, 0, 0x0000FF);
    auto Parent = MakeBmp(4, 4);
    FillColor(Parent.get(), RGBc(9, 9, 9));
    auto Dst = MakeBmp(2, 2);

    FillColor(Dst.get(), White);
    CopyByMask(TRect(0, 0, 2, 2), TRect(0, 0, 2, 2), Dst.get(), Image.get(), ReadyCI(Parent.get(), 0, 0), true);
    EXPECT_EQ(PixelColor(Dst.get(), 0, 0), RGBc(9, 9, 9));
    EXPECT_EQ(PixelColor(Dst.get(), 1, 0), 0x0000FF);

    FillColor(Dst.get(), White);
    CopyByMask(TRect(0, 0, 2, 2), TRect(0, 0, 2, 2), Dst.get(), Image.get(), ReadyCI(Parent.get(), 0, 0), false);
    EXPECT_EQ(PixelColor(Dst.get(), 0, 0), White);

    // No parent: no key test at all.
    CopyByMask(TRect(0, 0, 2, 2), TRect(0, 0, 2, 2), Dst.get(), Image.get(), EmptyCI, true);
    EXPECT_EQ(PixelColor(Dst.get(), 0, 0), Key);

    CopyByMask(TRect(0, 0, 2, 2), TRect(0, 0, 2, 2), Dst.get(), nullptr, EmptyCI, true);
}

class CopyMasterRectTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Master 6 x 4: a 3 x 2 image at (2, 0) whose left column is key
        // coloured, opacity black below it.
        auto Master = MakeBmp(6, 4);
        FillColor(Master.get(), 0);
        for (int y = 0; y < 2; ++y) {
            SetPixelColor(Master.get(), 2, y, Key);
            SetPixelColor(Master.get(), 3, y, 0x0000FF);
            SetPixelColor(Master.get(), 4, y, 0x00FF00);
        }
        Skin = std::make_unique<TPaintSkin>(Master.release());
        Index = Skin->AddMask(MaskOf(TRect(2, 0, 5, 4), 1, 1));
        Dst = MakeBmp(3, 2);
        FillColor(Dst.get(), RGBc(1, 2, 3));
        Parent = MakeBmp(8, 8);
        FillColor(Parent.get(), RGBc(7, 7, 7));
    }
    std::unique_ptr<TPaintSkin> Skin;
    int Index = -1;
    std::unique_ptr<TBitmap> Dst, Parent;
};

TEST_F(CopyMasterRectTest, ParentColourBeforeParentImage)
{
    const TsMaskData &M = Skin->Mask(Index);
    {
        TParentColourScope Scope(RGBc(40, 50, 60));
        CopyMasterRect(TRect(0, 0, 3, 2), TRect(2, 0, 5, 2), Dst.get(), ReadyCI(Parent.get(), 0, 0), M);
    }
    EXPECT_EQ(PixelColor(Dst.get(), 0, 1), RGBc(40, 50, 60));
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), 0x0000FF);
    EXPECT_EQ(PixelColor(Dst.get(), 2, 0), 0x00FF00);

    CopyMasterRect(TRect(0, 0, 3, 2), TRect(2, 0, 5, 2), Dst.get(), ReadyCI(Parent.get(), 0, 0), M);
    EXPECT_EQ(PixelColor(Dst.get(), 0, 1), RGBc(7, 7, 7));

    FillColor(Dst.get(), RGBc(1, 2, 3));
    CopyMasterRect(TRect(0, 0, 3, 2), TRect(2, 0, 5, 2), Dst.get(), EmptyCI, M);
    EXPECT_EQ(PixelColor(Dst.get(), 0, 1), RGBc(1, 2, 3));
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), 0x0000FF);
}

TEST_F(CopyMasterRectTest, TheAFormAlwaysKeepsTheDestinationUnderKeyPixels)
{
    TParentColourScope Scope(RGBc(40, 50, 60));
    CopyMasterRectA(TRect(0, 0, 3, 2), TRect(2, 0, 5, 2), Dst.get(), ReadyCI(Parent.get(), 0, 0),
                    Skin->Mask(Index));
    EXPECT_EQ(PixelColor(Dst.get(), 0, 0), RGBc(1, 2, 3));
    EXPECT_EQ(PixelColor(Dst.get(), 1, 0), 0x0000FF);
}

TEST_F(CopyMasterRectTest, NoManagerOrHostileRectanglesCopyNothing)
{
    const std::string Before = Snapshot(Dst.get());
    TsMaskData Orphan = Skin->Mask(Index);
    Orphan.Manager = nullptr;
    CopyMasterRect(TRect(0, 0, 3, 2), TRect(2, 0, 5, 2), Dst.get(), EmptyCI, Orphan);
    // Source rectangles beyond the master, a mask rectangle whose opacity
    // rows would lie outside it.
    CopyMasterRect(TRect(0, 0, 3, 2), TRect(100, 100, 103, 102), Dst.get(), EmptyCI, Skin->Mask(Index));
    CopyMasterRect(TRect(0, 0, 3, 2), TRect(-50, -50, -47, -48), Dst.get(), EmptyCI, Skin->Mask(Index));
    TsMaskData Tall = Skin->Mask(Index);
    Tall.R = TRect(2, 0, 5, 400);
    CopyMasterRect(TRect(0, 0, 3, 2), TRect(2, 0, 5, 2), Dst.get(), EmptyCI, Tall);
    EXPECT_EQ(Snapshot(Dst.get()), Before);
}

// ---- Masked tiling ---------------------------------------------------------------------

// A masked tile repeated over an area paints what one masked copy of each
// tile piece paints, whatever the tile's size (down to one pixel), the
// area's place (cut at every side of the bitmap, a single row or column,
// smaller than two tiles, outside), the key pixels' rule and the bitmap's
// row order. The master is noise with key pixels sprinkled over it, so every
// opacity value and key pixels in every tile occur.
TEST(TileMasterRect, PaintsWhatAMaskedCopyOfEachTilePieceWould)
{
    auto Master = MakeBmp(80, 150);
    FillNoise(Master.get(), 17);
    unsigned Seed = 5;
    for (int y = 0; y < Master->Height(); ++y)
        for (int x = 0; x < Master->Width(); ++x)
            if ((Seed = Seed * 1103515245u + 12345u) >> 27 == 0) // one pixel in 32
                SetPixelColor(Master.get(), x, y, Key);
    TPaintSkin Skin(Master.release());
    const TRect Tiles[] = {{0, 0, 1, 1}, {2, 0, 5, 2}, {6, 0, 11, 7}, {12, 0, 36, 10}, {0, 20, 64, 84}};
    struct TAreaCase {
        const char *Name;
        TRect Area;
    };
    const TAreaCase Areas[] = {
        {"whole bitmap", {0, 0, 120, 50}},       {"inside", {7, 5, 110, 43}},
        {"left of and above", {-9, -4, 90, 30}},  {"past right and bottom", {50, 20, 160, 90}},
        {"one row", {3, 20, 117, 21}},            {"one column", {60, 0, 61, 50}},
        {"smaller than two tiles", {10, 10, 25, 22}}, {"outside", {130, 0, 200, 50}},
    };
    // Key pixels: the parent's image (24 and 32 bits, reaching over part of
    // the bitmap only), the parent's colour, nothing (keep), or blended.
    enum class TRule { Parent24, Parent32, Colour, Keep, Blend };
    auto Parent24 = MakeBmp(80, 40);
    FillNoise(Parent24.get(), 3);
    auto Parent32 = MakeBmp(80, 40, TRowOrder::TopDown, pf32bit);
    FillNoise(Parent32.get(), 4);
    for (TRowOrder Order : {TRowOrder::BottomUp, TRowOrder::TopDown}) {
        auto Ours = MakeBmp(120, 50, Order), Want = MakeBmp(120, 50, Order);
        for (const TRect &Tile : Tiles) {
            const int MaskIndex = Skin.AddMask(MaskOf(TRect(Tile.Left, Tile.Top, Tile.Right,
                                                           Tile.Top + 2 * Tile.Height()), 1, 1));
            const TsMaskData &Mask = Skin.Mask(MaskIndex);
            for (const TAreaCase &A : Areas)
                for (TRule Rule : {TRule::Parent24, TRule::Parent32, TRule::Colour, TRule::Keep, TRule::Blend}) {
                    FillNoise(Ours.get(), 9);
                    FillNoise(Want.get(), 9);
                    const std::string Before = Snapshot(Want.get());
                    TCacheInfo CI = EmptyCI;
                    if (Rule == TRule::Parent24 || Rule == TRule::Parent32)
                        CI = ReadyCI(Rule == TRule::Parent24 ? Parent24.get() : Parent32.get(), 30, 25);
                    TParentColourScope Scope(Rule == TRule::Colour ? RGBc(40, 50, 60) : Key);
                    for (const TTileBlock &B : TileGrid(A.Area, Tile.Width(), Tile.Height(), A.Area.TopLeft())) {
                        const TRect Src(Tile.Left + B.Src.Left, Tile.Top + B.Src.Top, Tile.Left + B.Src.Right,
                                        Tile.Top + B.Src.Bottom);
                        if (Rule == TRule::Blend)
                            CopyByMask(B.Dst, Src, Want.get(), Skin.Master(), EmptyCI, false, Mask);
                        else
                            CopyMasterRect(B.Dst, Src, Want.get(), CI, Mask);
                    }
                    if (Rule == TRule::Blend)
                        TileByMask(A.Area, Tile, Ours.get(), Skin.Master(), Tile.Height());
                    else
                        TileMasterRect(A.Area, Tile, Ours.get(), CI, Mask);
                    const std::string Name = std::string(A.Name) + ", tile " + std::to_string(Tile.Width()) + "x" +
                                             std::to_string(Tile.Height()) + ", rule " +
                                             std::to_string(int(Rule)) + ", " + OrderName(Order);
                    ASSERT_TRUE(Snapshot(Ours.get()) == Snapshot(Want.get())) << Name;
                    EXPECT_EQ(Snapshot(Want.get()) != Before, std::string(A.Name) != "outside") << Name;
                }
        }
        if (Order == TRowOrder::TopDown)
            SaveBitmapPng(Ours.get(), "masked_tiles_over_noise");
    }
}

// Forms still open when the program ends are freed by the framework's
// static destructor, after the painting units' own statics, and they paint on
// their way out. A masked tile large enough for the kept block of numbers
// (here about 770 KB, which the heap maps and unmaps on its own) is painted,
// then painted again by a component the application frees at the end: the
// second paint must not use a block already given back. In a child process,
// which must end normally.
class TTilesWhenFreed : public TComponent {
public:
    explicit TTilesWhenFreed(TComponent *AOwner) : TComponent(AOwner) {}
    ~TTilesWhenFreed() override { Paint(); }
    static void Paint()
    {
        auto Src = MakeBmp(64, 2 * 1024);
        FillNoise(Src.get(), 21);
        auto Dst = MakeBmp(512, 1024);
        TileByMask(TRect(0, 0, 512, 1024), TRect(0, 0, 64, 1024), Dst.get(), Src.get(), 1024);
    }
};

TEST(TileMasterRectDeathTest, AFormFreedAtTheProgramsEndStillPaintsItsMaskedTiles)
{
    EXPECT_EXIT(
        {
            TTilesWhenFreed::Paint();
            new TTilesWhenFreed(Application);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- Keyed copies ----------------------------------------------------------------------

TEST(CopyTransRect, CopiesInclusiveRectangleLeavingKeyPixelsOut)
{
    auto Src = MakeBmp(6, 6);
    FillBytes(Src.get(), [](int x, int y, int ch) { return std::uint8_t(ch == 2 ? 10 * x : ch == 1 ? 10 * y : 0); });
    SetPixelColor(Src.get(), 1, 1, Key);
    auto Dst = MakeBmp(8, 8);
    FillColor(Dst.get(), White);
    CopyTransRect(Dst.get(), Src.get(), 2, 2, TRect(0, 0, 3, 3), Key, EmptyCI, true);
    EXPECT_EQ(PixelColor(Dst.get(), 2, 2), RGBc(0, 0, 0));
    EXPECT_EQ(PixelColor(Dst.get(), 5, 5), RGBc(30, 30, 0));
    EXPECT_EQ(PixelColor(Dst.get(), 3, 3), White); // the key pixel
    EXPECT_EQ(PixelColor(Dst.get(), 6, 6), White); // 4 x 4, no more
    EXPECT_EQ(PixelColor(Dst.get(), 1, 2), White);
}

TEST(CopyTransRect, SourceRaisedToZeroKeepsEachPixelInItsPlace)
{
    // R begins 2 columns left of the source: the picture still lands two
    // columns right of X, where its column 0 belongs.
    auto Src = MakeBmp(4, 4);
    FillBytes(Src.get(), [](int x, int, int ch) { return std::uint8_t(ch == 2 ? 100 + x : 0); });
    auto Dst = MakeBmp(10, 4);
    FillColor(Dst.get(), White);
    CopyTransRect(Dst.get(), Src.get(), 3, 0, TRect(-2, 0, 3, 3), Key, EmptyCI, false);
    EXPECT_EQ(PixelColor(Dst.get(), 4, 0), White);
    EXPECT_EQ(PixelColor(Dst.get(), 5, 0), RGBc(100, 0, 0));
    EXPECT_EQ(PixelColor(Dst.get(), 8, 0), RGBc(103, 0, 0));
}

TEST(CopyTransRect, KeyPixelsFromTheParentOnlyWithUpdateTrans)
{
    auto Src = MakeBmp(2, 2);
    FillColor(Src.get(), Key);
    auto Parent = MakeBmp(10, 10);
    FillBytes(Parent.get(), [](int x, int y, int ch) { return std::uint8_t(ch == 2 ? x : ch == 1 ? y : 0); });
    auto Dst = MakeBmp(4, 4);
    FillColor(Dst.get(), White);
    CopyTransRect(Dst.get(), Src.get(), 1, 2, TRect(0, 0, 1, 1), Key, ReadyCI(Parent.get(), 3, 4), true);
    EXPECT_EQ(PixelColor(Dst.get(), 1, 2), RGBc(4, 6, 0));
    EXPECT_EQ(PixelColor(Dst.get(), 2, 3), RGBc(5, 7, 0));

    FillColor(Dst.get(), White);
    CopyTransRect(Dst.get(), Src.get(), 1, 2, TRect(0, 0, 1, 1), Key, ReadyCI(Parent.get(), 3, 4), false);
    CopyTransRectA(Dst.get(), Src.get(), 1, 2, TRect(0, 0, 1, 1), Key, ReadyCI(Parent.get(), 3, 4));
    EXPECT_EQ(PixelColor(Dst.get(), 1, 2), White);
}

TEST(CopyTransBitmaps, WholeSourceClippedToTheDestination)
{
    auto Src = MakeBmp(3, 3);
    FillColor(Src.get(), 0x0000FF);
    SetPixelColor(Src.get(), 1, 2, 0x00FF00);
    auto Dst = MakeBmp(4, 4);
    FillColor(Dst.get(), White);
    CopyTransBitmaps(Dst.get(), Src.get(), 2, -1, SColor(0, 255, 0));
    EXPECT_EQ(PixelColor(Dst.get(), 2, 0), 0x0000FF);
    EXPECT_EQ(PixelColor(Dst.get(), 3, 1), White); // the green pixel is the key
    EXPECT_EQ(PixelColor(Dst.get(), 1, 0), White);
    EXPECT_EQ(PixelColor(Dst.get(), 2, 2), White);
}

TEST(CopyRect, CopiesHalfOpenAfterTheCut)
{
    auto Src = MakeBmp(4, 4);
    FillColor(Src.get(), 0x0000FF);
    auto Dst = MakeBmp(6, 6);
    FillColor(Dst.get(), White);
    // (0, 0, 4, 4) is cut to (0, 0, 3, 3) and copied half-open: 3 x 3.
    CopyRect(Dst.get(), Src.get(), 1, 1, TRect(-5, 0, 40, 4), 0);
    EXPECT_EQ(PixelColor(Dst.get(), 1, 1), 0x0000FF);
    EXPECT_EQ(PixelColor(Dst.get(), 3, 3), 0x0000FF);
    EXPECT_EQ(PixelColor(Dst.get(), 4, 4), White);
    CopyRect(Dst.get(), Src.get(), 5, 5, TRect(0, 0, 4, 4), 0);
    EXPECT_EQ(PixelColor(Dst.get(), 5, 5), 0x0000FF);
}

} // namespace
