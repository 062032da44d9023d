// The hint manager: what it takes over in the application and gives back,
// the predefined looks, the hint point and the body's background layers.
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>

#include "FormReader.h"
#include "Forms.h"
#include "ekUtils.h"
#include "sHintManager.h"

namespace {

using sHintManager::Manager;

// What the application had before a test, put back afterwards.
class HintManagerTest : public ::testing::Test {
protected:
    // The sentinel handler replaces the application's own, so a test can tell a handler that was
    // really given back from one that was merely cleared.
    void SetUp() override
    {
        savedShowHint_ = Application->OnShowHint;
        savedClass_ = HintWindowClass;
        Application->OnShowHint = TShowHintEvent(&sentinel_, &Sentinel::Show);
    }
    // Both are globals that outlive the fixture, so leaving them changed would carry over into
    // later tests.
    void TearDown() override
    {
        Application->OnShowHint = savedShowHint_;
        HintWindowClass = savedClass_;
    }
    // A manager as a form makes it (construction, then AfterConstruction).
    static std::unique_ptr<TsHintManager> NewManager()
    {
        auto M = std::make_unique<TsHintManager>(nullptr);
        M->AfterConstruction();
        return M;
    }
    // Makes a real window through the class value and asks it for its name, which shows what the
    // application would create. The window has no owner, so the unique_ptr frees it.
    static String ClassMadeBy(THintWindowClass Class)
    {
        std::unique_ptr<THintWindow> W(Class(nullptr));
        return W->ClassName();
    }

