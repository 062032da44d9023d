// The month calendar and the calculator popup in one of the converter's
// stored skins, fading off:
//   calendar_paint_us: T          a 178 x 139 calendar showing six weeks
//                                 (August 2026) repainted whole: its face
//                                 rebuilt from the skin and its 56 cells
//                                 drawn over it
//   calendar_paint_native_us: T   the same repaint of a native month
//                                 calendar ("SysMonthCal32") of the same
//                                 size showing the same month
//   calendar_paint_vs_native: R   the first over the second
//   calc_popup_ms: T              from the calculator edit's button click to the
//                                 calculator's first complete paint (made
//                                 from its form description, placed, shown,
//                                 painted)
// Each the median of its rounds. An argument "calendar" or "calendar-native"
// runs that repaint alone (for a profile).
#include <windows.h>
#include <commctrl.h>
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

// The median time of PaintRounds whole repaints of Wnd; Before runs ahead of
// each.
template <class F> double Repaints(HWND Wnd, F &&Before)
{
    std::vector<double> times;
    for (int i = 0; i < PaintRounds; ++i)
        times.push_back(Seconds([&] {
            Before();
            RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            GdiFlush();
        }));
    return Median(times);
}

// A native month calendar at the skinned one's place and size on Parent,
// showing Day with weeks starting on Monday.
HWND NativeCalendar(HWND Parent, const SYSTEMTIME &Day)
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_DATE_CLASSES};
    InitCommonControlsEx(&icc);
    HWND cal = CreateWindowExA(0, MONTHCAL_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 178, 139, Parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    if (!cal)
        return nullptr;
    SendMessageA(cal, MCM_SETFIRSTDAYOFWEEK, 0, 0);
    SendMessageA(cal, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&Day));
    SendMessageA(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&Day));
    return cal;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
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
    auto wanted = [&](const char *Name) { return only.empty() || only == Name; };
    double ours = 0, theirs = 0;
    if (wanted("calendar"))
        ours = Repaints(cal->Handle(), [&] { cal->SkinData()->BGChanged = true; });
    if (wanted("calendar-native")) {
        cal->Hide();
        const SYSTEMTIME day{2026, 8, 5, 14, 12, 0, 0, 0};
        HWND native = NativeCalendar(form->Handle(), day);
        if (!native) {
            std::fprintf(stderr, "bench_numbers: no native month calendar\n");
            return 1;
        }
        UpdateWindow(form->Handle());
        theirs = Repaints(native, [] {});
        DestroyWindow(native);
        cal->Show();
        UpdateWindow(form->Handle());
    }
    bench::PrintVsNative("calendar_paint", "us", 1e6, 1, ours, theirs);
    if (!only.empty()) {
        form.reset();
        return 0;
    }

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
