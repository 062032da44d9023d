// Controls: the mouse: capture, clicks and buttons, the control under the
// pointer, the wheel, the cursor and the context menu.
#include "Controls.h"
#include "Controls_Internal.h"
#include "Forms.h"
#include "Menus.h"

using ControlsInternal::IsWindowed;
using ControlsInternal::captureControl;
using ControlsInternal::mouseControl;

// ---- Capture ------------------------------------------------------------------------------

TControl *GetCaptureControl()
{
    HWND capture = GetCapture();
    if (!capture) {
        captureControl = nullptr;
        return nullptr;
    }
    if (captureControl) {
        TWinControl *holder = IsWindowed(captureControl) ? static_cast<TWinControl *>(captureControl)
                                                          : captureControl->Parent();
        if (holder && holder->WindowHandle() == capture)
            return captureControl;
    }
    return FindControl(capture);
}

void SetCaptureControl(TControl *Control)
{
    ReleaseCapture();
    captureControl = nullptr;
    if (!Control)
        return;
    if (auto *w = Control->AsWinControl()) {
        SetCapture(w->Handle());
    } else if (Control->Parent()) {
        SetCapture(Control->Parent()->Handle());
    } else {
        return;
    }
    captureControl = Control;
}

TControl *FindDragTarget(const TPoint &Pos, bool AllowDisabled)
{
    HWND wnd = WindowFromPoint(POINT(Pos));
    while (wnd && !FindControl(wnd))
        wnd = GetParent(wnd);
    TWinControl *control = FindControl(wnd);
    if (!control)
        return nullptr;
    TControl *child = control->ControlAtPos(control->ScreenToClient(Pos), AllowDisabled);
    return child ? child : control;
}

// ---- TMouse -------------------------------------------------------------------------------------

TPoint TMouse::CursorPos() const
{
    POINT p{0, 0};
    GetCursorPos(&p);
    return p;
}

void TMouse::SetCursorPos(const TPoint &Value) { ::SetCursorPos(Value.X, Value.Y); }

int TMouse::WheelScrollLines() const
{
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return static_cast<int>(lines);
}

namespace {

TMouse theMouse;

} // namespace

TMouse *Mouse = &theMouse;

// ---- TControl -----------------------------------------------------------------------------

// -- mouse

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value)
{
    if (MouseCapture() == Value)
        return;
    SetCaptureControl(Value ? this : nullptr);
}

void TControl::Click()
{
    // A handler of its own runs instead of the action; the action's own
    // handler (taken over as OnClick) runs through the action, so that its
    // list and its update see it.
    TBasicAction *action = Action();
    if (OnClick && action && !(OnClick == action->OnExecute()))
        OnClick(this);
    else if (action && !ComponentState().Contains(csDesigning))
        actionLink_->Execute(this);
    else
        OnClick(this);
}
void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }
void TControl::DblClick() { OnDblClick(this); }

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) { OnMouseMove(this, Shift, X, Y); }

void TControl::MouseDownMessage(TMouseButton Button, TMessage &Message, bool Double)
{
    TShiftState shift = KeysToShiftState(static_cast<WORD>(Message.WParam));
    if (Double)
        shift.Include(ssDouble);
    if (!controlStyle_.Contains(csNoStdEvents))
        MouseDown(Button, shift, Message.XPos(), Message.YPos());
}

void TControl::MouseUpMessage(TMouseButton Button, TMessage &Message)
{
    if (!controlStyle_.Contains(csNoStdEvents))
        MouseUp(Button, KeysToShiftState(static_cast<WORD>(Message.WParam)), Message.XPos(), Message.YPos());
}

void TControl::WMLButtonDown(TMessage &Message)
{
    if (Application)
        Application->CancelHint();
    SendCancelMode(this);
    DefaultHandler(Message);
    if (controlStyle_.Contains(csCaptureMouse))
        SetMouseCapture(true);
    if (controlStyle_.Contains(csClickEvents))
        controlState_.Include(csClicked);
    controlState_.Include(csLButtonDown);
    MouseDownMessage(mbLeft, Message, false);
}

