// showcase.exe as its own process, as a person or the gallery starts it:
// every page the build lists opens one window captioned "Showcase: PAGE" and
// ends with 0 when it is closed; the skin argument picks a stored skin by name
// (letter case aside), a skin folder or a packed skin file, read back from the
// window's pixels; a wrong command line ends with 2 and lists the pages; the
// pages of dialogs and of MDI forms, driven from outside as a user would. The
// bars page, grown and with a splitter dragged by the real mouse, shows its
// skinned faces throughout. A skin chosen from the window's menu at run
// time: the lists and combo boxes still show their items, the scroll box its
// bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "AppTestSupport.h"
#include "BuildFiles.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "ProcessWindows.h"
#include "ShowcaseRun.h"
#include "ShippedSkins.h"
#include "TempFolder.h"
#include "ToolRun.h"
#include "sMessages.h"
#include "XFilm.h"
#include "ekUtils.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

using namespace apptest;

namespace {

// How long a dialog the page opens may take to appear: the shell's pickers
// read the drives first, which on two cores shared with busy programs took
// more than 10 s.
constexpr DWORD DialogOpenWait = 30000;

std::vector<std::string> Pages() { return ReadLines(ProgramFolder() + "showcase-pages.txt"); }

bool IsWindowOfClass(HWND Wnd, const char *Class)
{
    char name[64] = {};
    GetClassNameA(Wnd, name, sizeof(name));
    return std::strcmp(name, Class) == 0;
}

// The visible child windows of a top-level window whose class is one of Classes.
std::vector<HWND> ChildrenOf(HWND Top, std::initializer_list<const char *> Classes)
{
    struct Search {
        std::vector<const char *> classes;
        std::vector<HWND> found;
    } search{Classes, {}};
    EnumChildWindows(
        Top,
        [](HWND Wnd, LPARAM Data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(Data);
            for (const char *c : s->classes)
                if (IsWindowOfClass(Wnd, c) && IsWindowVisible(Wnd))
                    s->found.push_back(Wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A pixel of a letter or a mark against the colour behind it.
bool Ink(std::uint32_t A, std::uint32_t Background)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((A >> shift) & 0xFF) - int((Background >> shift) & 0xFF)) > 48)
            return true;
    return false;
}

// The commonest colour of a rectangle of the window's shot.
std::uint32_t Commonest(const ShowcaseRun &Run, const RECT &R)
{
    std::map<std::uint32_t, int> counts;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            ++counts[Run.WindowPixel(x, y)];
    std::uint32_t best = 0;
    int most = -1;
    for (auto [colour, n] : counts)
        if (n > most) {
            best = colour;
            most = n;
        }
    return best;
}

// Pixels of a rectangle of the shot that stand out from its commonest colour.
int InkIn(const ShowcaseRun &Run, const RECT &R)
{
    const std::uint32_t background = Commonest(Run, R);
    int n = 0;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            n += Ink(Run.WindowPixel(x, y), background);
    return n;
}

// What each list box and combo box of the shown page that holds items
// shows: every row of a list wholly in view holds ink right of its mark
// (when it has one), and so does the field of a combo box with an item
// chosen. Rows and fields without are named in the answer.
std::string BlankItems(const ShowcaseRun &Run)
{
    std::string blank;
    for (HWND list : ChildrenOf(Run.Window(), {"TsListBox", "TsFontListBox"})) {
        const RECT client = Run.ClientPlace(list);
        const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
        const bool marked = IsWindowOfClass(list, "TsFontListBox");
        int y = client.top;
        for (int i = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); i >= 0 && i < count; ++i) {
            const int h = int(SendMessageA(list, LB_GETITEMHEIGHT, WPARAM(i), 0));
            if (h <= 0 || y + h > client.bottom)
                break;
            const RECT row{client.left + (marked ? h : 0), y, client.right, y + h};
            if (InkIn(Run, row) < 4)
                blank += " row " + std::to_string(i) + " of the list at " + std::to_string(client.left) + "," +
                         std::to_string(client.top) + ";";
            y += h;
        }
    }
    for (HWND box : ChildrenOf(Run.Window(), {"TsComboBox", "TsComboBoxEx", "TsFontComboBox", "TsFilterComboBox"})) {
        if (SendMessageA(box, CB_GETCURSEL, 0, 0) < 0)
            continue;
        const RECT client = Run.ClientPlace(box);
        // Right of an image or a mark, left of the button.
        const RECT field{client.left + 22, client.top + 3, client.right - 22, client.bottom - 3};
        if (InkIn(Run, field) < 4)
            blank += " the combo box at " + std::to_string(client.left) + "," + std::to_string(client.top) + ";";
    }
    return blank;
}

bool Near(std::uint32_t A, std::uint32_t B, int Tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF)) > Tolerance)
            return false;
    return true;
}

double Lightness(std::uint32_t Rgb)
{
    return (0.2126 * ((Rgb >> 16) & 0xFF) + 0.7152 * ((Rgb >> 8) & 0xFF) + 0.0722 * (Rgb & 0xFF)) / 255.0;
}

// The colour of middle lightness in the middle of a window's body (the band
// from 40 to 60 % of its height, a half of its width wide): the body's face,
// whatever gradient it has, not the thinner strokes of its text.
std::uint32_t BodyColour(HWND Wnd)
{
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = ScreenPixels(Wnd, w, h);
    std::vector<std::pair<double, std::uint32_t>> band;
    for (int y = h * 2 / 5; y < h * 3 / 5; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) {
            const std::uint8_t *c = &px[(std::size_t(y) * w + x) * 3];
            const std::uint32_t rgb = std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2];
            band.emplace_back(Lightness(rgb), rgb);
        }
    if (band.empty())
        return 0xFFFFFFFF;
    std::nth_element(band.begin(), band.begin() + band.size() / 2, band.end());
    return band[band.size() / 2].second;
}

} // namespace

TEST(Showcase, TheBuildListsItsPages) { EXPECT_FALSE(Pages().empty()) << "the build lists no showcase page"; }

// Each page in a test of its own: a page takes a dozen seconds on two busy
// cores, all of them together more than a test's time limit.
class ShowcasePage : public ::testing::TestWithParam<std::string> {};

