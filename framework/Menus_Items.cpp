// Menus: the menu items (TMenuItem) and the link that carries an action's
// values onto an item: the native entries an item makes, its commands,
// its states, and how it measures and draws itself when owner-drawn.
#include "Menus.h"
#include <algorithm>
#include <unordered_set>
#include "Forms.h"
#include "Menus_Internal.h"

using MenusInternal::RemoveItemEntries;

namespace {

// Every live item, so a pointer that arrives in a message can be checked.
std::unordered_set<TMenuItem *> &LiveItems()
{
    // A local static is made on first call, so items constructed during static initialization of
    // another source file already find the set.
    static std::unordered_set<TMenuItem *> items;
    return items;
}

// Command identifiers: 16 bits, as WM_COMMAND carries them.
std::unordered_set<UINT> &UsedCommands()
{
    static std::unordered_set<UINT> used;
    return used;
}

// Hands out identifiers 1 to 0xFFFE in a circle, skipping those still in use. After 0xFFFE the
// search goes on at 1, so 0 is not given out; a released identifier comes up again when the circle
// reaches it, not at once.
UINT AllocateCommand()
{
    static UINT next = 1;
    auto &used = UsedCommands();
    // 0xFFFF tries are one more than there are identifiers, so each has been tried before the
    // exception is thrown.
    for (UINT tries = 0; tries < 0xFFFF; ++tries) {
        UINT id = next;
        next = next >= 0xFFFE ? 1 : next + 1;
        // The insert both tests and reserves: its second value is false when the identifier is
        // already taken.
        if (used.insert(id).second)
            return id;
    }
    throw EOutOfResources("Too many menu items");
}

void ReleaseCommand(UINT Id) { UsedCommands().erase(Id); }

// The entries the items made carry their item in the entry's data. A native
// menu may hold entries of the system's own besides: a maximized MDI child
// puts its icon in front of its frame's bar and its buttons, right-justified,
// at the bar's end. Those stay where they are when the items' entries are
// made again.
bool IsItemEntry(HMENU Menu, int Position)
{
    // TRUE makes the second argument a position. Nonzero data marks an entry as an item's, because
    // InsertInto stores the item pointer there; a failed query counts as not an item's.
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_DATA;
    return GetMenuItemInfoA(Menu, static_cast<UINT>(Position), TRUE, &mii) && mii.dwItemData != 0;
}

// Where the items' entries start: after the system's leading entries, before
// its right-justified ones.
UINT FirstItemPosition(HMENU Menu)
{
    // GetMenuItemCount gives -1 on failure; the loop then doesn't run and the position stays 0.
    const int count = GetMenuItemCount(Menu);
    int pos = 0;
    for (; pos < count; ++pos) {
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE;
        // Stops at the first item entry or right-justified entry. With a child's icon at 0 and its
        // buttons from 1 on, the result is 1: items go between icon and buttons. With neither kind
        // present it is the count, so items are appended.
        if (IsItemEntry(Menu, pos) ||
            (GetMenuItemInfoA(Menu, static_cast<UINT>(pos), TRUE, &mii) && (mii.fType & MFT_RIGHTJUSTIFY)))
            break;
    }
    return static_cast<UINT>(pos);
}

} // namespace

namespace MenusInternal {

void RemoveItemEntries(HMENU Menu)
{
    // Runs from the end, so that removing an entry doesn't shift the positions still to be looked
    // at. RemoveMenu, unlike DeleteMenu, only detaches a submenu; its handle is still held by the
    // item that made it and is used again at the next rebuild.
    for (int i = GetMenuItemCount(Menu) - 1; i >= 0; --i)
        if (IsItemEntry(Menu, i))
            RemoveMenu(Menu, static_cast<UINT>(i), MF_BYPOSITION);
}

} // namespace MenusInternal

// ---- TMenuItem ----------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent *AOwner) : TComponent(AOwner)
{
    // May throw when no identifier is left. The item joins the live set only afterwards, so a
    // failed construction leaves no stale pointer there.
    command_ = AllocateCommand();
    LiveItems().insert(this);
}

