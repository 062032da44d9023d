// The converter's own forms under its stored skins: a skin chosen at run time
// from the main form's window menu reaches every open window, and no pixel of
// the skins' key colour shows in any of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Aboutform.h"
#include "Convert.h"
#include "Dialogs.h"
#include "GuiTest.h"
#include "Mainform.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "StoHtmlHelp.h"
#include "sDialogs.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"
#include "ekDials.h"

namespace {

// The pixels of a whole window (frame included) and the part of it that the
// window's region lets through to the screen.
struct Shot {
    int W = 0, H = 0;
    std::vector<std::uint8_t> Rgb; // top row first, R G B
    HRGN Region = nullptr;         // window coordinates; none: the whole rectangle

    Shot() = default;
    Shot(const Shot &) = delete;
    Shot &operator=(const Shot &) = delete;
    Shot(Shot &&o) noexcept : W(o.W), H(o.H), Rgb(std::move(o.Rgb)), Region(o.Region) { o.Region = nullptr; }
    Shot &operator=(Shot &&o) noexcept
    {
        std::swap(W, o.W);
        std::swap(H, o.H);
        std::swap(Rgb, o.Rgb);
        std::swap(Region, o.Region);
        return *this;
    }
    ~Shot()
    {
        if (Region)
            DeleteObject(Region);
    }
    const std::uint8_t *At(int X, int Y) const { return &Rgb[(std::size_t(Y) * W + X) * 3]; }
    bool Shown(int X, int Y) const { return !Region || PtInRegion(Region, X, Y); }
};

Shot Capture(HWND Wnd)
{
    Shot s;
    RECT r{};
    GetWindowRect(Wnd, &r);
    s.W = r.right - r.left;
    s.H = r.bottom - r.top;
    HDC dc = GetWindowDC(Wnd);
    s.Rgb = ReadRgb(dc, dc, s.W, s.H);
    ReleaseDC(Wnd, dc);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(Wnd, rgn) == ERROR)
        DeleteObject(rgn);
    else
        s.Region = rgn;
    return s;
}

void Save(const Shot &S, const std::string &Name)
{
    if (!S.Rgb.empty())
        WritePngFile(TestOutputDir() + "\\" + Name + ".png", S.Rgb, S.W, S.H);
}

// A window's rectangle, or a control's, relative to the top-left corner of
// the top-level window it lies in.
RECT PlaceIn(HWND Top, HWND Wnd)
{
    RECT top{}, r{};
    GetWindowRect(Top, &top);
    GetWindowRect(Wnd, &r);
    OffsetRect(&r, -top.left, -top.top);
    return r;
}

// The caption strip of a top-level window: between its top edge and its
// client area, away from the corners and the caption buttons.
RECT CaptionStrip(HWND Top)
{
    RECT top{};
    GetWindowRect(Top, &top);
    POINT client{0, 0};
    ClientToScreen(Top, &client);
    const int w = top.right - top.left;
    return RECT{w / 4, 3, w / 2, client.y - top.top - 3};
}

// Mean difference of two shots over a rectangle, summed over R, G and B.
double MeanDifference(const Shot &A, const Shot &B, const RECT &R)
{
    double sum = 0;
    long n = 0;
    for (int y = R.top; y < R.bottom && y < A.H && y < B.H; ++y)
        for (int x = R.left; x < R.right && x < A.W && x < B.W; ++x, ++n)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(A.At(x, y)[c]) - int(B.At(x, y)[c]));
    return n ? sum / n : 0;
}

// Pixels where two shots of one size differ by more than a trace in any channel.
long DifferingPixels(const Shot &A, const Shot &B)
{
    if (A.W != B.W || A.H != B.H)
        return long(A.W) * A.H + 1;
    long n = 0;
    for (int y = 0; y < A.H; ++y)
        for (int x = 0; x < A.W; ++x) {
            if (!A.Shown(x, y))
                continue;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(A.At(x, y)[c]) - int(B.At(x, y)[c])) > 6) {
                    ++n;
                    break;
                }
        }
    return n;
}

// Pixels of the key colour that the window lets through to the screen; the
// first one found goes to Where.
long KeyPixels(const Shot &S, POINT &Where)
{
    long n = 0;
    for (int y = 0; y < S.H; ++y)
        for (int x = 0; x < S.W; ++x) {
            const std::uint8_t *p = S.At(x, y);
            if (p[0] == 0xFF && p[1] == 0 && p[2] == 0xFF && S.Shown(x, y)) {
                if (n++ == 0)
                    Where = POINT{x, y};
            }
        }
    return n;
}

