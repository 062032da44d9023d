// ekShellCtrls: the shell tree view.
#include "ekShellCtrls.h"
#include "Dialogs.h"
#include "Forms.h"
#include "Menus.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "ekShellCtrls_Scopes.h"

using ekShellDetail::BusyCursor;
using ekShellDetail::FlagScope;

namespace {

// Shows the shell's folders as a tree that is read from the shell level by level. CreateRoot makes
// the root node, and expanding a node fills it through CanExpand, PopulateNode and InitNode; each
// node's Data holds a TekShellFolder that Delete frees with the node. A new selection passes
// through CanChange to the linked combo box and list view and to the change notifier, whose event
// comes back as a Refresh of the selected node. updating_ is raised around such steps so that a
// partner's answer does not start a second round. Nodes die in a Refresh, so whatever must outlive
// one is kept as an ID list and looked up again.
TekShellFolder *ItemOf(const TTreeNode *Node)
{
    // A node just added by PopulateNode has no data until InitNode gives it some, so callers must
    // expect nullptr for a living node too.
    return Node ? static_cast<TekShellFolder *>(Node->Data()) : nullptr;
}

// The nodes locked (no redrawing) for a scope.
class NodesLock {
public:
    // The calls nest: Refresh holds one lock while PopulateNode takes another.
    explicit NodesLock(TTreeNodes *Nodes) : nodes_(Nodes) { nodes_->BeginUpdate(); }
    ~NodesLock() { nodes_->EndUpdate(); }
    NodesLock(const NodesLock &) = delete;
    NodesLock &operator=(const NodesLock &) = delete;

private:
    TTreeNodes *nodes_;
};

// Siblings in their folder's own order; Data is that folder.
int CompareInFolder(TTreeNode *Node1, TTreeNode *Node2, LPARAM Data)
{
    TekShellFolder *a = ItemOf(Node1);
    TekShellFolder *b = ItemOf(Node2);
    // Nodes without an item count as equal, as there is no ID to compare.
    if (!a || !b)
        return 0;
    // A relative ID has meaning only to the folder that holds it, so Data must be the common
    // parent's IShellFolder.
    return ShellCompareIDs(reinterpret_cast<IShellFolder *>(Data), a->RelativeID(), b->RelativeID());
}

// Posted to the tree after a rename, so the renamed node's parent is built
// again once the in-place edit has let go of the node.
const UINT RefreshAfterRename = RegisterWindowMessageA("ekShellTreeRefreshAfterRename");

} // namespace

TekCustomShellTreeView::TekCustomShellTreeView(TComponent *AOwner)
    : TsTreeView(AOwner), systemImages_(SystemImageList(SHGFI_SMALLICON))
{
    // The context menu is made for the selected folder, so a right click has to select the node
    // under the pointer first.
    SetRightClickSelect(true);
}

TekCustomShellTreeView::~TekCustomShellTreeView()
{
    // The partners are unlinked and the notifier freed, which ends its thread, before the nodes
    // go: nothing can then ask for a node while they are being cleared.
    SetShellComboBox(nullptr);
    SetShellListView(nullptr);
    FreeAndNil(notifier_);
    ClearItems();
    rootFolder_.reset();
}

// ---- root ---------------------------------------------------------------------------------------

void TekCustomShellTreeView::SetRoot(const TekRoot &Value)
{
    if (SameText(Value, root_))
        return;
    // Kept so that ResolveRootFolder can fall back on it when the new root cannot be resolved.
    previousRoot_ = root_;
    root_ = Value;
    // During an update the new root is stored but the tree is not built again.
    if (!updating_)
        RootChanged();
}

void TekCustomShellTreeView::SetObjectTypes(TekShellObjectTypes Value)
{
    if (objectTypes_ == Value)
        return;
    objectTypes_ = Value;
    // The nodes were listed with the old types, so the tree is built anew from its root.
    RootChanged();
}

