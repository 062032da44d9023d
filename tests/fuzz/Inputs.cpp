// Seeds and mutations: the test skin (its options text, bitmaps and JPEG
// images, as a folder and as a packed skin), the packed skin written by
// another program, and the converter's form descriptions, changed a little
// at a time in the ways that broke readers before: numbers at the integer
// limits, header fields of images, entry headers of packed skins, repeated,
// nested and reordered blocks of text, and plain byte damage.
#include "Fuzz.h"

#include <windows.h>
#include <zlib.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "TestSkin.h"
#include "WinePath.h"

namespace fuzz {

const char *KindName(Kind K)
{
    switch (K) {
    case Kind::Packed: return "packed";
    case Kind::Folder: return "folder";
    case Kind::Form: return "form";
    case Kind::Markup: return "markup";
    case Kind::Classes: return "classes";
    case Kind::Sweep: return "sweep";
    }
    return "?";
}

bool KindFromName(const std::string &Name, Kind &K)
{
    for (Kind k : AllKinds)
        if (Name == KindName(k)) {
            K = k;
            return true;
        }
    return false;
}

std::uint64_t Rng::Next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

// ---- Seeds ---------------------------------------------------------------------

std::string SourcePath(const std::string &Relative) { return WinePath(std::string(FUZZ_SOURCE_DIR) + "/" + Relative); }

std::string ReadWhole(const std::string &Path)
{
    FILE *f = std::fopen(Path.c_str(), "rb");
    if (!f)
        throw std::runtime_error("cannot read " + Path);
    std::string s;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        s.append(buffer, n);
    std::fclose(f);
    return s;
}

std::uint32_t Get32(const std::string &S, std::size_t Pos)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(S[Pos + std::size_t(i)]);
    return v;
}

void Put32(std::string &S, std::uint32_t V)
{
    for (int i = 0; i < 4; ++i)
        S += static_cast<char>((V >> (8 * i)) & 0xFF);
}

// The entries of a well-formed packed skin (a seed, trusted).
std::vector<SkinFile> UnpackSeed(const std::string &Packed)
{
    std::vector<SkinFile> files;
    std::size_t pos = 8;
    const std::uint32_t count = Get32(Packed, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t len = Get32(Packed, pos);
        SkinFile f{Packed.substr(pos + 4, len), std::string()};
        pos += 4 + len;
        f.Bytes.resize(Get32(Packed, pos));
        pos += 4;
        z_stream zs{};
        inflateInit(&zs);
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Packed.data() + pos));
        zs.avail_in = static_cast<uInt>(Packed.size() - pos);
        zs.next_out = reinterpret_cast<Bytef *>(f.Bytes.data());
        zs.avail_out = static_cast<uInt>(f.Bytes.size());
        const int code = inflate(&zs, Z_FINISH);
        pos += zs.total_in;
        inflateEnd(&zs);
        if (code != Z_STREAM_END)
            throw std::runtime_error("a seed packed skin is damaged");
        files.push_back(std::move(f));
    }
    return files;
}

struct Seeds {
    std::vector<SkinFile> skin;    // the test skin
    std::vector<SkinFile> foreign; // the packed skin of another writer
    std::vector<std::string> forms;
    std::string skinPacked; // the test skin, packed
    // The zlib streams of the untouched seed files, by name and content.
    std::map<std::pair<std::string, std::string>, std::string> packedCache;
};

std::string Compress(const std::string &Bytes, int Level)
{
    uLongf n = compressBound(static_cast<uLong>(Bytes.size()));
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &n, reinterpret_cast<const Bytef *>(Bytes.data()),
              static_cast<uLong>(Bytes.size()), Level);
    out.resize(n);
    return out;
}

// The place of a stored skin's packed bytes in the skin form.
const char *const PackedPlace = "@PACKED@";

// A form with a skin manager that stores a packed skin and selects it, and a
// few skinned controls: the reader takes the packed skin from the binary value
// of a stored skin, and the manager loads it while the form is read.
std::string SkinForm()
{
    return std::string("object SkinForm: TForm\n"
                       "  Left = 10\n  Top = 10\n  Caption = 'Skinned'\n  ClientHeight = 240\n  ClientWidth = 320\n"
                       "  object sSkinManager1: TsSkinManager\n"
                       "    SkinDirectory = 'c:\\Skins'\n"
                       "    InternalSkins = <\n"
                       "      item\n"
                       "        Name = 'Stored'\n"
                       "        Data = {") +
           PackedPlace +
           "}\n"
           "      end>\n"
           "    SkinName = 'Stored'\n"
           "  end\n"
           "  object sButton1: TsButton\n    Left = 8\n    Top = 8\n    Width = 75\n    Height = 25\n"
           "    Caption = 'Button'\n    Anchors = [akLeft, akTop, akRight]\n  end\n"
           "  object sLabel1: TsLabel\n    Left = 8\n    Top = 40\n    Caption = 'Label'\n  end\n"
           "  object sMemo1: TsMemo\n    Left = 8\n    Top = 60\n    Width = 120\n    Height = 60\n  end\n"
           "end\n";
}

