// The skinned list box against the native one, with the first skin the
// build made.
//
// Prints:
//   listbox_fill_vs_native: R   the time to add 10,000 items through Items
//                               to a shown skinned list box, divided by the
//                               time to add them with LB_ADDSTRING to a shown
//                               native LISTBOX of the same size (median of
//                               several rounds each)
//   listbox_fill_ms: T          the skinned fill alone, in milliseconds
//   listbox_fill_native_ms: T   the native fill alone
//   listbox_scroll_us: T        one page down (WM_VSCROLL SB_PAGEDOWN) in a
//                               shown skinned list box of 10,000 items, until
//                               the window and its skinned bar are repainted
//   listbox_scroll_native_us: T the same in the native list box
//   listbox_scroll_vs_native: R the first over the second
// Both lists are filled as a program fills them, inside an update bracket.
// `bench_lists.exe N` takes N items instead of 10,000 for a quick look.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "BenchUtils.h"
#include "BuildFiles.h"
#include "Forms.h"
#include "sSkinManager.h"
#include "sVornicListBox.h"

using bench::Median;
using bench::Seconds;

namespace {

int Items = 10000;

std::string SkinsDir() { return WinePath(LUMETRA_SKINS_DIR); }

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::vector<std::string> Texts()
{
    std::vector<std::string> texts;
    texts.reserve(Items);
    for (int i = 0; i < Items; ++i)
        texts.push_back("Holiday clip " + std::to_string(i) + ".avi");
    return texts;
}

} // namespace

int main(int argc, char **argv)
{
    // A smaller count for a quick look: bench_lists.exe 1000
    if (argc > 1)
        Items = std::max(atoi(argv[1]), 300);
    std::istringstream list(ReadWholeFile(SkinsDir() + "\\skins.txt"));
    std::string name;
    std::getline(list, name);
    if (name.empty()) {
        std::fprintf(stderr, "bench_lists: no skins in %s\n", SkinsDir().c_str());
        return 1;
    }
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    manager.AfterConstruction();
    manager.SetSkinDirectory(SkinsDir() + "\\packed");
    manager.SetSkinName(name);
    if (!manager.SkinData->Active) {
        std::fprintf(stderr, "bench_lists: %s did not load\n", name.c_str());
        return 1;
    }
    FadingForbidden = true;

    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(50, 50, 420, 320);
    auto *skinned = new TsListBox(form.get());
    skinned->AfterConstruction();
    skinned->SetBounds(10, 10, 180, 260);
    skinned->SetParent(form.get());
    form->Show();
    Pump();
    HWND native = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS |
                                      LBS_NOINTEGRALHEIGHT,
                                  210, 10, 180, 260, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!native || !skinned->ScrollWnd()) {
        std::fprintf(stderr, "bench_lists: the lists are not both shown (skinned wrapper %p)\n",
                     static_cast<void *>(skinned->ScrollWnd()));
        return 1;
    }
    SendMessageA(native, WM_SETFONT, WPARAM(skinned->Font()->Handle()), 0);

    const std::vector<std::string> texts = Texts();
    std::vector<double> ours, theirs;
    for (int round = 0; round < 3; ++round) {
        skinned->Items()->Clear();
        SendMessageA(native, LB_RESETCONTENT, 0, 0);
        Pump();
        // As a program fills a list: inside an update bracket, then shown.
        ours.push_back(Seconds([&] {
            skinned->Items()->BeginUpdate();
            for (const std::string &t : texts)
                skinned->Items()->Add(t);
            skinned->Items()->EndUpdate();
            UpdateWindow(skinned->Handle());
            Pump();
        }));
        theirs.push_back(Seconds([&] {
            SendMessageA(native, WM_SETREDRAW, FALSE, 0);
            for (const std::string &t : texts)
                SendMessageA(native, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
            SendMessageA(native, WM_SETREDRAW, TRUE, 0);
            RedrawWindow(native, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
            Pump();
        }));
    }
    if (skinned->Items()->Count() != Items) {
        std::fprintf(stderr, "bench_lists: the skinned list holds %d items\n", skinned->Items()->Count());
        return 1;
    }
    std::printf("listbox_fill_vs_native: %.2f\n", Median(ours) / Median(theirs));
    std::printf("listbox_fill_ms: %.1f\n", Median(ours) * 1e3);
    std::printf("listbox_fill_native_ms: %.1f\n", Median(theirs) * 1e3);

    // One page down, until the list and its bar show it.
    skinned->SetTopIndex(0);
    skinned->Repaint();
    Pump();
    const HWND wnd = skinned->Handle();
    std::vector<double> pages;
    for (int round = 0; round < 101; ++round) {
        if (skinned->TopIndex() > Items - 200) {
            skinned->SetTopIndex(0);
            UpdateWindow(wnd);
            Pump();
        }
        const int top = skinned->TopIndex();
        pages.push_back(Seconds([&] {
            SendMessageA(wnd, WM_VSCROLL, SB_PAGEDOWN, 0);
            RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW);
            GdiFlush();
        }));
        if (skinned->TopIndex() == top) {
            std::fprintf(stderr, "bench_lists: a page down did not scroll\n");
            return 1;
        }
    }
    const double skinnedPage = Median(pages);
    std::printf("listbox_scroll_us: %.1f\n", skinnedPage * 1e6);
    // The same page down in the native list, for the platform's own share.
    pages.clear();
    SendMessageA(native, LB_SETTOPINDEX, 0, 0);
    UpdateWindow(native);
    for (int round = 0; round < 101; ++round) {
        if (SendMessageA(native, LB_GETTOPINDEX, 0, 0) > Items - 200)
            SendMessageA(native, LB_SETTOPINDEX, 0, 0);
        pages.push_back(Seconds([&] {
            SendMessageA(native, WM_VSCROLL, SB_PAGEDOWN, 0);
            RedrawWindow(native, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW);
            GdiFlush();
        }));
    }
    std::printf("listbox_scroll_native_us: %.1f\n", Median(pages) * 1e6);
    std::printf("listbox_scroll_vs_native: %.2f\n", skinnedPage / Median(pages));
    DestroyWindow(native);
    form.reset();
    return 0;
}
