// sSkinManager: the lookups that turn section and image names into indexes,
// the size helpers of an image, the colour getters and the constant indexes.
#include "sSkinManager_Load.h"

#include <algorithm>
#include <climits>
#include <span>

using SkinRead::ThirdOfState;

namespace {

using TImageNames = std::vector<std::pair<std::uint64_t, int>>;

std::uint64_t NameHash(const String &Name) { return HashText(Name); }

// A hash of a section's and a property's names (the section's length between
// them, so "AB" "C" and "A" "BC" part).
std::uint64_t NamesHash(const String &Section, const String &Property)
{
    const std::uint64_t length = Section.size();
    return HashText(Property, false, HashBytes(&length, sizeof length, HashText(Section)));
}

// The first entry of Names (hashes and indexes, sorted) with the hash H whose
// index Same accepts; -1 none.
template <class F> int FindHashed(const TImageNames &Names, std::uint64_t H, F Same)
{
    for (auto it = std::lower_bound(Names.begin(), Names.end(), std::pair<std::uint64_t, int>(H, INT_MIN));
         it != Names.end() && it->first == H; ++it)
        if (Same(it->second))
            return it->second;
    return -1;
}

// The first of Sections named Name, as indexed in Index; -1 none.
int FindSection(const TImageNames &Index, const TsGeneralDataArray &Sections, const String &Name)
{
    return FindHashed(Index, NameHash(Name), [&](int I) {
        return std::size_t(I) < Sections.size() && Sections[std::size_t(I)].SectionName == Name;
    });
}

// The records that Take accepts by their names, in one sorted block (no
// allocation per record).
template <class TRecords, class F> TImageNames NamesOf(const TRecords &Records, F Take)
{
    TImageNames names;
    names.reserve(Records.size());
    for (std::size_t i = 0; i < Records.size(); ++i)
        if (Take(Records[i]))
            names.emplace_back(NamesHash(Records[i].SectionName, Records[i].PropertyName), int(i));
    std::sort(names.begin(), names.end());
    return names;
}

// The first of Records (as indexed in Names) with the section and property
// names given; -1 none.
template <class TRecords>
int FindImage(const TImageNames &Names, const TRecords &Records, const String &Section, const String &Property)
{
    return FindHashed(Names, NamesHash(Section, Property), [&](int I) {
        if (std::size_t(I) >= Records.size())
            return false;
        const auto &r = Records[std::size_t(I)];
        return r.SectionName == Section && r.PropertyName == Property;
    });
}

using TResolved = TsResolvedImages;

// Sections times properties beyond which a kind of image is not resolved
// ahead: a real skin has a few hundred sections and a few dozen properties.
constexpr std::size_t kMaxResolved = std::size_t(1) << 20;

// The records that Take accepts, in their order, grouped by property: for
// each, the first section of the record's name (SectionIndex finds the first
// section of each name) and the image. Not Ready past the bound of sections
// times properties.
template <class TRecords, class F>
TResolved GatherImages(const TsGeneralDataArray &Sections, const TImageNames &SectionIndex, const TRecords &Records,
                       F Take)
{
    TResolved r;
    // The records that name a section, with their property's hash and the section.
    struct TTaken {
        std::uint64_t Hash;
        int Record;
        int Section;
    };
    std::vector<TTaken> taken;
    taken.reserve(Records.size());
    for (std::size_t i = 0; i < Records.size(); ++i) {
        if (!Take(Records[i]))
            continue;
        if (const int section = FindSection(SectionIndex, Sections, Records[i].SectionName); section >= 0)
            taken.push_back(TTaken{NameHash(Records[i].PropertyName), int(i), section});
    }
    auto property = [&](const TTaken &T) -> const String & { return Records[std::size_t(T.Record)].PropertyName; };
    // Grouped by property, each group in record order: by hash, then (for two
    // names of one hash) by name, then by record.
    std::sort(taken.begin(), taken.end(), [&](const TTaken &A, const TTaken &B) {
        if (A.Hash != B.Hash)
            return A.Hash < B.Hash;
        if (const int c = property(A).compare(property(B)); c != 0)
            return c < 0;
        return A.Record < B.Record;
    });
    for (std::size_t i = 0; i < taken.size();) {
        std::size_t j = i + 1;
        while (j < taken.size() && taken[j].Hash == taken[i].Hash && property(taken[j]) == property(taken[i]))
            ++j;
        r.Holders.push_back(TResolved::THolder{taken[i].Hash, taken[i].Record, i, j - i});
        i = j;
    }
    if (!Sections.empty() && r.Holders.size() > kMaxResolved / Sections.size()) {
        r.Holders.clear();
        return r;
    }
    r.Held.reserve(taken.size());
    for (const TTaken &t : taken)
        r.Held.emplace_back(t.Section, t.Record);
    r.Found.resize(r.Holders.size());
    r.Ready = true;
    return r;
}

// The group of the property named Property in Resolved; nullptr when no
// image of the kind has it.
template <class TRecords>
const TResolved::THolder *FindHolder(const TResolved &Resolved, const TRecords &Records, const String &Property)
{
    const std::uint64_t h = NameHash(Property);
    auto it = std::lower_bound(Resolved.Holders.begin(), Resolved.Holders.end(), h,
                               [](const TResolved::THolder &H, std::uint64_t V) { return H.Hash < V; });
    for (; it != Resolved.Holders.end() && it->Hash == h; ++it)
        if (std::size_t(it->Record) < Records.size() && Records[std::size_t(it->Record)].PropertyName == Property)
            return &*it;
    return nullptr;
}

// The image each section finds for one property, walking up its parents as
// SearchWithParents does: its own image of the property, else what its
// parent finds; nothing past a section without a parent, with itself as
// parent, or whose parent is not a section; nothing in a ring of parents that
// holds no such image. A section's own image is the first of Held (the
// property's images, see GatherImages) that names it. NameOf holds the first
// section of the name of every section: the walks compare no names.
std::vector<int> ResolveProperty(const TsGeneralDataArray &Sections, const std::vector<int> &Parents,
                                 const std::vector<int> &NameOf, std::span<const std::pair<int, int>> Held)
{
    constexpr int Unknown = -2;
    const std::size_t n = Sections.size();
    // One block for the walks: own[k], the image the first section of a name
    // holds itself; stamp[j] == i, section j is on the walk from section i;
    // the walk's path (it meets no section twice, so n places hold it).
    std::vector<int> scratch(3 * n, -1);
    const std::span<int> own(scratch.data(), n), stamp(scratch.data() + n, n), path(scratch.data() + 2 * n, n);
    for (const auto &[section, image] : Held)
        if (own[std::size_t(section)] < 0)
            own[std::size_t(section)] = image;
    std::vector<int> found(n, Unknown);
    for (int i = 0; i < int(n); ++i) {
        std::size_t walked = 0;
        int result = -1;
        for (int j = i;;) {
            if (found[std::size_t(j)] != Unknown) {
                result = found[std::size_t(j)];
                break;
            }
            if (stamp[std::size_t(j)] == i)
                break; // round a ring of parents: nothing in it
            stamp[std::size_t(j)] = i;
            path[walked++] = j;
            if (const int mine = own[std::size_t(NameOf[std::size_t(j)])]; mine >= 0) {
                result = mine;
                break;
            }
            const TsGeneralData &g = Sections[std::size_t(j)];
            if (g.ParentClass.empty() || g.ParentClass == g.SectionName || Parents[std::size_t(j)] < 0)
                break;
            j = Parents[std::size_t(j)];
        }
        for (std::size_t k = 0; k < walked; ++k)
            found[std::size_t(path[k])] = result;
    }
    return found;
}

} // namespace

