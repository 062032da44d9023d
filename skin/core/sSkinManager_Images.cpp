// sSkinManager: the skin's images (borders, textures and glyphs on the master
// bitmap or in bitmaps of their own) and its JPEG patterns.
#include "sSkinManager_Load.h"

#include <algorithm>
#include "SysUtils.h"
#include "ekUtils.h"

using SkinRead::Holds;
using SkinRead::IsPatternKey;
using SkinRead::ThirdOfState;
using SkinRead::Columns;
using SkinRead::GlyphValueLength;
using SkinRead::BorderValueLength;
using SkinRead::TextureValueLength;

namespace {

// A JPEG texture smaller than this many pixels is drawn once into a bitmap.
constexpr std::int64_t SmallTexturePixels = 90000;

void ComputedWidths(TsMaskData &M)
{
    M.WL = M.WR = ThirdOfState(std::int64_t(M.R.Right) - M.R.Left, M.ImageCount);
    M.WT = M.WB = ThirdOfState(std::int64_t(M.R.Bottom) - M.R.Top, std::int64_t(M.MaskType) + 1);
}

// Images that give no widths take the border width on every side, or else the
// computed third of a state.
void ZeroBorderRule(TsMaskData &M)
{
    if (std::int64_t(M.WL) + M.WT + M.WR + M.WB != 0)
        return;
    if (M.BorderWidth != 0)
        M.WL = M.WT = M.WR = M.WB = M.BorderWidth;
    else
        ComputedWidths(M);
}

// Keeps an area of the master bitmap inside it; false when nothing of it is left.
bool ClipToMaster(TsMaskData &M, const TBitmap *Master)
{
    const int w = Master ? Master->Width() : 0;
    const int h = Master ? Master->Height() : 0;
    M.R.Left = std::max<LONG>(M.R.Left, 0);
    M.R.Top = std::max<LONG>(M.R.Top, 0);
    M.R.Right = std::min<LONG>(M.R.Right, w);
    M.R.Bottom = std::min<LONG>(M.R.Bottom, h);
    return M.R.Right > M.R.Left && M.R.Bottom > M.R.Top;
}

// The "#" form: "#(Left,Top,Right,Bottom),ImageCount,MaskType[,BorderWidth[,StretchMode]]".
TsMaskData HashImage(const String &Section, const String &Key, const String &V)
{
    const TekCharSet outer{' ', '(', ')'}, inner{' ', ','};
    const String rect = ExtractWord(2, V, outer), numbers = ExtractWord(3, V, outer);
    TsMaskData m;
    m.SectionName = UpperCase(Section);
    m.PropertyName = UpperCase(Key);
    m.R = TRect{StrToInt(ExtractWord(1, rect, inner)), StrToInt(ExtractWord(2, rect, inner)),
                StrToInt(ExtractWord(3, rect, inner)), StrToInt(ExtractWord(4, rect, inner))};
    m.ImageCount = std::max(StrToInt(ExtractWord(1, numbers, inner)), 1);
    m.MaskType = std::max(StrToInt(ExtractWord(2, numbers, inner)), 0);
    const String bw = ExtractWord(3, numbers, inner);
    m.BorderWidth = bw.empty() ? 0 : std::max(StrToInt(bw), 0);
    if (IsPatternKey(m.PropertyName)) {
        m.ImgType = itisaTexture;
        m.StretchMode = 0;
    } else {
        const String sm = ExtractWord(4, numbers, inner);
        m.StretchMode = sm.empty() ? 1 : StrToInt(sm);
    }
    return m;
}

bool IsJpegName(const String &UpperName) { return Holds(UpperName, ".JPG") || Holds(UpperName, ".JPEG"); }

// The common sections of a manager as an ini object (nothing is written to disk).
std::unique_ptr<TMemIniFile> CommonIni(TsSkinManager &M)
{
    if (M.CommonSections()->Count() == 0)
        return nullptr;
    auto ini = std::make_unique<TMemIniFile>("");
    ini->SetStrings(M.CommonSections());
    return ini;
}

} // namespace

