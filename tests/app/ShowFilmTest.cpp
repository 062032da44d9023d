// Windows shown from hidden in another state than they were hidden in, or
// again in the state they were hidden in, filmed from the X display over a
// backdrop of one colour: showcase pages in a light and a dark skin, shown by
// the call the framework makes for a form of that window state (ShowWindow
// with SW_SHOWMAXIMIZED or SW_SHOWMINIMIZED), which sends the window no
// WM_SHOWWINDOW. At the window's place every picture is wholly what the
// screen showed before or wholly the window's look at its new size and state
// (a full repaint of it, read from the screen after the film), never a
// mixture of the two, and the last picture is that look. Wine's registry
// editor shown the same way on the same display is the measure of a moment
// between the two: a page's pictures mix them by no more pixels than the
// editor's do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ShowcaseRun.h"
#include "XFilm.h"

using namespace apptest;

namespace {

// What the screen shows where no window stands while a film runs.
constexpr COLORREF ShowBackdrop = RGB(0x2A, 0x7F, 0x62);

bool ApartBy(const std::uint8_t *A, const std::uint8_t *B)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(A[c]) - int(B[c])) > 24)
            return true;
    return false;
}

// A road of a show: the state the window is hidden in (a window command),
// and the command that shows it again.
struct ShowRoad {
    const char *Name;
    UINT HiddenIn, ShownBy;
};

const ShowRoad MaximisedFromHidden{"maximised_from_hidden", SW_RESTORE, SW_SHOWMAXIMIZED};
const ShowRoad AgainMaximised{"again_maximised", SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED};
const ShowRoad AgainMinimised{"again_minimised", SW_MINIMIZE, SW_SHOWMINIMIZED};

bool InState(HWND Wnd, UINT Command)
{
    switch (Command) {
    case SW_SHOWMAXIMIZED: return IsZoomed(Wnd) != FALSE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: return IsIconic(Wnd) != FALSE;
    default: return !IsZoomed(Wnd) && !IsIconic(Wnd);
    }
}

// The screen read until two looks in a row agree (but for a caret's blink)
// with the window's program idle.
void SettleScreen()
{
    std::vector<std::uint8_t> before;
    int alike = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            int w = 0, h = 0;
            std::vector<std::uint8_t> now = ScreenPixels(GetDesktopWindow(), w, h);
            alike = AlikeButForACaret(now, before) ? alike + 1 : 0;
            before = std::move(now);
            return alike >= 2;
        },
        15000))
        << "the screen did not settle";
}

// What the film of one show showed at the window's place: how many pictures
// were neither wholly the screen before nor wholly the whole look (by more
// than a trace), and by how many pixels the worst mixed them (the fewer of
// its pixels unlike the screen before and unlike the whole look).
struct ShowVerdict {
    int Pictures = 0, Between = 0;
    long Worst = 0, Trace = 0, LastUnlike = -1;
    int WorstMs = 0;
    FilmFrame WorstFrame, LastFrame;
    std::string Describe() const
    {
        return std::to_string(Between) + " of " + std::to_string(Pictures) +
               " pictures mix the screen before and the whole look, the worst by " + std::to_string(Worst) +
               " pixels at " + std::to_string(WorstMs) + " ms; the last unlike the whole look by " +
               std::to_string(LastUnlike);
    }
};

