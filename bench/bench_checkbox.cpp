// The skinned check box's toggle: a click on a 120 x 20 check box of one of
// the converter's stored skins, with fading off, from the click's messages
// (the left button pressed and released over the box) to the box repainted
// in its window with its new glyph (face rebuilt from the skin, copied to
// the window).
//
// Prints the median of
//   checkbox_toggle_us: T   from WM_LBUTTONDOWN to the repainted box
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

} // namespace

int main()
{
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_checkbox"))
        return 1;
    FadingForbidden = true;

    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(50, 50, 240, 100);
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
    const HWND wnd = box->Handle();
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        const bool before = box->Checked();
        times.push_back(Seconds([&] {
            SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 10));
            SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(8, 10));
            UpdateWindow(wnd);
            GdiFlush();
        }));
        if (box->Checked() == before) {
            std::fprintf(stderr, "bench_checkbox: the click did not toggle the box\n");
            return 1;
        }
    }
    std::printf("checkbox_toggle_us: %.1f\n", Median(times) * 1e6);
    form.reset();
    return 0;
}
