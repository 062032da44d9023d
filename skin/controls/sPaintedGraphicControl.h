// sPaintedGraphicControl: the windowless half of the skinned-control pattern,
// for the skinned controls that have no window of their own and are painted
// on the canvas their parent hands them (speed buttons, splitters, gauges).
//
// The face is composed in the cached 24-bit image (PrepareCache) when it is
// stale and copied onto the canvas at each Paint. A change of state repaints
// the control alone inside an EK_CHILDREPAINT bracket to its parent
// (GraphRepaint), or cross-fades from the old face to the new one: the fade
// timer (TsAnimTimer) prepares each frame in a bitmap of its own, which Paint
// shows while the timer runs. A skinned control is opaque (it paints its
// parent's background itself); without a skin it is the framework control.
//
// A control derived from it states only what is its own:
//  - PrepareCache: its face (by default the section's face in CurrentState
//    over the parent's image, dimmed when disabled);
//  - CurrentState: 0 normal, 1 hot, 2 pressed;
//  - FaceChanged: a change of its own settings that has no notification
//    and makes the face stale;
//  - SkinnedWndProc / SkinnedFollowUp for its own messages, calling this
//    base's for those it does not take.
#pragma once
#include <windows.h>
#include "Forms.h"
#include "sBlendGraph.h"
#include "sCommonData.h"
#include "sFade.h"
#include "sGraphUtils.h"
#include "sPaintedControl.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

