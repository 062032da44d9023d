// ekShellCtrls: the shell combo box.
#include "ekShellCtrls_Combo.h"
#include "ekShellCtrls_List.h"
#include "ekShellCtrls_Scopes.h"
#include "ekUtils.h"
#include "sMessages.h"
#include "sVclUtils.h"
#include "SysUtils.h"
#include "TypInfo.h"

using ekShellDetail::FlagScope;

namespace {

// An item's Data holds its TekShellFolder as a raw pointer. It is nullptr once ClearItems has
// freed the folder, so callers test the answer before using it.
TekShellFolder *FolderOf(TsComboItem *Item) { return Item ? static_cast<TekShellFolder *>(Item->Data()) : nullptr; }

// The system's small icons as one image-list object shared by every shell
// combo box of the process; the list itself belongs to the system.
TCustomImageList *SharedShellImages()
{
    // Built on the first call and kept until the program ends. Each call answers the same pointer,
    // which lets ApplyImages and the destructor recognise the shared list by comparing addresses.
    static const std::unique_ptr<TCustomImageList> images = [] {
        auto list = std::make_unique<TCustomImageList>(nullptr, 16, 16);
        list->SetShareImages(true);
        list->SetHandle(SystemImageList(SHGFI_SMALLICON));
        return list;
    }();
    return images.get();
}

// The items of the box locked (one list update at the end) for a scope.
class ItemsLock {
public:
    // While a lock is open, Change and CloseUp pass nothing on, because both test UpdateCount. The
    // destructor ends the update even when an exception leaves the scope, as AddItems may raise
    // one.
    explicit ItemsLock(TsComboItems *Items) : items_(Items) { items_->BeginUpdate(); }
    ~ItemsLock() { items_->EndUpdate(); }
    ItemsLock(const ItemsLock &) = delete;
    ItemsLock &operator=(const ItemsLock &) = delete;

private:
    TsComboItems *items_;
};

} // namespace

TekCustomShellComboBox::TekCustomShellComboBox(TComponent *AOwner)
    : Inherited(AOwner), boundLabel_(this, SkinData())
{
    SetDropDownCount(14);
}

TekCustomShellComboBox::~TekCustomShellComboBox()
{
    boundLabel_.Release();
    SetShellTreeView(nullptr);
    SetShellListView(nullptr);
    // The items hold their folders by raw pointer, so this call is what frees them.
    ClearItems();
    rootFolder_.reset();
    // Only the shared list is detached here; an image list assigned from outside is left in place.
    if (Images() == SharedShellImages())
        SetImages(nullptr);
}

// ---- root ---------------------------------------------------------------------------------------

void TekCustomShellComboBox::SetRoot(const TekRoot &Value)
{
    // The comparison ignores case, so going from "C:\Temp" to "c:\temp" rebuilds nothing.
    if (SameText(Value, root_))
        return;
    // Kept for CreateRoot: when the new root cannot be resolved, ResolveRootFolder puts this value
    // back into root_ before it raises.
    previousRoot_ = root_;
    root_ = Value;
    RootChanged();
}

void TekCustomShellComboBox::SetObjectTypes(TekShellObjectTypes Value)
{
    if (objectTypes_ == Value)
        return;
    objectTypes_ = Value;
    RootChanged();
}

void TekCustomShellComboBox::RootChanged()
{
    // Stops the round trip when a linked control, given the new root below, sets this box's root
    // in turn.
    if (updating_)
        return;
    FlagScope updating(updating_);
    // Comes before the partners are told: a root that fails to resolve raises here, and they are
    // not given it.
    CreateRoot();
    if (shellTreeView_)
        shellTreeView_->SetRoot(root_);
    if (shellListView_)
        shellListView_->SetRoot(root_);
}

