/*
 * Compares the exceptions in flight at the start and end of a scope to choose how its hold ends,
 * and clears wnd_ first so that it ends only once.
 */
#include "sDrawingHold.h"

#include <exception>
#include <utility>

TDrawingHold::TDrawingHold(HWND Wnd) : wnd_(Wnd), exceptions_(std::uncaught_exceptions())
{
    if (wnd_)
        HoldDrawing(wnd_);
}

TDrawingHold::TDrawingHold(HWND Wnd, TAdopt) : wnd_(Wnd), exceptions_(std::uncaught_exceptions()) {}

TDrawingHold::~TDrawingHold()
{
    // Counts are compared so that a hold made while an exception is already unwinding still ends
    // normally.
    if (std::uncaught_exceptions() > exceptions_)
        Abandon();
    else
        Release();
}

void TDrawingHold::Abandon()
{
    if (const HWND wnd = std::exchange(wnd_, nullptr))
        EndDrawingHold(wnd, true);
}

void TDrawingHold::Release()
{
    if (const HWND wnd = std::exchange(wnd_, nullptr))
        EndDrawingHold(wnd);
}
