// The colour dialog in one of the converter's stored skins, fading off,
// beside the platform's own:
//   colour_dialog_open_ms: T          from TsColorDialog::Execute to the
//                                     colour form's first complete paint (the
//                                     form made from its description, its
//                                     palettes and HSV area drawn, prepared by
//                                     its skin provider, shown and painted
//                                     whole, children and all)
//   colour_dialog_open_native_ms: T   from ChooseColorA, opened full as the
//                                     skinned form is, to the platform
//                                     dialog's first complete paint (the
//                                     manager's hook leaves it unskinned)
//   colour_dialog_open_vs_native: R   the first over the second
// Each the median of its rounds. An argument "skinned" or "native" runs
// that half alone (for a profile).
#include <windows.h>
#include <commdlg.h>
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
constexpr UINT NativeProbeMessage = WM_APP + 2;
HWND probeWnd = nullptr;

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
    if (Msg == NativeProbeMessage) {
        // The platform dialog, shown: painted at once, then cancelled.
        HWND dialog = reinterpret_cast<HWND>(LParam);
        if (!IsWindowVisible(dialog)) {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); // not painted: the round counts as failed
            return 0;
        }
        RedrawWindow(dialog, nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
        GdiFlush();
        painted = bench::Now();
        bench::ToggleCounting();
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    if (Msg != ProbeMessage)
        return DefWindowProcA(Wnd, Msg, WParam, LParam);
    if (TsColorDialogForm *f = OpenColorForm()) {
        if (!IsWindowVisible(f->Handle())) {
            f->SetModalResult(mrCancel); // not painted: the round counts as failed
            return 0;
        }
        RedrawWindow(f->Handle(), nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
        GdiFlush();
        painted = bench::Now();
        bench::ToggleCounting();
        f->SetModalResult(mrCancel);
    }
    return 0;
}

struct TShowProbe {
    HWND probe;
    void Shown(TObject *) { PostMessageA(probe, ProbeMessage, 0, 0); }
};

// The platform dialog's hook: once it is being shown, the probe hears of it
// from the dialog's modal loop. (Made, at WM_INITDIALOG, it is still hidden:
// the modal loop shows it only when its queue is empty, and a probe posted
// then would often take the paint of a window not yet on screen.)
UINT_PTR CALLBACK NativeHook(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM)
{
    if (Msg == WM_INITDIALOG)
        return TRUE;
    if (Msg == WM_SHOWWINDOW && WParam)
        PostMessageA(probeWnd, NativeProbeMessage, 0, reinterpret_cast<LPARAM>(Wnd));
    return FALSE;
}

// The median time of OpenRounds runs of Open, each from its call to the
// paint the probe took; negative when a dialog did not paint.
template <class F> double Opens(F &&Open)
{
    std::vector<double> times;
    for (int i = 0; i < OpenRounds; ++i) {
        painted = 0;
        started = bench::Now();
        bench::ToggleCounting();
        Open();
        if (painted == 0)
            return -1;
        times.push_back(painted - started);
    }
    return Median(times);
}

} // namespace

int main(int argc, char **argv)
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
    probeWnd = probe;
    TShowProbe shown{probe};
    const std::string only = argc > 1 ? argv[1] : "";

    double ours = 0, theirs = 0;
    if (only.empty() || only == "skinned") {
        TsColorDialog dialog(nullptr);
        dialog.SetColor(TColor(0x3060C0));
        dialog.OnShow = TNotifyEvent(&shown, &TShowProbe::Shown);
        ours = Opens([&] { dialog.Execute(); });
    }
    if (only.empty() || only == "native") {
        // The platform's own dialog, as a program without the library shows
        // it: the manager's hook leaves the system's dialogs alone.
        manager.SkinningRules.Exclude(srStdDialogs);
        COLORREF custom[16];
        for (COLORREF &c : custom)
            c = RGB(255, 255, 255);
        theirs = Opens([&] {
            CHOOSECOLORA cc{};
            cc.lStructSize = sizeof(cc);
            cc.rgbResult = 0x3060C0;
            cc.lpCustColors = custom;
            cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
            cc.lpfnHook = NativeHook;
            ChooseColorA(&cc);
        });
    }
    if (ours < 0 || theirs < 0) {
        std::fprintf(stderr, "bench_colours: the %s colour dialog did not paint\n", ours < 0 ? "skinned" : "native");
        return 1;
    }
    bench::PrintVsNative("colour_dialog_open", "ms", 1e3, 2, ours, theirs);
    DestroyWindow(probe);
    return 0;
}
