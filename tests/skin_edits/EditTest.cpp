// The skinned edit: the frame laid over the window's border in the colour of
// its state, the client colours of the section (hot under the mouse and with
// the focus), the whole picture in print (the frame rule alike on screen and
// in print, also for an edit whose frame comes from its bevels), password
// characters, the skin's life cycle, and the bound label right to left.
#include <gtest/gtest.h>
#include <utility>

#include "EditTestSupport.h"
#include "ScopedValue.h"
#include "SysUtils.h"
#include "sCommonData.h"
#include "sEdit.h"

using namespace edits;

TEST(EditGeometry, FrameWidthAndTextInset)
{
    const struct {
        bool bordered, ctl3D;
        TBevelKind kind;
        TBevelCut inner, outer;
        int frame, inset;
    } cases[] = {
        {true, true, bkNone, bvRaised, bvLowered, 2, 2},   // the usual 3-D edit
        {true, false, bkNone, bvRaised, bvLowered, 1, 1},  // flat
        {false, true, bkNone, bvRaised, bvLowered, 2, 0},  // bevels make the frame, not the inset
        {false, true, bkNone, bvNone, bvLowered, 1, 0},
        {false, true, bkNone, bvNone, bvNone, 0, 0},
        {true, true, bkFlat, bvRaised, bvNone, 2, 3},      // a drawn bevel moves the text
        {false, false, bkTile, bvLowered, bvLowered, 2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bordered << c.ctl3D << int(c.kind) << int(c.inner) << int(c.outer));
        EXPECT_EQ(EditFrameWidth(c.bordered, c.ctl3D, c.inner, c.outer), c.frame);
        EXPECT_EQ(EditTextInset(c.bordered, c.ctl3D, c.kind, c.inner, c.outer), c.inset);
    }
    EXPECT_EQ(EditShownText("abc", 0), "abc");
    EXPECT_EQ(EditShownText("abc", '*'), "***");
    EXPECT_EQ(EditShownText("", '*'), "");
}

namespace {

class Edit : public EditSuite {
protected:
    TsEdit *AddEdit(int X, int Y, const char *Text = "Some text", int W = 120, int H = 24)
    {
        auto *e = Add<TsEdit>(X, Y, W, H);
        e->SetText(Text);
        PumpFor(20);
        return e;
    }
};

// Every pixel of the frame Width wide around a W x H picture read by Pixel
// has colour C.
template <class F> void ExpectFrame(F Pixel, int W, int H, int Width, TColor C, const char *What)
{
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool frame = x < Width || y < Width || x >= W - Width || y >= H - Width;
            if (frame) {
                ASSERT_EQ(Pixel(x, y), C) << What << " pixel " << x << ", " << y;
            }
        }
}

} // namespace

TEST_F(Edit, FrameOverTheBorderInTheStateColourAndClientInTheSectionColours)
{
    TsEdit *e = AddEdit(20, 20);
    HWND h = e->Handle();
    ExpectFrame([&](int x, int y) { return WindowPixel(h, x, y); }, 120, 24, 2, FrameColor[0], "normal");
    EXPECT_EQ(e->Color(), NormalColor);
    EXPECT_EQ(e->Font()->Color(), NormalFont);
    // Inside the frame the standard edit paints in the section's colour.
    EXPECT_EQ(WindowPixel(h, 118 - 3, 12), NormalColor);
    SaveWindowPicture(h, "edit_normal");

    // The focused edit takes the hot frame and the hot colours.
    e->SetFocus();
    PumpFor(30);
    ExpectFrame([&](int x, int y) { return WindowPixel(h, x, y); }, 120, 24, 2, FrameColor[1], "focused");
    EXPECT_EQ(e->Color(), HotColor);
    EXPECT_EQ(e->Font()->Color(), HotFont);
    EXPECT_EQ(WindowPixel(h, 118 - 3, 12), HotColor);
    SaveWindowPicture(h, "edit_focused");

    // Leaving it gives the normal look back.
    form_->SetFocusedControl(nullptr);
    SetFocus(form_->Handle());
    PumpFor(30);
    ExpectFrame([&](int x, int y) { return WindowPixel(h, x, y); }, 120, 24, 2, FrameColor[0], "left");
    EXPECT_EQ(e->Color(), NormalColor);
}

