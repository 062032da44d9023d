// converter.exe: a stand-in for the encoder that the converter runs once per
// listed file. It does no encoding. It keeps to the task protocol the converter
// relies on and copies the source file to the output name instead:
//
//   1. Among the task keys under HKCU\Software\Zelkore\Tapirel it takes the
//      newest one whose REG_DWORD "started" is 0 (tasks left behind by earlier
//      runs that never got an encoder are older and stay untouched).
//   2. It sets "started" to 1, reads "inputfilename" and "outputfilename".
//   3. It copies the input to the output in steps, writing the progress as the
//      REG_SZ "percent" ("0" to "100") after each step.
//   4. It sets "completed" to 1 and ends with exit code 0.
//
// When the environment asks for a helper (CONVERTER_HELPER, set by the tests),
// it starts one once it has taken its task and leaves it running, as an
// encoder may leave an updater or a crash reporter: "linger" starts it as a
// plain child, "breakaway" outside the job it runs in, if any. The helper is
// this program again ("converter.exe --helper"): it waits two minutes and ends.
//
// Exit codes: 0 done, 1 no task waiting, 2 the task is incomplete, 3 the copy
// failed (a partial output file is removed), 4 the helper asked for did not
// start (the task is left uncompleted). What it says goes to standard
// error; when the environment names a log (CONVERTER_LOG, set by the tests,
// whose runs go to a hidden console), each run also appends one line there:
// its process id, the task it took, its exit code and what it said. A real
// encoder takes this program's place by being installed as converter.exe
// beside lumetra.exe.
#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char ProductKey[] = "Software\\Zelkore\\Tapirel";
// The copy runs in this many steps with a short pause after each, so that the
// converter's once-a-second progress display has something to show. The
// environment may ask for another pause (CONVERTER_STEP_MS, 0 to 1000 ms):
// tests that look at other things than the progress make it 0.
constexpr int CopySteps = 20;
constexpr DWORD StepPauseMs = 100;

DWORD StepPause()
{
    char text[16] = {};
    const DWORD n = GetEnvironmentVariableA("CONVERTER_STEP_MS", text, sizeof(text));
    if (n == 0 || n >= sizeof(text))
        return StepPauseMs;
    char *end = nullptr;
    const unsigned long ms = std::strtoul(text, &end, 10);
    return *end == '\0' && end != text && ms <= 1000 ? static_cast<DWORD>(ms) : StepPauseMs;
}

// What this run said so far, for the log.
std::string Said;

// Writes a message to standard error and keeps it for the log.
void Say(const char *Format, ...)
{
    va_list args;
    va_start(args, Format);
    const int n = std::vsnprintf(nullptr, 0, Format, args);
    va_end(args);
    if (n < 0)
        return;
    std::vector<char> text(static_cast<size_t>(n) + 1);
    va_start(args, Format);
    std::vsnprintf(text.data(), text.size(), Format, args);
    va_end(args);
    std::fprintf(stderr, "converter: %s\n", text.data());
    Said += Said.empty() ? "" : "; ";
    Said += text.data();
}

struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

struct HandleCloser {
    void operator()(HANDLE h) const
    {
        if (h && h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

UniqueKey OpenKey(HKEY parent, const std::string &path, REGSAM access)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, path.c_str(), 0, access, &key) != ERROR_SUCCESS)
        return nullptr;
    return UniqueKey(key);
}

bool ReadDword(HKEY key, const char *name, DWORD &value)
{
    DWORD type = 0, data = 0, size = sizeof(data);
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(&data), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(data))
        return false;
    value = data;
    return true;
}

// A REG_SZ value of any length; false when it is missing or of another type.
bool ReadString(HKEY key, const char *name, std::string &value)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return false;
        std::vector<char> buffer(size + 1, '\0');
        DWORD got = size;
        LONG rc = RegQueryValueExA(key, name, nullptr, &type,
                                   reinterpret_cast<BYTE *>(buffer.data()), &got);
        if (rc == ERROR_MORE_DATA)
            continue; // grew between the two calls
        if (rc != ERROR_SUCCESS)
            return false;
        buffer[std::min<size_t>(got, size)] = '\0';
        value.assign(buffer.data()); // up to the first zero
        return true;
    }
    return false;
}

void WriteDword(HKEY key, const char *name, DWORD value)
{
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof(value));
}

void WriteString(HKEY key, const char *name, const std::string &value)
{
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

// The newest task key whose "started" is 0, as a subkey name; empty when none.
std::string FindWaitingTask(HKEY product)
{
    std::string best;
    FILETIME bestTime = {};
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD length = sizeof(name);
        FILETIME written = {};
        LONG rc = RegEnumKeyExA(product, index, name, &length, nullptr, nullptr, nullptr, &written);
        if (rc == ERROR_MORE_DATA)
            continue; // not a task key: those are 36 characters long
        if (rc != ERROR_SUCCESS)
            break;
        UniqueKey task = OpenKey(product, name, KEY_QUERY_VALUE);
        DWORD started = 1;
        if (!task || !ReadDword(task.get(), "started", started) || started != 0)
            continue;
        if (best.empty() || CompareFileTime(&written, &bestTime) > 0) {
            best = name;
            bestTime = written;
        }
    }
    return best;
}

