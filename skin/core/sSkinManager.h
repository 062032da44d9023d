// sSkinManager: the skin manager component and the skin it has loaded (its
// global data, sections, images and JPEG patterns), the table of section
// properties every reader and writer of sections follows, the lookups that
// turn names into indexes, the re-tinting of a loaded skin, the skins stored
// inside a form and the animation settings.
//
// The implementation is split by concern:
//   sSkinManager.cpp              the component, its properties, published classes
//   sSkinManager_Loading.cpp      the loading road, one load, the broadcasts, the hooks
//   sSkinManager_Listing.cpp      the skins the manager could load, a stored skin written out
//   sSkinManager_Sections.cpp     the section properties and the section readers
//   sSkinManager_Images.cpp       images, the master bitmap and JPEG patterns
//   sSkinManager_Lookups.cpp      indexes by name, constant indexes, colour getters
//   sSkinManager_Retint.cpp       re-tinting, replacing one image of a shown skin
//   sSkinManager_StoredSkins.cpp  stored skins, their itemised form, writing one out
#pragma once
#include <windows.h>
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>
#include "Classes.h"
#include "Graphics.h"
#include "IniFiles.h"
#include "Jpeg.h"
#include "Messages.h"
#include "Types.h"
#include "sConst.h"
#include "ekUtils.h"
#include "sStyleSimply.h"

class TsSkinManager;
class TsSkinGeneral;
class TsSkinLoad;
class TMenuItem;

// ---------------------------------------------------------------------------
// The loaded skin
// ---------------------------------------------------------------------------

// A value that sections share instead of each holding a copy: a gradient
// description and its parsed segments, taken by every section that inherits
// them, cost their size once however many sections take them (a hostile skin
// could otherwise multiply a long description by its count of sections).
// Read only; assigning a new value replaces the shared one.
template <class T> class TsShared {
public:
    TsShared() : value_(Empty()) {}
    TsShared(T Value) : value_(std::make_shared<const T>(std::move(Value))) {}
    TsShared(const char *Text) requires std::is_same_v<T, String> : TsShared(String(Text)) {}

    const T &Get() const { return *value_; }
    operator const T &() const { return *value_; }
    // Both share one value (not merely equal ones).
    bool Shares(const TsShared &Other) const { return value_ == Other.value_; }

    auto size() const { return value_->size(); }
    bool empty() const { return value_->empty(); }
    decltype(auto) operator[](std::size_t I) const { return (*value_)[I]; }
    auto begin() const { return value_->begin(); }
    auto end() const { return value_->end(); }
    const char *c_str() const requires std::is_same_v<T, String> { return value_->c_str(); }

    friend bool operator==(const TsShared &A, const TsShared &B) { return A.Get() == B.Get(); }
    friend bool operator==(const TsShared &A, const T &B) { return A.Get() == B; }
    friend bool operator==(const TsShared &A, const char *B) requires std::is_same_v<T, String>
    {
        return A.Get() == B;
    }
    friend std::ostream &operator<<(std::ostream &Out, const TsShared &A) { return Out << A.Get(); }

private:
    static const std::shared_ptr<const T> &Empty()
    {
        static const std::shared_ptr<const T> empty = std::make_shared<const T>();
        return empty;
    }
    std::shared_ptr<const T> value_;
};
using TsSharedText = TsShared<String>;
using TsSharedGradient = TsShared<TsGradArray>;

// One section of the skin: its colours, font colours, shadow, transparency,
// gradients and fading. Fields in the order of the section property table.
struct TsGeneralData {
    String ParentClass;
    String SectionName;
    TColor Color = 0;
    TsControlBevel Bevel = cbNone;
    // The text colour, then the contour colours left, top, right, bottom (-1: none).
    TColor FontColor[5] = {0, 0, 0, 0, 0};
    TColor HotFontColor[5] = {0, 0, 0, 0, 0};
    bool ReservedBoolean = false;
    int ShadowBlur = 0;
    TColor ShadowColor = 0;
    bool ShadowDontUse = false;
    bool ShadowEnabled = false;
    int ShadowOffset = 0;
    int ShadowTransparency = 0;
    int Transparency = 0;
    int GradientPercent = 0;
    TsSharedText GradientData;
    TsSharedGradient GradientArray;
    int ImagePercent = 0;
    bool ShowFocus = false;
    bool FadingEnabled = false;
    int FadingIntervalIn = 0;
    int FadingIntervalOut = 0;
    int FadingIterations = 0;
    TColor HotColor = 0;
    int HotTransparency = 0;
    TsControlBevel HotBevel = cbNone;
    int HotGradientPercent = 0;
    TsSharedText HotGradientData;
    TsSharedGradient HotGradientArray;
    int HotImagePercent = 0;
    TColor BorderColor1 = 0;
    TColor BorderColor2 = 0;
};
using TsGeneralDataArray = std::vector<TsGeneralData>;

