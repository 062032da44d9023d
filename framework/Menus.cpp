// Menus: the shared parts of the unit: the hidden window that owns popup
// menus, owner-drawn measuring and drawing handed to the items, shortcuts,
// the menus themselves (TMenu, TMainMenu, TPopupMenu) and their published
// properties. The items live in Menus_Items.cpp.
#include "Menus.h"
#include <algorithm>
#include "Forms.h"
#include "Menus_Internal.h"
#include "TypInfo.h"

namespace {

// Every live popup menu (their commands come through the popup list window).
std::vector<TPopupMenu *> &PopupMenus()
{
    // Built on first use, so a popup menu constructed during static initialisation already finds
    // its list. TPopupMenu's constructor and destructor keep it up to date.
    static std::vector<TPopupMenu *> menus;
    return menus;
}

// The hidden window owning popup menus.
LRESULT CALLBACK PopupListProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage message{Msg, WParam, LParam, 0};
    // An exception must not leave a window procedure and run through the system's frames, so those
    // of event handlers end here.
    try {
        switch (Msg) {
        case WM_COMMAND:
            // The loop walks a copy, because a click handler may create or free popup menus and so
            // change the list. The first menu that knows the command ends the search.
            for (TPopupMenu *menu : std::vector<TPopupMenu *>(PopupMenus()))
                if (menu->DispatchCommand(LOWORD(WParam)))
                    return 0;
            break;
        case WM_INITMENUPOPUP:
            for (TPopupMenu *menu : std::vector<TPopupMenu *>(PopupMenus()))
                if (menu->DispatchPopup(reinterpret_cast<HMENU>(WParam)))
                    return 0;
            break;
        case WM_MEASUREITEM: {
            MEASUREITEMSTRUCT *mis = TWMMeasureItem{message}.MeasureItemStruct();
            // An item that is not found falls through to DefWindowProcA, as does a message meant
            // for a control rather than a menu.
            if (mis && mis->CtlType == ODT_MENU && MeasureMenuItem(Wnd, mis))
                return TRUE;
            break;
        }
        case WM_DRAWITEM: {
            DRAWITEMSTRUCT *dis = TWMDrawItem{message}.DrawItemStruct();
            if (dis && dis->CtlType == ODT_MENU && DrawMenuItem(dis, false))
                return TRUE;
            break;
        }
        case WM_MENUSELECT:
            if (Application) {
                TMenuItem *item = nullptr;
                for (TPopupMenu *menu : PopupMenus())
                    if ((item = menu->FindSelectedItem(message)))
                        break;
                // With no item found the hint becomes empty, which also clears the last one when
                // the menu closes.
                Application->SetHint(item ? item->Hint() : String());
            }
            break;
        default:
            break;
        }
    } catch (...) {
        if (Application)
            Application->HandleException(nullptr);
        return 0;
    }
    return DefWindowProcA(Wnd, Msg, WParam, LParam);
}

} // namespace

HWND PopupListWindow()
{
    static HWND wnd = nullptr;
    // A window that has been destroyed meanwhile is replaced, so callers should ask here each time
    // instead of keeping the handle.
    if (wnd && IsWindow(wnd))
        return wnd;
    wnd = AllocateHWnd("TPopupList", PopupListProc);
    return wnd;
}

TOwnerDrawState OwnerDrawStateFromItemState(UINT ItemState)
{
    TOwnerDrawState s;
    // Each bit is tested by itself, since several states can hold at once, such as selected and
    // grayed.
    if (ItemState & ODS_SELECTED) s.Include(odSelected);
    if (ItemState & ODS_GRAYED) s.Include(odGrayed);
    if (ItemState & ODS_DISABLED) s.Include(odDisabled);
    if (ItemState & ODS_CHECKED) s.Include(odChecked);
    if (ItemState & ODS_FOCUS) s.Include(odFocused);
    if (ItemState & ODS_DEFAULT) s.Include(odDefault);
    if (ItemState & ODS_HOTLIGHT) s.Include(odHotLight);
    if (ItemState & ODS_INACTIVE) s.Include(odInactive);
    if (ItemState & ODS_NOACCEL) s.Include(odNoAccel);
    if (ItemState & ODS_NOFOCUSRECT) s.Include(odNoFocusRect);
    if (ItemState & ODS_COMBOBOXEDIT) s.Include(odComboBoxEdit);
    return s;
}