// Takes the item out of the tree in both directions: the parent drops it and rebuilds its entries
// without it, then the sub-items are detached or freed, and only then do the native menu and the
// identifier go.
TMenuItem::~TMenuItem()
{
    actionLink_.reset();
    // From here on FromItemData no longer finds the item, so a message that still carries its
    // pointer is not routed to it while it is being taken apart.
    LiveItems().erase(this);
    if (parent_)
        parent_->Remove(this);
    // The sub-items belong to the item in the tree (their owner may be a form:
    // they leave the tree here and their owner frees them otherwise).
    while (!items_.empty()) {
        // The child is popped and its parent cleared before it may be deleted. Its destructor then
        // sees no parent and doesn't call Remove on this half-destroyed item.
        TMenuItem *child = items_.back();
        items_.pop_back();
        child->parent_ = nullptr;
        // Frees a child without an owner, one owned by this item, and each child when this item is
        // in the csDestroying state. Others are left without a parent for their owner.
        if (!child->Owner() || child->Owner() == this || ComponentState().Contains(csDestroying))
            delete child;
    }
    if (handle_)
        DestroyMenu(handle_);
    ReleaseCommand(command_);
}

TMenuItem *TMenuItem::FromItemData(ULONG_PTR Data)
{
    // The data is only compared as an address, not dereferenced, so a stale or foreign value just
    // yields nullptr.
    auto *item = reinterpret_cast<TMenuItem *>(Data);
    return LiveItems().count(item) ? item : nullptr;
}

void TMenuItem::SetCaption(const String &Value)
{
    // An unchanged value returns early, here and in most setters below. This matters because
    // MenuChanged(true) rebuilds the entries of the whole tree, and ActionChange calls many
    // setters in a row.
    if (caption_ == Value)
        return;
    caption_ = Value;
    MenuChanged(true);
}

void TMenuItem::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    enabled_ = Value;
    MenuChanged(true);
}

void TMenuItem::SetVisible(bool Value)
{
    if (visible_ == Value)
        return;
    visible_ = Value;
    MenuChanged(true);
}

void TMenuItem::SetChecked(bool Value)
{
    if (checked_ == Value)
        return;
    // Siblings are cleared through their fields, not through SetChecked, so a single MenuChanged
    // at the end shows the new state of the whole group. Only radio items with the same GroupIndex
    // are touched: checking B in group 1 clears A in group 1 but not C in group 2. Unchecking
    // clears nothing else.
    checked_ = Value;
    // Radio items of one group: one checked at a time.
    if (Value && radioItem_ && parent_)
        for (TMenuItem *sibling : parent_->items_)
            if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_)
                sibling->checked_ = false;
    MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool Value)
{
    if (radioItem_ == Value)
        return;
    radioItem_ = Value;
    MenuChanged(true);
}

void TMenuItem::SetDefault(bool Value)
{
    if (default_ == Value)
        return;
    // Only one item of a submenu can be the default. Clearing the siblings' fields directly leaves
    // the one MenuChanged below to show both changes.
    if (Value && parent_)
        for (TMenuItem *sibling : parent_->items_)
            sibling->default_ = false;
    default_ = Value;
    MenuChanged(true);
}

void TMenuItem::SetGroupIndex(Byte Value)
{
    groupIndex_ = Value;
    // Passes false because the native entry holds no group index. If this menu is merged into
    // another, MenuChanged still rebuilds that bar, whose order depends on the groups.
    MenuChanged(false);
}

void TMenuItem::SetBreak(TMenuBreak Value)
{
    if (break_ == Value)
        return;
    break_ = Value;
    MenuChanged(true);
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    if (shortCut_ == Value)
        return;
    shortCut_ = Value;
    MenuChanged(true);
}

void TMenuItem::SetImageIndex(int Value)
{
    if (imageIndex_ == Value)
        return;
    imageIndex_ = Value;
    MenuChanged(true);
}

TBitmap *TMenuItem::Bitmap()
{
    // Made on demand, so items without a glyph cost no bitmap object.
    if (!bitmap_)
        bitmap_ = std::make_unique<TBitmap>();
    return bitmap_.get();
}

