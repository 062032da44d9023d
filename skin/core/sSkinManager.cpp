#include "sSkinManager.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include "Forms.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "ekSkinPack.h"
#include "ekUtils.h"
#include "sGraphUtils.h"
#include "sSkinMenus.h"

TsSkinManager *DefaultManager = nullptr;
TMemIniFile *SkinFile = nullptr;
TekSkinConvertor *sc = nullptr;
OSVERSIONINFOA OSVersionInfo;
bool IsNT = false;
bool NonAutoUpdate = false;
bool UnPackedFirst = false;

namespace {

// The library's own window message and the two mouse commands the manager sends.
constexpr UINT VornicCmd = 0xA100;
constexpr WPARAM MouseEnterCmd = 29;
constexpr WPARAM MouseLeaveCmd = 30;

// The library's version text.
const char *const LibraryVersion = "1.0";

const char *const DefaultSkinDirectory = "c:\\Skins";

// A JPEG texture smaller than this many pixels is drawn once into a bitmap.
constexpr std::int64_t SmallTexturePixels = 90000;

struct OsVersionInit {
    OsVersionInit()
    {
        std::memset(&OSVersionInfo, 0, sizeof(OSVersionInfo));
        OSVersionInfo.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
        GetVersionExA(&OSVersionInfo);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
        IsNT = OSVersionInfo.dwPlatformId == VER_PLATFORM_WIN32_NT;
    }
} osVersionInit;

bool Holds(const String &S, const char *Part) { return S.find(Part) != String::npos; }

// The number written in the columns From..To (1-based, both included).
int Columns(const String &V, int From, int To)
{
    return StrToInt(V.substr(std::size_t(From - 1), std::size_t(To - From + 1)));
}

// Minimum lengths of the fixed-column image values.
constexpr std::size_t GlyphValueLength = 24;   // "@"
constexpr std::size_t BorderValueLength = 48;  // "^"
constexpr std::size_t TextureValueLength = 23; // "~" (the mask type in column 25 is optional)

// A third of one state on each side.
// (Counts come from untrusted numbers: the arithmetic is done in 64 bits.)
int ThirdOfState(std::int64_t Extent, std::int64_t States)
{
    return int(Extent / (3 * States));
}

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
bool ClipToMaster(TsMaskData &M, TBitmap *Master)
{
    const int w = Master ? Master->Width() : 0;
    const int h = Master ? Master->Height() : 0;
    M.R.Left = std::max<LONG>(M.R.Left, 0);
    M.R.Top = std::max<LONG>(M.R.Top, 0);
    M.R.Right = std::min<LONG>(M.R.Right, w);
    M.R.Bottom = std::min<LONG>(M.R.Bottom, h);
    return M.R.Right > M.R.Left && M.R.Bottom > M.R.Top;
}

bool IsPatternKey(const String &UpperKey) { return UpperKey == "PATTERN" || UpperKey == "HOTPATTERN"; }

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

// Applies one per-colour change to everything the loaded skin paints with.
template <typename F> void RetintSkin(TsSkinManager *M, bool KeepGrey, bool GlobalColours, F Change)
{
    RetintBitmap(M->MasterBitmap, KeepGrey, Change);
    for (TsMaskData &mask : M->Masks)
        RetintBitmap(mask.Bmp, KeepGrey, Change);
    for (TsGeneralData &g : M->GeneralData) {
        RetintColor(g.Color, Change);
        RetintColor(g.HotColor, Change);
        for (int i = 0; i < 5; ++i) {
            RetintColor(g.FontColor[i], Change);
            RetintColor(g.HotFontColor[i], Change);
        }
        for (TsGradPie &pie : g.GradientArray) {
            RetintColor(pie.Color1, Change);
            RetintColor(pie.Color2, Change);
        }
        for (TsGradPie &pie : g.HotGradientArray) {
            RetintColor(pie.Color1, Change);
            RetintColor(pie.Color2, Change);
        }
    }
    if (GlobalColours && M->SkinData) {
        RetintColor(M->SkinData->Shadow1Color, Change);
        RetintColor(M->SkinData->BorderColor, Change);
    }
}

// Keys, "=" and section headers of CommonSections lose their blanks; a value
// keeps its inner blanks and loses only those at its ends.
String CompactCommonLine(const String &Line)
{
    const std::size_t eq = Line.find('=');
    if (eq == String::npos)
        return DelChars(Line, ' ');
    return DelChars(Line.substr(0, eq), ' ') + "=" + DelRSpace(Line.substr(eq + 1));
}

// Owns the section lists that GetIniSections hands out.
struct IniSections {
    TStringList Names;
    explicit IniSections(TStrings *Lines) { GetIniSections(Lines, &Names); }
    ~IniSections()
    {
        for (int i = 0; i < Names.Count(); ++i)
            delete Names.Objects(i);
    }
};

// Frees the options and the convertor of a load, however it ends.
struct LoadScope {
    ~LoadScope()
    {
        FreeAndNil(SkinFile);
        FreeAndNil(sc);
    }
};

// Resets the "skin changing" flag when a load ends with an exception.
struct ChangingScope {
    ~ChangingScope() { aSkinChanging = false; }
};

TMemIniFile *NewIniFromStream(TStream *Stream)
{
    Stream->SetPosition(0);
    TStringList lines;
    lines.LoadFromStream(Stream);
    auto *ini = new TMemIniFile("");
    ini->SetStrings(&lines);
    return ini;
}

} // namespace

// ===========================================================================
// Stored skins
// ===========================================================================

template <typename Item> TPersistent *TsStoredSkinItems<Item>::GetOwner() { return owner_; }

TsSkinImage::TsSkinImage(TCollection *Collection) : TCollectionItem(Collection), image_(new TBitmap) {}

TsSkinImage::~TsSkinImage() { delete image_; }

void TsSkinImage::SetImage(TBitmap *Value) { image_->Assign(Value); }

void TsSkinImage::SetName(const String &Value)
{
    if (name_ != Value)
        name_ = Value;
}

TsSkinGeneral::TsSkinGeneral(TCollection *Collection) : TCollectionItem(Collection) {}

void TsSkinGeneral::SetName(const String &Value)
{
    if (name_ != Value)
        name_ = Value;
}

void TsSkinGeneral::Assign(TPersistent *Source)
{
    auto *s = dynamic_cast<TsSkinGeneral *>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    name_ = s->name_;
    sectionName_ = s->sectionName_;
    ShowFocus = s->ShowFocus;
    FadingEnabled = s->FadingEnabled;
    ShadowEnabled = s->ShadowEnabled;
    ShadowDontUse = s->ShadowDontUse;
    ShadowTransparency = s->ShadowTransparency;
    ShadowOffset = s->ShadowOffset;
    FadingIntervalIn = s->FadingIntervalIn;
    HotImagePercent = s->HotImagePercent;
    Transparency = s->Transparency;
    ShadowBlur = s->ShadowBlur;
    FadingIntervalOut = s->FadingIntervalOut;
    HotTransparency = s->HotTransparency;
    FadingIterations = s->FadingIterations;
    HotFontColor = s->HotFontColor;
    HotGradientPercent = s->HotGradientPercent;
    GradientPercent = s->GradientPercent;
    ImagePercent = s->ImagePercent;
    HotGradientData = s->HotGradientData;
    GradientData = s->GradientData;
    ParentClass = s->ParentClass;
    BorderColor2 = s->BorderColor2;
    HotColor = s->HotColor;
    ShadowColor = s->ShadowColor;
    Color = s->Color;
    BorderColor1 = s->BorderColor1;
    Bevel = s->Bevel;
    HotBevel = s->HotBevel;
    FontColor = s->FontColor;
    ReservedBoolean = s->ReservedBoolean;
}

TsSkinPattern::TsSkinPattern(TCollection *Collection) : TCollectionItem(Collection), image_(new TJPEGImage) {}

TsSkinPattern::~TsSkinPattern() { delete image_; }

void TsSkinPattern::SetImage(TJPEGImage *Value) { image_->Assign(Value); }

void TsSkinPattern::SetName(const String &Value)
{
    if (name_ != Value)
        name_ = Value;
}

TsStoredSkin::TsStoredSkin(TCollection *Collection)
    : TCollectionItem(Collection),
      images_(new TsSkinImages(this)),
      generalData_(new TsSkinGenerals(this)),
      patterns_(new TsSkinPatterns(this)),
      masterBitmap_(new TBitmap),
      packedData_(new TMemoryStream)
{
}

TsStoredSkin::~TsStoredSkin()
{
    delete images_;
    delete patterns_;
    delete generalData_;
    delete masterBitmap_;
    delete packedData_;
}

void TsStoredSkin::SetName(const String &Value)
{
    if (name_ != Value)
        name_ = Value;
}

void TsStoredSkin::ReadData(TStream *Stream) { packedData_->LoadFromStream(Stream); }

void TsStoredSkin::WriteData(TStream *Stream)
{
    if (packedData_->Size() > 0)
        Stream->WriteBuffer(packedData_->Memory(), packedData_->Size());
}

