// ExtCtrls: timers and panels.
#pragma once
#include "Controls.h"
#include "StdCtrls.h"

// Calls OnTimer (through the overridable Timer) every Interval milliseconds
// while Enabled. Each timer has a small hidden window of its own that
// receives its WM_TIMER.
class TTimer : public TComponent {
public:
    DECLARE_CLASSNAME(TTimer)
    explicit TTimer(TComponent *AOwner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned Value);
    TNotifyEvent OnTimer;
    void Loaded() override;

protected:
    // One tick; the default calls OnTimer.
    virtual void Timer();

private:
    static LRESULT CALLBACK TimerWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    void UpdateTimer();
    bool enabled_ = true;
    unsigned interval_ = 1000;
    HWND window_ = nullptr;
    bool running_ = false;
};

// A container with raised or lowered bevels and a centred caption.
class TCustomPanel : public TCustomControl {
public:
    DECLARE_CLASSNAME(TCustomPanel)
    explicit TCustomPanel(TComponent *AOwner);

    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    bool ParentBackground() const { return controlStyle_.Contains(csParentBackground); }
    void SetParentBackground(bool Value);

    void AdjustClientRect(TRect &Rect) override;
    void Paint() override;
    void Dispatch(TMessage &Message) override;

private:
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    TAlignment alignment_ = taCenter;
};

class TPanel : public TCustomPanel {
public:
    DECLARE_CLASSNAME(TPanel)
    using TCustomPanel::TCustomPanel;
};
