// A window leaving the screen, filmed from the X display over a backdrop of
// one colour: every picture shows at the window's place its settled look or
// what lies beneath it (the backdrop), never a part of it taken down.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiTest.h"
#include "WindowShot.h"
#include "XFilm.h"

namespace forms {

// What the screen shows where no window stands while the film runs.
constexpr COLORREF LeavingBackdrop = RGB(0x2A, 0x7F, 0x62);

inline bool FarFrom(const std::uint8_t *P, COLORREF C)
{
    return std::abs(int(P[0]) - int(GetRValue(C))) > 24 || std::abs(int(P[1]) - int(GetGValue(C))) > 24 ||
           std::abs(int(P[2]) - int(GetBValue(C))) > 24;
}

// The screen's pixels of Place, top row first.
inline std::vector<std::uint8_t> ScreenOfPlace(const RECT &Place)
{
    int w = 0, h = 0;
    const std::vector<std::uint8_t> screen = ScreenPixels(GetDesktopWindow(), w, h);
    std::vector<std::uint8_t> out;
    for (int y = Place.top; y < Place.bottom; ++y)
        for (int x = Place.left; x < Place.right; ++x) {
            const bool in = x >= 0 && y >= 0 && x < w && y < h;
            const std::size_t at = in ? (std::size_t(y) * w + x) * 3 : 0;
            for (int c = 0; c < 3; ++c)
                out.push_back(in ? screen[at + c] : 0);
        }
    return out;
}

// Films Place (a window's place on the screen, the window settled there)
// while Leave takes the window away, and judges each picture: within Place
// each pixel is like the window's look taken just before, or like the
// backdrop; once Leave is over, Place shows the backdrop alone.
inline void FilmLeaving(const RECT &Place, const std::function<void()> &Leave, const std::string &Name)
{
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    // Settled: two looks a moment apart agree.
    std::vector<std::uint8_t> look, before;
    ASSERT_TRUE(PumpUntil(
        [&] {
            PumpFor(60);
            before = std::move(look);
            look = ScreenOfPlace(Place);
            return look == before;
        },
        5000))
        << Name << ": the window did not settle";
    const int w = Place.right - Place.left;
    XFilm film(Place, nullptr, LeavingBackdrop);
    ASSERT_TRUE(film.Rolling());
    Leave();
    PumpFor(150);
    ASSERT_TRUE(film.Stop());
    FilmVerdict verdict;
    long lastShown = -1;
    film.Play([&](const FilmFrame &F, const FilmFrame *) {
        long unlike = 0;
        lastShown = 0;
        for (int y = Place.top; y < Place.bottom; ++y)
            for (int x = Place.left; x < Place.right; ++x) {
                const std::uint8_t *p = F.At(x, y);
                if (!FarFrom(p, LeavingBackdrop))
                    continue;
                ++lastShown;
                const std::uint8_t *l = &look[(std::size_t(y - Place.top) * w + (x - Place.left)) * 3];
                unlike += FarFrom(p, RGB(l[0], l[1], l[2]));
            }
        verdict.Judge(F, unlike, "pixels unlike the window's look and what lies beneath it");
    });
    verdict.Expect(Name);
    EXPECT_EQ(lastShown, 0) << Name << ": the last picture still shows something in the window's place";
}

} // namespace forms
