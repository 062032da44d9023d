// Where the loading road looks for a skin name and in which order: a packed
// file, a skin folder, the stored skin of that name, the first stored skin,
// else the manager switches itself off.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Forms.h"
#include "SkinFixture.h"
#include "TempFolder.h"
#include "sStyleSimply.h"

using namespace SkinFixture;

namespace {

// The test skin with an author that tells where it was loaded from.
std::string PackedBytes(const std::string &Author)
{
    TestSkin::Options o = TestSkin::Sound();
    o.Find("GLOBALINFO")->Set("AUTHOR", Author);
    return TestSkin::Pack(TestSkin::Files(o));
}

// The unpacked counterpart of PackedBytes: the same files with the same author mark, but written
// loose into Dir. Since AUTHOR is the one entry that differs between sources, a test can read
// SkinData->Author to see which of them was loaded.
void WriteFolder(const std::string &Dir, const std::string &Author)
{
    TestSkin::Options o = TestSkin::Sound();
    o.Find("GLOBALINFO")->Set("AUTHOR", Author);
    TestSkin::WriteFolder(Dir, TestSkin::Files(o));
}

// The order of calls matters, because the fallback takes the skin that was added first. A skin
// named "Other" gets the author "Stored Other", so a stored skin can't be mistaken for a file or a
// folder.
void AddStoredSkin(TsSkinManager &M, const std::string &Name)
{
    auto *s = static_cast<TsStoredSkin *>(M.InternalSkins()->Add());
    s->SetName(Name);
    const std::string bytes = PackedBytes("Stored " + Name);
    // The size goes along with the pointer because the packed bytes may contain zeros and can't be
    // treated as a C string.
    s->PackedData()->WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
}

// Restores the current folder when the test ends.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string &Folder)
    {
        // The old folder has to be read before the switch, or the destructor would have nothing to
        // go back to.
        GetCurrentDirectoryA(MAX_PATH, saved_);
        SetCurrentDirectoryA(Folder.c_str());
    }
    ~CurrentFolder() { SetCurrentDirectoryA(saved_); }

private:
    char saved_[MAX_PATH] = {};
};

} // namespace

