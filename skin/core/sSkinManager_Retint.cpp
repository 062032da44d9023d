// sSkinManager: re-tinting the loaded skin (hue, saturation, brightness), and
// replacing one image of the shown skin.
#include "sSkinManager_Load.h"

#include <map>
#include <set>
#include "SysUtils.h"
#include "ekUtils.h"

using SkinRead::Holds;
using SkinRead::IsPatternKey;

namespace {

// A colour that a re-tint may change: a plain RGB value other than the key colour.
// -1 (no contour), 0xFF00FF (no colour), system colours and markers stay.
bool Retintable(TColor C) { return C >= 0 && C <= 0xFFFFFF && C != 0xFF00FF; }

template <typename F> void RetintColor(TColor &C, F Change)
{
    if (Retintable(C))
        C = Change(C);
}

template <typename F> void RetintBitmap(TBitmap *Bmp, bool KeepGrey, F Change)
{
    if (!Bmp || Bmp->Empty())
        return;
    if (Bmp->PixelFormat() != pf24bit)
        Bmp->SetPixelFormat(pf24bit);
    for (int y = 0; y < Bmp->Height(); ++y) {
        auto *p = static_cast<std::uint8_t *>(Bmp->ScanLine(y));
        for (int x = 0; x < Bmp->Width(); ++x, p += 3) {
            const std::uint8_t b = p[0], g = p[1], r = p[2];
            if (r == 255 && g == 0 && b == 255)
                continue;
            if (KeepGrey && r == g && g == b)
                continue;
            const TColor c = Change(TColor(r | g << 8 | b << 16));
            p[0] = std::uint8_t(c >> 16);
            p[1] = std::uint8_t(c >> 8);
            p[2] = std::uint8_t(c);
        }
    }
}

// Applies one per-colour change to everything the skin paints with: its
// bitmaps, the re-tinted properties of every section and, with GlobalColours,
// the skin's shadow and border colours.
template <typename F> void RetintSkin(TsLoadedSkin &Skin, bool KeepGrey, bool GlobalColours, F Change)
{
    RetintBitmap(Skin.MasterBitmap.get(), KeepGrey, Change);
    // Images naming one file share its bitmap: each bitmap changes once.
    std::set<const TBitmap *> retintedBitmaps;
    for (TsMaskData &mask : Skin.Masks)
        if (retintedBitmaps.insert(mask.Bmp.get()).second)
            RetintBitmap(mask.Bmp.get(), KeepGrey, Change);
    // Sections sharing a gradient go on sharing its re-tinted copy.
    std::map<const TsGradArray *, TsSharedGradient> retinted;
    auto retint = [&](TsSharedGradient &Gradient) {
        auto done = retinted.find(&Gradient.Get());
        if (done == retinted.end()) {
            TsGradArray copy = Gradient;
            for (TsGradPie &pie : copy) {
                RetintColor(pie.Color1, Change);
                RetintColor(pie.Color2, Change);
            }
            done = retinted.emplace(&Gradient.Get(), std::move(copy)).first;
        }
        Gradient = done->second;
    };
    for (TsGeneralData &g : Skin.GeneralData)
        for (const TsSectionProperty &p : SectionProperties()) {
            if (!p.Retinted)
                continue;
            switch (p.Kind) {
            case spColour: RetintColor(g.*std::get<std::int32_t TsGeneralData::*>(p.Record), Change); break;
            case spFontColours:
                for (TColor &c : g.*std::get<TColor(TsGeneralData::*)[5]>(p.Record))
                    RetintColor(c, Change);
                break;
            case spGradient: retint(g.*p.Parsed); break;
            default: break;
            }
        }
    if (GlobalColours) {
        RetintColor(Skin.Data.Shadow1.Color, Change);
        RetintColor(Skin.Data.BorderColor, Change);
    }
}

} // namespace

void SkinRead::RetintHue(TsLoadedSkin &Skin, int Value)
{
    if (Value != 0)
        RetintSkin(Skin, true, true, [Value](TColor c) { return ChangeHue(Value, c); });
}

void SkinRead::RetintSaturation(TsLoadedSkin &Skin, int Value)
{
    if (Value == 0)
        return;
    const int delta = int(-std::int64_t(Value) % 101);
    RetintSkin(Skin, true, true, [delta](TColor c) { return ChangeSaturation(c, delta); });
}

void SkinRead::RetintBrightness(TsLoadedSkin &Skin, int Value)
{
    if (Value != 0)
        RetintSkin(Skin, false, false, [Value](TColor c) { return ChangeBrightness(c, Value); });
}

void TsSkinManager::SetHueOffset(int Value)
{
    if (Value == hueOffset_)
        return;
    hueOffset_ = Value;
    ReloadSource();
}