// The most states an image holds side by side, and the most opacity-mask
// rows below it (MaskType): larger counts in a skin are taken as this.
constexpr int MaxImageStates = 0xFFFF;

// One image of the skin: an area R of the master bitmap, or a bitmap of its own.
struct TsMaskData {
    // The image's own bitmap; none for an area of the master. The loaded skin
    // owns it; it is shared so that a painter can take a working copy of an
    // image record (its geometry adjusted) without copying the pixels.
    std::shared_ptr<TBitmap> Bmp;
    String SectionName;
    String PropertyName;
    // All the image's states in its bitmap; always inside that bitmap.
    TRect R = {0, 0, 0, 0};
    // States side by side (at least 1).
    int ImageCount = 1;
    // 0: plain image; 1 or more: the image is followed below by its opacity mask.
    int MaskType = 0;
    int BorderWidth = 0;
    // Borders: 0 tile, else stretch; textures: the fill mode.
    int StretchMode = 0;
    TekImgType ImgType = itisaBorder;
    TsSkinManager *Manager = nullptr;
    // Nine-slice border widths.
    int WL = 0, WT = 0, WR = 0, WB = 0;
};
using TsMaskArray = std::vector<TsMaskData>;

// One JPEG texture of the skin.
struct TsPatternData {
    std::unique_ptr<TJPEGImage> Image;
    String SectionName;
    String PropertyName;
};
using TsPatternArray = std::vector<TsPatternData>;

// The most pixels one skin's images may decode to, all of them together (a
// JPEG also counts the planes its decoder works in): 64 Mi pixels, a picture
// of 8192 x 8192, far beyond any real skin. A load whose images would pass it
// fails with EInvalidGraphic before the picture that passes it is decoded.
constexpr std::uint64_t MaxSkinDecodedPixels = std::uint64_t(64) * 1024 * 1024;

// Everything one load of a skin makes: the skin's global data, its sections
// (index = skin index), its images (index = mask index), its JPEG patterns and
// the master bitmap the images lie in. A manager owns one and replaces it whole
// when another skin loads or the skin is removed, which frees every bitmap and
// JPEG of the old one; controls keep indexes into it, never pointers.
struct TsLoadedSkin {
    TsSkinData Data;
    TsGeneralDataArray GeneralData;
    TsMaskArray Masks;
    TsPatternArray Patterns;
    std::unique_ptr<TBitmap> MasterBitmap;
    // Made from packed bytes (a packed file or a stored skin).
    bool IsPacked = false;
};

// ---------------------------------------------------------------------------
// The section properties
// ---------------------------------------------------------------------------

// How a section property is written in an options file and kept.
enum TsSectionPropKind : std::uint8_t {
    spParent,      // PARENTCLASS: the section a section inherits from; never inherited itself
    spInteger,     // a number (hexadecimal after "0x" or "$")
    spColour,      // a colour value (system colours are negative)
    spBoolean,     // true exactly when the text, in upper case, is "TRUE"
    spBevel,       // a TsControlBevel by its number, 0 to 4
    spGradient,    // a gradient description, kept as text and parsed
    spFontColours, // five colours under five keys: the text colour, then the contours
};

// Where a section property lives in a record T.
template <class T>
using TsSectionField = std::variant<std::int32_t T::*, bool T::*, TsControlBevel T::*, String T::*,
                                    TColor (T::*)[5], TsSharedText T::*>;

// One property of a skin section: every reader and writer of sections (the
// options reader, the itemised stored skins, the common sections, the writer
// of options, the published properties, skintool) walks the table of these.
struct TsSectionProperty {
    // The name of the property: the field of a section record and the
    // published property of an itemised section (TsSkinGeneral).
    const char *Name;
    // The key in an options file (five for spFontColours; none: never in a file).
    std::array<const char *, 5> Keys;
    TsSectionPropKind Kind;
    // A section whose options lack the key takes its parent's value.
    bool Inherited;
    // Read from an options file, the colour is resolved to RGB (system colours).
    bool ToRgb;
    // A re-tint changes it.
    bool Retinted;
    // The value a section without the key (and without a parent giving it)
    // gets; for spFontColours the text colour, the contours default to -1.
    std::int32_t Default;
    const char *TextDefault;
    // The field in a section record, and for gradients the parsed segments.
    TsSectionField<TsGeneralData> Record;
    TsSharedGradient TsGeneralData::*Parsed;
    // The field in an itemised section, where five colours are one text of
    // five words.
    TsSectionField<TsSkinGeneral> Item;
    // The range of an spInteger value. Every reader keeps a number only
    // inside it: outside, the key counts as missing (the section takes its
    // parent's value, else the default), as a bevel outside 0 to 4 does.
    std::int32_t Min = INT32_MIN;
    std::int32_t Max = INT32_MAX;

    bool InRange(std::int64_t Value) const { return Value >= Min && Value <= Max; }
};

// Every section property, in the order of TsGeneralData's fields.
std::span<const TsSectionProperty> SectionProperties();

