// Takes what the screen shows of a window many times a second, on a thread of
// its own, while the window's own thread changes it: each picture that
// differs from the one before is judged, with the window's place on screen
// (screen coordinates) as it was when the picture was taken. What a user
// sees is what the screen shows, not what the window has drawn: a window
// system may put a window's drawing on screen at any moment.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct ScreenFrame {
    RECT Window{};             // the window's rectangle while the picture was taken
    RECT Area{};               // the screen area the picture holds
    std::vector<std::uint8_t> Rgb; // top row first, R G B
    int W() const { return Area.right - Area.left; }
    int H() const { return Area.bottom - Area.top; }
    const std::uint8_t *At(int X, int Y) const { return &Rgb[(std::size_t(Y - Area.top) * W() + (X - Area.left)) * 3]; }
};

// Judges one picture (and the one before it, nullptr for the first):
// how many faults it shows, 0 for none.
using FrameJudge = std::function<long(const ScreenFrame &Frame, const ScreenFrame *Before)>;

class ScreenSampler {
public:
    // Takes Area of the screen (screen coordinates), and Wnd's rectangle with
    // each picture, until Stop; each picture that differs from the one before
    // is judged on the sampler's thread as it comes.
    ScreenSampler(HWND Wnd, RECT Area, FrameJudge Judge);
    ~ScreenSampler();
    ScreenSampler(const ScreenSampler &) = delete;
    ScreenSampler &operator=(const ScreenSampler &) = delete;

    // Ends the sampling (once the window has settled).
    void Stop();
    int Taken() const { return taken_.load(); }   // pictures taken
    int Differing() const { return differing_; } // pictures unlike the one before
    int Faulty() const { return faulty_; }       // pictures judged faulty
    // The picture with the most faults (empty without faults), and the last one.
    const ScreenFrame &Worst() const { return worst_; }
    long WorstFaults() const { return worstFaults_; }
    const ScreenFrame &Last() const { return last_; }

private:
    void Run();

    HWND wnd_;
    RECT area_;
    FrameJudge judge_;
    std::atomic<bool> stop_{false};
    std::atomic<int> taken_{0};
    int differing_ = 0, faulty_ = 0;
    long worstFaults_ = 0;
    ScreenFrame worst_, last_;
    std::thread thread_;
};

// One picture of Area of the screen, taken now.
ScreenFrame TakeScreen(HWND Wnd, RECT Area);

// The window's rectangle on the screen.
RECT WindowRectOf(HWND Wnd);
// Writes a frame to test-output/<Name>.png.
void SaveFrame(const ScreenFrame &F, const std::string &Name);