void TsSkinManager::IndexSkin()
{
    const TsGeneralDataArray &sections = skin_.GeneralData;
    TNameIndex index;
    index.Sections.reserve(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i)
        index.Sections.emplace_back(NameHash(sections[i].SectionName), int(i));
    std::sort(index.Sections.begin(), index.Sections.end());
    index.Parents.reserve(sections.size());
    for (const TsGeneralData &g : sections)
        index.Parents.push_back(FindSection(index.Sections, sections, g.ParentClass));
    auto any = [](const auto &) { return true; };
    auto texture = [](const TsMaskData &M) { return M.ImgType == itisaTexture; };
    index.Masks = NamesOf(skin_.Masks, any);
    index.Textures = NamesOf(skin_.Masks, texture);
    index.Patterns = NamesOf(skin_.Patterns, any);
    index.NameOf.reserve(sections.size());
    for (const TsGeneralData &g : sections)
        index.NameOf.push_back(FindSection(index.Sections, sections, g.SectionName));
    index.ResolvedMasks = GatherImages(sections, index.Sections, skin_.Masks, any);
    index.ResolvedTextures = GatherImages(sections, index.Sections, skin_.Masks, texture);
    index.ResolvedPatterns = GatherImages(sections, index.Sections, skin_.Patterns, any);
    index_ = std::move(index);
}

int TsSkinManager::GetSkinIndex(const String &SectionName) const
{
    return FindSection(index_.Sections, GeneralData, SectionName);
}

