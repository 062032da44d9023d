#include "sButton.h"

#include "Forms.h"
#include "TypInfo.h"
#include "sBorders.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

namespace {
constexpr int ButtonCategory = 93;
} // namespace

TsButton::TsButton(TComponent *AOwner) : TsPaintedControl(AOwner, ButtonCategory)
{
    TControlStyle style = ControlStyle();
    style.Exclude(csOpaque);
    SetControlStyle(style);
    SetWordWrap(true);
}

TsButton::~TsButton()
{
    // The region is the button's until the window takes it.
    pendingRegion_.Reset(nullptr);
}

void TsButton::AfterConstruction()
{
    TsPaintedControl::AfterConstruction();
    TakeFont(SkinData()->FCacheBmp->Canvas());
}

void TsButton::Loaded()
{
    TsPaintedControl::Loaded();
    TakeFont(SkinData()->FCacheBmp->Canvas());
}

void TsButton::SetDown(bool Value)
{
    if (Value == down_)
        return;
    down_ = Value;
    pressed_ = Value;
    regionDirty_ = true;
    SkinData()->BGChanged = true;
    Repaint();
}

void TsButton::Repaint()
{
    if (!PaintAtOnce())
        TsPaintedControl::Repaint();
}

// ---- state -------------------------------------------------------------------------------

bool TsButton::ShowsPressed()
{
    return Down() && (SkinData()->MouseAbove || !ControlState().Contains(csLButtonDown));
}

int TsButton::CurrentState()
{
    if (ShowsPressed())
        return 2;
    if (ControlIsActive(SkinData()) || defaultHighlight_ || (Designing() && Default()))
        return 1;
    return 0;
}

bool TsButton::HotCaption()
{
    return ControlIsActive(SkinData()) || defaultHighlight_ || (Designing() && Default()) || Down();
}

void TsButton::SetDefaultHighlight(bool Value)
{
    if (Value == defaultHighlight_)
        return;
    defaultHighlight_ = Value;
    SkinData()->Invalidate();
}

// ---- the face ------------------------------------------------------------------------------

void TsButton::PaintFace(const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    TBitmap *cache = sd->FCacheBmp.get();
    const int state = CurrentState();
    PaintItemBG(sd, CI, state, TRect(0, 0, Width(), Height()), TPoint(Left(), Top()), cache);
    if (regionDirty_)
        pendingRegion_.Reset(CreateRectRgn(0, 0, Width(), Height()));
    TsSkinManager *m = sd->GetSkinManager();
    if (m && m->IsValidImgIndex(sd->BorderIndex))
        PaintRgnBorder(cache, pendingRegion_.Get(), true, m->Masks[std::size_t(sd->BorderIndex)], state);
}

void TsButton::TakeFont(TCanvas *Canvas) { painted_detail::TakeFont(Canvas, Font()); }

TSize TsButton::TextRectSize()
{
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    TakeFont(canvas);
    const String caption = Caption();
    const TFont *f = canvas->Font();
    // Measuring is the slowest part of a face: the last measure serves as
    // long as caption, width, wrapping and font stay.
    TMeasure key{caption, Width(), WordWrap(), f->Name(), f->Height(), f->Style(), TSize()};
    if (measure_ && measure_->SameAs(key))
        return measure_->Size;
    TRect r(0, 0, caption.empty() ? 0 : Width() - 2, 0);
    const unsigned flags = DT_CALCRECT | DT_EXPANDTABS | DT_CENTER | (WordWrap() ? DT_WORDBREAK : DT_SINGLELINE);
    ekDrawText(canvas->Handle(), caption, r, flags);
    key.Size = TSize(r.Width(), r.Height());
    measure_ = std::move(key);
    return measure_->Size;
}

TRect TsButton::CaptionRect()
{
    const TSize size = TextRectSize();
    const int dx = (Width() - int(size.cx)) / 2;
    const int dy = (Height() - int(size.cy)) / 2;
    TRect r(dx - 1, dy, Width() - dx + 2, Height() - dy);
    if (ShowsPressed())
        OffsetRect(r, 1, 1);
    return r;
}

void TsButton::DoDrawText(TRect &R, UINT Flags)
{
    TsCommonData *sd = SkinData();
    TCanvas *canvas = sd->FCacheBmp->Canvas();
    TakeFont(canvas);
    // The canvas holds the button's font already.
    const TControlText text{sd->GetSkinManager(), sd->SkinIndex, sd->SkinSection(), nullptr, sd->CustomFont()};
    const String caption = Caption();
    WriteControlText(canvas, caption.c_str(), true, R, DrawTextBiDiModeFlags(Flags), text, HotCaption());
}