// A number of the skin's GLOBALINFO section (and of a stored skin's global
// data) with its range: a number outside it counts as missing and gives the
// default.
struct TsGlobalNumber {
    const char *Key;
    std::int32_t Default;
    std::int32_t Min;
    std::int32_t Max;

    int Ranged(std::int64_t Value) const { return Value >= Min && Value <= Max ? int(Value) : Default; }
};

namespace SkinRead {
inline constexpr TsGlobalNumber Shadow1Offset{"SHADOW1OFFSET", 0, -MaxShadowOffset, MaxShadowOffset};
// -1: the skin has no shadow of its own.
inline constexpr TsGlobalNumber Shadow1Blur{"SHADOW1BLUR", -1, -1, MaxShadowBlur};
inline constexpr TsGlobalNumber Shadow1Transparency{"SHADOW1TRANSPARENCY", 0, 0, 100};
inline constexpr TsGlobalNumber TitleButtonSpacing{"BISPACE", 0, 0, MaxTitleButtonSpacing};

// The skin's shadow with each number in its range.
inline TsShadowData RangedShadow(TsShadowData S)
{
    S.Offset = Shadow1Offset.Ranged(S.Offset);
    S.Blur = Shadow1Blur.Ranged(S.Blur);
    S.Transparency = Shadow1Transparency.Ranged(S.Transparency);
    return S;
}
} // namespace SkinRead

// ---------------------------------------------------------------------------
// Stored skins and their itemised form
// ---------------------------------------------------------------------------

class TsStoredSkin;

// One image of an itemised stored skin, in the terms of an image value.
class TsSkinImage : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TsSkinImage)
    explicit TsSkinImage(TCollection *Collection);
    ~TsSkinImage() override;
    void Assign(TPersistent *Source) override;

    const String &SectionName() const { return sectionName_; }
    void SetClassName(const String &Value) { sectionName_ = Value; }
    TBitmap *Image() const { return image_.get(); }
    void SetImage(TBitmap *Value);
    const String &Name() const { return name_; }
    void SetName(const String &Value);
    const String &PropertyName() const { return propertyName_; }
    void SetPropertyName(const String &Value) { propertyName_ = Value; }

    // Published as they are: each property reads and writes its field.
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int ImageCount = 0;
    int MaskType = 0;
    int BorderWidth = 0;
    int StretchMode = 0;
    TekImgType ImgType = itisaBorder;
    int WL = 0, WR = 0, WT = 0, WB = 0;

private:
    String name_;
    std::unique_ptr<TBitmap> image_;
    String sectionName_;
    String propertyName_;
};

// The property set of one section of an itemised stored skin: one published
// property per section property. The five text colours of FontColor and
// HotFontColor are written as words separated by blanks.
class TsSkinGeneral : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TsSkinGeneral)
    explicit TsSkinGeneral(TCollection *Collection);

    // Copies every property of another section property set.
    void Assign(TPersistent *Source) override;

    const String &Name() const { return name_; }
    void SetName(const String &Value);
    const String &SectionName() const { return sectionName_; }
    void SetClassName(const String &Value) { sectionName_ = Value; }

    // Published as they are: each property reads and writes its field.
    bool ShowFocus = false;
    bool FadingEnabled = false;
    bool ShadowEnabled = false;
    bool ShadowDontUse = false;
    int ShadowTransparency = 0;
    int ShadowOffset = 0;
    int FadingIntervalIn = 0;
    int HotImagePercent = 0;
    int Transparency = 0;
    int ShadowBlur = 0;
    int FadingIntervalOut = 0;
    int HotTransparency = 0;
    int FadingIterations = 0;
    String HotFontColor;
    int HotGradientPercent = 0;
    int GradientPercent = 0;
    int ImagePercent = 0;
    String HotGradientData;
    String GradientData;
    String ParentClass;
    TColor BorderColor2 = 0;
    TColor HotColor = 0;
    TColor ShadowColor = 0;
    TColor Color = 0;
    TColor BorderColor1 = 0;
    TsControlBevel Bevel = cbNone;
    TsControlBevel HotBevel = cbNone;
    String FontColor;
    bool ReservedBoolean = false;

private:
    String name_;
    String sectionName_;
};

// One JPEG pattern of an itemised stored skin.
class TsSkinPattern : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TsSkinPattern)
    explicit TsSkinPattern(TCollection *Collection);
    ~TsSkinPattern() override;
    void Assign(TPersistent *Source) override;

    const String &SectionName() const { return sectionName_; }
    void SetClassName(const String &Value) { sectionName_ = Value; }
    TJPEGImage *Image() const { return image_.get(); }
    void SetImage(TJPEGImage *Value);
    const String &Name() const { return name_; }
    void SetName(const String &Value);
    const String &PropertyName() const { return propertyName_; }
    void SetPropertyName(const String &Value) { propertyName_ = Value; }

