// sVornicListBox: the list box's life, its window, its skin and its messages.
#include "sVornicListBox.h"

#include <algorithm>
#include "TypInfo.h"
#include "ekSBUtils.h"
#include "ekUtils.h"
#include "sPublished.h"
#include "sSkinManager.h"

namespace {
// Runs a list box over the native LISTBOX window and lays the skin's face behind it. CreateParams
// turns the property fields into window styles, so a setter whose value lives in a style bit
// stores the value and makes the window again. DestroyWnd saves items or count, top item and
// selection, and CreateWnd puts them back into the next window. Messages enter through WndProc,
// which hands them to the scroll wrapper in scroll_, and notifications then come back through
// Dispatch to the CN handlers. The cached face goes stale through BGChanged and is composed again
// before the background is copied from it.
constexpr int ListBoxCategory = 97;
} // namespace

TsVornicListBox::TsVornicListBox(TComponent *AOwner)
    : Inherited(AOwner, ListBoxCategory, "EDIT"), items_(std::make_unique<TListBoxStrings>(this)),
      canvas_(std::make_unique<TControlCanvas>())
{
    SetControlStyle({csSetCaption, csDoubleClicks, csOpaque});
    width_ = 121;
    height_ = 97;
    SetTabStop(true);
    SetParentColor(false);
    color_ = clWindow;
    Brush()->SetColor(clWindow);
    canvas_->SetControl(this);
}

// The wrapper is freed in the body, while the members and the base it may still reach through the
// window are whole. Left to member destruction, it would go after the fields declared below it.
TsVornicListBox::~TsVornicListBox() { scroll_.Wnd.reset(); }

// ---- the window ----------------------------------------------------------------------

