#include "sDrawingHold.h"

#include <exception>

TDrawingHold::TDrawingHold(HWND Wnd) : wnd_(Wnd), exceptions_(std::uncaught_exceptions())
{
    if (wnd_)
        SendMessageA(wnd_, WM_SETREDRAW, FALSE, 0);
}

TDrawingHold::TDrawingHold(HWND Wnd, TAdopt) : wnd_(Wnd), exceptions_(std::uncaught_exceptions()) {}

TDrawingHold::~TDrawingHold()
{
    if (std::uncaught_exceptions() > exceptions_)
        Abandon();
    else
        Release();
}

void TDrawingHold::Abandon()
{
    const HWND wnd = wnd_;
    Release();
    if (wnd && IsWindow(wnd))
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TDrawingHold::Release()
{
    const HWND wnd = wnd_;
    wnd_ = nullptr;
    if (wnd && IsWindow(wnd))
        SendMessageA(wnd, WM_SETREDRAW, TRUE, 0);
}
