/*
 * Implements a timer component driven by window messages and a panel that paints its own bevels
 * and caption. Each timer owns a hidden window whose user data points back to the object; the
 * constructor, the setters and Loaded all go through UpdateTimer, and ticks return through the
 * window procedure to Timer. The panel's setters store a value and ask for a repaint, with a
 * realign first where the bevels change the room left for child controls. The static objects at
 * the end register the published properties with their defaults.
 */
#include "ExtCtrls.h"
#include <algorithm>
#include "Forms.h"
#include "TypInfo.h"

// ---- TTimer -------------------------------------------------------------------------------

TTimer::TTimer(TComponent *AOwner) : TComponent(AOwner)
{
    window_ = AllocateHWnd("TTimerWindow", TimerWndProc, true);
    if (!window_)
        throw EOutOfResources("Not enough timers available");
    // The window procedure finds the timer through this pointer, so it is set before UpdateTimer
    // can start any ticks. Messages sent while the window was being created find zero there.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    UpdateTimer();
}

TTimer::~TTimer()
{
    if (window_) {
        if (running_)
            KillTimer(window_, 1);
        // Clears the link before the window goes, so a WM_TIMER reaching the procedure from here
        // on finds no object and is ignored.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void TTimer::SetEnabled(bool Value)
{
    // Setting the same value again must not restart the period that is running.
    if (enabled_ == Value)
        return;
    enabled_ = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value)
{
    if (interval_ == Value)
        return;
    interval_ = Value;
    UpdateTimer();
}

void TTimer::Loaded()
{
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // A running timer is stopped first, so any change starts a full new period. running_ turns
    // true again only once SetTimer has succeeded.
    if (running_) {
        KillTimer(window_, 1);
        running_ = false;
    }
    // An interval of 0 keeps the timer stopped even while Enabled is true.
    if (enabled_ && interval_ > 0 && window_) {
        if (!SetTimer(window_, 1, interval_, nullptr))
            throw EOutOfResources("Not enough timers available");
        running_ = true;
    }
}

void TTimer::Timer() { OnTimer(this); }

LRESULT CALLBACK TTimer::TimerWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_TIMER) {
        auto *timer = reinterpret_cast<TTimer *>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
        if (timer) {
            // An exception must not pass through the platform's message dispatch, so it ends here
            // and goes to the application's handler if there is an Application.
            try {
                timer->Timer();
            } catch (...) {
                if (Application)
                    Application->HandleException(timer);
            }
        }
        return 0;
    }
    return DefWindowProcA(Wnd, Msg, WParam, LParam);
}

// ---- TCustomPanel ---------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent *AOwner) : TCustomControl(AOwner)
{
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                     csDoubleClicks, csReplicatable, csParentBackground};
    width_ = 185;
    height_ = 41;
    color_ = clBtnFace;
    parentColor_ = false;
    Brush()->SetColor(clBtnFace);
}

void TCustomPanel::SetBevelInner(TBevelCut Value)
{
    bevelInner_ = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value)
{
    bevelOuter_ = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value)
{
    // A width below 1 becomes 1; a bevel is switched off with bvNone, not with its width.
    bevelWidth_ = std::max(Value, 1);
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value)
{
    alignment_ = Value;
    Invalidate();
}

void TCustomPanel::SetParentBackground(bool Value)
{
    // The flag in controlStyle_ is the only store for this property; ParentBackground reads it
    // back from there.
    if (Value)
        controlStyle_.Include(csParentBackground);
    else
        controlStyle_.Exclude(csParentBackground);
    Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect &Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    // Each visible bevel takes bevelWidth_ from every side: with a width of 2 and both bevels
    // shown, the client area shrinks by 4 on each side.
    int bevel = 0;
    if (bevelOuter_ != bvNone)
        bevel += bevelWidth_;
    if (bevelInner_ != bvNone)
        bevel += bevelWidth_;
    InflateRect(Rect, -bevel, -bevel);
}

