// sPaintedControl: the shared base of the skinned windowed controls that
// compose their face themselves. It adds to TsSkinnedControl what needs the
// painting units: the face composed once per change in the cached 24-bit
// image (PrepareCache) and copied to the window at each WM_PAINT
// (OurPaintHandler), the skin state (CurrentState), the cross-fade from the
// old face to the new one after a change of state, the disabled look and the
// mouse-over fade.
//
// The paint handler is one for every control: its prepare step (the updating
// test, the clipped bookkeeping, the rebuild of a stale cache, then
// AfterCacheReady) is shared, and only the copy of the face to the window
// is a control's own (CopyFace): the whole face by default, the face with
// its windowless children for a container (sContainerControl), the frame
// strips alone for an edit (PaintFrame). Where the handler draws, without a
// DC given, is FaceTarget: the paint DC, the whole window or its client area.
//
// A control derived from it states only what is its own:
//  - PaintFace: the background and border of its section (by default the
//    section's background and "BORDERSMASK" image over the whole control);
//  - PaintContent: caption, glyph, whatever lies on the background;
//  - AfterCacheReady: a step of the paint handler between the cache build
//    and the copy (the push button applies its window region there);
//  - CopyFace, FaceTarget, CanPaintFace, CacheStale: the copy step and its
//    conditions;
//  - CurrentState: 0 normal, 1 hot, 2 pressed;
//  - SkinnedWndProc / SkinnedFollowUp for its own messages, calling this
//    base's SkinnedWndProc for those it does not take;
//  - SkinChanged, FadeFrame, FadeStopped, ParentUpdated: news of the skin,
//    of the fade and of the parent.
//
// It lives above the painting units (skin/paint) and so cannot sit beside
// TsSkinnedControl in the skin core; list controls reach it from here too.
#pragma once
#include <windows.h>
#include <optional>
#include "Forms.h"
#include "sBlendGraph.h"
#include "sCommonData.h"
#include "sDrawingHold.h"
#include "sFade.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sVclUtils.h"

namespace painted_detail {

// Where a face is painted when the paint handler is given no DC.
enum class TFaceTarget {
    // The paint DC of the WM_PAINT (BeginPaint .. EndPaint).
    PaintDC,
    // The whole window (non-client area included); the update region is
    // validated first.
    ValidatedWindow,
    // The whole window; nothing is validated.
    Window,
    // The client area (GetDC); nothing is validated.
    Client,
};

// The DC a face is painted into for one scope: the one a WM_PRINT brought,
// or one of the window's own by Target; its state saved on entry and
// restored when the scope ends.
class TFaceDC {
public:
    TFaceDC(HWND Wnd, HDC Given, TFaceTarget Target);
    ~TFaceDC();
    TFaceDC(const TFaceDC &) = delete;
    TFaceDC &operator=(const TFaceDC &) = delete;
    HDC Handle() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_ = nullptr;
    bool began_ = false;
    HDC released_ = nullptr;
    int saved_ = 0;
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

// The mouse-over look of a skinned control, windowed or windowless: a
// CM_MOUSEENTER or CM_MOUSELEAVE of the control itself (LParam 0 or the
// control), enabled and not in a designer, sets MouseAbove and hands the
// event (aeMouseEnter, aeMouseLeave) to Fade, which repaints the control,
// cross-faded where the skin allows; an enter while the mouse is already
// above changes nothing. True when the look changed.
template <class F> bool FollowHover(TControl *Control, TsCommonData *SkinData, const TMessage &Message, F &&Fade)
{
    if (Message.Msg != CM_MOUSEENTER && Message.Msg != CM_MOUSELEAVE)
        return false;
    if (!Control->Enabled() || Designing(Control) ||
        (Message.LParam != 0 && Message.LParam != reinterpret_cast<LPARAM>(Control)))
        return false;
    const bool entered = Message.Msg == CM_MOUSEENTER;
    if (entered && SkinData->MouseAbove)
        return false;
    SkinData->MouseAbove = entered;
    Fade(entered ? aeMouseEnter : aeMouseLeave);
    return true;
}


// What one paint of a face was: printed into a DC that a WM_PRINT brought
// (not the window's own), and whether its cache was rebuilt on the way.
struct TFacePaint {
    bool Printed = false;
    bool Rebuilt = false;
};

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
            if (LooksDisabled() && DimsWhenDisabled())
                painted_detail::PaintDisabled(sd, disabledKind_);
            CacheBuilt();
        }
        sd->BGChanged = false;
    }

    // Paints the face into DC (a WM_PRINT's), or into the window's FaceTarget
    // when DC is nullptr: nothing while the control or its parent is updating
    // or a fade draws the frames; the cache is rebuilt when stale, then
    // copied by CopyFace.
    void OurPaintHandler(HDC DC)
    {
        if (!this->HandleAllocated() || !CanPaintFace())
            return;
        painted_detail::TFaceDC dc(this->WindowHandle(), DC, FaceTarget());
        if (!dc.Handle())
            return;
        TFocusAnswer focus(this);
        TFacePaint paint;
        paint.Printed = DC != nullptr;
        if (!PrepareFace(paint))
            return;
        CopyFace(dc.Handle(), paint);
    }

