// The provider's life: one per form, coming and going with the skin, the
// library's commands, metrics.
#include <gtest/gtest.h>

#include <memory>

#include "GuiTest.h"
#include "LeavingFilm.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "StdCtrls.h"
#include "WindowShot.h"
#include "ProviderFixture.h"
#include "sButton.h"
#include "sCheckBox.h"
#include "sEdit.h"
#include "sMemo.h"
#include "sPanel.h"
#include "sVclUtils.h"
#include "sVornicListBox.h"

using namespace forms;

namespace {

bool HasSysMenu(HWND Wnd) { return (GetWindowLongPtrA(Wnd, GWL_STYLE) & WS_SYSMENU) != 0; }

bool HasRegion(HWND Wnd)
{
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(Wnd, rgn);
    DeleteObject(rgn);
    return kind != ERROR;
}

} // namespace

TEST(ProviderLife, SecondProviderStaysInert)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    auto *second = new TsSkinProvider(f.Form);
    second->AfterConstruction();
    EXPECT_EQ(second->Form, nullptr);
    EXPECT_EQ(f.Provider->Form, f.Form);
    EXPECT_EQ(GetSkinProvider(f.Form), f.Provider);
    f.Provider->SkinData()->BGChanged = true;
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    EXPECT_FALSE(f.Provider->SkinData()->BGChanged);
    EXPECT_TRUE(second->SkinData()->FCacheBmp->Empty()) << "the second provider painted";
    delete second;
    // The first one still answers for the form.
    EXPECT_EQ(GetSkinProvider(f.Form), f.Provider);
}

TEST(ProviderLife, SkinOffAndOnRestoresTheFormsOwnStyleColourAndRegion)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    const TColor skinned = m->GetGlobalColor();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(HasSysMenu(f.Wnd()));
        EXPECT_TRUE(HasRegion(f.Wnd()));
        EXPECT_EQ(f.Form->Color(), skinned);

        m->SetActive(false);
        AnnounceRemovedSkin(m.get());
        EXPECT_TRUE(HasSysMenu(f.Wnd()));
        EXPECT_FALSE(HasRegion(f.Wnd()));
        EXPECT_EQ(f.Form->Color(), clBtnFace);
        SaveWindowPng(f.Wnd(), "skin_off_round" + std::to_string(round));

        m->SetActive(true);
        AnnounceNewSkin(m.get());
        ASSERT_TRUE(m->SkinData->Active);
    }
    EXPECT_FALSE(HasSysMenu(f.Wnd()));
    EXPECT_TRUE(HasRegion(f.Wnd()));
    EXPECT_EQ(f.Form->Color(), skinned);
    // The frame shows the skin again.
    const int y = (f.Provider->CaptionHeight() + f.Provider->SysBorderHeight()) / 2;
    EXPECT_EQ(f.Pixel(160, y), f.CachePixel(160, y));
    SaveWindowPng(f.Wnd(), "skin_on_again");
}

TEST(ProviderLife, AnotherSkinRepaintsTheFrame)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    const int y = (f.Provider->CaptionHeight() + f.Provider->SysBorderHeight()) / 2;
    const COLORREF porcelain = f.Pixel(160, y);
    m->SetSkinName("Beacon");
    AnnounceNewSkin(m.get());
    EXPECT_NE(f.Pixel(160, y), porcelain);
    EXPECT_EQ(f.Pixel(160, y), f.CachePixel(160, y));
    SaveWindowPng(f.Wnd(), "skin_changed_to_beacon");
}

