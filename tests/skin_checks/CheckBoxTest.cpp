// The skinned check box on a real window: its state after real clicks and
// keys (also as BM_GETCHECK tells it), the grayed cycle, ReadOnly, a press
// taken off the box, the space key's release, the glyph sources (skin, the
// program's own glyphs each at its own size, an image list and its release,
// the grayed box's), where glyph and caption go, read back from the screen,
// and an action's Checked reaching the box.
#include <gtest/gtest.h>

#include <string>

#include "ChecksTestSupport.h"
#include "FormReader.h"
#include "ActnList.h"
#include "ImgList.h"
#include "sButton.h"
#include "sCheckBox.h"
#include "sRadioButton.h"

using namespace checks;

namespace {

class CheckBoxTest : public ChecksSuite {
protected:
    TsCheckBox *NewBox(const char *Caption, int X = 20, int Y = 20, int W = 160, int H = 20)
    {
        auto *b = Add<TsCheckBox>(X, Y, W, H);
        b->SetAutoSize(false);
        b->SetBounds(X, Y, W, H);
        b->SetCaption(Caption);
        b->OnClick = TNotifyEvent(this, &CheckBoxTest::Clicked);
        Settle();
        return b;
    }
    // The colour of the glyph's centre as the screen shows it.
    static TColor GlyphColor(TsCheckBox *Box)
    {
        const TRect r = Box->CheckRect();
        return TColor(ClientPixel(Box->Handle(), r.Left + r.Width() / 2, r.Top + r.Height() / 2));
    }
    void Clicked(TObject *) { ++clicks; }
    int clicks = 0;
};

TEST_F(CheckBoxTest, ClicksAndTheSpaceKeyToggleAndTheGlyphFollows)
{
    TsCheckBox *box = NewBox("Keep the folder");
    EXPECT_EQ(GlyphColor(box), Unchecked[0]);
    MouseClick(box, 8, 10);
    ASSERT_TRUE(PumpUntil([&] { return box->Checked(); }));
    PumpFor(30);
    // Focused and under the mouse: the hot state of the checked glyph.
    EXPECT_EQ(GlyphColor(box), CheckedGlyph[1]);
    EXPECT_EQ(TColor(ClientPixel(box->Handle(), box->Width() - 4, 2)), HotFaceColor);
    KeyPress(VK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return !box->Checked(); }));
    EXPECT_EQ(clicks, 2);
    MouseMoveToScreen(5, 5);
    PumpUntil([&] { return !box->SkinData()->MouseAbove; });
    PumpFor(30);
    // Still focused: hot.
    EXPECT_EQ(GlyphColor(box), Unchecked[1]);
}

TEST_F(CheckBoxTest, GrayedCyclesThroughThreeStates)
{
    TsCheckBox *box = NewBox("Shut down");
    box->SetAllowGrayed(true);
    const TCheckBoxState expected[] = {cbGrayed, cbChecked, cbUnchecked};
    const TColor glyph[] = {GrayedGlyph[1], CheckedGlyph[1], Unchecked[1]};
    const LRESULT answer[] = {BST_INDETERMINATE, BST_CHECKED, BST_UNCHECKED};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        MouseClick(box, 8, 10);
        ASSERT_TRUE(PumpUntil([&] { return box->State() == expected[i]; }));
        PumpFor(20);
        EXPECT_EQ(GlyphColor(box), glyph[i]);
        // Asked as assistive tools and automation ask: what it shows.
        EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), answer[i]);
    }
}

TEST_F(CheckBoxTest, AnAcceleratorTogglesTheBox)
{
    auto *other = Add<TsButton>(200, 200, 80, 24);
    other->SetCaption("Other");
    TsCheckBox *box = NewBox("&Keep the folder");
    other->SetFocus();
    PumpFor(20);
    KeyEvent(VK_MENU, false);
    KeyPress('K');
    KeyEvent(VK_MENU, true);
    ASSERT_TRUE(PumpUntil([&] { return box->Checked(); }));
    EXPECT_TRUE(box->Focused());
}

TEST_F(CheckBoxTest, ReadOnlyRefusesTheMouseAndTheKeys)
{
    TsCheckBox *box = NewBox("Read only");
    box->SetReadOnly(true);
    int downs = 0;
    struct Counter {
        int &n;
        void Down(TObject *, TMouseButton, TShiftState, int, int) { ++n; }
    } counter{downs};
    box->OnMouseDown = TMouseEvent(&counter, &Counter::Down);
    box->SetFocus();
    MouseClick(box, 8, 10);
    KeyPress(VK_SPACE);
    PumpFor(50);
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_FALSE(box->Pressed());
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(clicks, 0);
    // No hot look either, under the mouse and focused.
    EXPECT_EQ(GlyphColor(box), Unchecked[0]);
    EXPECT_EQ(TColor(ClientPixel(box->Handle(), box->Width() - 4, 2)), FaceColor);
}

