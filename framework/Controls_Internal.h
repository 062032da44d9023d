// Controls: what the files of the unit's implementation share: the controls
// under the mouse and holding the capture, the test for a windowed control,
// and the drag's news of a control destroyed.
#pragma once
#include "Controls.h"

namespace ControlsInternal {

// The control under the mouse (for CM_MOUSEENTER/CM_MOUSELEAVE) and the
// control holding the mouse capture (windowless ones through their parent).
inline TControl *mouseControl = nullptr;
inline TControl *captureControl = nullptr;

inline bool IsWindowed(const TControl *c) { return c->AsWinControl() != nullptr; }

// A control is being destroyed: a drag it runs ends without telling it, and
// a drag over it no longer asks it (Controls_Drag.cpp).
void DragControlGone(TControl *Control);

} // namespace ControlsInternal
