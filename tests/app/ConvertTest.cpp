// Profiles, output names, task values and the encoder's command line.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "AppTestSupport.h"
#include "Convert.h"
#include "Mainform.h"
#include "Registry.h"

using namespace apptest;

TEST(EncodingProfiles, SixProfilesInTheBoxOrder)
{
    const char *names[] = {"Apple iPod 320x240 mp4",        "Apple iPod or iPhone 480x320 mp4",
                           "Extract audio to mp3 (recode)", "Extract audio to aac (recode)",
                           "Extract audio to mp3 (copy)",   "Extract audio to aac (copy)"};
    const char *extensions[] = {"mp4", "mp4", "mp3", "aac", "mp3", "aac"};
    const char *audio[] = {"libfaac", "libfaac", "libmp3lame", "libfaac", "copy", "copy"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TEncodingProfileRow &row = EncodingProfileTable[i];
        EXPECT_STREQ(row.Name, names[i]);
        EXPECT_STREQ(row.Extension, extensions[i]);
        EXPECT_STREQ(row.AudioCodec, audio[i]);
        EXPECT_STREQ(row.VideoCodec, "mpeg4");
        EXPECT_STREQ(row.VideoBitrate, "600000");
        EXPECT_STREQ(row.Size, i == 1 ? "480x320" : "320x240");
    }
    std::unique_ptr<CEncodingProfile> p(NewEncodingProfile("n", "e", "vc", "vb", "ac", "s"));
    EXPECT_EQ(p->Name + p->Extension + p->VideoCodec + p->VideoBitrate + p->AudioCodec + p->Size,
              "nevcvbacs");
}

TEST(OutputName, BaseNameOfTheSourceWithTheProfileExtensionInTheFolder)
{
    struct Case {
        const char *folder, *source, *extension, *expected;
    } cases[] = {
        {"D:\\out\\", "C:\\videos\\clip.avi", "mp4", "D:\\out\\clip.mp4"},
        {"D:\\out", "C:\\videos\\clip", "mp3", "D:\\out\\clip.mp3"},
        {"D:\\out", "C:\\videos\\my.clip.avi", "mp4", "D:\\out\\my.clip.mp4"},
        {"D:\\out\\\\//", "C:\\a.b\\clip", "aac", "D:\\out\\clip.aac"},
        {"C:\\", "C:clip.avi", "mp4", "C:\\clip.mp4"},
        {"D:\\out", "C:\\videos\\.avi", "mp4", "D:\\out\\.mp4"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OutputFileName(c.folder, c.source, c.extension), c.expected) << c.source;
}

TEST(OutputName, Helpers)
{
    EXPECT_EQ(RemoveExtension("my.clip.avi"), "my.clip");
    EXPECT_EQ(RemoveExtension("clip"), "clip");
    EXPECT_EQ(RemoveExtension("clip."), "clip");
    EXPECT_EQ(ExcludeTrailingSeparators("\\/\\"), "");
    EXPECT_EQ(ExcludeTrailingSeparators(""), "");
    EXPECT_EQ(ExcludeTrailingSeparators("a/b\\"), "a/b");
    EXPECT_EQ(FileNamePart("C:\\x\\y.avi"), "y.avi");
    EXPECT_EQ(FileNamePart("C:y.avi"), "y.avi");
    EXPECT_EQ(FileNamePart("y.avi"), "y.avi");
    EXPECT_EQ(FileNamePart("C:\\x\\"), "");
}

TEST(TaskProtocol, NineValuesInProtocolOrder)
{
    std::unique_ptr<CEncodingProfile> p(
        NewEncodingProfile("Extract audio to mp3 (copy)", "mp3", "mpeg4", "600000", "copy", "320x240"));
    std::vector<CTaskValue> values = TaskValues("C:\\in\\a.avi", "D:\\out\\a.mp3", *p);
    struct Expected {
        const char *name;
        bool integer;
        const char *text;
    } expected[] = {
        {"inputfilename", false, "C:\\in\\a.avi"}, {"vcodec", false, "mpeg4"},
        {"acodec", false, "copy"},                 {"size", false, "320x240"},
        {"vbitrate", false, "600000"},             {"abitrate", false, "96000"},
        {"outputfilename", false, "D:\\out\\a.mp3"}, {"completed", true, ""},
        {"started", true, ""},
    };
    ASSERT_EQ(values.size(), 9u);
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(values[i].Name, expected[i].name);
        EXPECT_EQ(values[i].IsInteger, expected[i].integer);
        if (expected[i].integer)
            EXPECT_EQ(values[i].Number, 0u);
        else
            EXPECT_EQ(values[i].Text, expected[i].text);
    }
}

