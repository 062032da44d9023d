// The shell tree view on temporary folder trees: opening at its root, going
// to a path, bad roots and paths, items that are no folders, watching the
// selected folder, the shared system image list, renaming through the shell's
// context menu, and a picture of the tree with a skin.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "Dialogs.h"
#include "FormReader.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "ShippedSkinManager.h"
#include "ShippedSkins.h"
#include "SysUtils.h"
#include "TempFolder.h"
#include "TypInfo.h"
#include "WinePath.h"
#include "ekShellCtrls.h"
#include "sMessages.h"
#include "sSkinManager.h"

namespace {

class TShellTreeForm : public TForm {
public:
    DECLARE_CLASSNAME(TShellTreeForm)
    TShellTreeForm(TComponent *AOwner, int Dummy) : TForm(AOwner, Dummy) {}
    TsShellTreeView *Tree = nullptr;
};

const auto registeredShellTreeForm =
    RegisterClassInfo<TShellTreeForm, TForm>("TShellTreeForm").Field("Tree", &TShellTreeForm::Tree);

std::vector<String> ChildTexts(TTreeNode *Node)
{
    std::vector<String> texts;
    for (TTreeNode *child = Node->GetFirstChild(); child; child = child->getNextSibling())
        texts.push_back(child->Text());
    return texts;
}

String ExceptionText(const std::function<void()> &Action)
{
    try {
        Action();
    } catch (const Exception &e) {
        return e.Message();
    }
    return "(nothing raised)";
}

class ShellTree : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *dir : {"sub", "Alpha", "beta", "sub\\deep", "sub\\deep\\deeper"})
            CreateDirectoryA(temp.File(dir).c_str(), nullptr);
        std::ofstream(temp.File("notes.txt")) << "text";
        form = std::make_unique<TShellTreeForm>(nullptr, 0);
        form->SetBounds(40, 40, 320, 360);
        form->Show();
    }
    void TearDown() override
    {
        form.reset();
        PumpFor(10);
    }
    // A tree on the form, rooted at Root (the temporary folder without one).
    TsShellTreeView *MakeTree(const String &Root = String())
    {
        auto *tree = new TsShellTreeView(form.get());
        tree->AfterConstruction();
        tree->SetBounds(8, 8, 290, 300);
        tree->SetHideSelection(false);
        tree->SetRoot(Root.empty() ? temp.Path() : Root);
        tree->SetParent(form.get());
        return tree;
    }

    PrivateApplication app;
    TempFolder temp{"shelltree"};
    std::unique_ptr<TShellTreeForm> form;
};

TEST_F(ShellTree, OpensAtItsRootWithOneNodeExpandedAndSelected)
{
    TsShellTreeView *tree = MakeTree();
    TTreeNode *top = tree->Items()->GetFirstNode();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getNextSibling(), nullptr);
    EXPECT_TRUE(top->Expanded());
    EXPECT_EQ(tree->Selected(), top);
    EXPECT_TRUE(SameText(tree->Path(), temp.Path()));
    // Folders only, in the folder's own order; the file is left out.
    const std::vector<String> expected = {"Alpha", "beta", "sub"};
    EXPECT_EQ(ChildTexts(top), expected);
    // Children fill on demand: "sub" has a button but no nodes until opened.
    TTreeNode *sub = top->Item(2);
    EXPECT_TRUE(sub->HasChildren());
    EXPECT_EQ(sub->Count(), 0);
    sub->Expand(false);
    EXPECT_EQ(ChildTexts(sub), std::vector<String>{"deep"});
    // Every node's item is its folder.
    EXPECT_TRUE(SameText(static_cast<TekShellFolder *>(sub->Data())->PathName(), temp.File("sub")));
    EXPECT_EQ(tree->GetFolder(0), tree->SelectedFolder());
}

