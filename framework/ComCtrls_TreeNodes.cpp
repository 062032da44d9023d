// ComCtrls, the tree's nodes: a node and the collection of nodes, kept in
// memory and mirrored into the tree's window.
#include "ComCtrls.h"
#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include "ComCtrls_Internal.h"

namespace {

// Counts the node itself and its descendants: a node with two leaves gives 3. Delete uses it while
// the children are still attached.
int SubtreeSize(const TTreeNode *Node)
{
    int n = 1;
    for (int i = 0; i < Node->Count(); ++i)
        n += SubtreeSize(Node->Item(i));
    return n;
}

} // namespace

// ---- TTreeNode ----------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes *AOwner) : owner_(AOwner) {}

// children_ owns the child nodes, so destroying a node destroys its whole subtree. Neither live_,
// count_ nor the window hears of it here, which is why a node leaves the tree through
// TTreeNodes::Delete.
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
    // Nodes without a parent stand in the collection's top_. The search is linear, and the sibling
    // functions below repeat it at each step.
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

// Gives the node that follows in top-to-bottom order, whether open or not: the first child, else
// the next sibling of this node or of the nearest ancestor that has one. With A holding B, and C
// after A, the order is A, B, C, nullptr.
TTreeNode *TTreeNode::GetNext() const
{
    if (!children_.empty())
        return children_.front().get();
    for (const TTreeNode *n = this; n; n = n->parent_)
        if (TTreeNode *next = n->getNextSibling())
            return next;
    return nullptr;
}

// Undoes GetNext: takes the previous sibling and follows its last children down to a leaf, or
// gives the parent when there is no such sibling. With A holding B, and C after A, C leads back to
// B.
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

// True for an ancestor at any depth, not for the node itself. A null Value gives false even at the
// top level, as the loop ends before comparing it.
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
    // The images stay callbacks: the window asks for them when it needs them, so the stored index
    // itself is not sent.
    item.iImage = I_IMAGECALLBACK;
    item.iSelectedImage = I_IMAGECALLBACK;
    item.cChildren = hasChildren_ ? 1 : 0;
    item.stateMask = TVIS_OVERLAYMASK;
    // Overlay masks count from 1 and overlayIndex_ from 0: index 0 selects mask 1, and -1 clears
    // the overlay.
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

// Once the item exists the window holds the current state, as the user can change it there; Kept
// answers for a node without an item.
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
                // Without a window item the wish is kept in expanded_, but a node without children
                // stays closed.
                expanded_ = Expand && !children_.empty();
            }
            // The tree is told only of a change that took place; a node that stayed closed for
            // want of children causes no call.
            if (Expanded() == Expand) {
                if (Expand)
                    tv->Expand(this);
                else
                    tv->Collapse(this);
            }
        }
    }
    // The children are visited even when this node was already in the wanted state or the tree
    // refused it. The size is read anew at each step, as the calls may add nodes.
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
    // This object may be destroyed inside the call and must not be used afterwards.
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
    // A stable sort, so nodes that Compare calls equal keep their order. The nodes in memory are
    // sorted first and the window is brought into line after them.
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
    // On failure r may still hold the bytes of the handle, so it has to be cleared; IsVisible
    // relies on the empty rectangle.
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
        // Copies the node's own values; children, place and open state are left alone. Data is
        // copied as a pointer, so both nodes then share what it points to.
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
        // Walks from the first node, so Item(2) takes two steps; a loop over the whole tree is
        // cheaper with GetNext.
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
    // An Index of -1, or one past the end, means the end.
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
    // An item can be inserted only under a parent that has one; a new child of a parent without an
    // item stays in memory alone.
    if (owner_->HandleAllocated() && (!Parent || Parent->itemId_))
        owner_->InsertNodeWindow(n);
    return n;
}

TTreeNode *TTreeNodes::AddObject(TTreeNode *Sibling, const String &S, void *Ptr)
{
    // The node goes to the end of Sibling's level, not right after Sibling; without a Sibling it
    // goes to the top level.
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
    // The new node takes Sibling's place: with Sibling at 2 the node becomes 2 and Sibling 3.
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
    // The window hands back a plain number as the node, so it is looked up in live_ before it is
    // given out.
    return live_.count(node) ? node : nullptr;
}

void TTreeNodes::Delete(TTreeNode *Node)
{
    // deleting_ turns away a nested call for a node already on its way out, as may come from the
    // tree's Delete while Tell runs.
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
    // The order matters. Marking the whole subtree first blocks nested deletions while Tell runs,
    // and live_ is cleared only after the window has dropped its items, so GetNode still accepts
    // the nodes during the messages this causes.
    Local::Mark(Node);
    Local::Tell(owner_, Node);
    if (owner_->HandleAllocated() && Node->itemId_)
        SendMessageA(owner_->WindowHandle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Node->itemId_));
    // The selection may lie anywhere below Node. HasAsParent follows parent_ upwards, so this must
    // happen before the nodes are destroyed.
    if (owner_->selected_ && (owner_->selected_ == Node || owner_->selected_->HasAsParent(Node)))
        owner_->selected_ = nullptr;
    if (owner_->topItem_ && (owner_->topItem_ == Node || owner_->topItem_->HasAsParent(Node)))
        owner_->topItem_ = nullptr;
    // In a tree of 5, deleting a node with two leaves brings count_ to 2.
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
    // Calls may nest; drawing is held by the outermost one alone.
    if (updateCount_++ == 0 && owner_->HandleAllocated())
        HoldDrawing(owner_->WindowHandle());
}

void TTreeNodes::EndUpdate()
{
    // With two BeginUpdate calls the first EndUpdate lowers the count to 1 and does nothing more,
    // and the second draws again. A call too many leaves the count at 0.
    if (updateCount_ > 0 && --updateCount_ == 0 && owner_->HandleAllocated()) {
        EndDrawingHold(owner_->WindowHandle());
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
                // AddChildObject has set text and data; this adds the images, overlay and
                // HasChildren. The cast relies on Assign only reading its source.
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
