// Forms: hints (the hint window, and the application's timing of when a
// control's hint shows and hides).
#include "Forms.h"
#include <algorithm>
#include "Forms_Internal.h"

namespace {

// Gives the part of a hint before its first '|': "Open|Opens a file" becomes "Open". Text with no
// bar comes back whole; text that starts with the bar gives an empty string, which ActivateHint
// treats as nothing to show.
String ShortHint(const String &Hint)
{
    const size_t bar = Hint.find('|');
    return bar == String::npos ? Hint : Hint.substr(0, bar);
}

} // namespace

// ---- THintWindow ---------------------------------------------------------------------------

THintWindow::THintWindow(TComponent *AOwner) : TCustomControl(AOwner)
{
    visible_ = false;
    color_ = clInfoBk;
    parentColor_ = false;
    parentFont_ = false;
    Brush()->SetColor(clInfoBk);
    if (Screen)
        Font()->Assign(Screen->HintFont());
    // Set after the Assign, so that this colour stands whatever the assigned font brought with it.
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams &Params)
{
    // The base fills the structure first; both styles are then replaced outright, while the class
    // style only gains a bit.
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    // The system keeps the pixels the hint covers, so the windows beneath need not repaint when it
    // goes.
    Params.WindowClass.style |= CS_SAVEBITS;
    Params.WndParent = nullptr;
}

void THintWindow::Dispatch(TMessage &Message)
{
    if (Message.Msg == WM_NCHITTEST) {
        WMNCHitTest(Message);
        return;
    }
    TCustomControl::Dispatch(Message);
}

// Mouse messages pass through to the window of this thread beneath, so the control under a hint
// still gets its moves and HintMouseMessage keeps seeing them.
void THintWindow::WMNCHitTest(TMessage &Message) { Message.Result = HTTRANSPARENT; }

