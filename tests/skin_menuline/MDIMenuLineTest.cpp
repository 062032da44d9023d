// A skinned MDI frame whose maximized child has a menu of its own: the
// child's items stand on the frame's menu line among the frame's, with the
// child's buttons at the line's end, and leave it when the child is restored.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "MenuLineFixture.h"
#include "PngSave.h"

using namespace menuline;

namespace {

struct SkinnedMdi {
    SkinnedMdi()
    {
        Application->CreateForm(Frame);
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetPosition(poDesigned);
        Frame->SetBounds(60, 60, 520, 380);
        Frame->SetCaption("Frame");
        auto *menu = new TMainMenu(Frame);
        File = AddBarItem(menu, "&File", 0);
        Window = AddBarItem(menu, "&Window", 9);
        Frame->SetMenu(menu);
        FrameProvider = new TsSkinProvider(Frame);
        FrameProvider->AfterConstruction();
        Frame->Show();
        PumpFor(30);
        Child = new TForm(Application, 0);
        Child->SetFormStyle(fsMDIChild);
        Child->SetBounds(10, 10, 240, 160);
        Child->SetCaption("Child");
        auto *childMenu = new TMainMenu(Child);
        Edit = AddBarItem(childMenu, "&Edit", 1);
        Copy = Edit->Items(0);
        Child->SetMenu(childMenu);
        ChildProvider = new TsSkinProvider(Child);
        ChildProvider->AfterConstruction();
        Child->Show();
        SendMessageA(Frame->WindowHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
        PumpFor(30);
    }
    HWND FrameWnd() const { return Frame->WindowHandle(); }
    TRect ItemRect(TMenuItem *Item) const { return BarItemRect(FrameWnd(), Item); }
    // The item's place on the cached frame differs from the bare line.
    bool DrawnOnTheLine(TMenuItem *Item) const
    {
        const TRect r = ItemRect(Item);
        if (r.Width() <= 0)
            return false;
        const int top = FrameProvider->MenuLineTop;
        auto shown = Cut(FrameProvider->SkinData()->FCacheBmp.get(), r);
        auto line = Cut(FrameProvider->MenuLineBmp.get(), TRect(r.Left, r.Top - top, r.Right, r.Bottom - top));
        return Differing(shown.get(), line.get()) > 10;
    }

    TForm *Frame = nullptr;
    TsSkinProvider *FrameProvider = nullptr;
    TForm *Child = nullptr;
    TsSkinProvider *ChildProvider = nullptr;
    TMenuItem *File = nullptr, *Window = nullptr, *Edit = nullptr, *Copy = nullptr;
};

} // namespace

TEST(MDIMenuLine, TheMaximizedChildsItemsStandOnTheFramesLine)
{
    auto m = LoadSkin("Porcelain");
    PrivateApplication app;
    SkinnedMdi f;
    TsSkinProvider *p = f.FrameProvider;
    EXPECT_EQ(EntryOf(f.FrameWnd(), f.Edit), -1);
    EXPECT_TRUE(f.DrawnOnTheLine(f.File));

    SendMessageA(f.Child->WindowHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    PumpFor(30);
    ASSERT_TRUE(p->MDIButtonsNeeded());
    // File, Edit, Window in that order, all three drawn by the painter.
    const TRect file = f.ItemRect(f.File), edit = f.ItemRect(f.Edit), window = f.ItemRect(f.Window);
    ASSERT_GT(edit.Width(), 0);
    EXPECT_LT(file.Right, edit.Right);
    EXPECT_LT(edit.Right, window.Right);
    EXPECT_TRUE(EntryOwnerDrawn(f.FrameWnd(), f.Edit));
    for (TMenuItem *item : {f.File, f.Edit, f.Window})
        EXPECT_TRUE(f.DrawnOnTheLine(item)) << item->Caption();
    // The child's buttons lie on the same line, after the items.
    EXPECT_GT(p->MDIClose.Rect.Width(), 0);
    EXPECT_GE(p->MDIMin.Rect.Left, window.Right);
    EXPECT_GE(p->MDIClose.Rect.Top, file.Top - 1);
    EXPECT_LE(p->MDIClose.Rect.Bottom, file.Bottom + 1);
    // The window shows the cache along the line.
    {
        auto shown = CutWindow(f.FrameWnd(), TRect(file.Left, file.Top, p->MDIClose.Rect.Right, file.Bottom));
        auto cached = Cut(p->SkinData()->FCacheBmp.get(), TRect(file.Left, file.Top, p->MDIClose.Rect.Right, file.Bottom));
        EXPECT_EQ(Differing(shown.get(), cached.get()), 0);
    }
    SaveWindowPng(f.FrameWnd(), "mdi_menuline_merged");

    // The frame's command of the child's item reaches the child's handler.
    struct Counter : TObject {
        int Clicks = 0;
        void Click(TObject *) { ++Clicks; }
    } counter;
    f.Copy->OnClick = TNotifyEvent(&counter, &Counter::Click);
    SendMessageA(f.FrameWnd(), WM_COMMAND, MAKEWPARAM(f.Copy->Command(), 0), 0);
    EXPECT_EQ(counter.Clicks, 1);

    SendMessageA(f.Child->WindowHandle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    PumpFor(30);
    EXPECT_FALSE(p->MDIButtonsNeeded());
    EXPECT_EQ(EntryOf(f.FrameWnd(), f.Edit), -1);
    EXPECT_TRUE(f.DrawnOnTheLine(f.Window));
    // Where the child's item stood the line shows the frame's next item.
    EXPECT_LT(f.ItemRect(f.Window).Left, window.Left);
    SaveWindowPng(f.FrameWnd(), "mdi_menuline_restored");
}
