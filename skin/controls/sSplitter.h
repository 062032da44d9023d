// sSplitter: the skinned splitter, the framework's splitter painted from the
// section "SPLITTER": hot under the mouse, pressed while it is dragged with
// the live resize style (rsUpdate). Hints stay away while it is dragged, and
// a neighbour that was collapsed to nothing is brought back beside it before
// a drag, so that the drag finds it and can open it again.
#pragma once
#include "ExtCtrls_Splitter.h"
#include "sPaintedGraphicControl.h"

class TsSplitter : public TsPaintedGraphicControl<TSplitter> {
    using Inherited = TsPaintedGraphicControl<TSplitter>;

public:
    DECLARE_CLASSNAME(TsSplitter)
    explicit TsSplitter(TComponent *AOwner);

    // The button is down on the splitter.
    bool Pressed() const { return pressed_; }
    // The collapsed control an AutoSnap drag opens again: the zero-size
    // control aligned like the splitter on the side it resizes, nearest to
    // it; nullptr when the splitter's neighbour is found as it stands.
    TControl *CollapsedNeighbour() const;

    int CurrentState() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool pressed_ = false;
};
