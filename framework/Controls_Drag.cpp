// Controls: drag and drop: a control's drag from BeginDrag to its end, the
// window that holds the mouse meanwhile, the control asked under the
// pointer, and the drag objects.
#include "Controls.h"
#include <cstdlib>
#include <exception>
#include <memory>
#include "Controls_Internal.h"
#include "Forms.h"

// The one drag that runs: its state lives here from BeginDrag to the end
// of the control's OnEndDrag. Every call that tells a control something
// may end the drag (CancelDrag, EndDrag) or start none (a drag runs); what
// follows such a call first checks that the same drag still runs.
class TDragOperation {
public:
    // Begins Control's drag (see TControl::BeginDrag).
    static void Start(TControl *Control, bool Immediate, int Threshold);
    // The pointer moved to Pos (screen): once past the threshold, the
    // control under it is asked and the cursor shows its answer.
    static void MoveTo(TPoint Pos);
    // The drag ends: dropped on the control under the pointer (Drop) when
    // that control takes it, else cancelled.
    static void Done(bool Drop);
    // Done, with a failure of the program's handlers handed to the
    // application; a drag they left running is put away.
    static void DoneGuarded(bool Drop);
    // The running drag's control (the one Dragging answers for).
    static TControl *Control() { return running_ ? control_ : nullptr; }
    static bool Running() { return running_; }
    static void ControlGone(TControl *Control);
    static bool KeyMessage(const MSG &Msg);

private:
    // The target is asked whether it takes the drag; false without one.
    static bool AskTarget(TDragState State);
    // The same drag runs as when Serial was taken.
    static bool Same(unsigned Serial) { return running_ && serial_ == Serial; }
    // Everything back to no drag (the capture let go).
    static void Reset();
    static HWND Window();
    static LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

    static inline bool running_ = false;
    static inline bool started_ = false; // past OnStartDrag, the mouse held
    static inline bool ending_ = false;
    static inline bool active_ = false;  // past the threshold
    static inline bool sourceGone_ = false;
    static inline unsigned serial_ = 0;
    static inline TControl *control_ = nullptr;
    static inline TDragObject *object_ = nullptr;
    static inline std::unique_ptr<TDragObject> owned_;
    static inline TPoint start_;
    static inline int thresholdX_ = 0, thresholdY_ = 0;
    static inline HCURSOR savedCursor_ = nullptr;
    static inline TCursor cursor_ = crDrag;
};

// ---- the window that holds the mouse --------------------------------------------------------

HWND TDragOperation::Window()
{
    // Hidden, it is never the window under the pointer; not message-only,
    // so that it can hold the mouse.
    static HWND wnd = nullptr;
    if (!wnd || !IsWindow(wnd))
        wnd = AllocateHWnd("TDragCapture", WindowProc);
    return wnd;
}

LRESULT CALLBACK TDragOperation::WindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (!running_ || !started_ || ending_)
        return DefWindowProcA(Wnd, Msg, WParam, LParam);
    try {
        switch (Msg) {
        case WM_MOUSEMOVE: {
            POINT p{static_cast<short>(LOWORD(LParam)), static_cast<short>(HIWORD(LParam))};
            ClientToScreen(Wnd, &p);
            MoveTo(TPoint(p.x, p.y));
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            Done(true);
            return 0;
        case WM_CAPTURECHANGED:
            // Another window took the mouse: the drag cannot go on.
            if (reinterpret_cast<HWND>(LParam) != Wnd)
                Done(false);
            return 0;
        case WM_SETCURSOR:
            if (Screen)
                ::SetCursor(Screen->Cursors(cursor_));
            return TRUE;
        default: break;
        }
    } catch (...) {
        if (Application)
            Application->HandleException(nullptr);
        if (running_ && !ending_)
            DoneGuarded(false);
        return 0;
    }
    return DefWindowProcA(Wnd, Msg, WParam, LParam);
}

// ---- the drag ------------------------------------------------------------------------------

