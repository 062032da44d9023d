// The four hint windows composed and shown as layered windows: the images
// handed to the system are read back pixel by pixel, and saved as PNG.
#include <gtest/gtest.h>
#include <cmath>

#include "GuiTest.h"
#include "HintTestSupport.h"
#include "PngSave.h"
#include "sMessages.h"
#include "sStyleSimply.h"

namespace {

constexpr const char *OneLine = "Adds video files to the list";
constexpr const char *TwoLines = "Converts every listed file with the chosen profile into the output folder";

TsColor Rgb(TColor C) { return TsColor{std::uint8_t(C), std::uint8_t(C >> 8), std::uint8_t(C >> 16), 255}; }

// A point Fraction of the way from A to B.
TPoint Between(const TPoint &A, const TPoint &B, double Fraction)
{
    return TPoint(LONG(std::lround(A.X + (B.X - A.X) * Fraction)), LONG(std::lround(A.Y + (B.Y - A.Y) * Fraction)));
}

// Shadow pixels are black, as opaque as the shadow is dark.
void ExpectShadow(const LayeredFrame &F, int X, int Y, int MinAlpha, int MaxAlpha)
{
    SCOPED_TRACE(testing::Message() << "shadow at " << X << ", " << Y);
    const TsColor C = F.At(X, Y);
    EXPECT_EQ(C.R, 0);
    EXPECT_EQ(C.G, 0);
    EXPECT_EQ(C.B, 0);
    EXPECT_GE(C.A, MinAlpha);
    EXPECT_LE(C.A, MaxAlpha);
}

// The main form's hints: a plain rectangle, 20 % transparent, with a soft
// shadow 10 pixels right and down and no border.
TEST_F(HintWindowTest, TheMainFormsHintIsATransparentRectangleWithASoftShadow)
{
    UseLook(shTransparent);
    const TPoint P(400, 300);
    auto W = Show(OneLine, &P);
    ASSERT_TRUE(W);
    const auto Frames = Recorder->FramesOf(W->Handle());
    ASSERT_FALSE(Frames.empty());
    const LayeredFrame &F = Frames.back();
    const int Wd = F.Width, Ht = F.Height;
    ASSERT_GT(Wd, 40);
    ASSERT_GT(Ht, 20);
    SaveLayeredPng(F, "hint-simply-transparent");

    const TsColor Body = Rgb(11992314);
    EXPECT_EQ(F.At(0, 0), Body); // no border
    EXPECT_EQ(F.At(3, Ht / 2), Body);
    EXPECT_EQ(F.At(Wd - 11, Ht - 11), Body);
    // Shadow core (76 % of the background through): alpha about 63.
    ExpectShadow(F, Wd - 6, Ht / 2, 55, 70);
    ExpectShadow(F, Wd / 2, Ht - 6, 55, 70);
    // Its soft rim fades to nothing, and nothing lies left of or above it.
    EXPECT_LT(F.AlphaAt(Wd - 1, Ht / 2), F.AlphaAt(Wd - 6, Ht / 2));
    EXPECT_EQ(F.AlphaAt(3, Ht - 3), 0);
    EXPECT_EQ(F.AlphaAt(Wd - 3, 3), 0);
    // Text in the font colour somewhere in the middle row band.
    bool Text = false;
    for (int X = 0; X < Wd - 10 && !Text; ++X)
        for (int Y = 5; Y < Ht - 15 && !Text; ++Y)
            Text = F.At(X, Y).R < 60 && F.Opaque(X, Y);
    EXPECT_TRUE(Text);

    // Shown at the point, fading in from nothing to 80 % opaque.
    RECT Wr;
    GetWindowRect(W->Handle(), &Wr);
    EXPECT_EQ(Wr.left, 400);
    EXPECT_EQ(Wr.top, 300);
    EXPECT_EQ(W->Position(), mpLeftTop);
    EXPECT_TRUE(GetWindowLongPtrA(W->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(IsWindowVisible(W->Handle()));
    std::vector<std::uint8_t> Alphas;
    for (std::size_t I = 1; I < Frames.size(); ++I)
        Alphas.push_back(std::uint8_t(Frames[I].Alpha));
    EXPECT_EQ(Alphas, FadeInAlphas(20));
}

TEST_F(HintWindowTest, ARectangleWithABevelHasItsBorderColours)
{
    TsHintManager *M = UseLook(shSimply);
    M->HintKind()->ColorBorderTop = clWhite;
    M->HintKind()->ColorBorderBottom = clNavy;
    const TPoint P(400, 300);
    auto W = Show(OneLine, &P);
    ASSERT_TRUE(W);
    const LayeredFrame &F = Last();
    SaveLayeredPng(F, "hint-simply-bevel");
    const int S = 6; // shadow offset of the look
    EXPECT_EQ(F.At(0, F.Height / 2), Rgb(clWhite));
    EXPECT_EQ(F.At(F.Width / 2, 0), Rgb(clWhite));
    EXPECT_EQ(F.At(F.Width - S - 1, F.Height / 2), Rgb(clNavy));
    EXPECT_EQ(F.At(F.Width / 2, F.Height - S - 1), Rgb(clNavy));
    EXPECT_EQ(F.At(2, 2), Rgb(ColorToRGB(clInfoBk)));
}

// Without a point of its own the hint goes by the manager's point, 16 pixels lower.
TEST_F(HintWindowTest, ARectangleSitsSixteenPixelsBelowTheManagersPoint)
{
    TsHintManager *M = UseLook(shTransparent);
    M->SetHintPoint(TPoint(500, 200));
    auto W = Show(OneLine);
    ASSERT_TRUE(W);
    RECT Wr;
    GetWindowRect(W->Handle(), &Wr);
    EXPECT_EQ(Wr.left, 500);
    EXPECT_EQ(Wr.top, 216);
    // The point serves one hint only.
    EXPECT_FALSE(M->HintPoint().has_value());
}

// A point on the screen's left edge is a point, not "none".
TEST_F(HintWindowTest, APointAtTheScreensEdgeIsKept)
{
    UseLook(shComicsTransparent);
    const TPoint P(0, 500);
    auto W = Show(OneLine, &P);
    ASSERT_TRUE(W);
    RECT Wr;
    GetWindowRect(W->Handle(), &Wr);
    EXPECT_EQ(Wr.left, 0);
    EXPECT_EQ(Wr.top, 500);
}

// Body, border, tail and shadow of a tailed hint, for its corner at the point.
struct TailCase {
    const char *Name;
    TsHintsPredefinitions Look;
    TPoint P;
    TsMousePosition Position;
};

class TailedHintTest : public HintWindowTest, public ::testing::WithParamInterface<TailCase> {};

TEST_P(TailedHintTest, BodyTailAndShadowFollowTheCornerAtThePoint)
{
    const TailCase &C = GetParam();
    TsHintManager *M = UseLook(C.Look);
    const TsHintKind *K = M->HintKind();
    auto W = Show(TwoLines, &C.P);
    ASSERT_TRUE(W);
    const LayeredFrame &F = Last();
    SaveLayeredPng(F, std::string("hint-") + C.Name);
    ASSERT_EQ(W->Position(), C.Position);
    const int Wd = F.Width, Ht = F.Height;
    // The window's corner touches the point.
    RECT Wr;
    GetWindowRect(W->Handle(), &Wr);
    EXPECT_EQ(TailAbove(C.Position) ? Wr.top : Wr.bottom, C.P.Y);
    EXPECT_EQ(C.Position == mpLeftTop || C.Position == mpLeftBottom ? Wr.left : Wr.right, C.P.X);

    const TRect Body = TailedMainRect(Wd, Ht, K->Shadow.Offset, K->ExOffset, C.Position);
    const TPoint Centre((Body.Left + Body.Right) / 2, (Body.Top + Body.Bottom) / 2);
    EXPECT_TRUE(F.Opaque(Centre.X, Centre.Y));
    // Outside the body's corner (rounded or elliptic) only shadow or nothing.
    const TPoint Corner = TailAbove(C.Position) ? TPoint(Body.Left + 1, Body.Bottom - 1)
                                                : TPoint(Body.Left + 1, Body.Top + 1);
    EXPECT_FALSE(F.Opaque(Corner.X, Corner.Y));
    // The tail leads from the body to the corner at the point.
    const TPoint Tip = ArrowPosition(Wd, Ht, C.Position);
    if (C.Look == shBalloon) {
        for (const TRect &B : BalloonBubbles(Body, Wd, Ht, C.Position, K->Shadow.Offset, 0))
            EXPECT_TRUE(F.Opaque((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2));
    } else {
        const TPoint Base(Centre.X, Centre.Y);
        EXPECT_TRUE(F.Opaque(Between(Tip, Base, 0.25).X, Between(Tip, Base, 0.25).Y));
    }
    // The far corner beside the tail is empty.
    const TPoint Far(C.Position == mpLeftTop || C.Position == mpLeftBottom ? Wd - 2 : 1, Tip.Y);
    EXPECT_EQ(F.AlphaAt(Far.X, Far.Y), 0);
    // The shadow lies right of and below the body.
    const int O = K->Shadow.Offset;
    ExpectShadow(F, Body.Right + O / 2, Centre.Y + O, 1, 254);
    // The text sits inside the body.
    const TSize Grow = W->Growth();
    const int Mh = K->MarginH + K->BevelWidth + Grow.cx / 2, Mv = K->MarginV + K->BevelWidth + Grow.cy / 2;
    const TRect Text(Body.Left + Mh, Body.Top + Mv, Body.Right - Mh, Body.Bottom - Mv);
    EXPECT_TRUE(F.Opaque(Text.Left, Text.Top));
    EXPECT_TRUE(F.Opaque(Text.Right - 1, Text.Top));
    EXPECT_TRUE(F.Opaque(Text.Left, Text.Bottom - 1));
    EXPECT_TRUE(F.Opaque(Text.Right - 1, Text.Bottom - 1));
    // One-pixel border: the top-left colour where the shape starts on the
    // middle row, the bottom-right one where it ends.
    int First = 0, LastX = Wd - 1;
    while (First < Wd && !F.Opaque(First, Centre.Y))
        ++First;
    while (LastX > 0 && !F.Opaque(LastX, Centre.Y))
        --LastX;
    EXPECT_EQ(F.At(First, Centre.Y), Rgb(K->ColorBorderTop));
    EXPECT_EQ(F.At(LastX, Centre.Y), Rgb(K->ColorBorderBottom));
    EXPECT_NE(F.At(First + 3, Centre.Y), Rgb(K->ColorBorderTop));
}

INSTANTIATE_TEST_SUITE_P(
    Looks, TailedHintTest,
    ::testing::Values(TailCase{"comics-gradient", shComicsGradient, {300, 300}, mpLeftTop},
                      TailCase{"comics-transparent-flipped", shComicsTransparent, {1270, 1015}, mpRightBottom},
                      TailCase{"ellipse", shEllipse, {300, 300}, mpLeftTop},
                      TailCase{"ellipse-flipped", shEllipse, {1270, 300}, mpRightTop},
                      TailCase{"balloon", shBalloon, {300, 300}, mpLeftTop},
                      TailCase{"balloon-flipped-up", shBalloon, {300, 1015}, mpLeftBottom},
                      TailCase{"balloon-flipped", shBalloon, {1270, 1015}, mpRightBottom}),
    [](const auto &Info) {
        std::string N = Info.param.Name;
        for (char &Ch : N)
            if (Ch == '-')
                Ch = '_';
        return N;
    });

TEST_F(HintWindowTest, AGradientBodyRunsFromItsColourToWhite)
{
    UseLook(shComicsGradient);
    const TPoint P(300, 300);
    auto W = Show(TwoLines, &P);
    ASSERT_TRUE(W);
    const LayeredFrame &F = Last();
    const TRect Body = TailedMainRect(F.Width, F.Height, 7, 24, mpLeftTop);
    const int X = Body.Left + Body.Width() / 4;
    const TsColor Top = F.At(X, Body.Top + 3), Bottom = F.At(X, Body.Bottom - 3);
    EXPECT_GT(Top.B, Top.R + 100); // 16753188: blue 255, red 36
    EXPECT_GT(Bottom.R, 220);
    EXPECT_GT(Bottom.G, 220);
}

// The fade-in leaves the program running: the call returns at once and the
// frames come from a timer.
TEST_F(HintWindowTest, TheFadeInRunsWhileTheProgramGoesOn)
{
    UseLook(shEllipse);
    std::unique_ptr<TsCustomHintWindow> W(dynamic_cast<TsCustomHintWindow *>(HintWindowClass(nullptr)));
    ASSERT_TRUE(W);
    const TPoint P(300, 300);
    W->SetHintPoint(P);
    W->ActivateHint(W->CalcHintRect(0, OneLine, nullptr), OneLine);
    EXPECT_TRUE(W->Fading());
    EXPECT_EQ(Recorder->FramesOf(W->Handle()).size(), 2u);
    EXPECT_TRUE(PumpUntil([&] { return !W->Fading(); }, 3000));
    const auto Frames = Recorder->FramesOf(W->Handle());
    ASSERT_EQ(Frames.size(), 33u);
    EXPECT_EQ(Frames.back().Alpha, HintAlpha(5));
    // Destroying a window in the middle of its fade stops it cleanly.
    std::unique_ptr<TsCustomHintWindow> Second(dynamic_cast<TsCustomHintWindow *>(HintWindowClass(nullptr)));
    Second->SetHintPoint(P);
    Second->ActivateHint(Second->CalcHintRect(0, OneLine, nullptr), OneLine);
    PumpFor(30);
    Second.reset();
    PumpFor(50);
}

TEST_F(HintWindowTest, WithoutAnimationTheHintShowsAtItsAlphaAtOnce)
{
    TsHintManager *M = UseLook(shTransparent);
    M->Animated = false;
    const TPoint P(300, 300);
    auto W = Show(OneLine, &P);
    const auto Frames = Recorder->FramesOf(W->Handle());
    ASSERT_EQ(Frames.size(), 2u);
    EXPECT_EQ(Frames.back().Alpha, 204);
    EXPECT_TRUE(IsWindowVisible(W->Handle()));
}

// With markup on, a hint measures and draws its tags' effect, not the tags.
TEST_F(HintWindowTest, MarkupHintsMeasureTheirStyledText)
{
    TsHintManager *M = UseLook(shTransparent);
    M->HTMLMode = true;
    std::unique_ptr<TsCustomHintWindow> W(dynamic_cast<TsCustomHintWindow *>(HintWindowClass(nullptr)));
    const TRect R = W->CalcHintRect(0, "<B>Bold</B> words<BR>and a second row", nullptr);
    TBitmap Ruler(4, 4, pf24bit);
    TFont *F = Ruler.Canvas()->Font();
    F->Assign(M->HintKind()->Font());
    F->SetStyle({fsBold});
    const int Bold = Ruler.Canvas()->TextWidth("Bold");
    const int Row = Ruler.Canvas()->TextHeight("X");
    F->SetStyle({});
    const int First = Bold + Ruler.Canvas()->TextWidth(" words");
    const int Widest = std::max(First, Ruler.Canvas()->TextWidth("and a second row"));
    const TsHintKind *K = M->HintKind();
    EXPECT_EQ(R.Width(), Widest + 2 * (K->MarginH + K->BevelWidth) + K->Shadow.Offset);
    EXPECT_EQ(R.Height(), 2 * Row + 2 + 2 * (K->MarginV + K->BevelWidth) + K->Shadow.Offset);
    const TPoint P(300, 300);
    W->SetHintPoint(P);
    W->ActivateHint(R, "<B>Bold</B> words<BR>and a second row");
    PumpUntil([&] { return !W->Fading(); }, 3000);
    SaveLayeredPng(Last(), "hint-markup");
}

TEST_F(HintWindowTest, StyleNoneShowsNothing)
{
    TsHintManager *M = UseLook(shNone);
    EXPECT_EQ(M->HintKind()->Style(), hsNone);
    std::unique_ptr<THintWindow> W(HintWindowClass(nullptr));
    W->ActivateHint(TRect(0, 0, 100, 30), OneLine);
    EXPECT_TRUE(Recorder->Frames.empty());
    EXPECT_FALSE(W->HandleAllocated() && IsWindowVisible(W->Handle()));
}

// A frame handed over for a hint is shown instead of the text and goes afterwards.
class TTrackedFrame : public TFrame {
public:
    explicit TTrackedFrame(bool &Gone) : TFrame(nullptr), gone_(Gone) {}
    ~TTrackedFrame() override { gone_ = true; }

private:
    bool &gone_;
};

TEST_F(HintWindowTest, AFrameIsShownInsteadOfTheTextAndFreed)
{
    TsHintManager *M = UseLook(shTransparent);
    struct Case {
        bool OwnColour;
        TColor Expected;
    };
    for (const Case C : {Case{false, 11992314}, Case{true, clLime}}) {
        SCOPED_TRACE(C.OwnColour);
        bool Gone = false;
        auto *Frame = new TTrackedFrame(Gone);
        Frame->SetBounds(0, 0, 90, 32);
        if (C.OwnColour)
            Frame->SetColor(clLime);
        sHintManager::Frame = Frame;
        const TPoint P(300, 300);
        auto W = Show(OneLine, &P);
        ASSERT_TRUE(W);
        EXPECT_TRUE(Gone);
        EXPECT_EQ(sHintManager::Frame, nullptr);
        const LayeredFrame &F = Last();
        // Sized to the frame plus the shadow.
        EXPECT_EQ(F.Width, 90 + M->HintKind()->Shadow.Offset);
        EXPECT_EQ(F.Height, 32 + M->HintKind()->Shadow.Offset);
        // Painted in the frame's colour (the hint's when the frame has none of its own).
        EXPECT_EQ(F.At(5, 5), Rgb(C.Expected));
        EXPECT_EQ(F.At(85, 28), Rgb(C.Expected));
        if (C.OwnColour)
            SaveLayeredPng(F, "hint-frame");
    }
}

// A frame on a hint finds the hint's body under it, as a control finds its
// parent's cached image (EK_GETCACHE); the body is kept once composed.
class TProbeFrame : public TFrame {
public:
    TProbeFrame() : TFrame(nullptr) {}
    void PaintWindow(HDC DC) override
    {
        TFrame::PaintWindow(DC);
        if (!Parent())
            return;
        GlobalCacheInfo = TCacheInfo{};
        Parent()->Perform(SM_VORNICCMD, VornicWParam(EK_GETCACHE), 0);
        sawCache = GlobalCacheInfo.Ready && GlobalCacheInfo.Bmp;
        if (sawCache)
            under = GetPixel(GlobalCacheInfo.Bmp->Canvas()->Handle(), Left() + 2, Top() + 2);
    }
    static inline bool sawCache = false;
    static inline COLORREF under = 0;
};

TEST_F(HintWindowTest, AHintAnswersItsBodyAsTheCacheOfWhatLiesOnIt)
{
    UseLook(shTransparent);
    std::unique_ptr<TsCustomHintWindow> Plain(dynamic_cast<TsCustomHintWindow *>(HintWindowClass(nullptr)));
    TMessage textured = VornicMessage(EK_ISTEXTURED);
    Plain->PerformMessage(textured);
    EXPECT_EQ(textured.LParam, 1);
    // A hint without a frame keeps no body.
    GlobalCacheInfo = TCacheInfo{};
    Plain->Perform(SM_VORNICCMD, VornicWParam(EK_GETCACHE), 0);
    EXPECT_FALSE(GlobalCacheInfo.Ready);

    TProbeFrame::sawCache = false;
    auto *Frame = new TProbeFrame;
    Frame->SetBounds(0, 0, 90, 32);
    sHintManager::Frame = Frame;
    const TPoint P(300, 300);
    auto W = Show(OneLine, &P);
    ASSERT_TRUE(W);
    EXPECT_TRUE(TProbeFrame::sawCache) << "the frame found the body under it while it painted";
    EXPECT_EQ(TProbeFrame::under, COLORREF(11992314));
    // Afterwards the window answers the body it kept.
    GlobalCacheInfo = TCacheInfo{};
    W->Perform(SM_VORNICCMD, VornicWParam(EK_GETCACHE), 0);
    ASSERT_TRUE(GlobalCacheInfo.Ready);
    EXPECT_EQ(GlobalCacheInfo.X, 0);
    EXPECT_EQ(GetPixel(GlobalCacheInfo.Bmp->Canvas()->Handle(), 85, 28), COLORREF(11992314));
}

// Without layered windows the hint shows over a snapshot of the screen, its
// shadow darkening what lay beneath.
TEST_F(HintWindowTest, WithoutLayeredWindowsTheHintShowsOverTheScreen)
{
    UseLook(shTransparent);
    TForm *Backdrop = new TForm(Application, 0);
    Backdrop->SetPosition(poDesigned);
    Backdrop->SetBorderStyle(bsNone);
    Backdrop->SetBounds(250, 250, 400, 200);
    Backdrop->SetColor(TColor(0x808080));
    Backdrop->Show();
    Backdrop->Update();
    PumpFor(50);
    const auto Real = sGraphUtils::UpdateLayeredWindow;
    sGraphUtils::UpdateLayeredWindow = nullptr;
    const TPoint P(300, 300);
    std::unique_ptr<TsCustomHintWindow> W(dynamic_cast<TsCustomHintWindow *>(HintWindowClass(nullptr)));
    const TRect R = W->CalcHintRect(0, OneLine, nullptr);
    W->SetHintPoint(P);
    W->ActivateHint(R, OneLine);
    sGraphUtils::UpdateLayeredWindow = Real;
    W->Update();
    PumpFor(50);
    EXPECT_FALSE(GetWindowLongPtrA(W->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    SaveWindowPng(W->Handle(), "hint-simply-snapshot");
    HDC Screen = GetDC(nullptr);
    const COLORREF BodyPixel = GetPixel(Screen, P.X + 3, P.Y + R.Height() / 2);
    const COLORREF ShadowPixel = GetPixel(Screen, P.X + R.Width() - 6, P.Y + R.Height() / 2);
    const COLORREF Beside = GetPixel(Screen, P.X + 3, P.Y + R.Height() - 3);
    ReleaseDC(nullptr, Screen);
    EXPECT_EQ(BodyPixel, COLORREF(11992314));
    // Beside the shadow the screen shows through (to within one step).
    EXPECT_NEAR(int(GetRValue(Beside)), 0x80, 1);
    // 76 % of the grey comes through the shadow's core.
    EXPECT_NEAR(int(GetRValue(ShadowPixel)), 0x80 * 193 / 256, 3);
    W.reset();
    delete Backdrop;
    PumpFor(20);
}

} // namespace

// A hint is never larger than the work area of the screen it shows on: a text
// too wide or too long for it is cut where the window ends. (A very wide
// text's width, clamped to the integer limit, overflowed when the margins
// were added; a very long one made the hint's bitmap too large to make,
// raised out of ActivateHint, and turned the ellipse's height negative.)
TEST_F(HintWindowTest, AHintFitsTheWorkAreaOfItsScreen)
{
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    const TPoint P(300, 300);
    std::string tall, tallMarkup;
    for (int i = 0; i < 4000; ++i) {
        tall += "A row\r\n";
        tallMarkup += "<B>A</B> row<BR>";
    }
    struct Case {
        const char *What;
        bool Markup;
        String Text;
    } cases[] = {
        {"wide text", false, String(100000, 'W')},
        {"tall text", false, tall},
        {"wide markup", true, "<FONT SIZE=1000>" + String(3000, 'W') + "</FONT>"},
        {"tall markup", true, tallMarkup},
    };
    for (const TsHintsPredefinitions look : {shTransparent, shEllipse, shBalloon, shComicsGradient}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "look " << int(look) << ", " << c.What);
            TsHintManager *M = UseLook(look);
            M->HTMLMode = c.Markup;
            M->Animated = false;
            std::unique_ptr<TsCustomHintWindow> W(dynamic_cast<TsCustomHintWindow *>(HintWindowClass(nullptr)));
            W->SetHintPoint(P);
            const TRect R = W->CalcHintRect(0, c.Text, nullptr);
            EXPECT_GT(R.Width(), 0);
            EXPECT_GT(R.Height(), 0);
            EXPECT_LE(R.Width(), area.right - area.left);
            EXPECT_LE(R.Height(), area.bottom - area.top);
            EXPECT_GE(W->Growth().cx, 0);
            EXPECT_GE(W->Growth().cy, 0);
            W->SetHintPoint(P);
            W->ActivateHint(R, c.Text);
            ASSERT_FALSE(Recorder->Frames.empty());
            EXPECT_EQ(Last().Width, R.Width());
            EXPECT_EQ(Last().Height, R.Height());
            Recorder->Frames.clear();
        }
    }
    // Whatever size a caller asks for, the window fits.
    UseLook(shTransparent);
    std::unique_ptr<TsCustomHintWindow> W(dynamic_cast<TsCustomHintWindow *>(HintWindowClass(nullptr)));
    W->SetHintPoint(P);
    W->ActivateHint(TRect(0, 0, INT_MAX, INT_MAX), "Short");
    ASSERT_FALSE(Recorder->Frames.empty());
    EXPECT_EQ(Last().Width, area.right - area.left);
    EXPECT_EQ(Last().Height, area.bottom - area.top);
}
