// A list view the library wraps beside the platform's own, in the first of
// the converter's stored skins, fading off: a framework list view on a
// skinned form (wrapped by the form's control adapter) and a system list
// view wrapped as the dialog hook wraps the one of the open dialog, each
// against a system list view of the same size, columns, items and font on a
// plain window. That one, list and header, is drawn in the classic look the
// wrapped lists are drawn in under the skin (their wrappers switch the
// visual styles off), so that the figures compare the wrapper's work with
// the same list's own.
//
// Prints the medians of
//   listview_paint_us: T           the wrapped framework list (report view,
//                                  three columns, 300 items) painted whole:
//                                  frame, bars, header and the rows that show
//   listview_paint_native_us: T    the same for the system's list view
//   listview_paint_vs_native: R    the first over the second
//   listview_select_us: T          the selection moved one item down, until
//                                  the list shows it
//   listview_select_native_us: T
//   listview_select_vs_native: R
//   listview_scroll_us: T          one line down (WM_VSCROLL SB_LINEDOWN),
//                                  until the list and its bar show it
//   listview_scroll_native_us: T
//   listview_scroll_vs_native: R
//   listview_dialog_paint_us: T    the list wrapped as in a dialog, painted
//                                  whole
//   listview_dialog_paint_vs_native: R  that over listview_paint_native_us
// Each step is timed on each list by turns, so that a slow moment of the
// machine falls on both alike.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Lists.h"
#include "sConst.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

using bench::Median;
using bench::Seconds;

namespace {

constexpr int Items = 300;
constexpr int Rounds = 101;
constexpr int ListW = 360, ListH = 300;
const char *const Columns[] = {"Name", "Size", "Type"};

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::string Cell(int Item, int Column)
{
    switch (Column) {
    case 0: return "Holiday clip " + std::to_string(Item) + ".avi";
    case 1: return std::to_string(1000 + Item * 37) + " KB";
    default: return "Video file";
    }
}

// A system list view on Parent in report view with the columns and items.
HWND NativeList(HWND Parent, HFONT Font)
{
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 10, 10,
                                ListW, ListH, Parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!list)
        return nullptr;
    SetWindowTheme(list, L" ", L" ");
    if (HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)))
        SetWindowTheme(header, L" ", L" ");
    SendMessageA(list, WM_SETFONT, WPARAM(Font), 0);
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = c == 0 ? 160 : 90;
        col.pszText = const_cast<char *>(Columns[c]);
        SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(c), reinterpret_cast<LPARAM>(&col));
    }
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < Items; ++i) {
        std::string text = Cell(i, 0);
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = text.data();
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < 3; ++c) {
            std::string sub = Cell(i, c);
            LVITEMA s{};
            s.iSubItem = c;
            s.pszText = sub.data();
            SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(&s));
        }
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    return list;
}

// A framework list view on Form with the same columns and items.
TListView *FrameworkList(TForm *Form)
{
    auto *lv = new TListView(Form);
    lv->AfterConstruction();
    lv->SetViewStyle(vsReport);
    lv->SetBounds(10, 10, ListW, ListH);
    for (int c = 0; c < 3; ++c) {
        TListColumn *col = lv->Columns()->Add();
        col->SetCaption(Columns[c]);
        col->SetWidth(c == 0 ? 160 : 90);
    }
    lv->SetParent(Form);
    lv->Items()->BeginUpdate();
    for (int i = 0; i < Items; ++i) {
        TListItem *item = lv->Items()->Add();
        item->SetCaption(Cell(i, 0));
        item->SubItems()->Add(Cell(i, 1));
        item->SubItems()->Add(Cell(i, 2));
    }
    lv->Items()->EndUpdate();
    return lv;
}

