// The list-control base, the combo machinery and the owner-drawn combo box
// on shown forms with the lists' skin.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "PngSave.h"
#include "ekSBUtils_Edits.h"
#include "sComboBoxes.h"
#include "sLabel.h"

using namespace lists;

namespace {

// An owner-drawn box of the tests: it counts its notices and lets a test
// reach its parts.
class TProbeBox : public TsCommonComboBox {
public:
    DECLARE_CLASSNAME(TProbeBox)
    explicit TProbeBox(TComponent *AOwner) : TsCommonComboBox(AOwner)
    {
        // The box is the receiver of its own events, so the counters need no extra object and the
        // handlers live as long as the box does.
        OnChange = TNotifyEvent(this, &TProbeBox::Changed);
        OnSelect = TNotifyEvent(this, &TProbeBox::Selected);
        OnDropDown = TNotifyEvent(this, &TProbeBox::Dropped);
        OnDblClick = TNotifyEvent(this, &TProbeBox::DoubleClicked);
    }
    int changes = 0, selects = 0, drops = 0, doubleClicks = 0, clicks = 0, privateMessages = 0;
    bool raiseOnClick = false;
    // Reads the bitmap in which the skinned face is built, not the window. ExpectFace compares the
    // two, which shows whether a face was only built or also copied.
    TColor CachePixel(int X, int Y) { return PixelColor(SkinData()->FCacheBmp.get(), X, Y); }
    void Click() override
    {
        // Counted before the exception is raised, so a failing click still shows up in the
        // counter.
        ++clicks;
        if (raiseOnClick)
            throw Exception("raised by the program's click");
        TsCommonComboBox::Click();
    }
    void WndProc(TMessage &Message) override
    {
        // The message is only counted and then passed on, so the box handles it as usual.
        if (Message.Msg == WM_USER + 2)
            ++privateMessages;
        TsCommonComboBox::WndProc(Message);
    }
    // Heights 10, 15, 20, ... by index.
    void Measure(TWinControl *, int Index, int &Height) { Height = 10 + 5 * Index; }

private:
    void Changed(TObject *) { ++changes; }
    void Selected(TObject *) { ++selects; }
    void Dropped(TObject *) { ++drops; }
    void DoubleClicked(TObject *) { ++doubleClicks; }
};

class ComboBoxes : public ListsSuite {
protected:
    // A shown box at (20, Y) with Count items "Item 0" ...
    TProbeBox *AddBox(TComboBoxStyle Style, int Count = 6, int Y = 20)
    {
        // AfterConstruction is called by hand, because C++ does not run it after new. Style and
        // bounds come before the parent: setting the parent makes the window, which is then made
        // once with its final style.
        auto *c = new TProbeBox(form_.get());
        c->AfterConstruction();
        c->SetStyle(Style);
        c->SetBounds(20, Y, 161, 22);
        c->SetParent(form_.get());
        for (int i = 0; i < Count; ++i)
            c->Items()->Add("Item " + std::to_string(i));
        // An empty box has no item to select, so the index stays at -1.
        c->SetItemIndex(Count > 0 ? 0 : -1);
        c->Repaint();
        PumpFor(20);
        return c;
    }
    // The face's and the button's colours in the cache and on the window.
    static void ExpectFace(TProbeBox *C, int Face, int Button, const char *Png)
    {
        SCOPED_TRACE(Png);
        const TRect b = C->ButtonRect();
        // Column 1 lies in the two-pixel edge outside the button, so it shows the face alone. The
        // button is probed two pixels inside its corner, past its own border. Both points are read
        // from the cache and then from the window.
        EXPECT_EQ(C->CachePixel(1, C->Height() / 2), FaceColor[Face]);
        EXPECT_EQ(C->CachePixel(b.Left + 2, b.Top + 2), ButtonColor[Button]);
        EXPECT_EQ(ClientPixelOf(C->Handle(), 1, C->Height() / 2), FaceColor[Face]);
        EXPECT_EQ(ClientPixelOf(C->Handle(), b.Left + 2, b.Top + 2), ButtonColor[Button]);
        SaveWindowPng(C->Handle(), Png);
    }
};

TEST(ListControlGeometry, TheButtonLiesTwoPixelsInsideOnTheReadingSide)
{
    // The first case by numbers: the right edge is 145 - 2 = 143, the left edge 143 - 18 = 125,
    // and the height runs from 2 to 22 - 2 = 20. Read right to left, the same button starts at 2
    // and ends at 2 + 18 = 20.
    const struct {
        int width, height, button;
        bool rightToLeft;
        TRect expected;
    } cases[] = {
        {145, 22, 18, false, TRect(125, 2, 143, 20)},
        {145, 22, 18, true, TRect(2, 2, 20, 20)},
        {145, 22, 0, false, TRect(143, 2, 143, 20)}, // no button: zero width at the edge
        {60, 30, 18, false, TRect(40, 2, 58, 28)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.rightToLeft ? " rtl " : " ltr ") + std::to_string(c.button));
        const TRect r = ListControlButtonRect(c.width, c.height, c.button, c.rightToLeft);
        EXPECT_EQ(r.Left, c.expected.Left);
        EXPECT_EQ(r.Top, c.expected.Top);
        EXPECT_EQ(r.Right, c.expected.Right);
        EXPECT_EQ(r.Bottom, c.expected.Bottom);
    }
}