void TMenuItem::SetBitmap(TBitmap *Value)
{
    // The item keeps its own bitmap object and assigns Value to it; ownership of Value stays with
    // the caller.
    Bitmap()->Assign(Value);
    MenuChanged(true);
}

TMenuItem *TMenuItem::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("Menu index out of bounds (" + std::to_string(Index) + ")");
    return items_[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem *Item) { Insert(Count(), Item); }

// An index equal to Count appends. A null item is ignored, while an item that already has a parent
// must be taken out with Remove first, or this throws.
void TMenuItem::Insert(int Index, TMenuItem *Item)
{
    if (!Item)
        return;
    if (Item->parent_)
        throw EInvalidOperation("Menu inserted twice");
    if (Index < 0 || Index > Count())
        throw EListError("Menu index out of bounds (" + std::to_string(Index) + ")");
    items_.insert(items_.begin() + Index, Item);
    Item->parent_ = this;
    MenuChanged(true);
}

void TMenuItem::Delete(int Index)
{
    // Items checks the range and throws before anything is changed. Remove clears the item's
    // parent, so its destructor doesn't try to remove it a second time.
    TMenuItem *item = Items(Index);
    Remove(item);
    delete item;
}

void TMenuItem::Remove(TMenuItem *Item)
{
    auto it = std::find(items_.begin(), items_.end(), Item);
    if (it == items_.end())
        throw EListError("Menu item not found");
    items_.erase(it);
    Item->parent_ = nullptr;
    // Needed when the last sub-item goes: a rebuild from the root fills only submenus that have
    // items, so it wouldn't reach this one and the old entries would stay.
    if (handle_) {
        // Its submenu must not be destroyed along with our entries.
        RemoveItemEntries(handle_);
    }
    MenuChanged(true);
}

void TMenuItem::Clear()
{
    // Deletes from the end, so the remaining items need not be moved up in the list.
    while (!items_.empty())
        Delete(Count() - 1);
}

int TMenuItem::IndexOf(TMenuItem *Item) const
{
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Searches the direct sub-items only, ignoring case and accelerator marks; the first match wins.
// "open" finds "&Open".
TMenuItem *TMenuItem::Find(const String &ACaption) const
{
    auto strip = [](const String &s) {
        String r;
        for (size_t i = 0; i < s.size(); ++i) {
            // A single & is dropped and a double one becomes one literal &: "Save && E&xit"
            // compares as "Save & Exit".
            if (s[i] == '&') {
                if (i + 1 < s.size() && s[i + 1] == '&')
                    r += s[++i];
                continue;
            }
            r += s[i];
        }
        return r;
    };
    const String wanted = strip(ACaption);
    for (TMenuItem *item : items_)
        if (_stricmp(strip(item->caption_).c_str(), wanted.c_str()) == 0)
            return item;
    return nullptr;
}

int TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(const_cast<TMenuItem *>(this)) : -1; }

void TMenuItem::SetMenuIndex(int Value)
{
    if (!parent_)
        return;
    // Kept in a local because Remove sets parent_ to nullptr.
    TMenuItem *p = parent_;
    // The upper limit is Count - 1 because the item leaves the list before it is put back. Moving
    // A in A, B, C to 2 gives B, C after the removal, and inserting at 2, now the end, gives B, C,
    // A.
    Value = std::clamp(Value, 0, p->Count() - 1);
    if (Value == MenuIndex())
        return;
    p->Remove(this);
    p->Insert(Value, this);
}

// Climbs to the root, the only item whose menu_ is set. Gives nullptr for an item whose tree hangs
// on no menu.
TMenu *TMenuItem::GetParentMenu() const
{
    const TMenuItem *item = this;
    while (item->parent_)
        item = item->parent_;
    return item->menu_;
}

bool TMenuItem::IsOwnerDraw() const
{
    TMenu *menu = GetParentMenu();
    return menu && menu->OwnerDraw();
}

String TMenuItem::DisplayCaption() const
{
    String text = caption_;
    if (shortCut_) {
        const String keys = ShortCutToText(shortCut_);
        // The tab makes the system put the shortcut in a column of its own, as in "Open", tab,
        // "Ctrl+O".
        if (!keys.empty())
            text += "\t" + keys;
    }
    return text;
}

