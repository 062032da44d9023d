// Hit testing of the skinned frame, the caption buttons under real mouse
// input, snapping and the maximized size.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "PngSave.h"
#include "IniFiles.h"
#include "Menus.h"
#include "ProviderFixture.h"
#include "ShippedSkinManager.h"
#include "ShippedSkins.h"
#include "TempFolder.h"
#include "WinePath.h"

using namespace forms;

namespace {

// Takes and gives points counted from the window's own top left corner, as the button rectangles
// and the hit test below use them. An odd sum loses its half pixel: edges 10 and 31 give 20.
TPoint Centre(const TRect &R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// Sends a real button event at wherever the pointer stands, so a test calls PointAt first. The
// input only lands in the queue; the pumping afterwards lets the form handle it before the next
// check.
void LeftButton(bool Down)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = Down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof(in));
    PumpFor(40);
}

// Moves the real pointer to a point of the window.
void PointAt(const SkinnedForm &F, TPoint P)
{
    // The window rectangle includes the frame, so P counts from the outer corner and can name a
    // spot in the caption. Client coordinates could not be used here, as they start below it.
    RECT r{};
    GetWindowRect(F.Wnd(), &r);
    MouseMoveToScreen(r.left + P.X, r.top + P.Y);
}

// Counts the commands that reach the form's own handling.
class TCommandLog : public TObject {
public:
    // Keeps the control's current handler before the body replaces it, since Handle passes
    // messages on to it. The log has to go before the control does: the tests declare it after the
    // form, so it is destroyed first and puts the handler back on a living control.
    explicit TCommandLog(TControl *Control) : control_(Control), old_(Control->WindowProc)
    {
        Control->WindowProc = TWndMethod(this, &TCommandLog::Handle);
    }
    ~TCommandLog() override { control_->WindowProc = old_; }
    std::vector<WPARAM> commands;

private:
    void Handle(TMessage &Message)
    {
        if (Message.Msg == WM_SYSCOMMAND) {
            // The system uses the low four bits of a WM_SYSCOMMAND parameter for itself, so they
            // are masked off before a comparison: 0xF063 counts as 0xF060, which is SC_CLOSE.
            commands.push_back(Message.WParam & 0xFFF0);
            if ((Message.WParam & 0xFFF0) == SC_CLOSE)
                return; // the form stays for the test
        }
        old_(Message);
    }
    TControl *control_;
    TWndMethod old_;
};

} // namespace

