// sComboBoxes: the combo machinery (TsCommonCombo) over a native COMBOBOX
// window: its children, its notifications, its drop-down and its button.
#include "sComboBoxes.h"

#include <algorithm>
#include <exception>
#include "Forms.h"
#include "TypInfo.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Edits.h"
#include "sPublished.h"
#include "sSkinManager.h"

namespace {

// The frame the face keeps around the text when the box is invalidated for
// a new text.
constexpr int TextInset = 3;

} // namespace

// Leaves a two-pixel border above, below and beside the button. With Width 145, Height 22 and
// ButtonWidth 18 the rectangle is (125, 2, 143, 20), or (2, 2, 20, 20) right to left. A
// ButtonWidth of 0 gives an empty rectangle at the same edge.
TRect ListControlButtonRect(int Width, int Height, int ButtonWidth, bool RightToLeft)
{
    const int left = RightToLeft ? 2 : Width - ButtonWidth - 2;
    return TRect(left, 2, left + ButtonWidth, Height - 2);
}

// The result counts the closed box too, because a native combo's window size includes its list. 30
// items, a DropDownCount of 14, rows of 16 and a Height of 22 give 16 * 14 + 22 + 2 = 248.
int DropDownWindowHeight(int ItemCount, int DropDownCount, int ItemHeight, int Height)
{
    // An empty list still opens one row high.
    const int rows = std::max(std::min(ItemCount, DropDownCount), 1);
    return ItemHeight * rows + Height + 2;
}

// ---- life ----------------------------------------------------------------------------

TsCommonCombo::TsCommonCombo(TComponent *AOwner)
    : Inherited(AOwner), canvas_(std::make_unique<TControlCanvas>())
{
    SetControlStyle({csCaptureMouse, csSetCaption, csOpaque, csDoubleClicks, csFixedHeight, csReflector});
    width_ = 145;
    height_ = 22;
    SetTabStop(true);
    SetParentColor(false);
    canvas_->SetControl(this);
    // Both children report to one handler, which tells them apart by the subclass's address.
    editSub_.OnWindowDestroyed = TEvent<void(TWindowSubclass *)>(this, &TsCommonCombo::ChildDestroyed);
    listSub_.OnWindowDestroyed = TEvent<void(TWindowSubclass *)>(this, &TsCommonCombo::ChildDestroyed);
}

TsCommonCombo::~TsCommonCombo()
{
    // The wrapper and both subclasses go while the object is still whole, since the subclass
    // procedures are bound to it.
    ReleaseList();
    editSub_.Remove();
    listSub_.Remove();
}

// Forgets the handle of a child that is gone, so that Focused, CNCommand and EditWndProc don't use
// a dead window. Whatever isn't editSub_ is taken for the list, so a third subclass would need its
// own branch.
void TsCommonCombo::ChildDestroyed(TWindowSubclass *Subclass)
{
    if (Subclass == &editSub_)
        editHandle_ = nullptr;
    else
        listHandle_ = nullptr;
}

void TsCommonCombo::CreateWnd()
{
    Inherited::CreateWnd();
    // A new native window knows nothing of the limit, so it is sent again each time. Zero lifts
    // the limit to the largest the platform allows.
    SendMessageA(WindowHandle(), CB_LIMITTEXT, WPARAM(maxLength_), 0);
    // SubclassEdit and SubclassList must run after this point, or the handles they record are lost
    // here.
    editHandle_ = nullptr;
    listHandle_ = nullptr;
}

void TsCommonCombo::DestroyWindowHandle()
{
    // The list window goes with the box's window; a new one is wrapped anew.
    ReleaseList();
    // The subclasses come off while the child windows still exist; the handles are cleared only
    // after the inherited call has destroyed the window.
    editSub_.Remove();
    listSub_.Remove();
    Inherited::DestroyWindowHandle();
    editHandle_ = nullptr;
    listHandle_ = nullptr;
    dropHandle_ = nullptr;
}

