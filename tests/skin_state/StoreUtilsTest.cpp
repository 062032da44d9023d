// Settings kept in ini files, memory ini objects and the registry: each
// writer read back by its reader.
#include <gtest/gtest.h>

#include <memory>
#include "Forms.h"
#include "Graphics.h"
#include "IniFiles.h"
#include "Registry.h"
#include "SysUtils.h"
#include "TempFolder.h"
#include "sStoreUtils.h"

namespace {

// Writes strings, integers, fonts, form placements and registry values through the store helpers,
// then checks both the raw stored text and what the matching reader gives back. The list, integer
// and font tests work on a TMemIniFile built with an empty name, while the file variants and form
// placement go through ini files in a temporary folder. Reads of absent, malformed or oversized
// values pin down the fallbacks that callers depend on. Each test builds its own store, so none
// relies on another having run.
TStringList *Lines(std::initializer_list<const char *> Items)
{
    // The caller takes ownership of the raw pointer; the tests put it straight into a unique_ptr.
    auto *l = new TStringList;
    for (const char *s : Items)
        l->Add(s);
    return l;
}

TEST(StoreUtils, ListRoundTripReplacesTheList)
{
    TMemIniFile ini("");
    std::unique_ptr<TStringList> list(Lines({"first", "", "third item"}));
    // The list is stored under the base name plus a suffix: FilesCount holds the number and
    // FilesItem0 onwards the entries, counted from zero. The empty middle entry must keep its
    // slot.
    WriteIniStrings("S", "Files", list.get(), &ini);
    EXPECT_EQ(ini.ReadString("S", "FilesCount", "?"), "3");
    EXPECT_EQ(ini.ReadString("S", "FilesItem0", "?"), "first");
    EXPECT_EQ(ini.ReadString("S", "FilesItem1", "?"), "");
    EXPECT_EQ(ini.ReadString("S", "FilesItem2", "?"), "third item");

    // Four old entries against three stored ones: a reader that only overwrote or appended would
    // end with a count other than 3.
    std::unique_ptr<TStringList> read(Lines({"old", "old too", "old three", "old four"}));
    ReadIniStrings(read.get(), "S", "Files", &ini);
    ASSERT_EQ(read->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read->Strings(i), list->Strings(i));
}

TEST(StoreUtils, ListWithoutAUsableCountIsLeftAlone)
{
    // A missing, zero, non-numeric or negative count must leave the single "kept" entry, although
    // ListItem0 is present in the section.
    const struct {
        const char *count; // nullptr: no count value
        int expected;
    } table[] = {{nullptr, 1}, {"0", 1}, {"abc", 1}, {"-4", 1}};
    for (const auto &row : table) {
        SCOPED_TRACE(row.count ? row.count : "missing");
        TMemIniFile ini("");
        ini.WriteString("S", "ListItem0", "stored");
        if (row.count)
            ini.WriteString("S", "ListCount", row.count);
        std::unique_ptr<TStringList> list(Lines({"kept"}));
        ReadIniStrings(list.get(), "S", "List", &ini);
        ASSERT_EQ(list->Count(), row.expected);
        EXPECT_EQ(list->Strings(0), "kept");
    }
    // A count far beyond the values stored makes no more items than the section holds.
    TMemIniFile ini("");
    // The section holds three values, the count and two items, hence the upper bound of 3 below.
    // Trusting the count would mean two billion entries.
    ini.WriteString("S", "ListCount", "2000000000");
    ini.WriteString("S", "ListItem0", "a");
    ini.WriteString("S", "ListItem1", "b");
    std::unique_ptr<TStringList> list(new TStringList);
    ReadIniStrings(list.get(), "S", "List", &ini);
    EXPECT_LE(list->Count(), 3);
    EXPECT_EQ(list->Strings(0), "a");
    EXPECT_EQ(list->Strings(1), "b");
}

TEST(StoreUtils, IntegersAreDecimalOnly)
{
    TMemIniFile ini("");
    // Missing and empty values give the default 33, while text that is no plain decimal integer
    // gives -1. 99999999999 is all digits but exceeds a 32-bit int, so it gives -1 too.
    const struct {
        const char *text; // nullptr: missing
        int expected;
    } table[] = {{"12", 12}, {"-5", -5}, {"+7", 7}, {"", 33}, {nullptr, 33}, {"abc", -1},
                 {"$10", -1}, {"0x10", -1}, {"1.5", -1}, {"99999999999", -1}};
    int n = 0;
    for (const auto &row : table) {
        const String key = "K" + IntToStr(n++);
        SCOPED_TRACE(key);
        if (row.text)
            ini.WriteString("S", key, row.text);
        EXPECT_EQ(ReadIniInteger("S", key, 33, &ini), row.expected);
    }
    // The cast picks the ini-object overload over the file-name one. Without an ini the result is
    // -1, not the default 33.
    EXPECT_EQ(ReadIniInteger("S", "K0", 33, static_cast<TMemIniFile *>(nullptr)), -1);
    EXPECT_EQ(ReadIniString("S", "K0", static_cast<TMemIniFile *>(nullptr)), "");
}

TEST(StoreUtils, FontRoundTripAddsStyles)
{
    TMemIniFile ini("");
    TFont font;
    font.SetName("Tahoma");
    font.SetSize(11);
    font.SetColor(0x123456);
    font.SetStyle({fsBold, fsUnderline});
    WriteIniFont("S", "Caption", &font, &ini);
    // The colour is stored as decimal text, so 0x123456 is written as 1193046.
    EXPECT_EQ(ini.ReadString("S", "Caption_Color", "?"), IntToStr(0x123456));
    EXPECT_EQ(ini.ReadString("S", "Caption_Name", "?"), "Tahoma");
    EXPECT_EQ(ini.ReadString("S", "Caption_Size", "?"), "11");
    EXPECT_EQ(ini.ReadString("S", "Caption_Bold", "?"), "1");
    EXPECT_EQ(ini.ReadString("S", "Caption_Italic", "?"), "0");
    EXPECT_EQ(ini.ReadString("S", "Caption_Underline", "?"), "1");
    EXPECT_EQ(ini.ReadString("S", "Caption_StrikeOut", "?"), "0");

    TFont read;
    // Italic is set beforehand and stored as 0, yet it survives: reading adds the stored styles
    // and clears none.
    read.SetStyle({fsItalic});
    ReadIniFont("S", "Caption", &read, &ini);
    EXPECT_EQ(read.Name(), "Tahoma");
    EXPECT_EQ(read.Size(), 11);
    EXPECT_EQ(read.Color(), 0x123456);
    EXPECT_EQ(read.Style(), (TFontStyles{fsBold, fsUnderline, fsItalic}));

    TFont defaults;
    ReadIniFont("S", "Missing", &defaults, &ini);
    EXPECT_EQ(defaults.Size(), 8);
    EXPECT_EQ(defaults.Color(), 0);
}

TEST(StoreUtils, FileVariantsWriteTheFile)
{
    TempFolder dir;
    const String file = dir.File("settings.ini");
    WriteIniStr("Main", "Folder", "C:\\Out", file);
    EXPECT_EQ(ReadIniString("Main", "Folder", file), "C:\\Out");
    WriteIniStr("Main", "Count", "42", file);
    EXPECT_EQ(ReadIniInteger("Main", "Count", 0, file), 42);
    EXPECT_EQ(ReadIniInteger("Main", "None", 9, file), 9);

    std::unique_ptr<TStringList> list(Lines({"x", "y"}));
    // The file variant of the writer takes the file before the list, whereas the reader takes the
    // list first.
    WriteIniStrings("Lists", "Recent", file, list.get());
    std::unique_ptr<TStringList> read(new TStringList);
    ReadIniStrings(read.get(), "Lists", "Recent", file);
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ(read->Strings(1), "y");
    // What was there before stays.
    EXPECT_EQ(ReadIniString("Main", "Folder", file), "C:\\Out");
}

TEST(StoreUtils, FormPlacement)
{
    TempFolder dir;
    const String file = dir.File("placement.ini");
    TForm form(nullptr, 0);
    // The form's name becomes the ini section, so it must be set before saving.
    form.SetName("PlacedForm");
    form.SetBounds(40, 50, 320, 240);
    form.Show();
    SaveFormPlacement(&form, file);
    EXPECT_EQ(ReadIniString("PlacedForm", "Left", file), "40");
    EXPECT_EQ(ReadIniString("PlacedForm", "Height", file), "240");
    EXPECT_EQ(ReadIniString("PlacedForm", "State", file), "0");
    // Moves the form away so that the restore has something to undo. The expected right and bottom
    // edges are 40 + 320 = 360 and 50 + 240 = 290.
    form.SetBounds(0, 0, 200, 150);
    RestoreFormPlacement(&form, file);
    EXPECT_EQ(form.BoundsRect(), TRect(40, 50, 360, 290));

    // Saved while maximized: the state only; restoring maximizes without touching the bounds.
    const String maxFile = dir.File("maximized.ini");
    form.SetWindowState(wsMaximized);
    SaveFormPlacement(&form, maxFile);
    EXPECT_EQ(ReadIniString("PlacedForm", "State", maxFile), "2");
    EXPECT_EQ(ReadIniString("PlacedForm", "Left", maxFile), "");
    // Back to normal first, so the new bounds are the ones the form returns to after maximizing:
    // 10 + 250 = 260 and 10 + 180 = 190.
    form.SetWindowState(wsNormal);
    form.SetBounds(10, 10, 250, 180);
    RestoreFormPlacement(&form, maxFile);
    EXPECT_EQ(form.WindowState(), wsMaximized);
    form.SetWindowState(wsNormal);
    EXPECT_EQ(form.BoundsRect(), TRect(10, 10, 260, 190));
}

TEST(StoreUtils, RegistryStrings)
{
    const String key = "Software\\Zelkore\\LumetraTests\\StoreUtils";
    // The writer takes no root key; reading back through HKEY_CURRENT_USER shows where the value
    // goes.
    WriteRegString(key, "Skin", "Sixth");
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, key, "Skin"), "Sixth");
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, key, "Missing"), "");
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, key + "\\Nowhere", "Skin"), "");
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // Removes the parent key, and StoreUtils with it, so that no test values stay in the user's
    // registry.
    EXPECT_TRUE(reg.DeleteKey("Software\\Zelkore\\LumetraTests"));
}

} // namespace
