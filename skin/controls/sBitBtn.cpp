#include "sBitBtn.h"

#include <algorithm>
#include "Forms.h"
#include "TypInfo.h"
#include "sBorders.h"
#include "sButton.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

namespace {
constexpr int BitBtnCategory = 94;
} // namespace

TsBitBtn::TsBitBtn(TComponent *AOwner) : TsPushButtonBase(AOwner, BitBtnCategory, false)
{
    // The first face cuts no region until the size or the skin changes.
    regionDirty_ = false;
}

void TsBitBtn::AfterConstruction()
{
    TsPushButtonBase::AfterConstruction();
    TakeFont(SkinData()->FCacheBmp->Canvas());
}

void TsBitBtn::Loaded()
{
    TsPushButtonBase::Loaded();
    TakeFont(SkinData()->FCacheBmp->Canvas());
    defaultHighlight_ = Default();
}

// ---- published properties ---------------------------------------------------------------------

void TsBitBtn::CopyListGlyph()
{
    int n = NumGlyphs();
    CopyGlyph(this, SkinData(), imageIndex_, images_, Glyph(), disabledGlyphKind_, n);
    SetNumGlyphs(n);
}

void TsBitBtn::SetDisabledGlyphKind(TsDisabledGlyphKind Value)
{
    if (Value == disabledGlyphKind_)
        return;
    disabledGlyphKind_ = Value;
    if (!Skinned() && HasImages())
        CopyListGlyph();
    SkinData()->Invalidate();
}

void TsBitBtn::SetGrayed(bool Value)
{
    if (Value == grayed_)
        return;
    grayed_ = Value;
    SkinData()->Invalidate();
}

void TsBitBtn::SetBlend(int Value)
{
    Value = std::clamp(Value, 0, 100);
    if (Value == blend_)
        return;
    blend_ = Value;
    SkinData()->Invalidate();
}

void TsBitBtn::SetTextOffset(int Value)
{
    if (Value == textOffset_)
        return;
    textOffset_ = Value;
    SkinData()->Invalidate();
}

void TsBitBtn::SetImageIndex(int Value)
{
    if (Value == imageIndex_)
        return;
    imageIndex_ = Value;
    if (images_)
        CopyListGlyph();
    SkinData()->Invalidate();
}

void TsBitBtn::SetImages(TCustomImageList *Value)
{
    if (Value == images_)
        return;
    if (images_)
        images_->RemoveFreeNotification(this);
    images_ = Value;
    if (images_) {
        images_->FreeNotification(this);
        CopyListGlyph();
    }
    SkinData()->Invalidate();
}

void TsBitBtn::Notification(TComponent *AComponent, TOperation Operation)
{
    TsPushButtonBase::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == images_)
        SetImages(nullptr);
}

void TsBitBtn::SetShowCaption(bool Value)
{
    if (Value == showCaption_)
        return;
    showCaption_ = Value;
    SkinData()->Invalidate();
}

void TsBitBtn::SetShowFocus(bool Value)
{
    if (Value == showFocus_)
        return;
    showFocus_ = Value;
    SkinData()->Invalidate();
}

void TsBitBtn::SetAlignment(TAlignment Value)
{
    if (Value == alignment_)
        return;
    alignment_ = Value;
    SkinData()->Invalidate();
}

void TsBitBtn::SetDrawOverBorder(bool Value)
{
    if (Value == drawOverBorder_)
        return;
    drawOverBorder_ = Value;
    SkinData()->Invalidate();
}

void TsBitBtn::SetTextAlignment(TAlignment Value)
{
    if (Value == textAlignment_)
        return;
    textAlignment_ = Value;
    SkinData()->Invalidate();
}

// ---- state -------------------------------------------------------------------------------------

// ---- layout ------------------------------------------------------------------------------------

int TsBitBtn::GlyphWidth() { return int(ButtonGlyphSize(Glyph(), NumGlyphs(), images_, imageIndex_).cx); }

