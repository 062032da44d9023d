// The provider's life: one per form, coming and going with the skin, the
// library's commands, metrics.
#include <gtest/gtest.h>

#include <memory>

#include "GuiTest.h"
#include "LeavingFilm.h"
#include "PngSave.h"
#include "StdCtrls.h"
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

// Counts the shows of one window, and those in which the window was about
// to be mapped as a layered window without attributes, which the system puts
// nothing of on the screen (held).
class TShowWatch {
public:
    explicit TShowWatch(HWND Wnd)
    {
        wnd_ = Wnd;
        shows_ = held_ = 0;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, &Watch, nullptr, GetCurrentThreadId());
    }
    ~TShowWatch() { UnhookWindowsHookEx(hook_); }
    TShowWatch(const TShowWatch &) = delete;
    TShowWatch &operator=(const TShowWatch &) = delete;
    int Shows() const { return shows_; }
    int Held() const { return held_; }

private:
    static LRESULT CALLBACK Watch(int Code, WPARAM W, LPARAM L)
    {
        const auto *m = reinterpret_cast<const CWPSTRUCT *>(L);
        if (Code == HC_ACTION && m->hwnd == wnd_ && m->message == WM_WINDOWPOSCHANGING &&
            (reinterpret_cast<const WINDOWPOS *>(m->lParam)->flags & SWP_SHOWWINDOW)) {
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

// A skinned form being shown is painted whole before the show returns (frame,
// face and children), held off the screen until then, also when it is shown
// again (it stayed layered from its first show: shown so, it went on the
// screen at once, black but for its children until its paint got there); a
// form made transparent by its own AlphaBlend keeps its transparency through
// that.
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
    f.Form->Show();
    // Nothing waits to be painted, and the frame on the window is the one
    // the provider painted for it.
    RECT r{};
    EXPECT_FALSE(GetUpdateRect(f.Wnd(), &r, FALSE)) << "the form waits to be painted";
    EXPECT_FALSE(GetUpdateRect(edit->Handle(), &r, FALSE)) << "the edit waits to be painted";
    EXPECT_FALSE(f.Provider->SkinData()->BGChanged) << "the frame was not painted";
    const int x = 100, y = GetSystemMetrics(SM_CYFRAME) + 2;
    EXPECT_EQ(f.Pixel(x, y), f.CachePixel(x, y)) << "the caption on the window is not the painted one";
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(f.Wnd(), nullptr, &alpha, &flags)) << "the form never went on the screen";
    EXPECT_EQ(alpha, 255);
    for (int again = 1; again <= 2; ++again) {
        SCOPED_TRACE(again);
        f.Form->Hide();
        PumpFor(20);
        const TShowWatch watch(f.Wnd());
        f.Form->Show();
        EXPECT_EQ(watch.Shows(), 1);
        EXPECT_EQ(watch.Held(), 1) << "shown again without a hold";
        EXPECT_FALSE(GetUpdateRect(f.Wnd(), &r, FALSE)) << "the form waits to be painted";
        ASSERT_TRUE(GetLayeredWindowAttributes(f.Wnd(), nullptr, &alpha, &flags)) << "the form never went on the screen";
        EXPECT_EQ(alpha, 255);
    }

    TForm *seeThrough = new TForm(Application, 0);
    seeThrough->AfterConstruction();
    seeThrough->SetPosition(poDesigned);
    seeThrough->SetBounds(140, 140, 240, 160);
    seeThrough->SetAlphaBlend(true);
    seeThrough->SetAlphaBlendValue(120);
    auto *provider = new TsSkinProvider(seeThrough);
    provider->AfterConstruction();
    seeThrough->Show();
    Settle();
    ASSERT_TRUE(GetLayeredWindowAttributes(seeThrough->WindowHandle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 120) << "the form's own transparency was taken";
    seeThrough->Hide();
    PumpFor(20);
    seeThrough->Show();
    Settle();
    ASSERT_TRUE(GetLayeredWindowAttributes(seeThrough->WindowHandle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 120) << "the form's own transparency was taken as it was shown again";
    delete seeThrough;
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
