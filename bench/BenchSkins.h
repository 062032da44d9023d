// The converter's generated skins for the benchmarks that paint with them
// (header-only like BenchUtils.h; needs LUMETRA_SKINS_DIR and BuildFiles.h).
#pragma once
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include "BuildFiles.h"
#include "sSkinManager.h"

namespace bench {

inline std::string SkinsDir() { return WinePath(LUMETRA_SKINS_DIR); }

// Stores the packed skin of that name in Manager (which reads no folder).
inline void StoreSkin(TsSkinManager &Manager, const std::string &Name)
{
    const std::string bytes = ReadWholeFile(SkinsDir() + "\\packed\\" + Name + ".krp");
    auto *stored = static_cast<TsStoredSkin *>(Manager.InternalSkins()->Add());
    stored->SetName(Name);
    stored->PackedData()->WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
}

// Loads the first skin the build lists into Manager, stored in it as the
// converter stores its skins. False, with the reason on standard error under
// Program's name, when there is none or it did not load.
inline bool LoadFirstSkin(TsSkinManager &Manager, const char *Program)
{
    std::istringstream list(ReadWholeFile(SkinsDir() + "\\skins.txt"));
    std::string name;
    std::getline(list, name);
    if (!name.empty() && name.back() == '\r')
        name.pop_back();
    if (name.empty()) {
        std::fprintf(stderr, "%s: no skins in %s\n", Program, SkinsDir().c_str());
        return false;
    }
    Manager.AfterConstruction();
    Manager.SetSkinDirectory("c:\\NoSkinsHere");
    StoreSkin(Manager, name);
    Manager.SetSkinName(name);
    if (!Manager.SkinData->Active) {
        std::fprintf(stderr, "%s: %s did not load\n", Program, name.c_str());
        return false;
    }
    return true;
}

} // namespace bench