void TControl::WMLButtonDblClk(TMessage &Message)
{
    DefaultHandler(Message);
    if (controlStyle_.Contains(csCaptureMouse))
        SetMouseCapture(true);
    // The second press of a double click holds the button down as well.
    controlState_.Include(csLButtonDown);
    if (controlStyle_.Contains(csClickEvents))
        DblClick();
    MouseDownMessage(mbLeft, Message, true);
}

void TControl::WMLButtonUp(TMessage &Message)
{
    DefaultHandler(Message);
    if (controlStyle_.Contains(csCaptureMouse))
        SetMouseCapture(false);
    controlState_.Exclude(csLButtonDown);
    if (controlState_.Contains(csClicked)) {
        controlState_.Exclude(csClicked);
        if (ClientRect().Contains(TPoint(Message.XPos(), Message.YPos())))
            Click();
    }
    MouseUpMessage(mbLeft, Message);
}

void TControl::WMRButtonDown(TMessage &Message)
{
    DefaultHandler(Message);
    MouseDownMessage(mbRight, Message, false);
}

void TControl::WMRButtonUp(TMessage &Message)
{
    // A windowless control's clicks come through its parent's window, which
    // does not hand them on to the system: no WM_CONTEXTMENU comes of this
    // release. The control asks for it as the system would, through the
    // parent's window: the control under the point has the first word
    // there, and without a menu of its own it gets the parent's (and so on
    // up to the form).
    const HWND parentWnd = !AsWinControl() && parent_ && parent_->HandleAllocated() ? parent_->WindowHandle() : nullptr;
    const TPoint at = parentWnd ? ClientToScreen(TPoint(Message.XPos(), Message.YPos())) : TPoint();
    DefaultHandler(Message);
    MouseUpMessage(mbRight, Message);
    if (parentWnd && IsWindow(parentWnd))
        SendMessageA(parentWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(parentWnd), MAKELPARAM(at.X, at.Y));
}

void TControl::WMMButtonDown(TMessage &Message)
{
    DefaultHandler(Message);
    MouseDownMessage(mbMiddle, Message, false);
}

void TControl::WMMButtonUp(TMessage &Message)
{
    DefaultHandler(Message);
    MouseUpMessage(mbMiddle, Message);
}

void TControl::WMMouseMove(TMessage &Message)
{
    DefaultHandler(Message);
    if (!controlStyle_.Contains(csNoStdEvents))
        MouseMove(KeysToShiftState(static_cast<WORD>(Message.WParam)), Message.XPos(), Message.YPos());
}

void TControl::WMCancelMode(TMessage &Message)
{
    DefaultHandler(Message);
    if (MouseCapture()) {
        SetMouseCapture(false);
        controlState_.Exclude(csClicked);
        controlState_.Exclude(csLButtonDown);
    }
}

void TControl::DoContextPopup(TPoint MousePos, bool &Handled)
{
    OnContextPopup(this, MousePos, Handled);
}

void TControl::WMContextMenu(TMessage &Message)
{
    if (Message.Result != 0)
        return;
    TPoint pt(Message.XPos(), Message.YPos());
    const bool fromKeyboard = pt.X == -1 && pt.Y == -1;
    bool handled = false;
    DoContextPopup(fromKeyboard ? TPoint(-1, -1) : ScreenToClient(pt), handled);
    if (handled) {
        Message.Result = 1;
        return;
    }
    if (popupMenu_ && popupMenu_->AutoPopup()) {
        if (fromKeyboard)
            pt = ClientToScreen(TPoint(0, 0));
        popupMenu_->SetPopupComponent(this);
        popupMenu_->Popup(pt.X, pt.Y);
        Message.Result = 1;
        return;
    }
    DefaultHandler(Message);
}

// -- CM_ handlers of the mouse

void TControl::CMMouseEnter(TMessage &Message)
{
    // Performed on the control itself with LParam 0; the parent chain learns
    // of it with the control in LParam.
    TControl *entered = Message.LParam ? reinterpret_cast<TControl *>(Message.LParam) : this;
    // The flag is set here, after what stands above this handling has seen
    // the message: there it still tells whether the mouse was in before.
    if (entered == this)
        mouseInControl_ = true;
    if (parent_)
        parent_->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(entered));
    if (entered == this)
        OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage &Message)
{
    TControl *left = Message.LParam ? reinterpret_cast<TControl *>(Message.LParam) : this;
    if (left == this)
        mouseInControl_ = false;
    if (parent_)
        parent_->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(left));
    if (left == this)
        OnMouseLeave(this);
}

