// The gauge's step and the scroll box's page, in the first of the
// converter's stored skins, fading off.
//
// Prints the medians of
//   gauge_step_us: T         from setting Progress one percent higher on a
//                            200 x 20 horizontal gauge to the gauge repainted
//                            on its form
//   scrollbox_scroll_ms: T   one page down (WM_VSCROLL, SB_PAGEDOWN) of a
//                            skinned scroll box holding 200 skinned panels,
//                            until every child that shows has repainted
// An argument "gauge" or "scroll" runs that one alone.
#include <windows.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "Forms.h"
#include "sConst.h"
#include "sGauge.h"
#include "sPanel.h"
#include "sScrollBox.h"
#include "sSkinManager.h"

using bench::Median;
using bench::Place;
using bench::Seconds;

namespace {

constexpr int GaugeRounds = 501;
constexpr int ScrollRounds = 61;
constexpr int Children = 200;

double GaugeStep(TForm *Form)
{
    auto *gauge = Place<TsGauge>(Form, Form, 20, 20, 200, 20);
    gauge->SetProgress(0);
    UpdateWindow(Form->Handle());
    std::vector<double> times;
    for (int i = 0; i < GaugeRounds; ++i) {
        const int next = gauge->Progress() == 100 ? 0 : gauge->Progress() + 1;
        times.push_back(Seconds([&] {
            gauge->SetProgress(next);
            GdiFlush();
        }));
    }
    delete gauge;
    return Median(times);
}

double ScrollPage(TForm *Form)
{
    auto *box = Place<TsScrollBox>(Form, Form, 20, 60, 300, 400);
    for (int i = 0; i < Children; ++i) {
        auto *p = Place<TsPanel>(box, Form, 8, i * 34, 240, 30);
        p->SetCaption("A skinned panel");
    }
    UpdateWindow(Form->Handle());
    const HWND wnd = box->Handle();
    std::vector<double> times;
    for (int i = 0; i < ScrollRounds; ++i) {
        if (box->VertScrollBar()->Position() >= box->VertScrollBar()->MaxPosition()) {
            SendMessageA(wnd, WM_VSCROLL, SB_TOP, 0);
            UpdateWindow(wnd);
        }
        times.push_back(Seconds([&] {
            SendMessageA(wnd, WM_VSCROLL, SB_PAGEDOWN, 0);
            GdiFlush();
        }));
    }
    return Median(times);
}

} // namespace

int main(int argc, char **argv)
{
    // One of "gauge" and "scroll" runs that measurement alone (for a
    // profile of one).
    const std::string only = argc > 1 ? argv[1] : "";
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_bars"))
        return 1;
    FadingForbidden = true;

    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(50, 50, 400, 520);
    form->Show();
    UpdateWindow(form->Handle());
    if (only.empty() || only == "gauge")
        std::printf("gauge_step_us: %.1f\n", GaugeStep(form.get()) * 1e6);
    if (only.empty() || only == "scroll")
        std::printf("scrollbox_scroll_ms: %.2f\n", ScrollPage(form.get()) * 1e3);
    form.reset();
    return 0;
}
