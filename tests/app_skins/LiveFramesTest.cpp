// The converter's main form under real use, as the screen shows it many times
// a second while it changes: a skin switch goes from the old look to the new
// in one step; no picture of a sizing drag, of maximising and restoring or of
// the form being shown holds an area of pure black or pure white, which no
// part of the look has (the desktop or an unpainted window showing through, a
// field erased by the system). The maximised caption's buttons lie whole on
// the screen, and a minimised form's restore button restores it.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ConverterWindows.h"
#include "GuiTest.h"
#include "Mainform.h"
#include "ScreenSampler.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

namespace {

// The side of the squares looked at: any black or white area of a dozen
// pixels across holds one whole.
constexpr int Cell = 6;

// Squares of R (screen coordinates) that are wholly pure black or wholly pure
// white in the picture F.
long BlankCells(const ScreenFrame &F, RECT R) { return BlankSquares(F, R, Cell); }

// What the window covered in this picture and in the one before (a window
// just grown shows the desktop in its new part until the system has put
// its picture there), a few pixels in from its edge.
RECT Covered(const ScreenFrame &F, const ScreenFrame *Before)
{
    RECT r = F.Window;
    if (Before)
        IntersectRect(&r, &r, &Before->Window);
    InflateRect(&r, -3, -3);
    return r;
}

long BlankJudge(const ScreenFrame &F, const ScreenFrame *Before) { return BlankCells(F, Covered(F, Before)); }

// The same, within the size the window had before it grew (from its top
// left corner, where it keeps its picture as it moves). Where a window
// grows, the window system shows its new part black until the program's
// first paint there has reached the screen; that gap is the platform's.
// What the window showed already must never go blank.
FrameJudge BlankWithin(RECT Start)
{
    return [Start](const ScreenFrame &F, const ScreenFrame *Before) {
        RECT r = Covered(F, Before);
        const RECT old{F.Window.left, F.Window.top, F.Window.left + (Start.right - Start.left),
                       F.Window.top + (Start.bottom - Start.top)};
        IntersectRect(&r, &r, &old);
        return BlankCells(F, r);
    };
}

// Pixels of R (screen coordinates) where two pictures of one area differ by
// more than a trace.
long DifferingPixels(const ScreenFrame &A, const ScreenFrame &B, RECT R)
{
    IntersectRect(&R, &R, &A.Area);
    long n = 0;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x) {
            const std::uint8_t *a = A.At(x, y), *b = B.At(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a[c]) - int(b[c])) > 24) {
                    ++n;
                    break;
                }
        }
    return n;
}

RECT ScreenRect() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

class LiveFrames : public ConverterSkins {
protected:
    void SetUp() override
    {
        ConverterSkins::SetUp();
        if (HasFatalFailure())
            return;
        // The main form alone on the screen, in a skin whose look holds no
        // pure black or white area.
        MainFormAloneIn("Ember");
        if (HasFatalFailure())
            return;
        const ScreenFrame look = TakeScreen(main, WindowRectOf(main));
        ASSERT_EQ(BlankCells(look, Covered(look, nullptr)), 0) << "the look itself has a blank area";
    }

    // Samples the screen Area while Change runs on this thread and the form
    // settles afterwards.
    void Sample(ScreenSampler &Sampler, const std::function<void()> &Change)
    {
        // The sampler has its picture from before the change (its thread
        // may start late on a loaded machine, and a change made before its
        // first picture goes unseen).
        EXPECT_TRUE(PumpUntil([&] { return Sampler.Taken() > 0; }, 10000)) << "the sampler took no picture";
        PumpFor(60);
        Change();
        PumpUntilPainted();
        PumpFor(300);
        Sampler.Stop();
    }

