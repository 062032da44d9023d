#include "sClientPaint.h"

#include <exception>

namespace {
// The picture of every client paint, kept from paint to paint: the size of
// the last paint's part (or one that holds it and is not far larger).
sPaintScratch::TScratchSlot clientSlot(sPaintScratch::TSlotGrowth::AsAsked);

// Takes the places of Wnd's visible child windows, in its client
// coordinates, out of DC's clip.
void ExcludeChildren(HWND Wnd, HDC DC)
{
    for (HWND child = GetWindow(Wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        if (!IsWindowVisible(child) || !GetWindowRect(child, &r))
            continue;
        MapWindowPoints(nullptr, Wnd, reinterpret_cast<POINT *>(&r), 2);
        ExcludeClipRect(DC, r.left, r.top, r.right, r.bottom);
    }
}
} // namespace

TClientPaint::TClientPaint(HWND Wnd) : wnd_(Wnd)
{
    HDC dc = BeginPaint(wnd_, &ps_);
    began_ = true;
    try {
        Prepare(dc, POINT{0, 0}, ps_.rcPaint);
    } catch (...) {
        // The paint ends (the caret shows again) whatever stops it here.
        if (target_ && found_)
            RestoreDC(target_, found_);
        EndPaint(wnd_, &ps_);
        throw;
    }
}

TClientPaint::TClientPaint(HWND Wnd, HDC Dest, POINT Origin, const RECT *Part) : wnd_(Wnd)
{
    RECT client{};
    GetClientRect(wnd_, &client);
    Prepare(Dest, Origin, Part ? *Part : client);
}

void TClientPaint::Prepare(HDC Dest, POINT Origin, const RECT &Part)
{
    RECT client{};
    if (!Dest || !GetClientRect(wnd_, &client) || !IntersectRect(&part_, &client, &Part))
        return;
    dest_ = Dest;
    origin_ = Origin;
    // The picture holds the part only; its top-left corner is the part's. A
    // part larger than a bitmap may be, or a system out of room for one: the
    // paint goes to the destination directly.
    const int w = part_.right - part_.left, h = part_.bottom - part_.top;
    if (w > MaxBitmapDimension || h > MaxBitmapDimension) {
        PrepareDirect();
        return;
    }
    try {
        picture_.emplace(clientSlot, w, h);
    } catch (const std::exception &) {
        picture_.reset();
        PrepareDirect();
        return;
    }
    target_ = picture_->Get()->Canvas()->Handle();
    found_ = SaveDC(target_);
    SelectClipRgn(target_, nullptr);
    SetWindowOrgEx(target_, 0, 0, nullptr);
    SetViewportOrgEx(target_, -part_.left, -part_.top, nullptr);
    IntersectClipRect(target_, part_.left, part_.top, part_.right, part_.bottom);
    set_ = SaveDC(target_);
}

void TClientPaint::PrepareDirect()
{
    direct_ = true;
    target_ = dest_;
    // The client area's corner on the destination in its device units: the
    // client area's corner becomes the logical origin, whatever origin the
    // destination had.
    POINT corner = origin_;
    LPtoDP(dest_, &corner, 1);
    found_ = SaveDC(target_);
    SetWindowOrgEx(target_, 0, 0, nullptr);
    SetViewportOrgEx(target_, corner.x, corner.y, nullptr);
    IntersectClipRect(target_, part_.left, part_.top, part_.right, part_.bottom);
    // The child windows paint their own places.
    if (began_)
        ExcludeChildren(wnd_, target_);
    set_ = SaveDC(target_);
}

TClientPaint::~TClientPaint()
{
    if (target_ && found_)
        RestoreDC(target_, found_);
    picture_.reset();
    if (began_)
        EndPaint(wnd_, &ps_);
}

void TClientPaint::TakeDestinationPixels()
{
    if (!target_ || direct_)
        return;
    const int w = part_.right - part_.left, h = part_.bottom - part_.top;
    BitBlt(target_, part_.left, part_.top, w, h, dest_, origin_.x + part_.left, origin_.y + part_.top, SRCCOPY);
}

void TClientPaint::Show()
{
    if (!target_)
        return;
    if (set_) {
        RestoreDC(target_, set_);
        set_ = 0;
    }
    // (A direct paint is where it goes already.)
    if (direct_)
        return;
    // The child windows paint their own places (as if the window clipped
    // its children).
    if (began_)
        ExcludeChildren(wnd_, dest_);
    const int w = part_.right - part_.left, h = part_.bottom - part_.top;
    BitBlt(dest_, origin_.x + part_.left, origin_.y + part_.top, w, h, target_, part_.left, part_.top, SRCCOPY);
}

const TBitmap *TClientPaint::KeptPicture() { return clientSlot.Kept(); }

bool ErasesOnScreen(HWND Wnd, HDC DC) { return DC && Wnd && WindowFromDC(DC) == Wnd; }