void TekCustomShellComboBox::CreateRoot()
{
    // Until loading_ is cleared, by Loaded or by CreateWnd for a box made at run time, a new root
    // or object type is only stored. The list is then made from the stored values.
    if (Loading(this) || Designing(this) || loading_)
        return;
    ClearItems();
    rootFolder_ = ResolveRootFolder(previousRoot_, root_);
    {
        ItemsLock lock(ItemsEx());
        // A second object for the root, apart from rootFolder_. The item owns this one, so
        // clearing the items leaves rootFolder_ intact.
        auto *top = new TekShellFolder(nullptr, rootFolder_->AbsoluteID(), rootFolder_->ShellFolder());
        TsComboItem *item = AddFolderItem(-1, top, 0);
        item->SetCaption(ShellDisplayName(DesktopFolder()->ShellFolder(), top->AbsoluteID(), SHGDN_NORMAL, seSystem));
        Init();
    }
    foldersKnown_ = true;
    // Runs after the lock has closed, since Change ignores a selection made while the items are
    // being updated.
    ChooseItem(0);
    ApplyImages();
}

void TekCustomShellComboBox::Init()
{
    ItemsLock lock(ItemsEx());
    ++enumerations_;
    AddItems(0, GetFolder(0));
    // Under the desktop root two levels are shown: the desktop's children and, below the
    // computer's item, its own children such as the drives. The index is -1 when the object types
    // kept the computer out of the list, and then nothing more is added.
    if (root_ == "rfDesktop") {
        TekPidl computer;
        if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, computer.Put())) && computer) {
            const int at = IndexFromID(computer);
            if (at >= 0)
                AddItems(at, GetFolder(at));
        }
    }
}

void TekCustomShellComboBox::AddItems(int Index, TekShellFolder *Parent)
{
    if (!Parent || !Parent->ShellFolder())
        return;
    TekComPtr<IEnumIDList> list;
    const HRESULT hr = Parent->ShellFolder()->EnumObjects(nullptr, ObjectTypesToEnumFlags(objectTypes_), list.Put());
    if (FAILED(hr))
        RaiseLastOSError(static_cast<DWORD>(hr));
    // EnumObjects may answer S_FALSE without an enumerator when there is nothing to list. That is
    // a success code, so it passes the FAILED test and has to be caught here.
    if (hr != S_OK || !list)
        return;
    std::vector<TekPidl> lists;
    TekPidl child;
    ULONG fetched = 0;
    // Moving child into the vector leaves it empty, so the next Put frees nothing that the vector
    // now owns.
    while (list->Next(1, child.Put(), &fetched) == S_OK && fetched == 1)
        lists.push_back(std::move(child));
    IShellFolder *folder = Parent->ShellFolder();
    // Items the folder ranks as equal keep the order in which they were enumerated.
    std::stable_sort(lists.begin(), lists.end(), [folder](const TekPidl &A, const TekPidl &B) {
        return ShellCompareIDs(folder, A, B) < 0;
    });
    ItemsLock lock(ItemsEx());
    int at = Index;
    for (const TekPidl &l : lists) {
        TekShellFolder *item = InitItem(Parent, l);
        // Each child goes directly below the one before: with Index 0, three children land at 1, 2
        // and 3 and later items shift down. The indent follows the level, so the root item has 0,
        // its children 1 and the drives under the computer 2.
        TsComboItem *added = AddFolderItem(++at, item, item->Level());
        if (OnGetImageIndex.Assigned() && (Images() || useShellImages_)) {
            int image = added->ImageIndex();
            // The handler receives the index already set, so one that leaves it alone keeps the
            // shell's image.
            OnGetImageIndex(this, at, image);
            added->SetImageIndex(image);
        }
    }
}

// The caller owns the new item. It copies List and takes its own reference to the folder, so both
// may go once this returns.
TekShellFolder *TekCustomShellComboBox::InitItem(TekShellFolder *Parent, LPCITEMIDLIST List)
{
    TekComPtr<IShellFolder> folder = GetShellFolderOf(Parent ? Parent->ShellFolder() : nullptr, List);
    return new TekShellFolder(Parent, List, folder.Get());
}

TsComboItem *TekCustomShellComboBox::AddFolderItem(int Position, TekShellFolder *Folder, int Indent)
{
    ItemsLock lock(ItemsEx());
    // A Position of -1, or one at or past the end, appends.
    auto *item = static_cast<TsComboItem *>(Position >= 0 && Position < ItemsEx()->Count()
                                                ? ItemsEx()->Insert(Position)
                                                : ItemsEx()->Add());
    const int image = ShellImage(Folder);
    item->SetCaption(Folder->DisplayName(seSystem));
    item->SetImageIndex(image);
    item->SetSelectedImageIndex(image);
    item->SetIndend(Indent);
    // From here the item is the folder's only owner in the list; ClearItems or DropChain must
    // delete the folder, as the pointer is untyped.
    item->SetData(Folder);
    return item;
}