namespace {

// Looks an image up in a section and then in its parents: Images holds the
// first image of each section and property. The section record at SkinIndex
// names the parent. A walk of more steps than the skin has sections has come
// back to a section already searched, and ends with -1.
template <class TRecords>
int SearchWithParents(const TsGeneralDataArray &Sections, const std::vector<int> &Parents, const TImageNames &Images,
                      const TRecords &Records, int SkinIndex, String Section, const String &PropName)
{
    for (std::size_t step = 0; SkinIndex >= 0 && !Section.empty() && step <= Sections.size(); ++step) {
        const int found = FindImage(Images, Records, Section, PropName);
        if (found >= 0)
            return found;
        if (SkinIndex >= int(Sections.size()))
            return -1;
        const String &parent = Sections[std::size_t(SkinIndex)].ParentClass;
        if (parent.empty() || parent == Section)
            return -1;
        SkinIndex = Parents[std::size_t(SkinIndex)];
        Section = parent;
    }
    return -1;
}

// A lookup of the section at SkinIndex by its own name comes from the images
// resolved for the property (at its first such lookup); any other walks the
// parents.
template <class TRecords>
int Lookup(const TsGeneralDataArray &Sections, const std::vector<int> &Parents, const std::vector<int> &NameOf,
           const TResolved &Resolved, const TImageNames &Images, const TRecords &Records, int SkinIndex,
           const String &Section, const String &PropName)
{
    if (Resolved.Ready && SkinIndex >= 0 && SkinIndex < int(Sections.size()) &&
        Sections[std::size_t(SkinIndex)].SectionName == Section && !Section.empty()) {
        const TResolved::THolder *holder = FindHolder(Resolved, Records, PropName);
        if (!holder)
            return -1; // no image of the kind has the property
        std::vector<int> &found = Resolved.Found[std::size_t(holder - Resolved.Holders.data())];
        if (found.empty())
            found = ResolveProperty(Sections, Parents, NameOf,
                                    std::span<const std::pair<int, int>>(Resolved.Held.data() + holder->First,
                                                                         holder->Count));
        return found[std::size_t(SkinIndex)];
    }
    return SearchWithParents(Sections, Parents, Images, Records, SkinIndex, Section, PropName);
}

} // namespace

int TsSkinManager::GetMaskIndex(int SkinIndex, const String &SectionName, const String &PropName) const
{
    return Lookup(GeneralData, index_.Parents, index_.NameOf, index_.ResolvedMasks, index_.Masks, skin_.Masks,
                  SkinIndex, SectionName, PropName);
}

int TsSkinManager::GetMaskIndex(const String &SectionName, const String &PropName) const
{
    if (SectionName.empty())
        return -1;
    return FindImage(index_.Masks, skin_.Masks, SectionName, PropName);
}

int TsSkinManager::GetTextureIndex(int SkinIndex, const String &SectionName, const String &PropName) const
{
    return Lookup(GeneralData, index_.Parents, index_.NameOf, index_.ResolvedTextures, index_.Textures, skin_.Masks,
                  SkinIndex, SectionName, PropName);
}

int TsSkinManager::GetPatternIndex(int SkinIndex, const String &SectionName, const String &PropName) const
{
    return Lookup(GeneralData, index_.Parents, index_.NameOf, index_.ResolvedPatterns, index_.Patterns,
                  skin_.Patterns, SkinIndex, SectionName, PropName);
}

bool TsSkinManager::IsValidSkinIndex(int Index) const
{
    return SkinData && Index >= 0 && Index < int(GeneralData.size());
}

bool TsSkinManager::IsValidImgIndex(int Index) const { return Index >= 0 && Index < int(Masks.size()); }

namespace {

// Counts of 0 and negative mask types are repaired in the mask itself before
// anything is divided by them.
void RepairCounts(TsMaskData &M)
{
    if (M.ImageCount < 1)
        M.ImageCount = 1;
    if (M.MaskType < 0)
        M.MaskType = 0;
}

} // namespace

TSize TsSkinManager::MaskSize(int MaskIndex)
{
    if (!IsValidImgIndex(MaskIndex))
        return TSize{0, 0};
    TsMaskData &m = skin_.Masks[std::size_t(MaskIndex)];
    if (m.Bmp)
        return TSize{m.Bmp->Width() / 3, m.Bmp->Height() / 2};
    RepairCounts(m);
    return TSize{LONG((std::int64_t(m.R.Right) - m.R.Left) / m.ImageCount),
                 LONG((std::int64_t(m.R.Bottom) - m.R.Top) / (std::int64_t(m.MaskType) + 1))};
}