private:
    String name_;
    std::unique_ptr<TJPEGImage> image_;
    String sectionName_;
    String propertyName_;
};

// The three item collections of a stored skin, owned by it.
template <typename Item> class TsStoredSkinItems : public TCollection {
public:
    explicit TsStoredSkinItems(TsStoredSkin *AOwner)
        : TCollection(CollectionItemClass<Item>()), owner_(AOwner) {}
    ~TsStoredSkinItems() override { owner_ = nullptr; }
    Item *GetItem(int Index) const { return static_cast<Item *>(Items(Index)); }
    void SetItem(int Index, Item *Value) { Items(Index)->Assign(Value); }
    TPersistent *GetOwner() override;

private:
    TsStoredSkin *owner_;
};

class TsSkinImages : public TsStoredSkinItems<TsSkinImage> {
public:
    DECLARE_CLASSNAME(TsSkinImages)
    using TsStoredSkinItems::TsStoredSkinItems;
};
class TsSkinGenerals : public TsStoredSkinItems<TsSkinGeneral> {
public:
    DECLARE_CLASSNAME(TsSkinGenerals)
    using TsStoredSkinItems::TsStoredSkinItems;
};
class TsSkinPatterns : public TsStoredSkinItems<TsSkinPattern> {
public:
    DECLARE_CLASSNAME(TsSkinPatterns)
    using TsStoredSkinItems::TsStoredSkinItems;
};

// A skin stored in the form: a whole packed skin in its "Data", or the older
// itemised form in its collections and global values.
class TsStoredSkin : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TsStoredSkin)
    explicit TsStoredSkin(TCollection *Collection);
    ~TsStoredSkin() override;
    // Copies the whole stored skin, its packed bytes included.
    void Assign(TPersistent *Source) override;

    TsSkinImages *Images() const { return images_.get(); }
    void SetImages(TsSkinImages *Value) { images_->Assign(Value); }
    const String &Name() const { return name_; }
    void SetName(const String &Value);
    TsSkinGenerals *GeneralData() const { return generalData_.get(); }
    void SetGeneralData(TsSkinGenerals *Value) { generalData_->Assign(Value); }
    TsSkinPatterns *Patterns() const { return patterns_.get(); }
    void SetPatterns(TsSkinPatterns *Value) { patterns_->Assign(Value); }
    TBitmap *MasterBitmap() const { return masterBitmap_.get(); }
    void SetMasterBitmap(TBitmap *Value) { masterBitmap_->Assign(Value); }

    double Version = 0;
    String Description;
    String Author;
    // Published as Shadow1Color, Shadow1Offset, Shadow1Blur (-1: none), Shadow1Transparency.
    TsShadowData Shadow1 = {0, 0, -1, 0};
    TColor BorderColor = 0xFF00FF;

    // The bytes of a packed skin, streamed as the binary property "Data".
    TMemoryStream *PackedData() const { return packedData_.get(); }
    // The form reader and writer of "Data": the whole value in, the whole value out.
    void ReadData(TStream *Stream);
    void WriteData(TStream *Stream);

    // Fills the itemised form from a skin's options (and its images beside it).
    void LoadSkin(TMemIniFile *Ini);
    void LoadFromIni(TsSkinGenerals *Generals, TMemIniFile *Ini);

private:
    std::unique_ptr<TsSkinImages> images_;
    String name_;
    std::unique_ptr<TsSkinGenerals> generalData_;
    std::unique_ptr<TsSkinPatterns> patterns_;
    std::unique_ptr<TBitmap> masterBitmap_;
    std::unique_ptr<TMemoryStream> packedData_;
};

class TsStoredSkins : public TCollection {
public:
    DECLARE_CLASSNAME(TsStoredSkins)
    explicit TsStoredSkins(TsSkinManager *AOwner);
    ~TsStoredSkins() override;
    TsStoredSkin *GetItem(int Index) const { return static_cast<TsStoredSkin *>(Items(Index)); }
    void SetItem(int Index, TsStoredSkin *Value) { Items(Index)->Assign(Value); }
    TPersistent *GetOwner() override;
    // The first stored skin named exactly Name; -1 when none.
    int IndexOf(const String &Name) const;

private:
    TsSkinManager *owner_;
};

// ---------------------------------------------------------------------------
// Animation settings
// ---------------------------------------------------------------------------

class TekBtnEffects : public TPersistent {
public:
    DECLARE_CLASSNAME(TekBtnEffects)
    explicit TekBtnEffects(TsSkinManager *AManager) : Manager(AManager) {}
    // The mouse events that animate buttons, as they are in force (the global set).
    TekBtnEvents Events() const;
    void SetEvents(TekBtnEvents Value);

    TsSkinManager *Manager;

private:
    TekBtnEvents events_ = {beMouseEnter, beMouseLeave, beMouseDown, beMouseUp};
};

// The longest an animation of forms may take, in milliseconds.
constexpr int MaxAnimationTime = 10000;

