// The converter's main form filmed from the X display while a user's hand
// sizes it by its border, and while it is maximised with its caption button
// and restored: every picture of the form shows one whole look, the look of
// the size the window has in that picture, or the look before or after the
// change; none holds an area of pure black or pure white, which no part of
// the look has (the desktop showing through, a part of the window that was
// not painted yet, a control erased by the system).
//
// And in a light and a dark skin, filmed over a backdrop of one colour, as
// its border is dragged smaller and larger, a program sizes it, it is
// minimised, maximised and restored, or sized behind another window: no
// picture shows anything of the form outside its window or over a window in
// front of it, and within its window each picture shows either the whole
// look of its size or what the screen showed before the window took its
// place (as any window shows it until the program's painting reaches the
// screen), never black or a look half old and half new. The whole look of a
// size is what a full repaint of the real window draws at that size, taken
// outside the film.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <vector>
#include <string>
#include <thread>
#include <utility>

#include "Aboutform.h"
#include "Convert.h"
#include "ConverterWindows.h"
#include "Dialogs.h"
#include "GuiTest.h"
#include "Mainform.h"
#include "ScopedValue.h"
#include "ScreenSampler.h"
#include "TempFolder.h"
#include "XFilm.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

namespace {

// The colour the screen shows where no window stands while a film of the
// form's motion runs: where a window grows, the screen shows what lay there
// until the program's painting has reached it (for any window), and a part
// put on the screen unpainted shows black, unlike this.
constexpr COLORREF FilmBackdrop = RGB(0x2A, 0x7F, 0x62);

// The side of the squares looked at for blank areas.
constexpr int FilmCell = 6;
// Corners of the window that its region may cut away.
constexpr int CornerCut = 10;

// Squares of the window W (in the picture) that are wholly one pure black
// or pure white.
long BlankSquares(const FilmFrame &F, const RECT &W) { return BlankSquares(F, W, FilmCell, CornerCut); }

// A whole look of the form at one size, and which of its pixels the
// window's region lets through.
struct Look {
    Shot Pixels;
    std::vector<bool> Shown; // row by row