int TekCustomShellComboBox::ShellImage(TekShellFolder *Folder) const
{
    return useShellImages_ ? ShellImageIndex(Folder->AbsoluteID(), false, false) : -1;
}

void TekCustomShellComboBox::ClearItems()
{
    {
        ItemsLock lock(ItemsEx());
        for (int i = 0; i < ItemsEx()->Count(); ++i) {
            delete FolderOf(ItemsEx()->Items(i));
            // Cleared at once, so that nothing reached through FolderOf before the items go meets
            // a freed folder.
            ItemsEx()->Items(i)->SetData(nullptr);
        }
        ItemsEx()->Clear();
    }
    // chain_ only points at folders the items owned; kept, its pointers would dangle.
    chain_.clear();
    if (HandleAllocated())
        Items()->Clear();
}

void TekCustomShellComboBox::DropChain()
{
    if (chain_.empty())
        return;
    ItemsLock lock(ItemsEx());
    // Runs from the end so that deleting an item does not shift those still to be visited. It also
    // frees a chain folder before its parent, which sits above it and to which it keeps a plain
    // pointer.
    for (int i = ItemsEx()->Count() - 1; i >= 0; --i) {
        TekShellFolder *folder = FolderOf(ItemsEx()->Items(i));
        if (std::find(chain_.begin(), chain_.end(), folder) != chain_.end()) {
            delete folder;
            ItemsEx()->Delete(i);
        }
    }
    chain_.clear();
}

void TekCustomShellComboBox::Loaded()
{
    Inherited::Loaded();
    // Has to be cleared first, or CreateRoot would return without doing anything.
    loading_ = false;
    if (!updating_)
        CreateRoot();
}

void TekCustomShellComboBox::CreateWnd()
{
    Inherited::CreateWnd();
    // A box made at run time is ready once it has a window.
    if (!Loading(this))
        loading_ = false;
    ApplyImages();
    // DestroyWnd empties the list, so a window made again builds it afresh. When the items were
    // made before the window, only the remembered choice is applied.
    if (ItemsEx()->Count() == 0 && !updating_)
        CreateRoot();
    else if (pendingIndex_ >= 0)
        ChooseItem(pendingIndex_);
}

void TekCustomShellComboBox::DestroyWnd()
{
    if (!Destroying(this)) {
        ClearItems();
        // Makes the next SetPathFromID build the root again instead of looking for ancestors in an
        // empty list.
        foldersKnown_ = false;
    }
    Inherited::DestroyWnd();
}

// ---- images -------------------------------------------------------------------------------------

void TekCustomShellComboBox::ApplyImages()
{
    if (Designing(this))
        return;
    // An image list the box already has takes precedence over the shared one.
    if (useShellImages_ && !Images())
        SetImages(SharedShellImages());
    else if (!useShellImages_ && Images() == SharedShellImages())
        SetImages(nullptr);
}

void TekCustomShellComboBox::SetUseShellImages(bool Value)
{
    if (useShellImages_ == Value)
        return;
    useShellImages_ = Value;
    ApplyImages();
    ItemsLock lock(ItemsEx());
    for (int i = 0; i < ItemsEx()->Count(); ++i)
        if (TekShellFolder *folder = FolderOf(ItemsEx()->Items(i))) {
            ItemsEx()->Items(i)->SetImageIndex(ShellImage(folder));
            ItemsEx()->Items(i)->SetSelectedImageIndex(ShellImage(folder));
        }
}

// ---- navigation ---------------------------------------------------------------------------------

TekShellFolder *TekCustomShellComboBox::GetFolder(int Index) const
{
    const int count = ItemsEx()->Count();
    if (count == 0)
        return nullptr;
    // An index out of range is clamped: with five items, -1 gives the first and 9 the last.
    // Callers for whom -1 means no selection must test the index themselves.
    return FolderOf(ItemsEx()->Items(std::clamp(Index, 0, count - 1)));
}

