#include "WindowShot.h"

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
