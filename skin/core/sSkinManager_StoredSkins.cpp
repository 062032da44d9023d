// sSkinManager: the skins stored in a form (a packed skin in "Data", or the
// older itemised form in collections), filling the itemised form from options,
// and writing an itemised skin out as a skin folder.
#include "sSkinManager_Load.h"

#include "SysUtils.h"
#include "ekUtils.h"
#include "sStoreUtils.h"

using SkinRead::Holds;
using SkinRead::IsPatternKey;
using SkinRead::Columns;
using SkinRead::GlyphValueLength;
using SkinRead::BorderValueLength;
using SkinRead::TextureValueLength;

template <typename Item> TPersistent *TsStoredSkinItems<Item>::GetOwner() { return owner_; }

// ---------------------------------------------------------------------------
// Items of an itemised stored skin
// ---------------------------------------------------------------------------

TsSkinImage::TsSkinImage(TCollection *Collection)
    : TCollectionItem(Collection), image_(std::make_unique<TBitmap>())
{
}

TsSkinImage::~TsSkinImage() = default;

// Copies the picture into the bitmap this item already owns. Value stays the caller's, and the
// pointer held by image_ never changes here.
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

// Copies the two names by hand and everything else through the SectionProperties() table, so a new
// property listed there is copied without touching this method, while a field outside the table
// has to be added here.
void TsSkinGeneral::Assign(TPersistent *Source)
{
    auto *s = dynamic_cast<TsSkinGeneral *>(Source);
    // A source of another type, or a null one, gives a null cast and is left to the base class.
    // The other Assign methods in these items open the same way.
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    name_ = s->name_;
    sectionName_ = s->sectionName_;
    // p.Item is a variant of member pointers. std::visit calls the lambda with the pointer type
    // the property really has, so one body serves texts, numbers, flags and bevels.
    for (const TsSectionProperty &p : SectionProperties())
        std::visit(
            [&](auto Member) {
                // A C++ array can't be assigned as a whole, so array members are copied element by
                // element. The test must be "if constexpr": the plain assignment in the other
                // branch wouldn't compile for an array.
                if constexpr (std::is_array_v<std::remove_reference_t<decltype(this->*Member)>>)
                    std::copy(std::begin(s->*Member), std::end(s->*Member), std::begin(this->*Member));
                else
                    this->*Member = s->*Member;
            },
            p.Item);
}

TsSkinPattern::TsSkinPattern(TCollection *Collection)
    : TCollectionItem(Collection), image_(std::make_unique<TJPEGImage>())
{
}

TsSkinPattern::~TsSkinPattern() = default;

// Copies the JPEG into the item's own image, so the caller keeps ownership of Value.
void TsSkinPattern::SetImage(TJPEGImage *Value) { image_->Assign(Value); }

void TsSkinPattern::SetName(const String &Value)
{
    if (name_ != Value)
        name_ = Value;
}

// Makes an independent copy: the picture goes into this item's own bitmap and the layout fields
// follow one by one. A field added to the class must be added to this list too, or copies will
// lack it.
void TsSkinImage::Assign(TPersistent *Source)
{
    auto *s = dynamic_cast<TsSkinImage *>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    name_ = s->name_;
    image_->Assign(s->image_.get());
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
    image_->Assign(s->image_.get());
    sectionName_ = s->sectionName_;
    propertyName_ = s->propertyName_;
}

// Copies both forms of a skin, the itemised collections with the master bitmap as well as the
// packed bytes, whichever of them the source has filled. Each part is copied into the object this
// skin already owns, so no pointer is shared with the source.
void TsStoredSkin::Assign(TPersistent *Source)
{
    auto *s = dynamic_cast<TsStoredSkin *>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    images_->Assign(s->images_.get());
    name_ = s->name_;
    generalData_->Assign(s->generalData_.get());
    patterns_->Assign(s->patterns_.get());
    masterBitmap_->Assign(s->masterBitmap_.get());
    Version = s->Version;
    Description = s->Description;
    Author = s->Author;
    Shadow1 = s->Shadow1;
    BorderColor = s->BorderColor;
    // Cleared before the size test, so that copying a skin without packed data leaves none here.
    // The bytes are taken from Memory(), which leaves the source stream's position alone, but
    // writing them leaves this stream positioned at its end.
    packedData_->Clear();
    if (s->packedData_->Size() > 0)
        packedData_->WriteBuffer(s->packedData_->Memory(), s->packedData_->Size());
}

// ---------------------------------------------------------------------------
// Stored skins
// ---------------------------------------------------------------------------

