/*
 * Reads the pixels of a bitmap or a window through GDI and writes them as a PNG. Both savers get
 * their bytes from ReadRgb and hand them to WritePng, which asks TestOutputDir for the folder. An
 * empty string comes back when there is nothing to read or the write fails.
 */
#include "PngSave.h"
#include "BuildFiles.h"
#include <cstdint>
#include <cstdio>
#include <vector>
#include "Graphics.h"
#include "PngWrite.h"
#include "WinePath.h"

namespace {
// rgb: width * height * 3 bytes, top row first.
std::string WritePng(const std::vector<std::uint8_t> &rgb, int width, int height, const std::string &name)
{
    const std::string path = TestOutputDir() + "\\" + name + ".png";
    if (!WritePngFile(path, rgb, width, height)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return {};
    }
    return path;
}

} // namespace

std::string TestOutputDir()
{
    const std::string dir = WinePath(LUMETRA_TEST_OUTPUT_DIR);
    // Fails without effect when the folder exists; only the last level is made, so its parent must
    // exist.
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

std::string SaveBitmapPng(TBitmap *Bitmap, const std::string &Name)
{
    if (!Bitmap || Bitmap->Empty())
        return {};
    const int w = Bitmap->Width(), h = Bitmap->Height();
    HDC screen = GetDC(nullptr);
    std::vector<std::uint8_t> rgb = ReadRgb(Bitmap->Canvas()->Handle(), screen, w, h);
    ReleaseDC(nullptr, screen);
    return WritePng(rgb, w, h, Name);
}

std::string SaveWindowPng(HWND Window, const std::string &Name)
{
    RECT r = {};
    if (!GetWindowRect(Window, &r) || r.right <= r.left || r.bottom <= r.top)
        return {};
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC wdc = GetWindowDC(Window);
    std::vector<std::uint8_t> rgb = ReadRgb(wdc, wdc, w, h);
    ReleaseDC(Window, wdc);
    return WritePng(rgb, w, h, Name);
}
