// End to end: lumetra.exe as its own process, with the encoder stand-in beside
// it, driven through its windows as a user would: files added through the open
// dialog, Start pressed, the conversions followed in the registry and on disk;
// in the skin it starts with and in each other skin it stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "AppTestSupport.h"
#include "BuildFiles.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "ShippedSkins.h"

using namespace apptest;

namespace {

// The windows a program that did not end still shows, and their texts (an
// error box names its error): what held it.
std::string WindowsLeftBy(DWORD Process)
{
    struct Found {
        DWORD Process;
        std::string Text;
    } found{Process, {}};
    EnumWindows(
        [](HWND Wnd, LPARAM Data) -> BOOL {
            auto &f = *reinterpret_cast<Found *>(Data);
            DWORD pid = 0;
            GetWindowThreadProcessId(Wnd, &pid);
            if (pid != f.Process || !IsWindowVisible(Wnd))
                return TRUE;
            char cls[257] = {}; // a class name is at most 256 characters
            GetClassNameA(Wnd, cls, sizeof cls);
            f.Text += std::string("\n  window ") + cls + " \"" + TextOf(Wnd) + "\"";
            for (HWND c = GetWindow(Wnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (const std::string text = TextOf(c); !text.empty())
                    f.Text += "\n    \"" + text + "\"";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.Text.empty() ? std::string("no window shown") : "still shown:" + found.Text;
}

// One run of the converter as a user makes it, with three source files in a
// scratch folder and the output folder stored in the registry beforehand.
class ConversionRun {
public:
    ConversionRun()
    {
        for (const char *name : names_)
            WriteFile(dir_ / name, std::string("video ") + name);
        // A new folder two levels deep: the run creates it, last part included.
        WriteRegString(ProductKey, "OutputFolder", out_);
    }

    // Starts the program and waits for its main form.
    void Start()
    {
        ASSERT_TRUE(program_.Start());
        ASSERT_TRUE(WaitUntil([&] { return (main_ = FindWindowOf(program_.Id(), "TMainForm", "Video converter")) != nullptr; }, 20000));
    }
    HWND Main() const { return main_; }

    // Adds the three files through the open dialog, presses Start and checks
    // the task keys, the output files and the folder openings.
    void Convert()
    {
        // Add: the open dialog, first to the folder, then the three files.
        HWND add = FindChild(main_, "Add");
        ASSERT_NE(add, nullptr);
        PostMessageA(add, BM_CLICK, 0, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (dialog = FindWindowOf(program_.Id(), "#32770", nullptr)) != nullptr; }, 10000));
        // The dialog fills its controls after it appears; wait for them rather
        // than sleeping, so a loaded machine doesn't type into nothing.
        ASSERT_TRUE(WaitUntil([&] { return GetDlgItem(dialog, 0x47C) || GetDlgItem(dialog, 0x480); }, 10000));
        EnterInFileDialog(dialog, dir_.Path());
        EnterInFileDialog(dialog, "\"one.avi\" \"two.avi\" \"three.avi\"");
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000));

        HWND start = FindChild(main_, "Start");
        ASSERT_NE(start, nullptr);
        PostMessageA(start, BM_CLICK, 0, 0);
        // Start is disabled while the files convert; three small files can
        // be done between two looks, so their tasks completed count as seen too.
        auto allCompleted = [] {
            const std::vector<std::string> tasks = SubKeys(ProductKey);
            return tasks.size() == 3 && std::all_of(tasks.begin(), tasks.end(), [](const std::string &Task) {
                       DWORD completed = 0;
                       return ReadRegDword(std::string(ProductKey) + "\\" + Task, "completed", completed) &&
                              completed == 1;
                   });
        };
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(start) || allCompleted(); }, 10000));
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(start); }, ThreeFileRunMs));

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
        std::vector<std::string> expected = {dir_ / "one.avi", dir_ / "three.avi", dir_ / "two.avi"};
        EXPECT_EQ(inputs, expected);
        for (const char *base : {"one", "two", "three"}) {
            std::string content;
            EXPECT_TRUE(ReadFile(out_ + "\\" + base + ".mp4", content)) << base;
            EXPECT_EQ(content, std::string("video ") + base + ".avi");
        }
        // The output folder was opened after each file (each opening starts
        // the recorder, a process of its own: slow on a loaded machine).
        EXPECT_TRUE(WaitUntil([&] { return shell_.Calls() == 3; }, 30000)) << shell_.Calls();
    }

    // Closes the main form, which ends the program.
    void Close()
    {
        PostMessageA(main_, WM_CLOSE, 0, 0);
        const DWORD start = GetTickCount();
        const bool ended = program_.WaitForExit(ProgramEndMs);
        EXPECT_TRUE(ended) << WindowsLeftBy(program_.Id());
        if (!ended)
            std::printf("%s\n", program_.Threads().c_str());
        std::printf("the program ended %lu ms after its main form was closed\n", GetTickCount() - start);
    }