TEST_F(ShellTree, TheFolderPickersTreeReadFromAFormShowsTheDesktop)
{
    form.reset();
    form = std::make_unique<TShellTreeForm>(nullptr, 0);
    ReadComponentText(form.get(), "object ShellTreeForm: TShellTreeForm\n"
                                  "  Width = 320\n"
                                  "  Height = 360\n"
                                  "  object Tree: TsShellTreeView\n"
                                  "    Left = 8\n"
                                  "    Top = 20\n"
                                  "    Width = 295\n"
                                  "    Height = 299\n"
                                  "    Indent = 19\n"
                                  "    ShowRoot = False\n"
                                  "    ObjectTypes = [otFolders]\n"
                                  "    Root = 'rfDesktop'\n"
                                  "    UseShellImages = True\n"
                                  "    AutoRefresh = False\n"
                                  "    ShowExt = seSystem\n"
                                  "  end\n"
                                  "end\n");
    TsShellTreeView *tree = form->Tree;
    ASSERT_NE(tree, nullptr);
    form->Show();
    TTreeNode *top = tree->Items()->GetFirstNode();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getNextSibling(), nullptr);
    EXPECT_TRUE(top->Expanded());
    EXPECT_EQ(tree->Selected(), top);
    EXPECT_GT(top->Count(), 0);
    EXPECT_EQ(PidlItemCount(tree->SelectedFolder()->AbsoluteID()), 0);
    // The tree shows the shell's small icons.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(tree->Handle(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0)),
              SystemImageList(SHGFI_SMALLICON));
}

TEST_F(ShellTree, SettingPathExpandsTheAncestorsAndSelectsTheFolder)
{
    for (const bool fromDesktop : {false, true}) {
        SCOPED_TRACE(fromDesktop ? "from the desktop" : "from the folder");
        TsShellTreeView *tree = MakeTree(fromDesktop ? "rfDesktop" : "");
        const String target = temp.File("sub\\deep\\deeper");
        tree->SetPath(target);
        ASSERT_NE(tree->Selected(), nullptr);
        EXPECT_TRUE(SameText(tree->Path(), target)) << tree->Path();
        EXPECT_EQ(tree->Selected()->Text(), "deeper");
        for (TTreeNode *up = tree->Selected()->Parent(); up; up = up->Parent())
            EXPECT_TRUE(up->Expanded()) << up->Text();
        delete tree;
    }
}

TEST_F(ShellTree, BadPathsAndRootsRaiseErrorSettingPath)
{
    TsShellTreeView *tree = MakeTree();
    EXPECT_EQ(ExceptionText([&] { tree->SetPath("Q:\\no\\such\\folder"); }), "Error Setting Path");
    EXPECT_EQ(ExceptionText([&] { tree->SetPath(""); }), "Error Setting Path");
    EXPECT_TRUE(SameText(tree->Path(), temp.Path()));

    // With a root in force a bad one is dropped silently and Root reads back the old one.
    const String root = tree->Root();
    tree->SetRoot("Q:\\no\\such\\folder");
    EXPECT_EQ(tree->Root(), root);
    EXPECT_TRUE(SameText(tree->Path(), temp.Path()));

    // A tree that never had a root reports it.
    auto *fresh = new TsShellTreeView(form.get());
    fresh->AfterConstruction();
    EXPECT_EQ(ExceptionText([&] { fresh->SetRoot("Q:\\no\\such\\folder"); }), "Error Setting Path");
    EXPECT_EQ(fresh->Items()->Count(), 0);
}

TEST_F(ShellTree, AnItemThatIsNoFolderOpensShown)
{
    struct Call {
        String file, directory;
        int show = -1;
    } call;
    TScopedValue<TShellExecuteHook> hook(
        ShellExecuteHook, [&](HWND, const String &, const String &File, const String &, const String &Directory,
                              int Show) {
            call = {File, Directory, Show};
            return reinterpret_cast<HINSTANCE>(33);
        });
    TsShellTreeView *tree = MakeTree();
    tree->SetObjectTypes({otFolders, otNonFolders});
    TTreeNode *top = tree->Items()->GetFirstNode();
    TTreeNode *file = nullptr;
    for (TTreeNode *n = top->GetFirstChild(); n; n = n->getNextSibling())
        if (SameText(ExtractFileName(static_cast<TekShellFolder *>(n->Data())->PathName()), "notes.txt"))
            file = n;
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(tree->CanExpand(file));
    EXPECT_TRUE(SameText(call.file, temp.File("notes.txt")));
    EXPECT_TRUE(SameText(call.directory, temp.Path()));
    EXPECT_EQ(call.show, SW_SHOW);
    EXPECT_FALSE(file->HasChildren());
}