class TekFormAnimation : public TPersistent {
public:
    DECLARE_CLASSNAME(TekFormAnimation)
    TekFormAnimation() = default;
    bool Active() const { return active_; }
    void SetActive(bool Value) { active_ = Value; }
    // Length of the animation in milliseconds.
    unsigned short Time() const { return time_; }
    void SetTime(unsigned short Value) { time_ = Value; }

protected:
    explicit TekFormAnimation(unsigned short ATime) : time_(ATime) {}

private:
    unsigned short time_ = 0;
    bool active_ = true;
};

class TekFormShow : public TekFormAnimation {
public:
    DECLARE_CLASSNAME(TekFormShow)
};
class TekPageChange : public TekFormAnimation {
public:
    DECLARE_CLASSNAME(TekPageChange)
};
class TekDialogShow : public TekFormAnimation {
public:
    DECLARE_CLASSNAME(TekDialogShow)
    TekDialogShow() : TekFormAnimation(100) {}
};
class TekSkinChanging : public TekFormAnimation {
public:
    DECLARE_CLASSNAME(TekSkinChanging)
    TekSkinChanging() : TekFormAnimation(100) {}
};

class TekAnimEffects : public TPersistent {
public:
    DECLARE_CLASSNAME(TekAnimEffects)
    TekAnimEffects();
    ~TekAnimEffects() override;
    TekBtnEffects *Buttons() const { return buttons_.get(); }
    TekDialogShow *DialogShow() const { return dialogShow_.get(); }
    TekFormShow *FormShow() const { return formShow_.get(); }
    TekSkinChanging *SkinChanging() const { return skinChanging_.get(); }
    TekPageChange *PageChange() const { return pageChange_.get(); }

    TsSkinManager *Manager = nullptr;

private:
    std::unique_ptr<TekBtnEffects> buttons_;
    std::unique_ptr<TekDialogShow> dialogShow_;
    std::unique_ptr<TekFormShow> formShow_;
    std::unique_ptr<TekSkinChanging> skinChanging_;
    std::unique_ptr<TekPageChange> pageChange_;
};

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

// The manager's published MenuSupport: options of popup menus, read by the
// menu painter.
class TekMenuSupport : public TPersistent {
public:
    DECLARE_CLASSNAME(TekMenuSupport)
    TekMenuSupport();
    ~TekMenuSupport() override;

    // Section of the icon column of popup menus.
    const String &IcoLineSkin() const { return icoLineSkin_; }
    void SetIcoLineSkin(const String &Value) { icoLineSkin_ = Value; }
    bool UseExtraLine() const { return useExtraLine_; }
    void SetUseExtraLine(bool Value) { useExtraLine_ = Value; }
    // Width of the extra line in pixels, kept within 0..MaxControlExtent.
    int ExtraLineWidth() const { return extraLineWidth_; }
    void SetExtraLineWidth(int Value);
    TFont *ExtraLineFont() const { return extraLineFont_.get(); }
    void SetExtraLineFont(TFont *Value) { extraLineFont_->Assign(Value); }

private:
    String icoLineSkin_;
    bool useExtraLine_ = false;
    int extraLineWidth_ = 32;
    std::unique_ptr<TFont> extraLineFont_;
};

// The menu painter a manager owns, as the manager sees it. The painter itself
// (TsSkinableMenus) belongs to the menus unit (sSkinMenus), which installs
// MakeMenuPainter; in a program without that unit managers have none.
class TsMenuPainter : public TPersistent {
public:
    DECLARE_CLASSNAME(TsMenuPainter)
    // Measures taken from the skin are taken again from the next one.
    virtual void ForgetSkinMeasures() = 0;
    // Menus follow the manager: skinned while its skin is active.
    virtual void UpdateMenus() = 0;
    // The background of the popup menu being shown, as large as its window;
    // nullptr while no skinned popup menu is open.
    virtual TBitmap *PopupBackground() const = 0;
    // Draws the skinned border of the popup-menu window Wnd from Background.
    virtual void DrawWndBorder(HWND Wnd, TBitmap *Background) = 0;
};
using TsMakeMenuPainter = std::unique_ptr<TsMenuPainter> (*)(TsSkinManager *Owner);
// Makes the menu painter of every new manager; nullptr: none.
extern TsMakeMenuPainter MakeMenuPainter;

// ---------------------------------------------------------------------------
// The dialog hook
// ---------------------------------------------------------------------------

// The thread's CBT hook that skins the windows without a skin provider of
// their own (framework forms, the system's dialogs, popup menus). The default
// manager installs it while its skin is applied and removes it with the skin.
// The unit that skins those windows (ekDials) sets both calls; while it is not
// part of the program they are nullptr and no hook is installed.
struct TsDialogHook {
    // Sets the hook on the current thread.
    void (*Install)() = nullptr;
    // Removes it and frees everything the hook made.
    void (*UnInstall)() = nullptr;
};
extern TsDialogHook DialogHook;

