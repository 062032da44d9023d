// Windows in transition, filmed from the X display over a backdrop of one
// colour while a user's hand works them, the converter's and the showcase
// pages', in a light and a dark skin: a closing window shows in every
// picture its last look or what lay beneath it (the backdrop), never its
// skin or its controls taken down; a window brought to the front or sent
// behind another shows each control with its look in front or behind,
// never an empty box between the two; a minimised window's strip shows
// whole from its first picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FilmJudges.h"
#include "PngWrite.h"
#include "ShowcaseRun.h"
#include "XFilm.h"

using namespace apptest;

namespace {

// The pixels a picture may hold beyond a look: a caret's blink.
constexpr long CaretTrace = 64;

// The keys pressed and let go as a user's hand does it, each key of Keys
// down in turn and then up in the opposite order.
void PressKeys(std::initializer_list<BYTE> Keys)
{
    for (const BYTE k : Keys) {
        keybd_event(k, BYTE(MapVirtualKeyA(k, MAPVK_VK_TO_VSC)), 0, 0);
        Sleep(30);
    }
    for (auto k = std::rbegin(Keys); k != std::rend(Keys); ++k) {
        keybd_event(*k, BYTE(MapVirtualKeyA(*k, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP, 0);
        Sleep(30);
    }
}

// The roads that close a window.
enum class CloseRoad { Menu, AltF4, SystemMenu, Message };

const char *RoadName(CloseRoad Road)
{
    switch (Road) {
    case CloseRoad::Menu: return "menu";
    case CloseRoad::AltF4: return "altf4";
    case CloseRoad::SystemMenu: return "sysmenu";
    case CloseRoad::Message: return "wmclose";
    }
    return "";
}

// Closes the window of Run by Road, filmed over the backdrop until the window
// has left the screen, and judges each picture: within the window's place it
// shows one of the window's looks as the screen showed them on the road (the
// window settled, a menu open over it) or what lies beneath the window (the
// backdrop), never the window's skin or controls taken down; then the
// screen shows the backdrop alone in its place. On the road Menu the last
// item of the menu line's first menu closes the window.
void FilmClosing(ShowcaseRun &Run, CloseRoad Road, const std::string &Name)
{
    const HWND wnd = Run.Window();
    const RECT place = PlaceOf(wnd);
    // The pointer rests on the caption, where nothing is hot (a maximised
    // window covers the screen's corners).
    const POINT caption{(place.left + place.right) / 2, place.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
    SetCursorPos(caption.x, caption.y);
    // A control the pointer left hears of it only at the system's next look
    // at the pointer, a hover time later, and cools then.
    UINT hover = 400;
    SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &hover, 0);
    Sleep(hover + 100);
    ASSERT_NO_FATAL_FAILURE(Run.Settle());
    std::vector<ScreenRgb> looks{ScreenOf(place)};
    // The menu whose last item closes the window, opened by the mouse: its
    // look is one of the window's looks, and its last item is clicked.
    HWND menu = nullptr;
    if (Road == CloseRoad::Menu || Road == CloseRoad::SystemMenu) {
        if (Road == CloseRoad::Menu) {
            // The first item of the menu line, just above the client area's
            // left end.
            POINT client{0, 0};
            ClientToScreen(wnd, &client);
            ClickWithTheMouse(POINT{client.x + 12, client.y - GetSystemMetrics(SM_CYMENU) / 2});
        } else {
            // A right click on the caption opens the window menu.
            mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
            Sleep(40);
            mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
        }
        menu = SteadyMenu();
        ASSERT_NE(menu, nullptr) << "no menu opened";
        looks.push_back(ScreenOf(place));
        // The pointer on the menu's last item, which closes the window: the
        // item shows hot.
        const RECT m = PlaceOf(menu);
        SetCursorPos((m.left + m.right) / 2, m.bottom - 10);
        ASSERT_EQ(SteadyMenu(), menu);
        looks.push_back(ScreenOf(place));
    }
    XFilm film(place, wnd, FilmBackdrop);
    ASSERT_TRUE(film.Rolling());
    switch (Road) {
    case CloseRoad::Menu:
    case CloseRoad::SystemMenu:
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        Sleep(40);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        break;
    case CloseRoad::AltF4:
        PressKeys({VK_MENU, VK_F4});
        break;
    case CloseRoad::Message:
        PostMessageA(wnd, WM_CLOSE, 0, 0);
        break;
    }
    // The window has left the screen once the screen shows the backdrop
    // in its place (the program's requests reach the display at the latest
    // as it ends).
    EXPECT_EQ(Run.Ended(), 0u) << Name;
    const std::uint8_t backdrop[3] = {GetRValue(FilmBackdrop), GetGValue(FilmBackdrop), GetBValue(FilmBackdrop)};
    ScreenRgb after;
    long shown = 0;
    const bool gone = WaitUntil(
        [&] {
            after = ScreenOf(place);
            shown = 0;
            for (std::size_t i = 0; i + 2 < after.size(); i += 3)
                shown += FilmPixelsApart(&after[i], backdrop);
            return shown == 0;
        },
        5000);
    EXPECT_TRUE(gone) << Name << ": " << shown << " pixels of its place show something else than the backdrop";
    if (!gone)
        WritePngFile(TestOutputDir() + "\\film_closing_" + Name + "_after.png", after, place.right - place.left,
                     place.bottom - place.top);
    ASSERT_TRUE(film.Stop());
    FilmVerdict verdict(CaretTrace);
    film.Play([&](const FilmFrame &F, const FilmFrame *) {
        verdict.Judge(F, UnlikeEach(F, place, looks, place, true), "pixels unlike its looks and what lies beneath");
    });
    verdict.Expect("closing_" + Name);
    if (verdict.Faulty > 0)
        for (std::size_t i = 0; i < looks.size(); ++i)
            WritePngFile(TestOutputDir() + "\\film_closing_" + Name + "_look" + std::to_string(i) + ".png", looks[i],
                         place.right - place.left, place.bottom - place.top);
}

// The converter as a user starts it, in the stored skin Skin, with Files
// video files added to its list through the open dialog.
class ConverterRun {
public:
    void Open(const std::string &Skin, int Files)
    {
        ASSERT_NO_FATAL_FAILURE(Run.Launch("lumetra.exe", "", "TMainForm", "Video converter"));
        if (Skin != "Glacier") {
            ASSERT_NO_FATAL_FAILURE(Run.ChooseSkin(Skin));
        }
        std::string names;
        for (int i = 1; i <= Files; ++i) {
            const std::string name = "clip" + std::to_string(i) + ".avi";
            WriteFile(folder_ / name, "video " + name);
            names += "\"" + name + "\" ";
        }
        const HWND add = FindChild(Run.Window(), "Add");
        ASSERT_NE(add, nullptr);
        PostMessageA(add, BM_CLICK, 0, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (dialog = FindWindowOf(Run.Process(), "#32770", nullptr)) != nullptr; }, 10000));
        ASSERT_TRUE(WaitUntil([&] { return GetDlgItem(dialog, 0x47C) || GetDlgItem(dialog, 0x480); }, 10000));
        EnterInFileDialog(dialog, folder_.Path());
        EnterInFileDialog(dialog, names);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000));
        SetForegroundWindow(Run.Window());
        ASSERT_NO_FATAL_FAILURE(Run.Settle());
    }

    ShowcaseRun Run;

