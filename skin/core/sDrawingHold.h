// sDrawingHold: a window's drawing held (WM_SETREDRAW off) for a scope.
//
// A window whose drawing is off paints nothing, and the system counts it as
// hidden: it loses WS_VISIBLE, and a click on it reaches the window behind.
// Left off by a failure on the way (a program's handler raising, a bitmap
// that cannot be made), it would stay so for good. The hold switches drawing
// on again when its scope ends, whichever way; left by an exception, it also
// marks the whole window (its frame, its face and every window in it) for a
// repaint, so that its look comes back with the next paints, and the
// exception goes on to whoever handles it.
//
// Every hold of the library goes through here, on the framework's count of
// holds per window (HoldDrawing, EndDrawingHold): a hold inside another on
// the same window leaves it held when it ends, and only the last to end lets
// the window draw; a window that was not drawing when the first came (hidden,
// or held by the system or a program) is left as it was. A hold that one
// message begins and another ends (a scroll's two notices) takes those two
// directly, on the same count.
#pragma once
#include <windows.h>
#include "Controls.h"

class TDrawingHold {
public:
    // Holds Wnd's drawing (nullptr: holds nothing).
    explicit TDrawingHold(HWND Wnd);
    // Takes over one hold of Wnd's drawing that the caller has made
    // (HoldDrawing, or a scope's that was handed on).
    struct TAdopt {};
    TDrawingHold(HWND Wnd, TAdopt);
    ~TDrawingHold();
    TDrawingHold(const TDrawingHold &) = delete;
    TDrawingHold &operator=(const TDrawingHold &) = delete;

    // The hold ends now: drawing comes back on unless another hold holds
    // the window still.
    void Release();
    // The hold ends now, cut short: the window is marked whole for a
    // repaint once it draws again.
    void Abandon();
    // The hold is handed on to what the scope called, which ends it (the
    // look put on at once ends it as it shows the look): nothing is left to
    // do here.
    void Dismiss() { wnd_ = nullptr; }
    bool Held() const { return wnd_ != nullptr; }

private:
    HWND wnd_;
    int exceptions_;
};
