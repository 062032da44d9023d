// The skinned page control's page change and tab strip, in the first of the
// converter's stored skins, with fading off.
//
// Prints the median of
//   tab_switch_ms: T   a click on another tab of a page control of 10 sheets,
//                      each holding 20 skinned controls, until the new sheet
//                      and the tabs have repainted
//   tabs_paint_us: T   the tab row of 10 tabs repainted (RepaintTabs): the
//                      strip composed again in the face and copied to the
//                      window
//   page_face_us: T    the whole face rebuilt from the skin (the page frame
//                      as well) and the strip copied to the window
#include <windows.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "Forms.h"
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

} // namespace

int main()
{
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_tabs"))
        return 1;
    FadingForbidden = true;

    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(30, 30, 720, 520);
    auto *pc = Place<TsPageControl>(form.get(), form.get(), 8, 8, 700, 480);
    for (int s = 0; s < Sheets; ++s) {
        auto *sheet = new TsTabSheet(form.get());
        sheet->AfterConstruction();
        sheet->SetCaption("Sheet " + std::to_string(s + 1));
        sheet->SetPageControl(pc);
        for (int i = 0; i < ControlsPerSheet; ++i) {
            const int x = 8 + (i % 4) * 170, y = 8 + (i / 4) * 40;
            switch (i % 3) {
            case 0:
                Place<TsButton>(sheet, form.get(), x, y, 150, 25)->SetCaption("Button");
                break;
            case 1:
                Place<TsCheckBox>(sheet, form.get(), x, y, 150, 20)->SetCaption("Check");
                break;
            default:
                Place<TsEdit>(sheet, form.get(), x, y, 150, 21)->SetText("Edit");
                break;
            }
        }
    }
    pc->SetActivePageIndex(0);
    form->Show();
    UpdateWindow(form->Handle());
    if (!pc->SkinData()->Skinned(true)) {
        std::fprintf(stderr, "bench_tabs: the page control is not skinned\n");
        return 1;
    }
    const HWND wnd = pc->Handle();
    auto pump = [] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    };
    pump();

    std::vector<double> switches;
    for (int i = 0; i < Rounds; ++i) {
        const int target = (pc->ActivePageIndex() + 1) % Sheets;
        const TRect r = pc->TabRect(pc->Pages(target)->TabIndex());
        const LPARAM at = MAKELPARAM(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
        switches.push_back(Seconds([&] {
            SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageA(wnd, WM_LBUTTONUP, 0, at);
            RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
        }));
        if (pc->ActivePageIndex() != target) {
            std::fprintf(stderr, "bench_tabs: the click did not change the page\n");
            return 1;
        }
        pump();
    }

    std::vector<double> strips;
    for (int i = 0; i < Rounds; ++i) {
        strips.push_back(Seconds([&] {
            pc->RepaintTabs();
            GdiFlush();
        }));
        pump();
    }
    std::vector<double> faces;
    const TRect strip = pc->TabsRect();
    const RECT rc{strip.Left, strip.Top, strip.Right, strip.Bottom};
    for (int i = 0; i < Rounds; ++i) {
        faces.push_back(Seconds([&] {
            pc->SkinData()->BGChanged = true;
            RedrawWindow(wnd, &rc, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            GdiFlush();
        }));
        pump();
    }
    std::printf("tab_switch_ms: %.2f\n", Median(switches) * 1e3);
    std::printf("tabs_paint_us: %.1f\n", Median(strips) * 1e6);
    std::printf("page_face_us: %.1f\n", Median(faces) * 1e6);
    form.reset();
    return 0;
}
