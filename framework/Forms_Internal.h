// Forms: what the files of the unit's implementation share (the timer of the
// application's hints).
#pragma once
#include <windows.h>

constexpr UINT_PTR kHintTimer = 1;
enum HintTimerKind { kHintNone, kHintShow, kHintHide, kHintReshow };