void TsStoredSkin::LoadFromIni(TsSkinGenerals *Generals, TMemIniFile *Ini)
{
    if (!Generals || !Ini)
        return;
    const String gi = "GLOBALINFO";
    double version = 0;
    TFormatSettings point = FormatSettings;
    point.DecimalSeparator = '.';
    if (!TryStrToFloat(Ini->ReadString(gi, "VERSION", ""), version, point))
        version = 0;
    Version = version;
    if (auto *collection = dynamic_cast<TsStoredSkins *>(Collection()))
        if (auto *manager = dynamic_cast<TsSkinManager *>(collection->GetOwner()))
            manager->SkinData->Version = version;
    Author = Ini->ReadString(gi, "AUTHOR", "");
    Description = Ini->ReadString(gi, "DESCRIPTION", "");
    Shadow1Color = Ini->ReadInteger(gi, "SHADOW1COLOR", 0);
    Shadow1Offset = Ini->ReadInteger(gi, "SHADOW1OFFSET", 0);
    Shadow1Blur = Ini->ReadInteger(gi, "SHADOW1BLUR", -1);
    Shadow1Transparency = Ini->ReadInteger(gi, "SHADOW1TRANSPARENCY", 0);
    BorderColor = Ini->ReadInteger(gi, "BORDERCOLOR", 0);

    // A key missing in a section comes from its parents; a chain that comes
    // back to a section already on it ends there.
    auto inherited = [Ini](const String &Section, const String &Key, const String &Missing) {
        std::vector<String> chain;
        String s = Section;
        for (;;) {
            chain.push_back(UpperCase(s));
            String v = Ini->ReadString(s, Key, Missing);
            if (v != Missing)
                return v;
            String p = Ini->ReadString(s, "PARENTCLASS", "?");
            if (p.empty() || p == "?" || p == s ||
                std::find(chain.begin(), chain.end(), UpperCase(p)) != chain.end())
                return Missing;
            s = p;
        }
    };
    auto str = [&](const String &S, const String &K) { return inherited(S, K, "?"); };
    auto num = [&](const String &S, const String &K) {
        return StrToIntDef(inherited(S, K, "-1"), -1);
    };
    auto boolean = [&](const String &S, const String &K) { return UpperCase(str(S, K)) == "TRUE"; };
    auto bevel = [&](const String &S, const String &K) {
        const int b = num(S, K);
        return (b >= 0 && b <= 4) ? aControlBevels[b] : cbNone;
    };
    auto colours = [&](const String &S, const char *const Keys[5]) {
        String t;
        for (int i = 0; i < 5; ++i)
            t += (i ? " " : "") + IntToStr(num(S, Keys[i]));
        return t;
    };
    static const char *const fontKeys[5] = {"FONTCOLOR", "TCLEFT", "TCTOP", "TCRIGHT", "TCBOTTOM"};
    static const char *const hotFontKeys[5] = {"HOTFONTCOLOR", "HOTTCLEFT", "HOTTCTOP", "HOTTCRIGHT",
                                               "HOTTCBOTTOM"};

    TStringList sections;
    Ini->ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const String s = sections.Strings(i);
        auto *g = static_cast<TsSkinGeneral *>(Generals->Add());
        g->SetClassName(s);
        g->SetName(s);
        g->ParentClass = Ini->ReadString(s, "PARENTCLASS", "");
        g->Color = num(s, "COLOR");
        g->Bevel = bevel(s, "BEVEL");
        g->ShadowBlur = num(s, "SHADOWBLUR");
        g->ShadowColor = num(s, "SHADOWCOLOR");
        g->ShadowEnabled = boolean(s, "SHADOWENABLED");
        g->ReservedBoolean = boolean(s, "RESERVEDBOOLEAN");
        g->ShadowOffset = num(s, "SHADOWOFFSET");
        g->ShadowTransparency = num(s, "SHADOWTRANSPARENCY");
        g->FontColor = colours(s, fontKeys);
        g->HotFontColor = colours(s, hotFontKeys);
        g->Transparency = num(s, "TRANSPARENCY");
        g->GradientPercent = num(s, "GRADIENTPERCENT");
        g->GradientData = str(s, "GRADIENTDATA");
        g->ImagePercent = num(s, "IMAGEPERCENT");
        g->ShowFocus = boolean(s, "SHOWFOCUS");
        g->FadingEnabled = boolean(s, "FADINGENABLED");
        g->FadingIntervalIn = num(s, "FADINGINTERVALIN");
        g->FadingIntervalOut = num(s, "FADINGINTERVALOUT");
        g->FadingIterations = num(s, "FADINGITERATIONS");
        g->HotColor = num(s, "HOTCOLOR");
        g->HotTransparency = num(s, "HOTTRANSPARENCY");
        g->HotBevel = bevel(s, "HOTBEVEL");
        g->HotGradientPercent = num(s, "HOTGRADIENTPERCENT");
        g->HotGradientData = str(s, "HOTGRADIENTDATA");
        g->HotImagePercent = num(s, "HOTIMAGEPERCENT");
        g->BorderColor1 = num(s, "BORDERCOLOR1");
        g->BorderColor2 = num(s, "BORDERCOLOR2");
    }
}

void TsStoredSkin::LoadSkin(TMemIniFile *Ini)
{
    if (!Ini)
        return;
    generalData_->Add();
    LoadFromIni(generalData_, Ini);
    images_->Clear();
    patterns_->Clear();

    const String folder = ExtractFilePath(Ini->FileName());
    auto path = [&](const String &Name) { return Holds(Name, ":") ? Name : folder + Name; };

    const String master = Ini->ReadString("GLOBALINFO", "MASTERBITMAP", "");
    if (!master.empty() && FileExists(path(master)))
        masterBitmap_->LoadFromFile(path(master));

    TStringList sections, keys;
    Ini->ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const String s = sections.Strings(i);
        Ini->ReadSection(s, &keys);
        for (int k = 0; k < keys.Count(); ++k) {
            const String key = keys.Strings(k);
            const String v = Ini->ReadString(s, key, "");
            const String upper = UpperCase(v);
            if (IsPatternKey(UpperCase(key)) &&
                (upper.ends_with(".JPG") || upper.ends_with(".JPEG"))) {
                if (!FileExists(path(v)))
                    continue;
                auto *p = static_cast<TsSkinPattern *>(patterns_->Add());
                p->SetClassName(s);
                p->SetPropertyName(key);
                p->SetName(v);
                p->Image()->LoadFromFile(path(v));
                continue;
            }
            if (v.empty() || (s == "GLOBALINFO" && key == "MASTERBITMAP"))
                continue;
            const char first = v[0];
            const bool masterArea = (first == '@' && v.size() >= GlyphValueLength) ||
                                    (first == '^' && v.size() >= BorderValueLength) ||
                                    (first == '~' && v.size() >= TextureValueLength) ||
                                    (first != '!' && Holds(v, "#") && v != "#");
            const bool ownFile = (first == '!' && Holds(v, ".BMP")) ||
                                 (first != '@' && first != '^' && first != '~' && first != '!' &&
                                  !Holds(v, "#") && Holds(upper, ".BMP"));
            if (!masterArea && !ownFile)
                continue;
            auto *item = static_cast<TsSkinImage *>(images_->Add());
            item->SetClassName(s);
            item->SetPropertyName(key);
            if (ownFile) {
                const TekCharSet bang{'!'};
                const String name = first == '!' ? ExtractWord(1, v, bang) : upper;
                item->SetName(name);
                if (FileExists(path(name)))
                    item->Image()->LoadFromFile(path(name));
                if (first == '!') {
                    item->ImageCount = StrToIntDef(ExtractWord(2, v, bang), 1);
                    item->MaskType = StrToIntDef(ExtractWord(3, v, bang), 0);
                    const int t = StrToIntDef(ExtractWord(4, v, bang), 0);
                    item->ImgType = (t >= 0 && t <= 2) ? ekImgTypes[t] : itisaBorder;
                } else {
                    item->ImageCount = 3;
                    item->MaskType = 1;
                }
                continue;
            }
            if (first == '@' || first == '^' || first == '~') {
                item->Left = Columns(v, 2, 5);
                item->Top = Columns(v, 7, 10);
                item->Right = Columns(v, 12, 15);
                item->Bottom = Columns(v, 17, 20);
            }
            if (first == '@') {
                item->ImageCount = Columns(v, 22, 22);
                item->MaskType = Columns(v, 24, 24);
                item->ImgType = itisaGlyph;
            } else if (first == '^') {
                item->WL = Columns(v, 22, 25);
                item->WT = Columns(v, 27, 30);
                item->WR = Columns(v, 32, 35);
                item->WB = Columns(v, 37, 40);
                item->ImageCount = Columns(v, 42, 42);
                item->MaskType = Columns(v, 44, 44);
                item->StretchMode = Columns(v, 46, 46);
                item->BorderWidth = Columns(v, 48, 48);
            } else if (first == '~') {
                item->StretchMode = Columns(v, 22, 23);
                item->MaskType = v.size() > 24 ? Columns(v, 25, 25) : 0;
                item->ImageCount = 1;
                item->ImgType = itisaTexture;
            } else {
                const TekCharSet outer{' ', '(', ')'}, inner{' ', ','};
                const String r = ExtractWord(2, v, outer), n = ExtractWord(3, v, outer);
                item->Left = StrToInt(ExtractWord(1, r, inner));
                item->Top = StrToInt(ExtractWord(2, r, inner));
                item->Right = StrToInt(ExtractWord(3, r, inner));
                item->Bottom = StrToInt(ExtractWord(4, r, inner));
                item->ImageCount = StrToInt(ExtractWord(1, n, inner));
                item->MaskType = StrToInt(ExtractWord(2, n, inner));
                item->BorderWidth = StrToIntDef(ExtractWord(3, n, inner), 0);
                item->StretchMode = StrToIntDef(ExtractWord(4, n, inner), 1);
                if (IsPatternKey(UpperCase(key)))
                    item->ImgType = itisaTexture;
            }
        }
    }
}

TsStoredSkins::TsStoredSkins(TsSkinManager *AOwner)
    : TCollection(CollectionItemClass<TsStoredSkin>()), owner_(AOwner)
{
}

TsStoredSkins::~TsStoredSkins() { owner_ = nullptr; }

TPersistent *TsStoredSkins::GetOwner() { return owner_; }

int TsStoredSkins::IndexOf(const String &Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->Name() == Name)
            return i;
    return -1;
}

// ===========================================================================
// Animation settings
// ===========================================================================

TekBtnEvents TekBtnEffects::Events() const
{
    TekBtnEvents result;
    for (TekAnimatEvent e : {aeMouseEnter, aeMouseLeave, aeMouseDown, aeMouseUp})
        if (GlobalAnimateEvents.Contains(e))
            result.Include(TekBtnEvent(e));
    return result;
}

void TekBtnEffects::SetEvents(TekBtnEvents Value)
{
    if (Value == events_)
        return;
    events_ = Value;
    if (Manager && Manager->IsDefault()) {
        TekAnimatEvents global;
        for (TekBtnEvent e : {beMouseEnter, beMouseLeave, beMouseDown, beMouseUp})
            if (Value.Contains(e))
                global.Include(TekAnimatEvent(e));
        GlobalAnimateEvents = global;
    }
}

TekAnimEffects::TekAnimEffects()
    : buttons_(new TekBtnEffects(Manager)),
      dialogShow_(new TekDialogShow),
      formShow_(new TekFormShow),
      skinChanging_(new TekSkinChanging),
      pageChange_(new TekPageChange)
{
}

TekAnimEffects::~TekAnimEffects()
{
    delete buttons_;
    delete dialogShow_;
    delete formShow_;
    delete pageChange_;
    delete skinChanging_;
}

// ===========================================================================
// The manager: construction and properties
// ===========================================================================