void TsButton::DrawCaption()
{
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    TakeFont(canvas);
    canvas->Brush()->SetStyle(bsClear);
    TRect r = CaptionRect();
    DoDrawText(r, DT_EXPANDTABS | DT_CENTER | (WordWrap() ? DT_WORDBREAK : 0));
    const TsGeneralData *s = SkinData()->Section();
    if (Enabled() && Focused() && !Caption().empty() && s && s->ShowFocus) {
        InflateRect(r, focusMargin_, focusMargin_);
        FocusRect(canvas, r);
    }
}

void TsButton::ApplyRegion()
{
    if (Designing() || ControlState().Contains(csAlignmentNeeded) || !HandleAllocated())
        return;
    if (pendingRegion_.Get()) {
        // Once handed over, the region belongs to the window.
        if (SetWindowRgn(WindowHandle(), pendingRegion_.Get(), FALSE))
            pendingRegion_.Release();
    }
    regionDirty_ = false;
}

void TsButton::AfterCacheReady()
{
    if (!regionDirty_)
        return;
    UpdateCorners(SkinData(), CurrentState());
    ApplyRegion();
}

// ---- the skin and the fade ------------------------------------------------------------------

void TsButton::SkinChanged(int Command)
{
    if (Command == EK_REMOVESKIN) {
        pendingRegion_.Reset(nullptr);
        if (HandleAllocated())
            SetWindowRgn(WindowHandle(), nullptr, FALSE);
        return;
    }
    regionDirty_ = true;
}

void TsButton::FadeStopped()
{
    // The region of the new state was built with the fade's new face and
    // waited while the frames were shown: the window takes it now.
    if (regionDirty_ && pendingRegion_.Get() && Skinned())
        ApplyRegion();
}

// ---- messages ----------------------------------------------------------------------------------

void TsButton::WndProc(TMessage &Message)
{
    // Losing the focus while being destroyed changes nothing worth painting.
    if (Message.Msg == WM_KILLFOCUS && ComponentState().Contains(csDestroying))
        return;
    TsPaintedControl::WndProc(Message);
}

bool TsButton::SkinnedWndProc(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case SM_VORNICCMD:
        if (VornicCommand(Message.WParam) == EK_SETFORCEREPAINT) {
            CommonWndProc(Message, sd);
            if (sd->ForceRepaint)
                PrepareCache();
            return true;
        }
        return TsPaintedControl::SkinnedWndProc(Message);
    case WM_MOVE:
        if (const TsGeneralData *s = sd->Section();
            s && (s->Transparency > 0 || (s->HotTransparency > 0 && ControlIsActive(sd)))) {
            sd->BGChanged = true;
            Repaint();
        }
        return false;
    case WM_SIZE:
        regionDirty_ = true;
        return false;
    case WM_SETFOCUS:
    case CM_ENTER:
        if (Designing() || !Visible())
            return false;
        if (!Enabled())
            return true;
        {
            painted_detail::TRedrawOff off(WindowHandle());
            PassOn(Message);
        }
        if (FadeTimer())
            FadeTimer()->Change();
        else
            sd->Invalidate();
        return true;
    case WM_KILLFOCUS:
    case CM_EXIT:
        if (Designing() || !Visible())
            return false;
        pressed_ = false;
        if (!Enabled())
            return false;
        StopFade();
        {
            painted_detail::TRedrawOff off(WindowHandle());
            PassOn(Message);
        }
        sd->Focused = false;
        regionDirty_ = true;
        sd->Invalidate();
        return true;
    case WM_ENABLE:
    case BM_SETSTATE:
    case CN_DRAWITEM:
    case CN_CTLCOLORBTN:
        return true;
    case WM_WINDOWPOSCHANGED:
        // Only a move or a new size: handing the window its region sends
        // this message too, and must not make the face stale again.
        if (const auto *wp = reinterpret_cast<const WINDOWPOS *>(Message.LParam);
            !wp || (wp->flags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE)) {
            regionDirty_ = true;
            sd->BGChanged = true;
        }
        return false;
    case WM_UPDATEUISTATE:
        Message.Result = 0;
        return true;
    case CM_DIALOGCHAR:
        if (Enabled() && Focused() && Message.WParam == VK_SPACE) {
            StopFade();
            pressed_ = true;
            regionDirty_ = true;
            sd->BGChanged = true;
            Repaint();
        }
        return false;
    case CM_TEXTCHANGED:
        sd->BGChanged = true;
        Repaint();
        return true;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        if (Enabled() && !Designing() && OwnMouseMessage(Message)) {
            const bool entered = Message.Msg == CM_MOUSEENTER;
            sd->MouseAbove = entered;
            Fade(entered ? aeMouseEnter : aeMouseLeave, false);
        }
        return false;
    case CM_UIACTIVATE:
        sd->FUpdating = false;
        return false;
    default:
        return TsPaintedControl::SkinnedWndProc(Message);
    }
}

