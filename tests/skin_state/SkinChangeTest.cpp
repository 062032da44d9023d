// A skin change as the windows live it: what one control receives and in
// which order, the redraw lock around it, the dialog hook, and what is left
// when a load meets bytes that are no packed skin or a reader that raises.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "GuiTest.h"
#include "SkinFixture.h"
#include "StateTestSupport.h"
#include "ekDials.h"
#include "sStyleSimply.h"

using namespace state;

namespace {

// Markers of the two events in a probe's list of commands.
constexpr int BeforeChange = -1;
constexpr int AfterChange = -2;

class Events : public TObject {
public:
    explicit Events(Commands &Log) : log_(Log) {}
    void Before(TObject *) { log_.push_back(BeforeChange); }
    void After(TObject *) { log_.push_back(AfterChange); }

private:
    Commands &log_;
};

// A form without a form resource, made the way the application makes its forms.
class TPlainForm : public TForm {
public:
    DECLARE_CLASSNAME(TPlainForm)
    explicit TPlainForm(TComponent *AOwner) : TForm(AOwner, 0) {}
};

class SkinChange : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DefaultManager, nullptr);
        dir = TestSkin::ScratchDir(SkinFixture::TestName());
        TestSkin::WriteFolder(dir + "\\Good", TestSkin::Files(TestSkin::Sound()));
        TestSkin::Options other = TestSkin::Sound();
        other.Find("GLOBALINFO")->Set("AUTHOR", "Other");
        TestSkin::WriteFolder(dir + "\\Other", TestSkin::Files(other));
        shown.clear();
        MessageBoxHook = [this](HWND, const String &Text, const String &, UINT) {
            shown.push_back(Text);
            return IDOK;
        };
        manager = std::make_unique<TsSkinManager>(nullptr);
        manager->AfterConstruction();
        // The forms of these tests carry no provider on purpose: the dialog
        // hook is not to give them one when they show.
        manager->SkinningRules = TekSkinningRules{srThirdParty};
        manager->AnimEffects()->SkinChanging()->SetActive(false);
        manager->SetSkinDirectory(dir);
        manager->SetSkinName("Good");
        ASSERT_TRUE(manager->SkinData->Active);
        // Only forms of the application hear the broadcasts.
        form = NewForm(Application);
        form->Show();
        probe = new TProbeControl(form.get(), 0, "BUTTON");
        probe->SetParent(form.get());
        probe->SkinData()->UpdateIndexes();
        ASSERT_GE(probe->SkinData()->SkinIndex, 0);
    }
    void TearDown() override
    {
        form.reset();
        manager.reset();
        MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    }
    // Packed bytes that begin right and end half way.
    void WriteBroken(const std::string &Path)
    {
        const std::string bytes = TestSkin::Pack(TestSkin::Files(TestSkin::Sound()));
        TestSkin::WriteFile(Path, bytes.substr(0, bytes.size() / 2));
    }
    // Everything a skin change leaves behind is back at rest.
    void ExpectAtRest()
    {
        EXPECT_FALSE(aSkinChanging);
        EXPECT_FALSE(aSkinRemoving);
        EXPECT_FALSE(RestrictDrawing);
    }

    std::string dir;
    std::vector<std::string> shown;
    std::unique_ptr<TsSkinManager> manager;
    std::unique_ptr<TForm> form;
    TProbeControl *probe = nullptr;
};

TEST_F(SkinChange, OneControlSeesTheChangeInOrder)
{
    Events events(probe->seen);
    manager->OnBeforeChange = TNotifyEvent(&events, &Events::Before);
    manager->OnAfterChange = TNotifyEvent(&events, &Events::After);
    probe->seen.clear();
    manager->SetSkinName("Other");
    // Nothing fades: nobody is asked to stop fading.
    EXPECT_EQ(probe->seen, (Commands{BeforeChange, EK_NEWSKIN, EK_REFRESH, AfterChange}));
    EXPECT_EQ(manager->SkinData->Author, "Other");
    EXPECT_GE(probe->SkinData()->SkinIndex, 0);
    EXPECT_FALSE(probe->SkinData()->FUpdating);
    ExpectAtRest();

    // Loaded without telling anyone: the windows hear nothing.
    probe->seen.clear();
    NonAutoUpdate = true;
    manager->SetSkinName("Good");
    NonAutoUpdate = false;
    EXPECT_EQ(probe->seen, (Commands{BeforeChange, AfterChange}));
    EXPECT_EQ(manager->SkinData->Author, "Test author");
    EXPECT_FALSE(manager->SkinData->Active);
    ExpectAtRest();
}