TEST(ListControlGeometry, TheDropDownHeightCountsTheRowsShown)
{
    // The height is the rows shown times the item height, plus the control's height, plus 2.
    // Twenty items with a limit of 14 give 16 * 14 + 22 + 2 = 248. At least one row is counted,
    // even with a limit of 0: 18 + 24 + 2 = 44.
    const struct {
        int items, dropDownCount, itemHeight, height, expected;
    } cases[] = {
        {3, 14, 16, 22, 16 * 3 + 22 + 2},
        {0, 14, 16, 22, 16 + 22 + 2},  // an empty list still shows one row
        {20, 14, 16, 22, 16 * 14 + 22 + 2},
        {20, 0, 18, 24, 18 + 24 + 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DropDownWindowHeight(c.items, c.dropDownCount, c.itemHeight, c.height), c.expected)
            << c.items << " items, " << c.dropDownCount << " shown";
}

TEST(CommonComboBox, StartsWithTheMachinerysDefaults)
{
    TsCommonComboBox box(nullptr);
    EXPECT_EQ(box.Width(), 145);
    EXPECT_EQ(box.Height(), 22);
    EXPECT_EQ(box.DropDownCount(), 14);
    EXPECT_EQ(box.ItemHeight(), 16);
    EXPECT_EQ(box.Style(), csDropDown);
    EXPECT_TRUE(box.AutoComplete());
    EXPECT_FALSE(box.AutoDropDown());
    EXPECT_FALSE(box.ReadOnly());
    EXPECT_TRUE(box.ShowButton());
    EXPECT_TRUE(box.TabStop());
    EXPECT_EQ(box.SkinData()->SkinSection(), "COMBOBOX");
    EXPECT_EQ(box.SkinData()->ControlCategory, 1);
    EXPECT_EQ(box.ItemIndex(), -1);
    // A negative length is stored as 0 and not kept as given.
    box.SetMaxLength(-5);
    EXPECT_EQ(box.MaxLength(), 0);
}

TEST_F(ComboBoxes, ItemsAddedBeforeTheWindowExistsGoIntoIt)
{
    auto *c = new TProbeBox(form_.get());
    c->AfterConstruction();
    c->SetStyle(csDropDownList);
    // The box's own address serves as a marker for the object slot. It is never used as an item
    // object, only compared after the items have moved into the window.
    for (const char *s : {"Alpha", "Beta", "Gamma"})
        c->Items()->AddObject(s, reinterpret_cast<TObject *>(c));
    c->SetItemIndex(1);
    EXPECT_FALSE(c->HandleAllocated());
    EXPECT_EQ(c->Items()->Count(), 3);
    c->SetBounds(20, 20, 161, 22);
    c->SetParent(form_.get());
    ASSERT_TRUE(c->HandleAllocated());
    // Asked of the window itself, so a count that the box merely remembers would not pass.
    EXPECT_EQ(SendMessageA(c->Handle(), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(c->Items()->Strings(2), "Gamma");
    EXPECT_EQ(c->Items()->Objects(2), reinterpret_cast<TObject *>(c));
    EXPECT_EQ(c->ItemIndex(), 1);
}

TEST_F(ComboBoxes, ANewStyleKeepsTheItemsAndTheSelection)
{
    TProbeBox *c = AddBox(csDropDownList, 5);
    // The object and the selection both sit on item 3, so one index shows that each is carried
    // over when the window is made again.
    c->Items()->SetObjects(3, reinterpret_cast<TObject *>(c));
    c->SetItemIndex(3);
    const HWND before = c->Handle();
    // Every style differs from the one before it, starting from csDropDownList, so no pass of the
    // loop is a change to the same style.
    for (TComboBoxStyle style : {csDropDown, csOwnerDrawFixed, csSimple, csDropDownList}) {
        SCOPED_TRACE(int(style));
        c->SetStyle(style);
        EXPECT_EQ(c->Items()->Count(), 5);
        EXPECT_EQ(c->Items()->Strings(4), "Item 4");
        EXPECT_EQ(c->Items()->Objects(3), reinterpret_cast<TObject *>(c));
        EXPECT_EQ(c->ItemIndex(), 3);
    }
    EXPECT_NE(c->Handle(), before);
    c->SetSorted(true);
    // The names run from "Item 0" to "Item 4" and are in order already, so sorting moves nothing
    // and the index has to stay 3.
    EXPECT_EQ(c->ItemIndex(), 3);
    // Sorted and case: the window is made again each time, the items stay.
    c->SetCharCase(ecUpperCase);
    EXPECT_EQ(c->Items()->Count(), 5);
}

TEST_F(ComboBoxes, AnItemOfFiveThousandCharactersIsReadBackWhole)
{
    TProbeBox *c = AddBox(csDropDownList, 1);
    // The odd last character shows whether the whole text comes back: a text cut off anywhere
    // would lose the "y".
    const String longText(5000, 'x');
    c->Items()->Add(longText + "y");
    EXPECT_EQ(c->Items()->Strings(1), longText + "y");
    EXPECT_EQ(c->Items()->IndexOf(longText + "Y"), 1) << "whole text, without case";
    EXPECT_EQ(c->Items()->Strings(7), "") << "an index the window does not know";
    // The two lists of an item differ for an unknown index: the text is empty, while asking for
    // the object raises an exception.
    EXPECT_THROW(c->Items()->Objects(7), EListError);
}

// The numbers passed to ExpectFace pick the colours of the face and of the button. The face knows
// normal and hot, and focus counts as hot. The button has a third state for the open list, so 1, 2
// means a hot face with a pressed button.
TEST_F(ComboBoxes, TheSkinnedFaceShowsNormalHotFocusedAndDroppedStates)
{
    TProbeBox *c = AddBox(csOwnerDrawFixed);
    ExpectFace(c, 0, 0, "lists_combo_normal");
    // The arrow sits in the middle of the button.
    const TRect b = c->ButtonRect();
    bool arrow = false;
    for (int y = 0; y < c->Height(); ++y)
        arrow = arrow || c->CachePixel(b.Left + b.Width() / 2, y) == ArrowColor;
    EXPECT_TRUE(arrow);

    MouseMoveTo(c, 40, 10);
    // The wait runs the message loop until the face has changed, for at most a second, so the test
    // does not depend on how quickly the hot state arrives.
    EXPECT_TRUE(PumpUntil([&] { return c->CachePixel(1, 10) == FaceColor[1]; }, 1000));
    ExpectFace(c, 1, 1, "lists_combo_hot");
    MouseMoveToScreen(5, 5);
    EXPECT_TRUE(PumpUntil([&] { return c->CachePixel(1, 10) == FaceColor[0]; }, 1000));

    c->SetFocus();
    PumpFor(30);
    ExpectFace(c, 1, 1, "lists_combo_focused");
    c->SetDroppedDown(true);
    PumpFor(30);
    EXPECT_EQ(c->drops, 1);
    ExpectFace(c, 1, 2, "lists_combo_dropped");
    c->SetDroppedDown(false);
    PumpFor(30);
    // Closing the list takes the button back to hot and not to normal, because the box still has
    // the focus.
    EXPECT_EQ(c->CachePixel(b.Left + 2, b.Top + 2), ButtonColor[1]);
}

TEST_F(ComboBoxes, PaintingTakesTheHotColourOnceAndLeavesNothingToRepaint)
{
    TProbeBox *c = AddBox(csOwnerDrawFixed);
    EXPECT_EQ(c->Color(), ComboHotColor);
    // A colour set meanwhile is taken back at the next paint, which then
    // leaves the window with nothing more to paint.
    c->SetColor(clRed);
    // Paints at once if the colour change left anything to paint, without waiting for the message
    // loop.
    UpdateWindow(c->Handle());
    PumpFor(20);
    EXPECT_EQ(c->Color(), ComboHotColor);
    RECT pending{};
    // Taking back the colour during a paint could invalidate the window again and make it paint
    // without end. An empty update region after the paint shows that this does not happen.
    EXPECT_FALSE(GetUpdateRect(c->Handle(), &pending, FALSE)) << "no paint asks for another";
    // A box that keeps its own colour keeps it.
    c->SkinData()->SetCustomColor(true);
    c->SetColor(clRed);
    UpdateWindow(c->Handle());
    PumpFor(20);
    EXPECT_EQ(c->Color(), clRed);
}

TEST_F(ComboBoxes, ThePaintRebuildsTheFaceOnlyWhenItChanged)
{
    TProbeBox *c = AddBox(csOwnerDrawFixed);
    // A mark in the cache survives a paint that changed nothing...
    SetPixelColor(c->SkinData()->FCacheBmp.get(), 0, 0, clFuchsia);
    InvalidateRect(c->Handle(), nullptr, FALSE);
    UpdateWindow(c->Handle());
    // The fuchsia pixel belongs to no face, so it can only be here if the cache was not built
    // anew. The focus change below must wipe it out, since the face then looks different.
    EXPECT_EQ(c->CachePixel(0, 0), clFuchsia);
    EXPECT_EQ(ClientPixelOf(c->Handle(), 0, 0), clFuchsia) << "the cache is what is copied";
    // ... and goes with a change of state.
    c->SetFocus();
    PumpFor(30);
    EXPECT_NE(c->CachePixel(0, 0), clFuchsia);
}

// Both sides of the limit are tried: 14 items fit the default drop-down count of 14, and 15 is the
// first number that needs scrolling. The wrapper then has to outlast the closing of the list and
// end with the skin.
TEST_F(ComboBoxes, TheListIsWrappedOnceWhenItHoldsMoreItemsThanItShows)
{
    TProbeBox *few = AddBox(csOwnerDrawFixed, 14);
    few->SetDroppedDown(true);
    PumpFor(30);
    EXPECT_EQ(few->ListWnd(), nullptr) << "fourteen items all show";
    few->SetDroppedDown(false);
    PumpFor(20);

    TProbeBox *many = AddBox(csOwnerDrawFixed, 15, 60);
    EXPECT_EQ(many->ListWnd(), nullptr) << "not before the first drop-down";
    many->SetDroppedDown(true);
    PumpFor(30);
    TekComboListWnd *wrapper = many->ListWnd();
    ASSERT_NE(wrapper, nullptr);
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the structure carries its own size.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(many->Handle(), &info));
    EXPECT_EQ(wrapper->CtrlHandle, info.hwndList);
    SaveWindowPng(info.hwndList, "lists_combo_list_wrapped");
    many->SetDroppedDown(false);
    PumpFor(20);
    many->SetDroppedDown(true);
    PumpFor(30);
    // The same address means that opening the list again reuses the wrapper and does not lay a
    // second one over it.
    EXPECT_EQ(many->ListWnd(), wrapper) << "made once";
    many->SetDroppedDown(false);
    PumpFor(20);

    // The wrapper goes with the skin; another manager's command changes nothing.
    SendMessageA(many->Handle(), SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), LPARAM(1));
    // The lParam of 1 is the address of no manager, so the box has to see that the command is not
    // meant for it. The next command names the real manager.
    EXPECT_EQ(many->ListWnd(), wrapper);
    SendMessageA(many->Handle(), SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), LPARAM(manager_));
    EXPECT_EQ(many->ListWnd(), nullptr);
    // The list window still exists, since the box lives on, but no scroll wrapper may be found for
    // it any more.
    EXPECT_EQ(Ek_GetScrollWndFromHwnd(info.hwndList), nullptr);
    EXPECT_EQ(many->Color(), clWindow);
    EXPECT_EQ(many->Font()->Color(), clWindowText);
}

