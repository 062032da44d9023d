// fuzz.exe: runs hostile skins and form descriptions through the library.
//
//   fuzz run [--count N] [--kinds K,K] [--seed S] [--from A] [--keep DIR] [--no-shown]
//       N inputs (default 3000) shared out among the kinds (default all:
//       packed, folder, form, markup, classes, sweep), numbers A ..
//       A+N/kinds-1 of each kind. Each kind runs
//       in a child process of its own, all kinds at once; a child that fails
//       is started again after the failing input. Prints one line per
//       failure, then one summary line per kind and one for the whole run:
//         fuzz packed: inputs 1000, failed 0, refused 811, painted 150, seconds 31.2, peak_mb 97
//       Failing inputs are written to DIR (made again from kind, seed and
//       number) with a line each in DIR\failures.txt. Exit status 0 when no
//       input failed, 1 otherwise, 2 for a wrong command line. With
//       --no-shown, skins are not painted on a shown form: such a run puts no
//       window on the display, and may run beside tests that read the screen
//       (the kinds markup, classes and sweep show windows all the same).
//
//   fuzz file KIND FILE [--no-shown]
//       Runs one kept input again, in this process, through the same roads
//       with the same limits as a child: FILE is a packed skin (packed), a
//       skin folder (folder), a form description (form, classes, sweep) or a
//       hint text (markup), as the failures folder keeps them (the settings
//       kept beside it, <kind>-<number>.input and .common, are taken when
//       they are there). Prints "fuzz file: passed ..." and ends with status
//       0, or "fuzz file: FAIL <reason>" and status 1.
//
//   fuzz list
//       The registered classes the kinds classes and sweep make, and each
//       property the sweep sets with its number i and its range: the
//       sweep's inputs i, i + P, i + 2P, ... (P properties) set it to each
//       limit in turn.
//
//   fuzz child KIND SEED FROM TO [--no-shown]
//       The harness itself: inputs FROM .. TO-1 of KIND, one after another,
//       in this process. An input passes when every road ends in success or
//       in one of the library's exceptions; a crash, a trap, an assertion, a
//       standard exception, more than 10 s of processor time in the
//       program's own code for the input (user time: a loaded machine
//       stretches the clock many times over, that work hardly), more than 60 s on the clock (a wait that
//       never ends) or more than 1 GB of memory fails it: the child prints
//       "FAIL <number> <reason>" and ends with status 3. FUZZ_LIMITS="C,W"
//       sets the two time limits to C and W ms instead (the harness's own
//       test). Before each input it prints "at <number>", after it
//       "passed <number> <refused 0 or 1> <painted 0 or 1>" (the driver counts
//       these, so the inputs a child passed before it was stopped count too);
//       at the end "done inputs=<n> refused=<n> painted=<n> peak_mb=<n>". With the environment
//       variable FUZZ_VERBOSE set it also prints each refusal's message.
//       "Refused" counts the inputs that some road refused with a library
//       exception (a good ending): the rest were read whole. "Painted"
//       counts the inputs that went all the way: a skin that loaded and was
//       painted section by section into controls and forms, a form that was
//       read and shown, a hint that was shown.
#include <windows.h>
#include <psapi.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Fuzz.h"
#include "System.h"
#include "TempFolder.h"
#include "WinePath.h"

using namespace fuzz;

namespace {

// An input's work, in processor time of the child process: on a loaded
// machine an input's clock time stretches many times over (an input of 2 s
// took 15 s at a load of 38 on 8 cores), its processor time hardly.
ULONGLONG inputCpuLimitMs = 10000;
// An input's clock time: an input that waits for something that never comes
// uses no processor time.
ULONGLONG inputClockLimitMs = 60000;
constexpr SIZE_T MemoryLimit = SIZE_T(1) << 30;
// A child that says nothing for this long is stuck beyond its own watchdog.
constexpr ULONGLONG SilenceLimitMs = 90000;

// ---- The child ------------------------------------------------------------------------

volatile LONG64 currentInput = -1;
// Running one kept input (fuzz file): a failure is said in words and ends
// the process with status 1.
bool fileMode = false;
volatile ULONGLONG inputStart = 0;
volatile ULONGLONG inputCpuStart = 0;
volatile LONG failing = 0;
SIZE_T peakMemory = 0;

// Written with WriteFile alone: a crash may have left the C runtime's locks held.
void Say(const std::string &Line)
{
    const std::string l = Line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), l.data(), static_cast<DWORD>(l.size()), &written, nullptr);
}