int TsBitBtn::GlyphHeight() { return int(ButtonGlyphSize(Glyph(), NumGlyphs(), images_, imageIndex_).cy); }

TSize TsBitBtn::TextRectSize()
{
    const String caption = Caption();
    int w = 0;
    if (showCaption_ && !caption.empty()) {
        w = Width() - 2 * Margin();
        if ((Layout() == blGlyphLeft || Layout() == blGlyphRight) && GlyphWidth() != 0)
            w -= GlyphWidth() + Spacing();
    }
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    TakeFont(canvas);
    RECT r{0, 0, std::max(0, w), 0};
    const UINT flags = GetStringFlags(this, textAlignment_) | DT_EXPANDTABS | DT_CALCRECT | (WordWrap() ? DT_WORDBREAK : 0);
    if (w > 0)
        DrawTextA(canvas->Handle(), caption.c_str(), -1, &r, flags);
    return TSize(w > 0 ? r.right - r.left : 0, w > 0 ? r.bottom - r.top : 0);
}

TRect TsBitBtn::CaptionRect()
{
    TPoint glyphPos;
    TRect text;
    CalcButtonLayout(ClientRect(), TPoint(GlyphWidth(), GlyphHeight()), TextRectSize(), Layout(), alignment_, Margin(),
                     Spacing(), glyphPos, text, DrawTextBiDiModeFlags(0));
    return text;
}

TRect TsBitBtn::ImgRect()
{
    TsGlyphPlace p;
    p.Width = Width();
    p.Height = Height();
    p.Glyph = ButtonGlyphSize(Glyph(), NumGlyphs(), images_, imageIndex_);
    p.Text = TextRectSize();
    p.Margin = GenMargin();
    p.Spacing = Spacing();
    p.Captioned = showCaption_ && !Caption().empty();
    p.Layout = Layout();
    p.Alignment = alignment_;
    p.Pressed = CurrentState() == 2;
    return ButtonGlyphRect(p);
}

// ---- the face ------------------------------------------------------------------------------------

void TsBitBtn::DrawCaption()
{
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    TakeFont(canvas);
    canvas->Brush()->SetStyle(bsClear);
    TRect r = CaptionRect();
    if (CurrentState() == 2)
        OffsetRect(r, 1, 1);
    DoDrawText(r, GetStringFlags(this, textAlignment_) | DT_EXPANDTABS | (WordWrap() ? DT_WORDBREAK : 0));
    const TsGeneralData *s = SkinData()->Section();
    if (Enabled() && Focused() && !Caption().empty() && s && s->ShowFocus && showFocus_ && showCaption_) {
        InflateRect(r, focusMargin_, focusMargin_);
        FocusRect(canvas, r);
    }
}

void TsBitBtn::PaintFace(const TCacheInfo &CI)
{
    const int state = CurrentState();
    PaintBackground(CI, state);
    if (drawOverBorder_)
        PaintBorder(state);
}

void TsBitBtn::PaintContent()
{
    if (showCaption_)
        DrawCaption();
    TsButtonGlyph g;
    g.Glyph = Glyph();
    g.NumGlyphs = NumGlyphs();
    g.Images = images_;
    g.ImageIndex = imageIndex_;
    g.Enabled = Enabled();
    g.Grayed = grayed_;
    g.DisabledGlyphKind = disabledGlyphKind_;
    g.Blend = blend_;
    // A pressed button shows the pressed image of a glyph that has one.
    const int state = CurrentState();
    const bool active = ControlIsActive(SkinData());
    DrawButtonGlyph(g, SkinData()->FCacheBmp.get(), ImgRect(), state == 2 ? 2 : active ? 1 : 0, active);
    if (!drawOverBorder_)
        PaintBorder(state);
}

void TsBitBtn::CacheBuilt()
{
    if (OnPaint)
        OnPaint(this, SkinData()->FCacheBmp.get());
}

