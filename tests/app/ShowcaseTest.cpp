// showcase.exe as its own process, as a person or the gallery starts it:
// every page the build lists opens one window captioned "Showcase: PAGE" and
// ends with 0 when it is closed; the skin argument picks a stored skin by name
// (letter case aside), a skin folder or a packed skin file, read back from the
// window's pixels; a wrong command line ends with 2 and lists the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "AppTestSupport.h"
#include "BuildFiles.h"
#include "GuiTest.h"
#include "PngWrite.h"
#include "PngSave.h"
#include "ToolRun.h"

using namespace apptest;

namespace {

std::vector<std::string> Pages() { return ReadLines(ProgramFolder() + "showcase-pages.txt"); }

std::string SkinsDir() { return WinePath(LUMETRA_SKINS_DIR); }

// One run of the showcase: started, its window found and settled (two looks
// in a row agree), closed again.
class ShowcaseRun {
public:
    void Open(const std::string &Page, const std::string &Skin)
    {
        ASSERT_TRUE(program_.Start("showcase.exe", Page + (Skin.empty() ? "" : " \"" + Skin + "\"")));
        const std::string caption = "Showcase: " + Page;
        ASSERT_TRUE(WaitUntil([&] { return (wnd_ = FindWindowOf(program_.Id(), nullptr, caption.c_str())) != nullptr; },
                              20000))
            << "no window captioned " << caption;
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
    // Waits until two looks at the window in a row agree. A window just
    // mapped shows wholly black on the screen until its first paint gets
    // there, and two looks at it in that moment agree too: such a look counts
    // as not drawn yet.
    void Settle()
    {
        std::vector<std::uint8_t> before;
        ASSERT_TRUE(WaitUntil(
            [&] {
                pixels_ = ScreenPixels(wnd_, w_, h_);
                const bool drawn =
                    std::any_of(pixels_.begin(), pixels_.end(), [](std::uint8_t c) { return c != 0; });
                const bool steady = drawn && pixels_ == before;
                before = pixels_;
                return steady;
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
    // The child window of the page at the client point (X, Y).
    HWND ChildAt(int X, int Y) const { return ChildWindowFromPointEx(wnd_, POINT{X, Y}, CWP_SKIPINVISIBLE); }
    // Closes the window as its close button would; the exit code.
    DWORD Close()
    {
        PostMessageA(wnd_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(program_.WaitForExit(15000)) << "the showcase did not end";
        return program_.ExitCode();
    }

private:
    Program program_;
    HWND wnd_ = nullptr;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

bool Near(std::uint32_t A, std::uint32_t B, int Tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF)) > Tolerance)
            return false;
    return true;
}

} // namespace

TEST(Showcase, EveryPageOpensItsWindowAndEndsWhenClosed)
{
    const std::vector<std::string> pages = Pages();
    ASSERT_FALSE(pages.empty()) << "the build lists no showcase page";
    for (const std::string &page : pages) {
        SCOPED_TRACE(page);
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open(page, "Ironstone"));
        run.Save("showcase_" + page + "_Ironstone");
        // Larger, the anchored controls follow the window's edges.
        ASSERT_NO_FATAL_FAILURE(run.Grow(200, 160));
        run.Save("showcase_" + page + "_Ironstone_larger");
        EXPECT_EQ(run.Close(), 0u);
    }
}

// The same skin read three ways shows the same form colour; another skin
// shows another.
namespace {

// The screen point of the middle of a list box's item Index, counted from
// its top item.
POINT ListItemCentre(HWND List, int Index)
{
    const int h = int(SendMessageA(List, LB_GETITEMHEIGHT, 0, 0));
    const int top = int(SendMessageA(List, LB_GETTOPINDEX, 0, 0));
    POINT p{30, (Index - top) * h + h / 2};
    ClientToScreen(List, &p);
    return p;
}

// The text of a list box's item in another process: asked for in its wide
// form, which is how the system carries it between processes.
std::string ListItemText(HWND List, int Index)
{
    const LRESULT n = SendMessageW(List, LB_GETTEXTLEN, WPARAM(Index), 0);
    if (n < 0)
        return std::string();
    std::wstring wide(std::size_t(n) + 1, L'\0');
    const LRESULT got = SendMessageW(List, LB_GETTEXT, WPARAM(Index), reinterpret_cast<LPARAM>(wide.data()));
    if (got < 0)
        return std::string();
    std::string text;
    for (wchar_t c : wide.substr(0, std::size_t(got)))
        text += c < 0x80 ? char(c) : '?';
    return text;
}

// The left button pressed, the pointer moved from From to To in steps as a
// hand moves it, the button released.
void DragWithTheMouse(POINT From, POINT To)
{
    MouseMoveToScreen(From.x, From.y);
    MouseLeft(true);
    for (int i = 1; i <= 8; ++i)
        MouseMoveToScreen(From.x + (To.x - From.x) * i / 8, From.y + (To.y - From.y) * i / 8);
    MouseLeft(false);
}

} // namespace

TEST(Showcase, TheListsPageTakesAClipDraggedWithTheMouseOntoItsDropList)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open("lists", skin));
        // Where the page's description puts the first list and the drop list.
        const HWND clips = run.ChildAt(20, 40), drops = run.ChildAt(230, 350);
        ASSERT_NE(clips, nullptr);
        ASSERT_NE(drops, nullptr);
        ASSERT_NE(clips, drops);
        ASSERT_EQ(SendMessageA(drops, LB_GETCOUNT, 0, 0), 0);
        RECT target{};
        GetWindowRect(drops, &target);
        const POINT middle{(target.left + target.right) / 2, (target.top + target.bottom) / 2};

