// sBoundLabelHolder: the bound label of a skinned control, held in one place
// for every control that publishes one (edits, memos, combo boxes, list and
// tree views, list boxes): the TsBoundLabel made with the control, its label
// control made by the labels unit (TsEditLabel), and the upkeep that keeps
// the label beside its control and in step with it.
#pragma once
#include <memory>
#include "Controls.h"
#include "sCommonData.h"

class TsBoundLabelHolder {
public:
    // Control: the bound control; SkinData: its skin state. Bound labels of
    // this program get their label controls from now on.
    TsBoundLabelHolder(TControl *Control, TsCommonData *SkinData);
    ~TsBoundLabelHolder();
    TsBoundLabelHolder(const TsBoundLabelHolder &) = delete;
    TsBoundLabelHolder &operator=(const TsBoundLabelHolder &) = delete;

    // The published BoundLabel; nullptr once released.
    TsBoundLabel *Get() const { return label_.get(); }
    // After the control has handled Message: a visible, enabled or reading
    // order change reaches the label control, and the label is placed again
    // beside its control after those and after a move or a new size.
    void Follow(const TMessage &Message);
    // Frees the bound label (and its label control) now: a control lets it
    // go before the skin state that it reads.
    void Release() { label_.reset(); }

private:
    TControl *control_;
    std::unique_ptr<TsBoundLabel> label_;
};
