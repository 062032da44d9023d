// The skinned push button's hover: the pointer enters a 75 x 25 button of one
// of the converter's stored skins, with fading off, and the button repaints
// its hot face in its window (cache rebuilt from the skin, region step,
// copy to the window).
//
// Prints the medians of
//   button_hover_us: T   from CM_MOUSEENTER to the repainted button
//   button_face_us: T    composing the hot face in the cache alone
//   button_copy_us: T    a repaint that only copies the cache to the window
#include <windows.h>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "Forms.h"
#include "sButton.h"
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
    if (!bench::LoadFirstSkin(manager, "bench_button"))
        return 1;
    FadingForbidden = true;

    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(50, 50, 200, 100);
    auto *button = new TsButton(form.get());
    button->AfterConstruction();
    button->SetBounds(20, 20, 75, 25);
    button->SetCaption("Start");
    button->SetParent(form.get());
    form->Show();
    button->Repaint();
    if (!button->SkinData()->Skinned(true)) {
        std::fprintf(stderr, "bench_button: the button is not skinned\n");
        return 1;
    }

    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        button->Perform(CM_MOUSELEAVE);
        times.push_back(Seconds([&] {
            button->Perform(CM_MOUSEENTER);
            GdiFlush();
        }));
        if (button->CurrentState() != 1) {
            std::fprintf(stderr, "bench_button: the button is not hot\n");
            return 1;
        }
    }
    std::printf("button_hover_us: %.1f\n", Median(times) * 1e6);
    // The two halves: composing the hot face in the cache, and a repaint
    // that only copies the cache to the window.
    std::vector<double> face, copy;
    for (int i = 0; i < Rounds; ++i) {
        face.push_back(Seconds([&] {
            button->PrepareCache();
            GdiFlush();
        }));
        copy.push_back(Seconds([&] {
            button->Repaint();
            GdiFlush();
        }));
    }
    std::printf("button_face_us: %.1f\n", Median(face) * 1e6);
    std::printf("button_copy_us: %.1f\n", Median(copy) * 1e6);
    form.reset();
    return 0;
}