TEST_F(Edit, HoveringSwitchesToTheHotColoursAndLeavingBack)
{
    TsEdit *e = AddEdit(20, 20);
    HWND h = e->Handle();
    ASSERT_EQ(e->Color(), NormalColor);
    MouseMoveTo(e, 30, 10);
    ASSERT_TRUE(PumpUntil([&] { return WindowPixel(h, 0, 0) == FrameColor[1]; }, 1000));
    EXPECT_TRUE(e->SkinData()->MouseAbove);
    EXPECT_EQ(e->Color(), HotColor);
    EXPECT_EQ(e->Font()->Color(), HotFont);
    EXPECT_EQ(WindowPixel(h, 115, 12), HotColor);
    SaveWindowPicture(h, "edit_hot");

    MouseMoveToScreen(5, 5);
    ASSERT_TRUE(PumpUntil([&] { return WindowPixel(h, 0, 0) == FrameColor[0]; }, 1000));
    EXPECT_EQ(e->Color(), NormalColor);
    EXPECT_EQ(e->Font()->Color(), NormalFont);
    EXPECT_EQ(WindowPixel(h, 115, 12), NormalColor);
}

TEST_F(Edit, FlatAndBorderlessEditsCopyTheirOwnFrameWidth)
{
    TsEdit *flat = AddEdit(20, 20);
    flat->SetCtl3D(false);
    TsEdit *bevels = AddEdit(20, 60);
    bevels->SetBorderStyle(bsNone);
    TsEdit *bare = AddEdit(20, 100);
    bare->SetBorderStyle(bsNone);
    bare->SetBevelInner(bvNone);
    bare->SetBevelOuter(bvNone);
    PumpFor(30);
    for (TsEdit *e : {flat, bevels, bare})
        RedrawWindow(e->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(20);
    // A flat border is one pixel: the frame copies one.
    EXPECT_EQ(WindowPixel(flat->Handle(), 0, 20), FrameColor[0]);
    EXPECT_EQ(WindowPixel(flat->Handle(), 1, 20), NormalColor);
    // Two bevels give an edit without border a frame of two pixels.
    for (POINT p : {POINT{1, 20}, POINT{118, 12}, POINT{60, 22}, POINT{0, 0}})
        EXPECT_EQ(WindowPixel(bevels->Handle(), p.x, p.y), FrameColor[0]) << p.x << ", " << p.y;
    SaveWindowPicture(flat->Handle(), "edit_flat");
    SaveWindowPicture(bevels->Handle(), "edit_bevels");
    // Without border and bevels no frame at all.
    EXPECT_EQ(WindowPixel(bare->Handle(), 0, 5), NormalColor);
}

TEST_F(Edit, PrintShowsTheFrameAndTheTextInsideIt)
{
    struct Case {
        const char *name;
        TBorderStyle border;
        bool ctl3D;
        int frame;
    } cases[] = {
        {"edit_print_3d", bsSingle, true, 2},
        {"edit_print_flat", bsSingle, false, 1},
        {"edit_print_bevels", bsNone, true, 2}, // the same rule as on screen
    };
    int y = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TsEdit *e = AddEdit(20, y, "Printed");
        y += 40;
        e->SetBorderStyle(c.border);
        e->SetCtl3D(c.ctl3D);
        PumpFor(20);
        auto bmp = PrintWindowBmp(e);
        SavePicture(bmp.get(), c.name);
        const int w = bmp->Width(), h = bmp->Height();
        ExpectFrame([&](int x, int yy) { return PixelColor(bmp.get(), x, yy); }, w, h, c.frame, FrameColor[0],
                    c.name);
        // Inside the frame: the client in the section's colour, and the text.
        EXPECT_EQ(PixelColor(bmp.get(), w - c.frame - 2, h / 2), NormalColor);
        EXPECT_GT(CountIn(bmp.get(), TRect(c.frame, c.frame, w - c.frame, h - c.frame), NormalFont), 10);
        EXPECT_EQ(CountIn(bmp.get(), TRect(0, 0, w, h), clFuchsia), 0) << "nothing left unpainted";
    }
}

TEST_F(Edit, APasswordEditPrintsOneCharacterPerCharacterOfItsText)
{
    TsEdit *secret = AddEdit(20, 20, "abcd");
    secret->SetPasswordChar('*');
    TsEdit *stars = AddEdit(20, 60, "****");
    TsEdit *plain = AddEdit(20, 100, "abcd");
    PumpFor(20);
    EXPECT_EQ(secret->Text(), "abcd");
    auto s = PrintWindowBmp(secret);
    auto t = PrintWindowBmp(stars);
    auto p = PrintWindowBmp(plain);
    SavePicture(s.get(), "edit_password_print");
    EXPECT_EQ(Snapshot(s.get()), Snapshot(t.get())) << "the password characters, as many as the text has";
    EXPECT_NE(Snapshot(s.get()), Snapshot(p.get())) << "never the text itself";
    // The cache shows them too.
    secret->PrepareCache();
    stars->PrepareCache();
    EXPECT_EQ(Snapshot(secret->SkinData()->FCacheBmp.get()), Snapshot(stars->SkinData()->FCacheBmp.get()));
}

