// sFade: the cross-fade of a skinned control from its old face to its new one
// after a change of state (mouse over, pressed, released), and the two timers
// that make the frames: TsFadeTimer shows each frame on a windowed control's
// window, TsAnimTimer prepares each frame in a bitmap that a windowless
// control paints itself. Both tick every 10 ms; a fade lasts as many frames
// as the control's skin section asks for.
//
// UI thread only. A control keeps its timer in a variable of its own and
// stops it with StopFading when it hears EK_STOPFADING, which the timer sends
// from inside its own tick: a timer is therefore never freed while its own
// code runs; such a release waits until the message loop comes back.
#pragma once
#include <memory>
#include "ExtCtrls.h"
#include "Graphics.h"
#include "sConst.h"

class TsCommonData;

// Milliseconds between two frames of a fade.
inline constexpr unsigned FadeInterval = 10;

// True when Event is in Events, or Events holds aeGlobalDef and Event is in
// GlobalAnimateEvents.
bool EventEnabled(TekAnimatEvent Event, TekAnimatEvents Events);

// The weight of the old face in frame Frame of a fade of Iterations frames:
// 255 - Frame * 256 div Iterations, limited to 0..255 (0 frames: 0).
int FadeAlpha(int Frame, int Iterations);

// ---------------------------------------------------------------------------
// The frame timers' shared base
// ---------------------------------------------------------------------------

// A timer that knows when its own code is running (a tick or a frame asked
// for directly), so that freeing it from inside that code -- a control
// stopping its fade on the timer's own EK_STOPFADING -- is put off until the
// code has returned.
class TsFrameTimer : public TTimer {
public:
    DECLARE_CLASSNAME(TsFrameTimer)
    explicit TsFrameTimer(TComponent *AOwner);
    ~TsFrameTimer() override;

    // The control's skin state (not owned).
    TsCommonData *OwnerData = nullptr;
    // Frames of this fade.
    int Iterations = 0;
    // The face before the change.
    std::unique_ptr<TBitmap> BmpFrom;

    // Stops Timer and frees it: at once when none of its code is running,
    // else from the message loop once the code has returned (its owner may
    // still free it first). Nothing for nullptr.
    static void Release(TsFrameTimer *Timer);
    // Some of the timer's code is running now.
    bool InUse() const { return useDepth_ > 0; }
    // Waiting to be freed by the message loop.
    bool ReleasePending() const { return pending_; }

protected:
    // Marks the timer's code as running for one scope.
    class TInUse {
    public:
        explicit TInUse(TsFrameTimer &Timer) : timer_(Timer) { ++timer_.useDepth_; }
        ~TInUse() { --timer_.useDepth_; }
        TInUse(const TInUse &) = delete;
        TInUse &operator=(const TInUse &) = delete;

    private:
        TsFrameTimer &timer_;
    };
    // Switches the timer off without raising (a failing system call leaves
    // it as it is).
    void StopTicking() noexcept;
    // One tick: Work runs unless the timer is being destroyed; what it
    // raises ends the fade (Abandoned, then the timer stops, the control
    // shows its face as it is now) and goes to Application->HandleException.
    template <typename F> void RunTick(F &&Work)
    {
        if (ComponentState().Contains(csDestroying))
            return;
        TInUse use(*this);
        try {
            Work();
        } catch (...) {
            Abandoned();
            AbandonFade();
        }
    }
    // A fade ended by a failure forgets where it was.
    virtual void Abandoned() {}

private:
    void AbandonFade() noexcept;
    // Frees the timers whose release was put off (a thread timer's callback).
    static void CALLBACK FreePending(HWND, UINT, UINT_PTR, DWORD);
    // Takes the timer off the list of timers waiting to be freed.
    void Unlist() noexcept;

    int useDepth_ = 0;
    bool pending_ = false;
    TsFrameTimer *nextPending_ = nullptr;
};

// ---------------------------------------------------------------------------
// TsFadeTimer
// ---------------------------------------------------------------------------