TEST_P(ShowcasePage, OpensItsWindowAndEndsWhenClosed)
{
    const std::string &page = GetParam();
    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open(page, "Ironstone"));
    run.Save("showcase_" + page + "_Ironstone");
    // Larger, the anchored controls follow the window's edges.
    ASSERT_NO_FATAL_FAILURE(run.Grow(200, 160));
    run.Save("showcase_" + page + "_Ironstone_larger");
    EXPECT_EQ(run.Close(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Every, ShowcasePage, ::testing::ValuesIn(Pages()),
                         [](const ::testing::TestParamInfo<std::string> &Info) { return Info.param; });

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

namespace {

// The contrast ratio of two colours of the window's shot (0xRRGGBB).
double ShotContrast(std::uint32_t A, std::uint32_t B)
{
    auto colour = [](std::uint32_t C) { return TColor((C & 0xFF) << 16 | (C & 0xFF00) | (C >> 16 & 0xFF)); };
    return ContrastRatio(colour(A), colour(B));
}

bool Reddish(std::uint32_t C) { return int(C >> 16 & 0xFF) - int(std::max(C >> 8 & 0xFF, C & 0xFF)) > 40; }

// The reds the page's month calendar writes its days in (the weekend days',
// today's) that do not read on the calendar (4.5 : 1, 7 : 1 in the skin
// made for low vision): each red written in a column of days, against that
// column's face; empty when all read. RedColumns: the columns holding a red.
std::string FaintRedDays(const ShowcaseRun &Run, const std::string &Skin, int &RedColumns)
{
    std::string faint;
    RedColumns = 0;
    const std::vector<HWND> grids = ChildrenOf(Run.Window(), {"TsCalendGrid"});
    if (grids.size() != 1)
        return "no calendar";
    const RECT grid = Run.ClientPlace(grids[0]);
    const int cw = (grid.right - grid.left) / 7, rh = (grid.bottom - grid.top) / 7;
    const double need = Skin == "Beacon" ? 7.0 : 4.5;
    for (int col = 0; col < 7; ++col) {
        // The day numbers of the column (below its weekday's name).
        const RECT days{grid.left + col * cw, grid.top + rh, grid.left + (col + 1) * cw, grid.bottom};
        const std::uint32_t face = Commonest(Run, days);
        std::map<std::uint32_t, int> reds;
        for (int y = days.top; y < days.bottom; ++y)
            for (int x = days.left; x < days.right; ++x)
                if (const std::uint32_t c = Run.WindowPixel(x, y); Ink(c, face) && Reddish(c))
                    ++reds[c];
        bool red = false;
        for (auto [colour, n] : reds)
            if (n >= 12) {
                red = true;
                if (const double ratio = ShotContrast(colour, face); ratio < need) {
                    char line[96];
                    std::snprintf(line, sizeof(line), " column %d: %06X on %06X is %.2f : 1;", col, unsigned(colour),
                                  unsigned(face), ratio);
                    faint += line;
                }
            }
        RedColumns += red;
    }
    return faint;
}

} // namespace

// The month calendar of the page "numbers" marks its weekend days (and
// today) in reds that read on the calendar: as the page opens in the first
// skin, and after each other skin is chosen from its window menu.
TEST(Showcase, TheNumbersPageCalendarsWeekendsAndTodayReadInEverySkin)
{
    const std::vector<std::string> skins = SkinsInMenuOrder();
    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open("numbers", skins[0]));
    for (std::size_t i = 0; i < skins.size(); ++i) {
        SCOPED_TRACE(skins[i]);
        if (i > 0) {
            ASSERT_NO_FATAL_FAILURE(run.ChooseSkin(int(i)));
        }
        int redColumns = 0;
        EXPECT_EQ(FaintRedDays(run, skins[i], redColumns), "");
        EXPECT_GE(redColumns, 2) << "no weekend days marked";
        if (::testing::Test::HasFailure())
            run.Save("showcase_numbers_weekends_" + skins[i]);
    }
    EXPECT_EQ(run.Close(), 0u);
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

// The page of hints in a skinned window (a dark skin): the pointer resting on
// a button brings a hint window of that button's kind, placed by the button
// (its corner at the hint point below the pointer), in its look: the fixed
// looks light under their dark text, the skin's own look in the colour of the
// skin's hint section, with plain text and with markup.
TEST(Showcase, EachKindOfHintShowsByItsButton)
{
    auto skin = std::make_unique<TsSkinManager>(nullptr);
    skin->AfterConstruction();
    skin->SetSkinDirectory(SkinsDir() + "\\packed");
    skin->SetSkinName("Ironstone");
    const int hintSection = skin->GetSkinIndex("HINT");
    ASSERT_GE(hintSection, 0);
    const TColor hintFace = ColorToRGB(skin->GeneralData[std::size_t(hintSection)].Color);
    const std::uint32_t hintRgb = (hintFace & 0xFF) << 16 | (hintFace & 0xFF00) | (hintFace >> 16 & 0xFF);
    skin.reset();

    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open("hints", "Ironstone"));
    // From the bottom up: a hint opens below the pointer, so it never covers
    // the next button, and the pointer goes straight from one to the next
    // (the next hint comes after the shorter pause between hints).
    const struct {
        const char *button, *windowClass, *name;
        bool fromSkin;
    } kinds[] = {
        {"From the skin, markup", "TsSimplyHintWindow", "skin_markup", true},
        {"From the skin", "TsSimplyHintWindow", "skin", true},
        {"Balloon", "TsBalloonHintWindow", "balloon", false},
        {"Ellipse", "TsEllipseHintWindow", "ellipse", false},
        {"Comics", "TsComicsHintWindow", "comics", false},
        {"Simple", "TsSimplyHintWindow", "simple", false},
    };
    const DWORD pid = run.Process();
    HWND last = nullptr;
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.button);
        const HWND button = FindChild(run.Window(), k.button);
        ASSERT_NE(button, nullptr);
        RECT b{};
        GetWindowRect(button, &b);
        const POINT at{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        SetCursorPos(at.x - 1, at.y - 1);
        SetCursorPos(at.x, at.y);
        HWND hint = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                hint = FindWindowOf(pid, k.windowClass, nullptr);
                return hint && hint != last && !IsWindow(last);
            },
            4000))
            << "no " << k.windowClass << " appeared";
        last = hint;
        char text[512] = {};
        GetWindowTextA(hint, text, sizeof(text));
        EXPECT_GT(std::strlen(text), 10u) << "the hint's text";
        // By the button: its corner at the pointer's column, below the
        // pointer and not far below the button.
        RECT r{};
        GetWindowRect(hint, &r);
        EXPECT_EQ(r.left, at.x);
        EXPECT_GE(r.top, at.y);
        EXPECT_LE(r.top, b.bottom + GetSystemMetrics(SM_CYCURSOR) + 16);
        // Its face once it has settled on the screen: a window just mapped
        // shows black until its first picture gets there, and the hint fades
        // in over some 250 ms, a step of which a crowded machine may hold
        // for longer than two readings apart; so the face counts once it
        // has stayed the same for 400 ms.
        std::uint32_t face = 0;
        DWORD sameSince = GetTickCount();
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::uint32_t now = BodyColour(hint);
                if (now != face) {
                    face = now;
                    sameSince = GetTickCount();
                }
                return face != 0 && GetTickCount() - sameSince >= 400;
            },
            5000));
        int w = 0, h = 0;
        const std::vector<std::uint8_t> shown = ScreenPixels(hint, w, h);
        WritePngFile(TestOutputDir() + "\\showcase_hint_" + k.name + ".png", shown, w, h);
        if (k.fromSkin)
            EXPECT_TRUE(Near(face, hintRgb, 40)) << std::hex << face << " is not the skin's hint colour " << hintRgb;
        else
            EXPECT_GT(Lightness(face), 0.5) << std::hex << face << " is not a light body";
    }
    const POINT away{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
    SetCursorPos(away.x, away.y);
    EXPECT_EQ(run.Close(), 0u);
}

namespace {

// The library's yes/no query as another process asks it: 1 from a window
// that the library skins (a skinned form, a wrapped window).
LRESULT AsksSkinned(HWND Wnd)
{
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(Wnd, SM_VORNICCMD, WPARAM(EK_ISSKINNED) << 16, 0, SMTO_NORMAL, 5000, &answer))
        return -1;
    return LRESULT(answer);
}

// How a test answers a dialog of the page "dialogs".
enum class Answer { Button, Typed, FileName };

void Command(HWND Dialog, int Id)
{
    PostMessageA(Dialog, WM_COMMAND, MAKEWPARAM(Id, BN_CLICKED), LPARAM(GetDlgItem(Dialog, Id)));
}

void Click(HWND Dialog, const char *Caption)
{
    HWND button = FindChild(Dialog, Caption);
    ASSERT_NE(button, nullptr) << "no button " << Caption;
    PostMessageA(button, BM_CLICK, 0, 0);
}

} // namespace

// Each button of the page "dialogs" opens its dialog skinned (the library's
// query answers yes on the dialog's window), and the dialog, answered, closes
// with the answer that the page's panel then shows.
TEST(Showcase, EachDialogOfTheDialogsPageOpensSkinnedAndShowsItsAnswer)
{
    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open("dialogs", "Ironstone"));
    const HWND page = run.Window();
    const HWND panel = FindChild(page, "No dialog shown yet");
    ASSERT_NE(panel, nullptr);
    // What each dialog is answered (a platform dialog's command, a button of
    // a form of the library, a text typed into its edit or file name box
    // first) and the panel's text after it.
    const struct {
        const char *button;
        int command;          // the platform dialog's command, 0 for a form
        const char *formButton;
        const char *typed;    // typed before the answer, or nullptr
        const char *edit;     // the class of the form's edit for it
        const char *answer;   // the start of the panel's text
        const char *ending;   // and its end
    } cases[] = {
        {"Warning: Abort, Retry, Ignore...", IDRETRY, nullptr, nullptr, nullptr, "Warning box: Retry", ""},
        {"Error: Retry, Cancel...", IDCANCEL, nullptr, nullptr, nullptr, "Error box: Cancel", ""},
        {"Information: OK, Help...", IDOK, nullptr, nullptr, nullptr, "Information box: OK", ""},
        {"Confirmation: Yes, No...", IDYES, nullptr, nullptr, nullptr, "Confirmation box: Yes", ""},
        {"Confirmation: Yes, No, Cancel...", IDNO, nullptr, nullptr, nullptr, "Confirmation box with Cancel: No", ""},
        {"No icon: OK, Cancel...", IDOK, nullptr, nullptr, nullptr, "Box without an icon: OK", ""},
        {"A plain message: OK...", IDOK, nullptr, nullptr, nullptr, "Plain message: OK", ""},
        {"Input box...", 0, "OK", "Clip name", "TEdit", "Input box: \"Clip name\"", ""},
        {"Input query...", 0, "Cancel", nullptr, nullptr, "Input query: cancelled", ""},
        {"Folder picker...", 0, "OK", nullptr, nullptr, "Folder picker: ", "\\resources"},
        {"Colour dialog...", 0, "OK", nullptr, nullptr, "Colour dialog: #CC6633", ""},
        {"Open dialog form...", 0, "Open", "TAboutForm.form", "TsEdit", "Open dialog form: ",
         "\\resources\\TAboutForm.form"},
        {"Open a picture...", IDOK, nullptr, nullptr, nullptr, "Open picture dialog: ", "\\resources\\lumetra.ico"},
        {"Save a picture...", IDCANCEL, nullptr, nullptr, nullptr, "Save picture dialog: cancelled", ""},
        {"Open a file...", IDOK, nullptr, "TMainForm.form", nullptr, "Platform's open dialog: ",
         "\\resources\\TMainForm.form"},
        {"Save a file...", IDCANCEL, nullptr, nullptr, nullptr, "Platform's save dialog: cancelled", ""},
        {"Choose a colour...", IDOK, nullptr, nullptr, nullptr, "Platform's colour dialog: #CC6633", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        const HWND button = FindChild(page, c.button);
        ASSERT_NE(button, nullptr);
        PostMessageA(button, BM_CLICK, 0, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (dialog = FindOpenedDialog(run.Process(), page)) != nullptr; }, DialogOpenWait))
            << "no dialog opened";
        EXPECT_EQ(AsksSkinned(dialog), 1) << "the dialog is not skinned";
        if (c.command) {
            if (c.typed) {
                // The file name box of the platform's file dialog, once it is there.
                HWND name = nullptr;
                ASSERT_TRUE(WaitUntil([&] { return (name = GetDlgItem(dialog, 0x47C)) != nullptr; }, 5000));
                HWND edit = FindWindowExA(name, nullptr, "Edit", nullptr);
                SendMessageA(edit ? edit : name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
            }
            ASSERT_TRUE(WaitUntil([&] { return GetDlgItem(dialog, c.command) != nullptr; }, 5000));
            Command(dialog, c.command);
        } else {
            if (c.typed) {
                HWND edit = FindChildOfClass(dialog, c.edit);
                ASSERT_NE(edit, nullptr);
                SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
            }
            ASSERT_NO_FATAL_FAILURE(Click(dialog, c.formButton));
        }
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000))
            << "the dialog did not close";
        std::string shown;
        ASSERT_TRUE(WaitUntil([&] { return (shown = TextOf(panel)).rfind(c.answer, 0) == 0; }, 5000))
            << "the panel shows: " << shown;
        EXPECT_TRUE(shown.size() >= std::strlen(c.ending) &&
                    shown.compare(shown.size() - std::strlen(c.ending), std::string::npos, c.ending) == 0)
            << "the panel shows: " << shown;
    }
    EXPECT_EQ(run.Close(), 0u);
}