template <class TBase> class TsPaintedGraphicControl : public TsSkinnedControl<TBase> {
    using Inherited = TsSkinnedControl<TBase>;

public:
    TsPaintedGraphicControl(TComponent *AOwner, int Category, const char *Section = "")
        : Inherited(AOwner, Category, Section)
    {
    }
    ~TsPaintedGraphicControl() override
    {
        TsFrameTimer::Release(anim_);
        anim_ = nullptr;
    }

    // ---- published
    // How the disabled face is dimmed; a change repaints.
    TsDisabledKind DisabledKind() const { return disabledKind_; }
    void SetDisabledKind(TsDisabledKind Value)
    {
        if (Value == disabledKind_)
            return;
        disabledKind_ = Value;
        Rebuild();
    }
    // Which mouse events cross-fade (aeGlobalDef: those of GlobalAnimateEvents).
    TekAnimatEvents AnimatEvents() const { return animatEvents_; }
    void SetAnimatEvents(TekAnimatEvents Value) { animatEvents_ = Value; }

    // ---- the pattern
    // 0 normal, 1 hot (under the mouse), 2 pressed.
    virtual int CurrentState() { return ControlIsActive(this->SkinData()) ? 1 : 0; }
    // Composes the face in the cache; BGChanged is cleared.
    virtual void PrepareCache()
    {
        TsCommonData *sd = this->SkinData();
        sd->InitCacheBmp();
        TCacheInfo ci = GetParentCache(sd);
        // A parent whose image is not painted yet: the next paint tries again.
        if (ci.Ready && ci.Bmp && ci.Bmp->Width() == 0)
            return;
        ParentCenterColor = !ci.Ready && this->Parent() ? ColorToRGB(this->Parent()->Color()) : clFuchsia;
        PaintItem(sd, ci, true, CurrentState(), TRect(0, 0, this->Width(), this->Height()),
                  TPoint(this->Left(), this->Top()), sd->FCacheBmp.get(), false);
        CtrlParentColor = clFuchsia;
        PaintDisabledFace(ci);
        ParentCenterColor = clFuchsia;
        sd->BGChanged = false;
    }
    // The running cross-fade, nullptr when none runs.
    TsAnimTimer *AnimTimer() const { return anim_; }
    // Repaints the control alone, its parent told (EK_CHILDREPAINT).
    void GraphRepaint()
    {
        const TComponentState cs = this->ComponentState();
        if (cs.Contains(csCreating) || cs.Contains(csLoading) || Destroying(this))
            return;
        TWinControl *parent = this->Parent();
        if (!parent || !parent->Visible() || !parent->HandleAllocated())
            return;
        SendAMessage(parent, EK_CHILDREPAINT, reinterpret_cast<LPARAM>(this));
        this->Repaint();
        SendAMessage(parent, EK_CHILDREPAINT, 0);
    }

    void AfterConstruction() override
    {
        Inherited::AfterConstruction();
        if (this->SkinData()->Skinned())
            SetOpaque(true);
    }
    void Loaded() override
    {
        Inherited::Loaded();
        if (this->SkinData()->Skinned())
            SetOpaque(true);
    }

    // The face from the cache (or the fade's frame) onto the canvas; the
    // framework's own painting while unskinned.
    void Paint() override
    {
        TsCommonData *sd = this->SkinData();
        // Index -1 is "not looked up"; 0 is a valid section.
        if (TsSkinManager *m = sd->GetSkinManager(); m && m->SkinData && m->SkinData->Active && sd->SkinIndex < 0)
            sd->UpdateIndexes();
        if (!sd->Skinned() || (!this->Visible() && !Designing(this))) {
            TBase::Paint();
            return;
        }
        const int w = this->Width(), h = this->Height();
        if (w < 1 || h < 1 || sd->GetUpdating())
            return;
        HDC dc = this->Canvas()->Handle();
        if (anim_ && anim_->Enabled() && anim_->BmpOut && anim_->BmpOut->Width() == w) {
            BitBlt(dc, 0, 0, w, h, anim_->BmpOut->Canvas()->Handle(), 0, 0, SRCCOPY);
            return;
        }
        const bool changed = FaceChanged();
        sd->BGChanged = sd->BGChanged || changed || sd->Clipped || sd->CacheShort();
        sd->Clipped = sd->RepaintIfMoved();
        if (sd->BGChanged && !sd->ForceRepaint) {
            try {
                PrepareCache();
            } catch (...) {
                // A face that cannot be built is reported, not lost.
                if (Application)
                    Application->HandleException(this);
                return;
            }
        }
        UpdateCorners(sd, 0);
        BitBlt(dc, 0, 0, w, h, sd->FCacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    }

protected:
    // A setting of the control's own changed the face since it was last
    // painted (one that has no notification); asked at each paint.
    virtual bool FaceChanged() { return false; }
    // A property that changes the face: rebuilt and repainted.
    void Rebuild()
    {
        if (this->Visible())
            this->SkinData()->BGChanged = true;
        GraphRepaint();
    }
    // The disabled look of the cache, over the parent's image as CI shows it
    // (or its centre colour).
    void PaintDisabledFace(TCacheInfo CI)
    {
        if (this->Enabled())
            return;
        TsCommonData *sd = this->SkinData();
        CI = GetParentCache(sd);
        ParentCenterColor = clFuchsia;
        if (CI.Ready && CI.Bmp && !sd->RepaintIfMoved() && !sd->ForceRepaint)
            ParentCenterColor = ColorToRGB(CI.Bmp->Canvas()->Pixels(CI.Bmp->Width() / 2, CI.Bmp->Height() / 2));
        BmpDisabledKind(sd->FCacheBmp.get(), disabledKind_, this->Parent(), CI,
                        TPoint(this->Left(), this->Top()));
    }
    // Repaints after a change of state: cross-faded when Allowed and the
    // skin lets it (Clicked: in half the frames), else at once, a fade
    // under way stopped.
    void ChangePaint(bool Clicked, bool Allowed)
    {
        TsCommonData *sd = this->SkinData();
        try {
            const TsGeneralData *s = sd->Section();
            if (Allowed && !aSkinChanging && sd->Skinned() && s && s->FadingEnabled && !FadingForbidden &&
                !sd->BGChanged) {
                sd->BGChanged = true;
                StartAnimation(Clicked);
                return;
            }
            sd->BGChanged = true;
            if (anim_ && anim_->Enabled())
                StopAnimation();
            GraphRepaint();
        } catch (...) {
            if (Application)
                Application->HandleException(this);
        }
    }
    // Repaints after Event, cross-faded when the event and the skin allow it.
    void Fade(TekAnimatEvent Event, bool Clicked) { ChangePaint(Clicked, EventEnabled(Event, animatEvents_)); }
    // The fade under way ends; the face shows at once when a frame was shown.
    void StopAnimation()
    {
        if (!anim_ || Destroying(this) || Designing(this))
            return;
        anim_->SetEnabled(false);
        const bool shown = anim_->Step != 0;
        TsFrameTimer::Release(anim_);
        anim_ = nullptr;
        if (shown) {
            this->SkinData()->BGChanged = true;
            GraphRepaint();
        }
    }
    // The mouse-over look (FollowHover), the face cross-faded.
    bool HoverFade(const TMessage &Message)
    {
        return FollowHover(this, this->SkinData(), Message, [this](TekAnimatEvent Event) { Fade(Event, false); });
    }
    void SetOpaque(bool Value)
    {
        TControlStyle style = this->ControlStyle();
        if (Value)
            style.Include(csOpaque);
        else
            style.Exclude(csOpaque);
        this->SetControlStyle(style);
    }

    bool SkinCommand(TMessage &Message) override
    {
        TsCommonData *sd = this->SkinData();
        const bool own = Message.LParam == reinterpret_cast<LPARAM>(sd->GetSkinManager());
        switch (VornicCommand(Message.WParam)) {
        case EK_NEWSKIN:
            if (!own)
                return false;
            CommonWndProc(Message, sd);
            if (sd->Skinned())
                SetOpaque(true);
            return true;
        case EK_REMOVESKIN:
            if (!own || Destroying(this))
                return false;
            CommonWndProc(Message, sd);
            this->Repaint();
            SetOpaque(false);
            return false;
        case EK_REFRESH:
            if (!own)
                return false;
            CommonWndProc(Message, sd);
            // Painted with its parent when the message loop gets to it.
            if (this->Visible())
                this->Invalidate();
            return true;
        default:
            return Inherited::SkinCommand(Message);
        }
    }

    bool SkinnedWndProc(TMessage &Message) override
    {
        TsCommonData *sd = this->SkinData();
        switch (Message.Msg) {
        case SM_VORNICCMD:
            switch (VornicCommand(Message.WParam)) {
            case EK_SETFORCEREPAINT:
                CommonWndProc(Message, sd);
                if (sd->ForceRepaint)
                    PrepareCache();
                return true;
            case EK_ISUPDATING:
                if (sd->GetUpdating())
                    Message.LParam = 1;
                return false;
            case EK_SECTIONCHANGED:
                GraphRepaint();
                return true;
            case EK_STOPFADING:
                StopAnimation();
                return true;
            default:
                return false;
            }
        case WM_SIZE:
        case WM_WINDOWPOSCHANGED:
            if (this->Visible())
                sd->BGChanged = true;
            return false;
        case WM_ERASEBKGND:
            return true;
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            HoverFade(Message);
            return false;
        default:
            return false;
        }
    }

    void SkinnedFollowUp(TMessage &Message) override
    {
        switch (Message.Msg) {
        case CM_VISIBLECHANGED:
            this->Perform(CM_MOUSELEAVE, 0, 0);
            break;
        case CM_ENABLEDCHANGED:
            if (this->Visible() || Designing(this)) {
                if (this->Visible())
                    this->SkinData()->BGChanged = true;
                GraphRepaint();
            }
            break;
        case WM_MOVE:
            if (Designing(this) && !this->SkinData()->GetUpdating())
                this->Repaint();
            break;
        case WM_SIZE:
        case WM_WINDOWPOSCHANGED:
            if (Designing(this) && !this->SkinData()->GetUpdating())
                GraphRepaint();
            break;
        default:
            break;
        }
    }

private:
    void StartAnimation(bool Clicked)
    {
        if (Designing(this))
            return;
        TsCommonData *sd = this->SkinData();
        int start = 1;
        if (anim_) {
            // An interrupted fade resumes from the mirrored frame.
            start = std::max(1, anim_->Iterations - anim_->Step);
            TsFrameTimer::Release(anim_);
            anim_ = nullptr;
        }
        const TsGeneralData *s = sd->Section();
        if (!s || !s->FadingEnabled || FadingForbidden || !sd->FCacheBmp)
            return;
        anim_ = new TsAnimTimer(this);
        anim_->SetOwnerData(sd);
        if (Clicked)
            anim_->Iterations /= 2;
        anim_->Step = start;
        anim_->BmpFrom = std::make_unique<TBitmap>(0, 0, pf24bit);
        anim_->BmpFrom->Assign(sd->FCacheBmp.get());
        PrepareCache();
        UpdateCorners(sd, 1);
        anim_->SetEnabled(true);
        anim_->DoFade();
    }

    TsAnimTimer *anim_ = nullptr;
    TsDisabledKind disabledKind_ = {dkBlended};
    TekAnimatEvents animatEvents_ = {aeGlobalDef};
};
