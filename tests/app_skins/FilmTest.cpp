// The converter's main form filmed from the X display while a user's hand
// sizes it by its border, and while it is maximised with its caption button
// and restored: every picture of the form shows one whole look, the look of
// the size the window has in that picture, or the look before or after the
// change; none holds an area of pure black or pure white, which no part of
// the look has (the desktop showing through, a part of the window that was
// not painted yet, a control erased by the system).
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <vector>
#include <string>
#include <thread>
#include <utility>

#include "ConverterWindows.h"
#include "GuiTest.h"
#include "Mainform.h"
#include "ScreenSampler.h"
#include "XFilm.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

namespace {

// The side of the squares looked at for blank areas.
constexpr int FilmCell = 6;
// Corners of the window that its region may cut away.
constexpr int CornerCut = 10;

// Squares of the window W (in the picture) that are wholly one pure black
// or pure white.
long BlankSquares(const FilmFrame &F, const RECT &W) { return BlankSquares(F, W, FilmCell, CornerCut); }

bool Unlike(const std::uint8_t *A, const std::uint8_t *B)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(A[c]) - int(B[c])) > 24)
            return true;
    return false;
}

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
// the skin's face Face.
long UnlikeLook(const FilmFrame &F, const RECT &W, const Look &L, COLORREF Face)
{
    const Shot &Look = L.Pixels;
    const std::uint8_t face[3] = {GetRValue(Face), GetGValue(Face), GetBValue(Face)};
    long n = 0;
    for (int y = std::max(W.top, F.Area.top); y < std::min(W.bottom, F.Area.bottom); ++y)
        for (int x = std::max(W.left, F.Area.left); x < std::min(W.right, F.Area.right); ++x) {
            const int lx = x - W.left, ly = y - W.top;
            if (lx < Look.W && ly < Look.H) {
                if (L.ShownAt(lx, ly) && Unlike(F.At(x, y), Look.At(lx, ly)))
                    ++n;
            } else if (Unlike(F.At(x, y), face)) {
                ++n;
            }
        }
    return n;
}

// Faults of a picture F taken while the window went from its place B to its
// place A (the look First before, Last after): where it stands afterwards
// the picture shows either look whole; where it stood only before, either
// look; where it grows to, either look or the skin's face Face.
long UnlikeBeforeAndAfter(const FilmFrame &F, const FilmFrame &First, const FilmFrame &Last, const RECT &B,
                          const RECT &A, COLORREF Face)
{
    const std::uint8_t face[3] = {GetRValue(Face), GetGValue(Face), GetBValue(Face)};
    RECT both{}, all{};
    IntersectRect(&both, &A, &B);
    UnionRect(&all, &A, &B);
    IntersectRect(&all, &all, &F.Area);
    long fromFirst = 0, fromLast = 0, elsewhere = 0;
    for (int y = all.top; y < all.bottom; ++y)
        for (int x = all.left; x < all.right; ++x) {
            const std::uint8_t *p = F.At(x, y);
            const bool unlikeFirst = Unlike(p, First.At(x, y)), unlikeLast = Unlike(p, Last.At(x, y));
            const POINT pt{x, y};
            if (PtInRect(&both, pt)) {
                fromFirst += unlikeFirst;
                fromLast += unlikeLast;
            } else if (unlikeFirst && unlikeLast && !(PtInRect(&A, pt) && !Unlike(p, face))) {
                ++elsewhere;
            }
        }
    return std::min(fromFirst, fromLast) + elsewhere;
}

// What a trace of difference may hold: a caret, a button's hot state.
long Trace(const RECT &R) { return (R.right - R.left) * (R.bottom - R.top) / 200; }

// The worst picture of a film and how many were faulty.
struct Verdict {
    int Pictures = 0, Faulty = 0;
    long Worst = 0;
    std::string Why;
    FilmFrame WorstFrame;

    void Judge(const FilmFrame &F, long Faults, const std::string &What)
    {
        ++Pictures;
        if (Faults <= 0)
            return;
        ++Faulty;
        if (Faults > Worst) {
            Worst = Faults;
            Why = What + " at " + std::to_string(F.Ms) + " ms";
            WorstFrame = F;
        }
    }
    void Expect(const std::string &Name)
    {
        EXPECT_EQ(Faulty, 0) << Name << ": " << Faulty << " of " << Pictures << " pictures are faulty, the worst "
                             << Why;
        if (Faulty > 0)
            SaveFilmFrame(WorstFrame, "film_" + Name + "_worst");
    }
};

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

    // A whole look of the form at each size a film shows it in, as the
    // window has it once painted at that size.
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
            looks.emplace(size, Look(Capture(main)));
        }
        return looks;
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
    const RECT area{r.left, r.top, std::min<LONG>(ScreenArea().right, r.right + 180),
                    std::min<LONG>(ScreenArea().bottom, r.bottom + 120)};
    XFilm film(area, main);
    Film(film, [&] {
        Hand([&] { DragOutAndBack(POINT{r.right - 2, r.bottom - 2}, 8, 22, 15, main); });
    });
    const RECT end = WindowRectOf(main);
    EXPECT_EQ(end.right - end.left, r.right - r.left);
    const auto looks = LooksBySize(film);
    EXPECT_GT(looks.size(), 4u) << "the drag did not size the window";
    // While the window takes a new size the screen may still show the whole
    // look of the size before, with the skin's face where the window grows.
    const COLORREF face = COLORREF(ColorToRGB(MainForm->Color()));
    Verdict blank, stale;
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
// each picture is the look before or the look after.
TEST_F(Filmed, EveryPictureOfMaximisingAndRestoringIsTheLookBeforeOrAfter)
{
    TsSkinProvider *p = GetSkinProvider(MainForm);
    ASSERT_NE(p, nullptr);
    const RECT normal = WindowRectOf(main);
    const COLORREF face = COLORREF(ColorToRGB(MainForm->Color()));
    // Before (B) and After (A): the window's places before and after.
    const auto judge = [&](XFilm &F, const RECT &B, const RECT &A, const std::string &Name) {
        FilmFrame first, last;
        F.Play([&](const FilmFrame &Fr, const FilmFrame *Before) {
            if (!Before)
                first = Fr;
            last = Fr;
        });
        Verdict blank, mixed;
        F.Play([&](const FilmFrame &Fr, const FilmFrame *) {
            blank.Judge(Fr, Fr.Mapped ? BlankSquares(Fr, Fr.Window) : 0, "blank squares");
            const long faults = UnlikeBeforeAndAfter(Fr, first, last, B, A, face);
            mixed.Judge(Fr, faults > Trace(A) ? faults : 0, "pixels unlike the look before and the look after");
        });
        blank.Expect(Name + "_blank");
        mixed.Expect(Name + "_mixed");
    };
    {
        XFilm film(ScreenArea(), main);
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
        judge(film, normal, WindowRectOf(main), "maximising");
    }
    {
        const RECT maximised = WindowRectOf(main);
        XFilm film(ScreenArea(), main);
        Film(film, [&] { SendMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0); });
        ASSERT_FALSE(IsZoomed(main));
        judge(film, maximised, WindowRectOf(main), "restoring");
    }
}
