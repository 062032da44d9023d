// skintool.exe: its commands, exit codes and messages, and packed skins
// written by another program.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <thread>
#include "PackBuilder.h"
#include "TempDir.h"
#include "ekUtils.h"
#include "WinePath.h"

namespace {

struct Outcome {
    // Stays at this value when the process never starts, so such a run cannot pass for exit status
    // 0, 1 or 2.
    DWORD status = 0xFFFFFFFF;
    std::string out, err;
};

// Reads until ReadFile fails or returns no bytes. For a file that is its end; for a pipe it comes
// only when the last write handle has been closed. It serves both here.
std::string ReadAll(HANDLE h)
{
    std::string data;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        data.append(buffer, got);
    return data;
}

// Runs skintool.exe (built beside this test) with Args and collects its output.
Outcome SkinTool(const std::string &Args)
{
    Outcome o;
    // TRUE makes the pipe handles inheritable, which the child needs to write to them. The read
    // ends are taken out of this again below, so the child receives only the write ends.
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    if (!CreatePipe(&outRead, &outWrite, &sa, 0) || !CreatePipe(&errRead, &errWrite, &sa, 0))
        return o;
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = outWrite;
    si.hStdError = errWrite;
    // The path is quoted because it may contain spaces. The command is a std::string since
    // CreateProcessA takes a writable buffer.
    std::string command = "\"" + GetAppPath() + "skintool.exe\" " + Args;
    PROCESS_INFORMATION pi{};
    // Under Wine on a loaded machine a process start now and then fails at
    // once; try again before calling it a failure, and say why when it is one.
    BOOL started = FALSE;
    DWORD startError = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &si, &pi);
        if (!started) {
            startError = GetLastError();
            Sleep(200);
        }
    }
    if (!started)
        o.err = "CreateProcessA failed with error " + std::to_string(startError);
    // The parent's copies of the write ends must go before anything is read. As long as one is
    // open the pipes never report their end, and ReadAll would wait for ever.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (started) {
        // Both pipes are drained at the same time. Reading one after the other could lock up: the
        // child would block on a full error pipe while this side still waited for its output to
        // end.
        std::thread errReader([&] { o.err = ReadAll(errRead); });
        o.out = ReadAll(outRead);
        errReader.join();
        // The exit code is final only once the process has ended; asked for earlier it could be
        // STILL_ACTIVE.
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &o.status);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(outRead);
    CloseHandle(errRead);
    return o;
}

std::string Quoted(const std::string &S) { return "\"" + S + "\""; }

// The test data folder; the build gives its Unix path, which Wine reaches through Z:.
std::string DataDir() { return WinePath(SKIN_CORE_DATA) + "\\"; }

// Exactly one line on standard error.
void ExpectOneLine(const std::string &Err)
{
    // ASSERT_FALSE leaves only this helper, not the test that called it, so the caller's remaining
    // checks still run.
    ASSERT_FALSE(Err.empty());
    std::string line = Err;
    // Line ends at the very end are dropped first: "text\r\n" passes, while "a\r\nb\r\n" still has
    // a newline inside and fails.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    EXPECT_EQ(line.find('\n'), std::string::npos) << Err;
}

} // namespace