void TsSkinLoad::AddMask(TsMaskData &&M)
{
    // The counts of states and mask rows are at most MaxImageStates, so the
    // painters' sums and products of them (MaskType + 1, 3 * ImageCount)
    // stay far inside the integer range.
    M.ImageCount = std::clamp(M.ImageCount, 1, MaxImageStates);
    M.MaskType = std::clamp(M.MaskType, 0, MaxImageStates);
    // Border widths stay within one state, so a nine-slice never reaches
    // beyond the image's rectangle, and so does a border width.
    const std::int64_t stateW = (std::int64_t(M.R.Right) - M.R.Left) / std::max(M.ImageCount, 1);
    const std::int64_t stateH = (std::int64_t(M.R.Bottom) - M.R.Top) / (std::int64_t(std::max(M.MaskType, 0)) + 1);
    auto clamp = [](int &W, std::int64_t Max) { W = int(std::clamp<std::int64_t>(W, 0, std::max<std::int64_t>(Max, 0))); };
    clamp(M.WL, stateW);
    clamp(M.WR, stateW);
    clamp(M.WT, stateH);
    clamp(M.WB, stateH);
    clamp(M.BorderWidth, std::max(stateW, stateH));
    M.Manager = &manager_;
    skin_.Masks.push_back(std::move(M));
}

// The "#" form: an area of the master bitmap (none without a master).
void TsSkinLoad::AddHashMask(const String &Section, const String &Key, const String &V)
{
    TsMaskData m = HashImage(Section, Key, V);
    if (!ClipToMaster(m, skin_.MasterBitmap.get()))
        return;
    ZeroBorderRule(m);
    AddMask(std::move(m));
}

// A value naming a .BMP file: three states side by side with their opacity
// mask below, the border widths a third of a state.
void TsSkinLoad::AddBmpFileMask(const String &Section, const String &Key, const String &UpperName, bool FileOnly)
{
    std::shared_ptr<TBitmap> bmp = SharedBitmap(UpperName, FileOnly, true);
    if (!bmp || bmp->Width() <= 0)
        return;
    TsMaskData m;
    m.SectionName = UpperCase(Section);
    m.PropertyName = UpperCase(Key);
    m.ImageCount = 3;
    m.MaskType = 1;
    m.R = TRect{0, 0, bmp->Width(), bmp->Height()};
    ComputedWidths(m);
    m.Bmp = std::move(bmp);
    AddMask(std::move(m));
}

// A value naming a JPEG file with a picture in it; nullptr for anything else.
std::shared_ptr<TJPEGImage> TsSkinLoad::LoadJpegValue(const String &UpperValue, bool FileOnly)
{
    if (!IsJpegName(UpperValue))
        return nullptr;
    std::shared_ptr<TJPEGImage> jpeg = SharedJpeg(UpperValue, FileOnly);
    if (!jpeg || jpeg->Width() <= 0)
        return nullptr;
    return jpeg;
}

// The texture bitmap of a small JPEG (its decoded pixels, pf24bit): one copy
// however many values name the file.
std::shared_ptr<TBitmap> TsSkinLoad::SmallTexture(const String &UpperValue, const TJPEGImage &Jpeg)
{
    TImageSource source;
    if (!FindImage(UpperValue, false, source))
        return nullptr;
    TDecoded &d = Decoded(source);
    if (!d.Texture) {
        TDecodeBudget::Charge(std::uint64_t(Jpeg.Width()) * std::uint64_t(Jpeg.Height()), "A texture");
        d.Texture = std::make_shared<TBitmap>();
        d.Texture->Assign(Jpeg.Bitmap());
    }
    return d.Texture;
}