bool SameFile(HANDLE a, const std::string &otherPath)
{
    UniqueHandle other(CreateFileA(otherPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE |
                                       FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (other.get() == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (!GetFileInformationByHandle(a, &ia) || !GetFileInformationByHandle(other.get(), &ib))
        return false;
    return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

// Copies input to output in CopySteps steps, reporting "percent" after each.
bool CopyWithProgress(HKEY task, const std::string &input, const std::string &output)
{
    UniqueHandle in(CreateFileA(input.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (in.get() == INVALID_HANDLE_VALUE) {
        Say("cannot open %s", input.c_str());
        return false;
    }
    if (SameFile(in.get(), output)) {
        Say("the output file is the input file");
        return false;
    }
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(in.get(), &size) || size.QuadPart < 0)
        return false;
    UniqueHandle out(CreateFileA(output.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (out.get() == INVALID_HANDLE_VALUE) {
        Say("cannot create %s", output.c_str());
        return false;
    }

    const long long total = size.QuadPart;
    const long long stepBytes = total / CopySteps + 1;
    const DWORD pause = StepPause();
    std::vector<char> buffer(64 * 1024);
    long long done = 0;
    bool ok = true;
    for (int step = 1; step <= CopySteps && ok; ++step) {
        long long target = step == CopySteps ? total : std::min(total, done + stepBytes);
        while (done < target) {
            DWORD want = static_cast<DWORD>(std::min<long long>(buffer.size(), target - done));
            DWORD got = 0, put = 0;
            if (!ReadFile(in.get(), buffer.data(), want, &got, nullptr) || got == 0 ||
                !WriteFile(out.get(), buffer.data(), got, &put, nullptr) || put != got) {
                ok = false;
                break;
            }
            done += got;
        }
        if (!ok)
            break;
        int percent = total > 0 ? static_cast<int>(done * 100 / total) : step * 100 / CopySteps;
        WriteString(task, "percent", std::to_string(percent));
        if (step < CopySteps && pause > 0)
            Sleep(pause);
    }
    out.reset();
    if (!ok) {
        DeleteFileA(output.c_str());
        Say("copying to %s failed", output.c_str());
    }
    return ok;
}

// Appends this run's line to the log the environment names, if any. Runs
// started one right after another may overlap: each appends alone (the log
// is opened shared for reading only; one that finds another writing tries again).
void WriteLog(const std::string &Task, int ExitCode)
{
    std::vector<char> path(32768);
    const DWORD n = GetEnvironmentVariableA("CONVERTER_LOG", path.data(), static_cast<DWORD>(path.size()));
    if (n == 0 || n >= path.size())
        return;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        file = CreateFileA(path.data(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION)
            break;
        Sleep(10);
    }
    if (file == INVALID_HANDLE_VALUE)
        return;
    UniqueHandle log(file);
    SetFilePointer(file, 0, nullptr, FILE_END);
    const std::string line = "converter " + std::to_string(GetCurrentProcessId()) + ": task " +
                             (Task.empty() ? std::string("-") : Task) + ", exit " +
                             std::to_string(ExitCode) + (Said.empty() ? "" : ": " + Said) + "\r\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// How long a helper stays when nobody ends it.
constexpr DWORD HelperLifetimeMs = 120000;

// Starts the helper the environment asks for; false when it asked for one
// that could not be started.
bool StartHelper()
{
    char mode[32] = {};
    const DWORD n = GetEnvironmentVariableA("CONVERTER_HELPER", mode, sizeof(mode));
    if (n == 0 || n >= sizeof(mode))
        return true;
    const std::string kind = mode;
    DWORD flags = 0;
    if (kind == "breakaway")
        flags = CREATE_BREAKAWAY_FROM_JOB;
    else if (kind != "linger")
        return true;
    std::vector<char> self(32768);
    const DWORD length = GetModuleFileNameA(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0 || length >= self.size())
        return false;
    const std::string line = "\"" + std::string(self.data(), length) + "\" --helper";
    std::vector<char> command(line.begin(), line.end());
    command.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                        &info)) {
        Say("the %s helper did not start: error %lu", kind.c_str(), GetLastError());
        return false;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    Say("left %s helper %lu running", kind.c_str(), info.dwProcessId);
    return true;
}

// One run; Task receives the name of the task key it took.
int Run(std::string &Task)
{
    UniqueKey product = OpenKey(HKEY_CURRENT_USER, ProductKey, KEY_READ);
    if (!product) {
        Say("no task waiting");
        return 1;
    }
    std::string name = FindWaitingTask(product.get());
    if (name.empty()) {
        Say("no task waiting");
        return 1;
    }
    UniqueKey task = OpenKey(product.get(), name, KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (!task) {
        Say("cannot open task %s", name.c_str());
        return 1;
    }
    WriteDword(task.get(), "started", 1);
    Task = name;
    if (!StartHelper())
        return 4;

    std::string input, output;
    if (!ReadString(task.get(), "inputfilename", input) || input.empty() ||
        !ReadString(task.get(), "outputfilename", output) || output.empty()) {
        Say("task %s has no input or output file", name.c_str());
        return 2;
    }
    WriteString(task.get(), "percent", "0");
    if (!CopyWithProgress(task.get(), input, output))
        return 3;
    WriteDword(task.get(), "completed", 1);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::string(argv[1]) == "--helper") {
        Sleep(HelperLifetimeMs);
        return 0;
    }
    std::string task;
    const int code = Run(task);
    WriteLog(task, code);
    return code;
}