TEST_F(ComboBoxes, TheListDropsAsHighAsItsItemsUpToTheDropDownCount)
{
    for (int count : {3, 20}) {
        SCOPED_TRACE(count);
        TProbeBox *c = AddBox(csOwnerDrawFixed, count, count == 3 ? 20 : 60);
        const int height = c->Height();
        c->SetDroppedDown(true);
        PumpFor(30);
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetComboBoxInfo(c->Handle(), &info));
        RECT client{};
        GetClientRect(info.hwndList, &client);
        const int rows = std::min(count, c->DropDownCount());
        EXPECT_GE(client.bottom, rows * c->ItemHeight());
        // The list may have some spare pixels but not a full extra row. With 20 items, 14 rows of
        // 16 pixels give at least 224 and less than 240; with 3 items it is 48 to below 64.
        EXPECT_LT(client.bottom, (rows + 1) * c->ItemHeight());
        EXPECT_EQ(c->Height(), height) << "the control keeps its own height";
        c->SetDroppedDown(false);
        PumpFor(20);
    }
}

TEST_F(ComboBoxes, AVariableBoxAsksTheProgramForEachItemsHeight)
{
    for (TComboBoxStyle style : {csOwnerDrawVariable, csOwnerDrawFixed}) {
        SCOPED_TRACE(int(style));
        auto *c = new TProbeBox(form_.get());
        c->AfterConstruction();
        // The handler is set before the window and the items exist, so it is in place when the
        // heights are asked for.
        c->OnMeasureItem = TMeasureItemEvent(c, &TProbeBox::Measure);
        c->SetStyle(style);
        c->SetBounds(20, 20, 161, 22);
        c->SetParent(form_.get());
        for (int i = 0; i < 4; ++i)
            c->Items()->Add("Item " + std::to_string(i));
        // The variable style gets 10, 15, 20 and 25 from the handler. The fixed style has the same
        // handler but must ignore it and keep 16 for each item.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(SendMessageA(c->Handle(), CB_GETITEMHEIGHT, WPARAM(i), 0),
                      style == csOwnerDrawVariable ? 10 + 5 * i : 16)
                << i;
        delete c;
    }
}

