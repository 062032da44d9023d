#include "SkinArg.h"
#include <cstdio>
#include "SysUtils.h"

int OpenSkin(const std::string &Arg, const char *Command, TsSkinManager &Manager, String &Name, String &Path)
{
    Path = ExpandFileName(Arg);
    while (Path.size() > 3 && (Path.back() == '\\' || Path.back() == '/'))
        Path.pop_back();
    const bool packed = !DirectoryExists(Path);
    if (!packed && !FileExists(Path + "\\Options.dat")) {
        std::fprintf(stderr, "skintool %s: %s holds no Options.dat\n", Command, Path.c_str());
        return 1;
    }
    if (packed && !FileExists(Path)) {
        std::fprintf(stderr, "skintool %s: %s not found\n", Command, Path.c_str());
        return 1;
    }
    Name = ExtractFileName(Path);
    if (packed) {
        const String ext = ExtractFileExt(Name);
        if (UpperCase(ext) != ".KRP") {
            std::fprintf(stderr, "skintool %s: %s is neither a skin folder nor a .krp file\n", Command, Path.c_str());
            return 1;
        }
        Name = Name.substr(0, Name.size() - ext.size());
    }
    Manager.AfterConstruction();
    Manager.SetSkinDirectory(ExtractFileDir(Path));
    UnPackedFirst = !packed; // a folder beside a packed file of its name
    Manager.SetSkinName(Name);
    if (!Manager.Active() || !Manager.SkinData->Active) {
        std::fprintf(stderr, "skintool %s: no skin could be loaded from %s\n", Command, Path.c_str());
        return 1;
    }
    return 0;
}