TsSkinManager::TsSkinManager(TComponent *AOwner)
    : TComponent(AOwner),
      SkinData(new TsSkinData),
      animEffects_(nullptr),
      commonSections_(nullptr),
      internalSkins_(nullptr),
      menuSupport_(nullptr)
{
    SkinData->Active = false;
    internalSkins_ = new TsStoredSkins(this);
    commonSections_ = new TStringList;
    menuSupport_ = new TekMenuSupport;
    animEffects_ = new TekAnimEffects;
    animEffects_->Manager = this;
    animEffects_->Buttons()->Manager = this;
    if (!DefaultManager) {
        DefaultManager = this;
        if (IsNT && !ComponentState().Contains(csDesigning) && Application) {
            Application->HookMainWindow(TWindowHook(this, &TsSkinManager::MainWindowHook));
            mainWindowHooked_ = true;
        }
    }
    active_ = true;
    SkinableMenus = new TsSkinableMenus(this);
}

TsSkinManager::~TsSkinManager()
{
    SetActive(false);
    delete animEffects_;
    delete internalSkins_;
    delete SkinableMenus;
    delete commonSections_;
    FreeAndNil(SkinData);
    delete menuSupport_;
    FreeJpegs();
    FreeBitmaps();
    // The hook goes with the manager that installed it, also when another
    // manager has become the default since: the application must never call
    // into a destroyed manager.
    if (mainWindowHooked_ && Application)
        Application->UnhookMainWindow(TWindowHook(this, &TsSkinManager::MainWindowHook));
    if (DefaultManager == this)
        DefaultManager = nullptr;
}

bool TsSkinManager::MainWindowHook(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_THEMECHANGED:
        // A theme change must not reach the framework: the skin draws everything.
        return true;
    case SM_DRAWMENUBORDER:
        // Without the background of an open popup there is nothing to shape.
        return MenuBGBmp != nullptr;
    case SM_DRAWMENUWNDBORDER:
        return true;
    default:
        return false;
    }
}

void TsSkinManager::AfterConstruction()
{
    TComponent::AfterConstruction();
    if (skinDirectory_.empty())
        skinDirectory_ = DefaultSkinDirectory;
}

void TsSkinManager::Loaded()
{
    TComponent::Loaded();
    if (skinDirectory_.empty())
        skinDirectory_ = DefaultSkinDirectory;
    if (menuSupport_->IcoLineSkin().empty())
        menuSupport_->SetIcoLineSkin("ICOLINE");
    if (active_ && !skinName_.empty())
        SendNewSkin();
}

bool TsSkinManager::IsDefault() const { return DefaultManager == this; }

void TsSkinManager::SetIsDefault(bool Value)
{
    if (!Value && DefaultManager)
        return;
    DefaultManager = this;
    if (active_) {
        SendNewSkin();
        RepaintForms();
    } else {
        SendRemoveSkin();
    }
}

void TsSkinManager::SetActive(bool Value)
{
    if (Value == active_)
        return;
    active_ = Value;
    if (!Value) {
        if (!ComponentState().Contains(csLoading))
            SendRemoveSkin();
        InitConstantIndexes();
    } else {
        SetSkinName(skinName_);
    }
}

void TsSkinManager::SetCommonSections(TStrings *Value)
{
    commonSections_->Assign(Value);
    for (int i = 0; i < commonSections_->Count(); ++i) {
        const String line = commonSections_->Strings(i);
        if (!line.empty() && line[0] != ';')
            commonSections_->SetStrings(i, CompactCommonLine(line));
    }
    SetSkinName(skinName_);
}

void TsSkinManager::SetBuiltInSkins(TsStoredSkins *Value) { internalSkins_->Assign(Value); }

void TsSkinManager::SetSkinDirectory(const String &Value)
{
    if (skinDirectory_ == Value)
        return;
    skinDirectory_ = Value;
    SkinData->SkinPath = GetFullSkinDirectory();
}

TekSkinInfo TsSkinManager::GetSkinInfo() const
{
    if (!SkinData->Active)
        return "N/A";
    TFormatSettings point = FormatSettings;
    point.DecimalSeparator = '.';
    return FloatToStr(SkinData->Version, point);
}

String TsSkinManager::GetVersion() const { return LibraryVersion; }

void TsSkinManager::SetSkinnedPopups(bool Value)
{
    if (Value == skinnedPopups_)
        return;
    skinnedPopups_ = Value;
    if (!ComponentState().Contains(csDesigning) && Value && SkinableMenus && IsDefault())
        SkinableMenus->UpdateMenus();
}

void TsSkinManager::SetActiveControl(HWND Wnd)
{
    if (Wnd == activeControl_)
        return;
    HWND previous = activeControl_;
    activeControl_ = Wnd;
    const LPARAM self = reinterpret_cast<LPARAM>(this);
    if (previous)
        SendMessageA(previous, VornicCmd, MouseLeaveCmd << 16, self);
    if (Wnd)
        SendMessageA(Wnd, VornicCmd, MouseEnterCmd << 16, self);
}

// ===========================================================================
// Re-tinting
// ===========================================================================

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
    if (!SkinData->Active)
        return;
    ChangingScope changing;
    aSkinChanging = true;
    if (source_ == ssPackedFile)
        ReloadPackedSkin();
    else
        ReloadSkin();
    if (!active_) {
        SendRemoveSkin();
        InitConstantIndexes();
        return;
    }
    if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading))
        RepaintForms();
}

void ChangeSkinHue(TsSkinManager *SkinManager, int Value)
{
    if (!SkinManager || Value == 0)
        return;
    RetintSkin(SkinManager, true, true, [Value](TColor c) { return ChangeHue(Value, c); });
}

void ChangeSkinSaturation(TsSkinManager *SkinManager, int Value)
{
    if (!SkinManager || Value == 0)
        return;
    const int delta = int(-std::int64_t(Value) % 101);
    RetintSkin(SkinManager, true, true, [delta](TColor c) { return ChangeSaturation(c, delta); });
}

void ChangeSkinBrightness(TsSkinManager *SkinManager, int Value)
{
    if (!SkinManager || Value == 0)
        return;
    RetintSkin(SkinManager, false, false, [Value](TColor c) { return ChangeBrightness(c, Value); });
}

bool ChangeImageInSkin(const String &SkinSection, const String &PropName, const String &FileName,
                       TsSkinManager *SkinManager)
{
    if (!SkinManager || !SkinManager->SkinData->Active || SkinSection.empty() || PropName.empty() ||
        FileName.empty() || !FileExists(FileName))
        return false;
    const String prop = UpperCase(PropName);
    TsMaskArray &masks = SkinManager->Masks;
    TsPatternArray &patterns = SkinManager->Patterns;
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
        delete masks[std::size_t(i)].Bmp;
        masks[std::size_t(i)] = std::move(masks.back());
        masks.pop_back();
    };
    auto removePattern = [&](int i) {
        delete patterns[std::size_t(i)].Image;
        patterns[std::size_t(i)] = std::move(patterns.back());
        patterns.pop_back();
    };
    auto ownBitmap = [](TsMaskData &m, const String &File) {
        if (!m.Bmp)
            m.Bmp = new TBitmap;
        m.Bmp->LoadFromFile(File);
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
        TsPatternData pattern;
        pattern.Image = new TJPEGImage;
        pattern.SectionName = SkinSection;
        pattern.PropertyName = prop;
        patterns.push_back(pattern);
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

// ===========================================================================
// Loading
// ===========================================================================

void TsSkinManager::SetSkinName(const String &Value)
{
    skinName_ = Value;
    if (!active_)
        return;
    OnBeforeChange(this);
    {
        ChangingScope changing;
        aSkinChanging = true;
        SkinData->Active = false;
        const String dir = NormalDir(skinDirectory_);
        if (UnPackedFirst && DirectoryExists(dir + Value))
            IsPacked = false;
        else
            IsPacked = FileExists(dir + Value + ".krp");
        if (IsPacked)
            ReloadPackedSkin();
        else
            ReloadSkin();
        if (!active_)
            SendRemoveSkin();
        else if (!NonAutoUpdate)
            SendNewSkin();
    }
    OnAfterChange(this);
}

void TsSkinManager::ReloadSkin()
{
    if (!active_)
        return;
    aSkinChanging = true;
    FreeAndNil(SkinFile);
    LoadScope scope;
    const String folder = GetFullSkinDirectory() + "\\" + skinName_ + "\\";
    if (FileExists(folder + "Options.dat")) {
        IsPacked = false;
        SkinFile = new TMemIniFile(folder + "Options.dat");
        SkinData->SkinPath = folder;
        source_ = ssFolder;
    } else {
        SkinData->SkinPath.clear();
        int i = internalSkins_->IndexOf(skinName_);
        if (i == -1 && internalSkins_->Count() > 0) {
            skinName_ = internalSkins_->GetItem(0)->Name();
            i = 0;
        }
        if (internalSkins_->Count() == 0) {
            active_ = false;
            source_ = ssNone;
            return;
        }
        source_ = ssStoredSkin;
        TsStoredSkin *stored = internalSkins_->GetItem(i);
        if (stored->PackedData()->Size() > 0) {
            FreeAndNil(sc);
            IsPacked = true;
            sc = new TekSkinConvertor;
            sc->PackedData = stored->PackedData();
            try {
                ExtractPackedData(sc);
            } catch (...) {
                sc->PackedData = nullptr;
                throw;
            }
            sc->PackedData = nullptr;
            // Packed bytes without the packed-skin magic hold no options: no skin.
            if (!sc->Options) {
                active_ = false;
                return;
            }
            SkinFile = NewIniFromStream(sc->Options);
        } else {
            IsPacked = false;
        }
    }
    LoadAllMasks();
    LoadAllPatterns();
    LoadAllGeneralData();
}

void TsSkinManager::ReloadPackedSkin()
{
    if (!active_)
        return;
    aSkinChanging = true;
    FreeAndNil(SkinFile);
    FreeAndNil(sc);
    LoadScope scope;
    LoadSkinFromFile(NormalDir(skinDirectory_) + skinName_ + ".krp", sc, true);
    source_ = ssPackedFile;
    // A file that vanished, or bytes without the packed-skin magic: no skin.
    if (!sc || !sc->Options) {
        active_ = false;
        return;
    }
    IsPacked = true;
    SkinFile = NewIniFromStream(sc->Options);
    SkinData->SkinPath = GetFullSkinDirectory() + "\\";
    LoadAllMasks();
    LoadAllPatterns();
    LoadAllGeneralData();
}

String TsSkinManager::GetFullSkinDirectory() const
{
    String s = skinDirectory_;
    if (s.rfind("..", 0) == 0) {
        String a = GetAppPath();
        if (!a.empty())
            a.pop_back();
        while (!a.empty() && a.back() != '\\' && a.back() != '/')
            a.pop_back();
        return a + (s.size() > 3 ? s.substr(3) : String());
    }
    if (s.rfind(".\\", 0) == 0 || s.rfind("./", 0) == 0)
        return GetAppPath() + s.substr(2);
    if (!Holds(s, ":") && !Holds(s, "\\\\"))
        return GetAppPath() + s;
    return s;
}

void TsSkinManager::SendNewSkin()
{
    if (SkinableMenus)
        SkinableMenus->SkinBorderWidth = -1;
    SkinData->Active = false;
    InitConstantIndexes();
    // Every form and control is told of the new skin here (the library message).
    SkinData->Active = true;
    RepaintForms();
}

void TsSkinManager::SendRemoveSkin()
{
    aSkinRemoving = true;
    SkinData->Active = false;
    FreeBitmaps();
    FreeJpegs();
    GeneralData.clear();
    aSkinRemoving = false;
}

void TsSkinManager::RepaintForms()
{
    // Forms and controls repaint from the library message's refresh command.
}

void TsSkinManager::UpdateSkin()
{
    if (active_)
        SendNewSkin();
}

void TsSkinManager::FreeBitmaps()
{
    while (!Masks.empty()) {
        delete Masks.back().Bmp;
        Masks.pop_back();
    }
    FreeAndNil(MasterBitmap);
}

void TsSkinManager::FreeJpegs()
{
    while (!Patterns.empty()) {
        delete Patterns.back().Image;
        Patterns.pop_back();
    }
}

// ---------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------

namespace {

// An image (bitmap or JPEG) by the skin's naming rule: an entry of the packed
// skin (compared in upper case) or a file of the skin folder (a name with ":"
// is a full path). nullptr when there is none.
template <class TImage> TImage *LoadNamedImage(const TsSkinManager &M, const String &Name, bool FileOnly)
{
    std::unique_ptr<TImage> image(new TImage);
    if (M.IsPacked && !FileOnly) {
        if (!sc)
            return nullptr;
        const int n = std::min<int>(sc->ImageCount, int(sc->Files.size()));
        for (int i = 0; i < n; ++i)
            if (UpperCase(sc->Files[std::size_t(i)].FileName) == Name) {
                TMemoryStream *data = sc->Files[std::size_t(i)].Data;
                image->LoadFromBytes(static_cast<const std::uint8_t *>(data->Memory()), std::size_t(data->Size()));
                return image.release();
            }
        return nullptr;
    }
    const String path = Holds(Name, ":") ? Name : M.SkinData->SkinPath + Name;
    if (!FileExists(path))
        return nullptr;
    image->LoadFromFile(path);
    return image.release();
}

} // namespace

TBitmap *TsSkinManager::LoadImageByName(const String &Name, bool FileOnly)
{
    return LoadNamedImage<TBitmap>(*this, Name, FileOnly);
}

TJPEGImage *TsSkinManager::LoadJpegByName(const String &Name, bool FileOnly)
{
    return LoadNamedImage<TJPEGImage>(*this, Name, FileOnly);
}

void TsSkinManager::AddMask(TsMaskData &&M)
{
    // Border widths stay within one state, so a nine-slice never reaches
    // beyond the image's rectangle.
    const std::int64_t stateW = (std::int64_t(M.R.Right) - M.R.Left) / std::max(M.ImageCount, 1);
    const std::int64_t stateH = (std::int64_t(M.R.Bottom) - M.R.Top) / (std::int64_t(std::max(M.MaskType, 0)) + 1);
    auto clamp = [](int &W, std::int64_t Max) { W = int(std::clamp<std::int64_t>(W, 0, std::max<std::int64_t>(Max, 0))); };
    clamp(M.WL, stateW);
    clamp(M.WR, stateW);
    clamp(M.WT, stateH);
    clamp(M.WB, stateH);
    M.Manager = this;
    Masks.push_back(std::move(M));
}

namespace {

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

// Calls Body(Section, Key) for every key of every section of Ini.
template <class TBody> void ForEachKey(TCustomIniFile &Ini, TBody Body)
{
    TStringList sections, keys;
    Ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const String s = sections.Strings(i);
        Ini.ReadSection(s, &keys);
        for (int k = 0; k < keys.Count(); ++k)
            Body(s, keys.Strings(k));
    }
}

bool IsJpegName(const String &UpperName) { return Holds(UpperName, ".JPG") || Holds(UpperName, ".JPEG"); }

} // namespace