// ---------------------------------------------------------------------------
// The skin manager
// ---------------------------------------------------------------------------

enum TekSkinningRule { srStdForms, srStdDialogs, srThirdParty };
using TekSkinningRules = TSet<TekSkinningRule>;
enum TekSkinTypes { stUnpacked, stPacked, stAllSkins };
using TekSkinInfo = String;
using TekGetExtraLineData = TEvent<void(TMenuItem *FirstItem, String &SkinSection, String &Caption,
                                        TBitmap *&Glyph, bool &LineVisible)>;

// What a lookup of one kind of image through a section's parents finds, for
// every section and every property that some image of the kind has: worked
// out for a property at its first lookup (a load asks for a few of them, a
// first paint for some more), so every later lookup is one search by property
// name. Not Ready (and the lookup walks the parents) for a skin whose sections
// times properties pass a bound that no real skin comes near.
struct TsResolvedImages {
    bool Ready = false;
    // The images of the records naming a section, grouped by property, each
    // group in record order: the first section of the name and the image.
    std::vector<std::pair<int, int>> Held;
    // One property that images of the kind have: a hash of its name, the
    // first record of its group (which names it), and where the group lies
    // in Held. Sorted by hash; one block for all, no block per property.
    struct THolder {
        std::uint64_t Hash = 0;
        int Record = -1;
        std::size_t First = 0;
        std::size_t Count = 0;
    };
    std::vector<THolder> Holders;
    // Per holder (as Holders), the image each section finds, by skin index
    // (-1 none); empty until the property is first looked up.
    mutable std::vector<std::vector<int>> Found;
};

class TsSkinManager : public TComponent {
private:
    // The loaded skin; replaced whole by every load and removal. Declared
    // first: the views below refer to it.
    TsLoadedSkin skin_;

public:
    DECLARE_CLASSNAME(TsSkinManager)
    explicit TsSkinManager(TComponent *AOwner);
    ~TsSkinManager() override;
    void AfterConstruction() override;
    void Loaded() override;

    // ---- published properties
    TekAnimEffects *AnimEffects() const { return animEffects_.get(); }
    bool IsDefault() const;
    void SetIsDefault(bool Value);
    bool Active() const { return active_; }
    void SetActive(bool Value);
    TStringList *CommonSections() const { return commonSections_.get(); }
    void SetCommonSections(TStrings *Value);
    int Saturation() const { return saturation_; }
    void SetSaturation(int Value);
    int HueOffset() const { return hueOffset_; }
    void SetHueOffset(int Value);
    TsStoredSkins *InternalSkins() const { return internalSkins_.get(); }
    void SetBuiltInSkins(TsStoredSkins *Value);
    TekMenuSupport *MenuSupport() const { return menuSupport_.get(); }
    const String &SkinDirectory() const { return skinDirectory_; }
    void SetSkinDirectory(const String &Value);
    const String &SkinName() const { return skinName_; }
    void SetSkinName(const String &Value);
    TekSkinInfo GetSkinInfo() const;
    void SetSkinInfo(const TekSkinInfo &) {}
    TekSkinningRules SkinningRules = {srStdForms, srStdDialogs, srThirdParty};
    String GetVersion() const;
    void SetVersion(const String &) {}
    bool SkinnedPopups() const { return skinnedPopups_; }
    void SetSkinnedPopups(bool Value);
    TNotifyEvent OnAfterChange;
    TNotifyEvent OnBeforeChange;
    TekGetExtraLineData OnGetMenuExtraLineData;

    // ---- the loaded skin, read only
    const TsLoadedSkin &Skin() const { return skin_; }
    // Its parts under the names every reader of the skin uses.
    TsSkinData *const SkinData = &skin_.Data;
    const TsGeneralDataArray &GeneralData = skin_.GeneralData;
    const TsMaskArray &Masks = skin_.Masks;
    const TsPatternArray &Patterns = skin_.Patterns;
    const std::unique_ptr<TBitmap> &MasterBitmap = skin_.MasterBitmap;
    const bool &IsPacked = skin_.IsPacked;
    // Makes Skin the loaded skin, replacing the current one whole; nothing is
    // broadcast (the loading road does that).
    void ReplaceSkin(TsLoadedSkin Skin);

    // The menu painter (none when the program has no menus unit).
    std::unique_ptr<TsMenuPainter> SkinableMenus;
    bool HookInstalled = false;

    // The hook on the application's main window (installed by the first
    // manager): True when the message is handled and goes no further.
    bool MainWindowHook(TMessage &Message);

    // The window last reported under the mouse (0: none).
    HWND ActiveControl() const { return activeControl_; }
    void SetActiveControl(HWND Wnd);

