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
// its attributes (fully opaque) and the system puts the whole look on the
// screen in one piece. Without the hold a window shows as soon as it is
// mapped, part by part as its children paint, black where none has painted
// yet. The window stays layered: it keeps its pixels through that, where
// an end of the layering would have it painted again. It is let on the
// screen on every path (also when the hold ends without Reveal()).
class TShowHold {
public:
    TShowHold() = default;
    ~TShowHold() { Reveal(); }
    TShowHold(const TShowHold &) = delete;
    TShowHold &operator=(const TShowHold &) = delete;

    // Holds Wnd, which is about to be shown: false (nothing held) for a
    // window that shows already, a child window, a minimised one and one
    // that is layered already.
    bool Hold(HWND Wnd)
    {
        Reveal();
        if (!Wnd || IsWindowVisible(Wnd) || IsIconic(Wnd))
            return false;
        const LONG_PTR style = GetWindowLongPtrA(Wnd, GWL_STYLE), ex = GetWindowLongPtrA(Wnd, GWL_EXSTYLE);
        if ((style & WS_CHILD) || (ex & WS_EX_LAYERED))
            return false;
        SetWindowLongPtrA(Wnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
        wnd_ = Wnd;
        return true;
    }
    bool Held() const { return wnd_ != nullptr; }
    // Paints the held window whole (when it shows) and lets it on the screen.
    void Reveal()
    {
        const HWND wnd = wnd_;
        wnd_ = nullptr;
        if (!wnd || !IsWindow(wnd))
            return;
        struct LetOn {
            HWND Wnd;
            bool Painted = false;
            ~LetOn()
            {
                SetLayeredWindowAttributes(Wnd, 0, 255, LWA_ALPHA);
                // The system has the window painted again as it puts it on
                // the screen; what it would paint is there already.
                if (Painted)
                    RedrawWindow(Wnd, nullptr, nullptr,
                                 RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE | RDW_ALLCHILDREN | RDW_NOINTERNALPAINT);
            }
        } letOn{wnd};
        if (IsWindowVisible(wnd) && !IsIconic(wnd)) {
            RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            // A child that set up its scroll bars as it painted (a list view)
            // drew the system's bars over its own frame: the children's
            // frames go on once more, then whatever the paint made out of date.
            EnumChildWindows(
                wnd,
                [](HWND Child, LPARAM) -> BOOL {
                    if (IsWindowVisible(Child))
                        SendMessageA(Child, WM_NCPAINT, 1, 0);
                    return TRUE;
                },
                0);
            RedrawWindow(wnd, nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
            letOn.Painted = true;
        }
    }

private:
    HWND wnd_ = nullptr;
};

} // namespace ekScopes
