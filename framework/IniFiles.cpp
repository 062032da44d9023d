#include "IniFiles.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include "SysUtils.h"
#include "SysUtils_Internal.h"

namespace {

constexpr std::uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;

// The offset of the first C in Text[From, To), or String::npos. Eight bytes
// are tested at a time (a byte equal to C makes a zero byte of the word
// xor C in every byte); the C library's byte search goes one at a time here,
// and a skin's settings are searched once per line.
size_t FindIn(const String &Text, char C, size_t From, size_t To)
{
    const char *p = Text.data();
    const std::uint64_t pattern = Ones * static_cast<unsigned char>(C);
    size_t i = From;
    for (; i + 8 <= To; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        word ^= pattern;
        if (((word - Ones) & ~word & Highs) != 0)
            break;
    }
    for (; i < To; ++i)
        if (p[i] == C)
            return i;
    return String::npos;
}
// The offset of the first CR or LF in Text from From on, or Text's size.
// Eight bytes are tested at a time for a byte below 14 (CR and LF are 13 and
// 10, while text is mostly 32 and above); a block that has one is searched
// byte by byte.
size_t LineEnd(const String &Text, size_t From)
{
    const char *p = Text.data();
    const size_t size = Text.size();
    size_t i = From;
    while (i + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (((word - 14 * Ones) & ~word & Highs) == 0) {
            i += 8;
            continue;
        }
        for (const size_t block = i + 8; i < block; ++i)
            if (p[i] == '\r' || p[i] == '\n')
                return i;
    }
    for (; i < size; ++i)
        if (p[i] == '\r' || p[i] == '\n')
            return i;
    return size;
}
// A key's length with its first, middle and last letters in capitals: keys
// that are the same without regard to case have the same mark.
std::uint64_t KeyMark(std::string_view Key)
{
    const size_t n = Key.size();
    if (n == 0)
        return 0;
    auto upper = [&](size_t i) { return std::uint64_t(static_cast<unsigned char>(AsciiUpper(Key[i]))); };
    return std::uint64_t(n) | upper(0) << 32 | upper(n / 2) << 40 | upper(n - 1) << 48;
}

std::string_view TrimView(std::string_view S)
{
    size_t b = 0, e = S.size();
    while (b < e && IsBlank(S[b]))
        ++b;
    while (e > b && IsBlank(S[e - 1]))
        --e;
    return S.substr(b, e - b);
}

// A hash of a name in which its case does not count.
std::uint64_t NameHash(std::string_view Name) { return HashText(Name, true); }

// A block holding A and B one after the other; AView and BView show them.
std::unique_ptr<char[]> OwnText(std::string_view A, std::string_view B, std::string_view &AView,
                                std::string_view &BView)
{
    auto own = std::make_unique<char[]>(A.size() + B.size() + 1);
    // An empty view may have no text at all (a null pointer).
    if (!A.empty())
        std::memcpy(own.get(), A.data(), A.size());
    if (!B.empty())
        std::memcpy(own.get() + A.size(), B.data(), B.size());
    AView = std::string_view(own.get(), A.size());
    BView = std::string_view(own.get() + A.size(), B.size());
    return own;
}
} // namespace

// ---- TIniContent ----------------------------------------------------------------

void TIniContent::Section::Reindex(std::span<Line> lines)
{
    index.clear();
    indexed = false;
    // Keys of another length, or with another first, middle or last letter
    // (in any case), differ: only keys of the same mark are compared.
    constexpr size_t ComparedKeys = 32;
    size_t keys[ComparedKeys + 1];
    size_t count = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        Line &line = lines[i];
        line.first = line.isKey;
        line.mark = line.isKey ? KeyMark(line.key) : 0;
        if (line.isKey && count <= ComparedKeys)
            keys[count++] = i;
    }
    // A section holds a few dozen keys: each is compared with those before it,
    // unless no key before it has a mark of its 64 kinds (a bit each).
    if (count <= ComparedKeys) {
        std::uint64_t seen = 0;
        for (size_t k = 0; k < count; ++k) {
            Line &line = lines[keys[k]];
            const std::uint64_t bit = std::uint64_t(1) << ((line.mark * 0x9E3779B97F4A7C15ull) >> 58);
            if (seen & bit) {
                for (size_t j = 0; j < k && line.first; ++j)
                    line.first = lines[keys[j]].mark != line.mark || !SameText(lines[keys[j]].key, line.key);
            }
            seen |= bit;
        }
        return;
    }
    // In a larger one the keys are sorted by their marks (and then by their
    // places), and a key is compared only with those of its mark before it.
    std::vector<std::pair<std::uint64_t, size_t>> sorted;
    sorted.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].isKey)
            sorted.emplace_back(lines[i].mark, i);
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 1; k < sorted.size(); ++k) {
        Line &line = lines[sorted[k].second];
        for (size_t j = k; j-- > 0 && sorted[j].first == sorted[k].first && line.first;)
            line.first = !SameText(lines[sorted[j].second].key, line.key);
    }
}

