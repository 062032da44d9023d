// A window maximised by a click of the real mouse on its maximise button, in
// front of another program's window, filmed from the X display: every
// picture shows, pixel by pixel, the screen as it was before the click or
// the maximised window's whole look (as a full repaint of it draws it). The
// window behind never paints through the one in front, which the system
// would let it do if the front window counted as hidden or cut to its old
// shape while it takes its new size. A plain Wine program (notepad)
// maximised the same way on the same display is the measure: its pictures
// between differ from both by its caption and menu line at most.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "BuildFiles.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "ShippedSkins.h"
#include "WinePath.h"
#include "XFilm.h"

using namespace apptest;

namespace {

// A program's top-level window put on the screen for a film.
struct FilmedWindow {
    Program Process;
    HWND Wnd = nullptr;
};

// The screen read until two looks in a row agree (but for a caret's blink)
// with the window's program idle. (The whole screen: a maximised window
// reaches past it, and a read of the screen past its edges reads nothing.)
bool SettleFilmed(FilmedWindow &W)
{
    std::vector<std::uint8_t> before;
    int alike = 0;
    return WaitUntil(
        [&] {
            W.Process.WaitForIdle(2000);
            int w = 0, h = 0;
            std::vector<std::uint8_t> now = ScreenPixels(GetDesktopWindow(), w, h);
            long differ = 0;
            if (now.size() == before.size())
                for (std::size_t i = 0; i + 2 < now.size(); i += 3)
                    differ += now[i] != before[i] || now[i + 1] != before[i + 1] || now[i + 2] != before[i + 2];
            const bool drawn = std::any_of(now.begin(), now.end(), [](std::uint8_t c) { return c != 0; });
            alike = drawn && now.size() == before.size() && differ <= 2 * 24 ? alike + 1 : 0;
            before = std::move(now);
            return alike >= 2;
        },
        15000);
}

// Starts File (a program of the build, or a full path) with Args and waits
// for its window of class Class (nullptr: any) captioned Title, placed with
// its top-left corner at Place and settled.
void OpenFilmed(FilmedWindow &W, const std::string &File, const std::string &Args, const char *Class,
                const char *Title, POINT Place)
{
    ASSERT_TRUE(W.Process.Start(File, Args)) << File;
    ASSERT_TRUE(WaitUntil([&] { return (W.Wnd = FindWindowOf(W.Process.Id(), Class, Title)) != nullptr; }, 20000))
        << "no window captioned " << Title;
    W.Process.WaitForIdle(5000);
    SetWindowPos(W.Wnd, HWND_TOP, Place.x, Place.y, 0, 0, SWP_NOSIZE);
    SetForegroundWindow(W.Wnd);
    ASSERT_TRUE(SettleFilmed(W)) << Title << " did not settle";
}

// Picks the stored skin Name from the window menu's "Available skins" (the
// names sorted without regard to case) with the keys, as a user does.
void ChooseFilmedSkin(FilmedWindow &W, const std::string &Name)
{
    std::vector<std::string> names = ShippedSkins(WinePath(LUMETRA_SKINS_DIR));
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    std::sort(names.begin(), names.end(), [&](const std::string &A, const std::string &B) { return lower(A) < lower(B); });
    const auto at = std::find(names.begin(), names.end(), Name);
    ASSERT_NE(at, names.end()) << Name;
    int w = 0, h = 0;
    const std::vector<std::uint8_t> before = ScreenPixels(W.Wnd, w, h);
    RECT r{};
    GetWindowRect(W.Wnd, &r);
    PostMessageA(W.Wnd, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(r.left + 10, r.top + 10));
    const std::pair<WPARAM, int> keys[] = {{VK_DOWN, 1}, {VK_RIGHT, 1}, {VK_DOWN, int(at - names.begin())}, {VK_RETURN, 1}};
    for (auto [key, times] : keys)
        for (int i = 0; i < times; ++i)
            PostMessageA(W.Wnd, WM_KEYDOWN, key, 1);
    // The caption strip between the icon and the buttons takes the new look.
    ASSERT_TRUE(WaitUntil(
        [&] {
            int nw = 0, nh = 0;
            const std::vector<std::uint8_t> now = ScreenPixels(W.Wnd, nw, nh);
            if (nw != w || nh != h)
                return false;
            long changed = 0, strip = 0;
            for (int y = 4; y < 16 && y < h; ++y)
                for (int x = w / 4; x < w / 2; ++x, ++strip) {
                    const std::size_t i = (std::size_t(y) * w + x) * 3;
                    changed += std::abs(int(now[i]) - int(before[i])) + std::abs(int(now[i + 1]) - int(before[i + 1])) +
                                   std::abs(int(now[i + 2]) - int(before[i + 2])) >
                               48;
                }
            return changed * 2 > strip;
        },
        10000))
        << "no new look after " << Name << " was chosen";
    ASSERT_TRUE(SettleFilmed(W));
}

// The centre of the window's maximise button on the screen, by the window's
// own hit test along its top band.
POINT MaximiseButtonOf(HWND Wnd)
{
    RECT w{};
    GetWindowRect(Wnd, &w);
    long n = 0, sx = 0, sy = 0;
    for (int y = 0; y < 40; y += 2)
        for (int x = 0; x < w.right - w.left; x += 2) {
            DWORD_PTR ht = 0;
            SendMessageTimeoutA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(w.left + x, w.top + y), SMTO_NORMAL, 2000, &ht);
            if (ht == HTMAXBUTTON) {
                ++n;
                sx += w.left + x;
                sy += w.top + y;
            }
        }
    return n ? POINT{sx / n, sy / n} : POINT{-1, -1};
}