const Seeds &TheSeeds()
{
    static const Seeds seeds = [] {
        Seeds s;
        for (const TestSkin::File &f : TestSkin::Files(TestSkin::Sound()))
            s.skin.push_back({f.Name, f.Bytes});
        s.foreign = UnpackSeed(ReadWhole(SourcePath("tests/skin_core/data/foreign.krp")));
        s.forms.push_back(ReadWhole(SourcePath("resources/TMainForm.form")));
        s.forms.push_back(ReadWhole(SourcePath("resources/TAboutForm.form")));
        s.forms.push_back(SkinForm());
        for (const auto *list : {&s.skin, &s.foreign})
            for (const SkinFile &f : *list)
                s.packedCache[{f.Name, f.Bytes}] = Compress(f.Bytes, Z_DEFAULT_COMPRESSION);
        std::vector<TestSkin::File> files;
        for (const SkinFile &f : s.skin)
            files.push_back({f.Name, f.Bytes});
        s.skinPacked = TestSkin::Pack(files);
        return s;
    }();
    return seeds;
}

// ---- Byte mutations --------------------------------------------------------------

const std::int64_t Interesting[] = {0,       1,          -1,         2,          3,       7,
                                    8,       15,         16,         31,         32,      63,
                                    64,      127,        128,        255,        256,     257,
                                    1000,    4096,       32767,      32768,      65535,   65536,
                                    1 << 24, 100000000,  0x7FFFFFFE, 0x7FFFFFFF, -2,      -128,
                                    -32768,  -65536,     -(1 << 24), -0x7FFFFFFF - 1};

std::int64_t AnInteresting(Rng &R) { return Interesting[R.Below(std::size(Interesting))]; }

// A position, more often near the start, where headers are.
std::size_t Position(Rng &R, std::size_t Size)
{
    if (Size == 0)
        return 0;
    if (R.OneIn(2))
        return R.Below(Size < 64 ? Size : 64);
    return R.Below(Size);
}

void MutateBytes(std::string &B, Rng &R)
{
    switch (R.Below(10)) {
    case 0:
        if (!B.empty())
            B[Position(R, B.size())] ^= static_cast<char>(1u << R.Below(8));
        break;
    case 1: {
        static const unsigned char values[] = {0, 0xFF, 0x7F, 0x80, 0x01, 0xFE};
        if (!B.empty())
            B[Position(R, B.size())] = static_cast<char>(R.OneIn(3) ? R.Below(256) : values[R.Below(6)]);
        break;
    }
    case 2:
    case 3: {
        const std::size_t width = R.OneIn(3) ? 2 : 4;
        if (B.size() < width)
            break;
        const std::size_t pos = Position(R, B.size() - width + 1);
        const auto v = static_cast<std::uint64_t>(AnInteresting(R));
        const bool bigEndian = R.OneIn(2);
        for (std::size_t i = 0; i < width; ++i)
            B[pos + i] = static_cast<char>(v >> (8 * (bigEndian ? width - 1 - i : i)));
        break;
    }
    case 4: {
        const std::size_t n = 1 + R.Below(64);
        std::string ins(n, static_cast<char>(R.Below(256)));
        if (R.OneIn(2))
            for (char &c : ins)
                c = static_cast<char>(R.Below(256));
        B.insert(Position(R, B.size() + 1), ins);
        break;
    }
    case 5:
        if (!B.empty()) {
            const std::size_t pos = Position(R, B.size());
            B.erase(pos, 1 + R.Below(64));
        }
        break;
    case 6:
        if (!B.empty()) {
            const std::size_t from = R.Below(B.size());
            const std::string piece = B.substr(from, 1 + R.Below(256));
            B.insert(R.Below(B.size() + 1), piece);
        }
        break;
    case 7:
        if (!B.empty())
            B.resize(R.Below(B.size()));
        break;
    case 8:
        if (B.size() > 2) {
            const std::size_t from = R.Below(B.size()), to = R.Below(B.size());
            const std::size_t n = std::min<std::size_t>({1 + R.Below(64), B.size() - from, B.size() - to});
            std::memmove(B.data() + to, B.data() + from, n);
        }
        break;
    default:
        if (!B.empty())
            B[Position(R, B.size())] += static_cast<char>(static_cast<int>(R.Below(33)) - 16);
        break;
    }
}

// ---- Text mutations -----------------------------------------------------------------