    void ExpectNoBlankPicture(const ScreenSampler &S, const std::string &What, const std::string &Note = "")
    {
        EXPECT_GT(S.Differing(), 1) << What << ": the screen did not change";
        EXPECT_EQ(S.Faulty(), 0) << What << ": " << S.Faulty() << " of " << S.Differing()
                                 << " pictures show blank areas, the worst " << S.WorstFaults() << " squares" << Note;
        if (S.Faulty() > 0)
            SaveFrame(S.Worst(), "live_frames_" + What + "_worst");
        SaveFrame(S.Last(), "live_frames_" + What + "_last");
    }
};

} // namespace

// Every picture taken while the skin changes is the old look or the new one:
// none shows black, white or a frame of the one around controls of the other.
TEST_F(LiveFrames, ASkinSwitchGoesFromTheOldLookToTheNewInOneStep)
{
    for (const char *to : {"Ironstone", "Glacier", "Ember"}) {
        SCOPED_TRACE(std::string(manager->SkinName()) + " to " + to);
        const RECT r = WindowRectOf(main);
        const ScreenFrame before = TakeScreen(main, r);
        std::vector<ScreenFrame> frames;
        {
            ScreenSampler sampler(main, r, [&](const ScreenFrame &F, const ScreenFrame *) {
                if (frames.size() < 80)
                    frames.push_back(F);
                return 0L;
            });
            Sample(sampler, [&] { manager->SetSkinName(to); });
        }
        ASSERT_EQ(manager->SkinName(), to);
        Settle();
        const ScreenFrame after = TakeScreen(main, r);
        ASSERT_GT(DifferingPixels(before, after, r), 1000) << "the skin did not change the look";
        // A trace of difference is allowed: a caret, a hot button's fade.
        const long allowed = (r.right - r.left) * (r.bottom - r.top) / 200;
        int mixed = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const long fromOld = DifferingPixels(frames[i], before, r), fromNew = DifferingPixels(frames[i], after, r);
            if (fromOld > allowed && fromNew > allowed) {
                if (mixed++ == 0)
                    SaveFrame(frames[i], std::string("live_frames_switch_to_") + to + "_between");
                ADD_FAILURE() << "picture " << i << " of " << frames.size() << " is neither look: " << fromOld
                              << " pixels unlike the old, " << fromNew << " unlike the new";
            }
        }
        SaveFrame(after, std::string("live_frames_switch_to_") + to);
    }
}

// The bottom-right corner dragged out and back as a user's hand does it.
TEST_F(LiveFrames, NoPictureOfASizingDragShowsABlankArea)
{
    const RECT r = WindowRectOf(main);
    const RECT screen = ScreenRect();
    const RECT area{r.left, r.top, std::min(screen.right, r.right + 200), std::min(screen.bottom, r.bottom + 140)};
    ScreenSampler sampler(main, area, BlankWithin(r));
    std::atomic<bool> done{false};
    Sample(sampler, [&] {
        std::thread hand([&] {
            DragOutAndBack(POINT{r.right - 2, r.bottom - 2}, 12, 14, 10);
            done = true;
        });
        PumpUntil([&] { return done.load(); }, 15000);
        hand.join();
    });
    ExpectNoBlankPicture(sampler, "sizing");
    // The drag came back where it started.
    const RECT end = WindowRectOf(main);
    EXPECT_EQ(end.right - end.left, r.right - r.left);
}