void TekCustomShellTreeView::RootChanged()
{
    if (updating_)
        return;
    // A partner that sets this tree's root in answer to SetRoot below finds the flag up and causes
    // no second rebuild.
    FlagScope updating(updating_);
    // Goes before the partners because it may put root_ back to the previous value; they then
    // receive the root the tree really shows.
    CreateRoot();
    if (shellComboBox_)
        shellComboBox_->SetRoot(root_);
    if (shellListView_)
        shellListView_->SetRoot(root_);
}

void TekCustomShellTreeView::CreateRoot()
{
    // While loading, the properties are not complete yet; Loaded calls this again.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning))
        return;
    try {
        rootFolder_ = ResolveRootFolder(previousRoot_, root_);
    } catch (const Exception &) {
        // Root is back at its previous value; with an earlier root the tree
        // stays on it.
        if (!rootFolder_)
            throw;
    }
    // If touching the nodes creates the window, CreateWnd sees this flag and does not build the
    // root a second time.
    FlagScope building(rootBuilding_);
    ClearItems();
    // The root item has no parent, so it is given the absolute ID. The node owns it from AddObject
    // on.
    auto *item = new TekShellFolder(nullptr, rootFolder_->AbsoluteID(), rootFolder_->ShellFolder());
    TTreeNode *node = Items()->AddObject(
        nullptr, ShellDisplayName(DesktopFolder()->ShellFolder(), item->AbsoluteID(), SHGDN_NORMAL, showExt_),
        item);
    SetNodeImages(node, item);
    // Asked of the folder itself: the desktop answers attributes for its own
    // children only, and the root may lie deeper.
    node->SetHasChildren(HasChildItems(item->ShellFolder(), ObjectTypesToEnumFlags(objectTypes_)));
    // Goes through CanExpand, which reads the first level of children; deeper levels wait until
    // they are opened.
    node->Expand(false);
    node->SetSelected(true);
    // CanChange skips the watcher while updating_ is raised, as it is when RootChanged or
    // CreateWnd calls, so the watcher is pointed at the root here.
    if (autoRefresh_)
        WatchNode(node);
}

void TekCustomShellTreeView::ClearItems()
{
    // Each node's item goes with the node (Delete).
    NodesLock lock(Items());
    Items()->Clear();
}

void TekCustomShellTreeView::Loaded()
{
    Inherited::Loaded();
    // Makes up for what was put off during loading: the root first, so that SetAutoRefresh finds a
    // folder to watch.
    CreateRoot();
    if (autoRefresh_)
        SetAutoRefresh(true);
}

void TekCustomShellTreeView::CreateWnd()
{
    Inherited::CreateWnd();
    if (!Images())
        ApplyShellImages();
    // DestroyWnd emptied the tree, so a new window gets its nodes built again, unless a root is
    // being built already and its nodes caused this window.
    if (!rootBuilding_ && !updating_) {
        FlagScope updating(updating_);
        ClearItems();
        CreateRoot();
    }
}

void TekCustomShellTreeView::DestroyWnd()
{
    // When the window goes but the control stays, the nodes go too and CreateWnd rebuilds them. A
    // control being destroyed leaves the clearing to its destructor.
    if (!ComponentState().Contains(csDestroying))
        ClearItems();
    Inherited::DestroyWnd();
}

// ---- nodes --------------------------------------------------------------------------------------

void TekCustomShellTreeView::SetNodeImages(TTreeNode *Node, TekShellFolder *Item)
{
    // The indexes set below count in the system image list and would pick unrelated pictures from
    // a list given as Images.
    if (!useShellImages_ || Images())
        return;
    Node->SetImageIndex(ShellImageIndex(Item->AbsoluteID(), false, false));
    Node->SetSelectedIndex(ShellImageIndex(Item->AbsoluteID(), false, true));
}

