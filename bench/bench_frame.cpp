// The skinned frame of a 640 x 580 form with a menu line: a full rebuild of
// the cached frame (PaintAll, title, buttons, menu line) followed by its copy
// to the window, against one BitBlt of the whole window area.
//
// Prints
//   frame_paint_us: T     (median time of one full frame repaint, microseconds)
//   frame_vs_bitblt: R    (that time over one BitBlt of the window's size)
//   frame_hover_full_rebuilds: N   (whole-frame rebuilds while the mouse crosses
//                                   the title: 0, only buttons are repainted)
//   frame_hover_button_repaints: N (button state changes on that way)
//   frame_sizing_step_us: T  (median time of one step of a size loop: the
//                             window 8 pixels larger or smaller, its cover
//                             put up and taken down, everything it posts
//                             handled)
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "BenchUtils.h"
#include "BuildFiles.h"
#include "Forms.h"
#include "Menus.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

using bench::Median;
using bench::Seconds;

namespace {

constexpr int Rounds = 15;
constexpr int Repeats = 20;

TMenuItem *Item(TComponent *Owner, const char *Caption)
{
    auto *item = new TMenuItem(Owner);
    item->SetCaption(Caption);
    return item;
}

} // namespace

int main()
{
    auto *manager = new TsSkinManager(nullptr);
    manager->AfterConstruction();
    manager->SetSkinDirectory(WinePath(LUMETRA_SKINS_DIR) + "\\packed");
    manager->SetSkinName("Glacier");
    if (!manager->SkinData->Active) {
        std::fprintf(stderr, "bench_frame: the skin did not load\n");
        return 1;
    }
    auto *form = new TForm(Application, 0);
    form->AfterConstruction();
    form->SetPosition(poDesigned);
    form->SetBounds(40, 40, 640, 580);
    form->SetCaption("Video converter");
    auto *menu = new TMainMenu(form);
    for (const char *c : {"&File", "&Edit", "&Profiles", "&Help"})
        menu->Items()->Add(Item(menu, c));
    form->SetMenu(menu);
    auto *provider = new TsSkinProvider(form);
    provider->AfterConstruction();
    form->Show();
    Application->ProcessMessages();

    HWND wnd = form->WindowHandle();
    HDC dc = GetWindowDC(wnd);
    std::vector<double> frame, blit;
    HDC cache = provider->SkinData()->FCacheBmp->Canvas()->Handle();
    for (int r = 0; r < Rounds; ++r) {
        frame.push_back(Seconds([&] {
            for (int i = 0; i < Repeats; ++i) {
                provider->SkinData()->BGChanged = true;
                provider->MenuChanged = true;
                provider->PaintCaption(dc);
            }
            GdiFlush();
        }) / Repeats);
        blit.push_back(Seconds([&] {
            for (int i = 0; i < Repeats; ++i)
                BitBlt(dc, 0, 0, 640, 580, cache, 0, 0, SRCCOPY);
            GdiFlush();
        }) / Repeats);
    }
    ReleaseDC(wnd, dc);
    const double f = Median(frame), b = Median(blit);

    // The mouse crossing the title from the left to the close button: each
    // hit test repaints at most the buttons whose state changed.
    int repaints = 0, changes = 0, last = 0;
    RECT wr{};
    GetWindowRect(wnd, &wr);
    const int y = (provider->ButtonClose.Rect.Top + provider->ButtonClose.Rect.Bottom) / 2;
    for (int x = 40; x < 640 - 8; x += 2) {
        const bool clean = !provider->SkinData()->BGChanged;
        SendMessageA(wnd, WM_NCHITTEST, 0, MAKELPARAM(wr.left + x, wr.top + y));
        if (provider->CurHT != last) {
            changes += (last != 0) + (provider->CurHT != 0);
            last = provider->CurHT;
        }
        repaints += clean && provider->SkinData()->BGChanged;
    }
    // A size loop as a dragged border makes it: the window 8 pixels larger,
    // then smaller again, each step handled until nothing waits.
    std::vector<double> steps;
    SendMessageA(wnd, WM_ENTERSIZEMOVE, 0, 0);
    for (int i = 0; i < 4 * Rounds; ++i) {
        const int grow = i % 2 ? 0 : 8;
        steps.push_back(Seconds([&] {
            SetWindowPos(wnd, nullptr, 0, 0, 640 + grow, 580 + grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            for (MSG msg; PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }));
    }
    SendMessageA(wnd, WM_EXITSIZEMOVE, 0, 0);
    Application->ProcessMessages();

    std::printf("frame_paint_us: %.1f\n", f * 1e6);
    std::printf("frame_vs_bitblt: %.2f\n", b > 0 ? f / b : 0.0);
    std::printf("frame_hover_full_rebuilds: %d\n", repaints);
    std::printf("frame_hover_button_repaints: %d\n", changes);
    std::printf("frame_sizing_step_us: %.0f\n", Median(steps) * 1e6);
    delete form;
    delete manager;
    return 0;
}
