// The painting routines that take a control's skin state: the repair of its
// cached image's corners over its parent, and its caption in its own font and
// its section's colours.
#include <gtest/gtest.h>
#include "ExtCtrls.h"
#include "PaintSkin.h"
#include "PaintTestBitmaps.h"
#include "PaintTestColours.h"
#include "sBlendGraph.h"
#include "sCommonData.h"
#include "sGraphUtils.h"

namespace {


// A skinned control of the tests, without a section of its own.
class TPaintedControl : public TsSkinnedControl<TCustomControl> {
public:
    DECLARE_CLASSNAME(TPaintedControl)
    explicit TPaintedControl(TComponent *AOwner) : TsSkinnedControl(AOwner, 0, "") {}
};

// A skin with one section and one keyed border image (one state, 12 x 12,
// borders of 4) whose outermost corner pixels are key coloured.
class ControlSkin : public testing::Test {
protected:
    void SetUp() override
    {
        auto Master = MakeBmp(20, 20);
        FillColor(Master.get(), RGBc(0, 0, 120));
        for (TPoint P : {TPoint(0, 0), TPoint(11, 0), TPoint(0, 11), TPoint(11, 11)})
            SetPixelColor(Master.get(), P.X, P.Y, Key);
        Skin = std::make_unique<TPaintSkin>(Master.release());
        TsGeneralData G;
        G.Color = RGBc(0, 0, 0);
        for (int k = 0; k < 5; ++k)
            G.FontColor[k] = G.HotFontColor[k] = k ? -1 : RGBc(255, 0, 0);
        G.FontColor[4] = RGBc(0, 0, 0);
        Section = Skin->AddSection(G);
        Border = Skin->AddMask(MaskOf(TRect(0, 0, 12, 12), 1, 0, 4, 4, 4, 4));

        Parent = std::make_unique<TPanel>(nullptr);
        Parent->SetBounds(0, 0, 200, 100);
        Parent->SetColor(RGBc(10, 200, 30));
        Control = std::make_unique<TPaintedControl>(nullptr);
        Control->SetBounds(15, 12, 40, 20);
        TsCommonData *Data = Control->SkinData();
        Data->SetSkinManager(Skin->Manager.get());
        Data->SkinIndex = Section;
        Data->BorderIndex = Border;
        Data->FCacheBmp.reset(CreateBmp24(40, 20));
    }
    void TearDown() override
    {
        Control.reset();
        Parent.reset();
    }
    // The control's face: white, with the border image drawn over it; key
    // corner pixels keep the white.
    TBitmap *PaintFace()
    {
        TBitmap *Cache = Control->SkinData()->FCacheBmp.get();
        FillColor(Cache, White);
        DrawSkinRect(Cache, TRect(0, 0, Cache->Width(), Cache->Height()), false, EmptyCI, Skin->Mask(Border), 0,
                     false);
        return Cache;
    }
    std::unique_ptr<TPaintSkin> Skin;
    int Section = -1, Border = -1;
    std::unique_ptr<TPanel> Parent;
    std::unique_ptr<TPaintedControl> Control;
};

TEST_F(ControlSkin, CornersTakeTheParentsColourWhenItHasNoImage)
{
    Control->SetParent(Parent.get());
    TBitmap *Cache = PaintFace();
    UpdateCorners(Control->SkinData(), 0);
    EXPECT_EQ(PixelColor(Cache, 0, 0), RGBc(10, 200, 30));
    EXPECT_EQ(PixelColor(Cache, 39, 19), RGBc(10, 200, 30));
    EXPECT_EQ(PixelColor(Cache, 1, 0), RGBc(0, 0, 120)); // not a key pixel
    EXPECT_EQ(PixelColor(Cache, 20, 10), White);         // no centre was painted
    EXPECT_EQ(ParentCenterColor, clFuchsia);
    // Only the chosen corners.
    PaintFace();
    UpdateCorners(Control->SkinData(), 0, {scRightBottom});
    EXPECT_EQ(PixelColor(Cache, 0, 0), White);
    EXPECT_EQ(PixelColor(Cache, 39, 19), RGBc(10, 200, 30));
}

TEST_F(ControlSkin, NothingWithoutParentBorderOrSize)
{
    TBitmap *Cache = PaintFace();
    UpdateCorners(Control->SkinData(), 0); // no parent: nothing stands behind
    EXPECT_EQ(PixelColor(Cache, 0, 0), White);
    Control->SetParent(Parent.get());
    Control->SkinData()->BorderIndex = 7;
    UpdateCorners(Control->SkinData(), 0);
    EXPECT_EQ(PixelColor(Cache, 0, 0), White);
    Control->SkinData()->BorderIndex = Border;
    Control->SetBounds(15, 12, 1, 20);
    UpdateCorners(Control->SkinData(), 0);
    EXPECT_EQ(PixelColor(Cache, 0, 0), White);
    UpdateCorners(nullptr, 0);
}

TEST_F(ControlSkin, CaptionInTheControlsFontAndSectionColours)
{
    auto Bmp = MakeBmp(120, 30);
    FillColor(Bmp.get(), White);
    Control->Font()->SetName("Tahoma");
    Control->Font()->SetHeight(-16);
    TRect R(2, 2, 118, 28);
    WriteTextEx(Bmp->Canvas(), "Skin", true, R, DT_SINGLELINE, Control->SkinData(), false);
    EXPECT_EQ(Bmp->Canvas()->Font()->Name(), "Tahoma");
    int Red = 0, Black = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            Red += PixelColor(Bmp.get(), x, y) == RGBc(255, 0, 0);
            Black += PixelColor(Bmp.get(), x, y) == 0;
        }
    EXPECT_GT(Red, 10);
    EXPECT_GT(Black, 0); // the bottom contour

    // A control keeping its own font colour: that colour, no contour.
    Control->SkinData()->SetCustomFont(true);
    Control->Font()->SetColor(RGBc(0, 0, 200));
    FillColor(Bmp.get(), White);
    ekWriteTextEx(Bmp->Canvas(), "Skin", true, R, DT_SINGLELINE, Control->SkinData(), false);
    int Own = 0;
    Black = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            Own += PixelColor(Bmp.get(), x, y) == RGBc(0, 0, 200);
            Black += PixelColor(Bmp.get(), x, y) == 0;
        }
    EXPECT_GT(Own, 10);
    EXPECT_EQ(Black, 0);
}

TEST_F(ControlSkin, TheTextEntryWritesInTheSectionsColours)
{
    ASSERT_NE(WriteTextExEntry, nullptr);
    auto Bmp = MakeBmp(120, 30);
    FillColor(Bmp.get(), White);
    TRect R(2, 2, 118, 28);
    WriteTextExEntry(Bmp->Canvas(), "Skin", true, R, DT_SINGLELINE, Section, false, Skin->Manager.get());
    int Red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            Red += PixelColor(Bmp.get(), x, y) == RGBc(255, 0, 0);
    EXPECT_GT(Red, 10);
}

} // namespace