// Turns an empty node into the one for List, an ID relative to ParentNode's folder. The node may
// be deleted before this returns, so the caller must not use it afterwards.
void TekCustomShellTreeView::InitNode(TTreeNode *Node, LPCITEMIDLIST List, TTreeNode *ParentNode)
{
    TekShellFolder *parent = ItemOf(ParentNode);
    TekComPtr<IShellFolder> folder = GetShellFolderOf(parent ? parent->ShellFolder() : nullptr, List);
    auto *item = new TekShellFolder(parent, List, folder.Get());
    Node->SetData(item);
    Node->SetText(item->DisplayName(showExt_));
    SetNodeImages(Node, item);
    // A selected index of 0 is replaced by the normal picture, so the node keeps its icon when
    // selected.
    if (Node->SelectedIndex() == 0)
        Node->SetSelectedIndex(Node->ImageIndex());
    Node->SetHasChildren(item->SubFolders());
    if (item->Properties().Contains(fpShared))
        Node->SetOverlayIndex(0);
    // SubFolders does not tell of files. When the tree shows those too, a folder holding nothing
    // but files needs its expand button, so the folder is asked with the tree's own flags.
    if (objectTypes_.Contains(otNonFolders) && item->IsFolder())
        Node->SetHasChildren(HasChildItems(item->ShellFolder(), ObjectTypesToEnumFlags(objectTypes_)));
    bool canAdd = true;
    // Asked last, so that the handler sees a finished item. A refusal deletes the node, and Delete
    // frees the item with it.
    OnAddFolder(this, item, canAdd);
    if (!canAdd)
        Node->Delete();
}

void TekCustomShellTreeView::PopulateNode(TTreeNode *Node)
{
    // Adds children without removing any, so Node must be empty: CanExpand checks the count, and
    // Refresh passes a node it has just made.
    TekShellFolder *item = ItemOf(Node);
    if (!item || !item->ShellFolder())
        return;
    BusyCursor busy;
    NodesLock lock(Items());
    TekComPtr<IEnumIDList> list;
    HWND owner = Application ? Application->Handle() : nullptr;
    // EnumObjects may answer S_FALSE, a success code, without giving a list, so the test is for
    // S_OK and not for FAILED.
    if (item->ShellFolder()->EnumObjects(owner, ObjectTypesToEnumFlags(objectTypes_), list.Put()) != S_OK || !list)
        return;
    TekPidl child;
    ULONG fetched = 0;
    while (list->Next(1, child.Put(), &fetched) == S_OK && fetched == 1)
        InitNode(Items()->AddChildObject(Node, String(), nullptr), child, Node);
    // Sorted once after the last child is in, and for this level alone: the children's own IDs
    // belong to other folders.
    Node->CustomSort(CompareInFolder, reinterpret_cast<LPARAM>(item->ShellFolder()), false);
}

bool TekCustomShellTreeView::CanExpand(TTreeNode *Node)
{
    // At design time a child node expands without the shell being asked.
    if (ComponentState().Contains(csDesigning) && Node->Parent())
        return true;
    if (!Inherited::CanExpand(Node))
        return false;
    if (TekShellFolder *item = ItemOf(Node)) {
        if (item->IsFolder(String(), true)) {
            // Having children but a count of 0 marks a folder not read yet. Once filled it is not
            // read again on expanding; new contents come in through Refresh.
            if (Node->HasChildren() && Node->Count() == 0)
                PopulateNode(Node);
        } else {
            // An item that is no folder opens instead, in a window of its own.
            const String path = item->PathName();
            CallShellExecute(HandleAllocated() ? Handle() : nullptr, String(), path, String(),
                             ExtractFileDir(path), SW_SHOW);
        }
    }
    // The button now follows what was really found: a folder that promised children but listed
    // none loses it.
    Node->SetHasChildren(Node->Count() > 0);
    return true;
}

bool TekCustomShellTreeView::CanChange(TTreeNode *Node)
{
    if (!Inherited::CanChange(Node))
        return false;
    // SetPathFromID and Refresh move the selection themselves, unseen by this block, and tell the
    // partners once when they are done.
    if (!updating_ && Node) {
        // The partners show the node's folder, or the folder holding it.
        if (TekShellFolder *item = ItemOf(Node)) {
            // A copy, because PidlDropLast shortens it and the item's own ID must stay whole. For
            // a file a.txt in the folder Docs, the partners get the ID of Docs.
            TekPidl list = PidlClone(item->AbsoluteID());
            if (!item->IsFolder())
                PidlDropLast(list);
            FlagScope updating(updating_);
            UpdatePartners(list);
        }
        if (autoRefresh_)
            WatchNode(Node);
    }
    return true;
}

