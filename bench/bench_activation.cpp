// Activation switches of a form maximised over the whole screen, skinned
// (its own skin provider, the first of the converter's stored skins) and
// plain, each against a small plain window that takes the activation from it
// and gives it back.
//
// Prints the medians of
//   activation_switch_ms: T          one switch of the skinned form (made
//                                    inactive, or active again), from the
//                                    call until no window is left to paint
//                                    and the screen has it
//   activation_switch_plain_ms: T    the same for a plain form of that size
//   activation_switch_vs_plain: R    the first over the second
// The two forms are switched by turns, so that a slow moment of the machine
// falls on both alike.
#include <windows.h>
#include <cstdio>
#include <memory>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "Forms.h"
#include "sConst.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

using bench::Median;
using bench::PumpUntilPainted;

namespace {

constexpr int Rounds = 15;

// A form maximised over the screen, with a skin provider when Skinned.
std::unique_ptr<TForm> MaximisedForm(bool Skinned)
{
    auto form = std::make_unique<TForm>(nullptr, 0);
    form->AfterConstruction();
    form->SetPosition(poDesigned);
    form->SetBounds(60, 60, 640, 480);
    form->SetCaption(Skinned ? "Skinned" : "Plain");
    if (Skinned)
        (new TsSkinProvider(form.get()))->AfterConstruction();
    form->SetWindowState(wsMaximized);
    form->Show();
    SetActiveWindow(form->Handle());
    PumpUntilPainted();
    return form;
}

// Seconds from making Wnd active until nothing is left to paint and the
// screen shows it (a question to the display waits for everything sent to
// it before).
double Activate(HWND Wnd)
{
    const double start = bench::Now();
    bench::ToggleCounting();
    SetActiveWindow(Wnd);
    PumpUntilPainted();
    HDC screen = GetDC(nullptr);
    GetPixel(screen, 0, 0);
    ReleaseDC(nullptr, screen);
    bench::ToggleCounting();
    return bench::Now() - start;
}

} // namespace

int main()
{
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_activation"))
        return 1;
    // The plain form and the partner stay as the program made them.
    manager.SkinningRules.Exclude(srStdForms);
    manager.SkinningRules.Exclude(srStdDialogs);
    FadingForbidden = true;
    SetCursorPos(1279, 1023); // nothing shows a hot state

    bench::RegisterHostClass("ActivationBenchPartner", DefWindowProcA);
    HWND partner = CreateWindowExA(WS_EX_TOPMOST, "ActivationBenchPartner", "Partner", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   900, 700, 200, 120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    std::unique_ptr<TForm> skinned = MaximisedForm(true), plain = MaximisedForm(false);
    if (!partner || !IsZoomed(skinned->Handle()) || !IsZoomed(plain->Handle())) {
        std::fprintf(stderr, "bench_activation: the forms are not maximised\n");
        return 1;
    }
    std::vector<double> ours, theirs;
    for (int round = 0; round <= Rounds; ++round)
        for (TForm *form : {skinned.get(), plain.get()}) {
            // Each form comes to the front, then the switches are timed.
            SetWindowPos(form->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            Activate(form->Handle());
            const double away = Activate(partner), back = Activate(form->Handle());
            if (GetActiveWindow() != form->Handle()) {
                std::fprintf(stderr, "bench_activation: the %s form was not made active\n",
                             form == skinned.get() ? "skinned" : "plain");
                return 1;
            }
            if (round == 0)
                continue;
            std::vector<double> &times = form == skinned.get() ? ours : theirs;
            times.push_back(away);
            times.push_back(back);
        }
    std::printf("activation_switch_ms: %.2f\n", Median(ours) * 1e3);
    std::printf("activation_switch_plain_ms: %.2f\n", Median(theirs) * 1e3);
    std::printf("activation_switch_vs_plain: %.2f\n", Median(ours) / Median(theirs));
    skinned.reset();
    plain.reset();
    DestroyWindow(partner);
    PumpUntilPainted();
    return 0;
}