TEST_F(ComboBoxes, AFailingClickIsReportedAndTheSelectionNoticeStillFollows)
{
    TProbeBox *c = AddBox(csDropDownList);
    c->raiseOnClick = true;
    // Sends the notice of a changed selection as the parent window would pass it back to the
    // control: the notice code is in the high word of wParam and the box's handle in lParam.
    c->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), LPARAM(c->Handle()));
    EXPECT_EQ(c->clicks, 1);
    EXPECT_EQ(c->selects, 1);
    // The exception must reach the program's error report once and must not leave Perform, since
    // the selection notice has to be sent after it.
    EXPECT_EQ(catcher_.count, 1);
    EXPECT_EQ(catcher_.message, "raised by the program's click");
    catcher_.count = 0;
}

TEST_F(ComboBoxes, AReadOnlyBoxKeepsItsSelectionAndTellsNothing)
{
    TProbeBox *c = AddBox(csDropDownList);
    // Item 2 of six lies in the middle, so each of the keys below would move the selection if the
    // box let it through.
    c->SetItemIndex(2);
    c->SetReadOnly(true);
    c->SetFocus();
    PumpFor(20);
    for (WORD key : {VK_DOWN, VK_UP, VK_END, VK_HOME, VK_NEXT}) {
        KeyPress(key);
        PumpFor(20);
        EXPECT_EQ(c->ItemIndex(), 2) << key;
    }
    // Every item begins with "Item", so in a writable box this letter would start a search that
    // finds a match.
    TypeText("i");
    PumpFor(20);
    EXPECT_EQ(c->ItemIndex(), 2);
    MouseClick(c, 40, 10);
    PumpFor(20);
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(c->drops, 0);
    // Neither counter can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(c->selects + c->changes, 0) << "no notice reaches the box";
    SendMessageA(c->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 10));
    EXPECT_EQ(c->doubleClicks, 1);
    EXPECT_FALSE(c->DroppedDown());

    c->SetReadOnly(false);
    c->SetFocus();
    KeyPress(VK_DOWN);
    PumpFor(20);
    EXPECT_EQ(c->ItemIndex(), 3);
}