size_t TIniContent::Section::IndexOf(std::span<const Line> lines, std::string_view Key, std::uint64_t Mark) const
{
    // A section of a few dozen lines is searched by the keys' marks; a
    // larger one through its index.
    constexpr size_t SearchedLines = 64;
    if (lines.size() <= SearchedLines && !indexed) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].first && lines[i].mark == Mark && SameText(lines[i].key, Key))
                return i;
        return lines.size();
    }
    if (!indexed) {
        index.clear();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].first)
                index.emplace_back(lines[i].mark, i);
        std::sort(index.begin(), index.end());
        indexed = true;
    }
    for (auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(Mark, size_t(0)));
         it != index.end() && it->first == Mark; ++it)
        if (SameText(lines[it->second].key, Key))
            return it->second;
    return lines.size();
}

void TIniContent::IndexSection(size_t At)
{
    // At most half the slots are taken, so a search meets a free slot soon.
    if ((At + 1) * 2 > sectionSlots_.size()) {
        ReindexSections();
        return;
    }
    const size_t mask = sectionSlots_.size() - 1;
    size_t slot = NameHash(sections_[At].name) & mask;
    while (sectionSlots_[slot] != 0)
        slot = (slot + 1) & mask;
    sectionSlots_[slot] = std::uint32_t(At + 1);
}

void TIniContent::ReindexSections()
{
    // Made for as many sections as the vector has room for.
    size_t size = 64;
    while (size < std::max(sections_.size(), sections_.capacity()) * 2 + 2)
        size *= 2;
    sectionSlots_.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t i = 0; i < sections_.size(); ++i) {
        size_t slot = NameHash(sections_[i].name) & mask;
        while (sectionSlots_[slot] != 0)
            slot = (slot + 1) & mask;
        sectionSlots_[slot] = std::uint32_t(i + 1);
    }
}

void TIniContent::InsertLine(Section &S, size_t At, Line &&New)
{
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(At), std::move(New));
    Resized(S, 1);
}

void TIniContent::Resized(Section &S, std::ptrdiff_t Delta)
{
    S.end += size_t(Delta);
    for (size_t i = size_t(&S - sections_.data()) + 1; i < sections_.size(); ++i) {
        sections_[i].begin += size_t(Delta);
        sections_[i].end += size_t(Delta);
    }
}

void TIniContent::Clear()
{
    preamble_.clear();
    lines_.clear();
    sections_.clear();
    sectionSlots_.clear();
    String().swap(text_);
}

const TIniContent::Section *TIniContent::FindSection(std::string_view Name) const
{
    if (sectionSlots_.empty())
        return nullptr;
    const std::string_view name = TrimView(Name);
    const size_t mask = sectionSlots_.size() - 1;
    for (size_t slot = NameHash(name) & mask; sectionSlots_[slot] != 0; slot = (slot + 1) & mask) {
        const Section &s = sections_[sectionSlots_[slot] - 1];
        if (SameText(s.name, name))
            return &s;
    }
    return nullptr;
}

TIniContent::Section *TIniContent::FindSection(std::string_view Name)
{
    return const_cast<Section *>(std::as_const(*this).FindSection(Name));
}

