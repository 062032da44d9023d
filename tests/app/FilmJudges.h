// What the converter's and the showcase's films judge a picture by: the
// backdrop the film shows where no window stands, a window's place on the
// screen, and the pixels of a picture unlike every look it may show.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "ShowcaseRun.h"
#include "WindowShot.h"
#include "XFilm.h"

namespace apptest {

// What the screen shows where no window stands while a film runs.
constexpr COLORREF FilmBackdrop = RGB(0x2A, 0x7F, 0x62);

// A screen rectangle's pixels, top row first.
using ScreenRgb = std::vector<std::uint8_t>;

inline ScreenRgb ScreenOf(const RECT &Place) { return AreaPixels(GetDesktopWindow(), Place); }

// The part of a window on the screen (a maximised window's frame lies
// beyond the screen's edges).
inline RECT PlaceOf(HWND Wnd)
{
    RECT r{}, shown{};
    GetWindowRect(Wnd, &r);
    const RECT screen = ScreenArea();
    IntersectRect(&shown, &r, &screen);
    return shown;
}

// The end of a film of Wnd being minimised: once it is minimised and the page
// has settled with the pointer out of the way, its strip's place and the
// screen's look there (the strip whole), and the film stopped.
inline void SettleTheStrip(ShowcaseRun &Run, HWND Wnd, XFilm &Film, RECT &Strip, std::vector<ScreenRgb> &Whole)
{
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(Wnd) != FALSE; }, 5000)) << "the page was not minimised";
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    ASSERT_NO_FATAL_FAILURE(Run.Settle());
    Strip = PlaceOf(Wnd);
    Whole = {ScreenOf(Strip)};
    ASSERT_TRUE(Film.Stop());
}

// Pixels of the picture F within Part, but for those within Except, that are
// unlike the same pixel of each of Looks (pixels of the screen rectangle
// Place, which holds Part) and, with Backdrop, unlike the backdrop.
inline long UnlikeEach(const FilmFrame &F, const RECT &Part, const std::vector<ScreenRgb> &Looks, const RECT &Place,
                       bool Backdrop, std::initializer_list<RECT> Except = {})
{
    const std::uint8_t backdrop[3] = {GetRValue(FilmBackdrop), GetGValue(FilmBackdrop), GetBValue(FilmBackdrop)};
    const int w = Place.right - Place.left;
    long n = 0;
    for (int y = std::max(Part.top, F.Area.top); y < std::min(Part.bottom, F.Area.bottom); ++y)
        for (int x = std::max(Part.left, F.Area.left); x < std::min(Part.right, F.Area.right); ++x) {
            bool excepted = false;
            for (const RECT &e : Except)
                excepted = excepted || PtInRect(&e, POINT{x, y});
            const std::uint8_t *p = F.At(x, y);
            if (excepted || (Backdrop && !FilmPixelsApart(p, backdrop)))
                continue;
            const std::size_t at = (std::size_t(y - Place.top) * w + (x - Place.left)) * 3;
            bool like = false;
            for (const ScreenRgb &look : Looks)
                like = like || (at + 2 < look.size() && !FilmPixelsApart(p, &look[at]));
            n += !like;
        }
    return n;
}

// A menu shown on the screen once it has stood still for a moment; nullptr
// when none came.
inline HWND SteadyMenu()
{
    HWND menu = nullptr;
    ScreenRgb before;
    int alike = 0;
    WaitUntil(
        [&] {
            menu = ShownMenu();
            if (!menu)
                return false;
            ScreenRgb now = ScreenOf(PlaceOf(menu));
            alike = now == before ? alike + 1 : 0;
            before = std::move(now);
            return alike >= 2;
        },
        10000);
    return alike >= 2 ? menu : nullptr;
}

} // namespace apptest