void TDragOperation::Start(TControl *Control, bool Immediate, int Threshold)
{
    running_ = true;
    started_ = false;
    ending_ = false;
    active_ = false;
    sourceGone_ = false;
    const unsigned serial = ++serial_;
    control_ = Control;
    TDragObject *object = nullptr;
    try {
        Control->DoStartDrag(object);
    } catch (...) {
        if (Same(serial))
            Reset();
        throw;
    }
    // OnStartDrag may refuse the drag (CancelDrag).
    if (!Same(serial))
        return;
    if (!object) {
        owned_ = std::make_unique<TDragControlObject>(Control);
        object = owned_.get();
    }
    object_ = object;
    object->dragTarget_ = nullptr;
    object->dropped_ = false;
    object->cancelling_ = false;
    start_ = Mouse->CursorPos();
    object->dragPos_ = start_;
    thresholdX_ = Threshold >= 0 ? Threshold : GetSystemMetrics(SM_CXDRAG);
    thresholdY_ = Threshold >= 0 ? Threshold : GetSystemMetrics(SM_CYDRAG);
    savedCursor_ = GetCursor();
    cursor_ = crDrag;
    started_ = true;
    SetCapture(Window());
    if (Immediate) {
        active_ = true;
        MoveTo(start_);
    }
}

void TDragOperation::MoveTo(TPoint Pos)
{
    if (!running_ || !started_ || ending_)
        return;
    if (!active_) {
        if (std::abs(Pos.X - start_.X) < thresholdX_ && std::abs(Pos.Y - start_.Y) < thresholdY_)
            return;
        active_ = true;
    }
    const unsigned serial = serial_;
    TControl *target = FindDragTarget(Pos, false);
    if (target != object_->dragTarget_) {
        AskTarget(dsDragLeave);
        if (!Same(serial))
            return;
        object_->dragTarget_ = target;
        object_->dragPos_ = Pos;
        AskTarget(dsDragEnter);
        if (!Same(serial))
            return;
    }
    object_->dragPos_ = Pos;
    const bool accepted = AskTarget(dsDragMove);
    if (!Same(serial))
        return;
    cursor_ = object_->GetDragCursor(accepted, Pos.X, Pos.Y);
    if (Screen)
        ::SetCursor(Screen->Cursors(cursor_));
}

bool TDragOperation::AskTarget(TDragState State)
{
    TControl *target = object_->dragTarget_;
    if (!target)
        return false;
    const TPoint p = target->ScreenToClient(object_->dragPos_);
    object_->dragTargetPos_ = p;
    bool accept = false;
    target->DragOver(object_->Source(), p.X, p.Y, State, accept);
    return accept;
}

void TDragOperation::Done(bool Drop)
{
    if (!running_ || ending_)
        return;
    if (!started_) {
        // Refused from OnStartDrag: the drag never held the mouse.
        Reset();
        return;
    }
    ending_ = true;
    // Whatever happens below, the drag is over when this returns.
    struct Over {
        unsigned serial;
        ~Over()
        {
            if (Same(serial))
                Reset();
        }
    } over{serial_};
    TDragObject *object = object_;
    object->cancelling_ = true;
    object->dropped_ = Drop;
    if (GetCapture() == Window())
        ReleaseCapture();
    if (savedCursor_)
        ::SetCursor(savedCursor_);
    const bool accepted = active_ && AskTarget(dsDragLeave) && Drop;
    // The target may be gone by now (ControlGone).
    TControl *target = object->dragTarget_;
    TPoint at;
    if (accepted && target)
        at = target->ScreenToClient(object->dragPos_);
    else
        object->dragPos_ = TPoint();
    const bool dropped = accepted && target;
    if (dropped)
        target->DragDrop(object->Source(), at.X, at.Y);
    object->cancelling_ = false;
    // The drop handler may have freed the target: the end is told the
    // target as it stands now (ControlGone took a freed one off), the drop
    // made all the same.
    if (!sourceGone_)
        object->Finished(object->dragTarget_, at.X, at.Y, dropped);
}

void TDragOperation::DoneGuarded(bool Drop)
{
    try {
        Done(Drop);
    } catch (...) {
        if (Application)
            Application->HandleException(nullptr);
    }
    if (running_ && !ending_)
        Reset();
}

