// StdCtrls: the button controls: the push button, the check box and the radio
// button, over the system's button class.
#include "StdCtrls.h"
#include "ActnList.h"
#include "Forms.h"
#include "StdCtrls_Internal.h"
#include "TypInfo.h"

using StdCtrlsInternal::CaptionGet;
using StdCtrlsInternal::CaptionSet;

// ---- TButtonControl and TButton ------------------------------------------------------------

TButtonControl::TButtonControl(TComponent *AOwner) : TWinControl(AOwner)
{
    // The set is assigned whole and leaves out csClickEvents: the classes below raise Click
    // themselves, from the window's BN_CLICKED notification, a dialog key or a change of state.
    controlStyle_ = {csSetCaption, csDoubleClicks};
    SetTabStop(true);
}

// Wrapping is a window style, read in CreateParams and CreateCheckParams, so a changed value needs
// a new window. An equal value returns first and spares the rebuild.
void TButtonControl::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    RecreateWnd();
}

// CN_COMMAND goes to CNCommand, which the push button, the check box and the radio button replace
// to read the notification code. Other messages take the inherited path.
void TButtonControl::Dispatch(TMessage &Message)
{
    if (Message.Msg == CN_COMMAND) {
        CNCommand(Message);
        return;
    }
    TWinControl::Dispatch(Message);
}

// Names TWinControl::Dispatch on purpose: this class's own Dispatch would send CN_COMMAND straight
// back here and recurse without end.
void TButtonControl::CNCommand(TMessage &Message) { TWinControl::Dispatch(Message); }

namespace {

// A button's clicks off for a scope, back as they were when it ends.
class TClicksOff {
public:
    // The old setting is read in the initializer list, before the body turns clicks off. Scopes
    // can therefore nest: an inner one finds true and puts true back, and the outer one restores
    // the first value.
    explicit TClicksOff(TButtonControl *Button) : button_(Button), was_(Button->ClicksDisabled())
    {
        button_->SetClicksDisabled(true);
    }
    ~TClicksOff() { button_->SetClicksDisabled(was_); }
    TClicksOff(const TClicksOff &) = delete;
    TClicksOff &operator=(const TClicksOff &) = delete;

private:
    // Not owned. The button must outlive the scope, because the destructor calls it.
    TButtonControl *button_;
    bool was_;
};

} // namespace

std::unique_ptr<TControlActionLink> TButtonControl::CreateActionLink()
{
    return std::make_unique<TButtonActionLink>(this);
}

// With CheckDefaults set, a button that is already checked keeps its state, while an unchecked one
// takes the action's. A Sender that is no TCustomAction gets the inherited part alone.
void TButtonControl::ActionChange(TObject *Sender, bool CheckDefaults)
{
    TWinControl::ActionChange(Sender, CheckDefaults);
    auto *action = dynamic_cast<TCustomAction *>(Sender);
    if (!action || (CheckDefaults && GetChecked()))
        return;
    // The action's state arrives; it is no click of the user's.
    TClicksOff off(this);
    SetChecked(action->Checked());
}

// The link holds only while button and action agree; a button whose state was set apart from its
// action stops following it.
bool TButtonActionLink::IsCheckedLinked() const
{
    return TControlActionLink::IsCheckedLinked() && button_->GetChecked() == CustomAction()->Checked();
}

// Must run before the action's own value changes. If the action already stood at true with the
// button still at false, IsCheckedLinked would fail and the button would be left behind.
void TButtonActionLink::SetChecked(bool Value)
{
    if (!IsCheckedLinked())
        return;
    TClicksOff off(button_);
    button_->SetChecked(Value);
}

// Shared by the check box and the radio button, which differ in ButtonStyle. taLeftJustify puts
// the caption to the left of the mark; other alignments leave it on the system's usual right side.
void TButtonControl::CreateCheckParams(TCreateParams &Params, DWORD ButtonStyle, TAlignment Alignment)
{
    CreateSubClass(Params, "BUTTON");
    Params.Style |= ButtonStyle;
    if (Alignment == taLeftJustify)
        Params.Style |= BS_LEFTTEXT;
    if (wordWrap_)
        Params.Style |= BS_MULTILINE;
}