TEST_F(ComboBoxes, TypingInAListPicksTheFirstItemThatBeginsWithTheTypedText)
{
    // The search delay is read from this clock, so the pauses are exact and the time spent in
    // PumpFor does not count towards them.
    TFakeSearchClock clock;
    TProbeBox *c = AddBox(csDropDownList, 0);
    // The typed text grows while the pauses stay short: "a" finds Apple, "ab" Abacus, "aby" abyss.
    // After the long pause "b" starts afresh and finds Banana, and "bam" then goes on to Bamboo.
    for (const char *s : {"Apple", "Abacus", "abyss", "Banana", "Bamboo"})
        c->Items()->Add(s);
    c->SetFocus();
    PumpFor(20);
    TypeText("a");
    PumpFor(10);
    EXPECT_EQ(c->ItemIndex(), 0);
    clock.Advance(100);
    TypeText("b");
    PumpFor(10);
    EXPECT_EQ(c->ItemIndex(), 1) << "\"ab\" within the delay, without case";
    clock.Advance(100);
    TypeText("y");
    PumpFor(10);
    EXPECT_EQ(c->ItemIndex(), 2);
    clock.Advance(500);
    TypeText("b");
    PumpFor(10);
    EXPECT_EQ(c->ItemIndex(), 3) << "a pause of 500 ms starts a new search";
    clock.Advance(10);
    TypeText("am");
    PumpFor(10);
    EXPECT_EQ(c->ItemIndex(), 4);
    EXPECT_GE(c->selects, 4);
}