[[noreturn]] void FailNow(const std::string &Reason)
{
    // The first failure is the one reported; a second thread failing meanwhile waits.
    if (InterlockedExchange(&failing, 1) != 0)
        for (;;)
            Sleep(1000);
    if (fileMode) {
        Say("fuzz file: FAIL " + Reason);
        TerminateProcess(GetCurrentProcess(), 1);
    }
    Say("FAIL " + std::to_string(currentInput) + " " + Reason);
    TerminateProcess(GetCurrentProcess(), 3);
    for (;;)
        Sleep(1000);
}

SIZE_T MemoryInUse()
{
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof(c);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof(c)))
        return 0;
    return std::max(c.WorkingSetSize, c.PagefileUsage);
}

// The processor time the process has spent in its own code (user time), in
// ms. The kernel's share is left out: under Wine every window and drawing
// call goes through the system, and on a loaded machine that share swells
// several times over (an input of 0.8 s user and 2.5 s kernel time alone
// passed 10 s together at a load of 44 on 8 cores); work without end in the
// library is user time, a wait without end meets the clock's limit.
ULONGLONG CpuMs()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    return ((ULONGLONG(user.dwHighDateTime) << 32) | user.dwLowDateTime) / 10000;
}

// The input's clocks start (again).
void StartInputClocks()
{
    inputCpuStart = CpuMs();
    inputStart = GetTickCount64();
}

std::string Hex(std::uint64_t V)
{
    char b[32];
    std::snprintf(b, sizeof(b), "%llX", static_cast<unsigned long long>(V));
    return b;
}

// The program's image: faults inside it are the harness's business at once.
std::uintptr_t imageStart = 0, imageEnd = 0;

bool Fatal(DWORD Code)
{
    switch (Code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
        return true;
    default:
        return false;
    }
}

std::string Describe(EXCEPTION_RECORD *R)
{
    const auto at = reinterpret_cast<std::uintptr_t>(R->ExceptionAddress);
    std::string where = at >= imageStart && at < imageEnd ? "fuzz.exe+0x" + Hex(at - imageStart) : "0x" + Hex(at);
    const char *what = R->ExceptionCode == EXCEPTION_ILLEGAL_INSTRUCTION ? " (a trap: undefined behaviour)"
                       : R->ExceptionCode == EXCEPTION_STACK_OVERFLOW   ? " (stack overflow)"
                       : R->ExceptionCode == EXCEPTION_ACCESS_VIOLATION ? " (access violation)"
                                                                        : "";
    return "crash: exception " + Hex(R->ExceptionCode) + what + " at " + where;
}