HMENU TMenuItem::Handle()
{
    if (!handle_) {
        // Only the root of a menu that isn't a popup gets a bar; sub-items below it have no menu_
        // and get popup menus.
        const bool bar = menu_ && !menu_->IsPopup();
        handle_ = bar ? CreateMenu() : CreatePopupMenu();
        if (!handle_)
            throw EOutOfResources("Cannot create menu");
        // Must follow the assignment of handle_, as RebuildHandle does nothing without a handle.
        RebuildHandle();
    }
    return handle_;
}

// Describes the item in one MENUITEMINFO and inserts it at Position. An item with sub-items first
// brings its own submenu up to date, so inserting the top items refreshes the tree level by level.
void TMenuItem::InsertInto(HMENU Menu, UINT Position)
{
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
    mii.wID = command_;
    // The pointer serves twice: IsItemEntry recognizes the entry by it, and FromItemData turns it
    // back into the item when a message brings it.
    mii.dwItemData = reinterpret_cast<ULONG_PTR>(this);
    // Must live until InsertMenuItemA returns, since mii only points into it.
    String text = DisplayCaption();
    if (IsLine()) {
        mii.fType = MFT_SEPARATOR;
    } else {
        mii.fMask |= MIIM_STRING;
        mii.dwTypeData = text.data();
        mii.cch = static_cast<UINT>(text.size());
    }
    if (IsOwnerDraw())
        mii.fType |= MFT_OWNERDRAW;
    if (radioItem_)
        mii.fType |= MFT_RADIOCHECK;
    if (break_ == mbBreak)
        mii.fType |= MFT_MENUBREAK;
    else if (break_ == mbBarBreak)
        mii.fType |= MFT_MENUBARBREAK;
    mii.fState = (enabled_ ? MFS_ENABLED : MFS_DISABLED | MFS_GRAYED) | (checked_ ? MFS_CHECKED : 0) |
                 (default_ ? MFS_DEFAULT : 0);
    if (!items_.empty()) {
        mii.fMask |= MIIM_SUBMENU;
        // Handle fills a submenu it has just made; the rebuild after it is for one that already
        // existed and may hold outdated entries.
        mii.hSubMenu = Handle();
        RebuildHandle();
    }
    InsertMenuItemA(Menu, Position, TRUE, &mii);
}

void TMenuItem::RebuildHandle()
{
    if (!handle_)
        return;
    // The old entries must go before the position is sought. With icon, File, Edit, buttons,
    // removal leaves icon, buttons; the start is 1, File goes to 1 and Edit to 2, and the buttons
    // move behind them.
    RemoveItemEntries(handle_);
    UINT pos = FirstItemPosition(handle_);
    const std::vector<TMenuItem *> items = menu_ ? menu_->BarItems() : items_;
    // An invisible item gets no entry and uses up no position, so a native position can differ
    // from the item's MenuIndex.
    for (TMenuItem *item : items)
        if (item->visible_)
            item->InsertInto(handle_, pos++);
}

void TMenuItem::MenuChanged(bool Rebuild)
{
    // The entries live in the parent's native menu (or, for the root, its own).
    if (Rebuild) {
        // Starts at the root because InsertInto rebuilds nested submenus on the way down. A root
        // without a native menu is skipped; Handle will build it from the current items.
        TMenuItem *root = this;
        while (root->parent_)
            root = root->parent_;
        if (root->handle_)
            root->RebuildHandle();
    }
    if (TMenu *menu = GetParentMenu()) {
        menu->Changed(this);
        // The bar that shows this menu's items shows the change too.
        if (TMenu *host = menu->MergedInto())
            host->items_->MenuChanged(true);
    }
}

void TMenuItem::Click()
{
    if (!enabled_)
        return;
    // An action that checks itself checks the item through the link.
    if (autoCheck_ && !(actionLink_ && actionLink_->IsAutoCheckLinked()))
        SetChecked(!checked_);
    TBasicAction *action = Action();
    // A handler that differs from the action's OnExecute is the item's own and wins. If they are
    // equal, the click goes through the link, so that the action itself runs. At design time the
    // action is not executed and the last branch calls OnClick.
    if (OnClick && action && !(OnClick == action->OnExecute()))
        OnClick(this);
    else if (action && !ComponentState().Contains(csDesigning))
        actionLink_->Execute(this);
    else
        OnClick(this);
}

