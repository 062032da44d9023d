// The skinned page control's page change and tab strip, in the first of the
// converter's stored skins, with fading off, beside the platform's own.
//
// Prints the medians of
//   tab_switch_ms: T            a click on another tab of a page control of 10
//                               sheets, each holding 20 skinned controls,
//                               until the new sheet and the tabs have
//                               repainted
//   tab_switch_native_ms: T     the same click on the framework's plain page
//                               control with the same sheets of plain controls
//   tab_switch_vs_native: R     the first over the second
//   tab_switch_native_tabs_ms: T  the same click on a native tab control
//                               ("SysTabControl32") with the same tabs, the
//                               old sheet hidden and the new one shown as its
//                               parent does on TCN_SELCHANGE (each sheet a
//                               plain window of 20 native buttons, check
//                               boxes and edits)
//   tab_switch_vs_native_tabs: R  tab_switch_ms over that
//   tabs_paint_us: T            the tab row of 10 tabs repainted
//                               (RepaintTabs): the strip composed again in
//                               the face and copied to the window
//   tabs_paint_native_us: T     the tab row of a native tab control
//                               ("SysTabControl32") of the same size with the
//                               same tabs invalidated and repainted
//   tabs_paint_vs_native: R     the first over the second
//   tabs_paint_native_pages_us: T  the tab row of the framework's plain page
//                               control with the same pages invalidated and
//                               repainted
//   tabs_paint_vs_native_pages: R  tabs_paint_us over that
//   page_face_us: T             the whole face rebuilt from the skin (the page
//                               frame as well) and the strip copied to the
//                               window
//   page_face_vs_native: R      that over tabs_paint_native_us (the native
//                               control keeps no face: its strip repaint is
//                               all it does)
// An argument "skinned" or "native" runs that half alone (for a profile).
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "sButton.h"
#include "sCheckBox.h"
#include "sConst.h"
#include "sEdit.h"
#include "sPageControl.h"
#include "sSkinManager.h"

using bench::Median;
using bench::Place;
using bench::Seconds;

namespace {

constexpr int Sheets = 10;
constexpr int ControlsPerSheet = 20;
constexpr int Rounds = 61;

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A page control of class PC on Form: 10 sheets of class Sheet, each with 20
// buttons, check boxes and edits of the classes given; the first page shown.
template <class PC, class Sheet, class Button, class Check, class Edit> PC *MakePages(TForm *Form)
{
    auto *pc = Place<PC>(Form, Form, 8, 8, 700, 480);
    for (int s = 0; s < Sheets; ++s) {
        auto *sheet = new Sheet(Form);
        sheet->AfterConstruction();
        sheet->SetCaption("Sheet " + std::to_string(s + 1));
        sheet->SetPageControl(pc);
        for (int i = 0; i < ControlsPerSheet; ++i) {
            const int x = 8 + (i % 4) * 170, y = 8 + (i / 4) * 40;
            switch (i % 3) {
            case 0:
                Place<Button>(sheet, Form, x, y, 150, 25)->SetCaption("Button");
                break;
            case 1:
                Place<Check>(sheet, Form, x, y, 150, 20)->SetCaption("Check");
                break;
            default:
                Place<Edit>(sheet, Form, x, y, 150, 21)->SetText("Edit");
                break;
            }
        }
    }
    pc->SetActivePageIndex(0);
    UpdateWindow(Form->Handle());
    Pump();
    return pc;
}

// The median time of Rounds clicks on the next tab, each until the new sheet
// and the tabs have repainted; negative when a click did not change the page.
double Switches(TPageControl *PC)
{
    const HWND wnd = PC->Handle();
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        const int target = (PC->ActivePageIndex() + 1) % Sheets;
        const TRect r = PC->TabRect(PC->Pages(target)->TabIndex());
        const LPARAM at = MAKELPARAM(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
        times.push_back(Seconds([&] {
            SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageA(wnd, WM_LBUTTONUP, 0, at);
            RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
        }));
        if (PC->ActivePageIndex() != target)
            return -1;
        Pump();
    }
    return Median(times);
}

// The median time of Rounds runs of Body, the queue emptied between them.
template <class F> double Repeated(F &&Body)
{
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        times.push_back(Seconds([&] {
            Body();
            GdiFlush();
        }));
        Pump();
    }
    return Median(times);
}

