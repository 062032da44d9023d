// ComCtrls: the up-down control over the native "msctls_updown32".
#include "ComCtrls_UpDown.h"
#include <commctrl.h>
#include "TypInfo.h"

// Wraps the native up-down window and the sibling control, its buddy, that shows the position.
// Settings live in fields and are sent to the window by the Apply methods, or read by CreateParams
// when they are style bits, in which case a change rebuilds the window. A step by the user arrives
// in two parts: CNNotify asks whether it may happen and keeps its delta, then CNScroll stores the
// new position and raises the click. While a window exists its position is the true one, and
// position_ carries it over a rebuild.
TCustomUpDown::TCustomUpDown(TComponent *AOwner) : TWinControl(AOwner)
{
    width_ = GetSystemMetrics(SM_CXVSCROLL);
    height_ = 33;
    // Two quick clicks are two steps, not a double click.
    controlStyle_.Exclude(csDoubleClicks);
}

// Releases the buddy and withdraws the free notification, so that the associate keeps no reference
// to a destroyed control.
TCustomUpDown::~TCustomUpDown() { SetAssociate(nullptr); }

void TCustomUpDown::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
    CreateSubClass(Params, UPDOWN_CLASSA);
    // With this style the native control itself writes the position into the buddy's text.
    Params.Style |= UDS_SETBUDDYINT;
    Params.Style |= alignButton_ == udRight ? UDS_ALIGNRIGHT : UDS_ALIGNLEFT;
    if (orientation_ == udHorizontal)
        Params.Style |= UDS_HORZ;
    if (arrowKeys_)
        Params.Style |= UDS_ARROWKEYS;
    // Inverted: the style bit turns the thousands separator off.
    if (!thousands_)
        Params.Style |= UDS_NOTHOUSANDS;
    if (wrap_)
        Params.Style |= UDS_WRAP;
}

void TCustomUpDown::CreateWnd()
{
    TWinControl::CreateWnd();
    // The range goes before the buddy, so that the position shown in the buddy's text has already
    // been held to the right limits.
    ApplyRange();
    ApplyIncrement();
    ApplyBuddy();
}

void TCustomUpDown::DestroyWnd()
{
    // Must be read before the window is gone; ApplyRange gives it to the next window.
    position_ = Position();
    TWinControl::DestroyWnd();
}