void TsVornicListBox::CreateParams(TCreateParams &Params)
{
    Inherited::CreateParams(Params);
    CreateSubClass(Params, "LISTBOX");
    // Without LBS_NOTIFY the window would not report LBN_SELCHANGE and LBN_DBLCLK, on which
    // CNCommand depends for Click and DblClick.
    Params.Style |= WS_VSCROLL | LBS_NOTIFY;
    // Both virtual styles are owner-drawn to the window, lbVirtual included, because LBS_NODATA is
    // valid only together with LBS_OWNERDRAWFIXED.
    switch (style_) {
    case lbStandard: break;
    case lbOwnerDrawFixed:
    case lbVirtual:
    case lbVirtualOwnerDraw: Params.Style |= LBS_OWNERDRAWFIXED; break;
    case lbOwnerDrawVariable: Params.Style |= LBS_OWNERDRAWVARIABLE; break;
    }
    // LBS_NODATA excludes both LBS_HASSTRINGS and LBS_SORT. SetStyle and SetSorted keep sorted_
    // false in a virtual style, so the next test cannot add the sort bit to it. In the owner-drawn
    // styles LBS_HASSTRINGS makes the window keep the texts.
    Params.Style |= VirtualStyle() ? LBS_NODATA : LBS_HASSTRINGS;
    if (sorted_)
        Params.Style |= LBS_SORT;
    if (multiSelect_)
        Params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (!integralHeight_)
        Params.Style |= LBS_NOINTEGRALHEIGHT;
    // A multicolumn list scrolls sideways, so it needs the horizontal bar.
    if (columns_ != 0)
        Params.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
    if (borderStyle_ == bsSingle) {
        if (NewStyleControls() && Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    if (tabWidth_ != 0)
        Params.Style |= LBS_USETABSTOPS;
    if (!autoHideScroll_)
        Params.Style |= LBS_DISABLENOSCROLL;
    // With these class styles a change of size would invalidate the whole client area; without
    // them only the newly uncovered part is drawn.
    Params.WindowClass.style &= ~UINT(CS_VREDRAW | CS_HREDRAW);
}

void TsVornicListBox::CreateWnd()
{
    Inherited::CreateWnd();
    const HWND h = WindowHandle();
    SetWindowPos(h, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // A single value sets evenly spaced stops at that distance, measured in dialog units and not
    // in pixels.
    if (tabWidth_ != 0)
        SendMessageA(h, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabWidth_));
    SetColumnWidth();
    // -1 means that no count waits. The value is used once and dropped, so a window made later
    // cannot take up an old count.
    if (savedCount_ != -1) {
        if (VirtualStyle())
            SetCount(savedCount_);
        savedCount_ = -1;
    }
    // Items go in before the top item and the selection are restored, since both are indexes into
    // them.
    items_->MoveIntoWindow();
    SendMessageA(h, LB_SETTOPINDEX, WPARAM(std::max(savedTopIndex_, 0)), 0);
    if (savedItemIndex_ != -1)
        SetItemIndex(savedItemIndex_);
}

void TsVornicListBox::DestroyWnd()
{
    // All of this is read from the live window, so it has to come before the inherited call
    // destroys it. A virtual list has no items to move out and keeps just its count.
    if (HandleAllocated()) {
        if (VirtualStyle())
            savedCount_ = count_;
        else
            items_->MoveOutOfWindow();
        savedTopIndex_ = TopIndex();
        savedItemIndex_ = ItemIndex();
    }
    Inherited::DestroyWnd();
}

void TsVornicListBox::SetColumnWidth()
{
    if (!HandleAllocated() || columns_ <= 0 || Width() <= 0)
        return;
    // The width less 2, divided by the columns and rounded up: 121 wide with 2 columns gives (121
    // + 2 - 3) / 2 = 60. The sum is made in 64 bits so that a huge column count cannot overflow
    // it, and a result of 0 (width 1, 2 columns) is raised to 1.
    const long long width = (static_cast<long long>(Width()) + columns_ - 3) / columns_;
    SendMessageA(WindowHandle(), LB_SETCOLUMNWIDTH, WPARAM(std::max<long long>(width, 1)), 0);
}

void TsVornicListBox::Loaded()
{
    Inherited::Loaded();
    if (SkinData()->Skinned())
        TakeColors();
    scroll_.Refresh(SkinData());
}

void TsVornicListBox::TakeColors() { SkinData()->TakeSectionColors(); }

// ---- properties that make the window again --------------------------------------------

void TsVornicListBox::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    RecreateWnd();
}

void TsVornicListBox::SetAutoHideScroll(bool Value)
{
    if (autoHideScroll_ == Value)
        return;
    autoHideScroll_ = Value;
    RecreateWnd();
}

void TsVornicListBox::SetExtendedSelect(bool Value)
{
    if (extendedSelect_ == Value)
        return;
    extendedSelect_ = Value;
    RecreateWnd();
}

void TsVornicListBox::SetMultiSelect(bool Value)
{
    if (multiSelect_ == Value)
        return;
    multiSelect_ = Value;
    RecreateWnd();
}

void TsVornicListBox::SetSorted(bool Value)
{
    // A virtual list has no texts in its window to sort, so the request is ignored.
    if (VirtualStyle() || sorted_ == Value)
        return;
    sorted_ = Value;
    RecreateWnd();
}

void TsVornicListBox::SetStyle(TListBoxStyle Value)
{
    if (style_ == Value)
        return;
    // The items are cleared while the old style and its window are still in force; the window made
    // for a virtual style holds none.
    if (Value == lbVirtual || Value == lbVirtualOwnerDraw) {
        items_->Clear();
        sorted_ = false;
    }
    style_ = Value;
    RecreateWnd();
}

void TsVornicListBox::SetTabWidth(int Value)
{
    // Negative widths count as 0, which leaves LBS_USETABSTOPS out: -5 on a list without tab stops
    // changes nothing and does not make the window again.
    Value = std::max(Value, 0);
    if (tabWidth_ == Value)
        return;
    tabWidth_ = Value;
    RecreateWnd();
}

void TsVornicListBox::SetIntegralHeight(bool Value)
{
    if (integralHeight_ == Value)
        return;
    integralHeight_ = Value;
    RecreateWnd();
    // The window may take another height when it starts or stops rounding to whole items, so the
    // layout around it is worked out again.
    TControlAccess::RequestAlign(this);
}

void TsVornicListBox::SetColumns(int Value)
{
    if (columns_ == Value)
        return;
    // Only the step between 0 and another value changes the LBS_MULTICOLUMN bit: 0 to 3 makes the
    // window again, 3 to 5 just sets a new column width.
    const bool recreate = (columns_ == 0) != (Value == 0);
    columns_ = Value;
    if (recreate)
        RecreateWnd();
    else
        SetColumnWidth();
}

int TsVornicListBox::ItemHeight()
{
    // The standard style measures its items from the font, so the window knows the true height.
    // The other styles, a list without a window and a failed query (LB_ERR is negative) get the
    // stored value.
    if (style_ == lbStandard && HandleAllocated()) {
        const LRESULT h = SendMessageA(WindowHandle(), LB_GETITEMHEIGHT, 0, 0);
        if (h > 0)
            return int(h);
    }
    return itemHeight_;
}

void TsVornicListBox::SetItemHeight(int Value)
{
    if (Value < 1 || itemHeight_ == Value)
        return;
    itemHeight_ = Value;
    RecreateWnd();
}

void TsVornicListBox::SetItems(TStrings *Value)
{
    // Only a plain style has a window that can hold the texts, so the style changes before they
    // are assigned.
    if (style_ == lbVirtual)
        SetStyle(lbStandard);
    else if (style_ == lbVirtualOwnerDraw)
        SetStyle(lbOwnerDrawFixed);
    items_->Assign(Value);
}

// ---- the skin -------------------------------------------------------------------------------

void TsVornicListBox::PaintFace(const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    // The face covers the whole control, frame included; WMEraseBkgnd relies on this when it skips
    // the border in the cache.
    PaintItem(sd, CI, false, ControlIsActive(sd) ? 1 : 0, TRect(0, 0, Width(), Height()), TPoint(Left(), Top()),
              sd->FCacheBmp.get(), false);
}

void TsVornicListBox::ParentUpdated()
{
    // Repaint reaches the client area only; the frame and the bars lie outside it and need
    // WM_NCPAINT.
    Repaint();
    Perform(WM_NCPAINT, 0, 0);
}

bool TsVornicListBox::SkinCommand(TMessage &Message)
{
    switch (VornicCommand(Message.WParam)) {
    case EK_NEWSKIN:
    case EK_REMOVESKIN:
    case EK_REFRESH:
        return WrappedSkinNews(
            this, Message, scroll_,
            [this] {
                if (HandleAllocated())
                    Perform(CM_RECREATEWND);
            },
            [this] {
                // Colours and wrapper are settled before the redraw, so that the one pass, frame
                // included, shows the new skin.
                TakeColors();
                scroll_.Refresh(SkinData());
                if (ControlIsReady(this))
                    RequestRedraw(this, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
            });
    default: return Inherited::SkinCommand(Message);
    }
}

bool TsVornicListBox::SkinnedWndProc(TMessage &Message)
{
    // The window paints its own items: no face is copied over them.
    switch (Message.Msg) {
    case WM_SIZE:
        // The face was composed for the old size. While the control is loading or its window is
        // being made, the size is not final and the cache is left alone.
        if (!Loading(this) && !ControlState().Contains(csControlCreating))
            SkinData()->BGChanged = true;
        return false;
    case WM_PAINT:
    case WM_PRINT:
    case WM_ERASEBKGND: return false;
    default: return false;
    }
}

void TsVornicListBox::SkinnedFollowUp(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
    // The column width derives from the control's width, so it is worked out again.
    case WM_SIZE: SetColumnWidth(); break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        sd->Invalidate();
        // The wrapper copies its frame from the face, which it has the list
        // compose again: the active frame shows at once.
        if (scroll_.Wnd && HandleAllocated() && !sd->GetUpdating())
            SendMessageA(WindowHandle(), WM_NCPAINT, 1, 0);
        break;
    // Selecting an item can scroll it into view, which moves the bar's position.
    case LB_SETCURSEL: scroll_.ShowBars(); break;
    case CM_COLORCHANGED:
        if (sd->Skinned())
            TakeColors();
        break;
    case CM_SHOWINGCHANGED: scroll_.Refresh(sd); break;
    case SM_VORNICCMD:
        if (VornicCommand(Message.WParam) == EK_SETFORCEREPAINT && sd->ForceRepaint)
            PrepareCache();
        break;
    default: break;
    }
}

void TsVornicListBox::WMEraseBkgnd(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc || !sd->Skinned(true)) {
        Inherited::WMEraseBkgnd(Message);
        return;
    }
    // Set before the early return below, so that even when nothing can be copied yet Windows takes
    // the background as erased and does not fill it itself.
    Message.Result = 1;
    if (Destroying(this) || Loading(this) || !scroll_.Wnd || scroll_.Wnd->Destroyed || sd->GetUpdating())
        return;
    if (sd->FaceStale())
        PrepareCache();
    // Client coordinates start inside the frame, cache coordinates at the control's corner. With a
    // border of 2 on a 121 x 97 control, the part from (2, 2) to (119, 95) goes to (0, 0) - (117,
    // 93), so source and target have the same size.
    const int fw = scroll_.Wnd->BorderLeft;
    TSavedDC saved(dc);
    CopyWinControlCache(this, sd, TRect(fw, fw, Width() - fw, Height() - fw),
                        TRect(0, 0, Width() - 2 * fw, Height() - 2 * fw), dc, true, 0, 0);
}

