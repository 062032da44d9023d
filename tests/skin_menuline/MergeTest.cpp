// Menus merged into a bar by GroupIndex: the order the bar shows, the native
// entries, the commands of merged items, and an MDI frame showing the menu
// of its maximized child (no skin involved).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "GuiTest.h"
#include "Menus.h"

namespace {

// Captions of a bar's items, "File|Edit|Help".
std::string Join(const std::vector<TMenuItem *> &Items)
{
    std::string s;
    for (TMenuItem *i : Items)
        s += (s.empty() ? "" : "|") + i->Caption();
    return s;
}

// The captions of a native menu's entries that carry text, in order.
std::string NativeCaptions(HMENU Menu)
{
    std::string s;
    for (int i = 0; i < GetMenuItemCount(Menu); ++i) {
        char text[64] = {};
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STRING;
        mii.dwTypeData = text;
        mii.cch = sizeof(text);
        if (GetMenuItemInfoA(Menu, UINT(i), TRUE, &mii) && text[0])
            s += (s.empty() ? "" : "|") + std::string(text);
    }
    return s;
}

// A main menu whose top items are "caption:group" pairs.
TMainMenu *MakeMenu(TComponent *Owner, std::initializer_list<std::pair<const char *, int>> Items)
{
    auto *menu = new TMainMenu(Owner);
    for (const auto &[caption, group] : Items) {
        auto *item = new TMenuItem(menu);
        item->SetCaption(caption);
        item->SetGroupIndex(Byte(group));
        menu->Items()->Add(item);
    }
    return menu;
}

std::vector<TMenuItem *> TopItems(TMenu *Menu)
{
    std::vector<TMenuItem *> v;
    for (int i = 0; i < Menu->Items()->Count(); ++i)
        v.push_back(Menu->Items()->Items(i));
    return v;
}

} // namespace

