// A skin manager of a test's own with one of the program's skins loaded from
// the build's packed skins (the test names the folder in LUMETRA_SKINS_DIR).
#pragma once
#include <memory>
#include <string>

#include "WinePath.h"
#include "sSkinManager.h"

// A manager that read the packed skin Name from Folder, or from the build's
// packed skins when Folder is empty. Whether the skin took is the caller's to
// check (SkinData->Active).
inline std::unique_ptr<TsSkinManager> LoadShippedSkin(const std::string &Name, const std::string &Folder = "")
{
    auto m = std::make_unique<TsSkinManager>(nullptr);
    m->AfterConstruction();
    m->SetSkinDirectory(Folder.empty() ? WinePath(LUMETRA_SKINS_DIR) + "\\packed" : Folder);
    m->SetSkinName(Name);
    return m;
}