void TekCustomShellTreeView::UpdatePartners(LPCITEMIDLIST List)
{
    // Callers raise updating_ first, so a partner that sets the path in answer is turned away by
    // SetPathFromID.
    if (shellComboBox_)
        shellComboBox_->TreeUpdate(List);
    if (shellListView_)
        shellListView_->TreeUpdate(List);
}

void TekCustomShellTreeView::Delete(TTreeNode *Node)
{
    // The item is freed first and Data cleared, so code reached from the inherited Delete gets
    // nullptr from ItemOf and not a dead item.
    delete ItemOf(Node);
    Node->SetData(nullptr);
    Inherited::Delete(Node);
}

void TekCustomShellTreeView::GetImageIndex(TTreeNode *Node)
{
    // Without Images the index set by SetNodeImages stands and the inherited lookup is left out.
    if (Images())
        Inherited::GetImageIndex(Node);
}

void TekCustomShellTreeView::GetSelectedIndex(TTreeNode *Node)
{
    if (Images())
        Inherited::GetSelectedIndex(Node);
}

// ---- navigation ---------------------------------------------------------------------------------

TekShellFolder *TekCustomShellTreeView::SelectedFolder() const { return ItemOf(Selected()); }

TekShellFolder *TekCustomShellTreeView::GetFolder(int Index) const { return ItemOf(Items()->Item(Index)); }

String TekCustomShellTreeView::Path() const
{
    TekShellFolder *item = SelectedFolder();
    return item ? item->PathName() : String();
}

void TekCustomShellTreeView::SetPath(const String &Value)
{
    TekPidl list;
    // A relative path is made a full one, since the desktop folder parses it. An empty value stays
    // empty and ends in the exception below.
    std::wstring wide = TextToWide(Value.empty() ? Value : ExpandFileName(Value));
    ULONG eaten = 0;
    IShellFolder *desktop = DesktopFolder()->ShellFolder();
    if (wide.empty() || !desktop ||
        FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, list.Put(), nullptr)) || !list)
        throw Exception("Error Setting Path");
    // During an update the path is still checked, but the selection stays where it is.
    if (!updating_)
        SetPathFromID(list);
}

void TekCustomShellTreeView::SetPathFromID(LPCITEMIDLIST List)
{
    if (updating_ || ComponentState().Contains(csLoading) || !List)
        return;
    TTreeNode *top = Items()->GetFirstNode();
    if (!top)
        return;
    // Already there: the partners are not told again.
    if (TekShellFolder *selected = SelectedFolder(); selected && PidlSame(selected->AbsoluteID(), List))
        return;
    TTreeNode *found = nullptr;
    {
        FlagScope updating(updating_);
        NodesLock lock(Items());
        // Each Expand reads the level in which the next ancestor is looked for, so the list has to
        // run from the outermost folder inwards. Ancestors above the tree's root are not found and
        // are passed over.
        for (const TekPidl &ancestor : PidlExplode(List))
            if (TTreeNode *node = FolderExists(ancestor, top))
                node->Expand(false);
        found = FolderExists(List, top);
        if (found)
            found->SetSelected(true);
    }
    // A folder outside the root, or one the object types leave out, is not found; selection and
    // partners then stay as they were.
    if (found) {
        {
            FlagScope updating(updating_);
            TekPidl list = PidlClone(List);
            UpdatePartners(list);
        }
        found->MakeVisible();
        if (autoRefresh_)
            WatchNode(found);
    }
}

