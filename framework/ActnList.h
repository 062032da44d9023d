// ActnList: actions and action lists. An action is one command of a program:
// what it shows (caption, hint, image, shortcut, whether it is enabled,
// checked, visible) and what it does (OnExecute). Controls and menu items
// bound to an action (their Action property) show its state through an
// action link and run it when clicked; an action list holds a form's actions,
// their images, and runs an action whose shortcut is pressed.
//
// The program keeps its commands' state current in OnUpdate: whenever the
// application has handled its messages and is about to wait (its idle
// time), the action of every client on a showing form is updated once. A
// client learns of each update of its action with CM_ACTIONUPDATE (LParam:
// the action), and CM_ACTIONEXECUTE / CM_ACTIONUPDATE sent to the
// application window ask the application's OnActionExecute / OnActionUpdate.
//
// UI thread only.
#pragma once
#include <vector>
#include "Classes.h"
#include "ImgList.h"
#include "Messages.h"

class TBasicAction;
class TBasicActionLink;
class TCustomActionList;

// An action list's or the application's handler of an action: Handled true
// stops the action's own handling.
using TActionEvent = TEvent<void(TBasicAction *Action, bool &Handled)>;

// ---- Actions ---------------------------------------------------------------------------

class TBasicAction : public TComponent {
public:
    DECLARE_CLASSNAME(TBasicAction)
    explicit TBasicAction(TComponent *AOwner);
    // Every link to the action lets go of it first.
    ~TBasicAction() override;

    // Runs OnExecute: True when there is one.
    virtual bool Execute();
    // Runs OnUpdate: True when there is one.
    virtual bool Update();
    // The client running the action now (its link sets it for the call).
    TComponent *ActionComponent() const { return actionComponent_; }
    void SetActionComponent(TComponent *Value);

    // The links that show the action (one per bound client).
    void RegisterChanges(TBasicActionLink *Value);
    void UnRegisterChanges(TBasicActionLink *Value);
    int ClientCount() const { return static_cast<int>(clients_.size()); }
    TBasicActionLink *Clients(int Index) const { return clients_.at(static_cast<size_t>(Index)); }

    const TNotifyEvent &OnExecute() const { return onExecute_; }
    // A new handler reaches the clients whose click still runs the old one.
    void SetOnExecute(const TNotifyEvent &Value);
    TNotifyEvent OnUpdate;
    TNotifyEvent OnChange;

protected:
    // The action changed: its links tell their clients (OnChange of each).
    virtual void Change();
    void Notification(TComponent *AComponent, TOperation Operation) override;
    std::vector<TBasicActionLink *> clients_;

private:
    TNotifyEvent onExecute_;
    TComponent *actionComponent_ = nullptr;
};

// An action that lives in an action list (the list is its parent in a form
// description; the form owns it).
class TContainedAction : public TBasicAction {
public:
    DECLARE_CLASSNAME(TContainedAction)
    using TBasicAction::TBasicAction;
    ~TContainedAction() override;

    // The list's OnExecute, then the application's (CM_ACTIONEXECUTE), then
    // the action's own OnExecute: the first that handles it.
    bool Execute() override;
    // The same order for OnUpdate. An action nobody else updates and that
    // has no OnExecute is disabled when DisableIfNoHandler (TCustomAction).
    bool Update() override;

    TCustomActionList *ActionList() const { return actionList_; }
    void SetActionList(TCustomActionList *Value);
    // The action's place in its list; -1 without a list.
    int Index() const;
    void SetIndex(int Value);
    const String &Category() const { return category_; }
    void SetCategory(const String &Value);

    // Written inside its list in a form description.
    bool HasParent() const override { return true; }
    TComponent *GetParentComponent() const override;
    void SetParentComponent(TComponent *Value) override;

private:
    friend class TCustomActionList;
    TCustomActionList *actionList_ = nullptr;
    String category_;
};

// An action with the state its clients show.
class TCustomAction : public TContainedAction {
public:
    DECLARE_CLASSNAME(TCustomAction)
    explicit TCustomAction(TComponent *AOwner);

    // Nothing for a disabled action; with AutoCheck it checks (or, outside a
    // group, toggles) itself first.
    bool Execute() override;
    // A shortcut of the action was pressed: it runs.
    virtual bool HandleShortCut() { return Execute(); }

    const String &Caption() const { return caption_; }
    void SetCaption(const String &Value);
    bool Checked() const { return checked_; }
    // Checking an action of a group (GroupIndex > 0) unchecks the others of
    // its list's group.
    void SetChecked(bool Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    const String &Hint() const { return hint_; }
    void SetHint(const String &Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut Value);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int Value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool Value);
    bool DisableIfNoHandler() const { return disableIfNoHandler_; }
    void SetDisableIfNoHandler(bool Value) { disableIfNoHandler_ = Value; }

private:
    // Each link of a client that still shows the old value takes the new one.
    template <typename F> void ForEachLink(F &&Step);