std::vector<std::string> Lines(const std::string &T)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < T.size()) {
        std::size_t end = T.find('\n', start);
        if (end == std::string::npos)
            end = T.size();
        else
            ++end;
        lines.push_back(T.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string Join(const std::vector<std::string> &Lines)
{
    std::string t;
    for (const std::string &l : Lines)
        t += l;
    return t;
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Replaces one number of the text with an interesting one.
void MutateNumber(std::string &T, Rng &R)
{
    std::vector<std::pair<std::size_t, std::size_t>> numbers;
    for (std::size_t i = 0; i < T.size();) {
        if (IsDigit(T[i]) || (T[i] == '-' && i + 1 < T.size() && IsDigit(T[i + 1]))) {
            const std::size_t start = i++;
            while (i < T.size() && IsDigit(T[i]))
                ++i;
            numbers.emplace_back(start, i - start);
        } else {
            ++i;
        }
    }
    if (numbers.empty())
        return;
    const auto [pos, len] = numbers[R.Below(numbers.size())];
    std::string value;
    switch (R.Below(12)) {
    case 0:
    case 1:
    case 2: value = std::to_string(static_cast<std::int64_t>(R.Next() % 100000) - 50000); break;
    case 3: value = "99999999999999999999"; break;
    default: value = std::to_string(AnInteresting(R)); break;
    }
    T.replace(pos, len, value);
}

// The index of the "end" closing the "object" block opening at line First.
std::size_t BlockEnd(const std::vector<std::string> &L, std::size_t First)
{
    int depth = 0;
    for (std::size_t i = First; i < L.size(); ++i) {
        std::size_t p = L[i].find_first_not_of(" \t");
        if (p == std::string::npos)
            continue;
        const std::string word = L[i].substr(p, L[i].find_first_of(" \t\r\n:", p) - p);
        if (word == "object" || word == "inherited" || word == "inline")
            ++depth;
        else if (word == "end" && --depth == 0)
            return i;
    }
    return L.size();
}

std::vector<std::size_t> ObjectLines(const std::vector<std::string> &L)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 1; i < L.size(); ++i)
        if (L[i].find("object ") != std::string::npos)
            found.push_back(i);
    return found;
}

// A word of the text that looks like an identifier (for swapping values).
std::string SomeIdentifier(const std::string &T, Rng &R)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::size_t p = R.Below(T.size());
        while (p < T.size() && !std::isalpha(static_cast<unsigned char>(T[p])))
            ++p;
        std::size_t e = p;
        while (e < T.size() && (std::isalnum(static_cast<unsigned char>(T[e])) || T[e] == '_'))
            ++e;
        if (e > p)
            return T.substr(p, e - p);
    }
    return "x";
}