namespace {

// Copies the build's skin folder Name into Dir\Name with its GLOBALINFO
// value BISPACE set to Spacing.
void CopySkinWithSpacing(const std::string &Name, const std::string &Dir, const std::string &Spacing)
{
    // Dir must exist already, as only the last folder of the path is created. The loop copies
    // plain files and passes over subfolders. A failed ASSERT here leaves this helper alone, not
    // the test that called it.
    const std::string from = WinePath(LUMETRA_SKINS_DIR) + "\\folders\\" + Name, to = Dir + "\\" + Name;
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((from + "\\*").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            CopyFileA((from + "\\" + fd.cFileName).c_str(), (to + "\\" + fd.cFileName).c_str(), FALSE);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    // The spacing is changed after the copying, which would otherwise overwrite it with the skin's
    // own file. The ini object works in memory, so the change reaches the disk only with
    // UpdateFile.
    TMemIniFile options(to + "\\Options.dat");
    options.WriteString("GLOBALINFO", "BISPACE", Spacing);
    options.UpdateFile();
}

} // namespace

// A spacing of the title-bar buttons beyond its range counts as missing: the
// buttons stand as without a spacing, and the form paints. (A spacing near
// the integer limit overflowed while the buttons were measured: every form
// with a skin provider crashed on its first paint.)
TEST(CaptionButtons, ASpacingBeyondItsRangeCountsAsMissing)
{
    TempFolder dir("lumetra-spacing");
    std::vector<TRect> buttons[2];
    // The first value is the plain case to compare with, the second the largest 32-bit signed
    // integer. Both have to load as a spacing of 0 and give the same button places.
    const char *const spacings[] = {"0", "2147483647"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(spacings[i]);
        // Each pass loads its skin under its own name, Ironstone0 and then Ironstone1. The rename
        // also takes the copied folder out of the way, so the second pass copies into a new one
        // and not over the first pass's files.
        const std::string name = "Ironstone" + std::to_string(i);
        CopySkinWithSpacing("Ironstone", dir.Path(), spacings[i]);
        MoveFileA((dir.Path() + "\\Ironstone").c_str(), (dir.Path() + "\\" + name).c_str());
        auto m = LoadShippedSkin(name, dir.Path());
        ASSERT_TRUE(m->SkinData->Active);
        EXPECT_EQ(m->SkinData->BISpacing, 0);
        SkinnedForm f;
        // A title button of the program's own is added so that its place is compared too, along
        // with those of the four system buttons.
        f.Provider->TitleButtons()->Add();
        f.Form->SetBorderIcons({biSystemMenu, biMinimize, biMaximize, biHelp});
        // Paints the frame at once, so that the rectangles read below belong to the border icons
        // and the title button just set.
        RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        Settle();
        const TsSkinProvider *p = f.Provider;
        buttons[i] = {p->ButtonClose.Rect, p->ButtonMax.Rect, p->ButtonMin.Rect, p->ButtonHelp.Rect,
                      p->TitleButtons()->Items(0)->BtnData.Rect};
        // Without this, two passes that both left the buttons unmeasured would compare equal and
        // the test would pass on empty rectangles.
        EXPECT_GT(p->ButtonClose.Rect.Width(), 0);
    }
    EXPECT_EQ(buttons[0], buttons[1]);
}

// The plate some skins lay behind the caption buttons fits the buttons a
// window has: beside a lone close button (the about box, the folder picker)
// it pads the button on the left about as much as on the right and leaves
// no empty slot where another button would go. (Two skins padded it on the
// left only: 18 and 21 pixels against 3 and 6 on the right.) Read back from
// the window: a row through the button, with the button against the same
// row without any.
TEST(CaptionButtons, TheBackingFitsALoneCloseButton)
{
    // Counts the skins that were really measured. Skins without a title-bar mask are skipped, so
    // without the check after the loop the test could pass having compared nothing.
    int plated = 0;
    for (const std::string &name : ShippedSkins(WinePath(LUMETRA_SKINS_DIR))) {
        SCOPED_TRACE(name);
        auto m = LoadSkin(name);
        ASSERT_TRUE(m->SkinData->Active);
        if (m->GetMaskIndex("FORM", "TITLEBAR") < 0)
            continue;
        ++plated;
        SkinnedForm f(bsDialog, "");
        // Repaints the frame before reading, so each row shows the border icons set just before
        // the call. Index x of the result is column x of the window, which lets two rows be
        // compared position by position.
        const auto row = [&](int Y) {
            RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
            Settle();
            std::vector<COLORREF> out;
            for (int x = 0; x < f.Form->Width(); ++x)
                out.push_back(f.Pixel(x, Y));
            return out;
        };
        f.Form->SetBorderIcons({biSystemMenu});
        // The pixels are not wanted here: the call is made for its repaint, so that the close
        // button's rectangle is current when it is read next.
        row(0);
        const TRect close = f.Provider->ButtonClose.Rect;
        ASSERT_GT(close.Width(), 0);
        ASSERT_EQ(f.Provider->ButtonMax.Rect.Width(), 0) << "a dialog's lone close button";
        const int y = (close.Top + close.Bottom) / 2;
        const std::vector<COLORREF> with = row(y);
        SaveWindowPng(f.Wnd(), "caption_lone_close_" + name);
        // With no border icons the button and its plate both leave the title. The same row is read
        // again, and the columns that differ span the button together with whatever lies behind
        // it.
        f.Form->SetBorderIcons({});
        const std::vector<COLORREF> without = row(y);
        // Both stay at -1 if the rows are equal, which the ASSERT below catches before the padding
        // is worked out from them.
        int first = -1, last = -1;
        for (int x = 0; x < int(with.size()); ++x)
            if (with[std::size_t(x)] != without[std::size_t(x)]) {
                if (first < 0)
                    first = x;
                last = x;
            }
        ASSERT_GE(first, 0) << "the button and its plate show";
        // The rectangle's Right is one past the button's last column, hence the - 1. For a button
        // from 290 to 310 and differences from column 285 to 314, left is 290 - 285 = 5 and right
        // is 314 - 309 = 5.
        const int left = close.Left - first, right = last - (close.Right - 1);
        std::printf("%s: plate %d px left, %d px right of the close button (%d wide)\n", name.c_str(), left, right,
                    int(close.Width()));
        EXPECT_GE(left, 0);
        EXPECT_LT(left, close.Width()) << "no empty slot beside the button";
        // The plate's left end is rounded: its first few columns hold only
        // the curve.
        EXPECT_LE(left, right + 6) << "padded alike on both sides";
    }
    EXPECT_GE(plated, 2) << "the skins with a plate behind their caption buttons";
}

// Sets up a caption with every kind of button, paints it so that the rectangles are laid out, and
// then asks the form for the hit code at one point of each part. Most points come from the
// provider's own rectangles, so the test holds whatever the skin's sizes are.
TEST(CaptionHitTest, PointsAnswerTheButtonsUnderThem)
{
    auto m = LoadSkin("Ironstone");
    SkinnedForm f;
    TsSkinProvider *p = f.Provider;
    auto *enabled = p->TitleButtons()->Add();
    auto *disabled = p->TitleButtons()->Add();
    disabled->SetEnabled(false);
    f.Form->SetBorderIcons({biSystemMenu, biMinimize, biMaximize, biHelp});
    p->SetGripMode(gmRightBottom);
    p->SkinData()->BGChanged = true;
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    SaveWindowPng(f.Wnd(), "caption_hit_test_form");
    // An empty help rectangle would have a meaningless centre, and its row in the table would test
    // some other spot.
    ASSERT_GT(p->ButtonHelp.Rect.Width(), 0);
    const int titleY = Centre(p->ButtonClose.Rect).Y;
    struct Case {
        const char *Where;
        TPoint At;
        int Code;
    };
    // The form is 320 by 200, and the point is moved in from its corner by the border's size. It
    // therefore lies inside the border, where the corner code has to come from the grip: a border
    // of 4 gives (314, 194).
    const TPoint grip{318 - p->SysBorderWidth(), 198 - p->SysBorderHeight()};
    // A title button answers HTUDBTN plus its index, so the first gives HTUDBTN itself. The second
    // one is disabled and must answer as plain caption, not as HTUDBTN + 1. One pixel left of the
    // close button is caption again.
    const Case cases[] = {
        {"close", Centre(p->ButtonClose.Rect), HTCLOSE},
        {"maximize", Centre(p->ButtonMax.Rect), HTMAXBUTTON},
        {"minimize", Centre(p->ButtonMin.Rect), HTMINBUTTON},
        {"help", Centre(p->ButtonHelp.Rect), HTHELP},
        {"title button 0", Centre(enabled->BtnData.Rect), HTUDBTN + 0},
        {"disabled title button", Centre(disabled->BtnData.Rect), HTCAPTION},
        {"icon", TPoint{p->IconRect().Left + 2, titleY}, HTSYSMENU},
        {"title", TPoint{120, titleY}, HTCAPTION},
        {"between buttons", TPoint{p->ButtonClose.Rect.Left - 1, titleY}, HTCAPTION},
        {"left border", TPoint{1, 100}, HTLEFT},
        {"bottom border", TPoint{160, 199}, HTBOTTOM},
        {"grip", grip, HTBOTTOMRIGHT},
        {"client", TPoint{160, 100}, HTCLIENT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.HitTest(c.At.X, c.At.Y), c.Code) << c.Where;
}

// Leaving out biMinimize while biMaximize stays keeps the minimize button in the caption but
// disabled. The two ASSERTs make sure of that state first: for a hidden button the hit test would
// prove nothing.
TEST(CaptionHitTest, DisabledButtonsAnswerAsTheCaption)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    f.Form->SetBorderIcons({biSystemMenu, biMaximize});
    TsSkinProvider *p = f.Provider;
    p->SkinData()->BGChanged = true;
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    ASSERT_TRUE(p->SystemMenu->VisibleMin());
    ASSERT_FALSE(p->SystemMenu->EnabledMin());
    EXPECT_EQ(f.HitTest(Centre(p->ButtonMin.Rect).X, Centre(p->ButtonMin.Rect).Y), HTCAPTION);
    EXPECT_EQ(f.HitTest(Centre(p->ButtonMax.Rect).X, Centre(p->ButtonMax.Rect).Y), HTMAXBUTTON);
    SaveWindowPng(f.Wnd(), "caption_disabled_minimize");
}

// Follows the button states through real pointer input: 0 at rest, 1 under the pointer, 2 pressed.
// The command log swallows SC_CLOSE, so the form is still there after the click and can be pressed
// a second time.
TEST(CaptionButtons, HotAndPressedUnderRealInput)
{
    auto m = LoadSkin("Ember");
    SkinnedForm f;
    ActivateWindow(f.Wnd());
    TsSkinProvider *p = f.Provider;
    TCommandLog log(f.Form);
    const TRect close = p->ButtonClose.Rect;
    std::vector<COLORREF> before;
    // One row of the close button at rest, kept before the pointer is moved to it. It is compared
    // column by column once the button is hot.
    for (int x = close.Left; x < close.Right; ++x)
        before.push_back(f.Pixel(x, Centre(close).Y));

    // The minimize button is made hot first, so that the move to the close button also shows that
    // the button left behind falls back to state 0.
    PointAt(f, Centre(p->ButtonMin.Rect));
    EXPECT_EQ(p->CurHT, HTMINBUTTON);
    EXPECT_EQ(p->ButtonMin.State, 1);
    PointAt(f, Centre(close));
    EXPECT_EQ(p->CurHT, HTCLOSE);
    EXPECT_EQ(p->ButtonMin.State, 0);
    EXPECT_EQ(p->ButtonClose.State, 1);
    int hotChanged = 0;
    for (int x = close.Left; x < close.Right; ++x)
        hotChanged += f.Pixel(x, Centre(close).Y) != before[std::size_t(x - close.Left)];
    EXPECT_GT(hotChanged, 0) << "the hot close button looks as before";
    SaveWindowPng(f.Wnd(), "caption_close_hot");

    LeftButton(true);
    EXPECT_EQ(p->ButtonClose.State, 2);
    EXPECT_TRUE(BtnPressed);
    SaveWindowPng(f.Wnd(), "caption_close_pressed");
    LeftButton(false);
    ASSERT_EQ(log.commands.size(), 1u);
    EXPECT_EQ(log.commands[0], WPARAM(SC_CLOSE));
    // Released: no longer pressed (hot again once a move of the pointer,
    // still over it, is handled; on a loaded machine one may come first).
    EXPECT_LT(p->ButtonClose.State, 2);

    // Pressed, then released elsewhere: nothing is sent.
    PointAt(f, Centre(close));
    // The second press starts on the close button but ends at a client point. The log must still
    // hold just the one command of the first click, and the button must return to rest.
    LeftButton(true);
    PointAt(f, TPoint{160, 100});
    LeftButton(false);
    EXPECT_EQ(log.commands.size(), 1u);
    EXPECT_EQ(p->ButtonClose.State, 0);
    PointAt(f, TPoint{160, 100});
}

TEST(CaptionButtons, ClientReleaseWithKeyFlagsSendsNothing)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    TCommandLog log(f.Form);
    TsSkinProvider *p = f.Provider;
    const TPoint c = Centre(p->ButtonClose.Rect);
    // Frame messages carry screen coordinates, client messages client ones; that is why this point
    // goes through ScreenPoint and the client release below does not.
    SendMessageA(f.Wnd(), WM_NCLBUTTONDOWN, HTCLOSE, f.ScreenPoint(c.X, c.Y));
    ASSERT_TRUE(BtnPressed);
    // Shift with the middle button makes flags equal to HTCLOSE.
    SendMessageA(f.Wnd(), WM_LBUTTONUP, MK_SHIFT | MK_MBUTTON, MAKELPARAM(10, 10));
    // MK_SHIFT is 4 and MK_MBUTTON 16, together 20, which is HTCLOSE. A client release carries key
    // flags where a frame release carries a hit code, so reading one as the other would close the
    // form here.
    EXPECT_TRUE(log.commands.empty());
    EXPECT_TRUE(f.Form->Visible());
    // The client release did not use up the press: the release over the button itself still
    // completes it and sends exactly one close command.
    SendMessageA(f.Wnd(), WM_NCLBUTTONUP, HTCLOSE, f.ScreenPoint(c.X, c.Y));
    ASSERT_EQ(log.commands.size(), 1u);
    EXPECT_EQ(log.commands[0], WPARAM(SC_CLOSE));
}

