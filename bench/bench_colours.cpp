// The colour dialog in one of the converter's stored skins, fading off:
//   colour_dialog_open_ms: T   from TsColorDialog::Execute to the colour
//                              form's first complete paint (the form made
//                              from its description, its palettes and HSV
//                              area drawn, prepared by its skin provider,
//                              shown and painted whole, children and all)
// The median of its rounds.
#include <windows.h>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "Forms.h"
#include "sColorDialog.h"
#include "sConst.h"
#include "sDialogs.h"
#include "sSkinManager.h"

using bench::Median;

namespace {

constexpr int OpenRounds = 21;
constexpr UINT ProbeMessage = WM_APP + 1;

double started = 0;
double painted = 0;

// The colour form shown by the dialog; nullptr when none is.
TsColorDialogForm *OpenColorForm()
{
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto *f = dynamic_cast<TsColorDialogForm *>(Application->Components(i)))
            return f;
    return nullptr;
}

// Heard from the dialog's modal loop: the form is shown; its pending paints
// are made at once, the time taken, and the form closed.
LRESULT CALLBACK ProbeProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg != ProbeMessage)
        return DefWindowProcA(Wnd, Msg, WParam, LParam);
    if (TsColorDialogForm *f = OpenColorForm()) {
        RedrawWindow(f->Handle(), nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
        GdiFlush();
        painted = bench::Now();
        f->SetModalResult(mrCancel);
    }
    return 0;
}

struct TShowProbe {
    HWND probe;
    void Shown(TObject *) { PostMessageA(probe, ProbeMessage, 0, 0); }
};

} // namespace

int main()
{
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_colours"))
        return 1;
    FadingForbidden = true;

    WNDCLASSA wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ColourBenchProbe";
    RegisterClassA(&wc);
    HWND probe = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    TShowProbe shown{probe};

    TsColorDialog dialog(nullptr);
    dialog.SetColor(TColor(0x3060C0));
    dialog.OnShow = TNotifyEvent(&shown, &TShowProbe::Shown);
    std::vector<double> open;
    for (int i = 0; i < OpenRounds; ++i) {
        painted = 0;
        started = bench::Now();
        dialog.Execute();
        if (painted == 0) {
            std::fprintf(stderr, "bench_colours: the colour form did not paint\n");
            return 1;
        }
        open.push_back(painted - started);
    }
    std::printf("colour_dialog_open_ms: %.2f\n", Median(open) * 1e3);
    DestroyWindow(probe);
    return 0;
}