// One change of a text: numbers, lines, values and stray characters; for a
// form description also whole object blocks (siblings, nesting, classes).
void MutateText(std::string &T, Rng &R, bool IsForm)
{
    std::vector<std::string> L = Lines(T);
    if (L.empty()) {
        MutateBytes(T, R);
        return;
    }
    // A form description is mostly changed in ways that keep it readable, so
    // that reading goes deep: numbers, values and whole blocks.
    static const int formChanges[] = {0, 0, 0, 0, 0, 0, 13, 13, 13, 14, 14, 5, 5, 11, 11, 12, 2, 3, 4, 6, 7, 8};
    switch (IsForm ? formChanges[R.Below(std::size(formChanges))] : static_cast<int>(R.Below(11))) {
    case 0:
    case 1:
        MutateNumber(T, R);
        return;
    case 2:
        L.erase(L.begin() + std::ptrdiff_t(R.Below(L.size())));
        break;
    case 3: {
        const std::string line = L[R.Below(L.size())];
        L.insert(L.begin() + std::ptrdiff_t(R.Below(L.size() + 1)), line);
        break;
    }
    case 4:
        std::swap(L[R.Below(L.size())], L[R.Below(L.size())]);
        break;
    case 5: {
        // The value of one line given to another.
        std::string &a = L[R.Below(L.size())];
        const std::string &b = L[R.Below(L.size())];
        const std::size_t ea = a.find('='), eb = b.find('=');
        if (ea != std::string::npos && eb != std::string::npos)
            a = a.substr(0, ea + 1) + b.substr(eb + 1);
        break;
    }
    case 6: {
        static const char *const tokens[] = {"'", "(", ")", "<", ">", "[", "]", "{", "}", "#", "$",
                                             "end", "object", "item", "=", ";", ",", ".", "\x01",
                                             "\xFF", "#$7FFFFFFF", "''''", "+", "\r\n", ":"};
        std::string &line = L[R.Below(L.size())];
        line.insert(R.Below(line.size() + 1), tokens[R.Below(std::size(tokens))]);
        break;
    }
    case 7: {
        // One line many times.
        const std::size_t at = R.Below(L.size());
        const std::string line = L[at];
        L.insert(L.begin() + std::ptrdiff_t(at), 1 + R.Below(200), line);
        break;
    }
    case 8:
    case 9:
        MutateBytes(T, R);
        return;
    case 10:
        if (!IsForm) {
            // A section named as another's parent, or a key's value another section's name.
            std::vector<std::string> sections;
            for (const std::string &l : L)
                if (!l.empty() && l[0] == '[')
                    sections.push_back(l.substr(1, l.find(']') - 1));
            if (sections.empty())
                break;
            const std::string parent = sections[R.Below(sections.size())];
            const std::size_t at = R.Below(L.size());
            if (R.OneIn(3)) {
                // A long chain of sections, each the parent of the next.
                const std::size_t n = 1 + R.Below(300);
                std::vector<std::string> chain;
                for (std::size_t i = 0; i < n; ++i) {
                    chain.push_back("[CHAIN" + std::to_string(i) + "]\r\n");
                    chain.push_back("PARENTCLASS=" + (i ? "CHAIN" + std::to_string(i - 1) : parent) + "\r\n");
                    if (R.OneIn(4))
                        chain.push_back("GRADIENTDATA=" + std::to_string(R.Below(16777216)) + ";0;50;" +
                                        std::to_string(R.Below(3)) + ";0\r\n");
                }
                L.insert(L.begin() + std::ptrdiff_t(at), chain.begin(), chain.end());
            } else if (R.OneIn(2)) {
                // A long gradient description.
                std::string g = "GRADIENTDATA=";
                const std::size_t n = 1 + R.Below(3000);
                for (std::size_t i = 0; i < n; ++i)
                    g += std::to_string(AnInteresting(R)) + ";";
                L.insert(L.begin() + std::ptrdiff_t(at), g + "\r\n");
            } else {
                L.insert(L.begin() + std::ptrdiff_t(at), "PARENTCLASS=" + parent + "\r\n");
            }
            break;
        }
        [[fallthrough]];
    case 11: {
        // An object block repeated as its own siblings.
        const auto objects = ObjectLines(L);
        if (objects.empty())
            break;
        const std::size_t first = objects[R.Below(objects.size())], last = BlockEnd(L, first);
        if (last >= L.size())
            break;
        const std::vector<std::string> block(L.begin() + std::ptrdiff_t(first), L.begin() + std::ptrdiff_t(last + 1));
        const std::size_t copies = 1 + R.Below(R.OneIn(4) ? 300 : 4);
        for (std::size_t i = 0; i < copies; ++i) {
            std::vector<std::string> copy = block;
            // Unnamed copies, or the same name again.
            if (!R.OneIn(4))
                for (std::string &l : copy) {
                    const std::size_t o = l.find("object "), c = l.find(':');
                    if (o != std::string::npos && c != std::string::npos && c > o + 7)
                        l = l.substr(0, o + 7) + l.substr(o + 7, c - o - 7) + "x" + std::to_string(i) + l.substr(c);
                }
            L.insert(L.begin() + std::ptrdiff_t(last + 1), copy.begin(), copy.end());
        }
        break;
    }
    case 12: {
        // An object block nested inside itself, again and again.
        const auto objects = ObjectLines(L);
        if (objects.empty())
            break;
        const std::size_t first = objects[R.Below(objects.size())], last = BlockEnd(L, first);
        if (last >= L.size() || last == first)
            break;
        const std::size_t depth = 1 + R.Below(R.OneIn(3) ? 120 : 5);
        std::vector<std::string> opening(L.begin() + std::ptrdiff_t(first), L.begin() + std::ptrdiff_t(last));
        std::vector<std::string> nested;
        for (std::size_t i = 0; i < depth; ++i) {
            std::vector<std::string> level = opening;
            for (std::string &l : level) {
                const std::size_t o = l.find("object "), c = l.find(':');
                if (o != std::string::npos && c != std::string::npos && c > o + 7)
                    l.insert(c, "n" + std::to_string(i));
            }
            nested.insert(nested.end(), level.begin(), level.end());
        }
        for (std::size_t i = 0; i < depth; ++i)
            nested.push_back(L[last]);
        L.insert(L.begin() + std::ptrdiff_t(last + 1), nested.begin(), nested.end());
        break;
    }
    case 14: {
        // One digit of a line of hex digits (a binary value) changed.
        std::string &line = L[R.Below(L.size())];
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || !std::isxdigit(static_cast<unsigned char>(line[first]))) {
            MutateNumber(T, R);
            return;
        }
        std::size_t end = first;
        while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end])))
            ++end;
        line[first + R.Below(end - first)] = "0123456789ABCDEF"[R.Below(16)];
        break;
    }
    default: {
        // A value or class name swapped for another identifier of the text.
        std::string &line = L[R.Below(L.size())];
        const std::size_t at = line.find(R.OneIn(2) ? ": " : "= ");
        if (at != std::string::npos) {
            std::size_t end = at + 2;
            while (end < line.size() && line[end] != '\r' && line[end] != '\n')
                ++end;
            line.replace(at + 2, end - at - 2, SomeIdentifier(T, R));
        }
        break;
    }
    }
    T = Join(L);
}

// ---- Image mutations --------------------------------------------------------------

// The header fields of a BMP file (file header and the info header) set to
// values at the limits, or plain byte damage.
void MutateBmp(std::string &B, Rng &R)
{
    static const struct {
        std::size_t offset, width;
    } fields[] = {{2, 4}, {10, 4}, {14, 4}, {18, 4}, {22, 4}, {26, 2}, {28, 2},
                  {30, 4}, {34, 4}, {38, 4}, {46, 4}, {50, 4}, {54, 4}, {58, 4}};
    if (R.OneIn(3) || B.size() < 62) {
        MutateBytes(B, R);
        return;
    }
    const auto &f = fields[R.Below(std::size(fields))];
    std::int64_t v = AnInteresting(R);
    if (f.offset == 28 && R.OneIn(2)) {
        static const int depths[] = {1, 4, 8, 16, 24, 32, 0, 2, 64};
        v = depths[R.Below(std::size(depths))];
    } else if (f.offset == 30 && R.OneIn(2)) {
        v = static_cast<std::int64_t>(R.Below(7)); // BI_RGB .. BI_PNG and beyond
    }
    for (std::size_t i = 0; i < f.width; ++i)
        B[f.offset + i] = static_cast<char>(static_cast<std::uint64_t>(v) >> (8 * i));
}