void TsSkinManager::SetSaturation(int Value)
{
    if (Value == saturation_)
        return;
    saturation_ = Value;
    ReloadSource();
}

// Reads the shown skin again from where it came from, so a re-tint starts from
// the skin's own colours.
void TsSkinManager::ReloadSource()
{
    if (!skin_.Data.Active)
        return;
    TsLoadRollback rollback(*this, skinName_);
    if (source_ == ssPackedFile)
        ReloadPackedSkin();
    else
        ReloadSkin();
    rollback.Commit();
    if (!active_) {
        SendRemoveSkin();
        return;
    }
    // The new skin's data may be read as the old one's could.
    skin_.Data.Active = true;
    if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading))
        RepaintForms();
}

void ChangeSkinHue(TsSkinManager *SkinManager, int Value)
{
    if (SkinManager)
        SkinRead::RetintHue(SkinManager->skin_, Value);
}

void ChangeSkinSaturation(TsSkinManager *SkinManager, int Value)
{
    if (SkinManager)
        SkinRead::RetintSaturation(SkinManager->skin_, Value);
}

void ChangeSkinBrightness(TsSkinManager *SkinManager, int Value)
{
    if (SkinManager)
        SkinRead::RetintBrightness(SkinManager->skin_, Value);
}

bool ChangeImageInSkin(const String &SkinSection, const String &PropName, const String &FileName,
                       TsSkinManager *SkinManager)
{
    if (!SkinManager)
        return false;
    // Images come and go here: the name index follows.
    struct Reindex {
        TsSkinManager &M;
        ~Reindex() { M.IndexSkin(); }
    } reindex{*SkinManager};
    if (!SkinManager->skin_.Data.Active || SkinSection.empty() || PropName.empty() ||
        FileName.empty() || !FileExists(FileName))
        return false;
    const String prop = UpperCase(PropName);
    TsMaskArray &masks = SkinManager->skin_.Masks;
    TsPatternArray &patterns = SkinManager->skin_.Patterns;
    auto findMask = [&]() -> int {
        for (std::size_t i = 0; i < masks.size(); ++i)
            if (masks[i].SectionName == SkinSection && masks[i].PropertyName == prop)
                return int(i);
        return -1;
    };
    auto findPattern = [&]() -> int {
        for (std::size_t i = 0; i < patterns.size(); ++i)
            if (patterns[i].SectionName == SkinSection && patterns[i].PropertyName == prop)
                return int(i);
        return -1;
    };
    // Removal moves the last element into the removed one's place.
    auto removeMask = [&](int i) {
        masks[std::size_t(i)] = std::move(masks.back());
        masks.pop_back();
    };
    auto removePattern = [&](int i) {
        patterns[std::size_t(i)] = std::move(patterns.back());
        patterns.pop_back();
    };
    // The image gets a bitmap of its own: the one it had may be shared with
    // other images of the same file.
    auto ownBitmap = [](TsMaskData &m, const String &File) {
        auto bmp = std::make_shared<TBitmap>();
        bmp->LoadFromFile(File);
        m.Bmp = std::move(bmp);
        m.R = TRect{0, 0, m.Bmp->Width(), m.Bmp->Height()};
    };

    if (!IsPatternKey(prop)) {
        if (!Holds(FileName, ".BMP"))
            return false;
        const int i = findMask();
        if (i < 0)
            return false;
        ownBitmap(masks[std::size_t(i)], FileName);
        return true;
    }
    const String file = UpperCase(FileName);
    if (Holds(file, ".BMP")) {
        int i = findMask();
        if (i >= 0) {
            ownBitmap(masks[std::size_t(i)], FileName);
        } else {
            TsMaskData m;
            m.SectionName = SkinSection;
            m.PropertyName = prop;
            m.ImageCount = 1;
            m.ImgType = itisaTexture;
            m.Manager = SkinManager;
            masks.push_back(std::move(m));
            ownBitmap(masks.back(), FileName);
            if (masks.back().Bmp->Empty()) {
                removeMask(int(masks.size()) - 1);
                return false;
            }
        }
        const int p = findPattern();
        if (p >= 0)
            removePattern(p);
        return true;
    }
    int p = findPattern();
    if (p >= 0) {
        patterns[std::size_t(p)].Image->LoadFromFile(FileName);
    } else {
        patterns.push_back(TsPatternData{std::make_unique<TJPEGImage>(), SkinSection, prop});
        patterns.back().Image->LoadFromFile(FileName);
        if (patterns.back().Image->Empty()) {
            removePattern(int(patterns.size()) - 1);
            return false;
        }
    }
    const int i = findMask();
    if (i >= 0)
        removeMask(i);
    return true;
}
