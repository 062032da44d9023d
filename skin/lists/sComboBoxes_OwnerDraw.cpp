// sComboBoxes: the owner-drawn combo box (TsCommonComboBox) and its item
// lists kept in the native window.
#include "sComboBoxes.h"

#include <algorithm>
#include "Forms.h"
#include "TypInfo.h"
#include "ekSBUtils_Edits.h"
#include "sComboBox.h"
#include "sDrawingHold.h"
#include "sGraphUtils.h"
#include "sListSearch.h"
#include "sPublished.h"
#include "sSkinManager.h"

namespace {

// The frame of the face around the current item.
constexpr int ItemInset = 3;
// Typed keys further apart than this start a new search (list styles).
constexpr DWORD SearchDelayMs = 500;

// The two styles with an edit child. CreateParams gives the other three CBS_DROPDOWNLIST, which
// has no text to type in.
bool EditStyle(TComboBoxStyle Style) { return Style == csDropDown || Style == csSimple; }

} // namespace

// ---- the item lists ------------------------------------------------------------------

HWND TsCustomComboBoxStrings::Window() const { return combo_->WindowHandle(); }

// The items live in one of two places: in the native window while it exists, otherwise in
// waiting_. A failed CB_GETCOUNT gives -1, which the max turns into 0.
int TsCustomComboBoxStrings::GetCount() const
{
    const HWND h = Window();
    return h ? std::max(int(SendMessageA(h, CB_GETCOUNT, 0, 0)), 0) : waiting_.Count();
}

String TsCustomComboBoxStrings::Get(int Index) const
{
    const HWND h = Window();
    if (!h)
        return Index >= 0 && Index < waiting_.Count() ? waiting_.Strings(Index) : String();
    // The text's length is asked first: an item may be of any length.
    return ComboItemText(h, Index);
}

// A bad index raises an error in both places, unlike PutObject and Delete, which pass over it in
// waiting_.
TObject *TsCustomComboBoxStrings::GetItemObject(int Index) const
{
    const HWND h = Window();
    if (!h) {
        if (Index < 0 || Index >= waiting_.Count())
            Error("List index out of bounds", Index);
        return waiting_.Objects(Index);
    }
    // CB_ERR is -1, so that value counts as a bad index and not as a stored pointer.
    const LRESULT data = SendMessageA(h, CB_GETITEMDATA, WPARAM(Index), 0);
    if (data == CB_ERR)
        Error("List index out of bounds", Index);
    return reinterpret_cast<TObject *>(data);
}

void TsCustomComboBoxStrings::PutObject(int Index, TObject *AObject)
{
    if (const HWND h = Window())
        SendMessageA(h, CB_SETITEMDATA, WPARAM(Index), reinterpret_cast<LPARAM>(AObject));
    else if (Index >= 0 && Index < waiting_.Count())
        waiting_.SetObjects(Index, AObject);
}

void TsCustomComboBoxStrings::Delete(int Index)
{
    if (const HWND h = Window())
        SendMessageA(h, CB_DELETESTRING, WPARAM(Index), 0);
    else if (Index >= 0 && Index < waiting_.Count())
        waiting_.Delete(Index);
}

// The -1 makes the window search from its first item. CB_FINDSTRINGEXACT ignores letter case, and
// its CB_ERR is -1, the usual answer for a text that is not in the list.
int TsCustomComboBoxStrings::IndexOf(const String &S) const
{
    if (const HWND h = Window())
        return int(SendMessageA(h, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(S.c_str())));
    return waiting_.IndexOf(S);
}

void TsCustomComboBoxStrings::Clear()
{
    const HWND h = Window();
    if (!h) {
        waiting_.Clear();
        return;
    }
    // CB_RESETCONTENT empties the edit field together with the list, so the text is kept before it
    // and put back after.
    const String text = combo_->Text();
    SendMessageA(h, CB_RESETCONTENT, 0, 0);
    combo_->SetText(text);
    combo_->Update();
}