// The library's folder picker opened from the page "dialogs" at a folder deep
// down, so that its tree has a scroll bar, in a light and a dark skin, filmed
// from the screen: in each picture that shows the picker (its caption as in
// the end, and the rest of it nearer its end than the page before it), the tree's bar shows as it does in the end, skinned, never the
// system's own bar for a moment (as the tree's first paint on the screen
// drew it).
TEST(Showcase, TheFolderPickersTreeShowsItsSkinnedBarFromItsFirstPicture)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open("dialogs", skin));
        const HWND page = run.Window();
        const HWND button = FindChild(page, "Folder picker...");
        ASSERT_NE(button, nullptr);
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        XFilm film(ScreenArea());
        ASSERT_TRUE(film.Rolling());
        PostMessageA(button, BM_CLICK, 0, 0);
        HWND dialog = nullptr, tree = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (dialog = FindOpenedDialog(run.Process(), page)) != nullptr; }, DialogOpenWait))
            << "no picker opened";
        ASSERT_TRUE(WaitUntil([&] { return (tree = FindChildOfClass(dialog, "TsShellTreeView")) != nullptr; }, 5000));
        // Settled: two looks at the picker a moment apart agree.
        std::vector<std::uint8_t> look, before;
        int w = 0, h = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                Sleep(100);
                before = std::move(look);
                look = ScreenPixels(dialog, w, h);
                return IsWindowVisible(dialog) && look == before;
            },
            10000))
            << "the picker did not settle";
        ASSERT_TRUE(film.Stop());
        const RECT bar = VerticalBarPlace(tree);
        ASSERT_GT(bar.right - bar.left, 8) << "the tree shows no scroll bar";
        RECT place{};
        GetWindowRect(dialog, &place);
        const RECT caption{place.left, place.top, place.right, place.top + GetSystemMetrics(SM_CYSMCAPTION)};
        std::vector<FilmFrame> pictures;
        film.Play([&](const FilmFrame &F, const FilmFrame *) { pictures.push_back(F); });
        ASSERT_GE(pictures.size(), 2u);
        FilmVerdict verdict(16);
        EXPECT_GT(JudgeAgainstTheLast(pictures, place, caption, bar, verdict,
                                      "pixels of the tree's bar unlike the skinned bar it shows in the end"),
                  0)
            << "no picture shows the picker";
        verdict.Expect(std::string("folder_picker_bar_") + skin);
        ASSERT_NO_FATAL_FAILURE(Click(dialog, "Cancel"));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000));
        EXPECT_EQ(run.Close(), 0u);
    }
}

namespace {

// What the points of a band of the page's frame (window coordinates, every
// Step-th point) answer to the hit test: for each answer the rectangle its
// points span.
std::map<LRESULT, RECT> HitAreas(HWND Wnd, const RECT &Band, int Step)
{
    RECT w{};
    GetWindowRect(Wnd, &w);
    std::map<LRESULT, RECT> areas;
    for (int y = Band.top; y < Band.bottom; y += Step)
        for (int x = Band.left; x < Band.right; x += Step) {
            DWORD_PTR ht = 0;
            SendMessageTimeoutA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(w.left + x, w.top + y), SMTO_NORMAL, 2000, &ht);
            const auto [it, made] = areas.try_emplace(LRESULT(ht), RECT{x, y, x + 1, y + 1});
            RECT &r = it->second;
            r = RECT{std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                     std::max<LONG>(r.bottom, y + 1)};
        }
    return areas;
}

} // namespace

// The page "forms": its MDI client is wrapped by the library; a window
// maximised puts its three buttons on the page's menu line, drawn there and
// answering the hit test, and they go again when it is restored; a click on
// a title button reaches the page's handler, which names the button, and the
// disabled one answers as the caption.
TEST(Showcase, TheFormsPageSkinsItsMDIClientMenuLineAndTitleButtons)
{
    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open("forms", "Porcelain"));
    const HWND page = run.Window();
    const HWND client = FindChildOfClass(page, "MDIClient");
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(AsksSkinned(client), 1) << "the MDI client is not wrapped";

    // The band of the caption and the menu line at the window's right end,
    // where the title buttons and a maximised window's buttons are.
    RECT w{};
    GetWindowRect(page, &w);
    POINT clientTop{0, 0};
    ClientToScreen(page, &clientTop);
    const RECT band{w.right - w.left - 240, 0, w.right - w.left, clientTop.y - w.top};
    EXPECT_EQ(HitAreas(page, band, 3).count(HTMDICLOSE), 0u) << "buttons on the menu line before any maximising";

    const HWND maximise = FindChild(page, "Maximise a window");
    ASSERT_NE(maximise, nullptr);
    PostMessageA(maximise, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(GetWindow(client, GW_CHILD)) != FALSE; }, 5000))
        << "no window maximised";
    ASSERT_NO_FATAL_FAILURE(run.Settle());
    run.Save("showcase_forms_maximised_Porcelain");
    std::map<LRESULT, RECT> areas = HitAreas(page, band, 3);
    ASSERT_EQ(areas.count(HTMDICLOSE), 1u) << "no close button on the menu line";
    EXPECT_EQ(areas.count(HTMDIMAX), 1u);
    EXPECT_EQ(areas.count(HTMDIMIN), 1u);
    const RECT close = areas[HTMDICLOSE];
    const std::vector<std::uint8_t> drawn = AreaPixels(page, close);

    PostMessageA(FindChild(page, "Restore"), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(GetWindow(client, GW_CHILD)) == FALSE; }, 5000));
    ASSERT_NO_FATAL_FAILURE(run.Settle());
    areas = HitAreas(page, band, 3);
    EXPECT_EQ(areas.count(HTMDICLOSE), 0u) << "the buttons stay after restoring";
    EXPECT_NE(AreaPixels(page, close), drawn) << "the close button was not drawn on the menu line";

    // Two title buttons answer the hit test; the third, disabled, answers as
    // the caption.
    EXPECT_EQ(areas.count(HTUDBTN + 2), 0u) << "the disabled title button answers as a button";
    const HWND pressed = FindChild(page, "No title button pressed yet");
    ASSERT_NE(pressed, nullptr);
    const struct {
        int index;
        const char *name;
    } buttons[] = {{0, "Skin glyph"}, {1, "Own glyph"}};
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        ASSERT_EQ(areas.count(HTUDBTN + b.index), 1u) << "the title button is not in the title";
        const RECT r = areas[HTUDBTN + b.index];
        const LPARAM at = MAKELPARAM(w.left + (r.left + r.right) / 2, w.top + (r.top + r.bottom) / 2);
        DWORD_PTR result = 0;
        SendMessageTimeoutA(page, WM_NCLBUTTONDOWN, HTUDBTN + b.index, at, SMTO_NORMAL, 5000, &result);
        SendMessageTimeoutA(page, WM_NCLBUTTONUP, HTUDBTN + b.index, at, SMTO_NORMAL, 5000, &result);
        EXPECT_TRUE(WaitUntil([&] { return TextOf(pressed) == std::string("Title button pressed: ") + b.name; }, 3000))
            << "the panel shows: " << TextOf(pressed);
    }
    EXPECT_EQ(run.Close(), 0u);
}

