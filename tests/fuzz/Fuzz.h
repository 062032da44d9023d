// The fuzz harness: hostile skins, form descriptions and hint texts made by
// mutating the project's own fixtures or generated from the registered
// classes, and the roads of the library they are run through.
//
// Every input is a pure function of its kind, the seed and its number, so a
// failing input is made again from those three alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Packed, Folder: mutated skins, loaded and painted (also on a shown form with
// a skin provider and labels with effects). Form: mutated form descriptions
// of the converter. Markup: hint texts, laid out, measured and shown in each
// hint window. Classes: form descriptions of the registered classes with
// values of every kind, shown with a skin provider and the hint manager.
// Sweep: each published integer property of each registered class at the
// integer limits and around zero, one property at one value on a shown form
// an input.
enum class Kind { Packed, Folder, Form, Markup, Classes, Sweep };
constexpr Kind AllKinds[] = {Kind::Packed, Kind::Folder, Kind::Form, Kind::Markup, Kind::Classes, Kind::Sweep};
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
    // Packed and Folder: common sections the manager merges with the skin's
    // (none when empty).
    std::string CommonSections;
    // Packed and Folder: the size of the controls a loaded skin is painted
    // into (some smaller than any border, some wider than their form).
    int PaintWidth = 75, PaintHeight = 25;
    // Markup: the hint text, whether it is read as markup, the predefined
    // look (TsHintsPredefinitions), whether the hint is painted from the
    // skin, and the point it shows at.
    std::string HintText;
    bool Html = true;
    int Look = 0;
    bool SkinnedHint = false;
    int HintX = 0, HintY = 0;
    // Classes and Sweep: FormText, shown; WithHandles: also sized and giving
    // a hint. Sweep: what is set, for messages ("TsPanel.BevelWidth = -1").
    std::string Swept;
};

// The input Number of Kind for Seed.
Input MakeInput(Kind K, std::uint64_t Seed, std::uint64_t Number);
// Writes Input under Dir (created) as <kind>-<number>.krp, a folder
// <kind>-<number>\, <kind>-<number>.form or <kind>-<number>.hint, with what
// else it holds in <kind>-<number>.input (and its common sections in
// <kind>-<number>.common); returns the path written.
std::string SaveInput(const Input &In, const std::string &Dir, std::uint64_t Number);
// The input of kind K kept at Path (a packed skin, a skin folder, a form
// description or a hint text), with the settings kept beside it when they
// are there (else those of a plain input). A path that is missing or of the
// wrong sort raises std::runtime_error.
Input LoadInput(Kind K, const std::string &Path);

// The registered classes the harness makes (components that can be made,
// not forms nor skin managers), and the integer properties the sweep sets:
// each a path from the component ("Constraints.MinWidth"), or a property of
// the items of a collection ("Columns.Width"), at most two objects deep.
struct SweptProperty {
    std::string ClassName;
    std::string Path;
    bool InCollection = false;
    // The property's own range, as registered.
    std::int64_t Min = 0, Max = 0;
};
const std::vector<std::string> &CatalogueClasses();
const std::vector<SweptProperty> &SweptProperties();

// The generators of the kinds made from the registered classes, and of hint
// texts (Classes.cpp, Markup.cpp).
std::string MakeClassesForm(Rng &R);
// A form whose one component has the property P at Value.
std::string MakeSweepForm(const SweptProperty &P, std::int64_t Value, bool Html);
// The value the sweep's input Number sets, one value an input: the first
// Properties x (limits) inputs take each of the Properties to each limit
// in turn, the limits most likely to overflow first (input k x Properties
// + i sets property i to limit k); later inputs a limit or any integer.
std::int64_t SweepValue(Rng &R, std::uint64_t Number, std::size_t Properties);
void MakeMarkup(Rng &R, Input &In);

// Runs one input through every road of its kind. A road that ends in one of
// the library's exceptions ends well, and the next road runs; anything else
// passes to the caller.
class Roads {
public:
    // Shown: skins are also painted on a shown form (a window on the
    // display, which tests that read the screen must not meet).
    explicit Roads(bool Shown = true);
    ~Roads();
    Roads(const Roads &) = delete;
    Roads &operator=(const Roads &) = delete;
    // Makes what the roads of kind K share, before the first input's clock
    // starts (the sound skin, the catalogue of classes).
    void Prepare(Kind K);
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