LONG CALLBACK FirstChance(EXCEPTION_POINTERS *P)
{
    const auto at = reinterpret_cast<std::uintptr_t>(P->ExceptionRecord->ExceptionAddress);
    if (Fatal(P->ExceptionRecord->ExceptionCode) && at >= imageStart && at < imageEnd)
        FailNow(Describe(P->ExceptionRecord));
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI Unhandled(EXCEPTION_POINTERS *P) { FailNow(Describe(P->ExceptionRecord)); }

void Watchdog()
{
    for (;;) {
        Sleep(50);
        const SIZE_T used = MemoryInUse();
        if (used > peakMemory)
            peakMemory = used;
        if (used > MemoryLimit)
            FailNow("more than 1 GB of memory (" + std::to_string(used >> 20) + " MB)");
        const ULONGLONG start = inputStart;
        if (currentInput < 0 || !start)
            continue;
        // Two readings of the process's time on different threads are not
        // promised to be in order: a reading below the input's start says
        // nothing, and must not wrap around into a huge time.
        const ULONGLONG cpu = CpuMs(), cpuStart = inputCpuStart;
        if (cpu > cpuStart && cpu - cpuStart > inputCpuLimitMs)
            FailNow("more than " + std::to_string(inputCpuLimitMs / 1000) + " s of processor time for one input");
        if (GetTickCount64() - start > inputClockLimitMs)
            FailNow("more than " + std::to_string(inputClockLimitMs / 1000) + " s for one input (waiting)");
    }
}

// FUZZ_SELF_TEST="<number>:<fault>,..." makes the child commit a fault at
// those inputs, so a test can see that the harness reports each kind of
// failure: trap, abort, hang (working without end), wait (waiting without
// end), memory, standard.
void SelfTestFault(std::uint64_t Number)
{
    const char *spec = std::getenv("FUZZ_SELF_TEST");
    if (!spec)
        return;
    const std::string list = std::string(",") + spec + ",";
    const std::string key = "," + std::to_string(Number) + ":";
    const std::size_t at = list.find(key);
    if (at == std::string::npos)
        return;
    const std::size_t start = at + key.size();
    const std::string fault = list.substr(start, list.find(',', start) - start);
    if (fault == "trap") {
        __builtin_trap();
    } else if (fault == "abort") {
        std::abort();
    } else if (fault == "hang") {
        volatile unsigned spin = 0;
        for (;;)
            spin = spin + 1;
    } else if (fault == "wait") {
        for (;;)
            Sleep(1000);
    } else if (fault == "memory") {
        // Touching pages is slow under Wine on a busy machine: the clock of
        // the input starts again with each block, so that the memory limit
        // and not the time limit is what this fault meets.
        static std::vector<std::unique_ptr<char[]>> blocks;
        for (;;) {
            blocks.emplace_back(new char[64 << 20]);
            std::memset(blocks.back().get(), 1, 64 << 20);
            StartInputClocks();
        }
    } else if (fault == "standard") {
        throw std::length_error("a standard exception");
    }
}

// What watches an input, for a child and for a kept input alike: the fault
// handlers, the limits, and the watchdog of time and memory.
void Guard()
{
    imageStart = reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr));
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(imageStart);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(imageStart + std::uintptr_t(dos->e_lfanew));
    imageEnd = imageStart + nt->OptionalHeader.SizeOfImage;
    AddVectoredExceptionHandler(1, FirstChance);
    SetUnhandledExceptionFilter(Unhandled);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    if (const char *limits = std::getenv("FUZZ_LIMITS")) {
        unsigned long long cpu = 0, clock = 0;
        if (std::sscanf(limits, "%llu,%llu", &cpu, &clock) == 2 && cpu > 0 && clock > 0) {
            inputCpuLimitMs = cpu;
            inputClockLimitMs = clock;
        }
    }
    std::signal(SIGABRT, [](int) { FailNow("abort: an assertion failed or std::terminate ran"); });
    std::set_terminate([] { FailNow("std::terminate"); });
    std::thread(Watchdog).detach();
}

// Runs input Number through the roads on the input's clocks; a failure
// ends the process. True when some road refused the input.
bool RunInput(Roads &R, const Input &In, std::uint64_t Number, bool Verbose)
{
    StartInputClocks();
    bool refused = false;
    try {
        SelfTestFault(Number);
        refused = R.Run(In, Verbose) > 0;
    } catch (const std::exception &e) {
        FailNow(std::string("standard exception: ") + e.what());
    } catch (...) {
        FailNow("an exception of no known class");
    }
    inputStart = 0;
    return refused;
}

int Child(Kind K, std::uint64_t Seed, std::uint64_t From, std::uint64_t To, bool Shown)
{
    Guard();
    Roads roads(Shown);
    roads.Prepare(K);
    const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
    std::uint64_t refused = 0, painted = 0;
    for (std::uint64_t n = From; n < To; ++n) {
        currentInput = static_cast<LONG64>(n);
        Say("at " + std::to_string(n));
        const Input in = MakeInput(K, Seed, n);
        const bool wasRefused = RunInput(roads, in, n, verbose);
        const bool wasPainted = roads.Painted();
        refused += wasRefused;
        painted += wasPainted;
        Say("passed " + std::to_string(n) + " " + (wasRefused ? "1" : "0") + " " + (wasPainted ? "1" : "0"));
    }
    currentInput = -1;
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof(c);
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof(c));
    const SIZE_T peak = std::max(peakMemory, c.PeakWorkingSetSize);
    Say("done inputs=" + std::to_string(To - From) + " refused=" + std::to_string(refused) +
        " painted=" + std::to_string(painted) + " peak_mb=" + std::to_string(peak >> 20));
    return 0;
}

// fuzz file: one kept input, in this process.
int File(Kind K, const std::string &Path, bool Shown)
{
    fileMode = true;
    Guard();
    Input in;
    try {
        in = LoadInput(K, WinePath(Path));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "fuzz file: %s\n", e.what());
        return 2;
    }
    Roads roads(Shown);
    roads.Prepare(K);
    currentInput = 0;
    const bool refused = RunInput(roads, in, 0, std::getenv("FUZZ_VERBOSE") != nullptr);
    const bool painted = roads.Painted();
    currentInput = -1;
    Say(std::string("fuzz file: passed (") + KindName(K) + ", " + (refused ? "refused by a road" : "read whole") +
        (painted ? ", painted" : "") + ")");
    return 0;
}

