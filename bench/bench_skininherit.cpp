// Loading skins whose sections inherit from long chains of parents, and a long
// gradient description that many sections inherit, through the skin manager's
// own loading road (a skin folder with only an options file).
//
// Prints (medians of several loads)
//   skin_load_parentclass_800_ms: T    800 sections, each the child of the one before
//   skin_load_parentclass_1600_ms: T   the same with 1600
//   skin_load_ring_800_ms: T           800 sections whose chain comes back to its start
//   skin_load_gradient_5000x100_ms: T  a gradient of 5000 numbers, inherited by 100 sections
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "BenchUtils.h"
#include "SysUtils.h"
#include "sSkinManager.h"

using bench::Median;
using bench::Seconds;

namespace {

constexpr int Rounds = 5;

// Section i names section i - 1 as its parent; the first one holds the keys.
std::string Chain(int Count, bool Ring)
{
    std::string text = "[S0]\r\nCOLOR=255\r\nSHADOWBLUR=2\r\n";
    if (Ring)
        text += "PARENTCLASS=S" + std::to_string(Count - 1) + "\r\n";
    for (int i = 1; i < Count; ++i)
        text += "[S" + std::to_string(i) + "]\r\nPARENTCLASS=S" + std::to_string(i - 1) + "\r\n";
    return text;
}

// One section with a gradient of Numbers numbers, and Children sections
// inheriting it.
std::string Gradient(int Numbers, int Children)
{
    std::string data;
    for (int i = 0; i < Numbers; ++i)
        data += (i ? ";" : "") + std::to_string(i % 5 == 2 ? 20 : 16777215 - i);
    std::string text = "[G0]\r\nGRADIENTPERCENT=50\r\nGRADIENTDATA=" + data + "\r\n";
    for (int i = 1; i < Children; ++i)
        text += "[G" + std::to_string(i) + "]\r\nPARENTCLASS=G0\r\n";
    return text;
}

struct Scratch {
    std::string Dir;
    Scratch()
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        Dir = std::string(temp) + "bench_skininherit_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(Dir.c_str(), nullptr);
    }
    ~Scratch() { ClearDir(Dir); }
    static void ClearDir(const std::string &Path)
    {
        WIN32_FIND_DATAA f;
        HANDLE h = FindFirstFileA((Path + "\\*").c_str(), &f);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = f.cFileName;
                if (name == "." || name == "..")
                    continue;
                const std::string full = Path + "\\" + name;
                if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    ClearDir(full);
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(h, &f));
            FindClose(h);
        }
        RemoveDirectoryA(Path.c_str());
    }
};

// The median time of loading a skin folder of these options; Check sees the
// loaded manager once.
template <class F> double LoadMs(const Scratch &S, const std::string &Name, const std::string &Options, F Check)
{
    const std::string folder = S.Dir + "\\" + Name;
    CreateDirectoryA(folder.c_str(), nullptr);
    FILE *f = std::fopen((folder + "\\Options.dat").c_str(), "wb");
    std::fwrite(Options.data(), 1, Options.size(), f);
    std::fclose(f);
    std::vector<double> times;
    for (int round = 0; round < Rounds; ++round) {
        TsSkinManager manager(nullptr);
        manager.AfterConstruction();
        manager.SetSkinDirectory(S.Dir);
        times.push_back(Seconds([&] { manager.SetSkinName(Name); }));
        if (round == 0 && !Check(manager)) {
            std::fprintf(stderr, "bench_skininherit: %s did not load as expected\n", Name.c_str());
            std::exit(1);
        }
    }
    return Median(times) * 1000.0;
}

} // namespace

int main()
{
    Scratch scratch;
    auto last = [](const TsSkinManager &M, int Count) {
        return M.SkinData->Active && int(M.GeneralData.size()) == Count && M.GeneralData.back().Color == 255 &&
               M.GeneralData.back().ShadowBlur == 2;
    };
    for (int count : {800, 1600})
        std::printf("skin_load_parentclass_%d_ms: %.1f\n", count,
                    LoadMs(scratch, "Chain" + std::to_string(count), Chain(count, false),
                           [&](const TsSkinManager &M) { return last(M, count); }));
    std::printf("skin_load_ring_800_ms: %.1f\n", LoadMs(scratch, "Ring", Chain(800, true), [&](const TsSkinManager &M) {
                    return last(M, 800);
                }));
    std::printf("skin_load_gradient_5000x100_ms: %.1f\n",
                LoadMs(scratch, "Gradient", Gradient(5000, 100), [](const TsSkinManager &M) {
                    return M.SkinData->Active && M.GeneralData.size() == 100 &&
                           M.GeneralData.back().GradientArray.size() == 1000;
                }));
    return 0;
}
