// Skinned scroll bars: painting a wrapped window's non-client bar.
//
// Prints the median over several rounds of the time of one message:
//   scroll_ncpaint_us: T        one WM_NCPAINT of a window whose whole
//                               non-client area is a skinned 17 x 400 vertical
//                               bar with both arrows and the thumb (a program skin)
//   scroll_ncpaint_moved_us: T  the same after the thumb moved, so the bar is
//                               composed again
#include <windows.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "BenchUtils.h"
#include "BuildFiles.h"
#include "Forms.h"
#include "ekSBUtils.h"
#include "sSkinManager.h"

using bench::Median;
using bench::Seconds;

namespace {

std::string SkinsDir() { return WinePath(LUMETRA_SKINS_DIR); }

LRESULT CALLBACK HostProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    return DefWindowProcA(Wnd, Msg, WParam, LParam);
}

HWND Make(const char *Class, DWORD Style, HWND Parent, int X, int Y, int W, int H)
{
    return CreateWindowExA(0, Class, "", Style, X, Y, W, H, Parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

} // namespace

int main()
{
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    const std::vector<std::string> names = ReadLines(SkinsDir() + "\\skins.txt");
    const std::string name = names.empty() ? std::string() : names.front();
    auto manager = std::make_unique<TsSkinManager>(nullptr);
    manager->AfterConstruction();
    manager->SetSkinDirectory(SkinsDir() + "\\packed");
    manager->SetSkinName(name);
    if (!manager->SkinData->Active) {
        std::fprintf(stderr, "bench_scroll: the skin %s did not load\n", name.c_str());
        return 1;
    }

    bench::RegisterHostClass("EkBenchScroll", HostProc);
    HWND host = Make("EkBenchScroll", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 100, 420);
    HWND wnd = Make("EkBenchScroll", WS_CHILD | WS_VISIBLE | WS_VSCROLL, host, 10, 10, 17, 400);
    if (!host || !wnd)
        return 1;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 30;
    SetScrollInfo(wnd, SB_VERT, &si, FALSE);
    auto sb = NewEkWnd<TekScrollWnd>(wnd, nullptr, manager.get(), String("EDIT"), true);
    TRect bar;
    EK_GetVScrollRect(sb.get(), wnd, bar);
    const TekBarGeometry g = Ek_BarGeometryOf(sb->VertBar.get(), bar);
    if (!sb->VertBar->Visible || bar.Width() != 17 || bar.Height() != 400 || g.ThumbSize == 0) {
        std::fprintf(stderr, "bench_scroll: the bar is not a 17 x 400 bar with a thumb\n");
        return 1;
    }
    constexpr int Calls = 50;
    std::vector<double> times;
    for (int round = 0; round < 21; ++round)
        times.push_back(Seconds([&] {
                            for (int i = 0; i < Calls; ++i)
                                SendMessageA(wnd, WM_NCPAINT, 1, 0);
                        }) /
                        Calls);
    std::printf("scroll_ncpaint_us: %.1f\n", Median(times) * 1e6);
    // The same bar with its thumb one step further each time: composed anew.
    times.clear();
    for (int round = 0; round < 21; ++round)
        times.push_back(Seconds([&] {
                            for (int i = 0; i < Calls; ++i) {
                                SetScrollPos(wnd, SB_VERT, i % 90, FALSE);
                                SendMessageA(wnd, WM_NCPAINT, 1, 0);
                            }
                        }) /
                        Calls);
    std::printf("scroll_ncpaint_moved_us: %.1f\n", Median(times) * 1e6);
    sb.reset();
    DestroyWindow(host);
    return 0;
}