// -- actions

TBasicAction *TMenuItem::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

void TMenuItem::SetAction(TBasicAction *Value)
{
    TBasicAction *old = Action();
    if (old == Value)
        return;
    // Ends the old action's notifications to this item before the link changes over.
    if (old)
        old->RemoveFreeNotification(this);
    if (!Value) {
        // Dropping the link leaves the item with the caption, state and OnClick it last took from
        // the action.
        actionLink_.reset();
        return;
    }
    if (!actionLink_)
        actionLink_ = std::make_unique<TMenuActionLink>(this);
    actionLink_->SetAction(Value);
    actionLink_->OnChange = TNotifyEvent(this, &TMenuItem::DoActionChange);
    // Asks to be told when the action is freed; Notification then unbinds it, so the link isn't
    // left pointing to a dead action.
    Value->FreeNotification(this);
    // While the action is still loading, CheckDefaults is true and only values the item still has
    // at their defaults are taken.
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
}

void TMenuItem::DoActionChange(TObject *Sender)
{
    // Ignores a sender that isn't the bound action.
    if (Sender && Sender == Action())
        ActionChange(Sender, false);
}

// Copies the action's values onto the item. With CheckDefaults a value the item has already set is
// kept: an item with caption "Save" and no hint keeps the caption and takes the hint. Actions not
// derived from TCustomAction carry no such values and are ignored.
void TMenuItem::ActionChange(TObject *Sender, bool CheckDefaults)
{
    auto *action = dynamic_cast<TCustomAction *>(Sender);
    if (!action)
        return;
    if (!CheckDefaults || !autoCheck_)
        SetAutoCheck(action->AutoCheck());
    if (!CheckDefaults || caption_.empty())
        SetCaption(action->Caption());
    if (!CheckDefaults || !checked_)
        SetChecked(action->Checked());
    // The default here is true, so an item that was disabled on its own stays disabled under
    // CheckDefaults; Visible below works the same way.
    if (!CheckDefaults || enabled_)
        SetEnabled(action->Enabled());
    if (!CheckDefaults || helpContext_ == 0)
        SetHelpContext(action->HelpContext());
    if (!CheckDefaults || hint_.empty())
        SetHint(action->Hint());
    if (!CheckDefaults || groupIndex_ == 0)
        SetGroupIndex(static_cast<Byte>(std::clamp(action->GroupIndex(), 0, 255)));
    if (!CheckDefaults || imageIndex_ == -1)
        SetImageIndex(action->ImageIndex());
    if (!CheckDefaults || shortCut_ == scNone)
        SetShortCut(action->ShortCut());
    if (!CheckDefaults || visible_)
        SetVisible(action->Visible());
    if (!CheckDefaults || !OnClick)
        OnClick = action->OnExecute();
}

void TMenuItem::InitiateAction()
{
    if (actionLink_)
        actionLink_->Update();
}

void TMenuItem::InitiateActions()
{
    // A copy: an update may add or remove items.
    const std::vector<TMenuItem *> items = items_;
    // The copy may hold items freed by an earlier update, hence the check against the live set
    // before each call.
    for (TMenuItem *item : items)
        if (LiveItems().count(item))
            item->InitiateAction();
}

void TMenuItem::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == Action())
        SetAction(nullptr);
}

// -- the link to the action

bool TMenuActionLink::IsAutoCheckLinked() const
{
    // Has no base check to build on, so it tests for a custom action itself before reading from
    // it.
    return CustomAction() && client_->AutoCheck() == CustomAction()->AutoCheck();
}

bool TMenuActionLink::IsCaptionLinked() const
{
    // The pattern of the checks that follow: the base class's condition, then equality of the
    // item's value with the action's. An item given a caption of its own thus stops following the
    // action's caption, while its other values still follow.
    return TActionLink::IsCaptionLinked() && client_->Caption() == CustomAction()->Caption();
}

bool TMenuActionLink::IsCheckedLinked() const
{
    return TActionLink::IsCheckedLinked() && client_->Checked() == CustomAction()->Checked();
}

