// The skinned list box on shown forms: its items in the window, the
// selection by keys, mouse and wheel, the search by typed text (and its
// Backspace over double-byte characters), owner
// drawing, the virtual styles, and the skin's background, frame and bars.
#include <windows.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "PngSave.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Edits.h"
#include "sLabel.h"
#include "sVornicListBox.h"

using namespace lists;

namespace {

// The list is its own event handler. Clicks and scrolls are counted from construction on, while
// Measure, Paint, Data and Find do nothing until a test assigns them to the matching event.
class TProbeList : public TsListBox {
public:
    DECLARE_CLASSNAME(TProbeList)
    explicit TProbeList(TComponent *AOwner) : TsListBox(AOwner)
    {
        OnClick = TNotifyEvent(this, &TProbeList::Clicked);
        OnVScroll = TNotifyEvent(this, &TProbeList::Scrolled);
    }
    int clicks = 0, scrolls = 0;
    std::vector<String> names; // what OnData answers
    // Heights differ from row to row (14, 18, 22, 26), so a height asked for the wrong index
    // shows.
    void Measure(TWinControl *, int Index, int &Height) { Height = 14 + 4 * Index; }
    // Odd and even rows get different colours, so neighbouring rows cannot be taken for each
    // other.
    void Paint(TWinControl *, int Index, TRect Rect, TOwnerDrawState)
    {
        Canvas()->Brush()->SetColor(Index % 2 ? 0x00FF80 : 0x8000FF);
        Canvas()->FillRect(Rect);
    }
    // at() throws for an index outside names, and a negative index becomes a huge one and throws
    // too, so a request out of range cannot pass unnoticed.
    void Data(TWinControl *, int Index, String &Text) { Text = names.at(std::size_t(Index)); }
    // Matches by prefix and without case, comparing just as many characters as S has. An empty S
    // therefore matches the first name; -1 means no match.
    int Find(TWinControl *, const String &S)
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (_strnicmp(names[i].c_str(), S.c_str(), S.size()) == 0)
                return int(i);
        return -1;
    }

private:
    void Clicked(TObject *) { ++clicks; }
    void Scrolled(TObject *) { ++scrolls; }
};

