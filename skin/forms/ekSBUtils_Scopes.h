// ekSBUtils_Scopes: the device contexts a wrapper paints on, each given back
// on every path (also when painting throws), and the hold that keeps a
// top-level window off the screen while it is shown until its whole look is
// painted.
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

// A top-level window's show held off the screen until its whole look is
// painted, so that its first picture is whole: a layered window that has not
// been given its attributes yet is visible to every program and paints as
// any other, but the system puts nothing of it on the screen. Hold() comes
// just before the window is shown, Reveal() once it is: the window, its
// frame and all its children are painted at once, then the window is given
// its attributes (fully opaque), and the system puts it on the screen with
// that whole look, copied back onto it in one piece (the system may drop
// the window's pixels as it changes its kind of picture, and has it painted
// again; that paint would go on part by part). Then the window is an
// ordinary window again: a layered window with attributes would go on the
// screen at its next show as soon as it is mapped, black until its paint
// got there, it moves more slowly, and a program that wants to give it a
// picture of its own (UpdateLayeredWindow) could not. Each show is held
// afresh. It is let on the screen on every path (also when the hold ends
// without Reveal()).
class TShowHold {
public:
    TShowHold() = default;
    ~TShowHold() { Reveal(); }
    TShowHold(const TShowHold &) = delete;
    TShowHold &operator=(const TShowHold &) = delete;

    // Holds Wnd, which is about to be shown (in any state, minimised and
    // maximised too): false (nothing held) for a window that shows already,
    // a child window and one that is layered of its own (a see-through
    // window, one with a colour key).
    bool Hold(HWND Wnd);
    bool Held() const { return wnd_ != nullptr; }
    // Paints the held window whole (when it shows), lets it on the screen
    // and makes it an ordinary window again; a window the program gave
    // attributes of its own meanwhile keeps them.
    void Reveal();

private:
    HWND wnd_ = nullptr;
};

} // namespace ekScopes