// Drives a title button with sent frame messages instead of the real pointer. The button is the
// first one, so its hit code is HTUDBTN with nothing added. Press and release must each reach the
// program's event once, and the release must clear the current hit code.
TEST(TitleButtons, PressAndReleaseCallTheButtonsEvents)
{
    auto m = LoadSkin("Fern");
    SkinnedForm f;
    TsSkinProvider *p = f.Provider;
    struct Sink : TObject {
        int downs = 0, ups = 0;
        void Down(TObject *, TMouseButton, TShiftState, int, int) { ++downs; }
        void Up(TObject *, TMouseButton, TShiftState, int, int) { ++ups; }
    } sink;
    auto *b = p->TitleButtons()->Add();
    EXPECT_EQ(b->Name(), "TsTitleButton");
    b->OnMouseDown = TMouseEvent(&sink, &Sink::Down);
    b->OnMouseUp = TMouseEvent(&sink, &Sink::Up);
    // The button was added after the form was made, so the background is marked as changed and the
    // frame repainted before its rectangle is used.
    p->SkinData()->BGChanged = true;
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    ASSERT_GT(b->BtnData.Rect.Width(), 0);
    const TPoint c = Centre(b->BtnData.Rect);
    SendMessageA(f.Wnd(), WM_NCLBUTTONDOWN, HTUDBTN, f.ScreenPoint(c.X, c.Y));
    EXPECT_EQ(b->BtnData.State, 2);
    SendMessageA(f.Wnd(), WM_NCLBUTTONUP, HTUDBTN, f.ScreenPoint(c.X, c.Y));
    EXPECT_EQ(sink.downs, 1);
    EXPECT_EQ(sink.ups, 1);
    EXPECT_EQ(p->CurHT, 0);
    SaveWindowPng(f.Wnd(), "title_button");
}