bool MeasureMenuItem(HWND Wnd, MEASUREITEMSTRUCT *Mis)
{
    TMenuItem *item = TMenuItem::FromItemData(Mis->itemData);
    if (!item)
        return false;
    // The item gets the sizes from the system as starting values and changes them through the
    // references.
    int w = static_cast<int>(Mis->itemWidth), h = static_cast<int>(Mis->itemHeight);
    {
        // The inner block ends the canvas's use of the DC before the DC itself is released: the
        // objects go in reverse order of their declaration.
        TWindowDC dc(Wnd);
        TCanvas canvas;
        TCanvasDCScope scope(&canvas, dc.Handle());
        item->MeasureItem(&canvas, w, h);
    }
    // A negative size would turn into a huge one in the cast to UINT (-1 into 4294967295), so it
    // is raised to 0 first.
    Mis->itemWidth = static_cast<UINT>(std::max(w, 0));
    Mis->itemHeight = static_cast<UINT>(std::max(h, 0));
    return true;
}

bool DrawMenuItem(DRAWITEMSTRUCT *Dis, bool TopLevel)
{
    TMenuItem *item = TMenuItem::FromItemData(Dis->itemData);
    if (!item)
        return false;
    // The clip the drawing leaves outlives the DC's restoration.
    struct TKeptClip {
        // GetClipRgn copies into a region that must already exist, hence this empty one.
        HRGN Rgn = CreateRectRgn(0, 0, 0, 0);
        bool Set = false;
        ~TKeptClip()
        {
            if (Rgn)
                DeleteObject(Rgn);
        }
    } clip;
    {
        // The item may change fonts, colours and the clip of the DC; the saved state comes back
        // when this block ends.
        TSavedDC saved(Dis->hDC);
        TCanvas canvas;
        TCanvasDCScope scope(&canvas, Dis->hDC);
        TOwnerDrawState state = OwnerDrawStateFromItemState(Dis->itemState);
        // Wine does not tell an owner-drawn item that it is its menu's
        // default (ODS_DEFAULT); the item knows it.
        if (item->Default())
            state.Include(odDefault);
        item->AdvancedDrawItem(&canvas, Dis->rcItem, state, TopLevel);
        // Read while the drawing's clip is still in force. GetClipRgn returns 1 only when there is
        // one; 0 means no clip and -1 an error, and then nothing is put back below.
        clip.Set = clip.Rgn && GetClipRgn(Dis->hDC, clip.Rgn) == 1;
    }
    // Put on after the restoration, so an area the drawing excluded stays excluded for what is
    // painted next. SelectClipRgn takes a copy, so the region can be deleted on return.
    if (clip.Set)
        SelectClipRgn(Dis->hDC, clip.Rgn);
    return true;
}

// ---- Shortcuts --------------------------------------------------------------------

TShortCut ShortCut(Word Key, TShiftState Shift)
{
    // The key has the low byte to itself and the modifier flags lie above it, so a larger code
    // would mix with them. The result 0 stands for no shortcut.
    if (Key & 0xFF00)
        return 0;
    TShortCut s = Key;
    if (Shift.Contains(ssShift)) s |= scShift;
    if (Shift.Contains(ssCtrl)) s |= scCtrl;
    if (Shift.Contains(ssAlt)) s |= scAlt;
    return s;
}

void ShortCutToKey(TShortCut ShortCut, Word &Key, TShiftState &Shift)
{
    // The reverse of ShortCut: the low byte is the key, and the flags above it fill a fresh set.
    Key = ShortCut & 0xFF;
    Shift = TShiftState();
    if (ShortCut & scShift) Shift.Include(ssShift);
    if (ShortCut & scCtrl) Shift.Include(ssCtrl);
    if (ShortCut & scAlt) Shift.Include(ssAlt);
}

