// sSkinManager: the table of section properties, and the readers that fill
// section records from it: from an options file (with the inheritance of
// PARENTCLASS), from the itemised sections of a stored skin, and from the
// manager's common sections.
#include "sSkinManager_Load.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include "SysUtils.h"
#include "ekUtils.h"

namespace {

using D = TsGeneralData;
using G = TsSkinGeneral;

// name, keys, kind, inherited, to RGB, re-tinted, default, text default,
// record field, parsed gradient, itemised field.
constexpr TsSectionProperty Properties[] = {
    {"ParentClass", {"PARENTCLASS"}, spParent, false, false, false, 0, "", &D::ParentClass, nullptr, &G::ParentClass},
    {"Color", {"COLOR"}, spColour, true, true, true, 0xFFFFFF, nullptr, &D::Color, nullptr, &G::Color},
    {"Bevel", {"BEVEL"}, spBevel, true, false, false, cbNone, nullptr, &D::Bevel, nullptr, &G::Bevel},
    {"FontColor", {"FONTCOLOR", "TCLEFT", "TCTOP", "TCRIGHT", "TCBOTTOM"}, spFontColours, true, false, true, 0,
     nullptr, &D::FontColor, nullptr, &G::FontColor},
    {"HotFontColor", {"HOTFONTCOLOR", "HOTTCLEFT", "HOTTCTOP", "HOTTCRIGHT", "HOTTCBOTTOM"}, spFontColours, true,
     false, true, 0, nullptr, &D::HotFontColor, nullptr, &G::HotFontColor},
    {"ReservedBoolean", {"RESERVEDBOOLEAN"}, spBoolean, true, false, false, false, nullptr, &D::ReservedBoolean,
     nullptr, &G::ReservedBoolean},
    {"ShadowBlur", {"SHADOWBLUR"}, spInteger, true, false, false, 6, nullptr, &D::ShadowBlur, nullptr,
     &G::ShadowBlur, 0, MaxShadowBlur},
    {"ShadowColor", {"SHADOWCOLOR"}, spColour, false, false, false, 0, nullptr, &D::ShadowColor, nullptr,
     &G::ShadowColor},
    // Never in an options file: set by whoever draws the shadow.
    {"ShadowDontUse", {}, spBoolean, false, false, false, false, nullptr, &D::ShadowDontUse, nullptr,
     &G::ShadowDontUse},
    {"ShadowEnabled", {"SHADOWENABLED"}, spBoolean, true, false, false, false, nullptr, &D::ShadowEnabled, nullptr,
     &G::ShadowEnabled},
    {"ShadowOffset", {"SHADOWOFFSET"}, spInteger, true, false, false, 3, nullptr, &D::ShadowOffset, nullptr,
     &G::ShadowOffset, -MaxShadowOffset, MaxShadowOffset},
    {"ShadowTransparency", {"SHADOWTRANSPARENCY"}, spInteger, true, false, false, 50, nullptr,
     &D::ShadowTransparency, nullptr, &G::ShadowTransparency, 0, 100},
    {"Transparency", {"TRANSPARENCY"}, spInteger, true, false, false, 0, nullptr, &D::Transparency, nullptr,
     &G::Transparency, 0, 100},
    {"GradientPercent", {"GRADIENTPERCENT"}, spInteger, true, false, false, 0, nullptr, &D::GradientPercent,
     nullptr, &G::GradientPercent, 0, 100},
    {"GradientData", {"GRADIENTDATA"}, spGradient, true, false, true, 0, " ", &D::GradientData,
     &D::GradientArray, &G::GradientData},
    {"ImagePercent", {"IMAGEPERCENT"}, spInteger, true, false, false, 0, nullptr, &D::ImagePercent, nullptr,
     &G::ImagePercent, 0, 100},
    {"ShowFocus", {"SHOWFOCUS"}, spBoolean, true, false, false, false, nullptr, &D::ShowFocus, nullptr,
     &G::ShowFocus},
    {"FadingEnabled", {"FADINGENABLED"}, spBoolean, true, false, false, false, nullptr, &D::FadingEnabled, nullptr,
     &G::FadingEnabled},
    {"FadingIntervalIn", {"FADINGINTERVALIN"}, spInteger, true, false, false, 5, nullptr, &D::FadingIntervalIn,
     nullptr, &G::FadingIntervalIn, 0, MaxFadingInterval},
    {"FadingIntervalOut", {"FADINGINTERVALOUT"}, spInteger, true, false, false, 5, nullptr, &D::FadingIntervalOut,
     nullptr, &G::FadingIntervalOut, 0, MaxFadingInterval},
    {"FadingIterations", {"FADINGITERATIONS"}, spInteger, true, false, false, 5, nullptr, &D::FadingIterations,
     nullptr, &G::FadingIterations, 0, MaxFadingIterations},
    {"HotColor", {"HOTCOLOR"}, spColour, true, false, true, 0xFFFFFF, nullptr, &D::HotColor, nullptr,
     &G::HotColor},
    {"HotTransparency", {"HOTTRANSPARENCY"}, spInteger, true, false, false, 0, nullptr, &D::HotTransparency,
     nullptr, &G::HotTransparency, 0, 100},
    {"HotBevel", {"HOTBEVEL"}, spBevel, true, false, false, cbNone, nullptr, &D::HotBevel, nullptr, &G::HotBevel},
    {"HotGradientPercent", {"HOTGRADIENTPERCENT"}, spInteger, true, false, false, 0, nullptr,
     &D::HotGradientPercent, nullptr, &G::HotGradientPercent, 0, 100},
    {"HotGradientData", {"HOTGRADIENTDATA"}, spGradient, true, false, true, 0, "", &D::HotGradientData,
     &D::HotGradientArray, &G::HotGradientData},
    {"HotImagePercent", {"HOTIMAGEPERCENT"}, spInteger, true, false, false, 0, nullptr, &D::HotImagePercent,
     nullptr, &G::HotImagePercent, 0, 100},
    {"BorderColor1", {"BORDERCOLOR1"}, spColour, true, false, false, 0, nullptr, &D::BorderColor1, nullptr,
     &G::BorderColor1},
    {"BorderColor2", {"BORDERCOLOR2"}, spColour, true, false, false, 0, nullptr, &D::BorderColor2, nullptr,
     &G::BorderColor2},
};

int KeyCount(const TsSectionProperty &P)
{
    int n = 0;
    while (n < int(P.Keys.size()) && P.Keys[std::size_t(n)])
        ++n;
    return n;
}

char UpperAscii(char C) { return C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C; }

// A hash of Name in which its case does not count.
std::uint64_t UpperHash(const String &Name) { return HashText(Name, true); }

// The bytes of a name of Length letters (4 to 24) as three words: its first
// and its last eight bytes (four below eight letters) and, past sixteen, the
// eight after the first eight. Two names of one length are the same exactly
// when their words are; the words are compared without a call.
struct TNameWords {
    std::uint64_t First = 0, Last = 0, Middle = 0;
    bool operator==(const TNameWords &) const = default;
};
TNameWords NameWords(const char *Name, std::size_t Length)
{
    TNameWords w;
    if (Length < 8) {
        std::uint32_t first, last;
        std::memcpy(&first, Name, 4);
        std::memcpy(&last, Name + Length - 4, 4);
        w.First = first;
        w.Last = last;
        return w;
    }
    std::memcpy(&w.First, Name, 8);
    std::memcpy(&w.Last, Name + Length - 8, 8);
    if (Length > 16)
        std::memcpy(&w.Middle, Name + 8, 8);
    return w;
}

constexpr bool KeysFitWords(std::size_t Shortest, std::size_t Longest)
{
    for (const TsSectionProperty &p : Properties)
        for (const char *key : p.Keys)
            if (key && (std::char_traits<char>::length(key) < Shortest || std::char_traits<char>::length(key) > Longest))
                return false;
    return true;
}

// The slot of a key of a property (its keys numbered in table order), found
// by the key's name in any case; -1 for a key of no property. The keys are
// kept in buckets by their length and their first and last letters, so a
// name is compared only with the key (seldom keys) of its bucket.
int PropertyKeySlot(std::string_view Key)
{
    struct TKey {
        const char *Name;
        std::size_t Length;
        int Slot;
        TNameWords Words;
    };
    constexpr std::size_t Shortest = 4, Longest = 24;
    static_assert(KeysFitWords(Shortest, Longest), "every key of a section property is 4 to 24 letters long");
    auto bucket = [](const char *Name, std::size_t Length) {
        return (Length * 7 + std::size_t(UpperAscii(Name[0])) * 3 + std::size_t(UpperAscii(Name[Length - 1]))) & 255;
    };
    static const std::array<std::vector<TKey>, 256> buckets = [&] {
        std::array<std::vector<TKey>, 256> m;
        int slot = 0;
        for (const TsSectionProperty &p : Properties)
            for (int k = 0; k < KeyCount(p); ++k, ++slot) {
                const char *name = p.Keys[std::size_t(k)];
                const std::size_t length = std::strlen(name);
                m[bucket(name, length)].push_back(TKey{name, length, slot, NameWords(name, length)});
            }
        return m;
    }();
    const std::size_t n = Key.size();
    if (n < Shortest || n > Longest)
        return -1;
    const TNameWords words = NameWords(Key.data(), n);
    for (const TKey &k : buckets[bucket(Key.data(), n)]) {
        if (k.Length != n)
            continue;
        // Skins write their keys in capitals: those match as they stand.
        if (words == k.Words)
            return k.Slot;
        std::size_t i = 0;
        while (i < n && UpperAscii(Key[i]) == k.Name[i])
            ++i;
        if (i == n)
            return k.Slot;
    }
    return -1;
}

// Whether Text is a value of P's kind that a section passes on to those
// inheriting from it: -1 counts as no number, a number must lie in its
// property's range and a bevel must be one of the five, "?" as no text.
// Number is Text read as a number (IsNumber: it is one).
bool PassesOn(const TsSectionProperty &P, const String &Text, bool IsNumber, int Number)
{
    switch (P.Kind) {
    case spInteger: return IsNumber && Number != -1 && P.InRange(Number);
    case spColour:
    case spFontColours: return IsNumber && Number != -1;
    case spBevel: return IsNumber && Number >= 0 && Number <= 4;
    default: return Text != "?";
    }
}

TsControlBevel BevelOf(int N, TsControlBevel Otherwise) { return (N >= 0 && N <= 4) ? aControlBevels[N] : Otherwise; }

bool IsTrue(const String &Text)
{
    static constexpr char True[] = "TRUE";
    if (Text.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (UpperAscii(Text[i]) != True[i])
            return false;
    return true;
}


template <class T> TColor (&Colours(T &Record, const TsSectionField<T> &F))[5]
{
    return Record.*std::get<TColor(T::*)[5]>(F);
}
template <class T> const TColor (&Colours(const T &Record, const TsSectionField<T> &F))[5]
{
    return Record.*std::get<TColor(T::*)[5]>(F);
}

} // namespace

std::span<const TsSectionProperty> SectionProperties() { return Properties; }

// ---------------------------------------------------------------------------
// Sections of an options file
// ---------------------------------------------------------------------------

TsOptionsSections::TsOptionsSections(TCustomIniFile &Options, bool InheritAll)
{
    TStringList sections;
    Options.ReadSections(&sections);
    const int n = sections.Count();
    names_.reserve(std::size_t(n));
    // The sections by a hash of their names without case, sorted (the first
    // of a name first among those of its hash): one block, no block per section.
    std::vector<std::pair<std::uint64_t, int>> byName;
    byName.reserve(std::size_t(n));
    for (int s = 0; s < n; ++s) {
        names_.push_back(sections.Strings(s));
        byName.emplace_back(UpperHash(names_.back()), s);
    }
    std::sort(byName.begin(), byName.end());
    const auto properties = SectionProperties();
    int slots = 0;
    // Whether the values of each slot are read as numbers (the others are
    // texts: a parent's name, a yes or no, a gradient).
    std::vector<char> numeric;
    for (const TsSectionProperty &p : properties) {
        firstSlot_.push_back(slots);
        slots += KeyCount(p);
        numeric.resize(std::size_t(slots),
                       p.Kind == spInteger || p.Kind == spColour || p.Kind == spBevel || p.Kind == spFontColours);
    }
    own_.assign(std::size_t(slots) * std::size_t(n), -1);
    // A section writes about a dozen values of properties.
    texts_.reserve(std::size_t(n) * 12);
    numbers_.reserve(std::size_t(n) * 12);
    // The values come section by section in the order of the sections (those
    // without keys left out); only the keys of the properties are kept, each
    // found by its name in capitals without a copy of the name.
    int current = -1;
    Options.ForEachValue([&](std::string_view Section, std::string_view Key, std::string_view Value) {
        if (current < 0 || names_[std::size_t(current)] != Section)
            while (++current < n && names_[std::size_t(current)] != Section) {
            }
        if (current >= n)
            return;
        const int slot = PropertyKeySlot(Key);
        if (slot < 0)
            return;
        int &own = own_[At(slot, current)];
        if (own >= 0)
            return;
        own = int(texts_.size());
        texts_.emplace_back(Value);
        // A number of an options file: decimal, or hexadecimal after "0x" or
        // "$"; each text of a number's slot is read as one once, however many
        // sections take it.
        int number = 0;
        const bool isNumber = numeric[std::size_t(slot)] && TryStrToInt(texts_.back(), number);
        numbers_.push_back(TNumber{isNumber, number});
    });
    const int parentSlot = PropertyKeySlot("PARENTCLASS");

    // Each section's parent: none for an empty or "?" PARENTCLASS, the
    // section's own name, or a name no section has.
    std::vector<int> parent(std::size_t(n), -1);
    for (int s = 0; s < n; ++s) {
        const String *p = Own(parentSlot, s);
        if (!p || p->empty() || *p == "?" || *p == names_[std::size_t(s)])
            continue;
        const std::uint64_t h = UpperHash(*p);
        for (auto it = std::lower_bound(byName.begin(), byName.end(), std::pair<std::uint64_t, int>(h, -1));
             it != byName.end() && it->first == h; ++it)
            if (SameText(names_[std::size_t(it->second)], *p)) {
                parent[std::size_t(s)] = it->second;
                break;
            }
    }

    // An order in which every section comes after its parent, except that the
    // sections of a cycle come together, in chain order, where the cycle is
    // first met. cycleOf tells the cycle of a section (-1: on none).
    std::vector<int> order, cycleOf(std::size_t(n), -1);
    std::vector<std::vector<int>> cycles;
    order.reserve(std::size_t(n));
    std::vector<char> state(std::size_t(n), 0); // 0 new, 1 on the current walk, 2 placed
    std::vector<int> walk;
    for (int s = 0; s < n; ++s) {
        walk.clear();
        int x = s;
        while (x >= 0 && state[std::size_t(x)] == 0) {
            state[std::size_t(x)] = 1;
            walk.push_back(x);
            x = parent[std::size_t(x)];
        }
        std::size_t tail = walk.size();
        if (x >= 0 && state[std::size_t(x)] == 1) {
            tail = std::size_t(std::find(walk.begin(), walk.end(), x) - walk.begin());
            cycles.emplace_back(walk.begin() + std::ptrdiff_t(tail), walk.end());
            for (int c : cycles.back()) {
                cycleOf[std::size_t(c)] = int(cycles.size()) - 1;
                order.push_back(c);
            }
        }
        for (std::size_t i = tail; i-- > 0;)
            order.push_back(walk[i]);
        for (int w : walk)
            state[std::size_t(w)] = 2;
    }

    // Each key of each property, resolved for every section.
    sources_.assign(std::size_t(slots) * std::size_t(n), -1);
    std::vector<char> done(std::size_t(n), 0);
    for (const TsSectionProperty &p : properties) {
        for (int k = 0; k < KeyCount(p); ++k) {
            const int slot = SlotOf(p, k);
            int *source = sources_.data() + At(slot, 0);
            auto own = [&](int s) { return Own(slot, s); };
            if (p.Kind == spParent || (!p.Inherited && !InheritAll)) {
                for (int s = 0; s < n; ++s)
                    source[std::size_t(s)] = own(s) ? s : -1;
                continue;
            }
            auto holds = [&](int s) {
                const int text = own_[At(slot, s)];
                if (text < 0)
                    return false;
                const TNumber &number = numbers_[std::size_t(text)];
                return PassesOn(p, texts_[std::size_t(text)], number.IsNumber, number.Value);
            };
            std::fill(done.begin(), done.end(), 0);
            for (int s : order) {
                if (done[std::size_t(s)])
                    continue;
                const int c = cycleOf[std::size_t(s)];
                if (c < 0) {
                    const int up = parent[std::size_t(s)];
                    source[std::size_t(s)] = holds(s) ? s : (up >= 0 ? source[std::size_t(up)] : -1);
                    done[std::size_t(s)] = 1;
                    continue;
                }
                // Around a cycle each section takes the first section holding
                // the key at or after it; twice round finds it for all.
                const std::vector<int> &ring = cycles[std::size_t(c)];
                const std::size_t len = ring.size();
                int next = -1;
                for (std::size_t i = 2 * len; i-- > 0;) {
                    const int r = ring[i % len];
                    if (holds(r))
                        next = r;
                    if (i < len) {
                        source[std::size_t(r)] = next;
                        done[std::size_t(r)] = 1;
                    }
                }
            }
        }
    }
}

int TsOptionsSections::SlotOf(const TsSectionProperty &P, int KeyIndex) const
{
    return firstSlot_[std::size_t(&P - SectionProperties().data())] + KeyIndex;
}

int TsOptionsSections::Source(int Section, const TsSectionProperty &P, int KeyIndex) const
{
    return sources_[At(SlotOf(P, KeyIndex), Section)];
}

const String *TsOptionsSections::Own(int Slot, int Section) const
{
    const int text = own_[At(Slot, Section)];
    return text < 0 ? nullptr : &texts_[std::size_t(text)];
}

const String *TsOptionsSections::Value(int Section, const TsSectionProperty &P, int KeyIndex) const
{
    if (KeyIndex >= KeyCount(P))
        return nullptr;
    const int source = Source(Section, P, KeyIndex);
    if (source < 0)
        return nullptr;
    return Own(SlotOf(P, KeyIndex), source);
}

bool TsOptionsSections::Number(int Section, const TsSectionProperty &P, int KeyIndex, int &Value) const
{
    if (KeyIndex >= KeyCount(P))
        return false;
    const int source = Source(Section, P, KeyIndex);
    if (source < 0)
        return false;
    const int text = own_[At(SlotOf(P, KeyIndex), source)];
    if (text < 0 || !numbers_[std::size_t(text)].IsNumber)
        return false;
    Value = numbers_[std::size_t(text)].Value;
    return true;
}

const TsOptionsSections::TGradient &TsOptionsSections::Gradient(int Section, const TsSectionProperty &P) const
{
    // The gradients made of one property, by the section whose description
    // applies (first: none applies), in one block per property.
    const int slot = SlotOf(P, 0);
    auto made = std::find_if(gradients_.begin(), gradients_.end(), [&](const auto &G) { return G.first == slot; });
    if (made == gradients_.end())
        made = gradients_.emplace(gradients_.end(), slot, std::vector<std::optional<TGradient>>(names_.size() + 1));
    std::optional<TGradient> &found = made->second[std::size_t(Source(Section, P, 0) + 1)];
    if (!found) {
        const String *text = Value(Section, P, 0);
        String data = text ? *text : String(P.TextDefault);
        // An empty description, and no segments, take the one empty value
        // every record starts with (most sections write an empty gradient).
        TGradient gradient;
        if (data != " ") {
            TsGradArray parsed;
            PrepareGradArray(data, parsed);
            if (!parsed.empty())
                gradient.Segments = std::move(parsed);
        }
        if (!data.empty())
            gradient.Data = std::move(data);
        found = std::move(gradient);
    }
    return *found;
}

// ---------------------------------------------------------------------------
// The section records of a load
// ---------------------------------------------------------------------------

void TsSkinLoad::ReadGlobalInfo()
{
    TMemIniFile &options = *options_;
    TsSkinData &data = skin_.Data;
    const String gi = "GLOBALINFO";
    TFormatSettings point = FormatSettings;
    point.DecimalSeparator = '.';
    double version = 0;
    if (!TryStrToFloat(options.ReadString(gi, "VERSION", ""), version, point))
        version = 0;
    data.Version = version;
    data.Author = options.ReadString(gi, "AUTHOR", "");
    data.Description = options.ReadString(gi, "DESCRIPTION", "");
    data.Shadow1.Color = options.ReadInteger(gi, "SHADOW1COLOR", 0);
    data.Shadow1.Offset = StrToInt(options.ReadString(gi, "SHADOW1OFFSET", "0"));
    data.Shadow1.Blur = StrToInt(options.ReadString(gi, "SHADOW1BLUR", "-1"));
    data.Shadow1.Transparency = StrToInt(options.ReadString(gi, "SHADOW1TRANSPARENCY", "0"));
    data.Shadow1 = SkinRead::RangedShadow(data.Shadow1);
    data.BorderColor = options.ReadInteger(gi, "BORDERCOLOR", 0);
    data.BISpacing = SkinRead::TitleButtonSpacing.Ranged(options.ReadInteger(gi, "BISPACE", 0));
}

void TsSkinLoad::LoadAllGeneralData()
{
    if (options_) {
        ReadGlobalInfo();
        const TsOptionsSections sections(*options_, false);
        skin_.GeneralData.resize(std::size_t(sections.Count()));
        for (int s = 0; s < sections.Count(); ++s) {
            TsGeneralData &g = skin_.GeneralData[std::size_t(s)];
            g.SectionName = sections.Name(s);
            for (const TsSectionProperty &p : SectionProperties()) {
                int n = 0;
                switch (p.Kind) {
                case spParent: {
                    const String *v = sections.Value(s, p);
                    Field<String>(g, p.Record) = v ? *v : String(p.TextDefault);
                    break;
                }
                case spInteger:
                case spColour:
                    n = sections.Number(s, p, 0, n) && p.InRange(n) ? n : p.Default;
                    Field<std::int32_t>(g, p.Record) = p.ToRgb ? ColorToRGB(n) : n;
                    break;
                case spBevel:
                    Field<TsControlBevel>(g, p.Record) =
                        BevelOf(sections.Number(s, p, 0, n) ? n : p.Default, TsControlBevel(p.Default));
                    break;
                case spBoolean: {
                    const String *v = sections.Value(s, p);
                    Field<bool>(g, p.Record) = v ? IsTrue(*v) : bool(p.Default);
                    break;
                }
                case spGradient: {
                    const TsOptionsSections::TGradient &gradient = sections.Gradient(s, p);
                    Field<TsSharedText>(g, p.Record) = gradient.Data;
                    g.*p.Parsed = gradient.Segments;
                    break;
                }
                case spFontColours:
                    for (int k = 0; k < 5; ++k)
                        Colours(g, p.Record)[k] = sections.Number(s, p, k, n) ? n : (k == 0 ? p.Default : -1);
                    break;
                }
            }
        }
    } else if (items_) {
        LoadStoredItemGeneralData();
    } else {
        return;
    }
    MergeCommonGeneralData();
    SkinRead::RetintHue(skin_, manager_.HueOffset());
    SkinRead::RetintSaturation(skin_, manager_.Saturation());
}

void TsSkinLoad::LoadStoredItemGeneralData()
{
    TsSkinData &data = skin_.Data;
    data.Version = items_->Version;
    data.Author = items_->Author;
    data.Description = items_->Description;
    data.Shadow1 = SkinRead::RangedShadow(items_->Shadow1);
    data.BorderColor = items_->BorderColor;
    const TekCharSet blank{' '};
    TsSkinGenerals *items = items_->GeneralData();
    skin_.GeneralData.reserve(std::size_t(items->Count()));
    for (int i = 0; i < items->Count(); ++i) {
        TsSkinGeneral &item = *items->GetItem(i);
        TsGeneralData &g = skin_.GeneralData.emplace_back();
        // An item that fails keeps what it got so far; the next one follows.
        try {
            g.SectionName = item.SectionName();
            for (const TsSectionProperty &p : SectionProperties()) {
                switch (p.Kind) {
                case spParent: Field<String>(g, p.Record) = Field<String>(item, p.Item); break;
                case spInteger:
                case spColour: {
                    const std::int32_t n = Field<std::int32_t>(item, p.Item);
                    Field<std::int32_t>(g, p.Record) = p.InRange(n) ? n : p.Default;
                    break;
                }
                case spBevel: Field<TsControlBevel>(g, p.Record) = Field<TsControlBevel>(item, p.Item); break;
                case spBoolean: Field<bool>(g, p.Record) = Field<bool>(item, p.Item); break;
                case spGradient: {
                    TsGradArray parsed;
                    PrepareGradArray(Field<String>(item, p.Item), parsed);
                    Field<TsSharedText>(g, p.Record) = Field<String>(item, p.Item);
                    g.*p.Parsed = std::move(parsed);
                    break;
                }
                case spFontColours: {
                    // Five words make the five colours; anything else gives the defaults.
                    const String &text = Field<String>(item, p.Item);
                    TColor(&c)[5] = Colours(g, p.Record);
                    const bool five = WordCount(text, blank) == 5;
                    for (int k = 0; k < 5; ++k)
                        c[k] = five ? StrToInt(ExtractWord(k + 1, text, blank)) : (k == 0 ? p.Default : -1);
                    break;
                }
                }
            }
        } catch (const Exception &) {
        }
    }
}

void TsSkinLoad::MergeCommonGeneralData()
{
    TStrings *lines = manager_.CommonSections();
    if (lines->Count() == 0)
        return;
    // The section lists that GetIniSections hands out belong to the caller.
    TStringList names;
    GetIniSections(lines, &names);
    struct Owned {
        TStringList &List;
        ~Owned()
        {
            for (int i = 0; i < List.Count(); ++i)
                delete List.Objects(i);
        }
    } owned{names};
    TsGeneralDataArray &all = skin_.GeneralData;
    // Names are looked up in tables, so that many common sections cost time
    // linear in their number: the sections there are (by name as written),
    // the first section of each name in upper case (a parent), and the first
    // common section of each name in upper case (whose keys a name reads).
    std::unordered_set<String> present;
    std::unordered_map<String, std::size_t> byUpperName;
    for (std::size_t i = 0; i < all.size(); ++i) {
        present.insert(all[i].SectionName);
        byUpperName.emplace(UpperCase(all[i].SectionName), i);
    }
    std::unordered_map<String, int> firstCommon;
    for (int i = 0; i < names.Count(); ++i)
        firstCommon.emplace(UpperCase(names.Strings(i)), i);
    for (int i = 0; i < names.Count(); ++i) {
        const String name = names.Strings(i);
        // A common section never changes a section of the skin.
        if (present.count(name))
            continue;
        // The keys of the section read: the first of its name, whatever the case.
        const int own = firstCommon.at(UpperCase(name));
        TStringList section;
        section.AddObject(names.Strings(own), names.Objects(own));
        TsGeneralData g;
        g.SectionName = name;
        g.ParentClass = UpperCase(ReadIniString(lines, &section, name, "PARENTCLASS", "-1"));
        // The parent's values (copied: the array grows below).
        std::unique_ptr<TsGeneralData> parent;
        if (const auto found = byUpperName.find(g.ParentClass); found != byUpperName.end())
            parent = std::make_unique<TsGeneralData>(all[found->second]);
        const TsGeneralData *up = parent.get();
        // Numbers and Booleans as written, else the parent's, else the
        // default; a number outside its property's range counts as not written.
        auto number = [&](const char *Key, const TsSectionProperty &P, std::int32_t Inherited, std::int32_t Default) {
            const int v = ReadIniInteger(lines, &section, name, Key, -1);
            const bool bevel = P.Kind == spBevel;
            if (v != -1 && (!bevel || (v >= 0 && v <= 4)) && (P.Kind != spInteger || P.InRange(v)))
                return v;
            return up ? Inherited : Default;
        };
        auto text = [&](const char *Key) { return ReadIniString(lines, &section, name, Key, "?"); };
        for (const TsSectionProperty &p : SectionProperties()) {
            const char *key = p.Keys[0];
            switch (p.Kind) {
            case spParent: break;
            case spInteger:
            case spColour: {
                std::int32_t &f = Field<std::int32_t>(g, p.Record);
                f = number(key, p, up ? Field<std::int32_t>(*up, p.Record) : 0, p.Default);
                break;
            }
            case spBevel: {
                TsControlBevel &f = Field<TsControlBevel>(g, p.Record);
                f = aControlBevels[number(key, p, up ? Field<TsControlBevel>(*up, p.Record) : 0, p.Default)];
                break;
            }
            case spBoolean: {
                bool &f = Field<bool>(g, p.Record);
                const String v = key ? text(key) : String("?");
                f = v != "?" ? IsTrue(v) : (up && key ? Field<bool>(*up, p.Record) : bool(p.Default));
                break;
            }
            case spGradient: {
                const String v = text(key);
                if (v == "?" && up) {
                    Field<TsSharedText>(g, p.Record) = Field<TsSharedText>(*up, p.Record);
                    g.*p.Parsed = up->*p.Parsed;
                    break;
                }
                const String data = v != "?" ? v : String(p.TextDefault);
                TsGradArray parsed;
                if (data != " ")
                    PrepareGradArray(data, parsed);
                Field<TsSharedText>(g, p.Record) = data;
                g.*p.Parsed = std::move(parsed);
                break;
            }
            case spFontColours:
                for (int k = 0; k < 5; ++k)
                    Colours(g, p.Record)[k] = number(p.Keys[std::size_t(k)], p, up ? Colours(*up, p.Record)[k] : 0,
                                                     k == 0 ? p.Default : -1);
                break;
            }
        }
        present.insert(g.SectionName);
        byUpperName.emplace(UpperCase(g.SectionName), all.size());
        all.push_back(std::move(g));
    }
}