// The "#" form: an area of the master bitmap (none without a master).
void TsSkinManager::AddHashMask(const String &Section, const String &Key, const String &V)
{
    TsMaskData m = HashImage(Section, Key, V);
    if (!ClipToMaster(m, MasterBitmap))
        return;
    ZeroBorderRule(m);
    AddMask(std::move(m));
}

// A value naming a .BMP file: three states side by side with their opacity
// mask below, the border widths a third of a state.
void TsSkinManager::AddBmpFileMask(const String &Section, const String &Key, const String &UpperName,
                                   bool FileOnly)
{
    std::unique_ptr<TBitmap> bmp(LoadImageByName(UpperName, FileOnly));
    if (!bmp || bmp->Width() <= 0)
        return;
    bmp->SetPixelFormat(pf24bit);
    TsMaskData m;
    m.SectionName = UpperCase(Section);
    m.PropertyName = UpperCase(Key);
    m.ImageCount = 3;
    m.MaskType = 1;
    m.R = TRect{0, 0, bmp->Width(), bmp->Height()};
    ComputedWidths(m);
    m.Bmp = bmp.release();
    AddMask(std::move(m));
}

// A value naming a JPEG file with a picture in it; nullptr for anything else.
TJPEGImage *TsSkinManager::LoadJpegValue(const String &UpperValue, bool FileOnly)
{
    if (!IsJpegName(UpperValue))
        return nullptr;
    std::unique_ptr<TJPEGImage> jpeg(LoadJpegByName(UpperValue, FileOnly));
    if (!jpeg || jpeg->Width() <= 0)
        return nullptr;
    return jpeg.release();
}

void TsSkinManager::LoadAllMasks()
{
    if (!SkinFile) {
        LoadStoredItemMasks();
        return;
    }
    FreeBitmaps();
    MasterBitmap = new TBitmap;
    const String masterName = SkinFile->ReadString("GLOBALINFO", "MASTERBITMAP", "");
    if (!masterName.empty())
        if (TBitmap *loaded = LoadImageByName(masterName, false)) {
            delete MasterBitmap;
            MasterBitmap = loaded;
        }
    MasterBitmap->SetPixelFormat(pf24bit);
    MasterBitmap->SetTransparent(true);
    MasterBitmap->SetTransparentColor(clFuchsia);

    ForEachKey(*SkinFile, [this](const String &s, const String &key) {
        if (s == "GLOBALINFO" && key == "MASTERBITMAP")
            return;
        const String v = SkinFile->ReadString(s, key, "");
        if (v.empty())
            return;
        TsMaskData m;
        m.SectionName = s;
        m.PropertyName = key;
        switch (v[0]) {
        case '@':
            if (v.size() < GlyphValueLength)
                return;
            m.R = TRect{Columns(v, 2, 5), Columns(v, 7, 10), Columns(v, 12, 15), Columns(v, 17, 20)};
            m.ImageCount = Columns(v, 22, 22);
            m.MaskType = Columns(v, 24, 24);
            m.ImgType = itisaGlyph;
            if (m.ImageCount < 1 || !ClipToMaster(m, MasterBitmap))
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
            if (m.ImageCount < 1 || !ClipToMaster(m, MasterBitmap))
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
            if (!ClipToMaster(m, MasterBitmap))
                return;
            AddMask(std::move(m));
            break;
        case '!': {
            const TekCharSet bang{'!'};
            const String file = ExtractWord(1, v, bang);
            if (!Holds(file, ".BMP"))
                return;
            std::unique_ptr<TBitmap> bmp(LoadImageByName(file, false));
            if (!bmp || bmp->Width() <= 0)
                return;
            m.R = TRect{0, 0, bmp->Width(), bmp->Height()};
            m.ImageCount = StrToInt(ExtractWord(2, v, bang));
            m.MaskType = StrToInt(ExtractWord(3, v, bang));
            // An image type outside the table counts as missing: a border.
            const int type = StrToInt(ExtractWord(4, v, bang));
            m.ImgType = (type >= 0 && type <= 2) ? ekImgTypes[type] : itisaBorder;
            if (m.ImageCount < 1 || m.MaskType < 0)
                return;
            if (WordCount(v, bang) > 4) {
                m.WL = StrToInt(ExtractWord(5, v, bang));
                m.WT = StrToInt(ExtractWord(6, v, bang));
                m.WR = StrToInt(ExtractWord(7, v, bang));
                m.WB = StrToInt(ExtractWord(8, v, bang));
            } else {
                ComputedWidths(m);
            }
            if (m.ImgType != itisaTexture)
                bmp->SetPixelFormat(pf24bit);
            m.Bmp = bmp.release();
            AddMask(std::move(m));
            break;
        }
        default:
            if (Holds(v, "#") && v != "#")
                AddHashMask(s, key, v);
            else if (Holds(UpperCase(v), ".BMP"))
                AddBmpFileMask(s, key, UpperCase(v), false);
            break;
        }
    });
    MergeCommonMasks();
}