namespace {
struct KeyName {
    Word key;
    const char *name;
};
// Used in both directions, for showing a shortcut and for reading one, so a changed name also
// changes the text that TextToShortCut understands.
const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"}, {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},
    {VK_HOME, "Home"}, {VK_LEFT, "Left"}, {VK_UP, "Up"}, {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"}, {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

String KeyText(Word key)
{
    // For digits and letters the virtual key code is the character's own ASCII code.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return String(1, static_cast<char>(key));
    // Numbers count from the first key of the block: VK_F5 is VK_F1 + 4 and gives "F5", while
    // VK_NUMPAD3 gives "Num 3".
    if (key >= VK_F1 && key <= VK_F24)
        return "F" + std::to_string(key - VK_F1 + 1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return "Num " + std::to_string(key - VK_NUMPAD0);
    for (const KeyName &k : kKeyNames)
        if (k.key == key)
            return k.name;
    return String();
}
} // namespace

String ShortCutToText(TShortCut ShortCut)
{
    const String key = KeyText(ShortCut & 0xFF);
    // A key without a name gives an empty text, even when modifiers are set.
    if (key.empty())
        return String();
    String s;
    // The order is fixed, whatever order a text was read in: "Ctrl+Shift+S" comes back as
    // "Shift+Ctrl+S".
    if (ShortCut & scShift) s += "Shift+";
    if (ShortCut & scCtrl) s += "Ctrl+";
    if (ShortCut & scAlt) s += "Alt+";
    return s + key;
}

TShortCut TextToShortCut(const String &Text)
{
    String rest = Text;
    TShortCut shift = 0;
    auto eat = [&rest](const char *prefix) {
        const size_t n = std::strlen(prefix);
        // Something must remain after the prefix. For "Ctrl+" alone nothing is removed, no key has
        // that name, and the result is 0.
        if (rest.size() > n && _strnicmp(rest.c_str(), prefix, n) == 0) {
            rest.erase(0, n);
            return true;
        }
        return false;
    };
    // Passes repeat until one removes nothing, which allows any order of modifiers: in
    // "Alt+Ctrl+Del" the first pass takes "Alt+", the second "Ctrl+", and "Del" is left for the
    // lookup.
    for (bool more = true; more;) {
        more = false;
        if (eat("Shift+")) { shift |= scShift; more = true; }
        if (eat("Ctrl+")) { shift |= scCtrl; more = true; }
        if (eat("Alt+")) { shift |= scAlt; more = true; }
    }
    // Names are compared with those KeyText makes, ignoring case, so reading and showing cannot
    // drift apart. The search starts at 8, VK_BACK, the lowest code with a name.
    for (Word key = 8; key <= 255; ++key) {
        const String name = KeyText(key);
        if (!name.empty() && _stricmp(name.c_str(), rest.c_str()) == 0)
            return shift | key;
    }
    return 0;
}

// ---- TMenu ------------------------------------------------------------------------------

TMenu::TMenu(TComponent *AOwner) : TComponent(AOwner), items_(new TMenuItem(nullptr))
{
    // The root item stands for the menu itself. It has no parent, and the searches and dispatching
    // below tell it from real items by that.
    items_->menu_ = this;
}

TMenu::~TMenu()
{
    // A bar showing this menu's items lets them go first (their submenus
    // go with the items).
    if (mergedInto_)
        mergedInto_->Merge(nullptr);
    if (merged_) {
        // The link is cut directly, because Merge(nullptr) would also report a change from a menu
        // that is being destroyed.
        merged_->mergedInto_ = nullptr;
        merged_ = nullptr;
        if (items_->handle_)
            MenusInternal::RemoveItemEntries(items_->handle_);
    }
    delete items_;
}

std::vector<TMenuItem *> MergeByGroupIndex(const std::vector<TMenuItem *> &Own, const std::vector<TMenuItem *> &Merged)
{
    std::vector<TMenuItem *> bar;
    bar.reserve(Own.size() + Merged.size());
    size_t next = 0;
    for (TMenuItem *own : Own) {
        const Byte group = own->GroupIndex();
        // Own groups 0, 1, 3 and merged groups 1, 2 give own 0, merged 1, merged 2, own 3: merged
        // items go in before the first own item of a higher group, and own 1 is dropped because
        // the merged menu has that group too.
        while (next < Merged.size() && Merged[next]->GroupIndex() <= group)
            bar.push_back(Merged[next++]);
        const bool replaced = std::any_of(Merged.begin(), Merged.end(),
                                          [group](const TMenuItem *m) { return m->GroupIndex() == group; });
        if (!replaced)
            bar.push_back(own);
    }
    // Merged items whose group is above that of the last own item are still waiting and go to the
    // end.
    bar.insert(bar.end(), Merged.begin() + static_cast<std::ptrdiff_t>(next), Merged.end());
    return bar;
}

std::vector<TMenuItem *> TMenu::BarItems() const
{
    if (!merged_)
        return items_->items_;
    // The bar is worked out anew on each call; neither menu's own item list is changed by a merge.
    return MergeByGroupIndex(items_->items_, merged_->items_->items_);
}

void TMenu::Merge(TMenu *Menu)
{
    // A menu cannot be merged into itself; asking for it undoes the present merge.
    if (Menu == this)
        Menu = nullptr;
    // Asking again for the same menu stops here and reports no change, so callers may repeat the
    // call freely.
    if (merged_ == Menu)
        return;
    if (merged_)
        merged_->mergedInto_ = nullptr;
    // A menu is shown in one bar at a time, so its former host lets go first. That nested call
    // also clears the menu's mergedInto_, which is set anew below.
    if (Menu && Menu->mergedInto_)
        Menu->mergedInto_->Merge(nullptr);
    merged_ = Menu;
    if (Menu)
        Menu->mergedInto_ = this;
    // Reported last, when the links on both sides agree and BarItems gives the new bar.
    items_->MenuChanged(true);
}

void TMenu::Unmerge(TMenu *Menu)
{
    // Does nothing unless Menu is the one merged at present, so a late call cannot undo a newer
    // merge.
    if (Menu && merged_ == Menu)
        Merge(nullptr);
}

void TMenu::SetWindowHandle(HWND Value)
{
    windowHandle_ = Value;
}

void TMenu::SetOwnerDraw(bool Value)
{
    if (ownerDraw_ == Value)
        return;
    ownerDraw_ = Value;
    items_->MenuChanged(true);
}

void TMenu::SetImages(TCustomImageList *Value)
{
    if (images_ == Value)
        return;
    // The menu does not own the list. It asks to be told when the list is freed, and Notification
    // then drops the pointer; the request to the former list is withdrawn first.
    if (images_)
        RemoveFreeNotification(images_);
    images_ = Value;
    if (Value)
        FreeNotification(Value);
    items_->MenuChanged(true);
}

void TMenu::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == images_)
        images_ = nullptr;
}

