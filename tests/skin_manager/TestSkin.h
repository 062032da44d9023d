// The test skin: a small skin made entirely here. It draws its master bitmap and
// its own image files with plain shapes and writes an options text that uses
// every key and every image-value form the skin readers know, so tests can load
// it as a folder, as a packed file or as a stored skin and compare what the
// readers produced with what was written.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TestSkin {

// A 24-bit picture, rows top first, three bytes per pixel in blue, green, red order.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Bgr;

    Picture() = default;
    Picture(int w, int h, std::uint32_t Color = 0xFF00FF);
    // Colours are 0x00BBGGRR values, as the options file writes them.
    void Fill(int Left, int Top, int Right, int Bottom, std::uint32_t Color);
    void Set(int X, int Y, std::uint32_t Color);
    std::uint32_t Get(int X, int Y) const;
};

// One section of an options text: its name and its keys in file order.
struct Section {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Keys;

    const std::string *Find(const std::string &Key) const;
    void Set(const std::string &Key, const std::string &Value); // replaces or appends
    void Remove(const std::string &Key);
};

struct Options {
    std::vector<Section> Sections;

    Section *Find(const std::string &Name);
    void Remove(const std::string &Name);
    // The ini text, CRLF line ends.
    std::string Text() const;
};

// A file of a skin: its name as stored and its bytes.
struct File {
    std::string Name;
    std::string Bytes;
};

// Sizes and places of the skin's pictures (the tests check against them).
constexpr int MasterWidth = 256;
constexpr int MasterHeight = 192;

// Colours used by the master bitmap.
constexpr std::uint32_t Key = 0xFF00FF;
constexpr std::uint32_t Grey = 0x808080;
constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Blue = 0xFF0000;
constexpr std::uint32_t Teal = 0x808000;
constexpr std::uint32_t Orange = 0x0080FF;

// The master bitmap of the skin.
Picture Master();
// The own bitmaps named by the "!" and ".BMP" values and the JPEG textures.
Picture GlyphBitmap();   // GLYPH.BMP: 48 x 16, two states of a glyph
Picture BorderBitmap();  // BORDER.BMP: 60 x 40, three states with their mask
Picture OwnBitmap();     // OWN.BMP: 30 x 20
Picture LargeTexture();  // FORMBG.JPG: 300 x 300 (stays a JPEG pattern)
Picture SmallTexture();  // SMALL.JPG: 299 x 300 (becomes a mask)

// The sound options text, section by section.
Options Sound();

// Encoders of the files a skin is made of.
std::string EncodeBmp(const Picture &P);
std::string EncodeJpeg(const Picture &P);

// Every file of the skin: "Options.dat", "Master.bmp" and the other pictures.
// The options text is the one given.
std::vector<File> Files(const Options &O);

// Packed-skin bytes ("KRpf", count, per entry name, size and a zlib stream) of
// the files, in the order given.
std::string Pack(const std::vector<File> &Files);

// Bytes as a form description writes a binary value: lines of 64 hex digits,
// each on a line of its own.
std::string FormHex(const std::string &Bytes);

// Writes the files into Dir (created when missing; Dir ends without a separator).
void WriteFolder(const std::string &Dir, const std::vector<File> &Files);
void WriteFile(const std::string &Path, const std::string &Bytes);

// A fresh empty folder under the test-output folder, named after Name.
std::string ScratchDir(const std::string &Name);

} // namespace TestSkin
