/*
 * Stores and reads back small settings: single values, string lists, fonts and form bounds in ini
 * storage, and single strings in the registry. The list and font functions are built on the
 * single-value ones, and the integer readers all end in IntegerOf, so missing and malformed values
 * are treated alike throughout. The file versions for lists load a memory ini object and hand over
 * to the version that takes one. Small tables of key names drive both the writing and the reading
 * of fonts and placements, which keeps the two sides in step.
 */
#include "sStoreUtils.h"

#include <memory>
#include "Forms.h"
#include "Graphics.h"
#include "IniFiles.h"
#include "Registry.h"
#include "SysUtils.h"

namespace {

// The decimal integer of S (an optional sign, then digits only); false for
// anything else, hexadecimal forms included.
bool ParseDecimal(const String &S, int &Value)
{
    // The index of the first digit: 1 for "-12", 0 for "12". A lone sign has no digit after it and
    // is refused by the next test.
    std::size_t i = S.size() > 0 && (S[0] == '-' || S[0] == '+') ? 1 : 0;
    if (i >= S.size())
        return false;
    for (std::size_t j = i; j < S.size(); ++j)
        if (S[j] < '0' || S[j] > '9')
            return false;
    // A text of digits can still be too large for an int; TryStrToInt then fails, and IntegerOf
    // turns "99999999999" into -1.
    return TryStrToInt(S, Value);
}

// Default stands in for an empty text only: with a default of 8, "" gives 8, "12" gives 12 and
// "abc" gives -1. A caller can't tell a stored -1 from damaged text.
int IntegerOf(const String &Text, int Default)
{
    if (Text.empty())
        return Default;
    int value = 0;
    return ParseDecimal(Text, value) ? value : -1;
}

String ItemKey(const String &Name, int Index) { return Name + "Item" + IntToStr(Index); }

// Placement values in the order they are stored.
struct PlacementValue {
    const char *Key;
    int (TControl::*Get)() const;
};
// RestoreFormPlacement picks these by index, 0 to 3, as left, top, width and height, so their
// order must not change.
constexpr PlacementValue placementValues[] = {
    {"Left", &TControl::Left}, {"Top", &TControl::Top}, {"Width", &TControl::Width}, {"Height", &TControl::Height}};

// Style keys of a stored font, in the order they are written.
struct FontStyleKey {
    const char *Suffix;
    TFontStyle Style;
};
// Shared by WriteIniFont and ReadIniFont. A changed suffix makes styles stored under the old one
// unreadable.
constexpr FontStyleKey fontStyleKeys[] = {
    {"_Bold", fsBold}, {"_Italic", fsItalic}, {"_Underline", fsUnderline}, {"_StrikeOut", fsStrikeOut}};

} // namespace

void WriteIniStr(const String &Section, const String &Key, const String &Value, TMemIniFile *Ini)
{
    if (Ini)
        Ini->WriteString(Section, Key, Value);
}

void WriteIniStr(const String &Section, const String &Key, const String &Value, const String &FileName)
{
    TIniFile ini(FileName);
    ini.WriteString(Section, Key, Value);
}

String ReadIniString(const String &Section, const String &Key, TMemIniFile *Ini)
{
    return Ini ? Ini->ReadString(Section, Key, "") : String();
}

String ReadIniString(const String &Section, const String &Key, const String &FileName)
{
    TIniFile ini(FileName);
    return ini.ReadString(Section, Key, "");
}

int ReadIniInteger(const String &Section, const String &Key, int Default, TMemIniFile *Ini)
{
    if (!Ini)
        return -1;
    return IntegerOf(Ini->ReadString(Section, Key, ""), Default);
}

int ReadIniInteger(const String &Section, const String &Key, int Default, const String &FileName)
{
    TIniFile ini(FileName);
    return IntegerOf(ini.ReadString(Section, Key, ""), Default);
}

void ReadIniStrings(TStrings *List, const String &Section, const String &Name, TMemIniFile *Ini)
{
    if (!List || !Ini)
        return;
    int count = ReadIniInteger(Section, Name + "Count", 0, Ini);
    if (count <= 0)
        return;
    // A stored list has one value per item besides its count: a larger count
    // is damage, and must not make millions of empty items.
    TStringList keys;
    Ini->ReadSection(Section, &keys);
    // The number of keys is only an upper bound, since it includes the count's own key and
    // whatever else the section holds. With a count of 5000 and four keys, namely the count and
    // three items, four items are read and the last is empty.
    if (count > keys.Count())
        count = keys.Count();
    WithUpdate(List, [&] {
        List->Clear();
        for (int i = 0; i < count; ++i)
            List->Add(ReadIniString(Section, ItemKey(Name, i), Ini));
    });
}