TEST(ProviderLife, CommandsAnsweredInBothStates)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    for (bool active : {true, false}) {
        SCOPED_TRACE(active);
        m->SetActive(active);
        if (active)
            AnnounceNewSkin(m.get());
        else
            AnnounceRemovedSkin(m.get());
        EXPECT_EQ(SendAMessage(f.Wnd(), EK_ISSKINNED, 0), 1);
        EXPECT_EQ(SendAMessage(f.Wnd(), EK_GETPROVIDER, 0), reinterpret_cast<LRESULT>(f.Provider));
    }
    m->SetActive(true);
    AnnounceNewSkin(m.get());
    GlobalCacheInfo = TCacheInfo{};
    SendAMessage(f.Wnd(), EK_GETCACHE, 0);
    EXPECT_TRUE(GlobalCacheInfo.Ready);
    EXPECT_EQ(GlobalCacheInfo.Bmp, f.Provider->SkinData()->FCacheBmp.get());
    POINT origin{0, 0};
    ClientToScreen(f.Wnd(), &origin);
    RECT wr{};
    GetWindowRect(f.Wnd(), &wr);
    EXPECT_EQ(GlobalCacheInfo.X, origin.x - wr.left);
    EXPECT_EQ(GlobalCacheInfo.Y, origin.y - wr.top);
    // The client area shows the cache's client part.
    EXPECT_EQ(GetPixel(GetDC(f.Wnd()), 50, 50), f.CachePixel(50 + GlobalCacheInfo.X, 50 + GlobalCacheInfo.Y));
}

TEST(ProviderLife, FormWithoutProviderLeftBehindWhenProviderGoes)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    delete f.Provider;
    f.Provider = nullptr;
    Settle();
    EXPECT_FALSE(HasRegion(f.Wnd()));
    EXPECT_EQ(SendAMessage(f.Wnd(), EK_GETPROVIDER, 0), 0);
    f.Provider = new TsSkinProvider(f.Form); // the fixture's CachePixel is not used below
    f.Provider->AfterConstruction();
}

TEST(ProviderLife, TitleIconSizeChangeRepaintsTheFrame)
{
    auto m = LoadSkin("Ironstone");
    SkinnedForm f;
    TsSkinProvider *p = f.Provider;
    const int before = p->IconRect().Width();
    p->TitleIcon()->SetWidth(before + 8);
    p->TitleIcon()->SetHeight(before + 8);
    EXPECT_FALSE(p->SkinData()->BGChanged) << "the frame was not repainted";
    EXPECT_EQ(p->IconRect().Width(), before + 8);
    SaveWindowPng(f.Wnd(), "title_icon_larger");
}

TEST(ProviderLife, HiddenFormsPaintIsValidated)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    f.Form->Hide();
    InvalidateRect(f.Wnd(), nullptr, FALSE);
    SendMessageA(f.Wnd(), WM_PAINT, 0, 0);
    RECT r{};
    EXPECT_FALSE(GetUpdateRect(f.Wnd(), &r, FALSE));
}

namespace {

// Counts the shows of one window, and those in which the window, once its
// procedure had heard of the show, was about to be mapped as a layered window
// without attributes, which the system puts nothing of on the screen (held).
class TShowWatch {
public:
    explicit TShowWatch(HWND Wnd)
    {
        wnd_ = Wnd;
        shows_ = held_ = 0;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, &Watch, nullptr, GetCurrentThreadId());
    }
    ~TShowWatch() { UnhookWindowsHookEx(hook_); }
    TShowWatch(const TShowWatch &) = delete;
    TShowWatch &operator=(const TShowWatch &) = delete;
    int Shows() const { return shows_; }
    int Held() const { return held_; }

private:
    static LRESULT CALLBACK Watch(int Code, WPARAM W, LPARAM L)
    {
        const auto *m = reinterpret_cast<const CWPRETSTRUCT *>(L);
        if (Code == HC_ACTION && m->hwnd == wnd_ && m->message == WM_WINDOWPOSCHANGING &&
            (reinterpret_cast<const WINDOWPOS *>(m->lParam)->flags & SWP_SHOWWINDOW) && !IsWindowVisible(wnd_)) {
            ++shows_;
            BYTE alpha = 0;
            DWORD flags = 0;
            if ((GetWindowLongPtrA(wnd_, GWL_EXSTYLE) & WS_EX_LAYERED) &&
                !GetLayeredWindowAttributes(wnd_, nullptr, &alpha, &flags))
                ++held_;
        }
        return CallNextHookEx(nullptr, Code, W, L);
    }
    static inline HWND wnd_ = nullptr;
    static inline int shows_ = 0, held_ = 0;
    HHOOK hook_ = nullptr;
};