TTreeNode *TekCustomShellTreeView::FolderExists(LPCITEMIDLIST List, TTreeNode *StartNode) const
{
    // Searches StartNode and the nodes below it that exist already; nothing is read from the
    // shell. The walk goes on after a match, so the last node with that ID in tree order wins.
    TTreeNode *found = nullptr;
    for (TTreeNode *node = StartNode; node && (node == StartNode || node->HasAsParent(StartNode));
         node = node->GetNext())
        if (TekShellFolder *item = ItemOf(node); item && PidlSame(item->AbsoluteID(), List))
            found = node;
    return found;
}

TTreeNode *TekCustomShellTreeView::NodeFromAbsoluteID(TTreeNode *StartNode, LPCITEMIDLIST List) const
{
    return FolderExists(List, StartNode ? StartNode : Items()->GetFirstNode());
}

TTreeNode *TekCustomShellTreeView::NodeFromRelativeID(TTreeNode *ParentNode, LPCITEMIDLIST List) const
{
    TekShellFolder *parent = ItemOf(ParentNode);
    if (!parent || !parent->ShellFolder())
        return nullptr;
    // Looks at direct children only, because List is relative to ParentNode's folder.
    for (TTreeNode *child = ParentNode->GetFirstChild(); child; child = child->getNextSibling())
        if (TekShellFolder *item = ItemOf(child);
            item && ShellCompareIDs(parent->ShellFolder(), item->RelativeID(), List) == 0)
            return child;
    return nullptr;
}

TTreeNode *TekCustomShellTreeView::NearestNode(LPCITEMIDLIST List, TTreeNode *Fresh) const
{
    TekPidl list = PidlClone(List);
    const TekShellFolder *fresh = ItemOf(Fresh);
    // Fresh's own depth ends the climb. With Fresh at 2 IDs and List at 4, the IDs of length 4, 3
    // and 2 are tried, and then Fresh itself is the answer.
    const int floor = fresh ? PidlItemCount(fresh->AbsoluteID()) : 0;
    for (;;) {
        if (TTreeNode *match = FolderExists(list, Fresh))
            return match;
        if (!list || PidlItemCount(list) <= floor)
            return Fresh;
        PidlDropLast(list);
    }
}

void TekCustomShellTreeView::Refresh(TTreeNode *Node)
{
    // Builds a fresh copy beside Node, carries expansion, selection and scroll position over to
    // it, and then deletes Node. Pointers to Node or to anything below it are dead afterwards.
    TekShellFolder *item = ItemOf(Node);
    if (!item || !item->ShellFolder())
        return;
    // Scroll position and selection are remembered as ID lists, since their nodes may lie in the
    // branch about to be deleted.
    TekPidl topList = ItemOf(TopItem()) ? PidlClone(ItemOf(TopItem())->AbsoluteID()) : TekPidl();
    TTreeNode *selected = Selected();
    const bool selectionInside = selected && (selected == Node || selected->HasAsParent(Node));
    TekPidl selectedList = SelectedFolder() ? PidlClone(SelectedFolder()->AbsoluteID()) : TekPidl();
    TTreeNode *chosen = nullptr;
    {
        // The window would move a selection off the old node to whatever
        // lies next to it and report each step: the selection goes straight
        // to the fresh copy instead, unreported until it is there.
        TManualNotify held(manualNotify_);
        NodesLock lock(Items());
        auto *fresh = new TekShellFolder(item->Parent(), item->RelativeID(), item->ShellFolder());
        // Inserted before Node, so the copy takes its place among the siblings. The old node must
        // live on for now: its item and its expanded children are still read.
        TTreeNode *node = Items()->InsertObject(Node, Node->Text(), fresh);
        PopulateNode(node);
        SetNodeImages(node, fresh);
        node->SetHasChildren(node->Count() > 0);
        node->SetText(Node->Parent() ? fresh->DisplayName(showExt_)
                                     : ShellDisplayName(DesktopFolder()->ShellFolder(), fresh->AbsoluteID(),
                                                        SHGDN_NORMAL, showExt_));
        // What was expanded under the old node is expanded under the new one.
        std::vector<TekPidl> expanded;
        for (TTreeNode *old = Node; old && (old == Node || old->HasAsParent(Node)); old = old->GetNext())
            if (old->Expanded() && ItemOf(old))
                expanded.push_back(PidlClone(ItemOf(old)->AbsoluteID()));
        // Tree order puts a parent before its children, so each Expand loads the level that the
        // next ID is searched in.
        for (const TekPidl &list : expanded)
            if (TTreeNode *match = FolderExists(list, node))
                match->Expand(false);
        if (selectionInside) {
            // If the selected folder no longer exists, its nearest ancestor within the fresh
            // branch is chosen.
            chosen = selectedList ? NearestNode(selectedList, node) : node;
            chosen->SetSelected(true);
        }
        // Frees item as well; it must not be used from here on.
        Node->Delete();
        if (topList)
            if (TTreeNode *match = FolderExists(topList, Items()->GetFirstNode()))
                SetTopItem(match);
    }
    // Nothing to report when the selection lay outside the branch or did not settle on the fresh
    // node.
    if (!chosen || Selected() != chosen)
        return;
    // The one change: the partners and the watcher follow a folder that is
    // not the one selected before; the tree tells of its new node.
    if (TekShellFolder *now = ItemOf(chosen); now && !updating_ && !(selectedList && PidlSame(now->AbsoluteID(), selectedList))) {
        {
            FlagScope updating(updating_);
            UpdatePartners(now->AbsoluteID());
        }
        if (autoRefresh_)
            WatchNode(chosen);
    }
    // Change was held back by manualNotify_ above, so it is raised once here.
    Change(chosen);
}

