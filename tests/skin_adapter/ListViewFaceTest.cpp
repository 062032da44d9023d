// The face of a wrapped list view (the cached image its frame is copied
// from): a framework list view wrapped by its form's adapter, and a system
// list view wrapped as the dialog hook wraps the open dialog's. The face is
// built again only when what it is painted from changed (its size, its view,
// the skin), never for a selection change, the mouse going over the rows and
// the header, or a scroll step; after each of them the screen shows what a
// full repaint of the list, its face built anew, shows.
//
// Builds are seen through a mark put in the middle of the face, where only a
// build paints (the frame copied from the face lies around it).
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "ComCtrls.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ProviderFixture.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Lists.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"

using namespace forms;

namespace {

// A colour no skin gives a list's face.
constexpr TColor FaceMark = 0x03FE01;

// A wrapped list on its form: its window, the wrapper's skin state (looked
// up each time: a new skin may give the list a new wrapper), and two
// changes of what its face is painted from.
struct TWrappedList {
    std::string Name;
    HWND Wnd = nullptr;
    std::function<TsCommonData *()> SkinData;
    // Makes the list larger by (DX, DY).
    std::function<void(int, int)> Grow;
};

// The list's view changed by its window's style, report to list, as the
// owner of a foreign list changes it.
void ToListView(HWND List)
{
    const LONG_PTR style = GetWindowLongPtrA(List, GWL_STYLE);
    SetWindowLongPtrA(List, GWL_STYLE, (style & ~LONG_PTR(LVS_TYPEMASK)) | LVS_LIST);
}

// Report-view columns and items for a framework list view.
void FillFramework(TListView *List)
{
    for (const char *caption : {"Name", "Size", "Type"}) {
        TListColumn *c = List->Columns()->Add();
        c->SetCaption(caption);
        c->SetWidth(90);
    }
    for (int i = 0; i < 60; ++i) {
        TListItem *item = List->Items()->Add();
        item->SetCaption("Clip " + std::to_string(i) + ".avi");
        item->SubItems()->Add(std::to_string(100 + i) + " KB");
        item->SubItems()->Add("Video");
    }
}

// The same for a system list view.
void FillNative(HWND List)
{
    int column = 0;
    for (const char *caption : {"Name", "Size", "Type"}) {
        LVCOLUMNA c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH;
        c.cx = 90;
        c.pszText = const_cast<char *>(caption);
        SendMessageA(List, LVM_INSERTCOLUMNA, WPARAM(column++), reinterpret_cast<LPARAM>(&c));
    }
    for (int i = 0; i < 60; ++i) {
        std::string text = "Clip " + std::to_string(i) + ".avi";
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = text.data();
        SendMessageA(List, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// The list's window as the screen shows it.
std::unique_ptr<TBitmap> ListOnScreen(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    auto shot = std::make_unique<TBitmap>(r.right - r.left, r.bottom - r.top, pf24bit);
    HDC screen = GetDC(nullptr);
    BitBlt(shot->Canvas()->Handle(), 0, 0, shot->Width(), shot->Height(), screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return shot;
}

// Pixels of two 24-bit pictures of one size that differ (all where the
// sizes differ).
int DifferingListPixels(TBitmap *A, TBitmap *B)
{
    if (A->Width() != B->Width() || A->Height() != B->Height())
        return A->Width() * A->Height();
    GdiFlush();
    int n = 0;
    for (int y = 0; y < A->Height(); ++y) {
        const auto *a = static_cast<const std::uint8_t *>(A->ScanLine(y));
        const auto *b = static_cast<const std::uint8_t *>(B->ScanLine(y));
        for (int x = 0; x < A->Width(); ++x)
            n += std::memcmp(a + 3 * x, b + 3 * x, 3) != 0;
    }
    return n;
}

void MarkFace(TsCommonData *SkinData)
{
    ASSERT_TRUE(SkinData) << "the list is not wrapped";
    TBitmap *face = SkinData->FCacheBmp.get();
    ASSERT_TRUE(face && !face->Empty());
    SetPixel(face->Canvas()->Handle(), face->Width() / 2, face->Height() / 2, COLORREF(FaceMark));
}

bool FaceMarked(TsCommonData *SkinData)
{
    TBitmap *face = SkinData ? SkinData->FCacheBmp.get() : nullptr;
    return face && !face->Empty() &&
           GetPixel(face->Canvas()->Handle(), face->Width() / 2, face->Height() / 2) == COLORREF(FaceMark);
}

// What the screen shows of the list now is what it shows once the list is
// painted whole, its face built anew.
void ExpectAsAWholeRepaint(const TWrappedList &List, const std::string &After)
{
    const std::unique_ptr<TBitmap> now = ListOnScreen(List.Wnd);
    TsCommonData *data = List.SkinData();
    ASSERT_TRUE(data) << "the list is not wrapped";
    data->BGChanged = true;
    RedrawWindow(List.Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(30);
    const std::unique_ptr<TBitmap> whole = ListOnScreen(List.Wnd);
    const int differing = DifferingListPixels(now.get(), whole.get());
    EXPECT_EQ(differing, 0) << "after " << After;
    if (differing) {
        SaveBitmapPng(now.get(), "listview_face_" + List.Name + "_" + After);
        SaveBitmapPng(whole.get(), "listview_face_" + List.Name + "_" + After + "_whole");
    }
}

// The centre of item Index's row, in screen coordinates.
POINT ItemPoint(HWND List, int Index)
{
    RECT r{};
    r.left = LVIR_LABEL;
    SendMessageA(List, LVM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(List, &p);
    return p;
}

// The steps that leave the face as it is.
void ExpectNoBuildFor(const TWrappedList &List)
{
    struct TStep {
        const char *Name;
        std::function<void()> Do;
    };
    const HWND wnd = List.Wnd;
    const TStep steps[] = {
        {"a click on an item", [&] {
             const POINT p = ItemPoint(wnd, 2);
             MouseMoveToScreen(p.x, p.y);
             MouseLeft(true);
             MouseLeft(false);
             PumpFor(30);
         }},
        {"the arrow key", [&] {
             KeyPress(VK_DOWN);
             KeyPress(VK_DOWN);
             PumpFor(30);
         }},
        {"the selection set", [&] {
             LVITEMA state{};
             state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
             SendMessageA(wnd, LVM_SETITEMSTATE, 7, reinterpret_cast<LPARAM>(&state));
             UpdateWindow(wnd);
             PumpFor(30);
         }},
        {"the mouse over the rows and the header", [&] {
             for (const int item : {0, 3, 5}) {
                 const POINT p = ItemPoint(wnd, item);
                 MouseMoveToScreen(p.x, p.y);
             }
             if (HWND header = FindWindowExA(wnd, nullptr, WC_HEADERA, nullptr)) {
                 RECT h{};
                 GetWindowRect(header, &h);
                 for (int x = h.left + 20; x < h.right; x += 90)
                     MouseMoveToScreen(x, (h.top + h.bottom) / 2);
             }
             const POINT p = ItemPoint(wnd, 4);
             MouseMoveToScreen(p.x, p.y);
             // The header learns the pointer left it from the system's leave
             // tracking, which a loaded machine delivers late: the steps
             // after this one start once no column is hot.
             EXPECT_TRUE(PumpUntil([wnd] {
                 auto *w = dynamic_cast<TekListViewWnd *>(Ek_GetScrollWndFromHwnd(wnd));
                 return !w || w->HotColumn == -1;
             })) << "a column stays hot";
             PumpFor(30);
         }},
        {"a line down", [&] {
             SendMessageA(wnd, WM_VSCROLL, SB_LINEDOWN, 0);
             UpdateWindow(wnd);
             PumpFor(30);
         }},
        {"a page down", [&] {
             SendMessageA(wnd, WM_VSCROLL, SB_PAGEDOWN, 0);
             UpdateWindow(wnd);
             PumpFor(30);
         }},
    };
    SetFocus(wnd);
    PumpFor(30);
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.Name);
        MarkFace(List.SkinData());
        step.Do();
        EXPECT_TRUE(FaceMarked(List.SkinData())) << "the face was built again";
        ExpectAsAWholeRepaint(List, step.Name);
    }
}

// The changes that build the face again.
void ExpectABuildFor(const TWrappedList &List, TsSkinManager *Manager)
{
    struct TChange {
        const char *Name;
        std::function<void()> Do;
    };
    const TChange changes[] = {
        {"a larger list", [&] { List.Grow(40, 30); }},
        {"a smaller list", [&] { List.Grow(-60, -50); }},
        {"another view", [&] { ToListView(List.Wnd); }},
        {"another skin", [&] { Manager->SetSkinName("Fern"); }},
    };
    for (const TChange &change : changes) {
        SCOPED_TRACE(change.Name);
        MarkFace(List.SkinData());
        change.Do();
        PumpFor(60);
        // (A wrapper made anew has a face of its own.)
        EXPECT_FALSE(FaceMarked(List.SkinData())) << "the face was not built again";
        ExpectAsAWholeRepaint(List, change.Name);
    }
}

} // namespace

TEST(WrappedListViewFace, TheAdaptersListBuildsItsFaceOnlyWhenItsLookOrSizeChanges)
{
    auto m = LoadSkin("Ember");
    ASSERT_TRUE(m->SkinData->Active);
    SkinnedForm f(bsSizeable, "Wrapped list");
    f.Form->SetBounds(100, 100, 420, 320);
    // Made after the form shows, the list is wrapped when its window comes.
    auto *list = new TListView(f.Form);
    list->SetViewStyle(vsReport);
    list->SetBounds(10, 10, 300, 200);
    list->SetParent(f.Form);
    FillFramework(list);
    ActivateWindow(f.Wnd());
    Settle();
    const HWND wnd = list->Handle();
    ASSERT_TRUE(dynamic_cast<TekListViewWnd *>(Ek_GetScrollWndFromHwnd(wnd))) << "the adapter did not wrap the list";
    TWrappedList wrapped{"adapter", wnd,
                         [wnd]() -> TsCommonData * {
                             TekMainWnd *w = Ek_GetScrollWndFromHwnd(wnd);
                             return w ? w->SkinData : nullptr;
                         },
                         [list](int DX, int DY) { list->SetBounds(10, 10, list->Width() + DX, list->Height() + DY); }};
    ExpectNoBuildFor(wrapped);
    SaveWindowPng(f.Wnd(), "listview_face_adapter");
    ExpectABuildFor(wrapped, m.get());
}

TEST(WrappedListViewFace, ADialogsListBuildsItsFaceOnlyWhenItsLookOrSizeChanges)
{
    auto m = LoadSkin("Ember");
    ASSERT_TRUE(m->SkinData->Active);
    SkinnedForm f(bsSizeable, "Dialog list");
    f.Form->SetBounds(100, 100, 420, 320);
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 10, 10, 300, 200,
                                f.Wnd(), nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(list);
    SendMessageA(list, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), 0);
    FillNative(list);
    // As the dialog hook wraps a foreign dialog's list.
    ekDlgMode = true;
    std::unique_ptr<TekListViewWnd> wrapper = NewEkWnd<TekListViewWnd>(list, nullptr, m.get(), String("EDIT"), true);
    ekDlgMode = false;
    ActivateWindow(f.Wnd());
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Settle();
    ASSERT_TRUE(wrapper->DlgMode);
    TekListViewWnd *made = wrapper.get();
    TWrappedList wrapped{"dialog", list, [made] { return made->SkinData; },
                         [list](int DX, int DY) {
                             RECT r{};
                             GetWindowRect(list, &r);
                             SetWindowPos(list, nullptr, 0, 0, r.right - r.left + DX, r.bottom - r.top + DY,
                                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                         }};
    ExpectNoBuildFor(wrapped);
    SaveWindowPng(f.Wnd(), "listview_face_dialog");
    ExpectABuildFor(wrapped, m.get());
    wrapper.reset();
}
