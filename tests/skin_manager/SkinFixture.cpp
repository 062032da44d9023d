/*
 * Puts a test skin where a manager can find it and has a new manager load it by name. In each load
 * function the skin's bytes and the skin directory are in place before SetSkinName, because
 * setting the name is what starts the load. None of them checks that the skin became active, so
 * that is left to the tests. Section and Mask then look into the loaded manager, and TestName
 * gives each test its own scratch folder.
 */
#include "SkinFixture.h"
#include "Forms.h"

namespace SkinFixture {

std::unique_ptr<TsSkinManager> NewManager()
{
    // Message boxes (the warning about packed data) answer at once.
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    auto m = std::make_unique<TsSkinManager>(nullptr);
    // make_unique runs the constructor alone, so this second step is called by hand.
    m->AfterConstruction();
    return m;
}

std::unique_ptr<TsSkinManager> LoadFolder(const TestSkin::Options &O, const std::string &Scratch,
                                          const std::string &Name, const TestSkin::Picture *Master)
{
    const std::string dir = TestSkin::ScratchDir(Scratch);
    std::vector<TestSkin::File> files = TestSkin::Files(O);
    // Only the bytes of the file named exactly "Master.bmp" are exchanged; the options still
    // describe the usual master.
    if (Master)
        for (TestSkin::File &f : files)
            if (f.Name == "Master.bmp")
                f.Bytes = TestSkin::EncodeBmp(*Master);
    TestSkin::WriteFolder(dir + "\\" + Name, files);
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName(Name);
    return m;
}

std::unique_ptr<TsSkinManager> LoadPacked(const TestSkin::Options &O, const std::string &Scratch,
                                          const std::string &Name)
{
    const std::string dir = TestSkin::ScratchDir(Scratch);
    TestSkin::WriteFile(dir + "\\" + Name + ".krp", TestSkin::Pack(TestSkin::Files(O)));
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName(Name);
    return m;
}

std::string WriteFolderAndPacked(const std::string &Scratch)
{
    const std::string dir = TestSkin::ScratchDir(Scratch);
    TestSkin::Options folder = TestSkin::Sound(), packed = TestSkin::Sound();
    folder.Find("GLOBALINFO")->Set("AUTHOR", "Folder");
    packed.Find("GLOBALINFO")->Set("AUTHOR", "Packed");
    TestSkin::WriteFolder(dir + "\\Test", TestSkin::Files(folder));
    TestSkin::WriteFile(dir + "\\Test.krp", TestSkin::Pack(TestSkin::Files(packed)));
    return dir;
}

std::unique_ptr<TsSkinManager> LoadStored(const TestSkin::Options &O, const std::string &Name)
{
    auto m = NewManager();
    // Nothing is written into this directory, so the name can only be met among the stored skins.
    m->SetSkinDirectory(TestSkin::ScratchDir(TestName() + "-none"));
    auto *stored = static_cast<TsStoredSkin *>(m->InternalSkins()->Add());
    stored->SetName(Name);
    const std::string bytes = TestSkin::Pack(TestSkin::Files(O));
    stored->PackedData()->WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
    m->SetSkinName(Name);
    return m;
}

const TsGeneralData *Section(const TsSkinManager &M, const std::string &Name)
{
    const int i = M.GetSkinIndex(Name);
    // The pointer leads into the manager's own vector: it must not be used after another load or
    // after the manager is freed.
    return i < 0 ? nullptr : &M.GeneralData[std::size_t(i)];
}

const TsMaskData *Mask(const TsSkinManager &M, const std::string &Section, const std::string &Prop)
{
    const int i = M.GetMaskIndex(Section, Prop);
    return i < 0 ? nullptr : &M.Masks[std::size_t(i)];
}

std::string TestName()
{
    // Googletest gives null here when no test is running, so this may be called from a test body
    // but not from SetUpTestSuite.
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    std::string n = std::string(info->test_suite_name()) + "." + info->name();
    for (char &c : n)
        if (c == '/' || c == '\\' || c == ':')
            c = '_';
    return n;
}

} // namespace SkinFixture
