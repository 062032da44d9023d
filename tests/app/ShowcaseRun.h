// One run of showcase.exe as its own process, as a person or the gallery
// starts it: its window found and settled, looked at, closed again.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "BuildFiles.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "XFilm.h"

namespace apptest {

inline std::string SkinsDir() { return WinePath(LUMETRA_SKINS_DIR); }

// The stored skins in the order the window menu lists them (by name).
inline std::vector<std::string> SkinsInMenuOrder()
{
    std::vector<std::string> skins = ReadLines(SkinsDir() + "\\skins.txt");
    std::sort(skins.begin(), skins.end(), [](const std::string &A, const std::string &B) {
        return CompareText(A, B) < 0;
    });
    return skins;
}

// A popup menu window shown on the screen (of any program: the tests have
// none); nullptr when there is none.
inline HWND ShownMenu()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND Wnd, LPARAM Data) -> BOOL {
            char name[16] = {};
            GetClassNameA(Wnd, name, sizeof(name));
            if (std::strcmp(name, "#32768") == 0 && IsWindowVisible(Wnd)) {
                *reinterpret_cast<HWND *>(Data) = Wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

inline bool AnyMenuShown() { return ShownMenu() != nullptr; }

// The pixels of a rectangle of a window (window coordinates) as the screen
// shows them.
// (Only that rectangle is read: a read of the whole screen, for a
// rectangle of the desktop, is slow under Wine.)
inline std::vector<std::uint8_t> AreaPixels(HWND Wnd, const RECT &Area)
{
    RECT w{};
    GetWindowRect(Wnd, &w);
    const RECT part{std::max<LONG>(Area.left, 0), std::max<LONG>(Area.top, 0),
                    std::min<LONG>(Area.right, w.right - w.left), std::min<LONG>(Area.bottom, w.bottom - w.top)};
    if (part.right <= part.left || part.bottom <= part.top)
        return {};
    return ScreenRectPixels(RECT{w.left + part.left, w.top + part.top, w.left + part.right, w.top + part.bottom});
}

// The pixels of a screen rectangle in a film's picture, top row first.
inline std::vector<std::uint8_t> PicturePart(const FilmFrame &F, const RECT &Screen)
{
    std::vector<std::uint8_t> out;
    for (int y = Screen.top; y < Screen.bottom; ++y)
        for (int x = Screen.left; x < Screen.right; ++x) {
            const POINT p{x, y};
            if (PtInRect(&F.Area, p))
                out.insert(out.end(), F.At(x, y), F.At(x, y) + 3);
            else
                out.insert(out.end(), {0, 0, 0});
        }
    return out;
}

// The window that has the keyboard focus in the thread of Wnd (a window of
// another process).
inline HWND FocusOfThreadOf(HWND Wnd)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(Wnd, nullptr), &info) ? info.hwndFocus : nullptr;
}

// Two looks at a window (RGB rows) agree but for at most a caret's pixels:
// a bar two pixels wide down the height of a line of text.
inline bool AlikeButForACaret(const std::vector<std::uint8_t> &A, const std::vector<std::uint8_t> &B)
{
    constexpr std::size_t CaretPixels = 2 * 24;
    if (A.size() != B.size() || A.empty())
        return false;
    std::size_t differ = 0;
    for (std::size_t i = 0; i + 2 < A.size(); i += 3)
        if (A[i] != B[i] || A[i + 1] != B[i + 1] || A[i + 2] != B[i + 2])
            if (++differ > CaretPixels)
                return false;
    return true;
}

