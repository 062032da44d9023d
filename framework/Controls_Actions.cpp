// Controls: a control bound to an action, and the link that brings the
// action's state to it.
#include "Controls.h"

// Binds a control to an action through a link object it owns, and keeps the control's properties
// in step with that action. Binding copies the action's values in one pass through ActionChange.
// Later single-property updates go through the link's setters, which write only where control and
// action still agree, so a value set on the control itself is kept.
TBasicAction *TControl::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

std::unique_ptr<TControlActionLink> TControl::CreateActionLink()
{
    return std::make_unique<TControlActionLink>(this);
}

void TControl::SetAction(TBasicAction *Value)
{
    TBasicAction *old = Action();
    // Rebinding the same action stops here, so properties changed on the control since then are
    // not overwritten.
    if (old == Value)
        return;
    if (old)
        old->RemoveFreeNotification(this);
    if (!Value) {
        // With the link gone, Action() returns null.
        actionLink_.reset();
        controlStyle_.Exclude(csActionClient);
        return;
    }
    controlStyle_.Include(csActionClient);
    // An existing link is reused when one action replaces another.
    if (!actionLink_)
        actionLink_ = CreateActionLink();
    actionLink_->SetAction(Value);
    actionLink_->OnChange = TNotifyEvent(this, &TControl::DoActionChange);
    Value->FreeNotification(this);
    // An action still being read from a form description has not all its
    // values yet: only the control's properties at their defaults follow.
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
}

void TControl::DoActionChange(TObject *Sender)
{
    // A notice from any sender other than the currently bound action is ignored.
    if (Sender && Sender == Action())
        ActionChange(Sender, false);
}

// With CheckDefaults set, a control named Button1 and captioned "Button1" takes the action's
// caption, but one captioned "Store" keeps its own.
void TControl::ActionChange(TObject *Sender, bool CheckDefaults)
{
    auto *action = dynamic_cast<TCustomAction *>(Sender);
    // A bound action that is not a TCustomAction copies nothing.
    if (!action)
        return;
    if (!CheckDefaults || Caption().empty() || Caption() == Name())
        SetCaption(action->Caption());
    if (!CheckDefaults || Enabled())
        SetEnabled(action->Enabled());
    if (!CheckDefaults || Hint().empty())
        SetHint(action->Hint());
    if (!CheckDefaults || Visible())
        SetVisible(action->Visible());
    if (!CheckDefaults || !OnClick)
        OnClick = action->OnExecute();
    if (!CheckDefaults || HelpContext() == 0)
        SetHelpContext(action->HelpContext());
}

void TControl::InitiateAction()
{
    TBasicAction *action = Action();
    if (!action)
        return;
    actionLink_->Update();
    // The update may have unbound the control.
    if (Action() == action)
        Perform(CM_ACTIONUPDATE, 0, reinterpret_cast<LPARAM>(action));
}

// ---- TControlActionLink --------------------------------------------------------------------

bool TControlActionLink::IsCaptionLinked() const
{
    // Equality is the whole test: a caption that was set separately but matches counts as linked.
    return TActionLink::IsCaptionLinked() && client_->Caption() == CustomAction()->Caption();
}

bool TControlActionLink::IsEnabledLinked() const
{
    return TActionLink::IsEnabledLinked() && client_->Enabled() == CustomAction()->Enabled();
}

bool TControlActionLink::IsHelpContextLinked() const
{
    return TActionLink::IsHelpContextLinked() && client_->HelpContext() == CustomAction()->HelpContext();
}

bool TControlActionLink::IsHintLinked() const
{
    return TActionLink::IsHintLinked() && client_->Hint() == CustomAction()->Hint();
}

bool TControlActionLink::IsVisibleLinked() const
{
    return TActionLink::IsVisibleLinked() && client_->Visible() == CustomAction()->Visible();
}

bool TControlActionLink::IsOnExecuteLinked() const
{
    return TActionLink::IsOnExecuteLinked() && client_->OnClick == action_->OnExecute();
}

void TControlActionLink::SetCaption(const String &Value)
{
    // The test reads the action's present caption, so this must run before the action stores
    // Value. If both say "Save", "Save As" gets through; a control saying "Store" stays unchanged.
    if (IsCaptionLinked())
        client_->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value)
{
    if (IsEnabledLinked())
        client_->SetEnabled(Value);
}

void TControlActionLink::SetHelpContext(int Value)
{
    if (IsHelpContextLinked())
        client_->SetHelpContext(Value);
}

void TControlActionLink::SetHint(const String &Value)
{
    if (IsHintLinked())
        client_->SetHint(Value);
}

void TControlActionLink::SetVisible(bool Value)
{
    if (IsVisibleLinked())
        client_->SetVisible(Value);
}

void TControlActionLink::SetOnExecute(const TNotifyEvent &Value)
{
    // A control given its own click handler keeps it.
    if (IsOnExecuteLinked())
        client_->OnClick = Value;
}