TsStoredSkin::TsStoredSkin(TCollection *Collection)
    : TCollectionItem(Collection),
      images_(std::make_unique<TsSkinImages>(this)),
      generalData_(std::make_unique<TsSkinGenerals>(this)),
      patterns_(std::make_unique<TsSkinPatterns>(this)),
      masterBitmap_(std::make_unique<TBitmap>()),
      packedData_(std::make_unique<TMemoryStream>())
{
}

TsStoredSkin::~TsStoredSkin() = default;

void TsStoredSkin::SetName(const String &Value)
{
    if (name_ != Value)
        name_ = Value;
}

void TsStoredSkin::ReadData(TStream *Stream) { packedData_->LoadFromStream(Stream); }

// Writes the raw packed bytes with no length or header in front, the form in which ReadData takes
// them back. A skin without packed data writes nothing.
void TsStoredSkin::WriteData(TStream *Stream)
{
    if (packedData_->Size() > 0)
        Stream->WriteBuffer(packedData_->Memory(), packedData_->Size());
}

// Fills this skin's global fields from GLOBALINFO and appends to Generals one item for each
// section. Items already in Generals are kept, so the caller decides what the collection holds
// beforehand.
void TsStoredSkin::LoadFromIni(TsSkinGenerals *Generals, TMemIniFile *Ini)
{
    if (!Generals || !Ini)
        return;
    const String gi = "GLOBALINFO";
    double version = 0;
    // The options file writes the version with a point. Parsing with a copy of the settings makes
    // "5.2" read as 5.2 even where Windows uses a decimal comma, without changing the global
    // settings. An absent or malformed version becomes 0.
    TFormatSettings point = FormatSettings;
    point.DecimalSeparator = '.';
    if (!TryStrToFloat(Ini->ReadString(gi, "VERSION", ""), version, point))
        version = 0;
    Version = version;
    // The collection's owner leads to the manager, whose current skin data gets the same version.
    // A skin outside a TsStoredSkins collection, or in one without a manager, fails one of the
    // casts and sets only its own Version.
    if (auto *collection = dynamic_cast<TsStoredSkins *>(Collection()))
        if (auto *manager = dynamic_cast<TsSkinManager *>(collection->GetOwner()))
            manager->SkinData->Version = version;
    Author = Ini->ReadString(gi, "AUTHOR", "");
    Description = Ini->ReadString(gi, "DESCRIPTION", "");
    Shadow1.Color = Ini->ReadInteger(gi, "SHADOW1COLOR", 0);
    Shadow1.Offset = Ini->ReadInteger(gi, "SHADOW1OFFSET", 0);
    Shadow1.Blur = Ini->ReadInteger(gi, "SHADOW1BLUR", -1);
    Shadow1.Transparency = Ini->ReadInteger(gi, "SHADOW1TRANSPARENCY", 0);
    // The four shadow values come straight from a text file, so they pass through RangedShadow
    // together, after the last of them has been read.
    Shadow1 = SkinRead::RangedShadow(Shadow1);
    BorderColor = Ini->ReadInteger(gi, "BORDERCOLOR", 0);

    // Every key but PARENTCLASS comes from the parents when a section lacks
    // it; what is missing everywhere stays marked missing: "?" for a text,
    // -1 for a number.
    const TsOptionsSections sections(*Ini, true);
    for (int s = 0; s < sections.Count(); ++s) {
        auto *g = static_cast<TsSkinGeneral *>(Generals->Add());
        g->SetClassName(sections.Name(s));
        g->SetName(sections.Name(s));
        for (const TsSectionProperty &p : SectionProperties()) {
            // A property without a first key has no text in an options file, so the item keeps the
            // value it was constructed with.
            if (!p.Keys[0])
                continue;
            // Reads one numbered key of the property. Text that is no number gives -1, just like a
            // key that is absent, so the two can't be told apart later.
            auto number = [&](int Key) {
                const String *v = sections.Value(s, p, Key);
                return v ? StrToIntDef(*v, -1) : -1;
            };
            const String *v = sections.Value(s, p);
            switch (p.Kind) {
            case spParent: Field<String>(*g, p.Item) = v ? *v : String(); break;
            case spInteger:
            case spColour: Field<std::int32_t>(*g, p.Item) = number(0); break;
            case spBevel: {
                // The number is an index into aControlBevels and is checked before use. For
                // example 2 picks aControlBevels[2], while 7, or the -1 of a missing key, gives
                // cbNone.
                const int b = number(0);
                Field<TsControlBevel>(*g, p.Item) = (b >= 0 && b <= 4) ? aControlBevels[b] : cbNone;
                break;
            }
            // Only the word TRUE in any letter case counts as true; a missing key, "1" or "yes"
            // gives false.
            case spBoolean: Field<bool>(*g, p.Item) = v && UpperCase(*v) == "TRUE"; break;
            case spGradient: Field<String>(*g, p.Item) = v ? *v : String("?"); break;
            // Five keys are packed into one text, separated by blanks. With 255 under the first
            // key and nothing under the others, the result is "255 -1 -1 -1 -1". Each place must
            // be filled, because SaveToIni finds a colour again by its position in the text.
            case spFontColours: {
                String t;
                for (int k = 0; k < 5; ++k)
                    t += (k ? " " : "") + IntToStr(number(k));
                Field<String>(*g, p.Item) = t;
                break;
            }
            }
        }
    }
}