class ListBoxes : public ListsSuite {
protected:
    // The form owns the list. The texts are added after the parent is set, one by one and outside
    // any update bracket, so they take the ordinary road of a shown list.
    TProbeList *AddList(const std::vector<const char *> &Texts, int Height = 97)
    {
        auto *l = new TProbeList(form_.get());
        l->AfterConstruction();
        l->SetBounds(20, 20, 160, Height);
        l->SetParent(form_.get());
        for (const char *s : Texts)
            l->Items()->Add(s);
        PumpFor(20);
        return l;
    }
    TProbeList *AddNumbered(int Count, int Height = 97)
    {
        TProbeList *l = AddList({}, Height);
        l->Items()->BeginUpdate();
        for (int i = 0; i < Count; ++i)
            l->Items()->Add("Line " + std::to_string(i));
        l->Items()->EndUpdate();
        return l;
    }
    // A click on item Index with Ctrl or Shift held. Under Wine a modifier
    // sent as input does not reach the press's key state, so the press and
    // the release are posted with it, through the window's whole road.
    static void ClickWith(TProbeList *L, int Index, WPARAM Keys)
    {
        // The modifier travels in the message's key flags. The release leaves out MK_LBUTTON,
        // because the button is already up by then.
        const POINT p = ItemCentre(L, Index);
        PostMessageA(L->Handle(), WM_LBUTTONDOWN, MK_LBUTTON | Keys, MAKELPARAM(p.x, p.y));
        PostMessageA(L->Handle(), WM_LBUTTONUP, Keys, MAKELPARAM(p.x, p.y));
        PumpFor(20);
    }
    static POINT ItemCentre(TProbeList *L, int Index)
    {
        const TRect r = L->ItemRect(Index);
        return POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
};

TEST(ListBox, StartsWithTheListBoxDefaults)
{
    TsListBox list(nullptr);
    EXPECT_EQ(list.Width(), 121);
    EXPECT_EQ(list.Height(), 97);
    EXPECT_EQ(list.ItemHeight(), 16);
    EXPECT_EQ(list.Style(), lbStandard);
    EXPECT_EQ(list.BorderStyle(), bsSingle);
    EXPECT_TRUE(list.ExtendedSelect());
    EXPECT_FALSE(list.MultiSelect());
    EXPECT_TRUE(list.AutoComplete());
    EXPECT_TRUE(list.AutoHideScroll());
    EXPECT_EQ(list.AutoCompleteDelay(), 500);
    EXPECT_EQ(list.SkinData()->SkinSection(), "EDIT");
    EXPECT_EQ(list.SkinData()->ControlCategory, 97);
    EXPECT_TRUE(list.TabStop());
    // A count may be set for the virtual styles alone; the standard style throws, even before
    // there is a window.
    EXPECT_THROW(list.SetCount(4), EInvalidOperation);
}

TEST_F(ListBoxes, SettingTheCountOfAStandardListNamesTheList)
{
    TProbeList *l = AddList({"a"});
    l->SetName("Fruits");
    // The exception is caught by hand because its text is checked, not just its type: the message
    // must carry the name given above.
    try {
        l->SetCount(3);
        FAIL() << "no exception";
    } catch (const EInvalidOperation &e) {
        EXPECT_EQ(e.Message(), "Listbox (Fruits) style must be virtual in order to set Count");
    }
}

TEST_F(ListBoxes, ItemsAndTheirDataLiveInTheWindowAndSurviveItsRemaking)
{
    TProbeList *l = AddList({"Gamma", "Alpha", "Beta"});
    // The pointer is a mere value to recognise again: nothing reads through it. It belongs to
    // "Alpha" and must follow that text from index 1 to index 0 when the list is sorted.
    l->Items()->SetObjects(1, reinterpret_cast<TObject *>(l));
    EXPECT_EQ(SendMessageA(l->Handle(), LB_GETCOUNT, 0, 0), 3);
    l->SetItemIndex(1);
    l->SetSorted(true);
    EXPECT_EQ(l->Items()->Strings(0), "Alpha");
    EXPECT_EQ(l->Items()->Objects(0), reinterpret_cast<TObject *>(l));
    // Border, style and sorting are window styles fixed at creation, so these calls make the
    // window again, and texts, order and data have to be saved and put back each time.
    l->SetBorderStyle(bsNone);
    l->SetStyle(lbOwnerDrawFixed);
    EXPECT_EQ(l->Items()->Count(), 3);
    EXPECT_EQ(l->Items()->Strings(2), "Gamma");
    // A long item is read back whole.
    const String longText(5000, 'q');
    l->Items()->Add(longText);
    EXPECT_EQ(l->Items()->Strings(l->Items()->IndexOf(longText)), longText);
    // The list holds four items by now, so index 9 is outside and must throw rather than return an
    // empty text.
    EXPECT_THROW(l->Items()->Strings(9), EListError);
    // Exchange moves the data and the current item with the texts.
    l->SetSorted(false);
    l->SetItemIndex(0);
    l->Items()->Exchange(0, 1);
    EXPECT_EQ(l->Items()->Strings(1), "Alpha");
    EXPECT_EQ(l->Items()->Objects(1), reinterpret_cast<TObject *>(l));
    EXPECT_EQ(l->ItemIndex(), 1);
    l->Items()->Move(1, 3);
    EXPECT_EQ(l->Items()->Strings(3), "Alpha");
    EXPECT_EQ(l->Items()->Objects(3), reinterpret_cast<TObject *>(l));
}

TEST_F(ListBoxes, TypedTextFindsTheFirstItemThatBeginsWithIt)
{
    // The search measures its pauses by this clock, so the time between letters is exact and does
    // not depend on how fast the test runs.
    TFakeSearchClock clock;
    TProbeList *l = AddList({"apple", "Apricot", "banana", "Blueberry", "cherry"});
    l->SetFocus();
    PumpFor(20);
    TypeText("a");
    PumpFor(10);
    EXPECT_EQ(l->ItemIndex(), 0);
    // Steps of 100 ms stay under the delay of 500, so the letters add up: "a" and "ap" find apple,
    // "apr" goes on to Apricot.
    clock.Advance(100);
    TypeText("p");
    clock.Advance(100);
    TypeText("r");
    PumpFor(10);
    EXPECT_EQ(l->ItemIndex(), 1) << "\"apr\" within the delay, without case";
    // A selection made by typing is reported through OnClick like one made with the mouse: once
    // for apple and once for Apricot at the least.
    EXPECT_GE(l->clicks, 2);
    // Exactly the delay, which already counts as expired. "b" therefore starts afresh and finds
    // banana; had it been added to "apr", nothing would match.
    clock.Advance(500);
    TypeText("b");
    PumpFor(10);
    EXPECT_EQ(l->ItemIndex(), 2) << "a pause of 500 ms starts a new search";
    clock.Advance(100);
    TypeText("l");
    PumpFor(10);
    EXPECT_EQ(l->ItemIndex(), 3);
    // A letter nothing begins with moves nothing (and the window's own
    // search does not run either).
    clock.Advance(100);
    // "blx" matches no item, so the selection stays on Blueberry instead of falling back to a
    // shorter match.
    TypeText("x");
    PumpFor(10);
    EXPECT_EQ(l->ItemIndex(), 3);
}

// Backspace in the typed search takes off the last character: a double-byte
// one whole (read from the text's start: a byte that ends one may also be one
// that begins one), a single byte otherwise, never a byte more.
TEST(TypedSearch, BackspaceTakesOffTheLastCharacterWhole)
{
    struct Case {
        UINT codePage;
        const char *text, *left;
    } cases[] = {
        {932, "ab", "a"},
        {932, "a\x82\xa0", "a"},               // a, then one double-byte letter
        {932, "\x82\xa0\x82\xa2", "\x82\xa0"},  // two double-byte letters
        {932, "\x81\x81" "A", "\x81\x81"},     // its second byte is a lead byte too
        {932, "x\x88\x9f", "x"},
        {932, "a\x82", "a"},                    // a lead byte alone at the end
        {932, "", ""},
        {1252, "ab\x82", "ab"},                 // no double-byte letters here
    };
    // The order of reading matters in the row with 0x81 0x81 and "A": from the start it is one
    // pair and then "A", so just "A" goes. Read backwards, the second 0x81 and "A" could pass for
    // a pair, and a stray byte would be left. The empty text stays empty.
    for (const Case &c : cases) {
        // A copy, because DropLastTypedChar shortens the string it is given.
        std::string text = c.text;
        DropLastTypedChar(text, c.codePage);
        EXPECT_EQ(text, c.left) << c.codePage << " " << c.text;
    }
}

TEST_F(ListBoxes, ABackspaceThatEmptiesTheSearchSelectsNothing)
{
    TFakeSearchClock clock;
    TProbeList *l = AddList({"alpha", "beta", "gamma"});
    l->SetFocus();
    TypeText("g");
    PumpFor(10);
    ASSERT_EQ(l->ItemIndex(), 2);
    // Taken after "g" has made its own click, so that what is compared below is the effect of
    // Backspace alone.
    const int clicks = l->clicks;
    // 50 ms is inside the delay, so Backspace still works on the "g" typed before. The search text
    // becomes empty, and since any text begins with an empty one, a plain search would jump to
    // item 0.
    clock.Advance(50);
    KeyPress(VK_BACK);
    PumpFor(10);
    EXPECT_EQ(l->ItemIndex(), 2) << "item 0 is not selected";
    EXPECT_EQ(l->clicks, clicks) << "and nothing is clicked";
}

TEST_F(ListBoxes, ASearchInAMultipleSelectionLeavesOnlyTheFoundItemSelected)
{
    TFakeSearchClock clock;
    TProbeList *l = AddList({"one", "two", "three", "four"});
    l->SetMultiSelect(true);
    // Items 0 and 3 are selected beforehand so that something must be cleared. "t" finds "two" and
    // "th" moves on to "three"; both the earlier selections and the stop at "two" have to be gone.
    l->SetSelected(0, true);
    l->SetSelected(3, true);
    l->SetFocus();
    TypeText("th");
    PumpFor(10);
    EXPECT_EQ(l->SelCount(), 1);
    EXPECT_TRUE(l->Selected(2));
    EXPECT_EQ(l->ItemIndex(), 2);
}

TEST_F(ListBoxes, KeysMouseAndWheelMoveTheSelectionAndTheView)
{
    TProbeList *l = AddNumbered(40);
    l->SetFocus();
    // Nothing is current at first, so the first Down lands on item 0 and not on 1.
    KeyPress(VK_DOWN);
    PumpFor(10);
    EXPECT_EQ(l->ItemIndex(), 0);
    KeyPress(VK_DOWN);
    PumpFor(10);
    EXPECT_EQ(l->ItemIndex(), 1);
    const POINT p = ItemCentre(l, 3);
    MouseClick(l, p.x, p.y);
    PumpFor(20);
    EXPECT_EQ(l->ItemIndex(), 3);
    EXPECT_GE(l->clicks, 1);

    // The wheel scrolls the view and tells OnVScroll.
    const int scrolls = l->scrolls;
    // The wheel message carries screen coordinates, unlike the button messages, so the client
    // point is converted first. The negative delta turns the wheel towards the user, which scrolls
    // down.
    POINT screen = p;
    ClientToScreen(l->Handle(), &screen);
    SendMessageA(l->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(screen.x, screen.y));
    PumpFor(20);
    EXPECT_GT(l->TopIndex(), 0);
    EXPECT_GT(l->scrolls, scrolls);
    // So does the bar.
    const int top = l->TopIndex();
    SendMessageA(l->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(l->TopIndex(), top);
    // The wheel accounts for at least one report, so more than scrolls + 1 proves that the bar
    // made a report of its own.
    EXPECT_GT(l->scrolls, scrolls + 1);
    // And keys that scroll.
    const int before = l->scrolls;
    KeyPress(VK_END);
    PumpFor(10);
    // Item 39 is the last of the 40, far outside the rows in view, so End has to scroll as well as
    // select.
    EXPECT_EQ(l->ItemIndex(), 39);
    EXPECT_GT(l->scrolls, before);
}

TEST_F(ListBoxes, CtrlAndShiftExtendAMultipleSelection)
{
    TProbeList *l = AddNumbered(10);
    l->SetMultiSelect(true);
    l->SetFocus();
    MouseClick(l, ItemCentre(l, 1).x, ItemCentre(l, 1).y);
    PumpFor(10);
    // Ctrl adds item 3 to item 1 and leaves the anchor at 3. The click with Shift then selects the
    // range from 3 to 5, which is why item 4 is checked though it was not clicked.
    ClickWith(l, 3, MK_CONTROL);
    PumpFor(10);
    EXPECT_EQ(l->SelCount(), 2);
    EXPECT_TRUE(l->Selected(1));
    EXPECT_TRUE(l->Selected(3));
    ClickWith(l, 5, MK_SHIFT);
    PumpFor(10);
    EXPECT_TRUE(l->Selected(4));
    EXPECT_TRUE(l->Selected(5));
    l->ClearSelection();
    EXPECT_EQ(l->SelCount(), 0);
    l->SetSelected(2, true);
    l->SetSelected(6, true);
    l->DeleteSelected();
    EXPECT_EQ(l->Items()->Count(), 8);
    EXPECT_EQ(l->Items()->IndexOf("Line 2"), -1);
    EXPECT_EQ(l->Items()->IndexOf("Line 6"), -1);
}

TEST_F(ListBoxes, OwnerDrawnItemsAreMeasuredAndDrawnByTheProgram)
{
    TProbeList *l = AddList({});
    // The handlers are in place before the style changes and before any row is added, because a
    // list with variable heights asks for a row's height as the row goes in and not when it is
    // drawn.
    l->OnMeasureItem = TMeasureItemEvent(l, &TProbeList::Measure);
    l->OnDrawItem = TDrawItemEvent(l, &TProbeList::Paint);
    l->SetStyle(lbOwnerDrawVariable);
    for (int i = 0; i < 4; ++i)
        l->Items()->Add("Row " + std::to_string(i));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SendMessageA(l->Handle(), LB_GETITEMHEIGHT, WPARAM(i), 0), 14 + 4 * i) << i;
    l->Repaint();
    PumpFor(20);
    const POINT row1 = ItemCentre(l, 1), row2 = ItemCentre(l, 2);
    // Row 1 is odd and row 2 is even, so the two points must show the two colours of Paint.
    EXPECT_EQ(ClientPixelOf(l->Handle(), row1.x, row1.y), TColor(0x00FF80));
    EXPECT_EQ(ClientPixelOf(l->Handle(), row2.x, row2.y), TColor(0x8000FF));
    SaveWindowPng(l->Handle(), "lists_listbox_ownerdrawn");
}

TEST_F(ListBoxes, TheCurrentItemOfAnUnfocusedOwnerDrawnListStaysMarked)
{
    TProbeList *l = AddList({"one", "two", "three"});
    l->SetStyle(lbOwnerDrawFixed);
    l->SetItemIndex(1);
    ::SetFocus(form_->Handle());
    l->Repaint();
    PumpFor(20);
    const POINT p = ItemCentre(l, 1);
    // The point 3 pixels from the right edge is clear of these short texts, so it shows the row's
    // ground: highlighted for the current item even without the focus, the list's colour for its
    // neighbour.
    EXPECT_EQ(ClientPixelOf(l->Handle(), l->ItemRect(1).Right - 3, p.y), TColor(ColorToRGB(clHighlight)));
    const POINT q = ItemCentre(l, 2);
    EXPECT_EQ(ClientPixelOf(l->Handle(), l->ItemRect(2).Right - 3, q.y), ListColor);
    // Without a handler the item's own text is drawn in the skin's colour.
    EXPECT_GT(CountClientPixels(l->Handle(), l->ItemRect(2), ListFontColor), 5);
}

TEST_F(ListBoxes, AVirtualListAsksTheProgramForItsItems)
{
    TProbeList *l = AddList({});
    l->names = {"north", "east", "south", "west"};
    // The program's answers are connected before the style and the count are set, so a question
    // the window asks during either change already finds its handler.
    l->OnData = TLBGetDataEvent(l, &TProbeList::Data);
    l->OnDataFind = TLBFindDataEvent(l, &TProbeList::Find);
    l->SetStyle(lbVirtual);
    l->SetCount(4);
    EXPECT_EQ(l->Count(), 4);
    EXPECT_EQ(l->Items()->Strings(2), "south");
    // IndexOf is answered by Find, which compares by prefix, so "we" is enough to find "west" at
    // 3.
    EXPECT_EQ(l->Items()->IndexOf("we"), 3);
    // The window stores no texts in this style, so the raw messages have to be answered through
    // OnData too: "east" has 4 characters, the closing zero not counted.
    EXPECT_EQ(SendMessageA(l->Handle(), LB_GETTEXTLEN, 1, 0), 4);
    char text[16] = {};
    EXPECT_EQ(SendMessageA(l->Handle(), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, "east");
    // Index 7 is past the count of 4 and must be refused before OnData is asked: Data would throw
    // from names.at.
    EXPECT_EQ(SendMessageA(l->Handle(), LB_GETTEXTLEN, 7, 0), LB_ERR);
    // The count survives a new window; items cannot be added.
    l->SetBorderStyle(bsNone);
    // The new window starts empty, so the count has to be handed to it again; both the property
    // and the window itself are asked.
    EXPECT_EQ(l->Count(), 4);
    EXPECT_EQ(SendMessageA(l->Handle(), LB_GETCOUNT, 0, 0), 4);
    l->Items()->Add("ignored");
    EXPECT_EQ(l->Count(), 4);
}

TEST_F(ListBoxes, ColumnsAndAScrollBarThatStays)
{
    TProbeList *l = AddNumbered(30);
    l->SetBounds(20, 20, 120, 97);
    l->SetColumns(3);
    // Three columns share the width set above: 120 / 3 = 40.
    EXPECT_EQ(l->ItemRect(0).Width(), 40);
    l->SetColumns(0);
    TProbeList *shortList = AddList({"one"});
    shortList->SetAutoHideScroll(false);
    // This style keeps the bar in place and greys it when all the items fit, instead of hiding it.
    // The single item must still be there after the change.
    EXPECT_NE(GetWindowLongPtrA(shortList->Handle(), GWL_STYLE) & LBS_DISABLENOSCROLL, 0);
    EXPECT_EQ(shortList->Items()->Count(), 1);
}

// The pixels of the skinned vertical bar of a wrapped list, as on screen.
std::vector<COLORREF> VertBarPixels(TProbeList *L)
{
    // The rectangle comes back in screen coordinates, while a window's drawing context starts at
    // the window's own corner, frame included; hence the shift by the window's origin.
    TRect v;
    EK_GetVScrollRect(L->ScrollWnd(), L->Handle(), v);
    RECT w{};
    GetWindowRect(L->Handle(), &w);
    OffsetRect(v, -w.left, -w.top);
    std::vector<COLORREF> out;
    HDC dc = GetWindowDC(L->Handle());
    // Row by row in a fixed order, so two results can be compared directly: equal vectors mean
    // equal pictures of equal size.
    for (int y = v.Top; y < v.Bottom; ++y)
        for (int x = v.Left; x < v.Right; ++x)
            out.push_back(GetPixel(dc, x, y));
    ReleaseDC(L->Handle(), dc);
    return out;
}

TEST_F(ListBoxes, TheBarsShowTheItemsAfterAFillWithDrawingOffOrOn)
{
    // The bars are painted once when drawing comes back on, not on each
    // item added while it is off: what shows after the fill must be the
    // bar of all the items, as a full repaint draws it.
    enum Fill { Bracket, SetRedraw, ItemByItem };
    for (Fill fill : {Bracket, SetRedraw, ItemByItem}) {
        SCOPED_TRACE(int(fill));
        TProbeList *l = AddList({"one"});
        ASSERT_NE(l->ScrollWnd(), nullptr);
        const HWND h = l->Handle();
        // The three ways differ in who stops the drawing: the items' own bracket, a bare message
        // that bypasses the list's methods, or nobody. The same fill in between must end with the
        // same bar.
        if (fill == Bracket)
            l->Items()->BeginUpdate();
        if (fill == SetRedraw)
            SendMessageA(h, WM_SETREDRAW, FALSE, 0);
        // Starts at 1 because "one" is already there: 60 items in all, so the last position is 59
        // in the checks below.
        for (int i = 1; i < 60; ++i)
            l->Items()->Add("Line " + std::to_string(i));
        if (fill == Bracket)
            l->Items()->EndUpdate();
        if (fill == SetRedraw)
            SendMessageA(h, WM_SETREDRAW, TRUE, 0);
        PumpFor(20);
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &si));
        // The wrapper keeps its own copy of the scroll values, and the bar is drawn from it. It is
        // compared with what the window reports, as the two can drift apart while drawing is off.
        const SCROLLINFO &bar = l->ScrollWnd()->VertBar->ScrollInfo;
        EXPECT_EQ(bar.nMax, 59);
        EXPECT_EQ(bar.nMax, si.nMax);
        EXPECT_EQ(bar.nPage, si.nPage);
        // Read before the forced repaint below, which would hide a bar left stale by the fill.
        const std::vector<COLORREF> shown = VertBarPixels(l);
        ASSERT_FALSE(shown.empty());
        EXPECT_GT(std::set<COLORREF>(shown.begin(), shown.end()).size(), 2u) << "arrows, channel and thumb";
        SaveWindowPng(h, "lists_listbox_filled_" + std::to_string(int(fill)));
        // The bars lie outside the client area, so RDW_FRAME is needed to have them drawn again;
        // without it the comparison would look at the same old pixels.
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        PumpFor(20);
        EXPECT_EQ(VertBarPixels(l), shown) << "the bar shown is the bar of every item";
        // Each pass puts its list at the same place, so the old one must go or it would lie over
        // or under the next.
        delete l;
    }
}

