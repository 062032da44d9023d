/*
 * Drives the separate filming program and evaluates the film it leaves. The constructor picks a
 * file name of its own for each film, starts the program and waits for its ready file; Stop
 * creates the stop file and waits for the film; Play then decodes it picture by picture. The test
 * side signals and learns of progress through files sharing one base name, and Play yields nothing
 * before a successful Stop. The remaining functions compare pictures, and FilmVerdict gathers the
 * counts and turns them into a test result.
 */
#include "XFilm.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

#include "PngSave.h"
#include "PngWrite.h"
#include "WinePath.h"

namespace {

bool FileThere(const std::string &Path) { return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool WaitForFile(const std::string &Path, int TimeoutMs)
{
    // The unsigned difference stays right when the tick count wraps round to zero during the wait.
    const DWORD start = GetTickCount();
    while (!FileThere(Path)) {
        if (int(GetTickCount() - start) > TimeoutMs)
            return false;
        Sleep(2);
    }
    return true;
}

// The X window that shows a top-level window: the display driver keeps it
// in a window property.
unsigned long long XWindowOf(HWND Wnd)
{
    return Wnd ? reinterpret_cast<unsigned long long>(GetPropA(Wnd, "__wine_x11_whole_window")) : 0;
}

struct FileCloser {
    void operator()(std::FILE *F) const { std::fclose(F); }
};

std::int32_t Le32(const unsigned char *P)
{
    // The bytes are joined unsigned, so a high top byte does not overflow a signed shift; FF FF FF
    // FF comes out as -1.
    return std::int32_t(std::uint32_t(P[0]) | std::uint32_t(P[1]) << 8 | std::uint32_t(P[2]) << 16 |
                        std::uint32_t(P[3]) << 24);
}

} // namespace

RECT ScreenArea() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

XFilm::XFilm(RECT Area, HWND Follow, COLORREF Backdrop)
{
    // Tests run side by side on displays of their own, each with process
    // numbers of its own: the display tells their films apart.
    char display[256] = {};
    GetEnvironmentVariableA("DISPLAY", display, sizeof(display));
    std::string lane;
    for (const char *c = display; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            lane += *c;
    // Built by appending: GCC 12 takes chained concatenations for overflows.
    static int count = 0;
    unixBase_ = LUMETRA_FILM_DIR;
    unixBase_.append("/film_").append(lane).append("_").append(std::to_string(GetCurrentProcessId()));
    unixBase_.append("_").append(std::to_string(++count));
    winBase_ = WinePath(unixBase_);
    CreateDirectoryA(WinePath(LUMETRA_FILM_DIR).c_str(), nullptr);
    // A leftover ready file would end the wait below before this film has begun, and a leftover
    // film would satisfy Stop.
    for (const char *ext : {"", ".stop", ".ready", ".part"})
        DeleteFileA((winBase_ + ext).c_str());
    std::string cmd = "\"";
    cmd.append(WinePath(LUMETRA_XFILM)).append("\" --out ").append(unixBase_);
    cmd.append(" --stop ").append(unixBase_).append(".stop --ready ").append(unixBase_).append(".ready");
    // The area goes out as left, top, width, height: a RECT of 10, 20, 110, 70 becomes
    // 10,20,100,50.
    cmd.append(" --seconds 30 --area ").append(std::to_string(Area.left)).append(",");
    cmd.append(std::to_string(Area.top)).append(",").append(std::to_string(Area.right - Area.left)).append(",");
    cmd.append(std::to_string(Area.bottom - Area.top));
    if (const unsigned long long x = XWindowOf(Follow))
        cmd.append(" --window ").append(std::to_string(x));
    if (display[0])
        cmd.append(" --display ").append(display);
    if (Backdrop != CLR_INVALID) {
        char rgb[16];
        // A COLORREF holds red in its lowest byte, so the channels are taken out one by one:
        // RGB(255, 128, 0) becomes FF8000.
        std::snprintf(rgb, sizeof(rgb), "%02X%02X%02X", GetRValue(Backdrop), GetGValue(Backdrop), GetBValue(Backdrop));
        cmd.append(" --backdrop ").append(rgb);
    }
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // Under Wine a Unix program starts like a Windows one; it gives no
    // process handle, and is told to stop through the stop file (it also
    // stops by itself after its time).
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "the filmer did not start: " << cmd << " (error " << GetLastError() << ")";
        return;
    }
    if (pi.hProcess)
        CloseHandle(pi.hProcess);
    if (pi.hThread)
        CloseHandle(pi.hThread);
    rolling_ = WaitForFile(winBase_ + ".ready", 10000);
    if (!rolling_)
        ADD_FAILURE() << "the filmer took no picture: " << cmd;
}

XFilm::~XFilm()
{
    // The film is ended before its files are deleted, also when the test never called Stop.
    Stop();
    for (const char *ext : {"", ".stop", ".ready", ".part"})
        DeleteFileA((winBase_ + ext).c_str());
}

bool XFilm::Stop()
{
    // Later calls, the destructor's among them, repeat the first result without waiting again.
    if (stopped_)
        return written_;
    stopped_ = true;
    if (!rolling_)
        return false;
    if (HANDLE h = CreateFileA((winBase_ + ".stop").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    written_ = WaitForFile(winBase_, 20000);
    return written_;
}

// Two frames take turns as buffers, so a long film is never held in memory whole. The references
// passed to Each are overwritten by later pictures; a caller that keeps a picture must copy it.
int XFilm::Play(const std::function<void(const FilmFrame &, const FilmFrame *)> &Each) const
{
    if (!written_)
        return 0;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(winBase_.c_str(), "rb"));
    if (!f)
        return 0;
    char magic[7] = {};
    if (std::fread(magic, 1, 7, f.get()) != 7 || std::string(magic, 7) != "XFILM1\n")
        return 0;
    FilmFrame frames[2];
    int n = 0;
    for (;;) {
        // Little-endian fields: the time at 0, the area at 4 and the window at 20 (each as left,
        // top, width, height), the mapped flag at 36. The last four bytes are not used here.
        unsigned char head[44];
        if (std::fread(head, sizeof(head), 1, f.get()) != 1)
            break;
        FilmFrame &fr = frames[n % 2];
        fr.Ms = Le32(head);
        fr.Area = RECT{Le32(head + 4), Le32(head + 8), Le32(head + 4) + Le32(head + 12), Le32(head + 8) + Le32(head + 16)};
        fr.Window = RECT{Le32(head + 20), Le32(head + 24), Le32(head + 20) + Le32(head + 28),
                         Le32(head + 24) + Le32(head + 32)};
        fr.Mapped = Le32(head + 36) != 0;
        // Checked before the resize, so a damaged header cannot ask for a huge buffer. Playing
        // ends there, and the pictures already passed on still count.
        if (fr.W() <= 0 || fr.H() <= 0 || fr.W() > 16384 || fr.H() > 16384)
            break;
        fr.Rgb.resize(std::size_t(fr.W()) * fr.H() * 3);
        if (std::fread(fr.Rgb.data(), fr.Rgb.size(), 1, f.get()) != 1)
            break;
        Each(fr, n ? &frames[(n + 1) % 2] : nullptr);
        ++n;
    }
    return n;
}

RECT VerticalBarPlace(HWND Wnd)
{
    RECT w{}, c{};
    GetWindowRect(Wnd, &w);
    GetClientRect(Wnd, &c);
    POINT tl{c.left, c.top}, br{c.right, c.bottom};
    ClientToScreen(Wnd, &tl);
    ClientToScreen(Wnd, &br);
    // The left border's width stands in for the right one. With a window from 0 to 200 and a
    // client area from 4 to 180, the bar spans 180 to 196.
    const int border = tl.x - w.left;
    return RECT{br.x, tl.y, std::max<LONG>(br.x, w.right - border), br.y};
}

bool FilmPixelsApart(const std::uint8_t *A, const std::uint8_t *B)
{
    // One channel is enough: a difference of 24 still passes as the same colour, 25 does not.
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(A[c]) - int(B[c])) > 24)
            return true;
    return false;
}