private:
    ProductKeySandbox sandbox_;
    ShellRedirect shell_;
    ScratchFolder dir_;
    const char *names_[3] = {"one.avi", "two.avi", "three.avi"};
    const std::string out_ = dir_ / "converted\\new folder";
    Program program_;
    HWND main_ = nullptr;
};

// The skins stored in the program, as the build lists them; the program
// starts with the last.
std::vector<std::string> StoredSkins() { return ShippedSkins(WinePath(LUMETRA_SKINS_DIR)); }

// The skins the program does not start with.
std::vector<std::string> SkinsToChoose()
{
    std::vector<std::string> names = StoredSkins();
    if (!names.empty())
        names.pop_back();
    return names;
}

// Where a skin stands in the window menu's "Available skins": the names
// sorted without regard to case.
int MenuPosition(const std::string &name)
{
    std::vector<std::string> names = StoredSkins();
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    std::sort(names.begin(), names.end(), [&](const std::string &a, const std::string &b) { return lower(a) < lower(b); });
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : int(it - names.begin());
}

} // namespace

TEST(LumetraProgram, ConvertsAddedFilesThroughTheEncoderStandIn)
{
    ConversionRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    ASSERT_NO_FATAL_FAILURE(run.Convert());
    run.Close();
}

// The same run after the user has chosen another skin: the program keeps no
// choice between runs, so each starts in its own skin and picks the skin
// from the main form's window menu as a click on the form's icon and the
// keyboard would, before anything else.
class LumetraProgramInSkin : public ::testing::TestWithParam<std::string> {};

TEST_P(LumetraProgramInSkin, ConvertsAddedFilesThroughTheEncoderStandIn)
{
    const std::string skin = GetParam();
    const int position = MenuPosition(skin);
    ASSERT_GE(position, 0) << skin;
    ConversionRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    HWND main = run.Main();
    // The form is skinned once the dialog hook has given it its frame (its
    // skin provider answers the library's question for it); then, once two
    // looks in a row agree, that is the start-up look.
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(main, 0xA100, WPARAM(4) << 16, 0) != 0; }, 10000)) // SM_VORNICCMD, EK_GETPROVIDER
        << "the main form got no skin provider";
    int w = 0, h = 0;
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::vector<std::uint8_t> now = ScreenPixels(main, w, h);
            const bool steady = !now.empty() && now == before;
            before = std::move(now);
            return steady;
        },
        10000));

    // The first item of the window menu is "Available skins"; its items
    // follow the names' order.
    RECT r{};
    GetWindowRect(main, &r);
    PostMessageA(main, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(r.left + 10, r.top + 10));
    for (auto [key, times] : {std::pair<WPARAM, int>{VK_DOWN, 1}, {VK_RIGHT, 1}, {VK_DOWN, position}, {VK_RETURN, 1}})
        for (int i = 0; i < times; ++i)
            PostMessageA(main, WM_KEYDOWN, key, 1);
    // The caption strip, between the icon and the caption buttons, takes the
    // new skin's look.
    auto captionDiffers = [&](const std::vector<std::uint8_t> &now) {
        const int rows = std::min(h, GetSystemMetrics(SM_CYCAPTION));
        long changed = 0, strip = 0;
        for (int y = 2; y < rows; ++y)
            for (int x = w / 4; x < w / 2; ++x, ++strip)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(now[(std::size_t(y) * w + x) * 3 + c]) - int(before[(std::size_t(y) * w + x) * 3 + c])) > 24) {
                        ++changed;
                        break;
                    }
        return changed * 2 > strip;
    };
    std::vector<std::uint8_t> chosen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            int nw = 0, nh = 0;
            chosen = ScreenPixels(main, nw, nh);
            return nw == w && nh == h && captionDiffers(chosen);
        },
        10000))
        << "the main form kept its look after " << skin << " was chosen";
    WritePngFile(TestOutputDir() + "\\app_program_" + skin + ".png", chosen, w, h);

    ASSERT_NO_FATAL_FAILURE(run.Convert());
    int cw = 0, ch = 0;
    std::vector<std::uint8_t> converted = ScreenPixels(main, cw, ch);
    WritePngFile(TestOutputDir() + "\\app_program_" + skin + "_converted.png", converted, cw, ch);
    run.Close();
}

INSTANTIATE_TEST_SUITE_P(StoredSkins, LumetraProgramInSkin, ::testing::ValuesIn(SkinsToChoose()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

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
    EXPECT_TRUE(program.WaitForExit(ProgramEndMs));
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
