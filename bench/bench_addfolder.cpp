// The converter's "Add folder" on a folder of 1,000 files: the main form made
// from its description as the program carries it (skinned, shown, framed by
// the dialog hook), then the folder's files added to its source list as the
// menu item adds them once a folder is chosen (the folder dialog is the
// user's time, not the program's).
//
// Prints
//   add_folder_1000_ms: T   (median time from the start of the adding to the
//                            list repainted with the files, no window left
//                            to paint; the list emptied between rounds)
//
// `bench_addfolder.exe N` adds N files instead of 1,000 for a quick look
// (the line still names the 1,000).
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchUtils.h"
#include "Convert.h"
#include "Forms.h"
#include "Mainform.h"
#include "StoHtmlHelp.h"
#include "sSkinProvider.h"

using bench::Median;
using bench::PumpUntilPainted;

namespace {
constexpr int Rounds = 7;
} // namespace

int main(int argc, char **argv)
{
    const int files = argc > 1 ? std::max(atoi(argv[1]), 1) : 1000;
    const bench::TScratchFolder folder("bench_addfolder", files);
    if (folder.Count() != files) {
        std::fprintf(stderr, "bench_addfolder: made %d of %d files in %s\n", folder.Count(), files,
                     folder.Path().c_str());
        return 1;
    }
    ProgramInstance = GetModuleHandleA(nullptr);
    StoHtmlHelpInitialization();
    Application->Initialize();
    SetCursorPos(1279, 1023); // nothing shows a hot state
    Application->CreateForm(MainForm);
    MainForm->Show();
    for (int i = 0; !GetSkinProvider(MainForm) && i < 100; ++i) {
        SetForegroundWindow(MainForm->Handle());
        SetActiveWindow(MainForm->Handle());
        PumpUntilPainted();
    }
    if (!GetSkinProvider(MainForm)) {
        std::fprintf(stderr, "bench_addfolder: the main form was not framed\n");
        return 1;
    }
    TListItems *items = MainForm->sListView1->Items();
    std::vector<double> times;
    // The first round is not counted: what is made once (the list's first
    // rows, fonts) is not the adding's.
    for (int round = 0; round <= Rounds; ++round) {
        items->Clear();
        PumpUntilPainted();
        const double start = bench::Now();
        MainForm->AddFolder(folder.Path());
        const bool painted = PumpUntilPainted();
        const double seconds = bench::Now() - start;
        if (!painted || items->Count() != files) {
            std::fprintf(stderr, "bench_addfolder: %d of %d files listed\n", items->Count(), files);
            return 1;
        }
        if (round > 0)
            times.push_back(seconds);
    }
    MainForm->Hide();
    delete MainForm;
    MainForm = nullptr;
    PumpUntilPainted();
    StoHtmlHelpFinalization();
    std::printf("add_folder_1000_ms: %.2f\n", Median(times) * 1000.0);
    return 0;
}