void TsCustomComboBoxStrings::Insert(int Index, const String &S)
{
    const HWND h = Window();
    if (!h) {
        // An index out of range goes to the nearer end: with 3 items, 9 becomes 3 and appends, and
        // -1 becomes 0.
        waiting_.Insert(std::clamp(Index, 0, waiting_.Count()), S);
        return;
    }
    // CB_INSERTSTRING puts the item at Index even in a box with CBS_SORT. Both of its errors,
    // CB_ERR and CB_ERRSPACE, are negative.
    if (SendMessageA(h, CB_INSERTSTRING, WPARAM(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
        throw EOutOfResources("Unable to insert a line");
}

int TsComboBoxStrings::Add(const String &S)
{
    const HWND h = Window();
    if (!h)
        return waiting_.Add(S);
    // With CBS_SORT the window picks the place itself, so the index returned need not be the last
    // one.
    const LRESULT at = SendMessageA(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    if (at < 0)
        throw EOutOfResources("Unable to insert a line");
    return int(at);
}

// Drawing is held from the start of a batch of changes to its end, and the refresh then shows the
// result in one go. Items in waiting_ have nothing on screen to hold.
void TsCustomComboBoxStrings::SetUpdateState(bool Updating)
{
    const HWND h = Window();
    if (!h)
        return;
    if (Updating) {
        HoldDrawing(h);
        return;
    }
    EndDrawingHold(h);
    combo_->Refresh();
}

// Needs a live window. CreateWnd calls it through FillNewWindow, before it sets the selected
// index.
void TsCustomComboBoxStrings::MoveIntoWindow()
{
    const HWND h = Window();
    if (!h || waiting_.Count() == 0)
        return;
    for (int i = 0; i < waiting_.Count(); ++i) {
        const String s = waiting_.Strings(i);
        // The object goes to the index the window returns and not to i, as a sorted box may put
        // the item elsewhere. Waiting "b" and then "a" puts "a" at 0 while i is 1.
        const LRESULT at = SendMessageA(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
        if (at >= 0)
            SendMessageA(h, CB_SETITEMDATA, WPARAM(at), reinterpret_cast<LPARAM>(waiting_.Objects(i)));
    }
    waiting_.Clear();
}

// The reverse of MoveIntoWindow. It must run before the window is destroyed, because the texts and
// objects are read from it by message.
void TsCustomComboBoxStrings::MoveOutOfWindow()
{
    const HWND h = Window();
    if (!h)
        return;
    // Cleared first, so that nothing left over is doubled. GetCount still asks the window here, as
    // the handle exists.
    waiting_.Clear();
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        waiting_.AddObject(ComboItemText(h, i),
                           reinterpret_cast<TObject *>(SendMessageA(h, CB_GETITEMDATA, WPARAM(i), 0)));
}

// ---- the box -------------------------------------------------------------------------------

TsCommonComboBox::TsCommonComboBox(TComponent *AOwner) : Inherited(AOwner)
{
    // CreateWnd and DestroyWnd cast Items() to TsCustomComboBoxStrings without a check, so the
    // list object set here must be of that class or derived from it.
    SetItemsObject(std::make_unique<TsComboBoxStrings>(this));
}

TsCommonComboBox::~TsCommonComboBox() = default;

// Turns style_, charCase_ and sorted_ into window styles. They are read here at creation, which is
// why the setters of all three recreate the window.
void TsCommonComboBox::CreateParams(TCreateParams &Params)
{
    Inherited::CreateParams(Params);
    CreateSubClass(Params, "COMBOBOX");
    // CBS_HASSTRINGS makes the window keep the texts of owner-drawn items too. Without it the
    // window would hold just their data, and reading an item's text back would fail.
    Params.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL;
    switch (style_) {
    case csDropDown: Params.Style |= CBS_DROPDOWN; break;
    case csSimple: Params.Style |= CBS_SIMPLE; break;
    case csDropDownList: Params.Style |= CBS_DROPDOWNLIST; break;
    case csOwnerDrawFixed: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED; break;
    case csOwnerDrawVariable: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE; break;
    }
    if (charCase_ == ecUpperCase)
        Params.Style |= CBS_UPPERCASE;
    else if (charCase_ == ecLowerCase)
        Params.Style |= CBS_LOWERCASE;
    if (sorted_)
        Params.Style |= CBS_SORT;
}

// The order matters: the window is made, the items go in, then the index is selected, as
// CB_SETCURSEL fails for an item that is not there yet. The edit child is set up last.
void TsCommonComboBox::CreateWnd()
{
    Inherited::CreateWnd();
    const HWND h = WindowHandle();
    dropHandle_ = h;
    FillNewWindow();
    // The index set while there was no window, once the items are in it.
    if (saveIndex_ >= 0 && saveIndex_ < Items()->Count())
        SendMessageA(h, CB_SETCURSEL, WPARAM(saveIndex_), 0);
    // Used up, so a later window does not select an old index again.
    saveIndex_ = -1;
    if (EditStyle(style_)) {
        // The window's own edit and list are found through COMBOBOXINFO, whose cbSize must be
        // filled in before the call. The list is subclassed just for csSimple, where it is a
        // visible part of the box.
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        if (GetComboBoxInfo(h, &info)) {
            if (style_ == csSimple)
                SubclassList(info.hwndList);
            SubclassEdit(info.hwndItem);
        }
        if (EditHandle() && NewStyleControls())
            SendMessageA(EditHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    }
}

void TsCommonComboBox::FillNewWindow() { static_cast<TsCustomComboBoxStrings *>(Items())->MoveIntoWindow(); }

void TsCommonComboBox::DestroyWnd()
{
    // The index and the items are read while the window still exists. An empty box keeps -1, and
    // CreateWnd then selects nothing.
    saveIndex_ = -1;
    if (Items()->Count() > 0) {
        saveIndex_ = ItemIndex();
        static_cast<TsCustomComboBoxStrings *>(Items())->MoveOutOfWindow();
    }
    Inherited::DestroyWnd();
}

void TsCommonComboBox::Loaded()
{
    Inherited::Loaded();
    if (SkinData()->Skinned())
        TakeFaceColor();
}

void TsCommonComboBox::SetStyle(TComboBoxStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    // The style is a creation flag, so the window is made anew. DestroyWnd and CreateWnd carry the
    // items and the index across.
    RecreateWnd();
}

void TsCommonComboBox::SetSorted(bool Value)
{
    if (sorted_ == Value)
        return;
    sorted_ = Value;
    RecreateWnd();
}

void TsCommonComboBox::SetCharCase(TEditCharCase Value)
{
    if (charCase_ == Value)
        return;
    charCase_ = Value;
    RecreateWnd();
}

int TsCommonComboBox::GetItemHt()
{
    // An owner-drawn box, or one without a window, answers with the height set in ItemHeight.
    // Otherwise the window is asked for the height of its list items.
    if (OwnerDrawStyle(style_) || !HandleAllocated())
        return ItemHeight();
    return int(SendMessageA(WindowHandle(), CB_GETITEMHEIGHT, 0, 0));
}

String TsCommonComboBox::SelText()
{
    if (!EditStyle(style_))
        return String();
    const String text = Text();
    // substr throws when the start lies past the end, so it is clamped: start 5 in "abc" becomes 3
    // and gives an empty string. A length that runs too far is cut by substr itself.
    const int start = std::clamp(SelStart(), 0, int(text.size()));
    return text.substr(std::size_t(start), std::size_t(std::max(SelLength(), 0)));
}

void TsCommonComboBox::SetSelText(const String &Value)
{
    if (!EditStyle(style_))
        return;
    // The edit child exists only with the window, so the window is made first. EM_REPLACESEL
    // inserts at the caret when nothing is selected.
    HandleNeeded();
    if (EditHandle())
        SendMessageA(EditHandle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

// ---- typing --------------------------------------------------------------------------------

bool TsCommonComboBox::SelectItem(const String &S)
{
    // An empty search takes the selection away and reports no match, so KeyPress would leave its
    // key alone.
    if (S.empty()) {
        SetItemIndex(-1);
        Change();
        return false;
    }
    const HWND h = Handle();
    // Finds the first item that begins with S, whatever its letter case, starting from the top of
    // the list.
    const int index = int(SendMessageA(h, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(S.c_str())));
    if (index < 0)
        return false;
    // Read before CB_SETCURSEL moves the index, otherwise the two would be equal each time.
    const bool changed = ItemIndex() != index;
    SendMessageA(h, CB_SETCURSEL, WPARAM(index), 0);
    if (EditStyle(style_)) {
        // The typed part as typed, the rest of the item selected after it.
        const String item = Items()->Strings(index);
        // With "ap" typed and the item "Apple" the text becomes "apple": the typed letters keep
        // their case. The selection then runs from 2 to the end, 0xFFFF being -1 as a word, so the
        // next key replaces "ple".
        SetText(S + (item.size() > S.size() ? item.substr(S.size()) : String()));
        SendMessageA(h, CB_SETEDITSEL, 0, MAKELPARAM(S.size(), 0xFFFF));
    } else {
        SetItemIndex(index);
        // A list style has no text to hold what was typed, so filter_ keeps it for the next key to
        // extend.
        filter_ = S;
    }
    if (changed) {
        Click();
        Select();
    }
    // True for a match even when the index stayed the same, as the key has been used either way.
    return true;
}

void TsCommonComboBox::KeyPress(char &Key)
{
    // The inherited call comes first, and a key it sets to 0 is taken as handled and not searched
    // for.
    Inherited::KeyPress(Key);
    if (!autoComplete_ || Key == 0)
        return;
    if (EditStyle(style_)) {
        // An edit style searches by the text in the box, a list style by the keys gathered in
        // filter_, which is emptied after a pause.
        filter_ = Text();
    } else {
        if (TypedSearchPaused(lastKeyTime_, SearchDelayMs))
            filter_.clear();
    }
    DWORD start = 0, end = 0;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // A stretch of selected text counts only in the edit styles. It is mostly the tail that
    // SelectItem added.
    const bool selection = EditStyle(style_) && end > start;
    switch (Key) {
    case 8: {
        // Read before CB_SETCURSEL with -1, which empties the edit field. The new text is built
        // from this copy.
        const String text = Text();
        if (selection) {
            // The selected text goes.
            SendMessageA(WindowHandle(), CB_SETCURSEL, WPARAM(-1), 0);
            const std::size_t s = std::min<std::size_t>(start, text.size());
            const std::size_t e = std::min<std::size_t>(end, text.size());
            // With "apple" and the selection from 2 to 5, "ap" stays and the caret goes to 2.
            SetText(text.substr(0, s) + text.substr(e));
            SendMessageA(WindowHandle(), CB_SETEDITSEL, 0, MAKELPARAM(s, s));
            filter_ = Text();
        } else if (EditStyle(style_) && !text.empty()) {
            // The character before the caret goes; at the start nothing does.
            const std::size_t caret = std::min<std::size_t>(start, text.size());
            if (caret > 0) {
                SendMessageA(WindowHandle(), CB_SETCURSEL, WPARAM(-1), 0);
                // With "abc" and the caret at 2, the "b" goes: the text is "ac" and the caret
                // stands at 1.
                SetText(text.substr(0, caret - 1) + text.substr(caret));
                SendMessageA(WindowHandle(), CB_SETEDITSEL, 0, MAKELPARAM(caret - 1, caret - 1));
            }
            filter_ = Text();
        } else if (!filter_.empty()) {
            // A list style just forgets its last typed character. The selected item stays until
            // the next key searches again.
            filter_.pop_back();
        }
        // The deletion is done by now. Passed on, the key would make the edit child delete once
        // more.
        Key = 0;
        Change();
        break;
    }
    // Tab closes an open list when autoDropDown_ is set, and goes on as a key. Escape, below, is
    // only kept out of the search.
    case 9:
        if (autoDropDown_ && DroppedDown())
            SetDroppedDown(false);
        break;
    case 27: break;
    default: {
        if (autoDropDown_ && !DroppedDown())
            SetDroppedDown(true);
        // Selected text is replaced by the key: "apple" with "ple" selected has start 2, so typing
        // "r" searches for "apr". Without a selection the key is added to filter_.
        const String search =
            (selection ? filter_.substr(0, std::min<std::size_t>(start, filter_.size())) : filter_) + Key;
        // After a match SelectItem has already written the text, so the key is dropped or it would
        // be typed twice. Without a match the key goes on as usual.
        if (SelectItem(search))
            Key = 0;
        break;
    }
    }
}

// ---- messages -------------------------------------------------------------------------------

void TsCommonComboBox::Invalidate()
{
    // Set only while TakeFaceColor changes the colour. Requests to repaint are dropped for that
    // moment.
    if (takingColor_)
        return;
    Inherited::Invalidate();
}

void TsCommonComboBox::TakeFaceColor()
{
    // Does nothing without a section, with a custom colour, or when the colour is right already.
    // That last test keeps the call from each WM_PAINT cheap.
    const TsGeneralData *s = SkinData()->Section();
    if (!s || SkinData()->CustomColor() || Color() == s->HotColor)
        return;
    // The box paints with the new colour now: the invalidation the change
    // asks for would only paint it again, and again.
    takingColor_ = true;
    // Clears the flag on the way out even if SetColor throws. Left set, it would block each later
    // Invalidate of the box.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{takingColor_};
    SetColor(s->HotColor);
}

void TsCommonComboBox::SkinChanged(int Command)
{
    Inherited::SkinChanged(Command);
    if (Command == EK_REFRESH && SkinData()->Skinned())
        TakeFaceColor();
}

void TsCommonComboBox::WndProc(TMessage &Message)
{
    if (readOnly_) {
        // No notification at all: the selection stays, the list never drops.
        if (ComboRefusedWhileReadOnly(Message, true))
            return;
        // Presses are answered here and do not reach the native box, which would drop its list on
        // them.
        if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
            ComboReadOnlyClick(this, Message);
            return;
        }
    }
    // The message is handled in full first. The steps below rely on its result: the focus has
    // moved, or the item is painted.
    Inherited::WndProc(Message);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        // A press that moved the focus to another control leaves no capture.
        if (HandleAllocated() && GetCapture() == WindowHandle())
            if (TCustomForm *form = GetParentForm(this); form && form->ActiveControl() != this)
                ReleaseCapture();
        break;
    case WM_PAINT:
        // Drawn after the native paint, which would otherwise cover the frame. A skinned box gets
        // its frame with its face.
        if (!SkinData()->Skinned(true) && BevelKind() != bkNone && HandleAllocated())
            PaintBevel();
        break;
    default: break;
    }
}

void TsCommonComboBox::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case CN_DRAWITEM: CNDrawItem(Message); break;
    case WM_LBUTTONDOWN:
        // A list-only box that drags itself: a press on its face (not on the
        // arrow) focuses it and begins the drag.
        if (DragMode() == dmAutomatic && style_ == csDropDownList &&
            Message.XPos() < Width() - GetSystemMetrics(SM_CXVSCROLL)) {
            if (CanFocus())
                SetFocus();
            BeginDrag(false);
            break;
        }
        Inherited::Dispatch(Message);
        break;
    case WM_ERASEBKGND:
        // The background is filled with the box's own colour, and the result 1 tells Windows that
        // the erasing is done.
        if (HDC dc = reinterpret_cast<HDC>(Message.WParam)) {
            RECT r{};
            GetClientRect(WindowHandle(), &r);
            FillDC(dc, TRect(r.left, r.top, r.right, r.bottom), Color());
            Message.Result = 1;
        }
        break;
    default: Inherited::Dispatch(Message); break;
    }
}

bool TsCommonComboBox::SkinnedWndProc(TMessage &Message)
{
    // The colour is taken before the paint goes on, so this same paint uses it. An invalidation
    // from here would bring another WM_PAINT, which is why Invalidate is held back meanwhile.
    if (Message.Msg == WM_PAINT)
        TakeFaceColor();
    return Inherited::SkinnedWndProc(Message);
}

void TsCommonComboBox::PaintBevel()
{
    HDC dc = GetDC(WindowHandle());
    if (!dc)
        return;
    RECT r{};
    GetClientRect(WindowHandle(), &r);
    // Only the frame: the item the window drew stays as it is.
    HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(Color())));
    FrameRect(dc, &r, brush);
    // A second frame one pixel further in makes a ring two pixels wide, cleared for the edge drawn
    // over it.
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    FrameRect(dc, &inner, brush);
    DeleteObject(brush);
    // Indexed by BevelOuter, so the order must follow its values. The first and last entries give
    // no outer edge.
    static const UINT cuts[] = {0, BDR_SUNKENOUTER, BDR_RAISEDOUTER, 0};
    UINT edge = 0;
    edge |= BevelInner() == bvLowered ? BDR_SUNKENINNER : BevelInner() == bvRaised ? BDR_RAISEDINNER : 0;
    edge |= cuts[BevelOuter()];
    // BF_ADJUST makes DrawEdge shrink r to the inside of the edge, and the button below is then
    // placed within it.
    UINT flags = BF_ADJUST;
    const TBevelEdges edges = BevelEdges();
    if (edges.Contains(beLeft))
        flags |= BF_LEFT;
    if (edges.Contains(beTop))
        flags |= BF_TOP;
    if (edges.Contains(beRight))
        flags |= BF_RIGHT;
    if (edges.Contains(beBottom))
        flags |= BF_BOTTOM;
    if (BevelKind() == bkSoft)
        flags |= BF_SOFT;
    else if (BevelKind() == bkFlat)
        flags |= BF_FLAT;
    if (!Ctl3D())
        flags |= BF_MONO;
    DrawEdge(dc, &r, edge, flags);
    if (ShowButton() && style_ != csSimple) {
        RECT b = r;
        // The button is one pixel wider than the scroll thumb, but does not start left of the
        // inner frame in a very narrow box.
        b.left = std::max(r.left, r.right - GetSystemMetrics(SM_CXHTHUMB) - 1);
        DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
    }
    ReleaseDC(WindowHandle(), dc);
}

// ---- the skinned face ---------------------------------------------------------------------------

void TsCommonComboBox::PaintFace(const TCacheInfo &CI)
{
    // The face is painted into the cache bitmap, in state 1 when the control is active and 0
    // otherwise. CopyFace later brings it to the screen.
    TsCommonData *sd = SkinData();
    PaintItem(sd, CI, false, ControlIsActive(sd) ? 1 : 0, TRect(0, 0, Width(), Height()), TPoint(Left(), Top()),
              sd->FCacheBmp.get(), false);
    UpdateCorners(sd, 0);
}

void TsCommonComboBox::PaintContent()
{
    if (ShowButton())
        PaintButton();
}

void TsCommonComboBox::CopyFace(HDC DC, const TFacePaint &)
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    // Restores the DC at the end of the method, and with it the clip region that the loop below
    // cuts into.
    TSavedDC saved(DC);
    // The edit child and a simple box's list paint themselves.
    for (HWND child : {EditHandle(), ListHandle()}) {
        RECT r{};
        if (child && IsWindowVisible(child) && GetWindowRect(child, &r)) {
            // GetWindowRect answers in screen coordinates. Both corners are mapped to the box's
            // own before the area is cut out, which must happen before the BitBlt to spare the
            // child.
            MapWindowPoints(nullptr, WindowHandle(), reinterpret_cast<POINT *>(&r), 2);
            ExcludeClipRect(DC, r.left, r.top, r.right, r.bottom);
        }
    }
    BitBlt(DC, 0, 0, Width(), Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    // The current item is drawn straight onto the DC over the copied face, so the cache holds the
    // face without its text.
    TOwnerDrawState state{odComboBoxEdit};
    if (SkinData()->Focused)
        state.Include(odFocused);
    TCanvasDCScope bound(Canvas(), DC);
    // A box of 100 by 21 gives the item the rectangle 3, 3, 97, 18.
    DrawSkinItem(ItemIndex(), TRect(ItemInset, ItemInset, Width() - ItemInset, Height() - ItemInset), state);
}

// ---- items ----------------------------------------------------------------------------------------

void TsCommonComboBox::PrepareItemCanvas(TOwnerDrawState State, bool Skinned)
{
    TCanvas *canvas = Canvas();
    painted_detail::TakeFont(canvas, Font());
    canvas->Brush()->SetStyle(bsSolid);
    // A selected row of the list gets the highlight colours. The field of the box itself is left
    // out and takes the normal ones below.
    if (State.Contains(odSelected) && !State.Contains(odComboBoxEdit)) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
        return;
    }
    const TsGeneralData *s = Skinned ? SkinData()->Section() : nullptr;
    canvas->Brush()->SetColor(s ? s->Color : Color());
    canvas->Font()->SetColor(s ? s->FontColor[0] : Font()->Color());
    // A clear brush lets the skinned face already copied there show behind the text.
    if (State.Contains(odComboBoxEdit) && Skinned)
        canvas->Brush()->SetStyle(bsClear);
}

void TsCommonComboBox::DrawItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    // A handler takes over the whole drawing, background included.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    TCanvas *canvas = Canvas();
    // Uses the brush and font colours that CNDrawItem has set. The fill comes before the index
    // check, so an item out of range still leaves a clean background.
    canvas->FillRect(Rect);
    if (Index >= 0 && Index < Items()->Count())
        canvas->TextOut(Rect.Left + 2, Rect.Top, Items()->Strings(Index));
}