void TDragOperation::Reset()
{
    const bool held = started_;
    running_ = false;
    started_ = false;
    ending_ = false;
    active_ = false;
    control_ = nullptr;
    object_ = nullptr;
    owned_.reset();
    if (held && GetCapture() == Window())
        ReleaseCapture();
}

void TDragOperation::ControlGone(TControl *Control)
{
    if (!running_)
        return;
    if (object_ && object_->dragTarget_ == Control)
        object_->dragTarget_ = nullptr;
    if (Control != control_)
        return;
    // The control dragged goes: nothing more is told to it.
    sourceGone_ = true;
    control_ = nullptr;
    if (!ending_)
        Reset();
}

bool TDragOperation::KeyMessage(const MSG &Msg)
{
    if (!running_ || !started_ || ending_)
        return false;
    if (Msg.message == WM_KEYDOWN && Msg.wParam == VK_ESCAPE) {
        DoneGuarded(false);
        return true;
    }
    // Ctrl may change what a target says (copy or move): it is asked again.
    if ((Msg.message == WM_KEYDOWN || Msg.message == WM_KEYUP) && Msg.wParam == VK_CONTROL && active_) {
        try {
            MoveTo(object_->dragPos_);
        } catch (...) {
            if (Application)
                Application->HandleException(nullptr);
            DoneGuarded(false);
        }
    }
    return false;
}

// ---- the calls of the unit ----------------------------------------------------------------------

void CancelDrag() { TDragOperation::DoneGuarded(false); }

bool IsDragKeyMsg(const MSG &Msg) { return TDragOperation::KeyMessage(Msg); }

bool DispatchDragPress(TWinControl *Control, TMessage &Message)
{
    if ((Message.Msg != WM_LBUTTONDOWN && Message.Msg != WM_LBUTTONDBLCLK) || Control->DragMode() != dmAutomatic ||
        Control->ComponentState().Contains(csDesigning) || Control->Dragging())
        return false;
    if (!TControlAccess::IsControlMouseMsg(Control, Message)) {
        TControlState state = Control->ControlState();
        Control->SetControlState(state.Include(csLButtonDown));
        Control->Dispatch(Message);
    }
    return true;
}

void ControlsInternal::DragControlGone(TControl *Control) { TDragOperation::ControlGone(Control); }

// ---- TDragObject and TDragControlObject ---------------------------------------------------------

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? crDrag : crNoDrop; }

void TDragObject::Finished(TObject *, int, int, bool) {}

TCursor TDragControlObject::GetDragCursor(bool Accepted, int, int)
{
    return Accepted ? control_->DragCursor() : crNoDrop;
}

void TDragControlObject::Finished(TObject *Target, int X, int Y, bool Accepted)
{
    if (!Accepted) {
        control_->DragCanceled();
        Target = nullptr;
    }
    control_->DoEndDrag(Target, X, Y);
}

// ---- TControl ------------------------------------------------------------------------------------

void TControl::BeginDrag(bool Immediate, int Threshold)
{
    if (TDragOperation::Running() || ComponentState().Contains(csDesigning))
        return;
    if (controlState_.Contains(csLButtonDown)) {
        // The press the control holds is over before the drag takes the mouse.
        const TPoint p = ScreenToClient(Mouse->CursorPos());
        Perform(WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
    }
    TDragOperation::Start(this, Immediate, Threshold);
}

void TControl::BeginAutoDrag() { BeginDrag(Mouse->DragImmediate(), Mouse->DragThreshold()); }

bool TControl::Dragging() const { return TDragOperation::Control() == this; }

void TControl::EndDrag(bool Drop)
{
    if (Dragging())
        TDragOperation::Done(Drop);
}

void TControl::DoStartDrag(TDragObject *&DragObject) { OnStartDrag(this, DragObject); }

void TControl::DragOver(TObject *Source, int X, int Y, TDragState State, bool &Accept)
{
    Accept = false;
    if (OnDragOver) {
        Accept = true;
        OnDragOver(this, Source, X, Y, State, Accept);
    }
}

void TControl::DragDrop(TObject *Source, int X, int Y) { OnDragDrop(this, Source, X, Y); }

void TControl::DoEndDrag(TObject *Target, int X, int Y) { OnEndDrag(this, Target, X, Y); }