// A title button's own glyph shows as it is while the button is enabled,
// and half-blended into the title, as its skin glyph, while disabled.
TEST(TitleButtons, ADisabledButtonsOwnGlyphIsHalfBlended)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    TsSkinProvider *p = f.Provider;
    // Colours hold blue in the high byte and red in the low one, so 0xC00000 is a blue of 192 with
    // no red or green.
    const TColor blue = TColor(0xC00000);
    TBitmap glyph(12, 12, pf24bit);
    // The fuchsia edge, two pixels wide, surrounds an 8 by 8 blue square. The pixel checked later
    // is the button's centre, which falls in the blue part.
    glyph.Canvas()->Brush()->SetColor(clFuchsia);
    glyph.Canvas()->FillRect(TRect(0, 0, 12, 12));
    glyph.Canvas()->Brush()->SetColor(blue);
    glyph.Canvas()->FillRect(TRect(2, 2, 10, 10));
    TsTitleButton *b = p->TitleButtons()->Add();
    b->SetUseSkinData(false);
    b->SetGlyph(&glyph);
    // Has the caption rebuilt with the button's present state and glyph, then reads the pixel at
    // the button's centre from the form's cache. Each call therefore reflects the changes made
    // just before it.
    const auto shown = [&] {
        p->SkinData()->BGChanged = true;
        RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        Settle();
        return f.CachePixel(Centre(b->BtnData.Rect).X, Centre(b->BtnData.Rect).Y);
    };
    EXPECT_EQ(shown(), COLORREF(blue));
    b->SetEnabled(false);
    const COLORREF dim = shown();
    SaveWindowPng(f.Wnd(), "title_button_disabled_glyph");
    // The title alone at that place: a glyph of the key colour only.
    glyph.Canvas()->FillRect(TRect(0, 0, 12, 12));
    b->SetGlyph(&glyph);
    const COLORREF title = shown();
    // If title and glyph had the same colour, half of each would be that colour too, and the blend
    // could not be told from the plain glyph.
    ASSERT_NE(title, COLORREF(blue));
    // Goes through red, green and blue in turn. A glyph channel of 192 over a title channel of 240
    // asks for 216, and the tolerance of 2 lets 214 to 218 pass for rounding.
    for (int shift : {0, 8, 16}) {
        const int g = int(blue >> shift & 0xFF), t = int(title >> shift & 0xFF), d = int(dim >> shift & 0xFF);
        EXPECT_NEAR(d, (g + t) / 2, 2) << "channel " << shift / 8 << ": half glyph, half title";
    }
}

