// Timing and test pictures shared by the benchmark programs (each bench_*.cpp is a program of
// its own, so this stays header-only).
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "Controls.h"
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

// How long one run of Body takes, in seconds. A build for callgrind
// (LUMETRA_BENCH_CALLGRIND) counts the instructions of the timed bodies
// alone: run it with --collect-atstart=no.
template <typename F> double Seconds(F &&Body)
{
    double t0 = Now();
#ifdef LUMETRA_BENCH_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
    Body();
#ifdef LUMETRA_BENCH_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
    return Now() - t0;
}

// The median of the times of several rounds: one slow moment of the machine
// does not move it.
inline double Median(std::vector<double> Times)
{
    std::sort(Times.begin(), Times.end());
    return Times[Times.size() / 2];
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
