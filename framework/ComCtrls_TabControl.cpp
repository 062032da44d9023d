// ComCtrls: the tab control base over the native "SysTabControl32": its tab
// strings, styles, selection and geometry, and the tab control.
#include "ComCtrls_Tabs.h"
#include <algorithm>
#include "Forms.h"
#include "TypInfo.h"

namespace {

// Single exit for failed tab operations here: throws EListError and never returns, so callers need
// no return after it.
[[noreturn]] void TabError(const String &Message) { throw EListError(Message); }

// The texts are built by appending: GCC 12 takes a chain of concatenations
// for an overflow once inlined.
String TabText(const char *Before, const String &Text, int Index)
{
    String s(Before);
    s += '"';
    s += Text;
    s += "\" at index ";
    s += std::to_string(Index);
    return s;
}

String IndexText(const char *Before, int Index)
{
    String s(Before);
    s += std::to_string(Index);
    return s;
}

} // namespace

// ---- TTabStrings -------------------------------------------------------------------------

HWND TTabStrings::Window() const { return owner_->WindowHandle(); }

// Reads the text from tabs_, so the entry must already stand at Index before this is called; both
// Insert and CreateWnd rely on that. TCM_INSERTITEMA answers the new index or -1, hence the test
// for >= 0.
bool TTabStrings::InsertIntoWindow(HWND Wnd, int Index)
{
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    // pszText is a pointer to non-const characters, so the window gets a local copy that lives
    // until SendMessageA returns.
    String text = tabs_[static_cast<size_t>(Index)].Text;
    item.pszText = text.data();
    // This may run the program's OnGetImageIndex handler in the middle of the insertion, when the
    // list already holds the new tab.
    item.iImage = owner_->GetImageIndex(Index);
    return SendMessageA(Wnd, TCM_INSERTITEMA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&item)) >= 0;
}

// Sends text and image together, so renaming a tab also asks GetImageIndex again. TCM_SETITEMA
// answers zero on failure, unlike the insertion, which answers -1.
bool TTabStrings::UpdateWindowItem(HWND Wnd, int Index)
{
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    String text = tabs_[static_cast<size_t>(Index)].Text;
    item.pszText = text.data();
    item.iImage = owner_->GetImageIndex(Index);
    return SendMessageA(Wnd, TCM_SETITEMA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&item)) != 0;
}

String TTabStrings::Get(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        TabError(IndexText("Failed to retrieve tab at index ", Index));
    return tabs_[static_cast<size_t>(Index)].Text;
}

int TTabStrings::GetCount() const { return static_cast<int>(tabs_.size()); }

TObject *TTabStrings::GetItemObject(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        TabError(IndexText("Failed to get object at index ", Index));
    return tabs_[static_cast<size_t>(Index)].Object;
}

// The object lives in memory alone: the window is not told, and Changed is not called because
// nothing visible depends on it.
void TTabStrings::PutObject(int Index, TObject *AObject)
{
    if (Index < 0 || Index >= GetCount())
        TabError(IndexText("Failed to set object at index ", Index));
    tabs_[static_cast<size_t>(Index)].Object = AObject;
}

// Replaces the text in memory first, because UpdateWindowItem reads it from there. The tab's
// object stays as it was.
void TTabStrings::Put(int Index, const String &S)
{
    if (Index < 0 || Index >= GetCount())
        TabError(TabText("Failed to set tab ", S, Index));
    tabs_[static_cast<size_t>(Index)].Text = S;
    if (HWND wnd = Window(); wnd && !UpdateWindowItem(wnd, Index))
        TabError(TabText("Failed to set tab ", S, Index));
    Changed();
}

void TTabStrings::Insert(int Index, const String &S)
{
    // Index may equal the count, which appends: with three tabs, 3 is accepted and 4 raises.
    if (Index < 0 || Index > GetCount())
        TabError(TabText("Failed to set tab ", S, Index));
    // The entry goes in before the window is asked, since InsertIntoWindow takes the text from it.
    // Without a window the entry simply waits for CreateWnd.
    tabs_.insert(tabs_.begin() + Index, TTab{S, nullptr});
    if (HWND wnd = Window(); wnd && !InsertIntoWindow(wnd, Index)) {
        // Undoes the insertion before raising, so the list does not keep a tab that the window
        // refused.
        tabs_.erase(tabs_.begin() + Index);
        TabError(TabText("Failed to set tab ", S, Index));
    }
    Changed();
}