TEST_F(LiveFrames, NoPictureOfMaximisingAndRestoringShowsABlankAreaAndTheCaptionButtonsShowWhole)
{
    {
        ScreenSampler sampler(main, ScreenRect(), BlankWithin(WindowRectOf(main)));
        Sample(sampler, [&] { SendMessageA(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0); });
        ASSERT_TRUE(IsZoomed(main));
        ExpectNoBlankPicture(sampler, "maximising");
    }
    // The frame of a maximised window lies partly off the screen: its
    // buttons and icon lie within the part that shows, as a full repaint of
    // the window draws them.
    TsSkinProvider *p = GetSkinProvider(MainForm);
    ASSERT_NE(p, nullptr);
    const RECT w = WindowRectOf(main);
    const ScreenFrame shown = TakeScreen(main, ScreenRect());
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilPainted();
    const ScreenFrame repainted = TakeScreen(main, ScreenRect());
    const struct {
        const char *What;
        TRect R;
    } parts[] = {{"close", p->ButtonClose.Rect}, {"maximize", p->ButtonMax.Rect}, {"minimize", p->ButtonMin.Rect},
                 {"icon", p->IconRect()}};
    for (const auto &part : parts) {
        SCOPED_TRACE(part.What);
        ASSERT_GT(part.R.Width(), 0);
        RECT onScreen{w.left + part.R.Left, w.top + part.R.Top, w.left + part.R.Right, w.top + part.R.Bottom};
        EXPECT_GE(onScreen.top, 0);
        EXPECT_GE(onScreen.left, 0);
        EXPECT_LE(onScreen.right, GetSystemMetrics(SM_CXSCREEN));
        long unlike = 0;
        for (int y = std::max<LONG>(onScreen.top, 0); y < onScreen.bottom; ++y)
            for (int x = std::max<LONG>(onScreen.left, 0); x < onScreen.right; ++x) {
                const std::uint8_t *s = shown.At(x, y), *r = repainted.At(x, y);
                unlike += s[0] != r[0] || s[1] != r[1] || s[2] != r[2];
            }
        EXPECT_EQ(unlike, 0) << "the screen does not show what a full repaint draws";
    }
    SaveFrame(shown, "live_frames_maximised");
    {
        ScreenSampler sampler(main, ScreenRect(), &BlankJudge);
        Sample(sampler, [&] { SendMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0); });
        ASSERT_FALSE(IsZoomed(main));
        ExpectNoBlankPicture(sampler, "restoring");
    }
}

namespace {

// Blank squares of the form's body (its window but for the frame, the caption
// and the menu line) in a picture of it being shown. Before the form shows,
// the area is the desktop, and a window just shown is black until its first
// paint reaches the screen (the platform's): only pictures with some of the
// form's body count, and none of those may show a part of it blank.
long BlankBodyOfAShow(const ScreenFrame &F, RECT &Body)
{
    Body = Covered(F, nullptr);
    InflateRect(&Body, -Cell * 2, -Cell * 8);
    IntersectRect(&Body, &Body, &F.Area);
    const long cells = long((Body.right - Body.left) / Cell) * ((Body.bottom - Body.top) / Cell);
    const long blank = BlankCells(F, Body);
    return blank == cells ? 0 : blank;
}

// The window's own picture of the screen rectangle R, frame and children
// included, read through its window DC: what the program has painted, not
// what the screen shows.
ScreenFrame OwnPicture(HWND Wnd, RECT R)
{
    ScreenFrame f{WindowRectOf(Wnd), R, {}};
    const int w = R.right - R.left, h = R.bottom - R.top;
    HDC wdc = GetWindowDC(Wnd);
    HDC mem = CreateCompatibleDC(wdc);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP dib = CreateDIBSection(wdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, wdc, R.left - f.Window.left, R.top - f.Window.top, SRCCOPY);
    GdiFlush();
    const auto *p = static_cast<const std::uint8_t *>(bits);
    f.Rgb.resize(std::size_t(w) * h * 3);
    for (std::size_t i = 0, n = std::size_t(w) * h; p && i < n; ++i) {
        f.Rgb[i * 3] = p[i * 4 + 2];
        f.Rgb[i * 3 + 1] = p[i * 4 + 1];
        f.Rgb[i * 3 + 2] = p[i * 4];
    }
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(Wnd, wdc);
    return f;
}

// The judge of the pictures of a show (BlankBodyOfAShow), which with the
// worst faulty picture also reads the window's own picture of that moment:
// whole there, the screen lagged behind what the program had painted; blank
// there as well, the program put the form on the screen before painting it.
class ShowJudge {
public:
    explicit ShowJudge(HWND Wnd) : wnd_(Wnd) {}
    FrameJudge Judge()
    {
        return [this](const ScreenFrame &F, const ScreenFrame *) {
            RECT body{};
            const long blank = BlankBodyOfAShow(F, body);
            if (blank > worst_) {
                worst_ = blank;
                own_ = OwnPicture(wnd_, body);
                ownBlank_ = BlankCells(own_, body);
            }
            return blank;
        };
    }
    // What a failure says of the worst picture, and the window's own picture
    // saved beside it.
    std::string Note(const std::string &What) const
    {
        if (worst_ == 0)
            return std::string();
        SaveFrame(own_, "live_frames_" + What + "_worst_own");
        return "; the window's own picture then held " + std::to_string(ownBlank_) + " blank squares there";
    }

private:
    HWND wnd_;
    long worst_ = 0, ownBlank_ = -1;
    ScreenFrame own_;
};

} // namespace

