/*
 * Keeps a Win32 list-view control in step with a model of columns and items held in C++ objects.
 * Setters store a value in the model and then pass it to the window if there is one, and CreateWnd
 * fills a new window from the model, so a change of window style can be made by recreating the
 * window. User actions come back as CN_NOTIFY messages, which CNNotify turns into events and, for
 * check marks, into model state. An owner-data list keeps no items; its rows are counted and
 * fetched on demand. The registrations at the end bind property names to the same getters and
 * setters.
 */
#include "ComCtrls.h"
#include <algorithm>
#include <commctrl.h>
#include "Forms.h"
#include "TypInfo.h"

// ---- TListColumn ------------------------------------------------------------------------

TListColumn::TListColumn(TCollection *Collection) : TCollectionItem(Collection)
{
    // The collection was told of the item before its fields existed.
    Changed(false);
}

void TListColumn::SetCaption(const String &Value)
{
    if (caption_ == Value)
        return;
    caption_ = Value;
    Changed(false);
}

// An auto-sized column is asked of the window, because DoAutoSize sets the real width there and
// never writes it to width_. Without a window, or when the window answers 0, the stored width is
// returned.
int TListColumn::Width()
{
    auto *columns = static_cast<TListColumns *>(Collection());
    if (columns && columns->Owner() && columns->Owner()->HandleAllocated() && autoSize_) {
        const LRESULT w = SendMessageA(columns->Owner()->WindowHandle(), LVM_GETCOLUMNWIDTH,
                                       static_cast<WPARAM>(Index()), 0);
        if (w > 0)
            return static_cast<int>(w);
    }
    return width_;
}

void TListColumn::SetWidth(int Value)
{
    if (width_ == Value)
        return;
    width_ = Value;
    Changed(false);
}

void TListColumn::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    Changed(false);
}

void TListColumn::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    Changed(false);
}

// A negative value is stored as 0, which DoAutoSize reads as no lower limit.
void TListColumn::SetMinWidth(int Value)
{
    minWidth_ = std::max(Value, 0);
    Changed(false);
}

// As with the minimum, 0 means no limit.
void TListColumn::SetMaxWidth(int Value)
{
    maxWidth_ = std::max(Value, 0);
    Changed(false);
}

void TListColumn::SetImageIndex(int Value)
{
    if (imageIndex_ == Value)
        return;
    imageIndex_ = Value;
    Changed(false);
}

// Copies the fields directly instead of through the setters, so the columns are told once and not
// once per field.
void TListColumn::Assign(TPersistent *Source)
{
    if (auto *c = dynamic_cast<TListColumn *>(Source)) {
        caption_ = c->caption_;
        width_ = c->width_;
        autoSize_ = c->autoSize_;
        alignment_ = c->alignment_;
        minWidth_ = c->minWidth_;
        maxWidth_ = c->maxWidth_;
        imageIndex_ = c->imageIndex_;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

TListColumns::TListColumns(TCustomListView *AOwner)
    : TOwnedCollection(AOwner, CollectionItemClass<TListColumn>()), listView_(AOwner)
{
}

// Whichever column changed, all of them are rebuilt in the window; the item passed in is not
// looked at.
void TListColumns::Update(TCollectionItem *) { listView_->UpdateColumns(); }

void TListColumns::Notify(TCollectionItem *, TCollectionNotification) {}

// ---- TListItem -----------------------------------------------------------------------------

void TSubItems::Changed()
{
    // The string list finishes its own change handling first; then the item that owns the texts
    // sends them to its row.
    TStringList::Changed();
    owner_->SubItemsChanged();
}

// The sub-item list gets a pointer back to this item, so editing one of its strings reaches Update
// through SubItemsChanged.
TListItem::TListItem(TListItems *AOwner) : owner_(AOwner), subItems_(std::make_unique<TSubItems>(this)) {}

TListItem::~TListItem() = default;

// Null for an item without an owner, so callers test the result before they use it.
TCustomListView *TListItem::ListView() const { return owner_ ? owner_->Owner() : nullptr; }

// A non-negative ownerIndex_ wins over the search. Otherwise the position is found by a linear
// search of the owner's items, and is -1 when the item is not among them.
int TListItem::Index() const
{
    if (ownerIndex_ >= 0)
        return ownerIndex_;
    return owner_ ? owner_->IndexOf(this) : -1;
}

void TListItem::SetCaption(const String &Value)
{
    if (caption_ == Value)
        return;
    caption_ = Value;
    Update();
}

void TListItem::SetImageIndex(int Value)
{
    if (imageIndex_ == Value)
        return;
    imageIndex_ = Value;
    Update();
}

void TListItem::SubItemsChanged() { Update(); }

// Can be called at any time: it does nothing without a list view, and UpdateItemWindow ignores an
// item that is not in the list or has no window to show it.
void TListItem::Update()
{
    if (TCustomListView *lv = ListView())
        lv->UpdateItemWindow(this);
}

// While a window exists it is the authority, since the user can select and focus rows without the
// kept flags being updated. Kept answers only when there is no window; DestroyWnd refreshes it
// before the window goes.
bool TListItem::ItemState(UINT Mask, bool Kept) const
{
    TCustomListView *lv = ListView();
    if (lv && lv->HandleAllocated())
        return SendMessageA(lv->WindowHandle(), LVM_GETITEMSTATE, static_cast<WPARAM>(Index()), Mask) != 0;
    return Kept;
}

// Kept is a reference to the item's own flag, so the state survives until a window is created and
// InsertItemWindow applies it.
void TListItem::SetItemState(UINT Mask, bool &Kept, bool Value)
{
    Kept = Value;
    TCustomListView *lv = ListView();
    if (lv && lv->HandleAllocated()) {
        LVITEMA item{};
        // Only bits in the mask are changed. Deselecting sends LVIS_SELECTED as the mask with a
        // state of 0, which leaves the focus bit alone.
        item.stateMask = Mask;
        item.state = Value ? Mask : 0;
        SendMessageA(lv->WindowHandle(), LVM_SETITEMSTATE, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&item));
    }
}

bool TListItem::Selected() const { return ItemState(LVIS_SELECTED, selected_); }
void TListItem::SetSelected(bool Value) { SetItemState(LVIS_SELECTED, selected_, Value); }
bool TListItem::Focused() const { return ItemState(LVIS_FOCUSED, focused_); }
void TListItem::SetFocused(bool Value) { SetItemState(LVIS_FOCUSED, focused_, Value); }

// checked_ is the copy the rest of the code reads; unlike selection it is not asked of the window,
// but kept current by the LVN_ITEMCHANGED case in CNNotify.
void TListItem::SetChecked(bool Value)
{
    checked_ = Value;
    TCustomListView *lv = ListView();
    if (lv && lv->HandleAllocated() && lv->Checkboxes()) {
        LVITEMA item{};
        item.stateMask = LVIS_STATEIMAGEMASK;
        // The check box is a state image whose one-based number sits in bits 12 to 15: 1 is the
        // empty box (0x1000), 2 the ticked one (0x2000).
        item.state = INDEXTOSTATEIMAGEMASK(Value ? 2 : 1);
        SendMessageA(lv->WindowHandle(), LVM_SETITEMSTATE, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&item));
    }
}