void TTabStrings::Delete(int Index)
{
    if (Index < 0 || Index >= GetCount())
        TabError(IndexText("Failed to delete tab at index ", Index));
    // The window goes first here: if it refuses, the exception leaves the list untouched and the
    // two still agree.
    if (HWND wnd = Window(); wnd && !SendMessageA(wnd, TCM_DELETEITEM, static_cast<WPARAM>(Index), 0))
        TabError(IndexText("Failed to delete tab at index ", Index));
    tabs_.erase(tabs_.begin() + Index);
    Changed();
}

void TTabStrings::Clear()
{
    // Same order as in Delete: the texts are dropped only after the window has dropped its tabs.
    if (HWND wnd = Window(); wnd && !SendMessageA(wnd, TCM_DELETEALLITEMS, 0, 0))
        TabError("Failed to clear tab control");
    tabs_.clear();
    Changed();
}

void TTabStrings::SetUpdateState(bool Updating) { owner_->TabsUpdating(Updating); }

// Ends each successful change of the list. During an update the control is not notified; the call
// TabsUpdating makes at the end covers the whole batch.
void TTabStrings::Changed()
{
    if (!owner_->UpdatingTabs())
        owner_->TabsChanged();
}

// ---- TCustomTabControl -----------------------------------------------------------------

TCustomTabControl::TCustomTabControl(TComponent *AOwner)
    : TWinControl(AOwner), tabs_(std::make_unique<TTabStrings>(this)), canvas_(std::make_unique<TControlCanvas>()),
      imageLink_(std::make_unique<TChangeLink>())
{
    canvas_->SetControl(this);
    // Changes inside the image list come back through this link to ImageListChange, once SetImages
    // has registered it with a list.
    imageLink_->OnChange = TNotifyEvent(this, &TCustomTabControl::ImageListChange);
    width_ = 289;
    height_ = 193;
    controlStyle_ = {csAcceptsControls, csDoubleClicks};
    SetTabStop(true);
}

TCustomTabControl::~TCustomTabControl()
{
    // The link belongs to this control while the image list does not, so the list must forget the
    // link before the link is freed.
    if (images_)
        images_->UnRegisterChanges(imageLink_.get());
    imageLink_->OnChange = TNotifyEvent();
}

// Turns the fields into native window styles. Setters whose style is applied only here have to
// call RecreateWnd to make it take effect.
void TCustomTabControl::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    // Registers the native tab class, which must exist before CreateSubClass refers to it.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    CreateSubClass(Params, WC_TABCONTROLA);
    Params.Style |= WS_CLIPCHILDREN;
    // Both tables are indexed by the enum values, so their order must follow TTabPosition and
    // TTabStyle: tpRight is 3 and picks TCS_VERTICAL | TCS_RIGHT. A new enum value needs an entry
    // here.
    static const DWORD positions[] = {0, TCS_BOTTOM, TCS_VERTICAL, TCS_VERTICAL | TCS_RIGHT};
    static const DWORD styles[] = {TCS_TABS, TCS_BUTTONS, TCS_BUTTONS | TCS_FLATBUTTONS};
    Params.Style |= positions[tabPosition_] | styles[style_];
    if (raggedRight_)
        Params.Style |= TCS_RAGGEDRIGHT;
    if (!TabStop())
        Params.Style |= TCS_FOCUSNEVER;
    if (multiLine_)
        Params.Style |= TCS_MULTILINE;
    if (multiSelect_)
        Params.Style |= TCS_MULTISELECT;
    if (ownerDraw_)
        Params.Style |= TCS_OWNERDRAWFIXED;
    // The style depends on the width alone; a fixed height needs no style bit. This is why
    // SetTabWidth sometimes recreates the window and SetTabHeight does not.
    if (tabWidth_ != 0)
        Params.Style |= TCS_FIXEDWIDTH;
    if (hotTrack_ && !ComponentState().Contains(csDesigning))
        Params.Style |= TCS_HOTTRACK;
    if (scrollOpposite_)
        Params.Style |= TCS_SCROLLOPPOSITE;
    // Without the two redraw flags a change of size does not repaint the whole window; CS_DBLCLKS
    // makes Windows send double-click messages.
    Params.WindowClass.style = (Params.WindowClass.style & ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW)) | CS_DBLCLKS;
}

