// Hints painted from the skin's section, through the section painter's
// entries (stood in for here): the face's transparent corners leave the
// shape and the window region, the skin's transparency sets the alpha, the
// hint has no shadow of its own and the system's drop shadow instead.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "HintTestSupport.h"
#include "sSkinManager.h"

namespace {

constexpr TColor FaceColour = 0x336699;

struct PainterLog {
    int Faces = 0;
    String Text;
    unsigned Flags = 0;
    int SkinIndex = -2;
} Log;

// Paints the section as a solid face whose 3 x 3 corners are transparent.
void FakePaintItemFast(TBitmap *Bmp, const TRect &R, int SkinIndex, int, int, int, int, const TCacheInfo &,
                       TColor ParentColor, TObject *)
{
    ++Log.Faces;
    Log.SkinIndex = SkinIndex;
    TCanvas *C = Bmp->Canvas();
    C->Brush()->SetColor(FaceColour);
    C->FillRect(R);
    C->Brush()->SetColor(ParentColor == clFuchsia ? clFuchsia : ParentColor);
    for (const TPoint P : {TPoint(R.Left, R.Top), TPoint(R.Right - 3, R.Top), TPoint(R.Left, R.Bottom - 3),
                           TPoint(R.Right - 3, R.Bottom - 3)})
        C->FillRect(TRect(P.X, P.Y, P.X + 3, P.Y + 3));
}

void FakeWriteTextEx(TCanvas *, const String &Text, bool, TRect &, unsigned Flags, int, bool, TObject *)
{
    Log.Text = Text;
    Log.Flags = Flags;
}

class SkinnedHintTest : public HintWindowTest {
protected:
    void SetUp() override
    {
        HintWindowTest::SetUp();
        Log = PainterLog();
        savedDefault_ = DefaultManager;
        DefaultManager = nullptr;
        Skin = std::make_unique<TsSkinManager>(nullptr);
        TsLoadedSkin Loaded;
        TsGeneralData Section;
        Section.SectionName = "FORM";
        Loaded.GeneralData.push_back(Section);
        Section.SectionName = "HINT";
        Section.Transparency = 30;
        Loaded.GeneralData.push_back(Section);
        Skin->ReplaceSkin(std::move(Loaded));
        Skin->SkinData->Active = true;
        PaintItemFastEntry = &FakePaintItemFast;
        WriteTextExEntry = &FakeWriteTextEx;
    }
    void TearDown() override
    {
        HintWindowTest::TearDown();
        PaintItemFastEntry = nullptr;
        WriteTextExEntry = nullptr;
        Skin->SkinData->Active = false;
        Skin.reset();
        DefaultManager = savedDefault_;
    }
    std::unique_ptr<TsSkinManager> Skin;

private:
    TsSkinManager *savedDefault_ = nullptr;
};

TEST_F(SkinnedHintTest, TheSkinsFaceTransparencyAndRegionMakeTheHint)
{
    TsHintManager *M = UseLook(shTransparent);
    EXPECT_FALSE(M->Skinned());
    M->SetUseSkinData(true);
    ASSERT_TRUE(M->Skinned());
    EXPECT_FALSE(M->HintKind()->ShadowOn()); // the look has a shadow; the skin's hint does not
    const TPoint P(400, 300);
    auto W = Show("Skinned hint", &P);
    ASSERT_TRUE(W);
    EXPECT_EQ(W->SkinIndex, 1);
    EXPECT_EQ(Log.SkinIndex, 1);
    EXPECT_EQ(Log.Text, "Skinned hint");
    EXPECT_EQ(Log.Flags, unsigned(DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS));
    const auto Frames = Recorder->FramesOf(W->Handle());
    ASSERT_FALSE(Frames.empty());
    const LayeredFrame &F = Frames.back();
    SaveLayeredPng(F, "hint-skinned");
    // The face, its corners cut away, no shadow beside it.
    EXPECT_EQ(F.At(F.Width / 2, F.Height / 2), (TsColor{0x99, 0x66, 0x33, 255}));
    EXPECT_EQ(F.AlphaAt(0, 0), 0);
    EXPECT_EQ(F.AlphaAt(F.Width - 1, F.Height - 1), 0);
    EXPECT_TRUE(F.Opaque(F.Width - 1, F.Height / 2));
    // The section's transparency, not the look's.
    EXPECT_EQ(F.Alpha, HintAlpha(30));
    // The window keeps the shape's pixels only, and casts the system's shadow.
    HRGN Rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(W->Handle(), Rgn), ERROR);
    EXPECT_FALSE(PtInRegion(Rgn, 1, 1));
    EXPECT_TRUE(PtInRegion(Rgn, F.Width / 2, F.Height / 2));
    DeleteObject(Rgn);
    EXPECT_TRUE(GetClassLongPtrA(W->Handle(), GCL_STYLE) & CS_DROPSHADOW);
    // A rectangle from the skin sits at the point itself.
    RECT Wr;
    GetWindowRect(W->Handle(), &Wr);
    EXPECT_EQ(Wr.top, 300);
    // Shown at once, it takes the section's transparency too.
    M->Animated = false;
    auto AtOnce = Show("Skinned hint", &P);
    EXPECT_EQ(Recorder->FramesOf(AtOnce->Handle()).back().Alpha, HintAlpha(30));
    M->Animated = true;
    // Back to the look: no region, no system shadow.
    M->SetUseSkinData(false);
    auto Plain = Show("Plain hint", &P);
    EXPECT_FALSE(GetClassLongPtrA(Plain->Handle(), GCL_STYLE) & CS_DROPSHADOW);
    HRGN None = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(Plain->Handle(), None), ERROR);
    DeleteObject(None);
}

TEST_F(SkinnedHintTest, WithoutTheSectionOrThePainterTheHintKeepsItsLook)
{
    TsHintManager *M = UseLook(shTransparent);
    M->SetUseSkinData(true);
    M->SetSkinSection("NOSUCHSECTION");
    EXPECT_FALSE(M->Skinned());
    M->SetSkinSection("HINT");
    PaintItemFastEntry = nullptr;
    EXPECT_FALSE(M->Skinned());
    EXPECT_TRUE(M->HintKind()->ShadowOn());
}

} // namespace
