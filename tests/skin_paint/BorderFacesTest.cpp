// Border images as a skin draws them: a rounded button border in three
// states painted at many sizes over a parent's image, saved as one sheet to
// look at; and the key colour, which no painter may let through to a
// control's image.
#include <gtest/gtest.h>
#include "PaintSkin.h"
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "sBlendGraph.h"
#include "sBorders.h"
#include "sGraphUtils.h"

namespace {


constexpr int StateW = 24, StateH = 21, Border = 5;

// A rounded button border: key-coloured outside a radius-4 arc at each
// corner, a dark outline, a light line inside it, a face of the state's
// colour (grey, light blue, dark blue), and key pixels sprinkled in the
// top edge and the face, where they must show the background.
void DrawButtonStates(TBitmap *Master, int X0, int Y0)
{
    const TColor Faces[3] = {RGBc(212, 208, 200), RGBc(190, 215, 245), RGBc(120, 150, 200)};
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < StateH; ++y)
            for (int x = 0; x < StateW; ++x) {
                const int i = std::min(x, StateW - 1 - x), j = std::min(y, StateH - 1 - y);
                TColor C = Faces[k];
                const int di = 4 - i, dj = 4 - j;
                const bool InCorner = i < 4 && j < 4;
                if (InCorner && di * di + dj * dj > 16)
                    C = Key;
                else if (i == 0 || j == 0 || (InCorner && di * di + dj * dj > 9))
                    C = RGBc(60, 60, 70);
                else if (i == 1 || j == 1)
                    C = RGBc(250, 250, 250);
                SetPixelColor(Master, X0 + StateW * k + x, Y0 + y, C);
            }
    for (int k = 0; k < 3; ++k) {
        SetPixelColor(Master, X0 + StateW * k + 12, Y0 + 2, Key);
        SetPixelColor(Master, X0 + StateW * k + 10, Y0 + 10, Key);
    }
}

