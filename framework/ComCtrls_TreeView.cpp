// ComCtrls, the tree view: the control that mirrors its nodes into the native
// "SysTreeView32", and the notifications that ask and tell about changes.
#include "ComCtrls.h"
#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include <utility>
#include "ComCtrls_Internal.h"
#include "Forms.h"
#include "TypInfo.h"

// Keeps a tree of node objects and a native tree-view window in step. The nodes outlive the
// window: CreateWnd inserts them all again, and DestroyWnd first reads back what only the window
// knew, namely expansion, selection and top item. While a window exists it decides what is
// selected, and selected_ and topItem_ stand in when there is none. Requests sent to the window
// return as notifications through CNNotify, which asks a Can method before a change and raises the
// matching event after it. A manualNotify_ count above zero mutes the selection and expansion
// events while the control rebuilds or tears down its window.
int TTreeNodeSortKey(const TTreeNode *Node) { return Node->sortKey_; }

namespace {

// The window's order of siblings from the keys the nodes were given.
int CALLBACK WindowOrder(LPARAM Item1, LPARAM Item2, LPARAM)
{
    // The casts hold because InsertNodeWindow stores the node's own address as the lParam of its
    // item.
    const int a = TTreeNodeSortKey(reinterpret_cast<const TTreeNode *>(Item1));
    const int b = TTreeNodeSortKey(reinterpret_cast<const TTreeNode *>(Item2));
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// ---- TCustomTreeView ----------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent *AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TTreeNodes>(this)), imageLink_(std::make_unique<TChangeLink>())
{
    // The link calls back into this object, so it must be unregistered from the image list before
    // the tree goes away; the destructor does that through SetImages.
    imageLink_->OnChange = TNotifyEvent(this, &TCustomTreeView::ImageListChange);
    controlStyle_ = {csClickEvents, csDoubleClicks, csReflector};
    width_ = 121;
    height_ = 97;
    color_ = clWindow;
    parentColor_ = false;
    Brush()->SetColor(clWindow);
    SetTabStop(true);
}

TCustomTreeView::~TCustomTreeView()
{
    // The window goes first; the nodes then go quietly (a derived tree that
    // owns what their Data points at has cleared them in its own destructor).
    if (HandleAllocated())
        DestroyHandle();
    // Reset by hand rather than left to member destruction, so the nodes go while the rest of the
    // tree is still whole. From here on items_ is null, which NodeOf checks for.
    items_.reset();
    // Takes imageLink_ off the image list while the link still exists; otherwise the list would
    // keep a pointer to a destroyed link.
    SetImages(nullptr);
}

void TCustomTreeView::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    // The native class has to be registered before a window can be created from it.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    CreateSubClass(Params, WC_TREEVIEWA);
    Params.Style |= WS_CLIPCHILDREN;
    if (showLines_)
        Params.Style |= TVS_HASLINES;
    if (showRoot_)
        Params.Style |= TVS_LINESATROOT;
    if (showButtons_)
        Params.Style |= TVS_HASBUTTONS;
    // The property and the style bit have opposite senses: a read-only tree is one without
    // TVS_EDITLABELS. The same goes for hideSelection_ and TVS_SHOWSELALWAYS below.
    if (!readOnly_)
        Params.Style |= TVS_EDITLABELS;
    if (!hideSelection_)
        Params.Style |= TVS_SHOWSELALWAYS;
    if (autoExpand_)
        Params.Style |= TVS_SINGLEEXPAND;
    if (rowSelect_)
        Params.Style |= TVS_FULLROWSELECT;
    if (hotTrack_)
        Params.Style |= TVS_TRACKSELECT;
    if (borderStyle_ == bsSingle) {
        if (Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

void TCustomTreeView::CreateWnd()
{
    // The base class makes the window first; all the steps after it send messages to that window.
    TWinControl::CreateWnd();
    ApplyColors();
    ApplyImages();
    // Sent only when a program has chosen an indent, so that an untouched tree keeps the native
    // default.
    if (indentSet_)
        SendMessageA(WindowHandle(), TVM_SETINDENT, static_cast<WPARAM>(indent_), 0);
    // The nodes come back as they were, without asking or telling anyone.
    TManualNotify manual(manualNotify_);
    WithUpdate(items_, [&] {
        // Siblings go in from first to last, because each one is placed after the item handle of
        // the one before it.
        for (size_t i = 0; i < items_->top_.size(); ++i)
            InsertNodeWindow(items_->top_[i].get());
        // Selection waits until all nodes are inserted, since the handles of the previous window
        // are void and itemId_ is filled in by the insertion.
        if (selected_)
            SendMessageA(WindowHandle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected_->itemId_));
        // The top item comes last: selecting the caret item can scroll the window and open its
        // parents, which would undo a scroll position set earlier.
        if (topItem_)
            SendMessageA(WindowHandle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(topItem_->itemId_));
    });
}

void TCustomTreeView::DestroyWnd()
{
    if (HandleAllocated()) {
        // Expansion is saved into the nodes while the items still exist; InsertNodeWindow reads
        // expanded_ when the next window is built.
        for (TTreeNode *n = items_->GetFirstNode(); n; n = n->GetNext())
            n->expanded_ = n->Expanded();
        // Selected and TopItem ask the window as long as there is one, so these two lines turn its
        // live answer into the stored one that CreateWnd restores.
        selected_ = Selected();
        topItem_ = TopItem();
    }
    {
        // Items that vanish with the window can move the selection, and the program should not
        // hear of that as a change.
        TManualNotify manual(manualNotify_);
        TWinControl::DestroyWnd();
    }
    // An edit box dies with its window. A flag left set would let a later end-of-edit notification
    // pass for a real one.
    labelEditOpen_ = false;
    // The handles belonged to the destroyed window. Nulling them marks the nodes as not inserted,
    // which InsertNodeWindow and SortWindowChildren test for.
    for (TTreeNode *n = items_->GetFirstNode(); n; n = n->GetNext())
        n->itemId_ = nullptr;
}

// Inserts one node and then, by recursion, everything below it. The parent must already have its
// item, because its handle says where the new one goes.
void TCustomTreeView::InsertNodeWindow(TTreeNode *Node)
{
    if (!HandleAllocated())
        return;
    TVINSERTSTRUCTA ins{};
    ins.hParent = Node->parent_ ? Node->parent_->itemId_ : TVI_ROOT;
    TTreeNode *prev = Node->getPrevSibling();
    // A first child goes to the front, and a third child goes after the handle of the second. If
    // the previous sibling has no item, the node is appended at the end instead.
    ins.hInsertAfter = !prev ? TVI_FIRST : (prev->itemId_ ? prev->itemId_ : TVI_LAST);
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_STATE;
    // The structure wants a writable char pointer, so a local copy is passed; it lives until the
    // message has returned.
    String text = Node->text_;
    ins.item.pszText = text.data();
    ins.item.lParam = reinterpret_cast<LPARAM>(Node);
    // No image number is stored in the item. The window asks for it with TVN_GETDISPINFO when it
    // draws, and CNNotify answers from the node after raising the event.
    ins.item.iImage = I_IMAGECALLBACK;
    ins.item.iSelectedImage = I_IMAGECALLBACK;
    // Taken from hasChildren_ and not from the child list, so a node can show an expand button
    // before any child has been added.
    ins.item.cChildren = Node->hasChildren_ ? 1 : 0;
    ins.item.stateMask = TVIS_OVERLAYMASK;
    // Native overlays count from 1 and the node's from 0, with a negative index for none:
    // overlayIndex_ 0 becomes INDEXTOOVERLAYMASK(1), and -1 gives state 0.
    ins.item.state = Node->overlayIndex_ >= 0 ? INDEXTOOVERLAYMASK(Node->overlayIndex_ + 1) : 0;
    Node->itemId_ = reinterpret_cast<HTREEITEM>(
        SendMessageA(WindowHandle(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    // When the insertion fails the children are skipped as well, as they would have no parent item
    // to hang from.
    if (!Node->itemId_)
        return;
    for (size_t i = 0; i < Node->children_.size(); ++i)
        InsertNodeWindow(Node->children_[i].get());
    // Expanding comes after the children are in, because the native control does not expand an
    // item without child items. The guard is taken here too, so the expansion stays silent whoever
    // called.
    if (Node->expanded_ && !Node->children_.empty()) {
        TManualNotify manual(manualNotify_);
        SendMessageA(WindowHandle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Node->itemId_));
    }
    // From now on the window holds the expansion state; the field only carries it from one window
    // to the next.
    Node->expanded_ = false;
}

// Brings the items under Parent, or the top level when it is null, into the order the node list
// already has. Sorting in place keeps the item handles, and with them selection and expansion,
// which removing and reinserting would lose.
void TCustomTreeView::SortWindowChildren(TTreeNode *Parent)
{
    if (!HandleAllocated() || (Parent && !Parent->itemId_))
        return;
    auto &children = items_->SiblingsOf(Parent);
    // Each node's key is its position in the list. If the list now reads B, A, then B gets 0 and A
    // gets 1, and WindowOrder puts B first.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->sortKey_ = static_cast<int>(i);
    TVSORTCB sort{};
    sort.hParent = Parent ? Parent->itemId_ : TVI_ROOT;
    sort.lpfnCompare = &WindowOrder;
    SendMessageA(WindowHandle(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

TTreeNode *TCustomTreeView::NodeOf(const TVITEMA &Item) const
{
    // The destructor releases items_ before the base class is torn down, so the lookup has to cope
    // with having no node list.
    return items_ ? items_->GetNode(Item.hItem) : nullptr;
}

TTreeNode *TCustomTreeView::Selected() const
{
    if (HandleAllocated())
        return items_->GetNode(
            reinterpret_cast<HTREEITEM>(SendMessageA(WindowHandle(), TVM_GETNEXTITEM, TVGN_CARET, 0)));
    return selected_;
}

void TCustomTreeView::SetSelected(TTreeNode *Value)
{
    // A node of another tree is ignored, because its handle would mean nothing to this window.
    // Null is accepted and clears the selection.
    if (Value && Value->owner_ != items_.get())
        return;
    if (HandleAllocated()) {
        // The window asks (TVN_SELCHANGING) and tells (TVN_SELCHANGED) itself.
        SendMessageA(WindowHandle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Value ? Value->itemId_ : nullptr));
        return;
    }
    // Without a window the same sequence is played by hand: nothing for an unchanged node, then
    // ask, store and tell. A refusal leaves selected_ as it was.
    if (Value == selected_ || !CanChange(Value))
        return;
    selected_ = Value;
    Change(Value);
}

TTreeNode *TCustomTreeView::TopItem() const
{
    if (HandleAllocated())
        return items_->GetNode(
            reinterpret_cast<HTREEITEM>(SendMessageA(WindowHandle(), TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
    // With no window and nothing stored, the first node counts as the top one, as in a tree that
    // has not been scrolled.
    return topItem_ ? topItem_ : items_->GetFirstNode();
}

void TCustomTreeView::SetTopItem(TTreeNode *Value)
{
    if (Value && Value->owner_ != items_.get())
        return;
    // A null Value leaves the window's scroll position alone and only clears the stored node.
    if (HandleAllocated() && Value)
        SendMessageA(WindowHandle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(Value->itemId_));
    else
        topItem_ = Value;
}

TTreeNode *TCustomTreeView::GetNodeAt(int X, int Y) const
{
    if (!HandleAllocated())
        return nullptr;
    TVHITTESTINFO info{};
    // The point is in client coordinates, as mouse messages deliver it.
    info.pt = POINT{X, Y};
    SendMessageA(WindowHandle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    // The button, the indent and the space right of the text all count as the node. The empty area
    // below the last item matches none of these flags and yields null.
    if (!(info.flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)))
        return nullptr;
    return items_->GetNode(info.hItem);
}

bool TCustomTreeView::IsEditing() const
{
    return HandleAllocated() && SendMessageA(WindowHandle(), TVM_GETEDITCONTROL, 0, 0) != 0;
}

void TCustomTreeView::FullExpand()
{
    WithUpdate(items_, [&] {
        // Expanding can run event handlers that add nodes. Counting by index and reading the size
        // again each round survives a growing list, where an iterator could be left dangling.
        for (size_t i = 0; i < items_->top_.size(); ++i)
            items_->top_[i]->Expand(true);
    });
}

void TCustomTreeView::FullCollapse()
{
    WithUpdate(items_, [&] {
        for (size_t i = 0; i < items_->top_.size(); ++i)
            items_->top_[i]->Collapse(true);
    });
}

bool TCustomTreeView::CustomSort(TTVCompare Compare, LPARAM Data, bool Recurse)
{
    if (!Compare)
        return false;
    auto &top = items_->top_;
    // A negative result from Compare puts the first node ahead of the second. The sort is stable,
    // so nodes that compare as equal keep their present order.
    std::stable_sort(top.begin(), top.end(), [&](const std::unique_ptr<TTreeNode> &a, const std::unique_ptr<TTreeNode> &b) {
        return Compare(a.get(), b.get(), Data) < 0;
    });
    // The node list is sorted first and the window follows it, so both end in the same order
    // without Compare being called again.
    SortWindowChildren(nullptr);
    // Each top node then sorts its own children with the same function and Data; without Recurse
    // the lower levels keep their order.
    if (Recurse)
        for (auto &n : top)
            n->CustomSort(Compare, Data, true);
    return true;
}

bool TCustomTreeView::AlphaSort(bool Recurse) { return CustomSort(&AlphaCompare, reinterpret_cast<LPARAM>(this), Recurse); }

// -- properties

void TCustomTreeView::ApplyStyle(DWORD Bit, bool On)
{
    // Nothing is lost without a window: the setters store their field before calling here, and
    // CreateParams builds the style from those fields.
    if (!HandleAllocated())
        return;
    // The whole style is read, changed in one bit and written back, so the other bits survive.
    LONG_PTR style = GetWindowLongPtrA(WindowHandle(), GWL_STYLE);
    style = On ? (style | static_cast<LONG_PTR>(Bit)) : (style & ~static_cast<LONG_PTR>(Bit));
    SetWindowLongPtrA(WindowHandle(), GWL_STYLE, style);
    Invalidate();
}

void TCustomTreeView::SetShowRoot(bool Value)
{
    if (showRoot_ == Value)
        return;
    showRoot_ = Value;
    ApplyStyle(TVS_LINESATROOT, Value);
}

void TCustomTreeView::SetShowButtons(bool Value)
{
    if (showButtons_ == Value)
        return;
    showButtons_ = Value;
    ApplyStyle(TVS_HASBUTTONS, Value);
}

void TCustomTreeView::SetShowLines(bool Value)
{
    if (showLines_ == Value)
        return;
    showLines_ = Value;
    ApplyStyle(TVS_HASLINES, Value);
}

void TCustomTreeView::SetReadOnly(bool Value)
{
    if (readOnly_ == Value)
        return;
    readOnly_ = Value;
    // Inverted, as in CreateParams: making the tree read-only takes the label-edit bit away.
    ApplyStyle(TVS_EDITLABELS, !Value);
}

void TCustomTreeView::SetHideSelection(bool Value)
{
    if (hideSelection_ == Value)
        return;
    hideSelection_ = Value;
    ApplyStyle(TVS_SHOWSELALWAYS, !Value);
}

void TCustomTreeView::SetAutoExpand(bool Value)
{
    if (autoExpand_ == Value)
        return;
    autoExpand_ = Value;
    ApplyStyle(TVS_SINGLEEXPAND, Value);
}

void TCustomTreeView::SetRowSelect(bool Value)
{
    if (rowSelect_ == Value)
        return;
    rowSelect_ = Value;
    ApplyStyle(TVS_FULLROWSELECT, Value);
}

void TCustomTreeView::SetHotTrack(bool Value)
{
    if (hotTrack_ == Value)
        return;
    hotTrack_ = Value;
    ApplyStyle(TVS_TRACKSELECT, Value);
}

void TCustomTreeView::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    // The border is chosen in CreateParams, partly as an extended style, so the window is rebuilt.
    // The nodes, selection and expansion come through by way of DestroyWnd and CreateWnd.
    RecreateWnd();
}

int TCustomTreeView::Indent() const
{
    // The window's answer can differ from indent_, because the native control raises an indent
    // below its own minimum.
    if (HandleAllocated())
        return static_cast<int>(SendMessageA(WindowHandle(), TVM_GETINDENT, 0, 0));
    return indent_;
}

void TCustomTreeView::SetIndent(int Value)
{
    // Negative values become 0, so -5 is stored as 0. Setting indentSet_ then makes CreateWnd send
    // the value to every later window.
    indent_ = std::max(Value, 0);
    indentSet_ = true;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), TVM_SETINDENT, static_cast<WPARAM>(indent_), 0);
}

void TCustomTreeView::ApplyColors()
{
    if (!HandleAllocated())
        return;
    // The native tree paints with colours of its own that are set by message, so they are sent
    // again on creation and whenever the colour or the font changes.
    SendMessageA(WindowHandle(), TVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    SendMessageA(WindowHandle(), TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Font()->Color())));
}

void TCustomTreeView::CMColorChanged(TMessage &Message)
{
    TWinControl::CMColorChanged(Message);
    ApplyColors();
}

void TCustomTreeView::CMFontChanged(TMessage &Message)
{
    TWinControl::CMFontChanged(Message);
    ApplyColors();
}

void TCustomTreeView::ApplyImages()
{
    if (!HandleAllocated())
        return;
    // A null handle takes the image list away from the window.
    SendMessageA(WindowHandle(), TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(images_ ? images_->Handle() : nullptr));
}

void TCustomTreeView::ImageListChange(TObject *) { ApplyImages(); }

// The tree does not own the list. It holds a change link, to hear of new images, and a free
// notification, so that Notification can drop the pointer when the list is destroyed. Both are
// withdrawn from the old list before the new one is taken.
void TCustomTreeView::SetImages(TCustomImageList *Value)
{
    if (images_ == Value)
        return;
    if (images_) {
        images_->UnRegisterChanges(imageLink_.get());
        RemoveFreeNotification(images_);
    }
    images_ = Value;
    if (Value) {
        Value->RegisterChanges(imageLink_.get());
        FreeNotification(Value);
    }
    ApplyImages();
}

void TCustomTreeView::Notification(TComponent *AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // The list is on its way out: the pointer is cleared first, so that ApplyImages sends null and
    // not the handle of a dying list.
    if (Operation == opRemove && AComponent == images_) {
        images_ = nullptr;
        ApplyImages();
    }
}

// -- what the tree asks and tells

bool TCustomTreeView::CanChange(TTreeNode *Node)
{
    // Starts as true, so a tree without a handler lets the change through. CanExpand, CanCollapse
    // and CanEdit work the same way.
    bool allow = true;
    OnChanging(this, Node, allow);
    return allow;
}

void TCustomTreeView::Change(TTreeNode *Node) { OnChange(this, Node); }

bool TCustomTreeView::CanExpand(TTreeNode *Node)
{
    bool allow = true;
    OnExpanding(this, Node, allow);
    return allow;
}

void TCustomTreeView::Expand(TTreeNode *Node) { OnExpanded(this, Node); }

bool TCustomTreeView::CanCollapse(TTreeNode *Node)
{
    bool allow = true;
    OnCollapsing(this, Node, allow);
    return allow;
}

void TCustomTreeView::Collapse(TTreeNode *Node) { OnCollapsed(this, Node); }

bool TCustomTreeView::CanEdit(TTreeNode *Node)
{
    bool allow = true;
    OnEditing(this, Node, allow);
    return allow;
}

void TCustomTreeView::Edit(const TVITEMA &Item)
{
    // A null text means that the user cancelled the edit; neither the event nor the node's text is
    // touched then.
    TTreeNode *node = NodeOf(Item);
    if (!node || !Item.pszText)
        return;
    String text = Item.pszText;
    OnEdited(this, node, text);
    // The node receives whatever text holds after the handler has run.
    node->SetText(text);
}

void TCustomTreeView::Delete(TTreeNode *Node) { OnDeletion(this, Node); }

void TCustomTreeView::GetImageIndex(TTreeNode *Node) { OnGetImageIndex(this, Node); }

void TCustomTreeView::GetSelectedIndex(TTreeNode *Node) { OnGetSelectedIndex(this, Node); }

// -- messages

void TCustomTreeView::Dispatch(TMessage &Message)
{
    // Reflected notifications end here and are not passed on to the base class.
    if (Message.Msg == CN_NOTIFY) {
        CNNotify(Message);
        return;
    }
    TWinControl::Dispatch(Message);
}

// The selection goes through the window, so an OnChanging handler can still refuse it. A right
// click on empty space keeps the current node.
void TCustomTreeView::WMRButtonDown(TMessage &Message)
{
    // The tree's own handling tracks the mouse until the button is up and
    // then asks for the context menu: the node is selected before that.
    if (rightClickSelect_)
        if (TTreeNode *node = GetNodeAt(Message.XPos(), Message.YPos()))
            SetSelected(node);
    TWinControl::WMRButtonDown(Message);
}

void TCustomTreeView::CNNotify(TMessage &Message)
{
    const auto *hdr = reinterpret_cast<const NMHDR *>(Message.LParam);
    if (!hdr)
        return;
    const bool manual = manualNotify_ > 0;
    switch (hdr->code) {
    case TVN_SELCHANGINGA: {
        const auto *nm = reinterpret_cast<const NMTREEVIEWA *>(Message.LParam);
        // TRUE refuses the change. While manual is set the handler is not asked and the change
        // goes ahead.
        Message.Result = !manual && !CanChange(NodeOf(nm->itemNew)) ? TRUE : FALSE;
        break;
    }
    case TVN_SELCHANGEDA:
        if (!manual)
            Change(NodeOf(reinterpret_cast<const NMTREEVIEWA *>(Message.LParam)->itemNew));
        break;
    case TVN_ITEMEXPANDINGA: {
        const auto *nm = reinterpret_cast<const NMTREEVIEWA *>(Message.LParam);
        TTreeNode *node = NodeOf(nm->itemNew);
        bool allow = true;
        // The action tells the direction: TVE_EXPAND asks CanExpand, and TVE_COLLAPSE, which lacks
        // that bit, asks CanCollapse. An item with no known node is allowed to go on.
        if (!manual && node)
            allow = (nm->action & TVE_EXPAND) ? CanExpand(node) : CanCollapse(node);
        Message.Result = allow ? FALSE : TRUE;
        break;
    }
    case TVN_ITEMEXPANDEDA: {
        const auto *nm = reinterpret_cast<const NMTREEVIEWA *>(Message.LParam);
        TTreeNode *node = NodeOf(nm->itemNew);
        if (!manual && node) {
            if (nm->action & TVE_EXPAND)
                Expand(node);
            else
                Collapse(node);
        }
        break;
    }
    case TVN_BEGINLABELEDITA: {
        const auto *nm = reinterpret_cast<const NMTVDISPINFOA *>(Message.LParam);
        TTreeNode *node = NodeOf(nm->item);
        // TRUE stops the edit. The tests run from left to right, so OnEditing is not raised for a
        // read-only tree or an unknown node.
        Message.Result = readOnly_ || !node || !CanEdit(node) ? TRUE : FALSE;
        // Set only for an edit that really opens; the end notification uses it up.
        labelEditOpen_ = Message.Result == FALSE;
        break;
    }
    case TVN_ENDLABELEDITA:
        // Each edit ends once: the window tells of the end again while it
        // hides the edit box (the box loses the focus), and that second
        // telling would do the edit's work twice.
        if (std::exchange(labelEditOpen_, false))
            Edit(reinterpret_cast<const NMTVDISPINFOA *>(Message.LParam)->item);
        // The node has its text already.
        Message.Result = FALSE;
        break;
    case TVN_GETDISPINFOA: {
        // Not const, unlike the other cases: the answer is written into the window's own
        // structure.
        auto *nm = reinterpret_cast<NMTVDISPINFOA *>(Message.LParam);
        TTreeNode *node = NodeOf(nm->item);
        if (!node)
            break;
        if (nm->item.mask & TVIF_IMAGE) {
            // The event runs before the field is read, so an index that the handler sets on the
            // node is used in this very drawing.
            GetImageIndex(node);
            nm->item.iImage = node->imageIndex_;
        }
        if (nm->item.mask & TVIF_SELECTEDIMAGE) {
            GetSelectedIndex(node);
            nm->item.iSelectedImage = node->selectedIndex_;
        }
        break;
    }
    case NM_CUSTOMDRAW:
        Message.Result = CustomDrawNotify(*reinterpret_cast<NMTVCUSTOMDRAW *>(Message.LParam));
        break;
    case NM_DBLCLK:
        DblClick();
        break;
    default:
        break;
    }
}

LRESULT TCustomTreeView::CustomDrawNotify(NMTVCUSTOMDRAW &Info)
{
    switch (Info.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Without this answer the window would send no notification for the single items, and the
        // case below would not be reached.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        // A selection kept while the tree has no focus lies on the button
        // face colour; Wine leaves the text in the tree's own colour, which
        // on a light or dark tree can be the face's colour itself. A tree
        // that hides its selection without focus draws the selected node
        // like any other, on its own colour: its text stays as it is.
        if ((Info.nmcd.uItemState & CDIS_SELECTED) && GetFocus() != WindowHandle() &&
            (GetWindowLongPtrA(WindowHandle(), GWL_STYLE) & TVS_SHOWSELALWAYS))
            Info.clrText = GetSysColor(COLOR_BTNTEXT);
        return CDRF_DODEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

// ---- Published properties ---------------------------------------------------------------

namespace {
// The registration is the initialiser of a constant, so it runs during static initialisation
// without being called from anywhere. Indent's getter asks the live window, so the value read
// there is the one in effect.
const auto registeredCustomTreeView = RegisterClassInfo<TCustomTreeView, TWinControl>("TCustomTreeView")
    .Bool("AutoExpand", &TCustomTreeView::AutoExpand, &TCustomTreeView::SetAutoExpand, false)
    .Enum("BorderStyle", &TCustomTreeView::BorderStyle, &TCustomTreeView::SetBorderStyle, bsSingle)
    .Bool("HideSelection", &TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection, true)
    .Bool("HotTrack", &TCustomTreeView::HotTrack, &TCustomTreeView::SetHotTrack, false)
    .Object("Images", &TCustomTreeView::Images, &TCustomTreeView::SetImages)
    .Int("Indent", &TCustomTreeView::Indent, &TCustomTreeView::SetIndent, 19)
    .Range(0, MaxControlExtent)
    .Bool("ReadOnly", &TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly, false)
    .Bool("RightClickSelect", &TCustomTreeView::RightClickSelect, &TCustomTreeView::SetRightClickSelect, false)
    .Bool("RowSelect", &TCustomTreeView::RowSelect, &TCustomTreeView::SetRowSelect, false)
    .Bool("ShowButtons", &TCustomTreeView::ShowButtons, &TCustomTreeView::SetShowButtons, true)
    .Bool("ShowLines", &TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines, true)
    .Bool("ShowRoot", &TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot, true)
    .Event("OnChange", &TCustomTreeView::OnChange)
    .Event("OnChanging", &TCustomTreeView::OnChanging)
    .Event("OnCollapsed", &TCustomTreeView::OnCollapsed)
    .Event("OnCollapsing", &TCustomTreeView::OnCollapsing)
    .Event("OnCompare", &TCustomTreeView::OnCompare)
    .Event("OnDeletion", &TCustomTreeView::OnDeletion)
    .Event("OnEdited", &TCustomTreeView::OnEdited)
    .Event("OnEditing", &TCustomTreeView::OnEditing)
    .Event("OnExpanded", &TCustomTreeView::OnExpanded)
    .Event("OnExpanding", &TCustomTreeView::OnExpanding)
    .Event("OnGetImageIndex", &TCustomTreeView::OnGetImageIndex)
    .Event("OnGetSelectedIndex", &TCustomTreeView::OnGetSelectedIndex);
const auto registeredTreeView = RegisterClassInfo<TTreeView, TCustomTreeView>("TTreeView");
} // namespace
