// The skinned tree view in each skin the program ships, as a folder tree
// shows it (test-output/treeview_<skin>.png), for a person to look at: more
// folders than fit, so both skinned scroll bars show, one folder selected.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Dialogs.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "ShippedSkinManager.h"
#include "ShippedSkins.h"
#include "WinePath.h"
#include "sSkinManager.h"
#include "sTreeView.h"

namespace {

TEST(TreeViewGallery, EachShippedSkin)
{
    const auto skins = ShippedSkins(LUMETRA_SKINS_DIR);
    ASSERT_FALSE(skins.empty());
    PrivateApplication app;
    MouseMoveToScreen(5, 5);
    for (const auto &name : skins) {
        MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
        auto manager = LoadShippedSkin(name);
        ASSERT_TRUE(manager->SkinData->Active) << name;
        TScopedValue<TsSkinManager *> def(DefaultManager, manager.get());

        auto form = std::make_unique<TForm>(nullptr, 0);
        form->SetBounds(60, 60, 260, 230);
        form->Show();
        auto *tree = new TsTreeView(form.get());
        tree->AfterConstruction();
        tree->SetBounds(8, 8, 230, 180);
        tree->SetHideSelection(false);
        TTreeNode *root = tree->Items()->Add(nullptr, "Desktop");
        TTreeNode *picked = nullptr;
        for (int i = 1; i <= 6; ++i) {
            TTreeNode *folder = tree->Items()->AddChild(root, "Videos of the year 20" + std::to_string(10 + i));
            for (int j = 1; j <= 2; ++j)
                picked = tree->Items()->AddChild(folder, "Holiday clips, part " + std::to_string(j));
        }
        tree->SetParent(form.get());
        tree->FullExpand();
        tree->SetSelected(picked);
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(20);
        ASSERT_TRUE(tree->ScrollWnd()) << name;
        SaveWindowPng(form->Handle(), "treeview_" + name);
    }
}

} // namespace
