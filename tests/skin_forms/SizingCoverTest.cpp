// The cover a skinned form's window hides behind while its size changes:
// up for the change and gone once the new look is on, however the change
// ends. A cover that nothing takes away (the message that would is never
// handled, the size change is cancelled) goes by itself within a short time;
// a form that hides, is minimised, goes or loses its skin takes it away at
// once; a size loop keeps one window for all its steps and none after it.
// Where the cover has gone, the screen shows the form as its window holds it.
#include <gtest/gtest.h>

#include <functional>

#include "GuiTest.h"
#include "ProviderFixture.h"
#include "sSkinProvider_Sizing.h"
#include "sStyleSimply.h"

using namespace forms;

namespace {

// The cover's window, shown or not; nullptr when there is none.
HWND CoverWindow() { return FindWindowA("TsSizingCover", nullptr); }

// The cover shows something on the screen: its window is visible and its
// region (if it has one) is not empty.
bool CoverShows()
{
    HWND cover = CoverWindow();
    if (!cover || !IsWindowVisible(cover))
        return false;
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(cover, rgn);
    DeleteObject(rgn);
    return kind != NULLREGION;
}

// The window 60 x 40 pixels larger, as a dragged corner makes it; the cover
// goes up while it changes.
void Grow(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    SetWindowPos(Wnd, nullptr, 0, 0, r.right - r.left + 60, r.bottom - r.top + 40,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Points of the window (a grid inside its frame) whose pixel on the screen
// differs from the one its window DC holds.
int ScreenUnlikeWindow(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    HDC screen = GetDC(nullptr), dc = GetWindowDC(Wnd);
    int unlike = 0;
    for (int y = 12; y < r.bottom - r.top - 12; y += 17)
        for (int x = 12; x < r.right - r.left - 12; x += 17)
            unlike += GetPixel(screen, r.left + x, r.top + y) != GetPixel(dc, x, y);
    ReleaseDC(Wnd, dc);
    ReleaseDC(nullptr, screen);
    return unlike;
}

// A window procedure in front of the form's that cancels every size change
// once the form's own handling (and the cover) has seen it.
WNDPROC formProc = nullptr;
LRESULT CALLBACK CancelSizing(HWND Wnd, UINT Msg, WPARAM W, LPARAM L)
{
    const LRESULT result = CallWindowProcA(formProc, Wnd, Msg, W, L);
    if (Msg == WM_WINDOWPOSCHANGING)
        reinterpret_cast<WINDOWPOS *>(L)->flags |= SWP_NOSIZE | SWP_NOMOVE;
    return result;
}

class SizingCover : public testing::Test {
protected:
    void SetUp() override
    {
        manager_ = LoadSkin("Porcelain");
        ASSERT_TRUE(manager_->SkinData->Active);
        form_ = std::make_unique<SkinnedForm>();
        PumpFor(100);
        ASSERT_EQ(CoverWindow(), nullptr);
    }

    std::unique_ptr<TsSkinManager> manager_;
    std::unique_ptr<SkinnedForm> form_;
};

} // namespace

TEST_F(SizingCover, StandsWhileTheSizeChangesAndGoesWithTheNewLook)
{
    const HWND wnd = form_->Wnd();
    Grow(wnd);
    EXPECT_TRUE(CoverShows());
    ASSERT_TRUE(PumpUntil([] { return CoverWindow() == nullptr; }, 1000));
    PumpFor(30);
    EXPECT_EQ(ScreenUnlikeWindow(wnd), 0);
}

// Nothing takes the cover away: the message that would is taken out of the
// queue (by a loop that handles only its own), or the size change is
// cancelled after the form has seen it. The cover goes by itself.
TEST_F(SizingCover, GoesByItselfWhenNothingTakesItAway)
{
    const HWND wnd = form_->Wnd();
    const struct {
        const char *what;
        std::function<void()> change;
    } cases[] = {
        {"its message swallowed",
         [&] {
             Grow(wnd);
             MSG msg;
             const UINT uncover = RegisterWindowMessageA("TsSkinProvider.UncoverSizing");
             while (PeekMessageA(&msg, wnd, uncover, uncover, PM_REMOVE)) {
             }
         }},
        {"the size change cancelled",
         [&] {
             formProc = reinterpret_cast<WNDPROC>(
                 SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CancelSizing)));
             Grow(wnd);
             SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(formProc));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        ASSERT_TRUE(CoverShows());
        const DWORD start = GetTickCount();
        ASSERT_TRUE(PumpUntil([] { return CoverWindow() == nullptr; }, TsSizingCover::LifeMs + 2000)) << "the cover stays";
        EXPECT_LE(GetTickCount() - start, TsSizingCover::LifeMs + 250);
        PumpFor(30);
        EXPECT_EQ(ScreenUnlikeWindow(wnd), 0);
    }
}

// The form hides, is minimised, is destroyed or loses its skin while the
// cover stands: the cover goes with it, before any message is handled.
TEST_F(SizingCover, GoesAtOnceWhenTheFormHidesGoesOrLosesItsSkin)
{
    const struct {
        const char *what;
        std::function<void(SkinnedForm &)> act;
    } cases[] = {
        {"hidden", [](SkinnedForm &F) { ShowWindow(F.Wnd(), SW_HIDE); }},
        {"minimised", [](SkinnedForm &F) { ShowWindow(F.Wnd(), SW_MINIMIZE); }},
        {"destroyed",
         [](SkinnedForm &F) {
             delete F.Form;
             F.Form = nullptr;
         }},
        {"its skin removed",
         [this](SkinnedForm &) {
             TMessage m = VornicMessage(EK_REMOVESKIN, reinterpret_cast<LPARAM>(manager_.get()));
             AppBroadCastS(m);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!form_) {
            form_ = std::make_unique<SkinnedForm>();
            PumpFor(100);
        }
        Grow(form_->Wnd());
        ASSERT_TRUE(CoverShows());
        c.act(*form_);
        EXPECT_EQ(CoverWindow(), nullptr);
        PumpFor(30);
        EXPECT_EQ(CoverWindow(), nullptr);
        form_.reset();
        PumpFor(10);
    }
}

// The steps of a size loop (as a dragged border makes one) share one window
// of the cover, which shows nothing between them; after the loop there is
// none.
TEST_F(SizingCover, ASizeLoopKeepsOneWindowForItsStepsAndNoneAfter)
{
    const HWND wnd = form_->Wnd();
    SendMessageA(wnd, WM_ENTERSIZEMOVE, 0, 0);
    HWND first = nullptr;
    for (int step = 0; step < 4; ++step) {
        RECT r{};
        GetWindowRect(wnd, &r);
        const int d = step % 2 ? -24 : 40;
        SetWindowPos(wnd, nullptr, 0, 0, r.right - r.left + d, r.bottom - r.top + d,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(CoverShows()) << step;
        if (!first)
            first = CoverWindow();
        EXPECT_EQ(CoverWindow(), first) << step;
        ASSERT_TRUE(PumpUntil([] { return !CoverShows(); }, 1000)) << step;
        PumpFor(20);
        EXPECT_EQ(ScreenUnlikeWindow(wnd), 0) << step;
    }
    SendMessageA(wnd, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_TRUE(PumpUntil([] { return CoverWindow() == nullptr; }, 1000));
}
