// The skinned list view in each skin the program ships, as the converter's
// file list shows it (test-output/listview_<skin>_hot.png and _pressed.png),
// for a person to look at: files with their progress, a sorted column, one
// column hot and then one pressed.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "ShippedSkinManager.h"
#include "ShippedSkins.h"
#include "WinePath.h"
#include "sListView.h"
#include "sSkinManager.h"

namespace {

void Settle(HWND Wnd)
{
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(20);
}

TEST(ListViewGallery, EachShippedSkin)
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
        form->SetBounds(60, 60, 400, 230);
        form->Show();
        auto *lv = new TsListView(form.get());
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
        lv->SetParent(form.get());
        lv->Items()->Item(2)->SetSelected(true);
        const HWND header = lv->SkinnedHeader();
        ASSERT_TRUE(header) << name;
        HDITEMA hd{};
        hd.mask = HDI_FORMAT;
        SendMessageA(header, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&hd));
        hd.fmt |= HDF_SORTDOWN;
        SendMessageA(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&hd));
        Settle(form->Handle());

        RECT r{};
        SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
        POINT p{r.left + 20, (r.bottom - r.top) / 2};
        ClientToScreen(header, &p);
        SendMessageA(header, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
        EXPECT_EQ(lv->HotColumn(), 1) << name;
        SaveWindowPng(form->Handle(), "listview_" + name + "_hot");

        SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, (r.bottom - r.top) / 2));
        EXPECT_EQ(lv->PressedColumn(), 0) << name;
        Settle(header);
        SaveWindowPng(form->Handle(), "listview_" + name + "_pressed");
        SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(40, (r.bottom - r.top) / 2));
        form.reset();
        PumpFor(10);
        MessageBoxHook = nullptr;
    }
}

} // namespace