void ReadIniStrings(TStrings *List, const String &Section, const String &Name, const String &FileName)
{
    TMemIniFile ini(FileName);
    ReadIniStrings(List, Section, Name, &ini);
}

void WriteIniStrings(const String &Section, const String &Name, TStrings *List, TMemIniFile *Ini)
{
    if (!List || !Ini)
        return;
    // Items left over from a longer list stored earlier are not erased, but the new count keeps
    // ReadIniStrings from reaching them.
    WriteIniStr(Section, Name + "Count", IntToStr(List->Count()), Ini);
    for (int i = 0; i < List->Count(); ++i)
        WriteIniStr(Section, ItemKey(Name, i), List->Strings(i), Ini);
}

void WriteIniStrings(const String &Section, const String &Name, const String &FileName, TStrings *List)
{
    TMemIniFile ini(FileName);
    WriteIniStrings(Section, Name, List, &ini);
    // The memory ini object writes to its file only on this call.
    ini.UpdateFile();
}

void WriteIniFont(const String &Section, const String &Name, TFont *Font, TMemIniFile *Ini)
{
    if (!Font || !Ini)
        return;
    WriteIniStr(Section, Name + "_Color", IntToStr(Font->Color()), Ini);
    WriteIniStr(Section, Name + "_Name", Font->Name(), Ini);
    WriteIniStr(Section, Name + "_Size", IntToStr(Font->Size()), Ini);
    // A style that is off is written as "0" and not left out, so it replaces a "1" stored earlier.
    for (const FontStyleKey &k : fontStyleKeys)
        WriteIniStr(Section, Name + k.Suffix, Font->Style().Contains(k.Style) ? "1" : "0", Ini);
}

void ReadIniFont(const String &Section, const String &Name, TFont *Font, TMemIniFile *Ini)
{
    if (!Font || !Ini)
        return;
    Font->SetColor(ReadIniInteger(Section, Name + "_Color", 0, Ini));
    Font->SetName(ReadIniString(Section, Name + "_Name", Ini));
    Font->SetSize(ReadIniInteger(Section, Name + "_Size", 8, Ini));
    TFontStyles styles = Font->Style();
    for (const FontStyleKey &k : fontStyleKeys)
        if (ReadIniInteger(Section, Name + k.Suffix, 0, Ini) == 1)
            styles.Include(k.Style);
    Font->SetStyle(styles);
}

void SaveFormPlacement(TForm *Form, const String &FileName)
{
    if (!Form)
        return;
    TIniFile ini(FileName);
    const TWindowState state = Form->WindowState();
    // A minimized or maximized form doesn't have its normal bounds. Skipping them leaves the
    // bounds of the last normal save in the file.
    if (state == wsNormal)
        for (const PlacementValue &v : placementValues)
            ini.WriteString(Form->Name(), v.Key, IntToStr((Form->*v.Get)()));
    ini.WriteString(Form->Name(), "State", IntToStr(int(state)));
}

void RestoreFormPlacement(TForm *Form, const String &FileName)
{
    if (!Form)
        return;
    const int state = ReadIniInteger(Form->Name(), "State", -1, FileName);
    // The range is checked before the cast to the enum; the -1 of a missing or unreadable state
    // fails it. The state is set before the bounds because the next test looks at the form's
    // resulting state.
    if (state >= wsNormal && state <= wsMaximized)
        Form->SetWindowState(TWindowState(state));
    if (Form->WindowState() != wsNormal)
        return;
    auto value = [&](const PlacementValue &V) {
        const int stored = ReadIniInteger(Form->Name(), V.Key, -1, FileName);
        // A bound that isn't stored falls back to the form's present one: with Left 100 stored and
        // no Width, the form moves to 100 and keeps its width.
        return stored != -1 ? stored : (Form->*V.Get)();
    };
    const int left = value(placementValues[0]), top = value(placementValues[1]);
    const int width = value(placementValues[2]), height = value(placementValues[3]);
    Form->SetBounds(left, top, width, height);
}

String ReadRegString(HKEY Root, const String &Key, const String &Name)
{
    // Read access is enough here, so keys the user may not write to can still be read.
    TRegistry reg(KEY_READ);
    reg.SetRootKey(Root);
    if (!reg.OpenKeyReadOnly(Key) || !reg.ValueExists(Name))
        return String();
    // ReadString raises an exception when the value exists but isn't a text, for example a number;
    // the caller then gets an empty string, as for a missing value.
    try {
        return reg.ReadString(Name);
    } catch (const ERegistryException &) {
        return String();
    }
}

void WriteRegString(const String &Key, const String &Name, const String &Value)
{
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // When the key can be neither opened nor created, nothing is written and the caller isn't
    // told.
    if (reg.OpenKey(Key, true))
        reg.WriteString(Name, Value);
}
