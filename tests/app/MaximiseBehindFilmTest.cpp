// A window standing over part of another program's window, maximised and
// restored by clicks of the real mouse on its caption button, filmed from
// the X display. While it is maximised, the window behind never paints
// itself over the part the front window covered (it would, were the front
// window cut to a shape or a place that leaves that part uncovered for a
// moment); once it is restored, nothing of its maximised look stays on the
// screen outside its window (what the window uncovered shows what lies
// there). A plain Wine program (notepad) taken the same road on the same
// display is the measure: what it shows of either is what the others may
// show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FilmJudges.h"
#include "ShowcaseRun.h"
#include "XFilm.h"

using namespace apptest;

namespace {

// The whole screen's pixels now.
std::vector<std::uint8_t> WholeScreen()
{
    int w = 0, h = 0;
    return ScreenPixels(GetDesktopWindow(), w, h);
}

// A pixel of a picture of the whole screen, Width pixels wide.
const std::uint8_t *ScreenAt(const std::vector<std::uint8_t> &Screen, int Width, int X, int Y)
{
    return &Screen[(std::size_t(Y) * Width + X) * 3];
}

// The screen read until two looks in a row agree (but for a caret's blink)
// with Process idle.
void SettleScreen(const Program &Process)
{
    std::vector<std::uint8_t> before;
    int alike = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            Process.WaitForIdle(2000);
            std::vector<std::uint8_t> now = WholeScreen();
            alike = AlikeButForACaret(now, before) ? alike + 1 : 0;
            before = std::move(now);
            return alike >= 2;
        },
        15000))
        << "the screen did not settle";
}

// What the films of one window's maximise and restore showed.
struct BehindFilms {
    // The most pixels of one picture of the maximise within the front
    // window's place before it, where the window behind reaches, that show
    // the window behind's own look, unlike the screen before and the
    // maximised look.
    long BehindPainted = 0;
    // The most pixels of one picture of the restore outside the restored
    // window and the window behind that still show the maximised look,
    // unlike the screen once settled.
    long MaximisedLeft = 0;
    // The pictures of the maximise, and those of the restore that showed the
    // window at its restored place (the pictures judged).
    int Maximising = 0, Restored = 0;
};

// Films the window Front, standing over part of Behind's window, maximised
// and restored by clicks of the real mouse on its caption button. BehindLook
// is the whole screen with Behind's window alone in its place.
void FilmBehind(Program &FrontProcess, HWND Front, HWND Behind, const std::vector<std::uint8_t> &BehindLook,
                BehindFilms &Out, const std::string &Name)
{
    const RECT screen = ScreenArea();
    const int sw = screen.right;
    RECT place{}, behind{}, covered{};
    GetWindowRect(Front, &place);
    GetWindowRect(Behind, &behind);
    ASSERT_TRUE(IntersectRect(&covered, &place, &behind)) << Name << ": the window does not stand over the other";
    ASSERT_NO_FATAL_FAILURE(SettleScreen(FrontProcess));
    const std::vector<std::uint8_t> before = WholeScreen();
    {
        const POINT button = CaptionButtonOf(Front, HTMAXBUTTON);
        ASSERT_GE(button.x, 0) << Name << ": no maximise button";
        XFilm film(screen, Front, FilmBackdrop);
        ASSERT_TRUE(film.Rolling());
        ClickWithTheMouse(button);
        ASSERT_TRUE(WaitUntil([&] { return IsZoomed(Front) != FALSE; }, 5000)) << Name << ": not maximised";
        ASSERT_NO_FATAL_FAILURE(SettleScreen(FrontProcess));
        ASSERT_TRUE(film.Stop());
        const std::vector<std::uint8_t> maximised = WholeScreen();
        FilmFrame worst;
        Out.Maximising = film.Play([&](const FilmFrame &F, const FilmFrame *) {
            long n = 0;
            for (int y = covered.top; y < covered.bottom; ++y)
                for (int x = covered.left; x < covered.right; ++x) {
                    const std::uint8_t *p = F.At(x, y);
                    n += FilmPixelsApart(ScreenAt(BehindLook, sw, x, y), ScreenAt(before, sw, x, y)) &&
                         !FilmPixelsApart(p, ScreenAt(BehindLook, sw, x, y)) &&
                         FilmPixelsApart(p, ScreenAt(before, sw, x, y)) &&
                         FilmPixelsApart(p, ScreenAt(maximised, sw, x, y));
                }
            if (n > Out.BehindPainted) {
                Out.BehindPainted = n;
                worst = F;
            }
        });
        if (Out.BehindPainted > 0)
            SaveFilmFrame(worst, "film_behind_" + Name + "_maximising_worst");
    }
    const std::vector<std::uint8_t> maximised = WholeScreen();
    const POINT button = CaptionButtonOf(Front, HTMAXBUTTON);
    ASSERT_GE(button.x, 0) << Name << ": no restore button";
    XFilm film(screen, Front, FilmBackdrop);
    ASSERT_TRUE(film.Rolling());
    ClickWithTheMouse(button);
    ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(Front); }, 5000)) << Name << ": not restored";
    ASSERT_NO_FATAL_FAILURE(SettleScreen(FrontProcess));
    ASSERT_TRUE(film.Stop());
    const std::vector<std::uint8_t> after = WholeScreen();
    RECT restored{};
    GetWindowRect(Front, &restored);
    FilmFrame worst;
    film.Play([&](const FilmFrame &F, const FilmFrame *) {
        // Pictures with the window at its restored place. (Where the window
        // behind stands, its own repaint shows in its own time: the judge
        // is the rest, which the display paints itself once uncovered.)
        if (!F.Mapped || !EqualRect(&F.Window, &restored))
            return;
        ++Out.Restored;
        long n = 0;
        for (int y = 0; y < screen.bottom; ++y)
            for (int x = 0; x < sw; ++x) {
                if (PtInRect(&restored, POINT{x, y}) || PtInRect(&behind, POINT{x, y}))
                    continue;
                const std::uint8_t *p = F.At(x, y);
                n += FilmPixelsApart(ScreenAt(maximised, sw, x, y), ScreenAt(after, sw, x, y)) &&
                     !FilmPixelsApart(p, ScreenAt(maximised, sw, x, y)) &&
                     FilmPixelsApart(p, ScreenAt(after, sw, x, y));
            }
        if (n > Out.MaximisedLeft) {
            Out.MaximisedLeft = n;
            worst = F;
        }
    });
    if (Out.MaximisedLeft > 0)
        SaveFilmFrame(worst, "film_behind_" + Name + "_restoring_worst");
    std::printf("%s: the window behind painted %ld pixels of the covered part (%d pictures), %ld pixels of the "
                "maximised look stayed outside the restored window (%d pictures at its place)\n",
                Name.c_str(), Out.BehindPainted, Out.Maximising, Out.MaximisedLeft, Out.Restored);
    std::fflush(stdout);
}