bool TsBitBtn::CacheStale()
{
    TsCommonData *sd = SkinData();
    // A new Spacing has no notification of its own.
    if (!sd->BGChanged && Spacing() != paintedSpacing_) {
        sd->BGChanged = true;
        paintedSpacing_ = Spacing();
    }
    return (sd->BGChanged || Designing()) && (!sd->ForceRepaint || CurrentState() != 0);
}

// ---- the skin and the fade -----------------------------------------------------------------------

bool TsBitBtn::SkinCommand(TMessage &Message)
{
    const int command = VornicCommand(Message.WParam);
    const bool own = Message.LParam == reinterpret_cast<LPARAM>(SkinData()->GetSkinManager());
    if (own && command == EK_NEWSKIN) {
        regionDirty_ = true;
        // The skinned button draws from the list itself.
        if (HasImages() && Glyph()->Width() > 0)
            Glyph()->Assign(nullptr);
    }
    if (own && command == EK_REMOVESKIN && Destroying())
        return false;
    return TsPushButtonBase::SkinCommand(Message);
}

void TsBitBtn::SkinChanged(int Command)
{
    if (Command == EK_REMOVESKIN) {
        if (HasImages())
            CopyListGlyph();
        DropRegion();
        return;
    }
    regionDirty_ = true;
}

// ---- messages ------------------------------------------------------------------------------------

bool TsBitBtn::SkinnedWndProc(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case SM_VORNICCMD:
        if (VornicCommand(Message.WParam) == EK_SETFORCEREPAINT) {
            if (sd->ForceRepaint)
                PrepareCache();
            CommonWndProc(Message, sd);
            return true;
        }
        return TsPushButtonBase::SkinnedWndProc(Message);
    case WM_PAINT:
        if (Parent())
            OurPaintHandler(reinterpret_cast<HDC>(Message.WParam));
        if (Designing())
            PassOn(Message);
        return true;
    case WM_UPDATEUISTATE:
        return true;
    case WM_SETFOCUS:
    case CM_ENTER:
        if (Designing())
            return false;
        if (!Enabled() || Destroying())
            return true;
        TakeFocus(Message);
        return true;
    case WM_KILLFOCUS:
    case CM_EXIT:
        if (Designing())
            return false;
        pressed_ = false;
        if (!Enabled() || Destroying() || !Visible())
            return true;
        PassFocusLoss(Message);
        if (Skinned())
            ShowUnfocused();
        return true;
    case CM_TEXTCHANGED:
        if (Destroying())
            return false;
        sd->Invalidate();
        return true;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        if (Enabled() && !Designing() && OwnMouseMessage(Message)) {
            const bool entered = Message.Msg == CM_MOUSEENTER;
            if (!entered || !sd->MouseAbove) {
                sd->MouseAbove = entered;
                Fade(entered ? aeMouseEnter : aeMouseLeave, false);
            }
        }
        return false;
    default:
        return TsPushButtonBase::SkinnedWndProc(Message);
    }
}

void TsBitBtn::SkinnedFollowUp(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case WM_SETFONT:
        if (Visible()) {
            sd->FUpdating = false;
            sd->Invalidate();
        }
        break;
    case CM_VISIBLECHANGED:
        if (Destroying())
            break;
        sd->BGChanged = true;
        sd->FUpdating = false;
        if (Visible())
            Repaint();
        break;
    case CM_ENABLEDCHANGED:
        if (Visible() && !Destroying()) {
            sd->FUpdating = false;
            sd->Invalidate();
        }
        break;
    default:
        break;
    }
}

// ---- pressing and clicking -----------------------------------------------------------------------

void TsBitBtn::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    SkinData()->FUpdating = false;
    TsPushButtonBase::MouseDown(Button, Shift, X, Y);
}

