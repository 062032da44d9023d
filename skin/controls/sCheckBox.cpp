/*
 * Computes where a check control's glyph and caption go, and supplies what the check box adds to
 * the shared template: an image list as glyph source, the skin image for a state, and its own
 * handling of state changes. The template calls back into these overrides when it sizes or paints,
 * so the setters only store a value, refit and invalidate. A state change passes through
 * SetChecked and the CM_CHANGED case, and the table at the end publishes the properties by name.
 */
#include "sCheckBox.h"

#include <algorithm>
#include "TypInfo.h"
#include "sPublished.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

// ---- Layout ----------------------------------------------------------------------------

TRect CheckGlyphRect(int Width, int Height, TSize GlyphSize, int Margin, bool RightJustify)
{
    const int w = int(GlyphSize.cx), h = int(GlyphSize.cy);
    // A height of 18 and a glyph of 13 give top 2, with the odd pixel below; a glyph taller than
    // the control gets a top of zero or less.
    const int top = (Height - h) / 2;
    if (RightJustify)
        return TRect(Margin, top, Margin + w, top + h);
    return TRect(Width - w - Margin, top, Width - Margin, top + h);
}

TRect CheckTextRect(int Width, int Height, const TRect &Glyph, int Margin, int TextIndent, bool RightJustify)
{
    // With a glyph 13 wide, indent 0 and margin 2, dx is 19: in a width of 100 the caption spans
    // 19 to 96, or 2 to 79 when the glyph is on the right.
    const int dx = Glyph.Width() + TextIndent + Margin + 4;
    if (RightJustify)
        return TRect(dx, Margin, Width - Margin - 2, Height - Margin);
    return TRect(Margin, Margin, Width - dx - 2, Height - Margin);
}

TSize CheckAutoSize(TSize Glyph, TSize Text, bool HasCaption, int Margin, int TextIndent)
{
    // Glyph 13 x 13, text 50 x 15, margin 2 and indent 0 give 75 x 21; without a caption, 17 x 15.
    // The vertical margins count towards the text, not the glyph.
    const int w = int(Glyph.cx) + 2 * Margin + (HasCaption ? int(Text.cx) + TextIndent + 8 : 0);
    const int h = std::max(int(Glyph.cy), (HasCaption ? int(Text.cy) : 0) + 2 * Margin) + 2;
    return TSize(w, h);
}

namespace check_detail {

TSize GlyphPictureSize(const TBitmap *Picture)
{
    // CheckRect turns the 0 x 0 into its fallback rectangle, and PaintGlyph draws nothing for it.
    if (!Picture || Picture->Empty())
        return TSize(0, 0);
    return TSize(Picture->Width() / 3, Picture->Height() / 2);
}

TSize SkinGlyphSize(TsSkinManager *Manager, int MaskIndex)
{
    if (!Manager || !Manager->IsValidImgIndex(MaskIndex))
        return TSize(0, 0);
    return Manager->MaskSize(MaskIndex);
}

void SwitchTheme(HWND Wnd, bool Skinned)
{
    if (!Wnd || !Ek_SetWindowTheme)
        return;
    if (Skinned)
        Ek_SetWindowTheme(Wnd, L" ", L" ");
    else
        Ek_SetWindowTheme(Wnd, nullptr, nullptr);
}

} // namespace check_detail

// ---- TsCheckBox --------------------------------------------------------------------------

namespace {
constexpr int CheckBoxCategory = 32;
} // namespace

TsCheckBox::TsCheckBox(TComponent *AOwner) : Inherited(AOwner, CheckBoxCategory) {}

TsCheckBox::~TsCheckBox() { SetImages(nullptr); }

int TsCheckBox::GlyphMaskIndex(TCheckBoxState State)
{
    TsSkinManager *m = SkinData()->GetSkinManager();
    if (!m)
        return -1;
    const char *name = State == cbUnchecked ? "BOXUNCHECKED" : State == cbChecked ? "BOXCHECKED" : "BOXGRAYED";
    return m->GetMaskIndex(m->GlobalInfoIndex, "GLOBALINFO", name);
}

void TsCheckBox::SetImages(TCustomImageList *Value)
{
    if (!ReplaceFreeNotified(this, images_, Value))
        return;
    if (AutoSize())
        AdjustSize();
    SkinData()->Invalidate();
}