void TCustomUpDown::ApplyRange()
{
    if (!HandleAllocated())
        return;
    // The range has to be sent first, because the window clips a position to the limits in force.
    // With position 150 and a maximum raised from 100 to 200, the other order would leave 100.
    SendMessageA(WindowHandle(), UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    SendMessageA(WindowHandle(), UDM_SETPOS32, 0, static_cast<LPARAM>(position_));
}

void TCustomUpDown::ApplyIncrement()
{
    if (!HandleAllocated())
        return;
    // A single entry that starts at 0 seconds: the step stays the same however long the button is
    // held.
    UDACCEL accel{0, static_cast<UINT>(increment_)};
    SendMessageA(WindowHandle(), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
}

void TCustomUpDown::ApplyBuddy()
{
    if (!HandleAllocated() || !associate_)
        return;
    SendMessageA(WindowHandle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(associate_->Handle()), 0);
    // The buddy's text shows the position from the start.
    SendMessageA(WindowHandle(), UDM_SETPOS32, 0, static_cast<LPARAM>(position_));
}

int TCustomUpDown::Position() const
{
    if (!HandleAllocated())
        return position_;
    BOOL failed = FALSE;
    const LRESULT pos = SendMessageA(WindowHandle(), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed));
    return static_cast<int>(pos);
}

void TCustomUpDown::SetPosition(int Value)
{
    position_ = Value;
    if (HandleAllocated()) {
        SendMessageA(WindowHandle(), UDM_SETPOS32, 0, static_cast<LPARAM>(Value));
        // Read back because the window clips: with a maximum of 100, setting 120 stores 100.
        // Without a window the value is kept as given until one exists.
        position_ = Position();
    }
}

void TCustomUpDown::SetMin(int Value)
{
    if (min_ == Value)
        return;
    min_ = Value;
    // ApplyRange sends position_ again, so it is refreshed from the window first; a stale value
    // would move the control back. SetMax does the same.
    position_ = Position();
    ApplyRange();
}

void TCustomUpDown::SetMax(int Value)
{
    if (max_ == Value)
        return;
    max_ = Value;
    position_ = Position();
    ApplyRange();
}

void TCustomUpDown::SetIncrement(int Value)
{
    if (increment_ == Value)
        return;
    increment_ = Value;
    ApplyIncrement();
}

void TCustomUpDown::SetOrientation(TUDOrientation Value)
{
    if (orientation_ == Value)
        return;
    orientation_ = Value;
    // A vertical pair of buttons turned on its side keeps its proportions.
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    // The orientation is a style read in CreateParams, so an existing window is rebuilt, and the
    // position survives through DestroyWnd and CreateWnd. Alignment, arrow keys, thousands and
    // wrap are handled in the same way.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomUpDown::SetAlignButton(TUDAlignButton Value)
{
    if (alignButton_ == Value)
        return;
    alignButton_ = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomUpDown::SetArrowKeys(bool Value)
{
    if (arrowKeys_ == Value)
        return;
    arrowKeys_ = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomUpDown::SetThousands(bool Value)
{
    if (thousands_ == Value)
        return;
    thousands_ = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomUpDown::SetWrap(bool Value)
{
    if (wrap_ == Value)
        return;
    wrap_ = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomUpDown::SetAssociate(TWinControl *Value)
{
    if (associate_ == Value)
        return;
    // The old buddy is let go before the new one is checked, so a Value that is refused below
    // leaves the control with no associate.
    if (associate_) {
        if (HandleAllocated())
            SendMessageA(WindowHandle(), UDM_SETBUDDY, 0, 0);
        RemoveFreeNotification(associate_);
        associate_ = nullptr;
    }
    // Only a sibling (another up-down never) can show the position.
    if (!Value || Value == this || dynamic_cast<TCustomUpDown *>(Value) || Value->Parent() != Parent())
        return;
    associate_ = Value;
    // Makes Notification run when the associate is destroyed, so that the pointer can be cleared
    // in time.
    FreeNotification(Value);
    if (HandleAllocated() && Value->Parent())
        ApplyBuddy();
}

void TCustomUpDown::Notification(TComponent *AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // The window keeps the buddy's handle on its own account, so it is told to drop it as well.
    if (Operation == opRemove && AComponent == associate_) {
        associate_ = nullptr;
        if (HandleAllocated())
            SendMessageA(WindowHandle(), UDM_SETBUDDY, 0, 0);
    }
}

bool TCustomUpDown::CanChange(int NewValue, int Delta)
{
    bool allow = true;
    TUpDownDirection direction = updNone;
    // A step beyond a limit reports updNone. With a range of 0 to 100, a new value of 101 with
    // delta 1 gives updNone, while 49 with delta -1 gives updDown.
    if (!((NewValue < min_ && Delta < 0) || (NewValue > max_ && Delta > 0)))
        direction = Delta < 0 ? updDown : updUp;
    // Both events work on the same allow, so OnChangingEx sees the answer of OnChanging and has
    // the last word.
    OnChanging(this, allow);
    OnChangingEx(this, allow, NewValue, direction);
    return allow;
}

void TCustomUpDown::Click(TUDBtnType Button) { OnClick(this, Button); }

void TCustomUpDown::CNNotify(TMessage &Message)
{
    const auto *hdr = reinterpret_cast<const NMHDR *>(Message.LParam);
    if (!hdr || hdr->code != static_cast<UINT>(UDN_DELTAPOS))
        return;
    const auto *nm = reinterpret_cast<const NMUPDOWN *>(Message.LParam);
    // Kept for CNScroll, whose message does not say which button was pressed.
    lastDelta_ = nm->iDelta;
    // The notification comes before the change, so the new value is computed here: position 5 with
    // delta 1 asks about 6. A result of 1 stops the step.
    Message.Result = CanChange(nm->iPos + nm->iDelta, nm->iDelta) ? 0 : 1;
}

void TCustomUpDown::CNScroll(TMessage &Message)
{
    // The end of a scroll is announced with another code; skipping it gives one click for each
    // step.
    if (LOWORD(Message.WParam) != SB_THUMBPOSITION)
        return;
    // Asked of the window, because the scroll message itself has room for only 16 bits of the
    // position.
    position_ = Position();
    Click(lastDelta_ < 0 ? btPrev : btNext);
}

void TCustomUpDown::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case CN_NOTIFY:
        CNNotify(Message);
        break;
    // The native control sends horizontal or vertical scroll messages according to its
    // orientation; both mean a step here.
    case CN_HSCROLL:
    case CN_VSCROLL:
        CNScroll(Message);
        break;
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}

// ---- Published properties ---------------------------------------------------------------

namespace {
const auto enumAlignButton = RegisterEnum<TUDAlignButton>("TUDAlignButton", {"udLeft", "udRight"});
const auto enumOrientation = RegisterEnum<TUDOrientation>("TUDOrientation", {"udHorizontal", "udVertical"});
const auto enumBtnType = RegisterEnum<TUDBtnType>("TUDBtnType", {"btNext", "btPrev"});
const auto enumDirection = RegisterEnum<TUpDownDirection>("TUpDownDirection", {"updNone", "updUp", "updDown"});

// The Position getter asks the window when there is one, so a value read through this table is the
// live one.
const auto registeredCustomUpDown = RegisterClassInfo<TCustomUpDown, TWinControl>("TCustomUpDown")
    .Enum("AlignButton", &TCustomUpDown::AlignButton, &TCustomUpDown::SetAlignButton, udRight)
    .Object("Associate", &TCustomUpDown::Associate, &TCustomUpDown::SetAssociate)
    .Bool("ArrowKeys", &TCustomUpDown::ArrowKeys, &TCustomUpDown::SetArrowKeys, true)
    .Int("Min", &TCustomUpDown::Min, &TCustomUpDown::SetMin, 0)
    .Int("Max", &TCustomUpDown::Max, &TCustomUpDown::SetMax, 100)
    .Int("Increment", &TCustomUpDown::Increment, &TCustomUpDown::SetIncrement, 1)
    .Range(-0xFFFF, 0xFFFF)
    .Enum("Orientation", &TCustomUpDown::Orientation, &TCustomUpDown::SetOrientation, udVertical)
    .Int("Position", &TCustomUpDown::Position, &TCustomUpDown::SetPosition, 0)
    .Bool("Thousands", &TCustomUpDown::Thousands, &TCustomUpDown::SetThousands, true)
    .Bool("Wrap", &TCustomUpDown::Wrap, &TCustomUpDown::SetWrap, false)
    .Event("OnChanging", &TCustomUpDown::OnChanging)
    .Event("OnChangingEx", &TCustomUpDown::OnChangingEx)
    .Event("OnClick", &TCustomUpDown::OnClick);
const auto registeredUpDown = RegisterClassInfo<TUpDown, TCustomUpDown>("TUpDown");
} // namespace
