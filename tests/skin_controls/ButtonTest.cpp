// The skinned push button under real mouse and keyboard input: its three
// states read back from its cached face, the window region cut at the
// border image's corners, clicks from the mouse and the keys, dragging off
// and back on, the highlight of a Default button, and the cross-fade's
// frames.
#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "sFade.h"
#include "sStyleSimply.h"

using namespace buttons;

namespace {

// The window's region as set now; pixels tested with PtInRegion.
class TWindowRegion {
public:
    explicit TWindowRegion(HWND Wnd) : rgn_(CreateRectRgn(0, 0, 0, 0)), kind_(GetWindowRgn(Wnd, rgn_)) {}
    ~TWindowRegion() { DeleteObject(rgn_); }
    TWindowRegion(const TWindowRegion &) = delete;
    TWindowRegion &operator=(const TWindowRegion &) = delete;
    bool Set() const { return kind_ == SIMPLEREGION || kind_ == COMPLEXREGION; }
    bool Contains(int X, int Y) const { return PtInRegion(rgn_, X, Y) != FALSE; }

private:
    HRGN rgn_;
    int kind_;
};

void ExpectCornerRegion(HWND Wnd, int W, int H)
{
    TWindowRegion rgn(Wnd);
    ASSERT_TRUE(rgn.Set());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(rgn.Contains(x, y), !CutCorner(x, y, W, H)) << "pixel " << x << ", " << y;
}

class Button : public ButtonSuite {};

TEST_F(Button, ThreeStatesFollowTheMouseAndTheFocus)
{
    TProbeButton *b = AddButton(20, 20);
    auto *edit = new TEdit(form_.get());
    edit->SetBounds(20, 80, 100, 21);
    edit->SetParent(form_.get());
    edit->SetFocus();
    PumpFor(20);
    ASSERT_TRUE(WaitForState(b, 0));
    SaveBitmapPng(b->SkinData()->FCacheBmp.get(), "button_state0_normal");
    EXPECT_EQ(WindowPixel(b->Handle(), 5, 5), StateColor[0]); // the cache reached the window

    MouseMoveTo(b, 30, 12);
    ASSERT_TRUE(WaitForState(b, 1)) << "hot under the mouse";
    EXPECT_TRUE(b->SkinData()->MouseAbove);
    SaveBitmapPng(b->SkinData()->FCacheBmp.get(), "button_state1_hot");
    SaveWindowPng(b->Handle(), "button_window_hot");

    MouseLeft(true);
    ASSERT_TRUE(WaitForState(b, 2)) << "pressed";
    EXPECT_TRUE(b->Focused());
    SaveBitmapPng(b->SkinData()->FCacheBmp.get(), "button_state2_pressed");
    EXPECT_EQ(WindowPixel(b->Handle(), 5, 5), StateColor[2]);

    MouseLeft(false);
    ASSERT_TRUE(WaitForState(b, 1)) << "released under the mouse";
    EXPECT_EQ(b->clicks, 1);
    SaveBitmapPng(b->SkinData()->FCacheBmp.get(), "button_state1_focused");

    MouseMoveToScreen(5, 5);
    EXPECT_TRUE(PumpUntil([&] { return !b->SkinData()->MouseAbove; }, 1500));
    EXPECT_EQ(b->FaceColor(), StateColor[1]) << "still focused";

    edit->SetFocus();
    ASSERT_TRUE(WaitForState(b, 0)) << "neither focused nor under the mouse";
    EXPECT_EQ(b->clicks, 1);
}

TEST_F(Button, DraggedOffAndBackOn)
{
    TProbeButton *b = AddButton(20, 20);
    // Off and released outside: no click.
    MouseMoveTo(b, 30, 12);
    MouseLeft(true);
    ASSERT_TRUE(WaitForState(b, 2));
    MouseMoveTo(b, 30, 60);
    ASSERT_TRUE(WaitForState(b, 1)) << "held off the button: the focused look";
    EXPECT_FALSE(b->SkinData()->MouseAbove);
    EXPECT_TRUE(b->Down());
    SaveBitmapPng(b->SkinData()->FCacheBmp.get(), "button_dragged_off");
    MouseLeft(false);
    PumpFor(30);
    EXPECT_EQ(b->clicks, 0);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->FaceColor(), StateColor[1]);