// Builds the itemised form from an options file: first the section data, then the master bitmap,
// then one pass over every key of every section. In that pass a value becomes a pattern with its
// own JPEG, an image with its own bitmap, an image that is an area of the master bitmap, or
// nothing.
void TsStoredSkin::LoadSkin(TMemIniFile *Ini)
{
    if (!Ini)
        return;
    // This item is given no section name here, and SaveToIni passes over items whose section name
    // is empty. The items for the real sections are appended after it by LoadFromIni.
    generalData_->Add();
    LoadFromIni(generalData_.get(), Ini);
    images_->Clear();
    patterns_->Clear();

    const String folder = ExtractFilePath(Ini->FileName());
    // A name with a colon counts as a full path and is used as it stands. Any other is looked up
    // beside the options file, so "FACE.BMP" becomes the ini's folder followed by "FACE.BMP".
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
            // JPEG files are accepted only under a pattern key. The item is added after the file
            // has been found, so a missing file leaves no empty pattern behind.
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
            // The master bitmap was loaded above. Its value, such as "MASTER.BMP", would otherwise
            // pass the ownFile test below and become an ordinary image item.
            if (v.empty() || (s == "GLOBALINFO" && key == "MASTERBITMAP"))
                continue;
            const char first = v[0];
            // The first character tells the form of the value. The three marked forms are read by
            // column position, so each must reach its minimum length; a shorter one is neither a
            // master area nor a file, and is skipped. An unmarked value counts as an area when it
            // contains "#" and more besides.
            const bool masterArea = (first == '@' && v.size() >= GlyphValueLength) ||
                                    (first == '^' && v.size() >= BorderValueLength) ||
                                    (first == '~' && v.size() >= TextureValueLength) ||
                                    (first != '!' && Holds(v, "#") && v != "#");
            // A bitmap file of its own is written either as "!" followed by fields or as a bare
            // file name. The marks of the area forms and "#" are excluded, so no value can be both
            // kinds.
            const bool ownFile = (first == '!' && Holds(v, ".BMP")) ||
                                 (first != '@' && first != '^' && first != '~' && first != '!' &&
                                  !Holds(v, "#") && Holds(upper, ".BMP"));
            if (!masterArea && !ownFile)
                continue;
            auto *item = static_cast<TsSkinImage *>(images_->Add());
            item->SetClassName(s);
            item->SetPropertyName(key);
            if (ownFile) {
                // Fields are separated by "!". For "!FACE.BMP!3!1!2" the words give the name
                // FACE.BMP, image count 3, mask type 1 and ekImgTypes[2].
                const TekCharSet bang{'!'};
                const String name = first == '!' ? ExtractWord(1, v, bang) : upper;
                item->SetName(name);
                // Unlike a pattern, an image whose file is missing keeps its item, name and
                // fields; only the picture stays empty.
                if (FileExists(path(name)))
                    item->Image()->LoadFromFile(path(name));
                if (first == '!') {
                    item->ImageCount = StrToIntDef(ExtractWord(2, v, bang), 1);
                    item->MaskType = StrToIntDef(ExtractWord(3, v, bang), 0);
                    const int t = StrToIntDef(ExtractWord(4, v, bang), 0);
                    // The type number is checked against the three entries that may be used;
                    // anything else, such as 5, falls back to a border.
                    item->ImgType = (t >= 0 && t <= 2) ? ekImgTypes[t] : itisaBorder;
                } else {
                    // A bare file name has no fields to read, so the count and mask type are
                    // fixed.
                    item->ImageCount = 3;
                    item->MaskType = 1;
                }
                continue;
            }
            // The three marked forms share their first twenty columns: the mark, then four numbers
            // of four digits with one separator between them. Columns counts from 1 and includes
            // both ends, so 2 to 5 is the number right after the mark.
            if (first == '@' || first == '^' || first == '~') {
                item->Left = Columns(v, 2, 5);
                item->Top = Columns(v, 7, 10);
                item->Right = Columns(v, 12, 15);
                item->Bottom = Columns(v, 17, 20);
            }
            if (first == '@') {
                // Count and mask type have one column each, so neither can go beyond 9 in this
                // form.
                item->ImageCount = Columns(v, 22, 22);
                item->MaskType = Columns(v, 24, 24);
                item->ImgType = itisaGlyph;
            } else if (first == '^') {
                // The four border widths come in the order left, top, right, bottom, again four
                // digits each, followed by four single-digit fields. ImgType is not set in this
                // branch and stays as the new item has it.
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
                // The mask digit is optional: a value of 24 characters or fewer ends before column
                // 25 and gets mask type 0.
                item->MaskType = v.size() > 24 ? Columns(v, 25, 25) : 0;
                item->ImageCount = 1;
                item->ImgType = itisaTexture;
            } else {
                // Splits "#(10,20,110,44),3,1" in two steps. Blanks and brackets cut it into "#",
                // "10,20,110,44" and ",3,1"; commas then cut the second word into the area and the
                // third into image count 3 and mask type 1. With no further numbers, the border
                // width is 0 and the stretch mode 1.
                const TekCharSet outer{' ', '(', ')'}, inner{' ', ','};
                const String r = ExtractWord(2, v, outer), n = ExtractWord(3, v, outer);
                // The area, count and mask type are required: StrToInt raises an exception for a
                // missing or malformed number. Only the two fields after them have defaults.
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

// The manager, as the collection's owner. LoadFromIni relies on this to reach the manager from a
// single skin.
TPersistent *TsStoredSkins::GetOwner() { return owner_; }

// Compares names exactly, letter case included. SetName doesn't refuse a name already in use, so
// with duplicates the first one is found.
int TsStoredSkins::IndexOf(const String &Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->Name() == Name)
            return i;
    return -1;
}


// ---------------------------------------------------------------------------
// Writing a stored skin out as a skin folder
// ---------------------------------------------------------------------------

namespace {

// A file name of an itemised image, kept inside the folder it is written to.
String LocalFileName(const String &Name)
{
    // Cuts after the last slash, backslash or colon: "..\Art\FACE.BMP" and "C:FACE.BMP" both give
    // "FACE.BMP". A name that ends in a separator gives an empty text.
    const std::size_t cut = Name.find_last_of("\\/:");
    return cut == String::npos ? Name : Name.substr(cut + 1);
}

} // namespace

// Works from the itemised form alone and doesn't look at the packed data. Pictures are saved as
// they are met, while every key is gathered in one memory ini object that is written out at the
// end. An index out of range does nothing.
void TsSkinManager::ExtractByIndex(int Index, const String &DestDir)
{
    if (Index < 0 || Index >= internalSkins_->Count())
        return;
    TsStoredSkin *stored = internalSkins_->GetItem(Index);
    const String folder = NormalDir(DestDir) + stored->Name() + " extracted\\";
    // ForceDirectories also creates missing parent folders. On failure the method ends here,
    // before any file is written.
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
        // An item with both a picture and a name gets a file of its own. Otherwise its area on the
        // master bitmap is written, in one of two forms that LoadSkin recognises.
        if (item->Image() && !item->Image()->Empty() && !item->Name().empty()) {
            const String file = LocalFileName(item->Name());
            item->Image()->SaveToFile(folder + file);
            ini.WriteString(item->SectionName(), item->PropertyName(), file);
        } else if (IsPatternKey(UpperCase(item->PropertyName()))) {
            // The zeros are needed because LoadSkin reads this form by column. Left 10, Top 20,
            // Right 110, Bottom 44, stretch mode 1 and mask type 1 give
            // "~0010~0020~0110~0044~01~1". The image count has no place here; loading sets it to
            // 1.
            ini.WriteString(item->SectionName(), item->PropertyName(),
                            "~" + AddChar('0', IntToStr(item->Left), 4) + "~" + AddChar('0', IntToStr(item->Top), 4) +
                                "~" + AddChar('0', IntToStr(item->Right), 4) + "~" +
                                AddChar('0', IntToStr(item->Bottom), 4) + "~" +
                                AddChar('0', IntToStr(item->StretchMode), 2) + "~" +
                                AddChar('0', IntToStr(item->MaskType), 1));
        } else {
            // No padding is needed in this form, since LoadSkin splits it at brackets and commas
            // instead of by column.
            ini.WriteString(item->SectionName(), item->PropertyName(),
                            "#(" + IntToStr(item->Left) + "," + IntToStr(item->Top) + "," + IntToStr(item->Right) +
                                "," + IntToStr(item->Bottom) + ")," + IntToStr(item->ImageCount) + "," +
                                IntToStr(item->MaskType));
        }
    }
    TsSkinPatterns *patterns = stored->Patterns();
    for (int i = 0; i < patterns->Count(); ++i) {
        TsSkinPattern *item = patterns->GetItem(i);
        // Without a name there is neither a file to save to nor a value to write for the key.
        if (item->Name().empty())
            continue;
        const String file = LocalFileName(item->Name());
        if (item->Image() && !item->Image()->Empty())
            item->Image()->SaveToFile(folder + file);
        ini.WriteString(item->SectionName(), item->PropertyName(), file);
    }
    SaveToIni(Index, &ini);
    // Up to here the keys exist only in memory, those added by SaveToIni included. Without this
    // call Options.dat would not receive them.
    ini.UpdateFile();
}

