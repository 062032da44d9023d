// Wrapped windows with skinned scroll bars in each of the program's skins,
// saved as pictures for a person to look at; the window shows what the
// painter draws, and the bars show their parts.
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "BuildFiles.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "WrapperTestSupport.h"
#include "sSkinManager.h"

using namespace wrappers;

namespace {

std::string SkinsDir() { return WinePath(LUMETRA_SKINS_DIR); }

// One skin name per line; each name is used both to select the skin and to name its saved picture.
std::vector<std::string> SkinNames() { return ReadLines(SkinsDir() + "\\skins.txt"); }

// The manager gets no owner, so the returned pointer alone keeps it alive, and it must outlive
// every wrapper that is given its raw pointer.
std::unique_ptr<TsSkinManager> LoadPacked(const std::string &Name)
{
    // Answers each message box routed through the hook with OK, so none waits for a person; the
    // hook stays set after the return.
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    auto m = std::make_unique<TsSkinManager>(nullptr);
    m->AfterConstruction();
    m->SetSkinDirectory(SkinsDir() + "\\packed");
    m->SetSkinName(Name);
    return m;
}

// The distinct colours of a window rectangle (window coordinates).
std::set<COLORREF> ColoursOf(HWND Wnd, const TRect &R)
{
    std::set<COLORREF> out;
    // The window DC starts at the window's top-left corner and includes the non-client area, where
    // the bars lie; a client DC would not reach them.
    HDC dc = GetWindowDC(Wnd);
    // Every second pixel each way is enough to tell colours apart: a strip 17 wide is read in 9
    // columns.
    for (int y = R.Top; y < R.Bottom; y += 2)
        for (int x = R.Left; x < R.Right; x += 2)
            out.insert(GetPixel(dc, x, y));
    ReleaseDC(Wnd, dc);
    return out;
}

} // namespace

TEST(ScrollBarsLook, EveryProgramSkin)
{
    const std::vector<std::string> names = SkinNames();
    // Pins the length of skins.txt, so adding or removing a skin means changing this number too.
    ASSERT_EQ(names.size(), 6u);
    std::string text;
    // Eighty long lines overflow the edit both ways, which gives both of its bars something to
    // scroll.
    for (int i = 0; i < 80; ++i)
        text += "Line " + std::to_string(i) + " of the source files that are waiting to be converted\r\n";
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        auto manager = LoadPacked(name);
        ASSERT_TRUE(manager->SkinData->Active);
        auto form = state::NewForm();
        form->SetBounds(20, 20, 440, 300);
        form->Show();
        auto child = [&](const char *Class, DWORD Style, int X, int Y, int W, int H, const char *Text) {
            return CreateWindowExA(WS_EX_CLIENTEDGE, Class, Text, WS_CHILD | WS_VISIBLE | Style, X, Y, W, H,
                                   form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
        };
        HWND edit = child("EDIT", ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL, 10, 10, 220, 240,
                          text.c_str());
        HWND list = child("LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 240, 10, 170, 240, "");
        for (int i = 0; i < 40; ++i)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Clip " + std::to_string(i) + ".avi").c_str()));
        // Moves the edit 20 lines down, so its vertical thumb is drawn away from the top arrow.
        SendMessageA(edit, EM_LINESCROLL, 0, 20);
        auto editWnd = NewEkWnd<TekBaseWnd>(edit, nullptr, manager.get(), String("EDIT"), true);
        auto listWnd = NewEkWnd<TekBaseWnd>(list, nullptr, manager.get(), String("EDIT"), true);
        UpdateScrolls(editWnd.get(), true);
        // RDW_UPDATENOW paints frames and children before the call returns, ahead of the picture
        // and the pixel reads.
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(40);
        SaveWindowPng(form->Handle(), "scroll_bars_skin_" + name);

        // Each bar shows more than one colour: arrows, channel and thumb.
        for (HWND wnd : {edit, list}) {
            auto *sb = static_cast<TekScrollWnd *>(Ek_GetScrollWndFromHwnd(wnd));
            ASSERT_NE(sb, nullptr);
            TRect v;
            EK_GetVScrollRect(sb, wnd, v);
            RECT w{};
            GetWindowRect(wnd, &w);
            // From screen to window coordinates, as ColoursOf expects: with the window at left
            // 100, a bar at 300 becomes 200.
            OffsetRect(v, -w.left, -w.top);
            EXPECT_GT(ColoursOf(wnd, v).size(), 2u);
            const TekBarGeometry g = Ek_BarGeometryOf(sb->VertBar.get(), v);
            // A size of 0 would mean the bar has no thumb.
            EXPECT_GT(g.ThumbSize, 0);
        }
        // Wrappers go first, while their windows and the manager still exist, then the controls,
        // then their parent form.
        editWnd.reset();
        listWnd.reset();
        DestroyWindow(edit);
        DestroyWindow(list);
        form.reset();
    }
}