TEST_F(SkinChange, AnEditedSectionIsAnnouncedByItsUpperCaseName)
{
    probe->seen.clear();
    manager->UpdateSkinSection("button");
    EXPECT_EQ(GlobalSectionName, "BUTTON");
    EXPECT_EQ(probe->seen, (Commands{EK_SECTIONCHANGED}));
}

TEST_F(SkinChange, NoSkinFoundRemovesTheSkinFromTheWindows)
{
    probe->seen.clear();
    manager->SetSkinName("Missing");
    EXPECT_FALSE(manager->Active());
    EXPECT_EQ(probe->seen, (Commands{EK_REMOVESKIN}));
    EXPECT_EQ(probe->SkinData()->SkinIndex, -1);
    EXPECT_TRUE(shown.empty());
    ExpectAtRest();
}

// While the controls hear of the new skin, the manager's forms draw nothing;
// afterwards they draw again and are repainted once.
TEST_F(SkinChange, TheManagersFormsAreHeldUntilEverythingKnowsTheSkin)
{
    PrivateApplication app;
    TPlainForm *main = nullptr;
    Application->CreateForm(main);
    ASSERT_EQ(Application->MainForm(), main);
    main->Show();
    auto *child = new TProbeControl(main, 0, "BUTTON");
    child->SetParent(main);
    TFakeProvider provider(main, manager.get());
    std::vector<std::size_t> locksAtNewSkin;
    provider.Log().onCommand = [&](int Command) {
        if (Command == EK_NEWSKIN)
            locksAtNewSkin.push_back(provider.Log().redraw.size());
    };
    std::vector<TObject *> rebuilt;
    static std::vector<TObject *> *regions = nullptr;
    regions = &rebuilt;
    UpdateRgnHook = [](TObject *Provider, bool) { regions->push_back(Provider); };
    manager->SetSkinName("Other");
    UpdateRgnHook = nullptr;
    EXPECT_EQ(locksAtNewSkin, (std::vector<std::size_t>{1}));
    EXPECT_EQ(provider.Log().redraw, (std::vector<WPARAM>{0, 1}));
    EXPECT_EQ(rebuilt, (std::vector<TObject *>{&provider}));
    EXPECT_EQ(child->seen, (Commands{EK_NEWSKIN, EK_REFRESH}));
}

TEST_F(SkinChange, TheDefaultManagerHoldsTheDialogHookWhileItsSkinIsOn)
{
    EXPECT_TRUE(manager->HookInstalled);
    ASSERT_NE(HookCallback, nullptr);
    ASSERT_TRUE(ekSupportedList);
    ekSupportedList->push_back(new TekProvider(nullptr));
    // Windows are still made while the hook is in.
    auto extra = NewForm(Application);
    extra->Show();
    EXPECT_TRUE(extra->HandleAllocated());
    // A second skin does not install a second hook.
    const HHOOK hook = HookCallback;
    manager->SetSkinName("Other");
    EXPECT_EQ(HookCallback, hook);

    manager->SetActive(false);
    EXPECT_FALSE(manager->HookInstalled);
    EXPECT_EQ(HookCallback, nullptr);
    EXPECT_FALSE(ekSupportedList);
    manager->SetActive(true);
    EXPECT_TRUE(manager->HookInstalled);
    EXPECT_NE(HookCallback, nullptr);

    // Another manager has none until it becomes the default; the hook moves with the role.
    auto second = SkinFixture::NewManager();
    second->SetSkinDirectory(dir);
    second->SetSkinName("Other");
    EXPECT_FALSE(second->HookInstalled);
    second->SetIsDefault(true);
    EXPECT_FALSE(manager->HookInstalled);
    EXPECT_TRUE(second->HookInstalled);
    EXPECT_NE(HookCallback, nullptr);
    second.reset();
    EXPECT_EQ(HookCallback, nullptr);
}

