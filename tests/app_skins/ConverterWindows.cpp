/*
 * Puts the converter's forms on screen in a chosen skin and turns what the screen shows into shots
 * that can be compared pixel by pixel. The fixture makes the forms, waits until the main form has
 * its skin provider, and then switches skins either through the manager or by driving the window
 * menu with posted messages. The free functions read windows into shots, count or list differing
 * pixels, and catch a menu or box while its own message loop runs. Everything depends on messages
 * being handled on this thread, so a window has to be pumped until painted before a shot of it
 * means anything.
 */
#include "ConverterWindows.h"

#include <algorithm>
#include <cstdlib>

#include "Aboutform.h"
#include "Convert.h"
#include "ConverterForms.h"
#include "Forms.h"
#include "GuiTest.h"
#include "Mainform.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "ScreenSampler.h"
#include "StoHtmlHelp.h"
#include "ekDials.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

Shot ScreenShot(HWND Wnd)
{
    Shot s;
    const RECT r = WindowRectOf(Wnd);
    s.W = r.right - r.left;
    s.H = r.bottom - r.top;
    if (s.W <= 0 || s.H <= 0)
        return s;
    // Starting from zeros is what leaves the part off the screen black, since only the visible
    // part is copied over it.
    s.Rgb.assign(std::size_t(s.W) * s.H * 3, 0);
    // These metrics cover the primary monitor only, so a part lying on another monitor stays black
    // too.
    RECT on{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (IntersectRect(&on, &on, &r)) {
        const ScreenFrame f = TakeScreen(Wnd, on);
        // Rows go from screen to window coordinates: with the window's left edge at -20, on.left
        // is 0 and copying starts at column 20 of the shot.
        for (int y = on.top; y < on.bottom; ++y)
            std::copy_n(f.At(on.left, y), std::size_t(on.right - on.left) * 3,
                        &s.Rgb[(std::size_t(y - r.top) * s.W + (on.left - r.left)) * 3]);
    }
    s.Region = WindowRegion(Wnd);
    return s;
}

Shot RepaintedShot(HWND Wnd)
{
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilPainted();
    return ScreenShot(Wnd);
}

RECT PlaceIn(HWND Top, HWND Wnd)
{
    RECT top{}, r{};
    GetWindowRect(Top, &top);
    GetWindowRect(Wnd, &r);
    // The result uses the same origin as a shot of Top, so it can index one directly: a control at
    // 140,90 on screen in a window at 100,50 lands at 40,40.
    OffsetRect(&r, -top.left, -top.top);
    return r;
}

RECT CaptionStrip(HWND Top)
{
    RECT top{};
    GetWindowRect(Top, &top);
    POINT client{0, 0};
    ClientToScreen(Top, &client);
    const int w = top.right - top.left;
    // For a window 400 wide whose client area starts 30 below its top, this is x 100 to 200 and y
    // 3 to 27.
    return RECT{w / 4, 3, w / 2, client.y - top.top - 3};
}

double MeanDifference(const Shot &A, const Shot &B, const RECT &R)
{
    double sum = 0;
    long n = 0;
    for (int y = R.top; y < R.bottom && y < A.H && y < B.H; ++y)
        for (int x = R.left; x < R.right && x < A.W && x < B.W; ++x, ++n)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(A.At(x, y)[c]) - int(B.At(x, y)[c]));
    // The sum is divided by pixels, not channels, so the result runs from 0 to 765. A rectangle
    // that covers no common pixel also gives 0, the same as equal pictures.
    return n ? sum / n : 0;
}

namespace {
// Calls Visit(x, y) for each shown pixel where A and B differ by more than a
// trace in any channel, while it answers true.
template <class F> void ForEachDifference(const Shot &A, const Shot &B, F Visit)
{
    for (int y = 0; y < A.H; ++y)
        for (int x = 0; x < A.W; ++x) {
            // Only A's region decides which pixels count. Both shots must have the same size,
            // because B is read at A's coordinates without a check.
            if (!A.Shown(x, y))
                continue;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(A.At(x, y)[c]) - int(B.At(x, y)[c])) > 6) {
                    if (!Visit(x, y))
                        return;
                    // One channel is enough; leaving the loop here keeps a pixel from being
                    // visited up to three times.
                    break;
                }
        }
}
} // namespace

