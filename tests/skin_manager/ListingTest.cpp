// The skins a manager offers: its stored skins and what its skin directory
// holds; the sections of the loaded skin; a stored skin written out and its
// section properties read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Forms.h"
#include "IniFiles.h"
#include "SkinFixture.h"
#include "sStoreUtils.h"

using namespace SkinFixture;

namespace {

using Names = std::vector<std::string>;

// Copies the list into a vector so that one EXPECT_EQ compares the whole of it, order and
// duplicates included.
Names Lines(TStrings &List)
{
    Names out;
    for (int i = 0; i < List.Count(); ++i)
        out.push_back(List.Strings(i));
    return out;
}

// Names are not checked for duplicates here; one test stores two skins under the same name on
// purpose.
TsStoredSkin *AddStored(TsSkinManager &M, const std::string &Name)
{
    auto *s = static_cast<TsStoredSkin *>(M.InternalSkins()->Add());
    s->SetName(Name);
    return s;
}

// A skin directory with every kind of entry the listing must tell apart.
std::string ListingDirectory(const std::string &Scratch)
{
    const std::string dir = TestSkin::ScratchDir(Scratch);
    const std::string options = TestSkin::Sound().Text();
    const std::string packed = TestSkin::Pack(TestSkin::Files(TestSkin::Sound()));
    // Each folder but NoOptions gets a valid Options.dat, so Hidden and .Dotted can only be left
    // out for their attribute or their leading dot. C alone is expected in the listing.
    for (const char *folder : {"C", "Hidden", ".Dotted", "NoOptions"}) {
        CreateDirectoryA((dir + "\\" + folder).c_str(), nullptr);
        if (std::string(folder) != "NoOptions")
            TestSkin::WriteFile(dir + "\\" + folder + "\\Options.dat", options);
    }
    SetFileAttributesA((dir + "\\Hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // All these files hold the same valid packed skin, so only name and attribute decide. D and
    // My.Skin are expected: just the last extension is cut off, ".KRP" in upper case does not
    // count, and neither does "krp" without a dot.
    for (const char *file : {"D.krp", "My.Skin.krp", "Upper.KRP", ".dot.krp", "HiddenFile.krp", "notes.txt", "krp"})
        TestSkin::WriteFile(dir + "\\" + file, packed);
    // The attribute can only be set once the file exists, hence after the loop.
    SetFileAttributesA((dir + "\\HiddenFile.krp").c_str(), FILE_ATTRIBUTE_HIDDEN);
    return dir;
}

} // namespace

TEST(SkinListing, StoredSkinsFoldersAndPackedFilesSorted)
{
    const std::string dir = ListingDirectory(TestName());
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    AddStored(*m, "B");
    AddStored(*m, "a");
    struct Case {
        TekSkinTypes Type;
        Names All;      // GetSkinNames
        Names External; // GetExternalSkinNames
    };
    // Stored skins belong to every type, while folders and packed files depend on it. The order
    // ignores case: "a" comes before "B", which a plain byte comparison would reverse.
    const Case cases[] = {
        {stAllSkins, {"a", "B", "C", "D", "My.Skin"}, {"C", "D", "My.Skin"}},
        {stPacked, {"a", "B", "D", "My.Skin"}, {"D", "My.Skin"}},
        {stUnpacked, {"a", "B", "C"}, {"C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.Type));
        TStringList list;
        // A stale entry shows that the listing clears the list before filling it.
        list.Add("left over");
        // The first found is returned: the first stored skin, not the first sorted.
        EXPECT_EQ(m->GetSkinNames(&list, c.Type), "B");
        EXPECT_EQ(Lines(list), c.All);
        // The order in which the directory yields its entries is not fixed here, so any of the
        // expected names is accepted as the first found.
        const String first = m->GetExternalSkinNames(&list, c.Type);
        EXPECT_EQ(Lines(list), c.External);
        EXPECT_NE(std::find(c.External.begin(), c.External.end(), first), c.External.end()) << first;
    }
}

TEST(SkinListing, AListedPackedFileLoadsUnderItsListedName)
{
    const std::string dir = ListingDirectory(TestName());
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    TStringList list;
    m->GetSkinNames(&list, stPacked);
    // The names are copied out before any skin loads. One manager loads them in turn, so each load
    // after the first also has to replace an active skin.
    for (const std::string &name : Lines(list)) {
        m->SetSkinName(name);
        EXPECT_TRUE(m->SkinData->Active) << name;
        EXPECT_TRUE(m->IsPacked) << name;
        EXPECT_EQ(m->SkinName(), name);
    }
}

TEST(SkinListing, WithoutASkinDirectoryOnlyStoredSkins)
{
    auto m = NewManager();
    // A missing directory is no error: the list stays empty and the returned name is "".
    m->SetSkinDirectory("Q:\\no\\such\\folder");
    TStringList list;
    EXPECT_EQ(m->GetSkinNames(&list), "");
    EXPECT_EQ(list.Count(), 0);
    AddStored(*m, "Only");
    EXPECT_EQ(m->GetSkinNames(&list), "Only");
    EXPECT_EQ(Lines(list), Names{"Only"});
    EXPECT_EQ(m->GetExternalSkinNames(&list), "");
    EXPECT_EQ(list.Count(), 0);
}

TEST(SkinListing, SectionsOfTheActiveSkinInIndexOrder)
{
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    TStringList list;
    m->GetSkinSections(&list);
    ASSERT_EQ(list.Count(), int(m->GeneralData.size()));
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Strings(i), m->GeneralData[std::size_t(i)].SectionName);
    // Without an active skin the list must come back empty, not keep the sections or the extra
    // entry it held.
    m->SetActive(false);
    list.Add("left over");
    m->GetSkinSections(&list);
    EXPECT_EQ(list.Count(), 0);
}

TEST(SkinListing, ExtractingAStoredSkinReportsAMissingFolderOrName)
{
    const std::string source = TestSkin::ScratchDir(TestName() + "-source");
    TestSkin::WriteFolder(source, TestSkin::Files(TestSkin::Sound()));
    const std::string dest = TestSkin::ScratchDir(TestName());
    auto m = NewManager();
    TMemIniFile ini(source + "\\Options.dat");
    AddStored(*m, "Twice")->LoadSkin(&ini);
    // "Other" is never loaded; it only has to exist by name, so that the missing folder is the one
    // thing left to report.
    AddStored(*m, "Other");
    AddStored(*m, "Twice")->LoadSkin(&ini);
    std::vector<std::string> shown;
    // The hook stands in for the message box, so the test does not wait for a click, and it
    // records each text. It captures a local by reference and must be replaced before the test
    // ends.
    MessageBoxHook = [&](HWND, const String &Text, const String &, UINT) {
        shown.push_back(Text);
        return IDOK;
    };
    m->ExtractInternalSkin("Twice", dest);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(GetFileAttributesA((dest + "\\Twice extracted\\Options.dat").c_str()) != INVALID_FILE_ATTRIBUTES, true);
    // Stored names match by exact case, so "twice" is reported as unknown although "Twice" is
    // stored.
    m->ExtractInternalSkin("twice", dest);
    m->ExtractInternalSkin("Other", dest + "\\missing");
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    EXPECT_EQ(shown, (std::vector<std::string>{"Skin with such name do not exists.",
                                               "Directory with such name do not exists."}));
}

// A stored skin made from a skin's options, written with SaveToIni and read
// back by the options reader, gives every section the values the original
// options give it. (The one exception is a value a section does not inherit
// from its parent, SHADOWCOLOR: the stored form takes it from the parent all
// the same, and writes it so.)
TEST(SkinListing, SectionPropertiesWrittenOutReadBackTheSame)
{
    auto original = LoadFolder(TestSkin::Sound(), TestName() + "-original");
    ASSERT_FALSE(original->GeneralData.empty());
    auto m = NewManager();
    TMemIniFile options(original->SkinData->SkinPath + "Options.dat");
    TsStoredSkin *stored = AddStored(*m, "Items");
    stored->LoadSkin(&options);
    ASSERT_TRUE(stored->GeneralData()->GetItem(0)->SectionName().empty()); // not written

    const std::string dir = TestSkin::ScratchDir(TestName());
    CreateDirectoryA((dir + "\\Back").c_str(), nullptr);
    {
        // The ini file keeps its changes in memory until UpdateFile writes them; the readers below
        // need the file on disk.
        TMemIniFile written(dir + "\\Back\\Options.dat");
        m->SaveToIni(0, &written);
        written.UpdateFile();
    }
    TMemIniFile check(dir + "\\Back\\Options.dat");
    EXPECT_FALSE(check.SectionExists(""));
    EXPECT_EQ(ReadIniString("BUTTON", "SHOWFOCUS", &check), "TRUE");
    EXPECT_EQ(ReadIniString("EDIT", "SHADOWENABLED", &check), "FALSE");

    // A second manager has no stored skins, so "Back" can only come from the folder just written.
    auto back = NewManager();
    back->SetSkinDirectory(dir);
    back->SetSkinName("Back");
    ASSERT_TRUE(back->SkinData->Active);
    for (const TsGeneralData &a : original->GeneralData) {
        SCOPED_TRACE(a.SectionName);
        const TsGeneralData *b = Section(*back, a.SectionName);
        ASSERT_TRUE(b);
        for (const TsSectionProperty &p : SectionProperties()) {
            // Skips properties without a key and those a section does not inherit, which the
            // stored form may change. The parent link is still compared.
            if (!p.Keys[0] || (!p.Inherited && p.Kind != spParent))
                continue;
            SCOPED_TRACE(p.Name);
            // Record holds a pointer to a member whose type varies by property, so the generic
            // lambda is instantiated for each type.
            std::visit(
                [&](auto Member) {
                    using V = std::remove_reference_t<decltype(a.*Member)>;
                    // Arrays are compared element by element, since == on two arrays would compare
                    // their addresses.
                    if constexpr (std::is_array_v<V>) {
                        for (int k = 0; k < 5; ++k)
                            EXPECT_EQ((a.*Member)[k], (b->*Member)[k]) << k;
                    } else {
                        EXPECT_EQ(a.*Member, b->*Member);
                    }
                },
                p.Record);
        }
    }
}

// Words of the five text colours that are missing are written as empty values.
TEST(SkinListing, MissingFontColourWordsAreWrittenEmpty)
{
    auto m = NewManager();
    TsStoredSkin *stored = AddStored(*m, "Items");
    auto *g = static_cast<TsSkinGeneral *>(stored->GeneralData()->Add());
    g->SetClassName("BUTTON");
    // Three of five words: "1" goes to FONTCOLOR and "3" to TCTOP, which leaves nothing for
    // TCRIGHT and TCBOTTOM.
    g->FontColor = "1 2 3";
    g->ShadowEnabled = true;
    // With no file name and no UpdateFile call, the result is only read from memory.
    TMemIniFile ini("");
    m->SaveToIni(0, &ini);
    EXPECT_EQ(ReadIniString("BUTTON", "FONTCOLOR", &ini), "1");
    EXPECT_EQ(ReadIniString("BUTTON", "TCTOP", &ini), "3");
    // Reading back "" would not by itself prove that the key was written, so its presence is
    // checked as well.
    EXPECT_TRUE(ini.ValueExists("BUTTON", "TCRIGHT"));
    EXPECT_EQ(ReadIniString("BUTTON", "TCRIGHT", &ini), "");
    EXPECT_EQ(ReadIniString("BUTTON", "TCBOTTOM", &ini), "");
    EXPECT_EQ(ReadIniString("BUTTON", "SHADOWENABLED", &ini), "TRUE");
    TStringList keys;
    ini.ReadSection("BUTTON", &keys);
    // Guards the fixed indexes below, the highest of which is 3.
    ASSERT_GE(keys.Count(), 4);
    EXPECT_EQ(keys.Strings(0), "PARENTCLASS");
    EXPECT_EQ(keys.Strings(1), "COLOR");
    EXPECT_EQ(keys.Strings(3), "SHADOWBLUR");
    EXPECT_EQ(keys.Strings(keys.Count() - 1), "BORDERCOLOR2");
    EXPECT_FALSE(ini.ValueExists("BUTTON", "SHADOWDONTUSE"));
}
