// StdCtrls: the combo box over the system's combo box class, with its items and
// its owner drawing.
#include "StdCtrls.h"
#include <algorithm>
#include "StdCtrls_Internal.h"
#include "TypInfo.h"

// ---- TCustomComboBox -------------------------------------------------------------------------

void TComboBoxStrings::InsertItem(int Index, const String &S, TObject *AObject)
{
    // The list is changed first and is the master copy. Without a window nothing more is needed,
    // since CreateWnd fills a new one from it.
    TStringList::InsertItem(Index, S, AObject);
    if (combo_->HandleAllocated()) {
        HWND h = combo_->WindowHandle();
        const LRESULT at = SendMessageA(h, CB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str()));
        // A negative answer means that the window refused the string, so there is no row to attach
        // the object to.
        if (at >= 0)
            SendMessageA(h, CB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(AObject));
    }
}

// A combo box has no message for replacing a string, so the row is deleted and inserted again.
// That loses its object and, if it was the chosen row, the selection; both are put back.
void TComboBoxStrings::Put(int Index, const String &S)
{
    TStringList::Put(Index, S);
    if (combo_->HandleAllocated()) {
        HWND h = combo_->WindowHandle();
        const LRESULT selected = SendMessageA(h, CB_GETCURSEL, 0, 0);
        SendMessageA(h, CB_DELETESTRING, static_cast<WPARAM>(Index), 0);
        SendMessageA(h, CB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str()));
        SendMessageA(h, CB_SETITEMDATA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(Objects(Index)));
        if (selected == Index)
            SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(Index), 0);
    }
}

void TComboBoxStrings::PutObject(int Index, TObject *AObject)
{
    TStringList::PutObject(Index, AObject);
    if (combo_->HandleAllocated())
        SendMessageA(combo_->WindowHandle(), CB_SETITEMDATA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(AObject));
}

void TComboBoxStrings::Delete(int Index)
{
    TStringList::Delete(Index);
    if (combo_->HandleAllocated())
        SendMessageA(combo_->WindowHandle(), CB_DELETESTRING, static_cast<WPARAM>(Index), 0);
    // Drops a stored index that now points past the end: with three items and index 2, deleting
    // one leaves a count of 2 and the index becomes -1. During loading the index is kept, as it
    // may have arrived before its items.
    if (combo_->itemIndex_ >= Count() && !combo_->ComponentState().Contains(csLoading))
        combo_->itemIndex_ = -1;
}

void TComboBoxStrings::Clear()
{
    TStringList::Clear();
    if (!combo_->ComponentState().Contains(csLoading))
        combo_->itemIndex_ = -1;
    if (combo_->HandleAllocated())
        SendMessageA(combo_->WindowHandle(), CB_RESETCONTENT, 0, 0);
}

// The list has already swapped its entries, so each of the two rows is rebuilt from what now
// stands at its index. A delete followed by an insert at the same place leaves the other rows
// where they were.
void TComboBoxStrings::Exchange(int Index1, int Index2)
{
    TStringList::Exchange(Index1, Index2);
    if (combo_->HandleAllocated()) {
        for (int i : {Index1, Index2}) {
            HWND h = combo_->WindowHandle();
            const String s = Strings(i);
            SendMessageA(h, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
            SendMessageA(h, CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.c_str()));
            SendMessageA(h, CB_SETITEMDATA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(Objects(i)));
        }
    }
}

TCustomComboBox::TCustomComboBox(TComponent *AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TComboBoxStrings>(this)),
      canvas_(std::make_unique<TControlCanvas>())
{
    // The canvas was made without an owner in the initializer list and is tied to this control
    // here. CNDrawItem later lends it the item's device context.
    canvas_->SetControl(this);
    controlStyle_ = {csSetCaption, csDoubleClicks, csFixedHeight};
    width_ = 145;
    height_ = 21;
    color_ = clWindow;
    parentColor_ = false;
    Brush()->SetColor(clWindow);
    SetTabStop(true);
}

TCustomComboBox::~TCustomComboBox() = default;

// For styles with a drop-down list the system counts the open list into the window's height. A
// height of 21 with 8 rows of 13 gives 21 + 104 + 2 = 127; a count of 0 is treated as one row.
// csSimple shows its list all the time, so its height already includes it.
int TCustomComboBox::NativeHeight(int AHeight) const
{
    if (style_ == csSimple)
        return AHeight;
    // Summed in 64 bits: the list's height is brought into the bounds of controls.
    return ClampControlExtent(std::int64_t(AHeight) + std::int64_t(itemHeight_) * std::max(dropDownCount_, 1) + 2);
}