// A marker segment of a JPEG: its length, its first bytes (the fields of a
// frame, scan or table header), or the segment dropped or repeated.
void MutateJpeg(std::string &B, Rng &R)
{
    std::vector<std::pair<std::size_t, std::size_t>> segments; // start, length with the marker
    for (std::size_t p = 2; p + 4 <= B.size();) {
        if (static_cast<unsigned char>(B[p]) != 0xFF)
            break;
        const unsigned char code = static_cast<unsigned char>(B[p + 1]);
        const std::size_t len = std::size_t(static_cast<unsigned char>(B[p + 2])) << 8 |
                                static_cast<unsigned char>(B[p + 3]);
        segments.emplace_back(p, len + 2);
        if (code == 0xDA)
            break;
        p += len + 2;
    }
    if (segments.empty() || R.OneIn(4)) {
        MutateBytes(B, R);
        return;
    }
    if (R.OneIn(6)) {
        // The scan with its entropy-coded data, again and again.
        const std::size_t scan = segments.back().first, end = B.rfind("\xFF\xD9");
        if (static_cast<unsigned char>(B[scan + 1]) == 0xDA && end != std::string::npos && end > scan) {
            // Up to about 1 MB of repeats: the refusal comes at the second
            // scan, and a larger picture only costs inflating and writing.
            const std::string again = B.substr(scan, end - scan);
            const std::size_t times = 1 + R.Below(R.OneIn(3) ? std::max<std::size_t>(1, (1u << 20) / again.size()) : 4);
            std::string many;
            for (std::size_t i = 0; i < times; ++i)
                many += again;
            B.insert(end, many);
            return;
        }
    }
    const auto [start, length] = segments[R.Below(segments.size())];
    switch (R.Below(5)) {
    case 0: {
        const auto v = static_cast<std::uint64_t>(AnInteresting(R));
        B[start + 2] = static_cast<char>(v >> 8);
        B[start + 3] = static_cast<char>(v);
        break;
    }
    case 1:
        if (start + length <= B.size())
            B.erase(start, length);
        break;
    case 2:
        if (start + length <= B.size())
            B.insert(start, B.substr(start, length));
        break;
    default: {
        const std::size_t span = std::min<std::size_t>(length, 24);
        const std::size_t at = start + 4 + R.Below(span > 4 ? span - 4 : 1);
        if (at < B.size())
            B[at] = static_cast<char>(R.OneIn(2) ? R.Below(256) : (R.OneIn(2) ? 0xFF : 0));
        break;
    }
    }
}

bool EndsWithNoCase(const std::string &S, const char *Tail)
{
    const std::size_t n = std::strlen(Tail);
    if (S.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(S[S.size() - n + i])) != Tail[i])
            return false;
    return true;
}

// One change of one file, by its kind.
void MutateFile(SkinFile &F, Rng &R)
{
    if (EndsWithNoCase(F.Name, ".DAT"))
        MutateText(F.Bytes, R, false);
    else if (EndsWithNoCase(F.Name, ".BMP"))
        MutateBmp(F.Bytes, R);
    else if (EndsWithNoCase(F.Name, ".JPG"))
        MutateJpeg(F.Bytes, R);
    else
        MutateBytes(F.Bytes, R);
}

// A 1-bit BMP file of W x H pixels, all of them zero: a few bytes packed,
// many pixels decoded. Without Pixels, the headers alone (the file claims
// the pixels it does not hold).
std::string OneBitBmp(std::uint32_t W, std::uint32_t H, bool Pixels = true)
{
    const std::uint32_t stride = ((W + 31) / 32) * 4, offset = 14 + 40 + 8;
    std::string b = "BM";
    Put32(b, offset + stride * H);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, W);
    Put32(b, H);
    b += std::string("\x01\x00\x01\x00", 4); // one plane, one bit
    Put32(b, 0);
    Put32(b, stride * H);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 2);
    Put32(b, 2);
    Put32(b, 0);
    Put32(b, 0xFFFFFF);
    if (Pixels)
        b.resize(b.size() + std::size_t(stride) * H, '\0');
    return b;
}

SkinFile *OptionsOf(std::vector<SkinFile> &Files)
{
    for (SkinFile &f : Files)
        if (EndsWithNoCase(f.Name, "OPTIONS.DAT"))
            return &f;
    return nullptr;
}

