// The about box as the program shows it, in each of the main form's stored
// skins: every text shows whole, inside the box, clear of the OK button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Aboutform.h"
#include "Convert.h"
#include "ConverterForms.h"
#include "GuiTest.h"
#include "Mainform.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "StoHtmlHelp.h"
#include "sSkinManager.h"

namespace {

// The main form holds the stored skins and their manager; the about box is
// shown beside it as "About" shows it.
class AboutBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramInstance = GetModuleHandleA(nullptr);
        StoHtmlHelpInitialization();
        MainForm = new TMainForm(Application);
        MainForm->AfterConstruction();
        AboutForm = new TAboutForm(Application);
        AboutForm->AfterConstruction();
        manager = MainForm->sSkinManager1;
        names = StoredSkinNames(manager);
        SetCursorPos(1279, 1023); // nothing shows a hot state
    }
    void TearDown() override
    {
        FreeConverterForms();
        StoHtmlHelpFinalization();
    }

    TsSkinManager *manager = nullptr;
    std::vector<std::string> names;
};

// The size DrawText gives a label's caption when it wraps it at the label's
// width in the label's font, and the height of one line.
struct Measure {
    TRect text;
    int lineHeight = 0;
};

Measure MeasureWrapped(TsLabel *Label)
{
    Measure m;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Label->Font()->Handle());
    RECT r{0, 0, Label->ClientWidth(), 0};
    const String text = Label->Caption();
    DrawTextA(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    m.text = TRect(r.left, r.top, r.right, r.bottom);
    m.lineHeight = tm.tmHeight;
    return m;
}

// The client area of a window as the screen shows it, top row first, R G B.
struct ClientShot {
    int W = 0, H = 0;
    std::vector<std::uint8_t> Rgb;
    const std::uint8_t *At(int X, int Y) const { return &Rgb[(std::size_t(Y) * W + X) * 3]; }
};

ClientShot CaptureClient(HWND Wnd)
{
    ClientShot s;
    RECT r{};
    GetClientRect(Wnd, &r);
    s.W = r.right;
    s.H = r.bottom;
    HDC dc = GetDC(Wnd);
    s.Rgb = ReadRgb(dc, dc, s.W, s.H);
    ReleaseDC(Wnd, dc);
    return s;
}

bool NearColour(const std::uint8_t *P, COLORREF Colour)
{
    return std::abs(P[0] - int(GetRValue(Colour))) + std::abs(P[1] - int(GetGValue(Colour))) +
               std::abs(P[2] - int(GetBValue(Colour))) <=
           24;
}

// The glyph pixels of a label's caption, drawn as the label draws it (same
// font, width and flags) in black on white, that the screen does not show in
// the label's ink: with font smoothing off, each glyph pixel on screen is the
// font's colour itself. Where the label cuts its text, the pixels cut away
// are counted here.
long MissingInk(const ClientShot &S, TsLabel *Label, COLORREF Ink)
{
    const int w = Label->ClientWidth(), h = MeasureWrapped(Label).text.Height();
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    HGDIOBJ oldFont = SelectObject(mem, Label->Font()->Handle());
    RECT r{0, 0, w, h};
    FillRect(mem, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, RGB(0, 0, 0));
    const String text = Label->Caption();
    DrawTextA(mem, text.c_str(), int(text.size()), &r, DT_WORDBREAK | DT_EXPANDTABS);
    const std::vector<std::uint8_t> ref = ReadRgb(mem, screen, w, h);
    SelectObject(mem, oldFont);
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    const TRect at = Label->BoundsRect();
    long missing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (ref[(std::size_t(y) * w + x) * 3] > 128)
                continue; // no glyph here
            const int sx = at.Left + x, sy = at.Top + y;
            missing += sx < 0 || sy < 0 || sx >= S.W || sy >= S.H || !NearColour(S.At(sx, sy), Ink);
        }
    return missing;
}

bool Overlap(const TRect &A, const TRect &B)
{
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

} // namespace

// The licence sentence wraps onto as many lines as the font needs; each line
// is painted, and the label stays inside the box, clear of the other texts
// and of the OK button, whatever frame the skin gives the box.
TEST_F(AboutBox, EveryTextShowsWholeInsideTheBoxInEverySkin)
{
    ASSERT_EQ(names.size(), 6u);
    TsLabel *const labels[] = {AboutForm->sLabel2, AboutForm->sLabel3, AboutForm->sLabel4};
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        manager->SetSkinName(name);
        ASSERT_EQ(manager->SkinName(), name);
        AboutForm->Show();
        HWND about = AboutForm->Handle();
        ActivateWindow(about);
        PumpFor(250);
        RedrawWindow(about, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const TRect client = AboutForm->ClientRect();
        EXPECT_EQ(client.Width(), 295);
        EXPECT_EQ(client.Height(), 177);
        const TRect button = AboutForm->sButton1->BoundsRect();
        for (TsLabel *label : labels) {
            SCOPED_TRACE(label->Name());
            const TRect r = label->BoundsRect();
            EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= client.Right && r.Bottom <= client.Bottom)
                << r.Left << "," << r.Top << " - " << r.Right << "," << r.Bottom;
            EXPECT_FALSE(Overlap(r, button)) << "the text runs under the OK button";
            for (TsLabel *other : labels)
                EXPECT_TRUE(other == label || !Overlap(r, other->BoundsRect())) << other->Name();
            const Measure m = MeasureWrapped(label);
            EXPECT_LE(m.text.Width(), label->ClientWidth());
            EXPECT_LE(m.text.Height(), label->ClientHeight()) << "the last line is cut";
        }
        // Every glyph of every text on screen, the licence sentence's last
        // line included.
        const ClientShot shot = CaptureClient(about);
        for (TsLabel *label : labels)
            EXPECT_EQ(MissingInk(shot, label, COLORREF(ColorToRGB(label->Font()->Color()))), 0)
                << label->Name() << ": glyph pixels not on screen";
        const Measure m = MeasureWrapped(AboutForm->sLabel4);
        ASSERT_GT(m.lineHeight, 0);
        EXPECT_GE(m.text.Height() / m.lineHeight, 3) << "the licence sentence is not wrapped";
        SaveWindowPng(about, "app_about_" + name);
        AboutForm->Hide();
    }
}