void TsVornicListBox::CMFontChanged(TMessage &Message)
{
    Inherited::CMFontChanged(Message);
    // During loading the stored item height stays as it was read.
    if (Loading(this))
        return;
    SkinData()->BGChanged = true;
    if (HandleAllocated()) {
        Invalidate();
        // The height measured with the new font is kept, so that ItemHeight still answers with it
        // when there is no window or the style becomes owner-drawn.
        if (style_ == lbStandard)
            itemHeight_ = ItemHeight();
    }
}

void TsVornicListBox::CMEnabledChanged(TMessage &Message)
{
    SkinData()->BGChanged = true;
    if (HandleAllocated() && SkinData()->Skinned(true)) {
        InvalidateRect(WindowHandle(), nullptr, TRUE);
        Perform(WM_NCPAINT, 0, 0);
    }
    Inherited::CMEnabledChanged(Message);
}

void TsVornicListBox::RaiseVScrollAfter(TMessage &Message)
{
    const int top = HandleAllocated() ? int(SendMessageA(WindowHandle(), LB_GETTOPINDEX, 0, 0)) : 0;
    // The top item is compared before and after the message. A wheel turn from item 4 to 7 raises
    // OnVScroll, one at the end of the list (7 to 7) does not, while WM_VSCROLL raises it in
    // either case. The handle is tested again because handling the message may have destroyed the
    // window.
    scroll_.Dispatch([&] { Inherited::WndProc(Message); });
    // A scroll by the bar, the wheel or the keys.
    if (Message.Msg == WM_VSCROLL ||
        (HandleAllocated() && int(SendMessageA(WindowHandle(), LB_GETTOPINDEX, 0, 0)) != top))
        OnVScroll(this);
}