// The first visible top-level window of this thread of a window class.
HWND ThreadWindow(const char *ClassName)
{
    struct Find {
        const char *cls;
        HWND found;
    } f{ClassName, nullptr};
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

// Runs Modal (a menu or a box that keeps its own message loop); once the
// window of class ClassName has stood on screen for a moment it is captured
// into Out and Close ends it.
void CaptureModal(const char *ClassName, Shot &Out, void (*Close)(HWND), const std::function<void()> &Modal)
{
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
        if (!wnd || ++ticks < 3) // painted, borders and all, by the third tick
            return;
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        *out = Capture(wnd);
        close(wnd);
        ticks = -1000;
    });
    Modal();
    KillTimer(nullptr, timer);
}

// Keys as a user presses them, queued for the menu loop that is about to run.
void QueueKeys(HWND Wnd, std::initializer_list<std::pair<WPARAM, int>> Keys)
{
    for (auto [key, times] : Keys)
        for (int i = 0; i < times; ++i)
            PostMessageA(Wnd, WM_KEYDOWN, key, 1);
}

// The converter's two forms as the program makes them, the main form active
// and the about box open beside it.
class ConverterSkins : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramInstance = GetModuleHandleA(nullptr);
        StoHtmlHelpInitialization();
        MainForm = new TMainForm(Application);
        MainForm->AfterConstruction();
        AboutForm = new TAboutForm(Application);
        AboutForm->AfterConstruction();
        MainForm->Show();
        main = MainForm->Handle();
        SetCursorPos(1279, 1023); // nothing shows a hot state
        ActivateWindow(main);
        // The main form has no provider of its own: the dialog hook gives it
        // one when it is activated (asked again while another window of a
        // just-started session still holds the front).
        bool ok = PumpUntil(
            [this] {
                if (GetSkinProvider(MainForm))
                    return true;
                SetForegroundWindow(main);
                SetActiveWindow(main);
                return false;
            },
            5000);
        ASSERT_TRUE(ok) << "the main form has no provider; active " << (GetActiveWindow() == main)
                        << ", in front " << (GetForegroundWindow() == main) << ", providers "
                        << (ekSupportedList ? int(ekSupportedList->size()) : -1) << ", skin on "
                        << (DefaultManager && DefaultManager->SkinData->Active);
        AboutForm->Show();
        about = AboutForm->Handle();
        RECT r{};
        GetWindowRect(main, &r);
        SetWindowPos(about, nullptr, r.right + 8, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle();
        manager = MainForm->sSkinManager1;
        TStringList list;
        manager->GetSkinNames(&list, stAllSkins);
        for (int i = 0; i < list.Count(); ++i)
            names.push_back(list.Strings(i));
    }
    void TearDown() override
    {
        AboutForm->Hide();
        MainForm->Hide();
        delete AboutForm;
        delete MainForm;
        AboutForm = nullptr;
        MainForm = nullptr;
        PumpFor(50);
        StoHtmlHelpFinalization();
    }

    // The main form active, every window painted.
    void Settle()
    {
        ActivateWindow(main);
        PumpFor(250);
    }

    int IndexOf(const std::string &Name) const
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == Name)
                return int(i);
        return -1;
    }

    // Opens the main form's window menu as a click on its icon does and picks
    // the skin with the keyboard: the first item is "Available skins".
    void ChooseFromWindowMenu(const std::string &Name)
    {
        const int index = IndexOf(Name);
        ASSERT_GE(index, 0) << Name;
        RECT r{};
        GetWindowRect(main, &r);
        PostMessageA(main, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(r.left + 10, r.top + 10));
        QueueKeys(main, {{VK_DOWN, 1}, {VK_RIGHT, 1}, {VK_DOWN, index}, {VK_RETURN, 1}});
        ASSERT_TRUE(PumpUntil([&] { return manager->SkinName() == Name; }, 5000)) << manager->SkinName();
        ASSERT_TRUE(PumpUntil([] { return !ThreadWindow("#32768"); }, 2000));
        Settle();
    }

    HWND main = nullptr;
    HWND about = nullptr;
    TsSkinManager *manager = nullptr;
    std::vector<std::string> names;
};

} // namespace

TEST(ProgramFolder, HoldsTheEncodingLibrarysLicenceThatTheAboutBoxNames)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder(exe);
    folder.erase(folder.find_last_of("\\/") + 1);
    std::vector<std::string> lines;
    {
        HANDLE f = CreateFileA((folder + "LGPL-2.1.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE) << "no LGPL-2.1.txt beside " << exe;
        std::string text(4096, '\0');
        DWORD read = 0;
        ReadFile(f, text.data(), DWORD(text.size()), &read, nullptr);
        CloseHandle(f);
        text.resize(read);
        // Windows line ends throughout the part read, so any text viewer shows its lines.
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare line feed at byte " << at;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            std::string line = text.substr(start, end - start);
            line.erase(0, line.find_first_not_of(' '));
            if (!line.empty())
                lines.push_back(line);
        }
    }
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "GNU LESSER GENERAL PUBLIC LICENSE");
    EXPECT_EQ(lines[1].rfind("Version 2.1,", 0), 0u) << lines[1];
}

