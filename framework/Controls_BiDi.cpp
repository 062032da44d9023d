// Controls: the right-to-left mode of a control, taken from its parent or
// set on its own, and what it changes in the text and the window.
#include "Controls.h"

#include "SysUtils.h"

void TControl::SetBiDiMode(TBiDiMode Value)
{
    if (biDiMode_ == Value && !parentBiDiMode_)
        return;
    const bool changed = biDiMode_ != Value;
    biDiMode_ = Value;
    parentBiDiMode_ = false;
    if (changed)
        Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool Value)
{
    if (parentBiDiMode_ == Value)
        return;
    parentBiDiMode_ = Value;
    if (Value && parent_ && !ComponentState().Contains(csReading))
        Perform(CM_PARENTBIDIMODECHANGED);
}

bool TControl::UseRightToLeftAlignment() const { return SysLocale.MiddleEast && biDiMode_ == bdRightToLeft; }

bool TControl::UseRightToLeftReading() const { return SysLocale.MiddleEast && biDiMode_ != bdLeftToRight; }

// bdRightToLeftNoAlign moves the scroll bar and changes the reading order but leaves the text
// alignment alone.
bool TControl::UseRightToLeftScrollBar() const
{
    return SysLocale.MiddleEast && (biDiMode_ == bdRightToLeft || biDiMode_ == bdRightToLeftNoAlign);
}

bool TControl::IsRightToLeft() const
{
    return UseRightToLeftReading() || UseRightToLeftAlignment() || UseRightToLeftScrollBar();
}

UINT TControl::DrawTextBiDiModeFlags(UINT Flags) const
{
    // Left and right swap and centred text stays: DT_RIGHT (2) becomes 0, which is DT_LEFT, and 0
    // becomes 2.
    if (UseRightToLeftAlignment()) {
        if ((Flags & DT_RIGHT) == DT_RIGHT)
            Flags &= ~UINT(DT_RIGHT);
        else if ((Flags & DT_CENTER) != DT_CENTER)
            Flags |= DT_RIGHT;
    }
    return Flags | DrawTextBiDiModeFlagsReadingOnly();
}

UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const { return UseRightToLeftReading() ? DT_RTLREADING : 0; }

void TControl::CMBiDiModeChanged(TMessage &) { Invalidate(); }

void TControl::CMParentBiDiModeChanged(TMessage &)
{
    if (!parentBiDiMode_ || !parent_)
        return;
    const TBiDiMode mode = parent_->BiDiMode();
    // The field is written directly because SetBiDiMode would clear parentBiDiMode_ and end the
    // following.
    if (mode != biDiMode_) {
        biDiMode_ = mode;
        Perform(CM_BIDIMODECHANGED);
    }
    parentBiDiMode_ = true;
}

DWORD TWinControl::BiDiExStyle() const
{
    DWORD style = 0;
    if (UseRightToLeftReading())
        style |= WS_EX_RTLREADING;
    if (UseRightToLeftScrollBar())
        style |= WS_EX_LEFTSCROLLBAR;
    return style;
}

void TWinControl::CMBiDiModeChanged(TMessage &Message)
{
    // The window takes the new reading order and scroll-bar side in place,
    // without being made again.
    if (handle_) {
        const DWORD mask = WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
        const DWORD old = static_cast<DWORD>(GetWindowLongPtrA(handle_, GWL_EXSTYLE));
        const DWORD now = (old & ~mask) | BiDiExStyle();
        if (now != old) {
            SetWindowLongPtrA(handle_, GWL_EXSTYLE, static_cast<LONG_PTR>(now));
            // Windows keeps frame data cached, so the new style bits need SWP_FRAMECHANGED to take
            // effect.
            SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
    }
    // Children that follow this control copy its mode and, if theirs changes, notify their own
    // children in turn.
    NotifyControls(CM_PARENTBIDIMODECHANGED);
    TControl::CMBiDiModeChanged(Message);
}
