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
// A window keeps its shape through a size change, and the window system
// shows it only within that shape: the old shape would cut the window at
// its new size to the part it had, and what lies behind it would show (and
// paint itself) in the rest, where the window stands, until the new shape
// is set; a shape that grows later shows there what the screen held last,
// the window behind's picture. So the window takes the shape of its new
// size before it takes the size (ShapeBeforeSize).
//
// And nothing is drawn on the window between its new size and its whole new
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
    // The window is asked, not the form's bounds: a form whose own window
    // procedure keeps WM_WINDOWPOSCHANGED to itself has bounds that never
    // follow, and its frame would never be painted at a new size. Until
    // the WM_SIZE of a restore, the window counts as minimised still.
    return Form && LastSizeType != SIZE_MINIMIZED && HeardSize == WindowSize(this);
}

void TsSkinProvider::ShowSizedLook(bool Shaped)
{
    HWND wnd = FormWnd(this);
    if (!wnd)
        return;
    // The frame's image of the new size, and the window's shape taken from
    // it, before the look: a shape set after the look would first cut the
    // new look to the old shape, and show its new part only later.
    PaintAll();
    // (Not again when the window took the shape of this size before the size.)
    if (Shaped)
        RgnChanged = false;
    const bool thick = (GetWindowLongPtrA(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
    if (!RgnUpdating && RgnChanged && (HaveBorder(this) || thick)) {
        UpdateRgn(this, false);
        // No frame paint follows a shape set without one.
        RgnUpdating = false;
    }
    ++LookShows;
    WholeLookSize = WindowSize(this);
    WholeLookZoomed = IsZoomed(wnd) != FALSE;
    ShowLookAtOnce(Form);
}

void TsSkinProvider::ShapeBeforeSize(const WINDOWPOS &Pos)
{
    HWND wnd = FormWnd(this);
    if (RgnUpdating || !wnd || (Pos.flags & SWP_NOSIZE) || !IsWindowVisible(wnd))
        return;
    // Restored from its minimised strip, the window shows where the strip
    // never stood: what lies there shows until its look is on, as before.
    if (LastSizeType == SIZE_MINIMIZED)
        return;
    // A window that grows in neither direction keeps its shape until it has
    // its size: cut to the new shape first, it would show a part of its
    // picture where it stands now.
    const TSize now = WindowSize(this);
    if (Pos.cx <= now.cx && Pos.cy <= now.cy)
        return;
    // Grown one way and shrunk the other, the shape holds the window as it
    // is now too, and takes its own corners after the size.
    const bool grows = Pos.cx >= now.cx && Pos.cy >= now.cy;
    if (ShapeForSize(this, Pos.cx, Pos.cy, grows ? TSize{0, 0} : now) && grows)
        ShapedSize = TSize{Pos.cx, Pos.cy};
}