namespace {

// The section properties in the order an options file written from a stored
// skin lists their keys.
const std::vector<const TsSectionProperty *> &SaveOrder()
{
    // Built once, on the first call. The entries point into the table returned by
    // SectionProperties(), so that table must stay in place for as long as this list is used.
    static const std::vector<const TsSectionProperty *> order = [] {
        static const char *const keys[] = {
            "PARENTCLASS",      "COLOR",          "BEVEL",           "SHADOWBLUR",        "SHADOWOFFSET",
            "SHADOWCOLOR",      "SHADOWTRANSPARENCY", "SHADOWENABLED", "RESERVEDBOOLEAN",  "FONTCOLOR",
            "HOTFONTCOLOR",     "TRANSPARENCY",   "GRADIENTPERCENT", "IMAGEPERCENT",      "GRADIENTDATA",
            "SHOWFOCUS",        "FADINGENABLED",  "FADINGINTERVALIN", "FADINGINTERVALOUT", "FADINGITERATIONS",
            "HOTCOLOR",         "HOTTRANSPARENCY", "HOTBEVEL",       "HOTGRADIENTPERCENT", "HOTGRADIENTDATA",
            "HOTIMAGEPERCENT",  "BORDERCOLOR1",   "BORDERCOLOR2",
        };
        std::vector<const TsSectionProperty *> result;
        // The outer loop runs over the keys, so the result follows their order and not the
        // table's. A property is matched by its first key only, and one whose first key isn't
        // listed above is not saved.
        for (const char *key : keys)
            for (const TsSectionProperty &p : SectionProperties())
                if (p.Keys[0] && String(p.Keys[0]) == key)
                    result.push_back(&p);
        return result;
    }();
    return order;
}

} // namespace

