// The gauge's step and the scroll box's page, in the first of the
// converter's stored skins, fading off.
//
// Prints the medians of
//   gauge_step_us: T                from setting Progress one percent higher
//                                   on a 200 x 20 horizontal gauge to the
//                                   gauge repainted on its form
//   gauge_step_native_us: T         the same step (PBM_SETPOS) of a native
//                                   progress bar ("msctls_progress32") of the
//                                   same size on the same form
//   gauge_step_vs_native: R         the first over the second
//   scrollbox_scroll_ms: T          one page down (WM_VSCROLL, SB_PAGEDOWN) of
//                                   a skinned scroll box holding 200 skinned
//                                   panels, until every child that shows has
//                                   repainted
//   scrollbox_scroll_native_ms: T   the same in the framework's plain scroll
//                                   box holding 200 plain panels
//   scrollbox_scroll_vs_native: R   the first over the second
// An argument "gauge" or "scroll" runs that one alone, "gauge-native" or
// "scroll-native" its plain half alone (for a profile of one).
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Forms_ScrollBox.h"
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

// The median time of GaugeRounds steps of one percent, each Step(next
// percent) until the bar shows it.
template <class F> double GaugeSteps(HWND Host, F &&Step)
{
    UpdateWindow(Host);
    std::vector<double> times;
    int percent = 0;
    for (int i = 0; i < GaugeRounds; ++i) {
        percent = percent == 100 ? 0 : percent + 1;
        times.push_back(Seconds([&] {
            Step(percent);
            UpdateWindow(Host);
            GdiFlush();
        }));
    }
    return Median(times);
}

double GaugeStep(TForm *Form)
{
    auto *gauge = Place<TsGauge>(Form, Form, 20, 20, 200, 20);
    gauge->SetProgress(0);
    const double t = GaugeSteps(Form->Handle(), [&](int Percent) { gauge->SetProgress(Percent); });
    delete gauge;
    return t;
}

double NativeGaugeStep(TForm *Form)
{
    HWND bar = CreateWindowExA(0, "msctls_progress32", "", WS_CHILD | WS_VISIBLE, 20, 20, 200, 20, Form->Handle(),
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!bar)
        return -1;
    SendMessageA(bar, PBM_SETRANGE32, 0, 100);
    SendMessageA(bar, PBM_SETPOS, 0, 0);
    const double t = GaugeSteps(bar, [&](int Percent) { SendMessageA(bar, PBM_SETPOS, WPARAM(Percent), 0); });
    DestroyWindow(bar);
    return t;
}

// The median time of ScrollRounds pages down in Box (holding its panels),
// each until the box and every child that shows have repainted; back to the
// top (untimed) at the end.
double ScrollPages(TScrollingWinControl *Box)
{
    UpdateWindow(Box->Parent()->Handle());
    const HWND wnd = Box->Handle();
    std::vector<double> times;
    for (int i = 0; i < ScrollRounds; ++i) {
        if (Box->VertScrollBar()->Position() >= Box->VertScrollBar()->MaxPosition()) {
            SendMessageA(wnd, WM_VSCROLL, SB_TOP, 0);
            RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        times.push_back(Seconds([&] {
            SendMessageA(wnd, WM_VSCROLL, SB_PAGEDOWN, 0);
            RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
        }));
    }
    return Median(times);
}

// Box filled with 200 panels of class Panel, paged down.
template <class Box, class Panel> double ScrollPage(TForm *Form)
{
    auto *box = Place<Box>(Form, Form, 20, 60, 300, 400);
    for (int i = 0; i < Children; ++i) {
        auto *p = Place<Panel>(box, Form, 8, i * 34, 240, 30);
        p->SetCaption("A panel");
    }
    const double t = ScrollPages(box);
    delete box;
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_bars"))
        return 1;
    FadingForbidden = true;

    auto form = bench::ShownForm(50, 50, 400, 520);
    auto wanted = [&](const char *Name) { return only.empty() || only == Name; };
    double gauge = 0, gaugeNative = 0, scroll = 0, scrollNative = 0;
    if (wanted("gauge"))
        gauge = GaugeStep(form.get());
    if (wanted("gauge-native"))
        gaugeNative = NativeGaugeStep(form.get());
    if (wanted("scroll"))
        scroll = ScrollPage<TsScrollBox, TsPanel>(form.get());
    if (wanted("scroll-native"))
        scrollNative = ScrollPage<TScrollBox, TPanel>(form.get());
    if (gaugeNative < 0) {
        std::fprintf(stderr, "bench_bars: no native progress bar\n");
        return 1;
    }
    bench::PrintVsNative("gauge_step", "us", 1e6, 1, gauge, gaugeNative);
    bench::PrintVsNative("scrollbox_scroll", "ms", 1e3, 2, scroll, scrollNative);
    form.reset();
    return 0;
}