// Shown again, the form's first picture is its whole look: its fields and
// buttons are there at once.
TEST_F(LiveFrames, NoPictureOfTheFormBeingShownShowsABlankArea)
{
    MainForm->Hide();
    PumpFor(100);
    ShowJudge judge(main);
    ScreenSampler sampler(main, WindowRectOf(main), judge.Judge());
    Sample(sampler, [&] { MainForm->Show(); });
    ExpectNoBlankPicture(sampler, "showing", judge.Note("showing"));
}

// Hidden and shown maximised (the framework shows a form whose window state
// is maximised with SW_SHOWMAXIMIZED, and the system sends it no
// WM_SHOWWINDOW): the form's first picture is its whole look at the screen's
// size, not its old size's shape and picture with black around them, and the
// screen shows what a full repaint of it draws.
TEST_F(LiveFrames, NoPictureOfTheFormShownMaximisedFromHiddenShowsABlankArea)
{
    MainForm->Hide();
    PumpFor(100);
    MainForm->SetWindowState(wsMaximized);
    {
        ShowJudge judge(main);
        ScreenSampler sampler(main, ScreenRect(), judge.Judge());
        Sample(sampler, [&] { MainForm->Show(); });
        ASSERT_TRUE(IsZoomed(main));
        ExpectNoBlankPicture(sampler, "showing_maximised", judge.Note("showing_maximised"));
    }
    EXPECT_FALSE(GetWindowLongPtrA(main, GWL_EXSTYLE) & WS_EX_LAYERED) << "the form stays layered";
    const ScreenFrame shown = TakeScreen(main, ScreenRect());
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    const ScreenFrame repainted = TakeScreen(main, ScreenRect());
    // (A caret's blink aside.)
    EXPECT_LE(DifferingPixels(shown, repainted, ScreenRect()), 2 * 24) << "the screen does not show a full repaint";
    MainForm->SetWindowState(wsNormal);
    PumpUntilPainted();
}

// The minimise button of a minimised form shows the restore mark: pressed,
// it restores the form, the program's main form too.
TEST_F(LiveFrames, AMinimisedFormsRestoreButtonRestoresIt)
{
    SendMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpFor(200);
    ASSERT_TRUE(IsIconic(main));
    TsSkinProvider *p = GetSkinProvider(MainForm);
    ASSERT_NE(p, nullptr);
    const TRect b = p->ButtonMin.Rect;
    ASSERT_GT(b.Width(), 0);
    const RECT w = WindowRectOf(main);
    const LPARAM at = MAKELPARAM(w.left + (b.Left + b.Right) / 2, w.top + (b.Top + b.Bottom) / 2);
    ASSERT_EQ(SendMessageA(main, WM_NCHITTEST, 0, at), HTMINBUTTON);
    SendMessageA(main, WM_NCLBUTTONDOWN, HTMINBUTTON, at);
    SendMessageA(main, WM_NCLBUTTONUP, HTMINBUTTON, at);
    PumpFor(200);
    EXPECT_FALSE(IsIconic(main));
}