// Writes each named section's properties into Ini in SaveOrder(). Marks for missing values go out
// like any other value, as -1 or "?". Saving the ini object to disk is left to the caller.
void TsSkinManager::SaveToIni(int Index, TMemIniFile *Ini)
{
    if (!Ini || Index < 0 || Index >= internalSkins_->Count())
        return;
    TsSkinGenerals *items = internalSkins_->GetItem(Index)->GeneralData();
    const TekCharSet blank{' '};
    for (int i = 0; i < items->Count(); ++i) {
        TsSkinGeneral &g = *items->GetItem(i);
        const String s = g.SectionName();
        if (s.empty())
            continue;
        for (const TsSectionProperty *property : SaveOrder()) {
            const TsSectionProperty &p = *property;
            // Never null, because SaveOrder() takes only properties that have a first key.
            const char *key = p.Keys[0];
            switch (p.Kind) {
            case spParent:
            case spGradient: WriteIniStr(s, key, Field<String>(g, p.Item), Ini); break;
            case spInteger:
            case spColour: WriteIniStr(s, key, IntToStr(Field<std::int32_t>(g, p.Item)), Ini); break;
            // Written as the number of the enum value but loaded as an index into aControlBevels,
            // so the order of that array and of the enum must agree for a bevel to come back
            // unchanged.
            case spBevel: WriteIniStr(s, key, IntToStr(int(Field<TsControlBevel>(g, p.Item))), Ini); break;
            case spBoolean: WriteIniStr(s, key, Field<bool>(g, p.Item) ? "TRUE" : "FALSE", Ini); break;
            case spFontColours:
                // Words 1 to 5 of the text; a missing word is written empty.
                for (int k = 0; k < 5; ++k)
                    WriteIniStr(s, p.Keys[std::size_t(k)], ExtractWord(k + 1, Field<String>(g, p.Item), blank), Ini);
                break;
            }
        }
    }
}