long DifferingPixels(const Shot &A, const Shot &B)
{
    if (A.W != B.W || A.H != B.H)
        return long(A.W) * A.H + 1;
    long n = 0;
    ForEachDifference(A, B, [&](int, int) { return ++n, true; });
    return n;
}

std::string DifferingPlaces(const Shot &A, const Shot &B, int Most)
{
    if (A.W != B.W || A.H != B.H)
        return "sizes differ";
    std::string out;
    int n = 0;
    ForEachDifference(A, B, [&](int X, int Y) {
        const std::uint8_t *a = A.At(X, Y), *b = B.At(X, Y);
        out += " " + std::to_string(X) + "," + std::to_string(Y) + " " + std::to_string(a[0]) + " " +
               std::to_string(a[1]) + " " + std::to_string(a[2]) + " / " + std::to_string(b[0]) + " " +
               std::to_string(b[1]) + " " + std::to_string(b[2]) + ";";
        // The place is written before the count is tested, so with Most at 8 the eighth is still
        // listed and then the walk stops.
        return ++n < Most;
    });
    return out;
}

long KeyPixels(const Shot &S, POINT &Where)
{
    long n = 0;
    for (int y = 0; y < S.H; ++y)
        for (int x = 0; x < S.W; ++x) {
            const std::uint8_t *p = S.At(x, y);
            if (p[0] == 0xFF && p[1] == 0 && p[2] == 0xFF && S.Shown(x, y)) {
                // Where is set once, to the leftmost hit in the topmost row that has one, and is
                // left untouched when the result is 0.
                if (n++ == 0)
                    Where = POINT{x, y};
            }
        }
    return n;
}

HWND ThreadWindow(const char *ClassName)
{
    struct Find {
        const char *cls;
        HWND found;
    } f{ClassName, nullptr};
    // The enumeration finishes before this call returns, so passing the address of the local f is
    // sound.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Wnd, LPARAM Param) -> BOOL {
            auto *f = reinterpret_cast<Find *>(Param);
            char cls[64] = {};
            GetClassNameA(Wnd, cls, sizeof(cls));
            if (IsWindowVisible(Wnd) && std::string(cls) == f->cls) {
                f->found = Wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

void CaptureModal(const char *ClassName, Shot &Out, void (*Close)(HWND), const std::function<void()> &Modal)
{
    // A timer callback takes no user pointer and so cannot capture; these statics carry its data
    // instead. Captures therefore cannot be nested.
    static const char *cls;
    static Shot *out;
    static void (*close)(HWND);
    static int ticks;
    cls = ClassName;
    out = &Out;
    close = Close;
    ticks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND wnd = ThreadWindow(cls);
        // Ticks are counted only while the window is visible, so a slow opening does not use up
        // the wait.
        if (!wnd || ++ticks < 3) // painted, borders and all, by the third tick
            return;
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        *out = Capture(wnd);
        close(wnd);
        // Further ticks may arrive before the loop ends; from -1000 it takes about 150 seconds to
        // reach 3 again, so the window is not captured and closed twice.
        ticks = -1000;
    });
    // This blocks while the timer fires from Modal's own message loop. Modal has to open a window
    // of the given class, since Close is called only after a capture.
    Modal();
    KillTimer(nullptr, timer);
}

void QueueKeys(HWND Wnd, std::initializer_list<std::pair<WPARAM, int>> Keys)
{
    for (auto [key, times] : Keys)
        for (int i = 0; i < times; ++i)
            PostMessageA(Wnd, WM_KEYDOWN, key, 1);
}

