// Forms: what the files of the unit's implementation share (the timer of the
// application's hints, the frame sizes forms keep).
#pragma once
#include <windows.h>

constexpr UINT_PTR kHintTimer = 1;
enum HintTimerKind { kHintNone, kHintShow, kHintHide, kHintReshow };

// The system's settings changed: the frame sizes the forms keep per window
// style are worked out again when next asked for.
void ForgetFrameInsets();

// The display settings changed: the screen's sizes are asked of the system
// again when next wanted.
void ForgetScreenMetrics();
