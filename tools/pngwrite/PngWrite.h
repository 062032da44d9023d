// Writes pixels as PNG files: the pixels of a device context area are read as
// top-down RGB, then encoded and written in one go.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

// Copies W x H pixels at (0, 0) of Source through a bitmap made like Like's
// and returns them as top-down RGB (W * H * 3 bytes; empty when W or H < 1).
std::vector<std::uint8_t> ReadRgb(HDC Source, HDC Like, int W, int H);
// Encodes Rgb (W * H * 3 bytes, top row first) and writes it to Path,
// replacing an existing file. False when the data, the encoding or the file
// failed; the file is then not left half written under Path.
bool WritePngFile(const std::string &Path, const std::vector<std::uint8_t> &Rgb, int W, int H);