// Fills a new window from memory: image list and tab size first, then the tabs, then the
// selection, which can only name a tab already inserted.
void TCustomTabControl::CreateWnd()
{
    TWinControl::CreateWnd();
    HWND wnd = WindowHandle();
    if (images_)
        SendMessageA(wnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_->Handle()));
    if (tabWidth_ != 0 || tabHeight_ != 0)
        UpdateTabSize();
    // Calls InsertIntoWindow directly rather than Insert, as the entries are already in the list;
    // the layout is then renewed once at the end instead of per tab.
    for (int i = 0; i < tabs_->Count(); ++i)
        if (!tabs_->InsertIntoWindow(wnd, i))
            TabError(TabText("Failed to set tab ", tabs_->Strings(i), i));
    if (!tabs_->tabs_.empty()) {
        SendMessageA(wnd, TCM_SETCURSEL, static_cast<WPARAM>(savedTabIndex_), 0);
        TabsChanged();
    }
}

void TCustomTabControl::DestroyWnd()
{
    // Must run before the base destroys the window, the only holder of the current selection.
    // CreateWnd gives this value to the next window.
    savedTabIndex_ = static_cast<int>(SendMessageA(WindowHandle(), TCM_GETCURSEL, 0, 0));
    TWinControl::DestroyWnd();
}

void TCustomTabControl::Loaded()
{
    TWinControl::Loaded();
    // Tabs put into the window earlier got the image index valid at that moment; once loading is
    // over each one is asked for again.
    if (images_)
        UpdateTabImages();
}

// The window is the authority while it exists; savedTabIndex_ may be stale then and counts only
// without a window.
int TCustomTabControl::GetTabIndex()
{
    if (!HandleAllocated())
        return savedTabIndex_;
    return static_cast<int>(SendMessageA(WindowHandle(), TCM_GETCURSEL, 0, 0));
}

void TCustomTabControl::SetTabIndex(int Value)
{
    if (!HandleAllocated()) {
        // Without a window the range is checked here, and a bad index is ignored: with three tabs
        // and 1 saved, 2 and -1 are taken, while 5 leaves 1.
        savedTabIndex_ = Value >= -1 && Value < tabs_->Count() ? Value : savedTabIndex_;
        return;
    }
    // The native control sends no TCN_SELCHANGING or TCN_SELCHANGE for this message, so setting
    // the index from code raises neither OnChanging nor OnChange. A caller that wants them must
    // call CanChange and Change, as CMDialogChar does.
    SendMessageA(WindowHandle(), TCM_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

bool TCustomTabControl::CanChange()
{
    // Starts as true, so the change goes ahead unless a handler clears it.
    bool allow = true;
    OnChanging(this, allow);
    return allow;
}

void TCustomTabControl::Change()
{
    if (!ComponentState().Contains(csDestroying))
        OnChange(this);
}

// A tab's image defaults to its own index: tab 2 shows image 2 unless OnGetImageIndex writes
// another number into the reference.
int TCustomTabControl::GetImageIndex(int TabIndex)
{
    int index = TabIndex;
    OnGetImageIndex(this, TabIndex, index);
    return index;
}

void TCustomTabControl::DrawTab(int TabIndex, const TRect &Rect, bool Active)
{
    if (OnDrawTab.Assigned())
        OnDrawTab(this, TabIndex, Rect, Active);
    else
        canvas_->FillRect(Rect);
}

// Sends only the image, as the mask says, so the texts stay as they are. Without a window just the
// layout step at the end is left.
void TCustomTabControl::UpdateTabImages()
{
    if (HWND wnd = WindowHandle())
        for (int i = 0; i < tabs_->Count(); ++i) {
            TCITEMA item{};
            item.mask = TCIF_IMAGE;
            item.iImage = GetImageIndex(i);
            if (!SendMessageA(wnd, TCM_SETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)))
                TabError(TabText("Failed to set tab ", tabs_->Strings(i), i));
        }
    TabsChanged();
}

void TCustomTabControl::TabsChanged()
{
    // Nothing is laid out during a batch update, destruction or state reading. TabsUpdating clears
    // the flag before it calls here, otherwise the closing call would be dropped too.
    if (updatingTabs_ || ComponentState().Contains(csDestroying) || ControlState().Contains(csReadingState))
        return;
    if (HWND wnd = WindowHandle())
        SendMessageA(wnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(), Height()));
    // The strip may have grown or shrunk, so the child controls are aligned again, within the
    // rectangle that AdjustClientRect takes from DisplayRect.
    Realign();
}

