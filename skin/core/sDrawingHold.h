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
#pragma once
#include <windows.h>

class TDrawingHold {
public:
    // Holds Wnd's drawing (nullptr: holds nothing).
    explicit TDrawingHold(HWND Wnd);
    // Takes over a hold of Wnd's drawing that the caller has made.
    struct TAdopt {};
    TDrawingHold(HWND Wnd, TAdopt);
    ~TDrawingHold();
    TDrawingHold(const TDrawingHold &) = delete;
    TDrawingHold &operator=(const TDrawingHold &) = delete;

    // Switches drawing on again now: the hold has ended.
    void Release();
    // Switches drawing on again now and marks the whole window for a repaint:
    // what was done under the hold was cut short.
    void Abandon();
    // The hold was ended by what the scope called (which switched drawing on
    // with the window's look): nothing is left to do.
    void Dismiss() { wnd_ = nullptr; }
    bool Held() const { return wnd_ != nullptr; }

private:
    HWND wnd_;
    int exceptions_;
};
