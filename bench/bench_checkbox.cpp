// The skinned check box's toggle: a click on a 120 x 20 check box of one of
// the converter's stored skins, with fading off, from the click's messages
// (the left button pressed and released over the box) to the box repainted
// in its window with its new glyph (face rebuilt from the skin, copied to
// the window).
//
// Prints the medians of
//   checkbox_toggle_us: T          from WM_LBUTTONDOWN to the repainted box
//   checkbox_toggle_native_us: T   the same click on a native "BUTTON" of
//                                  style BS_AUTOCHECKBOX, of the same size,
//                                  caption and font, on the same form
//   checkbox_toggle_vs_native: R   the first over the second
#include <windows.h>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "Forms.h"
#include "sCheckBox.h"
#include "sConst.h"
#include "sSkinManager.h"

using bench::Median;
using bench::Seconds;

namespace {

constexpr int Rounds = 301;

// The median time of Rounds clicks on Wnd, each one toggling what Checked
// answers; a negative value when a click did not toggle.
template <class F> double Toggles(HWND Wnd, F &&Checked)
{
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        const bool before = Checked();
        times.push_back(Seconds([&] {
            SendMessageA(Wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 10));
            SendMessageA(Wnd, WM_LBUTTONUP, 0, MAKELPARAM(8, 10));
            UpdateWindow(Wnd);
            GdiFlush();
        }));
        if (Checked() == before)
            return -1;
    }
    return Median(times);
}

} // namespace

int main()
{
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_checkbox"))
        return 1;
    FadingForbidden = true;

    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(50, 50, 240, 120);
    auto *box = new TsCheckBox(form.get());
    box->AfterConstruction();
    box->SetAutoSize(false);
    box->SetBounds(20, 20, 120, 20);
    box->SetCaption("Open when done");
    box->SetParent(form.get());
    form->Show();
    UpdateWindow(form->Handle());
    if (!box->SkinData()->Skinned(true)) {
        std::fprintf(stderr, "bench_checkbox: the box is not skinned\n");
        return 1;
    }
    HWND native = CreateWindowExA(0, "BUTTON", "Open when done", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 20, 50, 120,
                                  20, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!native) {
        std::fprintf(stderr, "bench_checkbox: no native check box\n");
        return 1;
    }
    SendMessageA(native, WM_SETFONT, WPARAM(box->Font()->Handle()), 0);
    UpdateWindow(form->Handle());
    const double ours = Toggles(box->Handle(), [&] { return box->Checked(); });
    const double theirs =
        Toggles(native, [&] { return SendMessageA(native, BM_GETCHECK, 0, 0) == BST_CHECKED; });
    if (ours < 0 || theirs < 0) {
        std::fprintf(stderr, "bench_checkbox: a click did not toggle the %s box\n", ours < 0 ? "skinned" : "native");
        return 1;
    }
    bench::PrintVsNative("checkbox_toggle", "us", 1e6, 1, ours, theirs);
    DestroyWindow(native);
    form.reset();
    return 0;
}