    explicit Look(Shot S) : Pixels(std::move(S)), Shown(std::size_t(Pixels.W) * Pixels.H, Pixels.Region == nullptr)
    {
        if (!Pixels.Region)
            return;
        const DWORD size = GetRegionData(Pixels.Region, 0, nullptr);
        std::vector<char> data(size);
        auto *rd = reinterpret_cast<RGNDATA *>(data.data());
        if (!size || !GetRegionData(Pixels.Region, size, rd))
            return;
        const auto *rects = reinterpret_cast<const RECT *>(rd->Buffer);
        for (DWORD i = 0; i < rd->rdh.nCount; ++i)
            for (int y = std::max<LONG>(rects[i].top, 0); y < std::min<LONG>(rects[i].bottom, Pixels.H); ++y)
                for (int x = std::max<LONG>(rects[i].left, 0); x < std::min<LONG>(rects[i].right, Pixels.W); ++x)
                    Shown[std::size_t(y) * Pixels.W + x] = true;
    }
    bool ShownAt(int X, int Y) const { return Shown[std::size_t(Y) * Pixels.W + X]; }
};

// Pixels of the window's place W in F unlike L, a whole look of the form
// laid at W's top-left corner; where W reaches past the look, pixels unlike
// the skin's face Face and unlike the backdrop (the screen shows what lies
// under a window where it grows until its painting there reaches it).
long UnlikeLook(const FilmFrame &F, const RECT &W, const Look &L, COLORREF Face)
{
    const Shot &Look = L.Pixels;
    const std::uint8_t face[3] = {GetRValue(Face), GetGValue(Face), GetBValue(Face)};
    const std::uint8_t backdrop[3] = {GetRValue(FilmBackdrop), GetGValue(FilmBackdrop), GetBValue(FilmBackdrop)};
    long n = 0;
    for (int y = std::max(W.top, F.Area.top); y < std::min(W.bottom, F.Area.bottom); ++y)
        for (int x = std::max(W.left, F.Area.left); x < std::min(W.right, F.Area.right); ++x) {
            const int lx = x - W.left, ly = y - W.top;
            if (lx < Look.W && ly < Look.H) {
                if (L.ShownAt(lx, ly) && FilmPixelsApart(F.At(x, y), Look.At(lx, ly)))
                    ++n;
            } else if (FilmPixelsApart(F.At(x, y), face) && FilmPixelsApart(F.At(x, y), backdrop)) {
                ++n;
            }
        }
    return n;
}

// What a trace of difference may hold: a caret, a button's hot state.
long Trace(const RECT &R) { return (R.right - R.left) * (R.bottom - R.top) / 200; }

// The skins the motion films run in: a light one and a dark one.
const char *const MotionSkins[] = {"Glacier", "Ironstone"};

// A window standing in front of the form in a film: its place and its client
// area on the screen, and its pixels.
struct FrontWindow {
    RECT Place{}, Client{};
    Shot Pixels;
};

// The pixels a picture of a window's Inside pixels may differ by: a caret, a
// button's hot state.
long MotionTrace(long Inside) { return std::max(64L, Inside / 500); }

// What a film of the form changing its size or place showed that it must not:
// anything but the backdrop outside the form's window (Outside), anything
// but the window in front's own look in that window's client area (OverFront),
// and within the form's window a picture that is neither the whole look of
// its size (the look of a size from LookOf) nor what the screen showed just
// before the window took its place: that picture moved with the window's
// corner or left where it was, and the skin's face where the window grew
// (Mixed). The last picture is the whole look.
void JudgeMotion(const XFilm &Film, const std::function<const Look *(int W, int H)> &LookOf, COLORREF Face,
                 const FrontWindow *Front, const std::string &Name)
{
    const std::uint8_t backdrop[3] = {GetRValue(FilmBackdrop), GetGValue(FilmBackdrop), GetBValue(FilmBackdrop)};
    const std::uint8_t face[3] = {GetRValue(Face), GetGValue(Face), GetBValue(Face)};
    FilmVerdict outside, overFront, mixed;
    FilmFrame before; // the picture before the window took its present place
    RECT was{}, now{};
    long lastUnlikeLook = -1, lastInside = 0;
    bool first = true;
    Film.Play([&](const FilmFrame &F, const FilmFrame *Previous) {
        RECT w{};
        if (F.Mapped)
            w = F.Window;
        if (first) {
            before = F;
            was = now = w;
            first = false;
        } else if (!EqualRect(&w, &now)) {
            before = *Previous;
            was = now;
            now = w;
        }
        const Look *look = IsRectEmpty(&w) ? nullptr : LookOf(w.right - w.left, w.bottom - w.top);
        const Look *lookBefore = IsRectEmpty(&was) ? nullptr : LookOf(was.right - was.left, was.bottom - was.top);
        long out = 0, front = 0, inside = 0, unlikeLook = 0, unlikeBefore = 0;
        for (int y = F.Area.top; y < F.Area.bottom; ++y)
            for (int x = F.Area.left; x < F.Area.right; ++x) {
                const std::uint8_t *p = F.At(x, y);
                const POINT at{x, y};
                if (Front && PtInRect(&Front->Place, at)) {
                    if (PtInRect(&Front->Client, at))
                        front += FilmPixelsApart(p, Front->Pixels.At(x - Front->Place.left, y - Front->Place.top));
                    continue;
                }
                if (!PtInRect(&w, at)) {
                    out += FilmPixelsApart(p, backdrop);
                    continue;
                }
                ++inside;
                const int lx = x - w.left, ly = y - w.top;
                bool likeLook = false;
                if (look && lx < look->Pixels.W && ly < look->Pixels.H)
                    likeLook = !FilmPixelsApart(p, look->ShownAt(lx, ly) ? look->Pixels.At(lx, ly) : backdrop);
                unlikeLook += !likeLook;
                const POINT moved{was.left + lx, was.top + ly};
                const bool kept = PtInRect(&was, moved) != FALSE;
                bool likeBefore = !FilmPixelsApart(p, before.At(x, y)) || !FilmPixelsApart(p, backdrop);
                // (Where the window's corner was off the film, the picture
                // it moved is not known.)
                if (!likeBefore && kept)
                    likeBefore = !PtInRect(&F.Area, moved) || !FilmPixelsApart(p, before.At(moved.x, moved.y));
                if (!likeBefore && !kept)
                    likeBefore = !FilmPixelsApart(p, face);
                // The look of the size before, sent to the screen before the
                // window took its place and shown after it.
                if (!likeBefore && lookBefore && lx < lookBefore->Pixels.W && ly < lookBefore->Pixels.H)
                    likeBefore = !FilmPixelsApart(p, lookBefore->ShownAt(lx, ly) ? lookBefore->Pixels.At(lx, ly) : backdrop);
                unlikeBefore += !likeBefore;
            }
        const std::string size = std::to_string(w.right - w.left) + "x" + std::to_string(w.bottom - w.top);
        outside.Judge(F, out, "pixels outside the window (" + size + ")");
        overFront.Judge(F, front, "pixels over the window in front");
        const long unlike = std::min(unlikeLook, unlikeBefore);
        mixed.Judge(F, unlike > MotionTrace(inside) ? unlike : 0,
                    "pixels unlike the look of its size (" + size + ") and the screen before");
        lastUnlikeLook = look ? unlikeLook : -1;
        lastInside = inside;
    });
    outside.Expect(Name + "_outside");
    overFront.Expect(Name + "_over_front");
    mixed.Expect(Name + "_mixed");
    EXPECT_GE(lastUnlikeLook, 0) << Name << ": the last picture has no look of its size";
    EXPECT_LE(lastUnlikeLook, MotionTrace(lastInside)) << Name << ": the last picture is not the whole look of its size";
}

// The window's place R and DX x DY beyond its bottom-right corner (where a
// drag of that corner takes it), within the screen.
RECT AreaBeyond(const RECT &R, int DX, int DY)
{
    return RECT{R.left, R.top, std::min<LONG>(ScreenArea().right, R.right + DX),
                std::min<LONG>(ScreenArea().bottom, R.bottom + DY)};
}

// The task keys under the program's key in the registry.
std::vector<std::string> ProductTaskKeys()
{
    std::vector<std::string> keys;
    HKEY product = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ProductKey, 0, KEY_READ, &product) != ERROR_SUCCESS)
        return keys;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof(name);
        if (RegEnumKeyExA(product, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        keys.emplace_back(name, size);
    }
    RegCloseKey(product);
    return keys;
}