    // Off and back on before the release: pressed again, and a click.
    MouseMoveTo(b, 30, 12);
    MouseLeft(true);
    ASSERT_TRUE(WaitForState(b, 2));
    MouseMoveTo(b, 30, 60);
    ASSERT_TRUE(WaitForState(b, 1)) << "off again: a quick second press holds the button as well";
    MouseMoveTo(b, 40, 10);
    ASSERT_TRUE(WaitForState(b, 2)) << "back on the button";
    MouseLeft(false);
    PumpFor(30);
    EXPECT_EQ(b->clicks, 1);
}

TEST_F(Button, CaptionMovesWhenPressedAndTheFocusFrameNeedsACaption)
{
    TProbeButton *b = AddButton(20, 20, "OK");
    const TRect normal = b->CaptionRect();
    b->SetDown(true);
    const TRect pressed = b->CaptionRect();
    EXPECT_EQ(pressed.Left, normal.Left + 1);
    EXPECT_EQ(pressed.Top, normal.Top + 1);
    EXPECT_EQ(b->FaceColor(), StateColor[2]) << "latched down";
    b->SetDown(false);

    TProbeButton *empty = AddButton(120, 20, "");
    EXPECT_EQ(empty->TextRectSize().cx, 0);
    empty->SetFocus();
    PumpFor(30);
    // Without a caption no dotted frame: the centre row is one colour.
    TBitmap *face = empty->SkinData()->FCacheBmp.get();
    for (int x = 4; x < 71; ++x)
        ASSERT_EQ(PixelColor(face, x, 6), StateColor[1]) << x;
    // With one, the frame's black dots lie around the caption.
    b->SetFocus();
    PumpFor(30);
    SaveBitmapPng(b->SkinData()->FCacheBmp.get(), "button_focused_ok");
    TRect r = b->CaptionRect();
    InflateRect(r, b->FocusMargin(), b->FocusMargin());
    int dots = 0;
    for (int x = r.Left; x < r.Right; ++x)
        dots += PixelColor(b->SkinData()->FCacheBmp.get(), x, r.Top) == 0;
    EXPECT_GT(dots, 2);
}

TEST_F(Button, RegionFollowsTheBorderCorners)
{
    TProbeButton *b = AddButton(20, 20);
    PumpFor(20);
    ExpectCornerRegion(b->Handle(), 75, 25);
    // A new size cuts a new region.
    b->SetBounds(20, 20, 60, 30);
    b->Repaint();
    ExpectCornerRegion(b->Handle(), 60, 30);
    // The skin switched off: no region, the native look.
    SendAMessage(b, EK_REMOVESKIN, reinterpret_cast<LPARAM>(manager_));
    PumpFor(20);
    EXPECT_FALSE(TWindowRegion(b->Handle()).Set());
    // Back: the skin's region again.
    b->SkinData()->UpdateIndexes();
    SendAMessage(b, EK_REFRESH, reinterpret_cast<LPARAM>(manager_));
    b->Repaint();
    ExpectCornerRegion(b->Handle(), 60, 30);
}

TEST_F(Button, CommandsOfAnotherManagerChangeNothing)
{
    TProbeButton *b = AddButton(20, 20);
    PumpFor(20);
    const LPARAM other = reinterpret_cast<LPARAM>(b); // not a manager
    for (int command : {EK_NEWSKIN, EK_REMOVESKIN, EK_REFRESH}) {
        SendAMessage(b, command, other);
        PumpFor(10);
        EXPECT_GE(b->SkinData()->SkinIndex, 0) << command;
        EXPECT_TRUE(TWindowRegion(b->Handle()).Set()) << command;
        EXPECT_EQ(b->FaceColor(), StateColor[0]) << command;
    }
}

