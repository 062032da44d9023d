#include "sClientPaint.h"

namespace {
// The picture of every client paint, kept from paint to paint.
sPaintScratch::TScratchSlot clientSlot;
} // namespace

TClientPaint::TClientPaint(HWND Wnd) : wnd_(Wnd)
{
    paintDC_ = BeginPaint(wnd_, &ps_);
    RECT client{};
    GetClientRect(wnd_, &client);
    if (!paintDC_ || IsRectEmpty(&ps_.rcPaint) || client.right <= 0 || client.bottom <= 0)
        return;
    picture_.emplace(clientSlot, client.right, client.bottom);
    target_ = picture_->Get()->Canvas()->Handle();
    saved_ = SaveDC(target_);
    // Whatever the last user of the picture left set is undone.
    SelectClipRgn(target_, nullptr);
    SetWindowOrgEx(target_, 0, 0, nullptr);
    SetViewportOrgEx(target_, 0, 0, nullptr);
    IntersectClipRect(target_, ps_.rcPaint.left, ps_.rcPaint.top, ps_.rcPaint.right, ps_.rcPaint.bottom);
}

TClientPaint::~TClientPaint()
{
    if (target_ && saved_)
        RestoreDC(target_, saved_);
    picture_.reset();
    if (paintDC_)
        EndPaint(wnd_, &ps_);
}

void TClientPaint::Show()
{
    if (!target_)
        return;
    // The child windows paint their own places (as if the window clipped
    // its children).
    for (HWND child = GetWindow(wnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        if (!IsWindowVisible(child) || !GetWindowRect(child, &r))
            continue;
        MapWindowPoints(nullptr, wnd_, reinterpret_cast<POINT *>(&r), 2);
        ExcludeClipRect(paintDC_, r.left, r.top, r.right, r.bottom);
    }
    const RECT &a = ps_.rcPaint;
    BitBlt(paintDC_, a.left, a.top, a.right - a.left, a.bottom - a.top, target_, a.left, a.top, SRCCOPY);
}

bool ErasesOnScreen(HWND Wnd, HDC DC) { return DC && Wnd && WindowFromDC(DC) == Wnd; }
