/*
 * Starts and watches other processes, works their windows from outside, and prepares the registry,
 * environment and files that a test run depends on. Changes to shared state are tied to objects:
 * ProductKeySandbox, EnvironmentOverride and ShellRedirect set something up when constructed and
 * clean up when destroyed, while Program and HelperReaper end processes in their destructors. A
 * started program inherits the environment as it is at that moment, so overrides and the redirect
 * must exist before Program::Start and outlive the program's use of them. The window searches
 * return null while nothing matches, which lets WaitUntil poll them.
 */
#include "AppTestSupport.h"

#include <dbghelp.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "PngWrite.h"

namespace apptest {

// Keeps the one value OutputFolder in memory and deletes the whole key, so the test starts without
// settings. Anything else below the key is not kept; a further value that has to survive a test
// must be saved here and written back in the destructor.
ProductKeySandbox::ProductKeySandbox()
{
    hadFolder_ = ReadRegString(ProductKey, "OutputFolder", folder_);
    RegDeleteTreeA(HKEY_CURRENT_USER, ProductKey);
}

ProductKeySandbox::~ProductKeySandbox()
{
    // Deleting comes first, so that nothing the test wrote survives next to the restored folder.
    // Without a saved folder the key stays absent.
    RegDeleteTreeA(HKEY_CURRENT_USER, ProductKey);
    if (hadFolder_)
        WriteRegString(ProductKey, "OutputFolder", folder_);
}

void WriteFile(const std::string &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

bool ReadFile(const std::string &path, std::string &content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // An empty file still succeeds: the stream copies nothing, content becomes empty and the
    // result is true. Only a file that cannot be opened gives false, and content is then left as
    // it was.
    std::ostringstream s;
    s << in.rdbuf();
    content = s.str();
    return true;
}

bool ReadRegString(const std::string &key, const char *name, std::string &value)
{
    // The value is asked for twice: first without a buffer, to learn its size in bytes, then with
    // one of that size plus a spare zero. A missing value or one of another type than REG_SZ gives
    // false and leaves the caller's string alone.
    DWORD type = 0, size = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return false;
    std::vector<char> buffer(size + 1, '\0');
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, &type, buffer.data(),
                     &size) != ERROR_SUCCESS)
        return false;
    value = buffer.data();
    return true;
}

bool ReadRegDword(const std::string &key, const char *name, DWORD &value)
{
    DWORD size = sizeof(value);
    return RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value,
                        &size) == ERROR_SUCCESS;
}

void WriteRegString(const std::string &key, const char *name, const std::string &value)
{
    // Creates the key if it is not there yet. The size counts the closing zero, as REG_SZ data
    // requires: "abc" is stored as 4 bytes.
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, value.c_str(),
                    static_cast<DWORD>(value.size() + 1));
}

void WriteRegDword(const std::string &key, const char *name, DWORD value)
{
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name, REG_DWORD, &value, sizeof(value));
}