TMenuItem *TMenu::FindItem(UINT_PTR Value, TFindItemKind Kind) const
{
    std::vector<TMenuItem *> stack{items_};
    // The merged tree goes to the bottom of the stack, so this menu's own items are all searched
    // before it.
    if (merged_)
        stack.insert(stack.begin(), merged_->items_);
    while (!stack.empty()) {
        // Taken from the back, so of several children the last is looked at first, with everything
        // below it. When two siblings have the same shortcut, the later one is found.
        TMenuItem *item = stack.back();
        stack.pop_back();
        switch (Kind) {
        case fkCommand:
            // The root is no command of its own and is left out.
            if (item->parent_ && item->Command() == Value)
                return item;
            break;
        case fkHandle:
            if (item->handle_ && reinterpret_cast<UINT_PTR>(item->handle_) == Value)
                return item;
            break;
        case fkShortCut:
            // 0 means no shortcut, so items without one do not match a search for 0.
            if (item->ShortCut() != 0 && item->ShortCut() == Value)
                return item;
            break;
        }
        for (TMenuItem *child : item->items_)
            stack.push_back(child);
    }
    return nullptr;
}

TMenuItem *TMenu::FindSelectedItem(const TMessage &MenuSelect) const
{
    // A submenu is named by its position in the menu in LParam, an item by
    // its command.
    const UINT index = LOWORD(MenuSelect.WParam);
    // When a menu closes, Windows sends 0xFFFF as the flags and a null menu. That has the MF_POPUP
    // bit too, so GetSubMenu gets the null handle and finds nothing, and the result is nullptr.
    if (HIWORD(MenuSelect.WParam) & MF_POPUP) {
        HMENU sub = GetSubMenu(reinterpret_cast<HMENU>(MenuSelect.LParam), static_cast<int>(index));
        return sub ? FindItem(reinterpret_cast<UINT_PTR>(sub), fkHandle) : nullptr;
    }
    return FindItem(index, fkCommand);
}