void TsSkinManager::LoadStoredItemMasks()
{
    FreeBitmaps();
    const int index = internalSkins_->IndexOf(skinName_);
    if (index < 0)
        return;
    TsStoredSkin *stored = internalSkins_->GetItem(index);
    if (stored->MasterBitmap() && !stored->MasterBitmap()->Empty()) {
        MasterBitmap = new TBitmap;
        MasterBitmap->Assign(stored->MasterBitmap());
        MasterBitmap->SetTransparent(true);
        MasterBitmap->SetTransparentColor(clFuchsia);
        MasterBitmap->SetPixelFormat(pf24bit);
    }
    TsSkinImages *images = stored->Images();
    for (int i = 0; i < images->Count(); ++i) {
        TsSkinImage *item = images->GetItem(i);
        TsMaskData m;
        const bool own = item->Image() && !item->Image()->Empty() && !item->Name().empty();
        if (own) {
            m.Bmp = new TBitmap;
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
        if (m.ImageCount < 1 || m.MaskType < 0 || (!own && !ClipToMaster(m, MasterBitmap))) {
            delete m.Bmp;
            continue;
        }
        ZeroBorderRule(m);
        AddMask(std::move(m));
    }
    MergeCommonMasks();
}

void TsSkinManager::MergeCommonMasks()
{
    if (commonSections_->Count() == 0)
        return;
    TMemIniFile ini("");
    ini.SetStrings(commonSections_);
    // Taken as the same values in a skin's own options would be.
    ForEachKey(ini, [this, &ini](const String &s, const String &key) {
        if (UpperCase(s) == "GLOBALINFO")
            return;
        const String v = ini.ReadString(s, key, "-");
        if (Holds(v, "#") && v != "#")
            AddHashMask(s, key, v);
        else if (Holds(UpperCase(v), ".BMP"))
            AddBmpFileMask(s, key, UpperCase(v), true);
    });
}

void TsSkinManager::LoadAllPatterns()
{
    if (!SkinFile) {
        LoadStoredItemPatterns();
        return;
    }
    FreeJpegs();
    ForEachKey(*SkinFile, [this](const String &s, const String &key) {
        std::unique_ptr<TJPEGImage> jpeg(LoadJpegValue(UpperCase(SkinFile->ReadString(s, key, "-")), false));
        if (!jpeg)
            return;
        const int w = jpeg->Width(), h = jpeg->Height();
        if (std::int64_t(w) * h < SmallTexturePixels) {
            // Small textures are tiled from a bitmap.
            TsMaskData m;
            m.Bmp = new TBitmap(w, h, pf24bit);
            m.Bmp->Canvas()->Draw(0, 0, jpeg.get());
            m.SectionName = UpperCase(s);
            m.PropertyName = UpperCase(key);
            m.ImgType = itisaTexture;
            m.ImageCount = 1;
            m.R = TRect{0, 0, w, h};
            AddMask(std::move(m));
        } else {
            Patterns.push_back(TsPatternData{jpeg.release(), UpperCase(s), UpperCase(key)});
        }
    });
    MergeCommonPatterns();
}

void TsSkinManager::LoadStoredItemPatterns()
{
    const int index = internalSkins_->IndexOf(skinName_);
    if (index < 0)
        return;
    FreeJpegs();
    TsSkinPatterns *items = internalSkins_->GetItem(index)->Patterns();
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
        auto *jpeg = new TJPEGImage;
        if (source)
            jpeg->Assign(source);
        Patterns.push_back(TsPatternData{jpeg, UpperCase(item->SectionName()), UpperCase(item->PropertyName())});
    }
    MergeCommonPatterns();
}

void TsSkinManager::MergeCommonPatterns()
{
    if (commonSections_->Count() == 0)
        return;
    TMemIniFile ini("");
    ini.SetStrings(commonSections_);
    ForEachKey(ini, [this, &ini](const String &s, const String &key) {
        std::unique_ptr<TJPEGImage> jpeg(LoadJpegValue(UpperCase(ini.ReadString(s, key, "-")), true));
        if (jpeg)
            Patterns.push_back(TsPatternData{jpeg.release(), UpperCase(s), UpperCase(key)});
    });
}

// ---------------------------------------------------------------------------
// Writing a stored skin out as a skin folder
// ---------------------------------------------------------------------------

namespace {

// A file name of an itemised image, kept inside the folder it is written to.
String LocalFileName(const String &Name)
{
    const std::size_t cut = Name.find_last_of("\\/:");
    return cut == String::npos ? Name : Name.substr(cut + 1);
}

} // namespace

void TsSkinManager::ExtractByIndex(int Index, const String &DestDir)
{
    if (Index < 0 || Index >= internalSkins_->Count())
        return;
    TsStoredSkin *stored = internalSkins_->GetItem(Index);
    const String folder = NormalDir(DestDir) + stored->Name() + " extracted\\";
    if (!DirectoryExists(folder) && !ForceDirectories(folder)) {
        ShowError("Directory " + folder + " creation error.");
        return;
    }
    TMemIniFile ini(folder + "Options.dat");
    if (stored->MasterBitmap() && !stored->MasterBitmap()->Empty()) {
        stored->MasterBitmap()->SaveToFile(folder + "Master.bmp");
        ini.WriteString("GLOBALINFO", "MASTERBITMAP", "MASTER.BMP");
    }
    TsSkinImages *images = stored->Images();
    for (int i = 0; i < images->Count(); ++i) {
        TsSkinImage *item = images->GetItem(i);
        if (item->Image() && !item->Image()->Empty() && !item->Name().empty()) {
            const String file = LocalFileName(item->Name());
            item->Image()->SaveToFile(folder + file);
            ini.WriteString(item->SectionName(), item->PropertyName(), file);
        } else if (IsPatternKey(UpperCase(item->PropertyName()))) {
            ini.WriteString(item->SectionName(), item->PropertyName(),
                            "~" + AddChar('0', IntToStr(item->Left), 4) + "~" + AddChar('0', IntToStr(item->Top), 4) +
                                "~" + AddChar('0', IntToStr(item->Right), 4) + "~" +
                                AddChar('0', IntToStr(item->Bottom), 4) + "~" +
                                AddChar('0', IntToStr(item->StretchMode), 2) + "~" +
                                AddChar('0', IntToStr(item->MaskType), 1));
        } else {
            ini.WriteString(item->SectionName(), item->PropertyName(),
                            "#(" + IntToStr(item->Left) + "," + IntToStr(item->Top) + "," + IntToStr(item->Right) +
                                "," + IntToStr(item->Bottom) + ")," + IntToStr(item->ImageCount) + "," +
                                IntToStr(item->MaskType));
        }
    }
    TsSkinPatterns *patterns = stored->Patterns();
    for (int i = 0; i < patterns->Count(); ++i) {
        TsSkinPattern *item = patterns->GetItem(i);
        if (item->Name().empty())
            continue;
        const String file = LocalFileName(item->Name());
        if (item->Image() && !item->Image()->Empty())
            item->Image()->SaveToFile(folder + file);
        ini.WriteString(item->SectionName(), item->PropertyName(), file);
    }
    SaveToIni(Index, &ini);
    ini.UpdateFile();
}

void TsSkinManager::SaveToIni(int Index, TMemIniFile *Ini)
{
    if (!Ini || Index < 0 || Index >= internalSkins_->Count())
        return;
    TsSkinGenerals *items = internalSkins_->GetItem(Index)->GeneralData();
    const TekCharSet blank{' '};
    auto flag = [](bool B) { return String(B ? "TRUE" : "FALSE"); };
    for (int i = 0; i < items->Count(); ++i) {
        TsSkinGeneral *g = items->GetItem(i);
        const String s = g->SectionName();
        if (s.empty())
            continue;
        auto put = [&](const char *Key, const String &Value) { Ini->WriteString(s, Key, Value); };
        put("PARENTCLASS", g->ParentClass);
        put("COLOR", IntToStr(g->Color));
        put("BEVEL", IntToStr(int(g->Bevel)));
        put("SHADOWBLUR", IntToStr(g->ShadowBlur));
        put("SHADOWOFFSET", IntToStr(g->ShadowOffset));
        put("SHADOWCOLOR", IntToStr(g->ShadowColor));
        put("SHADOWTRANSPARENCY", IntToStr(g->ShadowTransparency));
        put("SHADOWENABLED", flag(g->ShadowEnabled));
        put("RESERVEDBOOLEAN", flag(g->ReservedBoolean));
        static const char *const fontKeys[5] = {"FONTCOLOR", "TCLEFT", "TCTOP", "TCRIGHT", "TCBOTTOM"};
        static const char *const hotFontKeys[5] = {"HOTFONTCOLOR", "HOTTCLEFT", "HOTTCTOP", "HOTTCRIGHT",
                                                   "HOTTCBOTTOM"};
        for (int w = 0; w < 5; ++w)
            put(fontKeys[w], ExtractWord(w + 1, g->FontColor, blank));
        for (int w = 0; w < 5; ++w)
            put(hotFontKeys[w], ExtractWord(w + 1, g->HotFontColor, blank));
        put("TRANSPARENCY", IntToStr(g->Transparency));
        put("GRADIENTPERCENT", IntToStr(g->GradientPercent));
        put("IMAGEPERCENT", IntToStr(g->ImagePercent));
        put("GRADIENTDATA", g->GradientData);
        put("SHOWFOCUS", flag(g->ShowFocus));
        put("FADINGENABLED", flag(g->FadingEnabled));
        put("FADINGINTERVALIN", IntToStr(g->FadingIntervalIn));
        put("FADINGINTERVALOUT", IntToStr(g->FadingIntervalOut));
        put("FADINGITERATIONS", IntToStr(g->FadingIterations));
        put("HOTCOLOR", IntToStr(g->HotColor));
        put("HOTTRANSPARENCY", IntToStr(g->HotTransparency));
        put("HOTBEVEL", IntToStr(int(g->HotBevel)));
        put("HOTGRADIENTPERCENT", IntToStr(g->HotGradientPercent));
        put("HOTGRADIENTDATA", g->HotGradientData);
        put("HOTIMAGEPERCENT", IntToStr(g->HotImagePercent));
        put("BORDERCOLOR1", IntToStr(g->BorderColor1));
        put("BORDERCOLOR2", IntToStr(g->BorderColor2));
    }
}

// ---------------------------------------------------------------------------
// Sections
// ---------------------------------------------------------------------------

namespace {

// Reads a key of a section, or of its parents when the section lacks it. A
// value equal to Missing counts as absent; a chain that comes back to a
// section already on it is not followed further.
template <typename Read>
auto ReadInherited(const String &Section, Read ReadValue, decltype(ReadValue(String())) Missing)
    -> decltype(ReadValue(String()))
{
    std::vector<String> chain;
    String s = Section;
    for (;;) {
        chain.push_back(UpperCase(s));
        auto v = ReadValue(s);
        if (v != Missing)
            return v;
        const String p = SkinFile->ReadString(s, "PARENTCLASS", "?");
        if (p.empty() || p == "?" || p == s ||
            std::find(chain.begin(), chain.end(), UpperCase(p)) != chain.end())
            return Missing;
        s = p;
    }
}

String ReadInheritedStr(const String &Section, const String &Key, const String &Default)
{
    String v = ReadInherited(Section, [&](const String &S) { return SkinFile->ReadString(S, Key, "?"); },
                             String("?"));
    return v == "?" ? Default : v;
}

// -1 marks a missing number; values outside Min..Max count as missing too.
int ReadInheritedInt(const String &Section, const String &Key, int Default, int Min = INT_MIN,
                     int Max = INT_MAX)
{
    int v = ReadInherited(Section,
                          [&](const String &S) {
                              const int n = SkinFile->ReadInteger(S, Key, -1);
                              return (n < Min || n > Max) ? -1 : n;
                          },
                          -1);
    return v == -1 ? Default : v;
}

bool ReadInheritedBool(const String &Section, const String &Key)
{
    return UpperCase(ReadInheritedStr(Section, Key, "FALSE")) == "TRUE";
}

} // namespace