namespace {

// Films the page's window while Change runs and the page settles again.
// The film is stopped once the page has settled.
void FilmPage(ShowcaseRun &Run, XFilm &Film, const std::function<void()> &Change)
{
    ASSERT_TRUE(Film.Rolling());
    Change();
    ASSERT_NO_FATAL_FAILURE(Run.Settle());
    ASSERT_TRUE(Film.Stop());
}

// Pixels of two pictures of one size whose colours lie further apart than
// a shade.
long UnlikePixels(const std::vector<std::uint8_t> &A, const std::vector<std::uint8_t> &B)
{
    if (A.size() != B.size())
        return long(std::max(A.size(), B.size()) / 3);
    long n = 0;
    for (std::size_t i = 0; i + 2 < A.size(); i += 3)
        n += FilmPixelsApart(&A[i], &B[i]);
    return n;
}

// Writes pixels of a Width-wide rectangle to test-output/<Name>.png.
void SavePixels(const std::vector<std::uint8_t> &Pixels, int Width, const std::string &Name)
{
    if (Width > 0 && !Pixels.empty())
        WritePngFile(TestOutputDir() + "\\" + Name + ".png", Pixels, Width, int(Pixels.size() / 3 / Width));
}

// The forms page's child window captioned Caption, made the active one and
// maximised from the page's button.
HWND MaximiseChild(ShowcaseRun &Run, const char *Caption)
{
    const HWND client = FindChildOfClass(Run.Window(), "MDIClient");
    const HWND child = FindChild(Run.Window(), Caption);
    if (!client || !child)
        return nullptr;
    SendMessageA(client, WM_MDIACTIVATE, WPARAM(child), 0);
    PostMessageA(FindChild(Run.Window(), "Maximise a window"), BM_CLICK, 0, 0);
    if (!WaitUntil([&] { return IsZoomed(child) != FALSE; }, 5000))
        return nullptr;
    return child;
}

} // namespace

// The forms page with its grid window maximised and a cell of the grid
// clicked, a skin chosen from the window menu (a light skin to a dark one, a
// dark one to a light one), filmed: the MDI client (its frame included) ends
// showing what a fresh maximise in the new skin shows, pixel for pixel, and
// every picture of the film shows there the look before the switch or that
// one (in the lower half of the client, where the menus that choose the skin
// never reach); a click on the same cell after the switch changes nothing
// of that look (the cell clicked is the cell that shows there).
TEST(Showcase, AChildMaximisedThroughASkinSwitchShowsAsAFreshMaximise)
{
    const std::vector<std::string> skins = SkinsInMenuOrder();
    const std::pair<const char *, const char *> switches[] = {{"Glacier", "Beacon"}, {"Beacon", "Porcelain"}};
    for (const auto &[from, to] : switches) {
        SCOPED_TRACE(std::string(from) + " to " + to);
        const auto at = std::find(skins.begin(), skins.end(), to);
        ASSERT_NE(at, skins.end());
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open("forms", from));
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        const HWND child = MaximiseChild(run, "Prices of clips");
        ASSERT_NE(child, nullptr) << "no window maximised";
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        const HWND grid = FindChildOfClass(child, "TDrawGrid");
        ASSERT_NE(grid, nullptr);
        // The cell of the fifth clip's length: the second column (after the
        // clip's 132 pixels), the sixth row (after rows of 20 and their lines).
        POINT cell{132 + 20, 5 * 21 + 10};
        ClientToScreen(grid, &cell);
        // The click has reached the grid once the grid has the focus. It is
        // made on the page settled (where the screen shows the grid), and
        // the page's answer may take many seconds on two crowded cores: a
        // click that missed the grid never gives it the focus.
        const auto clickCell = [&] {
            ClickWithTheMouse(cell);
            ASSERT_TRUE(WaitUntil([&] { return FocusOfThreadOf(grid) == grid; }, 30000)) << "the click missed the grid";
            ASSERT_NO_FATAL_FAILURE(run.Settle());
        };
        ASSERT_NO_FATAL_FAILURE(clickCell());
        const HWND client = FindChildOfClass(run.Window(), "MDIClient");
        RECT page{}, area{};
        GetWindowRect(run.Window(), &page);
        GetWindowRect(client, &area);
        const int w = area.right - area.left;
        const RECT lower{area.left, (area.top + area.bottom) / 2, area.right, area.bottom};
        XFilm film(page);
        ASSERT_NO_FATAL_FAILURE(FilmPage(run, film, [&] { ASSERT_NO_FATAL_FAILURE(run.ChooseSkin(int(at - skins.begin()))); }));
        const std::string name = std::string("showcase_mdi_switch_") + from + "_" + to;
        std::vector<std::uint8_t> switched, beforeLower;
        film.Play([&](const FilmFrame &F, const FilmFrame *Before) {
            if (!Before)
                beforeLower = PicturePart(F, lower);
            switched = PicturePart(F, area);
        });
        SavePixels(switched, w, name);
        ASSERT_NO_FATAL_FAILURE(clickCell());
        const std::vector<std::uint8_t> clicked = AreaPixels(GetDesktopWindow(), area);

        // The same child restored, maximised again in the new skin and the
        // same cell clicked.
        PostMessageA(FindChild(run.Window(), "Restore"), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return IsZoomed(child) == FALSE; }, 5000));
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        ASSERT_EQ(MaximiseChild(run, "Prices of clips"), child);
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        ASSERT_NO_FATAL_FAILURE(clickCell());
        RECT again{};
        GetWindowRect(client, &again);
        ASSERT_TRUE(EqualRect(&area, &again)) << "the client moved";
        const std::vector<std::uint8_t> fresh = AreaPixels(GetDesktopWindow(), area);
        EXPECT_EQ(DifferingPixels(switched, fresh), 0) << "the client after the switch is not a fresh maximise";
        EXPECT_EQ(DifferingPixels(clicked, fresh), 0) << "the click after the switch did not show where it was made";
        if (::testing::Test::HasFailure()) {
            SavePixels(fresh, w, name + "_fresh");
            SavePixels(clicked, w, name + "_clicked");
        }

        const std::vector<std::uint8_t> freshLower(fresh.begin() + std::ptrdiff_t(lower.top - area.top) * w * 3,
                                                   fresh.end());
        int pictures = 0, faulty = 0;
        FilmFrame worst;
        film.Play([&](const FilmFrame &F, const FilmFrame *) {
            ++pictures;
            const std::vector<std::uint8_t> shown = PicturePart(F, lower);
            if (DifferingPixels(shown, beforeLower) != 0 && DifferingPixels(shown, freshLower) != 0) {
                ++faulty;
                worst = F;
            }
        });
        EXPECT_EQ(faulty, 0) << faulty << " of " << pictures
                             << " pictures show neither the look before the switch nor a fresh maximise";
        if (faulty)
            SaveFilmFrame(worst, name + "_worst");
        EXPECT_EQ(run.Close(), 0u);
    }
}

