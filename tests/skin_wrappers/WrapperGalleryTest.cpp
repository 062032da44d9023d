// The wrapped edit, combo box with its dropped list, list view with its
// header and tree view in each skin the program ships, saved as pictures for
// a person to look at (test-output/wrappers_<skin>_controls.png and _combo_list.png).
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Forms.h"
#include "NativeWindows.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "ShippedSkinManager.h"
#include "ShippedSkins.h"
#include "WinePath.h"
#include "ekSBUtils_Edits.h"
#include "ekSBUtils_Lists.h"
#include "sSkinManager.h"

using namespace wrappers;

namespace {

// Builds one host window per skin, fills it with native controls, puts the skin wrappers on them
// and saves what they paint. A skin's manager must exist before its wrappers and outlive them, so
// each pass loads, wraps, captures and unwinds in that order. Nothing compares the pictures: the
// test fails on its own just for a missing or inactive skin. The helper here repaints a window
// with its frame and children at once, then pumps messages before a capture.
void Settle(HWND Wnd)
{
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
}

TEST(WrapperGallery, EachShippedSkin)
{
    const auto skins = ShippedSkins(LUMETRA_SKINS_DIR);
    // With no skins the loop would not run and the test would pass without a single picture.
    ASSERT_FALSE(skins.empty());
    for (const auto &name : skins) {
        // Message boxes that go through the hook get OK at once, so none waits for a click.
        MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
        auto manager = LoadShippedSkin(name);
        ASSERT_TRUE(manager->SkinData->Active) << name;
        // Declared after the manager, so it goes out of scope before the manager is freed.
        TScopedValue<TsSkinManager *> def(DefaultManager, manager.get());

        auto host = NewHost(30, 30, 460, 420);
        auto edit = NativeWindow("EDIT", "Output folder\r\nC:\\Videos\\Converted\r\nline 3\r\nline 4\r\nline 5",
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE, WS_EX_CLIENTEDGE, 10,
                                 10, 200, 70, host);
        auto combo = NewCombo(host, 230, 10, 200, 160, CBS_DROPDOWNLIST);
        AddComboItems(combo, {"Apple iPod 320x240 mp4", "Apple iPod or iPhone 480x320 mp4",
                              "Extract audio to aac (copy)", "Plain copy", "Smaller file", "Larger file",
                              "Sound only", "Picture only", "Phone", "Tablet"});
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        auto list = NewListView(host, 10, 100, 300, 150, LVS_REPORT);
        AddColumn(list, 0, "File", 140);
        AddColumn(list, 1, "Progress", 90, LVCFMT_RIGHT);
        AddListItems(list, 30);
        // A sort arrow on the first title, an image beside the second.
        HIMAGELIST images = ImageList_Create(12, 12, ILC_COLOR24, 1, 0);
        HBITMAP square = CreateBitmap(12, 12, 1, 32, nullptr);
        {
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, square);
            RECT r{0, 0, 12, 12};
            HBRUSH green = CreateSolidBrush(RGB(40, 160, 60));
            FillRect(dc, &r, green);
            DeleteObject(green);
            // The bitmap has to leave the DC first: a bitmap still selected into a DC cannot be
            // used reliably by ImageList_Add.
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        ImageList_Add(images, square, nullptr);
        // ImageList_Add copies the pixels, so the bitmap is no longer needed.
        DeleteObject(square);
        SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
        HDITEMA sorted{};
        sorted.mask = HDI_FORMAT;
        // The format is replaced as a whole, so HDF_STRING is repeated to keep the title showing.
        sorted.fmt = HDF_STRING | HDF_SORTUP;
        SendMessageA(HeaderOf(list), HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&sorted));
        HDITEMA imaged{};
        imaged.mask = HDI_FORMAT | HDI_IMAGE;
        // HDF_RIGHT is given again for the same reason: without it the column would lose its right
        // alignment.
        imaged.fmt = HDF_STRING | HDF_IMAGE | HDF_RIGHT;
        imaged.iImage = 0;
        SendMessageA(HeaderOf(list), HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&imaged));
        auto tree = NewTreeView(host, 10, 260, 200, 140, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
        AddTreeItems(tree, "Videos", 12);

        auto e = NewEkWnd<TekEditWnd>(edit.Handle(), nullptr, manager.get(), String("EDIT"), true);
        auto c = NewEkWnd<TekComboBoxWnd>(combo.Handle(), nullptr, manager.get(), String("COMBOBOX"), true);
        auto l = NewEkWnd<TekListViewWnd>(list.Handle(), nullptr, manager.get(), String("EDIT"), true);
        auto t = NewEkWnd<TekTreeViewWnd>(tree.Handle(), nullptr, manager.get(), String("EDIT"), true);
        // Set by hand before painting, so the second title is drawn pressed without a mouse.
        l->PressedColumn = 1;
        Settle(host);
        SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        // The dropped list is a window of its own, not a child of the host, so it needs its own
        // repaint.
        Settle(ComboListOf(combo));
        const std::string prefix = "wrappers_" + name + "_";
        // The four controls together, and the dropped list on its own.
        SaveWindowPng(host, prefix + "controls");
        SaveWindowPng(ComboListOf(combo), prefix + "combo_list");
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        Pump();
        t.reset();
        l.reset();
        // The list view lets go of the images before they are destroyed, so it never holds a dead
        // handle.
        SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
        ImageList_Destroy(images);
        c.reset();
        e.reset();
    }
}

} // namespace
