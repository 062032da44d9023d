/*
 * Turns an area of a device context into RGB bytes, and RGB bytes into a PNG on disk. What ReadRgb
 * returns fits WritePngFile when both get the same W and H. Encoding happens wholly in memory,
 * through Collect, before any file is created. Failure shows only in the return value, an empty
 * vector or false.
 */
#include "PngWrite.h"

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

// Appends each piece the encoder hands over, so the result does not depend on how many calls it
// makes.
void Collect(void *Context, void *Data, int Size)
{
    auto *out = static_cast<std::vector<std::uint8_t> *>(Context);
    const auto *p = static_cast<const std::uint8_t *>(Data);
    out->insert(out->end(), p, p + Size);
}

// Closes a file handle on every way out.
class FileHandle {
public:
    explicit FileHandle(HANDLE H) : h_(H) {}
    ~FileHandle()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    HANDLE Get() const { return h_; }
    void Close()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
        // Marks the handle as gone, so the destructor does not close it a second time.
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

} // namespace

std::vector<std::uint8_t> ReadRgb(HDC Source, HDC Like, int W, int H)
{
    if (W < 1 || H < 1)
        return {};
    const std::size_t n = std::size_t(W) * std::size_t(H);
    HDC mem = CreateCompatibleDC(Like);
    HBITMAP copy = CreateCompatibleBitmap(Like, W, H);
    if (!mem || !copy) {
        if (copy)
            DeleteObject(copy);
        if (mem)
            DeleteDC(mem);
        return {};
    }
    HGDIOBJ old = SelectObject(mem, copy);
    BitBlt(mem, 0, 0, W, H, Source, 0, 0, SRCCOPY);
    // GetDIBits wants a bitmap that is not selected into a DC.
    SelectObject(mem, old);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = W;
    // A negative height asks for the top row first; a positive one would give the image upside
    // down.
    bi.bmiHeader.biHeight = -H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    // At 32 bits a pixel the rows need no padding, so n * 4 bytes is exact.
    std::vector<std::uint8_t> bgra(n * 4);
    const int rows = GetDIBits(mem, copy, 0, UINT(H), bgra.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(copy);
    DeleteDC(mem);
    if (rows != H)
        return {};
    std::vector<std::uint8_t> rgb(n * 3);
    // GDI stores blue, green, red and an unused byte: pixel 1 takes bytes 6, 5, 4 into 3, 4, 5.
    for (std::size_t i = 0; i < n; ++i) {
        rgb[3 * i] = bgra[4 * i + 2];
        rgb[3 * i + 1] = bgra[4 * i + 1];
        rgb[3 * i + 2] = bgra[4 * i];
    }
    return rgb;
}

bool WritePngFile(const std::string &Path, const std::vector<std::uint8_t> &Rgb, int W, int H)
{
    if (W < 1 || H < 1 || Rgb.size() != std::size_t(W) * std::size_t(H) * 3)
        return false;
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(Collect, &png, W, H, 3, Rgb.data(), W * 3))
        return false;
    const std::string part = Path + ".part";
    FileHandle f(CreateFileA(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (f.Get() == INVALID_HANDLE_VALUE)
        return false;
    DWORD wrote = 0;
    const bool ok = WriteFile(f.Get(), png.data(), DWORD(png.size()), &wrote, nullptr) && wrote == png.size();
    // The handle was opened without sharing, so the move below would fail while it is still open.
    f.Close();
    if (!ok || !MoveFileExA(part.c_str(), Path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(part.c_str());
        return false;
    }
    return true;
}
