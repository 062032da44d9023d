#include "sBoundLabelHolder.h"

#include "StdCtrls.h"
#include "sLabel.h"

namespace {

// Bound labels get their label controls (edit labels of the labels unit),
// also in a program that has no label of its own.
void NeedEditLabels()
{
    if (!MakeEditLabel)
        MakeEditLabel = [](TComponent *Owner, TsBoundLabel *BoundLabel) -> TCustomLabel * {
            return new TsEditLabel(Owner, BoundLabel);
        };
}

} // namespace

TsBoundLabelHolder::TsBoundLabelHolder(TControl *Control, TsCommonData *SkinData)
    : control_(Control), label_(std::make_unique<TsBoundLabel>(Control, SkinData))
{
    NeedEditLabels();
}

TsBoundLabelHolder::~TsBoundLabelHolder() = default;

void TsBoundLabelHolder::Follow(const TMessage &Message)
{
    TCustomLabel *label = label_ ? label_->TheLabel() : nullptr;
    if (!label)
        return;
    switch (Message.Msg) {
    case CM_VISIBLECHANGED: label->SetVisible(control_->Visible()); break;
    case CM_ENABLEDCHANGED: label->SetEnabled(control_->Enabled()); break;
    case CM_BIDIMODECHANGED: label->SetBiDiMode(control_->BiDiMode()); break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED: break;
    default: return;
    }
    label_->AlignLabel();
}
