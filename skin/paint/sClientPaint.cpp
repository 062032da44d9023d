#include "sClientPaint.h"

#include <algorithm>
#include "sGraphUtils.h"

namespace {

// The picture kept from one client paint to the next, and the window whose
// paint it serves.
struct TKeptPicture {
    std::unique_ptr<TBitmap> Bmp;
    HWND For = nullptr;
    bool InUse = false;
};
TKeptPicture kept;

// Wnd shows, with a client area of at least Width x Height.
bool ShownWithRoomFor(HWND Wnd, int Width, int Height)
{
    RECT client{};
    return Wnd && IsWindowVisible(Wnd) && GetClientRect(Wnd, &client) && client.right >= Width &&
           client.bottom >= Height;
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
        if (keptTaken_)
            kept.InUse = false;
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

TBitmap *TClientPaint::TakePicture(int Width, int Height)
{
    if (Width > MaxBitmapDimension || Height > MaxBitmapDimension)
        return nullptr;
    try {
        if (kept.InUse) {
            own_.reset(CreateBmp24(Width, Height));
            return own_.get();
        }
        const TBitmap *b = kept.Bmp.get();
        const bool fits = b && b->Width() >= Width && b->Height() >= Height;
        // The kept picture serves while a window now shown needs one as
        // large: this one, or the one it was made for.
        if (fits && ShownWithRoomFor(wnd_, b->Width(), b->Height()))
            kept.For = wnd_;
        else if (!fits || !ShownWithRoomFor(kept.For, b->Width(), b->Height())) {
            // Else one of this part's size, or as large as both where this
            // window has room for that (its paints of different parts then
            // share one).
            int w = Width, h = Height;
            if (b && ShownWithRoomFor(wnd_, std::max(b->Width(), w), std::max(b->Height(), h))) {
                w = std::max(b->Width(), w);
                h = std::max(b->Height(), h);
            }
            // The old one goes first: both together might not fit.
            kept.Bmp.reset();
            kept.For = nullptr;
            kept.Bmp.reset(CreateBmp24(w, h));
            kept.For = wnd_;
        }
        kept.InUse = true;
        keptTaken_ = true;
        return kept.Bmp.get();
    } catch (...) {
        // No picture: the paint goes to the destination directly.
        own_.reset();
        return nullptr;
    }
}

void TClientPaint::Prepare(HDC Dest, POINT Origin, const RECT &Part)
{
    RECT client{};
    if (!Dest || !GetClientRect(wnd_, &client) || !IntersectRect(&part_, &client, &Part))
        return;
    dest_ = Dest;
    origin_ = Origin;
    TBitmap *picture = TakePicture(part_.right - part_.left, part_.bottom - part_.top);
    if (!picture) {
        PrepareDirect();
        return;
    }
    // The picture holds the part alone: client coordinates land on it
    // shifted by the part's corner.
    target_ = picture->Canvas()->Handle();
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
    // The client area's corner on the destination, in its device units: the
    // painter may set the window origin as it likes.
    POINT corner = origin_;
    LPtoDP(dest_, &corner, 1);
    found_ = SaveDC(target_);
    SetWindowOrgEx(target_, 0, 0, nullptr);
    SetViewportOrgEx(target_, corner.x, corner.y, nullptr);
    IntersectClipRect(target_, part_.left, part_.top, part_.right, part_.bottom);
    if (began_) {
        // The child windows paint their own places.
        for (HWND child = GetWindow(wnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            if (!IsWindowVisible(child) || !GetWindowRect(child, &r))
                continue;
            MapWindowPoints(nullptr, wnd_, reinterpret_cast<POINT *>(&r), 2);
            ExcludeClipRect(target_, r.left, r.top, r.right, r.bottom);
        }
    }
    set_ = SaveDC(target_);
}

TClientPaint::~TClientPaint()
{
    if (target_ && found_)
        RestoreDC(target_, found_);
    own_.reset();
    if (keptTaken_) {
        kept.InUse = false;
        // A picture no window now shown needs (this one printed hidden) is
        // let go.
        const TBitmap *b = kept.Bmp.get();
        if (b && !ShownWithRoomFor(kept.For, b->Width(), b->Height())) {
            kept.Bmp.reset();
            kept.For = nullptr;
        }
    }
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
    if (direct_)
        return;
    if (began_) {
        // The child windows paint their own places (as if the window clipped
        // its children).
        for (HWND child = GetWindow(wnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            if (!IsWindowVisible(child) || !GetWindowRect(child, &r))
                continue;
            MapWindowPoints(nullptr, wnd_, reinterpret_cast<POINT *>(&r), 2);
            ExcludeClipRect(dest_, r.left, r.top, r.right, r.bottom);
        }
    }
    const int w = part_.right - part_.left, h = part_.bottom - part_.top;
    BitBlt(dest_, origin_.x + part_.left, origin_.y + part_.top, w, h, target_, part_.left, part_.top, SRCCOPY);
}

bool ErasesOnScreen(HWND Wnd, HDC DC) { return DC && Wnd && WindowFromDC(DC) == Wnd; }

SIZE KeptClientPicture()
{
    const TBitmap *b = kept.Bmp.get();
    return b ? SIZE{b->Width(), b->Height()} : SIZE{0, 0};
}