std::unique_ptr<TBitmap> Checkerboard(int W, int H)
{
    auto Bmp = MakeBmp(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            SetPixelColor(Bmp.get(), x, y, ((x / 4 + y / 4) % 2) ? RGBc(255, 255, 255) : RGBc(180, 200, 180));
    return Bmp;
}

bool HasKeyPixel(TBitmap *Bmp)
{
    for (int y = 0; y < Bmp->Height(); ++y)
        for (int x = 0; x < Bmp->Width(); ++x)
            if (PixelColor(Bmp, x, y) == Key)
                return true;
    return false;
}

class ButtonBorder : public testing::Test {
protected:
    void SetUp() override
    {
        auto Master = MakeBmp(100, 50);
        FillColor(Master.get(), RGBc(0, 0, 0));
        DrawButtonStates(Master.get(), 0, 0);
        Skin = std::make_unique<TPaintSkin>(Master.release());
        Keyed = Skin->AddMask(MaskOf(TRect(0, 0, 3 * StateW, StateH), 3, 0, Border, Border, Border, Border));
        TsMaskData S = MaskOf(TRect(0, 0, 3 * StateW, StateH), 3, 0, Border, Border, Border, Border);
        S.StretchMode = 1;
        Stretched = Skin->AddMask(std::move(S));
    }
    std::unique_ptr<TPaintSkin> Skin;
    int Keyed = -1, Stretched = -1;
};

TEST_F(ButtonBorder, SheetOfSizesAndStatesOverTheParent)
{
    const TSize Sizes[] = {{75, 25}, {120, 40}, {30, 21}, {9, 9}, {5, 5}, {2, 30}, {48, 11}};
    const int Rows = 2 * 3, RowH = 44;
    auto Parent = Checkerboard(150 * 7, Rows * RowH);
    auto Sheet = MakeBmp(Parent->Width(), Parent->Height());
    BitBlt(Sheet->Canvas()->Handle(), 0, 0, Sheet->Width(), Sheet->Height(), Parent->Canvas()->Handle(), 0, 0,
           SRCCOPY);
    for (int Mode = 0; Mode < 2; ++Mode)
        for (int State = 0; State < 3; ++State)
            for (int s = 0; s < 7; ++s) {
                const TSize Size = Sizes[s];
                const TPoint At(150 * s + 4, (3 * Mode + State) * RowH + 2);
                // The control's cache: the section's background first, then the
                // border over the parent's image at the control's place.
                auto Cache = MakeBmp(Size.cx, Size.cy);
                FillColor(Cache.get(), RGBc(235, 235, 225));
                TCacheInfo CI;
                InitCI(CI, Parent.get(), At.X, At.Y);
                DrawSkinRect(Cache.get(), TRect(0, 0, Size.cx, Size.cy), false, CI,
                             Skin->Mask(Mode ? Stretched : Keyed), State, true);
                EXPECT_FALSE(HasKeyPixel(Cache.get())) << Size.cx << "x" << Size.cy << " state " << State;
                // Corners of a control big enough for them keep the image's pixels.
                if (Size.cx >= 2 * Border && Size.cy >= 2 * Border) {
                    EXPECT_EQ(PixelColor(Cache.get(), 1, 2), PixelColor(Skin->Master(), StateW * State + 1, 2));
                    EXPECT_EQ(PixelColor(Cache.get(), Size.cx - 2, Size.cy - 3),
                              PixelColor(Skin->Master(), StateW * State + StateW - 2, StateH - 3));
                    // Outside the rounding: the parent's pixel at the control's place.
                    EXPECT_EQ(PixelColor(Cache.get(), 0, 0), PixelColor(Parent.get(), At.X, At.Y));
                }
                BitBlt(Sheet->Canvas()->Handle(), At.X, At.Y, Size.cx, Size.cy, Cache->Canvas()->Handle(), 0, 0,
                       SRCCOPY);
            }
    SaveScaledPng(Sheet.get(), "nineslice_button_sheet", 2);
}

TEST_F(ButtonBorder, KeyColourNeverReachesTheControlsImage)
{
    // A masked version of the same border, with a bitmap of its own: the
    // picture shown where it is not key coloured (opacity 0), the key pixels
    // transparent (opacity 255), as a skin's masked images hold them.
    TBitmap *Master = Skin->Master();
    auto MaskedMaster = MakeBmp(100, 50);
    FillColor(MaskedMaster.get(), 0);
    DrawButtonStates(MaskedMaster.get(), 0, 0);
    for (int y = 0; y < StateH; ++y)
        for (int x = 0; x < 3 * StateW; ++x)
            SetPixelColor(MaskedMaster.get(), x, StateH + y, PixelColor(MaskedMaster.get(), x, y) == Key ? 0xFFFFFF : 0);
    TsMaskData Own = MaskOf(TRect(0, 0, 3 * StateW, 2 * StateH), 3, 1, Border, Border, Border, Border);
    Own.Bmp = std::move(MaskedMaster);
    const int Masked = Skin->AddMask(std::move(Own));

    auto Parent = Checkerboard(200, 200);
    TCacheInfo Ready;
    InitCI(Ready, Parent.get(), 10, 10);
    for (const TCacheInfo &CI : {Ready, EmptyCI})
        for (int Index : {Keyed, Stretched, Masked})
            for (TSize Size : {TSize{75, 25}, TSize{7, 40}, TSize{3, 3}}) {
                auto Cache = MakeBmp(Size.cx, Size.cy);
                FillColor(Cache.get(), RGBc(235, 235, 225));
                DrawSkinRect(Cache.get(), TRect(0, 0, Size.cx, Size.cy), true, CI, Skin->Mask(Index), 1, true);
                EXPECT_FALSE(HasKeyPixel(Cache.get())) << Index << " " << Size.cx << "x" << Size.cy;
                DrawSkinGlyph(Cache.get(), TPoint(0, 0), 2, 1, Skin->Mask(Index));
                DrawSkinGlyph(Cache.get(), TPoint(-3, -2), 0, 0, Skin->Mask(Index));
                EXPECT_FALSE(HasKeyPixel(Cache.get())) << Index << " glyph";
                HRGN Rgn = CreateRectRgn(0, 0, Size.cx, Size.cy);
                PaintRgnBorder(Cache.get(), Rgn, true, Skin->Mask(Index), 2);
                DeleteObject(Rgn);
                EXPECT_FALSE(HasKeyPixel(Cache.get())) << Index << " shaped";
                TRect R(0, 0, Size.cx, Size.cy);
                TileMasked(Cache.get(), R, CI, Skin->Mask(Index), fmDisTiled);
                EXPECT_FALSE(HasKeyPixel(Cache.get())) << Index << " texture";
            }
    EXPECT_EQ(Master, Skin->Master());
}

} // namespace
