// sTreeView: the skinned tree view.
//
// The tree stays the native tree view drawing its own nodes: the skin gives
// it the colours of its section ("EDIT" unless another is named), and a tree
// wrapper (TekTreeViewWnd) draws its frame and scroll bars and fills its
// background while it is skinned. A bound label may stand beside it. The
// shell tree builds on it.
#pragma once
#include <memory>
#include "ComCtrls.h"
#include "ekSBUtils_Lists.h"
#include "sCommonData.h"
#include "sEdit.h"

class TsTreeView : public TsEditControl<TsSkinnedControl<TTreeView>> {
    using Inherited = TsEditControl<TsSkinnedControl<TTreeView>>;

public:
    DECLARE_CLASSNAME(TsTreeView)
    explicit TsTreeView(TComponent *AOwner);
    // The wrapper leaves first.
    ~TsTreeView() override;

    void Loaded() override;
    void WndProc(TMessage &Message) override;

    // The wrapper that draws the frame and the scroll bars; nullptr while
    // unskinned.
    TekTreeViewWnd *ScrollWnd() const { return scroll_.Wnd.get(); }

protected:
    bool SkinCommand(TMessage &Message) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    // A tree that held its painting has its wrapper paint its frame.
    bool WaitsForParent() override { return SkinData()->GetUpdating(); }
    void ParentUpdated() override { Perform(WM_NCPAINT, 0, 0); }

private:
    // The wrapper made or freed to match the skin state; a new one takes
    // the tree's colours.
    void RefreshScrolls();
    // The section's colours, unless the tree keeps its own; the wrapper's
    // background and text colours stay in force over them.
    void TakeColors();

    TekOwnedScrollWnd<TekTreeViewWnd> scroll_;
};