void TsCommonComboBox::DrawSkinItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    if (OnDrawItem) {
        // The program that draws its items draws them skinned as well.
        if (Index < 0)
            return;
        // The handler starts with the font and colours of the skin already on the canvas.
        PrepareItemCanvas(State, true);
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    // An edit child shows the text of a box that has one.
    if (State.Contains(odComboBoxEdit) && !EditStyle(style_) && Index >= 0 && Index < Items()->Count())
        DrawFieldText(Rect, Items()->Strings(Index), State);
}

void TsCommonComboBox::DrawFieldText(TRect T, const String &Text, TOwnerDrawState State)
{
    TCanvas *canvas = Canvas();
    TsCommonData *sd = SkinData();
    painted_detail::TakeFont(canvas, Font());
    // The right edge passed in is replaced so that the text ends before the button. With a width
    // of 100 and a button of 17 it is 100 - 17 - 3 - 2 = 78.
    T.Right = Width() - ButtonRect().Width() - 3 - 2 * (ShowButton() ? 1 : 0);
    // The highlight shows while the box has the focus and its list is closed. With the list open,
    // the highlighted row there marks the choice.
    if ((sd->Focused || Focused() || State.Contains(odFocused)) && !DroppedDown()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
        canvas->FillRect(T);
        canvas->DrawFocusRect(T);
        T.Left += 2;
        CentredText(canvas, T, Text);
    } else {
        canvas->Brush()->SetStyle(bsClear);
        T.Left += 2;
        WriteTextEx(canvas, Text.c_str(), Enabled(), T, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER, sd,
                    ControlIsActive(sd));
    }
}

