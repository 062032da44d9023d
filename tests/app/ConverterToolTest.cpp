// The encoder stand-in converter.exe against task keys it finds in the registry.
#include <gtest/gtest.h>

#include "AppTestSupport.h"

using namespace apptest;

namespace {

// The path is relative to HKEY_CURRENT_USER, which is where the registry helpers look.
std::string Task(const char *uuid) { return std::string(ProductKey) + "\\" + uuid; }

// A task with started at 0 is waiting for an encoder; passing 1 makes it look already taken.
void WriteTask(const std::string &key, const std::string &input, const std::string &output,
               DWORD started = 0)
{
    WriteRegString(key, "inputfilename", input);
    WriteRegString(key, "vcodec", "mpeg4");
    WriteRegString(key, "acodec", "libfaac");
    WriteRegString(key, "size", "320x240");
    WriteRegString(key, "vbitrate", "600000");
    WriteRegString(key, "abitrate", "96000");
    WriteRegString(key, "outputfilename", output);
    WriteRegDword(key, "completed", 0);
    WriteRegDword(key, "started", started);
}

// The quotes keep a program path with blanks in one piece. A failed start or a timeout gives -1,
// which no test here expects as an exit code.
long RunConverter() { return RunAndWait("\"" + ProgramFolder() + "converter.exe\""); }

// Each test gets its own fixture, so the converter meets only the tasks that test wrote under the
// emptied product key.
class ConverterTool : public ::testing::Test {
protected:
    ProductKeySandbox sandbox;
    ScratchFolder dir;
};

} // namespace

TEST_F(ConverterTool, CopiesTheInputAndReportsItsProgress)
{
    std::string content(300000, '\0');
    // The bytes step by 7 modulo 256, so every byte value turns up, among them line feed (i = 1
    // gives 10) and zero (i = 219 gives 1536, which is 6 * 256). A copy that stops at a zero or
    // translates line ends would differ.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 + 3);
    WriteFile(dir / "clip.avi", content);
    const std::string key = Task("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    WriteTask(key, dir / "clip.avi", dir / "clip.mp4");

    EXPECT_EQ(RunConverter(), 0);

    std::string copy;
    ASSERT_TRUE(ReadFile(dir / "clip.mp4", copy));
    // Compared as a bool so that a failure does not print 300000 bytes.
    EXPECT_TRUE(copy == content);
    std::string percent;
    EXPECT_TRUE(ReadRegString(key, "percent", percent));
    EXPECT_EQ(percent, "100");
    DWORD started = 0, completed = 0;
    EXPECT_TRUE(ReadRegDword(key, "started", started));
    EXPECT_TRUE(ReadRegDword(key, "completed", completed));
    EXPECT_EQ(started, 1u);
    EXPECT_EQ(completed, 1u);
}

TEST_F(ConverterTool, TakesTheNewestWaitingTaskAndLeavesStartedOnesAlone)
{
    WriteFile(dir / "a.avi", "first");
    WriteFile(dir / "b.avi", "second");
    WriteFile(dir / "c.avi", "third");
    // The names run against the order of writing: picking the waiting task with the highest name
    // would take the older one.
    const std::string older = Task("00000000-0000-0000-0000-000000000002");
    const std::string done = Task("00000000-0000-0000-0000-000000000003");
    const std::string newer = Task("00000000-0000-0000-0000-000000000001");
    WriteTask(older, dir / "a.avi", dir / "a.mp4");
    // Without a pause two keys could carry the same last write time, leaving no newest one.
    Sleep(50);
    WriteTask(newer, dir / "b.avi", dir / "b.mp4");
    Sleep(50);
    // Written last, so only its started value of 1 keeps it from being chosen.
    WriteTask(done, dir / "c.avi", dir / "c.mp4", 1);

    EXPECT_EQ(RunConverter(), 0);
    EXPECT_TRUE(FileExists(dir / "b.mp4"));
    EXPECT_FALSE(FileExists(dir / "a.mp4"));
    EXPECT_FALSE(FileExists(dir / "c.mp4"));
    // Starts at 1 so that a failed read cannot pass for the expected 0.
    DWORD started = 1;
    EXPECT_TRUE(ReadRegDword(older, "started", started));
    EXPECT_EQ(started, 0u);

    // The next run takes the one still waiting; then nothing is left.
    EXPECT_EQ(RunConverter(), 0);
    EXPECT_TRUE(FileExists(dir / "a.mp4"));
    EXPECT_EQ(RunConverter(), 1);
    EXPECT_FALSE(FileExists(dir / "c.mp4"));
}

TEST_F(ConverterTool, FailuresLeaveTheTaskUncompletedAndNoPartialOutput)
{
    struct Case {
        const char *what;
        std::string input, output;
        long exitCode;
    } cases[] = {
        {"missing input", dir / "absent.avi", dir / "absent.mp4", 3},
        {"output folder missing", dir / "in.avi", dir / "no\\such\\dir\\in.mp4", 3},
        {"output is the input", dir / "in.avi", dir / "in.avi", 3},
        {"no output name", dir / "in.avi", "", 2},
    };
    WriteFile(dir / "in.avi", "payload");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = Task("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
        // All cases share one key, so what the previous run left must go first. In the first case
        // there is no key yet, and the result is ignored.
        RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
        WriteTask(key, c.input, c.output);
        EXPECT_EQ(RunConverter(), c.exitCode);
        DWORD completed = 1;
        EXPECT_TRUE(ReadRegDword(key, "completed", completed));
        EXPECT_EQ(completed, 0u);
        // An empty name gives no file to look for, and the input itself must still exist; its
        // content is checked after the loop.
        if (!c.output.empty() && c.output != c.input) {
            EXPECT_FALSE(FileExists(c.output));
        }
    }
    std::string still;
    EXPECT_TRUE(ReadFile(dir / "in.avi", still));
    EXPECT_EQ(still, "payload");
}

// Each run appends what it came to to the log the environment names: the
// tests read there what the converter's hidden runs said.
TEST_F(ConverterTool, WithoutAnyTaskItEndsAtOnceAndLogsWhy)
{
    EnvironmentOverride log("CONVERTER_LOG", (dir / "converter.log").c_str());
    EXPECT_EQ(RunConverter(), 1);
    WriteFile(dir / "in.avi", "payload");
    WriteTask(Task("6ba7b810-9dad-11d1-80b4-00c04fd430c9"), dir / "in.avi", "");
    EXPECT_EQ(RunConverter(), 2);
    std::string text;
    ASSERT_TRUE(ReadFile(dir / "converter.log", text));
    // One line a run: "converter PID: task NAME, exit CODE: what it said".
    std::vector<std::string> lines;
    // Only text closed by a line end counts: "ab\r\ncd\r\n" gives "ab" at 0 and "cd" at 4, then
    // the search from 8 finds nothing.
    for (std::string::size_type at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 2u) << text;
    // Only the tail is compared, since the process id at the front changes with each run. The size
    // check comes first because the subtraction would wrap around on a shorter line.
    auto endsWith = [](const std::string &line, const std::string &tail) {
        return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith(lines[0], ": task -, exit 1: no task waiting")) << lines[0];
    EXPECT_TRUE(endsWith(lines[1], ": task 6ba7b810-9dad-11d1-80b4-00c04fd430c9, exit 2: task "
                                   "6ba7b810-9dad-11d1-80b4-00c04fd430c9 has no input or output file"))
        << lines[1];
}