TEST(SkinTool, HelpAndCommandLineErrors)
{
    Outcome help = SkinTool("--help");
    EXPECT_EQ(help.status, 0u);
    for (const char *word : {"pack DIR FILE", "unpack FILE DIR", "list FILE", "Exit status"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;

    // The list covers no command, an unknown one, too few arguments and too many. Usage errors
    // give status 2, which keeps them apart from the status 1 of a command that ran and failed.
    for (const char *args : {"", "frobnicate", "pack onlyone", "list", "list a b", "unpack a"}) {
        Outcome o = SkinTool(args);
        EXPECT_EQ(o.status, 2u) << args;
        ExpectOneLine(o.err);
        EXPECT_NE(o.err.find("skintool --help"), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

TEST(SkinTool, PackListUnpackRoundTrip)
{
    TempDir dir;
    ASSERT_TRUE(ekCreateDir(dir.Path() + "skin"));
    const std::string big = NoiseText(100000, 11);
    dir.Write("skin\\Options.dat", "[GLOBALINFO]\r\n");
    dir.Write("skin\\a.bmp", big);
    dir.Write("skin\\b.jpg", "");
    // The folder holds one file of a type that does not belong in a skin; it must show up neither
    // in the listing nor among the unpacked files.
    dir.Write("skin\\skip.txt", "no");

    Outcome packed = SkinTool("pack " + Quoted(dir.Path() + "skin") + " " + Quoted(dir.Path() + "s.krp"));
    EXPECT_EQ(packed.status, 0u) << packed.err;
    EXPECT_EQ(packed.err, "");
    EXPECT_FALSE(dir.Exists("s.krp.part"));

    Outcome list = SkinTool("list " + Quoted(dir.Path() + "s.krp"));
    EXPECT_EQ(list.status, 0u) << list.err;
    // Each line is a name, a tab and the unpacked size. "[GLOBALINFO]" is 12 characters and its
    // line end 2 more, hence 14.
    EXPECT_EQ(list.out, "Options.dat\t14\r\na.bmp\t100000\r\nb.jpg\t0\r\n");

    // The target folder does not exist yet, so this also checks that unpack creates it.
    Outcome unpacked = SkinTool("unpack " + Quoted(dir.Path() + "s.krp") + " " + Quoted(dir.Path() + "out"));
    EXPECT_EQ(unpacked.status, 0u) << unpacked.err;
    EXPECT_EQ(dir.Read("out\\Options.dat"), "[GLOBALINFO]\r\n");
    EXPECT_EQ(dir.Read("out\\a.bmp"), big);
    EXPECT_EQ(dir.Read("out\\b.jpg"), "");
    EXPECT_FALSE(dir.Exists("out\\skip.txt"));
}

TEST(SkinTool, PackFailures)
{
    TempDir dir;
    ASSERT_TRUE(ekCreateDir(dir.Path() + "empty"));
    // The target already exists with known content, so the test can tell whether a failed pack
    // touched it.
    dir.Write("keep.krp", "previous");
    Outcome o = SkinTool("pack " + Quoted(dir.Path() + "empty") + " " + Quoted(dir.Path() + "keep.krp"));
    EXPECT_EQ(o.status, 1u);
    ExpectOneLine(o.err);
    EXPECT_NE(o.err.find("nothing was packed"), std::string::npos) << o.err;
    EXPECT_EQ(dir.Read("keep.krp"), "previous"); // left alone

    o = SkinTool("pack " + Quoted(dir.Path() + "missing") + " " + Quoted(dir.Path() + "x.krp"));
    EXPECT_EQ(o.status, 1u);
    EXPECT_NE(o.err.find("folder not found"), std::string::npos) << o.err;
}

// Bad input of every kind: a non-zero status and one line carrying the
// library's own message, never a crash.
TEST(SkinTool, BadPackedFiles)
{
    TempDir dir;
    // A valid pack of two entries. The second is noise that hardly shrinks, so cutting 50 bytes
    // off the end lands inside its compressed data and leaves the header and first entry whole.
    const std::string good = PackBuilder().Int(2).Entry("Options.dat", "o").Entry("a.bmp", NoiseText(5000, 2)).Bytes();
    // The large numbers are claims that the few bytes present cannot meet: 0x40000000 is
    // 1073741824 and 0x7FFFFFFF is 2147483647, as the messages repeat. In corrupt.krp a normal
    // zlib header is followed by FF, whose block type bits are 3, a type deflate does not define.
    struct Case {
        const char *file;
        std::string bytes;
        const char *message;
    } cases[] = {
        {"magic.krp", PackBuilder("krpf").Int(0).Bytes(), "is not packed Orrelle file"},
        {"short.krp", "KR", "is not packed Orrelle file"},
        {"cut.krp", good.substr(0, good.size() - 50), "Stream read error"},
        {"count.krp", PackBuilder().Int(0x7FFFFFFF).Bytes(), "entries cannot fit"},
        {"name.krp", PackBuilder().Int(1).Int(0x40000000).Raw(std::string(20, 'x')).Bytes(),
         "entry name of 1073741824 bytes cannot fit"},
        {"size.krp", PackBuilder().Int(1).Int(1).Raw("a").Int(0x7FFFFFFF).Raw(PackBuilder::Zlib("a")).Bytes(),
         "cannot hold 2147483647 bytes"},
        {"corrupt.krp", PackBuilder().Int(1).Int(1).Raw("a").Int(3).Raw("\x78\x9C\xFF\xFF\xFF\xFF\xFF\xFF").Bytes(),
         "data error"},
        {"escape.krp", PackBuilder().Int(1).Entry("..\\escape.bmp", "x").Bytes(), "would leave the target folder"},
    };
    for (const Case &c : cases) {
        dir.Write(c.file, c.bytes);
        // The expected message speaks of the target folder, which list does not have, so this file
        // goes through unpack alone.
        const bool escape = std::string(c.file) == "escape.krp";
        if (!escape) {
            Outcome l = SkinTool("list " + Quoted(dir.Path() + c.file));
            EXPECT_EQ(l.status, 1u) << c.file;
            ExpectOneLine(l.err);
            EXPECT_NE(l.err.find(c.message), std::string::npos) << c.file << ": " << l.err;
            EXPECT_EQ(l.out, "") << c.file;
        }
        Outcome u = SkinTool("unpack " + Quoted(dir.Path() + c.file) + " " + Quoted(dir.Path() + "out"));
        EXPECT_EQ(u.status, 1u) << c.file;
        ExpectOneLine(u.err);
        EXPECT_NE(u.err.find(c.message), std::string::npos) << c.file << ": " << u.err;
    }
    // From the folder "out", the name "..\escape.bmp" leads to the temporary folder itself, so
    // that is where a stray file would turn up.
    EXPECT_FALSE(dir.Exists("escape.bmp"));
    Outcome missing = SkinTool("list " + Quoted(dir.Path() + "nothing.krp"));
    EXPECT_EQ(missing.status, 1u);
    EXPECT_NE(missing.err.find("file not found"), std::string::npos);
}

// A packed skin written by another program (see data/make_foreign_pack.py):
// images first, mixed-case names, stored, fastest, best, small-window and
// block-flushed zlib streams. Every entry comes back byte for byte.
TEST(SkinTool, ReadsSkinsWrittenByAnotherProgram)
{
    TempDir dir;
    const std::string data = DataDir();
    Outcome list = SkinTool("list " + Quoted(data + "foreign.krp"));
    EXPECT_EQ(list.status, 0u) << list.err;
    // The listing must keep the order and the spelling of the names as they stand in the pack, not
    // sort them or change their case.
    EXPECT_EQ(list.out,
              "Button.BMP\t3002\r\nbig.jpg\t70000\r\nTexture.bmp\t120000\r\nempty.dat\t0\r\n"
              "Shadow.jpg\t90000\r\noptions.DAT\t2400\r\n");
    Outcome u = SkinTool("unpack " + Quoted(data + "foreign.krp") + " " + Quoted(dir.Path() + "out"));
    EXPECT_EQ(u.status, 0u) << u.err;
    for (const char *name : {"Button.BMP", "big.jpg", "Texture.bmp", "empty.dat", "Shadow.jpg", "options.DAT"}) {
        HANDLE h = CreateFileA((data + "foreign\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
        std::string original = ReadAll(h);
        CloseHandle(h);
        // An entry that was not unpacked reads as "(missing)", so even the empty file differs from
        // one that is absent.
        EXPECT_EQ(dir.Read(std::string("out\\") + name), original) << name;
    }
}