void TsBitBtn::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TsCommonData *sd = SkinData();
    if (!sd || !Skinned() || !Enabled() || Designing()) {
        TsPushButtonBase::MouseUp(Button, Shift, X, Y);
        return;
    }
    // A release whose press was not seen is not ours, nor are its hints.
    if (!tracking_ || Destroying())
        return;
    if (Button == mbLeft)
        painted_detail::RestoreHints();
    tracking_ = false;
    if (Button != mbLeft) {
        TsPushButtonBase::MouseUp(Button, Shift, X, Y);
        return;
    }
    // A press fade still under way is cut short.
    if (TsFadeTimer *t = FadeTimer(); t && t->i < t->Iterations) {
        t->SetEnabled(false);
        sd->BGChanged = true;
        Repaint();
    }
    sd->FUpdating = false;
    pressed_ = false;
    if (ClientRect().Contains(TPoint(X, Y)))
        Click();
    if (!Destroying()) {
        regionDirty_ = true;
        try {
            Fade(aeMouseUp, true);
        } catch (...) {
            // The click is delivered; a failure painting the released face
            // is reported, not lost.
            if (Application)
                Application->HandleException(this);
        }
    }
    TsPushButtonBase::MouseUp(Button, Shift, X, Y);
}

void TsBitBtn::CMFocusChanged(TMessage &Message)
{
    if (!Destroying() && Skinned() && Default()) {
        auto *sender = reinterpret_cast<TControl *>(Message.LParam);
        // Another skinned push button with the focus takes the hot look.
        const bool button = dynamic_cast<TsBitBtn *>(sender) || dynamic_cast<TsButton *>(sender);
        SetDefaultHighlight(button ? sender == this : true);
    }
    TsPushButtonBase::CMFocusChanged(Message);
    if (!Destroying() && !Default() && Skinned())
        SetDefaultHighlight(false);
}

// ---- published properties --------------------------------------------------------------------------

static const auto RegisteredTsBitBtn =
    RegisterClassInfo<TsBitBtn, TBitBtn>("TsBitBtn")
        .Object("SkinData", &TsBitBtn::SkinData, nullptr)
        .Enum("Alignment", &TsBitBtn::Alignment, &TsBitBtn::SetAlignment, taCenter)
        .Set("AnimatEvents", &TsBitBtn::AnimatEvents, &TsBitBtn::SetAnimatEvents, TekAnimatEvents{aeGlobalDef})
        .Int("Blend", &TsBitBtn::Blend, &TsBitBtn::SetBlend, 0)
        .Set("DisabledGlyphKind", &TsBitBtn::DisabledGlyphKind, &TsBitBtn::SetDisabledGlyphKind,
             TsDisabledGlyphKind{dgBlended})
        .Set("DisabledKind", &TsBitBtn::DisabledKind, &TsBitBtn::SetDisabledKind, TsDisabledKind{dkBlended})
        .Bool("Down", &TsBitBtn::Down, &TsBitBtn::SetDown, false)
        .Bool("DrawOverBorder", &TsBitBtn::DrawOverBorder, &TsBitBtn::SetDrawOverBorder, true)
        .Int("FocusMargin", &TsBitBtn::FocusMargin, &TsBitBtn::SetFocusMargin, 1)
        .Bool("Grayed", &TsBitBtn::Grayed, &TsBitBtn::SetGrayed, false)
        .Int("ImageIndex", &TsBitBtn::ImageIndex, &TsBitBtn::SetImageIndex, -1)
        .Object("Images", &TsBitBtn::Images,
                [](TsBitBtn &b, TObject *v) { b.SetImages(dynamic_cast<TCustomImageList *>(v)); })
        .Bool("ShowCaption", &TsBitBtn::ShowCaption, &TsBitBtn::SetShowCaption, true)
        .Bool("ShowFocus", &TsBitBtn::ShowFocus, &TsBitBtn::SetShowFocus, true)
        .Enum("TextAlignment", &TsBitBtn::TextAlignment, &TsBitBtn::SetTextAlignment, taCenter)
        .Int("TextOffset", &TsBitBtn::TextOffset, &TsBitBtn::SetTextOffset, 0)
        .Bool("WordWrap", &TsBitBtn::WordWrap, &TsBitBtn::SetWordWrap, true);