// The images a skin can name turned against the reader: one file named by
// very many values, names that lead out of the skin, many entries each
// named by keys, and a bitmap of very many pixels.
void HostileImages(std::vector<SkinFile> &Files, Rng &R)
{
    SkinFile *options = OptionsOf(Files);
    if (!options)
        return;
    std::string section = "\r\n[HOSTILE" + std::to_string(R.Below(1000)) + "]\r\n";
    switch (R.Below(5)) {
    case 0: {
        static const char *const named[] = {"MASTER.BMP", "GLYPH.BMP", "!GLYPH.BMP!2!0!1", "FORMBG.JPG",
                                            "SMALL.JPG", "!BORDER.BMP!3!1!0"};
        const std::string value = named[R.Below(std::size(named))];
        const std::size_t keys = 1 + R.Below(3000);
        for (std::size_t i = 0; i < keys; ++i)
            section += "K" + std::to_string(i) + "=" + value + "\r\n";
        break;
    }
    case 1: {
        static const char *const leaving[] = {"..\\MASTER.BMP", "C:\\windows\\win.ini.bmp",
                                              "\\\\localhost\\share\\x.bmp", "\\MASTER.BMP",
                                              "CON.BMP", "!..\\GLYPH.BMP!2!0!1", "..\\FORMBG.JPG",
                                              "SUB\\..\\..\\x.jpg", "MASTER.BMP:stream"};
        section += "BORDERSMASK=" + std::string(leaving[R.Below(std::size(leaving))]) + "\r\n";
        break;
    }
    case 2: {
        const std::size_t entries = 1 + R.Below(300);
        const std::string tiny = OneBitBmp(2, 2);
        for (std::size_t i = 0; i < entries; ++i) {
            Files.push_back({"E" + std::to_string(i) + ".bmp", tiny});
            section += "A" + std::to_string(i) + "=E" + std::to_string(i) + ".BMP\r\n";
            section += "B" + std::to_string(i) + "=!E" + std::to_string(entries - 1 - i) + ".BMP!1!0!1\r\n";
        }
        options = OptionsOf(Files);
        break;
    }
    case 3: {
        // A picture that decodes to more than a skin may take, refused before
        // it is decoded, beside one well inside (the budget filled by
        // pictures decoded one after another is a unit test's: each input
        // here would decode tens of millions of pixels several times over).
        const std::uint32_t side = R.OneIn(2) ? 9000 : 8200;
        Files.push_back({"HUGE.BMP", OneBitBmp(side, side, false)});
        Files.push_back({"HUGE2.BMP", OneBitBmp(2000, 2000)});
        options = OptionsOf(Files);
        section += "A=HUGE.BMP\r\nB=!HUGE2.BMP!1!0!1\r\nC=!HUGE.BMP!1!0!1\r\n";
        break;
    }
    default:
        section += "BORDERSMASK=#(0,0,30,30)," + std::to_string(AnInteresting(R)) + "," +
                   std::to_string(AnInteresting(R)) + "," + std::to_string(AnInteresting(R)) + "\r\n";
        break;
    }
    options->Bytes += section;
}

// Changes of the files of a skin: their contents, and now and then a file
// dropped, renamed or given another's contents, or images turned against
// the reader.
void MutateFiles(std::vector<SkinFile> &Files, Rng &R)
{
    if (R.OneIn(8))
        HostileImages(Files, R);
    const std::size_t changes = 1 + R.Below(3);
    for (std::size_t i = 0; i < changes && !Files.empty(); ++i) {
        SkinFile &f = Files[R.Below(Files.size())];
        switch (R.Below(12)) {
        case 0:
            Files.erase(Files.begin() + std::ptrdiff_t(&f - Files.data()));
            break;
        case 1:
            f.Bytes = Files[R.Below(Files.size())].Bytes;
            break;
        default:
            MutateFile(f, R);
            break;
        }
    }
}

// ---- Packed skins ---------------------------------------------------------------------

// An entry level that packs with a preset dictionary, which no reader has.
constexpr int Dictionary = 100;