bool TMenuActionLink::IsEnabledLinked() const
{
    return TActionLink::IsEnabledLinked() && client_->Enabled() == CustomAction()->Enabled();
}

bool TMenuActionLink::IsGroupIndexLinked() const
{
    return TActionLink::IsGroupIndexLinked() && client_->GroupIndex() == CustomAction()->GroupIndex();
}

bool TMenuActionLink::IsHelpContextLinked() const
{
    return TActionLink::IsHelpContextLinked() && client_->HelpContext() == CustomAction()->HelpContext();
}

bool TMenuActionLink::IsHintLinked() const
{
    return TActionLink::IsHintLinked() && client_->Hint() == CustomAction()->Hint();
}

bool TMenuActionLink::IsImageIndexLinked() const
{
    return TActionLink::IsImageIndexLinked() && client_->ImageIndex() == CustomAction()->ImageIndex();
}

bool TMenuActionLink::IsShortCutLinked() const
{
    return TActionLink::IsShortCutLinked() && client_->ShortCut() == CustomAction()->ShortCut();
}

bool TMenuActionLink::IsVisibleLinked() const
{
    return TActionLink::IsVisibleLinked() && client_->Visible() == CustomAction()->Visible();
}

bool TMenuActionLink::IsOnExecuteLinked() const
{
    return TActionLink::IsOnExecuteLinked() && client_->OnClick == action_->OnExecute();
}

void TMenuActionLink::SetAutoCheck(bool Value)
{
    if (IsAutoCheckLinked())
        client_->SetAutoCheck(Value);
}

void TMenuActionLink::SetCaption(const String &Value)
{
    // The comparison reads the action's current caption, so this must run before the action stores
    // Value. If both show "Open", the item changes to the new text; if the item shows "Open file",
    // it is left alone.
    if (IsCaptionLinked())
        client_->SetCaption(Value);
}

void TMenuActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked())
        client_->SetChecked(Value);
}

void TMenuActionLink::SetEnabled(bool Value)
{
    if (IsEnabledLinked())
        client_->SetEnabled(Value);
}

void TMenuActionLink::SetGroupIndex(int Value)
{
    if (IsGroupIndexLinked())
        client_->SetGroupIndex(static_cast<Byte>(std::clamp(Value, 0, 255)));
}

void TMenuActionLink::SetHelpContext(int Value)
{
    if (IsHelpContextLinked())
        client_->SetHelpContext(Value);
}

void TMenuActionLink::SetHint(const String &Value)
{
    if (IsHintLinked())
        client_->SetHint(Value);
}

void TMenuActionLink::SetImageIndex(int Value)
{
    if (IsImageIndexLinked())
        client_->SetImageIndex(Value);
}

void TMenuActionLink::SetShortCut(TShortCut Value)
{
    if (IsShortCutLinked())
        client_->SetShortCut(Value);
}

void TMenuActionLink::SetVisible(bool Value)
{
    if (IsVisibleLinked())
        client_->SetVisible(Value);
}

void TMenuActionLink::SetOnExecute(const TNotifyEvent &Value)
{
    // A handler the item was given for itself differs from OnExecute and is not replaced.
    if (IsOnExecuteLinked())
        client_->OnClick = Value;
}

void TMenuItem::MeasureItem(TCanvas *ACanvas, int &Width, int &Height)
{
    if (OnMeasureItem) {
        OnMeasureItem(this, ACanvas, Width, Height);
        return;
    }
    // The font is set before the text is measured, and the drawing code uses the same one, so that
    // the measured width fits the drawn text.
    if (Screen)
        ACanvas->Font()->Assign(Screen->MenuFont());
    if (IsLine()) {
        Height = GetSystemMetrics(SM_CYMENU) / 2;
        Width = 10;
        return;
    }
    String text = caption_;
    const String keys = ShortCutToText(shortCut_);
    TSize ext = ACanvas->TextExtent(text + (keys.empty() ? "" : "     " + keys));
    // Leaves room for two check marks and 8 pixels. Text 100 wide with a check mark of 15 gives
    // 100 + 30 + 8 = 138. The height is at least that of a standard menu line.
    Width = ext.cx + 2 * GetSystemMetrics(SM_CXMENUCHECK) + 8;
    Height = std::max<int>(ext.cy + 4, GetSystemMetrics(SM_CYMENU));
}