bool Layered(HWND Wnd) { return (GetWindowLongPtrA(Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

// The form shows on the screen whole at its size and in its state, as an
// ordinary window: it is not layered, its region (if any) is of its size,
// and the screen shows within it what a full repaint of it draws.
void ExpectWholeOnTheScreen(HWND Wnd, TWindowState State, const std::string &Name)
{
    PumpFor(60);
    EXPECT_TRUE(IsWindowVisible(Wnd)) << Name;
    EXPECT_EQ(IsZoomed(Wnd) != FALSE, State == wsMaximized) << Name;
    EXPECT_EQ(IsIconic(Wnd) != FALSE, State == wsMinimized) << Name;
    EXPECT_FALSE(Layered(Wnd)) << Name << ": the form stays layered";
    RECT w{};
    GetWindowRect(Wnd, &w);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(Wnd, rgn) != ERROR) {
        RECT box{};
        GetRgnBox(rgn, &box);
        EXPECT_EQ(box.right - box.left, w.right - w.left) << Name << ": the form's shape is not of its width";
        EXPECT_EQ(box.bottom - box.top, w.bottom - w.top) << Name << ": the form's shape is not of its height";
    }
    DeleteObject(rgn);
    int sw = 0, sh = 0;
    const std::vector<std::uint8_t> shown = ScreenPixels(Wnd, sw, sh);
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(60);
    int rw = 0, rh = 0;
    const std::vector<std::uint8_t> repainted = ScreenPixels(Wnd, rw, rh);
    // (A caret's blink aside.)
    const long differ = DifferingPixels(shown, repainted);
    EXPECT_LE(differ, 2 * 24) << Name << ": the screen shows " << differ << " pixels unlike a full repaint";
    if (differ > 2 * 24) {
        WritePngFile(TestOutputDir() + "\\show_road_" + Name + "_shown.png", shown, sw, sh);
        WritePngFile(TestOutputDir() + "\\show_road_" + Name + "_repainted.png", repainted, rw, rh);
    }
}

// Once on the screen, a program may give the form a picture of its own (the
// system refuses that to a layered window with attributes, as a hold that
// left the form so did); the form is an ordinary window again afterwards.
void ExpectAPictureOfTheProgramsOwnIsTaken(HWND Wnd, const std::string &Name)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    SIZE size{r.right - r.left, r.bottom - r.top};
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, size.cx, size.cy);
    HGDIOBJ old = SelectObject(mem, bmp);
    const LONG_PTR ex = GetWindowLongPtrA(Wnd, GWL_EXSTYLE);
    SetWindowLongPtrA(Wnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    POINT from{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
    EXPECT_TRUE(UpdateLayeredWindow(Wnd, screen, nullptr, &size, mem, &from, 0, &blend, ULW_OPAQUE))
        << Name << ": the form refuses a picture of the program's own: " << GetLastError();
    SetWindowLongPtrA(Wnd, GWL_EXSTYLE, ex & ~LONG_PTR(WS_EX_LAYERED));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

} // namespace

// A skinned form being shown is painted whole before the show returns (frame,
// face and children), held off the screen until then; a form made
// transparent by its own AlphaBlend keeps its transparency through that.
TEST(ProviderLife, AFormIsPaintedWholeWithinItsShowAndKeepsItsOwnTransparency)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    auto *edit = new TEdit(f.Form);
    edit->AfterConstruction();
    edit->SetParent(f.Form);
    edit->SetBounds(20, 20, 120, 24);
    Settle();
    f.Form->Hide();
    PumpFor(20);
    f.Provider->SkinData()->BGChanged = true;
    const TShowWatch watch(f.Wnd());
    f.Form->Show();
    EXPECT_EQ(watch.Shows(), 1);
    EXPECT_EQ(watch.Held(), 1) << "shown without a hold";
    // Nothing waits to be painted, and the frame on the window is the one
    // the provider painted for it.
    RECT r{};
    EXPECT_FALSE(GetUpdateRect(f.Wnd(), &r, FALSE)) << "the form waits to be painted";
    EXPECT_FALSE(GetUpdateRect(edit->Handle(), &r, FALSE)) << "the edit waits to be painted";
    EXPECT_FALSE(f.Provider->SkinData()->BGChanged) << "the frame was not painted";
    const int x = 100, y = GetSystemMetrics(SM_CYFRAME) + 2;
    EXPECT_EQ(f.Pixel(x, y), f.CachePixel(x, y)) << "the caption on the window is not the painted one";

    TForm *seeThrough = new TForm(Application, 0);
    seeThrough->AfterConstruction();
    seeThrough->SetPosition(poDesigned);
    seeThrough->SetBounds(140, 140, 240, 160);
    seeThrough->SetAlphaBlend(true);
    seeThrough->SetAlphaBlendValue(120);
    auto *provider = new TsSkinProvider(seeThrough);
    provider->AfterConstruction();
    BYTE alpha = 0;
    DWORD flags = 0;
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        seeThrough->Show();
        Settle();
        ASSERT_TRUE(GetLayeredWindowAttributes(seeThrough->WindowHandle(), nullptr, &alpha, &flags));
        EXPECT_EQ(alpha, 120) << "the form's own transparency was taken";
        seeThrough->Hide();
        PumpFor(20);
    }
    delete seeThrough;
}

