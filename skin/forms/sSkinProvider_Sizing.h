// sSkinProvider: the cover a skinned form's window hides behind while its
// size changes (see sSkinProvider_Sizing.cpp).
#pragma once
#include <windows.h>

#include <memory>

#include "Graphics.h"

class TsSizingCover {
public:
    // How long a cover stays up at most when nothing takes it away: a net
    // for a lost message only, so longer than a busy machine takes to paint
    // the new look (taken away before it, the cover would show the window's
    // old layout at its new size).
    static constexpr UINT LifeMs = 1000;

    TsSizingCover() = default;
    ~TsSizingCover();
    TsSizingCover(const TsSizingCover &) = delete;
    TsSizingCover &operator=(const TsSizingCover &) = delete;

    // Puts the cover over Area (screen coordinates), above Form's window,
    // showing what the window shows now where it stands and Face elsewhere;
    // returns once the cover is on the screen. Unless Reveal or Remove takes
    // it away first, the cover takes itself away after LifeMs.
    void Show(HWND Form, const RECT &Area, COLORREF Face);
    // Takes what Form's window shows now into the cover where the window
    // stands, puts that on the screen, and takes the cover away. When Keep
    // (a size loop runs) its window stays for the loop's next step, showing
    // nothing, until Remove.
    void Reveal(HWND Form, bool Keep);
    // Takes the cover away at once and lets its window go.
    void Remove();
    // The cover stands over the form.
    bool Shown() const { return up_ && wnd_; }

private:
    static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L);
    // What Form's window shows, where it stands in the cover; the cover's
    // shape (a region the caller owns): the whole cover but the corners that
    // the window's region cuts off, which show what lies under the window.
    HRGN TakeWindow(HWND Form);
    // Puts the picture on the cover (placed over area_ when Place), then its
    // Shape (which the system takes), and waits until the screen shows them
    // (at Probe, screen coordinates, when given).
    void Put(bool Place, HRGN Shape, const POINT *Probe, COLORREF Expected);
    // The window kept for the next step, showing nothing.
    void Park();

    HWND wnd_ = nullptr;
    bool up_ = false;
    std::unique_ptr<TBitmap> picture_;
    RECT area_{};
};