TButton::TButton(TComponent *AOwner) : TButtonControl(AOwner)
{
    width_ = 75;
    height_ = 25;
    color_ = clBtnFace;
    parentColor_ = false;
    Brush()->SetColor(clBtnFace);
}

void TButton::CreateParams(TCreateParams &Params)
{
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, "BUTTON");
    Params.Style |= (active_ || default_) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (wordWrap_)
        Params.Style |= BS_MULTILINE;
}

// A new window starts from default_, as if no push button had the focus; the next CMFocusChanged
// works active_ out again.
void TButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    active_ = default_;
}

// The low four bits of the style hold the button's type, so flags such as BS_MULTILINE are masked
// off before comparing. A window already of the wanted type is left alone, since BM_SETSTYLE with
// 1 as its last argument redraws it.
void TButton::SetButtonStyle(bool ADefault)
{
    if (!HandleAllocated())
        return;
    const LONG_PTR style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((GetWindowLongPtrA(WindowHandle(), GWL_STYLE) & 0xF) != style)
        SendMessageA(WindowHandle(), BM_SETSTYLE, static_cast<WPARAM>(style), 1);
}

// On a form the look also depends on the focus: the form gets CM_FOCUSCHANGED with its present
// active control, the message from which CMFocusChanged derives active_. Without a form the style
// is set directly.
void TButton::SetDefault(bool Value)
{
    default_ = Value;
    if (!HandleAllocated())
        return;
    if (TCustomForm *form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
    else
        SetButtonStyle(Value);
}

// The modal result goes to the form before the inherited click, so code run by that click finds it
// already set. mrNone leaves the form's result untouched.
void TButton::Click()
{
    if (TCustomForm *form = GetParentForm(this); form && modalResult_ != mrNone)
        form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TButton::CNCommand(TMessage &Message)
{
    if (HIWORD(Message.WParam) == BN_CLICKED)
        Click();
}

// Return presses the button that is active at the moment, not necessarily the one marked default;
// Escape presses the one marked cancel. A held shift key or a button that can't take the focus
// passes the key on.
void TButton::CMDialogKey(TMessage &Message)
{
    const Word key = static_cast<Word>(Message.WParam);
    if (((key == VK_RETURN && active_) || (key == VK_ESCAPE && cancel_)) &&
        KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TButtonControl::CMDialogKey(Message);
}

void TButton::CMDialogChar(TMessage &Message)
{
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TButtonControl::CMDialogChar(Message);
}

// A focused push button takes over the active role; any other focus gives it back to the default
// button. With OK as default, moving to Cancel makes Return press Cancel, and moving on to an edit
// makes it press OK again. LParam must carry a TWinControl pointer or null.
void TButton::CMFocusChanged(TMessage &Message)
{
    auto *sender = reinterpret_cast<TWinControl *>(Message.LParam);
    if (sender && dynamic_cast<TButton *>(sender))
        active_ = sender == this;
    else
        active_ = default_;
    SetButtonStyle(active_);
    TButtonControl::CMFocusChanged(Message);
}

// ---- Check boxes and radio buttons -------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent *AOwner) : TButtonControl(AOwner)
{
    width_ = 97;
    height_ = 17;
}

// BS_3STATE is not one of the automatic styles: the system reports a click but leaves the mark
// alone, and Toggle decides the next state.
void TCustomCheckBox::CreateParams(TCreateParams &Params)
{
    TButtonControl::CreateParams(Params);
    CreateCheckParams(Params, BS_3STATE, alignment_);
}

void TCustomCheckBox::CreateWnd()
{
    TButtonControl::CreateWnd();
    SendMessageA(WindowHandle(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

// A change made in code raises Click just as the user's does, unless clicks are disabled. The cast
// hands the state over as 0, 1 or 2, so the enumerators must keep the order of the system's
// unchecked, checked and indeterminate values.
void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (state_ == Value)
        return;
    state_ = Value;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
    if (!clicksDisabled_)
        Click();
}

void TCustomCheckBox::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    RecreateWnd();
}

void TCustomCheckBox::Click()
{
    Changed();
    TButtonControl::Click();
}

// With grayed allowed the cycle is unchecked, grayed, checked, unchecked; without it the two plain
// states alternate. A box grayed by code still moves on to checked.
void TCustomCheckBox::Toggle()
{
    switch (state_) {
    case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

// Click isn't called here: Toggle reaches it through SetState, so one press gives one click.
void TCustomCheckBox::CNCommand(TMessage &Message)
{
    if (HIWORD(Message.WParam) == BN_CLICKED)
        Toggle();
}

void TCustomCheckBox::CMDialogChar(TMessage &Message)
{
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        // Toggles only if the focus really arrived, as a focus change can be refused or diverted.
        // The key counts as handled either way.
        if (Focused())
            Toggle();
        Message.Result = 1;
        return;
    }
    TButtonControl::CMDialogChar(Message);
}

TRadioButton::TRadioButton(TComponent *AOwner) : TButtonControl(AOwner)
{
    width_ = 113;
    height_ = 17;
    // Undoes the base class's tab stop. SetChecked then keeps the tab stop equal to the checked
    // state, so Tab enters a group at its checked button.
    SetTabStop(false);
}

void TRadioButton::CreateParams(TCreateParams &Params)
{
    TButtonControl::CreateParams(Params);
    CreateCheckParams(Params, BS_RADIOBUTTON, alignment_);
}

void TRadioButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    SendMessageA(WindowHandle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Checking one button unchecks the other radio buttons of the same parent. Those nested calls
// return at the test of Value, so they neither recurse further nor raise Click. The window and the
// siblings are up to date before this button's own Click runs.
void TRadioButton::SetChecked(bool Value)
{
    if (checked_ == Value)
        return;
    checked_ = Value;
    SetTabStop(Value);
    if (HandleAllocated())
        SendMessageA(WindowHandle(), BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!Value)
        return;
    if (Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto *r = dynamic_cast<TRadioButton *>(Parent()->Controls(i)); r && r != this)
                r->SetChecked(false);
    if (!clicksDisabled_)
        Click();
}

void TRadioButton::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    RecreateWnd();
}

// Pressing a button that is already checked changes nothing and raises no Click, because
// SetChecked returns on an equal value.
void TRadioButton::CNCommand(TMessage &Message)
{
    if (HIWORD(Message.WParam) == BN_CLICKED)
        SetChecked(true);
}

void TRadioButton::CMDialogChar(TMessage &Message)
{
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        SetChecked(true);
        Message.Result = 1;
        return;
    }
    TButtonControl::CMDialogChar(Message);
}

// ---- Published properties ---------------------------------------------------------------

namespace {

// The constants in this namespace exist for their initializers, which register the types during
// static initialization. Within one source file these run in order of definition, so a base class
// stands before the classes derived from it.
const auto enumCheckBoxState = RegisterEnum<TCheckBoxState>("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});

const auto registeredButtonControl = RegisterClassInfo<TButtonControl, TWinControl>("TButtonControl")
    .Bool("WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap, false);

const auto registeredButton = RegisterClassInfo<TButton, TButtonControl>("TButton")
    .Bool("Cancel", &TButton::Cancel, &TButton::SetCancel, false)
    .String("Caption", CaptionGet, CaptionSet)
    .Bool("Default", &TButton::Default, &TButton::SetDefault, false)
    .Int("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone);

const auto registeredCustomCheckBox = RegisterClassInfo<TCustomCheckBox, TButtonControl>("TCustomCheckBox")
    .Enum("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment, taRightJustify)
    .Bool("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed, false)
    .String("Caption", CaptionGet, CaptionSet)
    .Bool("Checked", &TCustomCheckBox::Checked, [](TCustomCheckBox &c, bool v) { c.SetChecked(v); }, false)
    .Enum("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState, cbUnchecked).Stored(false);
const auto registeredCheckBox = RegisterClassInfo<TCheckBox, TCustomCheckBox>("TCheckBox");

const auto registeredRadioButton = RegisterClassInfo<TRadioButton, TButtonControl>("TRadioButton")
    .Enum("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, taRightJustify)
    .String("Caption", CaptionGet, CaptionSet)
    .Bool("Checked", &TRadioButton::Checked, [](TRadioButton &r, bool v) { r.SetChecked(v); }, false);

} // namespace
