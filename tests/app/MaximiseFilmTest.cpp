// A window maximised by a click of the real mouse on its maximise button, in
// front of another window, filmed from the X display: where the window stood
// before, no picture shows anything of the window behind it, nor the empty
// screen, which the system would show there if the window counted as hidden
// or kept its old shape while it takes its new size. Whatever else a picture
// between shows there (the window's old picture, moved with its corner or
// left where it was, a frame half painted) is what a plain window shows on a
// loaded machine too. A plain Wine program (notepad) maximised the same way
// on the same display is the measure: what it shows of the window behind, if
// anything, the others may show. The window ends showing what a full repaint
// of it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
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

// The window's place on the screen read until three looks in a row agree
// (but for a caret's blink) with the window's program idle. Only the
// window's place: what a film judges lies there (a maximised window's place
// is the whole screen; the part of it beyond the screen's edges reads
// black), and a read of the whole screen, a dozen times a settle, took a
// large part of a film's time on a crowded machine.
bool SettleFilmed(FilmedWindow &W)
{
    std::vector<std::uint8_t> before;
    int alike = 0;
    return WaitUntil(
        [&] {
            W.Process.WaitForIdle(2000);
            int w = 0, h = 0;
            std::vector<std::uint8_t> now = ScreenPixels(W.Wnd, w, h);
            const bool drawn = std::any_of(now.begin(), now.end(), [](std::uint8_t c) { return c != 0; });
            alike = drawn && now.size() == before.size() && DifferingPixels(now, before) <= 2 * 24 ? alike + 1 : 0;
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

// The face of the window behind, a colour no skin's look holds, and what the
// screen shows where no window stands while a film runs.
constexpr COLORREF BehindColour = RGB(0xFF, 0x00, 0xFF);
constexpr COLORREF NothingColour = RGB(0x2A, 0x7F, 0x62);

// A pixel shows the window behind or the empty screen.
bool ShowsBehind(const std::uint8_t *P)
{
    static const std::uint8_t behind[3] = {GetRValue(BehindColour), GetGValue(BehindColour), GetBValue(BehindColour)};
    static const std::uint8_t nothing[3] = {GetRValue(NothingColour), GetGValue(NothingColour),
                                            GetBValue(NothingColour)};
    return !FilmPixelsApart(P, behind) || !FilmPixelsApart(P, nothing);
}

// A plain window of the test's own standing behind the filmed ones, its
// face one colour, painted by a thread of its own whenever the system asks
// (as another program's window paints itself), until the scope ends.
class WindowBehind {
public:
    WindowBehind(const RECT &Place, COLORREF Colour)
    {
        std::future<HWND> wnd = made_.get_future();
        thread_ = std::thread([this, Place, Colour] { Run(Place, Colour, made_); });
        wnd_ = wnd.get();
    }
    ~WindowBehind()
    {
        if (wnd_)
            PostMessageA(wnd_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    WindowBehind(const WindowBehind &) = delete;
    WindowBehind &operator=(const WindowBehind &) = delete;
    HWND Wnd() const { return wnd_; }

private:
    static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L)
    {
        if (Msg == WM_DESTROY)
            PostQuitMessage(0);
        return DefWindowProcA(Wnd, Msg, W, L);
    }

    static void Run(const RECT &Place, COLORREF Colour, std::promise<HWND> &Made)
    {
        const HBRUSH face = CreateSolidBrush(Colour);
        WNDCLASSA wc{};
        wc.lpfnWndProc = &WindowBehind::Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = face;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "LumetraFilmBehind";
        RegisterClassA(&wc);
        const HWND wnd = CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP, Place.left, Place.top,
                                         Place.right - Place.left, Place.bottom - Place.top, nullptr, nullptr,
                                         wc.hInstance, nullptr);
        if (wnd) {
            ShowWindow(wnd, SW_SHOWNOACTIVATE);
            UpdateWindow(wnd);
        }
        Made.set_value(wnd);
        MSG msg;
        while (wnd && GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        UnregisterClassA(wc.lpszClassName, wc.hInstance);
        DeleteObject(face);
    }

    std::promise<HWND> made_;
    std::thread thread_;
    HWND wnd_ = nullptr;
};

// What a film of a maximise showed where the window stood: how many pictures
// showed the window behind or the empty screen there (where the screen before
// and the maximised look show neither), the worst of them and by how many
// pixels; and how many pixels of the screen, once it had settled, differ from
// a full repaint of the maximised window.
struct MaximiseFilm {
    int Pictures = 0, Showing = 0;
    long Worst = 0, Last = 0;
    int WorstMs = 0;
    FilmFrame WorstFrame;
};

// Films where the window W stands, in front of the window behind, while it is
// maximised by a click of the real mouse on its maximise button; the
// window's whole look afterwards is taken from a full repaint of it.
void FilmMaximise(FilmedWindow &W, MaximiseFilm &Out)
{
    const POINT button = CaptionButtonOf(W.Wnd, HTMAXBUTTON);
    ASSERT_GE(button.x, 0) << "no maximise button";
    const RECT screen = ScreenArea();
    RECT stood{};
    GetWindowRect(W.Wnd, &stood);
    ASSERT_TRUE(IntersectRect(&stood, &stood, &screen));
    XFilm film(stood, nullptr, NothingColour);
    ASSERT_TRUE(film.Rolling());
    ClickWithTheMouse(button);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(W.Wnd) != FALSE; }, 5000)) << "the window was not maximised";
    ASSERT_TRUE(SettleFilmed(W));
    ASSERT_TRUE(film.Stop());
    int sw = 0, sh = 0;
    const std::vector<std::uint8_t> settled = ScreenPixels(GetDesktopWindow(), sw, sh);
    RedrawWindow(W.Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ASSERT_TRUE(SettleFilmed(W));
    const std::vector<std::uint8_t> after = ScreenPixels(GetDesktopWindow(), sw, sh);
    ASSERT_EQ(sw, screen.right - screen.left);
    ASSERT_EQ(settled.size(), after.size());
    for (std::size_t i = 0; i + 2 < after.size(); i += 3)
        Out.Last += FilmPixelsApart(&settled[i], &after[i]);
    std::vector<std::uint8_t> before;
    film.Play([&](const FilmFrame &F, const FilmFrame *) {
        if (before.empty())
            before = F.Rgb;
        long shown = 0;
        for (int y = F.Area.top; y < F.Area.bottom; ++y)
            for (int x = F.Area.left; x < F.Area.right; ++x) {
                const std::uint8_t *p = F.At(x, y);
                shown += ShowsBehind(p) &&
                         FilmPixelsApart(p, &before[(std::size_t(y - F.Area.top) * F.W() + (x - F.Area.left)) * 3]) &&
                         FilmPixelsApart(p, &after[(std::size_t(y) * sw + x) * 3]);
            }
        ++Out.Pictures;
        Out.Showing += shown > 0;
        if (shown > Out.Worst) {
            Out.Worst = shown;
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

void ReportMaximise(const MaximiseFilm &Film, const std::string &Name)
{
    std::printf("%s: %d of %d pictures show what lies behind where the window stood, the worst %ld pixels\n",
                Name.c_str(), Film.Showing, Film.Pictures, Film.Worst);
    if (Film.Worst > 0)
        SaveFilmFrame(Film.WorstFrame, "film_maximise_" + Name + "_worst");
}

// Stray pixels of a picture between that may come near the colours behind
// (the edge of a glyph or an icon).
constexpr long BehindTrace = 64;

// The window behind covers the screen's left half, and so the left part of
// the place where the filmed windows stand (their top-left corner at Front);
// nothing stands behind the rest. Notepad is maximised there first: what it
// shows of the window behind or of the empty screen, if anything, is what the
// system shows on this display and what the window of File may show. That
// window is then maximised in the skin Skin.
void ExpectMaximisedWithNothingBehindShowing(const char *Name, const char *File, const char *Args, const char *Class,
                                             const char *Title, const char *Skin)
{
    const POINT front{260, 200};
    const RECT screen = ScreenArea();
    const WindowBehind behind(RECT{0, 0, screen.right / 2, screen.bottom}, BehindColour);
    ASSERT_NE(behind.Wnd(), nullptr);
    long allowed = BehindTrace;
    {
        FilmedWindow notepad;
        ASSERT_NO_FATAL_FAILURE(OpenFilmed(notepad, "C:\\windows\\notepad.exe", "", "Notepad", nullptr, front));
        MaximiseFilm plain;
        ASSERT_NO_FATAL_FAILURE(FilmMaximise(notepad, plain));
        ReportMaximise(plain, "notepad");
        allowed = std::max(allowed, plain.Worst);
    }
    FilmedWindow filmed;
    ASSERT_NO_FATAL_FAILURE(OpenFilmed(filmed, File, Args, Class, Title, front));
    // The window behind shows beside the filmed one (else nothing of it could
    // show through), once it has painted where notepad stood maximised.
    COLORREF beside = CLR_INVALID;
    EXPECT_TRUE(WaitUntil(
        [&] {
            HDC dc = GetDC(nullptr);
            beside = GetPixel(dc, front.x / 2, front.y + 100);
            ReleaseDC(nullptr, dc);
            return beside == BehindColour;
        },
        10000));
    ASSERT_EQ(beside, BehindColour) << "the window behind does not show";
    ASSERT_NO_FATAL_FAILURE(ChooseFilmedSkin(filmed, Skin));
    MaximiseFilm film;
    ASSERT_NO_FATAL_FAILURE(FilmMaximise(filmed, film));
    const std::string name = std::string(Name) + "_" + Skin;
    ReportMaximise(film, name);
    EXPECT_LE(film.Worst, allowed) << name << ": " << film.Showing << " of " << film.Pictures
                                   << " pictures show the window behind or the empty screen where the window "
                                      "stood, the worst by "
                                   << film.Worst << " pixels at " << film.WorstMs << " ms";
    // (A caret's blink aside.)
    EXPECT_LE(film.Last, 2 * 24) << name << ": the maximised window does not show what a full repaint shows";
    ASSERT_NO_FATAL_FAILURE(RestoreFilmed(filmed));
}

// A window of the build maximised in a skin: a page of the showcase or the
// converter, in a light skin and a dark one.
struct MaximisedWindow {
    const char *name, *file, *args, *windowClass, *title, *skin;
};

} // namespace

// Each window in each skin in a test of its own: one, with notepad's film
// before it, takes about a minute on two busy cores.
class MaximisedOverAnotherWindow : public ::testing::TestWithParam<MaximisedWindow> {};

TEST_P(MaximisedOverAnotherWindow, ShowsNothingOfItWhereItStood)
{
    const MaximisedWindow &w = GetParam();
    ExpectMaximisedWithNothingBehindShowing(w.name, w.file, w.args, w.windowClass, w.title, w.skin);
}

INSTANTIATE_TEST_SUITE_P(
    MaximiseFilm, MaximisedOverAnotherWindow,
    ::testing::Values(MaximisedWindow{"page", "showcase.exe", "checks Glacier", nullptr, "Showcase: checks", "Porcelain"},
                      MaximisedWindow{"page", "showcase.exe", "checks Glacier", nullptr, "Showcase: checks", "Ironstone"},
                      MaximisedWindow{"converter", "lumetra.exe", "", "TMainForm", "Video converter", "Porcelain"},
                      MaximisedWindow{"converter", "lumetra.exe", "", "TMainForm", "Video converter", "Ironstone"}),
    [](const ::testing::TestParamInfo<MaximisedWindow> &Info) {
        return std::string(Info.param.name) + "_" + Info.param.skin;
    });