TEST_F(CheckBoxTest, APressTakenOffTheBoxChangesNothing)
{
    TsCheckBox *box = NewBox("Drag away");
    MouseMoveTo(box, 8, 10);
    PumpFor(20);
    MouseLeft(true);
    ASSERT_TRUE(PumpUntil([&] { return box->Pressed(); }));
    PumpFor(20);
    EXPECT_EQ(GlyphColor(box), Unchecked[2]);
    MouseMoveToScreen(5, 5);
    ASSERT_TRUE(PumpUntil([&] { return !box->Pressed(); }));
    MouseLeft(false);
    PumpFor(50);
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(clicks, 0);
}

TEST_F(CheckBoxTest, OnlyTheSpaceKeysReleaseCompletesAPress)
{
    TsCheckBox *box = NewBox("Space only");
    box->SetFocus();
    PumpFor(20);
    KeyEvent(VK_SPACE, false);
    ASSERT_TRUE(PumpUntil([&] { return box->Pressed(); }));
    // Another key's release lets the press go: no toggle, now or at the
    // space key's own release.
    KeyEvent('A', false);
    KeyEvent('A', true);
    ASSERT_TRUE(PumpUntil([&] { return !box->Pressed(); }));
    EXPECT_EQ(box->State(), cbUnchecked);
    KeyEvent(VK_SPACE, true);
    PumpFor(50);
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(clicks, 0);
    KeyPress(VK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return box->Checked(); }));
}

TEST_F(CheckBoxTest, TheProgramsGlyphsEachTakeTheirOwnSize)
{
    TsCheckBox *box = NewBox("Own glyphs", 20, 20, 160, 30);
    const TColor bigColors[3] = {0x00C0C0, 0x00E0E0, 0x008080};
    const TColor smallColors[3] = {0xC0C000, 0xE0E000, 0x808000};
    box->SetGlyphChecked(GlyphPicture(20, 16, bigColors).get());
    box->SetGlyphUnChecked(GlyphPicture(10, 8, smallColors).get());
    Settle();
    // Unchecked: the small glyph at its own size, the caption beside it.
    TRect r = box->CheckRect();
    EXPECT_EQ(r, TRect(2, 11, 12, 19));
    auto shot = WindowBmp(box->Handle());
    EXPECT_EQ(CountIn(shot.get(), r, smallColors[0]), 10 * 8);
    EXPECT_EQ(CountIn(shot.get(), TRect(2, 7, 22, 23), smallColors[0]), 10 * 8);
    box->SetChecked(true);
    Settle();
    r = box->CheckRect();
    EXPECT_EQ(r, TRect(2, 7, 22, 23));
    shot = WindowBmp(box->Handle());
    EXPECT_EQ(CountIn(shot.get(), r, bigColors[0]), 20 * 16);
    SaveScaledPng(shot.get(), "checks_own_glyphs", 4);
}

TEST_F(CheckBoxTest, GlyphSourcesInOrderOfPriority)
{
    // Checked glyph alone given: unchecked shows none; an unchecked glyph
    // alone is never used: the skin's shows. A grayed box is not checked:
    // the program's unchecked glyph, or none.
    const TColor on[3] = {0x00C0C0, 0x00E0E0, 0x008080};
    const TColor off[3] = {0xC0C000, 0xE0E000, 0x808000};
    struct Case {
        bool checkedGlyph, uncheckedGlyph;
        TCheckBoxState state;
        TColor centre; // at the glyph's centre
    } cases[] = {
        {true, false, cbChecked, on[0]},          {true, false, cbUnchecked, FaceColor},
        {false, true, cbChecked, CheckedGlyph[0]}, {false, true, cbUnchecked, Unchecked[0]},
        {true, true, cbGrayed, off[0]},            {true, false, cbGrayed, FaceColor},
        {true, true, cbChecked, on[0]},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.checkedGlyph) + std::to_string(c.uncheckedGlyph) + std::to_string(int(c.state)));
        TsCheckBox *box = NewBox("Sources", 20, 20, 160, 20);
        if (c.checkedGlyph)
            box->SetGlyphChecked(GlyphPicture(12, 12, on).get());
        if (c.uncheckedGlyph)
            box->SetGlyphUnChecked(GlyphPicture(12, 12, c.checkedGlyph ? off : on).get());
        box->SetAllowGrayed(true);
        box->SetState(c.state);
        Settle();
        EXPECT_EQ(GlyphColor(box), c.centre);
        delete box;
    }
}

// An action's Checked reaches the box and the radio button bound to it, at
// the binding and at each change, without a click (the action is not run);
// the face shows it at once.
TEST_F(CheckBoxTest, TheActionsCheckedReachesTheControlsBoundToIt)
{
    struct Counter {
        int runs = 0;
        void Run(TObject *) { ++runs; }
    } counter;
    auto *action = new TAction(form_.get());
    action->SetCaption("Bound");
    action->SetOnExecute(TNotifyEvent(&counter, &Counter::Run));
    action->SetChecked(true);
    TsCheckBox *box = NewBox("");
    auto *radio = Add<TsRadioButton>(20, 60, 160, 20);
    box->SetAction(action);
    radio->SetAction(action);
    Settle();
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(radio->Checked());
    EXPECT_EQ(GlyphColor(box), CheckedGlyph[0]);
    action->SetChecked(false);
    EXPECT_FALSE(box->Checked());
    EXPECT_FALSE(radio->Checked());
    PumpFor(20);
    EXPECT_EQ(GlyphColor(box), Unchecked[0]);
    action->SetChecked(true);
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(radio->Checked());
    EXPECT_EQ(counter.runs, 0);
    EXPECT_EQ(clicks, 0);
    // A click on the box runs the action once.
    MouseClick(box, 8, 10);
    EXPECT_TRUE(PumpUntil([&] { return counter.runs == 1; }));
    EXPECT_FALSE(box->Checked());
}