void TsSkinManager::ReadGlobalInfo()
{
    const String gi = "GLOBALINFO";
    TFormatSettings point = FormatSettings;
    point.DecimalSeparator = '.';
    double version = 0;
    if (!TryStrToFloat(SkinFile->ReadString(gi, "VERSION", ""), version, point))
        version = 0;
    SkinData->Version = version;
    SkinData->Author = SkinFile->ReadString(gi, "AUTHOR", "");
    SkinData->Description = SkinFile->ReadString(gi, "DESCRIPTION", "");
    SkinData->Shadow1Color = SkinFile->ReadInteger(gi, "SHADOW1COLOR", 0);
    SkinData->Shadow1Offset = StrToInt(SkinFile->ReadString(gi, "SHADOW1OFFSET", "0"));
    SkinData->Shadow1Blur = StrToInt(SkinFile->ReadString(gi, "SHADOW1BLUR", "-1"));
    SkinData->Shadow1Transparency = StrToInt(SkinFile->ReadString(gi, "SHADOW1TRANSPARENCY", "0"));
    SkinData->BorderColor = SkinFile->ReadInteger(gi, "BORDERCOLOR", 0);
    SkinData->BISpacing = SkinFile->ReadInteger(gi, "BISPACE", 0);
}

void TsSkinManager::ReadSection(TsGeneralData &G)
{
    const String &s = G.SectionName;
    G.ParentClass = SkinFile->ReadString(s, "PARENTCLASS", "");
    G.Color = ColorToRGB(ReadInheritedInt(s, "COLOR", 0xFFFFFF));
    G.Bevel = aControlBevels[ReadInheritedInt(s, "BEVEL", 0, 0, 4)];
    static const char *const fontKeys[5] = {"FONTCOLOR", "TCLEFT", "TCTOP", "TCRIGHT", "TCBOTTOM"};
    static const char *const hotFontKeys[5] = {"HOTFONTCOLOR", "HOTTCLEFT", "HOTTCTOP", "HOTTCRIGHT",
                                               "HOTTCBOTTOM"};
    for (int i = 0; i < 5; ++i) {
        G.FontColor[i] = ReadInheritedInt(s, fontKeys[i], i == 0 ? 0 : -1);
        G.HotFontColor[i] = ReadInheritedInt(s, hotFontKeys[i], i == 0 ? 0 : -1);
    }
    G.ReservedBoolean = ReadInheritedBool(s, "RESERVEDBOOLEAN");
    G.ShadowBlur = ReadInheritedInt(s, "SHADOWBLUR", 6);
    G.ShadowColor = SkinFile->ReadInteger(s, "SHADOWCOLOR", 0);
    G.ShadowDontUse = false;
    G.ShadowEnabled = ReadInheritedBool(s, "SHADOWENABLED");
    G.ShadowOffset = ReadInheritedInt(s, "SHADOWOFFSET", 3);
    G.ShadowTransparency = ReadInheritedInt(s, "SHADOWTRANSPARENCY", 50);
    G.Transparency = ReadInheritedInt(s, "TRANSPARENCY", 0);
    G.GradientPercent = ReadInheritedInt(s, "GRADIENTPERCENT", 0);
    G.GradientData = ReadInheritedStr(s, "GRADIENTDATA", " ");
    if (G.GradientData != " ")
        PrepareGradArray(G.GradientData, G.GradientArray);
    G.ImagePercent = ReadInheritedInt(s, "IMAGEPERCENT", 0);
    G.ShowFocus = ReadInheritedBool(s, "SHOWFOCUS");
    G.FadingEnabled = ReadInheritedBool(s, "FADINGENABLED");
    G.FadingIntervalIn = ReadInheritedInt(s, "FADINGINTERVALIN", 5);
    G.FadingIntervalOut = ReadInheritedInt(s, "FADINGINTERVALOUT", 5);
    G.FadingIterations = ReadInheritedInt(s, "FADINGITERATIONS", 5);
    G.HotColor = ReadInheritedInt(s, "HOTCOLOR", 0xFFFFFF);
    G.HotTransparency = ReadInheritedInt(s, "HOTTRANSPARENCY", 0);
    G.HotBevel = aControlBevels[ReadInheritedInt(s, "HOTBEVEL", 0, 0, 4)];
    G.HotGradientPercent = ReadInheritedInt(s, "HOTGRADIENTPERCENT", 0);
    G.HotGradientData = ReadInheritedStr(s, "HOTGRADIENTDATA", "");
    if (G.HotGradientData != " ")
        PrepareGradArray(G.HotGradientData, G.HotGradientArray);
    G.HotImagePercent = ReadInheritedInt(s, "HOTIMAGEPERCENT", 0);
    G.BorderColor1 = ReadInheritedInt(s, "BORDERCOLOR1", 0);
    G.BorderColor2 = ReadInheritedInt(s, "BORDERCOLOR2", 0);
}

void TsSkinManager::LoadAllGeneralData()
{
    if (SkinFile) {
        ReadGlobalInfo();
        GeneralData.clear();
        TStringList sections;
        SkinFile->ReadSections(&sections);
        GeneralData.reserve(std::size_t(sections.Count()));
        for (int i = 0; i < sections.Count(); ++i) {
            TsGeneralData g;
            g.SectionName = sections.Strings(i);
            ReadSection(g);
            GeneralData.push_back(std::move(g));
        }
    } else {
        const int index = internalSkins_->IndexOf(skinName_);
        if (index < 0)
            return;
        LoadStoredItemGeneralData();
    }
    MergeCommonGeneralData();
    ChangeSkinHue(this, hueOffset_);
    ChangeSkinSaturation(this, saturation_);
}

void TsSkinManager::LoadStoredItemGeneralData()
{
    TsStoredSkin *stored = internalSkins_->GetItem(internalSkins_->IndexOf(skinName_));
    SkinData->Version = stored->Version;
    SkinData->Author = stored->Author;
    SkinData->Description = stored->Description;
    SkinData->Shadow1Color = stored->Shadow1Color;
    SkinData->Shadow1Offset = stored->Shadow1Offset;
    SkinData->Shadow1Blur = stored->Shadow1Blur;
    SkinData->Shadow1Transparency = stored->Shadow1Transparency;
    SkinData->BorderColor = stored->BorderColor;
    GeneralData.clear();
    const TekCharSet blank{' '};
    auto colours = [&](const String &Text, TColor (&Out)[5]) {
        if (WordCount(Text, blank) == 5) {
            for (int i = 0; i < 5; ++i)
                Out[i] = StrToInt(ExtractWord(i + 1, Text, blank));
        } else {
            Out[0] = 0;
            for (int i = 1; i < 5; ++i)
                Out[i] = -1;
        }
    };
    TsSkinGenerals *items = stored->GeneralData();
    for (int i = 0; i < items->Count(); ++i) {
        TsSkinGeneral *item = items->GetItem(i);
        GeneralData.emplace_back();
        TsGeneralData &g = GeneralData.back();
        // An item that fails keeps what it got so far; the next one follows.
        try {
            g.SectionName = item->SectionName();
            g.ParentClass = item->ParentClass;
            g.Color = item->Color;
            g.Bevel = item->Bevel;
            colours(item->FontColor, g.FontColor);
            colours(item->HotFontColor, g.HotFontColor);
            g.ReservedBoolean = item->ReservedBoolean;
            g.ShadowBlur = item->ShadowBlur;
            g.ShadowColor = item->ShadowColor;
            g.ShadowDontUse = item->ShadowDontUse;
            g.ShadowEnabled = item->ShadowEnabled;
            g.ShadowOffset = item->ShadowOffset;
            g.ShadowTransparency = item->ShadowTransparency;
            g.Transparency = item->Transparency;
            g.GradientPercent = item->GradientPercent;
            g.GradientData = item->GradientData;
            g.ImagePercent = item->ImagePercent;
            g.ShowFocus = item->ShowFocus;
            g.FadingEnabled = item->FadingEnabled;
            g.FadingIntervalIn = item->FadingIntervalIn;
            g.FadingIntervalOut = item->FadingIntervalOut;
            g.FadingIterations = item->FadingIterations;
            g.HotColor = item->HotColor;
            g.HotTransparency = item->HotTransparency;
            g.HotBevel = item->HotBevel;
            g.HotGradientPercent = item->HotGradientPercent;
            g.HotGradientData = item->HotGradientData;
            g.HotImagePercent = item->HotImagePercent;
            g.BorderColor1 = item->BorderColor1;
            g.BorderColor2 = item->BorderColor2;
            PrepareGradArray(g.GradientData, g.GradientArray);
            PrepareGradArray(g.HotGradientData, g.HotGradientArray);
        } catch (const Exception &) {
        }
    }
}