TEST_F(Button, KeysClickAsTheNativeButtonDoes)
{
    TProbeButton *b = AddButton(20, 20, "Go");
    TProbeButton *ok = AddButton(120, 20, "OK");
    TProbeButton *cancel = AddButton(220, 20, "Cancel");
    ok->SetDefault(true);
    cancel->SetCancel(true);
    auto *edit = new TEdit(form_.get());
    edit->SetBounds(20, 80, 100, 21);
    edit->SetParent(form_.get());

    // The mouse: one click, not two.
    MouseClick(b, 30, 12);
    EXPECT_EQ(b->clicks, 1);

    // Space on the focused button: pressed while held, a click on release.
    b->SetFocus();
    PumpFor(20);
    KeyPress(VK_SPACE);
    EXPECT_EQ(b->clicks, 2);
    EXPECT_FALSE(b->Down());

    struct Case {
        WORD key;
        TProbeButton *clicked;
    } const cases[] = {{VK_RETURN, ok}, {VK_ESCAPE, cancel}};
    for (const Case &c : cases) {
        edit->SetFocus();
        PumpFor(20);
        const int before = c.clicked->clicks;
        KeyPress(c.key);
        EXPECT_EQ(c.clicked->clicks, before + 1) << c.key;
    }
    EXPECT_EQ(b->clicks, 2);
}

TEST_F(Button, DefaultButtonIsHotUnlessAnotherButtonHasTheFocus)
{
    TProbeButton *ok = AddButton(20, 20, "OK");
    TProbeButton *other = AddButton(120, 20, "Other");
    ok->SetDefault(true);
    auto *edit = new TEdit(form_.get());
    edit->SetBounds(20, 80, 100, 21);
    edit->SetParent(form_.get());

    edit->SetFocus();
    ASSERT_TRUE(WaitForState(ok, 1)) << "a non-button holds the focus";
    EXPECT_TRUE(ok->DefaultHighlight());
    SaveBitmapPng(ok->SkinData()->FCacheBmp.get(), "button_default_highlight");

    other->SetFocus();
    ASSERT_TRUE(WaitForState(ok, 0)) << "another skinned button holds the focus";
    EXPECT_FALSE(ok->DefaultHighlight());
    EXPECT_EQ(other->FaceColor(), StateColor[1]);

    ok->SetFocus();
    ASSERT_TRUE(WaitForState(ok, 1));
    EXPECT_EQ(other->FaceColor(), StateColor[0]);
    EXPECT_FALSE(other->DefaultHighlight()) << "not a Default button";
}

// This program uses no dialog of the library, so it links none of their
// objects and has no dialog hook: its plain forms stay plain, and a disabled
// button blends toward the form's own colour (the next test). Were the hook
// installed, every form shown would get a skin provider.
TEST(ButtonProgram, WithoutTheDialogsHasNoDialogHookAndItsFormsStayPlain)
{
    EXPECT_FALSE(DialogHook.Install) << "an object of the dialogs was linked into a program that uses none";
}

TEST_F(Button, DisabledButtonKeepsItsLookAndIgnoresTheFocus)
{
    TProbeButton *b = AddButton(20, 20);
    b->SetEnabled(false);
    b->Repaint();
    SaveBitmapPng(b->SkinData()->FCacheBmp.get(), "button_disabled");
    // Blended 50 % toward the form's white: red turns pink.
    const TColor c = b->FaceColor();
    EXPECT_NEAR(int(c & 0xFF), 255, 2);
    EXPECT_NEAR(int((c >> 8) & 0xFF), 127, 2);
    EXPECT_NEAR(int((c >> 16) & 0xFF), 127, 2);
    EXPECT_TRUE((GetWindowLongPtrA(b->Handle(), GWL_STYLE) & WS_DISABLED) != 0);
    MouseClick(b, 30, 12);
    EXPECT_EQ(b->clicks, 0);
    EXPECT_EQ(b->FadeTimer(), nullptr);
}

