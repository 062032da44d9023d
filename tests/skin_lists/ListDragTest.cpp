// The lists' own drag with the real mouse: a clip dragged from one list box
// onto another and the events in order, Escape cancelling, the threshold, a
// refusing list's cursor; the list box's press rules with a multiple
// selection, as a table; the owner-drawn combo box's press on its face, its
// arrow and its edit; the windows made again for a new 3-D look; the input
// method set up in the combo box's edit; and the properties as a form
// description holds them.
#include <windows.h>
#include <imm.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "FormReader.h"
#include "InputContext.h"
#include "ListsTestSupport.h"
#include "TypInfo.h"
#include "sComboBoxes.h"
#include "sVornicListBox.h"

using namespace lists;

namespace {

// Writes down what the lists are told; a run of moves over one list is one line.
class TListDragLog : public TObject {
public:
    // The drag object is left as it was given, so the lists drag with their default one.
    void Start(TObject *Sender, TDragObject *&) { Add("start " + Name(Sender)); }
    // The state is used as an index into the texts, so their order must match the values of
    // TDragState: enter, leave, move. The coordinates are left out of the line, so that a run of
    // moves over one list gives equal lines which Add can fold into one.
    void Over(TObject *Sender, TObject *Source, int, int, TDragState State, bool &Accept)
    {
        static const char *states[] = {"enter", "leave", "move"};
        Add("over " + Name(Sender) + " " + states[State] + " from " + Name(Source));
        // The drop list takes what comes from elsewhere; the others refuse.
        Accept = Name(Sender) == "Drops" && Sender != Source;
    }
    // Carries the data over in the handler, since the drag itself moves nothing: the current item
    // of a list box, or the text of a combo box. A list without a current item adds nothing.
    void Drop(TObject *Sender, TObject *Source, int X, int Y)
    {
        Add("drop " + Name(Sender) + " from " + Name(Source) + " at " + std::to_string(X) + "," + std::to_string(Y));
        auto *to = dynamic_cast<TsListBox *>(Sender);
        if (auto *from = dynamic_cast<TsListBox *>(Source); from && to && from->ItemIndex() >= 0)
            to->Items()->Add(from->Items()->Strings(from->ItemIndex()));
        else if (auto *box = dynamic_cast<TsCommonComboBox *>(Source); box && to)
            to->Items()->Add(box->Text());
    }
    // The target is null when nothing took the drop, which is written as "nil".
    void End(TObject *Sender, TObject *Target, int X, int Y)
    {
        Add("end " + Name(Sender) + " on " + (Target ? Name(Target) : std::string("nil")) + " at " +
            std::to_string(X) + "," + std::to_string(Y));
    }
    static std::string Name(TObject *O)
    {
        auto *c = dynamic_cast<TComponent *>(O);
        return c ? std::string(c->Name()) : std::string("?");
    }
    // Only a move equal to the line just before it is left out. A repeated enter or leave is kept,
    // so a doubled event would still show up in the comparison.
    void Add(const std::string &Line)
    {
        if (Line.find(" move ") != std::string::npos && !lines.empty() && lines.back() == Line)
            return;
        lines.push_back(Line);
    }
    // Matches from the start of the line, so "drop" does not find the lines that merely mention
    // "Drops" further on.
    bool Has(const std::string &Prefix) const
    {
        for (const std::string &l : lines)
            if (l.rfind(Prefix, 0) == 0)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

class ListDrag : public ListsSuite {
protected:
    void SetUp() override
    {
        ListsSuite::SetUp();
        // Clips is the source and starts its drags itself; Drops accepts and Others refuses. The
        // names matter, because the handlers of the log decide and write by name.
        clips = AddList("Clips", 10, 10, {"clip 1", "clip 2", "clip 3", "clip 4", "clip 5", "clip 6"});
        clips->SetDragMode(dmAutomatic);
        clips->OnStartDrag = TStartDragEvent(&log, &TListDragLog::Start);
        clips->OnEndDrag = TEndDragEvent(&log, &TListDragLog::End);
        drops = AddList("Drops", 200, 10, {});
        drops->OnDragOver = TDragOverEvent(&log, &TListDragLog::Over);
        drops->OnDragDrop = TDragDropEvent(&log, &TListDragLog::Drop);
        others = AddList("Others", 200, 150, {"no drops here"});
        others->OnDragOver = TDragOverEvent(&log, &TListDragLog::Over);
        PumpFor(20);
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion may leave a drag running with the mouse
        // captured, so it is ended before the base class clears up.
        CancelDrag();
        ListsSuite::TearDown();
    }
    TsListBox *AddList(const char *Name, int X, int Y, const std::vector<const char *> &Texts)
    {
        auto *l = Add<TsListBox>(X, Y, 150, 120);
        l->SetName(Name);
        for (const char *t : Texts)
            l->Items()->Add(t);
        return l;
    }
    static TPoint ItemCentre(TsListBox *L, int Index)
    {
        const TRect r = L->ItemRect(Index);
        return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Leaves the button down: the caller has to release it, or the next test would start in the
    // middle of a press.
    static void PressItem(TsListBox *L, int Index)
    {
        const TPoint p = ItemCentre(L, Index);
        MouseMoveTo(L, p.X, p.Y);
        MouseLeft(true);
    }
    // The pointer moved over Control to (X, Y) in a few steps.
    static void Glide(TControl *Control, int X, int Y)
    {
        // The way is divided in whole numbers and multiplied before dividing, so the fourth step
        // lands exactly on the target: over a distance of 101 the steps are 25, 50, 75 and 101.
        const TPoint to = Control->ClientToScreen(TPoint(X, Y));
        const TPoint from = Mouse->CursorPos();
        for (int i = 1; i <= 4; ++i)
            MouseMoveToScreen(from.X + (to.X - from.X) * i / 4, from.Y + (to.Y - from.Y) * i / 4);
    }
    // The indices come out in ascending order, so they can be compared with the lists in the rule
    // table as they stand.
    static std::vector<int> SelectedOf(TsListBox *L)
    {
        std::vector<int> s;
        for (int i = 0; i < L->Items()->Count(); ++i)
            if (L->Selected(i))
                s.push_back(i);
        return s;
    }

    TListDragLog log;
    TsListBox *clips = nullptr;
    TsListBox *drops = nullptr;
    TsListBox *others = nullptr;
};

TEST_F(ListDrag, AClipDraggedOntoTheDropListIsAddedThereAndTheEventsComeInOrder)
{
    PressItem(clips, 2);
    // The drag counts as running from the press on, though no list is told of it until the mouse
    // has moved far enough.
    EXPECT_TRUE(clips->Dragging());
    EXPECT_EQ(clips->ItemIndex(), 2) << "the list's own press selected the item first";
    Glide(drops, 40, 30);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crDrag));
    MouseLeft(false);
    EXPECT_FALSE(clips->Dragging());
    EXPECT_EQ(GetCapture(), nullptr) << "the mouse is given back";
    // Drops is told that the drag leaves before it is told of the drop, and the source hears last.
    // The several moves of Glide stand as one line, and the coordinates are those of the target's
    // client area.
    const std::vector<std::string> expected = {
        "start Clips",
        "over Drops enter from Clips",
        "over Drops move from Clips",
        "over Drops leave from Clips",
        "drop Drops from Clips at 40,30",
        "end Clips on Drops at 40,30",
    };
    EXPECT_EQ(log.lines, expected);
    ASSERT_EQ(drops->Items()->Count(), 1);
    EXPECT_EQ(drops->Items()->Strings(0), "clip 3");
    EXPECT_EQ(clips->ItemIndex(), 2) << "the source keeps its selection";
}

TEST_F(ListDrag, EscapeCancelsTheDragAndNothingIsDropped)
{
    PressItem(clips, 1);
    Glide(drops, 40, 30);
    // Pressed while the pointer is over a list that would accept, so nothing but the cancelling
    // can prevent the drop.
    KeyPress(VK_ESCAPE);
    EXPECT_FALSE(clips->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
    // The button is still down after the cancel; its release must neither drop anything nor add a
    // second end to the log.
    MouseLeft(false);
    EXPECT_EQ(log.lines.back(), "end Clips on nil at 0,0");
    EXPECT_EQ(log.lines[log.lines.size() - 2], "over Drops leave from Clips");
    EXPECT_FALSE(log.Has("drop"));
    EXPECT_EQ(drops->Items()->Count(), 0);
    EXPECT_EQ(clips->ItemIndex(), 1) << "a drag cancelled elsewhere leaves the selection";
}

TEST_F(ListDrag, TheDragComesOnOnlyPastTheSystemsDragDistance)
{
    // Clips listens to its own drag here, since a move as short as the threshold does not leave
    // it.
    clips->OnDragOver = TDragOverEvent(&log, &TListDragLog::Over);
    const int dy = GetSystemMetrics(SM_CYDRAG);
    const TPoint p = ItemCentre(clips, 0);
    PressItem(clips, 0);
    ASSERT_TRUE(clips->Dragging());
    // One pixel short of the distance, straight down so that the vertical limit alone counts. With
    // a distance of 4, three pixels leave the log at its one line and the fourth brings the enter.
    MouseMoveTo(clips, p.X, p.Y + dy - 1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"start Clips"});
    MouseMoveTo(clips, p.X, p.Y + dy);
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1], "over Clips enter from Clips");
    EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop)) << "a list does not take its own clip here";
    // Released over a list that refused: the end is reported without a target and at 0,0, just as
    // for a cancelled drag.
    MouseLeft(false);
    EXPECT_EQ(log.lines.back(), "end Clips on nil at 0,0");
}

