// What a shown window shows: its pixels read back through its window DC
// (frame included) and the part of them that the window's region lets
// through to the screen; saved as PNG for a person to look at.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct Shot {
    int W = 0, H = 0;
    std::vector<std::uint8_t> Rgb; // top row first, R G B
    HRGN Region = nullptr;         // window coordinates; none: the whole rectangle

    Shot() = default;
    Shot(const Shot &) = delete;
    Shot &operator=(const Shot &) = delete;
    Shot(Shot &&o) noexcept;
    Shot &operator=(Shot &&o) noexcept;
    ~Shot();
    const std::uint8_t *At(int X, int Y) const { return &Rgb[(std::size_t(Y) * W + X) * 3]; }
    bool Shown(int X, int Y) const { return !Region || PtInRegion(Region, X, Y); }
};

Shot Capture(HWND Wnd);
// A copy of the window's region (the caller owns it), nullptr without one.
HRGN WindowRegion(HWND Wnd);
// Writes the shot to test-output/<Name>.png.
void Save(const Shot &S, const std::string &Name);
// The pixels of a top-level window as the screen shows them (the window may
// belong to another process): Width x Height x 3 bytes, top row first; the
// part beyond the screen's edges (a maximised window's outer frame) reads
// black.
std::vector<std::uint8_t> ScreenPixels(HWND Wnd, int &Width, int &Height);
// The pixels of a screen rectangle as the screen shows them, top row first
// (the part beyond the screen's edges black).
std::vector<std::uint8_t> ScreenRectPixels(const RECT &Place);
// Pixels of two pictures of one size that differ (all of the larger one's
// where their sizes differ).
long DifferingPixels(const std::vector<std::uint8_t> &A, const std::vector<std::uint8_t> &B);