// The forms page with its windows side by side, a skin chosen from the
// window menu (a light skin to a dark one, a dark one to a light one): the
// MDI client then shows its windows, frames included, as a repaint of the
// whole page in that skin shows them.
TEST(Showcase, TheMDIWindowsShowThroughASkinSwitchAsARepaintShowsThem)
{
    const std::vector<std::string> skins = SkinsInMenuOrder();
    const std::pair<const char *, const char *> switches[] = {{"Glacier", "Beacon"}, {"Beacon", "Porcelain"}};
    for (const auto &[from, to] : switches) {
        SCOPED_TRACE(std::string(from) + " to " + to);
        const auto at = std::find(skins.begin(), skins.end(), to);
        ASSERT_NE(at, skins.end());
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open("forms", from));
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_NO_FATAL_FAILURE(run.ChooseSkin(int(at - skins.begin())));
        const HWND client = FindChildOfClass(run.Window(), "MDIClient");
        ASSERT_NE(client, nullptr);
        RECT area{};
        GetWindowRect(client, &area);
        const std::vector<std::uint8_t> switched = AreaPixels(GetDesktopWindow(), area);
        RedrawWindow(run.Window(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        const std::vector<std::uint8_t> repainted = AreaPixels(GetDesktopWindow(), area);
        EXPECT_EQ(DifferingPixels(switched, repainted), 0) << "the client after the switch is not its repaint";
        if (::testing::Test::HasFailure()) {
            SavePixels(switched, area.right - area.left, std::string("showcase_mdi_restored_switch_") + to);
            SavePixels(repainted, area.right - area.left, std::string("showcase_mdi_restored_repaint_") + to);
        }
        EXPECT_EQ(run.Close(), 0u);
    }
}

// The forms page with its grid window maximised, the window's restore
// button on the page's menu line pressed with the real mouse, filmed, in a
// light and a dark skin: in each picture where the close button has gone,
// the restore and minimise buttons have gone too (their places on the menu
// line show what they showed before the maximise), and so in the last one.
// And each picture shows in the MDI client the look before the press or the
// look after it (as a full repaint of the page draws it), never the
// maximised window's old picture within the other windows' places, nor a
// window half repainted over that look (the notes' memo empty, a grid's
// cells half drawn).
TEST(Showcase, TheRestoreButtonOnTheMenuLineLeavesNoGlyphBehind)
{
    for (const char *skin : {"Glacier", "Ironstone"}) {
        SCOPED_TRACE(skin);
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open("forms", skin));
        const HWND page = run.Window();
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        RECT w{};
        GetWindowRect(page, &w);
        POINT clientTop{0, 0};
        ClientToScreen(page, &clientTop);
        // The menu line's right end, where a maximised window's buttons go.
        const RECT band{w.right - w.left - 100, clientTop.y - w.top - 24, w.right - w.left, clientTop.y - w.top};
        int bw = 0, bh = 0;
        const std::vector<std::uint8_t> before = ScreenPixels(page, bw, bh);
        const HWND child = MaximiseChild(run, "Prices of clips");
        ASSERT_NE(child, nullptr) << "no window maximised";
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        std::map<LRESULT, RECT> areas = HitAreas(page, band, 2);
        ASSERT_EQ(areas.count(HTMDIMAX), 1u) << "no restore button on the menu line";
        ASSERT_EQ(areas.count(HTMDICLOSE), 1u);
        ASSERT_EQ(areas.count(HTMDIMIN), 1u);
        // The buttons' places on the screen and what they showed before.
        struct Place {
            const char *name;
            RECT screen;
            std::vector<std::uint8_t> clean;
        };
        std::vector<Place> places;
        for (const auto &[ht, name] : {std::pair<LRESULT, const char *>{HTMDICLOSE, "close"}, {HTMDIMAX, "restore"},
                                        {HTMDIMIN, "minimise"}}) {
            const RECT r = areas[ht];
            Place p{name, RECT{r.left + w.left, r.top + w.top, r.right + w.left, r.bottom + w.top}, {}};
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    p.clean.insert(p.clean.end(), &before[(std::size_t(y) * bw + x) * 3],
                                   &before[(std::size_t(y) * bw + x) * 3 + 3]);
            places.push_back(std::move(p));
        }
        const RECT restore = places[1].screen;
        RECT filmed{};
        UnionRect(&filmed, &places[0].screen, &places[2].screen);
        const HWND client = FindChildOfClass(page, "MDIClient");
        ASSERT_NE(client, nullptr);
        RECT area{};
        GetWindowRect(client, &area);
        UnionRect(&filmed, &filmed, &area);
        XFilm film(filmed);
        ASSERT_NO_FATAL_FAILURE(FilmPage(run, film, [&] {
            ClickWithTheMouse(POINT{(restore.left + restore.right) / 2, (restore.top + restore.bottom) / 2});
            ASSERT_TRUE(WaitUntil([&] { return IsZoomed(child) == FALSE; }, 5000)) << "the window was not restored";
        }));
        int pictures = 0, faulty = 0;
        std::string why;
        FilmFrame last;
        film.Play([&](const FilmFrame &F, const FilmFrame *) {
            ++pictures;
            last = F;
            if (DifferingPixels(PicturePart(F, places[0].screen), places[0].clean) != 0)
                return;
            for (const Place &p : {places[1], places[2]})
                if (const long n = DifferingPixels(PicturePart(F, p.screen), p.clean); n > 0) {
                    ++faulty;
                    why = std::to_string(n) + " pixels of the " + p.name + " button at " + std::to_string(F.Ms) +
                          " ms";
                }
        });
        EXPECT_EQ(faulty, 0) << faulty << " of " << pictures << " pictures show a button without the close one, "
                             << why;
        for (const Place &p : places)
            EXPECT_EQ(DifferingPixels(PicturePart(last, p.screen), p.clean), 0)
                << "the " << p.name << " button stays on the menu line";
        if (::testing::Test::HasFailure())
            SaveFilmFrame(last, std::string("film_showcase_menuline_restored_") + skin);

        // The MDI client: the look before the press (the film's first
        // picture) or after it, a caret's blink aside.
        RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        const std::vector<std::uint8_t> after = AreaPixels(GetDesktopWindow(), area);
        std::vector<std::uint8_t> pressed;
        int mixed = 0;
        long worst = 0;
        FilmFrame worstFrame;
        film.Play([&](const FilmFrame &F, const FilmFrame *) {
            const std::vector<std::uint8_t> shown = PicturePart(F, area);
            if (pressed.empty())
                pressed = shown;
            const long unlike = std::min(UnlikePixels(shown, pressed), UnlikePixels(shown, after));
            if (unlike > 2 * 24) {
                ++mixed;
                if (unlike > worst) {
                    worst = unlike;
                    worstFrame = F;
                }
            }
        });
        EXPECT_EQ(mixed, 0) << mixed << " of " << pictures
                            << " pictures show in the MDI client neither the look before nor after, the worst by "
                            << worst << " pixels at " << worstFrame.Ms << " ms";
        if (mixed) {
            SaveFilmFrame(worstFrame, std::string("film_showcase_mdi_restored_") + skin + "_worst");
            SavePixels(after, area.right - area.left, std::string("film_showcase_mdi_restored_") + skin + "_repainted");
        }
        EXPECT_EQ(run.Close(), 0u);
    }
}


// The forms page's popup menu opened by a right click of the real mouse on
// the page's panel, filmed, in a light and a dark skin: at the menu's place
// each picture shows either what was there before it opened or the menu's
// painted face (as the last picture with the menu open shows it), never an
// empty box or a part of the face.
TEST(Showcase, APopupMenuShowsItsPaintedFaceFromItsFirstPicture)
{
    for (const char *skin : {"Porcelain", "Beacon"}) {
        SCOPED_TRACE(skin);
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open("forms", skin));
        // Below the panel's buttons, where no control lies.
        POINT at{200, 60};
        ClientToScreen(run.Window(), &at);
        const RECT area{at.x, at.y, std::min<LONG>(at.x + 320, ScreenArea().right),
                        std::min<LONG>(at.y + 320, ScreenArea().bottom)};
        SetCursorPos(at.x, at.y);
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        // A machine too busy to give the film its turns while the menu opens
        // films none of it: the menu is opened again then, up to three times.
        int pictures = 0, faulty = 0;
        long worst = 0;
        FilmFrame worstFrame;
        bool filmed = false;
        for (int attempt = 0; attempt < 3 && !filmed; ++attempt) {
            XFilm film(area);
            ASSERT_TRUE(film.Rolling());
            mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
            Sleep(40);
            mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
            HWND menu = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (menu = ShownMenu()) != nullptr; }, 5000)) << "no popup menu opened";
            RECT place{};
            GetWindowRect(menu, &place);
            Sleep(400);
            ASSERT_TRUE(film.Stop());
            keybd_event(VK_ESCAPE, 0, 0, 0);
            keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
            ASSERT_TRUE(WaitUntil([&] { return ShownMenu() == nullptr; }, 5000)) << "the popup menu did not close";
            ASSERT_NO_FATAL_FAILURE(run.Settle());
            IntersectRect(&place, &place, &area);
            std::vector<std::uint8_t> first, face;
            film.Play([&](const FilmFrame &F, const FilmFrame *Before) {
                if (!Before)
                    first = PicturePart(F, place);
                face = PicturePart(F, place);
            });
            if (UnlikePixels(first, face) == 0)
                continue;
            filmed = true;
            film.Play([&](const FilmFrame &F, const FilmFrame *) {
                ++pictures;
                const std::vector<std::uint8_t> shown = PicturePart(F, place);
                if (const long n = std::min(UnlikePixels(shown, first), UnlikePixels(shown, face)); n > 0) {
                    ++faulty;
                    if (n > worst) {
                        worst = n;
                        worstFrame = F;
                    }
                }
            });
        }
        EXPECT_TRUE(filmed) << "no film shows the menu";
        EXPECT_EQ(faulty, 0) << faulty << " of " << pictures
                             << " pictures show neither what lay there nor the menu's face, the worst " << worst
                             << " pixels apart";
        if (faulty)
            SaveFilmFrame(worstFrame, std::string("film_showcase_popup_worst_") + skin);
        EXPECT_EQ(run.Close(), 0u);
    }
}

