// sVornicListBox: the items (TListBoxStrings), the selection, the typed-text
// search and the owner drawing of the list box.
#include "sVornicListBox.h"

#include <algorithm>
#include <vector>
#include "ekUtils.h"
#include "sDrawingHold.h"
#include "sListSearch.h"

namespace {

// Keeps the list box's lines, selection, typed-text search and item painting on top of a Windows
// list box that may not exist yet. Item calls take one of three routes: a virtual list asks the
// data events, a list with a window sends LB_ messages, and one without uses waiting_.
// MoveIntoWindow and MoveOutOfWindow carry lines and objects between waiting_ and the window,
// while the saved fields hold the count, current item and top item. Painting requests arrive as
// CNMeasureItem and CNDrawItem, and RepaintItem sends the same draw request itself when one item
// must change its look at once.
[[noreturn]] void ListIndexError(int Index)
{
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

} // namespace

// ---- TListBoxStrings ----------------------------------------------------------------

HWND TListBoxStrings::Window() const { return listBox_->WindowHandle(); }

bool TListBoxStrings::Virtual() const { return listBox_->VirtualStyle(); }

// A failed LB_GETCOUNT answers -1; the floor at 0 keeps loops and bounds checks on the count
// valid.
int TListBoxStrings::GetCount() const
{
    const HWND h = Window();
    return h ? std::max(int(SendMessageA(h, LB_GETCOUNT, 0, 0)), 0) : waiting_.Count();
}

String TListBoxStrings::Get(int Index) const
{
    if (Virtual())
        return listBox_->DoGetData(Index);
    const HWND h = Window();
    if (!h) {
        if (Index < 0 || Index >= waiting_.Count())
            ListIndexError(Index);
        return waiting_.Strings(Index);
    }
    // The length first: an item may be of any length.
    const LRESULT length = SendMessageA(h, LB_GETTEXTLEN, WPARAM(Index), 0);
    if (length < 0)
        ListIndexError(Index);
    // One byte more than the length, because LB_GETTEXT also writes the terminating zero: a line
    // of 5 characters needs 6 bytes.
    std::vector<char> text(std::size_t(length) + 1, '\0');
    const LRESULT got = SendMessageA(h, LB_GETTEXT, WPARAM(Index), reinterpret_cast<LPARAM>(text.data()));
    if (got < 0)
        ListIndexError(Index);
    // Only the bytes reported as copied are kept, capped at the length measured before, so the
    // terminator never becomes part of the string.
    return String(text.data(), std::min<std::size_t>(std::size_t(got), std::size_t(length)));
}

TObject *TListBoxStrings::GetItemObject(int Index) const
{
    if (Virtual())
        return listBox_->DoGetDataObject(Index);
    const HWND h = Window();
    if (!h) {
        if (Index < 0 || Index >= waiting_.Count())
            ListIndexError(Index);
        return waiting_.Objects(Index);
    }
    const LRESULT data = SendMessageA(h, LB_GETITEMDATA, WPARAM(Index), 0);
    // LB_ERR is -1, so an object value of -1 could not be told from a bad index. A null object is
    // valid and comes back as nullptr.
    if (data == LB_ERR)
        ListIndexError(Index);
    return reinterpret_cast<TObject *>(data);
}

// Unlike GetItemObject, this raises no error for a bad index: waiting_ is bounds-checked and the
// window's answer is not looked at.
void TListBoxStrings::PutObject(int Index, TObject *AObject)
{
    if (Virtual())
        return;
    if (const HWND h = Window())
        SendMessageA(h, LB_SETITEMDATA, WPARAM(Index), reinterpret_cast<LPARAM>(AObject));
    else if (Index >= 0 && Index < waiting_.Count())
        waiting_.SetObjects(Index, AObject);
}

// A list box window has no message that replaces a line's text, so the line is deleted and
// inserted again at the same index, with its object and the current item carried across by hand.
void TListBoxStrings::Put(int Index, const String &S)
{
    const HWND h = Window();
    if (!h || Virtual()) {
        if (!Virtual() && Index >= 0 && Index < waiting_.Count())
            waiting_.SetStrings(Index, S);
        return;
    }
    const int current = listBox_->ItemIndex();
    // Read before anything changes: for a bad index this throws while the list is still whole.
    TObject *data = GetItemObject(Index);
    // Windows sends WM_DELETEITEM for a deleted line with nonzero item data. Zeroing it first
    // keeps the owner from being told that an object is gone when it is about to be put back.
    PutObject(Index, nullptr);
    Delete(Index);
    Insert(Index, S);
    PutObject(Index, data);
    // Deleting the current line makes the window lose its current item, so the index read at the
    // start is set again.
    listBox_->SetItemIndex(current);
}

// Returns where the line really landed. In a window with the sorting style that need not be the
// end, so callers should use the result rather than the old count.
int TListBoxStrings::Add(const String &S)
{
    if (Virtual())
        return -1;
    const HWND h = Window();
    if (!h)
        return waiting_.Add(S);
    const LRESULT at = SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    // LB_ERR and LB_ERRSPACE are both negative, so one test covers both failures.
    if (at < 0)
        throw EOutOfResources("Unable to insert a line");
    return int(at);
}

void TListBoxStrings::Insert(int Index, const String &S)
{
    if (Virtual())
        return;
    const HWND h = Window();
    if (!h) {
        // The index is clamped rather than refused: with 3 waiting lines, an index of 9 becomes 3
        // and the line is appended.
        waiting_.Insert(std::clamp(Index, 0, waiting_.Count()), S);
        return;
    }
    if (SendMessageA(h, LB_INSERTSTRING, WPARAM(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
        throw EOutOfResources("Unable to insert a line");
}

void TListBoxStrings::Delete(int Index)
{
    if (Virtual())
        return;
    if (const HWND h = Window())
        SendMessageA(h, LB_DELETESTRING, WPARAM(Index), 0);
    else if (Index >= 0 && Index < waiting_.Count())
        waiting_.Delete(Index);
}

void TListBoxStrings::Clear()
{
    if (const HWND h = Window()) {
        if (!Virtual())
            SendMessageA(h, LB_RESETCONTENT, 0, 0);
    } else {
        waiting_.Clear();
    }
}

void TListBoxStrings::Exchange(int Index1, int Index2)
{
    if (Virtual() || Index1 == Index2)
        return;
    BeginUpdate();
    try {
        const int current = listBox_->ItemIndex();
        // Both texts and both objects are read before the first write, since Put overwrites a line
        // that the other half of the swap still needs.
        const String s1 = Get(Index1), s2 = Get(Index2);
        TObject *o1 = GetItemObject(Index1);
        TObject *o2 = GetItemObject(Index2);
        Put(Index1, s2);
        // Put keeps the object already at the index, so the other line's object has to be set
        // after it.
        PutObject(Index1, o2);
        Put(Index2, s1);
        PutObject(Index2, o1);
        // The current item moves with its text.
        if (current == Index1)
            listBox_->SetItemIndex(Index2);
        else if (current == Index2)
            listBox_->SetItemIndex(Index1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// NewIndex counts positions after the line has been taken out. With A B C D, Move(0, 2) leaves B C
// D and inserts at 2, giving B C A D.
void TListBoxStrings::Move(int CurIndex, int NewIndex)
{
    if (Virtual() || CurIndex == NewIndex)
        return;
    BeginUpdate();
    try {
        const String s = Get(CurIndex);
        TObject *o = GetItemObject(CurIndex);
        Delete(CurIndex);
        Insert(NewIndex, s);
        PutObject(NewIndex, o);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// The window compares whole lines without regard to case, starting from the top because of the -1.
// Its LB_ERR is also -1, so "not found" needs no translation.
int TListBoxStrings::IndexOf(const String &S) const
{
    if (Virtual())
        return listBox_->DoFindData(S);
    if (const HWND h = Window())
        return int(SendMessageA(h, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(S.c_str())));
    return waiting_.IndexOf(S);
}

void TListBoxStrings::SetUpdateState(bool Updating)
{
    const HWND h = Window();
    if (!h)
        return;
    // Drawing back on, the skinned bars catch up with the items (their
    // wrapper hears WM_SETREDRAW).
    if (Updating) {
        HoldDrawing(h);
        return;
    }
    EndDrawingHold(h);
    listBox_->Refresh();
}

void TListBoxStrings::MoveIntoWindow()
{
    const HWND h = Window();
    if (!h || waiting_.Count() == 0)
        return;
    if (!Virtual()) {
        TDrawingHold held(h);
        for (int i = 0; i < waiting_.Count(); ++i) {
            const String s = waiting_.Strings(i);
            const LRESULT at = SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
            // The object goes to the position the window reported, not to i: a sorting window may
            // have placed the line elsewhere.
            if (at >= 0)
                SendMessageA(h, LB_SETITEMDATA, WPARAM(at), reinterpret_cast<LPARAM>(waiting_.Objects(i)));
        }
    }
    // Lines collected for a virtual list are dropped here without being added, as its contents
    // come from the data events.
    waiting_.Clear();
}

// Must run while the window still exists, since the lines are read back from it. Without a window,
// waiting_ simply ends up empty.
void TListBoxStrings::MoveOutOfWindow()
{
    const HWND h = Window();
    // Emptied first, so that a repeated call does not store the lines twice.
    waiting_.Clear();
    if (!h || Virtual())
        return;
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        waiting_.AddObject(Get(i), reinterpret_cast<TObject *>(SendMessageA(h, LB_GETITEMDATA, WPARAM(i), 0)));
}

// ---- items and selection ----------------------------------------------------------------------

int TsVornicListBox::Count() { return VirtualStyle() ? count_ : items_->Count(); }

void TsVornicListBox::SetCount(int Value)
{
    if (!VirtualStyle())
        throw EInvalidOperation("Listbox (" + Name() + ") style must be virtual in order to set Count");
    if (!HandleAllocated()) {
        count_ = Value;
        savedCount_ = Value;
        return;
    }
    const LRESULT r = SendMessageA(WindowHandle(), LB_SETCOUNT, WPARAM(Value), 0);
    if (r == LB_ERR || r == LB_ERRSPACE)
        throw EInvalidOperation("Error setting " + Name() + ".Count");
    // Reached only when the window accepted the value; after a failure count_ keeps the old
    // number.
    count_ = Value;
}

// With multiple selection this is the item holding the caret, which need not be selected;
// otherwise it is the selected item, or -1 for none.
int TsVornicListBox::ItemIndex()
{
    if (!HandleAllocated())
        return savedItemIndex_;
    return int(SendMessageA(WindowHandle(), multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TsVornicListBox::SetItemIndex(int Value)
{
    if (!HandleAllocated()) {
        savedItemIndex_ = Value;
        return;
    }
    const int previous = ItemIndex();
    if (previous == Value)
        return;
    if (multiSelect_)
        SendMessageA(WindowHandle(), LB_SETCARETINDEX, WPARAM(Value), FALSE);
    else
        SendMessageA(WindowHandle(), LB_SETCURSEL, WPARAM(Value), 0);
    // The item that was current loses its look of the current item.
    if (previous >= 0)
        RepaintItem(previous);
}

bool TsVornicListBox::Selected(int Index)
{
    // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and -1 for an
    // error, so a bad index reads as not selected.
    return HandleAllocated() && SendMessageA(WindowHandle(), LB_GETSEL, WPARAM(Index), 0) > 0;
}

void TsVornicListBox::SetSelected(int Index, bool Value)
{
    if (multiSelect_) {
        if (SendMessageA(Handle(), LB_SETSEL, Value ? TRUE : FALSE, LPARAM(Index)) == LB_ERR)
            ListIndexError(Index);
        return;
    }
    // A single-selection list can only move or drop its current item. Deselecting an item that is
    // not current therefore leaves the selection alone.
    if (Value)
        SetItemIndex(Index);
    else if (ItemIndex() == Index)
        SetItemIndex(-1);
    Repaint();
}

// LB_GETSELCOUNT is meant for multiple selection; a single-selection window answers LB_ERR, which
// callers see as -1.
int TsVornicListBox::SelCount()
{
    return HandleAllocated() ? int(SendMessageA(WindowHandle(), LB_GETSELCOUNT, 0, 0)) : 0;
}

int TsVornicListBox::TopIndex()
{
    return HandleAllocated() ? int(SendMessageA(WindowHandle(), LB_GETTOPINDEX, 0, 0)) : savedTopIndex_;
}

void TsVornicListBox::SetTopIndex(int Value)
{
    if (!HandleAllocated()) {
        savedTopIndex_ = Value;
        return;
    }
    if (TopIndex() != Value)
        SendMessageA(WindowHandle(), LB_SETTOPINDEX, WPARAM(Value), 0);
}

int TsVornicListBox::ScrollWidth()
{
    return HandleAllocated() ? int(SendMessageA(WindowHandle(), LB_GETHORIZONTALEXTENT, 0, 0)) : 0;
}

void TsVornicListBox::SetScrollWidth(int Value)
{
    if (ScrollWidth() != Value)
        SendMessageA(Handle(), LB_SETHORIZONTALEXTENT, WPARAM(Value), 0);
}

void TsVornicListBox::Clear() { items_->Clear(); }

void TsVornicListBox::ClearSelection()
{
    if (multiSelect_) {
        for (int i = 0; i < Count(); ++i)
            SetSelected(i, false);
    } else {
        SetItemIndex(-1);
    }
}

void TsVornicListBox::DeleteSelected()
{
    if (multiSelect_) {
        // Runs from the bottom up, because a deletion shifts the lines below it. With 1 and 3
        // selected, deleting 3 first leaves 1 where it was.
        for (int i = Count() - 1; i >= 0; --i)
            if (Selected(i))
                items_->Delete(i);
    } else if (const int i = ItemIndex(); i >= 0) {
        items_->Delete(i);
    }
}

// P is in client coordinates. A point outside the client area gives -1 whatever Existing says;
// inside it but on no item, the result is -1 or, with Existing false, the count, which is the
// place after the last line.
int TsVornicListBox::ItemAtPos(TPoint P, bool Existing)
{
    const TRect client = ClientRect();
    if (!HandleAllocated() || !client.Contains(P))
        return -1;
    const int count = Count();
    for (int i = std::max(TopIndex(), 0); i < count; ++i) {
        RECT r{};
        if (SendMessageA(WindowHandle(), LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
            break;
        if (P.X >= r.left && P.X < r.right && P.Y >= r.top && P.Y < r.bottom)
            return i;
        // In a single column every later item lies lower still, so the search can stop. With
        // columns the next item may start at the top again, so it goes on.
        if (r.top >= client.Bottom && columns_ == 0)
            break;
    }
    return Existing ? -1 : count;
}

TRect TsVornicListBox::ItemRect(int Index)
{
    const int count = Count();
    RECT r{};
    if (HandleAllocated() && (Index == 0 || Index < count) && Index >= 0) {
        SendMessageA(WindowHandle(), LB_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&r));
        return TRect(r.left, r.top, r.right, r.bottom);
    }
    // The index just past the end gets the slot below the last line: if that line spans 40 to 56,
    // the result spans 56 to 72.
    if (HandleAllocated() && Index == count && count > 0) {
        SendMessageA(WindowHandle(), LB_GETITEMRECT, WPARAM(count - 1), reinterpret_cast<LPARAM>(&r));
        const int h = r.bottom - r.top;
        return TRect(r.left, r.top + h, r.right, r.bottom + h);
    }
    return TRect(0, 0, 0, 0);
}

// Counts whole rows only: a height of 106 with items of 16 gives 100 / 16 = 6. The lower bound of
// 1 prevents a division by zero.
int TsVornicListBox::VisibleRows() { return (Height() - 6) / std::max(ItemHeight(), 1); }

int TsVornicListBox::DoFindData(const String &S) { return OnDataFind ? OnDataFind(this, S) : -1; }

String TsVornicListBox::DoGetData(int Index)
{
    String data;
    OnData(this, Index, data);
    return data;
}

TObject *TsVornicListBox::DoGetDataObject(int Index)
{
    TObject *object = nullptr;
    OnDataObject(this, Index, object);
    return object;
}

// ---- the typed-text search ----------------------------------------------------------------------

void TsVornicListBox::KeyPress(char &Key)
{
    Inherited::KeyPress(Key);
    if (!autoComplete_ || Key == 0)
        return;
    // A long enough pause starts a new search text. A negative delay is raised to 0 first, as it
    // would turn into a huge DWORD.
    if (TypedSearchPaused(lastKeyTime_, DWORD(std::max(autoCompleteDelay_, 0))))
        search_.clear();
    if (Key == 8) {
        // The last character goes (a double-byte one whole).
        DropLastTypedChar(search_);
    } else if (IsDBCSLeadByte(BYTE(Key))) {
        // The second byte of a double-byte character arrives as its own WM_CHAR. It is taken from
        // the queue now, so the search text never holds half a character.
        MSG next{};
        if (HandleAllocated() && PeekMessageA(&next, WindowHandle(), WM_CHAR, WM_CHAR, PM_REMOVE)) {
            search_ += Key;
            search_ += char(next.wParam);
            Key = 0;
        }
    } else {
        search_ += Key;
    }
    if (search_.empty()) {
        // Nothing typed is left: the selection stays as it is.
        return;
    }
    // LB_FINDSTRING matches the start of a line, ignoring case, and -1 searches from the top:
    // typing "b" then "e" looks for the first line beginning with "be".
    const int index = VirtualStyle() ? DoFindData(search_)
                                     : int(SendMessageA(Handle(), LB_FINDSTRING, WPARAM(-1),
                                                        reinterpret_cast<LPARAM>(search_.c_str())));
    if (index >= 0) {
        if (multiSelect_) {
            // Moving the caret does not change a multiple selection, so the old one is cleared and
            // the found line selected explicitly.
            SendMessageA(WindowHandle(), LB_SELITEMRANGE, FALSE, MAKELPARAM(0, std::max(Count() - 1, 0)));
            SendMessageA(WindowHandle(), LB_SETSEL, TRUE, LPARAM(index));
        }
        SetItemIndex(index);
        Click();
    }
    // The window's own search never runs.
    if (Key != 8 && Key != 13 && Key != 27)
        Key = 0;
}

// ---- owner drawing ---------------------------------------------------------------------------------

void TsVornicListBox::MeasureItem(int Index, int &Height) { OnMeasureItem(this, Index, Height); }

void TsVornicListBox::CNMeasureItem(TMessage &Message)
{
    MEASUREITEMSTRUCT *mis = TWMMeasureItem{Message}.MeasureItemStruct();
    if (!mis)
        return;
    int height = itemHeight_;
    if (style_ == lbOwnerDrawVariable)
        MeasureItem(int(mis->itemID), height);
    // A handler may return 0 or less; the window is given at least one pixel.
    mis->itemHeight = UINT(std::max(height, 1));
    Message.Result = TRUE;
}

void TsVornicListBox::CNDrawItem(TMessage &Message)
{
    const DRAWITEMSTRUCT *dis = TWMDrawItem{Message}.DrawItemStruct();
    if (!dis || !dis->hDC)
        return;
    TsCommonData *sd = SkinData();
    // The items are drawn whenever the window paints, also while a parent
    // still composes its face: the window validates what it painted, so an
    // item left out would stay blank until something else repaints it.
    if (Count() == 0)
        return;
    // For an empty selection or list Windows can pass an itemID of all ones, which becomes -1 here
    // and is kept from DrawItem by the test below.
    const int item = int(dis->itemID);
    TOwnerDrawState state = OwnerDrawStateFromItemState(LOWORD(dis->itemState));
    TSavedDC saved(dis->hDC);
    // Declared after saved and so undone before it: the canvas lets go of the DC before the DC's
    // state is restored.
    TCanvasDCScope bound(canvas_.get(), dis->hDC);
    canvas_->SetFont(Font());
    canvas_->SetBrush(Brush());
    const bool handled = OwnerDrawn() && OnDrawItem;
    // The current item of a list without the focus stays marked.
    const bool current = !multiSelect_ && item == ItemIndex() && !Focused();
    // Highlight colours are set only when no handler draws the item. They must follow SetFont and
    // SetBrush, which would overwrite them.
    if (item >= 0 && !handled && ((dis->itemState & ODS_SELECTED) || current)) {
        canvas_->Brush()->SetColor(clHighlight);
        canvas_->Font()->SetColor(clHighlightText);
    } else if (!sd->CustomFont()) {
        canvas_->Font()->SetColor(Enabled() ? Font()->Color() : AverageColor(Font()->Color(), Color()));
    }
    if (item >= 0)
        DrawItem(item, TRect(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom), state);
    Message.Result = 1;
}

void TsVornicListBox::DrawItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    if (Index < 0)
        return;
    if (OnDrawItem) {
        canvas_->FillRect(Rect);
        OnDrawItem(this, Index, Rect, State);
        // DrawFocusRect inverts pixels, so a second call on the same rectangle erases the first. A
        // handler that draws its own focus frame on Rect would cancel this one.
        if (State.Contains(odFocused))
            canvas_->DrawFocusRect(Rect);
        return;
    }
    canvas_->FillRect(Rect);
    if (Index < Count()) {
        const String text = VirtualStyle() ? DoGetData(Index) : items_->Strings(Index);
        TRect r(Rect.Left + 2, Rect.Top, Rect.Right, Rect.Bottom);
        const TBrushStyle brush = canvas_->Brush()->Style();
        // The background is already filled, so the text is drawn with a clear brush; the former
        // style is put back afterwards because the canvas is shared.
        canvas_->Brush()->SetStyle(bsClear);
        canvas_->TextRect(r, text, DrawTextBiDiModeFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX));
        canvas_->Brush()->SetStyle(brush);
    }
    if (State.Contains(odFocused))
        canvas_->DrawFocusRect(Rect);
}

// An owner-drawn item is painted immediately through CNDrawItem, without waiting for WM_PAINT; a
// standard one is only invalidated.
void TsVornicListBox::RepaintItem(int Index)
{
    if (!HandleAllocated() || Index < 0)
        return;
    // The window draws the items of the standard style itself.
    if (!OwnerDrawn()) {
        RECT r{};
        if (SendMessageA(WindowHandle(), LB_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
            InvalidateRect(WindowHandle(), &r, TRUE);
        return;
    }
    HDC dc = GetDC(WindowHandle());
    if (!dc)
        return;
    {
        // The inner block makes saved restore the DC before ReleaseDC hands it back.
        TSavedDC saved(dc);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = UINT(GetDlgCtrlID(WindowHandle()));
        dis.itemID = UINT(Index);
        dis.itemAction = ODA_DRAWENTIRE;
        if (multiSelect_ && Selected(Index))
            dis.itemState |= ODS_SELECTED;
        // Without the focus no flag is set for a single selection; CNDrawItem finds the current
        // item itself and still marks it.
        if (Focused() && Index == ItemIndex())
            dis.itemState |= ODS_SELECTED | ODS_FOCUS;
        dis.hwndItem = WindowHandle();
        dis.hDC = dc;
        const TRect r = ItemRect(Index);
        dis.rcItem = RECT{r.Left, r.Top, r.Right, r.Bottom};
        canvas_->Lock();
        Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        canvas_->Unlock();
    }
    ReleaseDC(WindowHandle(), dc);
}
