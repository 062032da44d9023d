#include "PngSave.h"
#include "BuildFiles.h"
#include <cstdint>
#include <cstdio>
#include <vector>
#include "Graphics.h"
#include "WinePath.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {
void Collect(void *context, void *data, int size)
{
    auto *out = static_cast<std::vector<std::uint8_t> *>(context);
    const auto *p = static_cast<const std::uint8_t *>(data);
    out->insert(out->end(), p, p + size);
}

// rgb: width * height * 3 bytes, top row first.
std::string WritePng(const std::vector<std::uint8_t> &rgb, int width, int height, const std::string &name)
{
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(Collect, &png, width, height, 3, rgb.data(), width * 3)) {
        std::fprintf(stderr, "PNG encoding of %s failed\n", name.c_str());
        return {};
    }
    const std::string path = TestOutputDir() + "\\" + name + ".png";
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        return {};
    }
    DWORD wrote = 0;
    const bool ok = WriteFile(f, png.data(), DWORD(png.size()), &wrote, nullptr) && wrote == png.size();
    CloseHandle(f);
    return ok ? path : std::string();
}

// Reads the pixels of a DC area as top-down RGB.
std::vector<std::uint8_t> GrabRgb(HDC dc, HBITMAP bitmap, int width, int height)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<std::uint8_t> bgra(std::size_t(width) * std::size_t(height) * 4);
    GetDIBits(dc, bitmap, 0, UINT(height), bgra.data(), &bi, DIB_RGB_COLORS);
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i) {
        rgb[3 * i] = bgra[4 * i + 2];
        rgb[3 * i + 1] = bgra[4 * i + 1];
        rgb[3 * i + 2] = bgra[4 * i];
    }
    return rgb;
}

// Copies w x h pixels of Source into a bitmap made like Like's and reads them
// back: GetDIBits wants a bitmap that is not selected into a DC.
std::vector<std::uint8_t> CopyRgb(HDC Source, HDC Like, int w, int h)
{
    HDC mem = CreateCompatibleDC(Like);
    HBITMAP copy = CreateCompatibleBitmap(Like, w, h);
    HGDIOBJ old = SelectObject(mem, copy);
    BitBlt(mem, 0, 0, w, h, Source, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    std::vector<std::uint8_t> rgb = GrabRgb(mem, copy, w, h);
    DeleteObject(copy);
    DeleteDC(mem);
    return rgb;
}
} // namespace

std::string TestOutputDir()
{
    const std::string dir = WinePath(LUMETRA_TEST_OUTPUT_DIR);
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

std::string SaveBitmapPng(TBitmap *Bitmap, const std::string &Name)
{
    if (!Bitmap || Bitmap->Empty())
        return {};
    const int w = Bitmap->Width(), h = Bitmap->Height();
    HDC screen = GetDC(nullptr);
    std::vector<std::uint8_t> rgb = CopyRgb(Bitmap->Canvas()->Handle(), screen, w, h);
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
    std::vector<std::uint8_t> rgb = CopyRgb(wdc, wdc, w, h);
    ReleaseDC(Window, wdc);
    return WritePng(rgb, w, h, Name);
}
