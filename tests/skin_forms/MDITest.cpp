// An MDI main form and its child, both skinned: the maximized child's
// buttons move to the main form's menu line.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "Menus.h"
#include "PngSave.h"
#include "ProviderFixture.h"
#include "sMDIForm.h"

using namespace forms;

TEST(MDIFrame, MaximizedChildShowsItsButtonsOnTheMenuLine)
{
    auto m = LoadSkin("Graphite");
    PrivateApplication app;
    TForm *main = nullptr;
    Application->CreateForm(main);
    main->SetFormStyle(fsMDIForm);
    main->SetPosition(poDesigned);
    main->SetBounds(60, 60, 520, 380);
    main->SetCaption("Frame");
    auto *menu = new TMainMenu(main);
    for (const char *c : {"&File", "&Window"}) {
        auto *item = new TMenuItem(menu);
        item->SetCaption(c);
        menu->Items()->Add(item);
    }
    main->SetMenu(menu);
    auto *mp = new TsSkinProvider(main);
    mp->AfterConstruction();
    main->Show();
    Settle();
    ASSERT_EQ(MDISkinProvider, mp);
    ASSERT_NE(mp->MDIForm, nullptr);
    EXPECT_FALSE(mp->MDIButtonsNeeded());

    auto *child = new TForm(Application, 0);
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 240, 160);
    child->SetCaption("Child");
    auto *cp = new TsSkinProvider(child);
    cp->AfterConstruction();
    child->Show();
    Settle();
    SaveWindowPng(main->WindowHandle(), "mdi_child_normal");
    // The child's own frame is the skin's.
    {
        HDC dc = GetWindowDC(child->WindowHandle());
        const int y = (cp->CaptionHeight() + cp->SysBorderHeight()) / 2;
        for (int x : {60, 120})
            EXPECT_EQ(GetPixel(dc, x, y), GetPixel(cp->SkinData()->FCacheBmp->Canvas()->Handle(), x, y)) << x;
        ReleaseDC(child->WindowHandle(), dc);
    }

    SendMessageA(child->WindowHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Settle();
    EXPECT_EQ(MaxChildProvider, cp);
    ASSERT_TRUE(mp->MDIButtonsNeeded());
    mp->RepaintMenu();
    Settle();
    const int menuTop = mp->CaptionHeight() + mp->SysBorderHeight();
    const int menuBottom = menuTop + mp->MenuHeight();
    for (const TsCaptionButton *b : {&mp->MDIMin, &mp->MDIMax, &mp->MDIClose}) {
        EXPECT_GT(b->Rect.Width(), 0);
        EXPECT_GE(b->Rect.Top, menuTop);
        EXPECT_LE(b->Rect.Bottom, menuBottom + 1);
        EXPECT_GT(b->Rect.Left, 520 / 2) << "the child's buttons are at the right end";
    }
    EXPECT_LT(mp->MDIMin.Rect.Left, mp->MDIMax.Rect.Left);
    EXPECT_LT(mp->MDIMax.Rect.Left, mp->MDIClose.Rect.Left);
    HDC dc = GetWindowDC(main->WindowHandle());
    const TRect &close = mp->MDIClose.Rect;
    const int cx = (close.Left + close.Right) / 2, cy = (close.Top + close.Bottom) / 2;
    EXPECT_EQ(GetPixel(dc, cx, cy), GetPixel(mp->SkinData()->FCacheBmp->Canvas()->Handle(), cx, cy));
    ReleaseDC(main->WindowHandle(), dc);
    RECT wr{};
    GetWindowRect(main->WindowHandle(), &wr);
    EXPECT_EQ(SendMessageA(main->WindowHandle(), WM_NCHITTEST, 0, MAKELPARAM(wr.left + cx, wr.top + cy)), HTMDICLOSE);
    SaveWindowPng(main->WindowHandle(), "mdi_child_maximized");

    // The restore button on the menu line brings the child back.
    SendMessageA(main->WindowHandle(), WM_NCLBUTTONDOWN, HTMDIMAX,
                 MAKELPARAM(wr.left + (mp->MDIMax.Rect.Left + mp->MDIMax.Rect.Right) / 2, wr.top + cy));
    SendMessageA(main->WindowHandle(), WM_NCLBUTTONUP, HTMDIMAX,
                 MAKELPARAM(wr.left + (mp->MDIMax.Rect.Left + mp->MDIMax.Rect.Right) / 2, wr.top + cy));
    Settle();
    EXPECT_FALSE(IsZoomed(child->WindowHandle()));
    EXPECT_EQ(MaxChildProvider, nullptr);
    EXPECT_FALSE(mp->MDIButtonsNeeded());
}
