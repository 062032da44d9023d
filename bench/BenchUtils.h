// Timing and test pictures shared by the benchmark programs (each bench_*.cpp is a program of
// its own, so this stays header-only).
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>
#include <memory>
#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"
#ifdef LUMETRA_BENCH_CALLGRIND
#include <callgrind.h>
#endif

namespace bench {

// Seconds on the performance counter.
inline double Now()
{
    static LARGE_INTEGER Frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(Frequency.QuadPart);
}

// A build for callgrind (LUMETRA_BENCH_CALLGRIND) counts the instructions of
// the timed parts alone (run it with --collect-atstart=no): each timed part
// toggles the counting on at its start and off at its end.
inline void ToggleCounting()
{
#ifdef LUMETRA_BENCH_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

// How long one run of Body takes, in seconds (counted under callgrind).
template <typename F> double Seconds(F &&Body)
{
    double t0 = Now();
    ToggleCounting();
    Body();
    ToggleCounting();
    return Now() - t0;
}

// The median of the times of several rounds: one slow moment of the machine
// does not move it.
inline double Median(std::vector<double> Times)
{
    std::sort(Times.begin(), Times.end());
    return Times[Times.size() / 2];
}

// Prints a timed figure of ours and of the platform's peer, in seconds times
// Scale with Decimals, and their ratio: "Name_Unit", "Name_native_Unit" and
// "Name_vs_native", each only when measured (above zero).
inline void PrintVsNative(const char *Name, const char *Unit, double Scale, int Decimals, double Ours, double Native)
{
    if (Ours > 0)
        std::printf("%s_%s: %.*f\n", Name, Unit, Decimals, Ours * Scale);
    if (Native > 0)
        std::printf("%s_native_%s: %.*f\n", Name, Unit, Decimals, Native * Scale);
    if (Ours > 0 && Native > 0)
        std::printf("%s_vs_native: %.2f\n", Name, Ours / Native);
}

// Registers a window class of that name, painted in the window colour, whose
// windows Proc handles (a second registration of the name changes nothing).
inline void RegisterHostClass(const char *Name, WNDPROC Proc)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = Name;
    RegisterClassA(&wc);
}

// Fills the pixel bytes of a 24-bit bitmap with pseudo-random values, the
// same for the same seed.
inline void FillPattern(TBitmap *Bmp, unsigned Seed)
{
    for (int y = 0; y < Bmp->Height(); ++y) {
        auto *Row = static_cast<std::uint8_t *>(Bmp->ScanLine(y));
        for (int x = 0; x < Bmp->Width() * 3; ++x) {
            Seed = Seed * 1103515245u + 12345u;
            Row[x] = std::uint8_t(Seed >> 16);
        }
    }
}

// An empty form at (X, Y) of W x H, shown and painted.
inline std::unique_ptr<TForm> ShownForm(int X, int Y, int W, int H)
{
    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(X, Y, W, H);
    form->Show();
    UpdateWindow(form->Handle());
    return form;
}

// A control of class T owned by Owner on Parent, made as a form reads it.
template <class T> T *Place(TWinControl *Parent, TComponent *Owner, int X, int Y, int W, int H)
{
    auto *c = new T(Owner);
    c->AfterConstruction();
    c->SetBounds(X, Y, W, H);
    c->SetParent(Parent);
    return c;
}

// Handles messages until no window of this thread waits to be painted and
// nothing posted or sent waits; false after ten seconds.
inline bool PumpUntilPainted()
{
    const double start = Now();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (HIWORD(GetQueueStatus(QS_PAINT | QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0)
            return true;
        if (Now() - start > 10)
            return false;
    }
}

// A folder of its own under the temporary folder (Name and the process's
// number), holding Count empty video files from "clip100000.avi" on; removed
// with everything in it at the end.
class TScratchFolder {
public:
    explicit TScratchFolder(const std::string &Name, int Count = 0)
    {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + Name + "_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path_.c_str(), nullptr);
        for (int i = 0; i < Count; ++i) {
            const std::string file = path_ + "\\clip" + std::to_string(100000 + i) + ".avi";
            HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
            if (h == INVALID_HANDLE_VALUE)
                continue;
            CloseHandle(h);
            ++count_;
        }
    }
    ~TScratchFolder()
    {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((path_ + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do
                DeleteFileA((path_ + "\\" + data.cFileName).c_str());
            while (FindNextFileA(find, &data));
            FindClose(find);
        }
        RemoveDirectoryA(path_.c_str());
    }
    TScratchFolder(const TScratchFolder &) = delete;
    TScratchFolder &operator=(const TScratchFolder &) = delete;
    const std::string &Path() const { return path_; }
    // The files made.
    int Count() const { return count_; }

private:
    std::string path_;
    int count_ = 0;
};

} // namespace bench