TEST_F(ComboBoxes, TypingInAnEditCompletesTheTextAndSelectsTheCompletion)
{
    TProbeBox *c = AddBox(csDropDown, 0);
    for (const char *s : {"Apple", "Apricot", "Banana"})
        c->Items()->Add(s);
    ASSERT_NE(c->EditHandle(), nullptr);
    ::SetFocus(c->EditHandle());
    PumpFor(20);
    TypeText("apr");
    PumpFor(20);
    // The typed letters keep their case and only the rest comes from the item: "apr" plus "icot"
    // from Apricot. The completion is selected from position 3 with a length of 4, so the next
    // typed letter replaces it.
    EXPECT_EQ(c->Text(), "apricot");
    EXPECT_EQ(c->SelStart(), 3);
    EXPECT_EQ(c->SelLength(), 4);
    EXPECT_EQ(c->ItemIndex(), 1);
    // Backspace takes the completed part away; at the start of the text
    // nothing is deleted.
    KeyPress(VK_BACK);
    PumpFor(20);
    EXPECT_EQ(c->Text(), "apr");
    c->SetSelStart(0);
    // With the caret at 0 and nothing selected there is nothing before it to delete, so the text
    // must stay as it is and must not be completed again.
    KeyPress(VK_BACK);
    PumpFor(20);
    EXPECT_EQ(c->Text(), "apr");
    EXPECT_EQ(c->SelStart(), 0);
}

TEST_F(ComboBoxes, EnterOrEscapeInTheEditClosesTheListAndIsNotTyped)
{
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        TProbeBox *c = AddBox(csDropDown, 3);
        c->SetAutoComplete(false);
        ::SetFocus(c->EditHandle());
        c->SetText("typed");
        c->SetDroppedDown(true);
        PumpFor(20);
        ASSERT_TRUE(c->DroppedDown());
        // The character goes straight to the edit window without a key press before it, so the
        // closing of the list must come from the handling of the character. For Enter and Escape
        // the key code equals the character code.
        SendMessageA(c->EditHandle(), WM_CHAR, key, 0);
        EXPECT_FALSE(c->DroppedDown());
        EXPECT_EQ(c->Text(), "typed");
        delete c;
    }
}

