// A showcase page minimised, filmed from the X display over a backdrop of one
// colour: the basics page and the forms page (an MDI form), each the
// program's main form, from its skinned window menu (whose item minimises the
// main form through the application rather than the window command), and the
// MDI form by its caption button. Every picture shows at the window's place
// its look (the menu open over it, or closed; the button hot or pressed) or
// what lay beneath it, and at the minimised strip's place what lay beneath it
// or the strip's whole look, its buttons with it: never the start of the old
// caption, which the window keeps at its top-left corner as it takes the
// strip's size.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FilmJudges.h"
#include "ShowcaseRun.h"
#include "XFilm.h"

using namespace apptest;

namespace {

enum class MinimiseBy { WindowMenu, CaptionButton };

void FilmMinimising(const char *page, const char *skin, MinimiseBy by)
{
    const std::string name =
        std::string(by == MinimiseBy::WindowMenu ? "from_menu_" : "by_button_") + page + "_" + skin;
    SCOPED_TRACE(name);
    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open(page, skin));
    const HWND wnd = run.Window();
    const RECT place = PlaceOf(wnd);
    // The pointer rests on the caption, a third of the way in, where nothing
    // is hot.
    SetCursorPos(place.left + (place.right - place.left) / 3, place.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
    ASSERT_NO_FATAL_FAILURE(run.Settle());
    std::vector<ScreenRgb> looks{ScreenOf(place)};
    // What the window shows besides its settled look and is not judged: the
    // menu over it (its own pictures as it closes), the button under the
    // pointer in its states.
    RECT aside{};
    POINT button{-1, -1};
    if (by == MinimiseBy::WindowMenu) {
        // A right click on the caption opens the window menu.
        mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
        Sleep(40);
        mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
        const HWND menu = SteadyMenu();
        ASSERT_NE(menu, nullptr) << "no window menu opened";
        aside = PlaceOf(menu);
        looks.push_back(ScreenOf(place));
    } else {
        button = CaptionButtonOf(wnd, HTMINBUTTON);
        ASSERT_GE(button.x, 0) << "no minimise button";
        aside = RECT{button.x - 16, place.top, button.x + 16, button.y + 16};
    }
    XFilm film(ScreenArea(), wnd, FilmBackdrop);
    ASSERT_TRUE(film.Rolling());
    if (by == MinimiseBy::WindowMenu) {
        // Its item Minimize by its letter, as a user picks it.
        keybd_event('N', BYTE(MapVirtualKeyA('N', MAPVK_VK_TO_VSC)), 0, 0);
        Sleep(30);
        keybd_event('N', BYTE(MapVirtualKeyA('N', MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP, 0);
    } else {
        ClickWithTheMouse(button);
    }
    RECT strip{};
    std::vector<ScreenRgb> whole;
    ASSERT_NO_FATAL_FAILURE(SettleTheStrip(run, wnd, film, strip, whole));
    FilmVerdict verdict(64);
    film.Play([&](const FilmFrame &F, const FilmFrame *) {
        const long faults =
            UnlikeEach(F, place, looks, place, true, {strip, aside}) + UnlikeEach(F, strip, whole, strip, true);
        verdict.Judge(F, faults, "pixels unlike the window, the strip and what lies beneath");
    });
    verdict.Expect("minimised_" + name);
    EXPECT_EQ(run.Close(), 0u);
}

} // namespace

TEST(MinimiseFilm, TheMainFormMinimisedFromItsWindowMenuShowsItsStripWholeFromItsFirstPicture)
{
    FilmMinimising("basics", "Glacier", MinimiseBy::WindowMenu);
}

TEST(MinimiseFilm, AnMDIFormMinimisedFromItsWindowMenuShowsItsStripWholeFromItsFirstPicture)
{
    FilmMinimising("forms", "Ironstone", MinimiseBy::WindowMenu);
}

TEST(MinimiseFilm, AnMDIFormMinimisedByItsCaptionButtonShowsItsStripWholeFromItsFirstPicture)
{
    FilmMinimising("forms", "Ironstone", MinimiseBy::CaptionButton);
}