void TsSkinManager::MergeCommonGeneralData()
{
    if (commonSections_->Count() == 0)
        return;
    IniSections ini(commonSections_);
    TStrings *lines = commonSections_;
    TStrings *sections = &ini.Names;
    for (int i = 0; i < sections->Count(); ++i) {
        const String name = sections->Strings(i);
        const bool present = std::any_of(GeneralData.begin(), GeneralData.end(),
                                         [&](const TsGeneralData &g) { return g.SectionName == name; });
        if (present)
            continue;
        TsGeneralData g;
        g.SectionName = name;
        g.ParentClass = UpperCase(ReadIniString(lines, sections, name, "PARENTCLASS", "-1"));
        // The parent's values (copied: the array grows below).
        std::unique_ptr<TsGeneralData> parent;
        for (const TsGeneralData &p : GeneralData)
            if (UpperCase(p.SectionName) == g.ParentClass) {
                parent.reset(new TsGeneralData(p));
                break;
            }
        const TsGeneralData *P = parent.get();
        auto num = [&](const char *Key, int TsGeneralData::*Field, int Default, int Min = INT_MIN,
                       int Max = INT_MAX) {
            const int v = ReadIniInteger(lines, sections, name, Key, -1);
            if (v != -1 && v >= Min && v <= Max)
                return v;
            return P ? P->*Field : Default;
        };
        auto colour = [&](const char *Key, TColor Inherited, TColor Default) {
            const int v = ReadIniInteger(lines, sections, name, Key, -1);
            return v != -1 ? TColor(v) : (P ? Inherited : Default);
        };
        auto text = [&](const char *Key, String TsGeneralData::*Field, const String &Default) {
            const String v = ReadIniString(lines, sections, name, Key, "?");
            return v != "?" ? v : (P ? P->*Field : Default);
        };
        auto flag = [&](const char *Key, bool TsGeneralData::*Field) {
            const String v = ReadIniString(lines, sections, name, Key, "?");
            return v != "?" ? UpperCase(v) == "TRUE" : (P ? P->*Field : false);
        };
        auto bevel = [&](const char *Key, TsControlBevel TsGeneralData::*Field) {
            const int v = ReadIniInteger(lines, sections, name, Key, -1);
            if (v >= 0 && v <= 4)
                return aControlBevels[v];
            return P ? P->*Field : cbNone;
        };
        g.Color = colour("COLOR", P ? P->Color : 0, 0xFFFFFF);
        g.Bevel = bevel("BEVEL", &TsGeneralData::Bevel);
        static const char *const fontKeys[5] = {"FONTCOLOR", "TCLEFT", "TCTOP", "TCRIGHT", "TCBOTTOM"};
        static const char *const hotFontKeys[5] = {"HOTFONTCOLOR", "HOTTCLEFT", "HOTTCTOP", "HOTTCRIGHT",
                                                   "HOTTCBOTTOM"};
        for (int c = 0; c < 5; ++c) {
            g.FontColor[c] = colour(fontKeys[c], P ? P->FontColor[c] : 0, c == 0 ? 0 : -1);
            g.HotFontColor[c] = colour(hotFontKeys[c], P ? P->HotFontColor[c] : 0, c == 0 ? 0 : -1);
        }
        g.ReservedBoolean = flag("RESERVEDBOOLEAN", &TsGeneralData::ReservedBoolean);
        g.ShadowBlur = num("SHADOWBLUR", &TsGeneralData::ShadowBlur, 6);
        g.ShadowColor = colour("SHADOWCOLOR", P ? P->ShadowColor : 0, 0);
        g.ShadowEnabled = flag("SHADOWENABLED", &TsGeneralData::ShadowEnabled);
        g.ShadowOffset = num("SHADOWOFFSET", &TsGeneralData::ShadowOffset, 3);
        g.ShadowTransparency = num("SHADOWTRANSPARENCY", &TsGeneralData::ShadowTransparency, 50);
        g.Transparency = num("TRANSPARENCY", &TsGeneralData::Transparency, 0);
        g.GradientPercent = num("GRADIENTPERCENT", &TsGeneralData::GradientPercent, 0);
        g.GradientData = text("GRADIENTDATA", &TsGeneralData::GradientData, " ");
        if (g.GradientData != " ")
            PrepareGradArray(g.GradientData, g.GradientArray);
        g.ImagePercent = num("IMAGEPERCENT", &TsGeneralData::ImagePercent, 0);
        g.ShowFocus = flag("SHOWFOCUS", &TsGeneralData::ShowFocus);
        g.FadingEnabled = flag("FADINGENABLED", &TsGeneralData::FadingEnabled);
        g.FadingIntervalIn = num("FADINGINTERVALIN", &TsGeneralData::FadingIntervalIn, 5);
        g.FadingIntervalOut = num("FADINGINTERVALOUT", &TsGeneralData::FadingIntervalOut, 5);
        g.FadingIterations = num("FADINGITERATIONS", &TsGeneralData::FadingIterations, 5);
        g.HotColor = colour("HOTCOLOR", P ? P->HotColor : 0, 0xFFFFFF);
        g.HotTransparency = num("HOTTRANSPARENCY", &TsGeneralData::HotTransparency, 0);
        g.HotBevel = bevel("HOTBEVEL", &TsGeneralData::HotBevel);
        g.HotGradientPercent = num("HOTGRADIENTPERCENT", &TsGeneralData::HotGradientPercent, 0);
        g.HotGradientData = text("HOTGRADIENTDATA", &TsGeneralData::HotGradientData, "");
        if (g.HotGradientData != " ")
            PrepareGradArray(g.HotGradientData, g.HotGradientArray);
        g.HotImagePercent = num("HOTIMAGEPERCENT", &TsGeneralData::HotImagePercent, 0);
        g.BorderColor1 = colour("BORDERCOLOR1", P ? P->BorderColor1 : 0, 0);
        g.BorderColor2 = colour("BORDERCOLOR2", P ? P->BorderColor2 : 0, 0);
        GeneralData.push_back(std::move(g));
    }
}

// ===========================================================================
// Lookups
// ===========================================================================

int TsSkinManager::GetSkinIndex(const String &SectionName) const
{
    for (std::size_t i = 0; i < GeneralData.size(); ++i)
        if (GeneralData[i].SectionName == SectionName)
            return int(i);
    return -1;
}

namespace {

// Looks an image up in a section and then in its parents. The section record
// at SkinIndex names the parent; a chain that comes back to a section already
// searched ends with -1.
template <typename Find>
int SearchWithParents(const TsSkinManager *M, int SkinIndex, String Section, const String &PropName, Find F)
{
    std::vector<int> visited;
    while (SkinIndex >= 0 && !Section.empty()) {
        const int found = F(Section, PropName);
        if (found >= 0)
            return found;
        if (SkinIndex >= int(M->GeneralData.size()))
            return -1;
        visited.push_back(SkinIndex);
        const String parent = M->GeneralData[std::size_t(SkinIndex)].ParentClass;
        if (parent.empty() || parent == Section)
            return -1;
        const int next = M->GetSkinIndex(parent);
        if (next < 0 || std::find(visited.begin(), visited.end(), next) != visited.end())
            return -1;
        SkinIndex = next;
        Section = parent;
    }
    return -1;
}

} // namespace

int TsSkinManager::GetMaskIndex(int SkinIndex, const String &SectionName, const String &PropName) const
{
    return SearchWithParents(this, SkinIndex, SectionName, PropName,
                             [this](const String &S, const String &P) { return GetMaskIndex(S, P); });
}

int TsSkinManager::GetMaskIndex(const String &SectionName, const String &PropName) const
{
    if (SectionName.empty())
        return -1;
    for (std::size_t i = 0; i < Masks.size(); ++i)
        if (Masks[i].SectionName == SectionName && Masks[i].PropertyName == PropName)
            return int(i);
    return -1;
}

int TsSkinManager::GetTextureIndex(int SkinIndex, const String &SectionName, const String &PropName) const
{
    if (Masks.empty())
        return -1;
    return SearchWithParents(this, SkinIndex, SectionName, PropName, [this](const String &S, const String &P) {
        for (std::size_t i = 0; i < Masks.size(); ++i)
            if (Masks[i].SectionName == S && Masks[i].PropertyName == P && Masks[i].ImgType == itisaTexture)
                return int(i);
        return -1;
    });
}

int TsSkinManager::GetPatternIndex(int SkinIndex, const String &SectionName, const String &PropName) const
{
    if (Patterns.empty())
        return -1;
    return SearchWithParents(this, SkinIndex, SectionName, PropName, [this](const String &S, const String &P) {
        for (std::size_t i = 0; i < Patterns.size(); ++i)
            if (Patterns[i].SectionName == S && Patterns[i].PropertyName == P)
                return int(i);
        return -1;
    });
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
    TsMaskData &m = Masks[std::size_t(MaskIndex)];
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
    return IsValidImgIndex(MaskIndex) ? MaskSideWidth(Masks[std::size_t(MaskIndex)], &TsMaskData::WL, true) : 0;
}

int TsSkinManager::MaskWidthRight(int MaskIndex)
{
    return IsValidImgIndex(MaskIndex) ? MaskSideWidth(Masks[std::size_t(MaskIndex)], &TsMaskData::WR, true) : 0;
}

int TsSkinManager::MaskWidthTop(int MaskIndex)
{
    return IsValidImgIndex(MaskIndex) ? MaskSideWidth(Masks[std::size_t(MaskIndex)], &TsMaskData::WT, false) : 0;
}