// Bytes without the packed-skin magic, in a packed file or a stored skin: the
// warning is the only message, the manager ends switched off and every window
// lets go of the skin; a good skin then loads as ever.
TEST_F(SkinChange, BytesThatAreNoPackedSkinSwitchTheManagerOff)
{
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored skin" : "packed file");
        if (stored) {
            auto *s = static_cast<TsStoredSkin *>(manager->InternalSkins()->Add());
            s->SetName("Bad");
            s->PackedData()->WriteBuffer("NotAPackedSkin", 14);
        } else {
            TestSkin::WriteFile(dir + "\\Bad.krp", "NotAPackedSkin");
        }
        shown.clear();
        probe->seen.clear();
        manager->SetSkinName("Bad");
        EXPECT_EQ(shown, (std::vector<std::string>{"Loaded data is not packed Orrelle file"}));
        EXPECT_FALSE(manager->Active());
        EXPECT_FALSE(manager->SkinData->Active);
        EXPECT_TRUE(manager->GeneralData.empty());
        EXPECT_TRUE(manager->Masks.empty());
        EXPECT_FALSE(manager->MasterBitmap);
        EXPECT_EQ(manager->GlobalInfoIndex, -1);
        EXPECT_EQ(probe->seen, (Commands{EK_REMOVESKIN}));
        EXPECT_EQ(probe->SkinData()->SkinIndex, -1);
        ExpectAtRest();

        DeleteFileA((dir + "\\Bad.krp").c_str());
        manager->InternalSkins()->Clear();
        manager->SetSkinName("Good");
        manager->SetActive(true);
        EXPECT_TRUE(manager->SkinData->Active);
        EXPECT_GE(probe->SkinData()->SkinIndex, 0);
        probe->Repaint();
    }
}

// A reader that raises part way: the exception reaches the caller and the
// manager, its skin and the windows stay as they were.
TEST_F(SkinChange, AReaderThatRaisesLeavesThePreviousSkin)
{
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored skin" : "packed file");
        if (stored) {
            auto *s = static_cast<TsStoredSkin *>(manager->InternalSkins()->Add());
            s->SetName("Broken");
            const std::string bytes = TestSkin::Pack(TestSkin::Files(TestSkin::Sound()));
            s->PackedData()->WriteBuffer(bytes.data(), std::int64_t(bytes.size() / 2));
        } else {
            WriteBroken(dir + "\\Broken.krp");
        }
        const std::size_t sections = manager->GeneralData.size();
        const int index = probe->SkinData()->SkinIndex;
        const TsGeneralData *first = &manager->GeneralData[0];
        probe->seen.clear();
        EXPECT_ANY_THROW(manager->SetSkinName("Broken"));
        EXPECT_EQ(manager->SkinName(), "Good");
        EXPECT_TRUE(manager->Active());
        EXPECT_TRUE(manager->SkinData->Active);
        EXPECT_EQ(&manager->GeneralData[0], first); // the very same data, untouched
        EXPECT_EQ(manager->GeneralData.size(), sections);
        EXPECT_EQ(manager->SkinData->Author, "Test author");
        EXPECT_TRUE(probe->seen.empty());
        EXPECT_EQ(probe->SkinData()->SkinIndex, index);
        EXPECT_TRUE(shown.empty());
        ExpectAtRest();

        // Still usable: the same skin loads again and the windows hear of it.
        DeleteFileA((dir + "\\Broken.krp").c_str());
        manager->InternalSkins()->Clear();
        manager->SetSkinName("Good");
        EXPECT_EQ(probe->seen, (Commands{EK_NEWSKIN, EK_REFRESH}));
        probe->Repaint();
    }
}

// A manager going away tells the controls that use it while its skin is still
// there, also when it was switched off before; they forget it.
TEST_F(SkinChange, ControlsForgetAManagerThatGoesAway)
{
    for (bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff ? "switched off" : "active");
        auto own = SkinFixture::NewManager();
        own->SetSkinDirectory(dir);
        own->SetSkinName("Other");
        auto *user = new TProbeControl(form.get(), 0, "BUTTON");
        user->SetParent(form.get());
        user->SkinData()->SetSkinManager(own.get());
        if (switchedOff)
            own->SetActive(false);
        user->seen.clear();
        probe->seen.clear();
        own.reset();
        EXPECT_EQ(user->seen, (Commands{EK_REMOVESKIN}));
        EXPECT_EQ(user->SkinData()->SkinManager(), nullptr);
        // The others hear it too but keep their own manager's skin.
        EXPECT_EQ(probe->seen, (Commands{EK_REMOVESKIN}));
        EXPECT_GE(probe->SkinData()->SkinIndex, 0);
        delete user;
    }
}

} // namespace