    String caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    String hint_;
    int imageIndex_ = -1;
    TShortCut shortCut_ = 0;
    int helpContext_ = 0;
    int groupIndex_ = 0;
    bool autoCheck_ = false;
    bool disableIfNoHandler_ = true;
    bool checking_ = false;
};

class TAction : public TCustomAction {
public:
    DECLARE_CLASSNAME(TAction)
    using TCustomAction::TCustomAction;
};

// ---- Action lists ----------------------------------------------------------------------

class TCustomActionList : public TComponent {
public:
    DECLARE_CLASSNAME(TCustomActionList)
    explicit TCustomActionList(TComponent *AOwner);
    // Frees its actions.
    ~TCustomActionList() override;

    int ActionCount() const { return static_cast<int>(actions_.size()); }
    TContainedAction *Actions(int Index) const { return actions_.at(static_cast<size_t>(Index)); }
    // The first action with that name (case ignored); nullptr when none.
    TContainedAction *FindAction(const String &ActionName) const;
    void AddAction(TContainedAction *Action);
    void RemoveAction(TContainedAction *Action);

    // The images the actions' ImageIndex refer to (not owned).
    TCustomImageList *Images() const { return images_; }
    void SetImages(TCustomImageList *Value);

    // OnExecute / OnUpdate of the list: true when they handled the action.
    virtual bool ExecuteAction(TBasicAction *Action);
    virtual bool UpdateAction(TBasicAction *Action);
    // A key down (WM_KEYDOWN or WM_SYSKEYDOWN) that is the shortcut of one of
    // the actions runs it; true when it was one.
    bool IsShortCut(const TMessage &Message);

    TActionEvent OnExecute;
    TActionEvent OnUpdate;
    TNotifyEvent OnChange;

    // The actions are written inside the list in a form description.
    TComponent *GetChildParent() override { return this; }

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;
    // An action was added, removed or changed.
    virtual void Change();

private:
    friend class TContainedAction;
    std::vector<TContainedAction *> actions_;
    TCustomImageList *images_ = nullptr;
    bool destroying_ = false;
};

class TActionList : public TCustomActionList {
public:
    DECLARE_CLASSNAME(TActionList)
    using TCustomActionList::TCustomActionList;
};

// ---- Links between an action and the things bound to it --------------------------------

class TBasicActionLink : public TObject {
public:
    DECLARE_CLASSNAME(TBasicActionLink)
    explicit TBasicActionLink(TObject *AClient);
    ~TBasicActionLink() override;

    TBasicAction *Action() const { return action_; }
    virtual void SetAction(TBasicAction *Value);
    // Runs the action for AComponent (its ActionComponent during the call).
    virtual bool Execute(TComponent *AComponent = nullptr);
    // The action's update (OnUpdate and whoever handles it first).
    virtual bool Update();
    // Told when the action changes (and, by TBasicAction, before it goes).
    TNotifyEvent OnChange;

protected:
    friend class TBasicAction;
    virtual void Change();
    // The action is being destroyed; the link has let go of it already.
    virtual void ActionGone() {}
    TBasicAction *action_ = nullptr;
};

// The link of a client that shows a TCustomAction. A property of the client
// is "linked" while the client shows what the action showed before; each
// change of such a property reaches the client, a property the client has
// changed on its own stays as it is.
class TActionLink : public TBasicActionLink {
public:
    DECLARE_CLASSNAME(TActionLink)
    using TBasicActionLink::TBasicActionLink;

    virtual bool IsCaptionLinked() const;
    virtual bool IsCheckedLinked() const;
    virtual bool IsEnabledLinked() const;
    virtual bool IsGroupIndexLinked() const;
    virtual bool IsHelpContextLinked() const;
    virtual bool IsHintLinked() const;
    virtual bool IsImageIndexLinked() const;
    virtual bool IsShortCutLinked() const;
    virtual bool IsVisibleLinked() const;
    virtual bool IsOnExecuteLinked() const;

    virtual void SetAutoCheck(bool Value) {}
    virtual void SetCaption(const String &Value) {}
    virtual void SetChecked(bool Value) {}
    virtual void SetEnabled(bool Value) {}
    virtual void SetGroupIndex(int Value) {}
    virtual void SetHelpContext(int Value) {}
    virtual void SetHint(const String &Value) {}
    virtual void SetImageIndex(int Value) {}
    virtual void SetShortCut(TShortCut Value) {}
    virtual void SetVisible(bool Value) {}
    virtual void SetOnExecute(const TNotifyEvent &Value) {}

protected:
    // The action as a TCustomAction (nullptr for another kind).
    TCustomAction *CustomAction() const;
};
