#include "IniFiles.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "SysUtils.h"
#include "SysUtils_Internal.h"

namespace {
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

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
// The number of lines from From (the end of a line) to the next line that
// opens with "[", or to the end of Text: an estimate of a section's lines
// (blanks before the "[" are not skipped, nor CR LF counted as one ending).
size_t LinesBeforeSection(const String &Text, size_t From)
{
    size_t n = 0;
    for (size_t at = From; at < Text.size();) {
        const size_t end = FindIn(Text, '\n', at, Text.size());
        if (end == String::npos)
            return n + 1;
        at = end + 1;
        if (at < Text.size() && Text[at] == '[')
            return n;
        ++n;
    }
    return n;
}
// A key's length with its first, middle and last letters in capitals: keys
// that are the same without regard to case have the same mark.
std::uint64_t KeyMark(const String &Key)
{
    const size_t n = Key.size();
    if (n == 0)
        return 0;
    auto upper = [&](size_t i) { return std::uint64_t(static_cast<unsigned char>(AsciiUpper(Key[i]))); };
    return std::uint64_t(n) | upper(0) << 32 | upper(n / 2) << 40 | upper(n - 1) << 48;
}
} // namespace

// ---- TIniContent ----------------------------------------------------------------

void TIniContent::Section::Reindex()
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

const std::unordered_map<String, size_t> &TIniContent::Section::Index() const
{
    if (!indexed) {
        index.clear();
        index.reserve(lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].isKey)
                index.emplace(UpperCase(lines[i].key), i); // keeps the first of duplicates
        indexed = true;
    }
    return index;
}

void TIniContent::ReindexSections()
{
    sectionIndex_.clear();
    for (size_t i = 0; i < sections_.size(); ++i)
        sectionIndex_.emplace(UpperCase(sections_[i].name), i);
}

void TIniContent::Clear()
{
    preamble_.clear();
    sections_.clear();
    sectionIndex_.clear();
}

