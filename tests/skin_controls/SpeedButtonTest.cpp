// The skinned speed button: where its glyph and caption go for each layout
// and alignment, its states read back from its cached face, the buttons of
// a group with and without AllowAllUp, the drop-down part opening its menu,
// and the separator and divider backgrounds.
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "Menus.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "sFade.h"
#include "sSpeedButton.h"

using namespace buttons;

namespace {


using TProbeSpeedButton = TProbeFace<TsSpeedButton>;

// Fixture for the tests that need a plain skinned button. Each test makes its own buttons on form_
// through AddSpeed and reads their state back from the cached bitmap rather than from the screen.
class SpeedButton : public ButtonSuite {
protected:
    TProbeSpeedButton *AddSpeed(int X, int Y, int W, int H, const char *Caption = "")
    {
        // The section name is set before AfterConstruction, and bounds and caption before the
        // parent, so the button is complete when it first appears on the form. The Invalidate and
        // the short pump then let the skin data settle before a test reads the face.
        auto *b = new TProbeSpeedButton(form_.get());
        b->SkinData()->SetSkinSection("BUTTON");
        b->AfterConstruction();
        b->SetBounds(X, Y, W, H);
        b->SetCaption(Caption);
        b->SetParent(form_.get());
        b->SkinData()->Invalidate();
        PumpFor(10);
        return b;
    }
};

TEST_F(SpeedButton, GlyphAndCaptionFollowLayoutAndAlignment)
{
    // GM is the distance from the button's edge to the image rectangle when the contents are
    // pushed to one side: M + 3 = 5. So a left-aligned glyph starts at x = 5 and a right-aligned
    // one ends at 140 - 5 = 135.
    constexpr int W = 140, H = 60, M = 2, GM = M + 3;
    auto glyph = FramedGlyph({GlyphColor});
    for (const GlyphLayoutCase &c : GlyphLayoutCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new button at the same place, deleted at the end of the loop, so no
        // layout or offset is carried over from the case before.
        TProbeSpeedButton *b = AddSpeed(10, 10, W, H, "Caption");
        b->SetGlyph(glyph.get());
        b->SetMargin(M);
        b->SetLayout(c.layout);
        b->SetAlignment(c.alignment);
        ASSERT_TRUE(WaitForFace(b, StateColor[0]));
        SaveBitmapPng(b->Cache(), std::string("speedbtn_layout_") + c.name);
        // The glyph and the text are found by their colours in the painted face, independently of
        // ImgRect and CaptionRect. That lets the checks below compare what was drawn with what the
        // button reports.
        const TRect g = Bounds(b->Cache(), [](TColor p) { return p == GlyphColor; });
        const TRect t = Bounds(b->Cache(), [](TColor p) { return p == clBlack; });
        ASSERT_FALSE(g.IsEmpty());
        ASSERT_FALSE(t.IsEmpty());
        const TRect img = b->ImgRect();
        // The coloured pixels start one pixel inside the image rectangle, on both axes, because
        // the glyph has a frame around its coloured part.
        EXPECT_EQ(g.Left, img.Left + 1);
        EXPECT_EQ(g.Top, img.Top + 1);
        const TRect caption = b->CaptionRect();
        EXPECT_TRUE(caption.Left <= t.Left && t.Right <= caption.Right) << "the text inside its rectangle";
        switch (c.layout) {
        case blGlyphLeft: EXPECT_LT(g.Right, t.Left); break;
        case blGlyphRight: EXPECT_GT(g.Left, t.Right); break;
        case blGlyphTop: EXPECT_LT(g.Bottom, t.Top); break;
        case blGlyphBottom: EXPECT_GT(g.Top, t.Bottom); break;
        }
        // Glyph and text are measured as one block: left is the free space before it and W - right
        // the free space after it. Comparing the two tells which side the block leans to.
        const int left = std::min(g.Left, t.Left), right = std::max(g.Right, t.Right);
        if (c.layout == blGlyphTop || c.layout == blGlyphBottom) {
            // With the glyph above or below, only its own centring is checked. Its two edges add
            // up to W when it is centred, so a tolerance of 4 on the sum allows it to be 2 pixels
            // off the middle.
            EXPECT_NEAR(g.Left + g.Right, W, 4) << "centred across";
        } else if (c.alignment == taLeftJustify) {
            EXPECT_LT(left, W - right);
            if (c.layout == blGlyphLeft) {
                EXPECT_EQ(img.Left, GM);
            }
        } else if (c.alignment == taRightJustify) {
            EXPECT_GT(left, W - right);
            if (c.layout == blGlyphRight) {
                EXPECT_EQ(img.Right, W - GM);
            }
        } else {
            // A difference of 8 between the two margins means the block is at most 4 pixels off
            // centre, which leaves room for rounding and for the blank columns around the letters.
            EXPECT_NEAR(left, W - right, 8);
        }
        // The caption alone moves by TextOffset.
        const TRect before = b->CaptionRect();
        b->SetTextOffset(6);
        EXPECT_EQ(b->CaptionRect().Left, before.Left + 6);
        EXPECT_EQ(b->ImgRect().Left, img.Left);
        delete b;
    }
}

TEST_F(SpeedButton, StatesFollowTheMouse)
{
    TProbeSpeedButton *b = AddSpeed(20, 20, 60, 26, "Go");
    // Counting has to be switched on before the mouse is used, because the click total is checked
    // after the release.
    b->CountClicks();
    ASSERT_TRUE(WaitForFace(b, StateColor[0]));
    SaveBitmapPng(b->Cache(), "speedbtn_state0_normal");
    MouseMoveTo(b, 30, 13);
    ASSERT_TRUE(WaitForFace(b, StateColor[1])) << "hot";
    SaveBitmapPng(b->Cache(), "speedbtn_state1_hot");
    MouseLeft(true);
    ASSERT_TRUE(WaitForFace(b, StateColor[2])) << "pressed";
    SaveBitmapPng(b->Cache(), "speedbtn_state2_pressed");
    // The pointer is still over the button when the mouse button is let go, so the face returns to
    // hot, not to normal, and the press counts as one click.
    MouseLeft(false);
    ASSERT_TRUE(WaitForFace(b, StateColor[1]));
    EXPECT_EQ(b->clicks, 1);
    MouseMoveToScreen(5, 5);
    ASSERT_TRUE(WaitForFace(b, StateColor[0])) << "the pointer left";

    b->SetEnabled(false);
    PumpFor(20);
    b->Repaint();
    SaveBitmapPng(b->Cache(), "speedbtn_disabled");
    const TColor face = b->FaceColor();
    // White is full in every channel, so mixing it into a red face leaves red at 255 and lifts
    // green above 0. A half mix of pure red and white, for example, gives 255, 127, 127.
    EXPECT_EQ(GetRValue(face), 255);
    EXPECT_GT(GetGValue(face), 0) << "blended with the white form";
}

TEST_F(SpeedButton, GroupKeepsOneDownUnlessAllMayBeUp)
{
    TProbeSpeedButton *b[3];
    for (int i = 0; i < 3; ++i) {
        // The buttons start at x = 20, 70 and 120 and are 46 wide, so 4 pixels lie between
        // neighbours and a click at x = 20 inside one cannot touch the next.
        b[i] = AddSpeed(20 + 50 * i, 20, 46, 26);
        b[i]->SetGroupIndex(1);
    }
    MouseClick(b[0], 20, 13);
    EXPECT_TRUE(b[0]->Down());
    MouseClick(b[1], 20, 13);
    EXPECT_TRUE(b[1]->Down());
    EXPECT_FALSE(b[0]->Down()) << "the group's other button went up";
    // The pointer is taken away first, since a button under it could show the hot face. What
    // remains is the pressed face for the button that is down and the normal face for the one that
    // went up.
    MouseMoveToScreen(5, 5);
    EXPECT_TRUE(WaitForFace(b[1], StateColor[2]));
    EXPECT_TRUE(WaitForFace(b[0], StateColor[0]));
    SaveWindowPng(form_->Handle(), "speedbtn_group");

    MouseClick(b[1], 20, 13);
    EXPECT_TRUE(b[1]->Down()) << "the last one down stays down";
    for (TProbeSpeedButton *x : b)
        x->SetAllowAllUp(true);
    // This is the same click on the same button as before AllowAllUp was set, so the different
    // result comes from that property alone.
    MouseClick(b[1], 20, 13);
    EXPECT_FALSE(b[1]->Down()) << "all may be up";
    MouseMoveToScreen(5, 5);
    EXPECT_TRUE(WaitForFace(b[1], StateColor[0]));
}

// The Escape key pressed and let go (closes a menu that opens).
void PressEscape()
{
    INPUT in[2] = {};
    // Two events are sent, a press and a release; only the second carries KEYEVENTF_KEYUP. They
    // wait in the input queue, so they can be sent before the menu is on screen and are read once
    // its own message loop runs.
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_ESCAPE;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// Closes the menu that is about to open with the Escape key, after noting
// how the button looked when it opened.
struct TMenuWatch {
    TProbeSpeedButton *button = nullptr;
    int opened = 0;
    bool dropped = false;
    TColor arrowPart = 0;
    // This runs inside the click that opens the menu. By the time MouseClick returns the menu is
    // closed again, so the open state can only be recorded here.
    void Popup(TObject *)
    {
        ++opened;
        dropped = button->MenuDropped();
        // With a width of 56 this is the pixel (48, 3): inside the 16-pixel arrow part, but above
        // the arrow itself, so it shows the plain face of that part.
        arrowPart = button->FaceColor(button->Width() - 8, 3);
        SaveBitmapPng(button->Cache(), "speedbtn_dropdown_open");
        // Without this the menu would wait for input and the click that opened it would not return
        // to the test.
        PressEscape();
    }
};

TEST_F(SpeedButton, DropDownPartOpensItsMenu)
{
    TProbeSpeedButton *b = AddSpeed(20, 20, 40, 26, "Go");
    b->CountClicks();
    b->SetButtonStyle(tbsDropDown);
    EXPECT_EQ(b->Width(), 56) << "the arrow part widens the button";
    auto *menu = new TPopupMenu(form_.get());
    auto *item = new TMenuItem(menu);
    item->SetCaption("First");
    menu->Items()->Add(item);
    // The menu's handler keeps the address of watch, so watch must outlive every click that can
    // open the menu.
    TMenuWatch watch;
    watch.button = b;
    menu->OnPopup = TNotifyEvent(&watch, &TMenuWatch::Popup);
    b->SetDropdownMenu(menu);
    ASSERT_TRUE(WaitForFace(b, StateColor[0]));
    SaveBitmapPng(b->Cache(), "speedbtn_dropdown");

    // The main part covers x 0 to 39 and the arrow part x 40 to 55, so 10 hits the first and the
    // later click at 50 hits the second.
    MouseClick(b, 10, 13);
    EXPECT_EQ(b->clicks, 1) << "the main part clicks";
    EXPECT_EQ(watch.opened, 0);

    MouseClick(b, 50, 13);
    EXPECT_EQ(watch.opened, 1) << "the arrow part opens the menu";
    EXPECT_TRUE(watch.dropped);
    EXPECT_EQ(watch.arrowPart, StateColor[2]) << "the arrow part is pressed while the menu is open";
    EXPECT_FALSE(b->MenuDropped());
    EXPECT_EQ(b->clicks, 1);

    // Going back to the plain style takes the 16 pixels of the arrow part off again: 56 - 16 = 40.
    b->SetButtonStyle(tbsButton);
    EXPECT_EQ(b->Width(), 40);
    MouseMoveToScreen(5, 5);
}

// The drop-down part's arrow is the skin's down-arrow glyph (16 x 16, its
// top-left pixel key-coloured) centred in the 16-pixel part, one pixel to
// the right, in the part's state: normal, hot under the pointer, pressed
// while the menu is open.
constexpr TColor ArrowColor[3] = {0x202020, 0x404040, 0x606060};

// Works like TMenuWatch, but samples (48, 12), which lies on the arrow, so it catches the glyph's
// colour while the menu is open rather than the face behind it.
struct TArrowWatch {
    TProbeSpeedButton *button = nullptr;
    TColor arrow = 0;
    void Popup(TObject *)
    {
        arrow = button->FaceColor(button->Width() - 8, 12);
        SaveBitmapPng(button->Cache(), "speedbtn_dropdown_arrow_pressed");
        PressEscape();
    }
};

TEST_F(SpeedButton, DropDownArrowIsTheSkinsGlyphInThePartsState)
{
    // Without a down-arrow glyph in the skin the pixel colours checked below would mean nothing,
    // so the test stops here if there is none.
    ASSERT_TRUE(manager_->IsValidImgIndex(manager_->ScrollBtnBottomGlyph));
    TProbeSpeedButton *b = AddSpeed(20, 20, 40, 26, "Go");
    b->SetButtonStyle(tbsDropDown);
    ASSERT_TRUE(WaitForFace(b, StateColor[0]));
    SaveBitmapPng(b->Cache(), "speedbtn_dropdown_arrow");
    // The glyph covers x 41..55 (cut at the button's edge) and y 5..20.
    const int left = b->Width() - 15, top = (b->Height() - 16) / 2;
    // For the 56 x 26 button, left is 41 and top is (26 - 16) / 2 = 5. The arrow part starts at
    // 40, and the extra pixel is the shift to the right.
    EXPECT_EQ(b->FaceColor(left, top), StateColor[0]) << "the glyph's key pixel shows the part's face";
    // These are the two neighbours of the key pixel, one near the middle and one in the bottom row
    // near the right edge. Together they show that the glyph is neither moved nor scaled.
    for (TPoint p : {TPoint(left + 1, top), TPoint(left, top + 1), TPoint(left + 7, top + 8),
                     TPoint(b->Width() - 2, top + 15)})
        EXPECT_EQ(b->FaceColor(p.X, p.Y), ArrowColor[0]) << p.X << "," << p.Y;
    for (TPoint p : {TPoint(left + 7, top - 2), TPoint(left + 7, top + 17), TPoint(left - 4, top + 8)})
        EXPECT_EQ(b->FaceColor(p.X, p.Y), StateColor[0]) << "outside the glyph " << p.X << "," << p.Y;
    EXPECT_EQ(b->FaceColor(10, 3), StateColor[0]) << "the main part has no arrow";

    // The pointer is over the main part, yet the arrow is expected hot too: both parts light up
    // together.
    MouseMoveTo(b, 20, 13);
    ASSERT_TRUE(WaitForFace(b, StateColor[1]));
    EXPECT_EQ(b->FaceColor(left + 7, top + 8), ArrowColor[1]) << "hot";
    SaveBitmapPng(b->Cache(), "speedbtn_dropdown_arrow_hot");

    auto *menu = new TPopupMenu(form_.get());
    auto *item = new TMenuItem(menu);
    item->SetCaption("First");
    menu->Items()->Add(item);
    TArrowWatch watch;
    watch.button = b;
    menu->OnPopup = TNotifyEvent(&watch, &TArrowWatch::Popup);
    b->SetDropdownMenu(menu);
    MouseClick(b, 50, 13);
    EXPECT_EQ(watch.arrow, ArrowColor[2]) << "pressed while the menu is open";
    MouseMoveToScreen(5, 5);
    EXPECT_TRUE(WaitForFace(b, StateColor[0]));
    EXPECT_EQ(b->FaceColor(left + 7, top + 8), ArrowColor[0]);
}

// A speed button that notes the frames its fade shows: pixel (5, 5) of the
// animation's frame at each paint while the animation runs.
class TFadeSpeedButton : public TProbeFace<TsSpeedButton> {
public:
    using TProbeFace::TProbeFace;
    std::vector<TColor> frames;
    void Paint() override
    {
        // A paint is recorded only if the running animation has a frame as wide as the button. The
        // frame is read before the inherited Paint, so it is noted even if that call changes the
        // timer.
        if (TsAnimTimer *t = AnimTimer(); t && t->Enabled() && t->BmpOut && t->BmpOut->Width() == Width())
            frames.push_back(PixelColor(t->BmpOut.get(), 5, 5));
        TProbeFace::Paint();
    }
};

class SpeedButtonFade : public ButtonSuite {
protected:
    TFadeSpeedButton *AddFading()
    {
        auto *b = new TFadeSpeedButton(form_.get());
        // This section has fading switched on, which the first test asserts. The button has no
        // caption, so no text can cover the sampled pixel (5, 5).
        b->SkinData()->SetSkinSection("BUTTONFADE");
        b->AfterConstruction();
        b->SetBounds(20, 20, 40, 26);
        b->SetParent(form_.get());
        b->SkinData()->Invalidate();
        PumpFor(10);
        return b;
    }
};

TEST_F(SpeedButtonFade, FramesStepFromTheOldFaceToTheNew)
{
    TFadeSpeedButton *b = AddFading();
    ASSERT_TRUE(WaitForFace(b, StateColor[0]));
    ASSERT_TRUE(b->SkinData()->Section() && b->SkinData()->Section()->FadingEnabled);
    ASSERT_FALSE(b->SkinData()->BGChanged);
    // Drops whatever earlier paints recorded, so that the list holds this fade alone.
    b->frames.clear();
    // Perform delivers the message directly, so the timer can be checked on the next line without
    // depending on where the real pointer is.
    b->Perform(CM_MOUSEENTER);
    ASSERT_NE(b->AnimTimer(), nullptr);
    EXPECT_EQ(b->FaceColor(), StateColor[1]) << "the new face is in the cache at once";
    ASSERT_TRUE(PumpUntil([&] { return b->AnimTimer() == nullptr; }, 2000));

    // A frame may be painted more than once.
    std::vector<TColor> shown = b->frames;
    // std::unique removes neighbouring repeats only: A A B B C becomes A B C, but A B A stays as
    // it is. A fade that stepped backwards would therefore still fail the comparison.
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    EXPECT_EQ(shown, RedToGreenFrames());
    SaveBitmapPng(b->Cache(), "speedbtn_fade_end");
    EXPECT_TRUE(WaitForFace(b, StateColor[1])) << "the new face once the fade is over";
    b->Perform(CM_MOUSELEAVE);
    PumpUntil([&] { return b->AnimTimer() == nullptr; }, 2000);
}

TEST_F(SpeedButtonFade, StopFadingEndsTheFadeOnTheNewFace)
{
    TFadeSpeedButton *b = AddFading();
    ASSERT_TRUE(WaitForFace(b, StateColor[0]));
    b->Perform(CM_MOUSEENTER);
    ASSERT_NE(b->AnimTimer(), nullptr);
    ASSERT_EQ(b->frames.size(), 1u) << "the first frame is shown at once";
    b->Perform(SM_VORNICCMD, VornicWParam(EK_STOPFADING), 0);
    EXPECT_EQ(b->AnimTimer(), nullptr);
    // The count is taken after the stop, so a paint caused by the stop itself is allowed; only
    // later frames fail the test.
    const std::size_t painted = b->frames.size();
    PumpFor(60);
    EXPECT_EQ(b->frames.size(), painted) << "no frame after the stop";
    EXPECT_EQ(b->FaceColor(), StateColor[1]);
    // The button sits at (20, 20) on the form, so the form's pixel (25, 25) is the button's own
    // (5, 5).
    EXPECT_EQ(ClientPixel(form_->Handle(), 25, 25), StateColor[1]) << "the window shows the new face";
    SaveBitmapPng(b->Cache(), "speedbtn_fade_stopped");

    // With fading forbidden the change is painted at once.
    b->Perform(CM_MOUSELEAVE);
    PumpUntil([&] { return b->AnimTimer() == nullptr; }, 2000);
    // Set only after the fade back to normal has ended, so the next mouse enter starts from an
    // idle button and is the one change made with fading forbidden.
    TScopedValue<bool> forbidden(FadingForbidden, true);
    b->Perform(CM_MOUSEENTER);
    EXPECT_EQ(b->AnimTimer(), nullptr);
    EXPECT_TRUE(WaitForFace(b, StateColor[1]));
}

TEST_F(SpeedButton, SeparatorAndDividerShowTheParent)
{
    // The form gets a colour of its own, so finding it in a button's cache shows that the parent's
    // background was taken over.
    form_->SetColor(0x336699);
    TProbeSpeedButton *sep = AddSpeed(20, 20, 8, 26);
    sep->SetButtonStyle(tbsSeparator);
    TProbeSpeedButton *div = AddSpeed(40, 20, 8, 26);
    div->SetButtonStyle(tbsDivider);
    EXPECT_TRUE(WaitForFace(sep, ColorToRGB(0x336699)));
    EXPECT_TRUE(WaitForFace(div, ColorToRGB(0x336699)));
    SaveBitmapPng(sep->Cache(), "speedbtn_separator");
    SaveBitmapPng(div->Cache(), "speedbtn_divider");
}

TEST_F(SpeedButton, TimerButtonIsNarrow)
{
    // No parent or skin section is given, so the checks see what the constructor sets up by
    // itself.
    auto *t = new TsTimerSpeedButton(form_.get());
    EXPECT_EQ(t->Width(), t->Height() - 4);
    EXPECT_TRUE(t->AllowTimer());
}

} // namespace