void TsSkinLoad::LoadAllMasks()
{
    if (!options_) {
        LoadStoredItemMasks();
        return;
    }
    TMemIniFile &options = *options_;
    std::unique_ptr<TBitmap> &master = skin_.MasterBitmap;
    const String masterName = options.ReadString("GLOBALINFO", "MASTERBITMAP", "");
    if (!masterName.empty())
        master = LoadBitmap(masterName, false);
    if (!master)
        master = std::make_unique<TBitmap>();
    master->SetPixelFormat(pf24bit);
    master->SetTransparent(true);
    master->SetTransparentColor(clFuchsia);

    options.ForEachValue([&](std::string_view s, std::string_view key, std::string_view v) {
        if (s == "GLOBALINFO" && key == "MASTERBITMAP")
            return;
        if (v.empty())
            return;
        // Most values are numbers: the record is made for an image value.
        const char kind = v[0];
        if (kind != '@' && kind != '^' && kind != '~' && kind != '!') {
            // A file name has a dot.
            if (Holds(v, "#") && v != "#")
                AddHashMask(String(s), String(key), String(v));
            else if (v.find('.') != String::npos && Holds(UpperCase(String(v)), ".BMP"))
                AddBmpFileMask(String(s), String(key), UpperCase(String(v)), false);
            return;
        }
        TsMaskData m;
        m.SectionName = s;
        m.PropertyName = key;
        switch (kind) {
        case '@':
            if (v.size() < GlyphValueLength)
                return;
            m.R = TRect{Columns(v, 2, 5), Columns(v, 7, 10), Columns(v, 12, 15), Columns(v, 17, 20)};
            m.ImageCount = Columns(v, 22, 22);
            m.MaskType = Columns(v, 24, 24);
            m.ImgType = itisaGlyph;
            if (m.ImageCount < 1 || !ClipToMaster(m, master.get()))
                return;
            AddMask(std::move(m));
            break;
        case '^':
            if (v.size() < BorderValueLength)
                return;
            m.R = TRect{Columns(v, 2, 5), Columns(v, 7, 10), Columns(v, 12, 15), Columns(v, 17, 20)};
            m.WL = Columns(v, 22, 25);
            m.WT = Columns(v, 27, 30);
            m.WR = Columns(v, 32, 35);
            m.WB = Columns(v, 37, 40);
            m.ImageCount = Columns(v, 42, 42);
            m.MaskType = Columns(v, 44, 44);
            m.StretchMode = Columns(v, 46, 46);
            m.BorderWidth = Columns(v, 48, 48);
            m.ImgType = itisaBorder;
            if (m.ImageCount < 1 || !ClipToMaster(m, master.get()))
                return;
            ZeroBorderRule(m);
            AddMask(std::move(m));
            break;
        case '~':
            if (v.size() < TextureValueLength)
                return;
            m.R = TRect{Columns(v, 2, 5), Columns(v, 7, 10), Columns(v, 12, 15), Columns(v, 17, 20)};
            m.StretchMode = Columns(v, 22, 23);
            m.MaskType = v.size() > 24 ? Columns(v, 25, 25) : 0;
            m.ImageCount = 1;
            m.ImgType = itisaTexture;
            if (!ClipToMaster(m, master.get()))
                return;
            AddMask(std::move(m));
            break;
        case '!': {
            const TekCharSet bang{'!'};
            const String words(v);
            const String file = ExtractWord(1, words, bang);
            if (!Holds(file, ".BMP"))
                return;
            // An image type outside the table counts as missing: a border. A
            // texture keeps the bitmap as it was decoded; the others take it widened.
            const int type = StrToInt(ExtractWord(4, words, bang));
            m.ImgType = (type >= 0 && type <= 2) ? ekImgTypes[type] : itisaBorder;
            std::shared_ptr<TBitmap> bmp = SharedBitmap(file, false, m.ImgType != itisaTexture);
            if (!bmp || bmp->Width() <= 0)
                return;
            m.R = TRect{0, 0, bmp->Width(), bmp->Height()};
            m.ImageCount = StrToInt(ExtractWord(2, words, bang));
            m.MaskType = StrToInt(ExtractWord(3, words, bang));
            if (m.ImageCount < 1 || m.MaskType < 0)
                return;
            if (WordCount(words, bang) > 4) {
                m.WL = StrToInt(ExtractWord(5, words, bang));
                m.WT = StrToInt(ExtractWord(6, words, bang));
                m.WR = StrToInt(ExtractWord(7, words, bang));
                m.WB = StrToInt(ExtractWord(8, words, bang));
            } else {
                ComputedWidths(m);
            }
            m.Bmp = std::move(bmp);
            AddMask(std::move(m));
            break;
        }
        }
    });
    MergeCommonMasks();
}

void TsSkinLoad::LoadStoredItemMasks()
{
    if (!items_)
        return;
    std::unique_ptr<TBitmap> &master = skin_.MasterBitmap;
    if (items_->MasterBitmap() && !items_->MasterBitmap()->Empty()) {
        master = std::make_unique<TBitmap>();
        master->Assign(items_->MasterBitmap());
        master->SetTransparent(true);
        master->SetTransparentColor(clFuchsia);
        master->SetPixelFormat(pf24bit);
    }
    TsSkinImages *images = items_->Images();
    for (int i = 0; i < images->Count(); ++i) {
        TsSkinImage *item = images->GetItem(i);
        TsMaskData m;
        const bool own = item->Image() && !item->Image()->Empty() && !item->Name().empty();
        if (own) {
            m.Bmp = std::make_unique<TBitmap>();
            m.Bmp->Assign(item->Image());
            m.Bmp->SetPixelFormat(pf24bit);
            m.R = TRect{0, 0, m.Bmp->Width(), m.Bmp->Height()};
        } else {
            m.R = TRect{item->Left, item->Top, item->Right, item->Bottom};
        }
        m.SectionName = UpperCase(item->SectionName());
        m.PropertyName = UpperCase(item->PropertyName());
        m.ImageCount = item->ImageCount;
        m.MaskType = item->MaskType;
        if (m.ImageCount == 0) {
            m.ImageCount = 3;
            m.MaskType = 1;
        }
        m.BorderWidth = item->BorderWidth;
        if (IsPatternKey(m.PropertyName)) {
            m.ImgType = itisaTexture;
            m.StretchMode = item->ImgType == itisaTexture ? item->StretchMode : 0;
        } else {
            m.ImgType = item->ImgType;
            m.StretchMode = item->StretchMode;
        }
        m.WL = item->WL;
        m.WT = item->WT;
        m.WR = item->WR;
        m.WB = item->WB;
        // Counts below one and negative mask types would divide by zero later;
        // an area must lie inside the master bitmap.
        if (m.ImageCount < 1 || m.MaskType < 0 || (!own && !ClipToMaster(m, master.get())))
            continue;
        ZeroBorderRule(m);
        AddMask(std::move(m));
    }
    MergeCommonMasks();
}

