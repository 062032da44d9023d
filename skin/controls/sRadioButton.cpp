#include "sRadioButton.h"

#include "TypInfo.h"
#include "sPublished.h"
#include "sSkinManager.h"

namespace {
constexpr int RadioButtonCategory = 33;
} // namespace

TsRadioButton::TsRadioButton(TComponent *AOwner) : Inherited(AOwner, RadioButtonCategory) {}

int TsRadioButton::GlyphMaskIndex(bool Checked)
{
    TsSkinManager *m = SkinData()->GetSkinManager();
    if (!m)
        return -1;
    return m->GetMaskIndex(m->GlobalInfoIndex, "GLOBALINFO", Checked ? "RADIOCHECKED" : "RADIOUNCHECKED");
}

void TsRadioButton::Invalidate()
{
    Inherited::Invalidate();
    if (AutoSize() && WordWrap())
        SetWordWrap(false);
}

bool TsRadioButton::SkinGlyphAllowed()
{
    TsSkinManager *m = SkinData()->GetSkinManager();
    return m && m->IsValidSkinIndex(SkinData()->SkinIndex);
}

void TsRadioButton::Complete()
{
    SetChecked(true);
    SkinData()->BGChanged = true;
    Repaint();
}

bool TsRadioButton::UnskinnedMessage(TMessage &Message)
{
    // The unskinned radio button keeps no pressed flag; ReadOnly keeps its state.
    return (Message.Msg == BM_SETCHECK || Message.Msg == BM_SETSTATE) && GetReadOnly();
}

bool TsRadioButton::SkinnedWndProc(TMessage &Message)
{
    if (Message.Msg == WM_SETFOCUS) {
        // A radio button that gets the focus from the keyboard (the arrow
        // keys in its group) is chosen, as the system's radio button tells
        // its parent it was clicked; a press of the mouse or the space key
        // decides on its release instead.
        const bool done = Inherited::SkinnedWndProc(Message);
        if (!Checked() && !pressed_ && !GetReadOnly() && Enabled() && GetKeyState(VK_LBUTTON) >= 0)
            Complete();
        return done;
    }
    if (Message.Msg != BM_SETCHECK)
        return Inherited::SkinnedWndProc(Message);
    // Setting Checked below tells the window once more: that message is
    // the same change, and fades nothing of its own.
    if (settingCheck_)
        return true;
    // The fade below takes the face before the change from the cache and
    // has the new one built; a fade under way stops on the face it reached.
    TsCommonData *sd = SkinData();
    if (TsFadeTimer *t = FadeTimer(); t && t->i < t->Iterations) {
        t->SetEnabled(false);
        sd->BGChanged = true;
        Repaint();
    }
    settingCheck_ = true;
    try {
        if (Message.WParam == BST_UNCHECKED)
            SetChecked(false);
        else if (Message.WParam == BST_CHECKED)
            SetChecked(true);
    } catch (...) {
        settingCheck_ = false;
        throw;
    }
    settingCheck_ = false;
    if (Designing(this))
        sd->Invalidate();
    else
        Fade(aeMouseUp, true);
    return true;
}

namespace {

const auto registeredRadioButton =
    RegisterSkinnedClass<TsRadioButton, TRadioButton, spPaintedControl>("TsRadioButton")
        .Bool("AutoSize", [](TsRadioButton &c) { return c.AutoSize(); },
              [](TsRadioButton &c, bool v) { c.SetAutoSize(v); }, true)
        .Object("GlyphChecked", &TsRadioButton::GlyphChecked,
                [](TsRadioButton &c, TObject *v) { c.SetGlyphChecked(dynamic_cast<TBitmap *>(v)); })
        .Object("GlyphUnChecked", &TsRadioButton::GlyphUnChecked,
                [](TsRadioButton &c, TObject *v) { c.SetGlyphUnChecked(dynamic_cast<TBitmap *>(v)); })
        .Int("Margin", &TsRadioButton::Margin, &TsRadioButton::SetMargin, 2)
        .Range(-MaxBitmapDimension, MaxBitmapDimension)
        .Bool("ReadOnly", &TsRadioButton::ReadOnly, &TsRadioButton::SetReadOnly, false)
        .Bool("ShowFocus", &TsRadioButton::ShowFocus, &TsRadioButton::SetShowFocus, true)
        .Int("TextIndent", &TsRadioButton::TextIndent, &TsRadioButton::SetTextIndent, 0)
        .Range(-MaxBitmapDimension, MaxBitmapDimension);

} // namespace
