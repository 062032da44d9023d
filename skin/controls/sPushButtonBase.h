// sPushButtonBase: what the skinned push buttons share.
// The plain push button and the glyph button press, hold the default
// highlight, pick their state and hand their window the region cut to the
// border image in the same way; this base keeps that state in one place.
// Each button adds its own face, its own focus and mouse handling and its
// own published properties.
#pragma once
#include <windows.h>
#include "ActnList.h"
#include "sBorders.h"
#include "sPaintedControl.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

// Marks every skinned push button: a Default button leaves the hot look and
// the Enter key to another one that takes the focus.
class TsPushButtonMark {
public:
    virtual ~TsPushButtonMark() = default;
};

template <class TBase> class TsPushButtonBase : public TsPaintedControl<TBase>, public TsPushButtonMark {
    using Inherited = TsPaintedControl<TBase>;

public:
    // SkinnedCheck is what the button asks its skin data when it asks
    // whether it is skinned.
    TsPushButtonBase(TComponent *AOwner, int Category, bool SkinnedCheck)
        : Inherited(AOwner, Category), skinnedCheck_(SkinnedCheck)
    {
        TControlStyle style = this->ControlStyle();
        style.Exclude(csOpaque);
        this->SetControlStyle(style);
        this->SetWordWrap(true);
    }
    // The region is the button's until the window takes it.
    ~TsPushButtonBase() override { pendingRegion_.Reset(nullptr); }

    // The pressed look: held by the mouse or the space key, or latched by
    // the program (SetDown).
    bool Down() const { return pressed_ || down_; }
    void SetDown(bool Value)
    {
        if (Value == down_)
            return;
        down_ = Value;
        pressed_ = Value;
        regionDirty_ = true;
        this->SkinData()->BGChanged = true;
        this->Repaint();
    }
    // Distance of the focus frame from the caption (negative: inside it);
    // takes effect at the next repaint.
    int FocusMargin() const { return focusMargin_; }
    void SetFocusMargin(int Value) { focusMargin_ = Value; }

    int CurrentState() override
    {
        if (ShowsPressed())
            return 2;
        if (ControlIsActive(this->SkinData()) || defaultHighlight_ || (Designing(this) && this->Default()))
            return 1;
        return 0;
    }
    // A Default button shown hot because no other skinned push button holds
    // the focus.
    bool DefaultHighlight() const { return defaultHighlight_; }

    void WndProc(TMessage &Message) override
    {
        // Losing the focus while being destroyed changes nothing worth painting.
        if (Message.Msg == WM_KILLFOCUS && Destroying(this))
            return;
        Inherited::WndProc(Message);
    }

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        TsCommonData *sd = this->SkinData();
        if (clearsUpdating_)
            sd->FUpdating = false;
        if (Skinned() && this->Enabled() && !Designing(this)) {
            // Hints stay off while the button is held.
            if (Button == mbLeft)
                painted_detail::StoreHints();
            tracking_ = true;
            if (Button == mbLeft && !Down()) {
                pressed_ = true;
                regionDirty_ = true;
                sd->FUpdating = sd->GetUpdating();
                this->Fade(aeMouseDown, true);
            }
        }
        Inherited::MouseDown(Button, Shift, X, Y);
    }

    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        TsCommonData *sd = this->SkinData();
        if (!sd || !Skinned() || !this->Enabled() || Designing(this)) {
            Inherited::MouseUp(Button, Shift, X, Y);
            return;
        }
        // A release whose press was not seen is not ours, and neither are the
        // hints it did not switch off.
        if (!tracking_ || Destroying(this))
            return;
        if (Button == mbLeft)
            painted_detail::RestoreHints();
        tracking_ = false;
        if (Button != mbLeft) {
            Inherited::MouseUp(Button, Shift, X, Y);
            return;
        }
        // A press fade still under way is cut short: the pressed face shows at once.
        if (TsFadeTimer *t = this->FadeTimer(); t && t->i < t->Iterations) {
            t->SetEnabled(false);
            sd->BGChanged = true;
            this->Repaint();
        }
        if (clearsUpdating_)
            sd->FUpdating = false;
        pressed_ = false;
        if (this->ClientRect().Contains(TPoint(X, Y)))
            this->Click();
        if (!Destroying(this)) {
            regionDirty_ = true;
            try {
                this->Fade(aeMouseUp, true);
            } catch (...) {
                // The click is delivered; a failure painting the released face
                // is reported, not lost.
                if (Application)
                    Application->HandleException(this);
            }
        }
        Inherited::MouseUp(Button, Shift, X, Y);
    }

    void CMFocusChanged(TMessage &Message) override
    {
        if (!Destroying(this) && Skinned() && this->Default()) {
            auto *sender = reinterpret_cast<TControl *>(Message.LParam);
            // Another skinned push button with the focus takes the Enter key
            // and the hot look; any other control leaves both to the default
            // button.
            const bool button = dynamic_cast<TsPushButtonMark *>(sender) != nullptr;
            SetDefaultHighlight(button ? sender == this : true);
        }
        Inherited::CMFocusChanged(Message);
        if (!Destroying(this) && !this->Default() && Skinned())
            SetDefaultHighlight(false);
    }

    void WMKeyUp(TMessage &Message) override
    {
        if (Message.WParam == VK_SPACE && this->SkinData() && Skinned() && Down()) {
            pressed_ = false;
            regionDirty_ = true;
            this->SkinData()->BGChanged = true;
            this->Repaint();
            this->Click();
        }
        Inherited::WMKeyUp(Message);
    }

