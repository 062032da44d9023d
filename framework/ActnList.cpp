/*
 * Runs commands that several controls can share and keeps each bound client in step with its
 * command. A trigger enters through TBasicActionLink::Execute and reaches the action, which offers
 * itself to its list, then to the application window, and last to its own handler. Property
 * changes go the other way: a setter pushes the new value through the links, stores it and then
 * calls Change. Links and actions hold plain pointers to each other, as do actions and lists, so
 * each destructor here unhooks the other side.
 */
#include "ActnList.h"

#include <algorithm>
#include "Controls.h"
#include "Forms.h"
#include "Menus.h"
#include "SysUtils.h"
#include "TypInfo.h"

namespace {

// Asks the application window about Action (CM_ACTIONEXECUTE or
// CM_ACTIONUPDATE): true when the application's handler took it.
bool AskApplication(UINT Msg, TBasicAction *Action)
{
    // Without an application window there is nobody to ask, so the action falls through to its own
    // handler.
    if (!Application || !Application->Handle())
        return false;
    // Only a result of exactly 1 counts as taken. The action travels as a bare pointer, which
    // works because SendMessageA returns only after the message has been handled.
    return SendMessageA(Application->Handle(), Msg, 0, reinterpret_cast<LPARAM>(Action)) == 1;
}

} // namespace

// ---- TBasicAction -------------------------------------------------------------------------

TBasicAction::TBasicAction(TComponent *AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction()
{
    // The links let go while the action is whole: the component's own
    // destruction then tells the clients (free notification) of an action
    // they no longer hold.
    while (!clients_.empty()) {
        // The link leaves clients_ and loses its action_ before ActionGone runs, so whatever the
        // link does there, even ending its own life, cannot reach back into this dying action.
        TBasicActionLink *link = clients_.back();
        clients_.pop_back();
        link->action_ = nullptr;
        link->ActionGone();
    }
    SetActionComponent(nullptr);
}

bool TBasicAction::Execute()
{
    // The result tells whether a handler exists, not what it did; false lets the caller know that
    // nothing ran.
    if (!onExecute_)
        return false;
    onExecute_(this);
    return true;
}

bool TBasicAction::Update()
{
    if (!OnUpdate)
        return false;
    OnUpdate(this);
    return true;
}

void TBasicAction::SetActionComponent(TComponent *Value)
{
    ReplaceFreeNotified(this, actionComponent_, Value);
}

void TBasicAction::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The component that triggered the action may be destroyed while the action still refers to
    // it; the pointer is dropped here so that it never dangles.
    if (Operation == opRemove && AComponent == actionComponent_)
        actionComponent_ = nullptr;
}

void TBasicAction::RegisterChanges(TBasicActionLink *Value)
{
    // A null link or one already present is ignored, so a link hears each change once.
    if (Value && std::find(clients_.begin(), clients_.end(), Value) == clients_.end())
        clients_.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink *Value)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), Value), clients_.end());
}

void TBasicAction::Change()
{
    OnChange(this);
    // A copy: a client may unbind itself while it follows the change.
    const std::vector<TBasicActionLink *> links = clients_;
    // Each link is looked up in clients_ again before it is touched, since an earlier one may have
    // unbound or freed it. With links A and B, if A's Change unbinds B, B is still in the copy but
    // is skipped. A link bound during the loop waits for the next change.
    for (TBasicActionLink *link : links)
        if (std::find(clients_.begin(), clients_.end(), link) != clients_.end())
            link->Change();
}

void TBasicAction::SetOnExecute(const TNotifyEvent &Value)
{
    if (onExecute_ == Value)
        return;
    // The links get the new handler while onExecute_ still holds the old one, so a link that asks
    // the action in the meantime sees the previous value.
    const std::vector<TBasicActionLink *> links = clients_;
    for (TBasicActionLink *link : links)
        if (auto *l = dynamic_cast<TActionLink *>(link))
            l->SetOnExecute(Value);
    onExecute_ = Value;
    Change();
}

// ---- TContainedAction ---------------------------------------------------------------------

TContainedAction::~TContainedAction()
{
    if (actionList_)
        actionList_->RemoveAction(this);
}

bool TContainedAction::Execute()
{
    // The first taker ends the search: the list's OnExecute, then the application, then the
    // action's own handler.
    if (actionList_ && actionList_->ExecuteAction(this))
        return true;
    if (AskApplication(CM_ACTIONEXECUTE, this))
        return true;
    return TBasicAction::Execute();
}