TEST_F(ListDrag, AListThatRefusesShowsTheNoDropCursorAndGetsNothing)
{
    PressItem(clips, 3);
    Glide(others, 40, 30);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop));
    Glide(drops, 40, 30);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crDrag));
    // Back to the refusing list after the accepting one: the earlier consent must be forgotten, or
    // the release would count as a drop.
    Glide(others, 40, 30);
    MouseLeft(false);
    EXPECT_EQ(log.lines.back(), "end Clips on nil at 0,0");
    EXPECT_EQ(others->Items()->Count(), 1);
    EXPECT_EQ(drops->Items()->Count(), 0);
}

// One row of the press rules of a list with a multiple selection that drags
// itself: the keys held, whether the item pressed was selected, and what the
// press does: begin the drag (or not), and leave which items selected.
struct TPressRule {
    const char *what;
    bool shift, ctrl;
    int item;                          // 1 and 3 are selected beforehand
    bool drags;                        // a drag runs after the press
    std::vector<int> selectedAfterPress;
    std::vector<int> selectedAfterRelease; // released where it was pressed
};

TEST_F(ListDrag, TheMultipleSelectionsPressRules)
{
    // In the first three rows the press falls on a selected item: both items stay selected while
    // the button is held, so that they could be dragged together, and the release without a move
    // reduces them to item 3. The Shift rows extend from the anchor at 1, so a press on 4 gives 1
    // to 4.
    const TPressRule rules[] = {
        {"selected item, no keys: the drag instead of the press", false, false, 3, true, {1, 3}, {3}},
        {"selected item, Ctrl: the drag instead of the press", false, true, 3, true, {1, 3}, {3}},
        {"selected item, Shift and Ctrl: the drag instead of the press", true, true, 3, true, {1, 3}, {3}},
        {"selected item, Shift alone: the press extends, no drag", true, false, 3, false, {1, 2, 3}, {1, 2, 3}},
        {"item not selected, no keys: the press, then the drag", false, false, 4, true, {4}, {4}},
        {"item not selected, Ctrl: the press adds it, no drag", false, true, 4, false, {1, 3, 4}, {1, 3, 4}},
        {"item not selected, Shift: the press extends, no drag", true, false, 4, false, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    clips->SetMultiSelect(true);
    for (const TPressRule &rule : rules) {
        SCOPED_TRACE(rule.what);
        // Each row starts from the same state, since the selection left by the row before would
        // change what counts as a selected item.
        clips->ClearSelection();
        clips->SetSelected(1, true);
        clips->SetSelected(3, true);
        // The anchor of an extending press: item 1.
        SendMessageA(clips->Handle(), LB_SETANCHORINDEX, 1, 0);
        SendMessageA(clips->Handle(), LB_SETCARETINDEX, 1, 0);
        // The keys go down before the press and stay down until its result has been checked,
        // because the rule is chosen from the keys held at the press. The second argument of
        // KeyEvent is false for down and true for up.
        if (rule.shift)
            KeyEvent(VK_SHIFT, false);
        if (rule.ctrl)
            KeyEvent(VK_CONTROL, false);
        PumpFor(20);
        PressItem(clips, rule.item);
        EXPECT_EQ(clips->Dragging(), rule.drags);
        EXPECT_EQ(SelectedOf(clips), rule.selectedAfterPress);
        // The keys go up before the button, so the release itself carries no modifier and the last
        // column shows the effect of a plain release.
        if (rule.ctrl)
            KeyEvent(VK_CONTROL, true);
        if (rule.shift)
            KeyEvent(VK_SHIFT, true);
        PumpFor(20);
        MouseLeft(false);
        EXPECT_FALSE(clips->Dragging());
        EXPECT_EQ(SelectedOf(clips), rule.selectedAfterRelease);
    }
}

TEST_F(ListDrag, ASingleSelectionListSelectsThePressedItemAndDragsIt)
{
    PressItem(clips, 4);
    EXPECT_TRUE(clips->Dragging());
    EXPECT_EQ(clips->ItemIndex(), 4);
    MouseLeft(false);
    EXPECT_EQ(clips->ItemIndex(), 4) << "a click that never became a drag selects as a click does";
    // The end is reported even for a drag that did not pass the threshold, so a start is matched
    // by an end.
    EXPECT_EQ(log.lines.back(), "end Clips on nil at 0,0");
}

// ---- the owner-drawn combo box -------------------------------------------------------------

class ComboDrag : public ListDrag {
protected:
    // The style is set before the items, so they go into the final window. Item 1, "green", is the
    // text a drop should deliver. Of the box's own events just the end is logged.
    TsCommonComboBox *AddCombo(TComboBoxStyle Style)
    {
        auto *box = Add<TsCommonComboBox>(10, 200, 150, 22);
        box->SetName("Combo");
        box->SetStyle(Style);
        for (const char *t : {"red", "green", "blue"})
            box->Items()->Add(t);
        box->SetItemIndex(1);
        box->SetDragMode(dmAutomatic);
        box->OnEndDrag = TEndDragEvent(&log, &TListDragLog::End);
        PumpFor(20);
        return box;
    }
};

TEST_F(ComboDrag, AListOnlyBoxDragsFromItsFaceAndDropsDownFromItsArrow)
{
    TsCommonComboBox *box = AddCombo(csDropDownList);
    // The focus is put elsewhere first, so that finding it on the box afterwards is the work of
    // the press.
    clips->SetFocus();
    MouseMoveTo(box, 30, 11);
    MouseLeft(true);
    EXPECT_TRUE(box->Focused()) << "the press focuses the box";
    EXPECT_TRUE(box->Dragging());
    Glide(drops, 40, 30);
    MouseLeft(false);
    ASSERT_EQ(drops->Items()->Count(), 1);
    EXPECT_EQ(drops->Items()->Strings(0), "green");
    EXPECT_EQ(log.lines.back(), "end Combo on Drops at 40,30");

    // 6 pixels from the right edge is inside the arrow, and 11 is half the height. The same button
    // press means a drag on the face and a dropped list here.
    MouseMoveTo(box, box->Width() - 6, 11);
    MouseLeft(true);
    EXPECT_FALSE(box->Dragging()) << "the arrow keeps its own press";
    MouseLeft(false);
    // The list may open some time after the release, so the test waits up to half a second for it
    // instead of looking once.
    EXPECT_TRUE(PumpUntil([&] { return box->DroppedDown(); }, 500));
    box->SetDroppedDown(false);
}

TEST_F(ComboDrag, AReadOnlyBoxIsOnlyFocusedByAPress)
{
    TsCommonComboBox *box = AddCombo(csDropDownList);
    // The drag mode is still automatic, so it is the read-only state alone that keeps the press
    // from starting a drag.
    box->SetReadOnly(true);
    clips->SetFocus();
    MouseMoveTo(box, 30, 11);
    MouseLeft(true);
    EXPECT_TRUE(box->Focused());
    EXPECT_FALSE(box->Dragging());
    MouseLeft(false);
}

TEST_F(ComboDrag, APressInTheEditEndsTheEditsPressAndDragsTheBox)
{
    TsCommonComboBox *box = AddCombo(csDropDown);
    // This style has an edit window inside the box, and the press goes to that window and not to
    // the box. The edit takes the mouse for selecting text, which has to end before the box can
    // drag.
    ASSERT_NE(box->EditHandle(), nullptr);
    MouseMoveTo(box, 20, 11);
    MouseLeft(true);
    EXPECT_TRUE(box->Dragging());
    EXPECT_NE(GetCapture(), box->EditHandle()) << "the edit's own press is over";
    Glide(drops, 40, 30);
    MouseLeft(false);
    EXPECT_EQ(log.lines.back(), "end Combo on Drops at 40,30");
    ASSERT_EQ(drops->Items()->Count(), 1);
    EXPECT_EQ(drops->Items()->Strings(0), "green");
}

TEST_F(ComboDrag, TheEditOfTheBoxOpensClosesOrDisablesTheInputMethod)
{
    TsCommonComboBox *box = AddCombo(csDropDown);
    box->SetDragMode(dmManual);
    const HWND edit = box->EditHandle();
    ASSERT_NE(edit, nullptr);
    // The context is fetched anew for each question, because disabling the input method takes it
    // away from the edit and a kept one would hide that.
    auto open = [&] { return TInputContext(edit).Open(); };
    auto setOpen = [&](bool Value) {
        TInputContext imc(edit);
        // A fatal check inside a lambda leaves the lambda and not the test, so the checks further
        // down still run.
        ASSERT_NE(imc.Get(), nullptr) << "this system gives the edit no input context";
        ImmSetOpenStatus(imc.Get(), Value);
    };
    // Closed to begin with, so that finding it open later can only come from the mode.
    setOpen(false);
    box->SetImeMode(imOpen);
    box->SetFocus();
    PumpFor(20);
    ASSERT_EQ(GetFocus(), edit);
    EXPECT_TRUE(open());

    // The focus leaves the box before each new mode, because it is the arrival of the focus in the
    // edit that applies the mode.
    clips->SetFocus();
    PumpFor(20);
    box->SetImeMode(imClose);
    box->SetFocus();
    PumpFor(20);
    EXPECT_FALSE(open());

    clips->SetFocus();
    PumpFor(20);
    box->SetImeMode(imDisable);
    box->SetFocus();
    PumpFor(20);
    EXPECT_EQ(TInputContext(edit).Get(), nullptr) << "no input method while the edit has the focus";
    clips->SetFocus();
    PumpFor(20);
    EXPECT_NE(TInputContext(edit).Get(), nullptr) << "the edit's input context is back when it leaves";
}

// ---- a new 3-D look -------------------------------------------------------------------------

TEST_F(ComboDrag, ANewLookMakesTheWindowsAgainAndTheyKeepTheirItems)
{
    auto *panel = Add<TPanel>(10, 240, 380, 60);
    auto *list = Add<TsListBox>(5, 5, 100, 50, panel);
    for (const char *t : {"a", "b", "c"})
        list->Items()->Add(t);
    list->SetItemIndex(2);
    // A list without a border in the same panel serves as the counterexample: the look changes
    // nothing in its window, so it should not be made again.
    auto *flat = Add<TsListBox>(110, 5, 100, 50, panel);
    flat->SetBorderStyle(bsNone);
    auto *box = Add<TsCommonComboBox>(220, 5, 120, 22, panel);
    box->SetStyle(csDropDownList);
    for (const char *t : {"x", "y"})
        box->Items()->Add(t);
    box->SetItemIndex(1);
    PumpFor(20);
    // The handles are kept from before the change, since a different handle afterwards is the sign
    // of a window made again.
    const HWND listWnd = list->Handle(), flatWnd = flat->Handle(), boxWnd = box->Handle();
    EXPECT_NE(GetWindowLongPtrA(listWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);

    // Set on the panel alone; the lists and the box follow because they take the look from their
    // parent.
    panel->SetCtl3D(false);
    PumpFor(20);
    EXPECT_FALSE(list->Ctl3D());
    EXPECT_NE(list->Handle(), listWnd) << "a single border is drawn by the window: made again";
    // The sunken edge gives way to a plain one-line border: one style bit goes and another comes,
    // so the list does not end up without any border.
    EXPECT_EQ(GetWindowLongPtrA(list->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_NE(GetWindowLongPtrA(list->Handle(), GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(list->Items()->Count(), 3);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(flat->Handle(), flatWnd) << "a list without a border keeps its window";
    EXPECT_NE(box->Handle(), boxWnd) << "the combo box is made again";
    EXPECT_EQ(box->Items()->Count(), 2);
    EXPECT_EQ(box->ItemIndex(), 1);

    const HWND again = list->Handle();
    // Setting the look on the list itself makes its window again and also cuts the tie to the
    // parent, so a later change on the panel no longer reaches it.
    list->SetCtl3D(true);
    EXPECT_NE(list->Handle(), again);
    EXPECT_NE(GetWindowLongPtrA(list->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_FALSE(list->ParentCtl3D());
}

// ---- published -----------------------------------------------------------------------------

TEST_F(ListDrag, TheDragAndInputMethodPropertiesAreReadWhereTheListsPublishThem)
{
    ReadComponentText(form_.get(), "object Form1: TForm\n"
                                   "  object Read: TsListBox\n"
                                   "    DragCursor = crNoDrop\n"
                                   "    DragMode = dmAutomatic\n"
                                   "    ImeMode = imClose\n"
                                   "    ImeName = 'Some IME'\n"
                                   "    Ctl3D = False\n"
                                   "  end\n"
                                   "  object Places: TsComboBoxEx\n"
                                   "    ImeMode = imOpen\n"
                                   "    DragMode = dmAutomatic\n"
                                   "  end\n"
                                   "end\n");
    // The components are created by the reader and belong to the form, so they are found by the
    // names in the text. A missing one or one of another class gives null, and the check stops the
    // test before it is used.
    auto *read = dynamic_cast<TsListBox *>(form_->FindComponent("Read"));
    auto *places = dynamic_cast<TsComboBoxEx *>(form_->FindComponent("Places"));
    ASSERT_TRUE(read && places);
    EXPECT_EQ(read->DragCursor(), crNoDrop);
    EXPECT_EQ(read->DragMode(), dmAutomatic);
    EXPECT_EQ(read->ImeMode(), imClose);
    EXPECT_EQ(read->ImeName(), "Some IME");
    EXPECT_FALSE(read->Ctl3D());
    EXPECT_EQ(places->ImeMode(), imOpen);
    EXPECT_EQ(places->DragMode(), dmAutomatic);
    TsColorBox colors(nullptr);
    // A null result means the property is not published for that class, so a form description
    // could not set it there.
    EXPECT_EQ(GetPropInfo(&colors, "ImeMode"), nullptr) << "the colour box does not publish it";
}

} // namespace