    // ---- loading
    // Loads the skin folder SkinName, else the stored skin of that name, else
    // the first stored skin (SkinName takes its name); with no stored skins
    // the manager switches itself off (Active False).
    void ReloadSkin();
    // Loads the packed file SkinName.krp of the skin directory.
    void ReloadPackedSkin();
    // SkinDirectory made absolute: a relative folder lies in the program's
    // folder (".." in its parent); a drive or network path stays as it is.
    String GetFullSkinDirectory() const;
    // Tells every form and control that the skin is new (EK_NEWSKIN), installs
    // the dialog hook, and has everything repaint (RepaintForms), with the
    // manager's forms' redrawing held meanwhile.
    void SendNewSkin();
    // Removes the dialog hook, tells every form and control that skinning is
    // off (EK_REMOVESKIN), then forgets the skin.
    void SendRemoveSkin();
    // EK_STOPFADING (while a fade's timer exists), then EK_REFRESH, to every
    // form and control.
    void RepaintForms();
    // When Active, SendNewSkin.
    void UpdateSkin();
    // Tells the controls drawn with section SectionName that it was edited.
    void UpdateSkinSection(const String &SectionName);
    // The dialog hook, only for the default manager and never at design time.
    void InstallHook();
    void UnInstallHook();

    // ---- listing and export
    // Fills List with the names of the skins the manager can load, sorted
    // without regard to case: every stored skin, and of the skin directory the
    // folders holding "Options.dat" (stUnpacked) and the packed files
    // "*.krp" (stPacked) named without ".krp". Returns the first name found
    // (a stored skin when there is one), not the first of the sorted list.
    String GetSkinNames(TStrings *List, TekSkinTypes SkinType = stAllSkins);
    // The same without the stored skins.
    String GetExternalSkinNames(TStrings *List, TekSkinTypes SkinType = stAllSkins);
    // The names of the loaded skin's sections in index order; none while no
    // skin is active.
    void GetSkinSections(TStrings *List);
    // Writes every stored skin named exactly NameOfSkin out into the existing
    // folder DestDir; reports a missing folder or skin.
    void ExtractInternalSkin(const String &NameOfSkin, const String &DestDir);
    // Writes stored skin Index, given as item collections, as a skin folder
    // "<Name> extracted" inside DestDir.
    void ExtractByIndex(int Index, const String &DestDir);
    // Writes the section property sets of stored skin Index into Ini.
    void SaveToIni(int Index, TMemIniFile *Ini);

    // ---- lookups (-1: none)
    int GetSkinIndex(const String &SectionName) const;
    int GetMaskIndex(int SkinIndex, const String &SectionName, const String &PropName) const;
    int GetMaskIndex(const String &SectionName, const String &PropName) const;
    int GetTextureIndex(int SkinIndex, const String &SectionName, const String &PropName) const;
    int GetPatternIndex(int SkinIndex, const String &SectionName, const String &PropName) const;
    bool IsValidSkinIndex(int Index) const;
    bool IsValidImgIndex(int Index) const;
    TSize MaskSize(int MaskIndex);
    int MaskWidthLeft(int MaskIndex);
    int MaskWidthTop(int MaskIndex);
    int MaskWidthRight(int MaskIndex);
    int MaskWidthBottom(int MaskIndex);
    TColor GetGlobalColor() const;
    TColor GetGlobalFontColor() const;
    TColor GetActiveEditColor() const;
    TColor GetActiveEditFontColor() const;
    TColor GetHighLightColor() const;
    TColor GetHighLightFontColor() const;
    void InitConstantIndexes();

    // ---- constant indexes, computed once per skin (-1: none)
    short GlobalInfoIndex = -1;
    short TabTopIndex = -1, TabBottomIndex = -1, TabLeftIndex = -1, TabRightIndex = -1;
    short TabTopMask = -1, TabBottomMask = -1, TabLeftMask = -1, TabRightMask = -1;
    short ScrollBtnTopIndex = -1, ScrollBtnBottomIndex = -1, ScrollBtnLeftIndex = -1, ScrollBtnRightIndex = -1;
    short ScrollBtnTopMask = -1, ScrollBtnBottomMask = -1, ScrollBtnLeftMask = -1, ScrollBtnRightMask = -1;
    short ScrollBtnTopTexture = -1, ScrollBtnBottomTexture = -1, ScrollBtnLeftTexture = -1,
          ScrollBtnRightTexture = -1;
    short ScrollBtnTopHotTexture = -1, ScrollBtnBottomHotTexture = -1, ScrollBtnLeftHotTexture = -1,
          ScrollBtnRightHotTexture = -1;
    short ScrollBtnTopGlyph = -1, ScrollBtnBottomGlyph = -1, ScrollBtnLeftGlyph = -1, ScrollBtnRightGlyph = -1;
    short ScrollSliderVIndex = -1, ScrollSliderHIndex = -1;
    short ScrollSliderVMask = -1, ScrollSliderHMask = -1;
    short ScrollSliderVGlyph = -1, ScrollSliderHGlyph = -1;
    short ScrollSliderHTexture = -1, ScrollSliderHHotTexture = -1;
    short ScrollSliderVTexture = -1, ScrollSliderVHotTexture = -1;
    short ScrollBar1HIndex = -1, ScrollBar1VIndex = -1, ScrollBar2HIndex = -1, ScrollBar2VIndex = -1;
    short ScrollBar1HMask = -1, ScrollBar1VMask = -1, ScrollBar2HMask = -1, ScrollBar2VMask = -1;
    short ScrollBar1HTexture = -1, ScrollBar1VTexture = -1, ScrollBar2HTexture = -1, ScrollBar2VTexture = -1;
    short ScrollBar1HHotTexture = -1, ScrollBar1VHotTexture = -1, ScrollBar2HHotTexture = -1,
          ScrollBar2VHotTexture = -1;
    short CheckBoxChecked = -1, CheckBoxUnchecked = -1, CheckBoxGrayed = -1;
    short RadioButtonChecked = -1, RadioButtonUnchecked = -1, RadioButtonGrayed = -1;
    short SmallBoxChecked = -1, SmallBoxUnchecked = -1, SmallBoxGrayed = -1;
    int ComboBtnIndex = -1;
    int ComboBtnBorder = -1;
    int ComboBtnTexture = -1, ComboBtnHotTexture = -1;
    int ComboGlyph = -1;

private:
    // Where the loaded skin came from, so a re-tint reloads the same source.
    enum TSkinSource { ssNone, ssFolder, ssPackedFile, ssStoredSkin };

