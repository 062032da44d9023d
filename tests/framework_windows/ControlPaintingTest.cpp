// How a windowed control paints: through an off-screen buffer when
// DoubleBuffered, and over its parent's background with csParentBackground.
// Pixels are read back from the screen.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "Controls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ScopedValue.h"

namespace {

// A control that paints red and then its final colour, noting what the
// screen showed at the control's corner in between.
class TTwoStepControl : public TCustomControl {
public:
    DECLARE_CLASSNAME(TTwoStepControl)
    explicit TTwoStepControl(TComponent *AOwner) : TCustomControl(AOwner) { SetBounds(10, 10, 80, 50); }
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(ClientRect());
        HDC screen = GetDC(Handle());
        midPaint = GetPixel(screen, 5, 5);
        ReleaseDC(Handle(), screen);
        paintedIntoMemory = GetObjectType(Canvas()->Handle()) == OBJ_MEMDC;
        Canvas()->Brush()->SetColor(finalColor);
        Canvas()->FillRect(ClientRect());
        ++paints;
    }
    TColor finalColor = clBlue;
    COLORREF midPaint = CLR_INVALID;
    bool paintedIntoMemory = false;
    int paints = 0;
};

class ControlPaintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new TForm(Application, 0);
        form->SetBounds(40, 40, 320, 220);
        form->SetPosition(poDesigned);
        form->SetColor(clAqua);
    }
    void TearDown() override
    {
        delete form;
        PumpFor(10);
    }
    COLORREF FormPixel(int X, int Y)
    {
        HDC dc = GetDC(form->Handle());
        COLORREF c = GetPixel(dc, X, Y);
        ReleaseDC(form->Handle(), dc);
        return c;
    }
    TForm *form = nullptr;
};

TEST_F(ControlPaintingTest, ADoubleBufferedControlNeverShowsAHalfPaintedFace)
{
    struct Case {
        bool doubleBuffered;
        COLORREF screenMidPaint;
    } cases[] = {
        {false, RGB(255, 0, 0)},
        {true, RGB(0, 0, 255)}, // the last finished picture
    };
    for (const Case &c : cases) {
        auto *control = new TTwoStepControl(form);
        control->SetParent(form);
        control->SetDoubleBuffered(c.doubleBuffered);
        form->Show();
        form->Update();
        PumpFor(20);
        ASSERT_GT(control->paints, 0);
        // Paint again over the finished blue face.
        control->Invalidate();
        control->Update();
        EXPECT_EQ(control->midPaint, c.screenMidPaint) << "double buffered: " << c.doubleBuffered;
        EXPECT_EQ(control->paintedIntoMemory, c.doubleBuffered);
        EXPECT_EQ(FormPixel(20, 20), RGB(0, 0, 255)) << "double buffered: " << c.doubleBuffered;
        // Only the invalid part is painted and copied.
        control->finalColor = clYellow;
        RECT part{0, 0, 10, 10};
        InvalidateRect(control->Handle(), &part, TRUE);
        control->Update();
        EXPECT_EQ(FormPixel(15, 15), RGB(255, 255, 0)) << "double buffered: " << c.doubleBuffered;
        EXPECT_EQ(FormPixel(60, 40), RGB(0, 0, 255)) << "double buffered: " << c.doubleBuffered;
        SaveWindowPng(form->Handle(), std::string("double_buffered_") + (c.doubleBuffered ? "on" : "off"));
        delete control;
        form->Hide();
    }
}

// The form paints a yellow bar across where the panels stand.
class TBarPainter {
public:
    explicit TBarPainter(TForm *Form) : form(Form) { Form->OnPaint = TNotifyEvent(this, &TBarPainter::Paint); }
    void Paint(TObject *)
    {
        form->Canvas()->Brush()->SetColor(clYellow);
        form->Canvas()->FillRect(TRect(0, 60, 320, 80));
    }
    TForm *form;
};

TPanel *MakePanel(TWinControl *Parent, int X, int Y, int W, int H, TColor Color, bool ParentBackground)
{
    auto *p = new TPanel(Parent);
    p->SetBevelOuter(bvNone);
    p->SetBounds(X, Y, W, H);
    p->SetColor(Color);
    p->SetParentBackground(ParentBackground);
    p->SetParent(Parent);
    return p;
}

