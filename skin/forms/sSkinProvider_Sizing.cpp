// sSkinProvider: what a skinned form's window shows while its size changes.
//
// The window system shows a window at its new size as soon as it is given
// it: the part the window keeps shows the picture it had, the part it grows
// by shows what lay there, until the picture the program paints reaches the
// screen. That picture is the window's surface, which the system sends to
// the screen when the thread waits for messages, and at moments of its own
// while the thread is busy; just after the new size, the surface holds no
// frame and nothing where the window grew, and sent then, those parts show
// black.
//
// So nothing is drawn on the window between its new size and its whole new
// look. The frame paint that the system sends before the form hears of its
// size draws nothing (the look painted then would take the form's old size);
// the form's WM_SIZE places the children for the new size with the form's
// drawing held, then puts the new frame image, the window's new shape and
// the whole new look on at once (ShowSizedLook), and sends it to the screen.
// Until then the screen shows the window as it was, and what lies under the
// part it grows by: no window of the form's stands over anything, so a
// window in front of the form is never painted over. Minimising, maximising
// and restoring take the same road.
#include "sSkinProvider.h"

#include "sSkinProvider_Internal.h"
#include "sVclUtils_Painting.h"

bool TsSkinProvider::SizeHeard() const
{
    // A minimised form keeps the size it had before in its bounds.
    const TSize ws = WindowSize(this);
    return Form && LastSizeType != SIZE_MINIMIZED && Form->Width() == ws.cx && Form->Height() == ws.cy;
}

void TsSkinProvider::ShowSizedLook()
{
    HWND wnd = FormWnd(this);
    if (!wnd)
        return;
    // The frame's image of the new size, and the window's shape taken from
    // it, before the look: a shape set after the look would first cut the
    // new look to the old shape, and show its new part only later.
    PaintAll();
    const bool thick = (GetWindowLongPtrA(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
    if (!RgnUpdating && RgnChanged && (HaveBorder(this) || thick)) {
        UpdateRgn(this, false);
        // No frame paint follows a shape set without one.
        RgnUpdating = false;
    }
    ++LookShows;
    WholeLookSize = WindowSize(this);
    ShowLookAtOnce(Form);
}