void TekCustomShellTreeView::RefreshRenamed()
{
    // The list is taken over before the work starts: a rename noted meanwhile begins a new list,
    // and Edit posts a new message for it.
    std::vector<TekPidl> folders = std::move(renamedIn_);
    renamedIn_.clear();
    // Looked up anew for each folder, because the Refresh before it may have replaced its node. A
    // folder no longer in the tree is skipped.
    for (const TekPidl &list : folders)
        if (TTreeNode *node = FolderExists(list, Items()->GetFirstNode()))
            Refresh(node);
}

// The watched folder follows the selection, so the selected node is the one refreshed. With
// nothing selected, Refresh returns at once.
void TekCustomShellTreeView::RefreshEvent() { Refresh(Selected()); }

// ---- links --------------------------------------------------------------------------------------

void TekCustomShellTreeView::SetShellComboBox(TekCustomShellComboBox *Value)
{
    // The link is stored before the partner is pointed back, so if its setter calls this one
    // again, the equal link ends the round.
    ekShellDetail::LinkShellPartner(this, shellComboBox_, Value, &TekCustomShellComboBox::ShellTreeView,
                                    &TekCustomShellComboBox::SetShellTreeView, root_);
}

void TekCustomShellTreeView::SetShellListView(TekCustomShellListView *Value)
{
    ekShellDetail::LinkShellPartner(this, shellListView_, Value, &TekCustomShellListView::ShellTreeView,
                                    &TekCustomShellListView::SetShellTreeView, root_);
}

void TekCustomShellTreeView::Notification(TComponent *AComponent, TOperation Operation)
{
    Inherited::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // The partner is being destroyed: the pointer is just dropped, without a call into it.
    if (AComponent == shellComboBox_)
        shellComboBox_ = nullptr;
    if (AComponent == shellListView_)
        shellListView_ = nullptr;
}

// ---- images -------------------------------------------------------------------------------------

HIMAGELIST TekCustomShellTreeView::WantedImageList() const
{
    if (Images())
        return Images()->Handle();
    return useShellImages_ ? systemImages_ : nullptr;
}

