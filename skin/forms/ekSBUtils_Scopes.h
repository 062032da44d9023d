// ekSBUtils_Scopes: the device contexts a wrapper paints on, each given back
// on every path (also when painting throws).
#pragma once
#include <windows.h>

namespace ekScopes {

// BeginPaint and EndPaint around a wrapper's painting, so the update region
// is validated on every path.
class TPaintScope {
public:
    explicit TPaintScope(HWND Wnd) : wnd_(Wnd) { dc_ = BeginPaint(Wnd, &ps_); }
    ~TPaintScope() { EndPaint(wnd_, &ps_); }
    TPaintScope(const TPaintScope &) = delete;
    TPaintScope &operator=(const TPaintScope &) = delete;
    HDC DC() const { return dc_; }
    // The part to paint, in client coordinates.
    const RECT &PaintRect() const { return ps_.rcPaint; }

private:
    HWND wnd_;
    HDC dc_;
    PAINTSTRUCT ps_{};
};

// The DC a message brought (WParam), or the window's own, released at the end.
class TMessageDC {
public:
    TMessageDC(HWND Wnd, WPARAM WParam) : wnd_(Wnd), dc_(reinterpret_cast<HDC>(WParam))
    {
        if (!dc_) {
            dc_ = GetDC(Wnd);
            own_ = true;
        }
    }
    ~TMessageDC()
    {
        if (own_ && dc_)
            ReleaseDC(wnd_, dc_);
    }
    TMessageDC(const TMessageDC &) = delete;
    TMessageDC &operator=(const TMessageDC &) = delete;
    HDC DC() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
    bool own_ = false;
};

// A window DC (frame included), released at the end.
class TWholeWindowDC {
public:
    explicit TWholeWindowDC(HWND Wnd) : wnd_(Wnd), dc_(GetWindowDC(Wnd)) {}
    ~TWholeWindowDC()
    {
        if (dc_)
            ReleaseDC(wnd_, dc_);
    }
    TWholeWindowDC(const TWholeWindowDC &) = delete;
    TWholeWindowDC &operator=(const TWholeWindowDC &) = delete;
    HDC DC() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
};

} // namespace ekScopes