void TCustomTabControl::TabsUpdating(bool Updating)
{
    updatingTabs_ = Updating;
    if (!Updating)
        TabsChanged();
}

// -- geometry

TRect TCustomTabControl::DisplayRect()
{
    TRect r = ClientRect();
    if (HWND wnd = WindowHandle()) {
        RECT rc = r;
        // FALSE asks for the display area that belongs to a given window rectangle; TRUE would
        // compute the reverse.
        SendMessageA(wnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
        r = rc;
        r.Top += 2;
    }
    return r;
}

void TCustomTabControl::AdjustClientRect(TRect &Rect)
{
    // Replaces the incoming rectangle instead of narrowing it; the base then adjusts the result.
    Rect = DisplayRect();
    TWinControl::AdjustClientRect(Rect);
}

TRect TCustomTabControl::TabRect(int Index)
{
    // Stays all zero when there is no window to ask.
    RECT r{};
    if (HWND wnd = WindowHandle())
        SendMessageA(wnd, TCM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    return r;
}

int TCustomTabControl::RowCount()
{
    HWND wnd = WindowHandle();
    return wnd ? static_cast<int>(SendMessageA(wnd, TCM_GETROWCOUNT, 0, 0)) : 0;
}

int TCustomTabControl::IndexOfTabAt(int X, int Y)
{
    HWND wnd = WindowHandle();
    // Points outside the client area are answered with -1 without asking the native control.
    if (!wnd || !ClientRect().Contains(TPoint(X, Y)))
        return -1;
    TCHITTESTINFO info{};
    info.pt = POINT{X, Y};
    return static_cast<int>(SendMessageA(wnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
}

// Translates the native hit flags into the set. The set is empty without a window or outside the
// client area, which differs from htNowhere, a point inside the area that hits no tab.
THitTests TCustomTabControl::GetHitTestInfoAt(int X, int Y)
{
    THitTests result;
    HWND wnd = WindowHandle();
    if (!wnd || !ClientRect().Contains(TPoint(X, Y)))
        return result;
    TCHITTESTINFO info{};
    info.pt = POINT{X, Y};
    if (SendMessageA(wnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)) == -1)
        result.Include(htNowhere);
    if (info.flags & TCHT_NOWHERE)
        result.Include(htNowhere);
    const bool icon = (info.flags & TCHT_ONITEMICON) != 0;
    const bool label = (info.flags & TCHT_ONITEMLABEL) != 0;
    // TCHT_ONITEM is the icon and label bits together, meaning on the tab but on neither part in
    // particular; so both bits give htOnItem alone, while a single bit also adds htOnIcon or
    // htOnLabel.
    if (icon && label) {
        result.Include(htOnItem);
    } else if (icon || label) {
        result.Include(htOnItem);
        result.Include(icon ? htOnIcon : htOnLabel);
    }
    return result;
}

// Clicks the arrows of the strip's own up-down child by sending it mouse messages, one press and
// release per step. Where no such child exists the call does nothing.
void TCustomTabControl::ScrollTabs(int Delta)
{
    HWND wnd = WindowHandle();
    HWND scroller = wnd ? FindWindowExA(wnd, nullptr, UPDOWN_CLASSA, nullptr) : nullptr;
    if (!scroller)
        return;
    RECT r;
    GetClientRect(scroller, &r);
    // The point lies two pixels inside the left or right end: in a scroller 40 wide, Delta -3
    // clicks three times at x = 2 and Delta 2 clicks twice at x = 38.
    const LPARAM at = MAKELPARAM(Delta < 0 ? r.left + 2 : r.right - 2, r.top + 2);
    for (int i = 0; i < std::abs(Delta); ++i) {
        SendMessageA(scroller, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(scroller, WM_LBUTTONUP, 0, at);
    }
}

// -- the styles

void TCustomTabControl::SetHotTrack(bool Value)
{
    if (hotTrack_ == Value)
        return;
    hotTrack_ = Value;
    RecreateWnd();
}

void TCustomTabControl::SetMultiSelect(bool Value)
{
    if (multiSelect_ == Value)
        return;
    multiSelect_ = Value;
    RecreateWnd();
}

void TCustomTabControl::SetOwnerDraw(bool Value)
{
    if (ownerDraw_ == Value)
        return;
    ownerDraw_ = Value;
    RecreateWnd();
}

// Changes the field without touching the window, so that SetTabPosition can combine it with its
// own change and recreate the window once.
void TCustomTabControl::InternalSetMultiLine(bool Value)
{
    if (multiLine_ == Value)
        return;
    // Vertical tabs require several rows, so the position has to change before MultiLine can be
    // turned off.
    if (!Value && (tabPosition_ == tpLeft || tabPosition_ == tpRight))
        TabError("MultiLine must be True when TabPosition is tpLeft or tpRight");
    multiLine_ = Value;
    // ScrollOpposite cannot stand without MultiLine; SetScrollOpposite keeps the same rule from
    // the other side.
    if (!Value)
        scrollOpposite_ = false;
}

void TCustomTabControl::SetMultiLine(bool Value)
{
    // Tested here as well as in InternalSetMultiLine, because an unchanged value must not recreate
    // the window.
    if (multiLine_ == Value)
        return;
    InternalSetMultiLine(Value);
    RecreateWnd();
}

void TCustomTabControl::SetRaggedRight(bool Value)
{
    if (raggedRight_ == Value)
        return;
    raggedRight_ = Value;
    // This style is changed on the living window, without RecreateWnd. Without a window the field
    // is enough, since CreateParams reads it.
    if (HWND wnd = WindowHandle()) {
        LONG_PTR style = GetWindowLongPtrA(wnd, GWL_STYLE);
        style = Value ? (style | TCS_RAGGEDRIGHT) : (style & ~static_cast<LONG_PTR>(TCS_RAGGEDRIGHT));
        SetWindowLongPtrA(wnd, GWL_STYLE, style);
    }
}

void TCustomTabControl::SetScrollOpposite(bool Value)
{
    if (scrollOpposite_ == Value)
        return;
    scrollOpposite_ = Value;
    if (Value)
        multiLine_ = true;
    RecreateWnd();
}

void TCustomTabControl::SetStyle(TTabStyle Value)
{
    if (style_ == Value)
        return;
    // Checks against tpTop, so the button styles are refused with tabs at the bottom too.
    // SetTabPosition holds the matching check, and to change both the one going back to its
    // default must come first.
    if (Value != tsTabs && tabPosition_ != tpTop)
        throw EInvalidOperation("Tab style incompatible with current tab position");
    style_ = Value;
    RecreateWnd();
}

void TCustomTabControl::SetTabPosition(TTabPosition Value)
{
    if (tabPosition_ == Value)
        return;
    if (Value != tpTop && style_ != tsTabs)
        throw EInvalidOperation("Tab position incompatible with current tab style");
    tabPosition_ = Value;
    // Side tabs switch MultiLine on by themselves; going back to top or bottom leaves it on.
    if (Value == tpLeft || Value == tpRight)
        InternalSetMultiLine(true);
    RecreateWnd();
}

void TCustomTabControl::SetTabWidth(int Value)
{
    if (tabWidth_ == Value)
        return;
    // The field is a short, so the upper limit 0x7FFF (32767) keeps the cast below from losing
    // bits.
    if (Value < 0 || Value > 0x7FFF)
        throw EInvalidOperation(String(ClassName()).append(" property out of range"));
    // TCS_FIXEDWIDTH comes and goes with a nonzero width: 0 to 80 or 80 to 0 recreates the window,
    // while 80 to 100 only sends the new size. The old width must be looked at before it is
    // overwritten.
    const bool recreate = tabWidth_ == 0 || Value == 0;
    tabWidth_ = static_cast<short>(Value);
    if (recreate)
        RecreateWnd();
    else
        UpdateTabSize();
}

void TCustomTabControl::SetTabHeight(int Value)
{
    if (tabHeight_ == Value)
        return;
    if (Value < 0 || Value > 0x7FFF)
        throw EInvalidOperation(String(ClassName()).append(" property out of range"));
    tabHeight_ = static_cast<short>(Value);
    UpdateTabSize();
}

// Sends both sizes in one message, so changing one repeats the other. While the component is being
// read, the layout step is left out.
void TCustomTabControl::UpdateTabSize()
{
    if (HWND wnd = WindowHandle())
        SendMessageA(wnd, TCM_SETITEMSIZE, 0, MAKELPARAM(tabWidth_, tabHeight_));
    if (!ComponentState().Contains(csReading))
        TabsChanged();
}

// -- images

void TCustomTabControl::SetImages(TCustomImageList *Value)
{
    if (images_ == Value || ComponentState().Contains(csDestroying))
        return;
    // The old list is released completely, both link and free notification, before the pointer is
    // replaced; otherwise it would go on reporting to this control.
    if (images_) {
        images_->UnRegisterChanges(imageLink_.get());
        RemoveFreeNotification(images_);
    }
    images_ = Value;
    if (Value) {
        Value->RegisterChanges(imageLink_.get());
        // Asks to be told when the list is freed; Notification then clears images_, so no pointer
        // to a dead list remains.
        FreeNotification(Value);
    }
    if (HWND wnd = WindowHandle())
        SendMessageA(wnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Value ? Value->Handle() : nullptr));
    TabsChanged();
}

// Hands over the handle again, because a changed image list may have a new one.
void TCustomTabControl::ImageListChange(TObject *)
{
    if (HWND wnd = WindowHandle())
        SendMessageA(wnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_ ? images_->Handle() : nullptr));
}

void TCustomTabControl::Notification(TComponent *AComponent, TOperation Operation)
{
    // Reached for other components too, hence the comparison. SetImages(nullptr) also takes the
    // list away from the window.
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == images_)
        SetImages(nullptr);
}

// -- messages

LRESULT TCustomTabControl::SelChanging() { return CanChange() ? 0 : 1; }

void TCustomTabControl::SelChanged() { Change(); }

void TCustomTabControl::CNNotify(TMessage &Message)
{
    const auto *hdr = reinterpret_cast<const NMHDR *>(Message.LParam);
    if (!hdr)
        return;
    // The result goes back to the native control: nonzero from SelChanging keeps the old
    // selection, and then no TCN_SELCHANGE follows.
    if (hdr->code == static_cast<UINT>(TCN_SELCHANGING))
        Message.Result = SelChanging();
    else if (hdr->code == static_cast<UINT>(TCN_SELCHANGE))
        SelChanged();
}

void TCustomTabControl::CNDrawItem(TMessage &Message)
{
    const DRAWITEMSTRUCT *dis = TWMDrawItem{Message}.DrawItemStruct();
    if (!dis)
        return;
    // Locals are destroyed in reverse order, so the canvas scope ends before the saved DC does;
    // keep these two lines in this order.
    TSavedDC saved(dis->hDC);
    TCanvasDCScope scope(canvas_.get(), dis->hDC);
    // The control's own font and brush are set for each tab, so nothing a handler set for the tab
    // before carries over, and the default DrawTab fills with the control's brush.
    canvas_->Font()->Assign(Font());
    canvas_->Brush()->Assign(Brush());
    DrawTab(static_cast<int>(dis->itemID), TRect(dis->rcItem), (dis->itemState & ODS_SELECTED) != 0);
    Message.Result = TRUE;
}

// Selects the first tab whose text has the typed accelerator, provided it may be shown and the
// control can take the focus. With no match the base handles the character.
void TCustomTabControl::CMDialogChar(TMessage &Message)
{
    for (int i = 0; i < tabs_->Count(); ++i) {
        if (!IsAccel(static_cast<Word>(Message.WParam), tabs_->Strings(i)) || !CanShowTab(i) || !CanFocus())
            continue;
        // Marked as handled even if the tab is already selected or CanChange refuses, so the
        // character goes no further.
        Message.Result = 1;
        // Asks and tells by hand, in the order a mouse click would: CanChange, the selection, then
        // Change.
        if (GetTabIndex() != i && CanChange()) {
            SetTabIndex(i);
            Change();
        }
        return;
    }
    TWinControl::CMDialogChar(Message);
}

void TCustomTabControl::CMFontChanged(TMessage &Message)
{
    TWinControl::CMFontChanged(Message);
    // The size of the tabs follows the font, so the strip and the children are laid out again.
    TabsChanged();
}

// TCS_FOCUSNEVER is set from TabStop in CreateParams, so the window is recreated; not at design
// time.
void TCustomTabControl::CMTabStopChanged(TMessage &)
{
    if (!ComponentState().Contains(csDesigning))
        RecreateWnd();
}

// Takes the messages handled here and leaves all others to the base. Those cases do not call the
// base, so an override of CNNotify or CNDrawItem decides alone what happens.
void TCustomTabControl::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case CN_NOTIFY:
        CNNotify(Message);
        break;
    case CN_DRAWITEM:
        CNDrawItem(Message);
        break;
    case CM_TABSTOPCHANGED:
        CMTabStopChanged(Message);
        break;
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}