int TsSkinManager::MaskWidthBottom(int MaskIndex)
{
    return IsValidImgIndex(MaskIndex) ? MaskSideWidth(Masks[std::size_t(MaskIndex)], &TsMaskData::WB, false) : 0;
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

// ===========================================================================
// Copies of stored skins and their items
// ===========================================================================

void TsSkinImage::Assign(TPersistent *Source)
{
    auto *s = dynamic_cast<TsSkinImage *>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    name_ = s->name_;
    image_->Assign(s->image_);
    sectionName_ = s->sectionName_;
    propertyName_ = s->propertyName_;
    MaskType = s->MaskType;
    ImageCount = s->ImageCount;
    Top = s->Top;
    Left = s->Left;
    Right = s->Right;
    Bottom = s->Bottom;
    BorderWidth = s->BorderWidth;
    StretchMode = s->StretchMode;
    ImgType = s->ImgType;
    WR = s->WR;
    WT = s->WT;
    WL = s->WL;
    WB = s->WB;
}

void TsSkinPattern::Assign(TPersistent *Source)
{
    auto *s = dynamic_cast<TsSkinPattern *>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    name_ = s->name_;
    image_->Assign(s->image_);
    sectionName_ = s->sectionName_;
    propertyName_ = s->propertyName_;
}

void TsStoredSkin::Assign(TPersistent *Source)
{
    auto *s = dynamic_cast<TsStoredSkin *>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    images_->Assign(s->images_);
    name_ = s->name_;
    generalData_->Assign(s->generalData_);
    patterns_->Assign(s->patterns_);
    masterBitmap_->Assign(s->masterBitmap_);
    Version = s->Version;
    Description = s->Description;
    Author = s->Author;
    Shadow1Offset = s->Shadow1Offset;
    Shadow1Color = s->Shadow1Color;
    Shadow1Blur = s->Shadow1Blur;
    Shadow1Transparency = s->Shadow1Transparency;
    BorderColor = s->BorderColor;
    packedData_->Clear();
    if (s->packedData_->Size() > 0)
        packedData_->WriteBuffer(s->packedData_->Memory(), s->packedData_->Size());
}

// ===========================================================================
// Published properties
// ===========================================================================

namespace {

const auto skinningRuleNames =
    RegisterEnum<TekSkinningRule>("TekSkinningRule", {"srStdForms", "srStdDialogs", "srThirdParty"});
const auto btnEventNames =
    RegisterEnum<TekBtnEvent>("TekBtnEvent", {"beMouseEnter", "beMouseLeave", "beMouseDown", "beMouseUp"});
const auto bevelNames = RegisterEnum<TsControlBevel>(
    "TsControlBevel", {"cbNone", "cbRaisedSoft", "cbLoweredSoft", "cbRaisedHard", "cbLoweredHard"});
const auto imgTypeNames = RegisterEnum<TekImgType>("TekImgType", {"itisaBorder", "itisaTexture", "itisaGlyph"});

const auto managerClass =
    RegisterClassInfo<TsSkinManager, TComponent>("TsSkinManager")
        .Object("AnimEffects", &TsSkinManager::AnimEffects, nullptr)
        .Bool("IsDefault", &TsSkinManager::IsDefault, &TsSkinManager::SetIsDefault, true)
        .Bool("Active", &TsSkinManager::Active, &TsSkinManager::SetActive, true)
        .Object("CommonSections", &TsSkinManager::CommonSections,
                [](TsSkinManager &M, TStringList *V) { M.SetCommonSections(V); })
        .Int("Saturation", &TsSkinManager::Saturation, &TsSkinManager::SetSaturation, 0)
        .Int("HueOffset", &TsSkinManager::HueOffset, &TsSkinManager::SetHueOffset, 0)
        .Object("InternalSkins", &TsSkinManager::InternalSkins, &TsSkinManager::SetBuiltInSkins)
        .Object("MenuSupport", &TsSkinManager::MenuSupport, nullptr)
        .String("SkinDirectory", &TsSkinManager::SkinDirectory, &TsSkinManager::SetSkinDirectory)
        .String("SkinName", &TsSkinManager::SkinName, &TsSkinManager::SetSkinName)
        .String("SkinInfo", &TsSkinManager::GetSkinInfo, &TsSkinManager::SetSkinInfo)
        .Stored(false)
        .Set("SkinningRules", &TsSkinManager::SkinningRules, &TsSkinManager::SkinningRules,
             TekSkinningRules{srStdForms, srStdDialogs, srThirdParty})
        .String("Version", &TsSkinManager::GetVersion, &TsSkinManager::SetVersion)
        .Stored(false)
        .Bool("SkinnedPopups", &TsSkinManager::SkinnedPopups, &TsSkinManager::SetSkinnedPopups, true)
        .Event("OnAfterChange", &TsSkinManager::OnAfterChange)
        .Event("OnBeforeChange", &TsSkinManager::OnBeforeChange)
        .Event("OnGetMenuExtraLineData", &TsSkinManager::OnGetMenuExtraLineData);

const auto storedSkinsClass = RegisterClassInfo<TsStoredSkins, TCollection>("TsStoredSkins");
const auto imagesClass = RegisterClassInfo<TsSkinImages, TCollection>("TsSkinImages");
const auto generalsClass = RegisterClassInfo<TsSkinGenerals, TCollection>("TsSkinGenerals");
const auto patternsClass = RegisterClassInfo<TsSkinPatterns, TCollection>("TsSkinPatterns");

const auto storedSkinClass =
    RegisterClassInfo<TsStoredSkin, TCollectionItem>("TsStoredSkin")
        .String("Name", &TsStoredSkin::Name, &TsStoredSkin::SetName)
        .Object("GeneralData", &TsStoredSkin::GeneralData, &TsStoredSkin::SetGeneralData)
        .Object("Images", &TsStoredSkin::Images, &TsStoredSkin::SetImages)
        .Object("Patterns", &TsStoredSkin::Patterns, &TsStoredSkin::SetPatterns)
        .Object("MasterBitmap", &TsStoredSkin::MasterBitmap, &TsStoredSkin::SetMasterBitmap)
        .Int("Shadow1Color", &TsStoredSkin::Shadow1Color, &TsStoredSkin::Shadow1Color)
        .Int("Shadow1Offset", &TsStoredSkin::Shadow1Offset, &TsStoredSkin::Shadow1Offset)
        .Int("Shadow1Blur", &TsStoredSkin::Shadow1Blur, &TsStoredSkin::Shadow1Blur, -1)
        .Int("Shadow1Transparency", &TsStoredSkin::Shadow1Transparency, &TsStoredSkin::Shadow1Transparency)
        .Int("BorderColor", &TsStoredSkin::BorderColor, &TsStoredSkin::BorderColor, 0xFF00FF)
        .Float("Version", &TsStoredSkin::Version, &TsStoredSkin::Version)
        .String("Author", &TsStoredSkin::Author, &TsStoredSkin::Author)
        .String("Description", &TsStoredSkin::Description, &TsStoredSkin::Description)
        // The packed skin, always written (an empty one as a count of 0).
        .Binary("Data", &TsStoredSkin::ReadData, &TsStoredSkin::WriteData)
        .Stored(true);

const auto skinImageClass =
    RegisterClassInfo<TsSkinImage, TCollectionItem>("TsSkinImage")
        .String("SectionName", &TsSkinImage::SectionName, &TsSkinImage::SetClassName)
        .Object("Image", &TsSkinImage::Image, &TsSkinImage::SetImage)
        .String("Name", &TsSkinImage::Name, &TsSkinImage::SetName)
        .String("PropertyName", &TsSkinImage::PropertyName, &TsSkinImage::SetPropertyName)
        .Int("Left", &TsSkinImage::Left, &TsSkinImage::Left)
        .Int("Top", &TsSkinImage::Top, &TsSkinImage::Top)
        .Int("Right", &TsSkinImage::Right, &TsSkinImage::Right)
        .Int("Bottom", &TsSkinImage::Bottom, &TsSkinImage::Bottom)
        .Int("ImageCount", &TsSkinImage::ImageCount, &TsSkinImage::ImageCount)
        .Int("MaskType", &TsSkinImage::MaskType, &TsSkinImage::MaskType)
        .Int("BorderWidth", &TsSkinImage::BorderWidth, &TsSkinImage::BorderWidth)
        .Int("StretchMode", &TsSkinImage::StretchMode, &TsSkinImage::StretchMode)
        .Enum("ImgType", &TsSkinImage::ImgType, &TsSkinImage::ImgType)
        .Int("WL", &TsSkinImage::WL, &TsSkinImage::WL)
        .Int("WR", &TsSkinImage::WR, &TsSkinImage::WR)
        .Int("WT", &TsSkinImage::WT, &TsSkinImage::WT)
        .Int("WB", &TsSkinImage::WB, &TsSkinImage::WB);

using G = TsSkinGeneral;
const auto skinGeneralClass =
    RegisterClassInfo<TsSkinGeneral, TCollectionItem>("TsSkinGeneral")
        .String("SectionName", &G::SectionName, &G::SetClassName)
        .String("ParentClass", &G::ParentClass, &G::ParentClass)
        .Int("Color", &G::Color, &G::Color)
        .Enum("Bevel", &G::Bevel, &G::Bevel)
        .Int("ShadowBlur", &G::ShadowBlur, &G::ShadowBlur)
        .Int("ShadowColor", &G::ShadowColor, &G::ShadowColor)
        .Bool("ShadowDontUse", &G::ShadowDontUse, &G::ShadowDontUse)
        .Bool("ShadowEnabled", &G::ShadowEnabled, &G::ShadowEnabled)
        .Bool("ReservedBoolean", &G::ReservedBoolean, &G::ReservedBoolean)
        .Int("ShadowOffset", &G::ShadowOffset, &G::ShadowOffset)
        .Int("ShadowTransparency", &G::ShadowTransparency, &G::ShadowTransparency)
        .String("FontColor", &G::FontColor, &G::FontColor)
        .String("HotFontColor", &G::HotFontColor, &G::HotFontColor)
        .Int("Transparency", &G::Transparency, &G::Transparency)
        .Int("GradientPercent", &G::GradientPercent, &G::GradientPercent)
        .String("GradientData", &G::GradientData, &G::GradientData)
        .Int("ImagePercent", &G::ImagePercent, &G::ImagePercent)
        .Bool("ShowFocus", &G::ShowFocus, &G::ShowFocus)
        .Bool("FadingEnabled", &G::FadingEnabled, &G::FadingEnabled)
        .Int("FadingIntervalIn", &G::FadingIntervalIn, &G::FadingIntervalIn)
        .Int("FadingIntervalOut", &G::FadingIntervalOut, &G::FadingIntervalOut)
        .Int("FadingIterations", &G::FadingIterations, &G::FadingIterations)
        .Int("HotColor", &G::HotColor, &G::HotColor)
        .Int("HotTransparency", &G::HotTransparency, &G::HotTransparency)
        .Enum("HotBevel", &G::HotBevel, &G::HotBevel)
        .Int("HotGradientPercent", &G::HotGradientPercent, &G::HotGradientPercent)
        .String("HotGradientData", &G::HotGradientData, &G::HotGradientData)
        .Int("HotImagePercent", &G::HotImagePercent, &G::HotImagePercent)
        .Int("BorderColor1", &G::BorderColor1, &G::BorderColor1)
        .Int("BorderColor2", &G::BorderColor2, &G::BorderColor2)
        .String("Name", &G::Name, &G::SetName);

const auto skinPatternClass =
    RegisterClassInfo<TsSkinPattern, TCollectionItem>("TsSkinPattern")
        .String("SectionName", &TsSkinPattern::SectionName, &TsSkinPattern::SetClassName)
        .Object("Image", &TsSkinPattern::Image, &TsSkinPattern::SetImage)
        .String("Name", &TsSkinPattern::Name, &TsSkinPattern::SetName)
        .String("PropertyName", &TsSkinPattern::PropertyName, &TsSkinPattern::SetPropertyName);

const auto animEffectsClass =
    RegisterClassInfo<TekAnimEffects, TPersistent>("TekAnimEffects")
        .Object("Buttons", &TekAnimEffects::Buttons, nullptr)
        .Object("DialogShow", &TekAnimEffects::DialogShow, nullptr)
        .Object("FormShow", &TekAnimEffects::FormShow, nullptr)
        .Object("PageChange", &TekAnimEffects::PageChange, nullptr)
        .Object("SkinChanging", &TekAnimEffects::SkinChanging, nullptr);

const auto btnEffectsClass =
    RegisterClassInfo<TekBtnEffects, TPersistent>("TekBtnEffects")
        .Set("Events", &TekBtnEffects::Events, &TekBtnEffects::SetEvents,
             TekBtnEvents{beMouseEnter, beMouseLeave, beMouseDown, beMouseUp});

const auto formAnimationClass =
    RegisterClassInfo<TekFormAnimation, TPersistent>("TekFormAnimation")
        .Bool("Active", &TekFormAnimation::Active, &TekFormAnimation::SetActive, true)
        .Int("Time", &TekFormAnimation::Time, &TekFormAnimation::SetTime, 0);
const auto formShowClass = RegisterClassInfo<TekFormShow, TekFormAnimation>("TekFormShow");
const auto pageChangeClass = RegisterClassInfo<TekPageChange, TekFormAnimation>("TekPageChange");
const auto dialogShowClass =
    RegisterClassInfo<TekDialogShow, TekFormAnimation>("TekDialogShow")
        .Int("Time", &TekDialogShow::Time, &TekDialogShow::SetTime, 100);
const auto skinChangingClass =
    RegisterClassInfo<TekSkinChanging, TekFormAnimation>("TekSkinChanging")
        .Int("Time", &TekSkinChanging::Time, &TekSkinChanging::SetTime, 100);

} // namespace
