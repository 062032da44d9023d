// The skinned radio button, the group box and the radio group on real
// windows: clicks and arrows (and the state they leave, as BM_GETCHECK
// tells it), one fade for one BM_SETCHECK, the window class
// left alone, the radio group's columns and ItemIndex from a form
// description and mirrored for right-to-left alignment, a removed button's
// focus, the group box's caption geometry.
#include <gtest/gtest.h>

#include <string>

#include "ChecksTestSupport.h"
#include "ExtCtrls.h"
#include "FormReader.h"
#include "ScopedValue.h"
#include "sGroupBox.h"
#include "sRadioButton.h"

using namespace checks;

namespace {

// Drives skinned radio buttons and radio groups on the suite's form with real mouse and key input,
// then compares their state and painted pixels with what is expected. Input and repaints are
// handled only while messages are pumped, so the tests pump between acting and looking: PumpUntil
// waits for a state that has to come, while PumpFor allows time for a repaint or for a change that
// must not come.
class RadioTest : public ChecksSuite {
protected:
    // Automatic sizing goes off before the bounds are set again, so the button keeps 150 by 20
    // whatever its caption. The tests click at fixed points inside that area.
    TsRadioButton *NewRadio(const char *Caption, int Y, TWinControl *Parent = nullptr)
    {
        auto *r = Add<TsRadioButton>(20, Y, 150, 20, Parent);
        r->SetAutoSize(false);
        r->SetBounds(20, Y, 150, 20);
        r->SetCaption(Caption);
        return r;
    }
    static TColor GlyphColor(TsRadioButton *Radio)
    {
        // One pixel, the centre of the check rectangle, stands for the whole glyph. Repaints still
        // waiting have to be pumped first, or the colour read is that of the earlier state.
        const TRect r = Radio->CheckRect();
        return TColor(ClientPixel(Radio->Handle(), r.Left + r.Width() / 2, r.Top + r.Height() / 2));
    }
};

TEST_F(RadioTest, AClickChecksOneAndUnchecksItsSiblings)
{
    TsRadioButton *first = NewRadio("First", 20);
    TsRadioButton *second = NewRadio("Second", 44);
    first->SetChecked(true);
    Settle();
    EXPECT_EQ(GlyphColor(first), RadioOn[0]);
    EXPECT_EQ(GlyphColor(second), RadioOff[0]);
    MouseClick(second, 8, 10);
    ASSERT_TRUE(PumpUntil([&] { return second->Checked(); }));
    EXPECT_FALSE(first->Checked());
    PumpFor(20);
    // After the click the two buttons are compared with different entries: the second, where the
    // pointer was sent, with entry 1, the first with entry 0 again.
    EXPECT_EQ(GlyphColor(first), RadioOff[0]);
    EXPECT_EQ(GlyphColor(second), RadioOn[1]);
    // Asked as assistive tools and automation ask, each tells what it shows.
    EXPECT_EQ(SendMessageA(first->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(second->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    // A checked button clicked again stays checked.
    MouseClick(second, 8, 10);
    // No change is expected here, so there is no condition to wait for; the fixed time lets a
    // wrong change show itself.
    PumpFor(50);
    EXPECT_TRUE(second->Checked());
    EXPECT_EQ(GlyphColor(second), RadioOn[1]);
    EXPECT_EQ(SendMessageA(second->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(RadioTest, OneCheckMessageFadesOnce)
{
    TsRadioButton *radio = NewRadio("Fading", 20);
    radio->SkinData()->SetSkinSection("RADIOFADE");
    // Mouse-up is the only event in the set, yet the check below comes by message without a mouse,
    // and it is expected to fade as well.
    radio->SetAnimatEvents(TekAnimatEvents{aeMouseUp});
    Settle();
    // The recorder starts after Settle, so the work of the first painting is not counted with the
    // fade's.
    state::TRecorder log(radio);
    SendMessageA(radio->Handle(), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(radio->Checked());
    // Each fade asks the control for its new face once.
    EXPECT_EQ(log.Count(EK_PREPARECACHE), 1);
    // The result is not tested: this only lets the running fade end before the test does, within a
    // limit.
    PumpUntil([&] { return radio->FadeTimer() == nullptr; }, 1000);
}

TEST_F(RadioTest, ASkinRefreshLeavesTheWindowClassAlone)
{
    TsRadioButton *radio = NewRadio("Class", 20);
    // A class style belongs to all windows of the class, so a control that changed it during a
    // refresh would change other windows too.
    const ULONG_PTR before = GetClassLongPtrA(radio->Handle(), GCL_STYLE);
    SendAMessage(radio->Handle(), EK_REFRESH, reinterpret_cast<LPARAM>(manager_));
    EXPECT_EQ(GetClassLongPtrA(radio->Handle(), GCL_STYLE), before);
}

TEST_F(RadioTest, UnskinnedReadOnlyKeepsItsState)
{
    TsRadioButton *radio = NewRadio("Plain", 20);
    // A section name the skin does not have turns skinning off for this button, which the
    // assertion below confirms before the click. ReadOnly therefore has to hold on the unskinned
    // path.
    radio->SkinData()->SetSkinSection("NO SUCH SECTION");
    radio->SetReadOnly(true);
    ASSERT_FALSE(radio->SkinData()->Skinned());
    MouseClick(radio, 8, 10);
    PumpFor(50);
    EXPECT_FALSE(radio->Checked());
}

TEST_F(RadioTest, TheArrowKeysMoveTheChoiceInARadioGroup)
{
    auto *group = Add<TsRadioGroup>(20, 20, 200, 120);
    group->Items()->Add("One");
    group->Items()->Add("Two");
    group->Items()->Add("Three");
    group->SetItemIndex(0);
    Settle();
    // Key presses go to the window with the focus, so the chosen button needs it first. The index
    // then runs 0, 1, 2 and back to 1.
    group->Buttons(0)->SetFocus();
    PumpFor(20);
    KeyPress(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return group->ItemIndex() == 1; }));
    EXPECT_TRUE(group->Buttons(1)->Checked());
    EXPECT_FALSE(group->Buttons(0)->Checked());
    KeyPress(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return group->ItemIndex() == 2; }));
    KeyPress(VK_UP);
    ASSERT_TRUE(PumpUntil([&] { return group->ItemIndex() == 1; }));
}

TEST_F(RadioTest, ARadioGroupFromAFormDescription)
{
    // Five items make 4 the last valid index. From a form description an index past the end, such
    // as 5, chooses nothing, whereas SetItemIndex from code falls back to the last item.
    struct Case {
        const char *itemIndex;
        int expected;
    } cases[] = {{"2", 2}, {"4", 4}, {"5", -1}, {"9", -1}, {"-1", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.itemIndex);
        auto form = state::NewForm();
        form->SetBounds(100, 100, 420, 320);
        // ItemIndex stands before Items.Strings in the text, so it is read while the group has no
        // buttons yet. The group has to keep the value until the items are there, or 2 and 4 would
        // be lost.
        ReadComponentText(form.get(), std::string("object Form1: TForm\n"
                                                  "  object Group: TsRadioGroup\n"
                                                  "    Left = 10\n"
                                                  "    Top = 10\n"
                                                  "    Width = 210\n"
                                                  "    Height = 130\n"
                                                  "    Caption = 'Choices'\n"
                                                  "    Columns = 2\n"
                                                  "    ItemIndex = ") +
                                          c.itemIndex +
                                          "\n"
                                          "    Items.Strings = (\n"
                                          "      'One'\n      'Two'\n      'Three'\n      'Four'\n      'Five')\n"
                                          "  end\n"
                                          "end\n");
        auto *group = dynamic_cast<TsRadioGroup *>(form->FindComponent("Group"));
        ASSERT_TRUE(group);
        ASSERT_EQ(group->ButtonCount(), 5);
        EXPECT_EQ(group->ItemIndex(), c.expected);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(group->Buttons(i)->Checked(), i == c.expected) << i;
        // Three in the first column, two in the second.
        const int h = group->CaptionRect().Height();
        for (int i = 0; i < 5; ++i) {
            const TRect expected = RadioGroupButtonRect(i, 5, 2, 210, 130, h);
            EXPECT_EQ(group->Buttons(i)->BoundsRect(), expected) << i;
        }
        // Items fill a column downwards before the next begins. With three rows, buttons 0 and 2
        // share the first column and button 3 heads the second, level with button 0.
        EXPECT_EQ(group->Buttons(2)->Left(), group->Buttons(0)->Left());
        EXPECT_GT(group->Buttons(3)->Left(), group->Buttons(0)->Left());
        EXPECT_EQ(group->Buttons(3)->Top(), group->Buttons(0)->Top());
    }
}

// With right-to-left alignment the columns run from the group's right edge
// and each button shows its glyph on the right; every button takes the
// group's mode, and a change of it moves them.
TEST_F(RadioTest, ARightToLeftRadioGroupMirrorsItsColumns)
{
    // Right-to-left alignment takes effect only while the locale counts as Middle Eastern, so the
    // flag is forced on for the length of this test.
    TScopedValue<bool> locale(SysLocale.MiddleEast, true);
    auto *group = Add<TsRadioGroup>(20, 20, 240, 120);
    group->SetColumns(2);
    for (const char *s : {"One", "Two", "Three", "Four"})
        group->Items()->Add(s);
    Settle();
    const int h = group->CaptionRect().Height();
    // bdRightToLeftNoAlign changes the reading order but not the alignment, so its columns stay
    // unmirrored. The first mode comes again at the end, which tests the way back and leaves the
    // group mirrored for the comparison after the loop.
    struct Case {
        TBiDiMode mode;
        bool mirrored;
    } cases[] = {{bdRightToLeft, true}, {bdLeftToRight, false}, {bdRightToLeftNoAlign, false}, {bdRightToLeft, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        group->SetBiDiMode(c.mode);
        PumpFor(10);
        for (int i = 0; i < 4; ++i) {
            TsGroupButton *b = group->Buttons(i);
            EXPECT_EQ(b->BiDiMode(), c.mode) << i;
            TRect expected = RadioGroupButtonRect(i, 4, 2, 240, 120, h);
            // Mirroring swaps the edges: the new left is the client width less the old right. In a
            // client width of 240, a button from 10 to 110 would move to 130 to 230.
            if (c.mirrored)
                expected = TRect(group->ClientWidth() - expected.Right, expected.Top,
                                 group->ClientWidth() - expected.Left, expected.Bottom);
            EXPECT_EQ(b->BoundsRect(), expected) << i;
            // The window stands where the control says.
            RECT w;
            GetWindowRect(b->Handle(), &w);
            // GetWindowRect answers in screen coordinates; mapping both corners into the group
            // makes them comparable with BoundsRect.
            MapWindowPoints(HWND_DESKTOP, group->Handle(), reinterpret_cast<POINT *>(&w), 2);
            EXPECT_EQ(TRect(w), expected) << i;
            EXPECT_EQ(b->CheckRect().Left > b->Width() / 2, c.mirrored) << i;
        }
    }
    // The first column stands right of the second.
    EXPECT_GT(group->Buttons(0)->Left(), group->Buttons(2)->Left());
    SaveWindowPng(group->Handle(), "checks_radio_group_right_to_left");
}

TEST_F(RadioTest, RadioGroupIndexAndColumnsStayInRange)
{
    auto *group = Add<TsRadioGroup>(20, 20, 200, 150);
    for (const char *s : {"a", "b", "c", "d"})
        group->Items()->Add(s);
    // Column counts are held between 1 and 16.
    group->SetColumns(0);
    EXPECT_EQ(group->Columns(), 1);
    group->SetColumns(20);
    EXPECT_EQ(group->Columns(), 16);
    // With four items, 10 is brought down to the last index, 3, and anything below -1 becomes -1.
    group->SetItemIndex(10);
    EXPECT_EQ(group->ItemIndex(), 3);
    group->SetItemIndex(-7);
    EXPECT_EQ(group->ItemIndex(), -1);
    group->SetItemIndex(3);
    // The item of ItemIndex, the last, goes: the new last one is chosen.
    group->Items()->Delete(3);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_TRUE(group->Buttons(2)->Checked());
}

TEST_F(RadioTest, ARemovedButtonTakesItsFocusFrameWithIt)
{
    // Two columns of two: the last button's place stays empty without it.
    auto *group = Add<TsRadioGroup>(20, 20, 300, 120);
    group->SetColumns(2);
    for (const char *s : {"One", "Two", "Three", "Four"})
        group->Items()->Add(s);
    group->SetItemIndex(3);
    Settle();
    TsGroupButton *last = group->Buttons(3);
    last->SetFocus();
    Settle();
    // The place is noted before the delete, since the button is no longer there to ask afterwards.
    const TRect where = last->BoundsRect();
    auto before = WindowBmp(group->Handle());
    // Without black pixels here, finding none after the delete would prove nothing.
    ASSERT_GT(CountIn(before.get(), where, clBlack), 0); // caption and focus frame
    group->Items()->Delete(3);
    Settle();
    EXPECT_EQ(group->ButtonCount(), 3);
    // The focus of the removed button passes to the group itself.
    EXPECT_EQ(GetFocus(), group->Handle());
    auto after = WindowBmp(group->Handle());
    EXPECT_EQ(CountIn(after.get(), where, clBlack), 0);
    // The count has to equal the whole area: not one pixel of the button may remain, black or
    // otherwise.
    EXPECT_EQ(CountIn(after.get(), where, GroupColor), where.Width() * where.Height());
}

// A group whose CanModify refuses every change by the user. Setting the index from code still
// works, as the test below relies on.
class RefusingGroup : public TsRadioGroup {
public:
    using TsRadioGroup::TsRadioGroup;
    bool CanModify() override { return false; }
};

TEST_F(RadioTest, AGroupThatRefusesChangesIgnoresClicksAndKeys)
{
    auto *group = Add<RefusingGroup>(20, 20, 200, 120);
    group->Items()->Add("One");
    group->Items()->Add("Two");
    group->SetItemIndex(0);
    Settle();
    MouseClick(group->Buttons(1), 8, 8);
    group->Buttons(1)->SetFocus();
    KeyPress(VK_SPACE);
    // The click and the space key are both handled by now, and neither may have moved the choice
    // from 0 to 1.
    PumpFor(50);
    EXPECT_EQ(group->ItemIndex(), 0);
}

// ---- The group box ------------------------------------------------------------------------

TEST(GroupCaptionGeometry, PlaceAndSize)
{
    // A text 50 wide gives a caption 58 wide: it starts at 6 on the left, or ends 6 short of the
    // box's width on the right, at 194. When skinned, an offset of 4 keeps the top at 0 and makes
    // the height 15 into 19, while -4 moves the caption up and keeps its height. Unskinned, the
    // offset changes nothing.
    struct Case {
        TsGroupCaptionLayout layout;
        int width, textWidth, offset;
        bool skinned;
        TRect expected;
    } cases[] = {
        {clTopLeft, 200, 50, 0, true, TRect(6, 0, 64, 15)},
        {clTopCenter, 200, 50, 0, true, TRect(70, 0, 128, 15)},
        {clTopRight, 200, 50, 0, true, TRect(136, 0, 194, 15)},
        // A caption wider than the box: from 0 to the box's width.
        {clTopCenter, 60, 100, 0, true, TRect(0, 0, 60, 15)},
        {clTopLeft, 200, 50, 4, true, TRect(6, 0, 64, 19)},
        {clTopLeft, 200, 50, -4, true, TRect(6, -4, 64, 11)},
        {clTopLeft, 200, 50, 4, false, TRect(6, 0, 64, 15)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GroupCaptionRect(c.width, c.textWidth, 15, c.layout, c.offset, c.skinned, 1), c.expected)
            << int(c.layout) << " " << c.width << " " << c.offset;
}

class GroupBoxTest : public ChecksSuite {};

TEST_F(GroupBoxTest, TheFrameRunsThroughTheCaptionAndMovesWithItsOffset)
{
    for (int offset : {0, 4, -4}) {
        SCOPED_TRACE(offset);
        auto *box = Add<TsGroupBox>(20, 20, 200, 100);
        box->SetCaption("Options");
        box->SetCaptionSkin("PLATE");
        box->SetCaptionYOffset(offset);
        // This panel fills the client area of the box, so its Top shows where that area begins.
        auto *inside = Add<TPanel>(0, 0, 10, 10, box);
        inside->SetAlign(alClient);
        Settle();
        const TRect cr = box->CaptionRect();
        // The frame runs through the middle of the caption: a height of 15 puts it at row 7, and
        // 19, after an offset of 4, at row 9. With a negative offset it stays at the top row.
        const int frameTop = offset < 0 ? 0 : cr.Height() / 2;
        auto shot = WindowBmp(box->Handle());
        // Above the frame the band shows the form; the frame's top edge is
        // two rows of its colour; the plate its own colour.
        const int x = box->Width() - 10;
        // For the offset -4 the frame is at row 0 and there is no row above it to read.
        if (frameTop > 0) {
            EXPECT_EQ(PixelColor(shot.get(), x, frameTop - 1), FormColor);
        }
        EXPECT_EQ(PixelColor(shot.get(), x, frameTop), GroupFrame);
        EXPECT_EQ(PixelColor(shot.get(), x, frameTop + 1), GroupFrame);
        EXPECT_EQ(PixelColor(shot.get(), x, frameTop + 2), GroupColor);
        // A negative offset puts the caption's top outside the window, so the row is counted from
        // 0 at the least.
        EXPECT_EQ(PixelColor(shot.get(), cr.Left + 1, std::max<int>(cr.Top, 0) + 1), PlateColor);
        // The client area starts below the caption, moved by the offset.
        const TRect zero = [&] {
            TRect r = box->ClientRect();
            // The qualified call runs the base class's own calculation, without the caption
            // offset, and so gives the position to compare with.
            box->TGroupBox::AdjustClientRect(r);
            return r;
        }();
        EXPECT_EQ(inside->Top(), zero.Top + offset);
        // The next offset puts its box at the same place, so this one goes first and takes its
        // child panel with it.
        delete box;
    }
}

} // namespace
