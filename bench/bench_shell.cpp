// The skinned shell list view on a folder of many files, with the first skin
// the build made.
//
// Prints:
//   shell_list_10000_ms: T      from pointing a shown skinned shell list at a
//                               folder of 10,000 files (SetRoot) to its first
//                               complete paint, in milliseconds (median of
//                               several rounds)
//   shell_list_vs_findfirst: R  that time over listing the same folder with
//                               FindFirstFile / FindNextFile alone
// `bench_shell.exe N` takes N files instead of 10,000 for a quick look. The
// folder is made under the temporary folder and removed afterwards.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "BuildFiles.h"
#include "Forms.h"
#include "SysUtils.h"
#include "ekShellCtrls.h"
#include "sSkinManager.h"

using bench::Median;
using bench::Seconds;

namespace {

int Files = 10000;

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

int ListWithFindFirst(const std::string &Folder)
{
    int count = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((Folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
        count += (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1)
        Files = std::max(atoi(argv[1]), 100);
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_shell"))
        return 1;
    FadingForbidden = true;
    const bench::TScratchFolder folder("bench_shell", Files);
    char empty[MAX_PATH];
    GetTempPathA(MAX_PATH, empty);

    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(50, 50, 520, 420);
    auto *shell = new TsShellListView(form.get());
    shell->AfterConstruction();
    shell->SetBounds(10, 10, 480, 360);
    shell->SetViewStyle(vsReport);
    shell->SetParent(form.get());
    form->Show();
    Pump();

    std::vector<double> ours, theirs;
    for (int round = 0; round < 5; ++round) {
        // Away to a small folder, then timed back to the big one.
        shell->SetRoot(empty);
        Pump();
        ours.push_back(Seconds([&] {
            shell->SetRoot(folder.Path());
            UpdateWindow(shell->Handle());
            Pump();
        }));
        int found = 0;
        theirs.push_back(Seconds([&] { found = ListWithFindFirst(folder.Path()); }));
        if (found != Files || shell->Items()->Count() != Files) {
            std::fprintf(stderr, "bench_shell: %d files found, %d listed, %d made\n", found,
                         shell->Items()->Count(), Files);
            return 1;
        }
    }
    std::printf("shell_list_%d_ms: %.1f\n", Files, Median(ours) * 1e3);
    std::printf("shell_list_vs_findfirst: %.1f\n", Median(ours) / Median(theirs));
    form.reset();
    return 0;
}
