// Loading the test skin into a manager the ways a program does: from a skin
// folder, from a packed file and from a stored skin.
#pragma once
#include <memory>
#include <gtest/gtest.h>
#include "TestSkin.h"
#include "sSkinManager.h"

namespace SkinFixture {

// A manager without owner, freed with the test.
std::unique_ptr<TsSkinManager> NewManager();

// Writes the skin with options O as folder Dir\Name and loads it; Master,
// when given, takes the place of the test skin's master bitmap.
std::unique_ptr<TsSkinManager> LoadFolder(const TestSkin::Options &O, const std::string &Scratch,
                                          const std::string &Name = "Test",
                                          const TestSkin::Picture *Master = nullptr);
// Writes the skin as the packed file Dir\Name.krp and loads it.
std::unique_ptr<TsSkinManager> LoadPacked(const TestSkin::Options &O, const std::string &Scratch,
                                          const std::string &Name = "Test");
// Writes the test skin twice as Scratch\Test: a folder whose author is
// "Folder" and a packed file whose author is "Packed"; returns the directory.
std::string WriteFolderAndPacked(const std::string &Scratch);
// Stores the packed skin in the manager's InternalSkins under Name and loads it.
std::unique_ptr<TsSkinManager> LoadStored(const TestSkin::Options &O, const std::string &Name = "Stored");

const TsGeneralData *Section(const TsSkinManager &M, const std::string &Name);
const TsMaskData *Mask(const TsSkinManager &M, const std::string &Section, const std::string &Prop);

// The name of the running test, usable as a folder name.
std::string TestName();

// A test suite that reads one manager with the test skin loaded from the
// folder Suite::Scratch: loaded once before the suite's first test, freed
// after its last.
template <class Suite> class SharedSkinSuite : public testing::Test {
protected:
    static void SetUpTestSuite() { skin_ = LoadFolder(TestSkin::Sound(), Suite::Scratch).release(); }
    static void TearDownTestSuite()
    {
        delete skin_;
        skin_ = nullptr;
    }
    static inline TsSkinManager *skin_ = nullptr;
};

} // namespace SkinFixture