// Ironstone (dark) after Glacier (light): every part of both windows changes;
// the about box then looks as one opened afresh under the new skin, and
// going back restores both windows as they were.
TEST_F(ConverterSkins, OpenWindowsFollowASkinChosenFromTheMainFormsWindowMenu)
{
    ASSERT_EQ(manager->SkinName(), "Glacier");
    ASSERT_GE(IndexOf("Ironstone"), 0);
    struct Part {
        const char *name;
        HWND top;
        RECT r;
    };
    const std::vector<Part> parts = {
        {"main form caption", main, CaptionStrip(main)},
        {"Add button", main, PlaceIn(main, MainForm->sButton1->Handle())},
        {"Start button", main, PlaceIn(main, MainForm->sButton4->Handle())},
        {"source list", main, PlaceIn(main, MainForm->sListView1->Handle())},
        {"profile box", main, PlaceIn(main, MainForm->sComboBox1->Handle())},
        {"output folder edit", main, PlaceIn(main, MainForm->sDirectoryEdit1->Handle())},
        {"about box caption", about, CaptionStrip(about)},
        {"about box OK button", about, PlaceIn(about, AboutForm->sButton1->Handle())},
    };
    Shot mainBefore = Capture(main), aboutBefore = Capture(about);
    Save(mainBefore, "app_skins_switch_main_Glacier");
    Save(aboutBefore, "app_skins_switch_about_Glacier");

    ChooseFromWindowMenu("Ironstone");
    Shot mainAfter = Capture(main), aboutAfter = Capture(about);
    Save(mainAfter, "app_skins_switch_main_Graphite");
    Save(aboutAfter, "app_skins_switch_about_Graphite");
    for (const Part &p : parts) {
        const bool isMain = p.top == main;
        EXPECT_GT(MeanDifference(isMain ? mainBefore : aboutBefore, isMain ? mainAfter : aboutAfter, p.r), 40.0)
            << p.name << " kept its look";
    }
    {
        auto *fresh = new TAboutForm(Application);
        fresh->AfterConstruction();
        fresh->Show();
        Settle();
        Shot opened = Capture(fresh->Handle());
        Save(opened, "app_skins_switch_about_Graphite_opened");
        EXPECT_LE(DifferingPixels(opened, aboutAfter), 0) << "the open about box differs from a new one";
        fresh->Hide();
        delete fresh;
        Settle();
    }

    ChooseFromWindowMenu("Glacier");
    Shot mainBack = Capture(main), aboutBack = Capture(about);
    Save(mainBack, "app_skins_switch_main_Glacier_again");
    EXPECT_LE(DifferingPixels(mainBefore, mainBack), 0);
    EXPECT_LE(DifferingPixels(aboutBefore, aboutBack), 0);
}

// The key colour marks what a skin leaves transparent; none of it may reach
// the screen in the main form, a popup menu, the about box or a message box.
TEST_F(ConverterSkins, NoKeyColourReachesAWindowInAnySkin)
{
    ASSERT_EQ(names.size(), 6u);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        manager->SetSkinName(name);
        ASSERT_EQ(manager->SkinName(), name);
        Settle();
        Shot menu, box;
        CaptureModal("#32768", menu, [](HWND) { EndMenu(); }, [] {
            TPoint p = MainForm->sButton1->ClientToScreen(TPoint(10, 10));
            MainForm->addPopupMenu->Popup(p.X, p.Y);
        });
        CaptureModal("#32770", box, [](HWND Box) { PostMessageA(Box, WM_COMMAND, IDOK, 0); }, [] {
            sMessageDlg("The output folder cannot be reached.", mtWarning, TMsgDlgButtons{mbOK}, 0);
        });
        Settle();
        const std::pair<const char *, Shot> shots[] = {
            {"main", Capture(main)}, {"menu", std::move(menu)}, {"about", Capture(about)}, {"box", std::move(box)}};
        for (const auto &[what, shot] : shots) {
            Save(shot, "app_skins_" + name + "_" + what);
            ASSERT_GT(shot.W, 0) << what << " was not captured";
            POINT at{};
            EXPECT_EQ(KeyPixels(shot, at), 0) << what << ", first at " << at.x << "," << at.y;
        }
    }
}