    class Sentinel : public TObject {
    public:
        // Does nothing on purpose: the tests compare the event's object and method and do not
        // depend on a call.
        void Show(String &, bool &, THintInfo &) {}
    } sentinel_;
    TShowHintEvent savedShowHint_;
    THintWindowClass savedClass_ = nullptr;
};

TEST_F(HintManagerTest, TakesOverTheApplicationsHintsAndGivesThemBack)
{
    // Taken before the manager exists, for comparison once the inner block has destroyed it.
    const THintWindowClass Before = HintWindowClass;
    {
        auto M = NewManager();
        EXPECT_EQ(Application->HintPause(), 500);
        EXPECT_EQ(Application->HintShortPause(), 200);
        // Equality here means the same object and the same method, so a handler of another manager
        // would not pass.
        EXPECT_EQ(Application->OnShowHint, TShowHintEvent(M.get(), &TsHintManager::OnShowHintApp));
        EXPECT_EQ(ClassMadeBy(HintWindowClass), "TsEllipseHintWindow");
        EXPECT_EQ(Manager, M.get());
        EXPECT_EQ(M->SkinSection(), "HINT");
        // A fresh manager keeps the look's own defaults.
        const TsHintKind *K = M->HintKind();
        EXPECT_EQ(K->Style(), hsEllipse);
        EXPECT_EQ(K->MaxWidth, 200);
        EXPECT_EQ(K->MarginH, 15);
        EXPECT_EQ(K->MarginV, 10);
        EXPECT_FALSE(K->ShadowOn());
    }
    // Destroying the manager has to undo all three: the event, the window class and the global
    // Manager pointer.
    EXPECT_EQ(Application->OnShowHint, TShowHintEvent(&sentinel_, &Sentinel::Show));
    EXPECT_EQ(HintWindowClass, Before);
    EXPECT_EQ(Manager, nullptr);
}

// Managers can overlap, and the later one is in force while it lives. When it goes, the earlier
// one's comics class must come back, neither the balloon class nor the one from before both. The
// sentinel returns once the last manager is gone.
TEST_F(HintManagerTest, ASecondManagerGoingFirstLeavesTheFirstInstalled)
{
    auto First = NewManager();
    First->HintKind()->SetStyle(hsComics);
    {
        auto Second = NewManager();
        Second->HintKind()->SetStyle(hsBalloon);
        EXPECT_EQ(Manager, Second.get());
    }
    EXPECT_EQ(ClassMadeBy(HintWindowClass), "TsComicsHintWindow");
    First.reset();
    EXPECT_EQ(Application->OnShowHint, TShowHintEvent(&sentinel_, &Sentinel::Show));
}

struct StyleCase {
    TsHintStyle Style;
    const char *WindowClass;
    // Whether the global Manager points at this manager while the style is set.
    bool InForce;
};

TEST_F(HintManagerTest, TheStyleChoosesTheWindowClassAndWhetherTheManagerPaints)
{
    const StyleCase Cases[] = {
        {hsSimply, "TsSimplyHintWindow", true},   {hsComics, "TsComicsHintWindow", true},
        {hsEllipse, "TsEllipseHintWindow", true}, {hsBalloon, "TsBalloonHintWindow", true},
        {hsStandard, "THintWindow", false},       {hsNone, "TsSimplyHintWindow", false},
    };
    // One manager runs through all the rows, so each row also checks the change from the style
    // before it. hsNone keeps the simple window class yet takes the manager out of force, so the
    // class name alone does not tell the two states apart.
    auto M = NewManager();
    for (const StyleCase &C : Cases) {
        SCOPED_TRACE(C.WindowClass);
        M->HintKind()->SetStyle(C.Style);
        EXPECT_EQ(ClassMadeBy(HintWindowClass), C.WindowClass);
        EXPECT_EQ(Manager == M.get(), C.InForce);
    }
}

// The columns of a predefined look that differ from row to row.
struct LookCase {
    TsHintsPredefinitions Which;
    TsHintStyle Style;
    // For a look that leaves ExOffset or Radius alone, the row holds the streamed constant instead
    // of a value of the look.
    int BevelWidth, ExOffset, MarginH, MarginV, MaxWidth, Radius;
    TColor Color;
    int Transparency;
    TColor Top, Bottom;
    int GradientPercent;
    // Whether the look brings gradient data. Looks without it must leave the data empty as well as
    // the percentage at 0.
    bool Gradient;
    int ShadowBlur, ShadowOffset, ShadowTransparency;
};

// Radius and ExOffset keep these where a look leaves them alone.
constexpr int StreamedRadius = 33, StreamedExOffset = 44;

TEST_F(HintManagerTest, PredefinedLooksWriteTheirValuesAndKeepTheRest)
{
    const LookCase Cases[] = {
        {shSimply, hsSimply, 1, StreamedExOffset, 4, 2, 240, StreamedRadius, clInfoBk, 0, clBlack, clBlack, 0,
         false, 3, 6, 40},
        {shGradient, hsSimply, 1, StreamedExOffset, 6, 3, 240, StreamedRadius, 11992314, 10, clWhite, clOlive,
         100, true, 5, 6, 50},
        {shTransparent, hsSimply, 0, StreamedExOffset, 13, 5, 240, StreamedRadius, 11992314, 20, clWhite,
         clOlive, 0, false, 3, 10, 70},
        {shEllipse, hsEllipse, 1, 16, 6, 12, 240, StreamedRadius, 12778748, 5, clOlive, clBlack, 100, true, 4,
         16, 75},
        {shBalloon, hsBalloon, 6, 18, 6, 6, 240, StreamedRadius, 12778748, 10, 4227200, 4227200, 0, false, 6,
         8, 70},
        {shComicsGradient, hsComics, 1, 24, 15, 7, 180, 21, 16757839, 8, 4194304, 4194304, 100, true, 10, 7,
         28},
        {shComicsTransparent, hsComics, 1, 19, 15, 8, 180, 13, 12778748, 10, clBlack, clBlack, 0, false, 4, 7,
         45},
    };
    for (const LookCase &C : Cases) {
        SCOPED_TRACE(C.Which);
        // A new manager for each look, so values left by one row cannot make the next one pass.
        auto M = NewManager();
        TsHintKind *K = M->HintKind();
        // The streamed numbers 33 and 44 occur in no look's own Radius or ExOffset, so a kept
        // value cannot be mistaken for a written one.
        K->Radius = StreamedRadius;
        K->ExOffset = StreamedExOffset;
        K->TexturePercent = 7;
        K->Font()->SetName("Tahoma");
        K->Font()->SetSize(9);
        // Bold and red are set so that the look has something to reset: style and colour are
        // overwritten, while name and size must survive.
        K->Font()->SetStyle({fsBold});
        K->Font()->SetColor(clRed);
        M->Predefinitions = C.Which;
        // Applies the look chosen above; the assignment to Predefinitions does not do it by
        // itself.
        M->UpdateProperties();
        EXPECT_EQ(K->Style(), C.Style);
        EXPECT_EQ(ClassMadeBy(HintWindowClass), ClassMadeBy(HintWindowClassOf(C.Style)));
        EXPECT_EQ(K->BevelWidth, C.BevelWidth);
        EXPECT_EQ(K->ExOffset, C.ExOffset);
        EXPECT_EQ(K->MarginH, C.MarginH);
        EXPECT_EQ(K->MarginV, C.MarginV);
        EXPECT_EQ(K->MaxWidth, C.MaxWidth);
        EXPECT_EQ(K->Radius, C.Radius);
        EXPECT_EQ(K->Color, C.Color);
        EXPECT_EQ(K->Transparency, C.Transparency);
        EXPECT_EQ(K->ColorBorderTop, C.Top);
        EXPECT_EQ(K->ColorBorderBottom, C.Bottom);
        EXPECT_EQ(K->GradientPercent, C.GradientPercent);
        EXPECT_EQ(K->GradientData.empty(), !C.Gradient);
        EXPECT_EQ(K->Shadow.Blur, C.ShadowBlur);
        EXPECT_EQ(K->Shadow.Offset, C.ShadowOffset);
        EXPECT_EQ(K->Shadow.Transparency, C.ShadowTransparency);
        EXPECT_EQ(K->Bevel, 1);
        EXPECT_TRUE(K->ShadowOn());
        EXPECT_EQ(K->Font()->Style(), TFontStyles{});
        EXPECT_EQ(K->Font()->Color(), clBlack);
        // Kept as streamed.
        EXPECT_EQ(K->TexturePercent, 7);
        EXPECT_EQ(K->Font()->Name(), "Tahoma");
        EXPECT_EQ(K->Font()->Size(), 9);
    }
}

TEST_F(HintManagerTest, StandardNoneAndCustomLooks)
{
    auto M = NewManager();
    TsHintKind *K = M->HintKind();
    // An arbitrary colour as a marker: custom, standard and none must all leave it alone, which
    // the last check confirms after the three changes.
    K->Color = 123;
    M->Predefinitions = shCustom;
    M->UpdateProperties();
    EXPECT_EQ(K->Color, 123);
    EXPECT_EQ(K->Style(), hsEllipse);
    M->Predefinitions = shStandard;
    M->UpdateProperties();
    EXPECT_EQ(ClassMadeBy(HintWindowClass), "THintWindow");
    // With the standard look the application's plain THintWindow takes over, so no manager is in
    // force.
    EXPECT_EQ(Manager, nullptr);
    M->Predefinitions = shNone;
    M->UpdateProperties();
    EXPECT_EQ(K->Style(), hsNone);
    EXPECT_EQ(Manager, nullptr);
    EXPECT_EQ(K->Color, 123);
}

TEST_F(HintManagerTest, ANewPredefinitionWaitsUntilSkinDataIsSwitchedOff)
{
    auto M = NewManager();
    M->Predefinitions = shBalloon;
    // Still the defaults, ellipse and bevel 1: choosing a look changes neither the style nor the
    // values yet.
    EXPECT_EQ(M->HintKind()->Style(), hsEllipse);
    EXPECT_EQ(M->HintKind()->BevelWidth, 1);
    // Switching skin data off applies the pending look, both its values and its window class.
    M->SetUseSkinData(false);
    EXPECT_EQ(M->HintKind()->Style(), hsBalloon);
    EXPECT_EQ(M->HintKind()->BevelWidth, 6);
    EXPECT_EQ(ClassMadeBy(HintWindowClass), "TsBalloonHintWindow");
}

// The new pause is read back from the application with no hint shown and no update call in
// between.
TEST_F(HintManagerTest, TheHidePauseGoesToTheApplicationAtOnce)
{
    auto M = NewManager();
    M->SetPauseHide(1234);
    EXPECT_EQ(Application->HintHidePause(), 1234);
}

TEST_F(HintManagerTest, BlurAndShadowColourAreKept)
{
    auto M = NewManager();
    // Written and read back by property name, the way a form description addresses them, so the
    // names are part of what is checked.
    SetIntProp(M->HintKind(), "Blur", 4);
    SetIntProp(M->HintKind(), "ShadowColor", 0x123456);
    EXPECT_EQ(GetIntProp(M->HintKind(), "Blur"), 4);
    EXPECT_EQ(GetIntProp(M->HintKind(), "ShadowColor"), 0x123456);
}

struct PointCase {
    const char *Name;
    TPoint Moved; // where the handler puts the hint (the given point: untouched)
    TPoint Expected;
};

// A handler a test can steer: it puts the hint at Moved, allows or refuses it by Allow, and hands
// out a frame if GiveFrame is set.
class PointEvents : public TObject {
public:
    // The frame is created without an owner, so whoever receives it through the reference has to
    // free it.
    void Show(String &, bool &CanShow, THintInfo &HintInfo, TFrame *&Frame)
    {
        HintInfo.HintPos = Moved;
        CanShow = Allow;
        if (GiveFrame)
            Frame = new TFrame(nullptr);
    }
    TPoint Moved;
    bool Allow = true;
    bool GiveFrame = false;
};

// A coordinate equal to the given one counts as not set. Moving (300, 200) to (350, 200) changes X
// alone and is ignored, while (350, 250) changes both and is taken. (0, 0) is a real position
// here, not a mark for "unset".
TEST_F(HintManagerTest, AHandlerMovesTheHintOnlyByGivingBothCoordinates)
{
    const TPoint Given(300, 200);
    const PointCase Cases[] = {
        {"Untouched", Given, Given},
        {"OnlyX", {350, 200}, Given},
        {"OnlyY", {300, 250}, Given},
        {"Both", {350, 250}, {350, 250}},
        {"BothToTheScreenCorner", {0, 0}, {0, 0}},
    };
    auto M = NewManager();
    PointEvents Events;
    M->OnShowHint = TekShowHintEvent(&Events, &PointEvents::Show);
    for (const PointCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        Events.Moved = C.Moved;
        String Text = "Hint";
        bool CanShow = true;
        THintInfo Info;
        Info.HintPos = Given;
        // Calls the application's event, which the manager has taken over; the manager then calls
        // the handler under test and stores the resulting point.
        Application->OnShowHint(Text, CanShow, Info);
        ASSERT_TRUE(M->HintPoint().has_value());
        EXPECT_EQ(*M->HintPoint(), C.Expected);
    }
}

// The handler refuses the hint but still hands out a frame. With no hint window to take it, the
// manager must free it and clear its global Frame pointer, and the refusal must reach the caller
// through CanShow.
TEST_F(HintManagerTest, AFrameForAHintThatDoesNotShowIsFreed)
{
    auto M = NewManager();
    PointEvents Events;
    Events.Allow = false;
    Events.GiveFrame = true;
    M->OnShowHint = TekShowHintEvent(&Events, &PointEvents::Show);
    String Text = "Hint";
    bool CanShow = true;
    THintInfo Info;
    Application->OnShowHint(Text, CanShow, Info);
    EXPECT_FALSE(CanShow);
    EXPECT_EQ(sHintManager::Frame, nullptr);
}

// The main form's manager as its description gives it.
TEST_F(HintManagerTest, TheMainFormsDescriptionGivesAPlainTransparentRectangle)
{
    // Root owns the component that is read in, so the pointer found below must not be deleted by
    // the test.
    TComponent Root(nullptr);
    ReadComponentText(&Root, "object Holder: TComponent\n"
                             "  object sHintManager1: TsHintManager\n"
                             "    Predefinitions = shTransparent\n"
                             "    SkinSection = 'HINT'\n"
                             "    HintKind.Style = hsSimply\n"
                             "    HintKind.BevelWidth = 0\n"
                             "    HintKind.ExOffset = 18\n"
                             "    HintKind.Bevel = 1\n"
                             "    HintKind.Color = 11992314\n"
                             "    HintKind.ColorBorderTop = clWhite\n"
                             "    HintKind.ColorBorderBottom = clOlive\n"
                             "    HintKind.Transparency = 20\n"
                             "    HintKind.ShadowBlur = 3\n"
                             "    HintKind.ShadowEnabled = True\n"
                             "    HintKind.ShadowOffset = 10\n"
                             "    HintKind.ShadowTransparency = 70\n"
                             "    HintKind.MarginH = 13\n"
                             "    HintKind.MarginV = 5\n"
                             "    HintKind.MaxWidth = 240\n"
                             "    HintKind.Font.Color = clBlack\n"
                             "    HintKind.Font.Height = -11\n"
                             "    HintKind.Font.Name = 'Tahoma'\n"
                             "    HintKind.Font.Style = []\n"
                             "  end\n"
                             "end\n");
    auto *M = dynamic_cast<TsHintManager *>(Root.FindComponent("sHintManager1"));
    ASSERT_NE(M, nullptr);
    const TsHintKind *K = M->HintKind();
    // Reading the description is enough to install the manager: the test makes no
    // AfterConstruction call of its own.
    EXPECT_EQ(Manager, M);
    EXPECT_EQ(ClassMadeBy(HintWindowClass), "TsSimplyHintWindow");
    // The description gives no hide pause, so this is the manager's default passed on to the
    // application.
    EXPECT_EQ(Application->HintHidePause(), 5000);
    EXPECT_FALSE(M->Skinned());
    EXPECT_EQ(K->Style(), hsSimply);
    EXPECT_EQ(K->BevelWidth, 0);
    // The transparent look has no ExOffset of its own, so the described 18 stays.
    EXPECT_EQ(K->ExOffset, 18);
    EXPECT_EQ(K->Color, 11992314);
    EXPECT_EQ(K->Transparency, 20);
    EXPECT_EQ(K->MarginH, 13);
    EXPECT_EQ(K->MarginV, 5);
    EXPECT_EQ(K->MaxWidth, 240);
    EXPECT_EQ(K->Shadow.Offset, 10);
    EXPECT_EQ(K->Shadow.Blur, 3);
    EXPECT_EQ(K->Shadow.Transparency, 70);
    // Strength is the opaque share of 255: a transparency of 70 leaves 30 %, 76.5, cut to 76.
    EXPECT_EQ(K->ShadowStrength(), 76);
    EXPECT_TRUE(K->ShadowOn());
    EXPECT_EQ(K->Font()->Name(), "Tahoma");
    EXPECT_EQ(K->Font()->Height(), -11);
}

// ---- The body's background layers --------------------------------------------------

std::uint32_t PixelAt(TBitmap *Bmp, int X, int Y)
{
    // A 24-bit row stores blue, green, red, three bytes to a pixel. The bytes are put together in
    // TColor order, red lowest, so results compare directly with colour constants. Other pixel
    // formats would be misread.
    const auto *P = static_cast<const std::uint8_t *>(Bmp->ScanLine(Y)) + 3 * X;
    return std::uint32_t(P[2]) | std::uint32_t(P[1]) << 8 | std::uint32_t(P[0]) << 16;
}

class PaintBGTest : public HintManagerTest {
protected:
    void SetUp() override
    {
        // The base goes first: it saves the application's handler and sets the sentinel before the
        // manager takes the event over.
        HintManagerTest::SetUp();
        M = NewManager();
        K = M->HintKind();
        // The three channels differ (red 0x80, green 0xC0, blue 0x40), so a swap of red and blue
        // would show.
        K->Color = 0x40C080;
        Bmp = std::make_unique<TBitmap>(40, 20, pf24bit);
    }
    void Paint() { M->PaintBG(Bmp.get(), TRect(0, 0, 40, 20), TCacheInfo{}); }
    std::unique_ptr<TsHintManager> M;
    // Points into M and is valid only as long as M is.
    TsHintKind *K = nullptr;
    std::unique_ptr<TBitmap> Bmp;
};

TEST_F(PaintBGTest, WithoutLayersTheBodyIsItsColour)
{
    Paint();
    // Opposite corners are read to show that the fill reaches the last column and row.
    EXPECT_EQ(PixelAt(Bmp.get(), 0, 0), 0x40C080u);
    EXPECT_EQ(PixelAt(Bmp.get(), 39, 19), 0x40C080u);
}

TEST_F(PaintBGTest, AFullGradientIsLeftAsItIs)
{
    K->GradientPercent = 100;
    K->GradientData = "255;16711680;100;0;0"; // red to blue, top to bottom
    Paint();
    EXPECT_EQ(PixelAt(Bmp.get(), 10, 0), 0x0000FFu);
    const std::uint32_t Bottom = PixelAt(Bmp.get(), 10, 19);
    // The bottom row may stop a little short of pure blue, so the ends of the channels are checked
    // with some room.
    EXPECT_GT(Bottom >> 16 & 0xFF, 0xE0u);
    EXPECT_LT(Bottom & 0xFF, 0x20u);
}

TEST_F(PaintBGTest, APartialGradientIsPulledTowardTheColour)
{
    K->GradientPercent = 50;
    K->GradientData = "0;0;100;0;0"; // black
    // Black at 50 % over white should land halfway, near 128; the tolerance of 2 allows for
    // rounding.
    K->Color = 0xFFFFFF;
    Paint();
    const std::uint32_t P = PixelAt(Bmp.get(), 20, 10);
    EXPECT_NEAR(int(P & 0xFF), 128, 2);
}

// Texture and gradient together claim 150 %, which leaves no share to blend. The result is the
// body colour, with no trace of the red tile or the black gradient.
TEST_F(PaintBGTest, LayersOverAHundredPercentEndInThePlainColour)
{
    auto Tile = std::make_unique<TBitmap>(4, 4, pf24bit);
    Tile->Canvas()->Brush()->SetColor(clRed);
    Tile->Canvas()->FillRect(TRect(0, 0, 4, 4));
    K->Texture()->SetGraphic(Tile.get());
    K->TexturePercent = 50;
    K->GradientPercent = 100;
    K->GradientData = "0;0;100;0;0";
    Paint();
    EXPECT_EQ(PixelAt(Bmp.get(), 20, 10), 0x40C080u);
}

TEST_F(PaintBGTest, ATextureIsTiledOverTheBody)
{
    auto Tile = std::make_unique<TBitmap>(4, 4, pf24bit);
    Tile->Canvas()->Brush()->SetColor(clBlue);
    Tile->Canvas()->FillRect(TRect(0, 0, 4, 4));
    // One red pixel in a blue tile marks the tile's phase: red must return wherever x and y both
    // leave 1 when divided by 4, as 37 and 17 do, while (38, 18) is blue.
    Tile->Canvas()->SetPixel(1, 1, clRed);
    K->Texture()->SetGraphic(Tile.get());
    K->TexturePercent = 100;
    Paint();
    EXPECT_EQ(PixelAt(Bmp.get(), 1, 1), 0x0000FFu);
    EXPECT_EQ(PixelAt(Bmp.get(), 37, 17), 0x0000FFu);
    EXPECT_EQ(PixelAt(Bmp.get(), 38, 18), 0xFF0000u);
}

TEST_F(PaintBGTest, AGradientThatCannotBeReadSwitchesTheLayerOff)
{
    // Two kinds of bad data: too few fields, and the right number of fields with words where
    // numbers belong.
    for (const char *Data : {"1;2;3", "red;blue;100;0;0"}) {
        SCOPED_TRACE(Data);
        // Set again for each row, because a failed read resets the percentage to 0 and the next
        // row would then have no gradient to try.
        K->GradientPercent = 100;
        K->GradientData = Data;
        EXPECT_NO_THROW(Paint());
        EXPECT_EQ(K->GradientPercent, 0);
        EXPECT_EQ(PixelAt(Bmp.get(), 20, 10), 0x40C080u);
    }
}

} // namespace
