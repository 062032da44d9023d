// The skinned frame as the window shows it: painted from the cached image,
// in the active and the inactive look, cut by the window region.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "GuiTest.h"
#include "Menus.h"
#include "PngSave.h"
#include "ProviderFixture.h"
#include "ShippedSkinManager.h"
#include "StdCtrls.h"
#include "TempFolder.h"

using namespace forms;

namespace {

// Frame points of a 320 x 200 window: title middle, left, right and bottom
// borders, and the client centre.
struct Probe {
    const char *Where;
    int X, Y;
};

bool SameAsCache(const SkinnedForm &F, const Probe &P)
{
    return F.Pixel(P.X, P.Y) == F.CachePixel(P.X, P.Y);
}

// Both forms drawn in the active look.
void SameLook(SkinnedForm &A, SkinnedForm &B)
{
    SendMessageA(A.Wnd(), WM_NCACTIVATE, TRUE, 0);
    SendMessageA(B.Wnd(), WM_NCACTIVATE, TRUE, 0);
    Settle();
    ASSERT_TRUE(A.Provider->FormActive && B.Provider->FormActive);
}

} // namespace

class FramePaint : public testing::TestWithParam<const char *> {};

TEST_P(FramePaint, WindowShowsTheCachedFrameInBothLooks)
{
    auto m = LoadSkin(GetParam());
    ASSERT_TRUE(m->SkinData->Active);
    SkinnedForm f;
    TsSkinProvider *p = f.Provider;
    ASSERT_FALSE(p->SkinData()->BGChanged);
    ASSERT_EQ(p->SkinData()->FCacheBmp->Width(), 320);
    ASSERT_EQ(p->SkinData()->FCacheBmp->Height(), 200);
    const int titleY = (p->CaptionHeight() + p->SysBorderHeight()) / 2;
    const Probe probes[] = {
        {"title", 160, titleY},
        {"left border", 1, 100},
        {"right border", 318, 100},
        {"bottom border", 160, 198},
    };
    for (const Probe &pr : probes)
        EXPECT_TRUE(SameAsCache(f, pr)) << pr.Where;
    // The caption buttons are drawn right to left inside the title, the icon left.
    EXPECT_GT(p->ButtonClose.Rect.Left, p->ButtonMax.Rect.Right - 1);
    EXPECT_GT(p->ButtonMax.Rect.Left, p->ButtonMin.Rect.Right - 1);
    EXPECT_LE(p->ButtonClose.Rect.Right, 320 - p->SysBorderWidth());
    EXPECT_LT(p->IconRect().Right, p->ButtonMin.Rect.Left);
    std::vector<COLORREF> activeTitle;
    for (int x = 0; x < 320; ++x)
        activeTitle.push_back(f.Pixel(x, titleY));
    SaveWindowPng(f.Wnd(), std::string("frame_") + GetParam() + "_active");

    SendMessageA(f.Wnd(), WM_NCACTIVATE, FALSE, 0);
    Settle();
    EXPECT_FALSE(p->FormActive);
    EXPECT_TRUE(SameAsCache(f, probes[0]));
    // The inactive look differs somewhere along the title (its colour, the
    // text or the faded buttons).
    int changed = 0;
    for (int x = 0; x < 320; ++x)
        changed += f.Pixel(x, titleY) != activeTitle[std::size_t(x)];
    EXPECT_GT(changed, 3) << "the inactive title looks the same as the active one";
    SaveWindowPng(f.Wnd(), std::string("frame_") + GetParam() + "_inactive");
}

