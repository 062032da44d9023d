// End to end: lumetra.exe as its own process, with the encoder stand-in beside
// it, driven through its windows as a user would: files added through the open
// dialog, Start pressed, the conversions followed in the registry and on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "AppTestSupport.h"

using namespace apptest;

namespace {

// The converter under test; ended at the close of the test whatever happens.
class Program {
public:
    bool Start()
    {
        std::string line = "\"" + ProgramFolder() + "lumetra.exe\"";
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        return CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              ProgramFolder().c_str(), &si, &info_) != FALSE;
    }
    ~Program()
    {
        if (!info_.hProcess)
            return;
        if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    DWORD Id() const { return info_.dwProcessId; }
    bool WaitForExit(DWORD ms) { return WaitForSingleObject(info_.hProcess, ms) == WAIT_OBJECT_0; }

private:
    PROCESS_INFORMATION info_ = {};
};

bool WaitUntil(const std::function<bool()> &condition, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(50);
    }
    return true;
}

struct FindData {
    DWORD process;
    const char *className;
    const char *title;
    HWND found;
};

BOOL CALLBACK FindTopLevel(HWND wnd, LPARAM param)
{
    auto *data = reinterpret_cast<FindData *>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != data->process || !IsWindowVisible(wnd))
        return TRUE;
    char cls[256] = {}, text[256] = {};
    GetClassNameA(wnd, cls, sizeof(cls));
    GetWindowTextA(wnd, text, sizeof(text));
    if ((!data->className || std::string(cls) == data->className) &&
        (!data->title || std::string(text) == data->title)) {
        data->found = wnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindWindowOf(DWORD process, const char *className, const char *title)
{
    FindData data = {process, className, title, nullptr};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&data));
    return data.found;
}

struct ChildData {
    const char *text;
    HWND found;
};

BOOL CALLBACK FindChildByText(HWND wnd, LPARAM param)
{
    auto *data = reinterpret_cast<ChildData *>(param);
    char text[256] = {};
    GetWindowTextA(wnd, text, sizeof(text));
    if (std::string(text) == data->text) {
        data->found = wnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindChild(HWND parent, const char *text)
{
    ChildData data = {text, nullptr};
    EnumChildWindows(parent, FindChildByText, reinterpret_cast<LPARAM>(&data));
    return data.found;
}

// Types Text into the file dialog's name box and presses Open.
void EnterInFileDialog(HWND dialog, const std::string &text)
{
    HWND name = GetDlgItem(dialog, 0x47C); // the file name combo box (cmb13)
    if (name) {
        HWND edit = FindWindowExA(name, nullptr, "Edit", nullptr);
        SendMessageA(edit ? edit : name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    } else {
        SetDlgItemTextA(dialog, 0x480, text.c_str()); // edt1
    }
    // Sent, not posted: the dialog must have moved to a typed folder before
    // the next names are typed, or they would be taken against the folder it
    // opened in. WM_COMMAND carries no pointer, so it crosses the process
    // boundary as it is; the time-out keeps a stuck dialog from hanging us.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)), SMTO_NORMAL, 10000, &result);
}

} // namespace

TEST(LumetraProgram, ConvertsAddedFilesThroughTheEncoderStandIn)
{
    ProductKeySandbox sandbox;
    ShellRedirect shell;
    ScratchFolder dir;
    const char *names[] = {"one.avi", "two.avi", "three.avi"};
    for (const char *name : names)
        WriteFile(dir / name, std::string("video ") + name);
    // A new folder two levels deep: the run creates it, last part included.
    const std::string out = dir / "converted\\new folder";
    WriteRegString(ProductKey, "OutputFolder", out);

    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (main = FindWindowOf(program.Id(), "TMainForm", "Video converter")) != nullptr; }, 20000));

    // Add: the open dialog, first to the folder, then the three files.
    HWND add = FindChild(main, "Add");
    ASSERT_NE(add, nullptr);
    PostMessageA(add, BM_CLICK, 0, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindWindowOf(program.Id(), "#32770", nullptr)) != nullptr; }, 10000));
    // The dialog fills its controls after it appears; wait for them rather
    // than sleeping, so a loaded machine doesn't type into nothing.
    ASSERT_TRUE(WaitUntil([&] { return GetDlgItem(dialog, 0x47C) || GetDlgItem(dialog, 0x480); }, 10000));
    EnterInFileDialog(dialog, dir.Path());
    EnterInFileDialog(dialog, "\"one.avi\" \"two.avi\" \"three.avi\"");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000));

    HWND start = FindChild(main, "Start");
    ASSERT_NE(start, nullptr);
    PostMessageA(start, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(start); }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(start); }, 60000));

    // Three task keys, each completed, each with its own output file.
    std::vector<std::string> tasks = SubKeys(ProductKey);
    ASSERT_EQ(tasks.size(), 3u);
    std::vector<std::string> inputs;
    for (const std::string &task : tasks) {
        const std::string key = std::string(ProductKey) + "\\" + task;
        std::string input, output, percent;
        DWORD completed = 0;
        EXPECT_TRUE(ReadRegString(key, "inputfilename", input));
        EXPECT_TRUE(ReadRegString(key, "outputfilename", output));
        EXPECT_TRUE(ReadRegDword(key, "completed", completed));
        EXPECT_TRUE(ReadRegString(key, "percent", percent));
        EXPECT_EQ(completed, 1u) << task;
        EXPECT_EQ(percent, "100");
        inputs.push_back(input);
    }
    std::sort(inputs.begin(), inputs.end());
    std::vector<std::string> expected = {dir / "one.avi", dir / "three.avi", dir / "two.avi"};
    EXPECT_EQ(inputs, expected);
    for (const char *base : {"one", "two", "three"}) {
        std::string content;
        EXPECT_TRUE(ReadFile(out + "\\" + base + ".mp4", content)) << base;
        EXPECT_EQ(content, std::string("video ") + base + ".avi");
    }
    // The output folder was opened after each file.
    EXPECT_TRUE(WaitUntil([&] { return shell.Calls() == 3; }, 5000)) << shell.Calls();

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitForExit(10000));
}