private:
    ProductKeySandbox sandbox_;
    ScratchFolder folder_;
};

// The child windows of Top, at any depth, that show, with their places on
// the screen.
std::vector<std::pair<HWND, RECT>> ShownControls(HWND Top)
{
    std::vector<std::pair<HWND, RECT>> found;
    EnumChildWindows(
        Top,
        [](HWND Wnd, LPARAM Data) -> BOOL {
            RECT r{};
            if (IsWindowVisible(Wnd) && GetWindowRect(Wnd, &r) && !IsRectEmpty(&r))
                reinterpret_cast<std::vector<std::pair<HWND, RECT>> *>(Data)->push_back({Wnd, r});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A control's class and the start of its text, for a failure's message.
std::string ControlName(HWND Wnd)
{
    char name[64] = {}, text[32] = {};
    GetClassNameA(Wnd, name, sizeof(name));
    GetWindowTextA(Wnd, text, sizeof(text));
    return std::string(name) + (text[0] ? std::string(" \"") + text + "\"" : std::string());
}

// A point of a window's caption, a third of the way in from its left or
// right end (away from its icon and its buttons).
POINT CaptionPoint(HWND Wnd, bool FromRight)
{
    const RECT r = PlaceOf(Wnd);
    const int third = (r.right - r.left) / 3;
    return POINT{FromRight ? r.right - third : r.left + third, r.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
}

// A window of an activation film: its run, and where a click brings it to
// the front.
struct SwitchedWindow {
    ShowcaseRun *Run;
    POINT Click;
    std::string Name;
    // The control the window gives the focus to as it comes to the front.
    HWND Focus = nullptr;
};

// The real mouse pressed and let go at To.Click brings To's window to the
// front: once it is the foreground window and has given the focus to its
// control, both windows settle.
void SwitchTo(const SwitchedWindow &To, const SwitchedWindow &From)
{
    ClickWithTheMouse(To.Click);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == To.Run->Window(); }, 5000))
        << To.Name << " did not come to the front";
    ASSERT_TRUE(WaitUntil([&] { return IsChild(To.Run->Window(), FocusOfThreadOf(To.Run->Window())) != FALSE; }, 5000))
        << To.Name << " gave no control the focus";
    ASSERT_NO_FATAL_FAILURE(To.Run->Settle());
    ASSERT_NO_FATAL_FAILURE(From.Run->Settle());
}

// A small window of the test's own in the screen's far corner, made the
// foreground window for its scope: the windows of a film stay where they
// stand, all of them inactive.
class ForegroundElsewhere {
public:
    ForegroundElsewhere()
    {
        const RECT screen = ScreenArea();
        wnd_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, screen.right - 6,
                               screen.bottom - 6, 6, 6, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(wnd_);
    }
    ~ForegroundElsewhere() { DestroyWindow(wnd_); }
    ForegroundElsewhere(const ForegroundElsewhere &) = delete;
    ForegroundElsewhere &operator=(const ForegroundElsewhere &) = delete;
    HWND Window() const { return wnd_; }

private:
    HWND wnd_ = nullptr;
};

// The looks of Area with To's window in front of From's: To active, and
// both inactive (a control of the front window shows its look without the
// focus for a moment as its window comes to the front or leaves it).
void LooksWithInFront(SwitchedWindow &To, const SwitchedWindow &From, const RECT &Area, std::vector<ScreenRgb> &Looks)
{
    ASSERT_NO_FATAL_FAILURE(SwitchTo(To, From));
    To.Focus = FocusOfThreadOf(To.Run->Window());
    Looks.push_back(ScreenOf(Area));
    ForegroundElsewhere elsewhere;
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == elsewhere.Window(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(To.Run->Settle());
    ASSERT_NO_FATAL_FAILURE(From.Run->Settle());
    Looks.push_back(ScreenOf(Area));
}

// Two windows of a film of activation switches, placed overlapping: the
// area they cover, each window with the place of its caption a click there
// brings it to the front by (the first's left part, the second's right
// part), and the looks of the area with each in front, active and not.
struct Overlapping {
    RECT Area{};
    SwitchedWindow First, Second;
    std::vector<ScreenRgb> Looks;
};

// Places the windows of First and Second with their top-left corners at
// FirstAt and SecondAt, and takes their looks.
void Overlap(ShowcaseRun &First, const char *FirstName, POINT FirstAt, ShowcaseRun &Second, const char *SecondName,
             POINT SecondAt, Overlapping &Out)
{
    SetWindowPos(First.Window(), nullptr, FirstAt.x, FirstAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(Second.Window(), nullptr, SecondAt.x, SecondAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT a = PlaceOf(First.Window()), b = PlaceOf(Second.Window());
    UnionRect(&Out.Area, &a, &b);
    Out.First = SwitchedWindow{&First, CaptionPoint(First.Window(), false), FirstName};
    Out.Second = SwitchedWindow{&Second, CaptionPoint(Second.Window(), true), SecondName};
    ASSERT_NO_FATAL_FAILURE(LooksWithInFront(Out.First, Out.Second, Out.Area, Out.Looks));
    ASSERT_NO_FATAL_FAILURE(LooksWithInFront(Out.Second, Out.First, Out.Area, Out.Looks));
}

// Judges each picture of a film of Area in which Windows were activated and
// deactivated: every control of each window shows, pixel by pixel, its look
// in one of Looks (pictures of Area with the windows settled in each of the
// states the film went through), never an empty box between two looks. The
// control that takes the focus as its window comes to the front (and any
// window in it or around it) is left out: it paints its own change of
// look, in several steps on a crowded machine, and the screen may show one
// between them.
void JudgeControls(const XFilm &Film, const RECT &Area, const std::vector<ScreenRgb> &Looks,
                   const std::vector<SwitchedWindow> &Windows, const std::string &Name)
{
    std::vector<std::pair<std::string, RECT>> controls;
    for (const SwitchedWindow &w : Windows)
        for (const auto &[wnd, place] : ShownControls(w.Run->Window())) {
            RECT part{};
            if (IntersectRect(&part, &place, &Area))
                controls.push_back({w.Name + ": " + ControlName(wnd), part});
        }
    ASSERT_FALSE(controls.empty());
    FilmVerdict verdict(CaretTrace);
    Film.Play([&](const FilmFrame &F, const FilmFrame *) {
        long worst = 0;
        std::string which;
        for (const auto &[control, part] : controls)
            if (const long n = UnlikeEach(F, part, Looks, Area, false); n > worst) {
                worst = n;
                which = control;
            }
        verdict.Judge(F, worst, std::to_string(worst) + " pixels of " + which + " unlike its looks");
    });
    verdict.Expect(Name);
    if (verdict.Faulty > 0)
        for (std::size_t i = 0; i < Looks.size(); ++i)
            WritePngFile(TestOutputDir() + "\\film_" + Name + "_look" + std::to_string(i) + ".png", Looks[i],
                         Area.right - Area.left, Area.bottom - Area.top);
}

// A showcase page closed by a road (the MDI page from its File menu), in a
// light or a dark skin, maximised or not.
struct PageClosing {
    const char *page, *skin;
    CloseRoad road;
    bool maximised;
};

std::string NameOf(const PageClosing &C) { return std::string(C.page) + "_" + C.skin + "_" + RoadName(C.road); }

} // namespace

// Each closing in a test of its own: one takes up to half a minute on two
// busy cores.
class ClosingPageFilm : public ::testing::TestWithParam<PageClosing> {};

TEST_P(ClosingPageFilm, ShowsItsLastLookOrWhatLayBeneath)
{
    const PageClosing &c = GetParam();
    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open(c.page, c.skin));
    if (c.maximised) {
        PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != FALSE; }, 5000));
    }
    ASSERT_NO_FATAL_FAILURE(FilmClosing(run, c.road, NameOf(c)));
}