bool TContainedAction::Update()
{
    if (actionList_ && actionList_->UpdateAction(this))
        return true;
    if (AskApplication(CM_ACTIONUPDATE, this))
        return true;
    // A command that nothing runs is not offered.
    if (auto *action = dynamic_cast<TCustomAction *>(this);
        action && action->Enabled() && action->DisableIfNoHandler() && !OnExecute())
        action->SetEnabled(false);
    // This runs after the disabling above, so an OnUpdate handler has the last word on Enabled.
    return TBasicAction::Update();
}

void TContainedAction::SetActionList(TCustomActionList *Value)
{
    if (actionList_ == Value)
        return;
    // A null Value only takes the action out of its list; otherwise AddAction sets actionList_ to
    // the new one.
    if (actionList_)
        actionList_->RemoveAction(this);
    if (Value)
        Value->AddAction(this);
}

int TContainedAction::Index() const
{
    if (!actionList_)
        return -1;
    const auto &list = actionList_->actions_;
    const auto at = std::find(list.begin(), list.end(), this);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

void TContainedAction::SetIndex(int Value)
{
    if (!actionList_)
        return;
    auto &list = actionList_->actions_;
    const int count = static_cast<int>(list.size());
    const int from = Index();
    // The target is the final position, as the insert follows the erase. In A, B, C, D, moving B
    // to 9 clamps to 3; the erase leaves A, C, D and the insert at 3 gives A, C, D, B.
    const int to = std::clamp(Value, 0, count - 1);
    if (from < 0 || from == to)
        return;
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, this);
    actionList_->Change();
}

void TContainedAction::SetCategory(const String &Value)
{
    if (category_ == Value)
        return;
    category_ = Value;
    if (actionList_)
        actionList_->Change();
}

TComponent *TContainedAction::GetParentComponent() const { return actionList_; }

void TContainedAction::SetParentComponent(TComponent *Value)
{
    // A parent of another kind, or null, is ignored and leaves the action in its present list.
    if (auto *list = dynamic_cast<TCustomActionList *>(Value))
        SetActionList(list);
}

// ---- TCustomAction ------------------------------------------------------------------------

TCustomAction::TCustomAction(TComponent *AOwner) : TContainedAction(AOwner) {}

// Walks a copy of the links, as Step may bind or unbind some, and passes over those that are no
// TActionLink.
template <typename F> void TCustomAction::ForEachLink(F &&Step)
{
    const std::vector<TBasicActionLink *> links = clients_;
    for (TBasicActionLink *link : links)
        if (auto *l = dynamic_cast<TActionLink *>(link))
            Step(l);
}

bool TCustomAction::Execute()
{
    // Refreshes the state first, so that an action whose update handler disables it does not run
    // on a stale Enabled.
    Update();
    if (!enabled_)
        return false;
    // An ungrouped action toggles at each run. In a group, say 2, an unchecked action becomes
    // checked but a checked one stays so, as with radio buttons. The handlers run afterwards and
    // see the new state.
    if (autoCheck_ && (!checked_ || groupIndex_ == 0))
        SetChecked(!checked_);
    return TContainedAction::Execute();
}

// The pattern of the setters below: an equal value stops at once, which also ends any echo from a
// client once the value is stored; then links, field and Change, in that order.
void TCustomAction::SetCaption(const String &Value)
{
    if (caption_ == Value)
        return;
    ForEachLink([&](TActionLink *l) { l->SetCaption(Value); });
    caption_ = Value;
    Change();
}

void TCustomAction::SetChecked(bool Value)
{
    // checking_ turns away a nested call, such as one from a client that reports its own check
    // mark back while the links are being told.
    if (checking_ || checked_ == Value)
        return;
    checking_ = true;
    try {
        ForEachLink([&](TActionLink *l) { l->SetChecked(Value); });
        checked_ = Value;
        // Checking one action unchecks the others of its group in the same list. Those calls pass
        // false, so they do not enter this branch and go no deeper. Group 0, or an action without
        // a list, has no such rule.
        if (groupIndex_ > 0 && checked_ && ActionList())
            for (int i = 0; i < ActionList()->ActionCount(); ++i) {
                auto *other = dynamic_cast<TCustomAction *>(ActionList()->Actions(i));
                if (other && other != this && other->groupIndex_ == groupIndex_)
                    other->SetChecked(false);
            }
        Change();
    } catch (...) {
        // Left set after an exception, the flag would make every later SetChecked return without
        // effect.
        checking_ = false;
        throw;
    }
    checking_ = false;
}

