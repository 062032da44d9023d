// The fuzz harness: hostile skins and form descriptions made by mutating the
// project's own fixtures, and the roads of the library they are run through.
//
// Every input is a pure function of its kind, the seed and its number, so a
// failing input is made again from those three alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

enum class Kind { Packed, Folder, Form };
constexpr Kind AllKinds[] = {Kind::Packed, Kind::Folder, Kind::Form};
const char *KindName(Kind K);
bool KindFromName(const std::string &Name, Kind &K);

// A small, fast generator (splitmix64), seeded per input.
class Rng {
public:
    explicit Rng(std::uint64_t Seed) : state_(Seed) {}
    std::uint64_t Next();
    // 0 .. N-1 (0 when N is 0).
    std::size_t Below(std::size_t N) { return N ? static_cast<std::size_t>(Next() % N) : 0; }
    bool OneIn(unsigned N) { return Below(N) == 0; }

private:
    std::uint64_t state_;
};

// A file of a skin folder or an entry of a packed skin.
struct SkinFile {
    std::string Name;
    std::string Bytes;
};

struct Input {
    Kind kind = Kind::Packed;
    // Packed: the packed skin's bytes.
    std::string Packed;
    // Folder: every file of the skin folder.
    std::vector<SkinFile> Folder;
    // Form: the form description, and whether the form's windows are made
    // (hidden) once it is read.
    std::string FormText;
    bool WithHandles = false;
    // Packed and Folder: the size of the controls a loaded skin is painted
    // into (some smaller than any border, some wider than their form).
    int PaintWidth = 75, PaintHeight = 25;
};

// The input Number of Kind for Seed.
Input MakeInput(Kind K, std::uint64_t Seed, std::uint64_t Number);
// Writes Input under Dir (created) as <kind>-<number>.krp, a folder
// <kind>-<number>\, or <kind>-<number>.form; returns the path written.
std::string SaveInput(const Input &In, const std::string &Dir, std::uint64_t Number);

// Runs one input through every road of its kind. A road that ends in one of
// the library's exceptions ends well, and the next road runs; anything else
// passes to the caller.
class Roads {
public:
    Roads();
    ~Roads();
    Roads(const Roads &) = delete;
    Roads &operator=(const Roads &) = delete;
    // The number of roads that refused the input with a library exception.
    // With Verbose, their messages are printed.
    int Run(const Input &In, bool Verbose = false);
    // Whether the last input loaded into a skin that was then painted.
    bool Painted() const;

private:
    struct Impl;
    Impl *impl_;
};

} // namespace fuzz