TEST_F(ShellTree, AutoRefreshKeepsOneWatcherThatFollowsTheSelection)
{
    TsShellTreeView *tree = MakeTree();
    tree->SetAutoRefresh(true);
    TekShellChangeNotifier *watcher = tree->Notifier();
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(watcher->WatchSubTree());
    EXPECT_TRUE(SameText(watcher->Root(), temp.Path()));

    TTreeNode *top = tree->Items()->GetFirstNode();
    TTreeNode *sub = top->Item(2);
    tree->SetSelected(sub);
    top->Item(0)->SetSelected(true);
    sub->SetSelected(true);
    EXPECT_EQ(tree->Notifier(), watcher);
    EXPECT_TRUE(SameText(watcher->Root(), temp.File("sub")));

    // A folder made in the watched folder appears under the selected node.
    CreateDirectoryA(temp.File("sub\\fresh").c_str(), nullptr);
    EXPECT_TRUE(PumpUntil([&] {
        TTreeNode *node = tree->Selected();
        return node && node->Count() == 2;
    }));
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(ChildTexts(tree->Selected()), (std::vector<String>{"deep", "fresh"}));
    EXPECT_EQ(tree->Notifier(), watcher);

    tree->SetAutoRefresh(false);
    EXPECT_EQ(tree->Notifier(), nullptr);
}

TEST_F(ShellTree, TheSharedSystemImageListKeepsItsBackground)
{
    HIMAGELIST shared = SystemImageList(SHGFI_SMALLICON);
    const COLORREF before = ImageList_GetBkColor(shared);
    TsShellTreeView *tree = MakeTree();
    tree->SetColor(0x123456);
    tree->Perform(SM_VORNICCMD, MAKEWPARAM(0, EK_REFRESH), 0);
    RedrawWindow(tree->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_EQ(ImageList_GetBkColor(shared), before);
    // Whoever sets the tree's list, the tree keeps the one it should show.
    SendMessageA(tree->Handle(), TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(tree->Handle(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0)),
              shared);
    tree->SetUseShellImages(false);
    EXPECT_EQ(SendMessageA(tree->Handle(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0), 0);
}

// The shell's context menu of the selected folder: the verb picked runs
// through the shell and the tree hears it completed.
TEST_F(ShellTree, AVerbPickedFromTheShellMenuRuns)
{
    TsShellTreeView *tree = MakeTree();
    TTreeNode *beta = tree->Items()->GetFirstNode()->Item(1);
    beta->SetSelected(true);
    bool menuShown = false;
    TScopedValue<TekTrackMenuHook> hook(TrackContextMenuHook, [&](HMENU Menu, UINT, int, int, HWND) {
        menuShown = true;
        for (int i = 0; i < GetMenuItemCount(Menu); ++i) {
            char text[128] = {};
            GetMenuStringA(Menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            if (SameText(StringReplace(text, "&", "", {rfReplaceAll}), "Copy"))
                return static_cast<int>(GetMenuItemID(Menu, i));
        }
        return 0;
    });
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    tree->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree->Handle()), MAKELPARAM(-1, -1));
    ASSERT_TRUE(menuShown);
    // The folder lies on the clipboard as a dropped-file list.
    EXPECT_TRUE(PumpUntil([] { return IsClipboardFormatAvailable(CF_HDROP) != FALSE; }));
    EXPECT_EQ(TrackedContextMenu(), nullptr);
}

// The tree hears a "delete" completed: the node goes only with its folder,
// so a delete the user refused (or the shell could not finish) keeps a live
// folder in the tree.
TEST_F(ShellTree, ADeleteThatLeftTheFolderKeepsItsNode)
{
    TsShellTreeView *tree = MakeTree();
    TTreeNode *top = tree->Items()->GetFirstNode();
    top->Item(1)->SetSelected(true);
    ASSERT_EQ(tree->Selected()->Text(), "beta");
    const std::vector<String> all = {"Alpha", "beta", "sub"};

    tree->CommandCompleted("delete", true);
    EXPECT_EQ(ChildTexts(top), all) << "the folder still exists";
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Selected()->Text(), "beta");

    ASSERT_TRUE(RemoveDirectoryA(temp.File("beta").c_str()));
    tree->CommandCompleted("delete", false);
    EXPECT_EQ(ChildTexts(top), all) << "a failed delete removes nothing";
    tree->CommandCompleted("copy", true);
    EXPECT_EQ(ChildTexts(top), all);

    tree->CommandCompleted("Delete", true);
    EXPECT_EQ(ChildTexts(top), (std::vector<String>{"Alpha", "sub"})) << "the folder is gone";
}