TEST_F(Edit, RemovingTheSkinGivesTheStandardEditBack)
{
    TsEdit *e = AddEdit(20, 20);
    ASSERT_EQ(WindowPixel(e->Handle(), 0, 0), FrameColor[0]);
    EXPECT_EQ(e->Perform(SM_VORNICCMD, VornicWParam(EK_ISSKINNED), 0), 1);
    e->Perform(SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), reinterpret_cast<LPARAM>(manager_));
    PumpFor(30);
    EXPECT_EQ(e->Color(), clWindow);
    EXPECT_EQ(e->Font()->Color(), clWindowText);
    EXPECT_NE(WindowPixel(e->Handle(), 0, 0), FrameColor[0]) << "the system's frame";
    SaveWindowPicture(e->Handle(), "edit_unskinned");
    // The skin comes back with its indexes and colours.
    e->Perform(SM_VORNICCMD, VornicWParam(EK_NEWSKIN), reinterpret_cast<LPARAM>(manager_));
    e->Perform(SM_VORNICCMD, VornicWParam(EK_REFRESH), reinterpret_cast<LPARAM>(manager_));
    PumpFor(30);
    EXPECT_EQ(e->Color(), NormalColor);
    EXPECT_EQ(WindowPixel(e->Handle(), 0, 0), FrameColor[0]);
    EXPECT_EQ(catcher_.count, 0) << catcher_.message;
}

TEST_F(Edit, ADisabledEditIsDimmedOverItsParent)
{
    TsEdit *e = AddEdit(20, 20);
    e->SetEnabled(false);
    PumpFor(30);
    auto bmp = PrintWindowBmp(e);
    SavePicture(bmp.get(), "edit_disabled_print");
    // The frame is blended half way to the white form.
    const TColor c = PixelColor(bmp.get(), 0, 0);
    EXPECT_NE(c, FrameColor[0]);
    EXPECT_GT(GetRValue(c), 0xC0);
    EXPECT_GT(GetGValue(c), 0x40);
}

namespace {
// An edit whose text painting fails.
class TFailingEdit : public TsEdit {
public:
    using TsEdit::TsEdit;
    void PaintText() override { throw Exception("text painting failed"); }
};
} // namespace

TEST_F(Edit, AFaceThatFailsInPrintIsReportedAndTheClientStillPrinted)
{
    auto *e = Add<TFailingEdit>(20, 20, 120, 24);
    e->SetText("Text");
    PumpFor(20);
    const int before = catcher_.count; // the frame's paint built the face too
    auto bmp = PrintWindowBmp(e);
    EXPECT_EQ(catcher_.count, before + 1);
    EXPECT_EQ(catcher_.message, "text painting failed");
    // The standard edit printed its client area inside the frame all the same.
    EXPECT_EQ(PixelColor(bmp.get(), 115, 12), TColor(ColorToRGB(e->Color())));
}

// Right to left, the bound label reads as its edit does: its text moves to
// the other side of the label.
TEST_F(Edit, TheBoundLabelTakesTheEditsRightToLeftMode)
{
    TScopedValue<bool> locale(SysLocale.MiddleEast, true);
    TsEdit *e = AddEdit(180, 40);
    TsBoundLabel *bound = e->BoundLabel();
    bound->SetText("Name");
    bound->SetMaxWidth(100);
    bound->SetActive(true);
    TCustomLabel *label = bound->TheLabel();
    ASSERT_NE(label, nullptr);
    // The first and last columns of the label that hold text, read from the
    // form under it (the bottom row's middle is the background).
    auto inkColumns = [&] {
        label->Repaint();
        PumpFor(20);
        const int w = label->Width(), h = label->Height();
        std::unique_ptr<TBitmap> shot(CreateBmp24(w, h));
        HDC dc = GetDC(form_->Handle());
        BitBlt(shot->Canvas()->Handle(), 0, 0, w, h, dc, label->Left(), label->Top(), SRCCOPY);
        ReleaseDC(form_->Handle(), dc);
        const TColor background = PixelColor(shot.get(), w / 2, h - 1);
        int first = w, last = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (PixelColor(shot.get(), x, y) != background) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair<int, int>(first, last);
    };
    const auto ltr = inkColumns();
    ASSERT_LE(ltr.first, ltr.second) << "the label shows its text";
    EXPECT_GT(ltr.first, label->Width() / 2) << "right-justified beside its edit";

    e->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(label->BiDiMode(), bdRightToLeft);
    const auto rtl = inkColumns();
    ASSERT_LE(rtl.first, rtl.second);
    EXPECT_LT(rtl.second, label->Width() / 2) << "mirrored: placed from the left";
    EXPECT_EQ(rtl.second - rtl.first, ltr.second - ltr.first);

    e->SetBiDiMode(bdLeftToRight);
    EXPECT_EQ(label->BiDiMode(), bdLeftToRight);
    EXPECT_EQ(inkColumns(), ltr);
}