TEST_F(ControlPaintingTest, AControlWithParentBackgroundShowsWhatItsParentPaintsBehindIt)
{
    ASSERT_TRUE(ThemesEnabled()) << "the test needs the visual styles Wine always has on";
    TBarPainter bar(form);
    const COLORREF aqua = RGB(0, 255, 255), yellow = RGB(255, 255, 0), red = RGB(255, 0, 0),
                   lime = RGB(0, 255, 0);
    struct Case {
        const char *name;
        bool outerParentBackground; // the panel on the form
        bool innerParentBackground; // the panel inside it
        bool doubleBuffered;        // the inner one
        COLORREF innerPlain, innerOnBar;
    } cases[] = {
        {"own_colour", false, false, false, red, red},
        {"parent_is_own_colour", false, true, false, lime, lime},
        {"through_two_parents", true, true, false, aqua, yellow},
        {"through_two_parents_buffered", true, true, true, aqua, yellow},
    };
    for (const Case &c : cases) {
        // The outer panel covers (20, 20)-(220, 160), the inner one (40, 40)-(200, 140)
        // in form coordinates; the yellow bar crosses both at y 60..80.
        TPanel *outer = MakePanel(form, 20, 20, 200, 140, clLime, c.outerParentBackground);
        TPanel *inner = MakePanel(outer, 20, 20, 160, 100, clRed, c.innerParentBackground);
        inner->SetDoubleBuffered(c.doubleBuffered);
        form->Show();
        form->Repaint();
        PumpFor(20);
        SaveWindowPng(form->Handle(), std::string("parent_background_") + c.name);
        EXPECT_EQ(FormPixel(100, 100), c.innerPlain) << c.name;
        EXPECT_EQ(FormPixel(100, 70), c.innerOnBar) << c.name;
        EXPECT_EQ(FormPixel(30, 30), c.outerParentBackground ? aqua : lime) << c.name;
        EXPECT_EQ(FormPixel(260, 70), yellow) << c.name << ": the form itself";
        // Painted again without an erase, the background is still there.
        RedrawWindow(inner->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOERASE);
        EXPECT_EQ(FormPixel(100, 70), c.innerOnBar) << c.name << ", repainted without erase";
        delete outer;
        form->Hide();
    }
}

TEST_F(ControlPaintingTest, PaintToCarriesTheParentBackgroundToo)
{
    TBarPainter bar(form);
    TPanel *panel = MakePanel(form, 20, 20, 200, 140, clRed, true);
    form->HandleNeeded();
    TBitmap bmp(200, 140, pf24bit);
    panel->PaintTo(bmp.Canvas()->Handle(), 0, 0);
    SaveBitmapPng(&bmp, "parent_background_paint_to");
    EXPECT_EQ(bmp.Canvas()->Pixels(100, 100), clAqua);
    EXPECT_EQ(bmp.Canvas()->Pixels(100, 50), clYellow);
}

// Two overlapping children whose child order is not the order the screen
// stacks them in: PaintTo puts the one the screen shows on top over the
// other, as the screen shows it, whichever came first among the children.
TEST_F(ControlPaintingTest, PaintToStacksTheChildrenAsTheScreenDoes)
{
    TPanel *box = MakePanel(form, 10, 10, 240, 160, clAqua, false);
    TPanel *first = MakePanel(box, 20, 20, 120, 80, clRed, false);
    TPanel *second = MakePanel(box, 80, 50, 120, 80, clBlue, false);
    form->Show();
    for (const bool firstOnTop : {true, false}) {
        SCOPED_TRACE(firstOnTop ? "the first child on top" : "the second child on top");
        SetWindowPos((firstOnTop ? first : second)->Handle(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_EQ(box->Controls(0), first) << "the child order stays";
        form->Repaint();
        PumpFor(20);
        TBitmap painted(240, 160, pf24bit);
        box->PaintTo(painted.Canvas()->Handle(), 0, 0);
        TBitmap screen(240, 160, pf24bit);
        POINT origin{0, 0};
        ClientToScreen(box->Handle(), &origin);
        HDC dc = GetDC(nullptr);
        BitBlt(screen.Canvas()->Handle(), 0, 0, 240, 160, dc, origin.x, origin.y, SRCCOPY);
        ReleaseDC(nullptr, dc);
        SaveBitmapPng(&painted, std::string("paint_to_stacked_") + (firstOnTop ? "first" : "second"));
        // Where the two overlap, the screen shows the top one.
        const TColor top = firstOnTop ? clRed : clBlue;
        EXPECT_EQ(screen.Canvas()->Pixels(110, 80), top);
        EXPECT_EQ(painted.Canvas()->Pixels(110, 80), top);
        int differing = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 240; ++x)
                differing += painted.Canvas()->Pixels(x, y) != screen.Canvas()->Pixels(x, y);
        EXPECT_EQ(differing, 0);
    }
}

} // namespace