int TekCustomShellComboBox::IndexFromID(LPCITEMIDLIST List) const
{
    int found = -1;
    for (int i = 0; i < ItemsEx()->Count(); ++i)
        if (TekShellFolder *folder = FolderOf(ItemsEx()->Items(i)); folder && PidlSame(folder->AbsoluteID(), List))
            found = i;
    return found;
}

String TekCustomShellComboBox::Path()
{
    const int i = ItemIndex();
    if (i < 0 || i >= ItemsEx()->Count())
        return String();
    TekShellFolder *folder = FolderOf(ItemsEx()->Items(i));
    return folder ? NormalDir(folder->PathName()) : String();
}

void TekCustomShellComboBox::SetPath(const String &Value)
{
    const String path = Value == "." ? GetAppPath() : Value;
    TekPidl list;
    // Relative paths are made full before parsing. An empty path skips that step, stays empty and
    // is refused below.
    std::wstring wide = TextToWide(path.empty() ? path : ExpandFileName(path));
    ULONG eaten = 0;
    IShellFolder *desktop = DesktopFolder()->ShellFolder();
    if (wide.empty() || !desktop ||
        FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, list.Put(), nullptr)) || !list)
        throw Exception("Error setting path: \"" + Value + "\"");
    SetPathFromID(list);
}

void TekCustomShellComboBox::SetPathFromID(LPCITEMIDLIST List)
{
    if (!List)
        return;
    TekPidl target = PidlClone(List); // List may be an item's own list, dropped below
    int selected = -1;
    {
    ItemsLock lock(ItemsEx());
    // The folders under the root are listed once; a navigation only swaps
    // the chain that leads to the folder shown.
    if (!foldersKnown_ || !rootFolder_)
        CreateRoot();
    else
        DropChain();
    const std::vector<TekPidl> ancestors = PidlExplode(target);
    int deepest = -1;
    size_t next = 0;
    // Ancestors run from the desktop downwards, so the last hit is the deepest one listed; those
    // above the root are simply not found. For C:\Windows\System32 under the desktop root, the
    // drive matches at a = 2, next becomes 3, and C:\Windows and System32 are inserted below the
    // drive.
    for (size_t a = 0; a < ancestors.size(); ++a)
        if (const int i = IndexFromID(ancestors[a]); i >= 0) {
            deepest = i;
            next = a + 1;
        }
    selected = IndexFromID(target);
    // A folder already listed needs no chain. When neither it nor an ancestor is listed, selected
    // stays -1 and the box ends up without a selection.
    if (selected < 0 && deepest >= 0) {
        int at = deepest;
        auto insert = [&](LPCITEMIDLIST Absolute) {
            // Here at is still the parent's index; the increment below turns it into the new
            // item's, ready to be the parent of the next call.
            TekShellFolder *parent = GetFolder(at);
            TekPidl last = PidlLastItem(Absolute);
            TekShellFolder *folder = InitItem(parent, last);
            chain_.push_back(folder);
            AddFolderItem(++at, folder, folder->Level());
        };
        for (size_t a = next; a < ancestors.size(); ++a)
            insert(ancestors[a]);
        insert(target);
        selected = at;
    }
    }
    ChooseItem(selected);
}

void TekCustomShellComboBox::ChooseItem(int Index)
{
    // Without a window the choice waits for it (its list is made then).
    pendingIndex_ = HandleAllocated() ? -1 : Index;
    SetItemIndex(Index);
}

void TekCustomShellComboBox::TreeUpdate(LPCITEMIDLIST List)
{
    if (GetUpdating())
        return;
    // The index is tested as well because GetFolder(-1) answers the first item, which would look
    // like a selected root.
    if (TekShellFolder *shown = GetFolder(ItemIndex()); shown && ItemIndex() >= 0 && PidlSame(shown->AbsoluteID(), List))
        return;
    FlagScope updating(updating_);
    // Recorded before the move, so that a later Change or CloseUp on this folder does not send it
    // back to the partners.
    passedOn_ = PidlClone(List);
    SetPathFromID(List);
    OnChange(this);
}

void TekCustomShellComboBox::Change()
{
    if (ItemsEx()->UpdateCount() > 0)
        return;
    Inherited::Change();
    if (ItemIndex() >= 0 && !GetUpdating() && !DroppedDown())
        PassOn();
}