// Picks the painter in order: OnAdvancedDrawItem, then the built-in bar look for a top item
// without OnDrawItem, and otherwise DrawItem, which gets only the selected flag of the state.
void TMenuItem::AdvancedDrawItem(TCanvas *ACanvas, const TRect &ARect, TOwnerDrawState State, bool TopLevel)
{
    if (OnAdvancedDrawItem) {
        OnAdvancedDrawItem(this, ACanvas, ARect, State);
        return;
    }
    if (TopLevel && !OnDrawItem) {
        // An item of an owner-drawn bar without a painter: its caption
        // centred on the bar's colour, highlighted while selected or hot.
        const bool lit = enabled_ && (State.Contains(odSelected) || State.Contains(odHotLight));
        ACanvas->Brush()->SetColor(lit ? clHighlight : clMenu);
        ACanvas->FillRect(ARect);
        if (Screen)
            ACanvas->Font()->Assign(Screen->MenuFont());
        ACanvas->Font()->SetColor(!enabled_ ? clGrayText : (lit ? clHighlightText : clMenuText));
        // The background is already filled; a clear brush keeps the text from painting its own
        // over it.
        ACanvas->Brush()->SetStyle(bsClear);
        TRect r = ARect;
        ACanvas->TextRect(r, caption_,
                          DT_SINGLELINE | DT_VCENTER | DT_CENTER | (State.Contains(odNoAccel) ? DT_HIDEPREFIX : 0));
        return;
    }
    DrawItem(ACanvas, ARect, State.Contains(odSelected));
}

void TMenuItem::DrawItem(TCanvas *ACanvas, const TRect &ARect, bool Selected)
{
    if (OnDrawItem) {
        OnDrawItem(this, ACanvas, ARect, Selected);
        return;
    }
    ACanvas->Brush()->SetColor(Selected ? clHighlight : clMenu);
    ACanvas->FillRect(ARect);
    if (IsLine()) {
        TRect r = ARect;
        // Centres a strip 2 pixels high: with Top 40 and height 10, Top becomes 40 + 5 - 1 = 44
        // and Bottom 46.
        r.Top += r.Height() / 2 - 1;
        r.Bottom = r.Top + 2;
        RECT rr = r;
        DrawEdge(ACanvas->Handle(), &rr, EDGE_ETCHED, BF_TOP);
        return;
    }
    if (Screen)
        ACanvas->Font()->Assign(Screen->MenuFont());
    ACanvas->Font()->SetColor(!enabled_ ? clGrayText : (Selected ? clHighlightText : clMenuText));
    ACanvas->Brush()->SetStyle(bsClear);
    TRect r = ARect;
    // Keeps the check mark column free, so captions line up whether or not items are checked.
    r.Left += GetSystemMetrics(SM_CXMENUCHECK) + 4;
    ACanvas->TextRect(r, caption_, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    const String keys = ShortCutToText(shortCut_);
    if (!keys.empty()) {
        r.Right -= 8;
        // Drawn into the same rectangle, aligned right with an 8 pixel margin. DT_NOPREFIX shows
        // an & in the shortcut text as it is, not as an accelerator mark.
        ACanvas->TextRect(r, keys, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
}

// The root item is internal to its menu, so a top item names the menu itself as its parent; deeper
// items name their parent item.
TComponent *TMenuItem::GetParentComponent() const
{
    if (parent_ && parent_->menu_)
        return parent_->menu_;
    return parent_;
}

void TMenuItem::SetParentComponent(TComponent *Value)
{
    // The item must leave its old parent first, because Insert throws for one that still has a
    // parent. If Value is neither a menu nor an item, including nullptr, the item ends up outside
    // any tree.
    if (parent_)
        parent_->Remove(this);
    if (auto *menu = dynamic_cast<TMenu *>(Value))
        menu->Items()->Add(this);
    else if (auto *item = dynamic_cast<TMenuItem *>(Value))
        item->Add(this);
}
