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

// Frees the application and the screen (their forms with them) from the first
// of the exit handlers, once its message loop has ended: the program's other
// globals, the caches a window's messages reach among them, are made while the
// loop runs and so are destroyed before anything registered earlier; a form
// freed after them would reach them destroyed (a lock destroyed beneath it
// hangs the program's exit).
void FreeApplicationFirstAtExit();