struct TSkinnedTimes {
    double Switch = 0, Strip = 0, Face = 0;
};

// The skinned page control's page change, strip and face; Switch negative
// when a click did not change the page, all zero when the control is not
// skinned.
TSkinnedTimes SkinnedTimes(TForm *Form)
{
    auto *pc = MakePages<TsPageControl, TsTabSheet, TsButton, TsCheckBox, TsEdit>(Form);
    TSkinnedTimes t;
    if (!pc->SkinData()->Skinned(true)) {
        delete pc;
        return t;
    }
    t.Switch = Switches(pc);
    t.Strip = Repeated([&] { pc->RepaintTabs(); });
    const TRect strip = pc->TabsRect();
    const RECT rc{strip.Left, strip.Top, strip.Right, strip.Bottom};
    t.Face = Repeated([&] {
        pc->SkinData()->BGChanged = true;
        RedrawWindow(pc->Handle(), &rc, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    });
    delete pc;
    return t;
}

// A native tab control on Form (of style Style besides a shown child's) with
// the page control's tabs, of the same size and font; nullptr without one.
HWND NativeTabs(TForm *Form, HFONT Font, DWORD Style)
{
    HWND tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | Style, 8, 8, 700, 480, Form->Handle(),
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!tabs)
        return nullptr;
    SendMessageA(tabs, WM_SETFONT, WPARAM(Font), 0);
    for (int s = 0; s < Sheets; ++s) {
        std::string text = "Sheet " + std::to_string(s + 1);
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        SendMessageA(tabs, TCM_INSERTITEMA, WPARAM(s), reinterpret_cast<LPARAM>(&item));
    }
    return tabs;
}

// The strip of a native tab control with the page control's tabs, of the
// same size and font, invalidated and repainted; negative without the control.
double NativeStrip(TForm *Form, HFONT Font)
{
    HWND tabs = NativeTabs(Form, Font, WS_CLIPSIBLINGS);
    if (!tabs)
        return -1;
    UpdateWindow(tabs);
    RECT strip{0, 0, 700, 480};
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&strip));
    strip = RECT{0, 0, 700, strip.top};
    const double t = Repeated([&] { RedrawWindow(tabs, &strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); });
    DestroyWindow(tabs);
    return t;
}

// A native tab control on Form with the page control's tabs, of the same
// size and font, each tab with a sheet of 20 native buttons, check boxes and
// edits; the median time of Rounds clicks on the next tab, each until the new
// sheet and the tabs have repainted, the sheets swapped as the tab control's
// parent does on TCN_SELCHANGE. Negative without the control or when a click
// did not change the tab.
double NativeTabSwitches(TForm *Form, HFONT Font)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND tabs = NativeTabs(Form, Font, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    if (!tabs)
        return -1;
    RECT page{0, 0, 700, 480};
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    std::vector<HWND> sheets;
    for (int s = 0; s < Sheets; ++s) {
        HWND sheet = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (s ? 0 : WS_VISIBLE),
                                     page.left, page.top, page.right - page.left, page.bottom - page.top, tabs, nullptr,
                                     instance, nullptr);
        for (int i = 0; i < ControlsPerSheet; ++i) {
            const int x = 8 + (i % 4) * 170, y = 8 + (i / 4) * 40;
            HWND c = nullptr;
            switch (i % 3) {
            case 0:
                c = CreateWindowExA(0, "BUTTON", "Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, 150, 25, sheet,
                                    nullptr, instance, nullptr);
                break;
            case 1:
                c = CreateWindowExA(0, "BUTTON", "Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, x, y, 150, 20,
                                    sheet, nullptr, instance, nullptr);
                break;
            default:
                c = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "Edit", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, x, y,
                                    150, 21, sheet, nullptr, instance, nullptr);
                break;
            }
            SendMessageA(c, WM_SETFONT, WPARAM(Font), 0);
        }
        sheets.push_back(sheet);
    }
    UpdateWindow(tabs);
    Pump();
    std::vector<double> times;
    bool changed = true;
    for (int i = 0; i < Rounds && changed; ++i) {
        const int old = int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
        const int target = (old + 1) % Sheets;
        RECT r{};
        SendMessageA(tabs, TCM_GETITEMRECT, WPARAM(target), reinterpret_cast<LPARAM>(&r));
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        times.push_back(Seconds([&] {
            SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageA(tabs, WM_LBUTTONUP, 0, at);
            const int now = int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
            if (now >= 0 && now < Sheets && now != old) {
                ShowWindow(sheets[size_t(old)], SW_HIDE);
                ShowWindow(sheets[size_t(now)], SW_SHOW);
            }
            RedrawWindow(tabs, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
        }));
        changed = SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == target;
        Pump();
    }
    DestroyWindow(tabs);
    return changed ? Median(times) : -1;
}