void TekCustomShellTreeView::ApplyShellImages()
{
    // The message passes through WndProc below, which puts in the wanted list again. Without a
    // window there is nothing to do yet; CreateWnd calls this later.
    if (HandleAllocated())
        SendMessageA(Handle(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(WantedImageList()));
}

void TekCustomShellTreeView::SetUseShellImages(bool Value)
{
    useShellImages_ = Value;
    ApplyShellImages();
}

// ---- watching -----------------------------------------------------------------------------------

void TekCustomShellTreeView::WatchNode(TTreeNode *Node)
{
    if (!notifier_)
        return;
    TekShellFolder *item = ItemOf(Node);
    // With no usable node, the root folder is watched.
    if (!item)
        item = rootFolder_.get();
    if (item)
        notifier_->SetRoot(item->PathName());
}

void TekCustomShellTreeView::SetAutoRefresh(bool Value)
{
    autoRefresh_ = Value;
    // Only the value is kept here; Loaded calls again once the properties have been read.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning))
        return;
    if (!Value) {
        FreeAndNil(notifier_);
        return;
    }
    // One watcher per tree: made once, then pointed at each selected folder.
    if (!notifier_) {
        TekShellFolder *item = SelectedFolder() ? SelectedFolder() : rootFolder_.get();
        notifier_ = new TekShellChangeNotifier(this);
        // Folder and depth are set before OnChange, because setting OnChange starts the thread: it
        // then begins on the right folder and not on the notifier's defaults.
        notifier_->SetWatchSubTree(false);
        if (item)
            notifier_->SetRoot(item->PathName());
        notifier_->SetOnChange(TekShellChangeEvent(this, &TekCustomShellTreeView::RefreshEvent));
    } else {
        WatchNode(Selected());
    }
}

// ---- renaming, context menu, verbs --------------------------------------------------------------

void TekCustomShellTreeView::Edit(const TVITEMA &Item)
{
    TTreeNode *node = Items()->GetNode(Item.hItem);
    // Windows passes no text when the edit was cancelled.
    if (!node || !Item.pszText)
        return;
    String text = Item.pszText;
    // The handler may alter the text; what it leaves is the name that is used.
    OnEdited(this, node, text);
    // The name as it stands: nothing to rename.
    if (text == node->Text())
        return;
    TekShellFolder *item = ItemOf(node);
    // The node keeps its old text unless the shell has taken the new name.
    if (!item || !item->Rename(TextToWide(text)))
        return;
    node->SetText(text);
    TTreeNode *parent = node->Parent();
    TekShellFolder *holder = ItemOf(parent);
    // The root has no parent node in the tree, so there is nothing to sort in again.
    if (!holder || !HandleAllocated())
        return;
    // The message names no folder: the one to build again is noted here,
    // while it is known (the selection may have moved when it arrives).
    for (const TekPidl &list : renamedIn_)
        if (PidlSame(list, holder->AbsoluteID()))
            return;
    renamedIn_.push_back(PidlClone(holder->AbsoluteID()));
    // One message serves the whole list: the first entry posts it, and a second folder noted
    // before it arrives is handled along with the first.
    if (renamedIn_.size() == 1)
        PostMessageA(Handle(), RefreshAfterRename, 0, 0);
}

void TekCustomShellTreeView::DoContextPopup(TPoint MousePos, bool &Handled)
{
    // A popup menu of the control's own that opens by itself goes before the shell's menu.
    const bool ownMenu = PopupMenu() && PopupMenu()->AutoPopup();
    if (autoContextMenus_ && !ownMenu) {
        TPoint at = MousePos;
        if (at.X == -1 && at.Y == -1 && Selected()) {
            // From the keyboard: below the selected node's text.
            const TRect r = Selected()->DisplayRect(true);
            at = TPoint{r.Left, r.Bottom};
        }
        InvokeContextMenu(this, SelectedFolder(), at.X, at.Y);
        Handled = true;
        return;
    }
    Inherited::DoContextPopup(MousePos, Handled);
}

void TekCustomShellTreeView::ExecuteCommand(const String &Verb, bool &Handled)
{
    if (SameText(Verb, "rename") && Selected()) {
        // Renaming is done in the tree: the in-place edit ends in Edit, which renames the item.
        Selected()->EditText();
        Handled = true;
    } else if (SameText(Verb, "open") && SelectedFolder()) {
        savedDir_ = GetCurrentDir();
        SetCurrentDir(ExtractFileDir(SelectedFolder()->PathName()));
    }
}

void TekCustomShellTreeView::CommandCompleted(const String &Verb, bool Succeeded)
{
    if (!Succeeded || !Selected())
        return;
    if (SameText(Verb, "delete")) {
        const String path = SelectedFolder() ? SelectedFolder()->PathName() : String();
        // A delete can be reported as done although the item is still there, so the node goes only
        // when neither a file nor a folder is left at the path.
        if (!FileExists(path) && !DirectoryExists(path))
            Selected()->Delete();
    } else if (SameText(Verb, "paste")) {
        Refresh(Selected());
    } else if (SameText(Verb, "open")) {
        SetCurrentDir(savedDir_);
    }
}

void TekCustomShellTreeView::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_INITMENUPOPUP:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_MENUCHAR:
        // The shell draws and measures the items of its own menu.
        if (IContextMenu2 *menu = TrackedContextMenu()) {
            menu->HandleMenuMsg(Message.Msg, Message.WParam, Message.LParam);
            Message.Result = 0;
            return;
        }
        break;
    case TVM_SETIMAGELIST:
        // Whoever sets the tree's images, it shows the ones it should: the
        // shared system list is used as it is (its colours belong to everyone).
        if (!imageGuard_ && Message.WParam == TVSIL_NORMAL) {
            // A TVM_SETIMAGELIST sent while the inherited code handles this one passes through
            // unchanged.
            FlagScope guard(imageGuard_);
            Message.LParam = reinterpret_cast<LPARAM>(WantedImageList());
            Inherited::WndProc(Message);
            return;
        }
        break;
    default:
        // The number is given at run time, so it cannot be a case label. It is 0 if the
        // registration failed, and message 0 must not be taken for it.
        if (Message.Msg == RefreshAfterRename && Message.Msg != 0) {
            RefreshRenamed();
            return;
        }
        break;
    }
    Inherited::WndProc(Message);
}

