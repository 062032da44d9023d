// sPaintedControl: the shared base of the skinned windowed controls that
// compose their whole face themselves. It adds to TsSkinnedControl what
// needs the painting units: the face composed once per change in the cached
// 24-bit image (PrepareCache) and copied to the window at each WM_PAINT
// (OurPaintHandler), the skin state (CurrentState), the cross-fade from the
// old face to the new one after a change of state, and the disabled look.
//
// A control derived from it states only what is its own:
//  - PaintFace: the background and border of its section (by default the
//    section's background and "BORDERSMASK" image over the whole control);
//  - PaintContent: caption, glyph, whatever lies on the background;
//  - AfterCacheReady: a step of the paint handler between the cache build
//    and the copy (the push button applies its window region there);
//  - CurrentState: 0 normal, 1 hot, 2 pressed;
//  - SkinnedWndProc / SkinnedFollowUp for its own messages, calling this
//    base's SkinnedWndProc for those it does not take;
//  - SkinChanged, FadeFrame, FadeStopped: news of the skin and of the fade.
//
// It lives above the painting units (skin/paint) and so cannot sit beside
// TsSkinnedControl in the skin core; list controls reach it from here too.
#pragma once
#include <windows.h>
#include <optional>
#include "Forms.h"
#include "sBlendGraph.h"
#include "sCommonData.h"
#include "sFade.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sVclUtils.h"

namespace painted_detail {

// Switches a window's drawing off for a scope (WM_SETREDRAW), so that the
// native control's handling of a message cannot paint over the skinned face.
class TRedrawOff {
public:
    explicit TRedrawOff(HWND Wnd);
    ~TRedrawOff();
    TRedrawOff(const TRedrawOff &) = delete;
    TRedrawOff &operator=(const TRedrawOff &) = delete;

private:
    HWND wnd_;
};

// The paint DC of one WM_PAINT (BeginPaint .. EndPaint), or the DC a
// WM_PRINT brought; saved on entry and restored when the scope ends.
class TPaintDC {
public:
    TPaintDC(HWND Wnd, HDC Given);
    ~TPaintDC();
    TPaintDC(const TPaintDC &) = delete;
    TPaintDC &operator=(const TPaintDC &) = delete;
    HDC Handle() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
    bool began_;
    int saved_;
    PAINTSTRUCT ps_{};
};

// The parent's colour for the duration of one cache build: CtrlParentColor
// and ParentCenterColor as the pattern sets them before the face is painted,
// both back to 0xFF00FF when the scope ends (also by an exception).
class TParentColors {
public:
    TParentColors(TsCommonData *SkinData, const TCacheInfo &CI);
    ~TParentColors();
    TParentColors(const TParentColors &) = delete;
    TParentColors &operator=(const TParentColors &) = delete;
};

// A window region owned until it is handed to the window (SetWindowRgn
// makes it the system's); one that is replaced or dropped is deleted.
class TPendingRegion {
public:
    TPendingRegion() = default;
    ~TPendingRegion() { Reset(nullptr); }
    TPendingRegion(const TPendingRegion &) = delete;
    TPendingRegion &operator=(const TPendingRegion &) = delete;
    HRGN Get() const { return rgn_; }
    void Reset(HRGN Rgn)
    {
        if (rgn_)
            DeleteObject(rgn_);
        rgn_ = Rgn;
    }
    HRGN Release()
    {
        HRGN r = rgn_;
        rgn_ = nullptr;
        return r;
    }

private:
    HRGN rgn_ = nullptr;
};

// Canvas takes Font when the two differ: assigning a font makes the canvas
// build a new GDI font, and a face is rebuilt at every change of state.
void TakeFont(TCanvas *Canvas, const TFont *Font);

// The application's hints go off while a button is held (their setting is
// kept in AppShowHint) and come back at the release.
void StoreHints();
void RestoreHints();

// The control's bounds lie wholly inside its parent's client area.
bool InsideParent(TControl *Control);
// The parent answers EK_ISCLIPPED with yes.
bool ParentClipped(TControl *Control);
// The section's default face: background and border image over the whole
// cache in State.
void PaintDefaultFace(TsCommonData *SkinData, const TCacheInfo &CI, int State);
// The disabled look of the cache (after the face is painted).
void PaintDisabled(TsCommonData *SkinData, TsDisabledKind Kind);

} // namespace painted_detail