// The handle is recorded only when the subclass was installed, so a non-null editHandle_ means
// that the edit's messages pass through EditWndProc. SubclassList keeps the same rule for the
// list.
void TsCommonCombo::SubclassEdit(HWND Edit)
{
    if (Edit && editSub_.Install(Edit, TWndMethod(this, &TsCommonCombo::EditWndProc)))
        editHandle_ = Edit;
}

void TsCommonCombo::SubclassList(HWND List)
{
    if (List && listSub_.Install(List, TWndMethod(this, &TsCommonCombo::ListWndProc)))
        listHandle_ = List;
}

void TsCommonCombo::Loaded()
{
    // This must come first: while the box still counts as loading, SetItemIndex would only store
    // the index again.
    Inherited::Loaded();
    // Applies the index that SetItemIndex put aside during loading; -1 means that there is none to
    // apply.
    if (storedIndex_ != -1) {
        const int index = storedIndex_;
        storedIndex_ = -1;
        SetItemIndex(index);
    }
}

// ---- properties ----------------------------------------------------------------------

void TsCommonCombo::SetMaxLength(int Value)
{
    Value = std::max(Value, 0);
    if (Value == maxLength_)
        return;
    maxLength_ = Value;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_LIMITTEXT, WPARAM(Value), 0);
}

void TsCommonCombo::SetItemHeight(int Value)
{
    if (Value <= 0)
        return;
    itemHeight_ = Value;
    if (HandleAllocated()) {
        // Item 0 stands for the list rows here; the window is then made again so that the box
        // itself is measured with the new height.
        SendMessageA(WindowHandle(), CB_SETITEMHEIGHT, 0, Value);
        RecreateWnd();
    }
}

void TsCommonCombo::SetItems(TStrings *Value)
{
    if (items_)
        items_->Assign(Value);
}

void TsCommonCombo::SetShowButton(bool Value)
{
    if (showButton_ == Value)
        return;
    showButton_ = Value;
    SkinData()->Invalidate();
}

// ---- items ------------------------------------------------------------------------------

int TsCommonCombo::GetItemIndex()
{
    // The index lives in one of three places: storedIndex_ while loading, saveIndex_ while there
    // is no window, and the native box otherwise. SetItemIndex writes to the same places under the
    // same tests, so the two must change together.
    if (Loading(this))
        return storedIndex_;
    if (!HandleAllocated())
        return saveIndex_;
    return int(SendMessageA(WindowHandle(), CB_GETCURSEL, 0, 0));
}

void TsCommonCombo::SetItemIndex(int Value)
{
    if (Loading(this)) {
        storedIndex_ = Value;
        return;
    }
    if (!HandleAllocated()) {
        // Kept for the window to come, like the items.
        saveIndex_ = Value;
        return;
    }
    if (GetItemIndex() == Value)
        return;
    // A Value of -1 clears the selection. The platform sends no CBN_SELCHANGE for this message, so
    // neither Select nor Change runs when the program sets the index.
    SendMessageA(WindowHandle(), CB_SETCURSEL, WPARAM(Value), 0);
    if (SkinData()->Skinned())
        Repaint();
}

void TsCommonCombo::AddItem(const String &Item, TObject *AObject) { items_->AddObject(Item, AObject); }

void TsCommonCombo::Clear()
{
    SetText(String());
    items_->Clear();
    // Without this a window made later could be given the index of an item that no longer exists.
    saveIndex_ = -1;
}

void TsCommonCombo::CopySelection(TsCustomListControl *Destination)
{
    const int i = GetItemIndex();
    if (Destination && i >= 0 && i < items_->Count())
        Destination->AddItem(items_->Strings(i), items_->Objects(i));
}

void TsCommonCombo::DeleteSelected()
{
    const int i = GetItemIndex();
    if (i >= 0 && i < items_->Count())
        items_->Delete(i);
}