INSTANTIATE_TEST_SUITE_P(TransitionFilm, ClosingPageFilm,
                         ::testing::Values(PageClosing{"basics", "Glacier", CloseRoad::AltF4, false},
                                           PageClosing{"basics", "Ironstone", CloseRoad::SystemMenu, false},
                                           PageClosing{"lists", "Ironstone", CloseRoad::AltF4, true},
                                           PageClosing{"lists", "Glacier", CloseRoad::Message, false},
                                           PageClosing{"forms", "Porcelain", CloseRoad::Menu, false}),
                         [](const ::testing::TestParamInfo<PageClosing> &Info) { return NameOf(Info.param); });

namespace {

// The converter with files in its list closed by a road, in a light or a
// dark skin.
struct ConverterClosing {
    const char *skin;
    CloseRoad road;
};

std::string NameOf(const ConverterClosing &C) { return std::string("converter_") + C.skin + "_" + RoadName(C.road); }

} // namespace

class ClosingConverterFilm : public ::testing::TestWithParam<ConverterClosing> {};

TEST_P(ClosingConverterFilm, ShowsItsLastLookOrWhatLayBeneath)
{
    const ConverterClosing &c = GetParam();
    ConverterRun converter;
    ASSERT_NO_FATAL_FAILURE(converter.Open(c.skin, 7));
    ASSERT_NO_FATAL_FAILURE(FilmClosing(converter.Run, c.road, NameOf(c)));
}

