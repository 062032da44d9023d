/*
 * Builds the face of a glyph button in the skin data's cache bitmap and answers the messages that
 * change it. Measuring and drawing the caption share that bitmap's canvas, so the control's font
 * is put on it before either. The text size feeds the layout, which in turn places both the
 * caption and the glyph. Changed settings mark the cache as out of date, and CacheStale decides
 * whether it counts as such. The window region is handled apart, through regionDirty_ and
 * DropRegion.
 */
#include "sBitBtn.h"

#include <algorithm>
#include "Forms.h"
#include "TypInfo.h"
#include "sBorders.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"
#include "sPublished.h"

namespace {
constexpr int BitBtnCategory = 94;
} // namespace

TsBitBtn::TsBitBtn(TComponent *AOwner) : Inherited(AOwner, BitBtnCategory, false)
{
    // The first face cuts no region until the size or the skin changes.
    regionDirty_ = false;
    clearsUpdating_ = true;
}

void TsBitBtn::AfterConstruction()
{
    Inherited::AfterConstruction();
    TakeFont(SkinData()->FCacheBmp->Canvas());
}

void TsBitBtn::Loaded()
{
    Inherited::Loaded();
    TakeFont(SkinData()->FCacheBmp->Canvas());
    // Default is read after the inherited Loaded, when the stored properties are in place, so the
    // highlight starts from the loaded value.
    defaultHighlight_ = Default();
}

void TsBitBtn::ActionChange(TObject *Sender, bool CheckDefaults)
{
    // The old glyph goes before the inherited handling runs, so that the action's image meets an
    // empty Glyph.
    if (ActionHasImage(Sender) && !Glyph()->Empty())
        Glyph()->Assign(nullptr);
    Inherited::ActionChange(Sender, CheckDefaults);
    if (dynamic_cast<TBasicAction *>(Sender))
        DoActionChanging(this, Sender);
    // A button being destroyed is left out, since a new face would never be shown.
    if (!Destroying(this))
        SkinData()->Invalidate();
}

bool TsBitBtn::LooksDisabled()
{
    // The cast gives null for no action or one that is no TCustomAction; then the inherited answer
    // alone counts.
    auto *action = dynamic_cast<TCustomAction *>(Action());
    return Inherited::LooksDisabled() || (action && !action->Enabled());
}

// ---- published properties ---------------------------------------------------------------------

void TsBitBtn::SetShowFocus(bool Value)
{
    if (Value == showFocus_)
        return;
    showFocus_ = Value;
    SkinData()->Invalidate();
}

// ---- state -------------------------------------------------------------------------------------

// ---- layout ------------------------------------------------------------------------------------

TSize TsBitBtn::TextRectSize()
{
    // Width left for the text: a glyph beside the caption takes its own width and the spacing, one
    // above or below takes none. With Width 100, Margin 4, a 16 wide glyph and Spacing 4, w is 100
    // - 8 - 20 = 72.
    const String caption = Caption();
    int w = 0;
    if (showCaption_ && !caption.empty()) {
        w = Width() - 2 * Margin();
        if ((Layout() == blGlyphLeft || Layout() == blGlyphRight) && GlyphWidth() != 0)
            w -= GlyphWidth() + Spacing();
    }
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    TakeFont(canvas);
    // DT_CALCRECT draws nothing: it takes the right edge as the wrapping width and writes the
    // measured extent back into r. With no width left the call is skipped and the size is zero
    // both ways.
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
    // The layout yields both places at once; the glyph's is dropped here, as ImgRect works it out
    // through GlyphPlace.
    CalcButtonLayout(ClientRect(), TPoint(GlyphWidth(), GlyphHeight()), TextRectSize(), Layout(), alignment_, Margin(),
                     Spacing(), glyphPos, text, DrawTextBiDiModeFlags(0));
    return text;
}

TRect TsBitBtn::ImgRect() { return ButtonGlyphRect(GlyphPlace(TextRectSize(), CurrentState() == 2)); }

// ---- the face ------------------------------------------------------------------------------------

void TsBitBtn::DrawCaption()
{
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    TakeFont(canvas);
    canvas->Brush()->SetStyle(bsClear);
    TRect r = CaptionRect();
    // CaptionRect gives the place of the unpressed caption, so the pressed shift is added here.
    // TsButton has it inside its CaptionRect instead; doing both would move the text twice.
    if (CurrentState() == 2)
        OffsetRect(r, 1, 1);
    DoDrawText(r, GetStringFlags(this, textAlignment_) | DT_EXPANDTABS | (WordWrap() ? DT_WORDBREAK : 0));
    const TsGeneralData *s = SkinData()->Section();
    // The section pointer can be null and is tested before ShowFocus is read from it. The skin,
    // the button's own ShowFocus and a visible, non-empty caption must all agree to a frame.
    if (Enabled() && Focused() && !Caption().empty() && s && s->ShowFocus && showFocus_ && showCaption_) {
        // A negative focusMargin_ draws the frame inside the caption's rectangle.
        InflateRect(r, focusMargin_, focusMargin_);
        FocusRect(canvas, r);
    }
}

void TsBitBtn::PaintFace(const TCacheInfo &CI)
{
    const int state = CurrentState();
    PaintBackground(CI, state);
    // The border is painted either here or at the end of PaintContent, never in both, because the
    // two tests of drawOverBorder_ are opposite.
    if (drawOverBorder_)
        PaintBorder(state);
}

void TsBitBtn::PaintContent()
{
    if (showCaption_)
        DrawCaption();
    // A pressed button shows the pressed image of a glyph that has one.
    const int state = CurrentState();
    const bool active = ControlIsActive(SkinData());
    // Image 2 is for pressed, 1 for active, 0 for the rest; pressed wins when the button is both.
    DrawButtonGlyph(GlyphToDraw(), SkinData()->FCacheBmp.get(), ImgRect(), state == 2 ? 2 : active ? 1 : 0, active);
    if (!drawOverBorder_)
        PaintBorder(state);
}