TEST_F(ListBoxes, ItemsAtPointsAndRowsShown)
{
    TProbeList *l = AddList({"one", "two", "three"});
    EXPECT_EQ(l->ItemAtPos(TPoint(10, ItemCentre(l, 1).y), true), 1);
    EXPECT_EQ(l->ItemAtPos(TPoint(10, l->ClientHeight() - 2), true), -1) << "below the last item";
    // Three rows of 16 fill 48 pixels, so a point near the bottom is below them all. When an
    // existing item is not demanded, the answer there is the count, 3, the place where a dropped
    // item would go.
    EXPECT_EQ(l->ItemAtPos(TPoint(10, l->ClientHeight() - 2), false), 3);
    EXPECT_EQ(l->ItemAtPos(TPoint(-5, 5), false), -1) << "outside the client area";
    // The index one past the last is allowed and gives the place where the next item would start.
    const TRect after = l->ItemRect(3);
    EXPECT_EQ(after.Top, l->ItemRect(2).Bottom);
    // 6 pixels go to the frame at the top and bottom: 91 / 16 gives 5 whole rows, the partly shown
    // one not counted.
    EXPECT_EQ(l->VisibleRows(), (97 - 6) / l->ItemHeight());
}

TEST_F(ListBoxes, TheSkinDrawsTheFrameAndGivesTheListItsColours)
{
    TProbeList *l = AddNumbered(30);
    ASSERT_NE(l->ScrollWnd(), nullptr) << "a wrapper draws the frame and the bars";
    EXPECT_EQ(l->Color(), ListColor);
    EXPECT_EQ(l->Font()->Color(), ListFontColor);
    l->Repaint();
    PumpFor(20);
    // Column 0 at mid height is the outermost line of the left frame, outside the client area. The
    // skin has one colour for the resting state and another for the focused one.
    EXPECT_EQ(WindowPixel(l->Handle(), 0, l->Height() / 2), ListBorderColor[0]);
    l->SetFocus();
    PumpFor(30);
    EXPECT_EQ(WindowPixel(l->Handle(), 0, l->Height() / 2), ListBorderColor[1]) << "the active frame";
    SaveWindowPng(l->Handle(), "lists_listbox_skinned");

    // The skin goes: the wrapper is freed, the colours are the window's own,
    // the items, the top item and the selection stay.
    l->SetItemIndex(12);
    l->SetTopIndex(10);
    const HWND before = l->Handle();
    SendMessageA(before, SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), LPARAM(manager_));
    PumpFor(10);
    EXPECT_EQ(l->ScrollWnd(), nullptr);
    EXPECT_EQ(l->Color(), clWindow);
    EXPECT_EQ(l->Font()->Color(), clWindowText);
    // A different handle proves that the window was really made again, so the state checked next
    // was restored and not merely left alone.
    EXPECT_NE(l->Handle(), before);
    EXPECT_EQ(l->Items()->Count(), 30);
    EXPECT_EQ(l->ItemIndex(), 12);
    EXPECT_EQ(l->TopIndex(), 10);
    // And comes back, as the manager brings it: new skin, then refresh.
    SendMessageA(l->Handle(), SM_VORNICCMD, VornicWParam(EK_NEWSKIN), LPARAM(manager_));
    SendMessageA(l->Handle(), SM_VORNICCMD, VornicWParam(EK_REFRESH), LPARAM(manager_));
    EXPECT_NE(l->ScrollWnd(), nullptr);
    EXPECT_EQ(l->Color(), ListColor);
}

TEST_F(ListBoxes, TheBoundLabelFollowsTheList)
{
    TsLabel unit(nullptr);
    TProbeList *l = AddList({"one"});
    // Moved to the right so that there is room for the label on the list's left.
    l->SetBounds(120, 40, 160, 97);
    l->BoundLabel()->SetText("Files");
    l->BoundLabel()->SetActive(true);
    // Asked for after SetActive(true), which brings the label into being. It stands outside the
    // list as a control of its own, so its position and its visibility must be kept in step with
    // the list's.
    TCustomLabel *label = l->BoundLabel()->TheLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->Left() + label->Width(), l->Left());
    l->SetVisible(false);
    EXPECT_FALSE(label->Visible());
}

} // namespace