TEST(TaskProtocol, TaskKeysAreNewLowerCaseUuidsUnderTheProductKey)
{
    String a = NewGuidString(), b = NewGuidString();
    ASSERT_EQ(a.size(), 36u);
    EXPECT_NE(a, b);
    for (size_t i = 0; i < a.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(a[i], '-');
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(a[i])) &&
                        !std::isupper(static_cast<unsigned char>(a[i])))
                << a;
    }
    // Without a UUID there is no task key: never the product key itself.
    EXPECT_THROW(TaskKeyPath(""), Exception);
    EXPECT_EQ(TaskKeyPath("x"), "Software\\Zelkore\\Tapirel\\x");
    String key = NewTaskKey();
    EXPECT_EQ(key.rfind("Software\\Zelkore\\Tapirel\\", 0), 0u);
    EXPECT_EQ(key.size(), std::string("Software\\Zelkore\\Tapirel\\").size() + 36);
}

// The line the interpreter is given holds the quoted path, a blank and the
// arguments in one more pair of quotes, which the interpreter takes away
// whatever the path holds; each "%" of the path is followed by two quotes.
TEST(Encoder, CommandLineOfAnyLength)
{
    EXPECT_EQ(EncoderCommandLine("", "C:\\prog\\converter.exe", ""),
              "CMD.EXE /c \"\"C:\\prog\\converter.exe\" \"");
    EXPECT_EQ(EncoderCommandLine("C:\\windows\\system32\\cmd.exe", "C:\\p q\\converter.exe", "-x"),
              "C:\\windows\\system32\\cmd.exe /c \"\"C:\\p q\\converter.exe\" -x\"");
    struct Case {
        const char *path, *quoted;
    } cases[] = {
        {"C:\\Program Files (x86)\\L\\converter.exe", "\"C:\\Program Files (x86)\\L\\converter.exe\""},
        {"C:\\Tools & Media\\converter.exe", "\"C:\\Tools & Media\\converter.exe\""},
        {"C:\\a^b @c!\\converter.exe", "\"C:\\a^b @c!\\converter.exe\""},
        {"C:\\%OS% 100%\\converter.exe", "\"C:\\%\"\"OS%\"\" 100%\"\"\\converter.exe\""},
        {"C:\\%%\\converter.exe", "\"C:\\%\"\"%\"\"\\converter.exe\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QuotedForInterpreter(c.path), c.quoted);
        EXPECT_EQ(EncoderCommandLine("cmd", c.path, ""), std::string("cmd /c \"") + c.quoted + " \"");
    }
    // Far beyond any fixed buffer: nothing is cut.
    String longFolder(5000, 'd');
    String line = EncoderCommandLine(String(3000, 'c'), longFolder + "\\converter.exe", "");
    EXPECT_EQ(line.size(), 3000 + 5 + 1 + 5000 + 14 + 1 + 1 + 1); // " /c \"", the quoted path, " \""
    EXPECT_EQ(line.substr(line.size() - 17), "\\converter.exe\" \"");
}

TEST(Encoder, ProgramFolderOfTheStoredInstance)
{
    HINSTANCE saved = ProgramInstance;
    ProgramInstance = nullptr;
    EXPECT_EQ(GetProgramFolder(), "");
    ProgramInstance = GetModuleHandleA(nullptr);
    EXPECT_EQ(GetProgramFolder(), ProgramFolder());
    ProgramInstance = saved;
}


TEST(Encoder, RunsHiddenThroughTheInterpreterAndReturnsTheExitCode)
{
    ProductKeySandbox sandbox;
    const String converter = ProgramFolder() + "converter.exe";
    EXPECT_EQ(CommandInterpreter().empty(), false);
    // No task waiting: the stand-in ends with 1, and the code comes through cmd.
    EXPECT_EQ(RunHiddenAndWait(converter, ""), 1u);
    {
        EnvironmentOverride noComspec("COMSPEC", nullptr);
        EXPECT_EQ(CommandInterpreter(), "");
        EXPECT_EQ(RunHiddenAndWait(converter, ""), 1u); // CMD.EXE found on the path
    }
    ScratchFolder dir;
    WriteFile(dir / "a.avi", "abc");
    std::string key = std::string(ProductKey) + "\\00000000-1111-2222-3333-444444444444";
    WriteRegString(key, "inputfilename", dir / "a.avi");
    WriteRegString(key, "outputfilename", dir / "a.mp4");
    WriteRegDword(key, "started", 0);
    EXPECT_EQ(RunHiddenAndWait(converter, ""), 0u);
    EXPECT_TRUE(apptest::FileExists(dir / "a.mp4"));
}

// An interpreter that ends before the encoder it started does not end the
// wait: the encoder's task is done when the run returns. A start that fails
// comes back as the system's error code.
TEST(Encoder, WaitsForTheEncoderWhenTheInterpreterEndsFirst)
{
    ProductKeySandbox sandbox;
    ScratchFolder dir;
    const String converter = ProgramFolder() + "converter.exe";
    WriteFile(dir / "a.avi", "abc");
    const std::string key = std::string(ProductKey) + "\\00000000-1111-2222-3333-555555555555";
    WriteRegString(key, "inputfilename", dir / "a.avi");
    WriteRegString(key, "outputfilename", dir / "a.mp4");
    WriteRegDword(key, "started", 0);
    DWORD completed = 0;
    {
        EnvironmentOverride shell("COMSPEC", (ProgramFolder() + "nowaitshell.exe").c_str());
        EXPECT_EQ(RunHiddenAndWait(converter, ""), 0u); // the interpreter's exit code
        EXPECT_TRUE(ReadRegDword(key, "completed", completed));
        EXPECT_EQ(completed, 1u);
        std::string percent;
        EXPECT_TRUE(ReadRegString(key, "percent", percent));
        EXPECT_EQ(percent, "100");
        // An encoder left running would take the next test's tasks.
        EXPECT_TRUE(WaitUntil([&] { return ReadRegDword(key, "completed", completed) && completed == 1; }, 60000));
    }
    EXPECT_TRUE(apptest::FileExists(dir / "a.mp4"));

    EnvironmentOverride missing("COMSPEC", (dir / "no-such-shell.exe").c_str());
    const TEncoderRun run = RunEncoder(converter, "");
    EXPECT_FALSE(run.Started);
    EXPECT_EQ(run.Error, DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RunHiddenAndWait(converter, ""), DWORD(ERROR_FILE_NOT_FOUND));
}

// The run waits for the interpreter and the encoder it started, also when the
// interpreter ends first, and not for a helper the encoder leaves running
// (with the whole job waited for, the run ended with the helper, two minutes
// later); a helper started outside the job starts.
TEST(Encoder, WaitsForTheEncoderNotForWhatItLeavesRunning)
{
    const String converter = ProgramFolder() + "converter.exe";
    const struct Row {
        const char *interpreter; // nullptr: the system's, from COMSPEC
        const char *helper;      // CONVERTER_HELPER
    } rows[] = {{nullptr, "linger"}, {"nowaitshell.exe", "linger"}, {nullptr, "breakaway"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.interpreter ? row.interpreter : "COMSPEC") + ", " + row.helper);
        ProductKeySandbox sandbox;
        ScratchFolder dir;
        EnvironmentOverride log("CONVERTER_LOG", (dir / "converter.log").c_str());
        EnvironmentOverride helper("CONVERTER_HELPER", row.helper);
        std::unique_ptr<EnvironmentOverride> shell;
        if (row.interpreter)
            shell = std::make_unique<EnvironmentOverride>("COMSPEC", (ProgramFolder() + row.interpreter).c_str());
        HelperReaper reaper(dir / "converter.log");
        WriteFile(dir / "a.avi", "abc");
        const std::string key = std::string(ProductKey) + "\\00000000-1111-2222-3333-666666666666";
        WriteRegString(key, "inputfilename", dir / "a.avi");
        WriteRegString(key, "outputfilename", dir / "a.mp4");
        WriteRegDword(key, "started", 0);

        const TEncoderRun run = RunEncoder(converter, "");
        std::string said;
        ReadFile(dir / "converter.log", said);
        EXPECT_TRUE(run.Started);
        EXPECT_EQ(run.ExitCode, 0u) << said;
        // The encoder had ended: its task done, its output written.
        DWORD completed = 0;
        std::string percent;
        EXPECT_TRUE(ReadRegDword(key, "completed", completed));
        EXPECT_EQ(completed, 1u) << said;
        EXPECT_TRUE(ReadRegString(key, "percent", percent));
        EXPECT_EQ(percent, "100");
        EXPECT_TRUE(apptest::FileExists(dir / "a.mp4"));
        // Its helper had not.
        const std::vector<DWORD> helpers = HelpersLeftRunning(dir / "converter.log");
        ASSERT_EQ(helpers.size(), 1u) << said;
        EXPECT_TRUE(ProcessRunning(helpers[0])) << "the run waited for the helper the encoder left running";
    }
}

TEST(RegistryRoutines, MissingOrForeignValuesReadAsEmptyAndWritesCreateTheKey)
{
    ProductKeySandbox sandbox;
    const std::string key = std::string(ProductKey) + "\\task";
    EXPECT_EQ(RegReadString(key, "percent"), ""); // no key
    RegWriteString(key, "inputfilename", "C:\\a.avi");
    EXPECT_EQ(RegReadString(key, "percent"), ""); // no value
    RegWriteInteger(key, "percent", 42);          // an encoder writing a number
    EXPECT_EQ(RegReadString(key, "percent"), "");
    DWORD value = 0;
    EXPECT_TRUE(ReadRegDword(key, "percent", value));
    EXPECT_EQ(value, 42u);
    RegWriteString(key, "percent", "57");
    EXPECT_EQ(RegReadString(key, "percent"), "57");
    WriteSetting("OutputFolder", "D:\\out");
    EXPECT_EQ(ReadSetting("OutputFolder"), "D:\\out");
    // A write that cannot be made raises the registry error.
    EXPECT_THROW(RegWriteString(std::string(ProductKey) + "\\" + std::string(300, 'k'), "x", "y"),
                 ERegistryException);
}