namespace {

// One side of a mask's border: the side's own width, else the common border
// width, else a third of one state measured across (left/right) or down
// (top/bottom) the image.
int MaskSideWidth(TsMaskData &M, int TsMaskData::*Side, bool Across)
{
    if (M.*Side >= 1)
        return M.*Side;
    if (M.BorderWidth >= 1)
        return M.BorderWidth;
    RepairCounts(M);
    return Across ? ThirdOfState(std::int64_t(M.R.Right) - M.R.Left, M.ImageCount)
                  : ThirdOfState(std::int64_t(M.R.Bottom) - M.R.Top, std::int64_t(M.MaskType) + 1);
}

} // namespace

int TsSkinManager::MaskWidthLeft(int MaskIndex)
{
    return IsValidImgIndex(MaskIndex) ? MaskSideWidth(skin_.Masks[std::size_t(MaskIndex)], &TsMaskData::WL, true) : 0;
}

int TsSkinManager::MaskWidthRight(int MaskIndex)
{
    return IsValidImgIndex(MaskIndex) ? MaskSideWidth(skin_.Masks[std::size_t(MaskIndex)], &TsMaskData::WR, true) : 0;
}

int TsSkinManager::MaskWidthTop(int MaskIndex)
{
    return IsValidImgIndex(MaskIndex) ? MaskSideWidth(skin_.Masks[std::size_t(MaskIndex)], &TsMaskData::WT, false) : 0;
}

int TsSkinManager::MaskWidthBottom(int MaskIndex)
{
    return IsValidImgIndex(MaskIndex) ? MaskSideWidth(skin_.Masks[std::size_t(MaskIndex)], &TsMaskData::WB, false) : 0;
}

namespace {

const TsGeneralData *GlobalInfo(const TsSkinManager *M)
{
    if (M->GlobalInfoIndex < 0 || M->GlobalInfoIndex >= int(M->GeneralData.size()))
        return nullptr;
    return &M->GeneralData[std::size_t(M->GlobalInfoIndex)];
}

} // namespace

TColor TsSkinManager::GetGlobalColor() const
{
    const TsGeneralData *g = GlobalInfo(this);
    return ColorToRGB(g ? g->Color : clBtnFace);
}

TColor TsSkinManager::GetGlobalFontColor() const
{
    const TsGeneralData *g = GlobalInfo(this);
    return g ? ColorToRGB(g->FontColor[0]) : clFuchsia;
}

TColor TsSkinManager::GetActiveEditColor() const
{
    const TsGeneralData *g = GlobalInfo(this);
    return ColorToRGB(g ? g->HotColor : clWindow);
}

TColor TsSkinManager::GetActiveEditFontColor() const
{
    const TsGeneralData *g = GlobalInfo(this);
    return g ? ColorToRGB(g->HotFontColor[0]) : clFuchsia;
}

TColor TsSkinManager::GetHighLightColor() const
{
    const int i = GetSkinIndex("MENUITEM");
    if (i >= 0) {
        const TColor c = GeneralData[std::size_t(i)].HotColor;
        if (c != -1 && c != 0xFF00FF && c != 0xFFFFFF)
            return ColorToRGB(c);
    }
    return clHighlight;
}

TColor TsSkinManager::GetHighLightFontColor() const
{
    const int i = GetSkinIndex("MENUITEM");
    if (i >= 0) {
        const TsGeneralData &g = GeneralData[std::size_t(i)];
        const TColor f = g.HotFontColor[0], c = g.HotColor;
        if (f != -1 && f != 0xFF00FF && f != 0xFFFFFF && f != 0 && c != -1 && c != 0xFF00FF && c != 0xFFFFFF)
            return ColorToRGB(f);
    }
    return clHighlightText;
}