protected:
    // The prepare step of every paint of the face: Updating := whether the
    // control must wait (then nothing more, False); nothing either while a
    // fade draws the frames; a face that may be cut by its parent, or was,
    // or that holds less than can show now, is rebuilt, a stale one too
    // (CacheStale); then AfterCacheReady. True when there is a face to copy.
    bool PrepareFace(TFacePaint &Paint)
    {
        TsCommonData *sd = this->SkinData();
        sd->FUpdating = sd->GetUpdating();
        if (sd->FUpdating)
            return false;
        if (fadeTimer_ && fadeTimer_->Enabled())
            return false;
        sd->BGChanged = sd->BGChanged || sd->Clipped || painted_detail::ParentClipped(this) || sd->CacheShort();
        sd->Clipped = !painted_detail::InsideParent(this);
        if (CacheStale()) {
            PrepareCache();
            Paint.Rebuilt = true;
        }
        AfterCacheReady();
        return sd->FCacheBmp != nullptr;
    }

    // The frame of the face alone, Width pixels wide, into DC (the window's
    // own DC, non-client area included, when nullptr): the prepare step of
    // the paint handler, then the border strips of the cache. The edits'
    // skinned frame over the window's border.
    void PaintFrame(HDC DC, int Width)
    {
        if (!this->HandleAllocated())
            return;
        painted_detail::TFaceDC dc(this->WindowHandle(), DC, painted_detail::TFaceTarget::Window);
        if (!dc.Handle())
            return;
        TFocusAnswer focus(this);
        TFacePaint paint;
        paint.Printed = DC != nullptr;
        if (!PrepareFace(paint))
            return;
        TBitmap *cache = this->SkinData()->FCacheBmp.get();
        // The strips of the whole frame: the cache may hold only what can show.
        BitBltBorder(dc.Handle(), 0, 0, this->Width(), this->Height(), cache->Canvas()->Handle(), 0, 0, Width);
    }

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
    // A disabled control's face is dimmed by DisabledKind (a container's is
    // not: its caption shows it, and its children dim themselves).
    virtual bool DimsWhenDisabled() { return true; }
    // The face shows the disabled look: the control is disabled.
    virtual bool LooksDisabled() { return !this->Enabled(); }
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
    // The copy step of the paint handler: the ready face into DC. By
    // default the whole cache at the control's size.
    virtual void CopyFace(HDC DC, const TFacePaint &)
    {
        TBitmap *cache = this->SkinData()->FCacheBmp.get();
        BitBlt(DC, 0, 0, this->Width(), this->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
    // Where the paint handler draws when it is given no DC.
    virtual painted_detail::TFaceTarget FaceTarget() const { return painted_detail::TFaceTarget::PaintDC; }
    // The paint handler may paint now (a control whose face shows only on
    // screen says no while its window is hidden).
    virtual bool CanPaintFace() { return true; }
    // After EK_NEWSKIN, EK_REMOVESKIN or EK_REFRESH of the control's own
    // manager has been handled (the fade is stopped by then).
    virtual void SkinChanged(int /*Command*/) {}
    // A fade frame is about to be shown; Result 0 lets the timer copy it.
    virtual void FadeFrame(TMessage &) {}
    // The fade ended (EK_STOPFADING) and its timer is released.
    virtual void FadeStopped() {}
    // A control whose painting was held repaints when its parent has painted.
    bool WaitsForParent() override { return this->SkinData()->GetUpdating(); }
    void ParentUpdated() override { this->Repaint(); }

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
    // The mouse-over look (FollowHover), the face cross-faded.
    bool HoverFade(const TMessage &Message)
    {
        return FollowHover(this, this->SkinData(), Message, [this](TekAnimatEvent Event) { Fade(Event, false); });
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
            // A DC given (PaintTo's) is painted into, as the framework's
            // controls do; without one, the window's.
            OurPaintHandler(reinterpret_cast<HDC>(Message.WParam));
            return true;
        case WM_PRINT:
            OurPaintHandler(reinterpret_cast<HDC>(Message.WParam));
            return true;
        case WM_ERASEBKGND:
            Message.Result = 0;
            return true;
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
