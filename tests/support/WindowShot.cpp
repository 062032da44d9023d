#include "WindowShot.h"

#include <algorithm>
#include <utility>

#include "PngSave.h"
#include "PngWrite.h"

Shot::Shot(Shot &&o) noexcept : W(o.W), H(o.H), Rgb(std::move(o.Rgb)), Region(o.Region) { o.Region = nullptr; }

Shot &Shot::operator=(Shot &&o) noexcept
{
    std::swap(W, o.W);
    std::swap(H, o.H);
    std::swap(Rgb, o.Rgb);
    std::swap(Region, o.Region);
    return *this;
}

Shot::~Shot()
{
    if (Region)
        DeleteObject(Region);
}

Shot Capture(HWND Wnd)
{
    Shot s;
    RECT r{};
    GetWindowRect(Wnd, &r);
    s.W = r.right - r.left;
    s.H = r.bottom - r.top;
    HDC dc = GetWindowDC(Wnd);
    s.Rgb = ReadRgb(dc, dc, s.W, s.H);
    ReleaseDC(Wnd, dc);
    s.Region = WindowRegion(Wnd);
    return s;
}

HRGN WindowRegion(HWND Wnd)
{
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(Wnd, rgn) != ERROR)
        return rgn;
    DeleteObject(rgn);
    return nullptr;
}

void Save(const Shot &S, const std::string &Name)
{
    if (!S.Rgb.empty())
        WritePngFile(TestOutputDir() + "\\" + Name + ".png", S.Rgb, S.W, S.H);
}

std::vector<std::uint8_t> ScreenPixels(HWND Wnd, int &Width, int &Height)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    Width = r.right - r.left;
    Height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP copy = CreateCompatibleBitmap(screen, std::max(Width, 1), std::max(Height, 1));
    HGDIOBJ old = SelectObject(mem, copy);
    // Only the part on the screen is read (a maximised window's frame lies
    // beyond the screen's edges, and a copy that reaches past them copies
    // nothing); the rest stays black.
    PatBlt(mem, 0, 0, Width, Height, BLACKNESS);
    RECT shown{};
    const RECT screenArea{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (IntersectRect(&shown, &r, &screenArea))
        BitBlt(mem, shown.left - r.left, shown.top - r.top, shown.right - shown.left, shown.bottom - shown.top, screen,
               shown.left, shown.top, SRCCOPY);
    std::vector<std::uint8_t> rgb = ReadRgb(mem, screen, Width, Height);
    SelectObject(mem, old);
    DeleteObject(copy);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return rgb;
}

long DifferingPixels(const std::vector<std::uint8_t> &A, const std::vector<std::uint8_t> &B)
{
    if (A.size() != B.size())
        return long(std::max(A.size(), B.size()) / 3);
    long n = 0;
    for (std::size_t i = 0; i + 2 < A.size(); i += 3)
        n += A[i] != B[i] || A[i + 1] != B[i + 1] || A[i + 2] != B[i + 2];
    return n;
}
