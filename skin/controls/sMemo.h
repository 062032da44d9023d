// sMemo: the skinned memo.
// The framework's memo whose frame and scroll bars are drawn by an edit
// wrapper (TekEditWnd) while it is skinned, and whose client area the
// standard window paints in the section's colours, into a picture that goes
// onto the window in one copy (nothing else draws there: the erase is left
// to that paint). Section "EDIT" unless another is named; a bound label may
// stand beside it.
#pragma once
#include <memory>
#include "StdCtrls.h"
#include "ekSBUtils_Edits.h"
#include "sCommonData.h"
#include "sEdit.h"

class TsMemo : public TsEditControl<TsSkinnedControl<TMemo>> {
    using Inherited = TsEditControl<TsSkinnedControl<TMemo>>;

public:
    DECLARE_CLASSNAME(TsMemo)
    explicit TsMemo(TComponent *AOwner);
    // The wrapper leaves first.
    ~TsMemo() override;

    void Loaded() override;
    void WndProc(TMessage &Message) override;

    // How a disabled memo is dimmed; a change repaints.
    TsDisabledKind DisabledKind() const { return disabledKind_; }
    void SetDisabledKind(TsDisabledKind Value);
    // The wrapper that draws the frame and scroll bars; nullptr while unskinned.
    TekEditWnd *ScrollWnd() const { return scroll_.Wnd.get(); }

    // After each EM_SETSEL (the caret or selection was set).
    TNotifyEvent OnScrollCaret;
    // After each vertical scroll.
    TNotifyEvent OnVScroll;

protected:
    bool SkinCommand(TMessage &Message) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;

private:
    TsDisabledKind disabledKind_ = {dkBlended};
    TekOwnedScrollWnd<TekEditWnd> scroll_;
};