// A menu line makes the header taller than the caption alone. The glyph is one solid green, so a
// green pixel to the right of the icon's rectangle or below it would show that the glyph had
// spread into the added height.
TEST(TitleIcon, TheGlyphStaysInTheIconsPlaceAboveAMenuLine)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    TsSkinProvider *p = f.Provider;
    auto *menu = new TMainMenu(f.Form);
    auto *item = new TMenuItem(menu);
    item->SetCaption("&File");
    menu->Items()->Add(item);
    f.Form->SetMenu(menu);
    const TColor green = TColor(0x00C000);
    TBitmap glyph(16, 16, pf24bit);
    glyph.Canvas()->Brush()->SetColor(green);
    glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
    p->TitleIcon()->SetGlyph(&glyph);
    p->SkinData()->BGChanged = true;
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    SaveWindowPng(f.Wnd(), "title_icon_above_menu");
    const TRect icon = p->IconRect();
    ASSERT_GT(icon.Width(), 0);
    // A condition for the checks below: only in a header with room for a larger icon does it mean
    // something that the glyph keeps to its place.
    ASSERT_GT(p->HeaderHeight() - 2, 27) << "the header is tall enough for a larger icon";
    EXPECT_EQ(f.CachePixel(Centre(icon).X, Centre(icon).Y), COLORREF(green));
    EXPECT_NE(f.CachePixel(icon.Right + 2, Centre(icon).Y), COLORREF(green)) << "over the caption text";
    EXPECT_NE(f.CachePixel(Centre(icon).X, icon.Bottom + 2), COLORREF(green)) << "below the icon's place";
}