// Answers the owner-draw request of the native box. A skinned box hands its rows to DrawSkinItem,
// a plain one sets the colours and calls DrawItem.
void TsCommonComboBox::CNDrawItem(TMessage &Message)
{
    const DRAWITEMSTRUCT *dis = TWMDrawItem{Message}.DrawItemStruct();
    if (!dis || !dis->hDC)
        return;
    TOwnerDrawState state = OwnerDrawStateFromItemState(LOWORD(dis->itemState));
    const TRect r(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    // Windows sends an item ID of -1 for an empty box. As an int it fails the tests for item >= 0,
    // and the plain box then just fills the rectangle.
    const int item = int(dis->itemID);
    // The canvas is bound to the DC of the message for this call only, and the saved state is
    // restored before the binding ends.
    TCanvasDCScope bound(Canvas(), dis->hDC);
    TSavedDC saved(dis->hDC);
    Canvas()->SetFont(Font());
    Canvas()->SetBrush(Brush());
    if (SkinData()->Skinned(true)) {
        // The selection field is the paint handler's.
        if (!(dis->itemState & ODS_COMBOBOXEDIT) && item >= 0)
            DrawSkinItem(item, r, state);
    } else {
        if (dis->itemState & ODS_COMBOBOXEDIT)
            state.Include(odComboBoxEdit);
        if (item >= 0 && state.Contains(odSelected)) {
            Canvas()->Brush()->SetColor(clHighlight);
            Canvas()->Font()->SetColor(clHighlightText);
        } else {
            Canvas()->Brush()->SetColor(Color());
            Canvas()->Font()->SetColor(Font()->Color());
        }
        if (item >= 0)
            DrawItem(item, r, state);
        else
            Canvas()->FillRect(r);
        // DrawFocusRect works by XOR, so it comes last and once: a second call on the same
        // rectangle would wipe it out.
        if (state.Contains(odFocused))
            DrawFocusRect(dis->hDC, &dis->rcItem);
    }
    Message.Result = 1;
}

// ---- published properties --------------------------------------------------------------------------

namespace {
const auto registeredComboBoxStrings = RegisterClassInfo<TsComboBoxStrings, TStrings>("TsComboBoxStrings");
const auto registeredCommonComboBox = RegisterClassInfo<TsCommonComboBox, TsCommonCombo>("TsCommonComboBox");
} // namespace