    friend class TsSkinLoad;
    friend class TsLoadRollback;
    // Tests that paint build a skin by hand, image by image, through it.
    friend class TsSkinEditor;
    friend void ChangeSkinHue(TsSkinManager *SkinManager, int Value);
    friend void ChangeSkinSaturation(TsSkinManager *SkinManager, int Value);
    friend void ChangeSkinBrightness(TsSkinManager *SkinManager, int Value);
    friend bool ChangeImageInSkin(const String &SkinSection, const String &PropName, const String &FileName,
                                  TsSkinManager *SkinManager);

    // Loads with Load and, when it made a skin, makes that skin the loaded one.
    void RunLoad(TsSkinLoad &Load);
    // Makes the name index of the loaded skin again; called whenever the
    // skin or the names in it change.
    void IndexSkin();
    void ReloadSource();
    // Adds the skin folders and packed files of the skin directory to List;
    // returns the first name found.
    String ListSkinDirectory(TStrings *List, TekSkinTypes SkinType) const;

    std::unique_ptr<TekAnimEffects> animEffects_;
    bool active_ = true;
    std::unique_ptr<TStringList> commonSections_;
    int saturation_ = 0;
    int hueOffset_ = 0;
    std::unique_ptr<TsStoredSkins> internalSkins_;
    std::unique_ptr<TekMenuSupport> menuSupport_;
    String skinDirectory_;
    String skinName_;
    bool skinnedPopups_ = true;
    HWND activeControl_ = nullptr;
    TSkinSource source_ = ssNone;
    // This manager's MainWindowHook is in the application's hook list.
    bool mainWindowHooked_ = false;
    // The loaded skin by name, so that a lookup, and its walk up a chain of
    // parent sections, costs no scan of the arrays.
    struct TNameIndex {
        // The sections by a hash of their names, sorted (the first section
        // of a name first among those of its hash).
        std::vector<std::pair<std::uint64_t, int>> Sections;
        // Each section's parent section by its ParentClass; -1 none.
        std::vector<int> Parents;
        // For each section, the first section of its name.
        std::vector<int> NameOf;
        // The images, texture images and patterns by section and property:
        // a hash of the two names and the image, sorted (a name's first image
        // first among those of its hash).
        std::vector<std::pair<std::uint64_t, int>> Masks, Textures, Patterns;
        // What a lookup through the parents finds, per kind of image.
        TsResolvedImages ResolvedMasks, ResolvedTextures, ResolvedPatterns;
    } index_;
};

// ---------------------------------------------------------------------------
// Re-tinting of the loaded skin
// ---------------------------------------------------------------------------

void ChangeSkinHue(TsSkinManager *SkinManager, int Value);
void ChangeSkinSaturation(TsSkinManager *SkinManager, int Value);
void ChangeSkinBrightness(TsSkinManager *SkinManager, int Value);
bool ChangeImageInSkin(const String &SkinSection, const String &PropName, const String &FileName,
                       TsSkinManager *SkinManager);

// ---------------------------------------------------------------------------
// Unit state
// ---------------------------------------------------------------------------

extern TsSkinManager *DefaultManager;
extern OSVERSIONINFOA OSVersionInfo;
extern bool IsNT;
// Load without telling the windows.
extern bool NonAutoUpdate;
// Prefer a skin folder to a packed file of the same name.
extern bool UnPackedFirst;
// The frame timers of fades that exist now (the fading unit counts them):
// while there are none nothing fades, and a skin change need not tell every
// control to stop fading.
extern int FrameTimerCount;
