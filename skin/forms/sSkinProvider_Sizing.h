// sSkinProvider: the cover a skinned form's window hides behind while its
// size changes (see sSkinProvider_Sizing.cpp).
#pragma once
#include <windows.h>

#include <memory>

#include "Graphics.h"

class TsSizingCover {
public:
    TsSizingCover() = default;
    ~TsSizingCover();
    TsSizingCover(const TsSizingCover &) = delete;
    TsSizingCover &operator=(const TsSizingCover &) = delete;

    // Puts the cover over Area (screen coordinates), above Form's window,
    // showing what the window shows now where it stands and Face elsewhere;
    // returns once the cover is on the screen.
    void Show(HWND Form, const RECT &Area, COLORREF Face);
    // Takes what Form's window shows now into the cover where the window
    // stands, puts that on the screen, and takes the cover away.
    void Reveal(HWND Form);
    bool Shown() const { return wnd_ != nullptr; }

private:
    // What Form's window shows, where it stands in the cover; the corners its
    // region cuts off in the key colour, which the cover lets through.
    void TakeWindow(HWND Form);
    // Puts the picture on the cover (placed over area_ when Place) and waits
    // until the screen shows it (at Probe, screen coordinates, when given).
    void Put(bool Place, const POINT *Probe, COLORREF Expected);
    void Remove();

    HWND wnd_ = nullptr;
    std::unique_ptr<TBitmap> picture_;
    RECT area_{};
};
