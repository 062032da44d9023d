// Loading the converter's stored skins: the six generated skins are stored in
// one manager as the main form stores them, and SkinName selects each in turn
// (the whole load: unpacking, options, images, textures, indexes and the
// broadcast to a shown form of 20 library controls, which each look their
// section up again; the repaints it asks for are handled after the timing).
//
// Prints
//   skin_load_ms: T          (median time of one load, over all six skins)
//   skin_load_max_ms: T      (the median of the slowest skin)
//   skin_extract_ms: T       (median time of unpacking the same packed bytes alone,
//                            back to back: the bytes and the code stay in the cache)
//   skin_extract_cold_ms: T  (the same unpacking timed as a load is: after another
//                            skin's load and the repaint, which leave the cache to
//                            the painting; the part of a load's time that is its
//                            unpacking)
//   skin_read_ms: T          (median time of the load without telling the windows)
//   skin_load_vs_extract: R  (skin_load_ms over skin_extract_ms)
//   skin_read_vs_extract: R  (skin_read_ms over skin_extract_ms: what the
//                            broadcast adds is the difference to the above)
//   skin_load_vs_cold_extract: R (skin_load_ms over skin_extract_cold_ms)
// An argument "load" times the loads alone and prints the first two lines
// (for a profile of the load).
#include <windows.h>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "Forms.h"
#include "ekSkinPack.h"
#include "sButton.h"
#include "sComboBox.h"
#include "sLabel.h"
#include "sListView.h"
#include "sMemo.h"
#include "sSkinManager.h"
#include "sTooledit.h"

using bench::Median;
using bench::Seconds;

namespace {

constexpr int Rounds = 9;

// A shown form of the application with 20 library controls, as the main form has them.
std::unique_ptr<TForm> ControlsForm()
{
    auto form = std::make_unique<TForm>(Application, 0);
    form->SetBounds(20, 20, 640, 480);
    for (int i = 0; i < 20; ++i) {
        TControl *c = nullptr;
        switch (i % 7) {
        case 0: c = new TsButton(form.get()); break;
        case 1: c = new TsLabel(form.get()); break;
        case 2: c = new TsComboBox(form.get()); break;
        case 3: c = new TsMemo(form.get()); break;
        case 4: c = new TsListView(form.get()); break;
        case 5: c = new TsDirectoryEdit(form.get()); break;
        default: c = new TsButton(form.get()); break;
        }
        c->AfterConstruction();
        c->SetParent(form.get());
        c->SetBounds(10 + (i % 4) * 150, 10 + (i / 4) * 80, 140, 60);
    }
    form->Show();
    return form;
}

// Handles what is waiting (the repaints a load asked for).
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const bool loadsOnly = argc > 1 && std::string(argv[1]) == "load";
    std::vector<std::string> names;
    std::istringstream list(ReadWholeFile(bench::SkinsDir() + "\\skins.txt"));
    for (std::string line; std::getline(list, line);)
        if (!line.empty())
            names.push_back(line);
    if (names.empty()) {
        std::fprintf(stderr, "bench_skinload: no skins in %s\n", bench::SkinsDir().c_str());
        return 1;
    }
    TsSkinManager manager(nullptr);
    manager.AfterConstruction();
    manager.SetSkinDirectory("c:\\NoSkinsHere");
    for (const std::string &name : names)
        bench::StoreSkin(manager, name);
    auto form = ControlsForm();
    Pump();
    std::vector<double> all, extracts, coldExtracts, reads;
    double slowest = 0;
    for (const std::string &name : names) {
        std::vector<double> times;
        for (int i = 0; i < Rounds; ++i) {
            manager.SetSkinName(names[(&name - names.data() + 1) % names.size()]); // another skin first
            Pump();
            times.push_back(Seconds([&] { manager.SetSkinName(name); }));
            Pump();
            if (!manager.SkinData->Active || manager.SkinName() != name) {
                std::fprintf(stderr, "bench_skinload: %s did not load\n", name.c_str());
                return 1;
            }
        }
        all.insert(all.end(), times.begin(), times.end());
        slowest = std::max(slowest, Median(times));
        if (loadsOnly)
            continue;

        // The same skin read, the windows not told.
        NonAutoUpdate = true;
        for (int i = 0; i < Rounds; ++i)
            reads.push_back(Seconds([&] { manager.SetSkinName(name); }));
        NonAutoUpdate = false;

        // The same packed bytes, only unpacked: back to back, and each after
        // another skin's load and the repaint, as a timed load comes.
        TMemoryStream *packed = manager.InternalSkins()->GetItem(int(&name - names.data()))->PackedData();
        auto unpack = [&] {
            TekSkinConvertor convertor;
            convertor.PackedData = packed;
            const double t = Seconds([&] { ExtractPackedData(&convertor); });
            convertor.PackedData = nullptr;
            return t;
        };
        for (int i = 0; i < Rounds; ++i)
            extracts.push_back(unpack());
        for (int i = 0; i < Rounds; ++i) {
            manager.SetSkinName(names[(&name - names.data() + 1) % names.size()]);
            Pump();
            coldExtracts.push_back(unpack());
        }
    }
    const double load = Median(all);
    std::printf("skin_load_ms: %.2f\n", load * 1000.0);
    std::printf("skin_load_max_ms: %.2f\n", slowest * 1000.0);
    if (loadsOnly)
        return 0;
    const double extract = Median(extracts), coldExtract = Median(coldExtracts), read = Median(reads);
    std::printf("skin_extract_ms: %.2f\n", extract * 1000.0);
    std::printf("skin_extract_cold_ms: %.2f\n", coldExtract * 1000.0);
    std::printf("skin_read_ms: %.2f\n", read * 1000.0);
    std::printf("skin_load_vs_extract: %.2f\n", load / extract);
    std::printf("skin_read_vs_extract: %.2f\n", read / extract);
    std::printf("skin_load_vs_cold_extract: %.2f\n", load / coldExtract);
    return 0;
}