namespace {

// A graphic control that fills itself with Colour.
class TColourBlock : public TGraphicControl {
public:
    DECLARE_CLASSNAME(TColourBlock)
    explicit TColourBlock(TComponent *AOwner) : TGraphicControl(AOwner) { SetBounds(20, 20, 60, 40); }
    void Paint() override
    {
        Canvas()->Brush()->SetColor(colour);
        Canvas()->FillRect(ClientRect());
    }
    TColor colour = clRed;
};

} // namespace

// Invalidating a control whose window does not show asks the system for
// nothing; what changed meanwhile shows when the window does.
TEST_F(ControlPaintingTest, WhatChangedWhileTheFormWasHiddenShowsWhenItShows)
{
    auto *block = new TColourBlock(form);
    block->SetParent(form);
    auto *panel = new TTwoStepControl(form);
    panel->SetParent(form);
    panel->SetBounds(120, 20, 60, 40);
    panel->finalColor = clRed;
    form->Show();
    PumpFor(20);
    ASSERT_EQ(FormPixel(40, 30), RGB(255, 0, 0));
    for (int round = 0; round < 2; ++round) {
        const TColor next = round == 0 ? clBlue : clLime;
        form->Hide();
        PumpFor(10);
        block->colour = next;
        block->Invalidate();
        panel->finalColor = next;
        panel->Invalidate();
        form->Show();
        form->Update();
        PumpFor(20);
        const COLORREF want = round == 0 ? RGB(0, 0, 255) : RGB(0, 255, 0);
        EXPECT_EQ(FormPixel(40, 30), want) << "round " << round << ": the graphic control";
        EXPECT_EQ(FormPixel(140, 30), want) << "round " << round << ": the windowed control";
    }
    // Shown, an invalidation still repaints at once.
    block->colour = clYellow;
    block->Invalidate();
    form->Update();
    EXPECT_EQ(FormPixel(40, 30), RGB(255, 255, 0));
}

TEST(ScreenMetrics, TheKeptSizesAreTheSystemsAndOtherIndexesAreAsked)
{
    const int kept[] = {SM_CXSCREEN,        SM_CYSCREEN,  SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN, SM_CXVIRTUALSCREEN,
                        SM_CYVIRTUALSCREEN, SM_CMONITORS, SM_CXFULLSCREEN,   SM_CYFULLSCREEN};
    for (int index : kept)
        EXPECT_EQ(ScreenMetric(index), GetSystemMetrics(index)) << index;
    // What the system sends when the display or its settings change.
    auto forget = [](UINT Msg) {
        SendMessageA(Application->Handle(), Msg, Msg == WM_DISPLAYCHANGE ? 24 : 0,
                     Msg == WM_DISPLAYCHANGE ? MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)) : 0);
    };
    {
        // A system whose every answer differs from the one before: a kept
        // size shows the answer it was given until the application hears
        // that the display or the settings changed.
        std::map<int, int> asks;
        TScopedValue<TSystemMetricsSource> source(SystemMetricsSource, [&](int Index) { return ++asks[Index] * 10000 + Index; });
        forget(WM_DISPLAYCHANGE);
        for (int index : kept) {
            EXPECT_EQ(ScreenMetric(index), 10000 + index) << index;
            EXPECT_EQ(ScreenMetric(index), 10000 + index) << index << ", asked again";
            EXPECT_EQ(asks[index], 1) << index;
        }
        for (int index : {SM_CXVSCROLL, SM_CYCAPTION}) {
            EXPECT_EQ(ScreenMetric(index), 10000 + index) << index;
            EXPECT_EQ(ScreenMetric(index), 20000 + index) << index << ", asked again";
        }
        int round = 1;
        for (UINT change : {UINT(WM_DISPLAYCHANGE), UINT(WM_SETTINGCHANGE)}) {
            forget(change);
            ++round;
            for (int index : kept)
                EXPECT_EQ(ScreenMetric(index), round * 10000 + index) << index << " after message " << change;
            EXPECT_EQ(Screen->Width(), round * 10000 + SM_CXSCREEN) << change;
            EXPECT_EQ(Screen->DesktopRect(),
                      Bounds(round * 10000 + SM_XVIRTUALSCREEN, round * 10000 + SM_YVIRTUALSCREEN,
                             round * 10000 + SM_CXVIRTUALSCREEN, round * 10000 + SM_CYVIRTUALSCREEN))
                << change;
        }
    }
    forget(WM_DISPLAYCHANGE);
    for (int index : kept)
        EXPECT_EQ(ScreenMetric(index), GetSystemMetrics(index)) << index << ", back to the system";
    EXPECT_EQ(SystemCursor(IDC_IBEAM), LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_NE(SystemCursor(IDC_ARROW), SystemCursor(IDC_IBEAM));
}