void TControl::CMHitTest(TMessage &Message) { Message.Result = HTCLIENT; }

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool handled = false;
    OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::CMMouseWheel(TMessage &Message)
{
    // WParam: keys and delta as WM_MOUSEWHEEL has them; LParam: screen point.
    const TShiftState shift = KeysToShiftState(LOWORD(Message.WParam));
    const int delta = static_cast<short>(HIWORD(Message.WParam));
    if (DoMouseWheel(shift, delta, TPoint(Message.XPos(), Message.YPos()))) {
        Message.Result = 1;
        return;
    }
    if (parent_)
        Message.Result = parent_->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TControl::SendCancelMode(TControl *Sender)
{
    for (TControl *c = this; c; c = c->parent_)
        if (auto *form = dynamic_cast<TCustomForm *>(c))
            if (TWinControl *focused = form->ActiveControl(); focused && focused != Sender)
                focused->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

// ---- TWinControl ---------------------------------------------------------------------------

// -- mouse tracking

void TWinControl::TrackMouse(TControl *Target)
{
    if (Target != mouseControl) {
        TControl *old = mouseControl;
        mouseControl = Target;
        if (old)
            old->Perform(CM_MOUSELEAVE);
        if (Target && mouseControl == Target)
            Target->Perform(CM_MOUSEENTER);
    }
    // The system is asked at every move to tell when the pointer leaves: it
    // keeps one such request a thread, which a request of another window
    // takes over without a word while the pointer is still over this one,
    // and then nothing would tell this window (nor the windowless child the
    // pointer is over) that the pointer left.
    if (handle_) {
        TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, handle_, 0};
        TrackMouseEvent(&t);
    }
}

bool TWinControl::IsControlMouseMsg(TMessage &Message)
{
    TControl *target = nullptr;
    TControl *capture = GetCaptureControl();
    if (capture && capture != this) {
        if (capture->Parent() == this && !IsWindowed(capture))
            target = capture;
        else
            return false;
    } else if (!capture) {
        if (!HasGraphicChildren())
            return false;
        TControl *c = ControlAtPos(TPoint(Message.XPos(), Message.YPos()), false);
        if (c && !IsWindowed(c))
            target = c;
    }
    if (!target)
        return false;
    if (Message.Msg == WM_MOUSEMOVE) {
        TrackMouse(target);
        if (Application)
            Application->HintMouseMessage(target, Message);
    }
    TMessage m = Message;
    m.LParam = MAKELPARAM(Message.XPos() - target->Left(), Message.YPos() - target->Top());
    m.Result = 0;
    target->PerformMessage(m);
    Message.Result = m.Result;
    return true;
}

// -- message handlers

void TWinControl::WMSetCursor(TMessage &Message)
{
    if (reinterpret_cast<HWND>(Message.WParam) == handle_ && LOWORD(Message.LParam) == HTCLIENT && Screen) {
        TCursor cursor = Screen->Cursor();
        if (cursor == crDefault) {
            POINT p;
            GetCursorPos(&p);
            TControl *c = ControlAtPos(ScreenToClient(p), false);
            cursor = (c && !IsWindowed(c)) ? c->Cursor() : Cursor();
        }
        if (cursor != crDefault) {
            ::SetCursor(Screen->Cursors(cursor));
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::WMMouseLeave(TMessage &Message)
{
    if (mouseControl && (mouseControl == this || mouseControl->Parent() == this) &&
        (mouseControl == this || !IsWindowed(mouseControl))) {
        TControl *old = mouseControl;
        mouseControl = nullptr;
        old->Perform(CM_MOUSELEAVE);
    }
    if (Application)
        Application->HintMouseMessage(nullptr, Message);
    DefaultHandler(Message);
}

void TWinControl::WMMouseWheel(TMessage &Message)
{
    Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
    if (Message.Result == 0)
        DefaultHandler(Message);
}

void TWinControl::CMCancelMode(TMessage &Message) { Broadcast(Message); }
