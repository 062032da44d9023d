// Controls: the tree of controls: a control's parent, the child list, finding,
// ordering and telling the children.
#include "Controls.h"
#include <algorithm>
#include "Controls_Internal.h"
#include "Forms.h"

using ControlsInternal::IsWindowed;
using ControlsInternal::mouseControl;

// ---- Parents ------------------------------------------------------------------------------

TCustomForm *GetParentForm(TControl *Control)
{
    // Only the topmost ancestor is tested: a tree whose root is not a form gives null, as does a
    // null Control.
    while (Control && Control->Parent())
        Control = Control->Parent();
    return dynamic_cast<TCustomForm *>(Control);
}

// ---- TControl -----------------------------------------------------------------------------

// -- parent

void TControl::SetParent(TWinControl *AParent)
{
    if (parent_ == AParent)
        return;
    // Walks up from the new parent before anything changes, so a refused parent leaves the tree as
    // it was.
    for (TWinControl *p = AParent; p; p = p->Parent())
        if (p == this)
            throw EInvalidOperation("A control cannot have itself or a child as its parent");
    // InsertControl does not detach a control from its former parent, so the removal has to come
    // first.
    if (parent_)
        parent_->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
}

// -- z-order and the parent component

void TControl::SetZOrder(bool TopMost)
{
    if (!parent_)
        return;
    auto &list = parent_->controls_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    // The end of the list is the top of the z-order; ControlAtPos searches from there.
    list.erase(it);
    if (TopMost)
        list.push_back(this);
    else
        list.insert(list.begin(), this);
    Invalidate();
}

TComponent *TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent *Value)
{
    if (auto *w = WinControlOf(Value))
        SetParent(w);
}

// ---- TWinControl ---------------------------------------------------------------------------

// -- children

TControl *TWinControl::Controls(int Index) const
{
    if (Index < 0 || Index >= ControlCount())
        throw EListError("Control index out of bounds (" + std::to_string(Index) + ")");
    return controls_[static_cast<size_t>(Index)];
}

void TWinControl::InsertControl(TControl *AControl)
{
    if (!AControl || AControl->parent_ == this)
        return;
    // Set before any message goes out, since the handlers read the new parent through this field.
    AControl->parent_ = this;
    controls_.push_back(AControl);
    if (auto *w = AControl->AsWinControl())
        tabList_.push_back(w);
    const bool loading = AControl->ComponentState().Contains(csLoading);
    if (!loading) {
        if (AControl->parentColor_) AControl->Perform(CM_PARENTCOLORCHANGED);
        if (AControl->parentFont_) AControl->Perform(CM_PARENTFONTCHANGED);
        if (AControl->parentShowHint_) AControl->Perform(CM_PARENTSHOWHINTCHANGED);
        if (AControl->parentBiDiMode_) AControl->Perform(CM_PARENTBIDIMODECHANGED);
        if (auto *w = dynamic_cast<TWinControl *>(AControl); w && w->parentCtl3D_)
            w->Perform(CM_PARENTCTL3DCHANGED);
    }
    AControl->UpdateAnchorRules();
    // LPARAM is 1 for an insertion and 0 for a removal, here and in CM_CONTROLCHANGE.
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
    if (auto *w = dynamic_cast<TWinControl *>(AControl)) {
        // A window that already exists moves under this control's window; without one to move
        // under, it is destroyed.
        if (w->handle_) {
            if (handle_)
                ::SetParent(w->handle_, handle_);
            else
                w->DestroyHandle();
        }
        if (!loading && handle_)
            w->UpdateShowing();
    } else {
        AControl->Invalidate();
    }
    if (AControl->Align() != alNone)
        Realign();
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl *AControl)
{
    auto it = std::find(controls_.begin(), controls_.end(), AControl);
    if (it == controls_.end())
        return;
    const bool destroying = ComponentState().Contains(csDestroying);
    // Sent while the control is still in the list and still has its parent; CM_CONTROLLISTCHANGE
    // follows once both are undone.
    if (!destroying)
        Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    // The form is found from this control and told before the link to the child is cut.
    if (TCustomForm *form = ::GetParentForm(this))
        form->ControlRemoving(AControl);
    if (auto *w = dynamic_cast<TWinControl *>(AControl)) {
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
        if (!ComponentState().Contains(csDestroying) && !w->ComponentState().Contains(csDestroying))
            w->DestroyHandle();
    } else {
        AControl->Invalidate();
    }
    // The calls above can change the list and invalidate the first iterator, so the control is
    // looked up again.
    it = std::find(controls_.begin(), controls_.end(), AControl);
    if (it != controls_.end())
        controls_.erase(it);
    AControl->parent_ = nullptr;
    // Drops the shared pointer so that it does not go on naming a control that has left the tree.
    if (mouseControl == AControl)
        mouseControl = nullptr;
    // A parent being destroyed skips the list notice and the realignment.
    if (destroying)
        return;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (AControl->Align() != alNone)
        Realign();
}