bool TMenu::DispatchCommand(UINT ACommand)
{
    TMenuItem *item = FindItem(ACommand, fkCommand);
    if (!item)
        return false;
    item->Click();
    // True says that the command belonged to this menu, whatever the click did. The item is not
    // used after Click, as a handler may have changed the menu.
    return true;
}

TBiDiMode TMenu::BiDiMode() const
{
    // Only an owner that is a control has a reading direction to take over; under any other owner
    // the menu's own value counts even while it follows its parent.
    if (parentBiDiMode_)
        if (auto *owner = dynamic_cast<const TControl *>(Owner()))
            return owner->BiDiMode();
    return biDiMode_;
}

void TMenu::SetBiDiMode(TBiDiMode Value)
{
    biDiMode_ = Value;
    // A value set explicitly ends following the owner, or BiDiMode would go on returning the
    // owner's.
    parentBiDiMode_ = false;
}

bool TMenu::DispatchPopup(HMENU AMenu)
{
    TMenuItem *item = FindItem(reinterpret_cast<UINT_PTR>(AMenu), fkHandle);
    if (!item)
        return false;
    // Runs before the click, so a handler has the last word on the items before the submenu is
    // shown. It is left out while the menu is being designed.
    if (!item->ComponentState().Contains(csDesigning))
        item->InitiateActions();
    // The root has no parent and gets no click; for a popup menu, Popup has already called
    // OnPopup.
    if (item->parent_)
        item->Click();
    return true;
}

bool TMenu::IsShortCut(TMessage &Message)
{
    // The key and the modifiers held with it become the same packed value the items store, so the
    // search is a plain comparison.
    TShortCut sc = ShortCut(static_cast<Word>(Message.WParam), KeyDataToShiftState(Message.LParam));
    if (sc == 0)
        return false;
    TMenuItem *item = FindItem(sc, fkShortCut);
    if (!item)
        return false;
    // Every item up the chain must be reachable.
    for (TMenuItem *i = item; i && i->Parent(); i = i->Parent())
        if (!i->Enabled() || !i->Visible())
            return false;
    // Reached only when the item and its parents are enabled and visible. An item under a disabled
    // submenu gives false above, and the key stays free for others.
    item->Click();
    return true;
}

void TMenu::Changed(TMenuItem *) { OnChange(this); }

void TMainMenu::Changed(TMenuItem *Item)
{
    // OnChange is called first, so the form hears of the change only after the handlers have run.
    TMenu::Changed(Item);
    // The form shows its bar again (and a skinned frame paints it anew).
    if (WindowHandle())
        SendMessageA(WindowHandle(), CM_MENUCHANGED, 0, 0);
}

void UpdateMDIMenuMerge(TCustomForm *Frame)
{
    // Only a live MDI frame with a menu of its own can take in a child's menu.
    if (!Frame || Frame->FormStyle() != fsMDIForm || !Frame->Menu() ||
        Frame->ComponentState().Contains(csDestroying))
        return;
    TCustomForm *child = Frame->ActiveMDIChild();
    TMenu *wanted = nullptr;
    // The child's menu joins the bar only while the child is maximised and not being destroyed. In
    // any other case wanted stays null and the call below undoes an earlier merge.
    if (child && child->Menu() && child->HandleAllocated() && IsZoomed(child->WindowHandle()) &&
        !child->ComponentState().Contains(csDestroying))
        wanted = child->Menu();
    Frame->Menu()->Merge(wanted);
}

// ---- TPopupMenu ---------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent *AOwner) : TMenu(AOwner)
{
    // From here on the window procedure can find this menu's items, so the destructor has to take
    // the pointer out again.
    PopupMenus().push_back(this);
    SetWindowHandle(PopupListWindow());
    // Components of the owner that look for popup menus learn of this one
    // now that it is one.
    AnnounceInsertion();
}