void TsVornicListBox::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A list that drags itself takes the press in its own handler, which
        // begins the drag.
        if (DispatchDragPress(this, Message))
            return;
        break;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case LB_SETTOPINDEX:
        // During destruction the message takes the ordinary path below, so the program gets no
        // OnVScroll from a list that is going away.
        if (!Destroying(this)) {
            RaiseVScrollAfter(Message);
            return;
        }
        break;
    default: break;
    }
    scroll_.Dispatch([&] { Inherited::WndProc(Message); });
}

void TsVornicListBox::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    // CN messages are the parent's WM_COMMAND, WM_DRAWITEM and WM_MEASUREITEM sent back to the
    // control they concern.
    case CN_COMMAND: CNCommand(Message); break;
    case CN_DRAWITEM: CNDrawItem(Message); break;
    case CN_MEASUREITEM: CNMeasureItem(Message); break;
    case CM_CTL3DCHANGED:
        // CreateParams chooses between the sunken edge and the plain border by Ctl3D, so a single
        // border needs a new window.
        if (borderStyle_ == bsSingle && NewStyleControls())
            RecreateWnd();
        Inherited::Dispatch(Message);
        break;
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
        if (!AnswerVirtualText(Message))
            Inherited::Dispatch(Message);
        break;
    default: Inherited::Dispatch(Message); break;
    }
}

bool TsVornicListBox::AnswerVirtualText(TMessage &Message)
{
    if (!VirtualStyle())
        return false;
    const int index = int(Message.WParam);
    // True means that the message is answered, even when the answer is LB_ERR; false is left for
    // lists whose window holds the texts.
    if (!OnData || index < 0 || index >= count_) {
        Message.Result = LB_ERR;
        return true;
    }
    const String text = DoGetData(index);
    // The terminating zero is copied but not counted: "abc" writes 4 characters and answers 3. The
    // caller's buffer must have room for the length plus one; without a buffer only the length is
    // answered.
    if (Message.Msg == LB_GETTEXT && Message.LParam)
        std::copy(text.c_str(), text.c_str() + text.size() + 1, reinterpret_cast<char *>(Message.LParam));
    Message.Result = LRESULT(text.size());
    return true;
}

void TsVornicListBox::WMLButtonDown(TMessage &Message)
{
    if (DragMode() != dmAutomatic) {
        Inherited::WMLButtonDown(Message);
        return;
    }
    const TShiftState shift = KeysToShiftState(WORD(Message.WParam));
    const bool extends = multiSelect_ && (shift.Contains(ssShift) || shift.Contains(ssCtrl));
    // A press on an already selected item would reduce the selection to that item, so the drag
    // starts without it and DragCanceled delivers the click later if nothing was dragged. With
    // items 2 to 5 selected, a plain press on 3 drags all four. Shift alone skips this branch and
    // extends the selection.
    if (multiSelect_ && (!shift.Contains(ssShift) || shift.Contains(ssCtrl))) {
        const int item = ItemAtPos(TPoint(Message.XPos(), Message.YPos()), true);
        if (item >= 0 && Selected(item)) {
            BeginDrag(false);
            return;
        }
    }
    Inherited::WMLButtonDown(Message);
    // A press that extended or toggled the selection ends there, without a drag.
    if (!extends)
        BeginDrag(false);
}

