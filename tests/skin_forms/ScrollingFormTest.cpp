// A scrolling (AutoScroll) form skinned by its provider: its own scroll bars
// get the skinned wrapper while the skin is on, the header keeps its height
// with a skinned horizontal bar below the client area, and the wrapper goes
// with the skin.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "PngSave.h"
#include "ProviderFixture.h"
#include "ekSBUtils.h"

using namespace forms;

namespace {

// Both of the window's bars with a range three times its size.
void GiveScrollRange(HWND Wnd)
{
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 600, 200, 0, 0};
        SetScrollInfo(Wnd, bar, &si, TRUE);
    }
    SetWindowPos(Wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

struct ScrollingForm {
    ScrollingForm()
    {
        Form = new TForm(Application, 0);
        Form->AfterConstruction();
        Form->SetPosition(poDesigned);
        Form->SetBounds(100, 100, 320, 240);
        Form->SetCaption("Scrolling form");
        Form->SetAutoScroll(true);
        Provider = new TsSkinProvider(Form);
        Provider->AfterConstruction();
        Form->Show();
        Settle();
    }
    ~ScrollingForm()
    {
        delete Form;
        PumpFor(10);
    }
    ScrollingForm(const ScrollingForm &) = delete;
    ScrollingForm &operator=(const ScrollingForm &) = delete;
    TForm *Form = nullptr;
    TsSkinProvider *Provider = nullptr;
};

} // namespace

TEST(ScrollingForm, SkinnedBarsComeAndGoWithTheSkin)
{
    auto m = LoadSkin("Ironstone");
    ScrollingForm f;
    HWND wnd = f.Form->WindowHandle();
    const int header = f.Provider->HeaderHeight();
    ASSERT_NE(f.Provider->ListSW, nullptr);
    EXPECT_EQ(Ek_GetScrollWndFromHwnd(wnd), f.Provider->ListSW.get());

    GiveScrollRange(wnd);
    UpdateScrolls(f.Provider->ListSW.get(), true);
    f.Provider->SkinData()->BGChanged = true;
    // The frame painted again with a new region keeps the bars.
    f.Provider->RgnChanged = true;
    SendMessageA(wnd, WM_NCPAINT, 1, 0);
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    Settle();
    ASSERT_TRUE(f.Provider->ListSW->HorzBar && f.Provider->ListSW->HorzBar->Visible);
    ASSERT_TRUE(f.Provider->ListSW->VertBar && f.Provider->ListSW->VertBar->Visible);
    EXPECT_EQ(f.Provider->HeaderHeight(), header) << "the horizontal bar counted as header";
    SaveWindowPng(wnd, "scrolling_form_skinned");

    m->SetActive(false);
    AnnounceRemovedSkin(m.get());
    EXPECT_EQ(f.Provider->ListSW, nullptr);
    EXPECT_EQ(Ek_GetScrollWndFromHwnd(wnd), nullptr);

    m->SetActive(true);
    AnnounceNewSkin(m.get());
    ASSERT_NE(f.Provider->ListSW, nullptr);
    EXPECT_EQ(Ek_GetScrollWndFromHwnd(wnd), f.Provider->ListSW.get());
}

TEST(ScrollingForm, AFormThatDoesNotScrollGetsNoBars)
{
    auto m = LoadSkin("Ironstone");
    SkinnedForm f;
    EXPECT_EQ(f.Provider->ListSW, nullptr);
    EXPECT_EQ(Ek_GetScrollWndFromHwnd(f.Wnd()), nullptr);
}
