// The skinned list view in each skin the program ships, as the converter's
// file list shows it (test-output/listview_<skin>_hot.png and _pressed.png),
// for a person to look at: files with their progress, a sorted column, one
// column hot and then one pressed.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "Forms.h"
#include "GalleryShots.h"
#include "GuiTest.h"
#include "sListView.h"

namespace {

// Plays one scene for each skin the gallery helper hands over: the list is built and filled, the
// mouse is imitated by messages sent to the header, and a picture is saved for each state. The hot
// picture has to be saved before the press changes the header. Only the column numbers are
// checked, not how the pictures look.
TEST(ListViewGallery, EachShippedSkin)
{
    PrivateApplication app;
    gallery::EachShippedSkin("listview", 400, 230, [](gallery::GalleryShot &Shot) {
        auto *lv = new TsListView(Shot.Form());
        lv->AfterConstruction();
        lv->SetViewStyle(vsReport);
        lv->SetReadOnly(true);
        lv->SetBounds(8, 8, 370, 180);
        TListColumn *file = lv->Columns()->Add();
        file->SetCaption("Filename");
        file->SetWidth(240);
        TListColumn *progress = lv->Columns()->Add();
        progress->SetCaption("Progress");
        progress->SetWidth(80);
        for (int i = 1; i <= 12; ++i) {
            TListItem *item = lv->Items()->Add();
            item->SetCaption("C:\\Videos\\holiday_clip" + std::to_string(i) + ".avi");
            item->SubItems()->Add(std::to_string(i * 8) + "%");
        }
        lv->SetParent(Shot.Form());
        lv->Items()->Item(2)->SetSelected(true);
        const HWND header = lv->SkinnedHeader();
        ASSERT_TRUE(header) << Shot.Skin();
        HDITEMA hd{};
        hd.mask = HDI_FORMAT;
        // The format is read first and written back with the arrow added, so the column's other
        // format flags survive.
        SendMessageA(header, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&hd));
        hd.fmt |= HDF_SORTDOWN;
        SendMessageA(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&hd));
        gallery::Settle(Shot.Form()->Handle());

        RECT r{};
        SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
        POINT p{r.left + 20, (r.bottom - r.top) / 2};
        ClientToScreen(header, &p);
        // WM_NCHITTEST carries screen coordinates, hence the conversion above, while the button
        // messages below take client ones.
        SendMessageA(header, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
        EXPECT_EQ(lv->HotColumn(), 1) << Shot.Skin();
        Shot.Save("hot");

        // At x = 40 the press falls inside the first column, 240 wide, so column 0 is pressed
        // although column 1 was hot.
        SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, (r.bottom - r.top) / 2));
        EXPECT_EQ(lv->PressedColumn(), 0) << Shot.Skin();
        gallery::Settle(header);
        Shot.Save("pressed");
        SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(40, (r.bottom - r.top) / 2));
    });
}

} // namespace
