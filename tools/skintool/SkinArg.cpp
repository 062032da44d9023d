#include "SkinArg.h"
#include <windows.h>
#include <cstdio>
#include "Classes.h"
#include "FormReader.h"
#include "SysUtils.h"
#include "ekUtils.h"

namespace {

// The converter, whose main form stores its skins.
const char *const ConverterFile = "lumetra.exe";
// The resource of the main form's description (named after its class).
const char *const MainFormResource = "TMAINFORM";

// A program file mapped as data only: its resources can be read, none of its
// code runs.
class DataModule {
public:
    explicit DataModule(const String &File) : module_(LoadLibraryExA(File.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
    {
    }
    ~DataModule()
    {
        if (module_)
            FreeLibrary(module_);
    }
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;
    HMODULE Handle() const { return module_; }

private:
    HMODULE module_;
};

// Whether a trimmed line of a form description opens a nested block (a
// component or a collection item) or closes one.
bool OpensBlock(const String &Line)
{
    const String l = LowerCase(Line);
    return l == "item" || l.rfind("object ", 0) == 0 || l.rfind("inherited ", 0) == 0 ||
           l.rfind("inline ", 0) == 0;
}

bool ClosesBlock(const String &Line)
{
    const String l = LowerCase(Line);
    return l.rfind("end", 0) == 0 && (l.size() == 3 || l[3] == '>');
}

// "object Name: TsSkinManager" (or inherited, inline).
bool OpensManager(const String &Line)
{
    if (!OpensBlock(Line))
        return false;
    const std::size_t colon = Line.find(':');
    return colon != String::npos && SameText(Trim(Line.substr(colon + 1)), "TsSkinManager");
}

// The lines of the first skin manager's description in the form description
// Text, from its "object" line to its "end": a description the form reader
// reads with the manager as its root. Empty when there is none.
String ManagerDescription(const String &Text)
{
    String out;
    int depth = 0;
    std::size_t start = 0;
    while (start < Text.size()) {
        std::size_t end = Text.find('\n', start);
        if (end == String::npos)
            end = Text.size();
        const String raw = Text.substr(start, end - start);
        start = end + 1;
        const String line = Trim(raw);
        if (depth == 0) {
            if (!OpensManager(line))
                continue;
        } else if (ClosesBlock(line)) {
            --depth;
            out += raw + "\n";
            if (depth == 0)
                return out;
            continue;
        }
        if (OpensBlock(line))
            ++depth;
        out += raw + "\n";
    }
    return String(); // cut short: no whole description
}

int StoredSkinError(const char *Command, const String &What)
{
    std::fprintf(stderr, "skintool %s: %s\n", Command, What.c_str());
    return 1;
}

// Loads the stored skin SkinName of the converter lying beside skintool.exe,
// reading the skin manager of its main form from the program file.
int OpenStoredSkin(const String &SkinName, const char *Command, TsSkinManager &Manager, String &Name, String &Path)
{
    const String notFound = SkinName + " is neither a skin folder, a packed skin file nor a stored skin of " +
                            ConverterFile;
    Path = GetAppPath() + ConverterFile;
    if (!FileExists(Path))
        return StoredSkinError(Command, notFound + " (there is no " + Path + ")");
    DataModule program(Path);
    if (!program.Handle())
        return StoredSkinError(Command, "cannot read " + Path + ": " + SysErrorMessage(GetLastError()));
    if (!FindResourceA(program.Handle(), MainFormResource, RT_RCDATA))
        return StoredSkinError(Command, Path + " holds no main form");
    String form;
    {
        TResourceStream resource(program.Handle(), MainFormResource, RT_RCDATA);
        form.resize(static_cast<std::size_t>(resource.Size()));
        if (!form.empty())
            resource.ReadBuffer(form.data(), static_cast<std::int64_t>(form.size()));
    }
    const String description = ManagerDescription(form);
    if (description.empty())
        return StoredSkinError(Command, "the main form of " + Path + " has no skin manager");
    // Read switched off, so the start-up skin the description names is not
    // loaded on the way.
    Manager.AfterConstruction();
    Manager.SetActive(false);
    ReadComponentText(&Manager, description);
    TsStoredSkins *stored = Manager.InternalSkins();
    String names;
    int found = -1;
    for (int i = 0; i < stored->Count(); ++i) {
        const String &n = stored->GetItem(i)->Name();
        names += (i ? ", " : "") + n;
        if (found < 0 && SameText(n, SkinName))
            found = i;
    }
    if (found < 0)
        return StoredSkinError(Command, notFound + " (its stored skins: " + (names.empty() ? "none" : names) + ")");
    Name = stored->GetItem(found)->Name();
    // A folder or packed file of the skin's name in the skin directory would
    // be loaded instead of the stored skin; no path below a file exists.
    Manager.SetSkinDirectory(Path);
    Manager.SetSkinName(Name);
    Manager.SetActive(true);
    if (!Manager.Active() || !Manager.SkinData->Active)
        return StoredSkinError(Command, "the stored skin " + Name + " of " + Path + " could not be loaded");
    return 0;
}

// A name alone, without a folder or drive in it.
bool BareName(const std::string &Arg)
{
    return !Arg.empty() && Arg.find_first_of("\\/:") == std::string::npos && Arg != "." && Arg != "..";
}

} // namespace

int OpenSkin(const std::string &Arg, const char *Command, TsSkinManager &Manager, String &Name, String &Path,
             bool StoredToo)
{
    Path = ExpandFileName(Arg);
    while (Path.size() > 3 && (Path.back() == '\\' || Path.back() == '/'))
        Path.pop_back();
    const bool packed = !DirectoryExists(Path);
    if (packed && !FileExists(Path) && StoredToo && BareName(Arg))
        return OpenStoredSkin(Arg, Command, Manager, Name, Path);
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