TEST(Snapping, NineSnapsTenDoesNot)
{
    const TRect work(0, 0, 1280, 1000);
    struct Case {
        int X, Y, WantX, WantY;
    };
    // The distance to an edge must be less than 10 for a snap, on either side of it. At x = 951
    // the window's right edge is at 951 + 320 = 1271, 9 short of 1280, so x becomes 960; at 950
    // the gap is 10 and x stays. Downwards 791 becomes 800 and 790 stays.
    const Case cases[] = {
        {9, 300, 0, 300},       {10, 300, 10, 300},   {-9, 300, 0, 300},
        {300, 9, 300, 0},       {300, 10, 300, 10},
        {1280 - 320 - 9, 300, 960, 300}, {1280 - 320 - 10, 300, 950, 300},
        {300, 1000 - 200 - 9, 300, 800}, {300, 1000 - 200 - 10, 300, 790},
    };
    for (const Case &c : cases) {
        int x = c.X, y = c.Y;
        SnapToWorkArea(x, y, 320, 200, work, 10);
        EXPECT_EQ(x, c.WantX) << c.X << "," << c.Y;
        EXPECT_EQ(y, c.WantY) << c.X << "," << c.Y;
    }
    // A work area that does not start at 0 snaps to its own left edge.
    int x = 209, y = 300;
    // The distance is 209 - 200 = 9, measured from the area's left edge and not from 0.
    SnapToWorkArea(x, y, 320, 200, TRect(200, 0, 1280, 1000), 10);
    EXPECT_EQ(x, 200);
}

