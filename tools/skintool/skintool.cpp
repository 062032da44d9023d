// skintool: the skin author's command-line companion for packed skin files.
//
//   skintool pack DIR FILE     packs a skin folder into a packed skin file
//   skintool unpack FILE DIR   writes the entries of a packed skin into a folder
//   skintool list FILE         one line per entry: name, a tab, the size
//   skintool info SKIN         how the skin manager reads a skin (info.cpp)
//   skintool render ...        one section painted into a PNG (render.cpp)
//   skintool sheet SKIN FILE   every section in its three states (render.cpp)
//
// render and sheet also take the name of a skin stored in the converter
// beside skintool.exe (SkinArg.cpp).
//
// Exit status 0 on success, 1 when the operation failed, 2 for a wrong command
// line. Failures print one line on standard error.
#include <windows.h>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>
#include "Classes.h"
#include "Forms.h"
#include "SysUtils.h"
#include "ZLibEx.h"
#include "ekSkinPack.h"
#include "ekUtils.h"

// info.cpp: the arguments after "info".
int SkinToolInfo(const std::vector<std::string> &Args);
// render.cpp: the arguments after "render" and after "sheet".
int SkinToolRender(const std::vector<std::string> &Args);
int SkinToolSheet(const std::vector<std::string> &Args);

namespace {

const char kUsage[] =
    "Usage: skintool COMMAND ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  pack DIR FILE     Packs the skin folder DIR into the packed skin file FILE:\n"
    "                    its .dat files (the options file Options.dat among them),\n"
    "                    then its .bmp and .jpg images. An existing FILE is replaced.\n"
    "  unpack FILE DIR   Writes every entry of the packed skin file FILE into the\n"
    "                    folder DIR (created when missing), replacing files of the\n"
    "                    same name. Entries whose names would leave DIR are refused.\n"
    "  list FILE         Prints one line per entry of FILE in stored order: the\n"
    "                    entry name, a tab and its uncompressed size in bytes.\n"
    "  info SKIN         Prints how the skin manager reads the skin folder or packed\n"
    "                    skin file SKIN: one line per item (skintool info --help).\n"
    "  render SKIN SECTION WIDTHxHEIGHT STATE FILE [--parent RRGGBB]\n"
    "                    Paints the section SECTION of SKIN in STATE (0 normal,\n"
    "                    1 hot, 2 pressed) at that size over a plain parent of\n"
    "                    colour RRGGBB (default: the skin's FORM colour) into the\n"
    "                    PNG file FILE.\n"
    "  sheet SKIN FILE   Paints every section of SKIN in its three states, one\n"
    "                    labelled row each, into the PNG file FILE: columns of\n"
    "                    100 rows side by side, 800 rows a picture; more go on\n"
    "                    in FILE-2.png, FILE-3.png ..., each named on output.\n"
    "                    For render and sheet, SKIN is a skin folder, a packed\n"
    "                    skin file or the name of a skin stored in lumetra.exe\n"
    "                    (the converter lying beside skintool.exe).\n"
    "  --help            Shows this text.\n"
    "\n"
    "Exit status: 0 on success, 1 when the command failed, 2 for a wrong command line.\n";

// The library's warnings go to standard error instead of a dialog, and count
// as a failure of the command.
bool warned = false;

int WarnOnStdErr(HWND, const String &Text, const String &, UINT)
{
    std::fprintf(stderr, "skintool: %s\n", Text.c_str());
    warned = true;
    return IDOK;
}

int UsageError(const String &What)
{
    std::fprintf(stderr, "skintool: %s (skintool --help explains the commands)\n", What.c_str());
    return 2;
}

int Fail(const String &What)
{
    std::fprintf(stderr, "skintool: %s\n", What.c_str());
    return 1;
}

int Pack(const String &Dir, const String &File)
{
    if (!DirExists(Dir))
        return Fail("folder not found: " + Dir);
    // Packed beside the target first, so a failure leaves an existing file alone.
    const String part = File + ".part";
    PackDir(Dir, part);
    if (!FileExists(part))
        return Fail(Dir + " holds no .dat, .bmp or .jpg file; nothing was packed");
    if (!MoveFileExA(part.c_str(), File.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD error = GetLastError();
        ekDeleteFile(part);
        return Fail("cannot write " + File + ": " + SysErrorMessage(error));
    }
    return 0;
}

int Unpack(const String &File, const String &Dir)
{
    if (!FileExists(File))
        return Fail("file not found: " + File);
    UnpackSkinFile(File, Dir);
    return warned ? 1 : 0;
}

int List(const String &File)
{
    if (!FileExists(File))
        return Fail("file not found: " + File);
    TFileStream in(File, fmOpenRead | fmShareDenyWrite);
    TekPackReader reader(&in);
    if (!reader.ReadHeader()) {
        ShowWarning(File + " is not packed Orrelle file");
        return 1;
    }
    // Every entry is read before anything is printed, so damaged data shows
    // as an error and not as a listing cut short.
    std::vector<std::pair<String, std::int32_t>> entries;
    for (int i = 0; i < reader.Count(); ++i) {
        String name;
        std::int32_t size = 0;
        reader.ReadEntry(name, size);
        reader.CopyData(nullptr);
        entries.emplace_back(name, size);
    }
    for (const auto &e : entries)
        std::printf("%s\t%ld\n", e.first.c_str(), static_cast<long>(e.second));
    return 0;
}

int Run(int argc, char **argv)
{
    if (argc < 2)
        return UsageError("no command given");
    const String command = argv[1];
    if (command == "--help" || command == "-h" || command == "/?" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "pack" || command == "unpack") {
        if (argc != 4)
            return UsageError(command + " takes two arguments");
        return command == "pack" ? Pack(argv[2], argv[3]) : Unpack(argv[2], argv[3]);
    }
    if (command == "info")
        return SkinToolInfo(std::vector<std::string>(argv + 2, argv + argc));
    if (command == "render")
        return SkinToolRender(std::vector<std::string>(argv + 2, argv + argc));
    if (command == "sheet")
        return SkinToolSheet(std::vector<std::string>(argv + 2, argv + argc));
    if (command == "list") {
        if (argc != 3)
            return UsageError("list takes one argument");
        return List(argv[2]);
    }
    return UsageError("unknown command \"" + command + "\"");
}

} // namespace

int main(int argc, char **argv)
{
    MessageBoxHook = WarnOnStdErr;
    int status;
    try {
        status = Run(argc, argv);
    } catch (const Exception &e) {
        status = Fail(e.Message());
    } catch (const std::bad_alloc &) {
        status = Fail("not enough memory");
    } catch (const std::exception &e) {
        status = Fail(e.what());
    }
    std::fflush(stdout);
    return status;
}