template <class TBase> class TsPaintedControl : public TsSkinnedControl<TBase> {
    using Inherited = TsSkinnedControl<TBase>;

public:
    TsPaintedControl(TComponent *AOwner, int Category, const char *Section = "", bool CreateCacheBmp = true)
        : Inherited(AOwner, Category, Section, CreateCacheBmp)
    {
    }
    ~TsPaintedControl() override { StopFade(); }

    // ---- published
    // How the disabled face is dimmed; a change repaints.
    TsDisabledKind DisabledKind() const { return disabledKind_; }
    void SetDisabledKind(TsDisabledKind Value)
    {
        if (Value == disabledKind_)
            return;
        disabledKind_ = Value;
        this->SkinData()->Invalidate();
    }
    // Which mouse events cross-fade (aeGlobalDef: those of GlobalAnimateEvents).
    TekAnimatEvents AnimatEvents() const { return animatEvents_; }
    void SetAnimatEvents(TekAnimatEvents Value) { animatEvents_ = Value; }

    // ---- the pattern
    // The running cross-fade, nullptr when none runs.
    TsFadeTimer *FadeTimer() const { return fadeTimer_; }
    // While a face is built or painted the focus cannot move, and the
    // state, the caption colours and the focus frame each ask for it: the
    // window system is asked once.
    bool Focused() override
    {
        if (focusScopes_ == 0)
            return Inherited::Focused();
        if (!focusAnswer_)
            focusAnswer_ = Inherited::Focused();
        return *focusAnswer_;
    }
    // 0 normal, 1 hot (focused or under the mouse), 2 pressed.
    virtual int CurrentState() { return ControlIsActive(this->SkinData()) ? 1 : 0; }

    // Composes the face in the cache: the parent's colour is set for the
    // build, then the face (PaintFace), its content (PaintContent) and, for a
    // disabled control, the disabled look; BGChanged is cleared.
    void PrepareCache()
    {
        TFocusAnswer focus(this);
        TsCommonData *sd = this->SkinData();
        TCacheInfo ci = GetParentCache(sd);
        sd->InitCacheBmp();
        {
            painted_detail::TParentColors colors(sd, ci);
            PaintFace(ci);
            PaintContent();
            if (!this->Enabled())
                painted_detail::PaintDisabled(sd, disabledKind_);
            CacheBuilt();
        }
        sd->BGChanged = false;
    }

    // Paints the face into DC (a WM_PRINT's), or into the window between
    // BeginPaint and EndPaint when DC is nullptr: nothing while the control
    // or its parent is updating or a fade draws the frames; the cache is
    // rebuilt when stale, then copied whole.
    void OurPaintHandler(HDC DC)
    {
        TsCommonData *sd = this->SkinData();
        if (!this->HandleAllocated())
            return;
        painted_detail::TPaintDC dc(this->WindowHandle(), DC);
        TFocusAnswer focus(this);
        sd->FUpdating = sd->GetUpdating();
        if (sd->FUpdating)
            return;
        if (fadeTimer_ && fadeTimer_->Enabled())
            return;
        sd->BGChanged = sd->BGChanged || sd->Clipped || painted_detail::ParentClipped(this);
        sd->Clipped = !painted_detail::InsideParent(this);
        if (CacheStale())
            PrepareCache();
        AfterCacheReady();
        TBitmap *cache = sd->FCacheBmp.get();
        if (dc.Handle() && cache)
            BitBlt(dc.Handle(), 0, 0, this->Width(), this->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    }

protected:
    // Paints the face into the window's DC now, without a WM_PAINT round
    // trip: for a control whose face covers its whole window and that has no
    // child windows. False (nothing done) when the control cannot be painted
    // so: unskinned, not ready or not on screen.
    bool PaintAtOnce()
    {
        if (!ControlIsReady(this) || !this->SkinData()->Skinned(true) || !IsWindowVisible(this->WindowHandle()))
            return false;
        TWindowDC dc(this->WindowHandle());
        if (!dc.Handle())
            return false;
        OurPaintHandler(dc.Handle());
        return true;
    }

    // ---- what a control adds
    virtual void PaintFace(const TCacheInfo &CI) { painted_detail::PaintDefaultFace(this->SkinData(), CI, CurrentState()); }
    virtual void PaintContent() {}
    virtual void AfterCacheReady() {}
    // The face is complete (disabled look included); the parent's colours
    // are still those of the build.
    virtual void CacheBuilt() {}
    // The paint handler rebuilds the cache: by default when the background
    // changed and no forced repaint holds the face.
    virtual bool CacheStale()
    {
        const TsCommonData *sd = this->SkinData();
        return sd->BGChanged && !sd->ForceRepaint;
    }
    // After EK_NEWSKIN, EK_REMOVESKIN or EK_REFRESH of the control's own
    // manager has been handled (the fade is stopped by then).
    virtual void SkinChanged(int /*Command*/) {}
    // A fade frame is about to be shown; Result 0 lets the timer copy it.
    virtual void FadeFrame(TMessage &) {}
    // The fade ended (EK_STOPFADING) and its timer is released.
    virtual void FadeStopped() {}

    // Repaints after a state change caused by Event: cross-faded when the
    // event and the skin allow it, else at once.
    void Fade(TekAnimatEvent Event, bool Clicked)
    {
        DoChangePaint(fadeTimer_, this->SkinData(), Clicked, EventEnabled(Event, animatEvents_), fdUp);
    }
    // Stops a running fade and releases its timer (after its tick when
    // called from inside it).
    void StopFade() { StopFading(fadeTimer_, this->SkinData()); }
    // The mouse-over message is this control's own (not a child's passed up).
    bool OwnMouseMessage(const TMessage &Message) const
    {
        return Message.LParam == 0 || Message.LParam == reinterpret_cast<LPARAM>(this);
    }

    bool SkinCommand(TMessage &Message) override
    {
        TsCommonData *sd = this->SkinData();
        const int command = VornicCommand(Message.WParam);
        switch (command) {
        case EK_STOPFADING:
            StopFade();
            FadeStopped();
            return true;
        case EK_NEWSKIN:
        case EK_REMOVESKIN:
        case EK_REFRESH:
            if (Message.LParam != reinterpret_cast<LPARAM>(sd->GetSkinManager()))
                return false;
            StopFade();
            Inherited::SkinCommand(Message);
            SkinChanged(command);
            return true;
        case EK_PREPARECACHE:
            PrepareCache();
            return false;
        case EK_FADEFRAME:
            FadeFrame(Message);
            return false;
        default:
            return Inherited::SkinCommand(Message);
        }
    }

    bool SkinnedWndProc(TMessage &Message) override
    {
        switch (Message.Msg) {
        case WM_PAINT:
            OurPaintHandler(nullptr);
            return true;
        case WM_PRINT:
            OurPaintHandler(reinterpret_cast<HDC>(Message.WParam));
            return true;
        case WM_ERASEBKGND:
            Message.Result = 0;
            return true;
        case SM_VORNICCMD:
            if (VornicCommand(Message.WParam) == EK_PARENTUPDATED && this->SkinData()->GetUpdating()) {
                this->SkinData()->FUpdating = false;
                this->Repaint();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    // Within its scope the control's first focus answer serves the later
    // questions; the answer is dropped when the outermost scope ends.
    class TFocusAnswer {
    public:
        explicit TFocusAnswer(TsPaintedControl *Control) : control_(Control) { ++control_->focusScopes_; }
        ~TFocusAnswer()
        {
            if (--control_->focusScopes_ == 0)
                control_->focusAnswer_.reset();
        }
        TFocusAnswer(const TFocusAnswer &) = delete;
        TFocusAnswer &operator=(const TFocusAnswer &) = delete;

    private:
        TsPaintedControl *control_;
    };

    int focusScopes_ = 0;
    std::optional<bool> focusAnswer_;
    TsFadeTimer *fadeTimer_ = nullptr;
    TsDisabledKind disabledKind_ = {dkBlended};
    TekAnimatEvents animatEvents_ = {aeGlobalDef};
};