bool KeyExists(const std::string &key)
{
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

namespace {
// The names Enum(h, index, buffer, &length) lists under a key, in order.
template <typename F> std::vector<std::string> EnumNames(const std::string &key, F Enum)
{
    std::vector<std::string> names;
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return names;
    // The index runs upwards until the call reports anything but success, normally the end of the
    // list. length has to be set anew on each pass, because the call replaces the buffer's size
    // with the length of the name, without its closing zero. A key that cannot be opened gives an
    // empty list.
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD length = sizeof(name);
        if (Enum(h, i, name, &length) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(h);
    return names;
}
} // namespace

std::vector<std::string> SubKeys(const std::string &key)
{
    return EnumNames(key, [](HKEY h, DWORD i, char *name, DWORD *length) {
        return RegEnumKeyExA(h, i, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

std::vector<std::string> ValueNames(const std::string &key)
{
    return EnumNames(key, [](HKEY h, DWORD i, char *name, DWORD *length) {
        return RegEnumValueA(h, i, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

EnvironmentOverride::EnvironmentOverride(const char *name, const char *value) : name_(name)
{
    // With no buffer the call returns the size needed, closing zero included, and 0 for a variable
    // that does not exist. A variable that is set but empty therefore gives 1 and counts as
    // present, so the destructor sets it empty again instead of removing it.
    DWORD n = GetEnvironmentVariableA(name, nullptr, 0);
    had_ = n > 0;
    if (had_) {
        std::vector<char> buffer(n);
        GetEnvironmentVariableA(name, buffer.data(), n);
        old_ = buffer.data();
    }
    // A null value removes the variable for the lifetime of this object. The name is kept as a
    // pointer, so the caller's string has to outlive the object.
    SetEnvironmentVariableA(name, value);
}

EnvironmentOverride::~EnvironmentOverride() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }

namespace {
const char AppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\explorer";
} // namespace

ShellRedirect::ShellRedirect()
{
    HKEY key = nullptr;
    // Writing below HKEY_LOCAL_MACHINE needs the rights for it. Where the key cannot be opened for
    // writing, the constructor stops here, with no redirect in place and no log variable set.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, AppPathsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    const std::string recorder = ProgramFolder() + "shellrecorder.exe";
    // The null name addresses the key's default value, where the shell looks up the full path of
    // the program registered under this key.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(recorder.c_str()),
                   static_cast<DWORD>(recorder.size() + 1));
    RegCloseKey(key);
    // The recorder writes where the program under test, and so the recorder
    // it starts, finds it in the environment.
    SetEnvironmentVariableA("SHELLRECORDER_LOG", Log().c_str());
    // A log left from earlier would be counted by Calls, so counting starts with no file.
    DeleteFileA(Log().c_str());
}

ShellRedirect::~ShellRedirect()
{
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, AppPathsKey);
    SetEnvironmentVariableA("SHELLRECORDER_LOG", nullptr);
    DeleteFileA(Log().c_str());
}

// One log a test process: test programs run side by side from one folder,
// each in a Wine prefix of its own, whose process numbers may be the same; the
// temporary folder is the prefix's own.
std::string ShellRedirect::Log()
{
    char temp[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathA(sizeof(temp), temp);
    // GetTempPathA returns the length it needs when the buffer is too small, so only a result
    // between 0 and the buffer's size is a usable path. Either folder ends in a backslash, so the
    // file name can follow directly.
    const std::string folder = n > 0 && n < sizeof(temp) ? std::string(temp, n) : ProgramFolder();
    return folder + "shellrecorder-" + std::to_string(GetCurrentProcessId()) + ".log";
}

int ShellRedirect::Calls() const
{
    std::string text;
    if (!ReadFile(Log(), text))
        return 0;
    // Each line end counts as one call; a log that does not exist yet means 0.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::string TextOf(HWND Wnd)
{
    // One character more than the reported length makes room for the closing zero; the resize then
    // cuts the string to what was really copied, in case the text became shorter in between.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(Wnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(Wnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string ProgramFolder()
{
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A result equal to the buffer's size means the path was cut off, so the buffer doubles
        // (260, 520, ...) and the call is repeated. The returned folder keeps its trailing
        // backslash: C:\t\a.exe gives C:\t\, and callers append file names without a separator.
        if (n < buffer.size()) {
            std::string path(buffer.data(), n);
            return path.substr(0, path.find_last_of("\\/") + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Returns the exit code, or -1 when the program did not start or did not finish in time. A program
// that overruns is killed, and its forced exit code 1 is not reported.
long RunAndWait(const std::string &commandLine, DWORD timeoutMs)
{
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return -1;
    long result = -1;
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        if (GetExitCodeProcess(pi.hProcess, &code))
            result = static_cast<long>(code);
    } else {
        TerminateProcess(pi.hProcess, 1);
        // TerminateProcess only requests the end; this wait lets the process really go, so that
        // files it held open are free when the caller continues.
        WaitForSingleObject(pi.hProcess, 5000);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return result;
}

Program::~Program()
{
    // No handle means that nothing was started. A program still running at this point is ended
    // here, so none outlives its object.
    if (!info_.hProcess)
        return;
    if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

bool Program::Start(const std::string &File, const std::string &Args)
{
    // A full path (a program of the system's) is taken as it is.
    const bool full = File.find(':') != std::string::npos || File.rfind("\\", 0) == 0;
    // The quotes keep a path with spaces together as the program name. A bare name such as app.exe
    // is looked for in the folder of the test program, which is also the working directory of the
    // new process.
    std::string line = "\"" + (full ? File : ProgramFolder() + File) + "\"";
    if (!Args.empty())
        line += " " + Args;
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    return CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, ProgramFolder().c_str(), &si,
                          &info_) != FALSE;
}

bool Program::WaitForExit(DWORD ms) { return WaitForSingleObject(info_.hProcess, ms) == WAIT_OBJECT_0; }

std::string Program::Threads() const
{
    if (!info_.hProcess)
        return {};
    // Attached as a debugger: the program stops with every thread where it
    // waits, each stack is walked by its unwind tables, and the program is let
    // go again. A frame is a module and an offset (addr2line on the module's
    // debug file names it) and, where the module exports it, a name.
    const DWORD pid = info_.dwProcessId;
    if (!DebugActiveProcess(pid))
        return "cannot attach: error " + std::to_string(GetLastError());
    // By default a debugged process dies with its debugger; this lets it live on should the test
    // process end before the detach below.
    DebugSetProcessKillOnExit(FALSE);
    std::vector<std::pair<DWORD, HANDLE>> threads;
    DEBUG_EVENT ev = {};
    bool stopped = false;
    // Attaching first reports the process, its existing threads and its modules as events, each of
    // which is continued at once. The breakpoint event is left pending instead, which holds all
    // threads still while their stacks are read. If no event arrives for ten seconds the loop
    // ends, and the threads gathered so far are still walked.
    while (!stopped && WaitForDebugEvent(&ev, 10000)) {
        switch (ev.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            threads.emplace_back(ev.dwThreadId, ev.u.CreateProcessInfo.hThread);
            // The file handles delivered with process and module events have to be closed by the
            // receiver. The thread handles are closed by the system, so the list only borrows
            // them.
            if (ev.u.CreateProcessInfo.hFile)
                CloseHandle(ev.u.CreateProcessInfo.hFile);
            break;
        case CREATE_THREAD_DEBUG_EVENT:
            threads.emplace_back(ev.dwThreadId, ev.u.CreateThread.hThread);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (ev.u.LoadDll.hFile)
                CloseHandle(ev.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT:
            // The break the attach itself makes: every thread is known now.
            stopped = ev.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT;
            break;
        default:
            break;
        }
        if (!stopped)
            ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, DBG_CONTINUE);
    }
    std::string out;
    const HANDLE process = info_.hProcess;
    SymSetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS);
    const bool symbols = SymInitialize(process, nullptr, TRUE) != FALSE;
    for (const auto &[id, thread] : threads) {
        char head[64];
        std::snprintf(head, sizeof head, "thread %04lx:\n", static_cast<unsigned long>(id));
        out += head;
        CONTEXT ctx = {};
        ctx.ContextFlags = CONTEXT_FULL;
        if (!GetThreadContext(thread, &ctx)) {
            out += "  (no context)\n";
            continue;
        }
        STACKFRAME64 frame = {};
        // The walk starts from the thread's current registers; StackWalk64 then updates both frame
        // and ctx on every pass to describe the caller. These are x64 registers and must agree
        // with the machine type passed below.
        frame.AddrPC.Offset = ctx.Rip;
        frame.AddrPC.Mode = AddrModeFlat;
        frame.AddrFrame.Offset = ctx.Rbp;
        frame.AddrFrame.Mode = AddrModeFlat;
        frame.AddrStack.Offset = ctx.Rsp;
        frame.AddrStack.Mode = AddrModeFlat;
        for (int depth = 0; depth < 40; ++depth) {
            if (!StackWalk64(IMAGE_FILE_MACHINE_AMD64, process, thread, &frame, &ctx, nullptr,
                             SymFunctionTableAccess64, SymGetModuleBase64, nullptr) ||
                !frame.AddrPC.Offset)
                break;
            const DWORD64 pc = frame.AddrPC.Offset;
            IMAGEHLP_MODULE64 module = {};
            module.SizeOfStruct = sizeof module;
            char line[512];
            if (symbols && SymGetModuleInfo64(process, pc, &module))
                std::snprintf(line, sizeof line, "  %s+0x%llx", module.ModuleName,
                              static_cast<unsigned long long>(pc - module.BaseOfImage));
            else
                std::snprintf(line, sizeof line, "  0x%llx", static_cast<unsigned long long>(pc));
            out += line;
            // SYMBOL_INFO ends in a name of variable length, so the buffer adds 256 bytes for it,
            // and the alignment makes the cast from a char array valid.
            alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + 256] = {};
            auto *symbol = reinterpret_cast<SYMBOL_INFO *>(buffer);
            symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
            symbol->MaxNameLen = 255;
            DWORD64 displacement = 0;
            if (symbols && SymFromAddr(process, pc, &displacement, symbol))
                out += std::string(" ") + symbol->Name;
            out += "\n";
        }
    }
    if (symbols)
        SymCleanup(process);
    // The pending breakpoint is released only after all stacks are read; earlier, the threads
    // would run on during the walk. The detach follows, so the program continues on its own.
    if (stopped)
        ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, DBG_CONTINUE);
    DebugActiveProcessStop(pid);
    return out.empty() ? std::string("no threads found") : out;
}

void Program::WaitForIdle(DWORD ms) const
{
    if (info_.hProcess)
        WaitForInputIdle(info_.hProcess, ms);
}

// STILL_ACTIVE is the answer both for a program that is running and for one never started, so wait
// for the exit before relying on the code.
DWORD Program::ExitCode() const
{
    DWORD code = STILL_ACTIVE;
    if (info_.hProcess)
        GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

std::vector<DWORD> HelpersLeftRunning(const std::string &LogPath)
{
    std::vector<DWORD> ids;
    std::string text;
    if (!ReadFile(LogPath, text))
        return ids;
    // Each run's line says "left KIND helper ID running".
    static const std::regex said("left [a-z]+ helper ([0-9]+) running");
    // The first group holds the digits: "left some helper 1234 running" adds 1234. The same helper
    // named on two lines appears twice in the result.
    for (std::sregex_iterator it(text.begin(), text.end(), said), end; it != end; ++it)
        ids.push_back(static_cast<DWORD>(std::stoul((*it)[1].str())));
    return ids;
}

bool ProcessRunning(DWORD Id)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, Id);
    if (!process)
        return false;
    // A process that has ended can still be opened while someone holds a handle to it, so opening
    // alone proves nothing; only a wait that times out shows it running.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

HelperReaper::~HelperReaper()
{
    // The log is read now, not at construction, so helpers noted during the whole lifetime of this
    // object are found. One that has already gone cannot be opened and is skipped.
    for (DWORD id : HelpersLeftRunning(log_)) {
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
}

bool WaitUntil(const std::function<bool()> &Condition, DWORD TimeoutMs)
{
    const DWORD start = GetTickCount();
    while (!Condition()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms. The condition is tested before the time, so it is checked at least once,
        // and once more after the last sleep.
        if (GetTickCount() - start > TimeoutMs)
            return false;
        Sleep(50);
    }
    return true;
}

namespace {

struct FindData {
    DWORD process;
    const char *className;
    const char *title;
    HWND found;
};

BOOL CALLBACK FindTopLevel(HWND Wnd, LPARAM Param)
{
    auto *data = reinterpret_cast<FindData *>(Param);
    DWORD pid = 0;
    GetWindowThreadProcessId(Wnd, &pid);
    if (pid != data->process || !IsWindowVisible(Wnd))
        return TRUE;
    char cls[256] = {}, text[256] = {};
    GetClassNameA(Wnd, cls, sizeof(cls));
    GetWindowTextA(Wnd, text, sizeof(text));
    // A null class name or title matches anything; a given one must match exactly, case included.
    // Returning FALSE ends the enumeration, so the first match is the one kept.
    if ((!data->className || std::string(cls) == data->className) && (!data->title || std::string(text) == data->title)) {
        data->found = Wnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindWindowOf(DWORD Process, const char *ClassName, const char *Title)
{
    FindData data = {Process, ClassName, Title, nullptr};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&data));
    return data.found;
}

namespace {

// The first child window of Parent, at any depth, for which Match holds.
HWND FirstChildWhere(HWND Parent, const std::function<bool(HWND)> &Match)
{
    struct Find {
        const std::function<bool(HWND)> &match;
        HWND found;
    } f{Match, nullptr};
    EnumChildWindows(
        Parent,
        [](HWND Wnd, LPARAM Param) -> BOOL {
            auto *f = reinterpret_cast<Find *>(Param);
            if (!f->match(Wnd))
                return TRUE;
            f->found = Wnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

} // namespace

HWND FindChild(HWND Parent, const char *Text)
{
    return FirstChildWhere(Parent, [&](HWND Wnd) {
        char text[256] = {};
        GetWindowTextA(Wnd, text, sizeof(text));
        return std::string(text) == Text;
    });
}

HWND FindChildOfClass(HWND Parent, const char *Class)
{
    return FirstChildWhere(Parent, [&](HWND Wnd) {
        char cls[64] = {};
        GetClassNameA(Wnd, cls, sizeof(cls));
        // Window class names are not case-sensitive, so they are compared without regard to case,
        // unlike the text in FindChild.
        return lstrcmpiA(cls, Class) == 0;
    });
}

void EnterInFileDialog(HWND Dialog, const std::string &Text)
{
    HWND name = GetDlgItem(Dialog, 0x47C); // the file name combo box (cmb13)
    if (name) {
        // The text belongs in the edit field inside the combo box; the box itself receives it only
        // when it has no such direct child.
        HWND edit = FindWindowExA(name, nullptr, "Edit", nullptr);
        SendMessageA(edit ? edit : name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
    } else {
        SetDlgItemTextA(Dialog, 0x480, Text.c_str()); // edt1
    }
    // Sent, not posted: the dialog must have moved to a typed folder before
    // the next names are typed, or they would be taken against the folder it
    // opened in. WM_COMMAND carries no pointer, so it crosses the process
    // boundary as it is; the time-out keeps a stuck dialog from hanging us.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(Dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(Dialog, IDOK)), SMTO_NORMAL, 10000, &result);
}

void ClickWithTheMouse(POINT At)
{
    SetCursorPos(At.x, At.y);
    Sleep(60);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Sleep(40);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    Sleep(40);
    // Parks the pointer in the bottom right corner of the primary screen, so it no longer hovers
    // over what was clicked.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

// Finds a button by asking the window itself, through WM_NCHITTEST, which points answer with Hit,
// and returns the button's centre in screen coordinates, or (-1, -1) if no probed point does. A
// window that does not answer within 2 seconds counts as a miss for that point.
POINT CaptionButtonOf(HWND Wnd, LRESULT Hit)
{
    RECT w{};
    GetWindowRect(Wnd, &w);
    const auto hit = [&](int X, int Y) {
        DWORD_PTR ht = 0;
        SendMessageTimeoutA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(X, Y), SMTO_NORMAL, 2000, &ht);
        return LRESULT(ht) == Hit;
    };
    // Steps of 4 pixels find a button of 5 pixels or more in the band's
    // right 240 pixels and top 44 (a thick skin's caption included).
    for (int x = w.right - 2; x > std::max<LONG>(w.left, w.right - 240); x -= 4)
        for (int y = w.top + 2; y < std::min<LONG>(w.bottom, w.top + 44); y += 4) {
            if (!hit(x, y))
                continue;
            // From the first hit the edges are followed pixel by pixel, first sideways along the
            // row, then up and down along the middle column. Edges 770 and 789 give the centre
            // 779. The window's right and bottom lie just outside it, hence the + 1 in those
            // tests.
            int left = x, right = x, top = y, bottom = y;
            while (left > w.left && hit(left - 1, y))
                --left;
            while (right + 1 < w.right && hit(right + 1, y))
                ++right;
            const int cx = (left + right) / 2;
            while (top > w.top && hit(cx, top - 1))
                --top;
            while (bottom + 1 < w.bottom && hit(cx, bottom + 1))
                ++bottom;
            return POINT{cx, (top + bottom) / 2};
        }
    return POINT{-1, -1};
}

} // namespace apptest