// ---- Published properties ---------------------------------------------------------------

namespace {
// The names stand in the order of the enum's constants; keep both in step when one changes.
const auto enumTabPosition = RegisterEnum<TTabPosition>("TTabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"});
const auto enumTabStyle = RegisterEnum<TTabStyle>("TTabStyle", {"tsTabs", "tsButtons", "tsFlatButtons"});

const auto registeredTabStrings = RegisterClassInfo<TTabStrings, TStrings>("TTabStrings");

// The defaults given here equal the initial values of the fields in the class, and the ranges
// equal the checks in SetTabWidth and SetTabHeight; change them together.
const auto registeredCustomTabControl = RegisterClassInfo<TCustomTabControl, TWinControl>("TCustomTabControl")
    .Bool("HotTrack", &TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack, false)
    .Object("Images", &TCustomTabControl::Images, &TCustomTabControl::SetImages)
    .Bool("MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine, false)
    .Bool("OwnerDraw", &TCustomTabControl::OwnerDraw, &TCustomTabControl::SetOwnerDraw, false)
    .Bool("RaggedRight", &TCustomTabControl::RaggedRight, &TCustomTabControl::SetRaggedRight, false)
    .Bool("ScrollOpposite", &TCustomTabControl::ScrollOpposite, &TCustomTabControl::SetScrollOpposite, false)
    .Enum("Style", &TCustomTabControl::Style, &TCustomTabControl::SetStyle, tsTabs)
    .Int("TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight, 0)
    .Range(0, 0x7FFF)
    .Enum("TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition, tpTop)
    .Int("TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth, 0)
    .Range(0, 0x7FFF)
    .Event("OnChange", &TCustomTabControl::OnChange)
    .Event("OnChanging", &TCustomTabControl::OnChanging)
    .Event("OnDrawTab", &TCustomTabControl::OnDrawTab)
    .Event("OnGetImageIndex", &TCustomTabControl::OnGetImageIndex);

// Tabs stands before TabIndex: without a window SetTabIndex ignores an index beyond the present
// tabs, so the texts must be there first.
const auto registeredTabControl = RegisterClassInfo<TTabControl, TCustomTabControl>("TTabControl")
    .Object("Tabs", &TCustomTabControl::Tabs, &TCustomTabControl::SetTabs)
    .Int("TabIndex", &TCustomTabControl::GetTabIndex, &TCustomTabControl::SetTabIndex, -1);
} // namespace
