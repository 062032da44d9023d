/*
 * Paints a push button's face into the skin data's cache bitmap and turns focus, caption, hover
 * and skin messages into new faces. The caption goes through three steps: TextRectSize measures
 * it, CaptionRect centres it and DrawCaption draws it with the focus frame. The last measure is
 * kept in measure_ and reused while its inputs stay equal.
 */
#include "sButton.h"

#include "Forms.h"
#include "TypInfo.h"
#include "sBorders.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sPublished.h"

namespace {
constexpr int ButtonCategory = 93;
} // namespace

TsButton::TsButton(TComponent *AOwner) : TsPushButtonBase(AOwner, ButtonCategory, true) {}

void TsButton::AfterConstruction()
{
    TsPushButtonBase::AfterConstruction();
    TakeFont(SkinData()->FCacheBmp->Canvas());
}

void TsButton::Loaded()
{
    TsPushButtonBase::Loaded();
    TakeFont(SkinData()->FCacheBmp->Canvas());
}

void TsButton::ActionChange(TObject *Sender, bool CheckDefaults)
{
    // The inherited handling comes first, so the action's enabled state is set last and stands.
    TsPushButtonBase::ActionChange(Sender, CheckDefaults);
    if (auto *action = dynamic_cast<TCustomAction *>(Sender))
        SetEnabled(action->Enabled());
}

void TsButton::Repaint()
{
    // PaintAtOnce tells whether it did the painting; on false the framework's repaint takes over.
    if (!PaintAtOnce())
        TsPushButtonBase::Repaint();
}

// ---- state -------------------------------------------------------------------------------

// ---- the face ------------------------------------------------------------------------------

void TsButton::PaintFace(const TCacheInfo &CI)
{
    // The state is read once, so background and border show the same one.
    const int state = CurrentState();
    PaintBackground(CI, state);
    PaintBorder(state);
}

TSize TsButton::TextRectSize()
{
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    TakeFont(canvas);
    const String caption = Caption();
    const TFont *f = canvas->Font();
    // Measuring is the slowest part of a face: the last measure serves as
    // long as caption, width, wrapping and font stay.
    TMeasure key{caption, Width(), WordWrap(), f->Name(), f->Height(), f->Style(), TSize()};
    // Size takes no part in the comparison. Anything new that affects the measure must join
    // TMeasure and SameAs, or an outdated size would be returned.
    if (measure_ && measure_->SameAs(key))
        return measure_->Size;
    // An empty caption starts with no width; otherwise two pixels of the width are kept free.
    TRect r(0, 0, caption.empty() ? 0 : Width() - 2, 0);
    const unsigned flags = DT_CALCRECT | DT_EXPANDTABS | DT_CENTER | (WordWrap() ? DT_WORDBREAK : DT_SINGLELINE);
    ekDrawText(canvas->Handle(), caption, r, flags);
    key.Size = TSize(r.Width(), r.Height());
    measure_ = std::move(key);
    return measure_->Size;
}

// Centres the text and widens it by one pixel on the left and two on the right. For a 100 by 25
// button and a 41 by 13 text, dx is 29 and dy is 6, giving (28, 6, 73, 19), or (29, 7, 74, 20)
// when pressed.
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

void TsButton::DrawCaption()
{
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    TakeFont(canvas);
    canvas->Brush()->SetStyle(bsClear);
    TRect r = CaptionRect();
    DoDrawText(r, DT_EXPANDTABS | DT_CENTER | (WordWrap() ? DT_WORDBREAK : 0));
    const TsGeneralData *s = SkinData()->Section();
    // The section can be null, so it is tested before its ShowFocus.
    if (Enabled() && Focused() && !Caption().empty() && s && s->ShowFocus) {
        InflateRect(r, focusMargin_, focusMargin_);
        FocusRect(canvas, r);
    }
}

// ---- the skin and the fade ------------------------------------------------------------------

void TsButton::SkinChanged(int Command)
{
    // Without a skin the region goes at once; after other commands it is only marked, to be cut
    // anew later.
    if (Command == EK_REMOVESKIN) {
        DropRegion();
        return;
    }
    regionDirty_ = true;
}

// ---- messages ----------------------------------------------------------------------------------

bool TsButton::SkinnedWndProc(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case SM_VORNICCMD:
        if (VornicCommand(Message.WParam) == EK_SETFORCEREPAINT) {
            // The command is handled first, so the test below sees ForceRepaint as CommonWndProc
            // leaves it.
            CommonWndProc(Message, sd);
            if (sd->ForceRepaint)
                PrepareCache();
            return true;
        }
        return TsPushButtonBase::SkinnedWndProc(Message);
    case WM_SETFOCUS:
    case CM_ENTER:
        if (Designing(this) || !Visible())
            return false;
        if (!Enabled())
            return true;
        TakeFocus(Message);
        return true;
    case WM_KILLFOCUS:
    case CM_EXIT:
        if (Designing(this) || !Visible())
            return false;
        // Comes before the Enabled test, so a button disabled while held down does not stay
        // pressed.
        pressed_ = false;
        if (!Enabled())
            return false;
        PassFocusLoss(Message);
        ShowUnfocused();
        return true;
    case WM_UPDATEUISTATE:
        Message.Result = 0;
        return true;
    case CM_TEXTCHANGED:
        // Set before Repaint, which would otherwise find the cache with the old caption still
        // valid.
        sd->BGChanged = true;
        Repaint();
        return true;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        HoverFade(Message);
        return false;
    default:
        return TsPushButtonBase::SkinnedWndProc(Message);
    }
}

// ---- published properties ----------------------------------------------------------------------

static const auto RegisteredTsButton =
    RegisterSkinnedClass<TsButton, TButton, spPaintedControl>("TsButton")
        .Bool("Down", &TsButton::Down, &TsButton::SetDown, false)
        .Int("FocusMargin", &TsButton::FocusMargin, &TsButton::SetFocusMargin, 1)
        .Range(-MaxControlExtent, MaxControlExtent)
        .Bool("WordWrap", &TsButton::WordWrap, &TsButton::SetWordWrap, true);