int JudgeAgainstTheLast(const std::vector<FilmFrame> &Pictures, const RECT &Window, const RECT &Caption,
                        const RECT &Part, FilmVerdict &Verdict, const std::string &What)
{
    if (Pictures.empty())
        return 0;
    const FilmFrame &first = Pictures.front(), &last = Pictures.back();
    const auto apart = [](const FilmFrame &F, const FilmFrame &From, const RECT &Place, const RECT *Except) {
        // Only what the pictures hold of the place.
        RECT R{};
        // Clipping to F's area keeps At within F's pixels; From is read at the same points, so the
        // pictures must all cover the same area.
        if (!IntersectRect(&R, &Place, &F.Area))
            return 0L;
        long n = 0;
        for (int y = R.top; y < R.bottom; ++y)
            for (int x = R.left; x < R.right; ++x)
                if (!Except || !PtInRect(Except, POINT{x, y}))
                    n += FilmPixelsApart(F.At(x, y), From.At(x, y));
        return n;
    };
    const long captionArea = long(Caption.right - Caption.left) * (Caption.bottom - Caption.top);
    int judged = 0;
    for (const FilmFrame &F : Pictures) {
        // A caption of 200 x 20 pixels may differ in 400 of them.
        if (apart(F, last, Caption, nullptr) > captionArea / 10)
            continue;
        // Ties are left out as well, so a film of a single picture, which is both first and last,
        // judges none.
        if (apart(F, last, Window, &Part) >= apart(F, first, Window, &Part))
            continue;
        ++judged;
        Verdict.Judge(F, apart(F, last, Part, nullptr), What);
    }
    return judged;
}

void SaveFilmFrame(const FilmFrame &Frame, const std::string &Name)
{
    if (!Frame.Rgb.empty())
        WritePngFile(TestOutputDir() + "\\" + Name + ".png", Frame.Rgb, Frame.W(), Frame.H());
}

void FilmVerdict::Judge(const FilmFrame &F, long Faults, const std::string &What)
{
    ++Pictures;
    if (Faults <= Trace)
        return;
    ++Faulty;
    // Only a strictly greater count replaces the worst, so the earliest of equally bad pictures is
    // kept.
    if (Faults > Worst) {
        Worst = Faults;
        Why = What + " at " + std::to_string(F.Ms) + " ms";
        WorstFrame = F;
    }
}

void FilmVerdict::Expect(const std::string &Name) const
{
    // EXPECT_EQ lets the function go on after a failure, so the worst picture still gets saved.
    EXPECT_EQ(Faulty, 0) << Name << ": " << Faulty << " of " << Pictures << " pictures are faulty, the worst " << Why;
    if (Faulty > 0)
        SaveFilmFrame(WorstFrame, "film_" + Name + "_worst");
}