TPopupMenu::~TPopupMenu()
{
    auto &list = PopupMenus();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TPopupMenu::Notification(TComponent *AComponent, TOperation Operation)
{
    TMenu::Notification(AComponent, Operation);
    // The component the menu was opened for may be freed before the menu, and the pointer must not
    // outlive it.
    if (Operation == opRemove && AComponent == popupComponent_)
        popupComponent_ = nullptr;
}

void TPopupMenu::Popup(int X, int Y)
{
    // Actions and OnPopup come before Handle(), so items that a handler adds or changes are there
    // when the menu is shown.
    Items()->InitiateActions();
    OnPopup(this);
    HMENU menu = Handle();
    UINT flags = TPM_RIGHTBUTTON;
    if (alignment_ == paRight)
        flags |= TPM_RIGHTALIGN;
    else if (alignment_ == paCenter)
        flags |= TPM_CENTERALIGN;
    else
        flags |= TPM_LEFTALIGN;
    // Asked for again at each popup, since the window may have been made anew after the
    // constructor stored its handle.
    HWND owner = PopupListWindow();
    SetWindowHandle(owner);
    // Returns once the menu has closed. The choice is not in the result: it comes to the owner
    // window as WM_COMMAND, where PopupListProc looks for the menu it belongs to. X and Y are
    // screen coordinates.
    TrackPopupMenu(menu, flags, X, Y, 0, owner, nullptr);
}

// ---- Published properties ---------------------------------------------------------------

namespace {
const auto enumMenuBreak = RegisterEnum<TMenuBreak>("TMenuBreak", {"mbNone", "mbBreak", "mbBarBreak"});
const auto enumPopupAlignment = RegisterEnum<TPopupAlignment>("TPopupAlignment", {"paLeft", "paRight", "paCenter"});
const auto enumMenuAnimations = RegisterEnum<TMenuAnimations>(
    "TMenuAnimations", {"maLeftToRight", "maRightToLeft", "maTopToBottom", "maBottomToTop", "maNone"});

// The ranges match how the values are held: a group index is read as a Byte when bars are merged,
// and a shortcut has 16 bits.
const auto registeredMenuItem = RegisterClassInfo<TMenuItem, TComponent>("TMenuItem")
    .Object("Action", &TMenuItem::Action, &TMenuItem::SetAction)
    .Bool("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck, false)
    .Enum("Break", &TMenuItem::Break, &TMenuItem::SetBreak, mbNone)
    .String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
    .Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
    .Bool("Default", &TMenuItem::Default, &TMenuItem::SetDefault, false)
    .Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
    .Int("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0)
    .Range(0, 255)
    .Int("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext, 0)
    .String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
    .Int("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, -1)
    .Range(-1, INT32_MAX)
    .Bool("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false)
    .Int("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, 0)
    .Range(0, 0xFFFF)
    .Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
    .Event("OnClick", &TMenuItem::OnClick)
    .Event("OnDrawItem", &TMenuItem::OnDrawItem)
    .Event("OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem)
    .Event("OnMeasureItem", &TMenuItem::OnMeasureItem);

// BiDiMode is stored only when the menu does not follow its owner. Otherwise the value read would
// be the owner's, and setting it on loading would end the following.
const auto registeredMenu = RegisterClassInfo<TMenu, TComponent>("TMenu")
    .Enum("BiDiMode", &TMenu::BiDiMode, &TMenu::SetBiDiMode, bdLeftToRight)
    .Stored([](TMenu &m) { return !m.ParentBiDiMode(); })
    .Object("Images", &TMenu::Images, &TMenu::SetImages)
    .Bool("ParentBiDiMode", &TMenu::ParentBiDiMode, &TMenu::SetParentBiDiMode, true)
    .Bool("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw, false);

const auto registeredMainMenu = RegisterClassInfo<TMainMenu, TMenu>("TMainMenu")
    .Bool("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge, false);

// TMenu is named as the base, so only what a popup menu adds is listed here.
const auto registeredPopupMenu = RegisterClassInfo<TPopupMenu, TMenu>("TPopupMenu")
    .Enum("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment, paLeft)
    .Bool("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true)
    .Set("MenuAnimation", &TPopupMenu::MenuAnimation, &TPopupMenu::SetMenuAnimation, TMenuAnimation{})
    .Event("OnPopup", &TPopupMenu::OnPopup);
} // namespace
