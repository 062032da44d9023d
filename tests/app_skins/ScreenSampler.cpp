/*
 * Copies screen pixels into memory through GDI, once on demand or in a loop on a sampling thread.
 * The loop hands each changed picture to the judge and keeps the counts, the worst picture and the
 * last one. Only the stop flag and the taken count are atomic, so the other results are to be read
 * after Stop has joined the thread.
 */
#include "ScreenSampler.h"

#include "PngSave.h"
#include "PngWrite.h"

namespace {

// The screen's pixels of one area, read through a DIB section of the
// sampler's own (each thread keeps its own device contexts).
class ScreenReader {
public:
    explicit ScreenReader(RECT Area) : area_(Area)
    {
        screen_ = GetDC(nullptr);
        mem_ = CreateCompatibleDC(screen_);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = Area.right - Area.left;
        // A negative height makes the DIB top-down, so the first bytes are the top row.
        bi.bmiHeader.biHeight = -(Area.bottom - Area.top);
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dib_ = CreateDIBSection(screen_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(mem_, dib_);
    }
    ~ScreenReader()
    {
        // A bitmap still selected into a device context cannot be deleted, so the old one goes
        // back first.
        SelectObject(mem_, old_);
        DeleteObject(dib_);
        DeleteDC(mem_);
        ReleaseDC(nullptr, screen_);
    }
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    // The area's pixels as R G B, top row first.
    void Read(std::vector<std::uint8_t> &Rgb)
    {
        const int w = area_.right - area_.left, h = area_.bottom - area_.top;
        BitBlt(mem_, 0, 0, w, h, screen_, area_.left, area_.top, SRCCOPY);
        // GDI may batch the blit; the flush completes it before the bits are read directly.
        GdiFlush();
        const auto *p = static_cast<const std::uint8_t *>(bits_);
        Rgb.resize(std::size_t(w) * h * 3);
        for (std::size_t i = 0, n = std::size_t(w) * h; i < n; ++i) {
            // Each DIB pixel is four bytes, B G R and one unused: pixel 1 takes bytes 6, 5, 4 into
            // Rgb 3, 4, 5.
            Rgb[i * 3] = p[i * 4 + 2];
            Rgb[i * 3 + 1] = p[i * 4 + 1];
            Rgb[i * 3 + 2] = p[i * 4];
        }
    }

private:
    RECT area_;
    HDC screen_ = nullptr, mem_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void *bits_ = nullptr;
};

bool SameRect(const RECT &A, const RECT &B) { return EqualRect(&A, &B) != FALSE; }

} // namespace

RECT WindowRectOf(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    return r;
}

// The thread starts here, which works because thread_ is declared last: the members Run uses are
// already initialised.
ScreenSampler::ScreenSampler(HWND Wnd, RECT Area, FrameJudge Judge)
    : wnd_(Wnd), area_(Area), judge_(std::move(Judge)), thread_([this] { Run(); })
{
}

ScreenSampler::~ScreenSampler() { Stop(); }

void ScreenSampler::Run()
{
    ScreenReader reader(area_);
    ScreenFrame frame{RECT{}, area_, {}};
    bool first = true;
    while (!stop_) {
        // The window's place before and after the picture: a picture taken
        // while the window moved holds for sure the part it had all along.
        const RECT before = WindowRectOf(wnd_);
        reader.Read(frame.Rgb);
        const RECT after = WindowRectOf(wnd_);
        IntersectRect(&frame.Window, &before, &after);
        ++taken_;
        // A window that moved counts as a change even with equal pixels. The first picture always
        // counts, so Differing is 1 on a still screen.
        if (!first && frame.Rgb == last_.Rgb && SameRect(frame.Window, last_.Window)) {
            Sleep(1);
            continue;
        }
        ++differing_;
        // last_ still holds the previous differing picture here; it is replaced only after
        // judging.
        const long faults = judge_ ? judge_(frame, first ? nullptr : &last_) : 0;
        if (faults > 0) {
            ++faulty_;
            if (faults > worstFaults_) {
                worstFaults_ = faults;
                worst_ = frame;
            }
        }
        last_ = frame;
        first = false;
        Sleep(1);
    }
}

void ScreenSampler::Stop()
{
    stop_ = true;
    // A second call, as from the destructor after an explicit Stop, finds nothing to join.
    if (thread_.joinable())
        thread_.join();
}

ScreenFrame TakeScreen(HWND Wnd, RECT Area)
{
    ScreenReader reader(Area);
    ScreenFrame f{WindowRectOf(Wnd), Area, {}};
    reader.Read(f.Rgb);
    return f;
}

void SaveFrame(const ScreenFrame &F, const std::string &Name)
{
    if (!F.Rgb.empty())
        WritePngFile(TestOutputDir() + "\\" + Name + ".png", F.Rgb, F.W(), F.H());
}