bool Unlike3(const std::uint8_t *A, const std::uint8_t *B)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(A[c]) - int(B[c])) > 24)
            return true;
    return false;
}

// What a film of a maximise showed: the picture that differs most from both
// the screen before and the maximised window's whole look, by how many
// pixels, and how many pictures differed from both at all.
struct MaximiseFilm {
    int Pictures = 0, Between = 0;
    long Worst = 0, Last = 0;
    int WorstMs = 0;
    FilmFrame WorstFrame;
    // The window's caption and menu line once maximised: from the screen's
    // top to its client area, the screen's width.
    long Band = 0;
};

// Films the screen while the window W, standing over another window, is
// maximised by a click of the real mouse on its maximise button; the
// window's whole look afterwards is taken from a full repaint of it.
void FilmMaximise(FilmedWindow &W, MaximiseFilm &Out)
{
    const POINT button = MaximiseButtonOf(W.Wnd);
    ASSERT_GE(button.x, 0) << "no maximise button";
    const RECT screen = ScreenArea();
    XFilm film(screen, W.Wnd, RGB(0x2A, 0x7F, 0x62));
    ASSERT_TRUE(film.Rolling());
    ClickWithTheMouse(button);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(W.Wnd) != FALSE; }, 5000)) << "the window was not maximised";
    ASSERT_TRUE(SettleFilmed(W));
    ASSERT_TRUE(film.Stop());
    RedrawWindow(W.Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ASSERT_TRUE(SettleFilmed(W));
    int sw = 0, sh = 0;
    const std::vector<std::uint8_t> after = ScreenPixels(GetDesktopWindow(), sw, sh);
    ASSERT_EQ(sw, screen.right - screen.left);
    POINT client{0, 0};
    ClientToScreen(W.Wnd, &client);
    Out.Band = long(std::max<LONG>(client.y, 0)) * sw;
    std::vector<std::uint8_t> before;
    film.Play([&](const FilmFrame &F, const FilmFrame *) {
        if (before.empty())
            before = F.Rgb;
        long unlike = 0, unlikeAfter = 0;
        for (std::size_t i = 0; i + 2 < F.Rgb.size() && i + 2 < after.size(); i += 3) {
            const bool changed = Unlike3(&F.Rgb[i], &after[i]);
            unlikeAfter += changed;
            unlike += changed && Unlike3(&F.Rgb[i], &before[i]);
        }
        ++Out.Pictures;
        Out.Between += unlike > 0;
        Out.Last = unlikeAfter;
        if (unlike > Out.Worst) {
            Out.Worst = unlike;
            Out.WorstMs = F.Ms;
            Out.WorstFrame = F;
        }
    });
}