INSTANTIATE_TEST_SUITE_P(TransitionFilm, ClosingConverterFilm,
                         ::testing::Values(ConverterClosing{"Ironstone", CloseRoad::Menu},
                                           ConverterClosing{"Glacier", CloseRoad::Message},
                                           ConverterClosing{"Ironstone", CloseRoad::SystemMenu},
                                           ConverterClosing{"Glacier", CloseRoad::AltF4}),
                         [](const ::testing::TestParamInfo<ConverterClosing> &Info) { return NameOf(Info.param); });

// Two showcase pages overlapping, lists in a dark skin and basics in a light
// one, brought to the front in turn by clicks on their captions and once by
// a press on the back window's visible corner: each control of both shows in
// every picture the look it has with its window in front or behind.
TEST(TransitionFilm, ControlsKeepTheirLooksThroughActivationSwitchesBetweenTwoPages)
{
    ShowcaseRun lists, basics;
    ASSERT_NO_FATAL_FAILURE(lists.Open("lists", "Ironstone"));
    ASSERT_NO_FATAL_FAILURE(basics.Open("basics", "Porcelain"));
    Overlapping pages;
    ASSERT_NO_FATAL_FAILURE(Overlap(lists, "lists", POINT{10, 10}, basics, "basics", POINT{450, 330}, pages));
    const SwitchedWindow &front = pages.First, &back = pages.Second;
    // The lists page's bottom-left corner, which the basics page never covers.
    const RECT a = PlaceOf(lists.Window());
    const SwitchedWindow corner{&lists, POINT{a.left + 2, a.bottom - 2}, "lists"};
    ASSERT_NO_FATAL_FAILURE(SwitchTo(back, front));
    XFilm film(pages.Area, nullptr, FilmBackdrop);
    ASSERT_TRUE(film.Rolling());
    for (int i = 0; i < 8; ++i)
        ASSERT_NO_FATAL_FAILURE(i % 2 ? SwitchTo(back, front) : SwitchTo(i == 6 ? corner : front, back));
    ASSERT_TRUE(film.Stop());
    JudgeControls(film, pages.Area, pages.Looks, {front, back}, "switching_pages");
    EXPECT_EQ(lists.Close(), 0u);
    EXPECT_EQ(basics.Close(), 0u);
}