void TsCheckBox::Notification(TComponent *AComponent, TOperation Operation)
{
    Inherited::Notification(AComponent, Operation);
    // A freed image list takes its glyphs with it; the skin's come back.
    if (Operation == opRemove && AComponent == images_) {
        // Cleared before AdjustSize, which reaches images_ again through ListGlyphSize.
        images_ = nullptr;
        if (!Destroying(this)) {
            if (AutoSize())
                AdjustSize();
            SkinData()->Invalidate();
        }
    }
}

void TsCheckBox::SetImgChecked(int Value)
{
    if (Value == imgChecked_)
        return;
    imgChecked_ = Value;
    // A change of sign switches ImageListMode, and with it the source that sizes the glyph, so the
    // size is fitted whichever index is shown.
    if (AutoSize())
        AdjustSize();
    if (Checked())
        SkinData()->Invalidate();
}

void TsCheckBox::SetImgUnchecked(int Value)
{
    if (Value == imgUnchecked_)
        return;
    imgUnchecked_ = Value;
    if (AutoSize())
        AdjustSize();
    if (!Checked())
        SkinData()->Invalidate();
}

bool TsCheckBox::ListGlyphSize(TSize &Size)
{
    if (!ImageListMode())
        return false;
    // One list image holds the whole picture, so a 48 x 32 list gives a 16 x 16 glyph.
    Size = TSize(images_->Width() / 3, images_->Height() / 2);
    return true;
}

bool TsCheckBox::ListGlyph(std::unique_ptr<TBitmap> &Picture, TSize &Size)
{
    if (!ListGlyphSize(Size))
        return false;
    Picture = std::make_unique<TBitmap>();
    CopyImage(Picture.get(), images_, Checked() ? imgChecked_ : imgUnchecked_);
    return true;
}

void TsCheckBox::SetChecked(bool Value)
{
    // The streamed State carries the state a form description gives.
    if (Loading(this))
        return;
    TsCommonData *sd = SkinData();
    // Set before the inherited call, so that a repaint set off by the change already sees it. An
    // unchanged value still repaints below if the flag was left set earlier.
    if (Value != Checked())
        sd->BGChanged = true;
    Inherited::SetChecked(Value);
    if (sd->BGChanged)
        Repaint();
}

bool TsCheckBox::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case BM_SETCHECK:
        // The state lives in the control; the system button never shows it.
        if (TsFadeTimer *t = FadeTimer(); t && t->i < t->Iterations)
            StopFade();
        // Swallowed here, which is why the template answers BM_GETCHECK itself and sends the state
        // again when the skin is removed.
        return true;
    case CM_CHANGED:
        if (Designing(this))
            SkinData()->Invalidate();
        else
            Fade(aeMouseUp, true);
        return false;
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

namespace {

// The trailing defaults match the initial values in the constructor and fields; keep both in step.
// An object of the wrong type reaches its setter as null.
const auto registeredCheckBox =
    RegisterSkinnedClass<TsCheckBox, TCustomCheckBox, spPaintedControl>("TsCheckBox")
        .Bool("AutoSize", [](TsCheckBox &c) { return c.AutoSize(); }, [](TsCheckBox &c, bool v) { c.SetAutoSize(v); },
              true)
        .Object("GlyphChecked", &TsCheckBox::GlyphChecked,
                [](TsCheckBox &c, TObject *v) { c.SetGlyphChecked(dynamic_cast<TBitmap *>(v)); })
        .Object("GlyphUnChecked", &TsCheckBox::GlyphUnChecked,
                [](TsCheckBox &c, TObject *v) { c.SetGlyphUnChecked(dynamic_cast<TBitmap *>(v)); })
        .Int("ImgChecked", &TsCheckBox::ImgChecked, &TsCheckBox::SetImgChecked)
        .Int("ImgUnchecked", &TsCheckBox::ImgUnchecked, &TsCheckBox::SetImgUnchecked)
        .Object("Images", &TsCheckBox::Images,
                [](TsCheckBox &c, TObject *v) { c.SetImages(dynamic_cast<TCustomImageList *>(v)); })
        .Int("Margin", &TsCheckBox::Margin, &TsCheckBox::SetMargin, 2)
        .Range(-MaxBitmapDimension, MaxBitmapDimension)
        .Bool("ReadOnly", &TsCheckBox::ReadOnly, &TsCheckBox::SetReadOnly, false)
        .Bool("ShowFocus", &TsCheckBox::ShowFocus, &TsCheckBox::SetShowFocus, true)
        .Enum("State", &TsCheckBox::State, &TsCheckBox::SetState, cbUnchecked)
        .Int("TextIndent", &TsCheckBox::TextIndent, &TsCheckBox::SetTextIndent, 0)
        .Range(-MaxBitmapDimension, MaxBitmapDimension);

} // namespace