TEST_F(Button, HintsStayOffWhileHeldAndOnlyTheirOwnReleaseRestoresThem)
{
    TProbeButton *b = AddButton(20, 20);
    TProbeButton *other = AddButton(120, 20);
    TScopedValue<bool> stored(ShowHintStored, false);
    Application->SetShowHint(true);
    const LPARAM inside = MAKELPARAM(10, 10);
    b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, inside);
    EXPECT_FALSE(Application->ShowHint());
    EXPECT_TRUE(ShowHintStored);
    // A release whose press another button saw changes nothing.
    other->Perform(WM_LBUTTONUP, 0, inside);
    EXPECT_FALSE(Application->ShowHint());
    EXPECT_TRUE(ShowHintStored);
    EXPECT_EQ(other->clicks, 0);
    b->Perform(WM_LBUTTONUP, 0, inside);
    EXPECT_TRUE(Application->ShowHint());
    EXPECT_FALSE(ShowHintStored);
    EXPECT_EQ(b->clicks, 1);
}

class ButtonFade : public ButtonSuite {};

TEST_F(ButtonFade, FramesBlendTheOldFaceIntoTheNew)
{
    TProbeButton *b = AddButton(20, 20);
    b->SkinData()->SetSkinSection("BUTTONFADE");
    b->Repaint();
    ASSERT_EQ(b->FaceColor(), StateColor[0]);
    ASSERT_NE(b->SkinData()->Section(), nullptr);
    ASSERT_TRUE(b->SkinData()->Section()->FadingEnabled);
    ASSERT_FALSE(b->SkinData()->BGChanged);
    b->Perform(CM_MOUSEENTER);
    ASSERT_NE(b->FadeTimer(), nullptr);
    EXPECT_EQ(b->FaceColor(), StateColor[1]) << "the new face is in the cache at once";
    ASSERT_TRUE(PumpUntil([&] { return b->FadeTimer() == nullptr; }, 2000));

    const std::vector<TColor> expected = RedToGreenFrames();
    EXPECT_EQ(b->frames, expected);
    EXPECT_EQ(WindowPixel(b->Handle(), 5, 5), expected.back()) << "the window shows the last frame";
    // The new state's region stays on the window after the fade.
    ExpectCornerRegion(b->Handle(), 75, 25);

    // A press fades in half the frames (of a focused button: taking the
    // focus repaints at once).
    b->SetFocus();
    PumpFor(30);
    MouseMoveTo(b, 30, 12);
    PumpUntil([&] { return b->FadeTimer() == nullptr; }, 2000);
    b->frames.clear();
    MouseLeft(true);
    ASSERT_TRUE(PumpUntil([&] { return b->FadeTimer() == nullptr && !b->frames.empty(); }, 2000));
    EXPECT_EQ(b->frames.size(), std::size_t(FadeFrames / 2));
    EXPECT_EQ(b->FaceColor(), StateColor[2]);
    MouseLeft(false);
    PumpUntil([&] { return b->FadeTimer() == nullptr; }, 2000);
    EXPECT_EQ(b->clicks, 1);
}

TEST_F(ButtonFade, NoFadeWhileFadingIsForbidden)
{
    TProbeButton *b = AddButton(20, 20);
    b->SkinData()->SetSkinSection("BUTTONFADE");
    b->Repaint();
    TScopedValue<bool> forbidden(FadingForbidden, true);
    b->Perform(CM_MOUSEENTER);
    EXPECT_EQ(b->FadeTimer(), nullptr);
    EXPECT_TRUE(b->frames.empty());
    EXPECT_EQ(WindowPixel(b->Handle(), 5, 5), StateColor[1]);
}

} // namespace