// Each of the bars page's two tool bars, in each skin the showcase carries,
// grown with the window: the part it grew by shows the bar's face as the bar
// shows it further left (a texture's tile, 64 pixels, further), not what lay
// on the screen there before (black).
TEST(Showcase, TheBarsPageToolBarsShowTheirFaceWhereTheWindowGrew)
{
    const std::vector<std::string> skins = ShippedSkins(SkinsDir());
    ASSERT_FALSE(skins.empty());
    constexpr int Grow = 200, Back = 4 * 64;
    for (const std::string &skin : skins) {
        SCOPED_TRACE(skin);
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open("bars", skin));
        // Where the page's description puts the flat bar and the raised one.
        const HWND bars[] = {run.ChildAt(300, 20), run.ChildAt(300, 58)};
        RECT before[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(bars[i], nullptr);
            before[i] = run.PlaceOf(bars[i]);
        }
        ASSERT_NE(bars[0], bars[1]);
        ASSERT_NO_FATAL_FAILURE(run.Grow(Grow, 100));
        for (int i = 0; i < 2; ++i) {
            const RECT r = run.PlaceOf(bars[i]);
            ASSERT_EQ(r.right - r.left, before[i].right - before[i].left + Grow);
            // The rows inside the bar's edges, up to its right end's border.
            long unlike = 0;
            for (int y = r.top + 3; y < r.bottom - 3; ++y)
                for (int x = before[i].right; x < r.right - 4; ++x)
                    unlike += FilmPixelsApart(run.Pixel(x, y), run.Pixel(x - Back, y));
            EXPECT_EQ(unlike, 0) << (i ? "the raised bar" : "the flat bar") << " at its right end";
        }
        if (::testing::Test::HasFailure())
            run.Save("showcase_bars_grown_" + skin);
        EXPECT_EQ(run.Close(), 0u);
    }
}

// The side splitter of the bars page dragged right and back by the real
// mouse, filmed from the X display: the scroll box beside it, which its
// anchor sizes with the side panel at every step, shows its skinned bars in
// every picture. The system's own bars are light (white, light grey); the
// dark skin has no light area as large as a 6 x 6 square there, so a
// picture holding one shows the system's bars.
TEST(Showcase, TheBarsPageScrollBoxKeepsItsSkinnedBarsWhileASplitterIsDragged)
{
    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open("bars", "Ironstone"));
    // The side panel below the top panel, the splitter at its right.
    const HWND side = run.ChildAt(20, 300);
    ASSERT_NE(side, nullptr);
    RECT panel{};
    GetWindowRect(side, &panel);
    POINT grip{panel.right + 3, (panel.top + panel.bottom) / 2};
    ASSERT_NE(WindowFromPoint(grip), side) << "no splitter beside the side panel";
    constexpr int Steps = 8, Step = 12;
    const RECT area{panel.left, panel.top, panel.right + Steps * Step + 8, panel.bottom};
    const auto lightSquares = [](const FilmFrame &F) {
        constexpr int Side = 6;
        long n = 0;
        for (int y = F.Area.top; y + Side <= F.Area.bottom; y += Side)
            for (int x = F.Area.left; x + Side <= F.Area.right; x += Side) {
                bool light = true;
                for (int dy = 0; dy < Side && light; ++dy)
                    for (int dx = 0; dx < Side && light; ++dx) {
                        const std::uint8_t *p = F.At(x + dx, y + dy);
                        light = p[0] >= 200 && p[1] >= 200 && p[2] >= 200;
                    }
                n += light;
            }
        return n;
    };
    // A machine too busy to give the film its turns during the drag films
    // only its start: the drag is filmed again then, up to three times.
    int pictures = 0, faulty = 0;
    long worst = 0;
    FilmFrame worstFrame;
    for (int attempt = 0; attempt < 3 && pictures <= 4; ++attempt) {
        pictures = 0; // a fault seen in a short film still counts
        XFilm film(area);
        ASSERT_TRUE(film.Rolling());
        DragOutAndBack(grip, Steps, Step, 0, side);
        Sleep(90);
        ASSERT_TRUE(film.Stop());
        film.Play([&](const FilmFrame &F, const FilmFrame *) {
            ++pictures;
            if (const long n = lightSquares(F); n > 0) {
                ++faulty;
                if (n > worst) {
                    worst = n;
                    worstFrame = F;
                }
            }
        });
    }
    EXPECT_GT(pictures, 4) << "the drag changed nothing on the screen";
    EXPECT_EQ(faulty, 0) << faulty << " of " << pictures << " pictures show light squares, the worst " << worst;
    if (faulty)
        SaveFilmFrame(worstFrame, "film_showcase_splitter_worst");
    EXPECT_EQ(run.Close(), 0u);
}

// Each list box and combo box of the page "lists" that holds items shows
// them (its rows, its field) on the screen: the window as it opens in the
// first skin, and again after each other skin is chosen from its window menu.
TEST(Showcase, TheListsAndCombosShowTheirItemsInEverySkinAndAfterASwitch)
{
    const std::vector<std::string> skins = SkinsInMenuOrder();
    ASSERT_GE(skins.size(), 2u);
    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open("lists", skins[0]));
    run.Save("showcase_lists_opened_" + skins[0]);
    EXPECT_EQ(BlankItems(run), "") << "opened in " << skins[0];
    for (std::size_t i = 1; i < skins.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(run.ChooseSkin(int(i)));
        run.Save("showcase_lists_switched_" + skins[i]);
        EXPECT_EQ(BlankItems(run), "") << "switched to " << skins[i];
    }
    EXPECT_EQ(run.Close(), 0u);
}

// The scroll box of the page "bars", whose buttons stand wider than it, keeps
// its skinned bars through a skin chosen at run time: the box's frame (its
// border and both bars) shows what a repaint of the box draws.
TEST(Showcase, TheScrollBoxKeepsItsBarsThroughASkinSwitch)
{
    const std::vector<std::string> skins = SkinsInMenuOrder();
    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open("bars", "Porcelain"));
    run.Save("showcase_bars_opened_Porcelain");
    HWND box = nullptr;
    for (HWND w : ChildrenOf(run.Window(), {"TsScrollBox"}))
        if (GetWindowLongPtrA(w, GWL_STYLE) & WS_VSCROLL)
            box = w;
    ASSERT_NE(box, nullptr) << "no scroll box with bars";
    // A dark skin, then the one of high contrast.
    for (const char *skin : {"Ironstone", "Beacon"}) {
        SCOPED_TRACE(skin);
        const auto at = std::find(skins.begin(), skins.end(), skin);
        ASSERT_NE(at, skins.end());
        ASSERT_NO_FATAL_FAILURE(run.ChooseSkin(int(at - skins.begin())));
        RECT top{}, place{};
        GetWindowRect(run.Window(), &top);
        GetWindowRect(box, &place);
        OffsetRect(&place, -top.left, -top.top);
        const RECT inside = run.ClientPlace(box);
        // The pixels of the box's frame, outside its client area.
        auto frame = [&] {
            std::vector<std::uint32_t> pixels;
            for (int y = place.top; y < place.bottom; ++y)
                for (int x = place.left; x < place.right; ++x)
                    if (!PtInRect(&inside, POINT{x, y}))
                        pixels.push_back(run.WindowPixel(x, y));
            return pixels;
        };
        const std::vector<std::uint32_t> switched = frame();
        run.Save(std::string("showcase_bars_switched_") + skin);
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        const std::vector<std::uint32_t> repainted = frame();
        ASSERT_EQ(switched.size(), repainted.size());
        int differing = 0;
        for (std::size_t k = 0; k < switched.size(); ++k)
            differing += switched[k] != repainted[k];
        EXPECT_EQ(differing, 0) << "the box's frame after the switch is not what its repaint draws";
    }
    EXPECT_EQ(run.Close(), 0u);
}

namespace {

// A key pressed and let go on the real keyboard, alone or with Alt held.
void PressKey(WORD Key)
{
    keybd_event(BYTE(Key), 0, 0, 0);
    keybd_event(BYTE(Key), 0, KEYEVENTF_KEYUP, 0);
}

void PressWithAlt(WORD Key)
{
    keybd_event(VK_MENU, 0, 0, 0);
    PressKey(Key);
    keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
}

RECT PlaceOfWindow(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    return r;
}

// Opens a window menu with Alt and Key (the space bar: the window's own;
// the minus key: the active MDI window's) in the window Front, and waits
// until a menu shows; with Name, its picture goes to test-output/<Name>.png
// once it is on the screen.
void OpenWindowMenu(HWND Front, WORD Key, const std::string &Name)
{
    SetForegroundWindow(Front);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == Front; }, 5000)) << "the window is not in front";
    int sw = 0, sh = 0;
    const std::vector<std::uint8_t> screen = Name.empty() ? std::vector<std::uint8_t>()
                                                          : ScreenPixels(GetDesktopWindow(), sw, sh);
    PressWithAlt(Key);
    HWND menu = nullptr;
    // A foreign dialog's program on two busy cores took more than 5 s to
    // show it.
    ASSERT_TRUE(WaitUntil([&] { return (menu = ShownMenu()) != nullptr; }, 15000)) << "no window menu opened";
    if (Name.empty())
        return;
    // What lay under the menu before it opened, against what shows there
    // now: the menu's face has come once they differ, and two looks agree.
    const RECT place = PlaceOfWindow(menu);
    const auto under = [&] {
        std::vector<std::uint8_t> out;
        for (int y = std::max<int>(place.top, 0); y < std::min<int>(place.bottom, sh); ++y)
            for (int x = std::max<int>(place.left, 0); x < std::min<int>(place.right, sw); ++x)
                out.insert(out.end(), &screen[(std::size_t(y) * sw + x) * 3], &screen[(std::size_t(y) * sw + x) * 3 + 3]);
        return out;
    }();
    std::vector<std::uint8_t> before, shot;
    int w = 0, h = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            Sleep(40);
            shot = ScreenPixels(menu, w, h);
            const bool alike = shot != under && shot == before;
            before = shot;
            return alike;
        },
        5000))
        << "the menu's face did not come";
    WritePngFile(TestOutputDir() + "\\" + Name + ".png", shot, w, h);
}