namespace {

using TM = TsSkinManager;
using TIndexField = short TsSkinManager::*;

// The images of the general section kept as constant indexes.
const struct {
    const char *Prop;
    TIndexField Field;
} GlobalInfoMasks[] = {
    {"BOXCHECKED", &TM::CheckBoxChecked},
    {"BOXUNCHECKED", &TM::CheckBoxUnchecked},
    {"BOXGRAYED", &TM::CheckBoxGrayed},
    {"RADIOCHECKED", &TM::RadioButtonChecked},
    {"RADIOUNCHECKED", &TM::RadioButtonUnchecked},
    {"RADIOGRAYED", &TM::RadioButtonGrayed},
    {"SMALLCHECKED", &TM::SmallBoxChecked},
    {"SMALLUNCHECKED", &TM::SmallBoxUnchecked},
    {"SMALLGRAYED", &TM::SmallBoxGrayed},
};

// The property of each image a control section keeps, in the order of
// TControlSection::Fields.
const char *const ControlSectionProps[] = {"BORDERSMASK", "GLYPHMASK", "PATTERN", "HOTPATTERN"};

// A control section and where its index and its images' indexes are kept
// (nullptr: that image is not kept).
const struct TControlSection {
    const char *Name;
    TIndexField Index;
    TIndexField Fields[4];
} ControlSections[] = {
    {"TABTOP", &TM::TabTopIndex, {&TM::TabTopMask}},
    {"TABBOTTOM", &TM::TabBottomIndex, {&TM::TabBottomMask}},
    {"TABLEFT", &TM::TabLeftIndex, {&TM::TabLeftMask}},
    {"TABRIGHT", &TM::TabRightIndex, {&TM::TabRightMask}},
    {"SCROLLBTNTOP",
     &TM::ScrollBtnTopIndex,
     {&TM::ScrollBtnTopMask, &TM::ScrollBtnTopGlyph, &TM::ScrollBtnTopTexture, &TM::ScrollBtnTopHotTexture}},
    {"SCROLLBTNBOTTOM",
     &TM::ScrollBtnBottomIndex,
     {&TM::ScrollBtnBottomMask, &TM::ScrollBtnBottomGlyph, &TM::ScrollBtnBottomTexture, &TM::ScrollBtnBottomHotTexture}},
    {"SCROLLBTNLEFT",
     &TM::ScrollBtnLeftIndex,
     {&TM::ScrollBtnLeftMask, &TM::ScrollBtnLeftGlyph, &TM::ScrollBtnLeftTexture, &TM::ScrollBtnLeftHotTexture}},
    {"SCROLLBTNRIGHT",
     &TM::ScrollBtnRightIndex,
     {&TM::ScrollBtnRightMask, &TM::ScrollBtnRightGlyph, &TM::ScrollBtnRightTexture, &TM::ScrollBtnRightHotTexture}},
    {"SCROLLSLIDERV",
     &TM::ScrollSliderVIndex,
     {&TM::ScrollSliderVMask, &TM::ScrollSliderVGlyph, &TM::ScrollSliderVTexture, &TM::ScrollSliderVHotTexture}},
    {"SCROLLSLIDERH",
     &TM::ScrollSliderHIndex,
     {&TM::ScrollSliderHMask, &TM::ScrollSliderHGlyph, &TM::ScrollSliderHTexture, &TM::ScrollSliderHHotTexture}},
    {"SCROLLBAR1H",
     &TM::ScrollBar1HIndex,
     {&TM::ScrollBar1HMask, nullptr, &TM::ScrollBar1HTexture, &TM::ScrollBar1HHotTexture}},
    {"SCROLLBAR1V",
     &TM::ScrollBar1VIndex,
     {&TM::ScrollBar1VMask, nullptr, &TM::ScrollBar1VTexture, &TM::ScrollBar1VHotTexture}},
    {"SCROLLBAR2H",
     &TM::ScrollBar2HIndex,
     {&TM::ScrollBar2HMask, nullptr, &TM::ScrollBar2HTexture, &TM::ScrollBar2HHotTexture}},
    {"SCROLLBAR2V",
     &TM::ScrollBar2VIndex,
     {&TM::ScrollBar2VMask, nullptr, &TM::ScrollBar2VTexture, &TM::ScrollBar2VHotTexture}},
};

} // namespace

void TsSkinManager::InitConstantIndexes()
{
    GlobalInfoIndex = short(GetSkinIndex("GLOBALINFO"));
    for (const auto &m : GlobalInfoMasks)
        this->*m.Field = short(GetMaskIndex(GlobalInfoIndex, "GLOBALINFO", m.Prop));
    for (const TControlSection &c : ControlSections) {
        this->*c.Index = short(GetSkinIndex(c.Name));
        for (int k = 0; k < 4; ++k)
            if (c.Fields[k])
                this->*c.Fields[k] = short(GetMaskIndex(this->*c.Index, c.Name, ControlSectionProps[k]));
    }

    ComboBtnIndex = GetSkinIndex("COMBOBTN");
    ComboBtnBorder = GetMaskIndex("COMBOBTN", "BORDERSMASK");
    ComboBtnTexture = GetTextureIndex(ComboBtnIndex, "COMBOBTN", "PATTERN");
    ComboBtnHotTexture = GetTextureIndex(ComboBtnIndex, "COMBOBTN", "HOTPATTERN");
    ComboGlyph = GetMaskIndex("COMBOBOX", "GLYPHMASK");
}