// The fade of a windowed control: each tick blends the face before the change
// (BmpFrom) into the control's cached image (the new face), offers the frame
// to the control with EK_FADEFRAME and, when the control leaves it alone
// (answer 0), copies it onto the control's window.
class TsFadeTimer : public TsFrameTimer {
public:
    DECLARE_CLASSNAME(TsFadeTimer)
    explicit TsFadeTimer(TComponent *AOwner);
    ~TsFadeTimer() override;

    // fdUp or fdDown while a fade runs; fdNone stops the timer.
    TFadeDirection Direction = fdNone;
    // The next frame, from 1; a fade is under way while it is not past Iterations.
    int i = 1;

    // Direction := Value; a negative frame counter restarts at 1; the timer
    // runs unless Value is fdNone.
    void SetDirection(TFadeDirection Value);
    // Binds the timer to a control's skin state: the current cache becomes
    // BmpFrom, the interval 10 ms, Iterations the section's frame count,
    // shortened to the frames already shown when a fade upward was under
    // way, or by them when a fade downward was.
    void SetOwnerData(TsCommonData *SkinData);
    // Shows frame i at once and moves on to the next.
    void Change();
    // True when the fade has run out: the control is then told EK_STOPFADING
    // and the timer stops. A control or application going away stops the
    // timer and gives False.
    bool ToEnd();

protected:
    void Timer() override;
    void Abandoned() override;

private:
    // The fade cannot go on at the control's present size: the timer stops,
    // the control repaints its face at the new size and hears EK_STOPFADING.
    void StopAtNewSize(TControl *Control);
    // The frame shown, kept from tick to tick.
    std::unique_ptr<TBitmap> frame_;
};

// Repaints a control after its state changed (Algorithm of the fading
// decision): fades when no skin is loading, AllowAnimation holds, the
// section has fading on, fading is not forbidden, the control has a cached
// face and that face is still the old one (BGChanged False); otherwise stops
// a fade under way and repaints at once. Either way BGChanged becomes True.
void DoChangePaint(TsFadeTimer *&Timer, TsCommonData *SkinData, bool Clicked, bool AllowAnimation,
                   TFadeDirection Direction);
// Starts or restarts the fade of SkinData's control: the timer is made when
// there is none (owned by the control), takes the current cache as the old
// face, runs half the frames for a click, has the control rebuild its cache
// (EK_PREPARECACHE) and starts in Direction. Nothing when the section has
// fading off.
void AnimChange(TsFadeTimer *&Timer, TsCommonData *SkinData, bool Clicked, TFadeDirection Direction);
// Stops the fade, frees the timer (later, when called from inside the
// timer's own tick) and clears the variable. Nothing without a timer or
// while it is being destroyed.
void StopFading(TsFadeTimer *&Timer, TsCommonData *SkinData);

// ---------------------------------------------------------------------------
// TsAnimTimer
// ---------------------------------------------------------------------------

// The fade of a windowless control: each tick blends BmpFrom (filled by the
// control) into the control's cache as BmpOut and has the control repaint
// itself; the control paints BmpOut while the timer is enabled.
class TsAnimTimer : public TsFrameTimer {
public:
    DECLARE_CLASSNAME(TsAnimTimer)
    explicit TsAnimTimer(TComponent *AOwner);
    ~TsAnimTimer() override;

    // A frame is being painted; a tick meanwhile only advances Step.
    bool Busy = false;
    // The current frame (BmpFrom, the face before the change, is filled by
    // the control).
    std::unique_ptr<TBitmap> BmpOut;
    // The next frame.
    int Step = 0;

    // OwnerData := SkinData, the interval 10 ms, Iterations := the section's
    // frame count.
    void SetOwnerData(TsCommonData *SkinData);
    // Prepares frame Step in BmpOut, has the control repaint itself and
    // moves on to the next frame.
    void DoFade();
    // The control repaints itself alone inside an EK_CHILDREPAINT bracket
    // to its parent.
    void Repaint();
    // True when the timer is going away, or the fade has run out (the
    // control is then told EK_STOPFADING), or the control or the
    // application is going away.
    bool ToEnd();

protected:
    void Timer() override;
};