TIniContent::Section &TIniContent::AddSection(const String &Name)
{
    if (Section *existing = FindSection(Name))
        return *existing;
    // A blank line between the previous text and the new section.
    auto endsBlank = [](std::span<const Line> lines) {
        return !lines.empty() && !lines.back().isKey && TrimView(lines.back().raw).empty();
    };
    if (!sections_.empty()) {
        Section &last = sections_.back();
        if (!endsBlank(LinesOf(last)))
            InsertLine(last, last.end, Line{});
    } else if (!preamble_.empty() && !endsBlank(preamble_)) {
        preamble_.push_back(Line{});
    }
    Section &s = sections_.emplace_back();
    s.begin = s.end = lines_.size();
    std::string_view none;
    s.ownName = OwnText(TrimView(Name), {}, s.name, none);
    IndexSection(sections_.size() - 1);
    return s;
}

void TIniContent::ParseLine(size_t Begin, size_t End, size_t &Current, bool &Continued)
{
    // The line without its blanks is text_[b, e); the line keeps views of
    // its parts.
    const String &text = text_;
    const char *p = text.data();
    size_t b = Begin, e = End;
    while (b < e && IsBlank(p[b]))
        ++b;
    while (e > b && IsBlank(p[e - 1]))
        --e;
    if (b < e && p[b] == '[') {
        // "[name]", or "[name] text" where the first "]" closes the name.
        const size_t close = p[e - 1] == ']' ? e - 1 : FindIn(text, ']', b, e);
        if (close != String::npos) {
            size_t nb = b + 1, ne = close;
            while (nb < ne && IsBlank(p[nb]))
                ++nb;
            while (ne > nb && IsBlank(p[ne - 1]))
                --ne;
            Current = size_t(&AddSectionForParse(std::string_view(p + nb, ne - nb)) - sections_.data());
            return;
        }
    }
    const bool inSection = Current != String::npos;
    Line line;
    const size_t eq = inSection ? FindIn(text, '=', b, e) : String::npos;
    if (eq != String::npos && eq > b && p[b] != ';') {
        size_t ke = eq, vb = eq + 1;
        while (ke > b && IsBlank(p[ke - 1]))
            --ke;
        while (vb < e && IsBlank(p[vb]))
            ++vb;
        line.isKey = true;
        line.key = std::string_view(p + b, ke - b);
        line.value = std::string_view(p + vb, e - vb);
    } else {
        line.raw = std::string_view(p + Begin, End - Begin);
    }
    if (!inSection) {
        preamble_.push_back(std::move(line));
        return;
    }
    // The line of a section continued by a repeated header goes to the end
    // for now: SetText moves it to its section once the text is read.
    line.section = std::uint32_t(Current);
    lines_.push_back(std::move(line));
    if (Current + 1 == sections_.size())
        ++sections_.back().end;
    else
        Continued = true;
}

void TIniContent::SetText(String Text)
{
    Clear();
    text_ = std::move(Text);
    const String &text = text_;
    size_t start = 0;
    // A UTF-8 signature is not part of the first line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    size_t current = String::npos;
    bool continued = false;
    // Room for the lines at once (settings lines are about twenty bytes
    // long): the lines are moved to a larger block only for shorter ones.
    lines_.reserve(text.size() / 20 + 8);
    // A section holds a few hundred bytes of them.
    sections_.reserve(text.size() / 256 + 1);
    // Lines end at CR, LF or CR LF; a last line without an ending counts
    // when it is not empty.
    const size_t size = text.size();
    while (start < size) {
        const size_t end = LineEnd(text, start);
        if (end == size)
            break;
        ParseLine(start, end, current, continued);
        start = end + 1;
        if (text[end] == '\r' && start < size && text[start] == '\n')
            ++start;
    }
    if (start < size)
        ParseLine(start, text.size(), current, continued);
    if (continued) {
        // The lines sorted by their sections keep the file's order within
        // each: one sort, however often the sections are continued.
        std::stable_sort(lines_.begin(), lines_.end(),
                         [](const Line &a, const Line &b) { return a.section < b.section; });
        size_t at = 0;
        for (size_t i = 0; i < sections_.size(); ++i) {
            sections_[i].begin = at;
            while (at < lines_.size() && lines_[at].section == i)
                ++at;
            sections_[i].end = at;
        }
    }
    for (Section &s : sections_)
        s.Reindex(LinesOf(s));
}