// The library's controls answer the library's question from any process: a
// window of another program asks by handle, and the answer is the result.
TEST(LumetraProgram, LibraryControlsAnswerTheLibraryMessageFromAnotherProcess)
{
    ProductKeySandbox sandbox;
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (main = FindWindowOf(program.Id(), "TMainForm", "Video converter")) != nullptr; }, 20000));

    struct Found {
        std::vector<std::string> library;
        std::vector<std::string> answered;
        int others = 0;
        int othersAnswered = 0;
    } found;
    EnumChildWindows(
        main,
        [](HWND wnd, LPARAM param) -> BOOL {
            auto *f = reinterpret_cast<Found *>(param);
            char cls[256] = {};
            GetClassNameA(wnd, cls, sizeof(cls));
            const std::string name = cls;
            const bool answers = SendMessageA(wnd, 0xA100, WPARAM(7) << 16, 0) == 1; // SM_VORNICCMD, EK_ISSKINNED
            if (name == "TsButton" || name == "TsListView" || name == "TsComboBox" || name == "TsMemo" ||
                name == "TsDirectoryEdit") {
                f->library.push_back(name);
                if (answers)
                    f->answered.push_back(name);
            } else {
                ++f->others;
                f->othersAnswered += answers;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    EXPECT_EQ(found.answered, found.library);
    for (const char *cls : {"TsButton", "TsListView", "TsComboBox", "TsDirectoryEdit"})
        EXPECT_NE(std::find(found.library.begin(), found.library.end(), cls), found.library.end()) << cls;
    EXPECT_GE(std::count(found.library.begin(), found.library.end(), std::string("TsButton")), 3);
    // Windows that are not the library's (the list's column header) do not answer.
    EXPECT_GT(found.others, 0);
    EXPECT_EQ(found.othersAnswered, 0);

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitForExit(10000));
}

TEST(LumetraProgram, CarriesItsVersionIconAndManifest)
{
    const std::string exe = ProgramFolder() + "lumetra.exe";
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 2u);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), 0u);
    char *text = nullptr;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040904E4\\ProductName",
                               reinterpret_cast<void **>(&text), &length));
    EXPECT_STREQ(text, "Lumetra");

    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(FindResourceA(module, "MAINICON", MAKEINTRESOURCEA(14)), nullptr); // RT_GROUP_ICON
    HRSRC manifest = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(manifest, nullptr);
    std::string xml(static_cast<const char *>(LockResource(LoadResource(module, manifest))),
                    SizeofResource(module, manifest));
    EXPECT_NE(xml.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(xml.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(FindResourceA(module, "TMAINFORM", MAKEINTRESOURCEA(10)), nullptr); // RT_RCDATA
    EXPECT_NE(FindResourceA(module, "TABOUTFORM", MAKEINTRESOURCEA(10)), nullptr);
    FreeLibrary(module);
}
