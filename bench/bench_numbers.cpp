// The month calendar and the calculator popup in one of the converter's
// stored skins, fading off:
//   calendar_paint_us: T   a 178 x 139 calendar showing six weeks (August
//                          2026) repainted whole: its face rebuilt from the
//                          skin and its 56 cells drawn over it
//   calc_popup_ms: T       from the calculator edit's button click to the
//                          calculator's first complete paint (made from its
//                          form description, placed, shown, painted)
// Each the median of its rounds.
#include <windows.h>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "Forms.h"
#include "sCalcUnit.h"
#include "sConst.h"
#include "sCurrEdit.h"
#include "sMonthCalendar.h"
#include "sSkinManager.h"

using bench::Median;
using bench::Seconds;

namespace {

constexpr int PaintRounds = 201;
constexpr int PopupRounds = 31;

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

int main()
{
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_numbers"))
        return 1;
    FadingForbidden = true;
    ClockSource = [] { return EncodeDate(2026, 8, 14) + 0.5; };

    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(50, 50, 420, 260);
    auto *cal = new TsMonthCalendar(form.get());
    cal->AfterConstruction();
    cal->SetStartOfWeek(dowMonday);
    cal->SetBounds(10, 10, 178, 139);
    cal->SetParent(form.get());
    auto *edit = bench::Place<TsCalcEdit>(form.get(), form.get(), 220, 10, 140, 21);
    form->Show();
    UpdateWindow(form->Handle());
    Pump();
    if (!cal->SkinData()->Skinned(true)) {
        std::fprintf(stderr, "bench_numbers: the calendar is not skinned\n");
        return 1;
    }
    std::vector<double> paint;
    for (int i = 0; i < PaintRounds; ++i)
        paint.push_back(Seconds([&] {
            cal->SkinData()->BGChanged = true;
            RedrawWindow(cal->Handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            GdiFlush();
        }));
    std::printf("calendar_paint_us: %.1f\n", Median(paint) * 1e6);

    std::vector<double> popup;
    for (int i = 0; i < PopupRounds; ++i) {
        TWinControl *shown = nullptr;
        popup.push_back(Seconds([&] {
            edit->DoClick();
            shown = edit->PopupWindow();
            if (shown)
                RedrawWindow(shown->Handle(), nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
            GdiFlush();
        }));
        if (!shown) {
            std::fprintf(stderr, "bench_numbers: the calculator did not open\n");
            return 1;
        }
        static_cast<TsCalcForm *>(shown)->Close();
        Pump();
    }
    std::printf("calc_popup_ms: %.2f\n", Median(popup) * 1e3);
    form.reset();
    return 0;
}