TEST(Snapping, MovingTheWindowSnapsToTheWorkArea)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    f.Provider->ScreenSnap = true;
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // SetWindowPos has the window handle the move before it returns, so the rectangle can be read
    // straight away. Only the left edge is near the work area's border here; the second move, one
    // pixel further off, has to stay where it was put.
    SetWindowPos(f.Wnd(), nullptr, work.left + 9, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{};
    GetWindowRect(f.Wnd(), &r);
    EXPECT_EQ(r.left, work.left);
    SetWindowPos(f.Wnd(), nullptr, work.left + 10, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(f.Wnd(), &r);
    EXPECT_EQ(r.left, work.left + 10);
}

TEST(MinMaxInfo, MaximizedSizeCoversTheWorkAreaAndOneFrame)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The structure starts at zero, so the sizes and the position read below were filled in while
    // the message was handled.
    MINMAXINFO mmi{};
    SendMessageA(f.Wnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    const int bw = GetSystemMetrics(SM_CXFRAME), bh = GetSystemMetrics(SM_CYFRAME);
    // The maximized window hangs over the work area by one frame on each side, which puts its
    // borders out of view. A work area of 1280 by 1000 at the origin with frames of 4 gives 1288
    // by 1008, placed at (-4, -4).
    EXPECT_EQ(mmi.ptMaxTrackSize.x, work.right - work.left + 2 * bw);
    EXPECT_EQ(mmi.ptMaxTrackSize.y, work.bottom - work.top + 2 * bh);
    EXPECT_EQ(mmi.ptMaxPosition.x, -bw);
    EXPECT_EQ(mmi.ptMaxPosition.y, -bh);
    f.Form->SetWindowState(wsMaximized);
    Settle();
    RECT r{};
    GetWindowRect(f.Wnd(), &r);
    EXPECT_EQ(r.left, work.left - bw);
    EXPECT_EQ(r.right - r.left, work.right - work.left + 2 * bw);
    SaveWindowPng(f.Wnd(), "frame_maximized");
    f.Form->SetWindowState(wsNormal);
    Settle();
}

namespace {
// A mouse message at a screen point, in the window's client coordinates.
LPARAM ClientPoint(HWND Wnd, int X, int Y)
{
    POINT p{X, Y};
    // WM_MOUSEMOVE and WM_LBUTTONUP carry client coordinates, while the tests reckon in screen
    // points. A point left of or above the client area turns negative, as in a drag beyond the
    // left border.
    ScreenToClient(Wnd, &p);
    return MAKELPARAM(p.x, p.y);
}
} // namespace

// With rmBorder a drag leaves the window in place until the button is released. The messages are
// sent in the order of a real drag: the press on the caption, two moves, the release.
TEST(FrameOnlyMove, CaptionDragMovesTheWindowOnRelease)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    f.Provider->ResizeMode = rmBorder;
    HWND wnd = f.Wnd();
    RECT r0{};
    GetWindowRect(wnd, &r0);
    const int x = r0.left + 120, y = r0.top + 8;
    ASSERT_EQ(f.HitTest(120, 8), HTCAPTION);
    SendMessageA(wnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(x, y));
    EXPECT_TRUE(bInProcess);
    // bMode tells the two kinds of drag apart: true while the window is moved, false while it is
    // sized, as the next test expects.
    EXPECT_TRUE(bMode);
    SendMessageA(wnd, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(wnd, x + 15, y + 10));
    SendMessageA(wnd, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(wnd, x + 30, y + 20));
    RECT r{};
    GetWindowRect(wnd, &r);
    EXPECT_EQ(r.left, r0.left) << "the window moved before the release";
    SendMessageA(wnd, WM_LBUTTONUP, 0, ClientPoint(wnd, x + 30, y + 20));
    Settle();
    EXPECT_FALSE(bInProcess);
    EXPECT_EQ(formDC, nullptr);
    GetWindowRect(wnd, &r);
    // The window shifts by the whole way from the press to the release, 30 and 20 pixels. The two
    // moves are not added up, which would give 45 and 30.
    EXPECT_EQ(r.left, r0.left + 30);
    EXPECT_EQ(r.top, r0.top + 20);
    EXPECT_EQ(r.right - r.left, 320);
}