// Measures without drawing: DT_CALCRECT sets the rectangle to the wrapped text's size, at the
// origin. The caller moves it into place. Font and wrapping flags must match those of Paint, or
// lines would break elsewhere than measured.
TRect THintWindow::CalcHintRect(int MaxWidth, const String &AHint, void *)
{
    RECT r{0, 0, MaxWidth, 0};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    DrawTextA(dc, AHint.c_str(), static_cast<int>(AHint.size()), &r,
              DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // The old font goes back before the DC is released, so that ours isn't left selected in it.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The extra width leaves room for the border and the left inset of Paint: text of 100 by 13
    // gives 106 by 15.
    r.right += 6;
    r.bottom += 2;
    return r;
}

void THintWindow::ActivateHint(TRect Rect, const String &AHint)
{
    SetCaption(AHint);
    // Keep the window on the screen.
    const int sw = ScreenMetric(SM_CXSCREEN), sh = ScreenMetric(SM_CYSCREEN);
    // Right and bottom are corrected before left and top, so a hint larger than the screen ends up
    // at 0 with the start of its text in view. On a screen 1920 wide, 1900..2000 moves by -80 to
    // 1820..1920.
    if (Rect.Right > sw)
        OffsetRect(Rect, sw - Rect.Right, 0);
    if (Rect.Left < 0)
        OffsetRect(Rect, -Rect.Left, 0);
    if (Rect.Bottom > sh)
        OffsetRect(Rect, 0, sh - Rect.Bottom);
    if (Rect.Top < 0)
        OffsetRect(Rect, 0, -Rect.Top);
    left_ = Rect.Left;
    top_ = Rect.Top;
    width_ = Rect.Width();
    height_ = Rect.Height();
    HWND wnd = Handle();
    // Shown without activation, so the keyboard focus stays where the user is typing.
    SetWindowPos(wnd, HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::ActivateHintData(TRect Rect, const String &AHint, void *) { ActivateHint(Rect, AHint); }

// Key, button and activation messages end a hint. Mouse moves are left out because
// HintMouseMessage judges them by position.
bool THintWindow::IsHintMsg(const MSG &Msg)
{
    return (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) ||
           Msg.message == WM_LBUTTONDOWN || Msg.message == WM_RBUTTONDOWN || Msg.message == WM_MBUTTONDOWN ||
           Msg.message == WM_NCLBUTTONDOWN || Msg.message == WM_NCRBUTTONDOWN || Msg.message == WM_ACTIVATEAPP;
}

void THintWindow::ReleaseHandle() { DestroyHandle(); }

void THintWindow::Paint()
{
    TRect r = ClientRect();
    r.Left += 2;
    r.Top += 1;
    TCanvas *c = Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    const String text = Caption();
    c->TextRect(r, text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// Cancels the hint on such a message but returns false regardless, so the key or click is still
// handled as usual.
bool TApplication::IsHintMsg(MSG &Msg)
{
    if (hintWindow_ && hintActive_ && hintWindow_->IsHintMsg(Msg))
        CancelHint();
    return false;
}

// -- hints

void TApplication::SetShowHint(bool Value)
{
    if (showHint_ == Value)
        return;
    showHint_ = Value;
    // Also stops a hint that is still waiting for its pause. Turning hints on shows nothing until
    // the next mouse move.
    if (!Value)
        CancelHint();
}

void TApplication::SetHint(const String &Value)
{
    if (hint_ == Value)
        return;
    // Stored before the event, so a handler that reads the hint gets the new text.
    hint_ = Value;
    OnHint(this);
}

// Showing and hiding share one timer id, and the kind says what its end means. Starting one wait
// therefore drops the other.
void TApplication::StartHintTimer(int Value, int Kind)
{
    StopHintTimer();
    hintTimerKind_ = Kind;
    // At least 1: a negative pause cast to UINT would become a wait of weeks.
    if (handle_)
        SetTimer(handle_, kHintTimer, static_cast<UINT>(std::max(Value, 1)), nullptr);
}

void TApplication::StopHintTimer()
{
    if (hintTimerKind_ != kHintNone && handle_)
        KillTimer(handle_, kHintTimer);
    hintTimerKind_ = kHintNone;
}

void TApplication::HideHint()
{
    if (hintWindow_) {
        THintWindow *w = hintWindow_;
        // Cleared before the delete, so code that runs during destruction finds no hint window.
        // hintControl_ is left alone: after the hide timeout the same control doesn't show its
        // hint again while the mouse stays on it.
        hintWindow_ = nullptr;
        delete w;
    }
    hintActive_ = false;
}

// Unlike HideHint, this forgets the control too, so the next move over it starts a fresh wait.
void TApplication::CancelHint()
{
    StopHintTimer();
    HideHint();
    hintControl_ = nullptr;
}

void TApplication::HintMouseMessage(TControl *Control, TMessage &Message)
{
    if (Message.Msg == WM_MOUSELEAVE) {
        // Leaving for a window of ours sends a mouse move there next.
        POINT p;
        GetCursorPos(&p);
        HWND under = WindowFromPoint(p);
        if (!under || !FindControl(under))
            CancelHint();
        return;
    }
    if (Message.Msg != WM_MOUSEMOVE)
        return;
    // The control whose hint counts: the nearest with hints on and a text.
    TControl *c = Control;
    // A button with no hint on a panel that has one thus shows the panel's hint.
    while (c && (c->GetHint().empty() || !c->EffectiveShowHint()))
        c = c->Parent();
    if (!showHint_ || !c) {
        if (hintControl_ || hintActive_)
            CancelHint();
        return;
    }
    POINT p;
    GetCursorPos(&p);
    // Further moves over the same control don't restart the wait; they only cancel a shown hint
    // once the cursor is outside its rectangle.
    if (c == hintControl_) {
        if (hintActive_ && !hintCursorRect_.Contains(TPoint(p)))
            CancelHint();
        return;
    }
    // Read before HideHint clears it: going from a control with a visible hint to the next uses
    // the short pause.
    const bool wasShowing = hintActive_;
    HideHint();
    hintControl_ = c;
    StartHintTimer(wasShowing ? hintShortPause_ : hintPause_, kHintShow);
}

void TApplication::HintTimerExpired()
{
    // Copied first, since StopHintTimer resets it. The stop makes the repeating system timer fire
    // once, and a late WM_TIMER finds kHintNone and does nothing.
    const int kind = hintTimerKind_;
    StopHintTimer();
    switch (kind) {
    case kHintShow: {
        POINT p;
        GetCursorPos(&p);
        ActivateHint(p);
        break;
    }
    case kHintHide:
        HideHint();
        break;
    default:
        break;
    }
}

void TApplication::ActivateHint(const TPoint &CursorPos)
{
    TControl *control = hintControl_;
    if (!control || !showHint_)
        return;
    THintInfo info;
    info.HintControl = control;
    info.HintWindowClass = ::HintWindowClass;
    // Places the hint below the pointer: a cursor height of 32 puts it 24 pixels down.
    info.HintPos = TPoint(CursorPos.X, CursorPos.Y + GetSystemMetrics(SM_CYCURSOR) * 3 / 4);
    info.HintMaxWidth = Screen ? Screen->Width() : ScreenMetric(SM_CXSCREEN);
    info.HintColor = hintColor_;
    info.CursorRect = control->ClientRect();
    info.CursorPos = control->ScreenToClient(CursorPos);
    info.ReshowTimeout = 0;
    info.HideTimeout = hintHidePause_;
    info.HintStr = ShortHint(control->GetHint());
    // The control can change the whole of info through the pointer, or refuse with a nonzero
    // result. OnShowHint is raised only if it didn't refuse.
    bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
    if (canShow)
        OnShowHint(info.HintStr, canShow, info);
    // The handler may have let the control go.
    if (hintControl_ != control)
        return;
    if (!canShow || info.HintStr.empty()) {
        HideHint();
        return;
    }
    HideHint();
    THintWindowClass make = info.HintWindowClass ? info.HintWindowClass : ::HintWindowClass;
    // Made without an owner; HideHint is what deletes it.
    hintWindow_ = make ? make(nullptr) : nullptr;
    if (!hintWindow_)
        return;
    hintWindow_->SetColor(info.HintColor);
    hintWindow_->Brush()->SetColor(info.HintColor);
    TRect r = hintWindow_->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    hintWindow_->ActivateHintData(r, info.HintStr, info.HintData);
    hintActive_ = true;
    // Kept in screen coordinates, because HintMouseMessage compares it with GetCursorPos.
    const TPoint topLeft = control->ClientToScreen(info.CursorRect.TopLeft());
    hintCursorRect_ = TRect(topLeft.X, topLeft.Y, topLeft.X + info.CursorRect.Width(),
                            topLeft.Y + info.CursorRect.Height());
    // Zero or less sets no hide timer, and the hint stays until something cancels it.
    if (info.HideTimeout > 0)
        StartHintTimer(info.HideTimeout, kHintHide);
}

void TApplication::ShowHintFor(TControl *Control, const TPoint &ScreenPos)
{
    // Goes straight to ActivateHint with no pause, though showHint_ and the handlers can still
    // prevent the hint.
    hintControl_ = Control;
    ActivateHint(ScreenPos);
}
