/*
 * Starts a program from the test's own folder with its output redirected into two files, waits for
 * it, then reads both files back as lines. RunBesideTest does the whole run in order and ReadLines
 * turns each file into the result. Empty lines are kept, so line positions match the output.
 */
#include "ToolRun.h"
#include <gtest/gtest.h>
#include <fstream>

namespace {
std::vector<std::string> ReadLines(const std::string &File)
{
    std::vector<std::string> lines;
    std::ifstream in(File);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
} // namespace

ToolRun RunBesideTest(const std::string &Program, const std::string &Args, const std::string &OutFile)
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string tool = self;
    tool = tool.substr(0, tool.find_last_of('\\') + 1) + Program;
    // TRUE makes the two file handles inheritable; without it the child could not write to them,
    // even with handle inheritance on in CreateProcessA.
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE file = CreateFileA(OutFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    const std::string errFile = OutFile + ".err";
    HANDLE err = CreateFileA(errFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(err, INVALID_HANDLE_VALUE);
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = file;
    si.hStdError = err;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    std::string cmd = "\"" + tool + "\" " + Args;
    ToolRun r;
    // Under a heavily loaded wine server a start now and then fails with
    // no fault of the tool's; what the tests judge is the tool's run, so a
    // failed start is tried again a few times before it counts.
    bool started = false;
    DWORD startError = 0;
    for (int attempt = 0; attempt < 4 && !started; ++attempt) {
        if (attempt)
            Sleep(250);
        started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
        // Read at once, before the Sleep of the next attempt can change the last error.
        if (!started)
            startError = GetLastError();
    }
    if (started) {
        WaitForSingleObject(pi.hProcess, 60000);
        GetExitCodeProcess(pi.hProcess, &r.Status);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << tool << " (error " << startError << ")";
    }
    // Reached after a failed start too, so the handles are closed on both paths.
    for (HANDLE h : {file, err})
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    r.Lines = ReadLines(OutFile);
    r.ErrLines = ReadLines(errFile);
    return r;
}
