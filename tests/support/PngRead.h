// Reads back the PNG files the program writes (8-bit RGB, not interlaced), so
// a test can check their pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgb; // top row first, 3 bytes a pixel
    // 0x00RRGGBB of the pixel at (X, Y); the image must hold it.
    std::uint32_t At(int X, int Y) const
    {
        const std::uint8_t *p = &Rgb.at((std::size_t(Y) * std::size_t(Width) + std::size_t(X)) * 3);
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
};

// False (and an empty image) when the file is missing, damaged or of another
// kind of PNG.
bool ReadPngRgb(const std::string &Path, PngImage &Image);
