// ComCtrls, the tree view: nodes kept in memory and mirrored into the native
// "SysTreeView32", and the notifications that ask and tell about changes.
#include "ComCtrls.h"
#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include "Forms.h"
#include "TypInfo.h"

int TTreeNodeSortKey(const TTreeNode *Node) { return Node->sortKey_; }

namespace {

// Runs the body with the tree's own notifications not asked again (the
// program, not the user, expands or selects).
class TManualNotify {
public:
    explicit TManualNotify(int &Count) : count_(Count) { ++count_; }
    ~TManualNotify() { --count_; }
    TManualNotify(const TManualNotify &) = delete;
    TManualNotify &operator=(const TManualNotify &) = delete;

private:
    int &count_;
};

int SubtreeSize(const TTreeNode *Node)
{
    int n = 1;
    for (int i = 0; i < Node->Count(); ++i)
        n += SubtreeSize(Node->Item(i));
    return n;
}

// The order of AlphaSort: OnCompare when the tree has one, else the texts.
int AlphaCompare(TTreeNode *Node1, TTreeNode *Node2, LPARAM Data)
{
    auto *tree = reinterpret_cast<TCustomTreeView *>(Data);
    if (tree && tree->OnCompare.Assigned()) {
        int result = 0;
        tree->OnCompare(tree, Node1, Node2, 0, result);
        return result;
    }
    return lstrcmpA(Node1->Text().c_str(), Node2->Text().c_str());
}

// The window's order of siblings from the keys the nodes were given.
int CALLBACK WindowOrder(LPARAM Item1, LPARAM Item2, LPARAM)
{
    const int a = TTreeNodeSortKey(reinterpret_cast<const TTreeNode *>(Item1));
    const int b = TTreeNodeSortKey(reinterpret_cast<const TTreeNode *>(Item2));
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// ---- TTreeNode ----------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes *AOwner) : owner_(AOwner) {}

TTreeNode::~TTreeNode() = default;

TCustomTreeView *TTreeNode::TreeView() const { return owner_ ? owner_->Owner() : nullptr; }

TTreeNode *TTreeNode::Item(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return children_[static_cast<size_t>(Index)].get();
}

int TTreeNode::Index() const
{
    if (!owner_)
        return -1;
    const auto &siblings = parent_ ? parent_->children_ : owner_->top_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

int TTreeNode::Level() const
{
    int level = 0;
    for (const TTreeNode *p = parent_; p; p = p->parent_)
        ++level;
    return level;
}

TTreeNode *TTreeNode::getNextSibling() const
{
    if (!owner_)
        return nullptr;
    const auto &siblings = parent_ ? parent_->children_ : owner_->top_;
    const int i = Index();
    return i >= 0 && i + 1 < static_cast<int>(siblings.size()) ? siblings[static_cast<size_t>(i) + 1].get() : nullptr;
}

TTreeNode *TTreeNode::getPrevSibling() const
{
    if (!owner_)
        return nullptr;
    const auto &siblings = parent_ ? parent_->children_ : owner_->top_;
    const int i = Index();
    return i > 0 ? siblings[static_cast<size_t>(i) - 1].get() : nullptr;
}

TTreeNode *TTreeNode::GetNext() const
{
    if (!children_.empty())
        return children_.front().get();
    for (const TTreeNode *n = this; n; n = n->parent_)
        if (TTreeNode *next = n->getNextSibling())
            return next;
    return nullptr;
}

TTreeNode *TTreeNode::GetPrev() const
{
    TTreeNode *prev = getPrevSibling();
    if (!prev)
        return parent_;
    while (!prev->children_.empty())
        prev = prev->children_.back().get();
    return prev;
}

int TTreeNode::AbsoluteIndex() const
{
    int index = -1;
    for (const TTreeNode *n = this; n; n = n->GetPrev())
        ++index;
    return index;
}

bool TTreeNode::HasAsParent(const TTreeNode *Value) const
{
    for (const TTreeNode *p = parent_; p; p = p->parent_)
        if (p == Value)
            return true;
    return false;
}

void TTreeNode::UpdateWindow(UINT Mask)
{
    TCustomTreeView *tv = TreeView();
    if (!tv || !tv->HandleAllocated() || !itemId_)
        return;
    TVITEMA item{};
    item.mask = Mask | TVIF_HANDLE;
    item.hItem = itemId_;
    String text = text_;
    item.pszText = text.data();
    item.iImage = I_IMAGECALLBACK;
    item.iSelectedImage = I_IMAGECALLBACK;
    item.cChildren = hasChildren_ ? 1 : 0;
    item.stateMask = TVIS_OVERLAYMASK;
    item.state = overlayIndex_ >= 0 ? INDEXTOOVERLAYMASK(overlayIndex_ + 1) : 0;
    SendMessageA(tv->WindowHandle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void TTreeNode::SetText(const String &Value)
{
    if (text_ == Value)
        return;
    text_ = Value;
    UpdateWindow(TVIF_TEXT);
}

void TTreeNode::SetImageIndex(int Value)
{
    if (imageIndex_ == Value)
        return;
    imageIndex_ = Value;
    UpdateWindow(TVIF_IMAGE | TVIF_SELECTEDIMAGE);
}

void TTreeNode::SetSelectedIndex(int Value)
{
    if (selectedIndex_ == Value)
        return;
    selectedIndex_ = Value;
    UpdateWindow(TVIF_IMAGE | TVIF_SELECTEDIMAGE);
}

void TTreeNode::SetOverlayIndex(int Value)
{
    if (overlayIndex_ == Value)
        return;
    overlayIndex_ = Value;
    UpdateWindow(TVIF_STATE);
}

void TTreeNode::SetHasChildren(bool Value)
{
    if (hasChildren_ == Value)
        return;
    hasChildren_ = Value;
    UpdateWindow(TVIF_CHILDREN);
}

bool TTreeNode::ItemState(UINT Mask, bool Kept) const
{
    TCustomTreeView *tv = TreeView();
    if (tv && tv->HandleAllocated() && itemId_)
        return (SendMessageA(tv->WindowHandle(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(itemId_), Mask) & Mask) != 0;
    return Kept;
}

bool TTreeNode::Expanded() const { return ItemState(TVIS_EXPANDED, expanded_); }

void TTreeNode::SetExpanded(bool Value)
{
    if (Value)
        Expand(false);
    else
        Collapse(false);
}

void TTreeNode::ExpandItem(bool Expand, bool Recurse)
{
    TCustomTreeView *tv = TreeView();
    if (!tv)
        return;
    if (Expand != Expanded()) {
        // The tree asks first (a tree that fills its nodes on demand adds
        // the children now), then the window expands without asking again.
        if (Expand ? tv->CanExpand(this) : tv->CanCollapse(this)) {
            if (tv->HandleAllocated() && itemId_) {
                TManualNotify manual(tv->manualNotify_);
                SendMessageA(tv->WindowHandle(), TVM_EXPAND, Expand ? TVE_EXPAND : TVE_COLLAPSE,
                             reinterpret_cast<LPARAM>(itemId_));
            } else {
                expanded_ = Expand && !children_.empty();
            }
            if (Expanded() == Expand) {
                if (Expand)
                    tv->Expand(this);
                else
                    tv->Collapse(this);
            }
        }
    }
    if (Recurse)
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->ExpandItem(Expand, true);
}

void TTreeNode::Expand(bool Recurse) { ExpandItem(true, Recurse); }

void TTreeNode::Collapse(bool Recurse) { ExpandItem(false, Recurse); }

bool TTreeNode::Selected() const
{
    TCustomTreeView *tv = TreeView();
    return tv && tv->Selected() == this;
}

void TTreeNode::SetSelected(bool Value)
{
    TCustomTreeView *tv = TreeView();
    if (!tv)
        return;
    if (Value)
        tv->SetSelected(this);
    else if (Selected())
        tv->SetSelected(nullptr);
}

void TTreeNode::Delete()
{
    if (owner_)
        owner_->Delete(this);
}

void TTreeNode::DeleteChildren()
{
    if (!owner_)
        return;
    WithUpdate(owner_, [&] {
        while (!children_.empty())
            owner_->Delete(children_.back().get());
    });
}

bool TTreeNode::CustomSort(TTVCompare Compare, LPARAM Data, bool Recurse)
{
    if (!Compare)
        return false;
    std::stable_sort(children_.begin(), children_.end(),
                     [&](const std::unique_ptr<TTreeNode> &a, const std::unique_ptr<TTreeNode> &b) {
                         return Compare(a.get(), b.get(), Data) < 0;
                     });
    if (TCustomTreeView *tv = TreeView())
        tv->SortWindowChildren(this);
    if (Recurse)
        for (auto &child : children_)
            child->CustomSort(Compare, Data, true);
    return true;
}

bool TTreeNode::AlphaSort(bool Recurse) { return CustomSort(&AlphaCompare, reinterpret_cast<LPARAM>(TreeView()), Recurse); }

void TTreeNode::MakeVisible()
{
    TCustomTreeView *tv = TreeView();
    if (tv && tv->HandleAllocated() && itemId_) {
        SendMessageA(tv->WindowHandle(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(itemId_));
        return;
    }
    for (TTreeNode *p = parent_; p; p = p->parent_)
        p->Expand(false);
}

TRect TTreeNode::DisplayRect(bool TextOnly) const
{
    TCustomTreeView *tv = TreeView();
    RECT r{0, 0, 0, 0};
    if (!tv || !tv->HandleAllocated() || !itemId_)
        return r;
    // The item's handle goes in where the rectangle comes back.
    static_assert(sizeof(RECT) >= sizeof(HTREEITEM));
    HTREEITEM id = itemId_;
    std::memcpy(&r, &id, sizeof(id));
    if (!SendMessageA(tv->WindowHandle(), TVM_GETITEMRECT, TextOnly ? TRUE : FALSE, reinterpret_cast<LPARAM>(&r)))
        r = RECT{0, 0, 0, 0};
    return r;
}

bool TTreeNode::IsVisible() const
{
    const TRect r = DisplayRect(false);
    return r.Right > r.Left && r.Bottom > r.Top;
}

bool TTreeNode::EditText()
{
    TCustomTreeView *tv = TreeView();
    if (!tv || !tv->HandleAllocated() || !itemId_)
        return false;
    return SendMessageA(tv->WindowHandle(), TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(itemId_)) != 0;
}

void TTreeNode::Assign(TPersistent *Source)
{
    if (auto *s = dynamic_cast<TTreeNode *>(Source)) {
        SetText(s->text_);
        data_ = s->data_;
        SetImageIndex(s->imageIndex_);
        SetSelectedIndex(s->selectedIndex_);
        SetOverlayIndex(s->overlayIndex_);
        SetHasChildren(s->hasChildren_);
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TTreeNodes ---------------------------------------------------------------------------

TTreeNodes::~TTreeNodes() = default;

TTreeNode *TTreeNodes::Item(int Index) const
{
    if (Index >= 0 && Index < count_) {
        TTreeNode *n = GetFirstNode();
        for (int i = 0; n && i < Index; ++i)
            n = n->GetNext();
        if (n)
            return n;
    }
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

TTreeNode *TTreeNodes::InternalAdd(TTreeNode *Parent, int Index, const String &S, void *Ptr)
{
    auto &siblings = SiblingsOf(Parent);
    if (Index < 0 || Index > static_cast<int>(siblings.size()))
        Index = static_cast<int>(siblings.size());
    auto node = std::make_unique<TTreeNode>(this);
    TTreeNode *n = node.get();
    n->parent_ = Parent;
    n->text_ = S;
    n->data_ = Ptr;
    siblings.insert(siblings.begin() + Index, std::move(node));
    live_.insert(n);
    ++count_;
    if (Parent && !Parent->hasChildren_) {
        Parent->hasChildren_ = true;
        Parent->UpdateWindow(TVIF_CHILDREN);
    }
    if (owner_->HandleAllocated() && (!Parent || Parent->itemId_))
        owner_->InsertNodeWindow(n);
    return n;
}

TTreeNode *TTreeNodes::AddObject(TTreeNode *Sibling, const String &S, void *Ptr)
{
    return InternalAdd(Sibling ? Sibling->parent_ : nullptr, -1, S, Ptr);
}

TTreeNode *TTreeNodes::AddObjectFirst(TTreeNode *Sibling, const String &S, void *Ptr)
{
    return InternalAdd(Sibling ? Sibling->parent_ : nullptr, 0, S, Ptr);
}

TTreeNode *TTreeNodes::AddChildObject(TTreeNode *Parent, const String &S, void *Ptr)
{
    return InternalAdd(Parent, -1, S, Ptr);
}

TTreeNode *TTreeNodes::AddChildObjectFirst(TTreeNode *Parent, const String &S, void *Ptr)
{
    return InternalAdd(Parent, 0, S, Ptr);
}

TTreeNode *TTreeNodes::InsertObject(TTreeNode *Sibling, const String &S, void *Ptr)
{
    if (!Sibling)
        return InternalAdd(nullptr, -1, S, Ptr);
    return InternalAdd(Sibling->parent_, Sibling->Index(), S, Ptr);
}

TTreeNode *TTreeNodes::GetNode(HTREEITEM ItemId) const
{
    if (!ItemId || !owner_->HandleAllocated())
        return nullptr;
    TVITEMA item{};
    item.mask = TVIF_HANDLE | TVIF_PARAM;
    item.hItem = ItemId;
    if (!SendMessageA(owner_->WindowHandle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    auto *node = reinterpret_cast<TTreeNode *>(item.lParam);
    return live_.count(node) ? node : nullptr;
}

void TTreeNodes::Delete(TTreeNode *Node)
{
    if (!Node || Node->owner_ != this || Node->deleting_ || !live_.count(Node))
        return;
    // The tree hears of each node, children first, while all of them and
    // their window items still exist.
    struct Local {
        static void Mark(TTreeNode *N)
        {
            N->deleting_ = true;
            for (auto &c : N->children_)
                Mark(c.get());
        }
        static void Tell(TCustomTreeView *Tree, TTreeNode *N)
        {
            for (size_t i = 0; i < N->children_.size(); ++i)
                Tell(Tree, N->children_[i].get());
            Tree->Delete(N);
        }
        static void Forget(TTreeNodes *Nodes, TTreeNode *N)
        {
            for (auto &c : N->children_)
                Forget(Nodes, c.get());
            Nodes->live_.erase(N);
        }
    };
    Local::Mark(Node);
    Local::Tell(owner_, Node);
    if (owner_->HandleAllocated() && Node->itemId_)
        SendMessageA(owner_->WindowHandle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Node->itemId_));
    if (owner_->selected_ && (owner_->selected_ == Node || owner_->selected_->HasAsParent(Node)))
        owner_->selected_ = nullptr;
    if (owner_->topItem_ && (owner_->topItem_ == Node || owner_->topItem_->HasAsParent(Node)))
        owner_->topItem_ = nullptr;
    count_ -= SubtreeSize(Node);
    Local::Forget(this, Node);
    TTreeNode *parent = Node->parent_;
    auto &siblings = SiblingsOf(parent);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto &p) { return p.get() == Node; });
    if (it != siblings.end())
        siblings.erase(it);
    // An emptied node loses its button.
    if (parent && parent->children_.empty())
        parent->SetHasChildren(false);
}

void TTreeNodes::Clear()
{
    WithUpdate(this, [&] {
        while (!top_.empty())
            Delete(top_.back().get());
    });
}

void TTreeNodes::BeginUpdate()
{
    if (updateCount_++ == 0 && owner_->HandleAllocated())
        SendMessageA(owner_->WindowHandle(), WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0 && owner_->HandleAllocated()) {
        SendMessageA(owner_->WindowHandle(), WM_SETREDRAW, TRUE, 0);
        owner_->Invalidate();
    }
}

void TTreeNodes::Assign(TPersistent *Source)
{
    if (auto *s = dynamic_cast<TTreeNodes *>(Source)) {
        struct Local {
            static void Copy(TTreeNodes *To, TTreeNode *Parent, const TTreeNode *From)
            {
                TTreeNode *n = To->AddChildObject(Parent, From->Text(), From->Data());
                n->Assign(const_cast<TTreeNode *>(From));
                for (int i = 0; i < From->Count(); ++i)
                    Copy(To, n, From->Item(i));
            }
        };
        WithUpdate(this, [&] {
            Clear();
            for (auto &n : s->top_)
                Local::Copy(this, nullptr, n.get());
        });
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TCustomTreeView ----------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent *AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TTreeNodes>(this)), imageLink_(std::make_unique<TChangeLink>())
{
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
    items_.reset();
    SetImages(nullptr);
}

void TCustomTreeView::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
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
    TWinControl::CreateWnd();
    ApplyColors();
    ApplyImages();
    if (indentSet_)
        SendMessageA(WindowHandle(), TVM_SETINDENT, static_cast<WPARAM>(indent_), 0);
    // The nodes come back as they were, without asking or telling anyone.
    TManualNotify manual(manualNotify_);
    WithUpdate(items_, [&] {
        for (size_t i = 0; i < items_->top_.size(); ++i)
            InsertNodeWindow(items_->top_[i].get());
        if (selected_)
            SendMessageA(WindowHandle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected_->itemId_));
        if (topItem_)
            SendMessageA(WindowHandle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(topItem_->itemId_));
    });
}

void TCustomTreeView::DestroyWnd()
{
    if (HandleAllocated()) {
        for (TTreeNode *n = items_->GetFirstNode(); n; n = n->GetNext())
            n->expanded_ = n->Expanded();
        selected_ = Selected();
        topItem_ = TopItem();
    }
    {
        TManualNotify manual(manualNotify_);
        TWinControl::DestroyWnd();
    }
    for (TTreeNode *n = items_->GetFirstNode(); n; n = n->GetNext())
        n->itemId_ = nullptr;
}

void TCustomTreeView::InsertNodeWindow(TTreeNode *Node)
{
    if (!HandleAllocated())
        return;
    TVINSERTSTRUCTA ins{};
    ins.hParent = Node->parent_ ? Node->parent_->itemId_ : TVI_ROOT;
    TTreeNode *prev = Node->getPrevSibling();
    ins.hInsertAfter = !prev ? TVI_FIRST : (prev->itemId_ ? prev->itemId_ : TVI_LAST);
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_STATE;
    String text = Node->text_;
    ins.item.pszText = text.data();
    ins.item.lParam = reinterpret_cast<LPARAM>(Node);
    ins.item.iImage = I_IMAGECALLBACK;
    ins.item.iSelectedImage = I_IMAGECALLBACK;
    ins.item.cChildren = Node->hasChildren_ ? 1 : 0;
    ins.item.stateMask = TVIS_OVERLAYMASK;
    ins.item.state = Node->overlayIndex_ >= 0 ? INDEXTOOVERLAYMASK(Node->overlayIndex_ + 1) : 0;
    Node->itemId_ = reinterpret_cast<HTREEITEM>(
        SendMessageA(WindowHandle(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    if (!Node->itemId_)
        return;
    for (size_t i = 0; i < Node->children_.size(); ++i)
        InsertNodeWindow(Node->children_[i].get());
    if (Node->expanded_ && !Node->children_.empty()) {
        TManualNotify manual(manualNotify_);
        SendMessageA(WindowHandle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Node->itemId_));
    }
    Node->expanded_ = false;
}

void TCustomTreeView::SortWindowChildren(TTreeNode *Parent)
{
    if (!HandleAllocated() || (Parent && !Parent->itemId_))
        return;
    auto &children = items_->SiblingsOf(Parent);
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->sortKey_ = static_cast<int>(i);
    TVSORTCB sort{};
    sort.hParent = Parent ? Parent->itemId_ : TVI_ROOT;
    sort.lpfnCompare = &WindowOrder;
    SendMessageA(WindowHandle(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

TTreeNode *TCustomTreeView::NodeOf(const TVITEMA &Item) const
{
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
    if (Value && Value->owner_ != items_.get())
        return;
    if (HandleAllocated()) {
        // The window asks (TVN_SELCHANGING) and tells (TVN_SELCHANGED) itself.
        SendMessageA(WindowHandle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Value ? Value->itemId_ : nullptr));
        return;
    }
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
    return topItem_ ? topItem_ : items_->GetFirstNode();
}

void TCustomTreeView::SetTopItem(TTreeNode *Value)
{
    if (Value && Value->owner_ != items_.get())
        return;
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
    info.pt = POINT{X, Y};
    SendMessageA(WindowHandle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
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
    std::stable_sort(top.begin(), top.end(), [&](const std::unique_ptr<TTreeNode> &a, const std::unique_ptr<TTreeNode> &b) {
        return Compare(a.get(), b.get(), Data) < 0;
    });
    SortWindowChildren(nullptr);
    if (Recurse)
        for (auto &n : top)
            n->CustomSort(Compare, Data, true);
    return true;
}

bool TCustomTreeView::AlphaSort(bool Recurse) { return CustomSort(&AlphaCompare, reinterpret_cast<LPARAM>(this), Recurse); }

// -- properties

void TCustomTreeView::ApplyStyle(DWORD Bit, bool On)
{
    if (!HandleAllocated())
        return;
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
    RecreateWnd();
}

int TCustomTreeView::Indent() const
{
    if (HandleAllocated())
        return static_cast<int>(SendMessageA(WindowHandle(), TVM_GETINDENT, 0, 0));
    return indent_;
}

void TCustomTreeView::SetIndent(int Value)
{
    indent_ = std::max(Value, 0);
    indentSet_ = true;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), TVM_SETINDENT, static_cast<WPARAM>(indent_), 0);
}

void TCustomTreeView::ApplyColors()
{
    if (!HandleAllocated())
        return;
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
    SendMessageA(WindowHandle(), TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(images_ ? images_->Handle() : nullptr));
}

void TCustomTreeView::ImageListChange(TObject *) { ApplyImages(); }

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
    if (Operation == opRemove && AComponent == images_) {
        images_ = nullptr;
        ApplyImages();
    }
}

// -- what the tree asks and tells

bool TCustomTreeView::CanChange(TTreeNode *Node)
{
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
    TTreeNode *node = NodeOf(Item);
    if (!node || !Item.pszText)
        return;
    String text = Item.pszText;
    OnEdited(this, node, text);
    node->SetText(text);
}

void TCustomTreeView::Delete(TTreeNode *Node) { OnDeletion(this, Node); }

void TCustomTreeView::GetImageIndex(TTreeNode *Node) { OnGetImageIndex(this, Node); }

void TCustomTreeView::GetSelectedIndex(TTreeNode *Node) { OnGetSelectedIndex(this, Node); }

// -- messages

void TCustomTreeView::Dispatch(TMessage &Message)
{
    if (Message.Msg == CN_NOTIFY) {
        CNNotify(Message);
        return;
    }
    TWinControl::Dispatch(Message);
}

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
        Message.Result = readOnly_ || !node || !CanEdit(node) ? TRUE : FALSE;
        break;
    }
    case TVN_ENDLABELEDITA:
        Edit(reinterpret_cast<const NMTVDISPINFOA *>(Message.LParam)->item);
        // The node has its text already.
        Message.Result = FALSE;
        break;
    case TVN_GETDISPINFOA: {
        auto *nm = reinterpret_cast<NMTVDISPINFOA *>(Message.LParam);
        TTreeNode *node = NodeOf(nm->item);
        if (!node)
            break;
        if (nm->item.mask & TVIF_IMAGE) {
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
const auto registeredCustomTreeView = RegisterClassInfo<TCustomTreeView, TWinControl>("TCustomTreeView")
    .Bool("AutoExpand", &TCustomTreeView::AutoExpand, &TCustomTreeView::SetAutoExpand, false)
    .Enum("BorderStyle", &TCustomTreeView::BorderStyle, &TCustomTreeView::SetBorderStyle, bsSingle)
    .Bool("HideSelection", &TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection, true)
    .Bool("HotTrack", &TCustomTreeView::HotTrack, &TCustomTreeView::SetHotTrack, false)
    .Object("Images", &TCustomTreeView::Images, &TCustomTreeView::SetImages)
    .Int("Indent", &TCustomTreeView::Indent, &TCustomTreeView::SetIndent, 19)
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
