// The colour form: its value strip as pure functions, then the form itself
// driven by real clicks and typed keys, and the dialog component that shows
// it (or the platform's dialog through its seam when no skin manager is in
// force): OK and Cancel and what each keeps.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ColoursTestSupport.h"
#include "ListsTestSupport.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "sBitBtn.h"
#include "sColorDialog.h"
#include "sCurrencyEdit.h"
#include "sDialogs.h"
#include "sMaskEdit.h"
#include "sPanel.h"
#include "sSpeedButton.h"

using namespace lists;

namespace {

constexpr TsColor Red{255, 0, 0, 0};

TEST(ValueStrip, RunsFromWhiteThroughTheColourToBlack)
{
    const struct {
        int row;
        TsColor colour;
    } rows[] = {
        {0, {255, 253, 253, 0}}, // just below white
        {128, {255, 0, 0, 0}},   // the pure colour (its 2s snapped to 0)
        {258, {0, 0, 0, 0}},     // black
        {259, {255, 255, 255, 0}}, // the last row reads white
        {-1, {255, 255, 255, 0}},
        {400, {255, 255, 255, 0}},
    };
    for (const auto &r : rows) {
        const TsColor c = ColorDialogGradToColor(Red, 260, r.row);
        EXPECT_EQ(c.R, r.colour.R) << r.row;
        EXPECT_EQ(c.G, r.colour.G) << r.row;
        EXPECT_EQ(c.B, r.colour.B) << r.row;
    }
    EXPECT_EQ(ColorDialogColorRow(Red, 260, TsColor{255, 253, 253, 0}), 0);
    EXPECT_EQ(ColorDialogColorRow(Red, 260, Red), 128);
    // A colour the strip does not hold: the nearest row, not the top.
    const int nearest = ColorDialogColorRow(Red, 260, TsColor{250, 60, 60, 0});
    EXPECT_GE(nearest, 95);
    EXPECT_LE(nearest, 101);
    // The painted strip holds the same colours as the rows read.
    std::unique_ptr<TBitmap> strip(MakeBmp(20, 260));
    ColorDialogPaintStrip(strip.get(), Red);
    EXPECT_EQ(PixelColor(strip.get(), 5, 0), TColor(0xFDFDFF));
    // (The painted row keeps its 2s: only the colour read from a row snaps.)
    EXPECT_EQ(PixelColor(strip.get(), 5, 128), TColor(0x0202FF));
    EXPECT_EQ(PixelColor(strip.get(), 5, 258), clBlack);
}

TEST(HsvArea, HueRunsRightSaturationFallsDown)
{
    std::unique_ptr<TBitmap> area(MakeBmp(260, 260));
    ColorDialogPaintArea(area.get());
    EXPECT_EQ(PixelColor(area.get(), 0, 0), TColor(0x0000FF)) << "hue 0, full saturation";
    const TColor third = PixelColor(area.get(), 87, 0);
    EXPECT_GT((third >> 8) & 0xFF, 0xF0) << "a third across is green";
    const TColor bottom = PixelColor(area.get(), 0, 259);
    EXPECT_NEAR(int(bottom & 0xFF), int((bottom >> 8) & 0xFF), 2) << "the bottom is nearly grey";
}

class ColorForm : public ListsSuite {
protected:
    void SetUp() override
    {
        ListsSuite::SetUp();
        dialog_ = std::make_unique<TsColorDialog>(nullptr);
    }
    void TearDown() override
    {
        colorForm_.reset();
        ListsSuite::TearDown();
    }
    // The form as Execute prepares it, shown without its modal loop.
    TsColorDialogForm *ShowForm(TColor Color, bool Full = true)
    {
        dialog_->SetColor(Color);
        colorForm_ = std::make_unique<TsColorDialogForm>(Application);
        colorForm_->AfterConstruction();
        colorForm_->SetDialog(dialog_.get());
        colorForm_->InitLngCaptions();
        colorForm_->sBitBtn4->SetEnabled(!Full);
        colorForm_->SetWidth(Full ? 541 : 235);
        colorForm_->Show();
        ActivateWindow(colorForm_->Handle());
        PumpFor(30);
        return colorForm_.get();
    }
    // Replaces a field's text by typing.
    void TypeInto(TWinControl *Field, const char *Text)
    {
        Field->SetFocus();
        PumpUntil([&] { return GetFocus() == Field->Handle(); });
        KeyPress(VK_HOME);
        KeyPress(VK_END, true);
        KeyPress(VK_DELETE);
        TypeText(Text);
        PumpFor(30);
    }
    static TRect CellRect(TsColorsPanel *Pal, int Index) { return Pal->Cells()[std::size_t(Index)].R; }
    void ClickCell(TsColorsPanel *Pal, int Index, bool Double = false)
    {
        const TRect r = CellRect(Pal, Index);
        MouseClick(Pal, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        if (Double)
            MouseClick(Pal, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    std::unique_ptr<TsColorDialog> dialog_;
    std::unique_ptr<TsColorDialogForm> colorForm_;
};

TEST_F(ColorForm, HexFieldGivesEveryOtherField)
{
    TsColorDialogForm *f = ShowForm(clWhite);
    EXPECT_EQ(f->sEditHex->Text(), "FFFFFF");
    ClickCell(f->MainPal, 3);
    ASSERT_EQ(f->MainPal->ItemIndex(), 3);
    TypeInto(f->sEditHex, "FF0000");
    EXPECT_EQ(f->SelectedPanel->Color(), TColor(0x0000FF));
    EXPECT_EQ(f->sREdit->AsInteger(), 255);
    EXPECT_EQ(f->sGEdit->AsInteger(), 0);
    EXPECT_EQ(f->sBEdit->AsInteger(), 0);
    EXPECT_EQ(f->sEditDecimal->Text(), "255");
    EXPECT_EQ(f->sHEdit->AsInteger(), 0);
    EXPECT_EQ(f->sSEdit->AsInteger(), 100);
    EXPECT_EQ(f->sVEdit->AsInteger(), 100);
    EXPECT_EQ(f->ColorCoord().X, 0);
    EXPECT_EQ(f->ColorCoord().Y, 0);
    EXPECT_EQ(f->MainPal->ItemIndex(), -1) << "the palette loses its selection";
    EXPECT_EQ(f->GradY(), 128) << "the marker stands at the pure colour";
    // Only hexadecimal digits pass: a letter past F and a paste change nothing.
    TypeInto(f->sEditHex, "00FF00");
    KeyPress('G');
    KeyPress('V', false, true);
    PumpFor(20);
    EXPECT_EQ(f->sEditHex->Text(), "00FF00");
    EXPECT_EQ(f->SelectedPanel->Color(), TColor(0x00FF00));
}

TEST_F(ColorForm, NumericFieldsKeepTheirRanges)
{
    TsColorDialogForm *f = ShowForm(clBlack);
    TypeInto(f->sREdit, "128");
    EXPECT_EQ(f->SelectedPanel->Color(), TColor(0x000080));
    EXPECT_EQ(f->sEditHex->Text(), "800000");
    // Past the range: the field holds its largest value, not the low bits.
    TypeInto(f->sGEdit, "300");
    EXPECT_EQ(f->sGEdit->AsInteger(), 255);
    EXPECT_EQ(f->SelectedPanel->Color(), TColor(0x00FF80));
    TypeInto(f->sHEdit, "400");
    EXPECT_EQ(f->sHEdit->AsInteger(), 360);
    TypeInto(f->sEditDecimal, "65280");
    EXPECT_EQ(f->SelectedPanel->Color(), TColor(0x00FF00));
    EXPECT_EQ(f->sGEdit->AsInteger(), 255);
    EXPECT_EQ(f->sREdit->AsInteger(), 0);
}

TEST_F(ColorForm, SpectrumAndStripPickByClicks)
{
    TsColorDialogForm *f = ShowForm(TColor(0x808080));
    // The top-left of the spectrum: hue 0, full saturation; the colour is
    // the marker row's in the new strip through pure red.
    const int row = f->GradY();
    MouseClick(f->ColorPanel, 0, 0);
    EXPECT_EQ(f->SelectedHsv().H, 0);
    EXPECT_DOUBLE_EQ(f->SelectedHsv().S, 1.0);
    EXPECT_EQ(f->InternalColor(), Red);
    const TsColor expected = ColorDialogGradToColor(Red, f->GradPanel->Height(), row);
    EXPECT_EQ(f->SelectedPanel->Color(), TColor(expected.R | expected.G << 8 | expected.B << 16));
    EXPECT_EQ(f->sHEdit->AsInteger(), 0);
    EXPECT_EQ(f->sSEdit->AsInteger(), 100);
    // The strip's first row: red with green and blue just below white.
    MouseClick(f->GradPanel, 10, 0);
    EXPECT_EQ(f->SelectedPanel->Color(), TColor(0xFDFDFF));
    EXPECT_EQ(f->GradY(), 0);
    MouseClick(f->GradPanel, 10, 128);
    EXPECT_EQ(f->SelectedPanel->Color(), TColor(0x0000FF));
    // The column right of the strip drags the marker as the strip does.
    MouseClick(f, f->GradPanel->Left() + f->GradPanel->Width() + 4, f->GradPanel->Top() + 258);
    EXPECT_EQ(f->SelectedPanel->Color(), clBlack);
    // The marker is drawn there, on the form, and moves with the row.
    PumpFor(30);
    const int mx = f->GradPanel->Left() + f->GradPanel->Width() + 3;
    EXPECT_EQ(ClientPixelOf(f->Handle(), mx, f->GradPanel->Top() + f->GradY()), f->MarkerColor());
    const TColor formColour = ClientPixelOf(f->Handle(), mx, f->GradPanel->Top() + 20);
    EXPECT_NE(formColour, f->MarkerColor());
    MouseClick(f->GradPanel, 10, 20);
    PumpFor(30);
    EXPECT_EQ(ClientPixelOf(f->Handle(), mx, f->GradPanel->Top() + 20), f->MarkerColor());
    EXPECT_EQ(ClientPixelOf(f->Handle(), mx, f->GradPanel->Top() + 258), formColour) << "the old marker is gone";
    // Nothing holds the pointer any more.
    RECT clip{}, screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetClipCursor(&clip);
    EXPECT_TRUE(EqualRect(&clip, &screen));
}

TEST_F(ColorForm, CustomCellsFillInTurnAndWrap)
{
    TsColorDialogForm *f = ShowForm(clWhite);
    // A cell still white is no colour to take.
    ClickCell(f->AddPal, 5);
    EXPECT_EQ(f->SelectedPanel->Color(), clWhite);
    // Another colour drops the selection; additions start at that cell.
    TypeInto(f->sEditHex, "112233");
    EXPECT_EQ(f->AddPal->ItemIndex(), -1);
    EXPECT_EQ(f->CurrCustomIndex(), 5);
    MouseClick(f->sBitBtn3, 10, 10);
    MouseClick(f->sBitBtn3, 10, 10);
    EXPECT_EQ(f->AddPal->Colors()->Strings(5), "112233");
    EXPECT_EQ(f->AddPal->Colors()->Strings(6), "112233");
    EXPECT_EQ(f->CurrCustomIndex(), 7);
    // With a cell selected, the addition overwrites it and the turn stays.
    ClickCell(f->AddPal, 5);
    ASSERT_EQ(f->AddPal->ItemIndex(), 5);
    EXPECT_EQ(f->SelectedPanel->Color(), TColor(0x332211));
    MouseClick(f->sBitBtn3, 10, 10);
    EXPECT_EQ(f->CurrCustomIndex(), 7);
    // Past the last cell the first comes again.
    f->AddPal->SetItemIndex(-1);
    for (int i = 7; i < 16; ++i)
        MouseClick(f->sBitBtn3, 10, 10);
    EXPECT_EQ(f->CurrCustomIndex(), 0);
    MouseClick(f->sBitBtn3, 10, 10);
    EXPECT_EQ(f->CurrCustomIndex(), 1);
    EXPECT_EQ(f->AddPal->Colors()->Count(), 16);
}

TEST_F(ColorForm, DefineColorsWidensTheFormAndDisablesItself)
{
    TsColorDialogForm *f = ShowForm(clWhite, false);
    EXPECT_EQ(f->Width(), 235);
    ASSERT_TRUE(f->sBitBtn4->Enabled());
    MouseClick(f->sBitBtn4, 20, 10);
    EXPECT_EQ(f->Width(), 541);
    EXPECT_FALSE(f->sBitBtn4->Enabled());
}

TEST_F(ColorForm, ScreenPickerTakesAPixelOrNothing)
{
    TsColorDialogForm *f = ShowForm(TColor(0x00FF00));
    auto pickShown = [f] { return f->PickForm() && IsWindowVisible(f->PickForm()->Handle()); };
    // Escape: the colour stays.
    colours::WhenReady(pickShown, [] { KeyPress(VK_ESCAPE); });
    MouseClick(f->sSpeedButton1, 10, 10);
    ASSERT_TRUE(PumpUntil([&] { return colours::StepsRan() && !f->PickForm(); }));
    EXPECT_EQ(f->SelectedPanel->Color(), TColor(0x00FF00));
    // A click takes the pixel under the pointer (the pick window covers the
    // screen with the picture taken when it opened): a point of the form
    // behind the colour form.
    const TPoint at = form_->ClientToScreen(TPoint(10, 10));
    HDC screen = GetDC(nullptr);
    const TColor there = TColor(GetPixel(screen, at.X, at.Y));
    ReleaseDC(nullptr, screen);
    ASSERT_NE(there, TColor(0x00FF00));
    colours::WhenReady(pickShown, [f, at] { MouseClick(f->PickForm(), at.X, at.Y); });
    MouseClick(f->sSpeedButton1, 10, 10);
    ASSERT_TRUE(PumpUntil([&] { return colours::StepsRan() && !f->PickForm(); }));
    EXPECT_EQ(f->PickColor(), there);
    EXPECT_EQ(f->SelectedPanel->Color(), there);
}

// ---- the dialog component ------------------------------------------------------------------

// The colour form shown by Execute; nullptr when none is.
TsColorDialogForm *OpenColorForm()
{
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto *f = dynamic_cast<TsColorDialogForm *>(Application->Components(i)))
            return f;
    return nullptr;
}

bool ColorFormShown()
{
    TsColorDialogForm *f = OpenColorForm();
    return f && f->HandleAllocated() && IsWindowVisible(f->Handle());
}

class ColorDialog : public ListsSuite {};

TEST_F(ColorDialog, OkKeepsColourAndCustomColours)
{
    TsColorDialog dialog(nullptr);
    dialog.SetColor(clRed);
    dialog.CustomColors()->Add("102030");
    int width = 0;
    String firstCustom;
    colours::WhenReady(ColorFormShown, [&] {
        TsColorDialogForm *f = OpenColorForm();
        width = f->Width();
        firstCustom = f->AddPal->Colors()->Strings(0);
        // A double click on a cell of the main palette closes with that colour.
        const TRect r = f->MainPal->Cells()[8].R;
        MouseClick(f->MainPal, r.Left + 3, r.Top + 3);
        MouseClick(f->sBitBtn3, 10, 10);
        MouseClick(f->MainPal, r.Left + 3, r.Top + 3);
        MouseClick(f->MainPal, r.Left + 3, r.Top + 3);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(colours::StepsRan());
    EXPECT_EQ(width, 541) << "the full form is as wide as its constraints allow";
    EXPECT_EQ(firstCustom, "102030");
    EXPECT_EQ(dialog.Color(), TColor(0xFF0000)) << "the ninth main colour, 0000FF";
    ASSERT_EQ(dialog.CustomColors()->Count(), 16);
    // Additions start at the first cell, whatever it held.
    EXPECT_EQ(dialog.CustomColors()->Strings(0), "0000FF");
    EXPECT_EQ(dialog.CustomColors()->Strings(1), "FFFFFF");
    EXPECT_EQ(OpenColorForm(), nullptr) << "the form lives for one execution";
}

TEST_F(ColorDialog, CancelKeepsNeither)
{
    TsColorDialog dialog(nullptr);
    dialog.SetColor(clRed);
    dialog.SetOptions({cdPreventFullOpen, cdShowHelp});
    int width = 0;
    bool defineEnabled = true, helpVisible = false;
    colours::WhenReady(ColorFormShown, [&] {
        TsColorDialogForm *f = OpenColorForm();
        width = f->Width();
        defineEnabled = f->sBitBtn4->Enabled();
        helpVisible = f->sBitBtn5->Visible();
        const TRect r = f->MainPal->Cells()[8].R;
        MouseClick(f->MainPal, r.Left + 3, r.Top + 3);
        MouseClick(f->sBitBtn3, 10, 10);
        MouseClick(f->sBitBtn2, 10, 10);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(colours::StepsRan());
    EXPECT_EQ(width, 235);
    EXPECT_FALSE(defineEnabled);
    EXPECT_TRUE(helpVisible);
    EXPECT_EQ(dialog.Color(), clRed);
    EXPECT_EQ(dialog.CustomColors()->Count(), 0) << "a cancelled dialog keeps no custom colour";
}

// The pixels of a window, frame included, as the screen shows them (top row
// first, one 32-bit BGRX value a pixel).
std::vector<DWORD> WindowPixels(HWND Wnd, int &W, int &H)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    W = r.right - r.left;
    H = r.bottom - r.top;
    std::vector<DWORD> pixels(std::size_t(W) * std::size_t(H));
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), W, -H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HDC wdc = GetWindowDC(Wnd);
    HDC mem = CreateCompatibleDC(wdc);
    HBITMAP bmp = CreateDIBSection(wdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, W, H, wdc, 0, 0, SRCCOPY);
    GdiFlush();
    std::copy_n(static_cast<const DWORD *>(bits), pixels.size(), pixels.begin());
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(Wnd, wdc);
    return pixels;
}

// The window of the colour form as it is made (from the system's own
// notice of each window made on this thread).
RECT madeAt{};
LRESULT CALLBACK NoteColorFormMade(int Code, WPARAM WParam, LPARAM LParam)
{
    if (Code == HCBT_CREATEWND) {
        char cls[64] = "";
        GetClassNameA(reinterpret_cast<HWND>(WParam), cls, sizeof cls);
        const CREATESTRUCTA *cs = reinterpret_cast<CBT_CREATEWNDA *>(LParam)->lpcs;
        if (std::string(cls) == "TsColorDialogForm")
            madeAt = {cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// The open puts the form's whole look on while the form shows (the frame, its
// shape and every control): what the screen shows once the open's paints are
// made is what a full repaint of the frame and every window draws. The form
// is made where it shows, centred on the work area: its window is not moved
// once made.
TEST_F(ColorDialog, OpensWhereItIsMadeAndItsFirstLookIsWhatAFullRepaintDraws)
{
    madeAt = {};
    HHOOK hook = SetWindowsHookExA(WH_CBT, NoteColorFormMade, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    TsColorDialog dialog(nullptr);
    dialog.SetColor(TColor(0x3060C0));
    RECT shownAt{};
    int w = 0, h = 0, fullW = 0, fullH = 0;
    std::vector<DWORD> opened, full;
    RECT focusRect{};
    colours::WhenReady(ColorFormShown, [&] {
        TsColorDialogForm *f = OpenColorForm();
        HWND wnd = f->Handle();
        GetWindowRect(wnd, &shownAt);
        // The paints the open left pending (the focus and the default button).
        RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        opened = WindowPixels(wnd, w, h);
        SaveWindowPng(wnd, "skin_colours_dialog_opened");
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        full = WindowPixels(wnd, fullW, fullH);
        SaveWindowPng(wnd, "skin_colours_dialog_repainted");
        // The caret blinks in the focused field: that field is left out.
        if (HWND focus = GetFocus(); focus && focus != wnd) {
            GetWindowRect(focus, &focusRect);
            OffsetRect(&focusRect, -shownAt.left, -shownAt.top);
        }
        f->SetModalResult(mrCancel);
    });
    dialog.Execute();
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(colours::StepsRan());
    EXPECT_TRUE(EqualRect(&madeAt, &shownAt)) << "made at " << madeAt.left << "," << madeAt.top << ", shown at "
                                               << shownAt.left << "," << shownAt.top;
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(shownAt.left, work.left + (work.right - work.left - (shownAt.right - shownAt.left)) / 2);
    EXPECT_EQ(shownAt.top, work.top + (work.bottom - work.top - (shownAt.bottom - shownAt.top)) / 2);
    ASSERT_GT(w, 0);
    ASSERT_EQ(w, fullW);
    ASSERT_EQ(h, fullH);
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!PtInRect(&focusRect, POINT{x, y}) &&
                (opened[std::size_t(y) * w + x] & 0xFFFFFF) != (full[std::size_t(y) * w + x] & 0xFFFFFF))
                ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(ColorDialog, WithoutSkinManagerAsksThePlatform)
{
    TScopedValue<TsSkinManager *> noSkin(DefaultManager, nullptr);
    DWORD flags = 0;
    TScopedValue<TChooseColorHook> hook(ChooseColorHook, [&](CHOOSECOLORA *Cc) {
        flags = Cc->Flags;
        Cc->rgbResult = RGB(9, 8, 7);
        return TRUE;
    });
    TsColorDialog dialog(nullptr);
    dialog.MainColors()->Add("FF0000");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(flags, DWORD(CC_RGBINIT | CC_FULLOPEN));
    EXPECT_EQ(dialog.Color(), TColor(RGB(9, 8, 7)));
    EXPECT_EQ(OpenColorForm(), nullptr);
}

} // namespace