void TCustomAction::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    ForEachLink([&](TActionLink *l) { l->SetEnabled(Value); });
    enabled_ = Value;
    Change();
}

void TCustomAction::SetVisible(bool Value)
{
    if (visible_ == Value)
        return;
    ForEachLink([&](TActionLink *l) { l->SetVisible(Value); });
    visible_ = Value;
    Change();
}

void TCustomAction::SetHint(const String &Value)
{
    if (hint_ == Value)
        return;
    ForEachLink([&](TActionLink *l) { l->SetHint(Value); });
    hint_ = Value;
    Change();
}

void TCustomAction::SetImageIndex(int Value)
{
    if (imageIndex_ == Value)
        return;
    ForEachLink([&](TActionLink *l) { l->SetImageIndex(Value); });
    imageIndex_ = Value;
    Change();
}

void TCustomAction::SetShortCut(TShortCut Value)
{
    if (shortCut_ == Value)
        return;
    ForEachLink([&](TActionLink *l) { l->SetShortCut(Value); });
    shortCut_ = Value;
    Change();
}

void TCustomAction::SetHelpContext(int Value)
{
    if (helpContext_ == Value)
        return;
    ForEachLink([&](TActionLink *l) { l->SetHelpContext(Value); });
    helpContext_ = Value;
    Change();
}

void TCustomAction::SetGroupIndex(int Value)
{
    if (groupIndex_ == Value)
        return;
    ForEachLink([&](TActionLink *l) { l->SetGroupIndex(Value); });
    groupIndex_ = Value;
    Change();
}

void TCustomAction::SetAutoCheck(bool Value)
{
    if (autoCheck_ == Value)
        return;
    ForEachLink([&](TActionLink *l) { l->SetAutoCheck(Value); });
    autoCheck_ = Value;
    Change();
}

// ---- TCustomActionList --------------------------------------------------------------------

TCustomActionList::TCustomActionList(TComponent *AOwner) : TComponent(AOwner) {}

TCustomActionList::~TCustomActionList()
{
    // Set first, so that neither SetImages nor RemoveAction fires OnChange from a list being torn
    // down.
    destroying_ = true;
    SetImages(nullptr);
    // The loop ends because each action's destructor calls RemoveAction, which shortens actions_.
    // The list thus deletes all the actions it holds.
    while (!actions_.empty())
        delete actions_.back();
}

TContainedAction *TCustomActionList::FindAction(const String &ActionName) const
{
    // Case does not matter, and the first match in list order wins.
    for (TContainedAction *a : actions_)
        if (SameText(a->Name(), ActionName))
            return a;
    return nullptr;
}

void TCustomActionList::AddAction(TContainedAction *Action)
{
    if (!Action || Action->actionList_ == this)
        return;
    // An action belongs to one list at most, so the old list lets go, and reports its change,
    // before this one takes it.
    if (Action->actionList_)
        Action->actionList_->RemoveAction(Action);
    actions_.push_back(Action);
    Action->actionList_ = this;
    Change();
}

void TCustomActionList::RemoveAction(TContainedAction *Action)
{
    if (!Action || Action->actionList_ != this)
        return;
    actions_.erase(std::remove(actions_.begin(), actions_.end(), Action), actions_.end());
    // Both sides are settled before Change, so a handler no longer finds the action in the list.
    Action->actionList_ = nullptr;
    if (!destroying_)
        Change();
}

void TCustomActionList::SetImages(TCustomImageList *Value)
{
    if (!ReplaceFreeNotified(this, images_, Value))
        return;
    if (!destroying_)
        Change();
}

bool TCustomActionList::ExecuteAction(TBasicAction *Action)
{
    // Starts false, so unless a handler sets it, the action goes on to the application and its own
    // handler.
    bool handled = false;
    OnExecute(Action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction *Action)
{
    bool handled = false;
    OnUpdate(Action, handled);
    return handled;
}

bool TCustomActionList::IsShortCut(const TMessage &Message)
{
    if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN && Message.Msg != CN_KEYDOWN &&
        Message.Msg != CN_SYSKEYDOWN)
        return false;
    const TShortCut shortCut = ::ShortCut(static_cast<Word>(Message.WParam), KeyDataToShiftState(Message.LParam));
    // Without this stop, a key that yields no shortcut would match the first action that has none
    // assigned.
    if (shortCut == scNone)
        return false;
    // A copy: running an action may add or free actions.
    const std::vector<TContainedAction *> actions = actions_;
    // Only the first action with the shortcut is tried: its answer is returned even when false,
    // and the copy is not read again afterwards.
    for (TContainedAction *a : actions)
        if (auto *action = dynamic_cast<TCustomAction *>(a); action && action->ShortCut() == shortCut)
            return action->HandleShortCut();
    return false;
}