// Each road that shows a skinned form (shown first, again, maximised from
// hidden, again while maximised or minimised, again after the skin was
// switched off, and shown first maximised) is held until the form is painted
// whole, and leaves the form on the screen whole at the size and in the state
// it was shown in, an ordinary window that takes a picture of the program's
// own: a form left layered with attributes goes on the screen black at its
// next show, and one shown maximised without a hold showed its old size's
// shape and picture.
TEST(ProviderLife, EveryRoadOfAShowPutsTheFormOnTheScreenWholeInItsSizeAndState)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    auto *edit = new TEdit(f.Form);
    edit->AfterConstruction();
    edit->SetParent(f.Form);
    edit->SetBounds(20, 20, 120, 24);
    edit->SetAnchors(TAnchors{akLeft, akTop, akRight});
    Settle();
    ExpectWholeOnTheScreen(f.Wnd(), wsNormal, "first");
    struct Road {
        const char *Name;
        TWindowState Before, Shown; // the state it is hidden in, shown in
        bool SkinOff;
    };
    const Road roads[] = {{"again", wsNormal, wsNormal, false},
                          {"maximised_from_hidden", wsNormal, wsMaximized, false},
                          {"again_maximised", wsMaximized, wsMaximized, false},
                          {"restored_from_hidden", wsMaximized, wsNormal, false},
                          {"again_minimised", wsMinimized, wsMinimized, false},
                          {"again_without_skin", wsNormal, wsNormal, true},
                          {"maximised_without_skin", wsNormal, wsMaximized, true}};
    for (const Road &road : roads) {
        SCOPED_TRACE(road.Name);
        if (road.SkinOff && m->SkinData->Active) {
            m->SetActive(false);
            AnnounceRemovedSkin(m.get());
        }
        f.Form->SetWindowState(road.Before);
        Settle();
        f.Form->Hide();
        PumpFor(20);
        f.Form->SetWindowState(road.Shown);
        const TShowWatch watch(f.Wnd());
        f.Form->Show();
        EXPECT_EQ(watch.Shows(), 1);
        EXPECT_EQ(watch.Held(), road.SkinOff ? 0 : 1) << "held: " << watch.Held();
        ExpectWholeOnTheScreen(f.Wnd(), road.Shown, road.Name);
        ExpectAPictureOfTheProgramsOwnIsTaken(f.Wnd(), road.Name);
    }

    m->SetActive(true);
    AnnounceNewSkin(m.get());
    TForm *first = new TForm(Application, 0);
    first->AfterConstruction();
    first->SetPosition(poDesigned);
    first->SetBounds(120, 120, 300, 200);
    auto *provider = new TsSkinProvider(first);
    provider->AfterConstruction();
    first->SetWindowState(wsMaximized);
    first->Show();
    ExpectWholeOnTheScreen(first->WindowHandle(), wsMaximized, "first_maximised");
    delete first;
}