// ---- The driver -------------------------------------------------------------------------

struct KindRun {
    Kind kind;
    std::uint64_t from = 0, to = 0, next = 0;
    HANDLE process = nullptr;
    DWORD processId = 0;
    HANDLE readEnd = nullptr;
    std::thread reader;
    // Written by the reader thread, read by the driver.
    volatile LONG64 current = -1;
    volatile ULONGLONG lastHeard = 0;
    volatile LONG64 failLine = -1; // the number a FAIL line named
    std::string failReason;
    std::uint64_t inputs = 0, refused = 0, painted = 0, peakMb = 0;
    std::vector<std::pair<std::uint64_t, std::string>> failures;
    ULONGLONG started = 0, finished = 0;
    bool done = false;
};

void ReadChild(KindRun *R)
{
    std::string pending;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(R->readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
        pending.append(buffer, got);
        std::size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            R->lastHeard = GetTickCount64();
            if (line.compare(0, 3, "at ") == 0) {
                R->current = std::strtoll(line.c_str() + 3, nullptr, 10);
            } else if (line.compare(0, 5, "FAIL ") == 0) {
                char *rest = nullptr;
                const long long n = std::strtoll(line.c_str() + 5, &rest, 10);
                R->failReason = rest && *rest == ' ' ? rest + 1 : "";
                R->failLine = n;
            } else if (line.compare(0, 7, "passed ") == 0) {
                // Counted as each input passes: a child stopped later for
                // another input has had these counted all the same.
                unsigned long long n = 0, refused = 0, painted = 0;
                if (std::sscanf(line.c_str(), "passed %llu %llu %llu", &n, &refused, &painted) == 3) {
                    ++R->inputs;
                    R->refused += refused;
                    R->painted += painted;
                }
            } else if (line.compare(0, 5, "done ") == 0) {
                // The counts came input by input; the peak is the child's own.
                unsigned long long inputs = 0, refused = 0, painted = 0, peak = 0;
                std::sscanf(line.c_str(), "done inputs=%llu refused=%llu painted=%llu peak_mb=%llu", &inputs,
                            &refused, &painted, &peak);
                R->peakMb = std::max<std::uint64_t>(R->peakMb, peak);
            } else {
                // Anything else the child printed (a library's own output) is passed on.
                std::printf("%s: %s\n", KindName(R->kind), line.c_str());
            }
        }
    }
}

bool Launch(KindRun &R, std::uint64_t Seed, bool Shown)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string command = std::string("\"") + exe + "\" child " + KindName(R.kind) + " " + std::to_string(Seed) +
                          " " + std::to_string(R.next) + " " + std::to_string(R.to) + (Shown ? "" : " --no-shown");
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0))
        return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    const BOOL ok = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(writeEnd);
    if (!ok) {
        CloseHandle(readEnd);
        return false;
    }
    CloseHandle(pi.hThread);
    R.process = pi.hProcess;
    R.processId = pi.dwProcessId;
    R.readEnd = readEnd;
    R.current = -1;
    R.failLine = -1;
    R.failReason.clear();
    R.lastHeard = GetTickCount64();
    R.reader = std::thread(ReadChild, &R);
    return true;
}

struct Options {
    std::uint64_t count = 3000, seed = 1, from = 0;
    bool shown = true;
    std::vector<Kind> kinds;
    std::string keep;
};

void Record(KindRun &R, std::uint64_t Number, const std::string &Reason, const Options &O)
{
    R.failures.emplace_back(Number, Reason);
    std::printf("FAIL %s %llu: %s (again: fuzz child %s %llu %llu %llu%s)\n", KindName(R.kind),
                static_cast<unsigned long long>(Number), Reason.c_str(), KindName(R.kind),
                static_cast<unsigned long long>(O.seed), static_cast<unsigned long long>(Number),
                static_cast<unsigned long long>(Number + 1), O.shown ? "" : " --no-shown");
    std::fflush(stdout);
    if (O.keep.empty())
        return;
    try {
        CreateDirectoryA(O.keep.c_str(), nullptr);
        const Input in = MakeInput(R.kind, O.seed, Number);
        const std::string path = SaveInput(in, O.keep, Number);
        // The file itself, without what SaveInput adds for the reader.
        const std::string file = in.kind == Kind::Sweep ? path.substr(0, path.find(" (")) : path;
        std::printf("  kept: %s (again: fuzz file %s \"%s\"%s)\n", path.c_str(), KindName(R.kind), file.c_str(),
                    O.shown ? "" : " --no-shown");
        if (FILE *f = std::fopen((O.keep + "\\failures.txt").c_str(), "ab")) {
            std::fprintf(f, "%s %llu seed %llu: %s (%s)\r\n", KindName(R.kind), static_cast<unsigned long long>(Number),
                         static_cast<unsigned long long>(O.seed), Reason.c_str(), path.c_str());
            std::fclose(f);
        }
    } catch (const std::exception &e) {
        std::printf("cannot keep the input: %s\n", e.what());
    }
}