        DragWithTheMouse(ListItemCentre(clips, 1), middle);
        ASSERT_TRUE(WaitUntil([&] { return SendMessageA(drops, LB_GETCOUNT, 0, 0) == 1; }, 5000))
            << "the drop list has no clip";
        EXPECT_EQ(ListItemText(drops, 0), "Holiday clip 2.avi");
        EXPECT_EQ(ListItemText(clips, int(SendMessageA(clips, LB_GETCURSEL, 0, 0))), "Holiday clip 2.avi")
            << "the press chose the clip dragged";

        // A clip dropped back on its own list is refused: nothing is added.
        DragWithTheMouse(ListItemCentre(clips, 4), ListItemCentre(clips, 8));
        DragWithTheMouse(ListItemCentre(clips, 5), middle);
        ASSERT_TRUE(WaitUntil([&] { return SendMessageA(drops, LB_GETCOUNT, 0, 0) == 2; }, 5000));
        EXPECT_EQ(ListItemText(drops, 1), "Holiday clip 6.avi");
        EXPECT_EQ(SendMessageA(clips, LB_GETCOUNT, 0, 0), 200);
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        run.Save(std::string("showcase_lists_dropped_") + skin);
        EXPECT_EQ(run.Close(), 0u);
    }
}

TEST(Showcase, TheSkinArgumentNamesAStoredSkinAFolderOrAPackedFile)
{
    const struct {
        const char *what;
        std::string arg;
    } porcelain[] = {{"stored, any letter case", "pORCELAIN"},
                     {"folder", SkinsDir() + "\\folders\\Porcelain"},
                     {"packed file", SkinsDir() + "\\packed\\Porcelain.krp"}};
    std::uint32_t seen[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(porcelain[i].what);
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open("basics", porcelain[i].arg));
        seen[i] = run.ClientPixel(3, 3);
        EXPECT_EQ(run.Close(), 0u);
    }
    EXPECT_TRUE(Near(seen[0], seen[1], 8)) << std::hex << seen[0] << " " << seen[1];
    EXPECT_TRUE(Near(seen[0], seen[2], 8)) << std::hex << seen[0] << " " << seen[2];
    ShowcaseRun other;
    ASSERT_NO_FATAL_FAILURE(other.Open("basics", "Ironstone"));
    EXPECT_FALSE(Near(seen[0], other.ClientPixel(3, 3), 24)) << std::hex << seen[0];
    EXPECT_EQ(other.Close(), 0u);
}

TEST(Showcase, AWrongCommandLineEndsWith2AndListsThePages)
{
    const std::string out = TestOutputDir() + "\\showcase-usage.txt";
    for (const char *args : {"", "nosuchpage", "basics NoSuchSkin", "basics Ironstone extra"}) {
        SCOPED_TRACE(args);
        const ToolRun run = RunBesideTest("showcase.exe", args, out);
        EXPECT_EQ(run.Status, 2u);
        std::string listed;
        for (const std::string &line : run.ErrLines)
            if (line.rfind("pages:", 0) == 0)
                listed = line + " ";
        for (const std::string &page : Pages())
            EXPECT_NE(listed.find(" " + page + " "), std::string::npos) << page << " is not in: " << listed;
    }
}