// The window menu of Front opened by Alt and Key, and Letter pressed in it:
// the menu closes and Done comes true.
void ChooseByKeys(HWND Front, WORD Key, WORD Letter, const std::function<bool()> &Done, const char *What,
                  const std::string &Name = "")
{
    SCOPED_TRACE(What);
    ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(Front, Key, Name));
    PressKey(Letter);
    EXPECT_TRUE(WaitUntil([&] { return !AnyMenuShown() && Done(); }, 5000)) << What << " did not happen";
    ASSERT_TRUE(WaitUntil([] { return !AnyMenuShown(); }, 5000)) << "the menu stays open";
}

} // namespace

// A page's window menu worked by the keyboard as the platform's is, in a
// light and a dark skin: Alt+Space opens it (its items' letters shown
// underlined, see the pictures) with its first item highlighted, and in it X
// maximises the window, R restores it (so do Down and Return), N minimises
// it, S starts sizing it by the arrow keys and M moving it, and C closes it.
TEST(Showcase, APagesWindowMenuAnswersTheLettersOfItsItems)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open("basics", skin));
        const HWND page = run.Window();
        const std::string name = std::string("showcase_window_menu_") + skin;
        ASSERT_NO_FATAL_FAILURE(
            ChooseByKeys(page, VK_SPACE, 'X', [&] { return IsZoomed(page) != FALSE; }, "Maximize", name));
        ASSERT_NO_FATAL_FAILURE(ChooseByKeys(page, VK_SPACE, 'R', [&] { return !IsZoomed(page); }, "Restore"));
        // Opened by the keyboard the menu highlights its first item (the
        // skin submenu), as the platform's does: Down goes on from there, past
        // the line below it, to Restore, and Return works it.
        ASSERT_NO_FATAL_FAILURE(ChooseByKeys(page, VK_SPACE, 'X', [&] { return IsZoomed(page) != FALSE; }, "Maximize"));
        ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(page, VK_SPACE, ""));
        PressKey(VK_DOWN);
        Sleep(100);
        PressKey(VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return !AnyMenuShown() && !IsZoomed(page); }, 5000))
            << "Down and Return did not restore the page";
        for (int i = 0; i < 2 && AnyMenuShown(); ++i) {
            PressKey(VK_ESCAPE);
            Sleep(100);
        }
        ASSERT_TRUE(WaitUntil([] { return !AnyMenuShown(); }, 5000)) << "the menu stays open";
        if (IsZoomed(page)) {
            PostMessageA(page, WM_SYSCOMMAND, SC_RESTORE, 0);
            ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(page); }, 5000));
        }
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        ASSERT_NO_FATAL_FAILURE(ChooseByKeys(page, VK_SPACE, 'N', [&] { return IsIconic(page) != FALSE; }, "Minimize"));
        PostMessageA(page, WM_SYSCOMMAND, SC_RESTORE, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsIconic(page); }, 5000));
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        // Size and Move hand the window to the keyboard: the first arrow
        // takes the right edge (or the window), the next one moves it.
        for (const auto &[letter, what] : {std::pair<WORD, const char *>{'S', "Size"}, {'M', "Move"}}) {
            const RECT before = PlaceOfWindow(page);
            ASSERT_NO_FATAL_FAILURE(ChooseByKeys(page, VK_SPACE, letter, [] { return true; }, what));
            for (WORD key : {WORD(VK_RIGHT), WORD(VK_RIGHT), WORD(VK_RETURN)}) {
                Sleep(100);
                PressKey(key);
            }
            const auto changed = [&] {
                const RECT r = PlaceOfWindow(page);
                return letter == 'S' ? r.right > before.right && r.left == before.left
                                     : r.left > before.left && r.right - r.left == before.right - before.left;
            };
            EXPECT_TRUE(WaitUntil(changed, 5000)) << what << " did not follow the arrow keys";
            ASSERT_NO_FATAL_FAILURE(run.Settle());
        }
        ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(page, VK_SPACE, ""));
        PressKey('C');
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(page); }, 10000)) << "Close did not close the page";
        EXPECT_EQ(run.Close(), 0u);
    }
}

// The MDI page's window menus by the keyboard, the focus in a window's grid,
// with the windows side by side and with one maximised: Alt+Space opens the
// page's own (X in it maximises the page, R restores it), Alt+- the active
// window's (X maximises that window, R restores it).
TEST(Showcase, TheMDIPagesWindowMenusOpenByTheKeyboard)
{
    ShowcaseRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open("forms", "Ironstone"));
    const HWND page = run.Window();
    const HWND client = FindChildOfClass(page, "MDIClient");
    ASSERT_NE(client, nullptr);
    const auto active = [&] { return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)); };
    const HWND child = FindChild(page, "Prices of clips");
    ASSERT_NE(child, nullptr);
    const HWND grid = FindChildOfClass(child, "TDrawGrid");
    ASSERT_NE(grid, nullptr);
    POINT cell{132 + 20, 2 * 21 + 10};
    ClientToScreen(grid, &cell);
    ClickWithTheMouse(cell);
    ASSERT_TRUE(WaitUntil([&] { return FocusOfThreadOf(grid) == grid && active() == child; }, 5000))
        << "the click did not give the grid the focus";
    ASSERT_NO_FATAL_FAILURE(run.Settle());
    for (const bool childMaximised : {false, true}) {
        SCOPED_TRACE(childMaximised ? "a window maximised" : "the windows side by side");
        if (childMaximised) {
            ASSERT_NO_FATAL_FAILURE(
                ChooseByKeys(page, VK_OEM_MINUS, 'X', [&] { return IsZoomed(child) != FALSE; }, "the window's Maximize",
                             "showcase_mdi_window_menu_child"));
            ASSERT_NO_FATAL_FAILURE(run.Settle());
        }
        ASSERT_NO_FATAL_FAILURE(ChooseByKeys(page, VK_SPACE, 'X', [&] { return IsZoomed(page) != FALSE; },
                                             "the page's Maximize", "showcase_mdi_window_menu_page"));
        EXPECT_EQ(IsZoomed(child) != FALSE, childMaximised) << "the page's menu worked on the window";
        ASSERT_NO_FATAL_FAILURE(
            ChooseByKeys(page, VK_SPACE, 'R', [&] { return !IsZoomed(page); }, "the page's Restore"));
        ASSERT_NO_FATAL_FAILURE(run.Settle());
        if (childMaximised) {
            ASSERT_NO_FATAL_FAILURE(
                ChooseByKeys(page, VK_OEM_MINUS, 'R', [&] { return !IsZoomed(child); }, "the window's Restore"));
            ASSERT_NO_FATAL_FAILURE(run.Settle());
        }
        EXPECT_EQ(active(), child);
    }
    EXPECT_EQ(run.Close(), 0u);
}

// A platform dialog skinned by the dialog hook (the dialogs page's open
// dialog) answers its window menu by the keyboard, in a light and a dark
// skin: Alt+Space opens it, M in it moves the dialog by the arrow keys (so
// does Return, its first item highlighted), and C closes the dialog.
TEST(Showcase, AForeignDialogsWindowMenuAnswersTheKeyboard)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open("dialogs", skin));
        const HWND page = run.Window();
        const HWND button = FindChild(page, "Open a file...");
        ASSERT_NE(button, nullptr);
        PostMessageA(button, BM_CLICK, 0, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (dialog = FindOpenedDialog(run.Process(), page)) != nullptr; }, DialogOpenWait))
            << "no dialog opened";
        ASSERT_TRUE(WaitUntil([&] { return GetDlgItem(dialog, IDOK) != nullptr && IsWindowVisible(dialog); }, 5000));
        const RECT before = PlaceOfWindow(dialog);
        ASSERT_NO_FATAL_FAILURE(ChooseByKeys(dialog, VK_SPACE, 'M', [] { return true; }, "Move",
                                             std::string("showcase_dialog_window_menu_") + skin));
        for (WORD key : {WORD(VK_RIGHT), WORD(VK_RIGHT), WORD(VK_RETURN)}) {
            Sleep(100);
            PressKey(key);
        }
        EXPECT_TRUE(WaitUntil([&] { return PlaceOfWindow(dialog).left > before.left; }, 15000))
            << "Move did not follow the arrow keys";
        // Opened by the keyboard the menu highlights its first item, Move, as
        // the platform's does: Return starts moving the dialog.
        Sleep(200);
        const RECT moved = PlaceOfWindow(dialog);
        ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(dialog, VK_SPACE, ""));
        PressKey(VK_RETURN);
        for (WORD key : {WORD(VK_RIGHT), WORD(VK_RIGHT), WORD(VK_RETURN)}) {
            Sleep(100);
            PressKey(key);
        }
        EXPECT_TRUE(WaitUntil([&] { return PlaceOfWindow(dialog).left > moved.left; }, 15000))
            << "Return did not start moving the dialog";
        for (int i = 0; i < 2 && AnyMenuShown(); ++i) {
            PressKey(VK_ESCAPE);
            Sleep(100);
        }
        ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(dialog, VK_SPACE, ""));
        PressKey('C');
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000))
            << "Close did not close the dialog";
        EXPECT_TRUE(WaitUntil([&] { return FindChild(page, "Platform's open dialog: cancelled") != nullptr; }, 5000))
            << "the page did not hear the dialog cancelled";
        EXPECT_EQ(run.Close(), 0u);
    }
}