TEST_F(ComboBoxes, TheProgramDrawsItsItemsSkinnedAsWell)
{
    TProbeBox *c = AddBox(csOwnerDrawFixed, 3);
    std::vector<TOwnerDrawState> drawn;
    struct TPainter : TObject {
        // The painter is a local type and cannot reach the test's variables, so the record and the
        // box are handed to it as pointers.
        std::vector<TOwnerDrawState> *drawn;
        TProbeBox *box;
        void Paint(TWinControl *, int, TRect Rect, TOwnerDrawState State)
        {
            drawn->push_back(State);
            box->Canvas()->Brush()->SetStyle(bsSolid);
            box->Canvas()->Brush()->SetColor(0x00FF80);
            box->Canvas()->FillRect(Rect);
        }
    } painter;
    painter.drawn = &drawn;
    painter.box = c;
    c->OnDrawItem = TDrawItemEvent(&painter, &TPainter::Paint);
    c->SetItemIndex(1);
    c->Repaint();
    PumpFor(20);
    ASSERT_FALSE(drawn.empty());
    // The first recorded call is for the item in the closed box, not for a row of the list, and
    // the state has to say so.
    EXPECT_TRUE(drawn.front().Contains(odComboBoxEdit));
    EXPECT_EQ(ClientPixelOf(c->Handle(), c->Width() / 2, c->Height() / 2), TColor(0x00FF80));
    EXPECT_EQ(ClientPixelOf(c->Handle(), 1, c->Height() / 2), FaceColor[0]) << "the skin's frame";
    SaveWindowPng(c->Handle(), "lists_combo_ownerdrawn");
    // The painter and its record end with this test, while the box lives on in the form. Without
    // this line a later paint would call into destroyed objects.
    c->OnDrawItem = TDrawItemEvent();
}

TEST_F(ComboBoxes, AnUnskinnedBevelLeavesTheItemTheWindowDrew)
{
    TProbeBox *c = AddBox(csOwnerDrawFixed, 3);
    // A section the skin does not have turns skinning off for this box alone; the manager stays
    // active for the others.
    c->SkinData()->SetSkinSection("NO SUCH SECTION");
    ASSERT_FALSE(c->SkinData()->Skinned());
    c->SetColor(clWhite);
    c->Font()->SetColor(clBlack);
    c->SetBevelKind(bkFlat);
    c->SetItemIndex(1);
    ::SetFocus(form_->Handle());
    c->Repaint();
    PumpFor(30);
    // The inner field without the bevel on any side and without the drop-down button, so the black
    // pixels counted are those of the text and not of the arrow or frame.
    const TRect field(4, 4, c->Width() - GetSystemMetrics(SM_CXHTHUMB) - 4, c->Height() - 4);
    EXPECT_GT(CountClientPixels(c->Handle(), field, clBlack), 10) << "the item's text";
    SaveWindowPng(c->Handle(), "lists_combo_bevel");
}

TEST_F(ComboBoxes, TheBoundLabelFollowsTheBox)
{
    TsLabel unit(nullptr); // links the label unit in, which makes bound labels
    TProbeBox *c = AddBox(csDropDownList);
    // Moved to the right first, so that there is room for the label on its left side.
    c->SetBounds(120, 40, 161, 22);
    c->BoundLabel()->SetText("Kind");
    c->BoundLabel()->SetActive(true);
    TCustomLabel *label = c->BoundLabel()->TheLabel();
    // The label exists only once Active is set, so the test stops here if none was made; the
    // checks below use the pointer.
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->Left() + label->Width(), c->Left());
    c->SetBounds(150, 90, 161, 22);
    EXPECT_LT(label->Left() + label->Width(), 150);
    // The box now stands at y = 90, so a label that stayed beside the old position at y = 40 would
    // fail this check.
    EXPECT_GT(label->Top(), 80);
    c->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    c->SetVisible(false);
    EXPECT_FALSE(label->Visible());
}

} // namespace
