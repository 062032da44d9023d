/*
 * Paints a splitter by skin state and prepares the framework's own drag. A press stores the hint
 * setting and moves a collapsed neighbour into place before the inherited handler runs; the
 * release ends the drag, clears pressed_ and puts the hints back. pressed_ is the only state kept
 * here, and CurrentState shows it as state 2 under rsUpdate alone.
 */
#include "sSplitter.h"

#include <climits>
#include <cstdlib>
#include "TypInfo.h"
#include "sPublished.h"

namespace {
constexpr int SplitterCategory = 75;
} // namespace

TsSplitter::TsSplitter(TComponent *AOwner) : Inherited(AOwner, SplitterCategory)
{
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks});
    SetWidth(6);
}

int TsSplitter::CurrentState()
{
    if (pressed_ && ResizeStyle() == rsUpdate)
        return 2;
    return ControlIsActive(SkinData()) ? 1 : 0;
}

void TsSplitter::Paint()
{
    Inherited::Paint();
    // Unskinned the framework's painting ran OnPaint already.
    if (SkinData()->Skinned() && Visible())
        OnPaint(this);
}

// Answers only for alLeft and alTop, and only while FindResizeControl finds nothing. With the
// splitter at 100, zero-size siblings at 90 and 40 lie 10 and 60 away, so the one at 90 is taken;
// on a tie the earlier child stays.
TControl *TsSplitter::CollapsedNeighbour() const
{
    TWinControl *parent = Parent();
    const TAlign align = Align();
    if (!parent || FindResizeControl() || (align != alLeft && align != alTop))
        return nullptr;
    const bool across = align == alLeft;
    const int edge = across ? Left() : Top();
    TControl *best = nullptr;
    int distance = INT_MAX;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl *c = parent->Controls(i);
        if (c == this || !c->Visible() || c->Align() != align || (across ? c->Width() : c->Height()) != 0)
            continue;
        const int d = std::abs((across ? c->Left() : c->Top()) - edge);
        if (d < distance) {
            distance = d;
            best = c;
        }
    }
    return best;
}

void TsSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    painted_detail::StoreHints();
    // Only the neighbour this splitter resizes comes back beside it: other
    // collapsed controls of the parent stay where they are.
    if (AutoSnap())
        if (TControl *c = CollapsedNeighbour()) {
            // Must happen before the inherited MouseDown, which looks up the control to resize.
            if (Align() == alLeft)
                c->SetBounds(Left() - 1, c->Top(), 0, c->Height());
            else
                c->SetBounds(c->Left(), Top() - 1, c->Width(), 0);
        }
    Inherited::MouseDown(Button, Shift, X, Y);
    // Set before Rebuild, so that the new face is built with state 2.
    pressed_ = true;
    if (ResizeStyle() == rsUpdate)
        Rebuild();
}

void TsSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    Inherited::MouseUp(Button, Shift, X, Y);
    pressed_ = false;
    if (ResizeStyle() == rsUpdate)
        Rebuild();
    // Back only when the press stored them (a release without a press on
    // the splitter leaves the application's setting alone).
    painted_detail::RestoreHints();
}

namespace {
const auto registeredSplitter = RegisterSkinnedClass<TsSplitter, TSplitter, spPaintedControl>("TsSplitter")
                                    .Int("Width", &TsSplitter::Width, &TsSplitter::SetWidth, 6)
                                    .Range(0, MaxControlExtent);
} // namespace