void TsVornicListBox::DragCanceled()
{
    // Only where the pointer is over the list: a drag cancelled elsewhere
    // leaves the selection as it was.
    const TPoint p = HandleAllocated() ? ScreenToClient(Mouse->CursorPos()) : TPoint(-1, -1);
    if (!ClientRect().Contains(p))
        return;
    // Both messages go straight to the native handling; through WndProc the press would reach
    // WMLButtonDown and begin another drag. No key flags are set, so it counts as a plain click,
    // and the release ends the mouse tracking that the press starts.
    TMessage press{WM_LBUTTONDOWN, 0, MAKELPARAM(p.X, p.Y), 0};
    DefaultHandler(press);
    TMessage release{WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y), 0};
    DefaultHandler(release);
}

void TsVornicListBox::CNCommand(TMessage &Message)
{
    // The high word carries the notification code. The window sends LBN_SELCHANGE for the user's
    // selections, not for LB_SETCURSEL, so setting ItemIndex in code raises no Click from here.
    switch (HIWORD(Message.WParam)) {
    case LBN_SELCHANGE:
        Perform(CM_CHANGED);
        Click();
        break;
    case LBN_DBLCLK: DblClick(); break;
    default: break;
    }
}

// ---- published properties ----------------------------------------------------------------------

namespace {

// The names carry no values, so they must stay in the order of the enumerators.
const auto enumListBoxStyle = RegisterEnum<TListBoxStyle>(
    "TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"});

const auto registeredListBoxStrings = RegisterClassInfo<TListBoxStrings, TStrings>("TListBoxStrings");

// The defaults repeat the initial values of the fields in the class, such as 16 for ItemHeight and
// true for AutoHideScroll; change both together.
const auto registeredVornicListBox =
    RegisterSkinnedClass<TsVornicListBox, TWinControl, spSkinData | spDisabledKind>("TsVornicListBox")
        .Bool("AutoComplete", &TsVornicListBox::AutoComplete, &TsVornicListBox::SetAutoComplete, true)
        .Int("AutoCompleteDelay", &TsVornicListBox::AutoCompleteDelay, &TsVornicListBox::SetAutoCompleteDelay)
        .Bool("AutoHideScroll", &TsVornicListBox::AutoHideScroll, &TsVornicListBox::SetAutoHideScroll, true)
        .Enum("BorderStyle", &TsVornicListBox::BorderStyle, &TsVornicListBox::SetBorderStyle, bsSingle)
        .Object("BoundLabel", &TsVornicListBox::BoundLabel, nullptr)
        .Int("Columns", &TsVornicListBox::Columns, &TsVornicListBox::SetColumns, 0)
        .Range(0, MaxControlExtent)
        .Bool("IntegralHeight", &TsVornicListBox::IntegralHeight, &TsVornicListBox::SetIntegralHeight, false)
        .Enum("ImeMode", &TsVornicListBox::ImeMode, &TsVornicListBox::SetImeMode, imDontCare)
        .String("ImeName", &TsVornicListBox::ImeName, &TsVornicListBox::SetImeName)
        .Int("ItemHeight", &TsVornicListBox::ItemHeight, &TsVornicListBox::SetItemHeight, 16)
        .Object("Items", &TsVornicListBox::Items, &TsVornicListBox::SetItems)
        .Bool("Sorted", &TsVornicListBox::Sorted, &TsVornicListBox::SetSorted, false)
        .Enum("Style", &TsVornicListBox::Style, &TsVornicListBox::SetStyle, lbStandard)
        .Int("TabWidth", &TsVornicListBox::TabWidth, &TsVornicListBox::SetTabWidth, 0)
        .Event("OnDrawItem", &TsVornicListBox::OnDrawItem)
        .Event("OnMeasureItem", &TsVornicListBox::OnMeasureItem)
        .Event("OnVScroll", &TsVornicListBox::OnVScroll)
        .Event("OnData", &TsVornicListBox::OnData)
        .Event("OnDataFind", &TsVornicListBox::OnDataFind)
        .Event("OnDataObject", &TsVornicListBox::OnDataObject);

// MultiSelect and ExtendedSelect are published only from this class on, although the base holds
// the fields and acts on them.
const auto registeredListBox =
    RegisterClassInfo<TsListBox, TsVornicListBox>("TsListBox")
        .Bool("ExtendedSelect", &TsListBox::ExtendedSelect, &TsListBox::SetExtendedSelect, true)
        .Bool("MultiSelect", &TsListBox::MultiSelect, &TsListBox::SetMultiSelect, false);

} // namespace