TEST(LoadingRoad, SourcesAreTriedInOrder)
{
    struct Case {
        const char *Name;
        bool Packed;                     // Skin.krp in the skin directory
        bool Folder;                     // Skin\Options.dat in the skin directory
        std::vector<std::string> Stored; // stored skins, in order
        const char *Asked;
        // Expected:
        bool Active;
        const char *Author;
        const char *SkinName;
        bool IsPacked;
        const char *SkinPath; // "<dir>" stands for the skin directory
    };
    // The path column differs by source: a packed file gives the skin directory with a backslash,
    // a folder gives its own path, a stored skin gives an empty path, and a failed load leaves the
    // directory without a backslash. In the "skin" row only the case differs, so the name finds no
    // match and the first stored skin wins, which also changes SkinName to "Other".
    const Case cases[] = {
        {"packed file first", true, true, {"Skin"}, "Skin", true, "Packed", "Skin", true, "<dir>\\"},
        {"then the folder", false, true, {"Skin"}, "Skin", true, "Folder", "Skin", false, "<dir>\\Skin\\"},
        {"then the stored skin of that name", false, false, {"Other", "Skin"}, "Skin", true, "Stored Skin", "Skin",
         true, ""},
        {"stored names are exact", false, false, {"Other", "Skin"}, "skin", true, "Stored Other", "Other", true, ""},
        {"else the first stored skin", false, false, {"Other", "Skin"}, "Missing", true, "Stored Other", "Other", true,
         ""},
        {"a packed file beats the stored skins", true, false, {"Other"}, "Skin", true, "Packed", "Skin", true,
         "<dir>\\"},
        {"nothing at all", false, false, {}, "Skin", false, "", "Skin", false, "<dir>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // c refers into the array, so the pointer difference is the row number, 0 to 6, and each
        // row gets a folder name of its own.
        const std::string dir = TestSkin::ScratchDir(TestName() + "-" + std::to_string(&c - cases));
        if (c.Packed)
            TestSkin::WriteFile(dir + "\\Skin.krp", PackedBytes("Packed"));
        if (c.Folder)
            WriteFolder(dir + "\\Skin", "Folder");
        auto m = NewManager();
        m->SetSkinDirectory(dir);
        for (const std::string &name : c.Stored)
            AddStoredSkin(*m, name);
        // On an active manager this call does the loading, so the directory and the stored skins
        // must be in place before it.
        m->SetSkinName(c.Asked);

        EXPECT_EQ(m->Active(), c.Active);
        EXPECT_EQ(m->SkinData->Active, c.Active);
        EXPECT_EQ(m->SkinData->Author, c.Author);
        EXPECT_EQ(m->SkinName(), c.SkinName);
        EXPECT_EQ(m->IsPacked, c.IsPacked);
        std::string path = c.SkinPath;
        // Only a leading "<dir>" is replaced; it is five characters long, so "<dir>\Skin\" becomes
        // the directory followed by "\Skin\".
        if (path.rfind("<dir>", 0) == 0)
            path = dir + path.substr(5);
        EXPECT_EQ(m->SkinData->SkinPath, path);
        EXPECT_EQ(m->GeneralData.empty(), !c.Active);
        EXPECT_EQ(m->GlobalInfoIndex >= 0, c.Active);
        // Both flags must be down again after a failed load as well as after a good one.
        EXPECT_FALSE(aSkinChanging);
        EXPECT_FALSE(aSkinRemoving);
    }
}

TEST(LoadingRoad, ARelativeSkinDirectoryLiesInTheProgramFolderForFilesAndFolders)
{
    // A folder beside the program's folder, named for this run.
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string parent = exe;
    // The first cut drops the file name with its backslash, the second drops the program's folder
    // but keeps the backslash: C:\a\bin\t.exe becomes C:\a\bin and then C:\a\.
    parent.erase(parent.find_last_of('\\'));
    parent.erase(parent.find_last_of('\\') + 1);
    const std::string name = "skin-road-" + std::to_string(GetCurrentProcessId());
    const std::string dir = parent + name;
    WriteFolder(dir + "\\Folder", "Folder");
    TestSkin::WriteFile(dir + "\\Packed.krp", PackedBytes("Packed"));
    // Runs on every way out of the test. Being declared before the manager, it is destroyed after
    // it, so the folder goes last.
    struct Cleanup {
        std::string Dir;
        ~Cleanup() { TempFolder::RemoveTree(Dir); }
    } cleanup{dir};
    // The current folder holds nothing of the kind: it must not matter.
    CurrentFolder current(TestSkin::ScratchDir(TestName()));

    auto m = NewManager();
    // Seen from the program's folder this leads to dir; seen from the current folder it would lead
    // somewhere else, and both loads below would fail.
    m->SetSkinDirectory("..\\" + name);
    m->SetSkinName("Packed");
    EXPECT_TRUE(m->Active());
    EXPECT_EQ(m->SkinData->Author, "Packed");
    EXPECT_TRUE(m->IsPacked);
    // The same manager now moves from a packed skin to a folder, so IsPacked has to be cleared and
    // not just set.
    m->SetSkinName("Folder");
    EXPECT_TRUE(m->Active());
    EXPECT_EQ(m->SkinData->Author, "Folder");
    EXPECT_FALSE(m->IsPacked);
}

TEST(LoadingRoad, SwitchingOffAndBackOnTakesTheNameGivenMeanwhile)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    WriteFolder(dir + "\\One", "One");
    WriteFolder(dir + "\\Two", "Two");
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName("One");
    // Switching off unloads the skin but keeps the manager usable: the sections are emptied and
    // the constant indexes go back to -1.
    m->SetActive(false);
    EXPECT_TRUE(m->GeneralData.empty());
    EXPECT_EQ(m->GlobalInfoIndex, -1);
    m->SetSkinName("Two"); // only stored
    EXPECT_FALSE(m->SkinData->Active);
    // Loads by the name stored at this moment, "Two", and not by the one that was loaded before
    // switching off.
    m->SetActive(true);
    EXPECT_TRUE(m->SkinData->Active);
    EXPECT_EQ(m->SkinData->Author, "Two");
}