void TsCommonCombo::SelectAll()
{
    // The high word 0xFFFF reads as -1, which the native box takes as the end of the text.
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
}

int TsCommonCombo::SelStart()
{
    DWORD start = 0, end = 0;
    // The native box writes both ends through the pointers; without a window they stay 0.
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return int(start);
}

int TsCommonCombo::SelLength()
{
    DWORD start = 0, end = 0;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The end is the position after the last selected character: a start of 2 and an end of 5 make
    // a length of 3.
    return int(end) - int(start);
}

void TsCommonCombo::SetSelStart(int Value)
{
    // Equal ends place the caret and select nothing.
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_SETEDITSEL, 0, MAKELPARAM(Value, Value));
}

void TsCommonCombo::SetSelLength(int Value)
{
    // The start is kept and only the end moves: with a start of 2, a Value of 3 selects from 2 up
    // to 5.
    const int start = SelStart();
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_SETEDITSEL, 0, MAKELPARAM(start, start + Value));
}

bool TsCommonCombo::DroppedDown()
{
    return HandleAllocated() && SendMessageA(WindowHandle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TsCommonCombo::SetDroppedDown(bool Value)
{
    // Creates the window if there is none yet, so that the messages below have a target.
    HandleNeeded();
    SendMessageA(WindowHandle(), CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
    RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

bool TsCommonCombo::Focused()
{
    if (!HandleAllocated())
        return false;
    const HWND focus = FocusedWindow();
    // The focus may sit in a child window, and it still counts as the box's own.
    return focus && (focus == WindowHandle() || focus == editHandle_ || focus == listHandle_);
}

// ---- events -------------------------------------------------------------------------------

void TsCommonCombo::MeasureItem(int Index, int &Height) { OnMeasureItem(this, Index, Height); }

void TsCommonCombo::Change()
{
    // While loading, only OnChange is raised; the notice to the control, the margins and the
    // repaint are left out.
    if (!Loading(this)) {
        Perform(CM_CHANGED);
        UpdateMargins();
        if (SkinData()->Skinned() && HandleAllocated()) {
            RECT r{};
            GetClientRect(WindowHandle(), &r);
            // Only the inside is invalidated, so the frame is not redrawn for each typed
            // character: a client area of 145 by 22 leaves (3, 3, 142, 19).
            InflateRect(&r, -TextInset, -TextInset);
            InvalidateRect(WindowHandle(), &r, FALSE);
        }
    }
    OnChange(this);
}

// An OnSelect handler takes the place of Change: when one is set, a pick from the list does not
// raise OnChange from here.
void TsCommonCombo::Select()
{
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TsCommonCombo::ClickGuarded()
{
    // The program's handler may fail; the failure is reported, and the
    // selection's own notice still follows.
    try {
        Click();
    } catch (...) {
        if (Application)
            Application->HandleException(this, std::current_exception());
    }
}

// ---- the button and the drop-down ------------------------------------------------------------

TRect TsCommonCombo::ButtonRect()
{
    const int w = showButton_ ? GetSystemMetrics(SM_CXVSCROLL) + 1 : 0;
    return ListControlButtonRect(Width(), Height(), w, UseRightToLeftAlignment());
}

void TsCommonCombo::PaintButton()
{
    TBitmap *cache = SkinData()->FCacheBmp.get();
    if (!cache)
        return;
    // The states are 2 for an open list, 1 for an active box and 0 otherwise; an open list wins
    // over an active box.
    const int state = DroppedDown() ? 2 : ControlIsActive(SkinData()) ? 1 : 0;
    PaintComboButton(cache, SkinData()->GetSkinManager(), ButtonRect(), state, Height());
}

void TsCommonCombo::AdjustDropDown()
{
    const HWND drop = dropHandle_ ? dropHandle_ : WindowHandle();
    if (!drop)
        return;
    const int height = DropDownWindowHeight(GetItemCount(), dropDownCount_, GetItemHt(), Height());
    // The WM_SIZE of this resize reaches only the native handling: the
    // control keeps its own height.
    droppingDown_ = true;
    // SetWindowPos sends WM_SIZE before it returns, so the flag need only hold for this call. The
    // destructor lowers it on every way out; left raised, it would keep later real resizes from
    // the control in WndProc.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{droppingDown_};
    SetWindowPos(drop, nullptr, 0, 0, Width(), height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// ---- the drop-down list's wrapper ---------------------------------------------------------------

void TsCommonCombo::WrapListOnce(HWND List)
{
    // Wraps the list at most once until ReleaseList, and only when there are more items than
    // visible rows: with a dropDownCount_ of 14, 14 items are left alone and 15 are wrapped.
    if (listWnd_ || !List || Loading(this) || !SkinData()->Skinned(true) || items_->Count() <= dropDownCount_)
        return;
    wrappedList_ = List;
    listWnd_ = NewEkWnd<TekComboListWnd>(List, nullptr, SkinData()->GetSkinManager(), String("EDIT"), true);
}

void TsCommonCombo::ReleaseList()
{
    if (listWnd_)
        UninitializeEKScroll(wrappedList_, true, false, listWnd_);
    wrappedList_ = nullptr;
}

void TsCommonCombo::AnswerCtlColor(TMessage &Message)
{
    // This message carries the list window's handle in LParam, which makes it the moment to wrap
    // the list, before the list paints.
    if (Message.Msg == WM_CTLCOLORLISTBOX)
        WrapListOnce(reinterpret_cast<HWND>(Message.LParam));
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, COLORREF(ColorToRGB(Font()->Color())));
    SetBkColor(dc, COLORREF(ColorToRGB(Brush()->Color())));
    // The platform paints the child's background with the returned brush. The brush stays the
    // property of Brush() and must outlive the painting.
    Message.Result = reinterpret_cast<LRESULT>(Brush()->Handle());
}

// ---- messages ------------------------------------------------------------------------------------

bool TsCommonCombo::SkinCommand(TMessage &Message)
{
    // LParam names the skin manager that the command speaks for; a command from another manager
    // must not touch this box's wrapper.
    const int command = VornicCommand(Message.WParam);
    const bool own = (command == EK_NEWSKIN || command == EK_REMOVESKIN || command == EK_REFRESH) &&
                     Message.LParam == reinterpret_cast<LPARAM>(SkinData()->GetSkinManager());
    if (own && command == EK_REMOVESKIN)
        // The list's wrapper goes with the skin; the list keeps the
        // platform's frame from now on.
        ReleaseList();
    if (!Inherited::SkinCommand(Message))
        return false;
    if (own && command == EK_NEWSKIN && listWnd_)
        // The wrapper's skin state is its own: it looks its section up too.
        listWnd_->ekWndProc(Message);
    return true;
}

void TsCommonCombo::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A box that drags itself takes the press in its own handler.
        if (DispatchDragPress(this, Message))
            return;
        break;
    case WM_SIZE:
        // Set by AdjustDropDown: the size that arrives here includes the open list and must not
        // become the control's height.
        if (droppingDown_) {
            DefaultHandler(Message);
            return;
        }
        break;
    case WM_CHAR:
        if (DoKeyPress(Message))
            return;
        // Enter and Escape close an open list and go no further, so the native box does not see
        // the key.
        if ((Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) && DroppedDown()) {
            SetDroppedDown(false);
            return;
        }
        // The key press has been seen: the native box takes the key.
        DefaultHandler(Message);
        return;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        AnswerCtlColor(Message);
        return;
    default: break;
    }
    Inherited::WndProc(Message);
    // Tested after the message has been handled, because a close-up handler may have released the
    // wrapper in the meantime. The flag has the wrapper's background built again for the next
    // opening.
    if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == CBN_CLOSEUP && listWnd_ && listWnd_->SkinData)
        listWnd_->SkinData->BGChanged = true;
}

void TsCommonCombo::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case CN_COMMAND: CNCommand(Message); break;
    case CN_MEASUREITEM: CNMeasureItem(Message); break;
    case WM_CREATE:
        // The native creation comes first; the text can only be given to a window that is ready
        // for it.
        DefaultHandler(Message);
        if (!text_.empty())
            SetWindowTextA(WindowHandle(), text_.c_str());
        break;
    case WM_DRAWITEM:
    case WM_DELETEITEM: DefaultHandler(Message); break;
    case WM_GETDLGCODE:
        DefaultHandler(Message);
        // While the list is open the box claims every key; otherwise a dialog would take Enter and
        // Escape before WndProc could close the list.
        if (DroppedDown())
            Message.Result |= DLGC_WANTALLKEYS;
        break;
    case CM_CANCELMODE:
        // LParam is the control that caused the cancel. The box leaves its list open when that is
        // the box itself.
        if (Message.LParam != reinterpret_cast<LPARAM>(this) && HandleAllocated())
            SendMessageA(WindowHandle(), CB_SHOWDROPDOWN, FALSE, 0);
        break;
    case CM_CTL3DCHANGED:
        if (NewStyleControls())
            RecreateWnd();
        Inherited::Dispatch(Message);
        break;
    default: Inherited::Dispatch(Message); break;
    }
}

void TsCommonCombo::CNCommand(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (HIWORD(Message.WParam)) {
    case CBN_SELCHANGE: {
        // The edit shows the chosen item before the program hears of it.
        const int i = GetItemIndex();
        if (editHandle_ && i >= 0 && i < items_->Count())
            SetText(items_->Strings(i));
        ClickGuarded();
        Select();
        break;
    }
    case CBN_DBLCLK: DblClick(); break;
    case CBN_SETFOCUS:
        // The state is kept twice: isFocused_ serves the drop-down case below, and the skin data's
        // copy is read when the field is drawn.
        isFocused_ = true;
        sd->Focused = true;
        focusChanged_ = true;
        SetIme();
        break;
    case CBN_KILLFOCUS:
        isFocused_ = false;
        sd->Focused = false;
        focusChanged_ = true;
        ResetIme();
        break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN:
        // Cleared before the program's handler runs, so that a set flag afterwards means that the
        // handler moved the focus.
        focusChanged_ = false;
        DropDown();
        // Follows DropDown, so that items which the handler adds are counted in the list's height.
        AdjustDropDown();
        // The button shows the list's state.
        sd->BGChanged = true;
        Invalidate();
        if (focusChanged_) {
            // Posted rather than sent: the native box finishes opening before it is told to
            // cancel, and to close if the focus has left it.
            PostMessageA(WindowHandle(), WM_CANCELMODE, 0, 0);
            if (!isFocused_)
                PostMessageA(WindowHandle(), CB_SHOWDROPDOWN, FALSE, 0);
        }
        break;
    case CBN_CLOSEUP:
        sd->BGChanged = true;
        Repaint();
        CloseUp();
        break;
    default: break;
    }
}

void TsCommonCombo::CNMeasureItem(TMessage &Message)
{
    MEASUREITEMSTRUCT *mis = TWMMeasureItem{Message}.MeasureItemStruct();
    if (!mis)
        return;
    int height = itemHeight_;
    // A box of variable height asks for each list item's height.
    const HWND wnd = WindowHandle();
    // An itemID of -1 asks for the field rather than a list row, and it keeps itemHeight_.
    if (wnd && (GetWindowLongPtrA(wnd, GWL_STYLE) & CBS_OWNERDRAWVARIABLE) && int(mis->itemID) >= 0)
        MeasureItem(int(mis->itemID), height);
    mis->itemHeight = UINT(std::max(height, 1));
    Message.Result = TRUE;
}

// ---- the children ----------------------------------------------------------------------------------

void TsCommonCombo::EditWndProc(TMessage &Message)
{
    if (Message.Msg == WM_SYSCOMMAND) {
        PerformMessage(Message);
        return;
    }
    // The edit handles the message first. The handler may destroy the window on the way, so
    // editHandle_ is tested again after this call.
    ComboWndProc(Message, editHandle_, editSub_);
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && DragMode() == dmAutomatic &&
        editHandle_) {
        // The edit's own press (its caret, its selection) is over before
        // the box is dragged.
        POINT p{};
        GetCursorPos(&p);
        ::ScreenToClient(editHandle_, &p);
        SendMessageA(editHandle_, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        // False and -1 leave the drag waiting until the mouse has moved by the default threshold,
        // so a plain click does not start one.
        BeginDrag(false, -1);
    }
    // A native edit may set margins of its own for a new font; they are put back to zero.
    if (Message.Msg == WM_SETFONT && editHandle_ && NewStyleControls())
        SendMessageA(editHandle_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

void TsCommonCombo::ListWndProc(TMessage &Message) { ComboWndProc(Message, listHandle_, listSub_); }

// Shared by both children. A case that returns keeps the message from the native child, while one
// that breaks lets it through to CallNext. Exceptions go to Application, since they must not leave
// through a native window procedure.
void TsCommonCombo::ComboWndProc(TMessage &Message, HWND ComboWnd, TWindowSubclass &Child)
{
    try {
        switch (Message.Msg) {
        case WM_SETFOCUS:
            // The form may refuse the focus; the child then never sees the message.
            if (TCustomForm *form = GetParentForm(this); form && !form->SetFocusedControl(this))
                return;
            break;
        case WM_KILLFOCUS:
            if (ControlState().Contains(csFocusing))
                return;
            break;
        case WM_NCHITTEST:
            if (Designing(this)) {
                // The mouse passes through to the box beneath, so the designer can select and move
                // the whole control.
                Message.Result = HTTRANSPARENT;
                return;
            }
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Keys pressed in the list window don't raise the box's key-down event.
            if (ComboWnd != listHandle_ && DoKeyDown(Message))
                return;
            break;
        case WM_CHAR:
            if (DoKeyPress(Message))
                return;
            if ((Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) && DroppedDown()) {
                SetDroppedDown(false);
                return;
            }
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (DoKeyUp(Message))
                return;
            break;
        case WM_MOUSEMOVE:
            if (Application)
                Application->HintMouseMessage(this, Message);
            break;
        case WM_RBUTTONUP: {
            bool popup = false;
            // The nearest menu may belong to any parent, so the search climbs until it finds one
            // or runs out of parents.
            for (TControl *c = this; c && !popup; c = c->Parent())
                popup = c->PopupMenu() != nullptr;
            if (popup) {
                POINT p{Message.XPos(), Message.YPos()};
                // The message goes on to the box, so its point must change from the child's
                // coordinates to the box's. A point (4, 5) in an edit that starts at (3, 3)
                // becomes (7, 8).
                MapWindowPoints(ComboWnd, WindowHandle(), &p, 1);
                Message.LParam = MAKELPARAM(p.x, p.y);
                PerformMessage(Message);
                return;
            }
            break;
        }
        case WM_GETDLGCODE:
            if (DroppedDown()) {
                Message.Result = DLGC_WANTALLKEYS;
                return;
            }
            break;
        default: break;
        }
        Child.CallNext(Message);
        if (Message.Msg == WM_LBUTTONDBLCLK && ControlStyle().Contains(csDoubleClicks))
            DblClick();
    } catch (...) {
        if (Application)
            Application->HandleException(this, std::current_exception());
    }
}

namespace {
const auto registeredCommonCombo = RegisterClassInfo<TsCommonCombo, TsCustomListControl>("TsCommonCombo");
} // namespace