// Hides the window of Run in the state Road.HiddenIn and shows it again by
// Road.ShownBy, filmed; the pictures at the window's place (its place once
// shown, within the screen) are judged against the first (the screen
// before) and against the screen showing a full repaint of the window. The
// window stays as it was shown.
ShowVerdict FilmShow(ShowcaseRun &Run, const ShowRoad &Road, const std::string &Name)
{
    ShowVerdict v;
    const HWND wnd = Run.Window();
    ShowWindow(wnd, Road.HiddenIn);
    EXPECT_TRUE(WaitUntil([&] { return InState(wnd, Road.HiddenIn); }, 5000)) << Name << ": not in its state";
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    ShowWindow(wnd, SW_HIDE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(wnd); }, 5000)) << Name << ": not hidden";
    SettleScreen();
    XFilm film(ScreenArea(), wnd, ShowBackdrop);
    EXPECT_TRUE(film.Rolling()) << Name;
    ShowWindow(wnd, Road.ShownBy);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(wnd) && InState(wnd, Road.ShownBy); }, 5000))
        << Name << ": not shown in its state";
    Run.Settle();
    EXPECT_TRUE(film.Stop()) << Name;
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Run.Settle();
    int sw = 0, sh = 0;
    const std::vector<std::uint8_t> after = ScreenPixels(GetDesktopWindow(), sw, sh);
    RECT place{};
    GetWindowRect(wnd, &place);
    const RECT screen = ScreenArea();
    IntersectRect(&place, &place, &screen);
    v.Trace = std::max<long>(2 * 24, (place.right - place.left) * (place.bottom - place.top) / 1000);
    std::vector<std::uint8_t> first;
    film.Play([&](const FilmFrame &F, const FilmFrame *) {
        if (first.empty())
            first = F.Rgb;
        long unlikeBefore = 0, unlike = 0;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x) {
                const std::size_t i = (std::size_t(y - F.Area.top) * F.W() + (x - F.Area.left)) * 3;
                unlike += ApartBy(&F.Rgb[i], &after[(std::size_t(y) * sw + x) * 3]);
                unlikeBefore += ApartBy(&F.Rgb[i], &first[i]);
            }
        const long between = std::min(unlike, unlikeBefore);
        ++v.Pictures;
        if (between > v.Trace) {
            ++v.Between;
            if (between > v.Worst) {
                v.Worst = between;
                v.WorstMs = F.Ms;
                v.WorstFrame = F;
            }
        }
        v.LastUnlike = unlike;
        v.LastFrame = F;
    });
    std::printf("%s: %s\n", Name.c_str(), v.Describe().c_str());
    if (v.Between > 0)
        SaveFilmFrame(v.WorstFrame, "film_show_" + Name + "_worst");
    if (v.LastUnlike > v.Trace) {
        SaveFilmFrame(v.LastFrame, "film_show_" + Name + "_last");
        WritePngFile(TestOutputDir() + "\\film_show_" + Name + "_repainted.png", after, sw, sh);
    }
    return v;
}

// The registry editor's film of a road, then each page's: the editor's
// worst mixed picture is what a page's may reach.
void ExpectShownWholeLikeThePlatformsOwn(const ShowRoad &Road, std::initializer_list<std::pair<const char *, const char *>> Pages)
{
    long allowed = 0;
    {
        ShowcaseRun editor;
        ASSERT_NO_FATAL_FAILURE(editor.Launch("C:\\windows\\regedit.exe", "", "RegEdit_RegEdit", "Registry Editor"));
        const ShowVerdict v = FilmShow(editor, Road, std::string("regedit_") + Road.Name);
        allowed = std::max(v.Worst, v.Trace);
        EXPECT_EQ(editor.Close(), 0u);
    }
    for (const auto &[page, skin] : Pages) {
        const std::string name = std::string(page) + "_" + skin + "_" + Road.Name;
        SCOPED_TRACE(name);
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open(page, skin));
        const ShowVerdict v = FilmShow(run, Road, name);
        EXPECT_GT(v.Pictures, 1) << name << ": the film shows no change";
        EXPECT_LE(v.Worst, allowed) << name << ": " << v.Describe();
        EXPECT_LE(v.LastUnlike, v.Trace) << name << ": the last picture is not the window's whole look: " << v.Describe();
        EXPECT_EQ(GetWindowLongPtrA(run.Window(), GWL_EXSTYLE) & WS_EX_LAYERED, 0) << name << ": left layered";
        EXPECT_EQ(run.Close(), 0u);
    }
}

} // namespace

// Hidden in its normal state and shown maximised: the window shows whole at
// the screen's size, not its old size's shape and picture with black around.
TEST(ShowFilm, APageShownMaximisedFromHiddenGoesOnTheScreenWholeAtItsNewSize)
{
    ExpectShownWholeLikeThePlatformsOwn(MaximisedFromHidden, {{"basics", "Porcelain"}, {"lists", "Ironstone"}});
}

// Hidden minimised and shown again minimised, hidden maximised and shown again
// maximised.
TEST(ShowFilm, APageShownAgainMinimisedOrMaximisedGoesOnTheScreenWhole)
{
    ExpectShownWholeLikeThePlatformsOwn(AgainMinimised, {{"basics", "Porcelain"}});
    ExpectShownWholeLikeThePlatformsOwn(AgainMaximised, {{"lists", "Ironstone"}});
}