void TCustomComboBox::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "COMBOBOX");
    Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL;
    // Both owner-drawn styles are drop-down lists without an edit field. CBS_HASSTRINGS makes the
    // window keep the strings itself, so the string messages used by TComboBoxStrings work for
    // them too.
    switch (style_) {
    case csDropDown: Params.Style |= CBS_DROPDOWN; break;
    case csSimple: Params.Style |= CBS_SIMPLE; break;
    case csDropDownList: Params.Style |= CBS_DROPDOWNLIST; break;
    case csOwnerDrawFixed: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS; break;
    case csOwnerDrawVariable: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS; break;
    }
}

// Also rebuilds the state after RecreateWnd: the child windows are hooked, then items, text limit
// and selection are put back from the fields, in that order, because a selection needs its item to
// exist.
void TCustomComboBox::CreateWnd()
{
    // The caption of a drop-down list is its selection: the items come first.
    const String text = text_;
    text_.clear();
    TWinControl::CreateWnd();
    HWND h = WindowHandle();
    COMBOBOXINFO info{};
    // The system checks the size field and fails the call if it isn't set.
    info.cbSize = sizeof(info);
    if (GetComboBoxInfo(h, &info)) {
        editHandle_ = info.hwndItem;
        listHandle_ = info.hwndList;
    }
    // These styles have no edit field, so whatever handle was reported for the item part must not
    // be hooked or given text.
    if (style_ == csDropDownList || style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable)
        editHandle_ = nullptr;
    if (editHandle_)
        editSub_.Install(editHandle_, TWndMethod(this, &TCustomComboBox::EditWndProc));
    // Only csSimple has its list hooked; the drop-down styles leave theirs to the system.
    if (style_ == csSimple && listHandle_)
        listSub_.Install(listHandle_, TWndMethod(this, &TCustomComboBox::ListWndProc));
    // No sorting style is set, so an added string lands at the end and its row equals i. That lets
    // the object be attached by the same index.
    for (int i = 0; i < items_->Count(); ++i) {
        const String s = items_->Strings(i);
        SendMessageA(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
        SendMessageA(h, CB_SETITEMDATA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(items_->Objects(i)));
    }
    if (maxLength_ > 0)
        SendMessageA(h, CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    // A valid index wins and brings its own text. Free text comes back only when no item is chosen
    // and there is an edit field to hold it.
    if (itemIndex_ >= 0 && itemIndex_ < items_->Count())
        SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
    else if (!text.empty() && editHandle_)
        SetWindowTextA(h, text.c_str());
    // For the styles that the system draws, its own row height replaces the stored one, so
    // NativeHeight reckons with the real rows. An owner-drawn box keeps the height it was given.
    const LRESULT ih = SendMessageA(h, CB_GETITEMHEIGHT, 0, 0);
    if (ih > 0 && style_ != csOwnerDrawFixed && style_ != csOwnerDrawVariable)
        itemHeight_ = static_cast<int>(ih);
}

// The selection lives in the window, so it is read while the handle still exists, for CreateWnd to
// restore. The hooks come off before the windows they sit on are destroyed.
void TCustomComboBox::DestroyWnd()
{
    if (HandleAllocated())
        itemIndex_ = static_cast<int>(SendMessageA(WindowHandle(), CB_GETCURSEL, 0, 0));
    editSub_.Remove();
    listSub_.Remove();
    editHandle_ = listHandle_ = nullptr;
    TWinControl::DestroyWnd();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    RecreateWnd();
}

void TCustomComboBox::AddItem(const String &Item, TObject *AObject) { items_->AddObject(Item, AObject); }

// Emptying the items doesn't remove text typed into the field, so the text is cleared as well.
void TCustomComboBox::Clear()
{
    items_->Clear();
    SetText(String());
}

// The window is the authority while it exists; itemIndex_ serves before creation and after
// destruction.
int TCustomComboBox::ItemIndex()
{
    if (HandleAllocated())
        return static_cast<int>(SendMessageA(WindowHandle(), CB_GETCURSEL, 0, 0));
    return itemIndex_;
}

// The inherited call goes first: while csLoading is set, SetItemIndex would merely store the value
// again. Now that the items are present, the index is checked against them and applied.
void TCustomComboBox::Loaded()
{
    TWinControl::Loaded();
    SetItemIndex(itemIndex_);
}

void TCustomComboBox::SetItemIndex(int Value)
{
    // A form resource may name the index before the items: kept until Loaded.
    if (ComponentState().Contains(csLoading)) {
        itemIndex_ = Value;
        return;
    }
    // An index out of range becomes -1, no selection, and raises no error. With 3 items, 2 is kept
    // and 3 turns into -1.
    if (Value < -1 || Value >= items_->Count())
        Value = -1;
    itemIndex_ = Value;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
    else if (Value >= 0)
        text_ = items_->Strings(Value);
}

// The control's own size stays the same, but the count enters into NativeHeight, so the bounds are
// sent to the window again.
void TCustomComboBox::SetDropDownCount(int Value)
{
    dropDownCount_ = Value;
    if (HandleAllocated())
        SetNativeBounds(Left(), Top(), Width(), Height(), SWP_NOMOVE);
}

// The system's figure is used where the system draws the rows; a failed query gives a value below
// 1 and falls back to the field. Owner-drawn styles answer from the field directly.
int TCustomComboBox::ItemHeight()
{
    if (HandleAllocated() && style_ != csOwnerDrawFixed && style_ != csOwnerDrawVariable) {
        const LRESULT h = SendMessageA(WindowHandle(), CB_GETITEMHEIGHT, 0, 0);
        if (h > 0)
            return static_cast<int>(h);
    }
    return itemHeight_;
}

// Zero and negative heights are ignored. For the styles that the system draws, the value is stored
// but not sent, and CreateWnd replaces it with the measured height.
void TCustomComboBox::SetItemHeight(int Value)
{
    if (Value <= 0)
        return;
    itemHeight_ = Value;
    if (HandleAllocated() && (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable))
        SendMessageA(WindowHandle(), CB_SETITEMHEIGHT, 0, Value);
}

// The sorting is done by the list, not by a window style; a fresh window is then filled in the new
// order.
void TCustomComboBox::SetSorted(bool Value)
{
    if (sorted_ == Value)
        return;
    sorted_ = Value;
    items_->SetSorted(Value);
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int Value)
{
    maxLength_ = std::max(Value, 0);
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

bool TCustomComboBox::DroppedDown()
{
    return HandleAllocated() && SendMessageA(WindowHandle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    HandleNeeded();
    SendMessageA(WindowHandle(), CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
}

// The two halves of the argument are start and end; 0xFFFF reads as -1, meaning up to the end of
// the text.
void TCustomComboBox::SelectAll()
{
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void TCustomComboBox::Change() { OnChange(this); }

// A handler on OnSelect takes the place of OnChange for a choice from the list. Typing goes
// through Change directly.
void TCustomComboBox::Select()
{
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown() { OnDropDown(this); }
void TCustomComboBox::CloseUp() { OnCloseUp(this); }

void TCustomComboBox::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case CN_COMMAND: CNCommand(Message); break;
    case CN_MEASUREITEM: CNMeasureItem(Message); break;
    case CN_DRAWITEM: CNDrawItem(Message); break;
    default: TWinControl::Dispatch(Message); break;
    }
}

void TCustomComboBox::ComboWndProc(TMessage &Message, HWND ComboWnd)
{
    // The field's keys raise the control's own key events first; a handler
    // that clears the key keeps it from the field.
    bool handled = false;
    if (ComboWnd == editHandle_) {
        switch (Message.Msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: handled = DoKeyDown(Message); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: handled = DoKeyUp(Message); break;
        case WM_CHAR: handled = DoKeyPress(Message); break;
        default: break;
        }
    }
    if (!handled)
        CallComboProc(Message, ComboWnd);
}

// Passes the message on to the procedure that was there before the hook, chosen by the window it
// came from. A null handle is ruled out first so that it can't match a hook.
void TCustomComboBox::CallComboProc(TMessage &Message, HWND ComboWnd)
{
    if (ComboWnd && ComboWnd == editSub_.Window())
        editSub_.CallNext(Message);
    else if (ComboWnd && ComboWnd == listSub_.Window())
        listSub_.CallNext(Message);
}

namespace {

// A canvas bound to an item's DC for one item: the DC's state and the
// canvas's handle come back when the scope ends.
class TItemCanvas {
public:
    // SaveDC runs in the initializer list, before the canvas is bound and can alter the context.
    // The destructor goes the other way round: the canvas lets go first, then the context gets its
    // state back.
    TItemCanvas(TCanvas *Canvas, HDC DC) : canvas_(Canvas), dc_(DC), saved_(SaveDC(DC)) { canvas_->SetHandle(DC); }
    ~TItemCanvas()
    {
        canvas_->SetHandle(nullptr);
        RestoreDC(dc_, saved_);
    }
    TItemCanvas(const TItemCanvas &) = delete;
    TItemCanvas &operator=(const TItemCanvas &) = delete;

private:
    TCanvas *canvas_;
    HDC dc_;
    int saved_;
};

} // namespace

void TCustomComboBox::CNDrawItem(TMessage &Message)
{
    const DRAWITEMSTRUCT *dis = TWMDrawItem{Message}.DrawItemStruct();
    if (!dis || !dis->hDC)
        return;
    const TOwnerDrawState state = OwnerDrawStateFromItemState(dis->itemState);
    const TRect r(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    TItemCanvas bound(canvas_.get(), dis->hDC);
    // Font and brush come before the highlight colours, since assigning them afterwards would
    // replace those colours.
    canvas_->SetFont(Font());
    canvas_->SetBrush(Brush());
    if (state.Contains(odSelected)) {
        canvas_->Brush()->SetColor(clHighlight);
        canvas_->Font()->SetColor(clHighlightText);
    }
    // An empty box is drawn with an item number of -1, held as a large unsigned value; the cast
    // makes it negative again and the row is simply filled.
    if (static_cast<int>(dis->itemID) >= 0 && static_cast<int>(dis->itemID) < items_->Count())
        DrawItem(static_cast<int>(dis->itemID), r, state);
    else
        canvas_->FillRect(r);
    // Drawn last so that the item's background can't cover the frame, and outside DrawItem, so a
    // handler on OnDrawItem needn't draw it.
    if (state.Contains(odFocused))
        DrawFocusRect(dis->hDC, &dis->rcItem);
    Message.Result = 1;
}

// A handler on OnDrawItem takes over the whole row, background included; the plain drawing below
// is for a box without one.
void TCustomComboBox::DrawItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    canvas_->FillRect(Rect);
    if (Index >= 0 && Index < items_->Count())
        canvas_->TextOut(Rect.Left + 2, Rect.Top, items_->Strings(Index));
}

void TCustomComboBox::CNCommand(TMessage &Message)
{
    switch (HIWORD(Message.WParam)) {
    case CBN_SELCHANGE:
        // The field is brought up to date before the events run, so that their handlers and a
        // later loss of the window find the new choice.
        itemIndex_ = ItemIndex();
        Click();
        Select();
        break;
    case CBN_EDITCHANGE:
        Change();
        break;
    case CBN_DROPDOWN:
        DropDown();
        break;
    case CBN_CLOSEUP:
        CloseUp();
        break;
    case CBN_DBLCLK:
        DblClick();
        break;
    // The edit child takes the focus: the input method is set up for it.
    case CBN_SETFOCUS:
        SetIme();
        break;
    case CBN_KILLFOCUS:
        ResetIme();
        break;
    default:
        break;
    }
}

// Starts from the common row height and consults OnMeasureItem just for real rows of the variable
// style; a negative number means the selection field. The result is held at 1 or more before it
// becomes unsigned, so -5 gives 1 and not a huge height.
void TCustomComboBox::CNMeasureItem(TMessage &Message)
{
    MEASUREITEMSTRUCT *mis = TWMMeasureItem{Message}.MeasureItemStruct();
    if (!mis)
        return;
    int h = itemHeight_;
    if (style_ == csOwnerDrawVariable && static_cast<int>(mis->itemID) >= 0)
        OnMeasureItem(this, static_cast<int>(mis->itemID), h);
    mis->itemHeight = static_cast<UINT>(std::max(h, 1));
    Message.Result = TRUE;
}

// ---- Published properties ---------------------------------------------------------------

namespace {

const auto enumComboBoxStyle = RegisterEnum<TComboBoxStyle>(
    "TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});

const auto registeredComboBoxStrings = RegisterClassInfo<TComboBoxStrings, TStringList>("TComboBoxStrings");

// The ranges mirror what the setters accept or tolerate: -1 for ItemIndex means no selection, and
// an ItemHeight of 0 is ignored by SetItemHeight.
const auto registeredCustomComboBox = RegisterClassInfo<TCustomComboBox, TWinControl>("TCustomComboBox")
    .Enum("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle, csDropDown)
    .Int("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount, 8)
    .Range(0, MaxDropDownCount)
    .Enum("ImeMode", &TCustomComboBox::ImeMode, &TCustomComboBox::SetImeMode, imDontCare)
    .String("ImeName", &TCustomComboBox::ImeName, &TCustomComboBox::SetImeName)
    .Int("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight)
    .Range(0, MaxComboItemHeight)
    .Int("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength, 0)
    .Range(0, INT32_MAX)
    .Bool("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted, false)
    .Object("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems)
    .Int("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex, -1)
    .Range(-1, INT32_MAX)
    .String("Text", [](TCustomComboBox &c) { return c.Text(); }, [](TCustomComboBox &c, const String &v) { c.SetText(v); })
    .Event("OnChange", &TCustomComboBox::OnChange)
    .Event("OnCloseUp", &TCustomComboBox::OnCloseUp)
    .Event("OnDrawItem", &TCustomComboBox::OnDrawItem)
    .Event("OnDropDown", &TCustomComboBox::OnDropDown)
    .Event("OnMeasureItem", &TCustomComboBox::OnMeasureItem)
    .Event("OnSelect", &TCustomComboBox::OnSelect);
// The final class adds no properties of its own; it is registered under its own name with
// TCustomComboBox as its base.
const auto registeredComboBox = RegisterClassInfo<TComboBox, TCustomComboBox>("TComboBox");

} // namespace