void TsSkinLoad::MergeCommonMasks()
{
    std::unique_ptr<TMemIniFile> ini = CommonIni(manager_);
    if (!ini)
        return;
    // Taken as the same values in a skin's own options would be.
    ini->ForEachValue([&](std::string_view s, std::string_view key, std::string_view v) {
        if (UpperCase(String(s)) == "GLOBALINFO")
            return;
        if (Holds(v, "#") && v != "#")
            AddHashMask(String(s), String(key), String(v));
        else if (Holds(UpperCase(String(v)), ".BMP"))
            AddBmpFileMask(String(s), String(key), UpperCase(String(v)), true);
    });
}

void TsSkinLoad::LoadAllPatterns()
{
    if (!options_) {
        LoadStoredItemPatterns();
        return;
    }
    TMemIniFile &options = *options_;
    // Each file is decoded once; each value naming it takes a copy, which
    // shares the decoded picture and the bytes.
    options.ForEachValue([&](std::string_view s, std::string_view key, std::string_view v) {
        // A file name has a dot: most values are numbers.
        if (v.find('.') == String::npos)
            return;
        const String value = UpperCase(String(v));
        std::shared_ptr<TJPEGImage> decoded = LoadJpegValue(value, false);
        if (!decoded)
            return;
        auto jpeg = std::make_unique<TJPEGImage>();
        jpeg->Assign(decoded.get());
        const int w = jpeg->Width(), h = jpeg->Height();
        if (std::int64_t(w) * h < SmallTexturePixels) {
            // Small textures are tiled from a bitmap: the decoded pixels
            // (pf24bit), copied once for all the values naming the file.
            TsMaskData m;
            m.Bmp = SmallTexture(value, *jpeg);
            m.SectionName = UpperCase(String(s));
            m.PropertyName = UpperCase(String(key));
            m.ImgType = itisaTexture;
            m.ImageCount = 1;
            m.R = TRect{0, 0, w, h};
            AddMask(std::move(m));
        } else {
            skin_.Patterns.push_back(TsPatternData{std::move(jpeg), UpperCase(String(s)), UpperCase(String(key))});
        }
    });
    MergeCommonPatterns();
}

void TsSkinLoad::LoadStoredItemPatterns()
{
    if (!items_)
        return;
    TsSkinPatterns *items = items_->Patterns();
    for (int i = 0; i < items->Count(); ++i) {
        TsSkinPattern *item = items->GetItem(i);
        TJPEGImage *source = item->Image();
        if (!source || source->Empty()) {
            source = nullptr;
            for (int j = 0; j < items->Count(); ++j) {
                TsSkinPattern *other = items->GetItem(j);
                if (other->Name() == item->Name() && other->Image() && !other->Image()->Empty()) {
                    source = other->Image();
                    break;
                }
            }
        }
        auto jpeg = std::make_unique<TJPEGImage>();
        if (source)
            jpeg->Assign(source);
        skin_.Patterns.push_back(
            TsPatternData{std::move(jpeg), UpperCase(item->SectionName()), UpperCase(item->PropertyName())});
    }
    MergeCommonPatterns();
}

void TsSkinLoad::MergeCommonPatterns()
{
    std::unique_ptr<TMemIniFile> ini = CommonIni(manager_);
    if (!ini)
        return;
    ini->ForEachValue([&](std::string_view s, std::string_view key, std::string_view v) {
        std::shared_ptr<TJPEGImage> decoded = LoadJpegValue(UpperCase(String(v)), true);
        if (!decoded)
            return;
        auto jpeg = std::make_unique<TJPEGImage>();
        jpeg->Assign(decoded.get());
        skin_.Patterns.push_back(TsPatternData{std::move(jpeg), UpperCase(String(s)), UpperCase(String(key))});
    });
}