protected:
    using TPendingRegion = painted_detail::TPendingRegion;

    bool Skinned() const { return this->SkinData()->Skinned(skinnedCheck_); }

    // The pressed look shows: down, and the pointer over the button or the
    // left button not held on it.
    bool ShowsPressed()
    {
        return Down() && (this->SkinData()->MouseAbove || !this->ControlState().Contains(csLButtonDown));
    }
    // The caption is drawn in the hot colours.
    bool HotCaption()
    {
        return ControlIsActive(this->SkinData()) || defaultHighlight_ || (Designing(this) && this->Default()) || Down();
    }
    void SetDefaultHighlight(bool Value)
    {
        if (Value == defaultHighlight_)
            return;
        defaultHighlight_ = Value;
        this->SkinData()->Invalidate();
    }
    // The cache canvas takes the button's font (when it differs).
    void TakeFont(TCanvas *Canvas) { painted_detail::TakeFont(Canvas, this->Font()); }
    // The caption into the face in the cache, in the section's colours for
    // the hot or normal look; the canvas holds the button's font.
    virtual void DoDrawText(TRect &R, UINT Flags)
    {
        TsCommonData *sd = this->SkinData();
        TCanvas *canvas = sd->FCacheBmp->Canvas();
        TakeFont(canvas);
        const TControlText text{sd->GetSkinManager(), sd->SkinIndex, sd->SkinSection(), nullptr, sd->CustomFont()};
        const String caption = this->Caption();
        WriteControlText(canvas, caption.c_str(), true, R, this->DrawTextBiDiModeFlags(Flags), text, HotCaption());
    }

    // The state's background on the cache, and a fresh region to cut when
    // the old one is stale.
    void PaintBackground(const TCacheInfo &CI, int State)
    {
        TsCommonData *sd = this->SkinData();
        PaintItemBG(sd, CI, State, TRect(0, 0, this->Width(), this->Height()), TPoint(this->Left(), this->Top()),
                    sd->FCacheBmp.get());
        if (regionDirty_)
            pendingRegion_.Reset(CreateRectRgn(0, 0, this->Width(), this->Height()));
    }
    // The border image, drawn over the face with the pending region cut.
    void PaintBorder(int State)
    {
        TsCommonData *sd = this->SkinData();
        TsSkinManager *m = sd->GetSkinManager();
        if (m && m->IsValidImgIndex(sd->BorderIndex))
            PaintRgnBorder(sd->FCacheBmp.get(), pendingRegion_.Get(), true, m->Masks[std::size_t(sd->BorderIndex)],
                           State, TSize(this->Width(), this->Height()));
        cornersStale_ = true;
    }

    // The focus message reaches the native button with its drawing held (so
    // that it cannot paint over the skinned face); the focused face follows
    // by the fade or at once.
    void TakeFocus(TMessage &Message)
    {
        {
            TDrawingHold held(this->WindowHandle());
            this->PassOn(Message);
        }
        if (this->FadeTimer())
            this->FadeTimer()->Change();
        else
            this->SkinData()->Invalidate();
    }
    // The losing message reaches the native button with redrawing off and
    // no fade under way.
    void PassFocusLoss(TMessage &Message)
    {
        this->StopFade();
        TDrawingHold held(this->WindowHandle());
        this->PassOn(Message);
    }
    void ShowUnfocused()
    {
        TsCommonData *sd = this->SkinData();
        sd->Focused = false;
        regionDirty_ = true;
        sd->Invalidate();
    }

    // The window takes the pending region (region-dirty step of the paint).
    void ApplyRegion()
    {
        if (Designing(this) || this->ControlState().Contains(csAlignmentNeeded) || !this->HandleAllocated())
            return;
        HWND wnd = this->WindowHandle();
        if (HRGN region = pendingRegion_.Get()) {
            // The same shape again changes nothing on screen: keep the window's.
            // A window this button never shaped has none to compare (the
            // question goes to the window system).
            bool same = false;
            if (shaped_) {
                HRGN current = CreateRectRgn(0, 0, 0, 0);
                same = GetWindowRgn(wnd, current) != ERROR && EqualRgn(current, region);
                DeleteObject(current);
            }
            if (same) {
                pendingRegion_.Reset(nullptr);
            } else if (SetWindowRgn(wnd, region, FALSE)) {
                // Once handed over, the region belongs to the window. The
                // corners it cut away show the parent again: without this the
                // parent never repaints them and they keep stale pixels. A
                // parent not on screen (its form not shown yet, or its
                // drawing held) has nothing to repaint: the system keeps no
                // update region for it.
                pendingRegion_.Release();
                shaped_ = true;
                if (HWND parent = GetParent(wnd); parent && IsWindowVisible(parent)) {
                    RECT r;
                    GetWindowRect(wnd, &r);
                    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&r), 2);
                    InvalidateRect(parent, &r, TRUE);
                }
            }
        }
        regionDirty_ = false;
    }
    // Without a skin the window has no region.
    void DropRegion()
    {
        pendingRegion_.Reset(nullptr);
        if (this->HandleAllocated())
            SetWindowRgn(this->WindowHandle(), nullptr, FALSE);
        shaped_ = false;
    }

    void AfterCacheReady() override
    {
        // The corners that the window's region cuts away on screen show the
        // parent in the face itself as well, for a print (which has no
        // region): after every new border, not only a new region.
        if (!regionDirty_ && !cornersStale_)
            return;
        cornersStale_ = false;
        UpdateCorners(this->SkinData(), CurrentState());
        if (regionDirty_)
            ApplyRegion();
    }
    void FadeStopped() override
    {
        // The region of the new state was built with the fade's new face and
        // waited while the frames were shown: the window takes it now.
        if (regionDirty_ && pendingRegion_.Get() && Skinned())
            ApplyRegion();
    }

    // What follows the framework's handling of a message alike for both
    // buttons.
    void SkinnedFollowUp(TMessage &Message) override
    {
        TsCommonData *sd = this->SkinData();
        switch (Message.Msg) {
        case WM_SETFONT:
            sd->FUpdating = false;
            sd->Invalidate();
            break;
        case CM_VISIBLECHANGED:
            if (Destroying(this))
                break;
            sd->BGChanged = true;
            if (clearsUpdating_)
                sd->FUpdating = false;
            if (this->Visible())
                this->Repaint();
            break;
        case CM_ENABLEDCHANGED:
            if (this->Visible() && !Destroying(this)) {
                sd->FUpdating = false;
                sd->Invalidate();
            }
            break;
        case CM_ACTIONUPDATE:
            // The action's enabled state, also where the link left it alone.
            if (auto *action = dynamic_cast<TCustomAction *>(this->Action()))
                this->SetEnabled(action->Enabled());
            break;
        default:
            break;
        }
    }

    // The messages both buttons answer alike; the rest go to the painted
    // control.
    bool SkinnedWndProc(TMessage &Message) override
    {
        TsCommonData *sd = this->SkinData();
        switch (Message.Msg) {
        case WM_ENABLE:
        case BM_SETSTATE:
        case CN_DRAWITEM:
        case CN_CTLCOLORBTN:
            return true;
        case WM_MOVE:
            if (const TsGeneralData *s = sd->Section();
                s && (s->Transparency > 0 || (s->HotTransparency > 0 && ControlIsActive(sd)))) {
                sd->BGChanged = true;
                this->Repaint();
            }
            return false;
        case WM_SIZE:
            regionDirty_ = true;
            return false;
        case WM_WINDOWPOSCHANGED:
            // Only a move or a new size: handing the window its region sends
            // this message too, and must not make the face stale again.
            if (const auto *wp = reinterpret_cast<const WINDOWPOS *>(Message.LParam);
                !wp || (wp->flags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE)) {
                regionDirty_ = true;
                sd->BGChanged = true;
            }
            return false;
        case CM_DIALOGCHAR:
            if (this->Enabled() && this->Focused() && Message.WParam == VK_SPACE) {
                this->StopFade();
                pressed_ = true;
                regionDirty_ = true;
                sd->BGChanged = true;
                this->Repaint();
            }
            return false;
        case CM_UIACTIVATE:
            sd->FUpdating = false;
            return false;
        default:
            return Inherited::SkinnedWndProc(Message);
        }
    }

    bool tracking_ = false;
    bool pressed_ = false;
    bool regionDirty_ = true;
    // A border was painted since the corners last took the parent's background.
    bool cornersStale_ = true;
    // The button has given its window a shape of its own (until the shape
    // is dropped): only then can the window's shape equal the next one.
    bool shaped_ = false;
    bool down_ = false;
    bool defaultHighlight_ = false;
    int focusMargin_ = 1;
    // A press, a release and a show let go of an update lock left behind
    // (the glyph button's way).
    bool clearsUpdating_ = false;
    TPendingRegion pendingRegion_;

private:
    bool skinnedCheck_;
};