bool TWinControl::ContainsControl(TControl *Control) const
{
    // A control counts as containing itself; a null Control gives false.
    while (Control && Control != this)
        Control = Control->Parent();
    return Control == this;
}

TControl *TWinControl::ControlAtPos(const TPoint &Pos, bool AllowDisabled, bool AllowWinControls)
{
    // Topmost first.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl *c = *it;
        if (!AllowWinControls && IsWindowed(c))
            continue;
        if (!c->Visible() || (!AllowDisabled && !c->Enabled()))
            continue;
        if (!c->BoundsRect().Contains(Pos))
            continue;
        // The hit test gets the point relative to the child: Pos (50, 30) on a child at Left 40,
        // Top 20 is sent as (10, 10). A result of 0 lets the search go on to the controls beneath.
        if (c->Perform(CM_HITTEST, 0, MAKELPARAM(Pos.X - c->Left(), Pos.Y - c->Top())) == 0)
            continue;
        return c;
    }
    return nullptr;
}

TControl *TWinControl::FindChildControl(const String &ControlName) const
{
    // Only direct children are searched, ignoring case; the first match in list order wins.
    for (TControl *c : controls_)
        if (_stricmp(c->Name().c_str(), ControlName.c_str()) == 0)
            return c;
    return nullptr;
}

void TWinControl::Broadcast(TMessage &Message)
{
    // A copy: a handler may add or remove controls.
    std::vector<TControl *> list = controls_;
    for (TControl *c : list) {
        // A control removed by an earlier handler may be freed, so its pointer is only compared
        // until it is found in the live list.
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end())
            continue;
        c->PerformMessage(Message);
        // The children share one message, and the first to leave a nonzero Result ends the round.
        if (Message.Result != 0)
            return;
    }
}

void TWinControl::NotifyControls(UINT Msg)
{
    // Works on a copy as Broadcast does, but each child gets its own message and no result stops
    // the round.
    std::vector<TControl *> list = controls_;
    for (TControl *c : list)
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end())
            c->Perform(Msg);
}

void TWinControl::SetChildOrder(TComponent *Child, int Order)
{
    auto *c = dynamic_cast<TControl *>(Child);
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end())
        return;
    controls_.erase(it);
    // Clamped after the erase, so the last valid place is the end of the shortened list: with
    // three children, Order 5 becomes 2, the top. A negative Order becomes 0, the bottom.
    Order = std::clamp(Order, 0, static_cast<int>(controls_.size()));
    controls_.insert(controls_.begin() + Order, c);
}

void TWinControl::SetZOrder(bool TopMost)
{
    TControl::SetZOrder(TopMost);
    // The list order alone does not move the window, so the native z-order is changed to match.
    if (handle_)
        SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::SetParent(TWinControl *AParent)
{
    TControl::SetParent(AParent);
}

void TWinControl::CMControlListChange(TMessage &Message)
{
    // Passes the notice up unchanged, so each ancestor in turn can hear of a change deep in the
    // tree.
    if (Parent())
        Parent()->PerformMessage(Message);
}