std::string CompressWithDictionary(const std::string &Bytes)
{
    z_stream zs{};
    deflateInit(&zs, Z_DEFAULT_COMPRESSION);
    static const char dictionary[] = "GLOBALINFO SECTION BORDERSMASK";
    deflateSetDictionary(&zs, reinterpret_cast<const Bytef *>(dictionary), sizeof(dictionary) - 1);
    std::string out(deflateBound(&zs, static_cast<uLong>(Bytes.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Bytes.data()));
    zs.avail_in = static_cast<uInt>(Bytes.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

struct Entry {
    std::string name;
    std::string bytes;
    std::int64_t size; // the size written, normally bytes.size()
    int level;
};

std::string PackEntries(const std::vector<Entry> &Entries, std::int64_t Count)
{
    const Seeds &seeds = TheSeeds();
    std::string s = "KRpf";
    Put32(s, static_cast<std::uint32_t>(Count));
    for (const Entry &e : Entries) {
        Put32(s, static_cast<std::uint32_t>(e.name.size()));
        s += e.name;
        Put32(s, static_cast<std::uint32_t>(e.size));
        const auto cached = seeds.packedCache.find({e.name, e.bytes});
        // Changed entries are packed at the fastest level unless another was asked for.
        s += cached != seeds.packedCache.end() && e.level == -1 ? cached->second
             : e.level == Dictionary                            ? CompressWithDictionary(e.bytes)
                                                                : Compress(e.bytes, e.level == -1 ? 1 : e.level);
    }
    return s;
}

std::string MakePacked(Rng &R)
{
    const Seeds &seeds = TheSeeds();
    std::vector<SkinFile> files = R.OneIn(5) ? seeds.foreign : seeds.skin;
    if (R.OneIn(3)) {
        // Damage to the bytes of a sound packed skin.
        std::vector<Entry> entries;
        for (const SkinFile &f : files)
            entries.push_back({f.Name, f.Bytes, std::int64_t(f.Bytes.size()), -1});
        std::string packed = PackEntries(entries, std::int64_t(entries.size()));
        const std::size_t n = 1 + R.Below(4);
        for (std::size_t i = 0; i < n; ++i)
            MutateBytes(packed, R);
        return packed;
    }
    // Changed files, then changed entries.
    if (!R.OneIn(4))
        MutateFiles(files, R);
    std::vector<Entry> entries;
    for (const SkinFile &f : files)
        entries.push_back({f.Name, f.Bytes, std::int64_t(f.Bytes.size()), -1});
    std::int64_t count = std::int64_t(entries.size());
    const std::size_t changes = R.Below(3);
    for (std::size_t i = 0; i < changes && !entries.empty(); ++i) {
        Entry &e = entries[R.Below(entries.size())];
        switch (R.Below(8)) {
        case 0: {
            static const char *const names[] = {"", "..", "..\\evil.bmp", "sub/evil.bmp", "C:evil.bmp", "CON",
                                                "com1.bmp", "CLOCK$", "LPT\xB9.jpg", "options.dat", "OPTIONS.DAT",
                                                "a\x01.bmp", "master.bmp", "x.jpeg", "evil.bmp:stream"};
            e.name = names[R.Below(std::size(names))];
            break;
        }
        case 1: e.name = std::string(1 + R.Below(300), 'A') + ".BMP"; break;
        case 2: e.size = e.size + static_cast<std::int64_t>(R.Below(5)) - 2; break;
        case 3: e.size = AnInteresting(R); break;
        case 4: entries.push_back(e); count = std::int64_t(entries.size()); break;
        case 5: e.level = R.OneIn(4) ? Dictionary : static_cast<int>(R.Below(10)); break;
        case 6: count = AnInteresting(R); break;
        default: std::swap(e, entries[R.Below(entries.size())]); break;
        }
    }
    return PackEntries(entries, count);
}

// Common sections of a manager: a long chain of sections each the parent of
// the next, numbers out of their ranges, and images.
std::string CommonSections(Rng &R)
{
    std::string text;
    // (5,000 of them, bench_hostile's, would make an input of painting
    // every section in every state take seconds.)
    const std::size_t n = 1 + R.Below(R.OneIn(3) ? 500 : 20);
    for (std::size_t i = 0; i < n; ++i) {
        text += "[COMMON" + std::to_string(i) + "]\r\n";
        text += "PARENTCLASS=" + (i ? "COMMON" + std::to_string(i - 1) : std::string("BUTTON")) + "\r\n";
        if (R.OneIn(3))
            text += std::string(R.OneIn(2) ? "SHADOWBLUR=" : "GRADIENTPERCENT=") + std::to_string(AnInteresting(R)) + "\r\n";
        if (R.OneIn(20))
            text += std::string("BORDERSMASK=") + (R.OneIn(2) ? "MASTER.BMP" : "..\\MASTER.BMP") + "\r\n";
    }
    return text;
}

} // namespace

// ---- Inputs ------------------------------------------------------------------------------

Input MakeInput(Kind K, std::uint64_t Seed, std::uint64_t Number)
{
    const Seeds &seeds = TheSeeds();
    Rng r(Seed * 0x100000001B3ull ^ (static_cast<std::uint64_t>(K) + 1) * 0xC2B2AE3D27D4EB4Full ^ Number);
    r.Next();
    Input in;
    in.kind = K;
    switch (K) {
    case Kind::Packed:
        in.Packed = MakePacked(r);
        break;
    case Kind::Folder:
        in.Folder = seeds.skin;
        MutateFiles(in.Folder, r);
        break;
    case Kind::Form: {
        in.FormText = seeds.forms[r.Below(seeds.forms.size())];
        const bool skinForm = in.FormText.find(PackedPlace) != std::string::npos;
        // The skin form carries a sound or a damaged packed skin, and fewer
        // changes of its own text.
        const std::string packed = skinForm && r.OneIn(2) ? MakePacked(r) : seeds.skinPacked;
        const std::size_t n = (skinForm ? 0 : 1) + r.Below(skinForm ? 3 : 4);
        for (std::size_t i = 0; i < n; ++i)
            MutateText(in.FormText, r, true);
        const std::size_t at = in.FormText.find(PackedPlace);
        if (at != std::string::npos)
            in.FormText.replace(at, std::strlen(PackedPlace), TestSkin::FormHex(packed));
        in.WithHandles = r.OneIn(4);
        break;
    }
    case Kind::Markup:
        MakeMarkup(r, in);
        break;
    case Kind::Classes:
        in.FormText = MakeClassesForm(r);
        in.WithHandles = true;
        break;
    case Kind::Sweep: {
        // One property at one value an input: each property at each limit
        // first, then any values.
        const std::vector<SweptProperty> &swept = SweptProperties();
        const SweptProperty &p = swept[Number % swept.size()];
        const std::int64_t value = SweepValue(r, Number, swept.size());
        in.Swept = p.ClassName + "." + p.Path + " = " + std::to_string(value);
        in.FormText = MakeSweepForm(p, value, r.OneIn(2));
        in.WithHandles = r.OneIn(2);
        break;
    }
    }
    if (K == Kind::Packed || K == Kind::Folder) {
        if (r.OneIn(10))
            in.CommonSections = CommonSections(r);
        // Drawn after the skin, so the skin of an input stays what it was
        // before skins were painted.
        static const int sizes[][2] = {{75, 25}, {1, 1}, {2, 3}, {7, 5}, {16, 16}, {23, 61}, {130, 41}};
        const auto &size = sizes[r.Below(std::size(sizes))];
        in.PaintWidth = size[0];
        in.PaintHeight = size[1];
    }
    return in;
}

namespace {
// One file of a kept input; one that cannot be written ends the run.
void WriteKeptFile(const std::string &Path, const std::string &Bytes)
{
    FILE *f = std::fopen(Path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + Path);
    std::fwrite(Bytes.data(), 1, Bytes.size(), f);
    std::fclose(f);
}

// What an input holds besides its file, as "Name=value" lines: written
// beside a kept input (<base>.input, its common sections in <base>.common),
// so that it runs again as it ran.
struct Setting {
    const char *Name;
    int Input::*Number;
    bool Input::*Flag;
};
const Setting Settings[] = {
    {"WithHandles", nullptr, &Input::WithHandles}, {"PaintWidth", &Input::PaintWidth, nullptr},
    {"PaintHeight", &Input::PaintHeight, nullptr},  {"Html", nullptr, &Input::Html},
    {"Look", &Input::Look, nullptr},                {"SkinnedHint", nullptr, &Input::SkinnedHint},
    {"HintX", &Input::HintX, nullptr},              {"HintY", &Input::HintY, nullptr},
};

std::string SettingsText(const Input &In)
{
    std::string s;
    for (const Setting &k : Settings)
        s += std::string(k.Name) + "=" + std::to_string(k.Number ? In.*k.Number : int(In.*k.Flag)) + "\r\n";
    return s + "Swept=" + In.Swept + "\r\n";
}

void TakeSettings(Input &In, const std::string &Text)
{
    for (std::string l : Lines(Text)) {
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
            l.pop_back();
        const std::size_t eq = l.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string name = l.substr(0, eq), value = l.substr(eq + 1);
        if (name == "Swept")
            In.Swept = value;
        for (const Setting &k : Settings)
            if (name == k.Name) {
                const int number = std::atoi(value.c_str());
                if (k.Number)
                    In.*k.Number = number;
                else
                    In.*k.Flag = number != 0;
            }
    }
}

bool IsFile(const std::string &Path)
{
    const DWORD a = GetFileAttributesA(Path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

std::string SaveInput(const Input &In, const std::string &Dir, std::uint64_t Number)
{
    CreateDirectoryA(Dir.c_str(), nullptr);
    const std::string base = Dir + "\\" + KindName(In.kind) + "-" + std::to_string(Number);
    WriteKeptFile(base + ".input", SettingsText(In));
    if (!In.CommonSections.empty())
        WriteKeptFile(base + ".common", In.CommonSections);
    switch (In.kind) {
    case Kind::Packed:
        WriteKeptFile(base + ".krp", In.Packed);
        return base + ".krp";
    case Kind::Folder:
        CreateDirectoryA(base.c_str(), nullptr);
        for (const SkinFile &f : In.Folder)
            WriteKeptFile(base + "\\" + f.Name, f.Bytes);
        return base;
    case Kind::Form:
    case Kind::Classes:
        WriteKeptFile(base + ".form", In.FormText);
        return base + ".form";
    case Kind::Markup:
        WriteKeptFile(base + ".hint", In.HintText);
        return base + ".hint";
    case Kind::Sweep:
        WriteKeptFile(base + ".form", In.FormText);
        return base + ".form (" + In.Swept + ")";
    }
    return base;
}

Input LoadInput(Kind K, const std::string &Path)
{
    Input in;
    in.kind = K;
    const DWORD attributes = GetFileAttributesA(Path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("no such input: " + Path);
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder != (K == Kind::Folder))
        throw std::runtime_error(std::string("an input of the kind ") + KindName(K) + " is " +
                                 (K == Kind::Folder ? "a folder" : "a file") + ": " + Path);
    // <base>.krp, .form, .hint or the folder <base> itself.
    std::string base = Path;
    while (!base.empty() && (base.back() == '\\' || base.back() == '/'))
        base.pop_back();
    if (!folder) {
        const std::size_t dot = base.find_last_of('.');
        const std::size_t slash = base.find_last_of("\\/");
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            base.erase(dot);
    }
    if (IsFile(base + ".input"))
        TakeSettings(in, ReadWhole(base + ".input"));
    if (IsFile(base + ".common"))
        in.CommonSections = ReadWhole(base + ".common");
    switch (K) {
    case Kind::Packed: in.Packed = ReadWhole(Path); break;
    case Kind::Folder: {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((base + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    in.Folder.push_back({fd.cFileName, ReadWhole(base + "\\" + fd.cFileName)});
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        break;
    }
    case Kind::Form:
    case Kind::Classes:
    case Kind::Sweep: in.FormText = ReadWhole(Path); break;
    case Kind::Markup: in.HintText = ReadWhole(Path); break;
    }
    return in;
}

} // namespace fuzz
