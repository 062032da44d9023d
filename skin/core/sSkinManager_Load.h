// sSkinManager: one load of a skin, shared by the files of the manager's
// implementation that read a skin (loading, sections, images).
#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "SysUtils.h"
#include "ekSkinPack.h"
#include "sSkinManager.h"

// The member of Record that the section field F names, as a V.
template <class V, class T> V &Field(T &Record, const TsSectionField<T> &F) { return Record.*std::get<V T::*>(F); }
template <class V, class T> const V &Field(const T &Record, const TsSectionField<T> &F)
{
    return Record.*std::get<V T::*>(F);
}

// One load of a skin: where its files are, its options, and the skin it makes.
// The loading road makes one per load; the manager keeps only the skin it
// made, so nothing of a load outlives it, also when a reader fails.
class TsSkinLoad {
public:
    explicit TsSkinLoad(TsSkinManager &Manager) : manager_(Manager), budget_(MaxSkinDecodedPixels) {}

    // The skin folder Folder (with its trailing backslash) with its options.
    void FromFolder(const String &Folder);
    // What the load reads of a packed skin as Packed is unpacked (for
    // ExtractPackedData): its options text, and the master bitmap the options
    // name, decoded straight into its bitmap (hundreds of kilobytes that are
    // then never held as bytes). An entry named before the options, or not
    // the first of its name, is left to be kept as bytes.
    TekEntryTaker Taker(const TekSkinConvertor &Packed);
    // The unpacked bytes of a packed file or a stored skin, unpacked with
    // this load's Taker (which read the options); image names are looked up
    // among its entries, files of SkinPath serve the common sections. False
    // when the bytes held no options (they were no packed skin): there is
    // nothing to load.
    bool FromPacked(std::unique_ptr<TekSkinConvertor> Packed, const String &SkinPath);
    // A stored skin given as item collections (no packed bytes).
    void FromItems(TsStoredSkin *Stored);

    // Reads the images, the JPEG patterns and the sections, merges the common
    // sections, re-tints, and hands the skin over.
    TsLoadedSkin Run();

    // ---- for the readers
    TsSkinManager &Manager() const { return manager_; }
    // The options of the skin; nullptr for a stored skin of item collections.
    TMemIniFile *Options() const { return options_.get(); }
    TsStoredSkin *Items() const { return items_; }
    TsLoadedSkin &Skin() { return skin_; }

    // The image named Name by the skin's naming rule: the entry of the packed
    // skin whose name in upper case is Name, or a file of the skin's folder
    // (FileOnly always takes a file). A file name must stay inside the
    // folder: a drive, a full or network path, a ".." part or a device name
    // is refused with EInvalidGraphic, as a damaged picture is. nullptr when
    // there is no such image.
    //
    // Each entry or file is decoded once however many values name it, and
    // the values share what was decoded: SharedBitmap as it was decoded, or
    // widened to pf24bit once (Wide); SharedJpeg the decoded JPEG.
    // LoadBitmap decodes a bitmap of the caller's own (the master bitmap).
    std::shared_ptr<TBitmap> SharedBitmap(const String &Name, bool FileOnly, bool Wide);
    std::shared_ptr<TJPEGImage> SharedJpeg(const String &Name, bool FileOnly);
    std::unique_ptr<TBitmap> LoadBitmap(const String &Name, bool FileOnly);

private:
    // Where an image lies: the packed skin's entry Entry, or the file Path;
    // Key tells one from another.
    struct TImageSource {
        int Entry = -1;
        String Path;
        String Key;
    };
    bool FindImage(const String &Name, bool FileOnly, TImageSource &Source) const;
    template <class TImage> std::unique_ptr<TImage> Decode(const TImageSource &Source) const;
    // What the values of a load decoded, by source.
    struct TDecoded {
        std::shared_ptr<TBitmap> Bitmap; // as decoded
        std::shared_ptr<TBitmap> Wide;   // pf24bit (Bitmap itself when it is)
        std::shared_ptr<TJPEGImage> Jpeg;
        std::shared_ptr<TBitmap> Texture; // a small JPEG's pixels as a texture bitmap
    };
    TDecoded &Decoded(const TImageSource &Source) { return decoded_[Source.Key]; }

    // Images (sSkinManager_Images.cpp).
    void LoadAllMasks();
    void LoadStoredItemMasks();
    void MergeCommonMasks();
    void LoadAllPatterns();
    void LoadStoredItemPatterns();
    void MergeCommonPatterns();
    void AddMask(TsMaskData &&M);
    void AddHashMask(const String &Section, const String &Key, const String &V);
    void AddBmpFileMask(const String &Section, const String &Key, const String &UpperName, bool FileOnly);
    std::shared_ptr<TJPEGImage> LoadJpegValue(const String &UpperValue, bool FileOnly);
    std::shared_ptr<TBitmap> SmallTexture(const String &UpperValue, const TJPEGImage &Jpeg);

    // Sections (sSkinManager_Sections.cpp).
    void LoadAllGeneralData();
    void ReadGlobalInfo();
    void LoadStoredItemGeneralData();
    void MergeCommonGeneralData();

    TsSkinManager &manager_;
    // Every picture the skin's images decode to counts against one budget,
    // the master bitmap read as the skin is unpacked too.
    TDecodeBudget budget_;
    std::unique_ptr<TMemIniFile> options_;
    std::unique_ptr<TekSkinConvertor> packed_;
    TsStoredSkin *items_ = nullptr;
    TsLoadedSkin skin_;
    // The image entries of the packed skin by their names in upper case (the
    // first of a name).
    std::unordered_map<String, int> entries_;
    std::unordered_map<String, TDecoded> decoded_;
    // The packed entry read as the master bitmap while it was unpacked (it
    // keeps no bytes), and that bitmap until the master takes it.
    int masterEntry_ = -1;
    std::unique_ptr<TBitmap> master_;
};

