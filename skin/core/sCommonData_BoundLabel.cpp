// The bound label: the caption label beside an edit, list or combo box.
#include <algorithm>
#include <cstdint>
#include "TypInfo.h"
#include "sCommonData.h"

// Places a caption label beside a control and keeps it in step with the settings held in
// TsBoundLabel. Caption, layout, indent, width limit and a starting font are kept in the object
// itself, so they can be set while no label exists. SetActive makes the label through
// MakeEditLabel, hands it those settings and aligns it, or deletes it again. Setters that change
// its size or place end in AlignLabel, which measures the label and asks BoundLabelPosition for
// its corner. MakeEditLabel must be set before activation: while it is null, SetActive(true)
// leaves the object inactive.
TsMakeEditLabel MakeEditLabel = nullptr;

// For a control from (100, 50) to (300, 71), a label of 40 by 13 and no indent, the corner is
// (100, 37) for sclTopLeft, (180, 37) for sclTopCenter, (260, 37) for sclTopRight and (56, 53) for
// sclLeft.
TPoint BoundLabelPosition(const TRect &Control, TSize LabelSize, TsCaptionLayout Layout, int Indent)
{
    // Summed in 64 bits and brought into the bounds of controls.
    using I = std::int64_t;
    auto at = [](I X, I Y) { return TPoint(ClampControlExtent(X), ClampControlExtent(Y)); };
    const I above = I(Control.Top) - LabelSize.cy - Indent;
    switch (Layout) {
    case sclTopLeft: return at(Control.Left, above);
    case sclTopCenter: return at(Control.Left + (I(Control.Right) - Control.Left - LabelSize.cx) / 2, above);
    case sclTopRight: return at(I(Control.Right) - LabelSize.cx, above);
    case sclLeft:
    default:
        // A gap of 4 pixels is built in, so an Indent of -4 lets the label touch its control.
        return at(I(Control.Left) - LabelSize.cx - 4 - Indent,
                  Control.Top + (I(Control.Bottom) - Control.Top - LabelSize.cy) / 2 - 1);
    }
}

TsBoundLabel::TsBoundLabel(TObject *, TsCommonData *CommonData)
    : commonData_(CommonData), font_(std::make_unique<TFont>())
{
    // Only a change to font_ sets fontSet_; without one, SetActive leaves the label the font it
    // was made with.
    font_->OnChange = TNotifyEvent(this, &TsBoundLabel::FontChanged);
}

TsBoundLabel::~TsBoundLabel() { SetActive(false); }

void TsBoundLabel::FontChanged(TObject *) { fontSet_ = true; }

TControl *TsBoundLabel::BoundControl() const { return commonData_ ? commonData_->FOwnerControl : nullptr; }

String TsBoundLabel::LabelName(TComponent *LabelOwner) const
{
    const TControl *control = BoundControl();
    if (!control || control->Name().empty())
        return String();
    const String base = control->Name() + "Label";
    // The name must be free where the label lives and where its control lives.
    auto taken = [&](const String &Name) {
        for (const TComponent *c : {LabelOwner, control->Owner()})
            if (c && c->FindComponent(Name))
                return true;
        return false;
    };
    String name = base;
    // For a control named Edit1 the names tried are Edit1Label, Edit1Label1, Edit1Label2 and so
    // on; an owner that is null is passed over.
    for (int n = 1; taken(name); ++n)
        name = base + std::to_string(n);
    return name;
}

void TsBoundLabel::SetActive(bool Value)
{
    if (Value == active_)
        return;
    if (!Value) {
        TCustomLabel *old = label_;
        // Cleared before the delete, so that a LabelDestroyed call arriving while the label dies
        // finds no match and does nothing.
        label_ = nullptr;
        active_ = false;
        delete old;
        return;
    }
    TControl *control = BoundControl();
    if (!control || !MakeEditLabel)
        return;
    label_ = MakeEditLabel(control, this);
    // Set before the try block, because the SetActive(false) in the handler returns at once unless
    // active_ is true, and the half-made label would stay.
    active_ = true;
    try {
        // Hidden while it is set up. AlignLabel passes over a hidden label, so its call comes
        // after the SetVisible that may show it.
        label_->SetVisible(false);
        label_->SetParent(control->Parent());
        label_->SetFocusControl(dynamic_cast<TWinControl *>(control));
        UpdateAlignment();
        label_->SetName(LabelName(label_->Owner()));
        // An empty caption takes the control's name, and caption_ keeps it for later activations.
        if (caption_.empty())
            caption_ = control->Name();
        label_->SetCaption(caption_);
        if (fontSet_)
            label_->SetFont(font_.get());
        label_->SetVisible(control->Visible() || control->ComponentState().Contains(csDesigning));
        label_->SetEnabled(control->Enabled());
        AlignLabel();
    } catch (...) {
        SetActive(false);
        throw;
    }
}

