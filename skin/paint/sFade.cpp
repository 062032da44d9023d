#include "sFade.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include "Forms.h"
#include "sBlendGraph.h"
#include "sCommonData.h"
#include "sMessages.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

namespace {

// The timers whose release waits for the message loop, linked through their
// nextPending_, and the thread timer that will free them (0: none set).
TsFrameTimer *pendingHead = nullptr;
UINT_PTR freePendingTimer = 0;

bool AppTerminating() { return Application && Application->Terminated(); }

// The control of a skin state while it is alive, else nullptr.
TControl *LiveControl(const TsCommonData *SkinData)
{
    TControl *c = SkinData ? SkinData->FOwnerControl : nullptr;
    return c && !Destroying(c) ? c : nullptr;
}

// The section's frame count; a negative count from a skin counts as none,
// and the frame counter, which runs up to two past the count, never overflows.
int SectionIterations(const TsCommonData *SkinData)
{
    const TsGeneralData *s = SkinData ? SkinData->Section() : nullptr;
    return s ? std::clamp(s->FadingIterations, 0, INT_MAX - 2) : 0;
}

TsColor Gray(int Value)
{
    const auto v = std::uint8_t(Value);
    return TsColor{v, v, v, 0};
}

// Dst := a pf24bit copy of Src (empty for no Src); Dst keeps its DIB when
// the size stays, so a fade reuses one frame bitmap.
void CopyFace(TBitmap &Dst, TBitmap *Src)
{
    const int w = Src ? Src->Width() : 0, h = Src ? Src->Height() : 0;
    if (Dst.PixelFormat() != pf24bit)
        Dst.SetPixelFormat(pf24bit);
    if (Dst.Width() != w || Dst.Height() != h)
        Dst.SetSize(w, h);
    if (w == 0 || h == 0)
        return;
    if (Src->PixelFormat() == pf24bit) {
        const std::size_t bytes = std::size_t(w) * 3;
        for (int y = 0; y < h; ++y)
            std::memcpy(Dst.ScanLine(y), Src->ScanLine(y), bytes);
        return;
    }
    BitBlt(Dst.Canvas()->Handle(), 0, 0, w, h, Src->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// The face before the change, the cache and the control all have one size:
// otherwise the control was resized while it faded.
bool SameSize(const TBitmap *From, const TBitmap *Cache, const TControl *Control)
{
    return From && Cache && From->Width() == Cache->Width() && From->Height() == Cache->Height() &&
           Control->Width() == From->Width() && Control->Height() == From->Height();
}

// The DC of a whole window, frame included (a control's cache covers its
// whole window), saved on entry, restored and released when the scope ends.
class TWholeWindowDC {
public:
    explicit TWholeWindowDC(HWND Wnd) : wnd_(Wnd), dc_(GetWindowDC(Wnd)), saved_(dc_ ? SaveDC(dc_) : 0) {}
    ~TWholeWindowDC()
    {
        if (!dc_)
            return;
        RestoreDC(dc_, saved_);
        ReleaseDC(wnd_, dc_);
    }
    TWholeWindowDC(const TWholeWindowDC &) = delete;
    TWholeWindowDC &operator=(const TWholeWindowDC &) = delete;
    HDC Handle() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
    int saved_;
};

// Sends a command to the control through its own handler chain, so that
// what the control raises reaches the fade (and ends it) instead of being
// reported and swallowed by the window procedure frame after frame.
LRESULT Tell(TControl *Control, int Command, LPARAM LParam = 0)
{
    return Control->Perform(SM_VORNICCMD, VornicWParam(Command), LParam);
}

} // namespace

bool EventEnabled(TekAnimatEvent Event, TekAnimatEvents Events)
{
    return Events.Contains(Event) || (Events.Contains(aeGlobalDef) && GlobalAnimateEvents.Contains(Event));
}

int FadeAlpha(int Frame, int Iterations)
{
    if (Iterations <= 0)
        return 0;
    const std::int64_t a = 255 - std::int64_t(Frame) * 256 / Iterations;
    return int(std::clamp<std::int64_t>(a, 0, 255));
}

// ---------------------------------------------------------------------------
// TsFrameTimer
// ---------------------------------------------------------------------------

TsFrameTimer::TsFrameTimer(TComponent *AOwner)
    : TTimer(AOwner), BmpFrom(std::make_unique<TBitmap>(0, 0, pf24bit))
{
    ++FrameTimerCount;
}

TsFrameTimer::~TsFrameTimer()
{
    --FrameTimerCount;
    Unlist();
}

void TsFrameTimer::Unlist() noexcept
{
    if (!pending_)
        return;
    for (TsFrameTimer **p = &pendingHead; *p; p = &(*p)->nextPending_) {
        if (*p == this) {
            *p = nextPending_;
            break;
        }
    }
    pending_ = false;
    nextPending_ = nullptr;
}

void TsFrameTimer::StopTicking() noexcept
{
    try {
        SetEnabled(false);
    } catch (...) {
        // Switching a timer off asks nothing of the system that can fail.
    }
}

void TsFrameTimer::AbandonFade() noexcept
{
    TControl *Control = OwnerData ? OwnerData->FOwnerControl : nullptr;
    StopTicking();
    if (Application)
        Application->HandleException(this);
    try {
        if (Control && !Destroying(Control))
            Control->Invalidate();
    } catch (...) {
        if (Application)
            Application->HandleException(this);
    }
}

void TsFrameTimer::Release(TsFrameTimer *Timer)
{
    if (!Timer)
        return;
    Timer->StopTicking();
    if (!Timer->InUse()) {
        delete Timer;
        return;
    }
    if (Timer->pending_)
        return;
    Timer->pending_ = true;
    Timer->nextPending_ = pendingHead;
    pendingHead = Timer;
    // Should the thread timer fail, the owner frees the timer when it goes.
    if (!freePendingTimer)
        freePendingTimer = SetTimer(nullptr, 0, 0, &TsFrameTimer::FreePending);
}

void CALLBACK TsFrameTimer::FreePending(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    freePendingTimer = 0;
    // A timer whose code is still running (a message loop inside one of its
    // frames brought us here) waits for the next round.
    TsFrameTimer *waiting = nullptr;
    while (TsFrameTimer *t = pendingHead) {
        pendingHead = t->nextPending_;
        t->nextPending_ = nullptr;
        if (t->InUse()) {
            t->nextPending_ = waiting;
            waiting = t;
            continue;
        }
        t->pending_ = false;
        delete t;
    }
    pendingHead = waiting;
    if (waiting)
        freePendingTimer = SetTimer(nullptr, 0, 0, &TsFrameTimer::FreePending);
}

// ---------------------------------------------------------------------------
// TsFadeTimer
// ---------------------------------------------------------------------------

TsFadeTimer::TsFadeTimer(TComponent *AOwner)
    : TsFrameTimer(AOwner), frame_(std::make_unique<TBitmap>(0, 0, pf24bit))
{
    SetDirection(fdNone);
}

TsFadeTimer::~TsFadeTimer() = default;

void TsFadeTimer::SetDirection(TFadeDirection Value)
{
    Direction = Value;
    if (i < 0)
        i = 1;
    SetEnabled(Value != fdNone);
}

void TsFadeTimer::SetOwnerData(TsCommonData *SkinData)
{
    OwnerData = SkinData;
    CopyFace(*BmpFrom, SkinData ? SkinData->FCacheBmp.get() : nullptr);
    SetInterval(FadeInterval);
    Iterations = SectionIterations(SkinData);
    // A fade under way: upward it runs back over the frames shown so far,
    // downward over the frames still to come.
    if (Direction == fdUp)
        Iterations = i;
    else if (Direction == fdDown)
        Iterations = std::max(Iterations - i, 0);
}

bool TsFadeTimer::ToEnd()
{
    TControl *c = LiveControl(OwnerData);
    if (!c || AppTerminating()) {
        SetDirection(fdNone);
        return false;
    }
    if (i >= 0 && i <= Iterations)
        return false;
    // Run out: the timer stops by itself, so a control that does not answer
    // EK_STOPFADING is not sent it every 10 ms.
    SetDirection(fdNone);
    Tell(c, EK_STOPFADING);
    return true;
}

void TsFadeTimer::StopAtNewSize(TControl *Control)
{
    SetDirection(fdNone);
    i = Iterations + 1;
    OwnerData->Invalidate();
    Tell(Control, EK_STOPFADING);
}

void TsFadeTimer::Change()
{
    TInUse use(*this);
    TControl *c = LiveControl(OwnerData);
    if (!c || Iterations == 0)
        return;
    if (!c->Enabled()) {
        SetEnabled(false);
        Iterations = 0;
        OwnerData->Invalidate();
        return;
    }
    // The frame counter moves on also when painting the frame fails, so a
    // fade always ends.
    struct Advance {
        int &Frame;
        ~Advance() { ++Frame; }
    } advance{i};

    TBitmap *cache = OwnerData->FCacheBmp.get();
    if (!SameSize(BmpFrom.get(), cache, c)) {
        StopAtNewSize(c);
        return;
    }
    CopyFace(*frame_, BmpFrom.get());
    SumBitmaps(frame_.get(), cache, Gray(FadeAlpha(i, Iterations)));
    auto *w = dynamic_cast<TWinControl *>(c);
    if (w && w->HandleAllocated()) {
        TWholeWindowDC dc(w->WindowHandle());
        if (dc.Handle() && !Destroying(c) && Iterations != 0 &&
            Tell(c, EK_FADEFRAME, reinterpret_cast<LPARAM>(frame_.get())) == 0)
            BitBlt(dc.Handle(), 0, 0, frame_->Width(), frame_->Height(), frame_->Canvas()->Handle(), 0, 0,
                   SRCCOPY);
    }
    TellMagnifier();
}

void TsFadeTimer::Timer()
{
    RunTick([this] {
        if (!ToEnd() && (Direction == fdUp || Direction == fdDown))
            Change();
    });
}

void TsFadeTimer::Abandoned()
{
    // Ended: the next change of state starts a fade from its first frame.
    Direction = fdNone;
    i = Iterations + 1;
}

// ---------------------------------------------------------------------------
// The fading decision
// ---------------------------------------------------------------------------

void DoChangePaint(TsFadeTimer *&Timer, TsCommonData *SkinData, bool Clicked, bool AllowAnimation,
                   TFadeDirection Direction)
{
    if (!SkinData || !SkinData->Skinned())
        return;
    const TsGeneralData *s = SkinData->Section();
    const TBitmap *cache = SkinData->FCacheBmp.get();
    const bool fade = !aSkinChanging && AllowAnimation && s && s->FadingEnabled && !FadingForbidden && cache &&
                      !cache->Empty() && !SkinData->BGChanged;
    SkinData->BGChanged = true;
    if (fade) {
        AnimChange(Timer, SkinData, Clicked, Direction);
        return;
    }
    StopFading(Timer, SkinData);
    if (TControl *c = LiveControl(SkinData))
        c->Repaint();
}

void AnimChange(TsFadeTimer *&Timer, TsCommonData *SkinData, bool Clicked, TFadeDirection Direction)
{
    const TsGeneralData *s = SkinData ? SkinData->Section() : nullptr;
    TControl *c = LiveControl(SkinData);
    if (!s || !s->FadingEnabled || !c)
        return;
    if (!Timer) {
        Timer = new TsFadeTimer(c);
        Timer->i = 1;
    }
    Timer->SetOwnerData(SkinData);
    if (Clicked)
        Timer->Iterations /= 2;
    if (Timer->i >= Timer->Iterations || Timer->i < 1)
        Timer->i = 1;
    Tell(c, EK_PREPARECACHE);
    Timer->SetDirection(Direction);
}

void StopFading(TsFadeTimer *&Timer, TsCommonData *)
{
    TsFadeTimer *t = Timer;
    if (!t)
        return;
    Timer = nullptr;
    // A timer being destroyed is its owner's business; the variable lets go of it.
    if (Destroying(t))
        return;
    t->SetDirection(fdNone);
    TsFrameTimer::Release(t);
}

// ---------------------------------------------------------------------------
// TsAnimTimer
// ---------------------------------------------------------------------------

TsAnimTimer::TsAnimTimer(TComponent *AOwner)
    : TsFrameTimer(AOwner), BmpOut(std::make_unique<TBitmap>(0, 0, pf24bit))
{
    SetEnabled(false);
}

TsAnimTimer::~TsAnimTimer() = default;

void TsAnimTimer::SetOwnerData(TsCommonData *SkinData)
{
    OwnerData = SkinData;
    SetInterval(FadeInterval);
    Iterations = SectionIterations(SkinData);
}

bool TsAnimTimer::ToEnd()
{
    if (Destroying(this))
        return true;
    TControl *c = LiveControl(OwnerData);
    if (!c || AppTerminating()) {
        StopTicking();
        return true;
    }
    if (Step >= 0 && Step <= Iterations)
        return false;
    StopTicking();
    Tell(c, EK_STOPFADING);
    return true;
}

void TsAnimTimer::Repaint()
{
    TControl *c = LiveControl(OwnerData);
    if (!c)
        return;
    TWinControl *parent = c->Parent();
    auto bracket = [parent](TControl *Child) {
        if (parent)
            SendAMessage(parent, EK_CHILDREPAINT, reinterpret_cast<LPARAM>(Child));
    };
    bracket(c);
    try {
        Tell(c, EK_SETUPDATING);
        c->Repaint();
    } catch (...) {
        bracket(nullptr);
        throw;
    }
    bracket(nullptr);
}

void TsAnimTimer::DoFade()
{
    TInUse use(*this);
    struct Advance {
        int &Frame;
        ~Advance() { ++Frame; }
    } advance{Step};
    TControl *c = LiveControl(OwnerData);
    if (Busy || !c || Iterations == 0 || Step < 0)
        return;
    TBitmap *cache = OwnerData->FCacheBmp.get();
    if (!SameSize(BmpFrom.get(), cache, c)) {
        // Resized while fading: the control shows its face at the new size.
        StopTicking();
        Step = Iterations;
        OwnerData->Invalidate();
        Tell(c, EK_STOPFADING);
        return;
    }
    Busy = true;
    struct Free {
        bool &Flag;
        ~Free() { Flag = false; }
    } free{Busy};
    CopyFace(*BmpOut, BmpFrom.get());
    SumBitmaps(BmpOut.get(), cache, Gray(FadeAlpha(Step, Iterations)));
    Repaint();
    TellMagnifier();
}

void TsAnimTimer::Timer()
{
    RunTick([this] {
        if (!ToEnd())
            DoFade();
    });
}