// Activation moving between two forms, as the system does it (WM_NCACTIVATE,
// then WM_ACTIVATE): each frame shows the look of its state, and the look of
// a form made active again is the one it had first.
TEST(FrameActivation, EachFrameFollowsActivationBetweenTwoForms)
{
    auto m = LoadSkin("Ember");
    ASSERT_TRUE(m->SkinData->Active);
    SkinnedForm a, b(bsSizeable, "Second form");
    SetWindowPos(b.Wnd(), nullptr, 500, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int titleY = (a.Provider->CaptionHeight() + a.Provider->SysBorderHeight()) / 2;
    const auto title = [titleY](const SkinnedForm &F) {
        std::vector<COLORREF> line;
        for (int x = 0; x < 320; ++x)
            line.push_back(F.Pixel(x, titleY));
        return line;
    };
    const auto cached = [titleY](const SkinnedForm &F) {
        std::vector<COLORREF> line;
        for (int x = 0; x < 320; ++x)
            line.push_back(F.CachePixel(x, titleY));
        return line;
    };
    SetActiveWindow(a.Wnd());
    Settle();
    ASSERT_EQ(GetActiveWindow(), a.Wnd());
    EXPECT_TRUE(a.Provider->FormActive);
    EXPECT_FALSE(b.Provider->FormActive);
    const std::vector<COLORREF> activeTitle = title(a);
    EXPECT_EQ(activeTitle, cached(a));
    EXPECT_EQ(title(b), cached(b));

    SetActiveWindow(b.Wnd());
    Settle();
    ASSERT_EQ(GetActiveWindow(), b.Wnd());
    EXPECT_FALSE(a.Provider->FormActive);
    EXPECT_TRUE(b.Provider->FormActive);
    EXPECT_EQ(title(a), cached(a));
    EXPECT_EQ(title(b), cached(b));
    EXPECT_NE(title(a), activeTitle) << "the form made inactive still shows its active title";
    SaveWindowPng(a.Wnd(), "frame_activation_inactive");

    SetActiveWindow(a.Wnd());
    Settle();
    EXPECT_TRUE(a.Provider->FormActive);
    EXPECT_FALSE(b.Provider->FormActive);
    EXPECT_EQ(title(a), activeTitle);
    EXPECT_EQ(title(b), cached(b));
    SaveWindowPng(a.Wnd(), "frame_activation_active");
}

namespace {

// The erasing and painting of a control's window on the screen (not into a
// picture of it).
class TPaintCounter : public TControlHook {
public:
    void Proc(TMessage &Message)
    {
        erases += Message.Msg == WM_ERASEBKGND && WindowFromDC(reinterpret_cast<HDC>(Message.WParam)) != nullptr;
        paints += Message.Msg == WM_PAINT && Message.WParam == 0;
        CallNext(Message);
    }
    int erases = 0, paints = 0;
};

// The build's skin Name as a folder in a folder of the test's own, its form
// section's active state painted in a flat colour of its own: the face of
// the client area changes with the form's state.
std::string SkinWithAnActiveFace(const TempFolder &Folder, const std::string &Name)
{
    const std::string from = WinePath(LUMETRA_SKINS_DIR) + "\\folders\\" + Name, to = Folder.File(Name);
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found{};
    HANDLE h = FindFirstFileA((from + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return "";
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            CopyFileA((from + "\\" + found.cFileName).c_str(), (to + "\\" + found.cFileName).c_str(), FALSE);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    std::ifstream in(to + "\\Options.dat", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string options = text.str();
    const std::size_t form = options.find("[FORM]");
    const std::size_t end = options.find("\n[", form);
    if (form == std::string::npos)
        return "";
    std::string section = options.substr(form, end == std::string::npos ? std::string::npos : end - form);
    for (const auto &[key, value] : {std::pair<std::string, std::string>{"\nHOTCOLOR=", "4227327"},
                                     {"\nHOTIMAGEPERCENT=", "0"}}) {
        const std::size_t at = section.find(key);
        if (at == std::string::npos)
            return "";
        const std::size_t stop = section.find_first_of("\r\n", at + key.size());
        section.replace(at + key.size(), stop - at - key.size(), value);
    }
    options.replace(form, section.size() + (end == std::string::npos ? 0 : 0), section);
    std::ofstream(to + "\\Options.dat", std::ios::binary) << options;
    return Folder.Path();
}

} // namespace

// Activation moving to another form and back. Where the skin's form face is
// the same in both states, no child window of the form is erased or painted
// again (an erased child shows empty on the screen until it has painted).
// Where the face changes with the state, the client area shows the face of
// its state at once, still without a child erased.
TEST(FrameActivation, ChildWindowsAreNotErasedAndOnlyAChangedFaceIsPaintedAgain)
{
    TempFolder folder;
    for (const bool faceChanges : {false, true}) {
        SCOPED_TRACE(faceChanges ? "a face of each state" : "one face");
        auto m = faceChanges ? LoadShippedSkin("Ember", SkinWithAnActiveFace(folder, "Ember")) : LoadSkin("Ember");
        ASSERT_TRUE(m->SkinData->Active);
        SkinnedForm a, b(bsSizeable, "Second form");
        SetWindowPos(b.Wnd(), nullptr, 500, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        auto *memo = new TMemo(a.Form);
        memo->SetParent(a.Form);
        memo->SetBounds(10, 10, 120, 80);
        memo->Lines()->Add("A line");
        SetActiveWindow(a.Wnd());
        Settle();
        ASSERT_TRUE(a.Provider->FormActive);
        // A point of the client area beside the memo.
        POINT face{200, 100};
        ClientToScreen(a.Wnd(), &face);
        RECT w{};
        GetWindowRect(a.Wnd(), &w);
        const int x = face.x - w.left, y = face.y - w.top;
        const COLORREF activeFace = a.Pixel(x, y);
        TPaintCounter counter;
        counter.Install(memo, TWndMethod(&counter, &TPaintCounter::Proc));
        SetActiveWindow(b.Wnd());
        Settle();
        ASSERT_FALSE(a.Provider->FormActive);
        EXPECT_EQ(a.Pixel(x, y), a.CachePixel(x, y)) << "the client area shows the face of another state";
        EXPECT_EQ(a.Pixel(x, y) != activeFace, faceChanges);
        SetActiveWindow(a.Wnd());
        Settle();
        ASSERT_TRUE(a.Provider->FormActive);
        EXPECT_EQ(a.Pixel(x, y), activeFace);
        EXPECT_EQ(counter.erases, 0) << "the memo was erased";
        if (!faceChanges) {
            EXPECT_EQ(counter.paints, 0) << "the memo was painted again";
        }
        counter.Remove();
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, FramePaint, testing::Values("Porcelain", "Ironstone", "Ember", "Beacon", "Fern", "Glacier"));

TEST(FrameText, CaptionIsWrittenBetweenIconAndButtons)
{
    auto m = LoadSkin("Ironstone");
    SkinnedForm blank(bsSizeable, "");
    SkinnedForm titled(bsSizeable, "WWWWWWWWWW");
    SameLook(blank, titled);
    const int y0 = blank.Provider->SysBorderHeight(), y1 = blank.Provider->CaptionHeight();
    const int x0 = blank.Provider->IconRect().Right + 6, x1 = blank.Provider->ButtonMin.Rect.Left - 6;
    int differing = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            differing += blank.CachePixel(x, y) != titled.CachePixel(x, y);
    EXPECT_GT(differing, 20);
    SaveWindowPng(titled.Wnd(), "frame_caption_text");
}

TEST(FrameText, LongCaptionStopsBeforeTheButtons)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm blank(bsSizeable, "");
    SkinnedForm titled(bsSizeable, std::string(200, 'W').c_str());
    SameLook(blank, titled);
    TsSkinProvider *p = blank.Provider;
    for (int y = 0; y < p->CaptionHeight(); ++y)
        for (int x = p->ButtonMin.Rect.Left - 4; x < 320; ++x)
            ASSERT_EQ(blank.CachePixel(x, y), titled.CachePixel(x, y)) << x << "," << y;
    SaveWindowPng(titled.Wnd(), "frame_long_caption");
}

TEST(FrameRegion, KeyColouredCornersAreCutAway)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    ASSERT_FALSE(f.Provider->ArOR.empty()) << "the skin's frame has no rounded corners";
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(f.Wnd(), rgn), ERROR);
    EXPECT_FALSE(PtInRegion(rgn, 0, 0));
    EXPECT_FALSE(PtInRegion(rgn, 319, 0));
    EXPECT_TRUE(PtInRegion(rgn, 160, 0));
    EXPECT_TRUE(PtInRegion(rgn, 160, 100));
    EXPECT_TRUE(PtInRegion(rgn, 0, 100));
    // Every cut-out lies in a corner.
    for (const TRect &r : f.Provider->ArOR) {
        EXPECT_TRUE(r.Left < 20 || r.Right > 300) << r.Left;
        EXPECT_TRUE(r.Top < 20 || r.Bottom > 180) << r.Top;
        EXPECT_FALSE(PtInRegion(rgn, r.Left, r.Top));
    }
    DeleteObject(rgn);
    EXPECT_FALSE(f.Provider->RgnUpdating);
}

TEST(FrameRegion, ADockedFormHasNoRegionWhateverItsSkinAnEmbeddedOneKeepsItsCorners)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm host;
    auto inner = [&](TDragKind Kind, int X) {
        auto *form = new TForm(Application, 0);
        form->AfterConstruction();
        form->SetDragKind(Kind);
        form->SetParent(host.Form);
        form->SetBounds(X, 5, 140, 120);
        auto *p = new TsSkinProvider(form);
        p->AfterConstruction();
        form->Show();
        return form;
    };
    TForm *docked = inner(dkDock, 5);
    TForm *embedded = inner(dkDrag, 160);
    Settle();
    auto hasRegion = [](TForm *F) {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        const bool has = GetWindowRgn(F->WindowHandle(), rgn) != ERROR;
        const bool corner = has && !PtInRegion(rgn, 0, 0);
        DeleteObject(rgn);
        return std::make_pair(has, corner);
    };
    ASSERT_TRUE(hasRegion(embedded).first) << "the skin cuts no corners";
    EXPECT_TRUE(hasRegion(embedded).second);
    EXPECT_FALSE(hasRegion(docked).first);
    // Sized and told of the skin again: still none.
    docked->SetBounds(5, 5, 150, 130);
    AnnounceNewSkin(m.get());
    SendMessageA(docked->WindowHandle(), WM_NCPAINT, 1, 0);
    Settle();
    EXPECT_FALSE(hasRegion(docked).first);
    EXPECT_TRUE(hasRegion(embedded).first);
    // A region set from outside goes at the next change of the frame.
    SetWindowRgn(docked->WindowHandle(), CreateEllipticRgn(0, 0, 150, 130), FALSE);
    docked->SetBounds(5, 5, 140, 120);
    Settle();
    EXPECT_FALSE(hasRegion(docked).first);
    delete docked;
    delete embedded;
}

namespace {
// A window that claims its own region.
class TRegionOwner : public TForm {
public:
    using TForm::TForm;
    int probes = 0;
    void WndProc(TMessage &Message) override
    {
        if (Message.Msg == SM_RGNPROBE && Message.WParam == SM_RGNPROBE_ANSWER) {
            ++probes;
            Message.Result = SM_RGNPROBE_ANSWER;
            return;
        }
        TForm::WndProc(Message);
    }
};
} // namespace

TEST(FrameRegion, ProbeAnsweredKeepsTheWindowsOwnRegionUntilTheFramePainted)
{
    auto m = LoadSkin("Porcelain");
    auto *form = new TRegionOwner(Application, 0);
    form->AfterConstruction();
    form->SetPosition(poDesigned);
    form->SetBounds(100, 100, 320, 200);
    auto *p = new TsSkinProvider(form);
    p->AfterConstruction();
    form->Show();
    Settle();
    EXPECT_GE(form->probes, 1) << "the first region was set without asking";
    ASSERT_TRUE(p->FormPainted);
    HWND wnd = form->WindowHandle();
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);

    // Not painted yet: the answer keeps the window's own region.
    p->FormPainted = false;
    SetWindowRgn(wnd, CreateEllipticRgn(0, 0, 320, 200), FALSE);
    int asked = form->probes;
    UpdateRgn(p, false);
    EXPECT_EQ(form->probes, asked + 1);
    ASSERT_NE(GetWindowRgn(wnd, rgn), ERROR);
    EXPECT_FALSE(PtInRegion(rgn, 6, 6)) << "the window's own ellipse was replaced";
    EXPECT_FALSE(p->RgnUpdating);

    // Painted: the provider sets its region without asking.
    p->FormPainted = true;
    asked = form->probes;
    UpdateRgn(p, false);
    EXPECT_EQ(form->probes, asked);
    ASSERT_NE(GetWindowRgn(wnd, rgn), ERROR);
    EXPECT_TRUE(PtInRegion(rgn, 6, 6));
    EXPECT_FALSE(PtInRegion(rgn, 0, 0));
    DeleteObject(rgn);
    delete form;
}

TEST(FrameMenuLine, MenuBarLiesInTheSkinnedHeader)
{
    auto m = LoadSkin("Fern");
    SkinnedForm f;
    auto *menu = new TMainMenu(f.Form);
    for (const char *c : {"&File", "&Edit", "&Help"}) {
        auto *item = new TMenuItem(menu);
        item->SetCaption(c);
        menu->Items()->Add(item);
    }
    f.Form->SetMenu(menu);
    f.Provider->RepaintMenu();
    Settle();
    TsSkinProvider *p = f.Provider;
    ASSERT_TRUE(p->MenuPresent());
    EXPECT_EQ(p->GetLinesCount(), 1);
    EXPECT_EQ(p->MenuHeight(), GetSystemMetrics(SM_CYMENU) - 1);
    EXPECT_EQ(p->MenuLineBmp->Height(), p->MenuHeight());
    // The header reaches down to the client area and is the cache's.
    const int menuY = p->CaptionHeight() + p->SysBorderHeight() + p->MenuHeight() / 2;
    EXPECT_LT(menuY, p->OffsetY());
    for (int x : {10, 100, 300})
        EXPECT_EQ(f.Pixel(x, menuY), f.CachePixel(x, menuY)) << x;
    SaveWindowPng(f.Wnd(), "frame_menu_line");
}