// Deletes the task keys a run made (those not in Kept).
void DeleteProductTasksBut(const std::vector<std::string> &Kept)
{
    for (const std::string &key : ProductTaskKeys())
        if (std::find(Kept.begin(), Kept.end(), key) == Kept.end())
            RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(ProductKey) + "\\" + key).c_str());
}

// Front stands over Back in the stack of windows.
bool StandsOver(HWND Front, HWND Back)
{
    for (HWND w = GetWindow(Back, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
        if (w == Front)
            return true;
    return false;
}

class Filmed : public ConverterSkins {
protected:
    void SetUp() override
    {
        ConverterSkins::SetUp();
        if (HasFatalFailure())
            return;
        // A skin whose look holds no pure black or white area.
        MainFormAloneIn("Ember");
    }

    // Films Area while Change runs on this thread and the form settles.
    void Film(XFilm &F, const std::function<void()> &Change)
    {
        ASSERT_TRUE(F.Rolling());
        Change();
        PumpUntilPainted();
        PumpFor(150);
        ASSERT_TRUE(F.Stop());
    }

    // A whole look of the form at each size a film shows it in: the window
    // given that size, then repainted whole (not a look the sizing put on).
    std::map<std::pair<int, int>, Look> LooksBySize(const XFilm &F)
    {
        std::vector<std::pair<int, int>> sizes;
        F.Play([&](const FilmFrame &Fr, const FilmFrame *) {
            const std::pair<int, int> s{int(Fr.Window.right - Fr.Window.left), int(Fr.Window.bottom - Fr.Window.top)};
            if (Fr.Mapped && std::find(sizes.begin(), sizes.end(), s) == sizes.end())
                sizes.push_back(s);
        });
        std::map<std::pair<int, int>, Look> looks;
        for (const auto &size : sizes) {
            SetWindowPos(main, nullptr, 0, 0, size.first, size.second, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            PumpUntilPainted();
            looks.emplace(size, Look(RepaintedShot(main)));
        }
        return looks;
    }

    // The whole look of the form as it stands now (repainted whole), kept by
    // its size.
    void KeepLook(std::map<std::pair<int, int>, Look> &Looks)
    {
        PumpUntilPainted();
        const RECT r = WindowRectOf(main);
        Looks.insert_or_assign(std::pair<int, int>{int(r.right - r.left), int(r.bottom - r.top)},
                               Look(RepaintedShot(main)));
    }

    // Films F while the form is given the window commands Commands one
    // after another, a moment apart; Looks keeps its whole look before and
    // after each, repainted outside the film (the commands are given again
    // once it has stopped: a repaint filmed would be judged with the rest).
    void FilmCommands(XFilm &F, std::map<std::pair<int, int>, Look> &Looks, std::initializer_list<WPARAM> Commands)
    {
        KeepLook(Looks);
        Film(F, [&] {
            bool first = true;
            for (const WPARAM command : Commands) {
                if (!std::exchange(first, false))
                    PumpFor(150);
                SendMessageA(main, WM_SYSCOMMAND, command, 0);
                PumpUntilPainted();
            }
        });
        for (const WPARAM command : Commands) {
            SendMessageA(main, WM_SYSCOMMAND, command, 0);
            KeepLook(Looks);
        }
    }

    // The whole look of the form at each of Sizes, given by a program and
    // repainted whole (after a film: a repaint filmed would be judged with
    // the rest); the form ends at the last size.
    void KeepLooksOfSizes(std::map<std::pair<int, int>, Look> &Looks, std::initializer_list<SIZE> Sizes)
    {
        for (const SIZE s : Sizes) {
            SetWindowPos(main, nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            KeepLook(Looks);
        }
    }

    static std::function<const Look *(int, int)> LookOf(const std::map<std::pair<int, int>, Look> &Looks)
    {
        return [&Looks](int W, int H) -> const Look * {
            const auto l = Looks.find({W, H});
            return l == Looks.end() ? nullptr : &l->second;
        };
    }

    // A hand on the mouse, on a thread of its own, while this thread handles
    // the form's messages.
    void Hand(const std::function<void()> &Moves)
    {
        std::atomic<bool> done{false};
        std::thread hand([&] {
            Moves();
            done = true;
        });
        PumpUntil([&] { return done.load(); }, 15000);
        hand.join();
    }
};

} // namespace

// The bottom-right corner dragged out and back in as a user's hand does it.
TEST_F(Filmed, EveryPictureOfASizingDragIsTheWholeLookOfItsSize)
{
    const RECT r = WindowRectOf(main);
    XFilm film(AreaBeyond(r, 180, 120), main, FilmBackdrop);
    Film(film, [&] {
        Hand([&] { DragOutAndBack(POINT{r.right - 2, r.bottom - 2}, 8, 22, 15, main); });
    });
    const RECT end = WindowRectOf(main);
    EXPECT_EQ(end.right - end.left, r.right - r.left);
    const auto looks = LooksBySize(film);
    EXPECT_GT(looks.size(), 4u) << "the drag did not size the window";
    // While the window takes a new size the screen may still show the whole
    // look of the size before, with the skin's face or what lies under the
    // window where it grows.
    const COLORREF face = COLORREF(ColorToRGB(MainForm->Color()));
    FilmVerdict blank, stale;
    std::pair<int, int> before{0, 0}, current{0, 0};
    film.Play([&](const FilmFrame &F, const FilmFrame *) {
        if (!F.Mapped)
            return;
        const RECT w = F.Window;
        blank.Judge(F, BlankSquares(F, w), "blank squares");
        const std::pair<int, int> size{int(w.right - w.left), int(w.bottom - w.top)};
        if (size != current) {
            before = current;
            current = size;
        }
        long unlike = -1;
        for (const auto &s : {current, before})
            if (const auto look = looks.find(s); look != looks.end()) {
                const long n = UnlikeLook(F, w, look->second, face);
                unlike = unlike < 0 ? n : std::min(unlike, n);
            }
        stale.Judge(F, unlike > Trace(w) ? unlike : 0, "pixels unlike the look of its size or the size before");
    });
    blank.Expect("sizing_blank");
    stale.Expect("sizing_stale");
}

// Maximised with its caption button and restored with the window command:
// each picture is the look before (as the screen showed it) or the look
// after.
TEST_F(Filmed, EveryPictureOfMaximisingAndRestoringIsTheLookBeforeOrAfter)
{
    TsSkinProvider *p = GetSkinProvider(MainForm);
    ASSERT_NE(p, nullptr);
    const RECT normal = WindowRectOf(main);
    const COLORREF face = COLORREF(ColorToRGB(MainForm->Color()));
    const auto judge = [&](XFilm &F, const std::map<std::pair<int, int>, Look> &Looks, const std::string &Name) {
        FilmVerdict blank;
        F.Play([&](const FilmFrame &Fr, const FilmFrame *) {
            blank.Judge(Fr, Fr.Mapped ? BlankSquares(Fr, Fr.Window) : 0, "blank squares");
        });
        blank.Expect(Name + "_blank");
        JudgeMotion(F, LookOf(Looks), face, nullptr, Name);
    };
    {
        std::map<std::pair<int, int>, Look> looks;
        KeepLook(looks);
        XFilm film(ScreenArea(), main, FilmBackdrop);
        Film(film, [&] {
            const TRect b = p->ButtonMax.Rect;
            Hand([&] {
                SetCursorPos(normal.left + (b.Left + b.Right) / 2, normal.top + (b.Top + b.Bottom) / 2);
                Sleep(80);
                mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
                Sleep(40);
                mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
                Sleep(40);
                SetCursorPos(1279, 1023);
            });
            PumpUntil([&] { return IsZoomed(main) != FALSE; }, 3000);
        });
        ASSERT_TRUE(IsZoomed(main));
        KeepLook(looks);
        judge(film, looks, "maximising");
    }
    {
        std::map<std::pair<int, int>, Look> looks;
        XFilm film(ScreenArea(), main, FilmBackdrop);
        FilmCommands(film, looks, {SC_RESTORE});
        ASSERT_FALSE(IsZoomed(main));
        judge(film, looks, "restoring");
    }
}

// The form made larger first (its smallest size is about its first), then
// its bottom-right corner dragged in and back out, and out and back in, as a
// user's hand does it.
TEST_F(Filmed, ADraggedBorderShowsTheFormOnlyInItsWindowWholeOrAsBefore)
{
    for (const char *skin : MotionSkins) {
        SCOPED_TRACE(skin);
        MainFormAloneIn(skin);
        const RECT start = WindowRectOf(main);
        SetWindowPos(main, nullptr, 0, 0, start.right - start.left + 150, start.bottom - start.top + 100,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpUntilPainted();
        PumpFor(150);
        const RECT r = WindowRectOf(main);
        XFilm film(AreaBeyond(r, 140, 100), main, FilmBackdrop);
        Film(film, [&] {
            for (const int sign : {-1, 1})
                Hand([&] { DragOutAndBack(POINT{r.right - 2, r.bottom - 2}, 4, sign * 30, sign * 21, main); });
        });
        const RECT end = WindowRectOf(main);
        EXPECT_EQ(end.right - end.left, r.right - r.left);
        const auto looks = LooksBySize(film);
        EXPECT_GT(looks.size(), 6u) << "the drags did not size the window";
        JudgeMotion(film, LookOf(looks), COLORREF(ColorToRGB(MainForm->Color())), nullptr,
                    std::string("drag_") + skin);
        SetWindowPos(main, nullptr, 0, 0, start.right - start.left, start.bottom - start.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// A program gives the form a smaller size and a larger one (it starts larger
// than its smallest size).
TEST_F(Filmed, SizedByAProgramTheFormShowsOnlyInItsWindowWholeOrAsBefore)
{
    for (const char *skin : MotionSkins) {
        SCOPED_TRACE(skin);
        MainFormAloneIn(skin);
        const RECT r = WindowRectOf(main);
        const SIZE small{r.right - r.left, r.bottom - r.top}, large{small.cx + 160, small.cy + 120};
        SetWindowPos(main, nullptr, 0, 0, large.cx, large.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        std::map<std::pair<int, int>, Look> looks;
        KeepLook(looks);
        XFilm film(RECT{r.left, r.top, r.left + large.cx + 40, r.top + large.cy + 40}, main, FilmBackdrop);
        Film(film, [&] {
            for (const SIZE s : {small, large}) {
                SetWindowPos(main, nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                PumpUntilPainted();
                PumpFor(100);
            }
        });
        KeepLooksOfSizes(looks, {small, large});
        JudgeMotion(film, LookOf(looks), COLORREF(ColorToRGB(MainForm->Color())), nullptr,
                    std::string("program_") + skin);
        SetWindowPos(main, nullptr, 0, 0, small.cx, small.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Minimised and restored, then maximised and restored, with the window
// commands: the system shows the window whole at its new size, and nothing
// stands over the part it grows by.
TEST_F(Filmed, MinimisedMaximisedAndRestoredTheFormShowsOnlyInItsWindowWholeOrAsBefore)
{
    for (const char *skin : MotionSkins) {
        SCOPED_TRACE(skin);
        MainFormAloneIn(skin);
        for (const WPARAM command : {SC_MINIMIZE, SC_MAXIMIZE}) {
            const std::string name = std::string(command == SC_MINIMIZE ? "minimise_" : "maximise_") + skin;
            std::map<std::pair<int, int>, Look> looks;
            XFilm film(ScreenArea(), main, FilmBackdrop);
            FilmCommands(film, looks, {command, SC_RESTORE});
            EXPECT_FALSE(IsIconic(main) || IsZoomed(main)) << name;
            JudgeMotion(film, LookOf(looks), COLORREF(ColorToRGB(MainForm->Color())), nullptr, name);
        }
    }
}

// Another window stands over part of the form, the about box and the same
// box owned by the form (as its dialog is): a program gives the form a larger
// size and its size back without changing its place in the stack of windows.
TEST_F(Filmed, SizedBehindAnotherWindowTheFormShowsNothingOverIt)
{
    for (const char *skin : MotionSkins) {
        SCOPED_TRACE(skin);
        MainFormAloneIn(skin);
        for (const bool owned : {false, true}) {
            const std::string name = std::string(owned ? "behind_own_" : "behind_") + skin;
            const RECT r = WindowRectOf(main);
            const int w = r.right - r.left, h = r.bottom - r.top;
            AboutForm->Show();
            const LONG_PTR owner = GetWindowLongPtrA(about, GWLP_HWNDPARENT);
            if (owned)
                SetWindowLongPtrA(about, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(main));
            SetWindowPos(about, HWND_TOP, r.right - 220, r.bottom - 160, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
            PumpUntilPainted();
            PumpFor(150);
            ASSERT_TRUE(StandsOver(about, main)) << name << ": the about box does not stand over the form";
            FrontWindow front;
            front.Place = WindowRectOf(about);
            POINT origin{0, 0};
            ClientToScreen(about, &origin);
            RECT client{};
            GetClientRect(about, &client);
            front.Client = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
            front.Pixels = Capture(about);
            std::map<std::pair<int, int>, Look> looks;
            KeepLook(looks);
            XFilm film(RECT{r.left, r.top, std::max<LONG>(r.right + 140, front.Place.right),
                            std::max<LONG>(r.bottom + 110, front.Place.bottom)},
                       main, FilmBackdrop);
            Film(film, [&] {
                for (const SIZE s : {SIZE{w + 120, h + 90}, SIZE{w, h}}) {
                    SetWindowPos(main, nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                    PumpUntilPainted();
                    PumpFor(100);
                }
            });
            KeepLooksOfSizes(looks, {SIZE{w + 120, h + 90}, SIZE{w, h}});
            EXPECT_TRUE(StandsOver(about, main)) << name << ": the form came in front";
            JudgeMotion(film, LookOf(looks), COLORREF(ColorToRGB(MainForm->Color())), &front, name);
            SetWindowLongPtrA(about, GWLP_HWNDPARENT, owner);
            AboutForm->Hide();
            PumpUntilPainted();
        }
    }
}

// A run of two files started, a skin chosen from the window menu while it
// converts, then the bottom-right corner dragged out and back in by a
// user's hand, filmed: each picture shows the form only in its window,
// whole or as before, never a black frame or a half-drawn form.
TEST_F(Filmed, ADragAfterASkinSwitchDuringARunShowsTheFormWholeOrAsBefore)
{
    MainFormAloneIn("Glacier");
    TempFolder sources("lumetra-film");
    std::vector<std::string> files;
    for (const char *name : {"one.avi", "two.avi"}) {
        files.push_back(sources.File(name));
        HANDLE h = CreateFileA(files.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD put = 0;
        WriteFile(h, "video", 5, &put, nullptr);
        CloseHandle(h);
    }
    for (const std::string &f : files)
        MainForm->AddSourceFile(f);
    MainForm->sDirectoryEdit1->SetText(sources.File("out"));
    // The run opens its output folder through the shell when a file is done.
    TScopedValue<TShellExecuteHook> shell(ShellExecuteHook,
                                         [](HWND, const String &, const String &, const String &, const String &,
                                            int) { return reinterpret_cast<HINSTANCE>(33); });
    const std::vector<std::string> tasksBefore = ProductTaskKeys();
    PostMessageA(MainForm->sButton4->Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !MainForm->sButton4->Enabled(); }, 5000)) << "the run did not start";
    ASSERT_NO_FATAL_FAILURE(ChooseFromWindowMenu("Ironstone"));
    EXPECT_FALSE(MainForm->sButton4->Enabled()) << "the run ended before the drag";
    PumpUntilPainted();
    PumpFor(150);
    const RECT r = WindowRectOf(main);
    XFilm film(AreaBeyond(r, 140, 100), main, FilmBackdrop);
    Film(film, [&] { Hand([&] { DragOutAndBack(POINT{r.right - 2, r.bottom - 2}, 4, 30, 21, main); }); });
    const auto looks = LooksBySize(film);
    FilmVerdict blank;
    film.Play([&](const FilmFrame &F, const FilmFrame *) {
        blank.Judge(F, F.Mapped ? BlankSquares(F, F.Window) : 0, "blank squares");
    });
    blank.Expect("drag_after_switch_blank");
    JudgeMotion(film, LookOf(looks), COLORREF(ColorToRGB(MainForm->Color())), nullptr, "drag_after_switch");
    SetWindowPos(main, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([&] { return MainForm->sButton4->Enabled(); }, 60000)) << "the run did not end";
    DeleteProductTasksBut(tasksBefore);
}
