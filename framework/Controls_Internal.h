// Controls: what the files of the unit's implementation share: the controls
// under the mouse and holding the capture, and the test for a windowed control.
#pragma once
#include "Controls.h"

namespace ControlsInternal {

// The control under the mouse (for CM_MOUSEENTER/CM_MOUSELEAVE) and the
// control holding the mouse capture (windowless ones through their parent).
inline TControl *mouseControl = nullptr;
inline TControl *captureControl = nullptr;

inline bool IsWindowed(const TControl *c) { return dynamic_cast<const TWinControl *>(c) != nullptr; }

} // namespace ControlsInternal