TEST(FrameOnlyMove, EdgeDragSizesWithinTheMinimumSize)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    f.Provider->ResizeMode = rmBorder;
    f.Form->Constraints()->SetMinWidth(200);
    f.Form->Constraints()->SetMinHeight(120);
    HWND wnd = f.Wnd();
    RECT r0{};
    GetWindowRect(wnd, &r0);
    struct Case {
        const char *Edge;
        int HitX, HitY, DX, DY;
        int WantLeft, WantTop, WantWidth, WantHeight;
    };
    // The offsets and sizes wanted follow from a 320 by 200 window with a minimum of 200 by 120.
    // Dragging the left edge by 200 would leave a width of 120, so it stops after 320 - 200 = 120
    // pixels and the right edge keeps its place. Dragging the bottom up by 150 would leave 50, so
    // the height stops at 120.
    const Case cases[] = {
        {"right grows", 319, 100, 40, 0, 0, 0, 360, 200},
        {"bottom shrinks to the minimum", 160, 199, 0, -150, 0, 0, 320, 120},
        {"left grows", 0, 100, -25, 0, -25, 0, 345, 200},
        {"left stops at the minimum", 0, 100, 200, 0, 120, 0, 200, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Edge);
        // Each case starts from the same place and size, as the one before it has left the window
        // sized differently.
        SetWindowPos(wnd, nullptr, r0.left, r0.top, 320, 200, SWP_NOZORDER | SWP_NOACTIVATE);
        Settle();
        const int ht = f.HitTest(c.HitX, c.HitY);
        // The sizing codes follow one another from HTLEFT, 10, to HTBOTTOMRIGHT, 17, so one range
        // check covers all edges and corners.
        ASSERT_TRUE(ht >= HTLEFT && ht <= HTBOTTOMRIGHT) << ht;
        const int x = r0.left + c.HitX, y = r0.top + c.HitY;
        SendMessageA(wnd, WM_NCLBUTTONDOWN, WPARAM(ht), MAKELPARAM(x, y));
        ASSERT_TRUE(bInProcess);
        EXPECT_FALSE(bMode);
        // The first move takes the starting point, the next ones size.
        SendMessageA(wnd, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(wnd, x, y));
        SendMessageA(wnd, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(wnd, x + c.DX, y + c.DY));
        SendMessageA(wnd, WM_LBUTTONUP, 0, ClientPoint(wnd, x + c.DX, y + c.DY));
        Settle();
        RECT r{};
        GetWindowRect(wnd, &r);
        EXPECT_EQ(r.left - r0.left, c.WantLeft);
        EXPECT_EQ(r.top - r0.top, c.WantTop);
        EXPECT_EQ(r.right - r.left, c.WantWidth);
        EXPECT_EQ(r.bottom - r.top, c.WantHeight);
        // The release must also clear the drag's direction, or it would still be set when the next
        // case presses another edge.
        EXPECT_EQ(nDirection, 0);
    }
    SaveWindowPng(wnd, "frame_after_border_sizing");
}