// The whole list painted: frame, bars, header and rows.
void PaintWhole(HWND List)
{
    RedrawWindow(List, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
}

// The selection moved from the item selected to the next (back to the first
// at the end), as the arrow key moves it, and shown.
void SelectNext(HWND List)
{
    const int at = int(SendMessageA(List, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    const int next = at + 1 < 20 ? at + 1 : 0;
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = 0;
    if (at >= 0)
        SendMessageA(List, LVM_SETITEMSTATE, WPARAM(at), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(List, LVM_SETITEMSTATE, WPARAM(next), reinterpret_cast<LPARAM>(&state));
    RedrawWindow(List, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

// One line down (back to the top near the end), until shown.
void ScrollLine(HWND List)
{
    if (SendMessageA(List, LVM_GETTOPINDEX, 0, 0) > Items - 40)
        SendMessageA(List, LVM_ENSUREVISIBLE, 0, FALSE);
    SendMessageA(List, WM_VSCROLL, SB_LINEDOWN, 0);
    RedrawWindow(List, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

// The medians of Step on Ours and on Theirs, timed by turns.
template <class F> std::pair<double, double> ByTurns(HWND Ours, HWND Theirs, F &&Step)
{
    std::vector<double> ours, theirs;
    for (int i = 0; i < Rounds; ++i) {
        ours.push_back(Seconds([&] { Step(Ours); }));
        theirs.push_back(Seconds([&] { Step(Theirs); }));
        Pump();
    }
    return {Median(ours), Median(theirs)};
}

} // namespace

int main()
{
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_listview"))
        return 1;
    FadingForbidden = true;
    SetCursorPos(1279, 1023); // nothing shows a hot state

    // The platform's list on a plain window.
    bench::RegisterHostClass("ListViewBenchHost", DefWindowProcA);
    HWND host = CreateWindowExA(0, "ListViewBenchHost", "Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 460, 40,
                                ListW + 40, ListH + 60, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);

    // The framework list on a skinned form: the form's adapter wraps it.
    auto form = std::make_unique<TForm>(nullptr, 0);
    form->AfterConstruction();
    form->SetPosition(poDesigned);
    form->SetBounds(40, 40, ListW + 40, ListH + 60);
    TListView *framework = FrameworkList(form.get());
    auto *provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    form->Show();
    SetForegroundWindow(form->Handle());
    bench::PumpUntilPainted();
    const HWND ours = framework->Handle();
    HWND native = NativeList(host, framework->Font()->Handle());
    if (!host || !native || !dynamic_cast<TekListViewWnd *>(Ek_GetScrollWndFromHwnd(ours))) {
        std::fprintf(stderr, "bench_listview: the lists are not both shown (the framework list %s)\n",
                     Ek_GetScrollWndFromHwnd(ours) ? "wrapped" : "not wrapped");
        return 1;
    }
    bench::PumpUntilPainted();
    for (HWND list : {ours, native}) {
        LVITEMA first{};
        first.stateMask = first.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
        PaintWhole(list);
    }

    const auto [paint, paintNative] = ByTurns(ours, native, PaintWhole);
    const auto [select, selectNative] = ByTurns(ours, native, SelectNext);
    const auto [scroll, scrollNative] = ByTurns(ours, native, ScrollLine);

    // A system list wrapped as the dialog hook wraps the open dialog's.
    HWND dialogHost = CreateWindowExA(0, "ListViewBenchHost", "Dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 420,
                                      ListW + 40, ListH + 60, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND dialogList = NativeList(dialogHost, framework->Font()->Handle());
    std::unique_ptr<TekListViewWnd> wrapper;
    {
        ekDlgMode = true;
        wrapper = NewEkWnd<TekListViewWnd>(dialogList, nullptr, &manager, String("EDIT"), true);
        ekDlgMode = false;
    }
    PaintWhole(dialogList);
    const auto [dialogPaint, dialogNative] = ByTurns(dialogList, native, PaintWhole);

    bench::PrintVsNative("listview_paint", "us", 1e6, 1, paint, paintNative);
    bench::PrintVsNative("listview_select", "us", 1e6, 1, select, selectNative);
    bench::PrintVsNative("listview_scroll", "us", 1e6, 1, scroll, scrollNative);
    std::printf("listview_dialog_paint_us: %.1f\n", dialogPaint * 1e6);
    std::printf("listview_dialog_paint_vs_native: %.2f\n", dialogPaint / dialogNative);

    wrapper.reset();
    DestroyWindow(dialogHost);
    DestroyWindow(host);
    form.reset();
    Pump();
    return 0;
}