namespace {

// A form of a program's own class that holds its controls as members, as a
// form built in code may: they go with the form's own part, before the
// framework's part of the form is destroyed.
class TControlsForm : public TForm {
public:
    explicit TControlsForm(TComponent *AOwner) : TForm(AOwner, 0) {}

    void MakeControls()
    {
        Panel = Place(std::make_unique<TsPanel>(nullptr), 8, 8, 424, 40);
        Panel->SetCaption("A panel across the top");
        Button = Place(std::make_unique<TsButton>(nullptr), 8, 56, 100, 26);
        Button->SetCaption("A button");
        Check = Place(std::make_unique<TsCheckBox>(nullptr), 120, 60, 140, 20);
        Check->SetCaption("A check box");
        Check->SetChecked(true);
        Edit = Place(std::make_unique<TsEdit>(nullptr), 8, 92, 200, 24);
        Edit->SetText("An edit's text");
        Memo = Place(std::make_unique<TsMemo>(nullptr), 8, 124, 200, 120);
        Memo->SetScrollBars(ssVertical);
        List = Place(std::make_unique<TsListBox>(nullptr), 220, 92, 212, 152);
        for (int i = 1; i <= 20; ++i) {
            Memo->Lines()->Add("Line " + std::to_string(i) + " of the memo");
            List->Items()->Add("Item " + std::to_string(i) + " of the list");
        }
    }

    std::unique_ptr<TsPanel> Panel;
    std::unique_ptr<TsButton> Button;
    std::unique_ptr<TsCheckBox> Check;
    std::unique_ptr<TsEdit> Edit;
    std::unique_ptr<TsMemo> Memo;
    std::unique_ptr<TsListBox> List;

private:
    template <class C> std::unique_ptr<C> Place(std::unique_ptr<C> Control, int X, int Y, int W, int H)
    {
        Control->AfterConstruction();
        Control->SetParent(this);
        Control->SetBounds(X, Y, W, H);
        return Control;
    }
};

} // namespace

// A shown skinned form deleted directly, in a light and a dark skin, its
// controls members of its own class: it leaves the screen whole, each
// picture showing the form as it stood or what lay beneath it, never its
// controls taken down one by one.
TEST(ProviderLife, AShownFormDeletedLeavesTheScreenWhole)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        auto m = LoadSkin(skin);
        auto *form = new TControlsForm(Application);
        form->AfterConstruction();
        form->SetPosition(poDesigned);
        form->SetBounds(120, 90, 460, 300);
        form->SetCaption("Deleted while shown");
        auto *provider = new TsSkinProvider(form);
        provider->AfterConstruction();
        form->MakeControls();
        form->Show();
        ActivateWindow(form->WindowHandle());
        form->Button->SetFocus();
        Settle();
        RECT place{};
        GetWindowRect(form->WindowHandle(), &place);
        bool deleted = false;
        FilmLeaving(
            place,
            [&] {
                delete form;
                deleted = true;
            },
            std::string("deleted_form_") + skin);
        if (!deleted)
            delete form;
    }
}