TIniContent::Section *TIniContent::FindSection(const String &Name)
{
    auto it = sectionIndex_.find(UpperCase(Trim(Name)));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const TIniContent::Section *TIniContent::FindSection(const String &Name) const
{
    auto it = sectionIndex_.find(UpperCase(Trim(Name)));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

TIniContent::Section &TIniContent::AddSection(const String &Name)
{
    if (Section *existing = FindSection(Name))
        return *existing;
    // A blank line between the previous text and the new section.
    auto endsBlank = [](const std::vector<Line> &lines) {
        return !lines.empty() && !lines.back().isKey && Trim(lines.back().raw).empty();
    };
    if (!sections_.empty()) {
        if (!endsBlank(sections_.back().lines))
            sections_.back().lines.push_back(Line{});
    } else if (!preamble_.empty() && !Trim(preamble_.back()).empty()) {
        preamble_.emplace_back();
    }
    sections_.push_back(Section{Trim(Name), {}, {}});
    sectionIndex_.emplace(UpperCase(Trim(Name)), sections_.size() - 1);
    return sections_.back();
}

void TIniContent::ParseLine(const String &Text, size_t Begin, size_t End, Section *&Current)
{
    // The line without its blanks is Text[b, e); it is read in place, and
    // only what is kept is copied.
    const char *p = Text.data();
    size_t b = Begin, e = End;
    while (b < e && IsBlank(p[b]))
        ++b;
    while (e > b && IsBlank(p[e - 1]))
        --e;
    if (b < e && p[b] == '[') {
        // "[name]", or "[name] text" where the first "]" closes the name.
        const size_t close = p[e - 1] == ']' ? e - 1 : FindIn(Text, ']', b, e);
        if (close != String::npos) {
            size_t nb = b + 1, ne = close;
            while (nb < ne && IsBlank(p[nb]))
                ++nb;
            while (ne > nb && IsBlank(p[ne - 1]))
                --ne;
            Current = &AddSectionForParse(Text.substr(nb, ne - nb));
            // Room for the section's lines at once: a settings file of a few
            // hundred sections would otherwise move each section's lines to
            // a larger block several times while it is read.
            Current->lines.reserve(Current->lines.size() + LinesBeforeSection(Text, End));
            return;
        }
    }
    const size_t eq = FindIn(Text, '=', b, e);
    if (!Current) {
        preamble_.push_back(Text.substr(Begin, End - Begin));
        return;
    }
    Line &line = Current->lines.emplace_back();
    if (eq != String::npos && eq > b && p[b] != ';') {
        size_t ke = eq, vb = eq + 1;
        while (ke > b && IsBlank(p[ke - 1]))
            --ke;
        while (vb < e && IsBlank(p[vb]))
            ++vb;
        line.isKey = true;
        line.key.assign(p + b, ke - b);
        line.value.assign(p + vb, e - vb);
    } else {
        line.raw.assign(p + Begin, End - Begin);
    }
}

void TIniContent::SetText(const String &Text)
{
    Clear();
    size_t start = 0;
    // A UTF-8 signature is not part of the first line.
    if (Text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    Section *current = nullptr;
    // Lines end at CR, LF or CR LF; a last line without an ending counts
    // when it is not empty.
    const size_t size = Text.size();
    while (start < size) {
        const size_t end = LineEnd(Text, start);
        if (end == size)
            break;
        ParseLine(Text, start, end, current);
        start = end + 1;
        if (Text[end] == '\r' && start < size && Text[start] == '\n')
            ++start;
    }
    if (start < size)
        ParseLine(Text, start, Text.size(), current);
    for (Section &s : sections_)
        s.Reindex();
}

TIniContent::Section &TIniContent::AddSectionForParse(const String &Name)
{
    // While parsing, a repeated header continues the section it names.
    if (Section *existing = FindSection(Name))
        return *existing;
    sections_.push_back(Section{Name, {}, {}});
    sectionIndex_.emplace(UpperCase(Name), sections_.size() - 1);
    return sections_.back();
}

void TIniContent::SetLines(TStrings *Lines)
{
    SetText(Lines ? Lines->Text() : String());
}

String TIniContent::Text() const
{
    String r;
    for (const String &line : preamble_) {
        r += line;
        r += "\r\n";
    }
    for (const Section &s : sections_) {
        r += "[" + s.name + "]\r\n";
        for (const Line &line : s.lines) {
            r += line.isKey ? line.key + "=" + line.value : line.raw;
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

const String *TIniContent::Find(const String &Section, const String &Ident) const
{
    const TIniContent::Section *s = FindSection(Section);
    if (!s)
        return nullptr;
    // A section of a few dozen lines is searched by the keys' marks; a
    // larger one through its index.
    constexpr size_t SearchedLines = 64;
    if (s->lines.size() <= SearchedLines && !s->indexed) {
        const String key = Trim(Ident);
        const std::uint64_t mark = KeyMark(key);
        for (const Line &line : s->lines)
            if (line.first && line.mark == mark && SameText(line.key, key))
                return &line.value;
        return nullptr;
    }
    const auto &index = s->Index();
    auto it = index.find(UpperCase(Trim(Ident)));
    return it == index.end() ? nullptr : &s->lines[it->second].value;
}

void TIniContent::Write(const String &Section, const String &Ident, const String &Value)
{
    const String key = Trim(Ident);
    if (key.empty() || key.find('=') != String::npos || key[0] == '[' || key[0] == ';')
        throw EIniFileException("Invalid key name '" + Ident + "'");
    if (Trim(Section).empty() || Section.find_first_of("[]\r\n") != String::npos)
        throw EIniFileException("Invalid section name '" + Section + "'");
    // Line breaks would start new lines in the file: they cannot be stored.
    String value = Value;
    std::replace(value.begin(), value.end(), '\r', ' ');
    std::replace(value.begin(), value.end(), '\n', ' ');
    value = Trim(value);

    TIniContent::Section &s = AddSection(Section);
    const auto &index = s.Index();
    auto it = index.find(UpperCase(key));
    if (it != index.end()) {
        s.lines[it->second].value = value;
        return;
    }
    // After the section's last key, so comments and blank lines that lead
    // into the next section stay at its end; in a section without keys,
    // after its last line that is not blank.
    size_t at = s.lines.size();
    while (at > 0 && !s.lines[at - 1].isKey)
        --at;
    if (at == 0) {
        at = s.lines.size();
        while (at > 0 && Trim(s.lines[at - 1].raw).empty())
            --at;
    }
    Line line;
    line.isKey = true;
    line.key = key;
    line.value = value;
    s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    s.Reindex();
}

bool TIniContent::SectionExists(const String &Section) const { return FindSection(Section) != nullptr; }

void TIniContent::Sections(TStrings *Strings) const
{
    WithUpdate(Strings, [&] {
        Strings->Clear();
        for (const Section &s : sections_)
            Strings->Add(s.name);
    });
}

void TIniContent::ListKeys(const String &Section, TStrings *Strings, bool WithValues) const
{
    WithUpdate(Strings, [&] {
        Strings->Clear();
        if (const TIniContent::Section *s = FindSection(Section)) {
            for (size_t i = 0; i < s->lines.size(); ++i) {
                const Line &line = s->lines[i];
                if (line.first)
                    Strings->Add(WithValues ? line.key + "=" + line.value : line.key);
            }
        }
    });
}

void TIniContent::Keys(const String &Section, TStrings *Strings) const { ListKeys(Section, Strings, false); }

void TIniContent::Values(const String &Section, TStrings *Strings) const { ListKeys(Section, Strings, true); }

void TIniContent::EraseSection(const String &Section)
{
    auto it = sectionIndex_.find(UpperCase(Trim(Section)));
    if (it == sectionIndex_.end())
        return;
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(it->second));
    ReindexSections();
}

void TIniContent::DeleteKey(const String &Section, const String &Ident)
{
    TIniContent::Section *s = FindSection(Section);
    if (!s)
        return;
    const String key = UpperCase(Trim(Ident));
    auto &lines = s->lines;
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const Line &l) { return l.isKey && UpperCase(l.key) == key; }),
                lines.end());
    s->Reindex();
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
        content_.SetText(text);
}

String TMemIniFile::ReadString(const String &Section, const String &Ident, const String &Default)
{
    const String *v = content_.Find(Section, Ident);
    return v ? *v : Default;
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
    return content_.Find(Section, Ident) != nullptr;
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
void TMemIniFile::SetText(const String &Text) { content_.SetText(Text); }

void TMemIniFile::Rename(const String &FileName, bool Reload)
{
    fileName_ = FileName;
    if (Reload) {
        String text;
        if (ReadWholeFile(FileName, text))
            content_.SetText(text);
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
        content_.SetText(text);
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
    const String *v = content_.Find(Section, Ident);
    return v ? *v : Default;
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
    if (!content_.Find(Section, Ident))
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
    return content_.Find(Section, Ident) != nullptr;
}