TIniContent::Section &TIniContent::AddSectionForParse(std::string_view Name)
{
    // While parsing, a repeated header continues the section it names.
    if (Section *existing = FindSection(Name))
        return *existing;
    Section &s = sections_.emplace_back();
    s.name = Name;
    s.begin = s.end = lines_.size();
    IndexSection(sections_.size() - 1);
    return s;
}

void TIniContent::SetLines(TStrings *Lines)
{
    SetText(Lines ? Lines->Text() : String());
}

String TIniContent::Text() const
{
    String r;
    r.reserve(text_.size() + 64);
    auto add = [&](std::string_view part) { r.append(part.data(), part.size()); };
    for (const Line &line : preamble_) {
        add(line.raw);
        r += "\r\n";
    }
    for (const Section &s : sections_) {
        r += '[';
        add(s.name);
        r += "]\r\n";
        for (const Line &line : LinesOf(s)) {
            if (line.isKey) {
                add(line.key);
                r += '=';
                add(line.value);
            } else {
                add(line.raw);
            }
            r += "\r\n";
        }
    }
    return r;
}

void TIniContent::GetLines(TStrings *Lines) const
{
    if (Lines)
        Lines->SetText(Text());
}

std::optional<std::string_view> TIniContent::Find(const String &Section, const String &Ident) const
{
    const TIniContent::Section *s = FindSection(Section);
    if (!s)
        return std::nullopt;
    const std::string_view key = TrimView(Ident);
    const std::span<const Line> lines = LinesOf(*s);
    const size_t at = s->IndexOf(lines, key, KeyMark(key));
    if (at == lines.size())
        return std::nullopt;
    return lines[at].value;
}

void TIniContent::Write(const String &Section, const String &Ident, const String &Value)
{
    const std::string_view key = TrimView(Ident);
    if (key.empty() || key.find('=') != String::npos || key[0] == '[' || key[0] == ';')
        throw EIniFileException("Invalid key name '" + Ident + "'");
    if (TrimView(Section).empty() || Section.find_first_of("[]\r\n") != String::npos)
        throw EIniFileException("Invalid section name '" + Section + "'");
    // Line breaks would start new lines in the file: they cannot be stored.
    String value = Value;
    std::replace(value.begin(), value.end(), '\r', ' ');
    std::replace(value.begin(), value.end(), '\n', ' ');

    TIniContent::Section &s = AddSection(Section);
    const std::span<Line> lines = LinesOf(s);
    const size_t at = s.IndexOf(lines, key, KeyMark(key));
    if (at < lines.size()) {
        // The line keeps its key as the file writes it; its old text goes.
        Line &line = lines[at];
        std::string_view k, v;
        auto own = OwnText(line.key, TrimView(value), k, v);
        line.own = std::move(own);
        line.key = k;
        line.value = v;
        return;
    }
    // After the section's last key, so comments and blank lines that lead
    // into the next section stay at its end; in a section without keys,
    // after its last line that is not blank.
    size_t place = lines.size();
    while (place > 0 && !lines[place - 1].isKey)
        --place;
    if (place == 0) {
        place = lines.size();
        while (place > 0 && TrimView(lines[place - 1].raw).empty())
            --place;
    }
    Line line;
    line.isKey = true;
    line.own = OwnText(key, TrimView(value), line.key, line.value);
    InsertLine(s, s.begin + place, std::move(line));
    s.Reindex(LinesOf(s));
}

bool TIniContent::SectionExists(const String &Section) const { return FindSection(Section) != nullptr; }

void TIniContent::Sections(TStrings *Strings) const
{
    WithUpdate(Strings, [&] {
        Strings->Clear();
        for (const Section &s : sections_)
            Strings->Add(String(s.name));
    });
}

