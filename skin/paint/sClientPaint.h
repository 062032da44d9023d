// sClientPaint: a window's client area painted in a picture of its own and
// put on the screen in one copy.
//
// Wine hands what a window draws to the display at moments of its own
// (after a paint, as a DC is released, when the thread waits for messages),
// and the display reads the window's pixels only when it gets to that
// request: on a crowded machine the program may be drawing its next paint by
// then, and the screen shows it half done -- a background filled whose text
// is not yet written, a list whose rows are drawn one by one. A paint that
// composes the client area in a picture and copies it onto the window in one
// BitBlt writes each pixel of the window once, with its final value: the
// screen shows the old look or the new one there, never a step between.
//
// The skinned edits and the edit-like wrappers (list boxes, memos, list and
// tree views) paint so: the system control draws its background, text,
// selection and items into the picture, and a WM_ERASEBKGND that comes with
// the window's own DC is answered without drawing, since the paint lays the
// background with everything else.
#pragma once
#include <windows.h>
#include <optional>
#include "sGraphUtils_Scratch.h"

// One WM_PAINT of a window sent without a DC, made in a picture: BeginPaint
// on construction (which hides the caret and validates the update region);
// Target() is the DC of a picture of the client area's size whose origin is
// the client area's top-left corner, clipped to the part to be painted, or
// nullptr when there is nothing to paint; Show() copies that part onto the
// window in one BitBlt, leaving out the child windows that show; EndPaint at
// the end of the scope shows the caret again. A scope that ends without
// Show() leaves the window as it was.
class TClientPaint {
public:
    explicit TClientPaint(HWND Wnd);
    ~TClientPaint();
    TClientPaint(const TClientPaint &) = delete;
    TClientPaint &operator=(const TClientPaint &) = delete;

    HDC Target() const { return target_; }
    // The part of the client area to be painted, in client coordinates.
    const RECT &Area() const { return ps_.rcPaint; }
    void Show();

private:
    HWND wnd_;
    PAINTSTRUCT ps_{};
    HDC paintDC_ = nullptr;
    std::optional<sPaintScratch::TScratchLease> picture_;
    HDC target_ = nullptr;
    int saved_ = 0;
};

// A WM_ERASEBKGND whose DC is Wnd's own (its paint DC or one it got from the
// window), not a picture's that a print or an off-screen paint erases.
bool ErasesOnScreen(HWND Wnd, HDC DC);