// One run of the showcase (or of another program of the build with one
// main window): started, its window found and settled (two looks in a row
// agree), closed again.
class ShowcaseRun {
public:
    void Open(const std::string &Page, const std::string &Skin)
    {
        ASSERT_NO_FATAL_FAILURE(
            Launch("showcase.exe", Page + (Skin.empty() ? "" : " \"" + Skin + "\""), nullptr, "Showcase: " + Page));
    }
    // Starts File with Args and waits for its window of the class Class
    // (nullptr: any) captioned Caption.
    void Launch(const std::string &File, const std::string &Args, const char *Class, const std::string &Caption)
    {
        ASSERT_TRUE(program_.Start(File, Args));
        ASSERT_TRUE(WaitUntil([&] { return (wnd_ = FindWindowOf(program_.Id(), Class, Caption.c_str())) != nullptr; },
                              20000))
            << "no window captioned " << Caption;
        SetForegroundWindow(wnd_);
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    // Makes the window DX x DY pixels larger, as a drag of its corner would.
    void Grow(int DX, int DY)
    {
        RECT r{};
        GetWindowRect(wnd_, &r);
        SetWindowPos(wnd_, nullptr, 0, 0, r.right - r.left + DX, r.bottom - r.top + DY, SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_NO_FATAL_FAILURE(Settle());
        EXPECT_EQ(w_, r.right - r.left + DX);
    }
    // Waits until the program is idle and three looks at the window in a row
    // agree. A window just mapped shows wholly black on the screen until its
    // first paint gets there, and two looks at it in that moment agree too:
    // such a look counts as not drawn yet; and a loaded machine may leave the
    // program without a turn between two looks, so one more is taken. Looks
    // that differ only by a blinking caret agree: on a loaded machine two
    // looks lie further apart than a blink, and the focused edit's caret
    // would keep every pair of them apart.
    void Settle()
    {
        std::vector<std::uint8_t> before;
        int alike = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                program_.WaitForIdle(2000);
                pixels_ = ScreenPixels(wnd_, w_, h_);
                const bool drawn =
                    std::any_of(pixels_.begin(), pixels_.end(), [](std::uint8_t c) { return c != 0; });
                alike = drawn && AlikeButForACaret(pixels_, before) ? alike + 1 : 0;
                before = pixels_;
                return alike >= 2;
            },
            15000))
            << "the window did not settle";
    }
    // The colour (RGB) of the client area's pixel (X, Y) as the screen showed it.
    std::uint32_t ClientPixel(int X, int Y) const
    {
        RECT r{};
        GetWindowRect(wnd_, &r);
        POINT p{X, Y};
        ClientToScreen(wnd_, &p);
        const int x = p.x - r.left, y = p.y - r.top;
        if (x < 0 || y < 0 || x >= w_ || y >= h_)
            return 0xFFFFFFFF;
        const std::uint8_t *c = &pixels_[(std::size_t(y) * w_ + x) * 3];
        return std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2];
    }
    void Save(const std::string &Name) const { WritePngFile(TestOutputDir() + "\\" + Name + ".png", pixels_, w_, h_); }
    // Where a child window (of any depth) stands in the window's pixels.
    RECT PlaceOf(HWND Child) const
    {
        RECT w{}, c{};
        GetWindowRect(wnd_, &w);
        GetWindowRect(Child, &c);
        OffsetRect(&c, -w.left, -w.top);
        return c;
    }
    // The window's pixel (X, Y), window coordinates, as the screen showed it
    // when the window last settled.
    const std::uint8_t *Pixel(int X, int Y) const { return &pixels_[(std::size_t(Y) * w_ + X) * 3]; }
    // The child window of the page at the client point (X, Y).
    HWND ChildAt(int X, int Y) const { return ChildWindowFromPointEx(wnd_, POINT{X, Y}, CWP_SKIPINVISIBLE); }
    // The page's window and the showcase's process.
    HWND Window() const { return wnd_; }
    DWORD Process() { return program_.Id(); }
    // The colour (RGB) of the window's pixel (X, Y) as the screen showed it.
    std::uint32_t WindowPixel(int X, int Y) const
    {
        if (X < 0 || Y < 0 || X >= w_ || Y >= h_)
            return 0xFFFFFFFF;
        const std::uint8_t *c = &pixels_[(std::size_t(Y) * w_ + X) * 3];
        return std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2];
    }
    // Where a child window's client area lies in the top-level window.
    RECT ClientPlace(HWND Child) const
    {
        RECT top{}, client{};
        GetWindowRect(wnd_, &top);
        GetClientRect(Child, &client);
        POINT p{0, 0};
        ClientToScreen(Child, &p);
        return RECT{p.x - top.left, p.y - top.top, p.x - top.left + client.right, p.y - top.top + client.bottom};
    }
    // Chooses the stored skin Name from the window menu as a user does.
    void ChooseSkin(const std::string &Name)
    {
        const std::vector<std::string> skins = SkinsInMenuOrder();
        const auto at = std::find(skins.begin(), skins.end(), Name);
        ASSERT_NE(at, skins.end()) << Name;
        ASSERT_NO_FATAL_FAILURE(ChooseSkin(int(at - skins.begin())));
    }
    // Chooses the skin at Index of the window menu's "Available skins" as a
    // user does with the keys, and waits until the new look has settled.
    void ChooseSkin(int Index)
    {
        const std::uint32_t colour = ClientPixel(3, 3);
        RECT r{};
        GetWindowRect(wnd_, &r);
        PostMessageA(wnd_, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(r.left + 10, r.top + 10));
        const std::pair<WPARAM, int> keys[] = {{VK_DOWN, 1}, {VK_RIGHT, 1}, {VK_DOWN, Index}, {VK_RETURN, 1}};
        for (auto [key, times] : keys)
            for (int i = 0; i < times; ++i)
                PostMessageA(wnd_, WM_KEYDOWN, key, 1);
        // The menu opens and closes again, then the new look comes: the
        // form's own colour changes (every skin has a colour of its own),
        // seen while no menu stands over the window.
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (AnyMenuShown())
                    return false;
                pixels_ = ScreenPixels(wnd_, w_, h_);
                return !AnyMenuShown() && ClientPixel(3, 3) != colour;
            },
            10000))
            << "no new look";
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    // Closes the window as its close button would; the exit code.
    DWORD Close()
    {
        PostMessageA(wnd_, WM_CLOSE, 0, 0);
        return Ended();
    }
    // Waits until the program has ended (its window closed some other way);
    // the exit code.
    DWORD Ended()
    {
        EXPECT_TRUE(program_.WaitForExit(ProgramEndMs)) << "the program did not end";
        return program_.ExitCode();
    }

private:
    Program program_;
    HWND wnd_ = nullptr;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

} // namespace apptest
