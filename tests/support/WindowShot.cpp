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

std::vector<std::uint8_t> ScreenRectPixels(const RECT &Place)
{
    const int width = Place.right - Place.left, height = Place.bottom - Place.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP copy = CreateCompatibleBitmap(screen, std::max(width, 1), std::max(height, 1));
    HGDIOBJ old = SelectObject(mem, copy);
    // Only the part on the screen is read (a maximised window's frame lies
    // beyond the screen's edges, and a copy that reaches past them copies
    // nothing); the rest stays black.
    PatBlt(mem, 0, 0, width, height, BLACKNESS);
    RECT shown{};
    const RECT screenArea{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // In strips of at most 256 rows: Wine reads a large part of the screen
    // in one copy many times more slowly than in strips (the whole screen,
    // 1280 x 1024: 1.2 to 3 s in one copy, 0.2 to 0.45 s in four, on a
    // crowded machine), and the settle loops read it a dozen times a settle.
    if (IntersectRect(&shown, &Place, &screenArea))
        for (LONG y = shown.top; y < shown.bottom; y += 256)
            BitBlt(mem, shown.left - Place.left, y - Place.top, shown.right - shown.left,
                   std::min<LONG>(256, shown.bottom - y), screen, shown.left, y, SRCCOPY);
    std::vector<std::uint8_t> rgb = ReadRgb(mem, screen, width, height);
    SelectObject(mem, old);
    DeleteObject(copy);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return rgb;
}

std::vector<std::uint8_t> ScreenPixels(HWND Wnd, int &Width, int &Height)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    Width = r.right - r.left;
    Height = r.bottom - r.top;
    return ScreenRectPixels(r);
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