// For an item in the list this ends in the list view's Delete, which frees the object, so the
// caller must not use the item afterwards. An item that is no longer in the list has index -1 and
// raises EListError.
void TListItem::Delete()
{
    if (owner_)
        owner_->Delete(Index());
}

void TListItem::MakeVisible(bool PartialOK)
{
    TCustomListView *lv = ListView();
    if (lv && lv->HandleAllocated())
        SendMessageA(lv->WindowHandle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(Index()), PartialOK ? TRUE : FALSE);
}

TRect TListItem::DisplayRect() const
{
    TCustomListView *lv = ListView();
    // LVM_GETITEMRECT reads the wanted part of the row from the left field and then overwrites the
    // whole rectangle, so LVIR_BOUNDS has to be set before the call.
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    if (lv && lv->HandleAllocated())
        SendMessageA(lv->WindowHandle(), LVM_GETITEMRECT, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&r));
    else
        r = RECT{0, 0, 0, 0};
    return r;
}

// Selection, focus and check mark stay as they are; only the content is copied.
void TListItem::Assign(TPersistent *Source)
{
    if (auto *s = dynamic_cast<TListItem *>(Source)) {
        caption_ = s->caption_;
        data_ = s->data_;
        imageIndex_ = s->imageIndex_;
        subItems_->Assign(s->subItems_.get());
        // Caption and image were set past their setters, so the row is refreshed here.
        Update();
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TListItems -------------------------------------------------------------------------------

TListItems::~TListItems()
{
    // Frees the items without OnDeletion and without messages to the window, unlike Clear.
    for (TListItem *item : items_)
        delete item;
}

// Raises EListError for an index outside 0 to Count() - 1, so callers that take an index from the
// window check the range first.
TListItem *TListItems::Item(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    // An owner-data list has nothing in items_, so indexing the vector would run past its end.
    if (owner_->OwnerData())
        return FetchedItem(Index);
    return items_[static_cast<size_t>(Index)];
}

// Compares addresses only and never looks into Value, so it is valid to ask about an item that may
// already have been freed.
int TListItems::IndexOf(const TListItem *Value) const
{
    auto it = std::find(items_.begin(), items_.end(), Value);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TListItem *TListItems::Add() { return AddItem(new TListItem(this), -1); }

TListItem *TListItems::Insert(int Index) { return AddItem(new TListItem(this), Index); }

// Takes ownership of Item in every case: it is either inserted or, for an owner-data list, deleted
// before the exception. A null Item is replaced by a new one.
TListItem *TListItems::AddItem(TListItem *Item, int Index)
{
    if (owner_->OwnerData()) {
        delete Item;
        throw EListError("An owner-data list keeps no items: set its count");
    }
    if (!Item)
        Item = new TListItem(this);
    Item->owner_ = this;
    // Anything outside 0 to Count() appends, which is why Add passes -1. With 3 items, an index of
    // 5 becomes 3.
    if (Index < 0 || Index > Count())
        Index = Count();
    // The model comes before the window: inserting a row can send LVN_ITEMCHANGED at once, and
    // CNNotify then looks the row up in items_.
    items_.insert(items_.begin() + Index, Item);
    owner_->InsertItemWindow(Item, Index);
    return Item;
}

// Goes through the list view, which raises OnDeletion and removes the row as well as the item.
void TListItems::Delete(int Index)
{
    TListItem *item = Item(Index);
    owner_->Delete(item);
}

void TListItems::Clear()
{
    if (owner_->OwnerData()) {
        SetCount(0);
        return;
    }
    // Deletes one by one so that OnDeletion is raised for the items, and from the end so that no
    // remaining item has to move.
    WithUpdate(this, [&] {
        while (!items_.empty())
            Delete(Count() - 1);
    });
}

// Calls nest. Only the outermost one holds drawing, and while the count is above 0 DoAutoSize
// returns at once, so a batch of inserts is not measured row by row.
void TListItems::BeginUpdate()
{
    if (updateCount_++ == 0 && owner_->HandleAllocated())
        HoldDrawing(owner_->WindowHandle());
}

void TListItems::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored. The count has to reach 0 before
    // DoAutoSize is called, or that call would return without doing anything.
    if (updateCount_ > 0 && --updateCount_ == 0 && owner_->HandleAllocated()) {
        EndDrawingHold(owner_->WindowHandle());
        owner_->DoAutoSize();
        owner_->Invalidate();
    }
}

void TListItems::Assign(TPersistent *Source)
{
    if (auto *s = dynamic_cast<TListItems *>(Source)) {
        WithUpdate(this, [&] {
            Clear();
            // Makes a new item for each source item, so the two lists never share one.
            for (TListItem *item : s->items_)
                Add()->Assign(item);
        });
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TCustomListView --------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent *AOwner)
    : TWinControl(AOwner), columns_(std::make_unique<TListColumns>(this)),
      items_(std::make_unique<TListItems>(this)), smallLink_(std::make_unique<TChangeLink>()),
      largeLink_(std::make_unique<TChangeLink>())
{
    // Both image lists report changes to the same handler, which sends both to the window again.
    smallLink_->OnChange = TNotifyEvent(this, &TCustomListView::ImageListChange);
    largeLink_->OnChange = TNotifyEvent(this, &TCustomListView::ImageListChange);
    controlStyle_ = {csCaptureMouse, csClickEvents, csDoubleClicks, csReflector};
    controlStyle_.Exclude(csCaptureMouse);
    width_ = 250;
    height_ = 150;
    color_ = clWindow;
    parentColor_ = false;
    Brush()->SetColor(clWindow);
    SetTabStop(true);
}

TCustomListView::~TCustomListView()
{
    // The window goes first, so dropping the items does not touch it.
    if (HandleAllocated())
        DestroyHandle();
    items_.reset();
    columns_.reset();
    // Takes the change links off the image lists while the links still exist; they are destroyed
    // with the members after this body, and a list still holding one would call into freed memory.
    SetSmallImages(nullptr);
    SetLargeImages(nullptr);
}

void TCustomListView::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    // Registers the list-view window class, which must exist before CreateSubClass refers to it.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    CreateSubClass(Params, WC_LISTVIEWA);
    // Indexed by viewStyle_, so the order must match TViewStyle: icon, small icon, list, report.
    static const DWORD styles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    // LVS_SHAREIMAGELISTS stops the window from destroying the image lists when it is destroyed.
    // They belong to the image list components and are used again by the next window.
    Params.Style |= styles[viewStyle_] | LVS_SHAREIMAGELISTS | WS_CLIPCHILDREN;
    if (!readOnly_)
        Params.Style |= LVS_EDITLABELS;
    if (!hideSelection_)
        Params.Style |= LVS_SHOWSELALWAYS;
    if (!multiSelect_)
        Params.Style |= LVS_SINGLESEL;
    if (ownerData_)
        Params.Style |= LVS_OWNERDATA;
    if (!showColumnHeaders_)
        Params.Style |= LVS_NOCOLUMNHEADER;
    if (!columnClick_)
        Params.Style |= LVS_NOSORTHEADER;
    if (borderStyle_ == bsSingle) {
        if (Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

// These styles can be changed on a living window, so their setters call this instead of recreating
// it.
void TCustomListView::SetExtendedStyles()
{
    if (!HandleAllocated())
        return;
    DWORD ex = 0;
    if (rowSelect_)
        ex |= LVS_EX_FULLROWSELECT;
    if (gridLines_)
        ex |= LVS_EX_GRIDLINES;
    if (checkboxes_)
        ex |= LVS_EX_CHECKBOXES;
    if (fullDrag_)
        ex |= LVS_EX_HEADERDRAGDROP;
    // The third argument names the styles this class manages: a managed style missing from ex is
    // switched off, and others are left as they are.
    SendMessageA(WindowHandle(), LVM_SETEXTENDEDLISTVIEWSTYLE,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_HEADERDRAGDROP, ex);
}

void TCustomListView::ApplyColors(bool Background, bool Text)
{
    if (!HandleAllocated())
        return;
    if (Background) {
        const COLORREF bk = static_cast<COLORREF>(ColorToRGB(Color()));
        SendMessageA(WindowHandle(), LVM_SETBKCOLOR, 0, bk);
        // The backdrop behind the item texts is a separate colour in the control; left out, the
        // texts would stand on boxes of the old colour.
        SendMessageA(WindowHandle(), LVM_SETTEXTBKCOLOR, 0, bk);
    }
    if (Text)
        SendMessageA(WindowHandle(), LVM_SETTEXTCOLOR, 0, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
}

// The order matters. The base creates the window, the check box style comes before the rows
// because InsertItemWindow sets their check marks, and the columns come before the rows because
// sub-item texts need columns to go into.
void TCustomListView::CreateWnd()
{
    TWinControl::CreateWnd();
    SetExtendedStyles();
    ApplyColors();
    ApplyImageLists();
    // While this is set, UpdateColumns does not refresh the rows, InsertItemWindow does not resize
    // columns for each one, and CNNotify raises no change events for states that are merely being
    // restored.
    filling_ = true;
    try {
        UpdateColumns();
        if (ownerData_)
            SendMessageA(WindowHandle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(items_->ownerCount_), 0);
        for (size_t i = 0; i < items_->items_.size(); ++i)
            InsertItemWindow(items_->items_[i], static_cast<int>(i));
    } catch (...) {
        // Without this reset, a failed fill would leave the control ignoring LVN_ITEMCHANGED from
        // then on.
        filling_ = false;
        throw;
    }
    filling_ = false;
    // Measured again now that the rows are in, since a vertical scroll bar may have narrowed the
    // client area.
    DoAutoSize();
}

// Selection and focus live in the window, so they are saved to the items before it goes;
// InsertItemWindow puts them back in the next one. Check marks need no saving, as checked_ is
// already current.
void TCustomListView::DestroyWnd()
{
    if (HandleAllocated())
        for (TListItem *item : items_->items_) {
            const int i = items_->IndexOf(item);
            item->selected_ = SendMessageA(WindowHandle(), LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) != 0;
            item->focused_ = SendMessageA(WindowHandle(), LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_FOCUSED) != 0;
        }
    TWinControl::DestroyWnd();
}

// Rebuilds all columns from the model instead of patching the one that changed.
void TCustomListView::UpdateColumns()
{
    if (!HandleAllocated() || !columns_)
        return;
    HWND h = WindowHandle();
    // Deletes column 0 until the message fails, which it does when none is left.
    while (SendMessageA(h, LVM_DELETECOLUMN, 0, 0)) {
    }
    for (int i = 0; i < columns_->Count(); ++i) {
        TListColumn *c = columns_->Items(i);
        LVCOLUMNA col{};
        col.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        // Indexed by alignment_, so the order must match TAlignment: left, right, centre.
        static const int formats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};
        // The control supports only left alignment for its first column, whatever the model says.
        col.fmt = i == 0 ? LVCFMT_LEFT : formats[c->alignment_];
        // A local copy, because pszText wants a pointer to writable text; it lives until the
        // message has been handled.
        String caption = c->caption_;
        col.pszText = caption.data();
        col.cx = c->width_;
        col.iSubItem = i;
        // A negative index means no image, and the image bits are then left out altogether.
        if (c->imageIndex_ >= 0) {
            col.mask |= LVCF_IMAGE;
            col.fmt |= LVCFMT_IMAGE;
            col.iImage = c->imageIndex_;
        }
        SendMessageA(h, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
    }
    // Sub-item texts come back with the columns.
    if (!filling_)
        for (TListItem *item : items_->items_)
            UpdateItemWindow(item);
    // The columns were inserted with their stored widths, so the auto-sized ones still have to be
    // fitted.
    DoAutoSize();
}

// Shares the client width left over by the fixed columns among the auto-sized ones. With a client
// width of 300, fixed columns of 200 and three auto-sized columns, room is 100 and they get 33, 33
// and 34.
void TCustomListView::DoAutoSize()
{
    // Columns exist on screen only in report view. autoSizing_ stops a second run from inside this
    // one, since setting a width can resize the client area and lead back here through WMSize.
    if (!HandleAllocated() || autoSizing_ || viewStyle_ != vsReport || !columns_ || items_->updateCount_ > 0)
        return;
    int autoCount = 0;
    int fixed = 0;
    for (int i = 0; i < columns_->Count(); ++i) {
        TListColumn *c = columns_->Items(i);
        if (c->autoSize_)
            ++autoCount;
        else
            fixed += c->width_;
    }
    if (autoCount == 0)
        return;
    autoSizing_ = true;
    RECT r;
    GetClientRect(WindowHandle(), &r);
    // Never negative: when the fixed columns are wider than the window, the auto-sized ones get 0
    // before their limits apply.
    const int room = std::max<int>(r.right - fixed, 0);
    int given = 0, seen = 0;
    for (int i = 0; i < columns_->Count(); ++i) {
        TListColumn *c = columns_->Items(i);
        if (!c->autoSize_)
            continue;
        ++seen;
        // The last auto-sized column takes the rounding remainder.
        int w = seen == autoCount ? room - given : room / autoCount;
        // Counts the share before the limits, so what a limit adds or takes is not made up
        // elsewhere. In the example above, a minimum of 50 on the first column gives 50, 33 and
        // 34, which is 117 in a room of 100.
        given += w;
        if (c->minWidth_ > 0)
            w = std::max(w, c->minWidth_);
        // Applied after the minimum, so the maximum wins when the two conflict.
        if (c->maxWidth_ > 0)
            w = std::min(w, c->maxWidth_);
        SendMessageA(WindowHandle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(w, 0));
    }
    autoSizing_ = false;
}

// Adds the row for an item that is already in the model at Index. Without a window nothing is
// lost, as CreateWnd inserts the items later.
void TCustomListView::InsertItemWindow(TListItem *Item, int Index)
{
    if (!HandleAllocated())
        return;
    HWND h = WindowHandle();
    LVITEMA lv{};
    lv.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    lv.iItem = Index;
    String caption = Item->caption_;
    lv.pszText = caption.data();
    lv.lParam = reinterpret_cast<LPARAM>(Item);
    lv.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    lv.state = (Item->selected_ ? LVIS_SELECTED : 0) | (Item->focused_ ? LVIS_FOCUSED : 0);
    if (Item->imageIndex_ >= 0) {
        lv.mask |= LVIF_IMAGE;
        lv.iImage = Item->imageIndex_;
    }
    SendMessageA(h, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lv));
    for (int s = 0; s < Item->subItems_->Count(); ++s) {
        String text = Item->subItems_->Strings(s);
        LVITEMA sub{};
        // Sub-item 0 is the caption, so the first string of the list goes to column 1.
        sub.iSubItem = s + 1;
        sub.pszText = text.data();
        SendMessageA(h, LVM_SETITEMTEXTA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&sub));
    }
    // The check mark is set after the insert, since SetChecked addresses an existing row by its
    // index.
    if (checkboxes_)
        Item->SetChecked(Item->checked_);
    if (items_->updateCount_ == 0 && !filling_)
        DoAutoSize();
}

void TCustomListView::UpdateItemWindow(TListItem *Item)
{
    if (!HandleAllocated())
        return;
    // An item not yet inserted, or already taken out, has no row to update.
    const int index = items_->IndexOf(Item);
    if (index < 0)
        return;
    HWND h = WindowHandle();
    LVITEMA lv{};
    lv.mask = LVIF_TEXT | LVIF_IMAGE;
    lv.iItem = index;
    String caption = Item->caption_;
    lv.pszText = caption.data();
    lv.iImage = Item->imageIndex_;
    SendMessageA(h, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&lv));
    // Runs over whichever is larger, the columns or the texts, so that texts since removed are
    // blanked. With 4 columns and one sub-item, column 1 gets its text and columns 2 and 3 an
    // empty string.
    const int columns = std::max(columns_ ? columns_->Count() : 0, Item->subItems_->Count() + 1);
    for (int s = 1; s < columns; ++s) {
        String text = s - 1 < Item->subItems_->Count() ? Item->subItems_->Strings(s - 1) : String();
        LVITEMA sub{};
        sub.iSubItem = s;
        sub.pszText = text.data();
        SendMessageA(h, LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sub));
    }
}

void TCustomListView::Delete(TListItem *Item)
{
    const int index = items_->IndexOf(Item);
    if (index < 0)
        return;
    // Raised while the item is still complete and in the list, so a handler can read it.
    OnDeletion(this, Item);
    // The handler may have changed the list, so the position is looked up again. If it deleted
    // this very item, the search fails and nothing is freed twice.
    const int again = items_->IndexOf(Item);
    if (again < 0)
        return;
    // The item leaves items_ first and is freed last, so a notification sent while the row is
    // removed cannot find it through the model.
    items_->items_.erase(items_->items_.begin() + again);
    if (HandleAllocated())
        SendMessageA(WindowHandle(), LVM_DELETEITEM, static_cast<WPARAM>(again), 0);
    delete Item;
    if (items_->updateCount_ == 0)
        DoAutoSize();
}

// The item is inserted empty and then filled, each step updating the row. An owner-data list
// raises EListError from Add.
void TCustomListView::AddItem(const String &Item, void *AObject)
{
    TListItem *item = items_->Add();
    item->SetCaption(Item);
    item->SetData(AObject);
}

void TCustomListView::DeleteSelected()
{
    WithUpdate(items_, [&] {
        // Goes backwards, so a deletion does not shift rows still to be visited: with rows 2 and 4
        // selected, 4 goes first and 2 keeps its index.
        for (int i = items_->Count() - 1; i >= 0; --i)
            if (items_->Item(i)->Selected())
                items_->Delete(i);
    });
}

// State is the LVNI flag for asking the window, Kept the matching item flag for when there is
// none; the two must describe the same state.
TListItem *TCustomListView::FirstItemIn(UINT State, bool TListItem::*Kept) const
{
    if (HandleAllocated()) {
        // Starting at -1 searches from the first row. The answer is -1 when no row matches, and is
        // checked against Count() because Item raises on a bad index.
        const LRESULT i = SendMessageA(WindowHandle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), State);
        return i >= 0 && i < items_->Count() ? items_->Item(static_cast<int>(i)) : nullptr;
    }
    for (TListItem *item : items_->items_)
        if (item->*Kept)
            return item;
    return nullptr;
}

TListItem *TCustomListView::Selected() const { return FirstItemIn(LVNI_SELECTED, &TListItem::selected_); }

// Leaves Value as the only selected item even with multi-select on; null just clears the
// selection. Focus moves too, so the keyboard continues from that row.
void TCustomListView::SetSelected(TListItem *Value)
{
    ClearSelection();
    if (Value) {
        Value->SetSelected(true);
        Value->SetFocused(true);
    }
}

TListItem *TCustomListView::ItemFocused() const { return FirstItemIn(LVNI_FOCUSED, &TListItem::focused_); }

// Null is ignored, so the focus cannot be taken away here.
void TCustomListView::SetItemFocused(TListItem *Value)
{
    if (Value)
        Value->SetFocused(true);
}

int TCustomListView::ItemIndex() const
{
    // Asked of the window, so an owner-data list fetches nothing for it.
    if (HandleAllocated()) {
        const LRESULT i = SendMessageA(WindowHandle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
        return i >= 0 && i < items_->Count() ? static_cast<int>(i) : -1;
    }
    TListItem *item = Selected();
    return item ? item->Index() : -1;
}

// An index out of range, such as -1, clears the selection instead of raising.
void TCustomListView::SetItemIndex(int Value)
{
    SetSelected(Value >= 0 && Value < items_->Count() ? items_->Item(Value) : nullptr);
}

int TCustomListView::SelCount() const
{
    if (HandleAllocated())
        return static_cast<int>(SendMessageA(WindowHandle(), LVM_GETSELECTEDCOUNT, 0, 0));
    return static_cast<int>(std::count_if(items_->items_.begin(), items_->items_.end(),
                                          [](TListItem *i) { return i->selected_; }));
}

void TCustomListView::SelectAll()
{
    // An owner-data list has no item objects to loop over, so the state is set for its rows
    // together.
    if (ownerData_) {
        SetAllItemsState(LVIS_SELECTED, true);
        return;
    }
    for (TListItem *item : items_->items_)
        item->SetSelected(true);
}

void TCustomListView::ClearSelection()
{
    if (ownerData_) {
        SetAllItemsState(LVIS_SELECTED, false);
        return;
    }
    for (TListItem *item : items_->items_)
        if (item->Selected())
            item->SetSelected(false);
}

void TCustomListView::SetViewStyle(TViewStyle Value)
{
    if (viewStyle_ == Value)
        return;
    // CreateParams turns this field into a window style, so the window is made again. The other
    // setters that call RecreateWnd depend on CreateParams in the same way.
    viewStyle_ = Value;
    RecreateWnd();
}

void TCustomListView::SetReadOnly(bool Value)
{
    if (readOnly_ == Value)
        return;
    readOnly_ = Value;
    if (HandleAllocated()) {
        // Label editing can be switched on the living window, so it is not recreated. CNNotify
        // checks readOnly_ as well before it lets an edit begin.
        LONG_PTR style = GetWindowLongPtrA(WindowHandle(), GWL_STYLE);
        style = Value ? (style & ~static_cast<LONG_PTR>(LVS_EDITLABELS)) : (style | LVS_EDITLABELS);
        SetWindowLongPtrA(WindowHandle(), GWL_STYLE, style);
    }
}

void TCustomListView::SetRowSelect(bool Value)
{
    rowSelect_ = Value;
    SetExtendedStyles();
}

void TCustomListView::SetHideSelection(bool Value)
{
    if (hideSelection_ == Value)
        return;
    hideSelection_ = Value;
    RecreateWnd();
}

void TCustomListView::SetMultiSelect(bool Value)
{
    if (multiSelect_ == Value)
        return;
    multiSelect_ = Value;
    RecreateWnd();
}

void TCustomListView::SetGridLines(bool Value)
{
    gridLines_ = Value;
    SetExtendedStyles();
}

void TCustomListView::SetShowColumnHeaders(bool Value)
{
    if (showColumnHeaders_ == Value)
        return;
    showColumnHeaders_ = Value;
    RecreateWnd();
}

void TCustomListView::SetCheckboxes(bool Value)
{
    checkboxes_ = Value;
    SetExtendedStyles();
}

void TCustomListView::SetColumnClick(bool Value)
{
    if (columnClick_ == Value)
        return;
    columnClick_ = Value;
    // The header takes its button style only when it is made.
    RecreateWnd();
}

void TCustomListView::SetFullDrag(bool Value)
{
    fullDrag_ = Value;
    SetExtendedStyles();
}

void TCustomListView::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    RecreateWnd();
}

// A missing list is sent as null, which takes the former one off the window.
void TCustomListView::ApplyImageLists()
{
    if (!HandleAllocated())
        return;
    SendMessageA(WindowHandle(), LVM_SETIMAGELIST, LVSIL_SMALL,
                 reinterpret_cast<LPARAM>(smallImages_ ? smallImages_->Handle() : nullptr));
    SendMessageA(WindowHandle(), LVM_SETIMAGELIST, LVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(largeImages_ ? largeImages_->Handle() : nullptr));
}

void TCustomListView::ImageListChange(TObject *) { ApplyImageLists(); }

void TCustomListView::SetSmallImages(TCustomImageList *Value)
{
    if (smallImages_ == Value)
        return;
    // The old list is released while the field still points to it. The new one is then asked for
    // change reports and for notice of its destruction, which arrives in Notification.
    if (smallImages_) {
        smallImages_->UnRegisterChanges(smallLink_.get());
        RemoveFreeNotification(smallImages_);
    }
    smallImages_ = Value;
    if (Value) {
        Value->RegisterChanges(smallLink_.get());
        FreeNotification(Value);
    }
    ApplyImageLists();
}

void TCustomListView::SetLargeImages(TCustomImageList *Value)
{
    if (largeImages_ == Value)
        return;
    if (largeImages_) {
        largeImages_->UnRegisterChanges(largeLink_.get());
        RemoveFreeNotification(largeImages_);
    }
    largeImages_ = Value;
    if (Value) {
        Value->RegisterChanges(largeLink_.get());
        FreeNotification(Value);
    }
    ApplyImageLists();
}

void TCustomListView::Notification(TComponent *AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // The field is cleared first, so ApplyImageLists sends null and does not ask the dying list
    // for its handle. The second test is no else branch, because one list may serve both sizes.
    if (AComponent == smallImages_) {
        smallImages_ = nullptr;
        ApplyImageLists();
    }
    if (AComponent == largeImages_) {
        largeImages_ = nullptr;
        ApplyImageLists();
    }
}

HWND TCustomListView::HeaderHandle() const
{
    return HandleAllocated() ? reinterpret_cast<HWND>(SendMessageA(WindowHandle(), LVM_GETHEADER, 0, 0)) : nullptr;
}

// X and Y are client coordinates. The hit test answers -1 where there is no item, which becomes
// null.
TListItem *TCustomListView::GetItemAt(int X, int Y) const
{
    if (!HandleAllocated())
        return nullptr;
    LVHITTESTINFO info{};
    info.pt = POINT{X, Y};
    const LRESULT i = SendMessageA(WindowHandle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    return i >= 0 && i < items_->Count() ? items_->Item(static_cast<int>(i)) : nullptr;
}

void TCustomListView::Dispatch(TMessage &Message)
{
    // The control's notifications go to its parent window and come back here as CN_NOTIFY; they
    // are handled entirely in CNNotify and not passed to the base.
    if (Message.Msg == CN_NOTIFY) {
        CNNotify(Message);
        return;
    }
    TWinControl::Dispatch(Message);
}

void TCustomListView::CNNotify(TMessage &Message)
{
    const auto *hdr = reinterpret_cast<const NMHDR *>(Message.LParam);
    if (!hdr)
        return;
    // The code also tells which structure LParam points to, so each case must cast to the one
    // belonging to its code.
    switch (hdr->code) {
    case LVN_ITEMCHANGED: {
        const auto *nm = reinterpret_cast<const NMLISTVIEW *>(Message.LParam);
        // The control reports a change to all rows at once with an index of -1, which has no item
        // to look up.
        if (nm->iItem < 0 || nm->iItem >= items_->Count() || filling_)
            break;
        TListItem *item = items_->Item(nm->iItem);
        if (nm->uChanged & LVIF_STATE) {
            OnChange(this, item, ctState);
            // The exclusive-or leaves only bits that differ, so OnSelectItem is raised when the
            // selection changed and not when, say, only the focus moved.
            if ((nm->uOldState ^ nm->uNewState) & LVIS_SELECTED)
                OnSelectItem(this, item, (nm->uNewState & LVIS_SELECTED) != 0);
            // Reads back what SetChecked writes: 0x2000 shifted right by 12 is 2, ticked; 0x1000
            // gives 1, not ticked.
            if ((nm->uOldState ^ nm->uNewState) & LVIS_STATEIMAGEMASK)
                item->checked_ = ((nm->uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2;
        }
        break;
    }
    case LVN_COLUMNCLICK: {
        const auto *nm = reinterpret_cast<const NMLISTVIEW *>(Message.LParam);
        if (nm->iSubItem >= 0 && nm->iSubItem < columns_->Count())
            OnColumnClick(this, columns_->Items(nm->iSubItem));
        break;
    }
    case LVN_BEGINLABELEDITA: {
        const auto *nm = reinterpret_cast<const NMLVDISPINFOA *>(Message.LParam);
        const int i = nm->item.iItem;
        // TRUE forbids the edit. The range is tested before Item(i) is called, which would
        // otherwise raise for a bad index.
        Message.Result = readOnly_ || i < 0 || i >= items_->Count() || !CanEdit(items_->Item(i)) ? TRUE : FALSE;
        break;
    }
    case LVN_ENDLABELEDITA:
        Edit(reinterpret_cast<const NMLVDISPINFOA *>(Message.LParam)->item);
        // FALSE keeps the control from storing the typed text by itself; the change is left to
        // Edit.
        Message.Result = FALSE;
        break;
    case LVN_GETDISPINFOA:
        if (ownerData_)
            OwnerDataDispInfo(*reinterpret_cast<NMLVDISPINFOA *>(Message.LParam));
        break;
    case LVN_ODFINDITEMA:
    case LVN_ODFINDITEMW:
        // The ANSI and wide forms share one layout and differ in the type of the text pointer,
        // hence the flag. -1 means no row was found.
        Message.Result = ownerData_ ? OwnerDataFindItem(*reinterpret_cast<const NMLVFINDITEMA *>(Message.LParam),
                                                        hdr->code == LVN_ODFINDITEMW)
                                    : -1;
        break;
    case NM_CUSTOMDRAW:
        Message.Result = CustomDrawNotify(*reinterpret_cast<const NMLVCUSTOMDRAW *>(Message.LParam));
        break;
    case NM_DBLCLK:
        DblClick();
        break;
    case NM_CLICK:
        Click();
        break;
    default:
        break;
    }
}

bool TCustomListView::CustomDraw(const TRect &ARect, TCustomDrawStage Stage)
{
    // Starts as true, so without a handler the control draws itself as usual; a handler sets it to
    // false to take over.
    bool defaultDraw = true;
    OnAdvancedCustomDraw(this, ARect, Stage, defaultDraw);
    return defaultDraw;
}

LRESULT TCustomListView::CustomDrawNotify(const NMLVCUSTOMDRAW &Info)
{
    TCustomDrawStage stage;
    switch (Info.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        stage = cdPrePaint;
        break;
    case CDDS_POSTPAINT:
        stage = cdPostPaint;
        break;
    case CDDS_PREERASE:
        stage = cdPreErase;
        break;
    case CDDS_POSTERASE:
        stage = cdPostErase;
        break;
    default:
        // Items and sub-items are drawn by the window itself.
        return CDRF_DODEFAULT;
    }
    LRESULT result = CustomDraw(TRect(Info.nmcd.rc), stage) ? CDRF_DODEFAULT : CDRF_SKIPDEFAULT;
    // The control sends the post-paint stage only if the answer to pre-paint asks for it; without
    // this bit the cdPostPaint case would not be reached.
    if (stage == cdPrePaint && WantsPostPaint())
        result |= CDRF_NOTIFYPOSTPAINT;
    return result;
}

void TCustomListView::WMSize(TMessage &Message)
{
    // The base deals with the new size first; then the auto-sized columns are fitted to it.
    TWinControl::WMSize(Message);
    DoAutoSize();
}

void TCustomListView::CMColorChanged(TMessage &Message)
{
    TWinControl::CMColorChanged(Message);
    ApplyColors(true, false);
}

void TCustomListView::CMFontChanged(TMessage &Message)
{
    TWinControl::CMFontChanged(Message);
    ApplyColors(false, true);
}

// ---- Published properties ---------------------------------------------------------------

const TEnumInfo *RegisterToolButtonStyle()
{
    // A static inside the function registers the type once, on the first call, so code in another
    // file can call this during start-up whatever order the files are initialised in.
    static const TEnumInfo *const info = RegisterEnum<TToolButtonStyle>(
        "TToolButtonStyle", {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider", "tbsTextButton"});
    return info;
}

namespace {
// These constants exist for their initialisers, which run at start-up from top to bottom: the
// enumerations are registered before the classes whose properties use them.
const auto enumToolButtonStyle = RegisterToolButtonStyle();
const auto enumViewStyle = RegisterEnum<TViewStyle>("TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});

// Each entry binds a name to a getter and setter, so a value set by name goes through the same
// checks as one set in code. The -1 for ImageIndex matches the test for no image in UpdateColumns.
const auto registeredListColumn = RegisterClassInfo<TListColumn, TCollectionItem>("TListColumn")
    .Enum("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment, taLeftJustify)
    .Bool("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize, false)
    .String("Caption", &TListColumn::Caption, &TListColumn::SetCaption)
    .Int("ImageIndex", &TListColumn::ImageIndex, &TListColumn::SetImageIndex, -1)
    .Range(-1, INT32_MAX)
    .Int("MaxWidth", &TListColumn::MaxWidth, &TListColumn::SetMaxWidth, 0)
    .Range(0, MaxControlExtent)
    .Int("MinWidth", &TListColumn::MinWidth, &TListColumn::SetMinWidth, 0)
    .Range(0, MaxControlExtent)
    .Int("Width", &TListColumn::Width, &TListColumn::SetWidth, 50)
    .Range(-2, MaxControlExtent);

const auto registeredListColumns = RegisterClassInfo<TListColumns, TOwnedCollection>("TListColumns");

const auto registeredCustomListView = RegisterClassInfo<TCustomListView, TWinControl>("TCustomListView")
    .Enum("BorderStyle", &TCustomListView::BorderStyle, &TCustomListView::SetBorderStyle, bsSingle)
    .Bool("Checkboxes", &TCustomListView::Checkboxes, &TCustomListView::SetCheckboxes, false)
    .Bool("ColumnClick", &TCustomListView::ColumnClick, &TCustomListView::SetColumnClick, true)
    .Bool("FullDrag", &TCustomListView::FullDrag, &TCustomListView::SetFullDrag, false)
    .Object("Columns", &TCustomListView::Columns, &TCustomListView::SetColumns)
    .Bool("GridLines", &TCustomListView::GridLines, &TCustomListView::SetGridLines, false)
    .Bool("HideSelection", &TCustomListView::HideSelection, &TCustomListView::SetHideSelection, true)
    .Object("LargeImages", &TCustomListView::LargeImages, &TCustomListView::SetLargeImages)
    .Object("SmallImages", &TCustomListView::SmallImages, &TCustomListView::SetSmallImages)
    .Bool("MultiSelect", &TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect, false)
    .Bool("OwnerData", &TCustomListView::OwnerData, &TCustomListView::SetOwnerData, false)
    .Bool("ReadOnly", &TCustomListView::ReadOnly, &TCustomListView::SetReadOnly, false)
    .Bool("RowSelect", &TCustomListView::RowSelect, &TCustomListView::SetRowSelect, false)
    .Bool("ShowColumnHeaders", &TCustomListView::ShowColumnHeaders, &TCustomListView::SetShowColumnHeaders, true)
    .Enum("ViewStyle", &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle, vsIcon)
    .Event("OnAdvancedCustomDraw", &TCustomListView::OnAdvancedCustomDraw)
    .Event("OnChange", &TCustomListView::OnChange)
    .Event("OnColumnClick", &TCustomListView::OnColumnClick)
    .Event("OnDeletion", &TCustomListView::OnDeletion)
    .Event("OnData", &TCustomListView::OnData)
    .Event("OnDataFind", &TCustomListView::OnDataFind)
    .Event("OnEdited", &TCustomListView::OnEdited)
    .Event("OnEditing", &TCustomListView::OnEditing)
    .Event("OnSelectItem", &TCustomListView::OnSelectItem);
// Adds no properties of its own; they are registered with TCustomListView, named here as its base.
const auto registeredListView = RegisterClassInfo<TListView, TCustomListView>("TListView");
} // namespace