// The scratch folders a child that was stopped could not remove.
void RemoveScratch(DWORD ProcessId)
{
    char base[MAX_PATH + 1] = {};
    GetTempPathA(sizeof(base), base);
    const std::string prefix = std::string(base) + "lumetra-fuzz-" + std::to_string(ProcessId) + "-";
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((prefix + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> found;
    do
        found.push_back(std::string(base) + fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    for (const std::string &dir : found)
        TempFolder::RemoveTree(dir);
}

// A child has ended: the failing input (if any) is recorded and the kind goes
// on after it.
void Ended(KindRun &R, const Options &O)
{
    if (R.reader.joinable())
        R.reader.join();
    DWORD code = 0;
    GetExitCodeProcess(R.process, &code);
    CloseHandle(R.process);
    CloseHandle(R.readEnd);
    R.process = R.readEnd = nullptr;
    if (code == 0 && R.failLine < 0) {
        R.done = true;
        R.finished = GetTickCount64();
        return;
    }
    RemoveScratch(R.processId);
    std::uint64_t failed;
    std::string reason;
    if (R.failLine >= 0) {
        failed = static_cast<std::uint64_t>(R.failLine);
        reason = R.failReason;
    } else if (R.current >= 0) {
        failed = static_cast<std::uint64_t>(R.current);
        reason = "the process ended with status " + Hex(code) + " without a report";
    } else {
        failed = R.next;
        reason = "the process ended with status " + Hex(code) + " before its first input";
    }
    // The inputs before the failing one were counted as they passed.
    ++R.inputs;
    Record(R, failed, reason, O);
    R.next = failed + 1;
    if (R.next >= R.to) {
        R.done = true;
        R.finished = GetTickCount64();
    }
}

int Run(const Options &O)
{
    std::vector<std::unique_ptr<KindRun>> runs;
    const std::uint64_t per = O.count / O.kinds.size(), extra = O.count % O.kinds.size();
    for (std::size_t i = 0; i < O.kinds.size(); ++i) {
        auto r = std::make_unique<KindRun>();
        r->kind = O.kinds[i];
        r->from = r->next = O.from;
        r->to = O.from + per + (i < extra ? 1 : 0);
        r->done = r->to == r->from;
        runs.push_back(std::move(r));
    }
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        bool running = false;
        for (auto &r : runs) {
            if (r->done)
                continue;
            if (!r->process) {
                if (!r->started)
                    r->started = GetTickCount64();
                if (!Launch(*r, O.seed, O.shown)) {
                    std::printf("cannot start the child process for %s\n", KindName(r->kind));
                    return 1;
                }
            }
            running = true;
            PROCESS_MEMORY_COUNTERS c{};
            c.cb = sizeof(c);
            if (GetProcessMemoryInfo(r->process, &c, sizeof(c)))
                r->peakMb = std::max<std::uint64_t>(r->peakMb, std::max(c.WorkingSetSize, c.PagefileUsage) >> 20);
            if (WaitForSingleObject(r->process, 0) == WAIT_OBJECT_0) {
                Ended(*r, O);
            } else if (GetTickCount64() - r->lastHeard > SilenceLimitMs) {
                // Stuck beyond the child's own watchdog (a deadlock after a stack overflow, say).
                TerminateProcess(r->process, 4);
                WaitForSingleObject(r->process, INFINITE);
                r->failLine = r->current;
                r->failReason = "no word from the child for 90 s (hung)";
                Ended(*r, O);
            }
        }
        if (!running)
            break;
        Sleep(100);
    }
    std::uint64_t inputs = 0, failed = 0, peak = 0;
    for (auto &r : runs) {
        const double seconds = (r->finished > r->started ? r->finished - r->started : 0) / 1000.0;
        std::printf("fuzz %s: inputs %llu, failed %zu, refused %llu, painted %llu, seconds %.1f, peak_mb %llu\n",
                    KindName(r->kind), static_cast<unsigned long long>(r->inputs), r->failures.size(),
                    static_cast<unsigned long long>(r->refused), static_cast<unsigned long long>(r->painted), seconds,
                    static_cast<unsigned long long>(r->peakMb));
        inputs += r->inputs;
        failed += r->failures.size();
        peak = std::max(peak, r->peakMb);
    }
    std::printf("fuzz all: inputs %llu, failed %llu, seconds %.1f, peak_mb %llu\n",
                static_cast<unsigned long long>(inputs), static_cast<unsigned long long>(failed),
                (GetTickCount64() - start) / 1000.0, static_cast<unsigned long long>(peak));
    return failed ? 1 : 0;
}

int Usage(const char *What)
{
    std::fprintf(stderr,
                 "fuzz: %s\n"
                 "usage: fuzz run [--count N] [--kinds packed,folder,form,markup,classes,sweep] [--seed S]\n"
                 "                [--from A] [--keep DIR] [--no-shown]\n"
                 "       fuzz file KIND FILE [--no-shown]\n"
                 "       fuzz list\n"
                 "       fuzz child KIND SEED FROM TO [--no-shown]\n",
                 What);
    return 2;
}

bool Number(const char *Text, std::uint64_t &Value)
{
    char *end = nullptr;
    Value = std::strtoull(Text, &end, 10);
    return end && *end == '\0' && end != Text;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "child") == 0) {
        Kind k;
        std::uint64_t seed, from, to;
        const bool shown = !(argc == 7 && std::strcmp(argv[6], "--no-shown") == 0);
        if ((argc != 6 && shown) || !KindFromName(argv[2], k) || !Number(argv[3], seed) || !Number(argv[4], from) ||
            !Number(argv[5], to))
            return Usage("child takes KIND SEED FROM TO [--no-shown]");
        try {
            return Child(k, seed, from, to, shown);
        } catch (const std::exception &e) {
            Say(std::string("FAIL -1 the harness could not start: ") + e.what());
            return 3;
        }
    }
    if (argc >= 2 && std::strcmp(argv[1], "file") == 0) {
        Kind k;
        const bool shown = !(argc == 5 && std::strcmp(argv[4], "--no-shown") == 0);
        if ((argc != 4 && shown) || !KindFromName(argv[2], k))
            return Usage("file takes KIND FILE [--no-shown]");
        setvbuf(stdout, nullptr, _IONBF, 0);
        return File(k, argv[3], shown);
    }
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        for (const std::string &c : CatalogueClasses())
            std::printf("class %s\n", c.c_str());
        const std::vector<SweptProperty> &swept = SweptProperties();
        for (std::size_t i = 0; i < swept.size(); ++i)
            std::printf("sweep %zu %s.%s%s %lld..%lld\n", i, swept[i].ClassName.c_str(), swept[i].Path.c_str(),
                        swept[i].InCollection ? " (each item)" : "", static_cast<long long>(swept[i].Min),
                        static_cast<long long>(swept[i].Max));
        return 0;
    }
    if (argc < 2 || std::strcmp(argv[1], "run") != 0)
        return Usage("unknown command");
    Options o;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-shown") {
            o.shown = false;
            continue;
        }
        if (i + 1 >= argc)
            return Usage(("no value after " + a).c_str());
        const char *v = argv[++i];
        if (a == "--count") {
            if (!Number(v, o.count))
                return Usage("--count takes a number");
        } else if (a == "--seed") {
            if (!Number(v, o.seed))
                return Usage("--seed takes a number");
        } else if (a == "--from") {
            if (!Number(v, o.from))
                return Usage("--from takes a number");
        } else if (a == "--keep") {
            o.keep = WinePath(v);
        } else if (a == "--kinds") {
            std::string list = v;
            for (std::size_t p = 0; p <= list.size();) {
                std::size_t comma = list.find(',', p);
                if (comma == std::string::npos)
                    comma = list.size();
                Kind k;
                if (!KindFromName(list.substr(p, comma - p), k))
                    return Usage(("unknown kind " + list.substr(p, comma - p)).c_str());
                o.kinds.push_back(k);
                p = comma + 1;
            }
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }
    if (o.kinds.empty())
        o.kinds.assign(std::begin(AllKinds), std::end(AllKinds));
    setvbuf(stdout, nullptr, _IONBF, 0);
    return Run(o);
}