bool PumpUntilPainted(int TimeoutMs)
{
    // The high word tells what is in the queue now; the low word would tell only what was added
    // since the last call.
    return PumpUntil([] { return HIWORD(GetQueueStatus(QS_PAINT | QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0; },
                     TimeoutMs);
}

void ConverterSkins::SetUp()
{
    // The pointer stays where the lane's test before left it: over a control
    // of these forms it would give that control its hot look, and whether
    // that look came before or after a shot would depend on timing.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    ProgramInstance = GetModuleHandleA(nullptr);
    StoHtmlHelpInitialization();
    Application->CreateForm(MainForm);
    Application->CreateForm(AboutForm);
    // A failure here leaves SetUp at once, with about still null and names empty; the test body is
    // then skipped but TearDown still runs.
    ASSERT_TRUE(ShowMainForm()) << "the main form has no provider; active " << (GetActiveWindow() == main)
                                << ", in front " << (GetForegroundWindow() == main) << ", providers "
                                << (ekSupportedList ? int(ekSupportedList->size()) : -1) << ", skin on "
                                << (DefaultManager && DefaultManager->SkinData->Active);
    AboutForm->Show();
    about = AboutForm->Handle();
    RECT r{};
    GetWindowRect(main, &r);
    // Placed 8 pixels to the right so it does not cover the main form, and without activation so
    // the main form stays active.
    SetWindowPos(about, nullptr, r.right + 8, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    names = StoredSkinNames(manager);
}

bool ConverterSkins::ShowMainForm()
{
    MainForm->Show();
    main = MainForm->Handle();
    manager = MainForm->sSkinManager1;
    SetCursorPos(1279, 1023); // nothing shows a hot state
    ActivateWindow(main);
    // The main form has no provider of its own: the dialog hook gives it
    // one when it is activated (asked again while another window of a
    // just-started session still holds the front).
    return PumpUntil(
        [this] {
            if (GetSkinProvider(MainForm))
                return true;
            SetForegroundWindow(main);
            SetActiveWindow(main);
            return false;
        },
        5000);
}

void ConverterSkins::TearDown()
{
    FreeConverterForms();
    StoHtmlHelpFinalization();
}

void ConverterSkins::Settle()
{
    ActivateWindow(main);
    PumpFor(250);
}

bool ConverterSkins::UseSkin(const std::string &Name)
{
    manager->SetSkinName(Name);
    Settle();
    // Reading the name back is how a refused skin is noticed.
    return manager->SkinName() == Name;
}

void ConverterSkins::RepaintFully(std::initializer_list<HWND> Windows)
{
    manager->RepaintForms();
    for (HWND wnd : Windows)
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
}

void ConverterSkins::MainFormAloneIn(const std::string &Name)
{
    // Hidden as the program hides it: a window hidden behind the form's back
    // (ShowWindow) is shown again by the skin switch, the form still being
    // visible to the program.
    AboutForm->Hide();
    manager->SetSkinName(Name);
    // A failed assertion returns only from this helper; the calling test goes on unless it checks
    // for a fatal failure itself.
    ASSERT_EQ(manager->SkinName(), Name);
    Settle();
    PumpUntilPainted();
    ASSERT_FALSE(IsWindowVisible(about)) << "the about box shows";
}

int ConverterSkins::IndexOf(const std::string &Name) const
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == Name)
            return int(i);
    return -1;
}

void ConverterSkins::ChooseFromWindowMenu(const std::string &Name)
{
    const int index = IndexOf(Name);
    // Checked before anything is posted, so an unknown name does not open a menu.
    ASSERT_GE(index, 0) << Name;
    RECT r{};
    GetWindowRect(main, &r);
    PostMessageA(main, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(r.left + 10, r.top + 10));
    // The keys wait behind the click, whose handling starts the menu loop that reads them. Down
    // picks the first item, Right opens its submenu on the first skin, and index more Downs reach
    // the wanted one: none for index 0, two for index 2.
    QueueKeys(main, {{VK_DOWN, 1}, {VK_RIGHT, 1}, {VK_DOWN, index}, {VK_RETURN, 1}});
    ASSERT_TRUE(PumpUntil([&] { return manager->SkinName() == Name; }, 5000)) << manager->SkinName();
    // The skin may change while a menu window is still up, and that window would show in a later
    // shot.
    ASSERT_TRUE(PumpUntil([] { return !ThreadWindow("#32768"); }, 2000));
    Settle();
}