void TsButton::SkinnedFollowUp(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case WM_SETFONT:
        sd->FUpdating = false;
        sd->Invalidate();
        break;
    case CM_VISIBLECHANGED:
        sd->BGChanged = true;
        if (Visible())
            Repaint();
        break;
    case CM_ENABLEDCHANGED:
        if (Visible()) {
            sd->FUpdating = false;
            sd->Invalidate();
        }
        break;
    default:
        break;
    }
}

// ---- pressing and clicking -------------------------------------------------------------------

void TsButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TsCommonData *sd = SkinData();
    if (Skinned() && Enabled() && !Designing()) {
        // Hints stay off while the button is held.
        if (Button == mbLeft)
            painted_detail::StoreHints();
        tracking_ = true;
        if (Button == mbLeft && !Down()) {
            pressed_ = true;
            regionDirty_ = true;
            sd->FUpdating = sd->GetUpdating();
            Fade(aeMouseDown, true);
        }
    }
    TsPaintedControl::MouseDown(Button, Shift, X, Y);
}

void TsButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TsCommonData *sd = SkinData();
    if (!sd || !Skinned() || !Enabled() || Designing()) {
        TsPaintedControl::MouseUp(Button, Shift, X, Y);
        return;
    }
    // A release whose press was not seen is not ours, and neither are the
    // hints it did not switch off.
    if (!tracking_ || ComponentState().Contains(csDestroying))
        return;
    if (Button == mbLeft)
        painted_detail::RestoreHints();
    tracking_ = false;
    if (Button != mbLeft) {
        TsPaintedControl::MouseUp(Button, Shift, X, Y);
        return;
    }
    // A press fade still under way is cut short: the pressed face shows at once.
    if (TsFadeTimer *t = FadeTimer(); t && t->i < t->Iterations) {
        t->SetEnabled(false);
        sd->BGChanged = true;
        Repaint();
    }
    pressed_ = false;
    if (ClientRect().Contains(TPoint(X, Y)))
        Click();
    regionDirty_ = true;
    try {
        Fade(aeMouseUp, true);
    } catch (...) {
        // The click is delivered; a failure painting the released face is
        // reported, not lost.
        if (Application)
            Application->HandleException(this);
    }
    TsPaintedControl::MouseUp(Button, Shift, X, Y);
}

void TsButton::WMKeyUp(TMessage &Message)
{
    if (Message.WParam == VK_SPACE && Skinned() && Down()) {
        pressed_ = false;
        regionDirty_ = true;
        SkinData()->BGChanged = true;
        Repaint();
        Click();
    }
    TsPaintedControl::WMKeyUp(Message);
}

void TsButton::CMFocusChanged(TMessage &Message)
{
    if (ComponentState().Contains(csDestroying)) {
        TsPaintedControl::CMFocusChanged(Message);
        return;
    }
    auto *sender = reinterpret_cast<TControl *>(Message.LParam);
    if (Skinned() && Default()) {
        // Another skinned push button with the focus takes the Enter key and
        // the hot look; any other control leaves both to the default button.
        const bool button = dynamic_cast<TsButton *>(sender) || IsKindOf(sender, "TsBitBtn");
        SetDefaultHighlight(button ? sender == this : true);
    }
    TsPaintedControl::CMFocusChanged(Message);
    if (!Default() && Skinned())
        SetDefaultHighlight(false);
}

// ---- published properties ----------------------------------------------------------------------

static const auto RegisteredTsButton =
    RegisterClassInfo<TsButton, TButton>("TsButton")
        .Object("SkinData", &TsButton::SkinData, nullptr)
        .Set("AnimatEvents", &TsButton::AnimatEvents, &TsButton::SetAnimatEvents, TekAnimatEvents{aeGlobalDef})
        .Set("DisabledKind", &TsButton::DisabledKind, &TsButton::SetDisabledKind, TsDisabledKind{dkBlended})
        .Bool("Down", &TsButton::Down, &TsButton::SetDown, false)
        .Int("FocusMargin", &TsButton::FocusMargin, &TsButton::SetFocusMargin, 1)
        .Bool("WordWrap", &TsButton::WordWrap, &TsButton::SetWordWrap, true);