void TIniContent::ListKeys(const String &Section, TStrings *Strings, bool WithValues) const
{
    WithUpdate(Strings, [&] {
        Strings->Clear();
        if (const TIniContent::Section *s = FindSection(Section)) {
            for (const Line &line : LinesOf(*s)) {
                if (!line.first)
                    continue;
                String item(line.key);
                if (WithValues) {
                    item += '=';
                    item += line.value;
                }
                Strings->Add(item);
            }
        }
    });
}

void TIniContent::Keys(const String &Section, TStrings *Strings) const { ListKeys(Section, Strings, false); }

void TIniContent::Values(const String &Section, TStrings *Strings) const { ListKeys(Section, Strings, true); }

void TIniContent::EraseSection(const String &Section)
{
    TIniContent::Section *s = FindSection(Section);
    if (!s)
        return;
    const size_t begin = s->begin, end = s->end;
    Resized(*s, -std::ptrdiff_t(end - begin));
    sections_.erase(sections_.begin() + (s - sections_.data()));
    lines_.erase(lines_.begin() + std::ptrdiff_t(begin), lines_.begin() + std::ptrdiff_t(end));
    ReindexSections();
}

void TIniContent::DeleteKey(const String &Section, const String &Ident)
{
    TIniContent::Section *s = FindSection(Section);
    if (!s)
        return;
    const std::string_view key = TrimView(Ident);
    const auto begin = lines_.begin() + std::ptrdiff_t(s->begin), end = lines_.begin() + std::ptrdiff_t(s->end);
    const auto kept = std::remove_if(begin, end, [&](const Line &l) { return l.isKey && SameText(l.key, key); });
    const std::ptrdiff_t gone = end - kept;
    lines_.erase(kept, end);
    Resized(*s, -gone);
    s->Reindex(LinesOf(*s));
}

// ---- TCustomIniFile ---------------------------------------------------------------

bool TCustomIniFile::SectionExists(const String &Section)
{
    TStringList sections;
    ReadSections(&sections);
    return sections.IndexOf(Section) >= 0;
}

bool TCustomIniFile::ValueExists(const String &Section, const String &Ident)
{
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.IndexOf(Ident) >= 0;
}

void TCustomIniFile::ForEachValue(const TValueVisitor &Visit)
{
    TStringList sections, keys;
    ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const String section = sections.Strings(i);
        ReadSection(section, &keys);
        for (int k = 0; k < keys.Count(); ++k) {
            const String key = keys.Strings(k);
            Visit(section, key, ReadString(section, key, String()));
        }
    }
}

int TCustomIniFile::ReadInteger(const String &Section, const String &Ident, int Default)
{
    const String s = ReadString(Section, Ident, String());
    return s.empty() ? Default : StrToIntDef(s, Default);
}

void TCustomIniFile::WriteInteger(const String &Section, const String &Ident, int Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String &Section, const String &Ident, bool Default)
{
    const String s = ReadString(Section, Ident, String());
    int n;
    if (TryStrToInt(s, n))
        return n != 0;
    if (SameText(s, "true"))
        return true;
    if (SameText(s, "false"))
        return false;
    return Default;
}

void TCustomIniFile::WriteBool(const String &Section, const String &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const String &Section, const String &Ident, double Default)
{
    const String s = ReadString(Section, Ident, String());
    double v;
    if (TryStrToFloat(s, v, TFormatSettings::Invariant()) || TryStrToFloat(s, v, FormatSettings))
        return v;
    return Default;
}

void TCustomIniFile::WriteFloat(const String &Section, const String &Ident, double Value)
{
    WriteString(Section, Ident, FloatToStr(Value, TFormatSettings::Invariant()));
}

// ---- TMemIniFile ---------------------------------------------------------------------

namespace {
// The file's bytes, or nothing when it does not exist.
bool ReadWholeFile(const String &FileName, String &Text)
{
    if (FileName.empty() || !FileExists(FileName))
        return false;
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    Text.assign(static_cast<size_t>(file.Size()), '\0');
    if (!Text.empty())
        file.ReadBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
    return true;
}

void WriteWholeFile(const String &FileName, const String &Text)
{
    TFileStream file(FileName, fmCreate);
    file.WriteBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
}
} // namespace

TMemIniFile::TMemIniFile(const String &FileName) : TCustomIniFile(FileName)
{
    String text;
    if (ReadWholeFile(FileName, text))
        content_.SetText(std::move(text));
}