void TCustomActionList::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == images_)
        images_ = nullptr;
}

void TCustomActionList::Change()
{
    OnChange(this);
}

// ---- Links --------------------------------------------------------------------------------

TBasicActionLink::TBasicActionLink(TObject *) {}

TBasicActionLink::~TBasicActionLink()
{
    // action_ is already null when the action was destroyed first.
    if (action_)
        action_->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction *Value)
{
    if (action_ == Value)
        return;
    // Leaves the old action before joining the new one, so a link is registered with one action at
    // a time; a null Value just unbinds.
    if (action_)
        action_->UnRegisterChanges(this);
    action_ = Value;
    if (action_)
        action_->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent *AComponent)
{
    TBasicAction *action = action_;
    if (!action)
        return false;
    action->SetActionComponent(AComponent);
    // Clears the component on every way out, exceptions included. It reads link->action_ afresh
    // rather than the local pointer, because the handler may destroy the action, whose destructor
    // nulls that field. The link itself must outlive the call.
    struct TClear {
        TBasicActionLink *link;
        ~TClear()
        {
            if (link->action_)
                link->action_->SetActionComponent(nullptr);
        }
    } clear{this};
    return action->Execute();
}

bool TBasicActionLink::Update() { return action_ && action_->Update(); }

void TBasicActionLink::Change() { OnChange(action_); }

TCustomAction *TActionLink::CustomAction() const { return dynamic_cast<TCustomAction *>(action_); }

// A TActionLink of an action that is no TCustomAction links nothing.
bool TActionLink::IsCaptionLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsGroupIndexLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsHelpContextLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() const { return CustomAction() != nullptr; }
// Any action will do here, as OnExecute belongs to TBasicAction and not to TCustomAction.
bool TActionLink::IsOnExecuteLinked() const { return action_ != nullptr; }

// ---- Published properties -----------------------------------------------------------------

namespace {

// These constants exist for the registration their initializers perform at program start; within
// this unit they run from top to bottom, ancestors before descendants.
const auto registeredBasicAction = RegisterClassInfo<TBasicAction, TComponent>("TBasicAction");

const auto registeredContainedAction = RegisterClassInfo<TContainedAction, TBasicAction>("TContainedAction")
    .String("Category", &TContainedAction::Category, &TContainedAction::SetCategory);

const auto registeredCustomAction = RegisterClassInfo<TCustomAction, TContainedAction>("TCustomAction");

// The properties are published here and not on TCustomAction. They go through the setters,
// OnExecute too, so that a value assigned by name also reaches the links; OnUpdate is a plain
// member that no link follows.
const auto registeredAction = RegisterClassInfo<TAction, TCustomAction>("TAction")
    .Bool("AutoCheck", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck, false)
    .String("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption)
    .Bool("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked, false)
    .Bool("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled, true)
    .Int("GroupIndex", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex, 0)
    .Int("HelpContext", &TCustomAction::HelpContext, &TCustomAction::SetHelpContext, 0)
    .String("Hint", &TCustomAction::Hint, &TCustomAction::SetHint)
    .Int("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex, -1)
    .Int("ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut, 0)
    .Bool("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible, true)
    .Event("OnExecute", &TBasicAction::OnExecute, &TBasicAction::SetOnExecute)
    .Event("OnUpdate", &TBasicAction::OnUpdate);

const auto registeredCustomActionList = RegisterClassInfo<TCustomActionList, TComponent>("TCustomActionList");

const auto registeredActionList = RegisterClassInfo<TActionList, TCustomActionList>("TActionList")
    .Object("Images", &TCustomActionList::Images, &TCustomActionList::SetImages)
    .Event("OnChange", &TCustomActionList::OnChange)
    .Event("OnExecute", &TCustomActionList::OnExecute)
    .Event("OnUpdate", &TCustomActionList::OnUpdate);

} // namespace