// The strip of the framework's plain page control PC invalidated and
// repainted.
double PlainPageStrip(TPageControl *PC)
{
    const TRect display = PC->DisplayRect();
    const RECT strip{0, 0, PC->Width(), display.Top};
    return Repeated([&] { RedrawWindow(PC->Handle(), &strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); });
}

} // namespace

int main(int argc, char **argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_tabs"))
        return 1;
    FadingForbidden = true;

    auto form = bench::ShownForm(30, 30, 720, 520);
    TSkinnedTimes ours;
    double nativeSwitch = 0, nativeStrip = 0, tabsSwitch = 0, pagesStrip = 0;
    if (only.empty() || only == "skinned") {
        ours = SkinnedTimes(form.get());
        if (ours.Switch == 0) {
            std::fprintf(stderr, "bench_tabs: the page control is not skinned\n");
            return 1;
        }
    }
    if (only.empty() || only == "native") {
        auto *pc = MakePages<TPageControl, TTabSheet, TButton, TCheckBox, TEdit>(form.get());
        nativeSwitch = Switches(pc);
        pagesStrip = PlainPageStrip(pc);
        nativeStrip = NativeStrip(form.get(), pc->Font()->Handle());
        tabsSwitch = NativeTabSwitches(form.get(), pc->Font()->Handle());
        delete pc;
        if (nativeStrip < 0) {
            std::fprintf(stderr, "bench_tabs: no native tab control\n");
            return 1;
        }
    }
    if (ours.Switch < 0 || nativeSwitch < 0 || tabsSwitch < 0) {
        std::fprintf(stderr, "bench_tabs: a click did not change the page\n");
        return 1;
    }
    // A line for each figure measured.
    auto line = [](const char *Name, double Value, int Decimals) {
        if (Value > 0)
            std::printf("%s: %.*f\n", Name, Decimals, Value);
    };
    line("tab_switch_ms", ours.Switch * 1e3, 2);
    line("tab_switch_native_ms", nativeSwitch * 1e3, 2);
    line("tab_switch_vs_native", nativeSwitch > 0 ? ours.Switch / nativeSwitch : 0, 2);
    line("tab_switch_native_tabs_ms", tabsSwitch * 1e3, 2);
    line("tab_switch_vs_native_tabs", tabsSwitch > 0 ? ours.Switch / tabsSwitch : 0, 2);
    line("tabs_paint_us", ours.Strip * 1e6, 1);
    line("tabs_paint_native_us", nativeStrip * 1e6, 1);
    line("tabs_paint_vs_native", nativeStrip > 0 ? ours.Strip / nativeStrip : 0, 2);
    line("tabs_paint_native_pages_us", pagesStrip * 1e6, 1);
    line("tabs_paint_vs_native_pages", pagesStrip > 0 ? ours.Strip / pagesStrip : 0, 2);
    line("page_face_us", ours.Face * 1e6, 1);
    line("page_face_vs_native", nativeStrip > 0 ? ours.Face / nativeStrip : 0, 2);
    form.reset();
    return 0;
}