// ---- published ----------------------------------------------------------------------------------

static const auto RegisteredShellObjectType =
    RegisterEnum<TekShellObjectType>("TekShellObjectType", {"otFolders", "otNonFolders", "otHidden"});
static const auto RegisteredShowExtension =
    RegisterEnum<TekShowExtension>("TekShowExtension", {"seSystem", "seShow", "seHide"});

// While a form is loaded these setters run with csLoading set; building the root and starting the
// watcher then wait for Loaded.
static const auto RegisteredCustomShellTreeView =
    RegisterClassInfo<TekCustomShellTreeView, TsTreeView>("TekCustomShellTreeView")
        .Bool("AutoContextMenus", &TekCustomShellTreeView::AutoContextMenus,
              &TekCustomShellTreeView::SetAutoContextMenus, true)
        .Set("ObjectTypes", &TekCustomShellTreeView::ObjectTypes, &TekCustomShellTreeView::SetObjectTypes,
             TekShellObjectTypes{otFolders})
        .String("Root", &TekCustomShellTreeView::Root, &TekCustomShellTreeView::SetRoot)
        .Bool("UseShellImages", &TekCustomShellTreeView::UseShellImages, &TekCustomShellTreeView::SetUseShellImages,
              true)
        .Bool("AutoRefresh", &TekCustomShellTreeView::AutoRefresh, &TekCustomShellTreeView::SetAutoRefresh, false)
        .Enum("ShowExt", &TekCustomShellTreeView::ShowExt, &TekCustomShellTreeView::SetShowExt, seSystem)
        .Object("ShellComboBox", &TekCustomShellTreeView::ShellComboBox, &TekCustomShellTreeView::SetShellComboBox)
        .Object("ShellListView", &TekCustomShellTreeView::ShellListView, &TekCustomShellTreeView::SetShellListView)
        .Event("OnAddFolder", &TekCustomShellTreeView::OnAddFolder);
// Adds no properties of its own; it has those registered for its parent class above.
static const auto RegisteredShellTreeView =
    RegisterClassInfo<TsShellTreeView, TekCustomShellTreeView>("TsShellTreeView");
