// Controls: the keyboard: shift states, focus, tab order, key events and the
// keys a control passes to its form (shortcuts, dialog keys and characters).
#include "Controls.h"
#include <commctrl.h>
#include <algorithm>
#include "Forms.h"

// ---- Shift states ----------------------------------------------------------------

TShiftState KeysToShiftState(WORD Keys)
{
    TShiftState s;
    if (Keys & MK_SHIFT) s.Include(ssShift);
    if (Keys & MK_CONTROL) s.Include(ssCtrl);
    if (Keys & MK_LBUTTON) s.Include(ssLeft);
    if (Keys & MK_RBUTTON) s.Include(ssRight);
    if (Keys & MK_MBUTTON) s.Include(ssMiddle);
    // The MK_ flags of a mouse message have no bit for Alt, so it is read from the keyboard state,
    // where a negative value means the key is down. Keys of 0x0005 (MK_LBUTTON 1 plus MK_SHIFT 4)
    // gives ssShift and ssLeft, plus ssAlt if Alt is held.
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

TShiftState KeyDataToShiftState(LPARAM KeyData)
{
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    // Bit 29 of a key message's LParam is its context code, set while Alt is held, so Alt comes
    // from the message itself and not from GetKeyState.
    if (KeyData & 0x20000000) s.Include(ssAlt);
    return s;
}

TShiftState GetShiftState()
{
    TShiftState s;
    // GetKeyState follows the messages this thread has taken from its queue, so the answer fits
    // the message being handled and may lag behind the hardware.
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    if (GetKeyState(VK_LBUTTON) < 0) s.Include(ssLeft);
    if (GetKeyState(VK_RBUTTON) < 0) s.Include(ssRight);
    if (GetKeyState(VK_MBUTTON) < 0) s.Include(ssMiddle);
    return s;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl *> &List)
{
    // Each control is followed directly by its own descendants: a tabList_ of A and B, with A1
    // inside A, appends A, A1, B. List is not cleared first, this control is not put in it, and
    // hidden or disabled controls are included, so callers must filter.
    for (TWinControl *c : tabList_) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

// ---- TWinControl ---------------------------------------------------------------------------

// -- focus and keyboard

void TWinControl::SetTabStop(bool Value)
{
    if (tabStop_ == Value)
        return;
    tabStop_ = Value;
    // Without a window there is no style to change, and tabStop_ alone keeps the value.
    if (handle_) {
        LONG_PTR style = GetWindowLongPtrA(handle_, GWL_STYLE);
        style = Value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrA(handle_, GWL_STYLE, style);
    }
    Perform(CM_TABSTOPCHANGED);
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    auto &list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    // -1 stands both for having no parent and for being absent from the parent's list.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    // While loading, the number is also kept as asked for, before the clamping below fits it to
    // the siblings present so far.
    if (ComponentState().Contains(csLoading))
        tabOrderRequest_ = Value;
    if (!Parent())
        return;
    auto &list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // The control is already out of the list here, so the upper limit is the number of its
    // siblings: among four controls, 9 becomes 3, the last place, and -1 becomes 0.
    Value = std::clamp(Value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + Value, this);
}

bool TWinControl::CanFocus()
{
    TCustomForm *form = ::GetParentForm(this);
    if (!form)
        return false;
    // The walk starts at the control itself and goes up through every parent, so one hidden or
    // disabled ancestor is enough to refuse.
    for (TWinControl *c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

namespace {
// Head of this thread's chain of live snapshots, linked through outer_, the newest first.
thread_local const TFocusSnapshot *focusSnapshot = nullptr;
} // namespace

// Snapshots must go in the reverse order of their making and on the same thread, since the
// destructor simply puts outer_ back as the head.
TFocusSnapshot::TFocusSnapshot() : focus_(GetFocus()), outer_(focusSnapshot) { focusSnapshot = this; }

TFocusSnapshot::~TFocusSnapshot() { focusSnapshot = outer_; }

// While a snapshot lives, the answer is the window that had the focus when it was made, even if
// the focus has moved since.
HWND FocusedWindow() { return focusSnapshot ? focusSnapshot->focus_ : GetFocus(); }

// The handle is tested first because a control without a window would otherwise match a null
// focus. Focus in a child window of the control does not count.
bool TWinControl::Focused() { return handle_ && FocusedWindow() == handle_; }

void TWinControl::SetFocus()
{
    if (TCustomForm *form = ::GetParentForm(this)) {
        form->FocusControl(this);
        return;
    }
    if (parentWindow_ || Parent())
        ::SetFocus(Handle());
}

TWinControl *TWinControl::FindNextControl(TWinControl *CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent)
{
    std::vector<TWinControl *> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    // A CurControl that is null or not in the list starts one step outside the wanted end: of five
    // controls, forward starts at 4 and steps to 0, backward starts at 0 and steps to 4.
    int start = it == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl *c = list[static_cast<size_t>(i)];
        // Back at the starting control, the circle is complete and nothing else qualified. When
        // CurControl is not in the list, the limit of n steps ends the search instead.
        if (c == CurControl)
            break;
        // The list holds descendants of every depth, so CheckParent is what narrows the search to
        // direct children.
        if ((!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this) && c->CanFocus())
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl *CurControl, bool GoForward, bool CheckTabStop)
{
    // CheckParent is the opposite of CheckTabStop: a search by tab stops reaches every depth, one
    // that ignores them stays among the direct children.
    TWinControl *c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (c)
        c->SetFocus();
}

void TWinControl::SelectFirst()
{
    TCustomForm *form = ::GetParentForm(this);
    if (!form)
        return;
    // The search covers the whole form, not just this control's children. Tab stops come first;
    // any control able to take the focus is the fallback.
    TWinControl *c = form->FindNextControl(nullptr, true, true, false);
    if (!c)
        c = form->FindNextControl(nullptr, true, false, false);
    if (c)
        c->SetFocus();
}

void TWinControl::KeyDown(Word &Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }
void TWinControl::KeyUp(Word &Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }
void TWinControl::KeyPress(char &Key) { OnKeyPress(this, Key); }

bool TWinControl::KeyPreviewedByForm(bool (TWinControl::*Handler)(TMessage &), TMessage &Message)
{
    TCustomForm *form = ::GetParentForm(this);
    // Handler run on the form comes back through this function, so the form != this test keeps a
    // form from previewing its own keys without end.
    return form && form != this && form->KeyPreview() && (form->*Handler)(Message);
}

bool TWinControl::DoKeyEvent(TMessage &Message, bool (TWinControl::*Handler)(TMessage &),
                             void (TWinControl::*Event)(Word &, TShiftState))
{
    // The form goes first, and even controls with csNoStdEvents are previewed. Both work on the
    // same Message, so a key the form changes but does not clear reaches this control changed.
    if (KeyPreviewedByForm(Handler, Message))
        return true;
    if (controlStyle_.Contains(csNoStdEvents))
        return false;
    Word key = static_cast<Word>(Message.WParam);
    (this->*Event)(key, KeyDataToShiftState(Message.LParam));
    // The key goes back into the message so that default handling sees what the event made of it:
    // VK_RETURN (13) changed to VK_TAB (9) goes on as 9, while 0 means the key is used up.
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyDown(TMessage &Message)
{
    return DoKeyEvent(Message, &TWinControl::DoKeyDown, &TWinControl::KeyDown);
}

bool TWinControl::DoKeyUp(TMessage &Message)
{
    return DoKeyEvent(Message, &TWinControl::DoKeyUp, &TWinControl::KeyUp);
}

bool TWinControl::DoKeyPress(TMessage &Message)
{
    if (KeyPreviewedByForm(&TWinControl::DoKeyPress, Message))
        return true;
    if (controlStyle_.Contains(csNoStdEvents))
        return false;
    char key = static_cast<char>(Message.WParam);
    KeyPress(key);
    // The cast through unsigned char prevents sign extension where char is signed: character 0xE9
    // is then -23 and must return as 233, not as a huge WParam.
    Message.WParam = static_cast<unsigned char>(key);
    return key == 0;
}

void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }

// -- message handlers

void TWinControl::WMSetFocus(TMessage &Message)
{
    // The system hands the focus of a window it destroys to the window's
    // parent: a control deleted with its children may be given the focus on
    // the way out, when a focused child goes before it. The form hears
    // nothing of it, or it would keep naming as its active control one that
    // is gone a moment later.
    bool leaving = false;
    for (TControl *c = this; c && !leaving; c = c->Parent())
        leaving = c->ComponentState().Contains(csDestroying);
    TCustomForm *form = leaving ? nullptr : ::GetParentForm(this);
    // When the form refuses, neither the default handling nor the input method setup runs.
    if (form && form != this && !form->SetFocusedControl(this))
        return;
    DefaultHandler(Message);
    SetIme();
}

void TWinControl::WMKillFocus(TMessage &Message)
{
    DefaultHandler(Message);
    // Undoes what SetIme did on gaining the focus, giving back the saved keyboard layout and input
    // context.
    ResetIme();
}

void TWinControl::WMKeyDown(TMessage &Message)
{
    if (!DoKeyDown(Message))
        DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage &Message)
{
    if (!DoKeyUp(Message))
        DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage &Message)
{
    if (!DoKeyPress(Message))
        DefaultHandler(Message);
}

namespace {

// The procedure of a system window class; nullptr when there is no such class.
WNDPROC SystemClassProc(const char *Class)
{
    WNDCLASSA wc{};
    return GetClassInfoA(nullptr, Class, &wc) ? wc.lpfnWndProc : nullptr;
}

} // namespace

// The system's default handling of WM_SYSKEYDOWN is what makes the system
// keys work: Alt+F4 closes the window's form, F10 and Alt alone open its
// menu. Wine's combo box without an edit field (a drop-down list, an
// owner-drawn field) and its tree view keep every system key from it -- the
// combo box acts on Alt+Up and Alt+Down, the tree view on none -- so with
// the focus in one Alt+F4 did nothing. Their other system keys go to the
// default handling straight.
void TWinControl::WMSysKeyDown(TMessage &Message)
{
    if (DoKeyDown(Message))
        return;
    // The test of defWndProc_ also matters because SystemClassProc returns null for an unknown
    // class, and two nulls would compare equal.
    if (handle_ && nativeClass_ && defWndProc_) {
        const bool altArrow = Message.WParam == VK_UP || Message.WParam == VK_DOWN;
        if ((!altArrow && defWndProc_ == SystemClassProc("COMBOBOX")) || defWndProc_ == SystemClassProc(WC_TREEVIEWA)) {
            Message.Result = DefWindowProcA(handle_, Message.Msg, Message.WParam, Message.LParam);
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::CNKeyDown(TMessage &Message)
{
    // Set to 1 up front so that each early return reports the key as taken; only falling through
    // to the end reports 0 and leaves it to normal processing.
    Message.Result = 1;
    TCustomForm *form = ::GetParentForm(this);
    if (form && form->IsShortCut(Message))
        return;
    const Word key = static_cast<Word>(Message.WParam);
    if (Perform(CM_CHILDKEY, key, reinterpret_cast<LPARAM>(this)) != 0)
        return;
    LRESULT mask = 0;
    switch (key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    // Keys without a mask skip this step. For the others the control is asked twice, by
    // CM_WANTSPECIALKEY and by its dialog code, and only if it declines both does the form get the
    // key: Tab stays with a control that answers DLGC_WANTTAB.
    if (mask && Perform(CM_WANTSPECIALKEY, key, Message.LParam) == 0 &&
        (Perform(WM_GETDLGCODE) & mask) == 0 && form &&
        form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0)
        return;
    Message.Result = 0;
}

void TWinControl::CNKeyUp(TMessage &Message) { Message.Result = 0; }

void TWinControl::CNChar(TMessage &Message)
{
    Message.Result = 1;
    TCustomForm *form = ::GetParentForm(this);
    // A control that answers DLGC_WANTCHARS keeps its characters, and the form is not asked.
    if ((Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0 && form &&
        form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
        return;
    Message.Result = 0;
}

void TWinControl::CNSysKeyDown(TMessage &Message)
{
    Message.Result = 1;
    TCustomForm *form = ::GetParentForm(this);
    if (form && form->IsShortCut(Message))
        return;
    if (Perform(CM_CHILDKEY, Message.WParam, reinterpret_cast<LPARAM>(this)) != 0)
        return;
    // Unlike in CNKeyDown, the control is not asked whether it wants the key: any system key that
    // gets this far is offered to the form.
    if (form && form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0)
        return;
    Message.Result = 0;
}

void TWinControl::CNSysChar(TMessage &Message)
{
    Message.Result = 1;
    TCustomForm *form = ::GetParentForm(this);
    // Alt+Space opens the window's system menu, so it is never offered as a dialog character and
    // stays unclaimed.
    if (Message.WParam != VK_SPACE && form &&
        form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
        return;
    Message.Result = 0;
}

void TWinControl::CMDialogKey(TMessage &Message) { Broadcast(Message); }
void TWinControl::CMDialogChar(TMessage &Message) { Broadcast(Message); }
void TWinControl::CMFocusChanged(TMessage &Message) { Broadcast(Message); }

void TWinControl::CMEnter(TMessage &) { DoEnter(); }
void TWinControl::CMExit(TMessage &) { DoExit(); }