// Restores the maximised window with the window command and waits until
// it has settled.
void RestoreFilmed(FilmedWindow &W)
{
    PostMessageA(W.Wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(W.Wnd); }, 5000)) << "the window was not restored";
    ASSERT_TRUE(SettleFilmed(W));
}

void ExpectMaximiseLikeAPlainWindow(const MaximiseFilm &Film, long Allowed, const std::string &Name)
{
    std::printf("%s: %d of %d pictures between, the worst by %ld pixels\n", Name.c_str(), Film.Between, Film.Pictures,
                Film.Worst);
    EXPECT_LE(Film.Worst, Allowed) << Name << ": " << Film.Between << " of " << Film.Pictures
                                   << " pictures differ from the screen before and from the maximised look, the worst by "
                                   << Film.Worst << " pixels at " << Film.WorstMs << " ms";
    SaveFilmFrame(Film.WorstFrame, "film_maximise_" + Name + "_worst");
}

} // namespace

// A showcase page stands behind, partly under the window in front. Notepad
// is maximised over it first: the pixels of its caption and menu line are
// what the pictures of the others may differ by. Then a showcase page and
// the converter, each in a light skin and a dark one.
TEST(MaximiseFilm, AWindowMaximisedOverAnotherShowsTheScreenBeforeOrItsWholeLook)
{
    const POINT front{260, 200};
    FilmedWindow behind;
    ASSERT_NO_FATAL_FAILURE(
        OpenFilmed(behind, "showcase.exe", "colours Glacier", nullptr, "Showcase: colours", POINT{600, 560}));
    long allowed = 0;
    {
        FilmedWindow notepad;
        ASSERT_NO_FATAL_FAILURE(OpenFilmed(notepad, "C:\\windows\\notepad.exe", "", "Notepad", nullptr, front));
        MaximiseFilm plain;
        ASSERT_NO_FATAL_FAILURE(FilmMaximise(notepad, plain));
        allowed = plain.Band;
        ASSERT_GT(allowed, 0);
        ExpectMaximiseLikeAPlainWindow(plain, allowed, "notepad");
    }
    const struct {
        const char *Name, *File, *Args, *Class, *Title;
    } windows[] = {{"page", "showcase.exe", "checks Glacier", nullptr, "Showcase: checks"},
                   {"converter", "lumetra.exe", "", "TMainForm", "Video converter"}};
    for (const auto &w : windows) {
        FilmedWindow filmed;
        ASSERT_NO_FATAL_FAILURE(OpenFilmed(filmed, w.File, w.Args, w.Class, w.Title, front));
        for (const char *skin : {"Porcelain", "Ironstone"}) {
            SCOPED_TRACE(skin);
            ASSERT_NO_FATAL_FAILURE(ChooseFilmedSkin(filmed, skin));
            MaximiseFilm film;
            ASSERT_NO_FATAL_FAILURE(FilmMaximise(filmed, film));
            ExpectMaximiseLikeAPlainWindow(film, allowed, std::string(w.Name) + "_" + skin);
            // (A caret's blink aside.)
            EXPECT_LE(film.Last, 2 * 24) << "the last picture is not the maximised window's whole look";
            ASSERT_NO_FATAL_FAILURE(RestoreFilmed(filmed));
        }
    }
}