TEST_F(CheckBoxTest, AFreedImageListLeavesTheSkinsGlyph)
{
    TsCheckBox *box = NewBox("Listed");
    auto *list = new TImageList(form_.get());
    list->SetSize(36, 24);
    const TColor on[3] = {0x00C0C0, 0x00E0E0, 0x008080};
    const TColor off[3] = {0xC0C000, 0xE0E000, 0x808000};
    list->Add(GlyphPicture(12, 12, on).get(), nullptr);
    list->Add(GlyphPicture(12, 12, off).get(), nullptr);
    box->SetImages(list);
    box->SetImgChecked(0);
    box->SetImgUnchecked(1);
    Settle();
    EXPECT_EQ(GlyphColor(box), off[0]);
    box->SetChecked(true);
    Settle();
    EXPECT_EQ(GlyphColor(box), on[0]);
    delete list;
    EXPECT_EQ(box->Images(), nullptr);
    Settle();
    EXPECT_EQ(GlyphColor(box), CheckedGlyph[0]);
}

// Glyph and caption for each alignment, with and without word wrap and
// auto size: left to right the glyph is at the left edge whatever the
// alignment, the caption right of it, one line centred vertically or
// wrapped from the top.
TEST_F(CheckBoxTest, GlyphAndCaptionPlacement)
{
    const String caption = "A caption long enough to wrap";
    for (TAlignment alignment : {taLeftJustify, taRightJustify})
        for (bool wrap : {false, true})
            for (bool autoSize : {false, true}) {
                SCOPED_TRACE(std::to_string(int(alignment)) + (wrap ? " wrap" : "") + (autoSize ? " auto" : ""));
                auto *box = Add<TsCheckBox>(20, 20, 110, 44);
                box->SetAutoSize(false);
                box->SetBounds(20, 20, 110, 44);
                box->SetAlignment(alignment);
                box->SetWordWrap(wrap);
                box->SetCaption(caption);
                box->SetAutoSize(autoSize);
                Settle();
                const TSize text = GetStringSize(box->Font()->Handle(), caption);
                if (autoSize) {
                    EXPECT_EQ(box->Width(), GlyphSize + 4 + int(text.cx) + 8);
                    EXPECT_EQ(box->Height(), std::max(GlyphSize, int(text.cy) + 4) + 2);
                } else {
                    EXPECT_EQ(box->Width(), 110);
                    EXPECT_EQ(box->Height(), 44);
                }
                const int top = (box->Height() - GlyphSize) / 2;
                EXPECT_EQ(box->CheckRect(), TRect(2, top, 2 + GlyphSize, top + GlyphSize));
                auto shot = WindowBmp(box->Handle());
                EXPECT_EQ(CountIn(shot.get(), box->CheckRect(), Unchecked[0]), GlyphSize * GlyphSize - 1);
                // The caption's ink lies right of the glyph only.
                EXPECT_EQ(CountIn(shot.get(), TRect(0, 0, 2 + GlyphSize + 4, box->Height()), clBlack), 0);
                const int ink = CountIn(shot.get(), TRect(2 + GlyphSize + 4, 0, box->Width(), box->Height()), clBlack);
                EXPECT_GT(ink, 20);
                // Wrapped text starts at the top; one line sits at the middle.
                int firstRow = -1;
                for (int y = 0; y < box->Height() && firstRow < 0; ++y)
                    if (CountIn(shot.get(), TRect(0, y, box->Width(), y + 1), clBlack) > 0)
                        firstRow = y;
                if (wrap && !autoSize)
                    EXPECT_LE(firstRow, 2 + 4);
                else
                    EXPECT_GE(firstRow, (box->Height() - int(text.cy)) / 2 - 1);
                delete box;
            }
}

TEST_F(CheckBoxTest, AFormDescriptionsStateDecidesNotChecked)
{
    auto form = state::NewForm();
    ReadComponentText(form.get(), "object Form1: TForm\n"
                                  "  object ByChecked: TsCheckBox\n"
                                  "    Checked = True\n"
                                  "  end\n"
                                  "  object ByState: TsCheckBox\n"
                                  "    State = cbChecked\n"
                                  "  end\n"
                                  "end\n");
    auto *byChecked = dynamic_cast<TsCheckBox *>(form->FindComponent("ByChecked"));
    auto *byState = dynamic_cast<TsCheckBox *>(form->FindComponent("ByState"));
    ASSERT_TRUE(byChecked && byState);
    EXPECT_FALSE(byChecked->Checked());
    EXPECT_TRUE(byState->Checked());
    EXPECT_TRUE(byState->AutoSize());
}

} // namespace
