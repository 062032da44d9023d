// Loading the converter's stored skins: the six generated skins are stored in
// one manager as the main form stores them, and SkinName selects each in turn
// (the whole load: unpacking, options, images, textures, indexes and the
// broadcast to the forms).
//
// Prints
//   skin_load_ms: T       (median time of one load, over all six skins)
//   skin_load_max_ms: T   (the median of the slowest skin)
#include <windows.h>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "BenchUtils.h"
#include "BuildFiles.h"
#include "Forms.h"
#include "sSkinManager.h"

using bench::Median;
using bench::Seconds;

namespace {

constexpr int Rounds = 9;

std::string SkinsDir() { return WinePath(LUMETRA_SKINS_DIR); }

} // namespace

int main()
{
    std::vector<std::string> names;
    std::istringstream list(ReadWholeFile(SkinsDir() + "\\skins.txt"));
    for (std::string line; std::getline(list, line);)
        if (!line.empty())
            names.push_back(line);
    if (names.empty()) {
        std::fprintf(stderr, "bench_skinload: no skins in %s\n", SkinsDir().c_str());
        return 1;
    }
    TsSkinManager manager(nullptr);
    manager.AfterConstruction();
    manager.SetSkinDirectory("c:\\NoSkinsHere");
    for (const std::string &name : names) {
        const std::string bytes = ReadWholeFile(SkinsDir() + "\\packed\\" + name + ".krp");
        auto *stored = static_cast<TsStoredSkin *>(manager.InternalSkins()->Add());
        stored->SetName(name);
        stored->PackedData()->WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
    }
    std::vector<double> all;
    double slowest = 0;
    for (const std::string &name : names) {
        std::vector<double> times;
        for (int i = 0; i < Rounds; ++i) {
            manager.SetSkinName(names[(&name - names.data() + 1) % names.size()]); // another skin first
            times.push_back(Seconds([&] { manager.SetSkinName(name); }));
            if (!manager.SkinData->Active || manager.SkinName() != name) {
                std::fprintf(stderr, "bench_skinload: %s did not load\n", name.c_str());
                return 1;
            }
        }
        all.insert(all.end(), times.begin(), times.end());
        slowest = std::max(slowest, Median(times));
    }
    std::printf("skin_load_ms: %.2f\n", Median(all) * 1000.0);
    std::printf("skin_load_max_ms: %.2f\n", slowest * 1000.0);
    return 0;
}