String TMemIniFile::ReadString(const String &Section, const String &Ident, const String &Default)
{
    const std::optional<std::string_view> v = content_.Find(Section, Ident);
    return v ? String(*v) : Default;
}

void TMemIniFile::WriteString(const String &Section, const String &Ident, const String &Value)
{
    content_.Write(Section, Ident, Value);
}

void TMemIniFile::ReadSections(TStrings *Strings) { content_.Sections(Strings); }
void TMemIniFile::ReadSection(const String &Section, TStrings *Strings) { content_.Keys(Section, Strings); }
void TMemIniFile::ReadSectionValues(const String &Section, TStrings *Strings)
{
    content_.Values(Section, Strings);
}
void TMemIniFile::EraseSection(const String &Section) { content_.EraseSection(Section); }
void TMemIniFile::DeleteKey(const String &Section, const String &Ident) { content_.DeleteKey(Section, Ident); }
bool TMemIniFile::SectionExists(const String &Section) { return content_.SectionExists(Section); }
bool TMemIniFile::ValueExists(const String &Section, const String &Ident)
{
    return content_.Find(Section, Ident).has_value();
}

void TMemIniFile::ForEachValue(const TValueVisitor &Visit) { content_.ForEachValue(Visit); }

void TMemIniFile::UpdateFile()
{
    if (!fileName_.empty())
        WriteWholeFile(fileName_, content_.Text());
}

void TMemIniFile::Clear() { content_.Clear(); }
void TMemIniFile::GetStrings(TStrings *List) const { content_.GetLines(List); }
void TMemIniFile::SetStrings(TStrings *List) { content_.SetLines(List); }
void TMemIniFile::SetText(String Text) { content_.SetText(std::move(Text)); }

void TMemIniFile::Rename(const String &FileName, bool Reload)
{
    fileName_ = FileName;
    if (Reload) {
        String text;
        if (ReadWholeFile(FileName, text))
            content_.SetText(std::move(text));
        else
            content_.Clear();
    }
}

// ---- TIniFile ----------------------------------------------------------------------

TIniFile::TIniFile(const String &FileName) : TCustomIniFile(FileName) {}

void TIniFile::Refresh()
{
    // Parsed again for every call: another program (or another TIniFile) may
    // have changed the file since.
    String text;
    if (ReadWholeFile(fileName_, text))
        content_.SetText(std::move(text));
    else
        content_.Clear();
}

void TIniFile::Save()
{
    try {
        WriteWholeFile(fileName_, content_.Text());
    } catch (const EStreamError &) {
        throw EIniFileException("Unable to write to " + fileName_);
    }
}

String TIniFile::ReadString(const String &Section, const String &Ident, const String &Default)
{
    Refresh();
    const std::optional<std::string_view> v = content_.Find(Section, Ident);
    return v ? String(*v) : Default;
}

void TIniFile::WriteString(const String &Section, const String &Ident, const String &Value)
{
    Refresh();
    content_.Write(Section, Ident, Value);
    Save();
}

void TIniFile::ReadSections(TStrings *Strings)
{
    Refresh();
    content_.Sections(Strings);
}

void TIniFile::ReadSection(const String &Section, TStrings *Strings)
{
    Refresh();
    content_.Keys(Section, Strings);
}

void TIniFile::ReadSectionValues(const String &Section, TStrings *Strings)
{
    Refresh();
    content_.Values(Section, Strings);
}

void TIniFile::EraseSection(const String &Section)
{
    Refresh();
    if (!content_.SectionExists(Section))
        return;
    content_.EraseSection(Section);
    Save();
}

void TIniFile::DeleteKey(const String &Section, const String &Ident)
{
    Refresh();
    if (!content_.Find(Section, Ident).has_value())
        return;
    content_.DeleteKey(Section, Ident);
    Save();
}

bool TIniFile::SectionExists(const String &Section)
{
    Refresh();
    return content_.SectionExists(Section);
}

bool TIniFile::ValueExists(const String &Section, const String &Ident)
{
    Refresh();
    return content_.Find(Section, Ident).has_value();
}