void TsBitBtn::CacheBuilt()
{
    // The handler gets the cache bitmap and not the window, so what it draws becomes part of the
    // cached face.
    if (OnPaint)
        OnPaint(this, SkinData()->FCacheBmp.get());
}

// Finds a changed Spacing by comparing it with the one last noted. While BGChanged is already set
// the note is left as it is, and the comparison waits for a later call.
bool TsBitBtn::CacheStale()
{
    TsCommonData *sd = SkinData();
    // A new Spacing has no notification of its own.
    if (!sd->BGChanged && Spacing() != paintedSpacing_) {
        sd->BGChanged = true;
        paintedSpacing_ = Spacing();
    }
    // In design mode the cache counts as stale even without a change. With ForceRepaint set, a
    // button in state 0 is reported as up to date whatever the other flags say.
    return (sd->BGChanged || Designing(this)) && (!sd->ForceRepaint || CurrentState() != 0);
}

// ---- the skin and the fade -----------------------------------------------------------------------

bool TsBitBtn::SkinCommand(TMessage &Message)
{
    const int command = VornicCommand(Message.WParam);
    // LParam carries the skin manager that sent the command; one from another manager skips the
    // special cases and goes straight to the inherited handling.
    const bool own = Message.LParam == reinterpret_cast<LPARAM>(SkinData()->GetSkinManager());
    if (own && command == EK_NEWSKIN) {
        regionDirty_ = true;
        // The skinned button draws from the list itself.
        if (HasImages() && Glyph()->Width() > 0)
            Glyph()->Assign(nullptr);
    }
    if (own && command == EK_REMOVESKIN && Destroying(this))
        return false;
    return Inherited::SkinCommand(Message);
}

void TsBitBtn::SkinChanged(int Command)
{
    if (Command == EK_REMOVESKIN) {
        // Undoes the emptying of Glyph in SkinCommand: without a skin the image must be in Glyph
        // again to be seen.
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
            // ForceRepaint is read as it stands before CommonWndProc gets the command; TsButton
            // reads it afterwards.
            if (sd->ForceRepaint)
                PrepareCache();
            CommonWndProc(Message, sd);
            return true;
        }
        return Inherited::SkinnedWndProc(Message);
    case WM_PAINT:
        // WParam may bring a device context to paint into. Without a parent nothing is painted,
        // but the message still ends here.
        if (Parent())
            OurPaintHandler(reinterpret_cast<HDC>(Message.WParam));
        if (Designing(this))
            PassOn(Message);
        return true;
    case WM_UPDATEUISTATE:
        return true;
    case WM_SETFOCUS:
    case CM_ENTER:
        if (Designing(this))
            return false;
        if (!Enabled() || Destroying(this))
            return true;
        TakeFocus(Message);
        return true;
    case WM_KILLFOCUS:
    case CM_EXIT:
        if (Designing(this))
            return false;
        // Cleared ahead of the early return, so a button disabled or hidden while held down does
        // not stay pressed.
        pressed_ = false;
        if (!Enabled() || Destroying(this) || !Visible())
            return true;
        PassFocusLoss(Message);
        if (Skinned())
            ShowUnfocused();
        return true;
    case CM_TEXTCHANGED:
        if (Destroying(this))
            return false;
        sd->Invalidate();
        return true;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        HoverFade(Message);
        return false;
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

// ---- published properties --------------------------------------------------------------------------

static const auto RegisteredTsBitBtn =
    RegisterSkinnedClass<TsBitBtn, TBitBtn, spPaintedControl>("TsBitBtn")
        .Enum("Alignment", &TsBitBtn::Alignment, &TsBitBtn::SetAlignment, taCenter)
        .Int("Blend", &TsBitBtn::Blend, &TsBitBtn::SetBlend, 0)
        .Range(0, 100)
        .Set("DisabledGlyphKind", &TsBitBtn::DisabledGlyphKind, &TsBitBtn::SetDisabledGlyphKind,
             TsDisabledGlyphKind{dgBlended})
        .Bool("Down", &TsBitBtn::Down, &TsBitBtn::SetDown, false)
        .Bool("DrawOverBorder", &TsBitBtn::DrawOverBorder, &TsBitBtn::SetDrawOverBorder, true)
        .Int("FocusMargin", &TsBitBtn::FocusMargin, &TsBitBtn::SetFocusMargin, 1)
        .Range(-MaxControlExtent, MaxControlExtent)
        .Bool("Grayed", &TsBitBtn::Grayed, &TsBitBtn::SetGrayed, false)
        .Int("ImageIndex", &TsBitBtn::ImageIndex, &TsBitBtn::SetImageIndex, -1)
        .Range(-1, INT32_MAX)
        .Object("Images", &TsBitBtn::Images,
                [](TsBitBtn &b, TObject *v) { b.SetImages(dynamic_cast<TCustomImageList *>(v)); })
        .Bool("ShowCaption", &TsBitBtn::ShowCaption, &TsBitBtn::SetShowCaption, true)
        .Bool("ShowFocus", &TsBitBtn::ShowFocus, &TsBitBtn::SetShowFocus, true)
        .Enum("TextAlignment", &TsBitBtn::TextAlignment, &TsBitBtn::SetTextAlignment, taCenter)
        .Int("TextOffset", &TsBitBtn::TextOffset, &TsBitBtn::SetTextOffset, 0)
        .Range(-MaxControlExtent, MaxControlExtent)
        .Bool("WordWrap", &TsBitBtn::WordWrap, &TsBitBtn::SetWordWrap, true);