// A skinned panel holding the focused edit, deleted from the skinned form:
// the form names neither as its active or focused control, the panel's
// place leaves the tab order, and the form shown again and a Tab move the
// focus among the living controls only (the questions come first and touch
// nothing deleted).
TEST(ProviderLife, APanelDeletedWithTheFocusInsideLeavesNothingOfItBehind)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    auto *first = new TsEdit(f.Form);
    first->AfterConstruction();
    first->SetParent(f.Form);
    first->SetBounds(8, 8, 100, 24);
    auto *panel = new TsPanel(f.Form);
    panel->AfterConstruction();
    panel->SetParent(f.Form);
    panel->SetBounds(8, 40, 200, 100);
    auto *inner = new TsEdit(f.Form);
    inner->AfterConstruction();
    inner->SetParent(panel);
    inner->SetBounds(8, 8, 100, 24);
    ActivateWindow(f.Wnd());
    inner->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == inner->Handle(); }, 1000));

    delete panel;
    const auto living = [&](TWinControl *w) { return !w || w == f.Form || w == first; };
    ASSERT_TRUE(living(f.Form->ActiveControl()));
    ASSERT_TRUE(living(f.Form->FocusedControl()));
    ASSERT_TRUE(living(Screen->ActiveControl()));
    auto *last = new TsEdit(f.Form);
    last->AfterConstruction();
    last->SetParent(f.Form);
    last->SetBounds(120, 8, 100, 24);
    ASSERT_EQ(last->TabOrder(), 1) << "the deleted panel kept its place in the tab list";

    f.Form->Hide();
    f.Form->Show();
    ActivateWindow(f.Wnd());
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == first->Handle(); }, 1000));
    KeyPress(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == last->Handle(); }, 1000));
}

TEST(ProviderMetrics, IconSizesAndBorders)
{
    struct IconCase {
        int Height, Size;
    };
    for (IconCase c : {IconCase{0, 0}, {8, 0}, {9, 8}, {16, 8}, {17, 16}, {27, 16}, {28, 32}})
        EXPECT_EQ(IconSizeFor(c.Height), c.Size) << c.Height;

    auto m = LoadSkin("Porcelain");
    struct Case {
        TFormBorderStyle Style;
        int BorderMetric, CaptionMetric;
        bool Icon;
    };
    const Case cases[] = {
        {bsSizeable, SM_CXFRAME, SM_CYCAPTION, true},
        {bsSingle, SM_CXDLGFRAME, SM_CYCAPTION, true},
        {bsDialog, SM_CXDLGFRAME, SM_CYCAPTION, false},
        {bsToolWindow, SM_CXDLGFRAME, SM_CYSMCAPTION, false},
        {bsSizeToolWin, SM_CXFRAME, SM_CYSMCAPTION, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.Style));
        SkinnedForm f(c.Style);
        TsSkinProvider *p = f.Provider;
        EXPECT_EQ(p->SysBorderWidth(), GetSystemMetrics(c.BorderMetric));
        EXPECT_EQ(p->CaptionHeight(), GetSystemMetrics(c.CaptionMetric));
        EXPECT_EQ(p->IconVisible(), c.Icon);
        EXPECT_EQ(p->CaptionWidth(), 320);
        EXPECT_EQ(p->MenuHeight(), 0);
        EXPECT_FALSE(p->FormChanged());
        SaveWindowPng(f.Wnd(), "metrics_style" + std::to_string(int(c.Style)));
    }
    SkinnedForm none(bsNone);
    EXPECT_EQ(none.Provider->CaptionHeight(), 0);
    EXPECT_EQ(none.Provider->SysBorderWidth(), 0);
    EXPECT_FALSE(HasRegion(none.Wnd())) << "a borderless form got a region";
    EXPECT_EQ(none.HitTest(160, 5), HTCLIENT);
}