// One run of the loading road. It sets aSkinChanging for its length; when the
// run ends by an exception before Commit it puts the manager back as it was
// before: its skin name (PreviousName), where its skin came from, whether it
// is active and whether its skin's data may be read. The skin itself needs no
// putting back, as only a load that succeeded replaces it.
class TsLoadRollback {
public:
    TsLoadRollback(TsSkinManager &Manager, const String &PreviousName);
    ~TsLoadRollback();
    TsLoadRollback(const TsLoadRollback &) = delete;
    TsLoadRollback &operator=(const TsLoadRollback &) = delete;
    // The run went through: nothing is put back.
    void Commit() { committed_ = true; }

private:
    TsSkinManager &manager_;
    String skinName_;
    TsSkinManager::TSkinSource source_;
    bool active_;
    bool dataActive_;
    bool committed_ = false;
};

// The sections of a skin's options and, for every key of the section
// properties, the section whose own value each section takes: its own, else
// its parent's, and so on up its chain of PARENTCLASS names (matched without
// regard to case). This is worked out once for all sections, in time linear in
// their number however long the chains are; a chain that comes back to a
// section already on it ends there, the key counting as missing.
class TsOptionsSections {
public:
    // InheritAll: every key but PARENTCLASS is inherited (the itemised form of
    // a stored skin reads so); otherwise each property's own rule.
    TsOptionsSections(TCustomIniFile &Options, bool InheritAll);

    // The sections in file order, with their names as written.
    int Count() const { return int(names_.size()); }
    const String &Name(int Section) const { return names_[std::size_t(Section)]; }

    // The text of key KeyIndex of P that applies to Section; nullptr when none
    // does. An inherited key applies only where it holds a value of its kind
    // (a number other than -1, a bevel 0 to 4, a text other than "?").
    const String *Value(int Section, const TsSectionProperty &P, int KeyIndex = 0) const;
    // The same text read as a number (decimal, or hexadecimal after "0x" or
    // "$"): False when none applies or it is no number. Only the values of
    // number properties (integers, colours, bevels, font colours) are read
    // as numbers.
    bool Number(int Section, const TsSectionProperty &P, int KeyIndex, int &Value) const;
    // The gradient of P (a gradient property) that applies to Section: the
    // applying description (or P's default) and its segments, made once per
    // section that writes it, so the sections inheriting one description share
    // its text and its parse. No segments for " ".
    struct TGradient {
        TsSharedText Data;
        TsSharedGradient Segments;
    };
    const TGradient &Gradient(int Section, const TsSectionProperty &P) const;

private:
    int SlotOf(const TsSectionProperty &P, int KeyIndex) const;
    int Source(int Section, const TsSectionProperty &P, int KeyIndex) const;

    // The text a section writes for key K of property P (-1: none), by slot
    // (as sources_) and section, as an index into texts_: only the keys of
    // properties are kept. Slot S of section X is at S * Count() + X.
    const String *Own(int Slot, int Section) const;
    // Where slot Slot of Section lies in own_ and sources_.
    std::size_t At(int Slot, int Section) const
    {
        return std::size_t(Slot) * names_.size() + std::size_t(Section);
    }
    std::vector<String> names_;
    std::vector<String> texts_;
    // Each of texts_ read as a number once.
    struct TNumber {
        bool IsNumber;
        int Value;
    };
    std::vector<TNumber> numbers_;
    std::vector<int> own_;
    // For each key of each property (in table order): the section whose value
    // applies, per section (laid out as own_); -1 where none does.
    std::vector<int> sources_;
    std::vector<int> firstSlot_;
    // Per gradient property (by slot) looked up so far, what Gradient made,
    // by the section the description comes from (shifted by one: 0 is none).
    mutable std::vector<std::pair<int, std::vector<std::optional<TGradient>>>> gradients_;
};

// Small rules the readers share.
namespace SkinRead {

inline bool Holds(std::string_view S, const char *Part) { return S.find(Part) != std::string_view::npos; }
inline bool IsPatternKey(const String &UpperKey) { return UpperKey == "PATTERN" || UpperKey == "HOTPATTERN"; }
// A third of one state of an image on each side (Extent across all States).
// Counts come from untrusted numbers: the arithmetic is done in 64 bits.
inline int ThirdOfState(std::int64_t Extent, std::int64_t States) { return int(Extent / (3 * States)); }

// The number written in the columns From..To (1-based, both included) of an
// image value.
inline int Columns(std::string_view V, int From, int To)
{
    const std::string_view column = V.substr(std::size_t(From - 1), std::size_t(To - From + 1));
    // Almost always a few plain digits (at most four: no overflow), read
    // here; anything else as StrToInt reads it (and refuses it).
    if (!column.empty() && column.size() <= 4) {
        int n = 0;
        for (char c : column) {
            if (c < '0' || c > '9')
                return StrToInt(String(column));
            n = n * 10 + (c - '0');
        }
        return n;
    }
    return StrToInt(String(column));
}
// Minimum lengths of the fixed-column image values.
constexpr std::size_t GlyphValueLength = 24;   // "@"
constexpr std::size_t BorderValueLength = 48;  // "^"
constexpr std::size_t TextureValueLength = 23; // "~" (the mask type in column 25 is optional)

// Re-tint Skin: its bitmaps and its colours (nothing for a Value of 0).
void RetintHue(TsLoadedSkin &Skin, int Value);
void RetintSaturation(TsLoadedSkin &Skin, int Value);
void RetintBrightness(TsLoadedSkin &Skin, int Value);

} // namespace SkinRead
