// Timing shared by the benchmark programs (each bench_*.cpp is a program of
// its own, so this stays header-only).
#pragma once
#include <windows.h>
#include <algorithm>
#include <vector>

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

// How long one run of Body takes, in seconds.
template <typename F> double Seconds(F &&Body)
{
    double t0 = Now();
    Body();
    return Now() - t0;
}

// The median of the times of several rounds: one slow moment of the machine
// does not move it.
inline double Median(std::vector<double> Times)
{
    std::sort(Times.begin(), Times.end());
    return Times[Times.size() / 2];
}

} // namespace bench