// Forgets a label that is destroyed elsewhere, without deleting it; null or a label other than the
// current one changes nothing.
void TsBoundLabel::LabelDestroyed(TCustomLabel *Label)
{
    if (Label != label_ || !Label)
        return;
    label_ = nullptr;
    active_ = false;
}

void TsBoundLabel::UpdateAlignment()
{
    if (!label_)
        return;
    switch (layout_) {
    case sclTopLeft: label_->SetAlignment(taLeftJustify); break;
    case sclTopCenter: label_->SetAlignment(taCenter); break;
    default: label_->SetAlignment(taRightJustify); break;
    }
}

void TsBoundLabel::AlignLabel()
{
    TControl *control = BoundControl();
    if (!label_ || !label_->Visible() || !control)
        return;
    // A label sized to its text already keeps that size as its text and font
    // change: it is not measured again each time its control moves.
    if (!label_->AutoSize())
        label_->SetAutoSize(true);
    if (maxWidth_ != 0) {
        // A fixed width: the text wraps, and the label is as high as its
        // lines or its control, whichever is higher.
        label_->SetAutoSize(false);
        label_->SetWordWrap(true);
        label_->SetWidth(maxWidth_);
        // Automatic sizing is on only to measure the height at this width, then goes off so that
        // the chosen height stays. Beside a control 21 high, wrapped text 39 high gives 39, and a
        // single line of 13 gives 21.
        label_->SetAutoSize(true);
        const int height = std::max(label_->Height(), control->Height());
        label_->SetAutoSize(false);
        label_->SetBounds(label_->Left(), label_->Top(), maxWidth_, height);
    }
    // Placed with its final size, so that a wide label stays clear of its control.
    const TPoint p = BoundLabelPosition(control->BoundsRect(), TSize(label_->Width(), label_->Height()), layout_,
                                        indent_);
    label_->SetBounds(p.X, p.Y, label_->Width(), label_->Height());
}

void TsBoundLabel::SetText(const String &Value)
{
    if (Value == caption_)
        return;
    caption_ = Value;
    if (label_) {
        label_->SetCaption(Value);
        AlignLabel();
    }
}

// While a label exists, its own font is the one read and changed; font_ serves when there is none.
TFont *TsBoundLabel::GetFont() const { return label_ ? label_->Font() : font_.get(); }

void TsBoundLabel::SetFont(TFont *Value)
{
    if (!label_) {
        font_->Assign(Value);
        return;
    }
    label_->Font()->Assign(Value);
    label_->SetParentFont(false);
    AlignLabel();
}

void TsBoundLabel::SetIndent(int Value)
{
    if (Value == indent_)
        return;
    indent_ = Value;
    AlignLabel();
}

void TsBoundLabel::SetLayout(TsCaptionLayout Value)
{
    if (Value == layout_)
        return;
    layout_ = Value;
    UpdateAlignment();
    AlignLabel();
}

void TsBoundLabel::SetMaxWidth(int Value)
{
    if (Value == maxWidth_)
        return;
    maxWidth_ = Value;
    // A limit other than 0 needs nothing here, as AlignLabel sets up the wrapping; only the way
    // back has to be undone.
    if (label_ && Value == 0) {
        // Back to a label that sizes itself on one line.
        label_->SetWordWrap(false);
        label_->SetAutoSize(true);
    }
    AlignLabel();
}

bool TsBoundLabel::GetUseSkin() const
{
    // The cast gives null both without a label and for a label that is no TsSkinColorLabel, and
    // the answer is then true.
    auto *colors = dynamic_cast<TsSkinColorLabel *>(label_);
    return colors ? colors->UseSkinColor() : true;
}

void TsBoundLabel::SetUseSkin(bool Value)
{
    if (auto *colors = dynamic_cast<TsSkinColorLabel *>(label_))
        colors->SetUseSkinColor(Value);
}

namespace {

const auto captionLayouts =
    RegisterEnum<TsCaptionLayout>("TsCaptionLayout", {"sclLeft", "sclTopLeft", "sclTopCenter", "sclTopRight"});

// UseSkinColor reaches a label only once Active has made one, whereas the values of the other
// properties are kept without it.
const auto boundLabelClass =
    RegisterClassInfo<TsBoundLabel, TPersistent>("TsBoundLabel")
        .Int("MaxWidth", &TsBoundLabel::MaxWidth, &TsBoundLabel::SetMaxWidth)
        .Range(0, MaxControlExtent)
        .String("Caption", &TsBoundLabel::Caption, &TsBoundLabel::SetText)
        .Enum("Layout", &TsBoundLabel::Layout, &TsBoundLabel::SetLayout)
        .Object("Font", &TsBoundLabel::GetFont, &TsBoundLabel::SetFont)
        .Int("Indent", &TsBoundLabel::Indent, &TsBoundLabel::SetIndent)
        .Range(-MaxControlExtent, MaxControlExtent)
        .Bool("Active", &TsBoundLabel::Active, &TsBoundLabel::SetActive, false)
        .Bool("UseSkinColor", &TsBoundLabel::GetUseSkin, &TsBoundLabel::SetUseSkin);

} // namespace