namespace {

// A list view's item rectangle (LVIR_BOUNDS, client coordinates) in the
// process that owns the list: asked through memory of that process.
RECT RemoteItemRect(HWND List, int Index)
{
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    DWORD pid = 0;
    GetWindowThreadProcessId(List, &pid);
    if (pid == GetCurrentProcessId()) {
        SendMessageA(List, LVM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    const std::unique_ptr<void, decltype(&CloseHandle)> process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid), &CloseHandle);
    if (!process)
        return RECT{};
    const auto release = [&](void *Mem) { VirtualFreeEx(process.get(), Mem, 0, MEM_RELEASE); };
    const std::unique_ptr<void, decltype(release)> mem(
        VirtualAllocEx(process.get(), nullptr, sizeof(r), MEM_COMMIT, PAGE_READWRITE), release);
    DWORD_PTR result = 0;
    if (!mem || !WriteProcessMemory(process.get(), mem.get(), &r, sizeof(r), nullptr) ||
        !SendMessageTimeoutA(List, LVM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(mem.get()), SMTO_NORMAL,
                             5000, &result) ||
        !ReadProcessMemory(process.get(), mem.get(), &r, sizeof(r), nullptr))
        return RECT{};
    return r;
}

int ItemCount(HWND List) { return int(SendMessageA(List, LVM_GETITEMCOUNT, 0, 0)); }

} // namespace

namespace {

// The file list (a list view) of an open dialog once it shows Count files.
HWND FileListOf(HWND Dialog, int Count)
{
    HWND list = nullptr;
    WaitUntil([&] { return (list = FindChildOfClass(Dialog, "SysListView32")) != nullptr && ItemCount(list) == Count; },
              10000);
    return list && ItemCount(list) == Count ? list : nullptr;
}

// The platform's open dialog, unskinned, shown by a thread of the test in
// Folder with the filter and options of the dialogs page's: closed by
// Cancel when it goes.
class TPlainOpenDialog {
public:
    explicit TPlainOpenDialog(const std::string &Folder) : folder_(Folder)
    {
        thread_ = std::thread([this] {
            char file[MAX_PATH] = "";
            OPENFILENAMEA ofn{};
            ofn.lStructSize = sizeof(ofn);
            ofn.lpstrFilter = "Form descriptions\0*.form\0All files\0*.*\0";
            ofn.lpstrFile = file;
            ofn.nMaxFile = MAX_PATH;
            ofn.lpstrInitialDir = folder_.c_str();
            ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
            GetOpenFileNameA(&ofn);
        });
        WaitUntil([&] { return (dialog_ = FindWindowOf(GetCurrentProcessId(), "#32770", nullptr)) != nullptr; }, 10000);
    }
    ~TPlainOpenDialog()
    {
        if (dialog_)
            PostMessageA(dialog_, WM_COMMAND, IDCANCEL, 0);
        thread_.join();
    }
    TPlainOpenDialog(const TPlainOpenDialog &) = delete;
    TPlainOpenDialog &operator=(const TPlainOpenDialog &) = delete;
    HWND Dialog() const { return dialog_; }

private:
    std::string folder_;
    std::thread thread_;
    HWND dialog_ = nullptr;
};

} // namespace

// The platform's open dialog skinned by the dialog hook (the dialogs page's
// "Open a file..."), in a folder of 60 files, in a dark and a light skin:
// each view its tool bar and its list's owner offer (details, list, large
// icons, details again) lays the file list out as the same dialog unskinned
// does, each file where the unskinned list has it; and the skinned list
// shows what a full repaint of it shows (in details view each file's size,
// type and date in its row).
TEST(Showcase, TheOpenDialogsFileListShowsEachViewAsTheUnskinnedDialog)
{
    TempFolder folder("open-dialog-views");
    for (int i = 0; i < 60; ++i)
        WriteFile(folder.File("clip" + std::to_string(100 + i) + ".form"), std::string(std::size_t(i) * 1500, 'x'));
    TPlainOpenDialog plain(folder.Path());
    ASSERT_NE(plain.Dialog(), nullptr) << "the unskinned dialog did not open";
    const HWND plainList = FileListOf(plain.Dialog(), 60);
    ASSERT_NE(plainList, nullptr);
    // Below every other window: the skinned dialog is filmed where it stands.
    SetWindowPos(plain.Dialog(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (const char *skin : {"Ironstone", "Porcelain"}) {
        SCOPED_TRACE(skin);
        ShowcaseRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open("dialogs", skin));
        const HWND page = run.Window();
        PostMessageA(FindChild(page, "Open a file..."), BM_CLICK, 0, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (dialog = FindOpenedDialog(run.Process(), page)) != nullptr; }, DialogOpenWait))
            << "no dialog opened";
        // The folder typed into the file name box and opened.
        HWND name = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (name = GetDlgItem(dialog, 0x47C)) != nullptr; }, 5000));
        const HWND edit = FindWindowExA(name, nullptr, "Edit", nullptr);
        SendMessageA(edit ? edit : name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.Path().c_str()));
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        const HWND list = FileListOf(dialog, 60);
        ASSERT_NE(list, nullptr) << "the dialog does not show the folder's files";
        const RECT a = PlaceOfWindow(list), b = PlaceOfWindow(plainList);
        ASSERT_EQ(a.right - a.left, b.right - b.left) << "the lists differ in size";
        ASSERT_EQ(a.bottom - a.top, b.bottom - b.top) << "the lists differ in size";
        // The dialog's tool bar commands, and the large icons of its list's
        // owner (the shell view's own menu command).
        constexpr WPARAM ListView = 0xA003, DetailsView = 0xA004, LargeIcons = 0x7029;
        const struct {
            const char *name;
            WPARAM command;
            bool toOwner;
            LRESULT view;
        } views[] = {{"details", DetailsView, false, LV_VIEW_DETAILS},
                     {"list", ListView, false, LV_VIEW_LIST},
                     {"icons", LargeIcons, true, LV_VIEW_ICON},
                     {"details again", DetailsView, false, LV_VIEW_DETAILS}};
        for (const auto &v : views) {
            SCOPED_TRACE(v.name);
            for (HWND l : {list, plainList}) {
                DWORD_PTR result = 0;
                SendMessageTimeoutA(v.toOwner ? GetParent(l) : GetAncestor(l, GA_ROOT), WM_COMMAND, v.command, 0,
                                    SMTO_NORMAL, 10000, &result);
            }
            ASSERT_TRUE(WaitUntil(
                [&] {
                    return SendMessageA(list, LVM_GETVIEW, 0, 0) == v.view &&
                           SendMessageA(plainList, LVM_GETVIEW, 0, 0) == v.view;
                },
                5000))
                << "the view did not change";
            int misplaced = 0;
            std::string first;
            for (int i = 0; i < 60; ++i) {
                const RECT skinned = RemoteItemRect(list, i), unskinned = RemoteItemRect(plainList, i);
                if (EqualRect(&skinned, &unskinned))
                    continue;
                if (++misplaced == 1)
                    first = "file " + std::to_string(i) + " at " + std::to_string(skinned.left) + "," +
                            std::to_string(skinned.top) + " where " + std::to_string(unskinned.left) + "," +
                            std::to_string(unskinned.top);
            }
            EXPECT_EQ(misplaced, 0) << first;
            // What the list shows once the dialog has settled, against a
            // full repaint of it.
            SetForegroundWindow(dialog);
            ASSERT_NO_FATAL_FAILURE(run.Settle());
            int w = 0, h = 0;
            const std::vector<std::uint8_t> shown = ScreenPixels(list, w, h);
            RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            ASSERT_NO_FATAL_FAILURE(run.Settle());
            const std::vector<std::uint8_t> repainted = ScreenPixels(list, w, h);
            EXPECT_EQ(DifferingPixels(shown, repainted), 0) << "the list shows what the view before left";
            if (std::string(v.name) == "details") {
                int dw = 0, dh = 0;
                const std::vector<std::uint8_t> look = ScreenPixels(dialog, dw, dh);
                WritePngFile(TestOutputDir() + "\\showcase_open_dialog_details_" + skin + ".png", look, dw, dh);
            }
            if (::testing::Test::HasFailure())
                SavePixels(shown, w, std::string("showcase_open_dialog_") + v.name + "_" + skin);
        }
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000));
        EXPECT_EQ(run.Close(), 0u);
    }
}