// A program's window opened at Place (its top-left corner), in front.
struct OpenedWindow {
    Program Process;
    HWND Wnd = nullptr;
};

// Opens the window at Place, of its own size or of the size Size.
void OpenAt(OpenedWindow &W, const std::string &File, const std::string &Args, const char *Class, const char *Title,
            POINT Place, SIZE Size = SIZE{0, 0})
{
    ASSERT_TRUE(W.Process.Start(File, Args)) << File;
    ASSERT_TRUE(WaitUntil([&] { return (W.Wnd = FindWindowOf(W.Process.Id(), Class, Title)) != nullptr; }, 20000))
        << "no window captioned " << (Title ? Title : Class);
    W.Process.WaitForIdle(5000);
    SetWindowPos(W.Wnd, HWND_TOP, Place.x, Place.y, Size.cx, Size.cy, Size.cx > 0 ? 0 : SWP_NOSIZE);
    SetForegroundWindow(W.Wnd);
    ASSERT_NO_FATAL_FAILURE(SettleScreen(W.Process));
}

// A window of the build taken over the window behind: a page of the
// showcase or the converter, in a skin of its own.
struct FrontWindow {
    const char *Name, *File, *Args, *Class, *Title;
};

// A case is named by its window in the test's messages.
void PrintTo(const FrontWindow &W, std::ostream *Out) { *Out << W.Name; }

} // namespace

// A showcase page stands behind; notepad is taken over it first, then the
// window of the case. Each window in a test of its own (with notepad's films
// before it, as the measure on the display of that moment).
class MaximisedAndRestoredOverAnother : public ::testing::TestWithParam<FrontWindow> {};

TEST_P(MaximisedAndRestoredOverAnother, LeavesItAsAPlainWindowDoes)
{
    const FrontWindow &w = GetParam();
    // Every window in front of the same size: the same part of the window
    // behind is covered and uncovered.
    const POINT front{260, 200};
    const SIZE size{660, 540};
    OpenedWindow behind;
    ASSERT_NO_FATAL_FAILURE(
        OpenAt(behind, "showcase.exe", "colours Glacier", nullptr, "Showcase: colours", POINT{560, 480}));
    const std::vector<std::uint8_t> behindLook = WholeScreen();
    BehindFilms plain;
    {
        OpenedWindow notepad;
        ASSERT_NO_FATAL_FAILURE(OpenAt(notepad, "C:\\windows\\notepad.exe", "", "Notepad", nullptr, front, size));
        ASSERT_NO_FATAL_FAILURE(FilmBehind(notepad.Process, notepad.Wnd, behind.Wnd, behindLook, plain, "notepad"));
    }
    OpenedWindow filmed;
    ASSERT_NO_FATAL_FAILURE(OpenAt(filmed, w.File, w.Args, w.Class, w.Title, front, size));
    BehindFilms films;
    ASSERT_NO_FATAL_FAILURE(FilmBehind(filmed.Process, filmed.Wnd, behind.Wnd, behindLook, films, w.Name));
    // (Films that showed nothing to judge would pass whatever the window did.)
    EXPECT_GT(films.Maximising, 1) << w.Name << ": the maximise was not filmed";
    EXPECT_GT(films.Restored, 0) << w.Name << ": no picture of the restore showed the window at its place";
    // (A trace: a caret's blink.)
    EXPECT_LE(films.BehindPainted, plain.BehindPainted + 48)
        << w.Name << ": the window behind painted itself where the window in front stood as it was maximised";
    EXPECT_LE(films.MaximisedLeft, plain.MaximisedLeft + 48)
        << w.Name << ": the maximised look stayed on the screen outside the restored window";
    PostMessageA(filmed.Wnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(filmed.Process.WaitForExit(ProgramEndMs));
    PostMessageA(behind.Wnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(behind.Process.WaitForExit(ProgramEndMs));
}

// The lists page in a dark skin and the converter in a light one.
INSTANTIATE_TEST_SUITE_P(
    MaximiseBehindFilm, MaximisedAndRestoredOverAnother,
    ::testing::Values(FrontWindow{"lists_Ironstone", "showcase.exe", "lists Ironstone", nullptr, "Showcase: lists"},
                      FrontWindow{"converter_Glacier", "lumetra.exe", "", "TMainForm", "Video converter"}),
    [](const ::testing::TestParamInfo<FrontWindow> &Info) { return std::string(Info.param.Name); });