namespace {
// Draws the frame and leaves Rect shrunk to what lies inside it, so the caller can go on drawing
// from there.
void Frame3D(TCanvas *Canvas, TRect &Rect, TColor TopColor, TColor BottomColor, int Width)
{
    // One pass per pixel of the frame's width, while there is rectangle left
    // to frame: a bevel wider than half the panel ends there.
    for (int i = 0; i < Width && Rect.Right > Rect.Left && Rect.Bottom > Rect.Top; ++i) {
        Canvas->Pen()->SetColor(TopColor);
        // The pen goes up the left side and along the top, then in the second colour down the
        // right side and back along the bottom.
        Canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
        Canvas->LineTo(Rect.Left, Rect.Top);
        Canvas->LineTo(Rect.Right - 1, Rect.Top);
        Canvas->Pen()->SetColor(BottomColor);
        Canvas->LineTo(Rect.Right - 1, Rect.Bottom - 1);
        // LineTo leaves out its end point, so the line aims one pixel past the left edge to cover
        // the corner.
        Canvas->LineTo(Rect.Left - 1, Rect.Bottom - 1);
        InflateRect(Rect, -1, -1);
    }
}
} // namespace

void TCustomPanel::Paint()
{
    TCanvas *c = Canvas();
    TRect r = ClientRect();
    // Showing the parent's background, the panel has no face of its own.
    if (!ShowsParentBackground()) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    // Captures r by reference, so each bevel moves it inwards. Raised means light at the top left
    // and shadow at the bottom right; lowered swaps the two.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        const bool raised = cut == bvRaised;
        Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, bevelWidth_);
    };
    bevel(bevelOuter_);
    // BorderWidth is the gap between the outer and the inner bevel; the caption gets what remains
    // inside both.
    InflateRect(r, -BorderWidth(), -BorderWidth());
    bevel(bevelInner_);
    const String text = Caption();
    if (!text.empty()) {
        c->Font()->Assign(Font());
        // A clear brush keeps the text from painting a box over the face or the parent's
        // background.
        c->Brush()->SetStyle(bsClear);
        // DT_VCENTER takes effect only together with DT_SINGLELINE.
        UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
        flags |= alignment_ == taLeftJustify ? DT_LEFT : alignment_ == taRightJustify ? DT_RIGHT : DT_CENTER;
        c->TextRect(r, text, flags);
    }
}

void TCustomPanel::Dispatch(TMessage &Message)
{
    // Paint draws the caption and the border gap itself, so both messages need a repaint once the
    // base class has handled them.
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_BORDERCHANGED) {
        TCustomControl::Dispatch(Message);
        Invalidate();
        return;
    }
    TCustomControl::Dispatch(Message);
}

// ---- Published properties ---------------------------------------------------------------

namespace {
// The defaults given here match the field initialisers in the class: enabled, 1000 ms.
const auto registeredTimer = RegisterClassInfo<TTimer, TComponent>("TTimer")
    .Bool("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
    .Int("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000)
    .Range(0, INT32_MAX)
    .Event("OnTimer", &TTimer::OnTimer);

// The lower limit for BevelWidth agrees with the clamp in SetBevelWidth.
const auto registeredCustomPanel = RegisterClassInfo<TCustomPanel, TCustomControl>("TCustomPanel")
    .Enum("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, taCenter)
    .Enum("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, bvNone)
    .Enum("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, bvRaised)
    .Int("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth, 1)
    .Range(1, MaxControlExtent)
    .String("Caption", [](TCustomPanel &p) { return p.Caption(); }, [](TCustomPanel &p, const String &v) { p.SetCaption(v); })
    .Bool("ParentBackground", &TCustomPanel::ParentBackground, &TCustomPanel::SetParentBackground, true);
const auto registeredPanel = RegisterClassInfo<TPanel, TCustomPanel>("TPanel");
} // namespace