TEST_F(ShellTree, RenameEditsTheNodeAndRenamesTheFolder)
{
    TsShellTreeView *tree = MakeTree();
    TTreeNode *beta = tree->Items()->GetFirstNode()->Item(1);
    beta->SetSelected(true);
    bool handled = false;
    tree->ExecuteCommand("rename", handled);
    EXPECT_TRUE(handled);
    ASSERT_TRUE(tree->IsEditing());
    HWND edit = reinterpret_cast<HWND>(SendMessageA(tree->Handle(), TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    SetWindowTextA(edit, "gamma");
    SendMessageA(tree->Handle(), TVM_ENDEDITLABELNOW, FALSE, 0);
    EXPECT_TRUE(DirectoryExists(temp.File("gamma")));
    EXPECT_FALSE(DirectoryExists(temp.File("beta")));
    // The parent is read again: the renamed folder takes its place in order.
    EXPECT_TRUE(PumpUntil([&] {
        return ChildTexts(tree->Items()->GetFirstNode()) == std::vector<String>{"Alpha", "gamma", "sub"};
    }));
    EXPECT_TRUE(SameText(tree->Path(), temp.File("gamma")));
}

// What the tree tells of its selection while a folder is built again.
struct SelectionRecorder {
    std::vector<String> Changed;
    void OnChange(TObject *, TTreeNode *Node) { Changed.push_back(Node ? Node->Text() : String("(none)")); }
};

// A refresh takes the selection straight from the old node to the fresh copy
// of its folder, and when that folder is gone to the nearest folder above it
// that is still there, never to a folder beside it; the one change is told.
TEST_F(ShellTree, ARefreshKeepsTheSelectionOnItsFolderOrTheNearestOneAbove)
{
    const struct {
        const char *Removed; // a folder gone before the refresh, nullptr for none
        const char *Selected;
    } cases[] = {
        {nullptr, "sub\\deep\\deeper"},
        {"sub\\deep\\deeper", "sub\\deep"},
        {"sub\\deep", "sub"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Removed ? c.Removed : "nothing removed");
        CreateDirectoryA(temp.File("sub\\deep").c_str(), nullptr);
        CreateDirectoryA(temp.File("sub\\deep\\deeper").c_str(), nullptr);
        std::unique_ptr<TsShellTreeView> tree(MakeTree());
        SelectionRecorder recorder;
        tree->OnChange = TTVChangedEvent(&recorder, &SelectionRecorder::OnChange);
        tree->SetPath(temp.File("sub\\deep\\deeper"));
        ASSERT_TRUE(SameText(tree->Path(), temp.File("sub\\deep\\deeper")));
        if (c.Removed)
            TempFolder::RemoveTree(temp.File(c.Removed));
        TTreeNode *sub = tree->Items()->GetFirstNode()->Item(2);
        ASSERT_EQ(sub->Text(), "sub");
        recorder.Changed.clear();
        tree->Refresh(sub);
        EXPECT_TRUE(SameText(tree->Path(), temp.File(c.Selected))) << tree->Path();
        EXPECT_EQ(recorder.Changed, std::vector<String>{tree->Selected()->Text()});
    }
}

TEST_F(ShellTree, PictureWithASkin)
{
    const auto skins = ShippedSkins(LUMETRA_SKINS_DIR);
    ASSERT_FALSE(skins.empty());
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    auto manager = LoadShippedSkin(skins.front());
    ASSERT_TRUE(manager->SkinData->Active);
    TScopedValue<TsSkinManager *> def(DefaultManager, manager.get());
    for (int i = 1; i <= 12; ++i)
        CreateDirectoryA(temp.File("sub\\Holiday clips " + std::to_string(i)).c_str(), nullptr);

    TsShellTreeView *tree = MakeTree();
    tree->Perform(SM_VORNICCMD, MAKEWPARAM(0, EK_REFRESH), reinterpret_cast<LPARAM>(manager.get()));
    tree->SetPath(temp.File("sub\\Holiday clips 3"));
    RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(30);
    EXPECT_NE(tree->ScrollWnd(), nullptr);
    // The selected folder's row shows its icon: not one colour from its left edge to its text.
    const TRect row = tree->Selected()->DisplayRect(true);
    const COLORREF text = ClientPixel(tree->Handle(), row.Left + 2, (row.Top + row.Bottom) / 2);
    bool iconDrawn = false;
    for (int x = row.Left - 18; x < row.Left - 2; ++x)
        if (ClientPixel(tree->Handle(), x, (row.Top + row.Bottom) / 2) != text &&
            ClientPixel(tree->Handle(), x, (row.Top + row.Bottom) / 2) != ClientPixel(tree->Handle(), 2, row.Top))
            iconDrawn = true;
    EXPECT_TRUE(iconDrawn);
    SaveWindowPng(form->Handle(), "shelltree_" + skins.front());
}

} // namespace