// The converter with seven files in its list and a showcase page over part
// of it, brought to the front in turn, then the page closed by another
// program while it is in front: the converter's controls show in every
// picture the look they have with the converter in front or behind.
TEST(TransitionFilm, ControlsKeepTheirLooksThroughActivationSwitchesBetweenTheConverterAndAPage)
{
    ConverterRun converter;
    ASSERT_NO_FATAL_FAILURE(converter.Open("Glacier", 7));
    ShowcaseRun page;
    ASSERT_NO_FATAL_FAILURE(page.Open("basics", "Ironstone"));
    Overlapping windows;
    ASSERT_NO_FATAL_FAILURE(
        Overlap(converter.Run, "converter", POINT{10, 10}, page, "basics", POINT{400, 280}, windows));
    const SwitchedWindow &main = windows.First, &other = windows.Second;
    const RECT &area = windows.Area;
    const std::vector<ScreenRgb> &looks = windows.Looks;
    ASSERT_NO_FATAL_FAILURE(SwitchTo(other, main));
    {
        XFilm film(area, nullptr, FilmBackdrop);
        ASSERT_TRUE(film.Rolling());
        for (int i = 0; i < 4; ++i)
            ASSERT_NO_FATAL_FAILURE(i % 2 ? SwitchTo(other, main) : SwitchTo(main, other));
        ASSERT_TRUE(film.Stop());
        JudgeControls(film, area, looks, {main, other}, "switching_converter");
    }
    // The page in front goes: the converter comes to the front again.
    XFilm film(area, nullptr, FilmBackdrop);
    ASSERT_TRUE(film.Rolling());
    EXPECT_EQ(page.Close(), 0u);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == converter.Run.Window(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(converter.Run.Settle());
    ASSERT_TRUE(film.Stop());
    JudgeControls(film, area, looks, {main}, "reactivated_converter");
    EXPECT_EQ(converter.Run.Close(), 0u);
}


// A showcase page minimised with its caption button by the real mouse, in
// a light or a dark skin: every picture shows at the window's place its look
// (the button pressed) or what lay beneath, and at the minimised strip's
// place what lay beneath or the strip's whole look, its buttons with it.
class MinimisedStripFilm : public ::testing::TestWithParam<const char *> {};

TEST_P(MinimisedStripFilm, ShowsWholeFromItsFirstPicture)
{
    const char *skin = GetParam();
    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open("basics", skin));
    const HWND wnd = run.Window();
    const RECT place = PlaceOf(wnd);
    const POINT button = CaptionButtonOf(wnd, HTMINBUTTON);
    ASSERT_GE(button.x, 0) << "no minimise button";
    SetCursorPos(button.x, button.y);
    Sleep(60);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    ASSERT_NO_FATAL_FAILURE(run.Settle());
    const std::vector<ScreenRgb> pressed{ScreenOf(place)};
    XFilm film(ScreenArea(), wnd, FilmBackdrop);
    ASSERT_TRUE(film.Rolling());
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    RECT strip{};
    std::vector<ScreenRgb> whole;
    ASSERT_NO_FATAL_FAILURE(SettleTheStrip(run, wnd, film, strip, whole));
    FilmVerdict verdict(CaretTrace);
    film.Play([&](const FilmFrame &F, const FilmFrame *) {
        verdict.Judge(F, UnlikeEach(F, place, pressed, place, true) + UnlikeEach(F, strip, whole, strip, true),
                      "pixels unlike the window, the strip and what lies beneath");
    });
    verdict.Expect(std::string("minimising_") + skin);
    EXPECT_EQ(run.Close(), 0u);
}

INSTANTIATE_TEST_SUITE_P(TransitionFilm, MinimisedStripFilm, ::testing::Values("Glacier", "Ironstone"),
                         [](const ::testing::TestParamInfo<const char *> &Info) { return std::string(Info.param); });
