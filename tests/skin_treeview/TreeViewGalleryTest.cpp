// The skinned tree view in each skin the program ships, as a folder tree
// shows it (test-output/treeview_<skin>.png), for a person to look at: more
// folders than fit, so both skinned scroll bars show, one folder selected.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "Forms.h"
#include "GalleryShots.h"
#include "GuiTest.h"
#include "sTreeView.h"

namespace {

TEST(TreeViewGallery, EachShippedSkin)
{
    PrivateApplication app;
    gallery::EachShippedSkin("treeview", 260, 230, [](gallery::GalleryShot &Shot) {
        auto *tree = new TsTreeView(Shot.Form());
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
        tree->SetParent(Shot.Form());
        tree->FullExpand();
        tree->SetSelected(picked);
        gallery::Settle(Shot.Form()->Handle());
        ASSERT_TRUE(tree->ScrollWnd()) << Shot.Skin();
    });
}

} // namespace