TEST(MenuMerge, ItemsStandByGroupIndex)
{
    struct Case {
        const char *Name;
        std::initializer_list<std::pair<const char *, int>> Own, Merged;
        const char *Bar;
    };
    const Case cases[] = {
        {"nothing merged", {{"File", 0}, {"Help", 9}}, {}, "File|Help"},
        {"between two groups", {{"File", 0}, {"Help", 9}}, {{"Edit", 1}, {"View", 2}}, "File|Edit|View|Help"},
        {"a shared group gives way", {{"File", 0}, {"Edit", 1}, {"Help", 9}}, {{"Edit2", 1}}, "File|Edit2|Help"},
        {"every item of the shared group goes",
         {{"File", 0}, {"A", 3}, {"B", 3}, {"Help", 9}},
         {{"C", 3}},
         "File|C|Help"},
        {"lower groups first", {{"File", 5}}, {{"Lead", 0}, {"Next", 2}}, "Lead|Next|File"},
        {"higher groups last", {{"File", 0}, {"Edit", 1}}, {{"Window", 8}, {"Help", 9}}, "File|Edit|Window|Help"},
        {"the merged order kept within a group", {{"File", 0}}, {{"X", 4}, {"Y", 4}}, "File|X|Y"},
        {"all groups shared", {{"File", 0}}, {{"File2", 0}}, "File2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TMainMenu> own(MakeMenu(nullptr, c.Own));
        std::unique_ptr<TMainMenu> merged(MakeMenu(nullptr, c.Merged));
        EXPECT_EQ(Join(MergeByGroupIndex(TopItems(own.get()), TopItems(merged.get()))), c.Bar);
        // The menu itself and its native bar show the same.
        own->Merge(merged.get());
        EXPECT_EQ(Join(own->BarItems()), c.Bar);
        EXPECT_EQ(NativeCaptions(own->Handle()), c.Bar);
        own->Unmerge(merged.get());
        EXPECT_EQ(own->Merged(), nullptr);
        EXPECT_EQ(merged->MergedInto(), nullptr);
        EXPECT_EQ(NativeCaptions(own->Handle()), Join(TopItems(own.get())));
    }
}

TEST(MenuMerge, TheBarFollowsTheMergedMenuAndLetsItGo)
{
    std::unique_ptr<TMainMenu> own(MakeMenu(nullptr, {{"File", 0}, {"Help", 9}}));
    auto *merged = MakeMenu(nullptr, {{"Edit", 1}});
    own->Merge(merged);
    EXPECT_EQ(NativeCaptions(own->Handle()), "File|Edit|Help");
    // A change of a merged item shows in the bar.
    merged->Items()->Items(0)->SetCaption("Tools");
    EXPECT_EQ(NativeCaptions(own->Handle()), "File|Tools|Help");
    merged->Items()->Items(0)->SetVisible(false);
    EXPECT_EQ(NativeCaptions(own->Handle()), "File|Help");
    merged->Items()->Items(0)->SetVisible(true);
    // Merged elsewhere, it leaves the first bar.
    std::unique_ptr<TMainMenu> other(MakeMenu(nullptr, {{"Other", 0}}));
    other->Merge(merged);
    EXPECT_EQ(own->Merged(), nullptr);
    EXPECT_EQ(NativeCaptions(own->Handle()), "File|Help");
    EXPECT_EQ(NativeCaptions(other->Handle()), "Other|Tools");
    // Freed while merged, it leaves the bar with nothing of it behind.
    delete merged;
    EXPECT_EQ(other->Merged(), nullptr);
    EXPECT_EQ(NativeCaptions(other->Handle()), "Other");
    EXPECT_EQ(GetMenuItemCount(other->Handle()), 1);
}

TEST(MenuMerge, ACommandOfAMergedItemReachesItsOnClick)
{
    std::unique_ptr<TMainMenu> own(MakeMenu(nullptr, {{"File", 0}}));
    std::unique_ptr<TMainMenu> merged(MakeMenu(nullptr, {{"Edit", 1}}));
    auto *sub = new TMenuItem(merged.get());
    sub->SetCaption("Copy");
    sub->SetShortCut(ShortCut('C', TShiftState{ssCtrl}));
    merged->Items()->Items(0)->Add(sub);
    int clicks = 0;
    struct Counter : TObject {
        int *n;
        void Click(TObject *) { ++*n; }
    } counter;
    counter.n = &clicks;
    sub->OnClick = TNotifyEvent(&counter, &Counter::Click);

    EXPECT_FALSE(own->DispatchCommand(sub->Command())) << "not merged yet";
    own->Merge(merged.get());
    EXPECT_EQ(own->FindItem(sub->Command(), fkCommand), sub);
    EXPECT_EQ(own->FindItem(reinterpret_cast<UINT_PTR>(merged->Items()->Items(0)->Handle()), fkHandle),
              merged->Items()->Items(0));
    EXPECT_TRUE(own->DispatchCommand(sub->Command()));
    EXPECT_EQ(clicks, 1);
    own->Merge(nullptr);
    EXPECT_FALSE(own->DispatchCommand(sub->Command()));
    EXPECT_EQ(clicks, 1);
}

namespace {

// An MDI frame with "File" (0) and "Window" (9) and one child whose own
// menu has "Edit" (1) with "Copy" in it.
struct MdiMenus {
    MdiMenus()
    {
        Application->CreateForm(Frame);
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetPosition(poDesigned);
        Frame->SetBounds(60, 60, 520, 380);
        Frame->SetMenu(MakeMenu(Frame, {{"File", 0}, {"Window", 9}}));
        Frame->Show();
        Child = new TForm(Application, 0);
        Child->SetFormStyle(fsMDIChild);
        Child->SetBounds(10, 10, 240, 160);
        TMainMenu *menu = MakeMenu(Child, {{"Edit", 1}});
        Copy = new TMenuItem(Child);
        Copy->SetCaption("Copy");
        menu->Items()->Items(0)->Add(Copy);
        Child->SetMenu(menu);
        Child->Show();
        PumpFor(30);
    }
    HWND FrameWnd() const { return Frame->WindowHandle(); }
    HMENU Bar() const { return GetMenu(FrameWnd()); }

    TForm *Frame = nullptr;
    TForm *Child = nullptr;
    TMenuItem *Copy = nullptr;
};

} // namespace

TEST(MenuMerge, AnMDIFrameShowsTheMenuOfItsMaximizedChildOnly)
{
    PrivateApplication app;
    MdiMenus f;
    ASSERT_EQ(f.Frame->ActiveMDIChild(), f.Child);
    EXPECT_EQ(NativeCaptions(f.Bar()), "File|Window") << "a child that is not maximized keeps its menu";

    SendMessageA(f.Child->WindowHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    PumpFor(30);
    ASSERT_TRUE(IsZoomed(f.Child->WindowHandle()));
    EXPECT_EQ(f.Frame->Menu()->Merged(), f.Child->Menu());
    EXPECT_EQ(NativeCaptions(f.Bar()), "File|Edit|Window");
    // The system's entries of the maximized child stay: its icon in front,
    // its three buttons at the end.
    const int count = GetMenuItemCount(f.Bar());
    EXPECT_EQ(count, 3 + 4);
    EXPECT_NE(GetSubMenu(f.Bar(), 0), nullptr) << "the child's window menu leads the bar";
    std::vector<UINT> buttons;
    for (int i = count - 3; i < count; ++i)
        buttons.push_back(GetMenuItemID(f.Bar(), i));
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<UINT>{SC_MINIMIZE, SC_CLOSE, SC_RESTORE}));
    // A merged item changed while shown keeps those entries too.
    f.Child->Menu()->Items()->Items(0)->SetCaption("Edit2");
    EXPECT_EQ(NativeCaptions(f.Bar()), "File|Edit2|Window");
    EXPECT_EQ(GetMenuItemCount(f.Bar()), count);

    // The frame's WM_COMMAND of the child's item runs the child's handler.
    int clicks = 0;
    struct Counter : TObject {
        int *n;
        void Click(TObject *) { ++*n; }
    } counter;
    counter.n = &clicks;
    f.Copy->OnClick = TNotifyEvent(&counter, &Counter::Click);
    SendMessageA(f.FrameWnd(), WM_COMMAND, MAKEWPARAM(f.Copy->Command(), 0), 0);
    EXPECT_EQ(clicks, 1);

    SendMessageA(f.Child->WindowHandle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    PumpFor(30);
    EXPECT_FALSE(IsZoomed(f.Child->WindowHandle()));
    EXPECT_EQ(f.Frame->Menu()->Merged(), nullptr);
    EXPECT_EQ(NativeCaptions(f.Bar()), "File|Window");
    EXPECT_EQ(GetMenuItemCount(f.Bar()), 2);

    // Maximized again and then freed: the bar lets its items go.
    SendMessageA(f.Child->WindowHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    PumpFor(30);
    EXPECT_EQ(NativeCaptions(f.Bar()), "File|Edit2|Window");
    delete f.Child;
    PumpFor(30);
    EXPECT_EQ(f.Frame->Menu()->Merged(), nullptr);
    EXPECT_EQ(NativeCaptions(f.Bar()), "File|Window");
    delete f.Frame;
    PumpFor(10);
}