void TekCustomShellComboBox::CloseUp()
{
    Inherited::CloseUp();
    // A folder chosen with the keys while the list was down is passed on as
    // the list closes: the change itself was not, while it was down.
    if (ItemIndex() >= 0 && !GetUpdating() && ItemsEx()->UpdateCount() == 0)
        PassOn();
}

void TekCustomShellComboBox::PassOn()
{
    TekShellFolder *folder = GetFolder(ItemIndex());
    // Change and CloseUp can both report one choice; the folder last passed on is remembered so
    // that the partners move once.
    if (!folder || (passedOn_ && PidlSame(passedOn_, folder->AbsoluteID())))
        return;
    // While this is set, a partner that reports back through TreeUpdate is turned away at once.
    FlagScope updating(updating_);
    passedOn_ = PidlClone(folder->AbsoluteID());
    // The partners work from a copy, which stays valid even if the item owning the original is
    // freed meanwhile.
    TekPidl list = PidlClone(folder->AbsoluteID());
    if (shellTreeView_)
        shellTreeView_->SetPathFromID(list);
    if (shellListView_)
        shellListView_->TreeUpdate(list);
}

void TekCustomShellComboBox::Click()
{
    const int i = ItemIndex();
    if (TekShellFolder *folder = i >= 0 ? GetFolder(i) : nullptr; folder && !updating_) {
        FlagScope updating(updating_);
        TekPidl list = PidlClone(folder->AbsoluteID());
        // Rebuilds the chain for the clicked folder: choosing C:\Windows while System32 is shown
        // removes the System32 item. With updating_ set, the selection made on the way is not
        // passed on from here.
        SetPathFromID(list);
    }
    Inherited::Click();
}

void TekCustomShellComboBox::WndProc(TMessage &Message)
{
    Inherited::WndProc(Message);
    boundLabel_.Follow(Message);
}

// ---- links --------------------------------------------------------------------------------------

void TekCustomShellComboBox::SetShellTreeView(TekCustomShellTreeView *Value)
{
    ekShellDetail::LinkShellPartner(this, shellTreeView_, Value, &TekCustomShellTreeView::ShellComboBox,
                                    &TekCustomShellTreeView::SetShellComboBox, root_);
}

void TekCustomShellComboBox::SetShellListView(TekCustomShellListView *Value)
{
    ekShellDetail::LinkShellPartner(this, shellListView_, Value, &TekCustomShellListView::ShellComboBox,
                                    &TekCustomShellListView::SetShellComboBox, root_);
}

void TekCustomShellComboBox::Notification(TComponent *AComponent, TOperation Operation)
{
    Inherited::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // PassOn and RootChanged test these pointers before each use, so a partner being removed must
    // be forgotten here.
    if (AComponent == shellTreeView_)
        shellTreeView_ = nullptr;
    if (AComponent == shellListView_)
        shellListView_ = nullptr;
}

// ---- published ----------------------------------------------------------------------------------

static const auto RegisteredCustomShellComboBox =
    RegisterClassInfo<TekCustomShellComboBox, TsComboBoxEx>("TekCustomShellComboBox")
        .String("Root", &TekCustomShellComboBox::Root, &TekCustomShellComboBox::SetRoot)
        .Set("ObjectTypes", &TekCustomShellComboBox::ObjectTypes, &TekCustomShellComboBox::SetObjectTypes,
             TekShellObjectTypes{otFolders})
        .Object("BoundLabel", &TekCustomShellComboBox::BoundLabel, nullptr)
        .Object("ShellTreeView", &TekCustomShellComboBox::ShellTreeView, &TekCustomShellComboBox::SetShellTreeView)
        .Object("ShellListView", &TekCustomShellComboBox::ShellListView, &TekCustomShellComboBox::SetShellListView)
        .Bool("UseShellImages", &TekCustomShellComboBox::UseShellImages,
              &TekCustomShellComboBox::SetUseShellImages, true)
        .Event("OnGetImageIndex", &TekCustomShellComboBox::OnGetImageIndex);
// Objects of one source file are initialised in order, so the base class above is registered
// before this one.
static const auto RegisteredShellComboBox =
    RegisterClassInfo<TsShellComboBox, TekCustomShellComboBox>("TsShellComboBox");
